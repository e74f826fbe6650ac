// The battle entries of the battle module: one request chain each, from the
// players' battle profiles (and the opponent's deck) to the created battle.
// A chain keeps nothing but what it captured at the call.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/BattleHooks.h"
#include "battle/core/Battle.h"
#include "battle/setup/FinishMatchData.h"
#include "cards/CardGroupHelper.h"
#include "cards/CardGroupManager.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

using namespace BattleLogic;

namespace {

using Players = std::vector<std::shared_ptr<BattlePlayer>>;
using Addition = std::optional<eng::Json>;

constexpr float kToastTime = 1.7f;
constexpr const char* kEndlessCave = "EndlessCave";
constexpr const char* kStartActivityBattle = "main.logic_battle.on_startActivityBattle";

void Toast(const std::string& text) { AlertManager::ShowMini(text, kToastTime); }

const std::string& LocalId() { return Player::LocalPlayer().PlayerID(); }

// An absent map id becomes an empty string, so the chains can store and pass it on without a test.
std::string CurrentMap() { return TilemapDialog::Current_Map_ID().value_or(""); }

bool InEndlessCave() {
    auto model = UIRoot::model();
    // A missing root model counts as being outside the cave.
    return model && model->cmd == kEndlessCave;
}

// A column of a map row; none (logged) without the row or the column.
std::optional<std::string> MapColumn(const std::string& mapId, const std::string& column, bool cached = true) {
    auto& db = ZRSqlite::inst();
    // The co-operative chain asks for the uncached query; the other callers take the cached row.
    ZRSqliteRowPtr row = cached ? db.CacheQueryOne("t_adv_map_info", "id", mapId)
                                : db.SqlQueryOne("select * from t_adv_map_info where id = ?", {mapId});
    // A missing row and a missing column end in the same empty result, on which the callers stop
    // without creating a battle.
    const std::string* value = row ? row->Find(column) : nullptr;
    if (!value) {
        eng::log::error("t_adv_map_info has no " + column + " for map " + mapId);
        return std::nullopt;
    }
    return *value;
}

// The first returned player when it is the local player; the chain stops otherwise.
std::shared_ptr<BattlePlayer> LocalFirst(const Players& players) {
    // Only the first entry is tested: a reply that holds the local player in second place is
    // refused as well.
    if (players.empty() || !players.front() || players.front()->PID() != LocalId()) {
        eng::log::error("battle players: the reply does not start with the local player");
        return nullptr;
    }
    return players.front();
}

// Searches by id, whatever the order of the reply, for the chains that ask for two players. Null
// entries are skipped, and an absent player is logged and returned as null.
std::shared_ptr<BattlePlayer> FindPlayer(const Players& players, const std::string& pid) {
    for (const auto& p : players)
        if (p && p->PID() == pid) return p;
    eng::log::error("battle players: no player " + pid + " in the reply");
    return nullptr;
}

// The monster side of a configured battle, from the battle row's name and face.
std::shared_ptr<BattlePlayer> MonsterOf(const std::string& battleId, int level,
                                        const std::optional<std::string>& pid = std::nullopt) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_info", "id", battleId);
    const std::string* name = row ? row->Find("name") : nullptr;
    const std::string* face = row ? row->Find("battleFaceId") : nullptr;
    // A missing row or column gives an empty name or face; the monster is still created.
    const std::string n = name ? *name : "";
    const std::string f = face ? *face : "";
    // The co-operative chain passes its own id. Without one the id is left to the other overload,
    // and CreatePve files the monster's deck under MonsterPlayerPID.
    return pid ? BattlePlayer::CreateMonsterPlayer(*pid, n, level, f) : BattlePlayer::CreateMonsterPlayer(n, level, f);
}

// Both team chains stop before sending a request when this is empty.
std::optional<std::string> Teammate() { return BattleHooks::teammatePid(); }

std::shared_ptr<CardGroupModel> TeammateDeck(const std::string& pid) { return BattleHooks::teammateDeck(pid); }

// The shared tail of the adventure, duel, best-of-five and world-boss chains.
struct PveEntry {
    BattleMode mode;
    std::string battleId;
    std::string mapId;
    std::string tileId;
    std::string isTest;
    Addition addition;
    // Selects the pkFieldMap column instead of battleFieldMap; the duel and best-of-five chains
    // set it.
    bool pkScene = false;
    // Taken at the call (best-of-five, world boss); otherwise read at the reply.
    std::shared_ptr<CardGroupModel> deck;
};

