#pragma once
// What the whole-client acceptances share on top of the client pump: waiting
// for a view, clicking once a path can be clicked, tapping a tile once the map
// camera rests and nothing runs, dragging one object onto another, and reading the masks, toasts and request
// order the steps assert. A fixture derives from it beside `EngineTest`.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/client_pump.h"

namespace eng {
class LogCapture;
}
class ZRClient;

namespace testing_support {

class AcceptanceDriver {
public:
    // The view `cmd` is current and done loading.
    bool WaitForView(const std::string& cmd) const;
    // Clicks `path` once it can be clicked, and returns once the click is
    // released; false when it never could.
    bool ClickWhenReady(const std::string& path) const;
    // `position` (nothing while its object is absent) stayed the same, in x
    // and y, for `frames` frames in a row.
    bool AtRest(const std::function<std::optional<eng::Vec3>()>& position, int frames) const;
    // The map camera stood still for ten frames: a tap picks the tile it aims at.
    bool CameraAtRest() const;
    // Taps a tile once the camera rests, no flow runs and the tile takes a
    // tap, and returns once the tap is released.
    bool Tap(int tile) const;
    // Once `ready` (which may pump) holds, `click` queues a click, and the
    // frames run until its release; given again while a cover opened between
    // the press and the release took it.
    bool Deliver(const std::function<bool()>& ready, const std::function<bool()>& click) const;
    // Drags FROM onto TO as the host's --drag does, once the drag can start,
    // and returns after the release.
    bool Drag(const std::string& from, const std::string& to) const;

    // From the login view: the guest button GUEST, then the area panel's enter
    // button ENTER once the panel is ready; the session is expected from then on.
    bool EnterAsGuest(const std::string& guest, const std::string& enter);
    // Starts `client` from the settings file and data folder (the battle view
    // and the client's classes registered), signs the guest in as
    // EnterAsGuest does and waits for the main city.
    bool StartInMainCity(std::unique_ptr<ZRClient>& client, const std::filesystem::path& settings,
                         const std::filesystem::path& data, const std::string& guest, const std::string& enter);
    // For a failed case: the warnings and errors logged and the world's requests.
    static void PrintOnFailure(const eng::LogCapture& log, const GameServerPeer& game);

    // The ids of the loading mask's open holds.
    static std::vector<std::string> OpenMasks();
    // A toast with exactly this text is on screen.
    static bool HasToast(const std::string& text);
    // `expected` appears in `list` in this order (others may come between).
    static bool InOrder(const Commands& list, const Commands& expected);
    // No flow runs, no mask is open and the view is not loading.
    static bool Settled();

    // A new client instance in `client` (the old one ended first), on the
    // data folder `root` with the settings file `settings`, started; the
    // session is not expected until a step says so.
    void StartClientInstance(std::unique_ptr<ZRClient>& client, const std::filesystem::path& settings,
                             const std::filesystem::path& root);

    ClientPump pump;
};

}  // namespace testing_support
