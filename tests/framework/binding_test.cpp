// Binding a script's fields from its host's reference tables, and GetRef.
#include <functional>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "engine/asset.h"
#include "framework/HotBehaviour.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotHelper.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/engine_fixture.h"

namespace binding_test {

// The values are separate bits, so a combination such as Red and Green gives 3, a number that no
// single member has.
enum class Colour { Red = 1, Green = 2, Blue = 4 };

// A component, reached through the scene object that carries it. Error texts name it by its C++
// name, binding_test::TestImage.
class TestImage : public eng::Behaviour {
public:
    ENG_CLONEABLE(TestImage)
};
// TestTexture and TestSprite are siblings under Asset, so putting one into a field of the other is
// a real type mismatch and not an upcast.
class TestTexture : public eng::Asset {
    using Asset::Asset;
};
class TestSprite : public eng::Asset {
    using Asset::Asset;
};

}  // namespace binding_test

// The specialisation has to stand outside binding_test and ahead of the first use of Colour's type
// information, which is why the namespace is closed and opened again around it.
template <>
struct eng::rt::EnumNames<binding_test::Colour> {
    static std::string full_name() { return "Tests.Colour"; }
    // This list is kept by hand and must match the enum: text such as "Red" is turned into a
    // number through it.
    static std::vector<std::pair<std::string, int64_t>> members() { return {{"Red", 1}, {"Green", 2}, {"Blue", 4}}; }
};

namespace binding_test {
namespace {

// Target, its subclass and the unrelated Stranger let the tests tell an exact match, a derived
// match and no match when a script field is bound.
class Target : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(Target, HotBehaviour, "Tests.Binding.Target")
};
class SubTarget : public Target {
    ZR_CLASS_NO_MEMBERS(SubTarget, Target, "Tests.Binding.SubTarget")
};
class Stranger : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(Stranger, HotBehaviour, "Tests.Binding.Stranger")
};

// What the engine-handle fields hold before binding, so that "set to empty"
// and "kept" can be told apart.
eng::Ref<eng::SceneObject> presetObject;
// These are globals because a host creates its script from the class name alone, leaving no way to
// pass constructor arguments. A test that needs them must set them before the first lookup.
eng::Ref<TestImage> presetImage;

// Every bindable kind, one field each.
class Kinds : public HotBehaviour {
    ZR_CLASS(Kinds, HotBehaviour, "Tests.Binding.Kinds")

public:
    Kinds() : go(presetObject), image(presetImage) {}
    // The starting values differ from everything the text rows bind, so a field that was skipped
    // cannot pass for one that was set.
    std::string text = "init";
    int32_t i32 = -1;
    int64_t i64 = -1;
    uint32_t u32 = 7;
    int16_t i16 = -1;
    bool flag = false;
    float f = -1;
    double d = -1;
    Colour colour = Colour::Blue;
    eng::Vec3 v3{9, 9, 9};
    eng::Vec2 v2{9, 9};
    eng::Color color{9, 9, 9, 9};
    eng::Ref<eng::SceneObject> go;
    eng::Ref<TestImage> image;
    eng::Ref<TestTexture> texture;
    std::shared_ptr<Target> script;
    // Bound from the same kind of entry as `script`, but held through the Hot wrapper, so both
    // ways of pointing at a script are covered.
    Hot<Target> hot;
    // This field and the two below it have types the binder leaves alone: an entry under their
    // name is passed over without an error.
    eng::Json json = "kept";
    eng::Ref<eng::Object> anyObject;
    std::shared_ptr<HotBehaviour> anyScript;
};

// The names given here are the keys looked up in the host's tables. A member that is not
// registered is invisible to binding.
void Kinds::RegisterMembers(eng::rt::ClassBuilder<Kinds>& c) {
    c.field("text", &Kinds::text);
    c.field("i32", &Kinds::i32);
    c.field("i64", &Kinds::i64);
    c.field("u32", &Kinds::u32);
    c.field("i16", &Kinds::i16);
    c.field("flag", &Kinds::flag);
    c.field("f", &Kinds::f);
    c.field("d", &Kinds::d);
    c.field("colour", &Kinds::colour);
    c.field("v3", &Kinds::v3);
    c.field("v2", &Kinds::v2);
    c.field("color", &Kinds::color);
    c.field("go", &Kinds::go);
    c.field("image", &Kinds::image);
    c.field("texture", &Kinds::texture);
    c.field("script", &Kinds::script);
    c.field("hot", &Kinds::hot);
    c.field("json", &Kinds::json);
    c.field("anyObject", &Kinds::anyObject);
    c.field("anyScript", &Kinds::anyScript);
}

