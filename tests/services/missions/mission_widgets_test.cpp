// The mission bar item (texts, pointer rule, light sweep) and the mission tab
// row (toggle group, callback), from their templates.
#include <gtest/gtest.h>

#include "engine/ui/toggle.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "services/missions/MissionItemCtrl.h"
#include "services/missions/TaskMiniItem.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/footer_templates.h"
#include "tests/support/ui_root.h"
#include "tilemap/TilemapModule.h"
#include "ui/bindings/generated/Mission.h"
#include "ui/widgets/UILabel.h"

namespace {

namespace tpl = testing_support::award_templates;

// Each test starts from a device folder of its own with two prefab templates and a language table,
// and from an empty `parent` under the UI panel to which rows and items are added. The widgets are
// then made through the same loading calls the game code offers, so a renamed template node or
// reference shows up here as a missing object or a failed check.
class MissionWidgetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // `device_root` comes from the base fixture, so the base SetUp has to run before the paths
        // are built. The UI root then has to exist before `ui.panel` is used below.
        store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        tpl::WriteFile(store / "BuildOut/ScenePrefabs/Mission/TaskMiniItem.prefab",
                       tpl::TemplateText(testing_support::footer_templates::TaskMiniItem()));
        // The `ItemToggle` reference points back at the root node itself, because the Toggle sits
        // on the same object as the behaviour; Title and PressedImg are its children.
        tpl::WriteFile(store / "BuildOut/ScenePrefabs/Mission/MissionItem.prefab",
                       R"({"format":"zr.template/1","root":{"id":"root","name":"MissionItem","components":[
                    {"type":"LayoutRect","size_delta":[100,100]},{"type":"Image"},{"type":"Toggle"},
                    {"type":"HotBehaviourRef","hotBehaviourName":"MissionItemCtrl",
                     "_referencesObject":{"Title":{"ref":"title"},"PressedImg":{"ref":"pressed"},"ItemToggle":{"ref":"root"}}}],
                  "children":[{"id":"title","name":"Title","components":[{"type":"LayoutRect"},{"type":"Text"}]},
                              {"id":"pressed","name":"Pressed","components":[{"type":"LayoutRect"},{"type":"Image"}]}]}})");
        // Only key "11" is in the table. The bar item test relies on "12" being absent.
        testing_support::OpenConfigDb(device_root / "config.db",
                                      {testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {{"11", "寻找村长"}}}});
        testing_support::LoadModule<TilemapModule>();
        parent = eng::SceneObject::create("Parent", &ui.panel->transform());
        parent->add<eng::LayoutRect>();
    }
    // Loads the item from its template, switches it on and binds it to a heap copy of `m`, boxed
    // with its runtime type, so the caller's Mission may be a temporary.
    std::shared_ptr<TaskMiniItem> Item(const Mission& m) {
        eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(&parent->transform(), "BuildOut/ScenePrefabs/Mission/TaskMiniItem");
        EXPECT_TRUE(go);
        go->set_active(true);
        auto item = HotGameObjectExt::GetHotComponent<TaskMiniItem>(*go);
        item->Bind(eng::rt::Args{eng::rt::Any::boxed(std::make_shared<Mission>(m), eng::rt::type_of<Mission>())});
        return item;
    }
    std::filesystem::path store;
    testing_support::UiRootScene ui;
    eng::Ref<eng::SceneObject> parent;
};

