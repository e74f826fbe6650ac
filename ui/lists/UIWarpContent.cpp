/*
 * Shows a long list through a small window of live items: only entries on the viewCount lines from
 * the current line on have one, and items leaving the window are queued for reuse. Init comes
 * first, sizing the content for all entries and listening to the scroll rect; a scroll then leads
 * through currentLine and setUpdateRectItem to createItem, and SetIndex places and binds the item.
 * Edits go either through AddItem and DelItem, which adjust the count themselves, or through
 * removedAt and insertedAt, which take the new count, animate the shift and check the window again
 * a frame later.
 */
#include "ui/lists/UIWarpContent.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"

// The one place where an item is numbered, placed, named and bound. The number is stored before
// the callback runs, so the callback can read it. A negative value marks an item without an entry
// and skips the binding. The callback may destroy the item or change the live list, which is why
// callers check or copy before going on.
void UIWarpContentItem::SetIndex(int value, bool animate) {
    index = value;
    UIWarpContent* list = warpContent.get();
    if (!list) return;
    eng::Vec3 to = list->getLocalPositionByIndex(value);
    eng::Transform& t = owner().transform();
    if (animate)
        eng::tween::move_local(t, to, 0.5f);
    else
        t.set_local_position(to);
    // Padded to two digits: 7 becomes "07", 12 stays "12".
    owner().set_name(value < 10 ? "0" + std::to_string(value) : std::to_string(value));
    if (value < 0) return;
    if (list->onInitializeItem)
        list->onInitializeItem(owner(), value);
    else
        // Nothing to fill the instance with; the entry count stays as it is.
        eng::log::warning("UIWarpContent: no onInitializeItem to bind entry " + std::to_string(value), &owner());
}

eng::LayoutRect* UIWarpContent::contentRect() const { return content ? eng::LayoutRect::of(*content) : nullptr; }

void UIWarpContent::on_destroy() {
    onInitializeItem = nullptr;
    content = {};
    goItemPrefab = {};
    scrollRect = {};
    listItem.clear();
    unUseItem.clear();
}

static std::string ref_text(const eng::SceneObject* o) { return o ? o->name() : "null"; }

void UIWarpContent::Init(int count) {
    if (!scrollRect || !content || !goItemPrefab) {
        eng::log::error("异常:请检测<" + owner().name() +
                            ">对象上UIWarpContent对应ScrollRect、Content、GoItemPrefab 是否存在值...." +
                            ref_text(scrollRect ? &scrollRect->owner() : nullptr) + " _" + ref_text(content.get()) + "_" +
                            ref_text(goItemPrefab.get()),
                        &owner());
        return;
    }
    // A count of zero or less returns before the content is sized or the listener attached.
    if (count <= 0) return;
    // The count must be set before the window is filled, since setUpdateRectItem only creates
    // entries below dataCount.
    setDataCount(count);
    // Keeps a second Init from handling each scroll twice. It also drops listeners that other code
    // put on this scroll rect.
    scrollRect->on_value_changed.remove_all_listeners();
    // A reference instead of the bare pointer, so a scroll event after the list is destroyed finds
    // nothing and is ignored.
    eng::Ref<UIWarpContent> self(this);
    scrollRect->on_value_changed.add_listener([self](eng::Vec2 p) {
        if (UIWarpContent* list = self.get()) list->onValueChanged(p);
    });
    unUseItem.clear();
    listItem.clear();
    setUpdateRectItem(0);
}

// Sizes the content along the scroll direction. An unchanged count returns early, so changed cell
// sizes take effect only with a new count.
void UIWarpContent::setDataCount(int count) {
    if (count == dataCount) return;
    dataCount = count;
    eng::LayoutRect* r = contentRect();
    if (!r) return;
    int m = std::max(1, maxPerLine);
    // Divided as floats so that a partly filled line counts: 10 entries at 3 per line make 4
    // lines. With cells of 100 and a space of 10, the vertical length is 400 + 30 = 430; the
    // horizontal one counts a space after every line and gives 440.
    float lines = std::ceil(static_cast<float>(dataCount) / m);
    if (arrangement == Arrangement::Vertical)
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical,
                                         lines * cellHeight + (lines - 1) * cellHeightSpace);
    else
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal,
                                         lines * cellWidth + lines * cellWidthSpace);
}

