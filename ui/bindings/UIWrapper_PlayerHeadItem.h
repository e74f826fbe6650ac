#pragma once
// The binding of the small head list item of the "Common" folder.
#include "engine/ui/widgets.h"
#include "ui/bindings/UIWrapperBinding.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace UIWrapper {

// A face, a frame and the level with its holder.
struct UIWrapper_PlayerHeadItem : PlainBinding<UIWrapper_PlayerHeadItem> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_PlayerHeadItem";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/PlayerHeadItem.prefab";

    eng::Ref<eng::RawImage> RawImage_head;
    eng::Ref<eng::SceneObject> GO_level;
    Hot<UIImage> frame;
    Hot<UILabel> title;

    static const Fields<UIWrapper_PlayerHeadItem>& BindingFields();
};

}  // namespace UIWrapper