// Runs when the profiles have arrived. T is the battle class to create while e.mode picks the
// branches inside; nothing here compares the two, so each caller has to pass a matching pair.
template <class T>
void CreatePve(const PveEntry& e, const Players& players) {
    auto local = LocalFirst(players);
    if (!local) return;
    local->set_Team(BattleTeam::One);
    // The monster gets the local player's level: a player of level 30 faces a monster created with
    // level 30.
    auto monster = MonsterOf(e.battleId, local->Level());
    std::string scene;
    // The world boss has a fixed scene, so this mode needs no map row and cannot stop at the
    // lookup below.
    if (e.mode == BattleMode::WorldBoss) {
        scene = "3";
    } else {
        auto column = MapColumn(e.mapId, e.pkScene ? "pkFieldMap" : "battleFieldMap");
        if (!column) return;
        scene = *column;
    }
    auto monsterDeck =
        CardGroupHelper::CreateMonsterCardGroup(e.battleId, e.mode == BattleMode::WorldBoss ? Addition{} : e.addition);

    FinishMatchData data;
    data.lstPlayerDatas = {local, monster};
    data.battleMode = e.mode;
    data.battleId = e.battleId;
    eng::Json& params = data.battleParamDic;
    params["battleID"] = e.battleId;
    if (e.mode == BattleMode::Adventure) {
        // Read when the reply arrives, unlike the map and tile ids, which were fixed at the call.
        params["isInEndlessCave"] = InEndlessCave();
        params["tileId"] = e.tileId;
        params["mapId"] = e.mapId;
    } else {
        // These modes also name the challenger. Of them only the duel carries the cave flag;
        // best-of-five and world boss leave the key out.
        params["challengerPid"] = LocalId();
        if (e.mode == BattleMode::PK) params["isInEndlessCave"] = InEndlessCave();
        params["mapId"] = e.mapId;
        params["tileId"] = e.tileId;
    }
    params["IsTest"] = e.isTest;
    data.battleSceneId = scene;
    // A deck taken at the call wins; a null one falls back to the preset that is current now.
    data.dicBattleCards.Add(LocalId(), e.deck ? e.deck : CardGroupManager::inst().GetCurrentPreset());
    data.dicBattleCards.Add(BattlePlayer::MonsterPlayerPID, monsterDeck);
    Battle::CreateBattle<T>(std::move(data));
}

// The arena and drill-ground tail: the opponent's deck is asked for after the profiles.
template <class T>
void CreateVersus(BattleMode mode, const std::string& enemyPid, const std::shared_ptr<CardGroupModel>& myDeck,
                  const Players& players, std::optional<std::string> err, std::shared_ptr<CardGroupModel> enemyDeck) {
    // The deck request ends here for success and failure alike: an error text is shown to the
    // player and the profiles already fetched are dropped.
    if (err) {
        Toast(*err);
        return;
    }
    // Both sides are looked up by id because the callers ask for the enemy first, so the order of
    // the reply says nothing about the teams.
    auto local = FindPlayer(players, LocalId());
    auto enemy = FindPlayer(players, enemyPid);
    if (!local || !enemy) return;
    local->set_Team(BattleTeam::One);
    enemy->set_Team(BattleTeam::Two);
    // The opponent is another player's profile with a fetched deck, and its side is flagged as a
    // robot.
    enemy->set_IsRobot(true);
    FinishMatchData data;
    data.lstPlayerDatas = {local, enemy};
    data.battleMode = mode;
    // A fixed scene: unlike the friend battle, this tail needs no map row.
    data.battleSceneId = "0";
    data.battleParamDic["enemyID"] = enemyPid;
    data.dicBattleCards.Add(enemyPid, std::move(enemyDeck));
    data.dicBattleCards.Add(LocalId(), myDeck);
    Battle::CreateBattle<T>(std::move(data));
}

}  // namespace

void BattleModule::EnterAdvBattle(const std::string& battleId, const std::string& tileId, const std::string& isTest,
                                  const Addition& endlessCaveAddition) {
    // `current` and the entered mark are set before the request goes out, and this chain does not
    // take them back if the reply or the map lookup stops it.
    current = battleId;
    AddEnterBattle(battleId);
    // The map id is read here and copied into the callback, so a change of map while the request
    // runs does not alter the battle.
    PveEntry e{BattleMode::Adventure, battleId, CurrentMap(), tileId, isTest, endlessCaveAddition, false, nullptr};
    GetBattlePlayers(LocalId(), [e](Players players) { CreatePve<AdventureBattle>(e, players); });
}

