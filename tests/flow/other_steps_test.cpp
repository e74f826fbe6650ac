// The teleport and catch-all steps with the real runner and game server: the
// teleport targets (back, the same map, territory maps, other maps, the
// endless cave), the operators of the catch-all step, its domain dialog with
// the tutorial stack, and the stored forms.
#include <memory>
#include <string>
#include <vector>

#include "data/Cookie.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/TeleportNode.h"
#include "framework/CallRecord.h"
#include "modes/modules/DomainModule.h"
#include "flow/DomainViews.h"
#include "modes/ModeDialogs.h"
#include "modes/ModeViews.h"
#include "player/PlayerModule.h"
#include "player/PlayerNameDialog.h"
#include "services/SessionManagers.h"
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"
#include "tests/flow/flow_runner_fixture.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/cave_campsite.h"
#include "ui/bindings/generated/Dialog.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/res_building_templates.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/core/UIRoot.h"
#include "tests/support/domain_tables.h"
#include "tests/support/domain_templates.h"
#include "tests/support/territory_templates.h"
#include "modes/TerritoryAnimationDialogCtrl.h"
#include "ui/core/HotBaseDialog.h"

namespace flow_testing {
namespace {

// The domain type given to the test's one domain record and expected back from both the unit's
// overlay and the building dialog.
constexpr int kType = 5;

// Fixture on top of the flow runner's: it adds the templates, tables and modules that the steps
// reach when they open dialogs or change views. Tests build a view from a flow of steps, start it,
// pump until it is released, then judge the outcome by the requests the peer received, the probe
// trace and the view stack.
class OtherStepsTest : public FlowRunnerTest {
protected:
    // The base set-up comes first, because the device folder, the peer and the log used here come
    // from it. Templates and tables are in place before the modules and dialogs start.
    void SetUp() override {
        FlowRunnerTest::SetUp();
        const auto store = device_root / "Resources";
        testing_support::WriteMaskTemplate(store);
        // The building dialog the steps open.
        testing_support::WriteResBuildingTemplates(store);
        testing_support::WriteDialogueTemplates(store);
        // The guard view enters behind the cloud cover.
        testing_support::award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab",
                                                        testing_support::adventure_templates::CloudAnimDialogTemplate());
        testing_support::territory_templates::WriteTerritoryTemplates(store);
        testing_support::domain_templates::WriteDomainOverlay(store, OtherNode::kDomainUI);
        std::vector<testing_support::ConfigTable> tables = testing_support::cave_campsite::Tables();
        // Territories 11 and 12 belong to maps 1001 and 1002, which makes a teleport between those
        // two a territory move. Map 1001 is also the one the host dialog shows.
        testing_support::OpenConfigDb(
            device_root / "config_other.db",
            testing_support::WithDomainTables({testing_support::ConfigTable{"t_adv_map_info",
                                          {"id", "GroupId", "mapPath", "catNum", "museumNum"},
                                          {{"1001", "g1", "test/map1001", "", ""}}},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {}},
             testing_support::ConfigTable{"t_territory_info", {"id", "advMapId", "openLevel", "ownerForce"}, {{"11", "1001", "1", ""}, {"12", "1002", "1", ""}}},
             testing_support::ConfigTable{"t_force_info", {"id", "color"}, {}},
             tables[0], tables[1], tables[2], tables[3]}));
        // The teleport to the endless cave enters its view at the campsite.
        testing_support::cave_campsite::Prepare(store, peer);
        domains = testing_support::LoadModule<DomainModule>();
        domains->OnExit();
        Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>());
        Dialogs::Init();
        // The tutorial stack lives in a singleton and would carry entries over from an earlier
        // test. The log is cleared last, so that log checks see nothing of the set-up.
        GuidanceSystemManager::Instance().GuidanceStepStack.clear();
        log->clear();
    }
    // Dialogs and the domain module are cleared while the base fixture still stands; its own
    // teardown comes last.
    void TearDown() override {
        Dialogs::Clear();
        domains->OnExit();
        FlowRunnerTest::TearDown();
    }
    // The unlock tips on show.
    static int Tips() {
        // The dialog table holds weak references. An expired one locks to null, the cast stays
        // null and nothing is counted, so closed tips drop out by themselves.
        int n = 0;
        for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
            n += std::dynamic_pointer_cast<AdvUnlockMapTipsDialogCtrl>(hot.lock()) != nullptr;
        return n;
    }
    static std::shared_ptr<OtherNode> Other(const std::string& word) {
        auto step = std::make_shared<OtherNode>();
        step->_operator = word;
        return step;
    }
    // Replaces the whole stack. The last id is the top: {3, 9} puts 9 above 3.
    static void Stack(std::vector<int> ids) {
        auto& stack = GuidanceSystemManager::Instance().GuidanceStepStack;
        stack.clear();
        for (int id : ids) stack.push_back(std::make_shared<GuidanceConfigData>(GuidanceConfigData{id}));
    }
    // Ids from bottom to top, in the same order Stack takes them, so the two can be compared
    // directly.
    static std::vector<int> StackIds() {
        std::vector<int> out;
        for (const auto& e : GuidanceSystemManager::Instance().GuidanceStepStack) out.push_back(e->Id());
        return out;
    }
    // Waits until no flow is admitted and no view is changing.
    bool Released() {
        // Both conditions count: a navigation may still be loading its view after the manager has
        // let the flow go.
        return pump_until_frozen([&] { return FlowManager::current() == nullptr && !UIRoot::loading(); });
    }
    // An empty stack gives an empty name, so a check that a view is not on top also passes when no
    // view is open.
    static std::string TopView() { return UIRoot::stack().empty() ? "" : UIRoot::stack().back()->cmd; }
    void AnswerCompletion() {
        // Completion and failure are both answered at once, so a flow can leave the manager
        // whichever way it ends. A test that needs to hold an answer back replaces the rule
        // afterwards.
        peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
    }

    // Kept so that a test can give the module new domain records or empty it between cases.
    std::shared_ptr<DomainModule> domains;
};

