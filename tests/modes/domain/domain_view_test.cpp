// The domain overview against a local game server: entering builds the
// fourteen slots and asks for the messenger badge, the pages, the idle time
// on the server clock, the forced-collection and messenger buttons, the two
// badges, and leaving (or a teardown without a hide) takes every handler off.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"

#include "modes/adventure/HookForceRewardDialog.h"
#include "modes/domain/DomainDialogs.h"
#include "modes/domain/DomainItem.h"
#include "modes/domain/DomainView.h"
#include "modes/ModeViews.h"
#include "modes/modules/DomainParlo.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/modes/domain/parlo/parlo_dialog_fixture.h"
#include "tests/support/announced_points.h"
#include "tests/support/domain_templates.h"
#include "tests/support/hook_reward_templates.h"
#include "tests/support/res_building_templates.h"
#include "tests/support/server_clock.h"
#include "tests/support/unlock_rows.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UIButton.h"

namespace {

using parlo_testing::ParloDialogFixture;
using parlo_testing::Rule;
namespace looks = testing_support::domain_templates;

// Idle start used by the sessions here. SetUp puts the server clock 1800 s after it, which is
// where the three drops and the time "00:30" come from.
constexpr int64_t kOverviewStart = 200000;

class DomainViewTest : public ParloDialogFixture {
protected:
    // Adds a table to those of the parlo fixture and must keep the base's tables, since its
    // dialogs use them too. The ids run from 1 to 6, so i == 3 gives the row with id "4" the value
    // 5, and the other rows get 1.
    std::vector<testing_support::ConfigTable> MoreTables() override {
        auto tables = ParloDialogFixture::MoreTables();
        std::vector<testing_support::Cells> rows;
        for (int i = 0; i < 6; ++i) rows.push_back({{"id", std::to_string(i + 1)}, {"value", i == 3 ? "5" : "1"}});
        tables.push_back(testing_support::ConfigTable::FromCells("t_hangUp_config", rows));
        return tables;
    }
    // The unlock row is added before the base SetUp runs, so that it is there when the base
    // prepares its data. The templates and replies come after it because they need the store and
    // the peer, and before any test enters the view.
    void SetUp() override {
        unlockRows.push_back(unlock_rows::Row("13", "FunctionButton", "Compulsory"));
        ParloDialogFixture::SetUp();
        looks::WriteDomainOverview(store);
        looks::WriteDomainDialogs(store);
        testing_support::WriteResBuildingTemplates(store);
        testing_support::WriteHookForceTemplates(store);
        peer.reply(parlo_commands::kRedBot, Rule(Rule::Kind::Now, "", eng::Json{{"resp", false}}));
        peer.reply(parlo_commands::kInitData,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"parlo", {{"time", kOverviewStart + 100000}}},
                                  {"contents", eng::Json::array()},
                                  {"contacts", eng::Json::array()},
                                  {"applies", eng::Json::array()}}));
        // The badge nodes are reached through static accessors and outlive a single test. They are
        // cleared here and again in TearDown so that no test starts with a flag left by another.
        RedDotManager::domainFreeHook().flag(false);
        RedDotManager::domainParlo().flag(false);
        ASSERT_TRUE(testing_support::set_server_clock(peer, kOverviewStart + 1800));
    }
    // The view is left first, while the modules and the server that it uses still exist.
    void TearDown() override {
        Leave();
        RedDotManager::domainFreeHook().flag(false);
        RedDotManager::domainParlo().flag(false);
        ParloDialogFixture::TearDown();
    }
    // A domain of level 1 with these heroes.
    static eng::Json Owned(int type, const std::string& heroes) { return domain_testing::DomainModuleTest::Record(type, 1, heroes); }
    // Type 1 works (1800 s idle), type 2 idles, type 4 works when asked.
    void Domains(bool towerWorks = false, int64_t start = kOverviewStart) {
        eng::Json list = eng::Json::array({Owned(1, "pcA"), Owned(2, "")});
        // The tower is type 4. It is added only on request because its work switches on a model in
        // the view that the other tests do not expect.
        if (towerWorks) list.push_back(Owned(4, "pcB"));
        Session(list, eng::Json{{"start_time", start}});
    }
    // Forward only starts the change of view. The wait runs until loading has ended and the
    // current view is the domain's, and Settle then lets the requests made at entry finish. The
    // cast gives null for another view, so callers assert the result.
    std::shared_ptr<DomainView> Enter() {
        UIRoot::Forward(DomainView::Command);
        EXPECT_TRUE(pump_until([] { return !UIRoot::loading() && UIRoot::current() && UIRoot::current()->model->cmd == "Domain"; }));
        Settle();
        return std::dynamic_pointer_cast<DomainView>(UIRoot::current());
    }
    // Does nothing unless the domain view is current, so TearDown can call it after a test that
    // has already left. Otherwise it goes to the Post view, waits for it, and lets the rest
    // settle.
    void Leave() {
        if (!std::dynamic_pointer_cast<DomainView>(UIRoot::current())) return;
        UIRoot::Forward(PostView::Command);
        EXPECT_TRUE(pump_until([] { return !UIRoot::loading() && UIRoot::current() && UIRoot::current()->model->cmd == "Post"; }));
        Settle();
    }
    static bool On(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    // Overload for widgets held through a Hot handle. The handle is locked first, and one whose
    // widget is gone reads as not shown.
    template <class T>
    static bool On(const Hot<T>& widget) {
        auto w = widget.lock();
        return w && w->gameObject && w->gameObject->active_self();
    }
    // Whole seconds of frames.
    void Seconds(int seconds) {
        for (int i = 0; i < seconds * 4; ++i) frame(0.25f);
    }
};

