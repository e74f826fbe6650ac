/*
 * Runs the arena screen from entry to hide, while the module keeps the ladder data and the map
 * dialog draws the map. OnEnter subscribes to the module's events and takes one of three routes: a
 * won battle, a lost battle or an ordinary visit. A won battle only raises the cloud cover there
 * and leaves the loading to OnShown; the other two load first. Callbacks that come back to the
 * view hold a weak pointer and give up once it is gone. needSetPlayerPos carries a request from
 * entry to OnMapLoaded, and OnHide detaches the listeners before it clears the module.
 */
#include "modes/arena/ArenaMapView.h"

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "tilemap/AdvPlayerItem.h"
#include "modes/arena/ArenaModule.h"
#include "modes/arena/ArenaPlayerFlowItem.h"
#include "modes/arena/ArenaPurchaseAndRefresh.h"
#include "modes/arena/ArenaRankAwards.h"
#include "modes/arena/ArenaUi.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "presentation/audio/AudioManager.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/reddot/RedDotManager.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapData.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/CloudAnimDialog.h"

namespace {

constexpr const char* kMapInfoTable = "t_adv_map_info";
constexpr eng::Vec3 kLocalScale{1.5f, 1.5f, 1.5f};

// A map id without a row gives nullopt, and both callers then leave the name label as it is.
std::optional<std::string> MapName(const std::string& mapId) {
    const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(kMapInfoTable, "id", mapId);
    if (!row) return std::nullopt;
    return (*row)["mapName"];
}

bool BoolText(const eng::Json& value) { return eng::cs::parse_bool(ZRJson::ToText(value)); }

// Runs `fn` once after `seconds` of play time.
void After(float seconds, std::function<void()> fn) {
    // The sequence holds nothing but the interval, so its completion is the timer. No handle is
    // returned and nothing ties it to a view, so `fn` has to check for itself that what it
    // captured still exists.
    auto wait = eng::tween::sequence();
    wait->append_interval(seconds);
    wait->on_complete(std::move(fn));
}

}  // namespace

void ArenaMapView::RegisterMembers(eng::rt::ClassBuilder<ArenaMapView>& c) {
    c.static_field("Command", &ArenaMapView::Command);
}

eng::Ref<eng::SceneObject>& ArenaMapView::StaticHeroModelContainer() {
    // A type local to this function is unique to it, which keeps this slot apart from any other
    // static of the same Ref type.
    struct Tag;
    return eng::reset_static<eng::Ref<eng::SceneObject>, Tag>();
}

std::weak_ptr<ArenaMapView> ArenaMapView::Self() {
    // Handed to callbacks in place of `this`, so a pending request does not keep a closed view
    // alive.
    return std::static_pointer_cast<ArenaMapView>(shared_from_this());
}

