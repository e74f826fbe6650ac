/*
 * Starts music by view name and keeps it going: the per-frame update asks for the remembered view
 * again whenever nothing plays, unless music is stopped or switched off or a load failed too
 * recently.
 */
#include "presentation/BGMManager.h"

#include "engine/random.h"
#include "engine/runtime.h"
#include "presentation/audio/AudioManager.h"

namespace {
const std::string& Pick(const std::vector<std::string>& tracks) {
    // The list must not be empty; each caller checks that first.
    return tracks[static_cast<size_t>(eng::Random::range_int(0, static_cast<int>(tracks.size())))];
}
}  // namespace

void BGMManager::Stop() {
    auto m = Instance();
    m->_stopped = true;
    AudioManager::StopBGM();
}

void BGMManager::PlayBGMs(const std::string& viewName) {
    if (!AudioManager::enableBGM()) return;
    _stopped = false;
    // Must be worked out before _currentView is overwritten. When a normal track ends, the view is
    // already NormalView, so this is false and a new track is picked instead of the old one
    // resumed.
    _isFromLastPosition = viewName == "NormalView" && _currentView != "NormalView";
    _currentView = viewName;
    if (viewName == "LoginView") {
        if (!LoginViewBGMs.empty()) AudioManager::PlayBGM(TrackPath(Pick(LoginViewBGMs)), false);
    } else if (viewName == "NormalView") {
        if (_isFromLastPosition && !_currentNormalBGM.empty()) {
            AudioManager::PlayBGM(TrackPath(_currentNormalBGM), true);
        } else if (!OtherViewBGMs.empty()) {
            _currentNormalBGM = Pick(OtherViewBGMs);
            AudioManager::PlayBGM(TrackPath(_currentNormalBGM), false);
        }
    } else if (viewName == "BattleView") {
        if (!BattleViewBGMs.empty()) AudioManager::PlayBGM(TrackPath(Pick(BattleViewBGMs)), false);
    }
}

void BGMManager::Update() {
    if (!AudioManager::enableBGM() || _stopped || AudioManager::InPlaying()) return;
    // A missing track would otherwise be asked for again every frame.
    const double failed = AudioManager::LastFailedBGMLoad();
    if (failed >= 0 && eng::Time::unscaled_time_double() < failed + kRetryAfterFailure) return;
    PlayBGMs(_currentView);
}
