/*
 * Keeps text values encrypted in an SQLite table, one row per namespace and key. The public calls
 * share one connection, opened on demand: opened() settles the device key, then opens the
 * database, and both stay in a static SecureDb until a reset or a failed check closes it. Values
 * pass through seal() on the way in and unseal() on the way out. A value that fails its check
 * makes get() set the store file aside, and the next call opens the store anew.
 */
#include "engine/secure_store.h"

#include <fcntl.h>
#include <nettle/gcm.h>
#include <nettle/memops.h>
#include <sqlite3.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/error.h"
#include "engine/keep_aside.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/runtime.h"

namespace eng {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = GCM_DIGEST_SIZE;
using Key = std::array<uint8_t, kKeySize>;

struct SecureDb {
    sqlite3* db = nullptr;
    Key key{};
    ~SecureDb() { close(); }
    // Runs on reset, after a failed check and at destruction; repeating it is harmless since
    // sqlite3_close_v2 ignores null. A null db is also what makes opened() load the key and
    // connect again.
    void close() {
        sqlite3_close_v2(db);
        db = nullptr;
        key.fill(0);
    }
};

SecureDb& secure_db() {
    static SecureDb s;
    static const bool registered = [] {
        Engine::instance().on_reset([] { secure_db().close(); });
        return true;
    }();
    (void)registered;
    return s;
}

std::filesystem::path folder() { return std::filesystem::path(paths::persistent_data()); }
std::string store_path() { return (folder() / SecureStore::kFileName).string(); }
std::string key_path() { return (folder() / SecureStore::kKeyFileName).string(); }

void fill_random(uint8_t* out, size_t n) {
    while (n > 0) {
        const ssize_t got = getrandom(out, n, 0);
        if (got < 0) throw IOError("no random bytes for the credential store");
        out += got;
        n -= static_cast<size_t>(got);
    }
}

// Keeps a broken file aside with its one error line.
void set_aside(const std::string& file, const std::string& why) {
    const std::string aside = keep_aside(file);
    if (aside.empty()) log::error("The credential file " + file + " " + why + " and could not be kept aside");
    else log::error("The credential file " + file + " " + why + "; it is kept as " + aside + " and the store starts empty");
}

// The device key, made when there is none. A key file of another size is
// kept aside, and the store with it: nothing in it opens without its key.
Key load_key() {
    namespace fs = std::filesystem;
    const std::string file = key_path();
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() == kKeySize) {
            Key k;
            std::copy(bytes.begin(), bytes.end(), k.begin());
            return k;
        }
        // Any length but 32 bytes ends up here, a 33-byte file with a trailing newline included.
        set_aside(file, "is not a key");
        if (fs::exists(store_path(), ec)) set_aside(store_path(), "cannot be opened without its key");
    } else if (fs::exists(store_path(), ec)) {
        set_aside(store_path(), "has lost its key");
    }
    Key k;
    fill_random(k.data(), k.size());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw IOError("Could not write the credential key " + file);
    // The key must reach the disk before anything is sealed with it; after a short write or a
    // failed sync the throw below keeps this call from handing it out.
    const bool ok = ::write(fd, k.data(), k.size()) == static_cast<ssize_t>(k.size()) && ::fsync(fd) == 0;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    if (!ok) throw IOError("Could not write the credential key " + file);
    return k;
}

