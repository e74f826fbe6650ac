// The expedition map's flows, built in code once the map is shown: the
// battle tiles' battle, post-win and tap flows, the fountains, the
// teleporters and the shop unit. Every step completes exactly once; the
// steps hold the scene and the unit weakly, so a step outliving either
// fails instead of touching it.
#include <functional>
#include <memory>
#include <string>

#include "data/LogicCache.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/random.h"
#include "flow/FlowConditions.h"
#include "flow/FlowExtensions.h"
#include "flow/FlowItem.h"
#include "flow/core/Flow.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "framework/ZRTimer.h"
#include "modes/ModeViews.h"
#include "modes/expedition/ExpeditionAdventureSceneCtrl.h"
#include "modes/expedition/ExpeditionBattleInfoDialogCtrl.h"
#include "modes/expedition/ExpeditionBuffDialogs.h"
#include "modes/expedition/ExpeditionCardDialogs.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "net/RpcClient.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/overlays/MapItemUIs.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace {

using StepDone = Flow::Callback;
using WeakUnit = std::weak_ptr<TileUnitItem>;

// Only the buff tile waits this long before its win effect; PlayPostWinBuilding starts its effect
// at once.
constexpr float kPostWinDelay = 0.5f;
// Serves both as the length handed to the circle and as the wait before the next stage, so the two
// stay in step.
constexpr float kCircleSeconds = 2.0f;
constexpr float kFlagDelay = 0.5f;
constexpr float kCardDialogDelay = 1;
constexpr float kHealEffectSeconds = 2;
constexpr float kFountainEffectScale = 0.705f;
constexpr int kBattleFlowUi = 1;
constexpr int kFountainUi = 9;

// A step on the scene and its unit; it fails when either has gone.
template <class Act>
auto UnitStep(std::weak_ptr<ExpeditionAdventureSceneCtrl> self, WeakUnit weakUnit, Act act) {
    // Both pointers are locked when the step runs, not when the flow is built, and the locks last
    // until `act` returns, so neither object can be freed under it. A successful lock is not
    // enough, hence the IsNone tests too. From the call on, `act` owns `done` and has to complete
    // it on each of its paths.
    return [self = std::move(self), weakUnit = std::move(weakUnit), act = std::move(act)](const StepDone& done) {
        auto v = self.lock();
        auto u = weakUnit.lock();
        if (!v || IsNone(v) || !u || IsNone(u)) {
            if (done) done(false);
            return;
        }
        act(*v, u, done);
    };
}

// A flow with the look of row `index` of a map item; the id too unless
// `withId` is off. None when the item has no such row.
std::shared_ptr<Flow> ExpeditionRowFlow(const LogicCache::RowList& rows, size_t index, FlowTrigger trigger, int ui,
                                        bool withId = true) {
    // The size test stands before the indexing: asking for row 1 of a one-row item gives null
    // instead of reading past the end.
    if (!rows || rows->size() <= index || !(*rows)[index]) return nullptr;
    const ZRSqliteRow& row = *(*rows)[index];
    auto flow = std::make_shared<Flow>();
    if (withId)
        if (const std::string* id = row.Find("id")) flow->id = *id;
    // A column the row lacks leaves the flow's own default in place.
    if (const std::string* mark = row.Find("mark")) flow->name = *mark;
    if (const std::string* path = row.Find("path")) flow->image = *path;
    flow->trigger = trigger;
    flow->ui = ui;
    return flow;
}

// A null list counts as 0 rows, so callers test one number and need no separate null check.
size_t RowCount(const LogicCache::RowList& rows) { return rows ? rows->size() : 0; }

// A unit without a sprite yields an empty value, which still holds its place in the argument list
// it is put into.
eng::rt::Any SpriteArg(TileUnitItem& unit) {
    ZRTMSpriteImpl* sprite = unit.tmSprite();
    return sprite ? eng::rt::Any(eng::Ref<ZRTMSpriteImpl>(*sprite)) : eng::rt::Any();
}