TEST_F(DomainViewTest, EnteringBuildsTheSlotsInTypeOrderAndAsksForTheMessengerBadgeOnce) {
    // Created before the view is entered, so that the point announced during the entry is counted.
    testing_support::AnnouncedPoints points;
    Domains();
    auto view = Enter();
    ASSERT_TRUE(view && view->wrapper);
    for (int i = 0; i < DomainView::kSlots; ++i) {
        SCOPED_TRACE(i);
        const auto& slot = view->domainItems[static_cast<size_t>(i)];
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->type, i + 1);
        // Seven slots a page: the first page's take their type's place.
        if (i < 7) {
            EXPECT_EQ(slot->gameObject->transform().sibling_index(), i);
        }
        EXPECT_EQ(slot->position, view->wrapper->box->owner().transform().position());
    }
    EXPECT_EQ(view->domainItems[0]->state, DomainState::Work);
    // One drop is due for every 600 s, so 1800 s give 3, the same as for a slot created on its
    // own.
    EXPECT_EQ(view->domainItems[0]->index, 3) << "1800 s idle";
    EXPECT_EQ(view->domainItems[1]->state, DomainState::Idle);
    EXPECT_EQ(view->domainItems[2]->state, DomainState::Ruins);
    EXPECT_TRUE(On(view->domainItems[2]->wrapper->Tip));
    EXPECT_FALSE(On(view->domainItems[11]->wrapper->GO_ruins)) << "type 12 shows nothing until owned";
    // Asked by the view once at entry, not once for each of its slots.
    EXPECT_EQ(Sent(parlo_commands::kRedBot), 1u);
    EXPECT_EQ(peer.requests_for(parlo_commands::kRedBot).back()["data"], eng::Json::object());
    ASSERT_TRUE(view->DomainDetailsDialog);
    EXPECT_TRUE(view->DomainDetailsDialog->shown());
    ASSERT_TRUE(view->ParloDialog);
    EXPECT_FALSE(view->ParloDialog->shown()) << "made hidden";
    // The messenger dialog exists from entry on but loads its content only when it is shown, so
    // making it must not cost a request.
    EXPECT_EQ(Sent(parlo_commands::kInitData), 0u);
    EXPECT_EQ(points.count("DomainView"), 1);
}

