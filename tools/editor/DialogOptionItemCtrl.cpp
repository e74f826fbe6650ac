/*
 * Shows one row as either an award or a description and reports its index when clicked. Show
 * creates the row and calls init, which stores the index, state and callback that Onclick reads
 * later.
 */
#include "tools/editor/DialogOptionItemCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "framework/LogicUtils.h"

void DialogOptionItemCtrl::RegisterMembers(eng::rt::ClassBuilder<DialogOptionItemCtrl>& c) {
    using D = DialogOptionItemCtrl;
    c.field("Name", &D::Name);
    c.field("Count", &D::Count);
    c.field("Des", &D::Des);
    c.field("Icon", &D::Icon);
    c.field("DetailAnchor", &D::DetailAnchor);
    c.field("DesAnchor", &D::DesAnchor);
    c.field("OkAnchor", &D::OkAnchor);
    // The click is registered by name, so the string must match the one the template calls.
    c.method("Onclick", &D::Onclick);
}

std::shared_ptr<DialogOptionItemCtrl> DialogOptionItemCtrl::Show(eng::Transform* parent, int index,
                                                                 const DialogOptionData& data, int userData,
                                                                 std::function<void(int)> callback) {
    auto item = LogicUtils::AddHotChild<DialogOptionItemCtrl>(parent, kPath);
    if (item) item->init(index, data, userData, std::move(callback));
    return item;
}

void DialogOptionItemCtrl::init(int index, const DialogOptionData& data, int userData, std::function<void(int)> callback) {
    _index = index;
    _data = data;
    _userData = userData;
    _callback = std::move(callback);
    // Anchors are only ever switched on here, so the template has to start with them off.
    auto show = [](const eng::Ref<eng::SceneObject>& anchor) {
        if (anchor) anchor->set_active(true);
    };
    if (data.ShowDes) {
        if (Des) Des->set_text(data.Des);
        show(DesAnchor);
    } else {
        if (Name) Name->set_text(data.Name);
        if (Count) Count->set_text(data.Count);
        if (Icon) ZRResourcesHelper::LoadSpriteToImage(Icon.get(), kAtlas, data.AwardIcon);
        show(DetailAnchor);
    }
    if (userData == 1) show(OkAnchor);
}

void DialogOptionItemCtrl::Onclick() {
    if (_userData == 1) return;
    // Calling an empty std::function throws, so a row without a callback ignores the click.
    if (_callback) _callback(_index);
}
