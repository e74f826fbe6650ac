// Finding a class by name for by-name creation, a test leaving the registry
// as it found it, and boxed records read back only as their own type.
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect.h"
#include "tests/support/engine_fixture.h"

namespace {
struct BoxedBanner {
    std::string text;
};
struct BoxedScore {
    int64_t points = 0;
    int64_t bonus = 0;
};
}  // namespace

// The specialisation has to come before the first type_of or from_any that uses BoxedBanner, and
// outside the unnamed namespace because the template belongs to eng::rt. Its text is the type name
// the cast error quotes for a record of this type.
template <>
struct eng::rt::BoxedName<BoxedBanner> {
    static std::string full_name() { return "Tests.Registry.BoxedBanner"; }
};
template <>
struct eng::rt::BoxedName<BoxedScore> {
    static std::string full_name() { return "Tests.Registry.BoxedScore"; }
};

namespace {

class RegistryBase : public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(RegistryBase, eng::rt::Reflected, "Tests.Registry.RegistryBase")
};
class RegistryKnight : public RegistryBase {
    ZR_CLASS(RegistryKnight, RegistryBase, "Tests.Registry.RegistryKnight")
public:
    int rank = 3;
};
// Kept outside the class because ZR_CLASS only declares it. The single field listed here is what
// the re-registration test counts, so adding another breaks its size check of 1.
void RegistryKnight::RegisterMembers(eng::rt::ClassBuilder<RegistryKnight>& c) { c.field("rank", &RegistryKnight::rank); }
class RegistryStranger : public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(RegistryStranger, eng::rt::Reflected, "Tests.Registry.RegistryStranger")
};

class ClassRegistryTest : public testing_support::EngineTest {
protected:
    // RegistryBase is not registered by hand: registering RegistryKnight brings its base in too.
    // With RegistryStranger that makes three entries at the end of the registry, which the
    // truncation test relies on.
    void SetUp() override {
        EngineTest::SetUp();
        eng::rt::register_class<RegistryKnight>();
        eng::rt::register_class<RegistryStranger>();
    }
    // A failed lookup becomes the text "none", so the table can compare plain strings and no null
    // is dereferenced.
    static std::string Found(const std::string& name) {
        const eng::rt::TypeInfo* t = eng::rt::Registry::get().find_derived(name, RegistryBase::StaticClass());
        return t ? t->full_name : "none";
    }
};

TEST_F(ClassRegistryTest, TheFullNameComesFirstThenThePlainNameAndOnlyDerivedClassesCount) {
    const struct {
        const char* name;
        const char* found;
    } cases[] = {
        {"Tests.Registry.RegistryKnight", "Tests.Registry.RegistryKnight"},
        {"Tests.Registry.RegistryBase", "Tests.Registry.RegistryBase"},
        {"Elsewhere.RegistryKnight", "Tests.Registry.RegistryKnight"},  // by its plain name
        {"RegistryKnight", "Tests.Registry.RegistryKnight"},
        {"Tests.Registry.RegistryStranger", "none"},  // not a RegistryBase
        {"RegistryStranger", "none"},
        {"Tests.Registry.Nobody", "none"},
        {"", "none"},
    };
    // "Elsewhere.RegistryKnight" matches no full name and is found by the part after the last dot,
    // while RegistryStranger is refused even by its exact full name because it does not derive
    // from RegistryBase.
    for (const auto& c : cases) EXPECT_EQ(Found(c.name), c.found) << c.name;
}

TEST_F(ClassRegistryTest, ATruncatedClassIsGoneUntilRegisteredAgainAndComesBackWhole) {
    auto& registry = eng::rt::Registry::get();
    const size_t before = registry.types().size();
    // Truncation cuts from the end, so this works only while the test's own classes are the last
    // ones registered.
    registry.truncate(before - 3);  // the three classes of this test
    EXPECT_EQ(registry.find("Tests.Registry.RegistryKnight"), nullptr);
    EXPECT_EQ(Found("RegistryKnight"), "none");
    eng::rt::register_class<RegistryKnight>();
    const eng::rt::TypeInfo* knight = registry.find("Tests.Registry.RegistryKnight");
    ASSERT_NE(knight, nullptr);
    EXPECT_NE(registry.find("Tests.Registry.RegistryBase"), nullptr) << "its base comes back first";
    ASSERT_EQ(knight->fields.size(), 1u) << "its members are not added twice";
    EXPECT_EQ(knight->fields[0].name, "rank");
    // Three entries went and two came back, RegistryBase and RegistryKnight, hence one fewer than
    // before; RegistryStranger was not registered again.
    EXPECT_EQ(registry.types().size(), before - 1);
}

// A shared record comes back only as the type it was boxed as: read as
// another it is the cast error, never its bytes taken for the other's.
TEST_F(ClassRegistryTest, ABoxedRecordIsReadBackOnlyAsItsOwnType) {
    using eng::rt::Any;
    using eng::rt::detail::from_any;
    auto banner = std::make_shared<BoxedBanner>(BoxedBanner{"welcome"});
    const Any boxed = Any::boxed(banner, eng::rt::type_of<BoxedBanner>());
    // Comparing shared pointers compares addresses, so this also shows that the very same record
    // comes back and not a copy.
    EXPECT_EQ(from_any<std::shared_ptr<BoxedBanner>>(boxed), banner);
    EXPECT_EQ(from_any<std::shared_ptr<BoxedScore>>(Any()), nullptr) << "none stays none";
    const struct {
        const char* name;
        Any value;
        std::string from;
    } cases[] = {
        {"another record", boxed, "Tests.Registry.BoxedBanner"},
        {"a number", Any(int32_t{7}), "System.Int32"},
        {"a text", Any(std::string("x")), "System.String"},
    };
    // The target type stays BoxedScore while the boxed value varies, so the message must name the
    // actual source type in each row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)from_any<std::shared_ptr<BoxedScore>>(c.value);
            // Reached only if the cast returned. An exception of another type is not caught here
            // and fails the test through gtest.
            ADD_FAILURE() << "no error";
        } catch (const eng::InvalidCastError& e) {
            EXPECT_EQ(e.message(), "Unable to cast object of type '" + c.from +
                                       "' to type 'Tests.Registry.BoxedScore'.");
        }
    }
}

}  // namespace
