/*
 * Turns discovery and dialogue records into JSON and back, and builds dialogue lines from table
 * rows. A dialogue line has two sources: ParseNetRst reads a row, fills in the player's name and
 * completes the sound path, while Read takes JSON in the shape Write produces. The finished values
 * are what gets written, so reading them back must not repeat those steps. The discovery readers
 * throw when a required key is absent instead of using a default.
 */
#include "tilemap/AdvRecords.h"

#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/LogicUtils.h"
#include "player/Player.h"

void DiscoveryInfo::Read(const eng::Json& reader) {
    type = LogicUtils::TryGetInt(reader, "type", 0);
    uuid = LogicUtils::TryGetString(reader, "uuid", "");
    index = LogicUtils::TryGetInt(reader, "index", 0);
    // The three fields above fall back to defaults, but the payload has none. They are already
    // assigned when this throws, so a failed read leaves the record partly changed.
    if (!reader.is_object() || !reader.contains("json")) throw eng::KeyNotFoundError("discovery without \"json\"");
    json = reader["json"];
}

eng::Json DiscoveryInfo::Write() const {
    eng::Json j = eng::Json::object();
    j["type"] = type;
    j["uuid"] = uuid;
    j["index"] = index;
    j["json"] = json;
    return j;
}

DiscoverySimple& DiscoverySimple::Read(const eng::Json& map) {
    // All three keys are checked before the first assignment, so an absent key leaves the record
    // as it was.
    for (const char* key : {"type", "uuid", "index"})
        if (!map.is_object() || !map.contains(key))
            throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present in the dictionary.");
    type = LogicUtils::TryGetInt(map, "type");
    uuid = LogicUtils::TryGetString(map, "uuid");
    index = LogicUtils::TryGetInt(map, "index");
    return *this;
}

namespace {
// Every non-empty "#"-separated part as an int; a part that is no int fails.
std::vector<HeadPos> ParseHeadPositions(const std::string& text) {
    std::vector<HeadPos> out;
    size_t from = 0;
    // For "1##3" the passes cut out "1", an empty part that is skipped, and "3"; from then becomes
    // 5, past the length of 4, and the loop ends. Empty text gives an empty list.
    while (from <= text.size()) {
        size_t to = text.find('#', from);
        if (to == std::string::npos) to = text.size();
        if (to > from) out.push_back(static_cast<HeadPos>(eng::cs::parse_int32(text.substr(from, to - from))));
        from = to + 1;
    }
    return out;
}

std::string Cell(const ZRSqliteRow& row, const char* column) {
    const std::string* cell = row.Find(column);
    return cell ? *cell : std::string();
}
// An empty cell reads as 0; any other text must be an int.
int IntCell(const ZRSqliteRow& row, const char* column) {
    const std::string text = Cell(row, column);
    return text.empty() ? 0 : eng::cs::parse_int32(text);
}
}  // namespace

void AdvDialogData::Read(const eng::Json& reader) {
    TalkerName = LogicUtils::TryGetString(reader, "talker_name");
    // The leading :: picks the enum, since the member of the same name hides it inside the class.
    HeadPos = static_cast<::HeadPos>(LogicUtils::TryGetInt(reader, "head_pos"));
    IsHeadTurnOver = LogicUtils::TryGetBool(reader, "head_img_turn_over");
    Content = LogicUtils::TryGetString(reader, "talk_content");
    ClearHeadPos = ParseHeadPositions(LogicUtils::TryGetString(reader, "clear_head_pos"));
    DialogType = static_cast<::DialogType>(LogicUtils::TryGetInt(reader, "dialog_type"));
    MapItemId = LogicUtils::TryGetString(reader, "map_item_id");
    TalkeHead = LogicUtils::TryGetString(reader, "talker_head");
    AudioPath = LogicUtils::TryGetString(reader, "audio_path");
}

eng::Json AdvDialogData::Write() const {
    std::string clear;
    // Puts "#" only between parts, so positions 1 and 3 become "1#3", which ParseHeadPositions
    // splits again.
    for (size_t i = 0; i < ClearHeadPos.size(); ++i)
        clear += (i ? "#" : "") + std::to_string(static_cast<int>(ClearHeadPos[i]));
    eng::Json j = eng::Json::object();
    j["talker_name"] = TalkerName;
    j["head_pos"] = static_cast<int>(HeadPos);
    j["head_img_turn_over"] = IsHeadTurnOver;
    j["talk_content"] = Content;
    j["clear_head_pos"] = clear;
    j["dialog_type"] = static_cast<int>(DialogType);
    j["map_item_id"] = MapItemId;
    j["talker_head"] = TalkeHead;
    j["audio_path"] = AudioPath;
    return j;
}

AdvDialogData AdvDialogData::ParseNetRst(const ZRSqliteRow& config) {
    AdvDialogData line;
    line.TalkerName = Cell(config, "talker_name");
    line.HeadPos = static_cast<::HeadPos>(IntCell(config, "head_pos"));
    line.IsHeadTurnOver = IntCell(config, "head_img_turn_over") != 0;
    line.Content = Cell(config, "talk_content");
    const std::string self = "#self#";
    const std::string& nickname = Player::LocalPlayer().PlayerNickname();
    // The search resumes behind the inserted name, so a nickname that itself contains the marker
    // cannot loop for ever. In "Hi #self#!" the marker is at 3; a three-letter name moves the
    // search to 6.
    for (size_t at = line.Content.find(self); at != std::string::npos; at = line.Content.find(self, at)) {
        line.Content.replace(at, self.size(), nickname);
        at += nickname.size();
    }
    line.ClearHeadPos = ParseHeadPositions(Cell(config, "clear_head_pos"));
    line.DialogType = static_cast<::DialogType>(IntCell(config, "dialog_type"));
    line.MapItemId = Cell(config, "map_item_id");
    line.TalkeHead = line.MapItemId == "#self" ? "#self" : Cell(config, "talker_head");
    const std::string audio = Cell(config, "audio_path");
    // A cell of "a1" becomes "BuildOut/Sounds/UI/NPC/a1.asset"; an empty one stays empty, so no
    // path is made without a sound.
    line.AudioPath = audio.empty() ? "" : "BuildOut/Sounds/UI/NPC/" + audio + ".asset";
    return line;
}

std::vector<AdvDialogData> AdvDialogData::ParseDialogLst(const ZRSqliteRows& rstList) {
    std::vector<AdvDialogData> lines;
    // Null rows are skipped and the order is kept. A number cell that is no int fails the whole
    // list, as nothing is caught here.
    for (const auto& row : rstList)
        if (row) lines.push_back(ParseNetRst(*row));
    return lines;
}
