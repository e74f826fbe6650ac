// The UI tool box: elements from templates, the stock dialog tweens, Bezier
// points, map points in the UI panel and the submit effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/core/FlowBaseItem.h"
#include "framework/HotGameObjectExt.h"
#include "player/ResRecord.h"
#include "player/ResourceItem.h"
#include "player/ResourceModule.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/ui/dialog_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "ui/core/UIUtils.h"

namespace {

// Remembers whether label already held "gold" when OnBind ran, so a test can tell that the
// arguments were bound before the hook and before the caller got the element.
class BoundItem : public UIBase {
    ZR_CLASS(BoundItem, UIBase, "Tests.BoundItem")

public:
    std::string label;
    bool boundSeen = false;

protected:
    void OnBind() override { boundSeen = label == "gold"; }
};

void BoundItem::RegisterMembers(eng::rt::ClassBuilder<BoundItem>&) {
    UIParamAttribute::Mark(0, &BoundItem::label, "label");
}

class UIUtilsTest : public testing_support::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        eng::rt::register_class<BoundItem>();
        ReflectFactory::Clear();
        ReflectFactory::Init();
        // This template carries a LayoutRect and names no behaviour, so an element made from it
        // falls back on a plain UIBase. Its scale of 2 makes a lost placement show.
        write("BuildOut/UI/Item.prefab",
              R"({"format":"zr.template/1","root":{"name":"Item","transform":{"position":[1,2,0],"scale":[2,2,2]},)"
              R"("components":[{"type":"LayoutRect","size_delta":[40,40]}]}})");
        write(ResourceItem::kPath,
              R"({"format":"zr.template/1","root":{"name":"ResourceItem","components":[{"type":"LayoutRect"},)"
              R"({"type":"HotBehaviourRef","hotBehaviourName":"ResourceItem"}]}})");
    }
};

TEST_F(UIUtilsTest, ElementsComeFromTemplatesUnderTheirParent) {
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(&panel->transform(), "BuildOut/UI/Item.prefab");
    EXPECT_EQ(go->name(), "Item");
    EXPECT_EQ(go->parent(), panel.get());
    EXPECT_EQ(go->transform().local_scale(), (eng::Vec3{2, 2, 2})) << "the template's local placement";
    auto many = UIUtils::CreateGameObjects(&panel->transform(), "BuildOut/UI/Item.prefab", 3);
    EXPECT_EQ(many.size(), 3u);
    auto plain = UIUtils::CreateUIElement(&panel->transform(), "BuildOut/UI/Item.prefab");
    ASSERT_TRUE(plain);
    EXPECT_EQ(&plain->GetClass(), &UIBase::StaticClass()) << "a plain UIBase for a template without one";
    auto items = UIUtils::CreatItems<BoundItem>(&panel->transform(), "BuildOut/UI/Item.prefab", 2);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0]->gameObject, items[1]->gameObject);
    auto bound = UIUtils::CreateUIElementWithParams<BoundItem>(&panel->transform(), "BuildOut/UI/Item.prefab",
                                                                {eng::rt::Any(std::string("gold"))});
    EXPECT_TRUE(bound->boundSeen) << "OnBind ran before the caller gets it";
    eng::Ref<eng::SceneObject> free = com::ferno::client::ui::Setting::Create("BuildOut/UI/Item.prefab");
    EXPECT_EQ(free->parent(), nullptr);
    EXPECT_EQ(free->name(), "Item");
}

// Each call uses its own file name, because the log is not emptied within the test and a shared
// name would let an earlier entry satisfy a later check.
TEST_F(UIUtilsTest, AMissingTemplateIsLoggedAndTheInstantiationFails) {
    EXPECT_THROW(UIUtils::CreateGameObject(&panel->transform(), "BuildOut/UI/None.prefab"), eng::ArgumentError);
    EXPECT_TRUE(logged("path:BuildOut/UI/None.prefab 加载失败"));
    EXPECT_THROW(UIUtils::CreateGameObjects(nullptr, "BuildOut/UI/None2.prefab", 1), eng::ArgumentError);
    EXPECT_TRUE(logged("path:BuildOut/UI/None2.prefab 加载失败"));
    // With a count of 0 nothing is instantiated, so the missing template raises no error and an
    // empty list comes back.
    EXPECT_TRUE(UIUtils::CreateGameObjects(nullptr, "BuildOut/UI/None3.prefab", 0).empty());
    EXPECT_THROW(com::ferno::client::ui::Setting::Create("BuildOut/UI/None4.prefab"), eng::ArgumentError);
    // Create fails with the same error type as the other helpers but writes no such log entry.
    EXPECT_FALSE(logged("path:BuildOut/UI/None4.prefab 加载失败"));
}

