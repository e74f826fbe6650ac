// The cookie store over the device preferences: index, write-through, restart,
// per-player stores, refusals and storage failures.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Cookie.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using eng::Prefs;

// The tests look at a store from two sides: through Cookie, which answers from memory, and through
// Prefs, which shows what was written. A value lies under the cookie id, "#" and the key, as in
// "common#a"; the list of keys lies under "common#indexs", each key followed by a comma.
class CookieTest : public testing_support::EngineTest {
protected:
    // A restart of the client: statics go, the preferences file stays.
    void restart() { eng::Engine::instance().reset(); }

    // A store that is not open yields a marker instead of an empty list, so a check for an empty
    // store cannot pass because the store is missing.
    static std::vector<std::string> keys(const std::string& store) {
        const Cookie::Store* s = Cookie::GetAll().Find(store);
        return s ? s->Keys() : std::vector<std::string>{"(no store)"};
    }
};

TEST_F(CookieTest, IndexAndWriteThrough) {
    Cookie::InitCookiesPublic();
    EXPECT_TRUE(log->has(LogLevel::Info, "初始化cookie，类型是否是公共类型：True，cookieId：common"));
    Cookie::SetPublic("a", "1");
    Cookie::SetPublic("b", "2");
    // A second save of a key replaces its value but keeps its place in the index: the list stays
    // "a,b," and does not become "a,b,a,".
    Cookie::SetPublic("a", "3");
    EXPECT_EQ(Prefs::get_text("common#indexs"), "a,b,");
    EXPECT_EQ(Prefs::get_text("common#a"), "3");
    EXPECT_EQ(Prefs::get_text("common#b"), "2");
    EXPECT_EQ(Cookie::GetPublic("a", "d"), "3");
    EXPECT_EQ(Cookie::GetValue(true, "b"), "2");
    // GetValue takes no default and gives empty text for an absent key, so its result cannot tell
    // absent from stored empty; GetPublic can.
    EXPECT_EQ(Cookie::GetValue(true, "absent"), "");
}

TEST_F(CookieTest, TheSameValueWritesOnce) {
    Cookie::InitCookiesPublic();
    Cookie::SetPublic("k", "v");
    // Memory still holds "v" while the preference now differs, so a write by the next save would
    // show as the text changing back.
    Prefs::set_text("common#k", "changed behind the store");
    Cookie::SetPublic("k", "v");  // only compares
    EXPECT_EQ(Prefs::get_text("common#k"), "changed behind the store");
    Cookie::SetPublic("k", "w");
    EXPECT_EQ(Prefs::get_text("common#k"), "w");
}

TEST_F(CookieTest, ARestartRestoresExactlyTheIndexedKeys) {
    Cookie::InitCookiesPublic();
    Cookie::SetPublic("a", "1");
    Cookie::SetPublic("empty", "");
    Cookie::SetPublic("none", std::nullopt);
    // This preference has a valid name but no index entry, and only the index decides what is
    // loaded.
    Prefs::set_text("common#stray", "not in the index");
    restart();
    EXPECT_TRUE(Cookie::GetAll().Keys().empty());
    Cookie::InitCookiesPublic();
    EXPECT_EQ(keys("common"), (std::vector<std::string>{"a", "empty", "none"}));
    EXPECT_EQ(Cookie::GetPublic("a"), "1");
    EXPECT_EQ(Cookie::GetPublic("none", "d"), "");  // a none is stored as the empty text
    EXPECT_FALSE(Cookie::ExistPublic("stray"));
}

TEST_F(CookieTest, EmptyAndNoneValuesAreValues) {
    Cookie::InitCookiesPublic();
    Cookie::SetPublic("e", "");
    Cookie::SetPublic("n", std::nullopt);
    EXPECT_EQ(Cookie::GetPublic("e", "default"), "");
    // Within the run a none stays a none and still beats the default; only absence brings the
    // default in.
    EXPECT_EQ(Cookie::GetPublic("n", "default"), std::nullopt);
    EXPECT_EQ(Cookie::GetPublic("absent", "default"), "default");
    EXPECT_EQ(Cookie::GetPublic("absent"), std::nullopt);
    Cookie::SetPublic("n", std::nullopt);  // equal to what is held: nothing to write
    EXPECT_EQ(Prefs::get_text("common#indexs"), "e,n,");
}

TEST_F(CookieTest, PerPlayerStoresAreSeparate) {
    Cookie::InitCookiesPublic();
    Cookie::SetPublic("k", "public");
    Cookie::InitCookiesPrivate("1001");
    Cookie::SetPrivate("k", "first");
    Cookie::InitCookiesPrivate("1002");
    // The last id opened decides which store the private calls use, so the key saved for 1001 is
    // not seen here, though that store stays open.
    EXPECT_FALSE(Cookie::ExistPrivate("k"));
    Cookie::SetPrivate("k", "second");
    EXPECT_EQ(Prefs::get_text("1001#k"), "first");
    EXPECT_EQ(Prefs::get_text("1002#k"), "second");
    EXPECT_EQ(Cookie::GetPrivate("k"), "second");
    EXPECT_EQ(Cookie::GetPublic("k"), "public");
    EXPECT_EQ(Cookie::GetAll().Keys(), (std::vector<std::string>{"common", "1001", "1002"}));
    EXPECT_EQ(Cookie::GetCookieId(false), "1002");
}