void BattleModule::EnterPKBattle(const std::string& battleId, const std::string& mapID, const std::string& tileId,
                                 const std::string& isTest, const Addition& endlessCaveAddition) {
    current = battleId;
    AddEnterBattle(battleId);
    // The map comes from the caller instead of the current map, and the flag `true` selects the
    // duel scene column. With no deck captured, the preset is read at the reply.
    PveEntry e{BattleMode::PK, battleId, mapID, tileId, isTest, endlessCaveAddition, true, nullptr};
    GetBattlePlayers(LocalId(), [e](Players players) { CreatePve<PKBattle>(e, players); });
}

void BattleModule::EnterBO5Battle(const std::string& battleId, const std::string& mapID, const std::string& tileId,
                                  const std::string& isTest, const Addition& endlessCaveAddition) {
    constexpr size_t kBO5Cards = 5;
    current = battleId;
    AddEnterBattle(battleId);
    // Shown before the deck test, so every way out of this method from here on has to hide the
    // mask by this id.
    const std::string mask = AlertManager::ShowLoading();
    auto deck = CardGroupManager::inst().GetCurrentPreset();
    // Exactly five cards are needed: no preset, four cards or six all end here, before any request
    // is sent.
    if (!deck || deck->Pcids.size() != kBO5Cards) {
        Toast(HotBehaviour::LANG(946));
        AlertManager::HideLoading(mask);
        return;
    }
    // Passes on the deck that was just tested; read again at the reply, the current preset could
    // be another one with a different card count.
    PveEntry e{BattleMode::BO5, battleId, mapID, tileId, isTest, endlessCaveAddition, true, deck};
    // The mask blocks all input: a failed fetch closes it too.
    GetBattlePlayers(
        LocalId(),
        [e, mask](Players players) {
            // Hidden before the battle is built, so the early returns in CreatePve cannot leave
            // the mask up.
            AlertManager::HideLoading(mask);
            CreatePve<BO5Battle>(e, players);
        },
        [mask] { AlertManager::HideLoading(mask); });
}

void BattleModule::EnterWorldBossBattle(const std::string& battleId, const std::string& mapID,
                                        const std::string& tileId, const std::string& isTest) {
    current = battleId;
    AddEnterBattle(battleId);
    // The deck is captured at the call, so choosing another preset while the request runs does not
    // change the one used. The map id goes into the parameters and does not pick the scene.
    PveEntry e{BattleMode::WorldBoss, battleId, mapID, tileId, isTest, std::nullopt, false,
               CardGroupManager::inst().GetCurrentPreset()};
    GetBattlePlayers(LocalId(), [e](Players players) { CreatePve<WorldBossBattle>(e, players); });
}

void BattleModule::EnterCooperateBattle(const std::string& battleId, const Addition& endlessCaveAddition) {
    current = battleId;
    const auto mate = Teammate();
    if (!mate) {
        eng::log::error("co-operative battle " + battleId + ": the team has no other member");
        return;
    }
    const std::string me = LocalId();
    // The teammate's id is copied out of the optional into the callback, which may run after this
    // method has returned.
    GetBattlePlayers(me + "," + *mate, [battleId, endlessCaveAddition, me, mate = *mate](Players players) {
        if (players.empty()) {
            eng::log::error("co-operative battle " + battleId + ": no battle players");
            return;
        }
        Players list;
        for (const auto& p : players) {
            // Everyone in the reply fights on team One; the monster is added afterwards and does
            // not pass through this loop.
            p->set_Team(BattleTeam::One);
            list.push_back(p);
        }
        // The id is built from the local player's: "42" gives "NONPLAYER42". The level is that of
        // the first returned player, whichever of the two that is.
        auto monster = MonsterOf(battleId, players.front()->Level(), std::string("NONPLAYER") + me);
        list.push_back(monster);
        FinishMatchData data;
        data.dicBattleCards.Add(monster->PID(), CardGroupHelper::CreateMonsterCardGroup(battleId, endlessCaveAddition));
        // Both players' decks and the map are read at the reply, so changes made while waiting
        // take effect.
        data.dicBattleCards.Add(me, CardGroupManager::inst().GetCurrentPreset());
        data.dicBattleCards.Add(mate, TeammateDeck(mate));
        const std::string mapId = CurrentMap();
        auto scene = MapColumn(mapId, "battleFieldMap", false);
        // Nothing has left this callback yet, so stopping here simply drops the half-filled data.
        if (!scene) return;
        data.battleId = battleId;
        data.battleMode = BattleMode::Cooperate;
        data.lstPlayerDatas = std::move(list);
        data.battleSceneId = *scene;
        // Names the player who started the battle, who need not be the first in the list.
        data.mainPid = me;
        data.battleParamDic["battleID"] = battleId;
        data.battleParamDic["mapId"] = mapId;
        Battle::CreateBattle<CooperateBattle>(std::move(data));
    });
}

