#pragma once
// Function unlocks. So far the part the player code uses: unlocks earned by a
// task (a level condition met) are recorded for the unlock notice. The
// guidance and unlock subsystem fills in the rest.
#include <functional>
#include <string>
#include <vector>

class FunctionUnlockManager {
public:
    static FunctionUnlockManager& Instance();

    // Records the unlock of `functionId` for the notice, then calls `callback`.
    void UnlockFunctionByTask(const std::string& functionId, const std::function<void()>& callback = {});
    // The unlocks recorded and not yet shown, in order.
    const std::vector<std::string>& PendingNotices() const { return pending; }

private:
    std::vector<std::string> pending;
};
