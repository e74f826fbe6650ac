// The chat dialog and its public pages: the stamps and the order of the
// grid, the pages each push reaches, the message grid's layout, the message
// bubbles, the tabs, the badge and view-change subscriptions, the flags the
// hide resets, the world send's checks, and other players' text shown as
// written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "player/PlayerModule.h"
#include "tests/services/social/chat/chat_screens_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/friend_templates.h"

namespace chat_testing {
namespace {

using eng::LogLevel;

class ChatDialogTest : public ChatScreensTest {};

TEST_F(ChatDialogTest, APublicPageStampsTheFirstMessageAndEachOneMoreThanAMinuteAfterTheLast) {
    const int32_t t0 = 1700000000;
    Store({ChatRecord("a", t0), ChatRecord("b", t0 + 60), ChatRecord("c", t0 + 121), ChatRecord("d", t0 + 121, "CHANNEL_SYS")});
    Open(false);
    EXPECT_EQ(Tabs()->selectedIndex(), ChatDialog::kWorldTab);
    CommonChannelPage* world = Page(1);
    ASSERT_TRUE(world);
    // Index 0 is the newest; each stamp stands directly above its message.
    EXPECT_EQ(Items(*world), (std::vector<std::string>{"m:c", "t:" + DeviceStamp(t0 + 121), "m:b", "m:a",
                                                       "t:" + DeviceStamp(t0)}));
    EXPECT_EQ(Chat()->CurChannel(), C::CHANNEL_WORLD);
    EXPECT_EQ(Chat()->CurBeginTime, t0);
    EXPECT_EQ(Chat()->CurEndTime, t0 + 121);

    // The selected tab again: each message once; the page's last stamp is kept,
    // so the oldest gets none this time.
    ClickTab(1);
    EXPECT_EQ(Items(*world), (std::vector<std::string>{"m:c", "t:" + DeviceStamp(t0 + 121), "m:b", "m:a"}));

    // Equal times go by id as text; the local player's own message is its own item.
    Store({ChatRecord("b2", t0 + 60, "CHANNEL_WORLD", "p-1")});
    ClickTab(0);
    CommonChannelPage* all = Page(0);
    ASSERT_TRUE(all);
    EXPECT_EQ(Items(*all), (std::vector<std::string>{"m:d", "m:c", "t:" + DeviceStamp(t0 + 121), "s:b2", "m:b", "m:a",
                                                     "t:" + DeviceStamp(t0)}));
    EXPECT_TRUE(Items(*world).empty()) << "a page that goes inactive clears its grid";
}

TEST_F(ChatDialogTest, APushReachesTheActivePageOfItsChannelAndTheAllPage) {
    BindWorldPush();
    Open(false);
    Push(ChatRecord("s1", 100, "CHANNEL_SYS"));
    EXPECT_TRUE(Items(*Page(1)).empty()) << "a system push stays off the World page";
    Push(ChatRecord("w1", 101));
    EXPECT_EQ(Items(*Page(1)), (std::vector<std::string>{"m:w1", "t:" + DeviceStamp(101)}));
    ClickTab(2);
    Push(ChatRecord("s2", 300, "CHANNEL_SYS"));
    EXPECT_EQ(Items(*Page(2)).front(), "m:s2");
    ClickTab(0);
    Push(ChatRecord("s3", 301, "CHANNEL_SYS"));
    EXPECT_EQ(Items(*Page(0)).front(), "m:s3");
    const auto sys = Items(*Page(0));
    EXPECT_EQ(std::count(sys.begin(), sys.end(), "m:s3"), 1);
}

TEST_F(ChatDialogTest, APullLoadsOlderMessagesAndAFailedFetchKeepsTheLoadingRow) {
    const int32_t t0 = 1700000000;
    Store({ChatRecord("b", t0)});
    Open(false);
    CommonChannelPage* world = Page(1);
    ASSERT_TRUE(world);
    auto scroll = world->wrapper->scroll.lock();
    peer.reply_once(cmd::kHistory, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {ChatRecord("a", t0 - 100)}}}));
    scroll->Load();
    Settle();
    const auto asked = SentOf(cmd::kHistory);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["data"].dump(), R"({"channel":"CHANNEL_WORLD","type":0,"time":)" + std::to_string(t0) + "}");
    // The row gone, the page refilled from the store; its last stamp was kept,
    // so the older message gets none and the newer one, 100 s later, does.
    EXPECT_EQ(Items(*world), (std::vector<std::string>{"m:b", "t:" + DeviceStamp(t0), "m:a"}));
    EXPECT_EQ(Chat()->CurBeginTime, t0 - 100);

    peer.reply_once(cmd::kHistory, Rule(Rule::Kind::Now, "down"));
    scroll->Load();
    Settle();
    EXPECT_EQ(world->Grid()->Count(), 4) << "the loading row stays until the page hides";
    ClickTab(0);
    EXPECT_EQ(world->Grid()->Count(), 0);
}

