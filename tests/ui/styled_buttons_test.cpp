// The styled text buttons (colour schemes, the disabled look, the label
// refit, the clip loader), the lantern tab buttons and the input length cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "tests/ui/widgets_fixture.h"
#include "ui/anim/UIUtilities.h"
#include "ui/widgets/InputBoxes.h"
#include "ui/widgets/LanternButtons.h"
#include "ui/widgets/StyledButtons.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

using testing_support::WidgetsTest;

eng::Color Hex(const char* text) { return ZRUtilColor::HexStringToColorRGBA(text); }

// Covers two kinds of text button built by hand: UICommonButton is a component beside an
// eng::Button, while ZrCommonButton is the button itself. Both are checked through the colours of
// the label's text, outline and shadow.
class StyledButtonsTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // The disabled look takes its material from this shader, and gray() recognises it by the
        // name given here.
        builtin("BuildOut/Shaders/Q41/UI/Gray.shader", R"({"name":"Q41/UI/Gray"})");
    }
    // A label child with a shadow and an outline, as the templates carry them.
    eng::Text& label(eng::SceneObject& button) {
        auto o = eng::SceneObject::create("Label", &button.transform());
        // Stretched over the button, the label starts with both offsets at 0, the values the refit
        // test expects to stay for an empty text.
        o->add<eng::LayoutRect>().stretch_over_parent();
        auto& t = o->add<eng::Text>();
        // The shadow has to go on before the outline: look() takes the first component that
        // answers as a Shadow, and an outline answers as one too.
        o->add<eng::Shadow>();
        o->add<eng::Outline>();
        return t;
    }
    struct Look {
        eng::Color text, outline, shadow;
    };
    static Look look(eng::Text& t) {
        return {t.color, t.owner().get_all<eng::Outline>().back()->effect_color,
                // the shadow of exactly that type: the first component of the two
                t.owner().get<eng::Shadow>()->effect_color};
    }
    static void expect_look(eng::Text& t, const char* text, const char* outline, const char* shadow) {
        Look l = look(t);
        EXPECT_EQ(l.text, Hex(text));
        EXPECT_EQ(l.outline, Hex(outline));
        EXPECT_EQ(l.shadow, Hex(shadow));
    }
    static bool gray(eng::SceneObject& o) {
        // The image is used unchecked, so this works for objects that carry one, as both builders
        // below make them. An image without a material counts as not grey.
        auto* image = o.get<eng::Image>();
        return image->material && image->material->shader_name == "Q41/UI/Gray";
    }

    std::shared_ptr<UICommonButton> common(ButtonColorType type, eng::Text*& text) {
        eng::SceneObject& o = image("UICommonBtn", *root);
        auto& kit = o.add<eng::Button>();
        text = &label(o);
        // The component is added first and its references are filled in by hand afterwards,
        // followed by the colour scheme. A press or a change of state can come only after that.
        auto b = HotGameObjectExt::AddHotComponent<UICommonButton>(o);
        b->CommonButton = eng::Ref<eng::Button>(kit);
        b->ButtonLableText = eng::Ref<eng::Text>(*text);
        b->colorType = type;
        return b;
    }
    ZrCommonButton& zr(eng::Text*& text) {
        eng::SceneObject& o = image("ZrBtn", *root);
        text = &label(o);
        auto& b = o.add<ZrCommonButton>();
        b.ButtonText = eng::Ref<eng::Text>(*text);
        return b;
    }
};

TEST_F(StyledButtonsTest, CommonButtonSchemesPressedAndReleased) {
    struct Case {
        ButtonColorType type;
        const char *pressed, *pressedEdge, *released, *releasedEdge;
    };
    for (const Case& c : std::vector<Case>{
             {ButtonColorType::Green, "#BBCCB0FF", "#184525FF", "#FFFDEFFF", "#409A44FF"},
             {ButtonColorType::Yellow, "#D4CD99FF", "#923621FF", "#FFFDEFFF", "#BC632FFF"},
         }) {
        SCOPED_TRACE(static_cast<int>(c.type));
        eng::Text* t = nullptr;
        auto b = common(c.type, t);
        auto p = pointer();
        p.press(at());
        EXPECT_TRUE(b->IsPress);
        // One edge colour serves for both the outline and the shadow, so it is passed twice.
        expect_look(*t, c.pressed, c.pressedEdge, c.pressedEdge);
        p.release();
        EXPECT_FALSE(b->IsPress);
        expect_look(*t, c.released, c.releasedEdge, c.releasedEdge);
        // The next button is made at the same spot, so this one has to be gone before the pointer
        // presses there again.
        eng::destroy_now(*b->gameObject);
    }
}

