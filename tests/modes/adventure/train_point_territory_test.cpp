// The territory map's ways to the training ground against the local game
// server: entered with "showNanman" it opens the level list once the
// territories are shown, and only then; a click on the training ground's
// territory opens it or says what still locks it, and the other territories
// enter their maps.
#include "tests/modes/adventure/train_point_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "modes/ModeViews.h"
#include "modes/TerritoryItemCtrl.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/support/territory_templates.h"
#include "tests/support/unlock_rows.h"
#include "ui/core/UIRoot.h"

namespace {

using modes_testing::Rule;

// Queues its unlock row and config tables before the base SetUp runs, writes the territory
// templates after it, and leaves each test an empty log. The tests drive the map through UIRoot or
// click a hand-built territory item, then read the outcome from the peer's requests, the open
// Select dialogs, the toasts and the log.
class TrainPointTerritoryTest : public modes_testing::TrainPointFixture {
protected:
    void SetUp() override {
        // The id 9 comes back in the locked case of the click test, which looks for the toast
        // "tips 9".
        unlockRows.push_back(unlock_rows::Row("9", "FunctionButton", "NanMan"));
        // The world map shows the era of the player's territories.
        extraTables.push_back(testing_support::ConfigTable{
            "t_territory_info", {"id", "name", "era", "advMapId", "openLevel", "needOpenAdjacent", "mainLineArrow", "ownerForce"},
            {{"3010", "Hills", "1", "301", "1", "0", "", ""}}});
        extraTables.push_back(testing_support::ConfigTable{"t_force_info", {"id", "color"}, {}});
        // Dynasty 1 matches the era "1" of territory 3010 above, so the era has a row to resolve
        // to.
        extraTables.push_back(testing_support::ConfigTable{"t_dynasty_info", {"id", "name", "mapImg"}, {{"1", "Qin", "era1"}}});
        TrainPointFixture::SetUp();
        testing_support::territory_templates::WriteTerritoryTemplates(store);
        testing_support::territory_templates::WriteTerritoryScene(store);
        // Cleared last, so that no entry logged during the setup can satisfy or spoil a test's log
        // check.
        log->clear();
    }
    static std::string CurrentCommand() {
        // Gives an empty string while there is no current view or the view has no model, so a wait
        // can poll it in the middle of a view change without dereferencing null.
        auto view = UIRoot::current();
        return view && view->model ? view->model->cmd : "";
    }
};

TEST_F(TrainPointTerritoryTest, EnteredWithShowNanmanTheMapOpensTheLevelListAfterTheTerritories) {
    UIRoot::Forward(TerritoryView::Command, eng::Json{{"showNanman", true}});
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "Territory"; }));
    Settle();
    // An assertion rather than an expectation, because the next check indexes the first request.
    ASSERT_GE(Sent(TerritoryHelper::kInfoCmd), 1u);
    EXPECT_EQ(peer.requests_for(TerritoryHelper::kInfoCmd)[0]["data"],
              (eng::Json{{"playerId", Player::LocalPlayer().PlayerID()}, {"mapId", ""}}));
    ASSERT_EQ(Open<Select>().size(), 1u);
    EXPECT_EQ(Open<Select>().back()->CurTrainPointId(), "1001");
    EXPECT_EQ(Open<Select>().back()->AllTrainPointLevelItemCtrlList().size(), 3u);
}

