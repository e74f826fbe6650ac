// The main-scene mini chat against the real game server: what its creation
// starts (the world channel, the first history, both pushes, the unread count
// and the friend and black sets), a failed enter and the retry at the next
// open, the count's bad answers, the private push, the lines with their cap,
// filter and first fill, the click that opens the chat dialog, and folding.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "tests/services/social/chat/chat_screens_fixture.h"

namespace chat_testing {
namespace {

using eng::LogLevel;

// Every test here creates the box itself, because the creation is what sends the enter, count and
// history requests: any answer that differs from the peer's default has to be set on `peer` before
// the box exists.
class MiniChatTest : public ChatScreensTest {
protected:
    // Creates the box and lets the traffic of its creation finish. The requests sent here stay
    // visible to a later SentOf, so totals in the tests include them: the failed-enter test finds
    // one kEnter that came from this call.
    std::shared_ptr<MainSceneMiniChatDialog> Make() {
        auto mini = MainSceneMiniChatDialog::Instance();
        EXPECT_TRUE(mini);
        Settle();
        Sent();
        return mini;
    }
    // Sends a private push and waits for its log line.
    void PrivatePush(const eng::Json& data) {
        // The count is taken before the push is sent, so the log line of an earlier push cannot
        // end the wait below.
        const int before = count_logged(LogLevel::Warning, "私聊返回的消息");
        peer.send_push(mini_chat_commands::kPrivatePush, data);
        // An ASSERT in a helper leaves the helper only. After a timeout the test is marked failed
        // but its next statements still run.
        ASSERT_TRUE(pump_until_frozen([&] { return count_logged(LogLevel::Warning, "私聊返回的消息") > before; }));
    }
    // The shown texts in list order, so one comparison checks content, order and number of lines
    // together.
    static std::vector<std::string> Texts(const MainSceneMiniChatDialog& mini) {
        std::vector<std::string> out;
        for (const auto& line : mini.Lines()) out.push_back(line->Content->text);
        return out;
    }
    // A missing tip object and an inactive one both read "(hidden)", which keeps them apart from a
    // tip that is shown with an empty text.
    static std::string Tip(const MainSceneMiniChatDialog& mini) {
        if (!mini.PrivateMsgTip || !mini.PrivateMsgTip->active_self()) return "(hidden)";
        return mini.PrivateMsgTip->get_in_children<eng::Text>(true)->text;
    }
    // The box made and opened with both first histories held; at its release
    // the world one answers `world`, the system one nothing.
    std::shared_ptr<MainSceneMiniChatDialog> OpenWithHistoriesHeld(const eng::Json& world) {
        // The answer is picked by the request's channel, as the two histories use one command.
        // `world` is captured by value because the rule stays with the peer after this function
        // has returned.
        peer.reply(cmd::kHistory, [world](const eng::Json& data) {
            const bool isWorld = data.value("channel", "") == "CHANNEL_WORLD";
            return Rule(Rule::Kind::Later, "", eng::Json{{"dataList", isWorld ? world : eng::Json::array()}});
        });
        // Make is not used here: it would settle first, while this box has to be opened with its
        // history answers still outstanding.
        auto mini = MainSceneMiniChatDialog::Instance();
        if (!mini) return nullptr;
        mini->OpenMiniChat();
        // Two requests, one for the world and one for the system channel. Both stay held, so a
        // caller frees them with release_later(2).
        EXPECT_TRUE(pump_until_frozen([&] { return SentOf(cmd::kHistory).size() == 2; }));
        return mini;
    }
    // A record for AddNewItem, which skips the network. The time is 7 for all of them, so such
    // lines differ by id, channel, sender and content only. With empty content the text is built
    // from the id: "w2" reads "text w2".
    static std::shared_ptr<ChatBaseData> Record(const std::string& id, const std::string& channel = "CHANNEL_WORLD",
                                                const std::string& sender = "p9", const std::string& content = "") {
        auto r = std::make_shared<ChatBaseData>();
        EXPECT_TRUE(r->InitData(ChatRecord(id, 7, channel, sender, content)));
        return r;
    }
};

// The whole start in one pass: the creation sends four chat requests, their answers fill the
// count, the two sets and the lines, and the push binding made on the way is then tried with a
// normal and a blocked sender.
TEST_F(MiniChatTest, ItsCreationStartsChatForTheProcess) {
    peer.reply(mini_chat_commands::kCount,
               Rule(Rule::Kind::Now, "", eng::Json{{"count", 2}, {"blackList", {"p9"}}, {"friendList", {"p2", 3}}}));
    // Only the world history has records. The rule stays in force, so the later fetch in this test
    // gets r1 and r2 once more.
    peer.reply(cmd::kHistory, [](const eng::Json& data) {
        const bool world = data.value("channel", "") == "CHANNEL_WORLD";
        return Rule(Rule::Kind::Now, "",
                    eng::Json{{"dataList", world ? eng::Json::array({ChatRecord("r1", 10), ChatRecord("r2", 20)})
                                                 : eng::Json::array()}});
    });
    auto mini = MainSceneMiniChatDialog::Instance();
    ASSERT_TRUE(mini);
    EXPECT_EQ(mini->gameObject->name(), "MiniChatDialog");
    EXPECT_EQ(mini->gameObject->transform().parent(), UIRootCtrl::DefaultPanel());
    EXPECT_EQ(MainSceneMiniChatDialog::Instance(), mini) << "one box";
    Settle();
    std::vector<std::string> chat;
    // Other modules may send requests too, so the list is narrowed to the chat commands. rfind
    // with position 0 matches at the start of the string only, which makes it a prefix test.
    for (const auto& r : Sent()) {
        const std::string c = r["rpcCmd"];
        if (c.rfind("main.logic_chat.", 0) == 0) chat.push_back(c + " " + r["data"].dump());
    }
    // Order matters here: the enter goes first, then the count, and the histories follow. The
    // payloads are compared as dumped text, so the order of their fields is fixed as well.
    EXPECT_EQ(chat, (std::vector<std::string>{
                        std::string(cmd::kEnter) + R"( {"channel":"CHANNEL_WORLD"})",
                        std::string(mini_chat_commands::kCount) + " {}",
                        std::string(cmd::kHistory) + R"( {"channel":"CHANNEL_WORLD","type":2,"time":0})",
                        std::string(cmd::kHistory) + R"( {"channel":"CHANNEL_SYS","type":2,"time":0})",
                    }));
    EXPECT_EQ(Chat()->CurChannel(), C::CHANNEL_WORLD);
    EXPECT_EQ(mini->newPrivateMsgCounts, 2);
    // The count answer gives the T426 form with the number in brackets. A private push gives
    // another form, "T425+98", as the private push test shows.
    EXPECT_EQ(Tip(*mini), "T426(2)");
    EXPECT_TRUE(Chat()->IsInBlack("p9"));
    EXPECT_TRUE(Chat()->IsInFriend("p2"));
    // The friend list held the number 3, not a string. It is found under the key "3", so numeric
    // ids are turned into text.
    EXPECT_TRUE(Chat()->IsInFriend("3"));
    // The first history fills the lines once.
    step();
    EXPECT_EQ(Texts(*mini), (std::vector<std::string>{"-----,[Nine]:text r1", "-----,[Nine]:text r2"}));
    // A second fill that appended would give four lines, r1 and r2 twice.
    mini->initAllItems();
    EXPECT_EQ(mini->Lines().size(), 2u) << "the first fill runs once";

    // The world push is bound: a message arrives as a stored line.
    Push(ChatRecord("r3", 30, "CHANNEL_WORLD", "p3"));
    // The push goes both ways, to a line in the box and to the record store checked next.
    EXPECT_EQ(Texts(*mini).back(), "-----,[Nine]:text r3");
    EXPECT_EQ(Chat()->AllChannelChatDataList.back()->id, "r3");
    // A blocked sender's push is neither stored nor shown.
    Push(ChatRecord("r4", 40, "CHANNEL_WORLD", "p9"));
    EXPECT_EQ(mini->Lines().size(), 3u);
    // A later history adds to the store only.
    Chat()->GetChatMsgFromNet(C::CHANNEL_WORLD, GetChatInfoType::NEW, 0, nullptr);
    Settle();
    step();
    EXPECT_EQ(mini->Lines().size(), 3u);
}

// A failed enter costs the histories but not the pushes. The retry belongs to an open that comes
// after a close, not to the open right after the creation.
TEST_F(MiniChatTest, AFailedEnterStillBindsThePushesAndTheNextOpenTriesOnce) {
    peer.reply(cmd::kEnter, Rule(Rule::Kind::Now, "", ChatState("ENTER_FAILED")));
    auto mini = Make();
    // The creation's enter has already been answered with ENTER_FAILED at this point, so an open
    // that retried at once would send a second kEnter.
    mini->OpenMiniChat();
    Settle();
    EXPECT_TRUE(SentOf(cmd::kHistory).empty()) << "no history without the channel";
    EXPECT_EQ(SentOf(cmd::kEnter).size(), 1u) << "the open that follows the creation sends nothing more";
    // The world push is shown although the enter failed, which proves the binding does not wait
    // for the channel.
    Push(ChatRecord("w", 5));
    EXPECT_EQ(mini->Lines().size(), 1u);
    PrivatePush(ChatRecord("p", 6, "CHANNEL_PRIVATE", "p4"));
    EXPECT_EQ(mini->Lines().size(), 2u);

    mini->CloseMiniChat();
    EXPECT_FALSE(mini->gameObject->active_self());
    // From here the peer accepts the enter; the rule replaces the failing one set at the top.
    peer.reply(cmd::kEnter, Rule(Rule::Kind::Now, "", ChatState("ENTER_SUCCEED")));
    Chat()->AllChannelChatDataList.clear();
    mini->OpenMiniChat();
    Settle();
    EXPECT_TRUE(mini->gameObject->active_self());
    // The total runs over the whole test: one enter from the creation and one from this open.
    EXPECT_EQ(SentOf(cmd::kEnter).size(), 2u);
    EXPECT_EQ(SentOf(cmd::kHistory).size(), 2u) << "the world and system history after the late enter";
    mini->OpenMiniChat();
    Settle();
    EXPECT_EQ(SentOf(cmd::kEnter).size(), 2u) << "in the channel now: nothing more";
}

// Out of the city the box is hidden: a history answer or a push that comes
// then is kept and shown at the next open, with no error line.
TEST_F(MiniChatTest, AHistoryOrPushThatComesWhileTheBoxIsHiddenWaitsForTheNextOpen) {
    auto mini = OpenWithHistoriesHeld(eng::Json::array({ChatRecord("r1", 10)}));
    ASSERT_TRUE(mini);
    // The box is closed between the requests and their answers, so the answers meet an inactive
    // object.
    mini->CloseMiniChat();
    // Cleared here so that the error checks below cover only what happens while the box is hidden
    // and after it opens again.
    log->clear();
    peer.release_later(2);
    Settle();
    step(2);
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{});
    // The system history is empty, so r1 from the world history is the one record.
    EXPECT_EQ(Chat()->AllChannelChatDataList.size(), 1u) << "kept as data";
    EXPECT_TRUE(mini->Lines().empty());
    mini->OpenMiniChat();
    step(2);
    // The lines are built from the stored records at the open; nothing is fetched anew to get r1.
    EXPECT_EQ(Texts(*mini), (std::vector<std::string>{"-----,[Nine]:text r1"}));

