/*
 * Keeps one cell per owned card under a scrolling grid but gives a card face only to a limited
 * number of them, handing those faces on to cells that come into view. Building sorts the cards
 * and fills the grid over several frames; later, a scroll event or a finished slide tests cells
 * against the camera and moves faces. Cards entering or leaving a deck slot go to their new sorted
 * place while their neighbours slide. These paths share cached cell lists, which follow the grid's
 * child order and are refilled when stale.
 */
#include "cards/collection/CardGroupHeapList.h"

#include <algorithm>

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/collection/CardGroupCorpsList.h"
#include "cards/collection/CardGroupLayout.h"
#include "cards/collection/CardInfoCtrl.h"
#include "cards/collection/CorpsInfoCtrl.h"
#include "engine/log.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRUtils.h"
#include "ui/core/UIRoot.h"

// Holding a pointer is not enough: one for which IsNone is true counts as no face, so the cell can
// be handed another.
bool CardGroupHeapListItem::HasFace() const { return cardCtrl && !IsNone(cardCtrl); }

void CardGroupHeapList::RegisterMembers(eng::rt::ClassBuilder<CardGroupHeapList>& c) {
    c.field("layout", &CardGroupHeapList::layout);
}

// ---------------------------------------------------------------- order

bool CardGroupHeapList::InCorps(const CardHeroModel& hero) const {
    // Without a corps list no card counts as being in a slot, and the order falls back to power
    // and pcid alone.
    return _corpsListCtrl && _corpsListCtrl->JudgeIsInCorps(hero.pcid);
}

// Negative means a is shown before b. Slot cards come first, then higher power. SortedCards
// repeats this order in its own comparison, so a change here must be made there too, or single
// moves and full builds would disagree about a card's place.
int CardGroupHeapList::CardSortCondition(const CardHeroModel& a, const CardHeroModel& b) const {
    const bool inA = InCorps(a), inB = InCorps(b);
    if (inA != inB) return inA ? -1 : 1;
    if (a.fightingWithoutGroup != b.fightingWithoutGroup) return b.fightingWithoutGroup > a.fightingWithoutGroup ? 1 : -1;
    // Equal power: the pcid decides, so no two cards ever compare equal.
    return a.pcid.compare(b.pcid) < 0 ? -1 : (a.pcid == b.pcid ? 0 : 1);
}

std::vector<std::shared_ptr<CardHeroModel>> CardGroupHeapList::SortedCards() const {
    std::vector<std::shared_ptr<CardHeroModel>> cards;
    auto module = Modules::CardModule();
    if (!module) return cards;
    // The slot test once per card, then the order of CardSortCondition.
    struct Key {
        // Holds the result of InCorps, which would otherwise be asked again in each comparison of
        // the sort.
        bool inCorps;
        const CardHeroModel* card;
        std::shared_ptr<CardHeroModel> owner;
    };
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(module->dicAllCards().Count()));
    for (const auto& [pcid, card] : module->dicAllCards())
        if (card) keys.push_back({InCorps(*card), card.get(), card});
    // Slot cards with power 500 and 900 and heap cards with 300 and 1200 come out as 900, 500,
    // 1200, 300: being in a slot outweighs any power.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.inCorps != b.inCorps) return a.inCorps;
        if (a.card->fightingWithoutGroup != b.card->fightingWithoutGroup)
            return a.card->fightingWithoutGroup > b.card->fightingWithoutGroup;
        return a.card->pcid < b.card->pcid;
    });
    cards.reserve(keys.size());
    for (auto& key : keys) cards.push_back(std::move(key.owner));
    return cards;
}

// ---------------------------------------------------------------- building

