// The friends screen against the game server: its four tabs, the lists and
// their rows, replies that come after the player moved on, the
// recommendations in batches and the name search, the row actions, the
// gifts, and the result codes of a refused private message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_events.h"
#include "flow/ConditionModule.h"
#include "player/AwardReceiveDialog.h"
#include "player/PlayerModule.h"
#include "services/social/friends/FriendChatData.h"
#include "services/social/friends/FriendItemCtrl.h"
#include "services/social/friends/FriendView.h"
#include "services/social/friends/MakeFriendUtil.h"
#include "tests/player/resource_fixture.h"
#include "tests/services/social/chat/chat_screens_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/friend_templates.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/widgets/LanternButtons.h"
#include "flow/core/FlowManager.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "tests/support/footer_templates.h"

namespace chat_testing {
namespace {

using eng::LogLevel;
namespace fcmd = friend_commands;

// A friend info as the server sends it.
eng::Json FriendEntry(const std::string& id, const std::string& fighting = "1500", const char* online = "True",
               int unit = 0, int offline = 0) {
    // The defaults describe an online player. Most numbers travel as texts and the online state is
    // the word "True" or "False", while the offline time and its unit are real numbers.
    return {{"playerId", id},   {"playerNickName", "N" + id}, {"playerLv", "7"},  {"FaceId", "3"},
            {"FightingNum", fighting}, {"state", online}, {"offlineTime", offline}, {"unit", unit}};
}
eng::Json FriendEntries(const std::vector<eng::Json>& rows) { return {{"friendData", rows}}; }
// Ids run from r0 to r(n-1) in order, so an expected batch can be read straight off its indexes.
std::vector<eng::Json> FriendPlayers(int n) {
    std::vector<eng::Json> rows;
    for (int i = 0; i < n; ++i) rows.push_back(FriendEntry("r" + std::to_string(i)));
    return rows;
}

// Opens the real screen against a scripted server and reads its rows, toasts and requests. SetUp
// answers every routine command with success; a test then overrides single replies, usually for
// one request only. Lists are answered from the `lists` map, so a change there takes effect the
// next time a tab loads.
class FriendScreenTest : public ChatScreensTest {
protected:
    void Catalogue() override {
        ChatScreensTest::Catalogue();
        // Fixes the friend limit at 50, which is the second number in labels such as "T7912/50":
        // text 791 followed by 2/50.
        config.common = hero_db::WithCells(config.common, {{FriendSceneCtrl::kMaxFriendsKey, "50"}});
        // What the rows' heads read.
        config.extra.push_back({"t_condition", {"id", "rule", "param", "desc"}, {}});
    }
    void SetUp() override {
        ChatScreensTest::SetUp();
        // Text 689 keeps its two slots, for the offline time and the name of its unit, so a test
        // can see both values in their places.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "689") return std::string("T689({0},{1})");
            return "T" + key;
        });
        const auto store = device_root / "Resources";
        // The templates have to be in the store before a test opens the screen, because the rows
        // and the award dialog are built from them.
        testing_support::WriteFriendTemplates(store);
        testing_support::WriteAwardDialogTemplates(store);
        testing_support::LoadModule<PlayerModule>();
        testing_support::LoadModule<ConditionModule>();
        // The lists by their type; the make-friends tab's recommendations.
        peer.reply(fcmd::kGetList, [this](const eng::Json& data) {
            // `lists` is read anew for every request and not when the reply is set. A type without
            // an entry gets a valid but empty list.
            const std::string type = data.value("type", "");
            return Rule(Rule::Kind::Now, "", lists.contains(type) ? lists[type] : FriendEntries({}));
        });
        peer.reply(fcmd::kSearch, Rule(Rule::Kind::Now, "", FriendEntries(FriendPlayers(3))));
        // This answer is a bare text and not an object with a state: "no" leaves the requests tab
        // without its red dot, "ok" lights it.
        peer.reply(fcmd::kCheckAccept, Rule(Rule::Kind::Now, "", eng::Json("no")));
        for (const char* c : {fcmd::kMake, fcmd::kHandle, fcmd::kRemoveBlack, fcmd::kSendGift, fcmd::kSendAll})
            peer.reply(c, Rule(Rule::Kind::Now, "", ChatState("ok")));
        peer.reply(fcmd::kCheckSend, Rule(Rule::Kind::Now, "", ChatState("can")));
        // f1 is online and just below the first rank title. f2 is offline for 40 of unit 2 and has
        // a title, so the two rows cover both branches of the row's texts.
        lists["friend"] = FriendEntries({FriendEntry("f1", "999"), FriendEntry("f2", "99999", "False", 2, 40)});
        lists["accept"] = FriendEntries({FriendEntry("a1"), FriendEntry("a2")});
        lists["black"] = FriendEntries({FriendEntry("b1")});
        // Removes what the set-up logged, so that toast counts and log checks start from the
        // test's own actions.
        log->clear();
    }
    static std::shared_ptr<FriendView> View() { return std::dynamic_pointer_cast<FriendView>(UIRoot::current()); }
    // Forwards to the screen and waits for its tabs and the friend list.
    FriendSceneCtrl* Enter() {
        // Waits until the four tabs exist, loading is over, the check for waiting requests has
        // been sent and no answer is outstanding. Checking any earlier could meet a half-built
        // screen.
        UIRoot::Forward(FriendView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = View();
            return v && v->wrapper && v->wrapper->_btnList.size() == 4 && !UIRoot::loading() &&
                   !peer.requests_for(fcmd::kCheckAccept).empty() && rpc->PendingCount() == 0;
        }));
        Settle();
        auto v = View();
        if (!v || !v->wrapper) return nullptr;
        for (const auto& tab : v->wrapper->_btnList) EXPECT_TRUE(tab && tab->toggle && tab->RedPoint) << "a tab without its parts";
        // The view keeps ownership. The pointer is good only while this screen is the current one,
        // and it is null if the screen did not come up, so every test asserts it.
        return v->wrapper.get();
    }
    void Tab(FriendSceneCtrl& scene, FriendType tab) {
        // The enum value doubles as the index of the tab's button, so the order of the tabs and of
        // the enum have to agree.
        scene._btnList[static_cast<size_t>(tab)]->toggle->set_is_on(true);
        Settle();
    }
    // Turns the tab on while a held request is out: waits for the tab's own list only.
    void TabWhileHeld(FriendSceneCtrl& scene, FriendType tab, const char* command) {
        // Counted before the switch, so that the wait ends on a new request and not on an earlier
        // one. One pending request, the held one, must remain.
        const size_t asked = Sent(command);
        scene._btnList[static_cast<size_t>(tab)]->toggle->set_is_on(true);
        ASSERT_TRUE(pump_until_frozen([&] { return Sent(command) > asked && rpc->PendingCount() == 1; }));
    }
    static std::shared_ptr<FriendItemCtrl> Row(FriendSceneCtrl& scene, int index) {
        // Rows keep the index they were created with. After the first row is removed the next one
        // is still found under 1, so an index is not a position on the screen.
        auto it = scene._itemShowList.find(index);
        return it == scene._itemShowList.end() ? nullptr : it->second;
    }
    // The player ids of the live rows, by index.
    static std::vector<std::string> Ids(FriendSceneCtrl& scene) {
        std::vector<std::string> out;
        for (const auto& [index, row] : scene._itemShowList) out.push_back(row->_playerId);
        return out;
    }
    static std::string Tip(FriendSceneCtrl& scene) {
        // A hidden tip reads as an empty text, so an old message left in the label is not mistaken
        // for a current one.
        if (!scene.TipDialog || !scene.TipDialog->active_self()) return "";
        return scene.TipDialog->transform().find("DialogGirlText")->owner().get<eng::Text>()->text;
    }
    static void Click(eng::SceneObject& go) {
        // Sends a pointer click through the event handlers and does not settle. Press below calls
        // the button itself and does settle, so a Click that leads to a request needs a Settle
        // after it.
        eng::PointerEventData click;
        eng::ui::execute(go, eng::EventTriggerType::PointerClick, click);
    }
    void Press(const eng::Ref<eng::SceneObject>& go) {
        ASSERT_TRUE(go);
        go->get<eng::Button>()->press();
        Settle();
    }
    // Counts from the start of the test. To check for a new request, compare with a count taken
    // beforehand.
    size_t Sent(const char* command) const { return peer.requests_for(command).size(); }
    // Toasts of exactly this text (the request lines also quote the replies).
    int Toasts(const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == LogLevel::Info && e.text == text;
        return n;
    }
    static std::shared_ptr<AwardReceiveDialog> AwardDialog() {
        // The list holds weak references, so an entry may have expired or point to a dialog
        // already destroyed. Both are passed over, and null means that no award is on show.
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (auto t = std::dynamic_pointer_cast<AwardReceiveDialog>(d.lock()); t && !IsNone(t) && !t->gameObject->destroyed())
                return t;
        return nullptr;
    }
    std::map<std::string, eng::Json> lists;
};

