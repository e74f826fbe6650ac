// The rename and signature dialogs: the client's two refusals, the server's
// verdicts, the paid rename's cost and the refresh of the settings screen.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "player/Player.h"
#include "player/ResCostItem.h"
#include "player/setting/SettingChangeHeadAlertCtrl.h"
#include "player/setting/SettingChangeNameAlertCtrl.h"
#include "player/setting/SettingChangeSignatureDialog.h"
#include "tests/player/resource_fixture.h"
#include "tests/player/setting/setting_fixture.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/widgets/StyledButtons.h"

namespace card_testing {
namespace {

constexpr const char* kPlayerInfo = "main.logic_player_information.on_updatePlayerInfo";

// Gives the requests that opening and renaming cause a standing answer: a free rename and the
// player's data. Tests put single answers on top with reply_once; when one is used up, the
// standing answer applies again.
class SettingDialogsTest : public SettingTest {
protected:
    void SetUp() override {
        SettingTest::SetUp();
        peer.reply(SettingChangeNameAlertCtrl::kFreeCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "free"}}));
        peer.reply(kPlayerInfo,
                   Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", false}, {"playerInfo", PlayerMap("p-1")}}));
    }
    // Opens the dialog and waits until the free check is answered, so its notice and cost are
    // final on return. With names given, each name the dialog reports is appended there; the
    // callback keeps the bare pointer, so the vector must outlive the dialog.
    std::shared_ptr<SettingChangeNameAlertCtrl> OpenName(std::vector<std::string>* names = nullptr) {
        auto dialog = SettingChangeNameAlertCtrl::Show();
        EXPECT_TRUE(dialog) << Logs();
        if (dialog && names)
            dialog->SetRefreshNickNameCallBackVoid([names](const std::string& n) { names->push_back(n); });
        Settle();
        return dialog;
    }
    // A shared pointer keeps the dialog object after its scene object is gone, so a non-null
    // pointer does not mean it is open. The tests run from left to right, which guards the access
    // to gameObject.
    static bool Alive(const std::shared_ptr<SettingChangeNameAlertCtrl>& d) {
        return d && !IsNone(d) && !d->gameObject->destroyed();
    }
};

// Both refusals happen in the client: the toast appears without waiting for an answer, and no
// rename request reaches the server.
TEST_F(SettingDialogsTest, EmptyOrUnchangedNamesAreRefusedWithoutARequest) {
    auto dialog = OpenName();
    ASSERT_TRUE(dialog);
    const std::string current = Player::LocalPlayer().PlayerNickname();
    // With an empty current name the second case would be the same as the first and could not
    // bring its own toast.
    ASSERT_FALSE(current.empty());
    // The fixture's language lookup puts the key in brackets, so "[1064]" means that text 1064 was
    // shown, here for an empty name, and "[1065]" for an unchanged one.
    for (const auto& [text, toast] : {std::pair<std::string, std::string>{"", "[1064]"}, {current, "[1065]"}}) {
        dialog->InputText->set_text(text);
        dialog->onClickSureForChangeName();
        EXPECT_TRUE(Toasted(toast)) << text;
    }
    EXPECT_TRUE(Requests(SettingChangeNameAlertCtrl::kRenameCmd).empty());
}

