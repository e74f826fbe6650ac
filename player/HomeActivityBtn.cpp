#include "player/HomeActivityBtn.h"

#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"

void HomeActivityBtn::RegisterMembers(eng::rt::ClassBuilder<HomeActivityBtn>& c) {
    c.field("go_rp", &HomeActivityBtn::go_rp);
}

std::shared_ptr<HomeActivityBtn> HomeActivityBtn::Show(eng::Transform* parent, const std::string& title,
                                                       const std::string& icon, const std::string& actName,
                                                       bool showDot) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH);
    if (!go) return nullptr;
    auto btn = HotGameObjectExt::RequireHotComponent<HomeActivityBtn>(*go);
    btn->title = title;
    btn->icon = icon;
    btn->actName = actName;
    if (btn->go_rp) btn->go_rp->set_active(showDot);
    return btn;
}
