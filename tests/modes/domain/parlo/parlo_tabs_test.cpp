// The messenger window's tabs against the local game server: the chats tab
// (the merge of the later shows, conversations moving up with their news, the
// open conversation followed, answers and reward claims) and the contacts tab
// (the cards, the profile, the agreement's slide and shrink, the reply).
#include <algorithm>

#include <fmt/format.h>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/ui/widgets.h"
#include "modes/domain/parlo/ParloDialog.h"
#include "modes/domain/parlo/ParloPages.h"
#include "modes/domain/parlo/ParloViews.h"
#include "tests/modes/domain/parlo/parlo_dialog_fixture.h"
#include "tests/modes/domain/parlo/parlo_messages.h"
#include "tests/support/parlo_templates.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UILabel.h"

namespace {

using namespace parlo_testing;

// Counted in seconds: SetUp multiplies it by 1000 for the wall clock, and Init() gives a server
// time 1000 s later.
constexpr int64_t kParloTabsNow = 1'800'000'000;

// Five characters, each writing one event "f<k>" of two messages.
class ParloTabsTest : public ParloDialogFixture {
protected:
    // Adds to the base fixture's tables in place, by column position. Event "f<k>" belongs to
    // character k, and conversations take the character's id, so news for "f3" lands in
    // conversation "3".
    std::vector<ConfigTable> MoreTables() override {
        auto tables = ParloDialogFixture::MoreTables();
        for (auto& t : tables) {
            if (t.name == "t_parlo_character") {
                t.rows.push_back({"4", "Di", "head_di", "Wei", "bows", "yo", "", "sig4"});
                t.rows.push_back({"5", "Ed", "head_ed", "Qin", "drums", "hallo", "", "sig5"});
            } else if (t.name == "t_parlo_event") {
                for (int k = 1; k <= 5; ++k) t.rows.push_back({"f" + std::to_string(k), std::to_string(k), "0", "1"});
            }
        }
        return tables;
    }
    // Message 1 of each event offers two answers and message 2 offers one. The texts "text <k>"
    // and "again <k>" start with different letters, so a single typed character already tells
    // which message a row shows.
    std::vector<std::vector<std::string>> ContentRows() override {
        auto rows = ParloDialogFixture::ContentRows();
        for (int k = 1; k <= 5; ++k) {
            rows.push_back(ContentRow("f" + std::to_string(k), 1, "text " + std::to_string(k), "Yes", "No"));
            rows.push_back(ContentRow("f" + std::to_string(k), 2, "again " + std::to_string(k), "Ok"));
        }
        return rows;
    }
    void SetUp() override {
        ParloDialogFixture::SetUp();
        // The two added characters need picture files of their own for their heads to load.
        for (const char* head : {"head_di", "head_ed"})
            testing_support::award_templates::WriteFile(store / ("BuildOut/Textures/CardHead/" + std::string(head) + ".png"),
                                                        testing_support::png_header(40, 40));
        // The answer bubbles show the player's head.
        Modules::PlayerModule()->OnEnter();
        Modules::PlayerModule()->ProcessDefaultRespond({{"t_player", {{"player_id", "p1"}, {"_id", "p1"}, {"today_online_time", 0}}}});
        eng::wall_clock::set_manual(kParloTabsNow * 1000);
        // Standing replies for requests the dialog sends by itself: no event is activated and no
        // red dot is reported, so the tests see just the changes they make.
        peer.reply(parlo_commands::kTryActiveEvent, Rule(Rule::Kind::Now, "", eng::Json{{"success", false}}));
        peer.reply(parlo_commands::kRedBot, Rule(Rule::Kind::Now, "", eng::Json{{"resp", false}}));
    }
    // Undoes SetUp in reverse: the dialog is closed and its requests are settled while the player
    // module and the base fixture are still up.
    void TearDown() override {
        Close();
        Settle();
        Modules::PlayerModule()->OnExit();
        ParloDialogFixture::TearDown();
    }
    // The reply to the dialog's init request. Each list left out is an empty array, so Init()
    // alone is a server with nothing to report and the stored conversations stay as they are.
    static eng::Json Init(eng::Json contents = eng::Json::array(), eng::Json contacts = eng::Json::array(),
                          eng::Json applies = eng::Json::array()) {
        return {{"parlo", {{"time", kParloTabsNow + 1000}}},
                {"contents", std::move(contents)},
                {"contacts", std::move(contacts)},
                {"applies", std::move(applies)}};
    }
    static eng::Json Friend(const std::string& character) { return {{"playerId", "p1"}, {"character", character}}; }
    // Conversations "1" to "n", each holding the first message of its event.
    static void Store(int n) {
        // Goes straight to the local key, so it must run before Open() for the dialog to load it.
        // Looped tests call it in each round, because the round before may have changed the order
        // and the messages.
        ParloLocalData stored;
        for (int k = 1; k <= n; ++k) {
            auto c = std::make_shared<ParloContactLocalData>();
            c->id = std::to_string(k);
            c->contents = {Message("f" + std::to_string(k), 1)};
            stored.contacts.push_back(c);
        }
        stored.Save(ParloDialog::PARLO_LOCAL_KEY);
    }
    // Extends the base fixture's Open() with a check that the wrapper exists, since the helpers
    // below reach the pages through it.
    void Open() {
        ParloDialogFixture::Open();
        ASSERT_TRUE(dialog->Wrapper());
    }
    // Unlike Close(), this keeps the dialog: its data can still be read, and the next Open() is a
    // later show of the same dialog, the one that merges the server's list.
    void Hide() {
        dialog->Hide();
        Settle();
    }
    // The page is held weakly and the result of the cast is dereferenced at once, so this may be
    // called only while the dialog has its pages.
    ParloChatsPage& Chats() const {
        return *std::dynamic_pointer_cast<ParloChatsPage>(dialog->Wrapper()->chatsPage.lock());
    }
    ParloContactsPage& ContactsTab() const {
        return *std::dynamic_pointer_cast<ParloContactsPage>(dialog->Wrapper()->contactsPage.lock());
    }
    UITabs& Conversations() const { return *Chats().Wrapper()->contacts.get(); }
    // Invokes the click event directly, with no pointer input involved. Tabs, cards and list
    // entries are passed as UIBase and must turn out to be buttons.
    static void Click(UIBase* button) {
        auto* b = dynamic_cast<UIButton*>(button);
        ASSERT_TRUE(b);
        b->onClick().invoke();
    }
    void ClickTab(int index) { Click(dialog->Wrapper()->buttons->GetItemByIndex(index)); }
    // The open conversation's page.
    ParloContentPage* OpenPage() const {
        // Takes the index from the tab widget and not from the data's onPage, so a test can notice
        // when the two disagree. The result is null when the selected page is not a content page.
        UITabs& tabs = Conversations();
        return dynamic_cast<ParloContentPage*>(tabs.GetPage(tabs.selectedIndex()));
    }
    // The order of the data, for example "3,1,2"; the tab widgets are checked separately through
    // Conversations().
    std::string Order() const {
        std::string out;
        for (const auto& c : dialog->Data()->contacts) out += (out.empty() ? "" : ",") + c->id;
        return out;
    }
    // What the newest row of the open page shows; right after its bind a
    // typing row shows only its first character.
    std::string Newest() const {
        // Rows run from oldest to newest, so the last one is the newest. The marker for an empty
        // page cannot be mistaken for a message text.
        auto rows = OpenPage()->Rows();
        if (rows.empty()) return "(no rows)";
        eng::Transform* t = rows.back()->Message()->Wrapper()->voice->gameObject->transform().find("title");
        return t->owner().get<eng::Text>()->text;
    }
    // The newest row is typing `full`: it shows a shorter start of it.
    bool Typing(const std::string& full) const {
        // The shown text must be strictly shorter and a prefix: "aga" counts for "again 3", while
        // the finished "again 3" does not. An empty text counts as typing too.
        const std::string shown = Newest();
        return shown.size() < full.size() && full.compare(0, shown.size(), shown) == 0;
    }
};

// ---------------------------------------------------------------- chats tab

TEST_F(ParloTabsTest, TheFirstShowKeepsTheStoreAsLoadedAndTheSecondShowMergesTheServersRecords) {
    Store(1);
    // The server has e1 received at 1 and moved on to 2, and a new event of character 2.
    peer.reply(parlo_commands::kInitData,
               Rule(Rule::Kind::Now, "", Init({Content("f1", 1, true), Content("f1", 2), Content("e2", 1)})));
    Open();
    ASSERT_EQ(dialog->Data()->contacts.size(), 1u);
    // The server's list already held index 2 of "f1" and an event of character 2, yet the store is
    // shown as loaded.
    EXPECT_EQ(dialog->Data()->contacts[0]->contents.size(), 1u) << "the first reply merges nothing";
    EXPECT_FALSE(dialog->Data()->contacts[0]->contents[0]->received);
    EXPECT_EQ(Conversations().Count(), 1);
    EXPECT_EQ(OpenPage()->Data()->id, "1");
    EXPECT_EQ(Badge(0), "1");
    // The request goes out on a frame and not during the show, so a frame has to run before
    // Settle() can deliver it.
    frame(0.02f);
    Settle();
    EXPECT_EQ(SentOf(parlo_commands::kTryActiveEvent).size(), 1u) << "the next frame asks to activate";

    // The same reply is now merged. "f1" at 1 matches the held message and turns received, "f1" at
    // 2 is appended after it, and "e2" has no conversation yet and gets one at the end.
    Hide();
    Open();
    EXPECT_EQ(Order(), "1,2");
    const auto& first = dialog->Data()->contacts[0]->contents;
    ASSERT_EQ(first.size(), 2u) << "the next index is appended";
    EXPECT_TRUE(first[0]->received) << "the same position is refreshed";
    EXPECT_EQ(first[1]->index, 2);
    ASSERT_EQ(dialog->Data()->contacts[1]->contents.size(), 1u) << "a new character's conversation at the end";
    EXPECT_EQ(Conversations().Count(), 2);
    auto* tab = dynamic_cast<ParloContactItem*>(Conversations().GetItemByIndex(0));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->Wrapper()->message->content(), "again 1");
    EXPECT_EQ(Badge(0), "2") << "both last messages wait";
}

