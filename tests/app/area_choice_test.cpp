// The server-area choice: the list's tabs and sections, the initial choice
// from the login answer, the maintenance refusal, the list error and its
// retry, and the TCP set-up with the login identity on confirmation.
#include <gtest/gtest.h>

#include "app/login/AreaCtrl.h"
#include "engine/http.h"
#include "engine/runtime.h"
#include "tests/app/login_fixture.h"

namespace {

using login_testing::LoginTest;
using Reply = testing_support::LoginService::Reply;
using Rule = testing_support::GameServerPeer::Rule;

// Builds one entry of the area list. State 2 is the ordinary choosable one and 5 is refused as
// under maintenance in the tests below. An empty pid stands for an area without a role. The fixed
// port 1 is just a value to read back, so tests that really connect put in another through
// GameArea.
eng::Json Area(int id, int state = 2, bool isNew = false, const std::string& pid = "") {
    return {{"areaId", id}, {"name", "S" + std::to_string(id)}, {"state", state}, {"isNew", isNew}, {"pid", pid},
            {"playerLv", 12}, {"ip", "127.0.0.1"}, {"tcpPort", 1}};
}

// Keeps the order in which the items sit in the section, so the comparisons below check sorting as
// well as membership.
std::vector<int> Ids(const eng::Ref<eng::SceneObject>& section) {
    std::vector<int> ids;
    for (const auto& item : AreaAlertCtrl::ItemsOf(section)) ids.push_back(item->data.areaId);
    return ids;
}

class AreaTest : public LoginTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    std::shared_ptr<AreaAlertCtrl> Dialog(const eng::Json& list) {
        std::shared_ptr<AreaAlertCtrl> d = AreaAlertCtrl::Create(list);
        EXPECT_TRUE(d);
        return d;
    }
    std::shared_ptr<AreaAlertCtrl> OpenDialog() {
        // The dialogs are held weakly. lock() gives null for one that is gone, the cast passes
        // that null on, and the loop moves to the next entry.
        for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<AreaAlertCtrl>(dialog.lock())) return d;
        return nullptr;
    }
    // The panel for the login answer's area, once its list arrived.
    std::shared_ptr<AreaCtrl> Panel(const std::string& areaId, const eng::Json& list) {
        // The answer has to be in place before Show, which sends the list request.
        login.on(AreaCtrl::kListCmd, list);
        // Counted before Show, so that a second call within one test waits for its own request and
        // is not satisfied by an earlier one.
        const size_t asked = login.records_for(AreaCtrl::kListCmd).size();
        std::shared_ptr<AreaCtrl> panel = AreaCtrl::Show(areaId, [this] { ++entered; }, nullptr);
        EXPECT_TRUE(panel);
        EXPECT_TRUE(pump_until([&] { return login.records_for(AreaCtrl::kListCmd).size() > asked; }));
        // A recorded request only proves that the server was asked. The answer can still be on its
        // way, so the helper waits until nothing is in flight and then runs one more step before
        // the panel is read.
        pump_until([] { return eng::http::in_flight() == 0; });
        step();
        return panel;
    }
    // Counts how often the enter-game callback ran. The binding tests wait for it to reach 1.
    int entered = 0;
};

TEST_F(AreaTest, TabsAreTheRecommendedOneThenOnePerRangeOfIds) {
    // Given out of order, so that the sorted list checked below cannot come from the input order.
    auto d = Dialog({Area(12), Area(2), Area(7), Area(1)});
    std::vector<std::string> labels;
    std::vector<std::pair<int, int>> ranges;
    for (const auto& b : d->allBtnData) {
        labels.push_back(b.BtnName);
        // Leaves out the recommended tab, so the pairs line up with the numbered tabs alone.
        if (b.btnState == AreaBtnType::other) ranges.emplace_back(b.startAreaId, b.endAreaId);
    }
    // The highest id is 12, so the ranges go up in fives until 15 covers it: 0-5, 5-10 and 10-15.
    EXPECT_EQ(labels, (std::vector<std::string>{"L828", "0-5区", "5-10区", "10-15区"}));
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 5}, {5, 10}, {10, 15}}));
    EXPECT_EQ(d->allBtnData[0].btnState, AreaBtnType::recommend);
    // The areas are sorted by id; one tab button each, the first one on.
    std::vector<int> sorted;
    for (const auto& a : d->allAreaInfoList) sorted.push_back(a.areaId);
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 7, 12}));
    ASSERT_EQ(d->allBtnToggle.size(), 4u);
    EXPECT_TRUE(d->allBtnToggle[0]->is_on());
    EXPECT_TRUE(d->RecetAreaPanel->active_self());
    EXPECT_TRUE(d->RecommendAreaPanel->active_self());
    EXPECT_FALSE(d->AllAreaPanel->active_self());
}

