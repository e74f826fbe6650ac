#pragma once
// The ids of the per-battle bus (BGame::EventSystem()). The payload of each is
// noted beside it: a record of BEventParam, a framework parameter, or none.

namespace BattleLogic {

struct BEventID {
    static constexpr int PingChanged = 1;                // none
    static constexpr int EnterBattle = 2;                // EnterBattleEvtParam
    static constexpr int StartBattle = 3;                // none
    static constexpr int FinishBattle = 4;               // BattleEndEvtParam
    static constexpr int TimeOut = 5;                    // none
    static constexpr int IssueSkill = 101;               // IssueSkillEvtParam
    static constexpr int ArmyDead = 201;                 // ArmyDeadEvtParam
    static constexpr int BeforeArmyDmg = 202;            // BeforeArmyDmgEvtParam
    static constexpr int AfterArmyDmg = 203;             // AfterArmyDmgEvtParam
    static constexpr int ArmyRecovered = 204;            // ArmyRecoveredEvtParam
    static constexpr int ArmySilence = 205;              // ArmySilenceEvtParam
    static constexpr int CorpEnterAttack = 206;          // CorpEnterAttackEvtParam
    static constexpr int ArmySuicide = 207;              // ArmyDeadEvtParam, victim and caster the same unit
    static constexpr int AfterShieldValueChanged = 208;  // ArmyShieldValueChangedEvtParam
    static constexpr int ArmyDizziness = 209;            // ArmyDizzinessEvtParam
    static constexpr int CamScrollChanged = 301;         // BoolParam: the camera is scrolling
    static constexpr int CamPrepareAnimEnd = 302;        // the payload the camera was handed
    static constexpr int ChangeCorpScheme = 401;         // ChangeCorpSchemeEvtParam
    static constexpr int ChangeCorpFormation = 402;      // IntParam: the corps bid
    static constexpr int FormAddCard = 403;              // none
    static constexpr int FormRemoveCard = 404;           // FormRemoveCardEvtParam
    static constexpr int FormRemoveGroup = 405;          // none
    static constexpr int FormAddGroup = 406;             // none
};

}  // namespace BattleLogic