void ArenaMapView::OnEnter(Done callback) {
    auto module = Modules::ArenaModule();
    // Entering twice without a hide would otherwise overwrite the two weak pointers below and lose
    // the way to the handler added first.
    RemoveRoleHandler();
    if (auto players = Modules::PlayerModule()) {
        players->onChanged += ENG_METHOD(module.get(), ArenaModule::OnPlayerChangeRole);
        // Both ends are remembered because removal needs the same player module and the same arena
        // module pointer again.
        roleSource_ = players;
        roleTarget_ = module;
    }

    isFromBattle = false;
    isVictory = false;
    needSetPlayerPos = false;
    wrapper = UIWrapper::UIWrapper_ArenaMapView::CreateWrapper(&gameObject->transform());
    arena_ui::SetShown(wrapper->GO_MapName, false);
    StaticHeroModelContainer() = wrapper->GO_HeroModelContainer;
    // The container is looked up on each call, so a capture started by a later role change gets
    // the container of that moment, or null when there is none.
    ArenaModule::StaticHeroModelContainer = [] {
        const auto& container = StaticHeroModelContainer();
        return container ? &container->transform() : nullptr;
    };

    if (auto footer = Dialogs::MainCityFooterDialog())
        footer->Show(false, wrapper->GO_FootBtnAnchor, FooterToolType::MAIN_CITY, true);

    // A model that carries something other than a JSON object counts as having no parameters.
    const bool hasParam = model && model->objParam.holds<eng::Json>() && model->objParam.get<eng::Json>().is_object();
    if (hasParam) {
        const eng::Json& param = model->objParam.get<eng::Json>();
        if (auto it = param.find("isFromBattle"); it != param.end()) isFromBattle = BoolText(*it);
    }
    if (isFromBattle) RedDotManager::arenaBattleRecord().Check();

    // The three handlers are kept in members because OnHide needs them to unsubscribe.
    std::weak_ptr<ArenaMapView> self = Self();
    onListUpdate = module->OnPlayerDataListUpdate.AddListener([self](bool showTips) {
        if (auto v = self.lock(); v && !IsNone(v)) v->OnPlayerDataListUpdate(showTips);
    });
    onMapNeedChange = module->OnMapNeedChange.AddListener([self] {
        if (auto v = self.lock(); v && !IsNone(v)) v->OnMapNeedChange();
    });
    onStartBattle = module->OnStartBattle.AddListener([self] {
        if (auto v = self.lock(); v && !IsNone(v)) v->OnStartBattle();
    });

    if (hasParam) {
        // This is a copy, so replacing objParam below cannot invalidate what is being read here.
        // isVictory is looked at only when isFromBattle was sent along.
        const eng::Json param = model->objParam.get<eng::Json>();
        if (auto it = param.find("isFromBattle"); it != param.end()) {
            isFromBattle = BoolText(*it);
            if (auto v = param.find("isVictory"); v != param.end()) isVictory = BoolText(*v);
        }
        // Only the presence of the key counts, not its value.
        if (param.contains("isFromMainCity")) needSetPlayerPos = true;
        // A later return to the view must not play the battle result again.
        model->objParam = eng::Json::object();
    }

    if (isFromBattle) {
        // After a battle the figure is not moved to its ladder tile, even when the key above asked
        // for it.
        needSetPlayerPos = false;
        if (isVictory) {
            // Nothing is fetched yet: OnShown sees both flags still set and claims the award
            // before it loads the ladder.
            CloudCover(callback);
            return;
        }
        // The last argument keeps the stored opponent id alive through the load, since the defeat
        // walk in OnShown needs it. The result is ignored, so a failed load still goes on to the
        // pictures with the ladder already held.
        module->GetAllArenaData(ZRCallBackBool([self, callback](bool) {
                                    if (auto v = self.lock(); v && !IsNone(v)) v->LoadPictures(callback);
                                }),
                                false, true);
        return;
    }

    const auto previous = UIRoot::current();
    const std::string previousCmd = previous && previous->model ? previous->model->cmd : "";
    // True only when the last map was "1007" and the view before was neither "Post" nor
    // "Adventure". With no previous view the command is empty, so the last map alone decides.
    const bool enterPalace = previousCmd != "Post" && previousCmd != "Adventure" && module->LastMapId() == "1007";
    module->GetAllArenaData(ZRCallBackBool([self, callback](bool ok) {
                                auto v = self.lock();
                                if (!v || IsNone(v)) return;
                                // A failed load is reported but does not stop the entry, which
                                // goes on with the module's present data.
                                if (!ok) arena_ui::Toast(232);
                                auto m = Modules::ArenaModule();
                                const std::optional<std::string> shown = TilemapDialog::Current_Map_ID();
                                // The right map is already up, so no cover is needed and
                                // `callback` waits for the pictures.
                                if (m->CurMapData() && shown && *shown == m->CurMapData()->id) {
                                    v->LoadPictures(callback);
                                    return;
                                }
                                // Another map, or none, is shown. Under the cover `callback` runs
                                // first, the pictures follow, and the cover lifts when the last of
                                // them has been counted.
                                v->CloudCover([self, callback] {
                                    if (callback) callback();
                                    if (auto view = self.lock(); view && !IsNone(view))
                                        view->LoadPictures([self] {
                                            if (auto w = self.lock()) w->HideCloud();
                                        });
                                });
                                // OnMapLoaded reads this once the new map stands, and then moves
                                // the local figure to its tile.
                                v->needSetPlayerPos = true;
                            }),
                            enterPalace, false);
}

