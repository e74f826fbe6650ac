/*
 * Shows a long list with item views only around the visible part, reusing the views that leave it.
 * Init fills the view through the creation callback; after that, scrolling, added entries and
 * deletions end in CheckEdges, which brings items in or takes them out at the two ends. Positions
 * are measured from the content's top, which is 0, and fall downwards. `_showItemIdx` holds the
 * shown indexes from top to bottom and `_showItemDic` their views, so both must change together.
 * Each such change resizes the content, shifts it if the top was affected, fits it to the view and
 * then lays the items out.
 */
#include "ui/lists/ScrollListCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"

namespace {
// Items one call (a start, an added entry, a scroll, a deletion) may bring
// in. Far more than a view holds; reached only by items without height,
// which would otherwise be brought in for ever.
constexpr int kMaxAddsPerCall = 1024;
// The furthest StepScroll moves the content in one frame, in either direction.
constexpr float kMaxStep = 200;
}  // namespace

void ScrollBaseItem::RegisterMembers(eng::rt::ClassBuilder<ScrollBaseItem>& c) {
    c.field("ItemRect", &ScrollBaseItem::ItemRect);
    c.field("Idx", &ScrollBaseItem::Idx);
}

void ScrollListCtrl::RegisterMembers(eng::rt::ClassBuilder<ScrollListCtrl>& c) {
    c.field("UpPadding", &ScrollListCtrl::UpPadding);
    c.field("DownPadding", &ScrollListCtrl::DownPadding);
    c.field("ItemSpace", &ScrollListCtrl::ItemSpace);
    c.field("Type", &ScrollListCtrl::Type);
    c.field("ShowRect", &ScrollListCtrl::ShowRect);
    c.field("ItemParent", &ScrollListCtrl::ItemParent);
    c.field("ItemHideParent", &ScrollListCtrl::ItemHideParent);
}

// Null both for an entry that is not shown and for one whose view has been destroyed.
ScrollBaseItem* ScrollListCtrl::ShownItem(int idx) const {
    auto it = _showItemDic.find(idx);
    return it == _showItemDic.end() ? nullptr : it->second.get();
}

// The space below an item belongs to it. A shown entry whose view is gone still counts with
// ItemSpace, so the sums stay defined.
float ScrollListCtrl::ItemExtent(int idx) const {
    float h = 0;
    if (ScrollBaseItem* item = ShownItem(idx))
        if (eng::LayoutRect* r = item->ItemRect.get()) h = r->rect().height;
    return h + ItemSpace;
}

float ScrollListCtrl::ViewHeight() const {
    eng::LayoutRect* view = ShowRect.get();
    return view ? view->rect().height : 0;
}

// The view's top edge measured from the content's top: 0 when they meet, -50 when the content's
// top is 50 above the view's. Moving the content up by some distance lowers this by the same
// amount.
float ScrollListCtrl::ViewTop() const {
    eng::LayoutRect* view = ShowRect.get();
    eng::LayoutRect* content = ItemParent.get();
    if (!view || !content) return 0;
    return eng::relative_bounds(content->transform(), *view).max().y - content->rect().max().y;
}

// Positive values move the content up and so reveal later entries.
void ScrollListCtrl::MoveContent(float dy) {
    eng::LayoutRect* content = ItemParent.get();
    if (!content || dy == 0) return;
    eng::Vec2 p = content->anchored_position();
    content->set_anchored_position({p.x, p.y + dy});
}

void ScrollListCtrl::SetAreaHeight(float h) {
    _itemAreaHeight = h;
    if (eng::LayoutRect* content = ItemParent.get())
        content->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, h);
}

void ScrollListCtrl::FitContent(bool orEqual) {
    // The place a clamping scroll rect gives a content that does not fill the
    // view: its top at the view's top.
    float view = ViewHeight();
    if (_itemAreaHeight < view || (orEqual && _itemAreaHeight == view)) MoveContent(ViewTop());
}

