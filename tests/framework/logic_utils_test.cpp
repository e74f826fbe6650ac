// The logic helpers: typed reads from JSON maps, vector, colour and amount
// texts, UI templates under a parent, clearing, grey-out, click triggers, the
// battle-mode choice, the version label and card head paths.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "flow/MultiOptionsDialog.h"
#include "framework/HotBehaviourRef.h"
#include "framework/LogicCommon.h"
#include "engine/layers.h"
#include "engine/physics.h"
#include "framework/LogicUtils.h"
#include "framework/LogicUtilsNoHot.h"
#include "framework/ShowOnlyEditor.h"
#include "framework/ZRDeviceInfo.h"
#include "player/Player.h"
#include "tests/framework/script_domain_fixture.h"

namespace {

namespace fs = std::filesystem;
using eng::Json;
using eng::LogLevel;

// Checks the stateless helpers and the UI helpers against fixed results, often running one case
// through both LogicUtils and LogicUtilsNoHot. Results are read from return values, exceptions,
// scene objects and the captured log. Tests that need a template first write it with builtin, then
// call init_resources, and only then load it by path. The language lookup installed in SetUp
// answers "T" plus the key, so an expected "T1172" shows which key was asked for. SetUp and
// init_resources both finish by clearing the log, which lets tests demand exact messages.
class LogicUtilsTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        log->clear();
    }
    // The lookup and the display are static hooks that outlive a test, and a display lambda may
    // capture a test's locals by reference. Both are emptied before the base fixture is torn down.
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        MultiOptionsDialog::SetDisplay({});
        ScriptDomainTest::TearDown();
    }
    // Missing folders are created first, since opening a file stream does not create them. Binary
    // mode keeps the bytes as given, without newline translation.
    void builtin(const std::string& rel, const std::string& content) {
        fs::path p = device_root / "Resources" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // Position, scale and a quarter turn about z all differ from the defaults, so a test can tell
    // whether a helper reset them or kept them. The components text is pasted unchecked between
    // the brackets: JSON objects separated by commas, or nothing.
    static std::string prefab(const std::string& name, const std::string& components = "") {
        return R"({"format":"zr.template/1","root":{"name":")" + name + R"(","transform":{"position":[5,6,7],"scale":[2,2,2],"rotation":[0,0,0.7071068,0.7071068]},"components":[)" +
               components + "]}}";
    }
    // Points built-in loading at the folder that builtin writes to before resources start, then
    // drops what starting them logged.
    void init_resources() {
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
        log->clear();
    }
};

// ---------------------------------------------------------------- typed reads

TEST_F(LogicUtilsTest, TryGetMatrix) {
    using Num = std::optional<double>;  // none: the read fails
    const Num fails;
    // A list or a map read as text gives its type name, not its contents; these are the two names
    // expected.
    const std::string listText = "System.Collections.Generic.List`1[System.Object]";
    const std::string mapText = "System.Collections.Generic.Dictionary`2[System.String,System.Object]";
    struct Row {
        const char* name;
        Json dic;
        Num asInt, asLong, asFloat;
        std::optional<bool> asBool;
        std::string asString;
        Json asList;
    };
    // No row holds a 9, so this list appearing in a result can only mean that the default was
    // used.
    const Json def = Json::array({9});
    const Json empty = Json::array();
    auto with = [](Json v) { return Json{{"k", std::move(v)}}; };
    // Defaults apply only when the map or the key is absent. A null that is present gives the
    // type's zero value instead: with default 5, {"other":1} reads as 5 but {"k":null} reads as 0.
    // In the row beyond 32 bits, 5000000000 exceeds the int limit of 2147483647, so only the int
    // read fails; the value happens to be exact as a float too.
    std::vector<Row> table = {
        {"map absent", Json(), 5, 6, 1.5, true, "def", def},
        {"key absent", Json{{"other", 1}}, 5, 6, 1.5, true, "def", def},
        {"null", with(nullptr), 0, 0, 0, false, "", empty},
        {"integer", with(7), 7, 7, 7, std::nullopt, "7", empty},
        {"whole double", with(3.0), 3, 3, 3, std::nullopt, "3", empty},
        {"fractional double", with(2.5), fails, fails, 2.5, std::nullopt, "2.5", empty},
        {"numeric text", with("12"), 12, 12, 12, std::nullopt, "12", empty},
        {"bool", with(true), fails, fails, fails, true, "True", empty},
        {"True text", with("True"), fails, fails, fails, true, "True", empty},
        {"spaced FALSE", with(" FALSE "), fails, fails, fails, false, " FALSE ", empty},
        {"one as text", with("1"), 1, 1, 1, std::nullopt, "1", empty},
        {"garbage", with("x"), fails, fails, fails, std::nullopt, "x", empty},
        {"beyond 32 bits", with(int64_t{5000000000}), fails, 5000000000.0, 5e9, std::nullopt, "5000000000", empty},
        {"list", with(Json::array({1})), fails, fails, fails, std::nullopt, listText, Json::array({1})},
        {"map", with(Json{{"a", 1}}), fails, fails, fails, std::nullopt, mapText, empty},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        // Compares as double because the three reads return different types. A failing read may
        // throw any engine exception here, whereas the bool read below must throw FormatError.
        auto check = [](Num expected, auto read) {
            if (expected) EXPECT_EQ(static_cast<double>(read()), *expected);
            else EXPECT_THROW(read(), eng::Exception);
        };
        check(r.asInt, [&] { return LogicUtils::TryGetInt(r.dic, "k", 5); });
        check(r.asLong, [&] { return LogicUtils::TryGetLong(r.dic, "k", 6); });
        check(r.asFloat, [&] { return LogicUtils::TryGetFloat(r.dic, "k", 1.5f); });
        // Bool reads take real booleans and the words true and false, ignoring surrounding spaces
        // and case, as " FALSE " shows. Numbers are refused, including 7 and the text "1".
        if (r.asBool) EXPECT_EQ(LogicUtils::TryGetBool(r.dic, "k", true), *r.asBool);
        else EXPECT_THROW(LogicUtils::TryGetBool(r.dic, "k", true), eng::FormatError);
        EXPECT_EQ(LogicUtils::TryGetString(r.dic, "k", "def"), r.asString);
        EXPECT_EQ(LogicUtilsNoHot::TryGetString(r.dic, "k", "def"), r.asString);
        // A value that is present but is no list gives an empty list rather than the default, and
        // does not throw.
        EXPECT_EQ(LogicUtils::TryGetListObject(r.dic, "k", def), r.asList);
    }
}

