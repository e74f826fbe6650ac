#pragma once
// The map camera: the one orthographic camera a loaded map is seen through. It
// owns the view range (the visible map rectangle), converts screen pixels to
// map positions, keeps the view inside the map and pans, zooms and follows,
// at once or smoothly on a 60/s tick.
// Rule: every move, zoom or follow first ends any running smooth move, follow
// and smooth zoom, so at most one of them runs. A move's callback is called
// exactly once, whenever the move ends: on arrival, when another move, zoom
// or follow takes over, or at once when the camera cannot move; so a caller
// waiting on a move always goes on.
#include <memory>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRTick.h"
#include "net/NetEvent.h"
#include "tilemap/engine/ZRTMSettings.h"
#include "tilemap/engine/ZRTMTileMap.h"

class ZRTMTile;

class ZRTMCamera : public eng::Behaviour {
public:
    // Raised with the new view range whenever it changes (not at creation).
    NetEvent<eng::Rect> onViewRangeChanged;

    virtual eng::Camera* tmCamera() const = 0;
    // The camera object's local position (x, y, -100).
    virtual eng::Vec3 mapPosition() const = 0;
    virtual bool unlockView() const = 0;
    virtual void set_unlockView(bool value) = 0;
    // Map units per screen pixel at zoom 1.
    virtual float defaultUnitsPerPixel() const = 0;
    virtual float currentUnitsPerPixel() const = 0;
    virtual eng::Rect currentViewRange() const = 0;
    virtual float boundaryExceedableRange() const = 0;
    virtual void set_boundaryExceedableRange(float value) = 0;
    virtual float currentZoomScale() const = 0;
    virtual float maxZoomScale() const = 0;
    // Values <= 0 are ignored; a maximum below the minimum lowers the minimum too.
    virtual void set_maxZoomScale(float value) = 0;
    virtual float minZoomScale() const = 0;
    // Values <= 0 are ignored; a minimum above the maximum raises the maximum too.
    virtual void set_minZoomScale(float value) = 0;
    // None outside the map. Screen positions are pixels from the bottom left.
    virtual ZRTMTile* PickTile(eng::Vec2 screenPos) const = 0;
    virtual eng::Vec3 TransformToMapPosition(eng::Vec2 screenPos) const = 0;
    // The map position as a point of a screen-covering canvas of that size.
    virtual eng::Vec2 TransformToScreenPosition(eng::Vec2 canvasSize, eng::Vec3 mapPosition) const = 0;
    // Edges touching count as visible in all three.
    virtual bool IsTileVisible(const ZRTMTile& tile) const = 0;
    virtual bool IsPositionVisible(eng::Vec3 mapPosition) const = 0;
    virtual bool IsRectVisible(const eng::Rect& rect) const = 0;
    // Lasts until another move, zoom or follow, or until the target is destroyed.
    virtual void FollowTarget(eng::Transform* target, bool smooth) = 0;
    // The callback runs once: at the end of a smooth move, at once after an
    // immediate one or when the camera cannot move (with a warning), or when
    // a later move, zoom or follow ends this one first.
    virtual void MoveTo(eng::Vec3 mapPosition, bool smooth, ZRCallBackVoid moveFinished = {}) = 0;
    virtual void MoveBy(eng::Vec3 offset, bool smooth) = 0;
    virtual void MoveBySreenPos(eng::Vec2 screenOffset, bool smooth) = 0;
    // Zooms <= 0 (and not finite ones) are refused with an error; nothing changes.
    virtual void ZoomTo(float zoomScale, bool smooth) = 0;

    void TriggerViewRangeChanged(const eng::Rect& viewRange) {
        if (!onViewRangeChanged.empty()) onViewRangeChanged.Invoke(viewRange);
    }

protected:
    explicit ZRTMCamera(uint32_t hooks = 0) : eng::Behaviour(hooks) {}
};

class ZRTMCameraImpl : public ZRTMCamera {
public:
    ZRTMCameraImpl() : ZRTMCamera(kUpdate) {}

