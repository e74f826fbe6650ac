// The choice dialog (typing frame by frame, clicks, rows and head), the
// deciding steps on the flow runner of a built map against the real server
// (choice, random, judgement, switch, battle), and the markers the steps keep
// in their flow.
#include "tests/flow/flow_choice_fixture.h"

#include "battle/BaseBattleDialog.h"
#include "engine/random.h"
#include "framework/LogicUtils.h"
#include "framework/ReflectFactory.h"
#include "flow/steps/BattleNode.h"
#include "flow/steps/ChoiceNodes.h"
#include "player/Player.h"
#include "sdk/OutsideServices.h"

namespace flow_testing {
namespace {

using eng::LogLevel;

// Drives one step outside any runner, as a flow editor's preview would.
class StubRunner : public IStepRunner {
public:
    // Public so that a test can read the group label a step leaves behind, such as "case 2" or
    // "10098_失败".
    Flow flow_;
    // The interface wants a mutable flow from a const method, hence the cast. It is well defined
    // because the tests create their runners as non-const objects.
    Flow* flow() const override { return const_cast<Flow*>(&flow_); }
    int current() const override { return 0; }
    // Nothing advances by itself: the test calls Start, Update and End on the step in the order it
    // needs.
    void PopToNext(int) override {}
};

// A branch is a marker followed by steps one level deeper. It runs when the marker's check equals
// the code of the deciding step before it, so check 1 answers to the second option, to a failed
// judgement or to a won battle.
std::shared_ptr<GroupNode> Marker(const std::string& group, int check, int level = 0) {
    auto m = std::make_shared<GroupNode>();
    m->group = group;
    m->check = check;
    m->level = level;
    return m;
}

// The name and the text come back in the analytics event as "name" and "title", so changing them
// here changes what that test expects.
std::shared_ptr<SelectNode> Choose(std::vector<OptionData> options) {
    auto s = std::make_shared<SelectNode>();
    s->head = "npc_oldman";
    s->name = "老人";
    s->desc = "去哪里？";
    s->options = std::move(options);
    return s;
}

// Writes a flow's layout as plain text, markers as "group/check" and other steps as "key@level",
// so that order, labels and nesting are compared in one go.
std::vector<std::string> Groups(const Flow& flow) {
    std::vector<std::string> out;
    for (const auto& n : flow.nodes()) {
        if (auto g = std::dynamic_pointer_cast<GroupNode>(n)) out.push_back(g->group + "/" + std::to_string(g->check));
        else out.push_back(n->key() + "@" + std::to_string(n->level));
    }
    return out;
}

// Keeps the names of the started probes, in order. A line such as "start west @3" loses its first
// 6 characters and everything from " @" on, which leaves "west".
std::vector<std::string> Started() {
    std::vector<std::string> out;
    for (const auto& line : Trace())
        if (line.rfind("start ", 0) == 0) out.push_back(line.substr(6, line.find(" @") - 6));
    return out;
}

// ---------------------------------------------------------------- dialog

TEST_F(FlowChoiceTest, TheTextIsTypedOneCharacterPerFrameWithColourTagsWhole) {
    // The first entry of frames is what the show itself displays, before a frame has passed.
    struct Case {
        std::string text;
        std::vector<std::string> frames;  // the text shown in each frame from the show on
    };
    const std::string open = "<color=#FF0000FF>";
    // A colour tag takes no frame of its own, and its closing tag is added while the inside is
    // still being typed, so the markup stays balanced. A lone "<" and the tag "<b>" get no such
    // treatment and are typed character by character. The Chinese text advances by whole
    // characters, not by bytes.
    const Case cases[] = {
        {"ab", {"a", "ab"}},
        {open + "xyz</color>", {open + "x</color>", open + "xy</color>", open + "xyz</color>"}},
        {"a" + open + "b</color>c", {"a", "a" + open + "b</color>", "a" + open + "b</color>c"}},
        {"a<", {"a", "a<"}},
        {"<b>", {"<", "<b", "<b>"}},
        {"去哪", {"去", "去哪"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MultiOptionsDialog::ShowDialog("npc", "老人", c.text, {}, false, {});
        for (size_t f = 0; f < c.frames.size(); ++f) {
            EXPECT_EQ(Shown(), c.frames[f]) << "frame " << f;
            // The last character being visible is not yet the end: "ab" shows in full in the
            // second frame and counts as finished one step later.
            EXPECT_FALSE(Choice()->_isFinished);
            step();
        }
        EXPECT_TRUE(Choice()->_isFinished);
        EXPECT_EQ(Shown(), c.text);
        // The cases share one long-lived dialog, so it is hidden and given a frame before the next
        // text.
        Choice()->Hide();
        step();
    }
    MultiOptionsDialog::ShowDialog("npc", "老人", "", {}, false, {});
    EXPECT_TRUE(Choice()->_isFinished) << "an empty text finishes at once";
}

TEST_F(FlowChoiceTest, ClicksFinishTheTextThenShowTheOptionsThenChoose) {
    std::vector<int> chosen;
    // "501" is looked up in the language table and becomes "向东走", while "plain" and "三" are shown
    // as they stand.
    const std::vector<OptionData> options = {OptionData::Init("", "501", true), OptionData::Init("Hook/sword", "plain", false),
                                             OptionData::Init("", "三", true)};
    MultiOptionsDialog::ShowDialog("#self", "#self", "一二三四", ZRCallBackInt([&](int i) { chosen.push_back(i); }), false,
                                   options);
    EXPECT_EQ(Shown(), "一");
    Choice()->OnContinue();
    EXPECT_EQ(Shown(), "一二三四") << "a click while typing shows the whole text";
    // Waiting alone does not bring up the options, however long the text has been complete; a
    // second click is required.
    step(5);
    EXPECT_EQ(Shown(), "一二三四");
    EXPECT_EQ(Rows()->Count(), 0);
    EXPECT_FALSE(Choice()->wrapper->mask->gameObject->active_self());
    Choice()->OnContinue();
    ASSERT_EQ(Rows()->Count(), 3) << "the next click shows the options";
    EXPECT_TRUE(Choice()->wrapper->mask->gameObject->active_self());
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"向东走", "plain", "三"}));
    for (int i = 0; i < 3; ++i) {
        auto row = UIWrapper::UIWrapper_OptionItem::BindValue(*Rows()->GetItem(i)->gameObject);
        // Row 1 has an x scale of -1, rows 0 and 2 have 1.
        EXPECT_EQ(row->bg->transform->local_scale().x, i % 2 == 1 ? -1.f : 1.f) << "odd rows are mirrored";
        EXPECT_EQ(row->icon->gameObject->active_self(), !options[static_cast<size_t>(i)].icon.empty()) << i;
        EXPECT_TRUE(Rows()->GetItem(i)->gameObject->active_in_hierarchy()) << "row " << i << " is shown, not the hidden template";
    }
    // Blank clicks are off for this dialog, so once the options are up a click beside them neither
    // chooses nor closes.
    Choice()->OnContinue();
    EXPECT_TRUE(chosen.empty()) << "no blank choice";
    EXPECT_TRUE(Choice()->shown());
    ClickRow(2);
    EXPECT_EQ(chosen, std::vector<int>{2});
    step();
    EXPECT_FALSE(Choice()->shown());
    EXPECT_EQ(Rows()->Count(), 0) << "hiding empties the grid";

