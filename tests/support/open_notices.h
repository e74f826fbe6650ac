#pragma once
// The unlock notices open now, read from the open-dialog registry in the
// order they opened: each one's class, its records and its script.
#include <memory>
#include <string>
#include <vector>

#include "services/unlocks/FunctionUnlockNotices.h"
#include "ui/core/HotBaseDialog.h"

namespace testing_support {

struct OpenNotice {
    std::string dialog;  // the dialog's class name
    std::vector<std::string> ids;
    std::shared_ptr<FunctionUnlockDialogBaseCtrl> ctrl;
};

inline std::vector<OpenNotice> OpenNotices() {
    std::vector<OpenNotice> out;
    for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs()) {
        auto notice = std::dynamic_pointer_cast<FunctionUnlockDialogBaseCtrl>(hot.lock());
        if (!notice || IsNone(notice)) continue;
        OpenNotice n{notice->GetClass().full_name, {}, notice};
        for (const auto& r : notice->AllFunctionUnlockConfigDatas()) n.ids.push_back(r ? r->Id() : std::string());
        out.push_back(std::move(n));
    }
    return out;
}

// Closes every open notice at once, as a view change does.
inline void CloseNotices() {
    for (const auto& n : OpenNotices())
        if (n.ctrl->gameObject) eng::destroy_now(*n.ctrl->gameObject);
}

}  // namespace testing_support
