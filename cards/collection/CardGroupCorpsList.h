#pragma once
// The row of five deck slots of the deck edit scene: made once, filled from
// the shown deck by position, then unlocked or locked and shown one slot per
// 0.05 s. It answers the drag rules' and the heap order's questions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "framework/HotBehaviour.h"

class CardGroupLayout;
class CardGroupModel;
class CorpsInfoCtrl;

class CardGroupCorpsList : public HotBehaviour {
    ZR_CLASS(CardGroupCorpsList, HotBehaviour, "CardGroupCorpsList")

public:
    static constexpr int kSlotCount = 5;
    static constexpr float kRowMargin = 250;
    static constexpr float kHeadSpace = 350;
    static constexpr float kTailSpace = 120;
    static constexpr float kSlotStep = 0.05f;
    static constexpr const char* kUnlockTable = "t_function_unlock_config";
    static constexpr const char* kGridContent = "TeamEditCardGrid";

    const std::vector<std::shared_ptr<CorpsInfoCtrl>>& CorpsCtrls() const { return _lstCorpsInfo; }
    // Fills the slots from the deck and starts the model routine anew.
    void Init(std::shared_ptr<CardGroupModel> group, std::function<void()> loadFinished);
    int GetChildIndex(const CorpsInfoCtrl& corpsCtrl) const;
    void ExchangeChild(const std::shared_ptr<CorpsInfoCtrl>& fromCorpCtrl, const std::shared_ptr<CorpsInfoCtrl>& toCorpCtrl);
    bool JudgeIsInCorps(const std::string& pcid) const;
    // Fewer than two slots hold a card view.
    bool CheckCorpsIsEmpty() const;
    bool Loading() const { return !_tempCoroutine.done(); }

    // ---- set on the template
    Hot<CardGroupLayout> layout;

    std::function<void()> loadFinished;

private:
    eng::Routine YieldShowCardModel();

    std::vector<std::shared_ptr<CorpsInfoCtrl>> _lstCorpsInfo;
    eng::RoutineHandle _tempCoroutine;
};
