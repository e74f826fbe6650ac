#pragma once
// Pieces the domain screens share: the rising production-change label and
// the drawing of a domain's hero slot.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene.h"

class CardHeroModel;
struct DomainInfo;
namespace UIWrapper {
struct UIWrapper_DomainHeroSelectedItem;
class UIWrapper_DomainHeroItem;
}  // namespace UIWrapper

namespace eng {
class Image;
}

namespace domain_widgets {

// The sprite of a level row's produce in "CommonAtlas": the catalogue entry of
// its first resource, its second image if set, else its first; none without
// a produce or an entry.
std::optional<std::string> ProduceSprite(const DomainInfo* info);
// The mini image of the first award of the type's level-1 produce, from
// "CommonAtlas"; a row without awards leaves the image as it is.
void ShowFirstProduceIcon(eng::Image* image, int type);

// The production-change label: "BuildOut/Tilemap/Prefabs/DomainUpgradeUI.prefab"
// under `parent` with the produce's icon (the first resource of the row's
// certainAwardRes, its second image if set) and `text`, rising 200 in 1.5 s,
// then destroyed.
inline constexpr float kYieldHeight = 200;
inline constexpr float kYieldTime = 1.5f;
void ShowYield(eng::Transform& parent, const DomainInfo* info, const std::string& text, float scale = 1);

// A hero's bonuses in a domain: its rarity's, its star's, and 0.
std::array<float, 3> HeroAdditions(const CardHeroModel& hero);

// Slot 1 opens at star 5.
inline bool SlotLocked(int index, int star) { return index == 1 && star < 5; }
// Draws hero slot `index` of a domain of `star` holding `pcid`: locked, a held
// card (drawn by `drawHero`), or empty. A pcid that is no longer an owned
// card draws the slot empty, logged.
void ShowSelectedHeroItem(UIWrapper::UIWrapper_DomainHeroSelectedItem& slot, int index, int star, const std::string& pcid,
                          const std::function<void(UIWrapper::UIWrapper_DomainHeroItem&, const std::shared_ptr<CardHeroModel>&)>&
                              drawHero);

}  // namespace domain_widgets
