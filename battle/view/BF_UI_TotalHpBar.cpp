/*
 * Instantiates the bar template, sums the health of one side's heroes and writes the ratio to the
 * slider. Create passes the faction to Init, which takes a snapshot of the side's heroes and sets
 * the plain look; Update does nothing until that has happened. A hero that joins the side later is
 * not counted unless Init runs again.
 */
#include "battle/view/BF_UI_TotalHpBar.h"

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"

namespace BattleLogic {

void BF_UI_TotalHpBar::RegisterMembers(eng::rt::ClassBuilder<BF_UI_TotalHpBar>& c) {
    c.field("ImgFill", &BF_UI_TotalHpBar::ImgFill);
    c.field("UISlider", &BF_UI_TotalHpBar::UISlider);
}

std::shared_ptr<BF_UI_TotalHpBar> BF_UI_TotalHpBar::Create(eng::Transform* parent, CardFaction faction) {
    eng::Ref<eng::SceneObject> go = ZRResources::inited() && parent ? LogicUtils::CreatePrefab(*parent, kPath)
                                                                    : eng::Ref<eng::SceneObject>();
    auto bar = go ? HotGameObjectExt::GetHotComponent<BF_UI_TotalHpBar>(*go) : nullptr;
    if (!bar || IsNone(bar)) {
        eng::log::warning(std::string("no total hp bar template ") + kPath);
        return nullptr;
    }
    bar->Init(faction);
    return bar;
}

void BF_UI_TotalHpBar::SetLook(bool damagedLook) {
    const bool red = _faction == CardFaction::Army2;
    if (ImgFill) {
        std::string sprite = red ? "fight_head_lifeba_red4" : "fight_head_lifeba_blue4";
        if (damagedLook) sprite += "f";
        ZRResourcesHelper::LoadSpriteToImage(ImgFill.get(), kAtlas, sprite);
        if (red) ImgFill->owner().transform().set_local_scale({-1, 1, 1});
        if (damagedLook)
            if (auto* rect = ImgFill->owner().get<eng::LayoutRect>()) {
                rect->set_offset_min({0, -14});
                rect->set_offset_max({0, 20});
            }
    }
    if (red && UISlider) UISlider->set_direction(eng::Slider::Direction::RightToLeft);
}

void BF_UI_TotalHpBar::Init(CardFaction faction) {
    _faction = faction;
    _lstHeros.clear();
    // The manager may have no list for the side; the bar then runs with no heroes.
    if (auto heroes = ArmyManager::Inst().GetHerosByFaction(faction))
        for (const auto& hero : *heroes) _lstHeros.push_back(hero);
    SetLook(false);
    hasInit = true;
}

void BF_UI_TotalHpBar::Update() {
    if (!hasInit) return;
    int hp = 0, maxHp = 0;
    // A hero that is gone or has no model leaves both sums, so 50/100 beside an expired hero shows
    // 0.5.
    for (const auto& weak : _lstHeros) {
        auto hero = weak.lock();
        ArmyBaseModel* model = hero ? hero->model() : nullptr;
        if (!model) continue;
        hp += model->Hp.get();
        maxHp += model->MaxHp.get();
    }
    // The flag latches so that the sprite is loaded once, not on every frame below full health.
    if (!hasChangeImg && hp != maxHp) {
        hasChangeImg = true;
        SetLook(true);
    }
    // With no model left both sums are 0, and the bar shows full instead of dividing by zero. The
    // casts avoid integer division: 30 of 120 gives 0.25, not 0.
    if (UISlider) UISlider->set_value(maxHp == 0 ? 1.f : static_cast<float>(hp) / static_cast<float>(maxHp));
}

}  // namespace BattleLogic