eng::Vec3 UIWarpContent::getLocalPositionByIndex(int i) const {
    int m = std::max(1, maxPerLine);
    float pw = cellWidth + cellWidthSpace, ph = cellHeight + cellHeightSpace;
    if (arrangement == Arrangement::Vertical)
        return {pw * static_cast<float>(i % m) + pw / 2, -ph * static_cast<float>(i / m) - ph / 2, 0};
    return {pw * static_cast<float>(i / m) + pw / 2, -ph * static_cast<float>(i % m) - ph / 2, 0};
}

int UIWarpContent::currentLine() const {
    eng::LayoutRect* r = contentRect();
    if (!r) return 0;
    eng::Vec2 p = r->anchored_position();
    if (arrangement == Arrangement::Vertical) return static_cast<int>(std::floor(std::abs(p.y) / (cellHeight + cellHeightSpace)));
    return static_cast<int>(std::floor(std::abs(p.x) / (cellWidth + cellWidthSpace)));
}

void UIWarpContent::onValueChanged(eng::Vec2 normalized) {
    // Vertical positions at or past either end, and horizontal ones at or before the start, change
    // nothing; an overscrolled offset would otherwise be read as a line.
    if (arrangement == Arrangement::Horizontal ? normalized.x <= 0 : (normalized.y >= 1 || normalized.y <= 0)) return;
    int line = currentLine();
    // Scrolling within one line ends here, so items are moved and bound only when the first line
    // changes.
    if (line == curScrollPerLineIndex) return;
    setUpdateRectItem(line);
    RefreshItems();
}

bool UIWarpContent::isLive(int dataIndex) const {
    for (auto& it : listItem)
        if (it && it->Index() == dataIndex) return true;
    return false;
}

void UIWarpContent::setUpdateRectItem(int line) {
    if (line < 0) return;
    curScrollPerLineIndex = line;
    int m = std::max(1, maxPerLine);
    int first = line * m, end = (line + viewCount) * m;
    // Runs backwards so that erasing an entry does not make the loop skip the next one.
    for (int i = static_cast<int>(listItem.size()) - 1; i >= 0; --i) {
        UIWarpContentItem* it = listItem[i].get();
        if (it && it->Index() >= first && it->Index() < end) continue;
        listItem.erase(listItem.begin() + i);
        if (!it) continue;
        it->SetIndex(-1, false);
        it->owner().set_active(false);
        unUseItem.push_back(it);
    }
    for (int d = first; d < end; ++d)
        if (d < dataCount && !isLive(d)) createItem(d);
}

void UIWarpContent::createItem(int dataIndex) {
    eng::Ref<UIWarpContentItem> item;
    // Queued items destroyed in the meantime are dropped until a living one turns up; with none
    // left, a new copy is made.
    while (!unUseItem.empty() && !item) {
        item = unUseItem.front();
        unUseItem.pop_front();
    }
    if (!item) {
        eng::Ref<eng::SceneObject> copy = addChild(goItemPrefab, content ? &content->transform() : nullptr);
        if (!copy) return;
        item = &copy->add<UIWarpContentItem>();
    }
    // Must precede SetIndex, which needs the list for the position and the callback.
    item->set_WarpContent(this);
    item->SetIndex(dataIndex, false);
    if (!item) return;  // the callback may destroy it
    if (listItem.empty() || (listItem.back() && listItem.back()->Index() < dataIndex))
        listItem.push_back(item);
    else
        listItem.insert(listItem.begin(), item);
}

