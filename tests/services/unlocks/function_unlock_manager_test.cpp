// Function unlocks against the real game server: the records and their
// checks over one enter-game list, the deck slots, unlock by id with the order
// of what follows the confirmation, the order of notices, map battles, the go
// button, the upcoming-unlock icon and the unlock-all; and the sound forms
// (a no-dialog queue of two kinds is asked once, a failed report still ends
// its caller, a reshow without a row is logged, the guidance lookup binds the
// server's id).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowManager.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRUtilPlatform.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/ModeViews.h"
#include "modes/maincity/MainCityHelper.h"
#include "player/PlayerModule.h"
#include "services/reddot/RedDotManager.h"
#include "services/guidance/GuidanceControllers.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/cards/card_module_fixture.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/ui_root.h"
#include "tests/support/announced_points.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/guidance_templates.h"
#include "tests/support/open_notices.h"
#include "tests/support/unlock_rows.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"

namespace {

using card_testing::Rule;
using testing_support::Cells;
using testing_support::ConfigTable;
using unlock_rows::Pending;
using unlock_rows::Row;
using testing_support::OpenNotices;

// The command an unlock is reported under. Its payload carries the record's id as
// showFunctionStaticId, and several records travel as one comma-joined value, so the tests count
// reports, not records.
constexpr const char* kShowed = FunctionUnlockManager::kShowedCmd;
constexpr const char* kGuidanceStart = GuidanceSystemManager::kAddForceCmd;

// One step of an unlock's tutorial module, on a command no screen here announces.
testing_support::Cells GuideRow(int moduleId, const std::string& unlock, const std::string& disabled) {
    // The step id is ten times the module id, which lets a test recognise the module from the
    // step: GuideRow(15, ...) gives step 150, the value TopStepId is compared with later. The
    // unlock value is the pair "1,<id>", and isDisable "1" turns the row off for the lookups.
    return guidance_rows::Step(moduleId * 10, moduleId, 1,
                               {{"triggerByFunctionUnlock", unlock}, {"isDisable", disabled},
                                {"triggerSceneCommand", "NotAnnouncedHere"}});
}
// A step of module `moduleId` that leads into a notice's row of `unlock`.
testing_support::Cells NoticeStepRow(int moduleId, const std::string& unlock, const std::string& disabled) {
    // These rows carry a bare "1" as their trigger and put the record's id in the highlight column
    // instead. The lookup by "1,<id>" therefore passes them over, and the notice's own lookup
    // passes over the GuideRow rows, although both kinds exist for x'1 (modules 15 and 24).
    return guidance_rows::Step(moduleId * 10, moduleId, 1,
                               {{"triggerByFunctionUnlock", "1"}, {"hightlightContent", unlock},
                                {"highlightContentType", "FunctionUnlockItem"}, {"isDisable", disabled},
                                {"triggerSceneCommand", "NotAnnouncedHere"}});
}
// The modules the tutorial was asked to start, as the server heard them.
std::vector<int> StartedModules(const testing_support::GameServerPeer& peer) {
    // Ids stay in arrival order and duplicates are kept, so comparing the result with a
    // one-element vector also proves that the module was started once. It reads only what has
    // already arrived; callers pump first.
    std::vector<int> out;
    for (const auto& r : peer.requests_for(kGuidanceStart)) out.push_back(r["data"]["moduleId"].get<int>());
    return out;
}
// Counts modules opened on the client side at this moment, without waiting for a start request to
// reach the server. The event listeners use it to tell what had happened before the event.
size_t OpenGuidanceModules() { return GuidanceSystemManager::Instance().GuidanceRecordDic.size(); }

FunctionUnlockManager& M() { return FunctionUnlockManager::Instance(); }
std::vector<testing_support::OpenNotice> Shown() { return OpenNotices(); }

// Keeps the order of the list, because several tests compare the order in which records were
// queued or shown as well as their presence.
std::vector<std::string> Ids(const FunctionUnlockConfigList& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r->Id());
    return out;
}

// Sets up a UI root, a configuration database and scripted server replies, so that a test only
// chooses which records are pending and which reply it needs changed. A record counts as locked
// while it is in the list given to InitFunctionUnlockConfigData; rows that are not in that list
// are open.
class FunctionUnlockTest : public card_testing::OwnedCardsTest {
protected:
    void SetUp() override {
        OwnedCardsTest::SetUp();
        ui = testing_support::StartUiRoot(device_root / "store");
        // The city the unlocks forward to: its scene, with no building.
        namespace city = testing_support::maincity_templates;
        namespace tpl = testing_support::award_templates;
        city::WriteMainCityScene(device_root / "store");
        testing_support::guidance_templates::WriteGuidanceTemplates(device_root / "store");
        tpl::WriteFile(device_root / "store" / "BuildOut/ScenePrefabs/Adventure/AdvPlayerExtraUI.prefab",
                       tpl::TemplateText(city::AdvPlayerExtraUI()));
        // The second argument of a Rule is the error text: empty means the request succeeds with
        // the JSON that follows, and any other text refuses it. The replies scripted here are
        // those the city asks for by itself when a test enters it.
        peer.reply("main.logic_main_city.on_getMainCityScene",
                   Rule(Rule::Kind::Now, "", eng::Json{{"playerMainCityData", {{"buildings", eng::Json::object()}}}}));
        peer.reply("main.logic_adv_miracle_building.On_miracle_building_reddot",
                   Rule(Rule::Kind::Now, "", eng::Json{{"reddot", false}}));
        peer.reply("main.logic_lobby.on_getActInHome", Rule(Rule::Kind::Now, "", eng::Json{{"rst", eng::Json::array()}}));
        Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>())->OnEnter();
        Modules::Get<PlayerModule>()->data->player_level = 7;
        // "On the map" is the adventure view: its scene, and its map request
        // refused, so it enters without showing a map.
        testing_support::award_templates::WriteTemplate(device_root / "store", UIWrapper::UIWrapper_AdventureScene::PATH,
                                                        testing_support::adventure_templates::AdventureScene());
        peer.reply(AdventureView::kMapDataCmd, Rule(Rule::Kind::Now, "no map in these tests"));
        // The frame shows queued notices only while no flow runs. Left at false, the tests that
        // wait for a notice to appear by itself would time out.
        FlowManager::set_idle(true);  // as once the player entered the game
        // This is the configuration half of the store-review condition and it is on for these
        // tests. Notices still appear because the platform half is missing; the frame test
        // supplies it by switching the platform to IOS and back to ANDROID.
        config.common = hero_db::WithCells(config.common, {{"isIOSVerify", "1"}});
        // A Row without changes unlocks by player level, shows a dialog and can be forwarded to,
        // with texts built from its id such as "title A" and "tips A". The changes override single
        // columns, so each entry names only what makes it special. Tests look the entries up by
        // id, so an id cannot be renamed here alone.
        config.unlocks = {
            Row("5", "FunctionButton", "NanMan"),
            Row("6", "FunctionButton", "Arena", {{"show_dialog", "0"}}),
            Row("7", "HeroBreak"),
            Row("8", "HeroEquipment"),
            Row("17", "MainCityBuilding", "17,1"),
            Row("49", "FunctionButton", "MirBuilding"),
            // the notice kinds
            Row("A", "FunctionButton", "Mail"),
            Row("B", "FunctionButton", "Friend", {{"unlock_condition_type", "MissionComplete"}}),
            Row("C", "FunctionButton", "Scheme", {{"unlock_condition_type", "MapMonsterId"}}),
            Row("D", "FunctionButton", "Retreat", {{"unlock_condition_type", "MapMonsterId"}}),
            Row("E", "FunctionButton", "Knapsack", {{"unlock_condition_type", "MainCityBuildingLv"}}),
            Row("G", "FunctionButton", "TeamMsg", {{"unlock_condition_type", "MissionComplete"}}),
            Row("H", "FunctionButton", "DoubleSpeed", {{"unlock_condition_type", "MapItem"}}),
            Row("X", "FunctionButton", "AutoFight", {{"show_dialog", "0"}}),
            Row("Y", "FunctionButton", "Compulsory", {{"unlock_condition_type", "MissionComplete"}, {"show_dialog", "0"}}),
            // map battles: b7 is on map 101
            Row("m1", "FunctionButton", "EndlessCave",
                {{"unlock_condition_type", "MapMonsterId"}, {"unlock_condition_param", "b7-1"}}),
            Row("m0", "FunctionButton", "WorldBoss",
                {{"unlock_condition_type", "MapMonsterId"}, {"unlock_condition_param", "b7-0"}}),
            Row("mb", "MainCityBuilding", "17,1",
                {{"unlock_condition_type", "MapMonsterId"}, {"unlock_condition_param", "b8-0"}}),
            // the go button's card pages
            Row("hb", "HeroBreak", "", {{"forward_param", "1001"}, {"target_scene_commond", "Adventure"}}),
            Row("hx", "PawnBreak", "", {{"forward_param", "1002"}, {"target_scene_commond", "Adventure"}}),
            // a server id that would break SQL text
            Row("x'1", "FunctionButton", "Animals", {{"show_dialog", "0"}}),
        };
        // Modules 11 and 12 both belong to unlock 6, and 21 and 23 both to the notice of A; in
        // each pair one is disabled, so a lookup that ignores isDisable is caught. The battle
        // tables form a chain: b7 leads to item i7 and on to map 101, b8 to i8 and map 102.
        config.extra = {
            guidance_rows::Table({GuideRow(11, "1,6", "1"), GuideRow(12, "1,6", "0"), GuideRow(13, "1,X", "0"),
                                  GuideRow(14, "1,Y", "0"), GuideRow(15, "1,x'1", "0"), GuideRow(16, "1,m0", "0"),
                                  NoticeStepRow(21, "A", "0"), NoticeStepRow(22, "B", "0"), NoticeStepRow(23, "A", "1"),
                                  NoticeStepRow(24, "x'1", "0")}),
            ConfigTable{"t_adv_battle_info", {"id", "itemId"}, {{"b7", "i7"}, {"b8", "i8"}}},
            ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"}, {{"i7", "1", "101"}, {"i8", "1", "102"}}},
            ConfigTable::FromCells("t_main_city_building", testing_support::maincity_templates::CityBuildings()),
            ConfigTable::FromCells("t_main_city_building_multi", testing_support::maincity_templates::CityPlacements()),
        };
        // The configuration is filled in before this call. Rows assigned to config afterwards do
        // not reach the code under test until a new database is opened, which is what Reopen does.
        Open();
        testing_support::LoadModule<BattleModule>();
        Modules::Add(BuildingModule::Command, std::make_shared<BuildingModule>());
        Modules::Add(MiracleBuildingModule::Command, std::make_shared<MiracleBuildingModule>());
        // The default answer accepts a report but confirms no record, since newData is empty.
        // Records therefore stay pending after a report unless a test scripts a reply that names
        // them, and tests may look at queues and reports without unlocking anything.
        peer.reply(kShowed, Rule(Rule::Kind::Now, "", eng::Json{{"newData", eng::Json::array()}}));
    }
    // Reopens the configuration with other unlock rows.
    void Reopen(std::vector<Cells> rows) {
        // Replaces the unlock rows only; the common and extra tables are written out again as
        // SetUp left them. Each call writes a new file, config1.sqlite, then config2.sqlite and so
        // on. The manager keeps its pending list and queue, so a test that loops over cases has to
        // call Clear as well.
        config.unlocks = std::move(rows);
        std::vector<ConfigTable> tables = config.Tables();
        testing_support::OpenConfigDb(device_root / ("config" + std::to_string(++reopens) + ".sqlite"), tables);
    }
    void Go(const std::string& cmd) {
        // Waits until the view is current and no loading remains, so that requests and notices
        // caused by entering it are not mixed up with those of the next step. A failed assertion
        // in here leaves only this helper; the calling test carries on.
        UIRoot::Forward(cmd);
        ASSERT_TRUE(pump_until([&] { return UIRoot::model() && UIRoot::model()->cmd == cmd && !UIRoot::loading(); }));
    }
    static FunctionUnlockConfigDataPtr Rec(const std::string& id) {
        // Parses a fresh record from the configuration row without touching the manager, so it
        // works for ids that are not pending. The result is null when the row names an unknown
        // content or condition type. Rows are read at the time of the call, so after Reopen the
        // same id can give different values.
        return FunctionUnlockConfigData::Parse(eng::Json{{"static_id", id}, {"unlocked", false}});
    }
    // Every report the peer received, once `count` have arrived.
    std::vector<std::string> Reports(size_t count) {
        // The count is the total since the start of the test, so a second report is awaited with
        // Reports(2). The result of the wait is ignored on purpose: if a report is missing, the
        // caller's comparison fails and prints what did arrive.
        pump_until([&] { return peer.requests_for(kShowed).size() >= count; });
        std::vector<std::string> out;
        for (const auto& r : peer.requests_for(kShowed)) out.push_back(r["data"].value("showFunctionStaticId", ""));
        return out;
    }
    // Returns a copy as an ordinary map. Callers may index it with a kind that has nothing queued
    // and get an empty list, without adding that kind to the manager's own dictionary, whose
    // Count() other checks rely on.
    std::map<UnlockConditinType, std::vector<std::string>> Queue() const {
        std::map<UnlockConditinType, std::vector<std::string>> out;
        for (const auto& [kind, list] : M().NeedShowUnlockListDic()) out[kind] = Ids(list);
        return out;
    }
    // One notice dialog as a scene object under the panel.
    std::shared_ptr<FunctionUnlockDialogBaseCtrl> Dialog() {
        // A bare controller without its prefab, enough for checks on whether the go button hides,
        // destroys or keeps the dialog it was pressed in. It is parented to the panel and not
        // opened through Show.
        auto go = eng::SceneObject::create("FunctionUnlockDialog", &ui.panel->transform());
        return HotGameObjectExt::AddHotComponent<FunctionUnlockDialogBaseCtrl>(*go);
    }

    testing_support::UiRootScene ui;
    // Numbers the database files, so that a reopened configuration never reuses a name within one
    // test.
    int reopens = 0;
};

