/*
 * Runs a fund panel that joins configured award rows with their server states and lets the player
 * claim awards or buy the fund. Init loads the rows, requests the states, attaches the row
 * renderer and arms the purchase buttons; the reply then sets the grid's count. Rows are addressed
 * by their index in fundDatas, while states are found by id in fundInfos. A claim updates the
 * counters and plays the row's animation without a new request, whereas a completed order requests
 * the states again. Callbacks hold the panel weakly and do nothing once it is gone.
 */
#include "services/activity/ActivityGrowFundCtrl.h"

#include <algorithm>

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "framework/CompositeFormat.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "player/shop/RechargeOrder.h"
#include "ui/alerts/AlertManager.h"
#include "ui/lists/UIGrid.h"

namespace {

// Switches the object that owns the image, so its children go with it; an unassigned image is
// ignored.
void GrowFundShow(const eng::Ref<eng::Image>& image, bool shown) {
    if (image) image->owner().set_active(shown);
}

// Clears the holder before parsing, so an empty award text leaves it empty. Of several awards,
// just the first is shown.
void GrowFundPlaceFirst(const eng::Ref<eng::SceneObject>& holder, const std::string& awardText) {
    if (!holder) return;
    LogicUtils::ClearAllOldContents(holder->transform(), true);
    AwardList awards = ActivityLobbyPanel::AwardsOf(awardText);
    if (!awards.empty())
        AwardResItemCtrl::Show(&holder->transform(), awards.front(), true, nullptr, true, false, true, nullptr);
}

// A null row and a missing column both give an empty string, so callers need one test for "no
// value".
std::string GrowFundCell(const ZRSqliteRowPtr& row, const char* column) {
    const std::string* cell = row ? row->Find(column) : nullptr;
    return cell ? *cell : std::string();
}

}  // namespace

// The id stays text because it is the key of fundInfos and is compared with the id cell of the
// configured row.
FundAwardInfo FundAwardInfo::Parse(const eng::Json& map) {
    FundAwardInfo info;
    info.id = ActivityLobbyPanel::TextOf(map, "id");
    info.isUnlock = ActivityLobbyPanel::FlagOf(map, "isUnlock");
    info.received_base = ActivityLobbyPanel::FlagOf(map, "received_base");
    info.received_up = ActivityLobbyPanel::FlagOf(map, "received_up");
    return info;
}

// ---------------------------------------------------------------- the row widget

void FundAwardItemCtrl::RegisterMembers(eng::rt::ClassBuilder<FundAwardItemCtrl>& c) {
    // The names are literals: renaming a C++ member does not change the name it is registered
    // under.
    c.field("questDesc", &FundAwardItemCtrl::questDesc);
    c.field("baseAwardBtn", &FundAwardItemCtrl::baseAwardBtn);
    c.field("upgradeAwardBtn", &FundAwardItemCtrl::upgradeAwardBtn);
    c.field("GO_baseAward", &FundAwardItemCtrl::GO_baseAward);
    c.field("GO_upgradeAward", &FundAwardItemCtrl::GO_upgradeAward);
    c.field("lockImg_base", &FundAwardItemCtrl::lockImg_base);
    c.field("lockImg_upgrade", &FundAwardItemCtrl::lockImg_upgrade);
    c.field("maskImg_base", &FundAwardItemCtrl::maskImg_base);
    c.field("maskImg_upgrade", &FundAwardItemCtrl::maskImg_upgrade);
}

void FundAwardItemCtrl::PlayReceivedAnim(const eng::Ref<eng::Image>& mark) {
    if (!mark) return;
    eng::Transform& t = mark->owner().transform();
    // Must come before the scale is read, because rest is taken from the live transform. Read in
    // mid-tween at 2, it would start the mark at 6 and leave it at 2 for good.
    eng::tween::kill_target(t, true);
    mark->owner().set_active(true);
    const eng::Vec3 rest = t.local_scale();
    t.set_local_scale({rest.x * 3, rest.y * 3, rest.z * 3});
    eng::tween::scale(t, rest, kMarkSeconds);
    // The mark's scaling is already running here; a row without an object merely misses the fade.
    if (!gameObject) return;
    // An existing group is reused, so claiming base and then upgrade on one row does not add a
    // second. Its alpha covers the whole row, not just the mark.
    eng::CanvasGroup* group = gameObject->get<eng::CanvasGroup>();
    if (!group) group = &gameObject->add<eng::CanvasGroup>();
    group->alpha = 0;
    eng::tween::fade(*group, 1, kMarkSeconds);
}

