/*
 * Keeps the battle's registry of hero models with their skills, and the active and passive banners
 * made for those heroes. AddSkill fills the registry, which the cooldown methods and InitSkillWC
 * then walk, so heroes must be registered before InitSkillWC is called. Banners are stored by
 * battle id and looked up again when one is to be shown; a death event drops the active one. A
 * separate table overrides the issue type of a skill definition. The single instance is made on
 * first use and given up by Clear.
 */
#include "battle/skills/SkillManager.h"

#include <algorithm>
#include <string>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/view/ActiveWC.h"
#include "battle/view/PassiveWC.h"
#include "cards/SkillBase.h"
#include "engine/delegate.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace BattleLogic {

namespace {
struct SkillManagerSlot {
    std::shared_ptr<SkillManager> instance;
};

void SkillManagerDuplicate(const char* what, int bid) {
    eng::log::error(std::string("SkillManager: ") + what + " already holds the key " + std::to_string(bid));
}
}  // namespace

// The death listener is added together with the instance, so the first call after a Clear builds a
// fresh manager that listens again.
SkillManager& SkillManager::Inst() {
    auto& slot = eng::reset_static<SkillManagerSlot>();
    if (!slot.instance) {
        slot.instance = std::make_shared<SkillManager>(Key{});
        BGame::EventSystem().AddEventListener(BEventID::ArmyDead, ENG_METHOD(slot.instance.get(), SkillManager::OnArmyDead),
                                              slot.instance);
    }
    return *slot.instance;
}

void SkillManager::Clear() {
    // Kept alive to the end of this call.
    auto self = shared_from_this();
    BGame::EventSystem().RemoveEventListener(BEventID::ArmyDead, ENG_METHOD(this, SkillManager::OnArmyDead), self);
    _dicHeroAndSkill.clear();
    _dicSkillPersons.clear();
    _dicPassiveWC.clear();
    auto& slot = eng::reset_static<SkillManagerSlot>();
    // The slot is emptied only if it still holds this instance, so clearing an older manager
    // leaves a newer one in place.
    if (slot.instance == self) slot.instance = nullptr;
}

// One skill per model, matched by pointer: a second call for the same model logs an error and
// keeps the first skill. A null skill is accepted here, and the cooldown loops skip it.
void SkillManager::AddSkill(std::shared_ptr<ArmyBaseModel> model, std::shared_ptr<SkillInfo> skill) {
    if (!model) return;
    if (std::any_of(_dicHeroAndSkill.begin(), _dicHeroAndSkill.end(),
                    [&](const HeroSkill& entry) { return entry.first == model; })) {
        SkillManagerDuplicate("the hero skills", model->Bid);
        return;
    }
    _dicHeroAndSkill.emplace_back(std::move(model), std::move(skill));
}

void SkillManager::RemoveSkill(const std::shared_ptr<ArmyBaseModel>& model) {
    std::erase_if(_dicHeroAndSkill, [&](const HeroSkill& entry) { return entry.first == model; });
}

void SkillManager::AddComCD(const std::shared_ptr<SkillInfo>& skill, const ArmyBaseModel& armyModel) {
    for (const auto& [hero, heroSkill] : _dicHeroAndSkill) {
        // The skill passed in is left out by pointer, so only the other registered skills under
        // the same Pid are delayed.
        if (!hero || !heroSkill || heroSkill == skill || hero->Pid != armyModel.Pid) continue;
        // The common cooldown is added to what the timer holds: a timer at 3 is refreshed to 3 +
        // COMMON_CD, and a second call adds it again.
        heroSkill->RefreshCooldown(heroSkill->CooldownTimer + COMMON_CD);
    }
}

void SkillManager::ResetOneSkillCD(SkillInfo& skillInfo, const ArmyBaseModel& armyModel) {
    if (!skillInfo.skBase) return;
    skillInfo.RefreshCooldown(SkillHelper::CDReducedByIntell(skillInfo.skBase->CD, armyModel.Intell, &armyModel));
}

void SkillManager::ResetALLSkillCD() {
    for (const auto& [hero, skill] : _dicHeroAndSkill)
        if (hero && skill) ResetOneSkillCD(*skill, *hero);
}

// A parameter of another type, or null, fails the cast and is ignored; erasing an id without a
// banner does nothing.
void SkillManager::OnArmyDead(IParam* param) {
    // The passive banner and the registered skill stay.
    if (auto* p = dynamic_cast<ArmyDeadEvtParam*>(param)) _dicSkillPersons.erase(p->victimBID);
}

// Overrides are matched by definition pointer, so one override applies to every SkillInfo sharing
// that skBase. A skill without a definition gets NoneDirective, since OverrideIssueType never
// stores a null key.
SkIssueType SkillManager::IssueTypeOf(const SkillInfo& skill) const {
    const SkillBase* def = skill.skBase.get();
    for (const auto& [base, type] : _issueTypeOverrides)
        if (base == def) return type;
    return def ? def->IssueType : SkIssueType::NoneDirective;
}

void SkillManager::OverrideIssueType(const SkillInfo& skill, SkIssueType type) {
    const SkillBase* def = skill.skBase.get();
    if (!def) return;
    for (auto& entry : _issueTypeOverrides)
        if (entry.first == def) {
            // Replacing in place keeps one entry per definition, which lets IssueTypeOf stop at
            // its first match.
            entry.second = type;
            return;
        }
    _issueTypeOverrides.emplace_back(def, type);
}

// ------------------------------------------------------------ banners

void SkillManager::InitOneSkillWarCry(ArmyBaseModel& heroModel) {
    const int bid = heroModel.Bid;
    // One entry per key: a second banner of the same hero is refused.
    if (!heroModel.Skills.empty()) {
        // The key is tested before Create, so a refused duplicate builds no banner. A null result
        // is not stored, which leaves the id free for a later try.
        if (_dicSkillPersons.count(bid))
            SkillManagerDuplicate("the active banners", bid);
        else if (auto banner = ActiveWC::Create(heroModel))
            _dicSkillPersons.emplace(bid, banner);
    }
    // The passive banner is tried even for a hero with no Skills, unlike the active one.
    if (_dicPassiveWC.count(bid))
        SkillManagerDuplicate("the passive banners", bid);
    else if (auto banner = PassiveWC::Create(heroModel))
        _dicPassiveWC.emplace(bid, banner);
}

void SkillManager::InitSkillWC() {
    // A copy: a banner's making never changes the registry, but stay safe.
    const auto heroes = _dicHeroAndSkill;
    for (const auto& [hero, skill] : heroes)
        if (hero) InitOneSkillWarCry(*hero);
}

// The map keeps the banner's reference; callers get a bare pointer, or null for an unknown id, and
// should look it up afresh because a death removes the entry.
ActiveWC* SkillManager::SkillPerson(int bid) const {
    auto found = _dicSkillPersons.find(bid);
    return found == _dicSkillPersons.end() || found->second == nullptr ? nullptr : found->second.get();
}

PassiveWC* SkillManager::PassiveBanner(int bid) const {
    auto found = _dicPassiveWC.find(bid);
    return found == _dicPassiveWC.end() || found->second == nullptr ? nullptr : found->second.get();
}

void SkillManager::ShowSkillPerson(int bid) {
    if (ActiveWC* banner = SkillPerson(bid)) banner->Show();
}

void SkillManager::ShowPassiveWC(int bid, const std::shared_ptr<SkillInfo>& skill) {
    PassiveWC* banner = PassiveBanner(bid);
    if (banner && skill && skill->skBase) banner->Show(skill->skBase->Name);
}

}  // namespace BattleLogic
