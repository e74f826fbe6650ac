/*
 * Wires the footer's buttons, badges and listeners once in OnInit, then brings the visible state
 * up to date on each show. Show stores the type and calls the base dialog, whose OnShown picks the
 * buttons, badges and missions by that type; the fold comes last. Clicks mostly pass an idle check
 * and then forward a view command, while unlock, flow and badge events call back into the same
 * refresh methods. Callbacks that need the footer hold it weakly. The wrapper stays null when the
 * template fails to load, so the refresh methods start by testing it.
 */
#include "modes/maincity/MainCityFooterDialog.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/state/HotAppState.h"
#include "data/ZRSqlite.h"
#include "engine/runtime.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/layout_group.h"
#include "flow/core/FlowManager.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/modules/DomainModule.h"
#include "flow/DomainViews.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "modes/ModeViews.h"
#include "modes/adventure/AdventureView.h"
#include "modes/maincity/MainCityView.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "services/notice/AnnounceSystem.h"
#include "services/reddot/RedDotManager.h"
#include "services/missions/MissionDialog.h"
#include "services/SessionManagers.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "services/team/TeamNewsViews.h"
#include "services/social/friends/FriendView.h"
#include "services/social/mail/MailBox.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/UIUtilities.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"

namespace tw = eng::tween;

