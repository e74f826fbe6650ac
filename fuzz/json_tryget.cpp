// The typed reads of reply fields (LogicUtils::TryGet...) on any JSON value:
// input is "key NUL json". Malformed values may throw the system's errors,
// nothing else.
#include "engine/error.h"
#include "engine/json.h"
#include "framework/LogicUtils.h"
#include "fuzz/fuzz_support.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    // Fields of differing shapes: numbers, numbers as text, null, a map, a list, and 9999999999,
    // which passes the int32 limit of 2147483647.
    const eng::Json reply{{"lv", 3},          {"exp", "12"},  {"rate", 0.25},     {"on", "True"},
                          {"name", "甲"},     {"gone", nullptr}, {"bag", {{"a", 1}}}, {"list", {1, 2}},
                          {"big", 9999999999}, {"txt", " -7 "}};
    // "none" names no field of the reply, so an absent key is tried too.
    for (const char* key : {"lv", "exp", "rate", "on", "name", "gone", "bag", "list", "big", "txt", "none"})
        out.add(std::string("key_") + key, std::string(key) + '\0' + eng::json::dump(reply));
    out.add("null_map", std::string("k") + '\0' + "null");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a NUL the whole input is the key and the JSON text is empty.
    auto [key_text, json_text] = zr_fuzz::split(zr_fuzz::text(data, size), '\0');
    bool ok = false;
    const eng::Json dic = eng::json::try_parse(json_text, &ok);
    if (!ok) return 0;
    const std::string key(key_text);
    // Each read has its own guard, so one that throws does not keep the later ones from running.
    zr_fuzz::guarded([&] { LogicUtils::TryGetInt(dic, key, 5); });
    zr_fuzz::guarded([&] { LogicUtils::TryGetLong(dic, key, 5); });
    zr_fuzz::guarded([&] { LogicUtils::TryGetFloat(dic, key, 5); });
    zr_fuzz::guarded([&] { LogicUtils::TryGetBool(dic, key, true); });
    zr_fuzz::guarded([&] { LogicUtils::TryGetString(dic, key, "d"); });
    zr_fuzz::guarded([&] { LogicUtils::TryGetObject(dic, key); });
    zr_fuzz::guarded([&] {
        // fail aborts instead of throwing, so the guard cannot swallow this check.
        const eng::Json list = LogicUtils::TryGetListObject(dic, key);
        if (!list.is_array()) zr_fuzz::fail("TryGetListObject gave no list");
    });
    return 0;
}
