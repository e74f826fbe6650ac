/*
 * Shows one ladder player on a numbered unit of the arena tile map and plays the walks before and
 * after a battle. The unit's item id is the player's 1-based position: OnInit turns it into a
 * record, OnShown builds the wrapper, and RefreshShow fills both from the module's current list. A
 * walk re-parents the card group, and sometimes the avatar slot, and tweens it to its new parent's
 * origin while a coroutine keeps the animators facing the right way. Late answers and walk endings
 * hold the figure weakly, since a map reload can remove it first. A small rank label closes the
 * code.
 */
#include "modes/arena/ArenaPlayerFlowItem.h"

#include <cmath>

#include "cards/CardGroupHelper.h"
#include "cards/CardGroupManager.h"
#include "cards/CardHeroModel.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "flow/core/Flow.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "modes/adventure/AdvLocalPlayerCtrl.h"
#include "modes/adventure/AdvPlayerExtraUICtrl.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileAnimator.h"
#include "modes/arena/ArenaChallengeDialogs.h"
#include "modes/arena/ArenaModule.h"
#include "modes/arena/ArenaUi.h"
#include "player/AdvPlayerData.h"
#include "player/Player.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"

namespace {

// The boards drawn behind a walker, in this order.
constexpr const char* kArenaBoardTags[] = {"ArenaBattleRecord", "ArenaShop", "ArenaMission", "ArenaRank"};

// Null while the tile map dialog is not there as well as for an unknown id, so callers check the
// result.
std::shared_ptr<TileUnitItem> ArenaUnitAt(const std::string& itemId) {
    auto dialog = Dialogs::TilemapDialog();
    return dialog ? dialog->GetMapItemByItemId(itemId) : nullptr;
}

// Units are named after list positions: the third player of the list has position 3 and stands on
// unit "3". Position 0 means the player is not listed and gives null.
std::shared_ptr<TileUnitItem> ArenaUnitOf(const std::string& pid) {
    auto module = arena_ui::Module();
    const int pos = module ? module->GetPlayerPosIndex(pid) : 0;
    return pos > 0 ? ArenaUnitAt(std::to_string(pos)) : nullptr;
}

// Takes null, so the result of ArenaUnitOf can be passed straight in and one check of the figure
// covers both lookups.
std::shared_ptr<ArenaPlayerFlowItem> ArenaFigureOn(const std::shared_ptr<TileUnitItem>& unit) {
    if (!unit || !unit->gameObject) return nullptr;
    return HotGameObjectExt::GetHotComponentInChildren<ArenaPlayerFlowItem>(*unit->gameObject, false);
}

// Siblings draw in order on a canvas, so the first one lies behind the rest.
void ArenaDrawBehind(const std::shared_ptr<TileUnitItem>& unit) {
    if (unit && unit->transform) unit->transform->set_as_first_sibling();
}

// Each call takes the first place from the one before, so later calls end up further back. With
// all units present under one parent the order from the back is ArenaRank, ArenaMission,
// ArenaShop, ArenaBattleRecord, then the target.
void ArenaDrawTargetAndBoardsBehind(const std::shared_ptr<TileUnitItem>& target) {
    ArenaDrawBehind(target);
    for (const char* tag : kArenaBoardTags) ArenaDrawBehind(ArenaUnitAt(tag));
}

// Re-parented keeping its place on screen, as the last child.
void ArenaMoveUnder(eng::SceneObject* go, eng::Transform* parent) {
    if (!go || !parent) return;
    go->transform().set_parent(parent, true);
    go->transform().set_as_last_sibling();
}

// A unit without a layout rect counts as standing at (0, 0).
eng::Vec2 ArenaAnchored(const TileUnitItem& unit) {
    eng::LayoutRect* r = unit.gameObject ? eng::LayoutRect::of(*unit.gameObject) : nullptr;
    return r ? r->anchored_position() : eng::Vec2{};
}

float ArenaDistance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Null when no map stands; ChangeMoveAnimParam turns a null tile into direction (0, 0).
ZRTMTile* ArenaTileOf(const TileUnitItem& unit) {
    ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
    return map ? map->GetTile(unit.location()) : nullptr;
}

// The first animator at or below `go`; none when there is none.
eng::Ref<eng::Animator> ArenaFirstAnimator(eng::SceneObject& go) {
    if (auto* a = go.get<eng::Animator>()) return eng::Ref<eng::Animator>(a);
    return eng::Ref<eng::Animator>(go.get_in_children<eng::Animator>(true));
}

// Walks `walker` to (0, 0) of its parent in `distance` / 800 s, linear; the
// ending runs once, at the completion or when the walk is killed.
void ArenaWalk(eng::SceneObject* walker, float distance, std::function<void()> ending) {
    // Both tween callbacks copy `end`, but the copies share this one function object, so whichever
    // fires first uses it up for the other.
    auto once = std::make_shared<std::function<void()>>(std::move(ending));
    auto end = [once] {
        if (!*once) return;
        // Emptied before it runs, so an ending that itself kills the tween finds nothing left to
        // run.
        auto run = std::move(*once);
        *once = nullptr;
        run();
    };
    eng::LayoutRect* rect = walker ? eng::LayoutRect::of(*walker) : nullptr;
    // With nothing to move, the ending runs at once, inside this call, so a caller waiting for it
    // is not left hanging.
    if (!rect) {
        end();
        return;
    }
    // The duration comes from the distance handed in, not from the walker's own offset, so two
    // walkers given the same distance arrive together. A distance of 400 takes 0.5 s.
    auto walk = eng::tween::anchored(*rect, {0, 0}, distance / ArenaPlayerFlowItem::kWalkSpeed);
    walk->set_ease(eng::tween::Ease::Linear);
    walk->on_complete(end);
    walk->on_kill(end);
}

void ArenaSetDirection(const eng::Ref<eng::Animator>& animator, float vertical, float horizontal) {
    if (!animator) return;
    animator->set_float("vertical", vertical);
    animator->set_float("horizontal", horizontal);
}

}  // namespace

