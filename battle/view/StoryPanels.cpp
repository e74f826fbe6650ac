/*
 * Plays a full video over the battle and shows a timed picture plate. For a video, control runs
 * from LoadAndAutoPlay through the player's prepare event to OnPrepareComplete, which pauses the
 * battle and starts playback, and then to StopVideo, which undoes both. The render texture made
 * for each clip is shared by the player and the raw image, and ReleaseTexture detaches it from
 * both. The plate needs no events: a timer hides it.
 */
#include "battle/view/StoryPanels.h"

#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "ui/core/UIUtils.h"

namespace BattleLogic {

namespace {

// Pausing and resuming send the same tag, which is what pairs the two calls. Without a current
// battle nothing happens, so the panels can also play outside one.
void PauseBattle(bool pause) {
    if (auto battle = Battle::current()) battle->GetEvent<EVENT_DEF::COMMAND_PAUSE_BY_TAG>().Call(PlayCGComp::kPauseTag, pause);
}

// Returns null when the template gives no object; otherwise the component of type T on the new
// object.
template <class T>
std::shared_ptr<T> AddPanel(eng::Transform* parent, const char* path) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, path);
    if (!go) return nullptr;
    return HotGameObjectExt::RequireHotComponent<T>(*go);
}

}  // namespace

void PlayCGComp::RegisterMembers(eng::rt::ClassBuilder<PlayCGComp>& c) {
    c.field("videoPlayer", &PlayCGComp::videoPlayer);
    c.field("renderRI", &PlayCGComp::renderRI);
    c.field("audioSource", &PlayCGComp::audioSource);
}

std::shared_ptr<PlayCGComp> PlayCGComp::Create(eng::Transform* parent) {
    auto comp = AddPanel<PlayCGComp>(parent, kPath);
    if (!comp || !comp->gameObject) return comp;
    // The player and the sound may come with the template; otherwise they live on the panel.
    if (!comp->videoPlayer) {
        comp->videoPlayer = eng::Ref<eng::VideoPlayer>(&comp->gameObject->add<eng::VideoPlayer>());
        // OnEnable can bind handlers only to a player that already exists, so one added here has
        // to be bound here. Without these two handlers the video would neither start nor finish.
        comp->videoPlayer->prepare_completed.add(eng::VideoPlayer::Handler::bind(comp.get(), &PlayCGComp::OnPrepareComplete));
        comp->videoPlayer->loop_point_reached.add(eng::VideoPlayer::Handler::bind(comp.get(), &PlayCGComp::OnVideoFinish));
    }
    if (!comp->audioSource) comp->audioSource = eng::Ref<eng::AudioSource>(&comp->gameObject->add<eng::AudioSource>());
    return comp;
}

void PlayCGComp::OnEnable() {
    if (!videoPlayer) return;
    videoPlayer->loop_point_reached.add(eng::VideoPlayer::Handler::bind(this, &PlayCGComp::OnVideoFinish));
    videoPlayer->prepare_completed.add(eng::VideoPlayer::Handler::bind(this, &PlayCGComp::OnPrepareComplete));
}

void PlayCGComp::OnDisable() {
    if (!videoPlayer) return;
    // Mirrors OnEnable with the same object and methods, so that a disabled panel no longer reacts
    // to the player and enabling it again does not bind the handlers twice.
    videoPlayer->loop_point_reached.remove(eng::VideoPlayer::Handler::bind(this, &PlayCGComp::OnVideoFinish));
    videoPlayer->prepare_completed.remove(eng::VideoPlayer::Handler::bind(this, &PlayCGComp::OnPrepareComplete));
}

void PlayCGComp::LoadAndAutoPlay(const std::string& resName, std::function<void()> finishCallBack) {
    _onCompleteCB = std::move(finishCallBack);
    // Frees the previous clip's texture before a new one replaces the pointer.
    ReleaseTexture();
    eng::Ref<eng::VideoClip> clip = ZRResources::Load<eng::VideoClip>(std::string(ResPath) + resName);
    if (!clip || !videoPlayer) {
        eng::log::error(std::string("video clip not loaded: ") + ResPath + resName);
        if (_onCompleteCB) _onCompleteCB();
        return;
    }
    videoPlayer->clip = clip;
    // The target takes the clip's own size, so the clip is rendered at its native resolution. This
    // component holds the owning pointer, while the player and the image are given references
    // built from the raw one.
    _renderTexture = std::make_shared<eng::RenderTexture>(clip->width, clip->height, 16, eng::RenderTextureFormat::ARGB32);
    _renderTexture->create();
    videoPlayer->target_texture = eng::Ref<eng::RenderTexture>(_renderTexture.get());
    if (renderRI) renderRI->texture = eng::Ref<eng::Texture>(_renderTexture.get());
    if (audioSource) videoPlayer->set_target_audio_source(0, *audioSource);
    videoPlayer->owner().set_active(true);
    // Playback does not start here. The battle keeps running and the image stays as it was until
    // the player reports that it is ready.
    videoPlayer->prepare();
}

void PlayCGComp::OnPrepareComplete(eng::VideoPlayer& player) {
    PauseBattle(true);
    UIUtils::SetShown(renderRI, true);
    player.play();
}

void PlayCGComp::OnVideoFinish(eng::VideoPlayer&) { StopVideo(); }

// Serves both the natural end of a video and an early stop. The callback comes last, when the
// battle has been resumed, the image hidden and the texture released.
void PlayCGComp::StopVideo() {
    PauseBattle(false);
    UIUtils::SetShown(renderRI, false);
    if (videoPlayer) videoPlayer->stop();
    ReleaseTexture();
    if (_onCompleteCB) _onCompleteCB();
}

// Does nothing without a texture, so loading, stopping and destroying can each call it in any
// order.
void PlayCGComp::ReleaseTexture() {
    if (!_renderTexture) return;
    // Clears a reference only if it still points at this texture, leaving one set by someone else
    // alone. This has to precede the release, or the player and the image would be left with a
    // dead target.
    if (videoPlayer && videoPlayer->target_texture.get() == _renderTexture.get()) videoPlayer->target_texture = {};
    if (renderRI && renderRI->texture.get() == _renderTexture.get()) renderRI->texture = {};
    _renderTexture->release();
    _renderTexture.reset();
}

void PlayPlateComp::RegisterMembers(eng::rt::ClassBuilder<PlayPlateComp>& c) {
    c.field("content", &PlayPlateComp::content);
    c.field("rimgPlate", &PlayPlateComp::rimgPlate);
}

std::shared_ptr<PlayPlateComp> PlayPlateComp::Create(eng::Transform* parent) { return AddPanel<PlayPlateComp>(parent, kPath); }

void PlayPlateComp::LoadAndPlay(const std::string& resName, eng::Vec3 pos, float duration) {
    ZRResourcesHelper::LoadTextureToRawImage(rimgPlate.get(), std::string(ResPath) + resName + ".png");
    if (rimgPlate) rimgPlate->owner().transform().set_local_position(pos);
    UIUtils::SetShown(content, true);
    eng::Ref<eng::SceneObject> plate = content;
    // The callback holds its own copy of the content reference, so it does not read the panel's
    // members when it fires.
    ZRTimer::Delay(duration, [plate] { UIUtils::SetShown(plate, false); }, false, this);
}

}  // namespace BattleLogic