// A value type the binder has no conversion for.
class Odd : public HotBehaviour {
    ZR_CLASS(Odd, HotBehaviour, "Tests.Binding.Odd")
};

void Odd::RegisterMembers(eng::rt::ClassBuilder<Odd>& c) {
    // The type description is built once and never freed, because the registered field keeps a
    // plain pointer to it.
    static eng::rt::TypeInfo* rect = [] {
        auto* t = new eng::rt::TypeInfo();
        t->full_name = "UnityEngine.Rect";
        t->is_value_type = true;
        return t;
    }();
    eng::rt::FieldInfo fi;
    fi.name = "rect";
    fi.type = rect;
    // There is no real member behind "rect", so the setter does nothing. Binding is expected to
    // fail while converting the text, before a value could be set.
    fi.set = [](eng::rt::Reflected&, const eng::rt::Any&) {};
    c.field(std::move(fi));
}

// Order and hiding: Leaf's fields, then Middle's; a Leaf field hides Middle's.
class Middle : public HotBehaviour {
    ZR_CLASS(Middle, HotBehaviour, "Tests.Binding.Middle")

public:
    int32_t shared = 0;  // hidden by Leaf::shared
    std::string mid = "m";

protected:
    // `marked` and `secret` are declared alike; only the flags at their registration decide that
    // one is bound and the other is not.
    std::string marked = "unmarked";
    std::string secret = "secret";
};

class Leaf : public Middle {
    ZR_CLASS(Leaf, Middle, "Tests.Binding.Leaf")

public:
    // Same name as the int in Middle but another type, so a binder that also tried the hidden
    // field would fail on a text that is no number.
    std::string shared = "leaf";
    int32_t first = 0;
    int32_t second = 0;
    std::string Marked() const { return marked; }
    std::string Secret() const { return secret; }
};

void Middle::RegisterMembers(eng::rt::ClassBuilder<Middle>& c) {
    c.field("shared", &Middle::shared);
    c.field("mid", &Middle::mid);
    // Serialized lets a non-public field take part in binding. With NonPublic alone, as for
    // "secret" below, the table entry is ignored.
    c.field("marked", &Middle::marked, eng::rt::NonPublic | eng::rt::Serialized);
    c.field("secret", &Middle::secret, eng::rt::NonPublic);
}

void Leaf::RegisterMembers(eng::rt::ClassBuilder<Leaf>& c) {
    // The order here is the order of binding, and the test of the first error relies on "first"
    // coming before "second".
    c.field("shared", &Leaf::shared);
    c.field("first", &Leaf::first);
    c.field("second", &Leaf::second);
}

// Array and vector stand for the platform's two collection kinds, T[] and List<T>, which appear
// under different type names in the errors. The one preset item in each shows whether binding
// replaces the content or adds to it.
class Lists : public HotBehaviour {
    ZR_CLASS(Lists, HotBehaviour, "Tests.Binding.Lists")

public:
    eng::rt::Array<int32_t> nums{-1};
    std::vector<int32_t> numList{-1};
    eng::rt::Array<std::string> names{"init"};
    std::vector<float> speeds{-1};
};

void Lists::RegisterMembers(eng::rt::ClassBuilder<Lists>& c) {
    c.field("nums", &Lists::nums);
    c.field("numList", &Lists::numList);
    c.field("names", &Lists::names);
    c.field("speeds", &Lists::speeds);
}

class ObjectLists : public HotBehaviour {
    ZR_CLASS(ObjectLists, HotBehaviour, "Tests.Binding.ObjectLists")

public:
    eng::rt::Array<eng::Ref<eng::SceneObject>> icons;
    std::vector<eng::Ref<TestImage>> images;
    std::vector<Hot<Target>> targets;
    eng::rt::Array<eng::Ref<TestTexture>> textures;
    // The two nested collections start filled, so that being left alone can be told apart from
    // being emptied.
    std::vector<std::vector<std::string>> grid{{"kept"}};
    eng::rt::Array<eng::rt::Array<int32_t>> nested{{7}};
};

void ObjectLists::RegisterMembers(eng::rt::ClassBuilder<ObjectLists>& c) {
    // The parse test at the end picks fields by position: 0 must stay an array and 4 must stay
    // `grid`. Add new fields after the existing ones.
    c.field("icons", &ObjectLists::icons);
    c.field("images", &ObjectLists::images);
    c.field("targets", &ObjectLists::targets);
    c.field("textures", &ObjectLists::textures);
    c.field("grid", &ObjectLists::grid);
    c.field("nested", &ObjectLists::nested);
}

