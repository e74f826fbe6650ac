/*
 * Moves one orthographic camera over the map, at once or in eased steps, and keeps the visible
 * rectangle in step with it. That rectangle is derived from the camera's position, its
 * orthographic size and the screen's aspect, and the visibility tests, coordinate conversions and
 * clamping all rest on it. A move therefore clamps, places the camera and then renews the range,
 * while a zoom renews the range first, because clamping needs the new view size. Smooth requests
 * only store a target and a flag, and update() brings the camera closer tick by tick.
 */
#include "tilemap/engine/ZRTMCamera.h"

#include <cmath>

#include "engine/layers.h"
#include "engine/log.h"
#include "engine/render_settings.h"
#include "engine/ui/canvas.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMTileMap.h"

void ZRTMCameraImpl::awake() {
    // Without a built map there is nothing to view: stay inert rather than
    // register a camera every later call would trip over.
    ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
    if (!map || !map->settings()) {
        eng::log::error("ZRTMCameraImpl: no tile map is loaded; build the map before its camera", this);
        return;
    }
    ZRTileMapEngine::set_camera(this);
    _map = map;
    _setting = map->settings();
    _halfTileSize = static_cast<float>(_setting->tileSize) * 0.5f;
    // An orthographic size is half the view's height: tiles of 100 units and a default height of
    // 10 tiles give 500.
    _defaultOrthoSize = static_cast<float>(_setting->tileSize) * 0.5f * static_cast<float>(_setting->cameraDefaultViewHeight);
    _camera = &owner().require<eng::Camera>();
    _camera->orthographic_size = _defaultOrthoSize;
    // The map's own layer only: the UI and battle layers are other cameras' work.
    eng::render::set_culling_mask(*_camera, static_cast<uint32_t>(eng::layers::layer_mask({ZRTMDefines::tileMapLayerName})));
    if (eng::Canvas* canvas = map->canvas()) canvas->world_camera = &owner();
    _trans = &owner().transform();
    eng::Vec3 p = _trans->local_position();
    _trans->set_local_position({p.x, p.y, _cameraDepth});
    // Comes last because it reads the orthographic size and position set above; until then the
    // view range is an empty rectangle.
    UpdateVisibleRange(false);
}

void ZRTMCameraImpl::update() {
    if (!ready() || !_tick.Tick()) return;
    _tick.PopDelta();
    if (_isSmoothMove) {
        UpdateSmoothMove();
    } else if (_followTarget) {
        UpdateFollow();
    } else if (_isSmoothZoomming) {
        UpdateSmoothZoomming();
    }
    // A destroyed follow target reads as none: following ends quietly.
}

eng::Vec3 ZRTMCameraImpl::mapPosition() const { return _trans ? _trans->local_position() : eng::Vec3{}; }

float ZRTMCameraImpl::aspect() const {
    // A screen without height gives 0 instead of a division by zero, and the view range then has
    // no width.
    return eng::Screen::height() > 0 ? eng::Screen::width() / eng::Screen::height() : 0;
}

float ZRTMCameraImpl::defaultUnitsPerPixel() const {
    // Half the view's height over half the screen's height: a size of 540 on a screen 720 pixels
    // high gives 540 / 360 = 1.5 map units per pixel.
    return eng::Screen::height() > 0 ? _defaultOrthoSize / (eng::Screen::height() * 0.5f) : 0;
}

void ZRTMCameraImpl::set_maxZoomScale(float value) {
    // Written as a negated test so that NaN is refused too. The current zoom is not touched here;
    // the new limit counts from a later zoom on.
    if (!(value > 0)) return;
    _maxZoomScale = value;
    if (value < _minZoomScale) _minZoomScale = value;
}

void ZRTMCameraImpl::set_minZoomScale(float value) {
    if (!(value > 0)) return;
    _minZoomScale = value;
    if (value > _maxZoomScale) _maxZoomScale = value;
}

eng::Vec3 ZRTMCameraImpl::TransformToMapPosition(eng::Vec2 screenPos) const {
    const float sw = eng::Screen::width();
    const float sh = eng::Screen::height();
    if (sw <= 0 || sh <= 0) return {};
    // The pixel's share of the screen is scaled to the view and added to its corner: with a view
    // 1000 wide starting at 200 on a 500-pixel screen, pixel 100 becomes 100 * 1000 / 500 + 200 =
    // 400.
    return {screenPos.x * _viewRange.width / sw + _viewRange.x, screenPos.y * _viewRange.height / sh + _viewRange.y,
            0};
}