TEST_F(AreaTest, ARangeTabListsBothEnds) {
    // Ids 5 and 10 lie on borders. The highest id, 11, calls for three ranges, which makes four
    // tabs with the recommended one.
    auto d = Dialog({Area(1), Area(5), Area(9), Area(10), Area(11)});
    ASSERT_EQ(d->allBtnData.size(), 4u);
    // Index 0 is the recommended tab, so index 1 is the range 0-5.
    d->allBtnToggle[1]->set_is_on(true);
    EXPECT_FALSE(d->RecetAreaPanel->active_self());
    EXPECT_TRUE(d->AllAreaPanel->active_self());
    EXPECT_EQ(Ids(d->AllAreaGo), (std::vector<int>{1, 5}));
    // Switching tabs replaces the section's items. Area 1 is gone, while 5 shows again because it
    // is the end of one range and the start of the next.
    d->allBtnToggle[2]->set_is_on(true);
    EXPECT_EQ(Ids(d->AllAreaGo), (std::vector<int>{5, 9, 10}));
    d->allBtnToggle[0]->set_is_on(true);
    EXPECT_TRUE(d->RecetAreaPanel->active_self());
    EXPECT_FALSE(d->AllAreaPanel->active_self());
}

TEST_F(AreaTest, RecommendedAndRecentSections) {
    // Both sections are filled from one list: recommended from the isNew flag, recent from a pid
    // that is not empty.
    struct Case {
        const char* name;
        eng::Json list;
        std::vector<int> recommended, recent;
    };
    // An area is recommended if it is new and among the three lowest ids. With 1 to 4 all new, 4
    // is left out, and with 4 alone new nothing remains. In the last case the list sorts to 1, 3,
    // 8, so 1 is recommended and the two with a pid follow in id order.
    const std::vector<Case> cases = {
        {"four new areas", {Area(4, 2, true), Area(3, 2, true), Area(2, 2, true), Area(1, 2, true)}, {1, 2, 3}, {}},
        {"new only beyond the third-lowest id", {Area(1), Area(2), Area(3), Area(4, 2, true)}, {}, {}},
        {"roles in two areas", {Area(8, 2, false, "p8"), Area(1, 2, true), Area(3, 2, false, "p3")}, {1}, {3, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Dialog(c.list);
        EXPECT_EQ(Ids(d->RecommendAreaGo), c.recommended);
        EXPECT_EQ(Ids(d->RecentAreaGo), c.recent);
        // Removes this case's dialog at once, so the next case starts without it.
        eng::destroy_now(*d->gameObject);
    }
}

TEST_F(AreaTest, AnItemShowsItsArea) {
    // Area 3 has a pid and lands in the recent section. Area 1 has none, which makes it the
    // counterpart for the checks on the range tab.
    auto d = Dialog({Area(3, 4, true, "p3"), Area(1, 2, false)});
    auto recent = AreaAlertCtrl::ItemsOf(d->RecentAreaGo);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0]->AreaSerName->text, "S3");
    EXPECT_EQ(recent[0]->PlayerLV->text, "LV12");
    EXPECT_TRUE(recent[0]->NewTips->active_self());
    // An area with a role asks for the player's head (this store ships no head template).
    EXPECT_TRUE(recent[0]->HeadGo->active_self());
    // The warning is the proof that the head prefab was asked for.
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "没有找到此预置：BuildOut/ScenePrefabs/Common/PlayerHead.prefab"));

    d->allBtnToggle[1]->set_is_on(true);
    auto all = AreaAlertCtrl::ItemsOf(d->AllAreaGo);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->data.areaId, 1);
    // The record carries playerLv 12 here too, yet the text stays empty for this area without a
    // role.
    EXPECT_EQ(all[0]->PlayerLV->text, "");
    EXPECT_FALSE(all[0]->HeadGo->active_self());
    EXPECT_FALSE(all[0]->NewTips->active_self());
}

TEST_F(AreaTest, AnAreaRecordReadsThroughItsTextsWithDefaults) {
    // An empty object gives the defaults. An absent id or port reads as -1, so it cannot be
    // mistaken for a real 0.
    const AreaItemInfoData none = AreaItemInfoData::Read(eng::Json::object());
    EXPECT_EQ(none.name, "*");
    EXPECT_EQ(none.areaId, -1);
    EXPECT_EQ(none.tcpPort, -1);
    EXPECT_EQ(none.state, 0);
    EXPECT_FALSE(none.isNew);
    // Numbers and flags may arrive as texts, and a pid may arrive as a number. "7001" becomes
    // 7001, "True" becomes true and 55 becomes "55".
    const AreaItemInfoData d = AreaItemInfoData::Read(
        {{"areaId", "7"}, {"tcpPort", "7001"}, {"isNew", "True"}, {"frame_id", "3"}, {"idHide", true}, {"pid", 55}});
    EXPECT_EQ(d.areaId, 7);
    EXPECT_EQ(d.tcpPort, 7001);
    EXPECT_TRUE(d.isNew);
    EXPECT_EQ(d.frameId, 3);
    EXPECT_TRUE(d.idHide);
    EXPECT_EQ(d.pid, "55");
}