// Covers how the enter-game list is read: ids may be numbers or strings, a repeated id is kept
// once, an id without a row is logged and skipped, and presence alone means locked.
TEST_F(FunctionUnlockTest, ChecksAnswerFromTheEnterGameList) {
    int afterInit = 0;
    // Set before the list is loaded, because InitFunctionUnlockConfigData raises it during the
    // call and the count is checked straight afterwards without pumping.
    M().AfterInit = [&] { ++afterInit; };
    // Of four entries two survive. Number 5 and string "5" become the same key, and 999 has no row
    // and is dropped with an error. That leaves "5" and "7", and 7 stays locked even though its
    // entry says "TRUE".
    M().InitFunctionUnlockConfigData(eng::Json::array({{{"static_id", 5}, {"unlocked", false}},
                                                       {{"static_id", "7"}, {"unlocked", "TRUE"}},
                                                       {{"static_id", "999"}, {"unlocked", false}},
                                                       {{"static_id", "5"}, {"unlocked", false}}}));
    EXPECT_TRUE(M().IsInit());
    EXPECT_EQ(afterInit, 1);
    EXPECT_EQ(M().FunctionUnlockConfigDataDic().Keys(), (std::vector<std::string>{"5", "7"}));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "没有找到id:999的解锁配置记录"));
    EXPECT_FALSE(M().CheckFunctionIsUnlockById("5"));
    EXPECT_FALSE(M().CheckFunctionIsUnlockById("7")) << "the flag means nothing at load";
    EXPECT_TRUE(M().CheckFunctionIsUnlockById("8"));
    EXPECT_FALSE(M().CheckFunctionUnlockItemUnlock(std::string("7")));
    // A content type without a parameter is looked up with an empty string. HeroBreak is locked
    // here because row 7 is in the list, HeroEquipment is open because row 8 is not.
    EXPECT_FALSE(M().CheckFunctionIsUnlock(UnlockContentType::HeroBreak, ""));
    EXPECT_TRUE(M().CheckFunctionIsUnlock(UnlockContentType::HeroEquipment, ""));
    EXPECT_TRUE(M().IsLockFunctionButton(FunctionButtonType::NanMan));
    // The tips exist only while the button is locked; for an open one the answer is nullopt, not
    // an empty string, so callers can tell the two apart.
    EXPECT_EQ(M().GetUnlockFunctionButtonTips(FunctionButtonType::NanMan), std::optional<std::string>("tips 5"));
    EXPECT_FALSE(M().IsLockFunctionButton(FunctionButtonType::Arena));
    EXPECT_EQ(M().GetUnlockFunctionButtonTips(FunctionButtonType::Arena), std::nullopt);
    auto nanman = M().CheckFunctionUnlockItemUnlock(UnlockContentType::FunctionButton, "NanMan");
    ASSERT_TRUE(nanman);
    EXPECT_EQ(nanman->Id(), "5");
    EXPECT_EQ(nanman->UnlockTips(), "tips 5");

    // After Clear an empty list opens everything, which shows that nothing of the earlier list
    // remains behind the checks.
    M().Clear();
    M().InitFunctionUnlockConfigData(eng::Json::array());
    EXPECT_TRUE(M().CheckFunctionIsUnlockById("5"));
    EXPECT_TRUE(M().CheckFunctionIsUnlock(UnlockContentType::HeroBreak, ""));
    EXPECT_FALSE(M().IsLockFunctionButton(FunctionButtonType::NanMan));
}

TEST_F(FunctionUnlockTest, RowsParseByTheirColumns) {
    // The parameter "b7-1" is split at the dash: b7 is the battle, 1 asks for a victory, and the
    // map 101 is not in the row at all but found through the battle and map-item tables. "b7-0"
    // differs only in the victory flag.
    auto m1 = Rec("m1");
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->UnlockConditionBattleId(), "b7");
    EXPECT_TRUE(m1->UnlockConditionNeedBattleSuccess());
    EXPECT_EQ(m1->UnlockConditionMapId(), "101");
    auto m0 = Rec("m0");
    ASSERT_TRUE(m0);
    EXPECT_FALSE(m0->UnlockConditionNeedBattleSuccess());
    EXPECT_EQ(m0->UnlockConditionMapId(), "101");
    // The two records differ in the unlocked flag and in whether the id came as a string or a
    // number; equality ignores both.
    EXPECT_TRUE(*Rec("5") == *FunctionUnlockConfigData::Parse(eng::Json{{"static_id", 5}, {"unlocked", true}}))
        << "records are equal by id";

    struct Case {
        Cells changes;
        std::function<void(const FunctionUnlockConfigData&)> check;
        const char* what;
    };
    // Empty numbers read as 0, a battle without a flag needs no victory, and a condition may be
    // given by its number, where "2" is the player level. The dialog and forward flags compare
    // with exactly "1", so " 1" and "true" both count as off.
    const std::vector<Case> cases = {
        {{{"unlock_index", ""}}, [](auto& r) { EXPECT_EQ(r.UnlockIndex(), 0); }, "empty index"},
        {{{"unlock_index", "3"}}, [](auto& r) { EXPECT_EQ(r.UnlockIndex(), 3); }, "index"},
        {{{"unlock_condition_type", "MapMonsterId"}, {"unlock_condition_param", "b7"}},
         [](auto& r) {
             EXPECT_EQ(r.UnlockConditionBattleId(), "b7");
             EXPECT_FALSE(r.UnlockConditionNeedBattleSuccess());
         },
         "battle without a flag"},
        {{{"unlock_condition_type", "2"}, {"unlock_condition_param", ""}},
         [](auto& r) {
             EXPECT_EQ(r.UnlockConditionType(), UnlockConditinType::PlayerLv);
             EXPECT_EQ(r.UnlockConditionPlayerLv(), 0);
         },
         "a condition by number, empty level"},
        {{{"unlock_condition_type", "MainCityBuildingLv"}, {"unlock_condition_param", "4"}},
         [](auto& r) { EXPECT_EQ(r.UnlockConditioMainCityBuildingLv(), 4); }, "main-city level"},
        {{{"unlock_condition_type", "MissionComplete"}, {"unlock_condition_param", "mis1"}},
         [](auto& r) { EXPECT_EQ(r.UnlockConditionMission(), "mis1"); }, "mission"},
        {{{"show_dialog", "1"}, {"can_forward", "1"}},
         [](auto& r) {
             EXPECT_TRUE(r.NeedShowDialog());
             EXPECT_TRUE(r.CanForward());
         },
         "exact 1"},
        {{{"show_dialog", " 1"}, {"can_forward", "true"}},
         [](auto& r) {
             EXPECT_FALSE(r.NeedShowDialog());
             EXPECT_FALSE(r.CanForward());
         },
         "not exactly 1"},
        {{{"show_dialog", ""}}, [](auto& r) { EXPECT_FALSE(r.NeedShowDialog()); }, "empty"},
    };
    // Each case reopens the database with one row under the same id, so the column changes are the
    // only difference between the cases.
    for (const auto& c : cases) {
        Reopen({Row("r", "FunctionButton", "Mail", c.changes)});
        auto r = Rec("r");
        ASSERT_TRUE(r) << c.what;
        c.check(*r);
    }
    // A type that cannot be recognised must give no record at all, not a record with a default
    // type. "9" shows that a number outside the known conditions is refused like an unknown name.
    for (Cells unknown : {Cells{{"unlock_content_type", "Bogus"}}, Cells{{"unlock_condition_type", "Bogus"}},
                          Cells{{"unlock_condition_type", "9"}}}) {
        Reopen({Row("r", "FunctionButton", "Mail", unknown)});
        EXPECT_EQ(Rec("r"), nullptr) << unknown[0].second;
    }
}

