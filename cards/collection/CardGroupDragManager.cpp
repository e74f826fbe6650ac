/*
 * Listens to the shared drag events while enabled, keeps those whose source lies under its own
 * object, and turns a drop into one deck edit or a slide back. OnDrop reads the tags of source and
 * target, and DropHeapCard or DropSlotCard chooses the edit. An edit changes the slots before it
 * calls Modify, because the scene rereads them there. A dragged card is raised on a canvas of its
 * own at the start, and the path that ends the drag has to lower it, in some cases only when the
 * slide completes.
 */
#include "cards/collection/CardGroupDragManager.h"

#include <limits>

#include "cards/CardHeroModel.h"
#include "cards/collection/CardGroupCorpsList.h"
#include "cards/collection/CardGroupEditScene.h"
#include "cards/collection/CardGroupHeapList.h"
#include "cards/collection/CardGroupLayout.h"
#include "cards/collection/CardInfoCtrl.h"
#include "cards/collection/CorpsInfoCtrl.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "framework/HotGameObjectExt.h"
#include "ui/alerts/AlertManager.h"
#include "ui/events/ZRDragCtrl.h"

namespace {
constexpr float kDropToastSeconds = 1.7f;

// Undoes SetSortingOrder. It removes the canvas whoever added it, and leaves a null object or one
// without a canvas alone.
void DestroyCanvas(eng::SceneObject* go) {
    if (!go) return;
    if (auto* canvas = go->get<eng::Canvas>()) eng::destroy_now(*canvas);
}
}  // namespace

void CardGroupDragManager::RegisterMembers(eng::rt::ClassBuilder<CardGroupDragManager>&) {}

void CardGroupDragManager::FindSiblings() {
    if (!gameObject) return;
    // The three are looked up on the manager's own object. OnDrop repeats the search while the
    // heap or the slot list is unset, so a sibling created later than this manager is still found.
    _editCtrl = HotGameObjectExt::GetHotComponent<CardGroupEditScene>(*gameObject);
    _heapCtrl = HotGameObjectExt::GetHotComponent<CardGroupHeapList>(*gameObject);
    _corpsListCtrl = HotGameObjectExt::GetHotComponent<CardGroupCorpsList>(*gameObject);
}

void CardGroupDragManager::OnCreate() {
    FindSiblings();
    // The heap's viewport (the parent of its layout) takes drops as the heap.
    auto grid = _heapCtrl ? _heapCtrl->layout.lock() : nullptr;
    eng::Transform* viewport = grid && grid->transform ? grid->transform->parent() : nullptr;
    if (viewport) ZRDropCtrl::Init(viewport->owner(), static_cast<int>(CardGroupAreaFlag::HeapBG));
}

void CardGroupDragManager::OnEnable() {
    // The flag keeps one subscription per event: a second enable without a disable in between
    // would otherwise make one drop run its edit twice.
    if (_listening) return;
    _listening = true;
    ZRDragCtrl::onBeginDrag().AddListener(ENG_METHOD(this, CardGroupDragManager::OnBeginDrag));
    ZRDragCtrl::onEndDrag().AddListener(ENG_METHOD(this, CardGroupDragManager::OnEndDrag));
    ZRDragCtrl::OnDroped().AddListener(ENG_METHOD(this, CardGroupDragManager::OnDrop));
}

void CardGroupDragManager::OnDisable() {
    if (!_listening) return;
    _listening = false;
    ZRDragCtrl::onBeginDrag().RemoveListener(ENG_METHOD(this, CardGroupDragManager::OnBeginDrag));
    ZRDragCtrl::onEndDrag().RemoveListener(ENG_METHOD(this, CardGroupDragManager::OnEndDrag));
    ZRDragCtrl::OnDroped().RemoveListener(ENG_METHOD(this, CardGroupDragManager::OnDrop));
}

// ---------------------------------------------------------------- drags

namespace {
// The drag source's tag of an object of this scene, else 0.
int DragTag(const eng::SceneObject& root, eng::SceneObject* obj) {
    // The drag events are shared by the drag sources of other scenes too, so objects outside this
    // root are sorted out here. OnEndDrag and OnDrop take 0 as "not ours", which also covers a
    // source whose flag is 0.
    if (!obj || !obj->transform().is_child_of(root.transform())) return 0;
    auto* source = obj->get<ZRDragCtrl>();
    return source ? source->flag : 0;
}
}  // namespace