    // The head and name of "#self" are the player's.
    EXPECT_TRUE(log->has(LogLevel::Error, "TalkerHead/King_" + std::to_string(Player::LocalPlayer().Sex()) + ".png"));
    const auto names = Choice()->wrapper->GO_Head->get_all_in_children<eng::Text>(true);
    // A head item holds one text, so the number of texts found is the number of heads.
    ASSERT_EQ(names.size(), 1u) << "one head item";
    EXPECT_EQ(names[0]->text, Player::LocalPlayer().PlayerNickname());

    // With the blank active, a blank click after the options chooses 0.
    log->clear();
    // The added 10 marks choices made through this second callback: the blank's 0 is recorded as
    // 10 and can't be mistaken for a choice in the first dialog.
    MultiOptionsDialog::ShowDialog("king/head.jpg", "王", "x", ZRCallBackInt([&](int i) { chosen.push_back(i + 10); }),
                                   true, options);
    // A text of one character is complete on show and finished after a single frame.
    step();
    EXPECT_TRUE(log->has(LogLevel::Error, "TalkerHead/king/head.jpg")) << "an extension is kept";
    EXPECT_TRUE(Choice()->_isFinished);
    Choice()->OnContinue();
    EXPECT_EQ(chosen.size(), 1u) << "the options first";
    Choice()->OnContinue();
    EXPECT_EQ(chosen, (std::vector<int>{2, 10}));
    MultiOptionsDialog::ShowDialog("npc", "王", "x", {}, false, {});
    step();
    // A head name without an extension gets ".png", unlike "king/head.jpg" above.
    EXPECT_TRUE(log->has(LogLevel::Error, "TalkerHead/npc.png"));
    EXPECT_EQ(Choice()->wrapper->GO_Head->get_all_in_children<eng::Text>(true).size(), 1u) << "the old head is gone";
}

// ---------------------------------------------------------------- steps alone

TEST_F(FlowChoiceTest, RandomAndJudgementSetTheirCodeInTheirStartFrame) {
    // A fixed seed makes the 30 draws the same in each run, so the check that both 0 and 2 turn up
    // can't fail by chance.
    eng::Random::set_seed(7);
    StubRunner runner;
    std::vector<int> drawn;
    for (int i = 0; i < 30; ++i) {
        RandomNode random;
        random.count = 3;
        random.Start(&runner);
        random.Update();
        EXPECT_EQ(random.status, Node::EStatus::SUCCESS);
        EXPECT_EQ(runner.flow_.group, "case " + std::to_string(random.code));
        drawn.push_back(random.code);
    }
    EXPECT_EQ(*std::min_element(drawn.begin(), drawn.end()), 0);
    EXPECT_EQ(*std::max_element(drawn.begin(), drawn.end()), 2);
    // Seeding again restarts the sequence, so the first draw has to repeat.
    eng::Random::set_seed(7);
    RandomNode again;
    again.count = 3;
    again.Start(&runner);
    EXPECT_EQ(again.code, drawn[0]) << "seeded";
    // With nothing to draw from, the step still succeeds in giving a code, 0, and a label to
    // match.
    for (int count : {0, -2}) {
        RandomNode none;
        none.count = count;
        none.Start(&runner);
        EXPECT_EQ(none.code, 0) << count;
        EXPECT_EQ(runner.flow_.group, "case 0");
    }

    struct JudgeCase {
        const char* id;
        int level;
        int code;
    };
    // Code 0 means yes and 1 means no. Level 12 meets the condition and 11 misses it by one; a
    // condition id that is not in the table counts as no.
    for (const JudgeCase& c : {JudgeCase{"c_level12", 12, 0}, JudgeCase{"c_level12", 11, 1}, JudgeCase{"no_such_row", 12, 1}}) {
        // Set before Start, because the judgement reads the level there.
        SetLevel(c.level);
        JudgeNode judge;
        judge.id = c.id;
        judge.Start(&runner);
        EXPECT_EQ(judge.status, Node::EStatus::SUCCESS) << c.id;
        EXPECT_EQ(judge.code, c.code) << c.id << " at " << c.level;
    }
    JudgeNode logged;
    logged.id = "c_level12";
    EXPECT_EQ(logged.log(), "逻辑判断:十二级");
    // An unknown id leaves the name part of the log text empty.
    logged.id = "none";
    EXPECT_EQ(logged.log(), "逻辑判断:");

    // A server-backed rule answers in a later frame; the step waits for it.
    peer.reply("main.logic_adv_miracle_building.on_checkMiracleBuildingBuildFinished",
               Rule(Rule::Kind::Now, "", eng::Json{{"isFinished", false}}));
    JudgeNode miracle;
    miracle.id = "c_miracle";
    miracle.Start(&runner);
    miracle.Update();
    // Start and Update in the same frame leave the step running, as the answer has to come back
    // over the network. The unfinished building then gives code 1.
    EXPECT_EQ(miracle.status, Node::EStatus::RUNNING);
    ASSERT_TRUE(pump_until([&] { return miracle.status == Node::EStatus::SUCCESS; }));
    EXPECT_EQ(miracle.code, 1);
}

TEST_F(FlowChoiceTest, AChoiceWithoutOptionsIsLeftByTheBlank) {
    StubRunner runner;
    // The step opens the dialog with blank clicks allowed although it has no options. Otherwise
    // the player could never leave it and the flow would hang.
    auto select = Choose({});
    select->Start(&runner);
    EXPECT_TRUE(log->has(LogLevel::Error, "选择 without options"));
    EXPECT_TRUE(Choice()->_activeBlank);
    // Three clicks for three stages: the first completes the text, the second moves on to the
    // empty list of options, and the third chooses the blank, which gives code 0.
    Choice()->OnContinue();
    Choice()->OnContinue();
    Choice()->OnContinue();
    EXPECT_EQ(select->status, Node::EStatus::SUCCESS);
    EXPECT_EQ(select->code, 0);
}

// ---------------------------------------------------------------- on the runner

TEST_F(FlowChoiceTest, AFlowOffersAChoiceTakesTheBranchAndFightsToTheWonBranch) {
    // The analytics record is shared by the process, so the event is counted as a difference and
    // not as a total.
    const size_t reports = outside::Outside().analytics.callsOf("Track").size();
    auto battle = std::make_shared<BattleNode>();
    battle->battleId = "10098";
    // The markers have to agree with the codes: option 1 leads to "west", and a won battle gives
    // 1, which leads to "won". "last" is at level 0 and runs whichever branch was taken.
    auto flow = MakeFlow({Choose({OptionData::Init("", "501", true), OptionData::Init("", "502", true)}),
                          Marker("向东走", 0), Probe("east", 1), Marker("向西走", 1), Probe("west", 1), battle,
                          Marker("战斗胜利", 1), Probe("won", 1), Marker("战斗失败", 0), Probe("lost", 1), Probe("last")});
    auto view = View({flow});
    StartWith(*view);
    step();
    ASSERT_TRUE(Choice()->shown());
    EXPECT_EQ(Shown(), "去");
    ToOptions();
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"向东走", "向西走"}));
    // The click sets the code, the label and the analytics event at once, so they are checked
    // without a frame in between.
    ClickRow(1);
    const auto& select = static_cast<SelectNode&>(*flow->nodes()[0]);
    EXPECT_EQ(select.code, 1);
    EXPECT_EQ(flow->group, "向西走") << "the option's text labels the flow";
    const auto tracked = outside::Outside().analytics.callsOf("Track");
    ASSERT_EQ(tracked.size(), reports + 1);
    EXPECT_EQ(tracked.back().args["event"], "NPC_choose");
    EXPECT_EQ(tracked.back().args["properties"], (eng::Json{{"name", "老人"}, {"title", "去哪里？"}, {"choose", 1}}));

    // The battle offers its two modes after the leave option.
    step(8);
    ASSERT_TRUE(Choice()->shown()) << "the mode choice";
    // The step listens for the end of a battle from its start, before a mode has been picked.
    EXPECT_EQ(battles->onBattleExit.size(), 1u);
    ToOptions();
    EXPECT_EQ(RowTitles().size(), 3u);
    EXPECT_EQ(RowTitles()[0], HotBehaviour::LANG(1174));
    EXPECT_EQ(RowTitles()[1], LogicUtils::GetBattleModeChinese(2));
    EXPECT_EQ(RowTitles()[2], LogicUtils::GetBattleModeChinese(8));
    // Row 0 is the leave option, so the modes are shifted by one: row 2 is the second mode, 8.
    ClickRow(2);
    ASSERT_TRUE(BaseBattleDialog::LastShown());
    EXPECT_EQ(BaseBattleDialog::LastShown()->battleId, "10098");
    EXPECT_EQ(BaseBattleDialog::LastShown()->battleModeStr, "8");
    EXPECT_EQ(BaseBattleDialog::LastShown()->tileId, "45") << "the battle stands on the flow's unit";
    BaseBattleDialog::Shown()->behaviour("Enter");
    step(3);
    EXPECT_EQ(battle->status, Node::EStatus::RUNNING) << "starting the battle does not end the step";

    // The exit reports on the manager's current battle, and the flow's label is built from that
    // id.
    battles->current = "10098";
    battles->OnBattleExit(true);
    EXPECT_EQ(battle->code, 1);
    EXPECT_EQ(flow->group, "10098_胜利");
    // Enough frames for the won branch to run, the lost marker to be passed over and the last step
    // to follow.
    step(6);
    EXPECT_EQ(Started(), (std::vector<std::string>{"west", "won", "last"}));
    EXPECT_TRUE(pump_until_frozen([&] { return peer.requests_for(cmd::adv_flow_completed::kCommand).size() == 1; }))
        << "the flow completes";
}