namespace {
// The deck edit view's command (`CardGroupEditView::Command`): the view sits in
// the collection above the modes, so the footer opens it by name.
constexpr const char* kCardGroupEditCommand = "CardGroupEdit";

void Toast(const std::string& text) { AlertManager::ShowMini(text, MainCityFooterDialog::kToastSeconds); }

// An empty reference is skipped, so callers can pass parts of the template without testing them
// first.
void SetActive(const eng::Ref<eng::SceneObject>& go, bool on) {
    if (go) go->set_active(on);
}
// Switches the whole object that carries the component, not just the component itself.
template <class C>
void SetActive(const eng::Ref<C>& c, bool on) {
    if (c) c->owner().set_active(on);
}

// The first object of that name at or below `root`, depth first.
eng::SceneObject* FindNamed(eng::SceneObject& root, std::string_view name) {
    // The name must match exactly, and the object itself is tested before its children. With two
    // objects of the same name, the one in the earlier branch wins.
    if (root.name() == name) return &root;
    for (const auto& child : root.children())
        if (eng::SceneObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// False while no view model exists, for example before a first view is open.
bool InAdventure() { return UIRoot::model() && UIRoot::model()->cmd == AdventureView::Command; }

// Returns the unlock record while the button is still locked, and null once it may be used.
// Callers therefore read a non-null result as "locked".
FunctionUnlockConfigDataPtr PendingButton(const char* value) {
    return FunctionUnlockManager::Instance().CheckFunctionUnlockItemUnlock(UnlockContentType::FunctionButton, value);
}

// A module of a client that runs without it (a screen test) counts as none.
template <class T>
std::shared_ptr<T> ModuleOrNone() {
    // Only a missing module is turned into null; any other exception still reaches the caller.
    try {
        return Modules::Get<T>();
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}

// "main" missions first; the order inside each group stays.
void SortMainFirst(std::vector<Mission>& list) {
    // rfind with position 0 is a prefix test, so the ids side1, main2, main1 become main2, main1,
    // side1. Two main ids compare as equal, which lets the stable sort keep their order.
    std::stable_sort(list.begin(), list.end(), [](const Mission& a, const Mission& b) {
        return a.id.rfind("main", 0) == 0 && b.id.rfind("main", 0) != 0;
    });
}

}  // namespace

// Callbacks capture this instead of `this`, so one that fires after the dialog is gone does
// nothing. The dialog must already be owned by a shared_ptr.
std::weak_ptr<MainCityFooterDialog> MainCityFooterDialog::Weak() {
    return std::static_pointer_cast<MainCityFooterDialog>(shared_from_this());
}

void MainCityFooterDialog::Show(bool isFold, const eng::Ref<eng::SceneObject>& parent, FooterToolType toolType,
                                bool showTaskMini) {
    (void)parent;
    // Must be set before the base Show, because OnShown chooses the buttons and the main city
    // badge from it.
    type = toolType;
    UIDialog::Show();
    // Null here means the template did not load, so there is nothing to fill or fold.
    if (!wrapper) return;
    SetActive(wrapper->GO_taskMini, showTaskMini);
    static const eng::rt::Args none;
    if (auto widget = std::dynamic_pointer_cast<DomainGhrryCtrl>(wrapper->DomainGhrryUI.lock())) widget->Bind(none);
    // Comes after OnShown has refreshed the rest. When the fold state is unchanged, this call
    // updates the fold badge and starts no animation.
    Fold(isFold);
}

void MainCityFooterDialog::OnInit() {
    // A footer whose template does not load shows nothing; the scene goes on.
    try {
        wrapper = UIWrapper::UIWrapper_MainCityFooter::CreateWrapper(transform.get());
    } catch (const eng::Exception& e) {
        eng::log::error(std::string("MainCityFooterDialog: ") + e.message());
        // Returning here skips every registration below, and the null wrapper makes the later
        // refresh calls return at once.
        wrapper.reset();
        return;
    }
    set_content(wrapper->gameObject.get());
    // Searches the content set on the line above, so the order matters. bag_TF stays empty when
    // the template has no such object.
    if (eng::SceneObject* bag = FindNamed(content(), "Btn_Knapsack")) bag_TF = eng::Ref<eng::Transform>(&bag->transform());
    auto weak = Weak();

    // The mission mini bar.
    onFlowCompleted = eng::Delegate<void()>([weak] {
        // Each completed flow may have changed the missions, so the list is read again. The
        // delegate is kept in a field because OnDispose needs the same one to remove it.
        if (auto self = weak.lock()) self->UpdateMission();
    });
    FlowManager::onCompleted().AddListener(onFlowCompleted);
    if (wrapper->Btn_folder) wrapper->Btn_folder->on_click.add_listener([weak] {
            if (auto self = weak.lock()) self->OnClickFold();
        });
    if (auto btn = wrapper->missionBtn.lock()) btn->onClick().add_listener([] {
            // Static because its address is handed over; a local list would be gone once the click
            // handler returns.
            static const eng::rt::Args none;
            if (auto dialog = Dialogs::MissionDialog()) UIUtils::ShowBlur(dialog, &none);
        });
    if (auto grid = wrapper->missions.lock()) {
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            if (auto self = weak.lock()) self->RenderMission(index, item);
        });
        grid->onClick.AddListener([weak](int index, UIBase*) {
            if (auto self = weak.lock()) self->ClickMission(index);
        });
    }

    // Newly unlocked functions show their buttons at once, without waiting for the next show.
    onUnlocked = eng::Delegate<void()>([weak] {
        if (auto self = weak.lock()) self->CheckFunctionButtonUnlock();
    });
    FunctionUnlockManager::Instance().OnNewFunctionUnlocked.AddListener(onUnlocked);

    const auto forward = [](const char* command) { return [command] { UIRoot::Forward(command); }; };
    OnIdleClick(wrapper->Btn_TeamEdit, forward(kCardGroupEditCommand));
    OnIdleClick(wrapper->Btn_FriendList, forward(FriendView::Command));
    OnIdleClick(wrapper->Btn_MailBox, forward(MailBoxView::Command));
    // The inventory sits above the modes: it is opened by its command.
    OnIdleClick(wrapper->Btn_Knapsack, forward("Knapsack"));
    OnIdleClick(wrapper->Btn_TeamMsg, [] {
        TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
        news.CopyTempToStaticList();
        TeamNewsDialogCtrl::Create();
        news.IsTeamNewOpen = true;
    });
    OnIdleClick(
        wrapper->Btn_Domains,
        [] {
            // No reward data yet counts as no idle rewards running.
            auto domains = ModuleOrNone<DomainModule>();
            // A missing module, missing data and a start time of 0 all end as 0, which leads to
            // the toast instead of the view.
            const int64_t start = domains && domains->data ? domains->data->start_time : 0;
            if (start != 0) UIRoot::Forward(DomainView::Command);
            else Toast(HotBehaviour::LANG(kNoDomainRewards));
        },
        true);
    // The first argument is the key of the unlock check, the second the view command to open; the
    // two are separate names.
    OnIdleClick(wrapper->Btn_MainCity, [weak] {
        if (auto self = weak.lock()) self->ForwardUnlessLocked("ForwardMainCity", MainCityView::Command);
    });
    OnIdleClick(wrapper->Btn_Map, [weak] {
        if (auto self = weak.lock()) self->ForwardUnlessLocked("TerritoryMap", TerritoryView::Command);
    });
    OnIdleClick(
        wrapper->Btn_Adventure,
        [weak] {
            if (auto self = weak.lock()) self->OnClickAdventure();
        },
        true);
    // Follows the same idle rule as OnIdleClick, with the test made at the moment of the click,
    // and ignores a busy click without logging.
    if (wrapper->Btn_Fold) wrapper->Btn_Fold->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && FlowManager::idle()) self->OnClickBtnFold();
        });
    OnIdleClick(wrapper->Btn_ExpandFunction, [weak] {
        if (auto self = weak.lock()) self->OnClickExpandFunction();
    });

    TeamNewsManagerCtrl::GetInstance().SetMainTotalCountAndDoCallBack([weak](int count) {
        if (auto self = weak.lock()) self->ShowInvitationMsgs(count);
    });

    // The badges.
    const auto follow = [this, weak](RedDotNode& (*node)(), std::function<void(MainCityFooterDialog&, bool)> set) {
        set(*this, node().flag());
        // The current flag was applied just above because this handler hears later changes only;
        // without that call a badge would keep the template's state until its node next changed.
        eng::Delegate<void(bool)> handler([weak, set](bool flag) {
            if (auto self = weak.lock()) set(*self, flag);
        });
        node().onChanged += handler;
        // The delegate is stored with its getter so that OnDispose can unsubscribe exactly this
        // handler.
        dots.push_back({node, handler});
    };
    follow(&RedDotManager::expandFunction, [](MainCityFooterDialog& f, bool v) { SetActive(f.wrapper->GO_ExpandFunctionRedPoint, v); });
    follow(&RedDotManager::mailBox, [](MainCityFooterDialog& f, bool v) { SetActive(f.wrapper->GO_MailboxRedPoint, v); });
    follow(&RedDotManager::friend_, [](MainCityFooterDialog& f, bool v) { SetActive(f.wrapper->GO_FrientRedPoint, v); });
    follow(&RedDotManager::domain, [](MainCityFooterDialog& f, bool v) { SetActive(f.wrapper->GO_domainsPoint, v); });
    follow(&RedDotManager::teamedit, [](MainCityFooterDialog& f, bool v) { SetActive(f.wrapper->GO_TeamEditRedPoint, v); });
    // The point stands in for the folded strip, so a raised flag shows it only while folded. Fold
    // works it out again whenever the strip is folded or unfolded.
    follow(&RedDotManager::fold, [](MainCityFooterDialog& f, bool v) { SetActive(f.wrapper->GO_FoldRedPoint, v && f.curIsFold); });
    // The passed flag is ignored, since SetMainCityDot reads the node itself and combines it with
    // the unlock state and the footer type.
    follow(&RedDotManager::maincity, [](MainCityFooterDialog& f, bool) { f.SetMainCityDot(); });
    SetActive(wrapper->GO_TeamNewsRedPoint, RedDotManager::teamNotice().flag());
    {
        // A later change hides the point; the next non-zero count shows it again.
        eng::Delegate<void(bool)> handler([weak](bool) {
            if (auto self = weak.lock()) SetActive(self->wrapper->GO_TeamNewsRedPoint, false);
        });
        RedDotManager::teamNotice().onChanged += handler;
        dots.push_back({&RedDotManager::teamNotice, handler});
    }
    follow(&RedDotManager::missionNode, [](MainCityFooterDialog& f, bool) { f.SetMissionDot(); });
    SetActive(wrapper->Image_KnapsackRedPoint, false);

    if (auto app = HotAppState::inst()) app->StartParloHeart();
}