TEST_F(DomainViewTest, TheTowersModelShowsOnlyWhileTheTowerWorks) {
    // Leaves after each pass so that the second one builds the view again from its own data.
    for (bool works : {false, true}) {
        SCOPED_TRACE(works);
        Domains(works);
        auto view = Enter();
        ASSERT_TRUE(view && view->wrapper);
        EXPECT_EQ(On(view->wrapper->render), works);
        Leave();
    }
    Domains(false);
    auto view = Enter();
    ASSERT_TRUE(view);
    // The tower is not owned at entry. The session is replaced under the open view, and the change
    // raised for type 4 has to bring the model up without entering again.
    Session(eng::Json::array({Owned(4, "pcB")}), eng::Json{{"start_time", kOverviewStart}});
    domains->onDomainDataChanged.Call(4);
    EXPECT_TRUE(On(view->wrapper->render)) << "a change of the tower binds its slot again";
    // The slots cover types 1 to 14, so 15 is the first type beyond them; it must not be used as
    // an index into the slots.
    domains->onDomainDataChanged.Call(15);
    EXPECT_TRUE(On(view->wrapper->render)) << "a type without a slot is ignored";
}

TEST_F(DomainViewTest, ThePageButtonsSwitchThePagesAndGiveWayToEachOther) {
    Domains();
    auto view = Enter();
    ASSERT_TRUE(view && view->wrapper);
    const auto& w = *view->wrapper;
    struct State {
        bool page1, page2, left, right;
    };
    // Checks the four objects together, because a click has to switch both the pages and the
    // buttons: the button of the page now open is hidden and the other one offered.
    auto expect = [&](const State& s) {
        EXPECT_EQ(On(w.DomainsPage1), s.page1);
        EXPECT_EQ(On(w.DomainsPage2), s.page2);
        EXPECT_EQ(On(w.left), s.left);
        EXPECT_EQ(On(w.right), s.right);
    };
    expect({true, false, false, true});
    w.right.lock()->onClick().invoke();
    expect({false, true, true, false});
    w.left.lock()->onClick().invoke();
    expect({true, false, false, true});
}

TEST_F(DomainViewTest, TheIdleTimeTicksOnceASecondOnTheServerClockWithinTwelveHours) {
    Domains();
    auto view = Enter();
    ASSERT_TRUE(view && view->wrapper);
    const auto& text = view->wrapper->Text_time;
    // The server clock runs on from its last heartbeat, moved at the end of
    // each frame: the text read during the frame may be one second behind.
    auto idle = [](int64_t behind) {
        // Works out the expected text from the same server clock, limited to 0 to 43200 s before
        // formatting.
        return ZRUtilTime::ConvertToTime(static_cast<int>(
            std::clamp<int64_t>(RpcClient::inst()->ServerTime() - behind - kOverviewStart, 0, 43200)));
    };
    auto current = [&] { return text->text == idle(0) || text->text == idle(1); };
    // Frames of a quarter second: the text is written at every fourth.
    std::vector<int> writes;
    std::string written;
    for (int i = 0; i < 12; ++i) {
        // Puts a marker into the text before each frame. If it is still there afterwards, that
        // frame wrote nothing, which also tells a rewrite with the same value from no write at
        // all.
        text->set_text("between");
        frame(0.25f);
        if (text->text == "between") continue;
        writes.push_back(i);
        written = text->text;
        EXPECT_TRUE(current()) << written;
    }
    // Twelve frames of 0.25 s are three seconds, so three writes are due, four frames apart.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1] - writes[0], 4);
    EXPECT_EQ(writes[2] - writes[1], 4);
    // 1800 s is "00:30:00". The seconds have moved on during the frames, so only hours and minutes
    // are compared.
    EXPECT_EQ(written.substr(0, 5), "00:30");
    struct Case {
        int64_t at;
        const char* text;
    };
    // The first case stands exactly at the limit and the second at 25 hours, which is cut to
    // twelve. The third lies 100 s before the start and stays at zero, even after the second of
    // frames that follows.
    for (const Case& c : {Case{kOverviewStart + 43200, "12:00:00"}, Case{kOverviewStart + 90000, "12:00:00"},
                          Case{kOverviewStart - 100, "00:00:00"}}) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(testing_support::set_server_clock(peer, c.at));
        Seconds(1);
        EXPECT_EQ(text->text, c.text);
    }
    // A start of 0 means that no idle production runs. The view then leaves the text alone and
    // does not write a zero time, so the marker must survive two ticks.
    domains->data->start_time = 0;
    text->set_text("kept");
    Seconds(2);
    EXPECT_EQ(text->text, "kept") << "no idle production: the text is left";
}