void ArenaMapView::OnShown() {
    std::weak_ptr<ArenaMapView> self = Self();
    if (isFromBattle && isVictory) {
        // Cleared before the requests go out, so showing the view again takes the other branch and
        // does not claim the award twice.
        isFromBattle = false;
        isVictory = false;
        // The steps are chained: claim the award, fetch the ladder, load the pictures, rebuild the
        // map, lift the cloud, show the award. The fetch passes isFromBattle as false, which drops
        // the stored opponent id, so no defeat walk can follow a victory.
        Modules::ArenaModule()->GetHighestRankUpAward(ZRCallBackVoid([self] {
            if (!self.lock()) return;
            Modules::ArenaModule()->GetAllArenaData(
                ZRCallBackBool([self](bool ok) {
                    auto v = self.lock();
                    if (!v || IsNone(v)) return;
                    v->LoadPictures([self] {
                        auto w = self.lock();
                        if (!w || IsNone(w)) return;
                        w->ReloadMap();
                        auto cloud = Dialogs::CloudAnimDialog();
                        if (!cloud) return w->ShowHighestUpAward(nullptr);
                        // The award dialog waits for the cloud to be gone, so the listener has to
                        // be in place before Hide is called. Without a cloud dialog the award
                        // comes at once.
                        cloud->onHide.AddListener([self] {
                            if (auto x = self.lock(); x && !IsNone(x)) x->ShowHighestUpAward(nullptr);
                        });
                        cloud->Hide();
                    });
                    if (!ok) arena_ui::Toast(233);
                }),
                false, false);
        }));
    } else {
        // Passing false makes the local player the loser. On an ordinary visit the load has
        // already emptied the stored opponent id, and the call returns without playing anything.
        ShowBattleVictoryAnim(false, nullptr);
        ShowMap();
    }

    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->OpenMiniChat();
    auto heads = HeadManager::Instance();
    heads->ShowHeadFrameCommon(nullptr);
    heads->ShowHeadBanner();

    // An earlier fade works on the same label and would run against the new one.
    if (mapNameFadeoutTween) mapNameFadeoutTween->kill(true);
    mapNameFadeoutTween = nullptr;
    eng::Text* text = wrapper->Text_EffectMapName.get();
    const auto& map = Modules::ArenaModule()->CurMapData();
    const std::optional<std::string> name = map ? MapName(map->id) : std::nullopt;
    if (!text || !name) return;
    text->set_text(*name);
    text->owner().set_active(true);
    // The fade can outlast the label, so its completion goes through a reference it can test
    // instead of the raw pointer.
    eng::Ref<eng::Text> ref(text);
    auto fade = eng::tween::fade(*text, 0, kMapNameFade);
    // With a delay of 1.5 and a fade of 3 seconds the name is gone after 4.5 seconds.
    fade->set_delay(kMapNameDelay);
    fade->on_complete([ref] {
        if (!ref) return;
        // The fade leaves the alpha at 0. It goes back to 1 so that the next name starts out
        // visible.
        eng::Color c = ref->color;
        c.a = 1;
        ref->set_color(c);
        ref->owner().set_active(false);
    });
    mapNameFadeoutTween = fade;
}

void ArenaMapView::OnMapLoaded() {
    const std::optional<std::string> mapId = TilemapDialog::Current_Map_ID();
    if (const auto name = mapId ? MapName(*mapId) : std::nullopt) {
        arena_ui::SetShown(wrapper->GO_MapName, true);
        arena_ui::SetText(wrapper->Text_MapName, *name);
    }
    auto module = Modules::ArenaModule();
    // This also guarantees that the local record read for the rank below is not null.
    if (!module->IsPlayerListContainLocalPlayer()) return;
    auto dialog = Dialogs::TilemapDialog();
    const std::shared_ptr<AdvPlayerItem> local = dialog ? dialog->LocalPlayerCtrl : nullptr;
    if (!local || IsNone(local) || !local->gameObject) return;
    // The base size for the local figure; ranks 1 to 7 replace it further down.
    local->gameObject->transform().set_local_scale(kLocalScale);
    const auto unit = ArenaPlayerFlowItem::UnitOf(Player::LocalPlayer().PlayerID());
    // The request stays set while the player's unit is not found, so a later map load can still
    // fulfil it.
    if (unit && needSetPlayerPos) {
        local->BlinkToTile(unit->location());
        needSetPlayerPos = false;
    }
    const int rank = module->LocalArenaPlayerData()->CurRankNum();
    // Rank 8 and beyond keep the 1.5 scale and get no number. Rank 1 ends at 1.2, and ranks 2 to 7
    // end at 1.
    if (rank > 7) return;
    local->ShowArenaRankNum(rank);
    const float scale = rank < 2 ? 1.2f : 1;
    local->gameObject->transform().set_local_scale({scale, scale, scale});
}

