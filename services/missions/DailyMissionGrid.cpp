/*
 * Stacks the rows of the daily list from top to bottom and resizes the grid to their total height.
 * A completed row slides out sideways; it is then removed, and a new row is added in its place at
 * the end.
 */
#include "services/missions/DailyMissionGrid.h"

#include "data/ZRResources.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"

namespace {

// Where a row of rectangle `r` stands when `s` is the height down to its bottom.
eng::Vec2 DailyRowPlace(const eng::LayoutRect& rect, float s) {
    const eng::Rect r = rect.rect();
    // The rectangle's x and y are its left and bottom edges measured from the pivot. Taking them
    // off puts the left edge at minus half the width and the bottom at -s, whatever the pivot is.
    return {-r.width * 0.5f - r.x, -s - r.y};
}

}  // namespace

void DailyMissionGrid::OnCreate() {
    if (!resource) resource = ZRResources::Load<eng::SceneObject>(kItemTemplate, true);
    UIGrid::OnCreate();
}

float DailyMissionGrid::height() const {
    auto* self = eng::LayoutRect::of(*gameObject);
    return self ? self->size_delta().y : 0;
}

void DailyMissionGrid::Layout() {
    float s = 0;
    for (const Hot<UIBase>& handle : items) {
        auto item = handle.lock();
        eng::LayoutRect* rect = item && item->gameObject ? eng::LayoutRect::of(*item->gameObject) : nullptr;
        if (!rect) continue;
        // The spacing comes before each row: two rows 100 high have their bottoms at 120 and 240.
        s += rect->rect().height + kSpacing;
        eng::tween::anchored(*rect, DailyRowPlace(*rect, s), kLayoutTime);
    }
    if (auto* self = gameObject ? eng::LayoutRect::of(*gameObject) : nullptr)
        self->set_size_delta({self->size_delta().x, s});
}

void DailyMissionGrid::Complete(UIBase* item) {
    eng::LayoutRect* rect = item && item->gameObject ? eng::LayoutRect::of(*item->gameObject) : nullptr;
    if (!rect) return;
    // Grid, row and rectangle are held through handles checked on use, because the row may be gone
    // before the slide ends.
    std::weak_ptr<DailyMissionGrid> weak = std::static_pointer_cast<DailyMissionGrid>(shared_from_this());
    Hot<UIBase> row(std::static_pointer_cast<UIBase>(item->shared_from_this()));
    eng::Ref<eng::LayoutRect> moved(rect);
    auto slide = eng::tween::to([moved] { return moved ? moved->anchored_position().x : 0.f; },
                                [moved](float x) {
                                    if (moved) moved->set_anchored_position({x, moved->anchored_position().y});
                                },
                                kSlideX, kSlideTime);
    auto seq = eng::tween::sequence();
    seq->append(slide);
    seq->append_callback([weak, row] {
        auto self = weak.lock();
        auto done = row.lock();
        if (!self || IsNone(self) || !done) return;
        self->Remove(done.get());
        std::shared_ptr<UIBase> added = self->Add();
        eng::LayoutRect* r = added && added->gameObject ? eng::LayoutRect::of(*added->gameObject) : nullptr;
        // Set directly, without a tween, so the new row does not travel in from the template's
        // position.
        if (r) r->set_anchored_position(DailyRowPlace(*r, self->height()));
    });
}
