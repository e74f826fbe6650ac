/*
 * Opens one adventure map inside the shared tilemap dialog and cleans up around it. OnEnter
 * settles the map id from the loaded map and the navigation parameters, GetAdvMapData requests the
 * record, OnMapData stores it in curMapData, and RefreshAdvSceneUI hands that object to the dialog
 * with OnMapLoaded as its callback. A failed request and a failed load both end in GiveUpTheMap.
 * Two covers are shared along the way, goBlackMask and the loading mask named by maskId, and
 * success and failure both have to release them. Replies can arrive after the view has gone, so
 * their handlers lock a weak pointer first.
 */
#include "modes/adventure/AdventureView.h"

#include <fmt/format.h>

#include "battle/BattleModule.h"
#include "data/LogicCache.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRObjectFinder.h"
#include "modes/MapTitleFade.h"
#include "modes/ModeDialogs.h"
#include "modes/adventure/DiscoveryDialogs.h"
#include "net/RpcClient.h"
#include "player/HeadManager.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/SessionManagers.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/CloudAnimDialog.h"

namespace {

// The whole text as an integer; none when it is no integer.
std::optional<int> ParseInt(const std::string& text) {
    // parse_int32 reports bad text by throwing; nullopt lets OnEnter fall back to map 0 instead.
    try {
        return eng::cs::parse_int32(text);
    } catch (const eng::Exception&) {
        return std::nullopt;
    }
}

// The pattern is known only at run time, so fmt::runtime is needed to skip the compile-time check.
// fmt ignores surplus arguments, which is why a text with one placeholder can leave b empty.
std::string Format(const std::string& format, const std::string& a, const std::string& b = "") {
    return fmt::format(fmt::runtime(format), a, b);
}

// The texts of a closed map's open conditions, by state; none for a state
// that shows nothing.
std::optional<std::string> ClosedMapMessage(int state, const ZRSqliteRow& row) {
    switch (state) {
        case 1: return Format(HotBehaviour::LANG(180), row["openLevel"]);
        case 2: {
            const std::vector<std::string> ids = LogicUtils::Explode(row["borderOnTerriotry"], ",");
            const auto territories = LogicCache::GetTerritoryConfig();
            std::string names;
            // Ids without a territory row are left out of the names. Each name brings its own
            // comma, so the trailing one is stripped after the loop.
            for (const std::string& id : ids)
                if (const ZRSqliteRowPtr* t = territories ? territories->Find(id) : nullptr; t && *t)
                    names += (**t)["name"] + ",";
            while (!names.empty() && names.back() == ',') names.pop_back();
            std::string text = HotBehaviour::LANG(184) + HotBehaviour::LANG(183) + names;
            // This ending depends on how many ids the row lists, not on how many names were found.
            if (ids.size() >= 2) text += HotBehaviour::LANG(182);
            return text;
        }
        case 3: return HotBehaviour::LANG(181) + row["openPrestige"];
        case 4: {
            // Building type to level: a repeated type keeps its place and takes the later level.
            std::vector<std::pair<std::string, std::string>> needed;
            // Pairs are split at ";" and then into type and level at ",". For "3,5;4,2;3,6" the
            // result is type 3 with level 6, then type 4 with level 2. A pair without a level is
            // skipped.
            for (const std::string& pair : LogicUtils::Explode(row["openBuilding"], ";")) {
                const std::vector<std::string> parts = LogicUtils::Explode(pair, ",");
                if (parts.size() < 2) continue;
                auto it = std::find_if(needed.begin(), needed.end(), [&](const auto& n) { return n.first == parts[0]; });
                if (it == needed.end()) needed.emplace_back(parts[0], parts[1]);
                else it->second = parts[1];
            }
            std::vector<std::pair<std::string, std::string>> names;
            // Level 1 rows are enough here, since they are read just to turn a building type into
            // its name.
            for (const ZRSqliteRowPtr& b : ZRSqlite::inst().CacheQuery("t_main_city_building", "level", "1"))
                if (b) names.emplace_back((*b)["type"], (*b)["name"]);
            std::string entries;
            for (const auto& entry : needed) {
                const std::string& type = entry.first;
                auto name = std::find_if(names.begin(), names.end(), [&type](const auto& n) { return n.first == type; });
                if (name == names.end()) continue;
                // Tested on the text and not on the loop position, so a skipped type at the front
                // leaves no leading comma.
                if (!entries.empty()) entries += ",";
                entries += Format(HotBehaviour::LANG(185), name->second, entry.second);
            }
            return HotBehaviour::LANG(186) + entries;
        }
        default: return std::nullopt;
    }
}
}  // namespace

