#pragma once
// Every test starts from a clean engine, records the log, and gets a device of
// its own: fresh streaming-assets, persistent-data and cache folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of the client's usual length (1/45 s) unless told otherwise.
    void step(int frames = 1, float dt = 1.0f / 45) { eng::run_frames(frames, dt); }

    // The device folders of this test (removed at tear-down).
    std::filesystem::path device_root;
    std::filesystem::path streaming_root() const { return device_root / "StreamingAssets"; }
    std::filesystem::path persistent_root() const { return device_root / "PersistentData"; }
    std::filesystem::path cache_root() const { return device_root / "Cache"; }

    std::unique_ptr<eng::LogCapture> log;

private:
    // The classes a test registers leave with it, so a test's own classes
    // never reach the next one run in the same process.
    size_t classCount_ = 0;
};

}  // namespace testing_support
