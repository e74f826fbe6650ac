// The login side's version answers: the server version configuration read
// from its JSON data, the login address "host:port" of the version check, and
// the file name a download address gives its saved file.
#include "app/Downloaders.h"
#include "app/Startup.h"
#include "engine/error.h"
#include "engine/json.h"
#include "fuzz/fuzz_support.h"
#include "net/ZRVersionConfig.h"

void zr_fuzz::init() { quiet_engine(); }

// The first seed is well formed, but its hot-code list has an empty piece between two semicolons
// and its pack list ends in one. Numbers appear both bare and as strings, so both forms start in
// the corpus.
void zr_fuzz::seeds(Seeds& out) {
    out.add("version_info", eng::json::dump(eng::Json{{"dllVersion", 3},
                                                      {"dllMD5", "0123456789abcdef0123456789abcdef"},
                                                      {"dllDownloadUrls", "http://a/x.dll;;http://b/x.dll"},
                                                      {"hotfixLua", "5L2g5aW9"},
                                                      {"staticLibVersion", "57"},
                                                      {"staticDownloadUrls", "http://d/57.zrbundle;"},
                                                      {"bundleVer", 2},
                                                      {"bundleUrl", "http://d/bundles/"}}));
    // Every address is empty while bundleVer is the string "9", which aims straight at the check
    // that a pack version never comes out without a pack address.
    out.add("empty_addresses", eng::json::dump(eng::Json{{"dllVersion", 0},
                                                         {"dllMD5", ""},
                                                         {"dllDownloadUrls", ""},
                                                         {"staticLibVersion", 0},
                                                         {"staticDownloadUrls", ""},
                                                         {"bundleVer", "9"},
                                                         {"bundleUrl", ""}}));
    out.add("login_address", std::string_view("127.0.0.1:9001"));
    out.add("download_address", std::string_view("http://127.0.0.1:8080/hot/ZRHot%20Release.bytes?v=3"));
}

// The same bytes are read three ways in turn: as a login address, as a download address and as
// JSON. Text that is not JSON still exercises the first two.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(zr_fuzz::text(data, size));
    if (auto login = Startup::LoginAddress(text); login && login->first.empty())
        zr_fuzz::fail("a login address without a host");
    const std::string name = zr_download::FileNameFromUrl(text, "fixed.bin");
    // The fallback name passes at once; another name must be a plain file name. The explicit
    // length 4 puts the zero byte in the forbidden set, which a bare literal would cut off.
    if (name != "fixed.bin" && (name.empty() || name.find_first_of(std::string("/\\:\0", 4)) != std::string::npos ||
                                name.find("..") != std::string::npos || name == "."))
        zr_fuzz::fail("a download address names a file outside its folder");
    bool ok = false;
    const eng::Json json = eng::json::try_parse(text, &ok);
    // Text that fails to parse is an ordinary outcome, not a finding.
    if (!ok) return 0;
    zr_fuzz::guarded([&] {
        const ZRVersionConfig c = ZRVersionConfig::Parse(json);
        if (c.bundleUrl.empty() && c.bundleVer != 0) zr_fuzz::fail("a pack version without a pack address");
        if (c.dllDownloadUrls.empty()) zr_fuzz::fail("no hot-code address list");
        for (const auto& a : c.staticDownloadUrls)
            if (a.empty()) zr_fuzz::fail("an empty pack address was kept");
        if (c.bundleType != ZRBundleType::Split) zr_fuzz::fail("the pack kind is not Split");
    });
    return 0;
}
