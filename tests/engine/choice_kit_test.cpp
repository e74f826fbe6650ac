// The kit's choice and entry widgets (toggles and groups, sliders, dropdowns,
// input fields), the audio stand-in, sprite sizes of atlases and sizing along an axis.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/audio.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::EventTriggerType;

class ChoiceKitTest : public testing_support::EngineTest {
protected:
    template <class T>
    T& make(const char* name, eng::SceneObject* parent = nullptr) {
        // Without a parent the object is created at the top of the scene.
        auto o = eng::SceneObject::create(name, parent ? &parent->transform() : nullptr);
        o->add<eng::LayoutRect>();
        return o->add<T>();
    }
    // The event goes straight to the object, with no pointer position or hit test involved; only
    // the button is filled in.
    static void click(eng::SceneObject& o, eng::PointerEventData::InputButton b = eng::PointerEventData::InputButton::Left) {
        eng::PointerEventData d;
        d.button = b;
        eng::ui::execute(o, EventTriggerType::PointerClick, d);
    }
    // Tests that load these files first set the asset root to the same Resources folder, so rel is
    // also the load path, less its extension.
    void file(const std::string& rel, const std::string& content) {
        auto p = device_root / "Resources" / rel;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the content is on
        // disk before a load follows.
        std::ofstream(p, std::ios::binary) << content;
    }
};

// A few listeners are held on the stack during an invocation, more in a
// copy: either way a listener added or removed meanwhile counts from the next.
TEST_F(ChoiceKitTest, ListenersAddedOrRemovedDuringAnInvocationCountFromTheNext) {
    for (int count : {2, 8, 9, 12}) {
        SCOPED_TRACE(count);
        eng::UiEventOf<int> event;
        std::vector<int> heard;
        // The listeners capture this by reference and read it only during invoke, when it is full,
        // so back() is the id of the last listener added.
        std::vector<int> ids;
        int late = 0;
        for (int i = 0; i < count; ++i)
            ids.push_back(event.add_listener([&, i](int value) {
                // The number tells both who heard and which call it was: listener 8 hearing 1
                // records 801.
                heard.push_back(i * 100 + value);
                // Only the first listener changes the list, and only in the first invocation;
                // otherwise the second would remove and add again and spoil the counts.
                if (i != 0 || value != 1) return;
                // The first removes the last and adds one more.
                event.remove_listener(ids.back());
                event.add_listener([&](int) { ++late; });
            }));
        event.invoke(1);
        ASSERT_EQ(heard.size(), static_cast<size_t>(count));
        // The last listener was removed by the first before its turn came, yet it is still called
        // in this round. With 9 listeners the final entry is 801.
        EXPECT_EQ(heard.back(), (count - 1) * 100 + 1);
        EXPECT_EQ(late, 0);
        heard.clear();
        event.invoke(2);
        // The removed listener is now missing, and the added one writes to late instead of heard,
        // so 9 listeners leave 8 entries here.
        EXPECT_EQ(heard.size(), static_cast<size_t>(count - 1));
        EXPECT_EQ(late, 1);
    }
}

