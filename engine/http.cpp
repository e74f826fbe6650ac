/*
 * Runs HTTP transfers on curl's multi interface without blocking the frame. start builds the curl
 * handle and enters the request in a shared live map; no bytes move until poll, which a frame hook
 * calls, so a caller can still set a callback, cap or save path once get or post returns. During
 * poll curl feeds on_header and on_body, finished and expired requests leave the map, settle_file
 * keeps or drops a saved file, and callbacks run last. The shared state has no lock, so calls
 * belong on the thread that polls.
 */
#include "engine/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/error.h"
#include "engine/runtime.h"

namespace eng::http {

struct Request::Impl {
    CURL* easy = nullptr;
    // curl keeps a pointer to this list, not a copy, so it has to outlive the transfer.
    curl_slist* headers = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    std::FILE* file = nullptr;  // the ".part" file of a saved download

    ~Impl() {
        // The easy handle goes first, because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (file) std::fclose(file);
    }

    static size_t on_body(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<Request*>(user);
        const size_t n = size * count;
        // A chunk is refused whole, not trimmed: with 90 bytes received and a cap of 100, a chunk
        // of 20 is dropped. received_ counts only the bytes accepted.
        if (r->received_ + n > r->cap_) {
            r->too_large_ = true;
            return 0;  // curl ends the transfer with a write error
        }
        if (!r->save_path_.empty()) {
            Impl& i = *r->impl_;
            // Opened when the first bytes arrive, so settle_file has to create the file for an
            // empty body.
            if (!i.file) i.file = std::fopen((r->save_path_ + ".part").c_str(), "wb");
            if (!i.file || std::fwrite(data, 1, n, i.file) != n) {
                r->write_error_ = "cannot write " + r->save_path_ + ".part";
                return 0;
            }
        } else {
            r->body_.append(data, n);
        }
        r->received_ += n;
        return n;
    }

    static size_t on_header(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<Request*>(user);
        const size_t n = size * count;
        std::string_view line(data, n);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            // A new status line (after a 100 Continue or similar) starts the answer again.
            r->response_headers_.clear();
            r->reason_.clear();
            r->expected_ = -1;
            // "HTTP/1.1 404 Not Found" has its first spaces at 8 and 12, so the reason is "Not
            // Found"; without a second space it stays empty.
            const size_t a = line.find(' ');
            const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
            if (b != std::string_view::npos) r->reason_ = std::string(line.substr(b + 1));
            return n;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return n;
        std::string name(line.substr(0, colon));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name == "content-length") {
            // A negative or unreadable length is ignored and expected_ stays as it was; -1 means
            // unknown to progress and finish.
            int64_t len = -1;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), len);
            if (ec == std::errc() && len >= 0) r->expected_ = len;
        }
        r->response_headers_.emplace_back(std::move(name), std::string(value));
        return n;
    }
};

namespace {

// The map shares ownership of each running request, so a caller may drop its pointer without
// ending the transfer, and the raw Request pointer given to curl stays valid while the entry
// exists.
struct Multi {
    CURLM* handle = nullptr;
    std::map<CURL*, std::shared_ptr<Request>> live;
};

Multi& multi() {
    static Multi* m = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* p = new Multi();
        p->handle = curl_multi_init();
        Engine::instance().add_frame_hook(Phase::PostedWork, [] { poll(); });
        // A torn-down session leaves no transfer running into the next one.
        Engine::instance().on_reset([p] {
            // Loops over a copy, because abort erases entries from the live map.
            auto live = p->live;
            for (auto& [easy, r] : live) r->abort();
        });
        return p;
    }();
    return *m;
}

bool has_header(const Fields& headers, std::string_view name) {
    for (const auto& [k, v] : headers) {
        if (k.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < k.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return true;
    }
    return false;
}

}  // namespace

Request::Request(std::string url, std::string method, std::string body, Fields headers)
    : url_(std::move(url)), method_(std::move(method)), request_body_(std::move(body)), headers_(std::move(headers)),
      impl_(std::make_unique<Impl>()) {}

Request::~Request() = default;

std::shared_ptr<Request> Request::get(std::string url, Fields headers) {
    return start(std::shared_ptr<Request>(new Request(std::move(url), "GET", {}, std::move(headers))));
}

std::shared_ptr<Request> Request::post(std::string url, std::string body, Fields headers) {
    return start(std::shared_ptr<Request>(new Request(std::move(url), "POST", std::move(body), std::move(headers))));
}

