#pragma once
// A duel hero's head icon: the face on its side's background, larger in a
// rarity frame while the hero fights, back to the side's background with the
// defeat mark when it has lost.
#include <memory>
#include <string>

#include "cards/CardFaction.h"
#include "data/CardTypes.h"
#include "engine/math.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class BattleFieldPKHeroHeadCtrl : public HotBehaviour {
    ZR_CLASS(BattleFieldPKHeroHeadCtrl, HotBehaviour, "BattleLogic.BattleFieldPKHeroHeadCtrl")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/PKHeroHeadIcon.prefab";
    static constexpr const char* kAtlas = "UIBattleAtlas";
    static constexpr const char* kOwnSideBG = "fight_head_bg5";
    static constexpr const char* kOtherSideBG = "fight_head_bg6";
    static constexpr const char* kRarityFrame = "fight_card_m";

    // A new icon under `parent`; none when the template is missing (warned).
    static std::shared_ptr<BattleFieldPKHeroHeadCtrl> GetPKHeroHead(eng::Transform* parent);

    void Init(CardFaction cardFaction, const std::string& faceId, CardRarity cardRarity);
    void OnHeroEnter();
    void OnHeroDefeat();

    eng::Ref<eng::LayoutRect> Rect;
    eng::Ref<eng::Image> BG;
    eng::Ref<eng::RawImage> HeadIcon;
    eng::Ref<eng::SceneObject> DeadIcon;

private:
    void SetSideBG();
    void SetSprite(const std::string& name);
    static void Size(eng::LayoutRect* rect, eng::Vec2 size);
    static eng::LayoutRect* RectOf(const eng::Component* c);

    CardRarity _rarity = CardRarity::Blue;
    CardFaction _cardFaction = CardFaction::Army1;
    eng::Vec2 _bgEnterSize{132, 132};
    eng::Vec2 _iconEnterSize{104, 128};
    eng::Vec2 _bgOriginSize{95, 95};
    eng::Vec2 _iconOriginSize{75, 75};
};

}  // namespace BattleLogic
