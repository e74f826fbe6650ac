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

bool CardGroupHeapListItem::HasFace() const { return cardCtrl && !IsNone(cardCtrl); }

void CardGroupHeapList::RegisterMembers(eng::rt::ClassBuilder<CardGroupHeapList>& c) {
    c.field("layout", &CardGroupHeapList::layout);
}

// ---------------------------------------------------------------- order

bool CardGroupHeapList::InCorps(const CardHeroModel& hero) const {
    return _corpsListCtrl && _corpsListCtrl->JudgeIsInCorps(hero.pcid);
}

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
        bool inCorps;
        const CardHeroModel* card;
        std::shared_ptr<CardHeroModel> owner;
    };
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(module->dicAllCards().Count()));
    for (const auto& [pcid, card] : module->dicAllCards())
        if (card) keys.push_back({InCorps(*card), card.get(), card});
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
    if (gameObject) _corpsListCtrl = HotGameObjectExt::GetHotComponent<CardGroupCorpsList>(*gameObject);
    _curGroup = std::move(curGroup);
    auto grid = layout.lock();
    _scroll = {};
    for (eng::Transform* t = grid && grid->transform ? grid->transform.get() : nullptr; t; t = t->parent())
        if (auto* scroll = t->owner().get<eng::ScrollRect>()) {
            _scroll = eng::Ref<eng::ScrollRect>(scroll);
            break;
        }
    timing.Record(LANG(313));
    if (_scroll) {
        _scroll->on_value_changed.remove_all_listeners();
        std::weak_ptr<CardGroupHeapList> weak = std::static_pointer_cast<CardGroupHeapList>(shared_from_this());
        _scroll->on_value_changed.add_listener([weak](eng::Vec2 pos) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnScrollMoved(pos);
        });
    }
    if (grid && grid->transform) {
        eng::Transform& content = *grid->transform;
        while (content.child_count() > 0) eng::destroy_now(content.child(content.child_count() - 1).owner());
    }
    _cellOf.clear();
    timing.Record(LANG(314));
    StopCoroutine(_tempCoroutine);
    _tempCoroutine = StartCoroutine(YieldShowCardFace(std::move(callback)));
    timing.EndsWithPrint(LANG(315), false);
}

eng::Routine CardGroupHeapList::YieldShowCardFace(std::function<void()> callback) {
    const auto cards = SortedCards();
    const int count = static_cast<int>(cards.size());
    auto grid = layout.lock();
    if (grid) grid->Init(kCellWidth, kHeadSpace, kTailSpace, count);
    const int faces = std::min(_maxCountLoad, count);
    for (int i = 0; i < count; ++i) {
        CreateItem(cards[static_cast<size_t>(i)], i >= faces);
        if (grid) grid->AddOneGrid(i);
        if (i % 2 == 0) co_await eng::next_frame();
    }
    if (callback) callback();
}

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
    if (onlyEmpty) return item;
    auto face = CardInfoCtrl::CreateCardInfo(&cell->transform(), CardBelongType::CardgroupSceneInHeap, nullptr);
    if (!face) return item;
    FillFace(*face, item->hero);
    face->InitDragCtrl(ZRDragDirection::Vertical, static_cast<int>(CardGroupAreaFlag::HeapCard));
    face->InitDropCtrl(static_cast<int>(CardGroupAreaFlag::HeapCard));
    item->cardCtrl = face;
    return item;
}

void CardGroupHeapList::FillFace(CardInfoCtrl& face, const std::shared_ptr<CardHeroModel>& hero) {
    const bool inCorps = hero && InCorps(*hero);
    face.RefreshUI(hero, true, inCorps, inCorps ? _curGroup : nullptr);
}

// ---------------------------------------------------------------- queries

int CardGroupHeapList::ItemCount() const {
    auto grid = layout.lock();
    return grid && grid->transform ? grid->transform->child_count() : 0;
}

CardGroupHeapList::Item CardGroupHeapList::ItemAt(int index) const {
    auto grid = layout.lock();
    if (!grid || !grid->transform || index < 0 || index >= grid->transform->child_count()) return nullptr;
    eng::SceneObject& cell = grid->transform->child(index).owner();
    const auto it = _cellOf.find(&cell);
    return it != _cellOf.end() ? it->second : HotGameObjectExt::GetHotComponent<CardGroupHeapListItem>(cell);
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
    const int count = ItemCount();
    for (int i = 0; i < count; ++i)
        if (auto item = ItemAt(i); item && item->hero && item->hero->pcid == pcid) return item;
    return nullptr;
}

int CardGroupHeapList::GetChildLayoutIndex(const CardGroupHeapListItem& heapItem) const {
    return heapItem.transform ? heapItem.transform->sibling_index() : -1;
}