// Both collections are non-public and marked, so they differ only in kind: an array binds, a list
// raises an error.
class HiddenList : public HotBehaviour {
    ZR_CLASS(HiddenList, HotBehaviour, "Tests.Binding.HiddenList")

public:
    std::vector<std::string> Items() const { return items; }
    eng::rt::Array<std::string> Fixed() const { return fixed; }

private:
    std::vector<std::string> items;
    eng::rt::Array<std::string> fixed;
};

void HiddenList::RegisterMembers(eng::rt::ClassBuilder<HiddenList>& c) {
    // "fixed" is registered first so that it is already bound when "items" fails.
    c.field("fixed", &HiddenList::fixed, eng::rt::NonPublic | eng::rt::Serialized);
    c.field("items", &HiddenList::items, eng::rt::NonPublic | eng::rt::Serialized);
}

const std::string kBadFormat = "FormatException: Input string was not in a correct format.";

class BindingTest : public testing_support::EngineTest {
protected:
    // The globals are cleared because they would otherwise carry objects over from the test
    // before. The classes are registered before any host is made, since hosts find their script
    // class by name.
    void SetUp() override {
        EngineTest::SetUp();
        presetObject = nullptr;
        presetImage = nullptr;
        RegisterAllClasses();
        // Target and Middle are not in this list; the tests rely on them being covered through
        // their subclasses SubTarget and Leaf.
        for (auto reg : {&eng::rt::register_class<SubTarget>, &eng::rt::register_class<Stranger>,
                         &eng::rt::register_class<Kinds>, &eng::rt::register_class<Odd>,
                         &eng::rt::register_class<Leaf>, &eng::rt::register_class<Lists>,
                         &eng::rt::register_class<ObjectLists>, &eng::rt::register_class<HiddenList>})
            reg();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
    }

    // A host on an inactive object, so that its script is made at the first lookup.
    HotBehaviourRef& host(const std::string& cls, const std::vector<std::pair<std::string, std::string>>& texts = {}) {
        auto go = eng::SceneObject::create("holder");
        // The object must be inactive before the host is added. On an active one the script could
        // be made before its class name and references are filled in.
        go->set_active(false);
        auto& h = go->add<HotBehaviourRef>();
        h.hotBehaviourName = cls;
        for (auto& [k, v] : texts) h.SetReference(k, v);
        return h;
    }
    // A scene object with a host of `cls`, itself not yet initialised.
    eng::SceneObject& scripted(const std::string& name, const std::string& cls) {
        auto go = eng::SceneObject::create(name);
        go->set_active(false);
        go->add<HotBehaviourRef>().hotBehaviourName = cls;
        return *go;
    }
    template <class T>
    std::shared_ptr<T> bind(HotBehaviourRef& h) {
        // The first lookup creates the script and binds its fields; later lookups return the same
        // script. The result is null if the script is of another class, so callers check it before
        // use.
        return std::dynamic_pointer_cast<T>(h.hotBehaviourHotObj());
    }
    // The message of the error binding raises, "" when it binds.
    std::string bindError(HotBehaviourRef& h, std::string* type = nullptr) {
        // Only engine exceptions are turned into text; anything else escapes and fails the test.
        // `type` is written only when binding fails, so it stays as the caller left it otherwise.
        try {
            h.hotBehaviourHotObj();
        } catch (const eng::Exception& e) {
            if (type) *type = e.type_name();
            return e.message();
        }
        return "";
    }
    // The outer message around an error raised while a field is bound. `type` is the full type
    // name here, while parseError takes the short one: System.Int32 outside, Int32 inside.
    std::string wrapped(const std::string& script, const std::string& key, const std::string& type,
                        const std::string& inner) {
        return "反射赋值失败！脚本：" + script + "，字段: " + key + ", 字段类型: " + type + ", 例外信息：" + inner;
    }
    std::string parseError(const std::string& script, const std::string& key, const std::string& type,
                           const std::string& value, const std::string& inner) {
        // The texts are compared whole, so the mix of full-width and ASCII punctuation and the
        // uneven spaces must stay exactly as they are.
        return "Exception: error parse type: " + type + "（key:" + key + "，value:" + value + "，scriptName:" + script +
               ")， Exception: " + inner;
    }
};

// ------------------------------------------------------------------ one value

