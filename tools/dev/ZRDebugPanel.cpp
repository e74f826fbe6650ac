/*
 * Runs an in-game developer overlay with a hierarchy tab, an options tab, time buttons and an
 * inspector. Create only instantiates the template. The new object's Start then records itself as
 * the live panel, wires the buttons and adds the three controls to its own object. The static
 * methods find the panel through that one shared live reference, while the option calls go
 * straight to the option control. A click is passed to the matching control, and a tab switch
 * empties and refills its container. Changing scene is itself an enum option, registered at the
 * end of Start.
 */
#include "tools/dev/ZRDebugPanel.h"

#include <filesystem>

#include "data/ZRResources.h"
#include "engine/runtime.h"
#include "engine/scene_list.h"
#include "engine/ui/layout_group.h"
#include "framework/HotGameObjectExt.h"
#include "tools/dev/DebugOverlay.h"

namespace {
// A distinct type for reset_static, which hands back the storage belonging to the type it is
// given.
struct ZRDebugPanelInstance {
    eng::Ref<eng::SceneObject> object;
};
// Returned by reference because Start, Destroy and OnDestroy assign through it. An empty reference
// means that no panel is live.
eng::Ref<eng::SceneObject>& ZRDebugPanelLive() { return eng::reset_static<ZRDebugPanelInstance>().object; }

// Null both when no panel is live and when the live object yields no such component, so callers
// test one result for both cases.
std::shared_ptr<ZRDebugPanel> ZRDebugPanelScript() {
    eng::SceneObject* live = ZRDebugPanelLive().get();
    return live ? HotGameObjectExt::GetHotComponent<ZRDebugPanel>(*live) : nullptr;
}

// The build list's names as file names, without folder and extension.
std::vector<std::string> ZRDebugPanelSceneNames() {
    std::vector<std::string> names;
    // Order and count must match the build list, since the position picked in the option is passed
    // to OnChangeScene as the build index. Sorting or dropping duplicates would load the wrong
    // scene. A name such as "Scenes/Main.unity" becomes "Main".
    for (const std::string& n : eng::scene_list::build_names()) names.push_back(std::filesystem::path(n).stem().string());
    return names;
}
}  // namespace

// Ties each name to its member so that the references can be filled from the template. No method
// here assigns them, which is why each use tests for an empty reference first.
void ZRDebugPanel::RegisterMembers(eng::rt::ClassBuilder<ZRDebugPanel>& c) {
    c.field("eventSystem", &ZRDebugPanel::eventSystem);
    c.field("openButton", &ZRDebugPanel::openButton);
    c.field("closeButton", &ZRDebugPanel::closeButton);
    c.field("infoPanel", &ZRDebugPanel::infoPanel);
    c.field("hierarchyPanel", &ZRDebugPanel::hierarchyPanel);
    c.field("optionPanel", &ZRDebugPanel::optionPanel);
    c.field("hierarchyTabButton", &ZRDebugPanel::hierarchyTabButton);
    c.field("optionTabButton", &ZRDebugPanel::optionTabButton);
    c.field("scrollRect", &ZRDebugPanel::scrollRect);
    c.field("inspectorPanel", &ZRDebugPanel::inspectorPanel);
    c.field("resumeButton", &ZRDebugPanel::resumeButton);
    c.field("pauseButton", &ZRDebugPanel::pauseButton);
    c.field("stepButton", &ZRDebugPanel::stepButton);
    c.field("speedButton", &ZRDebugPanel::speedButton);
    c.field("dialog", &ZRDebugPanel::dialog);
    c.field("dialogText", &ZRDebugPanel::dialogText);
    c.field("buttonYes", &ZRDebugPanel::buttonYes);
    c.field("buttonNo", &ZRDebugPanel::buttonNo);
    c.field("optionToggleTemplate", &ZRDebugPanel::optionToggleTemplate);
    c.field("optionIntRangeTemplate", &ZRDebugPanel::optionIntRangeTemplate);
    c.field("optionEnumTemplate", &ZRDebugPanel::optionEnumTemplate);
    c.field("hierarchyTemplate", &ZRDebugPanel::hierarchyTemplate);
}

// ---------------------------------------------------------------- class-wide

void ZRDebugPanel::Create() {
    // Start sets the live reference, not Create. Should a second call come before Start has run,
    // it passes this test too, and the surplus panel removes itself in Start.
    if (ZRDebugPanelLive()) return;
    eng::Ref<eng::SceneObject> proto = ZRResources::Load<eng::SceneObject>(std::string(kResPath) + ".prefab", true);
    // A failed load leaves no panel and reports nothing to the caller.
    if (!proto) return;
    eng::instantiate(*proto);
}

// The reference is cleared at once, so Instance() gives none even if the object's OnDestroy comes
// later. OnDestroy then finds that the reference no longer names its object and leaves it alone.
void ZRDebugPanel::Destroy() {
    eng::Ref<eng::SceneObject>& live = ZRDebugPanelLive();
    if (live) eng::destroy(*live);
    live = {};
}