void ScrollListCtrl::LayoutItems() {
    eng::LayoutRect* content = ItemParent.get();
    if (!content) return;
    float contentTop = content->rect().max().y;
    float top = 0;
    for (int idx : _showItemIdx) {
        if (ScrollBaseItem* item = ShownItem(idx))
            if (eng::LayoutRect* r = item->ItemRect.get()) {
                eng::Transform& t = r->transform();
                eng::Vec3 p = t.local_position();
                // Sets the item's top edge, not its pivot, at the running offset; subtracting the
                // rect's own top makes this work for any pivot.
                p.y = contentTop + top - r->rect().max().y;
                t.set_local_position(p);
            }
        top -= ItemExtent(idx);
    }
}

std::pair<float, float> ScrollListCtrl::ItemSpan(int idx) const {
    float top = 0;
    for (int i : _showItemIdx) {
        if (i == idx) break;
        top -= ItemExtent(i);
    }
    return {top, top - ItemExtent(idx)};
}

// With ViewTop at -50 and a view 300 high, the view spans -50 to -350. An item from 0 to -40 is
// WholeOut, one from -40 to -140 is Normal, and one from -60 to -160 is WholeInto. The comparisons
// are strict, so an item that just touches an edge is Normal and causes neither an addition nor a
// removal there.
ItemState ScrollListCtrl::GetItemState(int idx) const {
    if (!_showItemDic.count(idx)) return ItemState::WholeOut;
    auto [top, bottom] = ItemSpan(idx);
    float viewTop = ViewTop();
    float viewBottom = viewTop - ViewHeight();
    if (viewBottom > top || bottom > viewTop) return ItemState::WholeOut;
    if (bottom > viewBottom && top < viewTop) return ItemState::WholeInto;
    return ItemState::Normal;
}

void ScrollListCtrl::Init(int initCount, CreateShowItemCallBack createCallBack, ZRCallBackInt removeCallBack) {
    _scrollRect = gameObject ? gameObject->get<eng::ScrollRect>() : nullptr;
    if (eng::ScrollRect* scroll = _scrollRect.get()) {
        // Without this, a second Init would leave the earlier listener in place and handle each
        // scroll twice. It drops listeners added by others as well.
        scroll->on_value_changed.remove_all_listeners();
        // A weak pointer, so that the scroll rect's listener does not keep the list alive.
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        scroll->on_value_changed.add_listener([weak](eng::Vec2 p) {
            if (auto self = weak.lock()) static_cast<ScrollListCtrl*>(self.get())->OnScroll(p);
        });
    } else {
        eng::log::error("ScrollListCtrl: no ScrollRect beside the list", gameObject.get());
    }
    _createCallBack = std::move(createCallBack);
    _removeCallBack = std::move(removeCallBack);
    _addBudget = kMaxAddsPerCall;
    SetAreaHeight(UpPadding + DownPadding);
    FitContent(true);
    // Ends: every pass adds an item, and adds are limited per call.
    for (;;) {
        // Data lists grow downwards from entry 0; Chat lists grow upwards from the newest, so an
        // initCount of 20 starts with 19, then 18. Items still shown set the starting point
        // instead, so a fresh fill needs Clear first. Filling ends when the content outgrows the
        // view or the callback returns nothing.
        int idx;
        if (Type == ScrollListType::Data)
            idx = _showItemIdx.empty() ? 0 : _showItemIdx.back() + 1;
        else
            idx = _showItemIdx.empty() ? initCount - 1 : _showItemIdx.front() - 1;
        if (!AddItem(idx, Type == ScrollListType::Chat)) break;
        if (_itemAreaHeight > ViewHeight()) {
            ScrollToBottom();
            break;
        }
    }
    // Set last, so that OnScroll ignores scroll events raised while the list is being filled.
    _isInitFinish = true;
}

