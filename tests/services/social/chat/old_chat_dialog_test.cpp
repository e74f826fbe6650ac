// The older chat dialog and its private panel against the real game server,
// on templates of their own: the channel toggles, the sends and their
// checks, the close, and the private panel's rows, fetch and store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/prefs.h"
#include "flow/ConditionModule.h"
#include "player/PlayerModule.h"
#include "services/social/chat/ChatDialogCtrl.h"
#include "services/social/chat/PrivateChatDialogCtrl.h"
#include "services/social/chat/PrivateDataTools.h"
#include "tests/services/social/chat/chat_screens_fixture.h"

namespace chat_testing {
namespace {

namespace tpl = testing_support::award_templates;
using eng::LogLevel;
using tpl::Json;
using tpl::Node;
using tpl::Rect;
using tpl::Ref;
using tpl::Script;
using tpl::Type;
using testing_support::deck_templates::Obj;

// The name is passed a second time as the node's id, which is what Ref looks up. That is why the
// dialog can refer to Ref("All") without a separate id.
inline Json OldToggle(const char* name) { return Node(name, {Rect(100, 40), Type("Image"), Type("Toggle")}, {}, name); }
// A text node whose id is its name, like the toggles. Names therefore have to differ within a
// template wherever a Ref points at them.
inline Json OldText(const char* name) {
    return Node(name, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", ""}}}, {}, name);
}

// The dialog: toggles, input row, list, panels and the private panel.
inline Json OldChatDialog() {
    // Refs covers the fields whose name equals the id of their node. Those that differ are added
    // one by one below.
    Json refs = testing_support::deck_templates::Refs({"inputMsg", "InputAndSendBtns", "LineDown", "MsgPop",
                                                       "TxtMsgPopCount", "BG", "ChatContent", "PrivateChatContent",
                                                       "PrivateChatRedPoint"});
    refs["AllToggle"] = Ref("All");
    // The node is called "Word", not "World". The id here and the OldToggle call in the tree must
    // stay the same, or the toggle reference finds nothing.
    refs["WorldToggle"] = Ref("Word");
    refs["SystemToggle"] = Ref("System");
    refs["PrivateToggle"] = Ref("Private");
    refs["layoutCtrl"] = Ref("oc_layout");
    refs["PrivateChatDialogCtrl"] = Ref("oc_private");
    // oc_content is both what the scroll view moves and what ChatMsgsLayoutCtrl sizes, so the two
    // work on the same rectangle. The loading icon starts inactive.
    Json layout = Node("layout",
                       {Rect(800, 500), {{"type", "ScrollRect"}, {"horizontal", false}, {"content", Ref("oc_content")}},
                        Script("ChatMsgsLayoutCtrl", {{"RectTr", Ref("oc_content")},
                                                      {"ScrollRect", Ref("oc_layout")},
                                                      {"LoadingIcon", Ref("oc_loading")}})},
                       {Node("content", {Rect(800, 0)}, {}, "oc_content"), Node("loading", {Rect()}, {}, "oc_loading", false)},
                       "oc_layout");
    // op_info is shared three ways: the scroll view's content, the list's ItemParent and the
    // panel's ItemInfoParent, which ScrollUntil moves. Its pivot is at the top, so added height
    // grows downwards. ItemHideParent is not in this subtree; it sits beside the list in the
    // private panel.
    Json list = Node("ScrollList",
                     {Rect(865, 600), {{"type", "ScrollRect"}, {"horizontal", false}, {"content", Ref("op_info")}},
                      Script("ScrollListCtrl", {{"ShowRect", Ref("op_list")},
                                                {"ItemParent", Ref("op_info")},
                                                {"ItemHideParent", Ref("ItemHideParent")}})},
                     {Node("ItemInfoParent", {{{"type", "LayoutRect"}, {"pivot", {0.5, 1}}, {"size_delta", {865, 0}}}}, {},
                           "op_info")},
                     "op_list");
    // The unread badge and the hint start inactive, so a test that finds one active knows the
    // panel switched it on. The badge's first child is its count text, which UnreadText relies on.
    Json priv = Node("PrivateChatDialog",
                     {Rect(1200, 700),
                      Script("PrivateChatDialogCtrl", {{"FriendItems", Ref("FriendItems")},
                                                       {"ItemHideParent", Ref("ItemHideParent")},
                                                       {"ItemInfoParent", Ref("op_info")},
                                                       {"PlayerName", Ref("PlayerName")},
                                                       {"ScrollList", Ref("op_list")},
                                                       {"NoReadNum", Ref("NoReadNum")},
                                                       {"TipDialog", Ref("TipDialog")}})},
                     {Node("FriendItems", {Rect(400, 0)}, {}, "FriendItems"), Obj("ItemHideParent", {}, false),
                      OldText("PlayerName"), list, Obj("NoReadNum", {OldText("count")}, false),
                      Obj("TipDialog", {OldText("Tip")}, false)},
                     "oc_private");
    // The toggles sit under main/Content/Channels and everything else hangs directly from the
    // root. The private content, the pop and the red point are inactive at first, the public
    // content is active.
    return Node("ChatDialog", {Rect(1920, 1080), Script("ChatDialogCtrl", std::move(refs))},
                {Node("main", {Rect(1200, 900)},
                      {Node("Content", {Rect()},
                            {Node("Channels", {Rect()},
                                  {OldToggle("All"), OldToggle("Word"), OldToggle("System"), OldToggle("Private")})})}),
                 Obj("InputAndSendBtns", {Node("inputMsg", {Rect(600, 60), Type("InputField")}, {}, "inputMsg")}),
                 Obj("LineDown"), Obj("MsgPop", {OldText("TxtMsgPopCount")}, false),
                 Node("BG", {Rect(), Type("RawImage")}, {}, "BG"), Obj("ChatContent", {layout}),
                 Obj("PrivateChatContent", {priv}, false), Obj("PrivateChatRedPoint", {}, false)});
}

// A message item has a left and a right half, and the controller shows one of them depending on
// the sender, so both halves are needed even for a message that uses one.
Json OldMsgItem() {
    Json refs = testing_support::deck_templates::Refs({"HeadParentL", "HeadParentR", "RankLevelIconL", "RankLevelIconR",
                                                       "LeftPlayerInfo", "RightPlayerInfo", "NameAndTittleL",
                                                       "NameAndTittleR", "TimeL", "TimeR"});
    // TextL and TxtL point at the same node: the tests use the first as an object that is shown or
    // hidden and the second as its text component. The same holds for the right side.
    Json text = Node("MsgText",
                     {Rect(532, 40), Script("TextMsgCtrl", {{"TextL", Ref("TextL")},
                                                            {"TextR", Ref("TextR")},
                                                            {"TxtL", Ref("TextL")},
                                                            {"TxtR", Ref("TextR")},
                                                            {"BGL", Ref("BGL")},
                                                            {"BGR", Ref("BGR")}})},
                     {OldText("TextL"), OldText("TextR"), Node("BGL", {Rect()}, {}, "BGL"), Node("BGR", {Rect()}, {}, "BGR")});
    return Node("ChatMsgItem", {Rect(900, 112), Script("UIWrapper.UIWrapper_ChatMsgItem"), Script("ChatMsgCtrl", std::move(refs))},
                {Obj("HeadParentL"), Obj("HeadParentR"), Obj("RankLevelIconL"), Obj("RankLevelIconR"),
                 Obj("LeftPlayerInfo", {OldText("NameAndTittleL"), OldText("TimeL")}),
                 Obj("RightPlayerInfo", {OldText("NameAndTittleR"), OldText("TimeR")}),
                 Node("MsgContent", {Rect()}, {text})});
}

// The height of 170 is what the list of conversations is measured by: one row makes FriendItems
// 170 high, three rows 510.
Json OldRow() {
    return Node("PrivateChatItem",
                {Rect(400, 170), Script("PrivateChatItemCtrl", testing_support::deck_templates::Refs(
                                                                   {"PlayerName", "PlayerHeadParent", "HighLightObj"}))},
                {OldText("PlayerName"), Obj("PlayerHeadParent"), Obj("HighLightObj", {}, false)});
}

// At 150 a row, ten messages need 1500 while the list is 600 high. The scrolling test depends on
// this overflow.
Json OldInfoItem() {
    return Node("PrivateChatInfoItem",
                {Rect(865, 150), Script("PrivateChatInfoItemCtrl", testing_support::deck_templates::Refs(
                                                                       {"PlayerNameAndTime", "Content", "PlayerHeadParent"}))},
                {OldText("PlayerNameAndTime"), OldText("Content"), Obj("PlayerHeadParent")});
}

// Works on the small templates above in place of shipped prefabs. Each test starts with the dialog
// created but not shown, the server time known and the log empty.
class OldChatDialogTest : public ChatScreensTest {
protected:
    // The table has its columns but no rows, which is enough for the conditions to be asked
    // without any being defined.
    void Catalogue() override {
        ChatScreensTest::Catalogue();
        // What the rows' heads read.
        config.extra.push_back({"t_condition", {"id", "rule", "param", "desc"}, {}});
    }
    // The order matters: the templates have to be in the store and the modules loaded before
    // Instance builds the dialog.
    void SetUp() override {
        ChatScreensTest::SetUp();
        const auto store = device_root / "Resources";
        const std::string dir = "BuildOut/ScenePrefabs/Chat/";
        tpl::WriteTemplate(store, dir + "ChatDialog.prefab", OldChatDialog());
        tpl::WriteTemplate(store, dir + "ChatMsgItem.prefab", OldMsgItem());
        tpl::WriteTemplate(store, dir + "PrivateChatItem.prefab", OldRow());
        tpl::WriteTemplate(store, dir + "PrivateChatInfoItem.prefab", OldInfoItem());
        testing_support::LoadModule<PlayerModule>();
        // Conversation rows show heads, whose frames ask the conditions.
        testing_support::LoadModule<ConditionModule>();
        // The server time is 0 until a heartbeat arrives. It is awaited before the dialog is made,
        // since sent private messages are stamped with it.
        peer.send_heartbeat(1700000000123);
        ASSERT_TRUE(pump_until_frozen([&] { return rpc->ServerTime() != 0; }));
        dialog = ChatDialogCtrl::Instance();
        ASSERT_TRUE(dialog);
        Settle();
        // Drops the lines of the setup, so a test's log checks see only what the test caused.
        log->clear();
    }
    // Sends as the button would and lets the answer arrive. What Input returns afterwards tells
    // the outcome apart: a send refused for the interval leaves the text, other refusals and a
    // sent message empty it.
    void Send(const std::string& text) {
        dialog->inputMsg->set_text(text);
        dialog->OnSend();
        Settle();
    }
    std::string Input() const { return dialog->inputMsg->text(); }
    // The dialog holds its panel weakly, so this is null when the panel is gone.
    std::shared_ptr<PrivateChatDialogCtrl> Private() const { return dialog->PrivateChatDialogCtrl.lock(); }
    // Sets every answer a private conversation needs, with one friend f1 and two messages.
    // `releaseState` is the state returned for kDelete, the release of fetched messages. Tests
    // that want another answer for one of these commands must set it after this call, as the later
    // rule replaces the earlier.
    void AnswerOneConversation(const char* releaseState) {
        peer.reply(private_chat_commands::kItems,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"privateChatItems", eng::Json::array({{{"playerId", "f1"},
                                                                          {"playerNickName", "<b>Ann</b>"},
                                                                          {"playerLv", "3"},
                                                                          {"FaceId", "2"},
                                                                          {"msgNumber", 1}}})}}));
        // The two messages differ in form on purpose of coverage: the time comes once as a number
        // and once as text, and only the second has a pkId. Kind 2 is drawn on the own side and
        // kind 0 on the friend's.
        peer.reply(private_chat_commands::kMessages,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"msgData", eng::Json::array({{{"msgType", 2}, {"msgTime", 1700000000}, {"content", "mine"}},
                                                                {{"msgType", 0},
                                                                 {"msgTime", "1700000001"},
                                                                 {"content", "yours"},
                                                                 {"pkId", "k1"},
                                                                 {"isWin", 0}}})}}));
        peer.reply(private_chat_commands::kDelete, Rule(Rule::Kind::Now, "", ChatState(releaseState)));
        peer.reply(private_chat_commands::kDeleteItem, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(cmd::kSendPrivate, Rule(Rule::Kind::Now, "", ChatState("ok")));
    }
    std::shared_ptr<ChatDialogCtrl> dialog;
};

