/*
 * Runs the season hub: its match list, the season card and the way into the match screen. The view
 * creates the hub, hands it the opening parameter and starts it; the hub asks for the matches,
 * builds a toggle for each usable one and turns the first on, which creates the card. The card
 * asks for the season info and stores it in the shared JingJiTimeManager, which both entrances to
 * the match screen consult. Replies hold weak pointers, so one that arrives after its screen is
 * gone is dropped. Loading masks are taken while guidance is pending and released by the reply,
 * whether it is an answer or an error.
 */
#include "modes/season/DrillGround.h"

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/toggle.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "modes/season/JingJiMainScene.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace {

// The hub and the card both take their loading mask on this condition.
bool HubGuidancePending() {
    return GuidanceSystemManager::Instance().CheckNeedShowGuidance(DrillGroundSceneCtrl::kGuidanceScene);
}


// Reads the shared clock, which the card's info reply sets; the answer is as fresh as that reply.
bool SeasonEnded() { return JingJiTimeManager::inst().jingJiState() == JingJiState::END; }

// Creates the season match screen on top of the hub's match content and fills it.
void OpenMatchScreenOn(const std::shared_ptr<DrillGroundSceneCtrl>& hub) {
    // Does nothing for a hub that is gone or has no content object, so callers can pass the result
    // of a parent search unchecked.
    if (!hub || IsNone(hub) || !hub->goMatchContent) return;
    auto screen = JingJiMainSceneCtrl::Create(&hub->goMatchContent->transform());
    if (!screen) return;
    screen->RefreshUI();
    // Among siblings the last is drawn on top, so the screen covers the season card, which sits
    // under the same content object.
    if (screen->gameObject) screen->gameObject->transform().set_as_last_sibling();
}

}  // namespace

// ---------------------------------------------------------------- match data

DrillGroundMatchItemData::DrillGroundMatchItemData(int32_t id, int32_t type, std::string name, std::string desc,
                                                   std::string icon, std::string beginTime, std::string endTime,
                                                   int32_t orderNum, std::string param)
    : _id(id),
      _type(type),
      _name(std::move(name)),
      _desc(std::move(desc)),
      _icon(std::move(icon)),
      _beginTime(std::move(beginTime)),
      _endTime(std::move(endTime)),
      _orderNum(orderNum),
      _param(std::move(param)) {}

// Each of the nine keys is required, and a null counts as missing; one bad field rejects the whole
// match, which OnMatchList catches and leaves out. C++ does not fix the order in which arguments
// are evaluated, so with two keys missing either may be the one the error names.
std::shared_ptr<DrillGroundMatchItemData> DrillGroundMatchItemData::Parse(const eng::Json& map) {
    auto text = [&](const char* key) {
        if (!map.is_object() || !map.contains(key) || map[key].is_null())
            throw eng::FormatError(std::string("match without \"") + key + "\"");
        return ZRJson::ToText(map[key]);
    };
    auto number = [&](const char* key) { return eng::cs::parse_int32(text(key)); };
    return std::make_shared<DrillGroundMatchItemData>(number("id"), number("type"), text("name"), text("desc"),
                                                      text("icon"), text("beginTime"), text("endTime"),
                                                      number("orderNum"), text("param"));
}

// ---------------------------------------------------------------- season card

void JingjiInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<JingjiInfoCtrl>& c) {
    using C = JingjiInfoCtrl;
    c.field("txtPlayerName", &C::txtPlayerName);
    c.field("rawImgPlayerFace", &C::rawImgPlayerFace);
    c.field("txtPlayerLevel", &C::txtPlayerLevel);
    c.field("txtRankTitle", &C::txtRankTitle);
    c.field("txtRank", &C::txtRank);
    c.field("txtIntegralTitle", &C::txtIntegralTitle);
    c.field("txtIntegral", &C::txtIntegral);
    c.field("txtRemainTime", &C::txtRemainTime);
    c.field("txtEnter", &C::txtEnter);
    c.method("OnClickGetSeasonAwardList", &C::OnClickGetSeasonAwardList);
    c.method("OnClickEnter", &C::OnClickEnter);
}

// Init runs here and nowhere else in this class, so a card has to be made through Create to be
// filled and to ask for its info.
std::shared_ptr<JingjiInfoCtrl> JingjiInfoCtrl::Create(eng::Transform* parent) {
    if (!parent) return nullptr;
    auto card = LogicUtils::AddHotChild<JingjiInfoCtrl>(parent, kPath, false);
    if (card) card->Init();
    return card;
}

