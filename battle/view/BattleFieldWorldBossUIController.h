#pragma once
// The world-boss battle's HUD: the battle HUD plus a damage bar that fills in
// the steps of "t_world_boss_award", a box let out of the boss at each full
// step (tapped open, or opened all at once when a sixth comes out or the
// battle ends), the count of opened boxes and of the boss's buff casts, and
// the summary the settlement replays.
//
// A table without rows, or with a step that is not a positive damage, is a
// configuration error: the bar stays inert (no steps, no boxes) and the
// summary holds zero boxes.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleFieldUIController.h"
#include "engine/json.h"
#include "engine/physics.h"
#include "engine/tween/tween.h"
#include "engine/ui_events.h"

namespace eng {
class Animator;
class ParticleSystem;
}  // namespace eng

namespace BattleLogic {

class BattleFieldWorldBossBoxCtrl;

class BattleFieldWorldBossUIController : public BattleFieldUIController {
    ZR_CLASS(BattleFieldWorldBossUIController, BattleFieldUIController, "BattleLogic.BattleFieldWorldBossUIController")

public:
    static constexpr const char* kAwardTable = "t_world_boss_award";
    static constexpr const char* kBoxAtlas = "UIBattleWorldBoss";
    static constexpr const char* kAwardAtlas = "CommonAtlas";
    static constexpr const char* kBoxAnimState = "WorldBossBoxAnim";
    static constexpr const char* kBoxPath = "BuildOut/BattlePrefabs/WorldBossBoxImage.prefab";
    static constexpr const char* kAwardPath = "BuildOut/BattlePrefabs/WorldBossBoxAward.prefab";
    static constexpr const char* kCoinEffectPath = "BuildOut/Art/Effect_q41/ef_buff_jinbi.prefab";
    static constexpr const char* kCoinParticlePath = "ef_buff_jinbi/ef_buff_jinbi_Ani/lizi_1";
    static constexpr const char* kEffectParentName = "DamageEffParent";
    static constexpr int kBuffSkillId = 20005;
    static constexpr int kMaxWaitingBoxes = 4;
    static constexpr int kHitBufferSize = 5;
    static constexpr float kBarTweenTime = 0.5f;
    static constexpr float kCoinEffectTime = 1.5f;
    static constexpr float kAwardFlightTime = 1.0f;
    static constexpr float kBarSlideTime = 1.0f;

    BattleFieldWorldBossUIController();
    ~BattleFieldWorldBossUIController() override;

    void Init() override;
    void OnBattleFinish(IParam* param) override;
    void PlayPrepareAnim() override;
    void OnEnable();
    void OnDisable();

    // Called by the world-boss field controller with the boss's battle id.
    void SetBossBid(int bid);
    // "boxCount", "damageArr", "awardArr", "boxIconArr", "boxMoneyArr", "totalDamage".
    eng::Json GetAwardsInfo() const;
    void OnBuffIconClick();

    void OnSomeoneDamaged(IParam* param);
    void OnBossIssueSkill(IParam* param);
    // The finger-up gesture: the first "WorldBossBox" under the press opens.
    void OnClick(eng::PointerEventData* data);

    // ---- set on the template
    eng::Ref<eng::Image> bloodBarBG, bloodBar, BoxIcon, BuffIcon;
    eng::Ref<eng::Text> BoxCount, Damage, BuffCount;
    eng::Ref<eng::Animator> BoxAnim;

    eng::Ref<eng::Transform> _bossCoinAnchorTransForm;
    eng::Ref<eng::LayoutRect> _barRect, _barBGRect;
    int _buffCount = 0;
    int _boxMaxCount = 0;
    int _boxCount = 0;
    int _clickBoxCount = 0;
    int _bossBid = 0;
    int _bloodBarMaxDamage = 500;
    int _boxPosIndex = 0;
    std::vector<int> _damageArr, _boxMoneyArr;
    float _originWidth = 744;
    float _currentDamage = 0;
    float _totalDamage = 0;
    std::vector<std::string> _awardArr, _boxIconArr;
    eng::Vec2 _size{0, 0};
    eng::Vec3 _boxStartPos{30, 10, 100};
    eng::Vec3 _awardHidePos{0, -3000, 0};
    std::deque<float> _boxPosQueue;
    std::deque<eng::Ref<eng::ParticleSystem>> _effQueue;
    std::map<int, std::shared_ptr<BattleFieldWorldBossBoxCtrl>> _notClickBoxDic;
    eng::Ref<eng::SceneObject> _effParent;
    int _showEffCount = 1;
    eng::tween::TweenPtr _damageBarAnim;
    std::string _stringBuild;
    std::array<eng::RaycastHit, kHitBufferSize> _allHit{};
    std::deque<eng::Ref<eng::Image>> _flyAwardEff;
    std::string buffDesc;

protected:
    // Waiting boxes and the coin effects go with the HUD.
    void OnDispose() override;

private:
    bool ReadAwardSteps();
    void SetDamageBar(float damage);
    void DamageBarAnim(eng::Vec2 size);
    void UpdateDamage();
    void ShowBoxIcon();
    void ShowBox(int boxIndex);
    float GetBoxShowPos();
    void ShowDamageEffect();
    void CollectNotClickBox();
    void OpenBox(const std::shared_ptr<BattleFieldWorldBossBoxCtrl>& box);
    void ShowBoxAward(int index, eng::Vec3 worldPos);
    int GetCurrentMaxDamage() const;
    const std::string& GetBoxIconName() const;
    const std::string& AwardOf(int index) const;

    bool _bossListening = false;
};

}  // namespace BattleLogic
