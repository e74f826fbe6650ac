#pragma once
// The guard game's small screens around a hole and the token: the hole
// requirement dialog, the hole-unlock dialog (the only way to the paid hole
// opening; no control of this client opens it), the prayer panel above the
// token with its counters and countdown, a board square's award popup, and
// the hero choice dialog of a hole with its card items.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"
#include "modes/collection/miracle/MirBuildingGuardData.h"
#include "ui/core/HotBaseDialog.h"

class CardHeroModel;
class CardStandardCardCtrl;
class MirBuildingGuardPlayerData;
namespace UIWrapper {
struct UIWrapper_MiracleBuildingGuardCardItem;
}

namespace mira_guard {
// A hole's requirement text "level,heroes;cost;rarity;army": its fields, or
// none (with a warning) when it has fewer than four or the first has no ",".
struct HoleRequirement {
    int level = 0;
    int heroes = 0;
    std::string cost;
    std::string rarity;
    std::string army;
};
std::optional<HoleRequirement> ParseHoleRequirement(const std::string& paras);
// Rarity "0" to "4" and army type "0" to "4" names; "" for another key.
std::string RarityName(const std::string& key);
std::string ArmyTypeName(const std::string& key);
}  // namespace mira_guard

class MiracleBuildingGuardHoleDetailCtrl : public HotBaseDialog {
    ZR_CLASS(MiracleBuildingGuardHoleDetailCtrl, HotBaseDialog, "MiracleBuildingGuardHoleDetailCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingGuardHoleDetail";

    eng::Ref<eng::RawImage> MaskBg;
    eng::Ref<eng::Image> RarityIcon;
    eng::Ref<eng::Image> PawnIcon;

    static std::shared_ptr<MiracleBuildingGuardHoleDetailCtrl> Show(const std::string& rarityLevel,
                                                                    const std::string& armyType);
    void ClickClose();
};

class MiracleBuildingGuardHoleUnlockDialogCtrl : public HotBaseDialog {
    ZR_CLASS(MiracleBuildingGuardHoleUnlockDialogCtrl, HotBaseDialog, "MiracleBuildingGuardHoleUnlockDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingGuardHoleUnlockDialog";
    static constexpr float kAwardScale = 0.5f;

    eng::Ref<eng::RawImage> MaskBg;
    eng::Ref<eng::Text> LockTxt1;
    eng::Ref<eng::Text> LockTxt2;
    eng::Ref<eng::Image> RarityIcon;
    eng::Ref<eng::Image> PawnIcon;
    eng::Ref<eng::SceneObject> ResParent;
    eng::Ref<eng::Text> ResNum;
    eng::Ref<eng::Text> HoleDesc;
    eng::Ref<eng::SceneObject> BtnObj;

    std::string levelFormat;
    std::string heroFormat;
    std::string tip;
    bool ok = true;
    std::string resNumFormat = "{0}";
    std::function<void(int)> callback;

    static std::shared_ptr<MiracleBuildingGuardHoleUnlockDialogCtrl> Show(const std::string& paras, int index,
                                                                          std::function<void(int)> callback);
    // Whether every unlock condition holds; false for a requirement text
    // that does not read.
    static bool CheckOkState(const std::string& paras, int index);
    void ClickCreate();
    void ClickClose();
    int index() const { return index_; }

private:
    void Init(const std::string& paras, int index, std::function<void(int)> cb);
    int index_ = 0;
};

class MiracleBuildingGuardGamePanelCtrl : public HotBehaviour {
    ZR_CLASS(MiracleBuildingGuardGamePanelCtrl, HotBehaviour, "MiracleBuildingGuardGamePanelCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingGuardGamePanel";
    static constexpr float kAwardScale = 0.5f;
    static constexpr float kRise = 180;

    eng::Ref<eng::SceneObject> FreeContent;
    eng::Ref<eng::SceneObject> ChargeCotent;
    eng::Ref<eng::Text> LimitCountTxt;
    eng::Ref<eng::SceneObject> LimitRes;
    eng::Ref<eng::Text> LimitResCount;
    eng::Ref<eng::SceneObject> ContentParent;
    eng::Ref<eng::SceneObject> TickParent;
    eng::Ref<eng::Text> TickText;

    std::shared_ptr<MirBuildingGuardPlayerData> data;
    ZRCallBackVoid startCall;
    ZRCallBackVoid overCall;
    bool ing = false;

    // The one panel, made when the slot is empty or its panel is gone.
    static std::shared_ptr<MiracleBuildingGuardGamePanelCtrl> Show(float x, float y,
                                                                  std::shared_ptr<MirBuildingGuardPlayerData> data,
                                                                  ZRCallBackVoid startCall, ZRCallBackVoid overCall);
    static std::shared_ptr<MiracleBuildingGuardGamePanelCtrl> Current();
    void refreshPos(float x, float y);
    void ShowTicks(int seconds, ZRCallBackVoid call);
    void OnClickStart();
    void OnClickOver();

private:
    // The counters read the paid-prayer price of the record's level.
    void init(std::shared_ptr<MirBuildingGuardPlayerData> record, ZRCallBackVoid start, ZRCallBackVoid over);
    eng::Routine Ticks(int seconds, ZRCallBackVoid call);
};

class AwardData;

class MiracleBuildingGuardRewardCtrl : public HotBehaviour {
    ZR_CLASS(MiracleBuildingGuardRewardCtrl, HotBehaviour, "MiracleBuildingGuardRewardCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingGuardReward";
    static constexpr float kMapScale = 0.5f;
    static constexpr float kRise = 180;

    eng::Ref<eng::SceneObject> RewardsContent;

    // The one popup, under a square's unit on the map.
    static std::shared_ptr<MiracleBuildingGuardRewardCtrl> ShowInMap(eng::Transform* parent,
                                                                     std::vector<std::shared_ptr<AwardData>> awards,
                                                                     const std::vector<std::string>& grid);
    // The same popup on the default panel, its content at (x, y) raised.
    static std::shared_ptr<MiracleBuildingGuardRewardCtrl> Show(float x, float y,
                                                                std::vector<std::shared_ptr<AwardData>> awards,
                                                                const std::vector<std::string>& grid);
    static std::shared_ptr<MiracleBuildingGuardRewardCtrl> Current();
    // The square's pray and growth value: the grid's last field for the kinds
    // "0" to "3", else the colour value of field 1 for both.
    static std::string ExtraAwardText(const std::vector<std::string>& grid);
    void OnClickClose();
    // Closes while the player's army moves.
    void Update() override;

private:
    static std::shared_ptr<MiracleBuildingGuardRewardCtrl> Slot();
    void init(std::vector<std::shared_ptr<AwardData>> awards, const std::vector<std::string>& grid);
};

// One candidate hero of the hero choice dialog.
class MiracleBuildingGuardCardItemCtrl {
public:
    using HeroCallback = std::function<void(const std::shared_ptr<CardHeroModel>&)>;

