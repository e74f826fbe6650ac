/*
 * Fills a catalogue entry from a row of text columns and a player's row from a JSON map, with
 * numbers in both going through the same text parsers.
 */
#include "player/ResourceInfo.h"

#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/ZRJson.h"

RewardInfo RewardInfo::Parse(const ZRSqliteRow& row) {
    RewardInfo info;
    info.type = eng::cs::parse_int32(row["r_type"]);
    info.id = eng::cs::parse_int32(row["r_id"]);
    info.rarity = eng::cs::parse_int32(row["rarity"]);
    info.name = row["name"];
    info.desc = row["desc"];
    const std::string& img = row["img"];
    const size_t split = img.find(';');
    info.image_0 = img.substr(0, split);
    // For "a;b;c" split is 1 and the next ";" is at 3, so one character, "b", is taken. For "a;b"
    // that search gives npos, and substr cuts the oversized length at the end of the text.
    if (split != std::string::npos) info.image_1 = img.substr(split + 1, img.find(';', split + 1) - split - 1);
    info.forward = row["forward"];
    return info;
}

namespace {

std::string TextAt(const eng::Json& map, const char* key) {
    if (!map.is_object()) throw eng::InvalidCastError("Specified cast is not valid.");
    auto it = map.find(key);
    if (it == map.end()) throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present in the dictionary.");
    return ZRJson::ToText(*it);
}

}  // namespace

// Fields are filled in turn, so a throw midway leaves a half-read row that must not be stored.
void ResourceModel::Read(const eng::Json& map) {
    player_id = TextAt(map, "player_id");
    r_type = eng::cs::parse_int32(TextAt(map, "r_type"));
    r_id = eng::cs::parse_int32(TextAt(map, "r_id"));
    r_num = eng::cs::parse_int64(TextAt(map, "r_num"));
    r_num_max = eng::cs::parse_int64(TextAt(map, "r_num_max"));
    s_param = TextAt(map, "s_param");
}
