// The messenger's requests on the domain module against the local game
// server, the message-row lookup and the merge of server records into the
// local store.
#include "tests/modes/domain/parlo/parlo_fixture.h"

namespace {

using namespace parlo_testing;

// Scripts the peer's reply to a messenger command, sends the request through the domain module,
// and compares the data sent with the events, toasts, masks and log entries that follow. The order
// of the traced events is part of what is checked. The last two tests send no request: one looks
// up config rows, the other feeds records into a local store, where an event's character picks the
// conversation. A reply set with reply_once serves one request, so a repeated send gets a new one.
TEST_F(ParloFixture, TryActivateRaisesEachNewEventInOrderThenTheScheduleAndNothingWithoutSuccess) {
    // Only the first entry is marked active, yet both must raise their event, so the flag does not
    // decide it.
    const eng::Json list = eng::Json::array({Content("e1", 1, false, true), Content("e2", 1)});
    peer.reply_once(parlo_commands::kTryActiveEvent,
                    Rule(Rule::Kind::Now, "", eng::Json{{"success", false}, {"eventList", list}, {"parlo", {{"time", 9}}}}));
    domains->Request_TryActiveParloEvent();
    Settle();
    EXPECT_TRUE(events.empty()) << "\"success\" false, even with a list";
    EXPECT_EQ(SentOf(parlo_commands::kTryActiveEvent).back()["data"], eng::Json::object());

    peer.reply_once(parlo_commands::kTryActiveEvent,
                    Rule(Rule::Kind::Now, "", eng::Json{{"success", true}, {"eventList", list}, {"parlo", {{"time", 9}}}}));
    domains->Request_TryActiveParloEvent();
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"content:e1/1/first", "content:e2/1/first", "parlo:9"}));

    // An error is logged only.
    events.clear();
    peer.reply_once(parlo_commands::kTryActiveEvent, Rule(Rule::Kind::Now, "busy"));
    domains->Request_TryActiveParloEvent();
    Settle();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "main.logic_parlo.on_parlo_try_active_event: busy"));
}

// The toast's name is looked up in t_parlo_character: id "2" is Bo, put into "L1190({0})" by the
// fixture's language lookup.
TEST_F(ParloFixture, AnAgreementToastsTheNameThenRaisesTheContactThenTheBadge) {
    peer.reply_once(parlo_commands::kAgreeApply,
                    Rule(Rule::Kind::Now, "", eng::Json{{"contact", {{"playerId", "p"}, {"character", "2"}}}}));
    domains->Request_AgreeParloFriendApply("2");
    Settle();
    EXPECT_EQ(SentOf(parlo_commands::kAgreeApply).back()["data"], (eng::Json{{"id", "2"}}));
    EXPECT_TRUE(Toasted("L1190(Bo)"));
    EXPECT_EQ(events, (std::vector<std::string>{"contact:2", "redbot"}));
}

// The reply moves e1 on to index 2. Its trace has no "/first", unlike the events raised by an
// activation, which is how listeners tell an answer's follow-up from a new event.
TEST_F(ParloFixture, AnAnswerSendsTheEventAndOptionAndRaisesTheReplyAsNoNewEvent) {
    peer.reply_once(parlo_commands::kUpdateEventProgress, Rule(Rule::Kind::Now, "", Content("e1", 2)));
    domains->Request_UpdateParloContent("e1", 1);
    Settle();
    EXPECT_EQ(SentOf(parlo_commands::kUpdateEventProgress).back()["data"], (eng::Json{{"id", "e1"}, {"option", 1}}));
    EXPECT_EQ(events, (std::vector<std::string>{"content:e1/2"}));
}

// The reply is held back, so the mask can be checked at three points: right after the call, once
// the request has reached the peer, and after the release.
TEST_F(ParloFixture, ARewardClaimHoldsItsMaskFromBeforeTheSendUntilTheReplyOrTheError) {
    // Starts the count at 10, so the 15 read after the claim can only come from the applied reply.
    Hold(1, 10);
    peer.reply(parlo_commands::kGetRewards,
               Rule(Rule::Kind::Later, "", eng::Json{{"rewards", Gain("addResource", 1, 15, 5)}, {"event", Content("e2", 1, true)}}));
    domains->Request_GetParloRewards("e2");
    EXPECT_EQ(OpenMasks().size(), 1u) << "opened before the send";
    // Pumps only until the request arrives. The reply is still held at that point, so the mask has
    // to be open.
    EXPECT_TRUE(pump_until([&] { return !SentOf(parlo_commands::kGetRewards).empty(); }));
    EXPECT_EQ(OpenMasks().size(), 1u);
    peer.release_later(1);
    Settle();
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_EQ(Count(1), 15) << "\"addResource\" applied";
    EXPECT_EQ(events, (std::vector<std::string>{"content:e2/1/received"}));
    auto dialogs = Open<AwardReceiveDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->txtTitle ? dialogs[0]->txtTitle->text : "", "L912");
    EXPECT_FALSE(dialogs[0]->isPreview);
    // Closed here, with a frame to finish, because the next part expects no award dialog to be
    // open.
    dialogs[0]->OnClickClose();
    frame(0.0f);

    // A reply without "rewards" and "event": warned, nothing applied, the mask closes.
    events.clear();
    // An empty object is not an error reply. The two parts are looked for separately, so a missing
    // "rewards" does not keep the missing "event" from being reported.
    peer.reply_once(parlo_commands::kGetRewards, Rule(Rule::Kind::Now, "", eng::Json::object()));
    domains->Request_GetParloRewards("e2");
    Settle();
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Open<AwardReceiveDialog>().empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "main.logic_parlo.on_parlo_get_rewards: the reply has no \"rewards\""));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "main.logic_parlo.on_parlo_get_rewards: the reply has no \"event\""));

    // An error: logged, the mask closes.
    peer.reply_once(parlo_commands::kGetRewards, Rule(Rule::Kind::Now, "claimed"));
    domains->Request_GetParloRewards("e2");
    Settle();
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "main.logic_parlo.on_parlo_get_rewards: claimed"));
}

