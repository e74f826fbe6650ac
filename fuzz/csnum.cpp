// Numbers and booleans from configuration cells and server texts, with .NET's
// rules: a value or FormatError/OverflowError, and an integer that reads
// prints back to the same value.
#include <string>

#include "engine/csnum.h"
#include "engine/error.h"
#include "fuzz/fuzz_support.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    using namespace std::string_view_literals;
    const std::string_view texts[] = {" -2147483648 "sv, "+12"sv,   "1,234.5e-3"sv, "Infinity"sv,
                                      "-Infinity"sv,    "NaN"sv,   "  tRuE "sv,    "1E+15"sv,
                                      "0.000001"sv,     "12\0\0"sv, "9223372036854775807"sv};
    int i = 0;
    for (std::string_view t : texts) out.add("n" + std::to_string(i++), t);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = zr_fuzz::text(data, size);
    zr_fuzz::guarded([&] {
        const int32_t v = eng::cs::parse_int32(text);
        if (eng::cs::parse_int32(std::to_string(v)) != v) zr_fuzz::fail("int32 does not read back");
    });
    zr_fuzz::guarded([&] {
        const int64_t v = eng::cs::parse_int64(text);
        if (eng::cs::parse_int64(std::to_string(v)) != v) zr_fuzz::fail("int64 does not read back");
    });
    zr_fuzz::guarded([&] { eng::cs::parse_float(text); });
    zr_fuzz::guarded([&] { eng::cs::parse_double(text); });
    zr_fuzz::guarded([&] { eng::cs::parse_bool(text); });
    return 0;
}