// Adds nothing when the template lacks the button. Idleness is tested on each click, not at
// registration, so a click during a running flow is dropped and not queued.
void MainCityFooterDialog::OnIdleClick(const eng::Ref<eng::Button>& button, std::function<void()> action,
                                       bool logNotIdle) {
    if (!button) return;
    button->on_click.add_listener([action = std::move(action), logNotIdle] {
        if (!FlowManager::idle()) {
            if (logNotIdle) eng::log::error(kNotIdle);
            return;
        }
        action();
    });
}

// A locked function shows its unlock hint as a toast and stops there, so the view is never
// requested.
void MainCityFooterDialog::ForwardUnlessLocked(const char* buttonType, const char* command) {
    if (FunctionUnlockConfigDataPtr record = PendingButton(buttonType)) {
        Toast(record->UnlockTips());
        return;
    }
    UIRoot::Forward(command);
}

namespace {
// Tag is local to this function, so no other code can name the same instantiation and share this
// counter by accident.
int& FooterShowCounter() {
    struct Tag;
    return eng::reset_static<int, Tag>();
}
}  // namespace

int MainCityFooterDialog::ShowCount() { return FooterShowCounter(); }

void MainCityFooterDialog::OnShown() {
    if (!wrapper) return;
    // The guidance flag is read again on each show until it reports 2. From then on state stays 2
    // and the animations are left alone.
    if (state != 2) {
        const bool finished = Player::LocalPlayer().model().IsFinishBeginerGuidance == 2;
        state = finished ? 2 : 1;
        // Animations are disabled while the tutorial runs and enabled on the first show after it.
        // Those on inactive objects are not touched.
        for (ZRUIAnimation* anim : content().get_all_in_children<ZRUIAnimation>())
            if (anim->owner().active_in_hierarchy()) anim->set_enabled(finished);
    }
    for (const char* point : {"TaskMiniItem", "MainCityFooter", "DomainGhrryUI", "FinishAni"})
        GuidanceSystemManager::Instance().ShowGuidance(point);
    RedDotManager::chouka().Check();
    SetMissionDot();
    SetActive(wrapper->GO_TeamEditRedPoint, RedDotManager::teamedit().flag());
    SetMainCityDot();
    // Exactly one of the two buttons is wanted: ADVENTURE_MAP and MIRACLEBUILDING show
    // Btn_Adventure, while MAIN_CITY, ENDLESS_CAVE and Hook show Btn_MainCity. Btn_Map follows the
    // current view's command instead of the type.
    const bool adventureButton = type == FooterToolType::ADVENTURE_MAP || type == FooterToolType::MIRACLEBUILDING;
    SetActive(wrapper->Btn_Adventure, adventureButton);
    SetActive(wrapper->Btn_MainCity, !adventureButton);
    SetActive(wrapper->Btn_Map, InAdventure());
    AnnounceSystem::Instance()->getNoticeRollStaticMsg();
    ++FooterShowCounter();
    CheckFunctionButtonUnlock();
    // UpdateMission does nothing while the footer is inactive, so this call catches up on changes
    // made while it was hidden.
    UpdateMission();
}