// Covers the two ways to end up without the list: first no "showNanman" at all, then the flag with
// a failed territory request. The flag alone is therefore not enough; the territories must have
// arrived.
TEST_F(TrainPointTerritoryTest, TheListOpensOnlyWithShowNanmanAndNotAfterATerritoryError) {
    UIRoot::Forward(TerritoryView::Command);
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "Territory"; }));
    Settle();
    EXPECT_EQ(Sent(TerritoryHelper::kInfoCmd), 1u) << "the map always asks";
    EXPECT_TRUE(Open<Select>().empty());

    // The failing rule replaces the earlier answer before the second entry. The detour through the
    // city leaves the territory view, so the next forward enters it anew and sends its own
    // request.
    peer.reply(TerritoryHelper::kInfoCmd, Rule(Rule::Kind::Now, "territory down"));
    UIRoot::Forward(MainCityView::Command);
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "MainCity"; }));
    UIRoot::Forward(TerritoryView::Command, eng::Json{{"showNanman", true}});
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "Territory"; }));
    Settle();
    // The count runs over the whole test: one request from the first entry and one from this one.
    EXPECT_EQ(Sent(TerritoryHelper::kInfoCmd), 2u);
    EXPECT_TRUE(Open<Select>().empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "territory down"));
    EXPECT_TRUE(OpenMasks().empty());
}

// Each case builds a fresh territory item, gives it a map and a flag, clicks it and runs its own
// check. Map 1001 is the training ground and obeys only the unlock state; for map 302 the flag
// picks the outcome.
TEST_F(TrainPointTerritoryTest, AClickOnATerritoryOpensTheTrainingGroundOrEntersOrSaysWhy) {
    struct Case {
        const char* name;
        int map;
        TerritoryFlag flag;
        bool locked;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"the training ground while locked", 1001, TerritoryFlag::Own, true,
         [&] {
             EXPECT_TRUE(Toasted("tips 9"));
             EXPECT_TRUE(Open<Select>().empty());
         }},
        {"the training ground, open, whatever its flag", 1001, TerritoryFlag::None, false,
         [&] { EXPECT_EQ(Open<Select>().size(), 1u); }},
        {"an unlisted territory", 302, TerritoryFlag::None, false,
         [&] {
             EXPECT_TRUE(Toasted("L1121"));
             EXPECT_TRUE(Open<Select>().empty());
         }},
        {"a locked territory asks the server why", 302, TerritoryFlag::Lock, false,
         [&] {
             // The loop does not clear the peer's requests, so a count of 1 also shows that the
             // three cases before this one asked nothing.
             ASSERT_EQ(Sent(TerritoryHelper::kOpenStateCmd), 1u);
             EXPECT_EQ(peer.requests_for(TerritoryHelper::kOpenStateCmd)[0]["data"], (eng::Json{{"territoryId", 3020}}));
             EXPECT_TRUE(Toasted("L1114"));
         }},
        // This fixture has no map scene: the adventure view is asked for and fails to load.
        {"an owned territory enters its map", 302, TerritoryFlag::Own, false,
         [&] {
             EXPECT_TRUE(log->has(eng::LogLevel::Error, "界面加载失败:Adventure"));
             EXPECT_TRUE(Open<Select>().empty());
         }},
    };
    peer.reply(TerritoryHelper::kOpenStateCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "1"}}));
    auto layers = eng::SceneObject::create("Territories", UIRootCtrl::DefaultPanel());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A list opened by the previous case would be counted by the next check, so it is closed
        // and a frame of zero length is run before the new click.
        for (const auto& open : Open<Select>()) open->OnClickClose();
        frame(0.0f);
        zr_calls::record().calls.clear();
        zr_calls::record().args.clear();
        log->clear();
        // The lock is set before the item is made and clicked, since the first two cases differ in
        // it as well as in their flag.
        NanManLocked(c.locked);
        auto territory = TerritoryItemCtrl::Create(&layers->transform(), nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(territory);
        auto data = std::make_shared<TerritoryItemData>();
        // The territory id is ten times the map id: map 302 gives 3020, the number the locked case
        // expects in its request.
        data->id = c.map * 10;
        data->advMapId = c.map;
        territory->RefreshUI(data);
        territory->RefreshFlag(c.flag);
        territory->OnClick();
        Settle();
        c.check();
    }
    // The items of all cases were created under this parent and go with it.
    eng::destroy_now(*layers);
}

}  // namespace
