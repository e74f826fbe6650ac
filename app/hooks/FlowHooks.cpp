/*
 * Fills the FlowHooks singleton with callbacks, through which flow code opens dialogs, switches
 * views, refreshes buildings and asks about unlocks without including the mode and UI headers
 * named here. Registration only stores the callbacks. Modules, dialogs and the current view are
 * looked up when a hook is called, so they need not exist yet at start-up. A target that is absent
 * at that moment shows in the hook's own answer: false, null, an empty optional, an error in the
 * log, or simply no action.
 */
#include "app/hooks/FlowHooks.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/log.h"
#include "flow/DomainViews.h"
#include "flow/FlowHooks.h"
#include "framework/Modules.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/CollectionDialogs.h"
#include "modes/ModeDialogs.h"
#include "modes/ModeViews.h"
#include "modes/TerritoryAnimationDialogCtrl.h"
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"
#include "modes/adventure/AdventureResBuildingDialog.h"
#include "modes/adventure/AdventureView.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/collection/miracle/MiracleBuildingGuardView.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "modes/collection/museum/screens/MuseumItemScreens.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "modes/maincity/MainCityView.h"
#include "services/notice/RollNoticeCtrl.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "services/unlocks/FunctionUnlockNotices.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// Moves the player to another map in one of two ways. The animated way plays the change animation
// first and shows the map from its callback; the plain way shows it at once behind the view's
// black mask and needs the adventure view to be current already.
void ShowAdventureMap(int from, int map, const std::string& tile, bool animated) {
    // The cast gives null when another kind of view is current. Only the plain path stops on that;
    // the animated path still plays and then skips the map step.
    auto view = std::dynamic_pointer_cast<AdventureView>(UIRoot::current());
    if (animated) {
        const std::string mask = AlertManager::ShowLoading();
        // The animation outlives this call and the view may close meanwhile. A weak pointer keeps
        // the callback from holding a closed view alive.
        std::weak_ptr<AdventureView> weak = view;
        // A first arrival calls back twice (at the move and on closing): the
        // mask goes and the map shows once.
        auto done = std::make_shared<bool>(false);
        TerritoryAnimationDialogCtrl::ShowChangeMapAnmi(from, map, [mask, weak, map, tile, done] {
            // The flag is held by shared_ptr so that every copy of the callback sees the same
            // value. On the second call it is already true and nothing is repeated.
            if (*done) return;
            *done = true;
            // The mask is hidden before the view is tested, so the loading screen goes away even
            // when the view has been closed.
            AlertManager::HideLoading(mask);
            if (auto v = weak.lock()) v->ShowAdventureMap(map, tile, nullptr);
        });
        return;
    }
    if (!view) {
        eng::log::error("传送: the current view is not the adventure map");
        return;
    }
    view->ShowBlackMask();
    view->ShowAdventureMap(map, tile, nullptr);
}

// Finds a dialog through its Dialogs accessor. Names must match exactly; an unknown one is logged
// and gives null, so callers have to test the result. The museum item dialogs are not in this
// list, as they come from NewDialog.
std::shared_ptr<UIDialog> MadeDialog(const std::string& name) {
    if (name == "AdventureResBuildingDialog") return Dialogs::AdventureResBuildingDialog();
    if (name == "DomainUpstarDialog") return Dialogs::DomainUpstarDialog();
    if (name == "DomainPopupDialog") return Dialogs::DomainPopupDialog();
    if (name == "DomainDispatchDialog") return Dialogs::DomainDispatchDialog();
    if (name == "MuseumDialog") return Dialogs::MuseumDialog();
    if (name == "CarnetDialog") return Dialogs::CarnetDialog();
    eng::log::error("flow: no mode dialog " + name);
    return nullptr;
}

// Unlike MadeDialog, this calls CreateDialog on every request instead of asking Dialogs for one.
// An unknown name is logged and gives null here too.
std::shared_ptr<UIDialog> NewDialog(const std::string& name) {
    if (name == "MuseumItemInfoDialog") return UIDialog::CreateDialog<MuseumItemInfoDialog>();
    if (name == "MuseumItemActivationDialog") return UIDialog::CreateDialog<MuseumItemActivationDialog>();
    eng::log::error("flow: no mode dialog " + name);
    return nullptr;
}

}  // namespace

