#pragma once
// The debug panel's hierarchy tab: the live scene objects as an expandable
// tree of rows, and the inspector that shows and edits the fixed set of an
// object's properties (active flag, name, static flag, tag, layer, transform).
// The tree is a snapshot: objects made or destroyed later show when the rows
// are rebuilt.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class ZRDebugPanel;

class ZRDebugHierarchyControl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(ZRDebugHierarchyControl, HotBehaviour, "ZRDebugHierarchyControl")

public:
    void Initialize(const std::shared_ptr<ZRDebugPanel>& panel) { _panel = panel; }
    // One row per root object (RootObjects), under `container`.
    void UpdatePanel(eng::SceneObject& container);
    // The active roots of every loaded scene in engine order, then the
    // inactive roots of the active scene.
    static std::vector<eng::SceneObject*> RootObjects();

private:
    std::weak_ptr<ZRDebugPanel> _panel;
};

// One row of the tree: the foldout button with its arrow text "Text" and the
// name text "ObjectName" (a button that selects the object).
class ZRDebugHierarchyItem : public eng::Behaviour {
public:
    static constexpr eng::Vec3 kIndentOffset{24, 0, 0};
    static constexpr const char* kFoldinText = "▶";
    static constexpr const char* kFoldoutText = "▼";

    ZRDebugHierarchyItem() = default;
    // A copied row starts unbound; only its look comes with it.
    ZRDebugHierarchyItem(const ZRDebugHierarchyItem& other) : eng::Behaviour(other) {}
    ENG_CLONEABLE(ZRDebugHierarchyItem)

    void InitWithObject(eng::SceneObject& obj, ZRDebugHierarchyItem* parent);
    // The object's current name and active colour again.
    void Refresh();
    // Whether the name shows in bold (the selected row).
    bool isBold() const { return _bold; }

    eng::SceneObject* obj() const { return _obj.get(); }
    int indent() const { return _indent; }
    bool isFoldout() const { return _isFoldout; }
    eng::Text* nameText() const { return _objName.get(); }
    eng::Text* arrowText() const { return _foldoutText.get(); }
    eng::Button* foldoutButton() const { return _foldoutButton.get(); }
    eng::Button* nameButton() const { return _objNameButton.get(); }
    eng::SceneObject* foldout() const { return _foldout.get(); }
    const std::vector<eng::Ref<eng::SceneObject>>& childrenItem() const { return _childrenItem; }

private:
    void OnClickFoldout();
    void OnFoldout();
    void OnFoldin();
    void OnSelect();
    void ShowName(bool bold);

    eng::Ref<eng::SceneObject> _foldout;
    eng::Ref<eng::Button> _foldoutButton;
    eng::Ref<eng::Text> _foldoutText;
    eng::Ref<eng::Text> _objName;
    eng::Ref<eng::Button> _objNameButton;
    eng::Ref<eng::SceneObject> _obj;
    int _indent = 0;
    bool _isFoldout = false;
    bool _bold = false;
    std::vector<eng::Ref<eng::SceneObject>> _childrenItem;
};

class ZRDebugInspectorPanel : public HotBehaviour {
    ZR_CLASS(ZRDebugInspectorPanel, HotBehaviour, "ZRDebugInspectorPanel")

public:
    using ObjectCallback = std::function<void(eng::SceneObject*)>;

    eng::Ref<eng::Button> closeButton;
    eng::Ref<eng::Toggle> activeToggle;
    eng::Ref<eng::InputField> nameInputFiled;
    eng::Ref<eng::Toggle> staticToggle;
    eng::Ref<eng::Dropdown> tagDropdown;
    eng::Ref<eng::Dropdown> layerDropdown;
    eng::Ref<eng::InputField> posXInputFiled, posYInputFiled, posZInputFiled;
    eng::Ref<eng::InputField> rotationXInputFiled, rotationYInputFiled, rotationZInputFiled;
    eng::Ref<eng::InputField> scaleXInputFiled, scaleYInputFiled, scaleZInputFiled;
    // The tag dropdown's options; the layer dropdown's, each at its layer number.
    std::vector<std::string> tags;
    std::vector<std::string> layers;

    ObjectCallback onModified;
    ObjectCallback onWillChangeTarget;

    // Wires the widgets, once.
    void Initialize();
    // Makes `obj` the inspected object and fills the widgets from it.
    void RefreshWithObject(eng::SceneObject* obj);

    eng::SceneObject* target() const { return _obj.get(); }

private:
    enum class Group { Position, Rotation, Scale };
    void OnActiveChanged(bool on);
    void OnNameEdited(const std::string& text);
    void OnTagChanged(int index);
    void OnLayerChanged(int index);
    void OnGroupEdited(Group group);
    void Modified();

    eng::Ref<eng::SceneObject> _obj;
    bool _initialized = false;
    bool _manualyRefresh = false;
};