// ---------------------------------------------------------------- the panel

void ActivityGrowFundCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityGrowFundCtrl>& c) {
    c.field("titleImg", &ActivityGrowFundCtrl::titleImg);
    c.field("awardGrids", &ActivityGrowFundCtrl::awardGrids);
    c.field("purchaseBtn", &ActivityGrowFundCtrl::purchaseBtn);
    c.field("timeText", &ActivityGrowFundCtrl::timeText);
    c.field("descText", &ActivityGrowFundCtrl::descText);
    c.field("desc_upgrade", &ActivityGrowFundCtrl::desc_upgrade);
    c.field("desc_upgrade_lock", &ActivityGrowFundCtrl::desc_upgrade_lock);
    c.field("countDownTxt", &ActivityGrowFundCtrl::countDownTxt);
    c.field("scrollView", &ActivityGrowFundCtrl::scrollView);
}

std::shared_ptr<ActivityGrowFundCtrl> ActivityGrowFundCtrl::Show(int32_t fundID, const std::string& goodsID,
                                                                 const std::string& desc, eng::Transform* parent,
                                                                 const std::string& startDate,
                                                                 const std::string& endDate) {
    auto panel = Place<ActivityGrowFundCtrl>(parent, kPath);
    // When nothing could be placed, Init is skipped and the caller receives null.
    if (panel) panel->Init(fundID, goodsID, desc, startDate, endDate);
    return panel;
}

void ActivityGrowFundCtrl::Init(int32_t fundID, const std::string& goods, const std::string& description,
                                const std::string& start, const std::string& end) {
    if (titleImg) ZRResourcesHelper::LoadTextureToRawImage(titleImg.get(), kTitlePicture);
    curFundID = fundID;
    goodsID = goods;
    desc = description;
    startDate = start;
    endDate = end;
    if (descText) descText->text = desc;
    // The period label keeps its present text unless both dates are given and both convert to
    // non-empty text. The two are joined into one argument, so the text has a single placeholder
    // to fill.
    if (!startDate.empty() && !endDate.empty()) {
        const std::string pattern = ZRUtilTime::MonthDayPattern();
        const std::string from = DeviceText(startDate, pattern), to = DeviceText(endDate, pattern);
        if (timeText && !from.empty() && !to.empty())
            timeText->text = CompositeFormat::FillPlaceholders(LANG(kWindowText), {from + "-" + to});
    }
    fundDatas.clear();
    for (const ZRSqliteRowPtr& row : ZRSqlite::inst().CacheQuery(kAwardTable, "fundID", std::to_string(fundID))) {
        // Filled by position: the cells must follow the field order of FundAwardData. All five are
        // strings, so a swapped pair would still compile.
        FundAwardData d{GrowFundCell(row, "id"), GrowFundCell(row, "desc"), GrowFundCell(row, "condition"),
                        GrowFundCell(row, "baseReward"), GrowFundCell(row, "upgradeReward")};
        // Rows without a condition are dropped, so an index here is not a table position. With
        // rows A, B and C where B has no condition, C gets index 1, and rendering and claiming
        // both use that 1.
        if (!d.condition.empty()) fundDatas.push_back(std::move(d));
    }
    GetFundInfos();
    if (auto grid = awardGrids.lock()) {
        const auto weak = WeakAs<ActivityGrowFundCtrl>();
        // The listener is added, not replaced, so Init should run once per panel: a second one
        // would draw and count each row twice.
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            auto* row = dynamic_cast<FundAwardItemCtrl*>(item);
            if (self && !IsNone(self) && row) self->RenderRow(index, *row);
        });
    }
    ArmPurchase();
}

