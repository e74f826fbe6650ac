// The card-draw screen against the real game server: the pack list and its
// groups, the cats and the middle cat, the draw reply in its order, the draw
// scene with the shell and the coins, the reveal queue and the display, and
// what hiding gives back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "framework/CallRecord.h"
#include "modes/collection/carddraw/DivinationCardBoxCtrl.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "modes/ModeViews.h"
#include "modes/collection/carddraw/DivinationView.h"
#include "services/guidance/GuidanceConfigData.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/modes/collection/carddraw/carddraw_fixture.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/UIButton.h"

namespace {

using carddraw_testing::CardDrawTest;
using carddraw_testing::Rule;
using View = DivinationView;
// The tests pass this frame length to step, so n frames are n/45 s: 34 frames make 0.756 s.
constexpr float kDivinationFrame = 1.0f / 45;

// Enter brings the screen up with its two groups, Draw clicks and sets the answer, and Pointer
// works the shell. Static and singleton state outlives a test, so SetUp resets drawCards and
// TearDown empties the guidance stack. drawCards is 0 before a draw, 1 while one runs and 2 when
// it is over.
class DivinationViewTest : public CardDrawTest {
protected:
    void SetUp() override {
        CardDrawTest::SetUp();
        testing_support::RegisterDrawScene();
        // The standing answer for each entry; the test of a late list replaces it.
        peer.reply(View::kPackListCmd, Rule(Rule::Kind::Now, "", Packs()));
        View::drawCards = 0;
        // A view to come back to.
        UIRoot::Forward(DomainView::Command);
        // The first view has to be fully in place before a test moves on to the draw screen, as
        // Return goes back to it.
        EXPECT_TRUE(pump_until_frozen([] { return UIRoot::current() && !UIRoot::loading(); }));
    }
    void TearDown() override {
        // The manager is a singleton, so steps left on its stack would carry over into the next
        // test.
        GuidanceSystemManager::Instance().GuidanceStepStack.clear();
        CardDrawTest::TearDown();
    }
    // Pack "1" is first in the list but second by position, so the two orders differ and a test
    // can tell which one the code follows.
    static eng::Json Packs() {
        return {{"dataList",
                 {Pack({{"position", 2}}), Pack({{"id", "2"}, {"position", 1}, {"name", "黑猫"}, {"img", "b1;b10"}})}}};
    }
    // The reply of a granted draw of `records`, the pack's counters moved on.
    static eng::Json Granted(const std::vector<std::string>& records) {
        // The counters and times differ from the zeros in Pack, so a test can see whether the
        // selected pack took them over. checkEnoughState 1 grants the draw, 0 refuses it.
        return {{"checkEnoughState", 1},    {"awardGetRecord", records}, {"onceFreeCountToday", 3},
                {"tenFreeCountToday", 4},   {"lastOnceFreeChouKaTime", 500}, {"lastTenFreeChouKaTime", 600},
                {"addRes", eng::Json::object()}};
    }
    // Null while another view is on top, so callers check it before use.
    std::shared_ptr<View> Screen() const { return std::dynamic_pointer_cast<View>(UIRoot::current()); }
    // The screen entered through the view stack with its pack list answered.
    std::shared_ptr<View> Enter() {
        UIRoot::Forward(View::Command);
        // The order of the conditions matters: Screen() is tested before it is dereferenced. The
        // two groups show that the pack list has been answered and built.
        EXPECT_TRUE(pump_until_frozen([this] { return Screen() && !UIRoot::loading() && Screen()->BtnGroups().size() == 2; }))
            << Errors();
        return Screen();
    }
    std::string Errors() const {
        std::string out;
        // The fixture's UI root has no click effect, and the view to come back
        // to no template here; neither is the screen's.
        for (const auto& t : log->texts(eng::LogLevel::Error))
            if (t.find("UIScreenEffect") == std::string::npos && t.find("DomainView") == std::string::npos)
                out += t + "\n";
        return out;
    }
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (AlertBoxMini* t : AlertBoxMini::Instances())
            if (t->labelText) out.push_back(t->labelText->text);
        return out;
    }
    static bool SceneLoaded() {
        for (eng::Scene* s : eng::Scenes::loaded())
            if (s->name() == View::kScene) return true;
        return false;
    }
    // Null when the lantern has no material, so the tests assert on it before they ask for its
    // name.
    static eng::Texture* Lantern(eng::Animator* cat) {
        auto* mesh = cat->owner().transform().find("denglong")->owner().get_in_children<eng::SkinnedMeshRenderer>(true);
        return mesh->material() ? mesh->material()->main_texture.get() : nullptr;
    }
    // A draw of `kind` answered by `reply`, waited for until the draw scene is up.
    void Draw(View& screen, DivinationType kind, const eng::Json& reply) {
        // The answer serves one draw only, so a test can give its next draw another one. Nothing
        // is pumped here: the reply is still to come on return, and each caller waits for the
        // effect it needs.
        peer.reply_once(View::kDrawCmd, Rule(Rule::Kind::Now, "", reply));
        if (kind == DivinationType::Once) screen.OnClickOenTime();
        else screen.OnClickTenTime();
        // The click itself marks the draw as running, before a reply has been handled.
        EXPECT_EQ(View::drawCards, 1);
    }
    // A press or release on the shell's own button.
    static void Pointer(const UIWrapper::UIWrapper_DivinationScene& w, eng::EventTriggerType kind) {
        eng::PointerEventData data;
        // The event goes straight to the long-press handler with empty pointer data, so no
        // position or hit test is involved.
        w.Btn_TurtleShell->owner().get<UIButtonLongPress>()->on_pointer_event(kind, data);
    }
};

