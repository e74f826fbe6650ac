/*
 * Creates the idle income panel under a parent, fills it once and runs a clock on it until it is
 * destroyed. Show makes the object and hands everything to Init, which keeps the two callbacks,
 * lays out the award and production items and starts the count that Update advances. The callbacks
 * exclude each other: taking the rewards clears the untaken one before running the other, so
 * OnDispose finds something to run only when the panel goes without a click.
 */
#include "modes/adventure/HookGetRewardViewCtrl.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/ZRResourcesHelper.h"
#include "engine/error.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtilTime.h"
#include "flow/DomainWidgets.h"
#include "modes/modules/DomainModule.h"
#include "modes/ModeDialogs.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResourceData.h"
#include "services/SessionManagers.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/bindings/generated/Hook.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"

void HookGetRewardViewCtrl::RegisterMembers(eng::rt::ClassBuilder<HookGetRewardViewCtrl>& c) {
    c.field("btn_details", &HookGetRewardViewCtrl::btn_details);
    c.field("time_Lab", &HookGetRewardViewCtrl::time_Lab);
    c.field("items", &HookGetRewardViewCtrl::items);
    c.field("grid", &HookGetRewardViewCtrl::grid);
    c.field("bg", &HookGetRewardViewCtrl::bg);
    c.method("OnGetRewardClick", &HookGetRewardViewCtrl::OnGetRewardClick);
}

std::shared_ptr<HookGetRewardViewCtrl> HookGetRewardViewCtrl::Show(eng::Transform* parent, const AwardData::List& awards,
                                                                   int interval, std::function<void()> cb,
                                                                   std::function<void()> untaken) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH, -1, "", false);
    // Init has not run at this point, so neither callback is kept or called: a caller has to
    // settle the awards itself on a null panel.
    if (!go) return nullptr;
    auto panel = HotGameObjectExt::RequireHotComponent<HookGetRewardViewCtrl>(*go);
    panel->Init(awards, interval, std::move(cb), std::move(untaken));
    return panel;
}

void HookGetRewardViewCtrl::Init(const AwardData::List& awards, int interval, std::function<void()> cb,
                                 std::function<void()> untaken) {
    callBack = std::move(cb);
    untakenCallBack = std::move(untaken);
    DomainResourceDialog = UIDialog::CreateDialog<::DomainResourceDialog>();
    // A pending tutorial step points at the panel at once: no pop-in then.
    if (auto* show = gameObject->get<ZRUIAnimation>())
        show->set_enabled(GuidanceSystemManager::Instance().GuidanceStepStack.empty());
    // The button belongs to this panel, so a listener holding a shared pointer would keep the
    // panel alive through its own child.
    std::weak_ptr<HookGetRewardViewCtrl> weak = std::static_pointer_cast<HookGetRewardViewCtrl>(shared_from_this());
    if (btn_details)
        btn_details->on_click.add_listener([weak] {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->DomainResourceDialog) return;
            // No arguments is an empty list: a null one is refused.
            eng::rt::Args none;
            UIUtils::ShowBlur(self->DomainResourceDialog, &none);
        });
    if (bg) eng::guarded("HookGetRewardView blur", [&] { EffectUtils::ShowBlurEffect(gameObject.get(), bg.get()); });
    for (const auto& award : awards) {
        if (!award || !grid) continue;
        if (auto item = AwardResItemCtrl::Show(&grid->transform(), award, true, {}, false, true, true, {}))
            awardResItems.push_back(item);
    }
    auto domains = Modules::DomainModule();
    for (int type = 1; type <= 6; ++type) {
        std::shared_ptr<UIWrapper::UIWrapper_ProductivityItem> item;
        eng::guarded("ProductivityItem", [&] { item = UIWrapper::UIWrapper_ProductivityItem::CreateWrapper(); });
        // A type whose item could not be made is skipped and the loop goes on with the next one.
        if (!item || !items) continue;
        eng::Transform& t = item->gameObject->transform();
        t.set_parent(&items->transform(), false);
        t.set_local_position({0, 0, 0});
        t.set_local_scale({1, 1, 1});
        t.set_local_rotation(eng::Quat{});
        const float product = domains ? domains->GetProduct_V2(type, 0) : 0.0f;
        if (item->Text_num) item->Text_num->set_text(fmt::format("{}", product) + "/m");
        domain_widgets::ShowFirstProduceIcon(item->Image_icon.get(), type);
    }
    // Without domain data the items above still show and the rewards can still be taken, but
    // counting stays false, so Update never touches the time.
    if (!domains || !domains->data) return;
    // Keeps the start within 0 to 43200: 50000 becomes 43200, -5 becomes 0.
    _interval = std::clamp(interval, 0, kMaxTime);
    counting = true;
    if (time_Lab) time_Lab->set_text(ZRUtilTime::ConvertToTime(_interval));
    GuidanceSystemManager::Instance().ShowGuidance(gameObject->name());
}

void HookGetRewardViewCtrl::Update() {
    // The last step goes from 43199 to 43200; from then on the panel returns here.
    if (!counting || _interval > kMaxTime - 1) return;
    tempTime += eng::Time::delta_time();
    if (tempTime < 1) return;
    _interval += 1;
    if (time_Lab) time_Lab->set_text(ZRUtilTime::ConvertToTime(_interval));
    tempTime = 0;
}

// The untaken callback is cleared before anything can destroy the object, because OnDispose would
// otherwise settle the same awards a second time. The local copy of callBack keeps the function
// valid during its own call.
void HookGetRewardViewCtrl::OnGetRewardClick() {
    for (const auto& item : awardResItems)
        if (item && !IsNone(item)) item->ShowReceiveEffect();
    awardResItems.clear();
    auto cb = callBack;
    untakenCallBack = nullptr;
    if (cb) cb();
    GuidanceSystemManager::Instance().ShowGuidance("MainCityFooter");
    eng::destroy(*gameObject);
}

void HookGetRewardViewCtrl::OnDispose() {
    // Moved into a local and the member nulled, so a repeated dispose has nothing left to run.
    auto untaken = std::move(untakenCallBack);
    untakenCallBack = nullptr;
    if (untaken) eng::guarded("HookGetRewardView untaken", untaken);
}
