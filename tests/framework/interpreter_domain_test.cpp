// The interpreter script domain over a fake interpreter: its checks, messages
// and the order in which it drives the interpreter.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ZRHotAppDomainInterpreter.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::rt::Any;
using eng::rt::Args;
using eng::rt::TypeInfo;

// Animal and Dog carry no members; they exist for the base chain in their TypeInfo, so that a Dog
// can be offered where an Animal parameter is declared.
class Animal : public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(Animal, eng::rt::Reflected, "Hot.Animal")
};
class Dog : public Animal {
    ZR_CLASS_NO_MEMBERS(Dog, Animal, "Hot.Dog")
};

// A class of the "loaded assembly".
class Greeter : public eng::rt::Reflected {
    ZR_CLASS(Greeter, eng::rt::Reflected, "Hot.Greeter")

public:
    // The int32_t parameter is what the type checks compare against: a string argument is refused
    // as System.String against System.Int32.
    std::string Hello(int32_t n) { return "hello " + std::to_string(n); }
    // Answers with the full name of the object's own class, so a Dog passed through the Animal
    // parameter gives "Hot.Dog", and a null pointer gives "nothing" instead of being dereferenced.
    std::string Feed(std::shared_ptr<Animal> a) { return a ? a->GetClass().full_name : "nothing"; }
    static std::string Make(std::string what) { return "made " + what; }
};

// The strings registered here are the names that lookups match. Hello and Feed go in as instance
// methods and Make as a static one, which is the difference the "not a static method" errors
// depend on.
void Greeter::RegisterMembers(eng::rt::ClassBuilder<Greeter>& c) {
    c.method("Hello", &Greeter::Hello);
    c.method("Feed", &Greeter::Feed);
    c.static_method("Make", &Greeter::Make);
}

// A program class the interpreter does not know.
class Outsider : public eng::rt::Reflected {
    // Its full name is missing from FakeInterpreter::types, so FindType gives null for it and
    // OwnsMethod gives false for its methods, although SetUp registers the class with the engine.
    ZR_CLASS(Outsider, eng::rt::Reflected, "Tests.Outsider")

public:
    static int32_t Zero() { return 0; }
};
void Outsider::RegisterMembers(eng::rt::ClassBuilder<Outsider>& c) { c.static_method("Zero", &Outsider::Zero); }

// The program-side stand-in of an interpreted object.
class Adaptor : public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(Adaptor, eng::rt::Reflected, "Tests.Adaptor")

public:
    // Keeps the object handed to ProgramInstance, so a test can check that the very same object
    // was wrapped.
    std::shared_ptr<eng::rt::Reflected> inner;
};

// Global because the interpreter is made inside the domain by a factory, where a test has no
// handle on it. The fake and the three recording sets append to it in call order; SetUp and load()
// empty it.
std::vector<std::string> events;

class FakeInterpreter : public HotInterpreter {
public:
    // The content of the "assembly", the same whatever bytes are loaded. Ownership is decided by
    // membership in this list, so adding Outsider here would defeat the tests that expect it to be
    // refused.
    std::vector<const TypeInfo*> types{&Greeter::StaticClass(), &Animal::StaticClass(), &Dog::StaticClass()};

