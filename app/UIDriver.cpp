#include "app/UIDriver.h"

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "ui/alerts/AlertBox.h"
#include "ui/core/UIRoot.h"

namespace {

bool Inside(const eng::SceneObject* hit, const eng::SceneObject& target) {
    for (const eng::SceneObject* o = hit; o; o = o->parent())
        if (o == &target) return true;
    return false;
}

bool Clickable(eng::SceneObject& obj, eng::Vec2& point) {
    if (!obj.active_in_hierarchy()) return false;
    point = eng::ui::screen_point_of(obj);
    return Inside(eng::EventSystem::current().raycast_top(point), obj);
}

bool ClickObject(eng::SceneObject& obj) {
    eng::Vec2 point;
    if (!Clickable(obj, point)) return false;
    // Applied one change a frame: the press next frame, the release after it.
    eng::input::mouse_move(point);
    eng::input::mouse_press(0);
    eng::input::mouse_release(0);
    return true;
}

// Never makes the box: a box made on top of the screen would take a click
// that is on its way.
AlertBox* OpenBox() {
    AlertBox* box = AlertBox::Existing();
    return box && box->owner().active_in_hierarchy() ? box : nullptr;
}

bool PressButton(const eng::Ref<eng::Button>& button) {
    return button && ClickObject(button->owner());
}

}  // namespace

bool UIDriver::CanClick(std::string_view path) {
    eng::SceneObject* obj = eng::Scenes::find(path);
    eng::Vec2 point;
    return obj && Clickable(*obj, point);
}

bool UIDriver::Click(std::string_view path) {
    eng::SceneObject* obj = eng::Scenes::find(path);
    return obj && ClickObject(*obj);
}

bool UIDriver::AlertOpen() { return OpenBox() != nullptr; }

std::string UIDriver::AlertText() {
    AlertBox* box = OpenBox();
    return box && box->labelContent ? box->labelContent->text : std::string();
}

bool UIDriver::PressOk() {
    AlertBox* box = OpenBox();
    if (!box) return false;
    return PressButton(box->BtnOk) || PressButton(box->BtnOnlyOk);
}

bool UIDriver::PressCancel() {
    AlertBox* box = OpenBox();
    return box && PressButton(box->BtnCancel);
}

std::string UIDriver::CurrentView() {
    std::shared_ptr<Model> model = UIRoot::model();
    return model ? model->cmd : std::string();
}

std::string UIDriver::Script::Step() {
    // The injected press and release need two frames before the next click.
    if (cooldown_ > 0) {
        --cooldown_;
        return "";
    }
    if (pending_.empty() || !Click(pending_.front())) return "";
    std::string done = pending_.front();
    pending_.pop_front();
    cooldown_ = 2;
    return done;
}
