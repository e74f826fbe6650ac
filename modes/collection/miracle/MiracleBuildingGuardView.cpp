/*
 * Drives the guard board of a miracle building, from opening its map to paying out a prayer.
 * Entering loads the configuration and covers the screen, the map reply feeds the tilemap, and a
 * per-unit hook gives each known unit its flows. A prayer goes from the start dialog through the
 * server reply, a countdown and one or two coroutine runs along the track to the award dialogs and
 * the tree. These stages share playerData, nowIndex, isShowMoving, the run masks and unpaid_.
 * Callbacks hold the view weakly, and many also test left_, because replies and timers can arrive
 * after leaving.
 */
#include "modes/collection/miracle/MiracleBuildingGuardView.h"

#include <optional>
#include <utility>
#include <vector>

#include "cards/CardHeroModel.h"
#include "data/Cookie.h"
#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "flow/FlowItem.h"
#include "flow/core/Flow.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRJson.h"
#include "data/ZRResourcesHelper.h"
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"
#include "modes/collection/miracle/MiracleBuildingDialogs.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/collection/miracle/MiracleGuardPanels.h"
#include "modes/collection/miracle/MiracleGuardProtocol.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "presentation/audio/AudioManager.h"
#include "player/AwardResItemCtrl.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadManager.h"
#include "player/ResUtils.h"
#include "player/ResourceData.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapData.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/overlays/MapItemUIs.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/CloudAnimDialog.h"

namespace {

using GuardStepDone = Flow::Callback;
// Both guard tables are queried by buildId in OnEnter; the description table is read by id when
// the rule dialog opens.
constexpr const char* kGuardRewardTable = "t_mira_building_guard_reward";
constexpr const char* kGuardTable = "t_mira_building_guard";
constexpr const char* kGuardDescTable = "t_adv_mira_desc_info";
// The integer constants ending in Text, Title or Question are text ids handed to LANG, not literal
// values to calculate with.
constexpr int kAwardTitleText = 912;
constexpr int kTreePreviewTitle = 913;
constexpr int kGrowthRiseText = 914;
constexpr int kLockedHoleText = 915;
constexpr int kBusyHoleText = 916;
constexpr int kBusyPaidHoleText = 918;
constexpr int kPaidHoleOpenedText = 919;
constexpr int kPlacedText = 920;
constexpr int kHoleOpenedText = 911;
constexpr int kStartCountText = 926;
constexpr int kLevelCountText = 910;
// The black cover stays opaque for 0.5 seconds and then fades for 0.5, so it is gone one second
// after the map reports itself loaded.
constexpr float kBlackCoverWait = 0.5f;
constexpr float kBlackCoverFade = 0.5f;
constexpr int kFreePrayText = 921;
constexpr int kPaidPrayText = 922;
constexpr int kPaidPrayQuestion = 923;
constexpr int kShortText = 924;
constexpr int kNoPaidLeftText = 925;
// The watering's path beside the tree.
constexpr eng::Vec2 kWateringFrom{150, -100};
// From (150, -100) to (100, 150) the can moves 50 units left and 250 up; WaterTheTree tweens the
// two axes separately.
constexpr eng::Vec2 kWateringTo{100, 150};

// Accepts null so that callers can pass a child lookup straight in; a unit whose prefab lacks that
// child is left as it is.
void GuardViewShown(eng::Transform* at, bool shown) {
    if (at) at->owner().set_active(shown);
}

// The child at `path` below the unit's shown content; none without one.
eng::Transform* GuardUnitChild(TileUnitItem& unit, std::string_view path) {
    eng::SceneObject* content = unit.content();
    return content ? content->transform().find(path) : nullptr;
}

// Reads one table cell as text. A null row and a missing column both come back as an empty string,
// so callers can't tell them apart from an empty cell.
std::string GuardCell(const ZRSqliteRowPtr& row, const std::string& column) {
    const std::string* cell = row ? row->Find(column) : nullptr;
    return cell ? *cell : std::string();
}

// The effect `path` under `parent` at scale 1 and `position`; none when the
// template is missing (logged by the loader).
eng::Ref<eng::SceneObject> GuardEffectAt(eng::Transform& parent, const std::string& path, eng::Vec3 position) {
    eng::Ref<eng::SceneObject> effect = LogicUtils::AddGameObjectChild(&parent, path);
    if (!effect) return effect;
    effect->transform().set_local_scale({1, 1, 1});
    effect->transform().set_local_position(position);
    return effect;
}

// Runs `then` after `seconds` of play time; the effect, when there is one,
// moves to local y `toY` meanwhile.
void GuardAfterRise(const eng::Ref<eng::SceneObject>& effect, float toY, float seconds, std::function<void()> then) {
    // The sequence gets either the move or an equally long pause, so `then` runs after the same
    // time whether or not the effect could be created. Callers rely on this to lower their
    // counters and go on.
    auto seq = eng::tween::sequence();
    if (effect) seq->append(eng::tween::move_local_y(effect->transform(), toY, seconds));
    else seq->append_interval(seconds);
    seq->on_complete(std::move(then));
}

// Looked up afresh on each call because the player's item belongs to the tilemap dialog, not to
// this view. Returns null when the dialog or its player control is gone, so callers must check.
std::shared_ptr<AdvPlayerItem> GuardArmy() {
    auto map = Dialogs::TilemapDialog();
    return map && map->LocalPlayerCtrl && !IsNone(map->LocalPlayerCtrl) ? map->LocalPlayerCtrl : nullptr;
}

void GuardCameraFollow(eng::Transform* target) {
    if (ZRTMCamera* camera = ZRTileMapEngine::camera(); camera && target) camera->FollowTarget(target, false);
}

void GuardCameraFollowArmy() {
    if (auto army = GuardArmy(); army && army->gameObject) GuardCameraFollow(&army->gameObject->transform());
}

}  // namespace

// One map data object is made for the view's lifetime; OnMapData refills it in place and
// RefreshMapSceneUI hands it to the tilemap dialog.
MiracleBuildingGuardView::MiracleBuildingGuardView() : curMapData(std::make_shared<TilemapData>()) {}
MiracleBuildingGuardView::~MiracleBuildingGuardView() = default;

// Exposes these members to the runtime under string names. Renaming a C++ method doesn't change
// its string, so the two have to be kept in step by hand.
void MiracleBuildingGuardView::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingGuardView>& c) {
    c.static_field("Command", &MiracleBuildingGuardView::Command);
    c.method("ClickShowRule", &MiracleBuildingGuardView::ClickShowRule);
    c.method("ClickShowLog", &MiracleBuildingGuardView::ClickShowLog);
    c.method("OnClickOverGame", &MiracleBuildingGuardView::OnClickOverGame);
    c.method("GoInGame", &MiracleBuildingGuardView::GoInGame);
    c.method("ClickPray", &MiracleBuildingGuardView::ClickPray);
}

// Weak handle for callbacks, so that a pending reply, timer or flow doesn't keep the view alive.
// Users lock it and also test IsNone, since the object can be destroyed while references to it
// remain.
std::weak_ptr<MiracleBuildingGuardView> MiracleBuildingGuardView::Self() {
    return std::static_pointer_cast<MiracleBuildingGuardView>(shared_from_this());
}

// ---------------------------------------------------------------- entering

void MiracleBuildingGuardView::OnEnter(Done callback) {
    // Cleared first, because callbacks throughout the view give up while left_ is set from an
    // earlier visit.
    left_ = false;
    nowIndex = 0;
    animDic.clear();
    // Each listed speed maps to the same move animation. showSpeedAnim looks speeds up here, so a
    // speed missing from the list leaves the current animation playing.
    for (int speed : mira_guard::kAnimSpeeds) animDic[speed] = mira_guard::kMoveAnim;
    rewardConfig.clear();
    try {
        guardConfig = ZRSqlite::inst().CacheQueryOne(kGuardTable, "buildId", buildId);
        for (const auto& row : ZRSqlite::inst().CacheQuery(kGuardRewardTable, "buildId", buildId)) {
            // Caught per row: a level that doesn't parse costs just that row, while the outer
            // handler would drop the rows still to come.
            try {
                rewardConfig[eng::cs::parse_int32(GuardCell(row, "level"))] = row;
            } catch (const eng::Exception&) {
                eng::log::warning("MiracleBuildingGuard: a reward row's level \"" + GuardCell(row, "level") +
                                  "\" is no number");
            }
        }
    } catch (const std::exception& e) {
        // The screen still opens (and can be left) without its configuration.
        eng::log::error("MiracleBuildingGuard: no guard configuration: " + eng::exception_text(e));
    }
    // Empty when no configuration was found. Entering goes on regardless; the map request then
    // carries the empty id.
    mapId = GuardCell(guardConfig, "mapId");
    if (mapId.empty()) eng::log::warning("MiracleBuildingGuard: building " + buildId + " has no guard map");
    try {
        wrapper = UIWrapper::UIWrapper_MiracleBuildingGuardScene::CreateWrapper(&gameObject->transform());
    } catch (const std::exception& e) {
        eng::log::error("MiracleBuildingGuard: no scene: " + eng::exception_text(e));
        wrapper = nullptr;
    }
    // Kept for the whole visit and passed to RunPlan whenever a run is planned.
    disFixList = mira_guard::TrackFractions();

    if (auto cloud = Dialogs::CloudAnimDialog()) {
        // With a cloud dialog, the entering callback travels as its boxed argument; without one it
        // is called directly, so entering can complete either way. The empty-callback test sits
        // inside the box because the argument is passed even when there is nothing to call.
        const eng::rt::Args args{BoxAction([callback] {
            if (callback) callback();
        })};
        UIUtils::Show(cloud, &args);
    } else if (callback) {
        callback();
    }

    // This return comes after the callback has been handed on, so a missing scene doesn't stall
    // whoever waits for the view to open.
    if (!wrapper || !wrapper->gameObject) return;
    // Hidden until GetAdvMapData turns it back on just before asking for the map.
    if (wrapper->Btn_DiamondBG) wrapper->Btn_DiamondBG->owner().set_active(false);
    eng::SceneObject& scene = *wrapper->gameObject;
    // An opaque black image stretched over the scene hides the board while its map loads.
    // OnMapLoaded fades it out; GiveUpTheMap removes it at once when no map will come.
    auto cover = eng::SceneObject::create("BlackMask", &scene.transform());
    cover->set_layer(scene.layer());
    cover->add<eng::LayoutRect>().stretch_over_parent();
    cover->transform().set_local_position({0, 0, 0});
    cover->transform().set_local_scale({1, 1, 1});
    cover->add<eng::Image>().set_color(eng::Color{0, 0, 0, 1});
    goBlackMask = cover;
}

