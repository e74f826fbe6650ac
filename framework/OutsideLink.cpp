#include "framework/OutsideLink.h"

#include <cctype>

#include "engine/app_control.h"
#include "engine/log.h"

namespace OutsideLink {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
bool Refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}
}  // namespace

bool Allowed(std::string_view url, std::string* why) {
    if (url.empty()) return Refuse(why, "an empty link");
    if (url.size() > kMaxLength) return Refuse(why, "a link of " + std::to_string(url.size()) + " characters");
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return Refuse(why, "a link with white space or a control character");
    const size_t colon = url.find(':');
    const std::string scheme = colon == std::string_view::npos ? std::string() : Lower(url.substr(0, colon));
    if (scheme.empty()) return Refuse(why, "a link without a scheme");
    if (scheme != "http" && scheme != "https") return Refuse(why, "the scheme \"" + scheme + "\"");
    // An absolute address: "//" and a host after the scheme.
    const std::string_view rest = url.substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/')
        return Refuse(why, "a " + scheme + " link without a host");
    return true;
}

bool Open(std::string_view url) {
    std::string why;
    if (!Allowed(url, &why)) {
        eng::log::warning("outside link refused: " + why);
        return false;
    }
    eng::app::open_url(url);
    return true;
}

}  // namespace OutsideLink
