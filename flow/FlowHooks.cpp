/*
 * Turns each static call that flow code makes into a call of the matching hook on one shared
 * FlowHooks object, and hands back the hook's result where there is one. Start-up code has to fill
 * the hooks through inst() before the flows run, as nothing here tests whether one is set; that is
 * left to the hook itself.
 */
#include "flow/FlowHooks.h"

#include <utility>

FlowHooks& FlowHooks::inst() {
    // Built on the first call and kept until the program ends, so code that registers a hook and
    // code that calls one meet the same object, whichever comes first.
    static FlowHooks hooks;
    return hooks;
}

void FlowHooks::ShowDialogue(std::function<void()> done, std::vector<AdvDialogData> lines) {
    // Both arguments were taken by value, so they are moved on and neither the callback nor the
    // lines are copied here.
    inst().showDialogue(std::move(done), std::move(lines));
}
void FlowHooks::ShowDialogueById(const std::string& id) { inst().showDialogueById(id); }
void FlowHooks::ForwardTombGuard() { inst().forwardTombGuard(); }
void FlowHooks::RollNotice(bool open) { inst().rollNotice(open); }
void FlowHooks::ForwardMainCity() { inst().forwardMainCity(); }
void FlowHooks::ForwardEndlessCave() { inst().forwardEndlessCave(); }
void FlowHooks::DynastyUnlockTips() { inst().dynastyUnlockTips(); }
void FlowHooks::ShowAdventureMap(int from, int map, const std::string& tile, bool animated) {
    inst().showAdventureMap(from, map, tile, animated);
}
void FlowHooks::CreateDomainUI(eng::Transform* parent, const std::string& path, const eng::rt::Args& args) {
    inst().createDomainUI(parent, path, args);
}
std::shared_ptr<UIDialog> FlowHooks::Dialog(const std::string& name) { return inst().dialog(name); }
std::shared_ptr<UIDialog> FlowHooks::NewDialog(const std::string& name) { return inst().newDialog(name); }
bool FlowHooks::FunctionUnlocked(const std::string& id) { return inst().functionUnlocked(id); }
void FlowHooks::UnlockFunctionByTask(const std::string& id, std::function<void()> done) {
    inst().unlockFunctionByTask(id, std::move(done));
}
bool FlowHooks::HasFunctionUnlockConfig(const std::string& id) { return inst().hasFunctionUnlockConfig(id); }
void FlowHooks::ShowFunctionUnlockDialog(const std::string& id, std::function<void(bool)> end) {
    inst().showFunctionUnlockDialog(id, std::move(end));
}
void FlowHooks::CheckMiracleBuildingFinished(std::function<void(bool)> checkFinished) {
    inst().checkMiracleBuildingFinished(std::move(checkFinished));
}
bool FlowHooks::UpdateMiracleBuilding(std::function<void(bool)> done) {
    return inst().updateMiracleBuilding(std::move(done));
}
std::optional<eng::Vec3> FlowHooks::FooterBagPosition() { return inst().footerBagPosition(); }
