// The stored accounts: the name lists and the older versions' password
// entries in the preferences, and a sealed value of the protected store, as
// any bytes a damaged or edited device could hold. Reading them never fails;
// the names and passwords stay parallel; a value that was changed never
// unseals to anything but what was sealed; the store takes and gives back a
// new password afterwards; no password reaches the preferences' file.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/secure_store.h"
#include "fuzz/fuzz_support.h"
#include "sdk/account/ZRSDKUIManager.h"

namespace {

constexpr const char* kSecret = "s3cret-PW";

// Fields of the input, split at '\x01': the name list, the older password
// list, the older single name, the older single password, a sealed value for
// "alice" (empty: left as sealed).
std::vector<std::string> Fields(std::string_view in) {
    std::vector<std::string> fields;
    for (int i = 0; i < 4; ++i) {
        auto [head, rest] = zr_fuzz::split(in, '\x01');
        fields.emplace_back(head);
        in = rest;
    }
    fields.emplace_back(in);
    return fields;
}

void ReplaceSealed(const std::string& sealed) {
    const std::string file = (std::filesystem::path(eng::paths::persistent_data()) / eng::SecureStore::kFileName).string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "UPDATE secrets SET sealed = ?1 WHERE key = 'alice'", -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_blob(q, 1, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
            sqlite3_step(q);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close_v2(db);
}

std::string FileText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

void zr_fuzz::init() {
    quiet_engine();
    // The stores' state is made now, before the engine's last reset is
    // registered to run at exit, so it is still there when that runs.
    (void)eng::Prefs::has_key("fuzz");
    (void)eng::SecureStore::get("fuzz", "fuzz");
}

void zr_fuzz::seeds(Seeds& out) {
    out.add("plain", std::string_view("[\"alice\",\"bob\"]\x01\x01\x01\x01"));
    out.add("legacy", std::string_view("[\"alice\"]\x01[\"old-pw\",\"x\"]\x01" "carol\x01" "carol-pw\x01"));
    out.add("not a list", std::string_view("{\"alice\":1}\x01[1,null,\"a\"]\x01\x01\x01"));
    out.add("tampered", std::string_view("[\"alice\"]\x01\x01\x01\x01" "0123456789abcdef0123456789abcdef"));
    out.add("short seal", std::string_view("[\"alice\"]\x01\x01\x01\x01xyz"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const std::string_view in = zr_fuzz::text(data, size);
    // The file check below looks for these.
    if (in.find(kSecret) != std::string_view::npos || in.find("pw-B") != std::string_view::npos) return 0;
    const std::vector<std::string> fields = Fields(in);

    eng::Engine::instance().reset();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(eng::paths::persistent_data()), ec)) fs::remove_all(entry.path(), ec);
    eng::Engine::instance().reset();

    ZRSDKUIManager::SaveLoginCookie(false, "alice", kSecret);
    if (!fields[4].empty()) {
        eng::Engine::instance().reset();  // the store closes its file before it is edited
        ReplaceSealed(fields[4]);
    }
    if (!fields[0].empty()) eng::Prefs::set_text("zrsdk_usernames", fields[0]);
    if (!fields[1].empty()) eng::Prefs::set_text("zrsdk_passwords", fields[1]);
    if (!fields[2].empty()) eng::Prefs::set_text("username", fields[2]);
    if (!fields[3].empty()) eng::Prefs::set_text("password", fields[3]);

    const ZRSDKUIManager::LoginCookie cookie = ZRSDKUIManager::GetLoginCookie(false);
    if (cookie.usernames.size() != cookie.passwords.size()) zr_fuzz::fail("names and passwords are not parallel");
    for (size_t i = 0; i < cookie.usernames.size(); ++i)
        if (cookie.usernames[i] != "alice" && cookie.passwords[i] == kSecret)
            zr_fuzz::fail("another name gives alice's password");

    ZRSDKUIManager::SaveLoginCookie(false, "bob2", "pw-B");
    const ZRSDKUIManager::LoginCookie after = ZRSDKUIManager::GetLoginCookie(false);
    bool found = false;
    for (size_t i = 0; i < after.usernames.size(); ++i)
        if (after.usernames[i] == "bob2") found = after.passwords[i] == "pw-B";
    if (!found) zr_fuzz::fail("a password stored after a damaged store does not read back");

    eng::Prefs::save();
    const fs::path prefs = fs::path(eng::paths::persistent_data()) / eng::Prefs::kFileName;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const std::string bytes = FileText(prefs.string() + suffix);
        if (bytes.find(kSecret) != std::string::npos || bytes.find("pw-B") != std::string::npos)
            zr_fuzz::fail(std::string("a password in the preferences' file") + suffix);
    }
    return 0;
}
