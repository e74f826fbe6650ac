/*
 * Declares the two classes behind a train point's level list: one item per level, and the dialog
 * that keeps the items in a shared list. An item reports a level by its string id through a
 * ClickHandler, whose signature OnClickTrainLevelItem matches, and ItemOf leads from such an id
 * back to the item. Server data comes in as separate replies, and the territory step takes the
 * level infos along with its own reply. The dialog holds its items strongly while they point back
 * weakly, so neither keeps the other alive in a circle.
 */
#pragma once
// The level list of a train point: the wide level picture with its levels
// (locked or unlocked by the territory of each level's map), the selected
// level's awards and remaining sweeps, and the doors to the sweep and to the
// prestige list. Everything is asked of the server each time it opens.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "modes/TerritoryHelper.h"
#include "modes/adventure/TrainPointLevelData.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/effects/UIEffect.h"

// Named ahead of its definition because the item class below mentions it first. The item's
// declarations only pass and hold pointers to it, which an incomplete type allows; code that calls
// into the dialog needs the full class.
class AdvTrainPointLevelSelectDialogCtrl;
class ZRUIAnimation;
namespace eng {
class Material;
}

// One level on the picture. It shares its level data through a pointer and has its own selected
// flag, so selection is a state of the item and not of the data. The lock questions are methods,
// not stored flags, so no cached answer here has to be kept in step with the territories.
class AdvTrainPointLevelItemCtrl : public HotBehaviour {
    ZR_CLASS(AdvTrainPointLevelItemCtrl, HotBehaviour, "AdvTrainPointLevelItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvTrainPointLevelItem";
    static constexpr const char* kAtlas = "NanMan";
    static constexpr const char* kNewUnlockEffect = "BuildOut/Art/EffectUI_q41/ef_ui_nanmjs";
    static constexpr float kSelectScale = 1.2f;
    static constexpr float kSelectSeconds = 0.2f;
    using ClickHandler = std::function<void(const std::string&)>;

    eng::Ref<eng::Image> TrainLevelImg;
    eng::Ref<eng::RawImage> TrainLevelRawImg, TrainLevelSelectedImg;
    eng::Ref<eng::Image> LockImg, NewUnlockTipsImg, TrainLevelNameBgImg;
    eng::Ref<eng::Text> TrainLevelName;

    static std::shared_ptr<AdvTrainPointLevelItemCtrl> Show(eng::Transform* parent, TrainPointLevelDataPtr data,
                                                           ClickHandler OnClickTrainLevelItem,
                                                           std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> dialog);
    void Init(TrainPointLevelDataPtr data, ClickHandler OnClickTrainLevelItem,
              std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> dialog);

    // The player owns the territory of the level's unlock map.
    bool IsUnlock() const;
    // Unlocked now and not reported yet.
    bool IsNewUnlockInThisTime() const;
    // Reads the item's own flag, which starts false; a new item is unselected until something
    // selects it.
    bool IsSelected() const { return isSeleceted; }

    const TrainPointLevelDataPtr& CurTrainPointLevelData() const { return curTrainLevelData; }
    // Only swaps the pointer: no picture, name or lock mark is redrawn by this call. Whoever
    // replaces the data must also refresh what is on screen if it differs.
    void SetCurTrainPointLevelData(TrainPointLevelDataPtr data) { curTrainLevelData = std::move(data); }

    void SelectThisLevel();
    void InvertSelection();
    // Forwards to SelectThisLevel, so a click and a selection made from code take the same path.
    // New selection behaviour belongs there, not here.
    void OnClickThis() { SelectThisLevel(); }

private:
    void setItemPos();
    void OnSelectedTexture(eng::Ref<eng::Texture2D> texture);

    bool isSeleceted = false;
    TrainPointLevelDataPtr curTrainLevelData;
    // Weak because the dialog's item list holds this item strongly; a shared pointer here would
    // close a cycle and neither would be freed. Lock it and test the result before each use.
    std::weak_ptr<AdvTrainPointLevelSelectDialogCtrl> trainPointLevelSelectDialogCtrl;
    // Stored for the item's whole life, so whatever it captures lives as long. Capturing the
    // dialog by shared pointer would bring back the cycle that the weak pointer above avoids.
    ClickHandler OnClickTrainLevelItem;
    std::shared_ptr<eng::Material> grayMaterial;
};

// Keeps the train point's id, the selected level, the purchase numbers and the award lists
// together, and hands them out through read-only accessors. The lists and maps are returned by
// reference, so they are valid only while the dialog lives and show later changes; copy them to
// keep a snapshot.
class AdvTrainPointLevelSelectDialogCtrl : public HotBaseDialog {
    ZR_CLASS(AdvTrainPointLevelSelectDialogCtrl, HotBaseDialog, "AdvTrainPointLevelSelectDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvTrainPointLevelSelectDialog";
    static constexpr const char* kInfoCmd = "main.logic_adventure.on_getTrainPointInfo";
    static constexpr const char* kUnlockCmd = "main.logic_adventure.on_updateTrainPointLevelUnlockState";
    static constexpr const char* kGuidance = "AdvTrainPointLevelSelectDialog";
    static constexpr float kLeftArrowX = -400;
    static constexpr float kRightArrowX = -6000;
    static constexpr float kLeastViewWidth = 10;

    // ---- set on the template
    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Text> TarinPointNameText, AwardTipsText, SweepNumTipsText, UnlockTipBtnText;
    eng::Ref<eng::SceneObject> AwardContainerGO, SelectLevelContentGo, UnlockTipsPanel;
    eng::Ref<eng::Button> SweepButton, UnlockTipBtn;
    eng::Ref<eng::Image> RightArrowImg, LeftArrowImg;
    eng::Ref<eng::ScrollRect> LevelSelectScrollRect;
    eng::Ref<ZRUIAnimation> AwardPanel;
    // The close and prestige buttons: the script wires them itself, as
    // stored clicks of a template reach engine objects only.
    eng::Ref<eng::Button> CloseBtn, PrestigeAwardInfoBtn;

    // A new dialog on the default panel for the train point; none without
    // the template.
    static std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> Show(const std::string& trainPointId);
    void Init(const std::string& trainPointId);

    // After the server changed a level's counts.
    void RefreshTrainLevelInfo(TrainPointLevelDataPtr newTrainLevelData);
    // Takes the id and not the item, so the caller needs no item pointer; ItemOf is the lookup
    // from the id.
    void OnClickTrainLevelItem(const std::string& levelId);
    void OnClickSweep();
    void OnClickUnlockTips();
    void OnClickClose();
    void OnClickPrestigeAwardInfoBtn();
    void CheckScrollRectContentPos();

    const std::string& CurTrainPointId() const { return curTrainPointId; }
    int32_t SinglePurchaseTrainNum() const { return singlePurchaseTrainNum; }
    int32_t ThisTrainPointMaxPurchaseNum() const { return thisTrainPointMaxPurchaseNum; }
    const std::map<int32_t, AwardData::List>& PurchaseConfigDic() const { return purchaseConfigDic; }
    const std::vector<std::shared_ptr<AdvTrainPointLevelItemCtrl>>& AllTrainPointLevelItemCtrlList() const {
        return allTrainPointLevelItemCtrlList;
    }
    const AwardData::List& AllPrestigeAwardList() const { return allPrestigeAwardList; }
    const AwardData::List& CostResList() const { return costResList; }
    const AwardData::List& CertainAwardResList() const { return certainAwardResList; }
    const std::map<int32_t, std::shared_ptr<TerritoryDynData>>& TerritoryDynDataDic() const {
        return territoryDynDataDic;
    }
    // An empty pointer until a level has been stored, so test it before reading through it.
    const TrainPointLevelDataPtr& SelectTrainLevelData() const { return selectTrainLevelData; }
    const std::string& MaskId() const { return maskId; }

protected:
    void OnEnable();
    void OnDestroy();

private:
    void ReqTrainPointInfo();
    void OnTrainPointInfo(const eng::Json& reply);
    void BuildLevelList(eng::Json levelInfos);
    void OnTerritoryInfo(const eng::Json& reply, const eng::Json& levelInfos);
    void Focus(std::shared_ptr<AdvTrainPointLevelItemCtrl> item);
    // The item is taken by value, so the routine has its own reference and does not depend on the
    // caller's variable still existing while it runs.
    eng::Routine FocusToLevelPoint(std::shared_ptr<AdvTrainPointLevelItemCtrl> item);
    void ShowSweepNumTips();
    void ShowCertainAwards();
    void CloseMask();
    std::shared_ptr<AdvTrainPointLevelItemCtrl> ItemOf(const std::string& levelId) const;
    std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> Self();

    std::string curTrainPointId;
    TrainPointLevelDataPtr selectTrainLevelData;
    std::vector<eng::Ref<UIEffect::StreamerEffect>> SweepLightEffects;
    AwardData::List costResList, certainAwardResList, allPrestigeAwardList;
    std::vector<std::shared_ptr<AdvTrainPointLevelItemCtrl>> allTrainPointLevelItemCtrlList;
    // Both numbers start at 0, so a reader that comes before they are filled gets 0 and not
    // garbage.
    int32_t thisTrainPointMaxPurchaseNum = 0;
    int32_t singlePurchaseTrainNum = 0;
    // A std::map iterates in ascending key order: keys added as 10, 1, 5 are visited as 1, 5, 10.
    std::map<int32_t, AwardData::List> purchaseConfigDic;
    // Look entries up with find: operator[] on a missing key would insert an empty pointer under
    // it.
    std::map<int32_t, std::shared_ptr<TerritoryDynData>> territoryDynDataDic;
    std::vector<std::function<void()>> OnEnableCb;
    std::string maskId;
};
