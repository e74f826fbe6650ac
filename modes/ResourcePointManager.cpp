/*
 * Tracks which resource points the player occupies, works out their yield and bonus, and sends the
 * requests to occupy, collect and upgrade. Startup fills occupiedPoints and the start times from
 * server data; later replies change the same state and then raise events. Records are reached
 * through TryGetPointData, which parses a table row once and caches it, so the lists, the yield
 * and the level-up check share one changeable record per id. The bonus rate is the exception:
 * HaloRate reads the table rows itself.
 */
#include "modes/ResourcePointManager.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleModule.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/ResourceInfo.h"
#include "player/ResourceModule.h"
#include "ui/alerts/AlertManager.h"

namespace {

// Split at `sep` with empty pieces kept.
std::vector<std::string> ResPointPieces(const std::string& text, char sep) {
    // There is at least one piece in the result: "a;;b" gives "a", "" and "b", and an empty text
    // gives one empty piece. Callers therefore skip empty entries themselves.
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// An empty text, or one the parser rejects with an exception, counts as 0, so a bad table cell
// cannot stop a whole record from loading.
int ResPointInt(const std::string& text) {
    try {
        return text.empty() ? 0 : eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return 0;
    }
}

const std::string& ResPointCell(const ZRSqliteRow& row, const std::string& column) {
    // Static because a reference to it is returned for a missing column. A found cell is returned
    // by reference too and must not be used after its row is gone.
    static const std::string empty;
    const std::string* cell = row.Find(column);
    return cell ? *cell : empty;
}

// A failed query is logged and looks like an empty result, so callers need to handle only the case
// of no rows.
ZRSqliteRows ResPointRows(const std::string& column, const std::string& value) {
    try {
        return ZRSqlite::inst().CacheQuery(ResourcePointManager::kTable, column, value);
    } catch (const std::exception& e) {
        eng::log::error(std::string(ResourcePointManager::kTable) + ": " + e.what());
        return {};
    }
}

// Amount of the player's resource (type, id); 0 when the player holds none.
int64_t ResPointOwned(int type, int id, bool* held = nullptr) {
    auto module = Modules::ResourceModule();
    // `held` tells a stock of 0 from no entry at all, which the returned amount alone cannot; the
    // level-up check picks its message by it.
    auto model = module ? module->Find([&](const ResourceModel& m) { return m.r_type == type && m.r_id == id; }) : nullptr;
    if (held) *held = model != nullptr;
    return model ? model->r_num : 0;
}

void ResPointToast(const std::string& text) { AlertManager::ShowMini(text, ResourcePointManager::kToastSeconds); }

}  // namespace

// ---------------------------------------------------------------- the record

std::shared_ptr<ResPointData> ResPointData::Parse(const std::string& id) {
    // An id can have several rows, one for each level and limit. The first one is bound here, and
    // RefreshLevel moves the record to the right one later.
    ZRSqliteRows rows = ResPointRows("id", id);
    if (rows.empty() || !rows.front()) return nullptr;
    auto point = std::make_shared<ResPointData>();
    point->BindValue(*rows.front());
    return point;
}

// Also runs again on a live record when its level changes, so holders of the shared pointer see
// the new values. It leaves start_time alone, since that comes from the server and not from the
// table.
void ResPointData::BindValue(const ZRSqliteRow& row) {
    id = ResPointCell(row, "id");
    itemId = ResPointCell(row, "itemId");
    level = ResPointCell(row, "level");
    levelLimit = ResPointCell(row, "level_limit");
    // Levels are compared as numbers, because as text "9" would rank above "10". `any` lets the
    // first row set the maximum whatever its value. If no row can be read, the record's own level
    // serves, and the level-up check then treats the point as fully upgraded.
    int highest = 0;
    bool any = false;
    for (const auto& r : ResPointRows("id", id)) {
        if (!r) continue;
        const int n = ResPointInt(ResPointCell(*r, "level"));
        if (!any || n > highest) highest = n;
        any = true;
    }
    maxLevel = any ? std::to_string(highest) : level;
    levelup = ResPointCell(row, "levelup") == "1";
    map = ResPointCell(row, "map");
    // Emptied first so that no condition of the former level survives a rebind. An entry is cut at
    // its first '=': "battle=12;res=1,2,300" gives battle -> "12" and res -> "1,2,300". Entries
    // without '=' are skipped, and a repeated key keeps its last value.
    conditions.clear();
    for (const std::string& entry : ResPointPieces(ResPointCell(row, "levelup_conditions"), ';')) {
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        conditions[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    certainAwardRes = ResPointCell(row, "certainAwardRes");
    uncertainAwardRes = ResPointCell(row, "uncertainAwardRes");
    tips = ResPointCell(row, "tips");
    if (!certainAwardRes.empty()) {
        // A bad award text is logged and costs the record only its awards; the remaining fields
        // are still bound.
        try {
            if (auto list = PlayerResManager::PreviewAwardByAwardStr(certainAwardRes)) awards = std::move(*list);
        } catch (const std::exception& e) {
            eng::log::error("t_adv_res_info " + id + " certainAwardRes: " + e.what());
        }
    }
    // An empty cell leaves the field as it was, where parsing it would give 0. An interval of 0
    // takes the point out of GetProduct.
    if (!ResPointCell(row, "interval").empty()) interval = ResPointInt(ResPointCell(row, "interval"));
    if (!ResPointCell(row, "dropInterval").empty()) dropInterval = ResPointInt(ResPointCell(row, "dropInterval"));
    dropResImg = ResPointCell(row, "dropResImg");
    // The picture comes from the first certain award. Only without one does a filled uncertain
    // award choose the fragment picture, and with neither the path is empty.
    if (awards && !awards->empty() && awards->front())
        imgPath = awards->front()->GetMiniImgPath().value_or("");
    else
        imgPath = row.ContainsKey("uncertainAwardRes") && !uncertainAwardRes.empty() ? "fragment_64_4" : "";
    IsShatter = false;
    if (!uncertainAwardRes.empty() && uncertainAwardRes.find("6,") != std::string::npos) IsShatter = true;
    res = ResPointCell(row, "res");
}

// Both texts must match a row exactly. If none does, for example because the server sent no level,
// the record keeps the row it has.
void ResPointData::RefreshLevel(const std::string& newLevel, const std::string& newLimit) {
    for (const auto& row : ResPointRows("id", id))
        if (row && ResPointCell(*row, "level") == newLevel && ResPointCell(*row, "level_limit") == newLimit) {
            BindValue(*row);
            return;
        }
}

// ---------------------------------------------------------------- the manager

std::optional<std::string> ResourcePointManager::LevelupBattleName(const std::string& battleId) {
    ZRSqliteRowPtr row;
    try {
        row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_info", "id", battleId);
    } catch (const std::exception& e) {
        eng::log::error(std::string("t_adv_battle_info: ") + e.what());
    }
    // A failed query ends here as well, after its own log line. No value means the battle has no
    // row, while a row without a name gives an empty text.
    if (!row) {
        eng::log::error("未在t_adv_battle_info中找到id为" + battleId + "的怪物配置");
        return std::nullopt;
    }
    return ResPointCell(*row, "name");
}

ResourcePointManager& ResourcePointManager::Instance() {
    struct Tag;
    return eng::reset_static<ResourcePointManager, Tag>();
}

void ResourcePointManager::Startup(const eng::Json& data) {
    // Anything but an object is read as an empty one, which sets both numbers to 0 and adds no
    // points.
    const eng::Json& d = data.is_object() ? data : eng::Json::object();
    lastTime = LogicUtils::TryGetLong(d, "lastTime", 0);
    forceCount = LogicUtils::TryGetInt(d, "forceCount", 0);
    const eng::Json list = LogicUtils::TryGetObject(d, "respoints", eng::Json::array());
    if (!list.is_array()) return;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        const std::string id = LogicUtils::TryGetString(entry, "id", "");
        std::shared_ptr<ResPointData> point;
        // An id without a table row is left out entirely, so ids that enter occupiedPoints here
        // have a record in the cache.
        if (!TryGetPointData(id, point)) continue;
        // The list is not emptied first, so the check keeps a second Startup from entering an id
        // twice, which would count its yield double.
        if (!CheckPointOccupied(id)) occupiedPoints.push_back(id);
        point->start_time = LogicUtils::TryGetLong(entry, "start_time", 0);
        // A freshly parsed record holds the first row of its id; this moves it to the level the
        // server reports.
        point->RefreshLevel(LogicUtils::TryGetString(entry, "level", ""), LogicUtils::TryGetString(entry, "level_limit", ""));
    }
}

// On false `point` is null. A miss is not cached, so an unknown id is looked up again at the next
// call.
bool ResourcePointManager::TryGetPointData(const std::string& id, std::shared_ptr<ResPointData>& point) {
    auto it = pointsCache.find(id);
    if (it != pointsCache.end()) {
        point = it->second;
        return true;
    }
    point = ResPointData::Parse(id);
    if (!point) return false;
    pointsCache[id] = point;
    return true;
}

bool ResourcePointManager::CheckMapItem(const std::string& itemId, std::string& id) {
    id.clear();
    ZRSqliteRows rows = ResPointRows("itemId", itemId);
    if (rows.empty() || !rows.front()) return false;
    id = ResPointCell(*rows.front(), "id");
    std::shared_ptr<ResPointData> point;
    // The result is ignored: the call only puts the record into the cache. True means that the
    // item has a table row, not that the point is occupied.
    TryGetPointData(id, point);
    return true;
}

bool ResourcePointManager::CheckPointOccupied(const std::string& id) const {
    return std::find(occupiedPoints.begin(), occupiedPoints.end(), id) != occupiedPoints.end();
}

// Checks neither for a null record nor for a repeated id, so the caller has to do both. The id and
// start time are stored before the event, and listeners find the point already occupied.
void ResourcePointManager::Occupy(const std::string& id, const std::shared_ptr<ResPointData>& point, int64_t start) {
    occupiedPoints.push_back(id);
    point->start_time = start;
    onOccupy.Call(point);
}

void ResourcePointManager::OnOccupyPoint(const std::string& id, std::function<void()> callBack) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // The reply can come after the manager that asked has gone. The handler tests this token
    // before it touches Instance(), so a late reply changes nothing.
    std::weak_ptr<int> weak = Alive();
    rpc->RpcWait(
        kOccupyCmd, {{"id", id}},
        [weak, id, callBack](const eng::Json& reply) {
            if (weak.expired()) return;
            ResourcePointManager* self = &Instance();
            // A refused request ends without the callback, so callers must not wait for it to
            // learn of a failure.
            if (!reply.is_object() || !LogicUtils::TryGetBool(reply, "success", false)) return;
            const eng::Json points = LogicUtils::TryGetObject(reply, "points", eng::Json::array());
            if (points.is_array())
                for (const auto& entry : points) {
                    std::shared_ptr<ResPointData> point;
                    // The requested id is used for each entry. Once the first entry has occupied
                    // the point, the occupied check skips the others and onOccupy is raised once.
                    if (!self->TryGetPointData(id, point) || self->CheckPointOccupied(id)) continue;
                    self->Occupy(id, point, entry.is_object() ? LogicUtils::TryGetLong(entry, "start_time", 0) : 0);
                }
            // Runs after any success, even if the reply listed no points or the point was already
            // occupied.
            if (callBack) callBack();
        },
        ResPointToast);
}

void ResourcePointManager::OnPreviewAwardsInfo(CallBackDic callback) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    rpc->RpcWait(
        kPreviewCmd, eng::Json::object(),
        [callback](const eng::Json& reply) {
            // The callback runs for a malformed reply as well and then gets a null value, so it
            // has to test for that. No manager state is used, hence no token.
            if (callback) callback(reply.is_object() ? reply : eng::Json());
        },
        ResPointToast);
}

