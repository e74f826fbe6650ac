#pragma once
// Bindings of the "Domain" templates.
#include "cards/widgets/CardSmallCardCtrl.h"
#include "engine/ui/widgets.h"
#include "ui/bindings/UIWrapperBinding.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace UIWrapper {

// A hero of a domain's dispatch list; its icon fields are declared but never bound.
class UIWrapper_DomainHeroItem : public UIBase {
    ZR_CLASS_NO_MEMBERS(UIWrapper_DomainHeroItem, UIBase, "UIWrapper.UIWrapper_DomainHeroItem")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Domain/DomainHeroItem.prefab";

    eng::Ref<eng::Text> Text_name;
    eng::Ref<eng::Text> Text_rate;
    eng::Ref<eng::SceneObject> GO_selected;
    eng::Ref<eng::SceneObject> GO_icon;
    Hot<CardSmallCardCtrl> CardSmallCard;
    Hot<UIImage> icon;

    static std::shared_ptr<UIWrapper_DomainHeroItem> CreateWrapper();
    static const Fields<UIWrapper_DomainHeroItem>& BindingFields();

protected:
    void OnCreate() override;
};

// A selected hero slot, holding the hero item's own binding.
struct UIWrapper_DomainHeroSelectedItem : PlainBinding<UIWrapper_DomainHeroSelectedItem> {
    static constexpr const char* kClassName = "UIWrapper.UIWrapper_DomainHeroSelectedItem";
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Domain/DomainHeroSelectedItem.prefab";

    eng::Ref<eng::SceneObject> GO_bg;
    eng::Ref<eng::SceneObject> GO_lock;
    eng::Ref<eng::Text> Text_tips;
    eng::Ref<eng::SceneObject> GO_hero;
    Hot<UIWrapper_DomainHeroItem> HeroItem;
    Hot<UIButton> ClickArea;
    Hot<UIButton> deselectBtn;

    static const Fields<UIWrapper_DomainHeroSelectedItem>& BindingFields();
};

}  // namespace UIWrapper
