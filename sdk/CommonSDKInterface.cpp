#include "sdk/CommonSDKInterface.h"

#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "net/NetLog.h"
#include "sdk/OutsideServices.h"

namespace {
struct CommonSDKInterfaceInstance {
    eng::Ref<CommonSDKInterface> inst;
};
}  // namespace

CommonSDKInterface* CommonSDKInterface::inst() {
    auto& held = eng::reset_static<CommonSDKInterfaceInstance>().inst;
    if (CommonSDKInterface* c = held.get()) return c;
    auto go = eng::SceneObject::create(kObjectName);
    eng::keep_across_loads(*go);
    CommonSDKInterface& c = go->add<CommonSDKInterface>();
    held = eng::Ref<CommonSDKInterface>(&c);
    // The Android side addresses its messages to the object's name.
    outside::Outside().android.SetReceiver([](const std::string& message) {
        eng::SceneObject* go = eng::Scenes::find(kObjectName);
        if (CommonSDKInterface* r = go ? go->get<CommonSDKInterface>() : nullptr) r->OnReceiveMessage(message);
    });
    return &c;
}

void CommonSDKInterface::Listen(const std::string& flag, Listener callback) {
    auto& callbacks = inst()->_callbacks;
    for (auto& [f, c] : callbacks)
        if (f == flag) {
            c = std::move(callback);
            return;
        }
    callbacks.emplace_back(flag, std::move(callback));
}

void CommonSDKInterface::OnReceiveMessage(const std::string& paramStr) {
    // The publisher's login messages carry session tokens, Google's the account id.
    NetLog::OutsideInfo("CommonSDKInterface Receive Msg: " + paramStr);
    // A listener may register another while the message is handed round.
    std::vector<Listener> now;
    for (const auto& [flag, callback] : _callbacks) now.push_back(callback);
    for (const Listener& callback : now)
        if (callback) callback(paramStr);
}
