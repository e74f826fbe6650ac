/*
 * Answers the features' questions about the battle log and the review build, and opens the game
 * scene.
 */
#include "app/state/HotAppState.h"

#include "data/CommonModule.h"
#include "data/ZRResources.h"
#include "framework/Modules.h"
#include "framework/ZRUtilPlatform.h"

bool HotAppState::BattleLogOn() {
    auto* app = inst();
    return app && app->EnableBattleZRLog();
}

bool HotAppState::IsIOSVerify() {
    // The editor passes on any platform; a missing module or key counts as off.
    if (!ZRUtilPlatform::IsEditor() && ZRUtilPlatform::OSPlatform() != ZROSPlatform::IOS) return false;
    const auto common = Modules::CommonModule();
    return common && common->GetValueByKey("isIOSVerify").value_or("") == "1";
}

void HotAppState::GotoGameScene(eng::LoadMode mode) {
    ZRResources::LoadSceneAB(kGameScenePath);
    eng::Scenes::load(kGameScene, mode);
}
