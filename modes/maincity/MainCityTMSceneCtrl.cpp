/*
 * Runs the city map: it asks the server for the buildings, makes or refreshes one item for each
 * record, and handles taps, panning and zooming. OnSceneForwarded builds the surroundings and
 * sends the request; OnSceneReply parses the records into MainCityResManager, and UpdateItems
 * brings the items in line with them. Taps find a building and go through EnterTarget to the view
 * it opens. Zoom gestures set a target scale that OnUpdate approaches frame by frame. Delayed and
 * network callbacks hold the scene weakly, and OnDispose removes the team handlers, the loading
 * mask and the entry for the live scene.
 */
#include "modes/maincity/MainCityTMSceneCtrl.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRObjectFinder.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRTimer.h"
#include "modes/ModeDialogs.h"
#include "modes/adventure/AdvPlayerExtraUICtrl.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "services/SessionManagers.h"
#include "services/unlocks/FunctionUnlockConfigData.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {
// The commands of the split, handbook and synthesis views (`CardSplitView`,
// `CardHandbookView`, `DebrisHeChengView::Command`): the views sit in the
// collection above the modes, so the city opens them by name, as its other views.
constexpr const char* kCardSplitCommand = "CardSplit";
constexpr const char* kCardHandbookCommand = "CardHandbook";
constexpr const char* kDebrisHeChengCommand = "DebrisHeCheng";
constexpr float kTipDelay = 0.6f;
constexpr float kFocusSeconds = 0.7f;

struct LiveTag;
// Returns a reference to the slot, so OnSceneCreated and OnDispose can assign through it. The tag
// type gives this pointer a static of its own.
MainCityTMSceneCtrl*& Live() { return eng::reset_static<MainCityTMSceneCtrl*, LiveTag>(); }

eng::LayoutRect* RectOf(const eng::Ref<eng::SceneObject>& go) { return go ? go->get<eng::LayoutRect>() : nullptr; }
}  // namespace

// ---------------------------------------------------------------- scene controller

void MainCityTMSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<MainCityTMSceneCtrl>& c) {
    c.field("BuildingContainer", &MainCityTMSceneCtrl::BuildingContainer);
    c.field("MapRawImg", &MainCityTMSceneCtrl::MapRawImg);
    c.field("MapScrollRect", &MainCityTMSceneCtrl::MapScrollRect);
    c.field("goFootBtnAnchor", &MainCityTMSceneCtrl::goFootBtnAnchor);
    c.field("PlayerContainer", &MainCityTMSceneCtrl::PlayerContainer);
    c.field("mainCityMapGestureCtrl", &MainCityTMSceneCtrl::mainCityMapGestureCtrl);
    c.method("OnClickChouKa", &MainCityTMSceneCtrl::OnClickChouKa);
    c.method("OnClickRank", &MainCityTMSceneCtrl::OnClickRank);
    c.method("OnClickDrillGround", &MainCityTMSceneCtrl::OnClickDrillGround);
    c.method("OnClickHeCheng", &MainCityTMSceneCtrl::OnClickHeCheng);
    c.method("OnBtnClickArmyGroup", &MainCityTMSceneCtrl::OnBtnClickArmyGroup);
    c.method("OnClickCardSplit", &MainCityTMSceneCtrl::OnClickCardSplit);
    c.method("OnClickCardHandbook", &MainCityTMSceneCtrl::OnClickCardHandbook);
    c.method("OnclickNetTest", &MainCityTMSceneCtrl::OnclickNetTest);
}

MainCityTMSceneCtrl* MainCityTMSceneCtrl::inst() { return Live(); }

std::map<int32_t, int32_t>& MainCityTMSceneCtrl::lastSpeedCache() {
    struct Tag;
    return eng::reset_static<std::map<int32_t, int32_t>, Tag>();
}

std::weak_ptr<MainCityTMSceneCtrl> MainCityTMSceneCtrl::Self() {
    return std::static_pointer_cast<MainCityTMSceneCtrl>(shared_from_this());
}

