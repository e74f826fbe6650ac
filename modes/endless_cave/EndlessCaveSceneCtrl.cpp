/*
 * Runs the cave scene: it loads the run through EndlessCaveModule, shows the floor in the tilemap
 * dialog and hangs flows on the map's units, whose conditions read the module's current state. A
 * flow's action plays animations and sends a request; the reply refreshes the module and the done
 * callback says how the step ended. Entry goes through OnEnter, OnShown and RefreshAdvSceneUI to
 * ShowEndlessCaveTiles, which adds the flows. Delays and tweens are collected in tweens_ and
 * loading masks in masks_, so that OnHide and OnDispose can end both.
 */
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"

#include <algorithm>
#include <utility>

#include "app/state/ProcessState.h"
#include "battle/BattleModule.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/ui/camera.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "flow/MultiOptionsDialog.h"
#include "flow/OptionData.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"
#include "modes/endless_cave/EndlessCaveAwardBookDialog.h"
#include "modes/endless_cave/EndlessCaveBattleDialog.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "modes/endless_cave/EndlessCaveRevivePlayerDialog.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadManager.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "player/ResourceSystem.h"
#include "presentation/ScreenEffects.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/overlays/MapItemUIs.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMSpriteLayer.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "tools/dev/switches/Options.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/bindings/generated/EndlessCave.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/events/InputForwarders.h"
#include "ui/widgets/UIButton.h"

namespace {

using Tile = EndlessCaveTileData;
using TileType = EndlessCaveTileType;
using ItemId = EndlessCaveSpecialItemId;

constexpr const char* kEntryFailed = "无尽洞窟数据加载失败";
const eng::Vec2 kEffectAnchor{0, -30};

std::string LANG(int id) { return HotBehaviour::LANG(id); }
std::string Format(int id, const std::vector<std::string>& args) { return CompositeFormat::Format(LANG(id), args); }
// The map dialog finds items by their id as text, so the enum value is turned into its number.
std::string ItemText(ItemId id) { return std::to_string(static_cast<int>(id)); }

std::shared_ptr<EndlessCaveModule> Cave() { return Modules::EndlessCaveModule(); }

// Moves the value into shared storage of its own together with its run-time type, so the boxed
// argument does not refer to the caller's local variable.
template <class T>
eng::rt::Any Box(T value) {
    return eng::rt::Any::boxed(std::make_shared<T>(std::move(value)), eng::rt::type_of<T>());
}

// Null when the unit has no content or the content has no image. Callers then skip the picture's
// animation, and those with a next step go on to it directly.
eng::Image* ContentImage(TileUnitItem& unit) {
    eng::SceneObject* content = unit.content();
    return content ? content->get<eng::Image>() : nullptr;
}

// Empty without a sprite, which differs from the name of a number sprite, so
// RefreshMineNumSurroundMine then treats the picture as outdated.
std::string SpriteName(const eng::Image& image) {
    const eng::Sprite* sprite = image.sprite.get();
    return sprite ? sprite->name() : std::string();
}

void PlayContentAnimation(TileUnitItem& unit) {
    if (eng::SceneObject* content = unit.content())
        if (auto* anim = content->get<ZRUIAnimation>()) anim->PlayAnimation();
}

// The "Ground" layer of the shown map's canvas; none without a map.
eng::Transform* GroundLayer() {
    ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
    ZRTMSpriteLayer* layer = map ? map->GetSpriteLayer(ZRTM::SpriteLayer::Ground) : nullptr;
    return layer ? &layer->owner().transform() : nullptr;
}

}  // namespace

void EndlessCaveSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<EndlessCaveSceneCtrl>& c) {
    c.static_field("Command", &EndlessCaveSceneCtrl::Command);
}

EndlessCaveSceneCtrl::EndlessCaveSceneCtrl() = default;
// Covers a view that ends without OnExit or OnDispose. A repeated call does nothing, since
// resSubscribed_ is reset by the first.
EndlessCaveSceneCtrl::~EndlessCaveSceneCtrl() { RemoveResourceHandler(); }

// Gives the weak handle that callbacks capture instead of this. It needs the object to be owned by
// a shared_ptr already, so it cannot be used in the constructor.
std::weak_ptr<EndlessCaveSceneCtrl> EndlessCaveSceneCtrl::Self() {
    return std::static_pointer_cast<EndlessCaveSceneCtrl>(shared_from_this());
}

// Two tests are needed: the memory may be gone, or the object may still be held while IsNone
// already counts it as destroyed. The pointer returned keeps the view in memory for the rest of
// the callback.
std::shared_ptr<EndlessCaveSceneCtrl> EndlessCaveSceneCtrl::Alive(const std::weak_ptr<EndlessCaveSceneCtrl>& weak) {
    auto view = weak.lock();
    return view && !IsNone(view) ? view : nullptr;
}

// The option alone is not enough: the build has to be a Debug one as well. A missing options
// object or build configuration hides the tools.
bool EndlessCaveSceneCtrl::DeveloperToolsShown() {
    const ZRBuildConfig* build = ProcessState::BuildConfig();
    const std::shared_ptr<Options> options = Options::inst();
    return options && options->showMainCityTestBtn && build && build->buildType == ZRBuildType::Debug;
}

// Null without a module or when the floor has no record of that id. The shared pointer keeps a
// record readable after a reply has put new ones in its place, but its contents are then those of
// the old state.
std::shared_ptr<EndlessCaveTileData> EndlessCaveSceneCtrl::TileRecord(int32_t tileId) const {
    auto cave = Cave();
    const auto* found = cave ? cave->CurFloorCaveTileDataDic().Find(tileId) : nullptr;
    return found ? *found : nullptr;
}

// ---------------------------------------------------------------- lifetime

void EndlessCaveSceneCtrl::After(float seconds, std::function<void()> fn) {
    // The wait is a tween sequence kept in tweens_, so KillTweens drops a call still pending when
    // the view is hidden. A mask that the dropped call would have closed is then closed by
    // CloseMasks.
    auto seq = eng::tween::sequence();
    seq->append_interval(seconds);
    auto self = Self();
    seq->append_callback([self, fn = std::move(fn)] {
        if (Alive(self)) fn();
    });
    tweens_.push_back(seq);
}

// Tweens stay in tweens_ until this runs, finished or not. The fade of the floor title has a
// member of its own because PlayEnterEffect replaces it separately from the others.
void EndlessCaveSceneCtrl::KillTweens() {
    for (auto& tween : tweens_)
        if (tween) tween->kill();
    tweens_.clear();
    if (_mapNameFadeoutTween) _mapNameFadeoutTween->kill();
    _mapNameFadeoutTween = nullptr;
}

// The id returned belongs to one CloseMask call at the end of the step. It is also listed in
// masks_, so that a step cut short by leaving does not keep the screen blocked.
std::string EndlessCaveSceneCtrl::OpenMask() {
    std::string id = AlertManager::ShowLoading();
    masks_.push_back(id);
    return id;
}

// An id that is no longer listed, for instance because CloseMasks ran on hide while a request was
// under way, is ignored, so the alert manager is told once per mask.
void EndlessCaveSceneCtrl::CloseMask(const std::string& id) {
    auto it = std::find(masks_.begin(), masks_.end(), id);
    if (it == masks_.end()) return;
    masks_.erase(it);
    AlertManager::HideLoading(id);
}

void EndlessCaveSceneCtrl::CloseMasks() {
    // The list is emptied before the masks are hidden, so a CloseMask reached from inside
    // HideLoading finds nothing to close a second time.
    std::vector<std::string> open;
    open.swap(masks_);
    for (const std::string& id : open) AlertManager::HideLoading(id);
}

// The handler is taken off the very module it was added to, which resSubscribed_ remembers weakly,
// and not off whatever Modules returns now.
void EndlessCaveSceneCtrl::RemoveResourceHandler() {
    if (auto res = resSubscribed_.lock()) res->onChanged -= resChanged_;
    resSubscribed_.reset();
}

// ---------------------------------------------------------------- entry and exit

void EndlessCaveSceneCtrl::OnEnter(Done callback) {
    wrapper = UIWrapper::UIWrapper_EndlessCaveScene::CreateWrapper(&gameObject->transform());
    if (wrapper->GO_TestBtn) {
        wrapper->GO_TestBtn->set_active(false);
        if (DeveloperToolsShown()) wrapper->GO_TestBtn->set_active(true);
    }
    auto self = Self();
    // Three handlers share the bomb icon: dragging aims, the end of the drag throws, and a click
    // shows a hint. OnBombDrag sets isDrayBomb so that the click handler can tell a finished drag
    // from a plain click.
    if (wrapper->Image_BombImg) {
        eng::SceneObject& icon = wrapper->Image_BombImg->owner();
        icon.add<DragHandler>().onDrag.AddListener([self](eng::PointerEventData& data) {
            if (auto v = Alive(self)) v->OnBombDrag(data);
        });
        icon.add<EndDragHandler>().onEndDrag.AddListener([self](eng::PointerEventData& data) {
            if (auto v = Alive(self)) v->OnBombEndDrag(data);
        });
        icon.add<PointerClickHandler>().onPointerClick.AddListener([self](eng::PointerEventData& data) {
            if (auto v = Alive(self)) v->OnClickBomb(data);
        });
    }
    // Built once and kept, because removing a handler needs the same delegate that was added.
    if (!resChanged_) {
        resChanged_ = eng::Delegate<void(const ResourceModel&)>([self](const ResourceModel& model) {
            if (auto v = Alive(self)) v->OnResNumChanged(model);
        });
    }
    // Taking the handler off first keeps a second entry from leaving two subscriptions, which
    // would refresh the bomb count twice per change.
    RemoveResourceHandler();
    if (auto res = Modules::ResourceModule()) {
        res->onChanged += resChanged_;
        resSubscribed_ = res;
    }
    if (wrapper->Btn_TestConfirmButton)
        wrapper->Btn_TestConfirmButton->on_click.add_listener([self] {
            if (auto v = Alive(self)) v->EnterSpecifiefdFloor();
        });
    ZRUIAnimationUtil::GetInstance().PlaySceneShowAnimation(wrapper->gameObject.get());
    if (wrapper->GO_TopContainer) wrapper->GO_TopContainer->set_active(false);
    // The cover hides the scene until ShowEndlessCaveTiles fades it out; when the entry fails, the
    // handler below destroys it instead.
    ShowBlackMask();

    auto cave = Cave();
    // Used for a missing module, a server error and a reply that cannot be applied. The flag is
    // set before the callback, so that an OnShown following it does nothing, and the callback
    // still runs so that the entry ends before the view is left.
    auto failed = [self, callback] {
        auto v = Alive(self);
        if (!v) return;
        v->entryFailed_ = true;
        if (v->goBlackMask) eng::destroy_now(*v->goBlackMask);
        v->goBlackMask = {};
        AlertManager::ShowMini(kEntryFailed);
        if (callback) callback();
        UIRoot::Return();
    };
    if (!cave) {
        eng::log::error("endless cave: no EndlessCaveModule");
        failed();
        return;
    }
    const auto previous = UIRoot::model();
    const bool fromOutside = previous && (previous->cmd == "Post" || previous->cmd == "Adventure");
    // True when the player comes from "Post" or "Adventure" without having been in a battle.
    // Coming from "Adventure" with isBackFromBattle set gives false, so the return from a battle
    // does not ask for the campsite.
    const bool backToCampsite = fromOutside && !cave->isBackFromBattle;
    cave->GetPlayerEndlessCaveData(
        [self, callback] {
            auto v = Alive(self);
            if (!v) return;
            if (v->wrapper->GO_TopContainer) v->wrapper->GO_TopContainer->set_active(true);
            // Floor 0 is the campsite, the floor on which AddAwardBookFlow offers the award book.
            // Its entries are therefore loaded before the entry is reported as done.
            if (Cave()->CurFloorNum() == 0) {
                // A book that does not load is logged; the campsite still shows, its states unread.
                const ZRCallBackVoid complete([self, callback] {
                    if (Alive(self) && callback) callback();
                });
                Cave()->GetEndlessCaveAwardBookData(complete, complete);
                return;
            }
            if (callback) callback();
        },
        // No floor will come: the view is left rather than kept behind its cover.
        backToCampsite, ZRCallBackVoid(failed));
    // Cleared once it has been used above; left set, it would keep a later entry from outside from
    // asking for the campsite.
    cave->isBackFromBattle = false;
    // One dialog serves all revival offers of this stay. OnHide disposes of it, and
    // OpenReviveDialog does nothing without it.
    EndlessCaveRevivePlayerDialog = UIDialog::CreateDialog<::EndlessCaveRevivePlayerDialog>();
}

// Puts an opaque black image over the whole scene, on the scene's own layer. The handle goes to
// goBlackMask because the cover is removed elsewhere: by a fade after the floor is built, or at
// once when the entry fails.
void EndlessCaveSceneCtrl::ShowBlackMask() {
    if (!wrapper || !wrapper->gameObject) return;
    eng::SceneObject& scene = *wrapper->gameObject;
    auto cover = eng::SceneObject::create("BlackMask", &scene.transform());
    cover->set_layer(scene.layer());
    cover->add<eng::LayoutRect>().stretch_over_parent();
    cover->transform().set_local_scale({1, 1, 1});
    cover->add<eng::Image>().set_color(eng::Color{0, 0, 0, 1});
    goBlackMask = cover;
}

