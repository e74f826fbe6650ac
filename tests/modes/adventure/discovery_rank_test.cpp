// The discovery tab of the leaderboard against the real game server: its
// paging, the pinned own row, the rows as drawn, the title table and the tip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/ui/rect.h"
#include "engine/ui_events.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/adventure/DiscoveryProgressRank.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/flow_templates.h"
#include "tests/support/head_templates.h"
#include "tests/support/real_time.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/alerts/ClickTips.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace tpl = testing_support::award_templates;

// Runs the discovery tab of the leaderboard against a scripted server peer. RankRowTemplate and
// Player supply the row prefab and the server's player JSON, and DiscoveryRankTest installs them
// with a config database, a local player and a RankCtrl before it connects. Paging tests queue
// replies, trigger requests on the tab and pump frames until its state changes. Row tests skip the
// network, building a row straight from a FightRankInfoData and reading its labels. Replies are
// queued before the call that requests them, because each is used up by one request.
eng::Json RankRowTemplate() {
    using tpl::Node;
    using tpl::Ref;
    eng::Json refs = eng::Json::object();
    // Each name serves as the key in refs, as the reference's target and as the label itself.
    // Changing it in one place only would leave the row's field without its label.
    const char* texts[] = {"txtRankNum", "txtPlayerName", "txtPlayerTitle", "txtFighting", "txtLevel", "txtSlef", "txtMyRank"};
    const char* objects[] = {"head", "selfSign", "selfBg", "originBg", "rankImg"};
    eng::Json children = eng::Json::array();
    for (const char* t : texts) {
        refs[t] = Ref(t);
        eng::Json label = tpl::Label(t, t);
        // The rank number also gets a Button, since a tap on it is what opens the time tip through
        // OnClickTxtRankNum.
        if (std::string(t) == "txtRankNum") label["components"].push_back(tpl::Type("Button"));
        children.push_back(label);
    }
    for (const char* o : objects) refs[o] = Ref(o);
    children.push_back(tpl::Raw("head", "head"));
    children.push_back(tpl::Plain("selfSign", "selfSign", false));
    children.push_back(tpl::Plain("selfBg", "selfBg", false));
    children.push_back(tpl::Plain("originBg", "originBg"));
    children.push_back(tpl::Image("rankImg", "rankImg"));
    return Node("DiscoveryProgressRankInfoItem", {tpl::Rect(800, 100), tpl::Script("DiscoveryProgressRankInfoItemCtrl", refs)},
                children, "root");
}

// Builds one player in the server's field names. The defaults are tied to expectations below:
// fighting 150 lies between the thresholds 100 and 200 and so earns the first title, discovery 3
// ends the text "L10353", and the update time 86400 is exactly one day after the epoch, which the
// tip test shifts by time zone.
eng::Json Player(const std::string& id, const std::string& name, int fighting = 150, int discovery = 3) {
    return {{"player_id", id}, {"uid", "u"},   {"role_id", ""}, {"sex", 1}, {"frame_id", "0"}, {"player_nickname", name},
            {"petId", ""},     {"total_fighting", fighting},    {"total_fighting_update_time", 86400},
            {"player_level", 7}, {"total_discovery_progress", discovery}, {"isRobot", "false"}};
}

