#pragma once
// The editor's own small widgets: a plain button tinted by its state, a radio
// button, the dialog frame with close, confirm, cancel and apply buttons, whose
// apply button lights up when something changed, the pop-up menu and the menu
// bar, and a list shown ten entries a page.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "ui/core/UIBase.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"

class UIImage;
class UILabel;

namespace EditMap {

// A plain button (never selected in a grid); "up" tints its image ENABLE,
// "disabled" DISABLE, other states keep the tint.
class Button : public UIButton {
    ZR_CLASS(Button, UIButton, "EditMap.Button")

public:
    static const eng::Color ENABLE;
    static const eng::Color DISABLE;

    // The first of each among the button's children (its own object included).
    Hot<UIImage> image;
    Hot<UILabel> label;

protected:
    void OnCreate() override;

private:
    void Tint(const std::string& state);
};

// A selectable button: selected_GO shows while it is "down", hides on "up".
class RadioButton : public UIButton {
    ZR_CLASS(RadioButton, UIButton, "EditMap.RadioButton")

public:
    eng::Ref<eng::SceneObject> selected_GO;

protected:
    void OnCreate() override;
    void Mark(const std::string& state);
};

// A menu entry: its label is grey while disabled and black otherwise; over_GO
// shows in "over" and "down" only.
class MenuItem : public UIButton {
    ZR_CLASS(MenuItem, UIButton, "EditMap.MenuItem")

public:
    static const eng::Color LABEL_GREY;
    static const eng::Color LABEL_BLACK;

    eng::Ref<eng::SceneObject> over_GO;
    // The first among the item's children (its own object included).
    Hot<UILabel> label;

protected:
    void OnCreate() override;

private:
    void Follow(const std::string& state);
};

// Its buttons are found once: the close button is the first UIButton among
// the children, the other three the editor buttons named "confirmBtn",
// "cancelBtn" and "applyBtn". Apply and confirm run Apply before any handler a
// dialog adds, and the apply button starts disabled.
class Frame : public UIBase {
    ZR_CLASS(Frame, UIBase, "EditMap.Frame")

public:
    UIButton* closeBtn() const { return _closeBtn.get(); }
    Button* confirmBtn() const { return _confirmBtn.get(); }
    Button* cancelBtn() const { return _cancelBtn.get(); }
    Button* applyBtn() const { return _applyBtn.get(); }

    // Something changed: the apply button is enabled.
    void SetDirty();
    void Apply();

protected:
    void OnCreate() override;

private:
    void Find();

    bool _found = false;
    Hot<UIButton> _closeBtn;
    Hot<Button> _confirmBtn;
    Hot<Button> _cancelBtn;
    Hot<Button> _applyBtn;
};

// The pop-up menu: the UI root's single pop-up; choosing an enabled entry runs
// it and then closes the menu.
class Menu : public UIGrid {
    ZR_CLASS_NO_MEMBERS(Menu, UIGrid, "EditMap.Menu")

public:
    // A new menu under the UI root, shown at the screen point (x, y); any
    // other pop-up closes. None when the UI root or the template is missing.
    static std::shared_ptr<Menu> CreateMenu(float x, float y);
    std::shared_ptr<MenuItem> AddItem(const std::string& title, bool enable, std::function<void()> onClick);

    // The item template may be a hidden child of the grid: it is no entry.
    static void DropItemTemplate(UIGrid& grid, std::vector<Hot<UIBase>>& items);

protected:
    void OnCreate() override;
};

// The menu bar: drop-down menus, whose entries are tested each time their menu
// opens, and direct entries, tested once when they are added.
class TopMenu : public UIGrid {
    ZR_CLASS_NO_MEMBERS(TopMenu, UIGrid, "EditMap.TopMenu")

public:
    struct MenuItemData {
        std::string title;
        // Is the entry enabled; none: always.
        std::function<bool()> check;
        std::function<void()> onClick;
    };

    std::shared_ptr<MenuItem> AddMenu(const std::string& title, std::vector<MenuItemData> items);
    std::shared_ptr<MenuItem> AddItem(const MenuItemData& data);
    // The drop-down of a bar item, below the item's own rectangle.
    std::shared_ptr<Menu> CreateMenu(MenuItem& item, const std::vector<MenuItemData>& items);

protected:
    void OnCreate() override;
};

// A list shown PAGE_MAX_COUNT entries a page: `indexes` holds a button per
// page ("0000 - 0009"), `items` the slots of the shown page. Entry i is on
// page i / 10 in slot i % 10. Subscribe itemRenderer and onItemClick before
// setting Count.
class CommonGrid : public UIBase {
    ZR_CLASS(CommonGrid, UIBase, "EditMap.CommonGrid")

public:
    static constexpr int PAGE_MAX_COUNT = 10;
    using ItemEvent = BattleLogic::Event<int, UIBase*>;

    // The two grids, the children named "indexes" and "items".
    Hot<UIGrid> indexes;
    Hot<UIGrid> items;
    ItemEvent onItemClick;
    ItemEvent onIndexClick;
    ItemEvent itemRenderer;

    int Count() const { return count; }
    void set_Count(int n);
    int selectedIndex() const { return _selectedIndex; }
    int selectedGroup() const { return _selectedGroup; }
    // Shows that entry's page with it selected, without onItemClick.
    void SetSelectedIndex(int index);
    // Re-renders entry i when its page is shown.
    void RefreshItem(int index);

protected:
    void OnCreate() override;

private:
    void Find();
    void ShowGroup(int group, int slot);
    int SlotsOf(int group) const;

    bool _found = false;
    int count = 0;
    int _selectedIndex = 0;
    int _selectedGroup = 0;
};

}  // namespace EditMap
