#pragma once
// The bindings of the two "Common" effect templates that bind no child: their
// users only place the template under a parent and keep its root.
#include "ui/bindings/UIWrapperBinding.h"

namespace UIWrapper {

// The field table of a binding without fields.
template <class W>
const Fields<W>& NoFields() {
    static const Fields<W> table{{}};
    return table;
}

// The cloud cover of map changes; its animator has the states "Enter" and "Quit".
struct UIWrapper_CloudAnimDialog : PlainBinding<UIWrapper_CloudAnimDialog> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_CloudAnimDialog";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab";
    static const Fields<UIWrapper_CloudAnimDialog>& BindingFields() { return NoFields<UIWrapper_CloudAnimDialog>(); }
};

// The layer of flying icons, with the target points "OccupyPoint_TF", "Bag_TF" and "Car_TF".
struct UIWrapper_FlyEffectDialog : PlainBinding<UIWrapper_FlyEffectDialog> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_FlyEffectDialog";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/FlyEffectDialog.prefab";
    static const Fields<UIWrapper_FlyEffectDialog>& BindingFields() { return NoFields<UIWrapper_FlyEffectDialog>(); }
};

}  // namespace UIWrapper