TEST_F(ParloTabsTest, LaterShowsRefreshTheMessagesAConversationHoldsAndCopyNone) {
    // Character 1 writes two events; the init list repeats both on every show.
    ParloLocalData stored;
    auto c = std::make_shared<ParloContactLocalData>();
    c->id = "1";
    // The held "e1" is not the conversation's last message. A merge that compared the server's
    // records with the last message alone would miss it and append it again.
    c->contents = {Message("e1", 1), Message("f1", 1)};
    stored.contacts.push_back(c);
    stored.Save(ParloDialog::PARLO_LOCAL_KEY);
    peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init({Content("e1", 1, true), Content("f1", 1)})));
    // The first show merges nothing, so three shows make two merges, and a copy made by each would
    // show in the count.
    for (int show = 1; show <= 3; ++show) {
        SCOPED_TRACE(show);
        Open();
        Hide();
    }
    ASSERT_EQ(dialog->Data()->contacts.size(), 1u);
    const auto& messages = dialog->Data()->contacts[0]->contents;
    ASSERT_EQ(messages.size(), 2u) << "no copies";
    EXPECT_EQ(messages[0]->id, "e1");
    EXPECT_TRUE(messages[0]->received) << "the held message is refreshed";
    EXPECT_EQ(messages[1]->id, "f1");
}

