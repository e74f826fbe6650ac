// The attribute-change pipeline shared by the unit and corps handlers.
#include "battle/status/ArmyStatusHandlerBase.h"

#include <exception>
#include <stdexcept>

#include "app/state/HotAppState.h"
#include "battle/ArmyBaseModel.h"
#include "battle/BattleModule.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"

namespace BattleLogic {

namespace {

// Carries an attribute status from request to undo. A request list is first widened with companion
// statuses. Applying one computes a target as text, parses it, lets BeforeAttributeChange adjust
// it, writes it to the store and runs AfterAttributeChange. The difference is then recorded in the
// manager's item as restoreParam, conflicts with other statuses on the same attribute are settled,
// and health changes and hero deaths are booked in the battle tables. Undo subtracts the recorded
// difference, so restoreParam links the two halves, and conflict handling may rewrite it.
std::string StatusBaseTwoDecimals(float value) { return zr_numtext::Decimals(value, 2, true); }

// A status parameter read back; text that is no number fails the change.
float StatusBaseParse(const std::string& text) {
    if (auto v = BFUtils::TryParseFloat(text)) return *v;
    throw std::invalid_argument("状态参数不是数字：" + text);
}

const char* ChangeTypeName(AttributeChangeType type) {
    switch (type) {
        case AttributeChangeType::None: return "None";
        case AttributeChangeType::Add: return "Add";
        case AttributeChangeType::Sub: return "Sub";
        case AttributeChangeType::Set: return "Set";
        case AttributeChangeType::Ratio: return "Ratio";
    }
    return "?";
}

bool StatusBaseLogOn() { return HotAppState::EnableBattleZRLog(); }

bool IsHeroUnit(const ArmyServiceLocator& unit) { return unit.model() && unit.model()->CardType == ::CardType::Hero; }

// The corps on the unit's model is preferred to the one on the locator. The raw pointer returned
// owns nothing and is valid as long as the corps model keeps its summoner.
const ArmyServiceLocator* SummonerOf(const ArmyServiceLocator& unit) {
    const ArmyBaseModel* m = unit.model();
    const CorpsServiceLocator* corps = m && m->corps ? m->corps.get() : unit.corps.get();
    return corps && corps->model ? corps->model->summoner.get() : nullptr;
}

bool HeroOrSummoned(const ArmyServiceLocator& unit) { return IsHeroUnit(unit) || SummonerOf(unit); }

// A summoned unit whose corps has no summoner is counted for nobody.
bool Orphan(const ArmyServiceLocator& unit) {
    return unit.model() && unit.model()->isSummonUnit && !SummonerOf(unit);
}

// Lets a summoned unit's numbers go to its summoner's entry. The result refers to the argument or
// to that summoner, so it must not outlive them.
const ArmyServiceLocator& Credited(const ArmyServiceLocator& unit) {
    const ArmyServiceLocator* summoner = SummonerOf(unit);
    return summoner ? *summoner : unit;
}

// Name "Guard" with FormIndex 3 gives "Guard_3". Two units that share both share one entry within
// a table.
std::string StatisticsKey(const ArmyServiceLocator& unit) {
    const ArmyBaseModel* m = unit.model();
    return m ? m->Name + "_" + std::to_string(m->FormIndex) : std::string("_");
}

bool OnOwnSide(CardFaction faction) { return faction == CardFaction::Army1; }

// The counter of `key`, its entry made zeroed when missing.
float& Counter(BattleModule::StatisticsTable& table, const std::string& key, const char* counter) {
    if (!table.Find(key)) {
        eng::log::warning("统计数据缺少条目，已补上：" + key);
        ZRCollections::OrderedMap<std::string, float> values;
        for (const char* name : {"AddHp", "ReduceHp", "Damage", "KillCount"}) values.Add(name, 0);
        table.TryAdd(key, std::move(values));
    }
    auto& entry = *table.Find(key);
    // An entry made elsewhere may lack this counter, so it is added at 0 before the dereference
    // below.
    if (!entry.Find(counter)) entry.TryAdd(counter, 0);
    return *entry.Find(counter);
}

}  // namespace

// ------------------------------------------------------------ owners

std::shared_ptr<ArmyServiceLocator> ArmyStatusHandlerBase::OwnerUnit() const {
    if (!model || model->Type() != StatusModelType::Army) return nullptr;
    auto* unit = dynamic_cast<ArmyBaseModel*>(model);
    if (!unit) return nullptr;
    // The model's own link comes first; the lookup by Bid covers a model without a locator.
    if (auto locator = unit->Locator()) return locator;
    const ArmyRef* found = ArmyManager::Inst().AllArmies().Find(unit->Bid);
    return found ? *found : nullptr;
}

std::shared_ptr<ArmyServiceLocator> ArmyStatusHandlerBase::CasterUnit(const ArmyStatus& status) {
    if (!status.casterData || status.casterData->bid == -1) return nullptr;
    return ArmyManager::Inst().GetArmy(status.casterData->bid);
}

// ------------------------------------------------------------ pre-processing

void ArmyStatusHandlerBase::PreProcessStatus(StatusList& statuses) {
    // Indexed rather than iterated, because the inserts below invalidate iterators. With [S, T],
    // attribute companions [a, b] and event companion [e], the list becomes [S, e, a, b, T]; i
    // moves from 0 to 3 and the loop's step lands on T.
    for (size_t i = 0; i < statuses.size(); ++i) {
        // Copied, as a reference into the vector could dangle once an insert reallocates it.
        const StatusPtr status = statuses[i];
        if (!status) continue;
        size_t inserted = 0;
        if (status->HasAttribute()) {
            StatusList more = PreProcessAttributeStatus(*status);
            statuses.insert(statuses.begin() + static_cast<std::ptrdiff_t>(i + 1), more.begin(), more.end());
            inserted += more.size();
        }
        if (status->HasMove()) PreProcessEffectMoveStatus(*status);
        if (status->HasEvent()) {
            StatusList more = PreProcessEventStatus(*status);
            statuses.insert(statuses.begin() + static_cast<std::ptrdiff_t>(i + 1), more.begin(), more.end());
            inserted += more.size();
        }
        i += inserted;
    }
}

// ------------------------------------------------------------ target value

std::string ArmyStatusHandlerBase::CaculateResultValue(const ArmyStatus& status) const {
    return ResultValue(status, status.dynamicParam);
}

std::string ArmyStatusHandlerBase::CaculateResultValueForPreProcess(const ArmyStatus& status) const {
    return ResultValue(status, status.staticParam);
}

// Works out the value the attribute should get, not the difference. For Add and Sub the parameter
// is a flat amount, or a percentage of a base when the change depends on caster or target: current
// 200, param "10" and base 500 give 200 + 0.1 * 500 = 250 for Add and 150 for Sub.
std::string ArmyStatusHandlerBase::ResultValue(const ArmyStatus& status, const std::string& param) const {
    switch (status.attriChangeType) {
        case AttributeChangeType::Add:
        case AttributeChangeType::Sub: {
            const float cur = model ? model->GetDynamic(status.attriType) : 0;
            const float p = StatusBaseParse(param);
            float amount = p;
            if (status.attriChangeDependWho == AttributeChangeDependWho::Caster ||
                status.attriChangeDependWho == AttributeChangeDependWho::Target) {
                // Target means this handler's own store, so the pointer is replaced just for
                // Caster. If that caster is gone the base stays 0 and the result is the current
                // value.
                const ArmyStatusBaseModel* depend = model;
                if (status.attriChangeDependWho == AttributeChangeDependWho::Caster) {
                    ArmyRef caster = CasterUnit(status);
                    depend = caster ? caster->model() : nullptr;
                }
                float base = 0;
                if (!depend) {
                    eng::log::error("属性依赖的施法者不存在，依赖值按 0 计算。效果ID:" + std::to_string(status.affectId));
                } else {
                    const AttributeType d = status.attriDependType;
                    switch (status.attriChangeDependType) {
                        case AttributeChangeDependType::Origin: base = depend->GetOrigin(d); break;
                        case AttributeChangeDependType::Current: base = depend->GetDynamic(d); break;
                        // Loss is what is missing from the origin value: origin 1000 and current
                        // 400 give a base of 600.
                        case AttributeChangeDependType::Loss: base = depend->GetOrigin(d) - depend->GetDynamic(d); break;
                        default:
                            eng::log::error(
                                "效果表 t_skill_affect_mem_map 配置错误,影响属性数值有依赖对象,但是配置依赖属性的类型为 0 !  id:" +
                                std::to_string(status.affectId));
                            break;
                    }
                }
                amount = (p * 0.01f) * base;
            }
            return StatusBaseTwoDecimals(status.attriChangeType == AttributeChangeType::Add ? cur + amount
                                                                                          : cur - amount);
        }
        case AttributeChangeType::Set: return status.dynamicParam;
        case AttributeChangeType::Ratio: return "1";
        default:
            eng::log::error("逻辑错误：Status.attriChangeType设置错误：" + status.dynamicParam);
            return status.dynamicParam;
    }
}

// ------------------------------------------------------------ apply and undo

void ArmyStatusHandlerBase::OnSyncChangeAttribute(const StatusPtr& status) {
    if (!status || !status->HasAttribute() || !model) return;
    // StatusBaseParse throws on bad text before SetDynamic is reached, so the attribute keeps its
    // value and the failure ends in the log.
    try {
        const AttributeType attri = status->attriType;
        const float oldValue = model->GetDynamic(attri);
        const float target = StatusBaseParse(CaculateResultValue(*status));
        float changeValue = 0;
        // The slot may clamp the target, and it fills changeValue separately: a later hit of a
        // split attack returns the old value yet reports its share of the damage.
        const float newValue = BeforeAttributeChange(*status, oldValue, target, false, changeValue);
        ArmyRef owner = OwnerUnit();
        // A boss' health is never moved by a status; its reactions still run.
        _writeSkipped = attri == AttributeType::Hp && owner && owner->model() && owner->model()->IsBoss;
        if (!_writeSkipped) model->SetDynamic(attri, newValue);
        // Kept in a local because a further change applied through this handler during the
        // reaction would overwrite the member.
        const bool skipped = _writeSkipped;
        if (changeValue != 0) AfterAttributeChange(*status, oldValue, newValue, false, changeValue);
        // Looked up after the reaction, which can itself remove statuses. The pointer comparison
        // keeps the undo value from landing on an item that holds another status under the same
        // id.
        if (manager)
            if (auto item = manager->GetStatusItemById(status->globalId); item && item->status == status) {
                // Nothing was added to a boss, so its undo takes nothing off.
                item->restoreParam = skipped ? "0" : zr_numtext::Float(newValue - oldValue);
                // Runs after restoreParam is set, because the overlay rule adds the older
                // statuses' undo amounts to it.
                ProcessAttributeConflict(*item, oldValue, newValue);
            }
        if (StatusBaseLogOn() && manager)
            manager->addLogStateChange("设置" + std::to_string(static_cast<int>(attri)) + "数值为：" +
                                       zr_numtext::Float(newValue));
        // Books changeValue rather than the written difference, so the hits of a split attack add
        // up to the whole, and damage to a boss is counted though its health stays.
        if (attri == AttributeType::Hp) {
            ArmyRef caster = CasterUnit(*status);
            // Without a caster unit (the battle field's own skills) nobody is credited.
            if (caster && owner && HeroOrSummoned(*owner) && HeroOrSummoned(*caster))
                StatisticalData(AttributeType::Hp, changeValue, caster);
        }
        if (attri == AttributeType::HeroIsDead && status->casterData) {
            // The unit looked up has the bid one above that in casterData, so bid 7 leads to unit
            // 8; it is passed on as the dead hero.
            ArmyRef hero = ArmyManager::Inst().GetArmy(status->casterData->bid + 1);
            if (hero && IsHeroUnit(*hero)) StatisticalData(AttributeType::HeroIsDead, changeValue, hero);
        }
    } catch (const std::exception& e) {
        eng::log::error("属性处理失败：" + status->GenDebugMsg() + "，错误消息：" + e.what());
    }
}

void ArmyStatusHandlerBase::OnSyncRestoreChangeAttribute(ArmyStatusItem& item) {
    const StatusPtr status = item.status;
    if (!status || !status->HasAttribute() || !model) return;
    try {
        const AttributeType attri = status->attriType;
        const float oldValue = model->GetDynamic(attri);
        // Takes off the recorded difference and keeps what others changed meanwhile: 100 raised to
        // 130 recorded 30, and a value that is 150 by now goes to 120, not back to 100.
        const float target = oldValue - StatusBaseParse(item.restoreParam);
        float changeValue = 0;
        const float newValue = BeforeAttributeChange(*status, oldValue, target, true, changeValue);
        model->SetDynamic(attri, newValue);
        // Called even when changeValue is 0, unlike on apply, since reactions such as ending a
        // silence or a dizziness hang on the undo itself.
        AfterAttributeChange(*status, oldValue, newValue, true, changeValue);
        if (StatusBaseLogOn() && manager)
            manager->addLogStateChange("恢复" + std::to_string(static_cast<int>(attri)) + "数值为：" +
                                       zr_numtext::Float(newValue));
    } catch (const std::exception& e) {
        eng::log::error("属性处理失败：" + status->GenDebugMsg() + "，错误消息：" + e.what());
    }
}

// ------------------------------------------------------------ conflicts

void ArmyStatusHandlerBase::ProcessAttributeConflict(ArmyStatusItem& item, float, float) {
    const StatusPtr status = item.status;
    if (!status || !manager) return;
    const AttributeConflictResolution rule = status->conflictResolution;
    if (status->durationType() == SkDurationType::Permanent && rule != AttributeConflictResolution::Coexist) {
        eng::log::error("断言失败！一次性技能不需要解决冲突，效果详情：" + status->GenDebugMsg());
        return;
    }
    const AttributeType attri = status->attriType;
    // The new status is spared by its pointer. Capturing the shared pointer by value keeps the
    // status alive while the manager removes items.
    auto others = [status, attri](const ArmyStatusItem& other) {
        return other.status && other.status != status && other.status->attriType == attri;
    };
    switch (rule) {
        case AttributeConflictResolution::Coexist: return;
        case AttributeConflictResolution::CoverWithRestoreOld: manager->RemoveStatusByCondition(others, false); return;
        case AttributeConflictResolution::CoverWithMaintain: manager->RemoveStatusByCondition(others, true); return;
        // Folds the older undo amounts into the new item so that one undo reaches the first value:
        // 100 set to 150 records 50, a second Set to 180 records 30, the sum is 80, and 180 - 80
        // gives 100. The sum must be taken before the older items are removed.
        case AttributeConflictResolution::CoverWithMaintainAndOverlay: {
            if (status->attriChangeType != AttributeChangeType::Set) {
                eng::log::error(std::string("此属性影响方式的冲突解决方式不能设置为CoverWithMaintainAndOverlay：") +
                                ChangeTypeName(status->attriChangeType));
                return;
            }
            float sum = BFUtils::TryParseFloat(item.restoreParam).value_or(0);
            for (const auto& other : manager->Items())
                if (other && others(*other)) sum += BFUtils::TryParseFloat(other->restoreParam).value_or(0);
            item.restoreParam = zr_numtext::Float(sum);
            manager->RemoveStatusByCondition(others, true);
            return;
        }
    }
    eng::log::warning("未定义此冲突解决方式！类型：" + std::to_string(static_cast<int>(rule)));
}

// ------------------------------------------------------------ statistics

void ArmyStatusHandlerBase::StatisticalData(AttributeType attri, float changeValue, const ArmyRef& caster) {
    if (!caster || !caster->model()) return;
    auto module = Modules::Get<BattleModule>();
    if (!module) return;
    auto field = BattleFieldController::inst();
    const bool pk = field && field->BattleMode() == BattleMode::PK;
    const ArmyRef owner = OwnerUnit();
    const ArmyBaseModel& c = *caster->model();
    const ArmyServiceLocator* killer = c.Killer && c.Killer->model() ? c.Killer.get() : nullptr;
    // Outside PK the tables are set up by the first change that finds both empty; in PK the units
    // involved are registered by their own keys on each call.
    if (!pk && module->ownBattleData.Count() == 0 && module->enemyBattleData.Count() == 0)
        module->InitBattleData({}, CardFaction::Army1);
    if (pk) {
        module->InitBattleData(StatisticsKey(*caster), c.Faction);
        if (killer) module->InitBattleData(StatisticsKey(*killer), killer->model()->Faction);
        if (owner && owner->model()) module->InitBattleData(StatisticsKey(*owner), owner->model()->Faction);
    }
    if (Orphan(*caster) || (killer && Orphan(*killer)) || (owner && Orphan(*owner))) return;

    // `same` picks the table of the faction's own side, or the opposite one when false: Army1 with
    // true is ownBattleData, with false enemyBattleData.
    auto tableOf = [&](CardFaction faction, bool same) -> BattleModule::StatisticsTable& {
        return OnOwnSide(faction) == same ? module->ownBattleData : module->enemyBattleData;
    };
    if (attri == AttributeType::Hp) {
        if (!owner || !owner->model()) return;
        const bool friendly = OnOwnSide(owner->model()->Faction) == OnOwnSide(c.Faction);
        // Healing counts for either side, but a loss dealt by one's own side does not.
        if (changeValue <= 0 && friendly) return;
        const std::string casterKey = StatisticsKey(Credited(*caster));
        if (changeValue > 0) {
            Counter(tableOf(c.Faction, true), casterKey, "AddHp") += changeValue;
            return;
        }
        // Losses are negative and the tables hold positive totals: -40 adds 40 to the caster's
        // Damage and 40 to the owner's ReduceHp. Friendly losses have returned above, so the
        // owner's table is the one opposite the caster's.
        Counter(tableOf(c.Faction, true), casterKey, "Damage") -= changeValue;
        Counter(tableOf(c.Faction, false), StatisticsKey(Credited(*owner)), "ReduceHp") -= changeValue;
        return;
    }
    // A dead hero: its killer's corps is credited with the kill.
    if (SummonerOf(*caster)) return;
    if (!killer) {
        eng::log::warning("英雄死亡但没有击杀者，不计击杀：" + StatisticsKey(*caster));
        return;
    }
    const ArmyBaseModel* km = killer->model();
    const CorpsServiceLocator* kc = km->corps ? km->corps.get() : killer->corps.get();
    const ArmyServiceLocator* credited = killer;
    // The summoner of the killer's corps is credited first, then the hero of that corps; a killer
    // with neither keeps the kill itself.
    if (kc && kc->model) {
        if (kc->model->summoner) credited = kc->model->summoner.get();
        else if (kc->model->hero) credited = kc->model->hero.get();
    }
    Counter(tableOf(c.Faction, false), StatisticsKey(*credited), "KillCount") += 1;
}

}  // namespace BattleLogic
