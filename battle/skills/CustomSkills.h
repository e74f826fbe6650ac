#pragma once
// The custom skills, each made by its class name "BattleLogic.Custom_" + the
// name IssueTypeParams starts with:
//   Assault      count;radius;speed;effect  a sweep of riders across the field
//   Chongfeng    -                          a 0.5 s charge of 50 towards the attack target
//   Unstoppable  -                          the same straight ahead, ended by a forced move
//   Drain        -                          strikes, and returning effects strike the caster
//   Missiles     volleys                    a volley every 0.3 s, ended by an active skill
//   Summon       monster id                 a corps of t_adv_battle_monster, dying with its summoner
//   RodevoArea   area radius;blast radius   four blasts in 0.2 s steps
//   Halo         -                          nothing yet: ends at its start
#include <deque>
#include <memory>
#include <vector>

#include "battle/skills/CustomSkillComponent.h"
#include "battle/status/NetCasterData.h"

class IParam;

namespace BattleLogic {

class ArmyBaseController;
class ArmyBaseModel;
class ZRPathFindMoveCtrl;

class Custom_Assault : public CustomSkillComponent {
    ZR_CLASS_NO_MEMBERS(Custom_Assault, CustomSkillComponent, "BattleLogic.Custom_Assault")

public:
    static constexpr int max = 5;
    static constexpr float kLaneWidth = 40;
    static constexpr float kFieldEnd = 250;
    static constexpr float kCrossing = 500;

    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnEnd() override;

    // The sideways offset of lane f (0, +40, -40, +80, -80).
    static float LaneOffset(int f);

private:
    std::vector<std::shared_ptr<ArmyServiceLocator>> actors;
    std::vector<eng::Ref<eng::SceneObject>> transforms;
    NetCasterData _casterData;
    int count = 0;
    float radius = 0, speed = 0;
    eng::Vec3 origin, destination, direction;
    float duration = 0, interval = 0;
    std::vector<int> paths;
};

// The charge shared by Chongfeng and Unstoppable.
class CustomSkillCharge : public CustomSkillComponent {
    ZR_CLASS_NO_MEMBERS(CustomSkillCharge, CustomSkillComponent, "BattleLogic.CustomSkillCharge")

public:
    static constexpr float duration = 0.5f;
    static constexpr float distance = 50;
    static constexpr const char* kExplosion = "BuildOut/Art/Effect_q41/ef_hit_qibzj";

    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnEnd() override;

protected:
    virtual eng::Vec3 Direction() const = 0;
    virtual float ColliderRadius() const = 0;
    // Ends the charge before it moves; false to move on.
    virtual bool Interrupted() { return false; }

    // The caster's parts, while it runs (the held caster keeps them).
    ArmyBaseController* _controller = nullptr;
    ArmyBaseModel* _model = nullptr;
    ZRPathFindMoveCtrl* _movement = nullptr;
    NetCasterData _casterData;
    eng::Vec3 _prePos, _destPos, _direction;
    float _speedPerSecond = 0;
};

class Custom_Chongfeng : public CustomSkillCharge {
    ZR_CLASS_NO_MEMBERS(Custom_Chongfeng, CustomSkillCharge, "BattleLogic.Custom_Chongfeng")

public:
    void OnStart() override;

protected:
    // Towards the attack target; the caster's forward without one.
    eng::Vec3 Direction() const override;
    float ColliderRadius() const override { return _colliderRadius; }

private:
    float _colliderRadius = 0;
};

class Custom_Unstoppable : public CustomSkillCharge {
    ZR_CLASS_NO_MEMBERS(Custom_Unstoppable, CustomSkillCharge, "BattleLogic.Custom_Unstoppable")

public:
    static constexpr float radius = 20;

protected:
    eng::Vec3 Direction() const override;
    float ColliderRadius() const override { return radius; }
    bool Interrupted() override;
};

class Custom_Drain : public CustomSkillComponent {
    ZR_CLASS_NO_MEMBERS(Custom_Drain, CustomSkillComponent, "BattleLogic.Custom_Drain")

public:
    static constexpr float kReturnTime = 0.6f;
    void OnStart() override;
};

class Custom_Missiles : public CustomSkillComponent {
    ZR_CLASS_NO_MEMBERS(Custom_Missiles, CustomSkillComponent, "BattleLogic.Custom_Missiles")

public:
    static constexpr float kVolleyInterval = 0.3f;
    static constexpr float kFlightTime = 0.6f;

    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnEnd() override;

private:
    void Volley();
    void OnIssueSkill(IParam* param);

    NetCasterData casterData;
    float interval = 0;
    int count = 0;
    int current = 0;
    bool left = false;
    bool _listening = false;
};

class Custom_Summon : public CustomSkillComponent {
    ZR_CLASS_NO_MEMBERS(Custom_Summon, CustomSkillComponent, "BattleLogic.Custom_Summon")

public:
    static constexpr float kSpawnAhead = 30;

    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnEnd() override;

    const std::shared_ptr<ArmyServiceLocator>& summoned() const { return hero; }

private:
    void OnArmyGone(IParam* param);

    std::shared_ptr<ArmyServiceLocator> hero;
    bool _listening = false;
};

class Custom_RodevoArea : public CustomSkillComponent {
    ZR_CLASS_NO_MEMBERS(Custom_RodevoArea, CustomSkillComponent, "BattleLogic.Custom_RodevoArea")

public:
    static constexpr float interval = 0.2f;
    static constexpr int kPoints = 4;
    // Draws per point before the best of them is taken.
    static constexpr int kMaxDraws = 64;
    static constexpr float kBlastScale = 10;
    static constexpr float kBlastLife = 2;

    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnEnd() override;

    const std::deque<eng::Vec3>& points() const { return randomPos; }

private:
    // The caster's parts, while it runs (the held caster keeps them).
    ArmyBaseController* _controller = nullptr;
    ArmyBaseModel* _model = nullptr;
    ZRPathFindMoveCtrl* _movement = nullptr;
    NetCasterData _casterData;
    float timer = 0;
    float circleRadius = 0;
    std::deque<eng::Vec3> randomPos;
};

// What a halo does is not decided: it ends at its start.
class Custom_Halo : public CustomSkillComponent {
    ZR_CLASS_NO_MEMBERS(Custom_Halo, CustomSkillComponent, "BattleLogic.Custom_Halo")

public:
    void OnStart() override;
    void CheckContactUnit() {}
    void ClearAffectedUnit() {}
};

}  // namespace BattleLogic
