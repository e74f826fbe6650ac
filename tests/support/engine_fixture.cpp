#include "tests/support/engine_fixture.h"

namespace testing_support {

void EngineTest::SetUp() {
    eng::Engine::instance().reset();
    eng::log::set_default_sink(false);
    log = std::make_unique<eng::LogCapture>();
}

void EngineTest::TearDown() {
    eng::Engine::instance().reset();
    log.reset();
    eng::log::set_default_sink(true);
}

}  // namespace testing_support
