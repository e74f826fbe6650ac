#pragma once
// A real game server for tests, on 127.0.0.1 (or ::1) port 0, with its own
// reading of the wire format written from the protocol's layout table, apart
// from the client's code, so a fault both sides shared could not hide.
//
// It decodes every frame the client sends, answers requests by command (now,
// later, never, with a field left out, twice), sends heartbeats, pushes, server
// requests and raw bytes, drops connections, stops and resumes listening on the
// same port, holds connects in the listen queue, and joins sharded payloads.
// Everything runs on the peer's own thread; the calls here are thread-safe.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"

namespace testing_support {

namespace wire {
inline constexpr uint8_t kVersion = 102;
inline constexpr uint8_t kCheckInit = 0x5A;  // shared with the client's build
inline constexpr uint8_t kSeed = 0x6B;
inline constexpr uint32_t kMaxFrame = 81920;
inline constexpr uint32_t kHeader = 16;

// XOR scramblers by crypt type: 1 every byte ^ seed; 2 a key from the seed
// running 1..254; anything else unchanged. Both undo themselves.
std::string scramble(std::string_view body, uint8_t crypt);
// Init byte XOR the frame's bytes from offset 2 on.
uint8_t check_code(std::string_view frame);

std::string base64(std::string_view bytes);
std::optional<std::string> unbase64(std::string_view text);
std::string deflate(std::string_view bytes);
std::optional<std::string> inflate(std::string_view bytes);

struct Build {
    uint16_t main = 0;
    uint16_t sub = 0;
    uint8_t crypt = 2;
    bool compress = false;  // zlib + Base64 the text first, compress type 1
    uint8_t version = kVersion;
    uint32_t reserved = 0;
    std::optional<uint32_t> total;  // a lying length
    bool bad_check = false;
};
std::string frame(const Build& b, std::string_view text);
// A server message as the server sends it: texts over 1024 bytes go packed
// when that does not make them longer (compressed once).
std::string message_frame(uint16_t main, uint16_t sub, std::string_view text);

struct Frame {
    uint8_t version = 0, check = 0, compress = 0, crypt = 0;
    uint16_t main = 0, sub = 0;
    uint32_t total = 0, reserved = 0;
    bool check_ok = false;
    std::string raw;   // the whole frame as it arrived
    std::string text;  // unscrambled and, for compress type 1, inflated
};
// Takes the frame at the front of buf; none while incomplete. A header that
// cannot be framed throws std::runtime_error.
std::optional<Frame> take(std::string& buf);
}  // namespace wire

class GameServerPeer {
public:
    struct Rule {
        enum class Kind { Now, Later, Never, Twice, Missing };
        Rule() = default;
        explicit Rule(Kind k, std::string err = {}, std::optional<eng::Json> d = std::nullopt, std::string miss = {})
            : kind(k), errmsg(std::move(err)), data(std::move(d)), missing(std::move(miss)) {}
        Kind kind = Kind::Now;
        std::string errmsg;
        std::optional<eng::Json> data;  // none: the request's data comes back
        std::string missing;            // the reply field left out (Missing)
    };

    explicit GameServerPeer(bool v6 = false);
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    int port() const { return port_; }
    std::string host() const { return v6_ ? "::1" : "127.0.0.1"; }

    // How requests of a command are answered (default: Now, data echoed).
    void reply(const std::string& rpcCmd, Rule rule);
    // A computed rule: the handler takes the request's data and gives the
    // rule, on the peer's thread (a world's state keeps its own lock). It
    // replaces the command's standing rule, as a later reply replaces it; a
    // handler that throws answers the exception's text as the errmsg.
    using Handler = std::function<Rule(const eng::Json& data)>;
    void reply(const std::string& rpcCmd, Handler handler);
    // Run after the answer to a command, given the whole request, on the
    // peer's thread: the pushes it gives go to the same connection right
    // after the answer (a server that broadcasts what a request changed).
    // Set again, it replaces the command's hook.
    struct Push {
        std::string cmd;
        eng::Json data;
    };
    using AfterAnswer = std::function<std::vector<Push>(const eng::Json& request)>;
    void after_answer(const std::string& rpcCmd, AfterAnswer hook);
    // Answers the next request of the command by `rule`, once; queued rules go
    // in order, before the standing one.
    void reply_once(const std::string& rpcCmd, Rule rule);
    // Drops the command's queued rules not yet used (a variant of a world
    // whose answers differ from the start on).
    void forget_once(const std::string& rpcCmd);
    // Answers every request held by a Later rule, in arrival order, by the
    // rule standing then. When fewer than `expected` are held, the next ones a
    // Later rule would hold are answered as they arrive until `expected` in all
    // are, so a request still on its way when the test releases it is not held
    // for good; those after them are held again. 0 answers only those held.
    void release_later(size_t expected);

    // To the newest connection.
    void send_heartbeat(int64_t serverMs);
    void send_heartbeat_text(const std::string& text);
    void send_push(const std::string& cmd, const eng::Json& data);
    void send_server_request(const eng::Json& body);
    void send_frame(const wire::Build& b, std::string_view text);
    void send_raw(std::string bytes);
    // One byte per write, `gap` apart.
    void send_drip(std::string bytes, std::chrono::microseconds gap);

    // Closes every connection.
    void drop();
    // Closes the listening socket (connects are refused) and opens it again on
    // the same port.
    void stop_listening();
    void listen_again();
    // Fills the listen queue, so new connects hang until release_accepts.
    void hold_accepts();
    void release_accepts();
    // Stops reading after the read in progress, so what the client sends backs
    // up in the sockets' buffers; release_reads reads on.
    void hold_reads();
    void release_reads();

    // Whether frames and requests are kept for frames()/requests() (on by
    // default); off, a long run (a benchmark) keeps nothing it answered, and an
    // echo sends the request's data text back as it came, unread (so data that
    // is not JSON is echoed too).
    void set_recording(bool on);

    int accepted() const;
    bool wait_accepted(int n, double seconds) const;

    std::vector<wire::Frame> frames() const;
    // Bodies of the (10, 11) frames that are JSON objects, parsed.
    std::vector<eng::Json> requests() const;
    std::vector<eng::Json> requests_for(const std::string& rpcCmd) const;
    bool wait_frames(size_t n, double seconds) const;
    bool wait_requests(size_t n, double seconds) const;
    // Framing faults and check-code mismatches seen in what the client sent.
    std::vector<std::string> faults() const;

    struct Payload {
        std::string realRpcCmd;
        int count = 0;
        std::string text;
    };
    // Sharded payloads whose every shard has arrived, joined.
    std::vector<Payload> payloads() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    bool v6_ = false;
};

}  // namespace testing_support
