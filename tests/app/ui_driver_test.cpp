// The scripted clicks of the UI driver: which view a path names, and a click
// whose view has left the view stack is skipped so the script goes on.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/UIDriver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "engine/ui_events.h"
#include "framework/Modules.h"
#include "modes/ModeViews.h"
#include "player/PlayerModule.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {

TEST(UIDriverScriptTest, TheViewAPathNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick/Panels/LogonOversea/BtnLoginGuest", "Login"},
        {"View-MainCity", "MainCity"},
        {"UIRoot/View-A/View-B/x", "A"},
        {"UIRoot/ScreenSpace/UIPanel/Dialog/Ok", ""},
        {"UIRoot/View-/x", ""},
        {"UIRoot/MyView-A/x", ""},
        {"", ""},
    };
    for (const auto& [path, view] : cases) EXPECT_EQ(UIDriver::Script::ViewOf(path), view) << path;
}

class UIDriverViewsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = testing_support::StartUiRoot(device_root / "Resources");
        namespace tpl = testing_support::award_templates;
        testing_support::maincity_templates::WriteMainCityScene(device_root / "Resources");
        Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>());
    }
    void Show(void (*change)()) {
        change();
        step(5);
        ASSERT_FALSE(UIRoot::loading());
    }
    testing_support::UiRootScene scene;
};

TEST_F(UIDriverViewsTest, AClickWhoseViewLeftTheStackIsSkippedAndTheNextWaitsForItsOwn) {
    const std::string inCreation = "UIRoot/ScreenSpace/UIPanel/View-CreatePlayer/Missing";
    const std::string inCity = "UIRoot/ScreenSpace/UIPanel/View-MainCity/Missing";
    UIDriver::Script script;
    script.Add(inCreation);
    script.Add(inCity);

    Show([] { UIRoot::Forward(MainCityView::Command); });
    // Its view has not been shown yet: the click waits for it.
    EXPECT_TRUE(script.Step().skipped.empty());
    Show([] { UIRoot::Forward(CreatePlayerView::Command); });
    EXPECT_TRUE(script.Step().skipped.empty());
    ASSERT_EQ(UIDriver::CurrentView(), CreatePlayerView::Command);

    Show([] { UIRoot::Return(); });
    ASSERT_EQ(UIDriver::CurrentView(), MainCityView::Command);
    const UIDriver::Script::Progress left = script.Step();
    EXPECT_EQ(left.skipped, std::vector<std::string>{inCreation});
    EXPECT_EQ(left.clicked, "");
    // The main city is current: its click still waits for its object.
    EXPECT_TRUE(script.Step().skipped.empty());
    EXPECT_FALSE(script.Done());
}

// The first object under `root` a click would reach, as a path; "" for none.
std::string FirstClickable(const eng::Transform& root, const std::string& prefix) {
    const std::string path = prefix.empty() ? root.owner().name() : prefix + "/" + root.owner().name();
    if (UIDriver::CanClick(path)) return path;
    for (int i = 0; i < root.child_count(); ++i) {
        std::string found = FirstClickable(root.child(i), path);
        if (!found.empty()) return found;
    }
    return "";
}

TEST_F(UIDriverViewsTest, AClickWithAReadyCheckWaitsForItThoughItCouldBeMade) {
    Show([] { UIRoot::Forward(MainCityView::Command); });
    eng::SceneObject* root = eng::Scenes::find("UIRoot");
    ASSERT_TRUE(root);
    const std::string path = FirstClickable(root->transform(), "");
    ASSERT_FALSE(path.empty()) << "the main city shows nothing to click";
    bool ready = false;
    int asked = 0;
    UIDriver::Script script;
    script.Add(path, [&] {
        ++asked;
        return ready;
    });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(script.Step().clicked, "");
        step(1);
    }
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(script.Done());
    ready = true;
    EXPECT_EQ(script.Step().clicked, path);
    EXPECT_TRUE(script.Done());
}

