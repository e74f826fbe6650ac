/*
 * Flies icons from a point to a target on a shared dialog. Fly shows the dialog, stores the
 * `ended` callback and starts a Flight routine, which spawns the icons, counts landings and hides
 * the dialog; OnHide then runs the stored callbacks.
 */
#include "ui/effects/FlyEffectController.h"

#include "engine/tween/shortcuts.h"
#include "framework/LogicUtils.h"

void FlyEffectController::OnInit() {
    wrapper = UIWrapper::UIWrapper_FlyEffectDialog::CreateWrapper(transform.get());
    set_content(wrapper->gameObject.get());
    eng::Transform& root = content().transform();
    OccupyPoint_TF = eng::Ref<eng::Transform>(root.find("OccupyPoint_TF"));
    Bag_TF = eng::Ref<eng::Transform>(root.find("Bag_TF"));
    Car_TF = eng::Ref<eng::Transform>(root.find("Car_TF"));
}

void FlyEffectController::Fly(eng::Vec3 position, const std::string& path, int count, eng::Transform* target,
                              FlyEffectProcess process, Callback single, Callback total, Callback ended) {
    // The dialog is shown before the routine starts, because routines end with its activity.
    Show();
    if (ended) _ended.push_back(std::move(ended));
    StartCoroutine(Flight(position, path, count, eng::Ref<eng::Transform>(target), std::move(process),
                          std::move(single), std::move(total)));
}

void FlyEffectController::OnHide() {
    // The hide ended every flight under way, early ones included.
    auto ended = std::move(_ended);
    // The list is emptied before the callbacks run, so one that calls Fly again adds to a fresh
    // list, not to the one being walked.
    _ended.clear();
    for (auto& fn : ended) fn();
}

eng::Routine FlyEffectController::Flight(eng::Vec3 position, std::string path, int count,
                                         eng::Ref<eng::Transform> target, FlyEffectProcess process, Callback single,
                                         Callback total) {
    co_await eng::next_frame();
    if (!target) {
        Hide();
        co_return;
    }
    // Where the target is now: later movements are not followed.
    const eng::Vec3 to = target->position();
    // Shared with the tween callbacks, which may outlive this routine's frame.
    auto landed = std::make_shared<int>(0);
    for (int i = 0; i < count; ++i) {
        eng::Ref<eng::SceneObject> icon = LogicUtils::CreatePrefab(*transform, path);
        if (!icon) {
            // A missing template (logged) flies nothing; counting it keeps the
            // dialog from waiting for a landing that never comes.
            ++*landed;
        } else {
            icon->transform().set_position(position);
            if (process) process(i, icon);
            auto move = eng::tween::move(icon->transform(), to, 1.f);
            move->on_complete([icon, single, landed] {
                if (single) single();
                if (icon) eng::destroy_now(*icon);
                ++*landed;
            });
        }
        co_await eng::wait_seconds(0.1f);
    }
    while (*landed < count) co_await eng::next_frame();
    co_await eng::wait_seconds(0.2f);
    if (total) total();
    Hide();
}
