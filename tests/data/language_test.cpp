// The client language, the text tables, the language adapters of labels, fonts
// and pictures, and the picture helpers.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/ZRClientLanguage.h"
#include "data/ZRLanguageBuiltin.h"
#include "data/ZRLanguageText.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "framework/HotBehaviourRef.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/support/scratch_db.h"

namespace {

namespace fs = std::filesystem;
using eng::LogLevel;

// Fixture for the language tests. Built-in assets are written as real files under device_root /
// "Resources", language databases under the persistent root, and the language is chosen through
// the stored preference followed by ZRClientLanguage::Initialize. Tests that load resources write
// their files first and call ZRResources::Init afterwards.
class LanguageTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        // The base set-up comes first because device_root is inherited and is used in the next
        // line.
        ScriptDomainTest::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
    }
    // Creates the missing folders first, since opening an output stream does not create them.
    void builtin(const std::string& rel, const std::string& content) {
        fs::path p = device_root / "Resources" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // A language database holding `rows` (key, text) in order.
    std::string language_db(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& name) {
        const std::string path = (persistent_root() / name).string();
        sqlite3* db = nullptr;
        sqlite3_stmt* insert = nullptr;
        // The checks here are EXPECT, not ASSERT: a fatal assertion returns without a value, which
        // does not compile in a function that returns a string.
        EXPECT_EQ(testing_support::OpenScratchDb(path, &db), SQLITE_OK);
        // The key column has no unique constraint, so a test can insert the same key twice.
        EXPECT_EQ(sqlite3_exec(db, "create table t_language_common(key text, name text)", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_prepare_v2(db, "insert into t_language_common values(?, ?)", -1, &insert, nullptr), SQLITE_OK);
        for (auto& [key, text] : rows) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and -1 reads it up to
            // the terminating zero.
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            // A statement that has been stepped must be reset before new values can be bound for
            // the next row.
            sqlite3_reset(insert);
        }
        // The statement is finalized before the close, because sqlite3_close refuses a connection
        // that still has open statements.
        sqlite3_finalize(insert);
        sqlite3_close(db);
        return path;
    }
    static void system_language(const std::string& name) {
        // Changes one field of a copy and puts the whole set back, so the other device facts keep
        // their values.
        eng::DeviceFacts f = eng::device::facts();
        f.system_language = name;
        eng::device::set_facts(f);
    }
    // Chooses tw through the stored preference.
    static void use_tw() {
        eng::Prefs::set_text(ZRClientLanguage::kPrefKey, "1");
        ZRClientLanguage::Initialize();
    }
    // The built-in store with two textures and their variants, and the list.
    void pictures() {
        // The files are empty, as the tests compare only texture names and identity. 1001 and a
        // have a tw variant, and 1002 has none.
        for (const char* t : {"cardHead/1001.png", "cardHead/1001@tw.png", "cardHead/1002.png", "a.png", "a@tw.png", "a@cn.png"})
            builtin(std::string("BuildOut/Textures/") + t, "");
        builtin(ZRResourcesHelper::languageImagePath,
                R"({"BuildOut/Textures/cardHead/1001@tw.png":1,"CommonAtlas/btn_ok@tw":1,"CommonAtlas/icon_a1@tw":1})");
        builtin("BuildOut/SpriteAtlas/CommonAtlas.spriteatlas", R"({"sprites":["btn_ok","btn_ok@tw","btn_no"]})");
        ZRResources::Init(ZRBundleType::Full);
    }
    // The reference outlives the temporary handle, so it is good only while the scene keeps the
    // object. Once the owner is destroyed it must not be used.
    static eng::RawImage& raw_image(const char* name) {
        return eng::SceneObject::create(name)->add<eng::RawImage>();
    }
};

// ---------------------------------------------------------------- choosing the language

