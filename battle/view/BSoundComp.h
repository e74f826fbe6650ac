#pragma once
// The battle's sound component as the battle engine reaches it. Stand-in
// (marked): it records the loops started and stopped and the limited plays,
// until the battle presentation issue builds it on the audio library.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace BattleLogic {

class BSoundComp {
public:
    // The component under `parent`, its listener under the camera.
    static std::shared_ptr<BSoundComp> Create(eng::Transform* parent, eng::Transform* cameraTs);

    void PlayLoopSfx(const std::string& path, eng::Transform* transform, float spatialBlend, bool isLimit);
    void StopLoopSfx(const std::string& path);
    void PlaySfxLimited(const std::string& path, eng::Transform* transform, float spatialBlend);
    void Dispose();

    struct Loop {
        std::string path;
        float spatialBlend = 0;
        bool isLimit = false;
        bool playing = true;
    };
    std::vector<Loop> loops;
    std::vector<std::string> limitedPlays;
    bool disposed = false;
    eng::Ref<eng::SceneObject> gameObject;
    eng::Ref<eng::SceneObject> listener;
};

}  // namespace BattleLogic
