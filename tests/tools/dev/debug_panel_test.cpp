// The runtime debug panel from its template: one live panel kept across
// loads, its own event system only when no other is active, "Change Scene",
// the time buttons and the option rows of its options tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/ZRResources.h"
#include "engine/scene_list.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system_component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "tests/tools/dev/debug_panel_fixture.h"

namespace {

using Control = ZRDebugOptionControl;
using State = ZRDebugTimeControl::TimeState;

class DebugPanelSetUpTest : public testing_support::DebugPanelTest {};

TEST_F(DebugPanelSetUpTest, OnePanelLivesAndAnotherCopyDestroysItself) {
    auto panel = CreatePanel();
    ASSERT_TRUE(panel);
    // The reference turns false once its object is destroyed, which is how the end of the test
    // sees the panel go.
    eng::Ref<eng::SceneObject> first(ZRDebugPanel::Instance());
    // The panel lives in the persistent scene, so loading another scene does not take it along.
    EXPECT_EQ(&first->scene(), &eng::Scenes::persistent());
    EXPECT_FALSE(panel->infoPanel->active_self());
    EXPECT_FALSE(panel->dialog->active_self());
    ASSERT_TRUE(panel->timeControl() && panel->hierarchyControl() && panel->optionControl());

    // Create with a live panel does nothing; a scene's copy of the template goes.
    ZRDebugPanel::Create();
    // Making the template directly goes past Create, so the copy itself has to notice the live
    // panel.
    eng::Ref<eng::SceneObject> proto =
        ZRResources::Load<eng::SceneObject>(std::string(ZRDebugPanel::kResPath) + ".prefab", true);
    ASSERT_TRUE(proto);
    eng::Ref<eng::SceneObject> second = eng::instantiate(*proto);
    // Gives the copy the frames to start and be destroyed.
    step(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(ZRDebugPanel::Instance(), first.get());
    // Counts the panels among the roots of all loaded scenes, so a copy that is left over anywhere
    // would show.
    int panels = 0;
    for (eng::Scene* scene : eng::Scenes::loaded())
        for (auto& root : scene->roots())
            if (root && HotGameObjectExt::GetHotComponent<ZRDebugPanel>(*root)) ++panels;
    EXPECT_EQ(panels, 1);
    int changeScene = 0;
    // The comparison adds 1 for each item of that name.
    for (const auto& item : Control::Options()) changeScene += item->name == ZRDebugPanel::kChangeScene;
    EXPECT_EQ(changeScene, 1) << "the destroyed copy registers nothing";

    // Destroy takes effect with the frame that follows, hence the step before the checks.
    ZRDebugPanel::Destroy();
    step(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(ZRDebugPanel::Instance(), nullptr);
}

TEST_F(DebugPanelSetUpTest, ItsOwnEventSystemIsOnOnlyWhenNoOtherIsActive) {
    // The first pass has only the panel's own event system, the second finds one already in place.
    for (bool another : {false, true}) {
        SCOPED_TRACE(another);
        eng::Ref<eng::SceneObject> other;
        // The other one must exist before the panel does, since the panel decides during its
        // set-up.
        if (another) {
            other = eng::SceneObject::create("EventSystem");
            other->add<eng::EventSystemComponent>();
        }
        auto panel = CreatePanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->eventSystem->active_self(), !another);
        // Exactly one is active in both passes, whichever it is.
        EXPECT_EQ(eng::EventSystemComponent::active_list().size(), 1u);
        // Its own one is taken up again when the other has gone.
        if (other) {
            eng::destroy_now(*other);
            // InitPanel looks again for another event system; destroy_now has already removed it,
            // so the panel's own one comes on without a frame between.
            panel->InitPanel();
            EXPECT_TRUE(panel->eventSystem->active_self());
            EXPECT_EQ(eng::EventSystemComponent::current(), panel->eventSystem->get<eng::EventSystemComponent>());
        }
        // Removes the panel so that the next pass creates a fresh one.
        ZRDebugPanel::Destroy();
        step(1);
    }
}

TEST_F(DebugPanelSetUpTest, ChangeSceneOffersTheBuildListAndLoadsTheChosenScene) {
    // The builder leaves an object behind, which later proves that the scene was really built.
    eng::Scenes::register_scene("Scenes/First.unity",
                                [](eng::Scene&) { eng::SceneObject::create("FirstThing"); });
    eng::Scenes::register_scene("Scenes/Second.unity", [](eng::Scene&) {});
    // The options show bare names, so folder and extension are cut: "Scenes/First.unity" becomes
    // "First".
    std::vector<std::string> expected;
    for (const auto& n : eng::scene_list::build_names()) expected.push_back(std::filesystem::path(n).stem().string());
    // The index of a name in the list, or the size of the list if the name is missing.
    const auto at = [&](const char* name) {
        return static_cast<int>(std::find(expected.begin(), expected.end(), name) - expected.begin());
    };
    ASSERT_LT(at("Second"), static_cast<int>(expected.size()));
    // The test's UI root goes with the loads; the panel keeps its own canvas.
    eng::Scenes::load("Scenes/Second.unity");
    // Two roots that must both go: one in the active scene, one marked to survive loads.
    eng::Ref<eng::SceneObject> junk = eng::SceneObject::create("Junk");
    eng::Ref<eng::SceneObject> kept = eng::SceneObject::create("KeptJunk");
    eng::keep_across_loads(*kept);

    auto panel = CreatePanel();
    ASSERT_TRUE(panel);
    auto item = Control::GetOptionItem<Control::OptionEnumItem>(ZRDebugPanel::kChangeScene);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->options, expected);
    // The item starts on the scene that is active when the panel is set up.
    EXPECT_EQ(item->value, at("Second"));

    // The panel starts closed, so it is opened first and then switched to the tab that holds the
    // option rows.
    ASSERT_TRUE(ClickButton(panel->openButton));
    ASSERT_TRUE(ClickButton(panel->optionTabButton));
    eng::SceneObject* row = OptionRow(*panel, "Name", ZRDebugPanel::kChangeScene);
    ASSERT_TRUE(row);
    auto* dropdown = row->get_in_children<eng::Dropdown>();
    ASSERT_TRUE(dropdown);
    EXPECT_EQ(dropdown->value(), at("Second"));
    // The choice runs the item's callback, and the scene is loaded before choose() returns: no
    // frame is stepped before the checks.
    dropdown->choose(at("First"));

    EXPECT_EQ(item->value, at("First"));
    EXPECT_EQ(eng::Scenes::active().name(), "Scenes/First.unity");
    EXPECT_FALSE(junk);
    EXPECT_FALSE(kept) << "every root but the panel goes, kept ones too";
    EXPECT_TRUE(eng::Scenes::find("FirstThing"));
    // The same panel object is still live; it was kept and set up again, not created anew.
    ASSERT_EQ(Panel(), panel);
    EXPECT_TRUE(panel->eventSystem->active_self());
    EXPECT_FALSE(panel->infoPanel->active_self()) << "set up again";
}

TEST_F(DebugPanelSetUpTest, APanelCreatedAgainRegistersChangeSceneAgain) {
    ASSERT_TRUE(CreatePanel());
    // Destroying the panel does not take its item out of the registry.
    ZRDebugPanel::Destroy();
    step(1);
    auto panel = CreatePanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ClickButton(panel->openButton));
    ASSERT_TRUE(ClickButton(panel->optionTabButton));
    int rows = 0;
    for (int i = 0; i < panel->optionPanel->transform().child_count(); ++i) {
        eng::Transform* name = panel->optionPanel->transform().child(i).find("Name");
        rows += name && name->owner().get<eng::Text>()->text == ZRDebugPanel::kChangeScene;
    }
    // The item of the first panel and that of the second each get a row: registering a name again
    // adds an item and replaces none.
    EXPECT_EQ(rows, 2);
}

