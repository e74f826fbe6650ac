#pragma once
// A battle report: the battle, the download address of its replay record,
// both sides and how it went. The replay reads the battle and the address;
// the report screen shows the rest. The flat text form (used by the share)
// joins fields with fixed separators and escapes nothing: its readers
// outside this client rely on it as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"

struct ReportPlayerData {
    std::string pid;
    std::string realPid;
    int32_t result = -1;
    std::string nickname;
    std::string faceId;
    std::string rankLv;
    int32_t starCount = 0;

    static ReportPlayerData Parse(const eng::Json& map);
    std::string Serialize() const;
    // None (with a warning) for a text that is not seven fields or whose
    // numbers are not decimal 32-bit integers.
    static std::optional<ReportPlayerData> DeSerialize(const std::string& text);
    bool operator==(const ReportPlayerData&) const = default;
};

struct ReportItemData {
    static constexpr char SPLIT_CHAR = '`';
    static constexpr char PLAYER_SPLIT = '!';
    static constexpr char FIELD_SPLIT = ',';

    std::string viewPlayerId;
    std::string battleId;
    std::string httpUrl;
    int32_t mode = 0;
    std::vector<ReportPlayerData> playerDatas;
    int32_t expendTime = 0;
    std::string finishDate;

    static ReportItemData Parse(const std::string& viewPlayerId, const eng::Json& map);
    // Warns of a text field holding a separator, and writes it as it is.
    std::string Serialize() const;
    // None (with a warning) for a text that breaks the form; never a part of a report.
    static std::optional<ReportItemData> DeSerialize(const std::string& text);
    bool operator==(const ReportItemData&) const = default;
};
