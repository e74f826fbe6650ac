// The login notice board against a real HTTP login server: the tabs built
// from the reply, the texts of the selected notice, the selection by clicks,
// "NO_NOTICE", errors, and the board built again after it was closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "net/RpcHttpClient.h"
#include "services/notice/NoticeCtrl.h"
#include "tests/net/net_fixture.h"
#include "tests/support/http_peer.h"
#include "tests/support/notice_templates.h"
#include "tests/support/ui_root.h"
#include "ui/core/UIRoot.h"

namespace {

using testing_support::HttpPeer;
using Answer = HttpPeer::Answer;

// Points the HTTP client at a local peer and replaces its wait box with two counters. A test
// queues an answer, shows the board and pumps until the box has closed, then reads the board's
// tabs and texts. The board is a single instance that outlives one Show, so a later Open in the
// same test works on the same object unless it was closed in between.
class NoticeBoardTest : public net_testing::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::WriteNoticeTemplates(store);
        rpc = RpcHttpClient::inst();
        // The first callback opens a wait box and returns its id, "box-1", "box-2" and so on; the
        // second closes one. Counting both lets the tests see whether a box was left open.
        rpc->SetupRpcHttpWaitUI(
            [this](const std::string&) {
                ++shown;
                return "box-" + std::to_string(shown);
            },
            [this](const std::string&) { ++hidden; });
        rpc->Init(ConnHttpData(peer.host(), peer.port()), "cn");
    }
    // Opens the board with `data` as the reply's data and waits for it.
    std::shared_ptr<NoticeCtrl> Open(const eng::Json& data) {
        // The answer is queued before Show, because Show sends the request. An empty `errmsg`
        // marks the reply as a success.
        peer.queue(Answer::reply(200, eng::Json{{"errmsg", ""}, {"data", data}}.dump()));
        auto board = NoticeCtrl::GetInstance();
        EXPECT_TRUE(board);
        // Taken before Show, so that a box closed by an earlier request does not end the wait for
        // this one.
        const int before = hidden;
        board->Show();
        EXPECT_TRUE(pump_http_until([&] { return hidden > before; }));
        return board;
    }
    static eng::Json Item(const std::string& n) {
        return {{"title", "t" + n}, {"header", "h" + n}, {"content", "c" + n}, {"footer", "f" + n}};
    }
    // One "on" or "off" per tab in list order, so a single comparison checks both the number of
    // tabs and that just the expected one is selected.
    static std::vector<std::string> Selected(const std::shared_ptr<NoticeCtrl>& b) {
        std::vector<std::string> out;
        for (const auto& tab : b->lstNoticeTitleItemCtrl) out.push_back(tab->Selected() ? "on" : "off");
        return out;
    }
    // Hands the click straight to the object's own handlers, with no pointer position or hit test
    // involved.
    static void Click(eng::SceneObject& go) {
        eng::PointerEventData click;
        eng::ui::execute(go, eng::EventTriggerType::PointerClick, click);
    }

    HttpPeer peer;
    RpcHttpClient* rpc = nullptr;
    int shown = 0, hidden = 0;
    std::filesystem::path store;
    testing_support::UiRootScene ui;
};

TEST_F(NoticeBoardTest, TwoNoticesMakeTwoTabsWithTheFirstSelectedAndShown) {
    auto board = NoticeCtrl::GetInstance();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->gameObject->transform().parent(), UIRootCtrl::DefaultPanel());
    EXPECT_FALSE(board->gameObject->active_self()) << "made hidden";
    board = Open({Item("1"), Item("2")});
    EXPECT_TRUE(board->gameObject->active_self());
    ASSERT_EQ(board->lstNoticeTitleItemCtrl.size(), 2u);
    // Checked beside the list's size, because the list and the objects under the anchor could
    // differ if old tabs were left behind.
    EXPECT_EQ(board->goNoticeListAnchor->transform().child_count(), 2);
    for (const auto& tab : board->lstNoticeTitleItemCtrl) {
        EXPECT_EQ(eng::LayoutRect::of(*tab->gameObject)->size_delta(), (eng::Vec2{100, 146}));
        EXPECT_EQ(tab->gameObject->transform().parent(), &board->goNoticeListAnchor->transform());
    }
    EXPECT_EQ(board->lstNoticeTitleItemCtrl[1]->title->text, "t2");
    EXPECT_EQ(Selected(board), (std::vector<std::string>{"on", "off"}));
    // The background follows the selection: btn_5 for the selected tab, btn_6 for the other.
    EXPECT_EQ(board->lstNoticeTitleItemCtrl[0]->BgImage->sprite->name(), "btn_5");
    EXPECT_EQ(board->lstNoticeTitleItemCtrl[1]->BgImage->sprite->name(), "btn_6");
    EXPECT_EQ(board->txtTitle->text, "t1");
    // Header and content are each followed by a blank line, and the footer has a label of its own.
    EXPECT_EQ(board->txtContent->text, "h1\n\nc1\n\n");
    EXPECT_EQ(board->txtFooter->text, "f1");
    // The request: the login server's command, no argument map, with the wait box.
    const auto body = eng::Json::parse(peer.requests().back().body);
    EXPECT_EQ(body["rpcCmd"], notice_commands::kLogonNotice);
    EXPECT_TRUE(body["data"].is_null()) << body.dump();
    EXPECT_EQ(shown, hidden);

    // Clicking the other tab moves the selection and the texts; the selected one does nothing.
    Click(*board->lstNoticeTitleItemCtrl[1]->gameObject);
    EXPECT_EQ(Selected(board), (std::vector<std::string>{"off", "on"}));
    EXPECT_EQ(board->txtContent->text, "h2\n\nc2\n\n");
    // A marker text: if clicking the selected tab filled the labels again, it would be replaced by
    // "t2".
    board->txtTitle->set_text("kept");
    Click(*board->lstNoticeTitleItemCtrl[1]->gameObject);
    EXPECT_EQ(board->txtTitle->text, "kept");

    // Showing again gives one set of tabs, the first selected.
    board = Open({Item("1"), Item("2")});
    // One frame runs before the children are counted, so that the tabs of the first showing have
    // gone from the anchor.
    step(1);
    EXPECT_EQ(board->goNoticeListAnchor->transform().child_count(), 2);
    EXPECT_EQ(Selected(board), (std::vector<std::string>{"on", "off"}));
}