void ArenaPlayerFlowItem::RegisterMembers(eng::rt::ClassBuilder<ArenaPlayerFlowItem>& c) { (void)c; }

// The 1-based list position in the unit's item id: "3" gives 3. No unit, text that does not parse,
// and numbers below 1 such as "0" all end in the logged error and nullopt.
std::optional<int> ArenaPlayerFlowItem::PosIndex() const {
    const std::string tag = unit() ? unit()->ItemId() : std::string();
    try {
        const int32_t pos = eng::cs::parse_int32(tag);
        if (pos >= 1) return pos;
    } catch (const std::exception&) {
    }
    eng::log::error("arena figure: the unit tag \"" + tag + "\" is no position");
    return std::nullopt;
}

// Finds the record and starts listening. A figure without module, position or record hides itself
// and never registers, and the other methods take a null arenaPlayerData as the sign of that.
void ArenaPlayerFlowItem::OnInit() {
    auto module = arena_ui::Module();
    const std::optional<int> pos = PosIndex();
    if (!module || !pos) {
        if (gameObject) gameObject->set_active(false);
        return;
    }
    const auto& list = module->ArenaPlayerInfoList();
    // The position is 1-based, the vector 0-based. Position 8 in a list of seven leaves the record
    // null, and the figure hides below.
    if (static_cast<size_t>(*pos) <= list.size()) arenaPlayerData = list[static_cast<size_t>(*pos - 1)];
    if (!arenaPlayerData) {
        if (gameObject) gameObject->set_active(false);
        return;
    }
    // The event outlives the figure, so the handler holds it weakly and does not keep it alive.
    std::weak_ptr<ArenaPlayerFlowItem> weak = std::static_pointer_cast<ArenaPlayerFlowItem>(shared_from_this());
    using Handler = BattleLogic::Event<>::Handler;
    // Registered under this object and a method key, so that StopListening can name the same
    // handler later without having this lambda.
    module->OnLocalPlayerDataUpdate.AddListener(Handler::with_identity(
        this, Handler::method_key(&ArenaPlayerFlowItem::OnLocalPlayerDataUpdate),
        [weak] {
            if (auto s = weak.lock(); s && !IsNone(s)) s->OnLocalPlayerDataUpdate();
        },
        "OnLocalPlayerDataUpdate"));
    listening = true;
}

void ArenaPlayerFlowItem::OnShown() {
    if (!arenaPlayerData || !transform) return;
    // The unit made its runners hidden; a figure with an entry shows.
    gameObject->set_active(true);
    // A new wrapper for each show. RefreshShow also uses its identity to tell whether a deck
    // answer still belongs to the current show.
    wrapper = UIWrapper::UIWrapper_ArenaPlayerMapItem::CreateWrapper(transform.get());
    if (wrapper->GO_Map_Portal) set_content(HotGameObjectExt::RequireHotComponent<UIBase>(*wrapper->GO_Map_Portal));
    RefreshShow();
}