TEST_F(DivinationViewTest, ThePackListBuildsTheGroupsInPlaceAndSelectsPackOne) {
    const int before = eng::RenderTexture::live_temporary_count();
    auto screen = Enter();
    ASSERT_TRUE(screen);
    auto& w = *screen->Wrapper();
    // Three textures are taken: one for each of the two cats and one for the middle cat.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), before + 3);
    ASSERT_TRUE(screen->Cat1Texture() && screen->MiddleCatTexture());
    EXPECT_EQ(screen->Cat1Texture()->width(), 700);
    EXPECT_EQ(screen->Cat1Texture()->height(), 1090);
    EXPECT_EQ(screen->Cat1Texture()->depth(), 16);
    EXPECT_EQ(screen->Cat2Texture()->depth(), 16);
    EXPECT_EQ(screen->MiddleCatTexture()->width(), 1180);
    EXPECT_EQ(screen->MiddleCatTexture()->height(), 740);
    EXPECT_EQ(screen->MiddleCatTexture()->depth(), 0);
    EXPECT_EQ(screen->MiddleCatTexture()->format(), eng::RenderTextureFormat::ARGB32);
    // The image takes the size of its texture, so the middle cat is drawn one to one and not
    // stretched.
    EXPECT_EQ(w.RawImage_MiddleCat->owner().get<eng::LayoutRect>()->size_delta(), (eng::Vec2{1180, 740}));
    EXPECT_EQ(screen->RedPointList, (std::vector<eng::Ref<eng::SceneObject>>{w.GO_cat1RedPoint, w.GO_cat2RedPoint}));
    EXPECT_FALSE(w.GO_DivinationAnimPanle->active_self());

    // Pack "2" comes first by position; each group is named by its entry.
    eng::Transform& container = w.GO_BtnContainer->transform();
    ASSERT_EQ(container.child_count(), 2u);
    // The number in the name is the index in the reply, not the place on the screen. Pack "2" is
    // entry 1 with position 1, so Group1 stands first.
    EXPECT_EQ(container.child(0).owner().name(), "DivinationTurtleBtnGroup1");
    EXPECT_EQ(container.child(1).owner().name(), "DivinationTurtleBtnGroup0");
    EXPECT_EQ(container.local_position(), View::kBtnContainerPos);
    ASSERT_TRUE(screen->SelectedPack());
    // Pack "1" is selected by its id although it stands second in the container.
    EXPECT_EQ(screen->SelectedPack()->BagId(), "1");
    EXPECT_TRUE(screen->CatToggles()[0]->is_on());
    EXPECT_TRUE(screen->Cat1()->get_bool("isSelected"));
    EXPECT_FALSE(screen->Cat2()->get_bool("isSelected"));
    EXPECT_TRUE(w.GO_Cat1LightEffect->active_self());
    EXPECT_FALSE(w.GO_Cat2LightEffect->active_self());
    EXPECT_EQ(screen->Cat1()->owner().get_in_children<eng::Text>(true)->text, "黄猫");
    EXPECT_EQ(screen->Cat2()->owner().get_in_children<eng::Text>(true)->text, "黑猫");
    ASSERT_TRUE(Lantern(screen->Cat1()) && Lantern(screen->Cat2()));
    EXPECT_EQ(Lantern(screen->Cat1())->name(), "Lanterns_On");
    EXPECT_EQ(Lantern(screen->Cat2())->name(), "Lanterns_Off");
    EXPECT_EQ(Errors(), "");

    // Cat 2's toggle slides to pack "2" along the template's curve, the middle
    // cat walks down and the cloud goes 1.3 s in.
    screen->CatToggles()[1]->set_is_on(true);
    // The selection changes with the toggle, before the container has moved at all.
    EXPECT_EQ(screen->SelectedPack()->BagId(), "2");
    EXPECT_FALSE(w.GO_StarEffect->active_self());
    step(34, kDivinationFrame);  // 0.756 s
    // The slide runs from -1078 to 1028 in about 1.5 s. A quarter of the 2106 units is 526.5, so
    // the container should be near -551.5 at half time.
    EXPECT_NEAR(container.local_position().x, -1078 + (1028 + 1078) * 0.25f, 30) << "eased: a quarter at half time";
    step(24, kDivinationFrame);  // 1.29 s
    // 58 frames in, just short of the 1.3 s; two frames later the cloud must be gone. The pair
    // brackets the moment.
    EXPECT_TRUE(w.GO_CloudEffect->active_self());
    step(2, kDivinationFrame);  // 1.33 s
    EXPECT_FALSE(w.GO_CloudEffect->active_self());
    step(10, kDivinationFrame);  // 1.56 s
    // 70 frames since the toggle, past the end of the slide, so the target is compared without a
    // margin.
    EXPECT_FLOAT_EQ(container.local_position().x, 1028);
    step(25, kDivinationFrame);
    EXPECT_EQ(screen->MiddleCatObject()->transform().local_position(), View::kMiddleCatDown);
    EXPECT_EQ(Lantern(screen->Cat2())->name(), "Lanterns_On");
    // Cat 1's toggle, still on, switched off: any change selects its pack;
    // the cloud at once, the star on arrival.
    screen->CatToggles()[0]->set_is_on(false);
    EXPECT_EQ(screen->SelectedPack()->BagId(), "1");
    EXPECT_TRUE(w.GO_CloudEffect->active_self());
    // 92 frames are 2.04 s, long enough for the slide back and the middle cat's walk up.
    step(92, kDivinationFrame);
    EXPECT_EQ(screen->MiddleCatObject()->transform().local_position(), View::kMiddleCatUp);
    EXPECT_TRUE(w.GO_StarEffect->active_self());

    // Leaving gives the textures back and takes the groups.
    UIRoot::Return();
    ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading(); }));
    // The count is back at its value from before the entry, so all three textures were released.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), before);
}