TEST_F(DebugPanelSetUpTest, TheTimeButtonsDriveTheTimeScaleAndADestroyedPanelReleasesThePause) {
    auto panel = CreatePanel();
    ASSERT_TRUE(panel);
    // This shared pointer keeps the control usable for the checks after its panel has been
    // destroyed.
    auto time = panel->timeControl();
    // The clicks count in unscaled time, so they work while paused.
    ASSERT_TRUE(ClickButton(panel->pauseButton));
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
    // The same button ends the pause.
    ASSERT_TRUE(ClickButton(panel->pauseButton));
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    ASSERT_TRUE(ClickButton(panel->speedButton));
    // 1.5 is the first speed of the table.
    EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1.5f);
    // This label is shown only while a chosen speed is in force; Resume hides it again.
    eng::Transform* speedText = panel->speedButton->transform().find("SpeedText");
    ASSERT_TRUE(speedText);
    EXPECT_TRUE(speedText->owner().active_self());
    EXPECT_EQ(speedText->owner().get<eng::Text>()->text, "x1.5");
    ASSERT_TRUE(ClickButton(panel->stepButton));
    // A step is a pause with a mark for the step on top, so both are set.
    EXPECT_TRUE(time->Entered(State::Pause));
    EXPECT_TRUE(time->Entered(State::Step));
    ASSERT_TRUE(ClickButton(panel->resumeButton));
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    EXPECT_FALSE(speedText->owner().active_self());

    // Resume put the table back to its start, so this press gives 1.5 again and not 2.
    ASSERT_TRUE(ClickButton(panel->speedButton));
    ASSERT_TRUE(ClickButton(panel->stepButton));
    ZRDebugPanel::Destroy();
    step(1);
    EXPECT_FALSE(time->Entered(State::Pause));
    EXPECT_FALSE(time->Entered(State::Step));
    // Destroying the panel ends the pause and goes back to the speed chosen before it, not to 1.
    EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1.5f);
}

