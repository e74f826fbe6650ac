#include "sdk/CommonSDKInterface.h"

#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "sdk/OutsideServices.h"

namespace {
struct Registered {
    std::string flag;
    CommonSDKInterface::Listener callback;
};
std::vector<Registered>& listeners() {
    struct Tag;
    return eng::reset_static<std::vector<Registered>, Tag>();
}
}  // namespace

void CommonSDKInterface::Listen(const std::string& flag, Listener callback) {
    listeners().push_back({flag, std::move(callback)});
    outside::Outside().android.SetReceiver(&CommonSDKInterface::OnReceiveMessage);
}

void CommonSDKInterface::OnReceiveMessage(const std::string& message) {
    // A listener may register another while the message is handed round.
    const std::vector<Registered> now = listeners();
    for (const Registered& r : now)
        if (r.callback) r.callback(message);
}