TEST_F(StyledButtonsTest, DisabledButtonsStillClickKeepTheirGreyLookAndOnlyTheCommonOneShrinks) {
    eng::Text* ct = nullptr;
    auto c = common(ButtonColorType::Green, ct);
    int commonClicks = 0;
    c->onClick().add_listener([&] { ++commonClicks; });
    c->DisableButton();
    EXPECT_FALSE(c->IsEnable());
    EXPECT_TRUE(gray(*c->gameObject));
    expect_look(*ct, "#FFFFFFFF", "#525252FF", "#525252FF");

    // Taken once, before the first click. Later counts are relative to it, so the second button's
    // click brings the difference to 2.
    const int heard = clicks_heard();
    auto p = pointer();
    p.press(at());
    frames(2);
    expect_look(*ct, "#FFFFFFFF", "#525252FF", "#525252FF");  // no pressed colours
    EXPECT_NEAR(c->transform->local_scale().x, 0.95f, 1e-5);
    p.release();
    frames(2);
    EXPECT_EQ(commonClicks, 1);
    EXPECT_EQ(clicks_heard() - heard, 1);

    // Enabling brings the released colours back at once, without a new press.
    c->EnableButton();
    EXPECT_TRUE(c->IsEnable());
    EXPECT_FALSE(gray(*c->gameObject));
    expect_look(*ct, "#FFFDEFFF", "#409A44FF", "#409A44FF");
    eng::destroy_now(*c->gameObject);

    eng::Text* zt = nullptr;
    ZrCommonButton& z = zr(zt);
    int zrClicks = 0;
    z.on_click.add_listener([&] { ++zrClicks; });
    z.DisableButton();
    EXPECT_TRUE(gray(z.owner()));
    expect_look(*zt, "#FFFFFFFF", "#525252FF", "#525252FF");
    p.press(at());
    frames(2);
    // Compared exactly, since a disabled ZrCommonButton must not start to shrink at all, unlike
    // the common one, which goes to 0.95 even when disabled.
    EXPECT_EQ(z.owner().transform().local_scale().x, 1.0f);  // no shrink while disabled
    expect_look(*zt, "#FFFFFFFF", "#525252FF", "#525252FF");
    p.release();
    frames(2);
    EXPECT_EQ(zrClicks, 1);
    EXPECT_EQ(clicks_heard() - heard, 2);  // the sound still plays

    z.EnableButton();
    EXPECT_FALSE(gray(z.owner()));
    expect_look(*zt, "#FDFFDAFF", "#C94D31FF", "#C94D31FF");
    // Enabled: the kit's pressed state picks the pressed colours, and it shrinks.
    p.press(at());
    // The colours change with the press itself, so they are checked before any frame; the
    // shrinking is checked after two.
    expect_look(*zt, "#D4CD99FF", "#923621FF", "#923621FF");
    frames(2);
    EXPECT_NEAR(z.owner().transform().local_scale().x, 0.95f, 1e-5);
    p.release();
    expect_look(*zt, "#FDFFDAFF", "#C94D31FF", "#C94D31FF");
}

