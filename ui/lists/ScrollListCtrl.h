#pragma once
// A vertical list of items of different heights on the kit's scroll rect,
// made for chat: views exist only for the entries at the visible area's
// edges and inward, views leaving it wait in a queue for reuse, and a chat
// list keeps its newest entry at the bottom. The caller owns the data; the
// list asks it, through the creation callback, for a new view, for a view
// filled for an index, or learns that an index has no data.
//
// Coordinates: the content hangs from its top edge (pivot at the top), and
// the list measures the view against it, so a content anchored at the view's
// top or at its middle behaves the same. The first shown item's top is at
// the content's top; each next one follows below the previous one's height
// plus `ItemSpace`.
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/delegate.h"
#include "engine/routine.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"

namespace eng {
class LayoutRect;
class ScrollRect;
}  // namespace eng

// The base of every item view: its rectangle (whose height is the item's)
// and the data index it shows.
class ScrollBaseItem : public HotBehaviour {
    ZR_CLASS(ScrollBaseItem, HotBehaviour, "ScrollBaseItem")

public:
    eng::Ref<eng::LayoutRect> ItemRect;
    int Idx = 0;
};

enum class ScrollListType { Chat = 0, Data = 1 };
// Where an item is against the visible area.
enum class ItemState { WholeInto = 0, WholeOut = 1, Normal = 2 };

// (no item, the hidden parent, -1): make a new empty view under the parent.
// (a recycled view, the content, index): fill it for the index, put it under
// the parent, set its Idx and return it; none when the index has no data.
using CreateShowItemCallBack = eng::Delegate<std::shared_ptr<ScrollBaseItem>(std::shared_ptr<ScrollBaseItem> item,
                                                                             eng::Transform* parent, int idx)>;

class ScrollListCtrl : public HotBehaviour {
    ZR_CLASS(ScrollListCtrl, HotBehaviour, "ScrollListCtrl")

public:
    float UpPadding = 0;
    float DownPadding = 0;
    float ItemSpace = 0;
    ScrollListType Type = ScrollListType::Chat;
    // The visible area; its height is the view height.
    eng::Ref<eng::LayoutRect> ShowRect;
    // The content holding the shown views; its height is the content height.
    eng::Ref<eng::LayoutRect> ItemParent;
    // Where recycled views wait (kept hidden by the template).
    eng::Ref<eng::Transform> ItemHideParent;

    void Init(int initCount, CreateShowItemCallBack createCallBack, ZRCallBackInt removeCallBack = nullptr);
    // Shows the entry after the last shown one; a chat list then scrolls to
    // the bottom. False when there is no such entry.
    bool OnAddData();
    // Move the content by a step per frame (positive: up) until item `endidx`
    // is wholly in view, then call `finishCallBack`.
    void ScorllToShowBottom(int endidx, float moveDelta, ZRCallBackVoid finishCallBack = nullptr);
    void ScorllToShowUp(int endidx, float moveDelta, ZRCallBackVoid finishCallBack = nullptr);
    // Entry idx was deleted: its view goes, the views below it are renumbered.
    void RemoveOneItemOnDataDelete(int idx);
    // Entries were inserted or removed above the shown ones.
    void RefreshItemIdx(int delta);
    // The content height from the shown items alone.
    void RefreshItemAreaSize();
    void Clear();
    bool isNoRead(int idx) const;
    const std::vector<int>& GetCurrentShowItemIdxList() const { return _showItemIdx; }
    bool Is_createCallBack_null() const { return !_createCallBack; }

    ItemState GetItemState(int idx) const;
    bool IsInitFinish() const { return _isInitFinish; }
    float ItemAreaHeight() const { return _itemAreaHeight; }
    // The views waiting for reuse, oldest first.
    const std::deque<Hot<ScrollBaseItem>>& HiddenItems() const { return _hideItem; }

private:
    bool AddItem(int idx, bool isUpAdd);
    void CheckEdges();
    // One step of the edge check; false when it changed nothing.
    bool CheckEdgeOnce();
    bool RemoveEdgeItem(int idx);
    void LayoutItems();
    void ScrollToBottom();
    void OnScroll(eng::Vec2 pos);
    void SetAreaHeight(float h);
    // A content shorter than the view (or as tall, with `orEqual`) goes to
    // the view's top.
    void FitContent(bool orEqual);
    eng::Routine StepScroll(int endidx, float step, ZRCallBackVoid finishCallBack);
    // Moves the content just enough for a shown item to be wholly in view
    // (its edge on the view's edge).
    void BringIntoView(int idx);

    float ItemExtent(int idx) const;
    // A shown item's top and bottom in the content's coordinates (0 at its top).
    std::pair<float, float> ItemSpan(int idx) const;
    float ViewHeight() const;
    // The view's top in the content's coordinates (0 at the content's top).
    float ViewTop() const;
    // Moves the content up by `dy` (down when negative).
    void MoveContent(float dy);
    ScrollBaseItem* ShownItem(int idx) const;

    std::deque<Hot<ScrollBaseItem>> _hideItem;
    std::vector<int> _showItemIdx;
    std::map<int, Hot<ScrollBaseItem>> _showItemDic;
    float _itemAreaHeight = 0;
    bool _isInitFinish = false;
    bool _checkingEdges = false;
    int _addBudget = 0;
    CreateShowItemCallBack _createCallBack;
    ZRCallBackInt _removeCallBack;
    eng::Ref<eng::ScrollRect> _scrollRect;
};
