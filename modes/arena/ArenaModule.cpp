/*
 * Holds the arena's ladder, its awards and the rendered role pictures, and sends the arena's
 * server requests. A reply is parsed first, then stored, and then announced through events that
 * the view listens to. Replies carry the value clearCount had when they were requested, and Clear
 * raises it, so answers meant for a closed screen are dropped. A challenge runs in two steps:
 * StartArenaBattle stores the opponent id and fires OnStartBattle, and EnterBattle later uses that
 * id. Pictures are cached by card id, and captures whose card has left the ladder are destroyed.
 */
#include "modes/arena/ArenaModule.h"

#include <algorithm>
#include <set>

#include "battle/BattleModule.h"
#include "cards/CardHeroModel.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "player/ResourceSystem.h"
#include "tilemap/TilemapData.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {

using ArenaPlayers = std::vector<std::shared_ptr<ArenaPlayerData>>;

// Must stay equal to ArenaMapView::Command; otherwise GetAllArenaData never recognises the arena
// view and never asks for a map change.
constexpr const char* kArenaMapViewCommand = "ArenaMap";

// A reply that is not an object has no keys, so callers need no type check of their own.
bool ArenaHas(const eng::Json& reply, const char* key) { return reply.is_object() && reply.contains(key); }

// Every element of a server list; anything else than a list fails.
ArenaPlayers ArenaParsePlayers(const eng::Json& list) {
    // The callers catch this, and they parse before they store, so a bad list leaves the current
    // ladder in place.
    if (!list.is_array()) throw eng::InvalidCastError("the player list is no list");
    ArenaPlayers players;
    for (const auto& element : list) players.push_back(ArenaPlayerData::Parse(element));
    return players;
}

// The awards of a resource change, applied once.
AwardData::List ArenaAppliedAwards(const eng::Json& change) {
    return AwardData::Parse(ResourceSystem::DeserializeResourceByNetRst(change, false), "addResource");
}

ZRSqliteRows ArenaWholeTable(const char* table) {
    // A table that cannot be read counts as empty, so the ladder still loads without its award
    // data.
    try {
        ZRSqliteTable rows = ZRSqlite::inst().CacheQuery(table);
        return rows ? *rows : ZRSqliteRows{};
    } catch (const std::exception& e) {
        eng::log::error(std::string(table) + ": " + e.what());
        return {};
    }
}

// Runs an answer's handling; a part that does not read stops it, logged.
template <class F>
void ArenaAnswer(const char* what, F&& handle) {
    // There is no rollback: whatever `handle` changed before the exception stays changed. Handlers
    // therefore have to parse before they store.
    try {
        handle();
    } catch (const std::exception& e) {
        eng::log::error(std::string(what) + ": " + e.what());
    }
}

void ArenaToast(int textId) { AlertManager::ShowMini(HotBehaviour::LANG(textId), 1.7f); }

ZRCallBackString ArenaLogError() {
    return ZRCallBackString([](const std::string& error) { eng::log::error(error); });
}

}  // namespace

ArenaModule::ArenaModule() = default;

std::weak_ptr<ArenaModule> ArenaModule::Weak() { return std::static_pointer_cast<ArenaModule>(shared_from_this()); }

void ArenaModule::OnEnter() { eng::log::warning("pid:" + Player::LocalPlayer().PlayerID()); }

int ArenaModule::GetPlayerPosIndex(const std::string& pid) const {
    // Positions start at 1, so the first entry gives 1, the third gives 3, and 0 means the player
    // is not listed.
    for (size_t i = 0; i < arenaPlayerInfoList.size(); ++i)
        if (arenaPlayerInfoList[i]->PlayerInfo().PlayerID == pid) return static_cast<int>(i) + 1;
    return 0;
}

bool ArenaModule::IsPlayerListContainLocalPlayer() const {
    // Compares pointers, not ids. It works because the list and localArenaPlayerData share one
    // object, which RebuildPlayerList and ReplaceLocalRecord both see to.
    return localArenaPlayerData &&
           std::find(arenaPlayerInfoList.begin(), arenaPlayerInfoList.end(), localArenaPlayerData) !=
               arenaPlayerInfoList.end();
}

size_t ArenaModule::CaptureCount() const {
    size_t n = 0;
    // Entries stay in their lists after their object is gone, so only those that still have one
    // are counted.
    for (const auto& [id, list] : cardModelPictureCaptureDic)
        for (const auto& capture : list) n += capture->object ? 1 : 0;
    return n;
}

