#pragma once
// The analytics service's wrapper: started once per process with the build's
// application id and server address (settings "sdk.analytics_*"), then the
// player the events belong to and the events, whose names and property keys
// are checked before anything is sent. Every failure is logged and swallowed.
#include <optional>
#include <string>

#include "engine/json.h"

// The property keys that belong to the SDK's super properties: an event may
// not carry them.
class TADynamicSuperProperties {
public:
    eng::Json GetDynamicSuperProperties() const { return {{"__area_id", ""}}; }
};

class TASDK {
public:
    TASDK() = delete;
    static constexpr const char* kNotInited = "ERROR:TASDK未初始化";
    static constexpr const char* kEditorAppId = "debug-appid";
    static constexpr size_t kMaxNameLength = 50;

    // A later call in the same process logs "TASDK已初始化，忽略" as an error
    // and does nothing.
    static void Init();
    // The player the events belong to, from enter-game to logout.
    static void SetPlayerId(const std::string& pid);
    static void ClearPlayerId();
    // One analytics event with its properties (an object).
    static void Event(const std::string& eventName, const eng::Json& data);
    // The SDK's duration timer for the event name.
    static void OnEventStart(const std::string& eventName);
    // The user attributes: set, set once, numeric add, list append.
    static void SetAttri(const eng::Json& data);
    static void OnceAttri(const eng::Json& data);
    static void AddAttri(const eng::Json& data);
    static void AppendAttri(const eng::Json& data);
    static void SetDynamicSuperPropertiesStatic();
    // The provider's map; none before Init.
    static std::optional<eng::Json> GetDynamicSuperProperties();

    // The copy of an event's map that is sent: a reserved key goes in with "_"
    // in front (and an error), so the key check drops the event.
    static eng::Json FilterProperties(const eng::Json& propertiesDic);
    // ASCII letters, digits and "_", beginning with a letter.
    static bool isAlphanumericUnderline(const std::string& str);
};
