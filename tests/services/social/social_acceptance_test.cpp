// Chat, friends and mail against the local services, from empty folders, with
// the client's own sockets: the mini chat's start in the main city, a world
// message sent from the chat dialog and shown once the server broadcasts it
// back, the friends screen with p2's row and his box, and the mail box's award
// mail read and taken; then the private conversation with p2 kept on the
// device across a killed process, and the variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LogonManagerCtrl.h"
#include "app/login/LoginView.h"
#include "engine/app_control.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/canvas.h"
#include "framework/HotGameObjectExt.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "modes/maincity/MainCityView.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "player/ResourceInfo.h"
#include "player/ResourceModule.h"
#include "framework/Modules.h"
#include "services/social/chat/ChatDialog.h"
#include "services/social/chat/ChatMsgGrid.h"
#include "services/social/chat/ChatSystem.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/social/chat/PrivateChannelPage.h"
#include "services/social/friends/FriendItemCtrl.h"
#include "services/social/friends/FriendView.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "services/social/mail/MailBox.h"
#include "tests/support/acceptance.h"
#include "tests/support/acceptance_requests.h"
#include "tests/support/client_factory.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/object_path.h"
#include "tests/support/server_clock.h"
#include "tests/support/social_world.h"
#include "tests/support/world_acceptance.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/bindings/generated/Chat.h"
#include "ui/core/UIRoot.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/LanternButtons.h"

