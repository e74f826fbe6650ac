#pragma once
// The inventory screen ("Knapsack"): the goods the player holds in five tabs,
// the selected item's details, batches of award and idle boxes to open, the
// museum and carnet items' uses and the debris sources. The server holds the
// inventory; each tab is asked for once per visit unless an opening flagged
// it, and the answers live exactly as long as the view.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "player/AwardData.h"
#include "player/knapsack/KnapsackHelper.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIView.h"

class KnapsackGoodsItemCtrl;
class LanterTagBtnCtrl;

// The screen template's named children ("BuildOut/ScenePrefabs/Knapsack/KnapsackScene").
class KnapsackCtrl : public UIBase {
    ZR_CLASS(KnapsackCtrl, UIBase, "KnapsackCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Knapsack/KnapsackScene";

    eng::Ref<eng::SceneObject> GoodsContainerGO, GoodsInfoGO, GoodsIconContainerGo, NoItemBg, SourceButtonGO;
    eng::Ref<eng::ToggleGroup> GoodsToggleGroup;
    eng::Ref<eng::Text> GoodsName, GoodsDesText, SourceText, BoxCunt, BoxHangUpCunt;
    eng::Ref<eng::Button> sourceBtn, subtractBtn, addBtn, OpenBoxBtn;
    eng::Ref<eng::SceneObject> OpenBoxPanleGo, OpenHangUpPanleGo;
    eng::Ref<eng::Button> subtractHangUpBtn, addHangUpBtn, OpenHangUpBoxBtn;
    eng::Ref<eng::SceneObject> ToggleContainer, UseMuseumResBtnGo, UseCarnetBtnGo;
    eng::Ref<eng::Button> ActivationBtn, UseCarnetBtn;
};

class KnapsackView : public UIView {
    ZR_CLASS(KnapsackView, UIView, "KnapsackView")

public:
    static constexpr const char* Command = "Knapsack";
    static constexpr const char* kOpenBoxCmd = "main.logic_knapsack.on_getOpenBox";
    static constexpr const char* kOpenHangUpBoxCmd = "main.logic_HangUp.on_getHangUpBoxRewards";
    static constexpr int64_t kBatchMax = 100;
    static constexpr int kGridRows = 16, kGridColumns = 4;
    // The long press: the first step, 10 steps 0.1 s apart, 18 steps 0.06 s apart, then one a frame.
    static constexpr float kHoldFirst = 0.7f, kHoldSlow = 0.1f, kHoldFast = 0.06f;
    static constexpr int kHoldSlowSteps = 10, kHoldFastSteps = 18;

    KnapsackView();

    // ---- state
    std::array<bool, KnapsackHelper::kGoodsTypeCount> goodsForceRefresh{};
    std::array<std::string, KnapsackHelper::kGoodsTypeCount> goodsTypeTextStr;
    std::map<GoodsType, AwardData::List> goodsTypeDic;
    std::shared_ptr<AwardData> selectGoodsData;
    std::vector<std::shared_ptr<KnapsackGoodsItemCtrl>> goodsItemCtrls;
    GoodsType curSelectGoodsType = GoodsType::Consumables;
    float ResProductSpeed = 0;
    std::shared_ptr<KnapsackGoodsItemCtrl> selectItem;
    bool choseDefalut = true;
    std::vector<std::shared_ptr<LanterTagBtnCtrl>> _btnList;
    int64_t BoxNum = 0;
    int64_t huangBoxNum = 0;
    eng::RoutineHandle _loadCor;
    std::shared_ptr<KnapsackCtrl> wrapper;

    void OnGoodsTypeSelect(const std::string& index);
    void RefreshGoodsPanleByType(GoodsType type, bool forceRefresh);
    void ShowGoodsItem(AwardData::List& list);
    void OnClickGoodsItem(std::shared_ptr<AwardData> data);
    void ChangeBoxNum(int64_t n);
    void ChangeHuangBoxNum(int64_t n);
    void JudgeBtnGray();
    void JudgeHuangBtnGray();
    void OnClickCommentBoxAddBtn();
    void OnClickCommentBoxSubtractBtn();
    void OnClickHuangUpBoxAddBtn();
    void OnClickHuangUpBoxSubtractBtn();
    void OnClickUseCommentBoxBtn();
    void OnClickUseHungUpBoxBtn();
    void OnClickSource();
    void OnClickActivationBtn();
    void OnClickUseCarnet();
    // Repeats `step` while `button` is held; started on press, stopped on release.
    eng::Routine LongClick(eng::Button* button, void (KnapsackView::*step)());

    // The debris order first, then by type and id.
    static bool SortBefore(const AwardData& a, const AwardData& b);
    // Empty cells after `count` items so the grid fills its rows.
    static int FillerCount(size_t count);
    // The cells of the shown list, fillers included, in grid order.
    size_t GridCellCount() const;
    // The hold routine of a plus or minus button, while held.
    eng::RoutineHandle HoldRoutine() const { return _holdCor; }

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override {}

private:
    eng::Routine loadItems(AwardData::List list);
    std::weak_ptr<KnapsackView> Self();
    void Bind(eng::Button* button, void (KnapsackView::*handler)(), bool longPress);
    void StepBatch(int64_t& chosen, bool add, void (KnapsackView::*change)(int64_t), void (KnapsackView::*judge)());
    void AfterOpening(const AwardData::List& awards, int title);

    eng::RoutineHandle _holdCor;
};