// Each operator runs as the first step with a probe behind it. The flow's outcome is read from
// which of the two end requests, completion or failure, grew by one.
TEST_F(OtherStepsTest, TheOperatorsThatEndAtOnceDoTheirActionAndEndTheFlowByTheirOutcome) {
    struct Case {
        std::string word;
        std::vector<int> stackBefore;
        std::vector<int> stackAfter;
        bool completes;  // false: the flow fails
    };
    // Finishing the current tutorial takes one entry off the top, {3, 9} to {3}, and still
    // succeeds on an empty stack. Breaking off and an unknown word both fail the flow.
    const Case cases[] = {
        {OtherNode::BREAK, {}, {}, false},
        {OtherNode::GUIDANCE_FORCEFINISHCUR, {}, {}, true},
        {OtherNode::GUIDANCE_FORCEFINISHCUR, {3, 9}, {3}, true},
        {OtherNode::CAT_EVENT_COMPLETE, {}, {}, true},
        {"不认识的词", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Stack(c.stackBefore);
        AnswerCompletion();
        // The peer keeps the requests of earlier cases, so each case compares against the counts
        // taken before it started.
        const size_t completions = peer.requests_for(cmd::adv_flow_completed::kCommand).size();
        const size_t fails = peer.requests_for(cmd::flow_fail::kCommand).size();
        auto view = View({MakeFlow({Other(c.word), Probe("after")})});
        StartWith(*view);
        step(4);
        ASSERT_TRUE(Released());
        EXPECT_EQ(StackIds(), c.stackAfter);
        const auto done = peer.requests_for(cmd::adv_flow_completed::kCommand);
        EXPECT_EQ(done.size(), completions + (c.completes ? 1 : 0));
        EXPECT_EQ(peer.requests_for(cmd::flow_fail::kCommand).size(), fails + (c.completes ? 0 : 1));
        if (c.word == OtherNode::CAT_EVENT_COMPLETE) {
            // The key must be present with a null value; a missing key would be a different
            // message to the server.
            ASSERT_FALSE(done.empty());
            ASSERT_TRUE(done.back()["data"].contains("Cat"));
            EXPECT_TRUE(done.back()["data"]["Cat"].is_null());
        }
        if (c.word == "不认识的词") {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, "unknown operator"));
        }
        // The trace is shared between cases, and the view must be gone before the next case builds
        // its own.
        Trace().clear();
        eng::destroy_now(*view->gameObject);
    }
}

