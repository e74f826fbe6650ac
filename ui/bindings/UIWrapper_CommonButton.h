#pragma once
// The binding of the common button template: the scripts of its "icon",
// "title" and "title_gray" children (none for a child or script it lacks).
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

class UIImage;
class UILabel;

struct UIWrapper_CommonButton {
    Hot<UIImage> icon;
    Hot<UILabel> title;
    Hot<UILabel> title_gray;

    static UIWrapper_CommonButton BindValue(eng::SceneObject& go);
};
