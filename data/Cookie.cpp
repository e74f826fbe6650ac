/*
 * Keeps named text settings in memory and copies each change to the engine's preferences. Reads
 * and writes first resolve a store id; reads then look only at stores already opened, while
 * SaveKey opens a missing one itself. The state is one shared object, replaced by a fresh one when
 * the engine resets. The public id has a fixed default, but a private id must be given to
 * InitCookiesPrivate before private reads or writes have a store to use.
 */
#include "data/Cookie.h"

#include <set>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"

namespace {

struct State {
    std::optional<std::string> publicId;
    std::optional<std::string> privateId;
    Cookie::Stores stores;
    bool modified = false;
    // Preference keys whose last write failed: saving the same value again must
    // still write it.
    std::set<std::string> unsynced;
};

// The first call also registers the reset hook, once. The hook assigns over the same object, so a
// State reference stays valid across a reset, but pointers to its stores do not.
State& state() {
    static State s;
    static const bool registered = [] {
        eng::Engine::instance().on_reset([] { state() = State{}; });
        return true;
    }();
    (void)registered;
    return s;
}

const char* bool_text(bool b) { return b ? "True" : "False"; }

std::string index_pref(const std::string& id) { return id + "#" + Cookie::kIndexKey; }
std::string value_pref(const std::string& id, const std::string& key) { return id + "#" + key; }

// The id of a store, when it can name one.
std::optional<std::string> store_id(bool isPublic) {
    // A private id that is not set becomes empty text here, so the next check refuses both cases
    // alike.
    const std::string id = isPublic ? Cookie::GetPublicId() : Cookie::GetPrivateId().value_or("");
    if (id.empty()) {
        eng::log::error("error! cookieId：" + id);
        return std::nullopt;
    }
    if (id.find('#') != std::string::npos) {
        // "a#b" + "#" + key would read as store "a", key "b#" + key.
        eng::log::error("error! cookieId不能包含\"#\"：" + id);
        return std::nullopt;
    }
    return id;
}

// Reads the stored index and every key it lists into the store.
Cookie::Store& load_store(const std::string& id) {
    State& s = state();
    s.modified = true;
    s.stores.TryAdd(id, Cookie::Store{});
    Cookie::Store& store = *s.stores.Find(id);
    const std::string index = eng::Prefs::get_text(index_pref(id));
    size_t start = 0;
    // "a,b," yields "a" and "b": after the last comma start equals the size and the loop ends.
    // Empty pieces are skipped, and a last key without a comma is still read.
    while (start < index.size()) {
        size_t end = index.find(',', start);
        if (end == std::string::npos) end = index.size();
        if (end > start) {
            std::string key = index.substr(start, end - start);
            // A value saved as none comes back as empty text, because the preferences hold only
            // the text.
            store.Set(key, eng::Prefs::get_text(value_pref(id, key)));
        }
        start = end + 1;
    }
    return store;
}

// Null when the id is refused or the store is not open. The pointer leads into the shared state,
// so don't keep it across Clear.
const Cookie::Store* loaded_store(bool isPublic) {
    const std::optional<std::string> id = Cookie::GetCookieId(isPublic);
    return id ? state().stores.Find(*id) : nullptr;
}

}  // namespace

void Cookie::InitCookiesPublic() { InitCookies(true); }

void Cookie::InitCookiesPrivate(const std::string& privateId) {
    // Must come before InitCookies, which reads the id back from the state. Stores opened under
    // earlier private ids stay in memory.
    state().privateId = privateId;
    InitCookies(false);
}

void Cookie::InitCookies(bool isPublic) {
    state().modified = true;
    const std::optional<std::string> id = store_id(isPublic);
    if (!id) return;
    eng::log::info(std::string("初始化cookie，类型是否是公共类型：") + bool_text(isPublic) + "，cookieId：" + *id);
    load_store(*id);
}

std::string Cookie::GetPublicId() {
    State& s = state();
    if (!s.publicId) s.publicId = kPublicId;
    return *s.publicId;
}

