/*
 * Shows domain buildings, their overlays and the idle-reward widget from the data of DomainModule.
 * The building and its overlay listen to the module's change event, compare its number with their
 * own type and then refresh state objects, badge and progress. The reward widget and its cargo
 * take no such event: they compute the elapsed time anew at each update. The popup only opens
 * dialogs, and the progress circle closes once its animation has ended and Finished has been
 * called. Modules are looked up at the time of use, and a missing one leads to a plain default
 * such as no badge or zero elapsed time.
 */
#include "flow/DomainViews.h"

#include <algorithm>
#include <fmt/format.h>

#include "battle/BattleModule.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/anim_events.h"
#include "engine/random.h"
#include "engine/ui/slider.h"
#include "flow/core/FlowManager.h"
#include "net/RpcClient.h"
#include "presentation/audio/AudioManager.h"
#include "tilemap/TilemapDialog.h"
#include "ui/anim/UIUtilities.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "framework/LogicUtils.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "ui/effects/FlyEffectController.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "engine/tween/shortcuts.h"
#include "framework/ZRUtilTime.h"
#include "player/ResourceData.h"
#include "framework/CallRecord.h"
#include "framework/CompositeFormat.h"
#include "framework/Modules.h"
#include "flow/DomainWidgets.h"
#include "flow/FlowHooks.h"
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
    // Modules::Get reports a missing module by throwing; turning that into null lets callers
    // handle it with a simple test.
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
    // The handler holds the element weakly, so the module's listener list does not keep it alive,
    // and an event that comes after its end does nothing.
    std::weak_ptr<Domain> weak = std::static_pointer_cast<Domain>(shared_from_this());
    domainHandler_ = BattleLogic::Event<int>::Handler([weak](int changed) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnDomainDataChanged(changed);
    });
    if (auto domains = DomainViewModule<DomainModule>()) {
        domains->onDomainDataChanged.AddListener(domainHandler_);
        // Remembers the very module that was subscribed to, so OnDispose unsubscribes from that
        // one even if a lookup would by then give another or none.
        domains_ = domains;
    }
    if (auto resources = DomainViewModule<ResourceModule>()) {
        resources->onChanged += ENG_METHOD(this, Domain::OnResourceChanged);
        resources_ = resources;
    }
}

// Passing the element's own type gets through the filter in OnDomainDataChanged, so a bind does
// the same full refresh as a change event.
void Domain::OnBind() { OnDomainDataChanged(type); }

void Domain::OnDispose() {
    // The modules are held weakly; if one is already gone, its listener list went with it and
    // there is nothing to remove.
    if (auto domains = domains_.lock()) domains->onDomainDataChanged.RemoveListener(domainHandler_);
    if (auto resources = resources_.lock()) resources->onChanged -= ENG_METHOD(this, Domain::OnResourceChanged);
    domains_.reset();
    resources_.reset();
}

void Domain::OnDomainDataChanged(int changed) {
    // The event is raised for other domains too; only the one with this element's type matters
    // here.
    if (changed != type) return;
    // Asked each time: a bind may come before the element's creation hooks ran.
    auto domains = DomainViewModule<DomainModule>();
    domain = domains ? domains->FindData(changed) : nullptr;
    records.clear();
    config = nullptr;
    // Cost, row and error flag are all reset before the new lookup, so nothing of the former level
    // survives when the domain or its row is not found.
    badCost_ = false;
    if (domain && domains) {
        config = domains->Get(domain->type, domain->level);
        if (!config) {
            eng::log::warning(fmt::format("Domain {}: no level row for level {}; no badge", type, domain->level));
        } else if (auto res = config->conditions.find("res"); res != config->conditions.end()) {
            // The parsed cost serves only to tell which resource changes concern the badge. A cost
            // that cannot be parsed leaves records empty and sets badCost_, which makes
            // CheckLevelupConditions answer false.
            if (auto parsed = ResRecord::GetRecordsByStr(res->second)) {
                records = std::move(*parsed);
            } else {
                badCost_ = true;
                eng::log::warning(fmt::format("Domain {}: the cost \"{}\" is no list of triples; no badge", type, res->second));
            }
        }
    }
    // Without the module the state counts as Ruins, which switches both the idle and the work
    // object off.
    const DomainState state = domains ? domains->CheckDomain(changed) : DomainState::Ruins;
    if (idle) idle->set_active(state == DomainState::Idle);
    if (work) work->set_active(state == DomainState::Work);
    ShowBadge();
}