void EndlessCaveSceneCtrl::OnShown() {
    // After a failed entry the module may be missing and the view is being left, so nothing below
    // may run.
    if (entryFailed_) return;
    auto cave = Cave();
    // A reset time of 0 means that none is known, and no timer is started.
    if (cave->NextResetTime() != 0) {
        // A timer from an earlier showing is destroyed first, otherwise two of them would ask for
        // the new run.
        if (deadTimeResetTimer) deadTimeResetTimer->Destroy();
        deadTimeResetTimer = std::make_unique<CommonTimerCtrl>(cave->NextResetTime(), this);
        auto self = Self();
        // When the reset time comes, the run is fetched again without asking for the campsite.
        // CheckPlayerState then fades the gray out if the new state no longer has a dead player on
        // a floor above 0.
        deadTimeResetTimer->TimeUp = ZRCallBackVoid([self] {
            Cave()->GetPlayerEndlessCaveData(
                [self] {
                    if (auto v = Alive(self)) v->CheckPlayerState(false, true, false);
                },
                false);
        });
    }
    auto battles = Modules::BattleModule();
    battles->OnBattleExit(battles->CheckAdvBattlePassed(battles->current));
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->OpenMiniChat();
    if (auto footer = Dialogs::MainCityFooterDialog())
        footer->Show(false, wrapper->GO_FootBtnAnchor, FooterToolType::ENDLESS_CAVE, true);
    const auto& map = cave->CurMapData();
    // A map id that is no number is logged and 0 is passed on. The floor is still shown, since the
    // display takes the map from the module and not from this number.
    int mapId = 0;
    try {
        if (map) mapId = eng::cs::parse_int32(map->id);
    } catch (const eng::Exception&) {
        eng::log::error("endless cave: map id \"" + map->id + "\" is no number");
    }
    ShowAdvCurrentMap(mapId);
}

void EndlessCaveSceneCtrl::ShowAdvCurrentMap(int mapId) {
    (void)mapId;  // the module's map record is the floor's
    RefreshAdvSceneUI();
}

void EndlessCaveSceneCtrl::OnExit(Done callback) {
    // Unsubscribed before the hide animation starts, so that resource changes during it no longer
    // touch the bomb icon of a view on its way out.
    RemoveResourceHandler();
    ZRUIAnimationUtil::GetInstance().PlaySceneHideAnimation(wrapper ? wrapper->gameObject.get() : nullptr,
                                                             ZRCallBackVoid([callback] {
                                                                 if (callback) callback();
                                                             }));
}

// Listeners, the timer, tweens and masks end before the map is hidden and unloaded, so that no
// delayed step works on units that are being taken down.
void EndlessCaveSceneCtrl::OnHide() {
    RemoveBoxTipsRefresher();
    if (deadTimeResetTimer) deadTimeResetTimer->Destroy();
    deadTimeResetTimer.reset();
    KillTweens();
    CloseMasks();
    if (auto footer = Dialogs::MainCityFooterDialog(); footer && !IsNone(footer)) footer->Hide();
    if (auto mini = MainSceneMiniChatDialog::Instance()) mini->CloseMiniChat();
    if (auto map = Dialogs::TilemapDialog(); map && !IsNone(map)) {
        map->Hide();
        map->Unload();
    }
    // Disposed of and cleared together: with the member null, a late OpenReviveDialog returns at
    // its first test.
    if (EndlessCaveRevivePlayerDialog && !IsNone(EndlessCaveRevivePlayerDialog)) EndlessCaveRevivePlayerDialog->Dispose();
    EndlessCaveRevivePlayerDialog = nullptr;
}

void EndlessCaveSceneCtrl::OnDispose() {
    // A view destroyed without leaving (a logout) takes its handler along.
    RemoveResourceHandler();
    // The same clean-up as in OnHide, for the case that it did not run. After OnHide these steps
    // find the timer gone and the tween and mask lists empty.
    RemoveBoxTipsRefresher();
    if (deadTimeResetTimer) deadTimeResetTimer->Destroy();
    deadTimeResetTimer.reset();
    KillTweens();
    CloseMasks();
    UIView::OnDispose();
}

// ---------------------------------------------------------------- floor display

void EndlessCaveSceneCtrl::RefreshAdvSceneUI() {
    auto cave = Cave();
    const int n = cave->CurFloorNum();
    // Floor 0, the campsite, has fixed texts. Other floors put their number into the formats 151
    // and 324, so on floor 12 both receive "12".
    if (n == 0) {
        if (wrapper->Text_mapName) wrapper->Text_mapName->set_text(LANG(150));
        if (wrapper->Text_CurFloorNumText) wrapper->Text_CurFloorNumText->set_text(LANG(152));
        if (wrapper->Text_effect) wrapper->Text_effect->set_text(LANG(150) + LANG(153));
    } else {
        if (wrapper->Text_mapName) wrapper->Text_mapName->set_text(LANG(150));
        if (wrapper->Text_CurFloorNumText) wrapper->Text_CurFloorNumText->set_text(Format(151, {std::to_string(n)}));
        if (wrapper->Text_effect) wrapper->Text_effect->set_text(Format(324, {LANG(150), std::to_string(n)}));
    }
    RefreshBombNum();
    auto self = Self();
    // The flows need the map's units, so they are not added here: the map dialog is handed this
    // action along with the map data.
    std::vector<eng::rt::Any> actions{BoxAction([self] {
        if (auto v = Alive(self)) v->ShowEndlessCaveTiles();
    })};
    // The arguments go by position. The two empty entries keep the map data first and the action
    // list third.
    const eng::rt::Args args{eng::rt::Any::boxed(cave->CurMapData(), eng::rt::type_of<TilemapData>()),
                             eng::rt::Any(),
                             eng::rt::Any::list(eng::rt::type_of<std::vector<ZRCallBackVoid>>(), std::move(actions)),
                             eng::rt::Any()};
    if (cave->CurMapData()) UIUtils::Show(Dialogs::TilemapDialog(), &args);
    else eng::log::error("endless cave: the floor has no map record");
    // A player who died and is now at the campsite gets the tips. FinishNpcDeadTips marks them as
    // done at once, so another refresh of the campsite does not show them again.
    if (cave->IsPlayerDead() && n == 0 && !cave->IsNpcTipsFinished()) {
        AdvInteractionDialogCtrl::Show(kNpcDeadTips, nullptr, {});
        cave->FinishNpcDeadTips();
    }
    PlayEnterEffect();
}

// Refreshes the head displays and plays the floor title. It runs twice for a floor display, from
// RefreshAdvSceneUI and again from ShowEndlessCaveTiles, and the second call starts the title
// afresh.
void EndlessCaveSceneCtrl::PlayEnterEffect() {
    if (auto heads = HeadManager::Instance()) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowHeadBanner();
        heads->ShowTeamInfo(std::string("Adventure"));
    }
    // Ending the old fade as completed runs its handler, which puts the alpha back to 1. Merely
    // stopped, it would leave the title half transparent, and the new fade would start from there.
    if (_mapNameFadeoutTween) _mapNameFadeoutTween->kill(true);
    _mapNameFadeoutTween = nullptr;
    eng::Text* text = wrapper ? wrapper->Text_effect.get() : nullptr;
    if (!text) return;
    text->owner().set_active(true);
    // The handler holds a checked reference, because the text may be destroyed before the 1.5
    // second wait and the 3 second fade are over.
    eng::Ref<eng::Text> ref(text);
    auto fade = eng::tween::fade(*text, 0, 3);
    fade->set_delay(1.5f);
    // The alpha is restored as the text is hidden, so the next title starts opaque.
    fade->on_complete([ref] {
        if (!ref) return;
        eng::Color c = ref->color;
        c.a = 1;
        ref->set_color(c);
        ref->owner().set_active(false);
    });
    _mapNameFadeoutTween = fade;
}

// Runs as the action handed to the map dialog: it lifts the cover, sets the look for a living or
// dead player and adds the flows. The flows for tiles, box and boss read the floor's records, so
// this has to come after the module was refreshed.
void EndlessCaveSceneCtrl::ShowEndlessCaveTiles() {
    if (goBlackMask) {
        if (auto* image = goBlackMask->get<eng::Image>()) {
            // The handler keeps its own reference to the cover, independent of what goBlackMask
            // holds when the fade ends. The cover stays black for 0.5 seconds and fades for
            // another 0.5.
            eng::Ref<eng::SceneObject> cover = goBlackMask;
            auto seq = eng::tween::sequence();
            seq->append_interval(0.5f);
            seq->append(eng::tween::color(*image, eng::Color{0, 0, 0, 0}, 0.5f));
            seq->on_complete([cover] {
                if (cover) eng::destroy_now(*cover);
            });
            tweens_.push_back(seq);
        }
    }
    CheckPlayerState(true, true, false);
    PlayEnterEffect();
    AddAwardBookFlow();
    AddLadderFlow();
    AddNextFloorEntranceFlow();
    auto cave = Cave();
    // The campsite has the book, the ladder and the entrance, which were handled above; tiles, box
    // and boss belong to the floors below.
    if (cave->CurFloorNum() == 0) return;
    auto map = Dialogs::TilemapDialog();
    if (!map) return;
    for (const auto& [tileId, record] : cave->CurFloorCaveTileDataDic()) {
        (void)record;
        auto unit = map->GetMapItemByTileId(tileId);
        // A record without a unit on the shown map is passed over and does not stop the others.
        if (!unit) continue;
        AddClumpTileFlow(unit);
    }
    AddAwardBoxFlow();
    AddBossFlow();
}

// Counts what still has to be done before the box gives its award: covered tiles that are no
// mines, and dug choice battles that still stand. Three covered stones, one covered mine and one
// standing battle give 4. The dig, missile, bomb and box steps take 0 as a cleared floor.
int EndlessCaveSceneCtrl::GetSurplusResNum() const {
    int count = 0;
    for (const auto& [id, tile] : Cave()->CurFloorCaveTileDataDic()) {
        (void)id;
        if (!tile) continue;
        if (!tile->IsExcavated() && tile->TileType() != TileType::Mine) ++count;
        else if (tile->IsExcavated() && tile->TileType() == TileType::ChoiceBattle && tile->IsVisible()) ++count;
    }
    return count;
}

// Writes the progress text on the award box. It does nothing while the map, the box or its text is
// not there, so it can be called after any step.
void EndlessCaveSceneCtrl::RefreshAwardBoxTips() {
    auto map = Dialogs::TilemapDialog();
    auto box = map ? map->GetMapItemByItemId(ItemText(ItemId::EndlessCaveBox)) : nullptr;
    eng::SceneObject* content = box ? box->content() : nullptr;
    eng::Text* text = content ? content->get_in_children<eng::Text>(true) : nullptr;
    if (!text) return;
    auto cave = Cave();
    if (cave->BoxIsOpen()) {
        text->set_text(LANG(156));
        return;
    }
    // Progress is measured by visibility: of 20 tiles with 4 mines, 6 non-mines no longer visible
    // read as 6 of 16.
    int total = 0;
    int cleared = 0;
    for (const auto& [id, tile] : cave->CurFloorCaveTileDataDic()) {
        (void)id;
        if (!tile || tile->TileType() == TileType::Mine) continue;
        ++total;
        if (!tile->IsVisible()) ++cleared;
    }
    text->set_text(Format(154, {std::to_string(cleared), std::to_string(total)}));
    // This can replace the progress text before both numbers are equal: a dug missile that is
    // still visible is not cleared, yet it no longer counts as surplus.
    if (GetSurplusResNum() == 0) text->set_text(LANG(155));
}

// Switches the two drag handlers but leaves the click handler on, so a gray icon still answers a
// click with its hint. The gray material is made on first use and kept in the view, as the image
// receives only a reference to it.
void EndlessCaveSceneCtrl::SetBombEnabled(bool enabled) {
    if (!wrapper || !wrapper->Image_BombImg) return;
    eng::SceneObject& icon = wrapper->Image_BombImg->owner();
    if (auto* drag = icon.get<DragHandler>()) drag->set_enabled(enabled);
    if (auto* end = icon.get<EndDragHandler>()) end->set_enabled(enabled);
    if (enabled) {
        wrapper->Image_BombImg->material = {};
    } else {
        if (!grayMaterial_) grayMaterial_ = CommonButton::NewGrayMaterial();
        if (grayMaterial_) wrapper->Image_BombImg->material = eng::Ref<eng::Material>(*grayMaterial_);
    }
}

// No stock entry for the bomb is treated like a stock of 0: the icon turns gray and cannot be
// dragged.
void EndlessCaveSceneCtrl::RefreshBombNum() {
    auto res = Modules::ResourceModule();
    auto bomb = res ? res->Find([](const ResourceModel& m) { return m.r_type == kBombType && m.r_id == kBombId; })
                    : nullptr;
    if (!bomb) {
        SetBombEnabled(false);
        if (wrapper && wrapper->Text_BombNum) wrapper->Text_BombNum->set_text("0");
        return;
    }
    SetBombEnabled(bomb->r_num != 0);
    if (wrapper && wrapper->Text_BombNum) wrapper->Text_BombNum->set_text(std::to_string(bomb->r_num));
}

void EndlessCaveSceneCtrl::OnResNumChanged(const ResourceModel& model) {
    // The handler gets the changed resource whatever it is; only a change of the bomb itself needs
    // the icon redone.
    if (model.r_type == kBombType && model.r_id == kBombId) RefreshBombNum();
}

// ---------------------------------------------------------------- death and revival

