#pragma once
// The animation driver of a map avatar's model: turns the avatar sprite's
// facing into the controller parameters "horizontal" and "vertical" before
// it plays a state ("IDLE" standing, "MOVE" walking).
#include <array>
#include <string>

#include "engine/anim_events.h"
#include "engine/math.h"
#include "engine/object.h"
#include "ui/core/UIBase.h"

class ZRTMSprite;

class TileAnimator : public UIBase {
    ZR_CLASS(TileAnimator, UIBase, "TileAnimator")

public:
    struct Direction {
        int x = 0;
        int y = 0;
    };
    // Indexed by the engine's orientation (North 0 … NorthEast 7, counter-clockwise).
    static constexpr std::array<Direction, 8> directions = {
        {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}}};

    // The avatar's engine sprite: creation argument 0.
    eng::Ref<ZRTMSprite> sprite;
    eng::Ref<eng::Animator> animator;
    // The local scale at creation.
    eng::Vec3 origin{};

    // Nothing without an animation controller.
    void Play(const std::string& state);

protected:
    void OnCreate() override;

private:
    void OnDisable();
};