// Plays the won tile's effect once on the unit's look; `played` runs when it
// has (a missing template plays for no time).
void PlayWinEffect(TileUnitItem& unit, std::function<void()> played) {
    // Throws rather than skipping the effect, because `played` carries the rest of the post-win
    // step. Both callers catch this and fail their step; a silent return would leave the flow
    // waiting.
    eng::SceneObject* look = unit.sprite();
    if (!look) throw eng::InvalidOperationError("tile " + std::to_string(unit.location()) + " shows no look");
    // The player component is added on the first win effect and reused later, so a look does not
    // collect several of them.
    ParticleEffectPlayCtrl* effects = look->get<ParticleEffectPlayCtrl>();
    if (!effects) effects = &look->add<ParticleEffectPlayCtrl>();
    effects->PlayOnce(ExpeditionAdventureSceneCtrl::kWinEffect, ZRCallBackVoid(std::move(played)));
}

// Runs `then` once the dialog has finished closing; a dialog that did not
// open fails the step at once.
void CompleteOnClose(const std::shared_ptr<HotBaseDialog>& dialog, const StepDone& done) {
    if (!dialog) {
        eng::log::error("Expedition: the pick dialog did not open");
        if (done) done(false);
        return;
    }
    // The handler copies `done`, since the caller's reference may be gone by the time the dialog
    // closes. Closing completes the step with true whether or not anything was picked; the award
    // state is read from the record, not from this result.
    dialog->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler([done] {
        if (done) done(true);
    }));
}

}  // namespace

// ---------------------------------------------------------------- battle tiles

std::shared_ptr<ExpeditionBattleTileInfo> ExpeditionAdventureSceneCtrl::RecordOf(const TileUnitItem& unit) const {
    // Records are keyed by the unit's location as decimal text, so a unit at location 412 is
    // looked up under "412".
    const std::string tileId = std::to_string(unit.location());
    auto it = battleTileInfoDic.find(tileId);
    if (it == battleTileInfoDic.end() || !it->second) {
        eng::log::warning("Expedition: no battle record for tile " + tileId);
        return nullptr;
    }
    return it->second;
}

// True just for the tile whose battle was won last, and only while isFromBattle is set. The
// post-win steps clear that flag before they open their pick, which turns this false again and
// keeps the sequence from starting a second time.
bool ExpeditionAdventureSceneCtrl::IsPostWin(const std::string& tileId) const {
    auto it = battleTileInfoDic.find(tileId);
    if (it == battleTileInfoDic.end() || !it->second) return false;
    const ExpeditionBattleTileInfo& record = *it->second;
    return record.IsKilled() && isFromBattle && lastKilledBattleId && *lastKilledBattleId == record.BattleId();
}

void ExpeditionAdventureSceneCtrl::ShowBattleTiles() {
    auto map = Dialogs::TilemapDialog();
    // A copy: a flow that runs at once may change the records.
    const TileRecords records = battleTileInfoDic;
    for (const auto& [tileId, record] : records) {
        if (!record) continue;
        std::shared_ptr<TileUnitItem> unit;
        try {
            // With no map dialog the unit stays null, and the record ends in the same warning as
            // one whose tile has no unit.
            if (map) unit = map->GetMapItemByTileId(eng::cs::parse_int32(tileId));
        } catch (const eng::Exception&) {
            // A tile id that is no number has no unit either.
        }
        if (!unit) {
            eng::log::warning("Expedition: tile " + tileId + " has no map unit; its flows are skipped");
            continue;
        }
        // Each builder finds the record again from the unit's location, so it needs the unit
        // alone. A type outside these three gets no flows but is still refreshed.
        switch (record->BattleType()) {
            case ExpeditionBattleType::Ordinary: AddExpeditionOrdinaryFlow(unit); break;
            case ExpeditionBattleType::Buff: AddExpeditionBuffFlow(unit); break;
            case ExpeditionBattleType::Building: AddExpeditionBuildingFlow(unit); break;
        }
        // Comes after the builder has added its flows, so the refresh works on the complete set.
        unit->Refresh();
    }
}