// The local Tag type keeps this static apart from others of the same value type.
// DiscoveryDialog::Close uses it to reach the button without knowing the view; the button may be
// gone, so callers lock it.
Hot<DiscoveryButton>& AdventureView::button() {
    struct Tag;
    return eng::reset_static<Hot<DiscoveryButton>, Tag>();
}

void AdventureView::RegisterMembers(eng::rt::ClassBuilder<AdventureView>& c) {
    c.static_field("Command", &AdventureView::Command);
}

// Weak, so that a pending reply or coroutine does not keep the view alive. It needs a shared_ptr
// to own the view already, so it cannot be used in a constructor.
std::weak_ptr<AdventureView> AdventureView::Self() {
    return std::static_pointer_cast<AdventureView>(shared_from_this());
}

eng::Ref<eng::SceneObject> AdventureView::SceneObject() const {
    return wrapper ? wrapper->gameObject : eng::Ref<eng::SceneObject>();
}

// Searched by path at each call; null until OnEnter has created the wrapper.
eng::Ref<eng::SceneObject> AdventureView::TopContainer() const {
    auto scene = SceneObject();
    return scene ? eng::Ref<eng::SceneObject>(ZRObjectFinder::FindChild(scene.get(), "Content/TopContainer")) : eng::Ref<eng::SceneObject>();
}

// The order matters: the failure listener goes in before a load can start, the wrapper exists
// before its parts are used, and currentMapId is final before it decides about the black cover and
// goes into the request.
void AdventureView::OnEnter(Done callback) {
    // OnShown reads this flag, so a failure from an earlier entry must not carry over.
    mapDataFailed_ = false;
    if (auto map = Dialogs::TilemapDialog()) {
        // Built once and kept, because OnExit has to remove the same delegate that was added here.
        if (!loadFailed_) {
            std::weak_ptr<AdventureView> self = Self();
            loadFailed_ = LoadFailed([self](const std::string& error) {
                if (auto v = self.lock(); v && !IsNone(v)) v->OnMapLoadFailed(error);
            });
        }
        // Removing before adding keeps a repeated entry from registering twice, which would toast
        // one failure two times.
        map->onTilemapLoadFailed.RemoveListener(loadFailed_);
        map->onTilemapLoadFailed.AddListener(loadFailed_);
    }
    // Created anew for each entry; OnHide disposes of it.
    DiscoveryDialog = UIDialog::CreateDialog<::DiscoveryDialog>();
    wrapper = UIWrapper::UIWrapper_AdventureScene::CreateWrapper(&gameObject->transform());
    button() = wrapper->discoveryBtn;
    if (auto btn = wrapper->discoveryBtn.lock(); btn && !IsNone(btn)) {
        // The click handler holds the dialog weakly, so the button does not become another owner
        // of it.
        std::weak_ptr<::DiscoveryDialog> dialog = DiscoveryDialog;
        btn->onClick().add_listener([dialog] {
            static const eng::rt::Args none;
            if (auto d = dialog.lock()) UIUtils::ShowBlur2(d, &none);
        });
    }

    teleporterTileId.clear();
    const auto map = Dialogs::TilemapDialog();
    const std::optional<std::string> loaded = map ? TilemapDialog::Current_Map_ID() : std::nullopt;
    // Ends as 0 when there is no map dialog, no current map or an id that is not a number.
    currentMapId = loaded ? ParseInt(*loaded).value_or(0) : 0;

    if (model && model->objParam.holds<eng::Json>() && model->objParam.get<eng::Json>().is_object()) {
        // This is a working copy; the changes below count only once it is assigned back to the
        // navigation record.
        eng::Json param = model->objParam.get<eng::Json>();
        // A mapId in the parameters wins over the loaded map. Without one, the loaded id is
        // written in, so the record names the map it shows.
        if (auto it = param.find("mapId"); it != param.end()) currentMapId = eng::cs::parse_int32(ZRJson::ToText(*it));
        else param["mapId"] = std::to_string(currentMapId);
        if (auto it = param.find("teleporterTargetTileId"); it != param.end()) {
            const std::string target = it->is_null() ? "" : ZRJson::ToText(*it);
            if (!target.empty()) {
                teleporterTileId = target;
                // The target is used once: erasing it keeps a later entry with the same parameters
                // from teleporting again. enterGame is treated the same way below.
                param.erase("teleporterTargetTileId");
            }
        }
        if (auto it = param.find("enterGame"); it != param.end() && !it->is_null() && !ZRJson::ToText(*it).empty()) {
            enterGame = eng::cs::parse_bool(ZRJson::ToText(*it));
            param.erase("enterGame");
        }
        model->objParam = param;
    }

    // The cover hides a change of map. With "12" loaded and 12 wanted there is none; with "12"
    // loaded and 15 wanted, or nothing loaded, the scene starts black.
    if (!loaded || *loaded != std::to_string(currentMapId)) ShowBlackMask();
    ZRUIAnimationUtil::GetInstance().PlaySceneShowAnimation(SceneObject().get());
    // Hidden until OnMapData knows whether this map shows its progress.
    if (auto top = TopContainer()) top->set_active(false);

    auto self = Self();
    GetAdvMapData(
        [self, callback] {
            if (callback) callback();
            // Passing the view's own currentMapId makes ShowAdventureMap take its same-map branch,
            // so the record just received is shown without a second request.
            if (auto v = self.lock()) v->ShowAdventureMap(v->currentMapId, v->teleporterTileId, nullptr);
        },
        // Navigation must not stay waiting for a map that will not come.
        [callback] {
            if (callback) callback();
        });
}