TEST_F(DomainViewTest, TheForcedCollectionButtonTipsWhileLockedAndOtherwiseOpensTheDialogWhileProductionRuns) {
    auto& unlocks = FunctionUnlockManager::Instance();
    // Searches the children of the default panel for a live dialog. Destroyed objects and
    // components that read as None are passed over, so a dialog that is on its way out does not
    // count as open.
    auto forced = [] {
        for (const auto& c : UIRootCtrl::DefaultPanel()->owner().children())
            if (!c->destroyed())
                if (auto d = HotGameObjectExt::GetHotComponent<HookForceRewardDialog>(*c); d && !IsNone(d)) return d;
        return std::shared_ptr<HookForceRewardDialog>();
    };
    Domains();
    auto view = Enter();
    ASSERT_TRUE(view && view->wrapper);
    // The configuration is replaced while the view is open, so the button must look up the lock at
    // the click and not remember it from entry.
    unlocks.Clear();
    unlocks.InitFunctionUnlockConfigData(eng::Json::array({{{"static_id", "13"}, {"unlocked", false}}}));
    view->wrapper->Btn_Force->on_click.invoke();
    frame(0.0f);
    EXPECT_TRUE(Toasted("tips 13"));
    EXPECT_FALSE(forced());

    unlocks.Clear();
    unlocks.InitFunctionUnlockConfigData(eng::Json::array());
    // The function is unlocked now, so it is the missing idle production alone that keeps the
    // dialog from opening.
    domains->data->start_time = 0;
    view->wrapper->Btn_Force->on_click.invoke();
    frame(0.0f);
    EXPECT_FALSE(forced()) << "no idle production";

    domains->data->start_time = kOverviewStart;
    view->wrapper->Btn_Force->on_click.invoke();
    Settle();
    auto dialog = forced();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->shown());
    EXPECT_TRUE(dialog->wrapper);
    dialog->Hide();
    Settle();
}

TEST_F(DomainViewTest, TheMessengerButtonShowsTheDialogMadeAtEntry) {
    Domains();
    auto view = Enter();
    ASSERT_TRUE(view && view->ParloDialog);
    // Keeps the dialog made at entry. The click must show this very object, not a new one.
    auto parlo = view->ParloDialog;
    view->wrapper->Btn_Parlo->on_click.invoke();
    Settle();
    EXPECT_TRUE(parlo->shown());
    EXPECT_EQ(Sent(parlo_commands::kInitData), 1u);
    parlo->Hide();
    Settle();
    // One request came from the entry and one from hiding the messenger, which may have changed
    // what is unread.
    EXPECT_EQ(Sent(parlo_commands::kRedBot), 2u) << "the hidden messenger asks for its badge again";
}

TEST_F(DomainViewTest, BothBadgesFollowTheirNodes) {
    // Set before the view exists, so no change event will reach it; the view has to read the
    // node's state when it is entered.
    RedDotManager::domainFreeHook().flag(true);
    // Replaces the "false" answer from SetUp, so the messenger badge can light only through the
    // reply to the entry's own request.
    peer.reply(parlo_commands::kRedBot, Rule(Rule::Kind::Now, "", eng::Json{{"resp", true}}));
    Domains();
    auto view = Enter();
    ASSERT_TRUE(view && view->wrapper);
    const auto& w = *view->wrapper;
    EXPECT_TRUE(On(w.reddot)) << "as the node shows at entry";
    EXPECT_TRUE(On(w.Reddot_Parlo)) << "the server's answer to the entry's request";
    struct Case {
        bool free, parlo;
    };
    // Both flags start as true, and each row changes just one of them. A badge wired to the wrong
    // node would therefore fail in one of the rows.
    for (const Case& c : {Case{false, true}, Case{false, false}, Case{true, false}}) {
        RedDotManager::domainFreeHook().flag(c.free);
        RedDotManager::domainParlo().flag(c.parlo);
        EXPECT_EQ(On(w.reddot), c.free);
        EXPECT_EQ(On(w.Reddot_Parlo), c.parlo);
    }
}

