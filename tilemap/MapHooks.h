#pragma once
// What the map and the flows ask of the guidance above them, set once at
// start-up by the composition root. One left unset logs and does nothing.
#include <functional>
#include <optional>
#include <string>

struct MapHooks {
    // Shows the guide that waits at `point`.
    std::function<void(const std::string& point)> showGuidance;
    // The id of the step on top of the guidance's stack; none when it is empty.
    std::function<std::optional<int>()> guidanceTopStep;
    // Step `id` is done (the guidance pops it when it is on top).
    std::function<void(int id)> finishGuidance;
    // Drops the top step without finishing it; false when the stack was empty.
    std::function<bool()> dropGuidanceStep;

    static MapHooks& inst();
};

// The calls the map and the flows make; each logs when its hook is unset.
namespace MapGuidance {
void Show(const std::string& point);
std::optional<int> TopStepId();
void Finished(int id);
bool DropTop();
}  // namespace MapGuidance
