#pragma once
// Turns drags of card faces in the deck edit scene into deck edits: a heap
// card into an empty slot (add) or onto an occupied one (replace), a slot
// card onto another slot (move or swap) or back into the heap (remove).
// Refused drops slide the card back, with a toast where the rule has one.
#include <memory>
#include <string>

#include "engine/scene.h"
#include "engine/ui_events.h"
#include "framework/BattleEvent.h"
#include "ui/core/UIBase.h"

class CardGroupCorpsList;
class CardGroupEditScene;
class CardGroupHeapList;
class CardInfoCtrl;
class CorpsInfoCtrl;

enum class CardShowOrder : int { DragEndMove = 1, DropCardMove = 2, DragCardMove = 3 };

class CardGroupDragManager : public UIBase {
    ZR_CLASS(CardGroupDragManager, UIBase, "CardGroupDragManager")

public:
    // (heap card face, slot) after a heap card was put into an empty slot.
    using OnCardHeapToCorps = BattleLogic::Event<CardInfoCtrl*, CorpsInfoCtrl*>;
    OnCardHeapToCorps OnCardHeapToCorpsCallBack;

    void OnCreate() override;
    void OnBeginDrag(eng::PointerEventData& data);
    void OnEndDrag(eng::PointerEventData& data);
    void OnDrop(eng::SceneObject* dragObj, eng::SceneObject* dropObj);

    void SetHeapCardTopLayer(CardInfoCtrl& card, bool top);
    void SetCorpCardTopLayer(CorpsInfoCtrl& slot, bool top);
    // Takes or adds the object's canvas, sorting over the others at `order`.
    static void SetSortingOrder(eng::SceneObject& go, int order);
    void JudgeHeapCardShowCorpFlag(CardInfoCtrl& card);
    void RestoreCardPosition(const std::shared_ptr<CardInfoCtrl>& card);
    void RestoreCorpCardPosition(const std::shared_ptr<CorpsInfoCtrl>& slot);
    void HeapToEmptyCorps(const std::shared_ptr<CardInfoCtrl>& card, const std::shared_ptr<CorpsInfoCtrl>& slot);
    void HeapReplaceCorps(const std::shared_ptr<CardInfoCtrl>& card, const std::shared_ptr<CorpsInfoCtrl>& slot);
    void CorpsIntoHeap(const std::shared_ptr<CorpsInfoCtrl>& slot);
    void ExChangeCorps(const std::shared_ptr<CorpsInfoCtrl>& dragCorps, const std::shared_ptr<CorpsInfoCtrl>& dropCorps);
    // The unlocked empty slot nearest to the card face; the earlier on a tie.
    std::shared_ptr<CorpsInfoCtrl> GetClosetEmptyCorps(const CardInfoCtrl& card) const;
    // The drag log; it shows nothing.
    void LogDrag(const std::string&) {}

    std::weak_ptr<CardGroupEditScene> _editCtrl;
    std::shared_ptr<CardGroupHeapList> _heapCtrl;
    std::shared_ptr<CardGroupCorpsList> _corpsListCtrl;

protected:
    void OnEnable();
    void OnDisable();

private:
    void FindSiblings();
    void DropHeapCard(const std::shared_ptr<CardInfoCtrl>& card, int dropTag, const std::shared_ptr<CorpsInfoCtrl>& slot);
    void DropSlotCard(const std::shared_ptr<CardInfoCtrl>& card, int dropTag, const std::shared_ptr<CorpsInfoCtrl>& slot);
    void Modify();
    bool _listening = false;
};