TEST_F(ChoiceKitTest, SliderRoundsWholeNumbersAndTellsStoredChangesOnly) {
    auto& slider = make<eng::Slider>("slider");
    std::vector<float> heard;
    slider.on_value_changed.add_listener([&](float v) { heard.push_back(v); });
    slider.set_range(0, 10);
    slider.set_value(2.5f);
    EXPECT_EQ(slider.value(), 2.5f);
    slider.set_whole_numbers(true);
    // The half goes up: 2.5 becomes 3.
    EXPECT_EQ(slider.value(), 3.f) << "rounded when turned on";
    struct Case {
        float set;
        float stored;
        bool told;
    } cases[] = {{3.4f, 3, false},  // rounds to the stored value
                 {4.6f, 5, true},   {5, 5, false},   // the same value again
                 {12, 10, true},    {99, 10, false},  // clamped to where it stands
                 {-1, 0, true},     {NAN, 0, false}};
    // The cases run in order and each starts from the value the one before stored. That is why 99
    // is not told: 12 has already put the slider at 10.
    for (const auto& c : cases) {
        // The list grows over all the cases, so each one is judged by how much it adds.
        const size_t before = heard.size();
        slider.set_value(c.set);
        EXPECT_EQ(slider.value(), c.stored) << c.set;
        EXPECT_EQ(heard.size(), before + (c.told ? 1 : 0)) << c.set;
        if (c.told) {
            EXPECT_EQ(heard.back(), c.stored);
        }
    }
    // 8 lies outside the next range, so narrowing it to 0 to 4 has to move the value to 4.
    slider.set_value(8);
    heard.clear();
    slider.set_range(0, 4);
    EXPECT_EQ(heard, std::vector<float>{4}) << "a range that moves the value tells it";
    slider.set_range(0, 6);
    EXPECT_TRUE(heard.size() == 1) << "one that keeps it does not";
    auto copy = eng::instantiate(slider.owner());
    // The copy starts at 4, so setting 1 is a real change that a copied listener would have heard.
    copy->get<eng::Slider>()->set_value(1);
    EXPECT_EQ(heard.size(), 1u) << "a copy keeps no listeners";
    EXPECT_TRUE(copy->get<eng::Slider>()->whole_numbers());
}

TEST_F(ChoiceKitTest, ToggleFlipsOnAPrimaryClickAndTellsChangesOnly) {
    auto& t = make<eng::Toggle>("T");
    auto mark = eng::SceneObject::create("Mark", &t.owner().transform());
    // The toggle shows its state by switching the graphic's object on and off, which the
    // active_self checks below read.
    t.graphic = eng::Ref<eng::Graphic>(mark->add<eng::Image>());
    std::vector<bool> heard;
    t.on_value_changed.add_listener([&](bool on) { heard.push_back(on); });

    click(t.owner());
    EXPECT_TRUE(t.is_on());
    EXPECT_TRUE(mark->active_self());
    click(t.owner(), eng::PointerEventData::InputButton::Right);  // ignored
    t.set_is_on(true);                                              // no change, nothing told
    // Only the listeners are left out; the mark still follows the new state.
    t.set_is_on_without_notify(false);
    EXPECT_FALSE(mark->active_self());
    t.interactable = false;
    click(t.owner());
    EXPECT_FALSE(t.is_on());
    // Of the five attempts only the first click is heard: the others were the wrong button, no
    // change, a silent set and a toggle that could not be used.
    EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(ChoiceKitTest, GroupKeepsOneOnAndItsLastOneUnlessSwitchingOffIsAllowed) {
    auto& g = make<eng::ToggleGroup>("G");
    std::vector<eng::Toggle*> ts;
    std::vector<std::string> heard;
    for (const char* n : {"a", "b", "c"}) {
        auto& t = make<eng::Toggle>(n, &g.owner());
        t.set_group(&g);
        // The name is captured by value because the loop variable is gone by the time a click
        // calls the listener, while heard lives through the whole test.
        t.on_value_changed.add_listener([&heard, n](bool on) { heard.push_back(std::string(n) + (on ? "+" : "-")); });
        ts.push_back(&t);
    }
    click(ts[0]->owner());
    click(ts[1]->owner());
    // Turning b on makes the group turn a off, and a's listener hears of it before b's does.
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "a-", "b+"}));
    click(ts[1]->owner());  // the last one on stays on
    EXPECT_TRUE(ts[1]->is_on());
    g.allow_switch_off = true;
    click(ts[1]->owner());
    EXPECT_FALSE(g.any_toggles_on());
    // A disabled member leaves the group; a destroyed one too.
    ts[2]->set_enabled(false);
    // Membership follows the enabled state, so three members become two without a call to
    // set_group.
    EXPECT_EQ(g.toggles().size(), 2u);
    eng::destroy_now(ts[0]->owner());
    EXPECT_EQ(g.toggles().size(), 1u);
}

