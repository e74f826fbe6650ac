/*
 * Declares the self-test classes' members to the reflection layer and holds the checks that read
 * them back. The three field-listing classes give public, static, private and serialised members
 * at each level, and HotTestGetPublicInstanceFields::Test compares the listed names with that
 * rule. The two template tests go through InstantiateSelfTest, which copies a built-in template
 * and hands back the object with its script. Those three Test functions return at once outside the
 * editor, while TestSort::Start has no such gate and works on fixed numbers alone.
 */
#include "tools/dev/DevSelfTests.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/assets/store.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtilPlatform.h"
#include "framework/ZRUtils.h"

using eng::rt::NonPublic;
using eng::rt::Public;
using eng::rt::Serialized;

// The flags matter more than the order: a field given none counts as public, and the NonPublic |
// Serialized pair marks a private field that is still filled from data. The listing test depends
// on these marks, so changing one changes its expected names.
void HotTestGetPublicExcludedFields::RegisterMembers(eng::rt::ClassBuilder<HotTestGetPublicExcludedFields>& c) {
    using C = HotTestGetPublicExcludedFields;
    c.static_field("exclude_publicStaticString", &C::exclude_publicStaticString);
    c.field("exclude_publicString", &C::exclude_publicString);
    c.field("override_publicString", &C::override_publicString);
    c.field("override_serializeFieldString", &C::override_serializeFieldString, NonPublic | Serialized);
    c.field("exclude_serializeFieldString", &C::exclude_serializeFieldString, NonPublic | Serialized);
}

void HotTestGetPublicBaseFields::RegisterMembers(eng::rt::ClassBuilder<HotTestGetPublicBaseFields>& c) {
    using C = HotTestGetPublicBaseFields;
    c.static_field("base_publicStaticString", &C::base_publicStaticString);
    c.field("base_publicString", &C::base_publicString);
    c.field("override_publicString", &C::override_publicString);
    // NonPublic without Serialized: this is the kind of field the listing has to leave out, in
    // contrast to base_serializeFieldString two lines below.
    c.field("base_privateString", &C::base_privateString, NonPublic);
    c.field("override_serializeFieldString", &C::override_serializeFieldString, NonPublic | Serialized);
    c.field("base_serializeFieldString", &C::base_serializeFieldString, NonPublic | Serialized);
}

void HotTestGetPublicInstanceFields::RegisterMembers(eng::rt::ClassBuilder<HotTestGetPublicInstanceFields>& c) {
    using C = HotTestGetPublicInstanceFields;
    c.static_field("publicStaticString", &C::publicStaticString);
    c.field("publicString", &C::publicString);
    c.field("override_publicString", &C::override_publicString);
    c.field("privateString", &C::privateString, NonPublic);
    c.field("override_serializeFieldString", &C::override_serializeFieldString, NonPublic | Serialized);
    c.field("serializeFieldString", &C::serializeFieldString, NonPublic | Serialized);
}

// The second argument is the class where the walk up the bases ends. Test expects the names of
// this class and of HotTestGetPublicBaseFields, and none that only the excluded class declares.
std::vector<std::string> HotTestGetPublicInstanceFields::ListedNames() {
    std::vector<std::string> names;
    for (const eng::rt::FieldInfo* f :
         HotHelper::GetPublicFields(StaticClass(), &HotTestGetPublicExcludedFields::StaticClass()))
        names.push_back(f->name);
    return names;
}

// Both directions are checked: six names must be listed and seven must not. The override_ names
// belong to the first group although the excluded class declares them too, because the two lower
// classes declare them anew. The search asks only whether a name occurs, so a name listed twice
// still passes.
void HotTestGetPublicInstanceFields::Test() {
    if (!ZRUtilPlatform::IsEditor()) return;
    const std::vector<std::string> names = ListedNames();
    auto has = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    for (const char* present : {"publicString", "serializeFieldString", "override_publicString",
                                "override_serializeFieldString", "base_publicString", "base_serializeFieldString"})
        ZRUtils::Assert(has(present), std::string("missing field: ") + present);
    // Three reasons to be absent are covered: static members, private members without the
    // Serialized mark, and members declared only by the excluded class.
    for (const char* absent : {"base_publicStaticString", "base_privateString", "publicStaticString", "privateString",
                               "exclude_publicStaticString", "exclude_publicString", "exclude_serializeFieldString"})
        ZRUtils::Assert(!has(absent), std::string("unexpected field: ") + absent);
}

