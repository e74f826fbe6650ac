/*
 * Runs the overview screen: it builds the template, fills the slots, keeps the idle clock and
 * opens dialogs from its buttons. OnEnter creates the wrapper, dialogs and handlers; OnShown then
 * binds the slots and subscribes to the domain module, whose change event rebinds a single slot. A
 * null wrapper marks a failed load, so methods that touch its widgets test it first. Callbacks
 * hold the view weakly, so a late event does not reach a destroyed one. OnHide and OnDispose may
 * both run, and the cleanup they share can be repeated without effect.
 */
#include "modes/domain/DomainView.h"

#include <algorithm>
#include <string>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/widgets.h"
#include "framework/Modules.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRUtilTime.h"
#include "modes/adventure/HookForceRewardDialog.h"
#include "modes/domain/DomainDialogs.h"
#include "modes/domain/DomainItem.h"
#include "modes/domain/parlo/ParloDialog.h"
#include "modes/modules/DomainModule.h"
#include "net/RpcClient.h"
#include "player/HeadManager.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {

void DomainViewActive(const eng::Ref<eng::SceneObject>& go, bool on) {
    if (go) go->set_active(on);
}

template <class T>
void DomainViewShow(const Hot<T>& widget, bool on) {
    if (auto w = widget.lock(); w && !IsNone(w) && w->gameObject) w->gameObject->set_active(on);
}

// Gives 0 both without a module and without its data; the callers take 0 as no start time and do
// nothing.
int64_t DomainViewStart() {
    auto domains = Modules::IfAny(&Modules::DomainModule);
    return domains && domains->data ? domains->data->start_time : 0;
}

}  // namespace

void DomainView::RegisterMembers(eng::rt::ClassBuilder<DomainView>& c) {
    c.static_field("Command", &DomainView::Command);
}

void DomainView::OnEnter(Done callback) {
    // The base gets no callback because this method runs it itself, on the failure path or at the
    // end; passing it on as well could report the enter twice.
    ModeViewBase::OnEnter(nullptr);
    ZRTimeStatistic timeObj("内政OnEnter");
    // An overview whose template does not load shows nothing; navigation goes on.
    try {
        wrapper = UIWrapper::UIWrapper_DomainView::CreateWrapper(&gameObject->transform());
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("DomainView: ") + e.message());
        wrapper.reset();
        if (callback) callback();
        return;
    }
    timeObj.Record("CreateWrapper");
    ParloDialog = UIDialog::CreateDialog<::ParloDialog>();
    timeObj.Record("ParloDialog");

    std::weak_ptr<DomainView> weak = std::static_pointer_cast<DomainView>(shared_from_this());
    // Turns a member function into a click listener. The button stores a weak pointer, so it does
    // not keep the view alive, and a click after the view is gone does nothing.
    auto onSelf = [weak](void (DomainView::*method)()) {
        return [weak, method] {
            if (auto self = weak.lock(); self && !IsNone(self)) (self.get()->*method)();
        };
    };
    if (wrapper->Btn_Force) wrapper->Btn_Force->on_click.add_listener(onSelf(&DomainView::GetDomainRewardForce));
    if (wrapper->Btn_Parlo) wrapper->Btn_Parlo->on_click.add_listener(onSelf(&DomainView::OpenParlo));

    // The badges take the current flags first, since the handlers below report later changes.
    DomainViewActive(wrapper->reddot, RedDotManager::domainFreeHook().flag());
    DomainViewActive(wrapper->Reddot_Parlo, RedDotManager::domainParlo().flag());
    // Both handlers are members because Unlisten must hand the same delegates back to take them
    // off.
    freeHandler_ = eng::Delegate<void(bool)>([weak](bool flag) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnDomainFreeCountChanged(flag);
    });
    parloHandler_ = eng::Delegate<void(bool)>([weak](bool flag) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnDomainParloChanged(flag);
    });
    RedDotManager::domainFreeHook().onChanged += freeHandler_;
    RedDotManager::domainParlo().onChanged += parloHandler_;
    badgesListening_ = true;
    // Runs after the handler is on, so a change of the flag made here can reach the badge.
    RedDotManager::domainParlo().UpdateValue(false, 0);

    if (auto left = wrapper->left.lock(); left && !IsNone(left))
        left->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->BtnState(true);
        });
    if (auto right = wrapper->right.lock(); right && !IsNone(right))
        right->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->BtnState(false);
        });
    const Hot<HotBehaviour>* slots[kSlots] = {
        &wrapper->domainItem0, &wrapper->domainItem1,  &wrapper->domainItem2,  &wrapper->domainItem3,
        &wrapper->domainItem4, &wrapper->domainItem5,  &wrapper->domainItem6,  &wrapper->domainItem7,
        &wrapper->domainItem8, &wrapper->domainItem9,  &wrapper->domainItem10, &wrapper->domainItem11,
        &wrapper->domainItem12, &wrapper->domainItem13};
    // A slot that is unset or of another class becomes null here, and ShowDomainItem passes over
    // it.
    for (int i = 0; i < kSlots; ++i) domainItems[static_cast<size_t>(i)] = std::dynamic_pointer_cast<DomainItem>(slots[i]->lock());
    DomainDetailsDialog = UIDialog::CreateDialog<::DomainDetailsDialog>();
    if (callback) callback();
    timeObj.Record("other");
    timeObj.Print(true, 0, 0);
}

