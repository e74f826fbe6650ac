// Classes made by key: registration, look-ups and listings.
#include <algorithm>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/engine_fixture.h"

namespace {

// A family base: abstract, so never registered itself, even with a Command.
class Step : public eng::rt::Reflected, public IReflectData {
    ZR_CLASS(Step, eng::rt::Reflected, "Tests.Factory.Step")

public:
    // Gives the abstract base a key of its own, so that being abstract is the sole reason for the
    // factory to leave it out.
    static std::string Command;
    virtual std::string Describe() const = 0;
};

// Reads the static Command of the class passed as Self, so a derived class supplies its key by
// declaring the field. The derived classes name Step, not this template, as their registered base,
// which keeps the template out of the registered chain.
template <class Self>
class KeyedStep : public Step {
public:
    std::string key() const override { return Self::Command; }
    std::string Describe() const override { return "step " + Self::Command; }
};

class AlphaStep : public KeyedStep<AlphaStep> {
    ZR_CLASS(AlphaStep, Step, "Tests.Factory.AlphaStep")

public:
    static std::string Command;
    // Takes a new number at each construction, which lets a test tell two instances apart.
    int serial = ++made;
    // Shared by the cases that run in one process, so compare serials with each other and not with
    // fixed values.
    static int made;
};

class ChineseStep : public KeyedStep<ChineseStep> {
    ZR_CLASS(ChineseStep, Step, "Tests.Factory.ChineseStep")

public:
    static std::string Command;
};

// Inherits AlphaStep's Command without declaring its own.
class InheritsCommand : public AlphaStep {
    ZR_CLASS_NO_MEMBERS(InheritsCommand, AlphaStep, "Tests.Factory.InheritsCommand")
};

class PrivateCommand : public KeyedStep<PrivateCommand> {
    ZR_CLASS(PrivateCommand, Step, "Tests.Factory.PrivateCommand")

public:
    // Public to C++. What makes it private to the factory is the NonPublic flag in RegisterMembers
    // below.
    static std::string Command;
};

// A static Command but no mark.
class Unmarked : public eng::rt::Reflected {
    ZR_CLASS(Unmarked, eng::rt::Reflected, "Tests.Factory.Unmarked")

public:
    static std::string Command;
};

// A concrete, marked family base of its own.
class Other : public eng::rt::Reflected, public IReflectData {
    ZR_CLASS(Other, eng::rt::Reflected, "Tests.Factory.Other")

public:
    static std::string Command;
    std::string key() const override { return Command; }
};

class OtherChild : public Other {
    ZR_CLASS(OtherChild, Other, "Tests.Factory.OtherChild")

public:
    static std::string Command;
};

std::string Step::Command = "Step";
std::string AlphaStep::Command = "Alpha";
int AlphaStep::made = 0;
std::string ChineseStep::Command = "测试操作(扩展)";
std::string PrivateCommand::Command = "Private";
std::string Unmarked::Command = "Unmarked";
std::string Other::Command = "Other";
std::string OtherChild::Command = "OtherChild";

void Step::RegisterMembers(eng::rt::ClassBuilder<Step>& c) {
    // This is the mark the factory looks for. AlphaStep and ChineseStep do not repeat it, because
    // they get it through their registered base.
    c.implements<IReflectData>();
    c.static_field("Command", &Step::Command);
}
void AlphaStep::RegisterMembers(eng::rt::ClassBuilder<AlphaStep>& c) { c.static_field("Command", &AlphaStep::Command); }
void ChineseStep::RegisterMembers(eng::rt::ClassBuilder<ChineseStep>& c) {
    c.static_field("Command", &ChineseStep::Command);
}
void PrivateCommand::RegisterMembers(eng::rt::ClassBuilder<PrivateCommand>& c) {
    // With this flag the factory treats the class as having no Command: it logs a warning and
    // makes no entry for it.
    c.static_field("Command", &PrivateCommand::Command, eng::rt::NonPublic);
}
void Unmarked::RegisterMembers(eng::rt::ClassBuilder<Unmarked>& c) { c.static_field("Command", &Unmarked::Command); }
void Other::RegisterMembers(eng::rt::ClassBuilder<Other>& c) {
    c.implements<IReflectData>();
    c.static_field("Command", &Other::Command);
}
// Adds the field alone; the mark comes from Other.
void OtherChild::RegisterMembers(eng::rt::ClassBuilder<OtherChild>& c) {
    c.static_field("Command", &OtherChild::Command);
}

class FactoryTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The client's classes must be in the registry before the loop below reads it, and before
        // the test classes are added, as the expected listings put the client first.
        RegisterAllClasses();
        // The client's own keyed classes (the game modules, ...) come first in
        // every listing of the whole registry.
        for (const auto* t : eng::rt::Registry::get().types()) {
            // Looks at fields declared by the class itself, so a Command inherited from a base
            // does not count.
            const auto* command = t->own_static_field("Command");
            // Repeats the conditions for an entry in the factory: concrete, marked, and with its
            // own Command. If the factory's conditions change, this line has to follow.
            if (t->is_abstract || !t->implements(IReflectData::StaticClass()) || !command) continue;
            // The class registry outlives a test case. Without this line, a second case in the
            // same process would take the test classes for client ones and expect them twice.
            if (t->full_name.starts_with("Tests.")) continue;  // registered by an earlier case of this process
            clientKeys.push_back(command->get().get<std::string>());
            clientNames.push_back(t->full_name);
        }
        // The order here is the registration order the listings follow.
        for (auto reg : {&eng::rt::register_class<ChineseStep>, &eng::rt::register_class<Unmarked>,
                         &eng::rt::register_class<AlphaStep>, &eng::rt::register_class<InheritsCommand>,
                         &eng::rt::register_class<OtherChild>, &eng::rt::register_class<PrivateCommand>})
            reg();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
    }
    static bool all(const std::string&) { return true; }
    std::vector<std::string> clientKeys, clientNames;
    // The client's entries, then `own`.
    static std::vector<std::string> after(std::vector<std::string> client, const std::vector<std::string>& own) {
        // client is a by-value copy, so clientKeys and clientNames stay unchanged for further use.
        client.insert(client.end(), own.begin(), own.end());
        return client;
    }
    std::vector<std::string> names(const std::vector<const eng::rt::TypeInfo*>& types) {
        std::vector<std::string> out;
        for (auto* t : types) out.push_back(t->full_name);
        return out;
    }
};

