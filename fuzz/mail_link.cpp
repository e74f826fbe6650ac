// A mail text's link step and the check of links from outside: every link
// mark leaves the shown text, the link is a part of the text, and a link the
// check allows is an absolute http or https address without white space.
#include <cctype>

#include "framework/OutsideLink.h"
#include "fuzz/fuzz_support.h"
#include "services/social/mail/MailBox.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    out.add("link", std::string_view("go <urlStart>https://example.org/a<urlEnd> now"));
    out.add("upper", std::string_view("<urlStart>HTTP://x.org<urlEnd>"));
    out.add("script", std::string_view("<urlStart>javascript:x<urlEnd>"));
    out.add("file", std::string_view("<urlStart>file:///x<urlEnd>"));
    out.add("intent", std::string_view("<urlStart>intent://x<urlEnd>"));
    out.add("space", std::string_view("<urlStart>https://a b<urlEnd>"));
    out.add("reversed", std::string_view("<urlEnd>a<urlStart>"));
    out.add("no_end", std::string_view("a<urlStart>b"));
    out.add("joined", std::string_view("<url<urlEnd>Start>x"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = zr_fuzz::text(data, size);
    const auto [shown, url] = MailContentPageCtrl::SplitLink(text);
    if (shown.find("<urlStart>") != std::string::npos || shown.find("<urlEnd>") != std::string::npos)
        zr_fuzz::fail("a link mark is left in the shown text");
    if (!url.empty() && text.find(url) == std::string_view::npos) zr_fuzz::fail("the link is not a part of the text");
    for (std::string_view candidate : {std::string_view(url), text}) {
        if (!OutsideLink::Allowed(candidate)) continue;
        if (candidate.size() > OutsideLink::kMaxLength) zr_fuzz::fail("a link over the length allowed");
        std::string scheme;
        for (char c : candidate.substr(0, candidate.find(':')))
            scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (scheme != "http" && scheme != "https") zr_fuzz::fail("a link of another scheme allowed");
        for (unsigned char c : candidate)
            if (c <= 0x20 || c == 0x7f) zr_fuzz::fail("a link with white space allowed");
    }
    return 0;
}
