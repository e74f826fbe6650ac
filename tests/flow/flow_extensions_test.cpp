// The step builders: the kind and fields of each, nothing appended until the
// caller appends, the dialogue lines read with the id bound as a value, and
// the code steps' actions (the won battle, the next mission step, the domain
// pop-up and dispatch dialogs, the forward) run in flows against the real
// game server.
#include <memory>
#include <string>
#include <vector>

#include "battle/BaseBattleDialog.h"
#include "flow/DialogNode.h"
#include "flow/FlowExtensions.h"
#include "flow/steps/BattleNode.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/DomainSteps.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/TeleportNode.h"
#include "flow/steps/ValueSteps.h"
#include "framework/HotBehaviour.h"
#include "modes/modules/DomainModule.h"
#include "modes/ModeDialogs.h"
#include "tilemap/TilemapUtils.h"
#include "tests/flow/flow_choice_fixture.h"
#include "tests/flow/flow_steps_fixture.h"
#include "ui/core/UIRoot.h"

namespace flow_testing {
namespace {

using FE = FlowExtensions;

// Gives typed access to a step for checking its fields. A wrong kind or a null step throws with
// the key it found, so the failure names the step instead of crashing on a null pointer.
template <class T>
T& As(const std::shared_ptr<Node>& node) {
    auto* typed = dynamic_cast<T*>(node.get());
    if (!typed) throw std::runtime_error("wrong kind " + (node ? node->key() : std::string("<none>")));
    return *typed;
}

// Whether the probe `tag` has started.
bool Started(const std::string& tag) {
    // The space after the tag is part of the match, so looking for "a" does not find a line that
    // starts "start after ".
    for (const auto& t : Trace())
        if (t.rfind("start " + tag + " ", 0) == 0) return true;
    return false;
}

class FlowExtensionsTest : public FlowStepsTest {};

TEST_F(FlowExtensionsTest, EachBuilderMakesItsKindWithItsFieldsAndAppendsNothing) {
    // Every builder below gets this one flow, so a single check after the table covers them all.
    Flow flow;
    Variable story;
    // The index and the value are checked folded into one number: 4 * 100 + 9 = 409.
    story.index = 4;
    struct Case {
        const char* name;
        std::shared_ptr<Node> node;
        std::string key;
        std::function<void(const std::shared_ptr<Node>&)> fields;
    };
    // The builders run while this table is being filled, before any check. Several of them share a
    // kind, such as 其他 or 自定义节点, so the key alone does not identify a builder. The last column
    // therefore checks what sets it apart, such as the operator text, a name or the presence of an
    // action.
    const std::vector<Case> cases{
        {"Teleport", FE::Teleport(flow, "1002", "3_7"), "传送",
         [](auto& n) { EXPECT_EQ(As<TeleportNode>(n).mapId + "/" + As<TeleportNode>(n).tileId, "1002/3_7"); }},
        {"ShowNPCEmotion", FE::ShowNPCEmotion(flow, "npc", Emotion(2), 1.5f), "表情",
         [](auto& n) {
             EXPECT_EQ(As<EmotionNode>(n).id, "npc");
             EXPECT_EQ(As<EmotionNode>(n).emotion, Emotion(2));
             EXPECT_FLOAT_EQ(As<EmotionNode>(n).duration, 1.5f);
         }},
        {"ShowDialog", FE::ShowDialog(flow, "d7"), "对话",
         [](auto& n) {
             // The size is asserted first because the next line indexes the list; a failure here
             // leaves this lambda only, and the remaining cases still run.
             ASSERT_EQ(As<DialogNode>(n).dialogs.size(), 1u);
             EXPECT_EQ(As<DialogNode>(n).dialogs[0].Content, "好物");
         }},
        {"SetValue", FE::SetValue(flow, story, 9), "变量操作",
         [](auto& n) { EXPECT_EQ(As<ChangeValueNode>(n).index * 100 + As<ChangeValueNode>(n).value, 409); }},
        {"Switch", FE::Switch(flow, ToggleValue::C), "修改独立开关",
         [](auto& n) { EXPECT_EQ(As<SwitchNode>(n).toggle, ToggleValue::C); }},
        {"Break", FE::Break(flow), "其他", [](auto& n) { EXPECT_EQ(As<OtherNode>(n)._operator, "跳出"); }},
        {"EnterBattle", FE::EnterBattle(flow, "10098"), "战斗", [](auto& n) { EXPECT_EQ(As<BattleNode>(n).battleId, "10098"); }},
        {"Battle", FE::Battle(flow, "10099"), "战斗", [](auto& n) { EXPECT_EQ(As<BattleNode>(n).battleId, "10099"); }},
        {"WinBattle", FE::WinBattle(flow, "10098"), "自定义节点", [](auto& n) { EXPECT_EQ(As<CustomNode>(n).name, ""); }},
        {"Reward", FE::Reward(flow, "1,2,100"), "获得奖励",
         [](auto& n) {
             EXPECT_EQ(As<RewardNode>(n).rewards, "1,2,100");
             // The pickup builder makes the same kind of step, and the type is what tells the two
             // apart.
             EXPECT_EQ(As<RewardNode>(n).type, RewardType::Normal);
         }},
        {"OnPickupItemTrigger", FE::OnPickupItemTrigger(flow, "1,2,5"), "获得奖励",
         [](auto& n) { EXPECT_EQ(As<RewardNode>(n).type, RewardType::Pickup); }},
        {"Random", FE::Random(flow, 3), "随机", [](auto& n) { EXPECT_EQ(As<RandomNode>(n).count, 3); }},
        {"Select", FE::Select(flow, "h", "n", "d", {OptionData(), OptionData()}), "选择",
         [](auto& n) {
             // Joined in order, so two swapped arguments would show up as a different text.
             EXPECT_EQ(As<SelectNode>(n).head + As<SelectNode>(n).name + As<SelectNode>(n).desc, "hnd");
             EXPECT_EQ(As<SelectNode>(n).options.size(), 2u);
         }},
        {"Submit", FE::Submit(flow, "粮", "5,2,100"), "提交",
         [](auto& n) { EXPECT_EQ(As<SubmitNode>(n).title + "/" + As<SubmitNode>(n).resources, "粮/5,2,100"); }},
        {"ShowOccupyAnim", FE::ShowOccupyAnim(flow, "1001"), "地图占领", [](auto& n) { EXPECT_EQ(As<MapOccupyNode>(n).mapId, "1001"); }},
        {"ShowDynastyUnlock", FE::ShowDynastyUnlock(flow), "其他", [](auto& n) { EXPECT_EQ(As<OtherNode>(n)._operator, "解锁朝代"); }},
        {"UnlockFunction", FE::UnlockFunction(flow, "49"), "解锁功能",
         [](auto& n) { EXPECT_EQ(As<UnlockFunctionNode>(n).functionId, "49"); }},
        {"ShowAlert", FE::ShowAlert(flow, "7"), "提示框", [](auto& n) { EXPECT_EQ(As<AlertNode>(n).text, "7"); }},
        {"Forward", FE::Forward(flow, "Shop", eng::Json{{"shopId", 3}}), "自定义节点",
         [](auto& n) { EXPECT_EQ(As<CustomNode>(n).name, "forward"); }},
        {"OccupyDomain", FE::OccupyDomain(flow, 5), "占领建筑", [](auto& n) { EXPECT_EQ(As<OccupyDomainNode>(n).type, 5); }},
        {"NameGuidance", FE::NameGuidance(flow), "其他", [](auto& n) { EXPECT_EQ(As<OtherNode>(n)._operator, "取名字"); }},
        {"ShowDomainInfo", FE::ShowDomainInfo(flow), "其他", [](auto& n) { EXPECT_EQ(As<OtherNode>(n)._operator, "查看领地"); }},
        {"ShowDomainDialog", FE::ShowDomainDialog(flow), "自定义节点", [](auto& n) { EXPECT_TRUE(As<CustomNode>(n).action); }},
        {"ShowDispatchDialog", FE::ShowDispatchDialog(flow), "自定义节点", [](auto& n) { EXPECT_TRUE(As<CustomNode>(n).action); }},
        {"MissionProgress", FE::MissionProgress(flow, "main", 4), "任务进度",
         [](auto& n) { EXPECT_EQ(As<MissionProgressNode>(n).id + std::to_string(As<MissionProgressNode>(n).progress), "main4"); }},
        {"MissionNext", FE::MissionNext(flow, "main"), "自定义节点", [](auto& n) { EXPECT_EQ(As<CustomNode>(n).name, ""); }},
        {"Bomb", FE::Bomb(flow), "其他", [](auto& n) { EXPECT_EQ(As<OtherNode>(n)._operator, "斩杀效果"); }},
    };
    // Pins the length of the table; a case added or removed has to change this number too.
    EXPECT_EQ(cases.size(), 27u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.node);
        EXPECT_EQ(c.node->key(), c.key);
        c.fields(c.node);
    }
    EXPECT_TRUE(flow.nodes().empty()) << "a builder appends nothing";

