#pragma once
// The item container of most list screens. A screen subscribes an item
// renderer and sets Count: the grid makes that many items from its template
// (reusing parked ones first) and renders each with its index, before the item
// enters the list. Clicks on items that are UIButtons select the item and are
// reported; the selection is single, -1 for none. Every change marks the grid
// dirty, and one layout pass runs in the next frame (empty here; subclasses
// place their items, and a layout group on the grid's object is re-laid).
//
// GameObjectPool parks the items a grid clears under one shared hidden object
// "GameObjectPool" and hands them back in the order they were parked.
#include <memory>
#include <vector>

#include "engine/scene.h"
#include "framework/BattleEvent.h"
#include "framework/HotBehaviour.h"
#include "ui/core/UIBase.h"

class UIButton;

class GameObjectPool {
public:
    // The shared parent of parked items, found by name or made (kept across loads).
    static eng::SceneObject& root();

    // The first parked item, active again under `parent` (keeping its world
    // placement); none when nothing is parked.
    std::shared_ptr<UIBase> Get(eng::Transform* parent);
    // Parks the item: under the root, inactive, last in line.
    void Save(const std::shared_ptr<UIBase>& item);
    // Destroys every parked item.
    void Clear();
    int Count() const { return static_cast<int>(pool.size()); }

private:
    std::vector<Hot<UIBase>> pool;
};

class UIGrid : public UIBase {
    ZR_CLASS(UIGrid, UIBase, "UIGrid")

public:
    UIGrid();

    BattleLogic::Event<int> onSelectedValueChanged;
    BattleLogic::Event<int, UIBase*> onClick;
    BattleLogic::Event<int, UIBase*> itemRenderer;
    // The item template.
    eng::Ref<eng::SceneObject> resource;

    int Count() const { return static_cast<int>(items.size()); }
    // Clear, then n new items.
    void set_Count(int n);
    std::shared_ptr<UIBase> Add();
    // Renders the item with the index it is about to take, then appends it.
    void Add(const std::shared_ptr<UIBase>& item);
    std::shared_ptr<UIBase> Insert(int index);
    // Moves the item to that place (object and list), then renders it; an
    // index outside 0..Count raises ArgumentOutOfRangeException.
    void Insert(int index, const std::shared_ptr<UIBase>& item);
    // Takes the item out and destroys it (not parked); the selection is not moved.
    void Remove(UIBase* item);
    void RemoveAt(int index);
    // None below 0 or from Count on.
    UIBase* GetItemByIndex(int index) const;
    std::shared_ptr<UIBase> GetItem(int index) const;
    void RefreshItem(int index);
    void RefreshAllItems();
    // Parks every item, forgets the selection (telling no one) and destroys
    // the other children at the end of the frame.
    void Clear();
    void SetSelectedIndex(int index);
    int selectedIndex() const { return _selectedIndex; }
    void set_selectedIndex(int v) { _selectedIndex = v; }
    void SetDirty() { __dirty = true; }
    bool dirty() const { return __dirty; }

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

    virtual void Layout() {}
    virtual void BindValue(int index, UIBase* item);
    // Run first by Clear.
    virtual void OnClear() {}

    std::vector<Hot<UIBase>> items;

private:
    std::shared_ptr<UIBase> CreateItem();
    // The item's UIBase script, a plain one added when it has none.
    std::shared_ptr<UIBase> Adopt(eng::SceneObject& go);
    void OnItemClick(UIButton* button);

    bool __dirty = false;
    std::unique_ptr<GameObjectPool> __pool;
    std::weak_ptr<UIButton> __seletced;
    int _selectedIndex = -1;
};