// These verdicts arrive as a "state" inside a normal answer, not as an error. Each one maps to its
// own text, and the dialog stays open with the typed name kept for another try.
TEST_F(SettingDialogsTest, RefusalsToastAndKeepTheDialog) {
    auto dialog = OpenName();
    ASSERT_TRUE(dialog);
    for (const auto& [state, toast] : {std::pair<std::string, std::string>{"Used", "[1066]"},
                                       {"OverLength", "[1067]"},
                                       {"NoRes", "[1068]"}}) {
        // Registered anew in each round, because it serves a single request and must be in place
        // before the click sends it.
        peer.reply_once(SettingChangeNameAlertCtrl::kRenameCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", state}}));
        dialog->InputText->set_text("Bob\"; drop");
        dialog->onClickSureForChangeName();
        Settle();
        EXPECT_TRUE(Toasted(toast)) << state;
        EXPECT_TRUE(Alive(dialog));
        EXPECT_EQ(dialog->InputText->text(), "Bob\"; drop");
    }
    // The name goes out as a JSON string, as typed.
    EXPECT_EQ(Requests(SettingChangeNameAlertCtrl::kRenameCmd).back()["data"],
              (eng::Json{{"new_name", "Bob\"; drop"}, {"mapId", nullptr}}));
}

TEST_F(SettingDialogsTest, ASuccessSpendsAsksThePlayerDataAndCloses) {
    // The player owns 100 of type 5, id 2, enough for the 10 that the rename's answer takes from
    // it.
    Own(5, 2, 100);
    std::vector<std::string> names;
    auto dialog = OpenName(&names);
    ASSERT_TRUE(dialog);
    // The subRes block names type 5, id 2 and amount 10, the same triple that opens the fixture's
    // rename cost.
    peer.reply_once(SettingChangeNameAlertCtrl::kRenameCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"subRes", Block("subResource", {{5, 2, 10}})}}));
    // Counted after the dialog has settled, so any increase comes from the rename.
    const size_t infoBefore = Requests(kPlayerInfo).size();
    dialog->InputText->set_text("Bob");
    dialog->onClickSureForChangeName();
    Settle();
    // Comparing the whole vector shows that the callback ran exactly once, with the new name.
    EXPECT_EQ(names, std::vector<std::string>{"Bob"});
    EXPECT_GT(Requests(kPlayerInfo).size(), infoBefore);
    // The dialog may need further frames to close after the answer, so being settled is not
    // enough.
    pump_until_frozen([&] { return !Alive(dialog); });
    EXPECT_FALSE(Alive(dialog));
}

// Here the server answers with an error text instead of a state. The known one, "[1069]", reaches
// the player as a toast; another one goes to the log as an error with the prefix "rename: ".
TEST_F(SettingDialogsTest, OnlyTheKnownErrorIsToasted) {
    auto dialog = OpenName();
    ASSERT_TRUE(dialog);
    peer.reply_once(SettingChangeNameAlertCtrl::kRenameCmd, Rule(Rule::Kind::Now, "[1069]"));
    dialog->InputText->set_text("Bob");
    dialog->onClickSureForChangeName();
    Settle();
    EXPECT_TRUE(Toasted("[1069]")) << Logs();
    // Emptied so that the next check can only find what the second attempt writes.
    log->clear();
    peer.reply_once(SettingChangeNameAlertCtrl::kRenameCmd, Rule(Rule::Kind::Now, "other"));
    // The text need not be set again: the field still holds "Bob", since the first error left the
    // dialog open.
    dialog->onClickSureForChangeName();
    Settle();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "rename: other")) << Logs();
}

// The name from the answer goes straight into the input field. If the answer has none, the client
// writes the literal "erro", and the test pins that exact spelling.
TEST_F(SettingDialogsTest, RandomNameWithoutANameWritesErro) {
    auto dialog = OpenName();
    ASSERT_TRUE(dialog);
    peer.reply_once(SettingChangeNameAlertCtrl::kRandomCmd, Rule(Rule::Kind::Now, "", eng::Json{{"name", "Zed"}}));
    dialog->OnClickRandomName();
    Settle();
    EXPECT_EQ(dialog->InputText->text(), "Zed");
    peer.reply_once(SettingChangeNameAlertCtrl::kRandomCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    dialog->OnClickRandomName();
    Settle();
    EXPECT_EQ(dialog->InputText->text(), "erro");
}

TEST_F(SettingDialogsTest, APaidRenameShowsTheCostAndNoFreeNotice) {
    // Serves the first dialog only. The second one gets the standing "free" answer, so one test
    // can compare both forms.
    peer.reply_once(SettingChangeNameAlertCtrl::kFreeCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "nofree"}}));
    auto paid = OpenName();
    ASSERT_TRUE(paid);
    // The cost "5,2,10,7,3,1" is read in groups of three, type, id and amount: (5, 2, 10) and (7,
    // 3, 1) make two items.
    EXPECT_EQ(paid->CostResGo->transform().child_count(), 2);
    EXPECT_FALSE(Shown(paid->FreeTips));
    auto free = OpenName();
    ASSERT_TRUE(free);
    EXPECT_EQ(free->CostResGo->transform().child_count(), 0);
    EXPECT_TRUE(Shown(free->FreeTips));
}