    mini->CloseMiniChat();
    // The second round does the same with a push instead of a history, now with a line already in
    // the box. r1 must appear once, not be added again.
    Push(ChatRecord("r2", 20, "CHANNEL_WORLD", "p3"));
    step(2);
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{});
    mini->OpenMiniChat();
    step(2);
    EXPECT_EQ(Texts(*mini), (std::vector<std::string>{"-----,[Nine]:text r1", "-----,[Nine]:text r2"}));
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{});
}

// Lines pushed while the first history is on its way: the fill shows the
// stored world line once, in time order, and keeps the private one the store
// never holds.
TEST_F(MiniChatTest, TheFirstFillReplacesTheLinesPushedBeforeIt) {
    auto mini = OpenWithHistoriesHeld(eng::Json::array({ChatRecord("r1", 10)}));
    ASSERT_TRUE(mini);
    // w is newer than r1 (20 against 10) but reaches the box first, so appending the history would
    // put the lines in the wrong order.
    Push(ChatRecord("w", 20, "CHANNEL_WORLD", "p3"));
    PrivatePush(ChatRecord("p", 30, "CHANNEL_PRIVATE", "p4"));
    // Before the fill the lines stand in order of arrival.
    ASSERT_EQ(Texts(*mini), (std::vector<std::string>{"-----,[Nine]:text w", "-----,[Nine]:text p"}));

    peer.release_later(2);
    Settle();
    step(2);
    // w is both in the store and already on screen. A fill that kept the old world line and added
    // the stored ones would show it twice.
    EXPECT_EQ(Texts(*mini),
              (std::vector<std::string>{"-----,[Nine]:text r1", "-----,[Nine]:text w", "-----,[Nine]:text p"}));
    // The data list has to agree with the three lines, since dropping the oldest and rebuilding
    // starts from it.
    EXPECT_EQ(mini->MiniDataList.size(), 3u);
}