TEST_F(LanguageTest, InitialChoice) {
    struct Case {
        const char* stored;  // null: no preference
        const char* system;
        Language expect;
        const char* stored_after;
        bool asks_system;
    };
    // Without a usable preference, ChineseSimplified and Chinese give cn, and the other system
    // names here give tw. The comparison with "0" and "1" is exact: " 1" is not trimmed. That row
    // would end in tw either way, so only asks_system shows that the stored text was rejected.
    std::vector<Case> table = {
        {nullptr, "English", Language::tw, "1", true},
        {nullptr, "ChineseSimplified", Language::cn, "0", true},
        {nullptr, "Chinese", Language::cn, "0", true},
        {nullptr, "ChineseTraditional", Language::tw, "1", true},
        {"0", "English", Language::cn, "0", false},
        {"1", "ChineseSimplified", Language::tw, "1", false},
        // Anything but "0" and "1" falls back to the system rule.
        {"abc", "ChineseSimplified", Language::cn, "0", true},
        {"7", "English", Language::tw, "1", true},
        {" 1", "English", Language::tw, "1", true},
    };
    for (auto& c : table) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / " + c.system);
        // The reset puts the language back to its starting value; without it the check before
        // Initialize would see the previous case's choice. Preferences are cleared separately,
        // then filled again for this case.
        eng::Engine::instance().reset();
        log->clear();
        eng::Prefs::delete_all();
        if (c.stored) eng::Prefs::set_text(ZRClientLanguage::kPrefKey, c.stored);
        system_language(c.system);
        // Before Initialize the language is cn, whatever the preference or the system says.
        EXPECT_EQ(ZRClientLanguage::CurrentLanguage(), Language::cn);
        ZRClientLanguage::Initialize();
        EXPECT_EQ(ZRClientLanguage::CurrentLanguage(), c.expect);
        // Initialize writes its choice back, so a missing or unknown preference is replaced: "abc"
        // on a simplified Chinese system becomes "0".
        EXPECT_EQ(eng::Prefs::get_text(ZRClientLanguage::kPrefKey), c.stored_after);
        // The log line appears only when the system language was consulted, so a valid preference
        // must leave it out.
        EXPECT_EQ(log->has(LogLevel::Info, std::string("systemLanguage:") + c.system), c.asks_system);
    }
    EXPECT_EQ(ZRClientLanguage::Code(Language::tw), "tw");
    EXPECT_EQ(ZRClientLanguage::ShowName(LanguageShow::Traditional), "中文繁體");
}

TEST_F(LanguageTest, ChangingLanguageOpensTheDatabaseFirst) {
    ZRClientLanguage::Initialize();  // the test device reports simplified Chinese
    ASSERT_EQ(ZRClientLanguage::CurrentLanguage(), Language::cn);
    const std::string missing = (persistent_root() / "config_tw.sqlite").string();
    // The failed open throws before anything is changed: both the current language and the stored
    // preference stay at cn, as the next two checks confirm.
    EXPECT_THROW(ZRClientLanguage::ChangeLanguage(Language::tw, missing), eng::Exception);
    EXPECT_EQ(ZRClientLanguage::CurrentLanguage(), Language::cn);
    EXPECT_EQ(eng::Prefs::get_text(ZRClientLanguage::kPrefKey), "0");
    // End is an enumerator but not a language that can be chosen, and it is reported as a bad
    // argument even though the path is missing as well.
    EXPECT_THROW(ZRClientLanguage::ChangeLanguage(Language::End, missing), eng::ArgumentOutOfRangeError);

    std::string db = language_db({{"1", "繁體"}}, "config_tw.sqlite");
    ZRClientLanguage::ChangeLanguage(Language::tw, db);
    EXPECT_EQ(ZRClientLanguage::CurrentLanguage(), Language::tw);
    EXPECT_EQ(eng::Prefs::get_text(ZRClientLanguage::kPrefKey), "1");
    // Texts are read by a separate call, made once the new database is open.
    ZRClientLanguage::LoadData();
    EXPECT_EQ(ZRClientLanguage::GetString("1"), "繁體");
}

// ---------------------------------------------------------------- text tables

