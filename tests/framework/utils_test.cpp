// General utilities: assertions, texts, vectors, identifiers, the tick, platform facts.
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "framework/StringHelper.h"
#include "framework/ZRUtilPlatform.h"
#include "framework/ZRUtils.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/guid_form.h"

namespace {

// Checks free-standing helpers by their return values, by the text of what they throw and by what
// they leave in the fixture's log. The log is cleared between steps wherever a later check must
// see only its own entries. Time, time zone, device facts and platform flags come from engine
// settings that a test changes before calling the helper. Some of that state outlives a single
// call, such as the tick's starting point and the platform flags, so the order of calls within
// those tests is part of what they check.
class UtilsTest : public testing_support::EngineTest {};

// Turns the outcome into text, so passing and failing asserts can be compared in the same way.
// Only eng::Exception is caught; any other exception type would escape and fail the test.
std::string AssertText(const std::function<void()>& f) {
    try {
        f();
    } catch (const eng::Exception& e) {
        return e.message();
    }
    return "passed";
}

TEST_F(UtilsTest, AssertPassesAndFails) {
    auto go = eng::SceneObject::create("go");
    eng::Ref<eng::SceneObject> live = go;
    // A number counts as present whatever its value, so 0 passes, and so does an optional holding
    // 0. Only false, null, empty text, an empty optional or pointer and a destroyed object fail
    // below.
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(0); }), "passed");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(std::string("x")); }), "passed");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert("x"); }), "passed");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(true); }), "passed");
    EXPECT_EQ(AssertText([&] { ZRUtils::Assert(live); }), "passed");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(std::optional<int>(0)); }), "passed");

    EXPECT_EQ(AssertText([] { ZRUtils::Assert(nullptr); }), "ASSERT ERROR: ZRAssert Error");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(std::string()); }), "ASSERT ERROR: ZRAssert Error");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(""); }), "ASSERT ERROR: ZRAssert Error");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(false, ""); }), "ASSERT ERROR: ZRAssert Error");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(false, "坏了"); }), "ASSERT ERROR: 坏了");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(std::optional<std::string>()); }), "ASSERT ERROR: ZRAssert Error");
    // An optional is looked into: it holds a value here, but that value is empty text, which fails
    // just as plain empty text does.
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(std::optional<std::string>("")); }), "ASSERT ERROR: ZRAssert Error");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(std::shared_ptr<int>()); }), "ASSERT ERROR: ZRAssert Error");
    EXPECT_EQ(AssertText([] { ZRUtils::Assert(static_cast<const char*>(nullptr)); }), "ASSERT ERROR: ZRAssert Error");
    // `live` still refers to the object after this, so the last check shows that Assert asks
    // whether the object is alive and not merely whether the reference is set.
    eng::destroy_now(*go);
    EXPECT_EQ(AssertText([&] { ZRUtils::Assert(live); }), "ASSERT ERROR: ZRAssert Error");  // destroyed is none
}

TEST_F(UtilsTest, TruncCountsUtf16Units) {
    struct Case {
        const char* in;
        int length;
        const char* out;
    };
    // -1 and lengths beyond the end leave the text whole, and 0 empties it. Units are neither
    // bytes nor code points: 2 keeps two Chinese characters of three UTF-8 bytes each. In "a😀b"
    // the emoji takes units two and three, so a limit of 2 falls inside it and only "a" is kept.
    std::vector<Case> table = {
        {"abcdef", -1, "abcdef"}, {"abcdef", 6, "abcdef"}, {"abcdef", 99, "abcdef"},
        {"abcdef", 3, "abc"},     {"abcdef", 0, ""},       {"中文字符", 2, "中文"},
        {"a😀b", 2, "a"},  // a surrogate pair is never split
    };
    for (auto& c : table) {
        EXPECT_EQ(ZRUtils::Trunc(c.in, c.length), c.out) << c.in << " " << c.length;
        EXPECT_EQ(StringHelper::Trunc(c.in, c.length), c.out);
    }
}