// An answer is taken as a whole or not at all: one unreadable part leaves the count, the black set
// and the friend set as they were.
TEST_F(MiniChatTest, TheCountIsCappedAndABadAnswerChangesNothing) {
    Chat()->AddOneBlack("b0");
    Chat()->AddOneFriend("f0");
    // Rows with -1 expect b0 and f0 untouched even where a part of the answer is readable. The
    // third row has good lists but no count, the fifth a good count but a string for the black
    // list. In the good rows 150 becomes 99, "3" is read as 3, and a null or missing list empties
    // its set.
    const struct {
        eng::Json reply;
        int count;  // -1: as it was (none)
        std::vector<std::string> black, friends;
    } cases[] = {
        {eng::Json{{"count", 150}, {"blackList", {"b1"}}}, 99, {"b1"}, {}},  // no friend list: an empty one
        {eng::Json{{"count", "3"}, {"blackList", nullptr}, {"friendList", {"f1"}}}, 3, {}, {"f1"}},
        {eng::Json{{"blackList", {"b2"}}, {"friendList", {"f2"}}}, -1, {"b0"}, {"f0"}},
        {eng::Json{{"count", "many"}}, -1, {"b0"}, {"f0"}},
        {eng::Json{{"count", 1}, {"blackList", "b3"}}, -1, {"b0"}, {"f0"}},
        {eng::Json{{"count", 1}, {"friendList", {{"x", 1}}}, {"blackList", 5}}, -1, {"b0"}, {"f0"}},
        {eng::Json::array(), -1, {"b0"}, {"f0"}},
    };
    // A std::map walks its keys in sorted order, so the result can be compared with the table
    // directly.
    const auto keys = [](const std::map<std::string, std::string>& set) {
        std::vector<std::string> out;
        for (const auto& [k, v] : set) out.push_back(k);
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        // Both sets are put back for each row, as a good row before it has replaced them.
        Chat()->SetNewBlackDic(eng::Json::array({"b0"}));
        Chat()->SetNewFriendDic(eng::Json::array({"f0"}));
        log->clear();
        // Used up by this row's creation, so it cannot answer the next one.
        peer.reply_once(mini_chat_commands::kCount, Rule(Rule::Kind::Now, "", c.reply));
        auto mini = Make();
        ASSERT_TRUE(mini);
        // The refused rows must also name the command in an error line; the number and the tip
        // alone would look the same as after an answer of zero.
        if (c.count < 0) {
            EXPECT_EQ(mini->newPrivateMsgCounts, 0);
            EXPECT_EQ(Tip(*mini), "(hidden)");
            EXPECT_TRUE(logged(LogLevel::Error, mini_chat_commands::kCount));
        } else {
            EXPECT_EQ(mini->newPrivateMsgCounts, c.count);
            EXPECT_EQ(Tip(*mini), "T426(" + std::to_string(c.count) + ")");
        }
        EXPECT_EQ(keys(Chat()->blackDic), c.black);
        EXPECT_EQ(keys(Chat()->friendDic), c.friends);
        // The next case makes a new box.
        eng::destroy_now(*mini->gameObject);
        // Instance hands out the existing box while there is one. With the old box left, the next
        // row would send no count request and check stale values.
        ASSERT_FALSE(MainSceneMiniChatDialog::Existing());
    }
    // A request that fails outright takes another path than an unreadable answer and has a log
    // text of its own.
    peer.reply_once(mini_chat_commands::kCount, Rule(Rule::Kind::Now, "down"));
    auto mini = Make();
    EXPECT_TRUE(logged(LogLevel::Error, "检测是否有私聊消息未读 erro:"));
    EXPECT_EQ(mini->newPrivateMsgCounts, 0);
}