TEST_F(LanguageTest, TableTextsByKey) {
    // Texts store a line break as backslash and "n".
    ZRSqlite::inst().Init(language_db(
        {{"1001", "第一行\\n第二行"}, {"1002", "plain"}, {"1003", "a\\nb\\nc"}, {"1002", "again"}}, "config_cn.sqlite"));
    // Neither opening the database nor choosing the language reads the texts, so the dictionary is
    // still null here.
    ZRClientLanguage::Initialize();
    EXPECT_EQ(ZRClientLanguage::clientDicts(), nullptr);
    EXPECT_EQ(ZRClientLanguage::GetString("1001"), "第一行\n第二行");
    EXPECT_EQ(ZRClientLanguage::GetString("1003"), "a\nb\nc");
    // The first GetString loaded the table. Key 1002 has two rows, and the later one, "again", is
    // kept.
    ASSERT_NE(ZRClientLanguage::clientDicts(), nullptr);
    // The script model's lookup goes through the table; a missing key comes back as it is.
    EXPECT_EQ(HotBehaviour::LANG(1002), "again");
    // LANG takes a number and looks it up as text, so the missing 9999 comes back as "9999".
    EXPECT_EQ(HotBehaviour::LANG(9999), "9999");
    // Keys are matched exactly: the trailing space makes this a different, missing key, and it is
    // returned with the space.
    EXPECT_EQ(ZRClientLanguage::GetString("1001 "), "1001 ");
    // A missing key is reported neither as an error nor as a warning.
    EXPECT_TRUE(log->texts(LogLevel::Error).empty());
    EXPECT_TRUE(log->texts(LogLevel::Warning).empty());

    // Each load replaces the table whole.
    ZRSqlite::inst().Init(language_db({{"2001", "new"}}, "config_tw.sqlite"));
    ZRClientLanguage::LoadData();
    EXPECT_EQ(ZRClientLanguage::GetString("1001"), "1001");
    EXPECT_EQ(ZRClientLanguage::GetString("2001"), "new");
}

TEST_F(LanguageTest, BuiltinTexts) {
    struct Case {
        const char* key;
        const char* cn;
        const char* tw;
    };
    const char* tip = "抵制不良游戏 拒绝盗版游戏 注意自我保护 谨防上当受骗 适度游戏益脑 沉迷游戏伤身 合理安排时间 享受健康生活";
    // Placeholders such as {0} come back unfilled; filling them is left to the caller. The two tip
    // keys share one text in cn and are empty in tw.
    std::vector<Case> table = {
        {ZRLanguageBuiltin::gameTip, tip, ""},
        {ZRLanguageBuiltin::loadingGameTip, tip, ""},
        {ZRLanguageBuiltin::netShut, "公子，敌方宵小切断了我们的网络，请点击确认重试！", "大人，敵方宵小切斷了我們的網絡，請點擊確認重試！"},
        {ZRLanguageBuiltin::staticDownloadFiles, "资源更新中({0}个文件,{1})...", "資源更新中({0}個文件,{1})..."},
        {ZRLanguageBuiltin::noRightGate, "没有找到延迟合适的gate", "沒有找到合適的gate"},
        {ZRLanguageBuiltin::loading, "加载中....", "加載中...."},
        {ZRLanguageBuiltin::aWeekAgo, "一周前", "一週前"},
        {ZRLanguageBuiltin::hour, "小时", "小時"},
        {ZRLanguageBuiltin::passwardLengthTooLongTip, "密码不大于30位！", "密码不大于30位！"},
        {ZRLanguageBuiltin::moreThanMaxNumOfConnect, "超过最大连接次数，请重启游戏或者联系客服", "超過最大連接次數，請重啟遊戲或者聯繫客服"},
        {ZRLanguageBuiltin::connecting, "正在连接...", "正在連接..."},
        {ZRLanguageBuiltin::disconnectToServerAndConnectAgain, "与服务器断开连接，重连中...", "與服務器斷開連接，重連中..."},
        {ZRLanguageBuiltin::exitGameTip, "是否退出游戏?", "是否退出遊戲?"},
        {ZRLanguageBuiltin::notInheritInterfaceTip, "接口未继承！", "接口為繼承！"},
        {ZRLanguageBuiltin::notInheritThirdInterfaceTip, "未继承第三方登陆接口！", "未繼承第三方接口！"},
        {ZRLanguageBuiltin::loginFailOrElsewhereLogin, "登录过期，点击确定自动回到登录界面", "登入失效，點擊確定自動回到登陸界面"},
        {ZRLanguageBuiltin::checkingVersion, "正在检测版本，请耐心等待...", "正在檢測版本，請耐心等待..."},
        {ZRLanguageBuiltin::initSdkFail, "SDK初始化失败，请点击重试！错误详情：", "SDK初始化失敗，請點擊重試！錯誤詳情："},
    };
    for (Language lang : {Language::cn, Language::tw}) {
        // Initialize has to follow the new preference in each round, because the language is taken
        // from the store only there.
        eng::Prefs::set_text(ZRClientLanguage::kPrefKey, lang == Language::cn ? "0" : "1");
        ZRClientLanguage::Initialize();
        for (auto& c : table) EXPECT_EQ(ZRLanguageBuiltin::GetLoadedString(c.key), lang == Language::cn ? c.cn : c.tw) << c.key;
        // An unknown key gives a marked text instead of the bare key, unlike the table lookup of
        // ZRClientLanguage. An empty key leaves just the prefix.
        EXPECT_EQ(ZRLanguageBuiltin::GetLoadedString("NOT_A_KEY"), "ERROR_KEY: NOT_A_KEY");
        EXPECT_EQ(ZRLanguageBuiltin::GetLoadedString(""), "ERROR_KEY: ");
    }
    // The member has a trailing underscore because return is a reserved word in C++; its value has
    // none.
    EXPECT_EQ(std::string(ZRLanguageBuiltin::return_), "RETURN");
    auto keys = ZRLanguageBuiltin::Keys();
    // The number of keys and their order are both pinned. Adding a key changes the 108, and adding
    // or moving one before CONFIRM also shifts index 62. The assertion stops the test before a
    // shorter list could be indexed out of range.
    ASSERT_EQ(keys.size(), 108u);
    EXPECT_EQ(keys.front(), "GAME_TIP");
    EXPECT_EQ(keys[62], "CONFIRM");
    EXPECT_EQ(keys.back(), "LINE_SCREEN_COMPLETED");
}