void EndlessCaveSceneCtrl::CheckPlayerState(bool showGrayFadeIn, bool showGrayFadeOut, bool showResurgenceDialog) {
    // Brings the camera's gray effect and the player figure in line with the module. Death counts
    // only above floor 0: a dead player at the campsite takes the second path, where the gray goes
    // and the figure returns to full alpha. The fade-in and dialog flags matter only on the first
    // path, the fade-out flag only on the second.
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    eng::SceneObject* cameraObject = camera ? &camera->owner() : nullptr;
    eng::CanvasGroup* player = nullptr;
    if (auto map = Dialogs::TilemapDialog(); map && map->LocalPlayerCtrl && map->LocalPlayerCtrl->animator &&
                                              map->LocalPlayerCtrl->animator->gameObject) {
        eng::SceneObject& body = *map->LocalPlayerCtrl->animator->gameObject;
        // The figure is faded as a whole through a CanvasGroup, which is added the first time it
        // is needed.
        player = body.get<eng::CanvasGroup>();
        if (!player) player = &body.add<eng::CanvasGroup>();
    }
    auto cave = Cave();
    auto self = Self();
    if (cave->IsPlayerDead() && cave->CurFloorNum() > 0) {
        if (cameraObject) {
            auto* gray = cameraObject->get<GrayFadeEffect>();
            if (!gray) gray = &cameraObject->add<GrayFadeEffect>();
            // With the fade the dialog waits until the gray is complete. Without it the effect's
            // value is set directly and the dialog opens in the same call.
            if (showGrayFadeIn) {
                gray->FadeInGray(1, ZRCallBackVoid([self, showResurgenceDialog] {
                                     if (auto v = Alive(self); v && showResurgenceDialog) v->OpenReviveDialog();
                                 }));
            } else {
                gray->grayFactory = 0;
                if (showResurgenceDialog) OpenReviveDialog();
            }
        } else if (showResurgenceDialog) {
            // Without a camera there is no gray effect, but the revival offer must not depend on
            // it.
            OpenReviveDialog();
        }
        if (player) tweens_.push_back(eng::tween::fade(*player, 0.5f, 1));
        return;
    }
    if (cameraObject) {
        if (showGrayFadeOut) {
            auto* gray = cameraObject->get<GrayFadeEffect>();
            if (!gray) gray = &cameraObject->add<GrayFadeEffect>();
            gray->FadeOutGary(1);
            eng::Ref<eng::SceneObject> owner(cameraObject);
            // The wait equals the one-second fade, so the effect is removed when the fade is over.
            // The camera object is captured and the effect looked up again, since another call may
            // have removed it in the meantime.
            After(1, [owner] {
                if (!owner) return;
                if (auto* effect = owner->get<GrayFadeEffect>()) eng::destroy_now(*effect);
            });
        } else if (auto* gray = cameraObject->get<GrayFadeEffect>()) {
            eng::destroy_now(*gray);
        }
    }
    if (player) tweens_.push_back(eng::tween::fade(*player, 1, 1));
}

// Shows the revival offer with the price from t_config. Without a revive callback it uses
// RevivePlayer, which is enough for a death on the floor; the entrance passes its own callbacks
// because its flow waits for the outcome. An empty giveUp means that nothing follows a refusal.
void EndlessCaveSceneCtrl::OpenReviveDialog(ZRCallBackVoid revive, ZRCallBackVoid giveUp) {
    if (!EndlessCaveRevivePlayerDialog || IsNone(EndlessCaveRevivePlayerDialog)) return;
    AwardData cost;
    const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_config", "key", kResurgenceCostKey);
    const std::string* value = row ? row->Find("value") : nullptr;
    const std::optional<AwardList> awards = value ? UtilResManager::PreviewAwardByAwardStr(*value) : std::nullopt;
    // Only the first award of the configured list is the price. When there is none, the default
    // AwardData goes to the dialog, which treats it as no price, so only free revivals can be
    // confirmed.
    if (awards && !awards->empty() && awards->front()) cost = *awards->front();
    else eng::log::warning(std::string("endless cave: t_config \"") + kResurgenceCostKey + "\" gives no price");
    auto self = Self();
    if (!revive)
        revive = ZRCallBackVoid([self] {
            if (auto v = Alive(self)) v->RevivePlayer({});
        });
    // The dialog reads its arguments by position, so price, revive and give up have to keep this
    // order.
    const eng::rt::Args args{Box(cost), Box(revive), Box(giveUp)};
    UIUtils::ShowBlur(EndlessCaveRevivePlayerDialog, &args);
}

// Requires a dead player; otherwise it returns without a request or a callback. The failed
// callback stands for a price that cannot be paid. The finished callback runs after a reply and
// also after a server error, so a caller that goes on has to look at IsPlayerDead itself.
void EndlessCaveSceneCtrl::RevivePlayer(ZRCallBackVoid finishedCb, ZRCallBackVoid failed) {
    if (!Cave()->IsPlayerDead()) return;
    auto self = Self();
    RpcClient::inst()->RpcWait(
        kPlayerResurgence, eng::Json::object(),
        [self, finishedCb, failed](const eng::Json& reply) {
            // Tested before anything else: this answer means that the revival did not happen, so
            // neither state nor resources are touched.
            if (reply.is_object() && reply.contains(endless_cave_commands::kLackRes)) {
                AlertManager::ShowMini(LANG(163));
                if (failed) failed();
                return;
            }
            Cave()->RefreshCurFloorData(reply);
            if (auto v = Alive(self)) v->CheckPlayerState(false, true, false);
            // What the revival cost is booked into the player's resources from the reply, not
            // computed here.
            if (reply.is_object() && reply.contains(endless_cave_commands::kSubRes))
                ResourceSystem::DeserializeResourceByNetRst(reply[endless_cave_commands::kSubRes], false);
            if (finishedCb) finishedCb();
        },
        [finishedCb](const std::string& error) {
            eng::log::error(std::string(kPlayerResurgence) + " failed: " + error);
            AlertManager::ShowMini(error);
            if (finishedCb) finishedCb();
        });
}

// Jumps to the floor typed into the test field, which OnEnter shows to developers only. The text
// is sent as it is, without being read as a number here; an empty field sends nothing.
void EndlessCaveSceneCtrl::EnterSpecifiefdFloor() {
    const std::string floor = wrapper && wrapper->Text_InputField ? wrapper->Text_InputField->text : "";
    if (floor.empty()) return;
    auto self = Self();
    RpcClient::inst()->RpcWait(
        kEnterSpecifiefdFloor, eng::Json{{"floorNum", floor}},
        [self](const eng::Json& reply) {
            auto v = Alive(self);
            if (!v) return;
            Cave()->RefreshCurFloorData(reply);
            // The map of the floor being left is hidden first; ShowAdvCurrentMap then shows the
            // map record that the refreshed module holds.
            if (auto map = Dialogs::TilemapDialog()) map->Hide();
            const ZRSqliteRowPtr& config = Cave()->CurFloorConfig();
            const std::string* mapId = config ? config->Find("mapId") : nullptr;
            try {
                v->ShowAdvCurrentMap(mapId ? eng::cs::parse_int32(*mapId) : 0);
            } catch (const eng::Exception& e) {
                eng::log::error(std::string(kEnterSpecifiefdFloor) + ": " + e.what());
            }
        },
        [](const std::string& error) { eng::log::error(std::string(kEnterSpecifiefdFloor) + " failed: " + error); });
}

// ---------------------------------------------------------------- dig rules

std::shared_ptr<Flow> EndlessCaveSceneCtrl::RowFlow(const std::string& id, const std::string& sortId) {
    // Makes a new flow that takes its name from the row's mark and its picture from the row's
    // path. Without a sortId the row is found by id alone, with one by both. A missing row still
    // gives a usable flow without name and picture, so triggers and actions keep working.
    auto flow = std::make_shared<Flow>();
    const ZRSqliteRowPtr row = sortId.empty() ? ZRSqlite::inst().CacheQueryOne("t_map_item_info", "id", id)
                                              : LogicCache::GetMapItemOneConfig(id, sortId);
    if (!row) {
        const std::string key = id + "/" + sortId;
        // Flows are built again for each tile and each floor, so a missing row is logged once per
        // id and sortId to keep the log readable.
        if (std::find(missingRows_.begin(), missingRows_.end(), key) == missingRows_.end()) {
            missingRows_.push_back(key);
            eng::log::warning("endless cave: no t_map_item_info row " + id + (sortId.empty() ? "" : " sortId " + sortId));
        }
        return flow;
    }
    const std::string* mark = row->Find("mark");
    const std::string* path = row->Find("path");
    flow->name = mark ? *mark : "";
    flow->image = path ? *path : "";
    return flow;
}