TEST_F(ParloTabsTest, ANewEventMovesItsConversationUpAndTheOpenConversationStaysOpen) {
    struct Case {
        const char* name;
        // An index into the conversations before the news arrives; with the ids "1" to "5" in
        // order, index 2 is conversation "3".
        int open;
        int news;  // the conversation the event is for
        int onPage;
        const char* order;
        const char* shown;  // the open conversation
        // A full text means the page was left as it was. "a" is the first character of "again
        // <k>", so the page was bound anew and has begun to type the new message.
        const char* newest;
    };
    // News takes its conversation to the front and shifts those that were before it by one. With
    // "3" open at 2, news for "5" gives 5,1,2,3,4 and "3" is now at 3. With "5" open at 4, news
    // for "3" gives 3,1,2,4,5 and "5" stays at 4. News for the open conversation takes the page
    // along to 0.
    const Case cases[] = {
        {"below the open one", 2, 4, 3, "5,1,2,3,4", "3", "text 3"},
        {"the open one: it types", 2, 2, 0, "3,1,2,4,5", "3", "a"},
        {"above the open one", 4, 2, 4, "3,1,2,4,5", "5", "text 5"},
        {"the top one, opened", 0, 0, 0, "1,2,3,4,5", "1", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(5);
        peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init()));
        Open();
        Click(Conversations().GetItemByIndex(c.open));
        ASSERT_EQ(dialog->Data()->onPage, c.open);
        ASSERT_EQ(OpenPage()->Data()->id, std::to_string(c.open + 1));

        const std::string event = "f" + std::to_string(c.news + 1);
        // Message 2 follows the stored message 1, so it is appended. The flag is true for news,
        // which reorders the list; the claim test passes false and the order stays.
        domains->onParloContentChanged.Call(Record(event, 2), true);
        EXPECT_EQ(dialog->Data()->onPage, c.onPage);
        EXPECT_EQ(Order(), c.order);
        // The selected tab has to move together with onPage; otherwise the highlighted tab and the
        // page would belong to different conversations.
        EXPECT_EQ(Conversations().selectedIndex(), c.onPage);
        EXPECT_EQ(OpenPage()->Data()->id, c.shown);
        EXPECT_EQ(Newest(), c.newest);
        EXPECT_FALSE(Chats().IsSending()) << "only the page's bind types";
        Close();
    }
}

