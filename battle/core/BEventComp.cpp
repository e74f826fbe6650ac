/*
 * Builds a battle's scripted events from the database and ends them with the battle. Init picks
 * the rows named in the battle's `event_id` list, makes an event for each through the reflection
 * factory and starts it. When enabled, the component also passes unit deaths and damages from the
 * battle bus on to the battle's own events. Battle end and disposal both finish in EndAll.
 */
#include "battle/core/BEventComp.h"

#include <set>
#include <utility>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/HotHelper.h"

namespace BattleLogic {

// Read once, in OnInit; changing it later does not affect a component that has already
// initialised.
bool BEventComp::raiseArmyNotices = false;

namespace {

BEventData ReadRow(const ZRSqliteRow& row) {
    auto cell = [&row](const char* column) {
        const std::string* text = row.Find(column);
        return text ? *text : std::string();
    };
    BEventData data;
    data.ID = eng::cs::parse_int32(row["id"]);
    data.Name = cell("name");
    data.Desc = cell("desc");
    data.Trigger = cell("trigger_type");
    data.TriggerParams = cell("trigger_params");
    // The cast accepts any number; MakeEvent rejects one that has no name in the enumeration.
    data.Event = static_cast<BEventType>(eng::cs::parse_int32(row["event_type"]));
    data.EventParams = cell("event_params");
    return data;
}

// The type becomes a factory key: 2 gives "MiniTip" and so "MiniTipBEvent".
std::shared_ptr<BEvent> MakeEvent(BEventType type) {
    const std::string name = BEventTypeName(type);
    if (name.empty())
        throw eng::KeyNotFoundError("no BEventType " + std::to_string(static_cast<int32_t>(type)));
    const std::string key = name + "BEvent";
    // The class is checked before anything is made.
    if (!BEvent::StaticClass().is_assignable_from(ReflectFactory::GetType(key)))
        throw eng::InvalidCastError("key:" + key + " is not a BEvent");
    auto made = std::dynamic_pointer_cast<BEvent>(ReflectFactory::Create(key));
    if (!made) throw eng::InvalidCastError("key:" + key + " made no BEvent");
    return made;
}

}  // namespace

void BEventComp::Init(const std::string& id) {
    battleId = id;
    events.clear();
    auto& db = ZRSqlite::inst();
    auto info = db.CacheQueryOne("t_adv_battle_info", "id", battleId);
    const std::string* list = info ? info->Find("event_id") : nullptr;
    if (!list || list->empty()) return;
    // Ids are compared as text and repeats collapse: "3;5;;3" asks for rows "3" and "5". An id
    // without a row is passed over.
    std::set<std::string> wanted;
    for (const auto& piece : HotHelper::Split(*list, ';'))
        if (!piece.empty()) wanted.insert(piece);
    // Rows in the table's own order; each selected once.
    for (const auto& row : db.SqlQuery("select * from t_battle_event_map")) {
        const std::string* rowId = row->Find("id");
        if (!rowId || !wanted.count(*rowId)) continue;
        try {
            BEventData data = ReadRow(*row);
            auto event = MakeEvent(data.Event);
            event->Init(this, std::move(data));
            // Init must come first, because it adds the trigger that Instantiate then initialises.
            event->Instantiate();
            // Stored only once it is running. If an earlier step throws, EndAll disposes the
            // events already stored, and the failed one is dropped with this block's pointer.
            events.push_back(std::move(event));
        } catch (const std::exception& error) {
            EndAll();  // the battle cannot be built: no half set of events lives on
            throw eng::InvalidOperationError("configuration error in t_battle_event_map row id:" + *rowId + ": " + error.what());
        }
    }
}

void BEventComp::OnInit() {
    auto battle = Battle::current();
    if (!battle) return;
    battle->GetEvent<EVENT_DEF::ON_BATTLE_END>().AddListener(ENG_METHOD(this, BEventComp::OnBattleEnd));
    _listening = true;
    if (raiseArmyNotices) {
        auto& bus = BGame::EventSystem();
        bus.AddEventListener(BEventID::ArmyDead, ENG_METHOD(this, BEventComp::OnArmyDead), nullptr);
        bus.AddEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, BEventComp::OnArmyDamaged), nullptr);
        // Remembers what was really added, so OnDispose removes the right listeners even if the
        // static switch has changed since.
        _busListening = true;
    }
}

void BEventComp::OnDispose() {
    if (_listening)
        if (auto battle = Battle::current())
            battle->GetEvent<EVENT_DEF::ON_BATTLE_END>().RemoveListener(ENG_METHOD(this, BEventComp::OnBattleEnd));
    _listening = false;
    if (_busListening) {
        auto& bus = BGame::EventSystem();
        bus.RemoveEventListener(BEventID::ArmyDead, ENG_METHOD(this, BEventComp::OnArmyDead), nullptr);
        bus.RemoveEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, BEventComp::OnArmyDamaged), nullptr);
        _busListening = false;
    }
    // After a normal battle end the list is already empty and this does nothing; without a battle
    // end it is what disposes the events.
    EndAll();
}

void BEventComp::OnBattleEnd(BattleResult) { EndAll(); }

void BEventComp::EndAll() {
    // Taken out first: an event may end the battle from inside its own tick.
    auto ending = std::move(events);
    events.clear();
    // The local list keeps the events alive through the loop. If a Dispose leads back here, the
    // nested call finds `events` empty, so nothing is disposed twice.
    for (const auto& event : ending)
        if (event->inited()) event->Dispose();
}

void BEventComp::OnArmyDead(IParam* param) {
    // A null payload or one of another type casts to null, and the notice is dropped.
    auto* record = dynamic_cast<ArmyDeadEvtParam*>(param);
    auto battle = Battle::current();
    if (record && battle) battle->GetEvent<EVENT_DEF::ON_ARMY_DEAD>().Call(record->victimBID, record->casterBID);
}

void BEventComp::OnArmyDamaged(IParam* param) {
    auto* record = dynamic_cast<AfterArmyDmgEvtParam*>(param);
    auto battle = Battle::current();
    // Without a current battle there is no one to tell, so the damage notice ends here.
    if (record && battle)
        battle->GetEvent<EVENT_DEF::ON_POST_ARMY_DAMAGED>().Call(record->victimBID, record->casterBID, record->damage,
                                                                  record->dmgSrcType);
}

}  // namespace BattleLogic
