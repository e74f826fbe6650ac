#pragma once
// Blurred backgrounds of dialogs: a blurred picture of the screen behind the
// dialog, taken at the end of the frame with the dialog hidden.
#include <functional>

#include "engine/scene.h"
#include "engine/ui/widgets.h"

class EffectUtils {
public:
    EffectUtils() = delete;
    // `bg` shows the blurred screen over the whole screen in opaque white;
    // `uiObject` (may be none) and `bg` are hidden until the picture is there.
    // Where the device cannot blur (or there is no UI camera), `bg` becomes
    // black at alpha 200/255 at once. `loadFinished` runs on both paths, once
    // the background is in place.
    static void ShowBlurEffect(eng::SceneObject* uiObject, eng::RawImage* bg, std::function<void()> loadFinished = {});
};