TEST_F(BindingTest, TextTableValuesByFieldKind) {
    struct Row {
        const char* key;
        const char* text;
        std::function<bool(Kinds&)> bound;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it would come out wrong if the
    // number passed through one. 4294967295 is above the int32 range in the same spirit. The
    // vector rows show that brackets are optional and that a fourth number is ignored.
    std::vector<Row> rows = {
        {"text", "hello", [](Kinds& k) { return k.text == "hello"; }},
        {"text", "", [](Kinds& k) { return k.text.empty(); }},
        {"i32", " -42 ", [](Kinds& k) { return k.i32 == -42; }},
        {"i64", "9007199254740993", [](Kinds& k) { return k.i64 == 9007199254740993LL; }},
        {"u32", "4294967295", [](Kinds& k) { return k.u32 == 4294967295u; }},
        {"i16", "-32768", [](Kinds& k) { return k.i16 == -32768; }},
        {"flag", "true", [](Kinds& k) { return k.flag; }},
        {"flag", "TRUE", [](Kinds& k) { return k.flag; }},
        {"f", "1.5", [](Kinds& k) { return k.f == 1.5f; }},
        {"d", "-2.25", [](Kinds& k) { return k.d == -2.25; }},
        {"colour", "Red", [](Kinds& k) { return k.colour == Colour::Red; }},
        {"colour", "2", [](Kinds& k) { return k.colour == Colour::Green; }},
        {"colour", "Red, Green", [](Kinds& k) { return static_cast<int>(k.colour) == 3; }},
        {"v3", "(1.5, 2, -3)", [](Kinds& k) { return k.v3 == eng::Vec3{1.5f, 2, -3}; }},
        {"v3", "1,2,3,4", [](Kinds& k) { return k.v3 == eng::Vec3{1, 2, 3}; }},
        {"v2", "(0.5, 1)", [](Kinds& k) { return k.v2 == eng::Vec2{0.5f, 1}; }},
        {"color", "RGBA(1.000, 0.500, 0.000, 1.000)", [](Kinds& k) { return k.color == eng::Color{1, 0.5f, 0, 1}; }},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " = " + r.text);
        // A new host is needed for every row, since a script is bound once, at its first lookup.
        auto k = bind<Kinds>(host("Tests.Binding.Kinds", {{r.key, r.text}}));
        ASSERT_NE(k, nullptr);
        EXPECT_TRUE(r.bound(*k));
    }
}

// The text is wrapped once by the value parser and once more by the field assignment, so the
// original error ends up at the very end of the message.
TEST_F(BindingTest, MalformedTextsFailWrappedTwice) {
    struct Row {
        const char* key;
        const char* text;
        const char* type;      // full name
        const char* name;      // short name
        std::string inner;     // the platform's error
    };
    // "1.5" is no integer and counts as bad format, whereas -1 and 40000 are well formed but out
    // of range and count as overflow. "red" fails because enum names keep their letter case. "1,2"
    // fails when the third number of the vector is read.
    std::vector<Row> rows = {
        {"i32", "abc", "System.Int32", "Int32", kBadFormat},
        {"i32", "1.5", "System.Int32", "Int32", kBadFormat},
        {"flag", "yes", "System.Boolean", "Boolean", "FormatException: String was not recognized as a valid Boolean."},
        {"u32", "-1", "System.UInt32", "UInt32", "OverflowException: Value was either too large or too small for a UInt32."},
        {"i16", "40000", "System.Int16", "Int16", "OverflowException: Value was either too large or too small for an Int16."},
        {"colour", "red", "Tests.Colour", "Colour", "ArgumentException: Requested value 'red' was not found."},
        {"v3", "1,2", "Vector3", "Vector3", "IndexOutOfRangeException: Index was outside the bounds of the array."},
        {"color", "RGBA(1, 0, x, 1)", "Color", "Color", kBadFormat},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " = " + r.text);
        auto& h = host("Tests.Binding.Kinds", {{r.key, r.text}});
        std::string type;
        EXPECT_EQ(bindError(h, &type),
                  wrapped("Tests.Binding.Kinds", r.key, r.type, parseError("Tests.Binding.Kinds", r.key, r.name, r.text, r.inner)));
        // Wrapping hides the original exception type: callers can catch only a plain Exception,
        // and the real cause survives as text.
        EXPECT_EQ(type, "Exception");
        // The host remembers the failure, so code can ask it afterwards without catching the
        // error.
        EXPECT_FALSE(h.initSuccess());
    }
    // The bool text the runtime accepts in any letter case; the rest is strict.
    auto& odd = host("Tests.Binding.Odd", {{"rect", "x"}});
    // The unsupported type is itself reported from inside the parser, so it gets the same two
    // wrappers as a malformed text.
    EXPECT_EQ(bindError(odd),
              wrapped("Tests.Binding.Odd", "rect", "UnityEngine.Rect",
                      parseError("Tests.Binding.Odd", "rect", "Rect", "x",
                                 "Exception: unkown common type: Rect（key:rect，scriptName:Tests.Binding.Odd)")));
}