void MainCityTMSceneCtrl::OnSceneCreated() { Live() = this; }

void MainCityTMSceneCtrl::OnDispose() {
    // Hidden or not, the team events must not reach a dead scene.
    for (auto& unsubscribe : _teamUnsubscribe) unsubscribe();
    _teamUnsubscribe.clear();
    CloseMask();
    // The slot is cleared just when it still names this scene. If a newer city scene has already
    // registered, disposing of the old one must not wipe that entry.
    if (Live() == this) Live() = nullptr;
}

// Builds the screen in stages, with a timing record after each. InitBuilding sends a request and
// the items are made in its reply, so later stages here cannot count on any building being
// present.
void MainCityTMSceneCtrl::OnSceneForwarded(ZRTimeStatistic& timeObj) {
    // The banner is made at login; a city shown without it skips the head steps.
    auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr;
    if (heads) heads->ShowHeadWithPlayerInfo();
    timeObj.Record("ShowHeadWithPlayerInfo");
    if (heads) heads->ShowTeamInfo(std::string("MainCity"));
    timeObj.Record("ShowTeamInfo");
    ActivityManager::ShowActivityInfo();
    timeObj.Record("ShowActivityInfo");
    if (auto footer = Dialogs::MainCityFooterDialog())
        footer->Show(false, goFootBtnAnchor, FooterToolType::ADVENTURE_MAP, true);
    timeObj.Record("MainCityFooterDialog");
    InitBuilding();
    timeObj.Record("ShowMainCityTileMap");
    if (PlayerContainer) {
        localPlayerCtrl = AdvLocalPlayerCtrl::Show(std::make_shared<AdvPlayerData>(Player::LocalPlayer()),
                                                   PlayerContainer->transform(), true, nullptr);
        if (auto overlay = localPlayerCtrl->ExtraUiCtrl(); overlay && overlay->gameObject) {
            if (auto* up = ZRObjectFinder::FindChild(overlay->gameObject.get(), "Content/Up"))
                if (auto* r = up->get<eng::LayoutRect>()) r->set_anchored_position({0, 40});
        }
    }
    timeObj.Record("AdvLocalPlayerCtrl");
    TeamManager& teams = TeamManager::Instance();
    // Two events carry no payload and two carry a player, so they need separate loops with their
    // own handler types. Each unsubscriber keeps the event and the very handler that was added,
    // which lets teardown run without knowing the types.
    for (NetEvent<>* event : {&teams.TeamCloseEnven, &teams.OnTeamDataChanged}) {
        auto handler = NetEvent<>::Handler::bind(this, &MainCityTMSceneCtrl::RefreshTeam);
        *event += handler;
        _teamUnsubscribe.push_back([event, handler] { *event -= handler; });
    }
    for (NetEvent<std::shared_ptr<AdvPlayerData>>* event : {&teams.NewMemberJoinMyTeamEvent, &teams.TeamMemberLeaveTeamEnven}) {
        auto handler = NetEvent<std::shared_ptr<AdvPlayerData>>::Handler::bind(this, &MainCityTMSceneCtrl::OnTeamMember);
        *event += handler;
        _teamUnsubscribe.push_back([event, handler] { *event -= handler; });
    }
    timeObj.Record("other1");
}

void MainCityTMSceneCtrl::RefreshTeam() {
    if (!localPlayerCtrl) return;
    // On the city the avatar only redraws its overlay's team tags from the team.
    localPlayerCtrl->RefreshTeamInfo(nullptr);
}

void MainCityTMSceneCtrl::OnSceneWillDestroy() {
    // No older field controller outlives a city visit.
    MainCityFiledController::Instance()->DestroySelf();
    for (auto& unsubscribe : _teamUnsubscribe) unsubscribe();
    // OnDispose runs the same list. Emptying it here means that the second pass finds nothing to
    // remove.
    _teamUnsubscribe.clear();
}

