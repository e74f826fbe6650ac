/*
 * Turns battle events and slow frames into changes of a corps: morale, desertion, deaths, AI
 * scheme, sounds. OnCorpsLoadFinish has to run first, since it supplies the corps, model and view
 * that the other methods lock and without which most of them return early. Attribute values are
 * not written here but requested from the model, so a value read back in the same pass may still
 * be the old one. Scheme changes are heard once ListenScheme is on, through the battle's entry or
 * through one of the two Init methods.
 */
#include "battle/units/CorpsController.h"

#include <algorithm>
#include <cmath>

#include "battle/ArmyBaseModel.h"
#include "battle/ai/CorpBaseAI.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/CorpsView.h"
#include "battle/units/Phalanx.h"
#include "battle/view/BSoundComp.h"
#include "data/DataDef.h"
#include "engine/log.h"

namespace BattleLogic {

namespace {
// The battle field's sound component, when a field with one runs.
BSoundComp* CorpsSound() { return BSoundComp::OfField(); }
}  // namespace

// Waves grow as morale falls: 27 gives (3 / 3 + 1) * 0.5 = 1 soldier, 15 gives (5 + 1) * 0.5 = 3,
// and 0 gives 11 * 0.5 = 5.5, rounded up to 6.
int CorpsController::RunAwayWaveSize(int morale) {
    // Single precision, in this order: the table of waves depends on it.
    const float size = ((_runAwayMorale - static_cast<float>(morale)) / 3.0f + 1.0f) * _runPawnCount;
    return static_cast<int>(std::ceil(size));
}

// Intervals shrink as morale falls: 29 gives 30 / 30 * 5 = 5 seconds, 14 gives 2.5, rounded up to
// 3, and 0 gives 1. For morale of 0 or more the result is at least 1, and CheckRunAway relies on
// that when it divides by it.
int CorpsController::RunAwayCircle(int morale) {
    const float circle = (static_cast<float>(morale) + 1.0f) / _runAwayMorale * _runAwayTime;
    return static_cast<int>(std::ceil(circle));
}

CorpsController::~CorpsController() = default;

// The corps, model and view are held weakly, so the controller does not keep them alive; the AI
// and the skill handler are shared. A null corps clears `_corp` and adds no listener.
void CorpsController::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    _corp = corps;
    if (!corps) return;
    _model = corps->model;
    _view = corps->view;
    ai = corps->AI;
    skHandler = corps->skillHandler;
    if (corps->model) pushMoveSfx = std::string(DataDef::SfxBattle) + corps->model->PushMoveSfx + ".asset";
    ListenEnter(true);
}

// ------------------------------------------------------------------ morale and desertion

void CorpsController::OnUpdate() {
    auto model = _model.lock();
    auto field = BattleFieldController::inst();
    if (!model || model->AlivePawnCount <= 0 || !field || !field->IsFighting()) return;
    CheckDecMorale(*model);
    CheckRunAway(*model);
}

void CorpsController::CheckDecMorale(CorpsModel& model) {
    const int morale = model.Morale();
    // The tick comes last in the condition, so it is not polled while the hero lives or no morale
    // is left.
    if (model.HeroAlive() || model.pawns.empty() || morale <= 0 || !decMoraleTick.Tick()) return;
    decMoraleTick.PopDelta();
    // Stops at 0: a morale of 2 would become -1 and is requested as 0.
    model.RequestSetAttribute(AttributeType::Morale, static_cast<float>(std::max(0, morale - _autoDecMorale)));
}