TEST_F(ChoiceKitTest, DropdownValueStaysWithinTheOptionsAndFiresOnAChange) {
    auto& d = make<eng::Dropdown>("D");
    auto caption = eng::SceneObject::create("Caption", &d.owner().transform());
    d.caption_text = eng::Ref<eng::Text>(caption->add<eng::Text>());
    std::vector<int> heard;
    d.on_value_changed.add_listener([&](int v) { heard.push_back(v); });

    d.set_value(0);  // the value it has: nothing
    // The value drops from 0 to -1, which stands for no choice, and this is a change that
    // listeners hear.
    d.set_value(3);  // no options: nothing chosen
    // Adding options does not choose one; the value stays at -1 until it is set.
    d.add_options({"x", "y"});
    d.set_value(7);  // past the end: the last
    EXPECT_EQ(d.value(), 1);
    EXPECT_EQ(caption->get<eng::Text>()->text, "y");
    d.clear_options();
    EXPECT_EQ(d.value(), 1);  // options alone do not move the value
    // Any negative value ends at -1. The move from 1 is real but silent, so the list of heard
    // values stays at two entries.
    d.set_value_without_notify(-5);
    EXPECT_EQ(d.value(), -1);
    EXPECT_EQ(heard, (std::vector<int>{-1, 1}));

    d.add_options({"x"});
    click(d.owner());
    EXPECT_TRUE(d.is_expanded());
    // Choosing does three things at once: it stores the index, closes the list and tells the
    // listeners, here of a move from -1 to 0.
    d.choose(0);
    EXPECT_FALSE(d.is_expanded());
    EXPECT_EQ(heard.back(), 0);
}

TEST_F(ChoiceKitTest, InputFieldCountsItsLimitInUtf16UnitsAndReportsEdits) {
    auto& f = make<eng::InputField>("F");
    auto shown = eng::SceneObject::create("Text", &f.owner().transform());
    f.text_component = eng::Ref<eng::Text>(shown->add<eng::Text>());
    f.character_limit = 4;
    std::vector<std::string> changes, ends;
    f.on_value_changed.add_listener([&](const std::string& s) { changes.push_back(s); });
    f.on_end_edit.add_listener([&](const std::string& s) { ends.push_back(s); });

    // "😀" is two units: "ab😀" fills the limit, so "c" and "d" are refused.
    eng::InputFieldDriver::type_text(f, "ab😀cd");
    EXPECT_EQ(f.text(), "ab😀");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "ab😀"}));
    eng::InputFieldDriver::backspace(f);  // the pair goes whole
    EXPECT_EQ(f.text(), "ab");
    // Submitting ends the edit that typing began: it reports the text once and drops the focus.
    eng::InputFieldDriver::submit(f);
    EXPECT_EQ(ends, std::vector<std::string>{"ab"});
    EXPECT_FALSE(f.is_focused());
    EXPECT_EQ(shown->get<eng::Text>()->text, "ab");

    // Each of these five characters is one UTF-16 unit but three bytes in UTF-8, so a limit
    // counted in bytes would keep one of them instead of four.
    f.set_text("中文输入框");  // cut to the limit
    EXPECT_EQ(f.text(), "中文输入");
    // Setting the text from code does not start an edit, so there is none to end.
    eng::InputFieldDriver::submit(f);  // not editing: no end of edit
    EXPECT_EQ(ends.size(), 1u);
    f.interactable = false;
    eng::InputFieldDriver::type_text(f, "x");
    EXPECT_EQ(f.text(), "中文输入");
}

TEST_F(ChoiceKitTest, APasswordFieldShowsOneMarkPerCharacter) {
    auto& f = make<eng::InputField>("P");
    auto shown = eng::SceneObject::create("Text", &f.owner().transform());
    f.text_component = eng::Ref<eng::Text>(shown->add<eng::Text>());
    f.content_type = eng::InputField::ContentType::Password;
    std::vector<std::string> changes;
    f.on_value_changed.add_listener([&](const std::string& s) { changes.push_back(s); });
    eng::InputFieldDriver::type_text(f, "p中😀");
    EXPECT_EQ(f.text(), "p中😀");
    // The marks count whole characters: three here, although the text is four UTF-16 units and
    // eight UTF-8 bytes.
    EXPECT_EQ(shown->get<eng::Text>()->text, "***");
    EXPECT_EQ(changes.back(), "p中😀");  // the listeners hear the typed text
    // A silent set still refreshes the shown text, so no old marks stay behind.
    f.set_text_without_notify("");
    EXPECT_EQ(shown->get<eng::Text>()->text, "");
    auto copy = eng::instantiate(f.owner());
    EXPECT_EQ(copy->get<eng::InputField>()->content_type, eng::InputField::ContentType::Password);
}

