#pragma once
// The arena ladder's screen ("ArenaMap"): loads the ladder through the arena
// module, has the role cards' pictures rendered, shows the arena map in the
// one map dialog and plays the transitions around it (cloud cover while the
// map reloads, the challenge walk, the defeat walk after a lost battle, the
// best-rank dialog after a won one).
#include <functional>
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "engine/tween/tween.h"
#include "framework/BattleEvent.h"
#include "ui/bindings/generated/Arena.h"
#include "ui/core/UIView.h"

class ArenaModule;
class PlayerModule;

class ArenaMapView : public UIView {
    ZR_CLASS(ArenaMapView, UIView, "ArenaMapView")

public:
    static constexpr const char* Command = "ArenaMap";
    static constexpr const char* kBattleEffect = "BuildOut/Art/EffectUI_q41/ef_ui_leitai_jz.prefab";
    static constexpr const char* kBestRankSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr float kBattleEffectSeconds = 2;
    static constexpr float kDefeatDelay = 1.3f;
    static constexpr float kMapNameDelay = 1.5f;
    static constexpr float kMapNameFade = 3;

    // The model container of the view shown last.
    static eng::Ref<eng::SceneObject>& StaticHeroModelContainer();

    std::shared_ptr<UIWrapper::UIWrapper_ArenaMapView> wrapper;
    eng::tween::TweenPtr mapNameFadeoutTween;
    bool isFromBattle = false;
    bool isVictory = false;
    bool needSetPlayerPos = false;

    // The losing side's defeat walk after the battle effect; `onAnimFinished`
    // runs once whatever is missing on the map.
    void ShowBattleVictoryAnim(bool victory, std::function<void()> onAnimFinished);
    void ShowHighestUpAward(std::function<void()> onAwardDialogClose);
    void OnStartBattle();
    void OnMapNeedChange();
    void OnMapLoaded();
    void OnPlayerDataListUpdate(bool showTips);
    void OnClickPurchaseBtn();

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;

private:
    std::weak_ptr<ArenaMapView> Self();
    void CloudCover(std::function<void()> action);
    void ShowMap();
    // Hides and unloads the map dialog, runs `afterUnload`, then shows the map.
    void ReloadMap(std::function<void()> afterUnload = {});
    void LoadPictures(std::function<void()> action);
    void HideCloud();
    void RemoveRoleHandler();

    BattleLogic::Event<bool>::Handler onListUpdate;
    BattleLogic::Event<>::Handler onMapNeedChange;
    BattleLogic::Event<>::Handler onStartBattle;
    // Where the role-change handler went, so it leaves the same place.
    std::weak_ptr<PlayerModule> roleSource_;
    std::weak_ptr<ArenaModule> roleTarget_;
};