    // The item under `parent`, its face showing `hero`; none (logged) when
    // its template is missing.
    static std::shared_ptr<MiracleBuildingGuardCardItemCtrl> Show(eng::Transform* parent,
                                                                  std::shared_ptr<CardHeroModel> hero, bool builded,
                                                                  HeroCallback callback);
    void SetSelectImgObj(bool shown);
    void ClickCard();

    std::shared_ptr<UIWrapper::UIWrapper_MiracleBuildingGuardCardItem> wrapper;
    std::shared_ptr<CardHeroModel> hero;
    HeroCallback callback;
    eng::Ref<eng::SceneObject> gameObject;
};

// The choice a confirmed hero choice dialog hands back: the hero and the
// position of the hole it guards now (-1 when none).
struct MiracleGuardChoice {
    std::shared_ptr<CardHeroModel> model;
    int removeIndex = -1;
};

class MiracleBuildingGuardDialogCtrl : public HotBehaviour {
    ZR_CLASS(MiracleBuildingGuardDialogCtrl, HotBehaviour, "MiracleBuildingGuardDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingGuardDialog";
    static constexpr const char* kGuidance = "MiracleBuildingGuardDialog";
    static constexpr const char* kItemName = "MiracleBuildingGuardCardItem{0}";
    using Callback = std::function<void(const MiracleGuardChoice&)>;

    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::SceneObject> CardSelectContainerGo;
    eng::Ref<eng::Image> RarityImg;
    eng::Ref<eng::Image> PawnImg;
    eng::Ref<eng::SceneObject> HeroModelAnchor;
    eng::Ref<eng::Text> TipText;

    int selectIndex = -1;
    std::shared_ptr<CardHeroModel> initModel;
    std::shared_ptr<CardHeroModel> selectModel;
    Callback callback;
    std::vector<std::shared_ptr<MiracleBuildingGuardCardItemCtrl>> GuardCardItemCtrlList;
    std::string rarityLevel;
    std::string armyType;
    std::shared_ptr<MirBuildingGuardPlayerData> playerData;
    eng::Ref<eng::SceneObject> heroModelObj;

    // The dialog of a hole: `paras` is its requirement text, `model` its hero.
    static std::shared_ptr<MiracleBuildingGuardDialogCtrl> Show(const std::string& paras,
                                                               std::shared_ptr<CardHeroModel> model,
                                                               std::shared_ptr<MirBuildingGuardPlayerData> playerData,
                                                               Callback callback);
    // The loading mask a confirm opened under the unlock guidance, handed to
    // the placement display that closes it ("" when none is open).
    static std::string TakeGuidanceMask();
    // Closes that mask, if one is open.
    static void CloseGuidanceMask();
    void OnDestroy();
    void OnClickClose();
    void OnClickComfirm();
    void OnClickHoleDetail();
    void ChooseCard(int index);

private:
    void Init(const std::string& paras);
    void ShowFilterCardInSelectPanel();
    void ShowHeroModel();
    void Confirmed(const MiracleGuardChoice& choice);
    // The confirm's mask goes when no choice follows it.
    void ReleaseMask();

    // The confirm opened the mask and no choice has taken it yet.
    bool holdsMask_ = false;
};
