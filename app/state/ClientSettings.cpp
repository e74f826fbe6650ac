/*
 * Loads the client settings from a JSON file and checks them on the way. Load reads and parses the
 * text, then FromJson walks the sections one after another through Section, which copies a value
 * only if its key is present and has the right form. An absent section or key keeps the default;
 * the first bad value throws an error naming source, section and key, so no half-filled settings
 * are returned. Facts later lays the device section over what the platform reports.
 */
#include "app/state/ClientSettings.h"

#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/error.h"
#include "engine/json.h"

namespace {

// Reads one section's keys; the error texts carry the key, never the value.
class Section {
public:
    // Keeps a reference to source and a pointer into root, so both must outlive the section. An
    // absent section leaves node_ null and its reads then change nothing; one that is present but
    // no object throws.
    Section(const eng::Json& root, const char* name, const std::string& source) : source_(source), name_(name) {
        if (!root.contains(name)) return;
        node_ = &root[name];
        if (!node_->is_object()) Fail("");
    }

    void Text(const char* key, std::string& out) const {
        if (const eng::Json* v = Find(key)) {
            // A key set to null is present, so it fails here and does not count as missing.
            if (!v->is_string()) Fail(key, "a text");
            out = v->get<std::string>();
        }
    }
    void Int(const char* key, int& out) const {
        if (const eng::Json* v = Find(key)) {
            // Read whole first: a cast would wrap 4294967297 to 1, past every range check.
            const char* what = "an integer from -2147483648 to 2147483647";
            // 5.0 and "5" are refused too; the value must be written as an integer.
            if (!v->is_number_integer()) Fail(key, what);
            if (v->is_number_unsigned()) {
                // Compared unsigned, since a value above the int64 range would turn negative if
                // read as int64 first: 3000000000 fails here, while -3000000000 fails in the
                // signed branch.
                if (v->get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) Fail(key, what);
            } else {
                const int64_t i = v->get<int64_t>();
                if (i < INT_MIN || i > INT_MAX) Fail(key, what);
            }
            out = static_cast<int>(v->get<int64_t>());
        }
    }
    template <size_t N>
    void Hex(const char* key, std::array<uint8_t, N>& out) const {
        const eng::Json* v = Find(key);
        if (!v) return;
        const std::string what = std::to_string(N * 2) + " hexadecimal digits";
        if (!v->is_string()) Fail(key, what);
        const std::string& s = v->get_ref<const std::string&>();
        // Exactly two digits for each byte: an array of 8 bytes takes 16, with no prefix or
        // spaces.
        if (s.size() != N * 2) Fail(key, what);
        std::array<uint8_t, N> bytes{};
        for (size_t i = 0; i < N; ++i) {
            const int hi = Digit(s[2 * i]), lo = Digit(s[2 * i + 1]);
            if (hi < 0 || lo < 0) Fail(key, what);
            // "1f" gives 1 * 16 + 15 = 31.
            bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
        }
        // Copied only when all digits were good, so out never holds a partly read key.
        out = bytes;
    }
    [[noreturn]] void Fail(const std::string& key, const std::string& what = "an object") const {
        // An empty key stands for the section itself: "crypto" must be an object, as against
        // "crypto.des_key" must be 16 hexadecimal digits for an 8-byte key.
        std::string where = source_ + ": \"" + name_ + (key.empty() ? "" : "." + key) + "\"";
        throw eng::FormatError(where + " must be " + what);
    }

private:
    const eng::Json* Find(const char* key) const {
        // Null covers both an absent section and an absent key; the readers then leave out as it
        // was.
        if (!node_ || !node_->contains(key)) return nullptr;
        return &(*node_)[key];
    }
    // The digit's value from 0 to 15 in either case, or -1 for another character.
    static int Digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    const std::string& source_;
    std::string name_;
    const eng::Json* node_ = nullptr;
};

}  // namespace

