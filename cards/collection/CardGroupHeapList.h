#pragma once
// The card heap: one cell per owned hero card under the deck slots, cards in
// a slot first, then by combat power, ties by pcid (one total order for the
// build and every later search, so the display order always equals the
// sorted order). Cells are made over frames; at most 12 of them show a card
// face, and faces are handed from cell to cell as the heap scrolls. Cards
// that move in and out of the deck slide to their sorted place.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/camera.h"
#include "engine/ui/scroll_rect.h"
#include "framework/HotBehaviour.h"

class CardGroupCorpsList;
class CardGroupLayout;
class CardGroupModel;
class CardHeroModel;
class CardInfoCtrl;
class CorpsInfoCtrl;

class CardGroupHeapListItem : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(CardGroupHeapListItem, HotBehaviour, "CardGroupHeapListItem")

public:
    std::shared_ptr<CardHeroModel> hero;
    // The face shown in the cell, or none.
    std::shared_ptr<CardInfoCtrl> cardCtrl;
    bool HasFace() const;
};

class CardGroupHeapList : public HotBehaviour {
    ZR_CLASS(CardGroupHeapList, HotBehaviour, "CardGroupHeapList")

public:
    using Item = std::shared_ptr<CardGroupHeapListItem>;
    static constexpr int _maxCountLoad = 12;
    static constexpr float kCellWidth = 235;
    static constexpr float kHeadSpace = 120;
    static constexpr float kTailSpace = 120;
    static constexpr float kViewMin = -0.2f;
    static constexpr float kViewMax = 1.2f;

    // Rebuilds the heap for the shown deck; `callback` once every cell exists.
    void Init(std::shared_ptr<CardGroupModel> curGroup, std::function<void()> callback);
    std::vector<Item> GetItems() const;
    std::vector<std::shared_ptr<CardHeroModel>> GetCardHeroModelsInHeap() const;
    Item GetHeapItem(const std::string& pcid) const;
    int GetChildLayoutIndex(const CardGroupHeapListItem& heapItem) const;
    void SetChildLayoutIndex(const CardGroupHeapListItem& heapItem, int layoutIndex);
    void ExchangeChildIndex(const CardGroupHeapListItem& fromItem, const CardGroupHeapListItem& toItem);
    void MoveToGridPosition(const Item& item, bool immediately, std::function<void()> callback);
    void MoveToGridPosition(int itemIndex, bool immediately, std::function<void()> callback);
    // A card that left the deck (its slot emptied) goes to its sorted place.
    void MoveCorpsCardToSortedPos(const std::shared_ptr<CorpsInfoCtrl>& dragCorps, const Item& corpHeapItem,
                                  std::function<void()> moveFinished);
    // A card that entered the deck goes to its sorted place.
    void MoveCardHeapItemToSortedPos(const std::shared_ptr<CardInfoCtrl>& dragHeapCard, std::function<void()> moveFinished);
    // Below 0 when `a` comes first; 0 only for the same pcid.
    int CardSortCondition(const CardHeroModel& a, const CardHeroModel& b) const;
    // Every owned card in the heap order.
    std::vector<std::shared_ptr<CardHeroModel>> SortedCards() const;
    Item CreateItem(std::shared_ptr<CardHeroModel> hero, bool onlyEmpty);
    std::shared_ptr<CardInfoCtrl> GetHeapFirstLoadedCard(bool reverse) const;
    void ReuseCard(const Item& item, const std::shared_ptr<CardInfoCtrl>& cardCtrl);
    Item GetEmptyItemNearLoadHeap(bool onRight) const;
    bool CheckItemInView(const Item& item, bool isScrollRight);
    void OnScrollMoved(eng::Vec2 scrollPos);
    bool Loading() const { return !_tempCoroutine.done(); }

    // ---- set on the template
    Hot<CardGroupLayout> layout;

    // ---- state
    std::shared_ptr<CardGroupCorpsList> _corpsListCtrl;
    eng::Ref<eng::ScrollRect> _scroll;
    std::shared_ptr<CardGroupModel> _curGroup;
    eng::RoutineHandle _tempCoroutine;
    bool _isBeginScroll = false;
    eng::Vec2 _lastScrollPos{};

private:
    // What a scroll event's in-view tests share, taken once per event: the UI
    // camera's numbers and the content's local-to-world matrix.
    struct CellView {
        bool camera = false;
        eng::Camera::Viewport viewport;
        const eng::Transform* content = nullptr;
        eng::Mat4 toWorld;
    };
    CellView ViewOfCells() const;
    bool CheckItemInView(const Item& item, bool isScrollRight, const CellView& view);
    bool InView(const CellView& view, eng::Vec3 world) const;
    // The cells in display order, made again when the content's children
    // changed behind the heap's back (their count) or the heap reordered them.
    const std::vector<Item>& Cells() const;
    eng::Routine YieldShowCardFace(std::function<void()> callback);
    // The cell at that display index, or none.
    Item ItemAt(int index) const;
    int ItemCount() const;
    bool InCorps(const CardHeroModel& hero) const;
    void FillFace(CardInfoCtrl& face, const std::shared_ptr<CardHeroModel>& hero);
    // Sends the cells of display indexes [from, to] to their cells with
    // animation; `moveFinished` once the last has arrived.
    void SlideRange(int from, int to, std::function<void()> moveFinished);
    Item HolderOf(const std::shared_ptr<CardInfoCtrl>& face) const;
    // The faceless cell right of the faces (else left of them) takes `face`.
    void HandToCellBesideFaces(std::shared_ptr<CardInfoCtrl> face);

    // The cells by their objects: the display list is made again without a
    // search through each object's components.
    std::unordered_map<const eng::SceneObject*, Item> _cellOf;
    mutable std::vector<Item> _cells;
    // The object and transform of each kept cell, to check the list against
    // the children and to read the cells' places without a walk per cell.
    mutable std::vector<const eng::SceneObject*> _cellObjects;
    mutable std::vector<const eng::Transform*> _cellTransforms;
    mutable bool _cellsStale = true;
};