// Recomputes the badge only when the changed resource is part of the upgrade cost. One match is
// enough, since ShowBadge checks the whole cost again.
void Domain::OnResourceChanged(const ResourceModel& model) {
    for (const ResRecord& r : records)
        if (r.type == model.r_type && r.id == model.r_id) {
            ShowBadge();
            return;
        }
}

void Domain::ShowBadge() {
    if (reddot) reddot->set_active(CheckLevelupConditions());
}

// Goes from general to specific and stops at the first failure: data present, level below the
// maximum, battle passed, resources enough. A condition the row does not name counts as met, but
// one that is named and whose module is missing counts as failed.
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

// Builds the floating text for a change of yield. The cast cuts towards zero: from 10 to 12.5 the
// change is 2.5, giving a "+" and the number 2. For a drop of 3 the prefix is a space, because the
// number -3 brings its own sign.
void Domain::OnProductChanged(float old, float current) {
    eng::Transform* parent = transform ? transform->parent() : nullptr;
    auto domains = DomainViewModule<DomainModule>();
    if (!parent || !domains) return;
    const float change = current - old;
    const std::string text =
        std::string(change > 0 ? "+" : " ") +
        CompositeFormat::Format(LANG(1129), {std::to_string(static_cast<int>(change))});
    // Without domain data the row is null and is handed on as such.
    auto row = domain ? domains->Get(type, domain->level) : nullptr;
    domain_widgets::ShowYield(*parent, row.get(), text);
}

// ---------------------------------------------------------------- DomainUI

void DomainUI::OnCreate() {
    // If the bind yields nothing, wrapper stays null; the methods below test it before they touch
    // a widget.
    eng::guarded("DomainUI", [&] { wrapper = UIWrapper::UIWrapper_DomainUI::BindValue(*gameObject); });
    std::weak_ptr<DomainUI> weak = std::static_pointer_cast<DomainUI>(shared_from_this());
    domainHandler_ = BattleLogic::Event<int>::Handler([weak](int changed) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnDomainDataChanged(changed);
    });
    if (auto domains = DomainViewModule<DomainModule>()) {
        domains->onDomainDataChanged.AddListener(domainHandler_);
        domains_ = domains;
    }
}

// Loads the award icon, places the parts around the building, refreshes the state and at last
// allows the progress cycle to start. Without domain data it returns early and the overlay stays
// as it was.
void DomainUI::OnBind() {
    auto domains = DomainViewModule<DomainModule>();
    domain = domains ? domains->FindData(type) : nullptr;
    if (!domain) return;
    info = domains->Get(domain->type, domain->level);
    // Cleared first, so a rebind to a level without an award does not keep the former icon path.
    imgPath.clear();
    if (info && !info->certainAwardRes.empty())
        eng::guarded("DomainUI produce", [&] {
            // Only the first award of the preview gives the icon; a missing path becomes empty.
            if (auto awards = PlayerResManager::PreviewAwardByAwardStr(info->certainAwardRes); awards && !awards->empty() && awards->front())
                imgPath = awards->front()->GetMiniImgPath().value_or("");
        });
    if (!wrapper) return;
    for (const auto& image : {wrapper->Image_icon, wrapper->Image_resicon})
        if (image) ZRResourcesHelper::LoadSpriteToImage(image.get(), "CommonAtlas", imgPath);
    eng::Rect rect{};
    if (contentRT)
        if (eng::LayoutRect* r = contentRT->rectTransform()) rect = r->rect();
    // Both parts sit 30 above half the content's height: a height of 200 puts them at 130. Without
    // a content rectangle the height is 0 and they land at 30.
    for (const auto& go : {wrapper->GO_progress, wrapper->GO_dispatch})
        if (go)
            if (auto* r = eng::LayoutRect::of(*go)) r->set_anchored_position({0, rect.height * 0.5f + 30});
    if (auto label = wrapper->name.lock(); label && label->gameObject) {
        // Height plus y is the rectangle's top edge, so the name stands 20 above it: with height
        // 200 and y -100 it is placed at 120.
        if (auto* r = eng::LayoutRect::of(*label->gameObject)) r->set_anchored_position({0, rect.height + rect.y + 20});
        label->gameObject->set_active(on);
    }
    if (wrapper->GO_normal) wrapper->GO_normal->set_active(!on);
    OnDomainDataChanged(domain->type);
    // Set last, when info, imgPath and state are ready, because this flag lets the next OnUpdate
    // start a cycle that reads all three.
    completed0 = true;
}

