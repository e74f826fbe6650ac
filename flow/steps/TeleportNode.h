#pragma once
// The teleport step: it only tells the runner where to go; the runner calls
// `changeView` once the flow's completion has been answered (a flow that
// starts with it runs no step, and its close-down moves the player).
#include <string>

#include "flow/core/Flow.h"
#include "flow/core/keys.h"

class TeleportNode : public Node {
    ZR_CLASS(TeleportNode, Node, "TeleportNode")

public:
    static std::string Command;
    static constexpr const char* dialog = "TeleportNodeDialog";
    // The map whose id the endless cave has, when it is not a territory map.
    static constexpr int kEndlessCaveMap = 190;

    std::string mapId;
    // "row_column" of the target tile.
    std::string tileId;
    bool isBackPreView = false;

    std::string key() const override { return Command; }
    bool enable() const override { return true; }
    std::string log() const override;
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // Moves the player to the step's target.
    virtual void changeView();

protected:
    void OnStart(IStepRunner* item) override;
    EStatus OnUpdate() override { return EStatus::RUNNING; }
};
