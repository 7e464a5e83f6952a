// The page bridge run for real: page messages raised by the stand-in reach the dispatcher, which
// acts on the shell's windows and answers through script calls.

#include <gtest/gtest.h>

#include <algorithm>

#include "driver/log.h"
#include "driver/page_case.h"
#include "driver/pointer.h"
#include "driver/standin.h"
#include "driver/window_messages.h"
#include "driver/windows.h"

namespace e2e {
namespace {

constexpr char kInOrigin[] = "https://wispermoth.app/x";

LONG width(const RECT& rect) {
    return rect.right - rect.left;
}
LONG height(const RECT& rect) {
    return rect.bottom - rect.top;
}
POINT center_of(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
POINT moved(POINT point, POINT by) {
    return {point.x + by.x, point.y + by.y};
}

// A window rectangle after some of its edges followed the mouse: `follows` holds 1 for those.
RECT moved_edges(RECT rect, const RECT& follows, POINT by) {
    rect.left += follows.left * by.x;
    rect.top += follows.top * by.y;
    rect.right += follows.right * by.x;
    rect.bottom += follows.bottom * by.y;
    return rect;
}

// Test names for page messages such as "resize:nw".
std::string message_name(std::string message) {
    std::replace(message.begin(), message.end(), ':', '_');
    return message;
}

using AlwaysOnTop = PageCase;

TEST_F(AlwaysOnTop, ChangesTheWindowOnlyWhenTheSettingChangesAndReportsEveryTime) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_FALSE(is_topmost(window_));
    const std::size_t start = standin_log().entries().size();

    post("top:1");
    auto entries = wait_for_scripts(1);
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_EQ(scripts(*entries), std::vector<std::string>{"shellTopState(true)"});
    EXPECT_TRUE(is_topmost(window_));
    EXPECT_EQ(topmost_requests(*entries, window_, start), std::vector<std::string>{"HWND_TOPMOST"});
    EXPECT_EQ(z_order_changes(*entries, window_, start), std::vector<std::string>{"1"});
    EXPECT_EQ(state_file(L"top"), "1");

    post("top:1");
    entries = wait_for_scripts(2);
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_EQ(scripts(*entries), (std::vector<std::string>{"shellTopState(true)", "shellTopState(true)"}));
    EXPECT_TRUE(is_topmost(window_));
    EXPECT_EQ(topmost_requests(*entries, window_, start), std::vector<std::string>{"HWND_TOPMOST"}) << "asked again";
    EXPECT_EQ(z_order_changes(*entries, window_, start), std::vector<std::string>{"1"}) << "changed again";

    post("top:0");
    entries = wait_for_scripts(3);
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_EQ(scripts(*entries).back(), "shellTopState(false)");
    EXPECT_FALSE(is_topmost(window_));
    EXPECT_EQ(topmost_requests(*entries, window_, start), (std::vector<std::string>{"HWND_TOPMOST", "HWND_NOTOPMOST"}));
    EXPECT_EQ(z_order_changes(*entries, window_, start), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(state_file(L"top"), "0");
}

using Maximise = PageCase;

TEST_F(Maximise, ReportsOnceTheWindowHasGrownThenRestores) {
    ASSERT_NO_FATAL_FAILURE(open());
    const RECT normal = window_rect(window_);
    ASSERT_FALSE(IsZoomed(window_));

    post("max");
    auto entries = wait_for_scripts(1);
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_EQ(scripts(*entries), std::vector<std::string>{"shellMaxState(true)"});
    EXPECT_TRUE(IsZoomed(window_));
    const Size zoomed = client_size(window_);
    EXPECT_GT(zoomed.width, width(normal));
    EXPECT_GT(zoomed.height, height(normal));
    // The web view was given the grown size before the page heard of it.
    const std::string grown = "0 0 " + std::to_string(zoomed.width) + " " + std::to_string(zoomed.height);
    const auto reported_at = first_index(*entries, "execute_script");
    bool grown_before_report = false;
    for (std::size_t i = 0; i < reported_at; ++i)
        grown_before_report |= (*entries)[i].event == "bounds" && (*entries)[i].payload == grown;
    EXPECT_TRUE(grown_before_report) << standin_log().text();

    post("max");
    entries = wait_for_scripts(2);
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_EQ(scripts(*entries), (std::vector<std::string>{"shellMaxState(true)", "shellMaxState(false)"}));
    EXPECT_FALSE(IsZoomed(window_));
    const RECT restored = window_rect(window_);
    EXPECT_TRUE(EqualRect(&restored, &normal)) << to_string(restored) << " after " << to_string(normal);
}

struct RestoreCase {
    const char* name;
    void (*restore)(HWND window);
    bool maximised = false;  // minimised from maximised: it comes back maximised, and stayed so
};

class Minimise : public PageCase, public testing::WithParamInterface<RestoreCase> {};

TEST_P(Minimise, HidesTheWebViewUntilTheWindowIsRestoredWithoutTellingThePage) {
    ASSERT_NO_FATAL_FAILURE(open());
    const auto last_visible = [](const std::string& value) {
        return [value](const std::vector<StandinEntry>& entries) { return last_payload(entries, "visible") == value; };
    };
    ASSERT_TRUE(standin_log().wait_until(last_visible("1"))) << standin_log().text();
    std::vector<std::string> expected{"shellSaved('after')"};
    if (GetParam().maximised) {
        post("max");
        ASSERT_TRUE(wait_for_scripts(1)) << standin_log().text();
        expected.insert(expected.begin(), "shellMaxState(true)");
    }

    post("min");
    EXPECT_TRUE(standin_log().wait_until(last_visible("0"))) << standin_log().text();
    EXPECT_TRUE(IsIconic(window_));
    EXPECT_FALSE(IsWindowVisible(web_view_));

    GetParam().restore(window_);
    EXPECT_TRUE(standin_log().wait_until(last_visible("1"))) << standin_log().text();
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_TRUE(IsWindowVisible(web_view_));
    EXPECT_EQ(IsZoomed(window_) != FALSE, GetParam().maximised);

    ASSERT_NO_FATAL_FAILURE(handled_through("after"));
    EXPECT_EQ(scripts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    FromOutside, Minimise,
    testing::Values(RestoreCase{"show_window", [](HWND window) { ShowWindow(window, SW_RESTORE); }},
                    // What the taskbar sends.
                    RestoreCase{"system_command",
                                [](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0); }},
                    RestoreCase{"maximised", [](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0); },
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

using Close = PageCase;

TEST_F(Close, FromTheOnlyWindowEndsTheProcessWithZero) {
    ASSERT_NO_FATAL_FAILURE(open());
    post("close");
    EXPECT_EQ(wait_for_exit(), 0u);
}

TEST_F(Close, AMessageArrivingAfterItsWindowClosedIsDropped) {
    ASSERT_NO_FATAL_FAILURE(open());
    command(StandinCommand::post_messages, join_messages({"close", "top:1"}));
    EXPECT_EQ(wait_for_exit(), 0u);
    EXPECT_EQ(state_file(L"top"), std::nullopt);
    EXPECT_TRUE(scripts().empty()) << standin_log().text();
}

struct SavedCase {
    std::string_view text;
    std::string_view script;
};

using Answers = PageCase;

TEST_F(Answers, SavedTextsArriveEscapedForASingleQuotedString) {
    const SavedCase table[] = {
        {R"(report.pdf)", R"(shellSaved('report.pdf'))"},
        {R"(C:\Users\o'brien\it's.txt)", R"(shellSaved('C:\\Users\\o\'brien\\it\'s.txt'))"},
        {R"(\\server\share\'')", R"(shellSaved('\\\\server\\share\\\'\''))"},
        {R"(back\'slash)", R"(shellSaved('back\\\'slash'))"},
        {R"(end\)", R"(shellSaved('end\\'))"},
        {R"(say "hi" café 🦋.txt)", R"(shellSaved('say "hi" café 🦋.txt'))"},
        {"", "shellSaved('')"},
        // Line breaks and a NUL travel as escapes, so the script is whole and the string intact.
        {std::string_view("a\nb\rc\0d'e\\f", 11), R"(shellSaved('a\nb\rc\x00d\'e\\f'))"},
    };
    ASSERT_NO_FATAL_FAILURE(open());
    for (std::size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(testing::PrintToString(std::string(table[i].text)));
        post("saved:" + std::string(table[i].text));
        const auto entries = wait_for_scripts(i + 1);
        ASSERT_TRUE(entries) << standin_log().text();
        EXPECT_EQ(scripts(*entries).back(), table[i].script);
    }
}

// What a page may post besides well-formed commands: none of it stops the shell, text the
// conversion cannot carry arrives as U+FFFD, and a value that is not a string is dropped.
TEST_F(Answers, OddPostsNeitherStopTheShellNorLoseText) {
    const std::string big(1 << 20, 'x');
    struct Post {
        StandinCommand command;
        std::string payload;
    };
    const Post posts[] = {
        {StandinCommand::post_json, R"({"message":"top:1"})"},
        {StandinCommand::post_json, "42"},
        {StandinCommand::post_json, "[\"top:1\"]"},
        {StandinCommand::post_message, ""},
        {StandinCommand::post_json, R"("saved:lone \ud800 and \udc00 halves")"},
        {StandinCommand::post_message, big},
        {StandinCommand::post_message, "saved:" + big},
    };
    ASSERT_NO_FATAL_FAILURE(open());
    for (const Post& post : posts) command(post.command, post.payload);
    ASSERT_NO_FATAL_FAILURE(handled_through("after"));
    EXPECT_EQ(scripts(), (std::vector<std::string>{"shellIconState('')",
                                                   "shellSaved('lone \xEF\xBF\xBD and \xEF\xBF\xBD halves')",
                                                   "shellSaved('" + big + "')", "shellSaved('after')"}));
    EXPECT_FALSE(is_topmost(window_));
}

TEST_F(Answers, UpdateFailureIsReportedToTheSender) {
    ASSERT_NO_FATAL_FAILURE(open());
    post("update:fail");
    ASSERT_NO_FATAL_FAILURE(handled_through("after"));
    EXPECT_EQ(scripts(), (std::vector<std::string>{"shellUpdateState(false)", "shellSaved('after')"}));
}

// The shell asks for no outcome of its script calls, so the runtime hands none back: a page
// message costs the loop one message, the shell's own wake-up, and not a second for the outcome.
TEST_F(Answers, ScriptCallsGetNoOutcomeBackThroughTheLoop) {
    ASSERT_NO_FATAL_FAILURE(open());
    post("saved:b");
    const auto entries = standin_log().wait_until([&](const auto& entries) {
        const auto calls = payloads(entries, "add_script").size() + payloads(entries, "execute_script").size();
        return !scripts(entries).empty() && scripts(entries).back() == "shellSaved('b')" &&
               payloads(entries, "outcome").size() == calls;
    });
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_FALSE(payloads(*entries, "add_script").empty());
    for (const std::string& outcome : payloads(*entries, "outcome")) EXPECT_EQ(outcome, "dropped");
}

using Origin = PageCase;

TEST_F(Origin, MessagesFromAPageOffTheOriginAreDroppedUntilItComesBack) {
    const char* outside[] = {
        "https://example.com/",
        "http://wispermoth.app/",
        "https://wispermoth.app.example.com/",
        "https://wispermoth.app:443@example.com/",
        "https://WISPERMOTH.APP/",
        "https://wispermoth.app:444/",
    };
    ASSERT_NO_FATAL_FAILURE(open());
    for (const char* address : outside) {
        SCOPED_TRACE(address);
        command(StandinCommand::set_source, address);
        post("top:1");
        // The shell judges a message on the address of the moment it handles it, so it must have
        // handled this one before the page comes back. Once the page has raised it, each round
        // trip lets the loop take at least one more queued event.
        const auto raised = standin_log().wait_until(
            [](const auto& entries) { return last_payload(entries, "command") == "post_message top:1"; });
        ASSERT_TRUE(raised) << standin_log().text();
        ASSERT_TRUE(round_trip(window_));
        ASSERT_TRUE(round_trip(window_));
        EXPECT_NE(visible_child(window_, L"Button", L"Back to wispermoth"), nullptr);
    }
    EXPECT_TRUE(scripts().empty()) << standin_log().text();
    EXPECT_FALSE(is_topmost(window_));
    EXPECT_EQ(state_file(L"top"), std::nullopt);

    command(StandinCommand::set_source, kInOrigin);
    post("top:1");
    const auto entries = wait_for_scripts(1);
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_EQ(scripts(*entries), std::vector<std::string>{"shellTopState(true)"});
    EXPECT_TRUE(is_topmost(window_));
}

// A script run once a navigation has started runs in the document it brings.
TEST_F(Origin, NothingIsToldFromTheStartOfANavigationToAnotherSiteUntilTheApplicationLoads) {
    ASSERT_NO_FATAL_FAILURE(open());
    command(StandinCommand::start_navigation, "https://example.com/");
    post("top:1");
    ASSERT_TRUE(poll_until(kEffectTimeout, [&] { return is_topmost(window_); })) << standin_log().text();
    ASSERT_TRUE(round_trip(window_));
    EXPECT_TRUE(scripts().empty()) << standin_log().text();

    command(StandinCommand::set_source, kInOrigin);
    post("top:0");
    const auto entries = wait_for_scripts(1);
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_EQ(scripts(*entries), std::vector<std::string>{"shellTopState(false)"});
}

TEST_F(Origin, AMessageIsJudgedByThePageThatPostedIt) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Posted by a foreign page, handled while the window shows the application again.
    command(StandinCommand::post_message_from, "https://example.com/\ttop:1");
    command(StandinCommand::post_message_from, std::string(kInOrigin) + "\tsaved:from the application");
    const auto entries = wait_for_scripts(1);
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_EQ(scripts(*entries), std::vector<std::string>{"shellSaved('from the application')"});
    // A foreign page's text is dropped unread, so posting huge strings costs the shell nothing.
    EXPECT_EQ(payloads(*entries, "message_read").size(), 1u) << standin_log().text();
    EXPECT_FALSE(is_topmost(window_));
    EXPECT_EQ(state_file(L"top"), std::nullopt);
}

struct OrderCase {
    const char* name;
    bool in_one_turn;  // post_messages, as from one script turn; otherwise one command each
    std::vector<std::string> messages;
    std::vector<std::string> scripts;
    bool topmost_after;
};

class Order : public PageCase, public testing::WithParamInterface<OrderCase> {};

TEST_P(Order, MessagesPostedBackToBackAreHandledInPostingOrder) {
    const OrderCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open());
    if (row.in_one_turn) {
        command(StandinCommand::post_messages, join_messages(row.messages));
    } else {
        for (const auto& message : row.messages) post(message);
    }
    const auto entries = wait_for_scripts(row.scripts.size());
    ASSERT_TRUE(entries) << standin_log().text();
    EXPECT_EQ(scripts(*entries), row.scripts);
    EXPECT_EQ(is_topmost(window_), row.topmost_after);
}

std::vector<std::string> alternating_saves() {
    std::vector<std::string> messages;
    for (int i = 0; i < 12; ++i) messages.push_back("saved:" + std::string(i % 2 ? "odd" : "even") + std::to_string(i));
    return messages;
}

std::vector<std::string> saved_scripts(const std::vector<std::string>& messages) {
    std::vector<std::string> found;
    for (const auto& message : messages) found.push_back("shellSaved('" + message.substr(6) + "')");
    return found;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Order,
    testing::Values(
        OrderCase{"top_in_one_turn", true, {"top:1", "top:0"}, {"shellTopState(true)", "shellTopState(false)"}, false},
        OrderCase{"top_one_by_one", false, {"top:1", "top:0"}, {"shellTopState(true)", "shellTopState(false)"}, false},
        OrderCase{"top_reversed", true, {"top:0", "top:1"}, {"shellTopState(false)", "shellTopState(true)"}, true},
        OrderCase{"saves_in_one_turn", true, alternating_saves(), saved_scripts(alternating_saves()), false},
        OrderCase{"saves_one_by_one", false, alternating_saves(), saved_scripts(alternating_saves()), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
    const char* message;
    int hit_test;
};

class NativeLoop : public PageCase, public testing::WithParamInterface<DragCase> {};

TEST_P(NativeLoop, StartsTheSystemLoopWithItsHitTestAndLeavesTheShellResponsive) {
    ASSERT_NO_FATAL_FAILURE(open());
    const RECT before = window_rect(window_);
    const std::size_t start = standin_log().entries().size();

    post(GetParam().message);
    ASSERT_TRUE(wait_for_window_message(kLoopStarted, start)) << standin_log().text();
    EXPECT_EQ(window_messages(standin_log().entries(), window_, start).front(), press_message(GetParam().hit_test));

    // No button is down, so the loop waits for one to be released; the page still gets answers.
    ASSERT_NO_FATAL_FAILURE(handled_through("during"));
    EXPECT_EQ(window_messages(standin_log().entries(), window_, start).back(), kLoopStarted);
    cancel_size_move(window_);
    EXPECT_TRUE(wait_for_window_message(kLoopEnded, start)) << standin_log().text();

    ASSERT_NO_FATAL_FAILURE(handled_through("after"));
    const RECT after = window_rect(window_);
    EXPECT_TRUE(EqualRect(&before, &after)) << to_string(after) << " after " << to_string(before);
}

INSTANTIATE_TEST_SUITE_P(Commands, NativeLoop,
                         testing::Values(DragCase{"drag", HTCAPTION}, DragCase{"resize:n", HTTOP},
                                         DragCase{"resize:nw", HTTOPLEFT}, DragCase{"resize:ne", HTTOPRIGHT}),
                         [](const auto& info) { return message_name(info.param.message); });

struct MouseDragCase {
    const char* message;
    int hit_test;
    RECT follows;  // which edges of the window follow the mouse
};

class MouseDrag : public PageCase, public testing::WithParamInterface<MouseDragCase> {};

TEST_P(MouseDrag, TheWindowFollowsTheMouseUntilTheButtonIsReleased) {
    const MouseDragCase& row = GetParam();
    constexpr POINT kBy{-40, -30};
    ASSERT_NO_FATAL_FAILURE(open());
    const RECT before = window_rect(window_);
    const POINT grab = center_of(before);
    const std::size_t start = standin_log().entries().size();

    // The user presses inside the page, whose script then asks for the loop.
    ASSERT_TRUE(move_pointer(grab));
    LeftButton button;
    ASSERT_TRUE(button.pressed());
    post(row.message);
    ASSERT_TRUE(wait_for_window_message(kLoopStarted, start)) << standin_log().text();
    ASSERT_TRUE(move_pointer(moved(grab, kBy)));
    ASSERT_TRUE(button.release());
    ASSERT_TRUE(wait_for_window_message(kLoopEnded, start)) << standin_log().text();

    const RECT expected = moved_edges(before, row.follows, kBy);
    const RECT after = window_rect(window_);
    EXPECT_TRUE(EqualRect(&after, &expected)) << to_string(after) << ", expected " << to_string(expected);
    EXPECT_EQ(window_messages(standin_log().entries(), window_, start).front(), press_message(row.hit_test));
    ASSERT_NO_FATAL_FAILURE(handled_through("after"));
}

INSTANTIATE_TEST_SUITE_P(Commands, MouseDrag,
                         testing::Values(MouseDragCase{"drag", HTCAPTION, {1, 1, 1, 1}},
                                         MouseDragCase{"resize:n", HTTOP, {0, 1, 0, 0}},
                                         MouseDragCase{"resize:nw", HTTOPLEFT, {1, 1, 0, 0}},
                                         MouseDragCase{"resize:ne", HTTOPRIGHT, {0, 1, 1, 0}}),
                         [](const auto& info) { return message_name(info.param.message); });

// Where on the frame a case presses: a point of the borders the system keeps on the left, right
// and bottom, from the window's outer and client rectangles.
struct BorderCase {
    const char* name;
    POINT (*point)(const RECT& outer, const RECT& client);
    int hit_test;
    RECT follows;
    POINT by;
};

LONG middle(LONG from, LONG to) {
    return (from + to) / 2;
}

const BorderCase kBorderTable[] = {
    {"left", [](const RECT& o, const RECT& c) { return POINT{middle(o.left, c.left), middle(c.top, c.bottom)}; },
     HTLEFT, {1, 0, 0, 0}, {-30, 0}},
    {"right", [](const RECT& o, const RECT& c) { return POINT{middle(c.right, o.right), middle(c.top, c.bottom)}; },
     HTRIGHT, {0, 0, 1, 0}, {30, 0}},
    {"bottom", [](const RECT& o, const RECT& c) { return POINT{middle(c.left, c.right), middle(c.bottom, o.bottom)}; },
     HTBOTTOM, {0, 0, 0, 1}, {0, 30}},
    {"bottom_left", [](const RECT& o, const RECT&) { return POINT{o.left, o.bottom - 1}; },
     HTBOTTOMLEFT, {1, 0, 0, 1}, {-30, 30}},
    {"bottom_right", [](const RECT& o, const RECT&) { return POINT{o.right - 1, o.bottom - 1}; },
     HTBOTTOMRIGHT, {0, 0, 1, 1}, {30, 30}},
    // The top corners are the page's ("resize:nw", "resize:ne"): the borders beside them only widen.
    {"left_at_the_top", [](const RECT& o, const RECT&) { return POINT{o.left, o.top}; },
     HTLEFT, {1, 0, 0, 0}, {-30, 0}},
    {"right_at_the_top", [](const RECT& o, const RECT&) { return POINT{o.right - 1, o.top}; },
     HTRIGHT, {0, 0, 1, 0}, {30, 0}},
};

class Borders : public PageCase {
protected:
    int hit_test_at(POINT point) const {
        return static_cast<int>(SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)));
    }
};

TEST_F(Borders, ResizeFromTheSidesAndBottomWhileTheWholeClientAreaIsThePages) {
    ASSERT_NO_FATAL_FAILURE(open());
    const RECT outer = window_rect(window_);
    const RECT client = client_rect_on_screen(window_);
    for (const BorderCase& row : kBorderTable) {
        const POINT point = row.point(outer, client);
        EXPECT_EQ(hit_test_at(point), row.hit_test) << row.name << " at " << point.x << "," << point.y;
    }
    // The page reaches its outermost pixels: its scroll bar on the right, its edges elsewhere.
    const POINT inside[] = {
        {client.right - 1, middle(client.top, client.bottom)},
        {client.left, middle(client.top, client.bottom)},
        {middle(client.left, client.right), client.bottom - 1},
        {client.right - 1, client.top},
    };
    for (const POINT point : inside) {
        EXPECT_EQ(WindowFromPoint(point), web_view_) << point.x << "," << point.y;
        EXPECT_EQ(hit_test_at(point), HTCLIENT) << point.x << "," << point.y;
    }
}

TEST_F(Borders, APressOnEachResizesTheWindowFromThatEdge) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Room on every side for the mouse to pull the edges outwards.
    ASSERT_TRUE(SetWindowPos(window_, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_TRUE(poll_until(kEffectTimeout, [&] { return window_rect(window_).left == 300; }));
    for (const BorderCase& row : kBorderTable) {
        SCOPED_TRACE(row.name);
        const RECT before = window_rect(window_);
        const std::size_t start = standin_log().entries().size();

        const POINT press = row.point(before, client_rect_on_screen(window_));
        ASSERT_TRUE(move_pointer(press));
        LeftButton button;
        ASSERT_TRUE(button.pressed());
        ASSERT_TRUE(wait_for_window_message(kLoopStarted, start)) << standin_log().text();
        ASSERT_TRUE(move_pointer(moved(press, row.by)));
        ASSERT_TRUE(button.release());
        ASSERT_TRUE(wait_for_window_message(kLoopEnded, start)) << standin_log().text();

        EXPECT_EQ(window_messages(standin_log().entries(), window_, start).front(), press_message(row.hit_test));
        const RECT expected = moved_edges(before, row.follows, row.by);
        const RECT after = window_rect(window_);
        EXPECT_TRUE(EqualRect(&after, &expected)) << to_string(after) << ", expected " << to_string(expected);
    }
}

}  // namespace
}  // namespace e2e
