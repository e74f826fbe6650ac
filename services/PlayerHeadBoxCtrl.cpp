/*
 * Keeps only the latest request to show the player box, for lastRequest to hand out.
 */
#include "services/PlayerHeadBoxCtrl.h"

#include "engine/runtime.h"

PlayerHeadBoxCtrl& PlayerHeadBoxCtrl::GetInstance() { return eng::reset_static<PlayerHeadBoxCtrl>(); }

void PlayerHeadBoxCtrl::Show(const std::string& playerId, eng::Ref<eng::SceneObject> anchor,
                             std::function<void()> friendListCallback, std::function<void()> closeChatCallback,
                             bool hidePrivateChat) {
    // Each call builds a new constant object, so a caller still holding the earlier request sees
    // no change in it.
    _last = std::make_shared<const Request>(Request{playerId, std::move(anchor), std::move(friendListCallback),
                                                    std::move(closeChatCallback), hidePrivateChat});
}
