// The step controllers the factory builds: a scene widget's spot and the tap
// it plays on the real target by the target's exact kind, after the step is
// reported; the missing and the late widget; and that every ending leaves no
// spot, blocker or token behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/toggle.h"
#include "framework/HotBehaviourTrigger.h"
#include "framework/HotGameObjectExt.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "services/guidance/GuidanceControllers.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/support/config_db.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/guidance_templates.h"
#include "tests/support/ui_root.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/StyledButtons.h"
#include "ui/widgets/UIButton.h"

namespace {

using testing_support::Cells;

// A button of a kind of its own: the dispatch goes by exact type.
class DerivedButton : public eng::Button {
public:
    // Declaring the copy constructor below suppresses the implicit default one, so it has to be
    // asked for explicitly.
    DerivedButton() = default;
    DerivedButton(const DerivedButton&) = default;
    ENG_CLONEABLE(DerivedButton)
};

// Uses the id as the sequence too and puts every step into module 1. Steps built here therefore
// belong together, and ending the module takes all of them off the stack. The 200 by 200 spot size
// is merged with the cells in `changes`.
std::shared_ptr<GuidanceConfigData> Step(int id, const Cells& changes) {
    auto step = GuidanceConfigData::Parse(testing_support::MakeRow(
        guidance_rows::Step(id, 1, id, testing_support::WithCells({{"highlightSpotSize", "200,200"}}, changes))));
    EXPECT_TRUE(step);
    return step;
}

// Shows steps through the real manager and the controllers it builds, by filling the step stack by
// hand. The login path, the configuration table and the trigger commands are left out, so a
// failure points to the controller.
class GuidanceControllersTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::guidance_templates::WriteGuidanceTemplates(store);
    }
    // The manager is cleared first, so that a controller left by a failed test lets go of its spot
    // and blocker while the panel still exists. The log is printed before the engine fixture is
    // torn down, and just for a failed test.
    void TearDown() override {
        GuidanceSystemManager::Clear();
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        EngineTest::TearDown();
    }
    // A widget named "Target" under a holder on the panel.
    eng::SceneObject& Widget() {
        // The target sits one level down, so its path from the panel is "Footer/Target". It is
        // returned without anything to tap on it; the caller adds the kind of component it wants
        // to try.
        auto holder = eng::SceneObject::create("Footer", &ui.panel->transform());
        holder->add<eng::LayoutRect>();
        auto go = eng::SceneObject::create("Target", &holder->transform());
        go->add<eng::LayoutRect>();
        return *go;
    }
    // Step 5 on the widget's path over a waiting step 99, shown as the tutorial shows it.
    void Show(const Cells& changes = {}) {
        auto& manager = GuidanceSystemManager::Instance();
        // The back of the vector is the top of the stack, so step 5 is shown and 99 lies under it.
        // Once 5 has been reported and popped, TopStepId gives 99, which the tests use to tell
        // before from after.
        manager.GuidanceStepStack = {Step(99, {}), Step(5, testing_support::WithCells({{"hightlightContent", "Footer/Target"}}, changes))};
        manager.ShowTopOfStackGuidance();
    }
    // Null both when no controller is up and when the controller has not made its spot yet, so a
    // test can assert on it before it presses.
    eng::Button* ClickArea() {
        auto& ctrl = GuidanceSystemManager::Instance().CurGuidanceCtrl;
        return ctrl && ctrl->SpotClickArea ? ctrl->SpotClickArea.get() : nullptr;
    }
    bool PanelHas(const std::string& name) {
        // Goes through the direct children itself and skips destroyed ones, so an object that is
        // already on its way out does not count as still being there.
        for (int i = 0; i < ui.panel->transform().child_count(); ++i) {
            const eng::SceneObject& go = ui.panel->transform().child(i).owner();
            if (!go.destroyed() && go.name() == name) return true;
        }
        return false;
    }
    // Nothing of the step is left: no spot, no blocker, no token.
    void ExpectReleased(const std::string& what) {
        // Lets a frame pass first, because objects destroyed during the tap or the teardown may
        // still hang under the panel until then.
        step();
        auto& manager = GuidanceSystemManager::Instance();
        EXPECT_FALSE(PanelHas("SpotImg")) << what;
        EXPECT_FALSE(PanelHas("TransparentMask")) << what;
        EXPECT_FALSE(PanelHas(GuidanceSystemManager::kMaskContentName)) << what;
        EXPECT_TRUE(manager.MaskTokens().empty()) << what;
        EXPECT_EQ(manager.CurGuidanceCtrl, nullptr) << what;
    }

    testing_support::UiRootScene ui;
};