TEST_F(LogicUtilsTest, TryGetObjectListAndTextMaps) {
    const Json dic = eng::json::parse(R"({"n":null,"m":{"a":1}})");
    EXPECT_EQ(LogicUtils::TryGetObject(dic, "m"), (Json{{"a", 1}}));
    // The key exists, so its null is returned and "def" is not used.
    EXPECT_TRUE(LogicUtils::TryGetObject(dic, "n", "def").is_null());
    EXPECT_EQ(LogicUtils::TryGetObject(dic, "none", "def"), "def");
    EXPECT_EQ(LogicUtils::TryGetObject(Json(), "m", 4), 4);
    // With no default, an absent key gives a fresh empty list, not stored.
    EXPECT_EQ(LogicUtils::TryGetListObject(dic, "none"), Json::array());
    EXPECT_FALSE(dic.contains("none"));
    // A map reads only when it is a map.
    EXPECT_THROW(LogicUtils::TryGetInt(Json::array(), "k", 1), eng::InvalidCastError);

    const std::map<std::string, std::string> texts{{"a", "1"}};
    // The map is passed by pointer, so a null map is a legal argument and gives the default, as
    // the last check shows.
    EXPECT_EQ(LogicUtils::TryGetValue(&texts, "a", "d"), "1");
    EXPECT_EQ(LogicUtils::TryGetValue(&texts, "b", "d"), "d");
    EXPECT_EQ(LogicUtilsNoHot::TryGetValue(nullptr, "a", "d"), "d");
}

// ---------------------------------------------------------------- vectors and texts

TEST_F(LogicUtilsTest, VectorTextsRoundHalvesToEven) {
    // 0.5 goes to 0, 1.5 to 2 and -2.5 to -2. Rounding halves away from zero would give 1, 2 and
    // -3.
    EXPECT_EQ(LogicUtils::Vector3ToString({0.5f, 1.5f, -2.5f}), "0;2;-2");
    EXPECT_EQ(LogicUtilsNoHot::Vector3ToString({2.4f, -0.6f, 3.5f}), "2;-1;4");
    EXPECT_EQ(LogicUtils::Vector2ToString({-1.5f, 7}), "-2;7");
    // The invalid marker is no 32-bit integer.
    EXPECT_EQ(LogicUtils::Vector2ToString(LogicUtils::InvalideVector2()), "-2147483648;-2147483648");

    EXPECT_TRUE(LogicUtils::IsInvalidVector3(LogicUtils::InvalideVector3()));
    EXPECT_TRUE(LogicUtils::IsInvalidVector2(LogicUtils::InvalideVector2()));
    // One ordinary component, the 0 here or the 1 below, is enough for a vector not to be taken as
    // the marker.
    EXPECT_FALSE(LogicUtils::IsInvalidVector2({2147483648.0f, 0}));
    EXPECT_FALSE(LogicUtils::IsInvalidVector3({2147483648.0f, 2147483648.0f, 1}));
}

