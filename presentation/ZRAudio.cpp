/*
 * Wires a click on the component's own object to a UI sound, played flat or at the object's
 * transform depending on is3D.
 */
#include "presentation/ZRAudio.h"

#include "framework/LogicUtils.h"
#include "presentation/audio/AudioManager.h"

void ZRAudio::RegisterMembers(eng::rt::ClassBuilder<ZRAudio>& c) {
    c.field("audioPath", &ZRAudio::audioPath);
    c.field("is3D", &ZRAudio::is3D);
}

void ZRAudio::Awake() {
    if (eng::SceneObject* go = gameObject.get()) {
        // The stored callback holds only a weak handle, so it does not keep the component alive;
        // once that is gone, a click does nothing.
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        LogicUtils::SetClickTrigger(*go, false, [weak] {
            if (auto self = std::static_pointer_cast<ZRAudio>(weak.lock())) self->OnClick();
        });
    }
}

void ZRAudio::OnClick() {
    if (!is3D) {
        AudioManager::PlayClip(ClipPath());
        return;
    }
    if (eng::Transform* t = transform.get()) AudioManager::PlayClipUI3D(ClipPath(), *t, 0.5f, 0.3f);
}
