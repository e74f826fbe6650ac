#pragma once
// A player's head with its frame. So far recorded: the HUD subsystem draws it.
#include <string>

#include "framework/CallRecord.h"
#include "engine/scene.h"

class PlayerHeadCtrl {
public:
    static void Show(eng::Transform* parent, const std::string& playerId, const std::string& faceId, int frameId,
                     bool showExp, bool showName) {
        zr_calls::Note("PlayerHeadCtrl.Show", {{"parent", parent ? parent->owner().name() : std::string()},
                                                     {"playerId", playerId},
                                                     {"faceId", faceId},
                                                     {"frameId", frameId},
                                                     {"showExp", showExp},
                                                     {"showName", showName}});
    }
};