TEST_F(UIUtilsTest, AMaskedShowWithoutADialogIsLoggedAndLeavesNoMask) {
    using Show = void (*)(const std::shared_ptr<UIDialog>&, const eng::rt::Args*);
    // The four variants share one signature, so a function pointer runs them through the same
    // checks. The frames pass inside the loop to catch a mask left by one variant before the next
    // runs.
    for (Show show : {&UIUtils::ShowModal, &UIUtils::ShowModal2, &UIUtils::ShowBlur, &UIUtils::ShowBlur2}) {
        const eng::rt::Args none;
        show(nullptr, &none);
        step(2);
        EXPECT_EQ(open_loading(), 0u);
    }
    EXPECT_TRUE(logged("UIUtils: no dialog to show"));
}

TEST_F(UIUtilsTest, PopupGrowsFromSixTenthsAndFadesIn) {
    auto content = eng::SceneObject::create("Content", &panel->transform());
    // A scale of 2 instead of 1 shows that the popup works from the content's own size: it starts
    // at 2 * 0.6 = 1.2 and ends at 2 again.
    content->transform().set_local_scale({2, 2, 2});
    int done = 0;
    UIUtils::PopupDialog(*content, [&] { ++done; });
    EXPECT_EQ(content->transform().local_scale(), (eng::Vec3{1.2f, 1.2f, 1.2f}));
    auto* group = content->get<eng::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0);
    // Four frames of 0.1 s stop inside the tween and two more reach its end, so it lasts longer
    // than 0.4 s. A changed duration needs new step counts here.
    step(4, 0.1f);
    EXPECT_GT(content->transform().local_scale().x, 1.2f);
    EXPECT_LT(content->transform().local_scale().x, 2.f);
    EXPECT_EQ(done, 0);
    step(2, 0.1f);
    EXPECT_EQ(content->transform().local_scale(), (eng::Vec3{2, 2, 2}));
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(UIUtilsTest, ShutSlidesTheContentThreeHundredToTheRight) {
    auto content = eng::SceneObject::create("Content", &panel->transform());
    content->transform().set_local_position({10, 20, 0});
    int done = 0;
    UIUtils::ShutDialog(*content, [&] { ++done; });
    step(14, 0.1f);
    EXPECT_EQ(done, 0);
    // Changing y in mid-flight separates a tween of x alone from one that writes the whole
    // position: the latter would put y back to 20. The end value of x is 10 + 300 = 310.
    content->transform().set_local_position({content->transform().local_position().x, 99, 0});
    step(2, 0.1f);
    EXPECT_EQ(content->transform().local_position(), (eng::Vec3{310, 99, 0})) << "only x moves";
    EXPECT_EQ(done, 1);
    UIUtils::PopupDialog(*content, nullptr);
    step(10, 0.1f);  // no callback: nothing to call
}

TEST(BezierTest, CubicPointsRunFromTheFirstToTheLastControlPoint) {
    eng::Vec3 p0{0, 0, 0}, p1{0, 10, 0}, p2{10, 10, 0}, p3{10, 0, 3};
    EXPECT_EQ(UIUtils::CalculateCubicBezierPoint(0, p0, p1, p2, p3), p0);
    EXPECT_EQ(UIUtils::CalculateCubicBezierPoint(1, p0, p1, p2, p3), p3);
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so x = 3.75 + 1.25 = 5, y = 3.75 + 3.75 =
    // 7.5, and z, set on p3 alone, is 3/8 = 0.375.
    eng::Vec3 mid = UIUtils::CalculateCubicBezierPoint(0.5f, p0, p1, p2, p3);
    EXPECT_FLOAT_EQ(mid.x, 5);
    EXPECT_FLOAT_EQ(mid.y, 7.5f);
    EXPECT_FLOAT_EQ(mid.z, 0.375f);
    // At t = 2 the weights are -1, 6, -12 and 8, which still add up to 1, so the curve carries on
    // past p3.
    eng::Vec3 beyond = UIUtils::CalculateCubicBezierPoint(2, p0, p1, p2, p3);  // not clamped
    EXPECT_FLOAT_EQ(beyond.x, -40);  // -120 + 80
}

