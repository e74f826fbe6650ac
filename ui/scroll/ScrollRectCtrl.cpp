/*
 * ScrollRectCtrl finds its grid when it wakes, and its sizing and paging work from that grid and
 * the content, doing nothing when either is missing. ItemScrollCtrl::Init stores the counts and
 * callbacks, then BuildSlots matches the slots to the item count, sizes the content, measures it
 * and asks for the first row views. That order matters, because the content's size comes from the
 * number of its children. From then on OnScorllRectValueChange turns the scroll position into a
 * first row and hands it to the owner along with the previous one.
 */
#include "ui/scroll/ScrollRectCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/tween/shortcuts.h"
#include "framework/LogicUtils.h"

// ---------------------------------------------------------------- ScrollRectCtrl

void ScrollRectCtrl::awake() {
    eng::GridLayoutGroup* grid = owner().get_in_children<eng::GridLayoutGroup>();
    gridlayoutGroup = grid;
    if (grid) content = eng::LayoutRect::of(grid->owner());
}

void ScrollRectCtrl::start() {
    ZRScrollRect::start();
    SetConnectSizeDelta();
}

int ScrollRectCtrl::Lines() const {
    eng::GridLayoutGroup* grid = gridlayoutGroup.get();
    eng::LayoutRect* c = content.get();
    if (!grid || !c) return 0;
    int n = c->owner().transform().child_count();
    // A constraint count below 1 counts as 1: a line holds at least one child.
    int per = std::max(1, grid->constraint_count);
    // Rounds up: 7 children at 3 per line give (7 + 2) / 3 = 3 lines, and no children give 0.
    return (n + per - 1) / per;
}

void ScrollRectCtrl::SetConnectSizeDelta() {
    eng::GridLayoutGroup* grid = gridlayoutGroup.get();
    eng::LayoutRect* c = content.get();
    if (!grid || !c) return;
    float lines = static_cast<float>(Lines());
    float count = static_cast<float>(std::max(1, grid->constraint_count));
    eng::Vec2 cell = grid->cell_size, spacing = grid->spacing;
    const eng::RectOffset& pad = grid->padding;
    // Spacing lies between lines: an empty grid has none (never a negative size).
    float gaps = std::max(0.0f, lines - 1);
    float width, height;
    // With a fixed row count the lines are columns and the content grows in width; otherwise they
    // are rows and it grows in height. Three lines of 100 with spacing 10 take 300 + 20 along the
    // growing axis, before any padding added here.
    if (grid->constraint == eng::GridLayoutGroup::Constraint::FixedRowCount) {
        width = cell.x * lines + spacing.x * gaps + pad.left + pad.right;
        height = cell.y * count + pad.top + pad.bottom;
    } else {
        width = cell.x * count;
        height = cell.y * lines + spacing.y * gaps;
    }
    c->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, width);
    c->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, height);
}

void ScrollRectCtrl::Slide(int direction) {
    eng::GridLayoutGroup* grid = gridlayoutGroup.get();
    eng::LayoutRect* c = content.get();
    if (!grid || !c || Lines() < 1) return;
    eng::Transform& t = c->owner().transform();
    float d = static_cast<float>(direction);
    // One page is a cell plus its gap: with cell 100 and spacing 10, direction -1 takes x from 0
    // to -110.
    if (horizontal) eng::tween::move_local_x(t, t.local_position().x + (grid->cell_size.x + grid->spacing.x) * d, 0.3f);
    if (vertical) eng::tween::move_local_y(t, t.local_position().y + (grid->cell_size.y + grid->spacing.y) * d, 0.3f);
}

// The shift is the length of all the lines, each with its spacing, less the view. Ten cells of 100
// with spacing 10, no padding and a view of 400 give total = 50 + 900 + 100 = 1050, set against
// 400 - 50 = 350, so the content moves by 700. The content itself is 1090 long, so that ends one
// spacing past the last cell.
void ScrollRectCtrl::SetScrollMaxValue(int direction) {
    eng::GridLayoutGroup* grid = gridlayoutGroup.get();
    eng::LayoutRect* c = content.get();
    eng::LayoutRect* own = viewRect();
    int lineCount = Lines();
    if (!grid || !c || !own || lineCount < 1) return;
    float lines = static_cast<float>(lineCount), d = static_cast<float>(direction);
    eng::Transform& t = c->owner().transform();
    eng::Rect r = own->rect();
    const eng::RectOffset& pad = grid->padding;
    if (horizontal) {
        float half = grid->cell_size.x / 2;
        float total = half + grid->cell_size.x * (lines - 1) + grid->spacing.x * lines + pad.left + pad.right;
        if (r.width - half >= total) return;
        eng::Vec3 p = t.local_position();
        t.set_local_position({p.x - (total - (r.width - half)) * d, p.y, p.z});
    }
    if (vertical) {
        float half = grid->cell_size.y / 2;
        float total = half + grid->cell_size.y * (lines - 1) + grid->spacing.y * lines + pad.top + pad.bottom;
        if (r.height - half >= total) return;
        eng::Vec3 p = t.local_position();
        // Added here but subtracted for x: later rows come into view as the content moves up,
        // later columns as it moves left.
        t.set_local_position({p.x, p.y + (total - (r.height - half)) * d, p.z});
    }
}