    // Appending inside a group gives the raised level.
    flow.GroupStart("g");
    // The group start is itself a node at the front of the list, so the size is 2 after one
    // append. The appended step takes the raised level 1 from the flow, not from its builder.
    flow.Append(cases[0].node);
    EXPECT_EQ(flow.nodes().size(), 2u);
    EXPECT_EQ(flow.nodes().back()->level, 1);
}

TEST_F(FlowExtensionsTest, TheDialogueLinesAreReadWithTheIdAsAValue) {
    Flow flow;
    // Pasted into the query text, this id would match every row and bring back the line of d7.
    // Bound as a value it equals no id, so the list is empty, just as for the plain unknown id
    // below.
    EXPECT_TRUE(As<DialogNode>(FE::ShowDialog(flow, "1' OR '1'='1")).dialogs.empty());
    EXPECT_TRUE(As<DialogNode>(FE::ShowDialog(flow, "none")).dialogs.empty());
    // Shows that the table does hold a line, so the two empty results above come from the ids.
    EXPECT_EQ(As<DialogNode>(FE::ShowDialog(flow, "d7")).dialogs.size(), 1u);
}

TEST_F(FlowExtensionsTest, TheNextMissionStepSendsTheStoredProgressPlusOne) {
    struct Case {
        const char* stored;  // none: no progress
        int sent;
        const char* error;
    };
    // A stored 3 sends 4, and no stored progress counts as 0 and sends 1. The last case sends 4 as
    // well, but the server refuses it.
    const Case cases[] = {{"3", 4, ""}, {nullptr, 1, ""}, {"3", 4, "任务已完成"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sent) + c.error);
        // Drops the progress left by the round before. Without this the second case would start
        // from 4 and not from nothing.
        missions->OnExit();
        if (c.stored) missions->UpdateMission(eng::Json{{"key", "main"}, {"progress", std::stoi(c.stored)}});
        const bool fails = std::string(c.error) != "";
        if (fails)
            peer.reply(cmd::flow_mission_node::kCommand, Rule(Rule::Kind::Now, c.error));
        else
            peer.reply(cmd::flow_mission_node::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"key", "main"}, {"progress", c.sent}}));
        peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // The peer keeps its requests across rounds, so each round compares with the counts taken
        // here.
        const size_t before = peer.requests_for(cmd::flow_mission_node::kCommand).size();
        const size_t failed = peer.requests_for(cmd::flow_fail::kCommand).size();
        Flow scratch;
        // The builder gets a scratch flow while the step runs in another one, which works because
        // this action does not need the flow it was built with.
        auto next = FE::MissionNext(scratch, "main");
        auto view = View({MakeFlow({next})});
        StartWith(*view);
        step(3);
        ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
        const auto sent = peer.requests_for(cmd::flow_mission_node::kCommand);
        ASSERT_EQ(sent.size(), before + 1);
        // The whole body is compared, so an extra field in the request fails too.
        EXPECT_EQ(sent.back()["data"], (eng::Json{{"key", "main"}, {"progress", c.sent}}));
        EXPECT_EQ(peer.requests_for(cmd::flow_fail::kCommand).size(), failed + (fails ? 1 : 0)) << "an error fails the flow";
        // The stored progress moves only with a successful answer; after an error it is still the
        // 3 set at the top of the round.
        EXPECT_EQ(missions->GetProgress("main"), fails ? 3 : c.sent);
        if (fails) {
            EXPECT_TRUE(log->has(eng::LogLevel::Info, c.error)) << "the toast";
        }
        eng::destroy_now(*view->gameObject);
    }
}

