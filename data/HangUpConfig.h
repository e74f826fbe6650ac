#pragma once
// The idle-reward settings, one value per row of `t_hangUp_config` in table
// order (row 3 the forced collections a day, row 4 the free ones, row 5 the
// resource overhead). One reader for the dialog and the badge.
#include <cstddef>
#include <string>

// The "value" of row `index`; "" when the table is shorter or the row has
// none. Throws what the table read throws.
std::string HangUpConfigValue(size_t index);