TEST_F(CookieTest, UseBeforeTheStoresOpen) {
    EXPECT_FALSE(Cookie::ExistPublic("k"));
    EXPECT_EQ(Cookie::GetPublic("k", "d"), "d");
    EXPECT_EQ(Cookie::GetValue(true, "k"), "");
    EXPECT_EQ(log->count(LogLevel::Error, "cookie还未初始化！isPublic:True, cookieId:common"), 3);
    log->clear();

    EXPECT_EQ(Cookie::GetPrivateId(), std::nullopt);
    EXPECT_FALSE(Cookie::ExistPrivate("k"));
    EXPECT_EQ(Cookie::GetPrivate("k", "d"), "d");
    Cookie::SetPrivate("k", "v");
    EXPECT_EQ(log->count(LogLevel::Warning, "err! 还没有设置uid!"), 4);
    // All four private calls since the clear warn about the missing id, but only the three that
    // take a key add this error.
    EXPECT_EQ(log->count(LogLevel::Error, "error! cookieId："), 3);
    EXPECT_FALSE(Prefs::has_key("#k"));
    EXPECT_TRUE(Cookie::GetAll().Keys().empty());
}

TEST_F(CookieTest, KeysAndIdsThatWouldBreakTheIndexAreRefused) {
    Cookie::InitCookiesPublic();
    Cookie::SetPublic("ok", "1");
    // The index is cut at commas, so "a,b" would come back as two keys, and "indexs" would
    // overwrite the index itself.
    for (const char* key : {"", "a,b", ",", "indexs"}) {
        SCOPED_TRACE(key);
        log->clear();
        Cookie::SetPublic(key, "x");
        EXPECT_TRUE(log->has(LogLevel::Error, "error! cookie key"));
        EXPECT_FALSE(Cookie::ExistPublic(key));
    }
    EXPECT_EQ(Prefs::get_text("common#indexs"), "ok,");

    log->clear();
    Cookie::InitCookiesPrivate("x#a");
    Cookie::SetPrivate("b", "1");
    // Opening and saving are each refused. With "#" in an id, "x#a" with key "b" would share the
    // name "x#a#b" with id "x" and key "a#b".
    EXPECT_EQ(log->count(LogLevel::Error, "error! cookieId不能包含\"#\"：x#a"), 2);
    EXPECT_FALSE(Prefs::has_key("x#a#b"));
    EXPECT_FALSE(Prefs::has_key("x#a#indexs"));
    EXPECT_EQ(Cookie::GetAll().Keys(), std::vector<std::string>{"common"});
}

TEST_F(CookieTest, ASaveToAStoreNeverOpenedKeepsItsStoredKeys) {
    Prefs::set_text("common#indexs", "old,");
    Prefs::set_text("common#old", "1");
    // No store was opened first, so the save has to take in the stored index before writing; an
    // index of just "new," would lose "old" at the next start.
    Cookie::SetPublic("new", "2");
    EXPECT_EQ(Prefs::get_text("common#indexs"), "old,new,");
    restart();
    Cookie::InitCookiesPublic();
    EXPECT_EQ(Cookie::GetPublic("old"), "1");
    EXPECT_EQ(Cookie::GetPublic("new"), "2");
}

TEST_F(CookieTest, ClearWipesEveryPreference) {
    Prefs::set_int("unrelated", 5);
    Cookie::InitCookiesPublic();
    Cookie::SetPublic("a", "1");
    Cookie::InitCookiesPrivate("1001");
    Cookie::SetPrivate("b", "2");
    Cookie::Clear();
    for (const char* key : {"unrelated", "common#a", "common#indexs", "1001#b", "1001#indexs"})
        EXPECT_FALSE(Prefs::has_key(key)) << key;
    // The public store is present but empty after the wipe, while the private store and its id are
    // gone.
    EXPECT_EQ(Cookie::GetAll().Keys(), std::vector<std::string>{"common"});
    EXPECT_TRUE(keys("common").empty());
    log->clear();
    EXPECT_FALSE(Cookie::ExistPrivate("b"));
    EXPECT_TRUE(log->has(LogLevel::Warning, "err! 还没有设置uid!"));
    restart();
    EXPECT_FALSE(Prefs::has_key("common#a"));
}

TEST_F(CookieTest, JudgeModified) {
    EXPECT_FALSE(Cookie::JudgeModified());
    Cookie::InitCookiesPublic();
    EXPECT_TRUE(Cookie::JudgeModified());
    EXPECT_FALSE(Cookie::JudgeModified());
    Cookie::SetPublic("a", "1");
    // The repeated save changes nothing, yet must not take back the mark left by the first; asking
    // is what resets it.
    Cookie::SetPublic("a", "1");
    EXPECT_TRUE(Cookie::JudgeModified());
    Cookie::SetPublic("a", "1");
    EXPECT_FALSE(Cookie::JudgeModified());
}

TEST_F(CookieTest, AnUnusablePreferencesFileKeepsTheStoreInMemoryForTheRun) {
    // The persistent folder is a plain file: nothing can be stored below it.
    std::filesystem::remove_all(persistent_root());
    std::ofstream(persistent_root()) << "not a folder";
    log->clear();
    Cookie::InitCookiesPublic();
    Cookie::SetPublic("k", "v");
    EXPECT_EQ(Cookie::GetPublic("k"), "v");  // memory has it for the run
    EXPECT_EQ(log->count(LogLevel::Warning, "kept in memory for this run"), 1);
    EXPECT_FALSE(log->has(LogLevel::Error, "IOException: ")) << "said once, as a warning";

    std::filesystem::remove(persistent_root());
    // The folder must be usable again before the restart, which ends the run that kept values in
    // memory.
    std::filesystem::create_directories(persistent_root());
    restart();
    Cookie::InitCookiesPublic();
    // False here means no value at all; a stored empty text would count as true.
    EXPECT_FALSE(Cookie::GetPublic("k")) << "it never reached a file";
    Cookie::SetPublic("k", "v");
    restart();
    Cookie::InitCookiesPublic();
    EXPECT_EQ(Cookie::GetPublic("k"), "v");
}

}  // namespace
