/*
 * Builds what one battle shows and fields, and runs its milestones. Init stores the mode and makes
 * the skill manager, the HUD and the logic components; CreateInitialArmy then walks the roster,
 * builds each corps, applies the mode's health and cooldown parameters and announces the hero.
 * Start and finish are passed on to the skill manager, and DestroyField removes the UI anchor. The
 * world-boss variant wraps the UI and army steps to tie its HUD to a boss. Init must come first,
 * because the later steps read the stored mode and use the parts it made where they exist.
 */
#include "battle/core/BaseBattleFieldCtrl.h"

#include <optional>

#include "battle/ArmyBaseModel.h"
#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/EventDef.h"
#include "cards/BattleInfo.h"
#include "battle/skills/BattleFieldSkillManager.h"
#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/PawnController.h"
#include "battle/view/BattleFieldWorldBossUIController.h"
#include "battle/view/BattleHudParts.h"
#include "battle/view/PawnBloodBar.h"
#include "cards/CardHeroModel.h"
#include "cards/SkillInfo.h"
#include "data/ZRResources.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/Modules.h"
#include "ui/core/UIRoot.h"

namespace BattleLogic {

namespace {
// One hook shared by the controllers, not one for each.
struct HookSlot {
    BaseBattleFieldCtrl::InitialArmyHook hook;
};

// A parameter as a number: a JSON number or its text; none otherwise.
std::optional<float> NumberOf(const eng::Json& value) {
    if (value.is_number()) return value.get<float>();
    if (value.is_string()) {
        // Text that does not parse counts as no value, so one bad parameter does not break off the
        // setup of the army.
        try {
            return eng::cs::parse_float(value.get<std::string>());
        } catch (const eng::Exception&) {
        }
    }
    return std::nullopt;
}

// Accepts a boolean, a number (0 is false, others are true) or text that parses as a boolean;
// anything else gives none, which the caller can tell apart from false.
std::optional<bool> BoolOf(const eng::Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<float>() != 0;
    if (value.is_string()) {
        try {
            return eng::cs::parse_bool(value.get<std::string>());
        } catch (const eng::Exception&) {
        }
    }
    return std::nullopt;
}

// The ratio of a hero card in a pcid map, when present and a number.
std::optional<float> RatioOf(const eng::Json& map, const std::string& pcid) {
    if (!map.is_object() || !map.contains(pcid)) return std::nullopt;
    return NumberOf(map.at(pcid));
}

// A map the starters always put in; its absence is logged and reads as empty.
eng::Json RequiredMap(const eng::Json& params, const char* key) {
    if (params.contains(key) && params.at(key).is_object()) return params.at(key);
    eng::log::error(std::string("battle parameters without ") + key);
    return eng::Json::object();
}

// A missing or unreadable number is logged and becomes 0, so the battle still gets built.
float RequiredNumber(const eng::Json& params, const char* key) {
    std::optional<float> value = params.contains(key) ? NumberOf(params.at(key)) : std::nullopt;
    if (!value) eng::log::error(std::string("battle parameters without a number ") + key);
    return value.value_or(0);
}
}  // namespace

BaseBattleFieldCtrl::InitialArmyHook& BaseBattleFieldCtrl::CreateInitialArmyHook() {
    return eng::reset_static<HookSlot>().hook;
}

BaseBattleFieldCtrl::BaseBattleFieldCtrl() = default;
BaseBattleFieldCtrl::~BaseBattleFieldCtrl() = default;

void BaseBattleFieldCtrl::Init(const std::string& battleId, BattleMode battleMode, eng::SceneObject* battleFieldObject) {
    _battleId = battleId;
    _battleMode = battleMode;
    _battleFieldObject = eng::Ref<eng::SceneObject>(battleFieldObject);
    // The mode and the skill manager are set before the two virtual steps: CreateHud already picks
    // the HUD by _battleMode.
    _battleFieldSkillManager = std::make_shared<BattleFieldSkillManager>();
    InitUIComponent();
    InitLogicComponent();
}

void BaseBattleFieldCtrl::InitUIComponent() {
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    // The template is tried only when resources are initialised; if that gives nothing, a bare
    // object stands in, so the HUD still gets a parent.
    if (ZRResources::inited()) BUIAnchor = BFUtils::LoadAndInstantiate(kBattleUITemplate, true);
    if (!BUIAnchor) BUIAnchor = eng::SceneObject::create("BattleUI");
    BUIAnchor->transform().set_parent(panel, false);
    BUIAnchor->transform().set_as_first_sibling();
    BattleUIController = CreateHud(&BUIAnchor->transform());
}

std::shared_ptr<BattleFieldUIController> BaseBattleFieldCtrl::CreateHud(eng::Transform* parent) {
    return BattleFieldUIController::Create(parent, _battleMode);
}

void BaseBattleFieldCtrl::InitLogicComponent() {
    eng::Transform* logic = nullptr;
    if (_battleFieldObject) logic = _battleFieldObject->transform().find("LogicComponentGO");
    // Without a "LogicComponentGO" child the field object itself is the parent; without a field
    // object the parent stays null.
    if (!logic && _battleFieldObject) logic = &_battleFieldObject->transform();
    schemeArrow = SchemeArrowComp::Create(logic);
    // The member and its type share a name. Before :: only the type is looked up, so the left side
    // is the member and the right side the class.
    FormationComp = FormationComp::Create(logic);
}

void BaseBattleFieldCtrl::OnEnterBattle() {
    ++enterCount;
    if (FormationComp) FormationComp->CreateFormCoordinate();
}

// Tells listeners of ON_ARMY_LOADED whether the unit is a boss. Only Army2 records in the three
// modes below can be one, and the answer comes from the battle info's monster at the record's form
// index. Any gap on the way, such as an empty battle id or an absent monster, reads as false.
bool BaseBattleFieldCtrl::ArmyLoadedBossFlag(const BattleCorpsData& record) const {
    if (record.Faction != CardFaction::Army2) return false;
    if (_battleMode != BattleMode::Adventure && _battleMode != BattleMode::Cooperate &&
        _battleMode != BattleMode::WorldBoss)
        return false;
    if (_battleId.empty()) return false;
    auto module = Modules::BattleModule();
    auto info = module ? module->GetInfo(_battleId) : nullptr;
    if (!info) return false;
    std::shared_ptr<const MonsterInfo> monster;
    if (!info->monsters.TryGetValue(record.FormIndex(), monster) || !monster) return false;
    return monster->boss;
}

// The battleMode argument goes only to the hook; the branches below follow _battleMode, set in
// Init. For each record the order is: build the corps, set health and cooldown, announce the hero,
// add the skill icon, then place the pawns.
void BaseBattleFieldCtrl::CreateInitialArmy(BattleMode battleMode, const eng::Json& battleParamsDic) {
    ++createInitialArmyCount;
    if (auto& hook = CreateInitialArmyHook()) hook(battleMode, battleParamsDic);
    const bool hasParams = battleParamsDic.is_object();
    // These stay empty outside Expedition, so the ratios looked up below are then absent.
    eng::Json cardHpDic = eng::Json::object(), cardCdDic = eng::Json::object();
    if (_battleMode == BattleMode::Expedition && hasParams) {
        cardHpDic = RequiredMap(battleParamsDic, "cardHpDic");
        cardCdDic = RequiredMap(battleParamsDic, "cardCdDic");
    }
    if (_battleMode == BattleMode::Activity && hasParams) {
        std::optional<bool> boss = battleParamsDic.contains("isBoss") ? BoolOf(battleParamsDic.at("isBoss")) : std::nullopt;
        if (!boss) eng::log::error("battle parameters without isBoss");
        // An unreadable flag counts as no boss, and the two health values are then not applied.
        isBoss = boss.value_or(false);
        bossRemainHp = RequiredNumber(battleParamsDic, "bossRemainHp");
        bossTotalHp = RequiredNumber(battleParamsDic, "bossTotalHp");
    }
    const std::string& localPid = BPlayerManager::Inst()->LocalPlayerID();
    auto battle = Battle::current();
    // A copy: building corps must not disturb the walk.
    const auto records = BattleCardManager::Inst().BattleCorpsDatas();
    for (size_t index = 0; index < records.size(); ++index) {
        const auto& record = records[index];
        if (!record) continue;
        const std::string pcid = record->heroModel ? record->heroModel->pcid : std::string();
        const bool enemy = record->Faction == CardFaction::Army2;
        const std::optional<float> hpRatio = RatioOf(cardHpDic, BattleCardManager::SideKey(cardHpDic, pcid, enemy));
        // A ratio of 0 means a fallen hero: its record gets no corps, event or icon. A missing
        // ratio is not 0, and that hero is still built.
        if (_battleMode == BattleMode::Expedition && hpRatio && BFUtils::IsZero(*hpRatio)) continue;
        auto built = ArmyFactory::CreateCorpEntity(*record, false, false);
        if (!built || !built->locator || !built->locator->model->hero) continue;
        const auto& corps = built->locator;
        const auto& hero = corps->model->hero;
        ArmyBaseModel* heroModel = hero->model();
        // Heroes are checked here and their pawns at the end of the pass, both ahead of
        // OnBattleStart, which makes the start check.
        if (_battleFieldSkillManager) _battleFieldSkillManager->CheckNeedIssueBattleFieldSkillBeforeBattleStart(hero);
        // Army1 is put at -270 on the third axis and any other faction at 270, on opposite sides
        // of zero.
        if (auto* movement = hero->movement())
            movement->position = {0, 0, record->Faction == CardFaction::Army1 ? -270.f : 270.f};
        // The boss values are absolute, unlike the Expedition ratios, and go to every Army2 hero
        // that gets built, not just to one.
        if (record->Faction == CardFaction::Army2 && isBoss && heroModel) {
            heroModel->SetDynamic(AttributeType::MaxHp, bossTotalHp);
            heroModel->SetDynamic(AttributeType::Hp, bossRemainHp);
        }
        const std::optional<float> cdRatio = RatioOf(cardCdDic, BattleCardManager::SideKey(cardCdDic, pcid, enemy));
        // Both ratios are needed: a hero with only one of them keeps its built health and
        // cooldown.
        if (_battleMode == BattleMode::Expedition && hpRatio && cdRatio && heroModel) {
            if (!heroModel->Skills.empty() && heroModel->Skills[0]) {
                const auto& skill = heroModel->Skills[0];
                // The ratio scales the base cooldown of the first skill: 0.5 with a CD of 20 gives
                // 10. A skill without base data gets 0.
                skill->RefreshCooldown(*cdRatio * (skill->skBase ? skill->skBase->CD : 0.f));
            }
            // Scales the current Hp, not MaxHp: 0.25 of 800 gives 200. Running it twice would
            // scale twice.
            heroModel->SetDynamic(AttributeType::Hp, *hpRatio * heroModel->GetDynamic(AttributeType::Hp));
        }
        if (corps->gameObject && hero->gameObject) {
            corps->gameObject->transform().set_position(hero->position());
            corps->gameObject->transform().set_rotation(hero->gameObject->transform().rotation());
        }
        // Sent after the health and cooldown changes, so listeners see the adjusted hero, but
        // before its icon exists and its pawns are placed.
        if (battle) battle->GetEvent<EVENT_DEF::ON_ARMY_LOADED>().Call(hero, ArmyLoadedBossFlag(*record));
        // Only the local player's heroes get an icon. record->heroModel is the card, while the
        // local heroModel is the unit's battle model.
        if (record->heroModel && record->PlayerId == localPid && BattleUIController) {
            auto icon = SkillIconCtrl::Create(BattleUIController->SkillIconParent(), record->heroModel, hero);
            // Counts roster places, not icons: if the first record is skipped or belongs to
            // someone else, no icon gets this callback.
            if (icon && index == 0)
                icon->SetCDFinished([] {
                    // Runs later, so it asks for the current battle again instead of keeping the
                    // one from setup.
                    if (auto current = Battle::current()) current->GetEvent<EVENT_DEF::ON_RELEASE_SKILL>().Call();
                    BattleHooks::showGuidance(kSkillCDGuidance, {});
                });
        }
        if (FormationComp) FormationComp->SetFormOriginCorps(corps);
        for (const auto& pawn : corps->model->pawns) {
            if (!pawn) continue;
            // A pawn without a controller is not moved but still gets its blood bar and skill
            // check.
            if (auto* controller = pawn->controller()) controller->TeleportToPhalanxPoint();
            PawnBloodBar::Create(pawn);
            if (_battleFieldSkillManager) _battleFieldSkillManager->CheckNeedIssueBattleFieldSkillBeforeBattleStart(pawn);
        }
    }
}

void BaseBattleFieldCtrl::OnBattleStart() {
    ++battleStartCount;
    // The HUD hears of the start before any battlefield skill is issued.
    if (BattleUIController) BattleUIController->OnBattleStart();
    if (_battleFieldSkillManager) _battleFieldSkillManager->CheckNeedIssueBattleFieldSkillOnBattleStart();
}

void BaseBattleFieldCtrl::SetBattleFinish() {
    ++finishCount;
    // Skills are cleared while isBattleFinish() is still false; the flag goes up afterwards, and
    // nothing here lowers it again.
    if (_battleFieldSkillManager) _battleFieldSkillManager->OnClear();
    _isBattleFinish = true;
}

void BaseBattleFieldCtrl::DestroyField() {
    ++destroyCount;
    // Takes away the UI anchor only; the corps and the logic components are not touched here.
    if (BUIAnchor) eng::destroy(*BUIAnchor);
}

// ------------------------------------------------------------------ the world boss

void WorldBossBattleFieldCtrl::InitUIComponent() {
    // The base has to run first, since it creates the HUD that is cast here. A HUD of another type
    // leaves _worldBossUI null, and the boss report and the awards then do without it.
    BaseBattleFieldCtrl::InitUIComponent();
    _worldBossUI = std::dynamic_pointer_cast<BattleFieldWorldBossUIController>(BattleUIController);
}

void WorldBossBattleFieldCtrl::CreateInitialArmy(BattleMode battleMode, const eng::Json& battleParamsDic) {
    // The heroes have to be built before the search below can find a boss among them.
    BaseBattleFieldCtrl::CreateInitialArmy(battleMode, battleParamsDic);
    if (!_worldBossUI) return;
    const auto heroes = ArmyManager::Inst().GetHerosByFaction(CardFaction::Army2);
    if (!heroes) return;
    for (const auto& hero : *heroes)
        if (hero && hero->model() && hero->model()->IsBoss) {
            // Hands over the unit's Bid and stops, so a second boss is not reported.
            _worldBossUI->SetBossBid(hero->model()->Bid);
            return;
        }
}

eng::Json WorldBossBattleFieldCtrl::GetAwardsInfo() const {
    return _worldBossUI ? _worldBossUI->GetAwardsInfo() : eng::Json::object();
}

}  // namespace BattleLogic
