#pragma once
// The season match screen: the own standing and deck, the ranked list, the
// countdown, the fight against an opponent the server picks (one mask over
// the whole chain), the battle-record panel, and its two dialogs (buying
// fights, the season award bands). It opens inside the drill ground hub or
// as the view "JingJi".
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/widgets.h"
#include "modes/season/JingJiData.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIView.h"

class CardGroupModel;
class CardSmallCardCtrl;

namespace jingji {
inline constexpr const char* kPrefabs = "BuildOut/ScenePrefabs/Jingji/";
inline constexpr const char* kMainScene = "BuildOut/ScenePrefabs/Jingji/JingJiMainScene";
inline constexpr const char* kPlayerInfoItem = "BuildOut/ScenePrefabs/Jingji/JingJiPlayerInfoItem";
inline constexpr const char* kBattleRecordItem = "BuildOut/ScenePrefabs/Jingji/JingJiBattleRecordListItem";
inline constexpr const char* kCardgroupItem = "BuildOut/ScenePrefabs/Jingji/JingjiCardgroupDropDownListItem";
inline constexpr const char* kPurchaseDialog = "BuildOut/ScenePrefabs/Jingji/JingjiPurchaseDialog";
inline constexpr const char* kSeasonAwardList = "BuildOut/ScenePrefabs/Jingji/JingJiSeasonAwardList";
inline constexpr const char* kSeasonAwardItem = "BuildOut/ScenePrefabs/Jingji/JingJiSeasonAwardListItem";
inline constexpr const char* kBeginFight = "main.logic_jingji.on_getJingJiBeginFight";
inline constexpr const char* kAddBattleTimes = "main.logic_jingji.on_AddJingjiBattleTimes";
inline constexpr const char* kPurchaseTime = "main.logic_jingji.on_Purchase_Jingji_Time";
// The guidance scene command of the screen.
inline constexpr const char* kGuidanceScene = "JingJiMainScene";

template <class T>
void SetText(const eng::Ref<T>& text, const std::string& value) {
    if (text) text->set_text(value);
}
template <class T>
void SetShown(const eng::Ref<T>& widget, bool shown) {
    if (!widget) return;
    if constexpr (std::is_same_v<T, eng::SceneObject>) widget->set_active(shown);
    else widget->owner().set_active(shown);
}
// Closes the loading mask of the id, if one is open, and forgets the id.
void CloseMask(std::string& maskId);
// Toggles the head bar's common bar and mini resource bar (both slide).
void ToggleHeadBars();
// The head of a card face name loaded into the image.
void ShowHead(const eng::Ref<eng::RawImage>& image, const std::string& faceId);
// Reads "jingjiState" and "remainTime" into the clock; both must be numbers
// (FormatError otherwise).
void StoreSeasonInfo(const eng::Json& info);
}  // namespace jingji

class JingJiPlayerInfoItemCtrl : public HotBehaviour {
    ZR_CLASS(JingJiPlayerInfoItemCtrl, HotBehaviour, "JingJiPlayerInfoItemCtrl")

public:
    eng::Ref<eng::RawImage> rawImgFrame, rawImgFace;
    eng::Ref<eng::Text> txtRank, txtLevel, txtName, txtFightingCapacity, txtIntegralInfoTitle, txtIntegralInfoValue,
        txtServerName;

    static std::shared_ptr<JingJiPlayerInfoItemCtrl> Create(eng::Transform* parent);
    void Init();
    void RefreshUI(const std::shared_ptr<PlayerJingJiInfo>& playerJingJiInfo);
};

class JingJiBattleRecordListItemCtrl : public HotBehaviour {
    ZR_CLASS(JingJiBattleRecordListItemCtrl, HotBehaviour, "JingJiBattleRecordListItemCtrl")

public:
    eng::Ref<eng::RawImage> rawImgBattleFlag, rawImgVictoryFlag;
    eng::Ref<eng::Text> txtEnemyPlayerName, txtBattleTime, txtIntegralInfoTitle, txtIntegralInfoChangeValue,
        txtEnemyPlayerServer;

    static std::shared_ptr<JingJiBattleRecordListItemCtrl> Create(eng::Transform* parent);
    void Init();
    void RefreshUI(const std::shared_ptr<JingJiBattleRecordData>& jingJiBattleRecordData);
};

// An item of the deck drop-down, which the screen never fills: the fight
// always takes the current preset deck.
class JingjiCardgroupDropDownListItemCtrl : public HotBehaviour {
    ZR_CLASS(JingjiCardgroupDropDownListItemCtrl, HotBehaviour, "JingjiCardgroupDropDownListItemCtrl")

public:
    eng::Ref<eng::Text> txtCardgroupName;
    eng::Ref<eng::Image> imgSelectedFlag;
    eng::Ref<eng::Button> btnClickMask;
    std::shared_ptr<CardGroupModel> cardGroup;

    static std::shared_ptr<JingjiCardgroupDropDownListItemCtrl> Create(eng::Transform* parent);
    void Init();
    void RefreshUI(const std::shared_ptr<CardGroupModel>& group, int select);
    void SetSelectFlag(int select);
    // Only warns: choosing a deck here is not offered.
    void OnClickItem();
};

// Buys more fights. At most one lives at a time.
class JingjiPurchaseDialogCtrl : public HotBaseDialog {
    ZR_CLASS(JingjiPurchaseDialogCtrl, HotBaseDialog, "JingjiPurchaseDialogCtrl")

public:
    static constexpr const char* kObjectName = "PurchaseDialogCtrl";
    std::function<void(const std::string&)> refresh;
    eng::Ref<eng::RawImage> MainDarkBg;
    eng::Ref<eng::Text> YuanBaoNumber, LastTimes;

