/*
 * Shows a dialog whose titles are set at once and whose rule text is filled in when the server
 * replies. Show creates it under the default panel and Init sends the request; closing destroys
 * the object, and a reply that comes later is dropped.
 */
#include "modes/expedition/ExpeditionRuleContentDiolagCtrl.h"

#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/StringHelper.h"
#include "net/RpcClient.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

void ExpeditionRuleContentDiolagCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionRuleContentDiolagCtrl>& c) {
    c.field("RawBg", &ExpeditionRuleContentDiolagCtrl::RawBg);
    c.field("RulePanleTitleText", &ExpeditionRuleContentDiolagCtrl::RulePanleTitleText);
    c.field("RuleContentTitleText", &ExpeditionRuleContentDiolagCtrl::RuleContentTitleText);
    c.field("RuleContentText", &ExpeditionRuleContentDiolagCtrl::RuleContentText);
    // Registered by name because Init attaches no click listener for closing.
    c.method("OnClickClose", &ExpeditionRuleContentDiolagCtrl::OnClickClose);
}

std::shared_ptr<ExpeditionRuleContentDiolagCtrl> ExpeditionRuleContentDiolagCtrl::Show() {
    auto dialog = LogicUtils::AddHotChild<ExpeditionRuleContentDiolagCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    // Init needs the created object for its widgets and its weak pointer; null is returned when
    // creation failed.
    if (dialog) dialog->Init();
    return dialog;
}

void ExpeditionRuleContentDiolagCtrl::Init() {
    if (RulePanleTitleText) RulePanleTitleText->set_text(LANG(75));
    if (RuleContentTitleText) RuleContentTitleText->set_text(LANG(490));
    std::weak_ptr<ExpeditionRuleContentDiolagCtrl> weak =
        std::static_pointer_cast<ExpeditionRuleContentDiolagCtrl>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kRuleCmd, eng::Json::object(),
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            // The text widget is tested last, since it can only be reached through a dialog that
            // still exists.
            if (!self || IsNone(self) || !self->RuleContentText) return;
            self->RuleContentText->set_text(StringHelper::StoredLineBreaks(LogicUtils::TryGetString(reply, "state")));
        },
        [](const std::string& error) { eng::log::error(std::string(kRuleCmd) + " failed: " + error); });
    eng::guarded("ExpeditionRuleContentDiolag blur", [&] { EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get()); });
}

void ExpeditionRuleContentDiolagCtrl::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}
