#include "flow/FlowHooks.h"

#include "engine/log.h"

FlowHooks& FlowHooks::inst() {
    static FlowHooks hooks;
    return hooks;
}

namespace {
bool Registered(const char* what, bool set) {
    if (!set) eng::log::error(std::string("flow: nothing registered for ") + what);
    return set;
}
}  // namespace

void FlowHooks::ShowDialogue(std::function<void()> done, std::vector<AdvDialogData> lines) {
    if (Registered("the dialogue box", bool(inst().showDialogue))) inst().showDialogue(std::move(done), std::move(lines));
}

void FlowHooks::ShowDialogueById(const std::string& id) {
    if (Registered("the dialogue box", bool(inst().showDialogueById))) inst().showDialogueById(id);
}

void FlowHooks::ForwardTombGuard() {
    if (Registered("the tomb guard view", bool(inst().forwardTombGuard))) inst().forwardTombGuard();
}

void FlowHooks::RollNotice(bool open) {
    if (Registered("the roll notice", bool(inst().rollNotice))) inst().rollNotice(open);
}

void FlowHooks::ForwardMainCity() {
    if (Registered("the main city view", bool(inst().forwardMainCity))) inst().forwardMainCity();
}

void FlowHooks::DynastyUnlockTips() {
    if (Registered("the dynasty unlock tips", bool(inst().dynastyUnlockTips))) inst().dynastyUnlockTips();
}

void FlowHooks::ShowAdventureMap(int from, int map, const std::string& tile, bool animated) {
    if (Registered("the adventure view", bool(inst().showAdventureMap))) inst().showAdventureMap(from, map, tile, animated);
}

void FlowHooks::CreateDomainUI(eng::Transform* parent, const std::string& path, const eng::rt::Args& args) {
    if (Registered("the domain label", bool(inst().createDomainUI))) inst().createDomainUI(parent, path, args);
}

std::shared_ptr<UIDialog> FlowHooks::Dialog(const std::string& name) {
    if (!Registered("the mode dialogs", bool(inst().dialog))) return nullptr;
    return inst().dialog(name);
}

std::shared_ptr<UIDialog> FlowHooks::NewDialog(const std::string& name) {
    if (!Registered("the mode dialogs", bool(inst().newDialog))) return nullptr;
    return inst().newDialog(name);
}

bool FlowHooks::FunctionUnlocked(const std::string& id) {
    if (!Registered("the function unlocks", bool(inst().functionUnlocked))) return false;
    return inst().functionUnlocked(id);
}

void FlowHooks::UnlockFunctionByTask(const std::string& id, std::function<void()> done) {
    if (Registered("the function unlocks", bool(inst().unlockFunctionByTask)))
        inst().unlockFunctionByTask(id, std::move(done));
}

bool FlowHooks::HasFunctionUnlockConfig(const std::string& id) {
    if (!Registered("the function unlocks", bool(inst().hasFunctionUnlockConfig))) return false;
    return inst().hasFunctionUnlockConfig(id);
}

void FlowHooks::ShowFunctionUnlockDialog(const std::string& id, std::function<void(bool)> end) {
    if (Registered("the function unlocks", bool(inst().showFunctionUnlockDialog)))
        inst().showFunctionUnlockDialog(id, std::move(end));
}

std::optional<eng::Vec3> FlowHooks::FooterBagPosition() {
    if (!Registered("the main city footer", bool(inst().footerBagPosition))) return std::nullopt;
    return inst().footerBagPosition();
}
