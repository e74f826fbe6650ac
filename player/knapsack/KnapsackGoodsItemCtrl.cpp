/*
 * Builds one goods cell: picture, rarity backing, count and selection toggle, all taken from an
 * AwardData. Both Show functions lead to Make, which adds the prefab, stores the award and calls
 * Fill. Fill sets the parts shared by all types, finishes plain resources itself and passes card
 * debris and equipment material on to their own functions. These read curAwardData without a null
 * check, so it has to be set before Fill runs. The Style given to Make travels along and decides
 * on frame, badge and plate.
 */
#include "player/knapsack/KnapsackGoodsItemCtrl.h"

#include <utility>

#include "cards/CardDebris.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "player/ResUtils.h"
#include "ui/core/UIUtils.h"

namespace {
constexpr const char* kCommonAtlas = "CommonAtlas";
constexpr const char* kCardAtlas = "CardAtlas";
constexpr const char* kEquipAtlas = "EquipMaterial";

// Takes channels from 0 to 255 and gives an opaque colour; 68 becomes about 0.267. The float
// divisor matters, since whole-number division would turn every channel below 255 into 0.
eng::Color Rgba(int r, int g, int b) { return eng::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }


// The country of a hero card's debris, from the hero catalogue; none without a row.
std::optional<std::string> CountryOf(int cardId) {
    // An empty country text counts as none, like a missing row or column. `country` points into
    // `row`, so the text is copied out while the row is still held.
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_card_hero_mem_map", "id_mem_map", std::to_string(cardId));
    const std::string* country = row ? row->Find("country") : nullptr;
    if (!country || country->empty()) {
        eng::log::warning("knapsack: no country for hero card " + std::to_string(cardId));
        return std::nullopt;
    }
    return *country;
}
}  // namespace

// The index is the rarity, 0 to 4, so the order of the entries carries meaning. PlateColor does
// the range check.
const std::array<eng::Color, 5> KnapsackGoodsItemCtrl::HeroDerbisImgColors{
    Rgba(68, 64, 64), Rgba(24, 58, 27), Rgba(33, 40, 75), Rgba(69, 26, 92), Rgba(84, 42, 19)};

// Each text is separate from the C++ identifier beside it, so renaming a member in code leaves its
// registered name as it was.
void KnapsackGoodsItemCtrl::RegisterMembers(eng::rt::ClassBuilder<KnapsackGoodsItemCtrl>& c) {
    c.field("CurToggle", &KnapsackGoodsItemCtrl::CurToggle);
    c.field("HeroGo", &KnapsackGoodsItemCtrl::HeroGo);
    c.field("ResIconImg", &KnapsackGoodsItemCtrl::ResIconImg);
    c.field("imgFrame", &KnapsackGoodsItemCtrl::imgFrame);
    c.field("DerbisColorImgBg", &KnapsackGoodsItemCtrl::DerbisColorImgBg);
    c.field("EmptyGoodsImg", &KnapsackGoodsItemCtrl::EmptyGoodsImg);
    c.field("DebrisHeadImg", &KnapsackGoodsItemCtrl::DebrisHeadImg);
    c.field("DebrisBgImg", &KnapsackGoodsItemCtrl::DebrisBgImg);
    c.field("Count", &KnapsackGoodsItemCtrl::Count);
    c.field("Kuang", &KnapsackGoodsItemCtrl::Kuang);
    c.field("SelectFlagImg", &KnapsackGoodsItemCtrl::SelectFlagImg);
    c.field("ItemContentGO", &KnapsackGoodsItemCtrl::ItemContentGO);
    c.field("campSkillAnchor", &KnapsackGoodsItemCtrl::campSkillAnchor);
    c.field("campSkillImg", &KnapsackGoodsItemCtrl::campSkillImg);
}

