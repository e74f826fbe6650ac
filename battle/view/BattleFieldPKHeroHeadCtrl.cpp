/*
 * Switches a hero's head icon between its looks by swapping the background sprite and resizing the
 * rects. GetPKHeroHead builds the icon, and Init has to follow, because OnHeroEnter reads the
 * stored rarity and OnHeroDefeat the stored faction. Parts that are not bound are skipped, so an
 * incomplete template shows less instead of failing.
 */
#include "battle/view/BattleFieldPKHeroHeadCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "player/ResUtils.h"

namespace BattleLogic {

void BattleFieldPKHeroHeadCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleFieldPKHeroHeadCtrl>& c) {
    c.field("Rect", &BattleFieldPKHeroHeadCtrl::Rect);
    c.field("BG", &BattleFieldPKHeroHeadCtrl::BG);
    c.field("HeadIcon", &BattleFieldPKHeroHeadCtrl::HeadIcon);
    c.field("DeadIcon", &BattleFieldPKHeroHeadCtrl::DeadIcon);
}

std::shared_ptr<BattleFieldPKHeroHeadCtrl> BattleFieldPKHeroHeadCtrl::GetPKHeroHead(eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kPath, -1, "", false);
    if (!go) return nullptr;
    auto head = HotGameObjectExt::GetHotComponent<BattleFieldPKHeroHeadCtrl>(*go);
    // A template without the script gets one added, so a missing template is the case that returns
    // null early.
    if (!head || IsNone(head)) head = HotGameObjectExt::AddHotComponent<BattleFieldPKHeroHeadCtrl>(*go);
    return head;
}

void BattleFieldPKHeroHeadCtrl::Init(CardFaction cardFaction, const std::string& faceId, CardRarity cardRarity) {
    _rarity = cardRarity;
    _cardFaction = cardFaction;
    if (HeadIcon) ZRResourcesHelper::LoadTextureToRawImage(HeadIcon.get(), ResUtils::CombineCardHeadPath(faceId));
    SetSideBG();
    // Only the outer rect is sized here; background and face keep their present sizes until the
    // hero enters or is defeated.
    Size(Rect.get(), _bgOriginSize);
}

void BattleFieldPKHeroHeadCtrl::OnHeroEnter() {
    // The sprite name ends in the enum's number, so a rarity of value 3 loads "fight_card_m3";
    // renumbering CardRarity would change the frames.
    SetSprite(kRarityFrame + std::to_string(static_cast<int>(_rarity)));
    Size(Rect.get(), _bgEnterSize);
    Size(RectOf(BG.get()), _bgEnterSize);
    Size(RectOf(HeadIcon.get()), _iconEnterSize);
}

void BattleFieldPKHeroHeadCtrl::OnHeroDefeat() {
    SetSideBG();
    if (DeadIcon) DeadIcon->set_active(true);
    Size(Rect.get(), _bgOriginSize);
    Size(RectOf(BG.get()), _bgOriginSize);
    Size(RectOf(HeadIcon.get()), _iconOriginSize);
}

void BattleFieldPKHeroHeadCtrl::SetSideBG() {
    SetSprite(_cardFaction == CardFaction::Army1 ? kOwnSideBG : kOtherSideBG);
}

void BattleFieldPKHeroHeadCtrl::SetSprite(const std::string& name) {
    if (BG) ZRResourcesHelper::LoadSpriteToImage(BG.get(), kAtlas, name);
}

void BattleFieldPKHeroHeadCtrl::Size(eng::LayoutRect* rect, eng::Vec2 size) {
    if (rect) rect->set_size_delta(size);
}

// Passes a missing component on as null, which Size ignores, so callers need no checks.
eng::LayoutRect* BattleFieldPKHeroHeadCtrl::RectOf(const eng::Component* c) {
    return c ? c->owner().get<eng::LayoutRect>() : nullptr;
}

}  // namespace BattleLogic
