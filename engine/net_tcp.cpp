#include "engine/net_tcp.h"

#define ASIO_STANDALONE
#include <asio.hpp>

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/error.h"
#include "engine/runtime.h"

namespace eng::net {
namespace {

// One io_context and one thread for every socket of the process. It lives until
// the process ends, so no socket owner ever waits for it (an owner may be torn
// down while a completion is blocked on that owner's lock).
struct NetworkThread {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    std::thread thread;
    std::thread::id id;

    NetworkThread() {
        thread = std::thread([this] {
            // A completion that throws must not end the thread of every socket.
            for (;;) {
                try {
                    io.run();
                    return;
                } catch (...) {
                }
            }
        });
        id = thread.get_id();
    }
};

NetworkThread& network() {
    static NetworkThread* n = [] {
        auto* p = new NetworkThread();
        std::atexit([] {
            NetworkThread& t = network();
            t.guard.reset();
            t.io.stop();
            if (t.thread.joinable()) t.thread.join();
        });
        return p;
    }();
    return *n;
}

struct HostTable {
    std::map<std::string, std::vector<std::string>, std::less<>> names;
    bool hooked = false;
};
HostTable& hosts() {
    static HostTable t;
    if (!t.hooked) {
        t.hooked = true;
        Engine::instance().on_reset([] { hosts().names.clear(); });
    }
    return t;
}

}  // namespace

bool is_eof(std::error_code ec) { return ec == asio::error::eof; }

bool on_network_thread() { return std::this_thread::get_id() == network().id; }

std::vector<Address> resolve(std::string_view host) {
    std::vector<Address> out;
    auto& table = hosts().names;
    if (auto it = table.find(host); it != table.end()) {
        for (const auto& a : it->second) {
            std::error_code ec;
            auto addr = asio::ip::make_address(a, ec);
            if (!ec) out.push_back({addr.to_string(), addr.is_v6()});
        }
        if (out.empty()) throw IOError("No such host is known");
        return out;
    }
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    std::error_code ec;
    auto results = resolver.resolve(std::string(host), "", ec);
    if (ec) throw IOError(ec.message());
    for (const auto& r : results) {
        auto addr = r.endpoint().address();
        out.push_back({addr.to_string(), addr.is_v6()});
    }
    if (out.empty()) throw IOError("No such host is known");
    return out;
}

void set_host_override(std::string name, std::vector<std::string> addresses) {
    hosts().names[std::move(name)] = std::move(addresses);
}
void clear_host_overrides() { hosts().names.clear(); }

struct TcpSocket::Impl : std::enable_shared_from_this<Impl> {
    asio::strand<asio::io_context::executor_type> strand;
    asio::ip::tcp::socket socket;
    bool is_v6;
    std::atomic<bool> is_connected{false};
    std::atomic<bool> is_closed{false};
    // Strand only.
    std::deque<std::pair<Bytes, WriteDone>> writes;
    bool writing = false;
    // Writes handed to the strand and not yet finished or dropped. While there
    // are none, a write goes straight to the socket from the calling thread
    // (one thread hand-off less per message); otherwise it queues behind them,
    // so the order stays. Under send_m, as is closing the descriptor.
    std::mutex send_m;
    size_t queued = 0;

    Impl(asio::io_context& io, bool v6) : strand(asio::make_strand(io)), socket(strand), is_v6(v6) {
        socket.open(v6 ? asio::ip::tcp::v6() : asio::ip::tcp::v4());
    }

    void write_next() {
        if (writes.empty() || writing) return;
        writing = true;
        auto self = shared_from_this();
        asio::async_write(socket, asio::buffer(writes.front().first),
                          asio::bind_executor(strand, [self](std::error_code ec, size_t) {
                              self->writing = false;
                              if (self->writes.empty()) return;  // closed meanwhile
                              WriteDone done = std::move(self->writes.front().second);
                              self->writes.pop_front();
                              self->finished(1);
                              if (ec) self->drop_writes();  // the stream is broken; the read side reports it
                              if (done) done(ec);
                              if (!ec) self->write_next();
                          }));
    }

