#pragma once
// The binding of the lantern tab button template: the scripts of its
// "background", "light", "selected", "icon", "title" and "reddot" children
// (none for a child or script it lacks).
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

class UIBase;
class UIImage;
class UILabel;

struct UIWrapper_LanternBtn {
    Hot<UIImage> background;
    Hot<UIImage> light;
    Hot<UIImage> selected;
    Hot<UIImage> icon;
    Hot<UILabel> title;
    Hot<UIBase> reddot;

    static UIWrapper_LanternBtn BindValue(eng::SceneObject& go);
};
