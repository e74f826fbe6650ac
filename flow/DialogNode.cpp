/*
 * Plays one dialogue step in the flow. Read fills the stored lines, the first update that is not
 * held back opens the dialogue box, and the callback handed to the box turns the status to
 * SUCCESS. Until then OnUpdate keeps returning the unchanged status.
 */
#include "flow/DialogNode.h"

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "flow/FlowHooks.h"
#include "flow/core/keys.h"
#include "framework/LogicUtils.h"

std::string DialogNode::Command = flow_keys::kDialog;

void DialogNode::RegisterMembers(eng::rt::ClassBuilder<DialogNode>& c) {
    c.static_field("Command", &DialogNode::Command);
}

std::string DialogNode::log() const { return "对话:" + id; }

void DialogNode::Read(const eng::Json& reader) {
    // Checked before ReadBase and the clear, so a map refused here leaves the step's fields as
    // they were.
    if (!reader.is_object() || !reader.contains("dialogs") || !reader["dialogs"].is_array())
        throw eng::KeyNotFoundError("对话 step without \"dialogs\"");
    ReadBase(reader);
    id = LogicUtils::TryGetString(reader, "id", "");
    dialogs.clear();
    for (const auto& line : reader["dialogs"]) {
        AdvDialogData data;
        data.Read(line);
        dialogs.push_back(std::move(data));
    }
}

eng::Json DialogNode::Write() const {
    eng::Json j = WriteBase();
    j["id"] = id;
    eng::Json lines = eng::Json::array();
    for (const auto& line : dialogs) lines.push_back(line.Write());
    j["dialogs"] = std::move(lines);
    return j;
}

void DialogNode::OnStart(IStepRunner*) { shown = false; }

Node::EStatus DialogNode::OnUpdate() {
    if (!wait() && !shown) ShowDialog();
    return status;
}

ZRSqliteRows DialogNode::PoolRows(const std::string& id) {
    return ZRSqlite::inst().SqlQuery("select * from t_dialogue_pool where id = ? order by sort_id", {id});
}

void DialogNode::ShowDialog() {
    if (!id.empty()) {
        ZRSqliteRows rows = PoolRows(id);
        // The pool's lines replace the member itself, so a Write after this point stores them
        // instead of the lines read earlier.
        if (!rows.empty()) dialogs = AdvDialogData::ParseDialogLst(rows);
    }
    // Keeps later updates from opening the box again.
    shown = true;
    const auto alive = life_.Token();
    FlowHooks::ShowDialogue(
        [this, alive] {
            if (StepRun::Current(alive)) status = EStatus::SUCCESS;
        },
        dialogs);
}