void CardGroupHeapList::Init(std::shared_ptr<CardGroupModel> curGroup, std::function<void()> callback) {
    ZRTimeStatistic timing(LANG(312));
    // Set before the build starts, because both the sort order and the look of each face ask this
    // list which cards are in slots.
    if (gameObject) _corpsListCtrl = HotGameObjectExt::GetHotComponent<CardGroupCorpsList>(*gameObject);
    _curGroup = std::move(curGroup);
    auto grid = layout.lock();
    _scroll = {};
    // Walks up from the grid's own transform and takes the nearest ScrollRect, so the grid may sit
    // at any depth below it.
    for (eng::Transform* t = grid && grid->transform ? grid->transform.get() : nullptr; t; t = t->parent())
        if (auto* scroll = t->owner().get<eng::ScrollRect>()) {
            _scroll = eng::Ref<eng::ScrollRect>(scroll);
            break;
        }
    timing.Record(LANG(313));
    if (_scroll) {
        // Init can run again on the same scroll view; without this each run would add another
        // listener and one scroll event would be handled several times.
        _scroll->on_value_changed.remove_all_listeners();
        std::weak_ptr<CardGroupHeapList> weak = std::static_pointer_cast<CardGroupHeapList>(shared_from_this());
        _scroll->on_value_changed.add_listener([weak](eng::Vec2 pos) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnScrollMoved(pos);
        });
    }
    if (grid && grid->transform) {
        // The loop ends only because destroy_now takes the child away at once; a deferred destroy
        // would leave child_count unchanged.
        eng::Transform& content = *grid->transform;
        while (content.child_count() > 0) eng::destroy_now(content.child(content.child_count() - 1).owner());
    }
    // The map and lists hold raw pointers to the cells just destroyed, so they are emptied
    // together with them.
    _cellOf.clear();
    _cells.clear();
    _cellObjects.clear();
    _cellTransforms.clear();
    _cellsStale = true;
    timing.Record(LANG(314));
    // An earlier build may still be waiting between frames; it has to stop, or it would add its
    // remaining cells to the new heap.
    StopCoroutine(_tempCoroutine);
    _tempCoroutine = StartCoroutine(YieldShowCardFace(std::move(callback)));
    timing.EndsWithPrint(LANG(315), false);
}

// Spreads the build over frames by pausing after each even index. With five cards it creates cell
// 0, then 1 and 2, then 3 and 4, and calls back after the last pause. Until then the heap holds
// fewer cells than there are cards.
eng::Routine CardGroupHeapList::YieldShowCardFace(std::function<void()> callback) {
    const auto cards = SortedCards();
    const int count = static_cast<int>(cards.size());
    auto grid = layout.lock();
    if (grid) grid->Init(kCellWidth, kHeadSpace, kTailSpace, count);
    // Only the first cells in sorted order start with a face; the rest stay empty until scrolling
    // or a move hands them one.
    const int faces = std::min(_maxCountLoad, count);
    for (int i = 0; i < count; ++i) {
        CreateItem(cards[static_cast<size_t>(i)], i >= faces);
        if (grid) grid->AddOneGrid(i);
        if (i % 2 == 0) co_await eng::next_frame();
    }
    if (callback) callback();
}

// Returns null without a grid or hero. With onlyEmpty, or when the face cannot be created, the
// cell is still returned and simply has no face. Drag and drop are set up on the face, not on the
// cell, so they travel with it when it is reused.
CardGroupHeapList::Item CardGroupHeapList::CreateItem(std::shared_ptr<CardHeroModel> hero, bool onlyEmpty) {
    auto grid = layout.lock();
    if (!grid || !grid->transform || !hero) return nullptr;
    eng::Ref<eng::SceneObject> cell = eng::SceneObject::create("item_" + hero->name(), grid->transform.get());
    cell->add<eng::LayoutRect>();
    cell->transform().set_local_position({});
    cell->transform().set_local_scale(eng::Vec3::one());
    auto item = HotGameObjectExt::AddHotComponent<CardGroupHeapListItem>(*cell);
    if (!item) return nullptr;
    item->hero = std::move(hero);
    _cellOf[cell.get()] = item;
    _cellsStale = true;
    // Room for the face it may be handed, so a hand-off while scrolling allocates nothing.
    cell->transform().reserve_children(1);
    if (onlyEmpty) return item;
    auto face = CardInfoCtrl::CreateCardInfo(&cell->transform(), CardBelongType::CardgroupSceneInHeap, nullptr);
    if (!face) return item;
    FillFace(*face, item->hero);
    face->InitDragCtrl(ZRDragDirection::Vertical, static_cast<int>(CardGroupAreaFlag::HeapCard));
    face->InitDropCtrl(static_cast<int>(CardGroupAreaFlag::HeapCard));
    item->cardCtrl = face;
    return item;
}