void ResourcePointManager::OnGetHookReward(CallBackDic callback) {
    // With nothing occupied the player gets a message at once; no request is sent and the callback
    // does not run.
    if (occupiedPoints.empty()) {
        ResPointToast(HotBehaviour::LANG(770));
        return;
    }
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<int> weak = Alive();
    rpc->RpcWait(
        kRewardsCmd, eng::Json::object(),
        [weak, callback](const eng::Json& reply) {
            if (weak.expired()) return;
            ResourcePointManager* self = &Instance();
            const eng::Json& r = reply.is_object() ? reply : eng::Json::object();
            self->startTime = LogicUtils::TryGetLong(r, "time", 0);
            self->lastTime = LogicUtils::TryGetLong(r, "lastTime", 0);
            const eng::Json points = LogicUtils::TryGetObject(r, "points", eng::Json::array());
            if (points.is_array())
                for (const auto& entry : points) {
                    if (!entry.is_object()) continue;
                    std::shared_ptr<ResPointData> point;
                    // Only the start times are updated. A point named here is not added to the
                    // occupied list, and an id without a table row is passed over.
                    if (self->TryGetPointData(LogicUtils::TryGetString(entry, "id", ""), point))
                        point->start_time = LogicUtils::TryGetLong(entry, "start_time", 0);
                }
            // Raised after the times of all listed points are stored, so listeners compute from
            // the new values. The callback follows with the reply as it came.
            self->onHookReward.Call();
            if (callback) callback(reply);
        },
        ResPointToast);
}