void MainCityFooterDialog::SetMainCityDot() {
    if (!wrapper) return;
    const bool open =
        FunctionUnlockManager::Instance().CheckFunctionIsUnlock(UnlockContentType::FunctionButton, "ForwardMainCity");
    // Three conditions must hold: the node is raised, the main city function is unlocked, and the
    // footer is not the adventure map's, where Btn_MainCity is hidden anyway.
    SetActive(wrapper->GO_MainCityRedPoint,
              RedDotManager::maincity().flag() && open && type != FooterToolType::ADVENTURE_MAP);
}

void MainCityFooterDialog::SetMissionDot() {
    if (!wrapper) return;
    if (auto dot = wrapper->reddot.lock()) dot->gameObject->set_active(RedDotManager::missionNode().flag());
}

void MainCityFooterDialog::CheckFunctionButtonUnlock() {
    if (!wrapper) return;
    const std::pair<eng::Ref<eng::Button>, const char*> buttons[] = {{wrapper->Btn_TeamEdit, "TeamEdit"},
                                                                     {wrapper->Btn_FriendList, "Friend"},
                                                                     {wrapper->Btn_MailBox, "Mail"},
                                                                     {wrapper->Btn_TeamMsg, "TeamMsg"},
                                                                     {wrapper->Btn_Knapsack, "Knapsack"}};
    // A button is shown when no pending unlock record exists for its key, and its whole object is
    // hidden otherwise.
    for (const auto& [button, value] : buttons) SetActive(button, PendingButton(value) == nullptr);
    // A locked mission bar is parked at x = -5000 and returns to 58 once unlocked. Its active
    // state belongs to showTaskMini in Show, so moving it keeps the two settings from overwriting
    // each other.
    if (wrapper->GO_taskMini)
        if (auto* rect = eng::LayoutRect::of(*wrapper->GO_taskMini))
            rect->set_anchored_position(PendingButton("Mission") ? eng::Vec2{-5000, 0} : eng::Vec2{58, 0});
}

