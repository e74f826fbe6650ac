#include "flow/DomainViews.h"

#include "framework/CallRecord.h"
#include "ui/alerts/AlertManager.h"

void Domain::RegisterMembers(eng::rt::ClassBuilder<Domain>&) {
    UIParamAttribute::Mark(0, &Domain::working, "working");
    UIParamAttribute::Mark(1, &Domain::owned, "owned");
}

void DomainUI::RegisterMembers(eng::rt::ClassBuilder<DomainUI>&) {
    UIParamAttribute::Mark(0, &DomainUI::type, "type");
    UIParamAttribute::Mark(1, &DomainUI::contentRT, "contentRT");
    UIParamAttribute::Mark(2, &DomainUI::showPrgress, "showPrgress");
    UIParamAttribute::Mark(3, &DomainUI::playFly, "playFly");
}

void DomainPopupUI::RegisterMembers(eng::rt::ClassBuilder<DomainPopupUI>&) {
    UIParamAttribute::Mark(0, &DomainPopupUI::type, "type");
}

void DomainProgressUI::RegisterMembers(eng::rt::ClassBuilder<DomainProgressUI>&) {
    UIParamAttribute::Mark(0, &DomainProgressUI::type, "type");
}

void RegisterDomainViewClasses() {
    eng::rt::register_class<Domain>();
    eng::rt::register_class<DomainUI>();
    eng::rt::register_class<DomainPopupUI>();
    eng::rt::register_class<DomainProgressUI>();
}

void DomainProgressUI::OnBind() {
    if (uuid.empty()) uuid = AlertManager::ShowLoading();
    std::weak_ptr<DomainProgressUI> weak = std::static_pointer_cast<DomainProgressUI>(shared_from_this());
    sequence_ = eng::tween::sequence();
    sequence_->append_interval(kFillSeconds)
        .append_callback([] { zr_calls::Note("DomainProgressUI.Burst", kBurst); })
        .append_interval(kAfterSeconds)
        .append_callback([weak] {
            if (auto self = weak.lock()) {
                self->animationOver = true;
                self->TryClose();
            }
        });
}

void DomainProgressUI::Finished() {
    finished = true;
    TryClose();
}

void DomainProgressUI::TryClose() {
    if (!finished || !animationOver || closing_) return;
    closing_ = true;
    AlertManager::HideLoading(uuid);
    Dispose();
}

void DomainProgressUI::OnDispose() {
    if (sequence_) sequence_->kill();
    AlertManager::HideLoading(uuid);
}