void ResourcePointManager::OnGetForceInfo(std::function<void(int)> callback) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<int> weak = Alive();
    rpc->RpcWait(
        kForceInfoCmd, eng::Json::object(),
        [weak, callback](const eng::Json& reply) {
            if (weak.expired()) return;
            ResourcePointManager* self = &Instance();
            // A reply that is no object sets the count to 0, and the callback still runs with that
            // value.
            self->forceCount = reply.is_object() ? LogicUtils::TryGetInt(reply, "forceCount", 0) : 0;
            if (callback) callback(self->forceCount);
        },
        ResPointToast);
}

void ResourcePointManager::OnResourcePointLevelup(const std::string& id, std::function<void()> callBack) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<int> weak = Alive();
    rpc->RpcWait(
        kLevelupCmd, {{"id", id}},
        [weak, id, callBack](const eng::Json& reply) {
            if (weak.expired()) return;
            ResourcePointManager* self = &Instance();
            if (!reply.is_object() || !LogicUtils::TryGetBool(reply, "success", false)) return;
            std::shared_ptr<ResPointData> point;
            if (!self->TryGetPointData(id, point)) return;
            // The shared record is switched to its new row and the spent resources are handed on
            // before the event, so listeners run after both steps.
            point->RefreshLevel(LogicUtils::TryGetString(reply, "level", ""), LogicUtils::TryGetString(reply, "level_limit", ""));
            if (reply.contains("subRes")) AwardData::Parse(reply["subRes"], "subResource");
            self->onUpgrade.Call(point);
            if (callBack) callBack();
        },
        ResPointToast);
}

