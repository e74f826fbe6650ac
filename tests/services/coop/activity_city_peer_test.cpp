// The map activity in the main city against the real game server: the open
// push makes the count-down panel under its anchor, its stage image opens the
// info dialog, which asks in order and draws the sent map, and the close push
// removes both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/coop/ActivityInfoDialogCtrl.h"
#include "services/coop/ActivityManager.h"
#include "services/coop/ActivityTimeManager.h"
#include "services/coop/ActivityTipsPanleCtrl.h"
#include "services/team/TeamManager.h"
#include "tests/modes/main_city_fixture.h"
#include "tests/services/coop/coop_dialog_fixture.h"

namespace {

// Runs the map activity through the main city, from an open push to a close push. Push feeds
// server messages to ActivityManager, which owns the tips panel; the panel's button then opens the
// info dialog, which fetches its own data. The managers are process-wide singletons, so TearDown
// has to empty them before the city fixture goes away.
class ActivityCityPeerTest : public modes_testing::MainCityFixture {
protected:
    // The extra tables are filled in before the base SetUp, which builds the config data, while
    // the templates go into the store afterwards.
    void SetUp() override {
        extraTables = coop_testing::InfoTables();
        extraTables.push_back({ActivityData::kTable, {"id", "name", "stage_img"}, {{"act7", "Siege", "prep;fight;rest"}}});
        for (auto& t : coop_testing::ExploitTables()) extraTables.push_back(t);
        MainCityFixture::SetUp();
        testing_support::coop_templates::WriteCoopTemplates(store);
        testing_support::WriteAwardTemplates(store);
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
    }
    void TearDown() override {
        // Destroying the manager is followed by a step so that its objects are gone before the
        // timers, the team and the language lookup are reset.
        ActivityManager::Instance().DestorySelf();
        step();
        ActivityTimeManager::inst().Reset();
        TeamManager::Clear();
        HotBehaviour::SetLanguageLookup({});
        MainCityFixture::TearDown();
    }
    // Sends a push and then a marker request on the same connection. Once the marker is answered,
    // the push ahead of it has been handled, so callers can check its effects at once.
    void Push(const std::string& cmd, const eng::Json& data) {
        peer.send_push(cmd, data);
        bool answered = false;
        rpc->Rpc("test.marker", eng::Json::object(), [&](const eng::Json&) { answered = true; }, nullptr);
        ASSERT_TRUE(pump_until_frozen([&] { return answered; }));
    }
    // The registry holds weak references, so an entry may have expired or may point to a dialog
    // already destroyed; both are skipped.
    static std::vector<std::shared_ptr<ActivityInfoDialogCtrl>> InfoDialogs() {
        std::vector<std::shared_ptr<ActivityInfoDialogCtrl>> out;
        for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<ActivityInfoDialogCtrl>(dialog.lock()); d && !IsNone(d)) out.push_back(d);
        return out;
    }
};

TEST_F(ActivityCityPeerTest, TheOpenPushShowsThePanelWhoseImageOpensTheInfoDialog) {
    ASSERT_TRUE(Enter());
    auto anchor = eng::SceneObject::create("ActivityTipsAnchor", UIRootCtrl::DefaultPanel());
    anchor->add<eng::LayoutRect>();
    // The anchor must be known before the push arrives, because the panel is created under it.
    ActivityManager::Instance().Init(anchor);

    // One boss on tile 10 and five commons on tiles 11 to 15 make the six battles counted below.
    std::vector<eng::Json> tiles = {coop_testing::InfoBattle(10, "B0")};
    for (int i = 0; i < 5; ++i) tiles.push_back(coop_testing::InfoBattle(11 + i, coop_testing::kInfoCommons[i]));
    Push(activity_commands::kOpen,
         {{"activityDynData", coop_testing::InfoActivityRecord(1)}, {"activityBattleInfo", coop_testing::InfoMap("101", tiles)}});
    auto panel = ActivityManager::Instance().TipsPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->gameObject->transform().parent(), &anchor->transform()) << "under its anchor";
    EXPECT_TRUE(panel->isOpen);

    coop_testing::ServeInfoDialog(peer, 1);
    // Entering the city has already sent commands, so only those after this mark are compared.
    const size_t before = Commands().size();
    panel->ActivityStageImgButton->on_click.invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    std::vector<std::string> asked;
    const auto all = Commands();
    for (size_t i = before; i < all.size(); ++i)
        if (all[i].rfind("main.logic_activity.", 0) == 0) asked.push_back(all[i]);
    // Comparing the full vector checks the order and also that no fourth activity request slips
    // in.
    EXPECT_EQ(asked, (std::vector<std::string>{activity_commands::kPlayerAllMapExploit, activity_commands::kDynamicData,
                                               activity_commands::kLoclPlayerExploitRankAward}));
    auto dialogs = InfoDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    auto dialog = dialogs[0];
    ASSERT_TRUE(dialog->selecteaActivityMapData);
    EXPECT_EQ(dialog->selecteaActivityMapData->TargetMapId(), "101");
    EXPECT_EQ(dialog->NodeContent->transform().child_count(), 6) << "the sent map's six battles";
    // Six battles were sent and none is beaten.
    EXPECT_EQ(dialog->roundImages[0].num->text, "(0/6)");

    // The close push: the panel folds and goes, the dialog closes with the activity.
    Push(activity_commands::kClose, eng::Json{{"activity_id", "act7"}, {"activity_stage", -1}});
    // The panel folds before it is removed, so this waits for its object to go instead of checking
    // straight after the push.
    ASSERT_TRUE(pump_until([&] { return !panel->gameObject; }));
    EXPECT_FALSE(ActivityManager::Instance().activityTipsIcon);
    // One more step lets the closed dialog finish being destroyed before the registry is searched.
    step();
    EXPECT_TRUE(InfoDialogs().empty());
}

}  // namespace