TEST_F(DivinationViewTest, AToggleAlreadyOnStillSelectsPackOneAndShowingAgainRebuildsTheGroups) {
    // The template's cat-1 toggle starts on: no change to hear, pack "1" all the same.
    std::string text = testing_support::award_templates::TemplateText(testing_support::carddraw_templates::DivinationScene());
    const std::string off = "\"is_on\":false";
    // Guards the replace below: with npos as its position, std::string::replace would throw.
    ASSERT_NE(text.find(off), std::string::npos);
    // Only the first match is changed, which is the toggle of cat 1.
    text.replace(text.find(off), off.size(), "\"is_on\":true");
    // Overwrites the template that the fixture wrote, and has to do so before Enter loads it.
    testing_support::award_templates::WriteFile(
        device_root / "Resources" / "BuildOut/ScenePrefabs/Divination/DivinationScene.prefab", text);
    auto first = Enter();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->SelectedPack()->BagId(), "1");
    EXPECT_TRUE(first->Cat1()->get_bool("isSelected"));
    EXPECT_TRUE(first->Wrapper()->GO_Cat1LightEffect->active_self());
    // Kept for comparison with the second showing: the same group there would mean it was reused
    // and not built again.
    const auto firstGroup = first->BtnGroups().at("1");
    UIRoot::Return();
    ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading(); }));
    EXPECT_TRUE(first->BtnGroups().empty()) << "hiding takes the groups";

    auto second = Enter();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->SelectedPack()->BagId(), "1");
    EXPECT_NE(second->BtnGroups().at("1"), firstGroup);
    // Two children and not four: the groups of the first showing have left the container.
    EXPECT_EQ(second->Wrapper()->GO_BtnContainer->transform().child_count(), 2u);
    EXPECT_EQ(peer.requests_for(View::kPackListCmd).size(), 2u);
    UIRoot::Return();
    ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading(); }));

    // A list that arrives after the screen hid builds nothing.
    peer.reply(View::kPackListCmd, Rule(Rule::Kind::Later, "", Packs()));
    UIRoot::Forward(View::Command);
    // Enter cannot be used here, since it waits for groups that must not come. The third request,
    // after those of the two earlier entries, shows that the screen has asked.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(View::kPackListCmd).size() == 3; }));
    auto third = Screen();
    ASSERT_TRUE(third);
    UIRoot::Return();
    ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading(); }));
    peer.release_later(1);
    // The condition is false on purpose: it pumps for the full 0.3 s so that the late list has
    // time to arrive, and the result is not needed.
    pump_until_frozen([] { return false; }, 0.3);
    EXPECT_TRUE(third->BtnGroups().empty());
    EXPECT_EQ(Errors(), "");
}

