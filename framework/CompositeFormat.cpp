/*
 * Fills numbered placeholders in a text in two ways. Format scans once from left to right, copies
 * plain characters, folds doubled braces and hands the inside of each item to Item, which throws
 * on anything it can't read. FillPlaceholders is the lenient way: it searches for each index's
 * exact "{n}" and never throws a format error.
 */
#include "framework/CompositeFormat.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/csnum.h"
#include "engine/error.h"

namespace CompositeFormat {

namespace {
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string Item(std::string_view item, const std::vector<std::string>& args) {
    const size_t colon = item.find(':');
    const std::string_view index = item.substr(0, colon);
    // Six digits at most keep stoul from overflowing; a sign or a space is refused too.
    if (!AllDigits(index) || index.size() > 6) throw eng::FormatError("Input string was not in a correct format.");
    const size_t n = static_cast<size_t>(std::stoul(std::string(index)));
    if (n >= args.size())
        throw eng::FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    if (colon == std::string_view::npos) return args[n];
    const std::string_view pattern = item.substr(colon + 1);
    // A P and up to two digits, so 0 to 99 decimals; a bare P means two. "0.256" with P1 gives
    // "25.6%".
    if (pattern.empty() || pattern.size() > 3 || (pattern[0] != 'P' && pattern[0] != 'p') ||
        (pattern.size() > 1 && !AllDigits(pattern.substr(1))))
        throw eng::FormatError("Format specifier was invalid.");
    const int decimals = pattern.size() > 1 ? std::stoi(std::string(pattern.substr(1))) : 2;
    const double value = eng::cs::parse_double(args[n]);
    return fmt::format("{:.{}f}%", value * 100, decimals);
}
}  // namespace

std::string Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // An item's own closing brace is skipped together with the item, so one met here must be
        // half of a pair.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw eng::FormatError("Input string was not in a correct format.");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // An opening brace before the closing one, as in "{0{1}", is an error, since items don't
        // nest.
        const size_t close = format.find('}', i + 1);
        const size_t nested = format.find('{', i + 1);
        if (close == std::string_view::npos || (nested != std::string_view::npos && nested < close))
            throw eng::FormatError("Input string was not in a correct format.");
        out += Item(format.substr(i + 1, close - i - 1), args);
        i = close;
    }
    return out;
}

std::string FillPlaceholders(std::string text, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted value; otherwise a value that contains its own
        // placeholder would be replaced forever.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + args[i].size()))
            text.replace(at, key.size(), args[i]);
    }
    return text;
}

}  // namespace CompositeFormat
