#pragma once
// The detail dialog of an activity battle tile: the enemy, the requirements
// on team and level, the boss challenge cool-down, the awards, the deck to
// fight with, and the start, which the server answers with the battle's state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class AdvActivityBattleData;
class CardGroupItemWideCtrl;
class CardGroupModel;
class CommonTimerCtrl;

class AdvActivityBattleInfoDialogCtrl : public HotBaseDialog {
    ZR_CLASS(AdvActivityBattleInfoDialogCtrl, HotBaseDialog, "AdvActivityBattleInfoDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdventureActivityBattleInfoDialog";
    static constexpr const char* kDetailCommand = "main.logic_activity.on_getActivityBattleDetail";
    static constexpr const char* kStateCommand = "main.logic_activity.on_getActivityBattleState";
    static constexpr const char* kGreen = "#018730";
    static constexpr const char* kRed = "#E60F2E";

    // ---- set on the template
    eng::Ref<eng::RawImage> MonsterHalfBodyImg;
    eng::Ref<eng::Text> MonsterNameText;
    eng::Ref<eng::Text> MonsterLevelText;
    eng::Ref<eng::Text> AwardTipsText;
    eng::Ref<eng::Text> NeedTeamTipsText;
    eng::Ref<eng::Text> NeedLevelTipsText;
    eng::Ref<eng::Text> BossDamageTipsText;
    eng::Ref<eng::Text> BossChallengeCountDownText;
    eng::Ref<eng::Text> ExploitValueText;
    eng::Ref<eng::Text> CardGrounpNameText;
    eng::Ref<eng::SceneObject> BossMarkImg;
    eng::Ref<eng::SceneObject> BattleButtonImg;
    eng::Ref<eng::SceneObject> SelectArrow;
    eng::Ref<eng::Slider> BossHpSlider;
    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::SceneObject> StarListParentGo;
    eng::Ref<eng::SceneObject> PassivelSkillContainer;
    eng::Ref<eng::SceneObject> AwardListContainerGO;
    // The sliding deck list, its items' parent, and the chosen deck's cards.
    eng::Ref<eng::SceneObject> CardGroupListPanle;
    eng::Ref<eng::SceneObject> CardGroupItemListContainerGO;
    eng::Ref<eng::SceneObject> CardListContainerGO;

    std::shared_ptr<AdvActivityBattleData> curData;
    std::vector<eng::Ref<eng::SceneObject>> StarGoList;
    std::vector<std::shared_ptr<CardGroupModel>> allCardGroupList;
    std::vector<std::shared_ptr<CardGroupItemWideCtrl>> cardGroupItemCtrlList;
    int playerArmyCardGroupId = 0;
    // None while no deck with cards was chosen.
    std::shared_ptr<CardGroupModel> curCardgroup;
    // The deck list is slid out.
    bool isShowCardGroupList = false;
    // Seconds of the deck list's slides.
    float duration = 0.4f;
    bool isInBossChallengeCD = false;
    // Run each time the dialog's object is enabled.
    std::function<void()> OnEnableCb;

    // A new dialog under the default panel showing `data`; none (logged)
    // without its template or without a record.
    static std::shared_ptr<AdvActivityBattleInfoDialogCtrl> Show(std::shared_ptr<AdvActivityBattleData> data);

    void OnClickBattle();
    void OnClickRule();
    // Destroys the dialog, without animation.
    void OnClickClose();
    // Chooses the deck of that number when it holds cards; the list then
    // slides in.
    void OnClickCardGroupItem(int cardGroupNum);
    // Slides the deck list out or in.
    void OnClickShowCardGroupList();
    void OpenCardGroupList();
    void CloseCardGroupList();

    void OnEnable();

private:
    void Init(std::shared_ptr<AdvActivityBattleData> data);
    void ShowEnemy();
    void FillCardGroupList();
    void MarkItem(int cardGroupNum, bool selected);
    void OnDetail(const eng::Json& reply);
    void ShowCountDown(int64_t endTime);
    void StartCountDown(int64_t endTime);

    std::shared_ptr<CommonTimerCtrl> _countDown;
};
