// The construction's map runners against the game server: the building unit
// (its fetch, its phase picture, the completion effect, the label and what
// the army's arrival opens) and the construction NPC (its marks, the mission
// hand-out, the resource hand-in with the flying resources, the construction
// talk, a refused report and a missing record).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "flow/FlowDialogs.h"
#include "flow/MultiOptionsDialog.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "flow/steps/ChoiceNodes.h"
#include "framework/HotGameObjectExt.h"
#include "modes/collection/miracle/BuildingFlowItems.h"
#include "modes/collection/miracle/BuildingUI.h"
#include "modes/collection/miracle/MiracleBuildingDialogs.h"
#include "player/ResourceItem.h"
#include "tests/modes/collection/miracle/miracle_fixture.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/choice_templates.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/miracle_templates.h"
#include "tests/support/submit_templates.h"
#include "tests/support/ui_root.h"
#include "tilemap/MissionModule.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace tpl = testing_support::award_templates;
namespace mission = flow_commands::flow_mission_node;

// One frame at 30 frames to the second, handed to UpdateFlow and to step() where a test counts
// time in frames: 57 of them make 1.9 s, 63 make 2.1 s.
constexpr float kFrame = 1.0f / 30;

// Each test scripts the server's replies on peer, hangs a runner under the UI panel and then moves
// frames forward, checking what is on screen, what was sent and whether FlowManager has let the
// runner go. The NPC tests write the construction record straight into the module, since the
// branch the NPC takes depends on that record. The unit tests queue a fetch reply or set the
// unit's own fields instead.
class BuildingFlowItemsTest : public miracle_testing::MiracleTest {
protected:
    // The base fixture goes first because device_root and log are used right after it. The
    // templates are on disk before Dialogs::Init and before a runner exists, so a prefab asked for
    // later is found. The log is cleared last, so a test that searches it sees what the test
    // itself caused and not the noise of loading.
    void SetUp() override {
        MiracleTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::WriteAwardTemplates(store);
        testing_support::WriteFlowTemplates(store);
        testing_support::WriteMaskTemplate(store);
        testing_support::WriteDialogueTemplates(store);
        testing_support::WriteChoiceTemplates(store);
        testing_support::WriteSubmitResourceTemplates(store);
        testing_support::miracle_templates::WriteMiracleTemplates(store);
        miracle_testing::WriteSkeletons(store, {BuildingUI::kPath});
        // The guard view enters behind the cloud cover.
        tpl::WriteFile(store / "BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab",
                       tpl::TemplateText(testing_support::adventure_templates::CloudAnimDialogTemplate()));
        tpl::WriteTemplate(store, "BuildOut/Art/EffectUI_q41/ef_ui_shanshuo.prefab",
                           tpl::Node("ef_ui_shanshuo", {{{"type", "ParticleSystem"}, {"duration", 0.5}}}));
        buildings = miracle_testing::LoadBuildingModule();
        missions = testing_support::LoadModule<MissionModule>();
        Dialogs::Init();
        step();
        log->clear();
    }
    // The dialogs and the language lookup are static and would outlast the fixture object, so both
    // are reset here, before the base fixture takes down what they stand on.
    void TearDown() override {
        Dialogs::Clear();
        HotBehaviour::SetLanguageLookup({});
        MiracleTest::TearDown();
    }