TEST_F(LogicUtilsTest, VectorAndColourParses) {
    // The expected warnings are matched in full, and the rejected input is appended to the end of
    // each.
    const std::string two = "ERROR! 坐标错误！需要用英文分号分隔为2个部分，当前坐标:";
    const std::string three = "ERROR! 坐标错误！需要用英文分号分隔为3个部分，当前坐标:";
    const std::string four = "ERROR! Color错误！需要用英文分号分隔为4个部分，当前string:";
    struct Case {
        // Wrapping the comparison in a bool lets one table hold results of different types:
        // two-part and three-part vectors and colours.
        std::function<bool()> parsedAsExpected;
        std::vector<std::string> warnings;
    };
    const eng::Color white{1, 1, 1, 1};
    // A wrong number of pieces gives one warning and the fallback, which is zero for vectors and
    // white for colours. Empty text is silent for Vector2 but logs "err!" for Vector3 and colours.
    // Colour channels are divided by 255, so 51 becomes 0.2. The optional second argument is a set
    // of separator characters, not one separator string.
    std::vector<Case> table = {
        {[] { return LogicUtils::StringToVector2(" 1.5;-2 ") == eng::Vec2{1.5f, -2}; }, {}},
        {[] { return LogicUtils::StringToVector2("") == eng::Vec2{}; }, {}},
        {[] { return LogicUtils::StringToVector2("1;2;3") == eng::Vec2{}; }, {two + "1;2;3"}},
        {[] { return LogicUtils::StringToVector2("1,2", ",;") == eng::Vec2{1, 2}; }, {}},
        {[] { return LogicUtils::StringToVector3("1;2;3") == eng::Vec3{1, 2, 3}; }, {}},
        {[] { return LogicUtilsNoHot::StringToVector3("") == eng::Vec3{}; }, {"err!"}},
        {[] { return LogicUtils::StringToVector3("1;2") == eng::Vec3{}; }, {three + "1;2"}},
        {[&] { return LogicUtils::StringToColor("255;0;51;255") == eng::Color{1, 0, 0.2f, 1}; }, {}},
        {[&] { return LogicUtils::StringToColor("") == white; }, {"err!"}},
        {[&] { return LogicUtils::StringToColor("1;2;3") == white; }, {four + "1;2;3"}},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        // Without this, warnings from one case would be counted in the next.
        log->clear();
        EXPECT_TRUE(table[i].parsedAsExpected());
        EXPECT_EQ(log->texts(LogLevel::Warning), table[i].warnings);
        EXPECT_TRUE(log->texts(LogLevel::Error).empty());
    }
    // Empty pieces stay in the count and are no numbers.
    EXPECT_THROW(LogicUtils::StringToVector3(";;"), eng::FormatError);
    // The number of pieces is right but one is not numeric. That throws, while a wrong count only
    // warns.
    EXPECT_THROW(LogicUtils::StringToVector2("1;x"), eng::FormatError);
    EXPECT_THROW(LogicUtils::StringToColor("1;2;3;y"), eng::FormatError);
}

TEST_F(LogicUtilsTest, BracketFormsCatchTheirFailures) {
    // Doubled brackets read the same as single ones.
    EXPECT_EQ(LogicUtils::TryStringToVector2WithBrackets("((1.5,2))"), (eng::Vec2{1.5f, 2}));
    EXPECT_EQ(LogicUtils::TryStringToVector4WithBrackets("(1,2,3,4)"), (eng::Vec4{1, 2, 3, 4}));
    // A wrong piece count gives the zero vector without a log entry, unlike the parsers that take
    // no brackets.
    EXPECT_EQ(LogicUtils::TryStringToVector2WithBrackets("(1,2,3)"), eng::Vec2{});
    EXPECT_EQ(LogicUtils::TryStringToVector4WithBrackets("(1,2)"), eng::Vec4{});
    EXPECT_TRUE(log->entries().empty());

    // A piece that is no number is caught inside the helper and logged with the original text. The
    // levels differ: the two-part form logs an error, the four-part form a warning.
    EXPECT_EQ(LogicUtils::TryStringToVector2WithBrackets("(1,a)"), eng::Vec2{});
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{"Vector2数值处理报错,请检查字符串: (1,a)"});
    // The trailing comma makes an empty fourth piece, so the count is right and the failure comes
    // from reading that piece as a number.
    EXPECT_EQ(LogicUtils::TryStringToVector4WithBrackets("(1,2,3,)"), eng::Vec4{});
    EXPECT_EQ(log->texts(LogLevel::Warning), std::vector<std::string>{"Vector4数值处理报错,请检查字符串: (1,2,3,)"});
}

TEST_F(LogicUtilsTest, AmountTexts) {
    struct Case {
        int64_t num;
        const char* text;
    };
    // Below 100000, negatives included, the digits are printed as they are. From 100000 the amount
    // is divided by 10,000 and followed by text 1173: 125000 gives 12.5, rounded to 13. From
    // 1,000,000,000 the divisor is 100,000,000 and the text is 1172. The choice is made before
    // rounding, so 999999999 becomes 100000 of the smaller unit instead of moving up to 10 of the
    // larger.
    std::vector<Case> table = {
        {0, "0"},
        {99999, "99999"},
        {-1000000, "-1000000"},
        {100000, "10T1173"},
        {125000, "13T1173"},  // halves away from zero
        {135000, "14T1173"},
        {999999999, "100000T1173"},
        {1000000000, "10T1172"},
        {1250000000, "13T1172"},
    };
    for (auto& c : table) EXPECT_EQ(LogicUtils::ConvertResNumToString(c.num), c.text) << c.num;
}