// May come before OnShown has made the wrapper; RefreshShow then returns without drawing.
void ArenaPlayerFlowItem::OnEnable() {
    if (arenaPlayerData) RefreshShow();
}

// Redraws the whole figure from the record and can run repeatedly, so it clears what an earlier
// run loaded. Three outcomes: the local player shows the cat or the own deck, a top-seven opponent
// an avatar with its rank, any other opponent an avatar plus a deck that arrives later.
void ArenaPlayerFlowItem::RefreshShow() {
    if (!arenaPlayerData) {
        if (gameObject) gameObject->set_active(false);
        return;
    }
    if (!wrapper) return;
    auto module = arena_ui::Module();
    if (!module) return;
    const auto local = module->LocalArenaPlayerData();
    const size_t C = module->ArenaPlayerInfoList().size();
    const bool isLocal = arenaPlayerData->IsLocalPlayer();
    arena_ui::SetShown(wrapper->Text_ChallengeCountText, isLocal);
    // Shows what is left over the total: 10 challenges with 3 used reads "7/10" after the language
    // text.
    if (isLocal && local)
        arena_ui::SetText(wrapper->Text_ChallengeCountText,
                          LANG(202) + std::to_string(local->TodayTotalChallengeCount() - local->TodayChallengeUsedCount()) +
                              "/" + std::to_string(local->TodayTotalChallengeCount()));
    arena_ui::SetShown(wrapper->GO_Map_Portal, C != 7);
    cardContainerList = {wrapper->GO_Card1, wrapper->GO_Card2, wrapper->GO_Card3, wrapper->GO_Card4, wrapper->GO_Card5};
    // Without this a second refresh would load new models on top of the old ones.
    for (const auto& slot : cardContainerList)
        if (slot) LogicUtils::ClearAllOldContents(slot->transform());
    // Hidden first and shown again only in the local top-seven case, so a player who dropped out
    // of it loses the cat.
    arena_ui::SetShown(wrapper->GO_Map_Cat01, false);
    // Both must hold: rank 5 in a list of eight players still gets the deck view.
    const bool topSeven = arenaPlayerData->CurRankNum() <= 7 && C == 7;

    if (isLocal) {
        if (topSeven) {
            arena_ui::SetShown(wrapper->GO_Map_Cat01, true);
            return;
        }
        // The own deck is at hand in the manager, so the slots fill at once; an opponent's deck
        // has to be asked for below.
        std::shared_ptr<CardGroupModel> deck;
        if (CardGroupManager::inst().dicGroups().TryGetValue(arenaPlayerData->DefenseCardgroupNum(), deck) && deck)
            FillSlots(deck->Heros);
        else
            eng::log::error("arena figure: no own deck " + std::to_string(arenaPlayerData->DefenseCardgroupNum()));
        return;
    }

    // A refresh again (the object enabled again) replaces the avatar.
    if (wrapper->GO_AdvPlayerContainer) LogicUtils::ClearAllOldContents(wrapper->GO_AdvPlayerContainer->transform(), true);
    std::shared_ptr<AdvLocalPlayerCtrl> avatar;
    if (wrapper->GO_AdvPlayerContainer)
        avatar = AdvLocalPlayerCtrl::Show(std::make_shared<AdvPlayerData>(Player(arenaPlayerData->PlayerInfo())),
                                          wrapper->GO_AdvPlayerContainer->transform(), false, {});
    if (avatar && avatar->gameObject) {
        // On a standing tile map the avatar's start puts it into the map's
        // sprite layer; the figure draws and walks it in its own slot.
        eng::Transform& slot = wrapper->GO_AdvPlayerContainer->transform();
        if (avatar->gameObject->transform().parent() != &slot) avatar->gameObject->transform().set_parent(&slot, false);
        if (eng::LayoutRect* r = eng::LayoutRect::of(*avatar->gameObject)) r->set_anchored_position({0, 0});
        // Lets clicks pass through the avatar to what lies under it.
        avatar->gameObject->require<eng::CanvasGroup>().blocks_raycasts = false;
    }
    // Top-seven opponents show no deck, so no request goes out. Rank 1 stands at scale 1.2, ranks
    // 2 to 7 at 1, everyone outside this view at 1.5.
    if (topSeven) {
        if (avatar && avatar->ExtraUiCtrl()) avatar->ExtraUiCtrl()->ShowArenaRankNum(arenaPlayerData->CurRankNum());
        const float s = arenaPlayerData->CurRankNum() == 1 ? 1.2f : 1.f;
        if (avatar && avatar->transform) avatar->transform->set_local_scale({s, s, s});
        return;
    }
    if (avatar && avatar->transform) avatar->transform->set_local_scale({1.5f, 1.5f, 1.5f});
    std::weak_ptr<ArenaPlayerFlowItem> weak = std::static_pointer_cast<ArenaPlayerFlowItem>(shared_from_this());
    // Remembers which show asked. OnShown replaces the wrapper, so an answer to an earlier show no
    // longer matches and is dropped.
    std::weak_ptr<UIWrapper::UIWrapper_ArenaPlayerMapItem> shownWith = wrapper;
    CardGroupHelper::GetOthersCardGroupByNum(
        arenaPlayerData->PlayerInfo().PlayerID, arenaPlayerData->DefenseCardgroupNum(),
        [weak, shownWith](std::optional<std::string> error, std::shared_ptr<CardGroupModel> group) {
            auto self = weak.lock();
            // A reloaded map or a later show drops the answer.
            if (!self || IsNone(self) || self->wrapper != shownWith.lock()) return;
            if (error) {
                arena_ui::ToastText(*error);
                return;
            }
            if (group) self->FillSlots(group->Heros);
        });
}

