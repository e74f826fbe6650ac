// Buying challenges and refreshing the opponents against the real game
// server: the purchase dialog's texts and its three refusals, and the refresh
// object on the map with its confirmation and the flow it ends at once.
#include "flow/core/FlowManager.h"
#include "framework/HotGameObjectExt.h"
#include "modes/arena/ArenaPurchaseAndRefresh.h"
#include "tests/modes/arena/arena_dialog_fixture.h"
#include "tests/support/alert_box.h"
#include "ui/widgets/UIButton.h"

namespace arena_testing {
namespace {

// Drives the purchase dialog and the refresh object through the shared dialog fixture: a test
// loads a ladder of entries, opens the piece under test, scripts the peer's one-time reply where a
// request is due, acts, then pumps until boxes and masks are gone. What was sent is read back from
// the peer, and what changed is read from the arena's own data. The reply has to be scripted
// before the click, because the click is what sends the request.
class ArenaPurchaseTest : public ArenaDialogTest {
protected:
    std::shared_ptr<ArenaPurchaseChallengeCountDialogCtrl> Open() {
        auto dialog = ArenaPurchaseChallengeCountDialogCtrl::Show();
        EXPECT_TRUE(WaitShown(dialog));
        return dialog;
    }
};

// Each row is a full round of load, open, click and close. With 5 challenges a day by default, a
// total of 8 means 8 - 5 = 3 bought, which is the limit, while 7 means 2 bought and leaves room
// for one more. Holding 1 against a price of 50 still sends, so the client checks only that
// something is held and leaves the amount to the server.
TEST_F(ArenaPurchaseTest, ThePurchaseIsRefusedAtTheLimitOrWithoutThePriceResourceAndElseSent) {
    struct Case {
        const char* name;
        int total;
        int64_t held;  // -1: no row
        const char* serverError;
        const char* toast;  // null: sent and hidden
        bool sent;
    };
    // The default is 5 a day and 3 may be bought; the price is 50.
    const std::vector<Case> cases{
        {"three bought already", 8, 100, "", "T241", false},
        {"one of fifty held is enough to ask", 7, 1, "", nullptr, true},
        {"none held", 7, 0, "", "T242", false},
        {"no row of the resource", 7, -1, "", "T242", false},
        {"refused by the server", 7, 100, "NOT_ENOUGH", "T243", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({Entry("me", 3, "1001", 0, c.total), Entry("p8", 8)});
        // A count of -1 skips Hold altogether, which keeps a missing row distinct from a row
        // holding 0; both must end in T242.
        if (c.held >= 0) Hold(c.held);
        log->clear();
        auto dialog = Open();
        ASSERT_TRUE(dialog);
        // Requests are compared as a difference, so those recorded in earlier rounds do not count
        // towards this one.
        const size_t before = peer.requests_for(arena_commands::kPurchaseChallengeCount).size();
        // A round that must not send scripts no reply, since an unused one-time reply could answer
        // a later round's request.
        if (!c.sent) {
        } else if (c.serverError[0])
            peer.reply_once(arena_commands::kPurchaseChallengeCount, Rule(Rule::Kind::Now, c.serverError));
        else
            peer.reply_once(arena_commands::kPurchaseChallengeCount,
                            Rule(Rule::Kind::Now, "", eng::Json{{"playerInfo", Entry("me", 3, "1001", 0, c.total + 1)}}));
        // The click goes through the button's own event, so the wiring from button to handler is
        // tested too.
        dialog->Wrapper()->Btn_PurchaseBtn->onClick().invoke();
        ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0 && OpenLoadingMasks() == 0; }));
        EXPECT_EQ(peer.requests_for(arena_commands::kPurchaseChallengeCount).size(), before + (c.sent ? 1 : 0));
        // A toast means the purchase failed, locally or at the server, and the dialog has to be
        // closed by hand. On success it goes away by itself, so WaitGone below fits both branches.
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
            EXPECT_TRUE(dialog->shown()) << "the dialog stays";
            dialog->OnClickClose();
        } else {
            // The new total comes from the reply's playerInfo: 7 before, 8 after.
            EXPECT_EQ(arena->LocalArenaPlayerData()->TodayTotalChallengeCount(), c.total + 1);
        }
        ASSERT_TRUE(WaitGone(dialog));
    }
    const auto sent = peer.requests_for(arena_commands::kPurchaseChallengeCount);
    // Guards the index below; the request itself carries an empty object, with no count or price.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["data"], eng::Json::object());
}

// A total of 7 less the default 5 gives the 2 in "[2|3]". The test sets no holding before the
// first opening, and the price is expected in red.
TEST_F(ArenaPurchaseTest, TheTextsCountTheChallengesBoughtTodayAndThePrice) {
    Load({Entry("me", 3, "1001", 0, 7), Entry("p8", 8)});
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    const auto& w = *dialog->Wrapper();
    EXPECT_EQ(w.Text_Title->text, "T236");
    EXPECT_EQ(w.Text_PurchaseBtn->text, "T237");
    EXPECT_EQ(w.Text_HasPurchaseTimes->text, "T238[2|3]");
    EXPECT_EQ(w.Text_CostResTipsTextL->text, "T239[red|50]");
    EXPECT_EQ(w.Text_CostResTipsTextR->text, "T240");
    w.Btn_CloseBtn->onClick().invoke();
    ASSERT_TRUE(WaitGone(dialog));

    // Off the map: zero counts, and nothing can be sent.
    Load({Entry("p8", 8), Entry("p9", 9)});
    // With 100 held, a lack of the resource cannot be what stops the purchase; the absent "me"
    // entry is.
    Hold(100);
    auto off = Open();
    ASSERT_TRUE(off);
    EXPECT_EQ(off->Wrapper()->Text_HasPurchaseTimes->text, "T238[0|3]");
    off->OnClickPurchaseBtn();
    EXPECT_TRUE(peer.requests_for(arena_commands::kPurchaseChallengeCount).empty() ||
                SentOf(arena_commands::kPurchaseChallengeCount).empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "nothing sent"));
}