// A box without buttons closes on a tap beside its frame; a modal box takes
// the tap and stays.
TEST_F(UIDriverViewsTest, AMaskTapClosesABoxWithoutButtonsAndNotAModalOne) {
    Show([] { UIRoot::Forward(MainCityView::Command); });
    AlertManager::set_DefaultCanvas(scene.screen_space->get<eng::Canvas>());
    EXPECT_FALSE(UIDriver::PressMask()) << "no box";
    const struct {
        const char* text;
        void (*show)(const char*);
        bool closes;
    } cases[] = {
        {"plain", [](const char* t) { AlertManager::Show(t); }, true},
        {"modal", [](const char* t) { AlertManager::ShowModal(t, nullptr); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.show(c.text);
        step(2);
        ASSERT_EQ(UIDriver::AlertText(), c.text);
        EXPECT_EQ(UIDriver::PressOk(), !c.closes) << "only the modal box has its OK";
        if (!c.closes) {
            step(3);
            c.show(c.text);
            step(2);
        }
        EXPECT_TRUE(UIDriver::PressMask());
        step(3);
        EXPECT_EQ(UIDriver::AlertOpen(), !c.closes);
        if (UIDriver::AlertOpen()) {
            EXPECT_TRUE(UIDriver::PressOk());
            step(3);
        }
        EXPECT_FALSE(UIDriver::AlertOpen());
    }
}

}  // namespace

// Rows made from one template share their name: "[k]" picks the k-th active
// one, in a full path or after a bare name; without it the first is meant.
TEST_F(UIDriverViewsTest, APathOrdinalPicksTheKthActiveChildOfThatName) {
    auto rows = eng::SceneObject::create("Rows", &scene.panel->transform());
    rows->add<eng::LayoutRect>().stretch_over_parent();
    std::vector<int> clicked;
    for (int i = 0; i < 4; ++i) {
        auto row = eng::SceneObject::create("Row", &rows->transform());
        auto& rect = row->add<eng::LayoutRect>();
        rect.set_size_delta({200, 40});
        rect.set_anchored_position({0, 200.0f - 100.0f * i});
        row->add<eng::Image>();
        row->add<eng::Button>().on_click.add_listener([&clicked, i] { clicked.push_back(i); });
        if (i == 1) row->set_active(false);  // the second row is hidden: the 2nd active row is the third
    }
    const std::string base = "UIRoot/ScreenSpace/UIPanel/Rows/";
    struct Case {
        std::string path;
        int row;  // -1: nothing to click
    } cases[] = {
        {base + "Row[2]", 2}, {base + "Row[1]", 0}, {base + "Row[3]", 3}, {base + "Row[4]", -1},
        {base + "Row", 0},    {"Row[3]", 3},        {base + "Row[0]", -1}, {base + "Row[x]", -1},
    };
    for (const Case& c : cases) {
        clicked.clear();
        EXPECT_EQ(UIDriver::CanClick(c.path), c.row >= 0) << c.path;
        EXPECT_EQ(UIDriver::Click(c.path), c.row >= 0) << c.path;
        step(3);
        EXPECT_EQ(clicked, c.row >= 0 ? std::vector<int>{c.row} : std::vector<int>{}) << c.path;
    }
}

// A button whose centre lies beyond an edge of the screen is out of a
// player's reach, though nothing covers it.
TEST_F(UIDriverViewsTest, AnObjectWhoseCentreIsOffTheScreenCannotBeClicked) {
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    struct Case {
        const char* name;
        eng::Vec2 at;  // the centre, in screen points
        bool reachable;
    } cases[] = {
        {"centre", {w / 2, h / 2}, true},
        {"left", {-150, h / 2}, false},
        {"right", {w + 150, h / 2}, false},
        {"below", {w / 2, -80}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto go = eng::SceneObject::create(std::string("Far_") + c.name, &scene.panel->transform());
        go->add<eng::LayoutRect>().set_size_delta({100, 60});
        go->add<eng::Image>();
        int clicks = 0;
        go->add<eng::Button>().on_click.add_listener([&clicks] { ++clicks; });
        const eng::Vec2 now = eng::ui::screen_point_of(*go);
        const eng::Vec3 p = go->transform().position();
        go->transform().set_position({p.x + (c.at.x - now.x), p.y + (c.at.y - now.y), p.z});
        const eng::Vec2 placed = eng::ui::screen_point_of(*go);
        ASSERT_NEAR(placed.x, c.at.x, 1);
        ASSERT_NEAR(placed.y, c.at.y, 1);
        const std::string path = "UIRoot/ScreenSpace/UIPanel/" + go->name();
        EXPECT_EQ(UIDriver::CanClick(path), c.reachable);
        EXPECT_EQ(UIDriver::Click(path), c.reachable);
        step(3);
        EXPECT_EQ(clicks, c.reachable ? 1 : 0);
        go->set_active(false);
    }
}

namespace {

// A recorder of the pointer events one object gets.
struct DragLog {
    std::vector<std::string> kinds;
    std::vector<eng::Vec2> moves;  // positions of the BeginDrag and Drag events
};

void RecordDragEvents(eng::SceneObject& go, DragLog& log,
                      std::initializer_list<std::pair<eng::EventTriggerType, const char*>> kinds) {
    auto& trigger = go.add<eng::EventTrigger>();
    for (const auto& [kind, name] : kinds) {
        auto entry = std::make_shared<eng::EventTriggerEntry>();
        entry->event_id = kind;
        const std::string text = name;
        const bool move = kind == eng::EventTriggerType::Drag || kind == eng::EventTriggerType::BeginDrag;
        entry->callback.add_listener([&log, text, move](eng::PointerEventData& data) {
            log.kinds.push_back(text);
            if (move) log.moves.push_back(data.position);
        });
        trigger.triggers.push_back(entry);
    }
}

}  // namespace

// A scripted drag presses at the source, leads 40 px vertically toward the
// target, reaches the target's centre in four equal moves, one a frame, and
// releases there; the next step waits for the release.
TEST_F(UIDriverViewsTest, ADragLeadsVerticallyThenMovesInFourStepsAndDropsOnTheTarget) {
    auto make = [&](const char* name, eng::Vec2 at) {
        auto go = eng::SceneObject::create(name, &scene.panel->transform());
        auto& rect = go->add<eng::LayoutRect>();
        rect.set_size_delta({100, 100});
        rect.set_anchored_position(at);
        go->add<eng::Image>();
        return go;
    };
    auto source = make("Source", {-200, 200});
    auto target = make("Target", {200, -200});
    auto after = make("After", {0, 0});
    int afterClicks = 0;
    after->add<eng::Button>().on_click.add_listener([&] { ++afterClicks; });
    DragLog src, dst;
    RecordDragEvents(*source, src, {{eng::EventTriggerType::BeginDrag, "begin"}, {eng::EventTriggerType::Drag, "drag"},
                                    {eng::EventTriggerType::EndDrag, "end"}});
    RecordDragEvents(*target, dst, {{eng::EventTriggerType::Drop, "drop"}});
    target->set_active(false);

    const std::string base = "UIRoot/ScreenSpace/UIPanel/";
    UIDriver::Script script;
    script.AddDrag(base + "Source", base + "Target");
    script.Add(base + "After");
    // The target is not shown: nothing starts.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(script.Step().dragged, "");
        step(1);
    }
    EXPECT_FALSE(UIDriver::CanDrag(base + "Source", base + "Target"));
    EXPECT_TRUE(src.kinds.empty());
    target->set_active(true);
    ASSERT_TRUE(UIDriver::CanDrag(base + "Source", base + "Target"));

    const eng::Vec2 from = eng::ui::screen_point_of(*source);
    const eng::Vec2 to = eng::ui::screen_point_of(*target);
    UIDriver::Script::Progress done;
    for (int frame = 0; frame < 20 && done.dragged.empty(); ++frame) {
        done = script.Step();
        EXPECT_EQ(done.clicked, "") << "the click waits for the release";
        step(1);
    }
    EXPECT_EQ(done.dragged, base + "Source");
    EXPECT_EQ(done.draggedTo, base + "Target");
    step(3);
    EXPECT_EQ(dst.kinds, std::vector<std::string>{"drop"});
    ASSERT_GE(src.kinds.size(), 3u);
    EXPECT_EQ(src.kinds.front(), "begin");
    EXPECT_EQ(src.kinds.back(), "end");
    // The lead (where the drag begins), then four equal steps ending at the
    // target's centre.
    const float lead = to.y < from.y ? -40.0f : 40.0f;
    std::vector<eng::Vec2> expected{{from.x, from.y + lead}};
    for (int i = 1; i <= 4; ++i)
        expected.push_back({from.x + (to.x - from.x) * i / 4.0f, from.y + lead + (to.y - from.y - lead) * i / 4.0f});
    ASSERT_EQ(src.moves.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(src.moves[i].x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(src.moves[i].y, expected[i].y, 0.01f) << i;
    }
    // Then the click.
    for (int frame = 0; frame < 6 && afterClicks == 0; ++frame) {
        script.Step();
        step(1);
    }
    EXPECT_EQ(afterClicks, 1);
    EXPECT_TRUE(script.Done());
}

namespace {

// Typed text reaches a field only where a click would: an interactable input
// field that nothing covers.
TEST_F(UIDriverViewsTest, TypingFillsOnlyAnInteractableUncoveredInputField) {
    auto make = [&](const char* name, float y) -> eng::SceneObject& {
        auto go = eng::SceneObject::create(name, &scene.panel->transform());
        auto& rect = go->add<eng::LayoutRect>();
        rect.set_size_delta({300, 40});
        rect.set_anchored_position({0, y});
        go->add<eng::Image>();
        return *go;
    };
    eng::SceneObject& open = make("Open", 200);
    open.add<eng::InputField>();
    eng::SceneObject& locked = make("Locked", 100);
    locked.add<eng::InputField>().interactable = false;
    eng::SceneObject& covered = make("Covered", 0);
    covered.add<eng::InputField>();
    make("Cover", 0);  // drawn after the field, over it
    make("Plain", -100);
    step();
    const std::string base = "UIRoot/ScreenSpace/UIPanel/";
    struct Case {
        const char* name;
        bool typed;
    } cases[] = {{"Open", true}, {"Locked", false}, {"Covered", false}, {"Plain", false}, {"Missing", false}};
    for (const Case& c : cases) EXPECT_EQ(UIDriver::Type(base + c.name, "s3cret"), c.typed) << c.name;
    EXPECT_EQ(open.get<eng::InputField>()->text(), "s3cret");
    EXPECT_EQ(locked.get<eng::InputField>()->text(), "");
    EXPECT_EQ(covered.get<eng::InputField>()->text(), "");
}

}  // namespace
