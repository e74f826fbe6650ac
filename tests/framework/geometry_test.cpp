// Segments, triangles, random vectors and value ranges.
#include <cmath>
#include <vector>

#include "framework/ZRGeom.h"
#include "framework/ZRRandom.h"
#include "framework/ZRRange.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using eng::Vec2;
using eng::Vec3;
using ZRGeom::Segment2;
using ZRGeom::Triangle2;
using ZRGeom::Triangle3;

// The tests that swap the random source or read the log run on this fixture. The segment, triangle
// and Lerp tests use plain TEST, because they only compare returned values and a thrown exception.
class GeometryTest : public testing_support::EngineTest {};

// The label tells which table row failed, as the three component checks report the same source
// lines for every caller.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-6f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-6f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-6f) << what;
}

// Right means a larger x than the line has at the point's height, not the right-hand side of the
// direction v0 to v1. For (0,0)-(1,1) the point (1,0) is right because the line is at x = 0 when y
// = 0. For the horizontal (0,0)-(2,0) the point (1,-1) is not, as it has to pass both ends.
TEST(Segment2Test, SideOfTheLine) {
    struct Row {
        Vec2 v0, v1, point;
        bool right;
    } rows[] = {
        {{0, 0}, {0, 2}, {1, 1}, true},
        {{0, 0}, {0, 2}, {0, 1}, false},  // on the line is not right of it
        {{0, 0}, {0, 2}, {-1, 1}, false},
        {{0, 0}, {0, 2}, {0.5f, 9}, true},  // beyond the segment's ends, the line counts
        {{0, 0}, {1, 1}, {1, 0}, true},
        {{0, 0}, {1, 1}, {0, 1}, false},
        {{0, 0}, {2, 0}, {3, 5}, true},  // horizontal: right of both ends
        {{0, 0}, {2, 0}, {1, -1}, false},
        {{0, 0}, {2, 0}, {2, 0}, false},
        {{1, 1}, {1, 1}, {2, 0}, true},  // degenerate: no direction
        {{1, 1}, {1, 1}, {1, 5}, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Segment2(r.v0, r.v1).IsOnTheRight(r.point), r.right)
            << "(" << r.v0.x << "," << r.v0.y << ")-(" << r.v1.x << "," << r.v1.y << ") at (" << r.point.x << ","
            << r.point.y << ")";
}

TEST(Segment2Test, DirectionAndPointAtHeight) {
    // The length is 5, so the unit direction is 3/5 and 4/5.
    EXPECT_EQ(Segment2({0, 0}, {3, 4}).direction, (Vec2{0.6f, 0.8f}));
    EXPECT_EQ(Segment2({0, 0}, {0.000005f, 0}).direction, (Vec2{0, 0})) << "shorter than 0.00001";
    EXPECT_EQ(Segment2({0, 0}, {0.00002f, 0}).direction, (Vec2{1, 0}));

    // The height may lie past the segment's ends: a slope of 1 reaches x = 4 at y = 4, although v1
    // stops at y = 1.
    Vec2 beyond = Segment2({0, 0}, {1, 1}).PointAtY(4);
    EXPECT_FLOAT_EQ(beyond.x, 4);
    EXPECT_FLOAT_EQ(beyond.y, 4);
    EXPECT_EQ(Segment2({0, 0}, {2, 0}).PointAtY(7), (Vec2{2, 0})) << "horizontal: v1 for any height";
    EXPECT_EQ(Segment2({0, 0}, {0, 2}).PointAtY(5), (Vec2{0, 5}));
}

TEST(TriangleTest, AreasAndBarycentricCoordinates) {
    // The area is signed: these corners run clockwise with y up and give plus, and swapping the
    // last two flips the sign.
    EXPECT_EQ(Triangle2({0, 0}, {0, 1}, {1, 0}).area, 0.5f);
    EXPECT_EQ(Triangle2({0, 0}, {1, 0}, {0, 1}).area, -0.5f);
    // Counter-clockwise, so the area is -8. The weights of inner points must still come out
    // positive.
    Triangle2 t({0, 0}, {4, 0}, {0, 4});
    EXPECT_EQ(t.CalculateArea(), t.area);

    // Weights stand in the order v0, v1, v2 and rebuild the point: (4,4) is -1*(0,0) + 1*(4,0) +
    // 1*(0,4). A negative weight marks a point outside, yet the sum stays 1.
    struct Row {
        Vec2 point;
        Vec3 weights;
        const char* what;
    } rows[] = {
        {{0, 0}, {1, 0, 0}, "v0"},
        {{4, 0}, {0, 1, 0}, "v1"},
        {{0, 4}, {0, 0, 1}, "v2"},
        {{4.0f / 3, 4.0f / 3}, {1.0f / 3, 1.0f / 3, 1.0f / 3}, "centroid"},
        {{4, 4}, {-1, 1, 1}, "outside"},
    };
    for (const Row& r : rows) {
        Vec3 b = t.CalculateBarycentric(r.point);
        ExpectNear(b, r.weights, r.what);
        EXPECT_NEAR(b.x + b.y + b.z, 1, 1e-6f) << r.what;
    }

    // All three corners lie on y = x, so the area is 0 and the call must throw instead of
    // returning weights.
    Triangle2 flat({0, 0}, {1, 1}, {2, 2});
    try {
        flat.CalculateBarycentric({1, 0});
        FAIL() << "a degenerate triangle has no barycentric coordinates";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "degenerated triangle can not calculate barycentric");
    }

    Triangle3 t3({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // In space the area is positive even for the corner order that gave -0.5 in the plane above.
    EXPECT_EQ(t3.area, 0.5f);
    EXPECT_EQ(Triangle3({0, 0, 0}, {2, 0, 0}, {0, 0, 3}).CalculateArea(), 3.0f);
    // 0.2*(0,0,0) + 0.3*(10,0,0) + 0.5*(0,10,10) = (3,5,5).
    ExpectNear(Triangle3({0, 0, 0}, {10, 0, 0}, {0, 10, 10}).FromBarycentric({0.2f, 0.3f, 0.5f}), {3, 5, 5},
               "from barycentric");
}

TEST_F(GeometryTest, RandomVectorDrawsEachComponentInOrderWithinItsBounds) {
    std::vector<std::pair<float, float>> asked;
    // Returning max makes the result equal the upper bounds, while the recorded pairs show that x,
    // y and z are drawn in that order, one draw each.
    ZRRandom::SetSource([&](float min, float max) {
        asked.emplace_back(min, max);
        return max;
    });
    EXPECT_EQ(ZRRandom::RandomVector3({1, 2, 3}, {4, 5, 6}), (Vec3{4, 5, 6}));
    EXPECT_EQ(asked, (std::vector<std::pair<float, float>>{{1, 4}, {2, 5}, {3, 6}}));

    // The lambda refers to the local list, so it must be dropped before the test ends; the draws
    // below come from the default source.
    ZRRandom::SetSource(nullptr);
    for (int i = 0; i < 200; ++i) {
        Vec3 v = ZRRandom::RandomVector3({-1, 5, 2}, {1, 3, 2});
        EXPECT_TRUE(v.x >= -1 && v.x <= 1) << v.x;
        EXPECT_TRUE(v.y >= 3 && v.y <= 5) << v.y;  // bounds given the other way round
        EXPECT_EQ(v.z, 2);
    }
}

TEST_F(GeometryTest, IntRangesKeepANonNegativeLength) {
    ZRRangeInt r(2, 5);
    EXPECT_EQ(r.length(), 3);
    EXPECT_EQ(r.end(), 5);
    for (int v : {2, 3, 5}) EXPECT_TRUE(r.Contains(v)) << v;
    for (int v : {1, 6}) EXPECT_FALSE(r.Contains(v)) << v;
    EXPECT_EQ(log->count(LogLevel::Error), 0);

    // A refused end leaves the start as given and the length at 0, with one error logged.
    ZRRangeInt swapped(5, 2);
    EXPECT_EQ(swapped.start, 5);
    EXPECT_EQ(swapped.length(), 0);
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{"end can not less than start"});

    log->clear();
    // Refused setters keep the old values: length 3, end 5.
    r.set_length(-1);
    EXPECT_EQ(r.length(), 3);
    r.set_end(1);
    EXPECT_EQ(r.end(), 5);
    EXPECT_EQ(log->texts(LogLevel::Error),
              (std::vector<std::string>{"length can not less than zero", "end can not less than start"}));

    log->clear();
    r.Set(10, 12);
    EXPECT_EQ(r.start, 10);
    EXPECT_EQ(r.length(), 2);
    // The difference is 4,000,000,000, above the int limit of 2,147,483,647. The end is not below
    // the start, so the length message is the one logged.
    ZRRangeInt wide(-2000000000, 2000000000);  // a length past 32 bits is refused
    EXPECT_EQ(wide.length(), 0);
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{"length can not less than zero"});
}

