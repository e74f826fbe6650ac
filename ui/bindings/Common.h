#pragma once
// Bindings of the "Common" and "Component" templates.
#include "engine/ui/widgets.h"
#include "presentation/ZRAudio.h"
#include "ui/bindings/UIWrapperBinding.h"
#include "ui/core/UIBase.h"

namespace UIWrapper {

// The click effect: its normal and its unreachable look.
struct UIWrapper_UIScreenEffect : PlainBinding<UIWrapper_UIScreenEffect> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_UIScreenEffect";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/UIScreenEffect.prefab";

    eng::Ref<eng::SceneObject> GO_enable;
    eng::Ref<eng::SceneObject> GO_disable;

    static const Fields<UIWrapper_UIScreenEffect>& BindingFields();
};

// The head banner: the click sounds of its return and rule buttons.
class UIWrapper_HeadBanner : public UIBase {
    ZR_CLASS_NO_MEMBERS(UIWrapper_HeadBanner, UIBase, "UIWrapper.UIWrapper_HeadBanner")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/HeadBanner.prefab";

    Hot<ZRAudio> BtnReturn;
    Hot<ZRAudio> BtnRule;

    static std::shared_ptr<UIWrapper_HeadBanner> CreateWrapper();
    static const Fields<UIWrapper_HeadBanner>& BindingFields();

protected:
    void OnCreate() override;
};

// The dialog frame: its mask and frame images.
class UIWrapper_CommonDialogFrame : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(UIWrapper_CommonDialogFrame, HotBehaviour, "UIWrapper.UIWrapper_CommonDialogFrame")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Common/CommonDialogFrame.prefab";

    eng::Ref<eng::Image> Image_Mask;
    eng::Ref<eng::Image> Image_frame;

    static std::shared_ptr<UIWrapper_CommonDialogFrame> CreateWrapper();
    static const Fields<UIWrapper_CommonDialogFrame>& BindingFields();

private:
    void InitPanel();
};

// The list component's template; binds nothing.
class UIWrapper_UIGrid : public UIBase {
    ZR_CLASS_NO_MEMBERS(UIWrapper_UIGrid, UIBase, "UIWrapper.UIWrapper_UIGrid")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Component/UIGrid.prefab";

    static std::shared_ptr<UIWrapper_UIGrid> CreateWrapper();

private:
    void InitPanel() {}
};

}  // namespace UIWrapper
