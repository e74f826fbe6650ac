#pragma once
// The developer options dialog: one row per option of `Options`, labelled with
// the field's caption; each change goes to the live options and to the
// preference entry named after the field, which `Options` reads at its next
// initialisation. Reset removes those entries and leaves the live values.
#include <memory>
#include <string>

#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/HotBaseDialog.h"

class DebugOptionToggleCtrl : public HotBehaviour {
    ZR_CLASS(DebugOptionToggleCtrl, HotBehaviour, "DebugOptionToggleCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/GM/DebugOptionToggle";

    eng::Ref<eng::Toggle> CurToggle;
    eng::Ref<eng::Text> LableText;

    static std::shared_ptr<DebugOptionToggleCtrl> Show(eng::Transform* parent);
};

class DebugOptionInputCtrl : public HotBehaviour {
    ZR_CLASS(DebugOptionInputCtrl, HotBehaviour, "DebugOptionInputCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/GM/DebugOptionInput";

    eng::Ref<eng::InputField> InputField;
    eng::Ref<eng::Button> CommitBtn;
    // Shows the field's content.
    eng::Ref<eng::Text> ContentText;
    eng::Ref<eng::Text> LableText;

    static std::shared_ptr<DebugOptionInputCtrl> Show(eng::Transform* parent);
};

class DebugOptionDropDownCtrl : public HotBehaviour {
    ZR_CLASS(DebugOptionDropDownCtrl, HotBehaviour, "DebugOptionDropDownCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/GM/DebugOptionDropDown";

    eng::Ref<eng::Text> LableText;
    eng::Ref<eng::Dropdown> Dropdown;

    static std::shared_ptr<DebugOptionDropDownCtrl> Show(eng::Transform* parent, const eng::rt::FieldInfo& fieldInfo);
    // One entry per member of the field's enumeration, by ascending value.
    void Init(const eng::rt::FieldInfo& fieldInfo);
};

class DebugOptionDialogCtrl : public HotBaseDialog {
    ZR_CLASS(DebugOptionDialogCtrl, HotBaseDialog, "DebugOptionDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/GM/DebugOptionDialog";

    // The blurred screen behind the dialog; a click on it closes the dialog.
    eng::Ref<eng::RawImage> MaskRawImg;
    eng::Ref<eng::SceneObject> OptionsContainerGo;
    eng::Ref<eng::Button> ResetBtn;

    // A new dialog under the UI root's default panel; none when the template
    // is missing.
    static std::shared_ptr<DebugOptionDialogCtrl> Show();
    void Init();

    // The row of one field of `target` (the live options, or any object with
    // captioned fields): none for "buildTypeInEditor", a field without a
    // caption or of a type no row edits.
    void AddRow(const std::shared_ptr<eng::rt::Reflected>& target, const eng::rt::FieldInfo& field);
    // Deletes the preference entries named after the options' fields.
    static void ResetStoredOptions();

private:
    void OnClickMask();
    void RelayoutRows();
};