TEST_F(FlowExtensionsTest, TheDomainDialogsNeedADomainAndTheForwardNavigates) {
    // The exit after loading empties the domain data, so the unit u-0002 belongs to no domain in
    // the first part.
    auto domains = testing_support::LoadModule<DomainModule>();
    domains->OnExit();
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
    peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
    Flow scratch;
    // Not a domain: both fail at once.
    for (auto make : {&FE::ShowDomainDialog, &FE::ShowDispatchDialog}) {
        // The two builders have the same signature, so they can be run through one loop by
        // pointer.
        auto node = make(scratch);
        const size_t fails = peer.requests_for(cmd::flow_fail::kCommand).size();
        auto view = View({MakeFlow({node, Probe("after")})});
        StartWith(*view);
        step(2);
        ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
        EXPECT_EQ(peer.requests_for(cmd::flow_fail::kCommand).size(), fails + 1);
        // A failed step ends the flow, so the probe behind it must not run.
        EXPECT_FALSE(Started("after"));
        eng::destroy_now(*view->gameObject);
    }
    // From here on u-0002 belongs to a domain of type 5, which is all the two dialogs need; the
    // heroes text may be empty.
    domains->Init(eng::Json(), eng::Json::array({{{"type", 5}, {"heroes", ""}, {"items", "u-0002"}}}));
    // The pop-up: shown, and the step goes on at once.
    auto popup = FE::ShowDomainDialog(scratch);
    auto view = View({MakeFlow({popup, Probe("after")})});
    StartWith(*view);
    step(2);
    EXPECT_TRUE(Started("after")) << "the pop-up does not hold the flow";
    EXPECT_TRUE(Dialogs::DomainPopupDialog()->shown());
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    eng::destroy_now(*view->gameObject);
    // The dispatch dialog: the step waits for its hide.
    auto dispatch = FE::ShowDispatchDialog(scratch);
    view = View({MakeFlow({dispatch})});
    StartWith(*view);
    step(3);
    // Still running after three frames, unlike the pop-up, whose follower had already started
    // after two. Hiding the dialog is what releases the step.
    EXPECT_EQ(dispatch->status, Node::EStatus::RUNNING);
    ASSERT_TRUE(Dialogs::DomainDispatchDialog()->shown());
    Dialogs::DomainDispatchDialog()->Hide();
    step();
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    // One completion for the pop-up flow and one for the dispatch flow; the two flows that failed
    // earlier reported through the fail command instead.
    EXPECT_EQ(peer.requests_for(cmd::adv_flow_completed::kCommand).size(), 2u);
    eng::destroy_now(*view->gameObject);

    // A forward later in a flow navigates and goes on in its start frame.
    auto forward = FE::Forward(scratch, "Territory", eng::Json{{"shopId", 3}});
    view = View({MakeFlow({Probe("first"), forward, Probe("after")})});
    StartWith(*view);
    // The pop-up flow used a probe with the same tag, so the trace is emptied to make the check
    // below speak of this flow alone.
    Trace().clear();
    step(3);
    EXPECT_TRUE(Started("after"));
    ASSERT_FALSE(UIRoot::stack().empty());
    // The top of the UI stack carries the name given to the builder as its command.
    EXPECT_EQ(UIRoot::stack().back()->cmd, "Territory");
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    eng::destroy_now(*view->gameObject);
    domains->OnExit();
}

