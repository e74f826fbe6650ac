#pragma once
// Analytics events of the map features, over TASDK. Least form: the map click
// report; the choice and mission reports join it with their features.
#include <optional>
#include <string>

class TAListenFunc {
public:
    TAListenFunc() = delete;
    // "click_NPC_or_building" with "name" and "itemID"; a missing one logs
    // "人物or建筑埋点错误" and sends nothing.
    static void UploadNPCorBuilding(const std::optional<std::string>& name, const std::optional<std::string>& itemId);
};