// Reads the guard record before asking for the map, because the unit hook decides by playerData
// which units are holes. The rest waits for the map reply: show the tilemap, open the cloud, then
// pay awards left over from an earlier prayer.
void MiracleBuildingGuardView::OnShown() {
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->OpenMiniChat();
    if (auto footer = Dialogs::MainCityFooterDialog(); footer && wrapper)
        footer->Show(false, wrapper->GO_FootBtnAnchor, FooterToolType::MIRACLEBUILDING, true);
    GetData();
    auto self = Self();
    GetAdvMapData([self](bool first) {
        auto v = self.lock();
        if (!v || IsNone(v) || v->left_) return;
        v->RefreshMapSceneUI();
        auto cloud = Dialogs::CloudAnimDialog();
        if (!cloud) {
            v->ShowPendingAwards();
        } else {
            // The listener is added before Hide is called, so a cloud that closes immediately
            // still triggers the pending awards.
            cloud->onHide.AddListener([self] {
                if (auto w = self.lock(); w && !IsNone(w) && !w->left_) w->ShowPendingAwards();
            });
            cloud->Hide();
        }
        // `first` comes from the map reply and starts the guidance for a first visit.
        if (first) GuidanceSystemManager::Instance().FunctionUnlockTriggerGuidance(kFirstVisitModule);
    });
}

// Replaces playerData with the module's record for this building and rebuilds the hole bookkeeping
// from it. Without a record, playerData becomes null and `holes` keeps its previous content.
void MiracleBuildingGuardView::GetData() {
    auto module = Modules::MiracleBuildingModule();
    playerData = module ? module->GetData(buildId) : nullptr;
    if (playerData) holes.Build(*playerData, mapId);
}

// Requests the map and passes `cb` on to OnMapData, which calls it only for a usable reply. A
// missing connection, a server error and an unusable reply all end in GiveUpTheMap instead, so the
// covers don't stay up.
void MiracleBuildingGuardView::GetAdvMapData(std::function<void(bool)> cb) {
    if (wrapper && wrapper->Btn_DiamondBG) wrapper->Btn_DiamondBG->owner().set_active(true);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error(std::string(kMapDataCmd) + ": no server connection");
        GiveUpTheMap();
        return;
    }
    auto self = Self();
    rpc->RpcWait(
        kMapDataCmd, eng::Json{{"mapId", mapId}},
        ZRCallBackobject([self, cb = std::move(cb)](const eng::Json& reply) {
            auto v = self.lock();
            if (!v || IsNone(v) || v->left_) return;
            v->OnMapData(reply, cb);
        }),
        ZRCallBackString([self](const std::string& error) {
            eng::log::error(std::string(kMapDataCmd) + ": " + error);
            // As an unusable reply: the covers go and no map shows.
            if (auto v = self.lock(); v && !IsNone(v) && !v->left_) v->GiveUpTheMap();
        }));
}

// Checks the two required parts, then reads map, player and the optional `first` flag inside one
// try block. An exception from any of them drops the map, and `cb` isn't called.
void MiracleBuildingGuardView::OnMapData(const eng::Json& reply, const std::function<void(bool)>& cb) {
    if (!reply.is_object() || !reply.contains("map") || !reply.contains("player")) {
        eng::log::error(std::string(kMapDataCmd) + ": the reply lacks \"map\" or \"player\"; no map is shown");
        GiveUpTheMap();
        return;
    }
    bool first = false;
    try {
        if (reply.contains("mapData") && wrapper && wrapper->Text_mapName)
            wrapper->Text_mapName->set_text(LogicUtils::TryGetString(reply["mapData"], "mapName"));
        // The map is read before InitPlayerInfo, which then overwrites the player part of the same
        // object.
        curMapData->Read(reply["map"]);
        InitPlayerInfo(reply["player"]);
        if (const auto it = reply.find("first"); it != reply.end()) first = eng::cs::parse_bool(ZRJson::ToText(*it));
    } catch (const std::exception& e) {
        eng::log::error(std::string(kMapDataCmd) + ": " + eng::exception_text(e));
        GiveUpTheMap();
        return;
    }
    if (cb) cb(first);
}

// Builds the player record from the reply and places it on this guard map. The two location fields
// must be set after the assignment, which replaces the whole record.
void MiracleBuildingGuardView::InitPlayerInfo(const eng::Json& player) {
    StartCoroutine(PlayEnterEffect(Self()));
    curMapData->player = AdvPlayerData(player);
    try {
        // A map id that isn't a number leaves CurMapId as the reply gave it; the board still
        // opens.
        curMapData->player.CurMapId = eng::cs::parse_int32(mapId);
    } catch (const eng::Exception&) {
        eng::log::warning("MiracleBuildingGuard: the guard map id \"" + mapId + "\" is no number");
    }
    curMapData->player.LocationTileId = kLocationTile;
}

// Removes both covers, the black image and the cloud, so the player sees the screen and can leave
// it although no map was loaded.
void MiracleBuildingGuardView::GiveUpTheMap() {
    if (goBlackMask) eng::destroy_now(*goBlackMask);
    goBlackMask = {};
    if (auto cloud = Dialogs::CloudAnimDialog(); cloud && !IsNone(cloud)) cloud->Hide();
}

// Pays awards that an interrupted payout or an unreadable run left in the cookie. The cookie is
// emptied before the dialog opens, so a second call finds nothing and the same awards aren't shown
// twice.
void MiracleBuildingGuardView::ShowPendingAwards() {
    const Cookie::Value cached = Cookie::GetPublic(mira_guard::kAwardCacheKey);
    if (!cached || cached->empty()) return;
    Cookie::SetPublic(mira_guard::kAwardCacheKey, std::string());
    if (auto awards = UtilResManager::PreviewAwardOneByOne(*cached)) AwardReceiveDialog::Show(LANG(kAwardTitleText), *awards, false);
}

// Waits one frame before showing the head area and the effect text. It takes a weak handle rather
// than running on `this`, because the view may be destroyed during that frame.
eng::Routine MiracleBuildingGuardView::PlayEnterEffect(std::weak_ptr<MiracleBuildingGuardView> self) {
    co_await eng::next_frame();
    auto v = self.lock();
    if (!v || IsNone(v)) co_return;
    auto heads = HeadManager::Instance();
    heads->ShowHeadFrameCommon(nullptr);
    heads->ShowHeadBanner();
    heads->ShowTeamInfo("Adventure");
    if (v->wrapper && v->wrapper->Text_effect) v->wrapper->Text_effect->owner().set_active(true);
}

// Shows the tilemap with three arguments in fixed order: the map data, a hook run on units, and a
// list of callbacks holding OnMapLoaded. The hook and the callback use the weak handle because the
// tilemap dialog may outlive this view.
void MiracleBuildingGuardView::RefreshMapSceneUI() {
    auto self = Self();
    // Squares register themselves again through setRewardsItem as the map is built, so entries for
    // units of the earlier map are dropped first.
    wheelItemCtrlDic.clear();
    auto hook = std::make_shared<TileUnitPostProcess>([self](const std::shared_ptr<TileUnitItem>& unit) {
        if (auto v = self.lock(); v && !IsNone(v)) v->ShowGuardIemDataTiles(unit);
    });
    std::vector<eng::rt::Any> actions{BoxAction([self] {
        if (auto v = self.lock(); v && !IsNone(v)) v->OnMapLoaded();
    })};
    const eng::rt::Args args{eng::rt::Any::boxed(curMapData, eng::rt::type_of<TilemapData>()),
                             eng::rt::Any::boxed(hook, eng::rt::type_of<TileUnitPostProcess>()),
                             eng::rt::Any::list(eng::rt::type_of<std::vector<ZRCallBackVoid>>(), std::move(actions))};
    if (auto map = Dialogs::TilemapDialog()) UIUtils::Show(map, &args);
}

void MiracleBuildingGuardView::OnMapLoaded() {
    StartCoroutine(PlayEnterEffect(Self()));
    if (!goBlackMask) return;
    auto* image = goBlackMask->get<eng::Image>();
    if (!image) return;
    // The fade keeps its own reference to the cover, so it can finish and destroy the object
    // without needing the view.
    eng::Ref<eng::SceneObject> cover = goBlackMask;
    auto seq = eng::tween::sequence();
    seq->append_interval(kBlackCoverWait);
    seq->append(eng::tween::color(*image, eng::Color{0, 0, 0, 0}, kBlackCoverFade));
    seq->on_complete([cover] {
        if (cover) eng::destroy_now(*cover);
    });
}

// ---------------------------------------------------------------- units

