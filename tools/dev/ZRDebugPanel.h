#pragma once
// The runtime debug panel: a screen-space overlay with open and close
// buttons, an information area with the hierarchy and options tabs, and the
// time-control buttons. One template whose root carries this script; at most
// one panel lives at a time and it survives scene loads. Nothing in the game
// creates it: it exists where a developer calls Create() or a test scene
// carries the template.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "tools/dev/ZRDebugHierarchy.h"
#include "tools/dev/ZRDebugOptionControl.h"
#include "tools/dev/ZRDebugTimeControl.h"

class ZRDebugPanel : public HotBehaviour {
    ZR_CLASS(ZRDebugPanel, HotBehaviour, "ZRDebugPanel")

public:
    static constexpr const char* kResPath = "Prefabs/Common/ZRDebugPanel";
    static constexpr const char* kChangeScene = "Change Scene";

    // The template's own event-system object.
    eng::Ref<eng::SceneObject> eventSystem;
    eng::Ref<eng::Button> openButton, closeButton;
    eng::Ref<eng::SceneObject> infoPanel, hierarchyPanel, optionPanel;
    // The tab buttons of the information area.
    eng::Ref<eng::Button> hierarchyTabButton, optionTabButton;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::SceneObject> inspectorPanel;
    eng::Ref<eng::Button> resumeButton, pauseButton, stepButton, speedButton;
    // A confirmation box, hidden at set-up and otherwise unused.
    eng::Ref<eng::SceneObject> dialog;
    eng::Ref<eng::Text> dialogText;
    eng::Ref<eng::Button> buttonYes, buttonNo;
    eng::Ref<eng::SceneObject> optionToggleTemplate, optionIntRangeTemplate, optionEnumTemplate;
    eng::Ref<eng::SceneObject> hierarchyTemplate;

    // Loads and instantiates the template when no panel is live.
    static void Create();
    // Destroys the live panel and forgets it.
    static void Destroy();
    // The live panel's object, or none.
    static eng::SceneObject* Instance();

    static void AddToggleOption(const std::string& name, bool initValue, std::function<void(bool)> onValueChanged);
    static bool GetToggleOption(const std::string& name);
    static void AddIntRangeOption(const std::string& name, int initValue, int min, int max,
                                  std::function<void(int)> onValueChanged);
    static int GetIntRangeOption(const std::string& name);
    static void AddEnumOption(const std::string& name, const std::vector<std::string>& enums, int initValue,
                              std::function<void(int)> onValueChanged);
    static int GetEnumOption(const std::string& name);

    // Opens the inspector on `viewObj` (none: only shows it) with the caller's
    // callbacks; nothing without a live panel.
    static void ShowInspector(eng::SceneObject* viewObj, ZRDebugInspectorPanel::ObjectCallback onModified,
                              ZRDebugInspectorPanel::ObjectCallback onWillChangeTarget);

    void OpenPanel();
    void ClosePanel();
    void ViewHierarchy();
    void ViewOption();
    void OnClickResume();
    void OnClickPause();
    void OnClickStep();
    void OnClickSpeed();

    // Turns its own event system on exactly when no other is active, and
    // hides the information area and the dialog.
    void InitPanel();

    const std::shared_ptr<ZRDebugTimeControl>& timeControl() const { return _timeControl; }
    const std::shared_ptr<ZRDebugHierarchyControl>& hierarchyControl() const { return _hierarchyControl; }
    const std::shared_ptr<ZRDebugOptionControl>& optionControl() const { return _optionControl; }
    std::shared_ptr<ZRDebugInspectorPanel> inspector() const;

    void Start();
    void OnDestroy();

private:
    void SwitchContent(eng::SceneObject& content);
    static void RemoveAllChildren(eng::SceneObject& container);
    static void OnChangeScene(int buildIndex);
    void WireButtons();

    std::shared_ptr<ZRDebugTimeControl> _timeControl;
    std::shared_ptr<ZRDebugHierarchyControl> _hierarchyControl;
    std::shared_ptr<ZRDebugOptionControl> _optionControl;
};