class DebugOptionRowsTest : public testing_support::DebugPanelTest {};

TEST_F(DebugOptionRowsTest, TheRowsEditTheirItemsAndCallBackOnlyOnChanges) {
    std::vector<int> levels;
    std::vector<bool> fog;
    // Options may be added before there is a panel: they go into the registry, and the rows are
    // made from it later.
    ZRDebugPanel::AddIntRangeOption("level", 50, 0, 10, [&levels](int v) { levels.push_back(v); });
    ZRDebugPanel::AddToggleOption("fog", false, [&fog](bool on) { fog.push_back(on); });
    auto panel = CreatePanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ClickButton(panel->openButton));
    ASSERT_TRUE(ClickButton(panel->optionTabButton));
    EXPECT_TRUE(panel->optionPanel->active_self());
    EXPECT_FALSE(panel->hierarchyPanel->active_self());
    // The scroll area has to follow the tab, or it would go on scrolling the hidden one.
    EXPECT_EQ(panel->scrollRect->content.get(), panel->optionPanel.get());

    // The child that holds the name differs by kind of row: "TextName" for a range, "Label" for a
    // toggle, "Name" for a list.
    eng::SceneObject* range = OptionRow(*panel, "TextName", "level");
    ASSERT_TRUE(range);
    auto* field = range->get_in_children<eng::InputField>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "50") << "built without a callback";
    eng::SceneObject& add = range->transform().find("ButtonAdd")->owner();
    eng::SceneObject& sub = range->transform().find("ButtonSub")->owner();
    // 50 + 1 is clamped to 10; the item, the field and the callback all get 10.
    ASSERT_TRUE(Click(add));
    EXPECT_EQ(ZRDebugPanel::GetIntRangeOption("level"), 10);
    EXPECT_EQ(field->text(), "10");
    // Already at the maximum, so this click calls nobody.
    ASSERT_TRUE(Click(add));
    EXPECT_EQ(levels, std::vector<int>{10});
    // Down to 9, so that the typed 999 below is a change once it is clamped to 10.
    ASSERT_TRUE(Click(sub));
    eng::InputFieldDriver::backspace(*field, 5);
    eng::InputFieldDriver::type_text(*field, "999");
    // The typed text reaches the item when the edit is submitted.
    eng::InputFieldDriver::submit(*field);
    EXPECT_EQ(ZRDebugPanel::GetIntRangeOption("level"), 10);
    EXPECT_EQ(levels, (std::vector<int>{10, 9, 10}));
    EXPECT_EQ(field->text(), "999") << "the end of an edit does not rewrite the field";

    eng::SceneObject* toggleRow = OptionRow(*panel, "Label", "fog");
    ASSERT_TRUE(toggleRow);
    auto* toggle = toggleRow->get_in_children<eng::Toggle>();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->is_on());
    ASSERT_TRUE(Click(toggle->owner()));
    EXPECT_TRUE(ZRDebugPanel::GetToggleOption("fog"));
    // One click, one call: building the row with its value off did not call back.
    EXPECT_EQ(fog, std::vector<bool>{true});

    // A reopened tab shows the latest values.
    ASSERT_TRUE(ClickButton(panel->hierarchyTabButton));
    ASSERT_TRUE(ClickButton(panel->optionTabButton));
    // The row is looked up afresh instead of using the pointer from before the tab change. Its
    // field now reads 10, where it had stayed at "999".
    range = OptionRow(*panel, "TextName", "level");
    ASSERT_TRUE(range);
    EXPECT_EQ(range->get_in_children<eng::InputField>()->text(), "10");
    EXPECT_TRUE(OptionRow(*panel, "Label", "fog")->get_in_children<eng::Toggle>()->is_on());
}

}  // namespace
