// The settings screen: the profile and its resource row, the build-dependent
// buttons, the switches, the redeem code, logout and the map jump.
#include <gtest/gtest.h>

#include "app/login/LogonOversea.h"
#include "battle/view/UnitAnimators.h"
#include "battle/units/ArmyServiceLocator.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/ModelViewers.h"
#include "data/GameSettingHelper.h"
#include "engine/app_control.h"
#include "engine/asset.h"
#include "net/NetLog.h"
#include "player/AwardReceiveDialog.h"
#include "presentation/audio/AudioManager.h"
#include "services/notice/RollNoticeCtrl.h"
#include "player/setting/SettingModelDialogs.h"
#include "tests/player/resource_fixture.h"
#include "tests/player/setting/setting_fixture.h"
#include "tests/support/deck_templates.h"
#include "tests/support/unit_fixture_builder.h"
#include "tools/dev/GMDialog.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace card_testing {
namespace {

// BeforeAt cuts an id at the '@': without one the whole text comes back, and with one in front
// nothing is left.
TEST(SettingViewRules, IdsExperienceAndBar) {
    EXPECT_EQ(SettingView::BeforeAt("10001@s1"), "10001");
    EXPECT_EQ(SettingView::BeforeAt("Ann"), "Ann");
    EXPECT_EQ(SettingView::BeforeAt("@x"), "");
    // Levels 1..12 needing 10n: a text compare would put "10", "11", "12" before "9".
    auto columns = std::make_shared<ZRSqliteRow::Columns>();
    columns->names = {"id", "player_level", "next_exp", "upgrade_award"};
    for (size_t i = 0; i < columns->names.size(); ++i) columns->index[columns->names[i]] = i;
    std::vector<std::shared_ptr<const config_t_player_level>> rows;
    // The rows go in from level 12 down to 1, so the sums below hold only if ExpBelowLevel does
    // not lean on the order of the table.
    for (int l = 12; l >= 1; --l)
        rows.push_back(std::make_shared<const config_t_player_level>(
            ZRSqliteRow(columns, {std::to_string(l), std::to_string(l), std::to_string(10 * l), ""})));
    // The sum takes the levels strictly below the one asked. Level 1 has none below it and gives
    // 0, level 10 gives 10 + 20 + ... + 90 = 450, and level 12 gives 10 * (1 + ... + 11) = 660.
    EXPECT_EQ(SettingView::ExpBelowLevel(rows, 1), 0);
    EXPECT_EQ(SettingView::ExpBelowLevel(rows, 10), 450);
    EXPECT_EQ(SettingView::ExpBelowLevel(rows, 12), 660);
    EXPECT_FLOAT_EQ(SettingView::ExpFill(50, 100), 0.5f);
    // A need of zero or less has no ratio to show, so the bar counts as full instead of dividing
    // by it.
    EXPECT_FLOAT_EQ(SettingView::ExpFill(5, 0), 1.0f);
    EXPECT_FLOAT_EQ(SettingView::ExpFill(5, -3), 1.0f);
}

TEST_F(SettingTest, ProfileShowsTheRecordAndTheSixResources) {
    Resources({11, 12, 13, 14, 15, 16});
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    Settle();
    auto& w = *view->wrapper;
    EXPECT_EQ(LabelOf(w.IDvalue), "10001");
    EXPECT_EQ(LabelOf(w.Name), "Ann");
    EXPECT_EQ(LabelOf(w.Level), "10");
    EXPECT_EQ(LabelOf(w.TopFightingValue), "77");
    EXPECT_EQ(LabelOf(w.SignatureText), "[1079]");
    // 500 earned, 450 spent on levels 1..9, level 10 needs 100.
    EXPECT_EQ(LabelOf(w.Exp), "50/100");
    EXPECT_FLOAT_EQ(w.Slider_Exp->value(), 0.5f);
    // The store holds neither picture: their loads name what was asked.
    EXPECT_TRUE(Logged("subPath: CardHead/h1.png")) << Logs();
    EXPECT_TRUE(Logged("atlasName:SettingRole spriteName:frame2")) << Logs();
    // "r1" names no card: no model, one warning, the rest shown.
    EXPECT_FALSE(view->playerheroModel);
    EXPECT_EQ(Warnings("no 3D model"), 1u) << Logs();
    // The six pairs asked in order, one item each.
    auto asked = Requests(kGetPlayerRes);
    ASSERT_FALSE(asked.empty());
    // Each pair is a resource type and an id. Whole arrays are compared, so a pair that moves,
    // drops out or comes twice fails the check. back() takes the latest request, whatever was sent
    // earlier.
    EXPECT_EQ(asked.back()["data"]["res_type_id"],
              (eng::Json{{5, 1}, {5, 9}, {5, 3}, {5, 109}, {5, 2}, {9, 201}}));
    EXPECT_EQ(w.GO_res->transform().child_count(), 6);
}

// Each gap in the data has its own outcome: a missing role row and a missing level row each give
// one warning, a refused resource request gives an error line and an empty row, and the id label
// is still filled from the record.
TEST_F(SettingTest, MissingRowsLeaveTheirPartEmpty) {
    // No role row and no level row; a signature shows as written.
    SetPlayer({{"role_id", "ghost"}, {"player_level", 40}, {"signature", "hi"}});
    peer.reply(kGetPlayerRes, Rule(Rule::Kind::Now, "no res"));
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    Settle();
    auto& w = *view->wrapper;
    EXPECT_EQ(LabelOf(w.SignatureText), "hi");
    EXPECT_EQ(LabelOf(w.Exp), "");
    EXPECT_EQ(Warnings("t_hero_unlock has no role ghost"), 1u) << Logs();
    EXPECT_EQ(Warnings("t_player_level row for level 40"), 1u) << Logs();
    EXPECT_EQ(LabelOf(w.IDvalue), "10001");
    EXPECT_EQ(w.GO_res->transform().child_count(), 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "SettingView: resource row: no res")) << Logs();
}