    // Builds a bare object under the UI panel, gives it a layout rect before the component, and
    // runs one frame. The runner comes back neither shown nor added to FlowManager, so a test can
    // still queue a reply or set fields before Show or Begin.
    template <class T>
    std::shared_ptr<T> Runner(const char* name) {
        auto go = eng::SceneObject::create(name, &ui.panel->transform());
        go->add<eng::LayoutRect>();
        auto runner = HotGameObjectExt::AddHotComponent<T>(*go);
        step();
        return runner;
    }
    // The NPC as the unit view drives it: one step per frame.
    bool RunUntil(BuildingNPCFlowItem& npc, const std::function<bool()>& done) {
        // UpdateFlow runs before the condition in every round, so done() judges the state after
        // that step. Nothing else in these tests moves the NPC's flow along: a plain pump_until
        // would let frames and replies pass while the flow stands still.
        return pump_until([&] {
            npc.UpdateFlow(kFrame);
            return done();
        });
    }
    // Writes into the module's record without raising onValueChanged, so a runner already on
    // screen hears nothing until the test invokes the event. Before BegunNpc no event is needed.
    // The fields end_time and playerId keep their values.
    void Record(int state, bool received, bool building) {
        buildings->data->buildingId = "1";
        buildings->data->state = state;
        buildings->data->received = received;
        buildings->data->building = building;
    }
    // The NPC admitted, then begun.
    std::shared_ptr<BuildingNPCFlowItem> BegunNpc() {
        // The record must be set before this call, because Begin already acts on it: with a
        // finished building the flow is over by the time the NPC is returned. The admission is
        // checked with EXPECT, since a gtest ASSERT cannot be used in a function that returns a
        // value.
        auto npc = Runner<BuildingNPCFlowItem>("npc");
        npc->Show();
        EXPECT_TRUE(FlowManager::Add(npc.get()));
        npc->Begin();
        return npc;
    }
    static std::shared_ptr<MultiOptionsDialog> Choice() { return Dialogs::MultiOptionsDialog(); }
    // Option 0 accepts the mission and option 1 declines it. The choice must already be shown, so
    // callers wait for shown() first. A failed ASSERT leaves this helper and not the calling test;
    // the wait that follows the call then fails.
    static void Choose(int option) {
        Choice()->OnContinue();  // the whole text
        Choice()->OnContinue();  // the options
        auto button = std::dynamic_pointer_cast<UIButton>(Choice()->wrapper->options->GetItem(option));
        ASSERT_TRUE(button);
        button->onClick().invoke();
    }
    // Counts over the whole test and not since the last call, which is why a test that loops over
    // cases takes the count first and compares against it.
    size_t Count(const std::string& command) { return SentOf(command).size(); }
    // The shown lines of the oldest dialogue box.
    static std::string BoxLine() {
        // Gives an empty string while there is no box, or a box without lines, so a wait can poll
        // it before the dialogue has opened.
        const auto boxes = testing_support::LiveDialogueBoxes();
        return boxes.empty() || boxes.front()->lines().empty() ? "" : boxes.front()->lines().front().Content;
    }
    // Both halves are needed: the NPC must have dropped its own began flag, and FlowManager must
    // no longer hold it as the current flow, or later flows would stay blocked behind it.
    static bool Ended(const BuildingNPCFlowItem& npc) { return !npc.began && FlowManager::current() != &npc; }

    testing_support::UiRootScene ui;
    std::shared_ptr<BuildingModule> buildings;
    std::shared_ptr<MissionModule> missions;
};

// ---------------------------------------------------------------- building unit

