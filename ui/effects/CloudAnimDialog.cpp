/*
 * Plays the cloud transition in two forms. CloudAnimDialog follows the dialog life cycle: OnInit
 * finds the animator, OnShown closes the clouds under a loading mask and then runs the caller's
 * action, and DoViewHideAnimation parts them before reporting the hide as done.
 * CloudAnimDialogCtrl creates an instance per Show and times the same steps with coroutines. Its
 * user calls ShowOpenAnim to part the clouds and close it.
 */
#include "ui/effects/CloudAnimDialog.h"

#include "engine/tween/tween.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {

// Runs `fn` after `seconds` of game time whatever happens to the dialog, so a
// loading-mask request opened for the wait is always closed.
void After(float seconds, std::function<void()> fn) {
    eng::tween::sequence()->append_interval(seconds).append_callback(std::move(fn));
}

}  // namespace

void CloudAnimDialog::RegisterMembers(eng::rt::ClassBuilder<CloudAnimDialog>&) {
    // Argument 0 of a show is bound to this field, which OnShown's delayed step reads.
    UIParamAttribute::Mark(0, &CloudAnimDialog::showCloseFinished, "showCloseFinished");
}

void CloudAnimDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_CloudAnimDialog::CreateWrapper(transform.get());
    set_content(wrapper->gameObject.get());
    eng::Animator* animator = gameObject->get_in_children<eng::Animator>();
    CloudAnimator = animator ? eng::Ref<eng::Animator>(animator) : eng::Ref<eng::Animator>();
}

void CloudAnimDialog::OnShown() {
    loadingId = AlertManager::ShowLoading();
    if (CloudAnimator) CloudAnimator->play("Enter");
    std::weak_ptr<CloudAnimDialog> weak = std::static_pointer_cast<CloudAnimDialog>(shared_from_this());
    // The request id is copied into the callback, so a later show that overwrites loadingId cannot
    // make this wait close the wrong request.
    After(kCoverSeconds, [weak, request = loadingId] {
        // The mask is closed before the dialog is looked up, so input comes back even when the
        // dialog was destroyed during the wait.
        AlertManager::HideLoading(request);
        auto self = weak.lock();
        if (self && self->showCloseFinished) self->showCloseFinished();
    });
}

void CloudAnimDialog::DoViewHideAnimation(Done callback) {
    if (CloudAnimator) CloudAnimator->play("Quit");
    std::weak_ptr<CloudAnimDialog> weak = std::static_pointer_cast<CloudAnimDialog>(shared_from_this());
    After(kCoverSeconds, [weak, callback = std::move(callback)] {
        // The action is dropped only after the wait. If the hide starts 0.4 s after the show, the
        // action still runs at 1.0 s and is cleared at 1.4 s.
        if (auto self = weak.lock()) self->showCloseFinished = {};
        callback();
    });
}

void CloudAnimDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<CloudAnimDialogCtrl>& c) {
    c.field("CloudAnimator", &CloudAnimDialogCtrl::CloudAnimator);
    c.method("ShowOpenAnim", &CloudAnimDialogCtrl::ShowOpenAnim);
}

std::shared_ptr<CloudAnimDialogCtrl> CloudAnimDialogCtrl::Show(ZRCallBackVoid showCloseFinished) {
    auto root = UIRootCtrl::inst();
    // Without a root or a default canvas the parent is null, and the creation is still tried.
    eng::Transform* canvas =
        root && root->defaultScreenSpaceCanvas ? &root->defaultScreenSpaceCanvas->transform() : nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(canvas, kPath);
    if (!go) return nullptr;
    auto ctrl = HotGameObjectExt::GetHotComponent<CloudAnimDialogCtrl>(*go);
    if (!ctrl || IsNone(ctrl)) {
        eng::log::error("CloudAnimDialogCtrl is missing on " + std::string(kPath));
        return nullptr;
    }
    go->transform().set_as_last_sibling();
    ctrl->StartCoroutine(ctrl->AfterCover(std::move(showCloseFinished)));
    if (ctrl->CloudAnimator) ctrl->CloudAnimator->play("Enter");
    return ctrl;
}

eng::Routine CloudAnimDialogCtrl::AfterCover(ZRCallBackVoid showCloseFinished) {
    // The callback is a by-value parameter, so the coroutine frame keeps its own copy across the
    // wait.
    co_await eng::wait_seconds(0.9f);
    if (showCloseFinished) showCloseFinished();
}

void CloudAnimDialogCtrl::ShowOpenAnim() { StartCoroutine(Open()); }

eng::Routine CloudAnimDialogCtrl::Open() {
    // Counted from the call, "Quit" starts at 0.2 s and HideDialog runs at 1.2 s.
    co_await eng::wait_seconds(0.2f);
    if (CloudAnimator) CloudAnimator->play("Quit");
    co_await eng::wait_seconds(1.f);
    HideDialog();
}
