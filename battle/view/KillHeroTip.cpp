/*
 * Fills a banner from a killer's and a victim's models, shows it, and later fades and hides it.
 * RefreshUI is the entry: it switches the object on, writes every picture, colour and text that is
 * bound, then schedules Fade through a timer. Fade lowers the shared canvas group's alpha and,
 * when the tween completes, switches the object off and puts the alpha back. Both delayed steps
 * hold only weak pointers, so the tip may be destroyed while one is pending.
 */
#include "battle/view/KillHeroTip.h"

#include <fmt/format.h>

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyServiceLocator.h"
#include "data/ZRResourcesHelper.h"
#include "engine/tween/shortcuts.h"
#include "framework/ZRTimer.h"
#include "player/ResUtils.h"

namespace BattleLogic {

void KillHeroTip::RegisterMembers(eng::rt::ClassBuilder<KillHeroTip>& c) {
    c.field("txtKill", &KillHeroTip::txtKill);
    c.field("killerBG", &KillHeroTip::killerBG);
    c.field("victimBG", &KillHeroTip::victimBG);
    c.field("killerRI", &KillHeroTip::killerRI);
    c.field("victimRI", &KillHeroTip::victimRI);
    c.field("FadeCanvasGroup", &KillHeroTip::FadeCanvasGroup);
    c.field("SlashImg", &KillHeroTip::SlashImg);
    c.field("RedSlashColor", &KillHeroTip::RedSlashColor);
    c.field("BlueSlashColor", &KillHeroTip::BlueSlashColor);
}

namespace {
// Every side but Army1 gets the red background. The sprite is assigned straight to the image's
// field, so the vertices are marked dirty by hand afterwards.
void KillTipBackground(const eng::Ref<eng::Image>& image, CardFaction faction) {
    if (!image) return;
    image->sprite =
        ZRResourcesHelper::LoadSprite("UIBattleAtlas", faction != CardFaction::Army1 ? KillHeroTip::RED_HEAD_BG
                                                                                      : KillHeroTip::BLUE_HEAD_BG);
    image->set_vertices_dirty();
}
}  // namespace

// Both models are needed: if either is null the call returns before touching anything, so no
// half-filled banner appears and no fade is scheduled.
void KillHeroTip::RefreshUI(const std::shared_ptr<ArmyServiceLocator>& killer,
                            const std::shared_ptr<ArmyServiceLocator>& victim) {
    ArmyBaseModel* k = killer ? killer->model() : nullptr;
    ArmyBaseModel* v = victim ? victim->model() : nullptr;
    if (!k || !v) return;
    // Fade ends by switching the object off, so each kill has to switch it on again.
    if (gameObject) gameObject->set_active(true);
    KillTipBackground(killerBG, k->Faction);
    KillTipBackground(victimBG, v->Faction);
    // A count of 0 or 1 shows the fixed text 1165; a count of 3 shows "3" directly followed by
    // text 1166.
    if (txtKill)
        txtKill->set_text(k->killHeroCount <= 1 ? LANG(1165) : fmt::format("{}", k->killHeroCount) + LANG(1166));
    // Heroes and pawns keep their faces in different places: a pawn with FaceIcon "a" loads
    // "PawnImg/a.png", while a hero's path comes from ResUtils.
    if (killerRI) {
        if (k->CardType == ::CardType::Hero)
            ZRResourcesHelper::LoadTextureToRawImage(killerRI.get(), ResUtils::CombineCardHeadPath(k->FaceIcon));
        else if (k->CardType == ::CardType::Pawn)
            ZRResourcesHelper::LoadTextureToRawImage(killerRI.get(), "PawnImg/" + k->FaceIcon + ".png");
    }
    if (victimRI) ZRResourcesHelper::LoadTextureToRawImage(victimRI.get(), ResUtils::CombineCardHeadPath(v->FaceIcon));
    // The slash takes the victim's side, not the killer's: red unless the victim is of Army1.
    if (SlashImg) SlashImg->set_color(v->Faction != CardFaction::Army1 ? RedSlashColor : BlueSlashColor);
    // Every kill fades on its own schedule; a later kill does not postpone it.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // With kills at 0 s and 1 s, the first fade starts at 1.5 s and the second at 2.5 s.
    ZRTimer::Delay(
        kFadeDelay,
        [weak] {
            if (auto self = std::static_pointer_cast<KillHeroTip>(weak.lock()); self && !IsNone(self)) self->Fade();
        },
        false, this);
}

// The alpha sinks to 0.1 rather than 0 over one second, and switching the object off removes the
// rest. The alpha returns to 1 in the same step, because RefreshUI does not set it and the next
// kill would otherwise show a faint banner.
void KillHeroTip::Fade() {
    if (!FadeCanvasGroup) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    eng::tween::fade(*FadeCanvasGroup, kFadeAlpha, kFadeTime)->on_complete([weak] {
        auto self = std::static_pointer_cast<KillHeroTip>(weak.lock());
        if (!self || IsNone(self)) return;
        if (self->FadeCanvasGroup) self->FadeCanvasGroup->alpha = ORIGIN_CANVAS_ALPHA;
        if (self->gameObject) self->gameObject->set_active(false);
    });
}

}  // namespace BattleLogic