// ---------------------------------------------------------------- pure rules

TEST(FriendRules, SortListPutsOnlinePlayersFirstThenOfflineByUnitAndTime) {
    // The input is deliberately out of order. Online players come first in server order, then unit
    // 2 before unit 1, and within a unit the shorter time first: 1 before 9, then 3, 3 and 5.
    const std::vector<eng::Json> source = {FriendEntry("off-u1-t5", "0", "False", 1, 5), FriendEntry("on-a"),
                                           FriendEntry("off-u2-t9", "0", "False", 2, 9), FriendEntry("off-u1-t3", "0", "False", 1, 3),
                                           FriendEntry("on-b", "0", "True"),               FriendEntry("odd", "0", "maybe", 1, 3),
                                           FriendEntry("off-u2-t1", "0", "False", 2, 1)};
    std::vector<std::string> ids;
    for (const eng::Json& e : FriendSceneCtrl::SortList(source)) ids.push_back(e["playerId"]);
    // "maybe" counts as offline; it ties with off-u1-t3 and keeps server order.
    EXPECT_EQ(ids, (std::vector<std::string>{"on-a", "on-b", "off-u2-t1", "off-u2-t9", "off-u1-t3", "odd", "off-u1-t5"}));
    // A JSON boolean reads as its text.
    eng::Json flag = FriendEntry("flag", "0", "False");
    flag["state"] = true;
    // Here the flag arrives as a real boolean. It must still count as online and move ahead of the
    // offline player listed before it.
    EXPECT_EQ(FriendSceneCtrl::SortList({FriendEntry("x", "0", "False", 3, 1), flag}).front()["playerId"], "flag");
}