// Anchors from corner to corner with zero offsets mean that the dialog always has the size of its
// parent.
TEST_F(OldChatDialogTest, TheDialogIsMadeOnceUnderTheUiPanelStretchedOverIt) {
    EXPECT_EQ(ChatDialogCtrl::Instance(), dialog);
    EXPECT_EQ(dialog->gameObject->transform().parent(), UIRootCtrl::DefaultPanel());
    const eng::LayoutRect* r = eng::LayoutRect::of(*dialog->gameObject);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->anchor_min(), (eng::Vec2{0, 0}));
    EXPECT_EQ(r->anchor_max(), (eng::Vec2{1, 1}));
    EXPECT_EQ(r->offset_min(), (eng::Vec2{0, 0}));
    EXPECT_EQ(r->offset_max(), (eng::Vec2{0, 0}));
}

// Walks through the system and private channels to the close, and checks at each stop the current
// channel, the open flags and which parts are visible.
TEST_F(OldChatDialogTest, TheTogglesActOnlyWhenTurnedOnAndTheCloseGoesBackToTheWorld) {
    dialog->OnShow(false);
    Settle();
    EXPECT_TRUE(Chat()->IsChatDialogOpen());
    dialog->SystemToggle->set_is_on(true);
    Settle();
    EXPECT_TRUE(log->has(LogLevel::Info, "切换到系统频道"));
    EXPECT_EQ(Chat()->CurChannel(), C::CHANNEL_SYS);
    EXPECT_FALSE(dialog->InputAndSendBtns->active_self());
    log->clear();
    // The log was cleared just before, so a line about switching channels could only come from
    // turning the toggle off.
    dialog->SystemToggle->set_is_on(false);
    Settle();
    EXPECT_FALSE(log->has(LogLevel::Info, "切换到")) << "turning off does nothing";

    // No answer with conversations was set, so the private page opens empty. That is the case in
    // which the input row stays hidden.
    dialog->PrivateToggle->set_is_on(true);
    Settle();
    EXPECT_TRUE(Chat()->IsPrivateChatOpen());
    EXPECT_EQ(Chat()->CurChannel(), C::CHANNEL_EMPTY) << "no public channel while private";
    EXPECT_TRUE(dialog->PrivateChatContent->active_self());
    EXPECT_FALSE(dialog->ChatContent->active_self());
    // The server has no conversation: the hint and no input row.
    EXPECT_TRUE(Private()->TipDialog->active_self());
    EXPECT_FALSE(dialog->InputAndSendBtns->active_self());
    dialog->OnPrivateToggle(true);
    EXPECT_TRUE(log->has(LogLevel::Info, "T421"));

    dialog->OnClickCloseChatDialog();
    Settle();
    // The close does more than hide: it enters the world channel again and resets both open flags.
    EXPECT_EQ(Chat()->CurChannel(), C::CHANNEL_WORLD);
    EXPECT_FALSE(Chat()->IsChatDialogOpen());
    EXPECT_FALSE(Chat()->IsPrivateChatOpen());
    EXPECT_FALSE(dialog->gameObject->active_self());
    // Counted after the first close has settled, so a further enter could only come from the
    // second one.
    const size_t enters = SentOf(cmd::kEnter).size();
    dialog->OnClickCloseChatDialog();
    Settle();
    EXPECT_EQ(SentOf(cmd::kEnter).size(), enters) << "already in the world channel";
}