TEST_F(OtherStepsTest, AFlowOpeningWithTheImperialTombNavigatesToTheGuardView) {
    // A flow opening with the imperial tomb navigates: no step runs, nothing is
    // reported, and the close-down empties the cookie and opens the tomb.
    Cookie::SetPublic(OtherNode::kTombCookie, std::string("3_4"));
    AnswerCompletion();
    // Counts taken before the tap; they must be unchanged at the end, which shows that the flow
    // was neither started nor completed on the server.
    const size_t starts = peer.requests_for(cmd::flow_start::kCommand).size();
    const size_t completions = peer.requests_for(cmd::adv_flow_completed::kCommand).size();
    auto tomb = View({MakeFlow({Other(OtherNode::IMPERIAL_TOMB_INFO), Probe("after")})});
    Trace().clear();
    // The unit is tapped directly, because this flow navigates instead of running its steps.
    tomb->DoHandler();
    // The guard view is entered behind the cloud cover, which closes in 1 s of play time.
    ASSERT_TRUE(pump_until([&] { return FlowManager::current() == nullptr && !UIRoot::loading(); }));
    EXPECT_EQ(TopView(), "MiracleBuildingGuard");
    // The cookie is emptied, not removed: reading it gives an empty text.
    EXPECT_EQ(Cookie::GetPublic(OtherNode::kTombCookie), Cookie::Value(std::string()));
    EXPECT_EQ(peer.requests_for(cmd::flow_start::kCommand).size(), starts);
    EXPECT_EQ(peer.requests_for(cmd::adv_flow_completed::kCommand).size(), completions);
    // The probe behind the tomb step must not show up in any trace line.
    for (const auto& line : Trace()) EXPECT_EQ(line.find("after"), std::string::npos) << line;
    eng::destroy_now(*tomb->gameObject);
}

