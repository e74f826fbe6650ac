#pragma once
// The battle camera's clips and controller for tests: each clip has a length
// and one event at its end calling the camera's operation through the
// animation-event forwarder; the controller has the five named states, each
// playing its clip once.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "framework/HotBehaviourAnimEvent.h"
#include "tests/support/award_templates.h"

namespace testing_support {

struct CameraClip {
    std::string state;
    float length;
    // The camera operation the end event calls.
    std::string reached;
};

inline const std::vector<CameraClip>& CameraClips() {
    static const std::vector<CameraClip> clips{{"AccMode", 2, "RaiseOnCameraReached"},
                                               {"cam_dantiaostar", 2, "RaiseOnCameraReached"},
                                               {"cam_dantiao", 1.5f, "DanTiaoOnCameraReached"},
                                               {"cam_dantiao_texieA", 1, "DanTiaoOnCameraReached"},
                                               {"Cam_Kill", 3, "RaiseOnLastKillCameraReached"}};
    return clips;
}

inline constexpr const char* kCameraClipFolder = "BuildOut/Art/Camera/";
inline constexpr const char* kCameraController = "BuildOut/Art/Camera/BattleCamera.controller";

// A camera operation an event calls before a clip's end.
struct CameraClipEvent {
    float time;
    std::string function;
};

// One clip's asset text: its length, the earlier events and the end event.
inline std::string CameraClipText(float length, const std::string& reached,
                                  const std::vector<CameraClipEvent>& before = {}) {
    eng::Json events = eng::Json::array();
    const auto event = [&events](float time, const std::string& function) {
        events.push_back({{"time", time}, {"function", HotBehaviourAnimEvent::EVENT_FUNC}, {"string", function}});
    };
    for (const auto& e : before) event(e.time, e.function);
    event(length, reached);
    return eng::json::dump(eng::Json{{"length", length}, {"events", events}});
}

// The entrance of the non-duel modes marching both armies to their cells
// while it plays, as the game's clip does.
inline const std::vector<CameraClipEvent>& MarchInEvents() {
    static const std::vector<CameraClipEvent> events{{0.1f, "LocalAdmission"}, {0.1f, "OppositeAdmission"}};
    return events;
}

// Asset path -> text of the five clips and the controller. Inside packs the
// controller names its clips by full project path (`pack` before them);
// `marchIn` gives the entrance the armies' march.
inline std::vector<std::pair<std::string, std::string>> CameraClipAssets(const std::string& pack = "",
                                                                         bool marchIn = false) {
    std::vector<std::pair<std::string, std::string>> assets;
    eng::Json states = eng::Json::array();
    for (const auto& c : CameraClips()) {
        const std::string path = std::string(kCameraClipFolder) + c.state + ".anim";
        const bool entrance = marchIn && c.state == "AccMode";
        assets.emplace_back(path, CameraClipText(c.length, c.reached, entrance ? MarchInEvents() : std::vector<CameraClipEvent>{}));
        states.push_back({{"name", c.state}, {"slot", c.state}, {"clip", pack + path}});
    }
    assets.emplace_back(kCameraController, eng::json::dump(eng::Json{{"states", states}}));
    return assets;
}

// Writes them into a built-in store folder.
inline void WriteCameraClips(const std::filesystem::path& store) {
    for (const auto& [path, text] : CameraClipAssets()) award_templates::WriteFile(store / path, text);
}

}  // namespace testing_support