void CorpsController::CheckRunAway(CorpsModel& model) {
    const int morale = model.Morale();
    // From 30 upwards nobody deserts and the tick is not polled.
    if (static_cast<float>(morale) >= _runAwayMorale || !runAwayTick.Tick()) return;
    runAwayTick.PopDelta();
    const auto living = std::count_if(model.pawns.begin(), model.pawns.end(),
                                      [](const auto& pawn) { return pawn && pawn->model() && !pawn->model()->IsDead; });
    if (living == 0) {
        runAwayTick.set_frameRate(0);
        return;
    }
    // Never more than are living: at morale 0 the wave is 6, but a corps of four sends 4.
    const int wave = std::min(static_cast<int>(living), RunAwayWaveSize(morale));
    // Each flight leaves the list at once: walk a copy.
    const auto pawns = model.pawns;
    int fled = 0;
    for (const auto& pawn : pawns) {
        if (fled >= wave) break;
        // Soldiers already fleeing do not count towards `fled`, so the wave is filled with new
        // ones as far as the list allows.
        if (!pawn || !pawn->model() || pawn->model()->IsRunAway || pawn->model()->IsDead || !pawn->controller())
            continue;
        pawn->controller()->DoEscapeAct();
        ++fled;
    }
    runAwayCircle = RunAwayCircle(morale);
    // The rate is the inverse of the interval: at morale 14 the circle is 3, so the rate becomes
    // 1/3, one wave every three seconds.
    runAwayTick.set_frameRate(1.0f / static_cast<float>(runAwayCircle));
    runAwayTick.PopDelta();
}

// ------------------------------------------------------------------ deaths

void CorpsController::ProcessHeroDead() {
    auto model = _model.lock();
    if (!model) return;
    const int morale = model->Morale();
    // Morale 50 becomes 30, and 15 becomes 0. The upper bound goes through max(0, ...) because
    // std::clamp is undefined when its upper bound is below the lower one.
    model->RequestSetAttribute(AttributeType::Morale,
                               static_cast<float>(std::clamp(morale - KILL_HERO_DEC_MORALE, 0, std::max(0, morale))));
    // A destroyed killer counts as none.
    ArmyBaseModel* hero = model->hero ? model->hero->model() : nullptr;
    const auto& killer = hero ? hero->Killer : nullptr;
    if (killer && killer->gameObject && killer->model()) {
        // The corps in the killer's model takes precedence; the killer's own `corps` is used when
        // the model has none.
        const auto& killerCorps = killer->model()->corps ? killer->model()->corps : killer->corps;
        if (CorpsServiceLocator::Present(killerCorps) && killerCorps->model) {
            CorpsModel& other = *killerCorps->model;
            // The gain is capped: 90 + 20 is requested as 100.
            other.RequestSetAttribute(AttributeType::Morale,
                                      static_cast<float>(std::clamp(other.Morale() + KILL_HERO_INC_MORALE, 0, nMaxMorale)));
        }
    }
    model->RequestSetAttribute(AttributeType::HeroIsDead, 1);
}

void CorpsController::ProcessPawnDead(const std::shared_ptr<PawnServiceLocator>& pawn) {
    auto model = _model.lock();
    if (!model || !pawn) return;
    auto it = std::find(model->pawns.begin(), model->pawns.end(), pawn);
    // A soldier of another corps, or one already gone, changes nothing.
    if (it == model->pawns.end()) return;
    model->pawns.erase(it);
    --model->AlivePawnCount;
    // Taken from the list after the erase, not counted down, so the attribute follows the list:
    // ten soldiers and one death give 9.
    model->RequestSetAttribute(AttributeType::PawnCount, static_cast<float>(model->pawns.size()));
}

// ------------------------------------------------------------------ set-up and removal

void CorpsController::InitFormUnit() {
    ListenScheme(true);
    if (auto model = _model.lock()) {
        model->InitFormUnit();
        // From now on CorpsModel::OnUpdate moves the corps' centre with its hero; Initialize had
        // switched that off.
        model->IsMoveByHero = true;
    }
}

void CorpsController::InitSummonUnit() {
    ListenScheme(true);
    auto corps = Corp();
    // The corps' current AI is preferred to the cached `ai`. If neither exists, nothing is
    // started.
    if (const auto& current = corps && corps->AI ? corps->AI : ai) current->StartAI();
    if (auto model = _model.lock()) {
        model->InitSummonUnit();
        model->IsMoveByHero = true;
        // Sends the corps' original speed to its hero and soldiers as well, so that all of them
        // start with the same one.
        model->ChangeCorpsMoveSpeed(model->GetOrigin(AttributeType::MoveSpeed));
    }
    if (skHandler) skHandler->InitSummonUnit();
}

void CorpsController::DoDestroy() {
    ListenScheme(false);
    ListenEnter(false);
    auto corps = Corp();
    if (corps && corps->gameObject) eng::destroy(*corps->gameObject);
}