// ---------------------------------------------------------------- yield and halo

int ResourcePointManager::GetProduct(const std::string& type, const std::string& id) {
    // Each matching award is rounded up on its own before the sum, and the total again after the
    // bonus. Count 5 at interval 7 gives 300 / 7 = 42.86, so 43; with another point's 10 the sum
    // is 53, and a rate of 1.1 makes 58.3, so 59.
    float sum = 0;
    for (const std::string& pointId : occupiedPoints) {
        std::shared_ptr<ResPointData> point;
        // Skipping interval 0 also avoids dividing by it below.
        if (!TryGetPointData(pointId, point) || !point->awards || point->awards->empty() || point->interval == 0) continue;
        for (const auto& award : *point->awards) {
            if (!award || std::to_string(static_cast<int>(award->ResType)) != type || std::to_string(award->ResId) != id)
                continue;
            sum += std::ceil(static_cast<float>(award->Count) * 60.0f / static_cast<float>(point->interval));
        }
    }
    return static_cast<int>(std::ceil(GetHaloAdditionRate(type, id) * sum));
}

float ResourcePointManager::GetHaloAdditionRate(const std::string& type, const std::string& id) {
    return HaloRate(type, id, nullptr);
}

float ResourcePointManager::GetOneMapHaloAdditionRate(const std::string& type, const std::string& id,
                                                      const std::string& mapID) {
    return HaloRate(type, id, &mapID);
}