TEST_F(ChatDialogTest, TheMessageGridHangsAShortListFromTheTopAndGrowsForATallOne) {
    auto go = eng::SceneObject::create("grid", panel ? &panel->transform() : nullptr);
    auto& rect = go->add<eng::LayoutRect>();
    rect.set_size_delta({800, 500});
    auto grid = HotGameObjectExt::AddHotComponent<ChatMsgGrid>(*go);
    ASSERT_FLOAT_EQ(grid->oheight, 500);
    std::vector<std::shared_ptr<UIBase>> items;
    const auto add = [&](float h) {
        auto item = eng::SceneObject::create("item", &go->transform());
        item->add<eng::LayoutRect>().set_size_delta({700, h});
        items.push_back(HotGameObjectExt::AddHotComponent<UIBase>(*item));
        grid->Add(items.back());
        step();
    };
    const auto y = [&](size_t i) { return items[i]->rectTransform()->anchored_position().y; };
    add(100);
    add(150);
    EXPECT_FLOAT_EQ(y(0), 300);
    EXPECT_FLOAT_EQ(y(1), 425);
    add(240);  // 10 + 490 = 500: still from the top
    EXPECT_FLOAT_EQ(y(0), 60);
    EXPECT_FLOAT_EQ(y(1), 185);
    EXPECT_FLOAT_EQ(y(2), 380);
    EXPECT_FLOAT_EQ(rect.rect().height, 500);
    add(10);  // one more: the grid grows to the sum + 10, item 0 at 10 + h0/2
    EXPECT_FLOAT_EQ(rect.rect().height, 510);
    EXPECT_FLOAT_EQ(y(0), 60);
    EXPECT_FLOAT_EQ(y(3), 505);
}

