#pragma once
// The battle field's fixed geometry and named constants. The field runs along z
// from the blue gate at -190 to the red gate at 190; vectors are (x, y, z).
#include "engine/math.h"

namespace BattleLogic {

struct BFConst {
    static constexpr const char* TspRootName = "SpacePartition";
    static constexpr const char* ArmyModelName = "CharacterModel";
    static constexpr const char* BLUE_CAMP_TAG = "BlueCamp";
    static constexpr const char* RED_CAMP_TAG = "RedCamp";
    static constexpr const char* ALL_CAMP_TAG = "BlueCamp,RedCamp";
    // Corners of the central area.
    static constexpr eng::Vec3 LEFT_TOP_PNT{-70, 0, -60};
    static constexpr eng::Vec3 RIGHT_TOP_PNT{-70, 0, 60};
    static constexpr eng::Vec3 LEFT_BTM_PNT{70, 0, -60};
    static constexpr eng::Vec3 RIGHT_BTM_PNT{70, 0, 60};
    static constexpr float RAD_FOV = 100.0f;
    static constexpr float RAD_DEFEND = 50.0f;
    static constexpr float BF_WIDTH = 400.0f;
    // Below this speed a charge is cancelled.
    static constexpr float CancelChargeSpeedThd = 0.5f;
    // The HP fraction at which a mount dies.
    static constexpr float MountDeadHpPercent = 0.3f;
    static constexpr float CorpMinMoveRadius = 30.0f;
    // Seconds between two knock-backs at the least.
    static constexpr float MinKnockedInterval = 1.0f;
    static constexpr bool ShowPhalanxPoint = false;
    static constexpr bool ShowAttackRangeUI = false;
    static constexpr eng::Vec3 BLUE_GATE_RESPAWN_PNT{0, 0, -190};
    static constexpr eng::Vec3 RED_GATE_RESPAWN_PNT{0, 0, 190};
    static constexpr eng::Vec3 BF_CENTER_RESPAWN_PNT{0, 0, 0};
    static constexpr eng::Vec3 TOP_CENTER_RESPAWN_PNT{-90, 0, 0};
    static constexpr eng::Vec3 BTM_CENTER_RESPAWN_PNT{90, 0, 0};
    static constexpr eng::Vec3 BF_CENTER_PNT{0, 0, 0};
    static constexpr float MinAcceleration = 0.1f;
    static constexpr float MoveRadiusScale = 1.2f;
    static constexpr float KnockForceFactor = 10.0f;
    // Degrees.
    static constexpr float MinAngleDirToTarget = 15.0f;
    // Private cookie keys of the auto-fight switch and of the chosen battle speed.
    static constexpr const char* IS_AUTO_FIGHT = "isAutoFight";
    static constexpr const char* BATTLE_TIME_SCALE = "battleTimeScale";
    static constexpr bool OpenRealtimeShadow = false;
    static constexpr bool OpenAntiAliasing = false;
    // Battle-field skills have no caster unit.
    static constexpr int BattleFieldSkillCasterBid = -1000;
};

}  // namespace BattleLogic
