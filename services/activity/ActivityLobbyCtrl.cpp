/*
 * Loads the running activities, splits them into a daily and a limited list and opens the panel of
 * the chosen one. OnEnter builds the scene and calls Init on its controller; Init hooks up tabs
 * and grid before GetLobbyInfo, whose answer leads to the daily request, after which the daily tab
 * is shown. The grid reads its rows from curShowAct, so that list must be set before the count.
 * Badge changes arrive from panels and server pushes, and both meet in ChangeCount. Push listeners
 * are removed by name alone, so an owner map decides which lobby may do it.
 */
#include "services/activity/ActivityLobbyCtrl.h"

#include <exception>
#include <utility>

#include "app/state/LoginHooks.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/HomeActivityBtn.h"
#include "presentation/audio/AudioManager.h"
#include "services/activity/ActivityGrowFundCtrl.h"
#include "services/activity/CumulativeRechargeCtrl.h"
#include "services/activity/SignInPanels.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"

namespace {

// The lobby that registered each push last (compared, never followed): a
// lobby that leaves removes only its own listeners.
std::map<std::string, const ActivityLobbyCtrl*>& ActivityLobbyPushOwners() {
    // The local type gives this call its own template instantiation, apart from other statics of
    // the same map type.
    struct Tag;
    return eng::reset_static<std::map<std::string, const ActivityLobbyCtrl*>, Tag>();
}

// Splits at commas and keeps empty parts: "3,12" gives "3" and "12", "3," gives "3" and "". Empty
// text gives one empty part, so the result has at least one element and ShowActivity can read
// params[0] without a size check.
std::vector<std::string> ActivityLobbySplit(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

// Exact, case-sensitive lookup; a name outside the table gives nullopt, which ShowActivity logs
// and refuses. A new kind needs a row here as well as a case in ShowActivity's switch.
std::optional<RechargeActivitiesType> RechargeActivitiesTypeOf(const std::string& name) {
    static const std::pair<const char*, RechargeActivitiesType> kNames[] = {
        {"CumulativeRecharge", RechargeActivitiesType::CumulativeRecharge},
        {"CumulativeUse", RechargeActivitiesType::CumulativeUse},
        {"GrowthFund", RechargeActivitiesType::GrowthFund},
        {"SevenDaysSignIn", RechargeActivitiesType::SevenDaysSignIn},
        {"DoubleRecharge", RechargeActivitiesType::DoubleRecharge},
        {"MonthSign", RechargeActivitiesType::MonthSign}};
    for (const auto& [n, v] : kNames)
        if (name == n) return v;
    return std::nullopt;
}

// Absent text fields become "" and absent flags false, so a sparse map still gives a usable entry.
// A numeric param arrives as its digits, which is the form ShowActivity splits and parses.
LobbyInfo LobbyInfo::Parse(const eng::Json& map) {
    using P = ActivityLobbyPanel;
    LobbyInfo info;
    info.title = P::TextOf(map, "title");
    info.desc = P::TextOf(map, "desc");
    info.actType = P::TextOf(map, "actType");
    info.param = P::TextOf(map, "param");
    info.label = P::TextOf(map, "label");
    info.isLimit = P::FlagOf(map, "isLimit");
    info.startDate = P::TextOf(map, "startDate");
    info.endDate = P::TextOf(map, "endDate");
    info.areaID = P::TextOf(map, "areaID");
    if (!P::TextOf(map, "isDayRefresh").empty()) info.isDayRefresh = P::FlagOf(map, "isDayRefresh");
    info.showDot = P::FlagOf(map, "showDot");
    return info;
}

// ---------------------------------------------------------------- the item

void ActivityLobbyItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityLobbyItemCtrl>& c) {
    c.field("selectedImg", &ActivityLobbyItemCtrl::selectedImg);
    c.field("act_title", &ActivityLobbyItemCtrl::act_title);
    c.field("label_recommend", &ActivityLobbyItemCtrl::label_recommend);
    c.field("label_hot", &ActivityLobbyItemCtrl::label_hot);
    c.field("rp", &ActivityLobbyItemCtrl::rp);
    c.field("txtNormalColor", &ActivityLobbyItemCtrl::txtNormalColor);
    c.field("txtSelectedColor", &ActivityLobbyItemCtrl::txtSelectedColor);
}

void ActivityLobbyItemCtrl::OnCreate() {
    // Set ahead of the base OnCreate, so the base class already sees a radio button while it sets
    // itself up.
    type = ButtonType::RadioButton;
    UIButton::OnCreate();
    // The listener is stored in this button's own controller; a weak pointer keeps it from holding
    // the button alive through itself.
    std::weak_ptr<ActivityLobbyItemCtrl> weak = std::static_pointer_cast<ActivityLobbyItemCtrl>(shared_from_this());
    controller().onValueChanged.AddListener([weak](const std::string& state) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnState(state);
    });
    // Starts in the unselected look; the grid's RenderItem or a state change selects it later.
    if (selectedImg) selectedImg->set_active(false);
    if (act_title) act_title->set_color(ZRUtilColor::HexStringToColorRGBA(txtNormalColor));
}

