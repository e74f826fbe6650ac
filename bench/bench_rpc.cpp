// Request/reply round trips over loopback through RpcClient against the test
// peer, next to a raw asio echo of frames of the same sizes (the floor: one
// write and one read per direction, no framing, queues or frame loop).
#define ASIO_STANDALONE
#include <asio.hpp>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/runtime.h"
#include "net/RpcClient.h"
#include "tests/support/game_server_peer.h"

namespace {

using testing_support::GameServerPeer;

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

void BM_RpcRoundTrip(benchmark::State& state) {
    eng::Engine::instance().reset();
    eng::log::set_default_sink(false);
    GameServerPeer peer;
    RpcClient* rpc = RpcClient::inst();
    bool up = false;
    rpc->CreateTcpClient(peer.host(), peer.port(), "cn", [&] { up = true; }, nullptr);
    for (int i = 0; i < 100000 && !up; ++i) {
        eng::run_frame(0.001f);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!up) {
        state.SkipWithError("no connection");
        return;
    }
    const size_t n = static_cast<size_t>(state.range(0));
    const eng::Json data = state.range(1) ? Records(n) : Noise(n);
    for (auto _ : state) {
        bool done = false;
        rpc->Rpc("main.logic_bench.on_echo", data, [&](const eng::Json&) { done = true; },
                 [&](const std::string&) { done = true; });
        while (!done) eng::run_frame(0.0001f);
    }
    state.SetItemsProcessed(state.iterations());
    rpc->Reset();
    eng::Engine::instance().reset();
    eng::log::set_default_sink(true);
}

void BM_RawEchoRoundTrip(benchmark::State& state) {
    using asio::ip::tcp;
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    // The request frame: header, the record's other fields (about 200 bytes) and the body.
    const size_t size = static_cast<size_t>(state.range(0)) + 16 + 200;
    std::thread echo([&] {
        tcp::socket s(io);
        acceptor.accept(s);
        s.set_option(tcp::no_delay(true));
        std::string buf(size, '\0');
        std::error_code ec;
        while (!ec) {
            asio::read(s, asio::buffer(buf), ec);
            if (!ec) asio::write(s, asio::buffer(buf), ec);
        }
    });
    tcp::socket client(io);
    client.connect(acceptor.local_endpoint());
    client.set_option(tcp::no_delay(true));
    const std::string frame = Noise(size);
    std::string back(size, '\0');
    for (auto _ : state) {
        asio::write(client, asio::buffer(frame));
        asio::read(client, asio::buffer(back));
    }
    state.SetItemsProcessed(state.iterations());
    client.close();
    echo.join();
}

// Second argument: 0 noise (frames as large as the body), 1 compressible records.
BENCHMARK(BM_RpcRoundTrip)->Args({64, 0})->Args({60 * 1024, 0})->Args({60 * 1024, 1})->UseRealTime();
BENCHMARK(BM_RawEchoRoundTrip)->Arg(64)->Arg(60 * 1024)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