    // The running move's callback; none once it was called.
    ZRCallBackVoid CarmerMoveFinished;

    eng::Camera* tmCamera() const override { return _camera.get(); }
    eng::Vec3 mapPosition() const override;
    bool unlockView() const override { return _unlockView; }
    void set_unlockView(bool value) override { _unlockView = value; }
    float defaultUnitsPerPixel() const override;
    float currentUnitsPerPixel() const override { return defaultUnitsPerPixel() / _zoomScale; }
    eng::Rect currentViewRange() const override { return _viewRange; }
    float boundaryExceedableRange() const override { return _exceedableRange; }
    void set_boundaryExceedableRange(float value) override { _exceedableRange = value; }
    float currentZoomScale() const override { return _zoomScale; }
    float maxZoomScale() const override { return _maxZoomScale; }
    void set_maxZoomScale(float value) override;
    float minZoomScale() const override { return _minZoomScale; }
    void set_minZoomScale(float value) override;
    ZRTMTile* PickTile(eng::Vec2 screenPos) const override;
    eng::Vec3 TransformToMapPosition(eng::Vec2 screenPos) const override;
    eng::Vec2 TransformToScreenPosition(eng::Vec2 canvasSize, eng::Vec3 mapPosition) const override;
    bool IsTileVisible(const ZRTMTile& tile) const override;
    bool IsPositionVisible(eng::Vec3 mapPosition) const override;
    bool IsRectVisible(const eng::Rect& rect) const override;
    void FollowTarget(eng::Transform* target, bool smooth) override;
    void MoveTo(eng::Vec3 mapPosition, bool smooth, ZRCallBackVoid moveFinished = {}) override;
    void MoveBy(eng::Vec3 offset, bool smooth) override;
    void MoveBySreenPos(eng::Vec2 screenOffset, bool smooth) override;
    void ZoomTo(float zoomScale, bool smooth) override;

    // The position clamped so the view stays inside the map widened by the
    // exceedable range; a view larger than that keeps its left/bottom at -range.
    eng::Vec3 BoundCameraPos(eng::Vec3 p) const;
    // The zoom kept within the maximum and the smallest zoom whose view still fits.
    float BoundZoomScale(float zoom) const;
    float defaultOrthoSize() const { return _defaultOrthoSize; }

protected:
    void awake() override;
    void update() override;

private:
    static constexpr float _cameraDepth = -100;

    // False when created without a map: then every operation does nothing.
    bool ready() const { return _map && _camera && _trans; }
    float aspect() const;
    void UpdateVisibleRange(bool triggerEvent);
    void UpdateZoomScale(float zoom);
    void ResetCameraSmoothState();
    // Calls the pending move's callback, if any, and drops it.
    void EndPendingMove();
    void StartSmoothMove(eng::Vec3 mapPosition);
    void StartFollowTarget(eng::Transform* target, bool smooth);
    void UpdateSmoothMove();
    void UpdateFollow();
    void UpdateSmoothZoomming();
    void Place(eng::Vec3 p);

    ZRTick _tick{60, 0.001f};
    eng::Ref<eng::Camera> _camera;
    eng::Ref<eng::Transform> _trans;
    eng::Ref<ZRTMTileMapImpl> _map;
    std::shared_ptr<ZRTMSettings> _setting;
    float _exceedableRange = 0;
    float _defaultOrthoSize = 0;
    float _zoomScale = 1;
    float _maxZoomScale = 2;
    float _minZoomScale = 0.5f;
    eng::Rect _viewRange{};
    float _halfTileSize = 0;
    eng::Ref<eng::Transform> _followTarget;
    eng::Vec3 _smoothTargetPos{};
    float _smoothTargetZoom = 0;
    bool _isSmoothFollow = false;
    bool _isSmoothMove = false;
    bool _isSmoothZoomming = false;
    float _moveSmoothSpeed = 0.14f;
    float _zoomSmoothSpeed = 0.5f;
    bool _unlockView = false;
};
