#pragma once
// The motion model of a walk along a route: prepared once per route for one
// sprite, it answers for any travelled time and speed where the sprite stands
// and which way it faces. A sprite that does not stand on the route's first
// point first walks straight to it (ToFirst), or, standing on the first step
// already, joins the route where it is (ToSecond).
//
// Step lengths are fixed (a tile, or a tile × 1.41421 diagonally), not the
// distances between the points, so no square root is taken per frame.
#include <optional>
#include <span>
#include <vector>

#include "engine/math.h"
#include "tilemap/engine/ZRTMDefines.h"

class ZRTMSprite;
class ZRTMTile;

class ZRTMPathCalculator {
public:
    using Orientation = ZRTM::Orientation;

    enum class SmoothState : int32_t { None = 0, ToFirst = 1, ToSecond = 2 };

    struct FrameData {
        eng::Vec3 position{};
        Orientation orientation = Orientation::North;
    };

    // An empty route leaves the calculator unprepared. Needs a loaded map.
    void Initialize(std::span<ZRTMTile* const> path, const ZRTMSprite& sprite);
    // The place after travelling totalMoveTime × moveSpeed. Unprepared or
    // negative: a warning, complete, no answer (the walk ends).
    std::optional<FrameData> CalculateFrame(float totalMoveTime, float moveSpeed, const ZRTMSprite& sprite,
                                            bool& complete) const;

    SmoothState smoothState() const { return _smoothState; }

private:
    void CalculateSmoothPhase(std::span<ZRTMTile* const> path, const ZRTMSprite& sprite);
    void CalculateFrames(std::span<ZRTMTile* const> path, const ZRTMSprite& sprite);
    static bool EpsilonEquals(eng::Vec3 a, eng::Vec3 b);
    // The point of a tile the sprite stands on.
    static eng::Vec3 PointOf(const ZRTMTile& tile, const ZRTMSprite& sprite);

    SmoothState _smoothState = SmoothState::None;
    eng::Vec3 _smoothDir{};
    eng::Vec3 _smoothStartPos{};
    float _smoothDistance = 0;
    Orientation _smoothOrientation = Orientation::North;
    std::vector<eng::Vec3> _positions;
    std::vector<Orientation> _orientations;
    std::vector<float> _distances;
    float _orthogonalDis = 0;
    float _diagonalDis = 0;
};