TEST_F(ChoiceKitTest, SizeAlongOneAxisKeepsTheAnchors) {
    auto parent = eng::SceneObject::create("P");
    parent->add<eng::LayoutRect>().set_size_delta({400, 200});
    auto child = eng::SceneObject::create("C", &parent->transform());
    auto& r = child->add<eng::LayoutRect>();
    r.set_anchor_min({0, 0});
    // The anchors span half the parent's width, 200, and its whole height, also 200. The sizes
    // asked for below are final sizes, not additions to that span: 120 must give 120, not 320.
    r.set_anchor_max({0.5f, 1});
    r.set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, 120);
    r.set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, 50);
    EXPECT_FLOAT_EQ(r.rect().width, 120);
    EXPECT_FLOAT_EQ(r.rect().height, 50);
    EXPECT_EQ(r.anchor_max(), (eng::Vec2{0.5f, 1}));
}

TEST_F(ChoiceKitTest, SourcesRecordWhatTheyPlayAndEndAfterTheClip) {
    eng::assets::BuiltIn::set_root(device_root / "Resources");
    // The clip file holds JSON with the length in seconds instead of real sound data; the end of
    // playing is worked out from it.
    file("BuildOut/Sounds/click.wav", R"({"length": 0.2})");
    // The load gives a general object handle, and the cast yields null for a wrong kind, which the
    // assertion below catches before clip is used.
    auto clip = eng::Ref<eng::AudioClip>(dynamic_cast<eng::AudioClip*>(
        eng::assets::BuiltIn::load("BuildOut/Sounds/click", &eng::rt::type_of<eng::AudioClip>()).get()));
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.2f);

    auto& s = make<eng::AudioSource>("Voice");
    s.play();  // no clip: nothing
    s.clip = clip;
    s.volume = 0.5f;
    s.play();
    s.play_one_shot(*clip);
    // This stops the test if an entry is missing, as the lines below index the list. The first
    // play(), made without a clip, must not have left a record.
    ASSERT_EQ(eng::audio::played().size(), 2u);
    EXPECT_EQ(eng::audio::played()[0].clip, "click");
    EXPECT_EQ(eng::audio::played()[0].source, "Voice");
    EXPECT_FLOAT_EQ(eng::audio::played()[0].volume, 0.5f);
    EXPECT_TRUE(eng::audio::played()[1].one_shot);
    // 5 x 0.03 = 0.15 seconds, short of the clip's 0.2.
    step(5, 0.03f);
    EXPECT_TRUE(s.is_playing());
    // Three more steps bring it to 0.24 seconds, past the end.
    step(3, 0.03f);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(ChoiceKitTest, AtlasSpritesCarryTheirSizeAndDataAssetsDecodeByKind) {
    eng::assets::BuiltIn::set_root(device_root / "Resources");
    // An atlas entry is either a bare name, which gets size 0, or an object with its own width and
    // height.
    file("BuildOut/SpriteAtlas/icons.spriteatlas", R"({"sprites":["plain", {"name":"gold","width":40,"height":30}]})");
    auto atlas = eng::Ref<eng::SpriteAtlas>(dynamic_cast<eng::SpriteAtlas*>(
        eng::assets::BuiltIn::load("BuildOut/SpriteAtlas/icons", &eng::rt::type_of<eng::SpriteAtlas>()).get()));
    ASSERT_TRUE(atlas);
    EXPECT_FLOAT_EQ(atlas->get_sprite("gold")->width, 40);
    EXPECT_FLOAT_EQ(atlas->get_sprite("gold")->height, 30);
    EXPECT_FLOAT_EQ(atlas->get_sprite("plain")->width, 0);

    // The decoder is found by the "type" field of the file, so this name has to match the one in
    // a.asset and be registered before the load.
    eng::assets::register_data_asset("TestNote", [](const std::string& name, std::string_view, const eng::assets::DecodeContext&) {
        auto t = std::make_shared<eng::TextAsset>(name, "note");
        // Both members refer to the same object: one shares its ownership, the other is the
        // reference handed to users.
        return eng::assets::LoadedAsset{t, eng::Ref<eng::Object>(*t)};
    });
    file("BuildOut/Data/a.asset", R"({"type":"TestNote"})");
    // No decoder is registered for this kind, and the next file is an array with no type field at
    // all. Both loads come back empty instead of throwing.
    file("BuildOut/Data/b.asset", R"({"type":"Unknown"})");
    file("BuildOut/Data/c.asset", R"([1])");
    EXPECT_TRUE(eng::assets::BuiltIn::load("BuildOut/Data/a"));
    EXPECT_FALSE(eng::assets::BuiltIn::load("BuildOut/Data/b"));
    EXPECT_FALSE(eng::assets::BuiltIn::load("BuildOut/Data/c"));
}

