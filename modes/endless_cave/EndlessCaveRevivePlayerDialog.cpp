/*
 * Offers a revival after a death and reports the decision through two callbacks. A showing
 * compares the revivals already used with the free count from t_config: below it the confirm
 * button is free, otherwise the price and a count-down to the reset are shown, which Update
 * renews. OnInit turns the price into the text that CanPay checks, so the arguments have to be set
 * before it runs. Confirming runs the revive callback and sets clickRevive; a hide without that
 * flag runs the give-up callback, if there is one.
 */
#include "modes/endless_cave/EndlessCaveRevivePlayerDialog.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/Modules.h"
#include "framework/TransformHelper.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "net/RpcClient.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/EndlessCave.h"
#include "ui/widgets/UIButton.h"

namespace {

constexpr int kReviveLangTimeLeft = 623;
constexpr int kReviveLangFreeLeft = 624;
constexpr int kReviveLangFreeButton = 628;
constexpr int kReviveLangPaidButton = 629;
constexpr int kReviveLangContent = 789;
constexpr int kReviveLangCannotPay = 93;
constexpr eng::Color kReviveRed{1, 0, 0, 1};

// Gives 0 while there is no RpcClient; a reset time of 0 or more is then not below it, so OnShown
// asks for no reload.
int64_t ReviveServerTime() {
    RpcClient* rpc = RpcClient::inst();
    return rpc ? rpc->ServerTime() : 0;
}

}  // namespace

EndlessCaveRevivePlayerDialog::EndlessCaveRevivePlayerDialog() = default;
EndlessCaveRevivePlayerDialog::~EndlessCaveRevivePlayerDialog() = default;

// The numbers are positions in the argument list of a showing: price, revive, give up. The scene's
// OpenReviveDialog builds its list in this order, so neither side can be reordered alone.
void EndlessCaveRevivePlayerDialog::RegisterMembers(eng::rt::ClassBuilder<EndlessCaveRevivePlayerDialog>&) {
    UIParamAttribute::Mark(0, &EndlessCaveRevivePlayerDialog::resurgenceCost, "resurgenceCost");
    UIParamAttribute::Mark(1, &EndlessCaveRevivePlayerDialog::callbackRevive, "callbackRevive");
    UIParamAttribute::Mark(2, &EndlessCaveRevivePlayerDialog::callbackGiveup, "callbackGiveup");
}

std::string EndlessCaveRevivePlayerDialog::CountDownText(int64_t seconds) {
    // With 3725 seconds this gives 01:02:05: 3725 / 3600 is 1, the remaining 125 / 60 is 2, and
    // 3725 % 60 is 5. Hours are not wrapped into days, so 90000 seconds read 25:00:00.
    const int64_t r = std::max<int64_t>(seconds, 0);
    return LANG(kReviveLangTimeLeft) +
           fmt::format("<color=#018730> {:02}:{:02}:{:02} </color>", r / 3600, r % 3600 / 60, r % 60);
}

void EndlessCaveRevivePlayerDialog::OnInit() {
    dic = ZRSqlite::inst().CacheQueryOne("t_config", "key", kFreeCountKey);
    wrapper = UIWrapper::UIWrapper_EndlessCaveRevivePlayerDialog::CreateWrapper(transform.get());
    set_content(wrapper->gameObject.get());
    // A default resource type stands for no price: res then stays empty and CanPay refuses. Type
    // 2, id 5 and count 10 would give "2,5,10".
    if (resurgenceCost.ResType != ResourceType{})
        res = std::to_string(static_cast<int>(resurgenceCost.ResType)) + "," + std::to_string(resurgenceCost.ResId) + "," +
              std::to_string(resurgenceCost.Count);
    // The buttons' listeners hold the dialog weakly; the dialog owns the wrapper, and a strong
    // capture could keep both alive through each other.
    std::weak_ptr<EndlessCaveRevivePlayerDialog> weak =
        std::static_pointer_cast<EndlessCaveRevivePlayerDialog>(shared_from_this());
    if (auto* confirm = wrapper->CofirmBtn.get())
        confirm->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickConfirm();
        });
    // Cancelling needs no callback of its own: clickRevive is still false, so OnHide runs the
    // give-up callback.
    if (auto* cancel = wrapper->CanleBtn.get())
        cancel->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
        });
    if (wrapper->Text_ContentText) wrapper->Text_ContentText->set_text(LANG(kReviveLangContent));
}

