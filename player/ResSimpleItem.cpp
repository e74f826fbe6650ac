/*
 * Two small resource items with an icon, a count and a click that opens the resource detail popup.
 * ResSimpleItem parses a cost text, asks for the player's own resource data and draws when that
 * answer arrives; until then it has no data and ignores clicks. CommonSimpleResItem is given its
 * award directly, so it fills itself at once and can show a count range in place of a single
 * number. In both, the stored data must be set before the click handler has anything to open.
 */
#include "player/ResSimpleItem.h"

#include "cards/CardDebris.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/ui/layout_group.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtils.h"
#include "player/AwardData.h"
#include "player/ResUtils.h"
#include "player/ResourceData.h"
#include "player/ResourceDetailInfo.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIColor.h"

// ---------------------------------------------------------------- ResSimpleItem

void ResSimpleItem::RegisterMembers(eng::rt::ClassBuilder<ResSimpleItem>& c) {
    c.field("imgItem", &ResSimpleItem::imgItem);
    c.field("imgFrame", &ResSimpleItem::imgFrame);
    c.field("txtCostCount", &ResSimpleItem::txtCostCount);
    c.field("imgRarity", &ResSimpleItem::imgRarity);
    c.field("heroRawImg", &ResSimpleItem::heroRawImg);
    c.field("imgBGUpDown", &ResSimpleItem::imgBGUpDown);
    c.field("canClick", &ResSimpleItem::canClick);
    c.method("OnClickItem", &ResSimpleItem::OnClickItem);
}

std::shared_ptr<ResSimpleItem> ResSimpleItem::Show(eng::Transform& anchor, const std::string& costRes, MODE style) {
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(anchor, PATH);
    if (!go) return nullptr;
    auto item = HotGameObjectExt::RequireHotComponent<ResSimpleItem>(*go);
    item->Init(costRes, style);
    return item;
}

// Parses the cost, then requests the matching resource of the player. Drawing happens in the
// success callback, and a failed request is logged and leaves the item undrawn.
void ResSimpleItem::Init(const std::string& costRes, MODE style) {
    const ResRecord cost = ResRecord::CreateRecord(costRes);
    std::weak_ptr<ResSimpleItem> weak = std::static_pointer_cast<ResSimpleItem>(shared_from_this());
    UtilResManager::GetMyRes(
        static_cast<ResourceType>(cost.type), cost.id,
        [weak, cost, style](const std::shared_ptr<ResourceData>& record) {
            // The answer may come after the item was destroyed, so the item is held weakly and
            // tested before use.
            auto self = weak.lock();
            if (!self || IsNone(self) || !record) return;
            // The count was parsed as a 32-bit number, so narrowing it to int loses nothing. It is
            // stored before Draw, which reads both fields.
            self->_costNum = static_cast<int>(cost.count);
            self->_resData = record;
            self->Draw(style);
        },
        [](const std::string& error) { eng::log::error(error); }, false);
}

// Draws the general look first and then corrects it by type, so the order of the blocks matters:
// the equipment and debris branches replace sprites and hide parts that the first block has set.
// It needs _resData to be set.
void ResSimpleItem::Draw(MODE style) {
    const ResourceData& r = *_resData;
    const int type = r.type();
    const bool debris = type == static_cast<int>(ResourceType::CardDebris);
    const bool equip = type == static_cast<int>(ResourceType::EquipMaterial);
    const std::string icon = debris ? "fragment_64_4" : AwardHelper::Get128SizeImgPath(r.img());
    UIUtils::SetShown(imgRarity, equip || debris);
    ZRResourcesHelper::LoadSpriteToImage(imgFrame.get(), "CommonAtlas", "award_frame_" + std::to_string(r.rarity()));
    ZRResourcesHelper::LoadSpriteToImage(imgItem.get(), "CommonAtlas", icon);
    if (equip) {
        ZRResourcesHelper::LoadSpriteToImage(imgRarity.get(), "CardAtlas", "fragment_64_" + std::to_string(r.rarity()));
        // Loads the icon a second time, now from the equipment atlas and at the 64 size, over the
        // one set above. The frame is hidden afterwards because its sprite was loaded for all
        // types.
        ZRResourcesHelper::LoadSpriteToImage(imgItem.get(), "EquipMaterial", AwardHelper::Get64SizeImgPath(r.img()));
        UIUtils::SetShown(imgFrame, false);
    }
    // An AwardData is built here to reach the debris image and rarity, which the branch below
    // takes from it. When it has no debris data, the general icon and frame stay.
    auto award = AwardData::InitParse(static_cast<ResourceType>(type), r.id(), _costNum, -1);
    if (award->ResType == ResourceType::CardDebris && award->CardDebrisAwardData) {
        UIUtils::SetShown(imgFrame, false);
        UIUtils::SetShown(imgItem, false);
        if (heroRawImg)
            ZRResourcesHelper::LoadTextureToRawImage(heroRawImg.get(),
                                                     ResUtils::CombineCardHeadPath(award->CardDebrisAwardData->img.value_or("")));
        ZRResourcesHelper::LoadSpriteToImage(imgRarity.get(), "CardAtlas", "fragment_64_" + std::to_string(award->Rarity));
    }
    if (!txtCostCount) return;
    // This style shows a signed change: -5 becomes a red "-5", and 5 becomes a green "+5". Zero
    // has no minus sign, so it shows as a green "+0".
    if (style == MODE::FOR_UP_OR_DOWN) {
        UIUtils::SetShown(imgBGUpDown, true);
        std::string text = std::to_string(_costNum);
        if (text.starts_with("-")) text = LogicUtils::GetTextWithColor(text, UIColor::Red(true));
        else text = LogicUtils::GetTextWithColor("+" + text, UIColor::Green(true));
        txtCostCount->set_text(text);
    } else if (style == MODE::DEFAULT) {
        // Counts from 10000 up are shown in units of ten thousand with a suffix text: 25000 gives
        // 2.5 plus the suffix, while 9999 gives 0.9999 and is printed in full.
        const float a = static_cast<float>(_costNum) / 10000;
        if (a >= 1) {
            txtCostCount->set_text(zr_numtext::Float(a) + HotBehaviour::LANG(249));
            // From 1000000 up the text is wider, and the spacing of the parent's horizontal row is
            // set to 120. This changes the row for all its children and is not undone here.
            if (a >= 100 && transform && transform->parent())
                if (auto* row = transform->parent()->owner().get<eng::HorizontalLayoutGroup>()) row->spacing = 120;
        } else {
            txtCostCount->set_text(std::to_string(_costNum));
        }
        // The colour compares the exact numbers, not the shortened text: red when the player owns
        // less than the cost, black when equal or more.
        txtCostCount->set_color(r.num() < _costNum ? eng::Color{1, 0, 0, 1} : eng::Color{0, 0, 0, 1});
    }
}