// Two stored messages, one from p9 and one from the local player p-1, show which half of an item
// is filled and that markup in names and texts is not interpreted.
TEST_F(OldChatDialogTest, AChannelListsItsMessagesOnTheSendersSideWithTheirTextAsWritten) {
    // 2023-11-14 22:12:20 UTC, a minute before the server's time: 06:12:20 in UTC+8.
    Store({ChatRecord("m1", 1699999940, "CHANNEL_WORLD", "p9", "<b>hi</b>", "<i>Nine</i>"),
           ChatRecord("m2", 1699999950, "CHANNEL_WORLD", "p-1", "mine", "Me")});
    dialog->OnShow(false);
    dialog->WorldToggle->set_is_on(true);
    Settle();
    // Some frames for the items to be made and laid out before they are looked up.
    step(10);
    auto layout = dialog->layoutCtrl.lock();
    // The items are kept by message id, which is how each one is fetched below without relying on
    // their order.
    ASSERT_EQ(layout->_chatItemDic.size(), 2u);
    auto other = HotGameObjectExt::GetHotComponent<ChatMsgCtrl>(*layout->_chatItemDic["m1"]);
    auto own = HotGameObjectExt::GetHotComponent<ChatMsgCtrl>(*layout->_chatItemDic["m2"]);
    ASSERT_FALSE(IsNone(other));
    ASSERT_FALSE(IsNone(own));
    EXPECT_TRUE(other->LeftPlayerInfo->active_self());
    EXPECT_FALSE(other->RightPlayerInfo->active_self());
    // The name is followed by a space even though there is no title after it.
    EXPECT_EQ(other->NameAndTittleL->text, "<i>Nine</i> ");
    EXPECT_FALSE(other->NameAndTittleL->rich_text);
    EXPECT_EQ(other->TimeL->text, "06:12:20 ");
    TextMsgCtrl* text = other->MsgText();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->TextL->active_self());
    EXPECT_FALSE(text->TextR->active_self());
    EXPECT_EQ(text->TxtL->text, "<b>hi</b>");
    // The text alone does not prove how it is drawn: with rich text on, the same string would be
    // shown in bold.
    EXPECT_FALSE(text->TxtL->rich_text);
    EXPECT_TRUE(own->RightPlayerInfo->active_self());
    EXPECT_FALSE(own->LeftPlayerInfo->active_self());
    ASSERT_TRUE(own->MsgText());
    EXPECT_TRUE(own->MsgText()->TextR->active_self());
    EXPECT_FALSE(own->MsgText()->TxtR->rich_text);
}