TEST_F(FactoryTest, RegistersMarkedConcreteClassesInRegistrationOrder) {
    ReflectFactory::Init();
    // ChineseStep comes first because it was registered first; the keys are not sorted.
    EXPECT_EQ(ReflectFactory::GetSubClassKeys(Step::StaticClass(), all),
              (std::vector<std::string>{"测试操作(扩展)", "Alpha"}));
    // Other is registered (as OtherChild's base) before it, and is listed with its family.
    EXPECT_EQ(ReflectFactory::GetSubClassKeys(Other::StaticClass(), all),
              (std::vector<std::string>{"Other", "OtherChild"}));
    EXPECT_EQ(names(ReflectFactory::GetSubClasses(IReflectData::StaticClass())),
              after(clientNames, {"Tests.Factory.ChineseStep", "Tests.Factory.AlphaStep", "Tests.Factory.Other",
                                  "Tests.Factory.OtherChild"}));
    // A class belongs to its own family when it is registered itself, while its base Other is not
    // listed under it.
    EXPECT_EQ(names(ReflectFactory::GetSubClasses(OtherChild::StaticClass())),
              (std::vector<std::string>{"Tests.Factory.OtherChild"}));

    // Abstract classes go without a word; marked classes without their own
    // public Command are named; unmarked ones are not looked at.
    EXPECT_FALSE(log->has(eng::LogLevel::Warning, "Tests.Factory.Step"));
    // Compares the whole list of warnings in order. A client class that is marked but has no
    // public Command of its own would therefore fail this test too.
    EXPECT_EQ(log->texts(eng::LogLevel::Warning),
              (std::vector<std::string>{"no Command: Tests.Factory.InheritsCommand",
                                        "no Command: Tests.Factory.PrivateCommand"}));
    // Three classes are left out for three reasons: Unmarked lacks the mark, Step is abstract, and
    // PrivateCommand's field is not public.
    EXPECT_THROW(ReflectFactory::GetType("Unmarked"), eng::KeyNotFoundError);
    EXPECT_THROW(ReflectFactory::GetType("Step"), eng::KeyNotFoundError);
    EXPECT_THROW(ReflectFactory::GetType("Private"), eng::KeyNotFoundError);
    // Alpha is AlphaStep's key, not InheritsCommand's.
    EXPECT_EQ(&ReflectFactory::GetType("Alpha"), &AlphaStep::StaticClass());
}