void ResSimpleItem::OnClickItem() {
    if (!canClick || !_resData) return;
    auto* rect = gameObject ? gameObject->get<eng::LayoutRect>() : nullptr;
    ResourceDetailInfoCtrl::Show(rect, _resData->type(), _resData->id(), false, {});
}

// ---------------------------------------------------------------- CommonSimpleResItem

void CommonSimpleResItem::RegisterMembers(eng::rt::ClassBuilder<CommonSimpleResItem>& c) {
    c.field("imgItem", &CommonSimpleResItem::imgItem);
    c.field("txtCount", &CommonSimpleResItem::txtCount);
    c.method("OnClickItem", &CommonSimpleResItem::OnClickItem);
}

std::shared_ptr<CommonSimpleResItem> CommonSimpleResItem::Show(eng::Transform* parent, std::shared_ptr<AwardData> awardData) {
    // A maximum of 0 marks "no range", so Init shows the award's own count.
    return ShowAsRange(parent, std::move(awardData), 0, 0);
}

std::shared_ptr<CommonSimpleResItem> CommonSimpleResItem::ShowAsRange(eng::Transform* parent,
                                                                     std::shared_ptr<AwardData> awardData, int minCount,
                                                                     int maxCount) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH, -1, "", false);
    if (!go) return nullptr;
    auto item = HotGameObjectExt::RequireHotComponent<CommonSimpleResItem>(*go);
    item->Init(std::move(awardData), minCount, maxCount);
    return item;
}

void CommonSimpleResItem::Init(std::shared_ptr<AwardData> awardData, int minCount, int maxCount) {
    _awardData = std::move(awardData);
    // Without an award nothing is drawn and no click listener is added.
    if (!_awardData) return;
    if (_awardData->ImgPath && !_awardData->ImgPath->empty())
        ZRResourcesHelper::LoadSpriteToImage(imgItem.get(), "CommonAtlas", AwardHelper::Get64SizeImgPath(*_awardData->ImgPath));
    // The maximum alone decides the form: 3 and 8 give "3~8", while 0 and 0 with an award count of
    // 5 give "5".
    if (txtCount)
        txtCount->set_text(maxCount != 0 ? std::to_string(minCount) + "~" + std::to_string(maxCount)
                                         : std::to_string(_awardData->Count));
    if (auto* button = gameObject ? gameObject->get<eng::Button>() : nullptr) {
        std::weak_ptr<CommonSimpleResItem> weak = std::static_pointer_cast<CommonSimpleResItem>(shared_from_this());
        // Each Init adds a listener, so an item should be initialised once; a second call would
        // open the popup twice per click.
        button->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickItem();
        });
    }
}

void CommonSimpleResItem::OnClickItem() {
    if (!_awardData) return;
    // Without a game object or a layout rectangle, null is passed on as the popup's anchor.
    auto* rect = gameObject ? gameObject->get<eng::LayoutRect>() : nullptr;
    ResourceDetailInfoCtrl::Show(rect, static_cast<int>(_awardData->ResType), _awardData->ResId, false, {});
}
