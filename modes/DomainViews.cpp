/*
 * Runs a domain's map tile and its small windows. A data change makes the tile reload its record,
 * its level row and the parsed cost, switch between the idle and work visuals and recompute the
 * upgrade badge; a resource change recomputes the badge only if that resource is part of the cost.
 * The popup's buttons open the dispatch or building dialog for the domain's type. The progress
 * window closes once its animation has ended and Finished has been called, in either order.
 */
#include "modes/DomainViews.h"

#include <fmt/format.h>

#include "battle/BattleModule.h"
#include "engine/log.h"
#include "framework/CallRecord.h"
#include "framework/CompositeFormat.h"
#include "framework/Modules.h"
#include "modes/ModeDialogs.h"
#include "modes/adventure/AdventureResBuildingDialog.h"
#include "modes/domain/DomainWidgets.h"
#include "player/ResourceInfo.h"
#include "player/ResourceModule.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {

// The registered module, or none (a screen shown outside a session).
template <class T>
std::shared_ptr<T> DomainViewModule() {
    // Turns a standard exception from the lookup into a null pointer, so callers test the result
    // instead of catching.
    try {
        return Modules::Get<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------- Domain

void Domain::OnCreate() {
    TileElement::OnCreate();
    records.clear();
    std::weak_ptr<Domain> weak = std::static_pointer_cast<Domain>(shared_from_this());
    // Captures a weak pointer so that the subscription does not keep the tile alive, and a call
    // that comes after it is gone does nothing.
    domainHandler_ = BattleLogic::Event<int>::Handler([weak](int changed) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnDomainDataChanged(changed);
    });
    if (auto domains = DomainViewModule<DomainModule>()) {
        domains->onDomainDataChanged.AddListener(domainHandler_);
        // The module is remembered so that OnDispose unsubscribes from the same instance, without
        // a new lookup.
        domains_ = domains;
    }
    if (auto resources = DomainViewModule<ResourceModule>()) {
        resources->onChanged += ENG_METHOD(this, Domain::OnResourceChanged);
        resources_ = resources;
    }
}

// Binding takes the data-change path with the tile's own type, which always passes the filter
// there and fills the initial state.
void Domain::OnBind() { OnDomainDataChanged(type); }

void Domain::OnDispose() {
    // A module that has already gone away fails the lock and needs no unsubscribing.
    if (auto domains = domains_.lock()) domains->onDomainDataChanged.RemoveListener(domainHandler_);
    if (auto resources = resources_.lock()) resources->onChanged -= ENG_METHOD(this, Domain::OnResourceChanged);
    domains_.reset();
    resources_.reset();
}

void Domain::OnDomainDataChanged(int changed) {
    // The event carries the type that changed, and tiles of other types ignore it.
    if (changed != type) return;
    // Asked each time: a bind may come before the element's creation hooks ran.
    auto domains = DomainViewModule<DomainModule>();
    domain = domains ? domains->FindData(changed) : nullptr;
    // Everything derived from the old record is reset first, so a missing record or row leaves no
    // stale cost behind.
    records.clear();
    config = nullptr;
    badCost_ = false;
    if (domain && domains) {
        config = domains->Get(domain->type, domain->level);
        if (!config) {
            eng::log::warning(fmt::format("Domain {}: no level row for level {}; no badge", type, domain->level));
        } else if (auto res = config->conditions.find("res"); res != config->conditions.end()) {
            // A row without a "res" entry has no cost and can still show the badge. A cost that
            // does not parse sets badCost_, which keeps the badge off until the next reload.
            if (auto parsed = ResRecord::GetRecordsByStr(res->second)) {
                records = std::move(*parsed);
            } else {
                badCost_ = true;
                eng::log::warning(fmt::format("Domain {}: the cost \"{}\" is no list of triples; no badge", type, res->second));
            }
        }
    }
    // Without the module the state falls back to Ruins, which hides both the idle and the work
    // visuals.
    const DomainState state = domains ? domains->CheckDomain(changed) : DomainState::Ruins;
    if (idle) idle->set_active(state == DomainState::Idle);
    if (work) work->set_active(state == DomainState::Work);
    // Comes last because the check reads the domain, config and badCost_ set above.
    ShowBadge();
}

void Domain::OnResourceChanged(const ResourceModel& model) {
    for (const ResRecord& r : records)
        if (r.type == model.r_type && r.id == model.r_id) {
            // One match is enough, since ShowBadge checks the whole cost again.
            ShowBadge();
            return;
        }
}

void Domain::ShowBadge() {
    if (reddot) reddot->set_active(CheckLevelupConditions());
}

// Tells whether the next upgrade is possible. A condition the row lacks counts as met, but a
// condition whose module is absent counts as unmet. With a maximum level of 5, a level 3 domain
// passes if its battle is won and its cost is covered, while a level 5 domain fails before either
// is looked at.
bool Domain::CheckLevelupConditions() const {
    auto domains = DomainViewModule<DomainModule>();
    if (!domain || !config || !domains || badCost_) return false;
    if (domain->level == domains->GetMaxLevel(domain->type)) return false;
    if (auto battle = config->conditions.find("battle"); battle != config->conditions.end()) {
        auto battles = DomainViewModule<BattleModule>();
        if (!battles || !battles->CheckAdvBattlePassed(battle->second)) return false;
    }
    if (auto res = config->conditions.find("res"); res != config->conditions.end()) {
        auto resources = DomainViewModule<ResourceModule>();
        if (!resources || !resources->CheckResourceEnough(res->second)) return false;
    }
    return true;
}

void Domain::OnProductChanged(float old, float current) {
    eng::Transform* parent = transform ? transform->parent() : nullptr;
    auto domains = DomainViewModule<DomainModule>();
    if (!parent || !domains) return;
    // The cast below drops the fraction: 10 to 15.5 gives 5.5 and shows 5 after a plus sign, while
    // 15 to 12 shows -3 after a space, the minus coming from the number.
    const float change = current - old;
    const std::string text =
        std::string(change > 0 ? "+" : " ") +
        CompositeFormat::Format(LANG(1129), {std::to_string(static_cast<int>(change))});
    // The row stays null when the tile has no record; the text is still passed on.
    auto row = domain ? domains->Get(type, domain->level) : nullptr;
    domain_widgets::ShowYield(*parent, row.get(), text);
}

// ---------------------------------------------------------------- DomainPopupUI

void DomainPopupUI::OnCreate() {
    std::shared_ptr<UIWrapper::UIWrapper_DomainPopupUI> wrapper;
    // If binding fails inside the guard, wrapper stays null and no button is wired.
    eng::guarded("DomainPopupUI", [&] { wrapper = UIWrapper::UIWrapper_DomainPopupUI::BindValue(*gameObject); });
    if (!wrapper) return;
    std::weak_ptr<DomainPopupUI> weak = std::static_pointer_cast<DomainPopupUI>(shared_from_this());
    if (auto b = wrapper->dispatchBtn.lock(); b && !IsNone(b))
        b->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnDispatch();
        });
    if (auto b = wrapper->upgradeBtn.lock(); b && !IsNone(b))
        b->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnUpgrade();
        });
}