// Down selects the item with a click sound, up deselects it silently. Any other state leaves the
// look alone, but the scene object is renamed to the state in every case.
void ActivityLobbyItemCtrl::OnState(const std::string& state) {
    if (state == BTN_STATE_DOWN) {
        ItemSelected(true);
        AudioManager::PlayClip(kClickSound);
    } else if (state == BTN_STATE_UP) {
        ItemSelected(false);
    }
    if (gameObject) gameObject->set_name(state);
}

// Changes only the look: highlight image and title colour. RenderItem and the grid's click handler
// call it directly, so those paths play no sound here.
void ActivityLobbyItemCtrl::ItemSelected(bool flag) {
    if (selectedImg) selectedImg->set_active(flag);
    if (act_title) act_title->set_color(ZRUtilColor::HexStringToColorRGBA(flag ? txtSelectedColor : txtNormalColor));
}

void ActivityLobbyItemCtrl::HideRP(bool flag) {
    if (rp) rp->set_active(flag);
}

// ---------------------------------------------------------------- the view

void ActivityLobbyCtrl::RegisterMembers(eng::rt::ClassBuilder<ActivityLobbyCtrl>& c) {
    c.static_field("Command", &ActivityLobbyCtrl::Command);
    c.field("toggle_daily", &ActivityLobbyCtrl::toggle_daily);
    c.field("toggle_limit", &ActivityLobbyCtrl::toggle_limit);
    c.field("activities", &ActivityLobbyCtrl::activities);
    c.field("GO_panel", &ActivityLobbyCtrl::GO_panel);
    c.field("panel_empty", &ActivityLobbyCtrl::panel_empty);
    c.field("rp_daily", &ActivityLobbyCtrl::rp_daily);
    c.field("rp_limit", &ActivityLobbyCtrl::rp_limit);
}

// Weak handle for callbacks that may outlive the lobby. It needs an object already owned by a
// shared_ptr, so it cannot be used from a constructor.
std::weak_ptr<ActivityLobbyCtrl> ActivityLobbyCtrl::Self() {
    return std::static_pointer_cast<ActivityLobbyCtrl>(shared_from_this());
}

Hot<HomeActivityBtn> ActivityLobbyCtrl::HomeBtnOf(const eng::rt::Any& param) {
    // The exact type is compared first because the static cast below does no check of its own. An
    // empty parameter or one of another type gives an empty handle, and the lobby then runs
    // without a home badge.
    if (param.type() != &eng::rt::type_of<ActivityLobbyParam>()) return nullptr;
    auto boxed = std::static_pointer_cast<ActivityLobbyParam>(param.boxed_ptr());
    return boxed ? boxed->homeBtn : Hot<HomeActivityBtn>();
}