void ArenaModule::RebuildPlayerList(const ArenaPlayers& players) {
    // A map without the local player leaves no local record behind.
    localArenaPlayerData = nullptr;
    arenaPlayerInfoList = players;
    for (const auto& player : arenaPlayerInfoList)
        if (player->IsLocalPlayer()) localArenaPlayerData = player;
    // Best rank first: 5, 2, 9 becomes 2, 5, 9. Equal ranks keep the order the server sent.
    // GetPlayerPosIndex depends on this order.
    std::stable_sort(arenaPlayerInfoList.begin(), arenaPlayerInfoList.end(),
                     [](const auto& a, const auto& b) { return a->CurRankNum() < b->CurRankNum(); });
}

void ArenaModule::ReplaceLocalRecord(std::shared_ptr<ArenaPlayerData> record) {
    // The new record takes the old one's slot and the list is not sorted again. A player who is
    // not listed still gets the local record, but no slot.
    for (auto& player : arenaPlayerInfoList)
        if (player->IsLocalPlayer()) {
            player = record;
            break;
        }
    localArenaPlayerData = std::move(record);
}

void ArenaModule::GetAllArenaData(ZRCallBackBool finishedCb, bool enterPalace, bool isFromBattle) {
    // The award tables are read again on each call, even when the request below cannot be sent.
    arenaDailyRankAwardDataList.clear();
    for (const auto& row : ArenaWholeTable("t_arena_daily_rank_award"))
        if (auto data = row ? ArenaDailyRankAwardData::Parse(*row) : nullptr) arenaDailyRankAwardDataList.push_back(data);
    highestRankAwardConfigs.clear();
    for (const auto& row : ArenaWholeTable("t_arena_highest_rank_award")) {
        if (!row) continue;
        try {
            // A row that does not read is logged with its id and left out; the rows after it are
            // still taken.
            highestRankAwardConfigs.push_back(std::make_shared<ArenaHighestRankAwardConfig>(*row));
        } catch (const std::exception& e) {
            const std::string* id = row->Find("id");
            eng::log::error("t_arena_highest_rank_award " + (id ? *id : std::string()) + ": rankNum does not read: " +
                            e.what());
        }
    }
    // Largest rank number first, the reverse of the player list: 10, 500, 100 becomes 500, 100,
    // 10.
    std::stable_sort(highestRankAwardConfigs.begin(), highestRankAwardConfigs.end(),
                     [](const auto& a, const auto& b) { return a->RankNum() > b->RankNum(); });

    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("GetAllArenaData: no server connection");
        // Called before this method returns, so the caller must be ready for an immediate answer.
        if (finishedCb) finishedCb(false);
        return;
    }
    auto weak = Weak();
    // If the request leaves at generation 3 and Clear makes it 4, the reply finds 3 against 4 and
    // returns without touching data or calling finishedCb.
    const int generation = clearCount;
    rpc->RpcWait(
        arena_commands::kGetArenaInfo, {{"enterPalace", enterPalace}},
        ZRCallBackobject([weak, generation, finishedCb, isFromBattle](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || self->clearCount != generation) return;
            auto fail = [&finishedCb](const std::string& why) {
                eng::log::error("GetAllArenaData: " + why);
                if (finishedCb) finishedCb(false);
            };
            // Both parts are required, since a map without its players, or the reverse, could not
            // be shown.
            if (!ArenaHas(reply, "mapData") || !ArenaHas(reply, "arenaPlayerInfoArr"))
                return fail("the answer lacks \"mapData\" or \"arenaPlayerInfoArr\"");
            // Everything is read before anything changes, so a broken answer
            // leaves the ladder as it was.
            auto map = std::make_shared<TilemapData>();
            ArenaPlayers players;
            try {
                map->Read(reply["mapData"]);
                AdvPlayerData adv(LogicUtils::TryGetObject(reply, "advPlayerInfo"));
                // The map id arrives as text and the player data wants a number. The conversion
                // sits inside the try, so an exception from it ends the load like any other broken
                // field.
                adv.CurMapId = eng::cs::parse_int32(map->id);
                map->player = std::move(adv);
                players = ArenaParsePlayers(reply["arenaPlayerInfoArr"]);
            } catch (const std::exception& e) {
                return fail(e.what());
            }
            // Only a load that returns from a battle keeps the opponent id, because the view still
            // has to play the defeat walk.
            if (!isFromBattle) self->beginBattlePid.clear();
            self->curMapData = map;
            self->lastMapId = map->id;
            // Read before any event fires, so the checks below use the map that was up when the
            // answer came.
            const std::optional<std::string> shown = TilemapDialog::Current_Map_ID();
            const bool showsThisMap = shown && !shown->empty() && *shown == map->id;
            // Stored ahead of the loop so that a listener of OnLocalPlayerDataUpdate already finds
            // the new players. The ordering by rank follows in RebuildPlayerList.
            self->arenaPlayerInfoList = players;
            for (const auto& player : players)
                if (player->IsLocalPlayer()) {
                    self->localArenaPlayerData = player;
                    // Fired only when the answer is for the map already on screen; otherwise the
                    // map is going to change anyway.
                    if (showsThisMap) self->OnLocalPlayerDataUpdate.Call();
                }
            self->RebuildPlayerList(players);
            // The awards have a guard of their own: if they do not read, that is logged and the
            // load still ends as a success.
            ArenaAnswer("GetAllArenaData awards", [&] {
                if (ArenaHas(reply, "highestRankUpgradeAward")) {
                    self->highestRankUpgradeAward = ArenaAppliedAwards(reply["highestRankUpgradeAward"]);
                    self->lastHighestRankNum = LogicUtils::TryGetInt(reply, "lastHighestRankNum", 0);
                }
                if (ArenaHas(reply, "highestRankBreakAward"))
                    self->highestRankBreakAward = ArenaAppliedAwards(reply["highestRankBreakAward"]);
            });
            const auto view = UIRoot::current();
            // Asks for a new map only if the arena view is current and the map on screen is a
            // different one that is listed as an arena map. With map 11 shown and 12 in the
            // answer, the event fires when 11 has a row in the table.
            if (view && view->model && view->model->cmd == kArenaMapViewCommand && shown && !shown->empty() &&
                *shown != map->id && ZRSqlite::inst().CacheQueryOne("t_arena_map_config", "mapId", *shown))
                self->OnMapNeedChange.Call();
            if (finishedCb) finishedCb(true);
        }),
        ZRCallBackString([finishedCb](const std::string& error) {
            if (finishedCb) finishedCb(false);
            eng::log::error(error);
        }));
}

