/*
 * Shows one resource as a cost: an icon chosen by resource type, and a count coloured by whether
 * the player owns enough. Show stores the display flags and the record, then OnBind looks up the
 * resource's info, picks the visible image parts and loads their sprites. The count text is worked
 * out separately from the player's resource rows, so it can be refreshed for a new need without
 * loading the images again. The stored record drives the icon choice, the owned count and the
 * click, so it must be set before any of them.
 */
#include "player/ResCostItem.h"

#include <algorithm>

#include "cards/CardDebris.h"
#include "data/ZRResourcesHelper.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/ResUtils.h"
#include "player/ResourceDetailInfo.h"
#include "player/ResourceModule.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIUtils.h"

namespace {
std::string RarityBackground(int rarity) { return "fragment_64_" + std::to_string(rarity); }
}  // namespace

const std::vector<int> ResCostItem::CanShowNormalRes{1, 2, 3};

void ResCostItem::RegisterMembers(eng::rt::ClassBuilder<ResCostItem>& c) {
    c.field("txtCount", &ResCostItem::txtCount);
    c.field("ResItemImg", &ResCostItem::ResItemImg);
    c.field("imgEquipMatBG", &ResCostItem::imgEquipMatBG);
    c.field("imgEquipMat", &ResCostItem::imgEquipMat);
    c.field("imgHeroDebrisBG", &ResCostItem::imgHeroDebrisBG);
    c.field("rimgHero", &ResCostItem::rimgHero);
}

std::shared_ptr<ResCostItem> ResCostItem::Show(eng::Transform* parent, const AwardData& data, bool showMaskDialog,
                                               bool needShowOwnCount, bool showCount, bool showDarkColor) {
    // The template is added first and its script is looked up on it, so a missing template returns
    // null before any field is touched.
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH, -1, "", false);
    if (!go) return nullptr;
    auto item = HotGameObjectExt::RequireHotComponent<ResCostItem>(*go);
    item->showMaskDialog = showMaskDialog;
    item->needShowOwnCount = needShowOwnCount;
    item->showCount = showCount;
    item->showDarkColor = showDarkColor;
    item->record = data.ToRescord();
    // Binding comes last because OnBind reads the flags and the record set above.
    item->OnBind();
    return item;
}

void ResCostItem::OnCreate() {
    UIButton::OnCreate();
    std::weak_ptr<ResCostItem> weak = std::static_pointer_cast<ResCostItem>(shared_from_this());
    onClick().add_listener([weak] {
        auto self = weak.lock();
        // The flag is read at click time, not captured, so a value set after this listener was
        // added still counts.
        if (self && !IsNone(self)) self->OnClickResItem(self->showMaskDialog);
    });
}

// Both the type and the id must match: id 2 counts as a normal currency under COMMON, but not
// under another type.
bool ResCostItem::CheckNormalRes() const {
    return record.type == static_cast<int>(ResourceType::COMMON) &&
           std::find(CanShowNormalRes.begin(), CanShowNormalRes.end(), record.id) != CanShowNormalRes.end();
}

void ResCostItem::ShowParts(int type) {
    UIUtils::SetShown(ResItemImg, CheckNormalRes());
    UIUtils::SetShown(imgEquipMatBG, type == static_cast<int>(ResourceType::EquipMaterial));
    UIUtils::SetShown(imgHeroDebrisBG, type == static_cast<int>(ResourceType::CardDebris));
}

// Debris takes its rarity background and hero picture from CardDebrisInfo. Other types need a
// RewardInfo with a non-empty image_1, and without one no sprite is loaded. Equipment material
// fills its own icon and background, and what remains goes to ResItemImg.
void ResCostItem::OnBind() {
    info = Modules::Get<ResourceModule>()->Get(record.type, record.id);
    ShowParts(record.type);
    UIUtils::SetShown(txtCount, showCount);
    if (record.type == static_cast<int>(ResourceType::CardDebris)) {
        if (auto debris = std::dynamic_pointer_cast<const CardDebrisInfo>(info)) {
            ZRResourcesHelper::LoadSpriteToImage(imgHeroDebrisBG.get(), "CardAtlas",
                                                 RarityBackground(static_cast<int>(debris->rarity)));
            if (rimgHero) ZRResourcesHelper::LoadTextureToRawImage(rimgHero.get(), ResUtils::CombineCardHeadPath(debris->img));
        }
    } else if (auto reward = std::dynamic_pointer_cast<const RewardInfo>(info); reward && reward->image_1 &&
                                                                                !reward->image_1->empty()) {
        const std::string small = AwardHelper::Get64SizeImgPath(*reward->image_1);
        if (record.type == static_cast<int>(ResourceType::EquipMaterial)) {
            ZRResourcesHelper::LoadSpriteToImage(imgEquipMat.get(), "EquipMaterial", small);
            ZRResourcesHelper::LoadSpriteToImage(imgEquipMatBG.get(), "CardAtlas", RarityBackground(reward->rarity));
        } else {
            ZRResourcesHelper::LoadSpriteToImage(ResItemImg.get(), "CommonAtlas", small);
            // The sprite load shows the image: only a normal currency shows it.
            UIUtils::SetShown(ResItemImg, CheckNormalRes());
        }
    }
    // The -1 asks for the record's own count as the need.
    if (needShowOwnCount) RefreshNeedOwnCount(-1, showDarkColor);
}

