/*
 * Serves HTTP on loopback from one thread that polls its listener, its connections and a wake
 * pipe. Bytes gather in a connection's input until try_parse finds a whole request, choose picks
 * the answer, and run renders it once it is due and sends it in pieces. The public calls never
 * touch a connection: they change state under the mutex and, where the loop has to act soon, poke
 * the pipe. The loop also wakes every 5 ms at the latest, which moves delays and slow replies
 * along without any socket event.
 */
#include "tests/support/http_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// The casts to unsigned char are needed because std::tolower is undefined for negative values
// other than EOF, which a plain char may hold.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Decodes one key or value, so "a%20b+c" becomes "a b c". The caller must split on '&' and '='
// first, since an escaped "%26" turns into a plain '&' here.
std::string unescape_form(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            // The check above ensures two characters follow the '%', so a "%4" at the end of the
            // text is kept literally. Something like "%zz" makes std::stoi throw.
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

const char* reason_of(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// The current flags are read first so that only O_NONBLOCK is added and the others stay.
void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

bool HttpPeer::Request::has_header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (same_name(k, name)) return true;
    return false;
}

// Returns the first match when a name is repeated. An absent header and an empty one both give "",
// so use has_header to tell them apart.
std::string HttpPeer::Request::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (same_name(k, name)) return v;
    return "";
}

// "a=1&b" gives ("a", "1") and ("b", ""). An empty body gives no pairs, but a trailing '&' adds an
// empty one, because the loop still runs when at equals the body size.
std::vector<std::pair<std::string, std::string>> HttpPeer::Request::form() const {
    std::vector<std::pair<std::string, std::string>> out;
    size_t at = 0;
    while (at <= body.size() && !body.empty()) {
        size_t amp = body.find('&', at);
        if (amp == std::string::npos) amp = body.size();
        std::string_view pair(body.data() + at, amp - at);
        // Only the first '=' splits, so "a=b=c" has the value "b=c". Without any '=', substr(0,
        // npos) takes the whole piece as the key.
        const size_t eq = pair.find('=');
        out.emplace_back(unescape_form(pair.substr(0, eq)),
                         eq == std::string_view::npos ? "" : unescape_form(pair.substr(eq + 1)));
        at = amp + 1;
    }
    return out;
}

// The mutex m guards the records, the answer sources, release_pending, dropped and want_listen.
// The connections belong to the peer's thread alone and need no lock. listen_fd is changed by the
// constructor before the thread starts, by the loop under m, and by the destructor after the join.
struct HttpPeer::Impl {
    // A connection first collects input, then is held or scheduled, then has its reply in out, and
    // is closed once out has drained unless the reply stalls.
    struct Conn {
        int fd = -1;
        std::string in;
        std::string out;
        bool answered = false;   // a request was read; no more are parsed
        bool held = false;
        bool close_after_write = false;
        Clock::time_point due{};
        bool scheduled = false;
        bool keep_open = false;  // a stalled reply
        Clock::time_point out_started{};
        size_t out_sent = 0;
        Answer answer;

        // Bytes that may go out now under the reply's rate.
        size_t allowed(Clock::time_point now) const {
            if (out.empty()) return 0;
            if (answer.bytes_per_second <= 0) return out.size();
            const double elapsed = std::chrono::duration<double>(now - out_started).count();
            // The extra 1 lets the first byte go out at once. At 100 bytes per second, after 0.5 s
            // with 30 bytes sent, the budget is 51 and 21 more may go. The comparison below keeps
            // the unsigned subtraction from wrapping.
            const auto budget = static_cast<size_t>(answer.bytes_per_second * elapsed) + 1;
            return budget > out_sent ? std::min(budget - out_sent, out.size()) : 0;
        }
    };

    mutable std::mutex m;
    mutable std::condition_variable cv;
    std::vector<Request> recorded;
    std::deque<Answer> queued;
    Script scripted;
    Answer fallback = Answer::reply(200, "{}");
    bool release_pending = false;
    int dropped = 0;

