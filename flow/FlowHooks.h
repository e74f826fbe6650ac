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
#include "tilemap/AdvRecords.h"

class UIBase;
class UIDialog;
namespace eng {
class Transform;
}

struct FlowHooks {
    // The NPC dialogue box plays `lines`; `done` runs once they are read.
    std::function<void(std::function<void()> done, std::vector<AdvDialogData> lines)> showDialogue;
    // The NPC dialogue box plays the lines of dialogue `id`.
    std::function<void(const std::string& id)> showDialogueById;
    // The imperial tomb's guard view comes forward.
    std::function<void()> forwardTombGuard;
    // The roll notice runs again (true) or stops while a full-screen dialog shows.
    std::function<void(bool open)> rollNotice;
    // The main city's view comes forward.
    std::function<void()> forwardMainCity;
    // A dynasty's map unlocked: its tips, then the territory's unlock animation.
    std::function<void()> dynastyUnlockTips;
    // The adventure view shows map `map` at `tile`, from map `from` through the
    // territory's change animation when `animated`, else behind its black mask.
    std::function<void(int from, int map, const std::string& tile, bool animated)> showAdventureMap;
    // A domain's label on a map unit, made from the template at `path` below `parent`.
    std::function<void(eng::Transform* parent, const std::string& path, const eng::rt::Args& args)> createDomainUI;
    // A mode's dialog by its class name: the one made with the UI
    // ("AdventureResBuildingDialog", "DomainUpstarDialog", "DomainPopupDialog",
    // "DomainDispatchDialog", "MuseumDialog", "CarnetDialog"); none when it is
    // not made or the name is none of these.
    std::function<std::shared_ptr<UIDialog>(const std::string& name)> dialog;
    // A new dialog of a mode by its class name ("MuseumItemInfoDialog",
    // "MuseumItemActivationDialog"); none when it cannot be made.
    std::function<std::shared_ptr<UIDialog>(const std::string& name)> newDialog;
    // The world position of the main-city footer's bag; none without the footer.
    std::function<std::optional<eng::Vec3>()> footerBagPosition;
    // The function unlocks: function `id` is unlocked; unlock it as a task's
    // reward (`done` once the server answered); it has an unlock row; its
    // unlock dialog, `end` told whether the unlock went through.
    std::function<bool(const std::string& id)> functionUnlocked;
    std::function<void(const std::string& id, std::function<void()> done)> unlockFunctionByTask;
    std::function<bool(const std::string& id)> hasFunctionUnlockConfig;
    std::function<void(const std::string& id, std::function<void(bool)> end)> showFunctionUnlockDialog;

    static FlowHooks& inst();

    // The calls: each logs when its hook is unset.
    static void ShowDialogue(std::function<void()> done, std::vector<AdvDialogData> lines);
    static void ShowDialogueById(const std::string& id);
    static void ForwardTombGuard();
    static void RollNotice(bool open);
    static void ForwardMainCity();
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
};
