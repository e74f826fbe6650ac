/*
 * Draws debug circles and rectangles, either as separate lines or, for the disc, as one unit mesh
 * scaled by the radius at draw time. The mesh is built with 128 edges and shared by later calls
 * through the cache.
 */
#include "framework/GizmosHelper.h"

#include <cmath>

#include "framework/ZRUtils.h"

void GizmosHelper::DrawWireCircle(eng::Vec3 center, float radius) {
    const float a = 0.09817477f;  // 2 pi / 64
    eng::Vec3 from{center.x, center.y, center.z + radius};
    for (int i = 1; i <= 64; ++i) {
        // Angle 0 points along +z, which is why `from` starts there. Step 16 gives about 1.5708, a
        // quarter turn, so that point lies at center.x + radius.
        float angle = static_cast<float>(i) * a;
        eng::Vec3 to{center.x + std::sin(angle) * radius, center.y, center.z + std::cos(angle) * radius};
        eng::debug_draw::line(from, to);
        from = to;
    }
}

void GizmosHelper::DrawCircle(eng::Vec3 position, eng::Quat rotation, float radius) {
    eng::debug_draw::mesh(MeshCache::circle(), position, rotation, {radius, 0, radius});
}

void GizmosHelper::DrawWireRect(float xMin, float yMin, float width, float height, float z) {
    eng::Vec3 a{xMin, yMin, z}, b{xMin, yMin + height, z}, c{xMin + width, yMin + height, z}, d{xMin + width, yMin, z};
    eng::debug_draw::line(a, b);
    eng::debug_draw::line(b, c);
    eng::debug_draw::line(c, d);
    eng::debug_draw::line(d, a);
}

std::shared_ptr<eng::DebugMesh>& GizmosHelper::MeshCache::_circle() {
    return zr_detail::ResettingStatic<std::shared_ptr<eng::DebugMesh>, MeshCache>();
}

std::shared_ptr<eng::DebugMesh> GizmosHelper::MeshCache::circle() {
    auto& mesh = _circle();
    if (!mesh || mesh->destroyed()) mesh = CreateCircleMesh(128);
    return mesh;
}

std::shared_ptr<eng::DebugMesh> GizmosHelper::MeshCache::CreateCircleMesh(int edgeCount) {
    auto mesh = std::make_shared<eng::DebugMesh>();
    mesh->vertices.push_back({0, 0, 0});
    mesh->vertices.push_back({0, 0, 1});
    const double twoPi = 6.283185307179586;
    // Rim point i lands at index i + 1, after the centre and the first rim point. The last one
    // repeats the position of vertex 1, so with 128 edges the final triangle (0, 128, 129) closes
    // the disc without wrapping the index.
    for (int i = 1; i <= edgeCount; ++i) {
        float angle = static_cast<float>(twoPi * i / edgeCount);
        mesh->vertices.push_back({std::sin(angle), 0, std::cos(angle)});
    }
    for (int i = 1; i <= edgeCount; ++i) {
        mesh->triangles.push_back(0);
        mesh->triangles.push_back(i);
        mesh->triangles.push_back(i + 1);
    }
    mesh->recalculate_normals();
    return mesh;
}