TEST(FriendRules, RankTitlesFollowTheFightingNumber) {
    HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
    struct Case {
        std::string fighting, title, tier;
    };
    // The cases sit on the limits: 999 has no title, while 1000 reaches T706 and 20000 reaches
    // T709. 100000 gets T711, and so do zero, negative numbers and texts that are no number; these
    // do not fall back to the empty title. T710 and T711 share tier 6.
    for (const Case& c : {Case{"999", "", "1"}, Case{"1", "", "1"}, Case{"1000", "T706", "2"}, Case{"5000", "T707", "3"},
                          Case{"19999", "T708", "4"}, Case{"20000", "T709", "5"}, Case{"99999", "T710", "6"},
                          Case{"100000", "T711", "6"}, Case{"0", "T711", "6"}, Case{"-5", "T711", "6"},
                          Case{"lots", "T711", "6"}, Case{"", "T711", "6"}}) {
        const auto rank = FriendItemCtrl::GetRankName(c.fighting);
        EXPECT_EQ(rank.at(1), c.title) << c.fighting;
        EXPECT_EQ(rank.at(2), c.tier) << c.fighting;
    }
    // The unit's name is text 10027 plus the unit, so 5 gives 10032. Anything outside 0 to 5, or
    // not a number, gives an empty name.
    EXPECT_EQ(FriendItemCtrl::UnitName("0"), "T10027");
    EXPECT_EQ(FriendItemCtrl::UnitName("5"), "T10032");
    for (const char* unit : {"6", "-1", "x", ""}) EXPECT_EQ(FriendItemCtrl::UnitName(unit), "") << unit;
    // The lookup is static and would otherwise stay in place for the tests that run afterwards in
    // the same process.
    HotBehaviour::SetLanguageLookup(nullptr);
}

TEST(FriendRules, AConversationEntryReadsItsFiveFields) {
    FriendChatData entry;
    // The level comes as a number and is kept as text, while the unread count comes as text and is
    // kept as a number. The reader has to accept both forms.
    entry.Read({{"playerId", "p7"}, {"playerNickName", "Seven"}, {"playerLv", 12}, {"FaceId", "4"}, {"msgNumber", "3"}});
    EXPECT_EQ(entry._playerId, "p7");
    EXPECT_EQ(entry._playerName, "Seven");
    EXPECT_EQ(entry._playerLv, "12");
    EXPECT_EQ(entry._faceId, "4");
    EXPECT_EQ(entry._msgNumber, 3);
    FriendChatData odd;
    // 99999999999 does not fit into 32 bits and becomes 0 instead of a cut-off number. The keys
    // left out here read as empty texts.
    odd.Read({{"msgNumber", "99999999999"}});
    EXPECT_EQ(odd._msgNumber, 0) << "no 32-bit count reads 0";
    EXPECT_EQ(odd._playerId, "");
}

// ---------------------------------------------------------------- the screen

TEST_F(FriendScreenTest, TheScreenBuildsItsTabsAndShowsTheFriendsWithTheirRankTitles) {
    // Has to be set before Enter, because the screen asks for waiting requests only while it
    // opens.
    peer.reply(fcmd::kCheckAccept, Rule(Rule::Kind::Now, "", eng::Json("ok")));
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->_btnList.size(), 4u);
    // Each tab stores its own index as text, and its label is the text one above that index, from
    // T1 to T4.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(scene->_btnList[i]) << i;
        EXPECT_EQ(scene->_btnList[i]->CurrentType, std::to_string(i));
        EXPECT_EQ(scene->_btnList[i]->Name->text, "T" + std::to_string(i + 1));
    }
    EXPECT_TRUE(scene->_btnList[1]->RedPoint->active_self()) << "requests wait";
    EXPECT_FALSE(scene->_btnList[0]->RedPoint->active_self());
    // Building four tabs must ask for one list only, that of the tab which starts switched on.
    ASSERT_EQ(Sent(fcmd::kGetList), 1u);
    EXPECT_EQ(peer.requests_for(fcmd::kGetList).back()["data"], (eng::Json{{"type", "friend"}}));
    EXPECT_EQ(scene->BuddyUpperLimit->text, "T7912/50");
    EXPECT_TRUE(scene->OneButtonOperation->active_self());
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"f1", "f2"}));
    auto f1 = Row(*scene, 0), f2 = Row(*scene, 1);
    EXPECT_EQ(f1->RankName->text, "");
    EXPECT_EQ(f2->RankName->text, "T710");
    EXPECT_EQ(f1->PlayerLv->text, "LV.7");
    EXPECT_EQ(f1->OnlineInfo->text, "T690");
    // Unit 2 gives text 10027 + 2 = 10029, which fills the second slot after the 40.
    EXPECT_EQ(f2->OnlineInfo->text, "T689(40,T10029)");
    EXPECT_TRUE(f1->FriendPanel->active_self());
    // The online info sits at a different place in each kind of row: here at height 37.5, for a
    // request at 30, and for a recommendation further left at 330.
    EXPECT_EQ(f1->OnlineInfoParent->transform().local_position(), (eng::Vec3{480, 37.5f, 0}));
    EXPECT_EQ(f1->gameObject->transform().parent()->owner().name(), "FriendItemParent");
    EXPECT_EQ(f1->PlayerHeadParent->transform().child_count(), 1) << "the head";
}

TEST_F(FriendScreenTest, TheFootersFriendButtonOpensTheScreenWithTheRowsAndTheirRankTitles) {
    for (const auto& [path, text] : testing_support::footer_templates::FooterFiles())
        testing_support::award_templates::WriteFile(device_root / "Resources" / path, text);
    // Changed before the button is pressed, because the friend list is requested as soon as the
    // screen opens.
    lists["friend"] = FriendEntries({FriendEntry("f1", "1000"), FriendEntry("f2", "40000")});
    auto footer = Dialogs::MainCityFooterDialog();
    ASSERT_TRUE(footer);
    footer->Show(false, {}, FooterToolType::MAIN_CITY, false);
    ASSERT_TRUE(footer->wrapper);
    FlowManager::set_idle(true);
    footer->wrapper->Btn_FriendList->press();
    // The wait ends on the two finished rows and not merely on the view, since the rows are made
    // only after the list's answer.
    ASSERT_TRUE(pump_until_frozen([&] {
        auto v = View();
        return v && v->wrapper && v->wrapper->_itemShowList.size() == 2 && rpc->PendingCount() == 0;
    }));
    FriendSceneCtrl& scene = *View()->wrapper;
    EXPECT_EQ(peer.requests_for(fcmd::kGetList).back()["data"], (eng::Json{{"type", "friend"}}));
    EXPECT_EQ(Row(scene, 0)->PlayerName->text, "Nf1");
    EXPECT_FALSE(Row(scene, 0)->PlayerName->rich_text);
    EXPECT_EQ(Row(scene, 0)->RankName->text, "T706");
    // 40000 lies between the tested limits 20000 and 99999 and already has the title of the
    // latter.
    EXPECT_EQ(Row(scene, 1)->RankName->text, "T710");
}

