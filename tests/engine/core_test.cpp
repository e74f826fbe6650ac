// Shared value types: JSON rules, UTF-16 counting, comparable delegates, handles.
#include <gtest/gtest.h>

#include "engine/delegate.h"
#include "engine/json.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "tests/support/engine_fixture.h"

namespace {

TEST(Json, IntegersAreSigned64BitAndPointsMakeDoubles) {
    // The value of "d" is the largest signed 64-bit integer and "e" is the largest unsigned one.
    // The latter would fit an unsigned type, but must become a double so that integers stay signed
    // throughout.
    auto v = eng::json::parse(R"({"a": 1, "b": -2, "c": 1.0, "d": 9223372036854775807, "e": 18446744073709551615})");
    EXPECT_TRUE(v["a"].is_number_integer() && !v["a"].is_number_unsigned());
    EXPECT_EQ(v["a"].get<int64_t>(), 1);
    EXPECT_EQ(v["b"].get<int64_t>(), -2);
    EXPECT_TRUE(v["c"].is_number_float());
    EXPECT_EQ(v["d"].get<int64_t>(), INT64_MAX);
    EXPECT_TRUE(v["e"].is_number_float());  // beyond 64-bit signed: kept as a double
}

TEST(Json, RepeatedKeyKeepsLastValueAndOrderIsInsertionOrder) {
    auto v = eng::json::parse(R"({"z": 1, "a": 2, "z": 3})");
    EXPECT_EQ(v["z"].get<int64_t>(), 3);
    std::vector<std::string> keys;
    // The repeated "z" replaces the value 1 with 3 but keeps its first position, so the keys read
    // z, a and not a, z.
    for (auto& [k, _] : v.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a"}));
    eng::Json w;
    w["sendId"] = "x";
    w["cmd"] = "main.a.b";
    w["data"] = eng::Json::object();
    // The exact text matters: members in the order of assignment and no blanks between tokens.
    EXPECT_EQ(eng::json::dump(w), R"({"sendId":"x","cmd":"main.a.b","data":{}})");
}

TEST(Json, MalformedTextIsAFormatError) {
    EXPECT_THROW(eng::json::parse("{\"a\":"), eng::FormatError);
    // Starts as true so that the check below passes only if try_parse itself writes false.
    bool ok = true;
    eng::json::try_parse("[1,", &ok);
    EXPECT_FALSE(ok);
}

TEST(Utf16, LengthsAndCutsCountCodeUnits) {
    struct Row {
        std::string text;
        size_t units;
    };
    // ASCII, CJK (3 UTF-8 bytes, 1 unit), an emoji outside the BMP (4 bytes, 2 units).
    for (auto& r : std::vector<Row>{{"", 0}, {"abc", 3}, {"中文", 2}, {"a😀b", 4}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(eng::text::u16_len(r.text), r.units);
        // The round trip through UTF-16 must give back the same bytes, which fails if a surrogate
        // pair is split or joined wrongly.
        EXPECT_EQ(eng::text::to_u8(eng::text::to_u16(r.text)), r.text);
    }
    EXPECT_EQ(eng::text::u16_cut("中文字", 2), "中文");
    // The units are a, high surrogate, low surrogate, b. A cut at 2 would fall inside the pair, so
    // the result shrinks to one unit; a cut at 3 takes the emoji whole.
    EXPECT_EQ(eng::text::u16_cut("a😀b", 2), "a");  // never half a pair
    EXPECT_EQ(eng::text::u16_cut("a😀b", 3), "a😀");
    EXPECT_EQ(eng::text::u16_cut("ab", 10), "ab");
    EXPECT_EQ(eng::text::u16_substr("中文字符", 1, 2), "文字");
    EXPECT_EQ(eng::text::u16_substr("a😀b", 1), "😀b");
    // A start equal to the length is still valid and gives an empty text; one past it throws.
    EXPECT_EQ(eng::text::u16_substr("abc", 3), "");
    EXPECT_THROW(eng::text::u16_substr("abc", 4), eng::ArgumentOutOfRangeError);
    // The range must fit as a whole: start 1 plus 3 units ends at 4, beyond the length of 3, and
    // is refused instead of shortened.
    EXPECT_THROW(eng::text::u16_substr("abc", 1, 3), eng::ArgumentOutOfRangeError);
}

TEST(Utf16, LongMixedTextsCountAndRepairLikeTheUtf16RoundTrip) {
    // Other characters and malformed bytes at every offset of a long ASCII run:
    // lengths and repairs must match what reading through UTF-16 gives.
    const std::vector<std::string> pieces = {"中", "😀", "\xFF", "\xC3", "\xE4\xB8", "\xEF\xBF\xBD", "\x7F"};
    for (const std::string& piece : pieces)
        for (size_t at = 0; at < 20; ++at) {
            // Each text holds 19 ASCII letters and the piece twice: once at offset `at`, once at
            // the very end, where a truncated sequence has no following byte to end it. Moving the
            // first piece through 20 offsets catches a fast path for ASCII runs that goes wrong at
            // some alignment.
            std::string text = std::string(at, 'a') + piece + std::string(19 - at, 'b') + piece;
            SCOPED_TRACE(testing::Message() << at << " " << testing::PrintToString(text));
            const std::u16string wide = eng::text::to_u16(text);
            EXPECT_EQ(eng::text::u16_len(text), wide.size());
            std::string scrubbed = text;
            // Works in place, so the original text stays available for the trace and the
            // comparison is made on a copy.
            eng::text::scrub_utf8(scrubbed);
            EXPECT_EQ(scrubbed, eng::text::to_u8(wide));
        }
}

// An ordinary struct with no engine base: delegates made by ENG_METHOD hold its bare address, so a
// target must outlive the calls made through them.
struct Target {
    int hits = 0;
    void Hit(float) { ++hits; }
    void Other(float) {}
};

TEST(Delegate, SameMethodOnSameTargetIsEqual) {
    Target a, b;
    auto d1 = ENG_METHOD(&a, Target::Hit);
    auto d2 = ENG_METHOD(&a, Target::Hit);
    EXPECT_TRUE(d1 == d2);
    // Equality needs both the same object and the same method; changing either one makes the
    // delegates differ.
    EXPECT_FALSE(d1 == ENG_METHOD(&b, Target::Hit));
    EXPECT_FALSE(d1 == ENG_METHOD(&a, Target::Other));
    EXPECT_EQ(d1.text(), "Target::Hit");
    eng::Delegate<void(float)> l1([](float) {});
    auto copy = l1;
    // The body is the same as that of l1, yet the two are different: a lambda delegate equals its
    // copies, not another delegate that happens to do the same.
    eng::Delegate<void(float)> l2([](float) {});
    EXPECT_TRUE(l1 == copy);
    EXPECT_FALSE(l1 == l2);
    EXPECT_TRUE(eng::Delegate<void(float)>() == nullptr);
    d1(1.f);
    EXPECT_EQ(a.hits, 1);
}

class HandleTest : public testing_support::EngineTest {};

struct CoreCounter : eng::Behaviour {
    int hits = 0;
    void Hit(float) { ++hits; }
};

TEST_F(HandleTest, HandleToDestroyedObjectIsNoneEvenWhenTheSlotIsReused) {
    auto a = eng::SceneObject::create("a");
    eng::Ref<eng::SceneObject> old = a;
    eng::destroy_now(*a);
    // Until this step the slot is still taken, so creating "b" earlier would not give the reuse
    // this test is about.
    step();  // frees the memory and the slot
    auto b = eng::SceneObject::create("b");
    // The old handle must not come alive again for the new object, even if "b" now sits in the
    // slot that "a" had.
    EXPECT_FALSE(old);
    EXPECT_TRUE(old == nullptr);
    EXPECT_TRUE(b);
    EXPECT_FALSE(old.same(b));
}

TEST_F(HandleTest, DelegateBoundThroughAHandleDoesNothingOnceTheTargetDied) {
    auto go = eng::SceneObject::create("a");
    auto& c = go->add<CoreCounter>();
    // Unlike ENG_METHOD above, this binds through a handle, which is looked up at each call and so
    // can notice that the component has died.
    auto d = eng::bind_ref(&c, &CoreCounter::Hit);
    EXPECT_TRUE(d == eng::bind_ref(&c, &CoreCounter::Hit));
    d(0.f);
    EXPECT_EQ(c.hits, 1);
    eng::destroy_now(*go);
    d(0.f);  // must not touch freed memory (sanitizer build proves it)
    // The calls on either side cover two states: the object destroyed but not yet freed, and its
    // memory gone. The reference c must not be read after the destroy.
    step();
    d(0.f);
}

}  // namespace

namespace {
class MatrixTest : public testing_support::EngineTest {};

void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST_F(MatrixTest, WorldToLocalMapsPointsAndDirectionsLikeTheTransform) {
    auto parent = eng::SceneObject::create("Parent");
    parent->transform().set_local_position({10, -4, 2});
    parent->transform().set_local_rotation(eng::quat_from_euler({0, 0, 90}));
    // Scale, quarter turn and offset together make the order of operations visible. The local
    // point (2, 1, 0) becomes (2, 7, 0) in the parent after the child's scale and offset, then (4,
    // 14, 0) by the parent's scale, before the turn and the parent's offset.
    parent->transform().set_local_scale({2, 2, 1});
    auto child = eng::SceneObject::create("Child", &parent->transform());
    child->transform().set_local_position({1, 3, 0});
    child->transform().set_local_scale({0.5f, 4, 1});
    const eng::Transform& t = child->transform();
    const eng::Vec3 world{7, 8, 9};
    ExpectNear(t.world_to_local().multiply_point(world), t.inverse_transform_point(world));
    ExpectNear(t.local_to_world().multiply_point({2, 1, 0}), t.transform_point({2, 1, 0}));
    // A direction (w = 0) leaves the translation out: the difference of two points.
    const eng::Vec3 dir = t.world_to_local().multiply_vector(world);
    ExpectNear(dir, t.inverse_transform_point(world) - t.inverse_transform_point({0, 0, 0}));
    // A pure translation must leave a direction exactly as it was.
    ExpectNear(eng::Mat4::translation({5, 5, 5}).multiply_vector({1, 2, 3}), {1, 2, 3});
}

TEST(Vec3, NormalizedIsAUnitVectorOrZeroWhenTooShort) {
    // The length is 5, so the parts become 3/5 and -4/5.
    const eng::Vec3 n = eng::Vec3{3, 0, -4}.normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, -0.8f);
    EXPECT_FLOAT_EQ(n.magnitude(), 1);
    EXPECT_EQ((eng::Vec3{0, 0, 0}.normalized()), (eng::Vec3{}));
    // A length of 5e-6 counts as zero and one of 2e-5 does not, so the limit lies between them;
    // dividing by a tiny length would otherwise blow up rounding noise.
    EXPECT_EQ((eng::Vec3{0, 5e-6f, 0}.normalized()), (eng::Vec3{}));
    EXPECT_FLOAT_EQ((eng::Vec3{0, 2e-5f, 0}.normalized().y), 1);
}