void MiracleBuildingGuardView::ShowGuardIemDataTiles(const std::shared_ptr<TileUnitItem>& unit) {
    if (!unit || IsNone(unit)) return;
    const std::string itemId = unit->ItemId();
    if (playerData && playerData->ItemDataDic.Find(itemId)) {
        setHoleItem(unit, itemId);
    } else {
        switch (mira_guard::UnitKindOf(mapId, itemId)) {
            case mira_guard::GuardUnitKind::Tree: setGoldTreeItem(unit); break;
            case mira_guard::GuardUnitKind::Door: setDoorItem(unit); break;
            case mira_guard::GuardUnitKind::Npc: setNPcItem(unit); break;
            case mira_guard::GuardUnitKind::Square:
                // A square unit without a readable index gets no flow, but is still refreshed
                // below.
                if (const auto square = mira_guard::SquareIndexOf(itemId)) setRewardsItem(unit, *square);
                break;
            case mira_guard::GuardUnitKind::Other: return;
        }
    }
    // Runs after the flows were added, so that the unit picks them up.
    unit->Refresh();
}

// Builds a flow whose name, image and trigger come from one configuration row of the item. Returns
// null, with a warning, when that row is missing; callers then leave the unit without a flow.
std::shared_ptr<Flow> MiracleBuildingGuardView::UnitFlow(const std::string& itemId, const std::string& sortId,
                                                         int trigger) const {
    const ZRSqliteRowPtr row = LogicCache::GetMapItemOneConfig(itemId, sortId);
    if (!row) {
        eng::log::warning("MiracleBuildingGuard: map item " + itemId + " has no row " + sortId + "; it gets no flow");
        return nullptr;
    }
    auto flow = std::make_shared<Flow>();
    flow->name = GuardCell(row, "mark");
    flow->image = GuardCell(row, "path");
    flow->trigger = static_cast<FlowTrigger>(trigger);
    return flow;
}

// The tree's flow opens a preview of its awards. Awards that can't be read show as an empty list
// rather than keeping the dialog shut.
void MiracleBuildingGuardView::setGoldTreeItem(const std::shared_ptr<TileUnitItem>& unit) {
    auto flow = UnitFlow(unit->ItemId(), "1", static_cast<int>(FlowTrigger::Target));
    if (!flow) return;
    auto self = Self();
    flow->AppendCallback([self](const GuardStepDone& done) {
        if (auto v = self.lock(); v && !IsNone(v) && v->playerData) {
            const auto awards = UtilResManager::PreviewAwardOneByOne(mira_guard::TreePreview(*v->playerData));
            MiracleWanderDialogCtrl::ShowList(LANG(kTreePreviewTitle), awards ? *awards : AwardData::List{});
        }
        // Reported outside the view check, so the flow can finish even when the view is gone. The
        // other steps in these units follow the same pattern.
        if (done) done(true);
    });
    std::weak_ptr<TileUnitItem> weak = unit;
    // The growth bar lives in the shown content, so it is filled from onShown, when that content
    // exists. Growth 0 updates the bar without the rising text.
    if (auto item = std::dynamic_pointer_cast<FlowItem>(unit->AddFlow(flow)))
        item->onShown = [self, weak] {
            auto v = self.lock();
            auto u = weak.lock();
            if (v && !IsNone(v) && u && !IsNone(u)) v->refreshSlider(*u, 0);
        };
}

// Fills the tree's bar and label from TreeValue, on a scale of 100: a value of 45 sets the slider
// to 0.45 and the text to "45/100". Without a guard record it shows 0. A positive addGrowthValue
// also plays the rising gain text.
void MiracleBuildingGuardView::refreshSlider(TileUnitItem& tree, int addGrowthValue) {
    const int value = playerData ? playerData->TreeValue : 0;
    if (eng::Transform* bar = GuardUnitChild(tree, "PrayValue"))
        if (auto* slider = bar->owner().get<eng::Slider>()) slider->set_value(static_cast<float>(value) / 100);
    if (eng::Transform* text = GuardUnitChild(tree, "PrayValue/value"))
        if (auto* label = text->owner().get<eng::Text>()) label->set_text(std::to_string(value) + "/100");
    if (eng::Transform* log = GuardUnitChild(tree, "PrayValue/log")) {
        log->owner().set_active(true);
        if (auto* image = log->owner().get<eng::Image>())
            ZRResourcesHelper::LoadSpriteToImage(image, "CommonAtlas", AwardHelper::Get64SizeImgPath("5,22,0"));
    }
    // Plain refreshes stop here; what follows is the gain text, which starts at y -20, rises to 50
    // and is hidden again.
    if (addGrowthValue < 1) return;
    eng::Transform* content = GuardUnitChild(tree, "Content");
    eng::Transform* res = content ? content->find("txtRes") : nullptr;
    if (!content || !res) return;
    content->owner().set_active(true);
    if (auto* label = res->owner().get<eng::Text>()) label->set_text(LANG(kGrowthRiseText) + std::to_string(addGrowthValue));
    res->set_local_position({8, -20, 0});
    // A counted reference instead of a raw pointer, because the unit's content may be destroyed
    // before the tween ends.
    eng::Ref<eng::SceneObject> shown(&content->owner());
    eng::tween::move_local_y(*res, 50, kGrowthRiseSeconds)->on_complete([shown] {
        if (shown) shown->set_active(false);
    });
}

void MiracleBuildingGuardView::setDoorItem(const std::shared_ptr<TileUnitItem>& unit) {
    auto flow = UnitFlow(unit->ItemId(), "1", static_cast<int>(FlowTrigger::Target));
    if (!flow) return;
    // A step named "return" takes the player back when its flow closes.
    flow->AppendCallback(
        [](const GuardStepDone& done) {
            if (done) done(true);
        },
        "return");
    unit->AddFlow(flow);
}

// One step serves the NPC units and picks its action by item id at the time it runs. An id
// matching none of the three just completes the step.
void MiracleBuildingGuardView::setNPcItem(const std::shared_ptr<TileUnitItem>& unit) {
    const std::string itemId = unit->ItemId();
    auto flow = UnitFlow(itemId, "1", static_cast<int>(FlowTrigger::Target));
    if (!flow) return;
    flow->ui |= 1;
    auto self = Self();
    flow->AppendCallback([self, itemId](const GuardStepDone& done) {
        if (auto v = self.lock(); v && !IsNone(v)) {
            if (itemId == mira_guard::kStartNpcId) v->GoInGame();
            else if (itemId == mira_guard::kRuleNpcId) v->ClickShowRule();
            else if (itemId == mira_guard::kLogNpcId) v->ClickShowLog();
        }
        if (done) done(true);
    });
    auto item = std::dynamic_pointer_cast<FlowItem>(unit->AddFlow(flow));
    // Just the start NPC carries the button effect, which is attached once its content is shown.
    if (!item || itemId != mira_guard::kStartNpcId) return;
    std::weak_ptr<TileUnitItem> weak = unit;
    item->onShown = [self, weak] {
        auto v = self.lock();
        auto u = weak.lock();
        if (v && !IsNone(v) && u && !IsNone(u)) v->ShowStartButton(*u);
    };
}

// Creates the button effect once and reuses it when the unit is shown again. It is moved to the
// last sibling so that it draws above content added since.
void MiracleBuildingGuardView::ShowStartButton(TileUnitItem& unit) {
    eng::SceneObject* content = unit.content();
    if (!content) return;
    if (!anniuEff) anniuEff = GuardEffectAt(content->transform(), kStartButtonEffect, {-70, -57.9f, 0});
    if (anniuEff) anniuEff->transform().set_as_last_sibling();
    RefreshStartButton(kStartCountText);
}

// Shows the free prayers left and the red dot, or hides both at zero. With 3 of 5 left, the text's
// two placeholders receive "3" and "5". Does nothing until ShowStartButton has made the effect.
void MiracleBuildingGuardView::RefreshStartButton(int countText) {
    if (!anniuEff || !playerData) return;
    const int free = playerData->FreeCount;
    if (eng::Transform* count = anniuEff->transform().find("count")) {
        count->owner().set_active(free != 0);
        if (auto* label = count->owner().get<eng::Text>(); label && free != 0)
            label->set_text(CompositeFormat::FillPlaceholders(
                LANG(countText), {std::to_string(free), std::to_string(playerData->MaxFreeCount())}));
    }
    GuardViewShown(anniuEff->transform().find("reddot"), free != 0);
}

// Gives a square its award popup and its look, and records the unit by square number so that hole
// changes can refresh it later. A square tied to no hole has one fixed look; the others get one
// flow per configuration row and switch between them by condition.
void MiracleBuildingGuardView::setRewardsItem(const std::shared_ptr<TileUnitItem>& unit, int square) {
    // Held weakly: the units belong to the map, and users of this table skip those that have gone.
    wheelItemCtrlDic[square] = unit;
    const std::string itemId = unit->ItemId();
    const std::string holeId = mira_guard::HoleItemIdOfSquare(square);
    auto self = Self();
    std::weak_ptr<TileUnitItem> weak = unit;
    auto popupStep = [self, weak, square](const GuardStepDone& done) {
        if (auto v = self.lock(); v && !IsNone(v)) v->ShowSquareAward(weak, square);
        if (done) done(true);
    };
    if (holeId.empty()) {
        if (auto flow = UnitFlow(itemId, "1", static_cast<int>(FlowTrigger::Click))) {
            flow->AppendCallback(popupStep);
            unit->AddFlow(flow);
        }
        return;
    }
    const LogicCache::RowList rows = LogicCache::GetMapItemListConfig(itemId);
    if (!rows) return;
    for (size_t i = 0; i < rows->size(); ++i) {
        const ZRSqliteRowPtr& row = (*rows)[i];
        if (!row) continue;
        auto flow = std::make_shared<Flow>();
        flow->name = GuardCell(row, "mark");
        flow->image = GuardCell(row, "path");
        flow->trigger = FlowTrigger::Click;
        // The square's look follows its hole's guard: row 1 while empty.
        const bool guarded = i > 0;
        // Evaluated against the current record, not the one at setup. A card id below 1, which
        // covers locked (-1), open but empty (0) and a missing hole, selects the first row; 1 or
        // more selects the later ones. After a change the unit needs a Refresh for the result to
        // show.
        flow->condition([self, holeId, guarded] {
            auto v = self.lock();
            if (!v || IsNone(v) || !v->playerData) return false;
            const auto* hole = v->playerData->ItemDataDic.Find(holeId);
            const int card = hole && *hole ? (*hole)->NowCardId : -1;
            return guarded ? card >= 1 : card < 1;
        });
        flow->AppendCallback(popupStep);
        unit->AddFlow(flow);
    }
}

