// The other players on an adventure map, against the real game server: the
// adventure view shows map 195 (40 × 40 tiles, the army on 11), the map host
// announces the local player and asks for the others, and the server's pushes
// walk, change, add and remove their actors. Hiding keeps the local team;
// bringing the others back asks the map again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "modes/MultiPlayerSyncManager.h"
#include "modes/collection/museum/MuseumModule.h"
#include "modes/adventure/AdvOtherPlayerItem.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "player/PlayerModel.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "services/SessionManagers.h"
#include "tests/support/team_records.h"
#include "tests/modes/adventure_fixture.h"
#include "tests/support/friend_templates.h"
#include "tests/support/head_templates.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/presence.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/widgets/UILabel.h"

namespace adventure_testing {
namespace {

using Sync = MultiPlayerSyncManager;
using testing_support::OtherPlayerItem;
using testing_support::OtherPlayerItems;
using testing_support::OtherPlayerMap;
using Ints = std::vector<int>;

// Tests work from both ends: the peer answers queries and sends pushes, then the sync's player
// table (Known) and the actors on the map (Shown) are read separately, since a change must reach
// both.
class PresenceTest : public AdventureViewTest {
protected:
    // The names here tie in with the templates SetUp writes: roles r1 and r2 use models m1 and m2,
    // and pets pet1 and pet2 use the frames Dog and Cat. A name changed in one place must change
    // in the other.
    std::vector<testing_support::ConfigTable> ExtraTables() const override {
        return {{"t_hero_unlock",
                 {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
                 {{"r1", "1", "a", "0", "", "0", "m1", "m1", "h1"}, {"r2", "2", "b", "0", "", "0", "m2", "m2", "h2"}}},
                {"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}},
                {"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}},
                {"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}},
                {"t_museum_animal_info", {"id", "area_id", "adult_name", "Animal_Frames"},
                 {{"pet1", "a1", "狗", "Dog"}, {"pet2", "a1", "猫", "Cat"}}}};
    }
    // The base set-up runs first; the templates and the local player must then be in place before
    // a test enters the map, which builds actors from them.
    void SetUp() override {
        AdventureViewTest::SetUp();
        const auto store = device_root / "Resources";
        // Map 195 with a camera view height, so taps find its tiles.
        tpl::WriteFile(store / (std::string(TilemapModule::ROOT_PATH) + "adventure/map195.json"),
                       testing_support::map_host_templates::MapFile("195", 40, 40, 11, 6));
        // One avatar template for each model named in t_hero_unlock.
        for (const char* model : {"m1", "m2"}) {
            const auto [path, text] = testing_support::map_host_templates::AvatarTemplate(model);
            tpl::WriteFile(store / path, text);
        }
        // The prefab's file name and root node both take the name from the Animal_Frames column.
        for (const char* frames : {"Dog", "Cat"})
            tpl::WriteFile(store / (std::string(AdvPetItem::kPetFolder) + frames + ".prefab"),
                           tpl::TemplateText(tpl::Node(frames, {tpl::Rect(64, 64), tpl::Type("Animator"), tpl::Script("TileAnimator")})));
        tpl::WriteFile(store / (std::string(AdvOtherPlayerItem::kHeadTemplate) + ".prefab"),
                       tpl::TemplateText(testing_support::head_templates::PlayerAdvHead()));
        testing_support::LoadModule<PlayerModule>();
        testing_support::LoadModule<MuseumModule>();
        // Tests rely on these values: a row for "p1" is the local player and gets no actor, and
        // level 7 is expected in the announcement.
        PlayerModel local;
        local.PlayerID = "p1";
        local.Level = 7;
        Player::InitLocalPlayer(local);
    }

    // The map's players the query answers with.
    void AnswerOthers(const eng::Json& rows) {
        // The rule stays in force for later queries too, so bringing the others back gets the same
        // rows again.
        peer.reply(Sync::kOthersCommand, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", rows}}));
    }
    // Enters map 195 and waits for the query's answer to be taken.
    void EnterMap() {
        AnswerMap(195, 195);
        ASSERT_TRUE(Enter({{"mapId", 195}}));
        // Waits for a query beyond those already counted, so an earlier one cannot end the wait.
        // The request's arrival does not mean its answer was taken; the Flush below covers that.
        ASSERT_TRUE(Pump([&] { return peer.requests_for(Sync::kOthersCommand).size() > queries; }));
        queries = peer.requests_for(Sync::kOthersCommand).size();
        Flush();
    }
    // Every push sent before has been handled once a request sent after it is answered.
    void Flush() {
        // Success and error both count, because only the fact that the marker was answered
        // matters, not what the peer makes of it.
        bool answered = false;
        rpc->Rpc("test.marker", eng::Json::object(), [&](const eng::Json&) { answered = true; }, [&](const std::string&) { answered = true; });
        ASSERT_TRUE(Pump([&] { return answered; }));
    }
    // Returns once the push has been handled, so a test can check right away, including that an
    // ignored push changed nothing.
    void Push(const std::string& cmd, const eng::Json& data) {
        peer.send_push(cmd, data);
        Flush();
    }
    // The tile list travels as text inside the array, as in ["p2","[17,18]"], which lets a test
    // send an unparsable list. The first tile is the one the player stands on.
    static eng::Json Move(const std::string& pid, const std::string& tiles) { return eng::Json::array({pid, tiles}); }
    // The player map goes in as an object, and teamData is left out entirely when there is no
    // team.
    static eng::Json Entering(const eng::Json& player, const eng::Json& team = nullptr) {
        eng::Json data = {{"advPlayerData", player}};
        if (!team.is_null()) data["teamData"] = team;
        return data;
    }
    // Unlike an entering push, the player map is sent here as dumped JSON text, while the team
    // stays an object.
    static eng::Json State(const eng::Json& player, const eng::Json& team = nullptr) {
        eng::Json data = {{"advPlayerData", player.dump()}};
        if (!team.is_null()) data["teamData"] = team;
        return data;
    }
    // The member list includes the leader himself; teamLeaderPlayerId tells which of them he is.
    static eng::Json Team(const std::string& leader, const std::vector<eng::Json>& members) {
        return {{"_id", "t1"},
                {"teamLeaderPlayerId", leader},
                {"teammateLogoutTime", 0},
                {"teammateCardgroup", nullptr},
                {"teamMemberInfoArr", members}};
    }
    // Ids in the sync's table, whether or not an actor exists for them.
    static std::set<std::string> Known() {
        std::set<std::string> ids;
        for (const auto& [pid, record] : Sync::Instance()->onlinePlayers()) ids.insert(pid);
        return ids;
    }
    // Ids of the actors on the map. A set hides a doubled actor, so tests that care about doubles
    // also check OtherPlayerItems().size().
    static std::set<std::string> Shown() {
        std::set<std::string> ids;
        for (const auto& item : OtherPlayerItems()) ids.insert(item->data->Pid);
        return ids;
    }
    // Turns tile pointers into ids, so a path can be compared with literal numbers.
    static Ints Ids(const std::vector<ZRTMTile*>& tiles) {
        Ints out;
        for (ZRTMTile* t : tiles) out.push_back(t->id());
        return out;
    }
    bool Logged(const std::string& text) const {
        for (const auto& e : log->entries())
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }
    // How many queries EnterMap has already accounted for.
    size_t queries = 0;
};

// The answer holds p2 on tile 17, the local p1 on 20 and p2 again on 30; only the first row may
// lead to a record and an actor.
TEST_F(PresenceTest, EnteringAMapAnnouncesThePlayerAndEachQueriedPlayerButTheLocalOneGetsOneActor) {
    EXPECT_FALSE(Sync::IsNeedSyncOtherPlayer()) << "no view, no map";
    AnswerOthers(eng::Json::array({{{"advPlayerData", OtherPlayerMap("p2", 17)}},
                                   {{"advPlayerData", OtherPlayerMap("p1", 20)}},
                                   {{"advPlayerData", OtherPlayerMap("p2", 30)}}}));
    EnterMap();
    EXPECT_TRUE(Sync::IsNeedSyncOtherPlayer());

    const auto entered = peer.requests_for(Sync::kEnterMapCommand);
    ASSERT_EQ(entered.size(), 1u);
    const eng::Json& data = entered[0]["data"];
    // The whole key set is compared, so a field added to the announcement fails the test just as a
    // missing one does.
    std::set<std::string> keys;
    for (const auto& [key, value] : data.items()) keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"locationTileId", "nickname", "roleId", "frameId", "sex", "mapId", "level",
                                           "isInTeam", "isTeamLeader", "needInformOthers", "petId"}));
    // The map id is a number in the map's own data but goes over the wire as text.
    EXPECT_EQ(data["mapId"], "195");
    EXPECT_EQ(data["level"], 7) << "the local player's level";
    EXPECT_EQ(data["needInformOthers"], true);
    EXPECT_EQ(data["isInTeam"], false);
    EXPECT_EQ(entered[0]["needBack"], "0");
    const auto asked = peer.requests_for(Sync::kOthersCommand);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["data"], (eng::Json{{"mapId", "195"}}));

    EXPECT_EQ(Known(), (std::set<std::string>{"p2"})) << "the local id and a repeated id are skipped";
    ASSERT_EQ(OtherPlayerItems().size(), 1u);
    auto p2 = OtherPlayerItem("p2");
    ASSERT_TRUE(p2);
    // Compares pointers, not contents: there is one record, seen from both the table and the
    // actor.
    EXPECT_EQ(p2->data, Sync::Instance()->onlinePlayers().at("p2")) << "the actor shares the table's record";
    EXPECT_EQ(p2->sprite()->locationTile(), 17) << "the first row's tile";
    EXPECT_EQ(p2->wrapper->name->content(), "n-p2");
    EXPECT_TRUE(p2->animator) << "r1's avatar";

    // An excluded map: announced without informing, no query, the table cleared.
    log->clear();
    // Calling the sync directly leaves map 195 loaded, so only the announcement and the table
    // react. The count in the log line is 1 because p2 was the only known player.
    Sync::ReqSyncEnterMap(192, *Dialogs::TilemapDialog()->localPlayerData);
    Flush();
    EXPECT_TRUE(Logged("clear player :1"));
    EXPECT_TRUE(Known().empty());
    ASSERT_EQ(peer.requests_for(Sync::kEnterMapCommand).size(), 2u);
    EXPECT_EQ(peer.requests_for(Sync::kEnterMapCommand)[1]["data"]["needInformOthers"], false);
    EXPECT_EQ(peer.requests_for(Sync::kEnterMapCommand)[1]["data"]["mapId"], "192");
    EXPECT_EQ(peer.requests_for(Sync::kOthersCommand).size(), 1u);

    // Another view: the map is still loaded, but presence does not apply.
    UIRoot::Forward("MainCity");
    ASSERT_TRUE(Pump([] { return UIRoot::model() && UIRoot::model()->cmd == "MainCity" && !UIRoot::loading(); }));
    // Together with the next check this shows that a loaded map is not enough; the current view
    // counts as well.
    EXPECT_EQ(TilemapDialog::Current_Map_ID(), "195");
    EXPECT_FALSE(Sync::IsNeedSyncOtherPlayer());
}

// Seventeen rows, m0 to m16 on tiles 100 to 116, are one more than the 16 at which entering pushes
// are ignored, yet none of them is cut.
TEST_F(PresenceTest, AMapQueryListIsTakenWholeAboveTheEnteringLimitWithAWarning) {
    eng::Json rows = eng::Json::array();
    for (int i = 0; i < 17; ++i) rows.push_back({{"advPlayerData", OtherPlayerMap("m" + std::to_string(i), 100 + i)}});
    AnswerOthers(rows);
    EnterMap();
    EXPECT_EQ(Known().size(), 17u);
    EXPECT_EQ(OtherPlayerItems().size(), 17u);
    EXPECT_TRUE(Logged("17 players on map 195"));
}

TEST_F(PresenceTest, PushesWalkChangeAddAndRemoveKnownPlayersAndAMalformedOneIsDroppedAlone) {
    AnswerOthers(eng::Json::array({{{"advPlayerData", OtherPlayerMap("p2", 17)}}}));
    EnterMap();
    int walks = 0;
    // Counting the event tells a push that was dropped from one that was accepted without visible
    // effect.
    Sync::Instance()->onSyncPlayerLocationChanged += [&](Sync::PlayerPtr, const std::vector<ZRTMTile*>&) { ++walks; };
    auto p2 = OtherPlayerItem("p2");
    ASSERT_TRUE(p2);

    Push(Sync::kPushMove, Move("p2", "[17,18]"));
    EXPECT_EQ(walks, 1);
    // The path keeps the starting tile, so a walk of one step has two entries.
    EXPECT_EQ(Ids(p2->_pathList()), (Ints{17, 18}));
    // The walk takes frames to play, so the position is read only when the actor reports it
    // complete.
    ASSERT_TRUE(Pump([&] { return p2->complete && p2->sprite()->locationTile() == 18; }));
    EXPECT_EQ(p2->data->LocationTileId, 18) << "the record follows the walk";
    // A tile the map lacks drops the whole push; an empty list and an unknown id raise nothing.
    for (const eng::Json& move : {Move("p2", "[18,999999]"), Move("p2", "[]"), Move("p9", "[18,19]"), Move("p2", "oops")})
        Push(Sync::kPushMove, move);
    // Still only the first walk: tile 18 is valid in "[18,999999]" but is not walked alone, and
    // "oops", which is no list, raises nothing either.
    EXPECT_EQ(walks, 1);
    EXPECT_EQ(Ids(p2->_pathList()), (Ints{17, 18}));

    // A state push for an unknown player adds nobody; for p2 it replaces his record.
    Push(Sync::kPushState, State(OtherPlayerMap("p9", 3)));
    EXPECT_EQ(Known(), (std::set<std::string>{"p2"}));
    Push(Sync::kPushState, State(OtherPlayerMap("p2", 18, {{"nickname", "乙"}})));
    // The state push put a new record in the table; the actor must have switched to it instead of
    // keeping the old one.
    EXPECT_EQ(p2->data, Sync::Instance()->onlinePlayers().at("p2"));
    EXPECT_EQ(p2->wrapper->name->content(), "乙");

    // A player map without its strict flag is dropped and logged; the next push works.
    eng::Json broken = OtherPlayerMap("p3", 20);
    // Removing one required field makes the player map malformed while the rest of the push stays
    // valid.
    broken.erase("isInBattle");
    Push(Sync::kPushEnter, Entering(broken));
    EXPECT_TRUE(Logged(std::string(Sync::kPushEnter) + " dropped"));
    EXPECT_EQ(Known(), (std::set<std::string>{"p2"}));
    Push(Sync::kPushEnter, Entering(OtherPlayerMap("p3", 20)));
    Push(Sync::kPushEnter, Entering(OtherPlayerMap("p1", 21)));
    EXPECT_EQ(Known(), (std::set<std::string>{"p2", "p3"})) << "the local player never enters as another";
    EXPECT_EQ(Shown(), (std::set<std::string>{"p2", "p3"}));

    // Exit: removed with its actor; an exit for an unknown id does nothing.
    std::vector<std::string> exits;
    Sync::Instance()->onSyncPlayerExitMap += [&](Sync::PlayerPtr p) { exits.push_back(p->Pid); };
    Push(Sync::kPushExit, eng::Json::array({"p9"}));
    Push(Sync::kPushExit, eng::Json::array({"p2"}));
    step();
    // Only p2 is reported, so the exit for the unknown p9 raised no event.
    EXPECT_EQ(exits, std::vector<std::string>{"p2"});
    EXPECT_EQ(Shown(), (std::set<std::string>{"p3"}));
    // The test still holds the pointer, so it is not null; IsNone tells that the object behind it
    // was destroyed.
    EXPECT_TRUE(IsNone(p2));

    // Up to 15 known, an entering player is added; with 16 known he is ignored.
    for (int i = 4; Known().size() < 15; ++i) Push(Sync::kPushEnter, Entering(OtherPlayerMap("q" + std::to_string(i), 30 + i)));
    Push(Sync::kPushEnter, Entering(OtherPlayerMap("x16", 100)));
    EXPECT_EQ(Known().size(), 16u);
    Push(Sync::kPushEnter, Entering(OtherPlayerMap("x17", 101)));
    EXPECT_EQ(Known().size(), 16u);
    EXPECT_FALSE(Known().count("x17"));
}

// The local p1 is in a team led by p3, while p2 is a stranger; hiding must tell the two others
// apart.
TEST_F(PresenceTest, HidingKeepsTheTeamIgnoresPushesAndRecoveringAsksTheMapAgain) {
    std::vector<std::shared_ptr<AdvPlayerData>> members;
    for (const char* pid : {"p1", "p3"}) {
        auto member = std::make_shared<AdvPlayerData>();
        member->Pid = pid;
        members.push_back(member);
    }
    // Placed before entering, because the announcement sent on entry carries isInTeam and
    // isTeamLeader.
    testing_support::PlaceTeam(testing_support::TeamOf("t1", "p3", std::move(members)));
    const eng::Json rows = eng::Json::array({{{"advPlayerData", OtherPlayerMap("p2", 17)}}, {{"advPlayerData", OtherPlayerMap("p3", 18)}}});
    AnswerOthers(rows);
    EnterMap();
    ASSERT_EQ(Shown(), (std::set<std::string>{"p2", "p3"}));
    EXPECT_EQ(peer.requests_for(Sync::kEnterMapCommand)[0]["data"]["isInTeam"], true);
    EXPECT_EQ(peer.requests_for(Sync::kEnterMapCommand)[0]["data"]["isTeamLeader"], false);

    std::vector<std::vector<std::string>> hidden;
    // Keeps the id list of each raise, so both the number of raises and their contents can be
    // checked.
    Sync::Instance()->onHideOthers += [&](const std::vector<std::string>& ids) { hidden.push_back(ids); };
    Sync::HideOthersInMap();
    step();
    EXPECT_TRUE(Sync::HideOthers());
    EXPECT_EQ(hidden, (std::vector<std::vector<std::string>>{{"p2"}}));
    EXPECT_EQ(Known(), (std::set<std::string>{"p3"})) << "the teammate stays";
    EXPECT_EQ(Shown(), (std::set<std::string>{"p3"}));
    Sync::HideOthersInMap();
    EXPECT_EQ(hidden.size(), 2u);
    EXPECT_TRUE(hidden[1].empty()) << "raised also with nobody to hide";

    // Hidden: every push is ignored.
    auto p3 = OtherPlayerItem("p3");
    Push(Sync::kPushEnter, Entering(OtherPlayerMap("p4", 20)));
    // Aimed at p3, who is still known: a push for an unknown player would be ignored even without
    // hiding and prove nothing.
    Push(Sync::kPushMove, Move("p3", "[18,19]"));
    Push(Sync::kPushState, State(OtherPlayerMap("p3", 18, {{"nickname", "丙"}})));
    Push(Sync::kPushExit, eng::Json::array({"p3"}));
    EXPECT_EQ(Known(), (std::set<std::string>{"p3"}));
    EXPECT_TRUE(p3->_pathList().empty());
    EXPECT_EQ(p3->wrapper->name->content(), "n-p3");

    // Back: the map is asked again; the known teammate is not doubled; pushes count again.
    Sync::RecoverOthersInMap();
    ASSERT_TRUE(Pump([&] { return peer.requests_for(Sync::kOthersCommand).size() == 2; }));
    Flush();
    EXPECT_FALSE(Sync::HideOthers());
    EXPECT_EQ(Known(), (std::set<std::string>{"p2", "p3"}));
    // Counted as actors, since the sets above would not show p3 twice.
    EXPECT_EQ(OtherPlayerItems().size(), 2u);
    Push(Sync::kPushExit, eng::Json::array({"p2"}));
    EXPECT_EQ(Known(), (std::set<std::string>{"p3"}));

    // While hidden, entering a map announces the player but does not ask.
    Sync::HideOthersInMap();
    Sync::ReqSyncEnterMap(195, *Dialogs::TilemapDialog()->localPlayerData);
    Flush();
    // One announcement from EnterMap and one from the direct call. The queries stay at two, from
    // entering and from recovering.
    EXPECT_EQ(peer.requests_for(Sync::kEnterMapCommand).size(), 2u);
    EXPECT_EQ(peer.requests_for(Sync::kOthersCommand).size(), 2u);
    // Hiding is state held by the sync, not by this fixture, so it is switched back before the
    // test ends, and the team placed above is dropped too.
    Sync::RecoverOthersInMap();
    testing_support::DropTeam();
}

// p2 leads a team with p5 and owns a pet, so his actor has two followers; p6 has neither and
// serves as the control.
TEST_F(PresenceTest, AnotherPlayersActorFollowsHisTeamPetAndLeavesOtherPlayersAlone) {
    // His own tile 40 differs from the leader's 17, so the check below can tell which of the two
    // his actor starts on.
    const eng::Json p5 = OtherPlayerMap("p5", 40, {{"RoleId", "r2"}});
    AnswerOthers(eng::Json::array({{{"advPlayerData", OtherPlayerMap("p2", 17, {{"petId", "pet1"}})}, {"teamData", Team("p2", {OtherPlayerMap("p2", 17), p5})}},
                                   {{"advPlayerData", OtherPlayerMap("p6", 25)}}}));
    EnterMap();
    auto p2 = OtherPlayerItem("p2");
    ASSERT_TRUE(p2);
    EXPECT_TRUE(p2->wrapper->GO_teamTag->active_self()) << "he leads";
    EXPECT_FALSE(p2->wrapper->GO_TeammateTag->active_self());
    ASSERT_TRUE(p2->teammateItem && p2->advPetItem);
    EXPECT_EQ(p2->teammateItem->sprite()->locationTile(), 17) << "the member starts on the leader's tile";
    ASSERT_TRUE(p2->teammateItem->wrapper);
    EXPECT_EQ(p2->teammateItem->wrapper->name->content(), "n-p5");
    // The order matters: the pet comes first and the teammate after it.
    EXPECT_EQ(p2->followers, (std::vector<std::shared_ptr<AdvMovableItem>>{p2->advPetItem, p2->teammateItem}));
    EXPECT_EQ(p2->advPetItem->sprite()->locationTile(), 17);
    EXPECT_TRUE(p2->advPetItem->animator) << "the museum animal's animation";
    auto p6 = OtherPlayerItem("p6");
    ASSERT_TRUE(p6);
    EXPECT_FALSE(p6->wrapper->GO_teamTag->active_self());
    EXPECT_FALSE(p6->advPetItem);

    // His walk leads his followers; his pet's walk is not the local player's exploration.
    const size_t fow = peer.requests_for("main.logic_adventure.on_updateFOWInfo").size();
    Push(Sync::kPushMove, Move("p2", "[17,18,19]"));
    auto pet = p2->advPetItem;
    // The pet's path must be non-empty as well, or a pet that has not set off yet could pass as
    // one that has arrived.
    ASSERT_TRUE(Pump([&] { return p2->complete && !pet->_pathList().empty() && pet->complete; }));
    EXPECT_EQ(pet->locationTileId, pet->sprite()->locationTile());
    Flush();
    EXPECT_EQ(peer.requests_for("main.logic_adventure.on_updateFOWInfo").size(), fow);

    // A nickname-only change still makes the teammate anew, as the last follower.
    auto mate = p2->teammateItem;
    // Team, pet and tile 19, where the walk ended, stay as they were; only the nickname differs.
    // The teammate becomes a new object while the pet keeps its own.
    Push(Sync::kPushState, State(OtherPlayerMap("p2", 19, {{"nickname", "乙"}, {"petId", "pet1"}}), Team("p2", {OtherPlayerMap("p2", 19), p5})));
    EXPECT_NE(p2->teammateItem, mate);
    EXPECT_EQ(p2->followers.back(), p2->teammateItem);
    EXPECT_EQ(p2->advPetItem, pet);
    // Another player's change leaves him untouched.
    auto mateNow = p2->teammateItem;
    Push(Sync::kPushState, State(OtherPlayerMap("p6", 25, {{"nickname", "丁"}})));
    EXPECT_EQ(p2->teammateItem, mateNow);
    EXPECT_EQ(p2->wrapper->name->content(), "乙");
    EXPECT_EQ(p6->wrapper->name->content(), "丁");

    // Pet changed, taken away, given again.
    struct PetCase {
        const char* pet;
        bool same;
        const char* shown;
    };
    // Each case starts from the one before: pet1 turns into pet2 within the same object, the empty
    // id removes it, and pet1 then needs a new object.
    for (const PetCase& c : {PetCase{"pet2", true, "pet2"}, PetCase{"", false, nullptr}, PetCase{"pet1", false, "pet1"}}) {
        SCOPED_TRACE(c.pet);
        auto before = p2->advPetItem;
        // These states carry no teamData, which is why the teammate is gone after the loop.
        Push(Sync::kPushState, State(OtherPlayerMap("p2", 19, {{"petId", c.pet}})));
        if (!c.shown) {
            EXPECT_FALSE(p2->advPetItem);
            step();
            EXPECT_TRUE(IsNone(before));
            // A removed pet must also leave the followers list, or the next walk would still lead
            // it.
            EXPECT_EQ(std::count(p2->followers.begin(), p2->followers.end(), before), 0);
            continue;
        }
        ASSERT_TRUE(p2->advPetItem);
        EXPECT_EQ(p2->advPetItem == before, c.same);
        EXPECT_EQ(p2->advPetItem->petId, c.shown);
        if (!c.same) {
            EXPECT_EQ(p2->advPetItem->sprite()->locationTile(), p2->sprite()->locationTile()) << "made on his tile";
        }
    }
    EXPECT_FALSE(p2->teammateItem) << "the last state named no team";

    // His exit takes his actor and its followers; later events do not reach it.
    auto lastPet = p2->advPetItem;
    Push(Sync::kPushExit, eng::Json::array({"p2"}));
    step();
    EXPECT_TRUE(IsNone(p2));
    EXPECT_TRUE(IsNone(lastPet));
    // Raises the hide event once p2 is gone: p6 is removed by it, and p2's destroyed actor must
    // not react.
    Sync::HideOthersInMap();
    step();
    EXPECT_TRUE(IsNone(p6));
    EXPECT_TRUE(OtherPlayerItems().empty());
    // Ends the hiding, so the state does not carry over to a later test.
    Sync::RecoverOthersInMap();
}

TEST_F(PresenceTest, ATapOnAnotherPlayerShowsHisHeadWhoseTapOpensHisInfoBox) {
    // A screen the map camera projects taps from.
    eng::Screen::set_size(1920, 1080);
    // In the camera's view (it stands at the map's corner), above the footer.
    AnswerOthers(eng::Json::array({{{"advPlayerData", OtherPlayerMap("p2", 85)}}}));
    EnterMap();
    auto p2 = OtherPlayerItem("p2");
    ASSERT_TRUE(p2);
    // Held to show that the tap was taken by the other player and not also treated as an order to
    // walk.
    std::shared_ptr<AdvPlayerItem> army = Dialogs::TilemapDialog()->LocalPlayerCtrl;
    ASSERT_TRUE(army);
    const int armyAt = army->sprite()->locationTile();
    // A tap on his tile, through the map camera and the gesture layer: his sprite takes it.
    testing_support::tap_tile(85);
    step();
    auto head = std::dynamic_pointer_cast<PlayerAdvHeadCtrl>(UIRoot::popup());
    ASSERT_TRUE(head) << "the head is the root's one popup";
    // The head hangs under the tapped player's own node, not just anywhere under the popup root.
    EXPECT_EQ(head->gameObject->transform().parent(), &p2->wrapper->GO_head->transform());
    EXPECT_EQ(head->_curData.Pid, "p2");
    EXPECT_FALSE(army->IsMoving) << "the army does not walk to him";
    EXPECT_EQ(army->sprite()->locationTile(), armyAt);
    // The info box is built from these templates, so they are written before the head is pressed.
    testing_support::WriteFriendTemplates(device_root / "Resources");
    const char* info = "main.logic_player_information.on_GetPlayerInfo";
    // Leaving the request unanswered means the checks see the box as it opens, before any info
    // arrives.
    peer.reply(info, Rule(Rule::Kind::Never));
    head->onClick().invoke();
    ASSERT_TRUE(Pump([&] { return !peer.requests_for(info).empty(); })) << "the box asks for his info";
    EXPECT_EQ(peer.requests_for(info).back()["data"], (eng::Json{{"pid", "p2"}}));
    ASSERT_TRUE(PlayerHeadBoxCtrl::Current());
    EXPECT_EQ(PlayerHeadBoxCtrl::Current()->playerId(), "p2");
    step();
    EXPECT_FALSE(UIRoot::popup()) << "the head closed";
}

// Off a map (a team joined from the main city) there is no army whose state
// the sync could send: it sends nothing, and the caller goes on.
TEST_F(PresenceTest, TheStateSyncOffAMapSendsNothingAndThrowsNothing) {
    EXPECT_NO_THROW(Sync::SyncLocalPlayerState());
    // By the time the marker is answered, a state message sent earlier would have reached the
    // peer, so the empty list is real evidence.
    Flush();
    EXPECT_TRUE(peer.requests_for(Sync::kStateCommand).empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "SyncLocalPlayerState: no army on a map, nothing sent"));
}

}  // namespace
}  // namespace adventure_testing
