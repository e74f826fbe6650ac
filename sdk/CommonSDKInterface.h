#pragma once
// The receiver of the text messages the Android side sends to the game. Every
// message goes to every listener, whatever flag it registered under: the flag
// only names the listener.
#include <functional>
#include <string>

class CommonSDKInterface {
public:
    CommonSDKInterface() = delete;
    using Listener = std::function<void(const std::string& message)>;

    static void Listen(const std::string& flag, Listener callback);
    // One message from the Android side.
    static void OnReceiveMessage(const std::string& message);
};
