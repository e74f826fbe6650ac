/*
 * Turns numbers into culture-independent text and supplies small text, vector, stack, clock,
 * Android and digest helpers on top of the engine layer. A number goes through std::to_chars into
 * significant digits plus a decimal exponent, and Compose or Decimals lays those out again; the
 * sign travels separately because the digits come from the absolute value. Vectors are printed
 * through Decimals and read back by splitting a text into three parts. Bad input is answered in
 * different ways: some helpers give an empty or zero value, others throw. The one state kept here
 * between calls is the start time of Tick.
 */
#include "framework/ZRUtils.h"

#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/crypto.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/text.h"

// ---------------------------------------------------------------- number texts

namespace zr_numtext {
namespace {
// `digits` significant digits of |value| and the decimal exponent of the first.
struct Digits {
    std::string digits;
    // The point stands after the first digit: digits 15 with exponent 3 mean 1500.
    int exponent = 0;
};
// Splits "d.ddde[+-]x" into its digits and exponent.
Digits FromScientific(const char* begin, const char* end) {
    // The text must contain an 'e'. NaN and infinity print without one, so the callers filter them
    // out first.
    std::string_view s(begin, static_cast<size_t>(end - begin));
    size_t e = s.find('e');
    Digits d;
    for (char c : s.substr(0, e))
        if (c != '.') d.digits += c;
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over: "1.5e+03"
    // gives digits 15 and exponent 3.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), d.exponent);
    return d;
}
Digits Significant(double value, int digits) {
    char buf[64];
    // Scientific precision counts the digits after the point, hence digits - 1.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, digits - 1);
    return FromScientific(buf, r.ptr);
}
// The fewest digits that read back as the same double.
Digits Shortest(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return FromScientific(buf, r.ptr);
}

// The general form of the digits: fixed while -5 < exponent < switchAt,
// otherwise "d.dddE+XX" with at least two exponent digits.
std::string Compose(Digits d, bool negative, int switchAt) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    std::string out = negative ? "-" : "";
    int e = d.exponent;
    // With switchAt 7, digits 12 and exponent 3 give 1200, digit 5 and exponent -3 gives 0.005,
    // and digits 12 and exponent 7 give 1.2E+07.
    if (e > -5 && e < switchAt) {
        if (e < 0) {
            out += "0." + std::string(static_cast<size_t>(-e - 1), '0') + d.digits;
        } else {
            std::string intPart = d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(e) + 1));
            // Puts back stripped zeros that stand before the point; without this 1200 would print
            // as 12.
            intPart.resize(static_cast<size_t>(e) + 1, '0');
            out += intPart;
            if (d.digits.size() > static_cast<size_t>(e) + 1) out += "." + d.digits.substr(static_cast<size_t>(e) + 1);
        }
    } else {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        int a = std::abs(e);
        out += e < 0 ? "E-" : "E+";
        if (a < 10) out += '0';
        char buf[8];
        auto r = std::to_chars(buf, buf + sizeof buf, a);
        out.append(buf, r.ptr);
    }
    return out;
}

std::optional<std::string> Special(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal too, so it prints without a sign.
    if (value == 0) return "0";
    return std::nullopt;
}
}  // namespace

std::string General(double value, int digits) {
    if (auto s = Special(value)) return *s;
    return Compose(Significant(value, digits), value < 0, digits);
}

std::string RoundTrip(double value) {
    if (auto s = Special(value)) return *s;
    // A double can need up to 17 digits, yet the switch to exponent form stays at 15:
    // 123456789012345680 prints as 1.2345678901234568E+17.
    return Compose(Shortest(value), value < 0, 15);
}