eng::Routine UIWarpContent::createItemLater(int dataIndex) {
    co_await eng::next_frame();
    // The window may have made it meanwhile, or the entry may be gone.
    if (dataIndex < dataCount && !isLive(dataIndex)) createItem(dataIndex);
}

eng::Routine UIWarpContent::updateWindowLater() {
    co_await eng::next_frame();
    if (!listItem.empty() && listItem.front()) setUpdateRectItem(listItem.front()->Index() / std::max(1, maxPerLine));
}

bool UIWarpContent::inRange(int index, size_t size, const char* op) const {
    if (index >= 0 && static_cast<size_t>(index) < size) return true;
    eng::log::warning(std::string("UIWarpContent: ") + op + " index " + std::to_string(index) + " out of range", &owner());
    return false;
}

// Walks the live items by position: those before `start` keep their number, those from it on are
// numbered from `index` upwards, and all are bound again. When the items run out before viewCount,
// one more entry is created if it exists, and the walk ends. With 5 places, after entry 5 left
// live items 3, 4, 6, 7, a call with start 2 and index 5 gives 3, 4, 5, 6 and creates 7.
void UIWarpContent::reload(int start, int index, bool forInsert) {
    for (int k = 0; k < viewCount; ++k) {
        if (k >= static_cast<int>(listItem.size())) {
            // Only for an entry that exists.
            if (index < dataCount) {
                if (forInsert)
                    start_routine(createItemLater(index));
                else
                    createItem(index);
            }
            return;
        }
        UIWarpContentItem* it = listItem[k].get();
        if (!it) continue;
        if (k < start) {
            it->SetIndex(it->Index(), true);
        } else {
            // On an insert into consecutive live items the numbers stay the same, and the new
            // binding brings in the shifted data. The item at `start` shows the inserted entry, so
            // it is placed without animation.
            it->SetIndex(index, !(forInsert && k == start));
            ++index;
        }
    }
}

void UIWarpContent::ReLoadFormIndex(int start, int index) { reload(start, index, false); }
void UIWarpContent::ReloadFromIndexForInsert(int start, int index) { reload(start, index, true); }

// `count` is the number of entries after the removal. An entry without a live item changes only
// the content size and the later window check.
void UIWarpContent::removedAt(int index, int count) {
    setDataCount(count);
    for (size_t p = 0; p < listItem.size(); ++p) {
        UIWarpContentItem* it = listItem[p].get();
        if (!it || it->Index() != index) continue;
        // While there are more entries than live items, the freed item is parked, and the reload
        // below can use it for the entry moving in; otherwise it is destroyed.
        if (static_cast<int>(listItem.size()) < dataCount) {
            it->SetIndex(-1, false);
            it->owner().set_active(false);
            unUseItem.push_back(it);
        } else {
            eng::destroy(it->owner());
        }
        // Erased before the reload, so position p already holds the item that followed and takes
        // over the removed number.
        listItem.erase(listItem.begin() + static_cast<std::ptrdiff_t>(p));
        ReLoadFormIndex(static_cast<int>(p), index);
        break;
    }
    start_routine(updateWindowLater());
}

// As with a removal, `count` already includes the change, and the data must too, because the live
// items are bound again during the call.
void UIWarpContent::insertedAt(int index, int count) {
    setDataCount(count);
    for (size_t p = 0; p < listItem.size(); ++p)
        if (listItem[p] && listItem[p]->Index() == index) {
            ReloadFromIndexForInsert(static_cast<int>(p), index);
            break;
        }
    start_routine(updateWindowLater());
}

void UIWarpContent::replaced() {
    int first = std::max(0, curScrollPerLineIndex) * std::max(1, maxPerLine);
    auto live = listItem;
    for (size_t k = 0; k < live.size(); ++k)
        if (live[k]) live[k]->SetIndex(first + static_cast<int>(k), false);
    start_routine(updateWindowLater());
}