void MainCityTMSceneCtrl::InitBuilding() {
    GuidanceSystemManager& guidance = GuidanceSystemManager::Instance();
    // Step 38 is ended before the buildings are requested. The reply looks at the top step again
    // and starts its own guidance when that is 39.
    if (guidance.TopStepId() == 38) guidance.ForceFinishCurModuleGuidance();
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    // Without loaded player data the request still goes out, with an empty id.
    const std::string playerId = Modules::PlayerModule()->data ? Modules::PlayerModule()->data->_id : std::string();
    std::weak_ptr<MainCityTMSceneCtrl> self = Self();
    rpc->RpcWait(
        kSceneCmd, {{"playerId", playerId}},
        [self](const eng::Json& reply) {
            if (auto s = self.lock(); s && !IsNone(s)) s->OnSceneReply(reply);
        },
        [](const std::string& error) { eng::log::error(error); });
}

void MainCityTMSceneCtrl::OnSceneReply(const eng::Json& reply) {
    // `dicBuilding` has no value until the first reply, and that is what marks a first load.
    // UpdateItems uses the mark to keep the opening set of buildings from all playing the upgrade
    // effect.
    const bool firstLoad = !dicBuilding.has_value();
    if (firstLoad) dicBuilding.emplace();
    const eng::Json* buildings = nullptr;
    if (reply.is_object() && reply.contains("playerMainCityData") && reply["playerMainCityData"].is_object() &&
        reply["playerMainCityData"].contains("buildings"))
        buildings = &reply["playerMainCityData"]["buildings"];
    if (!buildings) {
        eng::log::error(std::string(kSceneCmd) + ": the reply holds no buildings");
        return;
    }
    // The records must be parsed before UpdateItems, which takes no data of its own and walks the
    // manager's dictionary.
    MainCityResManager::inst().ParseFromServerData(*buildings);
    UpdateItems(firstLoad);

    if (sceneData.objParam.holds<eng::Json>()) {
        eng::Json param = sceneData.objParam.get<eng::Json>();
        if (param.is_object() && param.contains("unlockConfig")) {
            std::shared_ptr<FunctionUnlockConfigData> config = FunctionUnlockConfigData::Parse(param["unlockConfig"]);
            // The unlock entry is used once. It is erased from the copy and the copy is stored
            // back, so a later reply in the same scene does not play the tip again.
            param.erase("unlockConfig");
            sceneData.objParam = param;
            if (config) {
                try {
                    // WaitForShowTips throws on an unlock value it cannot read. The error is
                    // logged here so that the banner update and the guidance below still happen.
                    WaitForShowTips(*config, nullptr);
                } catch (const std::exception& e) {
                    eng::log::error(eng::exception_text(e));
                }
            }
        }
    }
    if (auto banner = HeadBannerCtrl::inst()) banner->UpdateHeadBannerData({{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}});

    if (GuidanceSystemManager::Instance().TopStepId() == 39) {
        std::weak_ptr<MainCityTMSceneCtrl> self = Self();
        ZRTimer::Delay(kTipDelay, [self] {
            auto s = self.lock();
            if (!s || IsNone(s)) return;
            const std::string mask = AlertManager::ShowLoading();
            // This mask is separate from `maskId` and lives in the callback. FocusOnBuilding also
            // calls back when the building is not found, so the mask is lifted and the guidance
            // shown in that case too.
            s->FocusOnBuilding("9#1", [mask] {
                AlertManager::HideLoading(mask);
                GuidanceSystemManager::Instance().ShowGuidance(kGuidanceKey);
            });
        });
    }
}

void MainCityTMSceneCtrl::UpdateItems(bool firstLoad) {
    if (!dicBuilding) dicBuilding.emplace();
    auto self = std::static_pointer_cast<MainCityTMSceneCtrl>(shared_from_this());
    for (const auto& [id, record] : MainCityResManager::inst().dicBuildingDataById()) {
        // A known building keeps its item, and so its badge subscription, and gets the new record.
        // An item is created just for ids that are not yet in the dictionary.
        if (const auto* found = dicBuilding->Find(id)) {
            (*found)->data = record;
            (*found)->UpdateUI();
            continue;
        }
        if (!BuildingContainer) {
            eng::log::error("MainCityTMScene has no BuildingContainer: building " + id + " is not shown");
            continue;
        }
        auto item = MainCityTMBuildingCtrl::Show(*BuildingContainer, record, self);
        if (!item) continue;
        dicBuilding->Set(id, item);
        // A building that turns up after the first load is newly gained, so it appears with the
        // upgrade effect.
        if (!firstLoad) item->ShowUpgradeFinishAnim();
    }
}

