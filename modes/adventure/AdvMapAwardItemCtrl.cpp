/*
 * Turns an award's state into the look of its chest. Create makes the item, hands it the award and
 * binds it; the bind resets every moving part, then picks a sprite and starts the animator and
 * glow only for a claimable box.
 */
#include "modes/adventure/AdvMapAwardItemCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "framework/LogicUtils.h"

void AdvMapAwardItemCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvMapAwardItemCtrl>& c) {
    c.field("AwardImg", &AdvMapAwardItemCtrl::AwardImg);
    c.field("AbleGetAnim", &AdvMapAwardItemCtrl::AbleGetAnim);
    c.field("AbleGetEffCtrl", &AdvMapAwardItemCtrl::AbleGetEffCtrl);
    c.field("ExploreEffCtrl", &AdvMapAwardItemCtrl::ExploreEffCtrl);
    c.field("AwardInfoContainer", &AdvMapAwardItemCtrl::AwardInfoContainer);
}

std::shared_ptr<AdvMapAwardItemCtrl> AdvMapAwardItemCtrl::Create(eng::Transform* parent,
                                                                 const DiscoveryAwardData& award) {
    auto item = LogicUtils::AddHotChild<AdvMapAwardItemCtrl>(parent, kPath, false);
    if (!item) return nullptr;
    // The award must be in place before Bind, since OnBind chooses the look from data.State.
    item->data = award;
    item->Bind(eng::rt::Args{});
    return item;
}

void AdvMapAwardItemCtrl::OnBind() {
    // Everything that moves is reset first; only the claimable state turns part of it back on.
    if (AbleGetAnim) AbleGetAnim->set_enabled(false);
    if (AbleGetEffCtrl) AbleGetEffCtrl->DestorySelf();
    if (ExploreEffCtrl) ExploreEffCtrl->DestorySelf();
    switch (data.State) {
        case AwardBoxState::Opened: {
            std::string open = data.ImgPath;
            // The path names the closed picture, so each "close" becomes "open". The search
            // resumes at + 4, the length of "open": in "box_close_1" the match at 4 gives
            // "box_open_1" and the search goes on from 8.
            for (size_t at = open.find("close"); at != std::string::npos; at = open.find("close", at + 4))
                open.replace(at, 5, "open");
            ZRResourcesHelper::LoadSpriteToImage(AwardImg.get(), kAtlas, open);
            break;
        }
        case AwardBoxState::CanObtain:
            if (AbleGetAnim) AbleGetAnim->set_enabled(true);
            ZRResourcesHelper::LoadSpriteToImage(AwardImg.get(), kAtlas, data.ImgPath);
            if (AbleGetEffCtrl) AbleGetEffCtrl->PlayByAllActive(kAbleGetEffect);
            break;
        case AwardBoxState::Locked: ZRResourcesHelper::LoadSpriteToImage(AwardImg.get(), kAtlas, data.ImgPath); break;
        default: break;
    }
}