std::optional<std::string> Cookie::GetPrivateId() {
    const auto& id = state().privateId;
    if (!id || id->empty()) eng::log::warning("err! 还没有设置uid!");
    return id;
}

std::optional<std::string> Cookie::GetCookieId(bool isPublic) {
    std::optional<std::string> id = store_id(isPublic);
    if (!id) return std::nullopt;
    if (state().stores.ContainsKey(*id)) return id;
    eng::log::error(std::string("cookie还未初始化！isPublic:") + bool_text(isPublic) + ", cookieId:" + *id);
    return std::nullopt;
}

bool Cookie::ExistPublic(const std::string& k) {
    const Store* store = loaded_store(true);
    return store && store->ContainsKey(k);
}

bool Cookie::ExistPrivate(const std::string& k) {
    const Store* store = loaded_store(false);
    return store && store->ContainsKey(k);
}

Cookie::Value Cookie::GetValue(bool isPublic, const std::string& k) {
    if (const Store* store = loaded_store(isPublic))
        if (const Value* v = store->Find(k)) return *v;
    return std::string();
}

Cookie::Value Cookie::GetPublic(const std::string& k, const Value& defaultIfNull) {
    // Existence is tested first because GetValue answers a missing key with "", which would hide
    // the default.
    return ExistPublic(k) ? GetValue(true, k) : defaultIfNull;
}

Cookie::Value Cookie::GetPrivate(const std::string& k, const Value& defaultIfNull) {
    return ExistPrivate(k) ? GetValue(false, k) : defaultIfNull;
}

void Cookie::SetPublic(const std::string& k, const Value& v) { SaveKey(true, k, v); }
void Cookie::SetPrivate(const std::string& k, const Value& v) { SaveKey(false, k, v); }

void Cookie::SaveKey(bool isPublic, const std::string& key, const Value& value) {
    const std::optional<std::string> id = store_id(isPublic);
    if (!id) return;
    if (key.empty() || key.find(',') != std::string::npos || key == kIndexKey) {
        // Such a key would break the index and be lost at the next load.
        eng::log::error("error! cookie key不能为空、不能包含\",\"、不能是\"indexs\"：" + key + "，cookieId：" + *id);
        return;
    }
    State& s = state();
    Store* found = s.stores.Find(*id);
    // Loading first matters because the whole index is rewritten below: otherwise the first write
    // to an unopened store would drop its earlier keys from the index.
    Store& store = found ? *found : load_store(*id);
    const std::string pref = value_pref(*id, key);
    if (const Value* current = store.Find(key); current && *current == value && !s.unsynced.count(pref)) return;

    s.modified = true;
    // Memory changes before the preferences, so a failed write still reads back as the new value
    // during this run.
    store.Set(key, value);
    std::string index;
    for (const auto& [k, v] : store) {
        index += k;
        index += ',';
    }
    // The key leaves unsynced only after value, index and save have all succeeded. A failure in
    // one of them marks it, and the next SaveKey with the same value then gets past the early
    // return.
    try {
        eng::Prefs::set_text(pref, value.value_or(""));
        eng::Prefs::set_text(index_pref(*id), index);
        eng::Prefs::save();
        s.unsynced.erase(pref);
    } catch (...) {
        s.unsynced.insert(pref);
        eng::log::error(eng::current_exception_text());
    }
}

const Cookie::Stores& Cookie::GetAll() { return state().stores; }

bool Cookie::JudgeModified() {
    State& s = state();
    const bool modified = s.modified;
    s.modified = false;
    return modified;
}

void Cookie::Clear() {
    State& s = state();
    s.publicId.reset();
    s.privateId.reset();
    s.stores.Clear();
    s.unsynced.clear();
    eng::guarded("", [] {
        eng::Prefs::delete_all();
        eng::Prefs::save();
    });
    // Runs last so that the public store is read from the emptied preferences. The private id is
    // forgotten, so private access needs InitCookiesPrivate again.
    InitCookiesPublic();
}
