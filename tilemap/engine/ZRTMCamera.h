#pragma once
// The map camera: the one orthographic camera a loaded map is seen through.
// So far it only carries its engine camera (`tmCamera`, the camera component on
// its own object) and registers itself with the engine facade when created;
// the view range, conversions, moves and zoom come with the camera's own work.
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/camera.h"

class ZRTMCamera : public eng::Behaviour {
public:
    virtual eng::Camera* tmCamera() const = 0;

protected:
    ZRTMCamera() = default;
};

class ZRTMCameraImpl : public ZRTMCamera {
public:
    eng::Camera* tmCamera() const override { return _camera.get(); }

protected:
    void awake() override;

private:
    eng::Ref<eng::Camera> _camera;
};
