/*
 * Sells extra sweeps for the level open in the sweep dialog and passes the server's answer on.
 * RefreshUI finds the price step, shows the cost and asks for the player's holdings, whose reply
 * sets resIsEnough. OnClickPurchase checks that flag, the limit and purchasable before it sends
 * the request. OnPurchaseReply updates the resources, both other dialogs and then this one, so the
 * next price is ready. The two other dialogs are held weakly, and these steps stop when either is
 * gone.
 */
#include "modes/adventure/AdvPurchaseSweepNumDialogCtrl.h"

#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "modes/adventure/AdvTrainLevelSweepDialogCtrl.h"
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResourceData.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/StyledButtons.h"

namespace {
using train_point::kToastSeconds;
using train_point::SetGrey;

}  // namespace

void AdvPurchaseSweepNumDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvPurchaseSweepNumDialogCtrl>& c) {
    c.field("RawBg", &AdvPurchaseSweepNumDialogCtrl::RawBg);
    c.field("TitleText", &AdvPurchaseSweepNumDialogCtrl::TitleText);
    c.field("PurchaseTipText", &AdvPurchaseSweepNumDialogCtrl::PurchaseTipText);
    c.field("PurchaseBtn", &AdvPurchaseSweepNumDialogCtrl::PurchaseBtn);
    c.field("CloseBtn", &AdvPurchaseSweepNumDialogCtrl::CloseBtn);
    c.field("CostResContainerGo", &AdvPurchaseSweepNumDialogCtrl::CostResContainerGo);
}

// Gives the callbacks a pointer of this class to hold weakly. It needs an owning shared pointer to
// exist already, so it cannot be used in a constructor.
std::shared_ptr<AdvPurchaseSweepNumDialogCtrl> AdvPurchaseSweepNumDialogCtrl::Self() {
    return std::static_pointer_cast<AdvPurchaseSweepNumDialogCtrl>(shared_from_this());
}

std::shared_ptr<AdvPurchaseSweepNumDialogCtrl> AdvPurchaseSweepNumDialogCtrl::Show(
    std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog,
    std::shared_ptr<AdvTrainLevelSweepDialogCtrl> sweepDialog) {
    auto dialog = LogicUtils::AddHotChild<AdvPurchaseSweepNumDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (dialog) dialog->Init(std::move(selectDialog), std::move(sweepDialog));
    return dialog;
}

// Meant to run once per dialog, since a second call would add both button listeners again. The two
// dialogs are stored first because RefreshUI at the end reads them.
void AdvPurchaseSweepNumDialogCtrl::Init(std::shared_ptr<AdvTrainPointLevelSelectDialogCtrl> selectDialog,
                                         std::shared_ptr<AdvTrainLevelSweepDialogCtrl> sweepDialog) {
    advTrainPointLevelSelectDialogCtrl = selectDialog;
    advTrainLevelSweepDialogCtrl = sweepDialog;
    std::weak_ptr<AdvPurchaseSweepNumDialogCtrl> self = Self();
    if (PurchaseBtn)
        PurchaseBtn->on_click.add_listener([self] {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnClickPurchase();
        });
    if (CloseBtn)
        CloseBtn->on_click.add_listener([self] {
            if (auto s = self.lock(); s && !IsNone(s)) s->HideDialog();
        });
    eng::guarded("AdvPurchaseSweepNumDialog blur", [&] { EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get()); });
    RefreshUI();
}

// With 3 steps, 0 used gives step 1, while 5 used gives min(6, 3) = 3, the last price again. The
// sum is done in 64 bits so that the largest used count cannot overflow. RefreshUI looks the
// result up as a key, which relies on the steps being numbered from 1 without gaps.
int32_t AdvPurchaseSweepNumDialogCtrl::PriceStep(int32_t used, size_t steps) {
    return std::min<int64_t>(static_cast<int64_t>(used) + 1, static_cast<int64_t>(steps));
}

std::string AdvPurchaseSweepNumDialogCtrl::CostAwardStr(const AwardData::List& awards) {
    std::string text;
    for (const auto& award : awards) {
        if (!award) continue;
        // Awards are not set apart from each other: (1, 2, 50) and (3, 0, 7) become
        // "1,2,50,3,0,7", to be read in groups of three. The text is empty only before the very
        // first number, so no comma leads.
        for (int64_t n : {static_cast<int64_t>(award->ResType), static_cast<int64_t>(award->ResId), award->Count})
            text += (text.empty() ? "" : ",") + std::to_string(n);
    }
    return text;
}