TEST_F(AreaTest, TheLoginAnswersAreaIsChosenAtOnce) {
    auto panel = Panel("2", eng::Json{Area(1), Area(2, 3)});
    EXPECT_TRUE(panel->initOver);
    EXPECT_EQ(panel->selectedAreaId, 2);
    EXPECT_EQ(panel->AreaName->text, "S2");
    // The state picks the text: 3 gives L834 here, 1 gives L832 below, and 2 gives L833 in the
    // dialog test.
    EXPECT_EQ(panel->StateText->text, "L834");
    EXPECT_EQ(panel->ip, "127.0.0.1");
    EXPECT_EQ(panel->tcpPort, 1);
    // A second Show reuses the panel and starts over.
    auto again = Panel("1", eng::Json{Area(1, 1)});
    EXPECT_EQ(again, panel);
    EXPECT_EQ(again->StateText->text, "L832");
    EXPECT_EQ(again->AreaName->text, "S1");
}

TEST_F(AreaTest, ADefaultAreaThatCannotBeChosen) {
    struct Case {
        const char* name;
        std::string areaId;
        std::vector<std::string> toasts;
        std::string shownName;
    };
    // An area that is found but under maintenance brings a toast and leaves the name empty. An id
    // that is unknown or not a number brings no toast and puts L831 in the name's place.
    const std::vector<Case> cases = {
        {"under maintenance", "5", {"L830"}, ""},
        {"not in the list", "9", {}, "L831"},
        {"no number", "x", {}, "L831"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Show reuses a panel that is still there, so the previous case's panel is hidden and a
        // step is run before the next one.
        AreaCtrl::Hide();
        step();
        auto panel = Panel(c.areaId, eng::Json{Area(1), Area(5, 5)});
        EXPECT_FALSE(panel->initOver);
        EXPECT_EQ(panel->selectedAreaId, -1);
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(panel->AreaName->text, c.shownName);
        // Confirm does nothing until an area is picked.
        panel->OnClickConfirmArea();
        // No TCP manager means that the click did not even begin a connection.
        EXPECT_FALSE(RpcClient::inst()->tcpManager());
        // Clears the toasts of this case, which would otherwise be counted in the next one.
        for (AlertBoxMini* t : AlertBoxMini::Instances()) eng::destroy_now(t->owner());
    }
}

TEST_F(AreaTest, TheDialogRefusesAnAreaUnderMaintenance) {
    auto panel = Panel("1", eng::Json{Area(1), Area(2, 5, true), Area(3, 2, true)});
    login.on(AreaCtrl::kListCmd, eng::Json{Area(1), Area(2, 5, true), Area(3, 2, true)});
    panel->OnClickChangeArea();
    ASSERT_TRUE(pump_until([&] { return OpenDialog() != nullptr; }));
    auto dialog = OpenDialog();
    // Area 1 is not new, so the section holds 2 and 3. items[0] is therefore the area under
    // maintenance and items[1] the one that can be chosen.
    auto items = AreaAlertCtrl::ItemsOf(dialog->RecommendAreaGo);
    ASSERT_EQ(items.size(), 2u);
    items[0]->selfToggle->set_is_on(true);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"L830"});
    EXPECT_EQ(panel->selectedAreaId, 1);
    // A refusal leaves the dialog open, so another area can be picked from the same list.
    EXPECT_FALSE(dialog->gameObject.is_none());

    // An accepted pick reaches the panel within this call, while the dialog goes away later and
    // has to be waited for.
    items[1]->selfToggle->set_is_on(true);
    EXPECT_EQ(panel->selectedAreaId, 3);
    EXPECT_EQ(panel->AreaName->text, "S3");
    EXPECT_EQ(panel->StateText->text, "L833");
    ASSERT_TRUE(pump_until([&] { return dialog->gameObject.is_none(); }));
}

