#include "engine/input.h"

#include "engine/runtime.h"

namespace eng::input {
namespace {
struct Keys {
    bool pending = false;
    bool down = false;
};
Keys& keys() {
    static Keys* k = [] {
        auto* p = new Keys();
        Engine::instance().add_frame_hook(Phase::Input, [p] {
            p->down = p->pending;
            p->pending = false;
        });
        Engine::instance().on_reset([p] { *p = Keys{}; });
        return p;
    }();
    return *k;
}
}  // namespace

void press_back() { keys().pending = true; }
bool back_key_down() { return keys().down; }

}  // namespace eng::input