TEST(RangeLerpTest, IntTiesGoToEvenAndFloatsAreNotClamped) {
    // The offset length * t is rounded, then added to start: 10 + 10 * 1.5 = 25. The 0.7f row
    // needs float arithmetic: 0.7f is slightly under 0.7, and only the product rounded to float is
    // 3.5, which goes to 4; in double it would stay below 3.5 and give 3.
    struct Row {
        int start, end;
        float t;
        int result;
    } rows[] = {
        {0, 6, 0.25f, 2},   // 1.5
        {0, 6, 0.75f, 4},   // 4.5
        {0, 5, 0.5f, 2},    // 2.5
        {0, 5, 0.7f, 4},    // 3.5
        {0, 6, -0.25f, -2}, // -1.5
        {10, 20, 1.5f, 25},
        {-3, 1, 0.5f, -1},
    };
    for (const Row& r : rows) EXPECT_EQ(ZRRangeInt(r.start, r.end).Lerp(r.t), r.result) << r.start << ".." << r.end << " at " << r.t;

    ZRRangeFloat f(1.0f, 3.0f);
    EXPECT_EQ(f.Lerp(0.5f), 2.0f);
    // t is not limited to 0..1: 1 + 2 * 2 = 5, and -1 gives 1 - 2 = -1.
    EXPECT_EQ(f.Lerp(2.0f), 5.0f);
    EXPECT_EQ(f.Lerp(-1.0f), -1.0f);
    EXPECT_TRUE(f.Contains(1.0f));
    EXPECT_TRUE(f.Contains(3.0f));
    EXPECT_FALSE(f.Contains(3.0001f));
    ZRRangeFloat zero;
    EXPECT_EQ(zero.start, 0.0f);
    EXPECT_EQ(zero.length(), 0.0f);
}

}  // namespace
