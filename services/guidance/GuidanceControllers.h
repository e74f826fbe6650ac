#pragma once
// The step controllers by situation: each finds its step's target on the
// screen it belongs to, focuses it with the base's pieces and decides what a
// tap on the spot does. A tap reports the step first and then plays the tap
// on the real target, so the target's action already sees the next step.
// Every path ends in one of three ways: the step finished, the module
// force-finished, or a spot that takes a tap.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "services/guidance/GuidanceBaseCtrl.h"

class HotBaseDialog;
class FunctionUnlockDialogBaseCtrl;
namespace BattleLogic {
class Battle;
}
class TileUnitItem;
enum class AdvTileItemType : int32_t;

// A widget at the step's path below the UI root panel.
class SceneUiGuidanceCtrl : public GuidanceBaseCtrl {
public:
    // The battle pauses under these commands while the step is on screen.
    static constexpr const char* kSkillCdTag = "BattleFieldSkillCD";
    static constexpr const char* kStarBattleTag = "StarBattle";

    void ShowGuidance() override;
    void HandleClickHighlightSpot() override;
    // Also resumes the battle this step paused: the step may end without its
    // tap (the skip corner, an error, another screen finishing it).
    void DestoryMask() override;

    eng::Ref<eng::SceneObject> triggerGo;

private:
    void Show();
    void Tap();
    void Focus();
    void PauseBattle(bool pause);

    // The battle held under the step's command, until it is resumed.
    std::weak_ptr<BattleLogic::Battle> pausedBattle_;
};

// A widget inside the open dialog named like the step's command, looked for
// 0.4 s after the show.
class DialogUiGuidanceCtrl : public GuidanceBaseCtrl {
public:
    static constexpr float kSearchDelay = 0.4f;

    void SplitHighlightParam() override {}
    void ShowGuidance() override;
    void HandleClickHighlightSpot() override;
    void WaitSeveralFrame(int frameCount, std::function<void()> callback) {
        WaitForSeveralFrame(frameCount, std::move(callback));
    }

    std::weak_ptr<HotBaseDialog> triggerHotDiloagCtrl;
    eng::Ref<eng::SceneObject> triggerGo;

private:
    void Search();
    void Tap();
};

// The button of a main-city building by id.
class MainCityBuildingGuidanceCtrl : public GuidanceBaseCtrl {
public:
    void ShowGuidance() override;
    void HandleClickHighlightSpot() override;

    eng::Ref<eng::SceneObject> triggerGo;

private:
    void Show();
    void Tap();
};

// A map item of the shown map, "type;map id;tile id": a boss is shown by
// the camera first; a tap walks the army there and the step ends on arrival.
class AdvMapItemGuidanceCtrl : public GuidanceBaseCtrl {
public:
    static constexpr float kBossPause = 1.0f;

    void SplitHighlightParam() override;
    void ShowGuidance() override;
    void HandleClickHighlightSpot() override;

    int32_t triggerMapId = 0;
    int32_t triggerTileId = -1;
    std::shared_ptr<TileUnitItem> FocusMapItemCtrl;
    AdvTileItemType ItemType{};

private:
    void FocusItem();
    void BossPath();
    // Ends the module when the map goes before the camera or the army arrives.
    void WatchMap();
    void WatchWalk();
    bool waiting_ = false;
};

// A cell of the player's formation in the running battle.
class EmbattleFormationGuidanceCtrl : public GuidanceBaseCtrl {
public:
    void SplitHighlightParam() override;
    void ShowGuidance() override;
    void HandleClickHighlightSpot() override;

    int32_t hightlightFormationIndex = 0;
};

// The go button of an unlock in an open unlock notice.
class FunctionUnlockDialogGuidanceCtrl : public GuidanceBaseCtrl {
public:
    static constexpr float kAfterCentring = 0.3f;

    void ShowGuidance() override;
    void HandleClickHighlightSpot() override;

    std::weak_ptr<FunctionUnlockDialogBaseCtrl> functionUnlockDiloagCtrl;
    eng::Ref<eng::Button> fowardBtn;

private:
    void Show();
    void Tap();
};

// An NPC dialogue; the step ends with it.
class LongDialogGuidanceCtrl : public GuidanceBaseCtrl {
public:
    void ShowGuidance() override;
};

// Hands the step to the current view (`ISpecialGuidance`); a view without
// one ends the module.
class SpecialSceneGuidanceCtrl : public GuidanceBaseCtrl {
public:
    void ShowGuidance() override;
    // For a view whose special steps are not its own yet: logged, and the
    // module ends rather than hold the blocker.
    static void EndWithoutScene(const SpecialSceneGuidanceCtrl& ctrl, const char* view);
};

// Never built by the factory: a tap finishes the step.
class AdvTrainPointGuidanceCtrl : public GuidanceBaseCtrl {
public:
    void HandleClickHighlightSpot() override;
};

namespace guidance_controllers {
// Puts the makers of the controllers above into the factory table.
void Register();
}  // namespace guidance_controllers
