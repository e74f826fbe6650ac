/*
 * Connects the guest binding dialog to its buttons: OnInit creates the wrapper and the hiding
 * callback, and OnShown passes both callbacks to the trigger component and shows the buttons for
 * the platform.
 */
#include "app/login/GuestBindDialog.h"

#include "app/login/GuestTriggerFunc.h"
#include "framework/ZRUtilPlatform.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/core/UIUtils.h"

void GuestBindDialog::RegisterMembers(eng::rt::ClassBuilder<GuestBindDialog>&) {
    UIParamAttribute::Mark(0, &GuestBindDialog::callBack1, "callBack1");
}

void GuestBindDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_GuestBindDialog::CreateWrapper(transform.get());
    std::weak_ptr<GuestBindDialog> weak = std::static_pointer_cast<GuestBindDialog>(shared_from_this());
    // Held weakly because the dialog stores this callback itself; a strong pointer would keep it
    // alive forever.
    callback2 = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
    };
}

void GuestBindDialog::OnShown() {
    if (!wrapper) return;
    if (auto trigger = wrapper->OverseaBtns.lock(); trigger && !IsNone(trigger)) trigger->SetCallBack(callBack1, callback2);
    const ZROSPlatform os = ZRUtilPlatform::OSPlatform();
    // Android shows Google and Facebook, iOS shows Facebook and Apple; any other platform shows
    // none of the three.
    UIUtils::SetShown(wrapper->googleBtn, os == ZROSPlatform::ANDROID);
    UIUtils::SetShown(wrapper->FBBtn, os == ZROSPlatform::ANDROID || os == ZROSPlatform::IOS);
    UIUtils::SetShown(wrapper->IOSBtn, os == ZROSPlatform::IOS);
}