// A role that names hero card 1001, whose soldier wears the knight model.
class SettingModelTest : public SettingTest {
protected:
    // The base call comes first because it fills config. The loop then looks for t_hero_unlock
    // among the tables already there; without that table the row for card 1001 would silently go
    // nowhere.
    void Catalogue() override {
        SettingTest::Catalogue();
        config.soldiers = {testing_support::UnitFixtureBuilder::SoldierRow("4", "knight")};
        for (auto& table : config.extra)
            if (table.name == "t_hero_unlock") table.rows.push_back({"1001", "3", "knight", "0", "", "0", "m3", "", "h3"});
    }
    // After the base SetUp() the model and the capture prefab are written under the device's
    // Resources folder. The prefab's file name is built from the controller's own kPath, so the
    // two cannot drift apart. The log is cleared last to leave only what the test itself causes.
    void SetUp() override {
        SettingTest::SetUp();
        testing_support::UnitFixtureBuilder units(device_root / "Resources");
        units.Shared();
        units.Hero("knight");
        testing_support::award_templates::WriteTemplate(device_root / "Resources",
                                                        std::string(CardModelPictureCaptureCtrl::kPath) + ".prefab",
                                                        testing_support::deck_templates::CardModelPictureCapture());
        SetPlayer({{"role_id", "1001"}});
        log->clear();
    }
    static std::shared_ptr<CardModelPictureCaptureCtrl> CaptureOf(const SettingView& view) {
        return HotGameObjectExt::GetHotComponentInChildren<CardModelPictureCaptureCtrl>(*view.wrapper->GO_PlayerModel, true);
    }
};

