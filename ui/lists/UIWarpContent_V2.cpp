/*
 * Shows a long list through a fixed set of instances that are rebound as the view scrolls. Init
 * works out the layout and the number of instances, the owner hands exactly that many to
 * CreatePrefabForShow, and SetDataCount then sizes the content and binds the first window. After
 * that, scrolling between the two ends is turned into a line number from the content's
 * displacement, and a changed line moves the window of indices. Binding ends in the item's
 * set_Index, which calls back to the owner. listItem has to stay sorted by index, because the
 * window update reads its first and last elements as the range now bound.
 */
#include "ui/lists/UIWarpContent_V2.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "ui/lists/UIWarpContent.h"

// The index is stored even without a list, but placing, naming and binding need one. The callback
// runs last, so it sees the instance already placed and named (7 gives "07").
void UIWarpContentItem_V2::set_Index(int i) {
    index = i;
    UIWarpContent_V2* list = warpContent_v2.get();
    if (!list) return;
    owner().transform().set_local_position(list->getLocalPositionByIndex(i));
    owner().set_name(i > 9 ? std::to_string(i) : "0" + std::to_string(i));
    if (list->onInitializeItem) list->onInitializeItem(owner(), i);
}

// Uses its own callback and leaves index, place and name alone, which suits an entry whose data
// changed under the same index.
void UIWarpContentItem_V2::RefreshWarpItem() {
    if (UIWarpContent_V2* list = warpContent_v2.get())
        if (list->onRefreshCurItem) list->onRefreshCurItem(owner(), index);
}

void UIWarpContentItem_V2::OnWarpItemExtraEvent() {
    if (UIWarpContent_V2* list = warpContent_v2.get())
        if (list->onDoItemExtraEvent) list->onDoItemExtraEvent(owner(), index);
}

// Runtime state keeps its defaults in a copy (dataCount -1, no instances wanted), so the copy
// needs its own callbacks, Init and instances before it can show data.
UIWarpContent_V2::UIWarpContent_V2(const UIWarpContent_V2& o)
    : eng::Behaviour(o),
      onUpdateValue(o.onUpdateValue),
      viewLayoutType(o.viewLayoutType),
      arrangement(o.arrangement),
      layoutHorizontalPadding(o.layoutHorizontalPadding),
      layoutVerticalPadding(o.layoutVerticalPadding),
      maxPerLine(o.maxPerLine),
      cellWidth(o.cellWidth),
      cellHeight(o.cellHeight),
      cellWidthSpace(o.cellWidthSpace),
      cellHeightSpace(o.cellHeightSpace),
      viewLinesCount(o.viewLinesCount),
      updateDetalCount(o.updateDetalCount),
      scrollRect(o.scrollRect),
      content(o.content),
      itemScale(o.itemScale) {}

void UIWarpContent_V2::on_destroy() {
    onInitializeItem = onRefreshCurItem = onDoItemExtraEvent = nullptr;
    listItem.clear();
}

eng::LayoutRect* UIWarpContent_V2::contentRect() const { return content ? eng::LayoutRect::of(*content) : nullptr; }

void UIWarpContent_V2::Init() {
    if (updateDetalCount == 0) {
        eng::log::error("更新临界值不能为 0!!!!!!", &owner());
        return;
    }
    // Has to precede the counts below: in Dynamic mode it sets viewLinesCount and maxPerLine. With
    // the defaults of 1 per line, 2 lines in view and a buffer of 2, the list wants 1 * (2 + 2 *
    // 2) = 6 instances.
    initViewLayout();
    // While this is -1, onValueChanged ignores scrolling; SetDataCount ends that state.
    dataCount = -1;
    _itemPrefabCount = maxPerLine * (viewLinesCount + 2 * updateDetalCount);
    _viewStartIndex = 0;
    _viewEndIndex = viewLinesCount * maxPerLine - 1;
    if (scrollRect) {
        // Keeps a repeated Init from registering twice, but also drops listeners that others added
        // to this scroll rect.
        scrollRect->on_value_changed.remove_all_listeners();
        eng::Ref<UIWarpContent_V2> self(this);
        scrollRect->on_value_changed.add_listener([self](eng::Vec2 p) {
            if (UIWarpContent_V2* list = self.get()) list->onValueChanged(p);
        });
    }
    listItem.clear();
}

