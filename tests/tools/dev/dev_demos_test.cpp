// The developer self tests, the demos and the UI effects' inspector
// annotations, read back through the class registry.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime.h"
#include "engine/scene.h"
#include "sdk/account/ZRSDK.h"
#include "tests/tools/dev/dev_tools_fixture.h"
#include "tools/dev/DevDemos.h"
#include "tools/dev/DevSelfTests.h"
#include "ui/effects/UIEffect.h"

namespace {

using testing_support::DevToolsTest;

// Runs the demo and self-test components in a scene and checks what they leave behind: log texts,
// scene instances, query rows, or the field annotations held by the class registry. A typical test
// attaches a component to a new object, steps one frame so that it does its work, and compares the
// captured log of one level, in order, with the expected texts. SetUp clears the log after the
// base set-up, so messages logged by the fixture do not count. The editor flag is global to the
// process, so the tests that turn it on turn it off again before they end.
class DevDemosTest : public DevToolsTest {
protected:
    void SetUp() override {
        DevToolsTest::SetUp();
        log->clear();
    }
    std::vector<std::string> Logged(eng::LogLevel level) const { return log->texts(level); }
    template <class T>
    static int Instances() {
        // Adds up the matches below each root of the active scene. Components under the roots of
        // other loaded scenes are not counted.
        int n = 0;
        for (const eng::Ref<eng::SceneObject>& root : eng::Scenes::active().roots())
            n += static_cast<int>(HotGameObjectExt::GetHotComponentsInChildren<T>(*root, true).size());
        return n;
    }
};

TEST_F(DevDemosTest, TheFieldListingHoldsThePublicAndSerialisedFieldsUpToTheExcludedClass) {
    const std::vector<std::string> names = HotTestGetPublicInstanceFields::ListedNames();
    auto has = [&names](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    for (const char* present : {"publicString", "serializeFieldString", "override_publicString",
                                "override_serializeFieldString", "base_publicString", "base_serializeFieldString"})
        EXPECT_TRUE(has(present)) << present;
    for (const char* absent : {"base_publicStaticString", "base_privateString", "publicStaticString", "privateString",
                               "exclude_publicStaticString", "exclude_publicString", "exclude_serializeFieldString"})
        EXPECT_FALSE(has(absent)) << absent;
    // Together with the six names found above, the size rules out both extra entries and repeats:
    // the two override_ names appear once each, although several classes declare them.
    EXPECT_EQ(names.size(), 6u);
    // A field hiding its base's namesake is listed by each class among its own.
    for (const eng::rt::TypeInfo* t : {&HotTestGetPublicInstanceFields::StaticClass(),
                                       &HotTestGetPublicBaseFields::StaticClass(),
                                       &HotTestGetPublicExcludedFields::StaticClass()}) {
        // Each matching field adds 1, so 2 means that the class itself declares both names. This
        // is checked for all three classes, even the excluded one, because the registry holds the
        // fields per class and the exclusion belongs to the listing.
        int hiding = 0;
        for (const auto& f : t->fields) hiding += f.name == "override_publicString" || f.name == "override_serializeFieldString";
        EXPECT_EQ(hiding, 2) << t->full_name;
    }
    eng::App::set_editor(true);
    EXPECT_NO_THROW(HotTestGetPublicInstanceFields::Test());
    eng::App::set_editor(false);
}

TEST_F(DevDemosTest, TheTemplateSelfTestsRunOnlyInTheEditor) {
    // Control run with the editor flag still off: neither test may log a warning or an error, and
    // no component may be left in the scene.
    HotTestListElementType::Test();
    HotTestModifyPublicFields::Test();
    EXPECT_TRUE(Logged(eng::LogLevel::Warning).empty());
    EXPECT_TRUE(Logged(eng::LogLevel::Error).empty());
    EXPECT_EQ(Instances<HotTestModifyPublicFields>(), 0);

    eng::App::set_editor(true);
    HotTestListElementType::Test();
    // The comparison is exact, so both the order and the absence of further warnings are checked.
    // The second self test is checked at Error level, which keeps the output of the two apart.
    EXPECT_EQ(Logged(eng::LogLevel::Warning), (std::vector<std::string>{"1", "2", "first", "second"}));
    // One frame later the list test has no component left in the scene, while the field test below
    // still has its one.
    step(1);
    EXPECT_EQ(Instances<HotTestListElementType>(), 0);
    HotTestModifyPublicFields::Test();
    EXPECT_EQ(Logged(eng::LogLevel::Error),
              (std::vector<std::string>{"2", "1", "RGBA(1.000, 0.000, 0.000, 1.000)", "True"}));
    step(1);
    EXPECT_EQ(Instances<HotTestModifyPublicFields>(), 1);
    eng::App::set_editor(false);
}

TEST_F(DevDemosTest, TheSqliteDemoShowsBothQueries) {
    auto go = eng::SceneObject::create("SqliteDemo");
    auto text = eng::SceneObject::create("Result", &go->transform());
    auto demo = HotGameObjectExt::AddHotComponent<SqliteDemo>(*go);
    // The text has to be assigned before the step: the demo writes its result there during that
    // frame, and the text is compared right after it.
    demo->resultText = eng::Ref<eng::Text>(&text->add<eng::Text>());
    step(1);
    EXPECT_EQ(demo->resultText->text,
              "[{\"a\":\"123\"},{\"a\":\"456\"}]\n[{\"a\":\"123\",\"b\":\"abc\"},{\"a\":\"456\",\"b\":\"def\"}]");
    // The demo can still be queried after its own run. The condition drops the row with a = 123,
    // and the number 456 comes back as the text "456", as all values in a row are text.
    const auto rows = demo->Query("select b, a from test where a = 456;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (SqliteDemo::Row{{"b", "def"}, {"a", "456"}}));
    // Destroying the demo before the log is read brings its tear-down under the same check for
    // errors.
    eng::destroy_now(*go);
    EXPECT_TRUE(Logged(eng::LogLevel::Error).empty());
}

TEST_F(DevDemosTest, TheSortCheckLogsTheSortedListThenTheValuesByIndexHighestFirst) {
    auto go = eng::SceneObject::create("TestSort");
    HotGameObjectExt::AddHotComponent<TestSort>(*go);
    step(1);
    // The sorted list is a single message, followed by one message per value, so five values give
    // six entries.
    EXPECT_EQ(Logged(eng::LogLevel::Error), (std::vector<std::string>{"[1,2,3,4,5]", "5", "4", "3", "2", "1"}));
}

TEST_F(DevDemosTest, TheAccountDemoInitialisesTheFacade) {
    auto go = eng::SceneObject::create("ZRSDKDemo");
    HotGameObjectExt::AddHotComponent<ZRSDKDemo>(*go);
    step(1);
    EXPECT_EQ(ZRSDK::appId(), "123");
    // The language is optional, so the comparison fails on an unset value as well as on a wrong
    // one.
    EXPECT_EQ(ZRSDK::language(), std::optional<std::string>("cn"));
}

TEST_F(DevDemosTest, TheEffectParametersCarryTheirCaptionsAndRanges) {
    // A case without a range is a check too: nullopt demands that the field carries a caption but
    // no range.
    struct Case {
        const eng::rt::TypeInfo* type;
        const char* field;
        const char* caption;
        std::optional<eng::rt::FieldRange> range;
    } cases[] = {
        {&eng::rt::type_of<UIEffect::StreamerEffect>(), "width", "宽度", eng::rt::FieldRange{0, 2}},
        {&eng::rt::type_of<UIEffect::StreamerEffect>(), "color", "颜色", std::nullopt},
        {&eng::rt::type_of<UIEffect::FadeText>(), "leftFadeRange", "左渐变范围", eng::rt::FieldRange{0.011f, 50}},
        {&eng::rt::type_of<UIEffect::BlurEffect>(), "samperCount", "采样次数", eng::rt::FieldRange{1, 6}},
        {&eng::rt::type_of<UIEffect::UIEffectOnce>(), "volume", "音量", eng::rt::FieldRange{0.01f, 1}},
        {&eng::rt::type_of<UIEffect::OutlineEffect>(), "flowTex", "描边纹理", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const eng::rt::FieldInfo* found = nullptr;
        for (const auto& f : c.type->fields)
            if (f.name == c.field) found = &f;
        // Stops the test when the registry has no field of that name, since the lines below read
        // through the pointer.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->caption, c.caption);
        // Whether a range is present is settled first, and fatally, so that reading both ranges
        // below is valid whenever the case has one.
        ASSERT_EQ(found->range.has_value(), c.range.has_value());
        if (c.range) {
            EXPECT_FLOAT_EQ(found->range->min, c.range->min);
            EXPECT_FLOAT_EQ(found->range->max, c.range->max);
        }
    }
    // Every annotated parameter of the ten classes, once each.
    size_t total = 0;
    for (const eng::rt::TypeInfo* t :
         {&eng::rt::type_of<UIEffect::StreamerEffect>(), &eng::rt::type_of<UIEffect::BlurEffect>(),
          &eng::rt::type_of<UIEffect::DistortionEffect>(), &eng::rt::type_of<UIEffect::FadeText>(),
          &eng::rt::type_of<UIEffect::FlagEffect>(), &eng::rt::type_of<UIEffect::MeltEffect>(),
          &eng::rt::type_of<UIEffect::MotionEffect>(), &eng::rt::type_of<UIEffect::OutlineEffect>(),
          &eng::rt::type_of<UIEffect::PaletteEffect>(), &eng::rt::type_of<UIEffect::UIEffectOnce>()})
        total += t->fields.size();
    // The terms follow the order of the list above, from StreamerEffect with 8 to UIEffectOnce
    // with 6, and add up to 69. Annotating a new parameter means raising the term of its class.
    EXPECT_EQ(total, 8u + 7 + 7 + 4 + 4 + 8 + 2 + 14 + 9 + 6);
}

}  // namespace
