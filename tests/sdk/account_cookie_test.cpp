// The accounts stored on this device: names in the preferences, passwords in
// the protected store, the passwords earlier versions left in the preferences
// moved out of them, and broken files or lists met with a clear error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/secure_store.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::Prefs;
using Cookie = ZRSDKUIManager::LoginCookie;
using Names = std::vector<std::string>;

// Saves and reads accounts through ZRSDKUIManager while checking both places behind it, the
// preferences for the names and the protected store for the passwords. A restart between writing
// and reading makes the answer come from disk and not from memory. Older layouts are planted
// directly in the preferences, and the next GetLoginCookie moves them. Raw file bytes are searched
// too, since a key that is gone does not prove that its text is.
class AccountCookieTest : public testing_support::EngineTest {
protected:
    void restart() { eng::Engine::instance().reset(); }
    // A file that does not exist reads as an empty string, so a log file that was never created
    // passes the search.
    std::string bytes_of(const std::string& name) const {
        std::ifstream in(persistent_root() / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // No byte of the text in the preferences or the store, their logs included.
    void ExpectNowhereOnDisk(const std::string& text) {
        // SQLite can leave deleted text in free pages or in its write-ahead log, which is why the
        // files are searched as bytes instead of by query.
        for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "secure.sqlite", "secure.sqlite-wal"})
            EXPECT_EQ(bytes_of(f).find(text), std::string::npos) << f;
    }
    void ExpectNowhereInTheLog(const std::string& text) {
        for (const auto& e : log->entries()) EXPECT_EQ(e.text.find(text), std::string::npos) << e.text;
    }
};

TEST_F(AccountCookieTest, TheLastSavedComesLastWithItsPassword) {
    ZRSDKUIManager::SaveLoginCookie(false, "a", "pa");
    ZRSDKUIManager::SaveLoginCookie(false, "b", "pb");
    // Saving a listed name again moves it to the end and replaces its password: a, then a b, then
    // b a. Names and passwords are returned as parallel lists, so both must change order together.
    ZRSDKUIManager::SaveLoginCookie(false, "a", "pa2");
    ZRSDKUIManager::SaveLoginCookie(true, "g", "");
    restart();
    const Cookie c = ZRSDKUIManager::GetLoginCookie(false);
    EXPECT_EQ(c.usernames, (Names{"b", "a"}));
    EXPECT_EQ(c.passwords, (Names{"pb", "pa2"}));
    EXPECT_EQ(Prefs::get_text("zrsdk_usernames"), R"(["b","a"])");
    const Cookie g = ZRSDKUIManager::GetLoginCookie(true);
    EXPECT_EQ(g.usernames, Names{"g"});
    EXPECT_EQ(g.passwords, Names{""});
    EXPECT_EQ(Prefs::get_text("zrsdk_guest_usernames"), R"(["g"])");
    EXPECT_EQ(eng::SecureStore::get("zrsdk", "a"), "pa2");
    EXPECT_EQ(eng::SecureStore::get("zrsdk_guest", "g"), "");
    ExpectNowhereOnDisk("pa2");
}

TEST_F(AccountCookieTest, LegacyPasswordsLeaveThePreferences) {
    for (bool guest : {false, true}) {
        SCOPED_TRACE(guest);
        // Two old layouts are met for each kind of account: a pair of lists under p, and a single
        // name and password under l. The single pair joins after the lists, which gives x, y.
        const std::string p = guest ? "zrsdk_guest_" : "zrsdk_", l = guest ? "guest_" : "";
        Prefs::set_text(p + "usernames", R"(["x"])");
        Prefs::set_text(p + "passwords", R"(["px-legacy"])");
        Prefs::set_text(l + "username", "y");
        Prefs::set_text(l + "password", "py-legacy");
        // Saved so that the old passwords really reach the file before the move; otherwise the
        // byte search at the end would pass without testing anything.
        Prefs::save();
        restart();
        const Cookie c = ZRSDKUIManager::GetLoginCookie(guest);
        EXPECT_EQ(c.usernames, (Names{"x", "y"}));
        EXPECT_EQ(c.passwords, (Names{"px-legacy", "py-legacy"}));
        EXPECT_FALSE(Prefs::has_key(p + "passwords"));
        EXPECT_FALSE(Prefs::has_key(l + "password"));
        // The old keys are gone by now, so this second read can only be answered from the
        // protected store.
        restart();
        EXPECT_EQ(ZRSDKUIManager::GetLoginCookie(guest).passwords, (Names{"px-legacy", "py-legacy"}));
    }
    ExpectNowhereOnDisk("px-legacy");
    ExpectNowhereOnDisk("py-legacy");
    ExpectNowhereInTheLog("legacy");
}