TEST_F(ChatDialogTest, AMessageItemPicksItsBubbleAndSizeFromItsTextAndShowsTheSenderAsWritten) {
    ChatMessageItemBase* last = nullptr;
    const auto make = [&](const std::string& content, const std::string& sender, float oheight = 32) {
        auto r = std::make_shared<ChatBaseData>();
        ASSERT_TRUE(r->InitData(ChatRecord("x", 5, "CHANNEL_WORLD", sender, content, "<b>Nine</b>")));
        const char* path = sender == "p-1" ? SelfMessageItem::kPath : MessageItem::kPath;
        auto go = UIUtils::CreateGameObject(&panel->transform(), path);
        ASSERT_TRUE(go);
        auto* item = HotGameObjectExt::GetHotComponent<ChatMessageItemBase>(*go).get();
        ASSERT_TRUE(item);
        item->oheight = oheight;
        item->data = r;
        item->Bind(eng::rt::Args{});
        last = item;
    };
    const auto shown = [&](const char* child) {
        auto* t = last->gameObject->transform().find(child);
        return t && t->owner().active_self();
    };
    const auto size = [&] { return last->rectTransform()->rect().size(); };
    const auto label = [&](const char* child) { return last->gameObject->transform().find(child)->owner().get<eng::Text>(); };

    const struct {
        std::string content, sender;
        float oheight;
        bool oneLine;
        eng::Vec2 size;
    } cases[] = {
        {"hi", "p9", 32, true, {20 + 360, 24 + 112}},
        {"hi", "p-1", 32, true, {20 + 320, 24 + 112}},
        {std::string(50, 'w'), "p9", 32, false, {400 + 360, 48 + 112}},  // wider than the title: two lines
        {"hi", "p9", 24, true, {380, 136}},                                // exactly the threshold: one line
        {"hi", "p9", 23, false, {380, 136}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 8) + " " + c.sender + " " + std::to_string(c.oheight));
        make(c.content, c.sender, c.oheight);
        EXPECT_EQ(shown("GO_BG1"), c.oneLine);
        EXPECT_EQ(shown("GO_BG0"), !c.oneLine);
        EXPECT_EQ(size(), c.size);
        EXPECT_EQ(label("name")->text, "<b>Nine</b> ");
        EXPECT_FALSE(label("name")->rich_text);
    }

    // Markup in a message is shown, character for character, with no colour or image.
    make("<color=red>x</color><quad>", "p9");
    EXPECT_EQ(label("title")->text, "<color=red>x</color><quad>");
    EXPECT_FALSE(label("title")->rich_text);
    EXPECT_FLOAT_EQ(label("title")->preferred_width(), 26 * 10);
    // A huge or malformed text still lays out, with a finite height and the rule's bubble.
    for (const std::string& content : {std::string(64 * 1024, 'a'), std::string("\x80""ab\xE4\xB8")}) {
        make(content, "p9");
        const float h = label("title")->preferred_height();
        EXPECT_TRUE(std::isfinite(h));
        EXPECT_EQ(shown("GO_BG0"), h > 32);
        EXPECT_FLOAT_EQ(size().y, h + 112);
    }
    EXPECT_FLOAT_EQ(label("title")->preferred_width(), 5 * 10) << "each malformed byte is one replacement character";
}

TEST_F(ChatDialogTest, AHeadClickOpensThePlayerBoxExceptForTheAdministrator) {
    Store({ChatRecord("a", 10, "CHANNEL_WORLD", "p7", "", "管理员"), ChatRecord("b", 20, "CHANNEL_WORLD", "p8", "", "Eight")});
    Open(false);
    auto grid = Page(1)->Grid();
    const auto clickHead = [&](int index) {
        auto* item = dynamic_cast<MessageItem*>(grid->GetItemByIndex(index));
        ASSERT_TRUE(item);
        item->wrapper->head.lock()->onClick().invoke();
    };
    testing_support::WriteFriendTemplates(device_root / "Resources");
    const char* states = "main.logic_friend.on_CheckPlayerHeadBox";
    clickHead(1);  // "a", 10 s before "b": under it, with no stamp between
    Settle();
    EXPECT_FALSE(PlayerHeadBoxCtrl::Current());
    EXPECT_TRUE(peer.requests_for(states).empty());
    clickHead(0);
    Settle();
    auto box = PlayerHeadBoxCtrl::Current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->playerId(), "p8");
    ASSERT_EQ(peer.requests_for(states).size(), 1u);
    EXPECT_EQ(peer.requests_for(states).back()["data"], (eng::Json{{"friendId", "p8"}}));
    // The duel runs the close-chat action the page gave.
    box->OnClickFriendlyFight();
    Settle();
    EXPECT_FALSE(Dialog()->shown());
}

