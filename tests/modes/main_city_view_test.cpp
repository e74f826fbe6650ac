// The main city against a local game server: the scene request and its items,
// the production totals and their cache, press routing, the unlock tip and
// the scene's life from enter to hide.
#include <gtest/gtest.h>

#include <functional>

#include "app/Startup.h"
#include "cards/collection/CardHandbookScene.h"
#include "cards/collection/DebrisHeChengScene.h"
#include "app/login/LogonOversea.h"
#include "engine/prefs.h"
#include "framework/Modules.h"
#include "framework/CallRecord.h"
#include "modes/ModeViews.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "modes/maincity/MainCityView.h"
#include "player/HeadManager.h"
#include "player/PlayerModule.h"
#include "sdk/OverseaSDK.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/reddot/RedDotManager.h"
#include "services/SessionManagers.h"
#include "services/unlocks/FunctionUnlockConfigData.h"
#include "tests/modes/main_city_fixture.h"
#include "tests/support/deck_templates.h"
#include "tests/support/footer_state.h"
#include "tests/support/maincity_templates.h"
#include "ui/core/UIRoot.h"
#include "tests/support/announced_points.h"
#include "services/guidance/GuidanceSystemManager.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace city = testing_support::maincity_templates;

// Drives the main city through the fixture's Enter(), which yields the scene controller, then
// checks what the peer recorded, what the scene holds and which view is current. Replies, saved
// settings and the build's logon name are set before Enter(), because the visit itself sends the
// requests that depend on them. Entering and leaving take several frames, so the tests pump until
// the view and the loading flag have settled before they assert. The peer's request list grows
// over a whole test, so a test that visits more than once compares counts with an earlier one. The
// production totals are static on the controller and outlive the scene, while the instance and its
// items do not.
class MainCitySceneTest : public modes_testing::MainCityFixture {};

// Follows one visit from the request to the teardown. The order matters: the first load has to be
// checked for effects before the second reply adds a building, and the totals are read once with
// the scene alive and once after it is gone.
TEST_F(MainCitySceneTest, ForwardingBuildsTheFourItemsSumsTheProductionAndTheHideLeavesNothingOpen) {
    TeamManager& teams = TeamManager::Instance();
    auto* scene = Enter();
    ASSERT_TRUE(scene);
    const auto requests = peer.requests_for(MainCityTMSceneCtrl::kSceneCmd);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["data"], (eng::Json{{"playerId", Modules::PlayerModule()->data ? Modules::PlayerModule()->data->_id : ""}}));
    EXPECT_EQ(peer.requests_for(HuangLingNode::kCmd).size(), 1u);
    EXPECT_TRUE(pump_until([] { return RedDotManager::huangLing().flag(); }));

    std::vector<std::string> ids;
    for (const auto& [id, item] : *scene->dicBuilding) {
        ids.push_back(id);
        EXPECT_EQ(item->gameObject->transform().parent(), &scene->BuildingContainer->transform());
    }
    // The items come in numeric order of the building type. Sorted as plain text the ids would run
    // 1#1, 13#1, 3#1, 9#1, so this also catches a dictionary keyed and ordered by the id string.
    EXPECT_EQ(ids, (std::vector<std::string>{"1#1", "3#1", "9#1", "13#1"}));
    EXPECT_TRUE(Played(*scene).empty()) << "the first load plays no effect";
    EXPECT_EQ(scene->GetBuilding(9, 1)->rect()->anchored_position(), (eng::Vec2{300, 200}));
    EXPECT_EQ(scene->GetBuilding("9#2"), nullptr);
    EXPECT_EQ(MainCityTMSceneCtrl::GetTotalBuildingResSpeedPerHour(), (std::map<int32_t, int32_t>{{2, 600}}));
    EXPECT_EQ(testing_support::footer_templates::FooterState(), eng::Json::parse(R"([false,2,true])"));
    ASSERT_TRUE(scene->localPlayerCtrl);
    EXPECT_EQ(scene->localPlayerCtrl->gameObject->transform().parent(), &scene->PlayerContainer->transform());
    EXPECT_EQ(teams.TeamCloseEnven.size(), 1u);

    // A later reply updates in place; only the new building plays the effect.
    eng::Json more = city::CityScene()["playerMainCityData"]["buildings"];
    // Type 9 holds one building so far, so the appended entry becomes its second and gets the id
    // "9#2", the id that GetBuilding did not find above.
    more["9"].push_back({{"level", 1}});
    const auto first = scene->GetBuilding("9#1");
    scene->RefreshBuildingUI(more);
    // Compares the item itself and not its contents: a refresh that destroyed and rebuilt the
    // buildings would fail here even if the city looked the same.
    EXPECT_EQ(scene->GetBuilding("9#1"), first);
    EXPECT_EQ(Played(*scene), (std::vector<std::string>{"9#2"}));

    // Leaving: the scene is gone, the cache stays, no mask is left open.
    UIRoot::Forward("CreatePlayer");
    // Forward does not finish the change of view within the call. Waiting for the loading flag as
    // well keeps the checks below from running halfway through the teardown.
    ASSERT_TRUE(pump_until([] { return !View() && !UIRoot::loading(); }));
    EXPECT_EQ(MainCityTMSceneCtrl::inst(), nullptr);
    EXPECT_EQ(MainCityTMSceneCtrl::GetTotalBuildingResSpeedPerHour(), (std::map<int32_t, int32_t>{{2, 600}}));
    EXPECT_EQ(teams.TeamCloseEnven.size(), 0u);
    step();
    EXPECT_EQ(eng::Scenes::find(MainCityFiledController::kObjectName), nullptr) << "made and destroyed at the teardown";
    auto mini = MainSceneMiniChatDialog::Existing();
    ASSERT_TRUE(mini);
    EXPECT_FALSE(mini->gameObject->active_self()) << "the battle and the maps see the bar closed";
    EXPECT_TRUE(OpenMasks().empty());
}

