// The messenger's records and the domain module's messenger requests and row
// lookups.
#include "modes/modules/DomainParlo.h"

#include <fmt/format.h>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "modes/modules/DomainModule.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "ui/alerts/AlertManager.h"

namespace {

// Tests presence only, so a key whose value is of the wrong kind still passes; code that needs a
// map goes through ParloMap instead.
bool ParloHas(const eng::Json& reply, const char* key) { return reply.is_object() && reply.contains(key); }

// The value under `key` when the reply holds a map, else null (read as defaults).
eng::Json ParloMap(const eng::Json& reply, const char* key) {
    // The presence test runs before the index, so reply[key] is reached only for a key that
    // exists. A list, a number or a string under the key is treated the same as a missing one.
    return ParloHas(reply, key) && reply[key].is_object() ? reply[key] : eng::Json();
}

// The returned handler keeps the command pointer, not a copy of the text, so the string must
// outlive the request; callers pass the parlo_commands constants.
ZRCallBackString ParloLogError(const char* command) {
    return ZRCallBackString([command](const std::string& error) { eng::log::error(fmt::format("{}: {}", command, error)); });
}

// A row lookup that finds nothing: no table, or a failed query (logged by the database).
template <class F>
auto ParloLookup(F&& find) -> decltype(find()) {
    try {
        return find();
    } catch (const SqliteException&) {
        // Caught ahead of the general handler so that a query failure is not logged a second time
        // here. The null converts to the shared_ptr type that find() returns.
        return nullptr;
    } catch (const std::exception& e) {
        eng::log::error(fmt::format("messenger row: {}", e.what()));
        return nullptr;
    }
}

}  // namespace

void ParloData::Read(const eng::Json& reader) { time = LogicUtils::TryGetInt(reader, "time", 0); }

// Assigns each field, so nothing from an earlier Read survives: a map holding only an id and index
// 2 leaves received and active false, whatever they were before.
void ParloContentData::Read(const eng::Json& reader) {
    id = LogicUtils::TryGetString(reader, "id", "");
    index = LogicUtils::TryGetInt(reader, "index", 0);
    received = LogicUtils::TryGetBool(reader, "received", false);
    active = LogicUtils::TryGetBool(reader, "active", false);
}

// Uses the same keys as Read, so a written record reads back equal; a key renamed in one must be
// renamed in the other.
eng::Json ParloContentData::Write() const {
    return {{"id", id}, {"index", index}, {"received", received}, {"active", active}};
}

void ParloContactData::Read(const eng::Json& reader) {
    playerId = LogicUtils::TryGetString(reader, "playerId", "");
    character = LogicUtils::TryGetString(reader, "character", "");
}

eng::Json ParloContactData::Write() const { return {{"playerId", playerId}, {"character", character}}; }

std::shared_ptr<const config_t_parlo_content> DomainModule::FindParloContent(const std::string& dialogueId,
                                                                             int index) const {
    if (!cache_t_parlo_content) return nullptr;
    // Runs outside ParloLookup, so anything Find throws goes to the caller, unlike the two keyed
    // lookups below.
    return cache_t_parlo_content->Find(
        [&](const config_t_parlo_content& row) { return row.dialogue_id == dialogueId && row.index == index; });
}

std::shared_ptr<const config_t_parlo_event> DomainModule::FindParloEvent(const std::string& id) const {
    if (!cache_t_parlo_event) return nullptr;
    return ParloLookup([&] { return cache_t_parlo_event->Get(id); });
}

std::shared_ptr<const config_t_parlo_character> DomainModule::FindParloCharacter(const std::string& id) const {
    if (!cache_t_parlo_character) return nullptr;
    return ParloLookup([&] { return cache_t_parlo_character->Get(id); });
}

// Takes two steps, from the event id to its row and from that row's character field to the
// character row. A miss at either step gives null.
std::shared_ptr<const config_t_parlo_character> DomainModule::FindParloCharacterOfEvent(const std::string& eventId) const {
    auto event = FindParloEvent(eventId);
    return event ? FindParloCharacter(event->character) : nullptr;
}

void DomainModule::Request_InitParloData(ZRCallBackobject callback, ZRCallBackString onError) {
    RpcClient* rpc = RpcClient::inst();
    // Without a client neither callback nor onError runs, so a caller must not rely on one of them
    // being called.
    if (!rpc) return;
    // The reply is passed on as it came and no module event is raised. The handlers capture no
    // module pointer, so they can run after the module is gone.
    rpc->RpcWait(parlo_commands::kInitData, eng::Json::object(), ZRCallBackobject([callback](const eng::Json& reply) {
                     if (callback) callback(reply);
                 }),
                 ZRCallBackString([log = ParloLogError(parlo_commands::kInitData), onError](const std::string& error) {
                     log(error);
                     if (onError) onError(error);
                 }));
}