void BattleModule::EnterActivityBattle(const std::string& itemID, const std::string& tileID,
                                       const std::string& activityID, int myGroupIndex) {
    const auto mate = Teammate();
    if (!mate) {
        eng::log::error("activity battle " + itemID + ": the team has no other member");
        return;
    }
    const std::string me = LocalId();
    const std::string mapId = CurrentMap();
    // One comma-joined string in the order map, tile, item, activity: "7", "12", "30" and "4" give
    // "7,12,30,4".
    const std::string battleParams = mapId + "," + tileID + "," + itemID + "," + activityID;
    // Captures by value, since the reply can come after this method has returned. `mate` is
    // captured as a plain string, while the request below still uses the optional.
    auto onReply = [=, mate = *mate](const eng::Json& reply) {
        // Without the hp fields the boss counts as having 10 of 10, and without the flag the
        // monster is no boss.
        const int totalHp = LogicUtils::TryGetInt(reply, "bossTotalHp", 10);
        const int remainHp = LogicUtils::TryGetInt(reply, "bossRemainHp", 10);
        const bool isBoss = LogicUtils::TryGetBool(reply, "isBoss", false);
        Players list;
        // One unreadable player gives up the whole battle: the list is local, so a partly filled
        // one is discarded with the return.
        try {
            for (const auto& item : LogicUtils::TryGetListObject(reply, "battlePlayers")) {
                auto p = BattlePlayer::ParseDic(item);
                p->set_Team(BattleTeam::One);
                list.push_back(std::move(p));
            }
        } catch (const std::exception& e) {
            eng::log::error(std::string(kStartActivityBattle) + " reply cannot be read: " + eng::exception_text(e));
            return;
        }
        // The first player's level sizes the monster side: an empty list, or
        // one without the local player, starts nothing.
        if (list.empty() || !FindPlayer(list, me)) {
            eng::log::error("activity battle " + itemID + ": the reply does not hold the local player");
            return;
        }
        auto monster = BattleHooks::activityMonsterPlayer(itemID, "NONPLAYER" + me, list.front()->Level(), mapId);
        // The hook may have no monster for this item; the chain then ends without a message.
        if (!monster) return;
        list.push_back(monster);
        FinishMatchData data;
        data.dicBattleCards.Add(monster->PID(), CardGroupHelper::CreateMonsterCardGroup(itemID, std::nullopt));
        // Uses the card group chosen by number at the call, but looks it up only now, so edits
        // made while waiting count.
        data.dicBattleCards.Add(me, CardGroupManager::inst().GetByNum(myGroupIndex));
        data.dicBattleCards.Add(mate, TeammateDeck(mate));
        data.battleId = itemID;
        data.battleMode = BattleMode::Activity;
        data.mainPid = me;
        data.battleSceneId = "0";
        data.lstPlayerDatas = std::move(list);
        // The keys mapID and tileID are spelled differently from mapId and tileId in CreatePve;
        // JSON keys are case-sensitive, so a reader has to use the spelling of its own mode. The
        // item id is stored under both battleID and npcCorpsID.
        eng::Json& params = data.battleParamDic;
        params["mapID"] = mapId;
        params["battleID"] = itemID;
        params["tileID"] = tileID;
        params["npcCorpsID"] = itemID;
        params["activityID"] = activityID;
        params["bossRemainHp"] = remainHp;
        params["bossTotalHp"] = totalHp;
        params["isBoss"] = isBoss;
        Battle::CreateBattle<ActivityBattle>(std::move(data));
    };
    RpcClient::inst()->RpcWait(
        kStartActivityBattle,
        {{"playerIds", me + "," + *mate}, {"mainPid", me}, {"battleItemId", itemID}, {"battleParams", battleParams}},
        std::move(onReply), [](const std::string& error) {
            // The technical error goes to the log, while the player sees only a general text.
            eng::log::error(error);
            eng::log::error("开始活动战斗失败！");
            AlertManager::Show(HotBehaviour::LANG(948));
        });
}

