/*
 * Fills a two-sided versus screen and animates it in. One path builds cards from the player list,
 * the other from the decks, and both go through AddCard, which hangs a card under its side's grid
 * and keeps it in _cards. SlideIn belongs after them, because it lays out the grids once and then
 * starts the tweens. The bound texts, grids and objects may be unset, so they are tested before
 * use.
 */
#include "battle/view/VsScreenLayout.h"

#include <cstdlib>

#include "battle/core/BFUtils.h"
#include "battle/core/BattleCardManager.h"
#include "battle/view/VSCardItemCtrl.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/layout_group.h"
#include "player/Player.h"
#include "ui/lists/LayoutHelpers.h"

using namespace BattleLogic;

void VsScreenLayout::RegisterMembers(eng::rt::ClassBuilder<VsScreenLayout>& c) {
    c.field("BlueTeamName", &VsScreenLayout::BlueTeamName);
    c.field("RedTeamName", &VsScreenLayout::RedTeamName);
    c.field("LeftItemGSLayout", &VsScreenLayout::LeftItemGSLayout);
    c.field("RightItemGSLayout", &VsScreenLayout::RightItemGSLayout);
    c.field("LeftBgGO", &VsScreenLayout::LeftBgGO);
    c.field("RighttBgGO", &VsScreenLayout::RighttBgGO);
    c.field("LeftItemGO", &VsScreenLayout::LeftItemGO);
    c.field("RighttItemGO", &VsScreenLayout::RighttItemGO);
}

namespace {
// "cardHpDic" of an expedition: a pcid whose value reads as zero has fallen.
bool VsHeroHasFallen(const eng::Json* hpDic, const std::string& pcid) {
    if (!hpDic || !hpDic->is_object() || !hpDic->contains(pcid)) return false;
    const eng::Json& v = (*hpDic)[pcid];
    float hp = 1;
    if (v.is_number()) hp = v.get<float>();
    else if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        char* end = nullptr;
        hp = std::strtof(text.c_str(), &end);
        // Without this test strtof's 0 for unreadable text would pass as zero hp: "abc" leaves end
        // at the start and the hero stays, while "0" or "0.0" counts as fallen.
        if (text.empty() || end == text.c_str()) return false;  // not a number: not zero
    } else {
        // Null, booleans and nested values say nothing about hp, so the hero is kept.
        return false;
    }
    return BFUtils::IsZero(hp);
}
}  // namespace

std::shared_ptr<VSCardItemCtrl> VsScreenLayout::AddCard(bool isLeft, int index) {
    const eng::Ref<UIGridSlantLayout>& grid = isLeft ? LeftItemGSLayout : RightItemGSLayout;
    if (!grid) return nullptr;
    auto card = VSCardItemCtrl::Create(&grid->owner().transform(), index, isLeft);
    if (card) _cards.push_back(card);
    return card;
}

void VsScreenLayout::ShowPlayerCards(const FinishMatchData& data, const std::string& left, const std::string& right) {
    if (BlueTeamName) BlueTeamName->set_text(left);
    if (RedTeamName) RedTeamName->set_text(right);
    int index = 0;
    for (const auto& player : data.lstPlayerDatas) {
        // The number is taken before the skips below, so a null player or one of another team
        // still uses it up: One, null, Two gives cards 0 and 2.
        const int at = index++;
        if (!player) continue;
        bool isLeft = false;
        if (player->Team() == BattleTeam::One) isLeft = true;
        else if (player->Team() != BattleTeam::Two) continue;
        if (auto card = AddCard(isLeft, at)) card->RefreshUI(player->Nickname(), player->Level(), player->FacePath());
    }
}

void VsScreenLayout::ShowHeroCards(const FinishMatchData& data, const BossRule& isBoss) {
    const std::string& me = Player::LocalPlayer().PlayerID();
    const eng::Json& params = data.battleParamDic;
    const eng::Json* hpDic = nullptr;
    if (data.battleMode == BattleMode::Expedition && params.is_object() && params.contains("cardHpDic"))
        hpDic = &params["cardHpDic"];
    int index = 0;
    for (const auto& [owner, deck] : data.dicBattleCards) {
        if (!deck) continue;
        const bool isLeft = owner == me;
        for (const auto& hero : deck->Heros) {
            if (!hero) continue;
            // Leaving here skips the increment below, so the fallen leave no gap: of three heroes
            // with the second fallen, the others get 0 and 1.
            if (data.battleMode == BattleMode::Expedition && hpDic &&
                VsHeroHasFallen(hpDic, BattleCardManager::SideKey(*hpDic, hero->pcid, !isLeft)))
                continue;
            // An empty rule is allowed and means no bosses; calling it untested would throw.
            if (auto card = AddCard(isLeft, index)) card->RefreshUI(hero, isBoss && isBoss(owner, *deck, *hero));
            ++index;
        }
    }
}

void VsScreenLayout::SlideIn(std::function<void()> onComplete) {
    if (LeftItemGSLayout) LeftItemGSLayout->SetSlantLayout();
    if (RightItemGSLayout) RightItemGSLayout->SetSlantLayout();
    if (RighttBgGO) {
        // The callback holds its own Ref rather than this, and tests it again when the band's 0.56
        // s are over.
        eng::Ref<eng::SceneObject> items = RighttItemGO;
        eng::tween::move_local(RighttBgGO->transform(), {1012, -260, 0}, 0.56f)->on_complete([items, onComplete] {
            if (!items) return;
            auto cards = eng::tween::move_local(items->transform(), {248, 0, 0}, 0.4f);
            // Chained to the second tween, so it runs about 0.96 s after the start (0.56 + 0.4),
            // and only if both the right band and the right card group are set.
            if (onComplete) cards->on_complete(onComplete);
        });
    }
    if (LeftBgGO) {
        eng::Ref<eng::SceneObject> items = LeftItemGO;
        eng::tween::move_local(LeftBgGO->transform(), {-996, 157, 0}, 0.56f)->on_complete([items] {
            if (items) eng::tween::move_local(items->transform(), {-474, 58, 0}, 0.4f);
        });
    }
}
