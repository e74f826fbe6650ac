#pragma once
// A purchase as the shops hand it to the login platform's payment: filled from
// the goods and the game server's order answer.
#include <string>

struct OrderInfo {
    std::string areaId;
    double goodsPrice = 0;
    std::string title;
    std::string goodsId;
    std::string gameOrderId;
    double totalRecharge = 0;
};