void MainCityFooterDialog::ShowInvitationMsgs(int count) {
    if (!wrapper) return;
    // A count of 0 hides the point and leaves the old number in the label, which is rewritten
    // before the next non-zero count is seen.
    SetActive(wrapper->GO_TeamNewsRedPoint, count != 0);
    if (count != 0 && wrapper->Text_TeamNewsLable) wrapper->Text_TeamNewsLable->set_text(std::to_string(count));
}

// On the beginners' map the toast is given without asking the server; otherwise the server's last
// map decides in OnLastMap. With no map loaded the optional is empty and never equals "195".
void MainCityFooterDialog::OnClickAdventure() {
    const std::optional<std::string> shown = TilemapDialog::Current_Map_ID();
    if (InAdventure() && shown == std::to_string(kBeginnersMap)) {
        Toast(HotBehaviour::LANG(kOnBeginnersMap));
        return;
    }
    // The reply may arrive after the footer is gone, in which case it is dropped.
    auto weak = Weak();
    RpcClient::inst()->Rpc(
        kLastMapCmd, eng::Json::object(),
        [weak](const eng::Json& reply) {
            if (auto self = weak.lock()) self->OnLastMap(reply);
        },
        [](const std::string& error) { eng::log::error(std::string(kLastMapCmd) + " error: " + error); });
}

void MainCityFooterDialog::OnLastMap(const eng::Json& reply) {
    const std::string mapId = LogicUtils::TryGetString(reply, "mapId", "");
    // A reply without mapId gives an empty string. An empty optional still differs from it, so
    // having no current map is not taken for being on the map already.
    if (InAdventure() && TilemapDialog::Current_Map_ID() == mapId) {
        const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_map_info", "id", mapId);
        const std::string name = row ? (*row)["mapName"] : std::string();
        const std::string text = HotBehaviour::LANG(kAlreadyOnMap);
        // The text comes from the language table, so its placeholders are known only at run time.
        // If they do not fit the single name, the raw text is shown instead of letting the
        // exception out.
        try {
            Toast(fmt::format(fmt::runtime(text), name));
        } catch (const fmt::format_error&) {
            Toast(text);
        }
        return;
    }
    // Tested before the number is parsed, so an endless map's id need not be numeric.
    if (EndlessCaveModule::CheckIsInEndless(mapId)) {
        UIRoot::Forward(EndlessCaveSceneCtrl::Command);
        return;
    }
    // A last map that is no number leads nowhere: logged, and the footer stays.
    std::optional<int32_t> id;
    // A failed parse leaves id empty for the check below. "195" goes on to the adventure view as
    // the number 195, while "" ends in the log.
    try {
        id = eng::cs::parse_int32(mapId);
    } catch (const eng::Exception&) {
    }
    if (!id) {
        eng::log::error(std::string(kLastMapCmd) + ": no map id in " + reply.dump());
        return;
    }
    UIRoot::Forward(AdventureView::Command, eng::Json{{"isFromBattle", false}, {"mapId", *id}});
}

