#pragma once
// Pieces the map activity's exploit and record dialogs draw alike: a player's
// head, level and name, an award list, a shown flag and the short toast.
#include <map>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "player/ResourceData.h"

class ActivityMapData;
class Player;

namespace activity_dialog_parts {

inline constexpr const char* kAtlas = "Activity";
inline constexpr float kToastSeconds = 1.7f;

// Safe on an unbound widget.
void SetShown(eng::Component* widget, bool shown);
void SetShown(eng::SceneObject* object, bool shown);
void SetText(eng::Text* text, const std::string& value);
// An image of the atlas "Activity", at its native size.
void SetActivityImage(eng::Image* image, const std::string& name);
// Head image, level and nickname of `player`; nothing without one.
void ShowPlayer(const Player* player, eng::RawImage* head, eng::Text* level, eng::Text* name);
// One award item per award under `container`: count shown, no click callback,
// rarity hidden, clickable, enough.
void ShowAwards(eng::SceneObject* container, const AwardList& awards);
void Toast(const std::string& text);
// The name of the map's boss card; "" without one (or its catalogue entry).
std::string BossName(const std::shared_ptr<ActivityMapData>& map);
// The players of a reply's "playerInfoList" by their id; a map that does not
// read is logged and left out.
std::map<std::string, std::shared_ptr<Player>> ReadPlayers(const eng::Json& reply);

}  // namespace activity_dialog_parts