// The chat bar the city opens is the one the battle and the maps read.
TEST_F(MainCitySceneTest, TheShownCityOpensTheSharedChatBar) {
    ASSERT_TRUE(Enter());
    auto mini = MainSceneMiniChatDialog::Existing();
    ASSERT_TRUE(mini);
    EXPECT_TRUE(mini->gameObject->active_self());
    // The bar hangs under the UI root's default panel and not under the city's scene, so it can
    // outlast the city; the test above finds it again, inactive, after the leave.
    EXPECT_EQ(mini->gameObject->transform().parent(), UIRootCtrl::DefaultPanel());
}

// On the overseas build each visit sends a purchase the game server never
// confirmed; other builds and a device with none send nothing.
TEST_F(MainCitySceneTest, TheOverseasCitySendsAnUnconfirmedPurchaseAgain) {
    const struct {
        const char* logon;
        const char* saved;
        bool sent;
    } cases[] = {{"LogonOversea", "receipt-1", true}, {"LogonOversea", "", false}, {"LogonZRSDK", "receipt-1", false}};
    // This reply stays in force for all rounds, unlike one given with reply_once, though the first
    // case is the one expected to use it.
    peer.reply(LogonOversea::kPayFinishedCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.logon) + " " + c.saved);
        ZRBuildConfig build;
        build.logonScript = c.logon;
        Startup::SetBuildConfig(build);
        eng::Prefs::set_text(OverseaPayGoogle::kSavedGoodsInfo, c.saved);
        // The requests of earlier rounds are still in the list. The first round goes from 0 to 1;
        // the other two start at 1 and must stay there.
        const size_t before = peer.requests_for(LogonOversea::kPayFinishedCmd).size();
        ASSERT_TRUE(Enter());
        if (c.sent) {
            ASSERT_TRUE(pump_until([&] { return peer.requests_for(LogonOversea::kPayFinishedCmd).size() == before + 1; }));
            EXPECT_EQ(peer.requests_for(LogonOversea::kPayFinishedCmd).back()["data"], (eng::Json{{"goodsInfo", c.saved}}));
            // The fallback "x" makes a missing key read as non-empty, so the wait ends when the
            // key is present and holds an empty text.
            ASSERT_TRUE(pump_until([] { return eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, "x").empty(); }))
                << "the confirmed receipt is forgotten";
        } else {
            // The condition is never met on purpose: the client runs for 0.2 s so that a wrongly
            // sent request has time to reach the peer before the count is compared. The result of
            // the wait is of no interest.
            pump_until([] { return false; }, 0.2);
            EXPECT_EQ(peer.requests_for(LogonOversea::kPayFinishedCmd).size(), before);
        }
        // The city has to be left fully, or the next Enter() would not count as a new visit under
        // the next build configuration.
        UIRoot::Forward("CreatePlayer");
        ASSERT_TRUE(pump_until([] { return !View() && !UIRoot::loading(); }));
    }
}

