#pragma once
// Developer self tests of the component framework, run only inside the
// development editor, and the sorting check. No game flow reaches them.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

// Field listing: each class derives from the one before, every instance field
// starts as its own name, and the "override_" names are declared anew at every
// level, hiding the field above.
class HotTestGetPublicExcludedFields : public eng::rt::Reflected {
    ZR_CLASS(HotTestGetPublicExcludedFields, eng::rt::Reflected, "HotTestGetPublicExcludedFields")

public:
    static inline std::string exclude_publicStaticString = "exclude_publicStaticString";
    std::string exclude_publicString = "exclude_publicString";
    std::string override_publicString = "override_publicString";

private:
    std::string override_serializeFieldString = "override_serializeFieldString";
    std::string exclude_serializeFieldString = "exclude_serializeFieldString";
};

class HotTestGetPublicBaseFields : public HotTestGetPublicExcludedFields {
    ZR_CLASS(HotTestGetPublicBaseFields, HotTestGetPublicExcludedFields, "HotTestGetPublicBaseFields")

public:
    static inline std::string base_publicStaticString = "base_publicStaticString";
    std::string base_publicString = "base_publicString";
    std::string override_publicString = "override_publicString";

private:
    std::string base_privateString = "base_privateString";
    std::string override_serializeFieldString = "override_serializeFieldString";
    std::string base_serializeFieldString = "base_serializeFieldString";
};

class HotTestGetPublicInstanceFields : public HotTestGetPublicBaseFields {
    ZR_CLASS(HotTestGetPublicInstanceFields, HotTestGetPublicBaseFields, "HotTestGetPublicInstanceFields")

public:
    static inline std::string publicStaticString = "publicStaticString";
    std::string publicString = "publicString";
    std::string override_publicString = "override_publicString";

    // Asserts the bindable field listing of this class up to the excluded one.
    static void Test();
    // The names that listing holds, in its order.
    static std::vector<std::string> ListedNames();

private:
    std::string privateString = "privateString";
    std::string override_serializeFieldString = "override_serializeFieldString";
    std::string serializeFieldString = "serializeFieldString";
};

// Serialised references, filled from the built-in templates of their names.
class HotTestListElement : public HotBehaviour {
    ZR_CLASS(HotTestListElement, HotBehaviour, "HotTestListElement")

public:
    int32_t a = 0;
};

class HotTestListElementType : public HotBehaviour {
    ZR_CLASS(HotTestListElementType, HotBehaviour, "HotTestListElementType")

public:
    std::vector<Hot<HotTestListElement>> testHotList;
    std::vector<eng::Ref<eng::Text>> testMainList;

    // Logs (warning) every element's `a`, then every text, of a fresh instance
    // of the template, which it destroys again.
    static void Test();
};

enum class TestHotEnum : int32_t { None = 0, Test1 = 1, Test2 = 2 };

template <>
struct eng::rt::EnumNames<TestHotEnum> {
    static std::string full_name() { return "TestHotEnum"; }
    static std::vector<std::pair<std::string, int64_t>> members() { return {{"None", 0}, {"Test1", 1}, {"Test2", 2}}; }
};

class HotTestModifyPublicFields : public HotBehaviour {
    ZR_CLASS(HotTestModifyPublicFields, HotBehaviour, "HotTestModifyPublicFields")

public:
    std::vector<eng::Ref<eng::Text>> testLableArray;
    std::vector<eng::Ref<eng::SceneObject>> testGameObjList;
    eng::Color testColor;
    eng::Vec3 testVector3;
    eng::Vec2 testVector2;
    int32_t testInt = 0;
    int16_t testShort = 0;
    float testFloat = 0;
    bool testBool = false;
    TestHotEnum testEnum = TestHotEnum::None;

    // Logs (error) the array's length, the list's count, the colour and the
    // bool of an instance of the template, which stays.
    static void Test();
};

struct TestSortData {
    int32_t value = 0;
};

struct TestSortDataForIndex {
    int32_t index = 0;
    TestSortData data;
};

// At start: sorts 5..1 ascending and logs it, then orders five records by
// their value's place in that list, highest first, and logs their values.
class TestSort : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TestSort, HotBehaviour, "TestSort")

public:
    void Start();
};
