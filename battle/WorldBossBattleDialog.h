#pragma once
// The world boss's entry dialog, made by BaseBattleDialog::Show for mode 11:
// the boss's introduction and skills, the fixed award list, the challenges
// left (asked of the server at each opening), the rules, the shop jump and
// the start, which spends a challenge and asks the server first.
#include <memory>
#include <string>

#include "battle/BaseBattleDialog.h"

class CardDetailSkillInfoItemCtrl;

class WorldBossBattleDialog : public BaseBattleDialog {
    ZR_CLASS(WorldBossBattleDialog, BaseBattleDialog, "WorldBossBattleDialog")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Adventure/WorldBossBattleDialog";
    static constexpr const char* kInfoCommand = "main.logic_world_boss.on_getPlayerWorldBossInfo";
    static constexpr const char* kCheckCommand = "main.logic_adventure.on_checkIsCanDoNpcBattle";
    static constexpr const char* kChallengeCommand = "main.logic_happy_dep.on_addBossChallenge";
    // The width of the award area; wider content is shifted to keep its start in view.
    static constexpr float kAwardAreaWidth = 825.f;

    // ---- set on the template
    eng::Ref<eng::SceneObject> CertainAwardAnchor;
    eng::Ref<eng::SceneObject> SkillAnchor;
    eng::Ref<eng::Text> BossInfo;
    eng::Ref<eng::Text> TxtCardgroupName;
    eng::Ref<eng::Text> BattleTimesTip;
    // The award list's scroll object (its ScrollRectCtrl, when it has one).
    eng::Ref<eng::SceneObject> CertainAwardDragPanelScrollCtrl;

    // Challenges left, from the server only; the counter's maximum.
    int _hadTimes = 0;
    int _maxTimes = 0;

    void Init(const std::string& battleId, int battleMode, const ZRSqliteRowPtr& battleInfo,
              const std::string& tileId) override;
    void OnClickBattle();
    // `behaviour` hears "Close", then the dialog hides.
    void OnClickClose();
    void OnClickRule();
    void OnClickShop();
    // The corps-selection button does nothing.
    void OnClickSelectCorpsBtn() {}

private:
    void LoadStaticConfig();
    void ShowAwards();
    void ShowBossSkills();
    void OnBossSkillClick(CardDetailSkillInfoItemCtrl& item);
    void StartBattle();
};
