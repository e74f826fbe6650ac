#pragma once
// The device's key-value preferences: small int, float and text values under
// text keys, kept in a SQLite file under the persistent-data folder.
//
// Every write reaches the file before it returns, so a crash or a killed process
// never loses a stored value; `save` folds the write-ahead log into the file
// and empties it. Deleted values are overwritten in the file (secure delete),
// so a removed secret leaves no bytes once saved. Reads answer from memory, filled from the file at the
// first use after start-up (or after an engine reset, which is how tests
// restart the client).
//
// A key holds one kind of value; setting another kind replaces it, and a get of
// the wrong kind gives the default. A write the storage refuses throws IOError
// and leaves the value in memory as it was. A file that is not a database
// (garbage, truncated) is kept aside under a dated name and replaced by an
// empty one, with one error line: the client starts, the player signs in again.
// A file that cannot be opened at all (locked, unreadable, a folder) gives one
// warning, and the values live in memory for the run: nothing reaches the file.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct Prefs {
    static bool has_key(std::string_view key);

    static int32_t get_int(std::string_view key, int32_t default_value = 0);
    static float get_float(std::string_view key, float default_value = 0);
    static std::string get_text(std::string_view key, std::string_view default_value = {});

    static void set_int(std::string_view key, int32_t value);
    static void set_float(std::string_view key, float value);
    static void set_text(std::string_view key, std::string_view value);

    static void delete_key(std::string_view key);
    static void delete_all();
    static void save();
    // Whether the values live in memory for this run (the file could not be
    // opened): a write then stores nothing, and a caller that must know that
    // its value reached the file (before the server drops its own copy) asks.
    static bool kept_in_memory();

    // The file name below the persistent-data folder.
    static constexpr const char* kFileName = "prefs.sqlite";
};

}  // namespace eng
