// Ini texts read into ordered sections: a map or FormatError.
#include "engine/error.h"
#include "framework/ZRUtilFile.h"
#include "fuzz/fuzz_support.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    out.add("two_sections", std::string_view("[main]\nhost = 127.0.0.1\nport=9000 # comment\n\n[extra]\r\nk=v\n"));
    // Covers an empty section name, a line with neither key nor value, and a key without an equals
    // sign.
    out.add("empty_section", std::string_view("[]\n=\n[s]\nkey\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        // The result is dropped; the check is that no exception outside eng::Exception escapes.
        ZRUtilIni::ReadWholeIni(zr_fuzz::text(data, size));
    } catch (const eng::Exception&) {
    }
    return 0;
}