TEST_F(DivinationViewTest, TheTutorialStepFortyIsDroppedOnlyForAPlayerWithTwoCards) {
    auto& guidance = GuidanceSystemManager::Instance();
    for (const bool twoCards : {false, true}) {
        // The cards stay from one pass to the next, so the loop goes by the count and not by i: it
        // adds until the wanted number is really there.
        SCOPED_TRACE(twoCards ? "two cards" : "one card");
        // One owned card, then two.
        for (int i = 0; static_cast<int>(cards->dicAllCards().Count()) < (twoCards ? 2 : 1); ++i)
            cards->AddCard(Card("own" + std::to_string(i)), false);
        ASSERT_EQ(cards->dicAllCards().Count(), twoCards ? 2 : 1);
        // The last element is the top of the stack. Step 40 lies on step 7, so dropping it brings
        // up 7.
        guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(7, "Other"),
                                      std::make_shared<GuidanceConfigData>(40, "Other")};
        auto screen = Enter();
        ASSERT_TRUE(screen);
        EXPECT_EQ(guidance.TopStepId(), twoCards ? 7 : 40);
        UIRoot::Return();
        ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading(); }));
    }
}

TEST_F(DivinationViewTest, ARefusedOrFailedDrawEndsTheDrawWithAToast) {
    auto screen = Enter();
    ASSERT_TRUE(screen);
    auto& guidance = GuidanceSystemManager::Instance();
    // Pushed after the entry, so it is the end of the refused draw that has to show the step.
    guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(41, View::kGuidancePoint,
                                                                       HighLightContentType::SpecialScene)};
    Draw(*screen, DivinationType::Once, eng::Json{{"checkEnoughState", 0}});
    ASSERT_TRUE(pump_until_frozen([] { return View::drawCards == 2; }));
    // "127" is the language id, as the fixture's lookup gives the key back for it.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"127"});
    EXPECT_FALSE(SceneLoaded());
    ASSERT_TRUE(guidance.CurGuidanceCtrl) << "step 41 shown on the screen";
    // A refusal must leave the counters alone, so the badge is not refreshed.
    EXPECT_EQ(zr_calls::Count("ChoukaNode.RefreshChoukaBag"), 0);
    guidance.GuidanceStepStack.clear();

    // This time the request itself fails, with an error text in place of data. Draw sets only
    // replies without an error, so the click is made by hand.
    peer.reply_once(View::kDrawCmd, Rule(Rule::Kind::Now, "没钱"));
    screen->OnClickTenTime();
    // Back from 2 to 1, which keeps the wait below from being satisfied by the end of the first
    // draw.
    EXPECT_EQ(View::drawCards, 1);
    ASSERT_TRUE(pump_until_frozen([] { return View::drawCards == 2; }));
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "没钱"));
    // The last toast is read because the one from the refusal may still be up.
    EXPECT_EQ(Toasts().back(), "没钱");
    const auto sent = peer.requests_for(View::kDrawCmd);
    ASSERT_EQ(sent.size(), 2u);
    // chouKaTypeId is 0 for the single draw and 1 for the ten-draw.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"bagId", "1"}, {"chouKaTypeId", 0}}));
    EXPECT_EQ(sent[1]["data"], (eng::Json{{"bagId", "1"}, {"chouKaTypeId", 1}}));
}

