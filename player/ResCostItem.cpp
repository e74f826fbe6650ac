#include "player/ResCostItem.h"

#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"

std::shared_ptr<ResCostItem> ResCostItem::Show(eng::Transform* parent, const AwardData& data, bool showMaskDialog,
                                               bool needShowOwnCount, bool showCount, bool showDarkColor) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("ResCostItem", parent);
    go->add<eng::LayoutRect>();
    go->set_layer(5);
    auto item = HotGameObjectExt::AddHotComponent<ResCostItem>(*go);
    item->data = data;
    item->showMaskDialog = showMaskDialog;
    item->needShowOwnCount = needShowOwnCount;
    item->showCount = showCount;
    item->showDarkColor = showDarkColor;
    return item;
}