// Line and count are decided separately: a blocked or nameless sender loses the line but is still
// counted, while an open private page stops the count but not the line.
TEST_F(MiniChatTest, APrivatePushAddsALineUnlessBlockedAndCountsWhileThePrivatePageIsClosed) {
    // Starting at 97 brings the limit within reach: the pushes below give 98, 99 and 99 again.
    peer.reply(mini_chat_commands::kCount, Rule(Rule::Kind::Now, "", eng::Json{{"count", 97}, {"blackList", {"p9"}}}));
    auto mini = Make();
    PrivatePush(ChatRecord("a", 5, "CHANNEL_PRIVATE", "p9", "secret"));
    EXPECT_TRUE(mini->Lines().empty()) << "a blocked sender gets no line";
    EXPECT_EQ(mini->newPrivateMsgCounts, 98) << "but the message still counts";
    EXPECT_EQ(Tip(*mini), "T425+98");
    PrivatePush(ChatRecord("b", 6, "CHANNEL_PRIVATE", "p2", "hello"));
    EXPECT_EQ(Texts(*mini), std::vector<std::string>{"-----,[Nine]:hello"});
    EXPECT_EQ(mini->newPrivateMsgCounts, 99);
    PrivatePush(ChatRecord("c", 7, "CHANNEL_PRIVATE", "p2"));
    EXPECT_EQ(mini->newPrivateMsgCounts, 99) << "capped";
    EXPECT_TRUE(Chat()->AllChannelChatDataList.empty()) << "private messages stay out of the store";

    // With an argument the call sets the state. It stands in for the chat dialog showing its
    // private page.
    Chat()->IsPrivateChatOpen(true);
    // The count stood at its limit of 99, where a wrong increase could not be seen; from zero it
    // would show as 1.
    mini->newPrivateMsgCounts = 0;
    PrivatePush(ChatRecord("d", 8, "CHANNEL_PRIVATE", "p2"));
    // Lines b, c and d; the blocked message a never got one.
    EXPECT_EQ(mini->Lines().size(), 3u);
    EXPECT_EQ(mini->newPrivateMsgCounts, 0) << "the open private page has it";
    Chat()->IsPrivateChatOpen(false);

    // No sender: no line, a warning with the data.
    eng::Json nameless = ChatRecord("e", 9, "CHANNEL_PRIVATE", "");
    PrivatePush(nameless);
    EXPECT_TRUE(logged(LogLevel::Warning, "收到一条消息 pidSender = '' ,"));
    EXPECT_EQ(mini->Lines().size(), 3u);
    // From 0 to 1: the message without a sender counts now that the private page is closed again.
    EXPECT_EQ(mini->newPrivateMsgCounts, 1);
    // The log line of a push carries the text through the network redaction.
    eng::Json withToken = ChatRecord("f", 10, "CHANNEL_PRIVATE", "p2");
    withToken["token"] = "tok-123";
    PrivatePush(withToken);
    // PrivatePush returns after the push has been logged, so the token is looked for in a log that
    // already holds this message.
    EXPECT_FALSE(log_contains_anywhere("tok-123"));
}