void CardGroupDragManager::OnBeginDrag(eng::PointerEventData& data) {
    eng::SceneObject* obj = data.pointer_drag.get();
    if (!gameObject) return;
    switch (static_cast<CardGroupAreaFlag>(DragTag(*gameObject, obj))) {
        case CardGroupAreaFlag::CorpsCard: {
            auto slot = HotGameObjectExt::GetHotComponentInParent<CorpsInfoCtrl>(*obj, true);
            if (!slot) return;
            if (auto face = slot->CardInfoCtrl.lock(); face && face->cardInfoModelCtrl())
                face->cardInfoModelCtrl()->ChangeRenderMode(RenderType::SELECT_YELLOW);
            // Raises the scene's backdrop together with the face, whereas a heap card below gets
            // only its own canvas.
            SetCorpCardTopLayer(*slot, true);
            break;
        }
        case CardGroupAreaFlag::HeapCard:
            if (auto card = HotGameObjectExt::GetHotComponent<CardInfoCtrl>(*obj)) SetHeapCardTopLayer(*card, true);
            break;
        default: break;
    }
}

// Resets only the look of the card. The layer stays raised, because the card may still have to
// slide over its neighbours; the path chosen in OnDrop lowers it.
void CardGroupDragManager::OnEndDrag(eng::PointerEventData& data) {
    eng::SceneObject* obj = data.pointer_drag.get();
    if (!gameObject || !DragTag(*gameObject, obj)) return;
    auto card = HotGameObjectExt::GetHotComponent<CardInfoCtrl>(*obj);
    if (card && card->cardInfoModelCtrl()) card->cardInfoModelCtrl()->ChangeRenderMode(RenderType::DEFAULT);
}

void CardGroupDragManager::OnDrop(eng::SceneObject* dragObj, eng::SceneObject* dropObj) {
    if (!gameObject) return;
    const int dragTag = DragTag(*gameObject, dragObj);
    if (!dragTag) return;
    if (!_heapCtrl || !_corpsListCtrl) FindSiblings();
    int dropTag = 0;
    std::shared_ptr<CorpsInfoCtrl> slot;
    // A drop on nothing leaves the tag at 0 and the slot null. A heap card whose hero is not in
    // the deck then goes to the nearest empty slot, and a slot card slides back.
    if (dropObj) {
        if (auto* target = dropObj->get<ZRDropCtrl>()) dropTag = target->flag;
        // The slot is looked up through the parents whatever the target's tag is, so the rules
        // below test both tag and slot before they treat this as a drop on a slot.
        slot = HotGameObjectExt::GetHotComponentInParent<CorpsInfoCtrl>(*dropObj, true);
    }
    auto card = HotGameObjectExt::GetHotComponent<CardInfoCtrl>(*dragObj);
    if (card && _heapCtrl && _corpsListCtrl) {
        if (dragTag == static_cast<int>(CardGroupAreaFlag::HeapCard)) DropHeapCard(card, dropTag, slot);
        if (dragTag == static_cast<int>(CardGroupAreaFlag::CorpsCard)) DropSlotCard(card, dropTag, slot);
    }
    // The badge tells whether the deck is full, which an edit may have changed. It is judged after
    // refused drops as well.
    if (auto scene = _editCtrl.lock(); scene && !IsNone(scene)) scene->JudgeShowRedpoint();
}

void CardGroupDragManager::DropHeapCard(const std::shared_ptr<CardInfoCtrl>& card, int dropTag,
                                        const std::shared_ptr<CorpsInfoCtrl>& slot) {
    auto hero = card->GetHero();
    const bool onSlot = dropTag == static_cast<int>(CardGroupAreaFlag::CorpsCard) && slot;
    // Tested before the target, so a hero who already sits in a slot is refused wherever the card
    // lands, and a heap drop cannot put the same pcid into the deck twice.
    if (hero && _corpsListCtrl->JudgeIsInCorps(hero->pcid)) {
        if (slot) slot->SetDropRenderDefault();
        RestoreCardPosition(card);
        AlertManager::ShowMini(LANG(295), kDropToastSeconds);
    } else if (dropTag == static_cast<int>(CardGroupAreaFlag::HeapCard) ||
               dropTag == static_cast<int>(CardGroupAreaFlag::HeapBG)) {
        RestoreCardPosition(card);
        LogDrag(LANG(296));
    } else if (onSlot && !slot->IsLock && slot->Hero()) {
        HeapReplaceCorps(card, slot);
        LogDrag(LANG(297));
    } else if (onSlot && !slot->IsLock) {
        HeapToEmptyCorps(card, slot);
        LogDrag(LANG(298));
    } else if (onSlot) {
        // The two branches above took the unlocked slots, so this slot is locked and shows its own
        // tip.
        RestoreCardPosition(card);
        AlertManager::ShowMini(slot->UnlockTips, kDropToastSeconds);
    } else {
        LogDrag(LANG(299));
        // A card let go anywhere else still joins the deck if an unlocked empty slot is left; it
        // slides back only when there is none.
        if (auto nearest = GetClosetEmptyCorps(*card)) {
            HeapToEmptyCorps(card, nearest);
            LogDrag(LANG(301));
        } else {
            RestoreCardPosition(card);
            LogDrag(LANG(300));
        }
    }
}

