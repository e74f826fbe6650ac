#pragma once
// The common shops ("Shop"): the open shops as tabs, each with its goods list
// kept by the server, an optional currency in the header, paid refreshes,
// daily reset hours with a count-down, and the keeper's tips. One goods entry
// is bought through GoodsDetailsDialogue. The server decides stock, prices
// and refreshes; the client's enough-currency test only spares a request.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "framework/ZRCallBack.h"
#include "player/AwardData.h"
#include "ui/bindings/generated/Shop.h"
#include "ui/core/UIDialog.h"
#include "ui/core/UIView.h"

class ResourceModel;

// The purchase's callback crosses the dialog's parameters boxed.
template <>
struct eng::rt::BoxedName<ZRCallBackobject> {
    static std::string full_name() { return "ZRCallBackobject"; }
};

// The goods details dialog: what an entry gives, its price, and Buy.
class GoodsDetailsDialogue : public UIDialog {
    ZR_CLASS(GoodsDetailsDialogue, UIDialog, "GoodsDetailsDialogue")

public:
    static constexpr const char* kBuyCmd = "main.logic_shop.on_buyCommonGood";

    // The parameters, bound by position: shop, entry id, reward, price,
    // discount, and the callback that gets the bought entry's new map.
    std::string shopID;
    std::string id;
    AwardData reward;
    AwardData price;
    float discount = 1;
    ZRCallBackobject callback;

    std::shared_ptr<UIWrapper::UIWrapper_GoodsDetailsDialogue> wrapper;

    void OnClickBuy();
    // True from a sent purchase to its answer.
    bool buying() const { return _buying; }

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;

private:
    bool _buying = false;
};

class ShopView : public UIView {
    ZR_CLASS(ShopView, UIView, "ShopView")

public:
    static constexpr const char* Command = "Shop";
    static constexpr const char* kShopInfoCmd = "main.logic_shop.on_getCommonShopInfo";
    static constexpr const char* kResetTimeCmd = "main.logic_shop.on_getShopResetTime";
    static constexpr const char* kRefreshCmd = "main.logic_shop.on_refreshShop";
    static constexpr float kToastSeconds = 1.7f, kRefreshFlashSeconds = 2.0f;

    // ---- state
    std::string shopID;
    ZRSqliteRows shops;
    eng::Json shopInfo = eng::Json::object();
    std::vector<eng::Json> goods;
    std::shared_ptr<AwardData> cost;
    std::vector<std::string> tips;
    int32_t maskIndex = -1;
    bool refresh = false;
    int64_t current = 0;
    int64_t refesh_time = 0;
    std::vector<int64_t> refeshs;
    eng::Vec3 originPos{};
    std::shared_ptr<GoodsDetailsDialogue> goodsDetailsDialogue;
    std::shared_ptr<UIWrapper::UIWrapper_ShopView> wrapper;

    // The rows of t_shops_info whose function is open or that have none.
    static ZRSqliteRows GetAllOpenedShops();
    void ShowShopInfo(int index);
    void ShowCommon(const ZRSqliteRow& row);
    void OnChanged(const ResourceModel& resource);
    void GetTips();
    void ShowTips();
    void ShowCountDonw();
    void Delay(eng::SceneObject& item, int index);
    void OnClickGoods(int index);
    void OnClickRefresh();
    // The purchase's answer: the entry replaced, its item plays the sold-out mask.
    void OnBought(int index, const eng::Json& entry);

    // The shop whose id was asked: its tab, or the first (-1 with no shops).
    static int TabOf(const ZRSqliteRows& open, const std::string& id);
    // The parameter's "shopId" as its text ("" without one).
    static std::string ShopIdOf(const eng::rt::Any& param);
    // The price after the factor, as the item and the dialog show it.
    static int64_t PriceCount(const AwardData& price, float discount);
    // The player's amount of a resource; 0 when there is no row.
    static int64_t Owned(int type, int id);
    // The colour of a price the player can or cannot pay.
    static eng::Color PriceColor(bool enough);
    // A configuration award text's first award; none for an empty or broken text.
    static std::shared_ptr<AwardData> FirstAward(const std::string& text);
    // An image path's sprite: the part after the first ";", else the whole.
    static std::string SpriteOf(const AwardData& award);
    eng::RoutineHandle countDown() const { return _countDown; }

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override;
    void OnExit(Done callback) override;

private:
    std::weak_ptr<ShopView> Self();
    const ZRSqliteRow* OpenShop() const;
    void RenderTab(int index, UIBase* item);
    void RenderGoods(int index, UIBase* item);
    void FillGoods();
    void PlayGoodsEntry();
    void StopCountDown();
    eng::Routine UpdateTime();
    eng::Routine Flash(eng::Ref<eng::SceneObject> flash, int index);
    void ShowCost();

    eng::RoutineHandle _countDown;
    eng::Delegate<void(const ResourceModel&)> _onChanged;
};
