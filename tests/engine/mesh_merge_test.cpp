// Meshes merged into one by their placement matrices (apart from the UI
// kit's headers: engine/ui/rect.h has a Bounds of its own).
#include <gtest/gtest.h>

#include <vector>

#include "engine/mesh.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineTest;

// Merges a triangle, placed twice by different matrices, with an unreadable mesh and an empty
// reference, then checks what lands in the output. Vertices follow the order of the list, and each
// copy's indices are shifted past the vertices before it. Merging an empty list into the same
// output afterwards clears it.
TEST_F(EngineTest, MeshesMergeByTheirMatricesSkippingUnreadableOnes) {
    eng::Mesh tri("tri");
    tri.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    tri.set_normals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    tri.set_triangles({0, 1, 2});
    eng::Mesh sealed("sealed");
    sealed.set_vertices({{0, 0, 0}});
    sealed.upload(true);
    eng::Mesh out("out");
    eng::combine_meshes(out, {{eng::Ref<eng::Mesh>(&tri), eng::Mat4::translation({5, 0, 0})},
                              {eng::Ref<eng::Mesh>(&sealed), eng::Mat4::identity()},
                              {eng::Ref<eng::Mesh>(&tri), eng::Mat4::scale({2, 2, 2})},
                              {{}, eng::Mat4::identity()}});
    ASSERT_EQ(out.vertex_count(), 6);
    EXPECT_EQ(out.vertices()[1], (eng::Vec3{6, 0, 0}));
    // The last vertex of the second copy: {0, 1, 0} doubled.
    EXPECT_EQ(out.vertices()[5], (eng::Vec3{0, 2, 0}));
    EXPECT_EQ(out.triangles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(out.normals().size(), 6u);
    EXPECT_EQ(out.normals()[4], (eng::Vec3{0, 0, 1})) << "normals stay unit length";
    // The copies span x from 0 to 6 and y from 0 to 2, and extents are half of that.
    EXPECT_EQ(out.bounds.extents, (eng::Vec3{3, 1, 0}));
    eng::combine_meshes(out, {});
    EXPECT_EQ(out.vertex_count(), 0);
}

}  // namespace