TEST_F(UtilsTest, JsonSpecialCharsAndReplaceChars) {
    const std::vector<std::string> inputs = {"", "plain", "it's a/b\\c", "\"quoted\"", "中'文/", "'''"};
    // The single quote, the slash and the backslash each become one asterisk. Double quotes stay,
    // so the result isn't escaped JSON text.
    const std::vector<std::string> expected = {"", "plain", "it*s a*b*c", "\"quoted\"", "中*文*", "***"};
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(ZRUtils::ReplaceJsonSpecialChars(inputs[i]), expected[i]);
        EXPECT_EQ(StringHelper::ReplaceJsonSpecialChars(inputs[i]), ZRUtils::ReplaceJsonSpecialChars(inputs[i]));
    }
    // The first occurrence in oldValues decides.
    EXPECT_EQ(ZRUtils::ReplaceChars("abca", u"aa", u"xy"), "xbcx");
    EXPECT_EQ(ZRUtils::ReplaceChars("abc", u"", u""), "abc");
    // Old and new characters are paired by position, so both lists need the same length. Two
    // against one throws before any result is returned, while two empty lists are valid and change
    // nothing.
    try {
        ZRUtils::ReplaceChars("abc", u"ab", u"x");
        FAIL() << "no error";
    } catch (const eng::ArgumentError& e) {
        EXPECT_EQ(e.message(), "length of oldValues and newVaules are not same");
    }
    EXPECT_THROW(StringHelper::ReplaceChars("abc", u"a", u""), eng::ArgumentError);
}

TEST_F(UtilsTest, StoredLineBreaksTurnBackslashNIntoLineBreaks) {
    const struct {
        const char* stored;
        // The scan knows no escaped backslash: in a\\nb the first backslash stays and the second,
        // with the n, becomes the line break. A backslash at the very end stays, and real line
        // breaks pass through unchanged.
        const char* shown;
    } cases[] = {{R"(a\nb)", "a\nb"}, {R"(a\\nb)", "a\\\nb"}, {R"(\n\n)", "\n\n"}, {R"(a\)", "a\\"}, {"", ""},
                 {"a\nb", "a\nb"}, {R"(\\n)", "\\\n"}, {R"(n\)", "n\\"}};
    for (const auto& c : cases) EXPECT_EQ(StringHelper::StoredLineBreaks(c.stored), c.shown) << c.stored;
}

TEST_F(UtilsTest, Vector3Texts) {
    // Each part has two decimals, no zero before the point, and no minus sign when it rounds to
    // zero: -0.001 becomes .00. The float 1.005 is really about 1.004999995, so rounding its exact
    // value would give 1.00; the expected 1.01 needs the short decimal form.
    EXPECT_EQ(ZRUtils::Vector3ToString({0.5f, -1.234f, 10}), ".50;-1.23;10.00");
    EXPECT_EQ(ZRUtils::Vector3ToString({0, -0.001f, 1.005f}), ".00;.00;1.01");  // halves away from zero
    EXPECT_EQ(ZRUtils::Vector3ToString({123456.7f, -0.995f, 99.999f}), "123456.70;-1.00;100.00");

    EXPECT_EQ(ZRUtils::StringToVector3(" 1;2.5;-3 "), (eng::Vec3{1, 2.5f, -3}));
    EXPECT_EQ(ZRUtils::StringToVector3("1,2,3", ",;"), (eng::Vec3{1, 2, 3}));  // the first character only
    EXPECT_TRUE(log->entries().empty());
    // Bad input fails in three ways: a wrong number of parts logs the text and returns the zero
    // vector, empty text does the same with another message, and a part that isn't a number
    // throws. A zero vector alone therefore doesn't prove that parsing succeeded.
    EXPECT_EQ(ZRUtils::StringToVector3("1;2"), eng::Vec3{});
    EXPECT_EQ(log->texts(eng::LogLevel::Error),
              std::vector<std::string>{"ERROR! 坐标错误！需要用英文分号分隔为3个部分，当前坐标:1;2"});
    log->clear();
    EXPECT_EQ(ZRUtils::StringToVector3(""), eng::Vec3{});
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{"err!"});
    EXPECT_THROW(ZRUtils::StringToVector3("1;x;3"), eng::FormatError);
}