// The first half checks the mapping from building to view as a static function, with no scene
// entered. The second half presses items of a real scene to show that the same target and
// parameter reach the opened view.
TEST_F(MainCitySceneTest, APressOpensTheViewOfItsBuildingType) {
    struct Case {
        int type;
        const char* cmd;  // none: nothing opens
        eng::Json extra;  // added to {"buildData"}; null: no parameter
    };
    // A null extra and an empty object differ: types 1 and 14 forward with no parameter at all,
    // while an empty object still carries "buildData".
    const std::vector<Case> cases{
        {1, "MainCityScale", nullptr},      {2, nullptr, nullptr},
        {6, nullptr, nullptr},              {7, "DrillGround", eng::Json::object()},
        {8, DebrisHeChengView::Command, eng::Json::object()}, {9, "Divination", eng::Json::object()},
        {10, "CardSplit", eng::Json::object()},    {11, CardHandbookView::Command, eng::Json::object()},
        {12, "Rank", eng::Json::object()},  {13, "Post", eng::Json::object()},
        {14, "Expedition", nullptr},        {15, "ArenaMap", {{"isFromMainCity", true}}},
        {16, "Shop", {{"shopId", "1"}}},    {17, "BountyList", eng::Json::object()},
        {18, "Adventure", {{"mapId", "189"}}}, {19, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        MainCityBuildingData b;
        b.buildingId = std::to_string(c.type) + "#2";
        b.type = static_cast<MainCityBuildingType>(c.type);
        // Sequence and level get different values, so a parameter that swapped the two would not
        // match.
        b.sequence = 2;
        b.level = 4;
        const auto target = MainCityTMSceneCtrl::EnterTarget(b);
        if (!c.cmd) {
            EXPECT_FALSE(target);
            continue;
        }
        ASSERT_TRUE(target);
        EXPECT_EQ(target->first, c.cmd);
        if (c.extra.is_null()) {
            EXPECT_TRUE(target->second.is_null());
        } else {
            eng::Json expected{{"buildData", {{"buildingId", b.buildingId}, {"type", c.type}, {"sequence", 2}, {"level", 4}}}};
            // For type 15 the expected parameter becomes {"buildData": {"buildingId": "15#2",
            // "type": 15, "sequence": 2, "level": 4}, "isFromMainCity": true}: the extra keys
            // stand beside "buildData", not inside it.
            expected.update(c.extra);
            EXPECT_EQ(target->second, expected);
        }
    }

    // A press forwards with the parameter.
    auto* scene = Enter();
    ASSERT_TRUE(scene);
    scene->OnClickEnterBuilding("3#1");
    // An id that is not on the map must be ignored like a building without a view. One step after
    // both presses is enough to see that the scene is still the current one.
    scene->OnClickEnterBuilding("no#1");
    step();
    EXPECT_EQ(View()->wrapper.get(), scene) << "the gold pool opens nothing";
    scene->OnClickEnterBuilding("9#1");
    ASSERT_TRUE(pump_until([] { return std::dynamic_pointer_cast<DivinationView>(UIRoot::current()) && !UIRoot::loading(); }));
    const auto divination = std::dynamic_pointer_cast<DivinationView>(UIRoot::current());
    ASSERT_TRUE(divination->enteredWith.holds<eng::Json>());
    EXPECT_EQ(divination->enteredWith.get<eng::Json>(),
              (eng::Json{{"buildData", {{"buildingId", "9#1"}, {"type", 9}, {"sequence", 1}, {"level", 1}}}}));

    // A special tutorial step goes to the current view; this one shows none
    // yet, so the module ends rather than hold the blocker.
    auto& guidance = GuidanceSystemManager::Instance();
    // Relies on the card-draw view opened by the press above still being current, since the logged
    // error names it. The stack is replaced whole, so ending this one step leaves it empty.
    guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(7, "", HighLightContentType::SpecialScene)};
    guidance.ShowTopOfStackGuidance();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Divination shows no special step 7"));
    EXPECT_TRUE(guidance.GuidanceStackIsEmpty());
    EXPECT_TRUE(guidance.MaskTokens().empty());
}