// Hero i goes to slot i; a null hero or a failed load leaves its slot empty and does not shift the
// others. Expects slots already cleared by RefreshShow, which also sets cardContainerList.
void ArenaPlayerFlowItem::FillSlots(const std::vector<std::shared_ptr<CardHeroModel>>& heroes) {
    if (heroes.size() > cardContainerList.size())
        eng::log::error("arena figure: a deck of " + std::to_string(heroes.size()) + " heroes, those past the fifth left out");
    for (size_t i = 0; i < heroes.size() && i < cardContainerList.size(); ++i) {
        const auto& slot = cardContainerList[i];
        if (!slot || !heroes[i]) continue;
        eng::Ref<eng::SceneObject> model = LogicUtils::LoadContent(heroes[i]->map_ani_path(), slot->transform());
        if (!model) continue;
        // Keeps the model's image from catching clicks meant for the figure.
        if (eng::Image* image = model->get_in_children<eng::Image>(true)) image->raycast_target = false;
    }
}

// The module may have put a new record object in the list, so the record is read again by position
// before redrawing. Other players' figures ignore the event; a position past the end keeps the old
// record.
void ArenaPlayerFlowItem::OnLocalPlayerDataUpdate() {
    if (!arenaPlayerData || !arenaPlayerData->IsLocalPlayer()) return;
    auto module = arena_ui::Module();
    const std::optional<int> pos = PosIndex();
    if (!module || !pos) return;
    const auto& list = module->ArenaPlayerInfoList();
    if (static_cast<size_t>(*pos) <= list.size()) arenaPlayerData = list[static_cast<size_t>(*pos - 1)];
    RefreshShow();
}

// Opens the own-deck dialog for the local player and the challenge dialog for others. The flow
// step ends right away, without waiting for the dialog to close.
void ArenaPlayerFlowItem::Begin() {
    if (arenaPlayerData) {
        if (arenaPlayerData->IsLocalPlayer()) ArenaMyCardGroupDialog::Show(arenaPlayerData);
        else ArenaChallengeDialogCtrl::Show(arenaPlayerData);
    }
    End();
}

// Does nothing on a second call or when OnInit never registered. Removal goes by the object and
// method key, so the empty lambda only fills the parameter.
void ArenaPlayerFlowItem::StopListening() {
    if (!listening) return;
    listening = false;
    using Handler = BattleLogic::Event<>::Handler;
    if (auto module = arena_ui::Module())
        module->OnLocalPlayerDataUpdate.RemoveListener(Handler::with_identity(
            this, Handler::method_key(&ArenaPlayerFlowItem::OnLocalPlayerDataUpdate), [] {}, ""));
}

void ArenaPlayerFlowItem::OnDispose() {
    StopListening();
    // Not FlowBaseItem's: the figure does not end a flow as it goes.
    UIBase::OnDispose();
}

// ---------------------------------------------------------------- walks