TEST_F(SettingModelTest, TheRoleCardIsRenderedFromTheSettingsCameraAndTurnedByDragging) {
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->playerheroModel) << Logs();
    auto capture = CaptureOf(*view);
    ASSERT_TRUE(capture && capture->CaptureCamera && capture->renderTexture) << Logs();
    EXPECT_EQ(capture->CaptureCamera->owner().transform().local_position(), SettingView::kCaptureCameraPos);
    EXPECT_EQ(capture->PlayerId, "p-1");
    EXPECT_EQ(capture->renderTexture->width(), SettingView::kCaptureSize);
    // The picture goes into the raw image at its native size.
    auto& w = *view->wrapper;
    // Both sides are compared as pointers: the raw image must show the very texture the camera
    // renders into, as a copy would not follow the moving model.
    EXPECT_EQ(w.RawImage_heroModel->texture.get(), capture->renderTexture.get());
    ASSERT_TRUE(w.RawImage_heroModel->owner().get<eng::LayoutRect>());
    EXPECT_EQ(eng::LayoutRect::of(w.RawImage_heroModel->owner())->size_delta(),
              (eng::Vec2{SettingView::kCaptureSize, SettingView::kCaptureSize}));
    // The drag turner holds the captured army, which starts with its birth.
    auto drag = w.dragCtrl.lock();
    ASSERT_TRUE(drag && capture->HeroModelGO);
    auto locator = HotGameObjectExt::GetHotComponent<BattleLogic::ArmyServiceLocator>(*capture->HeroModelGO);
    ASSERT_TRUE(locator);
    EXPECT_EQ(drag->locator(), locator);
    ASSERT_TRUE(drag->heroAnimator());
    EXPECT_TRUE(drag->heroAnimator()->IsStatePlaying(BattleLogic::AnimAction::Birth));
    // The rotation is read before the drag, since the turn is relative: 100 pixels add 100 *
    // kDegreesPerPixel about the y axis on top of the pose the model already has.
    const eng::Quat before = capture->HeroModelGO->transform().local_rotation();
    drag->RotateModel(100);
    EXPECT_EQ(capture->HeroModelGO->transform().local_rotation(),
              before * eng::quat_from_euler({0, 100 * modelviewer::kDegreesPerPixel, 0}));

    // A refresh builds the model again: one capture, the turner on the new army.
    view->callbackRefresh();
    auto again = CaptureOf(*view);
    ASSERT_TRUE(again && again->HeroModelGO);
    // The local capture still owns the old controller here, so its address cannot have been reused
    // and two different pointers do mean two controllers.
    EXPECT_NE(again.get(), capture.get());
    // One step passes before the children are counted, which gives a removal that is put off to
    // the end of the frame the time to happen.
    step();
    EXPECT_EQ(w.GO_PlayerModel->transform().child_count(), 1);
    EXPECT_EQ(drag->locator(), HotGameObjectExt::GetHotComponent<BattleLogic::ArmyServiceLocator>(*again->HeroModelGO));
}

TEST_F(SettingTest, AHeadPathFromTheTableNeverLeavesTheStore) {
    SetPlayer({{"role_id", "bad"}});
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->wrapper->RawImage_Head->texture);
}

TEST_F(SettingTest, OtherBuildsShowNoGameMasterToolsAndNoUserCentre) {
    // isBind() hands out a reference to shared state, so assigning to the call sets it. It has to
    // be set before Enter(), where the view decides which buttons to show.
    LogonOversea::isBind() = true;
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    auto& w = *view->wrapper;
    EXPECT_FALSE(ShownHot(w.DebugOptionBtn));
    EXPECT_FALSE(Shown(w.GO_map));
    EXPECT_FALSE(view->GMDialog);
    EXPECT_FALSE(ShownHot(w.UserCenterBtn));
    EXPECT_TRUE(view->SettingChangeModelDialog && view->SettingChangeSignatureDialog && view->guestBindDialog);
}