void EndlessCaveSceneCtrl::AddClumpTileFlow(const std::shared_ptr<TileUnitItem>& tileUnitItem) {
    if (!tileUnitItem) return;
    // The flows below cover the states of one tile. The type is read once, now, and decides which
    // flows are added; the flags for excavated, visible and disabled are read again by the
    // conditions and decide which of them applies.
    const int32_t tileId = tileUnitItem->location();
    const auto record = TileRecord(tileId);
    if (!record) return;
    // Every condition reads the record held now: replies replace the records.
    auto with = [tileId](std::function<bool(const Tile&)> test) {
        // The returned condition is false without a module or a record, so a flow left over from
        // another floor's tile does not fire.
        return [tileId, test = std::move(test)] {
            auto cave = Cave();
            const auto* found = cave ? cave->CurFloorCaveTileDataDic().Find(tileId) : nullptr;
            return found && *found && test(**found);
        };
    };
    // These helpers capture this and the parameter by reference, which is fine only because they
    // are used inside this call. What outlives it is built by ItemStep, which holds view and unit
    // weakly.
    auto step = [this, &tileUnitItem](std::function<void(EndlessCaveSceneCtrl&, const std::shared_ptr<TileUnitItem>&,
                                                         const Flow::Callback&)> body) {
        return ItemStep(tileUnitItem, std::move(body));
    };
    auto add = [&](std::shared_ptr<Flow> flow, FlowTrigger trigger, std::function<bool()> condition,
                   Flow::Action action) {
        AddItemFlow(*tileUnitItem, std::move(flow), trigger, std::move(condition), std::move(action));
    };
    const std::string mineRow = ItemText(ItemId::EndlessCaveMine);
    auto dig = step([](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>& unit, const Flow::Callback& done) {
        v.OnTriggerClumpTile(unit, done);
    });
    // The state before digging, the same for all tile types: not excavated and still visible. The
    // picture is that of the clump lying over the tile, so it does not show the type.
    add(RowFlow(record->ClumpItemId()), FlowTrigger::Target,
        with([](const Tile& t) { return !t.IsExcavated() && t.IsVisible(); }), dig);

    // The mine's flows differ in three flags. Dug, visible and disabled gives a message; dug,
    // visible and not disabled lets it go off; dug, disabled and no longer visible removes it; not
    // dug and no longer visible removes a covered one. The last flow leaves the pit.
    if (record->TileType() == TileType::Mine) {
        // A disabled mine that still stands only shows a message, and the step is reported as not
        // done because nothing about the tile has changed.
        add(RowFlow(mineRow, "2"), FlowTrigger::Target,
            with([](const Tile& t) { return t.IsExcavated() && t.IsVisible() && t.IsDisabled(); }),
            [](const Flow::Callback& done) {
                AlertManager::ShowMini(LANG(157));
                if (done) done(false);
            });
        // A dug and disabled mine that has become invisible fades for 0.2 seconds, explodes, and
        // the server is then told to hide it.
        add(RowFlow(mineRow, "2"), FlowTrigger::AutoOnce,
            with([](const Tile& t) { return t.IsExcavated() && !t.IsVisible() && t.IsDisabled(); }),
            step([tileId](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>& unit, const Flow::Callback& done) {
                eng::Image* image = ContentImage(*unit);
                std::weak_ptr<TileUnitItem> weak = unit;
                auto self = v.Self();
                // View or unit may be gone when the fade ends, and the flow still has to get its
                // answer. Without an image the same function runs at once.
                auto then = [self, weak, tileId, done] {
                    auto view = Alive(self);
                    auto u = weak.lock();
                    if (!view || !u) {
                        if (done) done(false);
                        return;
                    }
                    view->PlayUnitExplosion(*u);
                    // HideMine calls back after an error as well, so the step ends in both cases.
                    Cave()->HideMine(tileId, ZRCallBackVoid([done] {
                                         if (done) done(true);
                                     }));
                };
                if (image) {
                    auto fade = eng::tween::fade(*image, 0, 0.2f);
                    fade->on_complete(then);
                    v.tweens_.push_back(fade);
                } else {
                    then();
                }
            }));
        // A mine that went without being dug, which the missing excavated flag shows. It waits 0.1
        // seconds and fades for 0.2 before the explosion.
        add(RowFlow(mineRow), FlowTrigger::AutoOnce,
            with([](const Tile& t) { return !t.IsExcavated() && !t.IsVisible(); }),
            step([tileId](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>& unit, const Flow::Callback& done) {
                std::weak_ptr<TileUnitItem> weak = unit;
                auto self = v.Self();
                v.After(0.1f, [self, weak, tileId, done] {
                    auto view = Alive(self);
                    auto u = weak.lock();
                    if (!view || !u) {
                        if (done) done(false);
                        return;
                    }
                    // The wait and the fade are two separate chances for the view or the unit to
                    // disappear, so both are looked up again here.
                    auto then = [self, weak, tileId, done] {
                        auto view2 = Alive(self);
                        auto u2 = weak.lock();
                        if (!view2 || !u2) {
                            if (done) done(false);
                            return;
                        }
                        view2->PlayUnitExplosion(*u2);
                        view2->ShowResFlyAnim({tileId}, {});
                        Cave()->HideMine(tileId, ZRCallBackVoid([done] {
                                             if (done) done(true);
                                         }));
                    };
                    if (eng::Image* image = ContentImage(*u)) {
                        auto fade = eng::tween::fade(*image, 0, 0.2f);
                        fade->on_complete(then);
                        view->tweens_.push_back(fade);
                    } else {
                        then();
                    }
                });
            }));
        // Dug, visible and not disabled: this is the mine that harms the player, with a longer
        // sequence of its own.
        add(RowFlow(mineRow), FlowTrigger::AutoOnce,
            with([](const Tile& t) { return t.IsExcavated() && t.IsVisible() && !t.IsDisabled(); }),
            step([](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>& unit, const Flow::Callback& done) {
                v.OnTriggerMine(unit, done);
            }));
        // A flow with a picture and no action: it shows the pit that is left when the mine is dug
        // and gone.
        auto pit = std::make_shared<Flow>();
        pit->image = kMinePit;
        add(pit, FlowTrigger::AutoOnce, with([](const Tile& t) { return t.IsExcavated() && !t.IsVisible(); }), nullptr);
        if (record->IsExcavated() && !record->IsVisible())
            if (ZRTMSpriteImpl* sprite = tileUnitItem->tmSprite()) sprite->_drawOrder = -1;
    } else {
        if (record->TileType() == TileType::ChoiceBattle) {
            const std::string itemRow = record->ItemId().value_or("");
            // Read again at each run: every reply replaces the records.
            auto battleOf = [tileId](const EndlessCaveSceneCtrl& v) {
                return std::dynamic_pointer_cast<EndlessCaveBattleTileData>(v.TileRecord(tileId));
            };
            // A dug battle that still stands asks the player to choose. Once a deal has disabled
            // it, this condition fails and the settlement flow takes over.
            add(RowFlow(itemRow), FlowTrigger::Target,
                with([](const Tile& t) { return t.IsExcavated() && t.IsVisible() && !t.IsDisabled(); }),
                step([battleOf](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>&, const Flow::Callback& done) {
                    v.ShowBattleChoice(battleOf(v), done);
                }));
            // The deal's settlement: its award flies, the battle goes.
            add(RowFlow(itemRow), FlowTrigger::AutoOnce,
                with([](const Tile& t) { return t.IsExcavated() && t.IsVisible() && t.IsDisabled(); }),
                step([tileId, battleOf](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>& unit,
                                        const Flow::Callback& done) {
                    // Only the first award of the deal is shown flying. The flight is for show and
                    // is not waited for: the request to hide the battle goes out right after it
                    // starts.
                    if (auto battle = battleOf(v); battle && !battle->DealAwardList().empty())
                        v.ShowSingleResFlyAnim(tileId, battle->DealAwardList().front(), 0.1f, {});
                    auto self = v.Self();
                    std::weak_ptr<TileUnitItem> weak = unit;
                    Cave()->HideBattle(tileId, ZRCallBackVoid([self, weak, done] {
                                           auto view = Alive(self);
                                           auto u = weak.lock();
                                           if (!view || !u) {
                                               if (done) done(false);
                                               return;
                                           }
                                           // The step is reported as done after the picture has
                                           // faded, and the box text is renewed last, when the
                                           // battle no longer counts as standing.
                                           view->FadeContent(u, 0, 0.2f, [self, done] {
                                               if (done) done(true);
                                               if (auto again = Alive(self)) again->RefreshAwardBoxTips();
                                           });
                                       }));
                }));
        }
        // The number flow and the stone pit further down exclude each other by the mine count: an
        // opened tile with 2 mines around shows the number, one with 0 shows the pit.
        add(RowFlow("7000007"), FlowTrigger::AutoOnce,
            with([](const Tile& t) { return t.IsExcavated() && !t.IsVisible() && t.GetMineNumInNeighborTile() > 0; }),
            step([](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>& unit, const Flow::Callback& done) {
                v.ShowMineNumber(unit, done);
            }));
        // A dug missile fires by itself as long as it is visible, so a floor loaded in that state
        // also sets it off.
        if (record->TileType() == TileType::Missile)
            add(RowFlow(ItemText(ItemId::EndlessCaveMissile)), FlowTrigger::AutoOnce,
                with([](const Tile& t) { return t.IsExcavated() && t.IsVisible(); }),
                step([](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>& unit, const Flow::Callback& done) {
                    v.OnTriggerMissile(unit, done);
                }));
        auto pit = std::make_shared<Flow>();
        pit->image = kStonePit;
        add(pit, FlowTrigger::AutoOnce, with([](const Tile& t) { return !t.IsVisible() && t.GetMineNumInNeighborTile() < 1; }),
            nullptr);
    }
    // Developers see on each tile what lies beneath it.
    if (DeveloperToolsShown()) AddTipsText(*tileUnitItem, *record);
    // Refreshed once after the flows were added, so the unit chooses among all of them.
    tileUnitItem->Refresh();
}

// Writes the mine text or the number of neighbouring mines in the middle of the tile. The font is
// made once and kept by the view, since the text component receives only a reference to it.
void EndlessCaveSceneCtrl::AddTipsText(TileUnitItem& unit, const EndlessCaveTileData& tile) {
    if (!unit.gameObject) return;
    if (!tipsFont_) tipsFont_ = std::make_shared<eng::Font>("Arial", 40);
    auto label = eng::SceneObject::create(kTipsText, &unit.gameObject->transform());
    auto& rect = label->add<eng::LayoutRect>();
    rect.set_anchor_min({0.5f, 0.5f});
    rect.set_anchor_max({0.5f, 0.5f});
    rect.set_anchored_position({0, 0});
    label->transform().set_local_scale({1, 1, 1});
    auto& text = label->add<eng::Text>();
    text.font = eng::Ref<eng::Font>(*tipsFont_);
    text.font_size = 40;
    text.set_text(tile.TileType() == TileType::Mine ? LANG(158) : std::to_string(tile.GetMineNumInNeighborTile()));
}

// Puts the number of neighbouring mines on an opened tile. Only tiles noted by a dig just made, in
// needRefreshMineNumTileIdList, also play the pop-up animation; those of a freshly loaded floor
// appear without it.
void EndlessCaveSceneCtrl::ShowMineNumber(const std::shared_ptr<TileUnitItem>& unit, const Flow::Callback& done) {
    const int32_t tileId = unit->location();
    const auto record = TileRecord(tileId);
    const int n = record ? record->GetMineNumInNeighborTile() : 0;
    eng::Image* image = ContentImage(*unit);
    if (image) {
        // Read before the new sprite is loaded, which would make the answer useless. A tile that
        // already showed a picture does not play the animation again.
        const bool hadSprite = image->sprite.get() != nullptr;
        ZRResourcesHelper::LoadSpriteToImage(image, kAtlas, kNumberSprite + std::to_string(n));
        auto it = std::find(needRefreshMineNumTileIdList.begin(), needRefreshMineNumTileIdList.end(), tileId);
        if (it != needRefreshMineNumTileIdList.end()) {
            if (!hadSprite) PlayContentAnimation(*unit);
            image->set_native_size();
            // Taken off the list, so a later run of the same flow shows the number without
            // animation.
            needRefreshMineNumTileIdList.erase(it);
        } else {
            image->set_native_size();
        }
    }
    // Reported as done even without a record or an image; the number is only display, and nothing
    // is waiting for it to appear.
    if (done) done(true);
}

// Hangs an effect on the unit's content and returns a reference that may be empty. The caller has
// to destroy the effect when its time is over, as the dig and mine steps do with After.
eng::Ref<eng::SceneObject> EndlessCaveSceneCtrl::AddContentEffect(TileUnitItem& unit, const std::string& path) {
    eng::SceneObject* content = unit.content();
    if (!content) return {};
    eng::Ref<eng::SceneObject> effect = ParticleEffectPlayCtrl::AddGameObjectChild(content, path, -1, "", false);
    if (effect)
        if (auto* rect = effect->get<eng::LayoutRect>()) rect->set_anchored_position(kEffectAnchor);
    return effect;
}

// The component that plays the effect stays on the unit and is used again by a second explosion.
void EndlessCaveSceneCtrl::PlayUnitExplosion(TileUnitItem& unit) {
    if (!unit.gameObject) return;
    auto* player = unit.gameObject->get<ParticleEffectPlayCtrl>();
    if (!player) player = &unit.gameObject->add<ParticleEffectPlayCtrl>();
    player->PlayOnce(kMineEffect, {});
}

// Digs the tile the player has reached. A dead player gets the revival offer instead. Otherwise
// the effects play for kDigSeconds, then DigClump sends the tile together with neighbours that
// open along with it, and the flow is answered from the result.
void EndlessCaveSceneCtrl::OnTriggerClumpTile(const std::shared_ptr<TileUnitItem>& tileMapItemCtrl,
                                              const Flow::Callback& callback) {
    auto cave = Cave();
    const int32_t tileId = tileMapItemCtrl->location();
    if (cave->IsPlayerDead()) {
        CheckPlayerState(false, false, true);
        if (callback) callback(false);
        return;
    }
    const auto record = TileRecord(tileId);
    // A tile the bomb is aimed at is refused, because digging and bombing it at the same time
    // would both change its record.
    if (!record || bombTargetTileId == tileId || record->IsExcavated()) {
        if (callback) callback(false);
        return;
    }
    // The mask stays up through the effect and the request, so each way out of the steps below has
    // to close it. If the view is left first, CloseMasks does.
    const std::string mask = OpenMask();
    if (record->TileType() == TileType::Resource) {
        const auto* res = dynamic_cast<const EndlessCaveResTileData*>(record.get());
        // A resource tile with a rarity effect shows it during the dig; it has its own timer of
        // the same length and does not depend on the request.
        if (res && res->RarityEffectPath() && !res->RarityEffectPath()->empty()) {
            eng::Ref<eng::SceneObject> rarity = AddContentEffect(*tileMapItemCtrl, *res->RarityEffectPath());
            After(kDigSeconds, [rarity] {
                if (rarity) eng::destroy_now(*rarity);
            });
        }
    }
    eng::Ref<eng::SceneObject> digEffect = AddContentEffect(*tileMapItemCtrl, kDigEffect);
    auto self = Self();
    After(kDigSeconds, [self, tileId, mask, digEffect, callback] {
        auto v = Alive(self);
        if (!v) return;
        // Tested again, since the bomb may have been aimed at this tile while the dig effect was
        // playing.
        if (v->bombTargetTileId == tileId) {
            if (callback) callback(false);
            v->CloseMask(mask);
            return;
        }
        if (digEffect) eng::destroy_now(*digEffect);
        const auto tile = v->TileRecord(tileId);
        std::vector<int32_t> digTileIdList{tileId};
        const bool isMine = tile && tile->TileType() == TileType::Mine;
        // A tile without mines around it opens its neighbours too. With 2 mines around, the list
        // stays at the tile itself; with 0, AutoDigNeighborTile extends it. A mine must not take
        // this path, whatever its own count is.
        if (tile && !isMine && tile->GetMineNumInNeighborTile() == 0) tile->AutoDigNeighborTile(digTileIdList);
        Cave()->DigClump(digTileIdList, ZRCallBackBool([self, digTileIdList, isMine, mask, callback](bool ok) {
                             auto view = Alive(self);
                             if (!view) {
                                 if (callback) callback(false);
                                 return;
                             }
                             if (!ok) {
                                 // A dig that went wrong is not reported done.
                                 if (callback) callback(false);
                                 view->CloseMask(mask);
                                 view->RefreshAwardBoxTips();
                                 return;
                             }
                             // Opened tiles with a number are noted before the callback runs, so
                             // that a number flow started by it finds them in the list and plays
                             // their animation.
                             for (int32_t id : digTileIdList) {
                                 const auto dug = view->TileRecord(id);
                                 if (dug && dug->IsExcavated() && !dug->IsVisible() && dug->GetMineNumInNeighborTile() > 0)
                                     view->needRefreshMineNumTileIdList.push_back(id);
                             }
                             if (callback) callback(true);
                             // Awards fly for the whole list, so tiles opened along with the first
                             // give theirs too; a mine starts no flight.
                             if (!isMine) view->ShowResFlyAnim(digTileIdList, {});
                             // The records are the refreshed ones by now, so 0 means that this dig
                             // has cleared the floor.
                             if (view->GetSurplusResNum() == 0) {
                                 AlertManager::ShowMini(LANG(164));
                                 AdvUnlockMapTipsDialogCtrl::Show(nullptr);
                             }
                             view->CloseMask(mask);
                             view->RefreshAwardBoxTips();
                         }));
    });
}