// Looks up the goods row and gives the buy button and the upgrade lock the same purchase action. A
// missing row and an unreadable price are treated alike: logged, with both buttons disabled.
void ActivityGrowFundCtrl::ArmPurchase() {
    rechargeInfo = ZRSqlite::inst().CacheQueryOne(kGoodsTable, "id", goodsID);
    const bool priced = rechargeInfo && RechargeOrder::ParsePrice(GrowFundCell(rechargeInfo, "costMoney")).has_value();
    if (!priced) eng::log::error("growth fund: goods \"" + goodsID + "\" has no priced row in t_recharge_shop");
    const auto weak = WeakAs<ActivityGrowFundCtrl>();
    for (const Hot<UIButton>& h : {purchaseBtn, desc_upgrade_lock}) {
        auto button = h.lock();
        if (!button) continue;
        // Cleared first, so arming again does not make one click open two confirmations.
        button->onClick().remove_all_listeners();
        // Without a price nothing can be ordered: both entry points stay off.
        button->set_enable(priced);
        if (!priced) continue;
        button->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Purchase();
        });
    }
    // The title needs the row but not a valid price. A currency cell of "$" and a costMoney cell
    // of "30" give "$30".
    if (auto button = purchaseBtn.lock(); button && rechargeInfo)
        button->set_title(GrowFundCell(rechargeInfo, "currency") + GrowFundCell(rechargeInfo, "costMoney"));
}

// Drops the old states before asking, so until a reply arrives a drawn row falls back to locked
// and not taken. A failed request leaves them empty and does not touch the grid's count.
void ActivityGrowFundCtrl::GetFundInfos() {
    fundInfos.clear();
    rechargeInfo = ZRSqlite::inst().CacheQueryOne(kGoodsTable, "id", goodsID);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(kInfoCmd) + ": no server connection");
    const auto weak = WeakAs<ActivityGrowFundCtrl>();
    rpc->RpcWait(
        kInfoCmd, {{"fundID", curFundID}, {"goodsID", goodsID}},
        ZRCallBackobject([weak](const eng::Json& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnFundInfo(data);
        }),
        ZRCallBackString([](const std::string& error) { Toast(error); }));
}

// Sets the purchase flag, the states and the counters before the grid's count, because RenderRow
// reads or changes all of them.
void ActivityGrowFundCtrl::OnFundInfo(const eng::Json& data) {
    hasBuy = FlagOf(data, "hasBuy");
    if (auto lock = desc_upgrade_lock.lock(); lock && lock->gameObject) lock->gameObject->set_active(!hasBuy);
    if (desc_upgrade) desc_upgrade->set_active(hasBuy);
    for (const eng::Json* m : MapsOf(data, "fundinfos", kInfoCmd)) {
        FundAwardInfo info = FundAwardInfo::Parse(*m);
        // Assignment by id: if the reply repeats an id, the last entry wins.
        fundInfos[info.id] = info;
    }
    if (auto button = purchaseBtn.lock(); button && button->gameObject) button->gameObject->set_active(!hasBuy);
    // Each drawing counts its own rows: a refill after a delivery starts again.
    canRcvCount_base = canRcvCount_up = 0;
    // The smaller size wins: 10 configured rows and 8 states give 8 grid rows, showing fundDatas 0
    // to 7.
    if (auto grid = awardGrids.lock())
        grid->set_Count(static_cast<int>(std::min(fundInfos.size(), fundDatas.size())));
    SlideIn(scrollView, {kSlideDistance, 0, 0}, kSlideSeconds);
}