// Each refusal leaves a different trace: T415 and T419 with the text kept for the interval, T420
// for the level and T416 for a text with nothing to send, the number of sends staying at two.
TEST_F(OldChatDialogTest, PublicSendsCheckTheLevelThenTheIntervalAndReturnOrKeypadEnterSends) {
    dialog->OnShow(false);
    dialog->WorldToggle->set_is_on(true);
    Settle();
    // The trailing carriage return is what the enter key can leave in the field; the message goes
    // out as "hello" without it.
    dialog->inputMsg->set_text("hello\r");
    // A frame has to run while the key is down, as the dialog looks at the key during its update.
    // Released before the step, the press could be missed.
    eng::input::key_press(eng::input::Key::KeypadEnter);
    step();
    eng::input::key_release(eng::input::Key::KeypadEnter);
    Settle();
    ASSERT_EQ(SentOf(cmd::kSend).size(), 1u);
    EXPECT_EQ(SentOf(cmd::kSend)[0]["data"]["content"], "hello");
    EXPECT_EQ(Input(), "");
    // Straight after a successful send, so the interval of 10 is still running. The player keeps
    // the text to try again.
    Send("again");
    EXPECT_TRUE(log->has(LogLevel::Info, "T415:10"));
    EXPECT_TRUE(log->has(LogLevel::Info, "T419"));
    EXPECT_EQ(Input(), "again");
    dialog->inputMsg->set_text("ret");
    // Setting the last send back to 0 ends the interval without waiting for it.
    dialog->lastSendMsgTime = 0;
    eng::input::key_press(eng::input::Key::Return);
    step();
    eng::input::key_release(eng::input::Key::Return);
    Settle();
    EXPECT_EQ(SentOf(cmd::kSend).size(), 2u);
    // Level 9 is one below the 10 named in the message T420:10.
    PlayerModel low(card_testing::PlayerMap("p-1"));
    low.Level = 9;
    Player::InitLocalPlayer(low);
    // The send before this one has just gone out, so the interval applies too. The emptied field
    // shows that the level was checked first, since a refusal for the interval would keep the
    // text.
    Send("low");
    EXPECT_TRUE(log->has(LogLevel::Info, "T420:10"));
    EXPECT_EQ(Input(), "");
    // A lone line break leaves nothing to send.
    Send("\n");
    EXPECT_TRUE(log->has(LogLevel::Info, "T416"));
    EXPECT_EQ(SentOf(cmd::kSend).size(), 2u);
}

// The checks are reached one after the other: level 4 stops at the level, and level 30 passes it
// and stops at the missing partner.
TEST_F(OldChatDialogTest, PrivateSendsCheckTheLevelThePartnerThenTheInterval) {
    // True opens the dialog on its private page. With no conversations answered, no partner is
    // selected.
    dialog->OnShow(true);
    Settle();
    ASSERT_TRUE(Chat()->IsPrivateChatOpen());
    PlayerModel low(card_testing::PlayerMap("p-1"));
    low.Level = 4;
    Player::InitLocalPlayer(low);
    Send("a");
    EXPECT_TRUE(log->has(LogLevel::Info, "T417"));
    EXPECT_EQ(Input(), "");
    PlayerModel me(card_testing::PlayerMap("p-1"));
    me.Level = 30;
    Player::InitLocalPlayer(me);
    Send("b");
    EXPECT_TRUE(log->has(LogLevel::Info, "T418")) << "no conversation is open";
    EXPECT_EQ(Input(), "");
}

// Follows one conversation from the fetch through a send to the leave and back. The history has to
// be on the device before the server is told to release it, and it stays there when the release is
// answered with "no".
TEST_F(OldChatDialogTest, LeavingAConversationStoresItBeforeTheReleaseWhateverTheAnswer) {
    AnswerOneConversation("no");
    // This key belongs to other data of the same player. It is read again after the leave to show
    // that the old store writes under a key of its own.
    eng::Prefs::set_text("p-1_PrivateChat", "page");
    dialog->OnShow(true);
    Settle();
    auto priv = Private();
    ASSERT_EQ(priv->_privateChatItemList.size(), 1u);
    // The only row is opened without a click.
    EXPECT_EQ(priv->_nowPriChatFriendId, "f1");
    auto row = priv->_privateChatItemList[0].lock();
    EXPECT_FALSE(row->PlayerName->rich_text) << "names are shown as written";
    ASSERT_EQ(priv->DangQianSiLiaoDuixiangListData.size(), 2u);
    EXPECT_TRUE(priv->DangQianSiLiaoDuixiangListData[0].self) << "kind 2 is drawn on the own side";
    // The time came as a number and is held as text, like the one that came as text.
    EXPECT_EQ(priv->DangQianSiLiaoDuixiangListData[0].msgTime, "1700000000");
    EXPECT_FALSE(priv->DangQianSiLiaoDuixiangListData[1].self);
    EXPECT_EQ(priv->DangQianSiLiaoDuixiangListData[1].pkId, "k1");
    EXPECT_TRUE(SentOf(private_chat_commands::kDelete).empty()) << "nothing is released while it is open";

    // Sends while a conversation is open: the interval applies after one send.
    Send("hey");
    // The first send goes out and starts the interval that refuses the next.
    ASSERT_EQ(SentOf(cmd::kSendPrivate).size(), 1u);
    Send("again");
    EXPECT_TRUE(log->has(LogLevel::Info, "T415:"));
    EXPECT_TRUE(log->has(LogLevel::Info, "T419"));
    EXPECT_EQ(Input(), "again");
    // Two fetched messages and "hey". The refused "again" was not added.
    ASSERT_EQ(priv->DangQianSiLiaoDuixiangListData.size(), 3u);
    EXPECT_TRUE(priv->DangQianSiLiaoDuixiangListData[2].self);

    // Switching to a public channel is the leave: it stores the conversation and then asks for the
    // release.
    dialog->AllToggle->set_is_on(true);
    Settle();
    ASSERT_EQ(SentOf(private_chat_commands::kDelete).size(), 1u);
    // Loaded from the store anew, not read from the panel, so this checks what was really written.
    const auto stored = PrivateChatOldStore::Conversation(PrivateChatOldStore::Load(), "f1");
    ASSERT_EQ(stored.size(), 3u) << "stored though the server did not confirm the release";
    EXPECT_EQ(stored[0].content, "mine");
    EXPECT_EQ(stored[1].content, "yours");
    EXPECT_EQ(stored[2].content, "hey");
    EXPECT_EQ(eng::Prefs::get_text("p-1_PrivateChat"), "page");

    // Back again: the stored history comes first, the fetch after it.
    dialog->PrivateToggle->set_is_on(false);
    // Off and on again, because a toggle that is already on would report no change.
    dialog->PrivateToggle->set_is_on(true);
    Settle();
    const auto& shown = Private()->DangQianSiLiaoDuixiangListData;
    // Three stored and two fetched make five. The peer gives the same two messages again, so
    // "mine" is at index 0 from the store and at index 3 from the fetch.
    ASSERT_EQ(shown.size(), stored.size() + 2);
    EXPECT_EQ(shown[2].content, "hey");
    EXPECT_EQ(shown[3].content, "mine");
}