// The shown deck is passed only for a card in one of its slots; other cards are drawn without a
// deck.
void CardGroupHeapList::FillFace(CardInfoCtrl& face, const std::shared_ptr<CardHeroModel>& hero) {
    const bool inCorps = hero && InCorps(*hero);
    face.RefreshUI(hero, true, inCorps, inCorps ? _curGroup : nullptr);
}

// ---------------------------------------------------------------- queries

const std::vector<CardGroupHeapList::Item>& CardGroupHeapList::Cells() const {
    auto grid = layout.lock();
    const eng::Transform* content = grid && grid->transform ? grid->transform.get() : nullptr;
    const int count = content ? content->child_count() : 0;
    if (!_cellsStale && static_cast<int>(_cells.size()) == count) return _cells;
    _cells.clear();
    _cellObjects.clear();
    _cellTransforms.clear();
    _cells.reserve(static_cast<size_t>(count));
    _cellObjects.reserve(static_cast<size_t>(count));
    _cellTransforms.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        eng::SceneObject& cell = content->child(i).owner();
        const auto it = _cellOf.find(&cell);
        // The map saves a component lookup for cells made by CreateItem; a child it does not know
        // is looked up and may give a null entry, which users of the list have to skip.
        _cells.push_back(it != _cellOf.end() ? it->second
                                             : HotGameObjectExt::GetHotComponent<CardGroupHeapListItem>(cell));
        _cellObjects.push_back(&cell);
        _cellTransforms.push_back(&cell.transform());
    }
    _cellsStale = false;
    return _cells;
}

int CardGroupHeapList::ItemCount() const { return static_cast<int>(Cells().size()); }

CardGroupHeapList::Item CardGroupHeapList::ItemAt(int index) const {
    const auto& cells = Cells();
    return index >= 0 && index < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(index)] : nullptr;
}

std::vector<CardGroupHeapList::Item> CardGroupHeapList::GetItems() const {
    std::vector<Item> items;
    const int count = ItemCount();
    for (int i = 0; i < count; ++i)
        if (auto item = ItemAt(i)) items.push_back(std::move(item));
    return items;
}

std::vector<std::shared_ptr<CardHeroModel>> CardGroupHeapList::GetCardHeroModelsInHeap() const {
    std::vector<std::shared_ptr<CardHeroModel>> heroes;
    for (const auto& item : GetItems()) heroes.push_back(item->hero);
    return heroes;
}

CardGroupHeapList::Item CardGroupHeapList::GetHeapItem(const std::string& pcid) const {
    for (const Item& item : Cells())
        if (item && item->hero && item->hero->pcid == pcid) return item;
    return nullptr;
}

int CardGroupHeapList::GetChildLayoutIndex(const CardGroupHeapListItem& heapItem) const {
    return heapItem.transform ? heapItem.transform->sibling_index() : -1;
}

// The stale mark is needed because reordering leaves the child count as it was, so Cells() could
// not notice the change by itself.
void CardGroupHeapList::SetChildLayoutIndex(const CardGroupHeapListItem& heapItem, int layoutIndex) {
    if (auto grid = layout.lock(); grid && heapItem.transform) grid->SetChildIndex(*heapItem.transform, layoutIndex);
    _cellsStale = true;
}

