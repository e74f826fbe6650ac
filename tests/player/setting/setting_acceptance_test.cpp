// The settings screen from the main city against the local services, with
// the client's own sockets: the HUD head opens it with the player's profile
// and the six resources the game server answers; anti-aliasing is switched
// off, the player renamed through the rename dialog, and the logout button
// leads back to the login view. The world ships the screen's templates; the
// test's game server answers what the screen asks.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HotApp.h"
#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LoginView.h"
#include "app/login/LogonManagerCtrl.h"
#include "data/Cookie.h"
#include "data/GameSettingHelper.h"
#include "engine/app_control.h"
#include "engine/ui_events.h"
#include "framework/HotGameObjectExt.h"
#include "modes/maincity/MainCityView.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "player/setting/SettingChangeNameAlertCtrl.h"
#include "player/setting/SettingView.h"
#include "tests/support/client_factory.h"
#include "tests/support/client_pump.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/setting_templates.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

using testing_support::DevWorld;
using testing_support::LocalServices;
using Rule = testing_support::GameServerPeer::Rule;

constexpr std::array<uint8_t, 8> kKey{0x4B, 0x21, 0x9E, 0x07, 0xC3, 0x58, 0xA6, 0x1D};
constexpr const char* kLogin = "UIRoot/ScreenSpace/UIPanel/View-Login/LogonQuick";
// Widgets are addressed by their full scene path, and the last segment comes from the controller's
// own constant, so a renamed button needs no change here.
const std::string kGuest = std::string(kLogin) + "/" + LogonManagerCtrl::kGuestButton;
const std::string kArea = std::string(kLogin) + "/Panels/AreaAnchor/AreaCtrl/" + AreaCtrl::kConfirmButton;
constexpr const char* kResCmd = "main.logic_res.on_getPlayerRes";
constexpr const char* kPlayerInfoCmd = "main.logic_player_information.on_updatePlayerInfo";
// The name is not ASCII, so the comparisons below also cover its encoding through the input field,
// the request, the answer and the label.
constexpr const char* kNewName = "新名字";
// The amounts the server answers for the six pairs of the row, in order.
const std::vector<int64_t> kAmounts{1200, 9, 30, 109, 25000, 201};

// Holds the servers, the client and the pump that runs them for one full session. Helpers that
// wait return false when their condition is not met in time, so their results go into ASSERTs: the
// later steps build on the earlier ones.
class SettingAcceptanceTest : public testing_support::EngineTest {
protected:
    // The base runs first because device_root is used right after it. The services come before the
    // client's files, since the address of the version service is written into them, and the
    // answers are registered before a test starts the client.
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<LocalServices>(device_root / "world");
        client_root = device_root / "client";
        DevWorld::write_client(client_root, {services->version.address()}, kKey, device_root / "zrclient.json");
        // The world's player with the profile the screen shows.
        eng::Json enter = LocalServices::EnterGameAnswer();
        // This is a reference into enter, so the update below changes the answer itself. It must
        // be complete before enter is handed to the rule for the enter command.
        eng::Json& record = enter["clientData"]["t_player"];
        record.update({{"uid", "10001@s1"},
                       {"player_nickname", "开发者"},
                       {"frame_id", 0},
                       {"signature", "hello"},
                       {"total_fighting", 321},
                       {"petId", ""}});
        // Type 5, id 4 is the player's experience. Its 60 becomes the first half of the label
        // "60/100" checked in the test.
        enter["clientData"]["t_player_resource"] = eng::Json::array(
            {{{"player_id", "p-10001"}, {"r_type", 5}, {"r_id", 4}, {"r_num", 60}, {"r_num_max", 0}, {"s_param", ""}}});
        services->game.reply(LocalServices::kEnterCmd, Rule(Rule::Kind::Now, "", enter));
        services->game.reply(kResCmd, Rule(Rule::Kind::Now, "", testing_support::SettingResAnswer(kAmounts)));
        // The state "free" is what makes the rename dialog show its free notice.
        services->game.reply(SettingChangeNameAlertCtrl::kFreeCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "free"}}));
        // An answer without a "state" counts as a successful rename; the refusals come back with
        // one, such as "Used".
        services->game.reply(SettingChangeNameAlertCtrl::kRenameCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // A copy of the role data in which the nickname alone differs. The rule gives it for every
        // ask, also one before the rename, so the label alone does not prove that the rename was
        // sent; the order of requests checked at the end does.
        eng::Json renamed = enter["roleData"];
        renamed["player_nickname"] = kNewName;
        services->game.reply(kPlayerInfoCmd,
                             Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", false}, {"playerInfo", renamed}}));
        // The switch has to start in its on state, otherwise turning it off would change nothing
        // that the test could see.
        GameSettingHelper::SetEnableAntiAliasing(true);
    }
    // The log is printed on failure only, and before the base tears down. The client goes before
    // the services, because its sockets are connected to them.
    void TearDown() override {
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        client.reset();
        services.reset();
        EngineTest::TearDown();
    }

    // The limit is in real seconds, since the answers travel over real sockets.
    bool Pump(const std::function<bool()>& pred, double realSeconds = 20) { return pump.Pump(pred, realSeconds); }
    // The name of the current view alone is not enough: the loading state must have ended too
    // before its widgets are used.
    bool WaitForView(const std::string& cmd) {
        return Pump([&] { return UIDriver::CurrentView() == cmd && !UIRoot::loading(); });
    }
    bool ClickWhenReady(const std::string& path) {
        if (!Pump([&] { return UIDriver::CanClick(path); })) return false;
        return UIDriver::Click(path);
    }
    // A click delivered to the object itself: the development world's
    // templates carry no layout, so the marquee's text covers the screen's
    // centre, where every unplaced widget sits.
    static void ClickOn(eng::SceneObject& go) {
        eng::PointerEventData click;
        eng::ui::execute(go, eng::EventTriggerType::PointerClick, click);
    }
    // Takes a weak handle and refuses with false if the widget is gone, has no scene object or is
    // hidden by itself or a parent. The overload for a scene object makes none of these checks.
    template <class B>
    static bool ClickOn(const Hot<B>& button) {
        auto b = button.lock();
        if (!b || !b->gameObject || !b->gameObject->active_in_hierarchy()) return false;
        ClickOn(*b->gameObject);
        return true;
    }
    // An expired handle reads as an empty text, so a comparison fails with a message instead of
    // crashing.
    static std::string LabelOf(const Hot<UILabel>& label) {
        auto l = label.lock();
        return l ? l->content() : "";
    }
    static std::shared_ptr<SettingView> View() { return std::dynamic_pointer_cast<SettingView>(UIRoot::current()); }
    // The registry holds weak handles and may list a dialog whose scene object is already
    // destroyed, so both are checked. The cast of an expired handle yields null and is skipped.
    static std::shared_ptr<SettingChangeNameAlertCtrl> NameDialog() {
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (auto n = std::dynamic_pointer_cast<SettingChangeNameAlertCtrl>(d.lock()); n && !n->gameObject->destroyed())
                return n;
        return nullptr;
    }

    // Declared before client, so default destruction, which runs in reverse order, would also drop
    // the client first.
    std::unique_ptr<LocalServices> services;
    std::filesystem::path client_root;
    std::unique_ptr<ZRClient> client;
    testing_support::ClientPump pump;
};

