#pragma once
// SQLite files the tests build and throw away. They are opened with synchronous
// writes off and the rollback journal in memory: a fixture that fills one row
// at a time then never waits on the disk. Not for a database under test.
#include <sqlite3.h>

#include <string>

namespace testing_support {

// sqlite3_open for a scratch file: SQLITE_OK, or what the open returned.
inline int OpenScratchDb(const std::string& path, sqlite3** db) {
    const int rc = sqlite3_open(path.c_str(), db);
    if (rc == SQLITE_OK)
        sqlite3_exec(*db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
    return rc;
}

}  // namespace testing_support
