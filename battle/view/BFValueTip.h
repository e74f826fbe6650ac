#pragma once
// A floating number or word over a battle unit (damage, crits, heals, life
// steal, morale, stun, miss, block): a world-space text under the damage-tip
// panel that faces the battle camera, rises and goes back to the tip pool.
#include <string>

#include "cards/CardFaction.h"
#include "data/CardTypes.h"
#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

namespace eng {
class Camera;
}
class Gradient;

namespace BattleLogic {

enum class BFValueType : int {
    Undefined = -1,
    NormalDmg = 0,
    CritDmg = 1,
    SkillDmg = 2,
    ReboundDmg = 3,
    Recover = 4,
    AtkVampire = 5,
    CritRecover = 6,
    MoraleUp = 7,
    MoraleDown = 8,
    ToDie = 9,
    Rebound = 10,
    Dizziness = 11,
    Mute = 12,
    Disarm = 13,
    Miss = 14,
    Block = 15,
    ReduceDefeatCrit = 16,
};
// The kind's own name ("Mute"); the number for a value outside the list.
std::string BFValueTypeName(BFValueType type);

class BFValueTip : public HotBehaviour {
    ZR_CLASS(BFValueTip, HotBehaviour, "BattleLogic.BFValueTip")

public:
    static constexpr float _durationMove = 1;
    static constexpr float _amendRiseBlue = 2;
    static constexpr float START_OFFSET_Y_HERO = 24;
    static constexpr float START_OFFSET_Y_PAWN = 14;
    static constexpr float DEST_OFFSET_Y_HERO = 10;
    static constexpr float DEST_OFFSET_Y_PAWN = 10;
    static constexpr float kSkillLiftHero = 29;
    static constexpr float kSkillLiftPawn = 19;

    struct ColorSet {
        eng::Color32 top, bottom, shadow, outline;
    };
    static const ColorSet Red, Yellow, Green;

    void OnEnable();
    void OnDisable();
    void Update() override;

    void RefreshUI(eng::Vec3 position, int val, BFValueType tipType, CardFaction faction, ::CardType cardType);
    // Idle, without parking.
    void OnHide() { _isHide = true; }
    bool isHide() const { return _isHide; }
    BFValueType tipType() const { return _tipType; }
    eng::Vec3 originPos() const { return _originPos; }

    eng::Ref<eng::Text> txtTip;
    eng::Ref<Gradient> txtGradient;
    eng::Ref<eng::Shadow> txtShadow;
    eng::Ref<eng::Outline> txtOutline;

private:
    std::string BuildText(int val) const;
    void ApplyColors(const ColorSet& set);
    void Finish();

    bool _isHide = true;
    eng::Ref<eng::Camera> _BFCamera;
    CardFaction _faction = static_cast<CardFaction>(-1);
    ::CardType _cardType = static_cast<::CardType>(-1);
    BFValueType _tipType = BFValueType::Undefined;
    eng::Vec3 _originPos;
};

}  // namespace BattleLogic
