#pragma once
// The battle's sound component: positioned one-shots through the audio
// facade, a limiter that lets at most two plays of one sound begin within
// 500 ms of the battle's global clock (a third is dropped, not delayed), and
// loops that replay once their clip has run out until stopped. The audio
// library's listener hangs under the battle camera.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "presentation/audio/AudioManager.h"

namespace BattleLogic {

class BSoundComp : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BSoundComp, HotBehaviour, "BattleLogic.BSoundComp")

public:
    static constexpr int INTERVAL_TIME_MS = 500;
    static constexpr int MAX_PARALLEL_NUM = 2;
    static constexpr const char* kPrefab = "BuildOut/BattlePrefabs/BSoundComp.prefab";

    struct LoopSfxData {
        std::string Sfx;
        int NextPlayTimeMs = 0;
        eng::Ref<eng::Transform> SourceTs;
        float SpatialBlend = 1;
        bool IsLimit = false;
    };

    // The component of a new template instance under `parent`, its listener
    // under `cameraTs`; none when the template is missing or has no script.
    static std::shared_ptr<BSoundComp> Create(eng::Transform* parent, eng::Transform* cameraTs);
    // The live battle field's component, or none (no field, or one without sound).
    static BSoundComp* OfField();
    void Init(eng::Transform* cameraTs);

    void PlaySfx(const std::string& clipPath, eng::Transform& trans, float spatialBlend = 1,
                 AudioManager::VoiceCallback callback = {}, const TAudioEffects& effects = {});
    void PlaySfxLimited(const std::string& sfx, eng::Transform& trans, float spatialBlend = 1,
                        AudioManager::VoiceCallback callback = {}, const TAudioEffects& effects = {});
    // Starts or restarts the loop of `sfx` at `trans`; a null transform plays nothing.
    void PlayLoopSfx(const std::string& sfx, eng::Transform* trans, float spatialBlend = 1, bool isLimit = false);
    // Ends the loop of `sfx`, also one whose first clip is still loading.
    void StopLoopSfx(const std::string& sfx);
    void Dispose();

    void Update() override;

    // The running loop of `sfx`, or none.
    const LoopSfxData* FindLoop(const std::string& sfx) const;

private:
    void OnLoopClip(const std::string& sfx, unsigned start, TAudioClip* clip, eng::Ref<eng::Transform> trans,
                    float spatialBlend, bool isLimit);

    std::map<std::string, std::deque<int>> _sfxParallelRecord;
    std::map<std::string, LoopSfxData> _sfxLoopRecord;
    std::vector<LoopSfxData> _loopToPlayLst;
    // The start a loop's asynchronous clip must still match when it arrives:
    // a stop (or dispose) in between forgets it, so a late clip starts no loop.
    std::map<std::string, unsigned> _loopStarts;
    unsigned _nextStart = 0;
};

}  // namespace BattleLogic