// Runs through the channel filter, the look of each line and the cap in one box. The sums near the
// end depend on the exact number of lines added before them.
TEST_F(MiniChatTest, LinesFollowTheFilterTheCapAndTheChannelLooks) {
    auto mini = Make();
    mini->AddNewItem(Record("all", "CHANNEL_ALL"));
    EXPECT_TRUE(mini->Lines().empty()) << "All is off at start";
    mini->OnClickSetting();
    EXPECT_TRUE(mini->SettingPannel->active_self());
    // The check marks are reached by their path in the template, so a renamed node makes the
    // lookup return null and stops the test below.
    auto* allCheck = mini->gameObject->transform().find("SettingMiniChannel/Content/All/BackGroudAll/Check");
    auto* worldCheck = mini->gameObject->transform().find("SettingMiniChannel/Content/World/BackGroudWorld/Check");
    ASSERT_TRUE(allCheck && worldCheck);
    EXPECT_FALSE(allCheck->owner().active_self());
    EXPECT_TRUE(worldCheck->owner().active_self());
    mini->AllBtn->press();
    EXPECT_TRUE(allCheck->owner().active_self());
    mini->AddNewItem(Record("all", "CHANNEL_ALL"));
    mini->AddNewItem(Record("w", "CHANNEL_WORLD", "p9", "<color=red>x</color><quad>"));
    mini->AddNewItem(Record("s", "CHANNEL_SYS"));
    mini->AddNewItem(Record("p", "CHANNEL_PRIVATE"));
    mini->AddNewItem(Record("g", "CHANNEL_GUILD"));
    // Five records were added and four are shown: CHANNEL_GUILD gets no line.
    ASSERT_EQ(mini->Lines().size(), 4u);
    // One row per line in the order added. The colours are written as bytes over 255, as the label
    // is compared with a colour of floats.
    const struct {
        const char* label;
        eng::Color bg;
        std::string text;
    } looks[] = {
        {"<color=#f5ecd0>T411</color>", {71 / 255.f, 45 / 255.f, 6 / 255.f, 1}, "-----,[Nine]:text all"},
        {"<color=#f5ecd0>T412</color>", {31 / 255.f, 70 / 255.f, 82 / 255.f, 1}, "-----,[Nine]:<color=red>x</color><quad>"},
        {"<color=#f5ecd0>T413</color>", {55 / 255.f, 82 / 255.f, 31 / 255.f, 1}, "-----,[T1182]:text s"},
        {"<color=#f5ecd0>T414</color>", {77 / 255.f, 29 / 255.f, 20 / 255.f, 1}, "-----,[Nine]:text p"},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& line = *mini->Lines()[i];
        EXPECT_EQ(line.ChannelName->text, looks[i].label);
        EXPECT_TRUE(line.ChannelName->rich_text) << "our own markup";
        EXPECT_EQ(line.ChannleNameBG->color, looks[i].bg);
        EXPECT_EQ(line.Content->text, looks[i].text);
        EXPECT_FALSE(line.Content->rich_text) << "the line shows the sender's text as written";
        // The text gets its own preferred height plus 10, and the line takes the same height at a
        // fixed width of 600, so longer text makes a taller line.
        const float h = line.Content->preferred_height() + 10;
        EXPECT_FLOAT_EQ(eng::LayoutRect::of(line.Content->owner())->rect().height, h);
        EXPECT_EQ(eng::LayoutRect::of(*line.gameObject)->rect().size(), (eng::Vec2{600, h}));
    }
    // The switch applies to later lines only.
    mini->WorldBtn->press();
    EXPECT_FALSE(worldCheck->owner().active_self());
    mini->AddNewItem(Record("w2"));
    EXPECT_EQ(mini->Lines().size(), 4u);
    // Switched on again; otherwise the world records added next would all be filtered out and the
    // cap never reached.
    mini->WorldBtn->press();

    // The 21st line drops the ten oldest and rebuilds the rest.
    for (int i = 5; i <= 20; ++i) mini->AddNewItem(Record("n" + std::to_string(i)));
    // Four lines from the table and n5 to n20, sixteen more: exactly at the limit, nothing dropped
    // yet.
    ASSERT_EQ(mini->Lines().size(), 20u);
    // Held from before the drop, so it can be checked that the old line object was destroyed and
    // not reused.
    const auto first = mini->Lines().front();
    mini->AddNewItem(Record("n21"));
    // 21 less 10 is 11. The ten dropped are the four table lines and n5 to n10, so n11 becomes the
    // first.
    ASSERT_EQ(mini->Lines().size(), 11u);
    EXPECT_EQ(mini->MiniDataList.front()->id, "n11");
    EXPECT_EQ(mini->Lines().back()->Content->text, "-----,[Nine]:text n21");
    EXPECT_TRUE(IsNone(first)) << "the old lines are gone";
    // Counting the children as well shows that no object of an old line is left under the content.
    EXPECT_EQ(mini->MiniMsgCotent->transform().child_count(), 11);
}

