/*
 * Runs one battle from scene load to settlement through a state machine whose update callbacks
 * return the phase to be in next. CreateBattle builds the handlers with Construct, makes the
 * battle current, stores the match data and instantiates it, and OnInit then starts Load. Load
 * advances by steps over several ticks, Formate waits for StartBattle, Battle polls the field
 * controller for a result, and Settle waits for the field's completion callback before it opens
 * the settlement dialog. The phases share the counter step, which is zeroed as each one begins, so
 * its meaning depends on the active phase.
 */
#include "battle/core/Battle.h"

#include <exception>

#include "battle/BattleModule.h"
#include "battle/core/BEventComp.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BO5BattleFieldCtrl.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BSettlementData.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleLoadSteps.h"
#include "battle/core/EventDef.h"
#include "battle/setup/BattleView.h"
#include "battle/skills/AttackEffectBase.h"
#include "battle/skills/CustomSkillComponent.h"
#include "battle/skills/SkillHandlerWithoutCaster.h"
#include "battle/units/CharactorLoader.h"
#include "data/CardConfigText.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "data/ZRResources.h"
#include "data/ZRSqlite.h"
#include "engine/assets/store.h"
#include "engine/error.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/Modules.h"
#include "framework/ZRHotUpdateManager.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "presentation/MeshCombinedRecord.h"
#include "ui/core/UIRoot.h"