void ArenaMapView::ShowBattleVictoryAnim(bool victory, std::function<void()> onAnimFinished) {
    auto finish = [onAnimFinished] {
        if (onAnimFinished) onAnimFinished();
    };
    auto module = Modules::ArenaModule();
    // No stored opponent means there was no battle to show. This and the next check come before
    // the loading mask, so they may finish without closing it.
    if (module->BeginBattlePid().empty()) return finish();
    const auto opponentUnit = ArenaPlayerFlowItem::UnitOf(module->BeginBattlePid());
    const auto localUnit = ArenaPlayerFlowItem::UnitOf(Player::LocalPlayer().PlayerID());
    if (!opponentUnit || !localUnit || !opponentUnit->gameObject || !localUnit->gameObject) return finish();

    // From here on each way out has to go through `done`, or the mask stays up.
    const std::string mask = AlertManager::ShowLoading();
    auto done = [finish, mask] {
        finish();
        AlertManager::HideLoading(mask);
    };
    // The walk starts after a delay in which the map may be reloaded, so both figures are held
    // weakly.
    std::weak_ptr<ArenaPlayerFlowItem> opponent = ArenaPlayerFlowItem::On(opponentUnit);
    std::weak_ptr<ArenaPlayerFlowItem> local = ArenaPlayerFlowItem::On(localUnit);

    eng::Transform* parent = localUnit->gameObject->transform().parent();
    if (eng::Ref<eng::SceneObject> effect = parent ? LogicUtils::AddGameObjectChild(parent, kBattleEffect) : nullptr) {
        effect->transform().set_local_scale(kLocalScale);
        eng::LayoutRect* rect = eng::LayoutRect::of(*effect);
        eng::LayoutRect* at = eng::LayoutRect::of(*opponentUnit->gameObject);
        // The effect sits 30 and 40 units off the opponent: an anchor of (100, 200) gives (130,
        // 240). It hangs under the local unit's parent, so the position fits only if both units
        // share that parent.
        if (rect && at) rect->set_anchored_position(at->anchored_position() + eng::Vec2{30, 40});
        effect->transform().set_as_last_sibling();
        // The effect lasts 2 seconds and the walk starts after 1.3, so they overlap for about 0.7
        // seconds.
        HotBehaviour::Destroy(*effect, kBattleEffectSeconds);
    }
    After(kDefeatDelay, [victory, opponent, local, done] {
        auto loser = (victory ? opponent : local).lock();
        // No loser on the map: no walk, but the mask still closes.
        if (!loser || IsNone(loser)) return done();
        loser->PlayBattleFailAnim(done);
    });
}

void ArenaMapView::ShowHighestUpAward(std::function<void()> onAwardDialogClose) {
    // The callback still runs when there is nothing to show, so a caller can chain on it without
    // checking for an award.
    if (Modules::ArenaModule()->HighestRankUpgradeAward().empty()) {
        if (onAwardDialogClose) onAwardDialogClose();
        return;
    }
    auto dialog = ArenaHighestRankUpgradeDialogCtrl::Show();
    AudioManager::PlayClip(kBestRankSound);
    if (!onAwardDialogClose) return;
    // No dialog means no hide event to wait for.
    if (!dialog) return onAwardDialogClose();
    dialog->onHide.AddListener([onAwardDialogClose] { onAwardDialogClose(); });
}

void ArenaMapView::OnStartBattle() {
    auto module = Modules::ArenaModule();
    const auto figure = ArenaPlayerFlowItem::On(ArenaPlayerFlowItem::UnitOf(Player::LocalPlayer().PlayerID()));
    if (!figure || IsNone(figure)) {
        // Nothing to walk: the battle starts without a mask nobody would close.
        eng::log::warning("arena: the local figure is not on the map, the battle starts without the challenge walk");
        module->EnterBattle();
        return;
    }
    // Blocks input during the walk. The mask id travels with the completion, which closes the mask
    // before the battle is entered.
    const std::string mask = AlertManager::ShowLoading();
    figure->PlayChallengeAnim(module->BeginBattlePid(), [mask] {
        AlertManager::HideLoading(mask);
        Modules::ArenaModule()->EnterBattle();
    });
}

void ArenaMapView::OnMapNeedChange() {
    std::weak_ptr<ArenaMapView> self = Self();
    CloudCover([self] {
        auto v = self.lock();
        if (!v || IsNone(v)) return;
        // The pictures and the map are started side by side; only the pictures decide when the
        // cover lifts.
        v->LoadPictures([self] {
            if (auto w = self.lock()) w->HideCloud();
        });
        v->ShowMap();
    });
}

