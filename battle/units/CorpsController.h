#pragma once
// What happens to a corps as a whole: morale falls while it fights without
// its hero and soldiers desert while morale is low; hero and soldier deaths
// update morale, counts and flags; a scheme change before the fight replaces
// the corps AI; the push and the march have their effect and sounds; summoned
// corps and corps placed in the formation phase are switched on. Every morale
// and count change is a Set status the corps asks of itself.
#include <memory>
#include <string>
#include <vector>

#include "battle/units/IArmyFactoryProduct.h"
#include "engine/delegate.h"
#include "framework/ZRTick.h"

class IParam;

namespace BattleLogic {

class CorpBaseAI;
class CorpsModel;
class CorpsView;
class PawnServiceLocator;
class SkillHandler;

class CorpsController : public IArmyFactoryProduct, public std::enable_shared_from_this<CorpsController> {
public:
    static constexpr float _runAwayMorale = 30.0f;
    static constexpr float _runAwayTime = 5.0f;
    static constexpr float _runPawnCount = 0.5f;
    static constexpr int _autoDecMorale = 3;
    static constexpr int nMaxMorale = 100;
    static constexpr int KILL_HERO_DEC_MORALE = 20;
    static constexpr int KILL_HERO_INC_MORALE = 20;
    static constexpr const char* kPushSfx = "BuildOut/Sounds/SFX_Battle/ArmiesSha.asset";
    static constexpr const char* kSchemeClassPrefix = "BattleLogic.CorpAI_";

    // The wave size and the next interval (whole seconds) at a morale below 30.
    static int RunAwayWaveSize(int morale);
    static int RunAwayCircle(int morale);

    ~CorpsController() override;

    // Takes the corps' parts and its march sound; listens for the battle's
    // entry, from which on the corps hears scheme changes.
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) override;
    // On the corps' slow frames: morale loss, then desertion, while the
    // battle is fighting and soldiers live.
    virtual void OnUpdate();
    virtual void ProcessHeroDead();
    virtual void ProcessPawnDead(const std::shared_ptr<PawnServiceLocator>& pawn);
    void InitFormUnit();
    virtual void InitSummonUnit();
    // Stops hearing scheme changes and destroys the corps object.
    void DoDestroy();
    void OnChangeCorpsScheme(IParam* param);

    // The push effect, the march loop and the one-shot war cry; and their end.
    virtual void StartPushForward();
    virtual void EndPushForward();
    // The march loop only.
    virtual void PlayMoveSfx();
    virtual void StopMoveSfx();
    // The formation shape back under the corps object, at zero, unrotated.
    virtual void ResetPhalanx();

    bool ListensForSchemes() const { return _listeningScheme; }
    // The tick rate of desertion (0 once no soldier was left).
    float RunAwayRate() const { return runAwayTick.frameRate(); }

    std::shared_ptr<CorpBaseAI> ai;
    std::shared_ptr<SkillHandler> skHandler;
    ZRTick decMoraleTick{1, 0.001f};
    ZRTick runAwayTick{1, 0.001f};
    int runAwayCircle = 0;
    std::string pushMoveSfx;

private:
    std::shared_ptr<CorpsServiceLocator> Corp() const { return _corp.lock(); }
    void CheckDecMorale(CorpsModel& model);
    void CheckRunAway(CorpsModel& model);
    void PlayMarchLoop();
    void StopMarchLoop();
    void Listen(int id, const eng::Delegate<void(IParam*)>& callback, bool on, bool& listening);
    void ListenScheme(bool on);
    void ListenEnter(bool on);
    void OnEnterBattle(IParam* param);

    std::weak_ptr<CorpsServiceLocator> _corp;
    std::weak_ptr<CorpsModel> _model;
    std::weak_ptr<CorpsView> _view;
    bool _listeningScheme = false;
    bool _listeningEnter = false;
};

}  // namespace BattleLogic