TEST_F(AreaTest, AListErrorIsShownAndAskedAgainAfterOk) {
    login.on(AreaCtrl::kListCmd, [](const eng::Json&, const eng::Json&) { return Reply{"AREA_DOWN", nullptr}; });
    AreaCtrl::Show("1", nullptr, nullptr);
    ASSERT_TRUE(pump_until([] { return AlertText() == "AREA_DOWN"; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "区服信息获取失败 ,error:AREA_DOWN"));
    // The loading layer has to be gone by the time the error shows, or it would stay up behind the
    // alert.
    EXPECT_EQ(open_loading(), 0u);
    // The good answer is set before OK is pressed, so the repeated request finds it.
    login.on(AreaCtrl::kListCmd, eng::Json{Area(1)});
    AlertBox::GetInstance()->OnBtnClickOk();
    // The repeat waits after OK: not yet there at 1.8 seconds, logged by 2.2.
    advance_seconds(1.8);
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "重复获取区服"));
    advance_seconds(0.4);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "重复获取区服"));
    // Asked again, this time for the list dialog.
    ASSERT_TRUE(pump_until([&] { return OpenDialog() != nullptr; }));
    EXPECT_EQ(login.records_for(AreaCtrl::kListCmd).size(), 2u);
    EXPECT_EQ(open_loading(), 0u);
}

// Adds a finished login, because confirming hands the account's identity to the game connection.
class BindAreaTest : public AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        ASSERT_TRUE(LogIn());
    }
    // An area whose port the test chooses: the local game server's to connect, or 0 to provoke the
    // error.
    eng::Json GameArea(int id, int port) {
        eng::Json a = Area(id);
        a["tcpPort"] = port;
        return a;
    }
};

TEST_F(BindAreaTest, ConfirmConnectsToTheAreaThenEntersWithItsIdentity) {
    auto panel = Panel("1", eng::Json{GameArea(1, game.port()), GameArea(4, game.port())});
    // Moves the choice from the login's area 1 to 4, so the ids checked below prove that the
    // picked area is the one sent.
    panel->RefreshSelectedArea(AreaItemInfoData::Read(GameArea(4, game.port())));
    bool verifiedAtEntry = false;
    // Replaces the callback given to Show, to note whether the identity was already accepted at
    // the moment of entry.
    panel->cbEnterGame = [&] {
        verifiedAtEntry = RpcClient::inst()->IsVerified();
        ++entered;
        Platform()->EnterGame(nullptr, nullptr);
    };
    panel->OnClickConfirmArea();
    // The chosen id is stored as text within the click, before the connection stands.
    EXPECT_EQ(Platform()->succussData.areaId, "4");
    // The login identity is handed over only once connected.
    EXPECT_FALSE(RpcClient::inst()->IsVerified());
    ASSERT_TRUE(pump_until([&] { return entered == 1; }));
    EXPECT_TRUE(verifiedAtEntry);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "TcpClient CreateTcpClient OK"));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "TcpClient SetupUid OK"));
    EXPECT_EQ(RpcClient::inst()->TimeZoneOffset(), 8);
    ASSERT_TRUE(pump_until([&] { return game.requests_for(LogonBase::kEnterCmd).size() == 1; }));
    const eng::Json request = game.requests_for(LogonBase::kEnterCmd)[0];
    EXPECT_EQ(request["uid"], "10001");
    EXPECT_EQ(request["data"]["areaId"], "4");
    EXPECT_EQ(request["data"]["token"], "tk-1");
}

TEST_F(BindAreaTest, PortZeroIsReportedAndConfirmWorksAgain) {
    auto panel = Panel("1", eng::Json{GameArea(1, 0), GameArea(2, game.port())});
    panel->OnClickConfirmArea();
    // The error comes within the click itself, so nothing is pumped first.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "创建tcp客户端出错， error：topPort == 0"));
    EXPECT_FALSE(RpcClient::inst()->tcpManager());
    EXPECT_EQ(RpcClient::inst()->CData().Host, "");
    panel->OnClickConfirmArea();
    // A second report shows that the failed attempt did not leave the confirm step locked.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "创建tcp客户端出错， error：topPort == 0"), 2);

    // Picking an area with a real port is enough to recover. The count of 1 below also shows that
    // the two failed clicks did not enter.
    panel->RefreshSelectedArea(AreaItemInfoData::Read(GameArea(2, game.port())));
    panel->OnClickConfirmArea();
    ASSERT_TRUE(pump_until([&] { return entered == 1; }));
    EXPECT_TRUE(game.wait_accepted(1, 5));
    EXPECT_EQ(Platform()->succussData.areaId, "2");
}

TEST_F(BindAreaTest, TheConfirmButtonOnTheTemplateConnects) {
    auto panel = Panel("1", eng::Json{GameArea(1, game.port())});
    // Finds the button by its path in the template and presses it, which tests the wiring that the
    // direct calls to OnClickConfirmArea pass by.
    eng::Transform* button = panel->transform->find(AreaCtrl::kConfirmButton);
    ASSERT_TRUE(button);
    button->owner().get<eng::Button>()->press();
    ASSERT_TRUE(pump_until([&] { return entered == 1; }));
}

}  // namespace
