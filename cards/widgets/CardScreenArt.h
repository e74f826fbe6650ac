#pragma once
// What the card faces and skill views share: the atlases they draw from, the
// bounded read of a camp skill's per-level lists, and the grey look of an
// untriggered camp skill's icon.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"

namespace cardscreen {

inline constexpr const char* kCardAtlas = "CardAtlas";
inline constexpr const char* kDetailAtlas = "CardDetailSceneAtlas";
inline constexpr const char* kCommonAtlas = "CommonAtlas";

// The entry `index` of a camp skill's per-level list (`what` names it); out
// of range: none, with one error.
std::optional<std::string> EntryAt(const std::vector<std::string>& list, long long index, const char* what);

// Loads "SkillIcons/" + the entry + ".png" into `icon`; a missing entry loads
// nothing and leaves the picture as it is.
void LoadCampIcon(eng::RawImage* icon, const std::vector<std::string>& img, long long index);

// Gives `graphic` a new material of the UI grey shader, kept in `keep` (its
// owner's slot) while the graphic shows it.
void SetGrayMaterial(eng::Graphic* graphic, std::shared_ptr<eng::Material>& keep);

// The country badge of a face: the country's icon and background from its
// t_country row (none without a row) and the colour of `rarity`.
void DrawCountry(eng::Image* colour, eng::Image* background, eng::Image* icon, int country, int rarity);

// Shows or hides the object of a component, when there is one.
template <class C>
void SetObjectShown(const eng::Ref<C>& c, bool shown) {
    if (c) c->owner().set_active(shown);
}

}  // namespace cardscreen