// Sends currentMapId, so a caller must set it first. When the view has gone by the time the reply
// comes, neither done nor failed runs.
void AdventureView::GetAdvMapData(std::function<void()> done, std::function<void()> failed) {
    auto self = Self();
    RpcClient::inst()->RpcWait(
        kMapDataCmd, eng::Json{{"mapId", std::to_string(currentMapId)}},
        [self, done, failed](const eng::Json& reply) {
            auto v = self.lock();
            if (!v || IsNone(v)) return;
            // OnMapData throws on a malformed reply. Catching it here joins that case with the RPC
            // error path, and done is left outside the try so its own exceptions are not taken for
            // a bad reply.
            try {
                v->OnMapData(reply);
            } catch (const std::exception& e) {
                // full_text exists on the engine's exceptions only; others, such as standard ones,
                // give what().
                const auto* own = dynamic_cast<const eng::Exception*>(&e);
                v->OnMapDataFailed(own ? own->full_text() : e.what());
                if (failed) failed();
                return;
            }
            if (done) done();
        },
        [self, failed](const std::string& error) {
            auto v = self.lock();
            if (!v || IsNone(v)) return;
            v->OnMapDataFailed(error);
            if (failed) failed();
        });
}

// Throws when the reply is no object or the banner's row is missing; GetAdvMapData turns that into
// a failed request.
void AdventureView::OnMapData(const eng::Json& reply) {
    if (!reply.is_object()) throw eng::InvalidCastError("Specified cast is not valid.");
    const eng::Json& mapData = reply.at("mapData");
    const std::string mapName = LogicUtils::TryGetString(mapData, "mapName");
    const bool showProgress = LogicUtils::TryGetString(mapData, "show_progress") == "1";
    localPlayerData = AdvPlayerData(reply.at("player"));
    const eng::Json& mapRecord = reply.at("map");

    // The banner names the map the reply's player record was on.
    const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_map_info", "id", std::to_string(localPlayerData.CurMapId));
    if (!row) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    if (wrapper->Text_effect) wrapper->Text_effect->set_text((*row)["mapName"]);
    // Overwritten only after the lookup above, which still needs the id from the reply.
    localPlayerData.CurMapId = currentMapId;

    StartCoroutine(PlayEnterEffect(Self()));
    // Fills the existing object, the same one RefreshAdvSceneUI passes to the dialog, so this has
    // to happen before done runs.
    curMapData->Read(mapRecord);

    // Maps with progress use the top container; others use the plain one with just the map's name.
    if (showProgress) {
        if (auto top = TopContainer()) top->set_active(true);
    } else if (auto plain = wrapper->TopContainerWithOutProgress.lock(); plain && !IsNone(plain)) {
        plain->gameObject->set_active(true);
        plain->set_title(mapName);
    }
}

