#pragma once
// What the flows ask of the modes and the services above them (a mode's
// screen or dialog, the roll notice), set once at start-up by the composition
// root. One left unset logs and does nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/reflect.h"
#include "framework/Hook.h"
#include "tilemap/AdvRecords.h"

class UIBase;
class UIDialog;
namespace eng {
class Transform;
}

struct FlowHooks {
    // The NPC dialogue box plays `lines`; `done` runs once they are read.
    Hook<void(std::function<void()> done, std::vector<AdvDialogData> lines)> showDialogue
        {"FlowHooks.showDialogue", "flow: nothing registered for the dialogue box"};
    // The NPC dialogue box plays the lines of dialogue `id`.
    Hook<void(const std::string& id)> showDialogueById
        {"FlowHooks.showDialogueById", "flow: nothing registered for the dialogue box"};
    // The imperial tomb's guard view comes forward.
    Hook<void()> forwardTombGuard{"FlowHooks.forwardTombGuard", "flow: nothing registered for the tomb guard view"};
    // The roll notice runs again (true) or stops while a full-screen dialog shows.
    Hook<void(bool open)> rollNotice{"FlowHooks.rollNotice", "flow: nothing registered for the roll notice"};
    // The main city's view comes forward.
    Hook<void()> forwardMainCity{"FlowHooks.forwardMainCity", "flow: nothing registered for the main city view"};
    // The endless cave's view comes forward (its floor comes from the server).
    Hook<void()> forwardEndlessCave
        {"FlowHooks.forwardEndlessCave", "flow: nothing registered for the endless cave view"};
    // A dynasty's map unlocked: its tips, then the territory's unlock animation.
    Hook<void()> dynastyUnlockTips
        {"FlowHooks.dynastyUnlockTips", "flow: nothing registered for the dynasty unlock tips"};
    // The adventure view shows map `map` at `tile`, from map `from` through the
    // territory's change animation when `animated`, else behind its black mask.
    Hook<void(int from, int map, const std::string& tile, bool animated)> showAdventureMap
        {"FlowHooks.showAdventureMap", "flow: nothing registered for the adventure view"};
    // A domain's label on a map unit, made from the template at `path` below `parent`.
    Hook<void(eng::Transform* parent, const std::string& path, const eng::rt::Args& args)> createDomainUI
        {"FlowHooks.createDomainUI", "flow: nothing registered for the domain label"};
    // A mode's dialog by its class name: the one made with the UI
    // ("AdventureResBuildingDialog", "DomainUpstarDialog", "DomainPopupDialog",
    // "DomainDispatchDialog", "MuseumDialog", "CarnetDialog"); none when it is
    // not made or the name is none of these.
    Hook<std::shared_ptr<UIDialog>(const std::string& name)> dialog
        {"FlowHooks.dialog", "flow: nothing registered for the mode dialogs"};
    // A new dialog of a mode by its class name ("MuseumItemInfoDialog",
    // "MuseumItemActivationDialog"); none when it cannot be made.
    Hook<std::shared_ptr<UIDialog>(const std::string& name)> newDialog
        {"FlowHooks.newDialog", "flow: nothing registered for the mode dialogs"};
    // The world position of the main-city footer's bag; none without the footer.
    Hook<std::optional<eng::Vec3>()> footerBagPosition
        {"FlowHooks.footerBagPosition", "flow: nothing registered for the main city footer"};
    // The function unlocks: function `id` is unlocked; unlock it as a task's
    // reward (`done` once the server answered); it has an unlock row; its
    // unlock dialog, `end` told whether the unlock went through.
    Hook<bool(const std::string& id)> functionUnlocked
        {"FlowHooks.functionUnlocked", "flow: nothing registered for the function unlocks"};
    Hook<void(const std::string& id, std::function<void()> done)> unlockFunctionByTask
        {"FlowHooks.unlockFunctionByTask", "flow: nothing registered for the function unlocks"};
    Hook<bool(const std::string& id)> hasFunctionUnlockConfig
        {"FlowHooks.hasFunctionUnlockConfig", "flow: nothing registered for the function unlocks"};
    Hook<void(const std::string& id, std::function<void(bool)> end)> showFunctionUnlockDialog
        {"FlowHooks.showFunctionUnlockDialog", "flow: nothing registered for the function unlocks"};

    // The miracle building's construction: asks the server whether it is
    // finished (`checkFinished` false on an error); asks it to update the
    // record, `done` told whether it was refreshed (or needed none) and false
    // on an error answer; false at once when there is no construction module.
    Hook<void(std::function<void(bool)> checkFinished)> checkMiracleBuildingFinished
        {"FlowHooks.checkMiracleBuildingFinished", "flow: nothing registered for the miracle building"};
    Hook<bool(std::function<void(bool)> done)> updateMiracleBuilding
        {"FlowHooks.updateMiracleBuilding", "flow: nothing registered for the miracle building"};

    static FlowHooks& inst();

    // The calls: each logs when its hook is unset.
    static void ShowDialogue(std::function<void()> done, std::vector<AdvDialogData> lines);
    static void ShowDialogueById(const std::string& id);
    static void ForwardTombGuard();
    static void RollNotice(bool open);
    static void ForwardMainCity();
    static void ForwardEndlessCave();
    static void DynastyUnlockTips();
    static void ShowAdventureMap(int from, int map, const std::string& tile, bool animated);
    static void CreateDomainUI(eng::Transform* parent, const std::string& path, const eng::rt::Args& args);
    static std::shared_ptr<UIDialog> Dialog(const std::string& name);
    static std::shared_ptr<UIDialog> NewDialog(const std::string& name);
    static std::optional<eng::Vec3> FooterBagPosition();
    static bool FunctionUnlocked(const std::string& id);
    static void UnlockFunctionByTask(const std::string& id, std::function<void()> done);
    static bool HasFunctionUnlockConfig(const std::string& id);
    static void ShowFunctionUnlockDialog(const std::string& id, std::function<void(bool)> end);
    static void CheckMiracleBuildingFinished(std::function<void(bool)> checkFinished);
    static bool UpdateMiracleBuilding(std::function<void(bool)> done);
};