// (Apart from the tomb's case: the guard view it enters shows a map of its own.)
TEST_F(OtherStepsTest, TheNavigatingOperatorsOpenTheirViewsAtTheirMoment) {
    // The dynasty unlock once the flow has finished: the tip, then the territory map.
    AnswerCompletion();
    // The step itself shows nothing. It leaves a mark on the runner, and the tip appears once the
    // flow has completed; the territory map follows when the tip closes.
    auto dynasty = View({MakeFlow({Other(OtherNode::DynastyUnlock), Probe("after")})});
    StartWith(*dynasty);
    step();
    EXPECT_EQ(Tips(), 0);
    // The request is already held by the runner while no tip is open yet.
    EXPECT_TRUE(static_cast<bool>(RunnerOf(*dynasty)->dynastyUnlock));
    step(3);
    ASSERT_TRUE(Released());
    EXPECT_EQ(Tips(), 1);
    EXPECT_NE(TopView(), "Territory") << "the territory map opens when the tip has closed";
    // Steps until the tip closes by itself, with a bound of 200 so that a tip that stays open
    // fails the next check instead of hanging the test.
    for (int i = 0; i < 200 && Tips() == 1; ++i) step();
    EXPECT_EQ(Tips(), 0);
    ASSERT_FALSE(UIRoot::stack().empty());
    EXPECT_EQ(TopView(), "Territory");
    // The view's parameter is JSON that asks for the unlock animation; opening the territory map
    // without it would lose that animation.
    ASSERT_TRUE(UIRoot::stack().back()->objParam.holds<eng::Json>());
    EXPECT_EQ(UIRoot::stack().back()->objParam.get<eng::Json>(), (eng::Json{{"needShowDynastyUnlockAnim", true}}));
    eng::destroy_now(*dynasty->gameObject);

    // The main city when the flow leaves the manager, also after a failure,
    // once however often the step ran.
    AnswerCompletion();
    // The failure's answer waits, so the flow cannot leave before it is released.
    peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Later, "", eng::Json::object()));
    // One node placed twice in the flow, so the step runs two times and must still lead to a
    // single change of view. The break behind it makes the flow fail.
    auto city = Other(OtherNode::MAIN_CITY);
    // (Not first: a first step whose text names the main city makes a navigation flow.)
    auto view = View({MakeFlow({Probe("first"), city, city, Other(OtherNode::BREAK)})});
    const size_t fails = peer.requests_for(cmd::flow_fail::kCommand).size();
    StartWith(*view);
    // The failure has been sent but its answer is held back. This is the moment to check that the
    // flow is still current and the city not yet open.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(cmd::flow_fail::kCommand).size() > fails; }));
    EXPECT_NE(FlowManager::current(), nullptr);
    EXPECT_NE(TopView(), "MainCity") << "not before the flow has left";
    // Releasing the held answer lets the flow leave the manager, and that is what opens the city.
    peer.release_later(1);
    ASSERT_TRUE(Released());
    EXPECT_EQ(TopView(), "MainCity");
    eng::destroy_now(*view->gameObject);
    // The forward went with that flow: the next flow leaves the view alone.
    UIRoot::Forward(TerritoryView::Command);
    ASSERT_TRUE(Released());
    AnswerCompletion();
    // A plain flow with no navigation. If the earlier forward were still registered, its end would
    // put the main city over the territory map.
    auto next = View({MakeFlow({Probe("next")})});
    StartWith(*next);
    step(2);
    ASSERT_TRUE(Released());
    EXPECT_EQ(TopView(), "Territory");
    eng::destroy_now(*next->gameObject);
}

