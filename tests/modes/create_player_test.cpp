// Role creation: the create reply shared by both screens, entering the game
// after it, the book's pages and timing, and the hero-list panel.
#include <gtest/gtest.h>

#include "data/Cookie.h"
#include "engine/platform.h"
#include "engine/ui/canvas.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRUtilPlatform.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/modes/create_player_fixture.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/session_traffic.h"
#include "ui/core/UIUtils.h"

namespace {

using namespace createplayer_testing;
using Steps = std::vector<std::string>;

// Drives role creation through scripted server replies and judges it by the requests sent, the
// toasts, the open masks and the current view. A press on the book's enter button sends the create
// request, then the enter request if the role exists, then one save per owned card, and last
// forwards to the map. The hero list sends its own form of the create request and handles a used
// name the same way. Replies are set before the action that needs them, and a later reply for a
// command replaces the earlier one. Time is virtual, so delays and time-outs are stepped through
// by hand.
constexpr const char* kCreate = CreateRoleSteps::kCreateCmd;
constexpr const char* kEnter = LogonBase::kEnterCmd;
constexpr const char* kSave = "main.logic_card_and_group.on_saveCardFighting";

// ---------------------------------------------------------------- the create reply

TEST_F(CreatePlayerTest, TheCreateReplyEntersOnlyOnceTheRoleExists) {
    struct Case {
        const char* name;
        Rule reply;
        // For the entering cases the expected toast is the failure of the enter step: the fixture
        // answers it with ERROR_NOT_EXISTED. That keeps the book on screen, so all cases can run
        // on one view.
        bool enters;
        std::string toast;
        double wait;  // seconds of virtual time before the outcome
    };
    const Case cases[] = {
        {"no state", Rule(Rule::Kind::Now, "", eng::Json::object()), true, CreateRoleSteps::kEnterFailed, 0},
        {"another state", Rule(Rule::Kind::Now, "", eng::Json{{"state", "1"}}), true, CreateRoleSteps::kEnterFailed, 0},
        {"name used", Rule(Rule::Kind::Now, "", eng::Json{{"state", "Used"}}), false, "L431", 0},
        {"made by an earlier request", Rule(Rule::Kind::Now, "ERROR_PLAYER_EXISTED"), true,
         CreateRoleSteps::kEnterFailed, 0},
        {"refused", Rule(Rule::Kind::Now, "NAME_FORBIDDEN"), false, "NAME_FORBIDDEN", 0},
        {"no answer", Rule(Rule::Kind::Never), false, "Client Time Out !", 60.5},
    };
    auto view = ShowBook();
    ASSERT_TRUE(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reply(kCreate, c.reply);
        // Requests pile up over the cases, so each case compares against the counts taken before
        // its own press.
        const size_t creates = Sent(kCreate), enters = Sent(kEnter);
        PressEnter(*view);
        ASSERT_TRUE(pump_until([&] { return Sent(kCreate) > creates; }));
        if (c.wait > 0) {
            // With a wait of 60.5 this stops at about 59.5 s, short of the request's 60000 ms
            // limit, with the mask still open; the extra second below crosses the limit.
            advance_seconds(c.wait - 1);
            EXPECT_FALSE(HasToast(c.toast)) << "before the time-out";
            EXPECT_EQ(OpenMasks(), 1u);
            advance_seconds(1);
        }
        ASSERT_TRUE(pump_until([&] { return HasToast(c.toast); })) << c.toast;
        EXPECT_EQ(Sent(kEnter) - enters, c.enters ? 1u : 0u);
        EXPECT_EQ(game.requests_for(kCreate).back()["options"], (eng::Json{{"timeoutMS", 60000}}));
        EXPECT_EQ(OpenMasks(), 0u);
        EXPECT_EQ(UIRoot::current(), view) << "the screen stays";
        // The toast fades out over 2.5 s; gone, it cannot pass for the next case's.
        advance_seconds(3);
        ASSERT_TRUE(Toasts().empty());
    }
}

// ---------------------------------------------------------------- entering after creation

TEST_F(CreatePlayerTest, EnteringSavesEveryOwnedCardThenForwardsToTheBeginnersMap) {
    auto view = ShowBook();
    ASSERT_TRUE(view);
    game.reply(kCreate, Rule(Rule::Kind::Now, "", eng::Json::object()));
    // The role is created but entering is refused. The server's text is shown, the mask closes and
    // the book stays, so the player can press again.
    game.reply(kEnter, Rule(Rule::Kind::Now, "GS_DOWN"));
    PressEnter(*view);
    ASSERT_TRUE(pump_until([] { return HasToast("GS_DOWN"); }));
    EXPECT_EQ(OpenMasks(), 0u);
    EXPECT_EQ(UIRoot::current(), view);

    // The second press repeats the whole sequence, create request included, this time with an
    // answer that holds two cards.
    game.reply(kEnter, Rule(Rule::Kind::Now, "", EnterAnswer({"pc1", "pc2"})));
    PressEnter(*view);
    ASSERT_TRUE(pump_until([] { return UIRoot::model()->cmd == AdventureView::Command && !UIRoot::loading(); }));
    // Both masks of the steps are closed, and the map view holds none: its map was refused.
    auto adventure = std::dynamic_pointer_cast<AdventureView>(UIRoot::current());
    ASSERT_TRUE(adventure);
    EXPECT_TRUE(AlertLoading::Instance()->OpenIds().empty());
    std::vector<std::string> saved;
    for (const auto& r : game.requests_for(kSave)) saved.push_back(r["data"].value("pcid", ""));
    // One save per card, in the order the enter answer lists them.
    EXPECT_EQ(saved, (Steps{"pc1", "pc2"}));
    for (const auto& r : game.requests_for(kSave)) EXPECT_EQ(r.value("needBack", ""), "0");
    // The saves go out before the map is asked for.
    const Steps cmds = Commands();
    // Both searches give the first match. Without any save, firstSave would be the end of the list
    // and the comparison would fail.
    const auto firstSave = std::find(cmds.begin(), cmds.end(), kSave);
    const auto map = std::find(cmds.begin(), cmds.end(), AdventureView::kMapDataCmd);
    EXPECT_LT(firstSave, map);
    // The parameter's type is checked first, as the forward passes a JSON object here, while the
    // main city step at the end of the file passes plain text.
    ASSERT_TRUE(UIRoot::model()->objParam.holds<eng::Json>());
    EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"isFromBattle", false}, {"mapId", 195}}));
    EXPECT_FALSE(FunctionUnlockManager::Instance().IsInit() && Sent(FunctionUnlockManager::kGmMiracleCmd) > 0)
        << "no unlock-all outside store review";
    // The book's scene went with the view.
    ASSERT_TRUE(pump_until([] { return eng::Scenes::find(CreatePlayerView::kBookAnchor) == nullptr; }));
}