// The fight itself, shared by the three battle types: the buff and building builders call this
// first and then add what follows a win.
void ExpeditionAdventureSceneCtrl::AddExpeditionOrdinaryFlow(const std::shared_ptr<TileUnitItem>& unit) {
    auto record = unit ? RecordOf(*unit) : nullptr;
    if (!record) return;
    auto flow = ExpeditionRowFlow(LogicCache::GetMapItemListConfig(record->ItemId()), 0, FlowTrigger::Touch, kBattleFlowUi);
    if (!flow) {
        eng::log::warning("Expedition: map item " + record->ItemId() + " of tile " + record->TileId() +
                          " has no row; its flows are skipped");
        return;
    }
    auto self = Self();
    const std::string tileId = record->TileId();
    const std::string battleId = record->BattleId();
    // The record is looked up at each evaluation instead of being captured, so a kill or a
    // replaced record counts at once. When it is killed, this turns false and the fight flow gives
    // way to the post-win and tap flows.
    flow->condition([self, tileId] {
        auto v = self.lock();
        if (!v || IsNone(v)) return false;
        auto it = v->battleTileInfoDic.find(tileId);
        return it != v->battleTileInfoDic.end() && it->second && !it->second->IsKilled();
    });
    // Completes with true even when the scene has gone, unlike the steps made by UnitStep.
    flow->AppendCallback([self, tileId, battleId](const StepDone& done) {
        if (auto v = self.lock(); v && !IsNone(v)) v->OnExpeditionBattleTrigger(battleId, tileId);
        // The flow ends here; the battle starts from the dialog.
        if (done) done(true);
    });
    auto item = unit->AddFlow(flow);
    if (!item) return;
    WeakUnit weakUnit = unit;
    // Lets the enemy speak as the player comes near, checked on each update of the flow's item.
    // The unit is held weakly because a strong pointer in its own item's listener could keep it
    // alive for good.
    item->onUpdate.AddListener(UIBase::UpdateEvent::Handler([self, weakUnit, tileId](float) {
        auto v = self.lock();
        auto u = weakUnit.lock();
        if (!v || IsNone(v) || !u || IsNone(u)) return;
        auto it = v->battleTileInfoDic.find(tileId);
        if (it != v->battleTileInfoDic.end() && it->second) v->OnPlayerMoving(*u, *it->second);
    }));
}

void ExpeditionAdventureSceneCtrl::AddExpeditionBuffFlow(const std::shared_ptr<TileUnitItem>& unit) {
    auto record = unit ? RecordOf(*unit) : nullptr;
    if (!record) return;
    const LogicCache::RowList rows = LogicCache::GetMapItemListConfig(record->ItemId());
    // Row 0 dresses the post-win flow and row 1 the tap flow. The count is tested before the fight
    // flow is added, so an item that is too short gets no flows at all instead of a fight with no
    // way to its award.
    if (RowCount(rows) < 2) {
        eng::log::warning("Expedition: map item " + record->ItemId() + " of buff tile " + record->TileId() +
                          " has fewer than 2 rows; its flows are skipped");
        return;
    }
    AddExpeditionOrdinaryFlow(unit);
    auto self = Self();
    const std::string tileId = record->TileId();
    WeakUnit weakUnit = unit;

    auto postWin = ExpeditionRowFlow(rows, 0, FlowTrigger::AutoOnce, kBattleFlowUi);
    // Separates the two flows of a killed tile: this one needs the win to be the battle just
    // fought, while the tap flow accepts an older win.
    postWin->condition([self, tileId] {
        auto v = self.lock();
        return v && !IsNone(v) && v->IsPostWin(tileId);
    });
    postWin->AppendCallback(UnitStep(self, weakUnit, [](ExpeditionAdventureSceneCtrl& v, const std::shared_ptr<TileUnitItem>& u,
                                                        const StepDone& done) { v.PlayPostWinBuff(u, done); }));
    unit->AddFlow(postWin);

    auto tap = ExpeditionRowFlow(rows, 1, FlowTrigger::Target, kBattleFlowUi);
    // Holds from the kill until the award is taken. A player who closes the pick without choosing
    // leaves it true and can open the pick again from the tile.
    tap->condition([self, tileId] {
        auto v = self.lock();
        if (!v || IsNone(v)) return false;
        auto it = v->battleTileInfoDic.find(tileId);
        return it != v->battleTileInfoDic.end() && it->second && it->second->IsKilled() && !it->second->IsGetAward();
    });
    tap->AppendCallback(UnitStep(self, weakUnit, [](ExpeditionAdventureSceneCtrl& v, const std::shared_ptr<TileUnitItem>& u,
                                                    const StepDone& done) { v.OpenBuffPick(std::to_string(u->location()), done); }));
    unit->AddFlow(tap);
}

