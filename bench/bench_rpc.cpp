// Request/reply round trips over loopback through RpcClient against the test
// peer, next to two floors for frames of the same sizes:
// - the raw asio echo: one write and one read per direction, no framing, queues
//   or frame loop;
// - the echo plus the codec the format mandates for a body this long: zlib at
//   the level the client uses and Base64, packed and unpacked at both ends.
// Each RPC case also reports its ratio to both floors (x_echo, x_echo_codec),
// measured in the same run.
#define ASIO_STANDALONE
#include <asio.hpp>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "engine/crypto.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "net/RpcClient.h"
#include "tests/support/game_server_peer.h"

namespace {

using testing_support::GameServerPeer;
using asio::ip::tcp;

// Printable noise (no quote or backslash): compression cannot shrink it, so
// the frame really is as large as the body.
std::string Noise(size_t n) {
    std::mt19937 rng(17);
    std::string s(n, ' ');
    for (auto& c : s) {
        c = static_cast<char>(0x23 + rng() % 0x5C);
        if (c == '\\') c = '!';
    }
    return s;
}

// Record-like text that compresses the way game data does.
std::string Records(size_t n) {
    std::string s;
    for (int i = 0; s.size() < n; ++i)
        s += "{id:" + std::to_string(10000 + i) + ",name:card_" + std::to_string(i % 97) + ",lv:" +
             std::to_string(i % 60) + ",star:" + std::to_string(i % 6) + "},";
    s.resize(n);
    return s;
}

std::string Body(size_t n, bool records) { return records ? Records(n) : Noise(n); }

// The record's other fields and the frame header, around the body.
constexpr size_t kEnvelope = 16 + 200;

std::string Pack(std::string_view plain) {
    return eng::crypto::base64_encode(*eng::crypto::zlib_compress(eng::as_bytes(plain)));
}
std::string Unpack(std::string_view text) {
    const auto plain = eng::crypto::zlib_inflate(*eng::crypto::base64_decode(text));
    return std::string(plain->begin(), plain->end());
}

// A loopback echo of length-prefixed messages. With `codec` the far end
// unpacks each message and packs it again before answering, as a server
// decoding and encoding a packed body would.
class Echo {
public:
    explicit Echo(bool codec) : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), client_(io_) {
        server_ = std::thread([this, codec] {
            tcp::socket s(io_);
            acceptor_.accept(s);
            s.set_option(tcp::no_delay(true));
            std::error_code ec;
            std::string buf;
            while (!ec) {
                uint32_t len = 0;
                asio::read(s, asio::buffer(&len, 4), ec);
                if (ec) break;
                buf.resize(len);
                asio::read(s, asio::buffer(buf), ec);
                if (ec) break;
                if (codec) buf = Pack(Unpack(std::string_view(buf).substr(16)));
                Send(s, buf, ec);
            }
        });
        client_.connect(acceptor_.local_endpoint());
        client_.set_option(tcp::no_delay(true));
    }
    ~Echo() {
        client_.close();
        server_.join();
    }
    // One round trip of a message; the answer lands in `back`.
    void RoundTrip(const std::string& message, std::string& back) {
        std::error_code ec;
        Send(client_, message, ec);
        uint32_t len = 0;
        asio::read(client_, asio::buffer(&len, 4));
        back.resize(len);
        asio::read(client_, asio::buffer(back));
    }

private:
    static void Send(tcp::socket& s, const std::string& m, std::error_code& ec) {
        const uint32_t len = static_cast<uint32_t>(m.size());
        std::array<asio::const_buffer, 2> parts{asio::buffer(&len, 4), asio::buffer(m)};
        asio::write(s, parts, ec);
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    tcp::socket client_;
    std::thread server_;
};

// One floor round trip: the raw echo of a frame as large as the request, or the
// codec floor: pack, echo (unpacked and packed again there), unpack.
struct Floor {
    Floor(size_t n, bool records, bool codec)
        : codec(codec), plain(Body(n, records)), echo(codec), frame(codec ? std::string() : Noise(n + kEnvelope)) {}
    void Run() {
        if (!codec) {
            echo.RoundTrip(frame, back);
            return;
        }
        const std::string message = std::string(16, '\0') + Pack(plain);
        echo.RoundTrip(message, back);
        benchmark::DoNotOptimize(Unpack(back));
    }
    bool codec;
    std::string plain;
    Echo echo;
    std::string frame;
    std::string back;
};

double FloorNanos(size_t n, bool records, bool codec, double seconds) {
    Floor f(n, records, codec);
    f.Run();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int runs = 0;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        f.Run();
        ++runs;
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / runs;
}

void BM_RpcRoundTrip(benchmark::State& state) {
    eng::Engine::instance().reset();
    eng::log::set_default_sink(false);
    const size_t n = static_cast<size_t>(state.range(0));
    const bool records = state.range(1) != 0;
    {
        GameServerPeer peer;
        peer.set_recording(false);
        RpcClient* rpc = RpcClient::inst();
        bool up = false;
        rpc->CreateTcpClient(peer.host(), peer.port(), "cn", [&] { up = true; }, nullptr);
        // Frames that follow real time while the peer accepts, so a slow machine
        // cannot run the connect into its time-out.
        using Clock = std::chrono::steady_clock;
        const auto give_up = Clock::now() + std::chrono::seconds(10);
        for (auto last = Clock::now(); !up && Clock::now() < give_up;) {
            const auto now = Clock::now();
            eng::run_frame(std::chrono::duration<float>(now - last).count());
            last = now;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (!up) {
            state.SkipWithError("no connection");
            eng::log::set_default_sink(true);
            return;
        }
        const eng::Json data = Body(n, records);
        const auto start = Clock::now();
        for (auto _ : state) {
            bool done = false;
            rpc->Rpc("main.logic_bench.on_echo", data, [&](const eng::Json&) { done = true; },
                     [&](const std::string&) { done = true; });
            // Frames back to back, each as long as the real time it follows;
            // between them the other threads may run (on a loaded machine a
            // spinning frame loop would take their core).
            for (auto last = Clock::now(); !done;) {
                const auto now = Clock::now();
                eng::run_frame(std::chrono::duration<float>(now - last).count());
                last = now;
                if (!done) std::this_thread::yield();
            }
        }
        const double rpcNanos =
            std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(state.iterations());
        rpc->Reset();
        eng::Engine::instance().reset();
        state.counters["x_echo"] = rpcNanos / FloorNanos(n, records, false, 0.3);
        if (n > 1024) state.counters["x_echo_codec"] = rpcNanos / FloorNanos(n, records, true, 0.3);
    }
    state.SetItemsProcessed(state.iterations());
    eng::log::set_default_sink(true);
}

void BM_RawEchoRoundTrip(benchmark::State& state) {
    Floor f(static_cast<size_t>(state.range(0)), false, false);
    for (auto _ : state) f.Run();
    state.SetItemsProcessed(state.iterations());
}

void BM_EchoCodecRoundTrip(benchmark::State& state) {
    Floor f(static_cast<size_t>(state.range(0)), state.range(1) != 0, true);
    for (auto _ : state) f.Run();
    state.SetItemsProcessed(state.iterations());
}

// Second argument: 0 noise (frames as large as the body), 1 compressible records.
BENCHMARK(BM_RpcRoundTrip)->Args({64, 0})->Args({60 * 1024, 0})->Args({60 * 1024, 1})->UseRealTime();
BENCHMARK(BM_RawEchoRoundTrip)->Arg(64)->Arg(60 * 1024)->UseRealTime();
BENCHMARK(BM_EchoCodecRoundTrip)->Args({60 * 1024, 0})->Args({60 * 1024, 1})->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
