#pragma once
// One option of a choice dialog.
#include <string>

struct OptionData {
    std::string icon;    // image path; empty for none
    std::string option;  // the label, or a key of the t_language_map table whose text is shown
    bool enable = true;

    static OptionData Init(std::string icon, std::string option, bool enable) {
        return OptionData{std::move(icon), std::move(option), enable};
    }
    friend bool operator==(const OptionData&, const OptionData&) = default;
};
