/*
 * Shows one domain on the map and lets its drops appear over time. OnBind reads the domain's
 * state, switches between ruins and building, binds the look and the overlay, and shows the drops
 * that are already due. After that OnUpdate calls ShowDropsLoop, which starts a timed step for the
 * next drop when `completed0` is set; the step sets the flag again on completing. OnCreate
 * subscribes to the module's change event, which binds the item again, and OnDispose ends the
 * subscription and kills the step.
 */
#include "modes/domain/DomainItem.h"

#include <string>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/widgets.h"
#include "flow/DomainViews.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRObjectFinder.h"
#include "modes/adventure/AdventureResBuildingDialog.h"
#include "net/RpcClient.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIImage.h"

namespace {

void DomainItemActive(const eng::Ref<eng::SceneObject>& go, bool on) {
    if (go) go->set_active(on);
}

void DomainItemShowDrop(const std::shared_ptr<UIImage>& image, bool on) {
    if (image && !IsNone(image) && image->gameObject) image->gameObject->set_active(on);
}

}  // namespace

void DomainItem::RegisterMembers(eng::rt::ClassBuilder<DomainItem>&) {
    UIParamAttribute::Mark(0, &DomainItem::type, "type");
    UIParamAttribute::Mark(1, &DomainItem::position, "position");
}

void DomainItem::OnCreate() {
    eng::guarded("DomainItem", [&] { wrapper = UIWrapper::UIWrapper_DomainItem::BindValue(*gameObject); });
    std::weak_ptr<DomainItem> weak = std::static_pointer_cast<DomainItem>(shared_from_this());
    if (wrapper) {
        // Drops appear in this order, as `index` counts through the array.
        images = {wrapper->drop0.lock(), wrapper->drop1.lock(), wrapper->drop2.lock(), wrapper->drop3.lock()};
        if (wrapper->Btn_selected)
            wrapper->Btn_selected->on_click.add_listener([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->OnClick();
            });
        if (wrapper->GO_building) {
            item = HotGameObjectExt::GetHotComponentInChildren<Domain>(*wrapper->GO_building, false);
            eng::guarded("DomainItem overlay", [&] {
                if (auto go = UIUtils::CreateGameObject(&wrapper->GO_building->transform(), kOverlayPath)) {
                    // The overlay prefab may come without the DomainUI component, which is then
                    // added.
                    ui = HotGameObjectExt::GetHotComponent<DomainUI>(*go);
                    if (!ui || IsNone(ui)) ui = HotGameObjectExt::AddHotComponent<DomainUI>(*go);
                }
            });
        }
    }
    // Handler and module are both kept, so that OnDispose can take this same handler off the
    // module it was added to.
    domainHandler_ = BattleLogic::Event<int>::Handler([weak](int changed) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnDomainDataChanged(changed);
    });
    if (auto domains = Modules::IfAny(&Modules::DomainModule)) {
        domains->onDomainDataChanged.AddListener(domainHandler_);
        domains_ = domains;
    }
}

