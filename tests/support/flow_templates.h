#pragma once
// Stub templates of the flow runner and its overlays, written into a built-in
// store folder: the runner ("Flow/FlowItem"), the name, boss, mission, flag
// and tip overlays with the children the runner fills, the empty map content
// and one content picture with a 64 x 96 rectangle; and the atlases the
// overlays load from, answering any sprite name.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support {

inline void WriteFlowTemplates(const std::filesystem::path& store) {
    using namespace award_templates;
    const std::string prefabs = "BuildOut/Tilemap/Prefabs/";
    WriteTemplate(store, prefabs + "Flow/FlowItem.prefab", Node("FlowItem", {Rect(0, 0), Script("FlowItem")}));
    WriteTemplate(store, prefabs + "NameUI.prefab", Node("NameUI", {Rect(120, 30)}, {Label("title")}));
    WriteTemplate(store, prefabs + "BattleBossUI.prefab", Node("BattleBossUI", {Rect(120, 30)}, {Label("title")}));
    WriteTemplate(store, prefabs + "MissionUI.prefab", Node("MissionUI", {Rect(40, 40)}, {ScriptImage("icon")}));
    WriteTemplate(store, prefabs + "FlagUI.prefab", Node("FlagUI", {Rect(40, 40)}, {ScriptImage("icon")}));
    WriteTemplate(store, prefabs + "CommonUI.prefab", Node("CommonUI", {Rect(40, 40)}, {ScriptImage("Image_tips")}));
    WriteTemplate(store, "BuildOut/Maps/Sprites/Misc/Map_Empty.prefab", Node("Map_Empty", {Rect(0, 0)}));
    // Anchored at the bottom middle, as map pictures stand on their tile.
    Json picture = Node("oldman", {{{"type", "LayoutRect"},
                                    {"anchor_min", {0.5, 0}},
                                    {"anchor_max", {0.5, 0}},
                                    {"pivot", {0.5, 0}},
                                    {"size_delta", {64, 96}}},
                                   Type("RawImage")});
    WriteTemplate(store, "BuildOut/Maps/Sprites/npc/oldman.prefab", picture);
    WriteTemplate(store, "BuildOut/Maps/Sprites/npc/fengwu22.prefab", picture);
    for (const char* atlas : {"UIBattleAtlas", "Hook"})
        WriteFile(store / ("BuildOut/SpriteAtlas/" + std::string(atlas) + ".spriteatlas"), R"({"any_name": true})");
}

// The overlays over one map unit (ring, bubble, rising amount, fight marker,
// floating image, occupation flag and point with their bursts, emotion bubble) with the
// parts they bind, and the atlas of the emotion pictures.
inline void WriteMapItemOverlayTemplates(const std::filesystem::path& store) {
    using namespace award_templates;
    const std::string adv = "BuildOut/ScenePrefabs/Adventure/";
    WriteTemplate(store, adv + "AdvMapItemUICircleProgress.prefab",
                  Node("Ring", {Rect(10, 10)}, {Image("imgCircle"), Plain("RTCircle"), Plain("RTShadow")}));
    WriteTemplate(store, adv + "AdvMapItemUIBubbleDialog.prefab",
                  Node("Bubble", {Rect(10, 10), Type("CanvasGroup")}, {Label("ContentText")}));
    WriteTemplate(store, adv + "AdvMapItemUIHuanglinResUpTxt.prefab",
                  Node("Rise", {Rect(10, 10)}, {Node("content", {Rect(10, 10)}, {Label("txtUp")}, nullptr, false)}));
    WriteTemplate(store, adv + "AdvMapItemUIFighting.prefab", Node("Fighting", {Rect(10, 10)}));
    WriteTemplate(store, adv + "AdvMapItemUIPlayImg.prefab",
                  Node("PlayImg", {Rect(10, 10)},
                       {Node("contentRT", {Rect(50, 50)},
                             {Node("imgOne", {Rect(40, 60), Type("Image"), Script("UIImage")})})}));
    WriteTemplate(store, adv + "AdvMapItemUIOccupyFlag.prefab",
                  Node("Flag", {Rect(10, 10)}, {Plain("flagGO", nullptr, false)}));
    WriteTemplate(store, "BuildOut/Art/EffectUI_q41/ef_ui_guajzlqz.prefab",
                  Node("burst", {{{"type", "ParticleSystem"}, {"duration", 0.5}}}));
    WriteTemplate(store, adv + "AdvMapItemUIOccupyPoint.prefab", Node("Point", {Rect(10, 10)}));
    WriteTemplate(store, "BuildOut/Art/EffectUI_q41/ef_ui_guajzl.prefab",
                  Node("burst", {{{"type", "ParticleSystem"}, {"duration", 0.5}}}));
    WriteTemplate(store, adv + "AdvMapItemUIEmotion.prefab",
                  Node("Emotion", {Rect(10, 10), Type("Animator")},
                       {Node("emotionGO", {Rect(30, 30)},
                             {Node("imgEmotion", {Rect(30, 30), Type("Image"), Script("UIImage")})})}));
    WriteFile(store / "BuildOut/SpriteAtlas/MapItemAtlas.spriteatlas", R"({"any_name": true})");
}

// The dialogs' mask (a full-screen image), for modal and blurred shows.
inline constexpr const char* kMaskTemplatePath = "BuildOut/ScenePrefabs/Common/UIMask.prefab";
inline award_templates::Json MaskTemplate() {
    using namespace award_templates;
    return Node("UIMask",
                {{{"type", "LayoutRect"}, {"anchor_min", {0, 0}}, {"anchor_max", {1, 1}}, {"size_delta", {0, 0}}},
                 Type("Image"), Script("UIMask", {{"blur_background", Ref("bg")}})},
                Json::array({Node("blur_background", {Rect(), Type("RawImage")}, {}, "bg")}));
}
inline void WriteMaskTemplate(const std::filesystem::path& store) {
    award_templates::WriteTemplate(store, kMaskTemplatePath, MaskTemplate());
}

// The story text dialog: its content group with the mask image, the title and the description.
inline void WriteStoryTemplates(const std::filesystem::path& store) {
    using namespace award_templates;
    WriteTemplate(store, "BuildOut/ScenePrefabs/Adventure/OpeningAnimDialog.prefab",
                  Node("OpeningAnimDialog", {Rect(800, 600)},
                       {Node("CG_content", {Rect(800, 600), Type("CanvasGroup")},
                             {Image("Image_mask"), Label("Text_maptitle"), Label("Text_mapdesp")})}));
}

}  // namespace testing_support
