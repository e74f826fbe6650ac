#pragma once
// A real HTTP/1.1 server for tests on 127.0.0.1 port 0, with its own reading of
// requests (request line, headers, a Content-Length body), apart from the
// client's code. It records every request and answers from a script: a status
// and body now, after a real delay, held until released, or the connection
// closed without an answer. A reply may be sent slowly (bytes per second), cut
// after part of its body (the connection closes, the announced length stays
// whole), or stall after part of it (nothing more is sent, the connection stays
// open). Every answer closes its connection. Everything runs
// on the peer's own thread; the calls here are thread-safe, and any number of
// peers may run at once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class HttpPeer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
        std::string body;
        // The header's value (name case-insensitive); none when absent.
        bool has_header(std::string_view name) const;
        std::string header(std::string_view name) const;
        // The body read as an urlencoded form, in order ('+' is a space).
        std::vector<std::pair<std::string, std::string>> form() const;
    };

    struct Answer {
        enum class Kind { Reply, Hold, Close };
        Kind kind = Kind::Reply;
        int status = 200;
        std::string body;
        std::string content_type = "application/json";
        double delay_seconds = 0;  // real time before the reply goes out
        double bytes_per_second = 0;  // 0: as fast as the socket takes it
        std::optional<size_t> cut_after;    // body bytes sent before the close
        std::optional<size_t> stall_after;  // body bytes sent before the stall
        std::vector<std::pair<std::string, std::string>> headers;  // extra headers

        static Answer reply(int status, std::string body, double delay = 0) {
            Answer a;
            a.status = status;
            a.body = std::move(body);
            a.delay_seconds = delay;
            return a;
        }
        // Sent when release() is called.
        static Answer hold(int status = 200, std::string body = {}) {
            Answer a = reply(status, std::move(body));
            a.kind = Kind::Hold;
            return a;
        }
        static Answer close() {
            Answer a;
            a.kind = Kind::Close;
            return a;
        }
    };
    using Script = std::function<Answer(const Request&)>;

    HttpPeer();
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    int port() const { return port_; }
    std::string host() const { return "127.0.0.1"; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Answers, first match wins: the queued ones in order (each used once), then
    // the script, then the default (200 with an empty JSON object).
    void queue(Answer a);
    void script(Script s);
    void set_default(Answer a);
    // Sends every held answer now.
    void release();

    // Closes the listening socket (connects are refused) and opens it again on
    // the same port.
    void stop_listening();
    void listen_again();

    std::vector<Request> requests() const;
    size_t count() const;
    bool wait_requests(size_t n, double seconds) const;
    // Connections whose client went away before the answer was written.
    int dropped_by_client() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace testing_support
