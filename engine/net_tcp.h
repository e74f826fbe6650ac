#pragma once
// TCP for the platform: blocking host lookup and asynchronous sockets whose
// completions run on the one network thread (never on the main thread). The
// engine knows no protocol; callers frame their own bytes.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/bytes.h"

namespace eng::net {

struct Address {
    std::string text;  // numeric form, "127.0.0.1" or "::1"
    bool v6 = false;
};

// Blocking lookup, IPv4 and IPv6, in the resolver's order. Throws IOError with
// the resolver's message when the name gives no address.
std::vector<Address> resolve(std::string_view host);

// Host table for tests and the host program: a name maps to numeric addresses;
// an empty list makes the name fail to resolve. Cleared by Engine::reset.
void set_host_override(std::string name, std::vector<std::string> addresses);
void clear_host_overrides();

// The peer closed the stream in order.
bool is_eof(std::error_code ec);

// Whether the calling thread is the network thread.
bool on_network_thread();

class TcpSocket {
public:
    using ConnectDone = std::function<void(std::error_code)>;
    using ReadDone = std::function<void(std::error_code, size_t)>;
    using WriteDone = std::function<void(std::error_code)>;

    // A new socket of the family. Throws IOError when the system refuses one.
    static std::shared_ptr<TcpSocket> create(bool v6);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    bool v6() const;
    // Tries the addresses of the socket's family in order.
    void connect(std::vector<Address> addresses, int port, ConnectDone done);
    // One read of at most into.size() bytes; `into` must stay valid until done runs.
    void read_some(std::span<uint8_t> into, ReadDone done);
    // Any thread. Writes go out whole, one at a time, in the order they were
    // handed in: straight from the calling thread while nothing is queued,
    // queued for the network thread otherwise. `done` (optional) runs on the
    // network thread when a queued write has gone out or failed; a write that
    // went out at once succeeded and calls nothing.
    void write(Bytes bytes, WriteDone done = {});
    // Any thread; pending operations complete with operation_aborted.
    void close();
    // Connected and not closed by either side's close() (a peer's close shows on
    // the next read).
    bool connected() const;
    bool closed() const;

    struct Impl;

private:
    explicit TcpSocket(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

}  // namespace eng::net