TEST_F(UtilsTest, NumberTexts) {
    struct Case {
        double v;
        int digits;
        const char* text;
    };
    // The second number limits the significant digits. With 7, 123456789 rounds to 1.234568E+08,
    // and 0.1f loses its binary tail of 0.100000001. The exponent form begins where a number needs
    // more digits than allowed, as 1e15 does with 15, or lies below 0.0001.
    std::vector<Case> table = {
        {1e15, 15, "1E+15"}, {0.0001, 15, "0.0001"}, {0.00001, 15, "1E-05"}, {-1.5, 15, "-1.5"},
        {0, 15, "0"},        {123456789, 7, "1.234568E+08"}, {0.1f, 7, "0.1"}, {100, 7, "100"},
    };
    for (auto& c : table) EXPECT_EQ(zr_numtext::General(c.v, c.digits), c.text) << c.v;
}

TEST_F(UtilsTest, ListHelpers) {
    int a = 1, b = 2, c = 3;
    std::vector<int*> list = {&a, nullptr, &b, nullptr, &c};
    // Removes in place and keeps the order of the rest. Null pointers and empty optionals both
    // count as null items.
    ZRUtils::RemoveListNullItems(list);
    EXPECT_EQ(list, (std::vector<int*>{&a, &b, &c}));
    std::vector<std::optional<int>> opts = {std::nullopt, 5, std::nullopt};
    ZRUtils::RemoveListNullItems(opts);
    EXPECT_EQ(opts, std::vector<std::optional<int>>{5});

    int raw[] = {3, 1, 2};
    EXPECT_EQ(ZRUtils::ToList(raw), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(ZRUtils::CreateInstance<std::string>(), "");
    EXPECT_EQ(ZRUtils::CreateInstance<int>(), 0);
    EXPECT_EQ(ZRUtils::Text(42, "原文", false), "原文");
}

TEST_F(UtilsTest, RequireComponentAddsOnce) {
    struct Marker : eng::Behaviour {};
    auto go = eng::SceneObject::create("go");
    Marker& m = ZRUtils::RequireComponent<Marker>(*go);
    EXPECT_EQ(&ZRUtils::RequireComponent<Marker>(*go), &m);
    EXPECT_EQ(go->get_all<Marker>().size(), 1u);
    EXPECT_EQ(&ZRUtils::RequireComponent<eng::Transform>(*go), &go->transform());
}

TEST_F(UtilsTest, IdentifiersAndStack) {
    std::string a = ZRUtils::UUID(), b = ZRUtils::UUID();
    EXPECT_TRUE(testing_support::is_guid_text(a)) << a;
    EXPECT_NE(a, b);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ZRUtils::GetStackTrace().rfind("stackTrace:", 0), 0u);
    EXPECT_FALSE(ZRUtils::GetProjectKey().empty());
}

TEST_F(UtilsTest, TickCountsFromFirstUseAndStops) {
    eng::wall_clock::set_manual(1'000'000);
    eng::wall_clock::set_zone_offset_minutes(480);
    EXPECT_EQ(ZRUtils::Tick(), 0);
    eng::wall_clock::advance_ms(1234);
    EXPECT_EQ(ZRUtils::Tick(), 1234);
    eng::wall_clock::set_zone_offset_minutes(540);  // local time follows the zone
    // Moving the zone from 480 to 540 minutes shifts local time by one hour, so the tick jumps by
    // 3,600,000 ms although no time has passed. Durations measured across a zone change are off by
    // that much.
    EXPECT_EQ(ZRUtils::Tick(), 1234 + 3'600'000);
    // Thirty days are 2,592,000,000 ms, more than the 2,147,483,647 an int holds. The tick stays
    // at that limit instead of wrapping to a negative number.
    eng::wall_clock::advance_ms(int64_t{30} * 24 * 3'600'000);  // past 24.8 days
    EXPECT_EQ(ZRUtils::Tick(), INT_MAX);
}