bool try_open(SecureDb& s) {
    const std::string file = store_path();
    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(s.db, 2000);
    // SQLite reads the file's contents only when a statement needs them, so this script, not the
    // open call, is what exposes a file that is no database.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(s.db,
                          "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA secure_delete=ON;"
                          "CREATE TABLE IF NOT EXISTS secrets(ns TEXT NOT NULL, key TEXT NOT NULL, sealed BLOB NOT "
                          "NULL, PRIMARY KEY(ns, key)) WITHOUT ROWID;"
                          "SELECT count(*) FROM secrets;",
                          nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

bool not_a_database(sqlite3* db) {
    if (!db) return false;
    // The mask reduces an extended code to its primary one: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

SecureDb& opened() {
    SecureDb& s = secure_db();
    if (s.db) return s;
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    // Must come before try_open: load_key may set an orphaned store aside, which has to happen
    // while this connection does not have it open.
    s.key = load_key();
    if (try_open(s)) return s;
    if (not_a_database(s.db)) {
        // The handle has to go before its file is set aside and s.db is used for a second try.
        // Only bad contents earn that try; a locked file goes straight to the throw.
        sqlite3_close_v2(s.db);
        s.db = nullptr;
        set_aside(store_path(), "is not a credential store");
        if (try_open(s)) return s;
    }
    // Copied into a string because SQLite owns the message text and closing the handle frees it.
    const std::string why = s.db ? sqlite3_errmsg(s.db) : "cannot be opened";
    sqlite3_close_v2(s.db);
    s.db = nullptr;
    throw IOError("The credential file " + store_path() + " is not usable: " + why);
}

// The entry's namespace and key, bound into its seal.
std::string entry_label(std::string_view ns, std::string_view key) {
    std::string aad(ns);
    // The zero byte marks where the namespace ends: without it "ab" with "c" and "a" with "bc"
    // would share one label.
    aad.push_back('\0');
    aad.append(key);
    return aad;
}

std::string seal(const Key& k, std::string_view ns, std::string_view key, std::string_view value) {
    // The layout is nonce, ciphertext, tag: 12 + n + 16 bytes, so a 5-byte value takes 33 and an
    // empty one 28.
    std::string out(kNonceSize + value.size() + kTagSize, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(out.data());
    // A fresh nonce for each seal, since GCM loses its secrecy and its check when one repeats
    // under the same key.
    fill_random(bytes, kNonceSize);
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, k.data());
    gcm_aes256_set_iv(&ctx, kNonceSize, bytes);
    const std::string aad = entry_label(ns, key);
    gcm_aes256_update(&ctx, aad.size(), reinterpret_cast<const uint8_t*>(aad.data()));
    gcm_aes256_encrypt(&ctx, value.size(), bytes + kNonceSize, reinterpret_cast<const uint8_t*>(value.data()));
    gcm_aes256_digest(&ctx, kTagSize, bytes + kNonceSize + value.size());
    return out;
}

std::optional<std::string> unseal(const Key& k, std::string_view ns, std::string_view key, std::string_view sealed) {
    // Also keeps n below from wrapping: anything under 28 bytes cannot hold a nonce and a tag.
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(sealed.data());
    const size_t n = sealed.size() - kNonceSize - kTagSize;
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, k.data());
    gcm_aes256_set_iv(&ctx, kNonceSize, bytes);
    const std::string aad = entry_label(ns, key);
    gcm_aes256_update(&ctx, aad.size(), reinterpret_cast<const uint8_t*>(aad.data()));
    std::string plain(n, '\0');
    gcm_aes256_decrypt(&ctx, n, reinterpret_cast<uint8_t*>(plain.data()), bytes + kNonceSize);
    uint8_t tag[kTagSize];
    gcm_aes256_digest(&ctx, kTagSize, tag);
    // The tag covers label and ciphertext, so a sealed value copied to another entry's row fails
    // here; memeql_sec takes the same time wherever the bytes differ.
    if (!memeql_sec(tag, bytes + kNonceSize + n, kTagSize)) return std::nullopt;
    return plain;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

int bind_text(sqlite3_stmt* q, int index, std::string_view text) {
    if (text.size() > INT_MAX) return SQLITE_TOOBIG;
    return sqlite3_bind_text(q, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

template <class Bind>
void write(const char* sql, Bind&& bind) {
    SecureDb& s = opened();
    Statement q;
    int rc = sqlite3_prepare_v2(s.db, sql, -1, &q.stmt, nullptr);
    if (rc == SQLITE_OK) rc = bind(q.stmt);
    if (rc == SQLITE_OK) rc = sqlite3_step(q.stmt);
    // An insert or delete yields no rows, so success is SQLITE_DONE; a failure in an earlier step
    // skips the rest and lands here.
    if (rc != SQLITE_DONE) throw IOError("Could not write the credential store: " + std::string(sqlite3_errmsg(s.db)));
    // Moves committed pages into the main file and empties the write-ahead log; its result is
    // ignored because the write is already committed.
    sqlite3_exec(s.db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
}

}  // namespace

void SecureStore::put(std::string_view ns, std::string_view key, std::string_view value) {
    SecureDb& s = opened();
    const std::string sealed = seal(s.key, ns, key, value);
    write("INSERT OR REPLACE INTO secrets(ns, key, sealed) VALUES(?1, ?2, ?3)", [&](sqlite3_stmt* q) {
        int rc = bind_text(q, 1, ns);
        if (rc == SQLITE_OK) rc = bind_text(q, 2, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_blob(q, 3, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
        return rc;
    });
}

std::optional<std::string> SecureStore::get(std::string_view ns, std::string_view key) {
    SecureDb& s = opened();
    std::optional<std::string> sealed;
    {
        // This block finalizes the statement before s.close() below; an unfinalized one would keep
        // the connection alive past the close.
        Statement q;
        int rc = sqlite3_prepare_v2(s.db, "SELECT sealed FROM secrets WHERE ns = ?1 AND key = ?2", -1, &q.stmt, nullptr);
        if (rc == SQLITE_OK) rc = bind_text(q.stmt, 1, ns);
        if (rc == SQLITE_OK) rc = bind_text(q.stmt, 2, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(q.stmt);
        if (rc == SQLITE_ROW) {
            const auto* b = static_cast<const char*>(sqlite3_column_blob(q.stmt, 0));
            sealed = std::string(b ? b : "", static_cast<size_t>(sqlite3_column_bytes(q.stmt, 0)));
        } else if (rc != SQLITE_DONE && not_a_database(s.db)) {
            sealed = std::string();  // unreadable: as a failed check below
        } else if (rc != SQLITE_DONE) {
            throw IOError("Could not read the credential store: " + std::string(sqlite3_errmsg(s.db)));
        }
    }
    if (!sealed) return std::nullopt;
    if (std::optional<std::string> plain = unseal(s.key, ns, key, *sealed)) return plain;
    // Someone changed the file, or it lost bytes: none of it can be trusted.
    s.close();
    set_aside(store_path(), "holds a value that fails its check");
    return std::nullopt;
}

void SecureStore::remove(std::string_view ns, std::string_view key) {
    // Deleting an entry that is not there also ends in SQLITE_DONE, so it is no error.
    write("DELETE FROM secrets WHERE ns = ?1 AND key = ?2", [&](sqlite3_stmt* q) {
        int rc = bind_text(q, 1, ns);
        if (rc == SQLITE_OK) rc = bind_text(q, 2, key);
        return rc;
    });
}

}  // namespace eng