// Draws one grid row from its configured data and server state, and adds its claimable awards to
// the counters that ReceiveAward later lowers.
void ActivityGrowFundCtrl::RenderRow(int index, FundAwardItemCtrl& item) {
    if (index < 0 || index >= static_cast<int>(fundDatas.size())) return;
    const FundAwardData& row = fundDatas[index];
    auto found = fundInfos.find(row.id);
    // A row the server did not mention gets the default state: locked, with nothing taken.
    const FundAwardInfo state = found != fundInfos.end() ? found->second : FundAwardInfo{};
    if (item.questDesc) item.questDesc->text = row.desc;
    auto base = item.baseAwardBtn.lock();
    auto up = item.upgradeAwardBtn.lock();
    // A reused row still carries handlers bound to its earlier index; left in place, a click would
    // claim that row's award too.
    if (base) base->onClick().remove_all_listeners();
    if (up) up->onClick().remove_all_listeners();
    const auto weak = WeakAs<ActivityGrowFundCtrl>();
    // Builds a click handler with its own copy of the index. The type is kept as a bare pointer,
    // which works because the callers pass string literals; a temporary string's text would not
    // live long enough.
    auto take = [weak, index](const char* type) {
        return [weak, index, type] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ReceiveAward(index, type);
        };
    };
    auto tip = [] { Toast(LANG(kLockedTip)); };
    // The upgrade award can be claimed when the row is unlocked and the fund is bought; otherwise
    // its button shows the locked tip. The base award needs just the unlock.
    if (state.isUnlock) {
        GrowFundShow(item.lockImg_base, false);
        if (base) base->onClick().add_listener(take("base"));
        if (hasBuy) {
            GrowFundShow(item.lockImg_upgrade, false);
            if (up) up->onClick().add_listener(take("up"));
        } else if (up) {
            up->onClick().add_listener(tip);
        }
        // Three unlocked rows with one base award taken add 2 here. With no upgrade award taken
        // they add 3 below if the fund is bought, and 0 if not.
        if (!state.received_base) ++canRcvCount_base;
        if (hasBuy && !state.received_up) ++canRcvCount_up;
    } else if (up) {
        up->onClick().add_listener(tip);
    }
    GrowFundShow(item.maskImg_base, state.received_base);
    GrowFundShow(item.maskImg_upgrade, state.received_up);
    // Rows are reused: each holder loses what an earlier drawing put there.
    GrowFundPlaceFirst(item.GO_baseAward, row.baseReward);
    GrowFundPlaceFirst(item.GO_upgradeAward, row.upgradeReward);
    // With no upgrade award there is nothing to lock, so the lock is hidden even on a locked row.
    if (row.upgradeReward.empty()) GrowFundShow(item.lockImg_upgrade, false);
}

// Sends the row's id and the award type. The counters and the mark change in the success callback,
// so a refused claim just shows the error.
void ActivityGrowFundCtrl::ReceiveAward(int index, const std::string& type) {
    if (index < 0 || index >= static_cast<int>(fundDatas.size())) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(kReceiveCmd) + ": no server connection");
    const auto weak = WeakAs<ActivityGrowFundCtrl>();
    rpc->RpcWait(
        kReceiveCmd, {{"id", fundDatas[index].id}, {"type", type}},
        ZRCallBackobject([weak, index, type](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            auto grid = self->awardGrids.lock();
            // The grid may have no matching widget at this index by the time the reply comes; then
            // the animation is skipped, but the counter still goes down.
            auto* row = grid ? dynamic_cast<FundAwardItemCtrl*>(grid->GetItemByIndex(index)) : nullptr;
            if (type == "base") {
                --self->canRcvCount_base;
                if (row) row->PlayReceivedAnim(row->maskImg_base);
            } else {
                --self->canRcvCount_up;
                if (row) row->PlayReceivedAnim(row->maskImg_upgrade);
            }
            // The dot goes once both counters are used up. From base 1 and upgrade 1, claiming
            // base gives 0 and 1 and keeps it; claiming upgrade then gives 0 and 0 and hides it.
            if (self->canRcvCount_base < 1 && self->canRcvCount_up < 1) self->hideDotAction.Call(false);
            ShowGained(reply);
        }),
        ZRCallBackString([](const std::string& error) { Toast(error); }));
}

// Orders nothing itself: Buy runs from the confirm callback, and the other callback is empty, so
// declining changes nothing.
void ActivityGrowFundCtrl::Purchase() {
    const auto weak = WeakAs<ActivityGrowFundCtrl>();
    AlertManager::ShowModal(
        LANG(kConfirmText),
        ZRCallBackVoid([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Buy();
        }),
        ZRCallBackVoid([] {}));
}

void ActivityGrowFundCtrl::Buy() {
    // GetFundInfos looks the goods row up again on each load, so it is tested here and not assumed
    // from the time the buttons were armed.
    if (!rechargeInfo) return eng::log::error("growth fund: no goods row, nothing ordered");
    const auto weak = WeakAs<ActivityGrowFundCtrl>();
    RechargeOrder::CreateOrder({goodsID, GrowFundCell(rechargeInfo, "name"), GrowFundCell(rechargeInfo, "costMoney")},
                               true, weak, [weak] {
                                   auto self = weak.lock();
                                   if (!self || IsNone(self)) return;
                                   if (self->countDownTxt) self->countDownTxt->owner().set_active(false);
                                   // Set before the request, so the panel counts as bought even if
                                   // that request fails; a successful reply overwrites it with the
                                   // server's value.
                                   self->hasBuy = true;
                                   self->GetFundInfos();
                               });
}