void ArenaModule::StartArenaBattle(const std::shared_ptr<ArenaPlayerData>& opponentPlayerData, bool isSweep) {
    RpcClient* rpc = RpcClient::inst();
    if (!opponentPlayerData || !rpc) return;
    // The id is copied because the reply comes later, when the list may no longer hold this
    // record.
    const std::string opponentPid = opponentPlayerData->PlayerInfo().PlayerID;
    const eng::Json args{{"opponentPid", opponentPid}, {"opponentRankNum", opponentPlayerData->CurRankNum()}};
    auto weak = Weak();
    const int generation = clearCount;
    // Gives the module only while it exists and has not been cleared since the request; both
    // replies below start with this test.
    auto live = [weak, generation]() -> std::shared_ptr<ArenaModule> {
        auto self = weak.lock();
        return self && self->clearCount == generation ? self : nullptr;
    };
    // A sweep needs a local rank better than the opponent's: rank 3 can sweep rank 8. Rank 8
    // against 3, equal ranks or a missing local record lead to an ordinary challenge instead.
    if (isSweep && localArenaPlayerData && localArenaPlayerData->CurRankNum() < opponentPlayerData->CurRankNum()) {
        rpc->RpcWait(arena_commands::kSweepBattle, args, ZRCallBackobject([live](const eng::Json& reply) {
                         auto self = live();
                         if (!self) return;
                         if (ArenaHas(reply, "challengeCountLack")) return ArenaToast(943);
                         ArenaAnswer("sweep answer", [&] {
                             // The record is in place before the event fires, so listeners read
                             // the new values.
                             self->ReplaceLocalRecord(ArenaPlayerData::Parse(LogicUtils::TryGetObject(reply, "playerData")));
                             self->OnLocalPlayerDataUpdate.Call();
                             // A ladder sent along replaces the list and makes the view show its
                             // message and reload. The award dialog is skipped in that case.
                             if (ArenaHas(reply, "arenaPlayerInfoArr")) {
                                 self->RebuildPlayerList(ArenaParsePlayers(reply["arenaPlayerInfoArr"]));
                                 self->OnPlayerDataListUpdate.Call(true);
                                 return;
                             }
                             AwardData::List awards = ArenaAppliedAwards(LogicUtils::TryGetObject(reply, "battleAward"));
                             eng::guarded("sweep award dialog", [&] {
                                 AwardReceiveDialog::Show(HotBehaviour::LANG(944), awards, false);
                             });
                         });
                     }),
                     ArenaLogError());
        // Without this return a sweep would also send the challenge request and be counted by the
        // request after it.
        return;
    }
    rpc->RpcWait(arena_commands::kBeginArenaBattle, args,
                 ZRCallBackobject([live, opponentPid](const eng::Json& reply) {
                     auto self = live();
                     if (!self) return;
                     // The branches exclude one another and go in order: no challenges left, a
                     // ladder sent in place of a battle, an opponent who is already fighting. Only
                     // when none of them applies does the challenge begin.
                     ArenaAnswer("challenge answer", [&] {
                         if (ArenaHas(reply, "challengeCountLack")) {
                             ArenaToast(943);
                         } else if (ArenaHas(reply, "arenaPlayerInfoArr")) {
                             self->RebuildPlayerList(ArenaParsePlayers(reply["arenaPlayerInfoArr"]));
                             self->OnPlayerDataListUpdate.Call(true);
                         } else if (LogicUtils::TryGetBool(reply, "opponentIsInBattle", false)) {
                             ArenaToast(945);
                         } else {
                             // Has to be set before the event, because the view reads it for the
                             // challenge walk and EnterBattle returns at once when it is empty.
                             self->beginBattlePid = opponentPid;
                             self->OnStartBattle.Call();
                         }
                     });
                 }),
                 ArenaLogError());
    // Counted for every challenge request, whatever its answer.
    rpc->RpcWithoutBack(arena_commands::kAddArenaNum, eng::Json());
}