TEST_F(CreatePlayerTest, InStoreReviewEverythingIsUnlockedBeforeTheEnterMaskCloses) {
    // The fixture's configuration already sets isIOSVerify to "1", so the platform is the part
    // this test has to switch.
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::IOS);
    auto view = ShowBook();
    ASSERT_TRUE(view);
    game.reply(kCreate, Rule(Rule::Kind::Now, "", eng::Json::object()));
    game.reply(kEnter, Rule(Rule::Kind::Now, "", EnterAnswer({"pc1"})));
    game.reply(FunctionUnlockManager::kGmMiracleCmd, Rule(Rule::Kind::Now, "", eng::Json{{"miracle", eng::Json::object()}}));
    game.reply(FunctionUnlockManager::kGmNanManCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    // The unlock-all goes out before the card saves, which follow the enter mask's close.
    const size_t before = game.requests().size();
    PressEnter(*view);
    ASSERT_TRUE(pump_until([&] { return UIRoot::model()->cmd == AdventureView::Command && !UIRoot::loading(); }));
    Steps after;
    const auto all = game.requests();
    // Looks only at what was sent since the press and leaves out the session's own traffic, which
    // could fall anywhere between the steps and upset the exact order.
    for (size_t i = before; i < all.size(); ++i)
        if (!testing_support::IsSessionTraffic(all[i].value("rpcCmd", ""))) after.push_back(all[i].value("rpcCmd", ""));
    // Guards the slice below, which would run past the end with fewer than five requests.
    ASSERT_GE(after.size(), 5u);
    EXPECT_EQ(Steps(after.begin(), after.begin() + 5),
              (Steps{kCreate, kEnter, FunctionUnlockManager::kGmMiracleCmd, FunctionUnlockManager::kGmNanManCmd, kSave}));
    // The platform is set through a static call, not on the fixture, so it is put back for the
    // tests that follow.
    ZRUtilPlatform::SetOSPlatform(ZROSPlatform::ANDROID);
}