void EndlessCaveSceneCtrl::OnTriggerMine(const std::shared_ptr<TileUnitItem>& tileUnitItem,
                                         const Flow::Callback& onCompleted) {
    const int32_t tileId = tileUnitItem->location();
    RefreshMineNumSurroundMine(tileId);
    const std::string mask = OpenMask();
    auto self = Self();
    std::weak_ptr<TileUnitItem> weak = tileUnitItem;
    After(0.2f, [self, weak] {
        auto v = Alive(self);
        auto unit = weak.lock();
        if (!v || !unit) return;
        eng::Ref<eng::SceneObject> effect = v->AddContentEffect(*unit, kMineEffect);
        // The explosion starts at 0.2 seconds and lasts 1.4, so it is removed 1.6 seconds after
        // the mine was triggered.
        v->After(1.4f, [effect] {
            if (effect) eng::destroy_now(*effect);
        });
    });
    After(0.6f, [self, tileId, mask, onCompleted] {
        Cave()->HideMine(tileId, ZRCallBackVoid([self, mask, onCompleted] {
                             auto v = Alive(self);
                             if (!v) {
                                 if (onCompleted) onCompleted(false);
                                 return;
                             }
                             eng::Ref<eng::SceneObject> death;
                             auto map = Dialogs::TilemapDialog();
                             eng::Transform* ground = GroundLayer();
                             if (ground) {
                                 death = ParticleEffectPlayCtrl::AddGameObjectChild(&ground->owner(), kDeathEffect, -1, "",
                                                                                    false);
                                 // The death effect hangs on the ground layer and not on the
                                 // player figure, so the figure's position is copied to it once.
                                 if (death && map && map->LocalPlayerCtrl && map->LocalPlayerCtrl->gameObject) {
                                     auto* from = map->LocalPlayerCtrl->gameObject->get<eng::LayoutRect>();
                                     auto* to = death->get<eng::LayoutRect>();
                                     if (from && to) to->set_anchored_position(from->anchored_position());
                                 }
                             }
                             // The mask has to go before the revival offer, which needs the
                             // player's input. The offer comes from CheckPlayerState after the
                             // gray has faded in.
                             v->CloseMask(mask);
                             if (onCompleted) onCompleted(true);
                             v->After(1, [self, death] {
                                 if (death) eng::destroy_now(*death);
                                 if (auto view = Alive(self)) view->CheckPlayerState(true, false, true);
                             });
                         }));
    });
}

// Brings the numbers around a mine up to date after it went off or was destroyed. The mine's own
// tile is not touched, and the counts are read from the module's records as they are at the time
// of the call.
void EndlessCaveSceneCtrl::RefreshMineNumSurroundMine(int32_t mineTileId) {
    const auto mine = TileRecord(mineTileId);
    auto map = Dialogs::TilemapDialog();
    if (!mine || !map) return;
    for (int32_t id : mine->NeighborTileArr()) {
        const auto tile = TileRecord(id);
        // Only opened tiles carry a number: covered ones get theirs when they are dug, and mines
        // have none.
        if (!tile || tile->TileType() == TileType::Mine || !tile->IsExcavated() || tile->IsVisible()) continue;
        const int n = tile->GetMineNumInNeighborTile();
        if (n <= 0) continue;
        auto unit = map->GetMapItemByTileId(id);
        eng::Image* image = unit ? ContentImage(*unit) : nullptr;
        if (!image) continue;
        const std::string sprite = kNumberSprite + std::to_string(n);
        // A tile showing 2 whose count is still 2 is left alone, so it does not flicker. If the
        // count were now 1, it would fade out and come back with the new number.
        if (SpriteName(*image) == sprite) continue;
        eng::Ref<eng::Image> ref(image);
        std::weak_ptr<TileUnitItem> weak = unit;
        auto fade = eng::tween::fade(*image, 0, 0.2f);
        // The sprite is swapped while the picture is invisible and the alpha is then set back to
        // 1; without that the new number would stay unseen.
        fade->on_complete([ref, weak, sprite] {
            auto u = weak.lock();
            if (!ref || !u) return;
            ZRResourcesHelper::LoadSpriteToImage(ref.get(), kAtlas, sprite);
            eng::Color c = ref->color;
            c.a = 1;
            ref->set_color(c);
            PlayContentAnimation(*u);
        });
        tweens_.push_back(fade);
    }
}

// Lets the awards of the given tiles fly to the box one after another. An id listed twice counts
// once, tiles that are no resource are skipped, and only the first award of each tile is shown.
void EndlessCaveSceneCtrl::ShowResFlyAnim(const std::vector<int32_t>& tileIdList, ZRCallBackVoid animFinished) {
    std::vector<std::pair<int32_t, std::shared_ptr<AwardData>>> awards;
    for (int32_t id : tileIdList) {
        if (std::any_of(awards.begin(), awards.end(), [id](const auto& a) { return a.first == id; })) continue;
        const auto* res = dynamic_cast<const EndlessCaveResTileData*>(TileRecord(id).get());
        if (!res || res->TileType() != TileType::Resource || res->AwardDatas().empty()) continue;
        awards.emplace_back(id, res->AwardDatas().front());
    }
    // Three awards start after 0, 0.1 and 0.2 seconds. The end callback goes with the last of
    // them, so it does not run when no tile has an award.
    for (size_t i = 0; i < awards.size(); ++i)
        ShowSingleResFlyAnim(awards[i].first, awards[i].second, static_cast<float>(i) * 0.1f,
                             i + 1 == awards.size() ? animFinished : ZRCallBackVoid());
}

// Flies one award from its tile to the box: up by 30 in 0.3 seconds, then to the box in 0.5, after
// which the box swells briefly. It is display only and books nothing. When the map, the tile's
// unit or the award is missing it returns without running animFinished.
void EndlessCaveSceneCtrl::ShowSingleResFlyAnim(int32_t tileId, const std::shared_ptr<AwardData>& awardData,
                                                float delayTime, ZRCallBackVoid animFinished) {
    auto map = Dialogs::TilemapDialog();
    eng::Transform* ground = GroundLayer();
    auto unit = map ? map->GetMapItemByTileId(tileId) : nullptr;
    if (!map || !ground || !unit || !unit->gameObject || !awardData) return;
    auto item = ResCostItem::Show(ground, *awardData, false, false, false, true);
    if (!item || !item->gameObject) return;
    eng::Ref<eng::SceneObject> widget = item->gameObject;
    widget->transform().set_as_last_sibling();
    // Hidden until its delay is over, otherwise all awards of a list would appear on their tiles
    // at once.
    widget->set_active(false);
    widget->transform().set_position(unit->gameObject->transform().position());
    auto box = map->GetMapItemByItemId(ItemText(ItemId::EndlessCaveBox));
    const eng::Vec3 start = unit->gameObject->transform().position();
    // Without a box the target is the tile itself: the widget rises and comes back to where it
    // started.
    const eng::Vec3 target = box && box->gameObject ? box->gameObject->transform().position() : start;
    eng::Ref<eng::SceneObject> boxObject = box ? box->gameObject : eng::Ref<eng::SceneObject>();
    std::weak_ptr<TileUnitItem> weakBox = box;
    auto seq = eng::tween::sequence();
    seq->append_interval(delayTime);
    seq->append_callback([widget] {
        if (widget) widget->set_active(true);
    });
    seq->append(eng::tween::move(widget->transform(), start + eng::Vec3{0, 30, 0}, 0.3f));
    auto toBox = eng::tween::move(widget->transform(), target, 0.5f);
    toBox->set_ease(eng::tween::Ease::InQuint);
    seq->append(toBox);
    seq->append_callback([widget, weakBox, animFinished] {
        // Awards of one list arrive 0.1 seconds apart while the swelling takes 0.2, so the
        // sprite's scale is put back to 1 at each arrival.
        if (auto b = weakBox.lock())
            if (eng::SceneObject* sprite = b->sprite()) sprite->transform().set_local_scale({1, 1, 1});
        if (widget) eng::destroy_now(*widget);
        if (animFinished) animFinished();
    });
    if (boxObject) {
        seq->append(eng::tween::scale(boxObject->transform(), {1.2f, 1.2f, 1.2f}, 0.1f));
        seq->append(eng::tween::scale(boxObject->transform(), {1, 1, 1}, 0.1f));
    }
    seq->set_target(*widget);
    tweens_.push_back(seq);
}

// ---------------------------------------------------------------- the bomb

// ---------------------------------------------------------------- choice battles

std::shared_ptr<TileUnitItem> EndlessCaveSceneCtrl::BattleUnit(const EndlessCaveBattleTileData& record) const {
    // The boss is found by its item id, the other battles by their tile. The unit can be null, and
    // callers then fall back on the tile id in the record.
    auto map = Dialogs::TilemapDialog();
    if (!map) return nullptr;
    return record.IsBoss() ? map->GetMapItemByItemId(kBossItem) : map->GetMapItemByTileId(record.TileId());
}

// Fades the unit's picture and goes on with the next step. Without a unit or an image the step
// runs at once, so a chain built on it is not broken by a missing picture.
void EndlessCaveSceneCtrl::FadeContent(const std::shared_ptr<TileUnitItem>& unit, float alpha, float seconds,
                                       std::function<void()> then) {
    eng::Image* image = unit ? ContentImage(*unit) : nullptr;
    if (!image) {
        if (then) then();
        return;
    }
    auto fade = eng::tween::fade(*image, alpha, seconds);
    if (then) fade->on_complete(std::move(then));
    tweens_.push_back(fade);
}

// The text differs with the cause: a missile passes 164, the bomb 149.
void EndlessCaveSceneCtrl::ShowFloorCleared(int lang) {
    AlertManager::ShowMini(LANG(lang));
    AdvUnlockMapTipsDialogCtrl::Show(nullptr);
}

// Opens the talk in which the player picks a deal or a battle; it serves both the tile battles and
// the boss. The flow stays open until one of the options has been handled.
void EndlessCaveSceneCtrl::ShowBattleChoice(const std::shared_ptr<EndlessCaveBattleTileData>& battleTileData,
                                            const Flow::Callback& callback) {
    if (Cave()->IsPlayerDead()) {
        CheckPlayerState(false, false, true);
        if (callback) callback(false);
        return;
    }
    // The tile's record is read again at each run and may no longer be a battle, in which case the
    // cast in the caller gives null.
    if (!battleTileData) {
        eng::log::error("endless cave: the choice has no battle record");
        if (callback) callback(false);
        return;
    }
    auto self = Self();
    std::vector<OptionData> options{OptionData::Init("", battleTileData->DealOptionContent(), true),
                                    OptionData::Init("", battleTileData->BattleOptionContent(), true)};
    // The index follows the order of the options list: 0 is the deal, anything else the battle.
    // Reordering the list means changing the test as well.
    MultiOptionsDialog::ShowDialog(battleTileData->TalkerHead(), battleTileData->TalkerName(),
                                   battleTileData->TalkContent(),
                                   ZRCallBackInt([self, battleTileData, callback](int index) {
                                       auto v = Alive(self);
                                       if (!v) {
                                           if (callback) callback(false);
                                           return;
                                       }
                                       if (index == 0) v->OnChooseMakeDeal(battleTileData, callback);
                                       else v->OnChooseBattle(battleTileData, callback);
                                   }),
                                   false, std::move(options));
}

// Opens the battle dialog and reports the step as done right away, without waiting for a battle.
void EndlessCaveSceneCtrl::OnChooseBattle(const std::shared_ptr<EndlessCaveBattleTileData>& battleTielData,
                                          const Flow::Callback& onCompleted) {
    if (battleTielData) {
        auto unit = BattleUnit(*battleTielData);
        // The unit's own location is preferred over the id in the record, because the boss is
        // found by item and not by tile.
        const int32_t tileId = unit ? unit->location() : battleTielData->TileId();
        EndlessCaveBattleDialog::Show(battleTielData, std::to_string(tileId), "");
    }
    if (onCompleted) onCompleted(battleTielData != nullptr);
}

// Asks for confirmation with the price in the text, then sends the deal. The flow is answered
// once, by the cancel button or after the reply.
void EndlessCaveSceneCtrl::OnChooseMakeDeal(const std::shared_ptr<EndlessCaveBattleTileData>& battleTileData,
                                            const Flow::Callback& callback) {
    if (!battleTileData) {
        if (callback) callback(false);
        return;
    }
    // Two costs are joined with a comma: name, count and LANG 135 for each, so 5 of A and 3 of B
    // begin with "A5" and "B3". Empty entries are left out without leaving a comma behind.
    std::string price;
    for (const auto& cost : battleTileData->DealCostRes()) {
        if (!cost) continue;
        if (!price.empty()) price += ",";
        price += cost->ResName.value_or("") + std::to_string(cost->Count) + LANG(135);
    }
    auto self = Self();
    // Exactly one of the two buttons answers, so the step ends once.
    auto ended = std::make_shared<bool>(false);
    ZRCallBackVoid onCancel([callback, ended] {
        if (*ended) return;
        *ended = true;
        if (callback) callback(false);
    });
    ZRCallBackVoid onOk([self, battleTileData, callback, ended] {
        if (*ended) return;
        *ended = true;
        auto v = Alive(self);
        if (!v) {
            if (callback) callback(false);
            return;
        }
        auto unit = v->BattleUnit(*battleTileData);
        const int32_t tileId = unit ? unit->location() : battleTileData->TileId();
        std::weak_ptr<TileUnitItem> weakUnit = unit;
        Cave()->BattleDeal(
            battleTileData, tileId,
            EndlessCaveModule::DealCallback([self, weakUnit, callback](bool ok, const eng::Json& reply) {
                namespace cave_cmd = endless_cave_commands;
                // A deal that went wrong is not reported done.
                if (!ok) {
                    if (callback) callback(false);
                    return;
                }
                // The server's answer that the player cannot pay: the step ends as not done and no
                // resources are booked.
                if (reply.contains(cave_cmd::kLackRes)) {
                    AlertManager::ShowMini(LANG(160));
                    if (callback) callback(false);
                    return;
                }
                if (reply.contains(cave_cmd::kAddRes)) {
                    const eng::Json& added = reply[cave_cmd::kAddRes];
                    // Only a map can be booked as resources. The pickup animation also needs the
                    // unit's sprite, but the booking does not depend on it.
                    if (added.is_object()) {
                        ResourceSystem::DeserializeResourceByNetRst(added, false);
                        auto u = weakUnit.lock();
                        if (u && u->sprite()) {
                            eng::rt::Args args{eng::rt::Any(added), eng::rt::Any(u->sprite())};
                            u->ShowUI<MapItemUI_PickupGetAnim>(MapItemUI_PickupGetAnim::kPath, std::move(args));
                        }
                    } else {
                        eng::log::warning("endless cave: the deal's \"addRes\" is no resource map: nothing applied");
                    }
                }
                // The flow is answered first and the box text renewed after it, and that only
                // while the view is still there.
                if (callback) callback(true);
                if (auto v2 = Alive(self)) v2->RefreshAwardBoxTips();
            }));
    });
    AlertManager::ShowModal(LANG(159) + price, onOk, onCancel, 1, "", "", nullptr, true);
}