TEST_F(DivinationViewTest, AGrantedDrawPlaysTheSceneShellCoinsRevealAndDisplayInOrder) {
    auto screen = Enter();
    ASSERT_TRUE(screen);
    auto& w = *screen->Wrapper();
    // The fourth field is the card's own state: 0 for 1001, which is owned, none for 1002, 1 for
    // 1003. Three records from a ten-draw also separate what goes by the kind of draw from what
    // goes by the number of records.
    const std::vector<std::string> records = {"card,1001,1,0", "card,1002,1", "card,1003,1,1"};
    Draw(*screen, DivinationType::Ten, Granted(records));
    ASSERT_TRUE(pump_until_frozen([&] { return screen->DrawnCount() == 3; }));
    // The badge saw the record before its counters changed.
    ASSERT_EQ(zr_calls::Count("ChoukaNode.RefreshChoukaBag"), 1);
    const eng::Json seen = zr_calls::LastArgs("ChoukaNode.RefreshChoukaBag");
    // The old count, 0, comes together with the new time, 500: the badge is told before the pack's
    // own counters move on to 3.
    EXPECT_EQ(seen["onceFreeCountToday"], 0);
    EXPECT_EQ(seen["newLastOnceFreeChouKaTime"], 500);
    EXPECT_EQ(screen->SelectedPack()->OnceFreeCountToday(), 3);
    EXPECT_EQ(screen->SelectedPack()->LastTenFreeChouKaTime(), 600);
    EXPECT_FALSE(w.GO_DivinationAnimPanle->active_self());

    // The scene loads on the next frame; the camera plays its flight through.
    step(1, kDivinationFrame);
    ASSERT_TRUE(SceneLoaded());
    EXPECT_EQ(eng::Scenes::active().name(), View::kScene);
    EXPECT_FALSE(w.GO_MainContent->active_self());
    EXPECT_FLOAT_EQ(w.GO_Cat1->transform().local_position().y, View::kCatLift);
    ASSERT_TRUE(screen->ShellImage());
    EXPECT_EQ(screen->ShellImage()->sprite->name(), "btn10s") << "the ten-draw sprite for three records";
    // 30 frames are 0.67 s, enough for the camera's first flight; the tip and the panel appear
    // only after it.
    step(30, kDivinationFrame);
    ASSERT_TRUE(w.GO_CatTips->active_self());
    EXPECT_TRUE(w.GO_DivinationAnimPanle->active_self());
    EXPECT_EQ(w.Text_CatTips->text, "457");

    // A tap of 0.3 s releases the draw 1 s after the press.
    Pointer(w, eng::EventTriggerType::PointerDown);
    EXPECT_EQ(w.Text_CatTips->text, "458");
    EXPECT_TRUE(w.GO_TruthleShellShakeAnim->get_in_children<eng::Animator>(true)->get_bool("startShake"));
    // 13 frames are 0.29 s, so the finger is up long before the 1 s timer runs out.
    step(13, kDivinationFrame);
    Pointer(w, eng::EventTriggerType::PointerUp);
    // Letting go early does not stop the shaking; the draw waits for the timer that the press
    // started.
    EXPECT_TRUE(w.GO_TruthleShellShakeAnim->get_in_children<eng::Animator>(true)->get_bool("startShake"));
    // With the 13 frames before, 43 have passed since the press, and three more make 46. The coins
    // must come between the two, at 1 s.
    step(30, kDivinationFrame);  // 0.96 s
    EXPECT_FALSE(screen->CoinOne()->owner().active_self());
    step(3, kDivinationFrame);  // 1.02 s
    EXPECT_TRUE(screen->CoinOne()->owner().active_self()) << "three records: the single spatter";
    EXPECT_FALSE(screen->CoinTen()->owner().active_self());
    EXPECT_FALSE(w.Btn_TurtleShell->owner().active_self());
    EXPECT_EQ(w.Btn_TurtleShell->owner().transform().local_position(), View::kShellParked);

    // The second flight starts the ten clip's length less 2 s later.
    const auto Flights = [&] { return screen->CameraAnim()->played_states(); };
    // Counted from the coins. The flight must start between 43 and 46 frames, about 1 s, and that
    // wait follows the ten clip although the single spatter was shown.
    step(43, kDivinationFrame);  // 0.96 s
    EXPECT_TRUE(Flights().empty());
    step(3, kDivinationFrame);
    EXPECT_EQ(Flights(), std::vector<std::string>{View::kCameraState2});
    step(30, kDivinationFrame);
    // Played through: the screen is back, the scene goes.
    EXPECT_FLOAT_EQ(w.GO_Cat1->transform().local_position().y, 0);
    EXPECT_TRUE(w.GO_MainContent->active_self());
    EXPECT_FALSE(w.GO_DivinationAnimPanle->active_self());
    // Two more frames for the unload, which is not done at the moment the screen comes back.
    step(2, kDivinationFrame);
    EXPECT_FALSE(SceneLoaded());

    // The reveal: one pop-up per record in order (a record without its own
    // state is new), then the display with all three.
    std::vector<int> revealed;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pump_until_frozen([&] { return DivinationInfoAlertCtrl::_ins() != nullptr; })) << i;
        auto alert = DivinationInfoAlertCtrl::_ins();
        revealed.push_back(alert->card->CampCardId());
        EXPECT_EQ(alert->ownState, i == 0 ? CardOwnedState::CARD_OWN_STATE_YES : CardOwnedState::CARD_OWN_STATE_NO);
        // The record on show is still in the queue while its pop-up is open, so the sizes seen are
        // 3, 2 and 1.
        EXPECT_EQ(screen->QueuedRecords().size(), static_cast<size_t>(3 - i));
        // Closing the pop-up is what brings on the next record, and after the last one the
        // display.
        alert->Destroy();
        step(1, kDivinationFrame);
    }
    EXPECT_EQ(revealed, (std::vector<int>{1001, 1002, 1003}));
    ASSERT_TRUE(screen->AwardDisplay());
    EXPECT_FALSE(screen->AwardDisplay()->IsDanChou());
    EXPECT_EQ(screen->AwardDisplay()->Boxes().size(), 3u);
    // The draw still counts as running while the display is open.
    EXPECT_EQ(View::drawCards, 1);

    // Again from the display: the open display goes at once when the reply comes.
    auto display = screen->AwardDisplay();
    // A refusal is enough here: the old display has to go when the reply comes, whether or not the
    // draw is granted.
    Draw(*screen, DivinationType::Ten, eng::Json{{"checkEnoughState", 0}});
    ASSERT_TRUE(pump_until_frozen([] { return View::drawCards == 2; }));
    EXPECT_TRUE(IsNone(display));
}

