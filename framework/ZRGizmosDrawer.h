#pragma once
// Timed debug lines: items live for their duration, counted down at 60 ticks a
// second, and are drawn in the development environment's gizmo pass.
#include <list>
#include <memory>

#include "engine/math.h"
#include "engine/scene.h"
#include "framework/ZRTick.h"

class GizmosItem {
public:
    virtual ~GizmosItem() = default;
    virtual void Draw() = 0;
    virtual bool IsDone() = 0;
    virtual void UpdateTime(float deltaTime) = 0;
};

class RaycastGizmo : public GizmosItem {
public:
    void Initialize(eng::Vec3 from, eng::Vec3 to, float duration);
    // A cyan line.
    void Draw() override;
    bool IsDone() override { return _duration < 0; }
    void UpdateTime(float deltaTime) override { _duration -= deltaTime; }

private:
    eng::Vec3 _from, _to;
    float _duration = 0;
};

class ZRGizmosDrawer : public eng::Behaviour {
public:
    ZRGizmosDrawer() : eng::Behaviour(kUpdate) {}

    // The one drawer; made on a new object "ZRGizmosDrawer" when there is none.
    static ZRGizmosDrawer& drawer();
    static void DrawRaycast(eng::Vec3 from, eng::Vec3 to, float duration);

    void UpdateItems(float deltaTime);
    // The gizmo pass; the pass for the selected object draws nothing.
    void OnDrawGizmos();
    void OnDrawGizmosSelected() {}

    size_t ItemCount() const { return _itemList.size(); }

protected:
    void awake() override;
    void update() override;

private:
    static eng::Ref<ZRGizmosDrawer>& _drawer();
    ZRTick _tick{60, 0.001f};
    std::list<std::unique_ptr<GizmosItem>> _itemList;
};

// An empty component of the development environment.
class ZRHandlesDrawer : public eng::Behaviour {};
