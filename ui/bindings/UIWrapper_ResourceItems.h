#pragma once
// The bindings of the three resource item templates of the "Common" folder.
#include "engine/ui/widgets.h"
#include "ui/bindings/UIWrapperBinding.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace UIWrapper {

// A reward slot: the face's parent and the count.
struct UIWrapper_ResourceItem : PlainBinding<UIWrapper_ResourceItem> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_ResourceItem";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/ResourceItem.prefab";

    eng::Ref<eng::SceneObject> GO_content;
    Hot<UILabel> count;

    static const Fields<UIWrapper_ResourceItem>& BindingFields();
};

// The plain resource face: icon and rarity frame.
struct UIWrapper_RewardItem : PlainBinding<UIWrapper_RewardItem> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_RewardItem";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/RewardItem.prefab";

    Hot<UIImage> icon;
    Hot<UIImage> frame;

    static const Fields<UIWrapper_RewardItem>& BindingFields();
};

// A list cell: a card head or an icon in a frame, and the count as title.
struct UIWrapper_ResourceSimpleItem : PlainBinding<UIWrapper_ResourceSimpleItem> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_ResourceSimpleItem";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/ResourceSimpleItem.prefab";

    eng::Ref<eng::RawImage> RawImage_icon;
    Hot<UIImage> iconFrame;
    Hot<UIImage> icon;
    Hot<UILabel> title;

    static const Fields<UIWrapper_ResourceSimpleItem>& BindingFields();
};

}  // namespace UIWrapper
