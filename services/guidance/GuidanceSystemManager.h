#pragma once
// The tutorial's manager: the open modules, the step stack of the module in
// progress, the step on screen, and the full-screen input blocker shared by
// mask tokens. Screens of most subsystems announce scene commands here.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "services/guidance/GuidanceBaseCtrl.h"
#include "services/guidance/GuidanceConfigData.h"

class TilemapDialog;

class GuidanceSystemManager {
public:
    static constexpr const char* kMaskContentName = "GuidanceMaskContent";
    static constexpr const char* kModuleFinishedCmd = "main.logic_guidance.on_guidanceModuleAllFinished";
    static constexpr const char* kAddForceCmd = "main.logic_guidance.on_addForceGuidance";
    static constexpr const char* kCompleteCmd = "main.logic_guidance.on_guidanceCompelete";
    // More taps than this on the skip corner since the last finished step
    // switch the tutorial off.
    static constexpr int kSkipTaps = 10;

    using StepList = std::vector<std::shared_ptr<GuidanceConfigData>>;

    // None while no step is shown.
    std::shared_ptr<GuidanceBaseCtrl> CurGuidanceCtrl;
    // The open modules by id, each with its steps.
    std::map<int32_t, StepList> GuidanceRecordDic;
    // The pending tutorial steps; the top is the back.
    StepList GuidanceStepStack;
    // The top step's id; none when the stack is empty.
    std::optional<int> TopStepId() const {
        if (GuidanceStepStack.empty() || !GuidanceStepStack.back()) return std::nullopt;
        return GuidanceStepStack.back()->Id();
    }
    bool IsShowingGuidance() const { return CurGuidanceCtrl != nullptr; }
    // A step on screen that a view runs itself.
    bool IsShowingSpecialGuidance() const;
    bool GuidanceStackIsEmpty() const { return GuidanceStepStack.empty(); }
    // None when the stack is empty.
    std::shared_ptr<GuidanceConfigData> StackTopConfigData() const {
        return GuidanceStepStack.empty() ? nullptr : GuidanceStepStack.back();
    }
    // No open module with steps starts with a step of its own (one not
    // started by a function unlock); unlock and empty modules do not count.
    bool IsAllForceGuidanceFinished() const;
    // The top waiting step triggers on that scene command; never while the
    // tutorial is off or no step waits.
    bool CheckNeedShowGuidance(const std::string& sceneCommon) const;

    static GuidanceSystemManager& Instance();
    // Logout: the modules, the stack, the step on screen, its callback, every
    // token with the blocker, the unlock flag and the enter-game handlers go;
    // the skip switch stays. Waits still running do nothing when they end.
    static void Clear();

    // Enter-game: the player's open modules ([{"moduleId"}], a number or its
    // text); the lowest module is pushed.
    void InitGuidanceRecord(const eng::Json& netData);
    // Drops the disabled steps; a module left empty is reported finished.
    void CheckAndRemoveDisableGuidance();
    // A screen reached `sceneCommon`: the top step shows when it triggers
    // there and nothing is on screen. `onFinished` (stored unless the
    // tutorial is off) runs at the next finished step.
    void ShowGuidance(const std::string& sceneCommon, const std::function<void()>& onFinished = {});
    // Builds and shows the controller of the top step; a step no controller
    // can show ends its module.
    void ShowTopOfStackGuidance();
    // The step `id` is done: the callback, the masks and the controller go;
    // the top step is popped only when it is `id`.
    void GuidanceFinished(int id);
    // The module in progress ends at once, reported as finished.
    void ForceFinishCurModuleGuidance();
    // A function unlock starts module `moduleId`; shown at once when its
    // first step triggers on "FunctionUnlock".
    void FunctionUnlockTriggerGuidance(int moduleId);
    // The same for an unlock without a notice: it waits for its first scene
    // command.
    void FunctionUnlockTriggerGuidanceWithoutDialog(int moduleId);
    // A tap on the hidden skip corner: counted and logged; more than ten
    // switch the tutorial off at the next frame.
    void OnSkipCornerClicked();

    // The tutorial is switched off; never cleared while the client runs.
    bool shipGuidance = false;
    int32_t clickCount = 0;
    // A function-unlock module is in progress (the miracle-building screens):
    // set when one is pushed, cleared when that module ends and at logout.
    bool isUnlockGuidance = false;
    // A loading-mask id the miracle-building screens keep here.
    std::string guidanceMask;
    // The token the manager holds while it prepares the next step.
    std::string maskId;

    // A new token (a hyphenated GUID) that holds the input blocker
    // "GuidanceMaskContent": created under the UI root panel when missing,
    // then shown, drawn last and stretched over the panel.
    std::string ShowMask();
    // Releases `token` ("" is ignored); the blocker goes with the last one.
    void HideMask(const std::string& token);
    // Releases every token and the blocker.
    void HideMaskForce();
    // The tokens held now.
    const std::vector<std::string>& MaskTokens() const { return _dicWaitUUID; }
    // The blocker; none while no token holds it.
    eng::SceneObject* MaskContent() const { return maskContent.get(); }

private:
    void Update();
    void SendModuleFinished(int32_t moduleId);
    // Module `moduleId` is done: reported, dropped, and the unlock flag goes
    // with the module that set it.
    void EndModule(int32_t moduleId);
    void EndUnlockGuidance();
    void PushModule(int32_t moduleId);
    void LoadNextModule(const std::shared_ptr<GuidanceConfigData>& ended);
    void ReshowUnlockOfTop();
    void DestroyCurCtrl();
    void ReleaseMaskId();
    void ContinueAfterLastOne();
    void ShowAfterWait();
    // A smooth map-camera move; `onArrival` runs once the camera stops, after
    // `maskId` is released: on arrival, or when another move, zoom or follow
    // takes the camera over. A map unloaded or hidden meanwhile releases
    // `maskId` at once, and the step waits for its command.
    void MoveCameraThenShow(eng::Vec3 mapPosition, std::function<void()> onArrival);
    void EndCameraWait();
    void OnMapItemChanged();
    void OnFlowCompleted();
    void StartUnlockModule(int moduleId, bool withDialog);
    void RemoveEnterGameHandlers();
    // The rows of one module, malformed ones left out (logged); `malformed`
    // tells whether any was.
    static StepList LoadModuleRows(int32_t moduleId, const std::string& extraWhere, bool& malformed);

    eng::Ref<eng::SceneObject> maskContent;
    std::vector<std::string> _dicWaitUUID;
    std::function<void()> cbGuidanceFinished;
    // Replaced at every Clear: a wait started before it finds its session gone.
    std::shared_ptr<char> session_ = std::make_shared<char>();
    // Modules some of whose rows did not read: never reported for a list
    // emptied by them.
    std::set<int32_t> malformedModules_;
    // The unlock module that set `isUnlockGuidance`.
    std::optional<int32_t> unlockModule_;
    // The map dialog the item handler was added to.
    std::weak_ptr<TilemapDialog> itemChangedDialog_;
    // The camera wait in progress: its dialog and its interruption listener.
    std::weak_ptr<TilemapDialog> cameraDialog_;
    eng::Delegate<void()> cameraInterrupted_;
    std::shared_ptr<char> cameraWait_;
};
