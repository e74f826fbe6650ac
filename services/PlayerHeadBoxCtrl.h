#pragma once
// The player info box of the social screens: another player's details beside
// an anchor. So far it keeps the last request; the social subsystem fetches
// the player's info and shows the box.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"

class PlayerHeadBoxCtrl {
public:
    // The one box; an engine reset forgets it.
    static PlayerHeadBoxCtrl& GetInstance();

    struct Request {
        std::string playerId;
        eng::Ref<eng::SceneObject> anchor;
        std::function<void()> friendListCallback;
        std::function<void()> closeChatCallback;
        bool hidePrivateChat = false;
    };

    void Show(const std::string& playerId, eng::Ref<eng::SceneObject> anchor, std::function<void()> friendListCallback,
              std::function<void()> closeChatCallback, bool hidePrivateChat);

    // The last Show, or none.
    const std::shared_ptr<const Request>& lastRequest() const { return _last; }

private:
    std::shared_ptr<const Request> _last;
};
