/*
 * Builds the property object for each gameplay event and passes it to TASDK::Event, which checks
 * the names and does the sending. No state is kept between calls. Where a method also logs its
 * properties, the line follows the call but does not prove that the event went out, because Event
 * returns nothing.
 */
#include "sdk/TAListenFunc.h"

#include "engine/log.h"
#include "sdk/TASDK.h"

void TAListenFunc::UploadPassFighting(const std::string& id) { TASDK::Event("battle", {{"battle_id", id}}); }

void TAListenFunc::UploadNPCorBuilding(const std::optional<std::string>& name, const std::optional<std::string>& itemId) {
    // Only an absent value is refused; an empty string counts as present and is sent.
    if (!name || !itemId) {
        eng::log::error("人物or建筑埋点错误");
        return;
    }
    const eng::Json properties = {{"name", *name}, {"itemID", *itemId}};
    TASDK::Event("click_NPC_or_building", properties);
    eng::log::info("人物or建筑埋点" + properties.dump());
}

void TAListenFunc::UploadNPCChoose(const std::optional<std::string>& name, const std::optional<std::string>& title,
                                   int choose) {
    if (!name || !title) {
        eng::log::error("NPC对话选项埋点出错");
        return;
    }
    // choose is a plain int and goes out as a JSON number, with no range check.
    const eng::Json properties = {{"name", *name}, {"title", *title}, {"choose", choose}};
    TASDK::Event("NPC_choose", properties);
    eng::log::info("NPC对话选项埋点" + properties.dump());
}

void TAListenFunc::UploadBattle(BattleLogic::BattleMode mode) {
    using BattleLogic::BattleMode;
    const char* name = "None";
    switch (mode) {
        case BattleMode::None: name = "None"; break;
        case BattleMode::Test: name = "Test"; break;
        case BattleMode::Adventure: name = "Adventure"; break;
        case BattleMode::DrillGround: name = "DrillGround"; break;
        case BattleMode::Friend: name = "Friend"; break;
        case BattleMode::Activity: name = "Activity"; break;
        case BattleMode::Arena: name = "Arena"; break;
        case BattleMode::Expedition: name = "Expedition"; break;
        case BattleMode::PK: name = "PK"; break;
        case BattleMode::Cooperate: name = "Cooperate"; break;
        case BattleMode::BO5: name = "BO5"; break;
        case BattleMode::WorldBoss: name = "WorldBoss"; break;
    }
    // A value outside the enumeration goes by its number.
    const int value = static_cast<int>(mode);
    // From 0 to 11 the name picked by the switch is sent; a value of 12 is sent as "12". A mode
    // added to the enumeration needs a case above and, if numbered past 11, a wider bound here, or
    // only its number is reported.
    const eng::Json properties = {
        {"battleMode", value >= 0 && value <= 11 ? std::string(name) : std::to_string(value)}};
    TASDK::Event("click_battle", properties);
    eng::log::info("对战埋点" + properties.dump());
}

void TAListenFunc::UploadPassMission(const std::string& missionName, int progress) {
    // The progress stays a number in the event, while the mission name is text.
    TASDK::Event("mission", {{"mission_progress", progress}, {"mission_name", missionName}});
}