// The range is checked while the value is still signed, because -1 cast to size_t would become a
// huge index. Rarity 4 gives the last plate; 5 or -1 logs and falls back to the first.
eng::Color KnapsackGoodsItemCtrl::PlateColor(int rarity) {
    if (rarity < 0 || rarity >= static_cast<int>(HeroDerbisImgColors.size())) {
        eng::log::warning("knapsack: no plate colour for rarity " + std::to_string(rarity));
        return HeroDerbisImgColors[0];
    }
    return HeroDerbisImgColors[static_cast<size_t>(rarity)];
}

std::shared_ptr<KnapsackGoodsItemCtrl> KnapsackGoodsItemCtrl::Show(eng::Transform* parent,
                                                                   std::shared_ptr<AwardData> data, OnClick onClick,
                                                                   eng::ToggleGroup* group, bool showCount,
                                                                   bool canClick) {
    return Make(parent, std::move(data), std::move(onClick), group, showCount, canClick, Style::Goods);
}

// Makes the same cell in the other style: no award frame is loaded, debris gets no country badge,
// and equipment material uses its image path unchanged and shows a coloured plate.
std::shared_ptr<KnapsackGoodsItemCtrl> KnapsackGoodItem::Show(eng::Transform* parent, std::shared_ptr<AwardData> data,
                                                              KnapsackGoodsItemCtrl::OnClick onClick,
                                                              eng::ToggleGroup* group, bool showCount, bool canClick) {
    return KnapsackGoodsItemCtrl::Make(parent, std::move(data), std::move(onClick), group, showCount, canClick,
                                       KnapsackGoodsItemCtrl::Style::GoodItem);
}

std::shared_ptr<KnapsackGoodsItemCtrl> KnapsackGoodsItemCtrl::Make(eng::Transform* parent,
                                                                   std::shared_ptr<AwardData> data, OnClick onClick,
                                                                   eng::ToggleGroup* group, bool showCount,
                                                                   bool canClick, Style style) {
    // Checked before the child is added, so a missing award leaves no half-filled cell under the
    // parent.
    if (!data) {
        eng::log::error("KnapsackGoodsItemCtrl.Show without an item");
        return nullptr;
    }
    auto item = LogicUtils::AddHotChild<KnapsackGoodsItemCtrl>(parent, kPath, false);
    if (!item) return nullptr;
    item->curAwardData = std::move(data);
    item->Fill(std::move(onClick), group, showCount, canClick, style);
    return item;
}

// Never runs Fill, so curAwardData stays unset and the toggle gets neither a group nor a listener
// here.
std::shared_ptr<KnapsackGoodsItemCtrl> KnapsackGoodsItemCtrl::ShowWithoutContent(eng::Transform* parent) {
    auto item = LogicUtils::AddHotChild<KnapsackGoodsItemCtrl>(parent, kPath, false);
    if (!item) return nullptr;
    UIUtils::SetShown(item->ResIconImg, false);
    UIUtils::SetShown(item->Count, false);
    UIUtils::SetShown(item->Kuang, false);
    return item;
}

