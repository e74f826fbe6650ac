/*
 * Plays battle sounds at transforms, limits repeats of one sound and keeps loops going by polling.
 * A loop runs in a circle: PlayLoopSfx takes a start number and loads the clip, OnLoopClip checks
 * that number, notes the next due time and plays, and Update calls PlayLoopSfx again once the time
 * has come. Due times follow the battle's global clock, not the audio playback. Stopping or
 * disposing breaks the circle by forgetting both the record and the start number.
 */
#include "battle/view/BSoundComp.h"

#include "battle/core/BChronosComp.h"
#include "battle/core/BattleFieldController.h"
#include "data/ZRResources.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "presentation/audio/Tamblo.h"

namespace BattleLogic {

std::shared_ptr<BSoundComp> BSoundComp::Create(eng::Transform* parent, eng::Transform* cameraTs) {
    std::shared_ptr<BSoundComp> comp;
    if (ZRResources::inited()) {
        comp = LogicUtils::AddHotChild<BSoundComp>(parent, kPrefab);
    } else {
        // No resources open (a field built without a client): the template
        // carries only the script, so the bare script does the same work.
        auto go = eng::SceneObject::create("BSoundComp", parent);
        comp = HotGameObjectExt::AddHotComponent<BSoundComp>(*go);
    }
    if (comp) comp->Init(cameraTs);
    return comp;
}

BSoundComp* BSoundComp::OfField() {
    auto field = BattleFieldController::inst();
    return field ? field->SoundComp().get() : nullptr;
}

void BSoundComp::Init(eng::Transform* cameraTs) {
    eng::Transform& listener = Bar::audioListener().transform();
    // Parenting without keeping the world pose and then clearing the local one puts the listener
    // exactly at the camera.
    listener.set_parent(cameraTs, false);
    listener.set_local_position({});
    listener.set_local_rotation(eng::Quat::identity());
    listener.set_local_scale(eng::Vec3::one());
    _sfxParallelRecord.clear();
    _sfxLoopRecord.clear();
}

void BSoundComp::PlaySfx(const std::string& clipPath, eng::Transform& trans, float spatialBlend,
                         AudioManager::VoiceCallback callback, const TAudioEffects& effects) {
    AudioManager::PlayClip3D(clipPath, trans, spatialBlend, std::move(callback), effects);
}

void BSoundComp::PlaySfxLimited(const std::string& sfx, eng::Transform& trans, float spatialBlend,
                                AudioManager::VoiceCallback callback, const TAudioEffects& effects) {
    const int now = BChronosComp::GTimeMS();
    auto& queue = _sfxParallelRecord[sfx];
    // The queue holds the times of the latest accepted plays, oldest first. After plays at 0 and
    // 100, a call at 400 is dropped (400 - 0 < 500) and its callback goes uncalled; a call at 500
    // passes and leaves 100 and 500.
    if (static_cast<int>(queue.size()) >= MAX_PARALLEL_NUM) {
        if (now - queue.front() < INTERVAL_TIME_MS) return;
        queue.pop_front();
    }
    queue.push_back(now);
    PlaySfx(sfx, trans, spatialBlend, std::move(callback), effects);
}

void BSoundComp::PlayLoopSfx(const std::string& sfx, eng::Transform* trans, float spatialBlend, bool isLimit) {
    const unsigned start = ++_nextStart;
    _loopStarts[sfx] = start;
    eng::Ref<eng::Transform> at = trans ? eng::Ref<eng::Transform>(*trans) : eng::Ref<eng::Transform>();
    // The component may be gone when the clip arrives, so the callback holds it weakly.
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    AudioManager::LoadClipAsync(sfx, [self, sfx, start, at, spatialBlend, isLimit](TAudioClip* clip) {
        if (auto me = std::static_pointer_cast<BSoundComp>(self.lock()))
            me->OnLoopClip(sfx, start, clip, at, spatialBlend, isLimit);
    });
}

void BSoundComp::OnLoopClip(const std::string& sfx, unsigned start, TAudioClip* clip, eng::Ref<eng::Transform> trans,
                            float spatialBlend, bool isLimit) {
    auto pending = _loopStarts.find(sfx);
    if (pending == _loopStarts.end() || pending->second != start) return;  // stopped or restarted since
    eng::Transform* at = trans.get();
    // A failed load or a source destroyed meanwhile ends the loop, since Update restarts only
    // recorded ones.
    if (!clip || !at) {
        _sfxLoopRecord.erase(sfx);
        return;
    }
    const int lengthMs = static_cast<int>(clip->length() * 1000);
    if (lengthMs > 0) {
        // A clip of 2.5 s started at 10000 is due again at 12500. The record is written before the
        // limiter is asked, so a round the limiter drops is silent but the loop goes on.
        _sfxLoopRecord[sfx] = {sfx, BChronosComp::GTimeMS() + lengthMs, trans, spatialBlend, isLimit};
    } else {
        // A clip without length would be due again every frame: it plays once.
        _sfxLoopRecord.erase(sfx);
    }
    if (isLimit) PlaySfxLimited(sfx, *at, spatialBlend);
    else AudioManager::PlayClip3D(clip, *at, spatialBlend);
}

void BSoundComp::StopLoopSfx(const std::string& sfx) {
    _sfxLoopRecord.erase(sfx);
    _loopStarts.erase(sfx);
}

void BSoundComp::Dispose() {
    _sfxParallelRecord.clear();
    _sfxLoopRecord.clear();
    _loopStarts.clear();
}

void BSoundComp::Update() {
    const int now = BChronosComp::GTimeMS();
    // Due loops are copied out first: OnLoopClip writes and erases records, which must not happen
    // during this walk if a clip's callback runs at once.
    for (const auto& [sfx, loop] : _sfxLoopRecord)
        if (loop.NextPlayTimeMs <= now) _loopToPlayLst.push_back(loop);
    for (const auto& loop : _loopToPlayLst) PlayLoopSfx(loop.Sfx, loop.SourceTs.get(), loop.SpatialBlend, loop.IsLimit);
    _loopToPlayLst.clear();
}

// The pointer leads into the map and dangles once the loop is stopped or erased, so don't keep it.
const BSoundComp::LoopSfxData* BSoundComp::FindLoop(const std::string& sfx) const {
    auto it = _sfxLoopRecord.find(sfx);
    return it == _sfxLoopRecord.end() ? nullptr : &it->second;
}

}  // namespace BattleLogic
