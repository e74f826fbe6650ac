/*
 * Implements the shared tip bubble, the click sources that open it, the rule dialog and the
 * countdown. A source stores its text, hook and style, and a click hands them to the manager,
 * which refreshes the live bubble or makes a new one, then styles it, places it and brings it to
 * the front. Since the bubble destroys itself after fading, the manager looks it up anew through a
 * weak pointer. The tween and click callbacks also hold weak pointers, whereas the countdown's
 * loop holds a plain this and must be cancelled before the object goes.
 */
#include "ui/alerts/ClickTips.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "framework/HotBehaviourTrigger.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/StyledButtons.h"

namespace {
eng::Transform* DefaultPanel() {
    auto ctrl = UIRootCtrl::inst();
    return ctrl && ctrl->defaultPanel ? &ctrl->defaultPanel->transform() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- CommonTip

void CommonTip::RegisterMembers(eng::rt::ClassBuilder<CommonTip>& c) {
    c.field("TxtTip", &CommonTip::TxtTip);
    c.field("imgBg", &CommonTip::imgBg);
    c.field("FadeCanvasGroup", &CommonTip::FadeCanvasGroup);
}

std::shared_ptr<CommonTip> CommonTip::Show(const std::string& tip, bool isAutoHide) {
    eng::Transform* panel = DefaultPanel();
    if (!panel) return nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(*panel, kTemplate);
    if (!go) return nullptr;
    auto bubble = HotGameObjectExt::GetHotComponent<CommonTip>(*go);
    if (!bubble) return nullptr;
    UIRoot::ShowPopup(bubble);
    bubble->Refresh(tip, isAutoHide);
    return bubble;
}

void CommonTip::Refresh(const std::string& tip, bool) {
    // The old wait has to stop first: a bubble shown at 0 s and refreshed at 1 s should start
    // fading at 2.5 s, but the first routine would start it at 1.5 s.
    if (_hide.valid()) StopCoroutine(_hide);
    _hide = {};
    if (TxtTip) {
        TxtTip->set_text(tip);
        // The height is read after the new text is set, since it depends on it; a text 45 high
        // gives a bubble 110 high.
        if (eng::LayoutRect* r = rectTransform()) r->set_size_delta({kWidth, TxtTip->preferred_height() - 35 + 100});
    }
    _hide = StartCoroutine(HideRoutine());
}

eng::Routine CommonTip::HideRoutine() {
    co_await eng::wait_seconds(1.5f);
    if (!FadeCanvasGroup) co_return;
    // A shared pointer in the callback would keep the script alive until the tween lets go of it.
    // The callback also tests IsNone, because the script can outlive its scene object.
    std::weak_ptr<CommonTip> weak = std::static_pointer_cast<CommonTip>(shared_from_this());
    eng::tween::fade(*FadeCanvasGroup, 0, 0.5f)->on_complete([weak] {
        auto self = weak.lock();
        if (self && !IsNone(self)) eng::destroy(*self->gameObject);
    });
}

// ---------------------------------------------------------------- manager

CommonClickTipManager& CommonClickTipManager::inst() {
    // The local type makes the key of this static unique to the function.
    struct Tag;
    return eng::reset_static<CommonClickTipManager, Tag>();
}

std::shared_ptr<CommonTip> CommonClickTipManager::tip() const {
    // A successful lock only shows that someone still holds the script; the IsNone test rules out
    // one whose object is gone.
    auto t = _tip.lock();
    return t && !IsNone(t) ? t : nullptr;
}

void CommonClickTipManager::SetClickTip(eng::Graphic* obj, const std::string& tip, eng::Transform* tfHook,
                                        int fontSize, eng::Text::Anchor anchor, bool isAutoHide) {
    if (!obj) return;
    eng::SceneObject& go = obj->owner();
    go.set_name("CommonTipItem");
    // Touches make it react as a button does.
    if (!go.get<eng::Button>()) go.add<ZrCommonButton>();
    auto ctrl = HotGameObjectExt::RequireHotComponent<CommonClickTipCtrl>(go);
    // Pointer hits find a graphic only while it is a raycast target, so a plain label would
    // otherwise get no clicks.
    obj->raycast_target = true;
    ctrl->SetTipContent(tip);
    ctrl->SetHook(tfHook);
    ctrl->SetFontSize(fontSize);
    ctrl->SetAnchor(anchor);
    ctrl->SetAutoHide(isAutoHide);
}

void CommonClickTipManager::ShowTip(const std::string& text, eng::Transform* tfHook, int fontSize,
                                    eng::Text::Anchor anchor, bool isAutoHide) {
    std::shared_ptr<CommonTip> bubble = tip();
    if (!bubble) {
        bubble = CommonTip::Show(text, isAutoHide);
        // If Show failed, this stores an empty pointer and the next call tries again. Show has
        // already called Refresh, so a new bubble needs no second one.
        _tip = bubble;
    } else {
        bubble->Refresh(text, isAutoHide);
    }
    if (!bubble) return;
    // Set on each call because the bubble is shared and would otherwise keep the size chosen by
    // the previous source.
    if (bubble->TxtTip) bubble->TxtTip->font_size = fontSize == 0 ? 34 : fontSize;
    eng::LayoutRect* hook = tfHook ? eng::LayoutRect::of(tfHook->owner()) : nullptr;
    // Placement follows Refresh because the offset is built from the bubble's size. Starting at
    // Top, it falls back to Bottom, Left and then Right.
    if (hook && bubble->rectTransform()) AutoAnchor::SetAutoAnchor(hook, bubble->rectTransform(), UGUISide::Top);
    if (bubble->TxtTip) {
        bubble->TxtTip->alignment = anchor;
        // Alignment and font size are plain assignments, so the text is told explicitly to rebuild
        // its vertices.
        bubble->TxtTip->set_vertices_dirty();
    }
    // Later siblings are drawn over earlier ones, so this keeps the bubble on top within its
    // parent.
    if (bubble->transform) bubble->transform->set_as_last_sibling();
}

// ---------------------------------------------------------------- tip source

void CommonClickTipCtrl::RegisterMembers(eng::rt::ClassBuilder<CommonClickTipCtrl>& c) {
    c.method("OnClickThis", &CommonClickTipCtrl::OnClickThis);
}

void CommonClickTipCtrl::OnCreate() {
    if (!gameObject) return;
    // The trigger sits on the controller's own object; a shared pointer in its callback would let
    // it keep the controller alive.
    std::weak_ptr<CommonClickTipCtrl> weak = std::static_pointer_cast<CommonClickTipCtrl>(shared_from_this());
    HotBehaviourTrigger::Create(*gameObject, eng::EventTriggerType::PointerClick, std::function<void()>([weak] {
                                    if (auto self = weak.lock()) self->OnClickThis();
                                }));
}

void CommonClickTipCtrl::SetHook(eng::Transform* hook) {
    _tipHook = hook ? eng::Ref<eng::Transform>(*hook) : eng::Ref<eng::Transform>();
}

void CommonClickTipCtrl::OnClickThis() {
    // Working on a copy leaves the stored content empty, so the error is logged again on the next
    // click.
    std::string text = _tipContent;
    if (text.empty()) {
        eng::log::error("未设置提示内容!");
        // For a source prepared by SetClickTip this is "CommonTipItem", unless the object was
        // renamed since.
        text = gameObject ? gameObject->name() : std::string();
    }
    CommonClickTipManager::inst().ShowTip(text, _tipHook.get(), _tipFontSize, _anchor, _isAutoHide);
}

// ---------------------------------------------------------------- rule dialog

void CommonRuleDialog::RegisterMembers(eng::rt::ClassBuilder<CommonRuleDialog>& c) {
    c.field("RawBg", &CommonRuleDialog::RawBg);
    c.field("RulePanleTitleText", &CommonRuleDialog::RulePanleTitleText);
    c.field("RuleContentText", &CommonRuleDialog::RuleContentText);
    c.field("AwardListContaienr", &CommonRuleDialog::AwardListContaienr);
    c.method("OnClickClose", &CommonRuleDialog::OnClickClose);
}

std::shared_ptr<CommonRuleDialog> CommonRuleDialog::Show() {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(DefaultPanel(), kTemplate);
    if (!go) return nullptr;
    return HotGameObjectExt::GetHotComponent<CommonRuleDialog>(*go);
}

void CommonRuleDialog::Init(const std::string& title, const std::string& ruleContent) {
    if (RulePanleTitleText) RulePanleTitleText->set_text(title);
    if (RuleContentText) RuleContentText->set_text(ruleContent);
    EffectUtils::ShowBlurEffect(gameObject.get(), RawBg.get());
}

void CommonRuleDialog::OnClickClose() {
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- countdown

CommonTimerCtrl::CommonTimerCtrl(int64_t endTime, HotBehaviour* autoDestroyOwner) {
    RpcClient* rpc = RpcClient::inst();
    // Server time is read just once; from here on the count falls by one per tick and is not
    // compared with the clock again. An end time of 1000 at server time 970 gives 30, and the
    // first tick reports 29.
    remainTime = endTime - (rpc ? rpc->ServerTime() : 0);
    if (autoDestroyOwner) {
        // The weak pointer keeps the countdown from prolonging its owner's life. The owner must
        // already be managed by a shared pointer for shared_from_this to work.
        owner = std::static_pointer_cast<HotBehaviour>(autoDestroyOwner->shared_from_this());
        // An expired weak pointer looks like one never set, so this flag tells a dead owner, which
        // stops the count, from no owner at all.
        hasOwner = true;
    }
    timer = ZRTimer::Loop(1, nullptr, [this](IParam*) { Tick(); }, true, autoDestroyOwner);
}

// The loop calls back into this object: it ends with it.
CommonTimerCtrl::~CommonTimerCtrl() { ZRTimer::Cancel(timer); }

void CommonTimerCtrl::Tick() {
    if (hasOwner) {
        auto o = owner.lock();
        if (!o || IsNone(o) || !o->gameObject->active_in_hierarchy()) return;
    }
    remainTimePre = remainTime;
    --remainTime;
    // Going from 1 to 0 satisfies both tests; the next tick goes from 0 to -1 and fails the
    // second, so TimeUp runs once. A countdown that starts at 0 or below never crosses and calls
    // neither callback. The count keeps falling below zero until the loop is cancelled.
    if (remainTime < 1 && remainTimePre > 0) {
        if (TimeUp) TimeUp();
    } else if (remainTime >= 1) {
        if (CountDownEverySec)
            CountDownEverySec(static_cast<int>(std::min<int64_t>(remainTime, std::numeric_limits<int>::max())));
    }
}

void CommonTimerCtrl::Destroy() {
    // With the count at 0, a further tick could not cross from above 0 and so would not report the
    // end.
    remainTime = 0;
    TimeUp = {};
    CountDownEverySec = {};
    ZRTimer::Cancel(timer);
    timer.reset();
}