// ---------------------------------------------------------------- refresh object

class ArenaRefreshTest : public ArenaDialogTest {
protected:
    // A runner on an object scaled 2 whose picture is 80 high.
    std::shared_ptr<ArenaRefreshFlowItem> Runner() {
        auto go = eng::SceneObject::create("Refresh", &ui.panel->transform());
        go->add<eng::LayoutRect>();
        go->transform().set_local_scale({2, 2, 2});
        auto picture = eng::SceneObject::create("Picture", &go->transform());
        picture->add<eng::LayoutRect>().set_size_delta({60, 80});
        picture->add<eng::Image>();
        return HotGameObjectExt::AddHotComponent<ArenaRefreshFlowItem>(*go);
    }
    // Ranks run from 1 to count, and with withMe the local player takes rank 2: Ladder(5, true)
    // gives p1, me, p3, p4, p5.
    static std::vector<eng::Json> Ladder(int count, bool withMe) {
        std::vector<eng::Json> players;
        for (int i = 1; i <= count; ++i) players.push_back(Entry(i == 2 && withMe ? "me" : "p" + std::to_string(i), i));
        return players;
    }
};

// Sizes 6 and 8 stand on either side of 7 to show that only the exact size changes the scale from
// the 2 set in Runner. Seven without the local player keeps 2, because the object is hidden and
// gets no label.
TEST_F(ArenaRefreshTest, TheObjectHidesWithoutTheLocalPlayerAndTakesScaleOneOnAMapOfSeven) {
    struct Case {
        int players;
        bool withMe, active;
        float scale;
    };
    for (const Case& c : {Case{7, false, false, 2}, Case{7, true, true, 1}, Case{6, true, true, 2}, Case{8, true, true, 2}}) {
        SCOPED_TRACE(std::to_string(c.players) + (c.withMe ? " with me" : " without me"));
        Load(Ladder(c.players, c.withMe));
        auto runner = Runner();
        runner->Show();
        EXPECT_EQ(runner->gameObject->active_self(), c.active);
        EXPECT_FLOAT_EQ(runner->transform->local_scale().x, c.scale);
        if (!c.active) {
            EXPECT_EQ(runner->Label(), nullptr);
            continue;
        }
        ASSERT_TRUE(runner->Label());
        EXPECT_EQ(runner->Label()->transform->find("title")->owner().get<eng::Text>()->text, "T204");
        // Half the picture's height less 50, so 40 - 50 = -10. The same value is expected at scale
        // 1 and scale 2, so the object's scale must not enter the offset.
        EXPECT_EQ(runner->Label()->rectTransform()->anchored_position(), (eng::Vec2{0, 80 * 0.5f - 50}));
        ASSERT_NE(runner->content(), nullptr);
        EXPECT_EQ(runner->content()->gameObject->name(), "Picture");
        EXPECT_EQ(runner->trigger(), FlowTrigger::Target);
        EXPECT_TRUE(runner->CheckCondition());
    }
}

// Cancel comes first and OK second on the same runner, which shows that a declined box leaves it
// able to start again.
TEST_F(ArenaRefreshTest, ArrivingAsksFirstAndTheFlowIsOverWhileTheBoxIsUp) {
    Load(Ladder(6, true));
    auto runner = Runner();
    runner->Show();
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Adding succeeds the second time because Begin ended the flow in the first round,
        // although its box was still open.
        ASSERT_TRUE(FlowManager::Add(runner.get())) << "arriving again opens it again";
        runner->Begin();
        EXPECT_EQ(FlowManager::current(), nullptr) << "ended at once";
        ASSERT_NE(alert_testing::ShownAlert(), nullptr);
        EXPECT_EQ(alert_testing::AlertText(), "T205");
        // Taken after the box is up and before it is answered, so only commands caused by the
        // answer are counted.
        const size_t mark = Sent().size();
        if (!ok) {
            AlertBox* box = alert_testing::ShownAlert();
            eng::PointerEventData click;
            eng::ui::execute(box->BtnCancel->owner(), eng::EventTriggerType::PointerClick, click);
            step();
            EXPECT_TRUE(CommandsSince(mark).empty()) << "Cancel sends nothing";
            continue;
        }
        bool rebuilt = false;
        // Only a list update raised with showTips false sets the flag, so waiting on it also
        // checks that argument.
        arena->OnPlayerDataListUpdate.AddListener([&](bool showTips) { rebuilt = !showTips; });
        // The reply holds 5 players against the 6 loaded, so the final size shows that the list
        // was replaced.
        peer.reply_once(arena_commands::kRefersOpponentList,
                        Rule(Rule::Kind::Now, "", eng::Json{{"dataList", Ladder(5, true)}}));
        alert_testing::ClickOk();
        ASSERT_TRUE(pump_until([&] { return rebuilt && OpenBoxes() == 0; }));
        EXPECT_EQ(CommandsSince(mark), (std::vector<std::string>{arena_commands::kRefersOpponentList}));
        EXPECT_EQ(peer.requests_for(arena_commands::kRefersOpponentList)[0]["data"], eng::Json::object());
        EXPECT_EQ(arena->ArenaPlayerInfoList().size(), 5u);
    }
}

}  // namespace
}  // namespace arena_testing
