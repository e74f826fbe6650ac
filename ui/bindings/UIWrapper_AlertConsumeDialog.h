#pragma once
// The binding of the consume confirmation template: its texts, buttons and
// cost container, found by child name below the instance (none for a child
// it lacks).
#include "engine/scene.h"
#include "engine/ui/widgets.h"

struct UIWrapper_AlertConsumeDialog {
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Alerts/AlertConsumeDialog.prefab";

    eng::Ref<eng::SceneObject> gameObject;
    eng::Ref<eng::Text> Text_ContentText;
    eng::Ref<eng::Button> Btn_CofirmBtn;
    eng::Ref<eng::Text> Text_ConfirmButtonText;
    eng::Ref<eng::SceneObject> GO_CostContainer;
    eng::Ref<eng::Button> Btn_CanleBtn;
    eng::Ref<eng::Text> Text_CanleButtonText;

    // The template instantiated under `parent` and bound; an empty binding
    // when the template is missing.
    static UIWrapper_AlertConsumeDialog CreateWrapper(eng::Transform* parent);
};
