#pragma once
// The settlement panel of a world-boss battle: it reports the boxes earned to
// the server, shows the boss money they hold, and replays the damage bar from
// zero, opening the next box each time the bar fills. A tap hurries the
// replay to its end; the exit leaves the battle.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BSettlementData.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"

namespace eng {
class Animator;
}

namespace BattleLogic {

class BattleSettlementWorldBossCtrl : public UIBase {
    ZR_CLASS(BattleSettlementWorldBossCtrl, UIBase, "BattleLogic.BattleSettlementWorldBossCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/FinallyDialog/BattleSettlementWorldBoss";
    static constexpr const char* kSettleCommand = "main.logic_battle_settlement.on_handleSettlement_WorldBoss";
    static constexpr const char* kEnterCommand = "main.logic_world_boss.on_playerEnter";
    static constexpr const char* kBoxAtlas = "UIBattleWorldBoss";
    static constexpr const char* kBoxState = "WorldBossBoxAnim";

    // A new panel under `parent`, initialised with `bsData`; none when the
    // template or its script is missing (logged).
    static std::shared_ptr<BattleSettlementWorldBossCtrl> Show(std::shared_ptr<BSettlementData> bsData,
                                                               eng::SceneObject* parent);
    void Init(std::shared_ptr<BSettlementData> bsData);
    // Hurries the replay: the speed triples and the next full bar ends it.
    void OnClickBG();
    // Leaves the battle for the view it was entered from.
    void OnClickExitBtn();

    // ---- set on the template
    eng::Ref<eng::LayoutRect> DamageBar;
    eng::Ref<eng::SceneObject> AwardParent;
    eng::Ref<eng::SceneObject> ExitBtn;
    eng::Ref<eng::Text> BoxCount;
    eng::Ref<eng::Text> Damage;
    eng::Ref<eng::Image> BoxIcon;
    eng::Ref<eng::Animator> BoxAnim;

    std::shared_ptr<BSettlementData> _BSData;
    int _hadBoxCount = 0;
    int _boxMaxCount = 0;
    int _currentBoxCount = 0;
    int _totalDamage = 0;
    std::vector<int> _damageArr, _boxMoneyArr;
    std::vector<std::string> _awardArr, _boxIconArr;
    int _bloodBarMaxDamage = 0;
    int _moveSpeed = 1000;
    bool _isInAnimation = false;
    bool _isInQuickAnimation = false;
    eng::Vec2 _tempSize{0, 50};
    eng::Vec2 _barMinSize{0, 50};
    float _barMaxSizeX = 870;
    float _currentDamage = 0;

protected:
    void OnUpdate(float deltaTime) override;

private:
    bool ReadAwardInfo(const eng::Json& info);
    void SendSettlement();
    void ShowBossMoney();
    // Entry n of an array, or its last entry past its end.
    int StepOf(int box) const;
    const std::string& AwardOf(int box) const;
    void SetBoxIcon();
    void SetBar(eng::Vec2 size);
    void SetBarByDamage();
    void WriteDamage();
    void AddAwards(const std::string& awardText);
    void OpenBox();
    void QuickEnd();
    void Stop();
};

}  // namespace BattleLogic