void CardGroupDragManager::DropSlotCard(const std::shared_ptr<CardInfoCtrl>& card, int dropTag,
                                        const std::shared_ptr<CorpsInfoCtrl>& slot) {
    // The face stays a child of its slot during the drag, so its parents tell which slot it came
    // from.
    auto dragSlot = card->gameObject ? HotGameObjectExt::GetHotComponentInParent<CorpsInfoCtrl>(*card->gameObject, true)
                                     : nullptr;
    if (dropTag == static_cast<int>(CardGroupAreaFlag::HeapCard) ||
        dropTag == static_cast<int>(CardGroupAreaFlag::HeapBG)) {
        LogDrag(LANG(290));
        // CheckCorpsIsEmpty is true below two cards: with two in the slots one may leave, with one
        // it is refused. A drag therefore cannot take out the last card.
        if (!_corpsListCtrl->CheckCorpsIsEmpty() && dragSlot) {
            CorpsIntoHeap(dragSlot);
        } else {
            RestoreCardPosition(card);
            AlertManager::ShowMini(LANG(291), kDropToastSeconds);
        }
    } else if (dropTag == static_cast<int>(CardGroupAreaFlag::CorpsCard) && slot && slot->IsLock) {
        // This branch comes before the exchange, so a locked slot does not receive a card from
        // another slot.
        RestoreCardPosition(card);
        AlertManager::ShowMini(slot->UnlockTips, kDropToastSeconds);
    } else if (dropTag == static_cast<int>(CardGroupAreaFlag::CorpsCard) && slot && slot != dragSlot && dragSlot) {
        slot->SetDropRenderDefault();
        // An empty target takes this path too, and the exchange then amounts to a move.
        ExChangeCorps(dragSlot, slot);
        LogDrag(LANG(293));
    } else if (dropTag == static_cast<int>(CardGroupAreaFlag::CorpsCard) && slot) {
        // Reached when the card was dropped on its own slot, or when the slot it came from was not
        // found.
        RestoreCardPosition(card);
        LogDrag(LANG(292));
    } else {
        RestoreCardPosition(card);
        LogDrag(LANG(294));
    }
}

// ---------------------------------------------------------------- layering

void CardGroupDragManager::SetSortingOrder(eng::SceneObject& go, int order) {
    auto* canvas = go.get<eng::Canvas>();
    if (!canvas) canvas = &go.add<eng::Canvas>();
    canvas->override_sorting = true;
    canvas->sorting_order = order;
}

void CardGroupDragManager::SetHeapCardTopLayer(CardInfoCtrl& card, bool top) {
    if (!card.gameObject) return;
    if (top)
        SetSortingOrder(*card.gameObject, static_cast<int>(CardShowOrder::DragCardMove));
    else
        DestroyCanvas(card.gameObject.get());
}

void CardGroupDragManager::SetCorpCardTopLayer(CorpsInfoCtrl& slot, bool top) {
    auto scene = _editCtrl.lock();
    // The backdrop belongs to the scene and not to the slot, so lowering one slot lowers it for
    // all of them.
    eng::SceneObject* backdrop = scene && scene->modleCameraBg ? &scene->modleCameraBg->owner() : nullptr;
    auto face = slot.CardInfoCtrl.lock();
    // A destroyed face counts as none, but the backdrop is still raised or lowered.
    if (face && IsNone(face)) face.reset();
    if (top) {
        if (backdrop) SetSortingOrder(*backdrop, static_cast<int>(CardShowOrder::DragCardMove));
        if (face && face->gameObject) SetSortingOrder(*face->gameObject, static_cast<int>(CardShowOrder::DragCardMove));
        return;
    }
    DestroyCanvas(backdrop);
    if (!face) return;
    DestroyCanvas(face->gameObject.get());
    face->RevertModelAnchorPos();
}

void CardGroupDragManager::JudgeHeapCardShowCorpFlag(CardInfoCtrl& card) {
    auto hero = card.GetHero();
    card.ShowInCorpFlag(hero && _corpsListCtrl && _corpsListCtrl->JudgeIsInCorps(hero->pcid));
}