// Returns an empty reference on failure, at which createItem gives up. The copy takes the parent's
// layer, and the given scale replaces the prefab's own on all three axes.
eng::Ref<eng::SceneObject> CopyWarpItem(const eng::Ref<eng::SceneObject>& prefab, eng::Transform* parent, float scale,
                                        const eng::Object* context) {
    if (!prefab || !parent) {
        eng::log::error("异常。UIWarpContent addChild(goPrefab = null  || parent = null)", context);
        return {};
    }
    eng::Ref<eng::SceneObject> copy = eng::instantiate(*prefab, parent, false);
    if (!copy) return {};
    copy->set_layer(parent->owner().layer());
    copy->transform().set_local_scale({scale, scale, scale});
    return copy;
}

eng::Ref<eng::SceneObject> UIWarpContent::addChild(const eng::Ref<eng::SceneObject>& prefab, eng::Transform* parent) {
    return CopyWarpItem(prefab, parent, itemScale, &owner());
}

void UIWarpContent::RefreshItems() {
    // Iterates over a copy because the binding callback may change listItem, which would
    // invalidate the loop.
    auto live = listItem;
    for (auto& it : live)
        if (it) it->SetIndex(it->Index(), false);
}

void UIWarpContent::RefreshItemAt(int index) {
    auto live = listItem;
    for (auto& it : live)
        if (it && it->Index() == index) it->SetIndex(index, false);
}

// d may equal dataCount, which appends. The data must already hold the new entry, as items are
// bound during the call.
void UIWarpContent::AddItem(int d) {
    if (d < 0 || d > dataCount) return;
    // Judged against the old count. If the last entry is live, the items from d on move up one and
    // the window check fills the gap: with 0 to 4 live and d = 2, items 2, 3, 4 become 3, 4, 5 and
    // entry 2 is created. Otherwise they keep their numbers and only show the shifted data.
    bool lastShown = false;
    for (auto& it : listItem)
        if (it && it->Index() >= dataCount - 1) lastShown = true;
    setDataCount(dataCount + 1);
    auto live = listItem;
    for (auto& it : live)
        if (it && it->Index() >= d) it->SetIndex(lastShown ? it->Index() + 1 : it->Index(), false);
    if (lastShown) setUpdateRectItem(currentLine());
}

void UIWarpContent::DelItem(int d) {
    if (d < 0 || d >= dataCount) return;
    // Both numbers are taken before anything changes and decide below whether the freed item is
    // parked or destroyed. With 20 entries, 3 to 7 live and d = 5, the item is parked, 6 and 7
    // become 5 and 6, and the window check creates entry 7.
    int k = static_cast<int>(listItem.size()), n = dataCount;
    setDataCount(n - 1);
    for (int i = static_cast<int>(listItem.size()) - 1; i >= 0; --i) {
        UIWarpContentItem* it = listItem[i].get();
        if (!it) continue;
        if (it->Index() == d) {
            listItem.erase(listItem.begin() + i);
            if (k < n) {
                it->SetIndex(-1, false);
                unUseItem.push_back(it);
            } else {
                eng::destroy(it->owner());
            }
        } else if (it->Index() > d) {
            it->SetIndex(it->Index() - 1, false);
        }
    }
    setUpdateRectItem(currentLine());
}

// Each call jumps half of the remaining way at once: from 0.2 towards 0.8 it lands on 0.5, and a
// second call on 0.65.
void UIWarpContent::MoveScrollRect(float x) {
    if (!scrollRect) return;
    float from = scrollRect->horizontal_normalized_position();
    // The smooth step at its midpoint lands halfway between the two.
    float t = 0.5f * 0.5f * (3 - 2 * 0.5f);
    scrollRect->set_horizontal_normalized_position(from + (x - from) * t);
}

// The count and the content size stay, so scrolling to another line fills the window again.
void UIWarpContent::ClearAll() {
    for (auto& it : listItem)
        if (it) eng::destroy(it->owner());
    listItem.clear();
    unUseItem.clear();
}
