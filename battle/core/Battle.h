#pragma once
// The actor of the one battle that is running: its phase machine (Load,
// Formate, Battle, Settle), its clock and the match data it was started with;
// its event table is the battle's. Everyone reaches it through current().
// A battle is started by CreateBattle<T> with the class of its mode; the
// battle view disposes it when the player leaves the battle.
#include <memory>
#include <string>

#include "battle/core/Actor.h"
#include "battle/core/BChronosComp.h"
#include "framework/BattleMode.h"
#include "battle/core/FSMHandler.h"
#include "battle/setup/FinishMatchData.h"
#include "engine/scene_async.h"

class CardBaseModel;
class MonsterInfo;
struct BattleInfo;

namespace BattleLogic {

class BEventComp;

class Battle : public Actor {
public:
    static constexpr int LOAD = 1;
    static constexpr int FORMATE = 2;
    static constexpr int BATTLE = 3;
    static constexpr int SETTLE = 4;
    // The error code of a Load step that cannot go on (a scene without its
    // configuration row, a start of the field controller that throws): the
    // player is taken back to the main city.
    static constexpr int kLoadErrorCode = 1004;
    static constexpr float kOpeningWait = 0.96f;
    static constexpr const char* kDuelScene = "map_caodi_dantiao";

    // The running battle, or none.
    static std::shared_ptr<Battle> current();

    // Makes a T current, stores the data and instantiates it. When its
    // initialisation throws, no battle is current and the error goes on.
    template <class T>
    static std::shared_ptr<T> CreateBattle(FinishMatchData data) {
        auto battle = std::make_shared<T>();
        static_cast<Battle&>(*battle).Construct();
        SetCurrent(battle);
        battle->data = std::move(data);
        try {
            battle->Instantiate();
        } catch (...) {
            SetCurrent(nullptr);
            throw;
        }
        return battle;
    }

    // Ends the Formate phase on its next tick.
    void StartBattle();
    // Restarts the fight's throttled lists (units, handlers, skills, effects) at
    // the next frame, whatever phase earlier frames left them in.
    static void RestartFightCadence();
    // RETREAT, and straight to the Settle phase.
    void Retreat();

    std::shared_ptr<FSMHandler> machine;
    std::shared_ptr<BattleLogic::BChronosComp> BChronosComp;
    FinishMatchData data;
    BattleResult BResult = BattleResult::NONE;
    bool battleStart = false;
    int step = 0;
    std::shared_ptr<eng::SceneLoadOperation> async;
    float _loadUpdateTime = 0;

    // Asynchronous load requests of what the battle will show and play; none is waited for.
    void PreloadBattleResources();
    void PreloadCardEffectAndSound(const CardBaseModel& card);
    // The scene's name for the battle's mode and scene id.
    std::string BattleSceneName() const;

protected:
    Battle() = default;
    // The handlers, in order: machine, clock; mode classes add theirs after.
    virtual void Construct();
    void OnInit() override;
    void OnDispose() override;

    virtual int OnLoadUpdate(float deltaTime);
    virtual void OnLoadEnd();
    virtual int OnFormateUpdate(float deltaTime);
    virtual int OnBattleUpdate(float deltaTime);

private:
    static void SetCurrent(std::shared_ptr<Battle> battle);
    void OnLoadBegin() { step = 0; }
    void OnFormateBegin() { step = 0; }
    void OnFormatEnd() {}
    void OnBattleBegin();
    void OnBattleEnd();
    void OnSettleBegin() { step = 0; }
    int OnSettleUpdate(float deltaTime);
    void AddModeResult(eng::Json& params) const;
    void OnSetTimeScale(float scale);
    void OnPauseByTag(const std::string& tag, bool pause);
};

// The five modes that warn of their boss: the battle's configuration, its
// boss monster and the time waited before the warning.
class BossBattle : public Battle {
public:
    std::shared_ptr<const BattleInfo> info;
    std::shared_ptr<const MonsterInfo> boss;
    float interval = 0;

protected:
    explicit BossBattle(float warningDelay) : _warningDelay(warningDelay) {}
    void OnInit() override;
    // After the battle info and the boss, before the Load phase begins.
    virtual void InitModeData() {}
    int OnFormateUpdate(float deltaTime) override;

private:
    float _warningDelay;
};

class AdventureBattle : public BossBattle {
public:
    AdventureBattle() : BossBattle(3.0f) {}
    std::shared_ptr<BEventComp> eventComp;

protected:
    void Construct() override;
    void InitModeData() override;
};
class PKBattle : public BossBattle {
public:
    PKBattle() : BossBattle(1.5f) {}
};
class BO5Battle : public BossBattle {
public:
    BO5Battle() : BossBattle(1.5f) {}
};
class CooperateBattle : public BossBattle {
public:
    CooperateBattle() : BossBattle(3.0f) {}
};
class WorldBossBattle : public BossBattle {
public:
    WorldBossBattle() : BossBattle(3.0f) {}
};

// The modes that add nothing.
class TestBattle : public Battle {};
class DrillGroundBattle : public Battle {};
class FriendBattle : public Battle {};
class ActivityBattle : public Battle {};
class ArenaBattle : public Battle {};
class ExpeditionBattle : public Battle {};

}  // namespace BattleLogic