// The creation callback has two uses: with a null view and index -1 it makes a blank view for the
// pool, and with a view and an index it fills that view. For an index without an entry it must
// return null, which is how the list learns where the data ends; Chat lists ask for -1 in this way
// too.
bool ScrollListCtrl::AddItem(int idx, bool isUpAdd) {
    if (!_createCallBack || _addBudget <= 0) return false;
    while (!_hideItem.empty() && _hideItem.front() == nullptr) _hideItem.pop_front();  // destroyed by their owner
    if (_hideItem.empty()) {
        std::shared_ptr<ScrollBaseItem> made = _createCallBack(nullptr, ItemHideParent.get(), -1);
        if (!made) return false;
        _hideItem.push_back(made);
    }
    std::shared_ptr<ScrollBaseItem> view = _hideItem.front().lock();
    _hideItem.pop_front();
    eng::Transform* parent = ItemParent ? &ItemParent->transform() : nullptr;
    std::shared_ptr<ScrollBaseItem> item = _createCallBack(view, parent, idx);
    if (!item) {
        // Nothing to show at this index, so the unused view returns to the pool.
        _hideItem.push_back(view);
        return false;
    }
    item->Idx = idx;
    if (--_addBudget == 0)
        eng::log::error("ScrollListCtrl: items without height keep coming into view; stopped", gameObject.get());
    if (isUpAdd)
        _showItemIdx.insert(_showItemIdx.begin(), idx);
    else
        _showItemIdx.push_back(idx);
    // Has to come before ItemExtent, which finds the item's height through this map.
    _showItemDic[idx] = item;
    float extent = ItemExtent(idx);
    SetAreaHeight(_itemAreaHeight + extent);
    // Keeps the shown items where they are on screen, unless the content
    // still fits the view.
    if (isUpAdd) MoveContent(extent);
    FitContent(true);
    LayoutItems();
    CheckEdges();
    return true;
}

void ScrollListCtrl::CheckEdges() {
    // Adding an item checks the edges again; the outer check carries on.
    if (_checkingEdges) return;
    // AddItem calls this method again; without the flag the two loops would nest and change the
    // same ends.
    _checkingEdges = true;
    // Ends: every pass adds or removes an item; adds are limited per call, and
    // a removal takes one of the shown items.
    bool upDone = false, downDone = false;
    // Each pass changes at most one end, the top before the bottom, and then measures afresh,
    // since every change moves the spans. Once an addition fails, that end is not asked again
    // during this check.
    while (!_showItemIdx.empty()) {
        bool changed = false;
        int first = _showItemIdx.front();
        ItemState s = GetItemState(first);
        if (s == ItemState::WholeOut)
            changed = RemoveEdgeItem(first);
        else if (s == ItemState::WholeInto && !upDone)
            upDone = !(changed = AddItem(first - 1, true));
        if (!changed && !_showItemIdx.empty()) {
            int last = _showItemIdx.back();
            s = GetItemState(last);
            if (s == ItemState::WholeOut)
                changed = RemoveEdgeItem(last);
            else if (s == ItemState::WholeInto && !downDone)
                downDone = !(changed = AddItem(last + 1, false));
        }
        if (!changed) break;
    }
    _checkingEdges = false;
}

bool ScrollListCtrl::RemoveEdgeItem(int idx) {
    // Measured while the item is still in the map; afterwards only ItemSpace would be left.
    float extent = ItemExtent(idx);
    // With an area of 520 and a view of 450, an item of 100 stays, because 420 would not fill the
    // view.
    float view = ViewHeight();
    // The content never becomes shorter than the view.
    if (_itemAreaHeight <= view || _itemAreaHeight - extent < view) return false;
    bool wasFirst = !_showItemIdx.empty() && _showItemIdx.front() == idx;
    if (ScrollBaseItem* item = ShownItem(idx)) {
        if (item->gameObject && ItemHideParent) item->gameObject->transform().set_parent(ItemHideParent.get(), false);
        _hideItem.push_back(_showItemDic[idx]);
    }
    _showItemIdx.erase(std::find(_showItemIdx.begin(), _showItemIdx.end(), idx));
    _showItemDic.erase(idx);
    SetAreaHeight(_itemAreaHeight - extent);
    // The items below move up by the lost extent, so the content goes down by as much and they
    // keep their place on screen.
    if (wasFirst) MoveContent(-extent);
    FitContent(false);
    LayoutItems();
    if (_removeCallBack) _removeCallBack(idx);
    return true;
}