TEST_F(SettingAcceptanceTest, TheHudHeadOpensTheSettingsWhichSwitchRenameAndLogOut) {
    client = std::make_unique<ZRClient>(ClientSettings::Load(device_root / "zrclient.json"), client_root);
    // The client's classes are put into the factory before Start, so that they are known when the
    // first view is built.
    testing_support::FillFactoryWithClientClasses();
    client->Start();
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    ASSERT_TRUE(ClickWhenReady(kGuest));
    // The panel can exist before it has finished its setup, so initOver is awaited along with the
    // button.
    ASSERT_TRUE(Pump([] {
        std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst();
        return panel && panel->initOver && UIDriver::CanClick(kArea);
    }));
    ASSERT_TRUE(UIDriver::Click(kArea));
    // Set once the area is confirmed and cleared just before the logout, so it spans the time in
    // which a session is expected.
    pump.expectSession = true;
    ASSERT_TRUE(WaitForView(MainCityView::Command)) << UIDriver::CurrentView();

    // The HUD head has no click action of its own: it opens the settings.
    auto banner = HeadBannerCtrl::inst();
    ASSERT_TRUE(banner);
    std::shared_ptr<PlayerHeadCtrl> headCtrl;
    // The head is looked up anew on each round, since its transform, component or button may not
    // be there yet. The last round leaves headCtrl filled for the click.
    ASSERT_TRUE(Pump([&] {
        eng::Transform* head = banner->PlayerHeadTransform();
        headCtrl = head ? HotGameObjectExt::GetHotComponent<PlayerHeadCtrl>(head->owner()) : nullptr;
        return headCtrl && headCtrl->headBtn && headCtrl->headBtn->owner().active_in_hierarchy();
    }));
    ClickOn(headCtrl->headBtn->owner());
    ASSERT_TRUE(WaitForView(SettingView::Command)) << UIDriver::CurrentView();
    auto view = View();
    ASSERT_TRUE(view && view->wrapper);
    // A reference into the view's wrapper; the local view keeps its owner alive for the rest of
    // the test.
    auto& w = *view->wrapper;
    // The row has six children once it is filled, one for each amount in kAmounts.
    ASSERT_TRUE(Pump([&] { return w.GO_res && w.GO_res->transform().child_count() == 6; }));
    // The uid of the record is "10001@s1"; the screen shows the part before the "@".
    EXPECT_EQ(LabelOf(w.IDvalue), "10001");
    EXPECT_EQ(LabelOf(w.Name), "开发者");
    EXPECT_EQ(LabelOf(w.Level), "1");
    EXPECT_EQ(LabelOf(w.TopFightingValue), "321");
    EXPECT_EQ(LabelOf(w.SignatureText), "hello");
    EXPECT_EQ(LabelOf(w.Exp), "60/100");
    const auto asked = services->game.requests_for(kResCmd);
    ASSERT_FALSE(asked.empty());
    // The pairs stand in the order of kAmounts: 1200 belongs to (5, 1), 9 to (5, 9), 30 to (5, 3),
    // 109 to (5, 109), 25000 to (5, 2) and 201 to (9, 201). The last request is compared, as there
    // may be earlier ones.
    EXPECT_EQ(asked.back()["data"]["res_type_id"], (eng::Json{{5, 1}, {5, 9}, {5, 3}, {5, 109}, {5, 2}, {9, 201}}));

    // The system section: anti-aliasing off, the public cookie and the engine's level.
    ASSERT_TRUE(w.Toggle_systemSettingToggle && w.GO_systemSetting);
    ClickOn(w.Toggle_systemSettingToggle->owner());
    EXPECT_TRUE(w.GO_systemSetting->active_self());
    ASSERT_TRUE(w.Switch_AntiAliasing && w.Switch_AntiAliasing->IsON());
    // What its shown "on" button calls.
    w.Switch_AntiAliasing->OnBtnClickOn();
    // The cookie stores the flag as text with a capital letter. A missing cookie would be an empty
    // optional and fail here too.
    EXPECT_EQ(Cookie::GetPublic(GameSettingHelper::kAntiAliasing), std::optional<std::string>("False"));
    EXPECT_EQ(eng::app::anti_aliasing(), 0);

    // The rename dialog: the free check, the new name, then the player data again.
    const size_t infosBefore = services->game.requests_for(kPlayerInfoCmd).size();
    ASSERT_TRUE(w.Toggle_PersonalInfoToggle && w.GO_PersonalInfo);
    ClickOn(w.Toggle_PersonalInfoToggle->owner());
    EXPECT_TRUE(w.GO_PersonalInfo->active_self());
    // The button counts as clickable only while its section is open, so the personal section has
    // to be selected first.
    ASSERT_TRUE(ClickOn(w.ChangNameBtn));
    std::shared_ptr<SettingChangeNameAlertCtrl> dialog;
    // Having the request at the server is not enough: the pump must also be idle, so that the
    // answer has been handled before the free notice is read.
    ASSERT_TRUE(Pump([&] {
        dialog = NameDialog();
        return dialog && dialog->InputText && !services->game.requests_for(SettingChangeNameAlertCtrl::kFreeCmd).empty() &&
               pump.Idle();
    }));
    EXPECT_TRUE(dialog->FreeTips && dialog->FreeTips->active_self());
    dialog->InputText->set_text(kNewName);
    eng::Transform* sure = dialog->gameObject->transform().find("SureBtn");
    ASSERT_TRUE(sure);
    ClickOn(sure->owner());
    // The label can change while the screen's own ask for the player data is still on its way.
    // Waiting for idle lets that request arrive before the order is checked.
    ASSERT_TRUE(Pump([&] { return LabelOf(w.Name) == kNewName && pump.Idle(); })) << LabelOf(w.Name);
    const auto renames = services->game.requests_for(SettingChangeNameAlertCtrl::kRenameCmd);
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames[0]["data"].value("new_name", ""), kNewName);
    // The dialog asks for the player data after the rename, the screen once more.
    std::vector<std::string> order;
    for (const auto& r : services->game.requests()) {
        const std::string cmd = r.value("rpcCmd", "");
        if (cmd == SettingChangeNameAlertCtrl::kRenameCmd || cmd == kPlayerInfoCmd) order.push_back(cmd);
    }
    // One rename and two player data requests must have been added. With one earlier ask the list
    // is info, rename, info, info, which is four entries. The check also keeps end() - 3 inside
    // the list.
    ASSERT_GE(order.size(), infosBefore + 3);
    EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()),
              (std::vector<std::string>{SettingChangeNameAlertCtrl::kRenameCmd, kPlayerInfoCmd, kPlayerInfoCmd}));
    // The local pointer still holds the dialog object, but NameDialog passes over one whose scene
    // object is destroyed.
    EXPECT_TRUE(NameDialog() == nullptr) << "the dialog closes after the rename";
    EXPECT_EQ(Player::LocalPlayer().PlayerNickname(), kNewName);

    // The logout button, in the system section again: back to the login view.
    ClickOn(w.Toggle_systemSettingToggle->owner());
    EXPECT_FALSE(w.GO_PersonalInfo->active_self()) << "one section at a time";
    pump.expectSession = false;
    ASSERT_TRUE(ClickOn(w.ReLogonBtn));
    ASSERT_TRUE(WaitForView(LoginView::Command)) << UIDriver::CurrentView();
    EXPECT_FALSE(HotApp::inst()->isEnterGame);
}

}  // namespace
