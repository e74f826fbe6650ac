/*
 * Helpers that turn card data into sprite and texture names and load them into the given images. A
 * camp skill's icon goes through the bounded list read first, so a bad index ends in a log line
 * instead of an exception.
 */
#include "cards/widgets/CardScreenArt.h"

#include "data/CardConfigText.h"
#include "cards/CardHeroModel.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "ui/widgets/UIButton.h"

namespace cardscreen {

// cardcfg::At reports a bad index by throwing; the catch turns that into an empty result that
// callers can test.
std::optional<std::string> EntryAt(const std::vector<std::string>& list, long long index, const char* what) {
    try {
        return cardcfg::At(list, index);
    } catch (const eng::IndexOutOfRangeError&) {
        eng::log::error(std::string("camp skill ") + what + " has no entry " + std::to_string(index) + " of " +
                        std::to_string(list.size()));
        return std::nullopt;
    }
}

void LoadCampIcon(eng::RawImage* icon, const std::vector<std::string>& img, long long index) {
    // Read before the icon is tested, so a bad index is logged even when there is no icon to fill.
    const auto entry = EntryAt(img, index, "Img");
    if (!entry || !icon) return;
    ZRResourcesHelper::LoadTextureToRawImage(icon, "SkillIcons/" + *entry + ".png");
}

void SetGrayMaterial(eng::Graphic* graphic, std::shared_ptr<eng::Material>& keep) {
    if (!graphic) return;
    keep = CommonButton::NewGrayMaterial();
    // The graphic gets a reference made from the raw pointer, while `keep` holds the shared
    // ownership.
    graphic->material = eng::Ref<eng::Material>(keep.get());
}

void DrawCountry(eng::Image* colour, eng::Image* background, eng::Image* icon, int country, int rarity) {
    const auto c = static_cast<::Country>(country);
    if (const auto name = CardHeroModel::GetCountryImgName(c)) ZRResourcesHelper::LoadSpriteToImage(icon, kCardAtlas, *name);
    if (const auto name = CardHeroModel::GetCountryBgImgName(c))
        ZRResourcesHelper::LoadSpriteToImage(background, kCardAtlas, *name);
    // Needs no country row, so the rarity colour loads even when both names above are absent;
    // rarity 3 gives "public_card_c_3".
    ZRResourcesHelper::LoadSpriteToImage(colour, kCardAtlas, "public_card_c_" + std::to_string(rarity));
}

}  // namespace cardscreen