TEST_F(DivinationViewTest, AHoldReleasesAtItsEndTenRecordsSpatterTenAndSkipOpensTheDisplayAtOnce) {
    auto screen = Enter();
    ASSERT_TRUE(screen);
    auto& w = *screen->Wrapper();
    std::vector<std::string> records;
    // Record 4 has only its kind and no card id, so it counts towards the ten records but cannot
    // become a box.
    for (int i = 0; i < 10; ++i) records.push_back(i == 4 ? "card" : "card,1002,1,1");
    Draw(*screen, DivinationType::Ten, Granted(records));
    // The camera's animator exists only once the draw scene is up, so this waits for the scene.
    ASSERT_TRUE(pump_until_frozen([&] { return screen->CameraAnim() != nullptr; })) << Errors();
    step(30, kDivinationFrame);
    ASSERT_TRUE(w.GO_CatTips->active_self());

    // Held: the press timer finds the shell still pressed and leaves it.
    Pointer(w, eng::EventTriggerType::PointerDown);
    // 135 frames reach far beyond the 1 s timer that releases a short tap.
    step(135, kDivinationFrame);  // 3 s
    EXPECT_FALSE(screen->CoinTen()->owner().active_self()) << "a hold waits for its release";
    Pointer(w, eng::EventTriggerType::PointerUp);
    // No frame is stepped after the release: the coins must be out within the event itself.
    EXPECT_TRUE(screen->CoinTen()->owner().active_self());
    EXPECT_FALSE(screen->CoinOne()->owner().active_self());
    // 90 frames are 2 s, which covers the wait after the coins and the second flight.
    step(90, kDivinationFrame);
    ASSERT_TRUE(pump_until_frozen([&] { return DivinationInfoAlertCtrl::_ins() != nullptr; }));

    // Skip in the first pop-up: the display at once with all ten, the short
    // record in its box list left out.
    DivinationInfoAlertCtrl::_ins()->SkipBtn->press();
    ASSERT_TRUE(pump_until_frozen([&] { return screen->AwardDisplay() != nullptr; }));
    // Skipping empties the queue in one go, so no further pop-up follows.
    EXPECT_TRUE(screen->QueuedRecords().empty());
    // Ten records less the short one, which is named in the error log.
    EXPECT_EQ(screen->AwardDisplay()->Boxes().size(), 9u);
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "\"card\""));
}

