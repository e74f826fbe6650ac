// The overlay above a city or arena avatar: name colours, team tags, the
// arena rank badge, placement, the taps it lets through, the head anchor.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "modes/adventure/AdvPlayerExtraUICtrl.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "services/social/chat/ChatSystem.h"
#include "services/SessionManagers.h"
#include "tests/support/team_records.h"
#include "tests/support/award_templates.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/ui_root.h"
#include "ui/anim/UIUtilities.h"

namespace {

namespace tpl = testing_support::award_templates;

class AdvPlayerExtraUiTest : public testing_support::EngineTest {
protected:
    // The base SetUp comes first because the paths below start from its device_root. The prefab
    // has to be in the store before the first Show, which builds the overlay from it.
    void SetUp() override {
        EngineTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        tpl::WriteFile(store / (std::string(AdvPlayerExtraUICtrl::kPath) + ".prefab"), tpl::TemplateText(testing_support::maincity_templates::AdvPlayerExtraUI()));
        tpl::WriteFile(store / "BuildOut/SpriteAtlas/Arena.spriteatlas", R"({"any_name": true})");
        PlayerModel me;
        // In all these tests "p1" is the local player, and any other id is somebody else.
        me.PlayerID = "p1";
        Player::InitLocalPlayer(me);
        avatar = eng::SceneObject::create("avatar", &ui.panel->transform());
        avatar->add<eng::LayoutRect>();
    }
    static AdvPlayerData Record(const std::string& pid, bool leader = false, bool inTeam = false) {
        AdvPlayerData d;
        d.Pid = pid;
        d.Nickname = "name-" + pid;
        d.IsTeamLeader = leader;
        d.IsInTeam = inTeam;
        return d;
    }
    // Builds the local team from pairs of player id and whether that member leads. The old team is
    // dropped first, so nothing of it stays when a test places several in a row. The leader's id
    // stays empty if no pair leads, and the last one wins if several do.
    static void Team(const std::vector<std::pair<std::string, bool>>& members) {
        std::vector<std::shared_ptr<AdvPlayerData>> list;
        std::string leader;
        for (const auto& [pid, leads] : members) {
            list.push_back(std::make_shared<AdvPlayerData>(Record(pid, leads, true)));
            if (leads) leader = pid;
        }
        testing_support::DropTeam();
        testing_support::PlaceTeam(testing_support::TeamOf("t1", leader, std::move(list)));
    }
    std::shared_ptr<AdvPlayerExtraUICtrl> Show(const AdvPlayerData& d, bool isLocalTeammate = false) {
        auto overlay = AdvPlayerExtraUICtrl::Show(*avatar, d, isLocalTeammate);
        // The ASSERT_ macros return without a value and so only work in void functions; this
        // helper returns the overlay and has to use EXPECT_TRUE.
        EXPECT_TRUE(overlay);
        return overlay;
    }
    // A reference that is empty counts as hidden. Only the object's own active flag is read, not
    // that of its parents.
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    static std::string Hex(eng::Color c) {
        // Adding 0.5 rounds to the nearest byte, where the cast alone would cut: 0.5 gives 127.5 +
        // 0.5 = 128, written as 80. The channels have to lie in 0 to 1, as the buffer holds
        // exactly the hash sign, six digits and the end mark.
        auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
        return buf;
    }

