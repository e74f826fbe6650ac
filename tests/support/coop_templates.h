#pragma once
// The map activity's dialog templates, with the children their scripts bind.
#include <filesystem>
#include <string>

#include "services/coop/ActivityRuleContentDialogCtrl.h"
#include "services/coop/ActivityTipsPanleCtrl.h"
#include "tests/support/award_templates.h"

namespace testing_support::coop_templates {

namespace tpl = award_templates;

inline tpl::Json RuleContentDialog() {
    using namespace tpl;
    return Node("ActivityRuleContentDiolag",
                {Rect(800, 600),
                 Script("ActivityRuleContentDialogCtrl",
                        {{"RawBg", Ref("bg")},
                         {"RulePanleTitleText", Ref("title")},
                         {"RuleContentTitleText", Ref("contentTitle")},
                         {"RuleContentText", Ref("content")}})},
                {Node("RawBg", {Rect(1920, 1080), Type("RawImage")}, {}, "bg"), Label("RulePanleTitleText", "title"),
                 Label("RuleContentTitleText", "contentTitle"), Label("RuleContentText", "content")});
}

inline tpl::Json TipsPanle() {
    using namespace tpl;
    return Node("ActivityTipsPanle",
                {Rect(300, 80),
                 Script("ActivityTipsPanleCtrl",
                        {{"ActivityStageImg", Ref("stage")},
                         {"ActivityStageImgButton", Ref("stage")},
                         {"ActivityCountDownText", Ref("countDown")},
                         {"FoldButton", Ref("fold")}})},
                {Node("ActivityStageImg", {Rect(), Type("Image"), Type("Button")}, {}, "stage"),
                 Label("ActivityCountDownText", "countDown"),
                 Node("FoldButton", {Rect(40, 40), Type("Image"), Type("Button")}, {}, "fold")});
}

inline void WriteCoopTemplates(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, std::string(ActivityRuleContentDialogCtrl::kPath) + ".prefab", RuleContentDialog());
    tpl::WriteTemplate(store, std::string(ActivityTipsPanleCtrl::kPath) + ".prefab", TipsPanle());
}

}  // namespace testing_support::coop_templates
