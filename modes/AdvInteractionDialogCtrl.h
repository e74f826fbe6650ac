#pragma once
// The NPC dialogue box as the flow steps use it: shown with the lines of one
// dialogue and a finish handler, which runs once when the player has read the
// last line. The box itself (layout, heads, typing) comes with the adventure
// screens; this form keeps the dialogue it was given until then.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "modes/AdvRecords.h"

class AdvInteractionDialogCtrl {
public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Dialog/AdvInteractionDialog";

    // The dialogue on show: its lines, in order, and its finish handler.
    std::vector<AdvDialogData> lines;
    std::function<void()> finishBack;
    bool showing = false;

    static AdvInteractionDialogCtrl& Instance() { return eng::reset_static<AdvInteractionDialogCtrl>(); }

    // A new dialogue replaces the one on show (whose handler never runs).
    static AdvInteractionDialogCtrl& Show(std::function<void()> finish, std::vector<AdvDialogData> dialogLines) {
        auto& box = Instance();
        box.lines = std::move(dialogLines);
        box.finishBack = std::move(finish);
        box.showing = true;
        zr_calls::Note("AdvInteractionDialogCtrl.Show", static_cast<int>(box.lines.size()));
        return box;
    }
    // The lines of `dialogueId` from t_dialogue_pool, in their sort order.
    // Wild contents are not filled in yet (the battle passes none).
    static AdvInteractionDialogCtrl& Show(const std::string& dialogueId, std::function<void()> finish,
                                          const std::vector<std::string>& /*wildContents*/) {
        // The id is bound as a value, never spliced into the query text.
        ZRSqliteRows rows =
            ZRSqlite::inst().SqlQuery("select * from t_dialogue_pool where id = ? order by sort_id", {dialogueId});
        return Show(std::move(finish), AdvDialogData::ParseDialogLst(rows));
    }
    // Whether a dialogue is on show (the battle waits for it before its settlement).
    static bool IsShowContent() { return Instance().showing; }
    // The player read the last line: the box closes and its handler runs once.
    void Finish() {
        if (!showing) return;
        showing = false;
        auto handler = std::move(finishBack);
        finishBack = nullptr;
        if (handler) handler();
    }
};