void AdventureView::OnMapDataFailed(const std::string& error) {
    eng::log::error(std::string(kMapDataCmd) + " failed: " + error);
    GiveUpTheMap(error);
}

void AdventureView::OnMapLoadFailed(const std::string& error) { GiveUpTheMap(error); }

// Works on either side of OnShown. If the mask is already up, FinishMask hides it; if the failure
// comes first, maskId may still be empty and mapDataFailed_ keeps OnShown from opening a mask that
// nothing would close.
void AdventureView::GiveUpTheMap(const std::string& error) {
    if (goBlackMask) eng::destroy_now(*goBlackMask);
    // Cleared so that a later OnMapLoaded does not try to fade a destroyed cover.
    goBlackMask = {};
    mapDataFailed_ = true;
    FinishMask();
    AlertManager::ShowMini(error);
}

// Static and given a weak pointer, because the view can go away during the one-frame wait; it is
// locked and checked only after that wait.
eng::Routine AdventureView::PlayEnterEffect(std::weak_ptr<AdventureView> self) {
    co_await eng::next_frame();
    auto v = self.lock();
    if (!v || IsNone(v)) co_return;
    auto heads = HeadManager::Instance();
    heads->ShowHeadFrameCommon(nullptr);
    heads->ShowHeadBanner();
    heads->ShowTeamInfo(std::string(Command));
    // The previous fade is stopped first, or two tweens would drive the same text.
    if (v->_mapNameFadeoutTween) v->_mapNameFadeoutTween->kill(true);
    eng::Text* text = v->wrapper ? v->wrapper->Text_effect.get() : nullptr;
    if (!text) co_return;
    v->_mapNameFadeoutTween = FadeOutMapTitle(*text, 1.5f, 3);
}

void AdventureView::ShowAdventureMap(int mapId, const std::string& teleporterTargetTileId,
                                     std::function<void()> mapLoadFinished) {
    // An empty target leaves the stored tile as it was.
    if (!teleporterTargetTileId.empty()) teleporterTileId = teleporterTargetTileId;
    if (mapId == currentMapId) {
        RefreshAdvSceneUI([] { GuidanceSystemManager::Instance().ShowGuidance("JumpMapDialog"); });
    } else {
        // Has to change before the request: GetAdvMapData sends this id and OnMapData copies it
        // into the player record.
        currentMapId = mapId;
        // Rewrites the navigation record, so a later entry opens this map. The id is a number here
        // and text elsewhere; OnEnter reads both through ToText.
        if (model) model->objParam = eng::Json{{"mapId", mapId}, {"teleporterTargetTileId", teleporterTargetTileId}};
        auto self = Self();
        GetAdvMapData(
            [self] {
                if (auto v = self.lock()) v->RefreshAdvSceneUI(nullptr);
            },
            nullptr);
    }
    if (mapLoadFinished) mapLoadFinished();
}

void AdventureView::RefreshAdvSceneUI(std::function<void()> cb) {
    auto self = Self();
    // OnMapLoaded goes first and the caller's action second. Without an action an empty value
    // takes its place, so the list keeps two entries.
    std::vector<eng::rt::Any> actions{BoxAction([self] {
        if (auto v = self.lock(); v && !IsNone(v)) v->OnMapLoaded();
    })};
    actions.push_back(cb ? BoxAction(std::move(cb)) : eng::rt::Any());
    // The dialog takes these by position: map data, an unused slot, the callbacks, the teleporter
    // tile.
    const eng::rt::Args args{
        eng::rt::Any::boxed(curMapData, eng::rt::type_of<TilemapData>()), eng::rt::Any(),
        eng::rt::Any::list(eng::rt::type_of<std::vector<ZRCallBackVoid>>(), std::move(actions)), teleporterTileId};
    UIUtils::Show(Dialogs::TilemapDialog(), &args);
    if (auto btn = button().lock(); btn && !IsNone(btn)) {
        static const eng::rt::Args none;
        // Binding again makes the button read name, progress and claimable box anew after a change
        // of map.
        btn->Bind(&none);
    }
}