void DomainPopupUI::OnDispatch() {
    if (auto dialog = Dialogs::DomainDispatchDialog()) {
        eng::rt::Args args{type};
        UIUtils::ShowBlur(dialog, &args);
    }
    // The popup is hidden even when no dialog could be obtained.
    UIRoot::HidePopup();
}

void DomainPopupUI::OnUpgrade() {
    if (auto dialog = Dialogs::AdventureResBuildingDialog()) {
        // The domain type is the only argument, at position 0.
        eng::rt::Args args{type};
        UIUtils::ShowBlur(dialog, &args);
    }
    UIRoot::HidePopup();
}

void Domain::RegisterMembers(eng::rt::ClassBuilder<Domain>& c) {
    c.field("type", &Domain::type);
    c.field("idle", &Domain::idle);
    c.field("work", &Domain::work);
    c.field("reddot", &Domain::reddot);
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

void DomainUpstarDialog::RegisterMembers(eng::rt::ClassBuilder<DomainUpstarDialog>&) {
    UIParamAttribute::Mark(0, &DomainUpstarDialog::type, "type");
    UIParamAttribute::Mark(1, &DomainUpstarDialog::imagePath, "imagePath");
    UIParamAttribute::Mark(2, &DomainUpstarDialog::starAddition, "starAddition");
}

void RegisterDomainViewClasses() {
    eng::rt::register_class<Domain>();
    eng::rt::register_class<DomainUI>();
    eng::rt::register_class<DomainPopupUI>();
    eng::rt::register_class<DomainProgressUI>();
}

void DomainProgressUI::OnBind() {
    // A second bind reuses the loading alert already held, so one id is enough to hide it.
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

// Called from both Finished and the end of the animation; the first call finds the other flag
// unset and returns. closing_ is set before Dispose so that a repeated call cannot close twice.
void DomainProgressUI::TryClose() {
    if (!finished || !animationOver || closing_) return;
    closing_ = true;
    AlertManager::HideLoading(uuid);
    Dispose();
}

void DomainProgressUI::OnDispose() {
    // Stops the pending callbacks when the window is disposed before the animation ends; the
    // loading alert is released on that path too.
    if (sequence_) sequence_->kill();
    AlertManager::HideLoading(uuid);
}
