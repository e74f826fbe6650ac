#include "modes/AdvRecords.h"

#include "engine/error.h"
#include "framework/LogicUtils.h"

void DiscoveryInfo::Read(const eng::Json& reader) {
    type = LogicUtils::TryGetInt(reader, "type", 0);
    uuid = LogicUtils::TryGetString(reader, "uuid", "");
    index = LogicUtils::TryGetInt(reader, "index", 0);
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
