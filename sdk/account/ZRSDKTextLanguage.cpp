#include "sdk/account/ZRSDKTextLanguage.h"

#include "app/state/ProcessState.h"
#include "engine/ui/widgets.h"
#include "framework/ZRJson.h"

namespace {

std::string TrimmedKey(const std::string& s) {
    const char* space = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(space);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(space) - b + 1);
}

}  // namespace

void ZRSDKTextLanguage::Init(const eng::Json& dicLanguage) {
    auto& table = ProcessState::current().zrsdkTexts;
    table.clear();
    if (!dicLanguage.is_object()) return;
    for (const auto& [key, value] : dicLanguage.items()) table[key] = value.is_null() ? "" : ZRJson::ToText(value);
}

std::string ZRSDKTextLanguage::GetLang(const std::string& langKey) {
    if (langKey.empty()) return "";
    const auto& table = ProcessState::current().zrsdkTexts;
    auto it = table.find(langKey);
    return it == table.end() ? "ERROR_LANG_" + langKey : it->second;
}

void ZRSDKTextLanguage::start() {
    const std::string key = TrimmedKey(LanguageKey);
    if (key.empty()) return;
    if (auto* label = owner().get<eng::Text>()) label->set_text(GetLang(key));
}