// Runs on the view, while Init runs on the controller found on the freshly built scene. That
// second object holds the lists, counters and push listeners; the view keeps it in `lobby`.
void ActivityLobbyCtrl::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> scene;
    try {
        scene = UIUtils::CreateGameObject(&gameObject->transform(), kPath);
    } catch (const eng::Exception& e) {
        // A failed build leaves `scene` null, so the code below logs and goes on instead of
        // letting the exception leave OnEnter.
        eng::log::error(std::string("ActivityLobbyCtrl: ") + e.message());
    }
    std::shared_ptr<ActivityLobbyCtrl> ctrl =
        scene ? HotGameObjectExt::RequireHotComponent<ActivityLobbyCtrl>(*scene) : nullptr;
    lobby = ctrl;
    if (ctrl) ctrl->Init(HomeBtnOf(model ? model->objParam : eng::rt::Any()));
    else eng::log::error(std::string("ActivityLobbyCtrl: no scene ") + kPath);
    // Called on failure too, so whoever waits for the view to finish entering is not left waiting.
    if (callback) callback();
}

void ActivityLobbyCtrl::OnShown() {
    // HeadManager is asked for only while a HeadBannerCtrl exists; without either one the lobby
    // shows no head frame or title.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
}

// Prepares the controller for one lobby run. The listeners go in before the request at the end,
// because handling the answers switches a toggle and fills the grid, and both rely on these
// listeners to show anything.
void ActivityLobbyCtrl::Init(Hot<HomeActivityBtn> button) {
    homeBtn = std::move(button);
    dailyAct.clear();
    limitAct.clear();
    curShowAct.clear();
    activityBtnDic.clear();
    // Every listener below takes this weak handle and does nothing once the lobby has expired or
    // counts as none.
    const auto weak = Self();
    if (toggle_daily)
        toggle_daily->on_value_changed.add_listener([weak](bool on) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnTab(false, on);
        });
    if (toggle_limit)
        toggle_limit->on_value_changed.add_listener([weak](bool on) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnTab(true, on);
        });
    if (auto grid = activities.lock()) {
        // The grid hands out the base type; an item that is not an ActivityLobbyItemCtrl is
        // skipped.
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            auto* row = dynamic_cast<ActivityLobbyItemCtrl*>(item);
            if (self && !IsNone(self) && row) self->RenderItem(index, *row);
        });
        grid->onClick.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (auto* row = dynamic_cast<ActivityLobbyItemCtrl*>(item)) row->ItemSelected(true);
            self->ShowActivity(index);
        });
    }
    GetLobbyInfo();
}

// First of two chained requests: OnLobbyInfo sends the second one. An error is only logged, which
// leaves both lists as they were and the grid unfilled.
void ActivityLobbyCtrl::GetLobbyInfo() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(kLobbyCmd) + ": no server connection");
    const auto weak = Self();
    rpc->Rpc(
        kLobbyCmd, {{"isInHome", false}},
        ZRCallBackobject([weak](const eng::Json& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnLobbyInfo(data);
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error(std::string(kLobbyCmd) + ": " + error); }));
}

// Sorts the answer into the two tabs and counts their badges, then asks for the daily state. The
// second request waits for this point because OnDailyInfo filters dailyAct, which must be filled
// by then.
void ActivityLobbyCtrl::OnLobbyInfo(const eng::Json& data) {
    const std::string area = LoginHooks::inst().areaId();
    for (const eng::Json* m : ActivityLobbyPanel::MapsOf(data, "lobbyAct", kLobbyCmd)) {
        auto info = std::make_shared<LobbyInfo>(LobbyInfo::Parse(*m));
        // An entry without an area or for another area is dropped before it can touch lists,
        // counts or listeners.
        if (info->areaID.empty() || info->areaID != area) continue;
        (info->isLimit ? limitAct : dailyAct).push_back(info);
        if (info->showDot) ++(info->isLimit ? rpCount_limit : rpCount_daily);
        // A push is listened to only when an activity of its kind is in the lobby; the other kinds
        // have no push here.
        if (info->actType == "CumulativeRecharge") ListenPush(kRechargePush);
        else if (info->actType == "CumulativeUse") ListenPush(kUsePush);
        else if (info->actType == "GrowthFund") ListenPush(kFundPush);
    }
    // These lines only switch badges on. Switching them off is left to ChangeCount.
    if (rp_limit && rpCount_limit > 0) rp_limit->set_active(true);
    if (rp_daily && rpCount_daily > 0) rp_daily->set_active(true);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    rpc->Rpc(
        kDailyCmd, eng::Json::object(),
        ZRCallBackobject([weak](const eng::Json& reply) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnDailyInfo(reply);
        }),
        ZRCallBackString([](const std::string& error) { eng::log::error(std::string(kDailyCmd) + ": " + error); }));
}

