/*
 * Turns the server's bounty level and mission records into typed objects by joining each record
 * with its row in a configuration table. The helpers raise on a missing key, row or column and on
 * text that is no integer; the two Parse functions catch that, log it and return null, so a
 * half-read record does not reach their callers. Later changes stay in memory: a mission's state
 * and card list can be refreshed, and reading the level's progress reorders its conditions.
 */
#include "services/bounty/BountyListData.h"

#include <algorithm>

#include "app/state/ProcessState.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/ResourceData.h"

namespace {

// Server records are read through each value's text form.
const eng::Json& Need(const eng::Json& record, const std::string& key) {
    // Tested before the lookup so that a missing key raises with its name. The result refers into
    // the record, so the record has to outlive it.
    if (!record.is_object() || !record.contains(key)) throw eng::KeyNotFoundError("no \"" + key + "\"");
    return record[key];
}
std::string Text(const eng::Json& record, const std::string& key) { return ZRJson::ToText(Need(record, key)); }
int Int(const std::string& text, const std::string& what) {
    try {
        return eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        throw eng::FormatError(what + " \"" + text + "\" is no integer");
    }
}
int Int(const eng::Json& record, const std::string& key) { return Int(Text(record, key), "\"" + key + "\""); }

ZRSqliteRowPtr Row(const char* table, const std::string& column, const std::string& value) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(table, column, value);
    if (!row) throw eng::KeyNotFoundError(std::string(table) + " has no row " + column + "=" + value);
    return row;
}
// The reference points into the row, which is why the constructors keep their row pointer for as
// long as they read cells.
const std::string& BountyCell(const ZRSqliteRow& row, const std::string& column) {
    const std::string* cell = row.Find(column);
    if (!cell) throw eng::KeyNotFoundError("no column " + column);
    return *cell;
}

// Empty pieces are kept: "3:2;;5" cut at ";" gives "3:2", "" and "5", and an empty text gives one
// empty piece.
std::vector<std::string> SplitKeepEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return parts;
        at = end + 1;
    }
}
// An empty cell means no such condition: the three bounty screens read it alike.
std::vector<std::string> Pieces(const std::string& cell, char separator) {
    if (cell.empty()) return {};
    return SplitKeepEmpty(cell, separator);
}

AwardData::List Awards(const std::string& text) {
    auto list = UtilResManager::PreviewAwardByAwardStr(text);
    return list ? *list : AwardData::List{};
}

}  // namespace

BountyListUpgradeCondition::BountyListUpgradeCondition(const std::string& conditionStr) {
    const auto parts = SplitKeepEmpty(conditionStr, ':');
    if (parts.size() == 1) {
        needNum = Int(parts[0], "condition count");
        return;
    }
    // "3:5" gives Purple and 5. A lone "5" took the branch above and keeps the default None, which
    // later accepts missions of any rarity. Parts after the second are ignored.
    missionRarity = static_cast<BountyListMissionRarity>(Int(parts[0], "condition rarity"));
    needNum = Int(parts[1], "condition count");
}

BountyListData::BountyListData(const eng::Json& dataDic) {
    level = Int(dataDic, "level");
    resetTime = Int(dataDic, "resetTime");
    todayCompleteMissionNum = Int(dataDic, "todayCompleteMissionNum");
    const eng::Json& completed = Need(dataDic, "completedMission");
    // An object is read pair by pair; another kind of value leaves the progress list empty, while
    // a missing key has already raised.
    if (completed.is_object())
        for (auto it = completed.begin(); it != completed.end(); ++it)
            compeletedMissionDic.emplace_back(Int(it.key(), "rarity key"), Int(ZRJson::ToText(it.value()), "count"));
    const ZRSqliteRowPtr row = Row(kTable, "level", std::to_string(level));
    title = BountyCell(*row, "title");
    lvImg = BountyCell(*row, "lvImg");
    ruleStr = BountyCell(*row, "ruleStr");
    maxMissionNum = Int(BountyCell(*row, "maxMissionNum"), "maxMissionNum");
    refreshCost = Awards(BountyCell(*row, "refreshCost"));
    for (const std::string& part : Pieces(BountyCell(*row, "upgradeCondition"), ';')) {
        upgradeConditions.emplace_back(part);
        // The sum is the goal that progress is shown against: "3:2;5" gives 2 + 5 = 7.
        upgradeMissionNum += upgradeConditions.back().NeedNum();
    }
}

std::shared_ptr<BountyListData> BountyListData::Parse(const eng::Json& dataDic) {
    try {
        return std::make_shared<BountyListData>(dataDic);
    } catch (const std::exception& e) {
        eng::log::error(std::string("bounty level record not read: ") + e.what());
        return nullptr;
    }
}

