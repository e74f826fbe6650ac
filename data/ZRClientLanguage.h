#pragma once
// The client's language, simplified (cn) or traditional Chinese (tw): chosen at
// start-up from the stored choice or else the device's language, switched on
// the login screen, and the text table `t_language_common` read by key.
#include <cstdint>
#include <string>

#include "engine/assets/widgets.h"
#include "framework/ZRCollections.h"

// The value names are the language codes used in file names ("@tw").
enum class Language : int32_t { cn = 0, tw = 1, End = 2 };

// The entries of the login screen's language selector; an entry's index is
// its Language value.
enum class LanguageShow : int32_t { Simplified = 0, Traditional = 1, End = 2 };

class ZRClientLanguage {
public:
    ZRClientLanguage() = delete;
    using Table = ZRCollections::OrderedMap<std::string, std::string>;

    static constexpr const char* kPrefKey = "SelectLanguage";

    // "cn", "tw".
    static std::string Code(Language lang);
    // "中文简体", "中文繁體".
    static std::string ShowName(LanguageShow entry);

    // Chooses the language (the stored choice, or else the device's) and
    // installs the script model's LANG lookup. Start-up calls it first.
    static void Initialize();
    static Language CurrentLanguage();
    // Opens the database of the new language first (a file that is no
    // database or lacks one of `requiredTables` keeps the current one); only
    // when that succeeds are the language set and the choice stored. A value
    // other than cn or tw is refused with ArgumentOutOfRangeException.
    static void ChangeLanguage(Language lang, const std::string& sqlitePath,
                               const std::vector<std::string>& requiredTables = {});

    // The text of a `t_language_common` key with each "\n" pair made a line
    // break, or the key itself.
    static std::string GetString(const std::string& key);
    // Rebuilds the table from the database; a key stored twice keeps its last text.
    static void LoadData();
    // The loaded table, or null.
    static const Table* clientDicts();

    // Shows the current language's variant of a texture ("a.png" in tw:
    // "a@tw.png") in a raw-image widget.
    static void SetLanguageTexture(eng::RawImage* image, const std::string& path);
};