void ArenaModule::EnterBattle() {
    if (beginBattlePid.empty()) return;
    // The opponent is looked up again by id, since the list can have been rebuilt during the walk.
    const auto it = std::find_if(arenaPlayerInfoList.begin(), arenaPlayerInfoList.end(),
                                 [this](const auto& p) { return p->PlayerInfo().PlayerID == beginBattlePid; });
    if (it == arenaPlayerInfoList.end()) {
        eng::log::error("没有找到pid：" + beginBattlePid + "玩家数据，无法开战！");
        return;
    }
    if (!localArenaPlayerData) {
        eng::log::error("EnterBattle: no local arena record");
        return;
    }
    auto battle = Modules::BattleModule();
    if (!battle) {
        eng::log::error("EnterBattle: no battle module");
        return;
    }
    // The two deck numbers differ in kind: the opponent's defence deck against the local player's
    // attack deck.
    battle->EnterArenaBattle(beginBattlePid, (*it)->DefenseCardgroupNum(), localArenaPlayerData->AttackCardgroupNum());
}

void ArenaModule::PurchaseChallengeCount(ZRCallBackBool callback) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    auto weak = Weak();
    const int generation = clearCount;
    rpc->RpcWait(
        arena_commands::kPurchaseChallengeCount, eng::Json::object(),
        ZRCallBackobject([weak, generation, callback](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || self->clearCount != generation) return;
            ArenaAnswer("purchase answer", [&] {
                // Stored first, so that both the event and the callback see the record after the
                // purchase. The cost animation comes last and nothing waits for it.
                self->ReplaceLocalRecord(ArenaPlayerData::Parse(LogicUtils::TryGetObject(reply, "playerInfo")));
                self->OnLocalPlayerDataUpdate.Call();
                if (callback) callback(true);
                if (auto banner = HeadBannerCtrl::inst())
                    banner->PlayMultiResChangeAnimForResRst({0, 0, 0}, LogicUtils::TryGetObject(reply, "purchaseChallengeCost"));
            });
        }),
        ZRCallBackString([callback](const std::string& error) {
            eng::log::error(error);
            if (callback) callback(false);
        }));
}

void ArenaModule::RefreshOpponentList() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    auto weak = Weak();
    const int generation = clearCount;
    rpc->RpcWait(arena_commands::kRefersOpponentList, eng::Json::object(),
                 ZRCallBackobject([weak, generation](const eng::Json& reply) {
                     auto self = weak.lock();
                     if (!self || self->clearCount != generation) return;
                     ArenaAnswer("opponent refresh answer", [&] {
                         self->RebuildPlayerList(ArenaParsePlayers(LogicUtils::TryGetObject(reply, "dataList")));
                         // False means no message: the view reloads at once. The answers in
                         // StartArenaBattle pass true, and the player confirms first.
                         self->OnPlayerDataListUpdate.Call(false);
                     });
                 }),
                 ArenaLogError());
}