TEST_F(StyledButtonsTest, TheLabelRefitsByItsLength) {
    struct Case {
        const char* label;
        ButtonSizeType size;
        const char* shown;
        int font;
        eng::Vec2 leftTop;
    };
    // A trimmed length of 1 to 3 takes the larger font and 4 or 5 the smaller one, and None gives
    // the same result as Small. The blank goes into the untrimmed text at index 1, so " ok " gets
    // it before the "o". In the last case index 1 would fall inside the character's two units, so
    // the blank comes after it.
    const std::vector<Case> cases = {
        {"确", ButtonSizeType::Small, "确", 42, {-4, -2}},
        {"确定", ButtonSizeType::Small, "确 定", 42, {-4, -2}},
        {" ok ", ButtonSizeType::Small, "  ok ", 42, {-4, -2}},  // trimmed length 2: the blank goes in at 1
        {"前往战斗", ButtonSizeType::Small, "前往战斗", 38, {-8, -2}},
        {"前往战斗吧", ButtonSizeType::Small, "前往战斗吧", 38, {-8, -2}},
        {"确定", ButtonSizeType::Big, "确 定", 52, {-5, -4}},
        {"前往战斗吧", ButtonSizeType::Big, "前往战斗吧", 48, {-10, -4}},
        {"abc", ButtonSizeType::None, "abc", 42, {-4, -2}},
        {"😀", ButtonSizeType::Small, "😀 ", 42, {-4, -2}},  // two units of one character: kept whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        eng::Text* t = nullptr;
        ZrCommonButton& b = zr(t);
        // The size comes before the text, because setting the text is what refits the label.
        b.ButtonSizeType = c.size;
        b.set_ButtonTextStr(c.label);
        EXPECT_EQ(t->text, c.shown);
        EXPECT_EQ(t->font_size, c.font);
        eng::LayoutRect* r = t->layout_rect();
        // The left value is used as it stands and the top value is negated: {-4, -2} gives a
        // minimum of (-4, 0) and a maximum of (0, 2), so the label reaches 4 beyond the left edge
        // and 2 above the top.
        EXPECT_EQ(r->offset_min(), (eng::Vec2{c.leftTop.x, 0}));
        EXPECT_EQ(r->offset_max(), (eng::Vec2{0, -c.leftTop.y}));
        eng::destroy_now(b.owner());
    }
    // An empty label has no table entry: font and rectangle stay.
    eng::Text* t = nullptr;
    ZrCommonButton& b = zr(t);
    // A font size that is in no case above, so any refit would show.
    t->font_size = 20;
    b.set_ButtonTextStr("  ");
    EXPECT_EQ(t->font_size, 20);
    EXPECT_EQ(t->layout_rect()->offset_min(), (eng::Vec2{0, 0}));
    EXPECT_EQ(t->layout_rect()->offset_max(), (eng::Vec2{0, 0}));
}

TEST_F(StyledButtonsTest, TheClipLoaderNamesClipsAndReportsFailures) {
    struct Case {
        const char* path;
        bool calledBack;
        bool clip;
    };
    // The empty path and the one ending in 0.asset still call back, with a null clip. A clip that
    // fails to load is only logged, so a caller must not count on hearing back.
    const std::vector<Case> cases = {
        {"", true, false},
        {"BuildOut/Sounds/UI/0.asset", true, false},
        {"BuildOut/Sounds/UI/ui_click", true, true},  // ".asset" appended
        {"BuildOut/Sounds/UI/missing", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        bool called = false;
        TAudioClip* got = nullptr;
        ZrCommonButton::LoadClipAsync(c.path, [&](TAudioClip* clip) {
            called = true;
            got = clip;
        });
        // The callback holds references to the two locals, so the load has to finish within this
        // round of the loop.
        frames(2);
        EXPECT_EQ(called, c.calledBack);
        EXPECT_EQ(got != nullptr, c.clip);
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "TAudioClip资源加载失败：Path: BuildOut/Sounds/UI/missing.asset"));
}

// Built on the plain engine fixture, so the resource manager has not been initialised; the test
// asserts this before it relies on it.
class ClipLoaderBeforeResourcesTest : public testing_support::EngineTest {};

TEST_F(ClipLoaderBeforeResourcesTest, LogsAndNeverCallsBack) {
    ASSERT_FALSE(ZRResources::inited());
    bool called = false;
    ZrCommonButton::LoadClipAsync("BuildOut/Sounds/UI/ui_click", [&](TAudioClip*) { called = true; });
    step(2, 0.1f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "还未初始化资源管理器，忽略加载资源：BuildOut/Sounds/UI/ui_click.asset"));
}

// ---------------------------------------------------------------- lanterns

class LanternTest : public WidgetsTest {
protected:
    eng::SceneObject& child(eng::SceneObject& parent, const char* name) {
        auto o = eng::SceneObject::create(name, &parent.transform());
        o->add<eng::LayoutRect>();
        return *o;
    }
    std::shared_ptr<LanternBtn> lantern(const char* name, eng::Vec2 pos) {
        eng::SceneObject& o = image(name, *root, pos);
        // These names match the wrapper fields the tests read. The button component goes on last,
        // when all its children exist.
        for (const char* n : {"background", "light", "selected", "icon"}) {
            eng::SceneObject& c = child(o, n);
            // The pictures do not take the pointer, so a click lands on the button's own image
            // beneath them.
            c.add<eng::Image>().raycast_target = false;
            HotGameObjectExt::AddHotComponent<UIImage>(c);
        }
        eng::SceneObject& title = child(o, "title");
        title.add<eng::Text>().raycast_target = false;
        HotGameObjectExt::AddHotComponent<UILabel>(title);
        HotGameObjectExt::AddHotComponent<UIBase>(child(o, "reddot"));
        return HotGameObjectExt::AddHotComponent<LanternBtn>(o);
    }
    // Needs both the light and the selected mark to be active, so a false result says that at
    // least one of them is off, not that both are.
    static bool lit(LanternBtn& b) {
        return b.wrapper.light->gameObject->active_self() && b.wrapper.selected->gameObject->active_self();
    }
};

