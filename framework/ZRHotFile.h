#pragma once
// What the hot-code step needs of the file, platform and cipher helpers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zr_hotfile {
std::string StreamAssetsPathWWW();
std::string StreamAssetsPathIO();
bool IsEditor();
bool IsAotCompiled();
std::optional<std::vector<uint8_t>> WWWReadBytes(const std::string& path);
std::optional<std::vector<uint8_t>> IOReadBytes(const std::string& path);
// Descrambles, then inflates; none when the bytes do not inflate.
std::optional<std::vector<uint8_t>> Decrypt(const std::vector<uint8_t>& bytes);
}  // namespace zr_hotfile