TEST_F(GuidanceControllersTest, TheTapPlaysTheTargetByItsExactKindAfterTheReport) {
    // `played` is what the target's listeners record, `selected` whether the event system ends
    // with the target selected, and `error` a log text that must appear. A null `error` means the
    // log is not checked.
    struct Case {
        const char* what;
        std::function<void(eng::SceneObject&, std::vector<std::string>&)> build;
        std::vector<std::string> played;  // what the target did, with the top step then
        bool selected;
        const char* error;
    };
    // Runs inside the target's own listener, so it tells which step was on top at the moment of
    // the tap. "click@99" proves that step 5 had been reported before the target acted; the
    // opposite order would record "click@5".
    auto top = [] {
        auto id = GuidanceSystemManager::Instance().TopStepId();
        return id ? std::to_string(*id) : std::string("none");
    };
    const std::vector<Case> cases = {
        {"a click forwarder",
         [&](eng::SceneObject& go, std::vector<std::string>& log) {
             // The button is there to show that a click forwarder takes precedence over it. Of the
             // three triggers just the first for PointerClick runs: the one for PointerDown is of
             // another type and the second click one is passed over.
             go.add<eng::Button>().on_click.add_listener([&log] { log.push_back("button"); });
             HotBehaviourTrigger::Create(go, eng::EventTriggerType::PointerDown, [&log] { log.push_back("down"); });
             HotBehaviourTrigger::Create(go, eng::EventTriggerType::PointerClick, [&log, top] { log.push_back("first@" + top()); });
             HotBehaviourTrigger::Create(go, eng::EventTriggerType::PointerClick, [&log] { log.push_back("second"); });
         },
         {"first@99"}, false, nullptr},
        {"a plain button",
         [&](eng::SceneObject& go, std::vector<std::string>& log) {
             go.add<eng::Button>().on_click.add_listener([&log, top] { log.push_back("click@" + top()); });
         },
         {"click@99"}, true, nullptr},
        {"a toggle",
         [&](eng::SceneObject& go, std::vector<std::string>& log) {
             // The tap has to flip the toggle and not merely announce something, so the new value
             // is recorded as well: "on@99" is a switch to on with step 99 already on top.
             go.add<eng::Toggle>().on_value_changed.add_listener([&log, top](bool on) { log.push_back(std::string(on ? "on@" : "off@") + top()); });
         },
         {"on@99"}, true, nullptr},
        {"the common button",
         [&](eng::SceneObject& go, std::vector<std::string>& log) {
             go.add<ZrCommonButton>().on_click.add_listener([&log, top] { log.push_back("click@" + top()); });
         },
         {"click@99"}, true, nullptr},
        {"the labelled toggle",
         [&](eng::SceneObject& go, std::vector<std::string>& log) {
             go.add<ZrLableToggle>().on_value_changed.add_listener([&log, top](bool on) { log.push_back(std::string(on ? "on@" : "off@") + top()); });
         },
         {"on@99"}, true, nullptr},
        {"a button script",
         [&](eng::SceneObject& go, std::vector<std::string>& log) {
             // The listener sits on the script's own click event, and the tap has to reach it
             // there.
             auto script = HotGameObjectExt::AddHotComponent<UIButton>(go);
             script->onClick().add_listener([&log, top] { log.push_back("script@" + top()); });
         },
         {"script@99"}, true, nullptr},
        {"a selectable of another kind",
         [&](eng::SceneObject& go, std::vector<std::string>&) { go.add<eng::InputField>(); }, {}, false, nullptr},
        {"a button of a derived kind",
         [&](eng::SceneObject& go, std::vector<std::string>& log) {
             // It is a button by inheritance, yet the dispatch compares the exact type, so its
             // click listener must stay silent. The step is reported all the same.
             go.add<DerivedButton>().on_click.add_listener([&log] { log.push_back("click"); });
         },
         {}, false, nullptr},
        {"a disabled button",
         [&](eng::SceneObject& go, std::vector<std::string>& log) {
             auto& b = go.add<eng::Button>();
             // A disabled target gets no click and an error is logged, but the tutorial still
             // moves on, so a disabled button does not hold the player in the step.
             b.interactable = false;
             b.on_click.add_listener([&log] { log.push_back("click"); });
         },
         {}, false, "当前高亮物体已被禁用，无法点击"},
        {"nothing to tap", [&](eng::SceneObject&, std::vector<std::string>&) {}, {}, false, "高亮物体不是可交互物体:Target"},
    };
    for (const Case& c : cases) {
        log->clear();
        // Clears the selection, so a target selected by an earlier case cannot be taken for this
        // one's.
        eng::EventSystem::current().set_selected_game_object(nullptr);
        eng::SceneObject& go = Widget();
        // The listeners keep a reference to this vector. The widget that carries them is destroyed
        // at the end of the same pass, before the vector goes.
        std::vector<std::string> played;
        c.build(go, played);
        Show();
        step();  // focused at the end of the frame
        ASSERT_NE(ClickArea(), nullptr) << c.what;
        EXPECT_TRUE(PanelHas("SpotImg")) << c.what;
        ClickArea()->press();
        EXPECT_EQ(played, c.played) << c.what;
        // Holds for every row, also for those where the target did nothing: the report does not
        // depend on whether the target could be tapped.
        EXPECT_EQ(GuidanceSystemManager::Instance().TopStepId(), 99) << "reported: " << c.what;
        EXPECT_EQ(eng::EventSystem::current().current_selected_game_object() == &go, c.selected) << c.what;
        if (c.error) {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, c.error)) << c.what;
        }
        ExpectReleased(c.what);
        // Destroys the holder together with the target at once. A second "Footer/Target" left on
        // the panel could otherwise be found by the next case.
        eng::destroy_now(go.transform().parent()->owner());
    }
}

