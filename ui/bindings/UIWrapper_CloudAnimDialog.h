#pragma once
// The binding of a "Common" template that binds no child: its users only
// place it under a parent and keep its root.
#include "ui/bindings/UIWrapperBinding.h"

namespace UIWrapper {

// The cloud cover of map changes; its animator has the states "Enter" and "Quit".
struct UIWrapper_CloudAnimDialog : PlainBinding<UIWrapper_CloudAnimDialog> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_CloudAnimDialog";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab";

    static const Fields<UIWrapper_CloudAnimDialog>& BindingFields() {
        static const Fields<UIWrapper_CloudAnimDialog> table{{}};
        return table;
    }
};

}  // namespace UIWrapper
