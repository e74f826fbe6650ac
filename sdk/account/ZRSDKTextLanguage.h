#pragma once
// The account service's texts for the native account UI: a table the login
// and pay flows fill from the service, and, as a component on a text label,
// the key whose text the label shows from its start on.
#include <string>

#include "engine/json.h"
#include "engine/scene.h"

class ZRSDKTextLanguage : public eng::Behaviour {
public:
    ZRSDKTextLanguage() : eng::Behaviour(0) {}
    ENG_CLONEABLE(ZRSDKTextLanguage)

    std::string LanguageKey;

    // Replaces the table by the map's entries, each value as text.
    static void Init(const eng::Json& dicLanguage);
    // "" for ""; "ERROR_LANG_" + the key for a key the table lacks.
    static std::string GetLang(const std::string& langKey);
    // The key's text with every "#" replaced by the number.
    static std::string GetLang(const std::string& langKey, int number);

protected:
    // Only here: a label shows the table as it was when it started.
    void start() override;
};