std::shared_ptr<Request> Request::post_form(std::string url, const Fields& fields) {
    return post(std::move(url), form_encode(fields), {{"Content-Type", "application/x-www-form-urlencoded"}});
}

std::shared_ptr<Request> Request::start(std::shared_ptr<Request> r) {
    Multi& m = multi();
    Impl& i = *r->impl_;
    i.easy = curl_easy_init();
    if (!i.easy) {
        r->done_ = true;
        r->error_ = "out of memory";
        return r;
    }
    CURL* e = i.easy;
    curl_easy_setopt(e, CURLOPT_URL, r->url_.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed: a 302 is reported as status 302, and finish raises no error for
    // a status below 400.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, i.errbuf);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->cap_));
    if (r->method_ == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // curl gets the size and a pointer into request_body_, not a copy, so the body may contain
        // NUL bytes and must stay unchanged until the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->request_body_.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->request_body_.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [k, v] : r->headers_) i.headers = curl_slist_append(i.headers, (k + ": " + v).c_str());
    // curl's own defaults would add headers the caller did not ask for.
    if (r->method_ == "POST" && !has_header(r->headers_, "Content-Type"))
        i.headers = curl_slist_append(i.headers, "Content-Type:");
    // A name with a colon and nothing after it tells curl to leave that header out, here the
    // "Expect: 100-continue" it may add to a POST.
    i.headers = curl_slist_append(i.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, i.headers);
    m.live.emplace(e, r);
    curl_multi_add_handle(m.handle, e);
    return r;
}

void Request::set_body_cap(size_t bytes) {
    cap_ = bytes;
    cap_set_ = true;
    // The handle already exists by now, so curl must be told as well: it can refuse early by the
    // announced length, while on_body counts the bytes that really arrive.
    if (impl_->easy) curl_easy_setopt(impl_->easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bytes));
}

// Lifts the cap unless set_body_cap chose one; for curl, 0 means no limit. Call it before body
// bytes arrive, since earlier ones went to body_ and would be missing from the file.
void Request::save_to(std::string path) {
    save_path_ = std::move(path);
    if (!cap_set_) {
        cap_ = SIZE_MAX;
        if (impl_->easy) curl_easy_setopt(impl_->easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));
    }
}

void Request::on_done(Done fn) { on_done_ = std::move(fn); }

// Ends a running request without calling its callback; one that is already done is left alone.
// error_ is set before settle_file, which takes it as the sign to remove the part file.
void Request::abort() {
    if (done_) return;
    done_ = true;
    aborted_ = true;
    error_ = "aborted";
    on_done_ = nullptr;
    Multi& m = multi();
    auto it = m.live.find(impl_->easy);
    if (it == m.live.end()) return;
    std::shared_ptr<Request> keep = it->second;  // this may be the last owner
    curl_multi_remove_handle(m.handle, impl_->easy);
    m.live.erase(it);
    settle_file();
}

// A saved download keeps its file only when it succeeded; otherwise the part
// file goes, and nothing is left under either name.
void Request::settle_file() {
    if (save_path_.empty()) return;
    Impl& i = *impl_;
    if (i.file) {
        // Buffered data may fail to reach the disk only at close, so a close error counts as a
        // write error, but it does not replace an earlier error.
        if (std::fclose(i.file) != 0 && error_.empty()) error_ = "cannot write " + save_path_ + ".part";
        i.file = nullptr;
    }
    const std::string part = save_path_ + ".part";
    std::error_code ec;
    if (!error_.empty()) {
        std::filesystem::remove(part, ec);
        return;
    }
    if (received_ == 0) {
        // An empty body never opened the part file.
        if (std::FILE* f = std::fopen(part.c_str(), "wb")) std::fclose(f);
    }
    // The final name is given only to a download that ended without error, and saved_path_ is set
    // only once the rename has worked.
    std::filesystem::rename(part, save_path_, ec);
    if (ec) {
        error_ = "cannot write " + save_path_;
        std::filesystem::remove(part, ec);
        return;
    }
    saved_path_ = save_path_;
}

