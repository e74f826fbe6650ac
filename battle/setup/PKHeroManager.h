#pragma once
// The duels' lineups: five slots a side in fighting order, the heroes each
// side has sent so far, the sides' start places and the referee. Least form
// (marked), until the duel screens' issue builds the pedestal models and the
// drag gestures: a slot holds its roster record, the referee records its calls.
#include <array>
#include <memory>
#include <vector>

#include "cards/CardFaction.h"
#include "engine/math.h"

namespace BattleLogic {

class BattleCorpsData;

// The referee between the two fighters. Least form: records its flags and moves.
class BattleFieldPKRefereeCtrl {
public:
    void PlayLeftWin() { ++leftWins; }
    void PlayRightWin() { ++rightWins; }
    void MoveToTarget(float z) { targetZ = z; }

    int leftWins = 0, rightWins = 0;
    float targetZ = 0;

    // Least form (the duel HUD's calls): the referee appears with its birth
    // clip and gestures at each bout's start; recorded only.
    void PlayBirth() { ++births; }
    void PlayAction() { ++actions; }
    int births = 0, actions = 0;
};

class PKHeroManager {
public:
    static constexpr int kSlotCount = 5;

    // Empty slots, nobody sent yet.
    void Init();
    void LoadReferee();
    // The record's hero waits for its slot (its pedestal in the real screen).
    void LoadModelForShow(const std::shared_ptr<BattleCorpsData>& record);
    // Positions per side (Army1, Army2): each shown hero onto slot position - 1.
    void SetHeroPosition(const std::array<std::vector<int>, 2>& posIndexDic);
    void SetHeroForShow(int posIndex, CardFaction cardFaction);
    void RemoveHero(CardFaction side, int position);
    // The position of the first filled slot after the last one used, which
    // becomes the last used; -1 when none is left.
    int GetNewHeroIndex(CardFaction side);
    // A filled slot remains after the last one used.
    bool GetHadHero(CardFaction side) const;
    static eng::Vec3 GetBattleStartPos(CardFaction side);
    static eng::Vec3 GetDirection(CardFaction side);
    void SetHeroDefeated(CardFaction side, int position);
    // The lineups are fixed from here on.
    void OnBattleStart() { gesturesOn = false; }
    BattleFieldPKRefereeCtrl* GetReferee() const { return _referee.get(); }

    // The record on a slot's position (1 to 5) of a side, or none.
    std::shared_ptr<BattleCorpsData> HeroAt(CardFaction side, int position) const;
    const std::vector<int>& Defeated(CardFaction side) const { return _defeated[Side(side)]; }
    bool gesturesOn = true;

private:
    static int Side(CardFaction side) { return side == CardFaction::Army1 ? 0 : 1; }
    static bool InRange(int position) { return position >= 1 && position <= kSlotCount; }

    std::array<std::array<std::shared_ptr<BattleCorpsData>, kSlotCount>, 2> _slots;
    std::array<std::array<std::shared_ptr<BattleCorpsData>, kSlotCount>, 2> _shown;
    std::array<int, 2> _lastUsed{0, 0};
    std::array<std::vector<int>, 2> _defeated;
    std::unique_ptr<BattleFieldPKRefereeCtrl> _referee;

public:
    // Least form (the duel HUD's calls): the lineup before a bout and the two
    // fighters' bout positions; recorded only, the pedestals do the rest.
    void SetPosBeforeBattle(int army1Index, int army2Index);
    void SetPosInBattle(int army1Index, int army2Index);
    struct PosCall {
        int army1Index, army2Index;
    };
    std::vector<PosCall> posBeforeBattle, posInBattle;
};

}  // namespace BattleLogic