TEST_F(LogicUtilsTest, SplittingAndSmallTexts) {
    // Any character of the second argument separates, and empty pieces are dropped, so "a;;b"
    // gives two pieces.
    EXPECT_EQ(LogicUtils::Explode("a;;b", ";,"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(LogicUtilsNoHot::Explode("甲,乙;丙", ";,"), (std::vector<std::string>{"甲", "乙", "丙"}));
    EXPECT_EQ(LogicUtils::ExplodeStringToInt("1;-2,,3", ";,"), (std::vector<int32_t>{1, -2, 3}));
    EXPECT_THROW(LogicUtils::ExplodeStringToInt("1;x", ";"), eng::FormatError);

    // Here empty pieces keep their place: "1,,3" splits into "1", "" and "3", so index 2 reads 3.
    // Index 1 hits the empty piece and throws, while an index outside the list, negative or too
    // large, gives 0.
    EXPECT_EQ(LogicUtils::GetParameterByIndex("1,,3", 2), 3);
    EXPECT_THROW(LogicUtils::GetParameterByIndex("1,,3", 1), eng::FormatError);
    EXPECT_EQ(LogicUtils::GetParameterByIndex("1,,3", 5), 0);
    EXPECT_EQ(LogicUtils::GetParameterByIndex("1,,3", -1), 0);
    EXPECT_EQ(LogicUtilsNoHot::GetParameterByIndex("1.5|2", 1, '|'), 2);

    struct Valid {
        const char* text;
        bool valid;
    };
    // Only the empty text and exactly "0" are invalid. The text is neither trimmed nor read as a
    // number, so " 0" and "00" pass.
    for (auto [text, valid] : std::vector<Valid>{{"", false}, {"0", false}, {"00", true}, {" 0", true}, {"a", true}})
        EXPECT_EQ(LogicUtilsNoHot::CheckConfigStringIsValid(text), valid) << '"' << text << '"';

    EXPECT_EQ(LogicUtils::GetTextWithColor("词", "#ff0000"), "<color=#ff0000>词</color>");
}

TEST_F(LogicUtilsTest, LookupsAndAttributes) {
    // Modes without a text, here 0 and 3, give an empty string instead of an error.
    std::vector<std::pair<int, std::string>> modes = {{2, "T1176"}, {8, "T1177"}, {9, "T1178"}, {10, "T1179"},
                                                      {0, ""},      {3, ""}};
    for (auto& [mode, text] : modes) EXPECT_EQ(LogicUtils::GetBattleModeChinese(mode), text) << mode;
    // Types 1 to 4 come back as their own digits; the out-of-range values tested below give an
    // empty string.
    for (int t : {1, 2, 3, 4}) {
        EXPECT_EQ(LogicUtils::GetCountryTypeIntStr(t), std::to_string(t));
        EXPECT_EQ(LogicUtils::GetArmyTypeIntStr(t), std::to_string(t));
    }
    EXPECT_EQ(LogicUtils::GetCountryTypeIntStr(-1), "");
    EXPECT_EQ(LogicUtils::GetArmyTypeIntStr(0), "");

    std::map<int, float> attrs;
    // Adding to an absent id starts from zero and later adds accumulate: 2.5 + 1 = 3.5. Setting
    // replaces instead, so id 2 ends at 5 and not 9.
    LogicUtils::TryAddAttribute(attrs, 1, 2.5f);
    LogicUtils::TryAddAttribute(attrs, 1, 1);
    LogicUtils::TrySetAttribute(attrs, 2, 4);
    LogicUtils::TrySetAttribute(attrs, 2, 5);
    EXPECT_EQ(LogicUtils::TryGetAttribute(attrs, 1), 3.5f);
    EXPECT_EQ(LogicUtils::TryGetAttribute(attrs, 2), 5);
    EXPECT_EQ(LogicUtils::TryGetAttribute(attrs, 3), 0);
}

TEST_F(LogicUtilsTest, CardHeadPaths) {
    // The prefixes "c", "cs", "h" and "hc" all end up as "cs" before the number: "h55" and "hc9"
    // become cs55 and cs9. An empty name throws instead of giving a path without a card.
    EXPECT_EQ(LogicUtilsNoHot::CombineCardHeadPath("c1001"), "CardHead/cs1001.png");
    EXPECT_EQ(LogicUtilsNoHot::CombineCardHeadPath("cs77"), "CardHead/cs77.png");
    EXPECT_EQ(LogicUtilsNoHot::CombineCardHeadPath("h55"), "CardHead/cs55.png");
    EXPECT_EQ(LogicUtilsNoHot::CombineCardHeadPath("hc9"), "CardHead/cs9.png");
    EXPECT_THROW(LogicUtilsNoHot::CombineCardHeadPath(""), eng::ArgumentOutOfRangeError);
    EXPECT_EQ(LogicUtilsNoHot::LANG(1172), "T1172");
}

// ---------------------------------------------------------------- requests, dialogs, version

TEST_F(LogicUtilsTest, DeviceInfosReplaceEarlierValuesInOrder) {
    eng::DeviceFacts f = eng::device::facts();
    // The slash and the apostrophe must each come out as an asterisk. The 200-character system
    // text below must be cut to 127.
    f.model = "Pad/1's";
    f.os_text = std::string(200, 'o');
    eng::device::set_facts(f);
    // device_os is present beforehand and must be overwritten in place, keeping its position ahead
    // of x. The two keys that are new are appended after x.
    Json dic{{"device_os", "old"}, {"x", 1}};
    LogicUtils::AddDeviceInfosToDic(dic);
    EXPECT_EQ(dic["device_os"], std::string(127, 'o'));
    EXPECT_EQ(dic["device_model"], "Pad*1*s");
    EXPECT_EQ(dic["device_unique_id"], ZRUtilDeviceId::Get());
    std::vector<std::string> keys;
    for (auto it = dic.begin(); it != dic.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"device_os", "x", "device_model", "device_unique_id"}));
}

