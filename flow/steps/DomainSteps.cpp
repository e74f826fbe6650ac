/*
 * Keeps map units tied to the domain module and runs the steps that occupy or inspect a domain.
 * Show binds the step to its runner, creates the hint or badge, refreshes it once and then
 * subscribes, so that module events and direct refreshes both pass through OnDomainDataChanged.
 * Occupying asks the module to advance the domain while a progress view plays; the answer sets the
 * step's status, and the closing view opens the follow-up dialog. Checking shows a popup and
 * succeeds once that is disposed. Callbacks handed to the module and the views test a token of
 * life_ before they touch the step.
 */
#include "flow/steps/DomainSteps.h"

#include "engine/log.h"
#include "flow/DomainViews.h"
#include "flow/FlowHooks.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowManager.h"
#include "flow/core/keys.h"
#include "flow/steps/StepRunner.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "tilemap/MapHooks.h"
#include "tilemap/TileUnitItem.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/core/UIDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIImage.h"

std::string OccupyDomainNode::Command = flow_keys::kOccupyDomain;
std::string CheckDomainNode::Command = flow_keys::kCheckDomain;
std::string MapOccupyNode::Command = flow_keys::kMapOccupy;

void OccupyDomainNode::RegisterMembers(eng::rt::ClassBuilder<OccupyDomainNode>& c) {
    c.static_field("Command", &OccupyDomainNode::Command);
}
void CheckDomainNode::RegisterMembers(eng::rt::ClassBuilder<CheckDomainNode>& c) {
    c.static_field("Command", &CheckDomainNode::Command);
}
void MapOccupyNode::RegisterMembers(eng::rt::ClassBuilder<MapOccupyNode>& c) {
    c.static_field("Command", &MapOccupyNode::Command);
}

void RegisterDomainStepClasses() {
    eng::rt::register_class<OccupyDomainNode>();
    eng::rt::register_class<CheckDomainNode>();
    eng::rt::register_class<MapOccupyNode>();
}