TEST_F(SettingTest, GameMasterBuildsShowTheToolsAndUnboundAccountsTheBinding) {
    gm = true;
    tarnik = true;
    LogonOversea::isBind() = false;
    SettingView* view = Enter();
    // The flag is put back right after Enter() and before the first ASSERT, which could leave the
    // test early and hand an unbound account to the tests that follow. The view must therefore
    // have read the flag while entering.
    LogonOversea::isBind() = true;
    ASSERT_TRUE(view);
    auto& w = *view->wrapper;
    EXPECT_TRUE(ShownHot(w.DebugOptionBtn));
    EXPECT_TRUE(Shown(w.GO_map));
    ASSERT_TRUE(view->GMDialog);
    EXPECT_TRUE(view->GMDialog->shown());
    EXPECT_TRUE(ShownHot(w.UserCenterBtn));
    EXPECT_TRUE(ShownHot(w.GuestBindBtn));
    bool opened = false;
    SettingView::showDebugOptions = [&opened] { opened = true; };
    view->OnClickDebugOption();
    EXPECT_TRUE(opened);
}

TEST_F(SettingTest, SwitchesStartStoredAndStoreTheirValues) {
    GameSettingHelper::SetIsRealtimeShadow(false);
    GameSettingHelper::SetNeedShowEffect(true);
    GameSettingHelper::SetEnableAntiAliasing(true);
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    auto& w = *view->wrapper;
    EXPECT_FALSE(w.Switch_Shadow->IsON());
    EXPECT_TRUE(w.Switch_Effect->IsON());
    EXPECT_TRUE(w.Switch_AntiAliasing->IsON());
    EXPECT_EQ(w.Switch_Music->IsON(), AudioManager::enableBGM());

    // Invoking the event runs the view's listener with the new value. That value has to reach two
    // places: the public cookie, as the text "False", and the running engine, where off is 0 and
    // on is 4.
    w.Switch_AntiAliasing->OnSwitchChange().invoke(false);
    EXPECT_EQ(Cookie::GetPublic(GameSettingHelper::kAntiAliasing), std::optional<std::string>("False"));
    EXPECT_EQ(eng::app::anti_aliasing(), 0);
    w.Switch_AntiAliasing->OnSwitchChange().invoke(true);
    EXPECT_EQ(eng::app::anti_aliasing(), 4);
    w.Switch_Shadow->OnSwitchChange().invoke(true);
    EXPECT_EQ(Cookie::GetPublic(GameSettingHelper::kIsRealtimeShadow), std::optional<std::string>("True"));
    // The music setting lives in the audio manager and outlasts the view, so its value is kept,
    // flipped and given back at the end.
    const bool music = AudioManager::enableBGM();
    w.Switch_Music->OnSwitchChange().invoke(!music);
    EXPECT_EQ(AudioManager::enableBGM(), !music);
    w.Switch_Music->OnSwitchChange().invoke(music);
}