TEST_F(FriendScreenTest, EachListShowsItsRowsOrItsEmptyText) {
    lists["friend"] = FriendEntries({});
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    // Reads as text 791 followed by 0/50.
    EXPECT_EQ(scene->BuddyUpperLimit->text, "T7910/50") << "an empty list still shows the count";
    EXPECT_TRUE(scene->OneButtonOperation->active_self());

    Tab(*scene, FriendType::AcceptList);
    EXPECT_FALSE(scene->OneButtonOperation->active_self());
    EXPECT_EQ(peer.requests_for(fcmd::kGetList).back()["data"], (eng::Json{{"type", "accept"}}));
    auto a1 = Row(*scene, 0);
    ASSERT_TRUE(a1);
    EXPECT_TRUE(a1->AcceptPanel->active_self());
    EXPECT_EQ(a1->AcceptPanel->transform().local_position(), (eng::Vec3{330, -30, 0}));
    EXPECT_EQ(a1->OnlineInfoParent->transform().local_position(), (eng::Vec3{480, 30, 0}));
    EXPECT_EQ(a1->AcceptBtn->owner().get_in_children<eng::Text>()->text, "T691");
    EXPECT_EQ(a1->IgnoreBtn->owner().get_in_children<eng::Text>()->text, "T692");

    Tab(*scene, FriendType::BlackList);
    auto b1 = Row(*scene, 0);
    ASSERT_TRUE(b1);
    EXPECT_TRUE(b1->BlackPanel->active_self());
    EXPECT_EQ(b1->BlackPanel->transform().find("RemoveBtn")->owner().get_in_children<eng::Text>()->text, "T688");
    EXPECT_EQ(b1->OnlineInfo->text, "");
    EXPECT_FALSE(b1->OnlineInfoParent->active_self());

    struct Case {
        FriendType tab;
        const char* type;
        const char* state;
        std::string tip;
    };
    // The previous step ended on the black list, so each of these three is a real change of tab
    // and makes its own request. Starting with the tab already on would not reload it.
    for (const Case& c : {Case{FriendType::FriendList, "friend", "no friends", "T714"},
                          Case{FriendType::AcceptList, "accept", "no accept", "T715"},
                          Case{FriendType::BlackList, "black", "no black", "T716"}}) {
        // Instead of an empty list the server may answer with a state. Each tab has its own state
        // and its own text for it.
        lists[c.type] = ChatState(c.state);
        Tab(*scene, c.tab);
        EXPECT_EQ(Tip(*scene), c.tip) << c.state;
        EXPECT_TRUE(scene->_itemShowList.empty()) << c.state;
    }
}

TEST_F(FriendScreenTest, BadEntriesAreSkippedAndANonListCountsAsEmpty) {
    eng::Json rows = FriendEntries({FriendEntry("f1"), FriendEntry("f2")});
    // The entry without a player id goes between the two good ones, so f2 is at index 2 in the
    // lines that follow.
    rows["friendData"].insert(rows["friendData"].begin() + 1, eng::Json{{"playerNickName", "nobody"}});
    rows["friendData"][2]["unit"] = 9;
    rows["friendData"][2]["state"] = "False";
    rows["friendData"][2]["FightingNum"] = "strong";
    rows["friendData"][0]["playerLv"] = "<b>9";
    rows["friendData"][0]["playerNickName"] = "<i>x</i>";
    lists["friend"] = rows;
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    // The skipped entry leaves no gap: f2 becomes row 1, and the count in the label below is 2,
    // not 3.
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"f1", "f2"}));
    EXPECT_TRUE(log->has(LogLevel::Warning, "playerId"));
    // Another player's texts are shown as written.
    EXPECT_EQ(Row(*scene, 0)->PlayerName->text, "<i>x</i>");
    EXPECT_FALSE(Row(*scene, 0)->PlayerName->rich_text);
    // The level is put into a label together with other text, so the markup is broken by an
    // invisible word joiner after "<". The name above is left unchanged because its label has rich
    // text switched off.
    EXPECT_EQ(Row(*scene, 0)->PlayerLv->text, "LV.<\u2060b>9");
    EXPECT_EQ(Row(*scene, 1)->OnlineInfo->text, "T689(0,)") << "a unit outside 0 to 5 has no name";
    // "strong" is no number and so gets the title that zero and 100000 also get.
    EXPECT_EQ(Row(*scene, 1)->RankName->text, "T711");
    EXPECT_EQ(scene->BuddyUpperLimit->text, "T7912/50");

    // A friendData that is no array is reported and shown as no rows.
    lists["black"] = eng::Json{{"friendData", "lots"}};
    Tab(*scene, FriendType::BlackList);
    EXPECT_TRUE(scene->_itemShowList.empty());
    EXPECT_TRUE(log->has(LogLevel::Warning, "friendData"));
}

