#pragma once
// What every fuzz target shares. A target defines three functions:
//   zr_fuzz::init()      once, before the first input (engine set-up);
//   zr_fuzz::seeds(out)  small valid inputs, made with the system's own writers;
//   LLVMFuzzerTestOneInput(data, size).
// Run with "--write-seeds DIR" a target writes its seeds into DIR and exits;
// scripts/fuzz starts each corpus that way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/bytes.h"
#include "engine/error.h"
#include "engine/json.h"

namespace zr_fuzz {

class Seeds {
public:
    void add(std::string name, std::string_view bytes) { items_.emplace_back(std::move(name), std::string(bytes)); }
    void add(std::string name, eng::ByteView bytes) {
        items_.emplace_back(std::move(name), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

void init();
void seeds(Seeds& out);

// The input as text and as bytes.
inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
inline eng::ByteView bytes(const uint8_t* data, size_t size) { return {data, size}; }

// The input read as the client reads a JSON text; none when it is none.
std::optional<eng::Json> json(std::string_view in);

// Cuts the input at the first `sep` into two parts (the second empty when absent).
std::pair<std::string_view, std::string_view> split(std::string_view in, char sep);

// Runs a read that may fail with the system's error (eng::Exception); any
// other exception escapes and is a finding.
template <class F>
void guarded(F&& read) {
    try {
        read();
    } catch (const eng::Exception&) {
    }
}

// Aborts with the message: a broken invariant is a finding like a crash.
[[noreturn]] void fail(const std::string& why);

// The engine with a device of its own (temporary folders) and no log output
// unless ZR_FUZZ_LOG is set.
void quiet_engine();

}  // namespace zr_fuzz
