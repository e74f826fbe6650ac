// The domain steps run by the real runner against the real game server: the
// hint and the look of an occupation step, occupying and advancing with the
// progress view and the follow-up dialogs, "existed", other failures, the
// check step's badge and popup, shared steps, and the stored forms.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardModule.h"
#include "engine/input.h"
#include "flow/DialogNode.h"
#include "flow/DomainViews.h"
#include "flow/steps/DomainSteps.h"
#include "flow/steps/StorySteps.h"
#include "framework/Modules.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/ModeDialogs.h"
#include "modes/modules/DomainModule.h"
#include "services/SessionManagers.h"
#include "tests/flow/flow_runner_fixture.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/res_building_templates.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UIImage.h"
#include "tests/support/domain_tables.h"
#include "tests/support/domain_templates.h"

namespace flow_testing {
namespace {

namespace tpl = testing_support::award_templates;
namespace advance = domain_commands::domain_advance;
// A power of two is exact in binary, so adding up frame times brings in no rounding error.
constexpr float kDt = 1.0f / 64;
// The type shared by the look's template, the steps and the domain records; they have to agree for
// the look to react.
constexpr int kType = 5;

// Sets up a runner whose flows show a domain look, a game server that answers by prepared rules,
// and the domain module whose records decide who owns what. A test usually prepares the answer,
// starts the flow, and then compares the step, the look and the dialogs.
class DomainStepsTest : public FlowRunnerTest {
protected:
    // The base set-up comes first because it provides device_root. The templates and config tables
    // are written before the domain module is loaded and the dialogs are initialised.
    void SetUp() override {
        FlowRunnerTest::SetUp();
        const auto store = device_root / "Resources";
        testing_support::WriteMaskTemplate(store);
        // The building dialog the steps open, and the cards of its hero slots.
        testing_support::WriteResBuildingTemplates(store);
        Modules::Add(CardModule::Command, std::make_shared<CardModule>());
        testing_support::WriteStoryTemplates(store);
        testing_support::WriteDialogueTemplates(store);
        const std::string prefabs = "BuildOut/Tilemap/Prefabs/";
        testing_support::domain_templates::WriteDomainProgress(store);
        testing_support::domain_templates::WriteDomainOverlay(store, prefabs + "DomainUI.prefab");
        testing_support::domain_templates::WriteDomainPopup(store);
        // The look of domain flows: 64 x 96, standing on its tile.
        tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/domain/farm.prefab",
                           testing_support::domain_templates::DomainLook("farm", kType));
        // The star table gives the bonus per star, 0.15 at 2 and 0.3 at 3, so a test can tell the
        // bonus before an advance from the one after it.
        testing_support::OpenConfigDb(
            device_root / "config_domains.db",
            testing_support::WithDomainTables({testing_support::ConfigTable{"t_adv_map_info",
                                          {"id", "GroupId", "mapPath", "catNum", "museumNum"},
                                          {{"1001", "g1", "test/map1001", "", ""}}},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {}},
             testing_support::ConfigTable{"t_domain_star", {"star", "addition"}, {{"2", "0.15"}, {"3", "0.3"}}}}));
        domains = testing_support::LoadModule<DomainModule>();
        // Starts without domain records. The guidance stack below is a singleton and is emptied
        // for the same reason.
        domains->OnExit();
        Dialogs::Init();
        GuidanceSystemManager::Instance().GuidanceStepStack.clear();
    }
    void TearDown() override {
        // Dialogs and domain records go while the base fixture is still up.
        Dialogs::Clear();
        domains->OnExit();
        FlowRunnerTest::TearDown();
    }
    // The image path selects the farm look written in SetUp; without it the runner's content would
    // not be a Domain.
    static std::shared_ptr<Flow> DomainFlow(std::vector<std::shared_ptr<Node>> steps) {
        auto flow = MakeFlow(std::move(steps));
        flow->image = "domain/farm";
        return flow;
    }
    // The flag selects the hint: 1 the sword, 2 the hammer, 0 none.
    static std::shared_ptr<OccupyDomainNode> Occupy(int flag = 1) {
        auto step = std::make_shared<OccupyDomainNode>();
        step->type = kType;
        step->flag = flag;
        return step;
    }
    static Domain* Look(FlowItem& runner) { return dynamic_cast<Domain*>(runner.content()); }
    // Which look the building shows: "work", "idle" or "ruins" (neither).
    static std::string Shows(FlowItem& runner) {
        Domain* look = Look(runner);
        // "none" means the look or one of its two parts is missing, which differs from "ruins",
        // where both parts exist but are hidden. "both" would reveal two states shown at once.
        if (!look || !look->idle || !look->work) return "none";
        if (look->work->active_self()) return look->idle->active_self() ? "both" : "work";
        return look->idle->active_self() ? "idle" : "ruins";
    }
    // A null result means that no hint was made; a hint that was made and later hidden is still
    // returned.
    static eng::SceneObject* Hint(FlowItem& runner) {
        eng::Transform* t = runner.transform->find("CommonUI");
        return t ? &t->owner() : nullptr;
    }
    // An empty error stands for success. The default record is a one-star domain without heroes,
    // which is why the look turns "idle" after an occupation.
    void AnswerAdvance(const std::string& error, eng::Json domain = {{"type", kType}, {"star", 1}, {"heroes", ""}}) {
        peer.reply(advance::kCommand, Rule(Rule::Kind::Now, error, eng::Json{{advance::kDomain, domain}}));
    }
    // Rounds to the nearest whole frame: 4.2 s is 268.8 frames and runs as 269.
    void Run(double seconds) { step(static_cast<int>(seconds / kDt + 0.5), kDt); }

