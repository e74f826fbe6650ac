/*
 * Draws a gained-experience item and animates its bar. Show adds the template and calls Init,
 * which loads the face and the effect and then starts the sliderUp coroutine. The coroutine moves
 * the bar once a frame; each full bar uses up one of the levels still to gain, and with none left
 * the bar stops at the end ratio.
 */
#include "player/PlayerExpInfoResItemCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/LogicUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

void PlayerExpInfoResItemCtrl::RegisterMembers(eng::rt::ClassBuilder<PlayerExpInfoResItemCtrl>& c) {
    c.field("AddNum", &PlayerExpInfoResItemCtrl::AddNum);
    c.field("HeadFaceImg", &PlayerExpInfoResItemCtrl::HeadFaceImg);
    c.field("LevelLabel", &PlayerExpInfoResItemCtrl::LevelLabel);
    c.field("SliderUI", &PlayerExpInfoResItemCtrl::SliderUI);
    c.field("UpGradeSign", &PlayerExpInfoResItemCtrl::UpGradeSign);
    c.field("UpGradeEffCtrl", &PlayerExpInfoResItemCtrl::UpGradeEffCtrl);
    c.field("RatioUpSpeed", &PlayerExpInfoResItemCtrl::RatioUpSpeed);
}

std::shared_ptr<PlayerExpInfoResItemCtrl> PlayerExpInfoResItemCtrl::Show(eng::Transform* parent,
                                                                         const std::string& imgPath,
                                                                         const AwardSliderData& data) {
    auto item = LogicUtils::AddHotChild<PlayerExpInfoResItemCtrl>(parent, PATH);
    if (!item) return nullptr;
    item->Init(imgPath, data);
    return item;
}

void PlayerExpInfoResItemCtrl::Init(const std::string& imgPath, const AwardSliderData& data) {
    ZRResourcesHelper::LoadTextureToRawImage(HeadFaceImg.get(), imgPath);
    if (UpGradeEffCtrl) UpGradeEffCtrl->LoadEffectForPlayByCount(kUpgradeEffect);
    // The bar then never fills: it stands until the item goes.
    if (RatioUpSpeed <= 0) eng::log::warning("PlayerExpInfoResItemCtrl: RatioUpSpeed is not positive, the bar stands");
    StartCoroutine(sliderUp(data));
}

// The data is taken by value because the coroutine outlives the reference passed to Init. With
// BeginNum 5, AddNum 2, BeginRatio 0.4 and EndRatio 0.3, the bar runs from 0.4 to 1 (label 6),
// from 0 to 1 (label 7), then from 0 to 0.3 and ends.
eng::Routine PlayerExpInfoResItemCtrl::sliderUp(AwardSliderData data) {
    int showNum = data.BeginNum;
    int addNum = data.AddNum;
    auto value = [this] { return SliderUI ? SliderUI->value() : 0.f; };
    auto setValue = [this](float v) {
        if (SliderUI) SliderUI->set_value(v);
    };
    if (LevelLabel) LevelLabel->set_text(data.Name + std::to_string(showNum));
    setValue(data.BeginRatio);
    if (AddNum) AddNum->set_text("+" + std::to_string(data.addCount));
    bool first = true;
    while (true) {
        // A RatioUpSpeed of 0.05 gives 0.5 a second, so an empty bar fills in about two seconds.
        // The first pass takes no step, so the starting ratio is seen for a frame.
        if (!first) setValue(value() + RatioUpSpeed * eng::Time::delta_time() * 10);
        first = false;
        const float target = addNum > 0 ? 1.f : data.EndRatio;
        if (value() >= target) {
            if (addNum <= 0) {
                // A step can overshoot, so the bar is put exactly on the end ratio.
                setValue(target);
                co_return;
            }
            --addNum;
            ++showNum;
            if (LevelLabel) LevelLabel->set_text(data.Name + std::to_string(showNum));
            // The next level starts from 0; what a step went past the full bar is not carried
            // over.
            setValue(0);
            if (UpGradeEffCtrl) {
                UpGradeEffCtrl->owner().set_active(true);
                UpGradeEffCtrl->PlayEffByAddCount();
            }
        }
        co_await eng::next_frame();
    }
}
