// The protected credential store: sealed values by namespace and key that
// survive a restart, no value in the clear on disk, the device key's file,
// and the broken-file rule for a store, a value or a key that cannot be read.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/runtime.h"
#include "engine/secure_store.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::SecureStore;
namespace fs = std::filesystem;

// Because the store is reached through static calls, these tests see only what is on disk once the
// engine has been reset.
class SecureStoreTest : public testing_support::EngineTest {
protected:
    // Drops the engine's state but leaves the persistent folder, so the next store call has to
    // read its files again.
    void restart() { eng::Engine::instance().reset(); }
    fs::path file(const char* name) const { return persistent_root() / name; }
    // Binary mode and raw buffer iterators keep zero bytes and whitespace. A file that can't be
    // opened gives an empty string.
    static std::string bytes_of(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Every file below the persistent folder whose name starts with `prefix`.
    std::vector<fs::path> files_starting(const std::string& prefix) const {
        std::vector<fs::path> out;
        // Looks at direct entries only, in no set order. A prefix such as "secure.sqlite" also
        // takes in files whose names go on after it.
        for (const auto& e : fs::directory_iterator(persistent_root()))
            if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
        return out;
    }
    // Runs SQL on the closed store file, as another program would.
    void edit_store(const std::string& sql) {
        // The engine must let go of the file before a second connection writes to it, and the next
        // get then reads the edited rows.
        restart();
        sqlite3* db = nullptr;
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_EQ(sqlite3_open(file(SecureStore::kFileName).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

TEST_F(SecureStoreTest, ValuesByNamespaceAndKeySurviveARestart) {
    EXPECT_EQ(SecureStore::get("zrsdk", "alice"), std::nullopt);
    SecureStore::put("zrsdk", "alice", "pw-a");
    SecureStore::put("zrsdk_guest", "alice", "pw-g");
    SecureStore::put("zrsdk", "bob", "");
    SecureStore::put("zrsdk", "alice", "pw-a2");  // replaces
    restart();
    EXPECT_EQ(SecureStore::get("zrsdk", "alice"), "pw-a2");
    EXPECT_EQ(SecureStore::get("zrsdk_guest", "alice"), "pw-g");
    EXPECT_EQ(SecureStore::get("zrsdk", "bob"), "");  // an empty value is a value
    SecureStore::remove("zrsdk", "alice");
    // Removing an entry that was never put is quiet: the check on the error log at the end covers
    // it.
    SecureStore::remove("zrsdk", "nobody");
    restart();
    EXPECT_EQ(SecureStore::get("zrsdk", "alice"), std::nullopt);
    EXPECT_EQ(SecureStore::get("zrsdk_guest", "alice"), "pw-g");
    EXPECT_TRUE(log->texts(eng::LogLevel::Error).empty());
}

TEST_F(SecureStoreTest, NoValueIsOnDiskInTheClearAndTheKeyIsTheOwnersAlone) {
    const std::string marker = "s3cret-PW-marker";
    SecureStore::put("zrsdk", "alice", marker);
    // The marker is part of bob's value too, so one search covers both. Removing bob extends the
    // check to bytes a deleted row might leave in the file.
    SecureStore::put("zrsdk", "bob", marker + "2");
    SecureStore::remove("zrsdk", "bob");
    restart();
    for (const auto& p : files_starting("secure.sqlite"))
        EXPECT_EQ(bytes_of(p).find(marker), std::string::npos) << p;
    const fs::path key = file(SecureStore::kKeyFileName);
    EXPECT_EQ(fs::file_size(key), 32u);
    struct stat st{};
    ASSERT_EQ(::stat(key.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves group and others no access.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    for (const auto& e : log->entries()) EXPECT_EQ(e.text.find(marker), std::string::npos);
}

TEST_F(SecureStoreTest, AFileThatIsNoStoreIsKeptAsideAndTheStoreStartsEmpty) {
    SecureStore::put("zrsdk", "alice", "pw");
    restart();
    const std::string garbage(4096, 'x');
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the get.
    std::ofstream(file(SecureStore::kFileName), std::ios::binary | std::ios::trunc) << garbage;
    EXPECT_EQ(SecureStore::get("zrsdk", "alice"), std::nullopt);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "secure.sqlite"), 1);
    const auto kept = files_starting("secure.sqlite.broken-");
    ASSERT_EQ(kept.size(), 1u);
    // The file is set aside byte for byte, not repaired or cut.
    EXPECT_EQ(bytes_of(kept[0]), garbage);
    SecureStore::put("zrsdk", "alice", "pw2");
    EXPECT_EQ(SecureStore::get("zrsdk", "alice"), "pw2");
}

TEST_F(SecureStoreTest, AValueThatFailsItsCheckSetsTheStoreAside) {
    SecureStore::put("zrsdk", "alice", "pw-a");
    SecureStore::put("zrsdk", "bob", "pw-b");
    // One byte of alice's sealed value changed on disk (to another value
    // than its own: a sealed byte is 0 once in 256 stores).
    edit_store("UPDATE secrets SET sealed = CAST(substr(sealed, 1, 14) AS BLOB) || "
               "(CASE WHEN substr(sealed, 15, 1) = x'00' THEN x'01' ELSE x'00' END) || "
               "CAST(substr(sealed, 16) AS BLOB) WHERE key = 'alice'");
    // SQL's substr counts from 1: bytes 1 to 14 stay, byte 15 changes and the rest follows from
    // 16, so the sealed value keeps its length.
    EXPECT_EQ(SecureStore::get("zrsdk", "alice"), std::nullopt);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "fails its check"), 1);
    EXPECT_EQ(files_starting("secure.sqlite.broken-").size(), 1u);
    // Bob's row was not touched, but one failing value sets the whole file aside.
    EXPECT_EQ(SecureStore::get("zrsdk", "bob"), std::nullopt);  // the store starts empty
    SecureStore::put("zrsdk", "bob", "pw-b2");
    EXPECT_EQ(SecureStore::get("zrsdk", "bob"), "pw-b2");
}

TEST_F(SecureStoreTest, AValueOpensOnlyUnderItsOwnEntry) {
    SecureStore::put("zrsdk", "alice", "pw-a");
    SecureStore::put("zrsdk", "mallory", "x");
    // The copied bytes are intact and sealed under the same device key; only the entry they sit
    // under differs, so the seal must depend on the entry.
    edit_store("UPDATE secrets SET sealed = (SELECT sealed FROM secrets WHERE key = 'alice') WHERE key = 'mallory'");
    EXPECT_EQ(SecureStore::get("zrsdk", "mallory"), std::nullopt);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "fails its check"), 1);
}

TEST_F(SecureStoreTest, AKeyFileThatIsNoKeySetsTheStoreAsideWithIt) {
    SecureStore::put("zrsdk", "alice", "pw");
    restart();
    // Five bytes where a key has 32.
    std::ofstream(file(SecureStore::kKeyFileName), std::ios::binary | std::ios::trunc) << "short";
    EXPECT_EQ(SecureStore::get("zrsdk", "alice"), std::nullopt);
    EXPECT_EQ(files_starting("keystore.bin.broken-").size(), 1u);
    // Values sealed under the lost key can't be opened again, so the store goes aside with it.
    EXPECT_EQ(files_starting("secure.sqlite.broken-").size(), 1u);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "keystore.bin is not a key"));
    // The failed get has already written a new key, before anything is put.
    EXPECT_EQ(fs::file_size(file(SecureStore::kKeyFileName)), 32u);
    SecureStore::put("zrsdk", "alice", "pw2");
    restart();
    EXPECT_EQ(SecureStore::get("zrsdk", "alice"), "pw2");
}

}  // namespace