// The synthesis and handbook buildings reach the collection's registered
// views, and leaving either takes its scene away.
TEST_F(MainCitySceneTest, TheSynthesisAndHandbookBuildingsOpenTheirViews) {
    testing_support::WriteDeckTemplates(store);
    peer.reply(DebrisHeChengCtrl::kListCmd, Rule(Rule::Kind::Now, "", eng::Json{{"dataDic", eng::Json::array()}}));
    peer.reply(CardHandbookSceneCtrl::kRecordCmd, Rule(Rule::Kind::Now, "", eng::Json{{"dataDic", eng::Json::object()}}));
    struct Case {
        int type;
        // Returns the scene root of the current view once it is ready, otherwise null. The same
        // function therefore serves to wait for the opening and for the leave.
        std::function<eng::SceneObject*()> scene;
    };
    const std::vector<Case> cases{
        {8,
         [] {
             auto v = std::dynamic_pointer_cast<DebrisHeChengView>(UIRoot::current());
             // Also waits for the list's answer, so the view is not left while its request is
             // still open.
             return v && v->wrapper && v->wrapper->dataGetFinish() ? v->wrapper->gameObject.get() : nullptr;
         }},
        {11, [] {
             auto v = std::dynamic_pointer_cast<CardHandbookView>(UIRoot::current());
             return v && v->wrapper ? v->wrapper->gameObject.get() : nullptr;
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* city = Enter();
        ASSERT_TRUE(city);
        MainCityBuildingData b;
        b.buildingId = std::to_string(c.type) + "#1";
        b.type = static_cast<MainCityBuildingType>(c.type);
        const auto target = MainCityTMSceneCtrl::EnterTarget(b);
        ASSERT_TRUE(target);
        // The target is forwarded directly because the answered city has no building of type 8 or
        // 11 to press; its items are of types 1, 3, 9 and 13.
        UIRoot::Forward(target->first, target->second);
        ASSERT_TRUE(pump_until([&] { return c.scene() && !UIRoot::loading(); }));
        // c.scene() turns null as soon as another view is current, which says nothing about the
        // object itself. This reference is kept to tell, after the leave, whether the object was
        // really destroyed.
        eng::Ref<eng::SceneObject> scene(c.scene());
        UIRoot::Forward("CreatePlayer");
        ASSERT_TRUE(pump_until([&] { return !c.scene() && !UIRoot::loading(); }));
        step();
        EXPECT_FALSE(scene) << "no scene stays behind";
        EXPECT_TRUE(OpenMasks().empty());
    }
}

// Checks that a tip opens one mask, and that the mask is closed, its id cleared and the callback
// run once whether or not the unlocked building is on the map. A mask left open would block the
// player's input.
TEST_F(MainCitySceneTest, TheUnlockTipFocusesItsBuildingOrClosesItsMaskWhenThereIsNone) {
    auto* scene = Enter();
    ASSERT_TRUE(scene);
    struct Case {
        const char* unlock;
        const char* building;  // none: no item on the map
    };
    for (const Case& c : {Case{"1", "9#1"}, Case{"3", "3#1"}, Case{"5", "13#1"}, Case{"4", nullptr}}) {
        SCOPED_TRACE(c.unlock);
        zr_calls::record().calls.clear();
        zr_calls::record().args.clear();
        // Made anew in each round, so one round's announced point is not counted in the next.
        testing_support::AnnouncedPoints announced;
        int finished = 0;
        scene->WaitForShowTips(*Unlock(c.unlock), [&] { ++finished; });
        EXPECT_EQ(OpenMasks().size(), 1u);
        // Waits for at least one call and then demands exactly one, so a callback run twice in the
        // same frame is caught and not taken for success.
        ASSERT_TRUE(pump_until([&] { return finished > 0; }, 3));
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(OpenMasks().empty());
        EXPECT_TRUE(scene->maskId.empty()) << "a later tip opens its own mask";
        EXPECT_EQ(announced.points(), (std::vector<std::string>{"MainCityTMScene"}));
        if (c.building) {
            EXPECT_EQ(Played(*scene), (std::vector<std::string>{c.building}));
        } else {
            EXPECT_TRUE(Played(*scene).empty());
        }
        // The effect removes itself 2 s after it began; the next case starts clean.
        advance(2.1);
        EXPECT_TRUE(Played(*scene).empty());
    }
    // "ForwardMainCity" outside a function button is no building: the mask closes, the caller hears it.
    EXPECT_ANY_THROW(scene->WaitForShowTips(*Unlock("2"), nullptr));
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_TRUE(scene->maskId.empty());
}

}  // namespace