void ScrollListCtrl::ScrollToBottom() {
    if (Type != ScrollListType::Chat) return;
    eng::LayoutRect* content = ItemParent.get();
    if (!content) return;
    float view = ViewHeight();
    float wanted = _itemAreaHeight > view ? _itemAreaHeight - view : 0;  // content top above the view's
    eng::Vec2 p = content->anchored_position();
    content->set_anchored_position({0, p.y});
    // Moves by the difference between the wanted and the present offset: an area of 500 in a view
    // of 300 wants 200, and with ViewTop at -50 the content goes up by 150.
    MoveContent(wanted + ViewTop());
}

void ScrollListCtrl::OnScroll(eng::Vec2) {
    if (!_isInitFinish) return;
    // Each scroll event gets a new allowance; one used up earlier would block all further
    // additions.
    _addBudget = kMaxAddsPerCall;
    CheckEdges();
}

bool ScrollListCtrl::OnAddData() {
    _addBudget = kMaxAddsPerCall;
    // Continues after the last shown entry, or from 0 in an empty list. Only Chat lists then jump
    // to the bottom, as ScrollToBottom ignores the other type.
    int idx = _showItemIdx.empty() ? 0 : _showItemIdx.back() + 1;
    if (!AddItem(idx, false)) return false;
    ScrollToBottom();
    return true;
}

void ScrollListCtrl::ScorllToShowBottom(int endidx, float moveDelta, ZRCallBackVoid finishCallBack) {
    // The step grows with the distance: with 12 shown last, a target of 15 and a moveDelta of 20,
    // it is 60 per frame. It is fixed here and does not shrink on the way.
    int lines = _showItemIdx.empty() ? endidx + 1 : endidx - _showItemIdx.back();
    // The edge entry itself, cut by the bottom: one line's step takes it past
    // the edge (an entry touching the edge is only partly in view).
    if (lines == 0) lines = 1;
    float step = std::clamp(moveDelta * static_cast<float>(lines), -kMaxStep, kMaxStep);
    StartCoroutine(StepScroll(endidx, step, std::move(finishCallBack)));
}

void ScrollListCtrl::ScorllToShowUp(int endidx, float moveDelta, ZRCallBackVoid finishCallBack) {
    if (_showItemIdx.empty()) {
        eng::log::warning("ScrollListCtrl: nothing shown to scroll up from", gameObject.get());
        return;
    }
    // Showing earlier entries means moving the content down, so moveDelta has to be negative here:
    // from a first entry of 10 to a target of 7, -20 gives a step of -60.
    int lines = _showItemIdx.front() - endidx;
    if (lines == 0) lines = 1;  // the edge entry itself, cut by the top
    float step = std::clamp(moveDelta * static_cast<float>(lines), -kMaxStep, kMaxStep);
    StartCoroutine(StepScroll(endidx, step, std::move(finishCallBack)));
}

void ScrollListCtrl::BringIntoView(int idx) {
    if (!_showItemDic.count(idx) || GetItemState(idx) == ItemState::WholeInto) return;
    // In a view from -50 to -350, an item from -20 to -120 moves the content by -30, and one from
    // -300 to -400 moves it by 50.
    auto [top, bottom] = ItemSpan(idx);
    float viewTop = ViewTop();
    float viewBottom = viewTop - ViewHeight();
    // Its nearer edge on the view's; one taller than the view by its top.
    if (top > viewTop || top - bottom >= ViewHeight()) MoveContent(viewTop - top);
    else if (bottom < viewBottom) MoveContent(viewBottom - bottom);
}