void Request::finish(int curl_code) {
    done_ = true;
    long code = 0;
    curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &code);
    status_ = static_cast<int>(code);
    const auto c = static_cast<CURLcode>(curl_code);
    // The order of these tests matters: a refusal in on_body reaches curl as a plain write error,
    // so the size and file causes are tested before the general case, which would give curl's own
    // message.
    if (too_large_ || c == CURLE_FILESIZE_EXCEEDED) {
        error_ = "response too large";
        body_.clear();
    } else if (!write_error_.empty()) {
        error_ = write_error_;
    } else if (c == CURLE_PARTIAL_FILE) {
        error_ = "incomplete body";
    } else if (c != CURLE_OK) {
        error_ = impl_->errbuf[0] ? std::string(impl_->errbuf) : std::string(curl_easy_strerror(c));
    } else if (status_ >= 400) {
        // Status 404 with reason "Not Found" gives "404 Not Found". body_ is kept, so the caller
        // can still read the server's error text.
        error_ = std::to_string(status_) + (reason_.empty() ? "" : " " + reason_);
    } else if (expected_ >= 0 && received_ != static_cast<size_t>(expected_)) {
        error_ = "incomplete body";
    }
    settle_file();
}

// Gives the reason to give up on a request, or an empty string to carry on. The clocks start at
// the first call, not in start, and stall time runs from the last call that saw new body bytes:
// with a stall limit of 10 and bytes last seen at 5, it stalls at 15. A limit of 0 is off, and the
// total time is tested first.
std::string Request::expired(double now) {
    if (started_at_ < 0) started_at_ = last_byte_at_ = now;
    if (received_ != last_seen_) {
        last_seen_ = received_;
        last_byte_at_ = now;
    }
    if (timeout_s_ > 0 && now - started_at_ >= timeout_s_) return "timed out";
    if (stall_s_ > 0 && now - last_byte_at_ >= stall_s_) return "stalled";
    return "";
}

std::string Request::response_header(std::string_view name) const {
    // A one-entry list lets has_header compare the names without regard to case. The first match
    // wins, and a missing header looks the same as an empty one.
    for (const auto& [k, v] : response_headers_)
        if (has_header({{k, v}}, name)) return v;
    return "";
}

float Request::progress() const {
    if (done_) return 1.0f;
    // With no known length the answer stays 0 until the request is done. Otherwise 512 of 2048
    // bytes gives 0.25.
    if (expected_ <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(received_) / static_cast<double>(expected_)));
}

// Works byte by byte: the pair "a b" and "1&2" becomes a+b=1%262, since & is 0x26, with high digit
// 2 and low digit 6.
std::string form_encode(const Fields& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto put = [&out](std::string_view s) {
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '&';
        put(fields[i].first);
        out += '=';
        put(fields[i].second);
    }
    return out;
}

void poll() {
    Multi& m = multi();
    if (m.live.empty()) return;
    int running = 0;
    curl_multi_perform(m.handle, &running);
    // Holds the requests after they leave the map, so they still exist when their callbacks run.
    std::vector<std::shared_ptr<Request>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = m.live.find(msg->easy_handle);
        if (it == m.live.end()) continue;
        std::shared_ptr<Request> r = it->second;
        m.live.erase(it);
        curl_multi_remove_handle(m.handle, msg->easy_handle);
        r->finish(static_cast<int>(msg->data.result));
        finished.push_back(std::move(r));
    }
    // Limits are checked after finished transfers are taken out, so one that completes in this
    // poll cannot time out.
    const double now = Time::realtime_double();
    for (auto it = m.live.begin(); it != m.live.end();) {
        // This copy keeps the request alive once its map entry is erased below.
        std::shared_ptr<Request> r = it->second;
        const std::string why = r->timeout_s_ > 0 || r->stall_s_ > 0 ? r->expired(now) : "";
        if (why.empty()) {
            ++it;
            continue;
        }
        curl_multi_remove_handle(m.handle, it->first);
        it = m.live.erase(it);
        r->done_ = true;
        r->timed_out_ = true;
        r->error_ = why;
        r->body_.clear();
        r->settle_file();
        finished.push_back(std::move(r));
    }
    // Callbacks run after the bookkeeping, so they may start or abort transfers.
    for (auto& r : finished) {
        if (r->aborted_) continue;
        // Moved out first, so the callback runs at most once and whatever it captured, perhaps the
        // request itself, is released afterwards.
        Request::Done fn = std::move(r->on_done_);
        r->on_done_ = nullptr;
        // guarded logs an exception and goes on, so one failing callback does not stop the rest.
        if (fn) eng::guarded("HTTP callback: ", [&] { fn(*r); });
    }
}

// Finished requests leave the map before their callbacks run, so a callback does not find its own
// request counted here.
size_t in_flight() { return multi().live.size(); }

}  // namespace eng::http