TEST_F(LanternTest, AClickSelectsLightsAndRenamesAndASecondClickDoesNothing) {
    auto b = lantern("L", {});
    EXPECT_FALSE(lit(*b));
    EXPECT_EQ(b->wrapper.icon->color(), LanternBtn::kUpIcon);
    EXPECT_EQ(b->wrapper.title->color(), LanternBtn::kUpTitle);
    ASSERT_NE(b->reddot(), nullptr);
    EXPECT_EQ(b->reddot()->name(), "reddot");

    int clicks = 0;
    b->onClick().add_listener([&] { ++clicks; });
    const int heard = clicks_heard();
    pointer().click(at());
    frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->selected());
    EXPECT_TRUE(lit(*b));
    EXPECT_EQ(b->wrapper.icon->color(), LanternBtn::kDownIcon);
    EXPECT_EQ(b->wrapper.title->color(), LanternBtn::kDownTitle);
    EXPECT_EQ(b->gameObject->name(), "down");
    EXPECT_GE(clicks_heard() - heard, 1);

    frames(6);
    pointer().click(at());
    EXPECT_EQ(clicks, 1);  // a radio button that is selected ignores clicks

    // Another tab selected: back to "up".
    b->set_selected(false);
    EXPECT_FALSE(lit(*b));
    EXPECT_EQ(b->wrapper.icon->color(), LanternBtn::kUpIcon);
    EXPECT_EQ(b->gameObject->name(), "up");
}

TEST_F(LanternTest, LongTitlesBreakAfterTheSecondCharacter) {
    auto b = lantern("L", {});
    struct Case {
        const char *title, *shown;
    };
    // Four characters are broken after the second and three are left alone. " 装备 " has four
    // characters with its blanks but two without them, so it is not broken and keeps the blanks.
    // The emoji counts as one character, so the break comes after it.
    for (const Case& c : std::vector<Case>{{"装备强化", "装备\r\n强化"},
                                           {"装备库", "装备库"},
                                           {" 装备 ", " 装备 "},
                                           {"装😀强化", "装😀\r\n强化"}}) {
        b->set_title(c.title);
        EXPECT_EQ(b->wrapper.title->content(), c.shown);
    }
}

class LanterTagTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // The template that GetTagBtn() builds from. Its reference table ties the fields Name,
        // LightImg and toggle to objects by id, with toggle pointing at the root. The text and the
        // light ignore the pointer, so clicks reach the root.
        builtin("BuildOut/ScenePrefabs/CommonItem/Btnlanter.prefab",
                R"({"format":"zr.template/1","root":{"id":"root","name":"Btnlanter","components":[
                    {"type":"LayoutRect","size_delta":[100,100]},{"type":"Image"},{"type":"Toggle"},
                    {"type":"HotBehaviourRef","hotBehaviourName":"LanterTagBtnCtrl",
                     "_referencesObject":{"Name":{"ref":"name"},"LightImg":{"ref":"light"},"toggle":{"ref":"root"}}}],
                  "children":[{"id":"name","name":"Name","components":[{"type":"LayoutRect"},{"type":"Text","raycast_target":false}]},
                              {"id":"light","name":"Light","components":[{"type":"LayoutRect"},{"type":"Image","raycast_target":false}]}]}})");
    }
    std::shared_ptr<LanterTagBtnCtrl> tag(eng::SceneObject& parent, float x, const char* type, const char* name) {
        auto b = LanterTagBtnCtrl::GetTagBtn(&parent.transform());
        b->rectTransform()->set_size_delta({100, 100});
        b->rectTransform()->set_anchored_position({x, 0});
        b->Init(type, name, "", "", [this](const std::string& t) { calls.push_back(t); });
        return b;
    }
    static bool lit(LanterTagBtnCtrl& b) { return b.LightImg->owner().active_self(); }
    std::vector<std::string> calls;
};

