#include "net/NetLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/net_tcp.h"
#include "engine/runtime.h"

namespace NetLog {
namespace {

constexpr std::string_view kMask = "***";

// Lower-cased key names whose values never reach the log; `outside`: a message
// of an outside service, whose "uid" is the account id it signed in (the
// game's own "uid" names the player to the game server and stays readable).
bool IsSecretKey(std::string_view key, bool outside) {
    std::string k(key);
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 9> kParts = {"token",  "password",   "passwd",
                                                                "pwd",    "secret",     "credential",
                                                                "ticket", "receipt",    "goodsinfo"};
    for (auto p : kParts)
        if (k.find(p) != std::string::npos) return true;
    // The device's identity (an order request sends it and its system text), and
    // the account ids a guest sign-in makes of it.
    // An outside account id ("uid3rd" alone or with the cookie's prefix, the
    // social network's "user_id") is a credential once a guest is bound to it.
    // A redeem code is a bearer code until the server spends it.
    constexpr std::string_view kUid3rd = "uid3rd";
    const bool uid3rd = k.size() >= kUid3rd.size() && k.compare(k.size() - kUid3rd.size(), kUid3rd.size(), kUid3rd) == 0 &&
                        (k.size() == kUid3rd.size() || !std::isalnum(static_cast<unsigned char>(k[k.size() - kUid3rd.size() - 1])));
    return k == "sign" || k == "signature" || k == "authorization" || k == "device_unique_id" || k == "deviceid" ||
           k == "device_id" || k == "device_os" || k == "cdkeycode" || k == "accountid" || k == "accountname" ||
           uid3rd || k == "user_id" || (outside && k == "uid");
}

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

size_t BackslashesBefore(std::string_view s, size_t pos) {
    size_t n = 0;
    while (pos > n && s[pos - n - 1] == '\\') ++n;
    return n;
}

size_t SkipSpaces(std::string_view s, size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    return i;
}

// At s[q] == '"' opening a key quoted at escape depth `depth` (that many
// backslashes before each of its quotes): the end of the masked value, with the
// value's span in [vb, ve); npos when this is no secret member.
bool MatchJsonSecret(std::string_view s, size_t q, size_t& vb, size_t& ve, bool outside) {
    const size_t depth = BackslashesBefore(s, q);
    size_t e = q + 1;
    while (e < s.size() && IsKeyChar(s[e])) ++e;
    if (e == q + 1 || e + depth >= s.size()) return false;
    for (size_t i = 0; i < depth; ++i)
        if (s[e + i] != '\\') return false;
    if (s[e + depth] != '"') return false;
    if (!IsSecretKey(s.substr(q + 1, e - q - 1), outside)) return false;
    size_t i = SkipSpaces(s, e + depth + 1);
    if (i >= s.size() || s[i] != ':') return false;
    i = SkipSpaces(s, i + 1);
    // A quoted value at the same depth: mask its content up to its closing quote.
    bool quoted = i + depth < s.size() && s[i + depth] == '"';
    for (size_t k = 0; quoted && k < depth; ++k) quoted = s[i + k] == '\\';
    if (quoted) {
        vb = i + depth + 1;
        size_t j = vb;
        for (; j < s.size(); ++j) {
            if (s[j] != '"') continue;
            const size_t r = BackslashesBefore(s, j);
            if (depth == 0 ? r % 2 == 0 : r >= depth) break;
        }
        ve = j >= s.size() ? s.size() : j - depth;
        return true;
    }
    // A structure: all of it, up to its matching bracket.
    if (i < s.size() && (s[i] == '[' || s[i] == '{')) {
        vb = i;
        int nesting = 0;
        size_t j = i;
        for (; j < s.size(); ++j) {
            if (s[j] == '[' || s[j] == '{') ++nesting;
            else if ((s[j] == ']' || s[j] == '}') && --nesting == 0) break;
        }
        ve = j < s.size() ? j + 1 : s.size();
        return true;
    }
    // A bare value (number, literal): up to the next delimiter.
    vb = i;
    size_t j = i;
    while (j < s.size() && s[j] != ',' && s[j] != '}' && s[j] != ']' && s[j] != '\\' && s[j] != ' ' && s[j] != '\n')
        ++j;
    ve = j;
    return ve > vb;
}

// key=value pairs of forms and URLs.
bool MatchFormSecret(std::string_view s, size_t eq, size_t& vb, size_t& ve, bool outside) {
    size_t b = eq;
    while (b > 0 && IsKeyChar(s[b - 1])) --b;
    if (b == eq || !IsSecretKey(s.substr(b, eq - b), outside)) return false;
    vb = eq + 1;
    size_t j = vb;
    while (j < s.size() && s[j] != '&' && s[j] != ' ' && s[j] != '\n' && s[j] != '"' && s[j] != ',') ++j;
    ve = j;
    return ve > vb;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool EqualsIgnoringCase(std::string_view s, size_t at, std::string_view what) {
    if (at + what.size() > s.size()) return false;
    for (size_t i = 0; i < what.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[at + i])) != what[i]) return false;
    return true;
}

// key%3Dvalue pairs of a URL carried percent-encoded inside another URL (once
// or twice: "%3D", "%253D"), at s[pc] == '%'. The value ends at the '&' of the
// same encoding, or where a plain value would.
bool MatchEncodedFormSecret(std::string_view s, size_t pc, size_t& vb, size_t& ve, bool outside) {
    std::string_view amp;
    size_t sep = 0;
    if (EqualsIgnoringCase(s, pc, "%3d")) {
        sep = 3;
        amp = "%26";
    } else if (EqualsIgnoringCase(s, pc, "%253d")) {
        sep = 5;
        amp = "%2526";
    } else {
        return false;
    }
    size_t b = pc;
    while (b > 0 && IsKeyChar(s[b - 1])) --b;
    // The key follows an encoded delimiter ("%3F", "%26", "%253F"): its hex digits are no part of it.
    if (b > 0 && s[b - 1] == '%' && pc - b >= 2 && IsHex(s[b]) && IsHex(s[b + 1])) {
        bool percent = s[b] == '2' && s[b + 1] == '5';
        b += 2;
        while (percent && pc - b >= 2 && IsHex(s[b]) && IsHex(s[b + 1])) {
            percent = s[b] == '2' && s[b + 1] == '5';
            b += 2;
        }
    }
    if (b == pc || !IsSecretKey(s.substr(b, pc - b), outside)) return false;
    vb = pc + sep;
    size_t j = vb;
    while (j < s.size() && s[j] != '&' && s[j] != ' ' && s[j] != '\n' && s[j] != '"' && s[j] != ',' &&
           !EqualsIgnoringCase(s, j, amp))
        ++j;
    ve = j;
    return ve > vb;
}

struct Queue {
    std::mutex m;
    std::vector<std::pair<eng::LogLevel, std::string>> lines;
};
Queue& queue() {
    static Queue* q = [] {
        auto* p = new Queue();
        // Lines of a torn-down session never reach the next one's log.
        eng::Engine::instance().on_reset([p] {
            std::lock_guard lock(p->m);
            p->lines.clear();
        });
        return p;
    }();
    return *q;
}

std::string RedactKeys(std::string_view text, bool outside) {
    std::string out;
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t vb = 0, ve = 0;
        bool hit = false;
        if (text[i] == '"') hit = MatchJsonSecret(text, i, vb, ve, outside);
        else if (text[i] == '=') hit = MatchFormSecret(text, i, vb, ve, outside);
        else if (text[i] == '%') hit = MatchEncodedFormSecret(text, i, vb, ve, outside);
        if (!hit) continue;
        if (out.empty()) out.reserve(text.size());
        out.append(text.substr(copied, vb - copied));
        out.append(kMask);
        copied = ve;
        i = ve > i ? ve - 1 : i;
    }
    if (copied == 0) return std::string(text);
    out.append(text.substr(copied));
    return out;
}

void WriteRedacted(eng::LogLevel level, std::string line) {
    if (eng::net::on_network_thread()) {
        auto& q = queue();
        std::lock_guard lock(q.m);
        q.lines.emplace_back(level, std::move(line));
        return;
    }
    eng::log::write(level, line);
}

}  // namespace

std::string Redact(std::string_view text) { return RedactKeys(text, false); }
std::string RedactOutside(std::string_view text) { return RedactKeys(text, true); }

bool Enabled(eng::LogLevel level) { return eng::log::wanted(level); }

void Write(eng::LogLevel level, std::string_view text) {
    if (Enabled(level)) WriteRedacted(level, Redact(text));
}

void WriteOutside(eng::LogLevel level, std::string_view text) {
    if (Enabled(level)) WriteRedacted(level, RedactOutside(text));
}

void Flush() {
    std::vector<std::pair<eng::LogLevel, std::string>> lines;
    {
        auto& q = queue();
        std::lock_guard lock(q.m);
        lines.swap(q.lines);
    }
    for (auto& [level, line] : lines) eng::log::write(level, line);
}

}  // namespace NetLog
