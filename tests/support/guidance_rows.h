#pragma once
// Rows of t_beginner_guidance for tutorial tests: a step with every column,
// nothing shown, and the table made of such rows.
#include <string>
#include <vector>

#include "tests/support/config_db.h"

namespace guidance_rows {

using testing_support::Cells;

// Step 14 of module 1 at sequence 3, on "HeadBanner", with `changes`.
inline Cells Row(const Cells& changes = {}) {
    return testing_support::WithCells({{"id", "14"},
                                       {"moduleId", "1"},
                                       {"stepSequence", "3"},
                                       {"dialogContentStr", ""},
                                       {"talkerHeadImg", ""},
                                       {"dialogPos", ""},
                                       {"dialogTitleStr", ""},
                                       {"highlightContentType", "SceneUiItem"},
                                       {"longDialogId", ""},
                                       {"hightlightContent", ""},
                                       {"highlightSpotSize", ""},
                                       {"arrowPos", ""},
                                       {"triggerSceneCommand", "HeadBanner"},
                                       {"showFinger", ""},
                                       {"triggerByFunctionUnlock", ""},
                                       {"triggerByLastOne", ""},
                                       {"triggerParam", ""},
                                       {"isDisable", "0"}},
                                      changes);
}

// A step by id, module and sequence.
inline Cells Step(int id, int moduleId, int sequence, const Cells& changes = {}) {
    return testing_support::WithCells(
        Row({{"id", std::to_string(id)}, {"moduleId", std::to_string(moduleId)}, {"stepSequence", std::to_string(sequence)}}),
        changes);
}

inline testing_support::ConfigTable Table(const std::vector<Cells>& rows) {
    return testing_support::ConfigTable::FromCells("t_beginner_guidance", rows.empty() ? std::vector<Cells>{Row()} : rows);
}

}  // namespace guidance_rows