TEST_F(BuildingFlowItemsTest, TheUnitFollowsThePhaseAndPlaysTheEffectOnlyWhenBuildingEnds) {
    auto unit = Runner<BuildingFlowItem>("building");
    EXPECT_EQ(unit->name(), "T501");
    EXPECT_EQ(unit->trigger(), FlowTrigger::Target);
    EXPECT_TRUE(unit->CheckCondition());
    // Queued before Show, because Show sends the fetch. The end time lies far ahead, so the
    // construction does not run out by itself during the test.
    peer.reply_once(BuildingModule::kGetMiracleBuildData,
                    Rule(Rule::Kind::Now, "",
                         eng::Json{{"buildingId", "1"}, {"state", 2}, {"building", true}, {"end_time", 4000000000}}));
    unit->Show();
    ASSERT_TRUE(pump_until([&] { return unit->state == 2; }));
    EXPECT_EQ(SentOf(BuildingModule::kGetMiracleBuildData).size(), 1u) << "the show fetches";
    ASSERT_TRUE(unit->ui);
    EXPECT_EQ(unit->ui->rectTransform()->anchored_position(), (eng::Vec2{0, 50}));
    EXPECT_TRUE(unit->ui->gameObject->active_self()) << "the label shows while building";
    ASSERT_TRUE(unit->content());
    // rfind with position 0 is a prefix test: it gives 0 only when the name starts with "p2", so
    // whatever follows in the object's name does not matter.
    EXPECT_EQ(unit->content()->gameObject->name().rfind("p2", 0), 0u);
    EXPECT_EQ(unit->content()->transform->sibling_index(), 0) << "the picture goes first";
    // Searches the current picture anew on every call, since a phase change replaces the picture
    // and a kept pointer would refer to the old one. Null means no picture or no effect on it.
    auto effects = [&] {
        return unit->content() ? unit->content()->transform->find("ef_ui_qijjz") : nullptr;
    };
    EXPECT_FALSE(effects()) << "a record arriving as it is plays nothing";

    // Building ends: the effect on the picture, 3 times its size, for 2 s.
    BuildingData record = *buildings->data;
    // The change is made on a copy, so the module's own record still says building. The label
    // going away and the effect starting therefore come from the value carried by the event.
    record.building = false;
    buildings->onValueChanged.Invoke(record);
    eng::Transform* effect = effects();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->local_scale(), (eng::Vec3{3, 3, 3}));
    EXPECT_FALSE(unit->ui->gameObject->active_self());
    // The raw effect pointer must not be touched once the object is gone, so the object is watched
    // through a Ref, which turns false on its destruction. After 57 frames, 1.9 s, it must still
    // be there; 6 more bring it to 2.1 s, past the 2 s limit.
    eng::Ref<eng::SceneObject> effectGo(&effect->owner());
    step(57, kFrame);
    EXPECT_TRUE(effectGo);
    step(6, kFrame);
    EXPECT_FALSE(effectGo) << "gone after 2 s";
    buildings->onValueChanged.Invoke(record);
    EXPECT_FALSE(effects()) << "no change, no effect";

    // The next phase: its picture replaces the old one.
    eng::Ref<eng::SceneObject> old(unit->content()->gameObject.get());
    // Only the phase changes here, with building already false, so this step is about swapping the
    // picture. The Ref taken before it shows that the old picture is destroyed and not merely
    // covered.
    record.state = 3;
    buildings->onValueChanged.Invoke(record);
    step();
    EXPECT_FALSE(old);
    EXPECT_EQ(unit->content()->gameObject->name().rfind("p3", 0), 0u);
    EXPECT_EQ(unit->content()->transform->sibling_index(), 0);

    // Hidden, the unit no longer follows the record.
    unit->Hide();
    // A new state is sent after Hide; the unit staying at 3 shows that Hide took its handler off
    // the event.
    record.state = 4;
    buildings->onValueChanged.Invoke(record);
    EXPECT_EQ(unit->state, 3);

    // A unit whose first record is already finished plays nothing.
    auto finished = Runner<BuildingFlowItem>("finished");
    peer.reply_once(BuildingModule::kGetMiracleBuildData,
                    Rule(Rule::Kind::Now, "", eng::Json{{"buildingId", "1"}, {"state", 4}}));
    finished->Show();
    ASSERT_TRUE(pump_until([&] { return finished->state == 4; }));
    EXPECT_FALSE(finished->content()->transform->find("ef_ui_qijjz"));
}

// The unit's id and state are set by hand and it is never shown, so no fetch is involved and Begin
// works from these fields alone. Phases 1 and 3 open the info dialog, phase 4 the guard view and
// phase 5 nothing, yet the flow has to end in all four cases, or the army's arrival would block
// the flows after it.
TEST_F(BuildingFlowItemsTest, TheArmysArrivalOpensByStateAndAlwaysEnds) {
    struct Case {
        int state;
        bool info, guard;
    };
    for (const Case& c : {Case{1, true, false}, Case{3, true, false}, Case{4, false, true}, Case{5, false, false}}) {
        SCOPED_TRACE(c.state);
        auto unit = Runner<BuildingFlowItem>("building");
        unit->buildingId = "1";
        unit->state = c.state;
        // Read again in each round, because the guard view opened for phase 4 is still on the
        // stack when phase 5 is tried.
        const size_t views = UIRoot::stack().size();
        ASSERT_TRUE(FlowManager::Add(unit.get()));
        unit->Begin();
        step(3);
        // The guard view is entered behind the cloud cover, which closes in 1 s.
        for (int i = 0; i < 30 && c.guard && UIRoot::stack().size() == views; ++i) advance(0.1);
        EXPECT_NE(FlowManager::current(), unit.get()) << "the flow ended";
        // The info dialog sits under the default panel and adds nothing to UIRoot's stack, so it
        // is looked for among the panel's children. The guard view is a stack entry: for phase 4
        // the size must be views + 1, for the others exactly views.
        auto infos = HotGameObjectExt::GetHotComponentsInChildren<AdvMiracleBuildingInfoDialogCtrl>(
            UIRootCtrl::DefaultPanel()->owner(), false);
        EXPECT_EQ(!infos.empty(), c.info);
        ASSERT_EQ(UIRoot::stack().size(), views + (c.guard ? 1 : 0));
        if (c.guard) {
            EXPECT_EQ(UIRoot::stack().back()->cmd, "MiracleBuildingGuard");
        }
        // An info dialog left open would be found again in the next round and break the check for
        // phase 4, which expects none.
        for (const auto& info : infos) info->OnClickClose();
        unit->Dispose();
        step();
    }
}

