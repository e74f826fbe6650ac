#pragma once
// Stub assets of a fought battle beyond its HUD: the fixed effects the
// battle preloads and its units, corps and HUD show (empty objects; the
// flash line has its line renderer), the side indicators under the units'
// feet, the scheme arrow, the story panels and the monitor with the fields
// their scripts bind, and the dissolve materials of the dead. As
// (path, text) pairs below "BuildOut/", for packs or a built-in store.
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"

namespace testing_support {

namespace battle_effect_templates {

using award_templates::Json;
using award_templates::Node;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::TemplateText;
using award_templates::Type;

inline Json PlayCG() {
    return Node("PlayCGComp", {Rect(), Script("BattleLogic.PlayCGComp", {{"renderRI", Ref("ri")}})},
                {Node("renderRI", {Rect(), Type("RawImage")}, {}, "ri", false)});
}

inline Json PlayPlate() {
    return Node("PlayPlateComp",
                {Rect(), Script("BattleLogic.PlayPlateComp", {{"content", Ref("content")}, {"rimgPlate", Ref("plate")}})},
                {Node("content", {Rect()}, {Node("rimgPlate", {Rect(), Type("RawImage")}, {}, "plate")}, "content",
                      false)});
}

inline Json Monitor() {
    return Node("BMonitorComp",
                {Rect(), Script("BMonitorComp", {{"monitorBg", Ref("bg")}, {"textAll", Ref("text")}})},
                {award_templates::Image("monitorBg", "bg"), award_templates::Label("textAll", "text")});
}

inline std::vector<std::pair<std::string, std::string>> BattleEffectAssets() {
    const auto bare = [](const std::string& name, Json components = Json::array()) {
        return TemplateText(Json{{"name", name}, {"components", std::move(components)}});
    };
    std::vector<std::pair<std::string, std::string>> assets;
    const std::string fx = "BuildOut/Art/Effect_q41/";
    for (const char* name : {"NullEffect", "ef_buff_shiqts", "ef_buff_shiqts_zt", "ef_buff_shiqxj", "ef_buff_shiqxj_zt",
                             "A_001_Jinlei", "ef_forward", "ef_buff_chongfeng", "ef_hit_qibzj", "ef_hit_gongj",
                             "ef_buff_siwang"})
        assets.emplace_back(fx + name + ".prefab", bare(name));
    // The blink's line from where the unit was to where it lands.
    assets.emplace_back(fx + "shifa_shunyi.prefab", bare("shifa_shunyi", Json::array({Type("LineRenderer")})));
    // The start banner's flash over the HUD.
    assets.emplace_back("BuildOut/Art/EffectUI_q41/ef_ui_kaizhan.prefab", bare("ef_ui_kaizhan", Json::array({Rect()})));
    const std::string prefabs = "BuildOut/BattlePrefabs/";
    for (const char* name : {"BlueIndicator", "RedIndicator", "AIArrow"})
        assets.emplace_back(prefabs + name + ".prefab", bare(name));
    assets.emplace_back(prefabs + "PlayCGComp.prefab", TemplateText(PlayCG()));
    assets.emplace_back(prefabs + "PlayPlateComp.prefab", TemplateText(PlayPlate()));
    assets.emplace_back(prefabs + "BMonitorComp.prefab", TemplateText(Monitor()));
    for (const char* material : {"HeroDead", "ArmyDeadDissolve"})
        assets.emplace_back(std::string("BuildOut/Materials/") + material + ".mat", R"({"shader":"Unlit"})");
    return assets;
}

}  // namespace battle_effect_templates

}  // namespace testing_support