// Fills what stays the same while the card is open, then asks for the rest.
void JingjiInfoCtrl::Init() {
    playerJingJiInfo = std::make_shared<PlayerJingJiInfo>();
    if (HubGuidancePending()) {
        // Releases a mask still held before maskId is overwritten; without its id the old one
        // could no longer be closed.
        CloseMask();
        maskId = AlertManager::ShowLoading();
    }
    const Player& me = Player::LocalPlayer();
    jingji::SetText(txtPlayerName, me.model().PlayerNickName);
    jingji::ShowHead(rawImgPlayerFace, me.FaceID());
    jingji::SetText(txtPlayerLevel, std::to_string(me.model().Level));
    jingji::SetText(txtRankTitle, LANG(778));
    jingji::SetText(txtIntegralTitle, LANG(777));
    // Comes after the mask is taken, so whichever reply arrives finds the id it has to close.
    GetJingJiInfo();
}

void JingjiInfoCtrl::CloseMask() { jingji::CloseMask(maskId); }

// Has two halves: rank and points arrive later through the callback, while the button text and the
// remaining time are set at once from what is known now.
void JingjiInfoCtrl::RefreshUI() {
    // The callback holds the card weakly, so a pending request does not keep a closed card alive.
    std::weak_ptr<JingjiInfoCtrl> weak = std::static_pointer_cast<JingjiInfoCtrl>(shared_from_this());
    JingJiResManager::inst().GetPlayerJingJiInfoSelf(
        [weak](const std::shared_ptr<PlayerJingJiInfo>& own) {
            auto self = weak.lock();
            // Without an own record the two texts keep what they showed.
            if (!self || IsNone(self) || !own) return;
            jingji::SetText(self->txtRank, std::to_string(own->rankLv));
            jingji::SetText(self->txtIntegral, std::to_string(own->integral));
        },
        [](const std::string& err) { eng::log::error("JingjiInfo: own row: " + err); });
    jingji::SetText(txtEnter, LANG(779));
    RefreshUIByTime();
}

// Redraws from the clock as it stands, then asks for the season info. Both callbacks clear
// infoInFlight, set staleSince and close the mask; a new way out of them has to do the same, or
// ProcessWhenTimeDown stays blocked.
void JingjiInfoCtrl::GetJingJiInfo() {
    RefreshUI();
    // Set before the request goes out, so a reply that comes back within the call is not
    // overwritten by it.
    infoInFlight = true;
    std::weak_ptr<JingjiInfoCtrl> weak = std::static_pointer_cast<JingjiInfoCtrl>(shared_from_this());
    JingJiResManager::inst().GetJingJiInfo(
        [weak](const eng::Json& info) {
            auto self = weak.lock();
            // A reply for a card that is gone is dropped whole; the shared clock is not updated
            // from it either.
            if (!self || IsNone(self)) return;
            self->infoInFlight = false;
            JingJiTimeManager& clock = JingJiTimeManager::inst();
            try {
                // A reply without "jingjiState" counts as an ended season, so the entrances stay
                // shut. The state is stored before the time is read: if "remainTime" throws, the
                // new state stays with the old time.
                clock.set_JingJiState(static_cast<JingJiState>(LogicUtils::TryGetInt(info, "jingjiState", static_cast<int32_t>(JingJiState::END))));
                clock.set_RemainTime(LogicUtils::TryGetInt(info, "remainTime", 0));
            } catch (const eng::Exception& e) {
                eng::log::error("JingjiInfo: season info: " + e.full_text());
            }
            // An end still in the past: the next ask waits.
            self->staleSince = clock.SecondsLeft() <= 0 ? eng::Time::realtime_double() : -1;
            // The mask goes before the guidance is shown, so the guidance does not start beneath
            // it. The error path closes the mask and shows no guidance.
            self->CloseMask();
            GuidanceSystemManager::Instance().ShowGuidance(DrillGroundSceneCtrl::kGuidanceScene);
        },
        [weak](const std::string& err) {
            eng::log::error("JingjiInfo: season info: " + err);
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            self->infoInFlight = false;
            // A failed request counts as stale info, so the next ask waits as it does after an end
            // in the past.
            self->staleSince = eng::Time::realtime_double();
            self->CloseMask();
        });
}

// Draws from the clock without a request, which makes it cheap enough to call often.
void JingjiInfoCtrl::RefreshUIByTime() { jingji::SetText(txtRemainTime, JingJiTimeManager::inst().RemainTimeString()); }