void ExpeditionAdventureSceneCtrl::AddExpeditionBuildingFlow(const std::shared_ptr<TileUnitItem>& unit) {
    auto record = unit ? RecordOf(*unit) : nullptr;
    if (!record) return;
    const LogicCache::RowList rows = LogicCache::GetMapItemListConfig(record->ItemId());
    // One row is enough here, unlike the buff tile, because the post-win and tap flows both take
    // their look from row 0.
    if (RowCount(rows) < 1) {
        eng::log::warning("Expedition: map item " + record->ItemId() + " of building tile " + record->TileId() +
                          " has no row; its flows are skipped");
        return;
    }
    AddExpeditionOrdinaryFlow(unit);
    auto self = Self();
    const std::string tileId = record->TileId();
    WeakUnit weakUnit = unit;
    // The in-progress mark, whenever one of the won building's flows shows.
    auto mark = [self, weakUnit, tileId] {
        auto v = self.lock();
        auto u = weakUnit.lock();
        if (!v || IsNone(v) || !u || IsNone(u)) return;
        auto it = v->battleTileInfoDic.find(tileId);
        if (it == v->battleTileInfoDic.end() || !it->second || it->second->IsGetAward()) return;
        u->ShowUI<MapItemUI_PlayImg>(MapItemUI_PlayImg::kPath,
                                     {std::string(kInProgressSprite), SpriteArg(*u), std::string("TOP")});
    };

    auto postWin = ExpeditionRowFlow(rows, 0, FlowTrigger::AutoOnce, kBattleFlowUi);
    postWin->condition([self, tileId] {
        auto v = self.lock();
        return v && !IsNone(v) && v->IsPostWin(tileId);
    });
    postWin->AppendCallback(UnitStep(self, weakUnit, [](ExpeditionAdventureSceneCtrl& v, const std::shared_ptr<TileUnitItem>& u,
                                                        const StepDone& done) { v.PlayPostWinBuilding(u, done); }));
    // The hook exists on FlowItem alone. If the cast gives null, the flow still works and just
    // shows no mark.
    if (auto item = std::dynamic_pointer_cast<FlowItem>(unit->AddFlow(postWin))) item->onShown = mark;

    auto tap = ExpeditionRowFlow(rows, 0, FlowTrigger::Target, kBattleFlowUi);
    // Stays true after the award is taken, unlike the buff tile's tap condition, so a finished
    // building still answers a tap. The step below then decides between the pick and a short
    // message.
    tap->condition([self, tileId] {
        auto v = self.lock();
        if (!v || IsNone(v)) return false;
        auto it = v->battleTileInfoDic.find(tileId);
        return it != v->battleTileInfoDic.end() && it->second && it->second->IsKilled();
    });
    tap->AppendCallback(UnitStep(self, weakUnit, [tileId](ExpeditionAdventureSceneCtrl& v, const std::shared_ptr<TileUnitItem>& u,
                                                          const StepDone& done) {
        // Read again at the tap: an award already taken shows the message and fails the step
        // without opening a dialog.
        auto it = v.battleTileInfoDic.find(tileId);
        if (it != v.battleTileInfoDic.end() && it->second && it->second->IsGetAward()) {
            AlertManager::ShowMini(LANG(468), 1.7f);
            if (done) done(false);
            return;
        }
        v.OpenCardPick(std::to_string(u->location()), done);
    }));
    if (auto item = std::dynamic_pointer_cast<FlowItem>(unit->AddFlow(tap))) item->onShown = mark;
}

void ExpeditionAdventureSceneCtrl::OpenBuffPick(const std::string& tileId, const StepDone& done) {
    CompleteOnClose(ExpeditionBuffSelectDialogCtrl::Show(tileId, this), done);
}