TEST_F(DomainViewTest, LeavingDisposesBothDialogsAndLeavesNoHandler) {
    Domains();
    // The counts are taken before the view is entered, so that after leaving they can be compared
    // with what others had registered.
    const int slotsAndOthers = domains->onDomainDataChanged.Count();
    const size_t freeHandlers = RedDotManager::domainFreeHook().onChanged.size();
    const size_t parloHandlers = RedDotManager::domainParlo().onChanged.size();
    auto view = Enter();
    ASSERT_TRUE(view && view->ParloDialog && view->DomainDetailsDialog);
    EXPECT_EQ(RedDotManager::domainFreeHook().onChanged.size(), freeHandlers + 1);
    EXPECT_GT(domains->onDomainDataChanged.Count(), slotsAndOthers + DomainView::kSlots) << "each slot, its overlay and the view";
    // Weak pointers, so that the test itself does not keep the dialogs alive. The view is still
    // held above and may hold them too, which is why a dialog that reads as None also counts as
    // gone.
    std::weak_ptr<ParloDialog> parlo = view->ParloDialog;
    std::weak_ptr<DomainDetailsDialog> details = view->DomainDetailsDialog;
    Leave();
    frame(0.0f);
    EXPECT_TRUE(parlo.expired() || IsNone(parlo.lock()));
    EXPECT_TRUE(details.expired() || IsNone(details.lock()));
    EXPECT_EQ(RedDotManager::domainFreeHook().onChanged.size(), freeHandlers);
    EXPECT_EQ(RedDotManager::domainParlo().onChanged.size(), parloHandlers);
    EXPECT_EQ(domains->onDomainDataChanged.Count(), slotsAndOthers);
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(DomainViewTest, ATeardownWithoutAHideTakesTheHandlersOff) {
    Domains();
    const int before = domains->onDomainDataChanged.Count();
    const size_t freeHandlers = RedDotManager::domainFreeHook().onChanged.size();
    auto view = Enter();
    ASSERT_TRUE(view);
    // Destroys the view's object directly, without the change to another view that Leave() makes.
    // The handlers must therefore also come off in the teardown itself.
    eng::destroy_now(*view->gameObject);
    frame(0.0f);
    EXPECT_EQ(RedDotManager::domainFreeHook().onChanged.size(), freeHandlers);
    EXPECT_EQ(domains->onDomainDataChanged.Count(), before);
    // Both events are raised once more with the view gone. A handler left behind would now run on
    // the destroyed view; there is nothing to compare, the calls just have to return.
    RedDotManager::domainFreeHook().flag(true);
    domains->onDomainDataChanged.Call(1);
}

TEST_F(DomainViewTest, AnOverviewWithoutItsTemplateLogsAndCompletesItsEntry) {
    // Removed after SetUp has written it and before the view is entered, so the entry finds no
    // template.
    std::filesystem::remove(store / "BuildOut/ScenePrefabs/Domain/DomainView.prefab");
    Domains();
    log->clear();
    // Enter() itself expects loading to end, so it also checks that the missing template does not
    // leave the change of view hanging.
    auto view = Enter();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->wrapper);
    EXPECT_FALSE(view->ParloDialog);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "DomainView: "));
    // Without its template the view has no badge to set, so it asks the server for nothing.
    EXPECT_EQ(Sent(parlo_commands::kRedBot), 0u);
}

}  // namespace