TEST_F(ParloTabsTest, AnAnswerOpensItsConversationOnTopWithoutButtonsAndItsReplyReopensIt) {
    Store(3);
    peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init()));
    Open();
    Click(Conversations().GetItemByIndex(2));
    ASSERT_EQ(OpenPage()->Data()->id, "3");
    auto* top = Conversations().transform.get();
    // Scrolled away from the top so that the scroll back to 0 can be measured at the end.
    top->set_local_position({0, -300, 0});

    // The reply is queued here but handled only at the Settle() below, so the checks in between
    // see the state after the answer and before the server has moved on.
    peer.reply_once(parlo_commands::kUpdateEventProgress, Rule(Rule::Kind::Now, "", Content("f3", 2)));
    // Options count from 0: option 1 is sent as 1 and previewed as "answer2".
    OpenPage()->OnClickOption(1);
    EXPECT_EQ(Order(), "3,1,2");
    EXPECT_EQ(dialog->Data()->onPage, 0);
    EXPECT_EQ(OpenPage()->Data()->id, "3");
    // Leaving out the buttons applies to this one bind. The page keeps the value it was bound
    // with, while the tab's own flag is already back to true for the next page.
    EXPECT_FALSE(OpenPage()->IsUpdateOption()) << "opened without its answer buttons";
    EXPECT_TRUE(Chats().IsUpdateOption()) << "and offered again afterwards";
    auto* tab = dynamic_cast<ParloContactItem*>(Conversations().GetItemByIndex(0));
    EXPECT_EQ(tab->Wrapper()->message->content(), "answer2:tex...") << "the tab previews the answer";

    // The server moves on: the conversation opens again, typing its new message.
    Settle();
    EXPECT_EQ(SentOf(parlo_commands::kUpdateEventProgress).back()["data"], (eng::Json{{"id", "f3"}, {"option", 1}}));
    // The answered message 1 and the server's message 2.
    ASSERT_EQ(dialog->Data()->contacts[0]->contents.size(), 2u);
    EXPECT_EQ(Order(), "3,1,2");
    EXPECT_EQ(OpenPage()->Data()->id, "3");
    EXPECT_TRUE(OpenPage()->IsUpdateOption());
    EXPECT_TRUE(Typing("again 3")) << Newest();

    // Halfway through the second the list must be strictly between -300 and 0; after 1.1 s in
    // total it has to rest exactly at 0.
    advance(0.5);
    EXPECT_GT(top->local_position().y, -300) << "the tab list scrolls to the top over 1 s";
    EXPECT_LT(top->local_position().y, 0);
    advance(0.6);
    EXPECT_FLOAT_EQ(top->local_position().y, 0);
}

TEST_F(ParloTabsTest, AClaimReopensTheTopTabHalfASecondLaterWhenItsEventIsActive) {
    struct Case {
        bool active;
        float delay;
    };
    // An active event delays the reopening by 0.5 s, an ended one does not delay it.
    for (const Case& c : {Case{true, 0.5f}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.active ? "active" : "ended");
        Store(4);
        peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init()));
        Open();
        // Another conversation than the top one is opened, so that the jump to index 0 can be
        // seen.
        Click(Conversations().GetItemByIndex(2));
        ParloContentData claimed;
        claimed.Read(Content("f3", 1, true, c.active));
        // With false the record is merged into its conversation but moves nothing, which is why
        // the order is still 1,2,3,4 below.
        domains->onParloContentChanged.Call(claimed, false);
        EXPECT_TRUE(dialog->Data()->contacts[2]->contents.back()->received) << "merged at once";
        if (c.delay > 0) {
            // The checks stand on both sides of the 0.5 s: at 0.4 s the page is still "3", and at
            // 0.6 s the top one has opened.
            advance(0.4);
            EXPECT_EQ(dialog->Data()->onPage, 2);
            EXPECT_EQ(OpenPage()->Data()->id, "3");
            advance(0.2);
        } else {
            // A frame of no length is enough, so the reopening waits for the next frame but not
            // for any time to pass.
            frame(0.0f);
        }
        EXPECT_EQ(dialog->Data()->onPage, 0);
        EXPECT_EQ(Order(), "1,2,3,4") << "the claim moves nothing";
        EXPECT_EQ(OpenPage()->Data()->id, "1");
        // How much has been typed depends on when within the wait the page opened, so a start of
        // the text is checked and not an exact one.
        EXPECT_TRUE(Typing("text 1")) << "the top conversation's newest message types: " << Newest();
        Close();
    }
}