TEST_F(FriendScreenTest, AListReplyAfterATabSwitchIsDropped) {
    // Only the first list request is held. The black list requested after it is answered at once,
    // so the answers arrive in the opposite order of the requests.
    peer.reply_once(fcmd::kGetList, Rule(Rule::Kind::Later));
    UIRoot::Forward(FriendView::Command);
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(fcmd::kGetList) == 1 && Sent(fcmd::kCheckAccept) == 1; }));
    FriendSceneCtrl* scene = View()->wrapper.get();
    TabWhileHeld(*scene, FriendType::BlackList, fcmd::kGetList);
    ASSERT_TRUE(pump_until_frozen([&] { return Ids(*scene) == std::vector<std::string>{"b1"}; }));
    // Cleared before the release, so that the "NO Data" line awaited below can only come from the
    // late answer.
    log->clear();
    peer.release_later(1);
    // This line shows that the late answer has been handled. Checking the rows before it appears
    // would prove nothing.
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(LogLevel::Error, "NO Data"); }));
    Settle();
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"b1"})) << "the friends never become black-list rows";
    EXPECT_TRUE(Row(*scene, 0)->BlackPanel->active_self());
}

// ---------------------------------------------------------------- make friends

TEST_F(FriendScreenTest, RecommendationsComeTenAtATimeAndWrapAround) {
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    // Eleven is the smallest number that does not fit into one batch, so the second batch has to
    // wrap around.
    peer.reply(fcmd::kSearch, Rule(Rule::Kind::Now, "", FriendEntries(FriendPlayers(11))));
    Tab(*scene, FriendType::MakeList);
    EXPECT_EQ(peer.requests_for(fcmd::kSearch).back()["data"], (eng::Json{{"name", ""}, {"trophyCount", 0}}));
    EXPECT_TRUE(scene->SearchPanel->active_self());
    EXPECT_FALSE(scene->OneButtonOperation->active_self());
    // Reads the batch now on show. The complete reply is kept apart from it in _recommendDataList.
    auto batch = [&] {
        std::vector<std::string> out;
        for (const eng::Json& e : scene->_friendInfoList) out.push_back(e["playerId"]);
        return out;
    };
    const std::vector<std::string> first = {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"};
    EXPECT_EQ(batch(), first);
    EXPECT_TRUE(Row(*scene, 0)->AddFriendBtn->active_self());
    EXPECT_EQ(Row(*scene, 0)->OnlineInfoParent->transform().local_position(), (eng::Vec3{330, 0, 0}));
    Click(scene->SearchPanel->transform().find("ChangeBtn")->owner());
    // The second batch starts at index 10 and continues from the front: r10, then r0 to r8, again
    // ten in all.
    EXPECT_EQ(batch(), (std::vector<std::string>{"r10", "r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8"}));

    // A new reply starts at the first batch again; ten or fewer show whole every time.
    Tab(*scene, FriendType::FriendList);
    Tab(*scene, FriendType::MakeList);
    EXPECT_EQ(batch(), first);
    peer.reply(fcmd::kSearch, Rule(Rule::Kind::Now, "", FriendEntries(FriendPlayers(10))));
    // The make-friends tab, index 2, is already on, so a new request needs an explicit reload.
    scene->_btnList[2]->Reload();
    Settle();
    Click(scene->SearchPanel->transform().find("ChangeBtn")->owner());
    // With exactly ten players, changing the batch shows the same ten in the same order.
    EXPECT_EQ(batch(), first);

    peer.reply(fcmd::kSearch, Rule(Rule::Kind::Now, "", FriendEntries({})));
    scene->_btnList[2]->Reload();
    Settle();
    EXPECT_EQ(Tip(*scene), "T719");

    // Answered after the player left the tab: dropped.
    peer.reply_once(fcmd::kSearch, Rule(Rule::Kind::Later, "", FriendEntries(FriendPlayers(3))));
    scene->_btnList[2]->Reload();
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 1; }));
    // Leaves the tab while its search is still out. From here on the two requests are the screen's
    // current list and must not be replaced.
    TabWhileHeld(*scene, FriendType::AcceptList, fcmd::kGetList);
    ASSERT_TRUE(pump_until_frozen([&] { return Ids(*scene).size() == 2; }));
    log->clear();
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(LogLevel::Error, "NO Data"); }));
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(FriendScreenTest, TheNameSearchShowsItsHitsAndRefusesABlankName) {
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    Tab(*scene, FriendType::MakeList);
    // The opening of the tab has already sent one search, so the blank name is checked against
    // this count and not against zero.
    const size_t asked = Sent(fcmd::kSearch);
    scene->SearchInput->set_text("   ");
    Click(scene->SearchPanel->transform().find("Search/SearchBtn")->owner());
    Settle();
    EXPECT_EQ(Toasts("T717"), 1);
    EXPECT_EQ(Sent(fcmd::kSearch), asked);

    peer.reply(fcmd::kSearch, Rule(Rule::Kind::Now, "", FriendEntries({FriendEntry("hit")})));
    // The name is trimmed before it is sent. Trimming is also why the three spaces above count as
    // no name.
    scene->SearchInput->set_text("  Nine ");
    Click(scene->SearchPanel->transform().find("Search/SearchBtn")->owner());
    Settle();
    EXPECT_EQ(peer.requests_for(fcmd::kSearch).back()["data"], (eng::Json{{"name", "Nine"}, {"trophyCount", 0}}));
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"hit"}));
    // The three recommendations came with the tab. If a search replaced them, changing the batch
    // afterwards would run through the search hits.
    EXPECT_EQ(scene->_recommendDataList.size(), 3u) << "a search keeps the recommendations";

    peer.reply(fcmd::kSearch, Rule(Rule::Kind::Now, "", ChatState("no name")));
    scene->SearchInput->set_text("Nobody");
    Click(scene->SearchPanel->transform().find("Search/SearchBtn")->owner());
    Settle();
    EXPECT_EQ(Tip(*scene), "T718");

    // An error from the server is shown in an alert as well as logged, while a search without hits
    // only changes the tip.
    peer.reply(fcmd::kSearch, Rule(Rule::Kind::Now, "bad name"));
    scene->SearchInput->set_text("x");
    Click(scene->SearchPanel->transform().find("Search/SearchBtn")->owner());
    Settle();
    EXPECT_TRUE(log->has(LogLevel::Error, "错误:bad name"));
    EXPECT_EQ(alert_testing::AlertText(), "bad name");
}

