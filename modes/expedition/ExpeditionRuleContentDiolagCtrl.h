#pragma once
// The expedition's rules as the server sends them, over a blurred screen.
#include <memory>

#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class ExpeditionRuleContentDiolagCtrl : public HotBaseDialog {
    ZR_CLASS(ExpeditionRuleContentDiolagCtrl, HotBaseDialog, "ExpeditionRuleContentDiolagCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Expedition/ExpeditionRuleContentDiolag";
    static constexpr const char* kRuleCmd = "main.logic_expedition.on_getExpeditionRule";

    // ---- set on the template
    eng::Ref<eng::RawImage> RawBg;
    eng::Ref<eng::Text> RulePanleTitleText, RuleContentTitleText, RuleContentText;

    static std::shared_ptr<ExpeditionRuleContentDiolagCtrl> Show();
    void Init();
    // Gone at the end of the frame, without a hide animation.
    void OnClickClose();
};