class DiscoveryRankTest : public net_testing::RpcTest {
protected:
    // Templates, atlases and the config database are all in place before the tab is created and
    // initialised. The log is cleared last, so that messages from the setup and the connection
    // don't satisfy a test's log check.
    void SetUp() override {
        RpcTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::WriteMaskTemplate(store);
        tpl::WriteTemplate(store, std::string(CommonTip::kTemplate) + ".prefab", testing_support::head_templates::CommonTip());
        tpl::WriteTemplate(store, std::string(BaseRankInfoItemCtrl::TemplateOf(RankType::DiscoveryProgress)) + ".prefab",
                           RankRowTemplate());
        // The any_name flag spares listing sprites one by one; the row test then reads names such
        // as "No_1" back from the badge.
        for (const char* atlas : {"DrillGround", "CommonAtlas"})
            tpl::WriteFile(store / ("BuildOut/SpriteAtlas/" + std::string(atlas) + ".spriteatlas"), R"({"any_name": true})");
        AlertManager::set_DefaultCanvas(ui.screen_space->get<eng::Canvas>());
        // The limit of 50 decides when the own rank counts as unranked: 51 becomes -1, and the tip
        // of such a row names the 50.
        std::vector<std::vector<std::string>> config{{"last_rank_for_fighting", "50"}};
        for (const char* k : {"baseFightingCapacity", "baseGrowKValue", "baseFightingCapacityK1", "baseFightingCapacityK2",
                              "baseGrowB1", "baseGrowB2", "commandK1", "growRatioAdd"})
            config.push_back({k, "0"});
        testing_support::OpenConfigDb(device_root / "config.db",
                                      {{"t_config", {"key", "value"}, config},
                                       {"t_fighting_title", {"id", "fighting", "title"},
                                        {{"1", "100", "新兵"}, {"2", "200", "老兵"}, {"3", "300", "将军"}}}});
        testing_support::LoadCommonModule();
        Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>());
        // Text ids come back as "L" plus the id, so a test can tell which text was used. Ids 1036
        // and 1037 also carry placeholders: "L1036{0}|{1}" filled with rank 3 and a time gives
        // "L10363|" and the time, while "L1037{0}" filled with 50 gives "L103750".
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key + (key == "1036" ? "{0}|{1}" : key == "1037" ? "{0}" : ""); });
        PlayerModel me;
        // This id is what marks a row as the local player's, so the "me" players in the tests must
        // keep the same spelling.
        me.PlayerID = "me";
        Player::InitLocalPlayer(me);
        auto go = eng::SceneObject::create("RankTab", &ui.panel->transform());
        go->add<eng::LayoutRect>();
        tab = HotGameObjectExt::AddHotComponent<DiscoveryProgressRankSelectItemCtrl>(*go);
        screen = std::make_shared<RankCtrl>();
        auto anchor = eng::SceneObject::create("selfAnchor", &ui.panel->transform());
        anchor->add<eng::LayoutRect>();
        // The tab hangs its pinned own row under this anchor, so it is set before Init receives
        // the screen.
        screen->selfAnchor = anchor;
        tab->Init(RankType::DiscoveryProgress, eng::Json(), screen);
        step();
        Connect();
        log->clear();
    }
    // Builds an answer in which the rank is the key of each player, not a field inside it. The
    // rows are taken by value so that the players can be moved out.
    static eng::Json Page(std::vector<std::pair<std::string, eng::Json>> rows) {
        eng::Json ranks = eng::Json::object();
        for (auto& [rank, player] : rows) ranks[rank] = std::move(player);
        return {{"rank_info", ranks}};
    }
    std::vector<eng::Json> Asked() { return SentOf(DiscoveryProgressRankSelectItemCtrl::kCommand); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& r : tab->rankInfoDataList) out.push_back(std::to_string(r->Rank) + ":" + r->PlayerModel.PlayerNickName);
        return out;
    }
    // Creates a row through the same factory the rank type selects and fills it at once. The
    // result is null when the factory gives another type, so callers assert it before reading
    // labels.
    std::shared_ptr<DiscoveryProgressRankInfoItemCtrl> Row(const std::shared_ptr<FightRankInfoData>& data, bool self) {
        auto row = std::dynamic_pointer_cast<DiscoveryProgressRankInfoItemCtrl>(
            BaseRankInfoItemCtrl::Create(&ui.panel->transform(), RankType::DiscoveryProgress));
        if (row) row->Refreah(data, self);
        return row;
    }
    // A missing label reads as "?", which keeps it apart from a label that is present but empty.
    static std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text : "?"; }

    testing_support::UiRootScene ui;
    std::shared_ptr<DiscoveryProgressRankSelectItemCtrl> tab;
    std::shared_ptr<RankCtrl> screen;
};