TEST_F(LogicUtilsTest, BattleModeChoice) {
    std::optional<MultiOptionsDialog::Request> shown;
    // Captures the request instead of opening anything; returning null means that no dialog
    // exists.
    MultiOptionsDialog::SetDisplay([&](MultiOptionsDialog::Request r) -> MultiOptionsDialog* {
        shown = std::move(r);
        return nullptr;
    });
    // The placeholder appears twice in this text to prove that both occurrences are filled in.
    HotBehaviour::SetLanguageLookup([](const std::string& key) { return key == "1175" ? "进入{0}？{0}" : "T" + key; });
    Player::LocalPlayer().model().PlayerNickName = "阿明";
    std::vector<int> picked;
    // A fixed option with text 1174 comes first, then one option per mode in the order given. Mode
    // 5 has no text, yet it keeps its place as an empty option so that positions still line up.
    LogicUtils::ShowSelectBattleMode({"8", "2", "5"}, "关卡", "head_1", [&](int i) { picked.push_back(i); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->head, "head_1");
    EXPECT_EQ(shown->name, "阿明");
    EXPECT_EQ(shown->desc, "进入关卡？关卡");
    EXPECT_TRUE(shown->activeBlank);
    std::vector<OptionData> expected = {OptionData::Init("", "T1174", true), OptionData::Init("", "T1177", true),
                                        OptionData::Init("", "T1176", true), OptionData::Init("", "", true)};
    EXPECT_EQ(shown->options, expected);
    shown->callBack(0);
    // The callback receives the position in the option list, not the mode number: 2 here stands
    // for the second mode in the argument, which is "2" only by coincidence.
    shown->callBack(2);
    EXPECT_EQ(picked, (std::vector<int>{0, 2}));

    shown.reset();
    // The modes are parsed before anything is displayed, so a bad one throws and the hook is not
    // reached.
    EXPECT_THROW(LogicUtils::ShowSelectBattleMode({"x"}, "", "", {}), eng::FormatError);
    EXPECT_FALSE(shown);
    MultiOptionsDialog::SetDisplay({});
    // With no display installed the call throws even though the mode list is empty.
    EXPECT_THROW(LogicUtils::ShowSelectBattleMode({}, "", "", {}), eng::NullReferenceError);
}

TEST_F(LogicUtilsTest, LocalPlayerIsMadeOnceAndForgottenAtReset) {
    Player& p = Player::LocalPlayer();
    EXPECT_EQ(p.PlayerNickname(), "");
    PlayerModel renamed;
    renamed.PlayerNickName = "新";
    Player::InitLocalPlayer(renamed);
    // Initialising replaces the data inside the existing player, so references handed out earlier
    // stay usable and see the new name.
    EXPECT_EQ(&Player::LocalPlayer(), &p);
    EXPECT_EQ(p.PlayerNickname(), "新");
    eng::Engine::instance().reset();
    // Asks for the player again instead of using p, because the reset forgets the earlier one.
    EXPECT_EQ(Player::LocalPlayer().PlayerNickname(), "");
}

TEST_F(LogicUtilsTest, VersionText) {
    struct Case {
        ZRBuildType build;
        int32_t bundle;
        const char* text;
    };
    // The text joins the build version and the loaded DLL version, 1.2.3 and 5, then "r" with the
    // static library version 120 and the bundle version 7. A bundle version of 0 is left out along
    // with its dot, and a Release build gets no tag.
    std::vector<Case> table = {
        {ZRBuildType::Debug, 7, "版本:1.2.3.5   r120.7 【DEBUG】"},
        {ZRBuildType::Release, 7, "版本:1.2.3.5   r120.7"},
        {ZRBuildType::ReleaseWithGM, 0, "版本:1.2.3.5   r120 【ReleaseWithGM】"},
    };
    auto go = eng::SceneObject::create("Version");
    auto& label = go->add<eng::Text>();
    for (auto& c : table) {
        ZRBuildConfig build;
        build.version = "1.2.3";
        build.buildType = c.build;
        Startup::SetBuildConfig(build);
        ZRVersionConfig server;
        server.loadedDllVersion = 5;
        server.staticLibVersion = 120;
        server.bundleVer = c.bundle;
        Startup::versionConfig() = server;
        LogicCommon::RefreshVersion(label);
        EXPECT_EQ(label.text, c.text);
    }
}

// ---------------------------------------------------------------- UI templates

TEST_F(LogicUtilsTest, AddGameObjectChildPlacesAndNamesTheCopy) {
    builtin("BuildOut/UI/Panel.prefab", prefab("Panel"));
    init_resources();
    auto parent = eng::SceneObject::create("Parent");
    parent->transform().set_position({10, 0, 0});
    // The parent is moved and turned so that local and world placement differ. The copy's world
    // rotation must still be identity, so its local rotation has to cancel the parent's turn.
    parent->transform().set_rotation({0, 0.7071068f, 0, 0.7071068f});
    auto first = eng::SceneObject::create("First", &parent->transform());

    // The extension is optional in the path, and both spellings must give the same result without
    // a warning.
    for (const char* path : {"BuildOut/UI/Panel", "BuildOut/UI/Panel.prefab"}) {
        SCOPED_TRACE(path);
        auto go = LogicUtils::AddGameObjectChild(&parent->transform(), path, 0);
        ASSERT_TRUE(go);
        EXPECT_EQ(go->name(), "Panel");
        EXPECT_EQ(go->transform().parent(), &parent->transform());
        EXPECT_EQ(go->transform().local_position(), eng::Vec3{});
        EXPECT_EQ(go->transform().local_scale(), eng::Vec3::one());
        eng::Quat r = go->transform().rotation();  // the template's own rotation is dropped
        EXPECT_NEAR(r.z, 0, 1e-6f);
        EXPECT_NEAR(r.w, 1, 1e-6f);
        EXPECT_EQ(first->transform().sibling_index(), 0);  // not a UI element: the index is ignored
    }
    EXPECT_TRUE(log->entries().empty());

    // A null parent is allowed and leaves the copy at the scene root; a non-empty name replaces
    // the template's.
    auto named = LogicUtils::AddGameObjectChild(nullptr, "BuildOut/UI/Panel", -1, "Renamed");
    EXPECT_EQ(named->name(), "Renamed");
    EXPECT_EQ(named->transform().parent(), nullptr);
    // The template carries no Text, so the helper has to add one to the copy before returning it.
    auto* text = LogicUtilsNoHot::AddChild<eng::Text>(&parent->transform(), "BuildOut/UI/Panel");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->owner().name(), "Panel");
}

