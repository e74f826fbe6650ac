/*
 * Takes a purchase from a price text to the platform's payment and, on request, follows its
 * delivery. CreateOrder checks the price, asks the game server for an order and passes the answer
 * to HandOver, which fills an OrderInfo for the login hooks. If polling is wanted, HandOver stores
 * the start second in a private cookie and starts WaitDelivery on the caller's object. That cookie
 * is the only link between the two: CheckNeedWait reads it to decide how long WaitDelivery goes
 * on, so it must be written first.
 */
#include "player/shop/RechargeOrder.h"

#include <cmath>
#include <exception>
#include <utility>

#include "app/state/LoginHooks.h"
#include "app/state/OrderInfo.h"
#include "data/Cookie.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRDeviceInfo.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "ui/alerts/AlertManager.h"

namespace {

// Turns a throwing parser into an optional, so an absent text and an unreadable one both come back
// as none and callers need a single test.
template <class T, class Parse>
std::optional<T> RechargeOrderParse(const std::optional<std::string>& text, Parse parse) {
    if (!text) return std::nullopt;
    try {
        return parse(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void RechargeOrderToast(int text) { AlertManager::ShowMini(HotBehaviour::LANG(text)); }

// The check's state, shared by the routine and the request's callbacks.
struct DeliveryCheck {
    // Set by the success and the error callback alike, because WaitDelivery suspends on it; a path
    // that left it false would hold the routine there.
    bool answered = false;
    bool delivered = false;
};

// Each early return below leaves the order with the server but starts no payment. The platform
// gets the order before polling is considered, so a closed screen costs the player only the
// follow-up.
void HandOver(const eng::Json& data, const RechargeOrder::Goods& goods, double price, bool needCheck,
              const std::weak_ptr<HotBehaviour>& host, const std::function<void()>& delivered) {
    const std::optional<std::string> stateText = RechargeOrder::TextOf(data, "state");
    // A missing state counts as 1 and ends in the refusal toast, while a state that is present but
    // unreadable gives none and is only logged.
    const std::optional<int> state =
        stateText ? RechargeOrderParse<int>(stateText, [](const std::string& t) { return eng::cs::parse_int32(t); })
                  : std::optional<int>(1);
    if (!state) {
        eng::log::warning("recharge order: unreadable state \"" + *stateText + "\"; nothing handed over");
        return;
    }
    if (*state == 1) {
        RechargeOrderToast(RechargeOrder::kRefusedText);
        return;
    }
    // Only state 2 carries an order to pay; other numbers end here without a toast.
    if (*state != 2) return;
    const std::string gameOrderId = RechargeOrder::TextOf(data, "gameOrderId").value_or("");
    if (gameOrderId.empty()) {
        RechargeOrderToast(RechargeOrder::kNoOrderText);
        return;
    }
    // Read as a 32-bit float, then widened, as the payment's limit check expects.
    const std::optional<float> total = RechargeOrderParse<float>(
        RechargeOrder::TextOf(data, "totalRecharge"), [](const std::string& t) { return eng::cs::parse_float(t); });
    // A total that is no finite number of 0 or more would let the pay limits pass.
    if (!total || !std::isfinite(*total) || *total < 0) {
        eng::log::error("recharge order: no readable totalRecharge for goods " + goods.id + "; nothing handed over");
        return;
    }
    OrderInfo order;
    order.areaId = RechargeOrder::TextOf(data, "areaId").value_or("");
    order.goodsPrice = price;
    order.title = goods.name;
    order.goodsId = goods.id;
    order.gameOrderId = gameOrderId;
    order.totalRecharge = static_cast<double>(*total);
    LoginHooks::inst().orderGoods(order);
    if (!needCheck) return;
    // The player left the screen meanwhile: the order stands, nothing polls it.
    std::shared_ptr<HotBehaviour> owner = host.lock();
    if (!owner || IsNone(owner)) return;
    // Written before the routine starts, since WaitDelivery asks CheckNeedWait on its first pass;
    // without a fresh value it would send one check and stop. A later polled order overwrites it
    // and so extends the window for a routine still running.
    Cookie::SetPrivate(RechargeOrder::kCountDownCookie, std::to_string(ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone)));
    owner->StartCoroutine(RechargeOrder::WaitDelivery(gameOrderId, delivered));
}

}  // namespace

// A boolean gives none here, which is why FlagOf looks at booleans itself first. A number 7
// becomes "7", so ids compare as text whichever way the server sent them.
std::optional<std::string> RechargeOrder::TextOf(const eng::Json& data, const char* key) {
    if (!data.is_object()) return std::nullopt;
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return std::nullopt;
}

bool RechargeOrder::FlagOf(const eng::Json& data, const char* key) {
    if (data.is_object())
        if (auto it = data.find(key); it != data.end() && it->is_boolean()) return it->get<bool>();
    return RechargeOrderParse<bool>(TextOf(data, key), [](const std::string& t) { return eng::cs::parse_bool(t); })
        .value_or(false);
}

eng::Json RechargeOrder::OrderRequest(const std::string& goodsId) {
    return {{"goodsId", goodsId},
            {"device_id", ZRUtilDeviceId::Get()},
            {"device_os", ZRUtilDeviceId::JsonSafe(eng::device::facts().os_text)}};
}

// The finite test is needed besides the sign test, because an infinite value would pass the
// comparison with 0. "6.5" gives 6.5; "0", "-1" and "abc" give none.
std::optional<double> RechargeOrder::ParsePrice(const std::string& costMoney) {
    const std::optional<double> price =
        RechargeOrderParse<double>(std::optional<std::string>(costMoney), [](const std::string& t) {
            return eng::cs::parse_double(t);
        });
    if (!price || !std::isfinite(*price) || *price <= 0) return std::nullopt;
    return price;
}

void RechargeOrder::CreateOrder(const Goods& goods, bool needCheck, std::weak_ptr<HotBehaviour> host,
                                std::function<void()> delivered, Errors errors) {
    // No payment starts without a price: the server is not asked for an order.
    const std::optional<double> price = ParsePrice(goods.costMoney);
    if (!price) {
        eng::log::error("recharge order: goods " + goods.id + " has no price (\"" + goods.costMoney + "\")");
        RechargeOrderToast(kNoOrderText);
        return;
    }
    // The callbacks hold copies of the goods, the parsed price and the weak host, as the answer
    // arrives after this call has returned.
    RpcClient::inst()->RpcWait(
        kOrderCmd, OrderRequest(goods.id),
        [goods, p = *price, needCheck, host, delivered](const eng::Json& data) {
            HandOver(data, goods, p, needCheck, host, delivered);
        },
        [errors](const std::string& err) {
            if (errors == Errors::Toast) AlertManager::ShowMini(err);
            else eng::log::error(std::string(kOrderCmd) + ": " + err);
        });
}

bool RechargeOrder::CheckNeedWait() {
    const Cookie::Value stored = Cookie::GetPrivate(kCountDownCookie);
    // A value that is no whole number counts as absent.
    const std::optional<int64_t> since = RechargeOrderParse<int64_t>(
        stored, [](const std::string& t) { return eng::cs::parse_int64(t); });
    if (!since) return false;
    // With an order stored at second 1000, 1060 is still inside the window (60 < 61) and 1061 is
    // not.
    const int64_t now = ZRUtilTime::TimeUnix(ZRUtilTime::kDeviceZone);
    // A clock set back behind the order's second ends the window too.
    return now >= *since && now - *since < kWindowSeconds;
}

// The parameters are taken by value because the routine outlives the call that started it.
eng::Routine RechargeOrder::WaitDelivery(std::string gameOrderId, std::function<void()> delivered) {
    bool isDelivered = false;
    bool keepPolling = true;
    while (keepPolling && !isDelivered) {
        // Read before the request goes out, so a window that closes during this pass still lets
        // its check finish and count.
        keepPolling = CheckNeedWait();
        // A fresh state for each pass, shared with the callbacks, so a check starts unanswered and
        // its callbacks never write to a dead local.
        auto check = std::make_shared<DeliveryCheck>();
        RpcClient::inst()->Rpc(
            kCheckCmd, {{"gameOrderId", gameOrderId}},
            [check](const eng::Json& data) {
                check->answered = true;
                // Only a boolean is a delivery; anything else counts as not yet.
                check->delivered = FlagOf(data, "isDelivery");
            },
            [check](const std::string& err) {
                check->answered = true;
                eng::log::warning(std::string(kCheckCmd) + ": " + err);
            });
        auto answered = [check] { return check->answered; };
        co_await eng::wait_until(answered);
        isDelivered = check->delivered;
        // The pause also follows the answer that reports the delivery, so the delivered action
        // runs about two seconds after it.
        co_await eng::wait_seconds(kCheckPause);
    }
    if (isDelivered && delivered) delivered();
}
