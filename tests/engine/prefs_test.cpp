// Device preferences: kinds, defaults, durability across restarts and killed
// processes, storage that refuses writes, and a file that is not a database.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/error.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::Prefs;

class PrefsTest : public testing_support::EngineTest {
protected:
    // A restart of the client: statics go, the device's files stay.
    void restart() { eng::Engine::instance().reset(); }
};

TEST_F(PrefsTest, KindsAndDefaults) {
    EXPECT_FALSE(Prefs::has_key("n"));
    EXPECT_EQ(Prefs::get_int("n", 7), 7);
    EXPECT_EQ(Prefs::get_text("n", "d"), "d");

    Prefs::set_int("n", -5);
    Prefs::set_float("f", 0.1f);
    Prefs::set_text("t", "");
    EXPECT_TRUE(Prefs::has_key("n"));
    EXPECT_TRUE(Prefs::has_key("t"));  // an empty text is a value
    EXPECT_EQ(Prefs::get_int("n"), -5);
    EXPECT_EQ(Prefs::get_float("f"), 0.1f);
    EXPECT_EQ(Prefs::get_text("t", "d"), "");

    // A get of the wrong kind gives the default; a set of another kind replaces.
    EXPECT_EQ(Prefs::get_text("n", "d"), "d");
    EXPECT_EQ(Prefs::get_float("n", 2.f), 2.f);
    EXPECT_EQ(Prefs::get_int("f", 3), 3);
    Prefs::set_text("n", "now text");
    EXPECT_EQ(Prefs::get_int("n", 9), 9);
    EXPECT_EQ(Prefs::get_text("n"), "now text");
}

TEST_F(PrefsTest, EveryWriteSurvivesARestartWithoutSave) {
    const std::string awkward = "a'b\"c; DROP TABLE prefs; --";
    Prefs::set_int("i", 2147483647);
    Prefs::set_float("f", 1.0f / 3);
    Prefs::set_text("t", "中文\n第二行");
    Prefs::set_text(awkward, awkward);
    Prefs::set_text("gone", "x");
    Prefs::delete_key("gone");
    Prefs::set_int("replaced", 1);
    Prefs::set_text("replaced", "2");
    restart();
    EXPECT_EQ(Prefs::get_int("i"), 2147483647);
    EXPECT_EQ(Prefs::get_float("f"), 1.0f / 3);
    EXPECT_EQ(Prefs::get_text("t"), "中文\n第二行");
    EXPECT_EQ(Prefs::get_text(awkward), awkward);
    EXPECT_FALSE(Prefs::has_key("gone"));
    EXPECT_EQ(Prefs::get_text("replaced"), "2");
    EXPECT_TRUE(std::filesystem::exists(persistent_root() / Prefs::kFileName));
}

TEST_F(PrefsTest, ADeletedValueLeavesNoBytesOnceSaved) {
    const std::string marker = "px-legacy-marker";
    Prefs::set_text("keep", "k");
    Prefs::set_text("password", marker);
    Prefs::save();  // the value is in the file itself now
    Prefs::delete_key("password");
    Prefs::save();
    // Read while the client still runs: nothing of the value in the file or its log.
    for (const char* side : {"", "-wal"}) {
        std::ifstream in(persistent_root() / (std::string(Prefs::kFileName) + side), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find(marker), std::string::npos) << side;
    }
    restart();
    EXPECT_EQ(Prefs::get_text("keep"), "k");
    EXPECT_FALSE(Prefs::has_key("password"));
}

TEST_F(PrefsTest, DeleteAllSurvivesARestart) {
    Prefs::set_text("a", "1");
    Prefs::set_int("b", 2);
    Prefs::delete_all();
    EXPECT_FALSE(Prefs::has_key("a"));
    Prefs::set_text("c", "3");
    Prefs::save();
    restart();
    EXPECT_FALSE(Prefs::has_key("a"));
    EXPECT_FALSE(Prefs::has_key("b"));
    EXPECT_EQ(Prefs::get_text("c"), "3");
}

