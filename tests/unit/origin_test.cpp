#include "links/origin.h"

#include <gtest/gtest.h>

#include <string_view>

namespace wm {
namespace {

struct OriginCase {
    std::string_view address;
    bool inside;
    bool exact = false;  // the origin host itself
};

void PrintTo(const OriginCase& c, std::ostream* out) { *out << '"' << c.address << '"'; }

class OriginTest : public testing::TestWithParam<OriginCase> {};

TEST_P(OriginTest, DecidesByHostAfterHttpsSchemeOnTheDefaultPort) {
    EXPECT_EQ(in_app_origin(GetParam().address), GetParam().inside);
    EXPECT_EQ(in_exact_app_origin(GetParam().address), GetParam().exact);
}

// The root, its delimiters and subdomains.
INSTANTIATE_TEST_SUITE_P(Inside, OriginTest, testing::Values(
    OriginCase{"https://wispermoth.app", true, true},
    OriginCase{"https://wispermoth.app/", true, true},
    OriginCase{"https://wispermoth.app/chat/room?id=7#top", true, true},
    OriginCase{"https://wispermoth.app?x=1", true, true},
    OriginCase{"https://wispermoth.app#frag", true, true},
    OriginCase{"https://www.wispermoth.app/", true},
    OriginCase{"https://a.b.c.wispermoth.app/x", true},
    OriginCase{"https://wispermoth.app\\evil.example/", true, true},
    OriginCase{"https://evil.example@wispermoth.app/", true, true},
    OriginCase{"https://user:pass@cdn.wispermoth.app/", true},
    OriginCase{"https://a@b@wispermoth.app/", true, true},
    OriginCase{"https://wispermoth.app/path@evil.example", true, true},
    OriginCase{"https://wispermoth.app/x:8443", true, true},
    OriginCase{"https://wispermoth.app?next=https://evil.example@x", true, true}));

INSTANTIATE_TEST_SUITE_P(Outside, OriginTest, testing::Values(
    OriginCase{"", false},
    OriginCase{"https://", false},
    OriginCase{"https:///", false},
    OriginCase{"https://:443/", false},
    OriginCase{"https://@/", false},
    OriginCase{"http://wispermoth.app/", false},
    OriginCase{"HTTPS://wispermoth.app/", false},
    OriginCase{"Https://wispermoth.app/", false},
    OriginCase{"https://WISPERMOTH.APP/", false},
    OriginCase{"https://Wispermoth.app/", false},
    OriginCase{"https://www.WISPERMOTH.app/", false},
    OriginCase{"https:/wispermoth.app/", false},
    OriginCase{"https:\\\\wispermoth.app/", false},
    OriginCase{" https://wispermoth.app/", false},
    OriginCase{"https:// wispermoth.app/", false},
    OriginCase{"https://wispermoth.app /", false},
    OriginCase{"wss://wispermoth.app/", false},
    OriginCase{"wispermoth.app", false},
    OriginCase{"https://evilwispermoth.app/", false},
    OriginCase{"https://wispermoth.app.evil.example/", false},
    OriginCase{"https://wispermoth.app./", false},
    OriginCase{"https://wispermoth.apps/", false},
    OriginCase{"https://ispermoth.app/", false},
    OriginCase{"https://wispermoth.app:x@evil.example/", false},
    OriginCase{"https://wispermoth.app@evil.example/", false},
    OriginCase{"https://wispermoth.app:443@evil.example:443/", false},
    OriginCase{"https://evil.example\\@wispermoth.app/", false},
    OriginCase{"https://evil.example\\.wispermoth.app/", false},
    OriginCase{"https://evil.example/wispermoth.app", false},
    OriginCase{"https://evil.example?wispermoth.app", false},
    OriginCase{"https://evil.example#.wispermoth.app", false},
    OriginCase{"https://evil.example:1.wispermoth.app/", false},
    OriginCase{"https://wispermoth.app%2eevil.example/", false},
    // Another port is another origin; the runtime writes the default port never.
    OriginCase{"https://wispermoth.app:444/", false},
    OriginCase{"https://wispermoth.app:443/", false},
    OriginCase{"https://wispermoth.app:", false},
    OriginCase{"https://user:pass@cdn.wispermoth.app:99/", false}));

}  // namespace
}  // namespace wm
