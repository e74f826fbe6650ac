/*
 * Holds the current language and the table of its texts in one shared state. Initialize settles
 * the language from the stored choice or the device, and ChangeLanguage replaces it once the new
 * database has opened. GetString fills the table from the database on first use, and
 * SetLanguageTexture builds the language code into a file name.
 */
#include "data/ZRClientLanguage.h"

#include <memory>

#include "data/ZRResourcesHelper.h"
#include "data/ZRResourcesInternal.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRUtils.h"

namespace {

struct LanguageState {
    Language current = Language::cn;
    // Null until LoadData first runs. Shared, so that a reader can hold the table while LoadData
    // puts a new one in its place.
    std::shared_ptr<ZRClientLanguage::Table> table;
};

LanguageState& L() { return zr_detail::ResettingStatic<LanguageState>(); }

// The stored decimal text of a language.
std::string StoredText(Language lang) { return lang == Language::cn ? "0" : "1"; }

// Any device language other than the two names tested gives tw, "English" included. The result is
// stored at once, so the next start takes it from the preferences and does not ask the device
// again.
Language FromSystemLanguage() {
    const std::string& sys = eng::device::facts().system_language;
    eng::log::info("systemLanguage:" + sys);
    Language lang = (sys == "Chinese" || sys == "ChineseSimplified") ? Language::cn : Language::tw;
    eng::Prefs::set_text(ZRClientLanguage::kPrefKey, StoredText(lang));
    return lang;
}

}  // namespace

std::string ZRClientLanguage::Code(Language lang) {
    switch (lang) {
        case Language::cn: return "cn";
        case Language::tw: return "tw";
        // Language::End gives "2", which is how ChangeLanguage names a refused value in its error
        // text.
        default: return std::to_string(static_cast<int32_t>(lang));
    }
}

std::string ZRClientLanguage::ShowName(LanguageShow entry) {
    switch (entry) {
        case LanguageShow::Simplified: return "中文简体";
        case LanguageShow::Traditional: return "中文繁體";
        default: return std::to_string(static_cast<int32_t>(entry));
    }
}

void ZRClientLanguage::Initialize() {
    HotBehaviour::SetLanguageLookup([](const std::string& key) { return GetString(key); });
    std::string stored = eng::Prefs::get_text(kPrefKey, "");
    if (stored == "0") {
        L().current = Language::cn;
    } else if (stored == "1") {
        L().current = Language::tw;
    } else {
        // Only "0" and "1" name a language; anything else is chosen afresh.
        if (!stored.empty()) eng::log::warning("stored language is not valid, choosing again: " + stored);
        L().current = FromSystemLanguage();
    }
}

Language ZRClientLanguage::CurrentLanguage() { return L().current; }

void ZRClientLanguage::ChangeLanguage(Language lang, const std::string& sqlitePath,
                                      const std::vector<std::string>& requiredTables) {
    if (lang != Language::cn && lang != Language::tw)
        throw eng::ArgumentOutOfRangeError("lang: not a language: " + Code(lang));
    // Comes before both assignments: if it throws, the current language and the stored choice stay
    // as they were.
    ZRSqlite::inst().Init(sqlitePath, requiredTables);
    L().current = lang;
    eng::Prefs::set_text(kPrefKey, StoredText(lang));
}

std::string ZRClientLanguage::GetString(const std::string& key) {
    if (!L().table) LoadData();
    // This handle keeps the table alive while the pointer returned by Find is in use.
    auto table = L().table;
    if (const std::string* text = table->Find(key)) return ZRResourcesInternal::ReplaceAll(*text, "\\n", "\n");
    return key;
}

void ZRClientLanguage::LoadData() {
    auto table = std::make_shared<Table>();
    // The new table is in place before the query, so a GetString call made while it fills does not
    // start a second load.
    L().table = table;
    ZRSqliteTable rows = ZRSqlite::inst().CacheQuery("t_language_common");
    for (const auto& row : *rows) table->Set((*row)["key"], (*row)["name"]);
}

// The pointer does not own the table: do not keep it across LoadData, which lets go of the old
// one.
const ZRClientLanguage::Table* ZRClientLanguage::clientDicts() { return L().table.get(); }

void ZRClientLanguage::SetLanguageTexture(eng::RawImage* image, const std::string& path) {
    std::string ext = eng::assets::extension_of(path);
    std::string result = ZRResourcesInternal::ReplaceAll(path, ext, "") + "@" + Code(CurrentLanguage()) + ext;
    ZRResourcesHelper::LoadTextureToRawImage(image, result, {}, true);
}