void CardGroupHeapList::ExchangeChildIndex(const CardGroupHeapListItem& fromItem, const CardGroupHeapListItem& toItem) {
    // Both indices are read before either cell moves, since the first move shifts the cells
    // between. Exchanging B and D in A B C D gives A C D B, then A D C B.
    const int from = GetChildLayoutIndex(fromItem), to = GetChildLayoutIndex(toItem);
    SetChildLayoutIndex(fromItem, to);
    SetChildLayoutIndex(toItem, from);
}

CardGroupHeapList::Item CardGroupHeapList::HolderOf(const std::shared_ptr<CardInfoCtrl>& face) const {
    if (!face) return nullptr;
    for (const Item& item : Cells())
        if (item && item->cardCtrl == face) return item;
    return nullptr;
}

// ---------------------------------------------------------------- moves

void CardGroupHeapList::MoveToGridPosition(const Item& item, bool immediately, std::function<void()> callback) {
    auto grid = layout.lock();
    if (!item || !grid || !item->transform) return;
    if (item->HasFace() && item->cardCtrl->transform) {
        // The cell goes on from where its face was (a released drag).
        item->transform->set_position(item->cardCtrl->transform->position());
        // Moving the cell carried its child face along; zeroing the local position puts the face
        // back on the cell, at the spot where it was released.
        item->cardCtrl->transform->set_local_position({});
    }
    std::weak_ptr<CardGroupHeapList> weak = std::static_pointer_cast<CardGroupHeapList>(shared_from_this());
    grid->MoveToGridPosition(*item->transform, immediately, [weak, item, callback](bool toLeft) {
        if (callback) callback();
        if (auto self = weak.lock(); self && !IsNone(self)) self->CheckItemInView(item, toLeft);
    });
}

void CardGroupHeapList::MoveToGridPosition(int itemIndex, bool immediately, std::function<void()> callback) {
    MoveToGridPosition(ItemAt(itemIndex), immediately, std::move(callback));
}

// Moves the cells from..to, both included, to their places and calls moveFinished once, when the
// last one arrives. An empty range returns at once without calling it.
void CardGroupHeapList::SlideRange(int from, int to, std::function<void()> moveFinished) {
    if (to < from) return;
    // Shared by the callbacks, which outlive this call and may finish in any order; for cells 2 to
    // 5 it starts at 4.
    auto left = std::make_shared<int>(to - from + 1);
    for (int i = from; i <= to; ++i)
        MoveToGridPosition(i, false, [left, moveFinished] {
            if (--*left == 0 && moveFinished) moveFinished();
        });
}

// Tries the right edge of the faced cells first, then the left. The face is taken by value because
// ReuseCard clears the holder's pointer, and a reference to that very field would become empty
// halfway through.
void CardGroupHeapList::HandToCellBesideFaces(std::shared_ptr<CardInfoCtrl> face) {
    Item empty = GetEmptyItemNearLoadHeap(true);
    if (!empty) empty = GetEmptyItemNearLoadHeap(false);
    if (empty) ReuseCard(empty, face);
}

