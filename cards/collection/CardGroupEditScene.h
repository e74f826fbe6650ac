#pragma once
// The deck edit scene: the list of the player's preset decks, the shown deck's
// name, combat power, not-full badge and triggered camp skills, the five deck
// slots above the heap of owned cards. The shown deck is saved before another
// is shown, before the deck list closes and when the view is left; leaving
// waits for a successful save. It also renames the shown deck, buys another
// and opens a card's detail view.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/collection/CardGroupDragManager.h"
#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class CardGroupCorpsList;
class CardGroupEditScene;
class CardGroupHeapList;
class CardGroupModel;
class CardHeroModel;
class CardInfoCtrl;
class CardSmallCardCtrl;
class GuidanceBaseCtrl;

// One deck of the deck list.
class CardGroupListItem : public HotBehaviour {
    ZR_CLASS(CardGroupListItem, HotBehaviour, "CardGroupListItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardGroupEdit/CardGroupListItem";

    static std::shared_ptr<CardGroupListItem> CreateCardgroupItem(eng::Transform* parent,
                                                                  std::shared_ptr<CardGroupEditScene> editCtrl,
                                                                  std::shared_ptr<CardGroupModel> group);
    void Init(std::shared_ptr<CardGroupEditScene> editCtrl, std::shared_ptr<CardGroupModel> group);
    void RefreshUIByModel();
    void SetSelectStatus(bool selected);
    void ShowRedPoint(bool shown);
    void CallBackRefreshName(const std::string& name);
    void OnClickItem();
    void DoClickItem();
    std::shared_ptr<CardGroupModel> Group() const { return _cardGroup; }

    // ---- set on the template
    eng::Ref<eng::Text> TxtCardgroupName;
    eng::Ref<eng::SceneObject> SelectBg, RedPoint, CardsParent;
    eng::Ref<eng::Button> btnClickMask;

    std::vector<std::shared_ptr<CardSmallCardCtrl>> cardDataList;

private:
    std::weak_ptr<CardGroupEditScene> _teamEditCtrl;
    std::shared_ptr<CardGroupModel> _cardGroup;
    bool _clickWired = false;
};

class CardGroupEditScene : public HotBehaviour {
    ZR_CLASS(CardGroupEditScene, HotBehaviour, "CardGroupEditScene")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardGroupEdit/CardGroupEditScene";
    static constexpr const char* kGuidancePoint = "CardGroupEditScene";
    // How long a card slides to its cell or slot.
    static constexpr float MOVE_DURATION = 0.4f;
    static constexpr float kRetrySeconds = 2;
    static constexpr float kPanelSeconds = 0.6f;
    static constexpr float kPanelOpenY = 588;
    static constexpr float kPanelClosedY = -309;
    static constexpr float kFightingSeconds = 0.7f;
    static constexpr const char* kCheckPurchase = "main.logic_player.on_CheckpurchaseCardGroup";
    static constexpr const char* kAddGroup = "main.logic_player.on_getAddCardgroup";

    using Result = std::function<void(bool)>;

    void OnSceneForwarded();
    void Init();
    // Saves first; `allow(true)` after a successful save. A failed save tries
    // again 2 s later, on a timer the scene owns, so a scene torn down by
    // another change sends no further save.
    void OnSceneWillLeave(Result allow);
    void SaveCardgroup(Result callbackRst);
    void SwitchCardgroup(std::shared_ptr<CardGroupModel> newGroup, Result callback);
    // Writes the slots into the shown deck.
    void ModifyCardGroup();
    void RefreshCampSkillUI();
    void RefreshFightingUI();
    void JudgeShowRedpoint();
    void ShowRedPoint(bool shown);
    void OnClickChangeName();
    void callBackSetNewName(const std::string& name);
    void OnClickAddCardGroup();
    void AddCardgroup(const std::string& name);
    void OnClickCardGroupSelector();
    void clickToMoveUP();
    // Opens the detail view of a clicked heap or slot card.
    static void DoClickCardInGroupEditScene(CardInfoCtrl& cardInfo);
    void SceneGuidance(GuidanceBaseCtrl& ctrl);

    std::shared_ptr<CardGroupModel> CurGroup() const { return _curGroup; }
    const std::map<int, std::shared_ptr<CardGroupListItem>>& ListItems() const { return _lstCardGroupListItem; }

    // ---- set on the template
    eng::Ref<eng::RawImage> modleCameraBg;
    eng::Ref<eng::SceneObject> CardgroupScrollItem, CampSkillContainer, GoCampTitle, RedPoint;
    eng::Ref<eng::Text> fightingValue, txtFighting, CurrentGroup_Name;
    eng::Ref<eng::SceneObject> addx1, addx2, addx3, addx4, UP, DOWN, TheStuff;

    std::shared_ptr<CardGroupDragManager> cardGroupDragManager;
    std::shared_ptr<CardGroupHeapList> heapListCtrl;
    std::shared_ptr<CardGroupCorpsList> corpsListCtrl;
    std::string maskId;
    bool isOpenGroupList = true;

private:
    std::weak_ptr<CardGroupEditScene> Self();
    std::vector<std::shared_ptr<CardHeroModel>> SlotHeroes() const;
    void FindSiblings();
    void ShowSwitched(const std::shared_ptr<CardGroupModel>& previous);
    void CloseMask();
    void OnAddAnswer(const eng::Json& rst);
    void GuideFirstSlotCard(GuidanceBaseCtrl& ctrl);
    void GuideHeapDrag(GuidanceBaseCtrl& ctrl);

    std::shared_ptr<CardGroupModel> _curGroup;
    std::map<int, std::shared_ptr<CardGroupListItem>> _lstCardGroupListItem;
    // The guided heap drag's listener, removed when the step is done.
    CardGroupDragManager::OnCardHeapToCorps::Handler _heapGuideHandler;
};