TEST_F(DiscoveryRankTest, PagesAppendInOrderAndAPageIsAskedForOnce) {
    const std::string command = DiscoveryProgressRankSelectItemCtrl::kCommand;
    eng::Json first = Page({{"1", Player("a", "甲")}, {"2", Player("b", "乙")}});
    // The own rank arrives as a string and must be read as the number 7.
    first["self_rank"] = "7";
    first["self_info"] = Player("me", "我");
    // The three answers are used in this order: two rows, one row, then an object without
    // rank_info, which marks the end of the list.
    peer.reply_once(command, Rule(Rule::Kind::Now, "", first));
    peer.reply_once(command, Rule(Rule::Kind::Now, "", Page({{"3", Player("c", "丙")}})));
    peer.reply_once(command, Rule(Rule::Kind::Now, "", eng::Json::object()));

    tab->OnSelect();
    tab->GetRankInfo();  // the same page while it is asked for: not sent again
    // curPageIndex is the next page to ask for, so it becomes 1 once page 0 has been taken in.
    ASSERT_TRUE(pump_until([&] { return tab->curPageIndex == 1; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"1:甲", "2:乙"}));
    ASSERT_TRUE(tab->SelfRankInfoData);
    EXPECT_EQ(tab->SelfRankInfoData->Rank, 7);
    EXPECT_EQ(Player::LocalPlayer().model().PlayerNickName, "我") << "the local player's data replaced";
    ASSERT_TRUE(tab->selfItem());
    EXPECT_EQ(&tab->selfItem()->gameObject->transform().parent()->owner(), screen->selfAnchor.get());

    // The first page held two rows although ten were asked for, yet the next page is still
    // requested. A short page doesn't end the list; an answer without rows does.
    tab->OnReachEnd();
    ASSERT_TRUE(pump_until([&] { return tab->curPageIndex == 2; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"1:甲", "2:乙", "3:丙"}));
    EXPECT_EQ(tab->SelfRankInfoData->Rank, 7) << "the own row comes from the first page only";

    tab->OnReachEnd();
    ASSERT_TRUE(pump_until([&] { return tab->isEndUpdate; }));
    EXPECT_EQ(tab->curPageIndex, 2) << "an answer without rows ends the list where it is";
    tab->OnReachEnd();
    const auto asked = Asked();
    ASSERT_EQ(asked.size(), 3u) << "nothing after the end";
    // Page indexes run from 0 without gaps or repeats, which also proves that the doubled call at
    // the start sent one request.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(asked[static_cast<size_t>(i)]["data"], (eng::Json{{"page_index", i}, {"get_count", 10}}));
}

TEST_F(DiscoveryRankTest, AFailedPageIsAskedAgainOnlyAfterThreeSecondsOfRealTime) {
    const std::string command = DiscoveryProgressRankSelectItemCtrl::kCommand;
    peer.reply_once(command, Rule(Rule::Kind::Now, "busy"));
    tab->GetRankInfo();
    ASSERT_TRUE(pump_until([&] { return tab->isRequestError; }));
    // The index stays at -1, so page 0 doesn't count as loaded and can be requested again later.
    EXPECT_EQ(tab->hasLoadedMaxPageIndex, -1);
    EXPECT_FALSE(tab->isDoUpdate);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "busy")) << "toasted";
    tab->OnReachEnd();
    EXPECT_EQ(Asked().size(), 1u) << "not while the error is pending";

    // Scaled time does not clear it: the wait is on real time.
    eng::Time::set_time_scale(0);
    // Six seconds is only the upper bound of the wait. The check is an EXPECT, so a timeout still
    // reaches the next line and the time scale returns to 1.
    EXPECT_TRUE(testing_support::run_real_time_until([&] { return !tab->isRequestError; }, 6));
    eng::Time::set_time_scale(1);
    peer.reply_once(command, Rule(Rule::Kind::Now, "", Page({{"1", Player("a", "甲")}})));
    tab->OnReachEnd();
    ASSERT_TRUE(pump_until([&] { return tab->curPageIndex == 1; }));
    EXPECT_EQ(Asked().back()["data"]["page_index"], 0) << "the same page again";
}

TEST_F(DiscoveryRankTest, AnOwnRankPastTheLimitShowsUnrankedWithoutBadge) {
    const std::string command = DiscoveryProgressRankSelectItemCtrl::kCommand;
    eng::Json first = Page({{"1", Player("a", "甲")}});
    first["self_rank"] = "51";
    first["self_info"] = Player("me", "我");
    peer.reply_once(command, Rule(Rule::Kind::Now, "", first));
    tab->GetRankInfo();
    ASSERT_TRUE(pump_until([&] { return tab->curPageIndex == 1; }));
    ASSERT_TRUE(tab->SelfRankInfoData);
    // The server's 51 is one past the configured 50, and the stored rank becomes -1, which the row
    // draws as text L1033 in place of a number.
    EXPECT_EQ(tab->SelfRankInfoData->Rank, -1);
    auto own = std::dynamic_pointer_cast<DiscoveryProgressRankInfoItemCtrl>(tab->selfItem());
    ASSERT_TRUE(own);
    EXPECT_EQ(Text(own->txtRankNum), "L1033");
    EXPECT_FALSE(own->rankImg->owner().active_self());
    // The pinned row swaps backgrounds: its own one is shown and the ordinary one hidden.
    EXPECT_TRUE(own->selfBg->active_self());
    EXPECT_FALSE(own->originBg->active_self());
    EXPECT_FALSE(own->selfSign->active_self()) << "the pinned row carries no list sign";
    EXPECT_EQ(Text(own->txtMyRank), "L1032");
    EXPECT_EQ(own->TimeTipText(), "L103750");
}