std::pair<float, float> ArenaPlayerFlowItem::Direction(const ZRTMTile& myTile, const ZRTMTile& targetTile) {
    // Reduces a difference to -1, 0 or 1. Going from row 4, column 2 to row 1, column 2 gives
    // vertical -1, horizontal 0.
    auto sign = [](int v) { return static_cast<float>((v > 0) - (v < 0)); };
    return {sign(targetTile.row() - myTile.row()), sign(targetTile.column() - myTile.column())};
}

// Never finishes by itself: Rest or the next StartDirections has to stop it. The animators come by
// value, so later changes to cardHeroAnimatorList do not reach a running loop.
eng::Routine ArenaPlayerFlowItem::ChangeMoveAnimParam(eng::Ref<eng::Animator> advPlayerAnimator,
                                                      std::vector<eng::Ref<eng::Animator>> animators, ZRTMTile* myTile,
                                                      ZRTMTile* targetTile) {
    // The tiles do not move during a walk: the values are read once.
    const auto [vertical, horizontal] =
        myTile && targetTile ? Direction(*myTile, *targetTile) : std::pair<float, float>{0, 0};
    while (true) {
        // Written anew each frame; ArenaSetDirection skips an animator whose reference is empty.
        ArenaSetDirection(advPlayerAnimator, vertical, horizontal);
        for (const auto& animator : animators) ArenaSetDirection(animator, vertical, horizontal);
        co_await eng::next_frame();
    }
}

// At most one animator for each model in the slots, without empty references, so callers may use
// the results unchecked right away. Reads cardContainerList, so RefreshShow must have run.
std::vector<eng::Ref<eng::Animator>> ArenaPlayerFlowItem::SlotAnimators() const {
    std::vector<eng::Ref<eng::Animator>> out;
    for (const auto& slot : cardContainerList) {
        if (!slot) continue;
        for (int i = 0; i < slot->transform().child_count(); ++i)
            if (auto animator = ArenaFirstAnimator(slot->transform().child(i).owner())) out.push_back(animator);
    }
    return out;
}

// Stops the previous loop first, or two loops would write different directions to the same
// animators. Fill cardHeroAnimatorList before calling, because the coroutine takes its copy here.
void ArenaPlayerFlowItem::StartDirections(eng::Ref<eng::Animator> avatar, TileUnitItem& from, TileUnitItem& to) {
    StopCoroutine(directions);
    directions = StartCoroutine(ChangeMoveAnimParam(std::move(avatar), cardHeroAnimatorList, ArenaTileOf(from), ArenaTileOf(to)));
}

// The loop must stop before the resting direction (-1, -1) is set, or its next frame would
// overwrite it. Callers that walk only the cards pass an empty avatar.
void ArenaPlayerFlowItem::Rest(const eng::Ref<eng::Animator>& avatar) {
    StopCoroutine(directions);
    directions = {};
    if (avatar) {
        avatar->play("IDLE");
        ArenaSetDirection(avatar, -1, -1);
    }
    for (const auto& animator : cardHeroAnimatorList) {
        if (!animator) continue;
        animator->play("IDLE");
        ArenaSetDirection(animator, -1, -1);
    }
}

// Sends the local player's card group, without the avatar, to the opponent's figure. It stays
// parented there afterwards; PlayBattleFailAnim brings it back. `onAnimFinished` runs on the early
// exit too, so whatever follows the walk still happens.
void ArenaPlayerFlowItem::PlayChallengeAnim(const std::string& pid, Done onAnimFinished) {
    auto target = ArenaUnitOf(pid);
    auto figure = ArenaFigureOn(target);
    if (!arenaPlayerData || !arenaPlayerData->IsLocalPlayer() || !wrapper || !figure || !figure->wrapper || !unit()) {
        // Only the local player's figure is expected to walk here, so for any other the early exit
        // is silent.
        if (arenaPlayerData && arenaPlayerData->IsLocalPlayer())
            eng::log::error("arena challenge walk: no figure of " + pid + ", no walk");
        if (onAnimFinished) onAnimFinished();
        return;
    }
    ArenaDrawTargetAndBoardsBehind(target);
    eng::SceneObject* group = wrapper->GO_CardGroupContainer.get();
    // The group keeps its place on screen under the new parent, so its offset there is the way to
    // go, and walking to (0, 0) ends in the opponent's container.
    ArenaMoveUnder(group, figure->wrapper->GO_OtherCardContainer ? &figure->wrapper->GO_OtherCardContainer->transform() : nullptr);
    cardHeroAnimatorList = SlotAnimators();
    for (const auto& animator : cardHeroAnimatorList) animator->play("MOVE");
    // Units at (0, 0) and (300, 400) are 500 apart, which makes a walk of 0.625 s.
    const float d = ArenaDistance(ArenaAnchored(*target), ArenaAnchored(*unit()));
    StartDirections({}, *unit(), *target);
    std::weak_ptr<ArenaPlayerFlowItem> weak = std::static_pointer_cast<ArenaPlayerFlowItem>(shared_from_this());
    // The callback runs even when the figure has gone by then; only the resting pose needs it
    // alive.
    ArenaWalk(group, d, [weak, onAnimFinished] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->Rest({});
        if (onAnimFinished) onAnimFinished();
    });
}

