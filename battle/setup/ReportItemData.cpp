/*
 * Reads battle reports from server JSON and converts them to and from a flat text. The text nests
 * three levels: backticks part the report's seven fields, exclamation marks part the players
 * inside the fifth, and commas part each player's seven fields. Reading JSON is lenient and falls
 * back to defaults, while reading the text is strict and gives a whole report or none. Both
 * directions rely on the same field order, so a change to Serialize needs the same change in
 * DeSerialize.
 */
#include "battle/setup/ReportItemData.h"

#include <charconv>

#include "engine/log.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"

namespace {

// Accepts the text only if the whole of it is one number in range: "-1" passes, while "12a" stops
// before the end, "2147483648" is out of range, and a leading space or plus sign is refused.
std::optional<int32_t> DecimalInt32(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void WarnOfSeparators(const char* what, const std::string& value) {
    // All three separators are looked for, whatever level the value is on. In a nickname, a comma
    // adds a player field, an exclamation mark cuts the player in two and a backtick shifts the
    // report's fields.
    if (value.find_first_of("`!,") == std::string::npos) return;
    eng::log::warning(std::string("battle report: the ") + what + " \"" + value +
                      "\" holds a separator; its text form will not read back");
}

}  // namespace

ReportPlayerData ReportPlayerData::Parse(const eng::Json& map) {
    ReportPlayerData p;
    p.pid = LogicUtils::TryGetString(map, "pid");
    p.realPid = LogicUtils::TryGetString(map, "realPid");
    // A missing result becomes -1, the same as the field's default, so it stays distinct from a
    // real 0.
    p.result = LogicUtils::TryGetInt(map, "result", -1);
    p.nickname = LogicUtils::TryGetString(map, "nickname");
    // The key is spelled with a capital F, unlike the others.
    p.faceId = LogicUtils::TryGetString(map, "FaceId");
    p.rankLv = LogicUtils::TryGetString(map, "rankLv");
    p.starCount = LogicUtils::TryGetInt(map, "starCount", 0);
    return p;
}

std::string ReportPlayerData::Serialize() const {
    for (const auto& [what, value] : {std::pair<const char*, const std::string&>{"pid", pid},
                                      {"realPid", realPid},
                                      {"nickname", nickname},
                                      {"faceId", faceId},
                                      {"rankLv", rankLv}})
        WarnOfSeparators(what, value);
    const char s = ReportItemData::FIELD_SPLIT;
    return pid + s + realPid + s + std::to_string(result) + s + nickname + s + faceId + s + rankLv + s +
           std::to_string(starCount);
}

std::optional<ReportPlayerData> ReportPlayerData::DeSerialize(const std::string& text) {
    const auto fields = HotHelper::Split(text, ReportItemData::FIELD_SPLIT);
    // The count is the only guard against separators inside values: a nickname "a,b" in an
    // otherwise complete player makes eight fields, and the player is refused rather than read
    // shifted.
    if (fields.size() != 7) {
        eng::log::warning("battle report: a player of " + std::to_string(fields.size()) + " fields, not 7: " + text);
        return std::nullopt;
    }
    // Fields 2 and 6 are the numeric ones; both are checked before a record is filled, so no
    // half-read player is returned.
    const auto result = DecimalInt32(fields[2]), stars = DecimalInt32(fields[6]);
    if (!result || !stars) {
        eng::log::warning("battle report: a player's result or stars is no 32-bit decimal: " + text);
        return std::nullopt;
    }
    ReportPlayerData p;
    p.pid = fields[0];
    p.realPid = fields[1];
    p.result = *result;
    p.nickname = fields[3];
    p.faceId = fields[4];
    p.rankLv = fields[5];
    p.starCount = *stars;
    return p;
}

ReportItemData ReportItemData::Parse(const std::string& viewPlayerId, const eng::Json& map) {
    ReportItemData r;
    r.viewPlayerId = viewPlayerId;
    r.battleId = LogicUtils::TryGetString(map, "battleId");
    r.httpUrl = LogicUtils::TryGetString(map, "videoUrl");
    r.mode = LogicUtils::TryGetInt(map, "mode", 0);
    const eng::Json players = LogicUtils::TryGetListObject(map, "playerInfos", eng::Json::array());
    // A list of another type counts as no players, and entries that are not objects are skipped,
    // so the result can be shorter than the list received.
    if (players.is_array())
        for (const eng::Json& p : players)
            if (p.is_object()) r.playerDatas.push_back(ReportPlayerData::Parse(p));
    r.expendTime = LogicUtils::TryGetInt(map, "expendTime", 0);
    r.finishDate = LogicUtils::TryGetString(map, "finishDate");
    return r;
}

std::string ReportItemData::Serialize() const {
    for (const auto& [what, value] : {std::pair<const char*, const std::string&>{"viewer", viewPlayerId},
                                      {"battle id", battleId},
                                      {"replay address", httpUrl},
                                      {"finish date", finishDate}})
        WarnOfSeparators(what, value);
    std::string players;
    for (size_t i = 0; i < playerDatas.size(); ++i) {
        // Written between players only: two give "A!B", one has no mark, and none leaves the field
        // empty, which DeSerialize tests for.
        if (i) players += PLAYER_SPLIT;
        players += playerDatas[i].Serialize();
    }
    const char s = SPLIT_CHAR;
    return viewPlayerId + s + battleId + s + httpUrl + s + std::to_string(mode) + s + players + s +
           std::to_string(expendTime) + s + finishDate;
}

std::optional<ReportItemData> ReportItemData::DeSerialize(const std::string& text) {
    const auto fields = HotHelper::Split(text, SPLIT_CHAR);
    // As with the players, a stray backtick in a value shows up as a wrong count, and the report
    // is refused.
    if (fields.size() != 7) {
        eng::log::warning("battle report: " + std::to_string(fields.size()) + " fields, not 7");
        return std::nullopt;
    }
    const auto mode = DecimalInt32(fields[3]), expend = DecimalInt32(fields[5]);
    if (!mode || !expend) {
        eng::log::warning("battle report: the mode or the duration is no 32-bit decimal");
        return std::nullopt;
    }
    ReportItemData r;
    r.viewPlayerId = fields[0];
    r.battleId = fields[1];
    r.httpUrl = fields[2];
    r.mode = *mode;
    // No players are written as an empty field.
    if (!fields[4].empty())
        for (const std::string& one : HotHelper::Split(fields[4], PLAYER_SPLIT)) {
            auto p = ReportPlayerData::DeSerialize(one);
            // One unreadable player rejects the whole report; its own DeSerialize has already
            // logged why.
            if (!p) return std::nullopt;
            r.playerDatas.push_back(std::move(*p));
        }
    r.expendTime = *expend;
    r.finishDate = fields[6];
    return r;
}