TEST_F(FlowChoiceTest, AJudgementRunsItsYesOrNoBranch) {
    // The completion needs an answer here: the first case's flow must be released before the
    // second case can start its own.
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"complete", {{"prestige", 0}}},
                              {"map", {{"id", "1001"}, {"toggles", eng::Json::array()}, {"tiles", "45"},
                                       {"records", eng::Json::array()}, {"player", eng::Json::object()},
                                       {"awardRecords", ""}, {"findCatNum", 0}, {"findMuseumNum", 0}}}}));
    struct Case {
        int level;
        std::vector<std::string> ran;
    };
    int n = 0;
    for (const Case& c : {Case{12, {"yes", "end"}}, Case{11, {"no", "end"}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetLevel(c.level);
        // The trace is shared between runs, so the first case's steps would otherwise be counted
        // in the second.
        Trace().clear();
        auto judge = std::make_shared<JudgeNode>();
        judge->id = "c_level12";
        auto flow = MakeFlow({judge, Probe("end")});
        judge->UpdateGroup(*flow);
        // UpdateGroup has put "是" at index 1 and "否" at 2. Inserting at 2 fills the yes branch and
        // pushes "否" to 3, so the no branch begins at 4.
        flow->Insert(2, Probe("yes", 1));
        flow->Insert(4, Probe("no", 1));
        ASSERT_EQ(Groups(*flow), (std::vector<std::string>{"逻辑判断@0", "是/0", "probe@1", "否/1", "probe@1", "probe@0"}));
        // A tile and an id of its own for each case keep the second unit apart from the first.
        auto view = View({flow}, 45 + n, "u-judge" + std::to_string(n));
        StartWith(*view);
        step(7);
        EXPECT_EQ(Started(), c.ran);
        ASSERT_TRUE(pump_until_frozen([] { return FlowManager::current() == nullptr; })) << "released";
        ++n;
    }
}

TEST_F(FlowChoiceTest, ALostBattleTakesTheLostBranchAndDecliningFailsTheFlow) {
    struct Case {
        std::string battleId;
        std::function<void()> act;  // what the player or the battle does
        Node::EStatus status;
        int code;
        std::string group;
    };
    // Losing is a success with code 0, because the flow goes on into its lost branch. Closing the
    // battle dialog, choosing to leave, clicking the blank or naming an unknown battle is a
    // failure: the code stays -1 and the flow gets no label. Battle "10099" has one mode and
    // "10098" has two, so only the latter asks for a mode first.
    const std::vector<Case> cases = {
        {"10099",
         [this] {
             // Deliberately not the step's own id: the label "10098_失败" shows that it comes from
             // the manager's current battle and not from the step's "10099".
             battles->current = "10098";
             battles->OnBattleExit(false);
         },
         Node::EStatus::SUCCESS, 0, "10098_失败"},
        {"10099", [] { BaseBattleDialog::Shown()->behaviour("Close"); }, Node::EStatus::FAIL, -1, ""},
        {"10098", [] { ToOptions(); ClickRow(0); }, Node::EStatus::FAIL, -1, ""},
        {"10098", [] { ToOptions(); Choice()->OnContinue(); }, Node::EStatus::FAIL, -1, ""},
        {"77777", [] {}, Node::EStatus::FAIL, -1, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n));
        auto battle = std::make_shared<BattleNode>();
        battle->battleId = c.battleId;
        StubRunner runner;
        log->clear();
        battle->Start(&runner);
        if (c.battleId == "10099") {
            ASSERT_TRUE(BaseBattleDialog::LastShown());
            EXPECT_EQ(BaseBattleDialog::LastShown()->battleModeStr, "") << "one mode: the dialog at once";
            EXPECT_EQ(BaseBattleDialog::LastShown()->tileId, "") << "a flow without a unit names no tile";
        }
        c.act();
        battle->Update();
        EXPECT_EQ(battle->status, c.status);
        EXPECT_EQ(battle->code, c.code);
        EXPECT_EQ(runner.flow_.group, c.group);
        if (c.battleId == "77777") {
            EXPECT_TRUE(log->has(LogLevel::Error, "77777"));
        }
        battle->End();
        // End must take the listener away whichever way the step ended, or a later battle would
        // call into a step that is over.
        EXPECT_EQ(battles->onBattleExit.size(), 0u);
        // A later battle does not reach the ended step.
        battles->current = "20000";
        battles->OnBattleExit(true);
        EXPECT_EQ(runner.flow_.group, c.group);
        EXPECT_EQ(battle->code, c.code);
        // Some cases leave the mode choice open, and the dialog is shared with the next case.
        Choice()->Hide();
        step();
        ++n;
    }

    // Declining on the runner fails the flow.
    auto battle = std::make_shared<BattleNode>();
    battle->battleId = "10099";
    auto view = View({MakeFlow({battle, Probe("after")})});
    StartWith(*view);
    step();
    BaseBattleDialog::Shown()->behaviour("Close");
    EXPECT_TRUE(pump_until_frozen([&] { return peer.requests_for(cmd::flow_fail::kCommand).size() == 1; }))
        << "the flow fails";
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(peer.requests_for(cmd::adv_flow_completed::kCommand).empty());
}