TEST_F(ParloTabsTest, ChangesWhileHiddenOrOnTheContactsTabOnlyMergeAndUnknownEventsAreIgnored) {
    Store(2);
    peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init()));
    Open();
    Click(Conversations().GetItemByIndex(1));
    // No event table has a row "nope", so the record belongs to no character and must not create a
    // conversation.
    domains->onParloContentChanged.Call(Record("nope", 1), true);
    EXPECT_EQ(Order(), "1,2");

    ClickTab(1);
    domains->onParloContentChanged.Call(Record("f2", 2), true);
    EXPECT_EQ(Order(), "1,2") << "the contacts tab is open";
    // The message is stored although the conversation did not move up: merging and reordering are
    // separate steps.
    EXPECT_EQ(dialog->Data()->contacts[1]->contents.size(), 2u);

    Hide();
    domains->onParloContentChanged.Call(Record("f3", 1), true);
    // Character 3 had no conversation in the store. The data gains one while the hidden tab list
    // keeps its two entries.
    EXPECT_EQ(Order(), "1,2,3") << "a new conversation is still stored";
    EXPECT_EQ(Conversations().Count(), 2);
}

// ---------------------------------------------------------------- contacts tab

class ParloContactsTest : public ParloTabsTest {
protected:
    // Takes the applications first and the friends second, the reverse of Init(), so swapping them
    // at a call compiles without a complaint.
    void OpenContacts(eng::Json applies, eng::Json contacts) {
        // The reply has to be in place before Open(), which sends the request it answers.
        peer.reply(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", Init(eng::Json::array(), std::move(contacts),
                                                                             std::move(applies))));
        Open();
        ClickTab(1);
        // The init reply's event check is answered too, so the later counts of
        // pending requests see only what the tab asks.
        Settle();
    }
    // Despite its name this grid holds the applications and the friends together, in the order of
    // Records().
    UIGrid& Cards() const { return *ContactsTab().Wrapper()->applies.get(); }
    // Entry 0 stands for the applications and is there even when none exist; friends start at
    // index 1.
    UIGrid& Friends() const { return *ContactsTab().Wrapper()->contacts.get(); }
    ParloApplyItem& Card(int i) const { return *dynamic_cast<ParloApplyItem*>(Cards().GetItemByIndex(i)); }
    ParloFriendItem& Entry(int i) const { return *dynamic_cast<ParloFriendItem*>(Friends().GetItemByIndex(i)); }
    // An expired handle counts as hidden. Just the object's own flag is read, so an active object
    // under an inactive parent still counts as shown.
    template <class S>
    static bool Shown(const Hot<S>& s) {
        auto p = s.lock();
        return p && p->gameObject->active_self();
    }
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go->active_self(); }
    static std::string Text(const Hot<UILabel>& label) { return label.lock()->content(); }
    static std::string Head(const Hot<HotBehaviour>& head) { return std::dynamic_pointer_cast<ParloHeadItem>(head.lock())->Path(); }
    // The card: its id, then "agree" or "flag", then its name.
    static std::string Describe(const ParloApplyItem& card) {
        const auto& w = *card.Wrapper();
        // Gives "1 agree Ada" or "3 flag Cy". The space before the name is always written, so a
        // character without a name ends in a blank, as in "9 agree ".
        return card.Id() + (Shown(w.agreeBtn) ? " agree" : "") + (Shown(w.flag) ? " flag" : "") + " " + Text(w.name);
    }
    std::vector<std::string> CardList() const {
        std::vector<std::string> out;
        for (int i = 0; i < Cards().Count(); ++i) out.push_back(Describe(Card(i)));
        return out;
    }
    std::string Panel() const {
        const auto& w = *ContactsTab().Wrapper();
        const eng::Vec3 at = w.name.lock()->transform->local_position();
        return std::string(Shown(w.GO_apply) ? "apply" : "") + (Shown(w.GO_details) ? "details" : "") +
               (Shown(w.closeBtn) ? "+close" : "") + fmt::format(" name@{:.2f},{:.2f}", at.x, at.y);
    }
};

