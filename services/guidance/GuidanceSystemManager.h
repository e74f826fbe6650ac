#pragma once
// The tutorial's manager: the open modules, the step stack of the module in
// progress, the step on screen, and the full-screen input blocker shared by
// mask tokens. Screens of most subsystems announce scene commands here.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/CallRecord.h"
#include "services/guidance/GuidanceConfigData.h"

// The controller of the tutorial step shown now.
struct GuidanceCtrl {
    // Presses the step's highlighted click area.
    std::function<void()> SpotClickArea;
};

class GuidanceSystemManager {
public:
    static constexpr const char* kMaskContentName = "GuidanceMaskContent";

    // None while no step is shown.
    std::shared_ptr<GuidanceCtrl> CurGuidanceCtrl;
    // The open modules by id, each with its steps.
    std::map<int32_t, std::vector<std::shared_ptr<GuidanceConfigData>>> GuidanceRecordDic;
    // The pending tutorial steps; the top is the back.
    std::vector<std::shared_ptr<GuidanceConfigData>> GuidanceStepStack;
    // The top step's id; none when the stack is empty.
    std::optional<int> TopStepId() const {
        if (GuidanceStepStack.empty() || !GuidanceStepStack.back()) return std::nullopt;
        return GuidanceStepStack.back()->Id();
    }
    bool IsShowingGuidance() const { return CurGuidanceCtrl != nullptr; }
    bool GuidanceStackIsEmpty() const { return GuidanceStepStack.empty(); }
    // None when the stack is empty.
    std::shared_ptr<GuidanceConfigData> StackTopConfigData() const {
        return GuidanceStepStack.empty() ? nullptr : GuidanceStepStack.back();
    }
    // No open module with steps starts with a step of its own (one not
    // started by a function unlock); unlock and empty modules do not count.
    bool IsAllForceGuidanceFinished() const;

    // Closes the step `id`; the top one is popped.
    void GuidanceFinished(int id) {
        zr_calls::Note("GuidanceSystemManager.GuidanceFinished", id);
        if (TopStepId() == id) GuidanceStepStack.pop_back();
    }

    // Ends the current tutorial module at once (logged as an error); noted
    // until the tutorial runs modules: the top step is dropped.
    void ForceFinishCurModuleGuidance() {
        zr_calls::Note("GuidanceSystemManager.ForceFinishCurModuleGuidance", TopStepId() ? eng::Json(*TopStepId()) : eng::Json(nullptr));
        eng::log::error("ForceFinishCurModuleGuidance");
        if (!GuidanceStepStack.empty()) GuidanceStepStack.pop_back();
    }

    static GuidanceSystemManager& Instance() { return eng::reset_static<GuidanceSystemManager>(); }
    // Logout: every mask token goes with the blocker, so nothing stays
    // locked into the next login.
    static void Clear() {
        zr_calls::Note("GuidanceSystemManager.Clear");
        Instance().HideMaskForce();
    }
    // The player's tutorial record at enter-game.
    void InitGuidanceRecord(const eng::Json& netData) { zr_calls::Note("GuidanceSystemManager.InitGuidanceRecord", netData); }
    // A named trigger point a screen reached; the tutorial decides which step it shows.
    void ShowGuidance(const std::string& point, const std::function<void()>& onFinished = {}) {
        (void)onFinished;
        zr_calls::Note("GuidanceSystemManager.ShowGuidance", point);
    }
    // The tutorial is switched off; never cleared while the client runs.
    bool shipGuidance = false;
    // Whether the top waiting step triggers on that screen (noted): never
    // while the tutorial is off or no step waits.
    bool CheckNeedShowGuidance(const std::string& sceneCommon) {
        zr_calls::Note("GuidanceSystemManager.CheckNeedShowGuidance", sceneCommon);
        if (shipGuidance || GuidanceStepStack.empty() || !GuidanceStepStack.back()) return false;
        return GuidanceStepStack.back()->CanTrigger(sceneCommon);
    }
    // Starts the unlock-triggered module of a function that opened without a
    // notice; noted until the tutorial runs modules.
    void FunctionUnlockTriggerGuidanceWithoutDialog(int moduleId) {
        zr_calls::Note("GuidanceSystemManager.FunctionUnlockTriggerGuidanceWithoutDialog", moduleId);
    }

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
    eng::Ref<eng::SceneObject> maskContent;
    std::vector<std::string> _dicWaitUUID;
};