// A run's batch has one "Switch" entry. The first step writes C (2) into it and the second
// overwrites it with D (3), with a warning. The toggle itself stays at A until the server has
// answered.
TEST_F(FlowChoiceTest, ASwitchGoesWithTheCompletionAndChangesTheToggleOnTheAnswer) {
    auto toC = std::make_shared<SwitchNode>();
    toC->toggle = ToggleValue::C;
    auto toD = std::make_shared<SwitchNode>();
    toD->toggle = ToggleValue::D;
    EXPECT_EQ(toC->log(), "修改独立开关为:C");
    auto view = View({MakeFlow({toC, Probe("between"), toD})});
    // The answer says "2" although the batch asks for 3. The toggle ending at C proves that the
    // server's value is applied and not the requested one, and that a number sent as text is
    // accepted.
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"Switch", {{"id", "u-0002"}, {"value", "2"}}},
                              {"complete", {{"prestige", 0}}},
                              {"map", {{"id", "1001"}, {"toggles", eng::Json::array()}, {"tiles", "45"},
                                       {"records", eng::Json::array()}, {"player", eng::Json::object()},
                                       {"awardRecords", ""}, {"findCatNum", 0}, {"findMuseumNum", 0}}}}));
    StartWith(*view);
    step();
    EXPECT_EQ(RunnerOf(*view)->reqDic["Switch"], (eng::Json{{"mapId", "1001"}, {"id", "u-0002"}, {"value", 2}}));
    EXPECT_EQ(module->GetToggle("u-0002")->value, ToggleValue::A) << "not before the answer";
    step(2);
    EXPECT_TRUE(log->has(LogLevel::Warning, "replaces the first")) << "the second switch of the run";
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(cmd::adv_flow_completed::kCommand).size() == 1; }));
    const eng::Json batch = peer.requests_for(cmd::adv_flow_completed::kCommand).front()["data"];
    EXPECT_EQ(batch.value("Switch", eng::Json()), (eng::Json{{"mapId", "1001"}, {"id", "u-0002"}, {"value", 3}}));
    ExpectNoCallbackKeys();
    ASSERT_TRUE(pump_until_frozen([&] { return module->GetToggle("u-0002")->value == ToggleValue::C; }));

    // A malformed answer part is logged and still completes, so the runner's flag is released.
    int done = 0;
    // The value can't be read as a number, so the toggle keeps C. The completion callback runs all
    // the same, since the runner waits for it.
    SwitchNode::Callback({{"id", "u-0002"}, {"value", "x"}}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log->has(LogLevel::Error, "修改独立开关"));
    EXPECT_EQ(module->GetToggle("u-0002")->value, ToggleValue::C);
    // An empty callback is allowed; the toggle is still changed.
    SwitchNode::Callback({{"id", "u-0003"}, {"value", 1}}, {});
    EXPECT_EQ(module->GetToggle("u-0003")->value, ToggleValue::B);
}