// ---------------------------------------------------------------- NPC

TEST_F(BuildingFlowItemsTest, TheNpcsMarksFollowTheRecord) {
    auto npc = Runner<BuildingNPCFlowItem>("npc");
    EXPECT_EQ(npc->name(), "T502");
    EXPECT_EQ(npc->trigger(), FlowTrigger::Target);
    npc->Show();
    ASSERT_TRUE(npc->content() && npc->yellowEmark && npc->yellowQmark);
    EXPECT_EQ(npc->yellowEmark->rectTransform()->anchored_position(), (eng::Vec2{0, 80})) << "half of 100, plus 30";
    EXPECT_EQ(npc->yellowQmark->rectTransform()->anchored_position(), (eng::Vec2{0, 80}));
    struct Case {
        int state;
        bool received, building, exclamation, question;
    };
    // The exclamation mark means a mission to hand out, the question mark a hand-in that is due.
    // Construction under way hides both, whatever received says, and so does the finished phase 4.
    // For example, phase 1 with received true and building false shows the question mark alone.
    for (const Case& c : {Case{1, false, false, true, false}, Case{1, true, false, false, true},
                          Case{2, true, true, false, false}, Case{2, false, true, false, false},
                          Case{4, false, false, false, false}, Case{4, true, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.state) + (c.received ? " received" : "") + (c.building ? " building" : ""));
        Record(c.state, c.received, c.building);
        // The event carries the record just written, so the module and the listener agree on the
        // values whichever of them the NPC reads.
        buildings->onValueChanged.Invoke(*buildings->data);
        EXPECT_EQ(npc->yellowEmark->gameObject->active_self(), c.exclamation);
        EXPECT_EQ(npc->yellowQmark->gameObject->active_self(), c.question);
        EXPECT_EQ(npc->state, c.state);
    }
}

TEST_F(BuildingFlowItemsTest, DecliningTheMissionEndsTheFlowWithoutARequest) {
    Record(1, false, false);
    auto npc = BegunNpc();
    ASSERT_TRUE(npc->info);
    // The phase's opening lines come before the offer, so the box has to be read to its end before
    // the choice can appear.
    ASSERT_TRUE(RunUntil(*npc, [] { return BoxLine() == "start"; }));
    ASSERT_TRUE(testing_support::ReadDialogue());
    ASSERT_TRUE(RunUntil(*npc, [] { return Choice()->shown(); }));
    EXPECT_EQ(npc->mission_select->head, "head1");
    EXPECT_EQ(npc->mission_select->desc, "m1");
    Choose(1);
    ASSERT_TRUE(RunUntil(*npc, [&] { return Ended(*npc); }));
    EXPECT_EQ(npc->step, 0);
    // Neither the mission report nor the record update may go out. The record thus stays
    // unreceived, which is the state that shows the exclamation mark.
    EXPECT_EQ(Count(mission::kCommand), 0u);
    EXPECT_EQ(Count(BuildingModule::kUpdateMiracleData), 0u);
}