TEST_F(FriendScreenTest, AFriendRequestShowsItsMarkAtOnceAndToastsTheAnswer) {
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    Tab(*scene, FriendType::MakeList);
    struct Case {
        const char* state;
        std::string toast;
    };
    // "ok" and "online" share one text. The last state is unknown and must pass without a toast.
    for (const Case& c : {Case{"ok", "T693"}, Case{"online", "T693"}, Case{"self enough", "T694"},
                          Case{"inYourBlackList", "T695"}, Case{"friend enough", "T696"}, Case{"his black", "T698"},
                          Case{"areadyOwn", "T699"}, Case{"whatever", ""}}) {
        auto row = Row(*scene, 1);
        // The mark stays on after an answer, so it is switched off by hand to prove that this
        // round's click turns it on.
        UIUtils::SetShown(row->AddingBtn, false);
        peer.reply_once(fcmd::kMake, Rule(Rule::Kind::Now, "", ChatState(c.state)));
        log->clear();
        row->OnClickMakeFriend();
        // Checked before settling, when the answer cannot have been handled yet.
        EXPECT_TRUE(row->AddingBtn->active_self()) << "shown before the answer";
        Settle();
        EXPECT_EQ(peer.requests_for(fcmd::kMake).back()["data"], (eng::Json{{"playerNickName", "Me"}, {"friendId", "r1"}}));
        // The mark is not taken back when the server refuses, so it means that a request was made
        // and not that it succeeded.
        EXPECT_TRUE(row->AddingBtn->active_self()) << c.state;
        if (c.toast.empty()) EXPECT_EQ(Toasts("T697") + Toasts("T693") + Toasts("whatever"), 0) << "no toast";
        else EXPECT_EQ(Toasts(c.toast), 1) << c.state;
    }
}

// ---------------------------------------------------------------- the other actions

TEST_F(FriendScreenTest, AcceptingOrIgnoringARequestRemovesItsRowWithoutAReload) {
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    Tab(*scene, FriendType::AcceptList);
    const size_t lists = Sent(fcmd::kGetList);
    // The badges must be running before the answer arrives, as accepting marks the friend badge
    // for a new check. The test shuts them down again at its end.
    RedDotManager::Startup();
    // The shared pointer outlives the row's removal on purpose, so the test can see that the row
    // behind it was destroyed.
    auto a1 = Row(*scene, 0);
    a1->AcceptBtn->on_click.invoke();
    Settle();
    EXPECT_EQ(peer.requests_for(fcmd::kHandle).back()["data"], (eng::Json{{"friendId", "a1"}, {"handle", "accept"}}));
    EXPECT_TRUE(Chat()->IsInFriend("a1"));
    EXPECT_TRUE(RedDotManager::friend_().dirty()) << "the badge checks itself";
    EXPECT_EQ(Toasts("T700"), 1);
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"a2"}));
    EXPECT_TRUE(IsNone(a1)) << "the row is destroyed";
    EXPECT_EQ(Sent(fcmd::kGetList), lists) << "the tab is on already";

    // a2 keeps index 1 although it is now the only row left.
    Row(*scene, 1)->IgnoreBtn->on_click.invoke();
    Settle();
    EXPECT_EQ(peer.requests_for(fcmd::kHandle).back()["data"], (eng::Json{{"friendId", "a2"}, {"handle", "ignore"}}));
    EXPECT_EQ(Toasts("T701"), 1);
    EXPECT_TRUE(scene->_itemShowList.empty());
    EXPECT_EQ(Sent(fcmd::kGetList), lists);

    // A refusal changes nothing.
    Tab(*scene, FriendType::FriendList);
    // Leaving and returning loads the list again. The scripted server still holds both requests,
    // so both rows are back for the refusal.
    Tab(*scene, FriendType::AcceptList);
    peer.reply_once(fcmd::kHandle, Rule(Rule::Kind::Now, "", ChatState("gone")));
    Row(*scene, 0)->AcceptBtn->on_click.invoke();
    Settle();
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"a1", "a2"}));
    RedDotManager::Clear();
}