    std::shared_ptr<DomainModule> domains;
};

// Follows one occupation from start to finish for each flag: hint, progress view, request, new
// look, and at last the building dialog.
TEST_F(DomainStepsTest, AnUntakenDomainShowsItsHintAndASuccessfulOccupationBindsTheLookAndOpensTheBuildingDialog) {
    struct Case {
        int flag;
        const char* sprite;
    };
    const Case cases[] = {{1, "Hook/map_explain_sword_1"}, {2, "Hook/map_explain_hammer"}, {0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // Drops the domain won in the previous round; otherwise this round would begin as owned
        // and not as ruins.
        domains->OnExit();
        auto occupy = Occupy(c.flag);
        auto view = View({DomainFlow({occupy, Probe("after")})});
        FlowItem* runner = RunnerOf(*view);
        ASSERT_TRUE(Look(*runner));
        EXPECT_EQ(Shows(*runner), "ruins");
        // The step has taken over the uid of the runner's unit, which the request below must
        // carry.
        EXPECT_EQ(occupy->uid, "u-0002");
        eng::SceneObject* hint = Hint(*runner);
        if (!c.sprite) {
            EXPECT_EQ(hint, nullptr);
        } else {
            ASSERT_NE(hint, nullptr);
            EXPECT_TRUE(hint->active_self());
            auto image = HotGameObjectExt::GetHotComponent<UIImage>(hint->transform().find("Image_tips")->owner());
            EXPECT_EQ(image->url(), c.sprite);
            // The hint sits 30 above the top edge of the look: 96 / 2 + 30 = 78.
            EXPECT_EQ(eng::LayoutRect::of(*hint)->anchored_position(), (eng::Vec2{0, 96 / 2 + 30}));
        }

        // The answer is prepared before the flow starts, so it is there when the step sends its
        // request.
        AnswerAdvance("");
        StartWith(*view);
        step(1, kDt);
        auto progress = HotGameObjectExt::GetHotComponentInChildren<DomainProgressUI>(*runner->gameObject);
        ASSERT_TRUE(progress);
        EXPECT_EQ(progress->type, kType);
        EXPECT_EQ(progress->rectTransform()->size_delta(), (eng::Vec2{64, 32})) << "fitted to the look's width";
        ASSERT_TRUE(pump_until_frozen([&] { return occupy->status != Node::EStatus::RUNNING; }));
        EXPECT_EQ(peer.requests_for(advance::kCommand).back()["data"],
                  (eng::Json{{"type", kType}, {"uid", "u-0002"}}));
        EXPECT_TRUE(domains->Contains("u-0002"));
        EXPECT_EQ(Shows(*runner), "idle") << "owned, no hero";
        if (hint) {
            EXPECT_FALSE(hint->active_self()) << "gone once owned";
        }
        // The step has already ended here, yet its progress view still holds a mask, and the
        // building dialog waits until that view has run out.
        EXPECT_GT(OpenLoadingMasks(), 0u) << "the progress view plays on";
        auto building = Dialogs::AdventureResBuildingDialog();
        EXPECT_FALSE(building->shown());
        Run(4.2);
        EXPECT_TRUE(building->shown());
        EXPECT_EQ(building->type, kType);
        building->Hide();
        Run(0.5);
        EXPECT_EQ(OpenLoadingMasks(), 0u);
        // The runner is taken out of the manager and flows may begin again before the view is
        // destroyed, so the next round can start its own.
        FlowManager::Remove(runner);
        FlowManager::set_canBegin(true);
        eng::destroy_now(*view->gameObject);
    }
}

// An owned domain goes from star 2 to star 3, and two dialogs follow one after the other.
TEST_F(DomainStepsTest, AnAdvanceShowsTheStarDialogWithTheBonusFromBeforeThenTheBuildingDialogWhenIdle) {
    // The record lists this runner's own unit, so the domain counts as owned from the start and
    // the hint stays hidden.
    domains->Init(eng::Json(), eng::json::parse(R"([{"type":5,"star":2,"heroes":"","items":"u-0002"}])"));
    auto occupy = Occupy();
    auto view = View({DomainFlow({occupy})});
    FlowItem* runner = RunnerOf(*view);
    EXPECT_EQ(Shows(*runner), "idle");
    EXPECT_FALSE(Hint(*runner)->active_self()) << "owned already";
    AnswerAdvance("", {{"type", kType}, {"star", 3}, {"heroes", ""}});
    StartWith(*view);
    ASSERT_TRUE(pump_until_frozen([&] { return occupy->status != Node::EStatus::RUNNING; }));
    EXPECT_EQ(domains->FindData(kType)->star, 3);
    // The bonus belongs to star 2 although the record already says 3, so it has to be read before
    // the answer replaces the record. Read afterwards it would be 0.3.
    EXPECT_FLOAT_EQ(occupy->starAddtion, 0.15f);
    Run(4.5);
    auto upstar = Dialogs::DomainUpstarDialog();
    ASSERT_TRUE(upstar->shown());
    EXPECT_EQ(upstar->type, kType);
    // The dialog gets the flow's image path, so it can show the same building.
    EXPECT_EQ(upstar->path, "domain/farm");
    EXPECT_FLOAT_EQ(upstar->beforeAddtion, 0.15f);
    auto building = Dialogs::AdventureResBuildingDialog();
    // The building dialog is held back until the star dialog is hidden.
    EXPECT_FALSE(building->shown());
    upstar->Hide();
    Run(0.5);
    EXPECT_TRUE(building->shown()) << "no hero works in it";
}

// Runs the same start with two errors. "existed" ends like a success, with the building dialog and
// one guidance step used up; "busy" fails and leaves both guidance steps in place.
TEST_F(DomainStepsTest, ExistedCountsAsSuccessAndOtherFailuresFailWithTheMaskReleased) {
    struct Case {
        const char* error;
        Node::EStatus status;
        bool building;
        size_t guidanceLeft;
    };
    const Case cases[] = {{"existed", Node::EStatus::SUCCESS, true, 1}, {"busy", Node::EStatus::FAIL, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        auto& guidance = GuidanceSystemManager::Instance();
        guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(GuidanceConfigData{3}),
                                      std::make_shared<GuidanceConfigData>(GuidanceConfigData{8})};
        // The record has the step's type but another unit, u-9. Its star 2 would be enough for a
        // star dialog, which makes the check that none appears meaningful.
        domains->Init(eng::Json(), eng::json::parse(R"([{"type":5,"star":2,"heroes":"","items":"u-9"}])"));
        auto occupy = Occupy();
        auto view = View({DomainFlow({occupy})});
        FlowItem* runner = RunnerOf(*view);
        AnswerAdvance(c.error);
        // A failed step makes the flow report its failure to the server, and that request needs an
        // answer too.
        if (c.status == Node::EStatus::FAIL) peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now));
        StartWith(*view);
        ASSERT_TRUE(pump_until_frozen([&] { return occupy->status != Node::EStatus::RUNNING; }));
        EXPECT_EQ(occupy->status, c.status);
        EXPECT_EQ(guidance.GuidanceStepStack.size(), c.guidanceLeft);
        Run(4.5);
        EXPECT_EQ(Dialogs::AdventureResBuildingDialog()->shown(), c.building);
        EXPECT_FALSE(Dialogs::DomainUpstarDialog()->shown()) << "the record was dropped or the step failed";
        Dialogs::AdventureResBuildingDialog()->Hide();
        Run(0.5);
        // Whichever way the step ended, no mask may stay open, since it would go on blocking
        // input.
        EXPECT_EQ(OpenLoadingMasks(), 0u);
        FlowManager::Remove(runner);
        FlowManager::set_canBegin(true);
        eng::destroy_now(*view->gameObject);
        domains->OnExit();
    }
}