// ---------------------------------------------------------------- slides back

void CardGroupDragManager::RestoreCardPosition(const std::shared_ptr<CardInfoCtrl>& card) {
    // The card's home is found through its parents: a slot first, else a heap item. A card with
    // neither stays where it is.
    if (!card || !card->gameObject) return;
    if (auto slot = HotGameObjectExt::GetHotComponentInParent<CorpsInfoCtrl>(*card->gameObject, true)) {
        RestoreCorpCardPosition(slot);
        return;
    }
    auto item = HotGameObjectExt::GetHotComponentInParent<CardGroupHeapListItem>(*card->gameObject, true);
    if (!item || !_heapCtrl) return;
    std::weak_ptr<CardGroupDragManager> weak = std::static_pointer_cast<CardGroupDragManager>(shared_from_this());
    std::weak_ptr<CardInfoCtrl> weakCard = card;
    // The canvas stays raised until the slide ends, or the card would pass under those it crosses.
    // Both pointers are weak because the manager or the card may be destroyed meanwhile.
    _heapCtrl->MoveToGridPosition(item, false, [weak, weakCard] {
        auto self = weak.lock();
        auto face = weakCard.lock();
        if (self && !IsNone(self) && face && !IsNone(face)) self->SetHeapCardTopLayer(*face, false);
    });
}

void CardGroupDragManager::RestoreCorpCardPosition(const std::shared_ptr<CorpsInfoCtrl>& slot) {
    auto face = slot ? slot->CardInfoCtrl.lock() : nullptr;
    if (!face || IsNone(face) || !face->transform) return;
    // An earlier slide of this face is stopped first, or two tweens would drive one position. The
    // new one ends at the local origin, the face's resting place in its slot.
    eng::tween::kill_target(*face->transform);
    std::weak_ptr<CorpsInfoCtrl> weakSlot = slot;
    eng::tween::move_local(*face->transform, {}, CardGroupEditScene::MOVE_DURATION)->on_complete([weakSlot] {
        auto done = weakSlot.lock();
        if (!done || IsNone(done) || !done->gameObject) return;
        // The drag manager enclosing the slot lowers it.
        if (auto manager = HotGameObjectExt::GetHotComponentInParent<CardGroupDragManager>(*done->gameObject, true))
            manager->SetCorpCardTopLayer(*done, false);
    });
}

// ---------------------------------------------------------------- the four edits

void CardGroupDragManager::Modify() {
    // ModifyCardGroup collects the heroes from the slots, so callers must have changed the slots
    // before this.
    if (auto scene = _editCtrl.lock(); scene && !IsNone(scene)) scene->ModifyCardGroup();
}

void CardGroupDragManager::HeapToEmptyCorps(const std::shared_ptr<CardInfoCtrl>& card,
                                            const std::shared_ptr<CorpsInfoCtrl>& slot) {
    if (!card || !slot) return;
    SetHeapCardTopLayer(*card, false);
    auto hero = card->GetHero();
    // The slot has to hold the hero before Modify rereads the slots and before the heap card's
    // flag is judged.
    slot->RefreshHero(hero);
    Modify();
    slot->ShowHeroModel(hero);
    JudgeHeapCardShowCorpFlag(*card);
    if (_heapCtrl) _heapCtrl->MoveCardHeapItemToSortedPos(card, nullptr);
    // Raised last, when slot and deck are already updated. HeapReplaceCorps does not raise it, so
    // listeners hear only of cards put into empty slots.
    OnCardHeapToCorpsCallBack.Call(card.get(), slot.get());
}