// ---------------------------------------------------------------- the book

TEST_F(CreatePlayerTest, TheBookRevealsItsArrowsAtSixAndAHalfSecondsAndTurnsPageByPage) {
    // ShowBook is not used here because it already waits past the reveal, and this test needs to
    // look at both sides of that moment.
    UIRoot::Show(CreatePlayerView::Command);
    ASSERT_TRUE(pump_until([] { return Book() && !UIRoot::loading(); }));
    auto view = Book();
    ASSERT_TRUE(view->wrapper && view->wrapper1);
    // The two wrappers each have a GO_SelectPlayer: the first belongs to the page's texts, the
    // second to the overlay with the arrows. Both must appear together.
    eng::SceneObject& selection = *view->wrapper->GO_SelectPlayer;
    eng::SceneObject& arrows = *view->wrapper1->GO_SelectPlayer;
    EXPECT_EQ(view->camera_animator->state(), CreatePlayerView::kCameraState);
    EXPECT_EQ(view->wrapper->Text_title->text, "title1");
    // Brackets the delay: at 6.4 s both are still hidden, and 0.2 s later, at 6.6 s, both are
    // shown.
    advance_seconds(6.4);
    EXPECT_FALSE(selection.active_self());
    EXPECT_FALSE(arrows.active_self());
    advance_seconds(0.2);
    EXPECT_TRUE(selection.active_self());
    EXPECT_TRUE(arrows.active_self());
    eng::SceneObject& right = view->wrapper1->Btn_right->owner();
    eng::SceneObject& left = view->wrapper1->Btn_left->owner();
    EXPECT_TRUE(right.active_self());
    EXPECT_FALSE(left.active_self()) << "on the first page";

    // Forward: the paper turns, the page fades out, waits, is redrawn and fades in.
    view->wrapper1->Btn_right->on_click.invoke();
    EXPECT_EQ(view->book_Anim->state(), CreatePlayerView::kTurnForward);
    // The turn is sampled at 0.5, 0.9, 1.1 and 1.6 s. The page is invisible at 0.5, still has its
    // old text at 0.9, has the new text at 1.1 and is fully visible again at 1.6, so the text
    // changes only while nobody can see it.
    advance_seconds(0.5);
    EXPECT_NEAR(view->group->alpha, 0, 1e-3);
    advance_seconds(0.4);
    EXPECT_EQ(view->wrapper->Text_title->text, "title1");
    advance_seconds(0.2);
    EXPECT_EQ(view->wrapper->Text_title->text, "title2");
    EXPECT_EQ(view->wrapper->Text_desc4->text, "d2");
    advance_seconds(0.5);
    EXPECT_NEAR(view->group->alpha, 1, 1e-3);
    EXPECT_TRUE(left.active_self());
    view->wrapper1->Btn_right->on_click.invoke();
    // A full turn is over after 1.6 s, as traced above, so the page has settled before the next
    // press.
    advance_seconds(1.6);
    // The index counts from zero, so 2 is the last of the three roles.
    EXPECT_EQ(view->current, 2);
    EXPECT_FALSE(right.active_self()) << "on the last page";
    view->wrapper1->Btn_left->on_click.invoke();
    EXPECT_EQ(view->book_Anim->state(), CreatePlayerView::kTurnBackward);
    advance_seconds(1.6);
    EXPECT_EQ(view->wrapper->Text_title->text, "title2");

    // Out of the rows: only clamped, nothing plays.
    const size_t played = view->book_Anim->played_states().size();
    // Valid indexes are 0 to 2. From 7 the call only pulls the index back to 2 and does not turn
    // on from there.
    view->current = 7;
    view->TurnPage(false);
    EXPECT_EQ(view->current, 2);
    EXPECT_EQ(view->book_Anim->played_states().size(), played);

    // The page on display is the one created, and the overlay and paper stay.
    game.reply(kCreate, Rule(Rule::Kind::Now, "", eng::Json{{"state", "Used"}}));
    PressEnter(*view);
    ASSERT_TRUE(pump_until([&] { return Sent(kCreate) == 1; }));
    // The roles have the ids 11, 12 and 13, so index 2 sends 13. The book sends nothing but the
    // id, as text.
    EXPECT_EQ(game.requests_for(kCreate)[0]["data"], (eng::Json{{"id", "13"}}));
    EXPECT_TRUE(view->wrapper1->gameObject->active_self());
    EXPECT_TRUE(view->book_Anim->owner().active_self());
}