// Both the step and the look listen for domain changes, and each change carries the type it
// concerns.
TEST_F(DomainStepsTest, AChangeOfAnotherTypeLeavesTheUnitAloneAndAHiddenRunnerStopsFollowing) {
    auto occupy = Occupy();
    auto view = View({DomainFlow({occupy})});
    // The record arrives after the view was built, so the look turning "idle" is already the work
    // of the listeners.
    domains->Init(eng::Json(), eng::json::parse(R"([{"type":5,"heroes":"","items":"u-0002"}])"));
    Domain* look = Look(*RunnerOf(*view));
    ASSERT_EQ(Shows(*RunnerOf(*view)), "idle");
    // Hiding the part by hand leaves a mark: it comes back only if the look refreshes itself.
    look->idle->set_active(false);
    domains->onDomainDataChanged.Call(kType + 1);
    EXPECT_FALSE(look->idle->active_self()) << "another type's change is not heard";
    domains->onDomainDataChanged.Call(kType);
    EXPECT_TRUE(look->idle->active_self());
    const int listeners = domains->onDomainDataChanged.Count();
    EXPECT_EQ(listeners, 2) << "the step and the look";
    // Hiding removes one listener of the two; the look keeps its own.
    RunnerOf(*view)->Hide();
    EXPECT_EQ(domains->onDomainDataChanged.Count(), listeners - 1) << "the step stops following";
}