void MainCityTMSceneCtrl::RefreshBuildingUI(const eng::Json& buildingDataDic) {
    MainCityResManager::inst().ParseFromServerData(buildingDataDic);
    // Passing false makes buildings first seen in this update play the upgrade effect.
    UpdateItems(false);
    if (auto banner = HeadBannerCtrl::inst()) banner->UpdateHeadBannerData({{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}});
}

std::shared_ptr<MainCityTMBuildingCtrl> MainCityTMSceneCtrl::GetBuilding(const std::string& buildingId) const {
    if (!dicBuilding) return nullptr;
    const auto* found = dicBuilding->Find(buildingId);
    return found ? *found : nullptr;
}

std::shared_ptr<MainCityTMBuildingCtrl> MainCityTMSceneCtrl::GetBuilding(int32_t type, int32_t sequence) const {
    return GetBuilding(MainCityResManager::GetBuildingId(type, sequence));
}

eng::Json MainCityTMSceneCtrl::BuildDataParam(const MainCityBuildingData& b) {
    return {{"buildData",
             {{"buildingId", b.buildingId}, {"type", static_cast<int32_t>(b.type)}, {"sequence", b.sequence}, {"level", b.level}}}};
}

// Chooses the view for a building type. No value means the type opens nothing, while a null JSON
// in the pair means the view opens without a parameter. For example, Expedition gives its command
// with null, and Arena gives "ArenaMap" with the build data plus `isFromMainCity`.
std::optional<std::pair<std::string, eng::Json>> MainCityTMSceneCtrl::EnterTarget(const MainCityBuildingData& b) {
    eng::Json param = BuildDataParam(b);
    struct Route {
        const char* cmd;
        bool withParam;
    };
    static const std::map<MainCityBuildingType, Route> routes{
        {MainCityBuildingType::MAIN_POOL, {"MainCityScale", false}},
        {MainCityBuildingType::DRILLGROUND, {"DrillGround", true}},
        {MainCityBuildingType::HECHENG, {kDebrisHeChengCommand, true}},
        {MainCityBuildingType::CHOUKA, {"Divination", true}},
        {MainCityBuildingType::SPLIT, {kCardSplitCommand, true}},
        {MainCityBuildingType::Handbook, {kCardHandbookCommand, true}},
        {MainCityBuildingType::Rank, {"Rank", true}},
        {MainCityBuildingType::PostHouse, {"Post", true}},
        {MainCityBuildingType::Expedition, {"Expedition", false}},
        {MainCityBuildingType::Arena, {"ArenaMap", true}},
        {MainCityBuildingType::Shop, {"Shop", true}},
        {MainCityBuildingType::BountyList, {"BountyList", true}},
        {MainCityBuildingType::Museum, {"Adventure", true}},
    };
    const auto it = routes.find(b.type);
    if (it == routes.end()) return std::nullopt;
    // These extras sit beside `buildData` in the parameter and reach a view only if its route has
    // `withParam` set, as these three do.
    if (it->first == MainCityBuildingType::Arena) param["isFromMainCity"] = true;
    if (it->first == MainCityBuildingType::Shop) param["shopId"] = "1";
    if (it->first == MainCityBuildingType::Museum) param["mapId"] = "189";
    return std::make_pair(std::string(it->second.cmd), it->second.withParam ? param : eng::Json(nullptr));
}

