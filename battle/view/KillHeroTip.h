#pragma once
// The kill banner of the battle HUD: the killer's and the victim's faces on
// their side colours with the killer's hero-kill count; it fades out 1.5 s
// after each kill.
#include <memory>

#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class ArmyServiceLocator;

class KillHeroTip : public HotBehaviour {
    ZR_CLASS(KillHeroTip, HotBehaviour, "BattleLogic.KillHeroTip")

public:
    static constexpr const char* RED_HEAD_BG = "fight_head_bg4";
    static constexpr const char* BLUE_HEAD_BG = "fight_head_bg3";
    static constexpr float ORIGIN_CANVAS_ALPHA = 1;
    static constexpr float kFadeDelay = 1.5f;
    static constexpr float kFadeTime = 1;
    static constexpr float kFadeAlpha = 0.1f;

    void RefreshUI(const std::shared_ptr<ArmyServiceLocator>& killer, const std::shared_ptr<ArmyServiceLocator>& victim);

    eng::Ref<eng::Text> txtKill;
    eng::Ref<eng::Image> killerBG;
    eng::Ref<eng::Image> victimBG;
    eng::Ref<eng::RawImage> killerRI;
    eng::Ref<eng::RawImage> victimRI;
    eng::Ref<eng::CanvasGroup> FadeCanvasGroup;
    eng::Ref<eng::Image> SlashImg;
    eng::Color RedSlashColor{219.f / 255.f, 58.f / 255.f, 101.f / 255.f, 1};
    eng::Color BlueSlashColor{65.f / 255.f, 51.f / 255.f, 204.f / 255.f, 1};

private:
    void Fade();
};

}  // namespace BattleLogic