TEST_F(SettingTest, RedeemAnswersDecideTheToast) {
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    struct Case {
        eng::Json state;
        int text;
    };
    // The state may come as a number or as text, so "3" and "5" are mixed in. 0 is left out
    // because it is the answer that carries awards, which the next test covers.
    const Case cases[] = {{-1, 1056}, {2, 1057}, {"3", 1058}, {4, 1059}, {"5", 1060}, {6, 1061}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log->clear();
        peer.reply_once(SettingView::kRedeemCmd, Rule(Rule::Kind::Now, "", eng::Json{{"cdkeyState", c.state}}));
        view->OnGetRedeemCodeAward("GIFT-1");
        Settle();
        EXPECT_TRUE(Toasted("[" + std::to_string(c.text) + "]")) << Logs();
    }
    log->clear();
    peer.reply_once(SettingView::kRedeemCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    view->OnGetRedeemCodeAward("GIFT-1");
    Settle();
    EXPECT_TRUE(Toasted("[1055]")) << Logs();

    log->clear();
    peer.reply_once(SettingView::kRedeemCmd, Rule(Rule::Kind::Now, "bad code"));
    view->OnGetRedeemCodeAward("GIFT-1");
    Settle();
    EXPECT_TRUE(Toasted(SettingView::kRedeemNetError)) << Logs();
    // The code as typed never reaches the network log.
    for (const auto& e : log->entries()) EXPECT_EQ(e.text.find("GIFT-1"), std::string::npos) << e.text;
}

TEST_F(SettingTest, RedeemAwardsOpenTheAwardDialogUnlessEmpty) {
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    // Counts the award dialogs that are still alive. The registry holds weak pointers: an expired
    // one locks to null and the cast passes null on, and a dialog whose object is already
    // destroyed is skipped too.
    auto dialogs = [] {
        size_t n = 0;
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (auto t = std::dynamic_pointer_cast<AwardReceiveDialog>(d.lock()); t && !t->gameObject->destroyed()) ++n;
        return n;
    };
    // Three answers follow in turn: an empty award list, an awardRes that is text instead of an
    // object, and one real entry of type 5, id 2, amount 30. Only the last may open a dialog, and
    // the final count of exactly 1 shows that the first two left none behind.
    peer.reply_once(SettingView::kRedeemCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"cdkeyState", 0}, {"awardRes", {{"addResource", eng::Json::array()}}}}));
    view->OnGetRedeemCodeAward("A");
    Settle();
    EXPECT_EQ(dialogs(), 0u);
    peer.reply_once(SettingView::kRedeemCmd, Rule(Rule::Kind::Now, "", eng::Json{{"cdkeyState", 1}, {"awardRes", "x"}}));
    view->OnGetRedeemCodeAward("A");
    Settle();
    EXPECT_EQ(dialogs(), 0u);
    peer.reply_once(SettingView::kRedeemCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"cdkeyState", 0}, {"awardRes", Block("addResource", {{5, 2, 30}})}}));
    view->OnGetRedeemCodeAward("A");
    Settle();
    EXPECT_EQ(dialogs(), 1u) << Logs();
}

TEST_F(SettingTest, LogoutGoesThroughThePlatformAndMarksTheMarquee) {
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    view->OnBtnClickedLogout();
    EXPECT_EQ(platform->logouts, 1);
    auto notice = RollNoticeCtrl::Existing();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->onLogonOut);
}

TEST_F(SettingTest, AMapIdThatIsNoNumberOnlyToasts) {
    gm = true;
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    view->wrapper->InputField_mapid->set_text("abc");
    view->OnClickGoMap();
    EXPECT_TRUE(Toasted("[1078]"));
    // The same view is still the current one, which is how the test knows that no jump was
    // started.
    EXPECT_EQ(View().get(), view);
}

TEST_F(SettingTest, LeavingDisposesTheDialogsAndDropsTheListeners) {
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    // Taken now, since the view and its wrapper may be gone after the second Enter(). The dialogs
    // are held weakly, so the test does not keep alive what the view is meant to drop.
    auto sw = view->wrapper->Switch_Shadow;
    std::weak_ptr<SettingChangeModelDialog> model = view->SettingChangeModelDialog;
    std::weak_ptr<SettingModelScoreDialog> score = SettingView::SettingModelScoreDialog;
    ASSERT_TRUE(sw && !model.expired());
    ASSERT_EQ(sw->OnSwitchChange().listener_count(), 1u);
    // A second visit replaces the first.
    SettingView* again = Enter();
    ASSERT_TRUE(again);
    ASSERT_NE(again, view);
    if (sw) {
        EXPECT_EQ(sw->OnSwitchChange().listener_count(), 0u);
    }
    auto m = model.lock();
    // A dialog counts as gone in three ways: nothing owns it any more, IsNone() says so, or its
    // object is destroyed.
    EXPECT_TRUE(!m || IsNone(m) || m->gameObject->destroyed());
    // The score dialog is a static member, so the second visit has to put a new one in place. If
    // the old one has expired, lock() gives null and the check asks for the new one to be
    // non-null.
    EXPECT_NE(SettingView::SettingModelScoreDialog, score.lock());
}

}  // namespace
}  // namespace card_testing