void DomainUI::OnDomainDataChanged(int changed) {
    if (changed != type || !domain) return;
    auto domains = DomainViewModule<DomainModule>();
    if (!domains) return;
    // The level may have changed with the data, and the row carries the interval used by the next
    // cycle.
    info = domains->Get(domain->type, domain->level);
    state = domains->CheckDomain(changed);
    if (!wrapper) return;
    if (wrapper->GO_dispatch) wrapper->GO_dispatch->set_active(state != DomainState::Work);
    if (state != DomainState::Work) Play("GO_dispatch");
    // The bar needs both the Work state and the caller's wish to show progress; ShowTopInfo tests
    // the same two before it starts a cycle.
    if (wrapper->GO_progress) wrapper->GO_progress->set_active(state == DomainState::Work && showPrgress);
}

void DomainUI::OnUpdate(float) { ShowTopInfo(); }

void DomainUI::Play(const char* animState) {
    if (wrapper && wrapper->anim) wrapper->anim->play(animState);
}

// Starts one production cycle and returns; OnUpdate calls it every time, and completed0 lets it
// through only between cycles. The flag goes false here and true again in the sequence's last
// callback, so the next cycle begins with a freshly computed elapsed time. If the domain stops
// working meanwhile, the running sequence plays out and no new one follows.
void DomainUI::ShowTopInfo() {
    if (!showPrgress || state != DomainState::Work || !completed0 || !wrapper) return;
    completed0 = false;
    auto domains = DomainViewModule<DomainModule>();
    // With no module or data the start is 0, so the elapsed time is the whole Unix time and counts
    // as full.
    const int64_t start = domains && domains->data ? domains->data->start_time : 0;
    // The device clock may run behind the server's: no negative time.
    const int64_t elapsed = std::max<int64_t>(0, ZRUtilTime::TimeUnix() - start);
    const bool full = elapsed >= DomainModule::MAX_TIME;
    if (wrapper->GO_unfull) wrapper->GO_unfull->set_active(!full);
    if (wrapper->GO_full) wrapper->GO_full->set_active(full);
    if (full) {
        Play("GO_full");
        // No sequence runs while full, so the flag is set back at once and the test repeats at
        // each update; a newer start time then leads back to the normal bar.
        completed0 = true;
        return;
    }
    const int interval = info ? info->interval : 0;
    if (interval <= 0) {
        // No cycle to count: the bar stays hidden and nothing runs.
        if (wrapper->GO_progress) wrapper->GO_progress->set_active(false);
        if (!intervalLogged_) eng::log::warning(fmt::format("DomainUI {}: no positive interval; no progress", type));
        // The flag limits the warning to once per view. completed0 stays false on this path, so a
        // bind has to set it before another attempt is made.
        intervalLogged_ = true;
        return;
    }
    // The bar joins the cycle at its present point: with 250 seconds elapsed and an interval of
    // 100, p is 50, the fill starts at 0.5 and the rest runs for 50 seconds.
    const int64_t p = elapsed % interval;
    eng::Ref<eng::Image> bar = wrapper->Image_progress;
    if (bar) bar->set_fill_amount(static_cast<float>(p) / static_cast<float>(interval));
    std::weak_ptr<DomainUI> weak = std::static_pointer_cast<DomainUI>(shared_from_this());
    auto w = wrapper;
    if (w->GO_frame) w->GO_frame->set_active(true);
    if (w->GO_eff) w->GO_eff->set_active(false);
    cycle_ = eng::tween::sequence();
    // The fill's last write may come after the step that empties the bar.
    auto emptied = std::make_shared<bool>(false);
    if (bar) {
        // The getter and setter hold the image by reference handle and test it on each call, since
        // the image may be destroyed while the tween runs.
        auto fill = eng::tween::to<float>([bar] { return bar ? bar->fill_amount() : 0.0f; },
                                          [bar, emptied](float v) {
                                              if (bar && !*emptied) bar->set_fill_amount(v);
                                          },
                                          kFillTo, static_cast<float>(interval - p));
        fill->set_ease(eng::tween::Ease::Linear);
        cycle_->append(fill);
    } else
        cycle_->append_interval(static_cast<float>(interval - p));
    // Ends the cycle: blocks further writes by the fill, empties the bar, then swaps the frame for
    // the effect with the award's icon on it. The flag is set before the view is tested, so the
    // block holds even when the view is gone.
    cycle_->append_callback([weak, bar, emptied] {
              *emptied = true;
              auto self = weak.lock();
              if (!self || IsNone(self) || !self->wrapper) return;
              auto& wr = *self->wrapper;
              if (bar) bar->set_fill_amount(0);
              for (const auto& image : {wr.EffectImg1, wr.EffectImg2})
                  if (image) ZRResourcesHelper::LoadSpriteToImage(image.get(), "CommonAtlas", self->imgPath);
              if (wr.GO_eff) wr.GO_eff->set_active(true);
              self->Play("GO_unfull");
              if (wr.GO_frame) wr.GO_frame->set_active(false);
          })
        .append_interval(kEffectSeconds)
        .append_callback([weak] {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->wrapper) return;
            if (self->wrapper->GO_eff) self->wrapper->GO_eff->set_active(false);
            if (self->wrapper->GO_frame) self->wrapper->GO_frame->set_active(true);
            // Icons fly only if the caller asked for them and the object is visible in the
            // hierarchy. The coroutine is started by name, so the name must match the one given in
            // RegisterMembers.
            if (self->playFly && self->gameObject && self->gameObject->active_in_hierarchy())
                self->StartCoroutine("IconFly");
            // Opens the gate for the next cycle, which the following OnUpdate starts if the domain
            // still works.
            self->completed0 = true;
        });
}

