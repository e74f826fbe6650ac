#pragma once
// The binding of the consume confirmation template (an "Alerts" template).
#include "engine/ui/widgets.h"
#include "ui/bindings/UIWrapperBinding.h"

namespace UIWrapper {

// The confirmation alert with a cost.
struct UIWrapper_AlertConsumeDialog : PlainBinding<UIWrapper_AlertConsumeDialog> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_AlertConsumeDialog";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Alerts/AlertConsumeDialog.prefab";

    eng::Ref<eng::Text> Text_ContentText;
    eng::Ref<eng::Button> Btn_CofirmBtn;
    eng::Ref<eng::Text> Text_ConfirmButtonText;
    eng::Ref<eng::SceneObject> GO_CostContainer;
    eng::Ref<eng::Button> Btn_CanleBtn;
    eng::Ref<eng::Text> Text_CanleButtonText;

    static const Fields<UIWrapper_AlertConsumeDialog>& BindingFields();
};

}  // namespace UIWrapper