TEST_F(LanterTagTest, TurningOneOnCallsBackWithItsTypeAndUnlightsTheOthers) {
    auto bar = eng::SceneObject::create("Bar", &root->transform());
    bar->add<eng::LayoutRect>().stretch_over_parent();
    // Without this the group would refuse to turn its last lit button off, and the final click
    // below would change nothing.
    bar->add<eng::ToggleGroup>().allow_switch_off = true;
    auto a = tag(*bar, -200, "deck", "卡组编辑");
    auto b = tag(*bar, 0, "hero", "英雄");
    auto c = tag(*bar, 200, "pawn", "兵种");
    EXPECT_EQ(a->Name->text, "卡组\r\n编辑");
    EXPECT_EQ(b->Name->text, "英雄");

    pointer().click(at({-200, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"deck"}));
    EXPECT_TRUE(lit(*a));
    pointer().click(at({200, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"deck", "pawn"}));
    EXPECT_TRUE(lit(*c));
    // The group turned the first button off when the third went on. That adds no entry to calls,
    // because the callback is for turning on.
    EXPECT_FALSE(lit(*a));
    // Turning it off calls nothing.
    pointer().click(at({200, 0}));
    EXPECT_FALSE(c->toggle->is_on());
    EXPECT_FALSE(lit(*c));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LanterTagTest, WithoutAGroupOnTheParentItLogsAndStaysInert) {
    auto a = tag(*root, 0, "deck", "卡组");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "LanterTagBtn父对象未设置togglegroup"));
    pointer().click(at());
    // The toggle itself still switches on the click; what is missing without a group is the
    // callback.
    EXPECT_TRUE(a->toggle->is_on());
    EXPECT_TRUE(calls.empty());
}

// ---------------------------------------------------------------- input limit

class InputLimitTest : public WidgetsTest {
protected:
    eng::InputField& field(int limit) {
        auto o = eng::SceneObject::create("Input", &root->transform());
        o->add<eng::LayoutRect>();
        auto& f = o->add<eng::InputField>();
        // The limit is set before the frame in which the component starts, so it is in force for
        // the first text a test enters.
        o->add<InputLimitCtrl>().LimitCharCount = limit;
        frames(1);  // the cap subscribes when it starts
        return f;
    }
};

TEST_F(InputLimitTest, NonAsciiCountsTwoAndSurrogatePairsStayWhole) {
    struct Case {
        int limit;
        const char *typed, *kept;
    };
    // Four wide characters make 8, so "ab" fills the limit of 10 and "c" is dropped. In "ab?cd"
    // the sum is 1 + 1 + 2 + 1 = 5 and "d" goes. An emoji counts 2 as a whole. The cut comes at
    // the first character that does not fit, so "😀a" with a limit of 1 leaves nothing, although
    // "a" alone would fit.
    const std::vector<Case> cases = {
        {10, "abcdefghij", "abcdefghij"},
        {10, "abcdefghijk", "abcdefghij"},
        {10, "一二三四五六", "一二三四五"},
        {10, "一二三四abc", "一二三四ab"},
        {5, "ab?cd", "ab?c"},  // a typed question mark counts 2 as well
        {3, "a😀b", "a😀"},
        {2, "a😀", "a"},      // never half of the pair
        {2, "😀", "😀"},
        {1, "😀a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        eng::InputField& f = field(c.limit);
        int changes = 0;
        f.on_value_changed.add_listener([&](const std::string&) { ++changes; });
        f.set_text(c.typed);
        EXPECT_EQ(f.text(), c.kept);
        EXPECT_EQ(InputLimitCtrl::LimitedPrefix(c.kept, c.limit), c.kept);  // a second run keeps it
        eng::destroy_now(f.owner());
    }
    // Typed one character at a time, the same cap holds.
    eng::InputField& f = field(4);
    // The sum goes 2, 3, then 5 for "二", which is dropped, and 4 with "b". Set in one go, the same
    // text would be cut at "二" and leave "一a".
    eng::InputFieldDriver::type_text(f, "一a二b");
    EXPECT_EQ(f.text(), "一ab");  // "二" went over; "b" still fits
}

TEST_F(InputLimitTest, DestroyingTheCapEmptiesTheFieldAndDropsItsListeners) {
    eng::InputField& f = field(6);
    int heard = 0;
    f.on_value_changed.add_listener([&](const std::string&) { ++heard; });
    f.set_text("abc");
    // Destroys the component and not its object, so the field stays valid for the checks. The
    // listener added by the test goes as well, which is why the count must be 0 and not 1.
    eng::destroy_now(*f.owner().get<InputLimitCtrl>());
    EXPECT_EQ(f.text(), "");
    EXPECT_EQ(f.on_value_changed.listener_count(), 0u);
}

}  // namespace
