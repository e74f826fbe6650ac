#pragma once
// Bindings of the "Museum" templates.
#include "ui/bindings/UIWrapperBinding.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace UIWrapper {

// A collection item: its widgets, and the button on the item's root.
struct UIWrapper_MuseumItem : PlainBinding<UIWrapper_MuseumItem> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_MuseumItem";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Museum/MuseumItem.prefab";

    eng::Ref<eng::SceneObject> GO_Red_Anchor;
    Hot<UIImage> Image_Icon;
    Hot<UIImage> Iamge_Rarity;
    Hot<UILabel> Text_Level;
    Hot<UILabel> Text_Name;
    Hot<UIButton> Btn_Onclick;

    static const Fields<UIWrapper_MuseumItem>& BindingFields();
};

}  // namespace UIWrapper
