#pragma once
// ScrollRectCtrl: the game's scroll rect over a grid layout, which it adopts
// as its content, sizes to the grid's children and pages by one cell.
// ItemScrollCtrl: a long ranking list on one, with a fixed slot per row; the
// owner fills only a small window of rows and is told which window to fill
// as the list scrolls.
#include <functional>
#include <vector>

#include "engine/ui/layout_group.h"
#include "ui/scroll/ZRScrollRect.h"

class ScrollRectCtrl : public ZRScrollRect {
public:
    ScrollRectCtrl() = default;
    ScrollRectCtrl(const ScrollRectCtrl& o) : ZRScrollRect(o), gridlayoutGroup(o.gridlayoutGroup) {}
    ENG_CLONEABLE(ScrollRectCtrl)
    void remap(const CloneMap& map) override {
        ZRScrollRect::remap(map);
        gridlayoutGroup = map.remap(gridlayoutGroup);
    }

    eng::Ref<eng::GridLayoutGroup> gridlayoutGroup;

    // Sizes the content to the grid's children (call again after changing them).
    void SetConnectSizeDelta();
    // Pages by one cell over 0.3 s from where the content is now; 1 or -1.
    void Slide(int direction);
    // Pushes the content past its last cell.
    void SetScrollMaxValue(int direction);
    // Lines the grid's children fill; 0 without a grid.
    int Lines() const;

protected:
    void awake() override;
    void start() override;
};

// The template reader of "ScrollRectCtrl" (its grid is found at wake).
void RegisterScrollTemplateComponents();

class ItemScrollCtrl : public eng::Behaviour {
public:
    // Make the row view of row `idx` in its slot.
    using CreateShowItemCallBack = std::function<void(eng::SceneObject* parent, eng::SceneObject* hideParent, int idx)>;
    // The window now starts at row `idx` (it started at `lastIdx`); move the
    // `initItemCount` row views into the slots from `idx` on.
    using ItemScrollCallBack = std::function<void(const std::vector<eng::Ref<eng::SceneObject>>& parentList,
                                                  eng::SceneObject* hideParent, int idx, int lastIdx, int initItemCount)>;

    static constexpr const char* kSlotTemplate = "BuildOut/ScenePrefabs/PVPScene/RankItemParent";

    ItemScrollCtrl() = default;
    ItemScrollCtrl(const ItemScrollCtrl& o)
        : eng::Behaviour(o),
          ScrollCtrl(o.ScrollCtrl),
          ItemContainer(o.ItemContainer),
          ItemHideContainer(o.ItemHideContainer),
          ScrollCtrlRect(o.ScrollCtrlRect) {}
    ENG_CLONEABLE(ItemScrollCtrl)
    void remap(const CloneMap& map) override {
        ScrollCtrl = map.remap(ScrollCtrl);
        ItemContainer = map.remap(ItemContainer);
        ItemHideContainer = map.remap(ItemHideContainer);
        ScrollCtrlRect = map.remap(ScrollCtrlRect);
    }

    eng::Ref<ScrollRectCtrl> ScrollCtrl;
    eng::Ref<eng::SceneObject> ItemContainer;
    eng::Ref<eng::SceneObject> ItemHideContainer;
    // The visible area; its height is the view height.
    eng::Ref<eng::LayoutRect> ScrollCtrlRect;

    void Init(int initCount, int itemCount, CreateShowItemCallBack createShowItemCallBack,
              ItemScrollCallBack scrollItemCallBack);
    // Takes the scroll rect's normalized position (hooked to its onValueChanged).
    void OnScorllRectValueChange(eng::Vec2 value);
    // Forgets the previous window.
    void ClearData() { _lastIdx = -2; }

    const std::vector<eng::Ref<eng::SceneObject>>& Slots() const { return _itemParentList; }
    int LastIdx() const { return _lastIdx; }
    int ShowCount() const { return _showCount; }
    float ItemListMaxHeight() const { return _itemListMaxHeight; }
    bool IsInitFinish() const { return _isInitFinish; }

private:
    void BuildSlots();

    std::vector<eng::Ref<eng::SceneObject>> _itemParentList;
    float _itemListMaxHeight = 0;
    float _itemHeight = 0;
    int _initShowItemCount = 7;
    int _lastIdx = -2;
    int _itemCount = 100;
    int _showCount = 0;
    bool _isInitFinish = false;
    CreateShowItemCallBack _createShowItemCallBack;
    ItemScrollCallBack _scrollItemCallBack;
};
