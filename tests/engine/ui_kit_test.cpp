/*
 * Checks the UI kit through small object trees built by hand: rectangle layout, canvas scaling and
 * sorting, group alpha and click gating, text measuring, and the meshes of filled images. The last
 * test writes templates to disk, loads one through the asset store, instantiates it and reads the
 * values back from the copy. Layout results are read straight after the setters, with no frame
 * stepped in between. ClickProbe stands at the far end of a stored click call: the template names
 * its method as text, and the probe keeps the arguments it receives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/reflect.h"

#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_metric.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

using testing_support::EngineTest;

namespace {

// Gives the tests a shortcut for sized objects; a null parent makes a root of its own.
class UiKitTest : public EngineTest {
protected:
    // The size is written as a size delta, so it is the real size while the two anchors coincide.
    // Under stretched anchors it would be added to the parent's size instead.
    eng::Ref<eng::SceneObject> make(const char* name, eng::Transform* parent, eng::Vec2 size) {
        auto o = eng::SceneObject::create(name, parent);
        o->add<eng::LayoutRect>().set_size_delta(size);
        return o;
    }
};

// Each row fixes a parent and the child's six layout inputs, then compares the resulting local
// position and size.
TEST_F(UiKitTest, LayoutRectangleMath) {
    // The want_ fields are results: want_local is the child's pivot measured from the parent's
    // pivot, and want_size is the final rectangle.
    struct Case {
        eng::Vec2 parent_size, parent_pivot, amin, amax, pivot, anchored, size_delta;
        eng::Vec2 want_local, want_size;
    };
    // In the second row the centred 400 x 200 parent starts at (-200, -100), so an offset of (5,
    // 5) gives (-195, -95). In the third, 400 - 20 and 200 - 10 give 380 x 190. In the fourth the
    // parent's pivot is its bottom-left corner, so the child's top-right pivot lies at (400, 200).
    // In the last, the top edge is at y = 100 and the offset of -10 gives 90, while the width is
    // the parent's 400 and the height stays 30.
    std::vector<Case> cases = {
        // Centred anchors: the size is the size delta, the position the anchored position.
        {{400, 200}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {10, 20}, {100, 50}},
        // Bottom-left anchor with a bottom-left pivot, in a centred parent.
        {{400, 200}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {-195, -95}, {100, 50}},
        // Stretched: the size is the parent's plus the delta; the pivot's place follows.
        {{400, 200}, {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {0, 0}, {380, 190}},
        {{400, 200}, {0, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {400, 200}, {400, 200}},
        // Stretched horizontally, fixed height at the top.
        {{400, 200}, {0.5f, 0.5f}, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 30}, {0, 90}, {400, 30}},
    };
    for (const Case& c : cases) {
        auto parent = make("P", nullptr, c.parent_size);
        auto* pr = parent->get<eng::LayoutRect>();
        pr->set_pivot(c.parent_pivot);
        auto child = eng::SceneObject::create("C", &parent->transform());
        auto& r = child->add<eng::LayoutRect>();
        r.set_anchor_min(c.amin);
        r.set_anchor_max(c.amax);
        r.set_pivot(c.pivot);
        r.set_size_delta(c.size_delta);
        r.set_anchored_position(c.anchored);
        eng::Vec3 local = child->transform().local_position();
        EXPECT_NEAR(local.x, c.want_local.x, 1e-3);
        EXPECT_NEAR(local.y, c.want_local.y, 1e-3);
        EXPECT_EQ(r.rect().size(), c.want_size);
        // Reading the anchored position back must return what was set, although the transform
        // stores a different local position, such as (-195, -95) for (5, 5).
        EXPECT_EQ(r.anchored_position(), c.anchored);
        // Offsets read back what the anchors and size say.
        eng::Vec2 omin = r.offset_min(), omax = r.offset_max();
        // The distance between the offsets is the size delta and not the size: the third row gives
        // -20 here although the child is 380 wide.
        EXPECT_NEAR(omax.x - omin.x, c.size_delta.x, 1e-3);
        eng::destroy_now(*parent);
    }
}

// Growing the parent from 400 x 200 to 800 x 600 must reach a corner child, a stretched child and
// a grandchild under the stretched one, without their own values being touched.
TEST_F(UiKitTest, ParentSizeChangesMoveAnchoredChildren) {
    auto parent = make("P", nullptr, {400, 200});
    auto corner = eng::SceneObject::create("Corner", &parent->transform());
    auto& cr = corner->add<eng::LayoutRect>();
    cr.set_anchor_min({1, 1});
    cr.set_anchor_max({1, 1});
    cr.set_anchored_position({-10, -10});
    auto fill = eng::SceneObject::create("Fill", &parent->transform());
    auto& fr = fill->add<eng::LayoutRect>();
    fr.stretch_over_parent();
    auto inner = eng::SceneObject::create("Inner", &fill->transform());
    auto& ir = inner->add<eng::LayoutRect>();
    ir.set_anchor_min({0, 0});
    ir.set_anchor_max({0, 0});
    ir.set_anchored_position({1, 1});

    // Nothing else is set after this line, so the new positions below come from the parent's
    // change alone.
    parent->get<eng::LayoutRect>()->set_size_delta({800, 600});
    // The parent's top-right corner is now at (400, 300), and the kept offset of (-10, -10) leads
    // to (390, 290).
    EXPECT_EQ(corner->transform().local_position(), (eng::Vec3{390, 290, 0}));
    EXPECT_EQ(cr.anchored_position(), (eng::Vec2{-10, -10}));
    EXPECT_EQ(fr.rect().size(), (eng::Vec2{800, 600}));
    // The change passes through the stretched middle object: its bottom-left corner moves to
    // (-400, -300), and the offset of (1, 1) gives (-399, -299).
    EXPECT_EQ(inner->transform().local_position(), (eng::Vec3{-399, -299, 0}));
    // Corner 0 is the bottom-left one and corner 2 the top-right one.
    auto corners = fr.world_corners();
    EXPECT_EQ(corners[0], (eng::Vec3{-400, -300, 0}));
    EXPECT_EQ(corners[2], (eng::Vec3{400, 300, 0}));
}

// A root canvas takes its size from the screen divided by the scale factor, and children anchored
// to it follow when either changes.
TEST_F(UiKitTest, RootCanvasAreaFollowsScreenAndScaler) {
    auto root = eng::SceneObject::create("Canvas");
    auto& rr = root->add<eng::LayoutRect>();
    auto& canvas = root->add<eng::Canvas>();
    auto& scaler = root->add<eng::CanvasScaler>();
    auto child = eng::SceneObject::create("TopRight", &root->transform());
    auto& cr = child->add<eng::LayoutRect>();
    cr.set_anchor_min({1, 1});
    cr.set_anchor_max({1, 1});
    EXPECT_EQ(rr.rect().size(), (eng::Vec2{1920, 1080}));
    // The screen is 1920 x 1080, so both ratios to the 960 x 540 reference are 2 and the factor is
    // 2 whatever the match weight. The canvas then measures 960 x 540 units, which puts its
    // top-right corner at (480, 270).
    scaler.configure(eng::CanvasScaler::Mode::ScaleWithScreenSize, {960, 540}, 0.5f);
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 2);
    EXPECT_EQ(rr.rect().size(), (eng::Vec2{960, 540}));
    EXPECT_EQ(child->transform().local_position(), (eng::Vec3{480, 270, 0}));
    eng::Screen::set_size(1920, 2160);  // factor 2^(0.5*(1+2)) = 2.828...
    EXPECT_NEAR(canvas.scale_factor(), 2.828427f, 1e-4);
    // The canvas is now 2160 / 2.828 = 763.7 units high, so its top edge is about 381.8 above the
    // centre.
    EXPECT_NEAR(child->transform().local_position().y, 2160 / 2.828427f / 2, 1e-2);

    // Nested canvases draw in their root's order unless they override it.
    canvas.sorting_order = 7;
    auto nested = eng::SceneObject::create("Nested", &root->transform());
    auto& nc = nested->add<eng::Canvas>();
    nc.sorting_order = 300;
    EXPECT_FALSE(nc.is_root());
    EXPECT_EQ(nc.effective_sorting_order(), 7);
    nc.override_sorting = true;
    EXPECT_EQ(nc.effective_sorting_order(), 300);
}

// The three objects are nested, with a group on each of the upper two, so that one flag on the
// middle group can cut the top group off.
TEST_F(UiKitTest, CanvasGroupsMultiplyAlphaAndGateButtons) {
    auto top = make("Top", nullptr, {100, 100});
    auto& tg = top->add<eng::CanvasGroup>();
    tg.alpha = 0.5f;
    auto mid = make("Mid", &top->transform(), {10, 10});
    auto& mg = mid->add<eng::CanvasGroup>();
    mg.alpha = 0.5f;
    auto leaf = make("Leaf", &mid->transform(), {10, 10});
    auto& img = leaf->add<eng::Image>();
    img.color.a = 0.5f;
    auto& button = leaf->add<eng::Button>();
    int clicks = 0;
    button.on_click.add_listener([&] { ++clicks; });
    // The image's own alpha counts as well: 0.5 * 0.5 * 0.5 = 0.125. Once the middle group ignores
    // its parents, the top factor drops out and 0.25 is left.
    EXPECT_FLOAT_EQ(img.effective_alpha(), 0.125f);
    mg.ignore_parent_groups = true;
    EXPECT_FLOAT_EQ(img.effective_alpha(), 0.25f);

    eng::PointerEventData data;
    // Clicks go through the event path, which is where the interactable flags are checked.
    auto click = [&] { eng::ui::execute(*leaf, eng::EventTriggerType::PointerClick, data); };
    click();
    tg.interactable = false;  // ignored below a group that ignores its parents
    click();
    mg.interactable = false;
    click();
    // The group is opened again before the button's own flag is cleared, so that each blocked
    // click has a single cause. The first two of the five clicks count.
    mg.interactable = true;
    button.interactable = false;
    click();
    button.interactable = true;
    button.set_enabled(false);
    click();
    EXPECT_EQ(clicks, 2);
    // The listeners go before the button is enabled again, so this last click meets an open button
    // with nobody listening.
    button.on_click.remove_all_listeners();
    button.set_enabled(true);
    click();
    EXPECT_EQ(clicks, 2);
}

// Widths depend on the font size alone: a narrow character takes half of it and a wide one all of
// it, and a line is 1.2 times as high.
TEST_F(UiKitTest, TextMetricWidthsLinesAndWrapping) {
    namespace tm = eng::text_metric;
    EXPECT_FLOAT_EQ(tm::width("ab", 20), 20);
    EXPECT_FLOAT_EQ(tm::width("确定", 20), 40);
    // The full-width comma counts as a wide character: 10 + 20 + 10 = 40.
    EXPECT_FLOAT_EQ(tm::width("a，b", 20), 40);  // full-width comma
    EXPECT_FLOAT_EQ(tm::line_height(20), 24);
    // At size 10 a narrow character is 5 wide, so "aa bb" would need 25 of the 20 allowed. The
    // space at a break is dropped.
    EXPECT_EQ(tm::lines("aa bb cc", 10, 20), (std::vector<std::string>{"aa", "bb", "cc"}));
    // Wide text breaks between characters without a space: two take 20 of the 25, and a third
    // would need 30.
    EXPECT_EQ(tm::lines("中文字符", 10, 25), (std::vector<std::string>{"中文", "字符"}));
    // A word too long for its line is cut, here after four characters of 5.
    EXPECT_EQ(tm::lines("abcdefgh", 10, 20), (std::vector<std::string>{"abcd", "efgh"}));
    // A width of 0 sets no limit, so the line feed is the one break.
    EXPECT_EQ(tm::lines("a\nb", 10, 0), (std::vector<std::string>{"a", "b"}));
    // The zero-width characters take no room; their neighbours keep theirs.
    EXPECT_FLOAT_EQ(tm::width("a\u200Bb\u200C\u200D<\u2060", 20), 30);
    EXPECT_FLOAT_EQ(tm::width("\u200A", 20), 10);  // hair space: an ordinary narrow one
    EXPECT_FLOAT_EQ(tm::width("\u2061", 20), 10);

    auto o = make("Label", nullptr, {50, 100});
    auto& t = o->add<eng::Text>();
    t.font_size = 10;
    t.text = "hello world\n中文";
    // The preferred width is that of the longest unwrapped line, 11 characters of 5, even though
    // the rectangle is 50 wide.
    EXPECT_FLOAT_EQ(t.preferred_width(), 55);
    // "hello world" needs 55 of 50 and wraps into two lines, which with the second paragraph makes
    // three. Without wrapping there are two.
    EXPECT_FLOAT_EQ(t.preferred_height(), 3 * 12);
    t.wrap = false;
    EXPECT_FLOAT_EQ(t.preferred_height(), 2 * 12);
    t.set_text("a<\u2060b>");
    // The joiner adds nothing, while the angle brackets are measured like letters: four characters
    // of 5.
    EXPECT_FLOAT_EQ(t.preferred_width(), 20);
}

// A filled image narrows its quad to the filled share, and has no vertices at all when the share
// is 0.
TEST_F(UiKitTest, FilledImagesCutTheirQuad) {
    auto o = make("Bar", nullptr, {200, 20});
    auto& img = o->add<eng::Image>();
    EXPECT_EQ(img.mesh().vertices.size(), 4u);
    img.type = eng::Image::Type::Filled;
    img.fill_method = eng::Image::FillMethod::Horizontal;
    // Amounts above 1 are clamped when set, as the getter shows.
    img.set_fill_amount(1.5f);
    EXPECT_EQ(img.fill_amount(), 1);
    img.set_fill_amount(0.25f);
    auto m = img.mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    // Vertices 0 and 2 are opposite corners, so their x distance is the filled width: a quarter of
    // 200.
    EXPECT_FLOAT_EQ(m.vertices[2].position.x - m.vertices[0].position.x, 50);
    img.set_fill_amount(0);
    EXPECT_TRUE(img.mesh().vertices.empty());
}

// A reflected component a stored click call reaches by name.
class ClickProbe : public eng::Behaviour, public eng::rt::Reflected {
    // The reflected name differs from the short "ClickProbe" that templates use, which is
    // registered separately in the test below.
    ZR_CLASS(ClickProbe, eng::rt::Reflected, "Tests.ClickProbe")

public:
    ClickProbe() = default;
    ClickProbe(const ClickProbe&) = default;
    ENG_CLONEABLE(ClickProbe)
    std::vector<std::string> got;
    void OnClickOk(std::string arg) { got.push_back(arg); }
};

// Both registrations come before the load, since the template names the component by its type and
// the stored call names its method.
TEST_F(UiKitTest, TemplatesCarryTheKitsValuesAndStoredClickCalls) {
    eng::rt::register_class<ClickProbe>();
    eng::assets::register_component<ClickProbe>("ClickProbe", nullptr);
    auto root = device_root / "Resources";
    std::filesystem::create_directories(root / "UI");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded. The "ref" of the click target is the "id" of another object in the same
    // template.
    std::ofstream(root / "UI" / "Panel.prefab") << R"({"format": "zr.template/1", "root": {"id": "root", "name": "Panel",
      "components": [{"type": "LayoutRect", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
                     {"type": "Canvas", "override_sorting": true, "sorting_order": 12},
                     {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "ignore_parent_groups": true},
                     {"type": "ClickProbe"}],
      "children": [
        {"id": "bar", "name": "Bar", "components": [
          {"type": "LayoutRect", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1], "size_delta": [40, 10],
           "anchored_position": [-5, -5]},
          {"type": "Image", "image_type": "Filled", "fill_method": "Horizontal", "fill_amount": 0.5, "raycast_target": false,
           "soft_mask_interaction": "VisibleOutside"},
          {"type": "Text", "font_size": 20, "alignment": "MiddleCenter", "wrap": false},
          {"type": "Slider", "min_value": 0, "max_value": 2, "value": 1, "direction": "RightToLeft"},
          {"type": "Button", "interactable": true,
           "on_click": [{"target": {"ref": "root", "component": "ClickProbe"}, "method": "OnClickOk", "args": ["x"]}]}]},
        {"name": "Arrow", "components": [{"type": "SpriteRenderer", "size": [1, 2.5]}]}]}})";
    std::ofstream(root / "UI" / "Bad.prefab")
        << R"({"format": "zr.template/1", "root": {"components": [{"type": "Image", "image_type": "Round"}]}})";
    eng::assets::BuiltIn::set_root(root);

    auto proto = eng::assets::BuiltIn::load("UI/Panel", &eng::rt::type_of<eng::SceneObject>());
    ASSERT_TRUE(proto);
    // The loaded object serves as the prototype, and the checks below run on a copy of it.
    auto copy = eng::instantiate(*static_cast<eng::SceneObject*>(proto.get()));
    auto* canvas = copy->get<eng::Canvas>();
    EXPECT_TRUE(canvas->override_sorting);
    EXPECT_EQ(canvas->sorting_order, 12);
    EXPECT_FALSE(copy->get<eng::CanvasGroup>()->interactable);
    eng::SceneObject& bar = copy->transform().find("Bar")->owner();
    auto* img = bar.get<eng::Image>();
    EXPECT_EQ(img->type, eng::Image::Type::Filled);
    EXPECT_EQ(img->fill_amount(), 0.5f);
    EXPECT_FALSE(img->raycast_target);
    EXPECT_EQ(img->soft_mask_interaction, eng::SoftMaskInteraction::VisibleOutside);
    EXPECT_EQ(bar.get<eng::Text>()->soft_mask_interaction, eng::SoftMaskInteraction::None) << "the default";
    EXPECT_EQ(bar.get<eng::Text>()->font_size, 20);
    EXPECT_EQ(bar.get<eng::Slider>()->direction(), eng::Slider::Direction::RightToLeft);
    EXPECT_TRUE(bar.get<eng::Slider>()->reversed());
    // A value of 1 in the range 0 to 2 is 0.5. The reversed direction does not turn this number
    // round.
    EXPECT_EQ(bar.get<eng::Slider>()->normalized_value(), 0.5f);
    EXPECT_EQ(bar.get<eng::Text>()->alignment, eng::Text::Anchor::MiddleCenter);
    EXPECT_EQ(bar.get<eng::LayoutRect>()->anchored_position(), (eng::Vec2{-5, -5}));
    EXPECT_EQ(copy->transform().find("Arrow")->owner().get<eng::SpriteRenderer>()->size, (eng::Vec2{1, 2.5f}));
    EXPECT_EQ(eng::SpriteRenderer().size, (eng::Vec2{1, 1})) << "the sprite's own size until set";
    // The copy's root canvas covers the screen; the bar sits in its top-right corner.
    EXPECT_EQ(bar.transform().local_position(), (eng::Vec3{955, 535, 0}));

    // The stored call runs even where the group blocks interaction by hand.
    bar.get<eng::Button>()->press();
    // The argument arrives at the probe on the copy, so the stored reference was redirected from
    // the prototype's root to the copy's.
    EXPECT_EQ(copy->get<ClickProbe>()->got, std::vector<std::string>{"x"});
    // A click through the event path honours the group.
    eng::PointerEventData data;
    eng::ui::execute(bar, eng::EventTriggerType::PointerClick, data);
    EXPECT_EQ(copy->get<ClickProbe>()->got.size(), 1u);

    // A soft mask made at run time travels with a copy, its shape included.
    auto shaped = eng::SceneObject::create("Spot");
    auto shape = std::make_shared<eng::Sprite>("light5");
    shaped->add<eng::SoftMask>().sprite = eng::Ref<eng::Sprite>(shape.get());
    shaped->add<eng::Image>().soft_mask_interaction = eng::SoftMaskInteraction::VisibleInside;
    auto shapedCopy = eng::instantiate(*shaped);
    ASSERT_NE(shapedCopy->get<eng::SoftMask>(), nullptr);
    // The copy points to the very same sprite; the shape is shared and not cloned. The local
    // shared_ptr keeps it alive for the whole check.
    EXPECT_EQ(shapedCopy->get<eng::SoftMask>()->sprite.get(), shape.get());
    EXPECT_EQ(shapedCopy->get<eng::Image>()->soft_mask_interaction, eng::SoftMaskInteraction::VisibleInside);

    // An unknown enum name makes the whole load fail with an empty result, and the error names the
    // offending value.
    EXPECT_FALSE(eng::assets::BuiltIn::load("UI/Bad", &eng::rt::type_of<eng::SceneObject>()));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "unknown image_type 'Round'"));
}

}  // namespace

// The string must match the "method" entry in the template, because the stored call finds the
// function by this name.
void ClickProbe::RegisterMembers(eng::rt::ClassBuilder<ClickProbe>& c) { c.method("OnClickOk", &ClickProbe::OnClickOk); }
