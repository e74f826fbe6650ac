#pragma once
// The teleport step as the runner sees it: a flow that starts with it runs no
// step, and its close-down moves the player. The step itself (targets, the
// map change) comes with the teleport work; here it only notes the move.
#include "flow/Flow.h"
#include "flow/steps/keys.h"
#include "framework/CallRecord.h"

class TeleportNode : public Node {
    ZR_CLASS_NO_MEMBERS(TeleportNode, Node, "TeleportNode")

public:
    std::string key() const override { return flow_keys::kTeleport; }
    bool enable() const override { return true; }
    std::string log() const override { return flow_keys::kTeleport; }
    void Read(const eng::Json& reader) override { ReadBase(reader); }
    eng::Json Write() const override { return WriteBase(); }
    // Moves the player to the step's target.
    virtual void changeView() { zr_calls::Note("TeleportNode.changeView"); }

protected:
    void OnStart(IStepRunner*) override { status = EStatus::SUCCESS; }
    EStatus OnUpdate() override { return status; }
};