void DomainItem::OnBind() {
    auto domains = Modules::IfAny(&Modules::DomainModule);
    // Without a module the domain counts as ruins.
    state = domains ? domains->CheckDomain(type) : DomainState::Ruins;
    if (!wrapper) return;
    const bool ruins = state == DomainState::Ruins;
    // A ruined domain of type 10 or above shows neither tip nor ruins, and its building is hidden
    // as well.
    DomainItemActive(wrapper->Tip, ruins && type < 10);
    if (wrapper->Tip)
        if (auto* tip = eng::LayoutRect::of(*wrapper->Tip)) {
            float height = 0;
            if (auto* bg = ZRObjectFinder::FindChild(gameObject.get(), "bg"))
                if (auto* r = eng::LayoutRect::of(*bg)) height = r->rect().height;
            // Half the background's height: 120 gives y = 60, and a missing background gives 0.
            tip->set_anchored_position({0, height / 2});
        }
    DomainItemActive(wrapper->GO_building, !ruins);
    DomainItemActive(wrapper->GO_ruins, ruins && type < 10);
    if (item && !IsNone(item)) {
        item->type = type;
        // The look takes its type as a field, not as a bind argument.
        eng::guarded("DomainItem look", [&] { item->Bind(eng::rt::Args{}); });
    }
    if (ui && !IsNone(ui)) {
        std::shared_ptr<UIBase> rect = item && !IsNone(item) ? std::static_pointer_cast<UIBase>(item) : nullptr;
        eng::guarded("DomainItem overlay", [&] { ui->Bind(eng::rt::Args{type, rect, true, false}); });
    }
    const bool working = state == DomainState::Work;
    if (working) {
        if (wrapper->GO_drops && wrapper->GO_building)
            wrapper->GO_drops->transform().set_local_position(wrapper->GO_building->transform().local_position());
        auto data = domains ? domains->FindData(type) : nullptr;
        info = data ? domains->Get(type, data->level) : nullptr;
        if (!info) eng::log::warning("DomainItem " + std::to_string(type) + ": no level row; its drops show no image");
        for (const auto& image : images)
            if (image && !IsNone(image)) image->set_url(info ? info->drop : "");
        ShowDropsLoop();
    }
    // Hidden first, so that a new bind starts from none and shows just the drops counted below.
    for (const auto& image : images) DomainItemShowDrop(image, false);
    gameObject->transform().set_sibling_index(type - 1);
    completed0 = true;
    if (!working) return;
    const int64_t start = domains && domains->data ? domains->data->start_time : 0;
    const int64_t elapsed = RpcClient::inst()->ServerTime() - start;
    // The cap limits how far the loop below runs through the images. A server time before the
    // start gives a negative value, which counts as 0. Otherwise whole steps count: with a step of
    // 600 s, 1500 s gives index 2 and shows drops 0 and 1.
    if (elapsed >= kAllDropsSeconds)
        index = kDrops;
    else
        index = elapsed < kDropSeconds ? 0 : static_cast<int>(elapsed / kDropSeconds);
    for (int i = 0; i < index; ++i) DomainItemShowDrop(images[static_cast<size_t>(i)], true);
}

void DomainItem::OnUpdate(float) { ShowDropsLoop(); }

void DomainItem::ShowDropsLoop() {
    if (state != DomainState::Work || !completed0) return;
    completed0 = false;
    // With all drops out this returns with `completed0` cleared, so later frames stop at the test
    // above until OnBind sets the flag again.
    if (index > kDrops - 1) return;
    // An interval of 30 in the level row means 300 s; without a row, or with an interval of 0,
    // this default holds.
    int wait = kDropSeconds;
    if (!info)
        eng::log::warning("DomainItem " + std::to_string(type) + ": no level row; a drop every 600 s");
    else if (info->interval != 0)
        wait = info->interval * 10;
    std::weak_ptr<DomainItem> weak = std::static_pointer_cast<DomainItem>(shared_from_this());
    step_ = eng::tween::sequence();
    step_->append_interval(static_cast<float>(wait));
    step_->append_callback([weak] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // Tested again, because a bind during the wait can have moved `index` to the end.
        if (self->index < kDrops) DomainItemShowDrop(self->images[static_cast<size_t>(self->index)], true);
        ++self->index;
    });
    step_->on_complete([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->completed0 = true;
    });
}

void DomainItem::OnClick() {
    if (state == DomainState::Ruins) {
        AlertManager::ShowMini(LANG(464), 1.7f);
        return;
    }
    eng::rt::Args args{type};
    UIUtils::ShowBlur(Dialogs::AdventureResBuildingDialog(), &args);
}

void DomainItem::OnDomainDataChanged(int changed) {
    // The event carries the type of the domain that changed, so items of other types ignore it.
    if (changed == type) OnBind();
}

void DomainItem::OnDispose() {
    if (auto domains = domains_.lock()) domains->onDomainDataChanged.RemoveListener(domainHandler_);
    domains_.reset();
    // Killed so that a waiting step does not go on after the item is disposed of.
    if (step_) step_->kill();
    step_ = nullptr;
}