// A true "GrowthFund" status takes that activity out of the daily list before anything is drawn. A
// missing status, or one that is not true, keeps the list whole.
void ActivityLobbyCtrl::OnDailyInfo(const eng::Json& data) {
    const eng::Json* status = data.is_object() && data.contains("status") ? &data["status"] : nullptr;
    if (status && ActivityLobbyPanel::FlagOf(*status, "GrowthFund")) {
        for (auto it = dailyAct.begin(); it != dailyAct.end(); ++it)
            if ((*it)->actType == "GrowthFund") {
                dailyAct.erase(it);
                // Erasing invalidates the iterator, so the loop must end here; one entry at most
                // is removed.
                break;
            }
    }
    curShowAct = dailyAct;
    FillGrid(curShowAct);
    if (dailyAct.empty() || !toggle_daily) return;
    // Switching on a toggle that is already on would bring no change to report, so OnTab is called
    // directly. Otherwise the toggle's listener from Init does it.
    if (toggle_daily->is_on()) OnTab(false, true);
    else toggle_daily->set_is_on(true);
}

void ActivityLobbyCtrl::OnTab(bool isLimit, bool on) {
    // Moving between tabs can also report the tab being left; only the one switched on matters.
    if (!on) return;
    const Entries& list = isLimit ? limitAct : dailyAct;
    // An empty tab swaps the panel area for the empty notice and leaves curShowAct alone. The
    // cleared grid has no rows left that could refer to it.
    if (list.empty()) {
        if (auto grid = activities.lock()) grid->Clear();
        if (GO_panel) GO_panel->set_active(false);
        if (panel_empty) panel_empty->set_active(true);
        return;
    }
    if (GO_panel) GO_panel->set_active(true);
    if (panel_empty) panel_empty->set_active(false);
    // Must come before FillGrid: RenderItem and ShowActivity look up their index in this list, so
    // an older list would show the other tab's activities.
    curShowAct = list;
    FillGrid(curShowAct);
    if (auto grid = activities.lock()) grid->SetSelectedIndex(0);
    // Opens the first panel explicitly rather than counting on SetSelectedIndex to raise a click.
    ShowActivity(0);
}

// Passes on only the number of entries. The rows come from curShowAct, so the caller must have
// stored the same list there first.
void ActivityLobbyCtrl::FillGrid(const Entries& entries) {
    if (auto grid = activities.lock()) grid->set_Count(static_cast<int>(entries.size()));
}

void ActivityLobbyCtrl::RenderItem(int index, ActivityLobbyItemCtrl& item) {
    // A late render for an index beyond a list that has since become shorter is ignored.
    if (index < 0 || index >= static_cast<int>(curShowAct.size())) return;
    const LobbyInfo& info = *curShowAct[index];
    if (item.act_title) item.act_title->text = info.title;
    if (item.label_hot) item.label_hot->set_active(info.label == "Hot");
    if (item.label_recommend) item.label_recommend->set_active(info.label == "Recommend");
    item.HideRP(info.showDot);
    // Row 0 is drawn selected because OnTab opens the activity at index 0.
    item.ItemSelected(index == 0);
    // Lets OnPush find the button by activity type. The key is the type alone, so of two rows with
    // one type the last rendered is kept.
    activityBtnDic[info.actType] =
        Hot<ActivityLobbyItemCtrl>(std::static_pointer_cast<ActivityLobbyItemCtrl>(item.shared_from_this()));
}

