/*
 * Plays the server's end of a loopback TCP connection for tests, with the framing, packing and
 * scrambling of its messages. One peer thread runs the asio loop and owns the sockets; the public
 * methods post work to it through Impl::run, or take the mutex m for the data both threads use.
 * Bytes flow from accept to read, are cut into frames by wire::take and reach on_frame, which
 * records them and picks a Rule for a request that wants an answer. Replies go back through one
 * write queue for each session. The test thread scripts the rules, holds back accepts, reads or
 * answers, and waits on cv for what has arrived.
 */
#include "tests/support/game_server_peer.h"

#define ASIO_STANDALONE
#include <asio.hpp>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>

namespace testing_support {

// ---------------------------------------------------------------- wire format

namespace wire {

// XOR undoes itself, so the same call scrambles and restores. Mode 1 uses one key for the whole
// body; mode 2 steps the key after each byte and goes from 254 back to 1, so 253 is followed by
// 254 and then 1. Other modes leave the body as it is.
std::string scramble(std::string_view body, uint8_t crypt) {
    std::string out(body);
    if (crypt == 1) {
        for (auto& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ kSeed);
    } else if (crypt == 2) {
        unsigned key = kSeed;
        for (auto& c : out) {
            c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
            key = key >= 254 ? 1 : key + 1;
        }
    }
    return out;
}

// The first two bytes, version and the code itself, are left out. The code can therefore be worked
// out before it is stored in byte 1, and checked later without blanking that byte.
uint8_t check_code(std::string_view frame) {
    uint8_t code = kCheckInit;
    for (size_t i = 2; i < frame.size(); ++i) code = static_cast<uint8_t>(code ^ static_cast<uint8_t>(frame[i]));
    return code;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Writes the low byte first into space that must already exist: 0x0A0B in two bytes becomes 0B 0A.
// Higher bytes that do not fit are dropped.
void put_le(std::string& s, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Starts at the highest byte and shifts down. The cast to uint8_t keeps a byte of 0x80 or more
// from being sign-extended into the result.
uint64_t get_le(std::string_view s, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
    return v;
}
}  // namespace

// Three bytes become four characters, with a short last group filled up by '='. The single byte
// "M" (77) gives the indexes 19 and 16, so "TQ==".
std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size and not as i < size - 2, which would wrap around for inputs shorter
    // than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += kAlphabet[(n >> (6 * k)) & 63];
    }
    if (i + 1 == bytes.size()) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

// Strict decoding: the length must be a multiple of four, and line breaks or other characters off
// the alphabet are refused. Empty text decodes to an empty string, which is not the same as
// nullopt.
std::optional<std::string> unbase64(std::string_view text) {
    if (text.size() % 4) return std::nullopt;
    // The value of each alphabet character; -1 off the alphabet.
    static const std::array<int8_t, 256> kValue = [] {
        std::array<int8_t, 256> v;
        v.fill(-1);
        for (int i = 0; i < 64; ++i) v[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
        return v;
    }();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            const int value = kValue[static_cast<uint8_t>(c)];
            // Padding counts only in the last two places of the last group. Once one '=' is seen,
            // a normal character is refused by the !pad test, so "AB=C" fails.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
                n <<= 6;
            } else if (value >= 0 && !pad) {
                n = (n << 6) | static_cast<uint32_t>(value);
            } else {
                return std::nullopt;
            }
        }
        // A group holds 24 bits, and each '=' takes one byte off its end. "TQ==" gives 0x4D0000
        // with two pads, so only 0x4D, the letter M, is kept.
        out += static_cast<char>(n >> 16);
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

// The buffer starts at zlib's worst-case size. compress2 takes size as the room available and
// hands it back as the bytes used, so the final resize cuts off the rest.
std::string deflate(std::string_view bytes) {
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(),
              Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

// Unpacks a whole zlib stream in 16 KB steps, as the unpacked size is not known beforehand. A
// damaged or cut-off stream, or empty input, gives nullopt and not a partial text.
std::optional<std::string> inflate(std::string_view bytes) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    // zlib's input pointer is not const, hence the cast; inflate only reads from it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    std::array<char, 16384> chunk;
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs.avail_out = chunk.size();
        // The leading :: reaches zlib's function; without it the name would mean this wrapper.
        rc = ::inflate(&zs, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - zs.avail_out);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;
    }
    // Runs before the result is judged, so zlib's state is released on failure too.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

namespace {
// The frame of a body already in its final (possibly packed) form.
std::string frame_of_body(const Build& b, bool packed, std::string body) {
    // The body comes in packed if need be and is scrambled here, so take has to unscramble first
    // and unpack afterwards.
    body = scramble(body, b.crypt);
    std::string f(kHeader + body.size(), '\0');
    put_le(f, 0, b.version, 1);
    put_le(f, 2, packed ? 1 : 0, 1);
    put_le(f, 3, b.crypt, 1);
    put_le(f, 4, b.main, 2);
    put_le(f, 6, b.sub, 2);
    // The total counts header and body together. A Build may carry its own total, which lets a
    // test announce a length that differs from the real one.
    put_le(f, 8, b.total ? *b.total : static_cast<uint32_t>(f.size()), 4);
    put_le(f, 12, b.reserved, 4);
    std::memcpy(f.data() + kHeader, body.data(), body.size());
    // Has to come after the other fields and the body are in place, since the code covers
    // everything from byte 2 on. For bad_check the XOR with 0xFF flips all eight bits, so the
    // stored code is sure to be wrong.
    uint8_t code = check_code(f);
    f[1] = static_cast<char>(b.bad_check ? code ^ 0xFF : code);
    return f;
}
}  // namespace

// Packs whenever the Build says so, whatever the size, unlike message_frame.
std::string frame(const Build& b, std::string_view text) {
    return frame_of_body(b, b.compress, b.compress ? base64(deflate(text)) : std::string(text));
}

// Packs only texts over 1024 bytes, and only if the base64 of the packed bytes is no longer than
// the text. A text of exactly 1024 bytes goes out plain.
std::string message_frame(uint16_t main, uint16_t sub, std::string_view text) {
    Build b;
    b.main = main;
    b.sub = sub;
    if (text.size() > 1024) {
        std::string packed = base64(deflate(text));
        if (packed.size() <= text.size()) return frame_of_body(b, true, std::move(packed));
    }
    return frame_of_body(b, false, std::string(text));
}

// Takes one frame off the front of buf. With too few bytes it returns nullopt and leaves buf
// untouched, so the caller can append more and ask again; a header it cannot accept throws.
std::optional<Frame> take(std::string& buf) {
    if (buf.size() < kHeader) return std::nullopt;
    Frame f;
    f.version = static_cast<uint8_t>(buf[0]);
    f.check = static_cast<uint8_t>(buf[1]);
    f.compress = static_cast<uint8_t>(buf[2]);
    f.crypt = static_cast<uint8_t>(buf[3]);
    f.main = static_cast<uint16_t>(get_le(buf, 4, 2));
    f.sub = static_cast<uint16_t>(get_le(buf, 6, 2));
    f.total = static_cast<uint32_t>(get_le(buf, 8, 4));
    f.reserved = static_cast<uint32_t>(get_le(buf, 12, 4));
    // Checked as soon as the header is there, before waiting for the body. Otherwise an absurd
    // total would leave the reader waiting for bytes that never come.
    if (f.total > kMaxFrame || f.total < kHeader || f.version != kVersion)
        throw std::runtime_error("bad header: total " + std::to_string(f.total) + ", version " +
                                 std::to_string(f.version));
    if (buf.size() < f.total) return std::nullopt;
    f.raw = buf.substr(0, f.total);
    buf.erase(0, f.total);
    // A wrong check code does not stop the frame; it is only noted in check_ok, and on_frame turns
    // it into a fault. The code is taken over the raw bytes, so still scrambled.
    f.check_ok = check_code(f.raw) == f.check;
    f.text = scramble(std::string_view(f.raw).substr(kHeader), f.crypt);
    if (f.compress == 1) {
        auto packed = unbase64(f.text);
        auto plain = packed ? inflate(*packed) : std::nullopt;
        // By now the frame has left buf, so a body that cannot be unpacked is lost to a later
        // call.
        if (!plain) throw std::runtime_error("body does not inflate");
        f.text = std::move(*plain);
    }
    return f;
}

}  // namespace wire

// ---------------------------------------------------------------- the server

using asio::ip::tcp;

namespace {
// One connection. Pending asio handlers hold a shared_ptr to it, so buf and the front of out stay
// alive until they finish. Bytes gather in `in` until a frame is complete, and filler marks a
// connection that hold_accepts made itself.
struct Session : std::enable_shared_from_this<Session> {
    explicit Session(asio::io_context& io) : sock(io) {}
    tcp::socket sock;
    std::string in;
    std::array<char, 4096> buf{};
    std::deque<std::string> out;
    bool writing = false;
    bool filler = false;
    bool open = true;
};

// A payload that arrives in pieces. The map sorts by index, so pieces may come in any order, and
// count stays 0 until a piece that carries it has come.
struct Shards {
    std::string realRpcCmd;
    int count = 0;
    std::map<int, std::string> pieces;
};

// Kept small so that hold_accepts can fill the listen queue with a few connections.
constexpr int kBacklog = 4;

// The members of a top-level JSON object as key and value text, found by
// skipping values without reading them; none when the text is not a plain
// object (the caller then parses it whole). Keys with escapes count as not plain.
using Members = std::vector<std::pair<std::string_view, std::string_view>>;

size_t skip_space(std::string_view t, size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    return i;
}

// Past the string starting at t[i] (a quote), or npos.
size_t skip_string(std::string_view t, size_t i) {
    // Begins behind the opening quote. A backslash also skips the character after it, so an
    // escaped quote does not end the string.
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\') ++i;
        else if (t[i] == '"') return i + 1;
    }
    return std::string_view::npos;
}

// Past the value starting at t[i], or npos.
size_t skip_value(std::string_view t, size_t i) {
    // Finds only where a value ends and does not check what is inside. Both kinds of bracket share
    // one depth: {"a":[1]} goes 1, 2, 1, 0 and ends at the 0.
    if (i >= t.size()) return std::string_view::npos;
    if (t[i] == '"') return skip_string(t, i);
    if (t[i] == '{' || t[i] == '[') {
        int depth = 0;
        while (i < t.size()) {
            const char c = t[i];
            // Strings are stepped over whole, so brackets inside them do not change the depth.
            if (c == '"') {
                i = skip_string(t, i);
                if (i == std::string_view::npos) return i;
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            else if ((c == '}' || c == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return std::string_view::npos;
    }
    // A number, true, false or null runs up to the next separator. An empty run, as in {"a":},
    // counts as no value.
    const size_t start = i;
    while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' && t[i] != '\n' &&
           t[i] != '\r' && t[i] != '\t')
        ++i;
    return i == start ? std::string_view::npos : i;
}

// The keys and values are views into t, so t must outlive them. Keys are kept in their order of
// arrival, with duplicates.
std::optional<Members> split_object(std::string_view t) {
    Members out;
    size_t i = skip_space(t, 0);
    if (i >= t.size() || t[i] != '{') return std::nullopt;
    i = skip_space(t, i + 1);
    if (i < t.size() && t[i] == '}') return skip_space(t, i + 1) == t.size() ? std::optional(out) : std::nullopt;
    for (;;) {
        if (i >= t.size() || t[i] != '"') return std::nullopt;
        const size_t keyEnd = skip_string(t, i);
        if (keyEnd == std::string_view::npos) return std::nullopt;
        // keyEnd lies behind the closing quote, so two quotes come off the length. In {"id":1} i
        // is 1 and keyEnd is 5, which leaves two characters, id.
        const std::string_view key = t.substr(i + 1, keyEnd - i - 2);
        if (key.find('\\') != std::string_view::npos) return std::nullopt;
        i = skip_space(t, keyEnd);
        if (i >= t.size() || t[i] != ':') return std::nullopt;
        i = skip_space(t, i + 1);
        const size_t valueEnd = skip_value(t, i);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        out.emplace_back(key, t.substr(i, valueEnd - i));
        i = skip_space(t, valueEnd);
        // After a comma the loop expects a quote again, so a comma before the closing brace is
        // refused.
        if (i < t.size() && t[i] == ',') {
            i = skip_space(t, i + 1);
            continue;
        }
        if (i < t.size() && t[i] == '}' && skip_space(t, i + 1) == t.size()) return out;
        return std::nullopt;
    }
}

// A request read but for its data, whose text is kept as it came.
struct Envelope {
    // The request's members, with null standing in for data. The view beside it points into the
    // frame's text and is valid only as long as that text is.
    eng::Json req;
    std::string_view data;
};

// {"sendId":"7","data":[1]} gives a req with sendId "7" and data null, next to the raw text [1]. A
// nullopt sends the caller to the full parse.
std::optional<Envelope> read_envelope(std::string_view text) {
    const std::optional<Members> members = split_object(text);
    if (!members) return std::nullopt;
    // The text "null" is the default, so a request without data is echoed with null, as answer
    // does.
    Envelope e{eng::Json::object(), "null"};
    for (const auto& [key, value] : *members) {
        if (key == "data") {
            e.data = value;
            e.req[std::string(key)] = nullptr;  // keeps the member's place
            continue;
        }
        eng::Json v = eng::Json::parse(value.begin(), value.end(), nullptr, false);
        if (v.is_discarded()) return std::nullopt;
        e.req[std::string(key)] = std::move(v);
    }
    // The fields an answer reads must be texts, as a whole parse would need.
    for (const char* k : {"sendId", "needBack", "rpcCmd"})
        if (e.req.contains(k) && !e.req[k].is_string()) return std::nullopt;
    return e;
}
}  // namespace

// Fields marked for the peer thread need no lock, because other threads reach them only through
// run. Those under m are touched by both sides.
struct GameServerPeer::Impl {
    asio::io_context io;
    // Keeps io.run() from returning when no socket operation is pending, as can happen while
    // accepts and reads are held.
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    tcp::acceptor acceptor{io};
    // While not listening the port stays bound here, so no other process on
    // the machine can take it and a connect is refused, not accepted elsewhere.
    tcp::acceptor reserve{io};
    // Starts with port 0 and takes the real port in listen, so a later listen_again comes back on
    // the same one.
    tcp::endpoint endpoint;
    std::thread thread;

    // Peer thread only.
    std::vector<std::shared_ptr<Session>> sessions;
    // The test's own ends of the filler connections. They are plain descriptors, not asio sockets,
    // so close_fillers has to close them by hand.
    std::vector<int> fillerFds;
    bool reads_held = false;
    std::vector<std::shared_ptr<Session>> held_reads;
    std::set<unsigned short> fillerPorts;
    bool holding = false;
    // Requests a release still owes an answer to, answered as they arrive.
    size_t release_owed = 0;

    // Shared with the test thread.
    mutable std::mutex m;
    mutable std::condition_variable cv;
    std::vector<wire::Frame> frames;
    std::vector<eng::Json> requests;
    std::vector<std::string> faults;
    int accepted = 0;
    std::map<std::string, Rule> rules;
    std::map<std::string, GameServerPeer::Handler> computed;
    std::map<std::string, std::vector<Rule>> queued;
    std::map<std::string, GameServerPeer::AfterAnswer> afters;
    std::vector<eng::Json> later;
    std::map<std::string, Shards> shards;
    std::vector<Payload> payloads;
    bool recording = true;

    // Runs fn on the peer thread and waits for it.
    template <class F>
    void run(F fn) {
        // The wait makes it fine for fn to refer to the caller's locals. Do not call it from the
        // peer thread, such as from a Handler: it would wait for a task only that thread can run.
        std::promise<void> done;
        asio::post(io, [&] {
            fn();
            done.set_value();
        });
        done.get_future().wait();
    }

    // The reserve gives up the port first, or the bind below would meet it still taken. The first
    // bind asks for port 0, so the endpoint is read back afterwards to learn the port.
    void listen() {
        std::error_code ignored;
        reserve.close(ignored);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(tcp::acceptor::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(kBacklog);
        endpoint = acceptor.local_endpoint();
        accept();
    }

    // Keeps one accept pending and starts the next from its handler. An error ends this chain, and
    // listen or release_accepts starts a new one.
    void accept() {
        auto s = std::make_shared<Session>(io);
        acceptor.async_accept(s->sock, [this, s](std::error_code ec) {
            if (ec) return;  // closed or held
            std::error_code ignored;
            auto remote = s->sock.remote_endpoint(ignored);
            // Fillers are recognised by their local port, which hold_accepts noted. They are kept
            // as sessions but not counted in accepted.
            s->filler = fillerPorts.count(remote.port()) > 0;
            s->sock.set_option(tcp::no_delay(true), ignored);
            sessions.push_back(s);
            if (!s->filler) {
                std::lock_guard lock(m);
                ++accepted;
                cv.notify_all();
            }
            read(s);
            // Covers an accept that had already succeeded when hold_accepts cancelled it: that
            // connection is served, but no further one is asked for.
            if (!holding) accept();
        });
    }

    // While reads are held the session is parked and not read, so unread bytes stay in the socket.
    // release_reads calls this again for the parked ones.
    void read(const std::shared_ptr<Session>& s) {
        if (reads_held) {
            held_reads.push_back(s);
            return;
        }
        s->sock.async_read_some(asio::buffer(s->buf), [this, s](std::error_code ec, size_t n) {
            if (ec) {
                close(s);
                return;
            }
            // TCP keeps no message borders: one read may bring half a frame or several. The rest
            // stays in s->in for the next round.
            s->in.append(s->buf.data(), n);
            try {
                while (auto f = wire::take(s->in)) on_frame(s, std::move(*f));
            } catch (const std::exception& e) {
                // Reached for a bad header or body, and also for whatever else on_frame lets
                // through, such as an exception from an after-answer hook. close is called with m
                // held, so it must not lock m itself.
                std::lock_guard lock(m);
                faults.push_back(e.what());
                cv.notify_all();
                close(s);
                return;
            }
            read(s);
        });
    }

    // Closing the socket makes a pending read fail, and its handler calls this again; the open
    // flag turns that second call into nothing. The session is erased from the list, so callers
    // that loop over sessions work on a copy.
    void close(const std::shared_ptr<Session>& s) {
        if (!s->open) return;
        s->open = false;
        std::error_code ignored;
        s->sock.shutdown(tcp::socket::shutdown_both, ignored);
        s->sock.close(ignored);
        std::erase(sessions, s);
    }

    // Sessions are listed in the order they were accepted, so the search runs from the back. It
    // gives null when no client is connected, which write and drip accept by doing nothing.
    std::shared_ptr<Session> newest() {
        for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
            if (!(*it)->filler && (*it)->open) return *it;
        return nullptr;
    }

    // Bytes are queued, and a write starts only if none is running. Two async_write calls at once
    // on one socket could mix their bytes.
    void write(const std::shared_ptr<Session>& s, std::string bytes) {
        if (!s || !s->open) return;
        s->out.push_back(std::move(bytes));
        if (!s->writing) write_next(s);
    }

    void write_next(const std::shared_ptr<Session>& s) {
        if (s->out.empty() || !s->open) {
            s->writing = false;
            return;
        }
        s->writing = true;
        // The buffer points at the front string, which is removed only once the write is done.
        // Adding to the back of a deque does not move it.
        asio::async_write(s->sock, asio::buffer(s->out.front()), [this, s](std::error_code ec, size_t) {
            s->out.pop_front();
            if (ec) {
                s->out.clear();
                s->writing = false;
                return;
            }
            write_next(s);
        });
    }


    // The echo of a request whose data was not read: its text goes back as it
    // came, in the place a written reply would put it.
    void answer_text(const std::shared_ptr<Session>& s, const eng::Json& req, std::string_view data, const Rule& rule) {
        // The ids and messages go through dump for their quotes and escapes; data is already JSON
        // text and is appended raw.
        std::string text = "{\"sendId\":" + eng::Json(req.value("sendId", "")).dump() +
                           ",\"errmsg\":" + eng::Json(rule.errmsg).dump() + ",\"data\":";
        text.append(data);
        text += '}';
        std::string bytes = wire::message_frame(10, 11, text);
        write(s, bytes);
        if (rule.kind == Rule::Kind::Twice) write(s, bytes);
    }

    void answer(const std::shared_ptr<Session>& s, const eng::Json& req, const Rule& rule) {
        eng::Json reply = eng::Json::object();
        reply["sendId"] = req.value("sendId", "");
        reply["errmsg"] = rule.errmsg;
        // Without data of its own the rule echoes the request's data, or null if there was none.
        reply["data"] = rule.data ? *rule.data : req.value("data", eng::Json());
        // Drops the one field the rule names, after the reply is otherwise complete.
        if (rule.kind == Rule::Kind::Missing) reply.erase(rule.missing);
        std::string bytes = wire::message_frame(10, 11, reply.dump());
        write(s, bytes);
        if (rule.kind == Rule::Kind::Twice) write(s, bytes);
    }

    // The command's after-answer pushes, written behind its answer.
    void push_after(const std::shared_ptr<Session>& s, const eng::Json& req) {
        // The hook is copied and runs after the lock is gone, so it may call methods that lock m,
        // such as reply. Methods that go through run would still block, as this is the peer
        // thread.
        GameServerPeer::AfterAnswer hook;
        {
            std::lock_guard lock(m);
            auto it = afters.find(req.value("rpcCmd", ""));
            if (it == afters.end()) return;
            hook = it->second;
        }
        for (const auto& p : hook(req)) {
            eng::Json body = eng::Json::object();
            body["cmd"] = p.cmd;
            body["data"] = p.data;
            write(s, wire::message_frame(0, 2, body.dump()));
        }
    }

    // The queued rule, else the computed one's handler (the rule left
    // default), else the standing rule.
    Rule rule_for(const std::string& cmd, GameServerPeer::Handler& handler) {
        std::lock_guard lock(m);
        // A queued rule is used up by being picked, and an emptied queue falls through to the
        // lasting rules.
        if (auto q = queued.find(cmd); q != queued.end() && !q->second.empty()) {
            Rule first = std::move(q->second.front());
            q->second.erase(q->second.begin());
            return first;
        }
        if (auto c = computed.find(cmd); c != computed.end()) {
            // Handed out as a copy so that the caller can run it without holding m. The caller
            // must look at handler before the returned rule.
            handler = c->second;
            return Rule{};
        }
        auto it = rules.find(cmd);
        return it == rules.end() ? Rule{} : it->second;
    }

    // An exception in a handler becomes an answer with its text as errmsg and an empty object as
    // data, so the client still gets a reply.
    static Rule computed_rule(const GameServerPeer::Handler& handler, const eng::Json& data) {
        try {
            return handler(data);
        } catch (const std::exception& e) {
            return Rule(Rule::Kind::Now, e.what(), eng::Json::object());
        }
    }

    void on_frame(const std::shared_ptr<Session>& s, wire::Frame f) {
        std::optional<eng::Json> req;
        // While nothing is recorded, an echo needs no more of a request than its
        // envelope: the data is read only when a rule asks for it.
        std::optional<Envelope> envelope;
        // Only 10/11 frames are requests. Others, and requests that do not parse to an object, are
        // recorded as frames but get no answer.
        if (f.main == 10 && f.sub == 11) {
            bool keep;
            {
                std::lock_guard lock(m);
                keep = recording;
            }
            if (!keep) envelope = read_envelope(f.text);
            if (envelope) {
                req = envelope->req;
            } else {
                // The full parse, used while recording and for texts that read_envelope turned
                // down. Bad JSON gives a discarded value here, not an exception.
                eng::Json parsed = eng::Json::parse(f.text, nullptr, false);
                if (!parsed.is_discarded() && parsed.is_object()) req = std::move(parsed);
            }
        }
        {
            // Recorded before the answer goes out, so a test that has seen the answer also finds
            // the request. A wrong check code is added to the faults, yet the frame is handled
            // further.
            std::lock_guard lock(m);
            if (!f.check_ok) faults.push_back("check code " + std::to_string(f.check));
            if (recording) {
                if (req) {
                    requests.push_back(*req);
                    join_shard(*req);
                }
                frames.push_back(std::move(f));
            }
            cv.notify_all();
        }
        // A request asks for an answer with the text "1" in needBack; any other value ends the
        // work here.
        if (!req || req->value("needBack", "") != "1") return;
        GameServerPeer::Handler handler;
        Rule rule = rule_for(req->value("rpcCmd", ""), handler);
        if (envelope) {
            // The raw text can go back only if nobody needs to read it: no handler, no data in the
            // rule, and a kind that sends the full reply. In the other cases the data is parsed
            // now.
            const bool echo = !handler && (rule.kind == Rule::Kind::Now || rule.kind == Rule::Kind::Twice) && !rule.data;
            if (echo) return answer_text(s, *req, envelope->data, rule);
            eng::Json data = eng::Json::parse(envelope->data.begin(), envelope->data.end(), nullptr, false);
            if (data.is_discarded()) return;  // as a whole parse would have failed
            (*req)["data"] = std::move(data);
        }
        if (handler) rule = computed_rule(handler, req->value("data", eng::Json()));
        switch (rule.kind) {
            case Rule::Kind::Never: return;
            case Rule::Kind::Later: {
                // Answers still owed by release_later are paid first, without storing the request.
                // The counter belongs to the peer thread, so it is changed outside m.
                if (release_owed > 0) {
                    --release_owed;
                    return answer_held(s, *req);
                }
                std::lock_guard lock(m);
                later.push_back(*req);
                return;
            }
            // Takes the kinds that answer at once; answer itself sees to a missing field or a
            // doubled reply.
            default:
                answer(s, *req, rule);
                push_after(s, *req);
        }
    }

    // A held request answered by the rule standing at its release.
    void answer_held(const std::shared_ptr<Session>& s, const eng::Json& req) {
        // The rule is looked up afresh, so one set since the request came in applies, and a queued
        // one is used up.
        GameServerPeer::Handler handler;
        Rule r = rule_for(req.value("rpcCmd", ""), handler);
        if (handler) r = computed_rule(handler, req.value("data", eng::Json()));
        // Only errmsg and data are carried over. The kind is left at its default, so a standing
        // Later rule does not hold the request a second time.
        Rule now;
        now.errmsg = r.errmsg;
        now.data = r.data;
        answer(s, req, now);
        push_after(s, req);
    }

    // Under m.
    void join_shard(const eng::Json& req) {
        // Shard requests are known by the end of their command, whatever precedes it. The size
        // test comes first because the subtraction would wrap for a shorter command.
        const std::string cmd = req.value("rpcCmd", "");
        const std::string suffix = ".public_logic_common.on_processShardData";
        if (cmd.size() < suffix.size() || cmd.compare(cmd.size() - suffix.size(), suffix.size(), suffix) != 0) return;
        const eng::Json& d = req["data"];
        if (!d.is_object()) return;
        const std::string id = d.value("dataId", "");
        Shards& set = shards[id];
        // Count and command are taken from whichever pieces carry them and kept for the others.
        if (d.contains("count")) set.count = d.value("count", 0);
        if (d.contains("realRpcCmd")) set.realRpcCmd = d.value("realRpcCmd", "");
        // A repeated index replaces its piece and does not add one, so the size below counts
        // distinct pieces. With a count of 3, pieces 0 and 2 wait until 1 arrives, then join as 0,
        // 1, 2.
        set.pieces[d.value("index", -1)] = d.value("shard", "");
        if (set.count > 0 && static_cast<int>(set.pieces.size()) == set.count) {
            Payload p{set.realRpcCmd, set.count, {}};
            for (auto& [i, piece] : set.pieces) p.text += piece;
            payloads.push_back(std::move(p));
        }
    }

    void drip(std::shared_ptr<Session> s, std::shared_ptr<std::string> bytes, size_t at,
              std::chrono::microseconds gap) {
        // Sends one byte, waits for the gap and calls itself for the next, so the client sees a
        // frame split at each byte. It ends after the last byte, or at once without a session.
        if (!s || at >= bytes->size()) return;
        write(s, bytes->substr(at, 1));
        auto timer = std::make_shared<asio::steady_timer>(io, gap);
        // The handler captures the timer itself; otherwise the timer would be destroyed on return
        // and its wait cancelled.
        timer->async_wait([this, s, bytes, at, gap, timer](std::error_code) { drip(s, bytes, at + 1, gap); });
    }

    void close_fillers() {
        for (int fd : fillerFds) ::close(fd);
        fillerFds.clear();
        fillerPorts.clear();
    }
};

// Listens before the thread starts, so nothing runs beside it yet and port_ is known when the
// constructor returns.
GameServerPeer::GameServerPeer(bool v6) : impl_(std::make_unique<Impl>()), v6_(v6) {
    impl_->endpoint = tcp::endpoint(asio::ip::make_address(v6 ? "::1" : "127.0.0.1"), 0);
    impl_->listen();
    port_ = impl_->endpoint.port();
    impl_->thread = std::thread([this] { impl_->io.run(); });
}

// The sockets are closed on the peer thread, which needs the loop still running, so this comes
// before the stop and the join. Stopping drops handlers that are still waiting, such as a drip's
// timer.
GameServerPeer::~GameServerPeer() {
    impl_->run([this] {
        std::error_code ignored;
        impl_->acceptor.close(ignored);
        impl_->reserve.close(ignored);
        auto all = impl_->sessions;
        for (auto& s : all) impl_->close(s);
        impl_->close_fillers();
    });
    impl_->guard.reset();
    impl_->io.stop();
    impl_->thread.join();
}

// Also removes a computed handler, because rule_for would find that one first and this rule would
// have no effect.
void GameServerPeer::reply(const std::string& rpcCmd, Rule rule) {
    std::lock_guard lock(impl_->m);
    impl_->computed.erase(rpcCmd);
    impl_->rules[rpcCmd] = std::move(rule);
}

// The handler takes the place of a standing rule; rules queued by reply_once still go first.
void GameServerPeer::reply(const std::string& rpcCmd, Handler handler) {
    std::lock_guard lock(impl_->m);
    impl_->rules.erase(rpcCmd);
    impl_->computed[rpcCmd] = std::move(handler);
}

void GameServerPeer::after_answer(const std::string& rpcCmd, AfterAnswer hook) {
    std::lock_guard lock(impl_->m);
    impl_->afters[rpcCmd] = std::move(hook);
}

// Several calls for one command queue up and are used in the order given.
void GameServerPeer::reply_once(const std::string& rpcCmd, Rule rule) {
    std::lock_guard lock(impl_->m);
    impl_->queued[rpcCmd].push_back(std::move(rule));
}

void GameServerPeer::forget_once(const std::string& rpcCmd) {
    std::lock_guard lock(impl_->m);
    impl_->queued.erase(rpcCmd);
}

// Answers the held requests and, if more are expected, the next ones as they arrive. With expected
// 3 and one request held, two are owed.
void GameServerPeer::release_later(size_t expected) {
    impl_->run([this, expected] {
        std::vector<eng::Json> held;
        {
            std::lock_guard lock(impl_->m);
            // Taken out under the lock and answered after it, since answer_held locks m again
            // through rule_for.
            held.swap(impl_->later);
        }
        // The answers go to the newest connection, which after a reconnect is not the one the
        // request came from.
        for (auto& req : held) impl_->answer_held(impl_->newest(), req);
        if (expected > held.size()) impl_->release_owed += expected - held.size();
    });
}

// The time is sent as bare decimal text, not as a JSON object.
void GameServerPeer::send_heartbeat(int64_t serverMs) { send_heartbeat_text(std::to_string(serverMs)); }

void GameServerPeer::send_heartbeat_text(const std::string& text) {
    wire::Build b;
    b.main = 0;
    b.sub = 1;
    send_frame(b, text);
}

void GameServerPeer::send_push(const std::string& cmd, const eng::Json& data) {
    eng::Json body = eng::Json::object();
    body["cmd"] = cmd;
    body["data"] = data;
    send_raw(wire::message_frame(0, 2, body.dump()));
}

void GameServerPeer::send_server_request(const eng::Json& body) {
    send_raw(wire::message_frame(0, 3, body.dump()));
}

void GameServerPeer::send_frame(const wire::Build& b, std::string_view text) { send_raw(wire::frame(b, text)); }

// Returns once the bytes are queued on the peer thread, not once they are sent. With no client
// connected they are dropped.
void GameServerPeer::send_raw(std::string bytes) {
    impl_->run([&] { impl_->write(impl_->newest(), std::move(bytes)); });
}

void GameServerPeer::send_drip(std::string bytes, std::chrono::microseconds gap) {
    // Shared ownership, because the dripping goes on long after this call has returned.
    auto shared = std::make_shared<std::string>(std::move(bytes));
    impl_->run([&] { impl_->drip(impl_->newest(), shared, 0, gap); });
}

// Closes the clients but leaves the acceptor alone, so they can connect again at once. Fillers
// stay, as they keep the listen queue full.
void GameServerPeer::drop() {
    impl_->run([this] {
        auto all = impl_->sessions;
        for (auto& s : all)
            if (!s->filler) impl_->close(s);
    });
}

// The acceptor has to let go of the port before the reserve can bind it. The reserve never
// listens, so new connects are refused, while open sessions go on.
void GameServerPeer::stop_listening() {
    impl_->run([this] {
        std::error_code ignored;
        impl_->acceptor.close(ignored);
        impl_->reserve.open(impl_->endpoint.protocol(), ignored);
        impl_->reserve.set_option(tcp::acceptor::reuse_address(true), ignored);
        impl_->reserve.bind(impl_->endpoint, ignored);
    });
}

void GameServerPeer::listen_again() {
    impl_->run([this] { impl_->listen(); });
}

// Makes new connects hang without an answer, unlike stop_listening, where they are refused.
void GameServerPeer::hold_accepts() {
    impl_->run([this] {
        impl_->holding = true;
        std::error_code ignored;
        impl_->acceptor.cancel(ignored);
    });
    // Connects that the kernel completes land in the listen queue; once it is
    // full, the next one hangs (its SYN is dropped) and so does every later one.
    const tcp::endpoint ep = impl_->endpoint;
    for (int i = 0; i < 4 * kBacklog; ++i) {
        int fd = ::socket(ep.protocol().family(), SOCK_STREAM, 0);
        if (fd < 0) break;
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        // The socket does not block, so connect may return before it is finished. The local port
        // is set by then, and it is noted so that accept can tell fillers from clients later.
        int rc = ::connect(fd, ep.data(), static_cast<socklen_t>(ep.size()));
        sockaddr_storage local{};
        socklen_t len = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
        unsigned short port = local.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port)
                                                          : ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
        impl_->run([&] {
            impl_->fillerFds.push_back(fd);
            impl_->fillerPorts.insert(port);
        });
        if (rc == 0) continue;
        pollfd p{fd, POLLOUT, 0};
        // A connect that finishes within 300 ms took a place in the queue, so the loop tries
        // another, up to 16 in all. The hanging socket was already noted above and is closed with
        // the rest.
        if (::poll(&p, 1, 300) == 0) break;  // this one hangs: the queue is full
    }
}

// A read already under way still delivers its bytes, and their frames are handled; the session is
// parked when it next asks to read.
void GameServerPeer::hold_reads() {
    impl_->run([this] { impl_->reads_held = true; });
}

void GameServerPeer::release_reads() {
    impl_->run([this] {
        // Cleared before the loop, or read would park the sessions again.
        impl_->reads_held = false;
        auto held = std::move(impl_->held_reads);
        impl_->held_reads.clear();
        for (auto& s : held)
            if (s->open) impl_->read(s);
    });
}

// Accepts first work through the fillers waiting in the queue, which are not counted as clients.
void GameServerPeer::release_accepts() {
    impl_->run([this] {
        impl_->holding = false;
        impl_->accept();
    });
}

// Turning it off keeps what was recorded so far and stops new frames, requests and payloads.
// Faults and accepted connections are still noted.
void GameServerPeer::set_recording(bool on) {
    std::lock_guard lock(impl_->m);
    impl_->recording = on;
}

int GameServerPeer::accepted() const {
    std::lock_guard lock(impl_->m);
    return impl_->accepted;
}

// Counts from the start of the peer, so after one connection a test waits for 2 to see a
// reconnect. Returns false when the time runs out.
bool GameServerPeer::wait_accepted(int n, double seconds) const {
    std::unique_lock lock(impl_->m);
    return impl_->cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return impl_->accepted >= n; });
}

// Returns a copy, so the peer thread can go on recording while the test reads it.
std::vector<wire::Frame> GameServerPeer::frames() const {
    std::lock_guard lock(impl_->m);
    return impl_->frames;
}

std::vector<eng::Json> GameServerPeer::requests() const {
    std::lock_guard lock(impl_->m);
    return impl_->requests;
}

std::vector<eng::Json> GameServerPeer::requests_for(const std::string& rpcCmd) const {
    std::vector<eng::Json> out;
    for (auto& r : requests())
        if (r.value("rpcCmd", "") == rpcCmd) out.push_back(r);
    return out;
}

// Frames count only while recording is on, so with it off this can just run into its time limit.
bool GameServerPeer::wait_frames(size_t n, double seconds) const {
    std::unique_lock lock(impl_->m);
    return impl_->cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return impl_->frames.size() >= n; });
}

bool GameServerPeer::wait_requests(size_t n, double seconds) const {
    std::unique_lock lock(impl_->m);
    return impl_->cv.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return impl_->requests.size() >= n; });
}

std::vector<std::string> GameServerPeer::faults() const {
    std::lock_guard lock(impl_->m);
    return impl_->faults;
}

// Holds only payloads whose pieces have all arrived; an unfinished set does not show up here.
std::vector<GameServerPeer::Payload> GameServerPeer::payloads() const {
    std::lock_guard lock(impl_->m);
    return impl_->payloads;
}

}  // namespace testing_support