    int listen_fd = -1;
    int port = 0;
    int wake[2] = {-1, -1};
    // Atomic because the loop reads it without taking m.
    std::atomic<bool> stopping{false};
    bool want_listen = true;  // guarded by m; applied by the peer's thread
    std::map<int, Conn> conns;
    std::thread thread;

    // On the first call port is 0, so the system picks a free one and getsockname reads it back.
    // Later calls bind that same number again, which keeps url() valid.
    void open_listener() {
        listen_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        // Allows binding the port again while earlier connections on it still linger in TIME_WAIT.
        setsockopt(listen_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(listen_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_fd, 64) != 0)
            throw std::runtime_error("http peer: cannot listen");
        socklen_t len = sizeof a;
        getsockname(listen_fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        set_nonblocking(listen_fd);
    }
    void close_listener() {
        if (listen_fd >= 0) ::close(listen_fd);
        listen_fd = -1;
    }
    // The byte's value is irrelevant; its arrival makes poll return before its timeout.
    void poke() const {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(wake[1], &c, 1);
    }

    // The script runs on the peer's thread with m held, so it must not call this peer's locking
    // methods such as queue() or count(), which would lock m a second time.
    Answer choose(const Request& r) {
        std::lock_guard lock(m);
        if (!queued.empty()) {
            Answer a = queued.front();
            queued.pop_front();
            return a;
        }
        if (scripted) return scripted(r);
        return fallback;
    }

    // The head announces the whole body; a cut or stalled reply sends only its
    // first part.
    static std::string render(const Answer& a) {
        std::string s = "HTTP/1.1 " + std::to_string(a.status) + " " + reason_of(a.status) + "\r\n";
        if (!a.content_type.empty()) s += "Content-Type: " + a.content_type + "\r\n";
        for (const auto& [k, v] : a.headers) s += k + ": " + v + "\r\n";
        s += "Content-Length: " + std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n";
        // A cut wins when both limits are set. A limit of 0 still counts as set and sends no body
        // at all. With a 10-byte body and a cut after 4, the head says 10 and 4 bytes follow.
        const auto part = a.cut_after ? a.cut_after : a.stall_after;
        return s + (part ? a.body.substr(0, std::min(*part, a.body.size())) : a.body);
    }

    // A whole request at the front of c.in: parsed and recorded.
    bool try_parse(Conn& c) {
        // Until the blank line has arrived nothing is consumed, and the next received bytes lead
        // to another try from the start.
        const size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        Request r;
        // This is a view into c.in, so whatever is kept from it must be copied before the erase
        // below.
        std::string_view head(c.in.data(), end);
        size_t line_end = head.find("\r\n");
        std::string_view first = head.substr(0, line_end);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target starts at 4 and is 2
        // characters long.
        const size_t s1 = first.find(' ');
        const size_t s2 = first.find(' ', s1 + 1);
        r.method = std::string(first.substr(0, s1));
        r.target = std::string(first.substr(s1 + 1, s2 - s1 - 1));
        size_t length = 0;
        // line_end stands on the CRLF before the next header line, hence the +2. The last line has
        // no CRLF inside head and takes the rest.
        while (line_end != std::string_view::npos && line_end < head.size()) {
            const size_t next = head.find("\r\n", line_end + 2);
            std::string_view line = head.substr(line_end + 2, next == std::string_view::npos ? std::string_view::npos
                                                                                                : next - line_end - 2);
            const size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                std::string_view v = line.substr(colon + 1);
                while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
                r.headers.emplace_back(std::string(line.substr(0, colon)), std::string(v));
                if (same_name(line.substr(0, colon), "Content-Length")) length = std::stoul(std::string(v));
            }
            line_end = next;
        }
        // With the blank line at 50 and a length of 10, 64 bytes are needed. If fewer are there, r
        // is dropped and nothing has been recorded or taken from the queue.
        if (c.in.size() < end + 4 + length) return false;
        r.body = c.in.substr(end + 4, length);
        c.in.erase(0, end + 4 + length);
        c.answered = true;
        // The answer is taken before the request is recorded. A test that sees the request through
        // wait_requests can therefore queue the next answer without this request using it up.
        c.answer = choose(r);
        {
            std::lock_guard lock(m);
            recorded.push_back(std::move(r));
        }
        cv.notify_all();
        switch (c.answer.kind) {
            // With out empty and nothing scheduled, the loop closes this connection later in the
            // same pass.
            case Answer::Kind::Close: c.close_after_write = true; break;
            case Answer::Kind::Hold: c.held = true; break;
            case Answer::Kind::Reply:
                c.scheduled = true;
                c.due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(c.answer.delay_seconds));
                break;
        }
        return true;
    }

    void run() {
        std::vector<pollfd> fds;
        while (!stopping) {
            {
                std::lock_guard lock(m);
                if (want_listen != (listen_fd >= 0)) {
                    if (want_listen) open_listener();
                    else close_listener();
                    cv.notify_all();
                }
                // One release covers the connections held at this moment; a request held
                // afterwards waits for the next call. Several calls before this pass count as one.
                if (release_pending) {
                    release_pending = false;
                    for (auto& [fd, c] : conns)
                        if (c.held) {
                            c.held = false;
                            c.scheduled = true;
                            c.due = Clock::now();
                        }
                }
            }
            // Taken after the release step, so that connections just released are already due in
            // this pass.
            const auto now = Clock::now();
            for (auto& [fd, c] : conns) {
                if (c.scheduled && c.due <= now) {
                    c.scheduled = false;
                    c.out = render(c.answer);
                    c.out_started = now;
                    c.out_sent = 0;
                    // A stalled reply stays open after its part is sent, until the client leaves
                    // or the peer stops.
                    c.keep_open = c.answer.stall_after && !c.answer.cut_after;
                    c.close_after_write = !c.keep_open;
                }
            }
            fds.clear();
            fds.push_back({wake[0], POLLIN, 0});
            if (listen_fd >= 0) fds.push_back({listen_fd, POLLIN, 0});
            // POLLOUT is asked for only while bytes may go. An idle socket is nearly always
            // writable, so asking every time would make poll return at once and the loop spin.
            for (auto& [fd, c] : conns)
                fds.push_back({fd, static_cast<short>(POLLIN | (c.allowed(now) ? POLLOUT : 0)), 0});
            ::poll(fds.data(), fds.size(), 5);
            for (const auto& p : fds) {
                if (p.fd == wake[0]) {
                    if (p.revents & POLLIN) {
                        char buf[64];
                        // Reads until the pipe is empty, so many pokes cost one wake-up. This
                        // relies on the read end being non-blocking, or the last read would hang
                        // the loop.
                        while (::read(wake[0], buf, sizeof buf) > 0) {
                        }
                    }
                    continue;
                }
                if (p.fd == listen_fd) {
                    if (p.revents & POLLIN)
                        for (int fd; (fd = ::accept(listen_fd, nullptr, nullptr)) >= 0;) {
                            set_nonblocking(fd);
                            conns[fd].fd = fd;
                        }
                    continue;
                }
                auto it = conns.find(p.fd);
                // fds is a snapshot from before the poll, so each entry is looked up again.
                if (it == conns.end()) continue;
                Conn& c = it->second;
                bool gone = false;
                if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
                    char buf[65536];
                    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
                    if (n > 0) {
                        c.in.append(buf, static_cast<size_t>(n));
                        if (!c.answered) try_parse(c);
                    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                        // A client that shuts down just its sending side also ends up here, since
                        // recv then returns 0.
                        gone = true;
                    }
                }
                // Computed with a fresh time, as the budget of a slow reply has grown during the
                // poll.
                const size_t may = c.allowed(Clock::now());
                if (!gone && may && (p.revents & POLLOUT)) {
                    // MSG_NOSIGNAL turns a write to a closed connection into an error return
                    // instead of a SIGPIPE that would end the test process.
                    const ssize_t n = ::send(c.fd, c.out.data(), may, MSG_NOSIGNAL);
                    if (n > 0) {
                        c.out.erase(0, static_cast<size_t>(n));
                        c.out_sent += static_cast<size_t>(n);
                    }
                    else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) gone = true;
                }
                const bool finished = c.close_after_write && c.out.empty() && !c.scheduled && !c.held;
                if (gone || finished) {
                    // Counts a departure only while an answer is still owed. Leaving before a
                    // whole request was read, or after a stalled reply sent its part, is not
                    // counted.
                    if (gone && (c.held || c.scheduled || !c.out.empty())) {
                        std::lock_guard lock(m);
                        ++dropped;
                    }
                    ::close(c.fd);
                    // Invalidates c and it, so nothing may use them after this.
                    conns.erase(it);
                }
            }
        }
        for (auto& [fd, c] : conns) ::close(fd);
        conns.clear();
    }
};