namespace social_acceptance {
namespace {

using testing_support::Commands;
using testing_support::DevWorld;
using testing_support::LocalServices;
using Rule = testing_support::GameServerPeer::Rule;
namespace world = testing_support::social_world;
namespace chat = chat_commands;
namespace pc = private_chat_commands;

constexpr std::array<uint8_t, 8> kSocialKey{0x53, 0x6F, 0x63, 0x69, 0x61, 0x6C, 0x52, 0x64};
constexpr const char* kSocialLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
const std::string kSocialGuest = std::string(kSocialLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kSocialEnter = std::string(kSocialLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr const char* kOpenChat = "OpenChatBtn";
constexpr const char* kCloseChat = "UIRoot/ScreenSpace/UIPanel/UIDialog_ChatDialog/ChatDialog/main/closeBtn";
constexpr const char* kExpand = "Btn_ExpandFunction";
constexpr const char* kAwardClose = "BlurMask";
constexpr const char* kFriendList = "Btn_FriendList";
constexpr const char* kMailBox = "Btn_MailBox";
constexpr const char* kReturn = "UIRoot/ScreenSpace/UIPanel/HeadBanner/Common/BtnReturn";
constexpr const char* kCityScene = "main.logic_main_city.on_getMainCityScene";
constexpr const char* kBoxStates = "main.logic_friend.on_CheckPlayerHeadBox";
constexpr const char* kPlayerInfo = "main.logic_player_information.on_GetPlayerInfo";
constexpr const char* kOthersDeck = "main.logic_card_and_group.on_getPlayerCardgroupByType";
constexpr const char* kSocialText = "大家好";
constexpr const char* kPrivateText = "在的";

class SocialAcceptanceTest : public testing_support::WorldAcceptanceTest {
protected:
    SocialAcceptanceTest() : WorldAcceptanceTest(kSocialKey) {}

    // The data of the requests of `cmd` since the last mark, in order.
    std::vector<eng::Json> DataOf(const std::string& cmd, size_t from = 0) const {
        std::vector<eng::Json> out;
        const auto all = services->game.requests();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].value("rpcCmd", "") == cmd) out.push_back(all[i].value("data", eng::Json()));
        return out;
    }
    static bool NoRequestPending() { return RpcClient::inst() && RpcClient::inst()->PendingCount() == 0; }
    bool Quiet() const { return NoRequestPending() && OpenMasks().empty() && !UIRoot::loading(); }

    // ---- the chat dialog
    static std::shared_ptr<::ChatDialog> Dialog() { return Dialogs::ChatDialog(); }
    static CommonChannelPage* WorldPage() {
        auto dialog = Dialog();
        auto tabs = dialog && dialog->wrapper ? dialog->wrapper->channels.lock() : nullptr;
        try {
            return tabs ? dynamic_cast<CommonChannelPage*>(tabs->GetPage(::ChatDialog::kWorldTab)) : nullptr;
        } catch (const eng::KeyNotFoundError&) {
            return nullptr;
        }
    }
    static std::string PathIn(CommonChannelPage* page, const char* child) {
        if (!page || !page->gameObject) return "";
        eng::Transform* t = page->gameObject->transform().find(child);
        return t ? testing_support::PathOf(&t->owner()) : "";
    }
    // The grid's items, newest first: "m:<id>", "s:<id>" (own) or "t" (a stamp).
    static std::vector<std::string> Items(CommonChannelPage* page) {
        std::vector<std::string> out;
        auto grid = page ? page->Grid() : nullptr;
        if (!grid) return out;
        for (int i = 0; i < grid->Count(); ++i) {
            UIBase* item = grid->GetItemByIndex(i);
            if (auto* other = dynamic_cast<MessageItem*>(item)) out.push_back("m:" + other->data->id);
            else if (auto* own = dynamic_cast<SelfMessageItem*>(item)) out.push_back("s:" + own->data->id);
            else out.push_back("t");
        }
        return out;
    }
    static bool Has(const std::vector<std::string>& items, const std::string& item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // The footer keeps its function list open across views: a list the last
    // visit left open is used as it is, as a click on the expand button would
    // fold it again (a click during the fold's slide only won a race).
    bool ClickInFunctionList(const std::string& button) const {
        auto footer = Dialogs::MainCityFooterDialog();
        if (!footer || (footer->expandPanleIsHide && !ClickWhenReady(kExpand))) return false;
        return ClickWhenReady(button);
    }
    // For a failed click: what a pointer at the object's centre reaches instead.
    static std::string Blocker(const std::string& path) {
        eng::SceneObject* o = eng::Scenes::find(path);
        if (!o) return path + ": none";
        const auto p = eng::ui::screen_point_of(*o);
        return testing_support::PathOf(o) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + " active " +
               std::to_string(o->active_in_hierarchy()) + " reaches " +
               testing_support::PathOf(eng::EventSystem::current().raycast_top(p));
    }
    static std::string Toasts() {
        std::string shown;
        for (AlertBoxMini* t : AlertBoxMini::Instances())
            if (t->labelText) shown += t->labelText->text + "|";
        return shown;
    }
    static std::vector<std::string> MiniLines() {
        std::vector<std::string> out;
        auto mini = MainSceneMiniChatDialog::Existing();
        if (mini)
            for (const auto& line : mini->Lines()) out.push_back(line->Content->text);
        return out;
    }
    static bool MiniHas(const std::string& text) {
        for (const std::string& l : MiniLines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Types into the World page's field and presses send.
    void Send(const std::string& text) {
        CommonChannelPage* page = WorldPage();
        ASSERT_TRUE(page);
        const std::string input = PathIn(page, "GO_input/Input/InputField_content");
        ASSERT_TRUE(pump.Pump([&] { return UIDriver::CanClick(input); })) << input;
        ASSERT_TRUE(UIDriver::Type(input, text));
        ASSERT_TRUE(ClickWhenReady(PathIn(page, "GO_input/sendBtn")));
        ASSERT_TRUE(pump.Pump([] { return NoRequestPending(); }));
    }

public:
    // ---- the steps (public: the cases list them as member pointers)

    // 1. The guest's main city: the mini chat enters the world channel, asks
    // the unread count with the friend and black sets, and fetches the world
    // and system histories; p2's line shows, p2 is a friend.
    void ToMainCity() {
        client = std::make_unique<ZRClient>(ClientSettings::Load(settings), client_root);
        testing_support::FillFactoryWithClientClasses();
        client->Start();
        ASSERT_TRUE(EnterAsGuest(kSocialGuest, kSocialEnter)) << UIDriver::CurrentView();
        ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();
        ASSERT_TRUE(pump.Pump([this] {
            return UIDriver::CanClick(kOpenChat) && Quiet() && MiniHas(world::kFriendLine) &&
                   testing_support::HasCommand(steps->Pending(), kCityScene);
        })) << testing_support::CommandsText(steps->Pending()) << "click " << UIDriver::CanClick(kOpenChat)
            << " hit " << Blocker(kOpenChat)
            << " quiet " << Quiet() << " lines " << MiniLines().size() << (MiniLines().empty() ? "" : MiniLines()[0]);
        const Commands taken = steps->Take();
        EXPECT_TRUE(InOrder(taken, {chat::kEnter, mini_chat_commands::kCount, chat::kHistory, chat::kHistory}))
            << testing_support::CommandsText(taken);
        EXPECT_EQ(DataOf(chat::kEnter), (std::vector<eng::Json>{{{"channel", "CHANNEL_WORLD"}}}));
        EXPECT_EQ(DataOf(chat::kHistory),
                  (std::vector<eng::Json>{{{"channel", "CHANNEL_WORLD"}, {"type", 2}, {"time", 0}},
                                          {{"channel", "CHANNEL_SYS"}, {"type", 2}, {"time", 0}}}));
        EXPECT_TRUE(ChatSystem::Instance()->IsInFriend(world::kFriendId));
        EXPECT_TRUE(ChatSystem::Instance()->IsInBlack(world::kBlockedId));
        EXPECT_EQ(ChatSystem::Instance()->CurChannel(), ChatChannel::CHANNEL_WORLD);
        // The server's clock, which its heartbeat brings: the send interval counts on it.
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        ASSERT_TRUE(testing_support::set_server_clock(services->game, now));
    }

    // 2. The mini chat opens the dialog on the World tab with no request; a
    // typed message is sent and shows as the player's own only once the
    // server broadcasts it back. Markup from outside shows literally, a
    // resend within 10 s is refused, a black-listed sender shows nothing.
    void WorldChat() {
        ASSERT_TRUE(ClickWhenReady(kOpenChat));
        ASSERT_TRUE(pump.Pump([this] { return Dialog() && Dialog()->shown() && WorldPage() && Quiet(); }));
        EXPECT_EQ(steps->Take(), Commands{}) << "already in the world channel";
        CommonChannelPage* page = WorldPage();
        ASSERT_TRUE(page);
        EXPECT_TRUE(Has(Items(page), "m:w-p2-1"));

        // The answer is held: the send alone shows nothing.
        services->game.reply_once(chat::kSend, Rule(Rule::Kind::Later, "", eng::Json::object()));
        const size_t before = services->game.requests().size();
        {
            const std::string input = PathIn(page, "GO_input/Input/InputField_content");
            ASSERT_TRUE(pump.Pump([&] { return UIDriver::CanClick(input); })) << input;
            ASSERT_TRUE(UIDriver::Type(input, kSocialText));
            ASSERT_TRUE(ClickWhenReady(PathIn(page, "GO_input/sendBtn")));
        }
        ASSERT_TRUE(pump.Pump([&] { return !DataOf(chat::kSend, before).empty(); }));
        for (int frame = 0; frame < 5; ++frame) eng::run_frame(0.02f);
        for (const std::string& item : Items(page)) EXPECT_FALSE(item.starts_with("s:")) << item;
        services->game.release_later(1);
        ASSERT_TRUE(pump.Pump([&] { return Has(Items(WorldPage()), "s:w-own-1") && Quiet(); }))
            << testing_support::CommandsText(steps->Pending());
        EXPECT_EQ(steps->Take(), Commands{chat::kSend});
        const auto sent = DataOf(chat::kSend, before);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["content"], kSocialText);
        EXPECT_EQ(sent[0]["channel"], "CHANNEL_WORLD");
        EXPECT_EQ(sent[0]["senderInfo"]["nickName"], LocalServices::EnterGameAnswer()["roleData"]["player_nickname"]);
        const auto items = Items(WorldPage());
        EXPECT_TRUE(Has(items, "t")) << "a time stamp";
        EXPECT_TRUE(MiniHas(kSocialText));

        // A second send within 10 s: refused here, nothing sent.
        const size_t resend = services->game.requests().size();
        {
            const std::string input = PathIn(WorldPage(), "GO_input/Input/InputField_content");
            ASSERT_TRUE(pump.Pump([&] { return UIDriver::CanClick(input); })) << input;
            ASSERT_TRUE(UIDriver::Type(input, "再来"));
            ASSERT_TRUE(ClickWhenReady(PathIn(WorldPage(), "GO_input/sendBtn")));
            ASSERT_TRUE(pump.Pump([] { return HasToast("发言太快了"); })) << Toasts();
            EXPECT_NE(Toasts().find("秒后再发言"), std::string::npos) << Toasts();
        }
        EXPECT_TRUE(DataOf(chat::kSend, resend).empty());
        // p2's markup shows as written.
        eng::Json marked = world::State::FriendRecord();
        marked["id"] = "w-p2-2";
        marked["content"] = "<color=red>x</color>";
        services->game.send_push(chat::kPush, marked);
        ASSERT_TRUE(pump.Pump([&] { return Has(Items(WorldPage()), "m:w-p2-2"); }));
        {
            auto grid = WorldPage()->Grid();
            for (int i = 0; i < grid->Count(); ++i) {
                auto* other = dynamic_cast<MessageItem*>(grid->GetItemByIndex(i));
                if (!other || other->data->id != "w-p2-2") continue;
                eng::Transform* title = other->gameObject->transform().find("title");
                ASSERT_TRUE(title);
                const eng::Text* text = title->owner().get<eng::Text>();
                ASSERT_TRUE(text);
                EXPECT_EQ(text->text, "<color=red>x</color>");
                EXPECT_FALSE(text->rich_text);
            }
        }
        // A black-listed sender's push shows nothing.
        eng::Json blocked = world::State::FriendRecord();
        blocked["id"] = "w-p9-1";
        blocked["pidSender"] = world::kBlockedId;
        services->game.send_push(chat::kPush, blocked);
        eng::Json marker = world::State::FriendRecord();
        marker["id"] = "w-p2-3";
        services->game.send_push(chat::kPush, marker);
        ASSERT_TRUE(pump.Pump([&] { return Has(Items(WorldPage()), "m:w-p2-3"); }));
        EXPECT_FALSE(Has(Items(WorldPage()), "m:w-p9-1"));
        steps->Take();
    }

    // 3. The dialog closes on the world channel; the footer's friends button
    // lists p2 with his rank and the count; his head opens his box with his
    // name, level and deck; back to the city.
    void Friends() {
        ASSERT_TRUE(ClickWhenReady(kCloseChat));
        ASSERT_TRUE(pump.Pump([this] { return !Dialog()->shown() && Quiet(); }));
        EXPECT_EQ(ChatSystem::Instance()->CurChannel(), ChatChannel::CHANNEL_WORLD);
        EXPECT_FALSE(ChatSystem::Instance()->IsPrivateChatOpen());
        steps->Take();

        ASSERT_TRUE(ClickInFunctionList(kFriendList));
        ASSERT_TRUE(WaitForView(FriendView::Command));
        ASSERT_TRUE(pump.Pump([this] { return Quiet() && FirstRow(); }));
        EXPECT_TRUE(InOrder(steps->Take(), {friend_commands::kGetList, friend_commands::kCheckAccept}));
        EXPECT_EQ(DataOf(friend_commands::kGetList).back(), (eng::Json{{"type", "friend"}}));
        FriendItemCtrl* row = FirstRow();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->PlayerName->text, world::kFriendName);
        EXPECT_FALSE(row->RankName->text.empty()) << "the rank title of 12000";
        // Text 791, then one friend of the 50 the world's limit allows.
        EXPECT_EQ(Scene()->BuddyUpperLimit->text, "好友数量：1/50");

        const std::string head = HeadOf(row);
        ASSERT_FALSE(head.empty());
        ASSERT_TRUE(ClickWhenReady(head)) << Blocker(head);
        ASSERT_TRUE(pump.Pump([this] {
            auto box = PlayerHeadBoxCtrl::Current();
            return box && box->gameObject->active_self() && Quiet() &&
                   testing_support::HasCommand(steps->Pending(), kOthersDeck);
        })) << testing_support::CommandsText(steps->Pending());
        EXPECT_EQ(steps->Take(), (Commands{kBoxStates, kPlayerInfo, kOthersDeck}));
        EXPECT_EQ(DataOf(kBoxStates).back(), (eng::Json{{"friendId", world::kFriendId}}));
        EXPECT_EQ(DataOf(kPlayerInfo).back(), (eng::Json{{"pid", world::kFriendId}}));
        EXPECT_EQ(DataOf(kOthersDeck).back(), (eng::Json{{"pid", world::kFriendId}, {"groupType", 0}}));
        auto box = PlayerHeadBoxCtrl::Current();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->PlayerName->text, world::kFriendName);
        EXPECT_EQ(box->PlayerLv->text, "等级" + std::to_string(world::kFriendLevel));
        EXPECT_EQ(box->CardsParent->transform().child_count(), 2);
        // A click beside the box takes its focus away, which closes it.
        const std::string beside = testing_support::PathOf(row->gameObject.get());
        ASSERT_TRUE(ClickWhenReady(beside)) << Blocker(beside);
        ASSERT_TRUE(pump.Pump([] {
            auto open = PlayerHeadBoxCtrl::Current();
            return !open || !open->gameObject->active_self();
        }));
        ASSERT_TRUE(ClickWhenReady(kReturn));
        ASSERT_TRUE(WaitForView(MainCityView::Command));
        ASSERT_TRUE(pump.Pump([this] { return Quiet(); }));
        steps->Take();
    }

    // 4. The mail box opens on the award mail, read on the way; its award is
    // taken and shown; back to the city.
    void Mail() {
        ASSERT_TRUE(ClickInFunctionList(kMailBox));
        ASSERT_TRUE(WaitForView(MailBoxView::Command));
        ASSERT_TRUE(pump.Pump([this] { return Quiet() && ContentPage() && DataOf(mail_commands::kState).size() == 1; }));
        EXPECT_EQ(steps->Take(), (Commands{mail_commands::kList, mail_commands::kContent, mail_commands::kState}));
        EXPECT_EQ(DataOf(mail_commands::kList).back(), (eng::Json{{"mailType", 4}}));
        EXPECT_EQ(DataOf(mail_commands::kContent).back(), (eng::Json{{"mailId", world::kMailId}}));
        EXPECT_EQ(DataOf(mail_commands::kState).back(),
                  (eng::Json{{"mailId", world::kMailId}, {"mailOperateState", 0}}));
        MailContentPageCtrl* page = ContentPage();
        ASSERT_TRUE(page);
        EXPECT_NE(page->MailContent->text.find("这是补偿。"), std::string::npos) << page->MailContent->text;
        EXPECT_EQ(page->TimeTip->text, "2天后过期");
        EXPECT_EQ(page->AwardContainer->transform().child_count(), 1);
        const int64_t owned = Owned();

        ASSERT_TRUE(ClickWhenReady("ReceiveBtn"));
        ASSERT_TRUE(pump.Pump([this] { return Quiet() && DataOf(mail_commands::kState).size() == 2; }));
        EXPECT_EQ(DataOf(mail_commands::kState).back(),
                  (eng::Json{{"mailId", world::kMailId}, {"mailOperateState", 1}}));
        EXPECT_EQ(steps->Take(), (Commands{mail_commands::kState}));
        EXPECT_TRUE(page->AlreadyGetAwardSign->active_self());
        EXPECT_EQ(Owned(), owned + world::kAwardCount);
        // The award dialog shows the award under its title; its mask closes it.
        eng::SceneObject* award = eng::Scenes::find("AwardReceiveDialog");
        ASSERT_TRUE(award);
        EXPECT_EQ(award->transform().find("txtTitle")->owner().get<eng::Text>()->text, "获得奖励");
        EXPECT_EQ(award->transform().find("AwardContainer")->child_count(), 1);
        ASSERT_TRUE(ClickWhenReady(kAwardClose)) << Blocker(kAwardClose);
        ASSERT_TRUE(pump.Pump([] {
            eng::SceneObject* open = eng::Scenes::find("AwardReceiveDialog");
            return (!open || !open->active_in_hierarchy()) && OpenMasks().empty();
        }));
        EXPECT_EQ(steps->Take(), Commands{});
        ASSERT_TRUE(ClickWhenReady(kReturn));
        ASSERT_TRUE(WaitForView(MainCityView::Command));
        ASSERT_TRUE(pump.Pump([this] { return Quiet(); }));
        steps->Take();
    }

    // 5. Nothing left open or waiting, and no private page listening.
    void NothingLeft() {
        EXPECT_TRUE(OpenMasks().empty());
        EXPECT_EQ(RpcClient::inst()->PendingCount(), 0);
        EXPECT_EQ(UIDriver::CurrentView(), MainCityView::Command);
        EXPECT_FALSE(RpcClient::inst()->IsListening(pc::kPush));
    }

    // The private conversation with p2, opened from the mini chat, which the
    // unread count sends to the Private tab: its state, the world channel
    // left, the conversations, p2's waiting messages (saved on the device,
    // then deleted on the server); then one message of the player's own.
    void OpenPrivateChat() {
        ASSERT_TRUE(ClickWhenReady(kOpenChat));
        ASSERT_TRUE(pump.Pump([this] {
            return PrivatePage() && Quiet() && testing_support::HasCommand(steps->Pending(), pc::kDelete);
        })) << testing_support::CommandsText(steps->Pending());
        EXPECT_EQ(steps->Take(), (Commands{pc::kState, chat::kExit, pc::kItems, pc::kMessages, pc::kDelete}));
        EXPECT_EQ(DataOf(pc::kState).back(), (eng::Json{{"state", true}}));
        EXPECT_EQ(DataOf(chat::kExit).back(), (eng::Json{{"channel", "CHANNEL_WORLD"}}));
        EXPECT_EQ(DataOf(pc::kMessages).back(), (eng::Json{{"friendId", world::kFriendId}}));
        EXPECT_EQ(DataOf(pc::kDelete).back(), (eng::Json{{"friendId", world::kFriendId}}));
        EXPECT_TRUE(Has(PrivateItems(), "m:pm-p2-1"));
    }
    void SendPrivately() {
        PrivateChannelPage* page = PrivatePage();
        ASSERT_TRUE(page && page->gameObject);
        const std::string input =
            testing_support::PathOf(&page->gameObject->transform().find("GO_input/Input/InputField_content")->owner());
        ASSERT_TRUE(pump.Pump([&] { return UIDriver::CanClick(input); })) << Blocker(input);
        ASSERT_TRUE(UIDriver::Type(input, kPrivateText));
        ASSERT_TRUE(ClickWhenReady(testing_support::PathOf(&page->gameObject->transform().find("GO_input/sendBtn")->owner())));
        ASSERT_TRUE(pump.Pump([this] { return OwnPrivateItems() == 1 && Quiet(); }));
        EXPECT_EQ(steps->Take(), Commands{chat::kSendPrivate});
        EXPECT_EQ(DataOf(chat::kSendPrivate).back().value("content", ""), kPrivateText);
    }

protected:
    static PrivateChannelPage* PrivatePage() {
        auto dialog = Dialog();
        auto tabs = dialog && dialog->shown() && dialog->wrapper ? dialog->wrapper->channels.lock() : nullptr;
        try {
            auto* page = tabs ? dynamic_cast<PrivateChannelPage*>(tabs->GetPage(::ChatDialog::kPrivateTab)) : nullptr;
            return page && page->gameObject && page->gameObject->active_in_hierarchy() ? page : nullptr;
        } catch (const eng::KeyNotFoundError&) {
            return nullptr;
        }
    }
    static std::vector<std::string> PrivateItems() {
        std::vector<std::string> out;
        PrivateChannelPage* page = PrivatePage();
        auto grid = page ? page->Messages() : nullptr;
        if (!grid) return out;
        for (int i = 0; i < grid->Count(); ++i) {
            UIBase* item = grid->GetItemByIndex(i);
            if (auto* other = dynamic_cast<MessageItem*>(item)) out.push_back("m:" + other->data->id);
            else if (dynamic_cast<SelfMessageItem*>(item)) out.push_back("s");
        }
        return out;
    }
    static int OwnPrivateItems() {
        const auto items = PrivateItems();
        return static_cast<int>(std::count(items.begin(), items.end(), "s"));
    }
    static std::shared_ptr<FriendSceneCtrl> Scene() {
        eng::SceneObject* root = eng::Scenes::find("FriendScene");
        return root ? HotGameObjectExt::GetHotComponent<FriendSceneCtrl>(*root) : nullptr;
    }
    static FriendItemCtrl* FirstRow() {
        auto scene = Scene();
        if (!scene || scene->_itemShowList.empty()) return nullptr;
        return scene->_itemShowList.begin()->second.get();
    }
    static std::string HeadOf(FriendItemCtrl* row) {
        if (!row || !row->PlayerHeadParent || row->PlayerHeadParent->transform().child_count() == 0) return "";
        return testing_support::PathOf(&row->PlayerHeadParent->transform().child(0).owner()) + "/headBtn";
    }
    static MailContentPageCtrl* ContentPage() {
        eng::SceneObject* page = eng::Scenes::find("MailContentPage");
        if (!page) return nullptr;
        auto ctrl = HotGameObjectExt::GetHotComponent<MailContentPageCtrl>(*page);
        return ctrl ? ctrl.get() : nullptr;
    }
    static int64_t Owned() {
        auto resources = Modules::ResourceModule();
        auto row = resources ? resources->Find([](const ResourceModel& r) {
            return r.r_type == world::kAwardType && r.r_id == world::kAwardId;
        })
                             : nullptr;
        return row ? row->r_num : 0;
    }

};

TEST_F(SocialAcceptanceTest, ChatFriendsAndMailFromTheMainCity) {
    using Step = void (SocialAcceptanceTest::*)();
    for (Step step : {&SocialAcceptanceTest::ToMainCity, &SocialAcceptanceTest::WorldChat,
                      &SocialAcceptanceTest::Friends, &SocialAcceptanceTest::Mail, &SocialAcceptanceTest::NothingLeft}) {
        (this->*step)();
        if (HasFatalFailure()) return;
    }
}

// The world channel refuses the first enter: the pushes stay bound, so a
// later push still shows, and the next open of the mini chat (back from the
// friends screen) enters once more.
TEST_F(SocialAcceptanceTest, ARefusedEnterKeepsThePushesAndIsRetriedAtTheNextOpen) {
    services->game.reply_once(chat::kEnter, Rule(Rule::Kind::Now, "", eng::Json{{"state", "ENTER_FAILED"}}));
    client = std::make_unique<ZRClient>(ClientSettings::Load(settings), client_root);
    testing_support::FillFactoryWithClientClasses();
    client->Start();
    ASSERT_TRUE(EnterAsGuest(kSocialGuest, kSocialEnter));
    ASSERT_TRUE(WaitForView(MainCityView::Command));
    ASSERT_TRUE(pump.Pump([this] {
        return UIDriver::CanClick(kExpand) && Quiet() && testing_support::HasCommand(steps->Pending(), chat::kEnter);
    }));
    steps->Take();
    EXPECT_EQ(DataOf(chat::kEnter).size(), 1u);
    EXPECT_NE(ChatSystem::Instance()->CurChannel(), ChatChannel::CHANNEL_WORLD);
    eng::Json later = world::State::FriendRecord();
    later["id"] = "w-p2-9";
    later["content"] = "还在吗";
    services->game.send_push(chat::kPush, later);
    ASSERT_TRUE(pump.Pump([] { return MiniHas("还在吗"); }));

    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(ClickInFunctionList(kFriendList));
        ASSERT_TRUE(WaitForView(FriendView::Command));
        ASSERT_TRUE(pump.Pump([this] { return Quiet(); }));
        ASSERT_TRUE(ClickWhenReady(kReturn));
        ASSERT_TRUE(WaitForView(MainCityView::Command));
        ASSERT_TRUE(pump.Pump([this] { return Quiet() && UIDriver::CanClick(kExpand); }));
        EXPECT_EQ(DataOf(chat::kEnter).size(), 2u) << "one retry, at the first open after the refusal";
        EXPECT_EQ(ChatSystem::Instance()->CurChannel(), ChatChannel::CHANNEL_WORLD);
    }
}

// The friends list answered only after the player turned to the black list:
// the late answer is dropped, so the black list shows its own rows and none
// made from p2's friend entry, and the count is not written.
TEST_F(SocialAcceptanceTest, AFriendsAnswerAfterATabSwitchIsDropped) {
    eng::Json blocked = {{"playerId", world::kBlockedId}, {"playerNickName", "丙"}, {"playerLv", "3"},
                         {"FaceId", world::kFriendRole},  {"state", "False"},      {"offlineTime", 5},
                         {"unit", 1}};
    services->game.reply_once(friend_commands::kGetList, Rule(Rule::Kind::Later, "", eng::Json::object()));
    services->game.reply_once(friend_commands::kGetList,
                              Rule(Rule::Kind::Now, "", eng::Json{{"friendData", eng::Json::array({blocked})}}));
    ToMainCity();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickInFunctionList(kFriendList));
    ASSERT_TRUE(WaitForView(FriendView::Command));
    ASSERT_TRUE(pump.Pump([this] {
        auto scene = Scene();
        return scene && scene->_btnList.size() == 4 && DataOf(friend_commands::kGetList).size() == 1 &&
               RpcClient::inst()->PendingCount() == 1 && OpenMasks().empty();
    })) << testing_support::CommandsText(steps->Pending());
    EXPECT_TRUE(InOrder(steps->Take(), {friend_commands::kGetList, friend_commands::kCheckAccept}));