// Unread private messages decide the tab: with three waiting the click opens the private tab and
// clears them, and the next click, with none, opens the world tab.
TEST_F(MiniChatTest, TheRedPointMarksOthersLinesWhileFoldedAndTheClickOpensTheRightTab) {
    auto mini = Make();
    mini->OnClickFold();
    EXPECT_TRUE(mini->CurIsFold);
    mini->AddNewItem(Record("a"));
    EXPECT_TRUE(mini->ChatRedPoint->active_self());
    // p-1 is the local player, so this line is one's own.
    mini->AddNewItem(Record("own", "CHANNEL_WORLD", "p-1"));
    EXPECT_FALSE(mini->ChatRedPoint->active_self()) << "one's own line hides it";
    mini->AddNewItem(Record("b"));
    EXPECT_TRUE(mini->ChatRedPoint->active_self());

    for (int i = 0; i < 3; ++i) PrivatePush(ChatRecord("p" + std::to_string(i), 8, "CHANNEL_PRIVATE", "p2"));
    ASSERT_EQ(mini->newPrivateMsgCounts, 3);
    mini->OpenChatBtn->press();
    // The dialog is ready only when it is shown and the loading state has ended, so both are
    // waited for before the tab is read.
    ASSERT_TRUE(pump_until_frozen([&] { return Dialog()->shown() && !UIRoot::loading(); }));
    EXPECT_EQ(mini->newPrivateMsgCounts, 0);
    EXPECT_EQ(Tip(*mini), "(hidden)");
    EXPECT_FALSE(mini->ChatRedPoint->active_self());
    EXPECT_EQ(Tabs()->selectedIndex(), ChatDialog::kPrivateTab);
    Dialog()->Hide();
    Settle();
    // The second opening goes through the mask instead of the button, which covers both ways in.
    mini->MiniChatMask->press();
    ASSERT_TRUE(pump_until_frozen([&] { return Dialog()->shown() && !UIRoot::loading(); }));
    EXPECT_EQ(Tabs()->selectedIndex(), ChatDialog::kWorldTab);
}