    // Only the size is recorded, so the four bytes given by load() appear as "load 4".
    void LoadAssembly(const ZRBytes& dll) override { events.push_back("load " + std::to_string(dll.size())); }
    // Three assembly bytes and two symbol bytes in Mdb format give "load 3 with 2 mdb"; a format
    // other than Mdb is written as pdb.
    void LoadAssembly(const ZRBytes& dll, const ZRBytes& symbols, HotSymbolFormat format) override {
        events.push_back("load " + std::to_string(dll.size()) + " with " + std::to_string(symbols.size()) +
                         (format == HotSymbolFormat::Mdb ? " mdb" : " pdb"));
    }
    std::vector<const TypeInfo*> LoadedTypes() const override { return types; }
    // Null for an unknown name is the signal that Instantiate, TypeOf and OwnsMethod build their
    // own answers on.
    const TypeInfo* FindType(const std::string& fullName) const override {
        for (const TypeInfo* t : types)
            if (t->full_name == fullName) return t;
        return nullptr;
    }
    // Null covers two cases: a name that is not in the list, and a listed type that has no
    // factory.
    std::shared_ptr<eng::rt::Reflected> Instantiate(const std::string& fullName) override {
        const TypeInfo* t = FindType(fullName);
        return t && t->factory ? t->factory() : nullptr;
    }
    // Each call makes a new Adaptor, so asking twice for the same object gives two distinct
    // wrappers around it.
    std::shared_ptr<eng::rt::Reflected> ProgramInstance(const std::shared_ptr<eng::rt::Reflected>& obj) override {
        auto a = std::make_shared<Adaptor>();
        a->inner = obj;
        return a;
    }
    // Goes from the object's class to its name and back through the list, so an object of a class
    // outside the list has no type here, even though GetClass() knows it.
    const TypeInfo* TypeOf(const eng::rt::Reflected& obj) const override {
        const TypeInfo* t = &obj.GetClass();
        return FindType(t->full_name);
    }
    // Ignores the parameter count, so among overloads the first one registered on the nearest
    // class wins.
    const eng::rt::MethodInfo* FindMethod(const TypeInfo& type, const std::string& name) const override {
        return Find(type, [&](const eng::rt::MethodInfo& m) { return m.name == name; });
    }
    // The size is unsigned and the count an int, hence the cast before they are compared.
    const eng::rt::MethodInfo* FindMethod(const TypeInfo& type, const std::string& name, int count) const override {
        return Find(type, [&](const eng::rt::MethodInfo& m) {
            return m.name == name && static_cast<int>(m.params.size()) == count;
        });
    }
    // A method without a declaring type counts as foreign; the test of the pointer also has to
    // come first, since the name is read through it.
    bool OwnsMethod(const eng::rt::MethodInfo& method) const override {
        return method.declaring && FindType(method.declaring->full_name);
    }
    // The event is written before the call, so an invocation that throws still leaves its trace. A
    // null instance marks a static call, as in "invoke Make static".
    Any Invoke(const eng::rt::MethodInfo& method, eng::rt::Reflected* instance, const Args& args) override {
        events.push_back("invoke " + method.name + (instance ? " on instance" : " static"));
        return method.invoke(instance, args);
    }

private:
    // Searches the type itself before its bases, so a derived method hides a base one with the
    // same match. The result points into the type's own method list and is not a copy.
    template <class P>
    static const eng::rt::MethodInfo* Find(const TypeInfo& type, P pred) {
        for (const TypeInfo* t = &type; t; t = t->base)
            for (const auto& m : t->methods)
                if (pred(m)) return &m;
        return nullptr;
    }
};

// This set and the two after it each write one word, which turns the order of registration into
// something a test can compare.
struct RecordingDelegates : HotInterfaceDelegate {
    void RegisterDelegate(HotInterpreter&) override { events.push_back("delegates"); }
};
struct RecordingAdapters : HotInterfaceAdapters {
    void RegisterAdapters(HotInterpreter&) override { events.push_back("adapters"); }
};
struct RecordingBindings : HotInterfaceCLRBinding {
    void RegisterCLRBinding(HotInterpreter&) override { events.push_back("bindings"); }
};

class InterpreterDomainTest : public testing_support::EngineTest {
protected:
    // The fixture's own set-up runs first. The factory is static state of the domain class and one
    // test sets it to null, so it is installed anew for every test.
    void SetUp() override {
        EngineTest::SetUp();
        events.clear();
        for (auto reg : {&eng::rt::register_class<Greeter>, &eng::rt::register_class<Dog>,
                         &eng::rt::register_class<Outsider>, &eng::rt::register_class<Adaptor>})
            reg();
        ZRHotAppDomainInterpreter::SetInterpreterFactory([] { return std::make_unique<FakeInterpreter>(); });
    }
    // Brings the domain into the loaded state without symbols, then drops the load and
    // registration events, so that a test sees only what its own calls cause.
    void load() {
        LoadDllResult plain(ZRBytes(4, 1), std::nullopt, false, true);
        domain.LoadHotAssembly(&plain);
        events.clear();
    }
    // The message of the error f raises.
    static std::string raised(const std::function<void()>& f) {
        // Only eng::Exception is turned into text; another exception type passes through and fails
        // the test. The fixed text for no error makes a missing throw show up as an ordinary
        // message mismatch.
        try {
            f();
        } catch (const eng::Exception& e) {
            return e.message();
        }
        return "(nothing raised)";
    }

    // Built with the fixture, before SetUp installs the factory. That works because the factory is
    // consulted when an assembly is loaded, not when the domain is constructed.
    ZRHotAppDomainInterpreter domain{std::make_shared<RecordingDelegates>(), std::make_shared<RecordingAdapters>(),
                                     std::make_shared<RecordingBindings>()};
    Greeter greeter;
};

