#pragma once
// A burst of icons flying one after another from a point on the screen to a
// target, on a long-lived dialog shown for the flight and hidden once the last
// icon has landed. Flights share the dialog: the first to finish hides it,
// which stops the others (their routines end with the dialog's activity)
// without their `total`; every flight's `ended` still runs once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/bindings/UIWrapper_EffectDialogs.h"
#include "ui/core/UIDialog.h"

// Dresses icon `index` right after it is placed.
using FlyEffectProcess = std::function<void(int index, eng::Ref<eng::SceneObject> icon)>;

class FlyEffectController : public UIDialog {
    ZR_CLASS_NO_MEMBERS(FlyEffectController, UIDialog, "FlyEffectController")

public:
    using Callback = std::function<void()>;

    // Shows the dialog and flies `count` instances of the template `path` from
    // the world point `position` to where `target` is one frame later, one
    // every 0.1 s, each over 1 s; `single` runs at every landing, `total` 0.2 s
    // after the last one, before the dialog hides. `ended` runs once when the
    // dialog hides, whichever flight or caller hid it.
    void Fly(eng::Vec3 position, const std::string& path, int count, eng::Transform* target,
             FlyEffectProcess process = {}, Callback single = {}, Callback total = {}, Callback ended = {});

    eng::Ref<eng::Transform> OccupyPoint_TF;
    eng::Ref<eng::Transform> Bag_TF;
    eng::Ref<eng::Transform> Car_TF;
    std::shared_ptr<UIWrapper::UIWrapper_FlyEffectDialog> wrapper;
    std::string uuid;

protected:
    void OnInit() override;
    void OnHide() override;

private:
    eng::Routine Flight(eng::Vec3 position, std::string path, int count, eng::Ref<eng::Transform> target,
                        FlyEffectProcess process, Callback single, Callback total);

    // The `ended` callbacks of the flights under way.
    std::vector<Callback> _ended;
};
