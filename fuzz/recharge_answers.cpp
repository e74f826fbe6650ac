// The recharge order's answers from a real local game server: an order
// answer hands the order to the payment at most once, and only a made order
// (state 2, an order id, a paid-so-far total that is a finite number not
// below 0) at the goods' own price; a delivery answer counts as delivered
// only for a true flag.
#include <cmath>

#include "app/state/LoginHooks.h"
#include "engine/csnum.h"
#include "framework/ZRJson.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/local_session.h"
#include "net/RpcClient.h"
#include "player/shop/RechargeOrder.h"

namespace {

using testing_support::GameServerPeer;

std::vector<OrderInfo>* handed = nullptr;

// Whether the answer makes an order, read apart from the client.
bool MakesOrder(const eng::Json& data) {
    const std::optional<std::string> state = RechargeOrder::TextOf(data, "state");
    if (!state || *state != "2") return false;
    if (RechargeOrder::TextOf(data, "gameOrderId").value_or("").empty()) return false;
    const std::optional<std::string> total = RechargeOrder::TextOf(data, "totalRecharge");
    if (!total) return false;
    try {
        const double v = static_cast<double>(eng::cs::parse_float(*total));
        return std::isfinite(v) && v >= 0;
    } catch (const eng::Exception&) {
        return false;
    }
}

}  // namespace

void zr_fuzz::init() {
    quiet_engine();
    zr_fuzz::LocalSession::open();
    handed = new std::vector<OrderInfo>();
    LoginHooks::inst().orderGoods.Set([](const OrderInfo& order) { handed->push_back(order); });
}

void zr_fuzz::seeds(Seeds& out) {
    out.add("made", std::string_view(R"({"state":2,"gameOrderId":"o-1","totalRecharge":"30","areaId":"57"})"));
    out.add("made text", std::string_view(R"({"state":"2","gameOrderId":77,"totalRecharge":0})"));
    out.add("refused", std::string_view(R"({"state":1})"));
    out.add("no order", std::string_view(R"({"state":2,"gameOrderId":""})"));
    out.add("nan", std::string_view(R"({"state":2,"gameOrderId":"o","totalRecharge":"NaN"})"));
    out.add("huge", std::string_view(R"({"state":2,"gameOrderId":"o","totalRecharge":"1e999"})"));
    out.add("delivered", std::string_view(R"({"isDelivery":true})"));
    out.add("delivered text", std::string_view(R"({"isDelivery":"TRUE"})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<eng::Json> parsed = zr_fuzz::json(zr_fuzz::text(data, size));
    if (!parsed) return 0;
    const eng::Json& answer = *parsed;
    // A delivery check's answer.
    if (RechargeOrder::FlagOf(answer, "isDelivery")) {
        const eng::Json& flag = answer.at("isDelivery");
        const bool truthy = flag.is_boolean() ? flag.get<bool>()
                                              : flag.is_string() && ZRJson::ToText(flag).size() == 4;
        if (!truthy) zr_fuzz::fail("a delivery answer that is no true flag counts as delivered");
    }

    // An order's answer.
    GameServerPeer& peer = *zr_fuzz::LocalSession::open().peer;
    peer.reply_once(RechargeOrder::kOrderCmd, GameServerPeer::Rule(GameServerPeer::Rule::Kind::Now, "", answer));
    handed->clear();
    RechargeOrder::CreateOrder({"g1", "Gems", "6.00"}, false, {}, nullptr, RechargeOrder::Errors::Log);
    if (!zr_fuzz::LocalSession::pump_until([] { return RpcClient::inst()->PendingCount() == 0; }))
        zr_fuzz::fail("an order answer never ended its request");
    if (handed->size() > 1) zr_fuzz::fail("one order answer handed over twice");
    if (!handed->empty() != MakesOrder(answer)) zr_fuzz::fail("an order answer is handed over or kept wrongly");
    if (!handed->empty() && handed->front().goodsPrice != 6.0) zr_fuzz::fail("an order at another price");
    return 0;
}