// A conversation the device could not store is not released: the server
// keeps the only copy (here the file is locked by another writer).
TEST_F(OldChatDialogTest, AConversationTheDeviceCouldNotStoreIsNotReleased) {
    // The release would be confirmed this time, so its absence below can only come from the failed
    // write.
    AnswerOneConversation("ok");
    dialog->OnShow(true);
    Settle();
    auto priv = Private();
    ASSERT_EQ(priv->DangQianSiLiaoDuixiangListData.size(), 2u);
    // With preferences held in memory the lock on the file would have no effect and the test would
    // prove nothing.
    ASSERT_FALSE(eng::Prefs::kept_in_memory());
    sqlite3* other = nullptr;
    const std::string file = (persistent_root() / eng::Prefs::kFileName).string();
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // An exclusive SQLite transaction on a second connection keeps other connections from writing
    // the file until it ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    dialog->AllToggle->set_is_on(true);
    Settle();
    // Ends the lock, so the second leave further down can write. Results are not asserted here, so
    // the connection is closed in any case.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(SentOf(private_chat_commands::kDelete).empty()) << "the server keeps what the device could not";
    EXPECT_TRUE(log->has(LogLevel::Error, "PrivateChatOldStore: the history could not be written under"));
    // Nothing half written either: the store has no messages for f1.
    EXPECT_TRUE(PrivateChatOldStore::Conversation(PrivateChatOldStore::Load(), "f1").empty());

    // Stored again, the next leave releases it.
    dialog->PrivateToggle->set_is_on(false);
    dialog->PrivateToggle->set_is_on(true);
    Settle();
    // Two and not four: the store had nothing to put in front of the fetched messages.
    ASSERT_EQ(Private()->DangQianSiLiaoDuixiangListData.size(), 2u);
    // The toggle is still on from the failed leave. It has to go off first, or setting it on would
    // be no change and the page would not be left.
    dialog->AllToggle->set_is_on(false);
    dialog->AllToggle->set_is_on(true);
    Settle();
    EXPECT_EQ(SentOf(private_chat_commands::kDelete).size(), 1u);
    EXPECT_EQ(PrivateChatOldStore::Conversation(PrivateChatOldStore::Load(), "f1").size(), 2u);
}

// Closing a row removes the conversation from the list by kDeleteItem. Its messages are stored as
// on a leave, but kDelete is not sent.
TEST_F(OldChatDialogTest, ClosingARowStoresTheOpenConversationAtOnce) {
    AnswerOneConversation("ok");
    dialog->OnShow(true);
    Settle();
    auto priv = Private();
    ASSERT_EQ(priv->_privateChatItemList.size(), 1u);
    // Taken before the click, so the check compares against it instead of assuming that none was
    // sent.
    const size_t releases = SentOf(private_chat_commands::kDelete).size();
    priv->_privateChatItemList[0].lock()->OnClickClose();
    Settle();
    EXPECT_EQ(SentOf(private_chat_commands::kDeleteItem).size(), 1u);
    EXPECT_EQ(SentOf(private_chat_commands::kDelete).size(), releases) << "no release for a closed row";
    EXPECT_EQ(PrivateChatOldStore::Conversation(PrivateChatOldStore::Load(), "f1").size(), 2u);
    // One load when the page opened and one after the row was closed.
    EXPECT_EQ(SentOf(private_chat_commands::kItems).size(), 2u) << "the list loads again";
}

// An entry of the conversation list. `unread` goes into msgNumber, which a later push for the same
// friend raises by one.
eng::Json OldEntry(const char* id, const char* name, int unread) {
    return {{"playerId", id}, {"playerNickName", name}, {"playerLv", "3"}, {"FaceId", "2"}, {"msgNumber", unread}};
}

// A pushed message with kind 2, the kind that marks an own message in a fetched history. The push
// test uses this to show that a pushed message is the friend's whatever its kind.
eng::Json OldPushed(const char* friendId, const char* content) {
    return {{"friendId", friendId}, {"content", content}, {"msgType", 2}, {"msgTime", "1700000100"}, {"nickName", "Ann"}};
}

// Adds what the push tests need: a list of several conversations, scrolling by hand and the text
// of the unread badge.
class OldPrivatePushTest : public OldChatDialogTest {
protected:
    // Replaces the answer for the conversation list, so it has to come after
    // AnswerOneConversation, which sets the same command.
    void Rows(std::vector<eng::Json> rows) {
        peer.reply(private_chat_commands::kItems, Rule(Rule::Kind::Now, "", eng::Json{{"privateChatItems", std::move(rows)}}));
    }
    // Moves the message list's content by `dy` a frame until `done`.
    bool ScrollUntil(float dy, const std::function<bool()>& done) {
        // Moves the content itself, a frame at a time, so that the list updates its visible rows
        // between the moves. A positive `dy` goes towards the newest message, a negative one
        // towards the first.
        eng::LayoutRect* content = Private()->ItemInfoParent.get();
        // The limit ends a scroll that never gets there: 400 frames at 25 are 10000 units, far
        // more than the lists here need.
        for (int frames = 0; frames < 400; ++frames) {
            if (done()) return true;
            const eng::Vec2 p = content->anchored_position();
            content->set_anchored_position({p.x, p.y + dy});
            step();
        }
        // The last move has not been checked inside the loop yet.
        return done();
    }
    std::string UnreadText() const {
        return Private()->NoReadNum->transform().child(0).owner().get<eng::Text>()->text;
    }
};

