// Tabs with lazily made pages, the on/off switch, the select row, the
// labelled toggle and the filtered dropdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "tests/ui/widgets_fixture.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UIButton.h"

namespace {

// Adds a tab template and a recorder for tabs: made holds the index of each page created, in
// order, and changed holds one "index:page name" entry for each page change announced.
class ChoiceTest : public testing_support::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // The tab is a radio button, so its selected flag can be read back as the mark of the
        // current tab.
        builtin("BuildOut/Test/Tab.prefab", R"({"format":"zr.template/1","root":{"name":"Tab","components":[
            {"type":"LayoutRect","size_delta":[50,50]},{"type":"Image"},
            {"type":"HotBehaviourRef","hotBehaviourName":"UIButton","_referencesCommon":{"type":"RadioButton"}}]}})");
    }
    // Three tabs whose pages are made under "Pages" and recorded.
    std::shared_ptr<UITabs> tabs() {
        // Built in a fixed order: the object stays inactive until the tab template is assigned,
        // the page maker and listener are attached next, and the count comes last because it
        // creates the items that are then placed.
        eng::SceneObject& o = image("Tabs", *root, {0, 300}, {400, 100});
        pages = &image("Pages", *root, {0, -100}, {400, 300});
        o.set_active(false);
        auto t = HotGameObjectExt::AddHotComponent<UITabs>(o);
        t->resource = ZRResources::Load<eng::SceneObject>("BuildOut/Test/Tab.prefab");
        o.set_active(true);
        // The maker logs its call before building, so made tells a page created anew from one
        // merely shown again.
        t->AddCreatePage([this](int index) {
            made.push_back(index);
            eng::SceneObject& page = image(("Page" + std::to_string(index)).c_str(), *pages);
            return HotGameObjectExt::AddHotComponent<UIBase>(page);
        });
        t->onPageChanged.AddListener([this](int index, UIBase* page) {
            changed.push_back(std::to_string(index) + ":" + page->gameObject->name());
        });
        t->set_Count(3);
        // Tabs are 50 wide and stand at 0, 60 and 120, leaving gaps of 10, so a click on one
        // cannot land on its neighbour.
        for (int i = 0; i < 3; ++i) t->GetItemByIndex(i)->rectTransform()->set_anchored_position({i * 60.0f, 0});
        return t;
    }
    // Goes through GetPage, which throws for a tab never opened, so ask only about pages already
    // made.
    static bool shown(UITabs& t, int i) { return t.GetPage(i)->gameObject->active_self(); }
    eng::SceneObject* pages = nullptr;
    std::vector<int> made;
    std::vector<std::string> changed;
};