TEST_F(GuidanceControllersTest, AMissingWidgetEndsTheModuleAndALateOneWaitsForItsShow) {
    auto& manager = GuidanceSystemManager::Instance();
    // The step is alone on the stack, so an empty stack afterwards means that its module was
    // ended.
    manager.GuidanceStepStack = {Step(5, {{"hightlightContent", "Footer/Nowhere"}})};
    manager.ShowTopOfStackGuidance();
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "未在场景中中找到目标高亮物体Footer/Nowhere"));
    EXPECT_TRUE(manager.GuidanceStackIsEmpty()) << "the module ended";
    ExpectReleased("missing");

    // The last step's widget not shown yet: the blocker holds, no spot until it shows.
    eng::SceneObject& go = Widget();
    go.add<eng::Button>();
    // The widget exists but is inactive, which differs from the missing one above: together with
    // triggerByLastOne the step waits for it instead of giving up.
    go.set_active(false);
    Show({{"triggerByLastOne", "1"}});
    step(3);
    EXPECT_FALSE(PanelHas("SpotImg"));
    // One token, the controller's own, keeps the blocker up during the wait, so the player cannot
    // tap past the step.
    EXPECT_EQ(manager.MaskTokens().size(), 1u);
    go.set_active(true);
    step();
    EXPECT_TRUE(PanelHas("SpotImg")) << "at once when it shows";
    ASSERT_NE(ClickArea(), nullptr);
    ClickArea()->press();
    ExpectReleased("late");

    // Torn down while it waits: the wait dies with the controller.
    go.set_active(false);
    // The same wait is started again on the widget used above. After Clear the widget is shown,
    // which would bring up a spot if anything were still waiting for it.
    Show({{"triggerByLastOne", "1"}});
    GuidanceSystemManager::Clear();
    go.set_active(true);
    step(3);
    EXPECT_FALSE(PanelHas("SpotImg"));
}