// The listener opens before the thread starts, so the port is known and connects are accepted by
// the system as soon as the constructor returns.
HttpPeer::HttpPeer() : impl_(std::make_unique<Impl>()) {
    if (::pipe(impl_->wake) != 0) throw std::runtime_error("http peer: no pipe");
    set_nonblocking(impl_->wake[0]);
    impl_->open_listener();
    port_ = impl_->port;
    impl_->thread = std::thread([this] { impl_->run(); });
}

// The flag is set before the poke so that the woken loop sees it. The sockets and the pipe are
// closed after the join because the loop uses them until it ends.
HttpPeer::~HttpPeer() {
    impl_->stopping = true;
    impl_->poke();
    impl_->thread.join();
    impl_->close_listener();
    ::close(impl_->wake[0]);
    ::close(impl_->wake[1]);
}

void HttpPeer::queue(Answer a) {
    std::lock_guard lock(impl_->m);
    impl_->queued.push_back(std::move(a));
}

void HttpPeer::script(Script s) {
    std::lock_guard lock(impl_->m);
    impl_->scripted = std::move(s);
}

void HttpPeer::set_default(Answer a) {
    std::lock_guard lock(impl_->m);
    impl_->fallback = std::move(a);
}

// Returns without waiting for the answers to go out; the peer's thread sends them.
void HttpPeer::release() {
    {
        std::lock_guard lock(impl_->m);
        impl_->release_pending = true;
    }
    impl_->poke();
}