// `listening` mirrors the bus, so repeated calls neither add a callback twice nor remove it twice.
// It changes only after the bus call, which lets a call that found no shared owner be repeated
// later.
void CorpsController::Listen(int id, const eng::Delegate<void(IParam*)>& callback, bool on, bool& listening) {
    if (on == listening) return;
    auto self = weak_from_this().lock();
    // Listeners need a shared owner; a controller nobody shares cannot listen.
    if (!self) return;
    auto& bus = BGame::EventSystem();
    if (on) bus.AddEventListener(id, callback, self);
    else bus.RemoveEventListener(id, callback, self);
    listening = on;
}

void CorpsController::ListenScheme(bool on) {
    Listen(BEventID::ChangeCorpScheme, ENG_METHOD(this, CorpsController::OnChangeCorpsScheme), on, _listeningScheme);
}

// The corps of the initial army are switched on by the battle's entry: they
// hear scheme changes from then on, as placed and summoned corps do.
void CorpsController::ListenEnter(bool on) {
    Listen(BEventID::EnterBattle, ENG_METHOD(this, CorpsController::OnEnterBattle), on, _listeningEnter);
}

void CorpsController::OnEnterBattle(IParam*) { ListenScheme(true); }

// Each listening corps gets the event, and `corpBID` picks the one it is meant for. A request for
// the scheme already in use is ignored, so the AI is not rebuilt.
void CorpsController::OnChangeCorpsScheme(IParam* param) {
    auto* change = dynamic_cast<ChangeCorpSchemeEvtParam*>(param);
    auto model = _model.lock();
    auto corps = Corp();
    if (!change || !model || !corps || change->corpBID != model->Bid || change->scheme == model->Scheme) return;
    // The new AI first: a scheme without a class leaves model and AI as they were.
    auto next = ArmyFactory::CreateCorpAI(change->scheme);
    if (!next) {
        eng::log::error("corps AI scheme not changed, no class " + ArmyFactory::CorpAIClassName(change->scheme) +
                        " (the deck already holds it), corps " + std::to_string(model->Bid));
        return;
    }
    model->Scheme = change->scheme;
    // The new AI is initialised and stopped before it is put in place, so no one reaches it half
    // set up through the corps.
    next->InitComponent(corps.get());
    next->Stop();
    // Both holders must change together, or InitSummonUnit and the corps could use different AIs.
    // The copy precedes the move, which empties `next`.
    corps->AI = next;
    ai = std::move(next);
}

// ------------------------------------------------------------------ push and march

void CorpsController::StartPushForward() {
    if (auto view = _view.lock()) view->CreatePushFX();
    PlayMarchLoop();
    auto corps = Corp();
    BSoundComp* sound = CorpsSound();
    if (sound && corps && corps->gameObject) sound->PlaySfxLimited(kPushSfx, corps->gameObject->transform(), 1);
}

// Ends the march loop as well, even one that PlayMoveSfx started, since both use the same path.
void CorpsController::EndPushForward() {
    if (auto view = _view.lock()) view->RecyclePushFX();
    StopMarchLoop();
}

void CorpsController::PlayMoveSfx() { PlayMarchLoop(); }

void CorpsController::PlayMarchLoop() {
    auto corps = Corp();
    BSoundComp* sound = CorpsSound();
    if (sound && corps && corps->gameObject) sound->PlayLoopSfx(pushMoveSfx, &corps->gameObject->transform(), 1, true);
}

void CorpsController::StopMoveSfx() { StopMarchLoop(); }

void CorpsController::StopMarchLoop() {
    // The loop is stopped by its path, so `pushMoveSfx` must not change between start and stop.
    if (BSoundComp* sound = CorpsSound()) sound->StopLoopSfx(pushMoveSfx);
}

void CorpsController::ResetPhalanx() {
    auto model = _model.lock();
    auto corps = Corp();
    if (!model || !model->Phalanx || !model->Phalanx->gameObject || !corps || !corps->gameObject) return;
    eng::Transform& shape = model->Phalanx->gameObject->transform();
    // The parent is set first, so the zero position and rotation below are relative to the corps.
    shape.set_parent(&corps->gameObject->transform(), false);
    shape.set_local_position({0, 0, 0});
    shape.set_local_rotation(eng::Quat{});
}

}  // namespace BattleLogic
