#pragma once
// The other players of a map as the game server sends them: a player map
// with the three flags every presence row carries, and the live actors the
// presence manager made for them.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "modes/adventure/AdvOtherPlayerItem.h"
#include "tests/support/cave_campsite.h"
#include "tests/support/current_map.h"
#include "framework/ReflectFactory.h"
#include "ui/core/UIRoot.h"

namespace testing_support {

// A player map of another player on `tile`; `extra` keys replace or add.
inline eng::Json OtherPlayerMap(const std::string& pid, int tile, const eng::Json& extra = eng::Json::object()) {
    eng::Json map = {{"playerId", pid},       {"locationTileId", tile}, {"nickname", "n-" + pid}, {"RoleId", "r1"},
                     {"isTeamLeader", "false"}, {"isInTeam", "false"},   {"isInBattle", "false"}};
    for (const auto& [key, value] : extra.items()) map[key] = value;
    return map;
}

// The live other players' actors of every loaded scene, in no fixed order.
inline std::vector<std::shared_ptr<AdvOtherPlayerItem>> OtherPlayerItems() {
    std::vector<std::shared_ptr<AdvOtherPlayerItem>> out;
    for (eng::Scene* scene : eng::Scenes::loaded())
        for (const eng::Ref<eng::SceneObject>& root : scene->roots())
            if (root)
                for (auto& item : HotGameObjectExt::GetHotComponentsInChildren<AdvOtherPlayerItem>(*root, true))
                    if (!IsNone(item)) out.push_back(item);
    return out;
}

// The live actor of `pid`; none.
inline std::shared_ptr<AdvOtherPlayerItem> OtherPlayerItem(const std::string& pid) {
    for (auto& item : OtherPlayerItems())
        if (item->data && item->data->Pid == pid) return item;
    return nullptr;
}

// Other players take part the way a map view makes them: map `id` is the
// current one (its t_adv_map_info row must be in the configuration) and the
// endless cave, a view with presence, is forwarded to and `peer` answers its
// campsite (the configuration holds cave_campsite::Tables()). Pump until
// UIRoot::model() names it.
inline void ForwardPresenceView(const std::filesystem::path& store, const std::string& id, GameServerPeer& peer) {
    HoldCurrentMap(store, id);
    cave_campsite::Prepare(store, peer);
    UIRoot::Forward(EndlessCaveSceneCtrl::Command);
}

}  // namespace testing_support