TEST_F(ParloContactsTest, TheApplicationsComeFirstThenTheFriendsAndTheProfileOpensFromACardOrTheList) {
    OpenContacts({"1", "2"}, {Friend("3")});
    EXPECT_EQ(ContactsTab().Records(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(CardList(), (std::vector<std::string>{"1 agree Ada", "2 agree Bo", "3 flag Cy"}));
    EXPECT_EQ(Text(Card(0).Wrapper()->brief), "hello");
    EXPECT_EQ(Head(Card(1).Wrapper()->head), "head_bo");
    // Two applications share the single entry 0, so with one friend the list has two entries
    // against three cards.
    ASSERT_EQ(Friends().Count(), 2);
    EXPECT_EQ(Text(Entry(0).Wrapper()->name), "L465");
    EXPECT_TRUE(Shown(Entry(0).Wrapper()->GO_apply));
    EXPECT_FALSE(Shown(Entry(0).Wrapper()->head));
    EXPECT_EQ(Text(Entry(1).Wrapper()->name), "Cy");
    EXPECT_EQ(Head(Entry(1).Wrapper()->head), "head_cy");
    EXPECT_FALSE(Shown(Entry(1).Wrapper()->GO_apply));
    EXPECT_EQ(Panel(), "apply name@109.40,294.35");

    // A card opens its character's profile; the close button goes back.
    Click(Card(0).Wrapper()->bg2.get());
    // The close button appears and the name moves 70 to the right, from 109.40 to 179.40.
    EXPECT_EQ(Panel(), "details+close name@179.40,294.35");
    const auto& w = *ContactsTab().Wrapper();
    EXPECT_EQ(Text(w.name), "Ada");
    EXPECT_EQ(Text(w.dynasty), "Han");
    EXPECT_EQ(Text(w.hobby), "chess");
    EXPECT_EQ(Text(w.brief), "sig1");
    EXPECT_EQ(Head(w.head), "head_ada");
    Click(w.closeBtn.get());
    EXPECT_EQ(Panel(), "apply name@109.40,294.35");
    EXPECT_EQ(Friends().selectedIndex(), 0);

    // A friend in the list shows the profile instead of the cards; entry 0 brings them back.
    Click(&Entry(1));
    // Opened from the list, the profile has no close button and the name stays at 109.40; entry 0
    // is the way back.
    EXPECT_EQ(Panel(), "details name@109.40,294.35");
    EXPECT_EQ(Text(w.name), "Cy");
    EXPECT_EQ(Text(w.brief), "sig3");
    Click(&Entry(0));
    EXPECT_EQ(Panel(), "apply name@109.40,294.35");
    EXPECT_EQ(Cards().Count(), 3);
}

TEST_F(ParloContactsTest, NoApplicationsNoFriendsAndACharacterWithoutARow) {
    OpenContacts(eng::Json::array(), eng::Json::array());
    EXPECT_EQ(Friends().Count(), 1);
    EXPECT_EQ(Text(Entry(0).Wrapper()->name), "L465");
    EXPECT_EQ(Cards().Count(), 0);
    EXPECT_EQ(dialog->Wrapper()->buttons->GetItemByIndex(1)->gameObject->transform().find("reddot")->owner().active_self(),
              false);
    Close();

    // A card shown for a character first, then for one without a row, leaves the head out.
    OpenContacts({"2"}, eng::Json::array());
    ASSERT_EQ(Cards().Count(), 1);
    EXPECT_EQ(Head(Card(0).Wrapper()->head), "head_bo");
    // Lets the head load its picture first, since the check at the end would prove nothing if
    // there had never been a texture.
    frame(0.0f);
    auto raw = Card(0).Wrapper()->head.lock()->gameObject->transform().find("RawImage_head")->owner().get<eng::RawImage>();
    ASSERT_TRUE(raw->texture);
    // Binds the same card again, this time to an id that has no character row. The false gives it
    // the agree button and not the flag.
    Card(0).Bind(eng::rt::Args{eng::rt::Any(std::string("9")), eng::rt::Any(false)});
    EXPECT_EQ(CardList(), (std::vector<std::string>{"9 agree "}));
    EXPECT_EQ(Text(Card(0).Wrapper()->brief), "");
    EXPECT_EQ(Head(Card(0).Wrapper()->head), "");
    frame(0.0f);
    EXPECT_FALSE(raw->texture) << "no earlier picture is left";
}

TEST_F(ParloContactsTest, AgreeingSlidesTheCardOutShrinksItAFrameAtATimeThenAsksAndTheReplyMakesAFriend) {
    OpenContacts({"1", "2"}, {Friend("3")});
    EXPECT_EQ(Badge(1), "2");
    frame(0.0f);
    ParloApplyItem& card = Card(1);
    UIButton& bg = *card.Wrapper()->bg2.get();
    EXPECT_EQ(bg.onClick().listener_count(), 1u) << "one handler after several binds";
    const float x0 = card.transform->local_position().x;
    eng::SceneObject& parent = card.transform->parent()->owner();
    const float column = eng::LayoutRect::of(parent)->rect().height;
    // Three cards of height 110 make 330.
    EXPECT_FLOAT_EQ(column, 330);

    peer.reply_once(parlo_commands::kAgreeApply, Rule(Rule::Kind::Now, "", eng::Json{{"contact", Friend("2")}}));
    Click(card.Wrapper()->agreeBtn.get());
    EXPECT_EQ(bg.onClick().listener_count(), 0u) << "the card no longer opens the profile";
    // A second click during the slide must start neither another slide nor another request; the
    // count of sent agreements at the end proves it.
    Click(card.Wrapper()->agreeBtn.get());
    // Five frames of 0.05 s, half of the slide; the frame counter below therefore starts at 5.
    advance(0.25, 0.05f);
    const float mid = card.transform->local_position().x;
    EXPECT_GT(mid, x0);
    EXPECT_LT(mid, ParloApplyItem::kSlideX);
    // With its listener gone, the card's background does nothing and the panel still shows the
    // cards.
    Click(&bg);
    EXPECT_EQ(Panel(), "apply name@109.40,294.35");

    int slideFrames = 5;
    float last = mid;
    // The slide is over when the card's name is hidden. The limit of 40 frames ends the loop if
    // that never happens.
    while (card.Wrapper()->name->gameObject->active_self() && slideFrames < 40) {
        // Read before the frame, because the frame that ends the slide also hides the content.
        last = card.transform->local_position().x;
        frame(0.05f);
        ++slideFrames;
    }
    EXPECT_EQ(slideFrames, 10) << "0.5 s";
    EXPECT_GT(last, 1050) << "near its end the frame before";
    // The card object itself stays active, since its height is what shrinks next.
    for (const auto& child : card.gameObject->children()) EXPECT_FALSE(child->active_self());

    std::vector<float> heights{eng::LayoutRect::of(*card.gameObject)->rect().height};
    // The first step is taken in the frame that hid the content, so the card is already at 100 and
    // the column at 330 - 110 + 100 = 320.
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(parent)->rect().height, column - 110 + heights[0]) << "the column follows";
    // Runs until the height is negative: 11 frames of 10 each take it from 100 to -10. The step
    // does not depend on the frame's length, and the limit of 20 entries stops a card that does
    // not shrink.
    while (heights.back() >= 0 && heights.size() < 20) {
        frame(0.02f);
        heights.push_back(eng::LayoutRect::of(*card.gameObject)->rect().height);
    }
    EXPECT_EQ(heights, (std::vector<float>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0, -10})) << "one step a frame";
    EXPECT_EQ(rpc->PendingCount(), 0) << "nothing asked yet";
    frame(0.02f);
    // The full height has to come back because the same card is bound again when the list is
    // rebuilt.
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(*card.gameObject)->rect().height, 110) << "the size is restored";
    EXPECT_EQ(rpc->PendingCount(), 1) << "asked on the frame after the last step";
    Settle();
    ASSERT_EQ(SentOf(parlo_commands::kAgreeApply).size(), 1u) << "one agreement, however often it is clicked";
    EXPECT_EQ(SentOf(parlo_commands::kAgreeApply).back()["data"], (eng::Json{{"id", "2"}}));

    // The reply: a friend in front, out of the applications, last among the cards.
    EXPECT_EQ(dialog->Contacts().size(), 2u);
    EXPECT_EQ(dialog->Contacts()[0].character, "2");
    EXPECT_EQ(dialog->Applies(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(ContactsTab().Records(), (std::vector<std::string>{"1", "3", "2"}));
    EXPECT_EQ(CardList(), (std::vector<std::string>{"1 agree Ada", "3 flag Cy", "2 flag Bo"}));
    ASSERT_EQ(Friends().Count(), 3);
    EXPECT_EQ(Text(Entry(1).Wrapper()->name), "Bo") << "the new friend's entry at 1";
    EXPECT_EQ(Text(Entry(2).Wrapper()->name), "Cy");
    EXPECT_EQ(Badge(1), "1");
    EXPECT_TRUE(Toasted("L1190(Bo)"));

    // A reply for a character who is a friend already changes nothing.
    peer.reply_once(parlo_commands::kAgreeApply, Rule(Rule::Kind::Now, "", eng::Json{{"contact", Friend("3")}}));
    // Asked through the module and not through a card, since character 3 has no agree button any
    // more.
    domains->Request_AgreeParloFriendApply("3");
    Settle();
    EXPECT_EQ(dialog->Contacts().size(), 2u);
    EXPECT_EQ(ContactsTab().Records(), (std::vector<std::string>{"1", "3", "2"}));
    EXPECT_EQ(Friends().Count(), 3);
}

TEST_F(ParloContactsTest, ARefusedAgreementLeavesTheCardEmptyUntilTheCardsAreShownAgain) {
    OpenContacts({"1"}, eng::Json::array());
    // The text given to the rule is the server's error, which comes back in the log line checked
    // below.
    peer.reply_once(parlo_commands::kAgreeApply, Rule(Rule::Kind::Now, "refused"));
    ParloApplyItem& card = Card(0);
    Click(card.Wrapper()->agreeBtn.get());
    // Long enough for both parts: at 0.02 s a frame the slide takes 25 frames and the shrinking
    // about 12, out of 50.
    advance(1.0, 0.02f);
    Settle();
    EXPECT_EQ(SentOf(parlo_commands::kAgreeApply).size(), 1u);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "main.logic_parlo.on_parlo_agree_apply: refused"));
    // The refusal does not bring back the content hidden by the slide. The card has its full
    // height again, and the application is still in the list.
    EXPECT_FALSE(card.Wrapper()->agreeBtn->gameObject->active_self());
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(*card.gameObject)->rect().height, 110);
    EXPECT_EQ(dialog->Applies(), (std::vector<std::string>{"1"}));

    // Choosing entry 0 binds the cards again, which makes the agree button and the name visible.
    Click(&Entry(0));
    EXPECT_EQ(CardList(), (std::vector<std::string>{"1 agree Ada"})) << "bound afresh";
}

