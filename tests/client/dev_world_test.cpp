// The development world's writers on a storage without room: each throws with
// its reason, and no scratch file or folder of theirs stays behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/engine_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/local_services.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DevWorld;
namespace svc = testing_support::svc;

// TMPDIR pointed at a folder of the test for its life.
class TempFolder {
public:
    // Copies the old value before changing it, because the pointer from getenv may not survive
    // setenv. The variable belongs to the whole process, so it affects all code that runs
    // meanwhile.
    explicit TempFolder(const fs::path& folder) {
        if (const char* old = std::getenv("TMPDIR")) saved_ = old;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    // A variable that was not set before is removed again, not left behind as empty.
    ~TempFolder() {
        if (saved_) setenv("TMPDIR", saved_->c_str(), 1);
        else unsetenv("TMPDIR");
    }
    // A copy would restore the variable a second time, possibly too early.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

private:
    std::optional<std::string> saved_;
};

class DevWorldTest : public testing_support::EngineTest {};

TEST_F(DevWorldTest, AWriterThatFailsThrowsItsReasonAndLeavesNoScratchBehind) {
    struct Case {
        // Also used as the folder name under `device_root`, so it must be unique and valid as a
        // path.
        const char* name;
        std::function<void(const fs::path& folder)> write;
        const char* reason;
        bool scratch = true;  // false: the file written in part is the caller's
    };
    const Case cases[] = {
        {"the world database on a full temp folder", [](const fs::path&) { DevWorld::config_database("cn"); },
         "cannot fill the world database"},
        {"a scratch folder whose writer fails",
         [](const fs::path& folder) {
             // The small file goes first, so a nested folder and a partly written file both exist
             // when the 16384 bytes exceed the 8192 limit.
             svc::written_files(folder / "templates.tmp", [](const fs::path& scratch) {
                 svc::write_file(scratch / "a" / "b.txt", "x");
                 svc::write_file(scratch / "big.bin", std::string(16384, 'b'));
             });
         },
         "big.bin: File too large"},
        {"a world file", [](const fs::path& folder) { svc::write_file(folder / "w.bin", std::string(16384, 'w')); },
         "w.bin: File too large", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = device_root / c.name;
        fs::create_directories(folder);
        const TempFolder temp(folder);
        // Stays empty when nothing is thrown, so the search for the reason fails and the message
        // says so.
        std::string what;
        {
            // The limit ends with this block, before the results are checked.
            testing_support::FileSizeLimit full(8192);
            try {
                c.write(folder);
            } catch (const std::exception& e) {
                what = e.what();
            }
        }
        EXPECT_NE(what.find(c.reason), std::string::npos) << (what.empty() ? "nothing thrown" : what);
        if (c.scratch) {
            // The streamed path is only evaluated on failure, when the folder has at least one
            // entry to name.
            EXPECT_TRUE(fs::is_empty(folder)) << fs::begin(fs::directory_iterator(folder))->path();
        }
    }
}

}  // namespace