TEST_F(BuildingFlowItemsTest, AnAcceptedMissionIsReportedThenTheRecordAdvancesEachRequestOnce) {
    Record(2, false, false);
    // Both replies are held back until release_later, which lets the test look at the flow between
    // a request and its answer. Otherwise a step that sends twice or runs ahead could go
    // unnoticed.
    peer.reply(mission::kCommand, Rule(Rule::Kind::Later));
    // The update's reply wraps the record in a "data" field, while the reply to the fetch is the
    // record itself.
    peer.reply(BuildingModule::kUpdateMiracleData,
                    Rule(Rule::Kind::Later, "", eng::Json{{"data", {{"buildingId", "1"}, {"state", 2}, {"received", true}}}}));
    auto npc = BegunNpc();
    // Phase 2 has no lines: its talks end at once.
    ASSERT_TRUE(RunUntil(*npc, [] { return Choice()->shown(); }));
    Choose(0);
    ASSERT_TRUE(RunUntil(*npc, [&] { return peer.requests_for(mission::kCommand).size() == 1; }));
    // UpdateFlow is called every frame, also while a reply is outstanding, so the step must
    // remember that it has sent. Twenty more calls would show up as further requests if it did
    // not.
    for (int i = 0; i < 20; ++i) npc->UpdateFlow(kFrame);
    EXPECT_EQ(Count(mission::kCommand), 1u) << "the waiting step sends once";
    EXPECT_EQ(peer.requests_for(mission::kCommand).front()["data"],
              (eng::Json{{"key", "miracle"}, {"progress", 1}}));
    EXPECT_EQ(Count(BuildingModule::kUpdateMiracleData), 0u) << "not before the report's reply";

    peer.release_later(1);
    ASSERT_TRUE(RunUntil(*npc, [&] { return peer.requests_for(BuildingModule::kUpdateMiracleData).size() == 1; }));
    EXPECT_EQ(missions->GetProgress("miracle"), 1) << "the reply went to the missions";
    for (int i = 0; i < 20; ++i) npc->UpdateFlow(kFrame);
    EXPECT_EQ(Count(BuildingModule::kUpdateMiracleData), 1u);
    // The update's reply is still held, so the flow must be waiting: the NPC may not let go before
    // the record has advanced.
    EXPECT_FALSE(Ended(*npc));

    peer.release_later(1);
    ASSERT_TRUE(RunUntil(*npc, [&] { return Ended(*npc); }));
        EXPECT_TRUE(npc->received);
    // The reply brought received true with no construction under way, so the mark for the hand-in
    // is now up.
    EXPECT_TRUE(npc->yellowQmark->gameObject->active_self());
}

// Phase 3 sends the mission report with progress 3 and then the record update. Phase 1 sends no
// report; it speaks its closing lines first and then updates the record.
TEST_F(BuildingFlowItemsTest, HandingInFliesTheResourcesInAndReportsOnlyInPhaseThree) {
    struct Case {
        int state;
        bool reports;
    };
    for (const Case& c : {Case{3, true}, Case{1, false}}) {
        SCOPED_TRACE(c.state);
        Hold(1, 100);
        Hold(2, 100);
        Record(c.state, true, false);
        peer.reply_once(BuildingModule::kUpdateMiracleData,
                        Rule(Rule::Kind::Now, "", eng::Json{{"data", {{"buildingId", "1"}, {"state", c.state}, {"building", true}}}}));
        const size_t reports = Count(mission::kCommand);
        const size_t updates = Count(BuildingModule::kUpdateMiracleData);
        auto npc = BegunNpc();
        ASSERT_TRUE(RunUntil(*npc, [] { return Dialogs::SubmitResourceDialog()->shown(); }));
        Dialogs::SubmitResourceDialog()->Submit();
        // The flying icons are children of the NPC's object while they are on their way, so the
        // wait catches them as soon as one exists. It also makes front() below valid, as the list
        // is known not to be empty.
        ASSERT_TRUE(RunUntil(*npc, [&] {
            return !HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*npc->gameObject, false).empty();
        }));
        const auto icon = HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*npc->gameObject, false).front();
        const eng::Canvas* canvas = icon->gameObject->get<eng::Canvas>();
        ASSERT_TRUE(canvas) << "its own canvas";
        // Without override_sorting a nested canvas is drawn in its parent's order and the
        // sorting_order of 1 would have no effect.
        EXPECT_TRUE(canvas->override_sorting);
        EXPECT_EQ(canvas->sorting_order, 1);
        EXPECT_EQ(icon->gameObject->layer(), 18);
        if (c.state == 1) {
            // Phase 1 has lines after the hand-in.
            ASSERT_TRUE(RunUntil(*npc, [] { return BoxLine() == "up"; }));
            EXPECT_EQ(Count(BuildingModule::kUpdateMiracleData), updates) << "not before the lines end";
            ASSERT_TRUE(testing_support::ReadDialogue());
        }
        ASSERT_TRUE(RunUntil(*npc, [&] { return Ended(*npc); }));
        std::vector<std::string> order;
        for (const auto& r : Sent()) {
            const std::string cmd = r["rpcCmd"].get<std::string>();
            if (cmd == mission::kCommand || cmd == BuildingModule::kUpdateMiracleData) order.push_back(cmd);
        }
        // Sent() covers the whole test, so only this round's tail is kept. In the first round the
        // list holds 2 commands and nothing is dropped. In the second it holds 3, and keeping the
        // last 1 removes the first round's pair.
        order.erase(order.begin(), order.end() - (c.reports ? 2 : 1));
        if (c.reports) {
            EXPECT_EQ(order, (std::vector<std::string>{mission::kCommand, BuildingModule::kUpdateMiracleData}));
            EXPECT_EQ(peer.requests_for(mission::kCommand).back()["data"], (eng::Json{{"key", "miracle"}, {"progress", 3}}));
        } else {
            EXPECT_EQ(order, std::vector<std::string>{BuildingModule::kUpdateMiracleData});
            // The tail of one command could not reveal a report sent ahead of the update, so the
            // number of reports is compared with the count taken before the round.
            EXPECT_EQ(Count(mission::kCommand), reports);
        }
        npc->Dispose();
        step();
    }
}

