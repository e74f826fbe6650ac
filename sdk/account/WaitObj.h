#pragma once
// A small waiting aid on a persistent object "WaitObj": one frame, or an
// asynchronous operation polled every 0.2 s of real time and then one more
// frame, before a callback.
#include <functional>
#include <memory>

#include "engine/assets/store.h"
#include "engine/routine.h"
#include "engine/scene.h"

class WaitObj : public eng::Behaviour {
public:
    static constexpr float kPollSeconds = 0.2f;
    WaitObj() : eng::Behaviour(0) {}
    ENG_CLONEABLE(WaitObj)

    static WaitObj* inst();
    void Wait(std::shared_ptr<eng::assets::AsyncOperation> asyncObj, std::function<void()> callback);

private:
    static eng::Routine Waiting(std::shared_ptr<eng::assets::AsyncOperation> asyncObj, std::function<void()> callback);
};