int BountyListData::RequestedCompletedMissionNum() {
    std::stable_sort(upgradeConditions.begin(), upgradeConditions.end(),
                     [](const BountyListUpgradeCondition& a, const BountyListUpgradeCondition& b) {
                         return static_cast<int>(a.MissionRarity()) > static_cast<int>(b.MissionRarity());
                     });
    // Works on a copy, so the stored counts survive and a repeated call gives the same total.
    // Conditions run from the highest rarity down, so a mission that can meet a strict condition
    // is taken by it first.
    auto left = compeletedMissionDic;
    int total = 0;
    // A mission also serves conditions below its own rarity. With three Purple missions done and
    // the conditions "3:2" and "1:4", the first takes 2 and leaves 1, the second takes that 1, and
    // the total is 3 of 6.
    for (const auto& condition : upgradeConditions) {
        const int need = condition.NeedNum();
        const int rarity = static_cast<int>(condition.MissionRarity());
        for (auto& [key, count] : left) {
            if (condition.MissionRarity() == BountyListMissionRarity::None) {
                total += count;
            } else if (key < rarity) {
                continue;
            } else if (count > need) {
                total += need;
                count -= need;
            } else {
                total += count;
                count = 0;
            }
        }
    }
    return total;
}

BountyListMissionData::BountyListMissionData(const eng::Json& netData) {
    mgId = Text(netData, "_id");
    staticId = Text(netData, "missionId");
    endTime = Int(netData, "endTime");
    isChecked = eng::cs::parse_bool(Text(netData, "isChecked"));
    missionState = static_cast<BountyListMissionState>(Int(netData, "state"));
    posIndex = Int(netData, "posIndex");
    const eng::Json& sent = Need(netData, "sendCard");
    auto cards = Modules::CardModule();
    // Ids that the card module does not know are dropped, so the list can be shorter than the
    // server's.
    if (sent.is_array())
        for (const eng::Json& id : sent)
            if (const auto* card = cards ? cards->dicAllCards().Find(ZRJson::ToText(id)) : nullptr)
                sendedCardList.push_back(*card);
    const ZRSqliteRowPtr row = Row(kTable, "id", staticId);
    rarity = static_cast<BountyListMissionRarity>(Int(BountyCell(*row, "rarity"), "rarity"));
    name = BountyCell(*row, "name");
    desc = BountyCell(*row, "desc");
    const AwardData::List awards = Awards(Text(netData, "award"));
    if (!awards.empty()) award = awards.front();
    // Runs once endTime and missionState are in place, so a mission whose time has run out is
    // already Completed when the caller gets it.
    RefreshState();
    requiredTotalCardNum = Int(BountyCell(*row, "requiredTotalCardNum"), "requiredTotalCardNum");
    requiredTime = Int(BountyCell(*row, "requiredTime"), "requiredTime");
    // "4,2" asks for two cards of at least four stars; "4" alone leaves the required number at 0,
    // and an empty cell leaves both at 0.
    const auto star = Pieces(BountyCell(*row, "cardStarCondition"), ',');
    if (!star.empty()) limitedStarNum = Int(star[0], "cardStarCondition");
    if (star.size() > 1) limitedStarCardRequiredNum = Int(star[1], "cardStarCondition");
    for (const std::string& country : Pieces(BountyCell(*row, "cardCountryCondition"), ','))
        requiredCountryArray.push_back(Int(country, "cardCountryCondition"));
}

std::shared_ptr<BountyListMissionData> BountyListMissionData::Parse(const eng::Json& netData) {
    try {
        return std::make_shared<BountyListMissionData>(netData);
    } catch (const std::exception& e) {
        const std::string id = netData.is_object() ? LogicUtils::TryGetString(netData, "_id", "?") : "?";
        eng::log::error("bounty mission " + id + " not read: " + e.what());
        return nullptr;
    }
}

void BountyListMissionData::RefreshState() {
    if (missionState != BountyListMissionState::Underway) return;
    RpcClient* rpc = RpcClient::inst();
    // Without a client the time counts as 0, so a mission with a positive end time stays Underway.
    const int now = rpc ? static_cast<int>(rpc->ServerTime()) : 0;
    if (now >= endTime) missionState = BountyListMissionState::Completed;
}

void BountyListMissionData::RefreshSendedCardList(const std::vector<std::shared_ptr<CardHeroModel>>& cards) {
    // Cleared before the argument is read, so the argument must not be this mission's own list.
    sendedCardList.clear();
    for (const auto& card : cards)
        if (card) sendedCardList.push_back(card);
}

void BountyListMissionData::ChangeState() {
    const ZRBuildConfig* build = ProcessState::BuildConfig();
    if (build && build->buildType == ZRBuildType::Debug) missionState = BountyListMissionState::Completed;
}