    // The live dialog, made under the UI root's default panel when there is none.
    static std::shared_ptr<JingjiPurchaseDialogCtrl> GetInstance();
    void MakeMainDarkBg(std::function<void(const std::string&)> onRefresh);
    // The price (the count of the "cost" triple) and the purchases so far; a
    // cost of fewer than three items shows no price (logged).
    void SetVlaue(const eng::Json& reply);
    void OnPurchaseBtnClick();
    void OnClickDarkPlace();

private:
    static std::weak_ptr<JingjiPurchaseDialogCtrl>& instance();
    // A purchase is out; taps send nothing until its answer or error.
    bool purchasing_ = false;
};

class JingJiSeasonAwardListItemCtrl : public HotBehaviour {
    ZR_CLASS(JingJiSeasonAwardListItemCtrl, HotBehaviour, "JingJiSeasonAwardListItemCtrl")

public:
    eng::Ref<eng::RawImage> rawImgFrame;
    eng::Ref<eng::Text> txtRank;
    eng::Ref<eng::SceneObject> goAwardList;
    std::shared_ptr<JingJiSeasonAwardData> jingJiSeasonAwardData;

    static std::shared_ptr<JingJiSeasonAwardListItemCtrl> Create(eng::Transform* parent);
    void RefreshUI(const std::shared_ptr<JingJiSeasonAwardData>& data);
    // Each award face at 0.7 under `parent`.
    static void ShowAwards(eng::Transform* parent, const AwardData::List& awards);
};

// The season award bands with the own standing and award.
class JingJiSeasonAwardListCtrl : public HotBaseDialog {
    ZR_CLASS(JingJiSeasonAwardListCtrl, HotBaseDialog, "JingJiSeasonAwardListCtrl")

public:
    eng::Ref<eng::RawImage> goMask, rawImgHead;
    eng::Ref<eng::Text> txtName, txtPlayerName, txtPlayerLevel, txtExperience, headDetailInfoText,
        txtPlayerIntegralTitle, txtPlayerRankTitle, txtPlayerRankalValue, txtSelfAwardDesc;
    eng::Ref<eng::Image> ImgLvFill;
    eng::Ref<eng::SceneObject> goSelfAwardContent, goAwardListContent;

    static std::shared_ptr<JingJiSeasonAwardListCtrl> Create(eng::Transform* parent);
    void Init();
    void Show();
    void RefreshPlayerInfo();
    void ShowSelfSeasonAwardInfo();
    void OnClickClose();
    void DestroySelf();
    // The experience line of `amount` of `need` at `level` for a text of `fontSize`.
    static std::string ExperienceText(int fontSize, int64_t amount, int64_t need, int level);

protected:
    void OnDestroy();

private:
    // The head bars slid out by this dialog and not yet back.
    bool barsOut = false;
};

class JingJiMainSceneCtrl : public JingjiMatchDescSceneBase {
    ZR_CLASS(JingJiMainSceneCtrl, JingjiMatchDescSceneBase, "JingJiMainSceneCtrl")

public:
    eng::Ref<eng::Text> txtRemainTime, txtPlayerName, txtLevel, txtRankTitle, txtRankValue, txtIntegralTitle,
        txtIntegralValue, txtRemainBattleNumTitle, txtRemainBattleNumValue, txtFightingCapacity, txtFightTitle,
        txtCardGroupName, txtBattleRecordTitle;
    eng::Ref<eng::RawImage> rawImgFace, goBattleRecordMask;
    eng::Ref<eng::SceneObject> goPlayerListContent, goCardListContent, goCardgroupList, goBattleRecord,
        goBattleRecordContent;

    std::shared_ptr<CardGroupModel> currentGroup;
    std::shared_ptr<PlayerJingJiInfo> playerJingJiInfo;
    std::vector<std::shared_ptr<JingJiBattleRecordListItemCtrl>> lstJingJiBattleRecordListItem;
    std::vector<std::shared_ptr<CardSmallCardCtrl>> lstCardSimpleItemCtrl;
    std::string maskId;

    static std::shared_ptr<JingJiMainSceneCtrl> Create(eng::Transform* parent);
    void Init();
    void RefreshUI();
    void OnSceneForwarded();
    void RefreshBattleTimes(const std::string& times);
    void RefreshUIByTime() override;
    void ProcessWhenTimeDown() override {}
    // Returns from the current view (inside the hub, it leaves the hub too).
    void DestroySelf() override;

    void OnClickClose();
    void OnClickFight();
    void OnClickShowBattleRecord();
    void OnClickHideBattleRecord();
    void OnClickGetSeasonAwardList();
    void OnClickPurchaseButton();
    void OnClickHideCardGroupList();
    void OnClickShowCardGroupList() {}
    void OnPointerClick() {}

    void RefreshSelfInfo();
    void SetDefaultCardgroup(const std::shared_ptr<CardGroupModel>& group);
    void HideBattleRecord();
    void HideCardGroupList();

private:
    void CloseMask();
    void BeginFight();
    // The record panel slid the head bars out and has not put them back.
    bool recordBarsOut = false;
};

class JingJiMainView : public UIView {
    ZR_CLASS(JingJiMainView, UIView, "JingJiMainView")

public:
    static constexpr const char* Command = "JingJi";
    std::shared_ptr<JingJiMainSceneCtrl> wrapper;

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
};