// Unread depends on whether the end of the list is in view. At the bottom a new message counts as
// seen at once; scrolled away, two messages wait and the badge goes only when the end is reached
// again.
TEST_F(OldPrivatePushTest, ANewMessageForTheOpenConversationIsUnreadOnlyWhileTheListIsScrolledAway) {
    AnswerOneConversation("ok");
    eng::Json many = eng::Json::array();
    for (int i = 0; i < 10; ++i)
        many.push_back({{"msgType", 0}, {"msgTime", std::to_string(1700000000 + i)}, {"content", "m" + std::to_string(i)}});
    // Ten messages in place of the two from AnswerOneConversation, enough to overflow the list.
    peer.reply(private_chat_commands::kMessages, Rule(Rule::Kind::Now, "", eng::Json{{"msgData", many}}));
    dialog->OnShow(true);
    Settle();
    step();
    auto priv = Private();
    auto list = priv->ScrollList.lock();
    ASSERT_EQ(priv->DangQianSiLiaoDuixiangListData.size(), 10u);
    // Index 9 is the last of ten: the conversation opens at its end, with the first messages out
    // of view.
    ASSERT_EQ(list->GetCurrentShowItemIdxList().back(), 9);
    ASSERT_GT(list->GetCurrentShowItemIdxList().front(), 0) << "the messages overflow the list";

    PushNew(OldPushed("f1", "<b>new</b>"));
    ASSERT_EQ(priv->DangQianSiLiaoDuixiangListData.size(), 11u);
    // The text is stored as it came, markup included.
    EXPECT_EQ(priv->DangQianSiLiaoDuixiangListData.back().content, "<b>new</b>");
    EXPECT_FALSE(priv->DangQianSiLiaoDuixiangListData.back().self) << "a pushed message is the friend's";
    EXPECT_FALSE(list->isNoRead(10)) << "at the bottom it comes into view";
    EXPECT_EQ(priv->_noReadMsgNum, 0);
    EXPECT_FALSE(priv->NoReadNum->active_self());
    // The friend already has a row, so no single entry is fetched for it.
    EXPECT_TRUE(SentOf(private_chat_commands::kOneItem).empty());

    // Back at the first message, the next two wait unseen.
    ASSERT_TRUE(ScrollUntil(-25, [&] { return list->GetCurrentShowItemIdxList().front() == 0; }));
    PushNew(OldPushed("f1", "two"));
    PushNew(OldPushed("f1", "three"));
    ASSERT_EQ(priv->DangQianSiLiaoDuixiangListData.size(), 13u);
    // Index 12 is the thirteenth message, "three": ten fetched, one seen at the bottom and two
    // waiting.
    EXPECT_TRUE(list->isNoRead(12));
    EXPECT_EQ(priv->_noReadMsgNum, 2);
    ASSERT_TRUE(priv->NoReadNum->active_self());
    EXPECT_EQ(UnreadText(), "2");

    // Part of the newest in view is not yet the end.
    ASSERT_TRUE(ScrollUntil(25, [&] { return !list->isNoRead(12); }));
    // The newest row has started to show, but the count is cleared at the very end of the list,
    // not when a row is first seen.
    EXPECT_EQ(priv->_noReadMsgNum, 2);
    // Scrolled down to the end, the list finds no more: all read.
    ASSERT_TRUE(ScrollUntil(25, [&] { return priv->_noReadMsgNum == 0; }));
    EXPECT_FALSE(priv->NoReadNum->active_self());
    EXPECT_EQ(list->GetCurrentShowItemIdxList().back(), 12);
}

// f1 stays the open conversation throughout while other rows are put above it. The row's own
// index, its place among the siblings and _curIndex must all move together, or a later click would
// act on the wrong friend.
TEST_F(OldPrivatePushTest, APushForAnotherRowMovesItUpAndOneFromANewFriendFetchesItsRowAtTheTop) {
    AnswerOneConversation("ok");
    Rows({OldEntry("f1", "Ann", 1), OldEntry("f2", "Bob", 4)});
    dialog->OnShow(true);
    Settle();
    auto priv = Private();
    ASSERT_EQ(priv->_privateChatItemList.size(), 2u);
    auto f1 = priv->_privateChatItemList[0].lock();
    auto f2 = priv->_privateChatItemList[1].lock();
    ASSERT_EQ(priv->_nowPriChatFriendId, "f1");
    // Both numbers are taken before the pushes, so the checks below see any fetch or message that
    // a push adds to the open conversation.
    const size_t fetches = SentOf(private_chat_commands::kMessages).size();
    const size_t shown = priv->DangQianSiLiaoDuixiangListData.size();

    PushNew(OldPushed("f2", "hi"));
    ASSERT_EQ(priv->_privateChatItemList[0].lock(), f2);
    // The entry came with 4 unread and the push makes it 5.
    EXPECT_EQ(f2->_msgNumber, 5);
    EXPECT_EQ(f2->gameObject->transform().sibling_index(), 0);
    EXPECT_EQ(f1->gameObject->transform().sibling_index(), 1);
    EXPECT_EQ(f2->_index, 0);
    EXPECT_EQ(f1->_index, 1);
    EXPECT_EQ(priv->_curIndex, 1) << "the open row is followed";
    EXPECT_EQ(priv->DangQianSiLiaoDuixiangListData.size(), shown) << "not the open conversation";
    EXPECT_EQ(priv->_noReadMsgNum, 0);
    EXPECT_TRUE(SentOf(private_chat_commands::kOneItem).empty());
    // _nowPriChatFriendId is still f1 although its row has moved, so the click finds it already
    // open and asks for nothing.
    f1->OnClickItem();
    Settle();
    EXPECT_EQ(SentOf(private_chat_commands::kMessages).size(), fetches) << "still the open one: nothing again";

    peer.reply(private_chat_commands::kOneItem,
               Rule(Rule::Kind::Now, "", eng::Json{{"privateChatItem", OldEntry("f3", "<i>Cy</i>", 1)}}));
    PushNew(OldPushed("f3", "yo"));
    ASSERT_EQ(SentOf(private_chat_commands::kOneItem).size(), 1u);
    // The single entry is asked for by the friend's id from the push, as a friend without a row is
    // known by nothing else.
    EXPECT_EQ(SentOf(private_chat_commands::kOneItem)[0]["data"].dump(), R"({"friendId":"f3"})");
    ASSERT_EQ(priv->_privateChatItemList.size(), 3u);
    auto f3 = priv->_privateChatItemList[0].lock();
    EXPECT_EQ(f3->_playerId, "f3");
    EXPECT_EQ(f3->gameObject->transform().sibling_index(), 0);
    EXPECT_EQ(f3->PlayerName->text, "<i>Cy</i>");
    EXPECT_FALSE(f3->PlayerName->rich_text);
    // Three rows of 170.
    EXPECT_EQ(priv->FriendItems->size_delta(), (eng::Vec2{400, 510}));
    EXPECT_FALSE(priv->TipDialog->active_self());
    EXPECT_EQ(priv->_nowPriChatFriendId, "f1") << "opened only when it is the only row";
    // f1 has moved from 0 to 1 with the first push and to 2 with this one.
    EXPECT_EQ(priv->_curIndex, 2);
    EXPECT_EQ(SentOf(private_chat_commands::kMessages).size(), fetches);
}

