#pragma once
// The top HUD bar. So far the two refreshes the resource records call, kept
// for the bar itself to draw: the counters of (type, id) pairs and the local
// player's head line; and whether only its resource counters show in front
// of the dialogs (ShowResAboveAll until RecoverRes).
#include <memory>
#include <vector>

#include "engine/scene.h"

class HeadBannerCtrl {
public:
    // The one bar; an engine reset forgets what it was asked.
    static HeadBannerCtrl& inst();

    void UpdateHeadBannerData(const std::vector<std::vector<int>>& lstTypeId) {
        lastCounterPairs = lstTypeId;
        ++counterUpdates;
    }
    void UpdatePlayerInfoUI() { ++playerInfoUpdates; }
    void ShowResAboveAll() { resAboveAll = true; }
    void RecoverRes() { resAboveAll = false; }
    bool ResAboveAll() const { return resAboveAll; }

    // The own player's head controller and the object its head lives under;
    // the client reset drops the first and empties the second.
    std::shared_ptr<void> selfCtrl;
    eng::Ref<eng::SceneObject> playerHead;
    // After a new login: the counters are refreshed again.
    void OnRelogon() { ++relogons; }
    int Relogons() const { return relogons; }

    // The pairs of the latest counter refresh, and how many were asked.
    const std::vector<std::vector<int>>& LastCounterPairs() const { return lastCounterPairs; }
    int CounterUpdates() const { return counterUpdates; }
    int PlayerInfoUpdates() const { return playerInfoUpdates; }

private:
    std::vector<std::vector<int>> lastCounterPairs;
    int counterUpdates = 0;
    int playerInfoUpdates = 0;
    bool resAboveAll = false;
    int relogons = 0;
};
