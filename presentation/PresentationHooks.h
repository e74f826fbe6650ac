#pragma once
// What the model effects and the audio ask of the layers above them: whether a
// model belongs to a hero unit (battle) and the UI camera (ui). Each is set
// once at start-up (app/hooks/PresentationHooks.cpp).
#include "engine/scene.h"
#include "engine/ui/camera.h"
#include "framework/Hook.h"

struct PresentationHooks {
    // A battle unit (ArmyServiceLocator) above the object whose model is a hero card's
    Hook<bool(eng::SceneObject& object)> isHeroUnit{"PresentationHooks.isHeroUnit"};
    // The UI root's default camera, none before it is set up
    Hook<eng::Camera*()> uiCamera{"PresentationHooks.uiCamera"};

    static PresentationHooks& inst() {
        static PresentationHooks hooks;
        return hooks;
    }
};