void MainCityTMSceneCtrl::OnClickEnterBuilding(const std::string& buildingId) {
    auto item = GetBuilding(buildingId);
    if (!item || !item->data) {
        eng::log::warning("no building item " + buildingId);
        return;
    }
    const auto target = EnterTarget(*item->data);
    if (!target) return;
    // A null parameter is turned into a call without an argument, so the view does not receive an
    // Any that holds a null JSON.
    if (target->second.is_null()) UIRoot::Forward(target->first);
    else UIRoot::Forward(target->first, eng::rt::Any(target->second));
}

// Pans the map so that the building moves to the middle of the screen, then calls `moveFinished`.
// The callback runs on both paths, at once when there is nothing to pan to and otherwise when the
// tween completes, so callers can lift their masks in it.
void MainCityTMSceneCtrl::FocusOnBuilding(const std::string& buildingId, std::function<void()> moveFinished) {
    auto item = GetBuilding(buildingId);
    eng::LayoutRect* map = RectOf(MapRawImg);
    eng::LayoutRect* itemRect = item ? item->rect() : nullptr;
    if (!map || !itemRect) {
        // Nothing to pan to: the caller's end steps still run.
        eng::log::warning("FocusOnBuilding: no item or map for building " + buildingId);
        if (moveFinished) moveFinished();
        return;
    }
    auto ctrl = UIRootCtrl::inst();
    const eng::Camera* camera = ctrl && ctrl->defaultCamera ? ctrl->defaultCamera.get() : nullptr;
    // The halves are taken in whole pixels: a width of 1125 gives 562.
    const eng::Vec2 centre{static_cast<float>(static_cast<int>(eng::Screen::width()) / 2),
                           static_cast<float>(static_cast<int>(eng::Screen::height()) / 2)};
    eng::Vec2 local;
    eng::ui::screen_point_to_local_point_in_rectangle(*map, centre, camera, local);
    // The gap between the screen's middle and the building, both as map coordinates, is how far
    // the map must shift. With the middle at (100, 50) and the building at (300, -20), the offset
    // is (-200, 70), so the map moves left and up.
    const eng::Vec2 offset = local - itemRect->anchored_position();
    auto tween = eng::tween::anchored(*map, map->anchored_position() + offset, kFocusSeconds);
    tween->on_complete([moveFinished] {
        if (moveFinished) moveFinished();
    });
}

void MainCityTMSceneCtrl::CloseMask() {
    // An empty id means that no mask is up, which makes repeated calls harmless. WaitForShowTips,
    // its end step and OnDispose all rely on this.
    if (maskId.empty()) return;
    AlertManager::HideLoading(maskId);
    maskId.clear();
}

void MainCityTMSceneCtrl::WaitForShowTips(const FunctionUnlockConfigData& configData, std::function<void()> anmiFinished) {
    // A mask that is already up is kept. Overwriting its id would leave the first mask with
    // nothing to close it.
    if (maskId.empty()) maskId = AlertManager::ShowLoading();
    const std::string& value = configData.UnlockContentValue();
    std::string buildingId;
    // The unlock value names the building in one of three ways: the city button stands for "9#1",
    // three feature names stand for the first post house, and anything else is read as
    // "type,sequence". So "4,2" asks for the second building of type 4.
    if (configData.UnlockContentType() == UnlockContentType::FunctionButton && value == "ForwardMainCity") {
        buildingId = "9#1";
    } else if (value == "NanMan" || value == "Expedition" || value == "Arena") {
        buildingId = MainCityResManager::GetBuildingId(static_cast<int32_t>(MainCityBuildingType::PostHouse), 1);
    } else {
        try {
            const std::vector<std::string> parts = LogicUtils::Explode(value, ",");
            if (parts.size() < 2) throw eng::FormatError("unlock value names no building: " + value);
            buildingId = MainCityResManager::GetBuildingId(eng::cs::parse_int32(parts[0]), eng::cs::parse_int32(parts[1]));
        } catch (const std::exception& e) {
            // The delayed step that normally lifts the mask will not be scheduled after a bad
            // value, so the mask is closed before the error goes on to the caller.
            CloseMask();
            eng::log::error(eng::exception_text(e));
            throw;
        }
    }
    std::weak_ptr<MainCityTMSceneCtrl> self = Self();
    ZRTimer::Delay(kTipDelay, [self, buildingId, anmiFinished] {
        auto s = self.lock();
        // If the scene is gone by now, `anmiFinished` is not called. The mask does not linger, as
        // OnDispose has closed it.
        if (!s || IsNone(s)) return;
        // One ending serves both the found and the not-found case. The mask goes first, then the
        // guidance appears, then the caller is told; the last two do not need the scene to be
        // alive.
        auto finish = [self, anmiFinished] {
            if (auto s = self.lock()) s->CloseMask();
            GuidanceSystemManager::Instance().ShowGuidance(kGuidanceKey);
            if (anmiFinished) anmiFinished();
        };
        auto item = s->GetBuilding(buildingId);
        if (!item) {
            eng::log::warning("unlock tip: no building item " + buildingId);
            finish();
            return;
        }
        item->ShowUpgradeFinishAnim();
        // The effect and the pan start together, and the ending waits for the pan's 0.7 seconds,
        // not for the effect.
        s->FocusOnBuilding(buildingId, finish);
    });
}