void ArenaModule::ChangeLocalPlayerArenaCardGroup(int32_t cardGroupNum, const std::string& groupType,
                                                  ZRCallBackVoid finished) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    auto weak = Weak();
    const int generation = clearCount;
    rpc->RpcWait(
        arena_commands::kChangeArenaCardGroup, {{"cardGroupType", groupType}, {"cardGroupNum", cardGroupNum}},
        ZRCallBackobject([weak, generation, finished](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || self->clearCount != generation) return;
            ArenaAnswer("deck change answer", [&] {
                // The answer is the local player's map itself.
                self->ReplaceLocalRecord(ArenaPlayerData::Parse(reply));
                // `finished` carries no result and is called on a server error too, so it only
                // tells that the request is over.
                if (finished) finished();
                self->OnLocalPlayerDataUpdate.Call();
            });
        }),
        ZRCallBackString([finished](const std::string& error) {
            eng::log::error(error);
            if (finished) finished();
        }));
}

void ArenaModule::GetHighestRankUpAward(ZRCallBackVoid callBackVoid) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    auto weak = Weak();
    const int generation = clearCount;
    rpc->RpcWait(
        arena_commands::kGetHighestRankUpAward, eng::Json::object(),
        ZRCallBackobject([weak, generation, callBackVoid](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || self->clearCount != generation) return;
            ArenaAnswer("best-rank award answer", [&] {
                if (ArenaHas(reply, "highestRankUpgradeAward")) {
                    self->highestRankUpgradeAward = ArenaAppliedAwards(reply["highestRankUpgradeAward"]);
                    self->lastHighestRankNum = LogicUtils::TryGetInt(reply, "lastHighestRankNum", 0);
                    // The old and the new best rank are stored together with the award they belong
                    // to; an answer without the award leaves all three as they were.
                    self->newHighestRankNum = LogicUtils::TryGetInt(reply, "newHighestRankNum", 0);
                }
                if (ArenaHas(reply, "highestRankBreakAward"))
                    self->highestRankBreakAward = ArenaAppliedAwards(reply["highestRankBreakAward"]);
            });
            // Stands outside the guard and is repeated for a server error, because the view's
            // chain after a victory loads the ladder from here, award or not.
            if (callBackVoid) callBackVoid();
        }),
        ZRCallBackString([callBackVoid](const std::string& error) {
            eng::log::error(error);
            if (callBackVoid) callBackVoid();
        }));
}

void ArenaModule::StartCapture(eng::Transform* container, const ArenaPlayerData& player, std::function<void()> ready) {
    const int32_t cardId = player.HeroCardId();
    if (!StartPictureCapture) {
        eng::log::error("arena pictures: no picture capture");
        // Counts as finished although nothing was rendered; otherwise the total in
        // LoadAllPlayerHeroModelTexture would never be reached.
        if (ready) ready();
        return;
    }
    auto capture = std::make_shared<Capture>();
    // Registered before the capture starts, because `report` looks for it in this list and would
    // ignore a picture that came back immediately.
    cardModelPictureCaptureDic[cardId].push_back(capture);
    auto weak = Weak();
    const int generation = clearCount;
    auto report = [weak, generation, cardId, capture, ready](const Pictures& pictures) {
        auto self = weak.lock();
        if (!self || self->clearCount != generation) return;
        const auto entry = self->cardModelPictureCaptureDic.find(cardId);
        if (entry == self->cardModelPictureCaptureDic.end()) return;  // evicted: its player is gone
        auto& list = entry->second;
        // Searches for this very capture, not just the card. If the card was evicted and captured
        // again, the late report of the old capture finds a list without itself and stops.
        const auto it = std::find(list.begin(), list.end(), capture);
        if (it == list.end()) return;
        // A capture whose object went before it rendered still counts, so the
        // view's cover lifts.
        const auto picture = pictures.find(std::to_string(cardId));
        // Pictures are keyed by the card id as text, the same text that is passed to
        // StartPictureCapture below: card 12 is found under "12".
        if (picture != pictures.end() && picture->second) {
            self->cardModelTextureDic[cardId] = picture->second;
            self->OnCardModelRenderFinished.Call(cardId);
        }
        if (ready) ready();
    };
    capture->object = StartPictureCapture(container, player.Hero(), std::to_string(cardId), kCaptureCameraPos,
                                          kCaptureTextureSize, false, report);
}