// Asks for the season info again once the time has run out, with two brakes: one request at a
// time, and a pause of kStaleRetrySeconds after a failure or an answer whose end had already
// passed.
void JingjiInfoCtrl::ProcessWhenTimeDown() {
    if (infoInFlight) return;
    // A negative staleSince means no pause. With a stamp of 50, calls are turned away until the
    // clock reads 50 + kStaleRetrySeconds, and at exactly that moment the request goes out.
    if (staleSince >= 0 && eng::Time::realtime_double() - staleSince < kStaleRetrySeconds) return;
    GetJingJiInfo();
}

void JingjiInfoCtrl::OnClickGetSeasonAwardList() {
    if (auto dialog = JingJiSeasonAwardListCtrl::Create(gameObject ? &gameObject->transform() : nullptr)) dialog->Show();
}

void JingjiInfoCtrl::OnClickEnter() {
    // Judged at the moment of the tap, so a season that ended while the card was open is caught.
    if (SeasonEnded()) {
        AlertManager::ShowMini(LANG(776), 1.7f);
        return;
    }
    if (gameObject) OpenMatchScreenOn(HotGameObjectExt::GetHotComponentInParent<DrillGroundSceneCtrl>(*gameObject, true));
}

// ---------------------------------------------------------------- match toggle

void JingjiMatchListItemCtrl::RegisterMembers(eng::rt::ClassBuilder<JingjiMatchListItemCtrl>&) {}

std::shared_ptr<JingjiMatchListItemCtrl> JingjiMatchListItemCtrl::Create(eng::Transform* parent) {
    if (!parent) return nullptr;
    auto item = LogicUtils::AddHotChild<JingjiMatchListItemCtrl>(parent, kPath, false);
    if (item) item->Init();
    return item;
}

// Looks up the toggle and the hub, then listens. An item without a toggle can still take its data
// but is never opened from here.
void JingjiMatchListItemCtrl::Init() {
    if (!gameObject) return;
    LableToggle = gameObject->get<ZrLableToggle>();
    _drillGroundSceneCtrl = HotGameObjectExt::GetHotComponentInParent<DrillGroundSceneCtrl>(*gameObject, true);
    if (!LableToggle) return;
    std::weak_ptr<JingjiMatchListItemCtrl> weak = std::static_pointer_cast<JingjiMatchListItemCtrl>(shared_from_this());
    // The toggle keeps the listener and the item keeps the toggle; a strong pointer in the capture
    // would tie the two together. A switch to off is ignored.
    LableToggle->on_value_changed.add_listener([weak](bool on) {
        if (auto self = weak.lock(); on && self && !IsNone(self)) self->ShowMatchDetail();
    });
}

// Has to run before the toggle is turned on, because ShowMatchDetail reads the type from this data
// and opens nothing without it.
void JingjiMatchListItemCtrl::RefreshUI(const std::shared_ptr<DrillGroundMatchItemData>& data) {
    drillGroundMatchItemData = data;
    if (data && LableToggle) LableToggle->set_LableTextStr(data->name());
}

// Makes the match's card at the first selection and keeps it; later selections show the same card
// again without a new Init, so its info is not requested anew.
void JingjiMatchListItemCtrl::ShowMatchDetail() {
    if (_matchDescSceneBase && !IsNone(_matchDescSceneBase)) {
        if (_matchDescSceneBase->gameObject) _matchDescSceneBase->gameObject->set_active(true);
        return;
    }
    // Other types have no card here, and their toggle opens nothing.
    if (!drillGroundMatchItemData || drillGroundMatchItemData->type() != static_cast<int32_t>(DrillGroundMatchType::Jingji))
        return;
    auto hub = _drillGroundSceneCtrl.lock();
    if (!hub || IsNone(hub) || !hub->goMatchContent) return;
    _matchDescSceneBase = JingjiInfoCtrl::Create(&hub->goMatchContent->transform());
}

// ---------------------------------------------------------------- hub

void DrillGroundSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<DrillGroundSceneCtrl>& c) {
    using C = DrillGroundSceneCtrl;
    c.field("txtName", &C::txtName);
    c.field("goMatchListContent", &C::goMatchListContent);
    c.field("goMatchContent", &C::goMatchContent);
    c.field("MatchListToggleGroup", &C::MatchListToggleGroup);
    c.method("OnClickClose", &C::OnClickClose);
}

