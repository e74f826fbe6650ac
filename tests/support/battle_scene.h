#pragma once
// The battle scene as a test ships it: a scene file in the split packs under
// "BuildOut/Scenes/<name>.unity" (loaded by name, single, after LoadSceneAB)
// whose roots are "WorldSpace" with "DamageTipPanel", and the battle field's
// root carrying the field controller, with "Camera3D" (a camera with the
// battle camera's script and its skill effect "ef_camera03") and
// "LogicComponentGO"; beside it the HUD template with its three panels and
// the sound component's template, the battle UI anchor and the formation grid's,
// and the battle HUD's templates.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "tests/support/battle_hud_templates.h"
#include "tests/support/camera_clips.h"
#include "tests/support/split_packs.h"

namespace testing_support {

inline eng::Json BattleSceneFile() {
    return {{"format", "zr.scene/1"},
            {"roots",
             {{{"name", "WorldSpace"}, {"children", {{{"name", "DamageTipPanel"}}}}},
              {{"name", "BattleField"},
               {"components", {{{"type", "HotBehaviourRef"}, {"hotBehaviourName", "BattleLogic.BattleFieldController"}}}},
               {"children",
                {{{"name", "Camera3D"},
                  {"components",
                   {{{"type", "Camera"}},
                    {{"type", "HotBehaviourRef"}, {"hotBehaviourName", "BattleLogic.BCameraComp"}}}},
                  {"children", {{{"name", "ef_camera03"}}}}},
                 {{"name", "LogicComponentGO"}}}}}}}};
}

inline eng::Json BattleHudTemplate() {
    return {{"format", "zr.template/1"},
            {"root",
             {{"name", "BattleHUD"},
              {"children", {{{"name", "GO_HeroHP"}}, {{"name", "GO_PawnHP"}}, {{"name", "GO_SkillTip"}}}}}}};
}

// The battle UI anchor, the formation grid's holder and the three cell
// templates (a flat square with its "Halo" and a child naming the terrain).
inline std::vector<std::pair<std::string, std::string>> FormationAssets() {
    auto bare = [](const std::string& name) {
        return eng::Json{{"format", "zr.template/1"}, {"root", {{"name", name}}}}.dump();
    };
    std::vector<std::pair<std::string, std::string>> assets{
        {"BuildOut/BattlePrefabs/BattleUI.prefab", bare("BattleUI")},
        {"BuildOut/BattlePrefabs/FormationComp.prefab", bare("FormationComp")}};
    for (const char* terrain : {"Caodi", "Shamo", "Xuedi"})
        assets.emplace_back(std::string("BuildOut/BattlePrefabs/FormationGrid_") + terrain + ".prefab",
                            eng::Json{{"format", "zr.template/1"},
                                      {"root",
                                       {{"name", std::string("FormationGrid_") + terrain},
                                        {"children", {{{"name", "Halo"}}, {{"name", std::string("Ground_") + terrain}}}}}}}
                                .dump());
    return assets;
}

// The assets of the battle scenes named, for ShipSplitPacks.
inline std::vector<std::pair<std::string, std::string>> BattleSceneAssets(const std::vector<std::string>& scenes) {
    std::vector<std::pair<std::string, std::string>> assets;
    for (const auto& name : scenes) assets.emplace_back("BuildOut/Scenes/" + name + ".unity", BattleSceneFile().dump());
    assets.emplace_back("BuildOut/BattlePrefabs/BattleHUD.prefab", BattleHudTemplate().dump());
    assets.emplace_back("BuildOut/BattlePrefabs/BSoundComp.prefab",
                        eng::Json{{"format", "zr.template/1"},
                                  {"root",
                                   {{"name", "BSoundComp"},
                                    {"components",
                                     {{{"type", "HotBehaviourRef"}, {"hotBehaviourName", "BattleLogic.BSoundComp"}}}}}}}
                            .dump());
    for (auto& asset : FormationAssets()) assets.push_back(std::move(asset));
    for (auto& asset : BattleHudAssets()) assets.push_back(std::move(asset));
    return assets;
}

// The scene `name` whose camera plays its clips (the animator over the
// camera's controller, the animation-event forwarder), with the clips and
// the controller beside it; references inside packs are full project paths
// (`pack` before them). `marchIn`: the entrance marches the armies in.
inline std::vector<std::pair<std::string, std::string>> AnimatedBattleSceneAssets(const std::string& name,
                                                                                  const std::string& pack,
                                                                                  bool marchIn) {
    eng::Json scene = BattleSceneFile();
    for (auto& root : scene["roots"])
        if (root["name"] == "BattleField")
            for (auto& child : root["children"])
                if (child["name"] == "Camera3D") {
                    eng::Json components = eng::Json::array(
                        {{{"type", "Animator"}, {"controller", {{"asset", pack + kCameraController}}}},
                         {{"type", "HotBehaviourAnimEvent"}}});
                    for (const auto& c : child["components"]) components.push_back(c);
                    child["components"] = components;
                }
    auto assets = CameraClipAssets(pack, marchIn);
    assets.emplace_back("BuildOut/Scenes/" + name + ".unity", scene.dump());
    return assets;
}

// Writes the packs and opens the split resources over them; the paths in
// `leftOut` are not shipped (a test of a missing template).
inline void ShipBattleScenes(const std::vector<std::string>& scenes,
                             std::vector<std::pair<std::string, std::string>> extra = {},
                             const std::vector<std::string>& leftOut = {}) {
    auto assets = BattleSceneAssets(scenes);
    assets.insert(assets.end(), extra.begin(), extra.end());
    std::erase_if(assets, [&](const auto& a) { return std::find(leftOut.begin(), leftOut.end(), a.first) != leftOut.end(); });
    ShipSplitPacks(assets);
}

}  // namespace testing_support
