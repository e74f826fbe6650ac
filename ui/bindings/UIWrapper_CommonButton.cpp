#include "ui/bindings/UIWrapper_CommonButton.h"

#include "framework/HotGameObjectExt.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {
template <class T>
Hot<T> ChildScript(eng::SceneObject& go, const char* name) {
    eng::Transform* t = go.transform().find(name);
    return t ? Hot<T>(HotGameObjectExt::GetHotComponent<T>(t->owner())) : Hot<T>();
}
}  // namespace

UIWrapper_CommonButton UIWrapper_CommonButton::BindValue(eng::SceneObject& go) {
    UIWrapper_CommonButton w;
    w.icon = ChildScript<UIImage>(go, "icon");
    w.title = ChildScript<UILabel>(go, "title");
    w.title_gray = ChildScript<UILabel>(go, "title_gray");
    return w;
}
