/*
 * Collects the tab button's child scripts one by one into a value returned to the caller, leaving
 * absent ones empty.
 */
#include "ui/bindings/UIWrapper_LanternBtn.h"

#include "ui/bindings/BindingChildren.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

UIWrapper_LanternBtn UIWrapper_LanternBtn::BindValue(eng::SceneObject& go) {
    UIWrapper_LanternBtn w;
    w.background = bindings::ChildScript<UIImage>(go, "background");
    w.light = bindings::ChildScript<UIImage>(go, "light");
    w.selected = bindings::ChildScript<UIImage>(go, "selected");
    w.icon = bindings::ChildScript<UIImage>(go, "icon");
    w.title = bindings::ChildScript<UILabel>(go, "title");
    // Asking for UIBase accepts a script of whichever class derives from it.
    w.reddot = bindings::ChildScript<UIBase>(go, "reddot");
    return w;
}