TEST_F(FactoryTest, KeysAreExactAndUnknownKeysRaiseATypedError) {
    ReflectFactory::Init();
    EXPECT_EQ(&ReflectFactory::GetType("测试操作(扩展)"), &ChineseStep::StaticClass());
    // Covers different case, a trailing space, a similar key that differs in its first two
    // characters and its full-width brackets, and the empty key.
    for (const char* key : {"alpha", "ALPHA", "Alpha ", "变量操作（扩展）", ""}) {
        SCOPED_TRACE(key);
        // Uses try and catch rather than EXPECT_THROW because the message is checked as well.
        try {
            ReflectFactory::Create(key);
            ADD_FAILURE() << "no error";
        } catch (const eng::KeyNotFoundError& e) {
            // The key is quoted exactly as given, so the trailing space of "Alpha " shows up
            // inside the quotes.
            EXPECT_EQ(e.message(), std::string("The given key '") + key + "' was not present in the dictionary.");
        }
        EXPECT_THROW(ReflectFactory::GetType(key), eng::KeyNotFoundError);
    }
}

TEST_F(FactoryTest, CreateMakesANewInstanceEachTime) {
    ReflectFactory::Init();
    auto a = ReflectFactory::Create("Alpha");
    auto b = ReflectFactory::Create("Alpha");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(std::dynamic_pointer_cast<AlphaStep>(a)->serial, std::dynamic_pointer_cast<AlphaStep>(b)->serial);
    EXPECT_EQ(a->key(), "Alpha");
    auto c = ReflectFactory::Create("测试操作(扩展)");
    ASSERT_NE(std::dynamic_pointer_cast<ChineseStep>(c), nullptr);
    // Describe reads the Command of the class that was created, which confirms that the key led to
    // the right one.
    EXPECT_EQ(std::dynamic_pointer_cast<Step>(c)->Describe(), "step 测试操作(扩展)");
}

TEST_F(FactoryTest, KeyFiltersAndListingsAreCopies) {
    ReflectFactory::Init();
    std::vector<std::string> asked;
    auto kept = ReflectFactory::GetSubClassKeys(IReflectData::StaticClass(), [&](const std::string& k) {
        // Recording the questions shows that the filter is asked once per class, in listing order,
        // including for the key it then refuses.
        asked.push_back(k);
        return k != "Other";
    });
    EXPECT_EQ(asked, after(clientKeys, {"测试操作(扩展)", "Alpha", "Other", "OtherChild"}));
    EXPECT_EQ(kept, after(clientKeys, {"测试操作(扩展)", "Alpha", "OtherChild"}));
    EXPECT_TRUE(ReflectFactory::GetSubClassKeys(Step::StaticClass(), [](const std::string&) { return false; }).empty());

    // The filter is required, but only asked for once a class matches.
    EXPECT_THROW(ReflectFactory::GetSubClassKeys(Step::StaticClass(), nullptr), eng::NullReferenceError);
    // No class is registered under Unmarked, so the missing filter is never reached and the result
    // is simply empty.
    EXPECT_TRUE(ReflectFactory::GetSubClassKeys(Unmarked::StaticClass(), nullptr).empty());

    // Fetched before Clear and checked after it: the two entries, ChineseStep and AlphaStep,
    // survive because the caller owns its list.
    auto listed = ReflectFactory::GetSubClasses(Step::StaticClass());
    ReflectFactory::Clear();
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_TRUE(ReflectFactory::GetSubClasses(Step::StaticClass()).empty());
    EXPECT_THROW(ReflectFactory::Create("Alpha"), eng::KeyNotFoundError);
}