TEST_F(UIUtilsTest, TheBattleSceneIsTheBattleViewsRecord) {
    EXPECT_FALSE(UIUtils::IsBattleScene());
    UIRoot::Forward("Battle");
    EXPECT_TRUE(UIUtils::IsBattleScene());
}

// Sets up two cameras with different scales, 0.01 world units per pixel for the map and 1 unit per
// pixel for the UI, so mixing them up gives results off by a factor of 100.
class MapEffectTest : public UIUtilsTest {
protected:
    void SetUp() override {
        UIUtilsTest::SetUp();
        auto camGo = eng::SceneObject::create("MapCamera");
        camGo->transform().set_position({100, 50, -10});
        testing_support::BuildTestTileMap(1, 1);
        mapCamera = &testing_support::AddMapCamera(*camGo);
        mapCamera->orthographic_size = 5.4f;  // 1080 pixels span 10.8 world units
        camera->orthographic_size = 540;  // the UI camera: one unit per pixel
        // The submitted icons are real resource items over an empty catalogue.
        testing_support::WriteAwardTemplates(device_root / "Resources");
        testing_support::OpenConfigDb(device_root / "config.sqlite",
                                      {{"t_resourece_info", {"r_type", "r_id"}, {}},
                                       {"t_card_hero_mem_map", {"id_mem_map"}, {}},
                                       {"t_card_debris", {"id"}, {}}});
        testing_support::LoadModule<ResourceModule>();
    }
    eng::Camera* mapCamera = nullptr;
};

TEST_F(MapEffectTest, AMapPointBecomesAPointOfThePanel) {
    // The point lies 1 unit right of and above the map camera at (100, 50); 1 / 0.01 = 100 pixels,
    // which is 100 units in the panel, counted from its centre.
    eng::Vec2 p = UIUtils::WorldToLocalPointInRectangle({101, 51, 0});
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 100, 1e-3);
}

TEST_F(MapEffectTest, SubmitIconsFlyIntoTheUnitAndReportOnceAfterTheLast) {
    auto unitGo = eng::SceneObject::create("Unit");
    unitGo->transform().set_position({103, 52, 0});
    auto unit = HotGameObjectExt::AddHotComponent<FlowBaseItem>(*unitGo);
    int called = 0;
    std::vector<ResRecord> records = {{5, 10, 5}, {7, 20, 7}};
    UIUtils::PlaySubmitEffect(*unit, records, [&] { ++called; });
    auto items = HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*unitGo);
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        EXPECT_EQ(item->wrapper()->count->content(), "") << "no count shown";
        EXPECT_TRUE(HotGameObjectExt::GetHotComponentInChildren<RewardItem>(*item->wrapper()->GO_content));
    }
    eng::SceneObject& icon = *items[0]->gameObject;
    EXPECT_EQ(icon.layer(), 18);
    ASSERT_NE(icon.get<eng::Canvas>(), nullptr);
    EXPECT_TRUE(icon.get<eng::Canvas>()->override_sorting);
    EXPECT_EQ(icon.get<eng::Canvas>()->sorting_order, 1);
    // From the screen point (326 + 960, 2 + 540) as the map camera sees it.
    eng::Vec3 start = icon.transform().position();
    // The screen centre (960, 540) falls on the camera's position, so only the offset (326, 2)
    // counts: 3.26 and 0.02 units, giving (103.26, 50.02).
    EXPECT_NEAR(start.x, 100 + 326 * 0.01f, 1e-3);
    EXPECT_NEAR(start.y, 50 + 2 * 0.01f, 1e-3);
    // This Ref turns false once the object is destroyed, which makes the disposal visible. The
    // plain reference icon must not be used after that.
    eng::Ref<eng::SceneObject> first = items[0]->gameObject;
    // 0.9 s after the start no report has come, at 1.1 s there is exactly one, and 2 s more add
    // none.
    step(9, 0.1f);
    EXPECT_EQ(called, 0);
    step(2, 0.1f);
    EXPECT_EQ(called, 1) << "once, after the last icon";
    step();
    EXPECT_FALSE(first) << "arrived icons are disposed";
    step(20, 0.1f);
    EXPECT_EQ(called, 1);

    int none = 0;
    // Checked without a step: the callback has to run inside the call itself.
    UIUtils::PlaySubmitEffect(*unit, {}, [&] { ++none; });
    EXPECT_EQ(none, 1) << "no records: nothing to wait for";
}

}  // namespace
