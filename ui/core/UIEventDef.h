#pragma once
// The UI event bus's channels (UIRoot::events().GetEvent<UI_EVENT_DEF::...>()),
// and the two small engine components of the bus: UIEvent, which hands itself
// to the script host's "UIEvent" module, and UIComponentData, which carries
// template data.
#include <string>
#include <vector>

#include "engine/scene.h"
#include "framework/BattleEvent.h"

// The channels carry pointers only; the map and the missions above define them.
class TileUnitItem;
class ZRTMTile;
struct Mission;

struct UI_EVENT_DEF {
    struct TILEMAP_ON_UNIT_CLICK : BattleLogic::Event<TileUnitItem*> {};
    struct TILEMAP_ON_UNIT_SELECTED : BattleLogic::Event<const std::string*> {};
    struct TILEMAP_ON_TILE_CLICK : BattleLogic::Event<ZRTMTile*> {};
    struct TILEMAP_ON_PATH_WALKABLE : BattleLogic::Event<bool> {};
    struct TILEMAP_ON_CAMERA_MOVE_TO_UNIT : BattleLogic::Event<const std::string&> {};
    struct MISSION_TRACKING : BattleLogic::Event<Mission*> {};
    struct CARD_DETAILS_VIEW_TOGGLE : BattleLogic::Event<int> {};
    struct PARLO_CONTENT_REPLY : BattleLogic::Event<const std::string&, const std::string&, int> {};
    struct PARLO_CONTENT_ON_SHOWN : BattleLogic::Event<const std::string&> {};
    struct PARLO_RED_DOT_CONTENT : BattleLogic::Event<> {};
};

class UIEvent : public eng::Behaviour {
public:
    UIEvent() : eng::Behaviour(0) {}
    UIEvent(const UIEvent& other) : eng::Behaviour(other) {}
    ENG_CLONEABLE(UIEvent)

protected:
    // Hands the component to the script module's init; without a script host
    // or module it logs and goes on.
    void start() override;
};

class UIComponentData : public eng::Behaviour {
public:
    UIComponentData() : eng::Behaviour(0) {}
    UIComponentData(const UIComponentData&) = default;
    ENG_CLONEABLE(UIComponentData)

    std::string component;
    std::vector<std::string> m_params;
};