// No screen shows a key name: every key has a text of its own in both
// languages (only the health notices are empty, in traditional Chinese).
TEST_F(LanguageTest, EveryBuiltinKeyHasItsOwnText) {
    const std::set<std::string> emptyInTw{ZRLanguageBuiltin::gameTip, ZRLanguageBuiltin::loadingGameTip};
    for (Language lang : {Language::cn, Language::tw}) {
        eng::Prefs::set_text(ZRClientLanguage::kPrefKey, lang == Language::cn ? "0" : "1");
        ZRClientLanguage::Initialize();
        for (const std::string& key : ZRLanguageBuiltin::Keys()) {
            SCOPED_TRACE(key);
            const std::string text = ZRLanguageBuiltin::GetLoadedString(key);
            EXPECT_NE(text, key);
            EXPECT_EQ(text.find("ERROR_KEY"), std::string::npos);
            // Compares two conditions, so it works both ways: the two tips must be empty in tw,
            // and every other text, like all texts in cn, must not be.
            EXPECT_EQ(text.empty(), lang == Language::tw && emptyInTw.count(key) > 0);
        }
    }
}

// ---------------------------------------------------------------- labels, fonts and pictures

TEST_F(LanguageTest, LabelsFillFromTheTable) {
    ZRSqlite::inst().Init(language_db({{"7", "已翻译"}}, "config_cn.sqlite"));
    // Builds a label and returns what it shows. The shown text, the default and the index are all
    // set before attach, because attaching runs the replacement at once and the text is read back
    // without a step.
    auto label = [](const char* name, const char* shown, const char* def, const char* index) {
        eng::Ref<eng::SceneObject> go = eng::SceneObject::create(name);
        go->add<eng::Text>().text = shown;
        auto filler = std::make_shared<ZRLanguageText>();
        filler->set_defaultStr(def);
        filler->set_index(index);
        go->attach(filler);
        return go->get<eng::Text>()->text;
    };
    // The label is replaced only while it still shows its default. A does and gets the text of key
    // 7; B was changed to something else, so it keeps its text and a warning is logged.
    EXPECT_EQ(label("A", "默认", "默认", "7"), "已翻译");
    EXPECT_EQ(label("B", "改过", "默认", "7"), "改过");
    EXPECT_TRUE(log->has(LogLevel::Warning, "文字有变动，忽略自动替换文字，默认文本：默认，当前文本：改过"));
    // An empty index keeps the shown text and logs an error with the object's name. The exact list
    // below also proves that A and B logged no error.
    EXPECT_EQ(label("C", "默认", "默认", ""), "默认");
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{"error _index: C"});
    // Key 8 is not in the table, and since the lookup returns a missing key unchanged, the label
    // shows "8".
    EXPECT_EQ(label("D", "默认", "默认", "8"), "8");

    eng::Ref<eng::SceneObject> bare = eng::SceneObject::create("Bare");
    // With no Text on the object the component only warns, and its text() has no value.
    auto& lonely = bare->add<ZRLanguageText>();
    EXPECT_TRUE(log->has(LogLevel::Warning, "null text component"));
    EXPECT_EQ(lonely.text(), std::nullopt);
}