TEST_F(BuildingFlowItemsTest, TheConstructionTalkRefusalsAndAMissingRecordEndTheFlow) {
    // While building: the talk, then the end, with no request.
    Record(1, true, true);
    // The record has received and building both true: construction wins, so the NPC talks about
    // the work and does not open the hand-in.
    auto talking = BegunNpc();
    ASSERT_TRUE(RunUntil(*talking, [] { return BoxLine() == "doing"; }));
    ASSERT_TRUE(testing_support::ReadDialogue());
    ASSERT_TRUE(RunUntil(*talking, [&] { return Ended(*talking); }));
    talking->Dispose();
    step();

    // A refused report: its text as a toast, and the flow is not held.
    Record(2, false, false);
    // A non-empty text in the rule makes the reply a refusal with that message. An empty one, as
    // in the other rules here, is a success.
    peer.reply_once(mission::kCommand, Rule(Rule::Kind::Now, "mission refused"));
    auto refused = BegunNpc();
    ASSERT_TRUE(RunUntil(*refused, [] { return Choice()->shown(); }));
    Choose(0);
    ASSERT_TRUE(RunUntil(*refused, [&] { return Ended(*refused); }));
    EXPECT_TRUE(Toasted("mission refused"));
    // The update depends on the report being accepted, so after a refusal the record is not
    // advanced.
    EXPECT_EQ(Count(BuildingModule::kUpdateMiracleData), 0u);
    refused->Dispose();
    step();

    // Declining the hand-in ends the flow too.
    Record(1, true, false);
    auto declined = BegunNpc();
    ASSERT_TRUE(RunUntil(*declined, [] { return Dialogs::SubmitResourceDialog()->shown(); }));
    Dialogs::SubmitResourceDialog()->wrapper->frame->closeBtn()->onClick().invoke();
    ASSERT_TRUE(RunUntil(*declined, [&] { return Ended(*declined); }));
    EXPECT_EQ(Count(BuildingModule::kUpdateMiracleData), 0u);
    declined->Dispose();
    step();

    // Finished, or no record fetched yet: the flow ends at once.
    for (int state : {4, 0}) {
        SCOPED_TRACE(state);
        Record(state, false, false);
        auto npc = BegunNpc();
        // Checked before any UpdateFlow: Begin itself has to end the flow when the phase leaves
        // nothing to do. The UpdateFlow and the frames after it make sure that an ended NPC does
        // not open a choice or a dialogue late.
        EXPECT_TRUE(Ended(*npc));
        npc->UpdateFlow(kFrame);
        step(3);
        EXPECT_FALSE(Choice()->shown());
        EXPECT_TRUE(testing_support::LiveDialogueBoxes().empty());
        npc->Dispose();
        step();
    }
    // State 0 matches no phase row, which is worth a warning in the log but must not hold the
    // flow.
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no phase row for state 0"));
}

}  // namespace
