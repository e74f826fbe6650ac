#pragma once
// The device's protected credential store, beside the preferences: text
// values under a namespace and a key (the account kind and name), sealed with
// AES-256-GCM under a device key, each value bound to its namespace and key.
//
// Files below the persistent-data folder: "secure.sqlite" holds the sealed
// values, "keystore.bin" the 32-byte device key (owner read and write only),
// made at first use. A store file that is not a database, a value that fails
// its check, or a key file that is not a key follows the preferences' rule:
// the file is kept aside under a dated name (the store with its key, which
// cannot open anything else) with one error line naming it, and the store
// starts empty. Values are never logged; errors name files only.
//
// Every write is committed before it returns, and a removed value is
// overwritten in the file. A write the storage refuses throws IOError.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct SecureStore {
    static void put(std::string_view ns, std::string_view key, std::string_view value);
    // None when nothing is stored there.
    static std::optional<std::string> get(std::string_view ns, std::string_view key);
    static void remove(std::string_view ns, std::string_view key);

    static constexpr const char* kFileName = "secure.sqlite";
    static constexpr const char* kKeyFileName = "keystore.bin";
};

}  // namespace eng