// Moves both the cards and the avatar slot onto the figure of `pid`. Unlike PlayChallengeAnim it
// works for any player's figure, and PlayBattleFailAnim uses it for a beaten opponent.
void ArenaPlayerFlowItem::PlayChangePosAnim(const std::string& pid, Done onAnimFinished) {
    auto target = ArenaUnitOf(pid);
    auto figure = ArenaFigureOn(target);
    if (!wrapper || !figure || !figure->transform || !unit()) {
        eng::log::error("arena change of place: no figure of " + pid + ", no walk");
        if (onAnimFinished) onAnimFinished();
        return;
    }
    eng::SceneObject* group = wrapper->GO_CardGroupContainer.get();
    eng::SceneObject* avatarSlot = wrapper->GO_AdvPlayerContainer.get();
    ArenaMoveUnder(group, figure->transform.get());
    ArenaMoveUnder(avatarSlot, figure->transform.get());
    ArenaDrawTargetAndBoardsBehind(target);
    eng::Ref<eng::Animator> avatar = avatarSlot ? ArenaFirstAnimator(*avatarSlot) : eng::Ref<eng::Animator>();
    cardHeroAnimatorList = SlotAnimators();
    for (const auto& animator : cardHeroAnimatorList) animator->play("MOVE");
    if (avatar) avatar->play("MOVE");
    const float d = ArenaDistance(ArenaAnchored(*target), ArenaAnchored(*unit()));
    StartDirections(avatar, *unit(), *target);
    // The cards' ending is empty because the avatar's walk, with the same distance and so the same
    // duration, reports for both.
    ArenaWalk(group, d, [] {});
    std::weak_ptr<ArenaPlayerFlowItem> weak = std::static_pointer_cast<ArenaPlayerFlowItem>(shared_from_this());
    // The callback comes first here, and the figure is looked up only after it, so a callback that
    // removes the figure leaves nothing to put to rest.
    ArenaWalk(avatarSlot, d, [weak, avatar, onAnimFinished] {
        if (onAnimFinished) onAnimFinished();
        if (auto self = weak.lock(); self && !IsNone(self)) self->Rest(avatar);
    });
}

std::shared_ptr<TileUnitItem> ArenaPlayerFlowItem::UnitOf(const std::string& pid) { return ArenaUnitOf(pid); }

std::shared_ptr<ArenaPlayerFlowItem> ArenaPlayerFlowItem::On(const std::shared_ptr<TileUnitItem>& unit) {
    return ArenaFigureOn(unit);
}