TEST_F(InterpreterDomainTest, CallsBeforeLoadingLogAndGiveNothing) {
    // Handles come straight from the class information, so the overloads taking a handle can be
    // tried while the domain has no interpreter yet.
    const eng::rt::MethodInfo* hello = eng::rt::own_method(Greeter::StaticClass(), "Hello");
    const eng::rt::MethodInfo* make = eng::rt::own_method(Greeter::StaticClass(), "Make");
    Args none;
    struct Row {
        std::function<Any()> call;
        // The wording differs by kind of call: instance calls say "hot app" and join the names
        // with "::", static calls say "hot dll" and join with ".", and a static call by handle
        // names the method alone.
        const char* logged;
    } rows[] = {
        {[&] { return domain.CallMethod(greeter, "Hello", &none); }, "hot app 未初始化！当前调用：Hot.Greeter::Hello"},
        {[&] { return domain.CallMethod(greeter, hello, &none); }, "hot app 未初始化！当前调用：Hot.Greeter::Hello"},
        {[&] { return domain.CallStaticMethod("Hot.Greeter", "Make", &none); }, "hot dll 未初始化！当前调用：Hot.Greeter.Make"},
        {[&] { return domain.CallStaticMethod(make, &none); }, "hot dll 未初始化！当前调用：Make"},
    };
    for (const Row& r : rows) {
        // Emptied for each row because the next check compares the whole list of errors, which
        // must hold exactly one entry.
        log->clear();
        EXPECT_TRUE(r.call().is_null());
        EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{r.logged});
    }
    // Not every entry point logs and returns before loading: GetHotObject quietly gives null for
    // null, while LoadedTypes throws.
    EXPECT_EQ(domain.GetHotObject(nullptr), nullptr);
    EXPECT_THROW(domain.LoadedTypes(), eng::NullReferenceError);
}

TEST_F(InterpreterDomainTest, LoadingMakesOneInterpreterAndRegistersTheSetsInOrder) {
    // With symbols present, the last flag picks the format: true gives mdb and false gives pdb.
    // Without symbols the overload taking only the assembly is used.
    struct Row {
        LoadDllResult result;
        const char* loaded;
    } rows[] = {
        {LoadDllResult(ZRBytes(3, 7), ZRBytes(2, 9), true, true), "load 3 with 2 mdb"},
        {LoadDllResult(ZRBytes(3, 7), ZRBytes(2, 9), true, false), "load 3 with 2 pdb"},
        {LoadDllResult(ZRBytes(5, 7), std::nullopt, false, true), "load 5"},
    };
    for (const Row& r : rows) {
        events.clear();
        // A fresh domain for each row, so every load starts from the unloaded state and has to
        // make its own interpreter.
        ZRHotAppDomainInterpreter d(std::make_shared<RecordingDelegates>(), std::make_shared<RecordingAdapters>(),
                                    std::make_shared<RecordingBindings>());
        d.LoadHotAssembly(&r.result);
        // The comparison covers the complete list, so a repeated registration would fail it as
        // well as a wrong order. The assembly comes first, and the adapters last.
        EXPECT_EQ(events, (std::vector<std::string>{r.loaded, "bindings", "delegates", "adapters"}));
    }
    EXPECT_THROW(domain.LoadHotAssembly(nullptr), eng::ArgumentNullError);

    // Takes effect for the domain that already exists, since its factory is looked up only on
    // loading.
    ZRHotAppDomainInterpreter::SetInterpreterFactory(nullptr);
    EXPECT_THROW(load(), eng::NotSupportedError) << "this client has no interpreter of its own";
    EXPECT_EQ(ZRHotAppDomainInterpreter::EditorLoadAppDomain(), nullptr);
}

