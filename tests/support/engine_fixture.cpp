/*
 * Gives every test a private device folder, a reset engine and a log capture, then takes them down
 * again, so that tests sharing one process leave no files or registered classes to each other.
 */
#include "tests/support/engine_fixture.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "app/hooks/LayerHooks.h"
#include "engine/paths.h"
#include "engine/reflect.h"

namespace testing_support {

void EngineTest::SetUp() {
    classCount_ = eng::rt::Registry::get().types().size();
    // The process id keeps parallel test processes apart, and the counter keeps apart the tests
    // within one process.
    static std::atomic<int> counter{0};
    device_root = std::filesystem::temp_directory_path() /
                  ("zrclient-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(device_root);
    std::filesystem::create_directories(streaming_root());
    std::filesystem::create_directories(persistent_root());
    std::filesystem::create_directories(cache_root());
    eng::paths::set_roots(streaming_root(), persistent_root(), cache_root());
    eng::Engine::instance().reset();
    eng::log::set_default_sink(false);
    log = std::make_unique<eng::LogCapture>();
    // The hooks the application sets at start-up, so a lower layer tested
    // alone calls the features above it as in the application.
    RegisterLayerHooks();
}

void EngineTest::TearDown() {
    eng::Engine::instance().reset();
    // Cutting back to the size noted in SetUp drops just the types added since then.
    eng::rt::Registry::get().truncate(classCount_);
    log.reset();
    eng::log::set_default_sink(true);
    // With an error_code a failed removal does not throw out of tear-down.
    std::error_code ec;
    std::filesystem::remove_all(device_root, ec);
}

}  // namespace testing_support