TEST_F(LanguageTest, TitleFontSwapsOnlyInTraditional) {
    // The content is a dummy; the test needs only the font's name, which comes from the file name
    // without the extension.
    builtin("BuildOut/Fonts/tw_Bakudai-Bold.ttf", "font");
    ZRResources::Init(ZRBundleType::Full);
    eng::Font cn_font("cn_PangMenZhengDao-Cu"), other("Arial");
    struct Case {
        bool tw;
        eng::Font* font;
        std::string expect;
    };
    // Only the one title font is swapped, and only in tw: Arial stays in tw, and the title font
    // stays in cn.
    std::vector<Case> table = {
        {true, &cn_font, "tw_Bakudai-Bold"},
        {true, &other, "Arial"},
        {false, &cn_font, "cn_PangMenZhengDao-Cu"},
    };
    for (auto& c : table) {
        eng::Prefs::set_text(ZRClientLanguage::kPrefKey, c.tw ? "1" : "0");
        ZRClientLanguage::Initialize();
        eng::Ref<eng::SceneObject> go = eng::SceneObject::create("T");
        // The object is inactive while the component is added, so the font can be set before the
        // creation step that looks at it. With an active object the swap would run with no font
        // assigned.
        go->set_active(false);
        auto& text = go->add<HotText>();
        text.font = eng::Ref<eng::Font>(c.font);
        go->set_active(true);  // created: the swap runs
        ASSERT_TRUE(text.font);
        EXPECT_EQ(text.font->name(), c.expect);
    }
}

TEST_F(LanguageTest, LanguageImageInitAppliesTheFirstCompletePairOnlyInTraditional) {
    eng::Texture2D tex("tw_tex");
    eng::Sprite sprite("tw_sprite");
    for (bool tw : {false, true}) {
        eng::Prefs::set_text(ZRClientLanguage::kPrefKey, tw ? "1" : "0");
        ZRClientLanguage::Initialize();
        eng::Ref<eng::SceneObject> go = eng::SceneObject::create("Pictures");
        auto& raw = go->add<eng::RawImage>();
        auto& image = go->add<eng::Image>();
        // The script is created by its name, and its fields are filled by hand before step() lets
        // it run.
        auto script = std::dynamic_pointer_cast<LanguageImageInit>(HotBehaviourRef::AddHotBehaviour(*go, "LanguageImageInit"));
        ASSERT_TRUE(script);
        script->RawImage = eng::Ref<eng::RawImage>(&raw);
        script->texture = eng::Ref<eng::Texture2D>(&tex);
        script->Image = eng::Ref<eng::Image>(&image);
        script->Sprite = eng::Ref<eng::Sprite>(&sprite);
        step();
        // Both pairs are complete, but the texture pair comes first and ends the work, so the
        // sprite stays unset in both languages. In cn neither pair is applied.
        EXPECT_EQ(raw.texture.get(), tw ? &tex : nullptr);
        EXPECT_EQ(image.sprite.get(), nullptr);
    }
}