// One step object sits in two flows. It has room for a single uid and runner, so showing the
// second view overwrites those of the first.
TEST_F(DomainStepsTest, ASharedStepKeepsTheUnitOfTheLastRunnerThatShowedIt) {
    auto shared = Occupy();
    auto first = View({DomainFlow({shared})}, 45, "u-first");
    auto second = View({DomainFlow({shared})}, 46, "u-second");
    EXPECT_EQ(shared->uid, "u-second");
    EXPECT_EQ(shared->item(), RunnerOf(*second));
    // The record names the first unit, yet the second look turns "idle", because a look goes by
    // type and not by unit.
    domains->Init(eng::Json(), eng::json::parse(R"([{"type":5,"heroes":"","items":"u-first"}])"));
    EXPECT_EQ(shared->uid, "u-second") << "the last one shown is asked about";
    EXPECT_EQ(Shows(*RunnerOf(*second)), "idle") << "each look shows its template's type";
    (void)first;
}

// The badge belongs to the check step and follows ownership before the flow starts. Once started,
// the step opens a popup and lasts as long as that popup does.
TEST_F(DomainStepsTest, TheCheckStepShowsItsBadgeWhileOwnedAndEndsWhenItsPopupIsDisposed) {
    auto check = std::make_shared<CheckDomainNode>();
    check->type = kType;
    auto view = View({DomainFlow({check, Probe("after")})});
    FlowItem* runner = RunnerOf(*view);
    ASSERT_TRUE(check->ui);
    EXPECT_FALSE(check->ui->gameObject->active_self()) << "not owned";
    EXPECT_EQ(check->ui->type, kType);
    EXPECT_EQ(check->ui->contentRT.get(), runner);
    EXPECT_FALSE(check->ui->showPrgress);
    // A hero is listed this time, so the look shows "work" and not "idle".
    domains->Init(eng::Json(), eng::json::parse(R"([{"type":5,"heroes":"h1","items":"u-0002"}])"));
    EXPECT_TRUE(check->ui->gameObject->active_self());
    EXPECT_EQ(Shows(*runner), "work");

    // Clears earlier entries, so that what appears below comes from this run.
    Trace().clear();
    StartWith(*view);
    step(1, kDt);
    auto popup = std::dynamic_pointer_cast<DomainPopupUI>(UIRoot::popup());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->type, kType);
    // The popup sits higher than a hint would: 96 / 2 + 130 = 178.
    EXPECT_EQ(popup->rectTransform()->anchored_position(), (eng::Vec2{0, 96 / 2 + 130}));
    step(5, kDt);
    EXPECT_TRUE(Trace().empty()) << "waits for the popup";
    popup->Close();
    // The step needs a few frames to notice that the popup is gone and to hand over to the next
    // one.
    step(3, kDt);
    ASSERT_FALSE(Trace().empty());
    // rfind with position 0 matches at the very start, which makes this a prefix test.
    EXPECT_EQ(Trace().front().rfind("start after", 0), 0u);
}

