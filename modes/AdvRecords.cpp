/*
 * Converts adventure records between JSON and structs, and builds dialogue lines from database
 * rows. Write uses the same keys as the matching Read, so a record can be written and read back.
 * ParseDialogLst turns each row into JSON first and goes through the same Read, then fills in the
 * local player's details.
 */
#include "modes/AdvRecords.h"

#include "engine/error.h"
#include "framework/LogicUtils.h"
#include "player/Player.h"

void DiscoveryInfo::Read(const eng::Json& reader) {
    type = LogicUtils::TryGetInt(reader, "type", 0);
    uuid = LogicUtils::TryGetString(reader, "uuid", "");
    index = LogicUtils::TryGetInt(reader, "index", 0);
    // "json" is the one required key; the three fields above fall back to defaults. They are
    // already assigned when this throws, so the record is then partly updated.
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
    // All three keys are checked before any field is assigned, so a missing one leaves the record
    // as it was.
    for (const char* key : {"type", "uuid", "index"})
        if (!map.is_object() || !map.contains(key))
            throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present in the dictionary.");
    type = LogicUtils::TryGetInt(map, "type");
    uuid = LogicUtils::TryGetString(map, "uuid");
    index = LogicUtils::TryGetInt(map, "index");
    return *this;
}

void AdvDialogData::Read(const eng::Json& reader) {
    talker_name = LogicUtils::TryGetString(reader, "talker_name");
    head_pos = LogicUtils::TryGetInt(reader, "head_pos");
    head_img_turn_over = LogicUtils::TryGetBool(reader, "head_img_turn_over");
    talk_content = LogicUtils::TryGetString(reader, "talk_content");
    clear_head_pos = LogicUtils::TryGetString(reader, "clear_head_pos");
    dialog_type = LogicUtils::TryGetInt(reader, "dialog_type");
    map_item_id = LogicUtils::TryGetString(reader, "map_item_id");
    talker_head = LogicUtils::TryGetString(reader, "talker_head");
    audio_path = LogicUtils::TryGetString(reader, "audio_path");
}

eng::Json AdvDialogData::Write() const {
    eng::Json j = eng::Json::object();
    j["talker_name"] = talker_name;
    j["head_pos"] = head_pos;
    j["head_img_turn_over"] = head_img_turn_over;
    j["talk_content"] = talk_content;
    j["clear_head_pos"] = clear_head_pos;
    j["dialog_type"] = dialog_type;
    j["map_item_id"] = map_item_id;
    j["talker_head"] = talker_head;
    j["audio_path"] = audio_path;
    return j;
}

std::vector<AdvDialogData> AdvDialogData::ParseDialogLst(const ZRSqliteRows& rows) {
    static const char* const kKeys[] = {"talker_name",   "head_pos",    "head_img_turn_over",
                                        "talk_content",  "clear_head_pos", "dialog_type",
                                        "map_item_id",   "talker_head", "audio_path"};
    const std::string self = "#self#";
    std::vector<AdvDialogData> lines;
    for (const auto& row : rows) {
        if (!row) continue;
        eng::Json cells = eng::Json::object();
        // Cells go in as strings, numbers included, so Read gets text for head_pos and
        // dialog_type. A column that is not found is left out, and Read treats it as a missing
        // key.
        for (const char* key : kKeys)
            if (const std::string* cell = row->Find(key)) cells[key] = *cell;
        AdvDialogData line;
        line.Read(cells);
        // The search resumes after the inserted nickname. In "Hi #self#!" with "Bob", at goes from
        // 3 to 6. Without that step a nickname containing "#self#" would be replaced for ever.
        for (size_t at = line.talk_content.find(self); at != std::string::npos;
             at = line.talk_content.find(self, at)) {
            const std::string& nickname = Player::LocalPlayer().PlayerNickname();
            line.talk_content.replace(at, self.size(), nickname);
            at += nickname.size();
        }
        // A line attached to the player also takes the player's portrait, whatever talker_head the
        // row gave.
        if (line.map_item_id == "#self") line.talker_head = "#self";
        // An empty path stays empty, so a silent line does not end up naming the bare folder.
        if (!line.audio_path.empty()) line.audio_path = "BuildOut/Sounds/UI/NPC/" + line.audio_path;
        lines.push_back(std::move(line));
    }
    return lines;
}