TEST_F(FactoryTest, InitAgainLeavesAFinishedRegistrationAlone) {
    ReflectFactory::Init();
    auto keys = ReflectFactory::Keys();
    ReflectFactory::Init();
    EXPECT_EQ(ReflectFactory::Keys(), keys);
    // A second pass over the classes would have logged this warning again, so a count of 1 shows
    // that the second Init did nothing.
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "no Command: Tests.Factory.InheritsCommand"), 1);
    // After Clear, Init registers again from the start.
    ReflectFactory::Clear();
    ReflectFactory::Init();
    EXPECT_EQ(ReflectFactory::Keys(), keys);
    // The log was not emptied in between, so the second real pass brings the total to 2.
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "no Command: Tests.Factory.InheritsCommand"), 2);
}

// Classes with a repeated or absent key, built here and never entered into
// the class registry: they would spoil every later registration of the process.
struct Unregistered {
    // Held by value, while Init receives its address, so the object has to outlive every Init call
    // that uses it.
    eng::rt::TypeInfo type;
    Unregistered(const char* name, const eng::rt::TypeInfo& base) {
        type.full_name = name;
        // Puts the class into the family of base, which also passes on the mark; the builder then
        // has just the Command to add.
        type.base = &base;
    }
};

TEST_F(FactoryTest, ARepeatedKeyStopsInitKeepingTheClassesBeforeIt) {
    // Static because the type descriptions keep the address of these strings, not a copy made
    // here.
    static std::string alpha = "Alpha", later = "Later";
    Unregistered dup("Tests.Factory.DuplicateAlpha", Step::StaticClass());
    Unregistered next("Tests.Factory.LaterStep", Step::StaticClass());
    // There is no C++ class behind the description, so Step stands in as the builder's template
    // argument.
    eng::rt::ClassBuilder<Step>(dup.type).static_field("Command", &alpha);
    eng::rt::ClassBuilder<Step>(next.type).static_field("Command", &later);
    // A copy of the registry's list. The additions below stay in this test and leave the real
    // registry as it was.
    auto types = eng::rt::Registry::get().types();
    // The order matters: the repeated key comes after the valid classes, which must be kept, and
    // before LaterStep, which must not be reached.
    types.push_back(&dup.type);
    types.push_back(&next.type);
    try {
        ReflectFactory::Init(types);
        ADD_FAILURE() << "no error";
    } catch (const eng::ArgumentError& e) {
        EXPECT_EQ(e.message(), "An item with the same key has already been added. Key: Alpha");
    }
    auto before = ReflectFactory::GetSubClassKeys(IReflectData::StaticClass(), all);
    EXPECT_EQ(before, after(clientKeys, {"测试操作(扩展)", "Alpha", "Other", "OtherChild"}));
    EXPECT_THROW(ReflectFactory::GetType("Later"), eng::KeyNotFoundError);
    // An unfinished registration is not left alone: Init runs again, and stops again.
    EXPECT_THROW(ReflectFactory::Init(types), eng::ArgumentError);
    // The second run gives the same listing, so it neither loses nor doubles the classes entered
    // before the stop.
    EXPECT_EQ(ReflectFactory::GetSubClassKeys(IReflectData::StaticClass(), all), before);
}

TEST_F(FactoryTest, AnAbsentKeyStopsInit) {
    // The field exists but its text is null, which is a different case from a class without a
    // Command: that one is logged and passed over, this one stops Init.
    static const char* absent = nullptr;
    Unregistered cls("Tests.Factory.NullCommand", Other::StaticClass());
    eng::rt::ClassBuilder<Other>(cls.type).static_field("Command", &absent);
    auto types = eng::rt::Registry::get().types();
    // Placed first so that Init stops before anything is entered, which is why Keys is empty
    // afterwards. In the repeated-key test the earlier classes remain.
    types.insert(types.begin(), &cls.type);
    EXPECT_THROW(ReflectFactory::Init(types), eng::ArgumentNullError);
    EXPECT_TRUE(ReflectFactory::Keys().empty());
    // A text that is not text is a cast error.
    static int32_t number = 5;
    Unregistered numbered("Tests.Factory.NumberCommand", Other::StaticClass());
    eng::rt::ClassBuilder<Other>(numbered.type).static_field("Command", &number);
    // Init does look at this list, because the run above stopped early and so does not count as
    // finished.
    EXPECT_THROW(ReflectFactory::Init({&numbered.type}), eng::InvalidCastError);
}

}  // namespace