void ArenaModule::DestroyCaptures(int32_t cardId) {
    const auto it = cardModelPictureCaptureDic.find(cardId);
    if (it == cardModelPictureCaptureDic.end()) return;
    // Moved out and erased before anything is destroyed, so a report set off by the destruction no
    // longer finds an entry.
    CaptureList list = std::move(it->second);
    cardModelPictureCaptureDic.erase(it);
    for (const auto& capture : list)
        if (capture->object) eng::destroy_now(*capture->object);
}

void ArenaModule::LoadAllPlayerHeroModelTexture(eng::Transform* heroModelContainer, ZRCallBackVoid allFinished) {
    // The cards the present ladder needs. Textures and captures of other cards are dropped before
    // new ones are started.
    std::set<int32_t> shown;
    for (const auto& player : arenaPlayerInfoList)
        if (player->HasHero()) shown.insert(player->HeroCardId());
    for (auto it = cardModelTextureDic.begin(); it != cardModelTextureDic.end();) {
        if (shown.count(it->first)) {
            ++it;
            continue;
        }
        // Releasing comes before erasing, since the map entry is what leads to the texture.
        if (it->second) it->second->release();
        it = cardModelTextureDic.erase(it);
    }
    // The ids are collected first because DestroyCaptures erases from the map this loop walks.
    std::vector<int32_t> gone;
    for (const auto& [id, list] : cardModelPictureCaptureDic)
        if (!shown.count(id)) gone.push_back(id);
    for (int32_t id : gone) DestroyCaptures(id);

    // With no players nothing would ever count, so the end is reported here.
    if (arenaPlayerInfoList.empty()) {
        if (allFinished) allFinished();
        return;
    }
    // Counts players, not cards. With four players, of whom two have cached pictures and one has
    // no role card, three count at once and allFinished runs when the one capture reports.
    auto counter = std::make_shared<size_t>(0);
    const size_t total = arenaPlayerInfoList.size();
    auto count = [counter, total, allFinished] {
        if (++*counter == total && allFinished) allFinished();
    };
    // A copy, because a capture that reports immediately can run callbacks, and those may replace
    // the member list during the loop.
    const ArenaPlayers players = arenaPlayerInfoList;
    for (const auto& player : players) {
        // A player without a role card has no picture to wait for.
        if (!player->HasHero() || cardModelTextureDic.count(player->HeroCardId())) count();
        else StartCapture(heroModelContainer, *player, count);
    }
}

void ArenaModule::OnPlayerChangeRole() {
    // The ladder keeps its record across a role change, so a capture is needed only when that
    // record's card has no picture yet.
    if (!localArenaPlayerData || !localArenaPlayerData->HasHero() ||
        cardModelTextureDic.count(localArenaPlayerData->HeroCardId()))
        return;
    // There is no `ready` to call; listeners learn of the picture through
    // OnCardModelRenderFinished.
    StartCapture(StaticHeroModelContainer ? StaticHeroModelContainer() : nullptr, *localArenaPlayerData, nullptr);
}

void ArenaModule::ClearHighestAwardList() {
    // An empty upgrade list is what tells the view that no award dialog is due.
    highestRankUpgradeAward.clear();
    highestRankBreakAward.clear();
    lastHighestRankNum = 0;
    newHighestRankNum = 0;
}

void ArenaModule::Clear() {
    // Listeners go first, so nothing below can reach a view that is being hidden. The ladder, the
    // last map id and the opponent id are kept, since the next entry and the return from a battle
    // read them.
    OnMapNeedChange.Clear();
    OnLocalPlayerDataUpdate.Clear();
    OnPlayerDataListUpdate.Clear();
    OnCardModelRenderFinished.Clear();
    // Raised before the captures are destroyed, so a report they may still send fails the
    // generation test.
    ++clearCount;
    for (auto& [id, texture] : cardModelTextureDic)
        if (texture) texture->release();
    cardModelTextureDic.clear();
    // Again a separate list of ids, as each DestroyCaptures call removes an entry from the map.
    std::vector<int32_t> ids;
    for (const auto& [id, list] : cardModelPictureCaptureDic) ids.push_back(id);
    for (int32_t id : ids) DestroyCaptures(id);
}
