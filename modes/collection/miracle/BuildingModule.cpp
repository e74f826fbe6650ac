/*
 * Reads the construction phases from the configuration table and keeps the player's construction
 * record in step with the server. The fetch and the update both read their reply into the shared
 * `data` and then raise onValueChanged, which is how listeners such as the progress label learn of
 * a change. The tick sends the update by itself once the end time is reached; wait_ holds it back
 * while an answer is outstanding and retryIn_ after a failure. The reply handlers of both hold the
 * module weakly, so an answer that arrives after the module is gone does not touch it.
 */
#include "modes/collection/miracle/BuildingModule.h"

#include <fmt/format.h>

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"

namespace {
constexpr const char* kCheckFinished = "main.logic_adv_miracle_building.on_checkMiracleBuildingBuildFinished";
constexpr const char* kPhaseTable = "t_adv_mira_info";

// The argument of the three requests here: the building is fixed as the text "1", whatever
// buildingId the record holds.
eng::Json BuildingArgs() { return eng::Json{{"buildingId", "1"}}; }

// The phase of `row`; none, with an error naming the row, when its state or
// time is no number.
std::shared_ptr<const BuildingInfo> BuildingPhase(const ZRSqliteRow& row, size_t index) {
    // A missing column reads as empty text, so a table without one of the text columns still loads
    // and leaves that field empty; only state and time can cost the row.
    auto cell = [&](const char* column) {
        const std::string* text = row.Find(column);
        return text ? *text : std::string();
    };
    auto info = std::make_shared<BuildingInfo>();
    try {
        info->state = eng::cs::parse_int32(cell("state"));
        info->time = eng::cs::parse_float(cell("time"));
    } catch (const std::exception&) {
        eng::log::error(fmt::format("{} row {} (id \"{}\"): state \"{}\" or time \"{}\" is no number; left out",
                                    kPhaseTable, index, cell("id"), cell("state"), cell("time")));
        return nullptr;
    }
    info->id = cell("id");
    info->buildingId = cell("buildingId");
    info->name = cell("name");
    info->path = cell("path");
    info->decs = cell("decs");
    info->talk_head = cell("talk_head");
    info->content = cell("content");
    info->start_dialogId = cell("start_dialogId");
    info->end_dialogId = cell("end_dialogId");
    info->up_dialogId = cell("up_dialogId");
    info->doing_dialogId = cell("doing_dialogId");
    info->over_dialogId = cell("over_dialogId");
    info->buildMapId = cell("buildMapId");
    info->unlockMapId = cell("unlockMapId");
    info->unlockNum = cell("unlockNum");
    info->resources = cell("resources");
    return info;
}

}  // namespace

void BuildingModule::RegisterMembers(eng::rt::ClassBuilder<BuildingModule>& c) {
    c.static_field("Command", &BuildingModule::Command);
}

// Overwrites every field: a key absent from the reply resets its field to the default instead of
// keeping the former value. A reply without "building", for example, ends the tick's interest in
// the construction.
void BuildingData::Read(const eng::Json& map) {
    playerId = LogicUtils::TryGetString(map, "playerId", "");
    buildingId = LogicUtils::TryGetString(map, "buildingId", "");
    state = LogicUtils::TryGetInt(map, "state", 0);
    building = LogicUtils::TryGetBool(map, "building", false);
    received = LogicUtils::TryGetBool(map, "received", false);
    end_time = LogicUtils::TryGetLong(map, "end_time", 0);
}

// The list is emptied first, so a second load replaces the phases instead of doubling them.
void BuildingModule::OnLoad() {
    buildings_.clear();
    // A configuration without the table (a partial one) has no phases.
    if (!ZRSqlite::inst().SqlQueryOne("select name from sqlite_master where type = 'table' and name = ?",
                                      {kPhaseTable})) {
        eng::log::warning(std::string("no table ") + kPhaseTable + ": no construction phase is configured");
        return;
    }
    // Counts each row read, rejected ones included, so the number in the error message is the
    // row's position in the query result, from 0.
    size_t index = 0;
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_adv_mira_info"))
        if (auto info = BuildingPhase(*row, index++)) buildings_.push_back(std::move(info));
}

// The first match in load order wins, and an empty predicate matches nothing. The result shares
// ownership, so a phase a caller holds survives a reload that clears the list.
std::shared_ptr<const BuildingInfo> BuildingModule::Find(
    const std::function<bool(const BuildingInfo&)>& predicate) const {
    for (const auto& info : buildings_)
        if (predicate && predicate(*info)) return info;
    return nullptr;
}

