#pragma once
// A device file that cannot be read any more (not a database, a value that
// fails its check) is kept aside for a later look rather than deleted: it is
// renamed to "<file>.broken-<UTC stamp>" (with "-2", "-3", ... when taken),
// its SQLite side files "-wal" and "-shm" with it.
#include <string>

namespace eng {

// The new name; empty when the file could not be moved.
std::string keep_aside(const std::string& file);

}  // namespace eng