TEST_F(LanguageTest, PictureVariants) {
    pictures();
    ZRClientLanguage::Initialize();  // cn: the list is never read
    EXPECT_EQ(ZRResourcesHelper::LanguageImage(std::string("cardHead/1001.png"), 1), "cardHead/1001.png");
    EXPECT_EQ(ZRResourcesHelper::caheList(), nullptr);

    use_tw();
    // Type 1 takes a texture path and type 0 a sprite name together with its atlas. Type 2 gives
    // no result even for a sprite that has a variant.
    struct Case {
        std::optional<std::string> name;
        int type;
        std::optional<std::string> atlas;
        std::optional<std::string> expect;
    };
    std::vector<Case> table = {
        {"cardHead/1001.png", 1, std::nullopt, "cardHead/1001@tw.png"},
        {"BuildOut/Textures/cardHead/1001.png", 1, std::nullopt, "BuildOut/Textures/cardHead/1001@tw.png"},
        {"cardHead/1002.png", 1, std::nullopt, "cardHead/1002.png"},
        {"btn_ok", 0, "CommonAtlas", "btn_ok@tw"},
        {"btn_no", 0, "CommonAtlas", "btn_no"},
        {"btn_ok", 2, "CommonAtlas", std::nullopt},
        {std::nullopt, 1, std::nullopt, std::nullopt},
        {"ab", 1, std::nullopt, "ab"},
    };
    for (auto& c : table)
        EXPECT_EQ(ZRResourcesHelper::LanguageImage(c.name, c.type, c.atlas), c.expect) << c.name.value_or("(none)");
    // The lookups in tw have loaded the list, which stayed null under cn.
    ASSERT_NE(ZRResourcesHelper::caheList(), nullptr);

    // A substring match: a key for icon_a1 also matches icon_a.
    EXPECT_EQ(ZRResourcesHelper::LanguageImage(std::string("icon_a"), 0, std::string("CommonAtlas")), "icon_a@tw");
    // The atlas is part of the match: the icon_a1 entry belongs to CommonAtlas, so the same name
    // in CardAtlas finds nothing.
    EXPECT_EQ(ZRResourcesHelper::LanguageImage(std::string("icon_a"), 0, std::string("CardAtlas")), "icon_a");

    // Sprites and textures load their variants.
    EXPECT_EQ(ZRResourcesHelper::LoadSprite("CommonAtlas", "btn_ok")->name(), "btn_ok@tw");
    auto& raw = raw_image("Face");
    ZRResourcesHelper::LoadTextureToRawImage(&raw, "cardHead/1001.png");
    // The first load of a texture finishes in a later step, not inside the call.
    step();
    ASSERT_TRUE(raw.texture);
    EXPECT_EQ(raw.texture->name(), "1001@tw");

    auto& flag = raw_image("Flag");
    // This call finds a@tw although that picture is not in the list, so it does not depend on an
    // entry there.
    ZRClientLanguage::SetLanguageTexture(&flag, "BuildOut/Textures/a.png");
    step();
    ASSERT_TRUE(flag.texture);
    EXPECT_EQ(flag.texture->name(), "a@tw");
    EXPECT_TRUE(log->texts(LogLevel::Error).empty());
}

TEST_F(LanguageTest, TexturesOnRawImages) {
    pictures();
    ZRClientLanguage::Initialize();
    std::vector<std::string> calls;
    // Makes a callback that notes who was called and with which texture. The inner lambda copies
    // who, since the parameter is gone by the time the callback runs, while calls is shared by
    // reference.
    auto record = [&](const char* who) {
        return [&calls, who](eng::Ref<eng::Texture2D> t) { calls.push_back(std::string(who) + (t ? ":" + t->name() : ":none")); };
    };
    auto& rel = raw_image("Rel");
    auto& full = raw_image("Full");
    auto& gone = raw_image("Gone");
    auto& bad = raw_image("Bad");
    // Disabled on purpose, so that the check for enabled() below shows the load turning the widget
    // on.
    rel.set_enabled(false);
    // The final false concerns the object, not the widget: afterwards the image is enabled while
    // its owner is inactive.
    ZRResourcesHelper::LoadTextureToRawImage(&rel, "cardHead/1001.png", record("rel"), false);
    ZRResourcesHelper::LoadTextureToRawImage(&full, "BuildOut/Textures/cardHead/1001.png", record("full"));
    ZRResourcesHelper::LoadTextureToRawImage(&gone, "cardHead/1002.png", record("gone"));
    EXPECT_TRUE(calls.empty());
    // The owner is destroyed while its load is still pending. The load must then leave the widget
    // alone and skip the callback, so "gone" is absent from the calls below.
    eng::destroy_now(gone.owner());
    // An invalid path fails inside the call.
    ZRResourcesHelper::LoadTextureToRawImage(&bad, "cardHead/0.png", record("bad"));
    // The callback has already run with no texture, before any step and ahead of the three
    // requests made earlier.
    EXPECT_EQ(calls, std::vector<std::string>{"bad:none"});
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{"load texture failed, path:cardHead/0.png"});
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"bad:none", "rel:1001", "full:1001"}));
    // The short and the full path lead to one shared texture object, not to two copies.
    EXPECT_TRUE(rel.texture.same(full.texture));
    EXPECT_TRUE(rel.enabled());
    EXPECT_FALSE(rel.owner().active_self());

    // Cached: applied before the call returns.
    auto& again = raw_image("Again");
    ZRResourcesHelper::LoadTextureToRawImage(&again, "cardHead/1001.png");
    EXPECT_TRUE(again.texture.same(rel.texture));

    // A missing texture keeps the old one and reports in order.
    log->clear();
    ZRResourcesHelper::LoadTextureToRawImage(&again, "cardHead/9999.png", record("missing"));
    step();
    EXPECT_TRUE(again.texture.same(rel.texture));
    auto errors = log->texts(LogLevel::Error);
    // Guards the indexing below. The first of the three errors is only counted; the other two are
    // compared word for word.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[1], "load texture failed, subPath: cardHead/9999.png， containerPath: BuildOut/Textures/cardHead/9999.png");
    EXPECT_EQ(errors[2], "load texture failed, path:cardHead/9999.png");
    EXPECT_EQ(calls.back(), "missing:none");

    log->clear();
    // Even with no image to fill, the callback runs before the call returns, with no texture, so a
    // caller waiting for it is not left hanging.
    ZRResourcesHelper::LoadTextureToRawImage(nullptr, "cardHead/1001.png", record("null"));
    EXPECT_EQ(calls.back(), "null:none");
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{"null RawImage"});
}

