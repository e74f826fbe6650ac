#pragma once
// The dispatch dialog of an open or running bounty mission: its name,
// description and award, the card slots, the star and country conditions,
// and the selection panel of the player's hero cards, filtered by stars and
// country. An open mission is filled by taps or by quick-send and started;
// its picks are saved on the server when the dialog closes.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/CardEnums.h"
#include "engine/graphics.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class BountyListMissionData;
class BountyListView;
class CardHeroModel;
class ZrCommonButton;

// A card slot, or a card of the selection panel.
class BountyListCardItemCtrl : public HotBehaviour {
    ZR_CLASS(BountyListCardItemCtrl, HotBehaviour, "BountyListCardItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/BountyList/BountyListCardItem";
    using ClickHandler = std::function<void(const std::string& cardId)>;

    eng::Ref<eng::Image> SelectedMarkImg;
    eng::Ref<eng::SceneObject> CardContainerGo;
    eng::Ref<eng::Button> NoCardBgBtn;

    static std::shared_ptr<BountyListCardItemCtrl> Show(eng::Transform* parent, bool showSelected, bool canSelect,
                                                        std::shared_ptr<CardHeroModel> cardHeroModel,
                                                        ClickHandler onClickCard);
    void Init(std::shared_ptr<CardHeroModel> cardHeroModel, bool showSelected, ClickHandler onClickCard, bool canSelect);
    // Cards are only ever put into empty slots; none empties the slot at once.
    void RefreshData(std::shared_ptr<CardHeroModel> cardHeroModel);
    void SelectCard(bool selected);
    // Deaf while the card cannot be selected.
    void OnClickCard(const std::string& cardId);

    const std::shared_ptr<CardHeroModel>& Card() const { return cardHeroModel; }
    bool IsSelected() const { return isSelected; }
    bool CanSelect() const { return canSelect; }
    // The item's own grey material (none while selectable); it goes with the item.
    const std::shared_ptr<eng::Material>& grayMaterial() const { return grayMat; }

private:
    void AddFace();

    std::shared_ptr<CardHeroModel> cardHeroModel;
    ClickHandler onClickCard;
    bool isSelected = false;
    bool canSelect = true;
    std::shared_ptr<eng::Material> grayMat;
};

// One country condition: the country's emblem, its name as a tip, and a mark when a slot meets it.
class BountyListCardCountryConditionItemCtrl : public HotBehaviour {
    ZR_CLASS(BountyListCardCountryConditionItemCtrl, HotBehaviour, "BountyListCardCountryConditionItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/BountyList/BountyListCardCountryConditionItem";

    eng::Ref<eng::Image> CountryImg;
    eng::Ref<eng::Image> ReachecMarkImg;
    eng::Ref<eng::Graphic> ClickMask;

    static std::shared_ptr<BountyListCardCountryConditionItemCtrl> Show(eng::Transform* parent, Country cardCountry);
    void Init(Country cardCountry);
    // Some slot of `cardList` holds a card of this country.
    bool CheckConditionReached(const std::vector<std::shared_ptr<BountyListCardItemCtrl>>& cardList);

    Country CardCountry() const { return cardCountry; }
    bool ConditionReached() const { return conditionReached; }

private:
    Country cardCountry = Country::All;
    bool conditionReached = false;
};

class BountyListMissionDetailDialogCtrl : public HotBaseDialog {
    ZR_CLASS(BountyListMissionDetailDialogCtrl, HotBaseDialog, "BountyListMissionDetailDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/BountyList/BountyListMissionDetailDialog";
    static constexpr const char* kStartCmd = "main.logic_bounty_list.on_StartMission";
    static constexpr const char* kUpdateCmd = "main.logic_bounty_list.on_UpdateCardData";
    static constexpr const char* kMissingMission = "data not found";

    // ---- set on the template
    eng::Ref<eng::RawImage> Mask;
    eng::Ref<eng::Button> CloseBtn;
    eng::Ref<eng::Text> MissionNameText;
    eng::Ref<eng::Text> MissionDescText;
    eng::Ref<eng::SceneObject> AwardContainerGo;
    eng::Ref<eng::SceneObject> StarImgContainer;
    eng::Ref<eng::SceneObject> EmptyStarImgContainer;
    eng::Ref<eng::Text> SendCardTitleText;
    eng::Ref<eng::Button> QuickSendBtn;
    eng::Ref<eng::Button> SendCardBtn;
    eng::Ref<eng::SceneObject> SendCardListContainerGo;
    eng::Ref<eng::Text> StarConditionText;
    eng::Ref<eng::SceneObject> CardCountryConditionGo;
    eng::Ref<eng::SceneObject> MainDialogContentGo;
    eng::Ref<eng::SceneObject> CardSelectContainer;
    eng::Ref<eng::SceneObject> CardSelectPanel;
    eng::Ref<eng::Text> StarFilterNumText;
    eng::Ref<eng::Image> StarFilterDialogBgImg;
    eng::Ref<eng::Toggle> StarFilterToggle;
    eng::Ref<eng::SceneObject> CountryFilterContainer;
    eng::Ref<eng::Button> TestQuickCompleteBtn;

    std::vector<eng::Ref<eng::Image>> StarImgArr;
    std::vector<eng::Ref<eng::Toggle>> StarFilterToggles;
    std::vector<eng::Ref<eng::Toggle>> CountryFilterToggles;

    // A new dialog under the default panel growing from `triggerGo`; none
    // (logged) without its template or its mission.
    static std::shared_ptr<BountyListMissionDetailDialogCtrl> Show(std::shared_ptr<BountyListMissionData> missionData,
                                                                   const std::shared_ptr<BountyListView>& bountyListView,
                                                                   eng::SceneObject* triggerGo);
    void Init(std::shared_ptr<BountyListMissionData> missionData, const std::shared_ptr<BountyListView>& bountyListView,
              eng::SceneObject* triggerGo);
    void ShowOpenAnim(std::function<void()> onAnimFinishedCb);
    void ShowCloseAnim(std::function<void()> onAnimFinishedCb);
    void ShowCardCountryCondition();
    void ShowSendCardList();
    void ShowSendCardSelectPanel();
    void ShowAllCardAfterFilter();
    bool CheckSendCardStarCondition();
    bool CheckCountryCondition();
    bool CheckCardIsInCurMissionSendList(const std::string& cardId) const;
    bool CheckCardIsInAllMissionSendList(const std::string& pcid) const;
    void OnClickCardInSendedList(const std::string& pcid);
    void OnClickCardInSelectPanel(const std::string& pcid);
    std::shared_ptr<CardHeroModel> FindReachOneCondition();
    std::shared_ptr<CardHeroModel> FindReachTwoCondition();
    void OnClickQuickSend();
    void OnClickSendCard();
    void OnClickClose();
    void CloseDialog();

    const std::shared_ptr<BountyListMissionData>& MissionData() const { return missionData; }
    const std::vector<std::shared_ptr<BountyListCardItemCtrl>>& Slots() const { return curMissionSendedCardItemCtrls; }
    const std::vector<std::shared_ptr<BountyListCardCountryConditionItemCtrl>>& Conditions() const {
        return cardCountryConditionItemCtrls;
    }
    // The panel's cards in list order.
    const std::vector<std::pair<std::string, std::shared_ptr<BountyListCardItemCtrl>>>& PanelCards() const {
        return cardsInSelectPanel;
    }

    void OnDestroy();

private:
    bool Away(const std::string& pcid) const;
    std::shared_ptr<BountyListCardItemCtrl> PanelCard(const std::string& pcid) const;
    void SyncMission();
    void Unmark(const std::string& pcid);
    int FilledSlots() const;
    int SlotsWithStars() const;
    bool PutIntoFirstEmptySlot(const std::shared_ptr<CardHeroModel>& card);
    void GreyStartUnlessMet();
    void OpenMask();
    void CloseMask();
    eng::Vec2 TriggerPoint() const;
    std::weak_ptr<BountyListMissionDetailDialogCtrl> weakSelf();

    eng::Ref<eng::SceneObject> triggerGo;
    std::shared_ptr<BountyListMissionData> missionData;
    std::weak_ptr<BountyListView> bountyListView;
    std::vector<std::shared_ptr<BountyListCardCountryConditionItemCtrl>> cardCountryConditionItemCtrls;
    std::vector<std::shared_ptr<BountyListCardItemCtrl>> curMissionSendedCardItemCtrls;
    std::vector<std::pair<std::string, std::shared_ptr<BountyListCardItemCtrl>>> cardsInSelectPanel;
    // The loading masks of the open and close animations still open.
    std::vector<std::string> masks;
    eng::Vec2 bodyRest{};
};