eng::Ref<eng::SceneObject> MainCityFooterDialog::CreateBlocker(eng::Transform& parent, std::function<void()> onClick) {
    eng::SceneObject* panel = ZRUIAnimation::defaultPanel();
    // Created under the default panel first, so that the anchors from 0 to 1 with zero offsets
    // stretch it over that panel. Without a panel it is stretched over `parent` instead.
    eng::Ref<eng::SceneObject> self = eng::SceneObject::create("Blocker", panel ? &panel->transform() : &parent);
    eng::SceneObject& go = *self;
    auto& rect = go.add<eng::LayoutRect>();
    go.transform().set_local_position({});
    go.transform().set_local_scale(eng::Vec3::one());
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({1, 1});
    rect.set_offset_min({0, 0});
    rect.set_offset_max({0, 0});
    go.add<Empty4Raycast>();
    auto& button = go.add<eng::Button>();
    // The blocker is destroyed before onClick runs, so the callback can already treat it as gone.
    // The test covers a blocker that was destroyed by other means.
    button.on_click.add_listener([self, onClick = std::move(onClick)] {
        if (self) eng::destroy(*self.get());
        if (onClick) onClick();
    });
    // A layout group on the new parent would otherwise arrange the blocker like one of its items.
    // The element is added before the move, so the group finds it in place.
    if (parent.owner().get<eng::LayoutGroup>()) go.add<eng::LayoutElement>().ignore_layout = true;
    go.transform().set_parent(&parent, true);
    // The first sibling is drawn behind the others, so the panel next to it still receives its own
    // clicks and only clicks beside it reach the blocker.
    go.transform().set_as_first_sibling();
    return self;
}

// Toggles the function panel. Opening slides it to y = 145 and fades it in; closing slides it to
// -200 and fades it out. Only y changes, as x is read back from the current position.
void MainCityFooterDialog::OnClickExpandFunction() {
    if (!wrapper || !wrapper->GO_fold) return;
    auto* rect = eng::LayoutRect::of(*wrapper->GO_fold);
    auto* group = wrapper->GO_fold->get<eng::CanvasGroup>();
    if (expandPanleIsHide) {
        if (rect) tw::anchored(*rect, {rect->anchored_position().x, 145}, 0.5f);
        if (group) tw::fade(*group, 1, 0.3f);
        // A blocker that still exists is reused, so repeated openings do not stack several of
        // them.
        if (!foldBlockerGo) {
            auto weak = Weak();
            eng::Transform* parent = wrapper->GO_fold->transform().parent();
            foldBlockerGo = CreateBlocker(parent ? *parent : wrapper->GO_fold->transform(), [weak] {
                auto self = weak.lock();
                // Pressing the button instead of calling this method sends the close through the
                // button's own listeners, including the idle check.
                if (self && self->wrapper && self->wrapper->Btn_ExpandFunction) self->wrapper->Btn_ExpandFunction->press();
            });
        }
    } else {
        // Needed when the panel is closed by its button: the blocker would otherwise stay and
        // swallow the next click outside.
        if (foldBlockerGo) eng::destroy(*foldBlockerGo.get());
        foldBlockerGo = {};
        if (rect) tw::anchored(*rect, {rect->anchored_position().x, -200}, 0.5f);
        if (group) tw::fade(*group, 0, 0.3f);
    }
    expandPanleIsHide = !expandPanleIsHide;
}