    auto scene = Scene();
    ASSERT_TRUE(scene && scene->_btnList[3]);
    // The four tabs come from one template at one spot: the black list, made
    // last, is the one on top, and a path must name it by its ordinal.
    const std::string blackTab = testing_support::PathOf(scene->TagBtnParent.get()) + "/Btnlanter[4]";
    ASSERT_EQ(eng::Scenes::find(testing_support::PathOf(scene->_btnList[3]->gameObject.get())),
              scene->_btnList[0]->gameObject.get());
    ASSERT_TRUE(ClickWhenReady(blackTab)) << Blocker(blackTab);
    ASSERT_TRUE(pump.Pump([this] { return DataOf(friend_commands::kGetList).size() == 2 && FirstRow(); }));
    EXPECT_EQ(scene->currentTab(), FriendType::BlackList);
    EXPECT_EQ(DataOf(friend_commands::kGetList).back(), (eng::Json{{"type", "black"}}));

    services->game.release_later(1);
    ASSERT_TRUE(pump.Pump([] { return NoRequestPending(); }));
    for (int frame = 0; frame < 5; ++frame) eng::run_frame(0.02f);
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(steps->Take(), Commands{friend_commands::kGetList});
    std::vector<std::string> rows;
    for (const auto& [index, row] : scene->_itemShowList) rows.push_back(row->PlayerName->text);
    EXPECT_EQ(rows, std::vector<std::string>{"丙"}) << "only the black list's own row";
    EXPECT_EQ(scene->ScrollCtrl.lock()->Container->transform().child_count(), 1);
    EXPECT_EQ(scene->BuddyUpperLimit->text.find("1/"), std::string::npos) << scene->BuddyUpperLimit->text;
    EXPECT_EQ(scene->currentTab(), FriendType::BlackList);
}

