#pragma once
// The card split and rebirth screen ("CardSplit"). Split mode turns card
// debris into other resources, rebirth mode hands owned hero cards back to
// the server. The server lists what may be split or reborn, decides what each
// returns and carries out both; the screen lets the player choose, totals the
// choice into a preview and sends the choice with that total. Each mode's
// lists are cached while the scene lives; only the two commands reload them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/collection/CardSplitItem.h"
#include "engine/json.h"
#include "engine/routine.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCollections.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIView.h"

class AwardResItemCtrl;
class LanterTagBtnCtrl;

class CardSplitSceneCtrl : public UIBase {
    ZR_CLASS(CardSplitSceneCtrl, UIBase, "CardSplitSceneCtrl")

public:
    static constexpr const char* kGetSplitCmd = "main.logic_card_split.on_getAllCardDebrisForSplit";
    static constexpr const char* kGetRebirthCmd = "main.logic_card_split.on_getAllCardForRebirth";
    static constexpr const char* kSplitCmd = "main.logic_card_split.on_splitCardDebris";
    static constexpr const char* kRebirthCmd = "main.logic_card_split.on_rebirthCards";
    static constexpr const char* kRarityTogglePath = "Content/SelectFilterPanle/CardRaritySelectToggleGroup/RarityToggle";
    static constexpr const char* kEnabledColor = "#9A5050FF";
    static constexpr const char* kDisabledColor = "#5A4B43";
    static constexpr size_t kRebirthMax = 6;
    static constexpr float kItemScale = 0.8f;
    static constexpr float kContentBackY = 250;
    static constexpr float kContentBackSeconds = 0.3f;
    static constexpr float kToastSeconds = 1.7f;
    using LoadDone = std::function<void()>;

    // ---- set on the template
    eng::Ref<eng::Toggle> ShowInTeamToggle, ShowNotInTeamToggle;
    eng::Ref<eng::SceneObject> ShowInTeamImg, ShowNotInTeamImg;
    eng::Ref<eng::Text> ShowInTeamToggleText, ShowNotInTeamToggleText;
    eng::Ref<eng::SceneObject> LabelParent;
    eng::Ref<eng::Button> SelectAllButton;
    eng::Ref<eng::Text> SelectAllBtnText;
    eng::Ref<eng::Button> SplitButton;
    eng::Ref<eng::Text> SplitBtnText;
    eng::Ref<eng::Button> RebirthButton;
    eng::Ref<eng::Text> RebirthBtnText;
    eng::Ref<eng::Text> OperationTipsText;
    eng::Ref<eng::SceneObject> CardSelectPanelContentGo;
    eng::Ref<eng::SceneObject> ReturnAwardPanelContentGo;

    // ---- state
    // The navigation parameter; never read.
    eng::rt::Any ObjParam;
    // The five rarity filters; index = rarity.
    std::vector<eng::Ref<eng::Toggle>> RarityFilterToggleList;
    OperatorMode currentMode = OperatorMode::None;
    bool curSelectDataIsNull = false;
    // The preview entries by "type_id", in the order they were made.
    ZRCollections::OrderedMap<std::string, std::shared_ptr<AwardResItemCtrl>> returnAwardResItemDic;
    // What one debris of a rarity returns, by rarity.
    ZRCollections::OrderedMap<int, std::shared_ptr<AwardData::List>> cardDebrisReturnAwardDic;
    std::vector<std::shared_ptr<CardSplitItemData>> cardDebrisDataList;
    std::vector<std::shared_ptr<CardSplitItemData>> cardSimpleDataList;
    // The item widgets made so far by item ID, in creation order.
    ZRCollections::OrderedMap<std::string, std::shared_ptr<CardSplitItemCtrl>> allCardSplitItemInSelectPanel;
    // The selected item IDs in selection order.
    std::vector<std::string> selectCardSplitItemIDList;
    bool showInTeam = false;
    std::vector<std::string> inTeamPcidArray;
    bool isSelectAll = false;
    std::vector<std::shared_ptr<LanterTagBtnCtrl>> _labelList;
    eng::RoutineHandle _corou;

    void OnSceneForwarded();
    void InitStaticElement();
    void OnClickSplitMode(const std::string& index);
    void OnClickRebirthMode(const std::string& index);
    void RefreshUIByCurOperateMode();
    void GetSplitCardDebrisData(LoadDone loadDataFinish, bool forchGetFromServer);
    void GetAllRebirthCardData(LoadDone loadDataFinish, bool forchGetFromServer);
    std::vector<std::shared_ptr<CardSplitItemData>> GetCardSplitDataListAfterFilter(
        const std::vector<std::shared_ptr<CardSplitItemData>>& list) const;
    void ShowCardSplitItems();
    eng::Routine loadSplitItems(std::vector<std::shared_ptr<CardSplitItemData>> list);
    void OnClickRarityToggle();
    void OnClickShowInTeamToggle();
    void OnClickCardSplitItem(const std::string& cardSplitDataID, bool refreshCardDebrisNum);
    void ShowReturnAwardList();
    void OnClickSelectAll();
    void EnableBtn(eng::Button* button, eng::Text* text);
    void DisableBtn(eng::Button* button, eng::Text* text);
    void OnClickSplitBtn();
    void SplitCardDebris();
    void OnClickRebirthBtn();
    void RebirthCard();

    // The rebirth request sent and not answered yet.
    bool RebirthInFlight() const { return _rebirthInFlight; }
    // The "type,id,count" triples of the preview entries, in their order.
    std::string ReturnTriples() const;

private:
    void ApplySelectAllVisibility();
    void ShowCommandButtons();
    void SetSelectAllText(int lang);
    void OnSplitDataAnswer(const eng::Json& rst);
    void OnRebirthDataAnswer(const eng::Json& rst);
    void OnSplitAnswer(const eng::Json& rst);
    void OnRebirthAnswer(const eng::Json& rst);
    std::weak_ptr<CardSplitSceneCtrl> Self();

    bool _rebirthInFlight = false;
    // The grey materials the two command buttons show, kept while shown.
    std::shared_ptr<eng::Material> _splitGray, _rebirthGray;
};

class CardSplitView : public UIView {
    ZR_CLASS(CardSplitView, UIView, "CardSplitView")

public:
    static constexpr const char* Command = "CardSplit";
    static constexpr const char* kScenePath = "BuildOut/ScenePrefabs/CardSplit/CardsSplitScene";

    std::shared_ptr<CardSplitSceneCtrl> wrapper;

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnExit(Done callback) override;
    void OnHide() override {}
};