TEST_F(BindingTest, ObjectTableEntriesByFieldKind) {
    auto preset = eng::SceneObject::create("preset");
    // Set before any host below is looked up, so that every Kinds in this test starts with `go`
    // and `image` filled.
    presetObject = preset;
    presetImage = &preset->add<TestImage>();

    auto withImage = eng::SceneObject::create("withImage");
    auto& image = withImage->add<TestImage>();
    auto bare = eng::SceneObject::create("bare");
    auto texture = std::make_shared<TestTexture>("tex");
    auto gone = eng::SceneObject::create("gone");
    eng::SceneObject& targetGo = scripted("target", "Tests.Binding.SubTarget");
    eng::SceneObject& strangerGo = scripted("stranger", "Tests.Binding.Stranger");

    {
        SCOPED_TRACE("present entries");
        auto& h = host("Tests.Binding.Kinds");
        h.SetReference("go", bare.get());
        // The table holds the scene object, not the component. The binder looks for a TestImage on
        // it, which the check against `image` confirms.
        h.SetReference("image", withImage.get());
        h.SetReference("texture", texture.get());
        h.SetReference("script", &targetGo);
        h.SetReference("hot", &targetGo);
        auto k = bind<Kinds>(h);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->go.get(), bare.get());
        EXPECT_EQ(k->image.get(), &image);
        EXPECT_EQ(k->texture.get(), texture.get());
        // The target's script is made (and bound) by this lookup.
        ASSERT_NE(k->script, nullptr);
        EXPECT_EQ(k->script->GetClass().full_name, "Tests.Binding.SubTarget");
        // Two fields naming the same object must share one script; a second instance would split
        // its state.
        EXPECT_EQ(k->hot.get(), k->script.get());
        EXPECT_EQ(k->script->gameObject.get(), &targetGo);
    }
    {
        SCOPED_TRACE("empty, destroyed and mismatching entries bind empty");
        auto& h = host("Tests.Binding.Kinds");
        // The cast picks the object overload, so the key exists in the object table with an empty
        // entry. That is a different case from a key that is absent.
        h.SetReference("go", static_cast<eng::Object*>(nullptr));
        h.SetReference("image", bare.get());  // no TestImage there
        h.SetReference("script", &strangerGo);  // no Target there
        h.SetReference("texture", gone.get());
        // Destroyed after it was stored, so the binder meets an entry whose object has gone. It
        // counts as empty and raises no conversion error.
        eng::destroy_now(*gone);
        auto k = bind<Kinds>(h);
        ASSERT_NE(k, nullptr);
        // `go` and `image` held the presets before, so being empty now proves that an empty entry
        // overwrites the field. `script` and `texture` start empty and show only that no error or
        // stray object came through.
        EXPECT_TRUE(k->go.is_none());
        EXPECT_TRUE(k->image.is_none());
        EXPECT_EQ(k->script, nullptr);
        EXPECT_TRUE(k->texture.is_none());
    }
    {
        SCOPED_TRACE("missing keys and unsupported kinds keep their values");
        auto& h = host("Tests.Binding.Kinds", {{"json", "[1]"}});
        h.SetReference("anyObject", bare.get());
        h.SetReference("anyScript", &targetGo);
        auto k = bind<Kinds>(h);
        ASSERT_NE(k, nullptr);
        // No entry has the key "go" in this host, so the preset from the constructor survives. An
        // absent key keeps a field, an empty entry clears it.
        EXPECT_EQ(k->go.get(), preset.get());
        EXPECT_EQ(k->image.get(), presetImage.get());
        EXPECT_EQ(k->text, "init");
        EXPECT_EQ(k->i32, -1);
        EXPECT_EQ(k->json, "kept");
        EXPECT_TRUE(k->anyObject.is_none());
        EXPECT_EQ(k->anyScript, nullptr);
    }
}