void BuildingModule::OnUpdate(float deltaTime) {
    // Counted down ahead of the guards, so the pause also runs out while there is no record or
    // nothing is being built.
    if (retryIn_ > 0) retryIn_ -= deltaTime;
    // Without the wait_ test each tick would send another request until the first answer came.
    if (!data || !data->building || wait_ || retryIn_ > 0 || data->state == kStateNoRefresh) return;
    RpcClient* rpc = RpcClient::inst();
    // The end second itself counts as reached: with end_time 1000 the tick returns at 999 and
    // sends at 1000.
    if (!rpc || rpc->ServerTime() < data->end_time) return;
    UpdateBuildingData({});
}

// The callback runs only after a map reply has been read; with no connection, an error answer or
// any other reply it is not called, so a caller must not depend on it to go on.
void BuildingModule::InitBuildingData(const std::function<void()>& callback) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error(std::string(kGetMiracleBuildData) + ": no server connection");
        return;
    }
    std::weak_ptr<BuildingModule> weak = std::static_pointer_cast<BuildingModule>(shared_from_this());
    rpc->Rpc(kGetMiracleBuildData, BuildingArgs(), ZRCallBackobject([weak, callback](const eng::Json& rst) {
                 auto self = weak.lock();
                 if (!self) return;
                 if (!rst.is_object()) {
                     eng::log::error(std::string(kGetMiracleBuildData) + ": the reply is no map; the record is kept");
                     return;
                 }
                 if (!self->data) self->data = std::make_shared<BuildingData>();
                 self->data->Read(rst);
                 // Listeners hear of the record before the callback runs, so the callback finds
                 // them already notified.
                 self->onValueChanged.Invoke(*self->data);
                 if (callback) callback();
             }),
             ZRCallBackString([](const std::string& error) { eng::log::error(error); }));
}

// Leaves the record, wait_ and the listeners alone. A reply without "isFinished" counts as not
// finished, the same answer an error gives.
void BuildingModule::CheckMiracleBuildingFinished(const std::function<void(bool)>& checkFinished) {
    RpcClient::inst()->RpcWait(kCheckFinished, BuildingArgs(),
                               ZRCallBackobject([checkFinished](const eng::Json& rst) {
                                   const bool finished = LogicUtils::TryGetBool(rst, "isFinished", false);
                                   if (checkFinished) checkFinished(finished);
                               }),
                               ZRCallBackString([checkFinished](const std::string& error) {
                                   eng::log::error(error);
                                   if (checkFinished) checkFinished(false);
                               }));
}

void BuildingModule::UpdateBuildingData(const std::function<void(RefreshResult)>& callback) {
    // Lets each exit report its result without testing for a callback; the tick passes none.
    auto done = [callback](RefreshResult result) {
        if (callback) callback(result);
    };
    // Answered before wait_ is set, so this path leaves nothing to clear.
    if (data && data->state == kStateNoRefresh) {
        done(RefreshResult::NotNeeded);
        return;
    }
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("UpdateBuildingData: no server connection");
        done(RefreshResult::Error);
        return;
    }
    // Set before the send, so that any answer finds it set and clears it. Only the tick tests it:
    // a direct caller that must not overlap a running update asks waiting() first.
    wait_ = true;
    std::weak_ptr<BuildingModule> weak = std::static_pointer_cast<BuildingModule>(shared_from_this());
    rpc->Rpc(kUpdateMiracleData, BuildingArgs(),
             ZRCallBackobject([weak, done](const eng::Json& rst) {
                 auto self = weak.lock();
                 if (self && rst.is_object()) {
                     if (const auto it = rst.find("data"); it != rst.end()) {
                         if (it->is_object()) {
                             if (!self->data) self->data = std::make_shared<BuildingData>();
                             self->data->Read(*it);
                             self->onValueChanged.Invoke(*self->data);
                         } else {
                             eng::log::error(std::string(kUpdateMiracleData) + ": \"data\" is no map; the record is kept");
                         }
                     }
                     // Rewards and the miracle data are applied even when "data" is absent or no
                     // map, since each key of the reply stands on its own.
                     if (rst.contains("subrewards")) AwardData::Parse(rst["subrewards"], "subResource");
                     if (rst.contains("miracle"))
                         if (auto miracle = Modules::MiracleBuildingModule()) miracle->Init(rst["miracle"]);
                 }
                 // Reached for any non-error answer, even when the module is gone or the reply is
                 // no map. waiting() still reads true inside this callback, whereas the error
                 // branch clears the flag before it calls back.
                 done(RefreshResult::Refreshed);
                 if (self) self->wait_ = false;
             }),
             ZRCallBackString([weak, done](const std::string& error) {
                 eng::log::error(error);
                 // A failed update must not stop the construction for good: the
                 // tick asks again after a pause.
                 if (auto self = weak.lock()) {
                     self->wait_ = false;
                     self->retryIn_ = kUpdateRetrySeconds;
                 }
                 done(RefreshResult::Error);
             }));
}