void ExpeditionAdventureSceneCtrl::OpenCardPick(const std::string& tileId, const StepDone& done) {
    CompleteOnClose(ExpeditionCardSelectDialogCtrl::Show(tileId, this), done);
}

// Runs mask, a 0.5 second wait, win effect, mask off, then the buff pick. `done` is handed along
// this chain and completes when the pick closes, or through `fail` when a stage breaks.
void ExpeditionAdventureSceneCtrl::PlayPostWinBuff(const std::shared_ptr<TileUnitItem>& unit, StepDone done) {
    const std::string mask = AlertManager::ShowLoading();
    auto self = Self();
    WeakUnit weakUnit = unit;
    const std::string tileId = std::to_string(unit->location());
    // Every way out closes the mask once.
    auto fail = [mask, done](const std::string& why) {
        eng::log::error("Expedition: the buff tile's post-win step failed: " + why);
        AlertManager::HideLoading(mask);
        if (done) done(false);
    };
    try {
        ZRTimer::Delay(kPostWinDelay, [self, weakUnit, tileId, mask, done, fail] {
            auto v = self.lock();
            auto u = weakUnit.lock();
            if (!v || IsNone(v) || !u || IsNone(u)) {
                fail("the scene or the tile went");
                return;
            }
            // This body runs from the timer, after the outer try has been left, so it needs a
            // catch of its own to turn a missing look into a failed step.
            try {
                PlayWinEffect(*u, [self, tileId, mask, done, fail] {
                    // The mask comes down before the scene is checked, so it closes even if the
                    // scene went while the effect played. The unit is not needed any more; its
                    // tile id is enough for the pick.
                    AlertManager::HideLoading(mask);
                    auto s = self.lock();
                    if (!s || IsNone(s)) {
                        if (done) done(false);
                        return;
                    }
                    // Cleared before the dialog opens: with the flag still set, IsPostWin would
                    // hold for this tile and the post-win flow could qualify again.
                    s->isFromBattle = false;
                    s->OpenBuffPick(tileId, done);
                });
            } catch (const std::exception& e) {
                fail(eng::exception_text(e));
            }
        });
    } catch (const std::exception& e) {
        // Failed, not thrown on: the runner must not be left waiting.
        fail(eng::exception_text(e));
    }
}

// The stages run as effect, circle for 2 seconds, point for 0.5, flag for 1, then the card pick,
// about 3.5 seconds after the effect ends. The lambdas are written last stage first because each
// one captures its successor by value. The mask stays up through all of them.
void ExpeditionAdventureSceneCtrl::PlayPostWinBuilding(const std::shared_ptr<TileUnitItem>& unit, StepDone done) {
    const std::string mask = AlertManager::ShowLoading();
    auto self = Self();
    WeakUnit weakUnit = unit;
    const std::string tileId = std::to_string(unit->location());
    auto fail = [mask, done](const std::string& why) {
        eng::log::error("Expedition: the building's post-win step failed: " + why);
        AlertManager::HideLoading(mask);
        if (done) done(false);
    };
    // The unit and scene are looked up again after each wait.
    auto live = [self, weakUnit]() -> std::pair<std::shared_ptr<ExpeditionAdventureSceneCtrl>, std::shared_ptr<TileUnitItem>> {
        auto v = self.lock();
        auto u = weakUnit.lock();
        if (!v || IsNone(v) || !u || IsNone(u)) return {};
        return {v, u};
    };
    auto pick = [live, tileId, mask, done, fail] {
        auto [v, u] = live();
        if (!v) return fail("the scene or the tile went");
        // The stages before this take seconds, so the award is checked again here; one already
        // taken ends in the message and a failed step.
        auto it = v->battleTileInfoDic.find(tileId);
        if (it != v->battleTileInfoDic.end() && it->second && it->second->IsGetAward()) {
            AlertManager::ShowMini(LANG(468), 1.7f);
            AlertManager::HideLoading(mask);
            if (done) done(false);
            return;
        }
        v->isFromBattle = false;
        v->OpenCardPick(tileId, done);
        // Taken down after the dialog has been asked for, so no unmasked moment lies between the
        // animation and the pick.
        AlertManager::HideLoading(mask);
    };
    auto flag = [live, pick, fail] {
        auto [v, u] = live();
        if (!v) return fail("the scene or the tile went");
        u->ShowUI<MapItemUI_OccupyFlag>(MapItemUI_OccupyFlag::kPath, {true, SpriteArg(*u)});
        ZRTimer::Delay(kCardDialogDelay, pick);
    };
    auto point = [live, flag, fail] {
        auto [v, u] = live();
        if (!v) return fail("the scene or the tile went");
        // The progress circle goes before the occupy point appears, so the two do not show
        // together.
        u->HideUI<MapItemUI_CircleProgress>();
        ZRTMSpriteImpl* sprite = u->tmSprite();
        u->ShowUI<MapItemUI_OccupyPoint>(MapItemUI_OccupyPoint::kPath,
                                         {sprite ? sprite->mapPosition() : eng::Vec3{}, false});
        ZRTimer::Delay(kFlagDelay, flag);
    };
    try {
        // The callback goes through `live` instead of using `unit`, which may have gone by the
        // time the effect has played.
        PlayWinEffect(*unit, [live, point, fail] {
            auto [v, u] = live();
            if (!v) return fail("the scene or the tile went");
            u->ShowBG<MapItemUI_CircleProgress>(MapItemUI_CircleProgress::kPath, {kCircleSeconds, SpriteArg(*u)});
            ZRTimer::Delay(kCircleSeconds, point);
        });
    } catch (const std::exception& e) {
        // Failed, not thrown on: the runner must not be left waiting.
        fail(eng::exception_text(e));
    }
}