// Opens the award popup over a square. It is refused during a run and while the army walks, since
// PlaceToken closes such popups before play.
void MiracleBuildingGuardView::ShowSquareAward(const std::weak_ptr<TileUnitItem>& weak, int square) {
    auto unit = weak.lock();
    auto army = GuardArmy();
    if (!unit || IsNone(unit) || !unit->gameObject || !playerData || isShowMoving || (army && army->IsMoving)) return;
    const auto awards = UtilResManager::PreviewAwardOneByOne(mira_guard::SquareAward(*playerData, square));
    // The level's reward row has one column per square, so square 7 reads "grid7" and splits it at
    // semicolons. Without a row for the level the list stays empty.
    std::vector<std::string> grid;
    if (const auto it = rewardConfig.find(playerData->Level); it != rewardConfig.end())
        grid = HotHelper::Split(GuardCell(it->second, "grid" + std::to_string(square)), ';');
    rewardCtrl = MiracleBuildingGuardRewardCtrl::ShowInMap(&unit->gameObject->transform(),
                                                           awards ? *awards : AwardData::List{}, grid);
}

// ---------------------------------------------------------------- holes

std::shared_ptr<MirBuildingGuardItemData> MiracleBuildingGuardView::HoleData(int index) const {
    if (!playerData) return nullptr;
    const auto* hit = playerData->ItemDataDic.Find(mira_guard::HoleItemId(mapId, index));
    return hit ? *hit : nullptr;
}

// The map unit of a hole, or null when the map isn't there or doesn't hold it.
std::shared_ptr<TileUnitItem> MiracleBuildingGuardView::HoleUnit(int index) const {
    auto map = Dialogs::TilemapDialog();
    return map ? map->GetMapItemByItemId(mira_guard::HoleItemId(mapId, index)) : nullptr;
}

// A hole's flow opens the guard dialog through OpenHole, and its look is set by ShowHole whenever
// the content appears. Both steps keep just the hole id and look the data up when they run, so a
// replaced record is picked up.
void MiracleBuildingGuardView::setHoleItem(const std::shared_ptr<TileUnitItem>& unit, const std::string& holeId) {
    auto flow = UnitFlow(unit->ItemId(), "1", static_cast<int>(FlowTrigger::Target));
    if (!flow) return;
    auto self = Self();
    flow->AppendCallback([self, holeId](const GuardStepDone& done) {
        if (auto v = self.lock(); v && !IsNone(v)) v->OpenHole(holeId, kBusyHoleText);
        if (done) done(true);
    });
    std::weak_ptr<TileUnitItem> weak = unit;
    if (auto item = std::dynamic_pointer_cast<FlowItem>(unit->AddFlow(flow)))
        item->onShown = [self, weak, holeId] {
            auto v = self.lock();
            auto u = weak.lock();
            if (!v || IsNone(v) || !u || IsNone(u) || !v->playerData) return;
            if (const auto* hole = v->playerData->ItemDataDic.Find(holeId); hole && *hole) v->ShowHole(*u, **hole);
        };
}

// Shows one of three looks: locked for card id -1, the add sign for an open hole without a card
// model, and the guard's head otherwise. Indexes start at 0 and the label at 1, so index 2 reads
// "3".
void MiracleBuildingGuardView::ShowHole(TileUnitItem& unit, const MirBuildingGuardItemData& item) const {
    if (eng::Transform* num = GuardUnitChild(unit, "num"))
        if (auto* label = num->owner().get<eng::Text>()) label->set_text(std::to_string(item.Index + 1));
    const bool locked = item.NowCardId == -1;
    const bool guarded = !locked && item.CardModel;
    GuardViewShown(GuardUnitChild(unit, "lock"), locked);
    GuardViewShown(GuardUnitChild(unit, "add"), !locked && !guarded);
    GuardViewShown(GuardUnitChild(unit, "model"), guarded);
    if (!guarded) return;
    if (eng::Transform* head = GuardUnitChild(unit, "model/head"))
        if (auto* image = head->owner().get<eng::RawImage>())
            ZRResourcesHelper::LoadTextureToRawImage(image, ResUtils::CombineCardHeadPath(item.CardModel->face_id()));
}

namespace {
// The unlock guidance's mask waits for the placement display; a placement
// that never shows closes it here.
void CloseGuidanceMask() { MiracleBuildingGuardDialogCtrl::CloseGuidanceMask(); }
}  // namespace

// Opens the guard dialog for an unlocked hole, meaning a card id of 0 or more. While a hole effect
// is playing it shows busyText instead, so a second placement can't begin on a hole that is still
// changing.
void MiracleBuildingGuardView::OpenHole(const std::string& holeId, int busyText) {
    const auto* hit = playerData ? playerData->ItemDataDic.Find(holeId) : nullptr;
    if (!hit || !*hit) return;
    const MirBuildingGuardItemData& hole = **hit;
    if (hole.NowCardId >= 0) {
        if (making > 0) {
            AlertManager::ShowMini(LANG(busyText), 1.7f);
            return;
        }
        // Remembered for SetHeroModelCallBack, which gets the choice but not the hole it was made
        // for.
        clickIndex = hole.Index;
        const std::string paras = GuardCell(guardConfig, "co" + std::to_string(hole.Index + 1));
        auto self = Self();
        MiracleBuildingGuardDialogCtrl::Show(paras, hole.CardModel, playerData, [self](const MiracleGuardChoice& choice) {
            if (auto v = self.lock(); v && !IsNone(v) && !v->left_) v->SetHeroModelCallBack(choice);
            else CloseGuidanceMask();  // confirmed after the view was left: nothing is placed
        });
        return;
    }
    // Tells the player about a locked hole beyond the next one. With holeIndex 2, a locked hole of
    // index 3 is announced as number 4, while a locked one of index 2 gets no message.
    if (hole.Index >= holes.holeIndex + 1)
        AlertManager::ShowMini(CompositeFormat::FillPlaceholders(LANG(kLockedHoleText), {std::to_string(hole.Index + 1)}),
                               1.7f);
}

// Sends the chosen guard to the server and applies the reply. The paths that end without a
// placement close the guidance mask, which otherwise waits for the placement display.
void MiracleBuildingGuardView::SetHeroModelCallBack(const MiracleGuardChoice& choice) {
    // Copied before sending, so that opening another hole while the request is pending can't
    // redirect the reply.
    const int index = clickIndex;
    auto self = Self();
    mira_guard::SendGuardCommand(
        mira_guard::kHeroModelCreateCmd, mira_guard::HeroModelCreateArgs(choice.model, index, choice.removeIndex),
        [self, choice, index](const eng::Json& reply) {
            auto v = self.lock();
            if (!v || IsNone(v) || v->left_) {
                CloseGuidanceMask();
                return;
            }
            if (reply.is_object() && reply.contains("error")) {
                eng::log::error(std::string(mira_guard::kHeroModelCreateCmd) + ": " + ZRJson::ToText(reply["error"]));
                CloseGuidanceMask();
                return;
            }
            auto data = mira_guard::ApplyHeroModelCreate(reply, v->holes, v->mapId, choice.model, index, choice.removeIndex);
            if (!data) {
                eng::log::error(std::string(mira_guard::kHeroModelCreateCmd) + ": the reply holds no guard record");
                CloseGuidanceMask();
                return;
            }
            // The new record must be in place before HoleData is asked, or OnHeroPlaced would be
            // given the old hole.
            v->playerData = data;
            v->OnHeroPlaced(v->HoleData(index), choice.removeIndex);
        },
        [](const std::string&) { CloseGuidanceMask(); });
}

// Refreshes the squares tied to one hole so that their flow conditions are evaluated again and the
// look matches the guard.
void MiracleBuildingGuardView::RefreshHoleSquares(int index) {
    const std::string holeId = mira_guard::HoleItemId(mapId, index);
    for (const auto& [square, weak] : wheelItemCtrlDic)
        if (mira_guard::HoleItemIdOfSquare(square) == holeId)
            if (auto unit = weak.lock(); unit && !IsNone(unit)) unit->Refresh();
}