TEST_F(DivinationViewTest, OneRecordShowsTheSingleSpriteAndTheSceneLeavesWhenTheScreenHides) {
    const int before = eng::RenderTexture::live_temporary_count();
    auto screen = Enter();
    ASSERT_TRUE(screen);
    Draw(*screen, DivinationType::Once, Granted({"card,1001,1,1"}));
    ASSERT_TRUE(pump_until_frozen([&] { return screen->ShellImage() != nullptr; }));
    EXPECT_EQ(screen->ShellImage()->sprite->name(), "btn1s");
    ASSERT_TRUE(SceneLoaded());
    // The screen is left in the middle of the draw, with the shell still waiting, so hiding has to
    // clear the scene away itself.
    UIRoot::Return();
    ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading(); }));
    step(2, kDivinationFrame);
    EXPECT_FALSE(SceneLoaded());
    // The textures come back here too, although the draw did not run to its end.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), before);
}

}  // namespace

namespace {

TEST_F(DivinationViewTest, TheTutorialStepHighlightsPackOnesSingleDrawAndAClickDrawsAndFinishesIt) {
    auto screen = Enter();
    ASSERT_TRUE(screen);
    auto& guidance = GuidanceSystemManager::Instance();
    guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(41, View::kGuidancePoint,
                                                                       HighLightContentType::SpecialScene)};
    // The request goes out but gets no answer, so neither a toast nor the draw scene can interfere
    // with the checks.
    peer.reply(View::kDrawCmd, Rule(Rule::Kind::Never));
    guidance.ShowGuidance(View::kGuidancePoint);
    ASSERT_TRUE(guidance.CurGuidanceCtrl);
    ASSERT_TRUE(guidance.CurGuidanceCtrl->SpotClickArea);
    // Pressing the highlighted area stands in for the click on pack "1"'s own button and has to
    // run its action.
    guidance.CurGuidanceCtrl->SpotClickArea->press();
    EXPECT_EQ(zr_calls::Count("DivinationView.OnClickOenTime"), 1) << "the group's single draw ran";
    // Checked before any pumping: the step is finished by the click and does not wait for the
    // draw's reply.
    EXPECT_TRUE(guidance.GuidanceStackIsEmpty()) << "the step is reported finished";
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(View::kDrawCmd).size() == 1; }));
    EXPECT_EQ(peer.requests_for(View::kDrawCmd)[0]["data"], (eng::Json{{"bagId", "1"}, {"chouKaTypeId", 0}}));
}

}  // namespace
