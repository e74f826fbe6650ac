#pragma once
// A view that runs its own special-scene tutorial steps: it reads the step
// from the controller, highlights its own widgets with the controller's
// focusing, adds its handler to `OnClickHighlightArea`, and either finishes
// the step or force-finishes the module when its target is missing.
class SpecialSceneGuidanceCtrl;

class ISpecialGuidance {
public:
    virtual ~ISpecialGuidance() = default;
    virtual void SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) = 0;
};
