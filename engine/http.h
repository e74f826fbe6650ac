#pragma once
// HTTP for the platform, on libcurl's multi interface. Transfers make progress
// only when the main thread polls them, once per frame in the posted-work phase,
// so every completion and callback runs on the main thread and nothing is locked.
// The engine knows no protocol above HTTP: callers pass bodies and headers.
//
// Transfers go straight to the host (no proxy from the environment), speak only
// http and https, and never follow redirects. A response body longer than the
// request's cap fails the transfer with the error "response too large".
//
// A download may go to a file instead of memory: the body is written to the
// file's name plus ".part" and renamed once the whole announced length has
// arrived, so a cut or failed download never leaves a file under the final
// name. A transfer may have a total time-out and a stall time-out (no byte for
// that long); both end it with timed_out() set. They are measured on the
// engine's real-time clock, which advances with the frames.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::http {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline constexpr size_t kDefaultBodyCap = 16u << 20;

class Request {
public:
    using Done = std::function<void(Request&)>;

    // A GET of url.
    static std::shared_ptr<Request> get(std::string url, Fields headers = {});
    // A POST of body as it is. Headers are sent as given; the client adds no
    // Content-Type of its own.
    static std::shared_ptr<Request> post(std::string url, std::string body, Fields headers = {});
    // A POST of the fields, in their order, as application/x-www-form-urlencoded.
    static std::shared_ptr<Request> post_form(std::string url, const Fields& fields);

    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // Before the first poll after creation: a different cap for the body.
    void set_body_cap(size_t bytes);
    // The whole transfer may take at most `seconds` from its first poll
    // ("timed out"); 0 is no limit.
    void set_timeout(double seconds) { timeout_s_ = seconds; }
    // Fails with "stalled" when no body byte arrives for `seconds`; 0 is no limit.
    void set_stall_timeout(double seconds) { stall_s_ = seconds; }
    // Before the first poll: the body goes to `path` (see above) and body()
    // stays empty. The folder must exist. No body cap applies unless one is set.
    void save_to(std::string path);
    // Called once, on the main thread, when the transfer ends by itself (not
    // after abort()).
    void on_done(Done fn);

    // Ends the transfer now; no callback follows. Nothing when already done.
    void abort();

    bool done() const { return done_; }
    bool aborted() const { return aborted_; }
    // "" for a complete answer with a status below 400; otherwise the transport's
    // message ("Couldn't connect to server"), "500 Internal Server Error" for an
    // error status, "response too large", "timed out", "stalled", "incomplete
    // body" (fewer bytes than the announced length) or the file's write error.
    const std::string& error() const { return error_; }
    bool timed_out() const { return timed_out_; }
    // The file a saved download went to; "" until it succeeded.
    const std::string& saved_path() const { return saved_path_; }
    int status() const { return status_; }
    const std::string& body() const { return body_; }
    // The answer's header of that name (case-insensitive), "" when absent.
    std::string response_header(std::string_view name) const;

    // Download progress: bytes so far, the announced length (-1 unknown), and
    // their ratio (0 until the length is known, 1 once done).
    size_t bytes_received() const { return received_; }
    int64_t bytes_expected() const { return expected_; }
    float progress() const;

    const std::string& url() const { return url_; }

    struct Impl;

private:
    friend void poll();
    Request(std::string url, std::string method, std::string body, Fields headers);
    static std::shared_ptr<Request> start(std::shared_ptr<Request> r);
    void finish(int curl_code);
    void settle_file();
    // The time-out that has passed at `now`, or "".
    std::string expired(double now);

    std::string url_;
    std::string method_;
    std::string request_body_;
    Fields headers_;
    size_t cap_ = kDefaultBodyCap;
    Done on_done_;

    bool done_ = false;
    bool aborted_ = false;
    bool too_large_ = false;
    bool cap_set_ = false;
    bool timed_out_ = false;
    double timeout_s_ = 0;
    double stall_s_ = 0;
    double started_at_ = -1;
    double last_byte_at_ = -1;
    size_t last_seen_ = 0;
    std::string save_path_;
    std::string saved_path_;
    std::string write_error_;
    size_t received_ = 0;
    int status_ = 0;
    int64_t expected_ = -1;
    std::string reason_;
    std::string body_;
    Fields response_headers_;
    std::string error_;
    std::unique_ptr<Impl> impl_;
};

// Urlencoded form text: unreserved characters stay, space is '+', every other
// byte %XX; pairs joined by '&' in the given order.
std::string form_encode(const Fields& fields);

// Runs the transfers once and delivers what finished. The engine calls it every
// frame; tests may call it between frames.
void poll();
// Transfers still running.
size_t in_flight();

}  // namespace eng::http