// A target or dialog gone before its spot shows (a dialog also by its own
// destroy, which runs no close callback): each wait notices, and the module
// ends as for a target missing at the show.
TEST_F(GuidanceControllersTest, ATargetGoneBeforeItsSpotShowsEndsTheModule) {
    testing_support::WriteDialogueTemplates(device_root / "Resources");
    const std::vector<std::string> pool = {"id", "sort_id", "talker_name", "talker_head", "head_pos",
                                           "head_img_turn_over", "talk_content", "clear_head_pos", "dialog_type",
                                           "map_item_id", "audio_path"};
    // Dialogue 9 has a single line. The two dialogue cases need it so that a box really opens
    // before it is taken away.
    testing_support::OpenConfigDb(device_root / "dialogue.db",
                                  {{"t_dialogue_pool", pool, {{"9", "1", "老人", "", "0", "0", "line", "", "1", "0", ""}}}});
    auto& manager = GuidanceSystemManager::Instance();
    // A dialog under the panel whose show animation lasts 3 s.
    auto slowDialog = [&] {
        auto go = eng::SceneObject::create("ShopDialog", &ui.panel->transform());
        go->add<eng::LayoutRect>();
        auto target = eng::SceneObject::create("Target", &go->transform());
        target->add<eng::LayoutRect>();
        target->add<eng::Button>();
        auto dialog = HotGameObjectExt::AddHotComponent<HotBaseDialog>(*go);
        auto anim = eng::SceneObject::create("anim", &go->transform());
        // The animation's object is kept inactive until type, play mode and duration are set, so
        // the component does not become active with its defaults.
        anim->set_active(false);
        auto& a = anim->add<ZRUIAnimation>();
        a.ChoseAnimationType = ZRUIAnimation::AnimationType::PopIn;
        a.PlayType = ZRUIAnimation::AnimationPlayType::PlayOnShow;
        a.AnimationDuration = 3;
        anim->set_active(true);
        dialog->ShowDialog();
        return dialog;
    };
    auto showDialogStep = [&] {
        // The content path starts with the dialog's name, so the step looks for "Target" inside
        // ShopDialog and has to wait until that dialog has finished showing.
        manager.GuidanceStepStack = {Step(99, {}), Step(5, {{"highlightContentType", "DialogUiItem"},
                                                            {"triggerSceneCommand", "ShopDialog"},
                                                            {"hightlightContent", "ShopDialog/Target"}})};
        manager.ShowTopOfStackGuidance();
        // The 30 frames have to last longer than the 0.4 s search and less than the 3 s animation.
        // A change to either time or to the frame length needs a new count here.
        step(30);  // past the 0.4 s search, still showing
    };
    // The dialog step waits on a dialog still showing, which then goes by `go`.
    auto dialogGoes = [&](const std::function<void(HotBaseDialog&)>& go) {
        auto dialog = slowDialog();
        showDialogStep();
        // Guards the premise: if the dialog had already finished loading, the case would no longer
        // test a dialog that goes during its show.
        ASSERT_FALSE(dialog->LoadFinished());
        go(*dialog);
    };
    // The dialogue step's box is open, then goes by `go`.
    auto dialogueGoes = [&](const std::function<void(HotBaseDialog&)>& go) {
        manager.GuidanceStepStack = {
            Step(99, {}), Step(5, {{"highlightContentType", "LongDialog"}, {"longDialogId", "9"}})};
        manager.ShowTopOfStackGuidance();
        step(3);
        ASSERT_TRUE(AdvInteractionDialogCtrl::IsShowContent());
        std::shared_ptr<AdvInteractionDialogCtrl> box;
        // The box is looked up among the registered dialogs by its type. The entries are weak, so
        // one whose dialog is gone locks to null and is passed over by the cast.
        for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<AdvInteractionDialogCtrl>(hot.lock())) box = d;
        ASSERT_TRUE(box && box->gameObject);
        go(*box);
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        eng::LogLevel level;
        const char* line;
    };
    // The level and the text follow the kind of target: a scene widget gives a warning with its
    // whole path, a dialog item an error with the dialog's name, and a dialogue an error with its
    // id.
    const std::vector<Case> cases = {
        {"a late widget destroyed while it is waited for",
         [&] {
             eng::SceneObject& go = Widget();
             go.set_active(false);
             // Here the widget is hidden, so the step is in its wait when the holder is destroyed.
             // The next case destroys a visible one straight after the show, in the same frame,
             // before the focus at the frame's end.
             Show({{"triggerByLastOne", "1"}});
             step(3);
             eng::destroy_now(go.transform().parent()->owner());
         },
         eng::LogLevel::Warning, "未在场景中中找到目标高亮物体Footer/Target"},
        {"a widget destroyed before its focus",
         [&] {
             eng::SceneObject& go = Widget();
             Show();
             eng::destroy_now(go.transform().parent()->owner());
         },
         eng::LogLevel::Warning, "未在场景中中找到目标高亮物体Footer/Target"},
        {"a dialog hidden during its show", [&] { dialogGoes([](HotBaseDialog& d) { d.HideDialog(); }); },
         eng::LogLevel::Error, "未在游戏场景中找到ShopDialog弹窗"},
        {"a dialog swept during its show", [&] { dialogGoes([](HotBaseDialog&) { HotBaseDialog::OnChangeView(); }); },
         eng::LogLevel::Error, "未在游戏场景中找到ShopDialog弹窗"},
        {"a dialog that destroys itself during its show",
         [&] { dialogGoes([](HotBaseDialog& d) { eng::destroy(*d.gameObject); }); }, eng::LogLevel::Error,
         "未在游戏场景中找到ShopDialog弹窗"},
        {"a dialogue destroyed by code",
         [&] { dialogueGoes([](HotBaseDialog& box) { eng::destroy(*box.gameObject); }); }, eng::LogLevel::Error,
         "guidance dialogue 9 closed before its end"},
        {"a dialogue swept by a view change",
         [&] { dialogueGoes([](HotBaseDialog&) { HotBaseDialog::OnChangeView(); }); }, eng::LogLevel::Error,
         "guidance dialogue 9 closed before its end"},
    };
    for (const Case& c : cases) {
        log->clear();
        c.run();
        // Gives the waits time to notice that their target is gone; nothing tells them directly.
        step(60);
        EXPECT_TRUE(log->has(c.level, c.line)) << c.what;
        // The waiting step 99 goes as well, since both steps belong to module 1, so the stack is
        // empty and not merely one step shorter.
        EXPECT_TRUE(manager.GuidanceStackIsEmpty()) << "the module ended: " << c.what;
        ExpectReleased(c.what);
    }
}