std::map<int32_t, int32_t> MainCityTMSceneCtrl::GetTotalBuildingResSpeedPerHour() {
    MainCityTMSceneCtrl* live = inst();
    // Without a live scene or a first reply there are no items to add up, so the totals of the
    // last successful count are returned.
    if (!live || !live->dicBuilding) return lastSpeedCache();
    std::map<int32_t, int32_t> totals;
    for (const auto& [id, item] : *live->dicBuilding) {
        if (!item || !item->data) continue;
        // Each resource that a building holds gets an entry of 0 first, so one without any speed
        // still appears in the result. Speeds are then summed over the buildings: 1200 and 800 for
        // the same resource give 2000.
        for (const auto& [resId, pool] : item->data->dicRes) totals.emplace(resId, 0);
        for (const auto& [resId, speed] : item->data->GetResSpeed(3600)) totals[resId] += speed;
    }
    lastSpeedCache() = totals;
    return totals;
}

void MainCityTMSceneCtrl::OnClickChouKa() { UIRoot::Forward("Divination"); }
void MainCityTMSceneCtrl::OnClickRank() { UIRoot::Forward("Rank"); }
void MainCityTMSceneCtrl::OnClickDrillGround() { UIRoot::Forward("DrillGround"); }
void MainCityTMSceneCtrl::OnClickHeCheng() { UIRoot::Forward(kDebrisHeChengCommand); }
void MainCityTMSceneCtrl::OnBtnClickArmyGroup() { UIRoot::Forward("CardGroupEdit"); }
void MainCityTMSceneCtrl::OnClickCardSplit() { UIRoot::Forward(kCardSplitCommand); }
void MainCityTMSceneCtrl::OnClickCardHandbook() { UIRoot::Forward(kCardHandbookCommand); }

void MainCityTMSceneCtrl::OnclickNetTest() {
    for (int i = 0; i < 100; ++i) {
        // The calls are spread 0.02 seconds apart, the last at 1.98 seconds. Each reply logs the
        // server time taken when its call was sent, so "start" and "end" lines can be paired even
        // if replies arrive out of order.
        ZRTimer::Delay(0.02f * static_cast<float>(i), [] {
            const std::string sent = std::to_string(RpcClient::inst()->ServerTime());
            eng::log::warning("start" + sent);
            RpcClient::inst()->RpcWait(
                kNetTestCmd, eng::Json::object(), [sent](const eng::Json&) { eng::log::warning("end " + sent); },
                [](const std::string&) {});
        });
    }
}

// ---------------------------------------------------------------- pan and zoom

