#pragma once
// A plain list: one item per entry, copied from a template at every refill
// (no pool), optionally stacked top to bottom by the list itself, and turned
// into a button, a radio toggle or a check toggle by its click type ("None",
// "Button", "Single", "Multi"; any other text acts as "None"). The renderer
// fills an item before it enters the list, so toggle changes it makes are not
// reported.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "framework/BattleEvent.h"
#include "framework/HotBehaviour.h"
#include "ui/core/UIBase.h"

namespace eng {
class ToggleGroup;
}

class UIList : public UIBase {
    ZR_CLASS(UIList, UIBase, "UIList")

public:
    enum class LayoutDirect { Top2Bottom = 0, Left2Right = 1 };

    std::string type;
    eng::Ref<eng::SceneObject> item;
    // The list places its items and sizes itself (Top2Bottom only).
    bool setparas = false;
    // x: above the first item; y: below the last.
    eng::Vec2 padding{};
    // Only the height is used.
    eng::Vec2 cell{};
    float spacing = 0;
    LayoutDirect direct = LayoutDirect::Top2Bottom;

    BattleLogic::Event<int, UIBase*> onClick;
    BattleLogic::Event<int, UIBase*> offClick;
    BattleLogic::Event<bool, int, UIBase*> onChanged;
    BattleLogic::Event<int, UIBase*> itemRenderer;

    int Count() const { return static_cast<int>(__items.size()); }
    // Destroys every child at once and makes n new items.
    void set_Count(int n);
    UIBase* GetItemByIndex(int i) const;
    void RefreshItem(int i);
    void RefreshAllItems();
    // Turns on the toggle of child i of the list's object.
    void SetSelectedIndex(int i);
    void SetAllSelected();
    void SetInvertSelected();
    // An item placed at slot i, rendered as i, appended at the end.
    std::shared_ptr<UIBase> AddItem(int i);
    void RemoveItemAt(int i);
    // Rebuilds after RemoveItemAt(removeIndex) and slides the items below it
    // up into place over `delta` seconds.
    void RefreshItemsWithBubble(int removeIndex, float delta);
    eng::ToggleGroup& group();

    // The slot's vertical position under the layout rule.
    float SlotY(int slot) const { return -padding.x - static_cast<float>(slot) * (cell.y + spacing); }

protected:
    void OnCreate() override {}
    void OnDispose() override;

private:
    std::shared_ptr<UIBase> CreateItem(int slot);
    void SizeFor(int n);
    int IndexOf(UIBase* it) const;
    void OnItemClick(UIBase* it);
    void OffItemClick(UIBase* it);
    void OnItemChanged(bool on, UIBase* it);

    std::vector<Hot<UIBase>> __items;
    eng::Ref<eng::ToggleGroup> ___group;
};

// The template's click type of a list.
class UIList_Wrapper : public eng::Behaviour {
public:
    enum class ItemClickType { None = 0, Button = 1, Single = 2, Multi = 3 };
    UIList_Wrapper() = default;
    UIList_Wrapper(const UIList_Wrapper&) = default;
    ENG_CLONEABLE(UIList_Wrapper)
    ItemClickType type = ItemClickType::None;
    // "None", "Button", "Single" or "Multi".
    static std::string TypeText(ItemClickType t);
};
