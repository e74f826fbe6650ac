#include "ui/bindings/UIWrapper_AlertConsumeDialog.h"

#include "framework/LogicUtils.h"
#include "ui/bindings/BindingChildren.h"

UIWrapper_AlertConsumeDialog UIWrapper_AlertConsumeDialog::CreateWrapper(eng::Transform* parent) {
    UIWrapper_AlertConsumeDialog w;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kTemplate);
    if (!go) return w;
    w.gameObject = go;
    w.Text_ContentText = bindings::DescendantComponent<eng::Text>(*go, "ContentText");
    w.Btn_CofirmBtn = bindings::DescendantComponent<eng::Button>(*go, "CofirmBtn");
    w.Text_ConfirmButtonText = bindings::DescendantComponent<eng::Text>(*go, "ConfirmButtonText");
    if (eng::SceneObject* c = bindings::Descendant(*go, "CostContainer")) w.GO_CostContainer = eng::Ref<eng::SceneObject>(*c);
    w.Btn_CanleBtn = bindings::DescendantComponent<eng::Button>(*go, "CanleBtn");
    w.Text_CanleButtonText = bindings::DescendantComponent<eng::Text>(*go, "CanleButtonText");
    return w;
}