// Covers steps that stay running until something outside answers them, and the case where the kill
// effect must not wait because its object is inactive.
TEST_F(OtherStepsTest, TheWaitingOperatorsEndByTheirAnswers) {
    // The naming dialog opens; the name the server takes ends the step, and
    // the flow lets the next one in.
    testing_support::WriteAwardDialogTemplates(device_root / "Resources");
    AnswerCompletion();
    // Two answers are needed: the rename is accepted here, and the player information that follows
    // carries the new nickname.
    peer.reply(PlayerNameDialog::kRename, Rule(Rule::Kind::Now, "", eng::Json{{"state", "Ok"}}));
    const eng::Json renamed{{"player_id", "p-1"}, {"uid", "u-1"}, {"role_id", "r2"}, {"sex", 1}, {"frame_id", "3"},
                            {"player_nickname", "小明"}, {"petId", ""}, {"total_fighting", 0},
                            {"total_fighting_update_time", 0}, {"player_level", 6}, {"isRobot", "false"}};
    peer.reply("main.logic_player_information.on_updatePlayerInfo",
               Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", "False"}, {"playerInfo", renamed}}));
    {
        auto name = Other(OtherNode::NAME);
        auto view = View({MakeFlow({name})});
        StartWith(*view);
        step(3);
        // Still running after three steps, since nobody has confirmed a name yet.
        EXPECT_EQ(name->status, Node::EStatus::RUNNING);
        auto dialogs = HotGameObjectExt::GetHotComponentsInChildren<PlayerNameDialog>(*UIRoot::Instance()->gameObject, true);
        ASSERT_EQ(dialogs.size(), 1u);
        auto dialog = dialogs[0];
        // The dialog exists before its bound fields do, so the input field may be touched only
        // after this wait.
        ASSERT_TRUE(pump_until([&] { return dialog->wrapper && dialog->wrapper->InputField_name; }));
        dialog->wrapper->InputField_name->set_text("小明");
        dialog->OnClickConfirm();
        ASSERT_TRUE(pump_until([&] { return name->status != Node::EStatus::RUNNING; }));
        EXPECT_EQ(name->status, Node::EStatus::SUCCESS);
        // The request's key is spelt "newNikeName"; the comparison is exact, so the spelling is
        // part of the message.
        EXPECT_EQ(peer.requests_for(PlayerNameDialog::kRename).back()["data"], (eng::Json{{"newNikeName", "小明"}}));
        ASSERT_TRUE(Released());
        eng::destroy_now(*view->gameObject);
    }

    // The kill effect never waits on a flow object that is not in the scene.
    AnswerCompletion();
    auto bomb = Other(OtherNode::BOMB);
    auto view = View({MakeFlow({bomb, Probe("after")})});
    StartWith(*view);
    // The object goes inactive after the start but before the frames are stepped, so the effect
    // finds its target out of the scene.
    RunnerOf(*view)->gameObject->set_active(false);
    step(2);
    // "start after" is 11 characters long; what follows it in the trace line is ignored. An empty
    // trace gives an empty text and fails the check instead of reading a missing entry.
    EXPECT_EQ(Trace().empty() ? "" : Trace().front().substr(0, 11), "start after");
    EXPECT_EQ(OpenLoadingMasks(), 0u);
    EXPECT_EQ(RunnerOf(*view)->gameObject->get<ParticleEffectPlayCtrl>(), nullptr) << "no effect played";
    eng::destroy_now(*view->gameObject);
}

// The step has to end by itself when its dialog cannot be built; otherwise the flow would stay
// current and block the next one.
TEST_F(OtherStepsTest, TheNamingStepFailsNamingTheErrorWhenItsDialogHasNoTemplate) {
    // No template written: the dialog cannot be made.
    AnswerCompletion();
    const size_t fails = peer.requests_for(cmd::flow_fail::kCommand).size();
    auto view = View({MakeFlow({Other(OtherNode::NAME), Probe("after")})});
    StartWith(*view);
    step(4);
    ASSERT_TRUE(Released()) << "the step does not wait";
    EXPECT_EQ(peer.requests_for(cmd::flow_fail::kCommand).size(), fails + 1) << "the flow fails";
    bool named = false;
    // One log line must both begin with the step's name and mention the dialog; two separate lines
    // with one part each would not do.
    for (const std::string& text : log->texts(eng::LogLevel::Error))
        named = named || (text.rfind("取名字: ", 0) == 0 && text.find("PlayerNameDialog") != std::string::npos);
    EXPECT_TRUE(named) << "the error names the dialog";
    EXPECT_TRUE(HotGameObjectExt::GetHotComponentsInChildren<PlayerNameDialog>(*UIRoot::Instance()->gameObject, true).empty())
        << "no empty dialog stays";
    EXPECT_EQ(OpenLoadingMasks(), 0u);
    eng::destroy_now(*view->gameObject);
}

// Follows the effect through its life: while it plays, the step runs, one mask is open and the
// next step waits; when it ends, the mask closes and the flow goes on to its completion.
TEST_F(OtherStepsTest, TheKillEffectPlaysOnTheRunningFlowsObjectUnderAMaskAndTheFlowGoesOnWhenItEnds) {
    namespace tpl = testing_support::award_templates;
    // The effect is a single particle system lasting 0.5, short enough to play to its end within
    // the test.
    tpl::WriteTemplate(device_root / "Resources", OtherNode::kBombEffect,
                       tpl::Node("ef_ui_gwzs", {{{"type", "ParticleSystem"}, {"duration", 0.5}}}));
    AnswerCompletion();
    const size_t done = peer.requests_for(cmd::adv_flow_completed::kCommand).size();
    auto bomb = Other(OtherNode::BOMB);
    auto view = View({MakeFlow({bomb, Probe("after")})});
    FlowItem* runner = RunnerOf(*view);
    StartWith(*view);
    step(2);
    EXPECT_EQ(bomb->status, Node::EStatus::RUNNING);
    EXPECT_EQ(OpenLoadingMasks(), 1u);
    // The player is looked up on the runner's own object, the same place where the inactive case
    // expects none.
    auto* player = runner->gameObject->get<ParticleEffectPlayCtrl>();
    ASSERT_NE(player, nullptr) << "played on the running flow's object";
    ASSERT_TRUE(player->EffectGO());
    EXPECT_EQ(player->EffectGO()->name(), "ef_ui_gwzs");
    // Other trace lines are allowed here; just the start of the following probe would mean the
    // step had ended early.
    for (const auto& t : Trace()) EXPECT_NE(t.rfind("start after", 0), 0u) << "the flow waits for the effect";

    // Half a second of effect, then the mask goes and the next step starts.
    step(45);
    EXPECT_EQ(OpenLoadingMasks(), 0u);
    ASSERT_FALSE(Trace().empty());
    EXPECT_EQ(Trace().front().substr(0, 11), "start after");
    ASSERT_TRUE(Released());
    EXPECT_EQ(peer.requests_for(cmd::adv_flow_completed::kCommand).size(), done + 1);
    eng::destroy_now(*view->gameObject);
}

// Starting the step opens the building dialog and takes tutorials off the stack at once; hiding
// the dialog is what ends the step. How many entries go depends on whether the domain has heroes
// at work.
TEST_F(OtherStepsTest, TheDomainOperatorOpensTheBuildingDialogAndClearsTheTutorialsOfItsState) {
    struct Case {
        const char* heroes;
        std::vector<int> before;
        std::vector<int> after;
    };
    // Entries are removed when 8 is on top. Without heroes one goes: {3, 9, 8} to {3, 9}. With
    // heroes up to three go: {3, 9, 7, 8} to {3}, and {9, 8} stops at empty. In {8, 3} the top is
    // 3, so the 8 below it stays.
    const Case cases[] = {
        {"", {3, 9, 8}, {3, 9}},     // Idle: the one entry
        {"h1", {3, 9, 7, 8}, {3}},   // Work: three
        {"h1", {9, 8}, {}},          // Work with fewer: down to empty
        {"", {8, 3}, {8, 3}},        // another step on top: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroes + std::string("/") + std::to_string(c.before.size()));
        // The module is emptied before each Init, so that the heroes of one case cannot decide the
        // state of the next.
        domains->OnExit();
        domains->Init(eng::Json(), eng::Json::array({{{"type", kType}, {"heroes", c.heroes}, {"items", "u-0002"}}}));
        Stack(c.before);
        AnswerCompletion();
        auto info = Other(OtherNode::DOMAIN_INFO);
        auto view = View({MakeFlow({info})});
        // The overlay is looked for before the flow starts: it comes with the runner, not with the
        // step.
        auto ui = HotGameObjectExt::GetHotComponentInChildren<DomainUI>(*RunnerOf(*view)->gameObject);
        ASSERT_TRUE(ui) << "the domain's overlay when the runner shows";
        EXPECT_EQ(ui->type, kType);
        StartWith(*view);
        step();
        EXPECT_EQ(StackIds(), c.after);
        auto building = Dialogs::AdventureResBuildingDialog();
        ASSERT_TRUE(building);
        EXPECT_TRUE(building->shown());
        EXPECT_EQ(building->type, kType);
        EXPECT_EQ(info->status, Node::EStatus::RUNNING);
        // Hiding the dialog stands for the player closing it, and the step ends through the
        // handler it had put on the hide.
        building->Hide();
        step(2);
        EXPECT_EQ(info->status != Node::EStatus::RUNNING, true);
        ASSERT_TRUE(Released());
        // The test starts with no completions and each case adds one, so the case's index plus one
        // is the total: the third case expects 3.
        EXPECT_EQ(peer.requests_for(cmd::adv_flow_completed::kCommand).size(), &c - cases + 1);
        // The handler went with the hide: a later hide ends nothing.
        EXPECT_EQ(building->onHide.Count(), 0);
        eng::destroy_now(*view->gameObject);
    }

    // No domain on the unit: the flow fails.
    domains->OnExit();
    AnswerCompletion();
    const size_t fails = peer.requests_for(cmd::flow_fail::kCommand).size();
    // With the domain records gone the same step has no building to open, so it must end in a
    // failure instead of waiting for a hide.
    auto view = View({MakeFlow({Other(OtherNode::DOMAIN_INFO)})});
    StartWith(*view);
    step(2);
    ASSERT_TRUE(Released());
    EXPECT_EQ(peer.requests_for(cmd::flow_fail::kCommand).size(), fails + 1);
    eng::destroy_now(*view->gameObject);
}

// The first part runs a whole flow to show that the move waits for the completion. The later parts
// call changeView directly, without a flow, to go through the kinds of target.
TEST_F(OtherStepsTest, TheTeleportStepTellsTheRunnerAndMovesAfterTheFlow) {
    auto host = Dialogs::TilemapDialog();
    ASSERT_TRUE(host);
    // The current map decides what counts as the same map below, so it is pinned first.
    ASSERT_EQ(TilemapDialog::Current_Map_ID(), std::optional<std::string>("1001"));
    // The local army the map dialog places when it loads a map.
    auto army = eng::SceneObject::create("army");
    // Assigned by hand here, because the same-map teleport moves this army and reads its tile.
    host->LocalPlayerCtrl = HotGameObjectExt::AddHotComponent<AdvPlayerItem>(*army);
    ASSERT_TRUE(host->LocalPlayerCtrl);

    // Back to the previous view whatever the map says; the step ends at once.
    auto back = std::make_shared<TeleportNode>();
    // A map and a tile are set as well, to show that going back wins over both: the army's map
    // 1001 would otherwise be a same-map target.
    back->isBackPreView = true;
    back->mapId = "1001";
    back->tileId = "3_7";
    AnswerCompletion();
    auto view = View({MakeFlow({Probe("first"), back})});
    StartWith(*view);
    step(2);
    // The step hands itself to the runner and ends; the view changes only after the flow is done,
    // which the empty stack confirms.
    EXPECT_EQ(RunnerOf(*view)->teleportNode, back);
    EXPECT_TRUE(UIRoot::stack().empty()) << "nothing before the completion";
    ASSERT_TRUE(Released());
    EXPECT_EQ(TopView(), "MainCity") << "back from the first view";
    eng::destroy_now(*view->gameObject);

    // The endless cave, which is no territory map.
    auto cave = std::make_shared<TeleportNode>();
    // Map 190 has no territory record, so the move goes to the cave's own view, with the parameter
    // true.
    cave->mapId = "190";
    cave->changeView();
    EXPECT_EQ(TopView(), "EndlessCave");
    ASSERT_TRUE(UIRoot::stack().back()->objParam.holds<bool>());
    EXPECT_TRUE(UIRoot::stack().back()->objParam.get<bool>());

    // Both maps territory maps: the change-map animation under a mask.
    auto territory = std::make_shared<TeleportNode>();
    territory->mapId = "1002";
    territory->tileId = "2_2";
    // The territory view asks for its information on opening; this answer is used once and lists
    // no territories of the player.
    peer.reply_once(TerritoryHelper::kInfoCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"playerTerritoryInfo", eng::Json::array()}, {"isFirst", false}}));
    territory->changeView();
    std::shared_ptr<TerritoryAnimationDialogCtrl> move;
    // The move is found by its type among the open dialogs, as changeView returns nothing to hold
    // on to.
    for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
        if (auto d = std::dynamic_pointer_cast<TerritoryAnimationDialogCtrl>(hot.lock())) move = d;
    ASSERT_TRUE(move) << "the territory dialog plays the move";
    EXPECT_EQ(move->curMapId, 1001);
    EXPECT_EQ(move->targetMapId, 1002);
    EXPECT_TRUE(pump_until_frozen([&] { return OpenLoadingMasks() == 0; })) << "released as the move starts";
    // 60 steps of 0.05 s make 3 s, enough for the animation to finish and its dialog to be
    // destroyed.
    step(60, 0.05f);
    EXPECT_TRUE(!move->gameObject) << "gone after its move";
    EXPECT_EQ(OpenLoadingMasks(), 0u) << "closed once the animation ended";

    // The same map (ten columns): row 3, column 7 is tile 37, at once.
    auto here = std::make_shared<TeleportNode>();
    here->mapId = "1001";
    here->tileId = "3_7";
    here->changeView();
    // Tile number = row * columns + column: 3 * 10 + 7 = 37. No stepping is needed, as the army is
    // placed at once.
    EXPECT_EQ(host->LocalPlayerCtrl->sprite()->locationTile(), 37);

    // Bad targets on the same map: logged, nobody moves.
    for (const char* tile : {"37", "a_7", "3_", "99_99"}) {
        // Four ways to miss: no separator, a row that is no number, no column, and a well-formed
        // place outside the map.
        SCOPED_TRACE(tile);
        // Cleared for each target, so the message found must come from this one.
        log->clear();
        auto bad = std::make_shared<TeleportNode>();
        bad->mapId = "1001";
        bad->tileId = tile;
        bad->changeView();
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "传送: no tile"));
        // Still 37 from the good teleport before. For the text "37" the position alone proves
        // little, so the log line carries that case.
        EXPECT_EQ(host->LocalPlayerCtrl->sprite()->locationTile(), 37);
    }
    eng::destroy_now(*army);
}

