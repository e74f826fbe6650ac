// JSON text as the servers and packs send it: parse, try_parse, and a dump of
// what was read reads back to the same tree.
#include "engine/error.h"
#include "engine/json.h"
#include "fuzz/fuzz_support.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    out.add("object", eng::json::dump(eng::Json{{"uid", "u1"}, {"n", 12345678901234}, {"f", 1.5}, {"b", true}}));
    out.add("nested", eng::json::dump(eng::Json{{"a", eng::Json::array({1, "x", nullptr, eng::Json::object()})}}));
    out.add("text", eng::json::dump(eng::Json("中文 \u0001 \"quoted\"")));
    // Written as raw text so that the repeated key reaches the parser as it stands.
    out.add("repeated_key", std::string_view(R"({"k":1,"k":2})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = zr_fuzz::text(data, size);
    bool ok = false;
    const eng::Json tried = eng::json::try_parse(text, &ok);
    eng::Json parsed;
    bool threw = false;
    try {
        parsed = eng::json::parse(text);
    } catch (const eng::Exception&) {
        threw = true;
    }
    // The two flags must differ: both true, or both false, means that one form read the text and
    // the other refused it.
    if (threw == ok) zr_fuzz::fail("parse and try_parse disagree");
    if (!ok) return 0;
    if (tried != parsed) zr_fuzz::fail("parse and try_parse read different trees");
    const std::string dumped = eng::json::dump(parsed);
    // Stands outside a try block, so a dump that parse refuses escapes as an exception and ends
    // the run.
    const eng::Json back = eng::json::parse(dumped);
    // The second dump must match the first byte for byte.
    if (eng::json::dump(back) != dumped) zr_fuzz::fail("a dumped tree does not read back");
    return 0;
}