// ---------------------------------------------------------------- markers

TEST_F(FlowChoiceTest, DecidingStepsKeepTheirMarkersInTheFlow) {
    Flow flow;
    auto random = std::make_shared<RandomNode>();
    random->count = 3;
    flow.Append(random);
    flow.Append(Probe("after"));
    // The markers go directly behind their step, ahead of the steps that were already there.
    random->UpdateGroup(flow);
    EXPECT_EQ(Groups(flow), (std::vector<std::string>{"随机@0", "case 0/0", "case 1/1", "case 2/2", "probe@0"}));
    // Index 4 is just behind the "case 2" marker, so the step belongs to that branch and has to
    // vanish along with it.
    flow.Insert(4, Probe("in case 2", 1));
    random->count = 2;
    random->UpdateGroup(flow);
    EXPECT_EQ(Groups(flow), (std::vector<std::string>{"随机@0", "case 0/0", "case 1/1", "probe@0"})) << "with its steps";
    // Raising the count again brings the marker back but not the step that was removed with it.
    random->count = 3;
    random->UpdateGroup(flow);
    EXPECT_EQ(Groups(flow), (std::vector<std::string>{"随机@0", "case 0/0", "case 1/1", "case 2/2", "probe@0"}));
    flow.RemoveGroup(random);  // the step leaves its flow: its markers go with it
    // The step is no longer in this flow, so updating adds no markers.
    random->UpdateGroup(flow);
    EXPECT_EQ(Groups(flow), (std::vector<std::string>{"probe@0"}));

    // A choice keeps the markers already after it and relabels them.
    Flow chosen;
    auto select = Choose({OptionData::Init("", "501", true), OptionData::Init("", "新", true)});
    chosen.Append(select);
    chosen.Append(Marker("旧", 0));
    chosen.Insert(2, Probe("in old", 1));
    // Markers are matched by position, not by label: the old one becomes "向东走" and keeps its step,
    // and a new one is added behind that branch for the second option.
    select->UpdateGroup(chosen);
    EXPECT_EQ(Groups(chosen), (std::vector<std::string>{"选择@0", "向东走/0", "probe@1", "新/1"}));
    // Dropping the last option takes away the last marker and leaves the first branch as it was.
    select->options.pop_back();
    select->UpdateGroup(chosen);
    EXPECT_EQ(Groups(chosen), (std::vector<std::string>{"选择@0", "向东走/0", "probe@1"}));

    // A judgement out of its flow takes both markers away.
    Flow judged;
    auto judge = std::make_shared<JudgeNode>();
    judged.Append(judge);
    judge->UpdateGroup(judged);
    // A second update must change nothing, or each edit would add another pair of markers.
    judge->UpdateGroup(judged);
    EXPECT_EQ(Groups(judged), (std::vector<std::string>{"逻辑判断@0", "是/0", "否/1"}));
    judged.Insert(2, Probe("yes", 1));
    Flow other;
    // Updating against a flow that does not hold the step must not disturb the one that does. The
    // four entries left are the judgement, "是", its probe and "否".
    judge->UpdateGroup(other);
    judge->UpdateGroup(judged);
    EXPECT_EQ(Groups(judged).size(), 4u) << "still in its own flow";
    // The steps inside the branches go too, so nothing of the judgement is left in the flow.
    judged.RemoveGroup(judge);  // the step itself leaves its flow
    judge->UpdateGroup(judged);
    EXPECT_TRUE(Groups(judged).empty());

    // The battle step's lost marker follows enableFail; a second edit adds no second won marker.
    Flow fought;
    auto battle = std::make_shared<BattleNode>();
    battle->enableFail = true;
    fought.Append(battle);
    battle->UpdateGroup(fought);
    EXPECT_EQ(Groups(fought), (std::vector<std::string>{"战斗@0", "战斗胜利/1", "战斗失败/0"}));
    fought.Insert(3, Probe("lost", 1));
    battle->enableFail = false;
    // Turning enableFail off removes the lost marker together with the step inserted behind it;
    // the won marker stays.
    battle->UpdateGroup(fought);
    EXPECT_EQ(Groups(fought), (std::vector<std::string>{"战斗@0", "战斗胜利/1"}));
    battle->enableFail = true;
    battle->UpdateGroup(fought);
    battle->UpdateGroup(fought);
    EXPECT_EQ(Groups(fought), (std::vector<std::string>{"战斗@0", "战斗胜利/1", "战斗失败/0"}));
}