// The opposite case to the test before: with no other row, the new one is opened at once, its
// messages are fetched and the input row returns.
TEST_F(OldPrivatePushTest, APushFromANewFriendWhenThereIsNoConversationOpensItsRowAndTheInputRow) {
    dialog->OnShow(true);
    Settle();
    auto priv = Private();
    ASSERT_TRUE(priv->TipDialog->active_self());
    ASSERT_FALSE(dialog->InputAndSendBtns->active_self()) << "nobody to write to";
    // Set only now, after the page has opened on an empty list. Set earlier, f1 would have been
    // there already.
    AnswerOneConversation("ok");
    peer.reply(private_chat_commands::kOneItem,
               Rule(Rule::Kind::Now, "", eng::Json{{"privateChatItem", OldEntry("f3", "Cy", 1)}}));
    PushNew(OldPushed("f3", "yo"));
    ASSERT_EQ(priv->_privateChatItemList.size(), 1u);
    // One row of 170, which also shows that the list was empty before.
    EXPECT_EQ(priv->FriendItems->size_delta(), (eng::Vec2{400, 170}));
    EXPECT_FALSE(priv->TipDialog->active_self());
    EXPECT_EQ(priv->_nowPriChatFriendId, "f3");
    EXPECT_EQ(priv->_curIndex, 0);
    ASSERT_EQ(SentOf(private_chat_commands::kMessages).size(), 1u);
    // The two come from the message fetch; the pushed text "yo" is not added on top of them.
    EXPECT_EQ(priv->DangQianSiLiaoDuixiangListData.size(), 2u) << "its messages are fetched";
    EXPECT_TRUE(dialog->InputAndSendBtns->active_self()) << "the player can answer";
}

// A send whose confirmation comes after its conversation was left, by hiding
// the panel (true) or by opening another row (false).
class OldPrivateLateSendTest : public OldPrivatePushTest, public testing::WithParamInterface<bool> {};

// The send is held, the conversation left and stored with two messages, and then the answer is let
// through. The message must reach the stored history of f1, where it was written, and not the
// conversation that is open by then.
TEST_P(OldPrivateLateSendTest, ASendConfirmedAfterItsConversationWasLeftJoinsItsStoredHistory) {
    AnswerOneConversation("ok");
    Rows({OldEntry("f1", "Ann", 1), OldEntry("f2", "Bob", 4)});
    // Replaces the immediate answer set by AnswerOneConversation, so it has to stay after that
    // call.
    peer.reply(cmd::kSendPrivate, Rule(Rule::Kind::Later, "", ChatState("ok")));
    eng::Prefs::set_text("p-1_PrivateChat", "page");
    dialog->OnShow(true);
    Settle();
    auto priv = Private();
    ASSERT_EQ(priv->_nowPriChatFriendId, "f1");
    // Read before the send. The stored time is compared with it, so the message carries the time
    // of sending and not that of the late confirmation.
    const int64_t at = rpc->ServerTime();
    dialog->inputMsg->set_text("late");
    // OnSend is called directly because the answer is held: the wait below is for the request to
    // reach the server, not for the exchange to end.
    dialog->OnSend();
    ASSERT_TRUE(pump_until_frozen([&] { return SentOf(cmd::kSendPrivate).size() == 1; }));
    if (GetParam())
        dialog->AllToggle->set_is_on(true);
    else
        priv->_privateChatItemList[1].lock()->OnClickItem();
    // Everything the leave itself asked for has been answered by now, so releasing one answer can
    // only free the send.
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 1; })) << "only the send waits";
    // The unconfirmed message is not part of what the leave stored.
    ASSERT_EQ(PrivateChatOldStore::Conversation(PrivateChatOldStore::Load(), "f1").size(), 2u);

    peer.release_later(1);
    Settle();
    const auto stored = PrivateChatOldStore::Conversation(PrivateChatOldStore::Load(), "f1");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].content, "mine");
    EXPECT_EQ(stored[1].content, "yours");
    EXPECT_EQ(stored[2].content, "late");
    EXPECT_TRUE(stored[2].self);
    EXPECT_EQ(stored[2].msgType, PrivateMsgType::TextMsg);
    EXPECT_EQ(stored[2].msgTime, std::to_string(at));
    // After the row was switched this list belongs to f2, and after the panel was hidden it must
    // not take the message either.
    for (const auto& m : priv->DangQianSiLiaoDuixiangListData) EXPECT_NE(m.content, "late") << "not in another conversation";
    EXPECT_EQ(eng::Prefs::get_text("p-1_PrivateChat"), "page");
}

// Runs the test once for each way of leaving: false opens another row and true hides the panel.
INSTANTIATE_TEST_SUITE_P(Leaving, OldPrivateLateSendTest, testing::Bool());

// ---------------------------------------------------------------- the list

