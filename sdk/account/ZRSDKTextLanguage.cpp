/*
 * Holds the account UI's texts in one table inside ProcessState: Init fills it, GetLang reads it,
 * and a label takes its text from it once, so Init has to run before the label starts.
 */
#include "sdk/account/ZRSDKTextLanguage.h"

#include "app/state/ProcessState.h"
#include "engine/ui/widgets.h"
#include "framework/ZRJson.h"
#include "sdk/account/ZRSDKHelper.h"

void ZRSDKTextLanguage::Init(const eng::Json& dicLanguage) {
    auto& table = ProcessState::current().zrsdkTexts;
    table.clear();
    // The table is already cleared here, so input that is no object leaves no old texts behind.
    if (!dicLanguage.is_object()) return;
    for (const auto& [key, value] : dicLanguage.items()) table[key] = value.is_null() ? "" : ZRJson::ToText(value);
}

std::string ZRSDKTextLanguage::GetLang(const std::string& langKey) {
    if (langKey.empty()) return "";
    const auto& table = ProcessState::current().zrsdkTexts;
    auto it = table.find(langKey);
    return it == table.end() ? "ERROR_LANG_" + langKey : it->second;
}

std::string ZRSDKTextLanguage::GetLang(const std::string& langKey, int number) {
    std::string text = GetLang(langKey);
    const std::string n = std::to_string(number);
    // The search resumes behind the inserted number: "#/#" with 5 becomes "5/5".
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + n.size())) text.replace(at, 1, n);
    return text;
}

void ZRSDKTextLanguage::start() {
    const std::string key = ZRSDKHelper::Trim(LanguageKey);
    // A key of nothing but blanks leaves the label's own text in place.
    if (key.empty()) return;
    if (auto* label = owner().get<eng::Text>()) label->set_text(GetLang(key));
}