eng::Routine ScrollListCtrl::StepScroll(int endidx, float step, ZRCallBackVoid finishCallBack) {
    // A step of 0 (a caller's delta of 0) would never get there.
    if (step == 0) {
        BringIntoView(endidx);
        if (finishCallBack) finishCallBack();
        co_return;
    }
    for (;;) {
        // Tested before the move, so one more step follows after the entry is wholly in view. An
        // entry not yet shown counts as WholeOut, which keeps the steps going until it has been
        // brought in.
        bool inside = GetItemState(endidx) == ItemState::WholeInto;
        MoveContent(step);
        if (inside) break;
        co_await eng::end_of_frame();
    }
    if (finishCallBack) finishCallBack();
}

void ScrollListCtrl::RemoveOneItemOnDataDelete(int idx) {
    auto at = std::find(_showItemIdx.begin(), _showItemIdx.end(), idx);
    if (at == _showItemIdx.end()) return;
    _addBudget = kMaxAddsPerCall;
    float extent = ItemExtent(idx);
    bool wasFirst = at == _showItemIdx.begin();
    if (ScrollBaseItem* item = ShownItem(idx)) {
        if (item->gameObject && ItemHideParent) item->gameObject->transform().set_parent(ItemHideParent.get(), false);
        _hideItem.push_back(_showItemDic[idx]);
    }
    _showItemIdx.erase(at);
    _showItemDic.erase(idx);
    // Later entries move down by one: with 4, 5, 6, 7 shown, deleting 5 leaves 4, 5, 6. The new
    // map is built apart because old and new numbers overlap, and each view is looked up before
    // its number changes.
    std::map<int, Hot<ScrollBaseItem>> renumbered;
    for (int& i : _showItemIdx) {
        Hot<ScrollBaseItem> view = _showItemDic[i];
        if (i > idx) {
            --i;
            if (ScrollBaseItem* item = view.get()) item->Idx = i;
        }
        renumbered[i] = view;
    }
    _showItemDic = std::move(renumbered);
    SetAreaHeight(_itemAreaHeight - extent);
    if (wasFirst) MoveContent(-extent);
    FitContent(false);
    LayoutItems();
    // Fills the gap the deleted item left. The callback after it still gets the old index, which
    // by then belongs to the entry that followed.
    CheckEdges();
    if (_removeCallBack) _removeCallBack(idx);
}

// Renumbers the shown views without moving or refilling them. If three entries are put in front of
// the data, a delta of 3 keeps each view on its entry.
void ScrollListCtrl::RefreshItemIdx(int delta) {
    std::map<int, Hot<ScrollBaseItem>> moved;
    for (int& i : _showItemIdx) {
        Hot<ScrollBaseItem> view = _showItemDic[i];
        i += delta;
        if (ScrollBaseItem* item = view.get()) item->Idx = i;
        moved[i] = view;
    }
    _showItemDic = std::move(moved);
}

void ScrollListCtrl::RefreshItemAreaSize() {
    // Recounts from the items' present sizes instead of adjusting the running total by one extent.
    float h = 0;
    for (int i : _showItemIdx) h += ItemExtent(i);
    SetAreaHeight(h);
    FitContent(false);
}

void ScrollListCtrl::Clear() {
    for (auto& [idx, view] : _showItemDic)
        if (ScrollBaseItem* item = view.get())
            if (item->gameObject && ItemHideParent) item->gameObject->transform().set_parent(ItemHideParent.get(), false);
    _showItemIdx.clear();
    _showItemDic.clear();
    // The pool is forgotten too, so the next Init gets its views anew from the callback. The old
    // ones are parked under ItemHideParent, not destroyed here.
    _hideItem.clear();
    _isInitFinish = false;
    SetAreaHeight(0);
    FitContent(false);
}

// True for any entry without a view at the moment, including one that was shown earlier and has
// since scrolled out.
bool ScrollListCtrl::isNoRead(int idx) const { return !_showItemDic.count(idx); }
