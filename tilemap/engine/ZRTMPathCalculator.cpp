/*
 * Precomputes the points, facings and step lengths of a tile route and then turns a travelled
 * distance into a position and facing. Initialize must run first: it chooses how the sprite joins
 * the route and fills three arrays with one entry per tile. CalculateFrame only reads that state
 * and works from the total time on each call, so frames may be asked for in any order.
 */
#include "tilemap/engine/ZRTMPathCalculator.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {
float Length(eng::Vec3 v) { return v.magnitude(); }
float LengthSq(eng::Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
}  // namespace

void ZRTMPathCalculator::Initialize(std::span<ZRTMTile* const> path, const ZRTMSprite& sprite) {
    // Cleared before anything can fail, so without a map or a route CalculateFrame finds no
    // positions and ends the walk.
    _positions.clear();
    _orientations.clear();
    _distances.clear();
    ZRTMTileMap* map = ZRTileMapEngine::map();
    if (!map) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    _orthogonalDis = static_cast<float>(map->tileSize());
    _diagonalDis = _orthogonalDis * 1.41421f;
    _smoothState = SmoothState::None;
    if (path.empty()) return;
    CalculateSmoothPhase(path, sprite);
    CalculateFrames(path, sprite);
}

eng::Vec3 ZRTMPathCalculator::PointOf(const ZRTMTile& tile, const ZRTMSprite& sprite) {
    if (const auto* impl = dynamic_cast<const ZRTMSpriteImpl*>(&sprite)) return impl->CalcPositionInTile(tile);
    return tile.mapPosition();
}

bool ZRTMPathCalculator::EpsilonEquals(eng::Vec3 a, eng::Vec3 b) {
    constexpr float e = 0.01f;
    return std::abs(a.x - b.x) <= e && std::abs(a.y - b.y) <= e && std::abs(a.z - b.z) <= e;
}

void ZRTMPathCalculator::CalculateSmoothPhase(std::span<ZRTMTile* const> path, const ZRTMSprite& sprite) {
    // Joining applies only to a route with at least one step whose first tile is the one the
    // sprite is on.
    if (path.size() < 2 || sprite.locationTile() != path[0]->id()) return;
    const eng::Vec3 s = sprite.mapPosition();
    // The tile's centre, not its point: a sprite placed on its tile by the map
    // stands at the point and still gets the (empty) smoothing phase.
    if (Length(path[0]->mapPosition() - s) < 0.1f) return;
    const eng::Vec3 p0 = PointOf(*path[0], sprite);
    const eng::Vec3 p1 = PointOf(*path[1], sprite);
    const eng::Vec3 a = p1 - s;
    const eng::Vec3 b = p1 - p0;
    // Same direction to the second point but a shorter way means the sprite is already on the
    // first step. With points at x 0 and 100 and the sprite at 30, the ways are 70 and 100:
    // ToSecond, with 30 counted as travelled. At -30 the way is 130, so it walks to the first
    // point.
    if (EpsilonEquals(a.normalized(), b.normalized()) && LengthSq(a) < LengthSq(b)) {
        _smoothState = SmoothState::ToSecond;
    } else {
        _smoothState = SmoothState::ToFirst;
        _smoothDir = (p0 - s).normalized();
        _smoothStartPos = s;
        _smoothOrientation =
            ZRTMDefines::DirToOrientation(_smoothDir, dynamic_cast<const ZRTMSpriteImpl*>(&sprite) != nullptr);
    }
    _smoothDistance = Length(p0 - s);
}

void ZRTMPathCalculator::CalculateFrames(std::span<ZRTMTile* const> path, const ZRTMSprite& sprite) {
    const size_t n = path.size();
    _positions.assign(n, eng::Vec3{});
    _orientations.assign(n, Orientation::North);
    // Entry i describes the step from tile i - 1 to tile i. Entry 0 has no step: its length stays
    // 0, and CalculateFrame uses the sprite's own facing instead of the placeholder.
    _distances.assign(n, 0.f);
    for (size_t i = 0; i < n; ++i) {
        _positions[i] = PointOf(*path[i], sprite);
        if (i == 0) continue;
        _orientations[i] = path[i]->GetRelativeOrientation(*path[i - 1]);
        _distances[i] = ZRTMDefines::IsDiagonalOrientation(_orientations[i]) ? _diagonalDis : _orthogonalDis;
    }
}

std::optional<ZRTMPathCalculator::FrameData> ZRTMPathCalculator::CalculateFrame(float totalMoveTime, float moveSpeed,
                                                                                 const ZRTMSprite& sprite,
                                                                                 bool& complete) const {
    complete = false;
    if (_positions.empty()) {
        eng::log::warning("not initialized");
        complete = true;
        return std::nullopt;
    }
    float d = totalMoveTime * moveSpeed;
    if (d < 0) {
        eng::log::warning("'t' or 'moveSpeed' is less than 0");
        complete = true;
        return std::nullopt;
    }
    if (_smoothState == SmoothState::ToSecond) {
        d += _smoothDistance;
    } else if (_smoothState == SmoothState::ToFirst) {
        if (d < _smoothDistance) return FrameData{_smoothStartPos + _smoothDir * d, _smoothOrientation};
        d -= _smoothDistance;
    }
    const size_t n = _distances.size();
    size_t i = 0;
    float f = 1;
    bool inProgress = false;
    for (; i < n; ++i) {
        // Uses up the distance step by step. With lengths 0, 100 and 141.421 and d = 150, the
        // third step leaves -91.421, so f = 50 / 141.421, about 0.35 of that step.
        d -= _distances[i];
        if (d <= 0) {
            inProgress = true;
            if (i > 0) f = (_distances[i] + d) / _distances[i];
            break;
        }
    }
    // Completion needs a distance beyond the last point; landing exactly on it still counts as in
    // progress, with f = 1.
    if (!inProgress) {
        complete = true;
        i = n - 1;
        f = 1;
    }
    if (i == 0) return FrameData{_positions[0], sprite.orientation()};
    f = std::clamp(f, 0.f, 1.f);
    const eng::Vec3 from = _positions[i - 1];
    return FrameData{from + (_positions[i] - from) * f, _orientations[i]};
}