TEST_F(LogicUtilsTest, UIElementsTakeSiblingIndexAndZeroSize) {
    // The LayoutRect is what makes this template a UI element, and its size of 30 by 40 lets the
    // checks see whether the size was zeroed.
    builtin("BuildOut/UI/Cell.prefab", prefab("Cell", R"({"type":"LayoutRect","size_delta":[30,40]},{"type":"Image"})"));
    init_resources();
    auto size = [](const eng::Ref<eng::SceneObject>& go) { return go->get<eng::LayoutRect>()->size_delta(); };
    auto parent = eng::SceneObject::create("List");
    parent->transform().set_rotation({0, 0.7071068f, 0, 0.7071068f});
    eng::SceneObject::create("A", &parent->transform());
    eng::SceneObject::create("B", &parent->transform());

    auto go = LogicUtils::AddGameObjectChild(&parent->transform(), "BuildOut/UI/Cell", 1);
    // Index 1 puts the copy between A and B.
    EXPECT_EQ(go->transform().sibling_index(), 1);
    EXPECT_EQ(go->transform().local_position(), eng::Vec3{});
    EXPECT_EQ(go->transform().local_scale(), eng::Vec3::one());
    EXPECT_EQ(size(go), (eng::Vec2{0, 0}));
    // A UI element keeps the template's world rotation from attaching.
    EXPECT_NEAR(go->transform().rotation().z, 0.7071068f, 1e-6f);

    // Index -1 leaves the copy at the end. The children are then A, the first cell, B and this
    // one, so its index is 3. The final false keeps the template's size.
    auto kept = LogicUtils::AddGameObjectChild(&parent->transform(), "BuildOut/UI/Cell", -1, "", false);
    EXPECT_EQ(kept->transform().sibling_index(), 3);
    EXPECT_EQ(size(kept), (eng::Vec2{30, 40}));

    auto made = LogicUtilsNoHot::CreatePrefab(parent->transform(), "BuildOut/UI/Cell");
    EXPECT_EQ(made->name(), "Cell");
    EXPECT_EQ(made->transform().parent(), &parent->transform());
    EXPECT_EQ(made->transform().local_position(), eng::Vec3{});
    EXPECT_EQ(size(made), (eng::Vec2{0, 0}));
}

TEST_F(LogicUtilsTest, MissingTemplatesWarnWithTheFullPath) {
    init_resources();
    auto parent = eng::SceneObject::create("Parent");
    struct Case {
        std::function<bool()> gaveNone;
        const char* warning;
    };
    // The extension is added only where the path lacks it, so the first two rows warn with the
    // same text. An effect name is first joined to its folder, and the warning shows the joined
    // path.
    std::vector<Case> table = {
        {[&] { return !LogicUtils::AddGameObjectChild(&parent->transform(), "BuildOut/UI/None"); },
         "没有找到此预置：BuildOut/UI/None.prefab"},
        {[&] { return !LogicUtils::AddChild<eng::Text>(&parent->transform(), "BuildOut/UI/None.prefab"); },
         "没有找到此预置：BuildOut/UI/None.prefab"},
        {[&] { return !LogicUtils::CreatePrefab(parent->transform(), "BuildOut/UI/Gone"); },
         "没有找到此预置：BuildOut/UI/Gone.prefab"},
        {[&] { return !LogicUtils::CreateUIEffect(parent->transform(), "fx"); },
         "没有找到此预置：BuildOut/Art/EffectUI_q41/fx.prefab"},
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.warning);
        log->clear();
        EXPECT_TRUE(c.gaveNone());
        EXPECT_EQ(log->texts(LogLevel::Warning), std::vector<std::string>{c.warning});
    }
    // A failed load must leave nothing behind under the parent.
    EXPECT_EQ(parent->transform().child_count(), 0);
}