float ResourcePointManager::HaloRate(const std::string& type, const std::string& id, const std::string* mapID) {
    // Bonuses are added to a base of 1, not multiplied together: 0.1 and 0.2 give 1.3. With
    // nothing occupied or a failed query the plain 1 is returned, so GetProduct still yields the
    // unboosted amount.
    float rate = 1.0f;
    if (occupiedPoints.empty()) return rate;
    const std::string key = type + "," + id;
    ZRSqliteRows rows;
    try {
        rows = ZRSqlite::inst().CacheQuery(kTable, "id", occupiedPoints);
    } catch (const std::exception& e) {
        eng::log::error(std::string(kTable) + ": " + e.what());
        return rate;
    }
    for (const auto& row : rows) {
        if (!row) continue;
        const std::string& res = ResPointCell(*row, "res");
        // Only a quick first filter: "1,2" is also found inside "11,23". The exact comparison of
        // the split entries below decides.
        if (res.find(key) == std::string::npos) continue;
        if (mapID) {
            // Whole map ids: the cell "101;102" holds 101, not 10.
            const std::string& cell = ResPointCell(*row, "map");
            const auto maps = ResPointPieces(cell, ';');
            // A cell of "0" passes for whichever map is asked.
            if (cell != "0" && std::find(maps.begin(), maps.end(), *mapID) == maps.end()) continue;
        }
        const auto entries = ResPointPieces(res, ';');
        // The two columns are matched by position but use different separators. With res "1,2;3,4"
        // and addition "0.1,0.2", the key "3,4" stands at index 1 and adds 0.2.
        const auto bonuses = ResPointPieces(ResPointCell(*row, "addition"), ',');
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] != key) continue;
            if (i >= bonuses.size()) {
                eng::log::error("t_adv_res_info " + ResPointCell(*row, "id") + ": no addition for " + key);
                continue;
            }
            // A bonus that cannot be parsed is logged and adds nothing, while the others still
            // count.
            try {
                rate += eng::cs::parse_float(bonuses[i]);
            } catch (const std::exception& e) {
                eng::log::error("t_adv_res_info " + ResPointCell(*row, "id") + " addition: " + e.what());
            }
        }
    }
    return rate;
}

// ---------------------------------------------------------------- lists

std::vector<std::shared_ptr<ResPointData>> ResourcePointManager::GetAllOccupiedResPointData() {
    std::vector<std::shared_ptr<ResPointData>> out;
    for (const std::string& id : occupiedPoints) {
        std::shared_ptr<ResPointData> point;
        // Points whose row gave no certain awards are left out, so callers can read `awards`
        // without testing it.
        if (TryGetPointData(id, point) && point->awards) out.push_back(point);
    }
    return out;
}

std::vector<std::shared_ptr<ResPointData>> ResourcePointManager::GetOccupiedResPointData(const std::string& type,
                                                                                        const std::string& id) {
    std::vector<std::shared_ptr<ResPointData>> out;
    for (const std::string& pointId : occupiedPoints) {
        std::shared_ptr<ResPointData> point;
        if (!TryGetPointData(pointId, point) || !point->awards) continue;
        for (const auto& award : *point->awards)
            if (award && std::to_string(static_cast<int>(award->ResType)) == type && std::to_string(award->ResId) == id) {
                out.push_back(point);
                // One match is enough; without the break a point with two matching awards would be
                // listed twice.
                break;
            }
    }
    return out;
}