TEST_F(FlowExtensionsTest, AForwardAsTheFirstStepNavigatesAtTheCloseDownAndReportsNothing) {
    Flow scratch;
    auto forward = FE::Forward(scratch, "Territory", eng::Json{{"shopId", 3}});
    auto view = View({MakeFlow({forward, Probe("after")})});
    // Three counts are taken before the run, since "reports nothing" means that neither a start, a
    // completion nor a failure is sent.
    const size_t started = peer.requests_for(cmd::flow_start::kCommand).size();
    const size_t completed = peer.requests_for(cmd::adv_flow_completed::kCommand).size();
    const size_t failed = peer.requests_for(cmd::flow_fail::kCommand).size();
    Trace().clear();
    view->DoHandler();
    // Waits for both the end of the flow and the end of loading, because the page opens as the
    // flow closes down and the stack is read right after.
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr && !UIRoot::loading(); }));
    ASSERT_FALSE(UIRoot::stack().empty());
    EXPECT_EQ(UIRoot::stack().back()->cmd, "Territory");
    // The parameter is kept as a value of any type, so its type is asserted before it is read out.
    // It must arrive as the same JSON that was given to the builder.
    ASSERT_TRUE(UIRoot::stack().back()->objParam.holds<eng::Json>());
    EXPECT_EQ(UIRoot::stack().back()->objParam.get<eng::Json>(), (eng::Json{{"shopId", 3}}));
    EXPECT_FALSE(Started("after")) << "a navigation flow runs no steps";
    EXPECT_EQ(peer.requests_for(cmd::flow_start::kCommand).size(), started);
    EXPECT_EQ(peer.requests_for(cmd::adv_flow_completed::kCommand).size(), completed);
    EXPECT_EQ(peer.requests_for(cmd::flow_fail::kCommand).size(), failed);
    eng::destroy_now(*view->gameObject);
}