void MainCityTMSceneCtrl::OnEnable() {
    MainCityMapGestureCtrl* g = mainCityMapGestureCtrl.get();
    // A scene enabled twice without a disable in between must not add its handlers twice, or each
    // gesture would count double.
    if (!g || _subscribed) return;
    _subscribed = g;
    g->OnScrollWhell += NetEvent<float>::Handler::bind(this, &MainCityTMSceneCtrl::OnScroll);
    g->OnPinchStart += NetEvent<float>::Handler::bind(this, &MainCityTMSceneCtrl::OnPinchStart);
    g->OnPinching += NetEvent<float>::Handler::bind(this, &MainCityTMSceneCtrl::OnPinching);
    g->OnClick += NetEvent<eng::Vec2>::Handler::bind(this, &MainCityTMSceneCtrl::OnClickMap);
    g->OnDragThis += NetEvent<eng::PointerEventData&>::Handler::bind(this, &MainCityTMSceneCtrl::OnBuildingDrag);
}

void MainCityTMSceneCtrl::OnDisable() {
    // The recogniser may already be gone with the scene.
    MainCityMapGestureCtrl* g = mainCityMapGestureCtrl.get();
    // The remembered pointer is compared and not followed, so handlers are removed just from the
    // recogniser they were added to. Removal relies on a handler bound again to the same object
    // and method being equal to the one added.
    if (g && g == _subscribed) {
        g->OnScrollWhell -= NetEvent<float>::Handler::bind(this, &MainCityTMSceneCtrl::OnScroll);
        g->OnPinchStart -= NetEvent<float>::Handler::bind(this, &MainCityTMSceneCtrl::OnPinchStart);
        g->OnPinching -= NetEvent<float>::Handler::bind(this, &MainCityTMSceneCtrl::OnPinching);
        g->OnClick -= NetEvent<eng::Vec2>::Handler::bind(this, &MainCityTMSceneCtrl::OnClickMap);
        g->OnDragThis -= NetEvent<eng::PointerEventData&>::Handler::bind(this, &MainCityTMSceneCtrl::OnBuildingDrag);
    }
    _subscribed = nullptr;
}

// The smallest scale is the one at which the map is as wide as the viewport: a viewport of 1080
// over a map of 2160 gives 0.5. When either cannot be measured the result is 0, and ZoomMap still
// refuses scales of 0 or less.
float MainCityTMSceneCtrl::MinMapScale() const {
    eng::LayoutRect* viewport = RectOf(MapScrollRect);
    eng::LayoutRect* map = RectOf(MapRawImg);
    if (!viewport || !map || map->rect().width <= 0) return 0;
    return viewport->rect().width / map->rect().width;
}

void MainCityTMSceneCtrl::OnScroll(float wheelDelta) {
    if (!MapRawImg) return;
    const float s = MapRawImg->transform().local_scale().x + wheelSpeed * wheelDelta;
    // A step that would reach or pass a limit is dropped, not clamped. With a minimum of 0.5, a
    // step from 0.55 to 0.45 leaves the map at 0.55.
    if (s <= MinMapScale() || s >= MaxMapScale) return;
    ZoomMap(s);
}

void MainCityTMSceneCtrl::OnPinchStart(float distance) {
    pinchStartDistance = distance;
    if (MapRawImg) {
        const eng::Vec3 scale = MapRawImg->transform().local_scale();
        // The scale at the start is kept because OnPinching measures against it for the whole
        // gesture, not against the previous event.
        pinchStartMapScale = {scale.x, scale.y};
    }
}

void MainCityTMSceneCtrl::OnPinching(float distance) {
    if (pinchStartDistance <= 0) return;
    // The target is the starting scale times the change in finger distance. Fingers going from 200
    // to 300 give 1.5, so a map that started at 0.8 aims for 1.2.
    const float ratio = distance / pinchStartDistance;
    const float start = pinchStartMapScale.x;
    const float s = start * ratio;
    const float lower = MinMapScale();
    constexpr float kMargin = 0.1f;
    // A pinch that starts within 0.1 of a limit is ignored in the direction of that limit. With a
    // minimum of 0.5, pinching in from 0.58 does nothing, while from 0.7 it works until the target
    // reaches 0.5.
    if (ratio >= 1 && MaxMapScale - start <= kMargin) return;
    if (ratio <= 1 && (s <= lower || start - lower <= kMargin)) return;
    if (ratio > 1 && s <= lower) return;
    if (s >= MaxMapScale) return;
    ZoomMap(s);
}

