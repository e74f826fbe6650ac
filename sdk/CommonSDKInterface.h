#pragma once
// The receiver of the text messages the Android side sends to the game: a
// component on its own persistent object "CommonSDKInterface", to which the
// Android side addresses every message (method "OnReceiveMessage"). Every
// message goes to every listener, whatever flag it registered under: the flag
// only names the listener, and a second one of a flag replaces the first.
#include <string>
#include <utility>
#include <vector>

#include "engine/scene.h"
#include "framework/ZRCallBack.h"

class CommonSDKInterface : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "CommonSDKInterface";
    using Listener = ZRCallBackString;

    CommonSDKInterface() : eng::Behaviour(0) {}

    // The one receiver, made on first use and kept across scene loads.
    static CommonSDKInterface* inst();
    static void Listen(const std::string& flag, Listener callback);
    // One message from the Android side: logged (secrets masked), then handed
    // to every listener.
    void OnReceiveMessage(const std::string& paramStr);

private:
    // By flag, in the order the flags first came.
    std::vector<std::pair<std::string, Listener>> _callbacks;
};