// Called on each update while the fight flow's item is active, so the tests that end it early come
// before the distance and the random pick. A killed enemy says nothing.
void ExpeditionAdventureSceneCtrl::OnPlayerMoving(TileUnitItem& unit, const ExpeditionBattleTileInfo& record) {
    if (record.IsKilled()) return;
    auto map = Dialogs::TilemapDialog();
    const auto& army = map ? map->LocalPlayerCtrl : nullptr;
    eng::SceneObject* look = unit.sprite();
    if (!army || IsNone(army) || !army->gameObject || !look) return;
    const eng::Vec3 apart = look->transform().position() - army->gameObject->transform().position();
    // Straight-line distance between the two positions: an offset of (3, 4, 0) counts as 5. A
    // player at exactly kTalkDistance is still near enough.
    if (apart.magnitude() > kTalkDistance) return;
    // Without this test, a player standing still near the tile would draw a new random line on
    // every update.
    if (auto bubble = unit.GetUI<MapItemUI_BubbleDialog>(); bubble && bubble->IsShowing()) return;
    const auto& pool = record.DialoguePool();
    if (!pool || pool->empty()) return;
    // The size is passed as the upper bound, which relies on range_int leaving that bound out: a
    // pool of 3 must give index 0, 1 or 2. The empty pool is turned away above, so the range has
    // at least one value.
    const std::string line = (*pool)[static_cast<size_t>(eng::Random::range_int(0, static_cast<int>(pool->size())))];
    unit.ShowUI<MapItemUI_BubbleDialog>(MapItemUI_BubbleDialog::kPath, {line});
}

void ExpeditionAdventureSceneCtrl::OnExpeditionBattleTrigger(const std::string& battleId, const std::string& tileId) {
    // A record that already holds its opponent opens the dialog directly; otherwise the opponent
    // is asked for first.
    if (auto it = battleTileInfoDic.find(tileId); it != battleTileInfoDic.end() && it->second && it->second->Player()) {
        ExpeditionBattleInfoDialogCtrl::Show(tileId, it->second, this);
        return;
    }
    auto self = Self();
    RpcClient::inst()->RpcWait(
        kEnemyTeamCmd, eng::Json{{"tileId", tileId}, {"battleId", battleId}},
        [self, tileId](const eng::Json& reply) {
            // The reply can come after the scene has closed, in which case it is dropped.
            auto v = self.lock();
            if (!v || IsNone(v)) return;
            std::shared_ptr<ExpeditionBattleTileInfo> record;
            // The constructor parses the reply and may throw; catching it here keeps a malformed
            // reply from opening a dialog without an opponent. The new record is passed to the
            // dialog and is not put into battleTileInfoDic here.
            try {
                record = std::make_shared<ExpeditionBattleTileInfo>(reply);
            } catch (const std::exception& e) {
                eng::log::error(std::string(kEnemyTeamCmd) + ": the opponent cannot be read, " + eng::exception_text(e));
                return;
            }
            ExpeditionBattleInfoDialogCtrl::Show(tileId, record, v.get());
        },
        [](const std::string& error) {
            eng::log::error(std::string(kEnemyTeamCmd) + " failed: " + error);
            // The error arrives as text, so the codes are compared as strings. An error other than
            // these two is only logged.
            if (error == "1") AlertManager::ShowMini(LANG(470), 1.7f);
            else if (error == "2") AlertManager::ShowMini(LANG(471), 1.7f);
        });
}