void KnapsackGoodsItemCtrl::Fill(OnClick onClick, eng::ToggleGroup* group, bool showCount, bool canClick,
                                 Style style) {
    const AwardData& data = *curAwardData;
    UIUtils::SetShown(EmptyGoodsImg, false);
    UIUtils::SetShown(ItemContentGO, true);
    if (CurToggle) {
        CurToggle->set_group(group);
        // The listener holds the item weakly, so the toggle's own callback does not keep the item
        // alive; once it is gone the callback returns at once. shared_from_this needs an item
        // already owned by a shared_ptr, as the one from Make is.
        std::weak_ptr<KnapsackGoodsItemCtrl> weak = std::static_pointer_cast<KnapsackGoodsItemCtrl>(shared_from_this());
        CurToggle->on_value_changed.add_listener([weak, onClick, canClick](bool on) {
            auto self = weak.lock();
            if (!self) return;
            // Switching off hides the mark and does not call onClick; the callback hears
            // selections alone.
            UIUtils::SetShown(self->SelectFlagImg, on && canClick);
            if (on && onClick) onClick(self->curAwardData);
        });
    }
    UIUtils::SetShown(Count, showCount);
    if (showCount && Count) Count->set_text(LogicUtils::ConvertResNumToString(data.Count));

    const std::string rarity = std::to_string(data.Rarity);
    // Rarity 3 asks the atlas for "award_frame_3".
    if (style == Style::Goods) ZRResourcesHelper::LoadSpriteToImage(imgFrame.get(), kCommonAtlas, "award_frame_" + rarity);

    // Types other than debris and equipment material need one icon and end here, leaving the hero
    // object and the plate untouched.
    if (data.ResType != ResourceType::CardDebris && data.ResType != ResourceType::EquipMaterial) {
        ZRResourcesHelper::LoadSpriteToImage(ResIconImg.get(), kCommonAtlas,
                                             AwardHelper::Get128SizeImgPath(data.ImgPath.value_or("")));
        return;
    }
    UIUtils::SetShown(HeroGo, true);
    // Past the early return the type is one of two, so exactly one of head picture and icon is
    // shown.
    UIUtils::SetShown(DebrisHeadImg, data.ResType == ResourceType::CardDebris);
    UIUtils::SetShown(ResIconImg, data.ResType == ResourceType::EquipMaterial);
    if (data.ResType == ResourceType::CardDebris) FillDebris(style);
    else FillEquipMaterial(style);
}

void KnapsackGoodsItemCtrl::FillDebris(Style style) {
    const AwardData& data = *curAwardData;
    const CardDebrisData* debris = data.CardDebrisAwardData.get();
    if (!debris) eng::log::warning("knapsack: debris " + std::to_string(data.ResId) + " without its record");
    // The debris record takes precedence over the award's own rarity and image, which serve as
    // fallback when the record is missing. Backing sprite and plate both use the rarity chosen
    // here.
    const int rarity = debris ? static_cast<int>(debris->rarity) : data.Rarity;
    const std::string img = debris ? debris->img.value_or("") : data.ImgPath.value_or("");
    ZRResourcesHelper::LoadTextureToRawImage(DebrisHeadImg.get(), ResUtils::CombineCardHeadPath(img));
    ZRResourcesHelper::LoadSpriteToImage(DebrisBgImg.get(), kCardAtlas, "prop_card1_ym_" + std::to_string(rarity));
    if (DerbisColorImgBg) DerbisColorImgBg->set_color(PlateColor(rarity));
    if (style != Style::Goods) return;
    // The debris's resource id serves as the hero card id in the catalogue. Without a country the
    // badge is hidden, so no picture path is built from a missing name.
    const std::optional<std::string> country = CountryOf(data.ResId);
    UIUtils::SetShown(campSkillAnchor, country.has_value());
    if (country)
        ZRResourcesHelper::LoadTextureToRawImage(campSkillImg.get(), "SkillIcons/CountryAddition_" + *country + ".png");
}

// The backing sprite follows the award's rarity in both styles; the image path and the plate
// differ.
void KnapsackGoodsItemCtrl::FillEquipMaterial(Style style) {
    const AwardData& data = *curAwardData;
    const std::string img = data.ImgPath.value_or("");
    ZRResourcesHelper::LoadSpriteToImage(ResIconImg.get(), kEquipAtlas,
                                         style == Style::Goods ? AwardHelper::Get128SizeImgPath(img) : img);
    ZRResourcesHelper::LoadSpriteToImage(DebrisBgImg.get(), kCardAtlas, "prop_card1_ym_" + std::to_string(data.Rarity));
    // Goods hides the plate and so never asks for its colour; the other style shows it again
    // before colouring it by rarity.
    if (style == Style::Goods) {
        UIUtils::SetShown(DerbisColorImgBg, false);
    } else if (DerbisColorImgBg) {
        UIUtils::SetShown(DerbisColorImgBg, true);
        DerbisColorImgBg->set_color(PlateColor(data.Rarity));
    }
}
