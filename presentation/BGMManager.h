#pragma once
// Picks the background music for the kind of screen (login, normal, battle)
// and starts a fresh random track of the current set whenever one ends.
// Returning to a normal screen from a login or battle screen resumes the
// normal track where it was left; a normal screen after a normal one keeps
// the track playing.
#include <memory>
#include <string>
#include <vector>

#include "framework/HotMonoSingleton.h"

class BGMManager : public HotMonoSingleton<BGMManager> {
    ZR_CLASS_NO_MEMBERS(BGMManager, HotBehaviour, "BGMManager")

public:
    std::vector<std::string> LoginViewBGMs{"logon_bg"};
    std::vector<std::string> OtherViewBGMs{"normal_bg01", "normal_bg02", "normal_bg03", "normal_bg04", "normal_bg05",
                                           "normal_bg06", "normal_bg07", "normal_bg08", "normal_bg09"};
    std::vector<std::string> BattleViewBGMs{"battle_bg01", "battle_bg02", "battle_bg03", "battle_bg04"};
    static constexpr const char* kBGMFolder = "BuildOut/Sounds/BGM/";
    // After a music load failed, the per-frame restart waits this long.
    static constexpr double kRetryAfterFailure = 2;

    // What the screen changes call.
    static void PlayLoginBGM() { Instance()->PlayBGMs("LoginView"); }
    static void PlayBattleBGM() { Instance()->PlayBGMs("BattleView"); }
    static void PlayNormalBGM() {
        auto m = Instance();
        if (m->_currentView != "NormalView") m->PlayBGMs("NormalView");
    }
    static void Stop();

    // Nothing while music is switched off (the view is not remembered then).
    void PlayBGMs(const std::string& viewName);
    const std::string& currentView() const { return _currentView; }
    const std::string& currentNormalBGM() const { return _currentNormalBGM; }
    bool stopped() const { return _stopped; }
    // The music file of a track.
    static std::string TrackPath(const std::string& track) { return kBGMFolder + track + ".asset"; }

    void Update() override;

private:
    std::string _currentNormalBGM;
    bool _isFromLastPosition = false;
    std::string _currentView;
    bool _stopped = false;
};