// ---------------------------------------------------------------- the other units

void ExpeditionAdventureSceneCtrl::OnMapUnitCreated(const std::shared_ptr<TileUnitItem>& unit) {
    // Each check below filters by item id itself, so a unit that matches none of them gets no
    // flow.
    if (!unit) return;
    CheckIsFountain(unit);
    CheckTeleporterItem(unit);
    CheckShopItem(unit);
}

void ExpeditionAdventureSceneCtrl::CheckIsFountain(const std::shared_ptr<TileUnitItem>& unit) {
    const std::string itemId = unit->ItemId();
    if (std::find(EndoraItemIds.begin(), EndoraItemIds.end(), itemId) == EndoraItemIds.end()) return;
    const LogicCache::RowList rows = LogicCache::GetMapItemListConfig(itemId);
    // Row 0 is the look before use and row 1 the look after it, so both must exist before either
    // flow is added.
    if (RowCount(rows) < 2) {
        eng::log::warning("Expedition: fountain " + itemId + " on tile " + std::to_string(unit->location()) +
                          " has fewer than 2 rows; its flows are skipped");
        return;
    }
    auto self = Self();
    auto fresh = ExpeditionRowFlow(rows, 0, FlowTrigger::Target, kFountainUi);
    // The two flows are told apart by the toggle: this one needs A, the used one needs B, so they
    // do not apply at the same time.
    auto toggleA = std::make_shared<ToggleCondition>();
    toggleA->toggle = ToggleValue::A;
    fresh->AddCondition(toggleA);
    fresh->AppendCallback([self, itemId](const StepDone& done) {
        auto v = self.lock();
        if (!v || IsNone(v)) {
            if (done) done(false);
            return;
        }
        v->HealAtFountain(itemId, done);
    });
    // Appended after the heal step on purpose: the fountain is not switched to its used look while
    // the player is still deciding or the server has yet to answer.
    fresh->Append(FlowExtensions::Switch(*fresh, ToggleValue::B));
    unit->AddFlow(fresh);

    // Has no trigger and no steps; it exists to give the used fountain its look from row 1.
    auto used = ExpeditionRowFlow(rows, 1, FlowTrigger::None, kBattleFlowUi);
    auto toggleB = std::make_shared<ToggleCondition>();
    toggleB->toggle = ToggleValue::B;
    used->AddCondition(toggleB);
    unit->AddFlow(used);
    unit->Refresh();
}

// Completion is spread over three ends: declining fails the step, a failed request fails it, and a
// reply passes on whether the heal took place. Only one of them is reached per prompt.
void ExpeditionAdventureSceneCtrl::HealAtFountain(const std::string& itemId, const StepDone& done) {
    auto self = Self();
    AlertManager::ShowModal(
        LANG(472),
        ZRCallBackVoid([self, itemId, done] {
            RpcClient::inst()->RpcWait(
                kHealCmd, eng::Json{{"itemId", itemId}},
                [self, itemId, done](const eng::Json& reply) {
                    bool healed = false;
                    // A reply without "ok" gives a null value here, which then goes through the
                    // same text parsing as the others. A real boolean is used as it is, text such
                    // as "true" is parsed, and text that cannot be read as a boolean fails the
                    // step.
                    const eng::Json ok = reply.is_object() && reply.contains("ok") ? reply["ok"] : eng::Json();
                    try {
                        healed = ok.is_boolean() ? ok.get<bool>() : eng::cs::parse_bool(ZRJson::ToText(ok));
                    } catch (const eng::Exception&) {
                        eng::log::warning(std::string(kHealCmd) + ": \"ok\" is no boolean: " + ok.dump());
                        if (done) done(false);
                        return;
                    }
                    // A missing scene costs only the animation. The result passed to `done` stays
                    // that of the server, which has already done the heal.
                    if (healed)
                        if (auto v = self.lock(); v && !IsNone(v)) v->ShowFountainUseAnim(itemId);
                    if (done) done(healed);
                },
                [done](const std::string& error) {
                    eng::log::error(std::string(kHealCmd) + " failed: " + error);
                    if (done) done(false);
                });
        }),
        ZRCallBackVoid([done] {
            if (done) done(false);
        }),
        1, "", "", nullptr, true);
}