// ---------------------------------------------------------------- missiles

void EndlessCaveSceneCtrl::OnTriggerMissile(const std::shared_ptr<TileUnitItem>& tileUnitItem,
                                            const Flow::Callback& onComplete) {
    namespace cave_cmd = endless_cave_commands;
    // Fires the missile of a dug tile. Targets are drawn here and sent to the server, the flight
    // is played after the reply, and the reply is applied when the flight is over.
    const int32_t missileTileId = tileUnitItem->location();
    std::vector<int32_t> covered;
    std::vector<int32_t> dug;
    // Covered and dug tiles are kept apart because covered ones are drawn first. The missile's own
    // tile is no target.
    for (const auto& [id, tile] : Cave()->CurFloorCaveTileDataDic()) {
        if (!tile || id == missileTileId) continue;
        (tile->IsExcavated() ? dug : covered).push_back(id);
    }
    int targetNum = 0;
    const ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_config", "key", kMissileTargetNumKey);
    const std::string* value = row ? row->Find("value") : nullptr;
    std::optional<int32_t> parsed;
    try {
        if (value) parsed = eng::cs::parse_int32(*value);
    } catch (const eng::Exception&) {
    }
    // A missing, unreadable or negative count gives no targets. The request is still sent, with an
    // empty list.
    if (parsed && *parsed >= 0) targetNum = *parsed;
    else eng::log::error(std::string("endless cave: t_config \"") + kMissileTargetNumKey + "\" is no count: no target");
    std::vector<int32_t> targets;
    // Takes a random id out of the given list, so no tile is drawn twice.
    auto draw = [&targets](std::vector<int32_t>& from) {
        const int at = eng::Random::range_int(0, static_cast<int>(from.size()));
        targets.push_back(from[static_cast<size_t>(at)]);
        from.erase(from.begin() + at);
    };
    // With 3 targets wanted, 2 covered tiles and 10 dug ones, both covered tiles are hit and 1 dug
    // tile fills the list. With too few tiles altogether the list stays shorter.
    for (int i = 0; i < targetNum && !covered.empty(); ++i) draw(covered);
    while (static_cast<int>(targets.size()) < targetNum && !dug.empty()) draw(dug);

    const std::string mask = OpenMask();
    auto self = Self();
    eng::Json ids = eng::Json::array();
    for (int32_t id : targets) ids.push_back(id);
    RpcClient::inst()->RpcWait(
        cave_cmd::kUseMissile, eng::Json{{cave_cmd::kTargetTileId, ids}, {cave_cmd::kMissileTileId, missileTileId}},
        [self, missileTileId, targets, mask, onComplete](const eng::Json& reply) {
            auto v = Alive(self);
            if (!v) {
                if (onComplete) onComplete(false);
                return;
            }
            // Counted before the reply is applied, to be compared with the count after it. Going
            // from 2 to 0 shows the message; a floor that was already at 0 does not show it again.
            const int before = v->GetSurplusResNum();
            // The reply waits until the missiles have landed. The animation decides by the old
            // records whether a target is still covered; applied earlier, the tiles would change
            // before they are hit.
            v->ShowMissileAnim(missileTileId, targets, ZRCallBackVoid([self, reply, before, mask, onComplete] {
                                   auto view = Alive(self);
                                   if (!view) {
                                       if (onComplete) onComplete(false);
                                       return;
                                   }
                                   // A reply that does not apply leaves the state as it was, so
                                   // the step ends as not done and the box text needs no change.
                                   if (!Cave()->RefreshCurFloorData(reply)) {
                                       view->CloseMask(mask);
                                       if (onComplete) onComplete(false);
                                       return;
                                   }
                                   if (view->GetSurplusResNum() == 0 && before > 0) ShowFloorCleared(164);
                                   view->CloseMask(mask);
                                   if (onComplete) onComplete(true);
                                   view->RefreshAwardBoxTips();
                               }));
        },
        [self, mask, onComplete](const std::string& error) {
            if (onComplete) onComplete(false);
            if (auto v = Alive(self)) v->CloseMask(mask);
            eng::log::error(std::string(cave_cmd::kUseMissile) + " failed: " + error);
        });
}

void EndlessCaveSceneCtrl::ShowMissileAnim(int32_t missileTileId, const std::vector<int32_t>& targetTileIdList,
                                           ZRCallBackVoid onComplete) {
    auto map = Dialogs::TilemapDialog();
    eng::Transform* ground = GroundLayer();
    // Gives the zero position when the tile has no unit or no rectangle, so the flight is still
    // played.
    auto anchorOf = [&map](int32_t tileId) {
        auto unit = map ? map->GetMapItemByTileId(tileId) : nullptr;
        auto* rect = unit && unit->gameObject ? unit->gameObject->get<eng::LayoutRect>() : nullptr;
        return rect ? rect->anchored_position() : eng::Vec2{};
    };
    const eng::Vec2 start = anchorOf(missileTileId);
    auto self = Self();
    for (int32_t target : targetTileIdList) {
        // Each missile first moves to a random point near its start, so that several of them
        // separate before they fly to their targets.
        const int a = eng::Random::range_int(10, 20);
        const int b = eng::Random::range_int(20, 40);
        eng::Ref<eng::SceneObject> effect =
            ground ? ParticleEffectPlayCtrl::AddGameObjectChild(&ground->owner(), kMissileEffect, -1, "", false)
                   : eng::Ref<eng::SceneObject>();
        auto* rect = effect ? effect->get<eng::LayoutRect>() : nullptr;
        // A missile without a usable effect is skipped. The others still fly, and the end comes at
        // the same time.
        if (!rect) {
            if (effect) eng::destroy_now(*effect);
            continue;
        }
        effect->transform().set_as_last_sibling();
        rect->set_anchored_position(start);
        auto seq = eng::tween::sequence();
        seq->append(eng::tween::anchored(*rect, start + eng::Vec2{static_cast<float>(a), static_cast<float>(b)}, 0.2f));
        seq->append(eng::tween::anchored(*rect, anchorOf(target), 0.9f));
        seq->set_ease(eng::tween::Ease::InQuint);
        // A target that was already dug only loses the effect. On a covered one the picture fades,
        // and then either the numbers around a mine are renewed or the resource flies to the box.
        seq->on_complete([self, effect, target] {
            auto v = Alive(self);
            const auto record = v ? v->TileRecord(target) : nullptr;
            if (!v || !record || record->IsExcavated()) {
                if (effect) eng::destroy_now(*effect);
                return;
            }
            auto map2 = Dialogs::TilemapDialog();
            auto unit = map2 ? map2->GetMapItemByTileId(target) : nullptr;
            const bool mine = record->TileType() == TileType::Mine;
            v->FadeContent(unit, 0, 0.2f, [self, effect, target, mine] {
                auto view = Alive(self);
                if (view && mine) view->RefreshMineNumSurroundMine(target);
                if (effect) eng::destroy_now(*effect);
                if (view && !mine) view->ShowResFlyAnim({target}, {});
            });
        });
        tweens_.push_back(seq);
    }
    // The end is a fixed timer and not tied to the flights: 0.2 plus 0.9 seconds of flight and 0.2
    // of fading make 1.3. A change to one of these times has to be carried over here. It also ends
    // the step when there was no target.
    After(1.3f, [onComplete] {
        if (onComplete) onComplete();
    });
}

// ---------------------------------------------------------------- the bomb

void EndlessCaveSceneCtrl::KillAllBombTargetAnim() {
    // Stops the blinking of the aimed tile. A blink can be cut off at any alpha, so the picture is
    // faded back to full instead of being left as it is.
    auto map = Dialogs::TilemapDialog();
    for (auto& [tileId, tween] : bombTargetTileDic) {
        if (tween) tween->kill();
        auto unit = map ? map->GetMapItemByTileId(tileId) : nullptr;
        eng::SceneObject* sprite = unit ? unit->sprite() : nullptr;
        if (eng::Image* image = sprite ? sprite->get_in_children<eng::Image>(true) : nullptr)
            tweens_.push_back(eng::tween::fade(*image, 1, 0.2f));
    }
    bombTargetTileDic.clear();
}

// Runs repeatedly while the icon is dragged: it moves the icon along with the pointer, finds the
// tile beneath and makes it blink. The aim is kept in bombTargetTileId, where 0 means no tile.
void EndlessCaveSceneCtrl::OnBombDrag(eng::PointerEventData& data) {
    if (Cave()->IsPlayerDead() || !wrapper || !wrapper->Image_BombImg) return;
    isDrayBomb = true;
    eng::SceneObject& icon = wrapper->Image_BombImg->owner();
    auto* iconRect = icon.get<eng::LayoutRect>();
    auto* parentRect = icon.transform().parent() ? icon.transform().parent()->owner().get<eng::LayoutRect>() : nullptr;
    auto root = UIRootCtrl::inst();
    eng::Vec2 local;
    // The pointer's screen position has to be converted into the space of the icon's parent,
    // because the anchored position is relative to it.
    if (iconRect && parentRect &&
        eng::ui::screen_point_to_local_point_in_rectangle(*parentRect, data.position,
                                                      root ? root->defaultCamera.get() : nullptr, local))
        iconRect->set_anchored_position(local);

    ZRTMCamera* camera = ZRTileMapEngine::camera();
    ZRTMTileMap* tiles = ZRTileMapEngine::map();
    ZRTMTile* tile = camera && tiles ? tiles->GetTile(camera->TransformToMapPosition(data.position)) : nullptr;
    const auto record = tile ? TileRecord(tile->id()) : nullptr;
    // Off the map or over a place without a record the aim is dropped, so letting go there throws
    // nothing.
    if (!record) {
        bombTargetTileId = 0;
        KillAllBombTargetAnim();
        return;
    }
    // Over the tile already aimed at, the blink goes on and is not started again with each drag
    // event. Over a dug tile the former aim is kept.
    if (record->IsExcavated() || bombTargetTileId == record->TileId()) return;
    KillAllBombTargetAnim();
    // Set before the picture is looked up: a tile without an image can be a target too, it just
    // does not blink.
    bombTargetTileId = record->TileId();
    auto map = Dialogs::TilemapDialog();
    auto unit = map ? map->GetMapItemByTileId(bombTargetTileId) : nullptr;
    eng::Image* image = unit ? ContentImage(*unit) : nullptr;
    if (!image) return;
    auto blink = eng::tween::sequence();
    blink->append(eng::tween::fade(*image, 0, 0.3f));
    blink->append(eng::tween::fade(*image, 1, 0.3f));
    // The blink repeats without end, so it is kept by tile id for KillAllBombTargetAnim to stop
    // it.
    blink->set_loops(-1);
    blink->set_target(*image);
    bombTargetTileDic[bombTargetTileId] = blink;
}

// The click that follows a drag is swallowed once by clearing the flag; a plain click shows the
// hint.
void EndlessCaveSceneCtrl::OnClickBomb(eng::PointerEventData& data) {
    (void)data;
    if (!isDrayBomb) AlertManager::ShowMini(LANG(145));
    else isDrayBomb = false;
}

void EndlessCaveSceneCtrl::OnBombEndDrag(eng::PointerEventData& data) {
    (void)data;
    if (Cave()->IsPlayerDead()) {
        bombTargetTileId = 0;
        AlertManager::ShowMini(LANG(146));
        return;
    }
    if (wrapper && wrapper->Image_BombImg)
        if (auto* rect = wrapper->Image_BombImg->owner().get<eng::LayoutRect>()) rect->set_anchored_position({0, 0});
    // The blink has to stop before the throw, which fades the same picture.
    KillAllBombTargetAnim();
    if (bombTargetTileId == 0) {
        AlertManager::ShowMini(LANG(147));
        return;
    }
    auto res = Modules::ResourceModule();
    auto bomb = res->Find([](const ResourceModel& m) { return m.r_type == kBombType && m.r_id == kBombId; });
    // Checked here so that an empty stock starts neither mask nor animation. The server may still
    // find that bombs are lacking, which ThrowBomb handles.
    if (!bomb || bomb->r_num <= 0) {
        AlertManager::ShowMini(LANG(148));
        return;
    }
    // The aim stays set during the throw, which makes OnTriggerClumpTile refuse to dig the same
    // tile meanwhile.
    ThrowBomb(bombTargetTileId);
}