// The deck has at least one slot, and each open TeamEditCardGrid row can raise the count to the
// number in its parameter. The highest open row decides; the rows are not added up.
TEST_F(FunctionUnlockTest, DeckSlotsAreTheLargestOpenSlotRow) {
    struct Case {
        std::vector<Cells> rows;
        std::vector<std::string> pending;
        int slots;
    };
    // In the middle case rows 2, 4 and 5 exist and only g5 is pending, so the open ones are 2 and
    // 4 and the answer is 4. Without rows, or with a single open row of 0, the answer stays at the
    // minimum of 1.
    const std::vector<Case> cases = {
        {{}, {}, 1},
        {{Row("g2", "TeamEditCardGrid", "2"), Row("g4", "TeamEditCardGrid", "4"), Row("g5", "TeamEditCardGrid", "5")},
         {"g5"},
         4},
        {{Row("g0", "TeamEditCardGrid", "0")}, {}, 1},
    };
    // The order matters: the rows have to be in place before the pending list is parsed against
    // them, and Clear removes the pending records of the previous case, which would otherwise be
    // carried along.
    for (const auto& c : cases) {
        Reopen(c.rows);
        M().Clear();
        M().InitFunctionUnlockConfigData(Pending(c.pending));
        EXPECT_EQ(M().GetTeamEditCardGridUnlockNum(), c.slots) << c.rows.size();
    }
}

// Pins down the order of effects through a trace to which the callback and the event both write.
// It runs the same call for a record with a dialog, one without, one that stands for a building,
// and an id that is not pending.
TEST_F(FunctionUnlockTest, UnlockByIdReportsThenCallsBackThenQueuesThenRaisesTheEvent) {
    Go(MainCityView::Command);
    // Taken after the city has been entered, so that wait boxes opened on the way there do not
    // count against the unlock requests below.
    const size_t boxesBefore = boxes.size();
    M().InitFunctionUnlockConfigData(Pending({"5", "6", "17"}));
    peer.reply(kShowed, Rule(Rule::Kind::Now, "", eng::Json{{"newData", {{{"static_id", "5"}, {"unlocked", true}}}}}));
    std::vector<std::string> trace;
    // The listener stays attached for the whole test and writes one entry per unlock, with the
    // state it finds at that moment. The later parts clear the trace but do not add the listener
    // again, as that would double the entries.
    M().OnNewFunctionUnlocked.AddListener([&] {
        trace.push_back("event queue=" + std::to_string(Queue()[UnlockConditinType::PlayerLv].size()) +
                        " guidance=" + std::to_string(OpenGuidanceModules()));
    });
    M().UnlockFunctionByTask(std::string("5"), [&] {
        trace.push_back(std::string("callback pending=") + (M().CheckFunctionIsUnlockById("5") ? "0" : "1") +
                        " queue=" + std::to_string(M().NeedShowUnlockListDic().Count()));
    });
    // Checked before any pumping, so the server's answer cannot have been handled yet. The badge
    // may turn dirty only after the record has left the pending list.
    EXPECT_FALSE(RedDotManager::nanman().dirty()) << "checked when reported, still locked: nothing asked";
    ASSERT_TRUE(pump_until([&] { return trace.size() == 2; }));
    EXPECT_TRUE(RedDotManager::nanman().dirty()) << "checked again once the answer opened it";
    // The callback already finds the record open but the queue empty; the event then finds one
    // queued notice. A caller that needs the notice in the queue therefore has to listen to the
    // event and not rely on its callback.
    EXPECT_EQ(trace, (std::vector<std::string>{"callback pending=0 queue=0", "event queue=1 guidance=0"}));
    const auto sent = peer.requests_for(kShowed);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"showFunctionStaticId", "5"}}));
    EXPECT_EQ(sent[0]["needBack"], "1");
    EXPECT_EQ(boxes.size(), boxesBefore) << "no wait box";

    // Without a dialog: the unlock's own guidance module, before the event.
    trace.clear();
    peer.reply(kShowed, Rule(Rule::Kind::Now, "", eng::Json{{"newData", {{{"static_id", "6"}, {"unlocked", true}}}}}));
    M().UnlockFunctionByTask(std::string("6"), [&] { trace.push_back("callback"); });
    ASSERT_TRUE(pump_until([&] { return trace.size() == 2; }));
    // Record 6 shows no dialog, so the event finds no notice waiting but one open guidance module.
    // A listener may thus rely on the guidance having been opened before it is called.
    EXPECT_EQ(trace, (std::vector<std::string>{"callback", "event queue=0 guidance=1"}));
    EXPECT_EQ(GuidanceSystemManager::Instance().GuidanceRecordDic.count(12), 1u) << "the enabled row of 1,6";
    ASSERT_TRUE(pump_until([&] { return !StartedModules(peer).empty(); }));
    EXPECT_EQ(StartedModules(peer), std::vector<int>{12});
    EXPECT_TRUE(RedDotManager::arena().dirty());

    // A building: then the building request under the wait box, refreshed in the main city.
    trace.clear();
    peer.reply(kShowed, Rule(Rule::Kind::Now, "", eng::Json{{"newData", {{{"static_id", "17"}, {"unlocked", true}}}}}));
    // The entry "b" is not a usable building. The city's scene logs that it skipped it, and that
    // log line is how the test knows the reply's map really reached the scene. The added sequence
    // "17,1" equals the parameter of row 17.
    peer.reply(FunctionUnlockManager::kBuildingsCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"buildings", {{"b", 1}}}, {"addedBuildingTypeSequence", eng::Json::array({"17,1"})}}));
    M().UnlockFunctionByTask(std::string("17"), [&] { trace.push_back("callback"); });
    // Queued after the building reply, then shown by the next frame in the city.
    ASSERT_TRUE(pump_until([&] { return !Shown().empty() && Shown().back().ids == std::vector<std::string>{"17"}; }));
    // Unlike the first unlock, the event of a building finds the queue still empty, because its
    // notice waits for the second request. Code listening to the event cannot expect a building's
    // notice there.
    EXPECT_EQ(trace, (std::vector<std::string>{"callback", "event queue=0 guidance=1"}));
    const auto buildings = peer.requests_for(FunctionUnlockManager::kBuildingsCmd);
    ASSERT_EQ(buildings.size(), 1u);
    EXPECT_EQ(buildings[0]["data"], (eng::Json{{"unlockConfigId", "17"}}));
    EXPECT_EQ(boxes.size(), boxesBefore + 1) << "the building request waits";
    EXPECT_EQ(OpenBoxes(), 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "main city buildings: type 'b' skipped")) << "the city's scene read the map";
    EXPECT_TRUE(RedDotManager::bountyList().dirty());

    // An id that is not pending: the callback at once, nothing sent.
    bool called = false;
    // No pumping happens between this call and the check, so the callback has to run inside the
    // call itself. Otherwise a task whose unlock is already open would be left waiting.
    M().UnlockFunctionByTask(std::string("nope"), [&] { called = true; });
    EXPECT_TRUE(called);
    // The bounty board asks its reset times at its start and at its checks,
    // in the background (no wait box above) and never two at once.
    // Read once everything sent has arrived, so an ask still on its way is counted.
    const size_t allSent = Sent().size();
    const size_t bountyAsks = peer.requests_for(BountyListNode::kResetCmd).size();
    EXPECT_GE(bountyAsks, 1u);
    // The sum is three reports, one building request, two requests of the city and one module
    // start, which makes 7, plus however many bounty asks arrived. With a single ask the total is
    // 8. The bounty part is measured because its number depends on timing.
    EXPECT_EQ(allSent, 3u + 1u + 2u + 1u + bountyAsks)
        << "with the city's badge and scene requests and module 12's start";
}