TEST_F(DiscoveryRankTest, RowsShowTheirRankBadgeNameLevelAndProgress) {
    struct Case {
        int rank;
        std::string number;
        bool badge;
    };
    // Ranks 1 and 2 have a badge while 4 has none. Rank 0 is still printed as a number, and only
    // -1 turns into the unranked text. Rank 2 comes first, so the badge can't simply follow the
    // order of creation.
    const Case cases[] = {{2, "2", true}, {1, "1", true}, {4, "4", false}, {0, "0", false}, {-1, "L1033", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        auto data = std::make_shared<FightRankInfoData>(RankType::DiscoveryProgress, c.rank, PlayerModel(Player("x", "某")));
        auto row = Row(data, false);
        ASSERT_TRUE(row);
        EXPECT_EQ(Text(row->txtRankNum), c.number);
        // Both parts must hold: an active image without a sprite counts as no badge.
        EXPECT_EQ(row->rankImg->owner().active_self() && row->rankImg->sprite, c.badge);
        if (c.badge) {
            EXPECT_EQ(row->rankImg->sprite->name(), "No_" + c.number);
        }
        EXPECT_EQ(Text(row->txtPlayerName), "某");
        EXPECT_EQ(Text(row->txtLevel), "7");
        EXPECT_EQ(Text(row->txtSlef), "L1031");
        // This is text id 1035 followed by the discovery progress 3, so the label named for
        // fighting shows progress on this tab.
        EXPECT_EQ(Text(row->txtFighting), "L10353");
        EXPECT_EQ(Text(row->txtPlayerTitle), "新兵");
        EXPECT_FALSE(row->selfSign->active_self());
        row->Dispose();
    }
    // The sign follows the player's id, not the self argument, which is false here. On the pinned
    // row of the earlier test it stays hidden.
    auto mine = Row(std::make_shared<FightRankInfoData>(RankType::DiscoveryProgress, 5, PlayerModel(Player("me", "我"))), false);
    EXPECT_TRUE(mine->selfSign->active_self()) << "the local player's row inside the list";
}

TEST_F(DiscoveryRankTest, TheTitleIsTheRowWhoseThresholdIsPassed) {
    // A threshold has to be exceeded, not just met: 100 gives no title and 101 the first, 200
    // still gives the first and 201 the second. Past the last threshold the last title stays.
    const std::pair<int, std::string> cases[] = {{50, ""},     {100, ""},     {101, "新兵"}, {200, "新兵"},
                                                 {201, "老兵"}, {300, "老兵"}, {301, "将军"}, {100000, "将军"}};
    for (const auto& [value, title] : cases) EXPECT_EQ(DiscoveryProgressRankInfoItemCtrl::GetRankName(value), title) << value;
}

TEST_F(DiscoveryRankTest, TheTipGivesTheRankAndTheTimeInTheDevicesZone) {
    // The stored 86400 seconds are midnight on 2 January 1970 in UTC, so eight hours ahead the
    // text reads 08:00 on the same day.
    eng::wall_clock::set_zone_offset_minutes(8 * 60);
    auto row = Row(std::make_shared<FightRankInfoData>(RankType::DiscoveryProgress, 3, PlayerModel(Player("x", "某"))), false);
    EXPECT_EQ(row->TimeTipText(), "L10363|1970-01-02 08:00:00");
    // The click must put the same text into the shared tip that TimeTipText returns.
    row->OnClickTxtRankNum();
    auto tip = CommonClickTipManager::inst().tip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->TxtTip->text, "L10363|1970-01-02 08:00:00");
    EXPECT_EQ(tip->TxtTip->font_size, 30);
    eng::wall_clock::set_zone_offset_minutes(-5 * 60);
    // The same row answers with the new zone, so the time is formatted on each call and not kept.
    // Five hours behind UTC moves it back to 19:00 on the day before.
    EXPECT_EQ(row->TimeTipText(), "L10363|1970-01-01 19:00:00");
}

}  // namespace
