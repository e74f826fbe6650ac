#pragma once
// Base of every actor that walks on an adventure map (the local army, other
// players, teammates, pets). It owns the actor's map sprite on its own object,
// walks it along a route of tiles at a fixed speed, frame by frame, and hands
// a shortened route to each of its followers in turn. Subclasses hear the
// three moments of a walk (begin, each frame, end); the base knows no server.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "tilemap/engine/ZRTMPathCalculator.h"
#include "ui/core/UIBase.h"

class TileAnimator;
class ZRTMSpriteImpl;
class ZRTMTile;

class AdvMovableItem : public UIBase {
    ZR_CLASS_NO_MEMBERS(AdvMovableItem, UIBase, "AdvMovableItem")

public:
    static constexpr float kMoveSpeed = 300;
    // Followed by a role's t_hero_unlock model: the avatar template.
    static constexpr const char* kAvatarFolder = "BuildOut/Maps/Sprites/Player/";
    // Before the first step of a walk.
    static constexpr float kBeginDelay = 0.1f;
    // Before the first follower is given its route, then before each one.
    static constexpr float kFollowDelay = 0.2f;
    static constexpr float kFollowerDelay = 0.1f;

    // Map units per second, times the actor's horizontal scale.
    float _moveSpeed = kMoveSpeed;
    // Seconds walked on the current route.
    float _moveTime = 0;
    // No walk in progress: the per-frame step does nothing.
    bool complete = true;
    std::vector<std::shared_ptr<AdvMovableItem>> followers;
    // The avatar's animation; none without one.
    std::shared_ptr<TileAnimator> animator;

    const std::vector<ZRTMTile*>& _pathList() const { return pathList_; }
    eng::Vec3 m_position() const { return position_; }
    // None before creation (or without a scene object).
    ZRTMSpriteImpl* sprite() const;

    // Walks `pathTiles`, whose first tile is the one the actor stands on. An
    // actor that is not active keeps the route and does not move.
    void MoveByPath(std::vector<ZRTMTile*> pathTiles);
    // The actor and each of its followers stand on the tile at once; the
    // followers' end hooks run first, then this actor's.
    virtual void BlinkToTile(int tileId);
    // The avatar template of a role's t_hero_unlock model; none without a row.
    static std::optional<std::string> RoleAnimatorPath(const std::string& roleId);
    void AddFollower(std::shared_ptr<AdvMovableItem> follower);
    void RemoveFollower(const std::shared_ptr<AdvMovableItem>& follower);

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    // Turns the sprite to face south-west.
    virtual void OnEnable();
    // Stops where it stands, without the end hook.
    virtual void OnDisable();
    virtual void OnMoveBegin() {}
    virtual void OnMoving() {}
    virtual void OnMoveEnd() {}

    ZRTMPathCalculator pathCalculator;

    // Disposes the animation and, given a template, makes the new one on the
    // sprite. A template that fails to load leaves the actor without one.
    void LoadAnimatorFrom(const std::optional<std::string>& path);
    // Nothing without an animation.
    void PlayAnimator(const char* state);
    // On the tile, facing south-west, on the ground layer, at scale 1.
    void PlaceOn(int tileId);

private:
    eng::Routine BeginMove();
    eng::Routine FollowMove();
    void MoveStep(float deltaTime);

    std::vector<ZRTMTile*> pathList_;
    eng::Vec3 position_{};
    eng::Ref<ZRTMSpriteImpl> sprite_;
};
