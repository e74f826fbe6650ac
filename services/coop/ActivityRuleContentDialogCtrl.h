#pragma once
// The rule text of the current map activity, read once when opened.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class ActivityRuleContentDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ActivityRuleContentDialogCtrl, HotBaseDialog, "ActivityRuleContentDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/ActivityRuleContentDiolag";

    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Text> RulePanleTitleText;
    eng::Ref<eng::Text> RuleContentTitleText;
    eng::Ref<eng::Text> RuleContentText;

    // A new dialog on the default panel, filled; none (logged) without its
    // template. Without a current activity it still opens, empty, as the
    // warning says.
    static std::shared_ptr<ActivityRuleContentDialogCtrl> Show();
    void Init();
    // Destroys the dialog's object.
    void OnClickClose();
};
