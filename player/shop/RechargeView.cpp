/*
 * Lists the rows of t_recharge_shop and turns a tap on an item's button into an order. OnEnter
 * binds the template and attaches the item renderer, so it has to run before OnShown, which loads
 * the table and sets the item count. RenderItem then draws one row, reading the shared table by
 * index.
 */
#include "player/shop/RechargeView.h"

#include <string>

#include "app/state/LoginHooks.h"
#include "app/state/ProcessState.h"
#include "data/ZRResourcesHelper.h"
#include "engine/error.h"
#include "engine/log.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/shop/RechargeOrder.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"

namespace {
std::string RechargeViewCell(const ZRSqliteRow& row, const char* column) {
    const std::string* v = row.Find(column);
    return v ? *v : "";
}
}  // namespace

void RechargeView::RegisterMembers(eng::rt::ClassBuilder<RechargeView>& c) {
    c.static_field("Command", &RechargeView::Command);
}

void RechargeView::OnEnter(Done callback) {
    // If binding throws, wrapper stays null: the list is skipped here and in OnShown, and the
    // entry callback still runs.
    try {
        wrapper = UIWrapper::UIWrapper_RechargeView::CreateWrapper(&gameObject->transform());
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("RechargeView: ") + e.message());
    }
    if (auto grid = wrapper ? wrapper->goods.lock() : nullptr) {
        // The listener holds the view weakly, so the grid does not keep it alive.
        std::weak_ptr<RechargeView> weak = std::static_pointer_cast<RechargeView>(shared_from_this());
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            if (auto* typed = dynamic_cast<UIWrapper::UIWrapper_RechargeItem*>(item); self && typed)
                self->RenderItem(index, *typed);
        });
    }
    if (callback) callback();
    if (ProcessState::isOversea()) LoginHooks::inst().restoreGooglePay();
}

void RechargeView::OnShown() {
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(Command);
    }
    recharges = ZRSqlite::inst().CacheQuery("t_recharge_shop");
    if (auto grid = wrapper ? wrapper->goods.lock() : nullptr)
        grid->set_Count(recharges ? static_cast<int>(recharges->size()) : 0);
}

void RechargeView::RenderItem(int index, UIWrapper::UIWrapper_RechargeItem& item) {
    if (!recharges || index < 0 || static_cast<size_t>(index) >= recharges->size()) return;
    const ZRSqliteRowPtr& row = (*recharges)[static_cast<size_t>(index)];
    if (!row) return;
    // The click handler copies these strings, so it orders what the item showed even if the table
    // is loaded again.
    const RechargeOrder::Goods goods{RechargeViewCell(*row, "id"), RechargeViewCell(*row, "name"),
                                     RechargeViewCell(*row, "costMoney")};
    UIUtils::SetText(item.Text_name, goods.name);
    UIUtils::SetText(item.Text_desc, RechargeViewCell(*row, "desc"));
    UIUtils::SetText(item.Text_price, goods.costMoney);
    ZRResourcesHelper::LoadSpriteToImage(item.Image_treasure.get(), "Recharge", RechargeViewCell(*row, "icon"));
    if (!item.Btn_buy) return;
    // An item can be drawn more than once; without the removal one tap would place an order for
    // each earlier drawing too.
    item.Btn_buy->on_click.remove_all_listeners();
    // A developer screen: a failed order is only logged.
    item.Btn_buy->on_click.add_listener([goods] {
        RechargeOrder::CreateOrder(goods, false, {}, nullptr, RechargeOrder::Errors::Log);
    });
}