// Troop counts are worked out when a deck is built, so decks already held would keep their zero
// after the troops open. This test checks that the confirmation makes the manager count them
// again.
TEST_F(FunctionUnlockTest, OpeningTheTroopsRecountsEveryDeck) {
    Reopen({Row("pawn", "HeroPawn")});
    cards->AddCard(Card("A"), false);
    // The record must be pending before Startup builds the deck. Built later, the deck would have
    // troops from the start and the zero check below would fail.
    M().InitFunctionUnlockConfigData(Pending({"pawn"}));
    const eng::Json deck = {{"cardgroup_num", 1}, {"cardgroup_name", "deck1"}, {"is_current", "1"}, {"type", 0},
                            {"fighting", 1}};
    const eng::Json corps = eng::Json::array(
        {{{"pcid", "A"}, {"pos", 1}, {"formation", 3}, {"scheme", 2}, {"pawn_num", 99}}});
    CardGroupManager::inst().Startup({{"dicCardGroups", {{"k0", deck}}}, {"dicCorpList", {{"k0", corps}}}});
    auto held = CardGroupManager::inst().GetByNum(1);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->DicPawnNum.Get("A"), 0) << "no troops while locked";

    peer.reply(kShowed, Rule(Rule::Kind::Now, "", eng::Json{{"newData", {{{"static_id", "pawn"}, {"unlocked", true}}}}}));
    bool called = false;
    M().UnlockFunctionByTask(std::string("pawn"), [&] { called = true; });
    ASSERT_TRUE(pump_until([&] { return called; }));
    // The expected number is not written down but taken from a second model built from the same
    // data after the unlock. The check that it is above 0 is needed too, since two decks without
    // troops would also compare equal.
    CardGroupModel fresh(deck, corps, cards->dicAllCards());
    EXPECT_GT(fresh.DicPawnNum.Get("A"), 0);
    EXPECT_EQ(held->DicPawnNum.Get("A"), fresh.DicPawnNum.Get("A")) << "the held deck was recounted";
}

// A building reply has to carry the buildings map. Without it the chain stops after the error is
// logged: no notice is queued, the city is not refreshed, and the wait box is closed all the same
// so the player is not blocked.
TEST_F(FunctionUnlockTest, ABuildingReplyWithoutBuildingsEndsTheUnlockThere) {
    Go(AdventureView::Command);
    M().InitFunctionUnlockConfigData(Pending({"17"}));
    peer.reply(kShowed, Rule(Rule::Kind::Now, "", eng::Json{{"newData", {{{"static_id", "17"}, {"unlocked", true}}}}}));
    peer.reply(FunctionUnlockManager::kBuildingsCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"addedBuildingTypeSequence", eng::Json::array({"17,1"})}}));
    M().UnlockFunctionByTask(std::string("17"), {});
    ASSERT_TRUE(pump_until([&] { return logged(eng::LogLevel::Error, FunctionUnlockManager::kBuildingsCmd); }));
    EXPECT_EQ(M().NeedShowUnlockListDic().Count(), 0);
    EXPECT_EQ(zr_calls::Count("MainCityTMSceneCtrl.RefreshBuildingUI"), 0);
    EXPECT_EQ(OpenBoxes(), 0);
}

TEST_F(FunctionUnlockTest, SeveralRecordsAreReportedAsOneList) {
    // Both records unlock by player level, so they land in one queue and keep their order. The
    // empty second argument shows that a caller may pass no callback.
    M().AddDatasToNeedShowList({Rec("5"), Rec("A")}, {});
    EXPECT_EQ(Reports(1), std::vector<std::string>{"5,A"});
    EXPECT_EQ(Queue()[UnlockConditinType::PlayerLv], (std::vector<std::string>{"5", "A"}));
}

// Each case queues records of certain kinds, shows them at once and checks which dialog class
// appears, with which records, and whether the caller learns of its end. What is chosen depends on
// the number of kinds queued, the number of records in a kind and the current view.
TEST_F(FunctionUnlockTest, NoticesShowInTheirFixedOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> queued;
        std::string view;
        std::string dialog;  // empty: none
        std::vector<std::string> shown;
        bool withOnComplete;
        std::string error;
        bool queueEmpty;
    };
    // Two kinds always share the list dialog here, even when one of them has nothing to show: X
    // has no dialog, yet X and B give the list with B alone, where B by itself gives the single
    // dialog. Two battles show only the first record, two missions show both, and both cases log
    // an error. A map item alone stays queued.
    const std::vector<Case> cases = {
        {"two kinds merge", {"A", "B"}, "MainCity", "PlayerLevelUnlockFunctionDialogCtrl", {"A", "B"}, true, "", true},
        {"a mission alone", {"B"}, "MainCity", "SingleFunctionUnlockDialogCtrl", {"B"}, true, "", true},
        {"two battles", {"C", "D"}, "MainCity", "SingleFunctionUnlockDialogCtrl", {"C"}, true,
         "出现了需要同时显示两个关卡解锁内容", true},
        {"a main-city level on the map", {"E"}, "Adventure", "PlayerLevelUnlockFunctionDialogCtrl", {"E"}, false, "",
         true},
        {"a main-city level in the city", {"E"}, "MainCity", "MainCityLvUnlockFunctionDailogCtrl", {"E"}, true, "",
         true},
        {"two missions", {"B", "G"}, "MainCity", "PlayerLevelUnlockFunctionDialogCtrl", {"B", "G"}, false,
         "出现了需要同时显示两个任务解锁内容", true},
        {"a map item alone waits", {"H"}, "MainCity", "", {}, false, "", false},
        {"an emptied kind still counts", {"X", "B"}, "MainCity", "PlayerLevelUnlockFunctionDialogCtrl", {"B"}, true,
         "", true},
    };
    for (const auto& c : cases) {
        // Clear comes before the view change, because frames run during Go and would show notices
        // left from the previous case. Closing the notices and clearing the log come after it, so
        // that the checks below see only what this case produced.
        M().Clear();
        Go(c.view);
        testing_support::CloseNotices();
        log->clear();
        FunctionUnlockConfigList records;
        for (const auto& id : c.queued) records.push_back(Rec(id));
        // Queued and shown in one go: no frame runs in between.
        M().AddDatasToNeedShowList(records, {});
        // The flag must stay false in the cases marked without onComplete. Their dialogs do not
        // receive the caller's callback, so closing them tells the caller nothing, and the test
        // fixes that difference for each case.
        bool completed = false;
        M().ShowAllUnlockContentImmediately([&](bool) { completed = true; });
        if (c.dialog.empty()) {
            EXPECT_TRUE(Shown().empty()) << c.what;
        } else {
            ASSERT_EQ(Shown().size(), 1u) << c.what;
            EXPECT_EQ(Shown()[0].dialog, c.dialog) << c.what;
            EXPECT_EQ(Shown()[0].ids, c.shown) << c.what;
            EXPECT_EQ(static_cast<bool>(Shown()[0].ctrl->onComplete), c.withOnComplete) << c.what;
            // Applies only when the case produced the single dialog. The tips background belongs
            // to the preview form, so it must be hidden when the same dialog announces a real
            // unlock.
            if (auto single = std::dynamic_pointer_cast<SingleFunctionUnlockDialogCtrl>(Shown()[0].ctrl)) {
                EXPECT_FALSE(single->UnlockTipsBgImg->owner().active_self()) << "no preview: " << c.what;
            }
            // Closing it ends the caller's wait.
            Shown()[0].ctrl->HideDialog();
            ASSERT_TRUE(pump_until([&] { return Shown().empty(); })) << c.what;
            EXPECT_EQ(completed, c.withOnComplete) << c.what;
        }
        if (!c.error.empty()) {
            EXPECT_TRUE(logged(eng::LogLevel::Error, c.error)) << c.what;
        }
        EXPECT_EQ(M().NeedShowUnlockListDic().Count() == 0, c.queueEmpty) << c.what;
    }
    // The map item goes out with the next kind that joins it.
    M().Clear();
    testing_support::CloseNotices();
    // H on its own would stay in the queue as in the case above. Once A is queued under another
    // kind both are shown in a single notice, with H in front.
    M().AddDatasToNeedShowList({Rec("H")}, {});
    M().AddDatasToNeedShowList({Rec("A")}, {});
    M().ShowAllUnlockContentImmediately(nullptr);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].ids, (std::vector<std::string>{"H", "A"}));
}

// One record is queued once and must survive three blocked situations in a row: store review,
// another view, and a running flow. It is shown on the first frame after the last block is lifted,
// so a blocked frame must leave the queue untouched.
TEST_F(FunctionUnlockTest, TheFrameShowsNoticesOnlyWithoutAFlowInTheCityOrOnTheMap) {
    // Store review: the platform and the configuration say so.
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::IOS);
    // The platform is switched before entering the city, so no frame in the city runs with the
    // record queued and the review condition off.
    Go(MainCityView::Command);
    M().AddDatasToNeedShowList({Rec("A")}, {});
    step(3, 0.02f);
    EXPECT_TRUE(Shown().empty()) << "store review";
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::ANDROID);

    Go(CreatePlayerView::Command);
    step(3, 0.02f);
    EXPECT_TRUE(Shown().empty()) << "another view";

    FlowManager::set_idle(false);
    Go(AdventureView::Command);
    step(3, 0.02f);
    EXPECT_TRUE(Shown().empty()) << "a flow runs";
    FlowManager::set_idle(true);
    // A single frame is enough once the flow has ended; nothing has to queue the record again or
    // re-enter the view.
    step(1, 0.02f);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].ids, std::vector<std::string>{"A"});
    EXPECT_FALSE(Shown()[0].ctrl->onComplete) << "the frame passes none";
    // Further frames must not open a second dialog for a record that has already been taken from
    // the queue.
    step(3, 0.02f);
    EXPECT_EQ(Shown().size(), 1u);
}