// Opens the panel of one entry in the content area. Everything that can refuse the entry is
// checked before the old contents are cleared. The order of parts in `param` is fixed: the integer
// id first, then for GrowthFund a second text. With "3,12", GrowthFund gets 3 and "12"; with "3"
// it gets 3 and "".
void ActivityLobbyCtrl::ShowActivity(int index) {
    if (index < 0 || index >= static_cast<int>(curShowAct.size()) || !GO_panel) return;
    // A shared copy, not a reference: the dot listener below keeps the entry after curShowAct has
    // been replaced by a tab change.
    const std::shared_ptr<LobbyInfo> entry = curShowAct[index];
    const std::optional<RechargeActivitiesType> kind = RechargeActivitiesTypeOf(entry->actType);
    // What cannot open keeps the panel that is shown.
    if (!kind) return eng::log::error("activity lobby: unknown activity type \"" + entry->actType + "\"");
    const std::vector<std::string> params = ActivityLobbySplit(entry->param);
    int32_t first = 0;
    // DoubleRecharge opens no panel below and needs no number, so its parameter is not parsed.
    if (*kind != RechargeActivitiesType::DoubleRecharge) {
        try {
            first = eng::cs::parse_int32(params[0]);
        } catch (const std::exception&) {
            return eng::log::error("activity lobby: " + entry->actType + " parameter \"" + params[0] +
                                   "\" is no integer");
        }
    }
    // Removes the previous panel, so that the new one does not pile up on top of it.
    LogicUtils::ClearAllOldContents(GO_panel->transform(), true);
    eng::Transform* parent = &GO_panel->transform();
    std::shared_ptr<ActivityLobbyPanel> panel;
    switch (*kind) {
        case RechargeActivitiesType::CumulativeRecharge:
            panel = CumulativeRechargeCtrl::Show(first, entry->desc, parent, entry->isDayRefresh, entry->startDate,
                                                 entry->endDate);
            break;
        case RechargeActivitiesType::CumulativeUse:
            panel = CumulativeUsedCtrl::Show(first, entry->desc, parent, entry->isDayRefresh, entry->startDate,
                                             entry->endDate);
            break;
        case RechargeActivitiesType::GrowthFund:
            panel = ActivityGrowFundCtrl::Show(first, params.size() > 1 ? params[1] : "", entry->desc, parent,
                                               entry->startDate, entry->endDate);
            break;
        case RechargeActivitiesType::SevenDaysSignIn:
            panel = SevenDaysSignCtrl::Show(first, parent, entry->startDate, entry->endDate);
            break;
        case RechargeActivitiesType::MonthSign: panel = ActivityMonthSignCtrl::Show(first, parent); break;
        // Leaves the content area empty: the old panel is gone and this kind puts nothing in its
        // place.
        case RechargeActivitiesType::DoubleRecharge: return;
    }
    if (!panel) return;
    const auto weak = Self();
    // The panel knows nothing of the lobby, so entry and index are bound here for OnPanelDot.
    panel->hideDotAction.AddListener([weak, entry, index](bool flag) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnPanelDot(entry, index, flag);
    });
    const eng::LayoutRect* area = GO_panel->get<eng::LayoutRect>();
    // Without a layout rectangle the design size stands in, which gives a scale of 1.
    const eng::Rect r = area ? area->rect() : eng::Rect{0, 0, kDesignWidth, kDesignHeight};
    if (panel->gameObject)
        panel->gameObject->transform().set_local_scale({r.width / kDesignWidth, r.height / kDesignHeight, 1});
}

// Stores the flag in the entry first, so a later RenderItem draws the same badge. The grid may
// have no item for the index; the counts are changed even then.
void ActivityLobbyCtrl::OnPanelDot(const std::shared_ptr<LobbyInfo>& entry, int index, bool flag) {
    entry->showDot = flag;
    auto grid = activities.lock();
    if (auto* item = grid ? dynamic_cast<ActivityLobbyItemCtrl*>(grid->GetItemByIndex(index)) : nullptr)
        item->HideRP(flag);
    ChangeCount(entry->isLimit, flag);
}