void CardGroupHeapList::SetChildLayoutIndex(const CardGroupHeapListItem& heapItem, int layoutIndex) {
    if (auto grid = layout.lock(); grid && heapItem.transform) grid->SetChildIndex(*heapItem.transform, layoutIndex);
}

void CardGroupHeapList::ExchangeChildIndex(const CardGroupHeapListItem& fromItem, const CardGroupHeapListItem& toItem) {
    const int from = GetChildLayoutIndex(fromItem), to = GetChildLayoutIndex(toItem);
    SetChildLayoutIndex(fromItem, to);
    SetChildLayoutIndex(toItem, from);
}

CardGroupHeapList::Item CardGroupHeapList::HolderOf(const std::shared_ptr<CardInfoCtrl>& face) const {
    if (!face) return nullptr;
    const int count = ItemCount();
    for (int i = 0; i < count; ++i)
        if (auto item = ItemAt(i); item && item->cardCtrl == face) return item;
    return nullptr;
}

// ---------------------------------------------------------------- moves

void CardGroupHeapList::MoveToGridPosition(const Item& item, bool immediately, std::function<void()> callback) {
    auto grid = layout.lock();
    if (!item || !grid || !item->transform) return;
    if (item->HasFace() && item->cardCtrl->transform) {
        // The cell goes on from where its face was (a released drag).
        item->transform->set_position(item->cardCtrl->transform->position());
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

void CardGroupHeapList::SlideRange(int from, int to, std::function<void()> moveFinished) {
    if (to < from) return;
    auto left = std::make_shared<int>(to - from + 1);
    for (int i = from; i <= to; ++i)
        MoveToGridPosition(i, false, [left, moveFinished] {
            if (--*left == 0 && moveFinished) moveFinished();
        });
}

void CardGroupHeapList::HandToCellBesideFaces(std::shared_ptr<CardInfoCtrl> face) {
    Item empty = GetEmptyItemNearLoadHeap(true);
    if (!empty) empty = GetEmptyItemNearLoadHeap(false);
    if (empty) ReuseCard(empty, face);
}

void CardGroupHeapList::MoveCorpsCardToSortedPos(const std::shared_ptr<CorpsInfoCtrl>&, const Item& corpHeapItem,
                                                 std::function<void()> moveFinished) {
    if (!corpHeapItem || !corpHeapItem->hero) return;
    const auto sorted = SortedCards();
    int newIndex = -1;
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i]->pcid == corpHeapItem->hero->pcid) newIndex = static_cast<int>(i);
    const int count = ItemCount();
    if (newIndex < 0 || newIndex >= count) {
        eng::log::error("ERROR newIndex: " + std::to_string(newIndex) + ", items.Count：" + std::to_string(count));
        return;
    }
    const Item target = ItemAt(newIndex);
    const bool targetFaceless = !target || !target->HasFace();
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
    SlideRange(oldIndex, newIndex - 1, std::move(moveFinished));
}

void CardGroupHeapList::MoveCardHeapItemToSortedPos(const std::shared_ptr<CardInfoCtrl>& dragHeapCard,
                                                    std::function<void()> moveFinished) {
    const Item item = HolderOf(dragHeapCard);
    if (!item || !item->hero) return;
    int newIndex = 0;
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        const Item other = ItemAt(i);
        if (!other || !other->hero || other->hero->pcid == item->hero->pcid) continue;
        if (CardSortCondition(*other->hero, *item->hero) <= 0) newIndex = i + 1;
    }
    const Item target = ItemAt(newIndex);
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
    const int count = ItemCount();
    for (int k = 0; k < count; ++k)
        if (auto item = ItemAt(reverse ? count - 1 - k : k); item && item->HasFace()) return item->cardCtrl;
    return nullptr;
}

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

bool CardGroupHeapList::CheckItemInView(const Item& item, bool isScrollRight) {
    if (!item) return false;
    if (item->HasFace()) return true;
    auto root = UIRootCtrl::inst();
    const eng::Camera* camera = root ? root->defaultCamera.get() : nullptr;
    if (!camera || !item->transform) return false;
    const eng::Vec3 view = camera->world_to_viewport_point(item->transform->position());
    const bool inView = view.x > kViewMin && view.x < kViewMax && view.y > kViewMin && view.y < kViewMax && view.z > 0;
    if (!inView) return false;
    ReuseCard(item, GetHeapFirstLoadedCard(!isScrollRight));
    return true;
}

void CardGroupHeapList::OnScrollMoved(eng::Vec2 scrollPos) {
    if (!_isBeginScroll) {
        _isBeginScroll = true;
        _lastScrollPos = scrollPos;
        return;
    }
    const bool scrollRight = scrollPos.x > _lastScrollPos.x;
    _lastScrollPos = scrollPos;
    const int count = ItemCount();
    for (int k = 0; k < count; ++k) CheckItemInView(ItemAt(scrollRight ? count - 1 - k : k), scrollRight);
}