TEST_F(CreatePlayerTest, WithOneRoleBothArrowsStayHidden) {
    // Replaces the fixture's three roles with a single one, before the book is shown.
    OpenConfig(1);
    auto view = ShowBook();
    ASSERT_TRUE(view);
    // The arrows' parent is shown, so the reveal has happened and the arrows are hidden because
    // there is no other page, not because it is too early.
    EXPECT_TRUE(view->wrapper1->GO_SelectPlayer->active_self());
    EXPECT_FALSE(view->wrapper1->Btn_right->owner().active_self());
    EXPECT_FALSE(view->wrapper1->Btn_left->owner().active_self());
}

// ---------------------------------------------------------------- the hero list

class HeroPanelTest : public CreatePlayerTest {
protected:
    // Makes the panel from its template and calls OnSceneCreated by hand, so that callers get a
    // panel whose list is already filled. The controller must also be the one that inst() answers.
    std::shared_ptr<CreatePlayerSceneCtrl> MakePanel() {
        eng::Ref<eng::SceneObject> go =
            UIUtils::CreateGameObject(&panel->transform(), "BuildOut/ScenePrefabs/CreatePlayerScene/CreatePlayerScene");
        auto ctrl = HotGameObjectExt::GetHotComponent<CreatePlayerSceneCtrl>(*go);
        EXPECT_EQ(CreatePlayerSceneCtrl::inst(), ctrl);
        ctrl->OnSceneCreated();
        return ctrl;
    }
    // Returns every selected id, not just the first, so a comparison with a one-element list also
    // proves that the other items are unselected.
    static std::vector<int> Selected(const CreatePlayerSceneCtrl& ctrl) {
        std::vector<int> out;
        for (const auto& [id, item] : ctrl.dicHeroForChoice)
            if (item->goSelected->active_self()) out.push_back(id);
        return out;
    }
};

TEST_F(HeroPanelTest, TheListHoldsEveryRoleAndATapSelectsItsFigure) {
    auto ctrl = MakePanel();
    ASSERT_EQ(ctrl->dicHeroForChoice.size(), 3u);
    EXPECT_EQ(ctrl->cardModelDic.size(), 3u);
    // The models are keyed by the id as text, the list items by the id as a number. The pcid is
    // empty since no such card is owned yet.
    EXPECT_TRUE(ctrl->cardModelDic["12"]->pcid.empty());
    const auto& item = *ctrl->dicHeroForChoice[12];
    EXPECT_EQ(item.faceId, 12);
    EXPECT_EQ(item.pawnId, 1);
    EXPECT_EQ(item.imgName, "h2");
    // The first role is selected without a tap.
    EXPECT_EQ(Selected(*ctrl), std::vector<int>{11});
    EXPECT_EQ(ctrl->curSelectedStaticId, 11);
    // The list's container is as high as its three items.
    EXPECT_FLOAT_EQ(ctrl->goHeroes->transform().parent()->owner().get<eng::LayoutRect>()->size_delta().y, 360);

    ctrl->dicHeroForChoice[13]->OnClick();
    EXPECT_EQ(Selected(*ctrl), std::vector<int>{13});
    // The figure's picture arrives some time after the tap, hence the wait. Its name is built on
    // the role's image name, h3 for role 13.
    ASSERT_TRUE(pump_until([&] { return ctrl->imgHeroFigure->texture && ctrl->imgHeroFigure->texture->name() == "hero_fg_h3"; }));
}