// The arguments are the map, whether the battle is just starting, the battle, whether it was won,
// and the callback. The test runs in a view where the frame shows no notices, so the queue keeps
// what each call added and can be compared as it grows.
TEST_F(FunctionUnlockTest, MapBattlesUnlockByTheirVictoryFlag) {
    Go(CreatePlayerView::Command);
    M().InitFunctionUnlockConfigData(Pending({"m1", "m0", "mb"}));
    int finished = 0;
    auto fin = [&] { ++finished; };

    // At the battle's start only what needs no victory.
    M().CheckKillMapMonsterUnlockFunction("101", true, "b7", false, fin);
    EXPECT_EQ(Queue()[UnlockConditinType::MapMonsterId], std::vector<std::string>{"m0"});
    EXPECT_EQ(Reports(1), std::vector<std::string>{"m0"});
    ASSERT_TRUE(pump_until([&] { return finished == 1; }));

    // A lost battle: nothing, not even the callback.
    M().CheckKillMapMonsterUnlockFunction("101", false, "b7", false, fin);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(finished, 1);
    // A won one: the record that needs the victory.
    M().CheckKillMapMonsterUnlockFunction("101", false, "b7", true, fin);
    // The win adds m1 behind m0, and m0 is not queued again although the default reply never
    // confirmed it. A record without the victory flag belongs to the start of a battle, not to its
    // end.
    EXPECT_EQ(Queue()[UnlockConditinType::MapMonsterId], (std::vector<std::string>{"m0", "m1"}));
    EXPECT_EQ(Reports(2), (std::vector<std::string>{"m0", "m1"}));
    ASSERT_TRUE(pump_until([&] { return finished == 2; }));
    // Another map or battle: only the callback.
    M().CheckKillMapMonsterUnlockFunction("102", true, "b7", false, fin);
    EXPECT_EQ(finished, 3);

    // A building: queued only when the reply names it among the added buildings.
    peer.reply(FunctionUnlockManager::kBuildingsCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"buildings", eng::Json::object()}, {"addedBuildingTypeSequence", eng::Json::array({"3,1"})}}));
    M().CheckKillMapMonsterUnlockFunction("102", true, "b8", false, fin);
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(FunctionUnlockManager::kBuildingsCmd).size() == 1; }));
    // Two reports from m0 and m1 plus one building request. For a building the order is turned
    // round: the request goes out first, and the report follows only if the reply lists the
    // building's own "17,1". With "3,1" the chain ends there and the callback is not called.
    EXPECT_EQ(Sent().size(), 2u + 1u);
    EXPECT_EQ(Queue()[UnlockConditinType::MapMonsterId], (std::vector<std::string>{"m0", "m1"}));
    EXPECT_EQ(finished, 3) << "none added: no queue, no report";
    peer.reply(FunctionUnlockManager::kBuildingsCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"buildings", eng::Json::object()}, {"addedBuildingTypeSequence", eng::Json::array({"17,1"})}}));
    M().CheckKillMapMonsterUnlockFunction("102", true, "b8", false, fin);
    ASSERT_TRUE(pump_until([&] { return finished == 4; }));
    EXPECT_EQ(Queue()[UnlockConditinType::MapMonsterId], (std::vector<std::string>{"m0", "m1", "mb"}));
    EXPECT_EQ(Reports(3).back(), "mb");
}

// Follows the go button through its four outcomes: leaving for another view, a missing card, a
// target that is already open, and the main city. They differ in what becomes of the dialog, which
// is left alone, destroyed or only hidden.
TEST_F(FunctionUnlockTest, TheGoButtonNavigatesOneFrameLaterOrClosesTheDialog) {
    Go(MainCityView::Command);
    cards->AddCard(Card("A"), false);  // card 1001

    // Another view: one frame later, with the record and the card.
    auto dialog = Dialog();
    M().ForwardToUnlockContent(Rec("hb"), dialog.get());
    // After one step the old view must still be current and nothing may be loading. This catches a
    // version that navigates directly inside the button's handler.
    step(1, 0.02f);
    EXPECT_EQ(UIRoot::model()->cmd, MainCityView::Command) << "not in the same frame";
    EXPECT_FALSE(UIRoot::loading());
    ASSERT_TRUE(pump_until([] { return UIRoot::model()->cmd == AdventureView::Command && !UIRoot::loading(); }));
    auto view = std::dynamic_pointer_cast<AdventureView>(UIRoot::current());
    ASSERT_TRUE(view);
    // The view receives its target through objParam, an untyped value, so the cast here has to
    // name the exact type that was stored. Card pages read the record, the chosen card and the
    // list around it; no deck is passed in this case.
    const auto param = eng::rt::detail::from_any<FunctionUnlockForwardParam>(view->model->objParam);
    EXPECT_EQ(param.unlockConfig->Id(), "hb");
    ASSERT_TRUE(param.cardSimple);
    EXPECT_EQ(param.cardSimple->pcid, "A");
    EXPECT_EQ(param.cardGroupModel, nullptr);
    EXPECT_EQ(param.lstCardSimple.size(), 1u);

    // No such card: logged, the dialog stays.
    dialog = Dialog();
    // Row hx wants card 1002 while the player owns only 1001. Three steps are run so that a
    // delayed navigation or a delayed close would be noticed as well.
    M().ForwardToUnlockContent(Rec("hx"), dialog.get());
    step(3, 0.02f);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "当前玩家没有id为1002的卡牌无法完成跳转！"));
    EXPECT_FALSE(IsNone(dialog));
    EXPECT_EQ(UIRoot::model()->cmd, AdventureView::Command);

    // The target is the current view outside the main city: the dialog closes.
    M().ForwardToUnlockContent(Rec("hb"), dialog.get());
    ASSERT_TRUE(pump_until([&] { return IsNone(dialog); }));
    EXPECT_EQ(UIRoot::model()->cmd, AdventureView::Command);

    // In the main city: hidden at once, left for the city to close.
    Go(MainCityView::Command);
    // Here the dialog becomes inactive immediately but the object still exists, unlike the case
    // above where it is destroyed. Code that holds such a dialog cannot take a hidden one for a
    // closed one.
    dialog = Dialog();
    M().ForwardToUnlockContent(Rec("A"), dialog.get());
    EXPECT_FALSE(dialog->gameObject->active_self());
    EXPECT_FALSE(IsNone(dialog));
}

// The icon announces the pending record with the lowest index, where 0 and an empty index both
// mean that the record is not announced. Of 0, 4, 2 and empty, the 2 wins, although 4 comes before
// it in the list.
TEST_F(FunctionUnlockTest, TheUpcomingIconIsTheSmallestNonZeroIndex) {
    Reopen({Row("i0", "FunctionButton", "Mail", {{"unlock_index", "0"}}),
            Row("i4", "FunctionButton", "Friend", {{"unlock_index", "4"}}),
            Row("i2", "FunctionButton", "Scheme", {{"unlock_index", "2"}}),
            Row("ie", "FunctionButton", "Retreat", {{"unlock_index", ""}})});
    auto parent = eng::SceneObject::create("tips", &ui.panel->transform());
    // A child left over from an earlier icon. It must be gone afterwards, so that repeated calls
    // do not pile up icons under the same parent.
    eng::SceneObject::create("old", &parent->transform());
    M().InitFunctionUnlockConfigData(Pending({"i0", "i4", "i2", "ie"}));
    M().ShowFunctionUnlockTipsIcon(&parent->transform());
    step();
    ASSERT_EQ(parent->transform().child_count(), 1);
    eng::SceneObject& icon = parent->transform().child(0).owner();
    EXPECT_EQ(icon.name(), "FunctionUnlockTipsIcon") << "named after its template";
    auto iconCtrl = HotGameObjectExt::GetHotComponent<FunctionUnlockTipsIconCtrl>(icon);
    ASSERT_TRUE(iconCtrl);
    EXPECT_EQ(iconCtrl->FunctionUnlockTipsText->text, "title i2");

    M().Clear();
    // With only unannounced records left the parent is still emptied, so the icon of i2 disappears
    // and is not left standing for an unlock that is no longer ahead.
    M().InitFunctionUnlockConfigData(Pending({"i0", "ie"}));
    M().ShowFunctionUnlockTipsIcon(&parent->transform());
    step();
    EXPECT_EQ(parent->transform().child_count(), 0);
    // A missing parent has to be accepted quietly; the check is that the call returns.
    M().ShowFunctionUnlockTipsIcon(nullptr);
}

// Unlocks whatever is pending in one go. The report, the miracle request and the NanMan request
// leave together without waiting for each other's answers, and a pending building changes which
// requests are sent.
TEST_F(FunctionUnlockTest, UnlockAllSendsItsThreeRequestsAtOnce) {
    Go(CreatePlayerView::Command);  // the frame shows nothing here: the notice comes from the unlock-all itself
    M().InitFunctionUnlockConfigData(Pending({"5", "49"}));
    const eng::Json guard{{"playerData",
                           {{"coArr", {0, -1, -1, -1, -1, -1}}, {"buildId", "1"}, {"playerId", "p"}, {"lastGetTime", 0},
                            {"level", 1}, {"freeCount", 3}, {"chargeCount", 5}, {"treeValue", 0}}},
                          {"refreshTime", 1}};
    peer.reply(FunctionUnlockManager::kGmMiracleCmd, Rule(Rule::Kind::Now, "", eng::Json{{"miracle", guard}}));
    peer.reply(FunctionUnlockManager::kGmNanManCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    M().TestUnlockAll();
    const auto sent = Sent();
    std::vector<std::string> cmds;
    // The construction fetch follows the miracle reply, which may come before the marker.
    for (const auto& r : sent) cmds.push_back(r["rpcCmd"].get<std::string>());
    // A fourth command is tolerated only if it is the construction fetch, because that one depends
    // on how fast the miracle reply was handled. Any other extra request stays in the list and
    // makes the comparison fail.
    if (cmds.size() > 3 && cmds[3] == BuildingModule::kGetMiracleBuildData) cmds.resize(3);
    EXPECT_EQ(cmds, (std::vector<std::string>{kShowed, FunctionUnlockManager::kGmMiracleCmd,
                                              FunctionUnlockManager::kGmNanManCmd}));
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"showFunctionStaticId", "5,49"}}));
    EXPECT_EQ(sent[1]["data"], (eng::Json{{"buildingId", "1"}}));
    EXPECT_EQ(sent[2]["data"], (eng::Json{{"buildingId", "1"}}));
    // Record 49 opens through the miracle reply, while 5 stays locked because the default report
    // reply confirms nothing. Both are shown in the notice all the same, so being shown does not
    // mean being open.
    ASSERT_TRUE(pump_until([&] { return M().CheckFunctionIsUnlockById("49") && !Shown().empty(); }));
    const auto miracle = Modules::MiracleBuildingModule()->GetData("1");
    ASSERT_TRUE(miracle) << "the reply's record is the module's";
    EXPECT_EQ(miracle->Level, 1);
    EXPECT_EQ(SentOf(BuildingModule::kGetMiracleBuildData).size(), 1u) << "the construction record is fetched";
    EXPECT_EQ(Shown()[0].ids, (std::vector<std::string>{"5", "49"}));
    EXPECT_FALSE(M().CheckFunctionIsUnlockById("5")) << "only a confirmation opens it";

    // With a building pending: the GM building request instead of the report.
    M().Clear();
    M().InitFunctionUnlockConfigData(Pending({"17", "5"}));
    peer.reply(FunctionUnlockManager::kGmBuildingsCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"buildings", eng::Json::object()}, {"addedBuildingTypeSequence", eng::Json::array()}}));
    M().TestUnlockAll();
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(FunctionUnlockManager::kGmBuildingsCmd).size() == 1; }));
    EXPECT_EQ(peer.requests_for(FunctionUnlockManager::kGmBuildingsCmd)[0]["data"],
              (eng::Json{{"unlockConfigId", "17"}}));
    // The reply names no added building, and still the second report of the test lists both
    // pending ids, 17 included. In this path the report does not depend on the added sequence,
    // unlike for the map battles.
    EXPECT_EQ(Reports(2).back(), "17,5") << "every record then pending";
}