TEST(TaskMiniItemRule, TheArrowTurnsUpOntoTheNpcAndTheDistanceCountsStartedTiles) {
    struct Turn {
        float dx, dy, degrees;
    };
    // The angle is the turn from pointing up, positive to the left: (1, 0) gives -90 and (-1, 0)
    // gives 90. A zero offset has no direction and gives 0.
    for (const Turn& t : std::vector<Turn>{{1, 0, -90}, {0, 1, 0}, {-1, 0, 90}, {0, 0, 0}})
        EXPECT_NEAR(TaskMiniItem::ArrowAngle(t.dx, t.dy), t.degrees, 1e-3) << t.dx << "," << t.dy;
    struct Distance {
        float d;
        int shown;
    };
    // These rows fit dividing by 64 and rounding up: 65 gives 2, 64 stays 1, 0.5 already counts as
    // 1, and 0 gives 0.
    for (const Distance& c : std::vector<Distance>{{65, 2}, {64, 1}, {0, 0}, {0.5f, 1}, {128, 2}})
        EXPECT_EQ(TaskMiniItem::DistanceText(c.d), c.shown) << c.d;
}

TEST_F(MissionWidgetsTest, TheBarItemShowsTheMapTextsTouchesNothingWithoutAMapAndHidesItsSweepWhenDisabled) {
    auto item = Item(Mission{"main", "11", "", "12", "npc", "101"});
    ASSERT_TRUE(item->wrapper());
    const auto& w = *item->wrapper();
    EXPECT_EQ(w.title->text()->text, "寻找村长");
    EXPECT_EQ(w.desc->content(), "") << "a key missing from the table leaves the label as it was";
    // Known values are set by hand, one object off, one on and a distance of "7", so any write by
    // the item's frames would show in the checks after the three steps.
    w.GO_other->set_active(false);
    w.GO_arrow->set_active(true);
    w.disance->set_content("7");
    step(3);
    EXPECT_FALSE(w.GO_other->active_self()) << "no map shown: nothing is touched";
    EXPECT_TRUE(w.GO_arrow->active_self());
    EXPECT_EQ(w.disance->content(), "7");

    eng::Transform* sweep = item->gameObject->transform().find(TaskMiniItem::kEffect);
    ASSERT_TRUE(sweep);
    // The sweep is switched on first, so finding it off afterwards can only come from disabling
    // the item and not from how the template left it.
    sweep->owner().set_active(true);
    item->gameObject->set_active(false);
    EXPECT_FALSE(sweep->owner().active_self());
}

TEST_F(MissionWidgetsTest, ATabRowCallsBackOnceWithItsTypeWhenTurnedOnAndWarnsWithoutAGroup) {
    // Switching off has to be allowed, because the row is the only toggle in this group and is
    // turned off again further down.
    parent->add<eng::ToggleGroup>().allow_switch_off = true;
    std::vector<std::string> calls;
    auto row = MissionItemCtrl::Create(&parent->transform());
    ASSERT_TRUE(row);
    row->Init("3", "魏", [&](const std::string& type) { calls.push_back(type); }, "0");
    EXPECT_EQ(row->Title->text, "魏");
    row->ItemToggle->set_is_on(true);
    // Exactly one entry also shows that neither creating the row nor Init called back.
    EXPECT_EQ(calls, std::vector<std::string>{"3"});
    EXPECT_TRUE(row->PressedImg->owner().active_self());
    row->ItemToggle->set_is_on(false);
    EXPECT_EQ(calls, std::vector<std::string>{"3"}) << "turning off calls nothing";
    EXPECT_FALSE(row->PressedImg->owner().active_self());

    // This object hangs from the panel beside `parent`, so the second row does not come under the
    // toggle group added above.
    auto lone = eng::SceneObject::create("Lone", &ui.panel->transform());
    lone->add<eng::LayoutRect>();
    auto stray = MissionItemCtrl::Create(&lone->transform());
    ASSERT_TRUE(stray);
    stray->Init("4", "蜀", [&](const std::string& type) { calls.push_back(type); });
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, MissionItemCtrl::kNoGroup));
    EXPECT_EQ(stray->Title->text, "蜀") << "the label is set first";
    stray->ItemToggle->set_is_on(true);
    // The one call counted is still the first row's "3"; turning the stray row on added no "4".
    EXPECT_EQ(calls.size(), 1u) << "the toggle stays unconnected";
}

}  // namespace
