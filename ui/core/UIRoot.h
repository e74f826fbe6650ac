#pragma once
// The UI root: UIRootCtrl finds the UI camera, the screen-space canvas and the
// panel every UI element lives under; UIRoot (on the panel "UIPanel") keeps the
// navigation history, the current full-screen view and its changes, the single
// popup, the UI event bus, the click effect, the idle timer and the
// table-driven jump to a game function.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/camera.h"
#include "framework/BattleEvent.h"
#include "framework/Hook.h"
#include "ui/bindings/Common.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIScreenClick.h"
#include "ui/core/UIView.h"

class UIScreenEffect;

class UIRootCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(UIRootCtrl, HotBehaviour, "UIRootCtrl")

public:
    eng::Ref<eng::SceneObject> defaultScreenSpaceCanvas;
    eng::Ref<eng::SceneObject> defaultPanel;
    eng::Ref<eng::Camera> defaultCamera;
    eng::Vec2 canvasSize;

    // Once, while the application starts: on the scene object "UIRoot", kept
    // across scene loads. Each missing piece is a warning.
    static void Init();
    // The controller, or null before Init.
    static std::shared_ptr<UIRootCtrl> inst();
    // The default panel's transform, the parent of the older dialogs; null
    // before Init or without a panel.
    static eng::Transform* DefaultPanel();
};

class UIRoot : public UIBase {
    ZR_CLASS_NO_MEMBERS(UIRoot, UIBase, "UIRoot")

public:
    using ViewChanged = BattleLogic::Event<const std::shared_ptr<UIView>&, const std::shared_ptr<UIView>&>;

    // The component on "UIPanel", added when missing; null without that object.
    static std::shared_ptr<UIRoot> Instance();

    static void Forward(const std::string& cmd, const eng::rt::Any& param = {});
    static void Show(const std::string& cmd, const eng::rt::Any& param = {});
    static void Return(const eng::rt::Any& param = {});
    // Raises "要返回的界面不存在" when `cmd` is not in the history.
    static void ReturnTo(const std::string& cmd, const eng::rt::Any& param = {});
    static void ClearStack();

    // Where the view stack goes for whoever hosts the client (bottom first, the
    // view now shown last); the client sets it when it starts.
    static inline void (*viewStackReport)(std::vector<std::string> commands) = nullptr;

    static std::shared_ptr<Model> model();
    static std::shared_ptr<UIView> current();
    // The history, bottom first.
    static const std::vector<std::shared_ptr<Model>>& stack();
    static bool loading();

    static void ShowPopup(const std::shared_ptr<UIBase>& popup);
    static void HidePopup();
    static std::shared_ptr<UIBase> popup();

    static BattleLogic::Events& events();
    static ViewChanged& onViewChanged();
    static float idle_interval();

    static void JumpToFunction(const std::string& resForwardId);

    // What the jump and the popup ask of the features above the UI kit; they
    // set these at start-up.
    struct Hooks {
        // ConditionModule::Check
        Hook<void(std::function<void(bool)>, const std::string& rule, const std::vector<std::string>& params)>
            checkCondition{"UIRoot.checkCondition"};
        // AdventureView::JumpToAdvMapTile
        Hook<void(const std::string& mapId, const std::string& tileId)> jumpToAdvMapTile{"UIRoot.jumpToAdvMapTile"};
        // AdvTrainPointLevelSelectDialogCtrl::Show
        Hook<void(const std::string& trainPointId)> showTrainPointLevels{"UIRoot.showTrainPointLevels"};
        // BaseBattleDialog::Show
        Hook<void(const std::string& battleId)> showBattleDialog{"UIRoot.showBattleDialog"};
        // The tile map's camera while a map is shown, else null.
        Hook<const eng::Camera*()> mapCamera{"UIRoot.mapCamera"};
    };
    static Hooks& hooks();

    // Tells the host the history, the view now shown last.
    static void ReportStack();

    // The click effect made at creation (none when its template is missing).
    std::shared_ptr<UIScreenEffect> effect;
    eng::Ref<eng::SceneObject> MoveEff;

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    static std::shared_ptr<Model> PopToLast(const std::string& cmd);
    // The record popped back to, its parameter replaced when one is given, or a new one.
    static std::shared_ptr<Model> RecordFor(const std::string& cmd, const eng::rt::Any& param);
    // `pushed`: Forward put `data` on the history for this change.
    static void ChangeView(const std::shared_ptr<Model>& data, bool pushed = false);
    // Queues the navigation while a change completes; false when none does.
    static bool Deferred(std::function<void()> navigation);
    static void Jump(const class JumpToFunctionConfig& config);
    void OnClick(eng::Vec2 screen);

    UIScreenClick click;
};

// The click effect: a normal look and a look for an unreachable map tile.
class UIScreenEffect : public UIBase {
    ZR_CLASS_NO_MEMBERS(UIScreenEffect, UIBase, "UIScreenEffect")

public:
    std::shared_ptr<UIWrapper::UIWrapper_UIScreenEffect> wrapper;

protected:
    void OnCreate() override;
    void OnDispose() override;

private:
    void OnPathWalkable(bool walkable);
    void OnViewChanged(const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to);
    void SetLook(bool walkable);
};

// The same click detection on any template, playing a particle effect.
class UIRootScreenPointerEffCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(UIRootScreenPointerEffCtrl, HotBehaviour, "UIRootScreenPointerEffCtrl")

public:
    void Update() override;

    eng::Ref<eng::LayoutRect> RectTrans;
    eng::Ref<eng::SceneObject> ClickEff;
    eng::Ref<eng::SceneObject> MoveEff;

private:
    void Awake();
    void OnClick(eng::Vec2 screen);

    UIScreenClick click;
};

// Places `effect` at the local point of `screen` in `rect`, drawn on top, and
// restarts it.
void PlayScreenEffectAt(eng::SceneObject& effect, const eng::LayoutRect& rect, eng::Vec2 screen);
