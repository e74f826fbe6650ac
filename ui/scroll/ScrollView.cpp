/*
 * Init fills the list from the left end to the right end, and Move sends each item to its
 * neighbour's place. The list keeps its order; only left and right step round it. Drawing order is
 * built in two steps: EnterOrder gives an item a slot according to its scale, and ApplyOrder turns
 * the slots into sibling indices and empties them. Move does nothing until the list holds exactly
 * itemAmount living items.
 */
#include "ui/scroll/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/shortcuts.h"

float ScrollView::FactorAt(int depth) const { return static_cast<float>(std::pow(static_cast<double>(scale), depth)); }

int ScrollView::Wrap(int i) const {
    int n = itemAmount;
    // The remainder of a negative number is negative in C++: for n = 5, -1 gives -1, then 4 after
    // the addition.
    return n > 0 ? ((i % n) + n) % n : 0;
}

int ScrollView::DepthOf(float horizontalScale) const {
    // The exact power when there is one; otherwise (an item stopped between
    // places) the nearest, so a slot is always found.
    int best = 0;
    float bestGap = -1;
    for (int d = 0; d <= itemAmount / 2; ++d) {
        float f = FactorAt(d);
        if (f == horizontalScale) return d;
        float gap = std::fabs(f - horizontalScale);
        if (bestGap < 0 || gap < bestGap) {
            best = d;
            bestGap = gap;
        }
    }
    return best;
}

void ScrollView::Init() {
    left = 0;
    right = itemAmount - 1;
    canvas = eng::Scenes::find("Canvas");
    sortArray.assign(static_cast<size_t>(std::max(0, itemAmount)), {});
    int h = (itemAmount - 1) / 2;
    eng::Vec3 step{static_cast<float>(xOffset), static_cast<float>(yOffset), 0};
    // Counts down so that the outermost item is created first: five places get the factors 0.64,
    // 0.8, 1, 0.8, 0.64 at the default scale.
    for (int p = h; p >= 1; --p) CreateItem(middlePos - step * static_cast<float>(p), FactorAt(p));
    CreateItem(middlePos, 1);
    for (int p = 1; p <= h; ++p) CreateItem(middlePos + step * static_cast<float>(p), FactorAt(p));
    ApplyOrder();
}

void ScrollView::CreateItem(eng::Vec3 place, float factor) {
    if (!itemPrefab) return;
    eng::Ref<eng::SceneObject> item =
        eng::instantiate(*itemPrefab, canvas ? &canvas->transform() : nullptr, false);
    if (!item) return;
    eng::Transform& t = item->transform();
    t.set_local_position(place);
    t.set_local_scale(t.local_scale() * factor);
    EnterOrder(*item, t.local_scale().x);
    list.push_back(item);
}

void ScrollView::EnterOrder(eng::SceneObject& item, float horizontalScale) {
    int n = static_cast<int>(sortArray.size());
    int m = itemAmount / 2;
    int d = DepthOf(horizontalScale);
    // Two items share each depth but the middle one; the first to come takes the lower slot. With
    // five places, depth 2 fills slots 0 and 2, depth 1 fills 1 and 3, and the middle gets 4, in
    // front of the rest.
    int slot = d == 0 ? 2 * m : (sortArray[static_cast<size_t>(std::clamp(m - d, 0, n - 1))] ? m - d + m : m - d);
    if (slot < 0 || slot >= n) return;
    sortArray[static_cast<size_t>(slot)] = &item;
}

void ScrollView::ApplyOrder() {
    for (size_t i = 0; i < sortArray.size(); ++i)
        if (eng::SceneObject* o = sortArray[i].get()) o->transform().set_sibling_index(static_cast<int>(i));
    // EnterOrder tells the first of a pair from the second by an empty slot, so nothing may be
    // left over for the next round.
    for (auto& slot : sortArray) slot = {};
}

void ScrollView::Move(int direction) {
    int n = itemAmount;
    if ((direction != 1 && direction != -1) || static_cast<int>(list.size()) != n || n < 1) return;
    for (auto& r : list)
        if (!r) return;
    auto at = [&](int i) -> eng::SceneObject& { return *list[static_cast<size_t>(i)]; };
    int from = direction == 1 ? left : right;  // the end whose place the wrapping item takes
    int wraps = direction == 1 ? right : left;
    eng::Vec3 remembered = at(from).transform().position();
    // Entered first, so the wrapping item gets the lower slot of the outer pair and passes behind
    // the others. Both ends have the same scale, so it needs no scale tween.
    EnterOrder(at(wraps), at(wraps).transform().local_scale().x);
    for (int i = 0; i < n - 1; ++i) {
        int k = direction == 1 ? Wrap(left + i) : Wrap(right - i);
        int to = Wrap(k + direction);
        eng::Transform& target = at(to).transform();
        // Read before the neighbour's own tween starts, which happens in the next pass or, for the
        // wrapping item, after the loop.
        eng::Vec3 pos = target.position(), size = target.local_scale();
        eng::tween::move(at(k).transform(), pos, time);
        eng::tween::scale(at(k).transform(), size, time);
        EnterOrder(at(k), size.x);
    }
    eng::tween::move(at(wraps).transform(), remembered, time);
    // With five items, Move(1) takes left from 0 to 4 and right from 4 to 3: the item that wrapped
    // is now the left end.
    left = Wrap(left - direction);
    right = Wrap(right - direction);
    ApplyOrder();
}
