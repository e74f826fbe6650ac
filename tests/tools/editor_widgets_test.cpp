// The map editor's widgets on authored templates: the paged list, the menu bar
// with its drop-downs, the pop-up menu, the menu entry and the radio button.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui_events.h"
#include "tests/support/editor_templates.h"
#include "tests/ui/dialog_fixture.h"
#include "tools/editor/EditMapWidgets.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UILabel.h"

namespace {

namespace et = testing_support::editor_templates;
namespace tpl = testing_support::award_templates;

// Each path is used twice, first to write the template and then to create the widget from it, so
// both uses have to agree.
constexpr const char* kGridPath = "Test/EditMap/CommonGrid.prefab";
constexpr const char* kBarPath = "Test/EditMap/TopMenu.prefab";

// Fixture that writes the widget templates into the resource folder and builds widgets from them
// under the dialog panel. The grid and the bar are made by path through Make; the pop-up menu
// comes from its own template, written by WriteMenu, and is reached through UIRoot, which holds
// one pop-up at a time.
class EditorWidgetsTest : public testing_support::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        const auto store = device_root / "Resources";
        tpl::WriteTemplate(store, kGridPath, et::CommonGrid("grid"));
        tpl::WriteTemplate(store, kBarPath, et::MenuGrid("top", "EditMap.TopMenu", "bar_item"));
        et::WriteMenu(store);
    }

    // Creates the widget under the panel and runs one frame before handing it out, so a test sees
    // it after its first update.
    template <class T>
    std::shared_ptr<T> Make(const char* path) {
        auto made = UIUtils::CreateUIElement<T>(&panel->transform(), path);
        step(1);
        return made;
    }
    // A left click as the pointer delivers it: a disabled button ignores it.
    static void Click(UIBase* target) {
        auto* button = dynamic_cast<UIButton*>(target);
        // The assertion needs a function returning void. On failure it leaves Click but not the
        // calling test.
        ASSERT_TRUE(button);
        eng::PointerEventData data;
        button->OnPointerClick(data);
    }
    // Falls back to a marker text when the item, its title child or the text component is missing,
    // so a comparison fails with a readable value and does not crash on a null pointer.
    static std::string Title(UIBase* item) {
        eng::Transform* t = item && item->transform ? item->transform->find("title") : nullptr;
        auto* text = t ? t->owner().get<eng::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    static std::vector<std::string> Titles(UIGrid& grid) {
        std::vector<std::string> out;
        for (int i = 0; i < grid.Count(); ++i) out.push_back(Title(grid.GetItemByIndex(i)));
        return out;
    }
    // The result is null when no pop-up is open and also when the open one is of another type.
    static std::shared_ptr<EditMap::Menu> Popup() { return std::dynamic_pointer_cast<EditMap::Menu>(UIRoot::popup()); }
};