// ---- sound forms

TEST_F(FunctionUnlockTest, AQueueOfTwoKindsWithoutDialogsAsksForItsGuidanceOnce) {
    Go(MainCityView::Command);
    M().AddDatasToNeedShowList({Rec("X")}, {});
    M().AddDatasToNeedShowList({Rec("Y")}, {});
    // Ten frames are run although fewer would empty the queue, so that a request repeated per
    // frame shows up in the counts below. Two reports, two city requests and two module starts
    // make exactly 6.
    step(10, 0.02f);
    EXPECT_EQ(M().NeedShowUnlockListDic().Count(), 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Reports(2).size(), 2u);
    EXPECT_EQ(Sent().size(), 2u + 2u + 2u) << "with the city's badge and scene requests and the two module starts";
    std::vector<int> started = StartedModules(peer);
    // Sorted because only the set and the number of starts are fixed here, not which of the two
    // modules is asked for first.
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (std::vector<int>{13, 14})) << "X and Y once each, not once a frame";
}

// When a report fails, the caller must still be released, or whatever waits on the unlock would
// hang. Everything that follows from a confirmation has to be left out: the record stays locked,
// no notice is queued and no event is raised.
TEST_F(FunctionUnlockTest, AFailedReportStillEndsTheCallerAndKeepsTheRecordPending) {
    Go(MainCityView::Command);
    M().InitFunctionUnlockConfigData(Pending({"5"}));
    peer.reply(kShowed, Rule(Rule::Kind::Now, "服务器错误"));
    int events = 0;
    M().OnNewFunctionUnlocked.AddListener([&] { ++events; });
    bool called = false;
    M().UnlockFunctionByTask(std::string("5"), [&] { called = true; });
    ASSERT_TRUE(pump_until([&] { return called; }));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "服务器错误"));
    EXPECT_FALSE(M().CheckFunctionIsUnlockById("5"));
    EXPECT_EQ(M().NeedShowUnlockListDic().Count(), 0);
    EXPECT_EQ(events, 0);

    // A reply without its list counts as a failure too.
    peer.reply(kShowed, Rule(Rule::Kind::Now, "", eng::Json{{"other", 1}}));
    called = false;
    M().UnlockFunctionByTask(std::string("5"), [&] { called = true; });
    ASSERT_TRUE(pump_until([&] { return called; }));
    EXPECT_FALSE(M().CheckFunctionIsUnlockById("5"));
    EXPECT_EQ(events, 0);
}

// A reshow looks the row up by number and needs no pending record: no enter-game list is loaded
// here, and id 5 is queued and reported just the same. An unknown id stops before the queue and
// before the server.
TEST_F(FunctionUnlockTest, AReshowOfAnIdWithoutARowIsLoggedAndDropped) {
    M().ReshowFunctionUnlcok(999);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "没有找到id:999的解锁配置记录"));
    EXPECT_EQ(M().NeedShowUnlockListDic().Count(), 0);
    EXPECT_TRUE(Sent().empty());
    M().ReshowFunctionUnlcok(5);
    EXPECT_EQ(Queue()[UnlockConditinType::PlayerLv], std::vector<std::string>{"5"});
    EXPECT_EQ(Reports(1), std::vector<std::string>{"5"});
}

// The id contains a quote, which would end a string early if it were pasted into the query. The
// lookup has to find module 15 and its step 15 * 10 = 150; record 5 is passed over because its
// guidance belongs to its dialog.
TEST_F(FunctionUnlockTest, TheGuidanceLookupBindsTheServersId) {
    M().CheckFunctionUnlockWithoutDialog({Rec("x'1"), Rec("5")});
    EXPECT_EQ(GuidanceSystemManager::Instance().TopStepId(), 150) << "5 has a dialog";
    ASSERT_TRUE(pump_until([&] { return !StartedModules(peer).empty(); }));
    EXPECT_EQ(StartedModules(peer), std::vector<int>{15});
}

// ---- the notices themselves

class FunctionUnlockNoticeTest : public FunctionUnlockTest {
protected:
    void SetUp() override {
        FunctionUnlockTest::SetUp();
        // Every text key becomes "T" plus the key, so a test sees which key a label used. Keys 734
        // and 732 also get a placeholder, since those titles carry a level: with level 7,
        // "T734{0}" turns into "T7347".
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            return key == "734" || key == "732" ? "T" + key + "{0}" : "T" + key;
        });
    }
    void TearDown() override {
        // The lookup is set on the class and would outlive this fixture, so it is taken back here.
        // The log is printed before the base TearDown runs, and only after a failure.
        HotBehaviour::SetLanguageLookup({});
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        FunctionUnlockTest::TearDown();
    }
    static size_t OpenLoadings() {
        // The mask object may not exist yet when no loading was ever shown; that counts as none
        // open.
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds().size() : 0;
    }
    // Dereferences the result directly, so it may only be used on objects that have a layout rect.
    static eng::LayoutRect& RectOf(const eng::SceneObject& go) { return *eng::LayoutRect::of(go); }
};

// Checks the layout rule of the list notices: a single record gets a smaller background that sits
// lower, two or more get the template's full size at its normal place. The titles take their level
// from the player or from the main city.
TEST_F(FunctionUnlockNoticeTest, TheListNoticesSizeTheirBackgroundAndTitleTheirLevels) {
    Go(AdventureView::Command);
    const int level = Modules::PlayerModule()->GetModel() ? Modules::PlayerModule()->GetModel()->player_level : 0;
    namespace gt = testing_support::guidance_templates;

    auto one = PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("A")}, nullptr);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->gameObject->transform().parent(), UIRootCtrl::DefaultPanel());
    eng::LayoutRect& bg = RectOf(one->DialogBgImg->owner());
    EXPECT_EQ(bg.rect().size(), (eng::Vec2{gt::kBgWidth, 275})) << "one record: 275 high";
    EXPECT_FLOAT_EQ(one->DialogBgImg->owner().transform().local_position().y, -100) << "and 100 lower";
    EXPECT_EQ(one->DialogTitleText->text, "T734" + std::to_string(level));
    EXPECT_EQ(one->FunctionOpenTipsText->text, "T731");
    EXPECT_EQ(one->ClickTipsText->text, "T733");
    ASSERT_EQ(one->AllFunctionUnlockItemCtrls().size(), 1u);

    auto two = PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("A"), Rec("6")}, nullptr);
    ASSERT_TRUE(two);
    EXPECT_EQ(RectOf(two->DialogBgImg->owner()).rect().size(), (eng::Vec2{gt::kBgWidth, gt::kBgHeight}));
    EXPECT_FLOAT_EQ(two->DialogBgImg->owner().transform().local_position().y, 0);
    // Rows follow the order of the records passed in, and each lies under the container that
    // CenterFunctionItemById scrolls. The tests rely on that order when they pick a row by its
    // index.
    const auto rows = two->AllFunctionUnlockItemCtrls();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->CurConfigData()->Id(), "A");
    EXPECT_EQ(rows[0]->gameObject->transform().parent(), &two->FunctionUnlockItemContainerGo->transform());
    EXPECT_EQ(rows[0]->FunctionNameText->text, "title A");
    EXPECT_EQ(rows[0]->FunctionDesText->text, "des A");
    EXPECT_EQ(rows[0]->FunctionIconImg->sprite->name(), "icon_A");
    EXPECT_TRUE(rows[0]->ForwardButton->owner().active_self());
    EXPECT_EQ(two->AllFunctionUnlockConfigDatas().size(), 2u);

    // Cleared so that the warning looked for below can only come from this dialog, which makes the
    // main city show its resources when it opens.
    log->clear();
    auto city = MainCityLvUnlockFunctionDailogCtrl::Show({Rec("E")}, nullptr);
    ASSERT_TRUE(city);
    EXPECT_EQ(city->DialogTitleText->text, "T732" + std::to_string(MainCityHelper::GetMainCityLevel()));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no production lines")) << "the main city showed its resources";
    EXPECT_EQ(city->AllFunctionUnlockItemCtrls().size(), 1u);
}