TEST_F(NoticeBoardTest, MissingNullAndMalformedFieldsReadAsTheRulesSay) {
    struct Case {
        const char* name;
        eng::Json element;
        std::string title, content, footer;
    } cases[] = {
        {"no footer", {{"title", "T"}, {"header", "A"}, {"content", "B"}}, "T", "A\n\nB\n\n", "footer"},
        {"null header", {{"title", "T"}, {"header", nullptr}, {"content", "B"}, {"footer", "F"}}, "T", "\n\nB\n\n", "F"},
        {"no map", 7, "title", "header\n\ncontent\n\n", "footer"},
    };
    // A field that is absent shows its own name, a null one shows as empty text, and an element
    // that is no map is treated as one with every field absent: 7 gives "title", "header",
    // "content" and "footer".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = Open(eng::Json::array({c.element}));
        EXPECT_EQ(board->txtTitle->text, c.title);
        EXPECT_EQ(board->txtContent->text, c.content);
        EXPECT_EQ(board->txtFooter->text, c.footer);
    }
}

TEST_F(NoticeBoardTest, NoNoticeHidesTheBoardAndAnEmptyListKeepsItsTexts) {
    auto board = Open(eng::Json::array({Item("1")}));
    ASSERT_TRUE(board->gameObject->active_self());
    // Here the reply's data is a plain string in place of the list, and the board hides instead of
    // building tabs.
    board = Open("NO_NOTICE");
    EXPECT_FALSE(board->gameObject->active_self());
    // An empty list is still a list: the board comes back on without tabs, and nothing is selected
    // that could replace the texts of notice 1.
    board = Open(eng::Json::array());
    EXPECT_TRUE(board->gameObject->active_self());
    step(1);
    EXPECT_EQ(board->goNoticeListAnchor->transform().child_count(), 0);
    EXPECT_EQ(board->txtTitle->text, "t1") << "the texts stay as they were";
}

TEST_F(NoticeBoardTest, AnHttpErrorIsLoggedOnlyAndTheWaitBoxCloses) {
    auto board = NoticeCtrl::GetInstance();
    // Open is not used here because the reply must carry an error text; the wait is for that text
    // in the log.
    peer.queue(Answer::reply(200, R"({"errmsg":"NOTICE_DOWN","data":null})"));
    board->Show();
    ASSERT_TRUE(pump_http_until([&] { return log->has(eng::LogLevel::Error, "NOTICE_DOWN"); }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string(notice_commands::kLogonNotice) + ": NOTICE_DOWN"));
    EXPECT_FALSE(board->gameObject->active_self()) << "a board never shown stays hidden";
    // One box opened and one closed: a failed request also has to release its wait box.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(NoticeBoardTest, TheMaskOrTheCloseButtonDestroyTheBoardAndTheNextIsBuiltAgain) {
    for (const char* closer : {"mask", "close"}) {
        SCOPED_TRACE(closer);
        auto board = Open({Item("1"), Item("2")});
        // The second tab is selected before closing, so "on", "off" on the next board cannot be a
        // selection carried over from this one.
        Click(*board->lstNoticeTitleItemCtrl[1]->gameObject);
        Click(std::string(closer) == "mask" ? *board->goMask : board->imgClose->owner());
        // `board` still holds its pointer, but the object behind it counts as destroyed, which is
        // what IsNone tells.
        EXPECT_TRUE(IsNone(board));
        EXPECT_EQ(NoticeCtrl::Existing(), nullptr);
        auto next = NoticeCtrl::GetInstance();
        ASSERT_TRUE(next);
        // The old pointer is kept alive by `board`, so the new object cannot have been given the
        // same address.
        EXPECT_NE(next, board);
        EXPECT_FALSE(next->gameObject->active_self());
        // This board stays open at the end of the round: the second round's Open works on it, and
        // the late-reply check below starts with the one the second round leaves.
        next = Open({Item("1"), Item("2")});
        EXPECT_EQ(Selected(next), (std::vector<std::string>{"on", "off"}));
    }
    // A reply that comes after the board was closed changes nothing.
    peer.queue(Answer::reply(200, eng::Json{{"errmsg", ""}, {"data", {Item("3")}}}.dump()));
    auto board = NoticeCtrl::GetInstance();
    board->Show();
    // No frames are pumped between Show and this call, so the reply is handled only after the
    // board is gone. Open would not do here, since it waits for the reply.
    board->DestroySelf();
    ASSERT_TRUE(pump_http_until([&] { return hidden == shown; }));
    // GetInstance would build a board by itself, so only Existing can show that the late reply
    // made none.
    EXPECT_EQ(NoticeCtrl::Existing(), nullptr);
}

}  // namespace