// Moves a card that left its slot to the right, to its place in the sorted order. The corps list
// must already have dropped the card, because SortedCards would otherwise still place it among the
// slot cards.
void CardGroupHeapList::MoveCorpsCardToSortedPos(const std::shared_ptr<CorpsInfoCtrl>&, const Item& corpHeapItem,
                                                 std::function<void()> moveFinished) {
    if (!corpHeapItem || !corpHeapItem->hero) return;
    const auto sorted = SortedCards();
    int newIndex = -1;
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i]->pcid == corpHeapItem->hero->pcid) newIndex = static_cast<int>(i);
    const int count = ItemCount();
    // The sorted list covers all owned cards while the heap may still be under construction, so
    // the index can lie beyond the existing cells.
    if (newIndex < 0 || newIndex >= count) {
        eng::log::error("ERROR newIndex: " + std::to_string(newIndex) + ", items.Count：" + std::to_string(count));
        return;
    }
    const Item target = ItemAt(newIndex);
    // Read before the reorder, after which newIndex refers to the moved card itself.
    const bool targetFaceless = !target || !target->HasFace();
    // The target lies among the faced cells, so a faceless card takes the leftmost face before it
    // starts to slide.
    if (!targetFaceless && !corpHeapItem->HasFace()) ReuseCard(corpHeapItem, GetHeapFirstLoadedCard(false));
    const int oldIndex = GetChildLayoutIndex(*corpHeapItem);
    SetChildLayoutIndex(*corpHeapItem, newIndex);
    std::weak_ptr<CardGroupHeapList> weak = std::static_pointer_cast<CardGroupHeapList>(shared_from_this());
    MoveToGridPosition(corpHeapItem, false, [weak, corpHeapItem, targetFaceless] {
        auto self = weak.lock();
        if (!self || IsNone(self) || !targetFaceless || !corpHeapItem->HasFace()) return;
        // It landed beyond the faces: its face goes to the faceless cell beside them.
        self->HandToCellBesideFaces(corpHeapItem->cardCtrl);
    });
    ZRUtils::Assert(newIndex >= oldIndex,
                    "newIndex:" + std::to_string(newIndex) + ", oldIndex:" + std::to_string(oldIndex));
    // The cells between closed up by one. For a move from 1 to 4, the former cells 2, 3 and 4 now
    // have indices 1, 2 and 3 and slide there.
    SlideRange(oldIndex, newIndex - 1, std::move(moveFinished));
}

// Moves a heap card that entered a slot to the left, to its sorted place. The corps list must
// already count it as placed, since the comparison asks for that.
void CardGroupHeapList::MoveCardHeapItemToSortedPos(const std::shared_ptr<CardInfoCtrl>& dragHeapCard,
                                                    std::function<void()> moveFinished) {
    const Item item = HolderOf(dragHeapCard);
    if (!item || !item->hero) return;
    int newIndex = 0;
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        const Item other = ItemAt(i);
        if (!other || !other->hero || other->hero->pcid == item->hero->pcid) continue;
        // The place is just after the last cell that sorts before the card. If slot cards with
        // power 900 and 500 are at 0 and 1 and a card with 700 comes from index 5, only the first
        // precedes it, giving 1; cells 2 to 5 then slide.
        if (CardSortCondition(*other->hero, *item->hero) <= 0) newIndex = i + 1;
    }
    const Item target = ItemAt(newIndex);
    // The card is about to land among faceless cells, so its face goes to the edge of the faced
    // ones. This comes before the reorder, as the search depends on which cells are neighbours
    // now.
    if (target && !target->HasFace() && item->HasFace()) HandToCellBesideFaces(item->cardCtrl);
    const int oldIndex = GetChildLayoutIndex(*item);
    SetChildLayoutIndex(*item, newIndex);
    MoveToGridPosition(item, true, nullptr);
    ZRUtils::Assert(oldIndex >= newIndex,
                    "newIndex:" + std::to_string(newIndex) + ", oldIndex:" + std::to_string(oldIndex));
    SlideRange(newIndex + 1, oldIndex, std::move(moveFinished));
}

// ---------------------------------------------------------------- face recycling

std::shared_ptr<CardInfoCtrl> CardGroupHeapList::GetHeapFirstLoadedCard(bool reverse) const {
    const auto& cells = Cells();
    const size_t count = cells.size();
    for (size_t k = 0; k < count; ++k)
        if (const Item& item = cells[reverse ? count - 1 - k : k]; item && item->HasFace()) return item->cardCtrl;
    return nullptr;
}