// Undoes the fade after a throw that did not count. The aim is cleared only if it still points to
// this tile, so a newer aim is not lost.
void EndlessCaveSceneCtrl::RestoreBombTarget(int32_t targetTileId) {
    auto map = Dialogs::TilemapDialog();
    auto unit = map ? map->GetMapItemByTileId(targetTileId) : nullptr;
    if (eng::Image* image = unit ? ContentImage(*unit) : nullptr) {
        eng::Color c = image->color;
        c.a = 1;
        image->set_color(c);
    }
    if (bombTargetTileId == targetTileId) bombTargetTileId = 0;
}

// Throws the bomb: a copy of the icon shakes on the tile for 1.5 seconds, the blast starts and the
// picture fades for 0.2, and at 1.7 seconds the request goes out. The tile is already faded when
// the server answers, so a failure has to bring it back.
void EndlessCaveSceneCtrl::ThrowBomb(int32_t targetTileId) {
    namespace cave_cmd = endless_cave_commands;
    const std::string mask = OpenMask();
    auto map = Dialogs::TilemapDialog();
    auto unit = map ? map->GetMapItemByTileId(targetTileId) : nullptr;
    eng::SceneObject* content = unit ? unit->content() : nullptr;
    eng::Ref<eng::SceneObject> copy;
    if (content && wrapper && wrapper->Image_BombImg) {
        copy = eng::instantiate(wrapper->Image_BombImg->owner(), &content->transform());
        if (copy) {
            // The copy takes over what the icon carries, so a gray material is removed and the
            // position is reset to the tile's centre offset of zero.
            if (auto* image = copy->get<eng::Image>()) image->material = {};
            if (auto* rect = copy->get<eng::LayoutRect>()) rect->set_anchored_position({0, 0});
            const eng::Vec3 strength{30, 10, 0};
            auto shake = eng::tween::shake_position(copy->transform(), 1.5f, strength, 35, 100, false, false);
            shake->set_ease(eng::tween::Ease::InCirc);
            auto turn = eng::tween::shake_rotation(copy->transform(), 1.5f, strength, 35, 100, false);
            turn->set_ease(eng::tween::Ease::InCirc);
            tweens_.push_back(shake);
            tweens_.push_back(turn);
        }
    }
    auto self = Self();
    std::weak_ptr<TileUnitItem> weak = unit;
    After(1.5f, [self, weak, copy, targetTileId, mask] {
        auto v = Alive(self);
        if (!v) return;
        if (copy) eng::destroy_now(*copy);
        auto u = weak.lock();
        if (eng::SceneObject* sprite = u ? u->sprite() : nullptr) {
            eng::Ref<eng::SceneObject> effect =
                ParticleEffectPlayCtrl::AddGameObjectChild(sprite, kBombEffect, -1, "", false);
            v->After(1.3f, [effect] {
                if (effect) eng::destroy_now(*effect);
            });
        }
        v->FadeContent(u, 0, 0.2f, nullptr);
        v->After(0.2f, [self, targetTileId, mask] {
            // One way out for a server error, a lack of bombs and a reply that does not apply: the
            // mask closes and the tile becomes visible again.
            auto failed = [self, targetTileId, mask] {
                if (auto view = Alive(self)) {
                    view->CloseMask(mask);
                    view->RestoreBombTarget(targetTileId);
                }
            };
            RpcClient::inst()->RpcWait(
                cave_cmd::kUseBomb, eng::Json{{cave_cmd::kTargetTileId, targetTileId}},
                [self, targetTileId, mask, failed](const eng::Json& reply) {
                    auto view = Alive(self);
                    if (!view) return;
                    if (reply.contains(cave_cmd::kLackRes)) {
                        failed();
                        AlertManager::ShowMini(LANG(148));
                        return;
                    }
                    // The spent resources are booked before the floor is refreshed, so they count
                    // even if the floor part of the reply does not apply.
                    if (reply.contains(cave_cmd::kSubRes))
                        ResourceSystem::DeserializeResourceByNetRst(reply[cave_cmd::kSubRes], false);
                    if (!Cave()->RefreshCurFloorData(reply)) {
                        failed();
                        return;
                    }
                    // The throw is no flow step with a done callback, so the units are checked
                    // here against the new records.
                    if (auto host = Dialogs::TilemapDialog()) host->CheckAllUnits();
                    const auto record = view->TileRecord(targetTileId);
                    // A destroyed mine changes the numbers around it; any other target may have an
                    // award to send to the box.
                    if (record && record->TileType() == TileType::Mine) view->RefreshMineNumSurroundMine(targetTileId);
                    else view->ShowResFlyAnim({targetTileId}, {});
                    if (view->GetSurplusResNum() == 0) ShowFloorCleared(149);
                    view->RefreshAwardBoxTips();
                    // The aim is released only after the new record is in place, which marks the
                    // end of the throw.
                    view->bombTargetTileId = 0;
                    view->CloseMask(mask);
                },
                [failed](const std::string& error) {
                    failed();
                    eng::log::error(std::string(cave_cmd::kUseBomb) + " failed: " + error);
                });
        });
    });
}

// ---------------------------------------------------------------- floor items

Flow::Action EndlessCaveSceneCtrl::ItemStep(
    const std::shared_ptr<TileUnitItem>& unit,
    std::function<void(EndlessCaveSceneCtrl&, const std::shared_ptr<TileUnitItem>&, const Flow::Callback&)> body) {
    // Wraps a step so that it can outlive this call: view and unit are held weakly and looked up
    // at each run, and the flow gets false if one is gone. The body may use both directly, but has
    // to look them up again in its own later callbacks.
    auto self = Self();
    std::weak_ptr<TileUnitItem> weakUnit = unit;
    return [self, weakUnit, body = std::move(body)](const Flow::Callback& done) {
        auto v = Alive(self);
        auto u = weakUnit.lock();
        if (!v || !u) {
            if (done) done(false);
            return;
        }
        body(*v, u, done);
    };
}

// Fills in the flow and hands it to the unit. The flow is changed here, so each call needs a new
// one; an action may be shared between flows. An empty action adds no step, which leaves a flow
// that only sets the look.
void EndlessCaveSceneCtrl::AddItemFlow(TileUnitItem& unit, std::shared_ptr<Flow> flow, FlowTrigger trigger,
                                       std::function<bool()> condition, Flow::Action action,
                                       const std::string& stepName) {
    flow->trigger = trigger;
    flow->condition(std::move(condition));
    if (action) flow->AppendCallback(std::move(action), stepName);
    unit.AddFlow(flow);
}

namespace {

std::shared_ptr<TileUnitItem> CaveItem(const std::string& itemId) {
    auto map = Dialogs::TilemapDialog();
    return map ? map->GetMapItemByItemId(itemId) : nullptr;
}

// Gives 0 and logs an error when the configuration has no map or its id is no number. The floor is
// still displayed, because ShowAdvCurrentMap takes the map from the module.
int CaveMapId() {
    const ZRSqliteRowPtr& config = Cave()->CurFloorConfig();
    const std::string* mapId = config ? config->Find("mapId") : nullptr;
    try {
        if (mapId) return eng::cs::parse_int32(*mapId);
    } catch (const eng::Exception&) {
    }
    eng::log::error("endless cave: the floor's configuration names no map");
    return 0;
}

bool CaveAlwaysShown() { return true; }

}  // namespace

// Only the campsite offers the award book. The step is reported as done as soon as the dialog is
// opened and does not wait for it to close.
void EndlessCaveSceneCtrl::AddAwardBookFlow() {
    if (Cave()->CurFloorNum() != 0) return;
    auto book = CaveItem(kBookItem);
    if (!book) return;
    AddItemFlow(*book, RowFlow(ItemText(ItemId::EndlessCaveBook)), FlowTrigger::Target, CaveAlwaysShown,
                [](const Flow::Callback& done) {
                    EndlessCaveAwardBookDialog::Show();
                    if (done) done(true);
                });
    book->Refresh();
}

// Added on each floor and at the campsite, where the same ladder leads out of the cave. The
// listener for the box text is removed with the step, because the box belongs to the floor being
// left; AddAwardBoxFlow adds it again on the next floor that has one.
void EndlessCaveSceneCtrl::AddLadderFlow() {
    auto ladder = CaveItem(ItemText(ItemId::EndlessCaveBackToEntrance));
    if (!ladder) return;
    const std::string itemId = ladder->ItemId();
    // A "return" step: the runner reports nothing and passes no completion.
    AddItemFlow(*ladder, RowFlow(itemId), FlowTrigger::Target, CaveAlwaysShown,
                ItemStep(ladder, [itemId](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>&,
                                          const Flow::Callback& done) {
                    v.OnTriggerLadder(itemId, done);
                    v.RemoveBoxTipsRefresher();
                }),
                "return");
    ladder->Refresh();
}

// At the campsite it leaves the view; on a floor it asks for the campsite and shows it there. A
// failed request ends the step as not done and the floor stays.
void EndlessCaveSceneCtrl::OnTriggerLadder(const std::string& teleporterId, const Flow::Callback& onComplete) {
    (void)teleporterId;
    auto cave = Cave();
    if (cave->CurFloorNum() == 0) {
        // Answered before the return, which takes down the view and the unit the flow belongs to.
        if (onComplete) onComplete(true);
        UIRoot::Return();
        return;
    }
    auto self = Self();
    cave->GetPlayerEndlessCaveData(
        ZRCallBackVoid([self, onComplete] {
            // The module is at the campsite now: it shows whether or not its book loaded.
            const ZRCallBackVoid show([self, onComplete] {
                auto v = Alive(self);
                if (!v) {
                    if (onComplete) onComplete(false);
                    return;
                }
                v->ShowAdvCurrentMap(CaveMapId());
                if (onComplete) onComplete(true);
            });
            Cave()->GetEndlessCaveAwardBookData(show, show);
        }),
        true, ZRCallBackVoid([onComplete] {
            if (onComplete) onComplete(false);
        }));
}

// Two flows share the entrance: one leads on, the other explains why it is blocked. Their
// conditions do not hold at the same time, since the second needs a visible boss and the first, on
// a boss floor, an invisible one.
void EndlessCaveSceneCtrl::AddNextFloorEntranceFlow() {
    auto entrance = CaveItem(ItemText(ItemId::EndlessCaveGoToNextFloor));
    if (!entrance) return;
    const std::string itemId = entrance->ItemId();
    AddItemFlow(
        *entrance, RowFlow(itemId, "1"), FlowTrigger::Target,
        [] {
            // On a boss floor only the boss matters here: it has to be gone. Otherwise an open box
            // is enough, and the campsite needs neither.
            auto cave = Cave();
            if (cave->NeedKillBoss()) return !cave->BossIsVisible();
            return cave->BoxIsOpen() || cave->CurFloorNum() == 0;
        },
        ItemStep(entrance, [](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>& unit,
                              const Flow::Callback& done) { v.OnTriggerNextFloorEntrance(unit, done); }));
    AddItemFlow(
        *entrance, RowFlow(itemId, "2"), FlowTrigger::Target,
        [] {
            // The message is for a floor whose box is open while its boss still stands. Before the
            // box is open, neither flow of such a floor applies.
            auto cave = Cave();
            return cave->BoxIsOpen() && cave->CurFloorNum() > 0 && cave->NeedKillBoss() && cave->BossIsVisible();
        },
        [](const Flow::Callback& done) {
            if (done) done(true);
            AlertManager::ShowMini(LANG(161));
        });
    entrance->Refresh();
}

// Leads to the next floor after a confirmation, or after a revival if the player is dead. Each
// refusal on the way answers the flow with false, so the entrance can be used again.
void EndlessCaveSceneCtrl::OnTriggerNextFloorEntrance(const std::shared_ptr<TileUnitItem>& itemCtrl,
                                                      const Flow::Callback& callback) {
    (void)itemCtrl;
    auto self = Self();
    auto cave = Cave();
    if (cave->IsPlayerDead()) {
        // A refused or failed revival ends the flow too.
        OpenReviveDialog(ZRCallBackVoid([self, callback] {
                             auto v = Alive(self);
                             if (!v) {
                                 if (callback) callback(false);
                                 return;
                             }
                             // RevivePlayer uses its first callback for a reply and for a server
                             // error, and its second for a price that cannot be paid. Both have to
                             // answer the flow.
                             v->RevivePlayer(ZRCallBackVoid([self, callback] {
                                                 auto w = Alive(self);
                                                 // A failed revival calls back too: the dead go no deeper.
                                                 if (w && !Cave()->IsPlayerDead()) w->EnterNextFloor(callback);
                                                 else if (callback) callback(false);
                                             }),
                                             ZRCallBackVoid([callback] {
                                                 if (callback) callback(false);
                                             }));
                         }),
                         ZRCallBackVoid([callback] {
                             if (callback) callback(false);
                         }));
        return;
    }
    // The question at the campsite is LANG 171, on a floor it is 170. A player who dies only after
    // this was asked is not checked again here.
    AlertManager::ShowModal(LANG(cave->CurFloorNum() == 0 ? 171 : 170), ZRCallBackVoid([self, callback] {
                                if (auto v = Alive(self)) v->EnterNextFloor(callback);
                                else if (callback) callback(false);
                            }),
                            ZRCallBackVoid([callback] {
                                if (callback) callback(false);
                            }));
}