TEST_F(EditorWidgetsTest, TheCommonGridPagesTenEntriesAndKeepsItsSelectionInRange) {
    auto grid = Make<EditMap::CommonGrid>(kGridPath);
    ASSERT_TRUE(grid && grid->indexes.get() && grid->items.get());
    // These lists record what the grid reports through its listeners. The index of an entry is its
    // place in the whole list, not its slot on the page.
    std::vector<int> rendered, clicked, pages;
    grid->itemRenderer.AddListener([&](int i, UIBase* item) {
        rendered.push_back(i);
        item->set_title("entry " + std::to_string(i));
    });
    grid->onItemClick.AddListener([&](int i, UIBase*) { clicked.push_back(i); });
    grid->onIndexClick.AddListener([&](int p, UIBase*) { pages.push_back(p); });

    grid->set_Count(25);
    // Ten entries a page: 25 entries make three pages, and the last title ends at 24 because it is
    // cut to the entries that exist.
    EXPECT_EQ(Titles(*grid->indexes.get()), (std::vector<std::string>{"0000 - 0009", "0010 - 0019", "0020 - 0024"}));
    EXPECT_EQ(grid->items->Count(), 10);

    rendered.clear();
    // Entry 24 is page 24 / 10 = 2 and slot 24 % 10 = 4. The page changes with the selection, so
    // the five entries 20 to 24 are rendered and no others.
    grid->SetSelectedIndex(24);
    EXPECT_EQ(grid->selectedIndex(), 24);
    EXPECT_EQ(grid->selectedGroup(), 2);
    EXPECT_EQ(grid->indexes->selectedIndex(), 2);
    EXPECT_EQ(grid->items->Count(), 5);
    EXPECT_EQ(grid->items->selectedIndex(), 4);
    EXPECT_EQ(rendered, (std::vector<int>{20, 21, 22, 23, 24}));
    EXPECT_TRUE(clicked.empty()) << "selecting by code reports no click";
    // Outside the list: ignored.
    grid->SetSelectedIndex(25);
    grid->SetSelectedIndex(-1);
    EXPECT_EQ(grid->selectedIndex(), 24);

    // Fewer entries: the selection is clamped onto the last one.
    grid->set_Count(7);
    // The old selection 24 no longer exists among 7 entries, so it moves to the last one, 6, and
    // the page falls back from 2 to 0.
    EXPECT_EQ(grid->selectedIndex(), 6);
    EXPECT_EQ(grid->selectedGroup(), 0);
    EXPECT_EQ(grid->indexes->Count(), 1);
    EXPECT_EQ(grid->items->Count(), 7);
    EXPECT_EQ(grid->items->selectedIndex(), 6);

    grid->set_Count(0);
    // An empty list has 0 as its selected index, not -1, so a caller has to check the count before
    // using it. Growing to 12 afterwards starts again at entry 0.
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(grid->indexes->Count(), 0);
    EXPECT_EQ(grid->items->Count(), 0);
    grid->set_Count(12);
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(Titles(*grid->indexes.get()), (std::vector<std::string>{"0000 - 0009", "0010 - 0011"}));

    // A page click: that page from slot 0, then the page is reported.
    rendered.clear();
    Click(grid->indexes->GetItemByIndex(1));
    EXPECT_EQ(grid->selectedGroup(), 1);
    // Page 1 starts at 1 * 10 + 0 = 10, and with 12 entries its slots hold 10 and 11.
    EXPECT_EQ(grid->selectedIndex(), 10);
    EXPECT_EQ(grid->items->selectedIndex(), 0);
    EXPECT_EQ(Titles(*grid->items.get()), (std::vector<std::string>{"entry 10", "entry 11"}));
    // The list was not cleared since the start, so a single entry also shows that the page changes
    // made by code above were not reported as clicks.
    EXPECT_EQ(pages, std::vector<int>{1});

    // A slot click reports the absolute index.
    Click(grid->items->GetItemByIndex(1));
    EXPECT_EQ(grid->selectedIndex(), 11);
    // Slot 1 of page 1 is entry 11. The page click before selected entry 10 but added nothing
    // here, so the two kinds of click are reported apart.
    EXPECT_EQ(clicked, std::vector<int>{11});

    // Only an entry of the shown page is rendered again.
    rendered.clear();
    grid->RefreshItem(3);
    grid->RefreshItem(11);
    // Entry 3 belongs to page 0 while page 1 is shown, so refreshing it renders nothing.
    EXPECT_EQ(rendered, std::vector<int>{11});
}

// Compares two lifetimes of an enabling test. An entry placed directly on the bar is tested once,
// when it is added; entries of a drop-down are tested each time the drop-down opens. Both tests
// read the same flag, which changes during the run.
TEST_F(EditorWidgetsTest, ADirectEntryIsTestedOnceAndADropDownEntryAtEveryOpening) {
    auto bar = Make<EditMap::TopMenu>(kBarPath);
    ASSERT_TRUE(bar);
    bool open = false;
    int directTests = 0, directRuns = 0, opened = 0;
    auto direct = bar->AddItem({"全局开关", [&] { ++directTests; return open; }, [&] { ++directRuns; }});
    // The second entry has neither a test nor an action, which covers the null case of both.
    auto edit = bar->AddMenu("编辑", {{"打开", [&] { return open; }, [&] { ++opened; }}, {"粘贴", nullptr, nullptr}});
    ASSERT_TRUE(direct && edit);
    EXPECT_EQ(Titles(*bar), (std::vector<std::string>{"全局开关", "编辑"}));
    EXPECT_EQ(directTests, 1);
    EXPECT_FALSE(direct->enable());

    // Disabled for good: the test is never run again and a click does nothing.
    open = true;
    Click(direct.get());
    EXPECT_EQ(directTests, 1);
    EXPECT_EQ(directRuns, 0);
    EXPECT_FALSE(direct->enable());

    // The drop-down tests its entries now: enabled.
    Click(edit.get());
    auto menu = Popup();
    ASSERT_TRUE(menu);
    EXPECT_EQ(Titles(*menu), (std::vector<std::string>{"打开", "粘贴"}));
    // The flag turned true after the entries were declared and the entry is enabled, so its test
    // ran at the click and not in AddMenu.
    EXPECT_TRUE(std::dynamic_pointer_cast<UIButton>(menu->GetItem(0))->enable());
    EXPECT_TRUE(std::dynamic_pointer_cast<UIButton>(menu->GetItem(1))->enable()) << "no test: always enabled";

    // Opened again after the test turned false: the entry is off, and the
    // single pop-up replaced the first menu.
    open = false;
    Click(edit.get());
    auto again = Popup();
    ASSERT_TRUE(again);
    EXPECT_NE(again, menu);
    step(1);
    // The frame before this lets the destruction of the replaced menu take effect. The held
    // pointer is still set, so IsNone is used to see that the menu itself is gone.
    EXPECT_TRUE(IsNone(menu));
    EXPECT_FALSE(std::dynamic_pointer_cast<UIButton>(again->GetItem(0))->enable());
    // A disabled entry cannot be chosen: the menu stays.
    Click(again->GetItemByIndex(0));
    step(1);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Popup(), again);

    open = true;
    Click(edit.get());
    // The pop-up is fetched again after the click, because each opening makes a new menu and the
    // one held in again has been replaced.
    Click(Popup()->GetItemByIndex(0));
    step(1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(Popup()) << "choosing an entry closes the menu";
}

