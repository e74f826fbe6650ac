#pragma once
// The duel field's scene templates: the waving flag (an animator with
// "idle", a pole and, as its second child, the cloth's skinned mesh), its
// twenty pictures, the referee (an animator with its nine states, two body
// renderers), the selection marker of a display copy and the duel hero's
// head icon with the four children its script binds. The planar shadow
// material comes with the unit assets (UnitFixtureBuilder::Shared).
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"
#include "tests/support/png_header.h"

namespace testing_support {

inline void WriteDuelFieldTemplates(const std::filesystem::path& store) {
    namespace tpl = award_templates;
    using tpl::Json;
    const Json sharedMaterial = Json::array({Json{{"asset", "BuildOut/Materials/dantiao_flag.mat"}}});
    tpl::WriteFile(store / "BuildOut/Materials/dantiao_flag.mat", R"({"shader":"Unlit"})");
    tpl::WriteFile(store / "BuildOut/Materials/hero_caipan.mat", R"({"shader":"Unlit"})");
    tpl::WriteTemplate(store, "BuildOut/ArmyAnimator/auto/arm_dantiao_flag/arm_dantiao_flag.prefab",
                       tpl::Node("arm_dantiao_flag", {tpl::Type("Animator")},
                                 {tpl::Node("pole", {{{"type", "Renderer"}, {"materials", sharedMaterial}}}),
                                  tpl::Node("cloth", {{{"type", "SkinnedMeshRenderer"}, {"materials", sharedMaterial}}})}));
    for (const char* colour : {"lan", "hong"})
        for (int i = 0; i < 5; ++i)
            tpl::WriteFile(store / ("BuildOut/Textures/BattlePawn_q41/arm_dantiao_flag/" + std::string(colour) +
                                    "_arm_dantiao_flag_" + std::to_string(i) + ".png"),
                           png_square());
    const Json body = Json::array({Json{{"asset", "BuildOut/Materials/hero_caipan.mat"}}});
    tpl::WriteTemplate(store, "BuildOut/ArmyAnimator/auto/hero_caipan/hero_caipan.prefab",
                       tpl::Node("hero_caipan", {tpl::Type("Animator")},
                                 {tpl::Node("caipan_body", {{{"type", "SkinnedMeshRenderer"}, {"materials", body}}}),
                                  tpl::Node("caipan_flag", {{{"type", "Renderer"}, {"materials", body}}})}));
    tpl::WriteTemplate(store, "BuildOut/Art/Effect_q41/ef_buff_dantiao.prefab", tpl::Node("ef_buff_dantiao", Json::array()));
    tpl::WriteTemplate(store, "BuildOut/BattlePrefabs/PKHeroHeadIcon.prefab",
                       tpl::Node("PKHeroHeadIcon",
                                 {tpl::Rect(120, 120),
                                  tpl::Script("BattleLogic.BattleFieldPKHeroHeadCtrl",
                                              {{"Rect", tpl::Ref("root")},
                                               {"BG", tpl::Ref("bg")},
                                               {"HeadIcon", tpl::Ref("head")},
                                               {"DeadIcon", tpl::Ref("dead")}})},
                                 {tpl::Image("BG", "bg"), tpl::Raw("HeadIcon", "head"), tpl::Plain("DeadIcon", "dead", false)},
                                 "root"));
}

}  // namespace testing_support