TEST_F(UtilsTest, AndroidSideIsAbsent) {
    // Without an Android level the answer is the largest int and not 0, so a comparison of the
    // form "at least level N" succeeds. The failure shows only in the log.
    EXPECT_EQ(ZRUtils::AndroidApiLevel(), INT_MAX);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "NotSupportedException: "), 1);
    log->clear();
    ZRUtils::AndroidCall("restartPush");
    EXPECT_EQ(log->count(eng::LogLevel::Info, "restartPush"), 1);  // no activity: nothing more
    EXPECT_THROW(ZRUtils::AndroidCallStatic("com.zr.Push", "start"), eng::NotSupportedError);
}

TEST_F(UtilsTest, TheApiLevelTheDeviceFactsGive) {
    eng::DeviceFacts facts = eng::device::facts();
    facts.android_api_level = 19;
    eng::device::set_facts(facts);
    EXPECT_EQ(ZRUtils::AndroidApiLevel(), 19);
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(UtilsTest, PlatformFactsOfThePhoneBuild) {
    EXPECT_EQ(ZRUtilPlatform::OSPlatform(), ZROSPlatform::ANDROID);
    EXPECT_EQ(static_cast<int>(ZROSPlatform::WEB), 8);
    EXPECT_TRUE(ZRUtilPlatform::IsAotCompiled);
    EXPECT_TRUE(ZRUtilPlatform::IsMobile());
    ZRUtilPlatform::SetMobile(false);
    EXPECT_FALSE(ZRUtilPlatform::IsMobile());
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::IOS);
    EXPECT_EQ(ZRUtilPlatform::OSPlatform(), ZROSPlatform::IOS);
    EXPECT_FALSE(ZRUtilPlatform::IsEditor());
    eng::App::set_editor(true);  // the editor's fixture
    EXPECT_TRUE(ZRUtilPlatform::IsEditor());
    // The setters change state that lasts beyond the call. The reset brings back the phone
    // defaults and ends the editor mode, as the checks below show.
    eng::Engine::instance().reset();
    EXPECT_TRUE(ZRUtilPlatform::IsMobile());
    EXPECT_EQ(ZRUtilPlatform::OSPlatform(), ZROSPlatform::ANDROID);
    EXPECT_FALSE(ZRUtilPlatform::IsEditor() || ZRUtilPlatform::IsPC || ZRUtilPlatform::IsWeb);
    ZRUtilPlatform::EditorSetCookie("k", "v");
    ZRUtilPlatform::EditorRefreshAssetDatabase();
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(UtilsTest, QuitGameAsksTheEngine) {
    EXPECT_FALSE(eng::App::quit_requested());
    ZRUtils::QuitGame();
    EXPECT_TRUE(eng::App::quit_requested());
}

}  // namespace

namespace {
TEST_F(UtilsTest, TimeStampsInSecondsRoundTiesToEven) {
    struct Row {
        int64_t ms;
        int64_t seconds;
    };
    // Exact halves go to the even second: 1500 ms gives 2 and 2500 ms gives 2 as well, while 2501
    // ms gives 3. With false the milliseconds are returned unrounded.
    for (auto r : std::vector<Row>{{0, 0}, {1499, 1}, {1500, 2}, {2500, 2}, {2501, 3}, {1700000000499, 1700000000}}) {
        eng::wall_clock::set_manual(r.ms);
        EXPECT_EQ(ZRUtils::GetTimeStamp(), r.seconds) << r.ms;
        EXPECT_EQ(ZRUtils::GetTimeStamp(false), r.ms);
    }
}
}  // namespace
