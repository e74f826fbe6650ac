#pragma once
// The old man of map 1001 as the map file stores him: his talk (variable,
// reward, toggle, a judgement with its two branches) under toggle A, and the
// empty flow he shows once done, under toggle B; and what his completion
// changes beside the map.
#include <string>
#include <vector>

#include "framework/BindableProperty.h"
#include "framework/EventDispatcher.h"
#include "tilemap/TilemapModule.h"

namespace testing_support::oldman_flows {

// The uuids the map file gives the spawner and the old man.
inline constexpr const char* kSpawner = "00000000-0000-0000-0000-000000000001";
inline constexpr const char* kOldMan = "00000000-0000-0000-0000-000000000002";

inline constexpr const char* kTalk = R"({"path":"BuildOut/Tilemap/Prefabs/Flow/FlowItem.prefab","name":"7","trigger":1,
  "id":"npc_oldman","image":"npc/oldman","ui":1,"reverse":false,"terrian":false,"light":true,
  "conditions":[{"key":"独立开关","enable":true,"toggle":0}],"extra":null,"nodes":[
   {"key":"变量操作","level":0,"index":0,"value":3},
   {"key":"获得奖励","level":0,"uuid":"r1","type":1,"rewards":"1,2,100"},
   {"key":"修改独立开关","level":0,"toggle":1},
   {"key":"逻辑判断","level":0,"id":"c1"},
   {"key":"逻辑分支","level":0,"group":"是","check":0},
   {"key":"提示框","level":1,"text":"7"},
   {"key":"逻辑分支","level":0,"group":"否","check":1},
   {"key":"提示框","level":1,"text":"no"}]})";
inline constexpr const char* kDone = R"({"path":"BuildOut/Tilemap/Prefabs/Flow/FlowItem.prefab","name":"done","trigger":0,
  "id":"npc_oldman","image":"npc/oldman","ui":0,"reverse":false,"terrian":false,"light":false,
  "conditions":[{"key":"独立开关","enable":true,"toggle":1}],"extra":null,"nodes":[]})";

// Records every prestige update as "map/prestige" (listened for under `owner`)
// and every change of the map's discovery progress as "from->to".
inline void RecordPrestigeAndProgress(const void* owner, TilemapModule& module, std::vector<std::string>& prestige,
                                      std::vector<std::string>& progress) {
    EventDispatcher::Inst()->AddEventListener(
        EventID::Prestige_Update_Evt,
        EventDispatcher::Callback([&prestige](IParam* p) {
            auto* e = static_cast<EventParam::PrestigeUpdateEvtParam*>(p);
            prestige.push_back(std::to_string(e->currentMapID) + "/" + std::to_string(e->currentPrestige));
        }),
        owner);
    module.progress().OnValueChanged += BindableProperty<float>::ValueChangedHandler(
        [&progress](float from, float to) { progress.push_back(std::to_string(from) + "->" + std::to_string(to)); });
}

}  // namespace testing_support::oldman_flows
