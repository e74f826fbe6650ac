#pragma once
// The binding of a "Common" template that binds no child: its users only
// place it under a parent and keep its root.
#include "ui/bindings/UIWrapperBinding.h"

namespace UIWrapper {

// The layer of flying icons, with its target points "OccupyPoint_TF", "Bag_TF" and "Car_TF".
struct UIWrapper_FlyEffectDialog : PlainBinding<UIWrapper_FlyEffectDialog> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_FlyEffectDialog";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/FlyEffectDialog.prefab";

    static const Fields<UIWrapper_FlyEffectDialog>& BindingFields() {
        static const Fields<UIWrapper_FlyEffectDialog> table{{}};
        return table;
    }
};

}  // namespace UIWrapper
