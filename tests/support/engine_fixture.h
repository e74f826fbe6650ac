#pragma once
// Every test starts from a clean engine and records the log.
#include <gtest/gtest.h>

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

    std::unique_ptr<eng::LogCapture> log;
};

}  // namespace testing_support