// A mail whose link is no web address: its button opens nothing, and the
// refusal is logged.
TEST_F(SocialAcceptanceTest, AMailLinkToAScriptOpensNothing) {
    services->game.reply_once(mail_commands::kContent,
                              Rule(Rule::Kind::Now, "", world::MailContent("看<urlStart>javascript:x<urlEnd>")));
    ToMainCity();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickInFunctionList(kMailBox));
    ASSERT_TRUE(WaitForView(MailBoxView::Command));
    ASSERT_TRUE(pump.Pump([this] { return Quiet() && ContentPage() && DataOf(mail_commands::kState).size() == 1; }));
    EXPECT_EQ(steps->Take(), (Commands{mail_commands::kList, mail_commands::kContent, mail_commands::kState}));
    ASSERT_TRUE(ClickWhenReady("UrlGo")) << Blocker("UrlGo");
    ASSERT_TRUE(pump.Pump([this] { return log->has(eng::LogLevel::Warning, "outside link refused: the scheme \"javascript\""); }));
    EXPECT_TRUE(eng::app::opened_urls().empty());
    EXPECT_EQ(steps->Take(), Commands{});
}

// The private history across a killed process: p2's fetched message and the
// player's own are on the device, so a new client on the same data folder
// shows both though the world has nothing waiting any more.
TEST_F(SocialAcceptanceTest, ThePrivateHistoryOutlivesAKilledProcess) {
    services->social->SetUnread(1);
    ToMainCity();
    if (HasFatalFailure()) return;
    OpenPrivateChat();
    if (HasFatalFailure()) return;
    SendPrivately();
    if (HasFatalFailure()) return;

    // Killed: the page is never hidden, so nothing runs on the way out.
    client.reset();
    steps->Take();
    pump.expectSession = false;
    client = std::make_unique<ZRClient>(ClientSettings::Load(settings), client_root);
    testing_support::FillFactoryWithClientClasses();
    client->Start();
    // The sign-in is remembered: the area panel's enter comes at once.
    ASSERT_TRUE(WaitForView(LoginView::Command));
    ASSERT_TRUE(pump.Pump([] {
        std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
        return panel && panel->initOver && UIDriver::CanClick(kSocialEnter);
    }));
    ASSERT_TRUE(UIDriver::Click(kSocialEnter));
    pump.expectSession = true;
    ASSERT_TRUE(WaitForView(MainCityView::Command));
    ASSERT_TRUE(pump.Pump([this] { return UIDriver::CanClick(kOpenChat) && Quiet(); }));
    steps->Take();
    const size_t fetches = DataOf(pc::kMessages).size();
    ASSERT_TRUE(ClickWhenReady(kOpenChat));
    ASSERT_TRUE(pump.Pump([this, fetches] {
        return PrivatePage() && Quiet() && DataOf(pc::kMessages).size() > fetches;
    })) << testing_support::CommandsText(steps->Pending());
    ASSERT_TRUE(pump.Pump([] { return Has(PrivateItems(), "m:pm-p2-1") && OwnPrivateItems() == 1; }))
        << PrivateItems().size();

    // The open page listens for its pushes; closing the dialog leaves none bound.
    EXPECT_TRUE(RpcClient::inst()->IsListening(pc::kPush));
    ASSERT_TRUE(ClickWhenReady(kCloseChat)) << Blocker(kCloseChat);
    ASSERT_TRUE(pump.Pump([this] { return !Dialog()->shown() && Quiet(); }))
        << testing_support::CommandsText(steps->Pending());
    EXPECT_FALSE(RpcClient::inst()->IsListening(pc::kPush));
    EXPECT_FALSE(ChatSystem::Instance()->IsPrivateChatOpen());
}

}  // namespace
}  // namespace social_acceptance