// Shows a placement in two stages: the hole a guard was taken from is emptied at once, then the
// new hole plays its effect, and its head and squares are updated when that ends. removeIndex is
// -1 when no other hole gave up its guard.
void MiracleBuildingGuardView::OnHeroPlaced(const std::shared_ptr<MirBuildingGuardItemData>& hole, int removeIndex) {
    if (removeIndex != -1) {
        if (auto old = HoleUnit(removeIndex)) {
            GuardViewShown(GuardUnitChild(*old, "model"), false);
            GuardViewShown(GuardUnitChild(*old, "add"), true);
        }
        RefreshHoleSquares(removeIndex);
    }
    if (!hole) {
        eng::log::error(std::string(mira_guard::kHeroModelCreateCmd) + ": the guard record holds no placed hole");
        CloseGuidanceMask();
        return;
    }
    auto unit = HoleUnit(hole->Index);
    eng::SceneObject* content = unit ? unit->content() : nullptr;
    // The head stays hidden while the effect rises; ShowHole brings it back at the end.
    if (unit) GuardViewShown(GuardUnitChild(*unit, "model"), false);
    eng::Ref<eng::SceneObject> effect = content ? GuardEffectAt(content->transform(), kHoleEffect, {0, 70, 0}) : nullptr;
    // Blocks OpenHole until the matching decrement in the callback. A new early return between the
    // two would leave holes reported as busy.
    ++making;
    auto self = Self();
    const int index = hole->Index;
    GuardAfterRise(effect, 100, kHoleEffectSeconds, [self, effect, index] {
        // left_ isn't tested here, so a view that was left but still exists gets its counter
        // lowered.
        auto v = self.lock();
        if (!v || IsNone(v)) return;
        const std::string holeId = mira_guard::HoleItemId(v->mapId, index);
        for (const auto& [square, weak] : v->wheelItemCtrlDic) {
            if (mira_guard::HoleItemIdOfSquare(square) != holeId) continue;
            auto squareUnit = weak.lock();
            if (!squareUnit || IsNone(squareUnit)) continue;
            squareUnit->Refresh();
            eng::SceneObject* look = squareUnit->content();
            eng::Ref<eng::SceneObject> shine = look ? GuardEffectAt(look->transform(), kSquareEffect, {15, 15, 0}) : nullptr;
            if (!shine) continue;
            // The effect already sits at z 0, so this tween moves nothing; it serves as a timer
            // that removes the effect after kSquareEffectSeconds.
            eng::tween::move_local_z(shine->transform(), 0, kSquareEffectSeconds)->on_complete([shine] {
                if (shine) eng::destroy(*shine);
            });
        }
        // Closed even when the guidance ended meanwhile: the confirm's mask waits for this.
        CloseGuidanceMask();
        auto& guidance = GuidanceSystemManager::Instance();
        if (guidance.isUnlockGuidance) guidance.ShowGuidance(kStartRunStep);
        --v->making;
        if (effect) eng::destroy(*effect);
        // The unit and the data are fetched again, as either may have changed while the effect
        // ran.
        if (auto u = v->HoleUnit(index); u && v->playerData)
            if (auto data = v->HoleData(index)) v->ShowHole(*u, *data);
        AlertManager::ShowMini(LANG(kPlacedText), 1.7f);
    });
}

// Plays the unlocking effect on a hole, then swaps its lock for the add sign and calls `opened`.
// With followCamera the view moves to the hole and returns to the army afterwards. OpenHole stays
// blocked meanwhile through `making`.
void MiracleBuildingGuardView::PlayHoleOpening(int index, bool followCamera, std::function<void()> opened) {
    auto unit = HoleUnit(index);
    eng::SceneObject* content = unit ? unit->content() : nullptr;
    if (!content) {
        eng::log::warning("MiracleBuildingGuard: hole " + std::to_string(index) + " is not on the map; it opens unseen");
        // A hole without shown content has nothing to animate, but the caller's follow-up still
        // runs, immediately.
        if (opened) opened();
        return;
    }
    eng::Ref<eng::SceneObject> effect = GuardEffectAt(content->transform(), kHoleEffect, {0, 70, 0});
    if (followCamera && unit->gameObject) GuardCameraFollow(&unit->gameObject->transform());
    ++making;
    auto self = Self();
    GuardAfterRise(effect, 100, kHoleEffectSeconds, [self, effect, index, followCamera, opened = std::move(opened)] {
        auto v = self.lock();
        if (!v || IsNone(v)) return;
        --v->making;
        if (followCamera) GuardCameraFollowArmy();
        if (effect) eng::destroy(*effect);
        if (auto u = v->HoleUnit(index)) {
            GuardViewShown(GuardUnitChild(*u, "lock"), false);
            GuardViewShown(GuardUnitChild(*u, "add"), true);
        }
        if (opened) opened();
    });
}

// Floats the gained amount over the squares that LevelGains names. Squares that aren't registered
// or whose unit is gone are passed over.
void MiracleBuildingGuardView::ShowLevelGains() {
    if (!playerData) return;
    for (const auto& [square, gain] : mira_guard::LevelGains(*playerData)) {
        const auto it = wheelItemCtrlDic.find(square);
        auto unit = it != wheelItemCtrlDic.end() ? it->second.lock() : nullptr;
        if (unit && !IsNone(unit))
            unit->ShowUI<MapItemUI_HuanglinResUpTxt>(MapItemUI_HuanglinResUpTxt::kPath,
                                                     eng::rt::Args{eng::rt::Any(std::to_string(gain))});
    }
}

// Reloads the guard record and opens the holes gained by a level rise. Level n opens the hole of
// index n - 1: going from 2 to 4 opens the indexes 2 and 3, and `cb` follows each opening.
void MiracleBuildingGuardView::RefreshAll(const std::function<void()>& cb) {
    // Must be read before GetData replaces playerData, or the rise couldn't be measured.
    const int old = playerData ? playerData->Level : 0;
    GetData();
    RefreshStartButton(kLevelCountText);
    const int level = playerData ? playerData->Level : 0;
    if (level <= old) {
        // Nothing opens; whoever waits on the opening still goes on.
        if (cb) cb();
        return;
    }
    auto self = Self();
    for (int i = old; i < level; ++i) {
        // From -1 to 0 turns the hole from locked into open and empty, which OpenHole and ShowHole
        // both go by.
        if (auto hole = HoleData(i)) hole->NowCardId = 0;
        PlayHoleOpening(i, true, [self, cb] {
            auto v = self.lock();
            if (!v || IsNone(v)) return;
            AlertManager::ShowMini(LANG(kHoleOpenedText), 1.7f);
            v->ShowLevelGains();
            AdvUnlockMapTipsDialogCtrl::Show(nullptr);
            if (cb) cb();
        });
    }
}

// Asks the server to open a paid hole. Once the reply has been applied, the unit gets a flow that
// leads to OpenHole, and the opening plays without moving the camera. A reply that ApplyHoleCreate
// rejects changes nothing on the map.
void MiracleBuildingGuardView::CreateHoleCallBack(int index) {
    auto self = Self();
    mira_guard::SendGuardCommand(
        mira_guard::kHoleCreateCmd, mira_guard::HoleCreateArgs(mapId, index), [self, index](const eng::Json& reply) {
            auto v = self.lock();
            if (!v || IsNone(v) || v->left_ || !v->playerData) return;
            if (!mira_guard::ApplyHoleCreate(reply, *v->playerData, v->holes, v->mapId, index)) return;
            if (auto unit = v->HoleUnit(index)) {
                if (auto flow = v->UnitFlow(unit->ItemId(), "1", static_cast<int>(FlowTrigger::Target))) {
                    const std::string holeId = unit->ItemId();
                    flow->AppendCallback([self, holeId](const GuardStepDone& done) {
                        if (auto w = self.lock(); w && !IsNone(w)) w->OpenHole(holeId, kBusyPaidHoleText);
                        if (done) done(true);
                    });
                    unit->AddFlow(flow);
                }
            }
            v->PlayHoleOpening(index, false, [self] {
                auto w = self.lock();
                if (!w || IsNone(w)) return;
                AlertManager::ShowMini(LANG(kPaidHoleOpenedText), 1.7f);
                w->ShowLevelGains();
                AdvUnlockMapTipsDialogCtrl::Show(nullptr);
            });
        });
}

// ---------------------------------------------------------------- NPC steps

void MiracleBuildingGuardView::ClickShowRule() {
    // The rule text comes from the description table; a missing row is logged and no dialog opens.
    const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(kGuardDescTable, "id", kRuleId);
    if (!row) {
        eng::log::warning(std::string("MiracleBuildingGuard: no ") + kGuardDescTable + " row \"" + kRuleId + "\"");
        return;
    }
    if (auto dialog = CommonRuleDialog::Show()) dialog->Init(GuardCell(row, "name"), GuardCell(row, "desc"));
}

// The reply handler captures nothing from the view, so the log can open whenever the answer
// arrives.
void MiracleBuildingGuardView::ClickShowLog() {
    mira_guard::SendGuardCommand(mira_guard::kRewardLogCmd, mira_guard::RewardLogArgs(), [](const eng::Json& reply) {
        MiracleRewardsLog::Show(HotBehaviour::LANG(mira_guard::kRewardLogTitle), mira_guard::RewardLogEntries(reply));
    });
}

// ---------------------------------------------------------------- prayer run