// Takes the face from its present holder, attaches it to the item and redraws it for that item's
// hero. The item should be faceless and the face held by a cell of this heap. As the holder's
// pointer is reset before the face is used, cardCtrl must not refer to that pointer. A null face
// changes nothing.
void CardGroupHeapList::ReuseCard(const Item& item, const std::shared_ptr<CardInfoCtrl>& cardCtrl) {
    if (!item) return;
    ZRUtils::Assert(!item->HasFace(), LANG(316) + (item->hero ? item->hero->name() : std::string()));
    if (!cardCtrl || cardCtrl == item->cardCtrl) return;
    const Item holder = HolderOf(cardCtrl);
    auto faceHero = cardCtrl->GetHero();
    ZRUtils::Assert(holder != nullptr, LANG(317) + (faceHero ? faceHero->name() : std::string()));
    holder->cardCtrl.reset();
    item->cardCtrl = cardCtrl;
    if (cardCtrl->transform && item->transform) {
        cardCtrl->transform->set_parent(item->transform.get(), false);
        cardCtrl->transform->set_local_position({});
    }
    FillFace(*cardCtrl, item->hero);
}

// Finds the faceless cell bordering the faced ones. With faces on cells 3 to 8 of 12, the right
// search gives 9 and the left search gives 2. The right search passes over the last cell, and the
// left one gives null when the first faced cell is at index 0.
CardGroupHeapList::Item CardGroupHeapList::GetEmptyItemNearLoadHeap(bool onRight) const {
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        const Item item = ItemAt(i);
        if (!item) continue;
        if (onRight) {
            if (i > 0 && i < count - 1 && !item->HasFace())
                if (auto left = ItemAt(i - 1); left && left->HasFace()) return item;
        } else if (item->HasFace()) {
            auto left = ItemAt(i - 1);
            return left && !left->HasFace() ? left : nullptr;
        }
    }
    return nullptr;
}

// Takes camera and grid matrix once so that many cells can be tested against the same values. It
// is a snapshot and goes out of date as soon as the content or camera moves.
CardGroupHeapList::CellView CardGroupHeapList::ViewOfCells() const {
    CellView view;
    auto root = UIRootCtrl::inst();
    if (const eng::Camera* camera = root ? root->defaultCamera.get() : nullptr) {
        view.camera = true;
        view.viewport = camera->viewport();
    }
    if (auto grid = layout.lock(); grid && grid->transform) {
        view.content = grid->transform.get();
        view.toWorld = view.content->local_to_world();
    }
    return view;
}

bool CardGroupHeapList::CheckItemInView(const Item& item, bool isScrollRight) {
    return CheckItemInView(item, isScrollRight, ViewOfCells());
}

bool CardGroupHeapList::InView(const CellView& view, eng::Vec3 world) const {
    const eng::Vec3 point = view.viewport.point(world);
    return point.x > kViewMin && point.x < kViewMax && point.y > kViewMin && point.y < kViewMax && point.z > 0;
}

// A faced cell answers true wherever it is; a faceless one must be in view and is then handed a
// face. On a scroll to the right the face comes from the left end, otherwise from the right end,
// the side being scrolled away from.
bool CardGroupHeapList::CheckItemInView(const Item& item, bool isScrollRight, const CellView& view) {
    if (!item) return false;
    if (item->HasFace()) return true;
    const eng::Transform* cell = item->transform.get();
    if (!view.camera || !cell) return false;
    // A direct child of the content needs only the snapshot matrix; any other cell has to work out
    // its world position itself.
    const eng::Vec3 world = view.content && cell->parent() == view.content
                                ? view.toWorld.multiply_point(cell->local_position())
                                : cell->position();
    if (!InView(view, world)) return false;
    // ReuseCard looks for the holder through Cells(), which may refill the list and destroy the
    // entry that `item` refers to.
    const Item held = item;  // `item` may be an entry of the kept list
    ReuseCard(held, GetHeapFirstLoadedCard(!isScrollRight));
    return true;
}