std::string Decimals(float value, int decimals, bool integerZero) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string intPart = "0";
    std::string frac;
    if (value != 0) {
        // Rounding happens twice: to seven significant digits here, then to the requested places
        // below. The first pass drops the float's binary tail, so 9.995f counts as 9.995000 and
        // its 5 rounds up.
        Digits d = Significant(value, 7);
        int e = d.exponent;
        if (e >= 0) {
            std::string all = d.digits;
            if (all.size() < static_cast<size_t>(e) + 1) all.resize(static_cast<size_t>(e) + 1, '0');
            intPart = all.substr(0, static_cast<size_t>(e) + 1);
            frac = all.substr(static_cast<size_t>(e) + 1);
        } else {
            // For 0.05 the exponent is -2, so one zero goes in front and the fraction starts with
            // 05.
            frac = std::string(static_cast<size_t>(-e - 1), '0') + d.digits;
        }
    }
    // Keeps at least one place more than requested, so the rounding digit read next exists.
    // decimals must not be negative.
    frac.resize(std::max(frac.size(), static_cast<size_t>(decimals) + 1), '0');
    bool up = frac[static_cast<size_t>(decimals)] >= '5';  // halves away from zero
    frac.resize(static_cast<size_t>(decimals));
    if (up) {
        // Both parts are joined so that a carry can cross the point. For 9.995 at two places, 999
        // turns into 000, the loop runs off the front, a 1 is inserted, and 1000 splits into 10
        // and 00.
        std::string all = intPart + frac;
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0 && all[static_cast<size_t>(i)] == '9'; --i) all[static_cast<size_t>(i)] = '0';
        if (i < 0) all.insert(all.begin(), '1');
        else ++all[static_cast<size_t>(i)];
        intPart = all.substr(0, all.size() - frac.size());
        frac = all.substr(all.size() - frac.size());
    }
    // Tested after rounding, so -0.001 at two places gives no minus sign.
    bool zero = intPart.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos;
    std::string out = value < 0 && !zero ? "-" : "";
    if (integerZero || intPart != "0") out += intPart;
    if (decimals > 0) out += "." + frac;
    return out;
}
}  // namespace zr_numtext

// ---------------------------------------------------------------- assertions

void ZRUtils::ThrowAssert(std::string_view errmsg) {
    throw eng::Exception("Exception", "ASSERT ERROR: " + std::string(errmsg.empty() ? "ZRAssert Error" : errmsg));
}

void ZRUtils::QuitGame() { eng::App::request_quit(); }

// ---------------------------------------------------------------- texts

std::string ZRUtils::Trunc(std::string_view str, int length) {
    if (length < 0 || static_cast<size_t>(length) >= eng::text::u16_len(str)) return std::string(str);
    return eng::text::u16_cut(str, static_cast<size_t>(length));
}

std::string ZRUtils::ReplaceChars(std::string_view str, std::u16string_view oldValues, std::u16string_view newValues) {
    // Checked before the empty text, so mismatched lists throw even when there is nothing to
    // replace.
    if (oldValues.size() != newValues.size())
        throw eng::ArgumentError("length of oldValues and newVaules are not same");
    if (str.empty()) return "";
    std::u16string units = eng::text::to_u16(str);
    // Each unit is looked up once, so a replacement is not replaced again: with "ab" to "bc", an a
    // becomes b and stays b.
    for (char16_t& u : units) {
        size_t at = oldValues.find(u);
        if (at != std::u16string_view::npos) u = newValues[at];
    }
    return eng::text::to_u8(units);
}

std::string ZRUtils::ReplaceJsonSpecialChars(std::string_view str) {
    // The two lists pair up by position; a character added to one needs a partner in the other, or
    // the call throws.
    return ReplaceChars(str, u"'\\/", u"***");
}

// ---------------------------------------------------------------- vectors

std::string ZRUtils::Vector3ToString(eng::Vec3 v) {
    return zr_numtext::Decimals(v.x, 2, false) + ";" + zr_numtext::Decimals(v.y, 2, false) + ";" +
           zr_numtext::Decimals(v.z, 2, false);
}

