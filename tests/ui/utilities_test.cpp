#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "tests/support/ui_fixture.h"
#include "ui/anim/UIUtilities.h"

using testing_support::UiTest;

namespace {

class UtilitiesTest : public UiTest {};

TEST_F(UtilitiesTest, HexColourTexts) {
    struct Case {
        const char* text;
        eng::Color rgb;   // GetColorFromHexWithoutAlpha
        eng::Color rgba;  // HexStringToColorRGBA
    };
    const eng::Color none{0, 0, 0, 0}, white{1, 1, 1, 1};
    for (const Case& c : {Case{"#FF8000", {1, 128 / 255.f, 0, 1}, white}, Case{"FF8000", none, white},
                          Case{"#FF800", none, white}, Case{"#GG8000", none, white}, Case{"", none, white},
                          Case{"#FF000080", none, {1, 0, 0, 128 / 255.f}}, Case{"#ff8000ff", none, {1, 128 / 255.f, 0, 1}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZRUtilColor::GetColorFromHexWithoutAlpha(c.text), c.rgb);
        EXPECT_EQ(ZRUtilColor::HexStringToColorRGBA(c.text), c.rgba);
    }
}

TEST_F(UtilitiesTest, SecondFadeStopsTheFirstWhereItIs) {
    auto go = eng::SceneObject::create("Faded");
    std::vector<std::string> done;
    ZRAnimFade::ShowFadeOut(*go, [&] { done.push_back("first"); }, 1, eng::tween::Ease::Linear);
    eng::Time::set_time_scale(0);  // fades run in unscaled time
    step(4, 0.125f);
    auto* group = go->get<eng::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    ZRAnimFade::ShowFadeIn(*go, [&] { done.push_back("second"); }, 0.5f, eng::tween::Ease::Linear);
    step(1, 0.125f);
    EXPECT_FLOAT_EQ(group->alpha, 0.625f);
    step(10, 0.125f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(done, std::vector<std::string>{"second"});

    ZRAnimFade::ShowFadeOut(*go, [&] { done.push_back("instant"); }, 0);
    EXPECT_EQ(group->alpha, 0);
    ZRAnimFade::ShowFadeIn(*go, [&] { done.push_back("instant"); }, 0);
    EXPECT_EQ(group->alpha, 1);
    step(2, 0.125f);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(go->get<ZRAnimFadeAttach>()->currentTweener, nullptr);
}

TEST_F(UtilitiesTest, DepthAppliesOnceAndSetDepthAlways) {
    auto parent = eng::SceneObject::create("P");
    for (int i = 0; i < 3; ++i) eng::SceneObject::create("c", &parent->transform());
    auto go = eng::SceneObject::create("Deep", &parent->transform());
    go->set_active(false);
    auto& d = go->add<ZRUtilDepth>();
    d.isUI = true;
    d.depth = 1;
    go->set_active(true);
    auto* c = go->get<eng::Canvas>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->override_sorting);
    EXPECT_EQ(c->sorting_order, 1);
    EXPECT_EQ(go->transform().sibling_index(), 1);
    EXPECT_NE(go->get<eng::GraphicRaycaster>(), nullptr);
    d.depth = 5;
    go->set_active(false);
    go->set_active(true);
    EXPECT_EQ(c->sorting_order, 1);
    ZRUtilDepth::SetDepth(*go, true, 2);
    EXPECT_EQ(c->sorting_order, 2);
}

TEST_F(UtilitiesTest, PolygonImageMapsTightSpritesIntoTheRectangle) {
    auto go = eng::SceneObject::create("Poly");
    go->add<eng::LayoutRect>().set_size_delta({100, 50});
    auto& img = go->add<eng::Image>();
    eng::Sprite tight("tight"), quad("quad");
    tight.vertices = {{0, 0}, {2, 0}, {1, 2}};
    tight.uvs = {{0, 0}, {1, 0}, {0.5f, 1}};
    tight.triangles = {0, 1, 2};
    quad.vertices = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad.triangles = {0, 1, 2, 2, 3, 0};
    go->add<PolygonImage>();
    img.sprite = eng::Ref<eng::Sprite>(&quad);
    EXPECT_EQ(img.mesh().vertices.size(), 4u);  // a plain quad stays as generated
    img.sprite = eng::Ref<eng::Sprite>(&tight);
    eng::UiMesh m = img.mesh();
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.vertices[0].position, (eng::Vec3{-50, -25, 0}));
    EXPECT_EQ(m.vertices[1].position, (eng::Vec3{50, -25, 0}));
    EXPECT_EQ(m.vertices[2].position, (eng::Vec3{0, 25, 0}));
    EXPECT_EQ(m.vertices[2].uv0, (eng::Vec2{0.5f, 1}));
    EXPECT_EQ(m.vertices[0].color, (eng::Color32{255, 255, 255, 255}));
    img.type = eng::Image::Type::Filled;
    EXPECT_EQ(img.mesh().vertices.size(), 4u);
}

TEST_F(UtilitiesTest, RotateAndEmptyRaycastTarget) {
    eng::Time::set_fixed_delta_time(1.0f / 30);
    auto go = eng::SceneObject::create("Spin");
    go->add<UIRotate>();
    auto& hit = go->add<Empty4Raycast>();
    step(1, 1.0f / 30);
    EXPECT_NEAR(go->transform().local_rotation().z, std::sin(-2.5f * 3.14159265f / 180), 1e-5);
    EXPECT_TRUE(hit.mesh().vertices.empty());
    EXPECT_TRUE(hit.raycast_target);
}

}  // namespace