// Holds the current hub weakly: a caller has to lock the pointer and be ready for none. The local
// Tag type gives this static a key of its own.
std::weak_ptr<DrillGroundSceneCtrl>& DrillGroundSceneCtrl::inst() {
    struct Tag {};
    return eng::reset_static<std::weak_ptr<DrillGroundSceneCtrl>, Tag>();
}

// Called by the view once sceneData is filled, because the list requested here ends in
// OnMatchList, which reads it.
void DrillGroundSceneCtrl::OnSceneCreated() {
    inst() = std::static_pointer_cast<DrillGroundSceneCtrl>(shared_from_this());
    jingji::SetText(txtName, LANG(775));
    RefreshUI();
}

void DrillGroundSceneCtrl::CloseMask() { jingji::CloseMask(maskId); }

void DrillGroundSceneCtrl::RefreshUI() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<DrillGroundSceneCtrl> weak = std::static_pointer_cast<DrillGroundSceneCtrl>(shared_from_this());
    // Set after the check for a client, so without one the flag stays false and OnSceneForwarded
    // takes no mask that no reply would release.
    listInFlight = true;
    rpc->RpcWait(
        kGetInfo, eng::Json::object(),
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            self->listInFlight = false;
            self->OnMatchList(reply);
        },
        [weak](const std::string& err) {
            eng::log::error(std::string(kGetInfo) + ": " + err);
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            self->listInFlight = false;
            self->CloseMask();
        });
}

// Sorts the matches into their positions, builds the toggles in that order, selects the first and
// then releases the mask. A reply without a "matchInfo" array skips the list but still reaches the
// mask and the return from battle.
void DrillGroundSceneCtrl::OnMatchList(const eng::Json& reply) {
    if (reply.is_object() && reply.contains("matchInfo") && reply["matchInfo"].is_array()) {
        const eng::Json& matches = reply["matchInfo"];
        const size_t n = matches.size();
        // "orderNum" is a position from 1: each of 1..n once; the others are left out.
        dicMatchInfos.assign(n, eng::Json());
        // Tells filled positions from the null placeholders. For three matches with orders 2, 2
        // and 5, the first takes position 2, the second finds it taken and the third is past 3, so
        // one match remains.
        std::vector<bool> taken(n, false);
        for (const eng::Json& match : matches) {
            int32_t order = 0;
            try {
                order = eng::cs::parse_int32(ZRJson::ToText(match.is_object() && match.contains("orderNum") ? match["orderNum"] : eng::Json()));
            } catch (const eng::Exception&) {
                // An order that does not read becomes 0 and fails the range check below, which
                // logs it together with the others.
                order = 0;
            }
            // The order of the tests matters: both range checks come before the cast index reaches
            // into taken.
            if (order < 1 || static_cast<size_t>(order) > n || taken[static_cast<size_t>(order - 1)]) {
                eng::log::error("DrillGround: a match at no free position 1.." + std::to_string(n) + ": " + match.dump());
                continue;
            }
            taken[static_cast<size_t>(order - 1)] = true;
            dicMatchInfos[static_cast<size_t>(order - 1)] = match;
        }
        matchListItemCtrls.clear();
        // Goes by position and not by the reply's order, so the toggles are created in the order
        // of "orderNum".
        for (size_t i = 0; i < n; ++i) {
            if (!taken[i]) continue;
            std::shared_ptr<DrillGroundMatchItemData> data;
            try {
                data = DrillGroundMatchItemData::Parse(dicMatchInfos[i]);
            } catch (const eng::Exception& e) {
                eng::log::error("DrillGround: " + e.full_text());
                continue;
            }
            // A hub without a list object gives a null parent; Create then returns none and the
            // match is skipped.
            auto item = JingjiMatchListItemCtrl::Create(goMatchListContent ? &goMatchListContent->transform() : nullptr);
            if (!item) continue;
            matchListItemCtrls.push_back(item);
            item->RefreshUI(data);
        }
        // Selects once: while a match is already selected, a later list does not move the
        // selection.
        if (!matchListItemSelected && !matchListItemCtrls.empty()) {
            matchListItemSelected = matchListItemCtrls.front();
            if (ZrLableToggle* toggle = matchListItemSelected->LableToggle.get()) {
                // Fires the listener attached in Init if this changes the toggle, and that opens
                // the season card. The item's data was set in the loop above, as ShowMatchDetail
                // needs.
                toggle->set_is_on(true);
                toggle->set_group(MatchListToggleGroup.get());
            }
        }
    }
    CloseMask();
    // Back from a battle, the player goes straight to the match screen. This comes after the
    // selection, so the screen is placed above the card just made.
    if (sceneData.objParam.holds<eng::Json>()) {
        const eng::Json& param = sceneData.objParam.get<eng::Json>();
        // The type is checked before the value is read: a text "true" or a number 1 does not count
        // as coming from a battle.
        if (param.is_object() && param.contains("isFromBattle") && param["isFromBattle"].is_boolean() &&
            param["isFromBattle"].get<bool>())
            EnterMatchScene();
    }
}