ClientSettings ClientSettings::FromJson(const eng::Json& json, const std::string& source) {
    if (!json.is_object()) throw eng::FormatError(source + ": the settings must be one JSON object");
    ClientSettings s;

    const Section crypto(json, "crypto", source);
    crypto.Hex("des_key", s.encrypt.desKey);
    crypto.Hex("scramble_key", s.encrypt.scrambleKey);
    crypto.Hex("des3_iv", s.encrypt.des3Iv);

    const Section sdk(json, "sdk", source);
    sdk.Text("appsflyer_dev_key", s.sdk.appsflyerDevKey);
    sdk.Text("apple_app_id", s.sdk.appleAppId);
    sdk.Text("oversea_account_server", s.sdk.overseaAccountServer);
    sdk.Text("test_account_server", s.sdk.testAccountServer);
    sdk.Text("account_server", s.sdk.accountServer);
    sdk.Text("account_referer_site", s.sdk.accountRefererSite);
    sdk.Text("analytics_app_id", s.sdk.analyticsAppId);
    sdk.Text("analytics_server_url", s.sdk.analyticsServerUrl);

    const Section dev(json, "dev", source);
    dev.Text("demo_deliver_url", s.dev.demoDeliverUrl);
    dev.Text("capture_dir", s.dev.captureDir);

    const Section crash(json, "crash", source);
    crash.Text("app_id", s.crashAppId);
    // Tests the resulting value, whether it came from the file or is the default, so the length
    // and each character must fit in both cases.
    bool hex10 = s.crashAppId.size() == 10;
    // The cast is needed: isxdigit is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (char c : s.crashAppId) hex10 = hex10 && std::isxdigit(static_cast<unsigned char>(c));
    if (!hex10) crash.Fail("app_id", "10 hexadecimal digits");

    const Section device(json, "device", source);
    device.Text("unique_id", s.device.uniqueId);
    device.Text("model", s.device.model);
    device.Text("os", s.device.os);
    device.Text("system_language", s.device.systemLanguage);
    device.Int("android_api_level", s.device.androidApiLevel);
    std::string reach;
    device.Text("reachability", reach);
    // An empty text counts as not set and keeps the default; an unknown word is refused.
    if (!reach.empty()) {
        auto r = eng::network::reachability_from_text(reach);
        if (!r) device.Fail("reachability", "\"none\", \"mobile\" or \"other\"");
        s.device.reachability = *r;
    }

    const Section data(json, "data", source);
    data.Text("streaming", s.data.streaming);
    data.Text("persistent", s.data.persistent);
    data.Text("cache", s.data.cache);
    data.Text("builtin", s.data.builtin);

    const Section download(json, "download", source);
    download.Int("stall_seconds", s.download.stallSeconds);
    // 0 is allowed here, while the unpack limit below must be at least 1.
    if (s.download.stallSeconds < 0) download.Fail("stall_seconds", "0 or more");
    const Section pack(json, "config_pack", source);
    pack.Int("max_unpacked_mb", s.configPack.maxUnpackedMb);
    if (s.configPack.maxUnpackedMb <= 0) pack.Fail("max_unpacked_mb", "a positive integer");
    return s;
}

ClientSettings ClientSettings::Load(const std::filesystem::path& file) {
    // Binary, so the bytes reach the parser without line-end conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw eng::IOError("cannot read the settings file " + file.generic_string());
    std::stringstream text;
    text << in.rdbuf();
    bool ok = false;
    // Reports failure through ok instead of throwing, so the error text can be written here.
    eng::Json json = eng::json::try_parse(text.str(), &ok);
    // The parser's own message quotes the text near the fault, which may be a key.
    if (!ok) throw eng::FormatError(file.generic_string() + ": not valid JSON");
    return FromJson(json, file.generic_string());
}

eng::DeviceFacts ClientSettings::Facts() const {
    eng::DeviceFacts f = eng::device::facts();
    // The id, model and system text replace the platform's values only when set. The language and
    // the API level below are taken from the settings in every case, even when empty or 0.
    if (!device.uniqueId.empty()) f.unique_id = device.uniqueId;
    if (!device.model.empty()) f.model = device.model;
    if (!device.os.empty()) f.os_text = device.os;
    f.system_language = device.systemLanguage;
    f.android_api_level = device.androidApiLevel;
    return f;
}