void CardGroupDragManager::HeapReplaceCorps(const std::shared_ptr<CardInfoCtrl>& card,
                                            const std::shared_ptr<CorpsInfoCtrl>& slot) {
    if (!card || !slot || !_heapCtrl) return;
    SetHeapCardTopLayer(*card, false);
    // Read before RefreshHero overwrites the slot, or the card to send back to the heap would be
    // lost.
    auto replaced = slot->Hero();
    auto replacedItem = replaced ? _heapCtrl->GetHeapItem(replaced->pcid) : nullptr;
    auto hero = card->GetHero();
    slot->RefreshHero(hero);
    Modify();
    slot->ShowHeroModel(hero);
    JudgeHeapCardShowCorpFlag(*card);
    // Both cards changed sides, so both flags are judged anew. An item without a face has no flag
    // to set.
    if (replacedItem && replacedItem->HasFace()) JudgeHeapCardShowCorpFlag(*replacedItem->cardCtrl);
    // With no heap item for the replaced hero there is no place for its card to slide to, so only
    // the dropped card is sorted in.
    if (!replacedItem) {
        _heapCtrl->MoveCardHeapItemToSortedPos(card, nullptr);
        return;
    }
    std::weak_ptr<CardGroupDragManager> weak = std::static_pointer_cast<CardGroupDragManager>(shared_from_this());
    // Last step of a two-stage animation: the replaced card first goes from the slot into the
    // heap, then the dropped card's item moves to its sorted place. The strong pointer keeps the
    // replaced item alive until then.
    auto lower = [weak, replacedItem] {
        auto self = weak.lock();
        if (self && !IsNone(self) && replacedItem->HasFace()) self->SetHeapCardTopLayer(*replacedItem->cardCtrl, false);
    };
    std::weak_ptr<CardInfoCtrl> weakCard = card;
    _heapCtrl->MoveCorpsCardToSortedPos(slot, replacedItem, [weak, weakCard, lower] {
        auto self = weak.lock();
        auto face = weakCard.lock();
        if (!self || IsNone(self) || !face || IsNone(face) || !self->_heapCtrl) return;
        auto item = face->gameObject
                        ? HotGameObjectExt::GetHotComponentInParent<CardGroupHeapListItem>(*face->gameObject, true)
                        : nullptr;
        // Compared with the index after the move: 4 before and 4 after means no shift, so lower
        // runs directly, while 4 and then 7 leaves it to the heap's callback. Without an item the
        // index is -1 and lower runs directly too.
        const int before = item ? self->_heapCtrl->GetChildLayoutIndex(*item) : -1;
        self->_heapCtrl->MoveCardHeapItemToSortedPos(face, lower);
        // A card already at its sorted place shifts nothing and the heap calls
        // nothing back: lower the replaced face now, so the chain completes.
        if (!item || self->_heapCtrl->GetChildLayoutIndex(*item) == before) lower();
    });
}

void CardGroupDragManager::CorpsIntoHeap(const std::shared_ptr<CorpsInfoCtrl>& slot) {
    if (!slot || !_heapCtrl) return;
    SetCorpCardTopLayer(*slot, false);
    auto hero = slot->Hero();
    // Looked up while the slot still has its hero. If the heap has no item for that hero, the
    // removal still takes effect and only the animation is left out.
    auto item = hero ? _heapCtrl->GetHeapItem(hero->pcid) : nullptr;
    slot->RefreshHero(nullptr);
    Modify();
    slot->ShowHeroModel(nullptr);
    if (!item) return;
    if (item->HasFace()) JudgeHeapCardShowCorpFlag(*item->cardCtrl);
    std::weak_ptr<CardGroupDragManager> weak = std::static_pointer_cast<CardGroupDragManager>(shared_from_this());
    _heapCtrl->MoveCorpsCardToSortedPos(slot, item, [weak, item] {
        auto self = weak.lock();
        // Judged again after the move, which covers a face the item got only meanwhile and a deck
        // edited during the slide.
        if (self && !IsNone(self) && item->HasFace()) self->JudgeHeapCardShowCorpFlag(*item->cardCtrl);
    });
}

void CardGroupDragManager::ExChangeCorps(const std::shared_ptr<CorpsInfoCtrl>& dragCorps,
                                         const std::shared_ptr<CorpsInfoCtrl>& dropCorps) {
    if (!dragCorps || !dropCorps || !_corpsListCtrl) return;
    // The exchange comes first, so that each slide moves the face the slot holds afterwards. An
    // empty slot has no face and is skipped, and Modify then reads the new order.
    _corpsListCtrl->ExchangeChild(dragCorps, dropCorps);
    RestoreCorpCardPosition(dragCorps);
    RestoreCorpCardPosition(dropCorps);
    Modify();
}

std::shared_ptr<CorpsInfoCtrl> CardGroupDragManager::GetClosetEmptyCorps(const CardInfoCtrl& card) const {
    if (!_corpsListCtrl || !card.transform) return nullptr;
    const eng::Vec3 at = card.transform->position();
    std::shared_ptr<CorpsInfoCtrl> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& slot : _corpsListCtrl->CorpsCtrls()) {
        if (!slot || slot->IsLock || slot->Hero() || !slot->transform) continue;
        const eng::Vec3 d = slot->transform->position() - at;
        // Squared distances compare like real ones, so no root is needed: an offset of (3, 4, 0)
        // gives 25 and beats (0, 6, 0) with 36. Starting from infinity lets the first fitting slot
        // win over none.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = slot;
        }
    }
    return best;
}
