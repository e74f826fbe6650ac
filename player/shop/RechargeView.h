#pragma once
// The plain recharge list ("Recharge"), a developer screen: one item per row
// of t_recharge_shop, each ordering its goods through the order flow without
// polling.
#include <memory>

#include "data/ZRSqlite.h"
#include "ui/bindings/generated/Shop.h"
#include "ui/core/UIView.h"

class RechargeView : public UIView {
    ZR_CLASS(RechargeView, UIView, "RechargeView")

public:
    static constexpr const char* Command = "Recharge";

    std::shared_ptr<UIWrapper::UIWrapper_RechargeView> wrapper;
    ZRSqliteTable recharges;

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;

private:
    void RenderItem(int index, UIWrapper::UIWrapper_RechargeItem& item);
};