TEST_F(ChoiceTest, TabsMakePagesWhenFirstOpenedAndOnlyHideThemOnClose) {
    auto t = tabs();
    // Asking for a page does not create it; only opening its tab does.
    EXPECT_THROW(t->GetPage(0), eng::KeyNotFoundError);  // never opened
    t->TogglePage(2);
    EXPECT_EQ(made, std::vector<int>{2});
    EXPECT_EQ(changed, std::vector<std::string>{"2:Page2"});
    t->TogglePage(0);
    EXPECT_EQ(made, (std::vector<int>{2, 0}));
    EXPECT_FALSE(shown(*t, 2));
    EXPECT_TRUE(shown(*t, 0));
    t->TogglePage(2);  // shown again, not made again
    EXPECT_EQ(made, (std::vector<int>{2, 0}));
    EXPECT_TRUE(shown(*t, 2));
    EXPECT_FALSE(shown(*t, 0));
    t->TogglePage(2);  // the current tab: nothing
    // Three entries for openings 2, 0 and 2; the fourth call named the tab already open and
    // announced nothing.
    EXPECT_EQ(changed.size(), 3u);
    // Selection moves along with the page: the tab left behind loses its flag even though code,
    // not a click, made the change.
    EXPECT_TRUE(dynamic_cast<UIButton*>(t->GetItemByIndex(2))->selected());
    EXPECT_FALSE(dynamic_cast<UIButton*>(t->GetItemByIndex(0))->selected());

    // A click on a tab button opens its page.
    pointer().click(eng::ui::screen_point_of(*t->GetItemByIndex(1)->gameObject));
    EXPECT_EQ(made, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(t->selectedIndex(), 1);
    EXPECT_FALSE(shown(*t, 2));
}

TEST_F(ChoiceTest, ClearingTabsDestroysThePagesAndTheNextOpeningMakesThemAgain) {
    auto t = tabs();
    t->TogglePage(0);
    t->TogglePage(1);
    // A reference that tests false once its object is destroyed, which tells destruction from mere
    // hiding.
    eng::Ref<eng::SceneObject> page0(*t->GetPage(0)->gameObject);
    // Setting the same count again still discards the pages; equal values are not a shortcut.
    t->set_Count(3);  // clears first
    // A frame is run before looking, so that the destruction has taken effect.
    step();
    EXPECT_FALSE(page0);
    EXPECT_EQ(pages->transform().child_count(), 0);
    t->TogglePage(0);
    EXPECT_EQ(made, (std::vector<int>{0, 1, 0}));

    // Without a page maker a tab opens nothing.
    eng::SceneObject& o = image("Bare", *root);
    // No page maker is attached to this one, so only the selection can move: the index becomes 1
    // and the listener stays silent.
    auto bare = HotGameObjectExt::AddHotComponent<UITabs>(o);
    bare->resource = ZRResources::Load<eng::SceneObject>("BuildOut/Test/Tab.prefab");
    bare->set_Count(2);
    int heard = 0;
    bare->onPageChanged.AddListener([&](int, UIBase*) { ++heard; });
    bare->TogglePage(1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(bare->selectedIndex(), 1);
}

// Drives the switch through real clicks. Both faces cover the same point and only one is active at
// a time, so the same click position reaches the on face first and the off face after it.
TEST_F(ChoiceTest, SwitchFacesFollowIsOnAndAClickOnTheShownFaceSwitches) {
    eng::SceneObject& o = image("Switch", *root);
    auto& sw = o.add<SwitchController>();
    eng::SceneObject& on = image("On", o);
    eng::SceneObject& off = image("Off", o);
    eng::SceneObject& title = image("Title", o);
    // The title lies over the faces as a later sibling; it must not take the clicks meant for
    // them.
    title.get<eng::Image>()->raycast_target = false;
    sw.BtnON = eng::Ref<eng::SceneObject>(on);
    sw.BtnOFF = eng::Ref<eng::SceneObject>(off);
    sw.TxtTitle = eng::Ref<eng::Text>(title.add<eng::Text>());
    sw.TxtTitle->raycast_target = false;
    // Bound on the template: each face's click calls the switch by name.
    on.add<eng::Button>().persistent_calls.push_back({eng::Ref<eng::Object>(sw), "OnBtnClickOn", {}});
    // The handler is named after the face clicked, not the result: OnBtnClickOn belongs to the on
    // face and turns the switch off, and OnBtnClickOff turns it on.
    off.add<eng::Button>().persistent_calls.push_back({eng::Ref<eng::Object>(sw), "OnBtnClickOff", {}});
    std::vector<bool> heard;
    sw.OnSwitchChange().add_listener([&](bool v) { heard.push_back(v); });

    EXPECT_EQ(sw.Title(), "开关");
    EXPECT_EQ(sw.TxtTitle->text, "");  // the default title is only stored
    sw.set_IsON(true);  // from code: no event
    EXPECT_TRUE(on.active_self());
    EXPECT_FALSE(off.active_self());
    EXPECT_TRUE(heard.empty());

    pointer().click(at());  // the on face is shown: the switch goes off
    EXPECT_FALSE(sw.IsON());
    EXPECT_FALSE(on.active_self());
    EXPECT_TRUE(off.active_self());
    pointer().click(at());
    EXPECT_TRUE(sw.IsON());
    // Only the two clicks are recorded, each with the new state; set_IsON(true) left no entry.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    sw.set_Title("音乐");
    EXPECT_EQ(sw.TxtTitle->text, "音乐");

    // This control passes the chosen number on as given, and is checked without faces or a title
    // text.
    auto& sel = image("Select", *root).add<SelectController>();
    std::vector<int> picked;
    sel.OnSelectChange().add_listener([&](int v) { picked.push_back(v); });
    sel.OnBtnSelect(2);
    sel.OnBtnSelect(0);
    EXPECT_EQ(picked, (std::vector<int>{2, 0}));
    EXPECT_EQ(sel.Title(), "开关");
}

// Covers two separate things: how a label is broken when set, and how press, release and click
// change the scale and the light.
TEST_F(ChoiceTest, LabelledToggleBreaksLongLabelsAndLightsWhileOn) {
    eng::SceneObject& o = image("Toggle", *root);
    o.transform().set_local_scale({2, 2, 1});
    eng::SceneObject& light = image("Light", o);
    light.get<eng::Image>()->raycast_target = false;
    light.set_active(false);
    eng::SceneObject& label = image("Label", o);
    label.get<eng::Image>()->raycast_target = false;
    // Kept inactive until the light and the text are assigned, so that the toggle finds them when
    // it is activated.
    o.set_active(false);
    auto& t = o.add<ZrLableToggle>();
    t.LightImg = eng::Ref<eng::Image>(*light.get<eng::Image>());
    t.LableText = eng::Ref<eng::Text>(label.add<eng::Text>());
    o.set_active(true);

    struct Case {
        const char* in;
        const char* out;
    };
    // Labels of four or more UTF-16 units, counted after trimming, break after the second: "abcd"
    // splits 2 and 2, "abcde" 2 and 3. An emoji takes two units, so two emoji count as four and
    // break between them. In "a😀bc" the second unit is the first half of the pair, so the break
    // moves on to after the third.
    for (const Case& c : std::vector<Case>{{"abcd", "ab\r\ncd"},
                                           {"abcde", "ab\r\ncde"},
                                           {"abc", "abc"},
                                           {" abc ", " abc "},  // three once trimmed
                                           {"四个汉字", "四个\r\n汉字"},
                                           {"a😀bc", "a😀\r\nbc"},  // the pair stays whole
                                           {"😀😀", "😀\r\n😀"}}) {
        t.set_LableTextStr(c.in);
        EXPECT_EQ(t.LableText->text, c.out);
    }

    auto p = pointer();
    p.press(at());
    // The press remembers the scale the object had, here 2, so the release can return to it
    // instead of to 1.
    EXPECT_EQ(t.orignal(), (eng::Vec3{2, 2, 1}));
    // The scale moves over frames, so it is read after two of them: 2 times 0.95 is 1.9.
    frames(2);
    EXPECT_NEAR(o.transform().local_scale().x, 1.9f, 1e-5);
    p.release();  // and the click: the toggle turns on
    EXPECT_TRUE(t.is_on());
    EXPECT_TRUE(light.active_self());
    frames(2);
    EXPECT_NEAR(o.transform().local_scale().x, 2.0f, 1e-5);
    EXPECT_EQ(clicks_heard(), 0);  // no sound
    frames(6);
    // A second click turns the toggle off again, and the light with it.
    pointer().click(at());
    EXPECT_FALSE(light.active_self());
}

TEST_F(ChoiceTest, DropdownShowsTheValuesThatContainTheFilter) {
    eng::SceneObject& o = image("Dropdown", *root);
    // Inactive while the kit dropdown and the filter field are added, so both are in place when
    // the widget is activated and picks them up.
    o.set_active(false);
    auto& kit = o.add<eng::Dropdown>();
    eng::SceneObject& filter = image("Filter", o);
    auto& field = filter.add<eng::InputField>();
    auto d = HotGameObjectExt::AddHotComponent<UIDropdown>(o);
    o.set_active(true);
    ASSERT_EQ(d->dropdown(), &kit);
    ASSERT_EQ(d->input(), &field);
    EXPECT_EQ(d->onValueChanged(), nullptr);  // none until set
    std::vector<int> heard;
    // Installs an empty event first; before this the getter returns null and there is nothing to
    // add a listener to.
    d->set_onValueChanged({});
    d->onValueChanged()->add_listener([&](int i) { heard.push_back(i); });

    d->set_values({"apple", "grape", "pear"});
    EXPECT_EQ(d->options, (std::vector<std::string>{"apple", "grape", "pear"}));
    EXPECT_EQ(d->option(), "apple");
    // "apple" and "grape" contain "ap" and "pear" does not. The first match becomes the current
    // value.
    eng::InputFieldDriver::type_text(field, "ap");
    EXPECT_EQ(d->options, (std::vector<std::string>{"apple", "grape"}));
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(d->option(), "apple");
    // Forgets what filtering may have reported, so that the next check sees the choice alone.
    heard.clear();
    // The index counts within the filtered list, where 1 is "grape".
    kit.choose(1);
    EXPECT_EQ(d->option(), "grape");
    EXPECT_EQ(heard, std::vector<int>{1});
    // Typed after the existing text, making the filter "apP", which matches nothing: the list is
    // empty and the value is -1.
    eng::InputFieldDriver::type_text(field, "P");  // compared case-sensitively
    EXPECT_TRUE(d->options.empty());
    EXPECT_EQ(d->value(), -1);
    // Removes the three characters of "apP"; an empty filter shows the full list again.
    eng::InputFieldDriver::backspace(field, 3);
    EXPECT_EQ(d->options, (std::vector<std::string>{"apple", "grape", "pear"}));
    EXPECT_EQ(d->option(), "apple");

    // Without a kit dropdown nothing is shown and the value is -1.
    auto bare = widget<UIDropdown>("Bare");
    bare->set_values({"a"});
    EXPECT_TRUE(bare->options.empty());
    EXPECT_EQ(bare->value(), -1);
}

// The same switch as above, but wired by template data: references by id and calls by method name
// have to be resolved when the template is loaded and copied.
TEST_F(ChoiceTest, TemplatesBindTheSwitchFacesAndTheRepeatCalls) {
    builtin("BuildOut/Test/Switch.prefab", R"({"format":"zr.template/1","root":{"id":"root","name":"Switch","components":[
        {"type":"LayoutRect"},
        {"type":"SwitchController","BtnON":{"ref":"on"},"BtnOFF":{"ref":"off"},"TxtTitle":{"ref":"title","component":"Text"}}],
      "children":[
        {"name":"Hold","components":[
          {"type":"LongPress","interval":0.25,"m_OnLongpress":[{"target":{"ref":"root"},"method":"OnBtnClickOff"}]}]},
        {"id":"on","name":"On","components":[{"type":"LayoutRect"},{"type":"Image"},
          {"type":"Button","on_click":[{"target":{"ref":"root","component":"SwitchController"},"method":"OnBtnClickOn"}]}]},
        {"id":"off","name":"Off","active":false,"components":[{"type":"LayoutRect"},{"type":"Image"}]},
        {"id":"title","name":"Title","components":[{"type":"LayoutRect"},{"type":"Text","raycast_target":false}]}]}})");
    auto proto = ZRResources::Load<eng::SceneObject>("BuildOut/Test/Switch.prefab");
    ASSERT_TRUE(proto);
    auto copy = eng::instantiate(*proto, &root->transform());
    auto* sw = copy->get<SwitchController>();
    ASSERT_TRUE(sw);
    // The reference must lead to the copy's own child; one still pointing into the prototype would
    // switch the wrong object.
    EXPECT_EQ(sw->BtnON.get(), &copy->transform().find("On")->owner());
    eng::SceneObject& hold = copy->transform().find("Hold")->owner();
    auto* repeat = hold.get<LongPress>();
    EXPECT_FLOAT_EQ(repeat->interval, 0.25f);
    std::vector<bool> heard;
    sw->OnSwitchChange().add_listener([&](bool v) { heard.push_back(v); });
    // Set before the listener's record matters: setting from code is silent, so heard starts with
    // the click below.
    sw->set_IsON(true);
    pointer().click(at());  // the on face's stored call
    EXPECT_FALSE(sw->IsON());
    eng::PointerEventData down;
    // Hold has no image or rectangle for a pointer to hit, so the event is sent to it directly.
    // The repeat fires on the press itself, calling OnBtnClickOff once, which turns the switch
    // back on.
    eng::ui::execute(hold, eng::EventTriggerType::PointerDown, down);  // the repeat's stored call, by name
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