void MainCityTMSceneCtrl::ZoomMap(float scale) {
    if (scale <= 0) {
        eng::log::error("zoom scale must bigger than zero");
        return;
    }
    StartSmoothZoomming(scale);
}

void MainCityTMSceneCtrl::StartSmoothZoomming(float zoomScale) {
    // Nothing moves yet: this sets the target, and OnUpdate does the scaling. A new target during
    // a running zoom replaces the old one, and the map carries on from its current scale.
    isSmoothZoomming = true;
    smoothTargetZoom = zoomScale;
}

void MainCityTMSceneCtrl::OnUpdate(float) { UpdateSmoothZoomming(); }

void MainCityTMSceneCtrl::UpdateSmoothZoomming() {
    if (!isSmoothZoomming || !MapRawImg) return;
    const float current = MapRawImg->transform().local_scale().x;
    // Each frame covers a fixed share of the distance left, so the zoom slows down as it nears the
    // target. With a share of 0.2, going from 1 to 1.5 passes 1.1 and then 1.18.
    float z = current + (smoothTargetZoom - current) * _zoomSmoothSpeed;
    // Such an approach would close in without arriving, so within 0.005 the scale is set to the
    // exact target and the zoom ends.
    if (std::abs(z - smoothTargetZoom) < 0.005f) {
        isSmoothZoomming = false;
        z = smoothTargetZoom;
    }
    UpdateZoomScale(z);
}

void MainCityTMSceneCtrl::UpdateZoomScale(float zoomScale) {
    if (!MapRawImg) return;
    eng::Transform& t = MapRawImg->transform();
    const eng::Vec3 scale = t.local_scale();
    if (scale.x == zoomScale) return;
    t.set_local_scale({zoomScale, zoomScale, scale.z});
}

void MainCityTMSceneCtrl::OnBuildingDrag(eng::PointerEventData& eveneData) {
    eng::LayoutRect* map = RectOf(MapRawImg);
    eng::LayoutRect* viewport = RectOf(MapScrollRect);
    if (!map || !viewport || eng::Screen::width() <= 0) return;
    // The drag comes in screen pixels and the map moves in layout units. A viewport 1080 units
    // wide on a screen of 2160 pixels gives 0.5, so a drag of 40 pixels moves the map by 20.
    const float unitsPerPixel = viewport->rect().width / static_cast<float>(eng::Screen::width());
    map->set_anchored_position(map->anchored_position() + eveneData.delta * unitsPerPixel);
}

void MainCityTMSceneCtrl::OnClickMap(eng::Vec2 cursorPosInScreen) {
    if (!dicBuilding) return;
    std::vector<std::shared_ptr<MainCityTMBuildingCtrl>> items;
    for (const auto& [id, item] : *dicBuilding)
        if (item && !IsNone(item) && item->data) items.push_back(item);
    // Where buildings overlap, the one with the higher type value gets the tap. Equal types keep
    // their dictionary order because the sort is stable.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->data->type > b->data->type; });
    for (const auto& item : items) {
        eng::LayoutRect* r = item->rect();
        if (!r) continue;
        // Seen through the camera the item's canvas is seen (and hit) through:
        // the UI root's camera in the game, none on an overlay canvas.
        const eng::Camera* camera = eng::ui::event_camera_of(*item->gameObject);
        eng::Vec2 local;
        if (!eng::ui::screen_point_to_local_point_in_rectangle(*r, cursorPosInScreen, camera, local)) continue;
        const eng::Vec2 size = r->rect().size();
        // The local point is taken as measured from the middle of the rect, so a building of 200
        // by 100 is hit from -100 to 100 across and from -50 to 50 up, edges included.
        if (std::abs(local.x) <= size.x / 2 && std::abs(local.y) <= size.y / 2) {
            OnClickEnterBuilding(item->data->buildingId);
            // The first hit ends the search, so one tap opens at most one building.
            return;
        }
    }
}