// Asks the server for the next floor and shows it. Floor number, map and tiles all come with the
// reply; nothing is counted up here.
void EndlessCaveSceneCtrl::EnterNextFloor(const Flow::Callback& callback) {
    auto self = Self();
    RpcClient::inst()->RpcWait(
        kEnterNextFloor, eng::Json::object(),
        [self, callback](const eng::Json& reply) {
            auto v = Alive(self);
            if (!v) {
                if (callback) callback(false);
                return;
            }
            // A reply that cannot be applied keeps the shown floor.
            if (!Cave()->RefreshCurFloorData(reply)) {
                eng::log::error(std::string(kEnterNextFloor) + ": the reply does not apply");
                if (callback) callback(false);
                return;
            }
            // Answered while the old map still exists, since the flow belongs to one of its units.
            // Only then is the map unloaded and the new one shown.
            if (callback) callback(true);
            if (auto map = Dialogs::TilemapDialog()) map->Unload();
            v->ShowAdvCurrentMap(CaveMapId());
        },
        [callback](const std::string& error) {
            if (callback) callback(false);
            eng::log::error(std::string(kEnterNextFloor) + " failed: " + error);
        });
}

// The delegate itself is kept after the removal, so AddAwardBoxFlow can register the same one
// again. Calling this twice does no harm to the listeners of others.
void EndlessCaveSceneCtrl::RemoveBoxTipsRefresher() {
    if (!boxTipsRefresher_) return;
    if (auto map = Dialogs::TilemapDialog()) map->onItemChanged.RemoveListener(boxTipsRefresher_);
}

// Gives the box its three looks and keeps its text up to date. The campsite has no box.
void EndlessCaveSceneCtrl::AddAwardBoxFlow() {
    if (Cave()->CurFloorNum() < 1) return;
    auto box = CaveItem(ItemText(ItemId::EndlessCaveBox));
    if (!box) return;
    const std::string itemId = box->ItemId();
    // Both closed looks share one action: OnTriggerBox decides by itself whether it previews or
    // claims. The rows differ only in what is shown, with "3" for a cleared floor.
    auto open = ItemStep(box, [](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>&,
                                 const Flow::Callback& done) { v.OnTriggerBox(done); });
    AddItemFlow(*box, RowFlow(itemId), FlowTrigger::Target, [self = Self()] {
        auto v = Alive(self);
        return v && !Cave()->BoxIsOpen() && v->GetSurplusResNum() > 0;
    }, open);
    AddItemFlow(*box, RowFlow(itemId, "3"), FlowTrigger::Target, [self = Self()] {
        auto v = Alive(self);
        return v && !Cave()->BoxIsOpen() && v->GetSurplusResNum() == 0;
    }, open);
    // The opened box has nothing left to do but renew its text, so the flow is answered first.
    AddItemFlow(*box, RowFlow(itemId, "2"), FlowTrigger::AutoOnce, [] { return Cave()->BoxIsOpen(); },
                ItemStep(box, [](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>&, const Flow::Callback& done) {
                    if (done) done(true);
                    v.RefreshAwardBoxTips();
                }));
    box->Refresh();
    RefreshAwardBoxTips();
    auto map = Dialogs::TilemapDialog();
    if (!map) return;
    // Every floor display comes here: one refresher per view, not one per floor.
    if (!boxTipsRefresher_)
        boxTipsRefresher_ = eng::Delegate<void()>([self = Self()] {
            if (auto v = Alive(self)) v->RefreshAwardBoxTips();
        });
    // Removed and then added, so that there is one registration however many floors have been
    // shown; the map dialog stays the same from floor to floor.
    map->onItemChanged.RemoveListener(boxTipsRefresher_);
    map->onItemChanged.AddListener(boxTipsRefresher_);
}

// Claims the floor's award, or shows what has been collected while tiles are left. A dead player
// gets the revival offer instead.
void EndlessCaveSceneCtrl::OnTriggerBox(const Flow::Callback& callback) {
    auto cave = Cave();
    if (cave->IsPlayerDead()) {
        CheckPlayerState(false, false, true);
        if (callback) callback(false);
        return;
    }
    // With 5 tiles left and 3 cleared the collected awards are shown as a preview; with none
    // cleared there is only a message. The step is not done in either case, so the box can be used
    // again.
    if (GetSurplusResNum() >= 1) {
        int cleared = 0;
        for (const auto& [id, tile] : cave->CurFloorCaveTileDataDic()) {
            (void)id;
            if (tile && tile->TileType() != TileType::Mine && !tile->IsVisible()) ++cleared;
        }
        if (cleared > 0) {
            AwardData::List preview = cave->ClumpAwardList();
            AwardReceiveDialog::Show(LANG(166), preview, true);
        } else {
            AlertManager::ShowMini(LANG(165));
        }
        if (callback) callback(false);
        return;
    }
    auto self = Self();
    RpcClient::inst()->RpcWait(
        kGetBoxAward, eng::Json::object(),
        [self, callback](const eng::Json& reply) {
            auto v = Alive(self);
            if (!v) {
                if (callback) callback(false);
                return;
            }
            namespace cave_cmd = endless_cave_commands;
            // The gain goes with the open box: a refresh that fails applies neither.
            if (!Cave()->RefreshCurFloorData(reply)) {
                eng::log::error(std::string(kGetBoxAward) + ": the reply does not apply");
                if (callback) callback(false);
                return;
            }
            // Stays null when the gain cannot be read. The claim itself has succeeded by then, so
            // the step goes on without the dialog.
            std::shared_ptr<AwardReceiveDialog> dialog;
            // A gain that is no map reads as an empty one: it is not shown.
            const bool readable = reply.is_object() && reply.contains(cave_cmd::kAddRes) &&
                                  reply[cave_cmd::kAddRes].is_object();
            ResourceResultPtr added =
                readable ? ResourceSystem::DeserializeResourceByNetRst(reply[cave_cmd::kAddRes], false) : nullptr;
            if (added) {
                AwardData::List awards = AwardData::Parse(added, "addResource");
                dialog = AwardReceiveDialog::Show(LANG(167), awards, false);
            } else {
                eng::log::warning(std::string(kGetBoxAward) + ": the reply's \"addRes\" does not parse");
            }
            if (callback) callback(true);
            v->RefreshAwardBoxTips();
            // On a boss floor the open box does not open the way, so the entrance plays nothing
            // here; RemoveBoss shows it later.
            auto opened = [self] {
                auto w = Alive(self);
                if (!w || Cave()->NeedKillBoss()) return;
                AlertManager::ShowMini(LANG(168));
                w->PlayEntranceOpening();
            };
            // The opening waits until the award dialog is closed, as it would otherwise play
            // behind it. Without a dialog it starts at once.
            if (dialog) dialog->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler(opened));
            else opened();
        },
        [callback](const std::string& error) {
            eng::log::error(std::string(kGetBoxAward) + " failed: " + error);
            if (callback) callback(false);
        });
}

void EndlessCaveSceneCtrl::PlayEntranceOpening() {
    auto entrance = CaveItem(ItemText(ItemId::EndlessCaveGoToNextFloor));
    if (!entrance || !entrance->gameObject) return;
    // The open box is what shows the entrance: its look comes before the effect.
    entrance->Refresh();
    eng::CanvasGroup* group = nullptr;
    // The entrance's own particles are made invisible while the opening effect plays and are faded
    // in after it. Without particles the reference stays empty and only the effect is shown.
    if (auto* particles = entrance->gameObject->get_in_children<eng::ParticleSystem>(true)) {
        eng::SceneObject& owner = particles->owner();
        group = owner.get<eng::CanvasGroup>();
        if (!group) group = &owner.add<eng::CanvasGroup>();
        group->alpha = 0;
    }
    eng::Ref<eng::SceneObject> effect =
        ParticleEffectPlayCtrl::AddGameObjectChild(entrance->content(), kEntranceOpenEffect, -1, "", false);
    if (effect)
        if (auto* rect = effect->get<eng::LayoutRect>()) rect->set_anchored_position({0, 0});
    eng::Ref<eng::CanvasGroup> groupRef(group);
    // Capturing this is possible because After calls the function only while the view is alive.
    After(kEntranceOpenSeconds, [this, effect, groupRef] {
        if (effect) eng::destroy_now(*effect);
        if (groupRef) tweens_.push_back(eng::tween::fade(*groupRef, 1, 0.2f));
    });
}

// Adds the boss's two flows, both of which need the open box: the choice while it lives, and its
// removal once it is killed but still visible. The removal makes it invisible, which in turn lets
// the entrance's first condition hold.
void EndlessCaveSceneCtrl::AddBossFlow() {
    auto cave = Cave();
    if (cave->CurFloorNum() < 1 || !cave->NeedKillBoss() || !cave->BossData()) return;
    auto boss = CaveItem(kBossItem);
    if (!boss) return;
    const std::optional<std::string>& bossItem = cave->BossData()->ItemId();
    const std::string itemId = bossItem ? *bossItem : "";
    AddItemFlow(*boss, RowFlow(itemId, "1"), FlowTrigger::Target,
                [] {
                    auto c = Cave();
                    return c->NeedKillBoss() && c->BoxIsOpen() && !c->BossIsKilled();
                },
                ItemStep(boss, [](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>&, const Flow::Callback& done) {
                    // The boss record is read at the moment of the step, because replies replace
                    // it after the flow was added.
                    v.ShowBattleChoice(Cave()->BossData(), done);
                }));
    AddItemFlow(*boss, RowFlow(itemId, "1"), FlowTrigger::AutoOnce,
                [] {
                    auto c = Cave();
                    return c->NeedKillBoss() && c->BoxIsOpen() && c->BossIsKilled() && c->BossIsVisible();
                },
                ItemStep(boss, [](EndlessCaveSceneCtrl& v, const std::shared_ptr<TileUnitItem>& unit,
                                  const Flow::Callback& done) { v.RemoveBoss(unit, done); }));
    boss->Refresh();
}

// Removes a killed boss in steps: the defeat effect, the request, the fading of the boss, the
// change from seal to halo at the entrance, and last the reply. Applying the reply last keeps the
// boss visible in the module, and so the entrance closed, until the player has seen it open.
void EndlessCaveSceneCtrl::RemoveBoss(const std::shared_ptr<TileUnitItem>& boss, const Flow::Callback& done) {
    const std::string mask = OpenMask();
    auto self = Self();
    std::weak_ptr<TileUnitItem> weakBoss = boss;
    // Every end closes the mask: the reply, the error, or the view left.
    auto finish = [self, mask, done](const eng::Json& reply) {
        auto v = Alive(self);
        const bool applied = v && Cave()->RefreshCurFloorData(reply);
        if (v && !applied) eng::log::error(std::string(kHideBoss) + ": the reply does not apply");
        if (done) done(applied);
        if (v) v->CloseMask(mask);
    };
    auto hide = [self, weakBoss, mask, done, finish] {
        auto v = Alive(self);
        if (!v) {
            if (done) done(false);
            return;
        }
        RpcClient::inst()->RpcWait(
            kHideBoss, eng::Json::object(),
            [self, weakBoss, finish](const eng::Json& reply) {
                auto w = Alive(self);
                // The flow must get its answer on each early return, so they all go through finish
                // instead of just leaving.
                if (!w) return finish(reply);
                w->FadeContent(weakBoss.lock(), 0, 0.2f, nullptr);
                w->After(0.2f, [self, reply, finish] {
                    auto x = Alive(self);
                    auto entrance = CaveItem(ItemText(ItemId::EndlessCaveGoToNextFloor));
                    eng::SceneObject* content = entrance ? entrance->content() : nullptr;
                    // Seal and halo are found by the names of the entrance's children. If one is
                    // missing or has no CanvasGroup, the change is skipped and the reply is
                    // applied at once.
                    eng::Transform* seal = content ? content->transform().find("SealEffect") : nullptr;
                    eng::Transform* halo = content ? content->transform().find("HaloEffect") : nullptr;
                    auto* sealGroup = seal ? seal->owner().get<eng::CanvasGroup>() : nullptr;
                    auto* haloGroup = halo ? halo->owner().get<eng::CanvasGroup>() : nullptr;
                    if (!x || !sealGroup || !haloGroup) return finish(reply);
                    // The halo stays hidden while the seal fades for 0.2 seconds and then fades in
                    // for another 0.2, so the two are not seen together.
                    seal->owner().set_active(true);
                    halo->owner().set_active(false);
                    eng::Ref<eng::CanvasGroup> haloRef(haloGroup);
                    auto out = eng::tween::fade(*sealGroup, 0, 0.2f);
                    out->on_complete([self, haloRef, reply, finish] {
                        auto y = Alive(self);
                        if (!y || !haloRef) return finish(reply);
                        haloRef->owner().set_active(true);
                        auto in = eng::tween::fade(*haloRef, 1, 0.2f);
                        in->on_complete([reply, finish] { finish(reply); });
                        y->tweens_.push_back(in);
                    });
                    x->tweens_.push_back(out);
                });
            },
            [self, mask, done](const std::string& error) {
                eng::log::error(std::string(kHideBoss) + " failed: " + error);
                if (auto w = Alive(self)) w->CloseMask(mask);
                if (done) done(false);
            });
    };
    eng::SceneObject* content = boss ? boss->content() : nullptr;
    // Without content there is nothing to play the effect on, and the request goes out directly.
    if (!content) {
        hide();
        return;
    }
    auto* player = content->get<ParticleEffectPlayCtrl>();
    if (!player) player = &content->add<ParticleEffectPlayCtrl>();
    // The request is sent as the effect's completion callback, so the boss is not hidden before
    // its defeat has been shown.
    player->PlayOnce(kBossDefeatEffect, ZRCallBackVoid(hide));
}
