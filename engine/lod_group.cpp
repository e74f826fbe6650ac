/*
 * Decides whether a renderer is seen by combining a resettable set of instance ids, marked from
 * outside, with the group's forced level.
 */
#include "engine/lod_group.h"

#include <algorithm>
#include <set>

#include "engine/runtime.h"

namespace eng {

namespace {
struct Seen {
    std::set<InstanceId> renderers;
};
}  // namespace

bool LODGroup::is_visible(const Renderer& renderer) const {
    if (!renderer.enabled || !lod::camera_sees(renderer)) return false;
    // Without a usable forced level the camera's answer stands: with two levels, -1 and 2 both end
    // here, while 1 goes on to the list.
    if (!enabled || forced_ < 0 || static_cast<size_t>(forced_) >= lods_.size()) return true;
    const auto& shown = lods_[static_cast<size_t>(forced_)].renderers;
    return std::any_of(shown.begin(), shown.end(), [&](const Ref<Renderer>& r) { return r.get() == &renderer; });
}

namespace lod {
void set_visible(const Renderer& renderer, bool visible) {
    auto& seen = reset_static<Seen>().renderers;
    if (visible)
        seen.insert(renderer.instance_id());
    else
        seen.erase(renderer.instance_id());
}

bool camera_sees(const Renderer& renderer) { return reset_static<Seen>().renderers.count(renderer.instance_id()) > 0; }
}  // namespace lod

}  // namespace eng
