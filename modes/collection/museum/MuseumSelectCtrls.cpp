/*
 * Wires a museum tab button to its toggle group and names its fields for the reflection layer.
 * Both tab classes go through the same InitTab and the same field list, so a change there reaches
 * the area tabs and the type tabs alike.
 */
#include "modes/collection/museum/MuseumSelectCtrls.h"

#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtils.h"
#include "ui/widgets/LanternButtons.h"

void MuseumTabParts::InitTab(HotBehaviour& self, const std::string& type, const std::string& typeName, Callback cb) {
    if (name) name->set_text(ZRUtils::Text(*name, typeName));
    eng::ToggleGroup* group = TagParentToggleGroup(self);
    if (!group || !toggle) return;
    // Joining the group comes before the listener is added, so a change caused by joining cannot
    // reach `cb`. Call this once per tab, as each call adds another listener.
    toggle->set_group(group);
    std::weak_ptr<HotBehaviour> weak = self.shared_from_this();
    toggle->on_value_changed.add_listener([weak, this, type, cb = std::move(cb)](bool on) {
        if (!weak.lock()) return;  // the tab's script is gone with its object
        if (selectImage) selectImage->set_active(on);
        if (on && cb) cb(type);
    });
}

namespace {

// The casts turn members of the shared base into members of T, the class being registered.
template <class T>
void MuseumTabFields(eng::rt::ClassBuilder<T>& c) {
    c.field("name", static_cast<eng::Ref<eng::Text> T::*>(&MuseumTabParts::name));
    c.field("selectImage", static_cast<eng::Ref<eng::SceneObject> T::*>(&MuseumTabParts::selectImage));
    c.field("toggle", static_cast<eng::Ref<eng::Toggle> T::*>(&MuseumTabParts::toggle));
    c.field("RedPoint", static_cast<eng::Ref<eng::SceneObject> T::*>(&MuseumTabParts::RedPoint));
}

}  // namespace

void MuseumSelectAreaCtrl::RegisterMembers(eng::rt::ClassBuilder<MuseumSelectAreaCtrl>& c) { MuseumTabFields(c); }
void MuseumTypeSelectCtrl::RegisterMembers(eng::rt::ClassBuilder<MuseumTypeSelectCtrl>& c) { MuseumTabFields(c); }

std::shared_ptr<MuseumSelectAreaCtrl> MuseumSelectAreaCtrl::GetTagBtn(eng::Transform* parent) {
    return LogicUtils::AddHotChild<MuseumSelectAreaCtrl>(parent, kTemplate, true);
}

void RegisterMuseumClasses() {
    eng::rt::register_class<MuseumSelectAreaCtrl>();
    eng::rt::register_class<MuseumTypeSelectCtrl>();
}