TEST_F(ChatDialogTest, TheDialogOpensItsTabFollowsThePrivateBadgeAndHidesOnAViewChange) {
    Open(true);
    EXPECT_EQ(Tabs()->selectedIndex(), ChatDialog::kPrivateTab);
    EXPECT_EQ(SentOf(private_chat_commands::kItems).size(), 1u);
    ClickTab(3);
    EXPECT_EQ(SentOf(private_chat_commands::kItems).size(), 2u) << "every click on the tab";
    EXPECT_EQ(Tabs()->GetItemByIndex(0)->gameObject->transform().find("title")->owner().get<eng::Text>()->text, "T411");
    EXPECT_FALSE(Dot(3));
    RedDotManager::privateChat().flag(true);
    EXPECT_TRUE(Dot(3));
    RedDotManager::privateChat().flag(false);
    EXPECT_FALSE(Dot(3));
    EXPECT_FALSE(Dot(0));

    // Left on the private page: the flag is set and no public channel is joined.
    Chat()->IsPrivateChatOpen(true);
    ASSERT_EQ(Chat()->CurChannel(), C::CHANNEL_EMPTY);
    UIRoot::onViewChanged().Call(nullptr, nullptr);
    Settle();
    EXPECT_FALSE(Dialog()->shown());
    EXPECT_FALSE(Chat()->IsPrivateChatOpen()) << "the mini chat counts unread messages again";
    EXPECT_EQ(Chat()->CurChannel(), C::CHANNEL_WORLD);
    RedDotManager::privateChat().flag(true);
    EXPECT_FALSE(Dot(3)) << "the hidden dialog no longer listens";

    // A new show rebuilds the pages and listens again.
    Open(false);
    EXPECT_EQ(Tabs()->selectedIndex(), ChatDialog::kWorldTab);
    EXPECT_TRUE(Dot(3));
    EXPECT_EQ(SentOf(private_chat_commands::kItems).size(), 2u);
}

TEST_F(ChatDialogTest, ADialogDisposedWhileShownLeavesNoListenerForTheNextLogin) {
    const int views = UIRoot::onViewChanged().Count();
    const size_t dots = RedDotManager::privateChat().onChanged.size();
    Open(false);
    ASSERT_EQ(UIRoot::onViewChanged().Count(), views + 1);
    // A forced logout disposes the set without hiding it.
    Player::LocalPlayer().Clear();
    Dialogs::Clear();
    step();
    EXPECT_EQ(RedDotManager::privateChat().onChanged.size(), dots);
    ASSERT_EQ(UIRoot::onViewChanged().Count(), views) << "a freed dialog would hear the next view change";
    // The next login: a new set, then its first view.
    Dialogs::Init();
    EXPECT_NO_THROW(UIRoot::onViewChanged().Call(nullptr, nullptr));
    EXPECT_FALSE(Dialog()->shown());
}

TEST_F(ChatDialogTest, TheWorldSendChecksTheLevelAndTheIntervalFirst) {
    testing_support::LoadModule<PlayerModule>();
    peer.send_heartbeat(1700000000123);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->ServerTime() != 0; }));
    Open(false);
    CommonChannelPage* page = Page(1);
    eng::InputField& input = *page->wrapper->InputField_content;
    const auto send = [&](const std::string& text) {
        input.set_text(text);
        page->wrapper->sendBtn.lock()->onClick().invoke();
        Settle();
    };
    send("hello\n");
    auto sent = SentOf(cmd::kSend);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["content"], "hello");
    EXPECT_EQ(sent[0]["data"]["channel"], "CHANNEL_WORLD");
    EXPECT_EQ(sent[0]["data"]["chatType"], 0);
    EXPECT_EQ(sent[0]["data"]["typeParam"], "");
    EXPECT_EQ(input.text(), "");

    log->clear();
    send("again");
    EXPECT_TRUE(log->has(LogLevel::Info, "T415:10"));
    EXPECT_TRUE(log->has(LogLevel::Info, "T419"));
    EXPECT_EQ(input.text(), "again") << "the text waits for the next try";
    EXPECT_EQ(SentOf(cmd::kSend).size(), 1u);

    PlayerModel low(card_testing::PlayerMap("p-1"));
    low.Level = 9;
    Player::InitLocalPlayer(low);
    log->clear();
    send("low");
    EXPECT_TRUE(log->has(LogLevel::Info, "T420:10"));
    EXPECT_EQ(input.text(), "");
    EXPECT_EQ(SentOf(cmd::kSend).size(), 1u);

    // The System page has no input row.
    ClickTab(2);
    EXPECT_FALSE(Page(2)->wrapper->GO_input->active_self());
}

}  // namespace
}  // namespace chat_testing