eng::Vec2 ZRTMCameraImpl::TransformToScreenPosition(eng::Vec2 canvasSize, eng::Vec3 mapPosition) const {
    auto* cam = dynamic_cast<ZRTMCameraImpl*>(ZRTileMapEngine::camera());
    // The engine's registered camera does the measuring when there is one; this object's own view
    // serves only as the fallback.
    const ZRTMCameraImpl& c = cam ? *cam : *this;
    const eng::Rect v = c._viewRange;
    if (v.width == 0 || v.height == 0) return {};
    const eng::Vec3 centre = c.mapPosition();
    const float ox = centre.x - v.width / 2;
    const float oy = centre.y - v.height / 2;
    return {canvasSize.x * (mapPosition.x - ox) / v.width, canvasSize.y * (mapPosition.y - oy) / v.height};
}

ZRTMTile* ZRTMCameraImpl::PickTile(eng::Vec2 screenPos) const {
    if (!ready()) return nullptr;
    return _map->GetTile(TransformToMapPosition(screenPos));
}

bool ZRTMCameraImpl::IsTileVisible(const ZRTMTile& tile) const {
    const eng::Vec3 p = tile.mapPosition();
    const eng::Vec2 lo = _viewRange.min();
    const eng::Vec2 hi = _viewRange.max();
    // The tile is a square centred on its map position. The interval test gives -1 only for ranges
    // that lie apart, so 0 and above means they overlap or touch, and both axes must do so.
    return ZRTMUtils::LinearIntersect(p.x - _halfTileSize, p.x + _halfTileSize, lo.x, hi.x) >= 0 &&
           ZRTMUtils::LinearIntersect(p.y - _halfTileSize, p.y + _halfTileSize, lo.y, hi.y) >= 0;
}

bool ZRTMCameraImpl::IsPositionVisible(eng::Vec3 mapPosition) const {
    const eng::Vec2 lo = _viewRange.min();
    const eng::Vec2 hi = _viewRange.max();
    return lo.x <= mapPosition.x && mapPosition.x <= hi.x && lo.y <= mapPosition.y && mapPosition.y <= hi.y;
}

bool ZRTMCameraImpl::IsRectVisible(const eng::Rect& rect) const {
    return ZRTMUtils::RectIntersect(_viewRange, rect) >= 0;
}

void ZRTMCameraImpl::FollowTarget(eng::Transform* target, bool smooth) {
    if (!ready()) return;
    // Must come before the start, since the reset clears the follow target and the smooth flag.
    ResetCameraSmoothState();
    StartFollowTarget(target, smooth);
}

void ZRTMCameraImpl::StartFollowTarget(eng::Transform* target, bool smooth) {
    _followTarget = target;
    _isSmoothFollow = smooth;
    // An immediate follow jumps to the target now and not at the next tick. A null target leaves
    // the camera where it is, with nothing followed.
    if (!smooth && _followTarget) UpdateFollow();
}

void ZRTMCameraImpl::MoveTo(eng::Vec3 mapPosition, bool smooth, ZRCallBackVoid moveFinished) {
    if (!ready()) {
        // Its caller may hold the screen until the move ends: it ends now.
        eng::log::warning("ZRTMCameraImpl: the camera cannot move without its map; the move ends at once", this);
        if (moveFinished) moveFinished();
        return;
    }
    if (smooth) {
        StartSmoothMove(mapPosition);
        // Stored only after StartSmoothMove, whose reset calls whatever callback is pending;
        // stored earlier, this one would be called before its move began.
        CarmerMoveFinished = std::move(moveFinished);
        return;
    }
    ResetCameraSmoothState();
    Place(BoundCameraPos(mapPosition));
    UpdateVisibleRange(true);
    // Runs last, so the callback finds the camera in place and the view range renewed.
    if (moveFinished) moveFinished();
}