void MainCityFooterDialog::Fold(bool isFold) {
    if (!wrapper) return;
    // Done before the early return below, so a show with an unchanged fold state still picks up
    // the current flag.
    SetActive(wrapper->GO_FoldRedPoint, isFold && RedDotManager::fold().flag());
    eng::Transform* button = wrapper->Btn_Fold ? &wrapper->Btn_Fold->owner().transform() : nullptr;
    auto* buttonRect = button ? eng::LayoutRect::of(button->owner()) : nullptr;
    auto* list = wrapper->GO_BtnList ? eng::LayoutRect::of(*wrapper->GO_BtnList) : nullptr;
    // curIsFold starts as false, so a first show with isFold false plays no animation.
    if (isFold == curIsFold) return;
    // A scale of -1 mirrors the button so that it points the other way. Folding also moves it from
    // x = 70 to 575 and swings the list's pivot from 1 to 0.
    const float scale = isFold ? -1.f : 1.f;
    const float x = isFold ? 575.f : 70.f;
    if (button) tw::scale_x(*button, scale, 0.3f);
    if (buttonRect) tw::anchored(*buttonRect, {x, buttonRect->anchored_position().y}, 0.3f);
    if (list) tw::pivot_x(*list, isFold ? 0.f : 1.f, 0.5f);
    curIsFold = isFold;
    // An open function panel must not outlast the strip it belongs to, so folding closes it
    // through its button.
    if (isFold && !expandPanleIsHide && wrapper->Btn_ExpandFunction) wrapper->Btn_ExpandFunction->press();
}

// ---- the mission mini bar

void MainCityFooterDialog::UpdateMission() {
    // While the footer is inactive the old list is kept, so the next show compares against what
    // the player last saw.
    if (!wrapper || !wrapper->gameObject || !wrapper->gameObject->active_in_hierarchy()) return;
    auto module = ModuleOrNone<MissionModule>();
    std::vector<Mission> list = module ? module->GetAllMissions() : std::vector<Mission>{};
    // Must run before `missions` is replaced; afterwards the new list would be compared with
    // itself and nothing would count as new.
    missionChange = CheckMissionChange(list, newMission);
    missions = std::move(list);
    SortMainFirst(missions);
    if (auto grid = wrapper->missions.lock()) grid->set_Count(static_cast<int>(missions.size()));
}

bool MainCityFooterDialog::CheckMissionChange(const std::vector<Mission>& newMissions,
                                              std::optional<Mission>& mission) const {
    mission.reset();
    // A first list has nothing to compare with, so nothing in it is new.
    if (missions.empty()) return false;
    for (const Mission& m : newMissions) {
        // Titles are compared, not ids, so a mission that keeps its id but changes its title
        // counts as new. With A and B shown, the list A, C, D yields C; a list that merely lost B
        // yields nothing.
        const bool known =
            std::any_of(missions.begin(), missions.end(), [&](const Mission& old) { return old.title == m.title; });
        if (!known) {
            mission = m;
            return true;
        }
    }
    return false;
}

void MainCityFooterDialog::RenderMission(int index, UIBase* item) {
    if (!item || index < 0 || index >= static_cast<int>(missions.size())) return;
    const Mission& mission = missions[static_cast<size_t>(index)];
    // The item gets its own copy of the mission, so replacing the list later cannot change or free
    // what it shows.
    item->Bind(eng::rt::Args{eng::rt::Any::boxed(std::make_shared<Mission>(mission), eng::rt::type_of<Mission>())});
    // Here the id decides, unlike in CheckMissionChange. newMission lasts until the next
    // UpdateMission, so drawing the same item again before then starts the effect again.
    if (newMission && newMission->id == mission.id)
        StartCoroutine(PlayEff(std::static_pointer_cast<UIBase>(item->shared_from_this())));
}

// The item is taken weakly and by value: the copy lives in the coroutine across the waits without
// keeping the item alive.
eng::Routine MainCityFooterDialog::PlayEff(std::weak_ptr<UIBase> item) {
    co_await eng::wait_seconds(0.6f);
    auto it = item.lock();
    eng::SceneObject* effect = it && it->gameObject ? FindNamed(*it->gameObject, "ef_ui_renwu_saoguang") : nullptr;
    // Held as a reference and tested again after the second wait, since the effect may be
    // destroyed during that second.
    eng::Ref<eng::SceneObject> ref(effect);
    if (ref) ref->set_active(true);
    co_await eng::wait_seconds(1.0f);
    if (ref) ref->set_active(false);
}