// Runs on opening and again after each purchase, so it has to rebuild everything that depends on
// the used count.
void AdvPurchaseSweepNumDialogCtrl::RefreshUI() {
    auto select = advTrainPointLevelSelectDialogCtrl.lock();
    auto sweep = advTrainLevelSweepDialogCtrl.lock();
    if (!select || IsNone(select) || !sweep || IsNone(sweep) || !sweep->CurTrainLevelData()) return;
    const int32_t used = sweep->CurTrainLevelData()->PurchaseNumUsed;
    const int32_t max = select->ThisTrainPointMaxPurchaseNum();
    if (TitleText)
        TitleText->set_text(CompositeFormat::FillPlaceholders(LANG(90), {kColor, std::to_string(select->SinglePurchaseTrainNum())}));
    // The caption is set only if the button is a ZrCommonButton; a missing button or another kind
    // gives null and is passed over.
    if (auto* b = dynamic_cast<ZrCommonButton*>(PurchaseBtn.get())) b->set_ButtonTextStr(LANG(91));
    if (PurchaseTipText) PurchaseTipText->set_text(CompositeFormat::FillPlaceholders(LANG(92), {kColor, std::to_string(max - used)}));
    // Removes the cost items of the previous run, which would otherwise stay beside the new ones.
    train_point::ClearChildren(CostResContainerGo.get());
    // Stays false through both early returns below, so a click is refused unless this run found a
    // price.
    purchasable = false;
    if (used >= max) {
        SetGrey(PurchaseBtn, true);
        return;
    }
    const auto& steps = select->PurchaseConfigDic();
    const auto found = steps.find(PriceStep(used, steps.size()));
    if (found == steps.end()) {
        // No price for this purchase: nothing can be bought.
        eng::log::error("训练点" + select->CurTrainPointId() + "没有购买扫荡次数的价格配置");
        SetGrey(PurchaseBtn, true);
        return;
    }
    purchasable = true;
    // Kept in a member because it is read again later: by the holdings reply below and by the
    // purchase request.
    curPurchaseCostAwardList = found->second;
    std::vector<std::vector<int>> query;
    for (const auto& award : curPurchaseCostAwardList) {
        if (!award) continue;
        if (CostResContainerGo)
            ResCostItem::Show(&CostResContainerGo->transform(), *award, false, true, true, true);
        query.push_back({static_cast<int>(award->ResType), award->ResId, static_cast<int>(award->Count)});
    }
    std::weak_ptr<AdvPurchaseSweepNumDialogCtrl> self = Self();
    UtilResManager::GetMyRes(
        query,
        [self](const std::vector<std::shared_ptr<ResourceData>>& records) {
            // The reply may arrive after the dialog is gone, in which case it is dropped.
            auto s = self.lock();
            if (!s || IsNone(s)) return;
            SetGrey(s->PurchaseBtn, false);
            // Starts from "enough" and lets a single shortfall turn it off. A cost of 50 against
            // 49 held is short; exactly 50 is enough.
            s->resIsEnough = true;
            for (const auto& record : records) {
                if (!record) continue;
                for (const auto& award : s->curPurchaseCostAwardList)
                    if (award && static_cast<int>(award->ResType) == record->type() && award->ResId == record->id() &&
                        award->Count > record->num()) {
                        s->resIsEnough = false;
                        SetGrey(s->PurchaseBtn, true);
                    }
            }
        },
        [](const std::string& error) { eng::log::error(error); }, true);
}

// Repeats the conditions behind the grey button and tells the player which one failed: resources
// first, then the purchase limit. A missing price is only logged.
void AdvPurchaseSweepNumDialogCtrl::OnClickPurchase() {
    auto select = advTrainPointLevelSelectDialogCtrl.lock();
    auto sweep = advTrainLevelSweepDialogCtrl.lock();
    if (!select || IsNone(select) || !sweep || IsNone(sweep) || !sweep->CurTrainLevelData()) return;
    // The reference points into the sweep dialog's data; the local sweep pointer keeps that dialog
    // alive while the request is built.
    const TrainPointLevelData& level = *sweep->CurTrainLevelData();
    if (!resIsEnough) {
        AlertManager::ShowMini(LANG(93), kToastSeconds);
        return;
    }
    if (level.PurchaseNumUsed >= select->ThisTrainPointMaxPurchaseNum()) {
        AlertManager::ShowMini(LANG(94), kToastSeconds);
        return;
    }
    if (!purchasable) {
        eng::log::error("训练点" + select->CurTrainPointId() + "没有购买扫荡次数的价格配置");
        return;
    }
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<AdvPurchaseSweepNumDialogCtrl> self = Self();
    // Nothing is changed locally when the request goes out; counts and resources move only in
    // OnPurchaseReply. The price sent comes from the same list RefreshUI put on display.
    rpc->RpcWait(
        kPurchaseCmd,
        eng::Json{{"trainPointId", select->CurTrainPointId()},
                  {"trainLevelId", level.Id},
                  {"addNum", select->SinglePurchaseTrainNum()},
                  {"costAwardStr", CostAwardStr(curPurchaseCostAwardList)}},
        [self](const eng::Json& reply) {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnPurchaseReply(reply);
        },
        [](const std::string& error) { eng::log::error(error); });
}

void AdvPurchaseSweepNumDialogCtrl::OnPurchaseReply(const eng::Json& reply) {
    // A reply without the level's new counts is treated as a failed purchase: it is logged, and no
    // dialog or resource changes.
    if (!reply.is_object() || !reply.contains("updateTrainLevelInfo")) {
        eng::log::warning("购买失败！");
        return;
    }
    auto select = advTrainPointLevelSelectDialogCtrl.lock();
    auto sweep = advTrainLevelSweepDialogCtrl.lock();
    if (!select || IsNone(select) || !sweep || IsNone(sweep) || !sweep->CurTrainLevelData()) return;
    // Combines the level as the sweep dialog holds it with the counts from the reply; both other
    // dialogs then get this same result.
    auto level = TrainPointLevelData::UpdateDynamicData(*sweep->CurTrainLevelData(), reply["updateTrainLevelInfo"]);
    // The cost is handled apart from the counts: if it is absent, only a warning is logged and the
    // dialogs are still refreshed.
    if (reply.contains("costAward")) {
        ResourceSystem::DeserializeResourceByNetRst(reply["costAward"], false);
        if (auto banner = HeadBannerCtrl::inst()) banner->PlayMultiResChangeAnimForResRst({0, 0, 0}, reply["costAward"]);
    } else {
        eng::log::warning("没有正常返回资源消耗信息");
    }
    // The sweep dialog gets the new level before this dialog's own RefreshUI, which reads the used
    // count from there. When a purchase takes the count from 1 to 2, the next price shown is step
    // 3, if that many are configured.
    sweep->RefreshUI(level);
    select->RefreshTrainLevelInfo(level);
    RefreshUI();
    AlertManager::ShowMini(LANG(95), kToastSeconds);
}