// Covers the step without any waiting, then the stored form of the three step kinds.
TEST_F(DomainStepsTest, TheMapOccupationEndsInItsFirstFrameAndTheKindsAreStoredUnderTheirKeys) {
    auto marker = std::make_shared<MapOccupyNode>();
    marker->mapId = "1002";
    auto view = View({MakeFlow({marker, Probe("after")})});
    Trace().clear();
    StartWith(*view);
    step();
    EXPECT_EQ(marker->status, Node::EStatus::IDLE) << "ended in its first frame";
    // The following step starts one frame later, so its trace is looked for after a second frame.
    step();
    EXPECT_FALSE(Trace().empty());

    const char* stored[] = {
        R"({"key":"占领建筑","level":1,"uuid":"abc","type":5,"flag":2})",
        R"({"key":"查看领地","level":0,"type":7})",
        R"({"key":"地图占领","level":0,"mapId":"1002"})",
    };
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        const eng::Json j = eng::json::parse(text);
        // The key in the JSON selects the class, so renaming a key would leave stored flows
        // unreadable.
        auto made = std::dynamic_pointer_cast<Node>(ReflectFactory::Create(j["key"].get<std::string>()));
        ASSERT_TRUE(made);
        made->Read(j);
        // Writing must give back exactly what was read, including the key, the level and the uuid,
        // with no extra fields.
        EXPECT_EQ(made->Write(), j);
    }
    OccupyDomainNode fresh;
    // A new step has a uuid from construction on, and reading JSON that lacks one must not empty
    // or replace it.
    const std::string uuid = fresh.uuid;
    EXPECT_FALSE(uuid.empty());
    fresh.Read(eng::json::parse(R"({"type":5})"));
    EXPECT_EQ(fresh.uuid, uuid) << "JSON without a uuid keeps the step's own";
    EXPECT_EQ(fresh.discovery_type(), 3);
    EXPECT_EQ(fresh.log(), "占领建筑:5");
    EXPECT_EQ(MapOccupyNode().discovery_type(), 0);
}

// Plays three kinds of step in one flow, each of which puts something on screen, and checks that
// they follow one another and leave no mask behind.
TEST_F(DomainStepsTest, AFlowPlaysADialogueAStoryAndAnOccupationAndEndsWithNoMaskOpen) {
    auto dialogue = std::make_shared<DialogNode>();
    dialogue->Read({{"id", ""}, {"dialogs", {{{"talker_name", "老人"}, {"talk_content", "这块地归你了"}}}}});
    auto story = std::make_shared<PlotTextNode>();
    story->title = "农田";
    story->desc = "ab";
    auto occupy = Occupy();
    auto view = View({DomainFlow({dialogue, story, occupy})});
    FlowItem* runner = RunnerOf(*view);
    AnswerAdvance("");
    // The end of the flow is reported to the server as well. The answer carries a reward and a
    // whole map record, and the flow is waited for until the manager has no current one.
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"complete", {{"prestige", 3}}},
                              {"map", {{"id", "1001"}, {"toggles", eng::Json::array()}, {"tiles", "45"},
                                       {"records", eng::Json::array()}, {"player", eng::Json::object()},
                                       {"awardRecords", ""}, {"findCatNum", 0}, {"findMuseumNum", 0}}}}));
    StartWith(*view);
    step(3, kDt);
    ASSERT_TRUE(AdvInteractionDialogCtrl::IsShowContent());
    // Reads the dialogue to its end, which lets the story step start.
    ASSERT_TRUE(testing_support::ReadDialogue());
    Run(0.5);
    ASSERT_EQ(story->status, Node::EStatus::RUNNING);
    // The press lasts for one frame, so the running story can see it before the button is
    // released.
    eng::input::mouse_press(0);
    step(1, kDt);
    eng::input::mouse_release(0);
    Run(2.2);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    // Once the flow is over the step is back at IDLE, so its success is read from the domain
    // record on the next line.
    EXPECT_EQ(occupy->status, Node::EStatus::IDLE);
    EXPECT_TRUE(domains->Contains("u-0002"));
    const auto commands = Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), cmd::adv_flow_completed::kCommand), commands.end());
    // The building dialog opens after the flow itself has ended, so time has to run on before it
    // is checked.
    Run(3.5);
    auto building = Dialogs::AdventureResBuildingDialog();
    EXPECT_TRUE(building->shown());
    building->Hide();
    Run(0.5);
    EXPECT_EQ(OpenLoadingMasks(), 0u);
    (void)runner;
}

}  // namespace
}  // namespace flow_testing