TEST_F(LanguageTest, SpritesOnImages) {
    pictures();
    ZRClientLanguage::Initialize();
    eng::Sprite old("old");
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("Icon");
    auto& image = go->add<eng::Image>();
    // Starts each case from the old sprite, a disabled image, an inactive object and an empty log,
    // so that each effect of the next call can be seen.
    auto reset = [&] {
        image.sprite = eng::Ref<eng::Sprite>(&old);
        image.set_enabled(false);
        go->set_active(false);
        log->clear();
    };

    reset();
    ZRResourcesHelper::LoadSpriteToImage(&image, "CommonAtlas", "btn_no");
    // Sprites are set inside the call, so no step() is needed here.
    EXPECT_EQ(image.sprite->name(), "btn_no");
    EXPECT_TRUE(image.enabled());
    EXPECT_TRUE(go->active_self());

    // An atlas named "0" names nothing: the old sprite stays, silently.
    reset();
    ZRResourcesHelper::LoadSpriteToImage(&image, "0", "btn_no");
    EXPECT_EQ(image.sprite.get(), &old);
    EXPECT_TRUE(image.enabled());
    EXPECT_TRUE(go->active_self());
    EXPECT_TRUE(log->entries().empty());

    reset();
    ZRResourcesHelper::LoadSpriteToImage(&image, "CommonAtlas", "btn_maybe");
    EXPECT_EQ(image.sprite.get(), &old);
    // The image is switched on even though the sprite could not be loaded, and it goes on showing
    // the old one.
    EXPECT_TRUE(image.enabled());
    EXPECT_EQ(log->texts(LogLevel::Error).back(), "load sprite failed, atlasName:CommonAtlas spriteName:btn_maybe");

    reset();
    ZRResourcesHelper::LoadSpriteToImage(nullptr, "CommonAtlas", "btn_no");
    // The image and the renderer versions each log their own message for null and return normally.
    ZRResourcesHelper::LoadSpriteToRenderer(nullptr, "CommonAtlas", "btn_no");
    EXPECT_EQ(log->texts(LogLevel::Error), (std::vector<std::string>{"null image", "null render"}));
}

TEST_F(LanguageTest, TemplateScriptHostBindsItsReferences) {
    builtin("BuildOut/Textures/flag@tw.png", "");
    // The id "root" lets the script's RawImage field refer to a widget on the same object, while
    // texture names an asset by its path.
    builtin("BuildOut/UI/Flag.prefab", R"({"format":"zr.template/1","root":{"id":"root","name":"Flag","components":[
        {"type":"RawImage"},
        {"type":"HotBehaviourRef","hotBehaviourName":"LanguageImageInit",
         "_referencesObject":{"RawImage":{"ref":"root"},
                              "texture":{"asset":"BuildOut/Textures/flag@tw.png"}}}]}})");
    // The script applies its texture only in tw, so under cn the copy would stay empty and the
    // binding could not be seen.
    use_tw();
    ZRResources::Init(ZRBundleType::Full);
    auto proto = ZRResources::Load<eng::SceneObject>("BuildOut/UI/Flag.prefab");
    ASSERT_TRUE(proto);
    // The reference to "root" has to point at the copy's own widget. If it still led to the
    // prototype, the texture would land there and the last check would fail.
    auto copy = eng::instantiate(*proto);
    step();
    auto* raw = copy->get<eng::RawImage>();
    ASSERT_TRUE(raw->texture);
    EXPECT_EQ(raw->texture->name(), "flag@tw");
    EXPECT_TRUE(log->texts(LogLevel::Error).empty());
    // The prototype's own widget is untouched.
    EXPECT_FALSE(proto->get<eng::RawImage>()->texture);
}

}  // namespace
