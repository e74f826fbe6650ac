#pragma once
// Function-unlock configuration for tests: t_function_unlock_config rows and
// the server records that leave them pending.
#include <string>
#include <vector>

#include "engine/json.h"
#include "tests/support/config_db.h"

namespace unlock_rows {

using testing_support::Cells;
using testing_support::ConfigTable;

// One row: a FunctionButton content by default, unlocked at player level 1,
// announced in a dialog with a go button.
inline Cells Row(const std::string& id, const std::string& contentType = "FunctionButton",
                 const std::string& contentValue = "", const Cells& changes = {}) {
    return testing_support::WithCells({{"id", id},
                                       {"unlock_content_type", contentType},
                                       {"unlock_content_value", contentValue},
                                       {"unlock_condition_type", "PlayerLv"},
                                       {"unlock_condition_param", "1"},
                                       {"show_dialog", "1"},
                                       {"can_forward", "1"},
                                       {"target_scene_commond", "MainCity"},
                                       {"forward_param", ""},
                                       {"function_icon", "icon_" + id},
                                       {"function_title", "title " + id},
                                       {"function_des", "des " + id},
                                       {"unlock_tips", "tips " + id},
                                       {"unlock_index", ""}},
                                      changes);
}

// The table, with its columns even when it has no row.
inline ConfigTable Table(const std::vector<Cells>& rows) {
    if (!rows.empty()) return ConfigTable::FromCells("t_function_unlock_config", rows);
    ConfigTable table{"t_function_unlock_config", {}, {}};
    for (const auto& [column, value] : Row("0")) table.columns.push_back(column);
    return table;
}

// The enter-game list holding these functions as not yet open.
inline eng::Json Pending(const std::vector<std::string>& ids) {
    eng::Json list = eng::Json::array();
    for (const auto& id : ids) list.push_back({{"static_id", id}, {"unlocked", false}});
    return list;
}

}  // namespace unlock_rows