// Sends kFlyIcons icons one after another from the effect images towards a fixed point on the
// screen. It is a coroutine that pauses between icons, so several can be under way together, each
// with its own tween.
eng::Routine DomainUI::IconFly() {
    ZRTMCamera* map = ZRTileMapEngine::camera();
    camera = map ? map->tmCamera() : nullptr;
    eng::LayoutRect* own = rectTransform();
    if (!camera || !own || !wrapper || !wrapper->GO_unfull) co_return;
    const float width = eng::Screen::width();
    const eng::Vec3 q = camera->world_to_screen_point(transform->position());
    // A building outside the screen, or exactly on its edge, sends no icons.
    if (!(q.x > 0 && q.x < width && q.y > 0 && q.y < eng::Screen::height())) co_return;
    // Both coordinates come from the screen's width, as the design has them.
    eng::Vec3 target{};
    // On a screen 1000 wide this is the point 420, 50, turned into a world position on the plane
    // of the overlay's own rectangle.
    if (!eng::ui::screen_point_to_world_point_in_rectangle(*own, {0.42f * width, 0.05f * width}, camera, target)) co_return;
    target.z -= 1;
    for (int n = 1; n <= kFlyIcons; ++n) {
        // Tested again on each round, because the wait below gives other code time to change the
        // view.
        if (!wrapper || !wrapper->GO_unfull) co_return;
        eng::Ref<eng::SceneObject> icon = LogicUtils::CreatePrefab(wrapper->GO_unfull->transform(), Path);
        if (icon) {
            LogicUtils::ChangeLayerTo(&icon->transform(), std::string(ZRTMDefines::tileMapLayerName));
            auto& canvas = icon->require<eng::Canvas>();
            canvas.override_sorting = true;
            canvas.sorting_order = kFlySortingOrder;
            if (eng::Transform* child = icon->transform().find("icon"))
                if (auto* image = child->owner().get<eng::Image>())
                    ZRResourcesHelper::LoadSpriteToImage(image, "CommonAtlas", imgPath);
            // Odd icons start at the first effect image and even ones at the second, so the two
            // images take turns.
            const eng::Ref<eng::Image>& from = n % 2 == 1 ? wrapper->EffectImg1 : wrapper->EffectImg2;
            if (from) icon->transform().set_position(from->owner().transform().position());
            auto move = eng::tween::move(icon->transform(), target, kFlySeconds);
            // Each icon removes itself on arrival. The handle is tested because the icon may have
            // gone earlier together with its parent.
            move->on_complete([icon] {
                if (icon) eng::destroy_now(*icon);
            });
        }
        co_await eng::wait_seconds(kFlyGap);
    }
}

