#pragma once
// One option of a choice dialog.
#include <string>

#include "engine/json.h"

struct OptionData {
    std::string icon;    // image path; empty for none
    std::string option;  // the label, or a key of the t_language_map table whose text is shown
    bool enable = true;  // stored; the dialog does not read it

    static OptionData Init(std::string icon, std::string option, bool enable) {
        return OptionData{std::move(icon), std::move(option), enable};
    }
    // "icon", "option" and "enable" are all required (FormatError otherwise).
    static OptionData Read(const eng::Json& map);
    eng::Json Write() const;
    friend bool operator==(const OptionData&, const OptionData&) = default;
};