// Time is stepped by hand to catch the two movements apart: the button has finished turning after
// 0.3 s while the panel is still sliding, and after 0.4 s the panel has arrived too.
TEST_F(MiniChatTest, FoldingSlidesThePanelAndTurnsTheButton) {
    auto mini = Make();
    auto* stuff = eng::LayoutRect::of(*mini->TheStuff);
    auto* button = eng::LayoutRect::of(*mini->FoldBtn);
    const auto turn = [&] { return eng::euler_of(mini->FoldBtn->transform().local_rotation()).z; };
    mini->ChatRedPoint->set_active(true);
    // Set to the unfolded angle first, so that the turn to 0 is a real change.
    mini->FoldBtn->transform().set_local_rotation(eng::quat_from_euler({0, 0, 180}));
    mini->OnClickFold();
    EXPECT_FALSE(mini->ChatRedPoint->active_self());
    // The button jumps to its new place at once; only its rotation and the panel are animated.
    EXPECT_EQ(button->anchored_position(), (eng::Vec2{88, 0}));
    step(9, 0.3f / 9);
    EXPECT_NEAR(turn(), 0, 1e-3);
    EXPECT_GT(stuff->anchored_position().y, -135) << "still moving";
    step(5, 0.1f / 5);
    EXPECT_NEAR(stuff->anchored_position().y, -135, 1e-3);
    EXPECT_TRUE(mini->CurIsFold);
    mini->OnClickFold();
    EXPECT_EQ(button->anchored_position(), (eng::Vec2{288, -41}));
    step(30, 0.02f);
    EXPECT_NEAR(stuff->anchored_position().y, 0, 1e-3);
    // Half a turn can be read back as 180 or as -180 degrees, so the sign is dropped.
    EXPECT_NEAR(std::fabs(turn()), 180, 1e-2);
    EXPECT_FALSE(mini->CurIsFold);

    // Fold by the pivot, only on a change.
    mini->Fold(false);
    // kill_target returns how many tweens it ended, so zero means that none was started.
    EXPECT_EQ(eng::tween::kill_target(*stuff), 0) << "no change, no tween";
    mini->Fold(true);
    step(10, 0.05f);
    // Fold moves the pivot, unlike OnClickFold above, which moves the anchored position.
    EXPECT_NEAR(stuff->pivot().y, 1, 1e-4);
    EXPECT_TRUE(mini->CurIsFold);
}

}  // namespace
}  // namespace chat_testing