// Plays the defeat for either side. An opponent's figure gets the marks and walks to the local
// player's place; the local player's cards, standing at the opponent since PlayChallengeAnim, walk
// home under white flags.
void ArenaPlayerFlowItem::PlayBattleFailAnim(Done onAnimFinished) {
    auto module = arena_ui::Module();
    if (!arenaPlayerData || !wrapper || !module || !unit()) {
        if (onAnimFinished) onAnimFinished();
        return;
    }
    // The mark removes itself after kDefeatMarkSeconds, so nobody has to keep a reference to it.
    auto mark = [](eng::SceneObject* on) {
        if (!on) return;
        eng::Ref<eng::SceneObject> m = LogicUtils::AddGameObjectChild(&on->transform(), kDefeatMark);
        if (!m) return;
        if (eng::LayoutRect* r = eng::LayoutRect::of(*m)) r->set_anchored_position({0, 120});
        HotBehaviour::Destroy(*m, kDefeatMarkSeconds);
    };
    // Returns the flag so that the caller can remove it; unlike the defeat mark it has no timer.
    auto flagOn = [](eng::Animator& animator) -> eng::Ref<eng::SceneObject> {
        eng::Ref<eng::SceneObject> flag = LogicUtils::AddGameObjectChild(&animator.owner().transform(), kWhiteFlag);
        if (flag)
            if (eng::LayoutRect* r = eng::LayoutRect::of(*flag)) r->set_anchored_position({0, 120});
        return flag;
    };
    if (!arenaPlayerData->IsLocalPlayer()) {
        eng::SceneObject* avatarSlot = wrapper->GO_AdvPlayerContainer.get();
        if (avatarSlot && avatarSlot->transform().child_count() > 0) mark(&avatarSlot->transform().child(0).owner());
        for (const auto& animator : SlotAnimators()) flagOn(*animator);
        // The place to walk to is the local player's unit, and the finish callback is handed on to
        // that walk.
        PlayChangePosAnim(Player::LocalPlayer().PlayerID(), std::move(onAnimFinished));
        return;
    }
    // The local player's avatar belongs to the tile map dialog, not to this figure, so the mark
    // goes there.
    auto dialog = Dialogs::TilemapDialog();
    if (dialog && dialog->LocalPlayerCtrl && dialog->LocalPlayerCtrl->animator && !IsNone(dialog->LocalPlayerCtrl->animator))
        mark(dialog->LocalPlayerCtrl->animator->gameObject.get());
    // Needed only for the walking direction; without this unit the cards still walk home, but no
    // direction loop starts.
    auto opponent = ArenaUnitOf(module->BeginBattlePid());
    eng::SceneObject* group = wrapper->GO_CardGroupContainer.get();
    eng::SceneObject* root = wrapper->gameObject.get();
    if (!group || !root) {
        if (onAnimFinished) onAnimFinished();
        return;
    }
    const float d = ArenaDistance({0, 0}, ArenaAnchored(*unit()));
    // Takes the group back from the opponent's container. Its place on screen is kept, so the walk
    // to (0, 0) below covers the way home.
    group->transform().set_parent(&root->transform(), true);
    group->transform().set_sibling_index(2);
    cardHeroAnimatorList.clear();
    for (int i = 0; i < group->transform().child_count(); ++i) {
        eng::Transform& slot = group->transform().child(i);
        for (int j = 0; j < slot.child_count(); ++j) {
            eng::Ref<eng::Animator> animator = ArenaFirstAnimator(slot.child(j).owner());
            if (!animator) continue;
            // The flag hangs under the animator's object, not directly under the slot, so the
            // inner loop's child count does not grow while it runs.
            if (auto flag = flagOn(*animator)) whiteFlagAnimGoList.push_back(flag);
            cardHeroAnimatorList.push_back(animator);
            animator->play("MOVE");
        }
    }
    // From the opponent to the own unit, the reverse of the challenge walk. Comes after the loop
    // because the coroutine copies the animators just gathered.
    if (opponent) StartDirections({}, *opponent, *unit());
    std::weak_ptr<ArenaPlayerFlowItem> weak = std::static_pointer_cast<ArenaPlayerFlowItem>(shared_from_this());
    // Reports first, then checks whether the figure still exists before resting the cards and
    // removing the flags.
    ArenaWalk(group, d, [weak, onAnimFinished] {
        if (onAnimFinished) onAnimFinished();
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        self->Rest({});
        // A flag may already be gone together with the model it hung on, hence the check on each
        // reference.
        for (const auto& flag : self->whiteFlagAnimGoList)
            if (flag) eng::destroy(*flag);
        self->whiteFlagAnimGoList.clear();
    });
}

// ---------------------------------------------------------------- rank label

void ArenaPlayerUI::RegisterMembers(eng::rt::ClassBuilder<ArenaPlayerUI>& c) {
    (void)c;
    // Exposes `data` as parameter 0 of the label; OnBind reads it from there.
    UIParamAttribute::Mark(0, &ArenaPlayerUI::data, "data");
}

void ArenaPlayerUI::OnCreate() {
    if (gameObject) wrapper = UIWrapper::UIWrapper_ArenaPlayerUI::BindValue(*gameObject);
}

// With the record, the wrapper or the text field missing, the label keeps the text it has.
void ArenaPlayerUI::OnBind() {
    if (data && wrapper && wrapper->rank != nullptr) wrapper->rank->set_content(std::to_string(data->CurRankNum()));
}
