#include "sdk/TAListenFunc.h"

#include "engine/log.h"
#include "sdk/TASDK.h"

void TAListenFunc::UploadPassFighting(const std::string& id) { TASDK::Event("battle", {{"battle_id", id}}); }

void TAListenFunc::UploadNPCorBuilding(const std::optional<std::string>& name, const std::optional<std::string>& itemId) {
    if (!name || !itemId) {
        eng::log::error("人物or建筑埋点错误");
        return;
    }
    TASDK::Event("click_NPC_or_building", {{"name", *name}, {"itemID", *itemId}});
}

void TAListenFunc::UploadNPCChoose(const std::optional<std::string>& name, const std::optional<std::string>& title,
                                   int choose) {
    if (!name || !title) {
        eng::log::error("NPC对话选项埋点出错");
        return;
    }
    TASDK::Event("NPC_choose", {{"name", *name}, {"title", *title}, {"choose", choose}});
}

void TAListenFunc::UploadPassMission(const std::string& missionName, int progress) {
    TASDK::Event("mission", {{"mission_progress", progress}, {"mission_name", missionName}});
}