// ---------------------------------------------------------------- ItemScrollCtrl

void ItemScrollCtrl::Init(int initCount, int itemCount, CreateShowItemCallBack createShowItemCallBack,
                          ItemScrollCallBack scrollItemCallBack) {
    // Holds off OnScorllRectValueChange while the slots and the content size are changing;
    // BuildSlots sets it again at the end.
    _isInitFinish = false;
    _initShowItemCount = std::min(initCount, itemCount);
    // The value a list at its top produces: OnScorllRectValueChange gets row 0 there and takes 2
    // off.
    _lastIdx = -2;
    _itemCount = itemCount;
    _createShowItemCallBack = std::move(createShowItemCallBack);
    _scrollItemCallBack = std::move(scrollItemCallBack);
    BuildSlots();
}

void ItemScrollCtrl::BuildSlots() {
    ScrollRectCtrl* scroll = ScrollCtrl.get();
    eng::SceneObject* container = ItemContainer.get();
    if (scroll)
        if (eng::LayoutRect* c = scroll->content.get()) c->owner().transform().set_local_position({});
    // Slots are kept from one Init to the next, so those whose object is gone must leave the list
    // before the missing ones are counted.
    std::erase_if(_itemParentList, [](const eng::Ref<eng::SceneObject>& r) { return r.is_none(); });
    // One try per missing row: a missing template adds no slot and is logged each time.
    int missing = _itemCount - static_cast<int>(_itemParentList.size());
    for (int i = 0; i < missing && container; ++i) {
        eng::Ref<eng::SceneObject> slot = LogicUtils::AddGameObjectChild(&container->transform(), kSlotTemplate);
        if (slot) _itemParentList.push_back(slot);
    }
    // Surplus slots go at once, so the content is sized without them.
    while (static_cast<int>(_itemParentList.size()) > std::max(0, _itemCount)) {
        if (eng::SceneObject* o = _itemParentList.back().get()) eng::destroy_now(*o);
        _itemParentList.pop_back();
    }
    if (scroll) {
        scroll->SetConnectSizeDelta();
        eng::GridLayoutGroup* grid = scroll->gridlayoutGroup.get();
        _itemHeight = grid ? grid->cell_size.y : 0;
        float viewHeight = ScrollCtrlRect ? ScrollCtrlRect->rect().height : 0;
        // A partly visible row counts as a whole one: a view of 500 over rows of 120 gives 5. A
        // row height of 0 gives 0, and scrolling is then ignored.
        _showCount = _itemHeight > 0 ? static_cast<int>(std::ceil(viewHeight / _itemHeight)) : 0;
        float contentHeight = scroll->content ? scroll->content->rect().height : 0;
        _itemListMaxHeight = contentHeight - _itemHeight * static_cast<float>(_showCount);
    }
    // Views are made for the first rows only, and for fewer when the slot template could not be
    // added.
    if (_createShowItemCallBack)
        for (int i = 0; i < _initShowItemCount && i < static_cast<int>(_itemParentList.size()); ++i)
            _createShowItemCallBack(_itemParentList[i].get(), ItemHideContainer.get(), i);
    _isInitFinish = true;
}

void ItemScrollCtrl::OnScorllRectValueChange(eng::Vec2 value) {
    if (_itemCount == 0 || _itemParentList.empty() || !_isInitFinish || !(_itemHeight > 0)) return;
    // value.y is 1 at the top and 0 at the bottom. With a scroll length of 11400 and rows of 120,
    // y = 0.9 gives 9.5, so r is 9 and the window starts at row 7.
    int r = static_cast<int>(std::floor((1 - value.y) * _itemListMaxHeight / _itemHeight));
    if (_scrollItemCallBack)
        _scrollItemCallBack(_itemParentList, ItemHideContainer.get(), r - 2, _lastIdx, _initShowItemCount);
    // Stored after the call, so that the callback still receives the previous window.
    _lastIdx = r - 2;
}

void RegisterScrollTemplateComponents() {
    using eng::Json;
    using eng::assets::TemplateReader;
    eng::assets::register_component<ScrollRectCtrl>("ScrollRectCtrl", [](ScrollRectCtrl& c, const Json& s, TemplateReader&) {
        c.horizontal = TemplateReader::flag(s, "horizontal", true);
        c.vertical = TemplateReader::flag(s, "vertical", true);
    });
}
