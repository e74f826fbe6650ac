/*
 * Animates an experience bar through a level gain, for a hero and for a troop. The caller's
 * numbers go through a Parse into a plain data struct; Show then makes the bar from its template,
 * and Init loads the art and starts the shared UpgradeAni coroutine. That coroutine reaches the
 * subclass's labels through LevelLabel and GainLabel and calls OnLevelGained once per level, which
 * the hero bar uses for its effect and sign.
 */
#include "cards/screens/SliderUpLvCtrls.h"

#include <algorithm>

#include "cards/widgets/CardScreenArt.h"
#include "data/ZRResourcesHelper.h"
#include "engine/runtime.h"
#include "framework/LogicUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

HeroSliderUpLvExpData HeroSliderUpLvExpData::Parse(int32_t heroRatrity, int32_t upLv, int32_t newLv, float oldRatio,
                                                   float endRatio, int32_t addExpCount) {
    return {heroRatrity, upLv, newLv, oldRatio, endRatio, addExpCount};
}

PawnSliderUpLvExpData PawnSliderUpLvExpData::Parse(int32_t pawnType, const eng::Json& dic) {
    PawnSliderUpLvExpData data;
    data.PawnType = pawnType;
    data.RemainExp = LogicUtils::TryGetInt(dic, "RemainExp");
    data.UpLv = LogicUtils::TryGetInt(dic, "UpLv");
    data.NewLv = LogicUtils::TryGetInt(dic, "NewLv");
    data.AddExpCount = LogicUtils::TryGetInt(dic, "AddExpCount");
    data.OldRatio = LogicUtils::TryGetFloat(dic, "OldRatio");
    data.EndRatio = LogicUtils::TryGetFloat(dic, "EndRatio");
    return data;
}

void SliderUpLvBase::RegisterMembers(eng::rt::ClassBuilder<SliderUpLvBase>& c) {
    c.field("ExpSlider", &SliderUpLvBase::ExpSlider);
}

eng::Routine SliderUpLvBase::UpgradeAni(int32_t currentLv, int32_t upLv, int32_t addExp, float oldExpRatio,
                                        float currentExpRatio) {
    auto showLevel = [this, currentLv, &upLv] {
        if (eng::Text* label = LevelLabel()) label->text = std::to_string(currentLv - upLv);
    };
    showLevel();
    if (eng::Text* gain = GainLabel()) gain->text = "+" + std::to_string(addExp);
    float ratio = oldExpRatio;
    if (ExpSlider) ExpSlider->set_value(ratio);
    while (true) {
        const float goal = upLv >= 1 ? 1.0f : currentExpRatio;
        // A frame's overshoot is dropped and the ratio restarts at 0, so a long frame gains one
        // level at most. With no level left, a ratio already past the goal jumps straight to
        // `currentExpRatio`.
        if (ratio >= goal) {
            if (upLv < 1) {
                if (ExpSlider) ExpSlider->set_value(currentExpRatio);
                co_return;
            }
            --upLv;
            showLevel();
            ratio = 0;
            OnLevelGained();
        }
        if (ExpSlider) ExpSlider->set_value(std::min(ratio, goal));
        co_await eng::next_frame();
        ratio += ExpRatioUpSpeed * eng::Time::delta_time() * 1000;
    }
}

void HeroSliderUpLvCtrl::RegisterMembers(eng::rt::ClassBuilder<HeroSliderUpLvCtrl>& c) {
    using C = HeroSliderUpLvCtrl;
    c.field("HeroLv", &C::HeroLv);
    c.field("HeroAddExp", &C::HeroAddExp);
    c.field("HeroLvBg", &C::HeroLvBg);
    c.field("UpGradeSign", &C::UpGradeSign);
    c.field("UpGradeEffCtrl", &C::UpGradeEffCtrl);
}

std::shared_ptr<HeroSliderUpLvCtrl> HeroSliderUpLvCtrl::Show(eng::Transform* parent, const HeroSliderUpLvExpData& data) {
    auto bar = LogicUtils::AddHotChild<HeroSliderUpLvCtrl>(parent, kPath);
    if (bar) bar->Init(data);
    return bar;
}

void HeroSliderUpLvCtrl::Init(const HeroSliderUpLvExpData& data) {
    if (HeroLvBg)
        ZRResourcesHelper::LoadSpriteToImage(HeroLvBg.get(), cardscreen::kCardAtlas,
                                             "frame_bg_" + std::to_string(data.HeroRarity));
    // Loaded before the coroutine starts, since OnLevelGained plays this effect and an old ratio
    // of 1 gains a level before the first frame wait.
    if (UpGradeEffCtrl) UpGradeEffCtrl->LoadEffectForPlayByCount(kEffect);
    StartCoroutine(UpgradeAni(data.NewLv, data.UpLv, data.AddExpCount, data.OldRatio, data.EndRatio));
}

void HeroSliderUpLvCtrl::OnLevelGained() {
    if (UpGradeEffCtrl) UpGradeEffCtrl->PlayEffByAddCount();
    if (UpGradeSign) UpGradeSign->set_active(true);
}

void PawnSliderUpLvCtrl::RegisterMembers(eng::rt::ClassBuilder<PawnSliderUpLvCtrl>& c) {
    using C = PawnSliderUpLvCtrl;
    c.field("PawnLv", &C::PawnLv);
    c.field("PawnAddExp", &C::PawnAddExp);
    c.field("PawnTypeImg", &C::PawnTypeImg);
}

std::shared_ptr<PawnSliderUpLvCtrl> PawnSliderUpLvCtrl::Show(eng::Transform* parent, const PawnSliderUpLvExpData& data) {
    auto bar = LogicUtils::AddHotChild<PawnSliderUpLvCtrl>(parent, kPath);
    if (bar) bar->Init(data);
    return bar;
}

// This bar keeps the base's empty OnLevelGained, so a gained level shows only in the label and the
// refilled bar.
void PawnSliderUpLvCtrl::Init(const PawnSliderUpLvExpData& data) {
    if (PawnTypeImg)
        ZRResourcesHelper::LoadTextureToRawImage(
            PawnTypeImg.get(), "PawnImg/PawnTypeImg/icon_soldier_genre_icon3_" + std::to_string(data.PawnType) + ".png");
    StartCoroutine(UpgradeAni(data.NewLv, data.UpLv, data.AddExpCount, data.OldRatio, data.EndRatio));
}