void BattleModule::EnterFriendBattle(const std::string& friendID) {
    // There is no configured battle here, so `current` takes the friend's id, while the battle
    // data below carries the fixed id "FriendBattle".
    current = friendID;
    const std::string me = LocalId();
    GetBattlePlayers(me + "," + friendID, [me, friendID](Players players) {
        // The deck is requested only after the profiles have arrived; the inner callback keeps its
        // own copy of them, as the outer one has ended by then.
        CardGroupHelper::GetOthersCardGroup(
            friendID, static_cast<int>(CardGroupType::Preset),
            [me, friendID, players](std::optional<std::string> err, std::shared_ptr<CardGroupModel> friendDeck) {
                if (err) {
                    Toast(*err);
                    return;
                }
                auto local = FindPlayer(players, me);
                auto other = FindPlayer(players, friendID);
                if (!local || !other) return;
                local->set_Team(BattleTeam::One);
                other->set_Team(BattleTeam::Two);
                other->set_IsRobot(true);
                // The current map is read after both replies, and without its scene column no
                // battle starts.
                auto scene = MapColumn(CurrentMap(), "battleFieldMap");
                if (!scene) return;
                auto myDeck = CardGroupManager::inst().GetCurrentPreset();
                // An empty or missing preset stops the battle with a message, after both requests
                // have been made.
                if (!myDeck || myDeck->Pcids.empty()) {
                    Toast(HotBehaviour::LANG(947));
                    return;
                }
                FinishMatchData data;
                data.lstPlayerDatas = {local, other};
                data.battleMode = BattleMode::Friend;
                data.battleId = "FriendBattle";
                // This mode passes no parameters, and the set is made an empty object explicitly.
                data.battleParamDic = eng::Json::object();
                data.battleSceneId = *scene;
                data.dicBattleCards.Add(me, myDeck);
                data.dicBattleCards.Add(friendID, std::move(friendDeck));
                Battle::CreateBattle<FriendBattle>(std::move(data));
            });
    });
}

void BattleModule::EnterArenaBattle(const std::string& enemyPID, int enemyDefenseGroupNum, int myAttackGroupNum) {
    // Taken before the two requests, so the attack group is the one found at the call; the enemy's
    // defence group is fetched by its own number.
    auto myDeck = CardGroupManager::inst().GetByNum(myAttackGroupNum);
    GetBattlePlayers(enemyPID + "," + LocalId(), [enemyPID, enemyDefenseGroupNum, myDeck](Players players) {
        CardGroupHelper::GetOthersCardGroupByNum(
            enemyPID, enemyDefenseGroupNum,
            [enemyPID, myDeck, players](std::optional<std::string> err, std::shared_ptr<CardGroupModel> deck) {
                CreateVersus<ArenaBattle>(BattleMode::Arena, enemyPID, myDeck, players, std::move(err),
                                          std::move(deck));
            });
    });
}

void BattleModule::EnterJingjiBattle(const std::string& enemyPid) {
    // Works like the arena chain, but with the current preset on this side and the opponent's
    // preset instead of numbered groups.
    auto myDeck = CardGroupManager::inst().GetCurrentPreset();
    GetBattlePlayers(enemyPid + "," + LocalId(), [enemyPid, myDeck](Players players) {
        CardGroupHelper::GetOthersCardGroup(
            enemyPid, static_cast<int>(CardGroupType::Preset),
            [enemyPid, myDeck, players](std::optional<std::string> err, std::shared_ptr<CardGroupModel> deck) {
                CreateVersus<DrillGroundBattle>(BattleMode::DrillGround, enemyPid, myDeck, players, std::move(err),
                                                std::move(deck));
            });
    });
}

// Needs no request: both sides are built from the local player's data and the battle is created
// before this returns.
void BattleModule::EnterTestBattle() {
    const Player& me = Player::LocalPlayer();
    auto local = std::make_shared<BattlePlayer>(me.PlayerID(), me.PlayerNickname(), me.Level(), me.FaceID(),
                                                BattleTeam::One, false);
    // The added "+" gives the copy an id of its own, "42+" for "42"; with equal ids the two decks
    // below would share one key.
    auto copy = std::make_shared<BattlePlayer>(me.PlayerID() + "+", me.PlayerNickname(), me.Level(), me.FaceID(),
                                               BattleTeam::Two, true);
    FinishMatchData data;
    data.lstPlayerDatas = {local, copy};
    data.battleMode = BattleMode::Test;
    data.battleId = "Test";
    data.battleSceneId = "4";
    data.dicBattleCards.Add(local->PID(), CardGroupManager::inst().GetCurrentPreset());
    // The copy plays card group number 1, so the two sides can hold different decks.
    data.dicBattleCards.Add(copy->PID(), CardGroupManager::inst().GetByNum(1));
    Battle::CreateBattle<TestBattle>(std::move(data));
}