    void finished(size_t n) {
        std::lock_guard lock(send_m);
        queued -= n;
    }
    void drop_writes() {
        finished(writes.size());
        writes.clear();
    }

    // Any thread, under send_m with nothing queued: sends what the socket takes
    // now without blocking; answers how many bytes went.
    size_t send_now(const Bytes& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(socket.native_handle(), bytes.data() + sent, bytes.size() - sent,
                                     MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<size_t>(n);
            else if (n < 0 && errno == EINTR) continue;
            else break;  // full or broken: the strand's write takes the rest (and reports a failure)
        }
        return sent;
    }

    void shut() {
        is_connected = false;
        std::error_code ignored;
        {
            std::lock_guard lock(send_m);
            socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
        }
        drop_writes();
    }
};

TcpSocket::TcpSocket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

TcpSocket::~TcpSocket() { close(); }

std::shared_ptr<TcpSocket> TcpSocket::create(bool v6) {
    try {
        return std::shared_ptr<TcpSocket>(new TcpSocket(std::make_shared<Impl>(network().io, v6)));
    } catch (const std::system_error& e) {
        throw IOError(e.code().message());
    }
}

bool TcpSocket::v6() const { return impl_->is_v6; }
bool TcpSocket::connected() const { return impl_->is_connected && !impl_->is_closed; }
bool TcpSocket::closed() const { return impl_->is_closed; }

void TcpSocket::connect(std::vector<Address> addresses, int port, ConnectDone done) {
    std::vector<asio::ip::tcp::endpoint> endpoints;
    for (const auto& a : addresses) {
        std::error_code ec;
        auto addr = asio::ip::make_address(a.text, ec);
        if (!ec && addr.is_v6() == impl_->is_v6)
            endpoints.emplace_back(addr, static_cast<unsigned short>(port));
    }
    auto self = impl_;
    asio::post(self->strand, [self, endpoints = std::move(endpoints), done = std::move(done)]() mutable {
        if (self->is_closed) {
            done(asio::error::operation_aborted);
            return;
        }
        if (endpoints.empty()) {
            done(asio::error::host_not_found);
            return;
        }
        asio::async_connect(self->socket, endpoints,
                            asio::bind_executor(self->strand, [self, done = std::move(done)](
                                                                  std::error_code ec, const asio::ip::tcp::endpoint&) {
                                if (!ec && self->is_closed) ec = asio::error::operation_aborted;
                                if (!ec) {
                                    std::error_code ignored;
                                    self->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                                    self->is_connected = true;
                                }
                                done(ec);
                            }));
    });
}

void TcpSocket::read_some(std::span<uint8_t> into, ReadDone done) {
    auto self = impl_;
    asio::dispatch(self->strand, [self, into, done = std::move(done)]() mutable {
        if (self->is_closed) {
            done(asio::error::operation_aborted, 0);
            return;
        }
        self->socket.async_read_some(asio::buffer(into.data(), into.size()),
                                     asio::bind_executor(self->strand, std::move(done)));
    });
}

void TcpSocket::write(Bytes bytes, WriteDone done) {
    auto self = impl_;
    {
        std::lock_guard lock(self->send_m);
        if (self->queued == 0 && self->is_connected && !self->is_closed) {
            const size_t sent = self->send_now(bytes);
            // Gone out whole: a success, which no completion reports (waking
            // the network thread for it would cost more than the write).
            if (sent == bytes.size()) return;
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(sent));
        }
        ++self->queued;
    }
    asio::post(self->strand, [self, bytes = std::move(bytes), done = std::move(done)]() mutable {
        if (self->is_closed || !self->is_connected) {
            self->finished(1);
            if (done) done(asio::error::not_connected);
            return;
        }
        self->writes.emplace_back(std::move(bytes), std::move(done));
        self->write_next();
    });
}

void TcpSocket::close() {
    if (impl_->is_closed.exchange(true)) return;
    impl_->is_connected = false;
    auto self = impl_;
    asio::post(self->strand, [self] { self->shut(); });
}

}  // namespace eng::net