void UIWarpContent_V2::initViewLayout() {
    if (!content) return;
    if (viewLayoutType == ViewLayoutType::Fixed) {
        // The rest position is read from the scene, so Init has to run while the content is
        // unscrolled; currentLine measures from it.
        _originalContentPos = content->transform().local_position();
        return;
    }
    eng::LayoutRect* view = scrollRect ? eng::LayoutRect::of(scrollRect->owner()) : nullptr;
    if (!view) return;
    eng::Rect r = view->rect();
    int H = static_cast<int>(r.height), W = static_cast<int>(r.width);
    int pw = static_cast<int>(cellWidth + cellWidthSpace), ph = static_cast<int>(cellHeight + cellHeightSpace);
    if (pw <= 0 || ph <= 0) return;
    if (arrangement == Arrangement::Vertical) {
        int P = static_cast<int>(std::abs(layoutVerticalPadding));
        // A view 900 high with a pitch of 200 and no padding gives 900 / 200 = 4 whole lines plus
        // one for the cut-off line, 5 in all. A width of 650 gives 3 per line, and x = -300
        // centres them when there is no spacing.
        viewLinesCount = (H + P) / ph + 1;
        maxPerLine = W / pw;
        _originalContentPos = {(cellWidthSpace - static_cast<float>(maxPerLine * pw)) / 2, static_cast<float>(H) / 2, 0};
    } else {
        // Columns over the width plus the padding, one more; the entries of a
        // column fill the height; the content's left edge at the view's, the
        // column centred across it.
        int P = static_cast<int>(std::abs(layoutHorizontalPadding));
        viewLinesCount = (W + P) / pw + 1;
        maxPerLine = H / ph;
        _originalContentPos = {-static_cast<float>(W) / 2,
                               (static_cast<float>(maxPerLine * ph) - cellHeightSpace) / 2, 0};
    }
    if (maxPerLine < 1) maxPerLine = 1;
    content->transform().set_local_position(_originalContentPos);
}

eng::Vec3 UIWarpContent_V2::getLocalPositionByIndex(int i) const {
    int m = std::max(1, maxPerLine);
    float pw = cellWidth + cellWidthSpace, ph = cellHeight + cellHeightSpace;
    float hp = layoutHorizontalPadding, vp = layoutVerticalPadding;
    if (arrangement == Arrangement::Vertical)
        return {hp + cellWidth / 2 + pw * static_cast<float>(i % m), -ph * static_cast<float>(i / m) - cellHeight / 2 + vp,
                0};
    return {hp + cellWidth / 2 + pw * static_cast<float>(i / m), -ph * static_cast<float>(i % m) - cellHeight / 2 + vp,
            0};
}

void UIWarpContent_V2::resizeContent() {
    eng::LayoutRect* r = contentRect();
    if (!r) return;
    // The cast keeps the division from truncating: 10 entries at 3 per line need 4 lines, the last
    // partly filled.
    float lines = std::ceil(static_cast<float>(dataCount) / std::max(1, maxPerLine));
    if (arrangement == Arrangement::Vertical)
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, lines * cellHeight + lines * cellHeightSpace +
                                                                              std::abs(layoutVerticalPadding));
    else
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, lines * cellWidth + lines * cellWidthSpace +
                                                                                std::abs(layoutHorizontalPadding));
}

int UIWarpContent_V2::currentLine() const {
    if (!content) return 0;
    eng::Vec3 p = content->transform().local_position();
    if (arrangement == Arrangement::Vertical)
        return static_cast<int>(std::floor(std::abs(p.y - (_originalContentPos.y + layoutVerticalPadding)) /
                                           (cellHeight + cellHeightSpace)));
    return static_cast<int>(
        std::floor(std::abs(p.x - (_originalContentPos.x + layoutHorizontalPadding)) / (cellWidth + cellWidthSpace)));
}

void UIWarpContent_V2::CreatePrefabForShow(const std::vector<eng::Ref<eng::SceneObject>>& rows) {
    if (static_cast<int>(rows.size()) != _itemPrefabCount) {
        eng::log::error("预制 实例化个数有误！！！", &owner());
        return;
    }
    for (auto& row : rows) {
        if (!row) continue;
        auto& item = row->add<UIWarpContentItem_V2>();
        item.set_WarpContent_v2(this);
        // The list must be set before this call, which already runs onInitializeItem with -1.
        item.set_Index(-1);
        listItem.push_back(&item);
    }
}

void UIWarpContent_V2::setNewDataIndex(int position, int index) {
    // SetDataCount loops to _itemPrefabCount, which can exceed the instances held, for example
    // before CreatePrefabForShow or after an empty row.
    if (position < 0 || position >= static_cast<int>(listItem.size())) return;
    UIWarpContentItem_V2* item = listItem[position].get();
    if (item && item->Index() != index) item->set_Index(index);
}

// Instances whose index stays the same are not rebound, so changed data under an unchanged count
// needs RefreshCurRectItem as well.
void UIWarpContent_V2::SetDataCount(int count) {
    dataCount = std::max(count, 0);
    resizeContent();
    if (dataCount > _itemPrefabCount) {
        setUpdateRectItem(currentLine());
    } else {
        // Everything fits, so position p shows entry p. Positions past the data are bound too and
        // then hidden below.
        for (int p = 0; p < _itemPrefabCount; ++p) setNewDataIndex(p, dataCount == 0 ? -1 : p);
    }
    for (auto& it : listItem) {
        if (!it) continue;
        bool show = it->Index() >= 0 && it->Index() < dataCount;
        if (it->owner().active_self() != show) it->owner().set_active(show);
    }
}

