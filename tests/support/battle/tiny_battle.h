#pragma once
// A small battle for tests: corps of one hero and a few soldiers (or mounts)
// on any side, registered with the army registry and loaded, so their
// statistics records exist; hits and deaths go through the statistics steps
// of the unit code with a status record as the status pipeline makes it.
#include <memory>
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/setup/BFRecordMgr.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"

namespace testing_support {

class TinyBattle {
public:
    using ArmyRef = BattleLogic::ArmyRef;
    using CorpsRef = BattleLogic::CorpsRef;

    struct Corps {
        CorpsRef corps;
        ArmyRef hero;
        std::vector<ArmyRef> pawns;
        std::shared_ptr<BattleLogic::BFCorpRecordData> record() const { return corps->model->BattleCorpsInfoRecord; }
    };

    TinyBattle() = default;
    TinyBattle(const TinyBattle&) = delete;
    TinyBattle& operator=(const TinyBattle&) = delete;

    // A corps of `pawns` soldiers of `pawnType` on `faction`, owned by `pid`;
    // the hero's bid is the corps' bid + 1, soldier n's bid + n + 1.
    Corps AddCorps(CardFaction faction, const std::string& pid, int pawns = 0, CardType pawnType = CardType::Pawn,
                   bool loaded = true) {
        Corps c;
        c.corps = std::make_shared<BattleLogic::CorpsServiceLocator>();
        auto& model = *c.corps->model;
        model.Bid = 1000 * (static_cast<int>(faction) + 1) + 100 * ++_count;
        model.Faction = faction;
        model.Pid = pid;
        model.FormIndex = _count;
        c.hero = Unit(c.corps, model.GenArmyBID(0), CardType::Hero, "hero" + std::to_string(_count));
        std::vector<std::shared_ptr<BattleLogic::PawnServiceLocator>> list;
        for (int i = 1; i <= pawns; ++i) {
            auto pawn = Unit(c.corps, model.GenArmyBID(i), pawnType, "pawn" + std::to_string(_count));
            c.pawns.push_back(pawn);
            list.push_back(std::static_pointer_cast<BattleLogic::PawnServiceLocator>(pawn));
        }
        model.SetHero(std::static_pointer_cast<BattleLogic::HeroServiceLocator>(c.hero));
        model.SetPawns(std::move(list));
        model.AlivePawnCount = pawns;
        BattleLogic::ArmyManager::Inst().AddCorp(c.corps);
        _corps.push_back(c.corps);
        if (loaded) BattleLogic::BFRecordMgr::RecordCorpsLoaded(c.corps->model);
        return c;
    }

    // An hp change of `victim` by `change` (new minus old, negative for a
    // hit) from a status of `casterBid`; the hp itself is not floored at 0.
    static void Hit(int casterBid, const ArmyRef& victim, float change,
                    ::DamageSrcType src = ::DamageSrcType::AttackDamage) {
        BattleLogic::ArmyStatus status;
        status.attriType = ::AttributeType::Hp;
        status.damageSrcType = src;
        status.casterData = std::make_shared<BattleLogic::NetCasterData>(casterBid);
        auto& model = *victim->model();
        model.SetDynamic(::AttributeType::Hp, model.GetDynamic(::AttributeType::Hp) + change);
        BattleLogic::BFRecordMgr::RecordAfterAttributeChange(status, model, change);
    }
    static void Hit(const ArmyRef& caster, const ArmyRef& victim, float change,
                    ::DamageSrcType src = ::DamageSrcType::AttackDamage) {
        Hit(caster->model()->Bid, victim, change, src);
    }

    // `victim` dies by `killer` (none: no killer set).
    static void Kill(const ArmyRef& victim, const ArmyRef& killer) {
        auto& model = *victim->model();
        model.IsDead = true;
        model.Killer = killer;
        if (model.CardType != CardType::Hero && model.corps) --model.corps->model->AlivePawnCount;
        BattleLogic::BFRecordMgr::RecordArmyDead(model);
    }

private:
    ArmyRef Unit(const CorpsRef& corps, int bid, CardType type, const std::string& name) {
        std::shared_ptr<BattleLogic::ArmyBaseModel> model;
        if (type == CardType::Hero)
            model = std::make_shared<BattleLogic::ArmyBaseModel>();
        else
            model = std::make_shared<BattleLogic::BattlePawnModel>();
        model->Bid = bid;
        model->CardType = type;
        model->Faction = corps->model->Faction;
        model->Pid = corps->model->Pid;
        model->Name = name;
        model->Pcid = name + "-" + std::to_string(bid);
        model->FormIndex = corps->model->FormIndex;
        model->InitAttribute(::AttributeType::Hp, 100);
        model->InitAttribute(::AttributeType::MaxHp, 100);
        model->corps = corps;
        ArmyRef unit;
        if (type == CardType::Hero)
            unit = std::make_shared<BattleLogic::HeroServiceLocator>();
        else
            unit = std::make_shared<BattleLogic::PawnServiceLocator>();
        unit->SetModel(model);
        unit->corps = corps;
        BattleLogic::ArmyManager::Inst().AddArmy(unit);
        _units.push_back(unit);
        return unit;
    }

    int _count = 0;
    std::vector<ArmyRef> _units;
    std::vector<CorpsRef> _corps;
};

}  // namespace testing_support
