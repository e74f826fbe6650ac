#pragma once
// Composite formatting of texts from configuration and map files: "{n}" is
// the n-th value, "{n:Pk}" the n-th value read as a number and written as a
// percentage with k decimals ("{0:P0}" of "0.5" is "50%"), "{{" and "}}" are
// one brace. A stray brace, an index without a value or another format is a
// FormatError, so callers decide what a broken text shows.
#include <string>
#include <string_view>
#include <vector>

namespace CompositeFormat {

std::string Format(std::string_view format, const std::vector<std::string>& args);
// Each "{n}" with a value replaced by it, and nothing else read: braces of
// another kind, and indexes without a value, stay as they are.
std::string FillPlaceholders(std::string text, const std::vector<std::string>& args);

}  // namespace CompositeFormat
