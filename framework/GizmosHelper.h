#pragma once
// Lines and circles for the scene view of the development environment, drawn
// through the engine's debug-draw sink (which the client leaves off).
#include <memory>

#include "engine/debugdraw.h"
#include "engine/math.h"

class GizmosHelper {
public:
    GizmosHelper() = delete;

    // 64 lines in the horizontal plane at the centre's height.
    static void DrawWireCircle(eng::Vec3 center, float radius);
    // The cached unit disc at position, with rotation and scale (radius, 0, radius).
    static void DrawCircle(eng::Vec3 position, eng::Quat rotation, float radius);
    // Four lines at depth z around the rectangle.
    static void DrawWireRect(float xMin, float yMin, float width, float height, float z);
    template <class Rect>
    static void DrawWireRect(const Rect& rect, float z) {
        DrawWireRect(rect.x, rect.y, rect.width, rect.height, z);
    }

    class MeshCache {
    public:
        // Built on first use (or again when the cached one was destroyed).
        static std::shared_ptr<eng::DebugMesh> circle();
        // A unit disc in the x-z plane: the centre, (0, 0, 1), then edgeCount rim
        // points; triangles (0, i, i + 1).
        static std::shared_ptr<eng::DebugMesh> CreateCircleMesh(int edgeCount);

    private:
        static std::shared_ptr<eng::DebugMesh>& _circle();
    };
};
