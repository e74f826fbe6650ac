/*
 * Draws resource records into UI slots, taking names, pictures and rarity from the ResourceModule
 * catalogue and the count from the record. Each widget binds its wrapper in OnCreate, and a
 * BindValue without a wrapper draws nothing. ResourceItem builds a child widget for the record's
 * type, while ResourceSimpleItem switches between images it already has. RewardItem also keeps the
 * entry it was given, because its click handler reads the type and id from there.
 */
#include "player/ResourceItem.h"

#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "data/ZRResourcesHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResUtils.h"
#include "player/ResourceDetailInfo.h"
#include "player/ResourceModule.h"
#include "ui/core/UIUtils.h"

namespace {
// An image whose handle no longer locks is skipped, so callers need no check of their own.
void LoadSprite(const Hot<UIImage>& image, const std::string& atlas, const std::string& sprite) {
    if (auto i = image.lock()) ZRResourcesHelper::LoadSpriteToImage(i->image(), atlas, sprite);
}
void SetShown(const Hot<UIImage>& image, bool shown) {
    if (auto i = image.lock(); i && i->gameObject) i->gameObject->set_active(shown);
}
}  // namespace

// ---------------------------------------------------------------- ResourceItem

void ResourceItem::OnCreate() {
    if (gameObject) _wrapper = UIWrapper::UIWrapper_ResourceItem::BindValue(*gameObject);
}

// Can be called again on the same slot: the count is overwritten and the old face is removed
// before a new one is built.
void ResourceItem::BindValue(const ResRecord& record, bool showCount, bool enough) {
    if (!_wrapper) return;
    // Hiding the count writes an empty text, which also wipes the number left by an earlier
    // record.
    if (auto count = _wrapper->count.lock()) count->set_content(showCount ? std::to_string(record.count) : "");
    if (!_wrapper->GO_content) return;
    eng::Transform& content = _wrapper->GO_content->transform();
    // Must come before any of the branches below, since each adds a new child under content and
    // the faces would otherwise pile up.
    LogicUtils::ClearAllOldContents(content, true);
    if (record.type == static_cast<int>(ResourceType::CARD)) {
        CardSmallCardCtrl::Show(&content, std::make_shared<CardHeroModel>(record.id, "", false), false, false, false,
                                false);
        return;
    }
    if (record.type == static_cast<int>(ResourceType::CardDebris)) {
        auto award = AwardData::InitParse(ResourceType::CardDebris, record.id, record.count, -1);
        AwardResItemCtrl::Show(&content, award, showCount, {}, false, true, enough, {});
        return;
    }
    auto item = UIUtils::CreateUIElement<RewardItem>(&content, RewardItem::kPath);
    // The cast gives null both for a key the catalogue lacks and for an entry of another class, so
    // only a RewardInfo is bound.
    auto entry = std::dynamic_pointer_cast<const RewardInfo>(Modules::Get<ResourceModule>()->Get(record.type, record.id));
    if (entry) item->BindValue(*entry);
}

// ---------------------------------------------------------------- RewardItem

void RewardItem::OnCreate() {
    UIButton::OnCreate();
    if (gameObject) _wrapper = UIWrapper::UIWrapper_RewardItem::BindValue(*gameObject);
    // The listener is stored inside this very button, so a shared pointer in the capture would
    // form a cycle and keep the item alive.
    std::weak_ptr<RewardItem> weak = std::static_pointer_cast<RewardItem>(shared_from_this());
    // Type and id are read at click time, so one listener registered here serves every later
    // BindValue.
    onClick().add_listener([weak] {
        auto self = weak.lock();
        if (self && !IsNone(self))
            ResourceDetailInfoCtrl::Show(self->rectTransform(), self->_info.type, self->_info.id, false, {});
    });
}

void RewardItem::BindValue(const RewardInfo& info) {
    // Kept before the wrapper check, so info() and the click follow the latest entry even when
    // nothing can be drawn.
    _info = info;
    if (!_wrapper) return;
    const std::string icon = AwardHelper::Get64SizeImgPath(info.image_0);
    LoadSprite(_wrapper->icon, info.type == static_cast<int>(ResourceType::EquipMaterial) ? "EquipMaterial" : "CommonAtlas",
               icon);
    LoadSprite(_wrapper->frame, "CommonAtlas", "award_frame_" + std::to_string(info.rarity));
}

// ---------------------------------------------------------------- ResourceSimpleItem

void ResourceSimpleItem::OnCreate() {
    if (gameObject) _wrapper = UIWrapper::UIWrapper_ResourceSimpleItem::BindValue(*gameObject);
}

void ResourceSimpleItem::BindValue(const ResRecord& record) {
    if (!_wrapper) return;
    if (auto title = _wrapper->title.lock()) title->set_content(std::to_string(record.count));
    auto entry = Modules::Get<ResourceModule>()->Get(record.type, record.id);
    const bool debris = record.type == static_cast<int>(ResourceType::CardDebris);
    // Visibility is set both ways on every call, before the entry is looked at, so a cell reused
    // from debris to a plain resource swaps its images back even if the catalogue has no entry.
    SetShown(_wrapper->iconFrame, !debris);
    SetShown(_wrapper->icon, !debris);
    if (_wrapper->RawImage_icon) _wrapper->RawImage_icon->owner().set_active(debris);
    if (debris) {
        auto info = std::dynamic_pointer_cast<const CardDebrisInfo>(entry);
        if (info && _wrapper->RawImage_icon)
            ZRResourcesHelper::LoadTextureToRawImage(_wrapper->RawImage_icon.get(), ResUtils::CombineCardHeadPath(info->img));
        return;
    }
    // Without a RewardInfo the count and visibility set above stay, and the two sprites are left
    // as they were.
    auto info = std::dynamic_pointer_cast<const RewardInfo>(entry);
    if (!info) return;
    LoadSprite(_wrapper->iconFrame, "CommonAtlas", "award_frame_" + std::to_string(info->rarity));
    LoadSprite(_wrapper->icon, "CommonAtlas", info->image_0);
}