void ZRTMCameraImpl::MoveBy(eng::Vec3 offset, bool smooth) {
    if (!ready()) return;
    const eng::Vec3 p = _trans->local_position();
    // The offset counts from where the camera is now, not from the target of a running smooth
    // move: at 100 on the way to 300, an offset of 50 leads to 150.
    MoveTo({p.x + offset.x, p.y + offset.y, p.z}, smooth);
}

void ZRTMCameraImpl::MoveBySreenPos(eng::Vec2 screenOffset, bool smooth) {
    const float sw = eng::Screen::width();
    const float sh = eng::Screen::height();
    if (sw <= 0 || sh <= 0) return;
    MoveBy({_viewRange.width * screenOffset.x / sw, _viewRange.height * screenOffset.y / sh, 0}, smooth);
}

void ZRTMCameraImpl::ZoomTo(float zoomScale, bool smooth) {
    // NaN and infinities would poison the orthographic size and every later position.
    if (!(zoomScale > 0) || !std::isfinite(zoomScale)) {
        eng::log::error("zoom scale must bigger than zero", this);
        return;
    }
    if (!ready()) return;
    ResetCameraSmoothState();
    if (smooth) {
        _isSmoothZoomming = true;
        // Bounded here so that the steps can reach it. With a maximum of 2, a raw target of 5
        // would step to 3.5, be cut back to 2 and never come close enough to end.
        _smoothTargetZoom = BoundZoomScale(zoomScale);
        return;
    }
    UpdateZoomScale(zoomScale);
}

eng::Vec3 ZRTMCameraImpl::BoundCameraPos(eng::Vec3 p) const {
    if (!ready()) return {p.x, p.y, _cameraDepth};
    // Example: on a map 1000 wide with a range of 50 and a view 400 wide, the centre may lie
    // between 200 - 50 = 150 and 1000 + 50 - 200 = 850, so a request for 900 becomes 850.
    const float e = _exceedableRange;
    const float w = _map->width();
    const float d = _map->depth();
    const float hw = _viewRange.width * 0.5f;
    const float hh = _viewRange.height * 0.5f;
    // A view at least as large as the widened map keeps its left (bottom) edge
    // at -e whatever is asked: tested one side at a time, a point past both
    // edges would be pushed to the far side when it started at the near one,
    // and a smooth follow would flip between the two every step.
    float x = p.x;
    if (2 * hw >= w + 2 * e || p.x - hw < -e) x = hw - e;
    else if (p.x + hw > w + e) x = w + e - hw;
    float y = p.y;
    if (2 * hh >= d + 2 * e || p.y - hh < -e) y = hh - e;
    else if (p.y + hh > d + e) y = d + e - hh;
    return {x, y, _cameraDepth};
}

float ZRTMCameraImpl::BoundZoomScale(float zoom) const {
    if (zoom > _maxZoomScale) return _maxZoomScale;
    if (!ready()) return zoom;
    const float fullW = _map->width() + 2 * _exceedableRange;
    const float fullH = _map->depth() + 2 * _exceedableRange;
    const float ratio = aspect();
    float a = fullH;
    // The largest view height that fits is the full height, unless the screen is wider in
    // proportion than the map; then the width decides. For a 2000 by 2000 map, a ratio of 2 and a
    // default size of 500, it is 1000, so the lowest zoom is 500 / 500 = 1.
    if (fullH > 0 && ratio > fullW / fullH) a = fullW / ratio;
    float lowest = _minZoomScale;
    if (a > 0) lowest = std::max(_defaultOrthoSize / (a * 0.5f), _minZoomScale);
    return zoom < lowest ? lowest : zoom;
}

void ZRTMCameraImpl::UpdateVisibleRange(bool triggerEvent) {
    const eng::Vec3 p = _trans->local_position();
    const float height = 2 * _camera->orthographic_size;
    const float width = height * aspect();
    const eng::Vec2 c = _viewRange.center();
    // Place only moves the object, so this method has to follow it for the range to match. The
    // screen's aspect is read anew each time, so a resized screen shows up at the next call.
    const bool changed = c.x != p.x || c.y != p.y || height != _viewRange.height || width != _viewRange.width;
    _viewRange = {p.x - width / 2, p.y - height / 2, width, height};
    if (triggerEvent && changed) TriggerViewRangeChanged(_viewRange);
}