void UIWarpContent_V2::setUpdateRectItem(int line) {
    if (line < 0 || dataCount <= 0 || listItem.empty()) return;
    const int m = std::max(1, maxPerLine), d = updateDetalCount;
    const int N = static_cast<int>(listItem.size());
    curScrollPerLineIndex = line;
    _viewStartIndex = line * m;
    _viewEndIndex = m * (line + viewLinesCount) - 1;
    int first = listItem.front() ? listItem.front()->Index() : -1;
    int last = listItem.back() ? listItem.back()->Index() : -1;
    int a = _viewStartIndex - m * d, end;
    if (a <= 0) {
        a = 0;
        end = N - 1;
    } else {
        end = _viewEndIndex + m * d;
        if (end >= dataCount - 1) {
            end = dataCount - 1;
            a = dataCount - N;
        }
    }
    // Moving forward, the first m positions take the last m indices and the others count up from
    // a. Going from 0..5 to 1..6, position 0 gets 6 while positions 1 to 5 keep 1 to 5, so a
    // single instance is rebound.
    if (end > last) {
        int v = end - m;
        for (int p = 0; p < N; ++p) {
            int t = v + 1;
            v = (t < dataCount && t <= end) ? t : a;
            setNewDataIndex(p, v);
        }
    } else if (a < first) {
        // The mirror image for moving back: the last m positions take the first m indices and the
        // rest count down from end. From 1..6 to 0..5, only the last position changes, from 6 to
        // 0.
        int v = a + m;
        for (int p = N - 1; p >= 0; --p) {
            --v;
            if (v < a || v < 0) v = end;
            setNewDataIndex(p, v);
        }
    } else {
        return;
    }
    // An insertion sort: stable, and no buffer while the list scrolls.
    auto key = [](const eng::Ref<UIWarpContentItem_V2>& x) { return x ? x->Index() : -1; };
    for (auto it = listItem.begin(); it != listItem.end(); ++it) {
        auto at = std::upper_bound(listItem.begin(), it, *it, [&](const auto& a, const auto& b) { return key(a) < key(b); });
        std::rotate(at, it, it + 1);
    }
}

void UIWarpContent_V2::onValueChanged(eng::Vec2 normalized) {
    if (dataCount < 0) return;
    float v = arrangement == Arrangement::Vertical ? normalized.y : normalized.x;
    // Both ends stop here, but only the one chosen in onUpdateValue asks the owner for more data.
    if (v <= 0 || v >= 1) {
        bool wanted = v <= 0 ? onUpdateValue == OnUpdateValue::ValueZero : onUpdateValue == OnUpdateValue::ValueOne;
        if (wanted && onUpdateDataCount) onUpdateDataCount();
        return;
    }
    if (dataCount > _itemPrefabCount) {
        int line = currentLine();
        if (line != curScrollPerLineIndex) setUpdateRectItem(line);
    }
}

void UIWarpContent_V2::RefreshCurRectItem() {
    // Iterates over a copy, because a callback may call SetDataCount, which can reorder listItem.
    auto items = listItem;
    for (auto& it : items)
        if (it) it->RefreshWarpItem();
}

void UIWarpContent_V2::DoItemExtraEvent() {
    auto items = listItem;
    for (auto& it : items)
        if (it) it->OnWarpItemExtraEvent();
}

void UIWarpContent_V2::SetContentToOriginalPos() {
    if (content) content->transform().set_local_position(_originalContentPos);
}

void UIWarpContent_V2::SetContentToTargetItemIndex(int i) {
    if (i < 0 || i >= dataCount || !content || !scrollRect) return;
    eng::LayoutRect* view = eng::LayoutRect::of(scrollRect->owner());
    if (!view) return;
    int line = i / std::max(1, maxPerLine);
    eng::Rect r = view->rect();
    if (arrangement == Arrangement::Vertical) {
        float c = layoutVerticalPadding + cellHeight / 2 + (cellHeight + cellHeightSpace) * static_cast<float>(line);
        // The target line's centre may lie at most half a cell above the view's bottom. With 200
        // high cells, one per line, and a view of 500, index 4 has its centre at 900 against a
        // limit of 400, so the content goes 500 from its rest position. A line within the limit
        // leaves the content where it is.
        float limit = r.height - cellHeight / 2;
        if (c <= limit) return;
        content->transform().set_local_position(_originalContentPos + eng::Vec3{0, c - limit, 0});
    } else {
        float c = layoutHorizontalPadding + cellWidth / 2 + (cellWidth + cellWidthSpace) * static_cast<float>(line);
        float limit = r.width - cellWidth / 2;
        if (c <= limit) return;
        content->transform().set_local_position(_originalContentPos - eng::Vec3{c - limit, 0, 0});
    }
}

eng::Ref<eng::SceneObject> UIWarpContent_V2::addChild(const eng::Ref<eng::SceneObject>& prefab,
                                                      eng::Transform* parent) {
    return CopyWarpItem(prefab, parent, itemScale, &owner());
}