// Does nothing while no mask was opened. maskId is kept, and OnMapLoaded can come here twice in
// one pass with the same id.
void AdventureView::FinishMask() {
    if (!maskId.empty()) AlertManager::HideLoading(maskId);
}

void AdventureView::OnMapLoaded() {
    // On map 188 the id is found in the list and the task panel stays off; on map 12 the search
    // reaches the end and it is shown.
    const bool showTaskMini = std::find(hideTaskDialogMapIdList.begin(), hideTaskDialogMapIdList.end(), currentMapId) ==
                              hideTaskDialogMapIdList.end();
    if (auto footer = Dialogs::MainCityFooterDialog())
        footer->Show(false, wrapper->GO_FootBtnAnchor, FooterToolType::MAIN_CITY, showTaskMini);

    if (goBlackMask) {
        if (auto* image = goBlackMask->get<eng::Image>()) {
            // The tween holds its own reference, so it removes this very cover even if goBlackMask
            // is set again meanwhile. It waits 0.5 s and fades for 0.5 s, so the cover is gone
            // after about a second.
            eng::Ref<eng::SceneObject> cover = goBlackMask;
            auto seq = eng::tween::sequence();
            seq->append_interval(0.5f);
            seq->append(eng::tween::color(*image, eng::Color{0, 0, 0, 0}, 0.5f));
            seq->on_complete([cover] {
                if (cover) eng::destroy_now(*cover);
            });
        }
    }

    auto battles = Modules::BattleModule();
    // The passed result is worked out before OnBattleExit runs, while `current` still names the
    // battle.
    battles->OnBattleExit(battles->CheckAdvBattlePassed(battles->current));

    GuidanceSystemManager& guidance = GuidanceSystemManager::Instance();
    // Read once, because the hooks below can move the guidance on; the tests all see the step that
    // was on top at loading. An empty value equals none of the numbers.
    const std::optional<int> top = guidance.TopStepId();
    if (top == 43) {
        // A separate mask for the camera move, released by its own id whether or not the view
        // still exists when the move ends.
        const std::string moveMask = AlertManager::ShowLoading();
        auto self = Self();
        if (ZRTMCamera* camera = ZRTileMapEngine::camera()) {
            camera->MoveTo({992, 1184, 0}, true, ZRCallBackVoid([self, moveMask] {
                               AlertManager::HideLoading(moveMask);
                               if (auto v = self.lock()) v->FinishMask();
                               GuidanceSystemManager::Instance().ShowGuidance("MapItemIsVisible");
                           }));
        } else {
            // With no camera nothing would call back, so the mask is released at once.
            AlertManager::HideLoading(moveMask);
        }
    }
    if (top == 46) {
        FinishMask();
        guidance.ShowGuidance("ArriveMapItem");
    }
    // Step 57 is finished and stops here. Other steps, 43 and 46 included, go on to the else
    // branch and also trigger the guidance point named after the scene.
    if (top == 57) {
        FinishMask();
        guidance.GuidanceFinished(57);
    } else {
        FinishMask();
        if (enterGame && top == 29) guidance.ShowGuidance("BattleFlowEnd");
        if (auto scene = SceneObject()) guidance.ShowGuidance(scene->name());
    }
    // Counts for the first load after entering; a later map change in the same view must not raise
    // "BattleFlowEnd" again.
    enterGame = false;
}

void AdventureView::OnShown() {
    // The mask waits for the map to load, which a failed request will not bring.
    if (!mapDataFailed_) maskId = AlertManager::ShowLoading();
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->OpenMiniChat();
    if (auto map = Dialogs::TilemapDialog(); map && !IsNone(map)) map->gameObject->transform().set_as_last_sibling();
}