void MiracleBuildingGuardView::GoInGame() {
    // Play begins on square 0. Further prayers from the panel go to ClickPray directly and so
    // continue from the square last reached.
    nowIndex = 0;
    if (!playerData) {
        eng::log::warning("MiracleBuildingGuard: no guard record; play does not start");
        return;
    }
    auto box = MircaleAlertBoxCtrl::GetInstance();
    if (!box) return;
    auto self = Self();
    auto place = [self] {
        if (auto v = self.lock(); v && !IsNone(v) && !v->left_) v->PlaceToken();
    };
    const std::string charges = std::to_string(playerData->ChargeCount);
    if (playerData->FreeCount >= 1) {
        box->ShowOnlyText(
            CompositeFormat::FillPlaceholders(LANG(kFreePrayText), {std::to_string(playerData->FreeCount), charges}),
            place, "");
        return;
    }
    const auto price = mira_guard::PaidPrayCostOf(*playerData);
    if (!price) {
        eng::log::warning("MiracleBuildingGuard: no paid prayer price at level " + std::to_string(playerData->Level));
        // The box exists already at this point, so it has to be removed when there is no price to
        // show in it.
        if (box->gameObject) eng::destroy(*box->gameObject);
        return;
    }
    auto held = AwardData::InitParse(static_cast<ResourceType>(price->cost.type), price->cost.id, price->owned, -1);
    auto item = AwardResItemCtrl::Show(box->AwardParent ? &box->AwardParent->transform() : nullptr, held, true, {},
                                       false, true, true, {});
    // Copied into the confirm handler, which therefore compares the amounts as they were when the
    // box opened. With 30 owned and a price of 50 it shows the shortage text.
    const mira_guard::PaidPrayCost cost = *price;
    box->ShowWithAward(
        CompositeFormat::FillPlaceholders(LANG(kPaidPrayText), {std::to_string(cost.cost.count)}),
        CompositeFormat::FillPlaceholders(LANG(kPaidPrayQuestion), {charges}), item ? item->gameObject.get() : nullptr,
        [self, cost, place] {
            auto v = self.lock();
            if (!v || IsNone(v) || v->left_ || !v->playerData) return;
            // Shortage is tested first, then the remaining charges; at a charge count of 0 the
            // message names the maximum from the price.
            if (cost.owned < cost.cost.count) AlertManager::ShowMini(LANG(kShortText), 1.7f);
            else if (v->playerData->ChargeCount != 0) place();
            else
                AlertManager::ShowMini(
                    CompositeFormat::FillPlaceholders(LANG(kNoPaidLeftText), {std::to_string(cost.max)}), 1.7f);
        },
        "");
}

// Puts the army on the track and, after kPlaceSeconds, opens the panel and starts the prayer.
// Walking is banned from here until OnClickOverGame, since the run moves the transform itself.
void MiracleBuildingGuardView::PlaceToken() {
    auto army = GuardArmy();
    if (!army || !army->gameObject) {
        eng::log::warning("MiracleBuildingGuard: no army on the guard map; play does not start");
        return;
    }
    army->BanMove = true;
    ZRTMSpriteImpl* sprite = army->sprite();
    if (sprite) {
        sprite->Hide();
        sprite->Show();
    }
    // After the show, which puts the sprite back on its tile facing its
    // default way.
    const mira_guard::TrackPoint at = mira_guard::kTrackPoints[static_cast<size_t>(nowIndex)];
    army->gameObject->transform().set_position({at.x, at.y, 0});
    if (sprite) sprite->set_orientation(static_cast<ZRTM::Orientation>(mira_guard::kStartOrientation));
    GuardCameraFollowArmy();
    if (auto popup = MiracleBuildingGuardRewardCtrl::Current(); popup && popup->gameObject)
        eng::destroy(*popup->gameObject);
    rewardCtrl = nullptr;
    // Set before the delay so that no square popup opens between placing and running. It is
    // cleared by a payout, a failed prayer, an unreadable run or leaving.
    isShowMoving = true;
    auto self = Self();
    RunDelay(kPlaceSeconds, [self] {
        auto v = self.lock();
        if (!v || IsNone(v) || v->left_) return;
        // The panel is made first because the prayer starts through its button handler; without a
        // panel ClickPray is called directly.
        v->ShowPanel();
        if (v->panelCtrl) v->panelCtrl->OnClickStart();
        else v->ClickPray();
    });
}

// The army's position on the canvas, used to place the panel. Falls back to (0, 0) when the army,
// the camera or the UI root is missing.
eng::Vec2 MiracleBuildingGuardView::ArmyScreenPos() const {
    auto army = GuardArmy();
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    auto root = UIRootCtrl::inst();
    if (!army || !army->gameObject || !camera || !root) return {0, 0};
    return camera->TransformToScreenPosition(root->canvasSize, army->gameObject->transform().position());
}

// Opens the play panel at the army with the current guard record. Its first callback prays again;
// its second ends play and doesn't test left_, because releasing the army is still wanted then.
void MiracleBuildingGuardView::ShowPanel() {
    const eng::Vec2 at = ArmyScreenPos();
    auto self = Self();
    panelCtrl = MiracleBuildingGuardGamePanelCtrl::Show(
        at.x, at.y, playerData,
        [self] {
            if (auto v = self.lock(); v && !IsNone(v) && !v->left_) v->ClickPray();
        },
        [self] {
            if (auto v = self.lock(); v && !IsNone(v)) v->OnClickOverGame();
        });
    if (panelCtrl && panelCtrl->gameObject) panelCtrl->gameObject->set_active(true);
}

void MiracleBuildingGuardView::PlayArmy(const char* state) const {
    if (auto army = GuardArmy(); army && army->animator && !IsNone(army->animator)) army->animator->Play(state);
}

// Switches the forbid sign on the start square, shown from the first stop of a two-stop run until
// the payout.
void MiracleBuildingGuardView::ShowStartSquareForbid(bool shown) {
    auto map = Dialogs::TilemapDialog();
    auto square = map ? map->GetMapItemByItemId(mira_guard::kStartSquareId) : nullptr;
    if (square && !IsNone(square)) GuardViewShown(GuardUnitChild(*square, kForbid), shown);
}

// Plays the animation for a step's speed and turns on the trail, if RunFirst managed to create
// one.
void MiracleBuildingGuardView::showSpeedAnim(AdvPlayerItem& army, int speed) {
    const auto it = animDic.find(speed);
    if (it != animDic.end() && army.animator && !IsNone(army.animator)) army.animator->Play(it->second);
    if (tailEff) tailEff->set_active(true);
}

// Stores the reply's awards until the payout takes them over, so an interrupted run can still be
// paid on the next entry.
void MiracleBuildingGuardView::setRewardsCache(const eng::Json& reply) {
    Cookie::SetPublic(mira_guard::kAwardCacheKey, mira_guard::AwardCacheText(reply));
}

// Sends one prayer behind a loading mask. The mask's id travels with the request, so that
// whichever handler answers closes exactly that one.
void MiracleBuildingGuardView::ClickPray() {
    // Once more after a failed prayer, which let the army go.
    if (auto army = GuardArmy()) army->BanMove = true;
    const std::string mask = OpenRunMask();
    auto self = Self();
    mira_guard::SendGuardCommand(
        mira_guard::kRewardPrayExCmd, mira_guard::RewardPrayExArgs(),
        [self, mask](const eng::Json& reply) {
            // left_ is left to OnPrayReply, which still has to apply the reply for a view that was
            // left.
            auto v = self.lock();
            if (v && !IsNone(v)) {
                v->OnPrayReply(reply, mask);
                return;
            }
            // The view is gone; the award still waits in the cache.
            if (!mira_guard::ApplyRewardPrayEx(reply, mask).refused) AlertManager::HideLoading(mask);
        },
        [self, mask](const std::string&) {
            if (auto v = self.lock(); v && !IsNone(v)) v->PrayerFailed(mask);
            else AlertManager::HideLoading(mask);
        });
}

// Returns to a state where the player can act: mask closed, army released, panel open. After
// leaving, just the mask is closed, as the rest belongs to a screen no longer shown.
void MiracleBuildingGuardView::PrayerFailed(const std::string& mask) {
    CloseRunMask(mask);
    if (left_) return;
    // Nothing runs: the player may pray again, end play or walk away.
    isShowMoving = false;
    OnClickOverGame();
    ShowPanel();
}

// Applies a prayer's reply and starts its run. The order matters: refusal first, then leaving,
// then the new record and the award cache, so that the cache is written before any animation can
// be interrupted.
void MiracleBuildingGuardView::OnPrayReply(const eng::Json& reply, const std::string& mask) {
    // The prayer was charged: its counters and award cache hold even when the
    // view was left meanwhile.
    const mira_guard::PrayResult result = mira_guard::ApplyRewardPrayEx(reply, mask);
    if (result.refused) {
        // The refusal closed the mask.
        runMasks_.erase(mask);
        PrayerFailed(mask);
        return;
    }
    if (left_) {
        CloseRunMask(mask);
        return;
    }
    if (result.data) playerData = result.data;
    RefreshStartButton(kStartCountText);
    setRewardsCache(reply);
    if (!mira_guard::StopIndexes(reply)) {
        // No run reads a table with the stops: the award is paid from the cache.
        CloseRunMask(mask);
        isShowMoving = false;
        ShowPanel();
        ShowPendingAwards();
        return;
    }
    auto self = Self();
    // Runs after the panel's countdown, or at once without a panel. The mask stays up meanwhile
    // and closes through the callback passed along with the run.
    auto run = [self, reply, mask] {
        auto v = self.lock();
        if (!v || IsNone(v) || v->left_) return;
        v->showTargetAnimFirst(reply, [self, mask] {
            if (auto w = self.lock(); w && !IsNone(w)) w->CloseRunMask(mask);
        });
    };
    if (panelCtrl && !IsNone(panelCtrl)) panelCtrl->ShowTicks(kCountdownSeconds, run);
    else run();
}

void MiracleBuildingGuardView::showTargetAnimFirst(const eng::Json& reply, std::function<void()> finishedCb) {
    StartCoroutine(RunFirst(Self(), reply, std::move(finishedCb)));
}

void MiracleBuildingGuardView::showTargetAnimSecond(const eng::Json& reply, const eng::Json& stop, int addPrayValue,
                                                    int addGrowthValue, std::function<void()> finishedCb) {
    StartCoroutine(RunSecond(Self(), reply, stop, addPrayValue, addGrowthValue, std::move(finishedCb)));
}