class OldChatLayoutTest : public ChatScreensTest {
protected:
    // The list is built by hand without the dialog, so heights and positions are exact and no
    // template influences the sums in the tests.
    void SetUp() override {
        ChatScreensTest::SetUp();
        view = eng::SceneObject::create("List");
        view->add<eng::LayoutRect>().set_size_delta({800, 500});
        scroll = &view->add<eng::ScrollRect>();
        scroll->horizontal = false;
        auto content = eng::SceneObject::create("Content", &view->transform());
        rect = &content->add<eng::LayoutRect>();
        // Anchors and pivot are at the top centre and the height starts at 0, as Layout sets it
        // from the items.
        rect->init({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {800, 0});
        scroll->content = content;
        icon = eng::SceneObject::create("Loading", &view->transform());
        icon->set_active(false);
        // The component is added first and its references are filled in afterwards; the tests then
        // call Layout themselves.
        list = HotGameObjectExt::AddHotComponent<ChatMsgsLayoutCtrl>(*view);
        list->RectTr = rect;
        list->ScrollRect = scroll;
        list->LoadingIcon = icon;
        Settle();
    }
    // A listed message with an item `h` high.
    void Item(const std::string& id, int32_t time, float h) {
        // Data and object are entered under the same id, as Layout finds a message's item through
        // it. The message has no other fields set because the order needs only time and id.
        auto m = std::make_shared<ChatBaseData>();
        m->id = id;
        m->createTime = time;
        list->_chatDataList.push_back(m);
        auto go = eng::SceneObject::create("item " + id, &rect->transform());
        // Hung from the content's top, as the item template is.
        go->add<eng::LayoutRect>().init({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {700, h});
        list->_chatItemDic[id] = go;
    }
    // The height of an item's centre, since the items are made with a pivot of one half. Hence the
    // half heights in the expected values.
    float Y(const std::string& id) { return list->_chatItemDic[id]->transform().local_position().y; }
    eng::Ref<eng::SceneObject> view, icon;
    eng::ScrollRect* scroll = nullptr;
    eng::LayoutRect* rect = nullptr;
    std::shared_ptr<ChatMsgsLayoutCtrl> list;
};

// The items are added out of order, so the result shows the sorting: by time first and by id where
// the times are equal.
TEST_F(OldChatLayoutTest, ItemsStackFromTheTopInTimeThenIdOrderAndTheContentTakesTheirHeight) {
    Item("b", 20, 100);
    Item("c", 10, 60);
    Item("a", 20, 40);
    list->Layout(true);
    // s = 112 x 3 = 336; c (10) first, then a and b (20, by id).
    EXPECT_FLOAT_EQ(Y("c"), 336 - 30 + 75);
    // c is 60 high, so the next top edge is 336 - 60 = 276. a is 40 high and leaves 236 for b.
    EXPECT_FLOAT_EQ(Y("a"), 276 - 20 + 75);
    EXPECT_FLOAT_EQ(Y("b"), 236 - 50 + 75);
    // The heights 60, 40 and 100 make 200, and 100 is added to the sum.
    EXPECT_FLOAT_EQ(rect->size_delta().y, 200 + 100);
    // 0 is the bottom of the scroll view, where Layout(true) sends it.
    EXPECT_FLOAT_EQ(scroll->vertical_normalized_position(), 0);
    // A hidden item takes no room.
    list->_chatItemDic["a"]->set_active(false);
    list->Layout(true);
    // The start is still 336, so the hidden item counts there, but it takes nothing off the
    // running edge: b moves up to 276.
    EXPECT_FLOAT_EQ(Y("b"), 276 - 50 + 75);
    EXPECT_FLOAT_EQ(rect->size_delta().y, 160 + 100);
}

// The position is scaled by old height over new. Hiding the 400 high item takes the content from
// 600 + 400 + 100 = 1100 to 700, so 0.5 becomes 550 / 700, about 0.786. From 1 the result would be
// about 1.57 and is held at 1.
TEST_F(OldChatLayoutTest, WithoutSendingToTheBottomTheScrollKeepsItsPlaceScaledToTheNewHeight) {
    Item("x", 10, 600);
    Item("y", 20, 400);
    list->Layout(true);
    ASSERT_FLOAT_EQ(rect->size_delta().y, 1100);
    const struct {
        float before;
        float after;
    } cases[] = {{0.5f, 1100 * 0.5f / 700}, {1, 1}};
    for (const auto& c : cases) {
        // The case before has hidden y; it is shown again so that each case starts from 1100.
        list->_chatItemDic["y"]->set_active(true);
        list->Layout(true);
        scroll->set_vertical_normalized_position(c.before);
        // Read back to be sure that the scroll view took the value, as the expected result is
        // worked out from it.
        const float before = scroll->vertical_normalized_position();
        ASSERT_NEAR(before, c.before, 1e-4f);
        list->_chatItemDic["y"]->set_active(false);
        list->Layout(false);
        EXPECT_FLOAT_EQ(rect->size_delta().y, 700);
        EXPECT_NEAR(scroll->vertical_normalized_position(), c.after, 1e-4f) << c.before;
    }
}

TEST_F(OldChatLayoutTest, ASystemMessageShowsItsContentAsWritten) {
    auto go = eng::SceneObject::create("sys", &rect->transform());
    // Starts hidden so that the last check shows Fill itself making the message visible.
    go->set_active(false);
    auto content = eng::SceneObject::create("Content", &go->transform());
    auto& label = content->add<eng::Text>();
    auto sys = HotGameObjectExt::AddHotComponent<ChatSysMsgCtrl>(*go);
    sys->Content = &label;
    auto m = std::make_shared<ChatBaseData>();
    m->content = "<color=red>all</color>";
    sys->Fill(m);
    EXPECT_EQ(label.text, "<color=red>all</color>");
    // The text would be equal with rich text on as well; this is what keeps the colour tag from
    // being applied.
    EXPECT_FALSE(label.rich_text);
    EXPECT_TRUE(go->active_self());
}

// A position above 1 is past the top of the list. Pulling there shows the icon, and letting go
// there asks for older messages; inside the list neither happens.
TEST_F(OldChatLayoutTest, APullPastTheTopJumpsTheIconAndAsksForOlderMessages) {
    Item("a", 10, 40);
    list->OnDragBegin(0.5f);
    EXPECT_FALSE(icon->active_self());
    list->OnDragBegin(1.2f);
    EXPECT_TRUE(icon->active_self());
    // After 0.2 s the jump is still running. The 0.4 s that follow carry it past its end, where
    // the icon is hidden.
    step(10, 0.02f);
    EXPECT_TRUE(icon->active_self());
    step(20, 0.02f);
    EXPECT_FALSE(icon->active_self()) << "hidden when the jump ends";
    EXPECT_EQ(icon->transform().local_position(), (eng::Vec3{1, 2, 3}));

    // Ending it past the top asks for what came before the first listed message.
    Chat()->CurBeginTime = 10;
    // Counted before the drag, so histories fetched earlier do not matter.
    const size_t asked = SentOf(cmd::kHistory).size();
    list->OnDragBegin(1.2f);
    list->OnDragEnd(1.2f);
    // The end of the drag hides the icon at once, without waiting for the jump.
    EXPECT_FALSE(icon->active_self());
    Settle();
    ASSERT_EQ(SentOf(cmd::kHistory).size(), asked + 1);
    EXPECT_EQ(SentOf(cmd::kHistory).back()["data"]["type"], static_cast<int>(GetChatInfoType::BEFOR));
    // The time sent is CurBeginTime, set to 10 above, the same as that of the one listed message.
    EXPECT_EQ(SentOf(cmd::kHistory).back()["data"]["time"], 10);
    // The first listed message is remembered as the current one when the older messages are asked
    // for.
    EXPECT_EQ(list->_curChatData, list->_chatDataList.front());
    // Released inside the list: no fetch.
    list->OnDragEnd(0.5f);
    Settle();
    EXPECT_EQ(SentOf(cmd::kHistory).size(), asked + 1);
}

}  // namespace
}  // namespace chat_testing