void DomainUI::OnDispose() {
    if (auto domains = domains_.lock()) domains->onDomainDataChanged.RemoveListener(domainHandler_);
    domains_.reset();
    // Stops the running cycle, so its callbacks do not go on working for a view that has been
    // disposed.
    if (cycle_) cycle_->kill();
    cycle_ = nullptr;
}

// ---------------------------------------------------------------- DomainPopupUI

void DomainPopupUI::OnCreate() {
    // Local on purpose of use: the wrapper is needed only to find the two buttons, and the click
    // handlers hold the popup weakly rather than the wrapper.
    std::shared_ptr<UIWrapper::UIWrapper_DomainPopupUI> wrapper;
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

// Opens the dispatch dialog with this domain's type as its argument. The popup is hidden in either
// case, also when no dialog is found.
void DomainPopupUI::OnDispatch() {
    if (auto dialog = FlowHooks::Dialog("DomainDispatchDialog")) {
        eng::rt::Args args{type};
        UIUtils::ShowBlur(dialog, &args);
    }
    UIRoot::HidePopup();
}

// Works like OnDispatch, with the building dialog in place of the dispatch dialog.
void DomainPopupUI::OnUpgrade() {
    if (auto dialog = FlowHooks::Dialog("AdventureResBuildingDialog")) {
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

void DomainUI::RegisterMembers(eng::rt::ClassBuilder<DomainUI>& c) {
    c.field("on", &DomainUI::on);
    // DomainUI starts this coroutine by the string "IconFly", so renaming one side alone would
    // break the start.
    c.method("IconFly", &DomainUI::IconFly);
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

void DomainProgressUI::OnCreate() {
    eng::guarded("DomainProgressUI", [&] { wrapper = UIWrapper::UIWrapper_DomainProgressUI::BindValue(*gameObject); });
}

void DomainProgressUI::OnBind() {
    // The id doubles as a mark that a loading is already up: a second bind keeps it, and the id
    // needed to hide it is not overwritten.
    if (uuid.empty()) uuid = AlertManager::ShowLoading();
    eng::Ref<eng::Image> circle = wrapper ? wrapper->Image_circle : eng::Ref<eng::Image>();
    if (circle) circle->set_fill_amount(0);
    std::weak_ptr<DomainProgressUI> weak = std::static_pointer_cast<DomainProgressUI>(shared_from_this());
    // The timeline is the fill for kFillSeconds, then the burst, then a pause of kAfterSeconds,
    // after which the animation reports its end to TryClose.
    sequence_ = eng::tween::sequence();
    if (circle) {
        auto fill = eng::tween::to<float>([circle] { return circle ? circle->fill_amount() : 0.0f; },
                                          [circle](float v) {
                                              if (circle) circle->set_fill_amount(v);
                                          },
                                          1.0f, kFillSeconds);
        fill->set_ease(eng::tween::Ease::Linear);
        sequence_->append(fill);
    } else {
        // Without a circle the same time passes, so the burst and the closing keep their moments.
        sequence_->append_interval(kFillSeconds);
    }
    sequence_->append_callback([weak] {
                  auto self = weak.lock();
                  if (!self || IsNone(self)) return;
                  zr_calls::Note("DomainProgressUI.Burst", kBurst);
                  if (!self->wrapper) return;
                  // The circle and its shadow make way before the burst plays in their place.
                  if (self->wrapper->Image_circle) self->wrapper->Image_circle->owner().set_active(false);
                  if (self->wrapper->Image_shadow) self->wrapper->Image_shadow->owner().set_active(false);
                  if (eng::SceneObject* fx = self->wrapper->GO_occupyFX.get()) {
                      auto* player = fx->get<ParticleEffectPlayCtrl>();
                      // The effect object may come without a player component; one is added then,
                      // so PlayOnce can be called either way.
                      if (!player) player = &fx->add<ParticleEffectPlayCtrl>();
                      // The stars start from the callback handed to PlayOnce, and the view is
                      // tested again as it may have closed by then.
                      player->PlayOnce(kBurst, ZRCallBackVoid([weak] {
                                           if (auto s = weak.lock(); s && !IsNone(s)) s->FlyStars();
                                       }));
                  }
              })
        .append_interval(kAfterSeconds)
        .append_callback([weak] {
            if (auto self = weak.lock()) {
                self->animationOver = true;
                self->TryClose();
            }
        });
}

// Carries the position from the map to the interface in two steps: the map camera turns it into a
// screen point, and that point is projected onto the default panel's plane. If a part is missing
// or the projection fails, no stars fly and the closing goes on unaffected.
void DomainProgressUI::FlyStars() {
    eng::Camera* camera = UIUtils::mapCamera()();
    auto fly = Dialogs::FlyEffectController();
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    if (!camera || !fly || !panel || !transform) return;
    const eng::Vec3 screen = camera->world_to_screen_point(transform->position());
    eng::Vec3 world{};
    auto* plane = eng::LayoutRect::of(panel->owner());
    if (!plane || !eng::ui::screen_point_to_world_point_in_rectangle(*plane, {screen.x, screen.y}, nullptr, world)) return;
    // The dialog finds its target points when first shown.
    if (!fly->OccupyPoint_TF) fly->Show();
    fly->Fly(world, kStar, kStars, fly->OccupyPoint_TF.get());
}

// One of the two conditions for closing, the other being animationOver. They may come in either
// order, and whichever is second makes TryClose go through.
void DomainProgressUI::Finished() {
    finished = true;
    TryClose();
}

void DomainProgressUI::TryClose() {
    if (!finished || !animationOver || closing_) return;
    // Set before Dispose, so a further call to Finished or from the sequence cannot close the view
    // twice.
    closing_ = true;
    AlertManager::HideLoading(uuid);
    Dispose();
}

void DomainProgressUI::OnDispose() {
    if (sequence_) sequence_->kill();
    // Takes the loading down also when the view is disposed before both conditions are met. After
    // TryClose this is a second call with the same id.
    AlertManager::HideLoading(uuid);
}

// ---------------------------------------------------------------- idle-reward widget

namespace {
// The module, or none where no session registered it (a template shown alone).
std::shared_ptr<DomainModule> GhrryDomains() {
    // Only the missing key is turned into null here; other exceptions pass on, unlike in
    // DomainViewModule above.
    try {
        return Modules::DomainModule();
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}

// Gives 0 both without a module or data and when the stored start time is 0. The widget reads 0 as
// nothing running and keeps its parts hidden.
int64_t GhrryStartTime() {
    auto module = GhrryDomains();
    return module && module->data ? module->data->start_time : 0;
}
}  // namespace

// Seconds since the start by the server's clock, not the device's as in DomainUI. It is 0 without
// data or a connection object, and a start time ahead of the clock also gives 0 rather than a
// negative value.
int64_t DomainGhrryCtrl::Elapsed() {
    auto module = GhrryDomains();
    auto* rpc = RpcClient::inst();
    if (!module || !module->data || !rpc) return 0;
    return std::max<int64_t>(0, rpc->ServerTime() - module->data->start_time);
}

std::string DomainGhrryCtrl::TimeText(int64_t elapsed) {
    const int64_t e = std::max<int64_t>(0, elapsed);
    // The display stops at twelve hours: 3725 seconds read 01:02:05, while 50000 seconds have
    // their hours cut from 13 to 12 and read 12:00:00. Minutes and seconds are forced to 0 at that
    // point, so the clock does not seem to run on.
    const int64_t h = std::min<int64_t>(e / 3600, 12);
    const int64_t m = h == 12 ? 0 : (e % 3600) / 60;
    const int64_t s = h == 12 ? 0 : e % 60;
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

float DomainGhrryCtrl::SliderValue(int64_t elapsed) {
    const int64_t e = std::max<int64_t>(0, elapsed);
    // The casts make this a float division; an integer one would stay 0 until the maximum. Half of
    // kMaxSeconds gives 0.5, and longer times stay at 1.
    return e <= kMaxSeconds ? static_cast<float>(e) / static_cast<float>(kMaxSeconds) : 1.0f;
}

void DomainGhrryCtrl::ShowParts(bool on) {
    for (const auto* go : {&uiRender, &sliderGo, &textGo})
        if (*go) (*go)->set_active(on);
    // Remembers the last setting, so OnUpdate switches the parts on once instead of at every
    // update.
    active = on;
}

// Switches the raycast catcher and the button together, so the area does not go on catching clicks
// for a button that is off. Without a button nothing is changed.
void DomainGhrryCtrl::SetClickable(bool on) {
    if (!btn) return;
    if (Empty4Raycast* catcher = gameObject ? gameObject->get<Empty4Raycast>() : nullptr) catcher->raycast_target = on;
    btn->interactable = on;
}

void DomainGhrryCtrl::OnCreate() {
    // The button has to be found before the start-time test below, because SetClickable does
    // nothing without it.
    if (gameObject)
        if (eng::Button* own = gameObject->get<eng::Button>()) btn = eng::Ref<eng::Button>(*own);
    if (auto map = Dialogs::TilemapDialog()) {
        std::weak_ptr<DomainGhrryCtrl> weak = std::static_pointer_cast<DomainGhrryCtrl>(shared_from_this());
        _mapShown = eng::Delegate<void()>([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->onTilemapShown();
        });
        map->onTilemapShown.AddListener(_mapShown);
    }
    // With nothing running the widget starts hidden and unclickable; OnUpdate turns both on once a
    // start time appears.
    if (GhrryStartTime() == 0) {
        ShowParts(false);
        SetClickable(false);
    }
    if (sliderGo)
        if (eng::Slider* s = sliderGo->get<eng::Slider>()) slider = eng::Ref<eng::Slider>(*s);
    if (textGo)
        if (eng::Text* t = textGo->get<eng::Text>()) text = eng::Ref<eng::Text>(*t);
    if (btn) {
        std::weak_ptr<DomainGhrryCtrl> weak = std::static_pointer_cast<DomainGhrryCtrl>(shared_from_this());
        btn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickGhrry();
        });
    }
}

// Hides the whole object in views whose command is on the list. onTilemapShown sets the same
// switch from the map id, so whichever ran last decides.
void DomainGhrryCtrl::OnBind() {
    auto view = UIRoot::current();
    const std::string cmd = view && view->model ? view->model->cmd : "";
    const bool hidden = std::find(notShowViewCmdList.begin(), notShowViewCmdList.end(), cmd) != notShowViewCmdList.end();
    if (gameObject) gameObject->set_active(!hidden);
}

void DomainGhrryCtrl::onTilemapShown() {
    const std::optional<std::string> map = TilemapDialog::Current_Map_ID();
    // A missing or empty map id does not hide the widget.
    const bool hidden = map && !map->empty() &&
                        std::find(notShowAdvMapIdList.begin(), notShowAdvMapIdList.end(), *map) != notShowAdvMapIdList.end();
    if (gameObject) gameObject->set_active(!hidden);
}

// Hides the parts and restarts the count, so OnUpdate brings them back only after its two waiting
// updates.
void DomainGhrryCtrl::OnEnable() {
    ShowParts(false);
    frame = 0;
}

void DomainGhrryCtrl::OnUpdate(float) {
    // The first two updates after enabling only count; the third is the first to show the parts
    // and write their values.
    if (frame < 2) {
        ++frame;
        return;
    }
    if (GhrryStartTime() != 0 && !active) {
        ShowParts(true);
        SetClickable(true);
    }
    const int64_t e = Elapsed();
    if (slider) slider->set_value(SliderValue(e));
    if (text) text->set_text(TimeText(e));
}

void DomainGhrryCtrl::OnClickGhrry() {
    auto view = UIRoot::current();
    const std::string cmd = view && view->model ? view->model->cmd : "";
    // A click is ignored while a flow is running, except in the view whose command is "Domain".
    if (!FlowManager::idle() && cmd != "Domain") return;
    if (auto module = GhrryDomains()) module->GetDomainReward();
    AudioManager::PlayClip(kClickClip);
}

void DomainGhrryCtrl::OnDispose() {
    // Removes the same delegate that OnCreate added; it is kept in a member for this purpose.
    if (auto map = Dialogs::TilemapDialog()) map->onTilemapShown.RemoveListener(_mapShown);
    _mapShown = {};
}

void DomainGhrryCtrl::RegisterMembers(eng::rt::ClassBuilder<DomainGhrryCtrl>& c) {
    c.field("uiRender", &DomainGhrryCtrl::uiRender);
    c.field("sliderGo", &DomainGhrryCtrl::sliderGo);
    c.field("textGo", &DomainGhrryCtrl::textGo);
    c.method("OnEnable", &DomainGhrryCtrl::OnEnable);
    c.method("OnClickGhrry", &DomainGhrryCtrl::OnClickGhrry);
}

// ---------------------------------------------------------------- the cargo

int DomainGhrryEff::GetState() {
    const int64_t e = DomainGhrryCtrl::Elapsed();
    // The limits belong to the higher stage: 59 seconds give stage 0, 60 give 1, 300 give 2, and
    // from 1800 on it stays 3.
    if (e < 60) return 0;
    if (e < 300) return 1;
    if (e < 1800) return 2;
    return 3;
}

void DomainGhrryEff::SetAnimState(int state) {
    // Kept beside the animators' own value, because OnUpdate picks its next step by it.
    animState = state;
    for (const auto& a : anim)
        if (a) a->set_integer(kState, state);
}

void DomainGhrryEff::ShowStage(int stage, bool on) {
    if (stage < 0) return;
    const auto at = static_cast<size_t>(stage);
    // The two lists may differ in length or have empty slots, so each is tested on its own; a
    // stage beyond a list leaves that list alone.
    if (at < cargoes.size() && cargoes[at]) cargoes[at]->set_active(on);
    if (at < effects.size() && effects[at]) effects[at]->set_active(on);
}

void DomainGhrryEff::OnCreate() {
    anim.clear();
    if (gameObject)
        for (eng::Animator* a : gameObject->get_all_in_children<eng::Animator>(true)) anim.emplace_back(*a);
    TimeState = GetState();
    timer = 0;
    nextTime = 0;
    // State 1 with timer and nextTime both 0 means the first update with data already moves on to
    // state 2.
    SetAnimState(1);
    for (size_t i = 0; i < cargoes.size(); ++i) ShowStage(static_cast<int>(i), static_cast<int>(i) == TimeState);
}

void DomainGhrryEff::OnUpdate(float deltaTime) {
    auto module = GhrryDomains();
    if (!module || !module->data) return;
    const int stage = GetState();
    // Only a change of stage touches the objects: the old stage is switched off before TimeState
    // moves on, as its number is needed to find them.
    if (stage != TimeState) {
        ShowStage(TimeState, false);
        TimeState = stage;
        ShowStage(TimeState, true);
    }
    timer += deltaTime;
    // States 1 and 2 take turns, each for a random time. With a positive kMoveSeconds the new
    // nextTime lies ahead of timer, so the test for state 2 below does not fire in the same
    // update.
    if (timer >= nextTime && animState == 1) {
        nextTime = timer + kMoveSeconds * static_cast<float>(eng::Random::range_int(1, 3));
        SetAnimState(2);
    }
    if (timer >= nextTime && animState == 2) {
        nextTime = timer + static_cast<float>(eng::Random::range_int(10, 30));
        SetAnimState(1);
    }
    const int64_t e = DomainGhrryCtrl::Elapsed();
    // Past the maximum, state 3 holds, since neither test above matches it. At exactly kMaxSeconds
    // nothing changes in either direction; one second less, as after a new start time, returns to
    // state 1 with the timers reset.
    if (e > DomainGhrryCtrl::kMaxSeconds && animState != 3) SetAnimState(3);
    if (e <= DomainGhrryCtrl::kMaxSeconds - 1 && animState == 3) {
        timer = 0;
        nextTime = 0;
        SetAnimState(1);
    }
}

void DomainGhrryEff::RegisterMembers(eng::rt::ClassBuilder<DomainGhrryEff>& c) {
    c.field("cargoes", &DomainGhrryEff::cargoes);
    c.field("effects", &DomainGhrryEff::effects);
}