// Moves the army square by square to `target`. A weak handle is passed instead of `this` because
// the coroutine sleeps between steps, and leaving or destroying the view ends it at the next step.
eng::Routine MiracleBuildingGuardView::RunSteps(std::weak_ptr<MiracleBuildingGuardView> self, int target) {
    std::vector<mira_guard::RunStep> plan;
    if (auto v = self.lock(); v && !IsNone(v)) plan = mira_guard::RunPlan(v->nowIndex, target, v->disFixList);
    for (const mira_guard::RunStep& step : plan) {
        {
            // Locked inside a block that closes before the wait, so the sleeping coroutine doesn't
            // keep the view alive.
            auto v = self.lock();
            if (!v || IsNone(v) || v->left_) co_return;
            AudioManager::PlayClip(kRunSound);
            auto army = GuardArmy();
            if (army && army->gameObject) {
                if (ZRTMSpriteImpl* sprite = army->sprite())
                    sprite->set_orientation(static_cast<ZRTM::Orientation>(step.orientation));
                // The last step's tween ends where this one starts.
                if (v->stepTween_) v->stepTween_->kill(true);
                const mira_guard::TrackPoint at = mira_guard::kTrackPoints[static_cast<size_t>(step.square)];
                auto move = eng::tween::move(army->gameObject->transform(), {at.x, at.y, 0}, step.duration);
                move->set_ease(eng::tween::Ease::Linear);
                v->stepTween_ = move;
                GuardCameraFollowArmy();
                v->showSpeedAnim(*army, step.speed);
            }
        }
        // The wait equals the tween's length, so the next step begins when this one should be
        // done; completing the old tween first evens out small differences.
        co_await eng::wait_seconds(step.duration);
    }
    if (auto v = self.lock(); v && !IsNone(v) && !v->left_) {
        // Completes the last move, then records the square. nowIndex changes only here at the end,
        // so during a run it still names the starting square.
        if (v->stepTween_) v->stepTween_->kill(true);
        v->stepTween_ = nullptr;
        v->nowIndex = target;
    }
}

namespace {

// Reads a number from the reply. A missing key counts as 0 without a message; a value that isn't a
// number gives 0 with a warning.
int GuardReplyInt(const eng::Json& reply, const char* key) {
    const auto it = reply.find(key);
    if (it == reply.end()) return 0;
    try {
        return eng::cs::parse_int32(ZRJson::ToText(*it));
    } catch (const eng::Exception&) {
        eng::log::warning(std::string("guard prayer: \"") + key + "\" " + it->dump() + " is no number; 0 is shown");
        return 0;
    }
}

}  // namespace

// Runs to the first stop and picks what follows. Two stops pause for the first award and then run
// again; a single stop is paid straight away, except on square 0, where the unlock tips are shown
// first. The reply is taken by value because the coroutine outlives the caller's copy.
eng::Routine MiracleBuildingGuardView::RunFirst(std::weak_ptr<MiracleBuildingGuardView> self, eng::Json reply,
                                                std::function<void()> finished) {
    std::vector<int> stops;
    int pray = 0, growth = 0;
    {
        auto v = self.lock();
        if (!v || IsNone(v)) co_return;
        // The stops are checked again before use; if they don't read, `finished` still runs so the
        // mask doesn't stay. The code below relies on a readable list holding at least one stop.
        const auto checked = mira_guard::StopIndexes(reply);
        if (!checked) {
            if (finished) finished();
            co_return;
        }
        stops = *checked;
        // Created on the first run and kept on the army for later ones; PayOut just switches it
        // off.
        if (auto army = GuardArmy(); army && army->gameObject && !v->tailEff)
            v->tailEff = LogicUtils::AddGameObjectChild(&army->gameObject->transform(), kTrailEffect);
        v->isShowMoving = true;
        pray = GuardReplyInt(reply, "addPrayValue");
        growth = GuardReplyInt(reply, "addGrowthValue");
        v->PlayArmy(mira_guard::kMoveAnim);
    }
    co_await RunSteps(self, stops[0]);
    auto v = self.lock();
    if (!v || IsNone(v) || v->left_) co_return;
    const eng::Json first = reply["targetData"][0];
    if (stops.size() == 2) {
        // The mask has to go before the pause, because the player must be able to close the award
        // dialog. StartSecondRun opens a new one.
        if (finished) finished();
        v->PauseAtFirstStop(reply, reply["targetData"][1], pray, growth);
        co_return;
    }
    if (stops[0] != 0) {
        // `finished` isn't called here but passed along, so the mask stays up until PayOut.
        v->overAnim(reply, first, pray, growth, finished);
        co_return;
    }
    v->PlayArmy(mira_guard::kIdleAnim);
    AdvUnlockMapTipsDialogCtrl::Show([self, reply, first, pray, growth, finished] {
        if (auto w = self.lock(); w && !IsNone(w) && !w->left_) w->overAnim(reply, first, pray, growth, finished);
    });
}

// Shows the first stop's leading award with a tip for the square reached, and goes on when that
// dialog has closed. Without an award or a dialog there is nothing to wait for, so the second run
// starts directly.
void MiracleBuildingGuardView::PauseAtFirstStop(const eng::Json& reply, const eng::Json& second, int addPrayValue,
                                                int addGrowthValue) {
    const eng::Json& first = reply["targetData"][0];
    const std::string res = first.contains("res") ? ZRJson::ToText(first["res"]) : std::string();
    const auto awards = UtilResManager::PreviewAwardOneByOne(res);
    std::shared_ptr<AwardData> award = awards && !awards->empty() ? awards->front() : nullptr;
    const std::string tip = mira_guard::SecondStopTip(nowIndex).value_or("");
    auto self = Self();
    auto resume = [self, reply, second, addPrayValue, addGrowthValue] {
        if (auto v = self.lock(); v && !IsNone(v) && !v->left_)
            v->StartSecondRun(reply, second, addPrayValue, addGrowthValue);
    };
    auto wander = award ? MiracleWanderDialogCtrl::Show(award, tip) : nullptr;
    if (wander) wander->closeFinishedCb.AddListener(resume);
    else resume();
}

// Prepares the second run: forbid sign, idle army, and a countdown on the panel moved to the
// army's new position. The mask is opened when the countdown ends, and the panel is hidden while
// the army moves.
void MiracleBuildingGuardView::StartSecondRun(const eng::Json& reply, const eng::Json& second, int addPrayValue,
                                              int addGrowthValue) {
    ShowStartSquareForbid(true);
    PlayArmy(mira_guard::kIdleAnim);
    auto self = Self();
    auto run = [self, reply, second, addPrayValue, addGrowthValue] {
        auto v = self.lock();
        if (!v || IsNone(v) || v->left_) return;
        const std::string mask = v->OpenRunMask();
        if (v->panelCtrl && v->panelCtrl->gameObject) v->panelCtrl->gameObject->set_active(false);
        v->PlayArmy(mira_guard::kMoveAnim);
        v->showTargetAnimSecond(reply, second, addPrayValue, addGrowthValue, [self, mask] {
            if (auto w = self.lock(); w && !IsNone(w)) w->CloseRunMask(mask);
        });
    };
    if (!panelCtrl || IsNone(panelCtrl)) {
        run();
        return;
    }
    const eng::Vec2 at = ArmyScreenPos();
    panelCtrl->refreshPos(at.x, at.y);
    if (panelCtrl->gameObject) panelCtrl->gameObject->set_active(true);
    panelCtrl->ShowTicks(kCountdownSeconds, run);
}

// Runs from the first stop to the second and pays that one. Without exactly two readable stops it
// calls `finished`, which closes the mask, and moves nothing.
eng::Routine MiracleBuildingGuardView::RunSecond(std::weak_ptr<MiracleBuildingGuardView> self, eng::Json reply,
                                                 eng::Json stop, int addPrayValue, int addGrowthValue,
                                                 std::function<void()> finished) {
    int target = 0;
    {
        // The stops were checked before the first run.
        const auto checked = mira_guard::StopIndexes(reply);
        if (!checked || checked->size() != 2) {
            if (finished) finished();
            co_return;
        }
        target = checked->back();
    }
    co_await RunSteps(self, target);
    auto v = self.lock();
    if (!v || IsNone(v) || v->left_) co_return;
    v->overAnim(reply, stop, addPrayValue, addGrowthValue, finished);
}

// Prepares the payout at the final stop. The awards move from the cookie into unpaid_, which
// EndTheRun writes back if the view is left before they are shown. An award text that can't be
// read is replaced by the pray and growth values alone.
void MiracleBuildingGuardView::overAnim(const eng::Json& reply, const eng::Json& stop, int addPrayValue,
                                        int addGrowthValue, std::function<void()> finishedCb) {
    Cookie::SetPublic(mira_guard::kAwardCacheKey, std::string());
    std::string res;
    if (stop.is_object() && stop.contains("res")) res = ZRJson::ToText(stop["res"]);
    else eng::log::warning("guard prayer: the stop has no \"res\"; only the pray and growth values are paid");
    const std::string pray = std::to_string(addPrayValue), growth = std::to_string(addGrowthValue);
    auto awards = UtilResManager::PreviewAwardOneByOne(mira_guard::StopAwardText(res, pray, growth));
    if (!awards) {
        eng::log::warning("guard prayer: the stop's award \"" + res + "\" does not read; only the pray and growth values are paid");
        awards = UtilResManager::PreviewAwardOneByOne(mira_guard::StopAwardText("", pray, growth));
    }
    // Until the dialog shows, leaving the view puts these back in the cache.
    unpaid_ = mira_guard::StopAwardText(awards ? res : std::string(), pray, growth);
    const std::string treeAward = reply.contains("treeAward") ? ZRJson::ToText(reply["treeAward"]) : std::string();
    // The tree's award is joined with a comma, so both parts are kept as one text if the view is
    // left during the delay.
    if (!treeAward.empty()) unpaid_ += "," + treeAward;
    PlayArmy(mira_guard::kIdleAnim);
    auto self = Self();
    RunDelay(kPayoutDelay, [self, reply, list = awards.value_or(AwardData::List{}), addGrowthValue,
                            finishedCb = std::move(finishedCb)]() mutable {
        if (auto v = self.lock(); v && !IsNone(v) && !v->left_)
            v->PayOut(reply, std::move(list), addGrowthValue, std::move(finishedCb));
    });
}