// The error depends on where the mismatch is noticed: while looking up a scene object it is
// wrapped with the field's details, at the assignment itself it is not.
TEST_F(BindingTest, ObjectsOfTheWrongKind) {
    auto texture = std::make_shared<TestTexture>("tex");
    auto sprite = std::make_shared<TestSprite>("sprite");
    auto withImage = eng::SceneObject::create("withImage");
    auto& image = withImage->add<TestImage>();

    // A component or scene-object field needs a scene object: a cast error, wrapped.
    auto& h1 = host("Tests.Binding.Kinds");
    h1.SetReference("image", texture.get());
    EXPECT_EQ(bindError(h1),
              wrapped("Tests.Binding.Kinds", "image", "binding_test::TestImage",
                      "InvalidCastException: Unable to cast object of type 'binding_test::TestTexture' to type "
                      "'SceneObject'."));
    auto& h2 = host("Tests.Binding.Kinds");
    // The entry is the component itself. Even though it sits on a scene object, the binder does
    // not go from the component to its owner.
    h2.SetReference("script", &image);
    EXPECT_EQ(bindError(h2), wrapped("Tests.Binding.Kinds", "script", "Tests.Binding.Target",
                                     "InvalidCastException: Unable to cast object of type 'binding_test::TestImage' "
                                     "to type 'SceneObject'."));
    auto& h3 = host("Tests.Binding.Kinds");
    h3.SetReference("go", sprite.get());
    EXPECT_EQ(bindError(h3), wrapped("Tests.Binding.Kinds", "go", "SceneObject",
                                     "InvalidCastException: Unable to cast object of type 'binding_test::TestSprite' "
                                     "to type 'SceneObject'."));

    // An asset of another kind fails at the assignment: the platform's own error.
    auto& h4 = host("Tests.Binding.Kinds", {{"text", "bound first"}});
    h4.SetReference("texture", sprite.get());
    std::string type;
    // There is no script or field name in this message, unlike the three above, and the exception
    // keeps its own type.
    EXPECT_EQ(bindError(h4, &type),
              "Object of type 'binding_test::TestSprite' cannot be converted to type 'binding_test::TestTexture'.");
    EXPECT_EQ(type, "ArgumentException");
}

TEST_F(BindingTest, FieldOrderHidingAndTheFirstErrorStops) {
    {
        auto& h = host("Tests.Binding.Leaf", {{"shared", "text"}, {"mid", "M"}, {"marked", "yes"}, {"secret", "no"}});
        auto leaf = bind<Leaf>(h);
        ASSERT_NE(leaf, nullptr);
        // Middle's int "shared" is hidden, or "text" would fail to parse.
        EXPECT_EQ(leaf->shared, "text");
        // The cast reaches the hidden int in Middle, which must still hold its initial 0.
        EXPECT_EQ(static_cast<Middle&>(*leaf).shared, 0);
        EXPECT_EQ(leaf->mid, "M");
        EXPECT_EQ(leaf->Marked(), "yes");
        EXPECT_EQ(leaf->Secret(), "secret");  // not public, not marked
        // HotBehaviour's own fields never take part.
        EXPECT_FALSE(leaf->__canUpdate);
    }
    {
        // Leaf's fields come first: "first" is bound, "second" fails, Middle's
        // "mid" is never reached.
        auto& h = host("Tests.Binding.Leaf", {{"mid", "M"}, {"second", "x"}, {"first", "5"}});
        EXPECT_EQ(bindError(h), wrapped("Tests.Binding.Leaf", "second", "System.Int32",
                                        parseError("Tests.Binding.Leaf", "second", "Int32", "x", kBadFormat)));
        // This second lookup does not bind again or raise the error again. It returns the
        // half-bound script, which lets the test see how far binding got.
        auto leaf = bind<Leaf>(h);  // the host keeps the failed script
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->first, 5);
        EXPECT_EQ(leaf->second, 0);
        EXPECT_EQ(leaf->mid, "m");
    }
}

// ------------------------------------------------------------------ arrays and lists

TEST_F(BindingTest, ObjectArraysKeepGapsAsEmpty) {
    auto a = eng::SceneObject::create("a");
    auto c = eng::SceneObject::create("c");
    auto& img = c->add<TestImage>();
    eng::SceneObject& t0 = scripted("t0", "Tests.Binding.Target");
    eng::SceneObject& t1 = scripted("t1", "Tests.Binding.SubTarget");
    // Texts with bad item keys do not concern fields that scan the object table.
    auto& h = host("Tests.Binding.ObjectLists", {{"a[1][2]", "x"}, {"icons[0]", "text"}, {"grid[0]", "x"}, {"nested[0]", "1"}});
    // Entries are added out of order on purpose: the number in the key decides the place. The
    // highest index sets the size, so icons[2] gives three items with an empty one at 1.
    h.SetReference("icons[2]", c.get());
    h.SetReference("icons[0]", a.get());
    h.SetReference("images[1]", c.get());
    h.SetReference("images[0]", a.get());  // no TestImage: an empty item
    h.SetReference("targets[1]", &t1);
    h.SetReference("targets[0]", &t0);
    h.SetReference("icons", a.get());  // a plain key is no item
    auto o = bind<ObjectLists>(h);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->icons.size(), 3u);
    EXPECT_EQ(o->icons[0].get(), a.get());
    EXPECT_TRUE(o->icons[1].is_none());
    EXPECT_EQ(o->icons[2].get(), c.get());
    ASSERT_EQ(o->images.size(), 2u);
    EXPECT_TRUE(o->images[0].is_none());
    EXPECT_EQ(o->images[1].get(), &img);
    ASSERT_EQ(o->targets.size(), 2u);
    EXPECT_EQ(o->targets[0].get()->GetClass().full_name, "Tests.Binding.Target");
    EXPECT_EQ(o->targets[1].get()->GetClass().full_name, "Tests.Binding.SubTarget");
    // No numbered key: the field keeps its value. Nested collections are never bound.
    EXPECT_TRUE(o->textures.empty());
    // The host does have a text under "grid[0]", so the field is kept because of its type and not
    // for want of an entry.
    EXPECT_EQ(o->grid, (std::vector<std::vector<std::string>>{{"kept"}}));
    ASSERT_EQ(o->nested.size(), 1u);
    EXPECT_EQ(o->nested[0], (std::vector<int32_t>{7}));
}

