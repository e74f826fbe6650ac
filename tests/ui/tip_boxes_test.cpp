// Placement beside an anchor on eight sides with its screen-edge fallbacks,
// and the self-sizing tip boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/CardModule.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_metric.h"
#include "framework/Modules.h"
#include "player/BuffModule.h"
#include "tests/support/config_db.h"
#include "tests/support/current_map.h"
#include "tests/support/tip_box_templates.h"
#include "tests/ui/dialog_fixture.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/alerts/TipBoxes.h"
#include "ui/core/UIUtils.h"

namespace {

using S = UGUISide;

// The tests share the panel that the dialog fixture provides, and the screen is measured around
// its centre. Rectangles made here start at the panel's origin unless moved, so expected positions
// can be worked out from half sizes alone.
class AutoAnchorTest : public testing_support::DialogTest {
protected:
    // Makes a named rectangle under the panel and returns a reference to its component. The local
    // handle ends with the call, so the reference stays good because the panel's transform keeps
    // the child. Calling it again with the same name adds another object and does not reuse the
    // earlier one.
    eng::LayoutRect& rect(const char* name, eng::Vec2 at, eng::Vec2 size) {
        auto go = eng::SceneObject::create(name, &panel->transform());
        auto& r = go->add<eng::LayoutRect>();
        r.set_size_delta(size);
        r.set_anchored_position(at);
        return r;
    }
};

// The offset is the sum of the two half sizes along an axis, signed by the side: 50 + 30 = 80
// across and 20 + 10 = 30 up or down. Corner sides take both parts, plain sides take one, and a
// value that names no side gives zero. The table uses raw numbers, so it also pins the numeric
// order of the sides.
TEST_F(AutoAnchorTest, SideOffsetsPutTheTipOutsideTheAnchor) {
    const eng::Bounds parent = eng::Bounds::from_size({}, {100, 40, 0});  // extents 50 x 20
    const eng::Bounds child = eng::Bounds::from_size({}, {60, 20, 0});    // extents 30 x 10
    const std::vector<std::pair<int, eng::Vec2>> table = {
        {0, {0, -30}}, {1, {-80, -30}}, {2, {80, -30}}, {3, {-80, 0}}, {4, {80, 0}},
        {5, {0, 30}},  {6, {-80, 30}},  {7, {80, 30}},  {8, {0, 0}},   // a value outside the sides
    };
    for (auto& [side, offset] : table)
        EXPECT_EQ(AutoAnchor::GetBoundsOffset(parent, child, static_cast<UGUISide>(side)), offset) << side;
}

TEST_F(AutoAnchorTest, PlacementFallsBackToOtherSidesAndShiftsTheLastIntoTheScreen) {
    // The screen is 1920 x 1080 canvas units around the origin.
    struct Case {
        const char* what;
        eng::Vec2 anchorAt, tipSize;
        UGUISide side;
        eng::Vec2 expected;
    };
    // With a 100 x 40 anchor and a 200 x 100 tip, the centres lie 70 apart vertically and 150
    // horizontally. Below an anchor at -500 the tip's bottom edge would be at -500 - 70 - 50 =
    // -620, past -540, so it goes above, to -430. In the shifted case the right side gives -800 +
    // 950 = 150, whose right edge at 1050 is 90 too far, hence 60. Corner sides skip the fallbacks
    // and are pushed in on both axes.
    const std::vector<Case> cases = {
        {"fits below", {0, 0}, {200, 100}, S::Bottom, {0, -70}},
        {"below the bottom edge: above", {0, -500}, {200, 100}, S::Bottom, {0, -430}},
        {"above the top edge: below", {0, 500}, {200, 100}, S::Top, {0, 430}},
        {"neither below nor above: left", {0, 0}, {200, 1000}, S::Bottom, {-150, 0}},
        {"then right", {-800, 0}, {200, 1000}, S::Bottom, {-650, 0}},
        {"then right, shifted in", {-800, 0}, {1800, 1000}, S::Bottom, {60, 0}},
        {"left of the left edge: right", {-900, 0}, {200, 100}, S::Left, {-750, 0}},
        {"right of the right edge: left", {900, 0}, {200, 100}, S::Right, {750, 0}},
        {"a corner side is only shifted", {-900, -500}, {200, 100}, S::BottomLeft, {-860, -490}},
        {"a corner side that fits", {0, 0}, {200, 100}, S::TopRight, {150, 70}},
    };
    auto& anchor = rect("anchor", {}, {100, 40});
    auto& tip = rect("tip", {}, {10, 10});
    for (const Case& c : cases) {
        anchor.set_anchored_position(c.anchorAt);
        tip.set_size_delta(c.tipSize);
        // A start position that matches no expected result, so a call that leaves the tip where it
        // was fails, and no row can pass on the position left by the row before.
        tip.set_anchored_position({300, 300});
        AutoAnchor::SetAutoAnchor(&anchor, &tip, c.side);
        EXPECT_EQ(tip.anchored_position(), c.expected) << c.what;
    }
    tip.set_anchored_position({1, 2});
    // Anchoring a rectangle to itself or to nothing must return before any write. The odd position
    // {1, 2} would show even a harmless-looking reset to zero.
    AutoAnchor::SetAutoAnchor(&tip, &tip, S::Bottom);
    AutoAnchor::SetAutoAnchor(nullptr, &tip, S::Bottom);
    EXPECT_EQ(tip.anchored_position(), (eng::Vec2{1, 2})) << "missing or equal rectangles change nothing";
}

TEST_F(AutoAnchorTest, ThePositionAloneShiftsWithoutTryingOtherSides) {
    auto& anchor = rect("anchor", {0, -500}, {100, 40});
    auto& tip = rect("tip", {7, 8}, {200, 100});
    // Below the anchor the centre would be -500 - 70 = -570 and the bottom edge -620, so the
    // result is raised by 80 to -490. SetAutoAnchor would have gone above the anchor instead, to
    // -430. This call returns the position and leaves the move to its caller.
    eng::Vec3 at = AutoAnchor::GetAutoAnchoredPos(&anchor, &tip, S::Bottom);
    EXPECT_EQ(at, (eng::Vec3{0, -490, 0})) << "below, shifted up onto the screen";
    EXPECT_EQ(tip.anchored_position(), (eng::Vec2{7, 8})) << "nothing moved";
    // The same rectangle on both sides gives the zero vector, which a caller cannot tell apart
    // from a real position at the origin.
    EXPECT_EQ(AutoAnchor::GetAutoAnchoredPos(&tip, &tip, S::Bottom), (eng::Vec3{}));
}

// A 2000 x 1200 tip overruns both edges on each axis, so no shift can satisfy them both. The left
// and bottom limits win: the minimum corner goes from (-1000, -600) to (-960, -540), and the
// excess hangs out at the right and top.
TEST_F(AutoAnchorTest, ATipLargerThanTheScreenKeepsItsLeftAndBottomEdgesOnScreen) {
    auto& tip = rect("tip", {0, 0}, {2000, 1200});
    AutoAnchor::AdjustPosInCanvas(tip);
    eng::Bounds b = eng::relative_bounds(panel->transform(), tip);
    EXPECT_FLOAT_EQ(b.min().x, -960);
    EXPECT_FLOAT_EQ(b.min().y, -540);
}

// Matching the height scales by 1000 / 1080, so the square screen is 1080 units on each side, or
// 540 from the centre. At a match of 0.5 the expected rectangle is that of matching the width,
// 1000 / (1000 / 1920) = 1920 units, and not a blend of the two scales.
TEST_F(AutoAnchorTest, TheScreenFollowsTheScalersMatchedSide) {
    eng::Screen::set_size(1000, 1000);
    auto* scaler = screen_space->get<eng::CanvasScaler>();
    scaler->configure(eng::CanvasScaler::Mode::ScaleWithScreenSize, {1920, 1080}, 1);
    EXPECT_EQ(AutoAnchor::ScreenRect(), (eng::Vec4{-540, -540, 540, 540}));
    scaler->configure(eng::CanvasScaler::Mode::ScaleWithScreenSize, {1920, 1080}, 0.5f);
    EXPECT_EQ(AutoAnchor::ScreenRect(), (eng::Vec4{-960, -960, 960, 960}));
}

TEST_F(AutoAnchorTest, APopupBesideARectangleTakesTheShiftedSidePosition) {
    write("BuildOut/UI/Popup.prefab",
          R"({"format":"zr.template/1","root":{"name":"Popup","components":[{"type":"LayoutRect","size_delta":[200,100]}]}})");
    auto& anchor = rect("anchor", {0, -500}, {100, 40});
    auto popup = UIUtils::CreateUIElement(&panel->transform(), "BuildOut/UI/Popup.prefab");
    // ShowPopup uses the shifting placement without the fallback to other sides: the result is
    // -490 below the anchor, where a fallback would give -430 above it. The call also makes the
    // element the root's current popup.
    UIUtils::ShowPopup(popup, &anchor, S::Bottom);
    EXPECT_EQ(popup->rectTransform()->anchored_position(), (eng::Vec2{0, -490}));
    EXPECT_EQ(UIRoot::popup(), popup);
}

// ---- tip boxes

class TipBoxTest : public AutoAnchorTest {
protected:
    // The template must be on the device before the first box is asked for, since the box is built
    // from it. The base set-up comes first because it provides the directory that write fills.
    void SetUp() override {
        AutoAnchorTest::SetUp();
        write(AutoSizeTipBoxCtrl::kPath, testing_support::kAutoSizeTipBoxTemplate);
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. A missing box is therefore reported here, but the caller still
    // goes on and uses the null pointer.
    std::shared_ptr<AutoSizeTipBoxCtrl> box() {
        auto b = AutoSizeTipBoxCtrl::GetAutoSizeTipBox();
        EXPECT_TRUE(b);
        return b;
    }
    static eng::Vec2 size(const eng::Ref<eng::LayoutRect>& r) { return r->rect().size(); }
    // Reads the local position of the transform, not the anchored position, so boxes, arrows and
    // texts are compared as offsets from their parent's origin.
    static eng::Vec2 at(const eng::Ref<eng::LayoutRect>& r) {
        eng::Vec3 p = r->transform().local_position();
        return {p.x, p.y};
    }
    static eng::Vec2 at(eng::Transform& t) { return {t.local_position().x, t.local_position().y}; }
};

// The text measures 40 x 25, and the background adds 70 to the width and 40 to the height, giving
// 110 x 65. With no title its height counts as 0 and the description sits in the centre.
TEST_F(TipBoxTest, ABoxWithoutTitleIsItsDescriptionPlusTheMargins) {
    auto& target = rect("target", {0, 0}, {100, 40});
    auto b = box();
    ASSERT_TRUE(b->BGRect && b->Desc && b->SelectUI);
    EXPECT_EQ(b->gameObject->parent(), panel.get());
    b->Show(&target, "", "abcd");
    EXPECT_EQ(b->Desc->text, "abcd");
    EXPECT_EQ(b->TitleHeight, 0);
    EXPECT_EQ(size(b->DescRect), (eng::Vec2{40, 25}));
    EXPECT_EQ(size(b->BGRect), (eng::Vec2{40 + 70, 25 + 40}));
    EXPECT_EQ(at(b->DescRect), (eng::Vec2{0, 0})) << "centred";
    // Left of the target by default, the arrow on the box's right edge pointing at it.
    EXPECT_EQ(at(*b->transform), (eng::Vec2{-(110 + 100) / 2.f - 7, 0}));
    // The arrow is placed in the box's own space at 55 + 7 = 62. The box centre is at -105 - 7 =
    // -112, so the arrow lands at -50, exactly on the target's left edge.
    EXPECT_EQ(at(b->AngleRect), (eng::Vec2{55 + 7, 0}));
    // The relative size is the background plus 18 in height, with the width unchanged.
    EXPECT_EQ(b->GetRelSize(), (eng::Vec2{110, 65 + 18}));
    EXPECT_TRUE(b->gameObject->active_self());
    // Show selects the box. The closing rule depends on this, because a box goes away when the
    // selection moves to something else.
    EXPECT_EQ(eng::EventSystem::current().current_selected_game_object(), b->gameObject.get());
}

// The limit becomes the title's width plus one, 601. The description's 100 letters at 10 units
// need 1000, so they wrap into two lines, 49 high. The background is then 601 + 70 = 671 wide and
// 49 + 25 + 40 = 114 high.
TEST_F(TipBoxTest, AWideTitleRaisesTheDescriptionLimit) {
    auto& target = rect("target", {0, 0}, {100, 40});
    auto b = box();
    std::string title;
    for (int i = 0; i < 30; ++i) title += "字";  // 600 wide
    b->Show(&target, title, std::string(100, 'a'));
    EXPECT_EQ(b->_descMaxWidth, 601);
    EXPECT_EQ(size(b->DescRect), (eng::Vec2{601, 49})) << "two lines at 601";
    EXPECT_EQ(b->TitleHeight, 25);
    EXPECT_EQ(size(b->BGRect), (eng::Vec2{671, 49 + 25 + 40}));
    // Stacked from the top edge at 57: a 15 margin, the title from 42 to 17, a gap of 10, the
    // description from 7 to -42, and 15 left at the bottom. The title's centre is 29.5 and the
    // description's is -17.5, so the 40 of extra height is 15 + 10 + 15.
    float titleY = 114 / 2.f - 25 / 2.f - 15;
    EXPECT_EQ(at(b->Title->transform()), (eng::Vec2{0, titleY}));
    EXPECT_EQ(at(b->DescRect), (eng::Vec2{0, titleY - (25 + 49) / 2.f - 10}));
}

TEST_F(TipBoxTest, ATargetNearAnEdgeTurnsTheBoxToTheOtherSide) {
    struct Case {
        const char* what;
        eng::Vec2 targetAt;
        PosType preferred;
        eng::Vec2 box, arrow;
        float turn;
    };
    // Box 110 x 65, target 100 x 40.
    const std::vector<Case> cases = {
        {"top near the top: below", {0, 500}, PosType::Top, {0, 500 - 52.5f - 7}, {0, 32.5f + 7}, 0},
        {"down near the bottom: above", {0, -500}, PosType::Down, {0, -500 + 52.5f + 7}, {0, -32.5f - 7}, 180},
        {"left near the left: right", {-900, 0}, PosType::Left, {-900 + 105 + 7, 0}, {-55 - 7, 0}, 90},
        {"right near the right: left", {900, 0}, PosType::Right, {900 - 105 - 7, 0}, {55 + 7, 0}, -90},
        {"middle", {10, 20}, PosType::Middle, {10, 20}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        auto& target = rect("target", c.targetAt, {100, 40});
        auto b = box();
        b->Show(&target, "", "abcd", nullptr, c.preferred);
        EXPECT_EQ(at(*b->transform), c.box) << c.what;
        EXPECT_EQ(at(b->AngleRect), c.arrow) << c.what;
        // A turn about z is stored as the sine and cosine of half the angle, so degrees are
        // multiplied by pi / 360. For 90 degrees both z and w are about 0.7071; for -90 only z
        // changes sign.
        float half = c.turn * 3.14159265358979f / 360.f;
        eng::Quat q = b->AngleRect->transform().local_rotation();
        EXPECT_NEAR(q.z, std::sin(half), 1e-5) << c.what;
        EXPECT_NEAR(q.w, std::cos(half), 1e-5) << c.what;
    }
}

TEST_F(TipBoxTest, AtAPointTheBoxMovesHalfItsSizeInsideAndAddsTheSpacing) {
    auto b = box();
    // The box is 110 wide, so at x = 950 its right edge would be at 1005. It moves left by half
    // its width to 895, and the spacing of 3 makes 898. In y this point takes the spacing alone,
    // -535 + 4 = -531.
    b->ShowByInputPosition({950, -535}, "", "abcd", nullptr, {3, 4});
    EXPECT_EQ(at(*b->transform), (eng::Vec2{950 - 55 + 3, -535 + 4})) << "the tests read the point as given";
    EXPECT_EQ(eng::EventSystem::current().current_selected_game_object(), nullptr) << "not selected by default";
    auto c = box();
    // Here y is the axis that moves, up by half the height from -600 to -567.5. No spacing is
    // passed, and the result shows none added.
    c->ShowByInputPosition({0, -600}, "", "abcd");
    EXPECT_EQ(at(*c->transform), (eng::Vec2{0, -600 + 32.5f}));
}

TEST_F(TipBoxTest, AClickClosesAClickableBoxAndLosingTheSelectionAnyBox) {
    auto& target = rect("target", {0, 0}, {100, 40});
    auto b = box();
    int closed = 0;
    b->Show(&target, "", "abcd", ZRCallBackVoid([&] { ++closed; }), PosType::Left, {0, 0}, false);
    // The last argument of Show made this box not clickable, so the click must neither close it
    // nor run the callback. The step afterwards gives a delayed destruction the chance to show.
    b->OnClick();
    step();
    EXPECT_TRUE(b->gameObject) << "not clickable";
    auto other = eng::SceneObject::create("Other", &panel->transform());
    // Selecting another object is noticed on the next step and closes even a box that ignores
    // clicks. The callback belongs to the click, so the counter stays at 0.
    eng::EventSystem::current().set_selected_game_object(other.get());
    step();
    EXPECT_FALSE(b->gameObject) << "the selection moved elsewhere";
    EXPECT_EQ(closed, 0) << "losing the selection runs no callback";

    auto c = box();
    c->Show(&target, "", "abcd", ZRCallBackVoid([&] { ++closed; }));
    c->OnClick();
    step();
    EXPECT_FALSE(c->gameObject);
    EXPECT_EQ(closed, 1);
    // The first box's controller is still held here, so its address cannot be reused and the
    // comparison really tells a new box from a cached one.
    EXPECT_NE(box(), b) << "every call makes a new box";
}

// ---- the area tip

class AreaTipTest : public TipBoxTest {
protected:
    // Order matters: templates, atlas and config tables are in place before the modules load, and
    // the map is held before the tests ask for a box. The map's dynasty, 2, is the key under which
    // grant files its bonuses, so the two must be changed together.
    void SetUp() override {
        TipBoxTest::SetUp();
        write(AutoSizeAreaTipBoxCtrl::kPath,
              R"({"format":"zr.template/1","root":{"id":"root","name":"AutoSizeAreaTipBox","components":[)"
              R"({"type":"LayoutRect"},{"type":"Button"},)"
              R"({"type":"HotBehaviourRef","hotBehaviourName":"AutoSizeAreaTipBoxCtrl","_referencesObject":{)"
              R"("SelectUI":{"ref":"root"},"BGRect":{"ref":"bg"},"AngleRect":{"ref":"angle"},"Title":{"ref":"title"}}}],)"
              R"("children":[{"id":"bg","name":"BG","components":[{"type":"LayoutRect","size_delta":[300,200]}]},)"
              R"({"id":"angle","name":"Angle","components":[{"type":"LayoutRect"}]},)"
              R"({"id":"title","name":"Title","components":[{"type":"LayoutRect"},{"type":"Text"}]}]}})");
        write(CommonAttributeTipCtrl::kPath,
              R"({"format":"zr.template/1","root":{"name":"CommonAttributeTip","components":[{"type":"LayoutRect"},)"
              R"({"type":"HotBehaviourRef","hotBehaviourName":"CommonAttributeTipCtrl","_referencesObject":{)"
              R"("img":{"ref":"img"},"text":{"ref":"name"},"valueText":{"ref":"value"}}}],"children":[)"
              R"({"id":"img","name":"img","components":[{"type":"LayoutRect"},{"type":"Image"}]},)"
              R"({"id":"name","name":"name","components":[{"type":"LayoutRect"},{"type":"Text"}]},)"
              R"({"id":"value","name":"value","components":[{"type":"LayoutRect"},{"type":"Text"}]}]}})");
        write("BuildOut/SpriteAtlas/CardAtlas.spriteatlas", R"({"sprites":["icon_atk","icon_def","icon_speed"]})");
        testing_support::OpenConfigDb(
            device_root / "config.sqlite",
            {{"t_card_star", {"star"}, {}},
             {"t_card_rarity", {"id"}, {}},
             {"t_hero_break", {"id"}, {}},
             {"t_card_equip_mem_map", {"id"}, {}},
             {"t_card_equip_upstart", {"id"}, {}},
             {"t_up_start_VS_herolevel", {"id"}, {}},
             {"t_pawn_break", {"id"}, {}},
             {"t_pawn_grow", {"id"}, {}},
             {"t_territory_info", {"id"}, {}},
             {"t_card_attribute",
              {"id", "name", "icon", "desc", "format"},
              {{"1", "攻击", "icon_atk", "", ""}, {"5", "攻速", "icon_speed", "", ""}, {"10", "防御", "icon_def", "", ""},
               {"11", "暴击", "icon_def", "", ""}}},
             {"t_player_prop", {"id", "desc", "type", "params"}, {}},
             {"t_adv_map_info", {"id", "GroupId", "mapPath", "dynasty"}, {{"m1", "m1", "m1", "2"}}},
             {"t_language_map", {"id", "desc"}, {}}});
        cards = std::make_shared<CardModule>();
        Modules::Add(CardModule::Command, cards);
        cards->OnLoad();
        buffs = std::make_shared<BuffModule>();
        Modules::Add(BuffModule::Command, buffs);
        buffs->OnLoad();
        testing_support::HoldCurrentMap(device_root / "Resources", "m1");
        Dialogs::SetTilemapDialog(std::make_shared<TilemapDialog>());
    }
    // Fills the dynasty's bonus values and leaves the other three groups present but empty, so the
    // rows a test sees come from this one group. The keys are attribute ids as strings and must
    // exist in the attribute table to have a name and an icon.
    void grant(eng::Json perAttribute) {
        buffs->ProcessDefaultRespond({{"attributes",
                                       {{"domain_attribute_percents", eng::Json::object()},
                                        {"card_attribute_values", eng::Json::object()},
                                        {"card_attribute_percents", eng::Json::object()},
                                        {"card_dynasty_attribute_values", {{"2", perAttribute}}}}}});
    }
    // Collects rows from below the background, which is where the tip puts them, in child order.
    // An empty result means that no row has been made yet or that there is nothing to show.
    std::vector<std::string> rows(AutoSizeAreaTipBoxCtrl& b) {
        std::vector<std::string> out;
        for (auto& row : HotGameObjectExt::GetHotComponentsInChildren<CommonAttributeTipCtrl>(b.BGRect->owner()))
            out.push_back(row->text->text + "=" + row->valueText->text);
        return out;
    }
    std::shared_ptr<CardModule> cards;
    std::shared_ptr<BuffModule> buffs;
};

TEST_F(AreaTipTest, RowsForEachActiveBonusAppearAfterATenthOfASecond) {
    // One bonus of each kind: 12.6 rounds to 13, 0.5 for attribute 5 is shown as its reciprocal
    // 2.0, and 0.15 for attribute 10 becomes 15%. Attribute 11 has a value of 0 and gets no row.
    grant({{"1", 12.6}, {"5", 0.5}, {"10", 0.15}, {"11", 0}});
    auto& target = rect("target", {0, 0}, {100, 40});
    auto b = AutoSizeAreaTipBoxCtrl::GetAutoSizeTipBox();
    ASSERT_TRUE(b);
    b->Show(&target, "区域加成");
    EXPECT_EQ(b->Title->text, "区域加成");
    EXPECT_TRUE(rows(*b).empty());
    EXPECT_EQ(eng::EventSystem::current().current_selected_game_object(), b->gameObject.get());
    EXPECT_EQ(at(*b->transform), (eng::Vec2{-(300 + 100) / 2.f - 7, 0}));
    // Two frames of 0.04 s stop at 0.08 s, before the delay ends; the third reaches 0.12 s. The
    // title, the selection and the position do not wait for the rows.
    advance(2, 0.04f);
    EXPECT_TRUE(rows(*b).empty()) << "0.08 s";
    advance(1, 0.04f);
    EXPECT_EQ(rows(*b), (std::vector<std::string>{"攻击=13", "攻速=2.0", "防御=15%"}));
    auto first = HotGameObjectExt::GetHotComponentsInChildren<CommonAttributeTipCtrl>(b->BGRect->owner());
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(first[0]->img->sprite);
    EXPECT_EQ(first[0]->img->sprite->name(), "icon_atk");
}

TEST_F(AreaTipTest, AMapWithoutBonusesShowsTheTitleOnly) {
    grant(eng::Json::object());
    auto& target = rect("target", {0, 0}, {100, 40});
    auto b = AutoSizeAreaTipBoxCtrl::GetAutoSizeTipBox();
    b->Show(&target, "区域加成");
    // Half a second is well past the row delay, so the empty list means no bonuses and not that
    // the check came too early.
    advance(10, 0.05f);
    EXPECT_TRUE(rows(*b).empty());
    b->OnClick();
    step();
    EXPECT_FALSE(b->gameObject);
}

TEST_F(AreaTipTest, TheRowDelayEndsWithTheBox) {
    grant({{"1", 3}});
    auto& target = rect("target", {0, 0}, {100, 40});
    auto b = AutoSizeAreaTipBoxCtrl::GetAutoSizeTipBox();
    b->Show(&target, "t");
    // Destroys the box while the rows are still pending. The waiting step must end with its
    // object; if it ran on, it would reach for a background that is gone and log an exception.
    eng::destroy(*b->gameObject);
    advance(10, 0.05f);
    EXPECT_FALSE(logged("Exception"));
}

TEST(CommonAttributeTipTest, ValuesFollowTheirAttributesFormat) {
    struct Case {
        int id;
        float value;
        std::string text;
    };
    // Attribute 5 is inverted and kept to one decimal: 1 / 0.3 = 3.33 gives 3.3. Ids in the
    // percent list are multiplied by 100, and the others are rounded to a whole number. The value
    // 12.5 pins rounding halves up to 13, where rounding to even would give 12.
    const std::vector<Case> cases = {
        {5, 0.5f, "2.0"}, {5, 0.3f, "3.3"}, {10, 0.15f, "15%"}, {26, 0.5f, "50%"}, {1, 12.6f, "13"}, {1, 12.5f, "13"},
        {2, 7, "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(CommonAttributeTipCtrl::FormatValue(c.id, c.value), c.text) << c.id << " " << c.value;
    // Compares the percent list itself, order included, so adding an id there changes this line as
    // well as the format of that attribute.
    EXPECT_EQ(CommonAttributeTipCtrl::precents, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 18, 19, 25, 26}));
}

}  // namespace
