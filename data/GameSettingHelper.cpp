#include "data/GameSettingHelper.h"

#include "data/Cookie.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"

namespace {

// A stored text that is no bool gives the default too: the one-time set-up
// reads these, and one bad cookie must not stop it.
bool Parse(const char* key, const std::string& text, bool fallback) {
    try {
        return eng::cs::parse_bool(text);
    } catch (const eng::Exception&) {
        eng::log::warning(std::string("graphics setting ") + key + " is not a bool: " + text);
        return fallback;
    }
}

// An empty or missing value gives the default.
bool ReadSwitch(const char* key, bool fallback) {
    const Cookie::Value v = Cookie::GetPublic(key);
    if (!v || v->empty()) return fallback;
    return Parse(key, *v, fallback);
}

void WriteSwitch(const char* key, bool value) { Cookie::SetPublic(key, value ? "True" : "False"); }

}  // namespace

bool GameSettingHelper::NeedShowEffect() { return ReadSwitch(kNeedShowEffect, true); }
void GameSettingHelper::SetNeedShowEffect(bool value) { WriteSwitch(kNeedShowEffect, value); }

bool GameSettingHelper::IsRealtimeShadow() { return ReadSwitch(kIsRealtimeShadow, false); }
void GameSettingHelper::SetIsRealtimeShadow(bool value) { WriteSwitch(kIsRealtimeShadow, value); }

bool GameSettingHelper::EnableAntiAliasing() {
    if (!Cookie::ExistPublic(kAntiAliasing)) return true;
    return Parse(kAntiAliasing, Cookie::GetPublic(kAntiAliasing).value_or(""), true);
}
void GameSettingHelper::SetEnableAntiAliasing(bool value) { WriteSwitch(kAntiAliasing, value); }
