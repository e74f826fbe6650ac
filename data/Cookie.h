#pragma once
// Small local state as text values under text keys, in two stores: the public
// one ("common"), shared by every player on the device, and the per-player one,
// named by the player id. An opened store is held whole in memory; reads answer
// from memory and every change goes through to the preferences at once:
//   store id + "#" + key   the value
//   store id + "#indexs"   every key of the store, each followed by ",", in the
//                          order the keys first entered it
// The index is the only record of a store's keys, so keys that would corrupt it
// (empty, holding ",", or "indexs") and store ids holding "#" are refused.
#include <optional>
#include <string>

#include "framework/ZRCollections.h"

class Cookie {
public:
    // A value may be none; a none is stored as the empty text.
    using Value = std::optional<std::string>;
    using Store = ZRCollections::OrderedMap<std::string, Value>;
    using Stores = ZRCollections::OrderedMap<std::string, Store>;

    static void InitCookiesPublic();
    static void InitCookiesPrivate(const std::string& privateId);
    // Loads a store from the preferences; entries in memory that the stored
    // index lacks stay.
    static void InitCookies(bool isPublic);

    static std::string GetPublicId();
    static std::optional<std::string> GetPrivateId();
    // The store id when that store is loaded, else none (logged).
    static std::optional<std::string> GetCookieId(bool isPublic);

    static bool ExistPublic(const std::string& k);
    static bool ExistPrivate(const std::string& k);
    // The stored value when the key exists (even empty or none), else the default.
    static Value GetPublic(const std::string& k, const Value& defaultIfNull = std::nullopt);
    static Value GetPrivate(const std::string& k, const Value& defaultIfNull = std::nullopt);
    // The stored value, or "" when the store is not loaded or lacks the key.
    static Value GetValue(bool isPublic, const std::string& k);

    static void SetPublic(const std::string& k, const Value& v);
    static void SetPrivate(const std::string& k, const Value& v);
    // Stores the value in memory and in the preferences; saving the value a key
    // already holds writes nothing. A store never opened is loaded first, so
    // its stored keys stay in the index.
    static void SaveKey(bool isPublic, const std::string& key, const Value& value);

    // Every store loaded or written so far (the map itself).
    static const Stores& GetAll();
    // Whether a store was loaded or a value changed since the last call.
    static bool JudgeModified();
    // Deletes every preference of the application and reopens an empty public store.
    static void Clear();

    static constexpr const char* kPublicId = "common";
    static constexpr const char* kIndexKey = "indexs";
};