TEST_F(AccountCookieTest, ALegacyPasswordOfAListedNameMovesTooButNeverOverAStoredOne) {
    ZRSDKUIManager::SaveLoginCookie(false, "x", "px-new");
    ZRSDKUIManager::SaveLoginCookie(false, "y", "");
    eng::SecureStore::remove("zrsdk", "y");  // listed, no password stored
    // The old list is matched to the names by position: px-old belongs to x and py-old to y. Only
    // y lacks a stored password, so only py-old is taken; px-old and px-older are dropped, yet
    // still erased.
    Prefs::set_text("zrsdk_passwords", R"(["px-old","py-old"])");
    Prefs::set_text("username", "x");
    Prefs::set_text("password", "px-older");
    const Cookie c = ZRSDKUIManager::GetLoginCookie(false);
    EXPECT_EQ(c.usernames, (Names{"x", "y"}));
    EXPECT_EQ(c.passwords, (Names{"px-new", "py-old"}));
    EXPECT_FALSE(Prefs::has_key("zrsdk_passwords"));
    EXPECT_FALSE(Prefs::has_key("password"));
    for (const char* old : {"px-old", "py-old", "px-older"}) ExpectNowhereOnDisk(old);
}

TEST_F(AccountCookieTest, ABrokenStoreKeepsTheNamesAndForgetsThePasswords) {
    ZRSDKUIManager::SaveLoginCookie(false, "a", "pa");
    restart();
    // The file is overwritten after the restart and before the next read, so the store meets the
    // damage when it opens.
    std::ofstream(persistent_root() / eng::SecureStore::kFileName, std::ios::binary | std::ios::trunc)
        << std::string(2048, 'z');
    // The name survives because it lives in the preferences; its password reads as empty. The
    // damaged file is renamed and not deleted, and a new store takes its place, so the save below
    // works.
    const Cookie c = ZRSDKUIManager::GetLoginCookie(false);
    EXPECT_EQ(c.usernames, Names{"a"});
    EXPECT_EQ(c.passwords, Names{""});
    EXPECT_EQ(log->count(eng::LogLevel::Error, "secure.sqlite"), 1);
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(persistent_root()))
        kept = kept || e.path().filename().string().starts_with("secure.sqlite.broken-");
    EXPECT_TRUE(kept);
    ZRSDKUIManager::SaveLoginCookie(false, "a", "pa2");  // typed once more
    EXPECT_EQ(ZRSDKUIManager::GetLoginCookie(false).passwords, Names{"pa2"});
}

TEST_F(AccountCookieTest, ANameListThatIsNoListIsKeptAside) {
    Prefs::set_text("zrsdk_usernames", "{");
    EXPECT_TRUE(ZRSDKUIManager::GetLoginCookie(false).usernames.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "zrsdk_usernames"));
    EXPECT_EQ(Prefs::get_text("zrsdk_usernames.corrupt"), "{");
    // A later save starts a fresh list and must leave the copy set aside untouched.
    ZRSDKUIManager::SaveLoginCookie(false, "a", "");
    EXPECT_EQ(Prefs::get_text("zrsdk_usernames"), R"(["a"])");
    EXPECT_EQ(Prefs::get_text("zrsdk_usernames.corrupt"), "{");
}

TEST(AccountCookieTexts, ListsAndHiddenPhones) {
    // Elements that are not strings are turned into text, and null becomes an empty string, so
    // positions in parallel lists do not shift. Anything but a complete array gives an empty list.
    EXPECT_EQ(ZRSDKUIManager::DeserializeListString(R"(["a",1,true,null])"), (Names{"a", "1", "True", ""}));
    for (const char* bad : {"", "{", R"({"a":1})", "7", "[1,"}) EXPECT_TRUE(ZRSDKUIManager::DeserializeListString(bad).empty()) << bad;
    // The last four characters are replaced by stars. With four or fewer nothing else is left, so
    // short input shows none of its digits; eleven digits keep their first seven.
    EXPECT_EQ(ZRSDKUIManager::GetHidedPhone("123"), "****");
    EXPECT_EQ(ZRSDKUIManager::GetHidedPhone("1234"), "****");
    EXPECT_EQ(ZRSDKUIManager::GetHidedPhone("13812345678"), "1381234****");
}

}  // namespace