void ArenaMapView::OnPlayerDataListUpdate(bool showTips) {
    std::weak_ptr<ArenaMapView> self = Self();
    auto reload = [self] {
        auto v = self.lock();
        if (!v || IsNone(v)) return;
        v->CloudCover([self] {
            auto w = self.lock();
            if (!w || IsNone(w)) return;
            // The pictures are requested between unloading the old map and showing the new one,
            // all behind the cover.
            w->ReloadMap([self] {
                if (auto x = self.lock())
                    x->LoadPictures([self] {
                        if (auto y = self.lock()) y->HideCloud();
                    });
            });
        });
    };
    // With tips the reload waits for the player to confirm the message; without them it starts
    // immediately.
    if (showTips) AlertManager::ShowModalWithOnlyOk(HotBehaviour::LANG(234), ZRCallBackVoid(reload), 1);
    else reload();
}

void ArenaMapView::OnClickPurchaseBtn() { ArenaPurchaseChallengeCountDialogCtrl::Show(); }

void ArenaMapView::OnHide() {
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->CloseMiniChat();
    if (auto footer = Dialogs::MainCityFooterDialog(); footer && !IsNone(footer)) footer->Hide();
    auto module = Modules::ArenaModule();
    // Clear below does not empty OnStartBattle, so these removals are what detaches the view from
    // that event.
    module->OnPlayerDataListUpdate.RemoveListener(onListUpdate);
    module->OnMapNeedChange.RemoveListener(onMapNeedChange);
    module->OnStartBattle.RemoveListener(onStartBattle);
    RemoveRoleHandler();
    if (auto map = Dialogs::TilemapDialog(); map && !IsNone(map)) map->Hide();
    // Comes last because it raises the module's generation, after which replies to requests still
    // under way are dropped.
    module->Clear();
}

void ArenaMapView::OnDispose() {
    // A view destroyed without a hide (a logout) takes its handler along.
    RemoveRoleHandler();
    UIView::OnDispose();
}

void ArenaMapView::RemoveRoleHandler() {
    auto players = roleSource_.lock();
    auto module = roleTarget_.lock();
    // The handler can only be named while both modules are alive. The resets below make a second
    // call harmless, which matters since OnHide and OnDispose both come here.
    if (players && module) players->onChanged -= ENG_METHOD(module.get(), ArenaModule::OnPlayerChangeRole);
    roleSource_.reset();
    roleTarget_.reset();
}

void ArenaMapView::CloudCover(std::function<void()> action) {
    // The action travels as the dialog's only argument.
    const eng::rt::Args args{BoxAction(std::move(action))};
    UIUtils::Show(Dialogs::CloudAnimDialog(), &args);
}

void ArenaMapView::HideCloud() {
    if (auto cloud = Dialogs::CloudAnimDialog(); cloud && !IsNone(cloud)) cloud->Hide();
}

void ArenaMapView::ShowMap() {
    std::weak_ptr<ArenaMapView> self = Self();
    // OnMapLoaded goes in as a list with one callback, because the map dialog takes its actions as
    // a list.
    std::vector<eng::rt::Any> actions{BoxAction([self] {
        if (auto v = self.lock(); v && !IsNone(v)) v->OnMapLoaded();
    })};
    // The arguments are positional: map data, an empty slot, the callbacks, an empty string.
    // Changing their order changes what the dialog reads.
    const eng::rt::Args args{
        eng::rt::Any::boxed(Modules::ArenaModule()->CurMapData(), eng::rt::type_of<TilemapData>()), eng::rt::Any(),
        eng::rt::Any::list(eng::rt::type_of<std::vector<ZRCallBackVoid>>(), std::move(actions)), std::string()};
    UIUtils::Show(Dialogs::TilemapDialog(), &args);
}

void ArenaMapView::ReloadMap(std::function<void()> afterUnload) {
    if (auto map = Dialogs::TilemapDialog()) {
        map->Hide();
        map->Unload();
    }
    // Runs even when there was no map dialog to unload, so what is chained here is not lost.
    if (afterUnload) afterUnload();
    ShowMap();
}

void ArenaMapView::LoadPictures(std::function<void()> action) {
    // A view without a wrapper or container passes null as the parent for the captures.
    Modules::ArenaModule()->LoadAllPlayerHeroModelTexture(
        wrapper && wrapper->GO_HeroModelContainer ? &wrapper->GO_HeroModelContainer->transform() : nullptr,
        ZRCallBackVoid([action] {
            if (action) action();
        }));
}