// The listener belongs to the peer's thread: these hand the change over and
// wait until it is made.
void HttpPeer::stop_listening() {
    std::unique_lock lock(impl_->m);
    impl_->want_listen = false;
    impl_->poke();
    // Waiting gives up m, which the loop needs to make the change. Connections already accepted
    // carry on.
    impl_->cv.wait(lock, [&] { return impl_->listen_fd < 0; });
}

void HttpPeer::listen_again() {
    std::unique_lock lock(impl_->m);
    impl_->want_listen = true;
    impl_->poke();
    // The condition is tested before sleeping, so this returns at once if the listener is already
    // open.
    impl_->cv.wait(lock, [&] { return impl_->listen_fd >= 0; });
}

std::vector<HttpPeer::Request> HttpPeer::requests() const {
    std::lock_guard lock(impl_->m);
    return impl_->recorded;
}

size_t HttpPeer::count() const {
    std::lock_guard lock(impl_->m);
    return impl_->recorded.size();
}

// n counts from the peer's construction, not from this call, as the records are never cleared.
// Returns false if the time runs out first.
bool HttpPeer::wait_requests(size_t n, double seconds) const {
    std::unique_lock lock(impl_->m);
    return impl_->cv.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return impl_->recorded.size() >= n; });
}

int HttpPeer::dropped_by_client() const {
    std::lock_guard lock(impl_->m);
    return impl_->dropped;
}

}  // namespace testing_support