eng::SceneObject* ZRDebugPanel::Instance() { return ZRDebugPanelLive().get(); }

// The option calls do not ask for a live panel. They pass their arguments to the option control's
// static functions, so game code may call them whether or not the overlay exists.
void ZRDebugPanel::AddToggleOption(const std::string& name, bool initValue, std::function<void(bool)> onValueChanged) {
    ZRDebugOptionControl::AddToggle(name, initValue, std::move(onValueChanged));
}
bool ZRDebugPanel::GetToggleOption(const std::string& name) { return ZRDebugOptionControl::GetToggle(name); }
void ZRDebugPanel::AddIntRangeOption(const std::string& name, int initValue, int min, int max,
                                     std::function<void(int)> onValueChanged) {
    ZRDebugOptionControl::AddIntRange(name, initValue, min, max, std::move(onValueChanged));
}
int ZRDebugPanel::GetIntRangeOption(const std::string& name) { return ZRDebugOptionControl::GetIntRange(name); }
void ZRDebugPanel::AddEnumOption(const std::string& name, const std::vector<std::string>& enums, int initValue,
                                 std::function<void(int)> onValueChanged) {
    ZRDebugOptionControl::AddEnum(name, enums, initValue, std::move(onValueChanged));
}
int ZRDebugPanel::GetEnumOption(const std::string& name) { return ZRDebugOptionControl::GetEnum(name); }

void ZRDebugPanel::ShowInspector(eng::SceneObject* viewObj, ZRDebugInspectorPanel::ObjectCallback onModified,
                                 ZRDebugInspectorPanel::ObjectCallback onWillChangeTarget) {
    auto panel = ZRDebugPanelScript();
    if (!panel || !panel->inspectorPanel) return;
    panel->inspectorPanel->set_active(true);
    auto inspector = panel->inspector();
    if (!inspector) return;
    inspector->Initialize();
    // Without an object the inspector is shown and initialised, but this method leaves the
    // callbacks already stored in it as they are.
    if (!viewObj) return;
    // The refresh comes before the new callbacks are stored, so the new caller is not called back
    // for this change of target.
    inspector->RefreshWithObject(viewObj);
    inspector->onModified = std::move(onModified);
    inspector->onWillChangeTarget = std::move(onWillChangeTarget);
}

std::shared_ptr<ZRDebugInspectorPanel> ZRDebugPanel::inspector() const {
    return inspectorPanel ? HotGameObjectExt::GetHotComponent<ZRDebugInspectorPanel>(*inspectorPanel) : nullptr;
}

// ---------------------------------------------------------------- set-up

void ZRDebugPanel::Start() {
    eng::Ref<eng::SceneObject>& live = ZRDebugPanelLive();
    // A second panel, for instance from a scene that carries the template while a kept one is
    // live, destroys itself here before it wires a button or adds a control.
    if (live && live.get() != gameObject.get()) {
        eng::destroy(*gameObject);
        return;
    }
    live = gameObject;
    // A panel placed below a parent is not marked itself and depends on what happens to that
    // parent.
    if (!gameObject->parent()) eng::keep_across_loads(*gameObject);
    InitPanel();
    WireButtons();
    auto self = std::static_pointer_cast<ZRDebugPanel>(shared_from_this());
    _hierarchyControl = HotGameObjectExt::AddHotComponent<ZRDebugHierarchyControl>(*gameObject);
    _hierarchyControl->Initialize(self);
    _timeControl = HotGameObjectExt::AddHotComponent<ZRDebugTimeControl>(*gameObject);
    // The time control works on the buttons' objects because it looks up their child texts. A
    // missing button is passed as an empty reference, which its text lookup accepts.
    _timeControl->Initialize({resumeButton ? eng::Ref<eng::SceneObject>(&resumeButton->owner()) : eng::Ref<eng::SceneObject>(),
                              pauseButton ? eng::Ref<eng::SceneObject>(&pauseButton->owner()) : eng::Ref<eng::SceneObject>(),
                              stepButton ? eng::Ref<eng::SceneObject>(&stepButton->owner()) : eng::Ref<eng::SceneObject>(),
                              speedButton ? eng::Ref<eng::SceneObject>(&speedButton->owner()) : eng::Ref<eng::SceneObject>()});
    _optionControl = HotGameObjectExt::AddHotComponent<ZRDebugOptionControl>(*gameObject);
    _optionControl->Initialize(self);
    // The active scene's build index is the starting value, in the same numbering as the names
    // list. This follows the option control's Initialize.
    AddEnumOption(kChangeScene, ZRDebugPanelSceneNames(), eng::Scenes::active().build_index(), &ZRDebugPanel::OnChangeScene);
}