void AdventureView::OnExit(Done callback) {
    if (auto map = Dialogs::TilemapDialog()) map->onTilemapLoadFailed.RemoveListener(loadFailed_);
    // The callback is handed to the hide animation and not called here, so navigation goes on when
    // the animation reports back.
    ZRUIAnimationUtil::GetInstance().PlaySceneHideAnimation(SceneObject().get(), ZRCallBackVoid([callback] {
                                                                 if (callback) callback();
                                                             }));
}

void AdventureView::OnHide() {
    if (DiscoveryDialog && !IsNone(DiscoveryDialog)) DiscoveryDialog->Dispose();
    if (auto footer = Dialogs::MainCityFooterDialog(); footer && !IsNone(footer)) footer->Hide();
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->CloseMiniChat();
    if (auto map = Dialogs::TilemapDialog(); map && !IsNone(map)) map->Hide();
}

void AdventureView::ShowBlackMask() {
    auto scene = SceneObject();
    if (!scene) return;
    auto cover = eng::SceneObject::create("BlackMask", &scene->transform());
    // Takes the scene's layer, so the cover is treated like the scene it hides.
    cover->set_layer(scene->layer());
    cover->add<eng::LayoutRect>().stretch_over_parent();
    cover->transform().set_local_scale({1, 1, 1});
    cover->add<eng::Image>().set_color(eng::Color{0, 0, 0, 1});
    auto& canvas = cover->add<eng::Canvas>();
    canvas.override_sorting = true;
    canvas.sorting_order = 100;
    // Kept for OnMapLoaded to fade out, or for GiveUpTheMap to destroy.
    goBlackMask = cover;
}

// State 0 means the map is open. What follows depends on where the player is: on that map the
// character walks, on another adventure map the view changes maps under clouds, and from another
// screen navigation moves forward.
void AdventureView::JumpToAdvMapTile(const std::string& mapId, const std::string& tileId) {
    RpcClient::inst()->RpcWait(
        kOpenStateCmd, eng::Json{{"advMapId", mapId}},
        [mapId, tileId](const eng::Json& reply) {
            if (reply.is_null()) {
                AlertManager::ShowMini(HotBehaviour::LANG(179));
                return;
            }
            const int state = eng::cs::parse_int32(ZRJson::ToText(reply.at("state")));
            if (state == 0) {
                const auto record = UIRoot::model();
                const auto map = Dialogs::TilemapDialog();
                if (record && record->cmd == Command && map && TilemapDialog::Current_Map_ID() == mapId) {
                    // Already on the right map, so without a tile or a player character there is
                    // nothing left to do.
                    if (tileId.empty() || !map->LocalPlayerCtrl) return;
                    ZRTMTileMap* tiles = ZRTileMapEngine::map();
                    map->LocalPlayerCtrl->OnClickToMove(tiles ? tiles->GetTile(eng::cs::parse_int32(tileId)) : nullptr,
                                                        nullptr);
                } else if (record && record->cmd == Command) {
                    const eng::rt::Args args{BoxAction([mapId, tileId] {
                        if (auto m = Dialogs::TilemapDialog()) m->Hide();
                        // Looked up when the cloud dialog runs the action, not when it was queued,
                        // since the screen may have changed in between.
                        auto view = std::dynamic_pointer_cast<AdventureView>(UIRoot::current());
                        if (!view) return;
                        view->ShowAdventureMap(eng::cs::parse_int32(mapId), tileId, [] {
                            if (auto cloud = Dialogs::CloudAnimDialog()) cloud->Hide();
                        });
                    })};
                    UIUtils::Show(Dialogs::CloudAnimDialog(), &args);
                } else {
                    // These are the names OnEnter reads, and the target tile is consumed there.
                    UIRoot::Forward(Command, eng::Json{{"mapId", mapId}, {"teleporterTargetTileId", tileId}});
                }
                return;
            }
            const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_territory_info", "advMapId", mapId);
            if (!row) {
                eng::log::warning("未在t_territory_info表中找到advMapId：" + mapId + "的地图配置");
                return;
            }
            // A state that ClosedMapMessage does not know gives no toast.
            if (auto message = ClosedMapMessage(state, *row)) AlertManager::ShowMini(*message);
        },
        [](const std::string& error) { eng::log::error(std::string(kOpenStateCmd) + " failed: " + error); });
}