TEST_F(LogicUtilsTest, CreatePrefabAndEffect) {
    builtin("BuildOut/UI/Tip.prefab", prefab("Tip"));
    builtin("BuildOut/Art/EffectUI_q41/glow.prefab", prefab("glow"));
    init_resources();
    // Without a parent the copy is a scene root, and the template's position and scale of 2 are
    // still reset.
    auto tip = LogicUtils::CreatePrefab("BuildOut/UI/Tip");
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->name(), "Tip");
    EXPECT_EQ(tip->transform().parent(), nullptr);
    EXPECT_EQ(tip->transform().local_position(), eng::Vec3{});
    EXPECT_EQ(tip->transform().local_scale(), eng::Vec3::one());

    auto holder = eng::SceneObject::create("Holder");
    // A scale of 3 separates the two ways of attaching. The effect must have local scale one and
    // so follow its holder; keeping its world size would give a third.
    holder->transform().set_local_scale({3, 3, 3});
    auto fx = LogicUtils::CreateUIEffect(holder->transform(), "glow.prefab");
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->name(), "glow");
    EXPECT_EQ(fx->transform().parent(), &holder->transform());
    EXPECT_EQ(fx->transform().local_scale(), eng::Vec3::one());
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(LogicUtilsTest, LoadContentAndTheEmptyTemplate) {
    builtin("BuildOut/Maps/Sprites/Trees/Oak.prefab", prefab("Oak"));
    init_resources();
    auto map = eng::SceneObject::create("Map");

    auto oak = LogicUtils::LoadContent("Trees/Oak", map->transform());
    ASSERT_TRUE(oak);
    EXPECT_EQ(oak->name(), "Oak(Clone)");  // the engine's default name stays
    EXPECT_EQ(oak->transform().local_position(), (eng::Vec3{5, 6, 7}));  // its own local placement

    // A missing map piece is logged as an error, where the other template helpers only warn.
    EXPECT_FALSE(LogicUtils::LoadContent("Trees/Elm", map->transform()));
    EXPECT_TRUE(log->has(LogLevel::Error, "path:BuildOut/Maps/Sprites/Trees/Elm.prefab  加载失败"));

    // A missing empty template is not cached: it loads once it exists.
    log->clear();
    // An empty path stands for the shared empty template, not for a failure.
    EXPECT_FALSE(LogicUtils::LoadContent("", map->transform()));
    EXPECT_TRUE(log->has(LogLevel::Error, "path:BuildOut/Maps/Sprites/Misc/Map_Empty.prefab  加载失败"));
    EXPECT_FALSE(LogicUtils::emptyGameobj());
    builtin("BuildOut/Maps/Sprites/Misc/Map_Empty.prefab", prefab("Map_Empty"));
    // The file was written after a failed load, so cached resources are dropped before the second
    // attempt.
    ZRResources::ClearCache(false);
    auto empty = LogicUtils::LoadContent("", map->transform());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name(), "Map_Empty(Clone)");
    ASSERT_TRUE(LogicUtils::emptyGameobj());
    // What is cached is the template itself, hence no "(Clone)" in its name.
    EXPECT_EQ(LogicUtils::emptyGameobj()->name(), "Map_Empty");
}

TEST_F(LogicUtilsTest, ClearAllOldContentsKeepsExactNames) {
    auto anchor = eng::SceneObject::create("Anchor");
    LogicUtils::ClearAllOldContents(anchor->transform());  // no children: nothing happens
    // "keep" and "Keep" differ only in case; the second must go, since names to keep are compared
    // exactly.
    for (const char* n : {"a", "keep", "Keep", "b"}) eng::SceneObject::create(n, &anchor->transform());

    LogicUtils::ClearAllOldContents(anchor->transform(), false, {"keep"});
    EXPECT_EQ(anchor->transform().child_count(), 4);  // deferred to the end of the frame
    step();
    ASSERT_EQ(anchor->transform().child_count(), 1);
    EXPECT_EQ(anchor->transform().child(0).owner().name(), "keep");

    // With true the children are destroyed at once, so the count is zero without a frame step.
    LogicUtilsNoHot::ClearAllOldContents(anchor->transform(), true);
    EXPECT_EQ(anchor->transform().child_count(), 0);
}

TEST_F(LogicUtilsTest, ChangeLayerToReachesEveryDescendant) {
    auto root = eng::SceneObject::create("Root");
    auto child = eng::SceneObject::create("Child", &root->transform());
    // An inactive child must not stop the walk: it and its own child still get the new layer.
    child->set_active(false);
    auto grandchild = eng::SceneObject::create("Grandchild", &child->transform());
    LogicUtils::ChangeLayerTo(&root->transform(), "UI");
    for (auto* o : {root.get(), child.get(), grandchild.get()}) EXPECT_EQ(o->layer(), 5) << o->name();
    // The layer is looked up by name, so number 8 needs its name before the next call.
    eng::layers::set_name(8, "ZRTileMap");
    LogicUtils::ChangeLayerTo(&child->transform(), "ZRTileMap");
    // Only the subtree under the given transform changes; the root keeps layer 5.
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(grandchild->layer(), 8);
    LogicUtils::ChangeLayerTo(&root->transform(), "NoSuchLayer");  // refused, logged, unchanged
    EXPECT_EQ(root->layer(), 5);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "NoSuchLayer"));
    LogicUtils::ChangeLayerTo(nullptr, "UI");  // nothing to change
}