TEST_F(FriendScreenTest, TakingAPlayerOffTheBlackListAsksFirstAndReloadsTheTab) {
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    Tab(*scene, FriendType::BlackList);
    // The server's list alone does not fill the client's own record of blocked players. Adding b1
    // here gives the successful removal something to clear.
    Chat()->AddOneBlack("b1");
    Row(*scene, 0)->OnClickRemoveBlackFriend();
    EXPECT_EQ(alert_testing::AlertText(), "T702");
    AlertBox* box = alert_testing::ShownAlert();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->BtnOk->owner().get_in_children<eng::Text>()->text, "T704");
    EXPECT_EQ(box->BtnCancel->owner().get_in_children<eng::Text>()->text, "T705");
    eng::PointerEventData click;
    eng::ui::execute(box->BtnCancel->owner(), eng::EventTriggerType::PointerClick, click);
    Settle();
    EXPECT_EQ(Toasts("T703"), 1);
    // Cancelling gives its own toast and ends there; the request may only go out after OK.
    EXPECT_EQ(Sent(fcmd::kRemoveBlack), 0u);

    const size_t lists = Sent(fcmd::kGetList);
    Row(*scene, 0)->OnClickRemoveBlackFriend();
    alert_testing::ClickOk();
    Settle();
    EXPECT_EQ(peer.requests_for(fcmd::kRemoveBlack).back()["data"], (eng::Json{{"friendId", "b1"}}));
    EXPECT_FALSE(Chat()->IsInBlack("b1"));
    // Unlike an answered friend request, which takes away its single row, a removal here loads the
    // whole tab again.
    EXPECT_EQ(Sent(fcmd::kGetList), lists + 1) << "the tab reloads";
    EXPECT_EQ(peer.requests_for(fcmd::kGetList).back()["data"], (eng::Json{{"type", "black"}}));

    // A refusal keeps the player black-listed.
    Chat()->AddOneBlack("b1");
    peer.reply_once(fcmd::kRemoveBlack, Rule(Rule::Kind::Now, "", ChatState("no")));
    Row(*scene, 0)->OnClickRemoveBlackFriend();
    alert_testing::ClickOk();
    Settle();
    EXPECT_TRUE(Chat()->IsInBlack("b1"));
    // After a refusal the count stays where the successful removal left it, so there was no
    // further reload.
    EXPECT_EQ(Sent(fcmd::kGetList), lists + 1);
}

TEST_F(FriendScreenTest, TalkOpensThePrivateChatAndDuelOnlyExplains) {
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    peer.reply(fcmd::kAddChat, Rule(Rule::Kind::Now, "", eng::Json::object()));
    Row(*scene, 0)->OnClickTalkFriend();
    // Waits for the chat dialog, which opens on top while the friends screen and its rows stay
    // usable for the next step.
    ASSERT_TRUE(pump_until_frozen([&] { return Dialog()->shown() && !UIRoot::loading(); }));
    EXPECT_EQ(peer.requests_for(fcmd::kAddChat).back()["data"], (eng::Json{{"friendId", "f1"}}));
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    EXPECT_EQ(peer.requests_for(private_chat_commands::kItems).size(), 1u) << "the private page opened";

    Row(*scene, 0)->OnClickPk();
    EXPECT_EQ(Toasts("T713"), 1);
    // The duel shows its text to the player and also leaves a warning, so the same text is found
    // at two log levels.
    EXPECT_TRUE(log->has(LogLevel::Warning, "T713"));
}

// ---------------------------------------------------------------- gifts

TEST_F(FriendScreenTest, ASentGiftReplacesTheButtonAndARefusedCheckSendsNothingMore) {
    lists["friend"] = FriendEntries({FriendEntry("f1"), FriendEntry("f2")});
    // The flags come as the texts "true" and "false". f1 carries neither, which shows the
    // defaults: the send button visible and the gift box hidden.
    lists["friend"]["friendData"][1]["IsShowSendBtn"] = "false";
    lists["friend"]["friendData"][1]["IsShowBox"] = "true";
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    auto f1 = Row(*scene, 0), f2 = Row(*scene, 1);
    EXPECT_TRUE(f2->AreadySent->active_self());
    EXPECT_FALSE(f2->SendMoneyBtn->active_self());
    EXPECT_TRUE(f2->MoneyBox->active_self());
    EXPECT_TRUE(f1->SendMoneyBtn->active_self());
    EXPECT_FALSE(f1->MoneyBox->active_self());

    // Sending takes two requests, first a check and then the gift. Either of these answers ends it
    // after the check, which is why no gift request has been sent below.
    for (const auto& [state, toast] : std::vector<std::pair<const char*, std::string>>{{"Friend24H", "T724"}, {"hadSend", "T725"}}) {
        peer.reply_once(fcmd::kCheckSend, Rule(Rule::Kind::Now, "", ChatState(state)));
        Press(f1->SendMoneyBtn);
        EXPECT_EQ(Toasts(toast), 1) << state;
    }
    EXPECT_EQ(peer.requests_for(fcmd::kCheckSend).back()["data"], (eng::Json{{"group_id", 1}, {"friend_id", "f1"}}));
    EXPECT_EQ(Sent(fcmd::kSendGift), 0u);

    // The check now passes with the standing "can", and the refusal comes from the gift itself.
    // The button stays, so the next press can try again and succeeds.
    peer.reply_once(fcmd::kSendGift, Rule(Rule::Kind::Now, "", ChatState("no")));
    Press(f1->SendMoneyBtn);
    EXPECT_EQ(Toasts("T726"), 1);
    EXPECT_TRUE(f1->SendMoneyBtn->active_self());
    Press(f1->SendMoneyBtn);
    EXPECT_EQ(peer.requests_for(fcmd::kSendGift).back()["data"], (eng::Json{{"friend_id", "f1"}, {"group_id", 1}}));
    EXPECT_EQ(Toasts("T727"), 1);
    EXPECT_FALSE(f1->SendMoneyBtn->active_self());
    EXPECT_TRUE(f1->AreadySent->active_self());

    // Errors are only logged.
    peer.reply_once(fcmd::kCheckSend, Rule(Rule::Kind::Now, "down"));
    f2->sendGiftSucceed();
    // f2's button is hidden because its gift counts as sent. It is shown again by hand so that the
    // two error paths can be pressed.
    UIUtils::SetShown(f2->SendMoneyBtn, true);
    Press(f2->SendMoneyBtn);
    EXPECT_TRUE(log->has(LogLevel::Error, "检查资源是否足够出错"));
    peer.reply_once(fcmd::kSendGift, Rule(Rule::Kind::Now, "down"));
    Press(f2->SendMoneyBtn);
    EXPECT_TRUE(log->has(LogLevel::Error, "赠送过程出错"));
    // These errors differ from a failed search, which does open an alert.
    EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
}