TEST_F(HeroPanelTest, TheNameCheckCountsUtf16UnitsAndTheCreateSendsTheTrimmedName) {
    auto ctrl = MakePanel();
    // Seven units are allowed and eight are too many. A character of four UTF-8 bytes takes two
    // UTF-16 units, so three of them count 6 and pass, while four count 8 and are refused although
    // they are only four characters.
    const std::pair<std::string, std::string> cases[] = {
        {"", "L432"},
        {"一二三四五六七", ""},
        {"一二三四五六七八", "L433"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", ""},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "L433"},
    };
    for (const auto& [name, toast] : cases) {
        SCOPED_TRACE(name);
        // Toasts of earlier names may still be on screen, so an accepted name is checked by the
        // count staying the same and not by an empty list.
        const size_t toasts = Toasts().size();
        EXPECT_EQ(ctrl->CheckNameRight(name), toast.empty());
        if (!toast.empty()) {
            EXPECT_TRUE(HasToast(toast));
        } else {
            EXPECT_EQ(Toasts().size(), toasts);
        }
    }
    // Blanks are trimmed first, so they are an empty name; nothing is sent.
    ctrl->inputName->set_text("  \xE3\x80\x80 ");
    advance_seconds(2);
    ctrl->OnClickCreatePlayer();
    EXPECT_TRUE(HasToast("L432"));

    game.reply(CreatePlayerSceneCtrl::kRandomNameCmd, Rule(Rule::Kind::Now, "", eng::Json{{"name", "赵云"}}));
    ctrl->OnClickRandomName();
    ASSERT_TRUE(pump_until([&] { return ctrl->inputName->text() == "赵云"; }));
    EXPECT_EQ(game.requests_for(CreatePlayerSceneCtrl::kRandomNameCmd)[0]["data"], eng::Json::object());

    // Picks role 12, whose values fill the request checked below.
    ctrl->OnClickHero(12);
    ctrl->inputName->set_text(" 赵云 ");
    game.reply(kCreate, Rule(Rule::Kind::Now, "", eng::Json{{"state", "Used"}}));
    ctrl->OnClickCreatePlayer();
    ASSERT_TRUE(pump_until([&] { return HasToast("L431"); }));
    // One create request in total, so the attempt with the blank name sent none.
    ASSERT_EQ(Sent(kCreate), 1u);
    // Unlike the book, the list sends the role's face, card and sex along with the typed name,
    // here without its outer spaces.
    EXPECT_EQ(game.requests_for(kCreate)[0]["data"],
              (eng::Json{{"faceId", "cs12"}, {"nickName", "赵云"}, {"initCardId", 1001}, {"Sex", 2}}));
    EXPECT_EQ(Sent(kEnter), 0u);
    EXPECT_EQ(OpenMasks(), 0u);
}

TEST_F(HeroPanelTest, TheMainSceneStepSetsThePageCookiesAndForwardsFromTheLogon) {
    // The main city's scene and the replies it asks for are prepared first, so that the forward
    // can finish loading.
    testing_support::maincity_templates::WriteMainCityScene(device_root / "Resources");
    game.reply("main.logic_main_city.on_getMainCityScene",
               Rule(Rule::Kind::Now, "", eng::Json{{"playerMainCityData", {{"buildings", eng::Json::object()}}}}));
    game.reply("main.logic_adv_miracle_building.On_miracle_building_reddot",
               Rule(Rule::Kind::Now, "", eng::Json{{"reddot", false}}));
    // A player exists, so the private cookies are open.
    game.reply(kEnter, Rule(Rule::Kind::Now, "", EnterAnswer({})));
    // Enters through the platform directly, without creating a role. The flag is captured by
    // reference and stays in scope until the wait below is over.
    bool entered = false;
    Platform()->EnterGame([&](bool ok) { entered = ok; }, nullptr);
    ASSERT_TRUE(pump_until([&] { return entered; }));
    auto ctrl = MakePanel();
    ctrl->GotoMainScene();
    // Read right after the call, before the scene has loaded, so the cookies have to be written
    // before the forward completes. Comparing with an optional tells a missing cookie from an
    // empty one.
    EXPECT_EQ(Cookie::GetPrivate("lastStageId"), std::optional<std::string>("-2"));
    EXPECT_EQ(Cookie::GetPrivate("lastPage"), std::optional<std::string>("0"));
    ASSERT_TRUE(pump_until([] { return UIRoot::model()->cmd == "MainCity" && !UIRoot::loading(); }));
    ASSERT_TRUE(UIRoot::model()->objParam.holds<std::string>());
    EXPECT_EQ(UIRoot::model()->objParam.get<std::string>(), "FromLogOn");
}

}  // namespace