    testing_support::UiRootScene ui;
    eng::Ref<eng::SceneObject> avatar;
};

TEST_F(AdvPlayerExtraUiTest, TheNameIsColouredForTheLocalPlayerAndFriends) {
    ChatSystem::Instance()->SetNewFriendDic(eng::Json::array({"p2"}));
    // "p9" is neither the local player nor a friend, so its label shows the colour of the
    // template. Reading it here keeps the "p3" case right when the template changes.
    const std::string templateColour = Hex(Show(Record("p9"))->NameLabel->color);
    const std::pair<std::string, std::string> cases[] = {{"p1", "#93FEAF"}, {"p2", "#A9F4FF"}, {"p3", templateColour}};
    for (const auto& [pid, colour] : cases) {
        auto overlay = Show(Record(pid));
        EXPECT_EQ(overlay->NameLabel->text, "name-" + pid);
        EXPECT_EQ(Hex(overlay->NameLabel->color), colour) << pid;
        // Hex leaves out the alpha, so it is checked on its own.
        EXPECT_FLOAT_EQ(overlay->NameLabel->color.a, 1);
        // Only the local player's overlay lets taps through to the map.
        EXPECT_EQ(overlay->gameObject->get<eng::CanvasGroup>()->blocks_raycasts, pid != "p1") << pid;
        auto* rect = overlay->gameObject->get<eng::LayoutRect>();
        EXPECT_EQ(rect->anchored_position(), (eng::Vec2{0, 20}));
        EXPECT_EQ(rect->size_delta(), (eng::Vec2{100, 100}));
        EXPECT_EQ(overlay->isLocal, pid == "p1");
    }
}

TEST_F(AdvPlayerExtraUiTest, TheTeamTagsFollowTheLocalTeamOrTheRecordsFlags) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> team;  // none: no team
        AdvPlayerData record;
        bool isLocalTeammate;
        bool leader, mate;
    };
    // For the local player and for a local teammate the team decides: "a member" has a record that
    // says leader but gets the member tag, and "the leader" has a record without flags but gets
    // the leader tag. "local alone" shows no tag although both its flags are set. The record's
    // flags count when isLocalTeammate is false, and also when it is true but there is no local
    // team, as in the last case.
    const Case cases[] = {
        {"local leads", {{"p1", true}, {"p2", false}}, Record("p1"), false, true, false},
        {"local follows", {{"p1", false}, {"p2", true}}, Record("p1"), false, false, true},
        {"local alone", {}, Record("p1", true, true), false, false, false},
        {"a member", {{"p1", true}, {"p2", false}}, Record("p2", true, true), true, false, true},
        {"the leader", {{"p1", false}, {"p2", true}}, Record("p2"), true, true, false},
        {"not a local teammate: flags", {{"p1", true}, {"p2", false}}, Record("p2", true, true), false, true, false},
        {"a stranger's team", {}, Record("p5", false, true), true, false, true},
    };
    for (const Case& c : cases) {
        // Team drops the old team itself, but the cases with no members never call it, so the team
        // of the case before has to go here.
        testing_support::DropTeam();
        if (!c.team.empty()) Team(c.team);
        auto overlay = Show(c.record, c.isLocalTeammate);
        EXPECT_EQ(Shown(overlay->TeamLeaderTag), c.leader) << c.name;
        EXPECT_EQ(Shown(overlay->TeammateTag), c.mate) << c.name;
    }
    // A friend in the local team gets the friend's colour and the member tag.
    ChatSystem::Instance()->AddOneFriend("p2");
    Team({{"p1", true}, {"p2", false}});
    auto overlay = Show(Record("p2"), true);
    EXPECT_EQ(Hex(overlay->NameLabel->color), "#A9F4FF");
    EXPECT_TRUE(Shown(overlay->TeammateTag));
    // A refresh without a record keeps the one held, with a new name.
    overlay->_curData.Nickname = "改名";
    // With the team gone the record's own flags decide, and "p2" was built with both false, so the
    // member tag has to disappear even though the call still passes true.
    testing_support::DropTeam();
    overlay->RefreshTeamTag(nullptr, true);
    EXPECT_EQ(overlay->NameLabel->text, "改名");
    EXPECT_FALSE(Shown(overlay->TeammateTag));
}

TEST_F(AdvPlayerExtraUiTest, TheArenaBadgeShowsThePodiumSpriteOrTheCommonOneWithTheNumber) {
    auto overlay = Show(Record("p7"));
    // Ranks 0, 2 and 3 have a sprite of their own and hide the number; 4 and 5 share Arena_rank_4
    // and show it. One overlay goes through all the cases, so each also tests the change from the
    // rank before.
    const std::tuple<int, const char*, bool> cases[] = {
        {4, "Arena_rank_4", true}, {3, "Arena_rank_3", false}, {0, "Arena_rank_0", false}, {2, "Arena_rank_2", false},
        // After a podium rank the number comes back.
        {5, "Arena_rank_4", true}};
    for (const auto& [rank, sprite, number] : cases) {
        overlay->ShowArenaRankNum(rank);
        EXPECT_TRUE(overlay->RankImg->owner().active_self());
        // Has to be an ASSERT: the next line reads the sprite's name and must not run without a
        // sprite.
        ASSERT_TRUE(overlay->RankImg->sprite) << rank;
        EXPECT_EQ(overlay->RankImg->sprite->name(), sprite) << rank;
        // The text is set for every rank, also where the label is hidden.
        EXPECT_EQ(overlay->RankNumText->text, std::to_string(rank));
        EXPECT_EQ(overlay->RankNumText->owner().active_self(), number) << rank;
    }
}

TEST_F(AdvPlayerExtraUiTest, TheHeadAnchorIsClearedAndTheOverlayGoesWithItsLog) {
    auto overlay = Show(Record("p7"));
    // Stands for a head left from before. ShowPlayerAdvHead has to remove it, and in this setup it
    // puts nothing in its place.
    eng::SceneObject::create("old", &overlay->advHead->transform());
    overlay->ShowPlayerAdvHead();
    EXPECT_EQ(overlay->advHead->transform().child_count(), 0);
    // The reference is taken before the overlay is destroyed. It turns empty once the object is
    // gone, which is checked after a step on the engine's clock.
    eng::Ref<eng::SceneObject> go = overlay->gameObject;
    overlay->DestorySelf();
    step();
    EXPECT_FALSE(go);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "地图玩家形象销毁"));
}

}  // namespace