// Scrolling takes 0.3 s and calls back at its end. An id that is not among the rows answers false
// and never calls back, so a caller has to look at the return value and not wait.
TEST_F(FunctionUnlockNoticeTest, CentringScrollsTheRowIntoPlaceOrAnswersThatItIsMissing) {
    auto dialog = PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("A"), Rec("B"), Rec("C")}, nullptr);
    ASSERT_TRUE(dialog);
    eng::LayoutRect& grid = RectOf(*dialog->FunctionUnlockItemContainerGo);
    const float x = grid.anchored_position().x;
    int done = 0;
    EXPECT_TRUE(dialog->CenterFunctionItemById("C", [&] { ++done; }));
    // The steps add up to 0.15 and 0.25 s, both short of 0.3, so the list must be under way
    // between 0 and 250. The next step reaches 0.35 s, which ends the scroll at 2 * 120 + 10 =
    // 250.
    step(1, 0.15f);
    step(1, 0.1f);
    EXPECT_EQ(done, 0) << "not before 0.3 s";
    EXPECT_GT(grid.anchored_position().y, 0);
    EXPECT_LT(grid.anchored_position().y, 250);
    step(1, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(grid.anchored_position().y, 2 * 120 + 10) << "2h + s";
    EXPECT_FLOAT_EQ(grid.anchored_position().x, x);

    EXPECT_TRUE(dialog->CenterFunctionItemById("A", [&] { ++done; }));
    step(4, 0.1f);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(grid.anchored_position().y, 0);

    // The third result besides success and delay: an error in the log, the list left where it was,
    // and the counter unchanged even after 0.4 s.
    EXPECT_FALSE(dialog->CenterFunctionItemById("9", [&] { ++done; }));
    step(4, 0.1f);
    EXPECT_EQ(done, 2) << "no callback";
    EXPECT_TRUE(logged(eng::LogLevel::Error, "此次未解锁id:9的解锁配置"));
    EXPECT_FLOAT_EQ(grid.anchored_position().y, 0) << "the list stays";

    // The base only calls back.
    auto single = SingleFunctionUnlockDialogCtrl::Show(Rec("A"), nullptr, false);
    ASSERT_TRUE(single);
    // The single notice has no rows to scroll, so it answers true and calls back inside the call,
    // even for an id it does not show. No step is run before the check.
    EXPECT_TRUE(single->CenterFunctionItemById("9", [&] { ++done; }));
    EXPECT_EQ(done, 3);
}

// The last argument of Show selects the preview form. It explains a feature that is still ahead,
// so it shows the tips text, hides the go button and must not start guidance, even for a record
// that has a step of its own.
TEST_F(FunctionUnlockNoticeTest, ThePreviewShowsTheTipsWithoutGoButtonOrGuidance) {
    Go(AdventureView::Command);
    M().InitFunctionUnlockConfigData(Pending({"6"}));  // A is open, with a step into its notice
    auto preview = SingleFunctionUnlockDialogCtrl::Show(Rec("A"), nullptr, true);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->gameObject->name(), SingleFunctionUnlockDialogCtrl::NAME);
    EXPECT_TRUE(preview->UnlockTipsBgImg->owner().active_self());
    EXPECT_EQ(preview->UnlockTipsText->text, "tips A");
    EXPECT_EQ(preview->DialogTitleText->text, "T735");
    EXPECT_EQ(preview->ButtonText->text, "T730");
    EXPECT_EQ(preview->titleImage->sprite->name(), "xgn_1");
    EXPECT_EQ(preview->FunctionTitleText->text, "title A");
    EXPECT_EQ(preview->FunctionDesText->text, "des A");
    EXPECT_FALSE(preview->ForwardBtn->owner().active_self());
    // Half a second of frames, so that guidance which merely starts late is caught as well and not
    // only one started while opening.
    step(10, 0.05f);
    EXPECT_TRUE(StartedModules(peer).empty()) << "a preview runs no guidance";

    // The same record as a notice: its step's module starts once the show ended.
    auto notice = SingleFunctionUnlockDialogCtrl::Show(Rec("A"), nullptr, false);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->DialogTitleText->text, "T731");
    EXPECT_FALSE(notice->UnlockTipsBgImg->owner().active_self());
    EXPECT_TRUE(notice->ForwardBtn->owner().active_self());
    EXPECT_GE(OpenLoadings(), 1u);
    ASSERT_TRUE(pump_until([&] { return !StartedModules(peer).empty(); }));
    // A has two steps leading into its notice, in modules 21 and 23, and 23 is disabled.
    EXPECT_EQ(StartedModules(peer), std::vector<int>{21}) << "the enabled step of A only";
    ASSERT_TRUE(pump_until([&] { return OpenLoadings() == 0; }));

    // A pending record has none, and the row of a record that cannot go has no go button.
    EXPECT_FALSE(notice->CheckNeedShowGuidance({Rec("6")}));
    EXPECT_TRUE(notice->CheckNeedShowGuidance({Rec("6"), Rec("A")})) << "every record is tested";
    // Only records parsed after this call see the new flag, so Rec("A") is called again for each
    // dialog below. Both the single notice and the rows of the list have to honour it.
    Reopen({Row("A", "FunctionButton", "Mail", {{"can_forward", "0"}})});
    auto noGo = SingleFunctionUnlockDialogCtrl::Show(Rec("A"), nullptr, false);
    ASSERT_TRUE(noGo);
    EXPECT_FALSE(noGo->ForwardBtn->owner().active_self());
    auto list = PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("A")}, nullptr);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->AllFunctionUnlockItemCtrls()[0]->ForwardButton->owner().active_self());
}

// Tests the lookup that belongs to the notice. It matches the highlight column, so for x'1 it
// returns module 24, not module 15, which the manager finds by the unlock trigger for the same id.
TEST_F(FunctionUnlockNoticeTest, TheGuidanceLookupBindsTheServersId) {
    // An id that would break SQL text finds its own row and no other.
    auto row = FunctionUnlockDialogBaseCtrl::GuidanceRowOf(*Rec("x'1"));
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)["moduleId"], "24");
    EXPECT_FALSE(FunctionUnlockDialogBaseCtrl::GuidanceRowOf(*Rec("5"))) << "no step leads into 5";
    auto disabledOnly = FunctionUnlockDialogBaseCtrl::GuidanceRowOf(*Rec("A"));
    ASSERT_TRUE(disabledOnly);
    EXPECT_EQ((*disabledOnly)["moduleId"], "21") << "the disabled row of A is never the one";
}

// Guidance of module 12 waits on the stack for the command carrying the notice's name, which is
// announced 1.1 s after the show has ended. Its mask and the one of the record's own guidance are
// open together, and each has to be given back.
TEST_F(FunctionUnlockNoticeTest, ModuleTwelveShowsItsStepAfterTheNoticeBehindItsOwnMask) {
    Go(AdventureView::Command);
    M().InitFunctionUnlockConfigData(Pending({}));
    testing_support::ShownSteps shown;
    auto& guidance = GuidanceSystemManager::Instance();
    // The step is put on the stack by hand before the notice opens, because the notice looks at
    // the top of the stack while it is being shown.
    guidance.GuidanceStepStack = {GuidanceConfigData::Parse(testing_support::MakeRow(
        guidance_rows::Step(121, 12, 1, {{"triggerSceneCommand", SingleFunctionUnlockDialogCtrl::NAME}})))};
    ASSERT_TRUE(guidance.StackTopConfigData());
    // A has a step of its own too: both masks are open until their ends.
    auto notice = SingleFunctionUnlockDialogCtrl::Show(Rec("A"), nullptr, false);
    ASSERT_TRUE(notice);
    EXPECT_GE(OpenLoadings(), 3u) << "the show's, the record's guidance's and module 12's";
    float since = -1;
    // Time is counted from the first frame on which the show is finished, in steps of 0.05 s.
    // Nothing may appear before 1.05 s, which leaves one step of tolerance below 1.1, and the loop
    // runs on to 1.3 s. The limit of 100 rounds ends it after 5 s if the show never finishes.
    for (int i = 0; i < 100 && since < 1.3f; ++i) {
        step(1, 0.05f);
        if (since >= 0) since += 0.05f;
        else if (notice->LoadFinished()) since = 0;
        if (since >= 0 && since < 1.05f) {
            EXPECT_EQ(shown.size(), 0) << "not before 1.1 s, at " << since;
        }
    }
    EXPECT_EQ(shown.ids(), std::vector<int>{121}) << "shown on \"SingleFunctionUnlockDialog\" 1.1 s after the show";
    EXPECT_EQ(OpenLoadings(), 0u) << "both masks closed";
    ASSERT_TRUE(pump_until([&] { return !StartedModules(peer).empty(); }));
    EXPECT_EQ(StartedModules(peer), std::vector<int>{21}) << "the record's own guidance ran too";
    // Removes the mask of the step that is still on display, so that it does not remain behind
    // when the test ends.
    guidance.HideMaskForce();
}