// The stored text is compared whole, so the names and the order of the fields are fixed along with
// the values. Existing map files depend on these keys.
TEST_F(OtherStepsTest, TheTwoKindsAreStoredUnderTheirKeysAndReadBack) {
    auto teleport = std::make_shared<TeleportNode>();
    teleport->level = 2;
    teleport->mapId = "1002";
    teleport->tileId = "3_7";
    teleport->isBackPreView = true;
    const eng::Json stored = teleport->Write();
    EXPECT_EQ(eng::json::dump(stored),
              R"({"key":"传送","level":2,"mapId":"1002","tileId":"3_7","isBackPreView":true})");
    TeleportNode readBack;
    readBack.Read(stored);
    // The description is built from the map and tile that were read back, so it checks those two
    // fields as well.
    EXPECT_EQ(readBack.log(), "传送至map:1002,tileId:3_7");
    EXPECT_TRUE(readBack.isBackPreView);
    EXPECT_EQ(readBack.level, 2);

    auto other = Other(OtherNode::CAT_EVENT_COMPLETE);
    // The operator is stored as its own word under "_operator", so changing a word would make
    // stored steps unknown.
    EXPECT_EQ(eng::json::dump(other->Write()), R"({"key":"其他","level":0,"_operator":"躲猫猫事件完成"})");
    OtherNode otherBack;
    otherBack.Read(other->Write());
    EXPECT_EQ(otherBack.log(), "其他操作:躲猫猫事件完成");
    // The size and both ends of the operator list are pinned; adding or moving a word at either
    // end shows up here.
    EXPECT_EQ(OtherNode::operators.size(), 9u);
    EXPECT_EQ(OtherNode::operators.front(), "跳出");
    EXPECT_EQ(OtherNode::operators.back(), "躲猫猫事件完成");

    // The map file's step texts make the two kinds.
    auto flow = std::make_shared<Flow>();
    flow->Read(eng::json::parse(R"({"name":"n","conditions":[],"nodes":[{"key":"传送","level":0,"mapId":"1","tileId":"1_1"},
        {"key":"其他","level":0,"_operator":"跳出"}]})"));
    ASSERT_EQ(flow->nodes().size(), 2u);
    // The "key" text alone picks the class. A wrong kind makes the cast null and fails the check.
    EXPECT_TRUE(std::dynamic_pointer_cast<TeleportNode>(flow->nodes()[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<OtherNode>(flow->nodes()[1]));
}

}  // namespace
}  // namespace flow_testing