TEST_F(LogicUtilsTest, DisableAllCollidersSkipsInactiveDescendants) {
    auto root = eng::SceneObject::create("Root");
    auto& own = root->add<eng::Collider>();
    auto active = eng::SceneObject::create("Active", &root->transform());
    auto& shown = active->add<eng::Collider>();
    auto hidden = eng::SceneObject::create("Hidden", &root->transform());
    auto& kept = hidden->add<eng::Collider>();
    hidden->set_active(false);
    // The root's own collider is switched off along with those of active descendants.
    LogicUtils::DisableAllColliders(root.get());
    EXPECT_FALSE(own.enabled);
    EXPECT_FALSE(shown.enabled);
    EXPECT_TRUE(kept.enabled);
    LogicUtils::DisableAllColliders(nullptr);
}

TEST_F(LogicUtilsTest, GreyOutSharesOneMaterialPerCall) {
    // The grey material is built from this shader, so it has to exist before resources are used.
    builtin("BuildOut/Shaders/DefaultGray.shader", R"({"name":"UI/DefaultGray"})");
    init_resources();
    auto root = eng::SceneObject::create("Root");
    auto& own = root->add<eng::Image>();
    auto* label = &eng::SceneObject::create("Label", &root->transform())->add<eng::Text>();
    auto hidden = eng::SceneObject::create("Hidden", &root->transform());
    auto& hiddenImage = hidden->add<eng::Image>();
    hidden->set_active(false);

    LogicUtils::SetAllGray(*root, true);
    ASSERT_TRUE(own.material);
    EXPECT_EQ(own.material->shader_name, "UI/DefaultGray");
    // The image and the label share one material object, compared here by address and not by
    // contents.
    EXPECT_EQ(label->material.get(), own.material.get());
    EXPECT_FALSE(hiddenImage.material);  // inactive descendants are left alone

    // SetUI2Gray touches only the object's own graphic and makes a new material for it. The raw
    // pointer stays valid because the label still holds the first material.
    eng::Material* first = own.material.get();
    LogicUtils::SetUI2Gray(*root, true);
    EXPECT_NE(own.material.get(), first);
    EXPECT_TRUE(label->material);  // still shown, so still alive
    EXPECT_EQ(label->material.get(), first);

    // Turning grey off clears the material whichever of the two calls had set it.
    LogicUtils::SetAllGray(*root, false);
    EXPECT_FALSE(own.material);
    EXPECT_FALSE(label->material);

    auto bare = eng::SceneObject::create("Bare");
    LogicUtils::SetUI2Gray(*bare, true);  // no graphic: nothing to do
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(LogicUtilsTest, ClickTriggersAndUIEvents) {
    auto go = eng::SceneObject::create("Button");
    int clicks = 0, others = 0;
    std::vector<std::string> events;
    LogicCommon::AddUIEvent(*go, eng::EventTriggerType::PointerDown, [&](eng::PointerEventData& d) {
        events.push_back("down " + std::to_string(d.click_count));
    });
    // With false the handler is added beside the existing ones, so one click runs both this and
    // the next.
    LogicUtils::SetClickTrigger(*go, false, [&] { ++others; });
    LogicUtils::SetClickTrigger(*go, false, [&] { ++clicks; });
    eng::PointerEventData data;
    data.click_count = 2;
    eng::ui::execute(*go, eng::EventTriggerType::PointerClick, data);
    eng::ui::execute(*go, eng::EventTriggerType::PointerDown, data);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(events, std::vector<std::string>{"down 2"});

    // Overriding drops every earlier entry, of every kind.
    LogicUtils::SetClickTrigger(*go, true, [&] { clicks += 10; });
    eng::ui::execute(*go, eng::EventTriggerType::PointerClick, data);
    eng::ui::execute(*go, eng::EventTriggerType::PointerDown, data);
    // Only the overriding handler ran: 1 from before plus 10. The second press added no event,
    // because the press handler was dropped too.
    EXPECT_EQ(clicks, 11);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(events.size(), 1u);
    // Overriding empties the one trigger component and reuses it, so no second one appears.
    EXPECT_EQ(go->get_all<eng::EventTrigger>().size(), 1u);
}

TEST_F(LogicUtilsTest, ShowOnlyEditorHidesItsObjectOutsideTheEditor) {
    auto go = eng::SceneObject::create("EditorOnly");
    // The behaviour is added by its class name. Adding it does not hide the object; that happens
    // during the next frame step.
    HotBehaviourRef::AddHotBehaviour(*go, "ShowOnlyEditor");
    EXPECT_TRUE(go->active_self());
    step();
    EXPECT_FALSE(go->active_self());
}

}  // namespace