void DrillGroundSceneCtrl::OnSceneForwarded() {
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(DrillGroundView::Command));
    }
    // Only the list's answer or error releases the mask: without a list out
    // (a show again after a failed change) none is taken, and one is enough.
    if (HubGuidancePending() && listInFlight && maskId.empty()) maskId = AlertManager::ShowLoading();
}

// A hidden hub must not leave its mask over the screen that follows.
void DrillGroundSceneCtrl::OnSceneHidden() { CloseMask(); }

// Once the hub is gone, its list callbacks return before their CloseMask, so the mask has to be
// released here.
void DrillGroundSceneCtrl::OnDestroy() { CloseMask(); }

// The entrance for a return from battle; it applies the same season check as the card's button.
void DrillGroundSceneCtrl::EnterMatchScene() {
    if (SeasonEnded()) {
        AlertManager::ShowMini(LANG(776), 1.7f);
        return;
    }
    OpenMatchScreenOn(std::static_pointer_cast<DrillGroundSceneCtrl>(shared_from_this()));
}

void DrillGroundSceneCtrl::OnClickClose() { DestroySelf(); }

void DrillGroundSceneCtrl::DestroySelf() { UIRoot::Return(); }

// Looks the screen up under the content object instead of storing it, so a screen opened from the
// card and one opened by the hub are both found.
std::shared_ptr<JingjiMatchDescSceneBase> DrillGroundSceneCtrl::OpenMatchScreen() const {
    if (!goMatchContent) return nullptr;
    return HotGameObjectExt::GetHotComponentInChildren<JingJiMainSceneCtrl>(*goMatchContent, true);
}

// Goes back one layer at a time: an open match screen is destroyed and the return refused, so the
// hub stays; with no such screen the return is allowed.
void DrillGroundSceneCtrl::OnSceneWillReturn(const std::function<void(bool)>& allow) {
    auto screen = OpenMatchScreen();
    if (screen && !IsNone(screen) && screen->gameObject) {
        eng::destroy(*screen->gameObject);
        if (allow) allow(false);
        return;
    }
    if (allow) allow(true);
}

// ---------------------------------------------------------------- view

void DrillGroundView::RegisterMembers(eng::rt::ClassBuilder<DrillGroundView>& c) {
    c.static_field("Command", &DrillGroundView::Command);
}

// Creates the hub and starts it. The callback runs after a failure as well, and the show and hide
// steps below then find no wrapper and do nothing.
void DrillGroundView::OnEnter(Done callback) {
    eng::Ref<eng::SceneObject> scene =
        gameObject ? LogicUtils::AddGameObjectChild(&gameObject->transform(), DrillGroundSceneCtrl::kPath, -1, "", true) : nullptr;
    if (scene) wrapper = HotGameObjectExt::GetHotComponent<DrillGroundSceneCtrl>(*scene);
    if (!wrapper || IsNone(wrapper)) {
        wrapper.reset();
        eng::log::error(std::string("DrillGroundView: no DrillGroundSceneCtrl on ") + DrillGroundSceneCtrl::kPath);
    } else {
        if (model) {
            // The parameter is handed over before OnSceneCreated, which sends the list request;
            // OnMatchList looks in sceneData for "isFromBattle".
            wrapper->ObjParam = model->objParam;
            wrapper->sceneData = SceneData{model->cmd, false, model->objParam};
        }
        wrapper->OnSceneCreated();
    }
    if (callback) callback();
}

void DrillGroundView::OnShown() {
    // Comes after OnEnter, so a list request still out is already noted in listInFlight when the
    // hub decides on its mask.
    if (wrapper && !IsNone(wrapper)) wrapper->OnSceneForwarded();
}

void DrillGroundView::OnHide() {
    if (wrapper && !IsNone(wrapper)) wrapper->OnSceneHidden();
}