void DomainView::OnShown() {
    if (!wrapper) return;
    DomainViewShow(wrapper->left, false);
    if (DomainDetailsDialog && !IsNone(DomainDetailsDialog)) DomainDetailsDialog->Show();
    if (auto heads = HeadManager::Instance()) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
    for (int type = 1; type <= kSlots; ++type) ShowDomainItem(type);
    // The expired test keeps a second show without a hide from subscribing twice, while a module
    // that has been replaced is subscribed to afresh.
    if (auto domains = Modules::IfAny(&Modules::DomainModule); domains && domains_.expired()) {
        std::weak_ptr<DomainView> weak = std::static_pointer_cast<DomainView>(shared_from_this());
        domainHandler_ = BattleLogic::Event<int>::Handler([weak](int type) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowDomainItem(type);
        });
        domains->onDomainDataChanged.AddListener(domainHandler_);
        domains_ = domains;
    }
    DomainViewActive(wrapper->DomainsPage2, false);
    GuidanceSystemManager::Instance().ShowGuidance("DomainView");
}

void DomainView::ShowDomainItem(int type) {
    // A type outside the fourteen slots has none.
    if (!wrapper || type < 1 || type > kSlots) return;
    // Domain 4 has an extra widget outside its slot, shown only in the Work state. It is set
    // before the slot check, so it is updated even when that slot is missing.
    if (type == 4)
        if (auto render = wrapper->render.lock(); render && !IsNone(render) && render->gameObject) {
            auto domains = Modules::IfAny(&Modules::DomainModule);
            render->gameObject->set_active(domains && domains->CheckDomain(4) == DomainState::Work);
        }
    // The range check above keeps this index valid: type 1 gives element 0 and type 14 gives
    // element 13.
    auto& slot = domainItems[static_cast<size_t>(type - 1)];
    if (!slot || IsNone(slot)) return;
    const eng::Vec3 position = wrapper->box ? wrapper->box->owner().transform().position() : eng::Vec3{};
    slot->Bind(eng::rt::Args{type, position});
}

// True opens page 1 and false page 2. The arrow toward the open page is hidden, so one arrow shows
// at a time.
void DomainView::BtnState(bool OnClickLeft) {
    if (!wrapper) return;
    DomainViewActive(wrapper->DomainsPage1, OnClickLeft);
    DomainViewActive(wrapper->DomainsPage2, !OnClickLeft);
    DomainViewShow(wrapper->left, !OnClickLeft);
    DomainViewShow(wrapper->right, OnClickLeft);
}

void DomainView::OnUpdate(float) {
    if (!tick.Tick()) return;
    tick.PopDelta();
    if (!wrapper) return;
    const int64_t start = DomainViewStart();
    if (start == 0) return;
    auto* rpc = RpcClient::inst();
    const int64_t now = rpc ? rpc->ServerTime() : 0;
    // Without a client `now` is 0, and a clock behind the start also gives a negative time; the
    // clamp turns both into 0 and stops the count at MAX_TIME. With start 1000 and now 4600 the
    // idle time is 3600 seconds, if MAX_TIME allows it.
    const int64_t idle = std::clamp<int64_t>(now - start, 0, DomainModule::MAX_TIME);
    if (wrapper->Text_time) wrapper->Text_time->set_text(ZRUtilTime::ConvertToTime(static_cast<int>(idle)));
}

void DomainView::GetDomainRewardForce() {
    auto& unlocks = FunctionUnlockManager::Instance();
    if (unlocks.IsLockFunctionButton(FunctionButtonType::Compulsory)) {
        AlertManager::ShowMini(unlocks.GetUnlockFunctionButtonTips(FunctionButtonType::Compulsory).value_or(""), 1.7f);
        return;
    }
    if (DomainViewStart() == 0) return;
    const eng::rt::Args none;
    if (auto dialog = UIDialog::CreateDialog<HookForceRewardDialog>()) UIUtils::ShowBlur(dialog, &none);
}

void DomainView::OpenParlo() {
    const eng::rt::Args none;
    if (ParloDialog && !IsNone(ParloDialog)) UIUtils::ShowBlur(ParloDialog, &none);
}

void DomainView::OnDomainFreeCountChanged(bool flag) {
    if (wrapper) DomainViewActive(wrapper->reddot, flag);
}

void DomainView::OnDomainParloChanged(bool flag) {
    if (wrapper) DomainViewActive(wrapper->Reddot_Parlo, flag);
}

// Can run twice, since OnHide and OnDispose both call it: the flag guards the badge handlers and
// the reset pointer guards the module handler. A module that is already gone is skipped.
void DomainView::Unlisten() {
    if (badgesListening_) {
        RedDotManager::domainFreeHook().onChanged -= freeHandler_;
        RedDotManager::domainParlo().onChanged -= parloHandler_;
        badgesListening_ = false;
    }
    if (auto domains = domains_.lock()) domains->onDomainDataChanged.RemoveListener(domainHandler_);
    domains_.reset();
}

// The pointer is cleared, so a second call finds nothing and OnShown skips the panel.
void DomainView::DisposeDetails() {
    if (DomainDetailsDialog && !IsNone(DomainDetailsDialog)) DomainDetailsDialog->Dispose();
    DomainDetailsDialog = nullptr;
}

void DomainView::DisposeParlo() {
    if (ParloDialog && !IsNone(ParloDialog)) ParloDialog->Dispose();
    ParloDialog = nullptr;
}

void DomainView::OnHide() {
    Unlisten();
    DisposeDetails();
}

void DomainView::OnExit(Done callback) {
    DisposeParlo();
    if (callback) callback();
}

void DomainView::OnDispose() {
    // Torn down without a hide or an exit (a logout).
    Unlisten();
    DisposeDetails();
    DisposeParlo();
}