TEST_F(BindingTest, ValueArraysAndLists) {
    // "nums[1]" comes before "nums[0]", yet the result is 10, 20. The preset -1 is gone from each
    // collection, so binding replaces the old content.
    auto& h = host("Tests.Binding.Lists", {{"nums[1]", "20"}, {"nums[0]", "10"}, {"numList[0]", "3"}, {"names[2]", "c"},
                                   {"names[0]", "a"}, {"speeds[0]", "0.5"}, {"speeds[1]", "1.5"}});
    auto l = bind<Lists>(h);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->nums, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(l->numList, (std::vector<int32_t>{3}));
    // A text array's gap holds the empty text.
    EXPECT_EQ(l->names, (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(l->speeds, (std::vector<float>{0.5f, 1.5f}));
}

TEST_F(BindingTest, ItemKeyErrors) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> texts;
        std::string error;
    };
    // The full type names as the runtime spells them; the item type in the inner messages is the
    // short one, Int32.
    const std::string arr = "System.Int32[]";
    const std::string list = "System.Collections.Generic.List`1[System.Int32]";
    // With nums[0] and nums[2] the size is 3 and item 1 is reported. With numList[1] alone it is
    // item 0. The stray key a[1][2] belongs to no field, but the first collection that scans the
    // texts checks them all and is blamed for it. The index 2000000000 must be refused before any
    // memory is reserved for it.
    std::vector<Row> rows = {
        {"a value array with a gap", {{"nums[0]", "1"}, {"nums[2]", "3"}},
         wrapped("Tests.Binding.Lists", "nums", arr, "Exception: 没有找到数组子项：nums[1]， itemType：Int32")},
        {"a value list with a gap", {{"numList[1]", "1"}},
         wrapped("Tests.Binding.Lists", "numList", list, "Exception: 没有找到数组子项：numList[0]， itemType：Int32")},
        {"a key with two brackets fails the first text-table collection, whoever owns it",
         {{"nums[0]", "1"}, {"a[1][2]", "x"}},
         wrapped("Tests.Binding.Lists", "nums", arr, "Exception: 引用的数组KEY格式不正确：a[1][2]")},
        {"an item's error is wrapped once more",
         {{"nums[0]", "abc"}},
         wrapped("Tests.Binding.Lists", "nums", arr,
                 "Exception: " + wrapped("Tests.Binding.Lists", "nums[0]", "System.Int32",
                                         parseError("Tests.Binding.Lists", "nums[0]", "Int32", "abc", kBadFormat)))},
        {"an index that is no number", {{"nums[x]", "1"}}, wrapped("Tests.Binding.Lists", "nums", arr, kBadFormat)},
        {"no closing bracket", {{"nums[1", "1"}},
         wrapped("Tests.Binding.Lists", "nums", arr,
                 "ArgumentOutOfRangeException: Length cannot be less than zero.\nParameter name: length")},
        {"a negative index", {{"nums[-1]", "1"}},
         wrapped("Tests.Binding.Lists", "nums", arr,
                 "ArgumentOutOfRangeException: Index was out of range. Must be non-negative and less than the size "
                 "of the collection.\nParameter name: index")},
        {"an absurd index", {{"nums[2000000000]", "1"}},
         wrapped("Tests.Binding.Lists", "nums", arr,
                 "ArgumentOutOfRangeException: Index was out of range. Must be non-negative and less than the size "
                 "of the collection.\nParameter name: index")},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        // `nums` is the first field of Lists, so most of these errors stop binding there. In the
        // row about `numList`, nothing is stored for `nums`, which is passed over.
        EXPECT_EQ(bindError(host("Tests.Binding.Lists", r.texts)), r.error);
    }
}