TEST_F(InterpreterDomainTest, LookUpAndCallErrors) {
    load();
    const eng::rt::MethodInfo* hello = eng::rt::own_method(Greeter::StaticClass(), "Hello");
    Args none;
    Args text{Any("three")};
    // Describes one int parameter. Make takes a string, so its lookup with this list fails at
    // parameter 0 with System.String expected and System.Int32 given.
    ZRParamTypes ints{&eng::rt::type_of<int32_t>()};
    ZRParamTypes outsider{&Outsider::StaticClass()};
    // Each row must fail inside the domain. The messages tell apart an unknown class, an unknown
    // method, a wrong parameter type, a null argument list and a null handle.
    struct Row {
        std::function<void()> call;
        const char* message;
    } rows[] = {
        {[&] { domain.GetStaticMethod("Hot.Greeter", "Hello", 1); }, "ERROR：这不是一个静态方法：Hot.Greeter::Hello"},
        {[&] { domain.GetStaticMethod("Hot.Nobody", "Make", 1); }, "没有找到此脚本：Hot.Nobody"},
        {[&] { domain.GetStaticMethod("Hot.Nobody", "Make", ints); }, "没有找到此脚本：Hot.Nobody"},
        {[&] { domain.GetStaticMethod("Hot.Greeter", "Nope", 2); },
         "没有找到此方法：Nope，目标脚本：Hot.Greeter，期望参数个数：2"},
        {[&] { domain.GetStaticMethod("Hot.Greeter", "Make", ints); },
         "参数类型不正确，方法名：Make，第0个(从0开始)的参数类型：System.String，传入类型：System.Int32"},
        {[&] { domain.GetMethod(greeter, "Feed", &outsider); },
         "参数类型不正确，方法名：Feed，第0个(从0开始)的参数类型：Hot.Animal，传入类型：Tests.Outsider"},
        {[&] { domain.CallMethod(greeter, "Hello", nullptr, nullptr); }, "不能只传一个null参数"},
        {[&] { domain.CallMethod(greeter, hello, nullptr); }, "不能只传一个null参数"},
        {[&] { domain.CallStaticMethod("Hot.Greeter", "Make", nullptr, nullptr); }, "不能只传一个null参数"},
        {[&] { domain.CallMethod(greeter, "Nope", &none); }, "没有找到此成员方法：Hot.Greeter::Nope（参数个数：0）"},
        {[&] { domain.CallMethod(greeter, nullptr, &none); }, "传入方法不能为null！脚本名称：Hot.Greeter"},
        {[&] { domain.CallStaticMethod(static_cast<ZRMethodHandle>(nullptr), &none); }, "传入方法不能为null！"},
        {[&] { domain.CallMethod(greeter, "Hello", &text); },
         "参数类型不正确，方法名：Hello，第0个(从0开始)的参数类型：System.Int32，传入类型：System.String"},
        {[&] { domain.CallStaticMethod(hello, &text); }, "ERROR：这不是一个静态方法：Hot.Greeter::Hello"},
    };
    for (const Row& r : rows) EXPECT_EQ(raised(r.call), r.message);
    // load() emptied the list before the rows ran, so one "invoke" entry would mean that a check
    // came too late.
    EXPECT_TRUE(events.empty()) << "nothing reached the interpreter";

    // Handles of the program's own classes, and program objects, are not the interpreter's.
    Outsider outsiderObj;
    // The handle is valid and its method is static; it is refused because its declaring class is
    // not among the interpreter's types. The object in the next check is refused for the same
    // reason.
    EXPECT_THROW(domain.CallStaticMethod(eng::rt::own_method(Outsider::StaticClass(), "Zero"), &none),
                 eng::InvalidCastError);
    EXPECT_THROW(domain.GetMethod(outsiderObj, "Zero", 0), eng::InvalidCastError);
}

TEST_F(InterpreterDomainTest, CallsAndObjectsGoThroughTheInterpreter) {
    load();
    EXPECT_EQ(domain.LoadedTypes().size(), 3u);
    EXPECT_EQ(domain.GetType("Hot.Dog"), &Dog::StaticClass());
    // Outsider is a registered program class, yet the lookup gives null because the domain asks
    // the interpreter's list and not the engine's.
    EXPECT_EQ(domain.GetType("Tests.Outsider"), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Greeter>(domain.CreateInstance("Hot.Greeter")), nullptr);
    EXPECT_EQ(domain.CreateInstance("Hot.None"), nullptr);

    auto obj = std::make_shared<Greeter>();
    auto adaptor = std::dynamic_pointer_cast<Adaptor>(domain.GetHotObject(obj));
    ASSERT_NE(adaptor, nullptr);
    EXPECT_EQ(adaptor->inner, obj);

    Args three{Any(int32_t{3})};
    Args what{Any("tea")};
    // The value is held as a pointer to Dog, not to Animal, so the call has to accept the derived
    // class and convert the pointer for Feed.
    Args dog{Any(std::shared_ptr<Dog>(std::make_shared<Dog>()))};
    ZRParamTypes dogs{&Dog::StaticClass()};
    EXPECT_EQ(domain.CallMethod(greeter, "Hello", &three).get<std::string>(), "hello 3");
    EXPECT_EQ(domain.CallStaticMethod("Hot.Greeter", "Make", &what).get<std::string>(), "made tea");
    EXPECT_EQ(domain.CallMethod(greeter, "Feed", &dogs, &dog).get<std::string>(), "Hot.Dog") << "a derived class fits";
    // An empty Any reaches Feed as a null pointer, which is why the answer is "nothing" and not a
    // type error.
    Args absent{Any()};
    EXPECT_EQ(domain.CallMethod(greeter, "Feed", &absent).get<std::string>(), "nothing") << "an absent argument passes";
    // Two Feed entries, one for the Dog and one for the absent argument. Type lookups,
    // CreateInstance and GetHotObject leave no entry, since the fake records only loads and
    // invocations.
    EXPECT_EQ(events, (std::vector<std::string>{"invoke Hello on instance", "invoke Make static",
                                                "invoke Feed on instance", "invoke Feed on instance"}));
}

}  // namespace
