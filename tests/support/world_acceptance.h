#pragma once
// The fixture of a whole-client acceptance against the development world: the
// local services on a world folder, the client's folder and settings under
// the build key the case names, the world's requests taken step by step, and,
// for a failed case, the log and the requests printed.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/ZRClient.h"
#include "net/NetLog.h"
#include "tests/support/acceptance.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"

namespace testing_support {

class WorldAcceptanceTest : public EngineTest, protected AcceptanceDriver {
protected:
    explicit WorldAcceptanceTest(std::array<uint8_t, 8> key) : key_(key) {}
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<LocalServices>(device_root / "world");
        steps = std::make_unique<RequestSteps>(services->game);
        client_root = device_root / "client";
        settings = device_root / "zrclient.json";
        DevWorld::write_client(client_root, {services->version.address()}, key_, settings);
    }
    void TearDown() override {
        if (HasFailure()) {
            NetLog::Flush();
            PrintOnFailure(*log, services->game);
        }
        client.reset();
        steps.reset();
        services.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root, settings;
    std::unique_ptr<ZRClient> client;
    std::unique_ptr<RequestSteps> steps;

private:
    std::array<uint8_t, 8> key_;
};

}  // namespace testing_support