TEST_F(ChoiceKitTest, TemplatesCarryTogglesDropdownsAndInputFields) {
    eng::assets::BuiltIn::set_root(device_root / "Resources");
    // Some references point to ids that appear further down, such as "caption" from the root and
    // "mark" from its parent, so they can only be resolved once the whole tree is known.
    file("BuildOut/UI/Form.prefab", R"({"format":"zr.template/1","root":{"id":"root","name":"Form","components":[
        {"type":"ToggleGroup","allow_switch_off":true},
        {"type":"Dropdown","options":["a","b"],"value":1,"caption_text":{"ref":"caption","component":"Text"}}],
      "children":[
        {"id":"t","name":"T","components":[{"type":"Toggle","is_on":true,"group":{"ref":"root","component":"ToggleGroup"},
                                             "graphic":{"ref":"mark","component":"Image"}}],
         "children":[{"id":"mark","name":"Mark","components":[{"type":"Image"}]}]},
        {"id":"caption","name":"Caption","components":[{"type":"Text"}]},
        {"name":"Field","components":[{"type":"InputField","character_limit":3,"text":"abcdef",
                                       "text_component":{"ref":"caption","component":"Text"}}]},
        {"name":"Pass","components":[{"type":"InputField","content_type":"Password"}]}]}})");
    auto proto = eng::assets::BuiltIn::load("BuildOut/UI/Form", &eng::rt::type_of<eng::SceneObject>());
    // If the load fails, the first logged error is shown as the reason.
    ASSERT_TRUE(proto) << (log->texts(eng::LogLevel::Error).empty() ? "" : log->texts(eng::LogLevel::Error)[0]);
    // The checks run on a copy, so they cover both the decoding and the carrying over of
    // references into the new tree.
    auto form = eng::instantiate(*dynamic_cast<eng::SceneObject*>(proto.get()));
    auto* group = form->get<eng::ToggleGroup>();
    auto* t = form->transform().find("T")->owner().get<eng::Toggle>();
    EXPECT_TRUE(group->allow_switch_off);
    EXPECT_TRUE(t->is_on());
    EXPECT_EQ(t->group(), group);  // the copy's own group
    EXPECT_EQ(group->toggles(), std::vector<eng::Toggle*>{t});
    // Comparing owner addresses shows that the reference leads to the copy's own Mark and not to
    // the one in the loaded template.
    EXPECT_EQ(&t->graphic->owner(), &form->transform().find("T/Mark")->owner());
    auto* d = form->get<eng::Dropdown>();
    EXPECT_EQ(d->options.size(), 2u);
    // This holds only if the options are in place before the value is set; with none, 1 would turn
    // into -1.
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(&d->caption_text->owner(), &form->transform().find("Caption")->owner());
    auto* f = form->transform().find("Field")->owner().get<eng::InputField>();
    // The limit of 3 applies to text from a template too, so "abcdef" is cut.
    EXPECT_EQ(f->text(), "abc");
    EXPECT_EQ(&f->text_component->owner(), &form->transform().find("Caption")->owner());
    EXPECT_EQ(f->content_type, eng::InputField::ContentType::Standard);
    EXPECT_EQ(form->transform().find("Pass")->owner().get<eng::InputField>()->content_type,
              eng::InputField::ContentType::Password);
}

}  // namespace