void ExpeditionAdventureSceneCtrl::ShowFountainUseAnim(const std::string& itemId) {
    auto map = Dialogs::TilemapDialog();
    if (!map) return;
    // The army's effect and the fountain's are independent: without a local player this block is
    // skipped and the fountain still plays its own.
    if (const auto& army = map->LocalPlayerCtrl; army && !IsNone(army) && army->transform) {
        if (eng::Ref<eng::SceneObject> effect =
                LogicUtils::AddGameObjectChild(army->transform.get(), kHealArmyEffect, -1, "", true))
            eng::destroy(*effect, kHealEffectSeconds);
        // Shown even if the effect object could not be created.
        ExpeditionBuffPickupAnimCtrl::Show(army->transform.get(), LANG(473));
    }
    auto fountain = map->GetMapItemByItemId(itemId);
    eng::SceneObject* look = fountain ? fountain->sprite() : nullptr;
    if (!look) return;
    if (eng::Ref<eng::SceneObject> effect = LogicUtils::AddGameObjectChild(&look->transform(), kHealFountainEffect, -1, "", true)) {
        // Only the fountain's copy is scaled; the army's effect keeps the size it is created with.
        effect->transform().set_local_scale({kFountainEffectScale, kFountainEffectScale, kFountainEffectScale});
        eng::destroy(*effect, kHealEffectSeconds);
    }
}

void ExpeditionAdventureSceneCtrl::CheckTeleporterItem(const std::shared_ptr<TileUnitItem>& unit) {
    const std::string itemId = unit->ItemId();
    // Each teleporter has a fixed target: 4198001 leads to "4_28" and 4198002 to "9_24", both on
    // the expedition map itself. Other items get null and no flow.
    const char* target = itemId == "4198001" ? "4_28" : itemId == "4198002" ? "9_24" : nullptr;
    if (target) {
        // The row's id is left off here, as for the shop, so the flow keeps its default id and
        // takes only the name and image from the row.
        auto flow = ExpeditionRowFlow(LogicCache::GetMapItemListConfig(itemId), 0, FlowTrigger::Touch, 0, false);
        if (!flow) {
            eng::log::warning("Expedition: teleporter " + itemId + " has no row; its flow is skipped");
        } else {
            flow->Append(FlowExtensions::Teleport(*flow, std::to_string(kMapId), target));
            unit->AddFlow(flow);
        }
    }
    // Stands outside the branch, so a unit that is no teleporter is refreshed here as well.
    unit->Refresh();
}

void ExpeditionAdventureSceneCtrl::CheckShopItem(const std::shared_ptr<TileUnitItem>& unit) {
    if (unit->ItemId() != kShopItemId) return;
    auto flow = ExpeditionRowFlow(LogicCache::GetMapItemListConfig(kShopItemId), 0, FlowTrigger::Target, 0, false);
    if (!flow) {
        eng::log::warning(std::string("Expedition: the shop unit ") + kShopItemId + " has no row; its flow is skipped");
        return;
    }
    // The step opens no dialog itself: it forwards the shop's command with the shop id in a Json
    // body, so whoever handles it must unpack a Json value.
    flow->Append(FlowExtensions::Forward(*flow, ShopView::Command, eng::rt::Any(eng::Json{{"shopId", kShopId}})));
    unit->AddFlow(flow);
    unit->Refresh();
}
