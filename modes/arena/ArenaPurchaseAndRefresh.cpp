/*
 * Lets the local player buy more challenges for today and ask for new opponents. The dialog reads
 * the local ladder record and the configured limit, price and daily default once in OnInit, and
 * the later checks work on those values. A click on purchase passes the local checks first, then
 * goes to the arena module, whose answer either hides the dialog or shows a toast. The refresh
 * object holds no state: it puts up a confirmation and leaves the request to the module.
 */
#include "modes/arena/ArenaPurchaseAndRefresh.h"

#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/arena/ArenaModule.h"
#include "modes/arena/ArenaUi.h"
#include "player/ResourceModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

// ---------------------------------------------------------------- purchase

void ArenaPurchaseChallengeCountDialogCtrl::RegisterMembers(
    eng::rt::ClassBuilder<ArenaPurchaseChallengeCountDialogCtrl>& c) {
    c.method("OnClickPurchaseBtn", &ArenaPurchaseChallengeCountDialogCtrl::OnClickPurchaseBtn);
    c.method("OnClickClose", &ArenaPurchaseChallengeCountDialogCtrl::OnClickClose);
}

std::shared_ptr<ArenaPurchaseChallengeCountDialogCtrl> ArenaPurchaseChallengeCountDialogCtrl::Show() {
    auto dialog = UIDialog::CreateDialog<ArenaPurchaseChallengeCountDialogCtrl>();
    if (!dialog) return nullptr;
    const eng::rt::Args none;
    UIUtils::ShowBlur(dialog, &none);
    return dialog;
}

// The count is derived, not stored: with a daily default of 5 and a total of 7 for today, 2 were
// bought. It needs totalChallengeCountDefault, which is 0 until OnInit has read it.
int32_t ArenaPurchaseChallengeCountDialogCtrl::PurchasedToday() const {
    return localPlayerData ? localPlayerData->TodayTotalChallengeCount() - totalChallengeCountDefault : 0;
}

void ArenaPurchaseChallengeCountDialogCtrl::OnInit() {
    wrapper = UIWrapper::UIWrapper_ArenaPurchaseChallengeCountDialog::CreateWrapper(transform.get());
    auto module = arena_ui::Module();
    localPlayerData = module ? module->LocalArenaPlayerData() : nullptr;
    if (!localPlayerData) eng::log::error("arena purchase: no local ladder record, nothing can be bought");
    // The listeners hold the dialog weakly, so its own buttons do not keep it alive, and a click
    // after its end does nothing.
    std::weak_ptr<ArenaPurchaseChallengeCountDialogCtrl> weak =
        std::static_pointer_cast<ArenaPurchaseChallengeCountDialogCtrl>(shared_from_this());
    if (wrapper->Btn_CloseBtn != nullptr)
        wrapper->Btn_CloseBtn->onClick().add_listener([weak] {
            if (auto d = weak.lock(); d && !IsNone(d)) d->OnClickClose();
        });
    if (wrapper->Btn_PurchaseBtn != nullptr)
        wrapper->Btn_PurchaseBtn->onClick().add_listener([weak] {
            if (auto d = weak.lock(); d && !IsNone(d)) d->OnClickPurchaseBtn();
        });
    purchaseChallengeCountLimit = arena_ui::ConfigInt(kCountLimitKey);
    purchaseChallengeCost = arena_ui::ConfigInt(kCostKey);
    // Has to be read before the bought-times text below, which calls PurchasedToday and would
    // otherwise count the free challenges as bought.
    totalChallengeCountDefault = arena_ui::ConfigInt(kDefaultCountKey);
    arena_ui::SetText(wrapper->Text_Title, LANG(236));
    arena_ui::SetText(wrapper->Text_PurchaseBtn, LANG(237));
    arena_ui::SetText(wrapper->Text_HasPurchaseTimes,
                      CompositeFormat::Format(LANG(238), {std::to_string(PurchasedToday()),
                                                          std::to_string(purchaseChallengeCountLimit)}));
    arena_ui::SetText(wrapper->Text_CostResTipsTextL,
                      CompositeFormat::Format(LANG(239), {"red", std::to_string(purchaseChallengeCost)}));
    arena_ui::SetText(wrapper->Text_CostResTipsTextR, LANG(240));
}

void ArenaPurchaseChallengeCountDialogCtrl::OnClickPurchaseBtn() {
    if (!localPlayerData) {
        eng::log::error("arena purchase: no local ladder record, nothing sent");
        return;
    }
    // Reaching the limit is enough to refuse: with a limit of 3, the third purchase passes at 2
    // bought and a fourth stops here.
    if (PurchasedToday() >= purchaseChallengeCountLimit) {
        arena_ui::Toast(241);
        return;
    }
    // Only that some is held: whether it covers the price is the server's call.
    auto resources = Modules::ResourceModule();
    // A missing resource module counts as holding nothing, so it ends in the same toast as an
    // empty purse.
    auto held = resources ? resources->Find([](const ResourceModel& r) {
        return r.r_type == kCostResType && r.r_id == kCostResId;
    })
                          : nullptr;
    if (!held || held->r_num <= 0) {
        arena_ui::Toast(242);
        return;
    }
    auto module = arena_ui::Module();
    if (!module) return;
    std::weak_ptr<ArenaPurchaseChallengeCountDialogCtrl> weak =
        std::static_pointer_cast<ArenaPurchaseChallengeCountDialogCtrl>(shared_from_this());
    // The answer may come after the player has closed the dialog, hence the weak pointer. On
    // failure the dialog stays open, so the player can try again.
    module->PurchaseChallengeCount([weak](bool success) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        if (success) self->Hide();
        else arena_ui::Toast(243);
    });
}

void ArenaPurchaseChallengeCountDialogCtrl::OnClickClose() { Hide(); }

void ArenaPurchaseChallengeCountDialogCtrl::OnHide() { Dispose(); }

// ---------------------------------------------------------------- refresh object

void ArenaRefreshFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaRefreshFlowItem>& c) { (void)c; }

void ArenaRefreshFlowItem::Begin() {
    // The callback captures nothing and looks the module up when it runs, because the box outlives
    // this flow. The second callback is empty, so declining sends no request.
    AlertManager::ShowModal(
        LANG(205), [] {
            if (auto module = arena_ui::Module()) module->RefreshOpponentList();
        },
        [] {});
    End();
}