TEST_F(FlowChoiceTest, StepsReadAndWriteTheirJson) {
    const eng::Json maps[] = {
        eng::json::parse(R"({"key":"选择","level":1,"head":"h","name":"501","desc":"d",
                             "options":[{"icon":"","option":"501","enable":true},{"icon":"a/b","option":"x","enable":false}]})"),
        eng::json::parse(R"({"key":"随机","level":0,"count":3})"),
        eng::json::parse(R"({"key":"逻辑判断","level":2,"id":"c_level12"})"),
        eng::json::parse(R"({"key":"修改独立开关","level":0,"toggle":2})"),
        eng::json::parse(R"({"key":"战斗","level":0,"battleId":"10098","enableFail":false})"),
    };
    for (const eng::Json& j : maps) {
        auto node = std::dynamic_pointer_cast<Node>(ReflectFactory::Create(j["key"].get<std::string>()));
        ASSERT_TRUE(node) << j.dump();
        node->Read(j);
        // Read and Write have to mirror each other exactly, key and level included, or saving a
        // flow would alter it.
        EXPECT_EQ(node->Write(), j);
    }
    auto battle = std::make_shared<BattleNode>();
    // The default depends on where the step comes from: a missing enableFail reads as true, while
    // a step made in code starts with false. The numeric id 5 becomes the text "5".
    battle->Read({{"battleId", 5}});
    EXPECT_TRUE(battle->enableFail) << "true when read";
    EXPECT_EQ(battle->battleId, "5");
    EXPECT_EQ(battle->log(), "进行战斗:5");
    EXPECT_FALSE(BattleNode().enableFail) << "false when made in code";
    auto select = std::make_shared<SelectNode>();
    // The list of options is required, and so is "enable" in each option; a missing one throws
    // instead of falling back to a default.
    EXPECT_THROW(select->Read({{"key", "选择"}}), eng::FormatError);
    EXPECT_THROW(select->Read(eng::json::parse(R"({"options":[{"icon":"","option":"x"}]})")), eng::FormatError);
    // Types are read loosely where the value is present: the numbers 1 and 2 become texts, and
    // "TRUE" becomes true.
    select->Read(eng::json::parse(R"({"options":[{"icon":1,"option":2,"enable":"TRUE"}]})"));
    EXPECT_EQ(select->options, (std::vector<OptionData>{OptionData::Init("1", "2", true)}));
}

}  // namespace
}  // namespace flow_testing
