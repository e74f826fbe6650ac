#pragma once
// The one order flow of purchases with real money. The game server makes the
// order, the login platform's payment takes it over, and, where the caller
// asks, a routine on the caller's object polls the delivery for about a
// minute and then runs the caller's delivered action. The client never
// credits anything: what the server delivers arrives with its own answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/routine.h"

class HotBehaviour;

class RechargeOrder {
public:
    static constexpr const char* kOrderCmd = "main.logic_delivery.on_addDelivery";
    static constexpr const char* kCheckCmd = "main.logic_delivery.on_checkDeliverStatus";
    // The device's Unix second of the last polled order, per player.
    static constexpr const char* kCountDownCookie = "RechargeOrderCountDown";
    static constexpr int64_t kWindowSeconds = 61;
    static constexpr float kCheckPause = 2.0f;
    static constexpr int kRefusedText = 1082, kNoOrderText = 1083;

    // What is ordered: the goods id, its display name (the order's title) and
    // its price text.
    struct Goods {
        std::string id;
        std::string name;
        std::string costMoney;
    };
    // How a failed order request shows: a toast of its text, or the error log only.
    enum class Errors { Toast, Log };

    // Sends the order request and hands the made order to the platform. With
    // `needCheck` the delivery is polled by a routine of `host`; a host gone by
    // the answer still hands over but polls nothing. `delivered` runs once, on
    // the host, when a check reports the order delivered.
    static void CreateOrder(const Goods& goods, bool needCheck, std::weak_ptr<HotBehaviour> host,
                            std::function<void()> delivered, Errors errors = Errors::Toast);
    // Whether the polling window of the last polled order is still open.
    static bool CheckNeedWait();
    // The polling: one check at a time, 2 s after each answer or error, until
    // delivered or the window has passed (the check sent then still counts).
    static eng::Routine WaitDelivery(std::string gameOrderId, std::function<void()> delivered);

    // The order request's map for a goods id.
    static eng::Json OrderRequest(const std::string& goodsId);
    // A text field of a server answer: a text as it is, a number as its
    // decimal text; none for anything else or a missing key.
    static std::optional<std::string> TextOf(const eng::Json& data, const char* key);
    // A boolean field: a boolean, or its text ("True"/"False" in any case);
    // anything else is false.
    static bool FlagOf(const eng::Json& data, const char* key);
    // The price text as the order's price: none unless a finite number above 0.
    static std::optional<double> ParsePrice(const std::string& costMoney);
};
