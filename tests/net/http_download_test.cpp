// Downloads saved to a file against the local download service: progress,
// the announced length, time-outs, and what a failure leaves on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/http.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/real_time.h"

namespace {

using testing_support::DownloadService;
using testing_support::HttpPeer;

// Fetches a 200000-byte file from a local DownloadService with eng::http::Request and checks the
// state of the request and the files on disk. SetUp writes the file and starts the service; a test
// then sets a fault for the path, creates the request through Download and lets real time run
// until it is done. The time-out test for a text request talks to an HttpPeer that holds its
// answer instead.
class DownloadTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        served = device_root / "served";
        std::filesystem::create_directories(served);
        std::string bytes(200'000, '\0');
        // The pattern repeats after 251 bytes, a prime, so a lost or doubled block shows up in the
        // comparison: 4096 bytes shift it by 80 places.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
        std::ofstream(served / "pack.ab", std::ios::binary) << bytes;
        content = bytes;
        service = std::make_unique<DownloadService>(served);
        target = (persistent_root() / "pack.ab").string();
    }
    void TearDown() override {
        // The service goes first, in the reverse order of SetUp, because it serves a directory
        // below the fixture's device_root.
        service.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<eng::http::Request> Download(double stall = 0) {
        auto r = eng::http::Request::get(service->url() + "/pack.ab");
        r->save_to(target);
        if (stall > 0) r->set_stall_timeout(stall);
        return r;
    }
    bool Finish(const std::shared_ptr<eng::http::Request>& r, double seconds = 20) {
        return testing_support::run_real_time_until([&] { return r->done(); }, seconds);
    }

    std::filesystem::path served;
    std::string content;
    std::unique_ptr<DownloadService> service;
    std::string target;
};

TEST_F(DownloadTest, ProgressRisesMonotonicallyToOneAndTheFileIsWhole) {
    service->fault("/pack.ab", DownloadService::Fault::throttle(400'000));
    auto r = Download();
    std::vector<float> seen;
    ASSERT_TRUE(testing_support::run_real_time_until([&] {
        // Progress is sampled before done() is asked, so the last entry comes from the poll that
        // saw the end and can be compared with 1.
        seen.push_back(r->progress());
        return r->done();
    }, 20));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->bytes_expected(), static_cast<int64_t>(content.size()));
    EXPECT_EQ(r->bytes_received(), content.size());
    for (size_t i = 1; i < seen.size(); ++i) ASSERT_GE(seen[i], seen[i - 1]) << "at report " << i;
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }))
        << "a throttled download reports progress between 0 and 1";
    EXPECT_EQ(r->saved_path(), target);
    EXPECT_EQ(testing_support::svc::read_file(target), content);
    EXPECT_TRUE(r->body().empty());
    EXPECT_FALSE(std::filesystem::exists(target + ".part"));
}

TEST_F(DownloadTest, AFailedDownloadLeavesNothingUnderTheFinalName) {
    struct Case {
        const char* name;
        DownloadService::Fault fault;
        double stall;
        std::string error;
        bool timed_out;
    };
    const Case cases[] = {
        {"closed mid-body", DownloadService::Fault::cut(70'000), 0, "incomplete body", false},
        {"stalled mid-body", DownloadService::Fault::stall(70'000), 1, "stalled", true},
        {"error status", DownloadService::Fault::answer_status(500), 0, "500 Internal Server Error", false},
    };
    for (const auto& c : cases) {
        for (const bool existed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (existed ? ", over an older file" : ""));
            // Removing the target gives each of the six runs a known start; otherwise the "older"
            // file of one case would still be there for the next. Where it is put back, it must
            // survive the failure unchanged, so the target may be replaced only by a complete
            // download.
            std::filesystem::remove(target);
            if (existed) std::ofstream(target) << "older";
            service->fault("/pack.ab", c.fault);
            auto r = Download(c.stall);
            ASSERT_TRUE(Finish(r));
            EXPECT_EQ(r->error(), c.error);
            // A stall counts as a time-out, while a closed connection or an error status does not,
            // so callers can tell them apart without reading the error text.
            EXPECT_EQ(r->timed_out(), c.timed_out);
            EXPECT_EQ(r->saved_path(), "");
            EXPECT_FALSE(std::filesystem::exists(target + ".part"));
            if (existed) EXPECT_EQ(testing_support::svc::read_file(target), "older");
            else EXPECT_FALSE(std::filesystem::exists(target));
        }
    }
}

TEST_F(DownloadTest, TextGetEndsAtItsTimeOut) {
    HttpPeer silent;
    silent.queue(HttpPeer::Answer::hold(200, "late"));
    auto r = eng::http::Request::get(silent.url() + "/version.txt");
    r->set_timeout(0.3);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Finish(r, 10));
    EXPECT_EQ(r->error(), "timed out");
    EXPECT_TRUE(r->timed_out());
    // The lower bound shows that the request really waited; 250 ms leaves 50 ms of slack below the
    // 0.3 s limit for timer differences.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    silent.release();
}

}  // namespace
