#pragma once
// The dialogue step: plays a list of NPC lines in the NPC dialogue box and
// waits until they are read to the end. The lines of `t_dialogue_pool` for
// `id` are read when the step runs, so changed rows play; an id without rows
// plays the lines stored with the step. The class-wide wait flag holds a
// started dialogue back while a dialog in front (the level-up award dialog)
// sets it.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "flow/core/Flow.h"
#include "flow/core/StepRun.h"
#include "player/PlayerMapHooks.h"
#include "tilemap/AdvRecords.h"

class DialogNode : public Node {
    ZR_CLASS(DialogNode, Node, "DialogNode")

public:
    static std::string Command;
    static constexpr const char* kDialog = "DialogNodeDialog";

    static bool& wait() { return DialogueWait(); }

    std::string id;
    std::vector<AdvDialogData> dialogs;
    // The dialogue has been opened in this run.
    bool shown = false;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    // "dialogs" is required: a map without it fails the read.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;

    void ShowDialog();
    // The pool rows of dialogue `id`, in sort_id order; the id is bound as a
    // value, never spliced into the query text.
    static ZRSqliteRows PoolRows(const std::string& id);

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override;
    void OnEnd() override {}

private:
    // Handlers given away check it, so none reaches a step that is gone.
    StepRun life_;
};
