/*
 * Opens a panel with the rules of the current activity. Show creates the dialog and runs Init,
 * which takes the activity id from ActivityManager, reads that activity's table row and fills the
 * texts; closing destroys the object.
 */
#include "services/coop/ActivityRuleContentDialogCtrl.h"

#include <exception>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/StringHelper.h"
#include "services/coop/ActivityData.h"
#include "services/coop/ActivityManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

void ActivityRuleContentDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityRuleContentDialogCtrl>& c) {
    using D = ActivityRuleContentDialogCtrl;
    c.field("RawBg", &D::RawBg);
    c.field("RulePanleTitleText", &D::RulePanleTitleText);
    c.field("RuleContentTitleText", &D::RuleContentTitleText);
    c.field("RuleContentText", &D::RuleContentText);
    c.method("OnClickClose", &D::OnClickClose);
}

std::shared_ptr<ActivityRuleContentDialogCtrl> ActivityRuleContentDialogCtrl::Show() {
    auto dialog = LogicUtils::AddHotChild<ActivityRuleContentDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!dialog) return nullptr;
    dialog->Init();
    return dialog;
}

void ActivityRuleContentDialogCtrl::Init() {
    const auto& activity = ActivityManager::Instance().CurAcrivityData();
    if (!activity) {
        eng::log::warning("当前没有活动数据，无法打开规则面板！");
        // Leaves the texts as the template has them and adds no blur, though Show still returns
        // the open dialog.
        return;
    }
    // Stays null after a failed read as well as for an unknown id, so a failed read logs twice and
    // the panel still opens with its titles.
    ZRSqliteRowPtr row;
    try {
        row = ZRSqlite::inst().CacheQueryOne(ActivityData::kTable, {"id"}, {activity->ActivityId()});
    } catch (const std::exception& e) {
        eng::log::error(std::string(ActivityData::kTable) + " cannot be read: " + eng::exception_text(e));
    }
    if (RulePanleTitleText) RulePanleTitleText->text = LANG(75);
    if (RuleContentTitleText) RuleContentTitleText->text = LANG(76);
    const std::string* rule = row ? row->Find("ruleContent") : nullptr;
    if (!row) eng::log::error(std::string(ActivityData::kTable) + " has no row of activity " + activity->ActivityId());
    // A missing row or column clears the text instead of leaving the template's.
    if (RuleContentText) RuleContentText->text = rule ? StringHelper::StoredLineBreaks(*rule) : std::string();
    if (RawBg && gameObject) EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get());
}

void ActivityRuleContentDialogCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}
