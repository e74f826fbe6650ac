/*
 * Fills two hook sets for the map layer. TilemapUtils gets the flow pieces: toggle conditions,
 * pickup steps and the editor's condition dialogs. MapHooks gets guidance and the syncing of the
 * player's presence with others, both passed on to their managers. Only the editor dialogs depend
 * on a view being there, and they log an error when it is not.
 */
#include "app/hooks/TilemapHooks.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "flow/FlowConditions.h"
#include "flow/FlowExtensions.h"
#include "flow/core/Flow.h"
#include "modes/MultiPlayerSyncManager.h"
#include "player/AdvPlayerData.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tilemap/MapHooks.h"
#include "tilemap/TilemapUtils.h"
#include "tools/editor/EditTileMapUIView.h"
#include "ui/core/UIUtils.h"

namespace {

// The editor's dialog for `condition`'s kind; none: the dialog that picks a kind.
void OpenEditorConditionDialog(const std::shared_ptr<Condition>& condition, ConditionCallBack callback) {
    // Dialog arguments travel as Any values, so the callback is put in a shared_ptr and stored
    // with its type, by which the dialog can get it back.
    auto box = [](ConditionCallBack cb) {
        return eng::rt::Any::boxed(std::make_shared<ConditionCallBack>(std::move(cb)), eng::rt::type_of<ConditionCallBack>());
    };
    auto show = [](const std::shared_ptr<UIDialog>& dialog, const char* name, const eng::rt::Args& args) {
        // Only while the editor's view has made its dialogs.
        if (!dialog || IsNone(dialog)) {
            eng::log::error(std::string("OpenConditionDialog: the editor's ") + name + " is not made");
            return;
        }
        // The arguments are a temporary of the calling expression, so this address is good only
        // until Show returns.
        UIUtils::Show(dialog, &args);
    };
    if (!condition) {
        show(EditTileMapUIView::ConditionSelectDialog(), "ConditionSelectDialog", eng::rt::Args{box(std::move(callback))});
        return;
    }
    // The key picks the dialog. For a key that is neither of these two, no dialog opens and the
    // callback is not run. Moving the callback in both branches is fine, since at most one of them
    // runs.
    const std::string key = condition->key();
    if (key == LevelCondition::Command)
        show(EditTileMapUIView::LevelConditionDialog(), "LevelConditionDialog",
             eng::rt::Args{eng::rt::Any(condition), box(std::move(callback))});
    else if (key == GlobalVarsCondition::Command)
        show(EditTileMapUIView::GlobalVarsConditionDialog(), "GlobalVarsConditionDialog",
             eng::rt::Args{eng::rt::Any(condition), box(std::move(callback))});
}

}  // namespace

void RegisterTilemapHooks() {
    TilemapUtils::Hooks& hooks = TilemapUtils::hooks();
    // Makes a new condition on each call, so changing one later does not affect another.
    hooks.toggleCondition.Set([](ToggleValue value) {
        auto toggle = std::make_shared<ToggleCondition>();
        toggle->toggle = value;
        return toggle;
    });
    // The order matters: the pickup step is appended first, and the switch to ToggleValue::B comes
    // after it.
    hooks.pickupSteps.Set([](Flow& flow, const std::string& rewards) {
        flow.Append(FlowExtensions::OnPickupItemTrigger(flow, rewards));
        flow.Append(FlowExtensions::Switch(flow, ToggleValue::B));
    });
    hooks.openConditionDialog.Set(OpenEditorConditionDialog);
    // Despite the variable's name, this set also carries the map sync hooks further down.
    MapHooks& guidance = MapHooks::inst();
    guidance.showGuidance.Set([](const std::string& point) { GuidanceSystemManager::Instance().ShowGuidance(point); });
    guidance.guidanceTopStep.Set([] { return GuidanceSystemManager::Instance().TopStepId(); });
    guidance.finishGuidance.Set([](int id) { GuidanceSystemManager::Instance().GuidanceFinished(id); });
    // Removes the step added last and tells whether there was one. The empty test must come first,
    // as pop_back on an empty container is undefined.
    guidance.dropGuidanceStep.Set([] {
        auto& stack = GuidanceSystemManager::Instance().GuidanceStepStack;
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    });
    guidance.enterMapSync.Set(
        [](int mapId, const AdvPlayerData& player) { MultiPlayerSyncManager::ReqSyncEnterMap(mapId, player); });
    guidance.exitMapSync.Set([] { MultiPlayerSyncManager::ExitMap(); });
    guidance.syncMovement.Set([](const std::vector<ZRTMTile*>& path, int32_t mapId) {
        MultiPlayerSyncManager::ReqSyncMovement(path, mapId);
    });
    guidance.syncLocalPlayerState.Set([] { MultiPlayerSyncManager::SyncLocalPlayerState(); });
    guidance.reportLatest.Set([](const std::string& command, const eng::Json& request) {
        MultiPlayerSyncManager::ReportLatest(command, request);
    });
}