namespace BattleLogic {

namespace {
// Holds a strong reference, so the current battle stays alive until OnDispose clears the slot or
// SetCurrent replaces it.
struct CurrentSlot {
    std::shared_ptr<Battle> current;
};
CurrentSlot& Slot() { return eng::reset_static<CurrentSlot>(); }

// The field controller the phase machine works with; its absence past Load is a fault of the scene.
BattleFieldController& Field() {
    auto field = BattleFieldController::inst();
    if (!field) throw eng::NullReferenceError("BattleFieldController.inst is none");
    return *field;
}

// The fixed list names its templates without an extension; untyped, the
// pack loader could not tell what they are and would only log it, so an
// extensionless path is preloaded as a template.
void Preload(const std::string& path) {
    // Callers pass configuration fields straight in, so a blank one has to be a no-op here.
    if (path.empty()) return;
    // For example "BuildOut/BattlePrefabs/PawnBloodBar" has no extension and is requested as a
    // SceneObject, while "BuildOut/Materials/HeroDead.mat" goes through the untyped overload.
    if (eng::assets::extension_of(path).empty())
        ZRResources::LoadAsync(path, &eng::rt::type_of<eng::SceneObject>(), true);
    else
        ZRResources::LoadAsync(path, true);
}

constexpr const char* kFixedPreloads[] = {
    "BuildOut/BattlePrefabs/PawnBloodBar",
    "BuildOut/BattlePrefabs/HeroBloodBar",
    "BuildOut/BattlePrefabs/AIArrow",
    "BuildOut/Materials/HeroDead.mat",
    "BuildOut/Art/Effect_q41/ef_buff_shiqts",
    "BuildOut/Art/Effect_q41/ef_buff_shiqts_zt",
    "BuildOut/Art/Effect_q41/ef_buff_shiqxj",
    "BuildOut/Art/Effect_q41/ef_buff_shiqxj_zt",
    "BuildOut/BattlePrefabs/BlueIndicator",
    "BuildOut/BattlePrefabs/RedIndicator",
    "BuildOut/Art/Effect_q41/A_001_Jinlei",
    "BuildOut/Art/Effect_q41/NullEffect",
    "BuildOut/Art/Effect_q41/ef_forward",
    "BuildOut/Art/Effect_q41/ef_buff_chongfeng",
    "BuildOut/Art/Effect_q41/ef_hit_qibzj",
    "BuildOut/Art/Effect_q41/ef_hit_gongj",
    "BuildOut/Art/Effect_q41/shifa_shunyi",
    "BuildOut/Art/Effect_q41/ef_buff_siwang",
    "BuildOut/Art/EffectUI_q41/ef_ui_kaizhan",
    "BuildOut/Sounds/UI/ui_button_skill.asset",
    "BuildOut/Sounds/SFX_Battle/PiJiaArmyMove.asset",
    "BuildOut/Sounds/SFX_Battle/ArmiesSha.asset",
    "BuildOut/Sounds/SFX_Battle/RunAway1.asset",
    "BuildOut/Sounds/SFX_Battle/block1.asset",
};
}  // namespace

std::shared_ptr<Battle> Battle::current() { return Slot().current; }
void Battle::SetCurrent(std::shared_ptr<Battle> battle) { Slot().current = std::move(battle); }

// Runs before CreateBattle has stored the match data, so neither this method nor an override may
// read data. Anything that depends on the mode's configuration belongs in OnInit or InitModeData.
void Battle::Construct() {
    machine = CreateHandler<FSMHandler>();
    machine->AddState(
        LOAD, [this](float dt) { return OnLoadUpdate(dt); }, [this] { OnLoadBegin(); }, [this] { OnLoadEnd(); });
    machine->AddState(
        FORMATE, [this](float dt) { return OnFormateUpdate(dt); }, [this] { OnFormateBegin(); },
        [this] { OnFormatEnd(); });
    machine->AddState(
        BATTLE, [this](float dt) { return OnBattleUpdate(dt); }, [this] { OnBattleBegin(); },
        [this] { OnBattleEnd(); });
    // Settle has no end callback because OnSettleUpdate returns SETTLE on every path: it is the
    // last phase.
    machine->AddState(SETTLE, [this](float dt) { return OnSettleUpdate(dt); }, [this] { OnSettleBegin(); });
    BChronosComp = CreateHandler<BattleLogic::BChronosComp>();
}

void Battle::OnInit() {
    machine->Startup(LOAD);
    // The view receives its own copy of the match data, so later changes to the battle's data
    // member do not reach it.
    UIRoot::Show(BattleView::Command,
                 eng::rt::Any::boxed(std::make_shared<FinishMatchData>(data), eng::rt::object_type()));
    // Both commands arrive on the battle's own event table and are passed on to the clock handler,
    // which Construct has already made.
    GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().AddListener(ENG_METHOD(this, Battle::OnSetTimeScale));
    GetEvent<EVENT_DEF::COMMAND_PAUSE_BY_TAG>().AddListener(ENG_METHOD(this, Battle::OnPauseByTag));
}

void Battle::OnSetTimeScale(float scale) { BChronosComp->SetTimeScale(scale); }
void Battle::OnPauseByTag(const std::string& tag, bool pause) { BChronosComp->PauseByTag(tag, pause); }

void Battle::OnDispose() {
    // The event goes out before the slot is cleared, so its listeners can still reach this battle
    // through current().
    GetEvent<SYS_EVENT_DEF::ON_BATTLE_DISPOSE>().Call();
    // Another battle may have been made current in the meantime; the comparison keeps a late
    // disposal from clearing that one.
    if (Slot().current.get() == this) Slot().current.reset();
}

// PK and BO5 share one fixed scene and ignore the scene id. The other modes read base_scene from
// the row of data.battleSceneId, and a missing row throws, which Load turns into its error code.
std::string Battle::BattleSceneName() const {
    if (data.battleMode == BattleMode::PK || data.battleMode == BattleMode::BO5) return kDuelScene;
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_battle_map_config", "id", data.battleSceneId);
    if (!row) throw eng::KeyNotFoundError("t_battle_map_config has no row " + data.battleSceneId);
    return (*row)["base_scene"];
}

// Does at most one step per tick and stays in Load until the field controller has started. Each
// working step moves the counter on before it acts, so work that throws is not repeated on the
// next tick.
int Battle::OnLoadUpdate(float deltaTime) {
    // The opening wait counts ticks' time first: with ticks of 0.5 s the sum goes 0, 0.5, 1.0, and
    // the third tick is the first to pass 0.96 and reach the steps.
    if (_loadUpdateTime <= kOpeningWait) {
        _loadUpdateTime += deltaTime;
        return LOAD;
    }
    switch (step) {
        case 0:
            step = 1;
            // Clearing comes before the scene and the preloads are requested in the later steps;
            // run after them, it could drop what they had just loaded.
            ZRResources::ClearCache(true);
            return LOAD;
        case 1:
            step = 2;
            MeshCombinedRecord::Instance().Clear();
            return LOAD;
        case 2:
            step = 3;
            BFUtils::TryProcess(
                [this] {
                    // The name is worked out inside the guarded call because the table lookup can
                    // throw. The scene's bundle is requested before the scene itself is loaded.
                    const std::string scene = BattleSceneName();
                    ZRResources::LoadSceneAB("BuildOut/Scenes/" + scene + ".unity");
                    async = eng::load_scene_async(scene, eng::LoadMode::Single);
                },
                kLoadErrorCode);
            return LOAD;
        case 3:
            // async stays null when the previous step threw, and the phase then waits here instead
            // of going on without a scene.
            if (async && async->is_done()) step = 4;
            return LOAD;
        case 4:
            step = 5;
            // A battle-field skill that cannot be made fails the load like the preload.
            BFUtils::TryProcess(
                [this] {
                    // The skills come first in the same guarded call, so if they throw, the
                    // preload is skipped as well.
                    BattleLoadSteps::AddBattleFieldSkills(data.battleId.value_or(std::string()), data.battleMode,
                                                          data.battleParamDic);
                    PreloadBattleResources();
                },
                1003);
            return LOAD;
        case 5:
            // Polls until the field controller exists; the start in the next step needs it.
            if (BattleFieldController::inst()) step = 6;
            return LOAD;
        case 6: {
            bool started = false;
            BFUtils::TryProcess(
                [this, &started] {
                    // started is set after DoStart returns, so an exception leaves it false and
                    // the phase does not move to Formate.
                    Field().DoStart(data.battleId.value_or(std::string()), data.battleMode, data.battleSceneId, data.battleParamDic, "", false);
                    started = true;
                },
                kLoadErrorCode);
            // A start that failed leaves the battle in Load: the player is on the way to the main city.
            if (!started) step = 7;
            return started ? FORMATE : LOAD;
        }
        // Step 7, set after a failed start, ends up here and idles.
        default:
            return LOAD;
    }
}

void Battle::OnLoadEnd() { GetEvent<EVENT_DEF::ON_BATTLE_LOADED>().Call(); }

void Battle::StartBattle() {
    // The flag is not reset when a phase begins, so a start command given during Load is kept and
    // ends Formate on its first tick.
    battleStart = true;
    // The fight's throttled lists count from the start command, whatever phase
    // the load and the formation left them in: a fight started on the same
    // frame of the unit cadence runs the same frames however long the client
    // has run before it.
    RestartFightCadence();
}

// A throttled list that takes part in the fight but is left out here would keep the phase it had
// before the start command.
void Battle::RestartFightCadence() {
    ZRHotUpdateManager<Actor>::updateTick().PopDelta();
    ZRHotUpdateManager<Handler>::updateTick().PopDelta();
    ZRHotUpdateManager<CustomSkillComponent>::updateTick().PopDelta();
    ZRHotUpdateManager<SkillHandlerWithoutCaster>::updateTick().PopDelta();
    ZRHotUpdateManager<AttackEffectBase>::updateTick().PopDelta();
}

int Battle::OnFormateUpdate(float) { return battleStart ? BATTLE : FORMATE; }

void Battle::OnBattleBegin() {
    step = 0;
    // The field is asked to confirm the fight before the event, so listeners of ON_BATTLE_START
    // run after that request.
    Field().RequestConfirmFight();
    GetEvent<EVENT_DEF::ON_BATTLE_START>().Call();
}

// Copies the field's result on every tick; the first value other than NONE ends the phase, and
// OnBattleEnd then reports the stored copy.
int Battle::OnBattleUpdate(float) {
    BResult = Field().BResult();
    return BResult != BattleResult::NONE ? SETTLE : BATTLE;
}

void Battle::OnBattleEnd() { GetEvent<EVENT_DEF::ON_BATTLE_END>().Call(BResult); }

// Works in two stages: step 0 asks the field to finish, step 1 waits for its callback, and step 2
// builds the settlement once. Step 3 idles, so the dialog event is not sent again.
int Battle::OnSettleUpdate(float) {
    if (step == 0) {
        // Set to 1 before the call, so a callback that runs at once still brings the counter to 2.
        step = 1;
        // The field may keep the callback longer than the battle lives; the weak reference stops
        // it from touching a destroyed battle.
        std::weak_ptr<Actor> weak = weak_from_this();
        Field().OnBattleCompleted([weak, this] {
            if (weak.lock()) ++step;
        });
    } else if (step == 2) {
        step = 3;
        BattleFieldController& field = Field();
        // Adds the mode's entry to the field's own parameters, and must run before they are handed
        // to the settlement below, or the dialog would miss it.
        AddModeResult(field.BattleParamsDic());
        auto settlement = std::make_shared<BSettlementData>();
        settlement->battleID = data.battleId.value_or(std::string());
        settlement->result = BResult;
        settlement->mode = data.battleMode;
        settlement->dicParams = field.BattleParamsDic();
        const Player& local = Player::LocalPlayer();
        // A local player without a deck in this match leaves the settlement's cards unset.
        if (const auto* deck = data.dicBattleCards.Find(local.PlayerID()); deck && *deck)
            settlement->cards = (*deck)->Heros;
        auto player = Modules::PlayerModule();
        if (player && player->data) settlement->playerLevel = player->data->player_level;
        settlement->isMainPlayer = BPlayerManager::Inst()->IsMainPlayer();
        GetEvent<EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG>().Call(settlement);
    }
    return SETTLE;
}

// PK and BO5 add their entry after a victory alone, whereas WorldBoss adds its awards whatever the
// result. If there is no field, or its mode controller is of another type, the cast gives null and
// the parameters stay as they were.
void Battle::AddModeResult(eng::Json& params) const {
    auto field = BattleFieldController::inst();
    BaseBattleFieldCtrl* modeField = field ? field->baseBattleFieldCtrl() : nullptr;
    const bool victory = BResult == BattleResult::VICTORY;
    if (data.battleMode == BattleMode::PK && victory) {
        if (auto* pk = dynamic_cast<PKBattleFieldCtrl*>(modeField)) params["KillInfo"] = pk->KillCount;
    } else if (data.battleMode == BattleMode::BO5 && victory) {
        if (auto* bo5 = dynamic_cast<BO5BattleFieldCtrl*>(modeField)) params["WinInfo"] = bo5->heroKillDic;
    } else if (data.battleMode == BattleMode::WorldBoss) {
        if (auto* boss = dynamic_cast<WorldBossBattleFieldCtrl*>(modeField)) params["AwardInfo"] = boss->GetAwardsInfo();
    }
}

void Battle::Retreat() {
    // A result already decided (a win in its last frames, a time-out) stands.
    auto field = BattleFieldController::inst();
    // Both results are checked because BResult is copied from the field during Battle ticks: the
    // field may have decided while the copy is still NONE. The check also refuses a second
    // retreat, since BResult is then RETREAT.
    if (BResult != BattleResult::NONE || (field && field->BResult() != BattleResult::NONE)) {
        eng::log::warning("retreat refused, the battle is already decided");
        return;
    }
    // Stored before the phase switch, because OnBattleEnd and the settlement read BResult.
    BResult = BattleResult::RETREAT;
    machine->set_index(SETTLE);
}

void Battle::PreloadBattleResources() {
    for (const char* path : kFixedPreloads) Preload(path);
    if (data.battleMode == BattleMode::BO5) {
        Preload("BuildOut/Art/EffectUI_q41/ef_ui_danttw");
        Preload("BuildOut/Art/EffectUI_q41/ef_ui_dantfg");
    }
    // Covers every participant's deck, not just the local player's, and for each hero the pawn
    // card it leads as well.
    for (const auto& [pid, deck] : data.dicBattleCards) {
        if (!deck) continue;
        for (const auto& hero : deck->Heros) {
            if (!hero) continue;
            PreloadCardEffectAndSound(*hero);
            if (hero->cardPawn) PreloadCardEffectAndSound(*hero->cardPawn);
        }
    }
    // From here on, only Adventure battles: their ambush monsters are in no deck, so they are
    // found through the battle's event list.
    if (data.battleMode != BattleMode::Adventure) return;
    ZRSqliteRowPtr info = ZRSqlite::inst().CacheQueryOne("t_adv_battle_info", "id", data.battleId.value_or(std::string()));
    if (!info) throw eng::KeyNotFoundError("t_adv_battle_info has no row " + data.battleId.value_or(std::string()));
    for (const auto& eventId : cardcfg::Split((*info)["event_id"], ';')) {
        if (eventId.empty()) continue;
        // A missing row preloads nothing here; the event's own build reports it.
        ZRSqliteRowPtr event = ZRSqlite::inst().CacheQueryOne("t_battle_event_map", "id", eventId);
        if (!event) {
            eng::log::error("preload: t_battle_event_map has no row " + eventId);
            continue;
        }
        // For an ambush event, parameters such as "2;m7;5" split into "2", "m7" and "5", and index
        // 1 gives the monster id "m7".
        const int type = eng::cs::parse_int32((*event)["event_type"]);
        // The three ambush kinds write "faction;monsterID;...".
        if (type != 4 && type != 5 && type != 13) continue;
        const auto params = cardcfg::Split((*event)["event_params"], ';');
        const std::string monsterId = cardcfg::At(params, 1);
        if (monsterId.empty()) continue;
        ZRSqliteRowPtr monster = ZRSqlite::inst().CacheQueryOne("t_adv_battle_monster", "id", monsterId);
        if (!monster) {
            eng::log::error("preload: t_adv_battle_monster has no row " + monsterId + " (battle event " + eventId + ")");
            continue;
        }
        // The temporary card serves to find the paths to preload; it is not added to a deck here.
        auto card = BattleLoadSteps::CreateTempMonsterCard(MonsterInfo::Parse(*monster));
        PreloadCardEffectAndSound(*card);
        if (card->cardPawn) PreloadCardEffectAndSound(*card->cardPawn);
    }
}

// Gathers the card's skills from three maps and one list, requests their effects and sounds, then
// the character and the card's own sounds. A skill found in two places is simply requested twice.
void Battle::PreloadCardEffectAndSound(const CardBaseModel& card) {
    std::vector<std::shared_ptr<SkillInfo>> skills;
    for (const auto* map : {card.AtkSkills.get(), card.PassiveSkills.get(), card.HeroPassiveSkills.get()})
        if (map)
            for (const auto& [id, skill] : *map) skills.push_back(skill);
    if (card.Skills) skills.insert(skills.end(), card.Skills->begin(), card.Skills->end());
    for (const auto& skill : skills) {
        if (!skill || !skill->skBase) continue;
        const SkillBase& base = *skill->skBase;
        Preload(base.sIssueEffect);
        Preload(base.sIssueSound);
        const size_t n = base.sRailEffect.size();
        // The four lists are read in parallel by index, so their lengths must match: two rail
        // effects with one rail sound throw. During Load this fails the preload step.
        if (base.sRailSound.size() != n || base.sSufferEffect.size() != n || base.sSufferSound.size() != n)
            throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
        for (size_t i = 0; i < n; ++i) {
            Preload(base.sRailEffect[i]);
            Preload(base.sRailSound[i]);
            Preload(base.sSufferEffect[i]);
            Preload(base.sSufferSound[i]);
        }
    }
    CharactorLoader::PreLoadCharacter(card.Soldier.get(), card.CardType, card.Mount != nullptr);
    if (card.death_sfx && !card.death_sfx->empty()) Preload("BuildOut/Sounds/SFX_Battle/" + *card.death_sfx + ".asset");
    if (const auto* pawn = dynamic_cast<const CardPawnModel*>(&card); pawn && !pawn->pushmove_sfx.empty())
        Preload("BuildOut/Sounds/SFX_Battle/" + pawn->pushmove_sfx + ".asset");
    // An entry list such as "a;b" requests two sounds, a.asset and b.asset.
    if (const auto* hero = dynamic_cast<const CardHeroModel*>(&card); hero && !hero->personality_sfx().empty())
        for (const auto& entry : cardcfg::Split(hero->personality_sfx(), ';'))
            Preload("BuildOut/Sounds/SFX_Personality/" + entry + ".asset");
}

// ------------------------------------------------------------------ boss modes

void BossBattle::OnInit() {
    auto module = Modules::BattleModule();
    info = module ? module->GetInfo(data.battleId.value_or(std::string())) : nullptr;
    if (!info) throw eng::NullReferenceError("no battle info for " + data.battleId.value_or(std::string()));
    boss = nullptr;
    // The first monster marked as boss in map order is taken. Without one, boss stays null and no
    // warning is sent.
    for (const auto& [slot, monster] : info->monsters)
        if (monster && monster->boss) {
            boss = monster;
            break;
        }
    InitModeData();
    Battle::OnInit();
}

// Counts up to the delay, sends the warning once on the following tick, then idles at step 2. With
// a delay of 1.5 and ticks of 0.5 s, three ticks fill the interval, the fourth moves to step 1 and
// the fifth warns. A fight started earlier leaves the phase, and the warning is not sent.
int BossBattle::OnFormateUpdate(float deltaTime) {
    if (step == 0) {
        if (interval >= _warningDelay) step = 1;
        else interval += deltaTime;
    } else if (step == 1) {
        if (boss && !boss->boss_icon.empty()) GetEvent<EVENT_DEF::ON_BATTLE_BOSS_WARNING>().Call(boss);
        step = 2;
    }
    return Battle::OnFormateUpdate(deltaTime);
}

void AdventureBattle::Construct() {
    // The base goes first to keep the handler order; eventComp must exist by the time InitModeData
    // uses it.
    Battle::Construct();
    eventComp = CreateHandler<BEventComp>();
}

void AdventureBattle::InitModeData() { eventComp->Init(data.battleId.value_or(std::string())); }

}  // namespace BattleLogic
