/*
 * Turns one dialog option into JSON and back. Read makes sure all three keys exist before it takes
 * their values, and Write emits the same three.
 */
#include "flow/OptionData.h"

#include "engine/error.h"
#include "framework/LogicUtils.h"

OptionData OptionData::Read(const eng::Json& map) {
    for (const char* key : {"icon", "option", "enable"})
        if (!map.is_object() || !map.contains(key)) throw eng::FormatError(std::string("option without \"") + key + "\"");
    return Init(LogicUtils::TryGetString(map, "icon"), LogicUtils::TryGetString(map, "option"),
                LogicUtils::TryGetBool(map, "enable"));
}

eng::Json OptionData::Write() const { return eng::Json{{"icon", icon}, {"option", option}, {"enable", enable}}; }