void ZRDebugPanel::OnDestroy() {
    eng::Ref<eng::SceneObject>& live = ZRDebugPanelLive();
    // Objects turned away in Start also end here. Without the comparison, a destroyed duplicate
    // would clear the reference to the surviving panel.
    if (live.get() == gameObject.get()) live = {};
}

void ZRDebugPanel::WireButtons() {
    auto wire = [this](const eng::Ref<eng::Button>& button, void (ZRDebugPanel::*op)()) {
        // Each call adds another listener, so wiring must happen once per panel; a second run
        // would make every click act twice. The listener holds a plain `this` and relies on the
        // script living as long as its buttons can be clicked.
        if (button) button->on_click.add_listener([this, op] { (this->*op)(); });
    };
    wire(openButton, &ZRDebugPanel::OpenPanel);
    wire(closeButton, &ZRDebugPanel::ClosePanel);
    wire(hierarchyTabButton, &ZRDebugPanel::ViewHierarchy);
    wire(optionTabButton, &ZRDebugPanel::ViewOption);
    wire(resumeButton, &ZRDebugPanel::OnClickResume);
    wire(pauseButton, &ZRDebugPanel::OnClickPause);
    wire(stepButton, &ZRDebugPanel::OnClickStep);
    wire(speedButton, &ZRDebugPanel::OnClickSpeed);
}

void ZRDebugPanel::InitPanel() {
    if (eventSystem) DebugOverlay::ChooseEventSystem(*eventSystem);
    if (infoPanel) infoPanel->set_active(false);
    if (dialog) dialog->set_active(false);
}

void ZRDebugPanel::OnChangeScene(int buildIndex) {
    eng::SceneObject* panel = ZRDebugPanelLive().get();
    // The old roots are removed at once, before the load, including any that would otherwise
    // outlive a scene change. The panel must itself be a root to be spared.
    for (eng::SceneObject* root : eng::scene_list::active_roots())
        if (root != panel) eng::destroy_now(*root);
    eng::scene_list::load(buildIndex, eng::LoadMode::Single);
    // The script is looked up again after the load instead of being held across it. InitPanel then
    // chooses the event system anew, as the new scene may bring its own, and closes the
    // information area.
    if (auto script = ZRDebugPanelScript()) script->InitPanel();
}

// ---------------------------------------------------------------- the buttons

void ZRDebugPanel::OpenPanel() {
    if (infoPanel) infoPanel->set_active(true);
    // Opening starts on the hierarchy tab, whichever tab was shown last, and builds its rows
    // afresh.
    ViewHierarchy();
}

void ZRDebugPanel::ClosePanel() {
    if (infoPanel) infoPanel->set_active(false);
}

void ZRDebugPanel::ViewHierarchy() {
    if (inspectorPanel) inspectorPanel->set_active(false);
    if (!hierarchyPanel) return;
    // Old rows go before the new ones are made, so UpdatePanel starts with an empty, active
    // container. ViewOption keeps the same order.
    RemoveAllChildren(*hierarchyPanel);
    SwitchContent(*hierarchyPanel);
    if (_hierarchyControl) _hierarchyControl->UpdatePanel(*hierarchyPanel);
}

void ZRDebugPanel::ViewOption() {
    if (inspectorPanel) inspectorPanel->set_active(false);
    if (!optionPanel) return;
    RemoveAllChildren(*optionPanel);
    SwitchContent(*optionPanel);
    if (_optionControl) _optionControl->UpdatePanel(*optionPanel);
}

void ZRDebugPanel::OnClickResume() {
    // The control exists once Start has got past the wiring step, so this and the next three
    // handlers do nothing before that.
    if (_timeControl) _timeControl->Resume();
}
void ZRDebugPanel::OnClickPause() {
    if (_timeControl) _timeControl->Pause();
}
void ZRDebugPanel::OnClickStep() {
    if (_timeControl) _timeControl->Step();
}
void ZRDebugPanel::OnClickSpeed() {
    if (_timeControl) _timeControl->Speed();
}

// Both tab containers are hidden before the wanted one is shown, so the order of the calls
// matters: `content` is one of the two.
void ZRDebugPanel::SwitchContent(eng::SceneObject& content) {
    if (optionPanel) optionPanel->set_active(false);
    if (hierarchyPanel) hierarchyPanel->set_active(false);
    content.set_active(true);
    // The rows about to be made are placed in this frame's layout pass.
    if (auto* group = content.get<eng::LayoutGroup>()) group->set_dirty();
    // The scroll area has to follow the visible container, or it would go on scrolling the hidden
    // one.
    if (scrollRect) scrollRect->content = eng::Ref<eng::SceneObject>(&content);
}

// The loop ends because destroy_now takes the first child away at once. With a removal that waits
// for the end of the frame, the count would not fall and the loop would not finish.
void ZRDebugPanel::RemoveAllChildren(eng::SceneObject& container) {
    while (container.transform().child_count() > 0) eng::destroy_now(container.transform().child(0).owner());
}
