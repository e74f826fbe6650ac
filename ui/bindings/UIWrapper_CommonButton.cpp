/*
 * Looks up each of three children by name on its own, so a missing one leaves only its own handle
 * empty instead of throwing.
 */
#include "ui/bindings/UIWrapper_CommonButton.h"

#include "ui/bindings/BindingChildren.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

UIWrapper_CommonButton UIWrapper_CommonButton::BindValue(eng::SceneObject& go) {
    UIWrapper_CommonButton w;
    w.icon = bindings::ChildScript<UIImage>(go, "icon");
    w.title = bindings::ChildScript<UILabel>(go, "title");
    w.title_gray = bindings::ChildScript<UILabel>(go, "title_gray");
    return w;
}