void ZRTMCameraImpl::UpdateZoomScale(float zoom) {
    if (zoom == _zoomScale) return;
    const float z = BoundZoomScale(zoom);
    // Compared again after bounding: a request beyond a limit already reached changes nothing and
    // raises no event.
    if (z == _zoomScale) return;
    _camera->orthographic_size = _defaultOrthoSize / z;
    _zoomScale = z;
    // Gives BoundCameraPos the new view size. The event waits until the camera has been pushed
    // back inside, so listeners get one event with the final range.
    UpdateVisibleRange(false);
    // Zooming out near an edge pushes the camera inward.
    Place(BoundCameraPos(_trans->local_position()));
    UpdateVisibleRange(false);
    TriggerViewRangeChanged(_viewRange);
}

void ZRTMCameraImpl::EndPendingMove() {
    // A callback may start another move at once: that one is ended too, so
    // the move asked for now is the one that runs.
    while (CarmerMoveFinished) {
        ZRCallBackVoid ended = std::move(CarmerMoveFinished);
        // Cleared before the call, because a moved-from callback need not be empty and the called
        // one may store a new callback here.
        CarmerMoveFinished = {};
        ended();
    }
}

void ZRTMCameraImpl::ResetCameraSmoothState() {
    // Callbacks run before the flags are cleared, so a smooth move, follow or zoom that one of
    // them starts is dropped as well.
    EndPendingMove();
    _isSmoothFollow = false;
    _isSmoothMove = false;
    _isSmoothZoomming = false;
    _followTarget = nullptr;
}

void ZRTMCameraImpl::StartSmoothMove(eng::Vec3 mapPosition) {
    ResetCameraSmoothState();
    _isSmoothMove = true;
    _smoothTargetPos = BoundCameraPos(mapPosition);
}

void ZRTMCameraImpl::Place(eng::Vec3 p) { _trans->set_local_position(p); }

void ZRTMCameraImpl::UpdateSmoothMove() {
    const eng::Vec3 p = _trans->local_position();
    const eng::Vec3 t = _smoothTargetPos;
    // Each step covers 0.14 of what is left, which alone would never quite arrive, hence the snap
    // within 5 units on both axes. A distance of 100 shrinks to 86, then 73.96, and is closed on
    // the 20th step.
    const float x = p.x + (t.x - p.x) * _moveSmoothSpeed;
    const float y = p.y + (t.y - p.y) * _moveSmoothSpeed;
    if (std::abs(x - t.x) < 5 && std::abs(y - t.y) < 5) {
        Place({t.x, t.y, _cameraDepth});
        // Cleared before the callback, or a smooth move started there would be switched off again.
        _isSmoothMove = false;
        // Taken once: the callback may start the next move.
        ZRCallBackVoid arrived = std::move(CarmerMoveFinished);
        CarmerMoveFinished = {};
        if (arrived) arrived();
    } else {
        Place({x, y, p.z});
    }
    // Asked again because the callback may have taken the map or the camera away.
    if (ready()) UpdateVisibleRange(true);
}

void ZRTMCameraImpl::UpdateFollow() {
    const eng::Vec3 t = _map->TransformToMapPosition(_followTarget->position());
    eng::Vec3 next{t.x, t.y, 0};
    if (_isSmoothFollow) {
        const eng::Vec3 p = _trans->local_position();
        const float x = p.x + (t.x - p.x) * _moveSmoothSpeed;
        const float y = p.y + (t.y - p.y) * _moveSmoothSpeed;
        // Close to the target the camera lands on it exactly. Following goes on after that, since
        // the target may move again.
        if (std::abs(x - t.x) > 0.05f || std::abs(y - t.y) > 0.05f) next = {x, y, 0};
    }
    // The zero depth in `next` does not matter: BoundCameraPos puts in the camera's own.
    Place(BoundCameraPos(next));
    UpdateVisibleRange(true);
}

void ZRTMCameraImpl::UpdateSmoothZoomming() {
    // Halves the remaining difference each step: from 1 to 2 it passes 1.5, 1.75 and 1.875, and
    // snaps to 2 on the eighth step.
    float z = _zoomScale + (_smoothTargetZoom - _zoomScale) * _zoomSmoothSpeed;
    if (std::abs(z - _smoothTargetZoom) < 0.005f) {
        z = _smoothTargetZoom;
        _isSmoothZoomming = false;
    }
    UpdateZoomScale(z);
}