// A missing row, a missing value and a value that is no number all end in the warning and 0, which
// leaves only the paid revival.
int EndlessCaveRevivePlayerDialog::FreeCount() const {
    const std::string* value = dic ? dic->Find("value") : nullptr;
    try {
        if (value) return eng::cs::parse_int32(*value);
    } catch (const eng::Exception&) {
    }
    eng::log::warning(std::string("EndlessCaveRevivePlayerDialog: no free revival count in t_config ") + kFreeCountKey);
    return 0;
}

// With 3 free revivals, 2 used still leave one, while 3 used leave none.
bool EndlessCaveRevivePlayerDialog::FreeLeft() const {
    auto cave = Modules::EndlessCaveModule();
    return cave->ReviveCount() < FreeCount();
}

bool EndlessCaveRevivePlayerDialog::CanPay() const {
    // Without a price there is nothing to pay with.
    if (res.empty()) {
        eng::log::warning("EndlessCaveRevivePlayerDialog: the revival has no price");
        return false;
    }
    auto resources = Modules::ResourceModule();
    return resources && resources->CheckResourceEnough(res);
}

void EndlessCaveRevivePlayerDialog::OnShown() {
    // The same dialog object is shown again and again; a true left from an earlier revival would
    // make OnHide skip the give-up callback.
    clickRevive = false;
    auto cave = Modules::EndlessCaveModule();
    // The reload is not waited for: the dialog shows what the module has now.
    if (cave->NextResetTime() < ReviveServerTime()) cave->GetPlayerEndlessCaveData({}, false);
    if (!wrapper) return;
    const int free = FreeCount();
    const int used = cave->ReviveCount();
    // With 3 free and 1 used the text says 2. Counting is switched off here so that Update does
    // not write a time into the text just emptied.
    if (used < free) {
        counting = false;
        if (wrapper->Text_ReviveTimeText) wrapper->Text_ReviveTimeText->set_text("");
        if (wrapper->Text_ReviveCount)
            wrapper->Text_ReviveCount->set_text(LANG(kReviveLangFreeLeft) + "  <color=#018730>" +
                                                std::to_string(free - used) + "</color>");
        if (auto* confirm = wrapper->CofirmBtn.get()) confirm->set_title(LANG(kReviveLangFreeButton));
        return;
    }
    if (wrapper->Text_ReviveCount) wrapper->Text_ReviveCount->set_text("");
    counting = true;
    // Written once at once, so the text does not stay empty until the first tick.
    ShowCountDown();
    if (wrapper->GO_CostContainer) {
        // Paid showings share one container; without clearing it the cost items of earlier
        // showings would pile up.
        TransformHelper::DestroyAllChildren(wrapper->GO_CostContainer->transform(), true);
        costItem = ResCostItem::Show(&wrapper->GO_CostContainer->transform(), resurgenceCost, false, true, true, true);
        if (costItem) {
            if (!CanPay() && costItem->txtCount) costItem->txtCount->set_color(kReviveRed);
            if (auto* rect = costItem->rectTransform()) rect->set_anchored_position({0, 0});
        }
    }
    if (auto* confirm = wrapper->CofirmBtn.get()) confirm->set_title(LANG(kReviveLangPaidButton));
}

void EndlessCaveRevivePlayerDialog::ShowCountDown() {
    auto cave = Modules::EndlessCaveModule();
    if (wrapper && wrapper->Text_ReviveTimeText)
        wrapper->Text_ReviveTimeText->set_text(CountDownText(int64_t{cave->NextResetTime()} - ReviveServerTime()));
}

void EndlessCaveRevivePlayerDialog::Update() {
    UIDialog::Update();
    // The tick is asked only while a paid offer is on screen, as the tests before it stop the
    // evaluation.
    if (counting && shown() && tick.Tick()) ShowCountDown();
}

void EndlessCaveRevivePlayerDialog::OnClickConfirm() {
    // Checked again at the click, because the revive count and the resources may have changed
    // since the dialog was shown.
    if (!FreeLeft() && !CanPay()) {
        AlertManager::ShowMini(LANG(kReviveLangCannotPay), 1.7f);
        return;
    }
    // The callback has to run before Hide, because OnHide clears it, and the flag has to be set
    // before Hide, because OnHide reads it.
    if (callbackRevive) callbackRevive();
    clickRevive = true;
    Hide();
}

void EndlessCaveRevivePlayerDialog::OnHide() {
    counting = false;
    // The give-up callback is taken out and the members are cleared before it runs, so arguments
    // set by the callback for a new showing are not wiped afterwards.
    ZRCallBackVoid giveup = std::move(callbackGiveup);
    callbackRevive = {};
    callbackGiveup = {};
    if (!clickRevive && giveup) giveup();
}