TEST_F(BindingTest, NonPublicListsFailButArraysBind) {
    // Both entries are well formed, so the failure comes from the kind of field and not from its
    // data.
    auto& h = host("Tests.Binding.HiddenList", {{"fixed[0]", "f"}, {"items[0]", "a"}});
    EXPECT_EQ(bindError(h), wrapped("Tests.Binding.HiddenList", "items", "System.Collections.Generic.List`1[System.String]",
                                    "Exception: ERROR LIST FIELD: items"));
    auto s = bind<HiddenList>(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Fixed(), (std::vector<std::string>{"f"}));  // declared first, bound before the failure
    EXPECT_TRUE(s->Items().empty());
}

// ------------------------------------------------------------------ GetRef

TEST_F(BindingTest, GetRefOnDemand) {
    auto tex = std::make_shared<TestTexture>("tex");
    // Kinds has no field "count" or "tex", so binding passes over both entries and they are
    // reached only through GetRef.
    auto& h = host("Tests.Binding.Kinds", {{"count", "12"}});
    h.SetReference("tex", tex.get());
    auto k = bind<Kinds>(h);
    ASSERT_NE(k, nullptr);

    EXPECT_EQ(k->GetRef<int32_t>("count"), 12);
    // The same entry is converted anew for each requested type: the number 12 above, the raw text
    // here.
    EXPECT_EQ(k->GetRef<std::string>("count"), "12");
    EXPECT_EQ(k->GetRef<eng::Ref<TestTexture>>("tex").get(), tex.get());
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "没有找到引用"));

    // The tables are read as they are now.
    h.SetReference("count", std::string("13"));
    EXPECT_EQ(k->GetRef<int32_t>("count"), 13);

    // An unknown key gives an empty result and one logged error per call, hence the count of 2
    // after these two calls.
    EXPECT_TRUE(k->GetRef<eng::Ref<eng::SceneObject>>("nothing").is_none());
    EXPECT_EQ(k->GetRef<std::string>("nothing"), "");
    EXPECT_EQ(log->count(eng::LogLevel::Error, "没有找到引用：nothing"), 2);

    // An entry that exists but has the wrong type throws, so callers cannot mistake it for an
    // absent one.
    EXPECT_THROW(k->GetRef<eng::Ref<TestSprite>>("tex"), eng::InvalidCastError);
}

// ------------------------------------------------------------------ HotHelper parses

TEST_F(BindingTest, HotHelperParses) {
    EXPECT_EQ(HotHelper::ParseVector3("(1, 2, 3)"), (eng::Vec3{1, 2, 3}));
    EXPECT_THROW(HotHelper::ParseVector3("1,2"), eng::IndexOutOfRangeError);
    // Repeated brackets are dropped as well, not just one pair.
    EXPECT_EQ(HotHelper::ParseVector2("((3,4))"), (eng::Vec2{3, 4}));
    EXPECT_EQ(HotHelper::ParseColor4("RGBA(1, 0, 0, 1)"), (eng::Color{1, 0, 0, 1}));
    EXPECT_THROW(HotHelper::ParseColor4("(1, 0, 0, 1)"), eng::FormatError);  // only "RGBA(" is removed

    const auto& colour = eng::rt::type_of<Colour>();
    EXPECT_EQ(HotHelper::ParseEnum(colour, "Blue").enum_value(), 4);
    EXPECT_EQ(HotHelper::ParseEnum(colour, "-3").enum_value(), -3);  // numbers need not name a member
    // Names must match in letter case, blank text is no value, and a type that is not an enum is
    // refused even when the text is a number. All three raise the same error type.
    EXPECT_THROW(HotHelper::ParseEnum(colour, "blue"), eng::ArgumentError);
    EXPECT_THROW(HotHelper::ParseEnum(colour, " "), eng::ArgumentError);
    EXPECT_THROW(HotHelper::ParseEnum(eng::rt::type_of<int32_t>(), "1"), eng::ArgumentError);

    const auto& lists = ObjectLists::StaticClass();
    // Field 4 is `grid`, a list of lists of text, so its element type is the inner list. Comparing
    // addresses works because each type has a single description.
    EXPECT_EQ(&HotHelper::GetElementByList(lists.fields[4]), &eng::rt::type_of<std::vector<std::string>>());
    // Field 0 is `icons`, an Array and not a list. The helper handles lists only and throws here,
    // so callers have to tell the two kinds apart first.
    EXPECT_THROW(HotHelper::GetElementByList(lists.fields[0]), eng::IndexOutOfRangeError);  // an array
}

}  // namespace
}  // namespace binding_test