// The rename starts from the view here, so the callback that updates its label is the view's own
// and not one set by the test.
TEST_F(SettingDialogsTest, RenamingFromTheViewRefreshesTheName) {
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    Settle();
    view->ChangeName();
    Settle();
    std::shared_ptr<SettingChangeNameAlertCtrl> dialog;
    // The dialog opened by the view is taken from the registry. A handle that is expired or of
    // another type casts to null, which Alive rejects.
    for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
        if (auto n = std::dynamic_pointer_cast<SettingChangeNameAlertCtrl>(d.lock()); Alive(n)) dialog = n;
    ASSERT_TRUE(dialog);
    peer.reply_once(SettingChangeNameAlertCtrl::kRenameCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    dialog->InputText->set_text("Bob");
    dialog->onClickSureForChangeName();
    Settle();
    EXPECT_EQ(LabelOf(view->wrapper->Name), "Bob");
    EXPECT_TRUE(Toasted("[1074]")) << Logs();
}

TEST_F(SettingDialogsTest, ASignatureIsSentAsTypedAndRefreshesTheView) {
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    view->ChangeSignature();
    // The view keeps its signature dialog in a static member, so it is read from the class and not
    // from the open view.
    auto dialog = SettingView::SettingChangeSignatureDialog;
    ASSERT_TRUE(dialog);
    // The dialog exists before it is shown, and its wrapper is needed to reach the input field.
    pump_until_frozen([&] { return dialog->shown(); });
    ASSERT_TRUE(dialog->wrapper);
    peer.reply_once(SettingChangeSignatureDialog::kChangeCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    dialog->wrapper->InputField_Signature->set_text("hello");
    // The server stores it; the view shows what the next record says.
    SetPlayer({{"signature", "hello"}});
    dialog->OnClickSure();
    Settle();
    EXPECT_TRUE(Toasted("[1073]")) << Logs();
    EXPECT_EQ(LabelOf(view->wrapper->SignatureText), "hello");
    // Hiding takes further frames after the answer, so it is awaited separately from the request.
    pump_until_frozen([&] { return !dialog->shown(); });
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(Requests(SettingChangeSignatureDialog::kChangeCmd).back()["data"], (eng::Json{{"signature", "hello"}}));

    // An error text is toasted just as the server sent it, unlike in the rename dialog. The dialog
    // is hidden by now, but its object still takes the call and sends the field's text again.
    peer.reply_once(SettingChangeSignatureDialog::kChangeCmd, Rule(Rule::Kind::Now, "too rude"));
    dialog->OnClickSure();
    Settle();
    EXPECT_TRUE(Toasted("too rude"));
}

TEST_F(SettingDialogsTest, TheSignatureDialogPopsInFromSixTenthsOverHalfASecond) {
    SettingView* view = Enter();
    ASSERT_TRUE(view);
    view->ChangeSignature();
    auto dialog = SettingView::SettingChangeSignatureDialog;
    ASSERT_TRUE(dialog);
    // The frozen pump does not advance the animation, so the very first values, scale 0.6 and
    // alpha 0, can be compared exactly.
    ASSERT_TRUE(pump_until_frozen([&] { return dialog->shown(); }));
    eng::SceneObject& content = dialog->content();
    auto* group = content.get<eng::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(content.transform().local_scale().x, 0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // 12 steps of 0.02 s make 0.24 s, which is inside the half second, so the scale must lie
    // between both ends.
    step(12, 0.02f);
    EXPECT_GT(content.transform().local_scale().x, 0.6f);
    EXPECT_LT(content.transform().local_scale().x, 1.0f);
    // 20 more steps bring the total to 0.64 s, past the end of the animation, so the final values
    // are exact.
    step(20, 0.02f);
    EXPECT_FLOAT_EQ(content.transform().local_scale().x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // A second showing starts again from its full scale, not from 0.6 of 0.6.
    dialog->Hide();
    pump_until_frozen([&] { return !dialog->shown(); });
    view->ChangeSignature();
    ASSERT_TRUE(pump_until_frozen([&] { return dialog->shown(); }));
    // A start scale derived from an already reduced one would give 0.6 * 0.6 = 0.36 here. The
    // content reference is still valid because the dialog reuses its object.
    EXPECT_FLOAT_EQ(content.transform().local_scale().x, 0.6f);
}

}  // namespace
}  // namespace card_testing

namespace card_testing {
namespace {

// Opens the head dialog on top of the rename setup and records what its two callbacks report, so a
// test can tell a confirmed change from a mere choice.
class SettingHeadTest : public SettingDialogsTest {
protected:
    void SetUp() override {
        // The base setup must have run, as it loads the player and the templates. A failed ASSERT
        // in SetUp keeps the test body from running, so tests may use dialog without checking it.
        SettingDialogsTest::SetUp();
        dialog = SettingChangeHeadAlertCtrl::Show();
        ASSERT_TRUE(dialog) << Logs();
        ASSERT_TRUE(dialog->ZrHeadBtn && dialog->ZrFrameBtn) << Logs();
        ASSERT_EQ(dialog->PlayerSettingPannlesList.size(), 2u);
        dialog->SetOnChangeHeadFaceIconRefreshHeadImg([this](const std::string& f) { faces.push_back(f); });
        dialog->SetOnChangeFrameIconRefreshFrameImg([this](int f) { frames.push_back(f); });
        Settle();
    }
    // The field has a more general type, so the button is cast first. A button of another kind
    // reads as disabled.
    bool HeadEnabled() const {
        auto* common = dynamic_cast<ZrCommonButton*>(dialog->ZrHeadBtn.get());
        return common && common->IsEnable();
    }
    std::shared_ptr<SettingChangeHeadAlertCtrl> dialog;
    std::vector<std::string> faces;
    std::vector<int> frames;
};

TEST_F(SettingHeadTest, TheFaceInUseKeepsItsButtonDisabled) {
    // No owned heroes: the role's own face alone.
    ASSERT_EQ(dialog->headIcons.size(), 1u);
    ASSERT_EQ(dialog->frameIcons.size(), 3u);
    EXPECT_TRUE(Shown(dialog->PlayerSettingPannlesList[0]));
    EXPECT_FALSE(Shown(dialog->PlayerSettingPannlesList[1]));
    const std::string inUse = dialog->UsingHeadFaceIconStr;
    // Choosing the face already in use disables the button, and confirming anyway must send
    // nothing. The empty request list at the end covers that, and also that choosing "cs9" without
    // confirming sends nothing.
    dialog->OnChoseClickHead(inUse);
    EXPECT_FALSE(HeadEnabled());
    dialog->OnClickHeadOk();
    dialog->OnChoseClickHead("cs9");
    EXPECT_TRUE(HeadEnabled());
    dialog->OnChoseClickHead(inUse);
    EXPECT_FALSE(HeadEnabled());
    EXPECT_TRUE(Requests(SettingChangeHeadAlertCtrl::kHeadCmd).empty());
}

TEST_F(SettingHeadTest, ConfirmingSendsTheChoiceAndRefreshes) {
    peer.reply(SettingChangeHeadAlertCtrl::kHeadCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    peer.reply(SettingChangeHeadAlertCtrl::kFrameCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    dialog->OnChoseClickHead("cs9");
    dialog->OnClickHeadOk();
    // Checked before Settle, so the button is already disabled while the request is under way.
    EXPECT_FALSE(HeadEnabled());
    Settle();
    // The choice must differ from the frame in use to count as a change: with 3 in use it is 1,
    // otherwise 3, so 2 gives 3.
    const int frame = dialog->UsingFrameIconId == 3 ? 1 : 3;
    dialog->OnChoseClickFrame(frame);
    dialog->OnClickFrameOk();
    Settle();
    const auto heads = Requests(SettingChangeHeadAlertCtrl::kHeadCmd);
    const auto frameAsks = Requests(SettingChangeHeadAlertCtrl::kFrameCmd);
    ASSERT_EQ(heads.size(), 1u) << Logs();
    ASSERT_EQ(frameAsks.size(), 1u) << Logs();
    EXPECT_EQ(heads[0]["data"], (eng::Json{{"newFaceId", "cs9"}}));
    EXPECT_EQ(frameAsks[0]["data"], (eng::Json{{"newFrameId", frame}}));
    // Each callback ran once, with the value that was sent.
    EXPECT_EQ(faces, std::vector<std::string>{"cs9"});
    EXPECT_EQ(frames, std::vector<int>{frame});
    EXPECT_TRUE(Toasted("[1053]")) << Logs();
}

// The server's error undoes the change: the face in use is the old one again, the callback stays
// silent, and the button is enabled because "cs9" is still a different choice that can be
// confirmed again.
TEST_F(SettingHeadTest, AFailedChangeRestoresTheValueInUse) {
    peer.reply(SettingChangeHeadAlertCtrl::kHeadCmd, Rule(Rule::Kind::Now, "refused"));
    const std::string before = dialog->UsingHeadFaceIconStr;
    dialog->OnChoseClickHead("cs9");
    dialog->OnClickHeadOk();
    Settle();
    EXPECT_EQ(dialog->UsingHeadFaceIconStr, before);
    EXPECT_TRUE(HeadEnabled());
    EXPECT_TRUE(faces.empty());
}

}  // namespace
}  // namespace card_testing
