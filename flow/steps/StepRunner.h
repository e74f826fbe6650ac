#pragma once
// The runner a step answers to, held weakly while the step waits on a dialog,
// a server reply or an effect: the answer finds it only while it still runs.
#include <memory>

#include "flow/core/FlowBaseItem.h"
#include "framework/HotBehaviour.h"

inline std::weak_ptr<FlowBaseItem> WeakRunner(FlowBaseItem* runner) {
    if (!runner) return {};
    return std::static_pointer_cast<FlowBaseItem>(runner->shared_from_this());
}

inline FlowBaseItem* AliveRunner(const std::weak_ptr<FlowBaseItem>& weak) {
    auto runner = weak.lock();
    return runner && !IsNone(runner) ? runner.get() : nullptr;
}