// The reply is compared as a whole, so no field may be dropped, added or converted on the way, and
// the callback has to run exactly once.
TEST_F(ParloFixture, TheInitReplyGoesToTheCallbackAsItCame) {
    const eng::Json reply{{"parlo", {{"time", 5}}}, {"contents", eng::Json::array()}, {"applies", {"3"}}};
    peer.reply_once(parlo_commands::kInitData, Rule(Rule::Kind::Now, "", reply));
    std::vector<eng::Json> got;
    domains->Request_InitParloData(ZRCallBackobject([&got](const eng::Json& r) { got.push_back(r); }));
    Settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], reply);
    EXPECT_EQ(SentOf(parlo_commands::kInitData).back()["data"], eng::Json::object());
}

// Index 2 of e1 stands twice in the table and the earlier row wins. An index past the last row and
// an unknown event both give an empty result, not some other row. The character is reached through
// the event's row: e3 names character 3, which is Cy.
TEST_F(ParloFixture, AMessageRowIsTheFirstOfItsEventAndIndexInTableOrder) {
    auto row = domains->FindParloContent("e1", 2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->content, "How are you");
    EXPECT_FALSE(domains->FindParloContent("e1", 3));
    EXPECT_FALSE(domains->FindParloContent("e9", 1));
    ASSERT_TRUE(domains->FindParloCharacterOfEvent("e3"));
    EXPECT_EQ(domains->FindParloCharacterOfEvent("e3")->name, "Cy");
    EXPECT_FALSE(domains->FindParloCharacterOfEvent("e9"));
}

// Uses a store of its own and passes `domains` in for the tables. The conversation takes its id
// from the event's character, so a record of e1 makes conversation "1".
TEST_F(ParloFixture, TheMergeRefreshesTheSamePositionAppendsTheNextAndMakesNewConversationsAtTheEnd) {
    ParloLocalData store;
    auto c1 = store.UpdateContentData(Record("e1", 1), *domains);
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1->id, "1");
    // The reply, its option and the listened mark are local state that the server record does not
    // carry; the refresh below must leave them as they are.
    c1->contents.back()->Reply(1);
    c1->contents.back()->listened = true;

    // Same (id, index) as the last message: only `received` is refreshed.
    EXPECT_EQ(store.UpdateContentData(Record("e1", 1, true), *domains), c1);
    ASSERT_EQ(c1->contents.size(), 1u);
    EXPECT_TRUE(c1->contents[0]->received);
    EXPECT_TRUE(c1->contents[0]->reply);
    EXPECT_EQ(c1->contents[0]->option, 1);
    EXPECT_TRUE(c1->contents[0]->listened);

    // Another character: a new conversation at the end; the next index of the
    // first is appended, even past the five kept at load.
    store.UpdateContentData(Record("e3", 1), *domains);
    // e1 has no message rows for 3 to 6, yet these are appended: the merge needs the event's
    // character, not its text. With the first message and e1b the conversation holds 1 + 5 + 1 =
    // 7.
    for (int i = 2; i <= 6; ++i) store.UpdateContentData(Record("e1", i), *domains);
    store.UpdateContentData(Record("e1b", 1), *domains);
    ASSERT_EQ(store.contacts.size(), 2u);
    EXPECT_EQ(store.contacts[1]->id, "3");
    ASSERT_EQ(c1->contents.size(), 7u) << "kept in memory until the next load";
    EXPECT_EQ(c1->contents[6]->id, "e1b") << "an event of the same character joins its conversation";
    EXPECT_FALSE(c1->contents[6]->reply);
    EXPECT_FALSE(c1->contents[6]->listened);
    EXPECT_EQ(c1->contents[0]->index, 1) << "earlier messages are never touched";

    // An event without a row: ignored.
    EXPECT_FALSE(store.UpdateContentData(Record("e9", 1), *domains));
    EXPECT_EQ(store.contacts.size(), 2u);

    // Saved and loaded: the last five.
    store.Save("parlo");
    auto loaded = ParloLocalData::Load("parlo");
    ASSERT_EQ(loaded->contacts.size(), 2u);
    // Of the seven messages, e1 at 1 to 6 and then e1b, the first two are dropped. What is left is
    // e1 at 3, 4, 5 and 6 and e1b, so the front one has index 3.
    EXPECT_EQ(loaded->contacts[0]->contents.size(), 5u);
    EXPECT_EQ(loaded->contacts[0]->contents.front()->index, 3);
}

}  // namespace