TEST_F(PrefsTest, AKilledProcessLosesNothing) {
    Prefs::set_text("before", "1");
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No save, no close, no destructors: the process just ends.
        Prefs::set_text("by child", "written");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    restart();
    EXPECT_EQ(Prefs::get_text("before"), "1");
    EXPECT_EQ(Prefs::get_text("by child"), "written");
}

// A file that cannot be opened at all leaves the values in memory for the
// run, with one warning: the run goes on, nothing reaches the file, and a
// restart on usable storage stores again.
TEST_F(PrefsTest, UnusableStorageKeepsTheValuesInMemoryForTheRun) {
    struct Case {
        const char* name;
        void (*spoil)(const std::filesystem::path& folder);
        void (*mend)(const std::filesystem::path& folder);
    };
    const Case cases[] = {
        {"a folder in the file's place",
         [](const std::filesystem::path& folder) {
             std::filesystem::remove_all(folder);
             std::filesystem::create_directories(folder / Prefs::kFileName / "x");
         },
         [](const std::filesystem::path& folder) { std::filesystem::remove_all(folder / Prefs::kFileName); }},
        {"the persistent folder a plain file",
         [](const std::filesystem::path& folder) {
             std::filesystem::remove_all(folder);
             std::ofstream(folder) << "not a folder";
         },
         [](const std::filesystem::path& folder) {
             std::filesystem::remove(folder);
             std::filesystem::create_directories(folder);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        Prefs::delete_all();
        restart();
        c.spoil(persistent_root());
        log->clear();
        EXPECT_EQ(Prefs::get_text("k", "d"), "d");
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "kept in memory for this run"), 1);
        EXPECT_FALSE(log->has(eng::LogLevel::Error, "The preferences file"));
        Prefs::set_text("k", "v");
        Prefs::set_int("n", 3);
        Prefs::delete_key("n");
        Prefs::save();
        EXPECT_EQ(Prefs::get_text("k"), "v");
        EXPECT_FALSE(Prefs::has_key("n"));
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "kept in memory for this run"), 1);

        c.mend(persistent_root());
        restart();
        EXPECT_FALSE(Prefs::has_key("k"));  // it never reached a file
        Prefs::set_text("k", "v");
        restart();
        EXPECT_EQ(Prefs::get_text("k"), "v");
    }
}

// A preferences file that is not a database (garbage, or cut short by a full
// disk) is kept aside and replaced: the client starts, with one error line.
TEST_F(PrefsTest, ABrokenFileIsKeptAsideAndReplaced) {
    struct Case {
        const char* name;
        void (*spoil)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"garbage", [](const std::filesystem::path& f) {
             std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(5000, 'x');
         }},
        {"cut to half", [](const std::filesystem::path& f) {
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
        {"cut inside the header", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 50); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        std::filesystem::remove_all(persistent_root());
        for (int i = 0; i < 20; ++i) Prefs::set_text("key " + std::to_string(i), std::string(1000, 'v'));
        restart();
        const auto file = persistent_root() / Prefs::kFileName;
        c.spoil(file);
        std::ifstream in(file, std::ios::binary);
        const std::string spoiled((std::istreambuf_iterator<char>(in)), {});
        log->clear();

        EXPECT_EQ(Prefs::get_text("key 1", "d"), "d");
        ASSERT_EQ(log->count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "was not a usable database"));
        Prefs::set_text("k", "v");

        std::vector<std::filesystem::path> kept;
        for (const auto& e : std::filesystem::directory_iterator(persistent_root()))
            if (const auto n = e.path().filename().string();
                n.starts_with("prefs.sqlite.broken-") && !n.ends_with("-wal") && !n.ends_with("-shm"))
                kept.push_back(e.path());
        ASSERT_EQ(kept.size(), 1u);
        std::ifstream aside(kept[0], std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), spoiled);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, kept[0].filename().string()));

        restart();
        EXPECT_EQ(Prefs::get_text("k"), "v");
        EXPECT_FALSE(Prefs::has_key("key 1"));
        EXPECT_EQ(log->count(eng::LogLevel::Error), 1);
    }
}

}  // namespace