// A failed module lookup arrives as an exception; turning it into null lets callers such as
// Subscribe and OnDomainDataChanged treat a missing module as an ordinary case with a pointer
// test.
std::shared_ptr<DomainModule> LoadedDomains() {
    try {
        return Modules::Get<DomainModule>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {

// Falls back to a default rect when the runner has no content or no layout rect, so callers can
// compute offsets from it without testing first.
eng::Rect ContentRect(FlowBaseItem& runner) {
    if (UIBase* c = runner.content())
        if (eng::LayoutRect* r = c->rectTransform()) return r->rect();
    return {};
}

}  // namespace

// ---------------------------------------------------------------- both kinds

DomainStepBase::DomainStepBase() {
    // The handler is built once and kept as a member because RemoveListener needs the same handler
    // that AddListener got. It captures this, so the token is tested before the step is touched.
    const auto alive = life_.Token();
    handler_ = BattleLogic::Event<int>::Handler([this, alive](int changed) {
        if (StepRun::Current(alive)) OnDomainDataChanged(changed);
    });
}

FlowBaseItem* DomainStepBase::item() const { return AliveRunner(item_); }

// A runner that is not a FlowBaseItem, or one without a unit, leaves uid empty. Show calls this
// first, since the refresh that follows looks ownership up by uid and finds the content through
// item().
void DomainStepBase::Bind(IStepRunner* runner) {
    auto* base = dynamic_cast<FlowBaseItem*>(runner);
    item_ = WeakRunner(base);
    TileUnitItem* unit = base ? base->unit() : nullptr;
    uid = unit ? unit->uid() : std::string();
}

void DomainStepBase::Subscribe() {
    auto module = LoadedDomains();
    // The flag keeps the handler registered at most once when Show runs again before a Hide. With
    // no module loaded it stays false, so a later Show can still subscribe.
    if (!module || subscribed_) return;
    module->onDomainDataChanged.AddListener(handler_);
    subscribed_ = true;
}

void DomainStepBase::Unsubscribe() {
    auto module = LoadedDomains();
    if (module && subscribed_) module->onDomainDataChanged.RemoveListener(handler_);
    // Cleared even when the module is no longer loaded; otherwise the next Show would take itself
    // for subscribed and never listen to the module loaded by then.
    subscribed_ = false;
}

void DomainStepBase::OnDomainDataChanged(int changed) {
    // Callers inside the step pass their own type to force a refresh. For a step of type 3, an
    // event for 5 stops here, while 3 goes on.
    if (changed != type) return;
    auto module = LoadedDomains();
    const bool owned = module && module->Contains(uid);
    // Ownership is looked up by unit, the state by type, and the state is asked for only when the
    // unit is owned. An owned working domain binds (true, true), an owned one in another state
    // (false, true), and an unowned one or a missing module (false, false).
    const bool working = owned && module->CheckDomain(type) == DomainState::Work;
    if (FlowBaseItem* runner = item())
        if (UIBase* content = runner->content()) content->Bind(eng::rt::Args{working, owned});
    ShowOwned(owned);
}

// ---------------------------------------------------------------- occupation

OccupyDomainNode::OccupyDomainNode() : uuid(ZRUtils::UUID()) {}

void OccupyDomainNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    // The id generated in the constructor is the fallback, so a step whose data carries no uuid
    // still has one to write out.
    uuid = LogicUtils::TryGetString(reader, "uuid", uuid);
    type = LogicUtils::TryGetInt(reader, "type", 0);
    flag = LogicUtils::TryGetInt(reader, "flag", 0);
}

eng::Json OccupyDomainNode::Write() const {
    eng::Json j = WriteBase();
    j["uuid"] = uuid;
    j["type"] = type;
    j["flag"] = flag;
    return j;
}

// The hint must exist before the refresh near the end, because ShowOwned switches it off at once
// if the unit is already owned. With flag 0 no hint is made and ShowOwned has nothing to switch.
void OccupyDomainNode::Show(IStepRunner* runner) {
    Bind(runner);
    wrapper = nullptr;
    FlowBaseItem* base = item();
    if (flag != 0 && base && base->transform) {
        wrapper = UIWrapper::UIWrapper_CommonUI::CreateWrapper(base->transform.get());
        if (wrapper && wrapper->gameObject) {
            const char* sprite = flag == 1 ? "map_explain_sword_1" : "map_explain_hammer";
            if (eng::Transform* image = wrapper->gameObject->transform().find("Image_tips")) {
                auto widget = HotGameObjectExt::GetHotComponent<UIImage>(image->owner());
                if (!IsNone(widget)) widget->set_url(std::string("Hook/") + sprite);
            }
            // Places the hint 30 above the content's upper half: content 200 high gives 200 / 2 +
            // 30 = 130.
            if (auto* rect = eng::LayoutRect::of(*wrapper->gameObject))
                rect->set_anchored_position({0, ContentRect(*base).height / 2 + 30});
        }
    }
    OnDomainDataChanged(type);
    Subscribe();
}

void OccupyDomainNode::Hide(IStepRunner*) { Unsubscribe(); }

void OccupyDomainNode::ShowOwned(bool owned) {
    if (wrapper && wrapper->gameObject) wrapper->gameObject->set_active(!owned);
}

void OccupyDomainNode::OnStart(IStepRunner* runner) {
    failed_ = false;
    auto module = LoadedDomains();
    if (!module) {
        eng::log::error("占领建筑: no domain module");
        status = EStatus::FAIL;
        return;
    }
    // Read before the request goes out, because OnProgressClosed uses the presence of a record to
    // tell an advance from a first occupation.
    record_ = module->FindData(type);
    if (record_) starAddtion = module->GetDomainStarAddition(record_->star);

    auto* base = dynamic_cast<FlowBaseItem*>(runner);
    std::shared_ptr<DomainProgressUI> progress;
    if (base && base->transform) {
        try {
            progress = UIUtils::CreateUIElementWithParams<DomainProgressUI>(base->transform.get(),
                                                                            DomainProgressUI::kPath, {type});
        } catch (const eng::Exception& e) {
            eng::log::error(e.full_text());
        }
    }
    progress_ = progress;
    if (progress) {
        // Fitted to the content's width, keeping its aspect ratio.
        eng::LayoutRect* rect = progress->rectTransform();
        const float width = ContentRect(*base).width;
        // The width test also guards the division below. A view of 600 by 200 over content 300
        // wide becomes 300 by 200 * (300 / 600) = 100.
        if (rect && rect->size_delta().x > 0) {
            const eng::Vec2 size = rect->size_delta();
            rect->set_size_delta({width, size.y * (width / size.x)});
        }
        const auto alive = life_.Token();
        // Held weakly, since a shared pointer inside the view's own event could keep the view
        // alive.
        std::weak_ptr<DomainProgressUI> weakView = progress;
        progress->onDispose.AddListener(UIBase::VoidEvent::Handler([this, alive, weakView] {
            // Only a view that closed itself leads on; one torn down with the map does not.
            auto view = weakView.lock();
            if (StepRun::Current(alive) && view && view->finished && view->animationOver) OnProgressClosed();
        }));
    }

    FlowBaseItem* running = FlowManager::current();
    TileUnitItem* unit = running ? running->unit() : nullptr;
    // The running flow's unit takes precedence over uid, because a shared step may have been shown
    // last by another runner. uid serves only when no running unit is found.
    const std::string runningUid = unit ? unit->uid() : uid;
    const auto alive = life_.Token();
    auto finish = [this] {
        if (auto view = progress_.lock(); view && !IsNone(view)) view->Finished();
    };
    // One of the two callbacks decides the step's status, which OnUpdate merely passes on. Success
    // does not wait for the progress view, so OnProgressClosed can run after the step has already
    // succeeded.
    module->AdvanceDomain(
        type, runningUid, ZRCallBackobject([this, alive, finish](const eng::Json&) {
            if (!StepRun::Current(alive)) return;
            status = EStatus::SUCCESS;
            OnDomainDataChanged(type);
            finish();
        }),
        ZRCallBackString([this, alive, finish](const std::string& error) {
            if (!StepRun::Current(alive)) return;
            // A domain that already exists counts as success. Dropping the record makes the
            // closing view lead to the building dialog instead of the star dialog, and the
            // guidance entry goes only if it is on top.
            if (error == domain_commands::domain_advance::kExisted) {
                if (MapGuidance::TopStepId() == kGuidanceStep) MapGuidance::DropTop();
                status = EStatus::SUCCESS;
                record_ = nullptr;
                finish();
                return;
            }
            // The progress view holds an input-blocking mask until told Finished.
            failed_ = true;
            // The failure flag has to be set before this call: closing the view can lead to
            // OnProgressClosed, which would otherwise open a dialog for a request that failed.
            finish();
            status = EStatus::FAIL;
        }));
}

// Chooses the follow-up: nothing after a failure, the building dialog when there was no earlier
// record, and otherwise the star dialog, which can lead on to the building dialog when hidden.
void OccupyDomainNode::OnProgressClosed() {
    if (failed_) return;
    if (!record_) {
        if (auto dialog = FlowHooks::Dialog("AdventureResBuildingDialog")) {
            eng::rt::Args args{type};
            UIUtils::ShowBlur(dialog, &args);
        }
        return;
    }
    auto upstar = FlowHooks::Dialog("DomainUpstarDialog");
    if (!upstar) return;
    const std::shared_ptr<DomainData> before = record_;
    std::string image;
    if (FlowBaseItem* runner = item())
        if (Flow* flow = runner->flow()) image = flow->image;
    const int domainType = type;
    // Captures the record and the type by value and not the step, so the handler works even if the
    // step is gone or has started another run. The building dialog follows only if the domain is
    // idle at that moment.
    upstar->onHide.AddListener(UIBase::VoidEvent::Handler([before, domainType] {
        auto module = LoadedDomains();
        if (!module || module->CheckDomain(before->type) != DomainState::Idle) return;
        if (auto dialog = FlowHooks::Dialog("AdventureResBuildingDialog")) {
            eng::rt::Args args{domainType};
            UIUtils::Show(dialog, &args);
        }
    }));
    eng::rt::Args args{type, image, starAddtion};
    UIUtils::ShowBlur(upstar, &args);
}

// ---------------------------------------------------------------- check

void CheckDomainNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    type = LogicUtils::TryGetInt(reader, "type", 0);
}