// Moves one tab's count by one and redraws both tab badges. With daily at 1 and limited at 0, a
// false for daily gives 0 and 0, so both badges go dark and the home button's badge is hidden too.
// With limited at 2 the home badge would stay. This method does not switch the home badge on.
void ActivityLobbyCtrl::ChangeCount(bool isLimit, bool flag) {
    int32_t& count = isLimit ? rpCount_limit : rpCount_daily;
    count += flag ? 1 : -1;
    if (rp_daily) rp_daily->set_active(rpCount_daily > 0);
    if (rp_limit) rp_limit->set_active(rpCount_limit > 0);
    if (rpCount_daily < 1 && rpCount_limit < 1)
        if (auto button = homeBtn.lock(); button && !IsNone(button) && button->go_rp) button->go_rp->set_active(false);
}

// Registers the listener and records this lobby as its owner. RemovePushes trusts that record, so
// the two steps belong together.
void ActivityLobbyCtrl::ListenPush(const char* push) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    rpc->On(push, ZRCallBackobject([weak](const eng::Json& data) {
                // _disposed is checked as well, since a lobby can be disposed while something
                // still holds it alive.
                if (auto self = weak.lock(); self && !IsNone(self) && !self->_disposed) self->OnPush(data);
            }));
    ActivityLobbyPushOwners()[push] = this;
}

// Takes over badge changes the server reports for activities already listed. It adds no entries: a
// map without "param", or one that matches no entry of its tab by type and parameter, is passed
// over.
void ActivityLobbyCtrl::OnPush(const eng::Json& data) {
    auto it = data.is_object() ? data.find("lobbyAct") : data.end();
    if (!data.is_object() || it == data.end() || !it->is_array())
        return eng::log::error("activity lobby push: \"lobbyAct\" is not a list");
    for (const eng::Json& m : *it) {
        if (!m.is_object() || !m.contains("param")) continue;
        const std::string actType = ActivityLobbyPanel::TextOf(m, "actType");
        const std::string param = ActivityLobbyPanel::TextOf(m, "param");
        const bool isLimit = ActivityLobbyPanel::FlagOf(m, "isLimit");
        const bool showDot = ActivityLobbyPanel::FlagOf(m, "showDot");
        Entries& list = isLimit ? limitAct : dailyAct;
        std::shared_ptr<LobbyInfo> entry;
        for (const auto& e : list)
            if (e->actType == actType && e->param == param) {
                entry = e;
                break;
            }
        if (!entry) continue;
        // Counts only the change from dark to lit, so the same push arriving twice raises the
        // tab's count once. The comparison must come before showDot is overwritten below.
        if (showDot && !entry->showDot) ChangeCount(isLimit, true);
        entry->showDot = showDot;
        auto item = activityBtnDic.find(actType);
        // The button may be missing or gone; the entry still holds the flag for the next render.
        if (item != activityBtnDic.end())
            if (auto widget = item->second.lock(); widget && !IsNone(widget)) widget->HideRP(showDot);
    }
}

void ActivityLobbyCtrl::Dispose() {
    // The listeners go first, while the lobby is still whole, and the base disposal follows.
    RemovePushes();
    UIView::Dispose();
}

// Second way into the same cleanup; when both run, _disposed turns the later one into a no-op.
void ActivityLobbyCtrl::OnDispose() { RemovePushes(); }

void ActivityLobbyCtrl::RemovePushes() {
    if (_disposed) return;
    // Set before the removal starts; from here on the push listeners also ignore what still
    // arrives.
    _disposed = true;
    RpcClient* rpc = RpcClient::inst();
    auto& owners = ActivityLobbyPushOwners();
    // All three names are tried, whether or not this lobby registered them; the owner lookup skips
    // the rest.
    for (const char* push : {kRechargePush, kUsePush, kFundPush}) {
        auto it = owners.find(push);
        // A lobby entered since holds the listener now.
        if (it == owners.end() || it->second != this) continue;
        // RemoveOn takes just the push name and cannot tell lobbies apart, hence the owner check
        // above. Without a connection the owner record is still erased.
        if (rpc) rpc->RemoveOn(push);
        owners.erase(it);
    }
}