// Ends the run and shows the awards. The mask is closed after the dialog was opened, and the
// tree's part waits until the player closes that dialog.
void MiracleBuildingGuardView::PayOut(const eng::Json& reply, AwardData::List awards, int addGrowthValue,
                                      std::function<void()> finishedCb) {
    isShowMoving = false;
    if (tailEff) tailEff->set_active(false);
    ShowStartSquareForbid(false);
    ShowPanel();
    const std::string treeAward = reply.contains("treeAward") ? ZRJson::ToText(reply["treeAward"]) : std::string();
    // The stop's award is about to be shown, so just the tree's award still has to be kept for an
    // early leave.
    unpaid_ = treeAward;
    auto dialog = AwardReceiveDialog::Show(LANG(kAwardTitleText), awards, false);
    if (finishedCb) finishedCb();
    auto self = Self();
    // Raises the growth bar and then plays the watering, as a follow-up to the closed award dialog
    // or immediately when there was none.
    auto tree = [self, addGrowthValue, treeAward] {
        auto v = self.lock();
        if (!v || IsNone(v) || v->left_) return;
        auto map = Dialogs::TilemapDialog();
        if (auto unit = map ? map->GetMapItemByItemId(mira_guard::kTreeId) : nullptr; unit && !IsNone(unit))
            v->refreshSlider(*unit, addGrowthValue);
        v->WaterTheTree(treeAward);
    };
    if (dialog && !IsNone(dialog)) dialog->closeFinishedCb.AddListener(tree);
    else tree();
}

// Plays the watering and, when the tree grants an award, pays it at the end. With an award, input
// is masked, the panel hidden and the camera moved to the tree's glow; the delayed step undoes
// these. Missing effects are skipped, but the award is still paid.
void MiracleBuildingGuardView::WaterTheTree(const std::string& treeAward) {
    auto map = Dialogs::TilemapDialog();
    auto unit = map ? map->GetMapItemByItemId(mira_guard::kTreeId) : nullptr;
    const bool hasTree = unit && !IsNone(unit);
    eng::Transform* water = hasTree ? GuardUnitChild(*unit, kWatering) : nullptr;
    const bool withAward = !treeAward.empty();
    auto self = Self();
    std::string mask;
    if (withAward) {
        if (eng::Transform* shine = hasTree ? GuardUnitChild(*unit, kTreeShine) : nullptr) {
            shine->owner().set_active(true);
            GuardCameraFollow(&shine->owner().transform());
            eng::Ref<eng::SceneObject> shown(&shine->owner());
            RunDelay(kTreeShineSeconds, [shown] {
                if (shown) shown->set_active(false);
            });
        }
        if (panelCtrl && panelCtrl->gameObject) panelCtrl->gameObject->set_active(false);
        mask = OpenRunMask();
    }
    if (water) {
        water->owner().set_active(true);
        water->set_local_position({kWateringFrom.x, kWateringFrom.y, 0});
        // The can waits half a second before moving when there is an award, a full second
        // otherwise; both axes use the same delay to stay together.
        const float wait = withAward ? 0.5f : 1.0f;
        auto rise = eng::tween::move_local_y(*water, kWateringTo.y, kWateringRiseSeconds);
        rise->set_ease(eng::tween::Ease::InCubic).set_delay(wait);
        auto slide = eng::tween::move_local_x(*water, kWateringTo.x, kWateringRiseSeconds);
        slide->set_ease(eng::tween::Ease::Linear).set_delay(wait);
        KeepRunTween(rise);
        KeepRunTween(slide);
    }
    // Null when there is no can; the delayed step tests it, as the tree may also be gone by then.
    eng::Ref<eng::SceneObject> watering(water ? &water->owner() : nullptr);
    RunDelay(kWateringSeconds, [self, watering, treeAward, mask] {
        if (watering) watering->set_active(false);
        if (treeAward.empty()) return;
        auto v = self.lock();
        if (!v || IsNone(v) || v->left_) return;
        // Cleared right before the dialog opens. From here on leaving no longer puts the award
        // back in the cache, so it can't be shown a second time.
        v->unpaid_.clear();
        if (auto awards = UtilResManager::PreviewAwardOneByOne(treeAward))
            AwardReceiveDialog::Show(LANG(kAwardTitleText), *awards, false);
        if (v->panelCtrl && v->panelCtrl->gameObject) v->panelCtrl->gameObject->set_active(true);
        // Needed because the camera may have been following the tree's glow.
        GuardCameraFollowArmy();
        v->CloseRunMask(mask);
    });
    if (!withAward) unpaid_.clear();
}

// Shows a loading mask and remembers its id, so that leaving can close masks whose run didn't
// finish.
std::string MiracleBuildingGuardView::OpenRunMask() {
    std::string mask = AlertManager::ShowLoading();
    runMasks_.insert(mask);
    return mask;
}

// Hides a mask just once: an id already taken out, by a refusal or by EndTheRun, is ignored. Late
// callbacks can therefore call this without checking.
void MiracleBuildingGuardView::CloseRunMask(const std::string& mask) {
    if (runMasks_.erase(mask) == 0) return;
    AlertManager::HideLoading(mask);
}

// Delays belonging to a run go through here so that EndTheRun can cancel them. The handles stay in
// the list until then.
void MiracleBuildingGuardView::RunDelay(float seconds, std::function<void()> then) {
    runTimers_.push_back(ZRTimer::Delay(seconds, std::move(then), false, this));
}

void MiracleBuildingGuardView::KeepRunTween(eng::tween::TweenPtr tween) {
    // The list holds weak pointers, so finished tweens expire by themselves; they are swept out
    // whenever a new one is added.
    std::erase_if(runTweens_, [](const std::weak_ptr<eng::tween::Tween>& t) { return t.expired(); });
    runTweens_.push_back(tween);
}

// Stops whatever a run has started. Coroutines go first, so no further step begins while timers
// and tweens are being cancelled; then the masks close and unshown awards return to the cookie.
void MiracleBuildingGuardView::EndTheRun() {
    StopAllCoroutines();
    for (const auto& timer : runTimers_) ZRTimer::Cancel(timer);
    runTimers_.clear();
    // Killed without the `true` that RunSteps passes, so the army isn't moved on to the end of the
    // step.
    if (stepTween_) stepTween_->kill();
    stepTween_ = nullptr;
    for (const auto& weak : runTweens_)
        if (auto tween = weak.lock()) tween->kill();
    runTweens_.clear();
    // Hidden directly instead of through CloseRunMask, which would erase from the set while this
    // loop walks it.
    for (const std::string& mask : runMasks_) AlertManager::HideLoading(mask);
    runMasks_.clear();
    // Awards of a payout not shown yet wait for the next entry.
    if (!unpaid_.empty()) Cookie::SetPublic(mira_guard::kAwardCacheKey, unpaid_);
    unpaid_.clear();
    isShowMoving = false;
}

// Ends play: the army may walk again, and its sprite's map position is set from the transform. The
// track moves changed just the transform, so without this the sprite's own position would still be
// the one from before play.
void MiracleBuildingGuardView::OnClickOverGame() {
    auto army = GuardArmy();
    if (!army) return;
    army->BanMove = false;
    if (ZRTMSpriteImpl* sprite = army->sprite(); sprite && army->gameObject)
        sprite->set_mapPosition(army->gameObject->transform().position());
}

// ---------------------------------------------------------------- leaving

void MiracleBuildingGuardView::OnHide() {
    // Set first, so that callbacks triggered by the cleanup below already see the view as left.
    left_ = true;
    EndTheRun();
    CloseGuidanceMask();
    // Must come before the map is hidden and unloaded, because the army is found through the
    // tilemap dialog.
    OnClickOverGame();
    if (auto panel = MiracleBuildingGuardGamePanelCtrl::Current(); panel && panel->gameObject)
        eng::destroy(*panel->gameObject);
    if (auto popup = MiracleBuildingGuardRewardCtrl::Current(); popup && popup->gameObject)
        eng::destroy(*popup->gameObject);
    // Dropped together with the destroyed objects, so that the next visit doesn't reuse an old
    // panel.
    rewardCtrl = nullptr;
    panelCtrl = nullptr;
    if (auto footer = Dialogs::MainCityFooterDialog(); footer && !IsNone(footer)) footer->Hide();
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->CloseMiniChat();
    if (auto map = Dialogs::TilemapDialog(); map && !IsNone(map)) {
        map->Hide();
        // Only the guard map: a map this view never showed is another screen's.
        if (TilemapDialog::Current_Map_ID() == std::optional<std::string>(mapId)) map->Unload();
    }
}

// Lifts the walking ban once more on disposal, in case an army is still on the map then.
void MiracleBuildingGuardView::OnDispose() {
    if (auto army = GuardArmy()) army->BanMove = false;
}
