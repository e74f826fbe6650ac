/*
 * Keeps the battle's registry of units and corps and answers for who is alive, who stands in range
 * and who has lost. Units enter through AddArmy and are held twice: in a dictionary by bid that
 * keeps the dead, and in living lists that a death empties. Deaths run from ProcessArmyDead
 * through TakeOffTheField to the victory check, so the hero counts are taken after the dead unit
 * has left. Range queries read cached bodies kept index for index beside the living bids. The
 * formation edits build and take down local corps through the same registry, keeping roster, deck
 * and grid in step.
 */
#include "battle/units/ArmyManager.h"

#include <algorithm>
#include <limits>

#include "app/state/HotAppState.h"
#include "battle/ArmyBaseModel.h"
#include "battle/ai/CorpBaseAI.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/EventDef.h"
#include "battle/setup/BFRecordMgr.h"
#include "battle/skills/SkillManager.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyFactory.h"
#include "battle/units/FormationComp.h"
#include "battle/units/FormationGrid.h"
#include "battle/units/PawnController.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BattleHudParts.h"
#include "battle/view/PawnBloodBar.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/ZRTimer.h"
#include "player/Player.h"

namespace BattleLogic {

namespace {
struct Slot {
    std::shared_ptr<ArmyManager> instance;
};

constexpr const char* kDuplicateKey = "unit refused, already registered: ";

// Multiplies channel by channel, so tinting twice darkens twice; PauseArmy and EndPause therefore
// apply one factor each per pause.
eng::Color Mul(eng::Color c, eng::Color f) { return {c.r * f.r, c.g * f.g, c.b * f.b, c.a * f.a}; }

// Compares whole items, so for unit references it is the identity of the object that counts, not
// its bid or card.
template <class T>
void Erase(std::vector<T>& list, const T& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The living bid list and the query bodies beside it lose a bid together.
template <class Body>
void EraseLiving(std::vector<int>& bids, std::vector<Body>& bodies, int bid) {
    // Walks from the back, so an erase shifts only entries already visited. Index i must mean the
    // same unit in both lists, or a later query would test one unit and return another.
    for (size_t i = bids.size(); i-- > 0;)
        if (bids[i] == bid) {
            bids.erase(bids.begin() + static_cast<std::ptrdiff_t>(i));
            bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
        }
}
}  // namespace

// Creates the manager on first use and again after Clear, so a reference taken from here must not
// be kept across a Clear.
ArmyManager& ArmyManager::Inst() {
    auto& slot = eng::reset_static<Slot>();
    if (!slot.instance) slot.instance = std::make_shared<ArmyManager>();
    return *slot.instance;
}

void ArmyManager::Clear() {
    auto& slot = eng::reset_static<Slot>();
    // A pending pause restore would reach units no longer registered.
    if (slot.instance) {
        // The timer's callback captures the manager's raw pointer, so it has to be cancelled
        // before the instance is let go.
        ZRTimer::Cancel(slot.instance->_pauseTimer);
        slot.instance->_pauseTimer.reset();
        slot.instance->ClearCollections();
    }
    slot.instance.reset();
}

void ArmyManager::ClearCollections() {
    _dicCorps.Clear();
    _dicArmy.Clear();
    _aliveArmyBidLst.clear();
    _queryBodies.clear();
    _localAliveArmies.clear();
    _opponentAliveArmies.clear();
    _localAliveHeros.Clear();
    _opponentAliveHeros.clear();
}

// Registers a unit in the dictionary and the living lists together, or refuses it with a log and
// returns false. The bid has to be unique among the dead as well, since a fallen unit keeps its
// dictionary entry.
bool ArmyManager::AddArmy(const ArmyRef& army) {
    if (!army || !army->model()) {
        eng::log::error("unit refused, no model");
        return false;
    }
    const ArmyBaseModel& model = *army->model();
    const bool local = model.Faction == CardFaction::Army1;
    const bool hero = model.CardType == ::CardType::Hero;
    // Checked before any list is touched, so a refused unit leaves no trace.
    if (_dicArmy.ContainsKey(model.Bid)) {
        eng::log::error(kDuplicateKey + std::string("bid ") + std::to_string(model.Bid));
        return false;
    }
    // Local heroes are keyed by card id, so two living ones cannot share it. Opponent heroes sit
    // in a plain list and are not held to this.
    if (local && hero && _localAliveHeros.ContainsKey(model.Pcid)) {
        eng::log::error(kDuplicateKey + std::string("local hero pcid ") + model.Pcid);
        return false;
    }

    // Whatever is not Army1 is filed with the opponents.
    if (local) {
        _localAliveArmies.push_back(army);
        if (hero) _localAliveHeros.Add(model.Pcid, army);
    } else {
        _opponentAliveArmies.push_back(army);
        if (hero) _opponentAliveHeros.push_back(army);
    }
    _dicArmy.Add(model.Bid, army);
    _aliveArmyBidLst.push_back(model.Bid);
    _queryBodies.push_back({army});
    _bodiesStructure = 0;  // taken at the next query
    return true;
}

bool ArmyManager::AddCorp(const CorpsRef& corps) {
    if (!corps || !corps->model) {
        eng::log::error("corps refused, no model");
        return false;
    }
    const int bid = corps->model->Bid;
    if (_dicCorps.ContainsKey(bid)) {
        eng::log::error(std::string("corps refused, already registered: bid ") + std::to_string(bid));
        return false;
    }
    _dicCorps.Add(bid, corps);
    return true;
}

// Takes a unit out of the dictionary as well as the living lists, so afterwards not even GetArmy
// finds it. The unit and its model must exist. The formation edits use this; a death goes through
// RemoveArmyWhenDead.
void ArmyManager::RemoveArmy(const ArmyRef& army) {
    const ArmyBaseModel& model = *army->model();
    _dicArmy.Remove(model.Bid);
    Erase(_localAliveArmies, army);
    Erase(_opponentAliveArmies, army);
    if (model.CardType == ::CardType::Hero) {
        _localAliveHeros.Remove(model.Pcid);
        Erase(_opponentAliveHeros, army);
    }
    EraseLiving(_aliveArmyBidLst, _queryBodies, model.Bid);
}

// Drops a unit from the living lists only. It stays in the dictionary, so late lookups by bid,
// such as the end of a pause, still reach the fallen unit.
void ArmyManager::RemoveArmyWhenDead(const ArmyRef& army) {
    const ArmyBaseModel& model = *army->model();
    EraseLiving(_aliveArmyBidLst, _queryBodies, model.Bid);
    const bool hero = model.CardType == ::CardType::Hero;
    if (model.Faction == CardFaction::Army1) {
        Erase(_localAliveArmies, army);
        // The card id is freed by a death and may be registered again, so the entry is removed
        // only when it still holds this very unit.
        if (const ArmyRef* local = hero ? _localAliveHeros.Find(model.Pcid) : nullptr; local && *local == army)
            _localAliveHeros.Remove(model.Pcid);
    } else {
        Erase(_opponentAliveArmies, army);
        if (hero) Erase(_opponentAliveHeros, army);
    }
}

// Shared end of a death and a suicide: out of the living lists, collider off, AI stopped, movement
// told, then marked dead. The two cases differ in the log text and in whether the collider goes
// off before or after the unit leaves the lists. Statuses are stripped last, when the model
// already reads as dead.
void ArmyManager::TakeOffTheField(const ArmyRef& army, bool suicide) {
    ArmyBaseModel& model = *army->model();
    // The engine's 3D colliders have no trigger flag; off is what the headless field reads.
    if (suicide) {
        if (eng::CapsuleCollider* c = army->collider()) c->enabled = false;
        RemoveArmyWhenDead(army);
    } else {
        RemoveArmyWhenDead(army);
        if (eng::CapsuleCollider* c = army->collider()) c->enabled = false;
    }
    if (army->AI()) army->AI()->Stop();
    if (HotAppState::inst() && HotAppState::inst()->EnableBattleZRLog() && army->controller())
        army->controller()->Log(suicide ? "单位自杀StopAI" : "单位死亡StopAI");
    if (army->movement()) army->movement()->OnDead();
    model.IsDead = true;
    if (const auto& manager = model.StatusManager()) manager->OnSyncForceRemoveAllStatus();
}

// Handles a death in a fixed order: the corps controller hears of it while the unit is still
// listed as living, then the killer is credited, then the unit leaves the field, and only then is
// victory checked. Checking earlier would still count the fallen hero.
void ArmyManager::ProcessArmyDead(const ArmyRef& army) {
    if (!army || !army->model()) return;
    ArmyBaseModel& model = *army->model();
    const bool hero = model.CardType == ::CardType::Hero;
    // The model's own corps link goes first; the locator's is used when the model has none.
    if (const auto& corps = model.corps ? model.corps : army->corps) {
        if (corps->controller) {
            if (hero) corps->controller->ProcessHeroDead();
            else corps->controller->ProcessPawnDead(std::dynamic_pointer_cast<PawnServiceLocator>(army));
        }
    }
    // A destroyed killer counts as none.
    ArmyBaseModel* killer = model.Killer && model.Killer->gameObject ? model.Killer->model() : nullptr;
    // A hero kill raises the killer's own count even when its corps has no record. A pawn kill is
    // noted in the record alone, so without one it leaves no trace.
    if (killer) {
        const auto& killerCorps = killer->corps;
        BFCorpRecordData* record = killerCorps && killerCorps->model ? killerCorps->model->BattleCorpsInfoRecord.get()
                                                                     : nullptr;
        if (hero) {
            if (record) record->RecordWhenKillHero(*killer);
            ++killer->killHeroCount;
        } else if (record) {
            record->RecordWhenKillPawn(*killer);
        }
    }
    TakeOffTheField(army, false);
    CheckBattleVctoryCondition(army);
}

// Takes the unit off the field without telling the corps controller, crediting a killer or
// checking for victory.
void ArmyManager::ProcessArmySuicide(const ArmyRef& army) {
    if (army && army->model()) TakeOffTheField(army, true);
}

// Ends the battle when a side has no living hero; pawns do not count. PK and BO5 battles are not
// decided here.
void ArmyManager::CheckBattleVctoryCondition(const ArmyRef& lastKilledHero) {
    auto field = BattleFieldController::inst();
    if (!field) return;
    if (field->BattleMode() == BattleMode::PK || field->BattleMode() == BattleMode::BO5) return;
    // The local side is tested first, so if both sides have lost their last hero the result is a
    // defeat.
    if (LocalSurviveHeroCount() == 0) {
        if (BCameraComp* camera = BCameraComp::Inst()) camera->DoLastKillAnim(lastKilledHero);
        field->ExcuteLose();
    } else if (OpponentSurviveHeroCount() == 0) {
        if (BCameraComp* camera = BCameraComp::Inst()) camera->DoLastKillAnim(lastKilledHero);
        field->ExcuteVictory();
    }
}

namespace {
// Skips heroes marked dead even if they are still listed, and takes an absent list as zero.
int CountLiving(const std::optional<std::vector<ArmyRef>>& heroes) {
    if (!heroes) return 0;
    return static_cast<int>(std::count_if(heroes->begin(), heroes->end(),
                                          [](const ArmyRef& h) { return h && h->model() && !h->model()->IsDead; }));
}
}  // namespace

int ArmyManager::LocalSurviveHeroCount() const { return CountLiving(GetHerosByFaction(CardFaction::Army1)); }
int ArmyManager::OpponentSurviveHeroCount() const { return CountLiving(GetHerosByFaction(CardFaction::Army2)); }

// Returns a copy, so a caller may add or remove units while walking it. A faction other than the
// two armies is logged and gives no list, which differs from an empty one.
std::optional<std::vector<ArmyRef>> ArmyManager::GetHerosByFaction(CardFaction faction) const {
    if (faction == CardFaction::Army2) return _opponentAliveHeros;
    if (faction == CardFaction::Army1) {
        std::vector<ArmyRef> heroes;
        for (const auto& entry : _localAliveHeros) heroes.push_back(entry.second);
        return heroes;
    }
    eng::log::error("error faction: " + ArmyFactory::FactionName(faction));
    return std::nullopt;
}

std::vector<int> ArmyManager::GetAliveHeroBidsByFaction(CardFaction faction, bool includeSummon) const {
    std::vector<int> bids;
    for (const auto& entry : _localAliveHeros) {
        const ArmyBaseModel* m = entry.second ? entry.second->model() : nullptr;
        if (m && m->Faction == faction && (includeSummon || !m->isSummonUnit)) bids.push_back(m->Bid);
    }
    return bids;
}

namespace {
// Builds a map from card id to a value per living hero, local side first. When both sides field
// the same card, the local hero's value is kept and the opponent's is never computed.
template <class Value>
std::map<std::string, float> HeroRatios(const ArmyManager& manager, Value value) {
    std::map<std::string, float> ratios;
    for (CardFaction side : {CardFaction::Army1, CardFaction::Army2}) {
        for (const ArmyRef& hero : manager.GetHerosByFaction(side).value_or(std::vector<ArmyRef>{})) {
            const ArmyBaseModel* m = hero ? hero->model() : nullptr;
            if (m && !ratios.count(m->Pcid)) ratios.emplace(m->Pcid, value(*m));
        }
    }
    return ratios;
}
}  // namespace

// Current over maximum hit points: 300 of 1200 gives 0.25.
std::map<std::string, float> ArmyManager::GetAliveHeroHpRatio() const {
    return HeroRatios(*this, [](const ArmyBaseModel& m) {
        return m.GetDynamic(AttributeType::Hp) / m.GetDynamic(AttributeType::MaxHp);
    });
}

// Reads the first skill only: a timer of 3 on a cooldown of 12 gives 0.25. A hero without skills
// gives 0.
std::map<std::string, float> ArmyManager::GetAliveHeroCdRatio() const {
    return HeroRatios(*this, [](const ArmyBaseModel& m) {
        if (m.Skills.empty() || !m.Skills.front()) return 0.f;
        const SkillInfo& skill = *m.Skills.front();
        // A skill without a cooldown is ready: no division by 0 into the settlement.
        const float cd = skill.skBase ? skill.skBase->CD : 0.f;
        return cd > 0 ? skill.CooldownTimer / cd : 0.f;
    });
}

namespace {
// Turns the two camp tags into small numbers so the query loop compares bytes instead of strings;
// 0 means the tag is neither and the strings must be compared.
uint8_t CampOf(const std::string& tag) {
    return tag == BFConst::BLUE_CAMP_TAG ? 1 : tag == BFConst::RED_CAMP_TAG ? 2 : 0;
}
}  // namespace

// Fills the cached bodies with raw pointers into the units. The position is kept as a pointer, so
// ordinary movement is seen without a refresh; model, type, camp and radius are copies or pointers
// that hold until the scene's epochs change.
void ArmyManager::RefreshQueryBodies() const {
    for (QueryBody& body : _queryBodies) {
        body.model = body.unit ? body.unit->model() : nullptr;
        ZRPathFindMoveCtrl* movement = body.unit ? body.unit->movement() : nullptr;
        body.at = movement ? &movement->position : nullptr;
        body.radius = -1;  // taken when first needed
        if (!body.model) continue;
        body.type = body.model->CardType;
        body.camp = CampOf(body.model->QueryTag);
    }
    _bodiesPlacement = eng::SceneEpochs::placement;
    _bodiesStructure = eng::SceneEpochs::structure;
}

// Returns the living units whose body edge, on the side facing the centre, lies within the radius.
// Tags, card type and corps bid narrow the search; CardType::All and a bid of -1 switch their
// filters off. Bodies are visited in registration order, and so are the results.
std::vector<ArmyRef> ArmyManager::GetTargetInRange(eng::Vec3 center, float radius, const std::string& queryTags,
                                                   ::CardType cardType, int targetBid) const {
    // A radius follows the unit's placement (scale, turn) and its collider.
    if (_bodiesPlacement != eng::SceneEpochs::placement || _bodiesStructure != eng::SceneEpochs::structure)
        RefreshQueryBodies();
    // The hits are gathered first, so the list is allocated once, at its size
    // (not at all when nothing is found). Nothing the loop calls reaches back
    // into the registry.
    thread_local std::vector<size_t> hits;
    // The buffer outlives the call to keep its capacity, so it still holds the previous query's
    // indices until cleared.
    hits.clear();
    const bool bothCamps = queryTags == "BlueCamp,RedCamp";
    const uint8_t camp = bothCamps ? 0 : CampOf(queryTags);
    const float radiusSq = radius * radius;
    for (size_t i = 0; i < _queryBodies.size(); ++i) {
        QueryBody& body = _queryBodies[i];
        if (!body.model) continue;
        if (cardType != ::CardType::All && body.type != cardType) continue;
        if (!bothCamps && (camp ? body.camp != camp : body.model->QueryTag != queryTags)) continue;
        if (targetBid != -1) {
            const auto& corps = body.model->corps ? body.model->corps : body.unit->corps;
            if (!corps || !corps->model || corps->model->Bid != targetBid) continue;
        }
        // A unit without a movement part is measured as if it stood at the origin.
        const eng::Vec3 to = body.at ? *body.at : eng::Vec3{};
        if (body.radius < 0) body.radius = body.model->BodyRadius();
        // Far beyond the reach plus the body (with room for rounding): out
        // without the root the rim needs. The rim test itself is the one of
        // the battle's arithmetic, so the same units are found.
        const float dx = to.x - center.x, dy = to.y - center.y, dz = to.z - center.z;
        const float reach = radius + body.radius, distSq = dx * dx + dy * dy + dz * dz;
        // With radius 5 and body 1 the reach is 6, squared 36. Anything beyond 36.037 is dropped
        // here, so a unit 6.1 away (37.21) goes no further, while one just past 6 is still left to
        // the exact test.
        if (distSq > reach * reach * 1.001f + 0.001f) continue;
        // Well inside, with a body no wider than the radius: the rim is
        // within the radius too, no root needed.
        if (radius >= body.radius && distSq < reach * reach * 0.999f - 0.001f) {
            hits.push_back(i);
            continue;
        }
        const eng::Vec3 rim = to + (center - to).normalized() * body.radius;
        if (radiusSq >= BFUtils::DistanceSq(rim, center)) hits.push_back(i);
    }
    std::vector<ArmyRef> found;
    if (hits.empty()) return found;
    found.reserve(hits.size());
    for (size_t i : hits) found.push_back(_queryBodies[i].unit);
    return found;
}

// Halts the logic of all living units and greys all but the excepted one, together with the map,
// until one timed restore. Calls may overlap: if the first spares unit 7 and the second spares
// unit 9, 7 is greyed by the second and 9 stays grey from the first, so both are grey until
// EndPause.
void ArmyManager::PauseArmy(int exceptBid) {
    // The map is tinted by the first of overlapping pauses only; a second pass would multiply the
    // colours again, while EndPause multiplies back once.
    if (!pauseTime) {
        _tinted.clear();
        if (eng::SceneObject* map = eng::Scenes::find("goMap")) {
            for (eng::Renderer* r : map->get_all_in_children<eng::Renderer>()) {
                // A material without a main colour is left alone: writing one would blacken it.
                eng::Material* mat = r->material();
                if (!mat || !mat->has_color("_Color")) continue;
                mat->set_color("_Color", Mul(mat->get_color("_Color"), grayColor));
                _tinted.emplace_back(r);
            }
        }
    }
    for (int bid : _aliveArmyBidLst) {
        const ArmyRef* army = _dicArmy.Find(bid);
        if (!army || !*army) continue;
        // Each paused bid is remembered once, with a flag telling whether it was also greyed, so
        // the restore undoes only what was done.
        auto held = std::find_if(_pausedBids.begin(), _pausedBids.end(), [bid](const auto& p) { return p.first == bid; });
        (*army)->SetPauseLogic(true);
        const bool grey = bid != exceptBid;
        // A unit greyed by an earlier pause stays greyed until the one restore.
        if (grey && (held == _pausedBids.end() || !held->second)) {
            if (ArmyBaseView* view = (*army)->view()) view->SetGrayView(true);
            (*army)->SetPauseAnim(true);
        }
        if (held == _pausedBids.end()) _pausedBids.emplace_back(bid, grey);
        else held->second = held->second || grey;
    }
    pauseTime = true;
    // A new pause replaces the running timer: one called 1.5 after the first moves the end from 2
    // to 3.5.
    ZRTimer::Cancel(_pauseTimer);
    _pauseTimer = ZRTimer::Delay(2, [this] { EndPause(); });
}

// Undoes the pause from the remembered lists, not from the living ones, so a unit that died
// meanwhile is released too. Units fully removed and renderers destroyed in the meantime are
// skipped.
void ArmyManager::EndPause() {
    pauseTime = false;
    _pauseTimer.reset();
    for (const auto& renderer : _tinted)
        if (eng::Renderer* r = renderer.get())
            if (eng::Material* mat = r->material(); mat && mat->has_color("_Color"))
                mat->set_color("_Color", Mul(mat->get_color("_Color"), normalColor));
    _tinted.clear();
    for (const auto& [bid, greyed] : _pausedBids) {
        const ArmyRef* army = _dicArmy.Find(bid);
        if (!army || !*army) continue;
        (*army)->SetPauseLogic(false);
        if (greyed && (*army)->gameObject) {
            if (ArmyBaseView* view = (*army)->view()) view->SetGrayView(false);
            (*army)->SetPauseAnim(false);
        }
    }
    _pausedBids.clear();
}

// Tells whether this local hero has the skill camera for the current round. A round lasts until
// every living, non-summoned local hero has asked; the next request then draws a new hero. Draws
// come from a pool refilled only when empty, so with heroes 3, 5 and 8 none is drawn twice before
// the pool runs out.
bool ArmyManager::CheckRandomFocus(const ArmyBaseModel& armyModel) {
    if (armyModel.Faction != CardFaction::Army1) return false;
    const std::vector<int> heroes = GetAliveHeroBidsByFaction(CardFaction::Army1, false);
    if (bidEnableSkillCamera != -1) {
        // As long as one hero has yet to ask, the choice stands, and asking again gives the same
        // answer.
        for (int bid : heroes) {
            if (dicChecked.count(bid)) continue;
            dicChecked[armyModel.Bid] = true;
            return armyModel.Bid == bidEnableSkillCamera;
        }
    }
    const auto listed = [&heroes](int bid) { return std::find(heroes.begin(), heroes.end(), bid) != heroes.end(); };
    // Heroes that have left the field are dropped before the draw, so the camera is not given to a
    // hero who is gone.
    std::erase_if(dicNotFocused, [&](const auto& entry) { return !listed(entry.first); });
    if (dicNotFocused.empty())
        for (int bid : heroes) dicNotFocused[bid] = true;
    if (dicNotFocused.empty()) return false;
    auto chosen = dicNotFocused.begin();
    std::advance(chosen, eng::Random::range_int(0, static_cast<int>(dicNotFocused.size())));
    // The bid is copied out before the erase below, which invalidates the iterator.
    bidEnableSkillCamera = chosen->first;
    dicChecked.clear();
    dicNotFocused.erase(chosen);
    dicChecked[armyModel.Bid] = true;
    return armyModel.Bid == bidEnableSkillCamera;
}

CorpsRef ArmyManager::GetCorp(int bid) const {
    const CorpsRef* corps = _dicCorps.Find(bid);
    return corps ? *corps : nullptr;
}

// Finds living and fallen units alike. The battlefield skill caster's bid and -1 stand for no unit
// and give null silently; another unknown bid is logged.
ArmyRef ArmyManager::GetArmy(int bid) const {
    if (bid == BFConst::BattleFieldSkillCasterBid) return nullptr;
    const ArmyRef* army = _dicArmy.Find(bid);
    if (army) return *army;
    if (bid != -1) eng::log::error("error, cannot find army by bid : " + std::to_string(bid));
    return nullptr;
}

// The living list is asked first because the dictionary alone cannot tell a fallen unit from a
// living one.
ArmyRef ArmyManager::GetAliveArmy(int bid) const {
    if (std::find(_aliveArmyBidLst.begin(), _aliveArmyBidLst.end(), bid) == _aliveArmyBidLst.end()) return nullptr;
    const ArmyRef* army = _dicArmy.Find(bid);
    return army ? *army : nullptr;
}

void ArmyManager::RemoveCorp(const CorpsRef& corps) { _dicCorps.Remove(corps->model->Bid); }

// Tests fallen units as well, so a caller that wants the living must say so in the predicate. The
// predicate must not register or remove units, as the dictionary is being walked.
std::vector<ArmyRef> ArmyManager::QueryArmys(const QueryArmyFunc& predicate) const {
    std::vector<ArmyRef> result;
    for (const auto& [bid, army] : _dicArmy)
        if (predicate(army)) result.push_back(army);
    return result;
}

void ArmyManager::ProcessBattleInit() {
    // Walks a copy of the bids and looks each one up again, so a unit that leaves during the loop
    // neither breaks the iteration nor gets called.
    for (int bid : std::vector<int>(_aliveArmyBidLst))
        if (ArmyRef army = GetAliveArmy(bid); army && army->model()) army->model()->SetMaxSpeedReachingDuration();
    for (const auto& [bid, corps] : _dicCorps) {
        if (!corps || !corps->model) continue;
        corps->model->ChangeCorpsMoveSpeed(corps->model->GetOrigin(AttributeType::MoveSpeed));
        corps->model->IsMoveByHero = true;
    }
}

void ArmyManager::StartAllAI() {
    // The units' clip events and samples count from the start, so a fight
    // started on the same frame runs the same however long its load took.
    for (const auto& [bid, army] : _dicArmy) {
        if (!army || !army->controller()) continue;
        if (ArmyAnimator* a = army->controller()->animator()) a->RestartCadence();
    }
    // Only living units start their AI, from a copied list because starting one may change the
    // registry; the corps AIs follow once their units run.
    for (int bid : std::vector<int>(_aliveArmyBidLst))
        if (ArmyRef army = GetAliveArmy(bid); army && army->AI()) army->AI()->StartAI();
    for (const auto& [bid, corps] : _dicCorps)
        if (corps && corps->AI) corps->AI->StartAI();
}

// Covers all registered units, the fallen included, unlike the start.
void ArmyManager::StopAllAI() {
    for (const auto& [bid, army] : _dicArmy)
        if (army && army->AI()) army->AI()->Stop();
    for (const auto& [bid, corps] : _dicCorps)
        if (corps && corps->AI) corps->AI->Stop();
}

// ------------------------------------------------------------------ formation edits

namespace {
// A missing ratio counts as 1, which leaves the hit points or the cooldown whole.
float FormRatio(const ArmyManager::ExpeditionRatios& ratios, const char* key) {
    auto it = ratios.find(key);
    return it == ratios.end() ? 1.0f : it->second;
}
}  // namespace

// Builds one local corps on a formation cell and returns it, or null with a log and the roster as
// it was. It does not touch the deck, so the caller must place the hero there and undo that on
// failure. Ratios, when given, scale the hero's hit points and first cooldown.
CorpsRef ArmyManager::FormBuildCorps(const std::shared_ptr<CardGroupModel>& deck,
                                     const std::shared_ptr<CardHeroModel>& hero, const std::string& pid,
                                     FormationGrid& cell, const std::optional<ExpeditionRatios>& ratios) {
    BattleCardManager& roster = BattleCardManager::Inst();
    if (!hero || roster.QueryOneCardHero(hero->pcid)) {
        eng::log::error("formation: hero not built, none or already on the roster: " + (hero ? hero->pcid : ""));
        return nullptr;
    }
    auto corpsData = std::make_shared<BattleCorpsData>(pid, CardFaction::Army1, deck, hero);
    // The card joins the roster before the build, so both failure paths after it must end with the
    // card off the roster again.
    roster.FormAddCard(corpsData);
    auto built = ArmyFactory::CreateCorpEntity(*corpsData, false, false);
    if (!built || !built->locator || !built->locator->model->hero) {
        roster.FormRemoveCard(hero->pcid);
        eng::log::error("formation: corps not built: " + hero->pcid);
        return nullptr;
    }
    const CorpsRef& corps = built->locator;
    const auto& heroUnit = corps->model->hero;
    const eng::Vec3 at = cell.transform->local_position();
    // The cell's local x and y become x and z on the ground: a cell at (3, -2) gives (3, 0, -2),
    // before the offset from hero to phalanx centre is added.
    const eng::Vec3 center = eng::Vec3{at.x, 0, at.y} + BFUtils::CalcHeroToPhalanxCenterVec(*corps);
    corps->model->SetCorpsCenter(center);
    if (auto* movement = heroUnit->movement()) movement->position = center;
    if (corps->gameObject && heroUnit->gameObject) {
        corps->gameObject->transform().set_position(heroUnit->position());
        corps->gameObject->transform().set_rotation(heroUnit->gameObject->transform().rotation());
    }
    ArmyBaseModel& heroModel = *heroUnit->model();
    if (ratios) {
        if (!heroModel.Skills.empty() && heroModel.Skills[0]) {
            const auto& skill = heroModel.Skills[0];
            // The ratio is taken of the full cooldown: 0.25 of 12 starts the skill at 3. Without
            // ratios the fresh skill is left as built.
            skill->RefreshCooldown(FormRatio(*ratios, "cdRatio") * (skill->skBase ? skill->skBase->CD : 0.f));
        }
        // Scales the hit points the new unit carries: 0.25 of 1200 leaves 300.
        heroModel.SetDynamic(AttributeType::Hp, FormRatio(*ratios, "hpRatio") * heroModel.GetDynamic(AttributeType::Hp));
    }
    if (auto battle = Battle::current()) battle->GetEvent<EVENT_DEF::ON_ARMY_LOADED>().Call(heroUnit, false);
    auto field = BattleFieldController::inst();
    if (corpsData->heroModel && corpsData->PlayerId == Player::LocalPlayer().PlayerID() && field &&
        field->BUIController())
        SkillIconCtrl::Create(field->BUIController()->SkillIconParent(), corpsData->heroModel, heroUnit);
    if (field && field->FormationComp()) field->FormationComp()->SetFormOriginCorps(corps);
    // Pawns are sent to their phalanx points only after the corps centre and the grid's origin for
    // this corps are set.
    for (const auto& pawn : corps->model->pawns) {
        if (!pawn) continue;
        if (auto* controller = pawn->controller()) controller->TeleportToPhalanxPoint();
        PawnBloodBar::Create(pawn);
    }
    // Runs last, when the whole corps stands in place: corps first, then hero, then pawns.
    if (corps->controller) corps->controller->InitFormUnit();
    if (heroUnit->controller()) heroUnit->controller()->InitFormUnit();
    for (const auto& pawn : corps->model->pawns)
        if (pawn && pawn->controller()) pawn->controller()->InitFormUnit();
    return corps;
}

// Takes a local hero's corps off the field and returns its bid, or -1 when there is none, in which
// case nothing has changed. A null deck means the deck keeps the hero and its cell.
int ArmyManager::FormTakeOutCorps(const std::string& pcid, int formIndex, CardGroupModel* deck) {
    const ArmyRef* found = _localAliveHeros.Find(pcid);
    // Copies the reference, because the pointer found leads into the hero dictionary and
    // RemoveArmy below erases that entry.
    const ArmyRef hero = found ? *found : nullptr;
    const CorpsRef corps = hero && hero->model() ? (hero->model()->corps ? hero->model()->corps : hero->corps) : nullptr;
    if (!corps || !corps->model) {
        eng::log::error("formation: no corps on the field for hero " + pcid);
        return -1;
    }
    // A hero the deck has no cell for still frees the cell it stands on.
    if (formIndex < 1) formIndex = corps->model->FormIndex;
    auto field = BattleFieldController::inst();
    if (field && field->FormationComp() && formIndex >= 1)
        field->FormationComp()->EmptyOneForm(CardFaction::Army1, formIndex);
    if (deck) deck->FormRemoveHero(pcid);
    BattleCardManager::Inst().FormRemoveCard(pcid);
    // The list is copied so the pawns can still be reached once the corps and hero are being torn
    // down.
    const auto pawns = corps->model->pawns;
    // Skills and registry entries go first and the objects are destroyed last, since the removals
    // read bids and card ids from the models.
    SkillManager::Inst().RemoveSkill(hero->modelRef());
    RemoveCorp(corps);
    RemoveArmy(hero);
    for (const auto& pawn : pawns)
        if (pawn && pawn->model()) RemoveArmy(pawn);
    const int bid = corps->model->Bid;
    if (corps->controller) corps->controller->DoDestroy();
    if (hero->controller()) hero->controller()->DoDestroy();
    for (const auto& pawn : pawns)
        if (pawn && pawn->controller()) pawn->controller()->DoDestroy();
    return bid;
}

namespace {
// Cells are numbered from 1, so the -1 FormIndexOf gives for an unplaced hero is refused here with
// a log.
FormationGrid* FormCell(int formIndex) {
    auto field = BattleFieldController::inst();
    FormationComp* grid = field ? field->FormationComp() : nullptr;
    if (!grid || formIndex < 1) {
        eng::log::error("formation: no cell " + std::to_string(formIndex) + (grid ? "" : ", no formation grid"));
        return nullptr;
    }
    return grid->QueryForm(CardFaction::Army1, formIndex);
}
int FormIndexOf(const CardGroupModel& deck, const std::string& pcid) {
    const int* index = deck.DicFormation.Find(pcid);
    return index ? *index : -1;
}
}  // namespace

// Makes the deck current and puts it on the roster before building its corps. A hero without a
// cell is skipped and the others are still built.
void ArmyManager::FormCreateGroup(const std::shared_ptr<CardGroupModel>& cardgroup, const std::string& pid) {
    if (!cardgroup) return;
    cardgroup->SetIsCurrent(true);
    BattleCardManager::Inst().FormAddGroup(pid, cardgroup);
    for (const auto& hero : cardgroup->Heros)
        if (FormationGrid* cell = hero ? FormCell(FormIndexOf(*cardgroup, hero->pcid)) : nullptr)
            FormBuildCorps(cardgroup, hero, pid, *cell, std::nullopt);
}

// Passes no deck to the take-out, so the deck keeps its formation and the save below has something
// to store. Removing the group from the roster has to come after that save, which looks the deck
// up there.
void ArmyManager::FormRemoveGroup(const std::shared_ptr<CardGroupModel>& cardgroup, const std::string& pid) {
    if (!cardgroup) return;
    for (const auto& hero : cardgroup->Heros)
        if (hero) FormTakeOutCorps(hero->pcid, FormIndexOf(*cardgroup, hero->pcid), nullptr);
    // The roster still holds the leaving deck: that deck's formation is saved.
    SaveFormaGroup();
    BattleCardManager::Inst().FormRemoveGroup(pid);
}

// Replaces the expedition deck's corps with the preset's, carrying over hit points and cooldowns.
// The old corps are taken out before the deck is cleared, because their cells are looked up in its
// formation. The removal and addition events frame the rebuilding.
void ArmyManager::FormSwapGroup_Expedition(const std::shared_ptr<CardGroupModel>& presetGroup,
                                           const std::shared_ptr<CardGroupModel>& expeditionGroup,
                                           const std::string& pid, const eng::Json& expeditionParamDic) {
    if (!presetGroup || !expeditionGroup) return;
    for (const auto& hero : std::vector(expeditionGroup->Heros))
        if (hero) FormTakeOutCorps(hero->pcid, FormIndexOf(*expeditionGroup, hero->pcid), nullptr);
    expeditionGroup->FormClearAll();
    BGame::EventSystem().DispatchEvent(BEventID::FormRemoveGroup);
    for (const auto& hero : presetGroup->Heros) {
        if (!hero) continue;
        // Both ratios start at 1, so a missing or non-numeric value leaves that part whole. An
        // entry with only hpRatio 0.5 gives half the hit points and a full cooldown.
        ExpeditionRatios ratios{{"hpRatio", 1.0f}, {"cdRatio", 1.0f}};
        const eng::Json* entry = expeditionParamDic.is_object() && expeditionParamDic.contains(hero->pcid)
                                     ? &expeditionParamDic[hero->pcid]
                                     : nullptr;
        if (!entry || !entry->is_object()) {
            eng::log::warning("formation: no expedition ratios for hero " + hero->pcid + ", built whole");
        } else {
            for (const char* key : {"hpRatio", "cdRatio"})
                if (entry->contains(key) && (*entry)[key].is_number()) ratios[key] = (*entry)[key].get<float>();
        }
        // A hero that fell in an earlier expedition battle does not come back.
        if (BFUtils::IsZero(ratios["hpRatio"])) continue;
        const int formIndex = FormIndexOf(*presetGroup, hero->pcid);
        FormationGrid* cell = FormCell(formIndex);
        if (!cell) continue;
        // The hero is placed in the expedition deck, not the preset one, and the corps is built
        // from that deck, so the preset stays unchanged.
        expeditionGroup->FormAddHero(hero, formIndex);
        FormBuildCorps(expeditionGroup, hero, pid, *cell, ratios);
    }
    BGame::EventSystem().DispatchEvent(BEventID::FormAddGroup);
}

// Puts the card on the first empty cell the grid offers. Deck, card and cell must all be there
// before anything changes, and a failed build takes the hero out of the deck again.
void ArmyManager::FormCreateCard(const std::shared_ptr<CardHeroModel>& cardhero, const std::string& pid,
                                 const std::optional<ExpeditionRatios>& expeditionParamDic) {
    auto deck = BattleCardManager::Inst().GetCardgroup(pid);
    auto field = BattleFieldController::inst();
    FormationGrid* cell = field && field->FormationComp() ? field->FormationComp()->FindOneEmptyForm(CardFaction::Army1)
                                                          : nullptr;
    if (!deck || !cardhero || !cell) {
        eng::log::error("formation: card not added, " + std::string(!deck ? "no deck" : !cardhero ? "no card" : "no free cell") +
                        " for player " + pid);
        return;
    }
    deck->FormAddHero(cardhero, cell->FormIndex);
    if (!FormBuildCorps(deck, cardhero, pid, *cell, expeditionParamDic)) deck->FormRemoveHero(cardhero->pcid);
}

// Here the deck is passed along, so the hero leaves it together with the field. When no corps was
// found the deck is unchanged and no event is sent.
void ArmyManager::FormRemoveCard(const std::shared_ptr<CardHeroModel>& cardhero, const std::string& pid) {
    auto deck = BattleCardManager::Inst().GetCardgroup(pid);
    if (!deck || !cardhero) {
        eng::log::error("formation: card not removed, no deck or card for player " + pid);
        return;
    }
    const int bid = FormTakeOutCorps(cardhero->pcid, FormIndexOf(*deck, cardhero->pcid), deck.get());
    if (bid == -1) return;
    auto param = BEventParam::FormRemoveCardParam();
    // The event carries the bid alone, as the corps is already unregistered and a lookup by it
    // would find nothing.
    param->corpBID = bid;
    BGame::EventSystem().DispatchEvent(BEventID::FormRemoveCard, param);
}

// Saves the deck the roster holds for the local player, so it must run while that deck is still
// registered; without one it only warns.
void ArmyManager::SaveFormaGroup() {
    auto deck = BattleCardManager::Inst().GetCardgroup(BPlayerManager::Inst()->LocalPlayerID());
    if (!deck) {
        eng::log::warning("formation: no battle deck of the local player to save");
        return;
    }
    CardGroupManager::RequestSaveCardGroup(deck);
}

}  // namespace BattleLogic
