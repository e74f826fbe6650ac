#include "engine/sprite_packing.h"

#include <unordered_set>

#include "engine/runtime.h"

namespace eng {

namespace {
// The tight ones; instance ids are never reused, so a freed sprite's entry
// matches no later one.
std::unordered_set<InstanceId>& tight() { return reset_static<std::unordered_set<InstanceId>>(); }
}  // namespace

SpritePackingMode packing_mode(const Sprite& sprite) {
    return tight().count(sprite.instance_id()) ? SpritePackingMode::Tight : SpritePackingMode::Rectangle;
}

void set_packing_mode(const Sprite& sprite, SpritePackingMode mode) {
    if (mode == SpritePackingMode::Tight) tight().insert(sprite.instance_id());
    else tight().erase(sprite.instance_id());
}

}  // namespace eng