// ---------------------------------------------------------------- lifetime

TEST_F(ParloContactsTest, BothTabsLeaveNoHandlerOnTheModuleOrTheUiEventsOnceDisposed) {
    // The counts are taken before the dialog opens and compared as differences, because the module
    // and the UI events may have other listeners.
    const int content = domains->onParloContentChanged.Count();
    const int contact = domains->onParloContactChanged.Count();
    auto& replies = UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_REPLY>();
    auto& shown = UIRoot::events().GetEvent<UI_EVENT_DEF::PARLO_CONTENT_ON_SHOWN>();
    const int reply = replies.Count();
    const int onShown = shown.Count();
    Store(2);
    OpenContacts({"1"}, {Friend("2")});
    // The contacts tab was opened by the helper; going back to the chats tab means both have been
    // shown before the handlers are counted.
    ClickTab(0);
    EXPECT_EQ(domains->onParloContentChanged.Count(), content + 1);
    EXPECT_EQ(domains->onParloContactChanged.Count(), contact + 1);
    EXPECT_GT(replies.Count(), reply);
    Hide();
    Open();
    // Hiding neither removes the handlers nor does showing again add a second set, which would
    // handle each change twice.
    EXPECT_EQ(domains->onParloContentChanged.Count(), content + 1) << "the tabs are made once";
    Close();
    // Close() disposes of the tabs, and each of the four counts must return exactly to its start;
    // a handler left behind would be called for a page that is gone.
    EXPECT_EQ(domains->onParloContentChanged.Count(), content);
    EXPECT_EQ(domains->onParloContactChanged.Count(), contact);
    EXPECT_EQ(replies.Count(), reply);
    EXPECT_EQ(shown.Count(), onShown);
}

}  // namespace
