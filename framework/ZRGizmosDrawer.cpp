#include "framework/ZRGizmosDrawer.h"

#include "engine/debugdraw.h"

void RaycastGizmo::Initialize(eng::Vec3 from, eng::Vec3 to, float duration) {
    _from = from;
    _to = to;
    _duration = duration;
}

void RaycastGizmo::Draw() {
    eng::Color previous = eng::debug_draw::color();
    eng::debug_draw::set_color({0, 1, 1, 1});
    eng::debug_draw::line(_from, _to);
    eng::debug_draw::set_color(previous);
}

eng::Ref<ZRGizmosDrawer>& ZRGizmosDrawer::_drawer() {
    static eng::Ref<ZRGizmosDrawer> current;  // none again once its object is destroyed
    return current;
}

ZRGizmosDrawer& ZRGizmosDrawer::drawer() {
    if (ZRGizmosDrawer* d = _drawer().get()) return *d;
    auto go = eng::SceneObject::create("ZRGizmosDrawer");
    ZRGizmosDrawer& d = go->add<ZRGizmosDrawer>();
    _drawer() = &d;  // also set by awake; an inactive scene would not wake it
    return d;
}

void ZRGizmosDrawer::DrawRaycast(eng::Vec3 from, eng::Vec3 to, float duration) {
    auto item = std::make_unique<RaycastGizmo>();
    item->Initialize(from, to, duration);
    drawer()._itemList.push_back(std::move(item));
}

void ZRGizmosDrawer::awake() { _drawer() = this; }

void ZRGizmosDrawer::update() {
    if (_tick.Tick()) UpdateItems(_tick.PopDelta());
}

void ZRGizmosDrawer::UpdateItems(float deltaTime) {
    for (auto it = _itemList.begin(); it != _itemList.end();) {
        (*it)->UpdateTime(deltaTime);
        if ((*it)->IsDone()) it = _itemList.erase(it);
        else ++it;
    }
}

void ZRGizmosDrawer::OnDrawGizmos() {
    for (auto& item : _itemList) item->Draw();
}
