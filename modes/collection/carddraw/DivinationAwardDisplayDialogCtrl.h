/*
 * Declares the dialog with its template fields, its timings and the state that gates its clicks.
 * Callers get it from Show or ShowCommon, which run Init, and then fill it with ShowItems or
 * ShowOneCard. From there the private routines and callbacks move it on: `allBoxInitOver` goes up
 * once the boxes are born, `_isTurning` covers the turn, and CheckCanClick reads both.
 */
#pragma once
// The drawn-card display: a box per drawn item, born one by one and turned
// together, then the again-draw with its cost, take-all and the close mask.
// Its plain form (`ShowCommon` + `ShowOneCard`, for debris synthesis) shows
// one card the same way, without the again area.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "player/ResourceData.h"
#include "ui/core/HotBaseDialog.h"

class CardHeroModel;
class DivinationCardBoxCtrl;
class DivinationCardPackData;
class DivinationView;
class ResCostItem;

class DivinationAwardDisplayDialogCtrl : public HotBaseDialog {
    ZR_CLASS(DivinationAwardDisplayDialogCtrl, HotBaseDialog, "DivinationAwardDisplayDialogCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Divination/DivinationAwardDisplayDialog";
    static constexpr const char* kBaseLineCmd = "main.logic_chouka.on_getDragCardTrigerBaseLine";
    static constexpr float CardBoxBirthTime = 0.04f;
    static constexpr float GetAllSingleAniTime = 0.2f;
    // Equal to the length of one move, so an anchor arrives about when the next one leaves. A
    // shorter wait would make the moves overlap and could close the dialog before the last one
    // ends.
    static constexpr float GetCardAndDebrisTime = 0.2f;
    // Init looks for children named "0" to "9", so this must match the template.
    static constexpr int kAnchorCount = 10;
    static constexpr eng::Vec3 kDebrisTipsPos{0, 300, 0};
    // Debris id (text) -> the player's record the draw gained.
    using DebrisMap = std::map<std::string, std::shared_ptr<ResourceData>>;

    // None when the template or its script is missing (logged).
    static std::shared_ptr<DivinationAwardDisplayDialogCtrl> Show(eng::Transform* ts,
                                                                  std::shared_ptr<DivinationView> divinationView,
                                                                  std::shared_ptr<DivinationCardPackData> cardPackData,
                                                                  bool isOnce);
    static std::shared_ptr<DivinationAwardDisplayDialogCtrl> ShowCommon(eng::Transform* ts);
    void Init(std::shared_ptr<DivinationView> divinationView, bool isOnce,
              std::shared_ptr<DivinationCardPackData> cardPackData);

    void ShowItems(const std::vector<std::string>& records, const DebrisMap& dicDebris, const AwardList& costDataList);
    void ShowOneCard(std::shared_ptr<CardHeroModel> card, CardOwnedState ownState, bool isDanchou);
    void ReadyToTurnOver();
    void ShowCostInfo(const std::shared_ptr<DivinationCardPackData>& pack);
    void OnClickAgain();
    void OnClickGetCardAndDebris();
    void OnClickClose();
    void DestroySelf();
    // Does not cover `_closing`, which the closing handlers test themselves.
    bool CheckCanClick() const { return allBoxInitOver && !_isTurning; }
    // Hooks of the template's animations.
    void OneAfterFanKaAnimWasOver();
    void TenAfterFanKaAnimWasOver();

    bool IsDanChou() const { return isOnce; }
    bool AllBoxInitOver() const { return allBoxInitOver; }
    bool IsTurning() const { return _isTurning; }
    const std::vector<std::shared_ptr<DivinationCardBoxCtrl>>& Boxes() const { return _lstChouKaCardBoxCtrl; }
    const std::vector<eng::Ref<eng::SceneObject>>& Anchors() const { return posGo; }
    const std::map<std::string, std::shared_ptr<ResCostItem>>& CostItems() const { return _costItemDic; }

    // ---- set on the template
    eng::Ref<eng::SceneObject> awardAnchor;
    eng::Ref<eng::Button> ClickMask;
    eng::Ref<eng::SceneObject> goAgainInfo;
    eng::Ref<eng::SceneObject> goAgainResInfo;
    eng::Ref<eng::SceneObject> debrisTips;
    eng::Ref<eng::SceneObject> ImageCost;
    eng::Ref<eng::SceneObject> DanChou;
    eng::Ref<eng::SceneObject> GetAllResBackPoint;

private:
    // One drawn item as the boxes read it.
    struct Item {
        bool isCard = false;
        std::string id;
        // Read for debris only; a card keeps 0.
        int64_t amount = 0;
        // NO stands for a new card, the default when the record gives no state.
        CardOwnedState ownState = CardOwnedState::CARD_OWN_STATE_NO;
    };
    std::shared_ptr<DivinationAwardDisplayDialogCtrl> Self();
    eng::Routine BoxRoutine(std::vector<Item> items, DebrisMap dicDebris);
    eng::Routine BirthRoutine();
    eng::Routine GetAllRoutine();
    void OnBoxBorn();
    void OnTurnOneCardFinished();
    void SendBaseLine();
    void CloseDisplay();

    // Holds just the boxes that were really created. Its size is what both counters are compared
    // with.
    std::vector<std::shared_ptr<DivinationCardBoxCtrl>> _lstChouKaCardBoxCtrl;
    // One slot per anchor in index order; a slot is null when the template lacks that child.
    std::vector<eng::Ref<eng::SceneObject>> posGo;
    bool isOnce = true;
    bool _isTurning = false;
    // Set by the first accepted close or take-all and not cleared again, so one instance closes
    // once.
    bool _closing = false;
    // Weak, so the display does not keep the view alive. An expired view hides the again area and
    // makes OnClickAgain do nothing more.
    std::weak_ptr<DivinationView> divinationView;
    std::shared_ptr<DivinationCardPackData> curCardPackData;
    // Keyed "type_id", as in "5_1", to match a previewed award to its face.
    std::map<std::string, std::shared_ptr<ResCostItem>> _costItemDic;
    std::vector<std::string> copyRecords;
    // Raised with the last birth and not lowered again; during the turn `_isTurning` does the
    // blocking.
    bool allBoxInitOver = false;
    int initedCardBoxCount = 0;
    int turnedCardNum = 0;
    bool needShowDebrisTips = false;
};