TEST_F(FlowExtensionsTest, SettingAVariableTakesTheServersYesAndIgnoresAnError) {
    namespace change = cmd::flow_change_variable_node;
    peer.reply(change::kCommand, Rule(Rule::Kind::Now, "busy"));
    TilemapUtils::SetVariable("story", 7);
    // Waiting for the request and then stepping one more frame gives the error time to arrive.
    // Without that, the value would be 0 simply because nothing had happened yet.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(change::kCommand).size() == 1; }));
    step();
    EXPECT_EQ(FlowManager::GetValue("story")->value, 0) << "an error changes nothing";
    // The call is repeated unchanged with a good reply, so the move from 0 to 7 is down to the
    // answer.
    peer.reply(change::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"value", 7}}));
    TilemapUtils::SetVariable("story", 7);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::GetValue("story")->value == 7; }));
    EXPECT_EQ(peer.requests_for(change::kCommand).back()["data"], (eng::Json{{"key", "story"}, {"value", 7}}));
}

// Built on the choice fixture, because a battle step first asks for the mode and the test has to
// click through that dialog.
class FlowWinBattleTest : public FlowChoiceTest {};

TEST_F(FlowWinBattleTest, AWonBattleLabelsTheFlowAndGoesOnALostOneFails) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won);
        peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // The flow is made empty and the step appended afterwards, because the builder needs the
        // very flow that the battle's outcome will label. A scratch flow would receive the label
        // instead, and the check on group would fail.
        auto flow = MakeFlow({});
        auto win = FE::WinBattle(*flow, "10098");
        flow->Append(win);
        auto view = View({flow});
        StartWith(*view);
        step();
        ASSERT_TRUE(Choice()->shown()) << "the mode choice";
        ToOptions();
        EXPECT_EQ(RowTitles().size(), 3u);
        ClickRow(2);
        ASSERT_TRUE(BaseBattleDialog::LastShown());
        EXPECT_EQ(BaseBattleDialog::LastShown()->battleModeStr, "8");
        // Entering twice is deliberate: a second exit handler would handle one battle's end twice.
        BaseBattleDialog::Shown()->behaviour("Enter");
        BaseBattleDialog::Shown()->behaviour("Enter");
        EXPECT_EQ(battles->onBattleExit.size(), 1u) << "one exit handler however often entered";
        // No battle is played; the test names the current battle and reports its end itself, with
        // the outcome of this round.
        battles->current = "10098";
        battles->OnBattleExit(won);
        // The label is the battle id, an underscore and a language text: text 505 for a win and
        // 506 for a loss.
        EXPECT_EQ(flow->group, "10098_" + HotBehaviour::LANG(won ? 505 : 506));
        // Read without a frame in between, so the exit handler itself must settle the step's
        // status.
        EXPECT_EQ(win->status, won ? Node::EStatus::SUCCESS : Node::EStatus::FAIL);
        ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
        eng::destroy_now(*view->gameObject);
    }

    // A battle without a row fails its step, logged.
    peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
    // A scratch flow will do here, since the step fails before there is an outcome to label.
    Flow scratch;
    auto missing = FE::WinBattle(scratch, "404");
    auto view = View({MakeFlow({missing})});
    StartWith(*view);
    step();
    ASSERT_TRUE(pump_until_frozen([&] { return !peer.requests_for(cmd::flow_fail::kCommand).empty(); }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no t_adv_battle_info row"));
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    eng::destroy_now(*view->gameObject);
}

}  // namespace
}  // namespace flow_testing