namespace {
// A fresh instance of a built-in template and its script T; none when missing.
template <class T>
std::pair<eng::Ref<eng::SceneObject>, std::shared_ptr<T>> InstantiateSelfTest(const char* name) {
    auto proto = eng::assets::BuiltIn::load(name, &eng::rt::type_of<eng::SceneObject>());
    // The cast of an empty pointer gives null as well, so a failed load and an asset of another
    // type both end in the same error and an empty pair.
    auto* root = dynamic_cast<eng::SceneObject*>(proto.get());
    if (!root) {
        eng::log::error(std::string("self test template missing: ") + name);
        return {};
    }
    eng::Ref<eng::SceneObject> go = eng::instantiate(*root);
    // The object can come back with a null script when the copy carries no T, so callers test the
    // two halves separately.
    return {go, go ? HotGameObjectExt::GetHotComponent<T>(*go) : nullptr};
}
}  // namespace

void HotTestListElement::RegisterMembers(eng::rt::ClassBuilder<HotTestListElement>& c) {
    c.field("a", &HotTestListElement::a);
}

void HotTestListElementType::RegisterMembers(eng::rt::ClassBuilder<HotTestListElementType>& c) {
    c.field("testHotList", &HotTestListElementType::testHotList);
    c.field("testMainList", &HotTestListElementType::testMainList);
}

void HotTestListElementType::Test() {
    if (!ZRUtilPlatform::IsEditor()) return;
    auto [go, script] = InstantiateSelfTest<HotTestListElementType>("HotTestListElementType");
    // The object is tested apart from the script, so that a copy without its script still reaches
    // the destroy call at the end.
    if (!go) return;
    if (script) {
        // Elements are held weakly and must be locked before use; those that are gone or were
        // never assigned are passed over without a log line.
        for (const auto& element : script->testHotList)
            if (auto e = element.lock()) eng::log::warning(std::to_string(e->a));
        for (const auto& text : script->testMainList)
            if (text) eng::log::warning(text->text);
    }
    eng::destroy(*go);
}

void HotTestModifyPublicFields::RegisterMembers(eng::rt::ClassBuilder<HotTestModifyPublicFields>& c) {
    using C = HotTestModifyPublicFields;
    c.field("testLableArray", &C::testLableArray);
    c.field("testGameObjList", &C::testGameObjList);
    c.field("testColor", &C::testColor);
    c.field("testVector3", &C::testVector3);
    c.field("testVector2", &C::testVector2);
    c.field("testInt", &C::testInt);
    c.field("testShort", &C::testShort);
    c.field("testFloat", &C::testFloat);
    c.field("testBool", &C::testBool);
    c.field("testEnum", &C::testEnum);
}

void HotTestModifyPublicFields::Test() {
    if (!ZRUtilPlatform::IsEditor()) return;
    auto [go, script] = InstantiateSelfTest<HotTestModifyPublicFields>("HotTestModifyPublicFields");
    if (!script) return;
    eng::log::error(std::to_string(script->testLableArray.size()));
    eng::log::error(std::to_string(script->testGameObjList.size()));
    const eng::Color& c = script->testColor;
    // Three decimals per channel, so a half-transparent red reads RGBA(1.000, 0.000, 0.000,
    // 0.500).
    eng::log::error(fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a));
    eng::log::error(script->testBool ? "True" : "False");
}

void TestSort::Start() {
    std::vector<int32_t> list = {5, 4, 3, 2, 1};
    auto compare = [](int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; };
    // The comparer gives -1, 0 or 1, while std::sort wants a strict "comes before"; testing for <
    // 0 turns one into the other and keeps equal values from counting as smaller.
    std::sort(list.begin(), list.end(), [&compare](int32_t a, int32_t b) { return compare(a, b) < 0; });
    eng::log::error(ZRJson::Serialize(eng::Json(list)));
    std::vector<TestSortDataForIndex> records;
    for (int32_t value : {3, 4, 5, 2, 1}) {
        // The list is 1,2,3,4,5 by now, so the values 3,4,5,2,1 get the places 2,3,4,1,0. Each
        // value occurs in the list; one that did not would get the list's size as its place.
        const auto at = std::find(list.begin(), list.end(), value) - list.begin();
        records.push_back({static_cast<int32_t>(at), TestSortData{value}});
    }
    // Highest place first gives the values 5,4,3,2,1. A stable sort would keep records of equal
    // place in their incoming order, though the places here are all different.
    std::stable_sort(records.begin(), records.end(),
                     [](const TestSortDataForIndex& a, const TestSortDataForIndex& b) { return a.index > b.index; });
    for (const auto& r : records) eng::log::error(std::to_string(r.data.value));
}