TEST_F(EditorWidgetsTest, AMenuOpensAtItsPointAsTheOnlyPopup) {
    auto first = EditMap::Menu::CreateMenu(120, 80);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->rectTransform());
    EXPECT_EQ(first->rectTransform()->anchored_position(), (eng::Vec2{120, 80}));
    EXPECT_EQ(first->Count(), 0) << "the hidden item template is no entry";
    int runs = 0;
    auto item = first->AddItem("删除", true, [&] { ++runs; });
    ASSERT_TRUE(item);
    // The item template is hidden, so an added entry has to be switched on explicitly or it would
    // stay invisible.
    EXPECT_TRUE(item->gameObject->active_self());
    EXPECT_EQ(Title(item.get()), "删除");

    auto second = EditMap::Menu::CreateMenu(10, 10);
    step(1);
    EXPECT_TRUE(IsNone(first));
    EXPECT_EQ(Popup(), second);
    // Being replaced by another menu closes the first one without running the action of its entry.
    EXPECT_EQ(runs, 0);
}

TEST_F(EditorWidgetsTest, AMenuItemIsGreyOnlyWhenDisabledAndHighlightedWhenOverOrDown) {
    auto menu = EditMap::Menu::CreateMenu(0, 0);
    ASSERT_TRUE(menu);
    auto item = menu->AddItem("复制", true, nullptr);
    ASSERT_TRUE(item && item->label.get() && item->over_GO);
    struct Case {
        const char* state;
        bool grey, over;
    };
    // The order matters: up comes again after disabled, so the grey label has to be turned back to
    // black, and down directly before disabled shows that the highlight is removed as well.
    for (const Case& c : {Case{"up", false, false}, Case{"over", false, true}, Case{"down", false, true},
                          Case{"disabled", true, false}, Case{"up", false, false}}) {
        item->controller().set_selectedValue(c.state);
        EXPECT_EQ(item->label->color(), c.grey ? EditMap::MenuItem::LABEL_GREY : EditMap::MenuItem::LABEL_BLACK) << c.state;
        EXPECT_EQ(item->over_GO->active_self(), c.over) << c.state;
    }
    // The same grey has to follow from the public switch too, not just from setting the controller
    // state by hand.
    item->set_enable(false);
    EXPECT_EQ(item->label->color(), EditMap::MenuItem::LABEL_GREY);
}

TEST_F(EditorWidgetsTest, ARadioButtonShowsItsMarkWhileDown) {
    auto grid = Make<EditMap::CommonGrid>(kGridPath);
    grid->itemRenderer.AddListener([](int, UIBase*) {});
    grid->set_Count(3);
    // Slot 1 is used because the grid selects slot 0 by default, whose mark is already on, as the
    // last check shows.
    auto* button = dynamic_cast<EditMap::RadioButton*>(grid->items->GetItemByIndex(1));
    ASSERT_TRUE(button && button->selected_GO);
    EXPECT_EQ(button->type, ButtonType::RadioButton);
    EXPECT_FALSE(button->selected_GO->active_self());
    button->controller().set_selectedValue("down");
    EXPECT_TRUE(button->selected_GO->active_self());
    // Only the down and up states change the mark. Moving the pointer over a chosen button must
    // not make it look unchosen.
    button->controller().set_selectedValue("over");
    EXPECT_TRUE(button->selected_GO->active_self()) << "other states leave the mark";
    button->controller().set_selectedValue("up");
    EXPECT_FALSE(button->selected_GO->active_self());
    // The grid's selection marks its slot.
    auto* first = dynamic_cast<EditMap::RadioButton*>(grid->items->GetItemByIndex(0));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->selected_GO->active_self());
}

}  // namespace
