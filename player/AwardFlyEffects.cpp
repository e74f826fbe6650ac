// The flying award effects of AwardHelper.
#include <fmt/format.h>

#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "player/AwardData.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResourceInfo.h"
#include "player/ResourceItem.h"
#include "player/ResourceModule.h"
#include "player/PlayerHooks.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Award.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/CurveItems.h"

namespace {

// Fixed whatever the award's amount; CalcFlyEffectCount plays no part here.
constexpr int kFlyingIcons = 10;

// The pointer is borrowed, since the shared pointer to the root is released on return: use it at
// once and do not store it. It is null without a live root, which callers must test.
eng::Transform* RootTransform() {
    auto root = UIRoot::Instance();
    return root && !IsNone(root) ? root->transform.get() : nullptr;
}

// Transforms a point, so the root's translation counts, unlike in WorldToRootPlane. With an
// unscaled, unrotated root at (100, 0), world (150, 20) becomes (50, 20) here and stays (150, 20)
// there.
eng::Vec2 RootLocalPoint(eng::Transform& root, eng::Vec3 world) {
    const eng::Vec3 p = root.world_to_local().multiply_point(world);
    return {p.x, p.y};
}

std::string SmallImageOf(int type, int id) {
    auto entry = Modules::Get<ResourceModule>()->Find(
        [&](const ResourceInfo& r) { return r.type == type && r.id == id; });
    // The cast gives null both for a missing entry and for one that is no RewardInfo, so either
    // yields an empty name.
    auto reward = std::dynamic_pointer_cast<const RewardInfo>(entry);
    return reward ? reward->image_1.value_or("") : std::string();
}

// Ten icons of `image` placed at `origin`, each then bound to `target`, so its
// curve starts at the origin.
void FlyIcons(eng::Transform& root, const std::string& image, eng::Vec2 origin, eng::Vec2 target) {
    const std::string icon = fmt::format("{0}/{1}", "CommonAtlas", image);
    for (int i = 0; i < kFlyingIcons; ++i) {
        auto item = UIUtils::CreateUIElement<BezierCurveItem>(&root, BezierCurveItem::kPath);
        if (eng::LayoutRect* rect = item->rectTransform()) rect->set_anchored_position(origin);
        item->Bind(eng::rt::Args{eng::rt::Any(target)});
        // The icon is a child of the curve item and so travels with it.
        UIUtils::CreateUIElement(item->transform.get(), UIWrapper::UIWrapper_ResItem::PATH)->set_icon(icon);
    }
}

}  // namespace

eng::Vec2 AwardHelper::WorldToRootPlane(eng::Vec3 world) {
    eng::Transform* root = RootTransform();
    // Without a root the world x and y pass through unchanged.
    if (!root) return {world.x, world.y};
    const eng::Vec3 v = root->world_to_local().multiply_vector(world);
    return {v.x, v.y};
}

void AwardHelper::ShowOthersEffect(const AwardData& award, eng::Vec2 origin, eng::Vec2 destination) {
    eng::Transform* root = RootTransform();
    if (!root) return;
    auto curve = UIUtils::CreateUIElement<CommonCurveItem>(root, CommonCurveItem::kPath);
    if (eng::LayoutRect* rect = curve->rectTransform()) rect->set_anchored_position(origin);
    curve->Bind(eng::rt::Args{eng::rt::Any(destination)});
    auto item = UIUtils::CreateUIElementWithParams<ResourceItem>(curve->transform.get(), ResourceItem::kPath, {});
    item->BindValue(ResRecord(static_cast<int>(award.ResType), award.ResId, award.Count), true, true);
}

void AwardHelper::ShowPlayerExpEffect(eng::Vec2 origin) {
    eng::Transform* root = RootTransform();
    auto bar = HeadBannerCtrl::inst();
    eng::Transform* head = bar ? bar->PlayerHeadTransform() : nullptr;
    if (!root || !head) return;
    // This effect receives no award, so the image is looked up by the fixed pair of type 5 and id
    // 4.
    FlyIcons(*root, SmallImageOf(5, 4), origin, RootLocalPoint(*root, head->position()));
}

void AwardHelper::ShowTopCommonEffect(const AwardData& award, eng::Vec2 origin) {
    eng::Transform* root = RootTransform();
    auto bar = HeadBannerCtrl::inst();
    // The counter is found by id alone; a direct caller must check the type first, as
    // ShowFlyToHudEffect does.
    auto counter = bar ? bar->ResMiniCounter(award.ResId) : nullptr;
    if (!root || !counter) return;
    FlyIcons(*root, SmallImageOf(static_cast<int>(award.ResType), award.ResId), origin,
             RootLocalPoint(*root, counter->transform->position()));
}

void AwardHelper::ShowFlyToHudEffect(const AwardData& award, eng::Vec2 origin) {
    if (award.IsNewCard) return;
    // Tested before the counters, and returns even when there is no head to fly to, so experience
    // does not fall through to the bag. Another COMMON id goes to its counter if the HUD has one,
    // else to the bag.
    if (award.ResType == ResourceType::COMMON && award.ResId == 4) {
        ShowPlayerExpEffect(origin);
        return;
    }
    auto bar = HeadBannerCtrl::inst();
    if (award.ResType == ResourceType::COMMON && bar && bar->ResMiniCounter(award.ResId)) {
        ShowTopCommonEffect(award, origin);
        return;
    }
    eng::Transform* bag = PlayerHooks::inst().footerBagButton();
    if (!bag) {
        eng::log::error("The footer's bag button is not there: the award does not fly");
        return;
    }
    ShowOthersEffect(award, origin, WorldToRootPlane(bag->position()));
}
