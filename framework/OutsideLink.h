#pragma once
// Links that came from outside (server texts, mails, notices) before they
// reach the system's browser: only an absolute http or https address of at
// most 2048 characters without white space or control characters opens.
#include <string>
#include <string_view>

namespace OutsideLink {

inline constexpr size_t kMaxLength = 2048;

// Whether the link may open; `why` names the refusal (with the scheme) when not.
bool Allowed(std::string_view url, std::string* why = nullptr);
// Opens an allowed link with the platform's URL opener; refuses any other with
// a warning. True when it was handed on.
bool Open(std::string_view url);

}  // namespace OutsideLink