namespace {
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

eng::Vec3 ZRUtils::StringToVector3(std::string_view sVector3, std::string_view seperator) {
    if (sVector3.empty()) {
        eng::log::error("err!");
        return {};
    }
    // An empty text has already returned zero above, even when the separator is empty as well.
    if (seperator.empty()) throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
    std::string sep = eng::text::u16_substr(seperator, 0, 1);
    std::string_view text = TrimWhite(sVector3);
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        // Searching for an empty string succeeds without advancing, so an empty sep counts as no
        // match; otherwise the loop would not end.
        size_t at = sep.empty() ? std::string_view::npos : text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
    // Empty parts count: "1;2;3;" has four parts and is refused.
    if (parts.size() != 3) {
        eng::log::error("ERROR! 坐标错误！需要用英文分号分隔为3个部分，当前坐标:" + std::string(text));
        return {};
    }
    return {eng::cs::parse_float(parts[0]), eng::cs::parse_float(parts[1]), eng::cs::parse_float(parts[2])};
}

// ---------------------------------------------------------------- identifiers, stack, tick

std::string ZRUtils::GetProjectKey() {
    std::string cwd;
    // With a null buffer getcwd allocates the result itself, so it must be freed here. On failure
    // it returns null and the key is made from an empty path.
    if (char* p = ::getcwd(nullptr, 0)) {
        cwd = p;
        std::free(p);
    }
    return eng::crypto::base64_encode(eng::as_bytes(cwd));
}

std::string ZRUtils::GetStackTrace() {
    std::string out = "stackTrace:";
    bool first = true;
    for (const auto& f : eng::capture_stack(1)) {
        std::string name = f.function;
        // Cutting at the first parenthesis drops the parameter list, then "::" becomes ".":
        // "A::B::f(int)" prints as A.B.f. A name that starts with a parenthesis ends up empty and
        // prints as <unknown>.
        if (size_t paren = name.find('('); paren != std::string::npos) name.resize(paren);
        for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
        if (name.empty()) name = "<unknown>";
        if (!first) out += "\n<- ";
        out += name;
        first = false;
    }
    return out;
}

std::string ZRUtils::UUID() { return eng::crypto::new_guid(); }

namespace {
struct TickStartTag;
}  // namespace

int ZRUtils::Tick() {
    // The tag type gives this start time a slot of its own, apart from other statics of the same
    // value type.
    auto& start = zr_detail::ResettingStatic<std::optional<int64_t>, TickStartTag>();
    int64_t now = eng::wall_clock::local_now_ms();
    // The first call sets the start and therefore returns 0.
    if (!start) start = now;
    int64_t ms = now - *start;
    // An int holds about 24.8 days of milliseconds; beyond that the result stays at the limit. The
    // wall clock can be set back, so the difference may also be negative.
    if (ms > INT_MAX) return INT_MAX;
    if (ms < INT_MIN) return INT_MIN;
    return static_cast<int>(ms);
}

// ---------------------------------------------------------------- Android

int ZRUtils::AndroidApiLevel() {
    // A level the host gave with the device's facts is the device's answer.
    if (int level = eng::device::facts().android_api_level; level > 0) return level;
    try {
        return eng::android::get_static_int("android.os.Build$VERSION", "SDK_INT");
    } catch (const std::exception& e) {
        eng::log::error(eng::exception_text(e));
        // The largest int stands for an unknown level, so a caller's minimum-level check passes
        // after a failure.
        return INT_MAX;
    }
}

void ZRUtils::AndroidCall(std::string_view methodName, std::span<const eng::Json> args) {
    eng::log::info("AndroidCall: " + std::string(methodName));
    // Without an activity the call is dropped with no error; the log line above is its one trace.
    if (!eng::android::has_current_activity()) return;
    eng::log::info("AndroidCall currentActivity found, calling: " + std::string(methodName));
    eng::android::call_activity(methodName, args);
}

void ZRUtils::AndroidCallStatic(std::string_view className, std::string_view methodName,
                                std::span<const eng::Json> args) {
    eng::log::info("AndroidCallStatic: " + std::string(methodName));
    // Unlike AndroidCall, there is no activity check first, and an exception from the call reaches
    // the caller.
    eng::android::call_static(className, methodName, args);
}

// ---------------------------------------------------------------- digests

std::string ZRUtils::GetMD5(const std::optional<std::string>& str) {
    // An empty text gives "" and not the MD5 of zero bytes.
    if (!str || str->empty()) return "";
    return eng::crypto::hex(eng::crypto::md5(eng::as_bytes(*str)));
}

int64_t ZRUtils::GetTimeStamp(bool bflag) {
    const int64_t ms = eng::wall_clock::utc_now_ms();
    if (!bflag) return ms;
    int64_t seconds = ms / 1000;
    int64_t rest = ms % 1000;
    // Division truncates toward zero, so times before 1970 are moved to a non-negative rest: -1 ms
    // becomes second -1 with rest 999.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    // Ties go to the even second: 1500 ms gives 2, and 2500 ms gives 2 as well.
    if (rest > 500 || (rest == 500 && (seconds & 1))) ++seconds;
    return seconds;
}