std::vector<std::shared_ptr<ResPointData>> ResourcePointManager::GetOccupiedPlatforml() {
    std::vector<std::shared_ptr<ResPointData>> out;
    for (const std::string& id : occupiedPoints) {
        std::shared_ptr<ResPointData> point;
        // The flag is set anew on each bind, so a level change can move a point into or out of
        // this list.
        if (TryGetPointData(id, point) && point->IsShatter) out.push_back(point);
    }
    return out;
}

std::vector<std::shared_ptr<ResPointData>> ResourcePointManager::GetHaloDomains() {
    std::vector<std::shared_ptr<ResPointData>> out;
    for (const std::string& id : occupiedPoints) {
        std::shared_ptr<ResPointData> point;
        if (TryGetPointData(id, point) && !point->res.empty()) out.push_back(point);
    }
    return out;
}

// ---------------------------------------------------------------- level-up check

eng::Routine ResourcePointManager::CheckLevelupConditions(std::string id, bool alert, std::function<void(bool)> callBack) {
    // The checks run from unknown point to top level, battle and resources, and the first three
    // end the routine when they fail. On each path `done` is called exactly once. It may hold
    // callBack by reference because a coroutine keeps its own copy of its parameters.
    auto done = [&callBack](bool ok) {
        if (callBack) callBack(ok);
    };
    std::shared_ptr<ResPointData> point;
    if (!TryGetPointData(id, point)) {
        done(false);
        co_return;
    }
    if (point->level == point->maxLevel) {
        done(false);
        if (alert) ResPointToast(HotBehaviour::LANG(771));
        co_return;
    }
    if (auto battle = point->conditions.find("battle"); battle != point->conditions.end()) {
        auto battles = Modules::BattleModule();
        // A missing battle module counts as a battle not won, so the upgrade is refused rather
        // than let through.
        if (!battles || !battles->CheckAdvBattlePassed(battle->second)) {
            done(false);
            const std::optional<std::string> name = LevelupBattleName(battle->second);
            if (alert && name) ResPointToast(CompositeFormat::FillPlaceholders(HotBehaviour::LANG(772), {*name}));
            co_return;
        }
    }
    bool enough = true;
    if (auto cost = point->conditions.find("res"); cost != point->conditions.end()) {
        const auto parts = ResPointPieces(cost->second, ',');
        // The cost is read in threes of type, id and count: "1,2,300,1,3,50" is checked at i = 0
        // and i = 3. An incomplete group at the end is ignored, and a point without a "res"
        // condition costs nothing.
        for (size_t i = 0; i + 2 < parts.size(); i += 3) {
            const int type = ResPointInt(parts[i]);
            const int resId = ResPointInt(parts[i + 1]);
            const int64_t count = ResPointInt(parts[i + 2]);
            bool held = false;
            if (ResPointOwned(type, resId, &held) >= count) continue;
            enough = false;
            // The loop goes on after a shortage so that, with alerts on, each missing resource
            // gets its own message.
            if (!alert) continue;
            std::string name;
            if (held) {
                name = HotBehaviour::LANG(773);
            } else {
                try {
                    // An entry the player does not hold has no model, so its name is taken from an
                    // award preview; the count of 0 is mere filler.
                    auto preview = PlayerResManager::PreviewAwardByAwardStr(parts[i] + "," + parts[i + 1] + ",0");
                    if (preview && !preview->empty() && preview->front()) name = preview->front()->ResName.value_or("");
                } catch (const std::exception& e) {
                    eng::log::error(e.what());
                }
            }
            ResPointToast(name + HotBehaviour::LANG(774));
        }
    }
    done(enough);
}

// Records still held elsewhere live on but are cut off from the manager: the next lookup of the
// same id parses a new one, and later updates reach only that.
void ResourcePointManager::Clear() {
    occupiedPoints.clear();
    pointsCache.clear();
}
