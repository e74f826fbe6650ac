/*
 * Draws a skill, or an empty slot, each time a value is bound. OnCreate resolves the template's
 * parts into the wrapper, and OnBind does nothing without it. A bind first sets what is visible
 * for filled or empty, then loads the icon, frame and tag from the skill's base data.
 */
#include "cards/widgets/CardSkillItem.h"

#include "cards/SkillBase.h"
#include "data/ZRResourcesHelper.h"
#include "framework/GameObjectHelper.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/UIEffect.h"

namespace cardscreen {
eng::rt::Args SkillArgs(const std::shared_ptr<SkillInfo>& skill) {
    if (!skill) return eng::rt::Args{eng::rt::Any(), eng::rt::Any()};
    // Boxed with its SkillInfo type, so the value carries its type through the untyped argument
    // list.
    return eng::rt::Args{eng::rt::Any::boxed(skill, eng::rt::type_of<SkillInfo>())};
}
}  // namespace cardscreen

void CardSkillItem::RegisterMembers(eng::rt::ClassBuilder<CardSkillItem>& c) {
    (void)c;
    // Ties argument 0 to `info`, the field OnBind reads.
    UIParamAttribute::Mark(0, &CardSkillItem::info, "info");
}

void CardSkillItem::OnCreate() {
    UIButton::OnCreate();
    if (gameObject) _wrapper = UIWrapper::UIWrapper_CardSkillItem::BindValue(*gameObject);
}

void CardSkillItem::OnBind() {
    if (!_wrapper) return;
    auto& w = *_wrapper;
    auto frame = w.frame.lock();
    auto tagIcon = w.tag_icon.lock();
    auto tag = w.tag.lock();
    UIUtils::SetShown(w.GO_lock, !info);
    UIUtils::SetShown(w.RawImage_icon, info != nullptr);
    // Tag and tag icon are switched on again at each filled bind because a passive skill hides
    // both further down.
    if (tag && tag->gameObject) tag->gameObject->set_active(info != nullptr);
    if (tagIcon && tagIcon->gameObject) tagIcon->gameObject->set_active(info != nullptr);
    if (!info) {
        // An empty bind counts as the first one too, so filling the slot later plays the sweep.
        isCreate = false;
        if (frame) frame->set_sprite("award_frame_0");
        return;
    }
    if (isCreate) {
        isCreate = false;
    } else if (w.RawImage_icon) {
        auto& streamer = GameObjectHelper::AcquireComponent<UIEffect::StreamerEffect>(w.RawImage_icon->owner());
        streamer.fadeType = UIEffect::StreamerEffect::FadeType::Fade2Fade;
        streamer.Play();
    }
    // Recorded before the base data is tested, so the id is updated even for a skill without a
    // base.
    lateLevel = info->ID;
    if (!info->skBase) return;
    const SkillBase& base = *info->skBase;
    // Overrides the choice made above: a skill whose issue type is Lock shows the lock together
    // with its icon.
    UIUtils::SetShown(w.GO_lock, base.IssueType == SkIssueType::Lock);
    if (w.RawImage_icon) ZRResourcesHelper::LoadTextureToRawImage(w.RawImage_icon.get(), "SkillIcons/" + base.Img + ".jpg");
    // The rarity is the frame's suffix, so rarity 2 gives "award_frame_2"; the empty slot uses
    // suffix 0.
    if (frame) frame->set_sprite("award_frame_" + std::to_string(base.rarity));
    auto showTag = [&](int text, const char* icon) {
        if (tag) tag->set_content(LANG(text));
        if (tagIcon) tagIcon->set_sprite(icon);
    };
    switch (base.skType) {
        case SkType::Corps: showTag(366, "particulars_skill_name3"); break;
        case SkType::Active: showTag(371, "particulars_skill_name1"); break;
        case SkType::HeroPassive: showTag(372, "particulars_skill_name2"); break;
        case SkType::Passive:
            if (tag && tag->gameObject) tag->gameObject->set_active(false);
            if (tagIcon && tagIcon->gameObject) tagIcon->gameObject->set_active(false);
            break;
        default: break;
    }
}