void DomainModule::Request_TryActiveParloEvent() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // The reply may arrive after the module is destroyed. A weak pointer lets the handler notice
    // that without keeping the module alive until then.
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(parlo_commands::kTryActiveEvent, eng::Json::object(), ZRCallBackobject([weak](const eng::Json& reply) {
                     auto self = weak.lock();
                     // A reply whose success flag is missing or false ends here, raising neither
                     // the content events nor the schedule event.
                     if (!self || !reply.is_object() || !LogicUtils::TryGetBool(reply, parlo_commands::kSuccess, false))
                         return;
                     for (const auto& item : LogicUtils::TryGetListObject(reply, parlo_commands::kEventList)) {
                         ParloContentData content;
                         // An entry that is not a map is still announced, as a record with default
                         // fields, so listeners must cope with an empty id.
                         content.Read(item.is_object() ? item : eng::Json());
                         self->onParloContentChanged.Call(content, true);
                     }
                     // Raised after the loop, once each newly activated event has been announced.
                     // A reply without a schedule map still raises it, with time 0.
                     ParloData parlo;
                     parlo.Read(ParloMap(reply, parlo_commands::kParlo));
                     self->onParloChanged.Call(parlo);
                 }),
                 ParloLogError(parlo_commands::kTryActiveEvent));
}

void DomainModule::Request_AgreeParloFriendApply(const std::string& id) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(parlo_commands::kAgreeApply, {{parlo_commands::kId, id}},
                 ZRCallBackobject([weak](const eng::Json& reply) {
                     auto self = weak.lock();
                     if (!self) return;
                     ParloContactData contact;
                     // A reply without a contact map does not stop the handler: the fields stay
                     // empty, and the toast and both events still follow.
                     contact.Read(ParloMap(reply, parlo_commands::kContact));
                     // A character without a row leaves its name out of the toast.
                     auto character = self->FindParloCharacter(contact.character);
                     AlertManager::ShowMini(
                         CompositeFormat::FillPlaceholders(HotBehaviour::LANG(1190),
                                                           {character ? character->name : std::string()}),
                         1.7f);
                     self->onParloContactChanged.Call(contact);
                     // Comes after the contact event, so its listeners have been told of the
                     // agreed friend before the pending applications are counted again.
                     self->UpdateRedBot1.Call();
                 }),
                 ParloLogError(parlo_commands::kAgreeApply));
}

void DomainModule::Request_UpdateParloContent(const std::string& id, int option) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(parlo_commands::kUpdateEventProgress, {{parlo_commands::kId, id}, {parlo_commands::kOption, option}},
                 ZRCallBackobject([weak](const eng::Json& reply) {
                     auto self = weak.lock();
                     if (!self) return;
                     ParloContentData content;
                     // Here the reply itself is the event record, whereas the reward claim finds
                     // it nested under its own key. The false marks progress on a known event, not
                     // a new activation.
                     content.Read(reply.is_object() ? reply : eng::Json());
                     self->onParloContentChanged.Call(content, false);
                 }),
                 ParloLogError(parlo_commands::kUpdateEventProgress));
}

void DomainModule::Request_GetParloRewards(const std::string& id) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // Shown only once a client is known to exist, so the early return above leaves no mask open.
    // Both handlers capture the returned id because hiding the mask needs it.
    const std::string mask = AlertManager::ShowLoading();
    std::weak_ptr<DomainModule> weak = std::static_pointer_cast<DomainModule>(shared_from_this());
    rpc->RpcWait(
        parlo_commands::kGetRewards, {{parlo_commands::kId, id}},
        ZRCallBackobject([weak, mask](const eng::Json& reply) {
            // The mask closes whatever the reply holds.
            struct Close {
                // Built before the module check, so its destructor hides the mask on the early
                // return for a destroyed module as well as at the normal end.
                std::string mask;
                ~Close() { AlertManager::HideLoading(mask); }
            } close{mask};
            auto self = weak.lock();
            if (!self) return;
            // Rewards and event are handled independently: a reply lacking one logs a warning and
            // still processes the other.
            if (ParloHas(reply, parlo_commands::kRewards)) {
                AwardData::List awards = AwardData::Parse(reply[parlo_commands::kRewards], "addResource");
                eng::guarded("parlo rewards", [&] { AwardReceiveDialog::Show(HotBehaviour::LANG(912), awards, false); });
            } else {
                eng::log::warning(fmt::format("{}: the reply has no \"rewards\"", parlo_commands::kGetRewards));
            }
            if (ParloHas(reply, parlo_commands::kEvent)) {
                ParloContentData content;
                // A key that is present but holds no map raises the event with default fields,
                // while an absent key raises nothing.
                content.Read(ParloMap(reply, parlo_commands::kEvent));
                self->onParloContentChanged.Call(content, false);
            } else {
                eng::log::warning(fmt::format("{}: the reply has no \"event\"", parlo_commands::kGetRewards));
            }
        }),
        ZRCallBackString([mask](const std::string& error) {
            eng::log::error(fmt::format("{}: {}", parlo_commands::kGetRewards, error));
            // The Close guard exists only in the success handler, so the error path hides the mask
            // itself; otherwise it would stay up after a failed claim.
            AlertManager::HideLoading(mask);
        }));
}