TEST_F(FriendScreenTest, CollectingAGiftShowsItsAwardsAndHidesTheBoxOnlyOnSuccess) {
    lists["friend"] = FriendEntries({FriendEntry("f1")});
    lists["friend"]["friendData"][0]["IsShowBox"] = "true";
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    auto f1 = Row(*scene, 0);
    // Being over the limit leaves the gift uncollected, so the box has to stay for a later try.
    peer.reply_once(fcmd::kAcceptGift, Rule(Rule::Kind::Now, "", ChatState("over the max")));
    Press(f1->MoneyBox);
    EXPECT_EQ(peer.requests_for(fcmd::kAcceptGift).back()["data"], (eng::Json{{"friend_id", "f1"}}));
    EXPECT_EQ(Toasts("T728"), 1);
    EXPECT_TRUE(f1->MoneyBox->active_self());
    peer.reply_once(fcmd::kAcceptGift, Rule(Rule::Kind::Now, "lost"));
    Press(f1->MoneyBox);
    EXPECT_TRUE(log->has(LogLevel::Error, "赠送过程出错"));
    EXPECT_TRUE(f1->MoneyBox->active_self());
    EXPECT_FALSE(AwardDialog());

    // Success is recognised by the awards in the answer and not by a state. Only this case opens
    // the award dialog and hides the box.
    peer.reply_once(fcmd::kAcceptGift,
                    Rule(Rule::Kind::Now, "", eng::Json{{"awardRes", card_testing::Block("addResource", {{5, 2, 30}})}}));
    Press(f1->MoneyBox);
    auto award = AwardDialog();
    ASSERT_TRUE(award);
    EXPECT_EQ(award->txtTitle->text, "T729");
    EXPECT_FALSE(f1->MoneyBox->active_self());
    EXPECT_TRUE(log->has(LogLevel::Warning, "awardRes"));
}

TEST_F(FriendScreenTest, TheBarSendsAndCollectsForAllWithoutReloadingTheRows) {
    FriendSceneCtrl* scene = Enter();
    ASSERT_TRUE(scene);
    // Taken once and compared after both actions, to show that neither of them loads the list
    // again.
    const size_t lists = Sent(fcmd::kGetList);
    eng::SceneObject& bar = *scene->OneButtonOperation;
    Press(eng::Ref<eng::SceneObject>(&bar.transform().find("SendAllBtn")->owner()));
    EXPECT_EQ(peer.requests_for(fcmd::kSendAll).back()["data"], (eng::Json{{"group_id", 1}}));
    EXPECT_EQ(Toasts("T720"), 1);
    EXPECT_EQ(Sent(fcmd::kGetList), lists);
    // The rows are not told about a gift sent to all: their buttons change only through their own
    // presses or a new list.
    EXPECT_TRUE(Row(*scene, 0)->SendMoneyBtn->active_self()) << "rows keep their buttons";
    peer.reply_once(fcmd::kSendAll, Rule(Rule::Kind::Now, "down"));
    Press(eng::Ref<eng::SceneObject>(&bar.transform().find("SendAllBtn")->owner()));
    EXPECT_TRUE(log->has(LogLevel::Error, "T720"));

    const auto getAll = eng::Ref<eng::SceneObject>(&bar.transform().find("GetAllBtn")->owner());
    // Both are regular answers without awards, so each has its toast and the award dialog stays
    // closed.
    for (const auto& [state, toast] : std::vector<std::pair<const char*, std::string>>{{"over the max", "T721"},
                                                                                      {"noOneSendToYou", "T722"}}) {
        peer.reply_once(fcmd::kAcceptAll, Rule(Rule::Kind::Now, "", ChatState(state)));
        Press(getAll);
        EXPECT_EQ(Toasts(toast), 1) << state;
    }
    EXPECT_FALSE(AwardDialog());
    peer.reply_once(fcmd::kAcceptAll, Rule(Rule::Kind::Now, "lost"));
    Press(getAll);
    EXPECT_TRUE(log->has(LogLevel::Error, "获取全部过程出错"));
    peer.reply_once(fcmd::kAcceptAll,
                    Rule(Rule::Kind::Now, "", eng::Json{{"awardRes", card_testing::Block("addResource", {{5, 2, 30}})}}));
    Press(getAll);
    auto award = AwardDialog();
    ASSERT_TRUE(award);
    // The title differs from the T729 of a single gift, although both use the same dialog.
    EXPECT_EQ(award->txtTitle->text, "T723");
    EXPECT_EQ(Sent(fcmd::kGetList), lists);
}

// ---------------------------------------------------------------- result codes

TEST_F(FriendScreenTest, AKnownResultCodeIsToastedAsWritten) {
    for (const char* code : {"self", "exist", "had apply", "ok", "self enough", "friend enough", "your black",
                             "his black", "isnot friend"}) {
        // Cleared in every round, so the count of one belongs to this code alone.
        log->clear();
        MakeFriendUtil::MakeFriendResponse(code);
        EXPECT_EQ(Toasts(code), 1) << code;
    }
    log->clear();
    // The comparison is exact. Other capitals, a trailing space, or a whole JSON reply passed in
    // place of its state are not known codes and are ignored without a log line.
    for (const char* other : {"", "His Black", "his black ", "{\"state\":\"no\"}"}) MakeFriendUtil::MakeFriendResponse(other);
    EXPECT_TRUE(log->entries().empty()) << "nothing shown for another text";
}

}  // namespace
}  // namespace chat_testing