// The callback can run twice for one notice: with false when the go button is pressed and with
// true when the dialog closes. A caller that ends its wait on any call would therefore go on too
// early; the value tells the two apart.
TEST_F(FunctionUnlockNoticeTest, TheGoButtonReportsFirstAndTheCloseReportsTheEnd) {
    Go(AdventureView::Command);
    std::vector<bool> ends;
    auto notice = SingleFunctionUnlockDialogCtrl::Show(Rec("hb"), [&](bool v) { ends.push_back(v); }, false);
    ASSERT_TRUE(notice);
    // Row hb forwards to card 1001. Without the card the press would only log an error and leave
    // the notice open, so the second call would never come.
    cards->AddCard(Card("A"), false);  // card 1001: the go button leads to its page
    // The target is the current view: the go button closes the notice.
    notice->ForwardBtn->press();
    ASSERT_TRUE(pump_until([&] { return ends.size() == 2; }));
    EXPECT_EQ(ends, (std::vector<bool>{false, true})) << "the go button first, then the close";
    EXPECT_TRUE(OpenNotices().empty());

    // The backdrop closes; a row's go button reports through its dialog.
    ends.clear();
    auto list = PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("hb")}, [&](bool v) { ends.push_back(v); });
    ASSERT_TRUE(list);
    list->AllFunctionUnlockItemCtrls()[0]->ForwardButton->press();
    ASSERT_TRUE(pump_until([&] { return ends.size() == 2; }));
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    ends.clear();
    auto other = PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("A")}, [&](bool v) { ends.push_back(v); });
    // Closing through the backdrop skips the first call: only true arrives, since no go button was
    // pressed.
    other->MaskRawImg->owner().get<eng::Button>()->press();
    ASSERT_TRUE(pump_until([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<bool>{true});
}

// Covers two ways in which a notice does not live through its show. In both, the loading masks
// have to be released and a waiting caller must not be left hanging.
TEST_F(FunctionUnlockNoticeTest, ANoticeGoneEarlyOrMissingLeavesNoMaskAndNoWaiter) {
    Go(AdventureView::Command);
    M().InitFunctionUnlockConfigData(Pending({}));
    // Destroyed by a view change during its show: its guidance mask goes too.
    auto notice = SingleFunctionUnlockDialogCtrl::Show(Rec("A"), nullptr, false);
    ASSERT_TRUE(notice);
    EXPECT_EQ(OpenLoadings(), 2u) << "the show's and the guidance's";
    HotBaseDialog::OnChangeView();  // what every view change runs
    EXPECT_TRUE(OpenNotices().empty());
    // The guidance that was scheduled during the show comes due only now, after its dialog has
    // been destroyed. It has to notice that and still give back its mask.
    step(10, 0.05f);
    EXPECT_EQ(OpenLoadings(), 0u);
    EXPECT_EQ(StartedModules(peer), std::vector<int>{}) << "the late guidance found its dialog gone";

    // A template that does not load: logged, and the notice ends as closed.
    std::filesystem::remove(device_root / "store" / (std::string(PlayerLevelUnlockFunctionDialogCtrl::PATH) + ".prefab"));
    std::vector<bool> ends;
    EXPECT_FALSE(PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("A")}, [&](bool v) { ends.push_back(v); }));
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_TRUE(logged(eng::LogLevel::Error, "PlayerLevelUnlockFunctionDialogCtrl"));
    EXPECT_EQ(OpenLoadings(), 0u);
}

// ---- the tutorial's controller for the notices

class UnlockItemGuidanceTest : public FunctionUnlockNoticeTest {
protected:
    void SetUp() override {
        FunctionUnlockNoticeTest::SetUp();
        guidance_controllers::Register();
        Go(AdventureView::Command);
        M().InitFunctionUnlockConfigData(Pending({}));
    }
    // Step 201 on the go button of `unlock`, over a waiting step 99.
    void ShowStep(const std::string& unlock) {
        // The last element of the stack is its top, so step 201 is shown and 99 lies below it.
        // Both belong to module 2: when 201 is reported done, 99 becomes the top, and when the
        // module is ended, both have to go.
        auto& manager = GuidanceSystemManager::Instance();
        manager.GuidanceStepStack = {
            GuidanceConfigData::Parse(testing_support::MakeRow(guidance_rows::Step(99, 2, 9))),
            GuidanceConfigData::Parse(testing_support::MakeRow(guidance_rows::Step(
                201, 2, 1,
                {{"highlightContentType", "FunctionUnlockItem"}, {"hightlightContent", unlock},
                 {"triggerSceneCommand", "FunctionUnlock"}, {"highlightSpotSize", "200,100"}})))};
        manager.ShowTopOfStackGuidance();
    }
    template <class D>
    void WaitShown(const std::shared_ptr<D>& dialog) {
        // The notice must have finished its show before a step is put on it. The pointer is tested
        // first, since a failed Show gives null.
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(pump_until([&] { return dialog->LoadFinished(); }));
    }
    static std::shared_ptr<GuidanceBaseCtrl> Ctrl() { return GuidanceSystemManager::Instance().CurGuidanceCtrl; }
    // The spot sits where the screen shows `widget`.
    void ExpectSpotOn(const eng::SceneObject& widget) {
        // The spot is placed by anchors, which are fractions of the screen: a widget at pixel 640
        // of a screen 1280 wide needs the anchor 0.5. The early return avoids reading a spot that
        // was not created, and the tolerance allows for rounding.
        auto ctrl = Ctrl();
        ASSERT_TRUE(ctrl && ctrl->CurSpotMask);
        const eng::Vec2 p = eng::ui::screen_point_of(widget);
        EXPECT_NEAR(RectOf(*ctrl->CurSpotMask).anchor_min().x, p.x / eng::Screen::width(), 1e-4);
        EXPECT_NEAR(RectOf(*ctrl->CurSpotMask).anchor_min().y, p.y / eng::Screen::height(), 1e-4);
    }
};

// The single notice answers the centring request immediately, so the spot stands as soon as
// ShowStep returns and no frames are run in between. Pressing the spot has to finish the step and
// also press the button beneath it.
TEST_F(UnlockItemGuidanceTest, TheSingleNoticesGoButtonTakesTheSpotAtOnce) {
    std::vector<bool> ends;
    auto notice = SingleFunctionUnlockDialogCtrl::Show(Rec("hb"), [&](bool v) { ends.push_back(v); }, false);
    WaitShown(notice);
    cards->AddCard(Card("A"), false);  // the go button leads to card 1001's page
    ShowStep("hb");
    ExpectSpotOn(notice->ForwardBtn->owner());
    // The last child of the panel is on top and is taken by the spot, so the notice has to be the
    // one before it. With five children it has index 3.
    EXPECT_EQ(notice->gameObject->transform().sibling_index(), UIRootCtrl::DefaultPanel()->child_count() - 2)
        << "on top, under the spot";
    ASSERT_TRUE(Ctrl()->SpotClickArea);
    Ctrl()->SpotClickArea->press();
    // Read directly after the press without pumping: the step has already left the stack, while
    // the two callbacks of the notice are still waited for below.
    EXPECT_EQ(GuidanceSystemManager::Instance().TopStepId(), 99) << "reported first";
    ASSERT_TRUE(pump_until([&] { return ends.size() == 2; }));
    EXPECT_EQ(ends, (std::vector<bool>{false, true})) << "then the go button played";
    step();
    EXPECT_TRUE(GuidanceSystemManager::Instance().MaskTokens().empty());
}

// In a list the target row may lie outside the visible part, so the spot waits for the 0.3 s
// scroll and another 0.3 s after it. Placed earlier, it would mark where the row was and not where
// it ends up.
TEST_F(UnlockItemGuidanceTest, AListNoticeScrollsToTheRowBeforeTheSpot) {
    auto notice = PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("A"), Rec("B"), Rec("hb")}, nullptr);
    WaitShown(notice);
    ShowStep("hb");
    auto& manager = GuidanceSystemManager::Instance();
    EXPECT_EQ(manager.MaskTokens().size(), 2u) << "the step's and the scroll's";
    EXPECT_FALSE(Ctrl()->CurSpotMask) << "not before the scroll";
    // Two steps make 0.4 s, past the end of the scroll, which is when its token has to be
    // returned. The step's own token stays, so input remains blocked during the pause that
    // follows.
    step(1, 0.2f);
    step(1, 0.2f);
    EXPECT_EQ(manager.MaskTokens().size(), 1u) << "the scroll's token back when it ends";
    EXPECT_FLOAT_EQ(RectOf(*notice->FunctionUnlockItemContainerGo).anchored_position().y, 2 * 120 + 10);
    EXPECT_FALSE(Ctrl()->CurSpotMask) << "0.3 s after the scroll";
    step(1, 0.2f);
    step(1, 0.2f);
    ExpectSpotOn(notice->AllFunctionUnlockItemCtrls()[2]->ForwardButton->owner());
}

// A step that cannot find a usable go button must not leave the player behind a mask. Each case
// logs its own error and ends the whole module, including the waiting step 99, and the tokens and
// mask content are gone one frame later.
TEST_F(UnlockItemGuidanceTest, MissingOrImmovableUnlocksEndTheModule) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::string unlock;
        std::string error;
    };
    // The notices are opened by functions and not built here, so that Rec reads the rows of the
    // Reopen below when the loop runs. For 6 this decides the outcome: only those rows say that it
    // cannot be forwarded to.
    const std::vector<Case> cases = {
        {"no notice", [] {}, "A", "未在游戏场景中找到FunctionUnlock弹窗"},
        {"not listed", [] { PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("A")}, nullptr); }, "B",
         "配置出错，本次没有解锁id为B的解锁内容"},
        {"cannot go", [] { PlayerLevelUnlockFunctionDialogCtrl::Show({Rec("6")}, nullptr); }, "6", ""},
    };
    Reopen({Row("A", "FunctionButton", "Mail"), Row("B", "FunctionButton", "Friend"),
            Row("6", "FunctionButton", "Arena", {{"can_forward", "0"}})});
    for (const Case& c : cases) {
        // A notice from the previous case would otherwise still be open and could be found in
        // place of the one under test; the first case needs none at all.
        testing_support::CloseNotices();
        log->clear();
        c.open();
        ShowStep(c.unlock);
        // The message for a row that cannot go contains the id, so it is put together here. An
        // empty error in the table stands for this message, not for a case without one.
        const std::string error = c.error.empty()
                                      ? "配置错误，id：" + c.unlock + "解锁配置配置为不可传送，无法开启引导"
                                      : c.error;
        EXPECT_TRUE(logged(eng::LogLevel::Error, error)) << c.what;
        EXPECT_TRUE(GuidanceSystemManager::Instance().GuidanceStackIsEmpty()) << c.what;
        step();
        EXPECT_TRUE(GuidanceSystemManager::Instance().MaskTokens().empty()) << c.what;
        EXPECT_EQ(GuidanceSystemManager::Instance().MaskContent(), nullptr) << c.what;
    }
}

}  // namespace