void RegisterFlowHooks() {
    FlowHooks& hooks = FlowHooks::inst();
    hooks.showDialogue.Set([](std::function<void()> done, std::vector<AdvDialogData> lines) {
        AdvInteractionDialogCtrl::Show(std::move(done), std::move(lines));
    });
    hooks.showDialogueById.Set([](const std::string& id) { AdvInteractionDialogCtrl::Show(id, {}, {}); });
    hooks.forwardTombGuard.Set([] { UIRoot::Forward(MiracleBuildingGuardView::Command); });
    // Without a building module the callback is not run, so a caller gets no answer rather than
    // false.
    hooks.checkMiracleBuildingFinished.Set([](std::function<void(bool)> checkFinished) {
        if (auto buildings = Modules::BuildingModule()) buildings->CheckMiracleBuildingFinished(checkFinished);
    });
    // The return value tells whether a refresh was started, not whether it succeeded. After true,
    // the outcome comes through `done`, which gets false only for RefreshResult::Error. After
    // false, `done` is not called.
    hooks.updateMiracleBuilding.Set([](std::function<void(bool)> done) {
        std::shared_ptr<BuildingModule> buildings;
        // An exception from the lookup is logged and leaves the pointer null, so it ends in the
        // same false as a missing module and does not reach the flow.
        try {
            buildings = Modules::Get<BuildingModule>();
        } catch (const std::exception& e) {
            eng::log::error(std::string("解锁功能: ") + e.what());
        }
        if (!buildings) return false;
        buildings->UpdateBuildingData([done](BuildingModule::RefreshResult result) {
            if (done) done(result != BuildingModule::RefreshResult::Error);
        });
        return true;
    });
    hooks.rollNotice.Set([](bool open) {
        // Opening makes no marquee: a new one starts open, and a logout that
        // destroyed it must not get one back from a dialog it disposes.
        if (open) {
            if (auto marquee = RollNoticeCtrl::Existing()) marquee->OpenByCode();
            return;
        }
        if (auto marquee = RollNoticeCtrl::Instance()) marquee->CloseByCode();
    });
    hooks.forwardMainCity.Set([] { UIRoot::Forward(MainCityView::Command); });
    hooks.dynastyUnlockTips.Set([] {
        AdvUnlockMapTipsDialogCtrl::Show(
            [] { UIRoot::Forward(TerritoryView::Command, eng::Json{{"needShowDynastyUnlockAnim", true}}); });
    });
    hooks.showAdventureMap.Set(ShowAdventureMap);
    hooks.createDomainUI.Set([](eng::Transform* parent, const std::string& path, const eng::rt::Args& args) {
        UIUtils::CreateUIElementWithParams<DomainUI>(parent, path, args);
    });
    hooks.functionUnlocked.Set([](const std::string& id) {
        return FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(id);
    });
    hooks.unlockFunctionByTask.Set([](const std::string& id, std::function<void()> done) {
        FunctionUnlockManager::Instance().UnlockFunctionByTask(id, std::move(done));
    });
    hooks.hasFunctionUnlockConfig.Set([](const std::string& id) {
        return FunctionUnlockManager::Instance().FunctionUnlockConfigDataDic().Find(id) != nullptr;
    });
    // An id without a config record has nothing to show, so `end` gets true at once and whatever
    // waits on it can go on.
    hooks.showFunctionUnlockDialog.Set([](const std::string& id, std::function<void(bool)> end) {
        const FunctionUnlockConfigDataPtr* record = FunctionUnlockManager::Instance().FunctionUnlockConfigDataDic().Find(id);
        if (!record) {
            if (end) end(true);
            return;
        }
        SingleFunctionUnlockDialogCtrl::Show(*record, std::move(end), false);
    });
    hooks.dialog.Set(MadeDialog);
    hooks.newDialog.Set(NewDialog);
    // An empty optional means there is no footer or no bag button, which a caller can tell apart
    // from a button that really stands at the origin.
    hooks.footerBagPosition.Set([]() -> std::optional<eng::Vec3> {
        auto footer = Dialogs::MainCityFooterDialog();
        if (!footer || IsNone(footer) || !footer->bag_TF) return std::nullopt;
        return footer->bag_TF->position();
    });
}