// Compares the owned count with the need and rewrites the text. With 30 owned and 50 needed on the
// dark setting, the colour is #d00019FF: a normal currency shows just "50" in it, while another
// resource shows "30/50" with the 30 coloured. Equal counts are enough. A need of 0 is taken as
// given, since just negative values fall back to the record.
void ResCostItem::RefreshNeedOwnCount(int64_t newNeedCount, bool showDarkColor) {
    const int type = record.type, id = record.id;
    auto row = Modules::Get<ResourceModule>()->Find(
        [type, id](const ResourceModel& m) { return m.r_type == type && m.r_id == id; });
    // A resource without a row counts as none owned.
    const int64_t owned = row ? row->r_num : 0;
    if (!txtCount) return;
    // This base colour shows on text outside the colour tag, which is the "/need" part. A normal
    // currency's text lies wholly inside the tag.
    txtCount->set_color(ZRUtilColor::HexStringToColorRGBA(showDarkColor ? "#99542FFF" : "#FFF2C8FF"));
    const int64_t need = newNeedCount < 0 ? record.count : newNeedCount;
    const std::string colour = owned >= need ? (showDarkColor ? "#018730FF" : "#91FFAEFF")
                                             : (showDarkColor ? "#d00019FF" : "#FB4141FF");
    if (CheckNormalRes())
        txtCount->set_text("<color=" + colour + ">" + LogicUtils::ConvertResNumToString(need) + "</color>");
    else
        txtCount->set_text("<color=" + colour + ">" + LogicUtils::ConvertResNumToString(owned) + "</color>/" +
                           LogicUtils::ConvertResNumToString(need));
}

// Replaces the record and the visible parts but leaves the count text and `info` alone. A debris
// picture comes from the given award, while the other branch still reads the `info` fetched by
// OnBind, so the new record must be of the same resource. A caller that changes the need has to
// refresh the count itself.
void ResCostItem::RefreshImg(const AwardData& data) {
    record = data.ToRescord();
    UIUtils::SetShown(ResItemImg, CheckNormalRes());
    UIUtils::SetShown(imgEquipMatBG, data.ResType == ResourceType::EquipMaterial);
    UIUtils::SetShown(imgHeroDebrisBG, data.ResType == ResourceType::CardDebris);
    if (data.ResType == ResourceType::CardDebris && data.CardDebrisAwardData) {
        ZRResourcesHelper::LoadSpriteToImage(imgHeroDebrisBG.get(), "CardAtlas", RarityBackground(data.Rarity));
        if (rimgHero)
            ZRResourcesHelper::LoadTextureToRawImage(
                rimgHero.get(), ResUtils::CombineCardHeadPath(data.CardDebrisAwardData->img.value_or("")));
        return;
    }
    auto reward = std::dynamic_pointer_cast<const RewardInfo>(info);
    if (reward && reward->image_1 && !reward->image_1->empty()) {
        ZRResourcesHelper::LoadSpriteToImage(ResItemImg.get(), "CommonAtlas", *reward->image_1);
        UIUtils::SetShown(ResItemImg, CheckNormalRes());
    }
}

// Shows the given text as it is, in the "enough" colour of the dark setting, without comparing it
// to the owned count.
void ResCostItem::JustShowInputCouny(const std::string& CountStr) {
    if (txtCount) txtCount->set_text("<color=#018730FF>" + CountStr + "</color>");
}

void ResCostItem::setTextStr(const std::string& value) {
    if (txtCount) txtCount->set_text(value);
}

void ResCostItem::setTextColor() {
    if (txtCount) txtCount->set_color({1, 0, 0, 1});
}

// The masked dialog needs just type and id, while the plain popup also takes this item's rectangle
// as its anchor.
void ResCostItem::OnClickResItem(bool showMaskDialog) {
    if (showMaskDialog)
        ResourceMaskDetailInfoCtrl::ShowPlayerRes(static_cast<ResourceType>(record.type), record.id);
    else
        ResourceDetailInfoCtrl::Show(rectTransform(), record.type, record.id, false, {});
}