void MainCityFooterDialog::ClickMission(int index) {
    if (index < 0 || index >= static_cast<int>(missions.size())) return;
    current = missions[static_cast<size_t>(index)];
    // With no map loaded the optional is empty and differs from any map, so the click ends in the
    // same toast as a mission on another map.
    if (TilemapDialog::Current_Map_ID() != current->map) {
        Toast(HotBehaviour::LANG(kMissionOnOtherMap));
        return;
    }
    if (current->npc.empty()) {
        Toast(HotBehaviour::LANG(kMissionWithoutNpc));
        return;
    }
    // The selection event receives the address of this local string, which is valid only during
    // the call; a listener that needs the name later has to copy it.
    const std::string npc = current->npc;
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_CAMERA_MOVE_TO_UNIT>().Call(npc);
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_UNIT_SELECTED>().Call(&npc);
}

// Shared by the click and by OnUpdate. Callers must have checked the wrapper, and they set
// _isFolded and move the button themselves.
void MainCityFooterDialog::UnfoldDetails() {
    if (wrapper->RT_details) tw::anchored(*wrapper->RT_details, {pos.x, pos.y}, 0.6f)->set_ease(tw::Ease::OutBack);
    if (wrapper->Btn_folder) {
        eng::Transform& t = wrapper->Btn_folder->owner().transform();
        t.set_local_rotation(eng::quat_from_euler({0, 0, 180}));
    }
    SetActive(wrapper->GO_FoldedBG, false);
}

void MainCityFooterDialog::OnClickFold() {
    if (!wrapper) return;
    eng::LayoutRect* button = wrapper->Btn_folder ? eng::LayoutRect::of(wrapper->Btn_folder->owner()) : nullptr;
    if (_isFolded) {
        // The loading mask covers the footer during the unfolding. The button's 0.4 s tween
        // removes it and then starts the guidance step, when the bar's button has reached its
        // place.
        const std::string mask = AlertManager::ShowLoading();
        UnfoldDetails();
        if (button) {
            tw::anchored(*button, {BtnUnfoldedPos.x, BtnUnfoldedPos.y}, 0.4f)
                ->set_ease(tw::Ease::InBack)
                .on_complete([mask] {
                    AlertManager::HideLoading(mask);
                    GuidanceSystemManager::Instance().ShowGuidance("TaskMiniItem");
                });
        } else {
            // Without a button no tween would ever finish, so the mask is taken away here at once.
            AlertManager::HideLoading(mask);
        }
        _isFolded = false;
        return;
    }
    // Folding needs no mask: the details slide from x = 86 to -280 while the button moves from 174
    // to 135.
    if (wrapper->RT_details)
        tw::anchored(*wrapper->RT_details, {folderPos.x, folderPos.y}, 0.6f)->set_ease(tw::Ease::InBack);
    if (wrapper->Btn_folder) wrapper->Btn_folder->owner().transform().set_local_rotation(eng::quat_from_euler({0, 0, 0}));
    if (button) tw::anchored(*button, {BtnFoldedPos.x, BtnFoldedPos.y}, 0.4f)->set_ease(tw::Ease::InBack);
    SetActive(wrapper->GO_FoldedBG, true);
    _isFolded = true;
}

void MainCityFooterDialog::OnUpdate(float deltaTime) {
    (void)deltaTime;
    // A new mission opens a folded bar by itself. Both flags are cleared first, so the tweens
    // start once and not on every frame.
    if (!wrapper || !missionChange || !_isFolded) return;
    missionChange = false;
    _isFolded = false;
    UnfoldDetails();
    if (wrapper->Btn_folder)
        if (auto* button = eng::LayoutRect::of(wrapper->Btn_folder->owner()))
            tw::anchored(*button, {BtnUnfoldedPos.x, BtnUnfoldedPos.y}, 0.4f)->set_ease(tw::Ease::InBack);
}

// The listeners sit in long-lived managers, so they are removed with the same delegates that were
// added.
void MainCityFooterDialog::OnDispose() {
    FunctionUnlockManager::Instance().OnNewFunctionUnlocked.RemoveListener(onUnlocked);
    FlowManager::onCompleted().RemoveListener(onFlowCompleted);
    for (DotLink& link : dots) link.node().onChanged -= link.handler;
    dots.clear();
}