TEST_F(GuidanceControllersTest, AStepWithNothingOnScreenForItEndsItsModule) {
    struct Case {
        const char* type;
        const char* content;
        eng::LogLevel level;
        const char* text;
    };
    // Three types fail at the show itself, each for a reason of its own: step 7 has no special
    // scene, there is no formation grid, and map 101 has no item 5. In "Boss;101;5" the last two
    // parts are the map and the item that the message names.
    const Case cases[] = {
        {"SpecialScene", "", eng::LogLevel::Error, "runs no special step 7"},
        {"EmbattleFormationGrid", "3", eng::LogLevel::Warning, "阵容格子控制器实例为空"},
        {"MapItem", "Boss;101;5", eng::LogLevel::Error, "未在101地图上找到id为：5的地图元素"},
    };
    auto& manager = GuidanceSystemManager::Instance();
    for (const Case& c : cases) {
        log->clear();
        manager.GuidanceStepStack = {Step(7, {{"highlightContentType", c.type}, {"hightlightContent", c.content}})};
        manager.ShowTopOfStackGuidance();
        // Checked without letting a frame pass: the failure is found within the show call, and the
        // module has ended by the time it returns.
        EXPECT_TRUE(log->has(c.level, c.text)) << c.type;
        EXPECT_TRUE(manager.GuidanceStackIsEmpty()) << c.type;
        ExpectReleased(c.type);
    }
}

}  // namespace