eng::Json CheckDomainNode::Write() const {
    eng::Json j = WriteBase();
    j["type"] = type;
    return j;
}

void CheckDomainNode::Show(IStepRunner* runner) {
    Bind(runner);
    ui = nullptr;
    if (FlowBaseItem* base = item(); base && base->transform) {
        try {
            ui = UIUtils::CreateUIElementWithParams<DomainUI>(
                base->transform.get(), DomainUI::kPath,
                {type, std::static_pointer_cast<FlowBaseItem>(base->shared_from_this()), false, false});
        } catch (const eng::Exception& e) {
            // A badge that cannot be made is only logged: ui stays null, ShowOwned skips it, and
            // the runner's content is still refreshed below.
            eng::log::error(e.full_text());
        }
    }
    OnDomainDataChanged(type);
    Subscribe();
}

void CheckDomainNode::Hide(IStepRunner*) { Unsubscribe(); }

// The reverse of the occupation hint: the badge is visible only while the unit is owned.
void CheckDomainNode::ShowOwned(bool owned) {
    if (ui && !IsNone(ui) && ui->gameObject) ui->gameObject->set_active(owned);
}

void CheckDomainNode::OnStart(IStepRunner*) {
    FlowBaseItem* running = FlowManager::current();
    if (!running || !running->transform) {
        eng::log::error("查看领地: no running flow");
        status = EStatus::FAIL;
        return;
    }
    std::shared_ptr<DomainPopupUI> popup;
    try {
        popup = UIUtils::CreateUIElementWithParams<DomainPopupUI>(running->transform.get(), DomainPopupUI::kPath,
                                                                  {type});
    } catch (const eng::Exception& e) {
        eng::log::error(e.full_text());
        // Without a popup there is no dispose event to end the step, so it has to fail here.
        status = EStatus::FAIL;
        return;
    }
    if (eng::LayoutRect* rect = popup->rectTransform())
        rect->set_anchored_position({0, ContentRect(*running).height / 2 + 130});
    const auto alive = life_.Token();
    // Attached before the popup is shown, so that even an immediate close ends the step.
    popup->onDispose.AddListener(UIBase::VoidEvent::Handler([this, alive] {
        if (StepRun::Current(alive)) status = EStatus::SUCCESS;
    }));
    UIRoot::ShowPopup(popup);
}

// Passing the step's own type gets past the filter, so content and badge are refreshed after the
// visit even if no change event came.
void CheckDomainNode::OnEnd() { OnDomainDataChanged(type); }

// ---------------------------------------------------------------- map occupation

void MapOccupyNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    mapId = LogicUtils::TryGetString(reader, "mapId", "");
}

eng::Json MapOccupyNode::Write() const {
    eng::Json j = WriteBase();
    j["mapId"] = mapId;
    return j;
}