void CardGroupHeapList::OnScrollMoved(eng::Vec2 scrollPos) {
    // The first event has no earlier position to compare with, so it only sets the starting point
    // and moves no face.
    if (!_isBeginScroll) {
        _isBeginScroll = true;
        _lastScrollPos = scrollPos;
        return;
    }
    const bool scrollRight = scrollPos.x > _lastScrollPos.x;
    _lastScrollPos = scrollPos;
    const CellView view = ViewOfCells();
    // Brings the cached lists up to date before the loops index them directly. They may be
    // refilled during a loop, which is why each index is checked against the current size again.
    const size_t count = Cells().size();
    if (!view.camera || !view.content) {
        for (size_t k = 0; k < count; ++k)
            if (const size_t i = scrollRight ? count - 1 - k : k; i < _cells.size())
                CheckItemInView(_cells[i], scrollRight, view);
        return;
    }
    // The content's own children in display order, read straight from their
    // transforms and taken to the viewport by one affine map made per event
    // (the content's matrix, then the camera's projection). Only a cell in
    // view is looked at further (a faced one keeps its face, a faceless one
    // takes one), so the order of the tests changes nothing.
    const eng::Camera::Viewport& vp = view.viewport;
    // These values are divisors below; with an unusable one each cell goes through the general
    // test instead.
    if (vp.unit == 0 || vp.width <= 0 || vp.height <= 0) {
        for (size_t k = 0; k < count; ++k)
            if (const size_t i = scrollRight ? count - 1 - k : k; i < _cells.size())
                CheckItemInView(_cells[i], scrollRight, view);
        return;
    }
    const auto& m = view.toWorld.m;
    // Viewport x is (world x - centre_x) / (unit * width) + 0.5. With unit 0.01, width 1920 and
    // centre 0, world x 4.8 gives 4.8 / 19.2 + 0.5 = 0.75. The matrix rows are scaled by this in
    // advance, leaving three products and a sum per axis and cell.
    const float sx = 1 / (vp.unit * vp.width), sy = 1 / (vp.unit * vp.height);
    const float ox = (-vp.centre_x / vp.unit + vp.width / 2) / vp.width;
    const float oy = (-vp.centre_y / vp.unit + vp.height / 2) / vp.height;
    const float ax = m[0][0] * sx, bx = m[0][1] * sx, cx = m[0][2] * sx, dx = m[0][3] * sx + ox;
    const float ay = m[1][0] * sy, by = m[1][1] * sy, cy = m[1][2] * sy, dy = m[1][3] * sy + oy;
    // Depth is centre_z minus world z, so it is positive for cells with a smaller z than the
    // camera centre.
    const float az = -m[2][0], bz = -m[2][1], cz = -m[2][2], dz = vp.centre_z - m[2][3];
    const auto& children = view.content->owner().children();
    for (size_t k = 0; k < count; ++k) {
        const size_t i = scrollRight ? count - 1 - k : k;
        if (i >= _cells.size()) continue;
        // The cached transform may be used only while the child at this index is still the cached
        // object; otherwise the cell takes the general path.
        if (i >= children.size() || children[i].get() != _cellObjects[i]) {
            CheckItemInView(_cells[i], scrollRight, view);
            continue;
        }
        const eng::Vec3 l = _cellTransforms[i]->local_position();
        const float x = ax * l.x + bx * l.y + cx * l.z + dx;
        const float y = ay * l.x + by * l.y + cy * l.z + dy;
        const float z = az * l.x + bz * l.y + cz * l.z + dz;
        // Must keep the same limits as InView, or a cell would be treated differently by a scroll
        // and by a finished slide. A NaN coordinate fails the comparisons and counts as outside.
        if (!(x > kViewMin && x < kViewMax && y > kViewMin && y < kViewMax && z > 0)) continue;
        const Item held = _cells[i];
        if (!held || held->HasFace()) continue;
        ReuseCard(held, GetHeapFirstLoadedCard(!scrollRight));
    }
}
