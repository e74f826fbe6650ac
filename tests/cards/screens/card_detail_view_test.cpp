// The card detail view against the real game server: paging, tabs gated by
// unlocks, the unlock highlight and its mask, the feedback of card changes,
// the exit; and its hero page: the upgrade section, clicks, holds, the press
// tip and the attribute detail popup; its star break and pawn pages, and a
// card taking a break, a star and a pawn level through the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/CardArmyAttribute.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModelForm.h"
#include "cards/CardPawnModel.h"
#include "cards/collection/CardSplitScene.h"
#include "cards/screens/UpgradeCardLevelDialog.h"
#include "cards/screens/CardDetailView.h"
#include "cards/screens/CardPropBtnBreakNewPageCtrl.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/CardPropBtnHeroPawnDetailPageCtrl.h"
#include "cards/screens/ModelViewers.h"
#include "cards/screens/PropertyItems.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "data/Cookie.h"
#include "data/LogicCache.h"
#include "engine/audio.h"
#include "flow/core/Flow.h"
#include "framework/HotGameObjectExt.h"
#include "player/PlayerModule.h"
#include "player/ResourceData.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/cards/screens/card_detail_fixture.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/support/announced_points.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/deck_templates.h"
#include "tests/support/flow_templates.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

using card_testing::CardDetailTest;
using card_testing::CardScreensTest;
using card_testing::kRefresh;
using card_testing::kTotal;
using card_testing::Rule;
namespace tpl = testing_support::award_templates;

// The command of a hero level-up. Tests script the peer's answer under this name and count the
// requests that reached it.
constexpr const char* kUpgrade = "main.logic_upGrade.on_heroUpgradeInUpdateDiolag";

// ---------------------------------------------------------------- paging

TEST_F(CardDetailTest, PagingStartsAtTheShownCardAndNeverWraps) {
    // The card named lone is owned like the others but left out of the three-card list, which
    // gives the case of a shown card that its own list does not contain.
    auto a = Owned("a"), b = Owned("b"), c = Owned("c"), lone = Owned("lone");
    struct Case {
        std::shared_ptr<CardHeroModel> shown;
        std::vector<std::shared_ptr<CardHeroModel>> list;
        int index;
        bool pre, next;
    };
    // Traced for the first case: lone is not among a, b and c, so the index falls back to 0 while
    // the shown card stays lone. Index 0 has nothing before it and two cards after it, hence no
    // previous button but a next one. An empty list gives the same result as a list of one.
    for (const Case& k : {Case{lone, {a, b, c}, 0, false, true}, Case{b, {a, b, c}, 1, true, true},
                          Case{c, {a, b, c}, 2, true, false}, Case{lone, {lone}, 0, false, false},
                          Case{lone, {}, 0, false, false}}) {
        auto v = Enter(k.shown, k.list);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->showCardIndex(), k.index) << k.shown->pcid;
        // The card passed in stays the shown one even when the index points at a different card of
        // the list.
        EXPECT_EQ(v->current(), k.shown);
        EXPECT_EQ(ButtonShown(v->wrapper()->preBtn), k.pre) << k.shown->pcid << " of " << k.list.size();
        EXPECT_EQ(ButtonShown(v->wrapper()->nextBtn), k.next) << k.shown->pcid << " of " << k.list.size();
    }

    // Not in the list: the next button leads to the list's second card, and
    // the last card has no next.
    auto v = Enter(lone, {a, b, c});
    v->OnClickNextBtn();
    EXPECT_EQ(v->current(), b);
    v->OnClickNextBtn();
    EXPECT_EQ(v->current(), c);
    EXPECT_FALSE(ButtonShown(v->wrapper()->nextBtn));
    // The button is hidden by now, but its handler is called all the same: the handler itself has
    // to stop at the end of the list.
    v->OnClickNextBtn();
    EXPECT_EQ(v->current(), c) << "never wraps";
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    // Paging also re-binds the open tab page, so its level label must be that of card c.
    EXPECT_EQ(Label(page->wrapper()->level), "1");

    // An upgrade is measured against the shown card's own values: a change
    // of a card paged away from plays nothing.
    a->card_level = 5;
    v->OnCardDataChanged(a);
    EXPECT_FALSE(v->levelEffect());
    c->card_level = 2;
    // Card c was at level 1 when it was paged to, so 2 counts as a rise; the same kind of change
    // on card a above had no effect.
    v->OnCardDataChanged(c);
    EXPECT_TRUE(v->levelEffect());
}

// ---------------------------------------------------------------- tabs and the unlock arrival

TEST_F(CardDetailTest, TabsFollowTheUnlocksAndTheMarksCountTheOpenOnes) {
    auto card = Owned("a");
    // With these three functions pending, tabs 1 to 3 are closed and the hero tab is the one left.
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"fPawnUp", "fEquip", "fBreak"}));
    auto v = Enter(card, {card});
    ASSERT_TRUE(v);
    // Slot 0 stays false although the hero tab is open: in both halves of this test the flags
    // report the tabs that an unlock can close.
    EXPECT_EQ(v->lanterIsActive(), (std::array<bool, 4>{false, false, false, false}));
    auto tabs = Tabs(*v);
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(tabs->GetItemByIndex(i)->gameObject->active_self()) << i;
    EXPECT_TRUE(tabs->GetItemByIndex(0)->gameObject->active_self());
    for (const auto* mark : {&v->wrapper()->GO_B, &v->wrapper()->GO_C, &v->wrapper()->GO_D})
        EXPECT_FALSE((*mark)->active_self());
    // Icons and titles are set for the hidden tabs as well, so the loop covers all four. A title
    // is expected as its text id in brackets.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Asked("CardDetailSceneAtlas", CardDetailView::icons[i])) << i;
        auto* title = tabs->GetItemByIndex(i)->gameObject->transform().find("title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->owner().get<eng::Text>()->text, "[" + std::to_string(CardDetailView::titles[i]) + "]");
    }

    // Two open: the first two marks.
    FunctionUnlockManager::Instance().Clear();
    // After the Clear the earlier pending rows no longer count. Only the function behind tab 3 is
    // pending now, so tabs 1 and 2 open and two marks light up.
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"fBreak"}));
    v = Enter(card, {card});
    EXPECT_EQ(v->lanterIsActive(), (std::array<bool, 4>{false, true, true, false}));
    EXPECT_TRUE(v->wrapper()->GO_B->active_self());
    EXPECT_TRUE(v->wrapper()->GO_C->active_self());
    EXPECT_FALSE(v->wrapper()->GO_D->active_self());
}

TEST_F(CardDetailTest, AnUnlockArrivalHighlightsItsTabBehindAMaskForOnePointNineSeconds) {
    auto card = Owned("a");
    struct Case {
        const char* record;
        int tab;
    };
    // PawnUpgrade is no hero type: tab 1.
    for (const Case k : {Case{"fPawnUp", 1}, Case{"fBreak", 3}, Case{"fEquip", 2}}) {
        // The record is what a navigation passes along when the player arrives from an unlock; its
        // id decides which tab is highlighted.
        auto record = FunctionUnlockConfigData::Parse(eng::Json{{"static_id", k.record}, {"unlocked", true}});
        ASSERT_TRUE(record);
        auto v = Enter(Param(card, {card}, record));
        ASSERT_TRUE(v);
        EXPECT_FALSE(ButtonShown(v->wrapper()->preBtn));
        EXPECT_FALSE(ButtonShown(v->wrapper()->nextBtn));
        // The effect is attached to the background child of the highlighted tab, not to the tab
        // itself.
        auto* background = Tabs(*v)->GetItemByIndex(k.tab)->gameObject->transform().find("background");
        ASSERT_TRUE(background);
        // The effect and the mask are held through references that turn false on destruction, so
        // both can still be checked after the highlight has removed them.
        eng::Ref<ParticleEffectPlayCtrl> effect(*background->owner().get<ParticleEffectPlayCtrl>());
        ASSERT_TRUE(effect) << k.record;
        eng::SceneObject* canvas = UIRootCtrl::inst()->defaultScreenSpaceCanvas.get();
        eng::Transform* maskT = canvas->transform().find("Mask");
        ASSERT_TRUE(maskT);
        eng::Ref<eng::SceneObject> mask(maskT->owner());
        // The mask has to be the last child of the canvas, so that the other children come before
        // it.
        EXPECT_EQ(&canvas->transform().child(canvas->transform().child_count() - 1), maskT) << "the last sibling";
        // The two waits bracket the duration: at 1.8 s the mask must still be there, at 2.0 s both
        // it and the effect must be gone.
        Seconds(1.8f);
        EXPECT_TRUE(mask);
        Seconds(0.2f);
        EXPECT_FALSE(mask) << k.record;
        EXPECT_FALSE(effect);
    }
}

TEST_F(CardDetailTest, LeavingBeforeTheHighlightEndsLeavesNoMaskNorLoading) {
    auto card = Owned("a");
    auto record = FunctionUnlockConfigData::Parse(eng::Json{{"static_id", "fBreak"}, {"unlocked", true}});
    Enter(Param(card, {card}, record));
    Seconds(1.0f);
    Leave();
    // 1.0 s before leaving and 1.2 s after it make 2.2 s, past the 1.9 s at which the highlight
    // would have ended. Anything it left running has had its turn by now.
    Seconds(1.2f);
    eng::SceneObject* canvas = UIRootCtrl::inst()->defaultScreenSpaceCanvas.get();
    EXPECT_FALSE(canvas->transform().find("Mask")) << Errors();
    EXPECT_EQ(OpenLoadings(), 0u);
}

TEST_F(CardDetailTest, APendingTutorialHoldsTheLoadingMaskUntilTheEndOfTheFirstFrame) {
    auto card = Owned("a");
    // Must exist before the navigation, since it records the tutorial steps shown from then on.
    testing_support::ShownSteps shown;
    // The step is put on the stack before the view is entered; the view looks for a pending
    // tutorial during its entry, and that decides both the loading mask and the tab animation.
    GuidanceSystemManager::Instance().GuidanceStepStack.push_back(
        std::make_shared<GuidanceConfigData>(9, "CardsDetailInfoScene;View-CardDetail"));
    UIRoot::Forward(CardDetailView::Command, Param(card, {card}));
    // Waits for the view, its wrapper and the end of the UI root's own loading, so that the mask
    // counted below is the one the view asked for.
    ASSERT_TRUE(pump_until([&] {
        auto v = View();
        return v && v->wrapper() && !UIRoot::loading();
    }));
    step(2);
    // The view keeps the mask's identifier after closing it. That separates a mask that was opened
    // and closed from one that was never asked for, which the count of open loadings alone could
    // not do.
    EXPECT_FALSE(View()->loadingMask().empty()) << "a mask was asked for";
    EXPECT_EQ(OpenLoadings(), 0u) << "and closed";
    EXPECT_EQ(shown.ids(), std::vector<int>{9}) << "the tutorial at the view's point";
    auto* tabs = View()->wrapper()->gameObject->transform().find("Tabs");
    ASSERT_TRUE(tabs);
    EXPECT_FALSE(tabs->owner().get<eng::Animator>()->enabled()) << "no tab animation under a tutorial";
}

TEST_F(CardDetailTest, ANavigationWithoutACardLogsAndShowsNothing) {
    // Three ways of naming no card: no parameter at all, a parameter of another type, and a proper
    // parameter whose card is null.
    for (const eng::rt::Any& param : {eng::rt::Any(), eng::rt::Any(std::string("cardSimple")), Param(nullptr, {})}) {
        // Cleared in each round, so an error from an earlier parameter cannot satisfy the check
        // for a later one.
        log->clear();
        auto v = Enter(param);
        ASSERT_TRUE(v);
        EXPECT_FALSE(v->current());
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "CardDetailView: the navigation names no card"));
    }
}

// ---------------------------------------------------------------- card changes

TEST_F(CardDetailTest, ALevelRiseShowsOneFloatingTextPerRisenAttributeHalfASecondApart) {
    // The shown card starts at level 1. The other card below has the same card data but a
    // different pcid, and it is the pcid that makes a change belong to this view.
    auto card = Owned("a", 1);
    auto v = Enter(card, {card});
    ASSERT_TRUE(v);
    // Another card of the same data changes nothing.
    auto other = Owned("b", 5);
    v->OnCardDataChanged(other);
    EXPECT_FALSE(v->levelEffect());

    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {hero_db::Record("a", 2)}}}));
    // The refresh answer carries the card's new state in full, so the level and the card id both
    // have to be in the record.
    eng::Json record = hero_db::Record("a", 2);
    record["card_id"] = 1012;
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    // The change takes the real route here: the refresh answer updates the model, and the card
    // module's change event reaches the view, with no direct call of its handler.
    cards->RequestRefreshCardCache(card, {});
    Settle();
    ASSERT_EQ(card->card_level, 2);
    ASSERT_TRUE(v->levelEffect());
    EXPECT_FALSE(v->breakEffect());
    EXPECT_EQ(v->levelEffect()->transform().local_position(), (eng::Vec3{-475, 0, 0}));
    EXPECT_EQ(v->levelEffect()->transform().local_scale(), (eng::Vec3{5, 5, 1}));
    // Counts the attributes whose current value is above the stored template, the value from
    // before the change. That is the number of texts to expect, so the test does not depend on the
    // growth figures.
    int risen = 0;
    for (int k = 1; k < static_cast<int>(CardAttribute::Max); ++k)
        risen += card->GetAttributeValue(k) - card->GetTemplate(static_cast<CardAttribute>(k)) > 0;
    // With a single risen attribute the half-second spacing could not be seen.
    ASSERT_GT(risen, 1);
    EXPECT_TRUE(Floating(*v).empty());
    // The first text comes half a second after the change, not at once: none at 0 s, one at 0.55 s
    // and the second at 1.05 s.
    Seconds(0.55f);
    EXPECT_EQ(Floating(*v).size(), 1u);
    EXPECT_EQ(Floating(*v)[0].rfind("a+", 0), 0u) << Floating(*v)[0];
    Seconds(0.5f);
    EXPECT_EQ(Floating(*v).size(), 2u);
    // Long enough for the last text to start and finish. With three risen attributes this waits
    // 1.5 + 2.2 = 3.7 s more, while the last text starts at about 1.5 s and lives for roughly two.
    Seconds(0.5f * static_cast<float>(risen) + 2.2f);
    EXPECT_TRUE(Floating(*v).empty()) << "each text goes when its rise ends";

    // A change that raises nothing refreshes the header only.
    eng::Ref<eng::SceneObject> effect(*v->levelEffect());
    v->OnCardDataChanged(card);
    step(2);
    EXPECT_TRUE(Floating(*v).empty());
    EXPECT_EQ(v->levelEffect(), effect.get()) << "made once";
}

TEST_F(CardDetailTest, ABreakMakesTheBreakEffectOnceAndALevelAndBreakTogetherRunTheTextsTwice) {
    auto card = Owned("a", 1);
    auto v = Enter(card, {card});
    // The model is changed in place and the handler called directly; no server is needed to see
    // how the view compares the new break count with the one it remembers.
    card->breakNum = 1;
    v->OnCardDataChanged(card);
    ASSERT_TRUE(v->breakEffect());
    eng::Ref<eng::SceneObject> effect(*v->breakEffect());
    // The effect hangs under the UI root, not under the view. It would outlive the view if the
    // exit did not destroy it, which is what the end of this test checks.
    EXPECT_EQ(effect->transform().parent(), &UIRoot::Instance()->gameObject->transform());
    card->breakNum = 2;
    v->OnCardDataChanged(card);
    EXPECT_EQ(v->breakEffect(), effect.get()) << "replayed, not made again";
    EXPECT_FALSE(v->levelEffect()) << "a break alone is no level-up";

    // Leaving the view destroys both effects.
    Leave();
    step(3);
    EXPECT_FALSE(effect);
}

// ---------------------------------------------------------------- exit

TEST_F(CardDetailTest, ExitDisposesTheDialogsAndLeavesBothSubscriptions) {
    auto card = Owned("a");
    // Taken before the view is entered, as other listeners may be registered already; the exit has
    // to bring the count back to this number.
    const size_t listeners = cards->onCardDataChanged.size();
    auto v = Enter(card, {card});
    EXPECT_EQ(cards->onCardDataChanged.size(), listeners + 1);
    // Held by reference because the dialog is destroyed on exit while its getter returns null from
    // then on; the reference shows that the object itself went too.
    eng::Ref<eng::SceneObject> dialog(*CardDetailView::UpgradeCardLevelDialog()->gameObject);
    ASSERT_TRUE(CardDetailView::UpgradeCardStarDialog());
    ASSERT_TRUE(CardDetailView::UpgradePawnStarDialog());
    ASSERT_TRUE(CardDetailView::CardDebrisDialog());
    ASSERT_TRUE(CardDetailView::UpgradeEquipmentRarityDialog());
    Leave();
    step(3);
    EXPECT_EQ(cards->onCardDataChanged.size(), listeners);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(CardDetailView::UpgradeCardLevelDialog());
    EXPECT_FALSE(CardDetailView::CardDebrisDialog());
    int toggled = 0;
    // The second subscription is checked by its effect: the test adds its own listener and raises
    // the event. Its listener must run once, and a listener left behind by the view would act on a
    // view that no longer exists.
    UIRoot::events().GetEvent<UI_EVENT_DEF::CARD_DETAILS_VIEW_TOGGLE>().AddListener([&](int) { ++toggled; });
    UIRoot::events().GetEvent<UI_EVENT_DEF::CARD_DETAILS_VIEW_TOGGLE>().Call(3);
    EXPECT_EQ(toggled, 1) << "the view no longer listens (and nothing breaks)";
}

// ---------------------------------------------------------------- the hero page

TEST_F(CardDetailTest, AtTheLevelCapWithStarsLeftTheButtonOpensTheBreakTab) {
    // Level 10 is the cap at star 0, and the highest star here is 1, so the way forward is a break
    // and not a level.
    auto card = Owned("a", 10, 0);
    auto v = Enter(card, {card});
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    EXPECT_EQ(Title(*page), "[354]");
    // No level can be bought at the cap, so there is no cost to list, and without a cost there is
    // no shortage that could turn the button grey.
    EXPECT_EQ(page->wrapper()->costs.lock()->Count(), 0);
    EXPECT_FALSE(Upgrade(*page)->gray());
    EXPECT_FALSE(page->wrapper()->GO_max->active_self());
    EXPECT_TRUE(page->wrapper()->tips.lock()->gameObject->active_self());
    // At the cap a hold must not switch tabs: it runs once per frame and would pull the player
    // away while the finger is still down.
    page->OnUpGradePress(0.02f);
    EXPECT_EQ(Tabs(*v)->selectedIndex(), 0) << "holding does nothing";
    page->OnUpGradeClick();
    EXPECT_EQ(Tabs(*v)->selectedIndex(), 3);
    auto* breakPage = dynamic_cast<CardPropBtnBreakNewPageCtrl*>(Tabs(*v)->GetPage(3));
    ASSERT_TRUE(breakPage);
    // Switching the tab also binds the break page to the same card.
    EXPECT_EQ(breakPage->cardDetail, card);
    EXPECT_TRUE(peer.requests_for(kUpgrade).empty());
}

TEST_F(CardDetailTest, AtTheCapOfTheHighestStarTheButtonIsHidden) {
    // Level 20 at star 1, the highest star, leaves neither a level nor a star to gain. The maximum
    // mark then replaces the button, and the tips go as well.
    auto card = Owned("a", 20, 1);
    auto v = Enter(card, {card});
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->maxStar(), 1);
    EXPECT_TRUE(page->wrapper()->GO_max->active_self());
    EXPECT_FALSE(Upgrade(*page)->gameObject->active_self());
    EXPECT_FALSE(page->wrapper()->tips.lock()->gameObject->active_self());
}

TEST_F(CardDetailTest, ShortOfGoldTheButtonIsGreyAClickToastsOnceAndAHoldEveryFrame) {
    // No gold is given to the player in this test, so the single cost of the next level cannot be
    // paid.
    auto card = Owned("a", 1);
    auto v = Enter(card, {card});
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    EXPECT_EQ(Title(*page), "[355]");
    EXPECT_EQ(page->wrapper()->costs.lock()->Count(), 1);
    EXPECT_TRUE(Upgrade(*page)->gray());
    page->OnUpGradeClick();
    EXPECT_EQ(Toasts("[127]"), 1);
    // Three frames of holding give three more toasts, so one from the click and three from the
    // hold make four.
    for (int i = 0; i < 3; ++i) page->OnUpGradePress(0.02f);
    EXPECT_EQ(Toasts("[127]"), 4);
    Settle();
    EXPECT_TRUE(peer.requests_for(kUpgrade).empty());
    // On the hero page a click that cannot be paid does not count toward the press tip.
    EXPECT_EQ(page->clicks(), 0);
}

TEST_F(CardDetailTest, ALevelThatBringsASkillAsksTheConfirmationDialog) {
    Own(1000);
    // Card 1030 gains a skill on reaching level 3, so at level 2 the next step needs a
    // confirmation.
    auto card = Owned("a", 2, 0, 1030);
    auto v = Enter(card, {card});
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    page->OnUpGradeClick();
    auto dialog = std::dynamic_pointer_cast<UpgradeCardLevelDialog>(CardDetailView::UpgradeCardLevelDialog());
    ASSERT_TRUE(dialog);
    // The dialog exists before it is visible, so its fields are read once it reports that it is
    // shown.
    ASSERT_TRUE(pump_until([&] { return dialog->shown(); }));
    EXPECT_EQ(dialog->card, card);
    ASSERT_TRUE(dialog->skillInfo);
    EXPECT_EQ(dialog->level, 3);
    // Starts at 1 because the first show has already happened when the listener is added; the
    // listener counts the later ones.
    int shows = 1;
    dialog->onShown.AddListener([&] { ++shows; });
    step(2);
    // The sound has been played once. On a mismatch the whole log is added to the message, since
    // the list of sounds alone would not tell why.
    EXPECT_EQ(Played(), std::vector<std::string>{"ui_cardupgrade"}) << [&] {
        std::string o;
        for (const auto& e : log->entries()) o += e.text + "\n";
        return o;
    }();
    Settle();
    // The click has only opened the dialog; nothing may be sent while it waits for an answer.
    EXPECT_TRUE(peer.requests_for(kUpgrade).empty());

    // Held: the hold waits until the dialog hides.
    dialog->Hide();
    step(2);
    // The first frame of the hold opens the dialog again and marks the page as waiting. The second
    // frame finds it waiting and does nothing, so a long hold does not open the dialog over and
    // over.
    page->OnUpGradePress(0.02f);
    EXPECT_TRUE(page->waiting());
    page->OnUpGradePress(0.02f);
    ASSERT_TRUE(pump_until([&] { return dialog->shown(); }));
    EXPECT_EQ(shows, 2) << "one show for the click, one for the whole hold";
    // Hiding the dialog ends the wait, which frees the next press.
    dialog->Hide();
    step(2);
    EXPECT_FALSE(page->waiting());
}

// After each refresh of the upgrade section the page builds the card's
// property lines and detail rows from its battle attributes; none is shown.
TEST_F(CardDetailTest, TheHeroPageBuildsTheCardsPropertyRecordsAfterEachUpgradeRefresh) {
    auto card = Owned("a", 1);
    auto* page = OpenTab<CardPropBtnHeroDetailPageCtrl>(card, 0);
    ASSERT_TRUE(page);
    Own(100000);
    peer.reply(kUpgrade, Rule(Rule::Kind::Now, "", eng::Json{{"subRes", eng::Json::object()}}));
    // Works out the expected lines and rows from the card as it is at the moment of the call, so
    // the same check serves before and after the level-up. Its ASSERTs leave the lambda and not
    // the test, which is why the callers check for an empty list again.
    auto expect = [&](const char* when) {
        auto army = CardArmyAttribute::CreateByCard(*card, nullptr, CardFaction::Undefined);
        ASSERT_TRUE(army);
        const auto lines = cardscreen::PropertyLines(*army);
        ASSERT_EQ(page->propSimpleItems().size(), lines.size()) << when;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(page->propSimpleItems()[i].Title, lines[i].Title) << when;
            EXPECT_EQ(page->propSimpleItems()[i].PropTitleText, lines[i].PropTitleText) << when;
        }
        const auto rows = cardscreen::DetailRows(*army);
        // The page must hold 11 detail rows; the loop then compares them by index with the rows
        // built here.
        ASSERT_EQ(page->propDetailItems().size(), 11u) << when;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(page->propDetailItems()[i]->Title, rows[i]->Title) << when;
            EXPECT_EQ(page->propDetailItems()[i]->Value, rows[i]->Value) << when;
        }
    };
    expect("at the bind");
    ASSERT_FALSE(page->propSimpleItems().empty());
    EXPECT_EQ(page->propSimpleItems().front().Title, "[10003]");
    // Copied by value, because the level-up replaces the list it comes from.
    const float hp = page->propSimpleItems().front().PropTitleText;
    eng::Json record = hero_db::Record("a", 5);
    record["card_id"] = 1012;
    // The refresh answers with level 5 although the click buys a single level. The larger step
    // shows that the page takes its state from the refreshed card and does not count upward on its
    // own.
    peer.reply_once(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    page->OnUpGradeClick();
    // Waits for the new level and for all calls to finish; the records are built again after the
    // refresh, not when the button is pressed.
    ASSERT_TRUE(pump_until_frozen([&] { return card->card_level == 5 && rpc->PendingCount() == 0; }));
    expect("after the level-up");
    ASSERT_FALSE(page->propSimpleItems().empty());
    EXPECT_NE(page->propSimpleItems().front().PropTitleText, hp) << "built again for the new level";
}

TEST_F(CardDetailTest, AClickLevelsUpThroughTheServerAndTheThirdShowsThePressTipOnceIn30Seconds) {
    Own(100000);
    peer.reply(kUpgrade, Rule(Rule::Kind::Now, "", eng::Json{{"subRes", eng::Json::object()}}));
    auto card = Owned("a", 1);
    auto v = Enter(card, {card});
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    EXPECT_FALSE(Upgrade(*page)->gray());
    // Each round prepares one refresh answer with the next level. The upgrade reply itself does
    // not change the card; the refresh that follows it does.
    for (int level = 2; level <= 4; ++level) {
        eng::Json record = hero_db::Record("a", level);
        record["card_id"] = 1012;
        peer.reply_once(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
        page->OnUpGradeClick();
        Settle();
        EXPECT_EQ(card->card_level, level);
    }
    const auto sent = peer.requests_for(kUpgrade);
    ASSERT_EQ(sent.size(), 3u);
    // The request names the level to reach, not the number of levels: 2 for a card at level 1.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"level", 2}, {"pcid", "a"}}));
    EXPECT_EQ(Label(page->wrapper()->level), "4");
    // The third click brought up the tip that explains holding the button.
    ASSERT_TRUE(page->tipMessage);
    EXPECT_EQ(page->tipMessage->text, "[1189]");
    EXPECT_TRUE(page->tipFadeCanvasGroup->owner().active_self());
    // The background is sized at the end of the frame in which the text was set, so one frame has
    // to pass before the sizes are compared.
    step(1);
    // Sized at the end of its frame: the text's width + 300, its height + 60.
    const auto* bg = eng::LayoutRect::of(page->tipBG->owner());
    const auto* text = eng::LayoutRect::of(page->tipMessage->owner());
    EXPECT_EQ(bg->size_delta(), (eng::Vec2{text->size_delta().x + 300, text->size_delta().y + 60}));
    // By now the tip has faded and hidden itself, and the click count below is back at 0, ready
    // for the next three.
    Seconds(5.6f);
    EXPECT_FALSE(page->tipFadeCanvasGroup->owner().active_self());
    EXPECT_EQ(page->clicks(), 0);
    EXPECT_GE(Played().size(), 3u) << "the sound of each level";

    // Three more clicks within 30 s of the device clock: no new tip.
    page->tipMessage->text = "";
    for (int level = 5; level <= 7; ++level) {
        eng::Json record = hero_db::Record("a", level);
        record["card_id"] = 1012;
        peer.reply_once(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
        page->OnUpGradeClick();
        Settle();
    }
    EXPECT_EQ(page->tipMessage->text, "");
}

TEST_F(CardDetailTest, AHoldKeepsOneRequestInFlightAndAFailedRefreshReleasesIt) {
    Own(100000);
    // The reply is held back until the test releases it, which keeps the request in flight for as
    // long as the test needs.
    peer.reply(kUpgrade, Rule(Rule::Kind::Later, "", eng::Json{{"subRes", eng::Json::object()}}));
    auto card = Owned("a", 1);
    auto v = Enter(card, {card});
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    // Ten frames of holding before the request arrives and ten more afterwards still have to add
    // up to one request.
    for (int i = 0; i < 10; ++i) page->OnUpGradePress(0.02f);
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kUpgrade).empty(); }));
    for (int i = 0; i < 10; ++i) page->OnUpGradePress(0.02f);
    step(3);
    EXPECT_TRUE(page->waiting());
    EXPECT_EQ(Sent(kUpgrade), 1u);
    // The refresh fails with a text: the module shows it, and the hold is free.
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "卡牌刷新失败"));
    // Lets the held upgrade reply through. The page then asks for the refresh, whose failure has
    // to clear the waiting mark too; otherwise the button would stay dead after one lost answer.
    peer.release_later(1);
    Settle();
    EXPECT_FALSE(page->waiting());
    page->OnUpGradePress(0.02f);
    // The hold works again: the next frame sends a second request, and the page waits once more.
    EXPECT_EQ(Sent(kUpgrade), 2u);
    EXPECT_TRUE(page->waiting());
    // A refresh answer that does not read releases it too.
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"nothing", 1}}));
    peer.release_later(1);
    Settle();
    EXPECT_FALSE(page->waiting());
}

TEST_F(CardDetailTest, TheDetailPopupShowsNineAttributesWithIntellOnATie) {
    auto card = Owned("a", 1);
    auto v = Enter(card, {card});
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    // Makes attribute 1 equal to attribute 2. The popup gives its first place to one of the two,
    // and on a tie that is number 2.
    card->attributes.Set(1, card->GetAttributeValue(2));
    page->wrapper()->infoBtn.lock()->onClick().invoke();
    auto popup = std::dynamic_pointer_cast<CardPropDetailGroupPageCtrl>(UIRoot::popup());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->show(), (std::vector<int>{2, 3, 5, 20, 21, 22, 23, 25, 26}));
    EXPECT_EQ(popup->wrapper()->attributes.lock()->Count(), 9);
    EXPECT_EQ(popup->rectTransform()->anchored_position(), (eng::Vec2{-450, 0}));
    card->attributes.Set(1, card->GetAttributeValue(2) + 1);
    // One point more for attribute 1 turns the choice around; Shown is asked directly, without
    // opening the popup again.
    EXPECT_EQ(CardPropDetailGroupPageCtrl::Shown(*card)[0], 1) << "Strength when greater";
    EXPECT_EQ(page->jobDesc(), "spear:pokes");
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the main road

TEST_F(CardDetailTest, AForwardedCardLevelsUpOnceFromItsButtonAndLeavesNothingBehind) {
    // The whole road in one test: entering the view, a real click, the requests in order, the
    // feedback and the exit with nothing left over.
    Own(100000);
    // A resource entry reads as type, id and amount, so this reply spends 100 of resource 2 of
    // type 5.
    peer.reply(kUpgrade, Rule(Rule::Kind::Now, "", eng::Json{{"subRes", {{"subResource", {{"common", {"5,2,100"}}}}}}}));
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {hero_db::Record("road", 2)}}}));
    auto card = Card("road", 1);
    cards->AddCard(card);
    // The baseline for the last check, taken after the card was added and before the view
    // subscribes.
    const size_t listeners = cards->onCardDataChanged.size();
    auto v = Enter(card, {card});
    ASSERT_TRUE(v);
    EXPECT_EQ(peer.requests_for(LogicCache::kHeroGrowCmd).size(), 1u) << "the growth configuration";
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    // Clicks the button's object and does not call the handler, so the wiring between the two is
    // tested as well.
    Click(*Upgrade(*page)->gameObject);
    Settle();
    std::vector<std::string> commands;
    // Qualified because this needs the full list of requests from the base fixture, while the
    // plain Sent used elsewhere counts those of one command.
    for (const auto& r : CardScreensTest::Sent()) commands.push_back(r["rpcCmd"]);
    // Gives the place of a command's first occurrence, or the size of the list if it is missing.
    // The chain of comparisons below therefore proves both the order and that all three commands
    // were sent.
    const auto at = [&](const char* cmd) { return std::find(commands.begin(), commands.end(), cmd) - commands.begin(); };
    ASSERT_LT(at(kUpgrade), static_cast<long>(commands.size()));
    EXPECT_EQ(peer.requests_for(kUpgrade).at(0)["data"], (eng::Json{{"level", 2}, {"pcid", "road"}}));
    EXPECT_LT(at(kUpgrade), at(kRefresh));
    EXPECT_LT(at(kRefresh), at(kTotal));
    EXPECT_LT(at(kTotal), static_cast<long>(commands.size()));
    EXPECT_EQ(card->card_level, 2);
    EXPECT_EQ(Label(page->wrapper()->level), "2");
    EXPECT_TRUE(v->levelEffect()) << "the level feedback";
    Seconds(0.55f);
    EXPECT_EQ(Floating(*v).size(), 1u);
    EXPECT_FALSE(Played().empty());

    Leave();
    // Time passes after the exit, so anything the view left scheduled would show up in the checks
    // that follow.
    Seconds(0.5f);
    EXPECT_EQ(OpenLoadings(), 0u);
    EXPECT_FALSE(UIRootCtrl::inst()->defaultScreenSpaceCanvas->transform().find("Mask"));
    EXPECT_EQ(cards->onCardDataChanged.size(), listeners);
}

// ---------------------------------------------------------------- pawn texts, model, bad data

TEST_F(CardDetailTest, APawnLevelShowsTheRoundedRisesButNeverWeight) {
    auto card = Owned("a", 1);
    auto v = Enter(card, {card});
    auto& pawn = *card->cardPawn;
    // Sets the stored old value of each troop attribute to its current value. Nothing counts as
    // risen then, except the five attributes changed below.
    for (int k = 1; k <= static_cast<int>(CardAttribute::Max); ++k)
        pawn.AddTemplate(static_cast<CardAttribute>(k), pawn.GetAttributeValue(k));
    // Strength 10.2 -> 12.6 (+3); Intell 1.5 -> 2.5 (both round to 2);
    // Hp 10.2 -> 10.4 (no whole rise); Agile 0.5 -> 3.5 (+4); Weight rises.
    const std::vector<std::tuple<CardAttribute, float, float>> changes{
        {CardAttribute::Strength, 10.2f, 12.6f}, {CardAttribute::Intell, 1.5f, 2.5f},
        {CardAttribute::Hp, 10.2f, 10.4f},       {CardAttribute::Agile, 0.5f, 3.5f},
        {CardAttribute::Weight, 1, 5}};
    // The old value goes into the template and the new one into the live attributes. Both are
    // rounded before they are subtracted, halves going to the even number: 12.6 and 10.2 give 13 -
    // 10 = 3, while 3.5 and 0.5 give 4 - 0 = 4.
    for (const auto& [k, before, after] : changes) {
        pawn.AddTemplate(k, before);
        pawn.attributes.Set(static_cast<int>(k), after);
    }
    // The view reacts to a risen troop level; without this step the changed attributes alone would
    // not make it a level-up.
    pawn.pawn_level += 1;
    v->OnCardDataChanged(card);
    // The troop's first text appears in the same frame, unlike the hero's, which waits for half a
    // second.
    EXPECT_EQ(Floating(*v), std::vector<std::string>{"[10001]+3"});
    EXPECT_TRUE(v->levelEffect()) << "a pawn level is a level-up";
    Seconds(0.5f);
    EXPECT_EQ(Floating(*v), (std::vector<std::string>{"[10001]+3", "[10005]+4"}));
    // 2.15 s after the change the first text, shown at 0 s, is gone, and the second, shown at 0.5
    // s, has until 2.6 s. The next wait ends at 2.65 s.
    Seconds(1.65f);
    EXPECT_EQ(Floating(*v), std::vector<std::string>{"[10005]+4"}) << "each goes 2.1 s after it showed";
    Seconds(0.5f);
    EXPECT_TRUE(Floating(*v).empty());
}

TEST_F(CardDetailTest, AModelIsRebuiltUnderAnEmptyAnchorAndAMissingOneIsLoggedWithTheViewerShown) {
    auto card = Owned("a", 1);
    auto v = Enter(card, {card});
    // Stands for a model left from an earlier card; it hangs under the anchor, where the view is
    // going to build the new one.
    eng::Ref<eng::SceneObject> old = eng::SceneObject::create("old", &v->wrapper()->GO_anchor->transform());
    log->clear();
    // No model can be loaded here. The old one has to go all the same, and the viewer is still
    // shown, without a locator.
    v->ShowHeroModel();
    step(1);
    EXPECT_FALSE(old) << "old children go";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR! model==null!"));
    auto viewer = v->wrapper()->RotateHeroModel.lock();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->gameObject->active_self());
    EXPECT_FALSE(viewer->locator());

    // Plain mesh renderers become skinned ones at once, with the mesh and
    // the materials; a skinned renderer stays as it is.
    eng::Ref<eng::SceneObject> model = eng::SceneObject::create("model");
    eng::Ref<eng::SceneObject> body = eng::SceneObject::create("body", &model->transform());
    eng::Ref<eng::SceneObject> cape = eng::SceneObject::create("cape", &model->transform());
    // The test keeps the mesh and the material alive through these pointers, as the components get
    // plain references to them.
    auto mesh = std::make_shared<eng::Mesh>();
    auto material = std::make_shared<eng::Material>("skin");
    body->add<eng::MeshFilter>().shared_mesh = eng::Ref<eng::Mesh>(*mesh);
    body->add<eng::Renderer>().shared_materials = {eng::Ref<eng::Material>(*material)};
    auto& skinned = cape->add<eng::SkinnedMeshRenderer>();
    CardDetailView::SwitchSkinnedMeshRenderer(*model);
    // The filter has to go, because the skinned renderer carries the mesh itself.
    EXPECT_FALSE(body->get<eng::MeshFilter>());
    auto* made = dynamic_cast<eng::SkinnedMeshRenderer*>(body->get<eng::Renderer>());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->shared_mesh.get(), mesh.get());
    ASSERT_EQ(made->shared_materials.size(), 1u);
    EXPECT_EQ(made->shared_materials[0].get(), material.get());
    // The same renderer object, not an equal one: a part that is already skinned must not be made
    // again.
    EXPECT_EQ(cape->get<eng::Renderer>(), &skinned);
}

TEST_F(CardDetailTest, AttributeIncreasesFollowTheirRowsFormat) {
    struct Case {
        const char* format;
        float value;
        const char* text;
    };
    // Traced for "P0": the value is multiplied by 100 and rounded to no decimals, so 0.25 reads
    // 25%. An empty format shows the number as it is.
    for (const Case c : {Case{"", 1.5f, "1.5"}, Case{"F1", 1.26f, "1.3"}, Case{"F0", 7.6f, "8"}, Case{"0", 2.4f, "2"},
                         Case{"0.0", 2.46f, "2.5"}, Case{"P0", 0.25f, "25%"}})
        EXPECT_EQ(CardDetailView::FormatIncrease(c.value, c.format), c.text) << c.format;
    // A format that does not format shows the raw increase, logged once.
    log->clear();
    // Neither call may fail on the unusable format. The error list below has to hold one line for
    // the two calls, as the complaint is made once for a format and not once for a value.
    EXPECT_EQ(CardDetailView::FormatIncrease(3, "x#"), "3");
    EXPECT_EQ(CardDetailView::FormatIncrease(4, "x#"), "4");
    EXPECT_EQ(Errors(), "card attribute format that does not format: x#\n");
}

TEST_F(CardDetailTest, ARarityBeyondTheTableOrAMaxStarBeyondFiveKeepsTheLastCap) {
    struct Case {
        int cardId;
        const char* error;
    };
    // Card 1013 belongs to a rarity whose table entry exceeds the limit, and card 1040 to a rarity
    // without an entry. The messages differ, but both cards end up with a cap of 5.
    for (const Case c : {Case{1013, "配置了超出限制的max_star，检查表t_card_rarity!"},
                         Case{1040, "没有获取到品质对应的最大星级数，请检查配置表！"}}) {
        // Cleared so that the message found below was logged for this card.
        log->clear();
        auto card = Owned("r" + std::to_string(c.cardId), 1, 0, c.cardId);
        auto v = Enter(card, {card});
        auto* page = HeroPage(*v);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->maxStar(), 5) << c.cardId;
        EXPECT_TRUE(log->has(eng::LogLevel::Error, c.error)) << c.cardId;
    }
}

TEST_F(CardDetailTest, AGrowthConfigurationWithoutAPartLeavesTheUpgradeSectionAsItWas) {
    // Scripted before the view is entered, because the growth configuration is requested on entry.
    // Two of its parts are present and empty, and the third is missing.
    peer.reply(LogicCache::kHeroGrowCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"config", eng::Json::object()}, {"addGradeConfig", eng::Json::object()}}));
    auto card = Owned("a", 1);
    auto v = Enter(card, {card});
    auto* page = HeroPage(*v);
    ASSERT_TRUE(page);
    EXPECT_TRUE(log->has(eng::LogLevel::Error,
                         "hero growth configuration: The given key 'addRarityConfig' was not present in the dictionary."))
        << Errors();
    EXPECT_EQ(Title(*page), "text") << "the template's title";
    EXPECT_TRUE(page->cost().empty());
    // Neither a click nor a hold may send anything while there is no cost to check against.
    page->OnUpGradeClick();
    page->OnUpGradePress(0.02f);
    Settle();
    EXPECT_TRUE(peer.requests_for(kUpgrade).empty());
}

}  // namespace

// ---------------------------------------------------------------- the star break page

namespace {
// One command serves both steps of the page, the ordinary break and the star upgrade after the
// tenth.
constexpr const char* kBreak = "main.logic_card.on_heroBreak";
}  // namespace

class StarBreakPageTest : public CardDetailTest {
protected:
    // The module has to be loaded before a test opens the break page, whose creation reads the
    // badge's rows.
    void SetUp() override {
        CardDetailTest::SetUp();
        // The role badge reads its rows when the page is made.
        testing_support::LoadModule<PlayerModule>();
    }
    // Builds a small break table in which each kind of cost occurs: free breaks, one that asks for
    // picked debris, one with an entry that cannot be read, and star upgrades paid with the card's
    // own debris.
    void Catalogue() override {
        CardDetailTest::Catalogue();
        // Card 1012 (rarity 2, job 1, country 1) reaches star 4. Every break
        // grants attribute 1; break 1 of star 0 asks 3 debris of rarity 2,
        // break 2 a bad entry; each star upgrade costs 2 own debris.
        config.cardRarities = {{"2", "4"}, {"3", "6"}};
        config.cardStars = {{"0", "", "10"}, {"1", "", "20"}, {"2", "", "30"}, {"3", "", "40"}, {"4", "", "50"}};
        config.cardAttributes = {{"1", "str", "attr_str", "", ""}};
        for (int star = 0; star <= 3; ++star) {
            const std::string s = std::to_string(star);
            // The row with break 0 describes the step that reaches this star. Star 0 has none,
            // since a card starts there.
            if (star > 0) config.heroBreaks.push_back({"2", "1", s, "0", "1,7", "", "2", ""});
            for (int b = 1; b <= 10; ++b) {
                // The entry "2,3" asks for three debris of rarity 2. The row for break 2 below has
                // "2" alone, which lacks the amount.
                if (star == 0 && b == 1) config.heroBreaks.push_back({"2", "1", "0", "1", "1,7", "", "0", "2,3", "{0} +{1}", "t1"});
                else if (star == 0 && b == 2) config.heroBreaks.push_back({"2", "1", "0", "2", "1,7", "", "0", "2"});
                else config.heroBreaks.push_back({"2", "1", s, std::to_string(b), "1,7"});
            }
        }
        // These two cards match card 1012 in rarity and country, so their debris can pay for its
        // breaks. Card 1052 below differs in country, and its debris must be refused.
        for (const char* id : {"1062", "1072"})
            config.heroes.push_back(hero_db::WithCells(hero_db::Hero(id), {{"rarity", "2"}}));
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1052"), {{"rarity", "2"}, {"country", "2"}}));
        for (const char* id : {"1012", "1052", "1062", "1072"})
            debrisRows.push_back({id, std::string("c") + id, "debris", "desc", "", "", "30", "2", "1", "1", "0"});
        // Card 1012 unlocks role 1012.
        config.heroUnlocks = {"1012"};
    }
    // The card's next refresh answers it at `star` and `breaks`.
    void RefreshTo(int star, int breaks) {
        eng::Json record = hero_db::Record("a", 1, star);
        record["card_id"] = 1012;
        record["breakNum"] = breaks;
        peer.reply_once(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    }
    // The default reply spends nothing, which suits the tests that do not look at the player's
    // resources.
    void BreakAnswers(eng::Json reply = eng::Json{{"costRes", eng::Json::object()}}) {
        peer.reply(kBreak, Rule(Rule::Kind::Now, "", std::move(reply)));
    }
    // Keeps the upgrade sound and drops whatever else was played. Tests compare the count before
    // and after a press, since the list grows over the whole test.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& clip : Played())
            if (clip.find("ui_cardupgrade") != std::string::npos) out.push_back(clip);
        return out;
    }
    // Both parts must be there: the effect component on the point and an effect object that it has
    // created.
    static bool Glows(const BreakPointCtrl& point) {
        return point.PlarticlEffectPlayCtrl && point.PlarticlEffectPlayCtrl->EffectGO();
    }
    CardPropBtnBreakNewPageCtrl* Open(const std::shared_ptr<CardHeroModel>& card) { return OpenTab<CardPropBtnBreakNewPageCtrl>(card, 3); }
    // The player holds `num` of (type, id), in the rows and in the pool the
    // replies' resource blocks change.
    void Hold(int type, int id, int64_t num) {
        CardScreensTest::Own(type, id, num);
        UtilResManagerFrame::inst()->pool().CreateResourceData(
            "p-1", {{"r_num", num}},
            {{"r_type", std::to_string(type)}, {"r_id", id}, {"name", "r"}, {"desc", "d"}, {"img", "a;b"},
             {"params", ""}, {"forward", ""}, {"rarity", 1}},
            false);
    }
    // Returns -1 for a missing record, so that it cannot be mistaken for a resource spent down to
    // 0.
    static int64_t Held(int type, int id) {
        auto record = UtilResManagerFrame::inst()->pool().GetResourceData("p-1", std::to_string(type), std::to_string(id));
        return record ? record->num() : -1;
    }
    // The break count is set on the finished model, before any page is bound to it.
    std::shared_ptr<CardHeroModel> AtBreak(int star, int breaks) {
        auto card = Owned("a", 1, star);
        card->breakNum = breaks;
        return card;
    }
    static CommonButton& Button(CardPropBtnBreakNewPageCtrl& page) { return *page.wrapper()->breakBtn.lock(); }
    // Joins the normal and the grey label, so one comparison covers both states of the button.
    static std::string Title(CardPropBtnBreakNewPageCtrl& page) {
        return Label(Button(page).wrapper().title) + "|" + Label(Button(page).wrapper().title_gray);
    }
};

TEST_F(StarBreakPageTest, TheNextStepIsTheNextBreakOrAfterTheTenthTheStarUpgrade) {
    struct Case {
        int breaks, nextStar, nextBreak;
        const char* title;
    };
    auto card = AtBreak(0, 0);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    for (const Case& c : {Case{0, 0, 1, "[382]|[382]"}, Case{9, 0, 10, "[382]|[382]"}, Case{10, 1, 0, "[376]|[376]"}}) {
        card->breakNum = c.breaks;
        // Binding the same card again makes the page work out its next step from the changed
        // model. The second argument is the optional one and stays empty.
        page->Bind(eng::rt::Args{eng::rt::Any::boxed(card, eng::rt::type_of<CardHeroModel>()), eng::rt::Any()});
        // Nine breaks lead to star 0 break 10; ten lead to star 1 break 0, so the break number
        // starts over as the star goes up.
        EXPECT_EQ(page->nextStar(), c.nextStar) << c.breaks;
        EXPECT_EQ(page->nextBreak(), c.nextBreak) << c.breaks;
        ASSERT_TRUE(page->nextRow()) << c.breaks;
        EXPECT_EQ((*page->nextRow())["starNum"], std::to_string(c.nextStar));
        EXPECT_EQ((*page->nextRow())["breakNum"], std::to_string(c.nextBreak));
        EXPECT_EQ(Title(*page), c.title);
        EXPECT_FALSE(page->wrapper()->GO_maxlv->active_self());
        EXPECT_EQ(page->StarTipsText->text, "[376]");
        // Lit points carry the "_b" icon; the next break plays the glow.
        ASSERT_EQ(page->points().size(), 10u);
        for (int n = 1; n <= 10; ++n) {
            auto* point = page->points()[static_cast<size_t>(n - 1)];
            // With nine breaks, points 1 to 9 carry the lit icon and point 10 plays the glow. With
            // ten all are lit and no point glows, because n would have to be 11.
            EXPECT_EQ(point->iconName(), n <= c.breaks ? "attr_str_b" : "attr_str") << c.breaks << " " << n;
            const bool glows = point->PlarticlEffectPlayCtrl && point->PlarticlEffectPlayCtrl->EffectGO();
            EXPECT_EQ(glows, n == c.breaks + 1) << c.breaks << " " << n;
        }
    }
    // The star upgrade costs the card's own debris, which the player lacks.
    EXPECT_EQ(page->cost(), (std::vector<ResRecord>{ResRecord(6, 1012, 2)}));
    EXPECT_TRUE(Button(*page).gray());
}

TEST_F(StarBreakPageTest, AtTheHighestStarThereIsNoCostNoButtonAndEveryPointIsLit) {
    // Star 4 is the highest for rarity 2, so the page has no next step to offer.
    auto* page = Open(AtBreak(4, 0));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->wrapper()->GO_maxlv->active_self());
    EXPECT_FALSE(Button(*page).gameObject->active_self());
    EXPECT_FALSE(page->CostResContainerGO->active_self());
    EXPECT_EQ(page->StarTipsText->text, "[383]");
    ASSERT_TRUE(page->starPoint());
    ASSERT_TRUE(page->starPoint()->ActivePointImg->sprite);
    EXPECT_EQ(page->starPoint()->ActivePointImg->sprite->name(), "particulars_icon2_star_b");
    for (auto* point : page->points()) {
        // There are no breaks beyond the last star, so the points show those of star 3, all of
        // them reached.
        EXPECT_EQ(point->star, 3);
        EXPECT_EQ(point->iconName(), "attr_str_b");
        EXPECT_TRUE(point->ActivePointBGImg->owner().active_self());
    }
    // The button is hidden, but the handler is called anyway and must send nothing.
    page->OnClickBreakBtn();
    Settle();
    EXPECT_TRUE(peer.requests_for(kBreak).empty());
}

TEST_F(StarBreakPageTest, OnlyAnExactPickOfTheRightRarityAndCountryPays) {
    // Five of each, enough for any case below; what decides is the pick, not the stock.
    CardScreensTest::Own(6, 1062, 5);
    CardScreensTest::Own(6, 1072, 5);
    CardScreensTest::Own(6, 1052, 5);
    auto* page = Open(AtBreak(0, 0));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->debrisButtons().size(), 1u);
    EXPECT_EQ(Label(page->debrisButtons()[0]->wrapper()->count), "<color=#d00019FF>0</color>/3");
    struct Case {
        std::vector<ResRecord> picks;
        bool enough;
    };
    // The picks must add up to exactly three: 2 + 1 from two cards is accepted, while 4 is refused
    // just as 2 is. The right amount is also refused when the card belongs to the wrong country or
    // the resource is of another type.
    for (const Case& c : {Case{{ResRecord(6, 1062, 3)}, true}, Case{{ResRecord(6, 1062, 2), ResRecord(6, 1072, 1)}, true},
                          Case{{ResRecord(6, 1062, 4)}, false}, Case{{ResRecord(6, 1062, 2)}, false},
                          Case{{ResRecord(6, 1052, 3)}, false}, Case{{ResRecord(1, 1062, 3)}, false},
                          Case{{}, false}}) {
        (*page->picks())[0] = c.picks;
        // The picks were changed behind the page's back, so it has to be told to check them again.
        page->UpdateEnoughValue();
        EXPECT_EQ(page->isEnough(), c.enough) << c.picks.size();
    }
    // Short: a toast, nothing sent.
    page->OnClickBreakBtn();
    Settle();
    EXPECT_EQ(Toasts("[127]"), 1);
    EXPECT_TRUE(peer.requests_for(kBreak).empty());

    // Enough: one text per entry, and a second tap while the first is in
    // flight sends nothing more.
    peer.reply(kBreak, Rule(Rule::Kind::Later, "", eng::Json{{"costRes", eng::Json::object()}}));
    RefreshTo(0, 1);
    (*page->picks())[0] = {ResRecord(6, 1062, 2), ResRecord(6, 1072, 1)};
    page->UpdateEnoughValue();
    const size_t sounds = Sounds().size();
    // The client's own wait overlay takes the second tap.
    AlertManager::SetupRpcWaitUI(*rpc);
    // These presses go through the input and not the handler, because it is the overlay in front
    // of the button that has to stop the second one.
    Click(*Button(*page).gameObject);
    ASSERT_EQ(Sent(kBreak), 1u);
    Click(*Button(*page).gameObject);
    EXPECT_EQ(Sent(kBreak), 1u);
    peer.release_later(1);
    Settle();
    const auto sent = peer.requests_for(kBreak);
    ASSERT_EQ(sent.size(), 1u);
    // The picks for one debris entry are joined into a single string of type, id and amount: two
    // of card 1062 and one of card 1072.
    EXPECT_EQ(sent[0]["data"]["cost"], (eng::Json{"6,1062,2,6,1072,1"}));
    EXPECT_EQ(sent[0]["data"]["pcid"], "a");
    EXPECT_EQ(page->cardDetail->breakNum, 1);
    EXPECT_FALSE(page->afterBreak()) << "the re-bind consumed it";
    // The break's completion: the sound alone; the reached point fades in
    // with its arrival effect and the next one glows. The step after it (a
    // bad debris entry) cannot be paid.
    EXPECT_EQ(Sounds().size() - sounds, 1u) << Errors();
    EXPECT_FALSE(view->UpgradeCardStarDialog()->shown());
    // Points are stored from index 0, so break 1 is the first element and the glowing next break
    // the second.
    auto* reached = page->points()[0];
    EXPECT_LT(reached->ActivePointImg->color.a, 1.0f);
    ASSERT_TRUE(Glows(*reached));
    EXPECT_EQ(reached->PlarticlEffectPlayCtrl->EffectGO()->name().rfind("ef_ui_tup_01", 0), 0u);
    EXPECT_TRUE(Glows(*page->points()[1]));
    // The fade is over within 0.45 s, and the point then has to be fully opaque.
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(reached->ActivePointImg->color.a, 1.0f);
    EXPECT_TRUE(Button(*page).gray());
}

TEST_F(StarBreakPageTest, AStarUpgradeOpensTheStarDialogWithThePowerAtTheSendAndLightsTheRoleBadgeOnce) {
    Cookie::InitCookiesPrivate("p-1");
    // The cookie lists the roles the player has already seen. Role 1012 is not among them, so
    // unlocking it may light the badge.
    Cookie::SetPrivate("UnlockRole", "5,7");
    RedDotManager::playerRole().flag(false);
    CardScreensTest::Own(6, 1012, 2);
    auto card = AtBreak(2, 10);
    // Star 2 with ten breaks makes the next step star 3, which is where the role unlocks.
    auto* page = Open(card);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->isEnough());
    EXPECT_EQ(Title(*page), "[376]|[376]");
    // Taken before the press, because the refresh raises the power and the dialog has to show the
    // old value beside the new one.
    const std::string power = std::to_string(card->fightingWithoutGroup);
    BreakAnswers();
    RefreshTo(3, 0);
    const size_t sounds = Sounds().size();
    page->OnClickBreakBtn();
    // Checked right after the press and before any answer: the badge follows the star the card has
    // now, not the one it asked for.
    EXPECT_FALSE(RedDotManager::playerRole().flag()) << "star 2 unlocks no role";
    Settle();
    ASSERT_EQ(card->card_star, 3);
    auto dialog = view->UpgradeCardStarDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->shown());
    EXPECT_EQ(dialog->beforFight, power);
    // The role badge and the head badge are lit together.
    EXPECT_TRUE(RedDotManager::playerRole().flag());
    EXPECT_TRUE(RedDotManager::playerHead().flag());
    EXPECT_EQ(Sounds().size() - sounds, 1u);
    // No point arrives; the first break of the new star glows.
    for (auto* point : page->points()) EXPECT_FLOAT_EQ(point->ActivePointImg->color.a, 1.0f);
    // The star upgrade starts a new row of ten, so the glow goes back to the first point.
    EXPECT_TRUE(Glows(*page->points()[0]));
    for (size_t i = 1; i < page->points().size(); ++i) EXPECT_FALSE(Glows(*page->points()[i])) << i;
    // Once per page life: a later press leaves a cleared badge alone.
    RedDotManager::playerRole().flag(false);
    // The card is still at star 3 and the role still unseen, yet the badge stays off because the
    // page has already lit it once.
    page->CheckRedPointState();
    EXPECT_FALSE(RedDotManager::playerRole().flag());
}

TEST_F(StarBreakPageTest, ASeenRoleLightsNoBadge) {
    Cookie::InitCookiesPrivate("p-1");
    // The same star and card as in the test above, but the cookie contains 1012, which is enough
    // to keep the badge dark.
    Cookie::SetPrivate("UnlockRole", "5,1012");
    auto* page = Open(AtBreak(3, 0));
    ASSERT_TRUE(page);
    RedDotManager::playerRole().flag(false);
    page->CheckRedPointState();
    EXPECT_FALSE(RedDotManager::playerRole().flag());
}

// A refused step answered as a success, and a failed one.
TEST_F(StarBreakPageTest, AnUnchangedCardPlaysNothingAndAnErrorKeepsTheArrivalForTheNextRender) {
    // The step from break 3 to break 4 costs nothing in this table, so the press goes through
    // without any picks.
    auto card = AtBreak(0, 3);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->isEnough());
    BreakAnswers();
    // The answer is a success, but the refresh brings back the state from before. The page has to
    // compare the card with its earlier state and not trust the reply alone.
    RefreshTo(0, 3);
    const size_t sounds = Sounds().size();
    page->OnClickBreakBtn();
    Settle();
    EXPECT_EQ(Sounds().size(), sounds);
    EXPECT_FALSE(page->afterBreak());
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "left it at star 0 break 3"));
    for (auto* point : page->points()) EXPECT_FLOAT_EQ(point->ActivePointImg->color.a, 1.0f);

    // This time the reply itself is an error. No refresh follows, so no render consumes the
    // arrival mark, and it stays set for the next one.
    peer.reply(kBreak, Rule(Rule::Kind::Now, "NO_RES", eng::Json::object()));
    log->clear();
    page->OnClickBreakBtn();
    Settle();
    EXPECT_EQ(Sounds().size(), sounds);
    EXPECT_TRUE(page->afterBreak());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "NO_RES"));
    EXPECT_EQ(peer.requests_for(kRefresh).size(), 1u) << "the first step's only";
}

TEST_F(StarBreakPageTest, AMissingStepRowGreysTheStepAndAPressLogsAndSendsNothing) {
    // Card 1040 (a rarity none of the five) has no break rows at all.
    auto* page = Open(Owned("b", 1, 0, 1040));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->nextRow());
    EXPECT_TRUE(page->cost().empty());
    EXPECT_TRUE(page->debrisButtons().empty());
    EXPECT_TRUE(Button(*page).gray());
    for (auto* point : page->points()) EXPECT_EQ(point->iconName(), "");
    log->clear();
    page->OnClickBreakBtn();
    Settle();
    EXPECT_TRUE(peer.requests_for(kBreak).empty());
    // A missing row is a fault in the data and not a shortage, so the player gets no toast about
    // resources.
    EXPECT_EQ(Toasts("[127]"), 0);
    EXPECT_NE(Errors().find("no step row"), std::string::npos);
}

// The star upgrade's completion refreshes the map's units once; a break
// leaves them alone.
TEST_F(StarBreakPageTest, AStarUpgradeRefreshesTheMapsUnitsOnceAndABreakNone) {
    testing_support::WriteFlowTemplates(device_root / "Resources");
    // A minimal map dialog is built by hand, since the star upgrade reaches the units through the
    // registered dialog.
    auto mapGo = eng::SceneObject::create("TilemapDialog");
    mapGo->add<eng::LayoutRect>();
    auto map = HotGameObjectExt::AddHotComponent<TilemapDialog>(*mapGo);
    // One unit whose flow counts how often the unit chooses its runner.
    int checks = 0;
    auto flow = std::make_shared<Flow>();
    // The condition counts each time the unit asks it and then refuses, so no flow ever starts and
    // the counter is the only effect.
    flow->condition([&checks] {
        ++checks;
        return false;
    });
    auto unit = TileUnit::Create(45);
    unit->flows = {flow};
    auto unitGo = eng::SceneObject::create("unit");
    unitGo->add<eng::LayoutRect>();
    auto view = HotGameObjectExt::AddHotComponent<TileUnitItem>(*unitGo);
    view->BindTileUnit(unit);
    map->units.push_back(Hot<TileUnitItem>(view));
    // Registers the map where the page will look for it; the end of the test takes it out again,
    // so that later tests do not find this one.
    Dialogs::SetTilemapDialog(map);

    CardScreensTest::Own(6, 1012, 2);
    auto card = AtBreak(0, 9);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    BreakAnswers();
    RefreshTo(0, 10);
    // Binding the unit may already have asked the condition, so the count starts again just before
    // the press.
    checks = 0;
    page->OnClickBreakBtn();
    Settle();
    ASSERT_EQ(card->breakNum, 10);
    // The tenth break leaves the star as it was, so the map has nothing to refresh. The next press
    // reaches star 1 and has to ask the unit exactly once.
    EXPECT_EQ(checks, 0) << "a break";
    RefreshTo(1, 0);
    page->OnClickBreakBtn();
    Settle();
    ASSERT_EQ(card->card_star, 1);
    EXPECT_EQ(checks, 1);
    Dialogs::SetTilemapDialog(nullptr);
}

// The direct request and the attribute-gain text, which no control calls.
class DirectBreakTest : public StarBreakPageTest {
protected:
    void Catalogue() override {
        StarBreakPageTest::Catalogue();
        // A break of star 0 adds 0.1 to the grow rate: (4 - 2) / 2 / 10.
        for (auto& hero : config.heroes)
            for (const auto& [column, value] : hero)
                if (column == "id_mem_map" && value == "1012") {
                    // Replaces the very row the inner loop is walking through, so the loop has to
                    // be left at once; going on would use iterators into the old contents.
                    hero = hero_db::WithCells(hero, {{"one_star_rate", "4"}});
                    break;
                }
    }
};

TEST_F(DirectBreakTest, TheRepliesStateRefusesWithItsTextAfterTheRefresh) {
    struct Case {
        const char* state;
        const char* toast;
    };
    auto card = AtBreak(0, 3);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    // Grows with the cases: the peer counts all refreshes so far, and each refused break has to
    // add one.
    size_t refreshes = 0;
    for (const Case& c : {Case{"NO_RES", "[127]"}, Case{"MAXBREAK", "[384]"}, Case{"NEEDLVBREAK", "[385]"}}) {
        // The call itself succeeds and the refusal is in the state field, unlike the error case at
        // the end of this test.
        peer.reply_once(kBreak, Rule(Rule::Kind::Now, "", eng::Json{{"state", c.state}}));
        RefreshTo(0, 3);
        log->clear();
        page->Break();
        Settle();
        EXPECT_EQ(Toasts(c.toast), 1) << c.state;
        EXPECT_EQ(peer.requests_for(kRefresh).size(), ++refreshes) << c.state;
        EXPECT_FALSE(page->afterBreak()) << c.state;
    }
    const auto sent = peer.requests_for(kBreak);
    ASSERT_EQ(sent.size(), 3u);
    // This request names just the card; the one sent by the button also carries the picked debris.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"pcid", "a"}}));

    // An error only logs.
    peer.reply_once(kBreak, Rule(Rule::Kind::Now, "busy", eng::Json::object()));
    log->clear();
    page->Break();
    Settle();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "busy"));
    EXPECT_EQ(peer.requests_for(kRefresh).size(), refreshes);
}

TEST_F(DirectBreakTest, AnAcceptedBreakAppliesItsCostAndTheReachedPointArrives) {
    // Gold is given through both stores, because this test checks what the reply's cost leaves in
    // the pool: 1000 - 100 = 900.
    Hold(5, 2, 1000);
    auto card = AtBreak(0, 3);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    peer.reply_once(kBreak, Rule(Rule::Kind::Now, "",
                                 eng::Json{{"state", "OK"},
                                           {"costRes", {{"subResource", {{"common", {"5,2,100"}}}}}}}));
    RefreshTo(0, 4);
    page->Break();
    Settle();
    EXPECT_EQ(card->breakNum, 4);
    EXPECT_EQ(Held(5, 2), 900);
    // Break 4 is at index 3, and the next break to glow is at index 4.
    auto* reached = page->points()[3];
    EXPECT_LT(reached->ActivePointImg->color.a, 1.0f);
    ASSERT_TRUE(Glows(*reached));
    EXPECT_EQ(reached->PlarticlEffectPlayCtrl->EffectGO()->name().rfind("ef_ui_tup_01", 0), 0u);
    EXPECT_TRUE(Glows(*page->points()[4]));
    EXPECT_FALSE(page->afterBreak());

    // With ten breaks the next step is the star: nothing is sent.
    card->breakNum = 10;
    log->clear();
    page->Break();
    Settle();
    EXPECT_EQ(peer.requests_for(kBreak).size(), 1u);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "已经满突破还在突破！！？？"));
}

TEST_F(DirectBreakTest, TheGainTextRisesHoldsAndFallsAndASecondCutsTheFirstOff) {
    auto card = AtBreak(0, 1);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    // Strength rose by 2.5 and Command by 3; Intell did not, Hp fell.
    const float strength = card->GetAttributeValue(1), command = card->GetAttributeValue(4);
    card->AddTemplate(CardAttribute::Strength, strength - 2.5f);
    card->AddTemplate(CardAttribute::Intell, card->GetAttributeValue(2));
    card->AddTemplate(CardAttribute::Hp, card->GetAttributeValue(3) + 1);
    card->AddTemplate(CardAttribute::Command, command - 3);
    page->ShowPropertyChange();
    // The attribute lines come in the order of their numbers, and the growth rate follows as the
    // last line.
    EXPECT_EQ(page->PropertyChangeText->text, "[10001]+2.5\n[10004]+3\n[386]+0.1");
    EXPECT_TRUE(page->PropertyChangeGO->active_self());
    auto& t = page->PropertyChangeGO->transform();
    EXPECT_FLOAT_EQ(page->PropertyChangeText->color.a, 0);
    // The text has faded in and risen to 100 by 0.45 s. At 3.85 s it is still fully visible, and
    // at 4.05 s it has begun to fade.
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(page->PropertyChangeText->color.a, 1);
    EXPECT_FLOAT_EQ(t.local_position().y, 100);
    Seconds(3.4f);
    EXPECT_FLOAT_EQ(page->PropertyChangeText->color.a, 1) << "held 3.5 s";
    Seconds(0.2f);
    EXPECT_LT(page->PropertyChangeText->color.a, 1);
    // A second one mid-fall starts again from nothing.
    page->ShowPropertyChange();
    EXPECT_FLOAT_EQ(page->PropertyChangeText->color.a, 0);
    EXPECT_FLOAT_EQ(t.local_position().y, 0);
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(page->PropertyChangeText->color.a, 1);
    // Counted from the second start this is 4.4 s, past the rise, the hold and the fall, so the
    // text is back at its starting height and invisible.
    Seconds(3.5f + 0.45f);
    EXPECT_FLOAT_EQ(page->PropertyChangeText->color.a, 0);
    EXPECT_FLOAT_EQ(t.local_position().y, 0);
}

// ---------------------------------------------------------------- the pawn page

namespace {
// The command of a troop level-up, for which the pawn page tests script replies and count
// requests.
constexpr const char* kPawnUp = "main.logic_pawn.on_upgradePawn";
}  // namespace

// Fixture for the pawn page, which is tab 1 of the view. It sets up one troop with a cap at each
// star and builds cards whose troop starts at a chosen level and star.
class PawnPageTest : public CardDetailTest {
protected:
    void Catalogue() override {
        CardDetailTest::Catalogue();
        // Troop 1: levels 1 to 10 cost 10 gold each; star 0 caps at 5, star 1
        // (advance 70 gold) at 10, the last level. Its corps skill 62 opens at
        // star 1.
        for (int level = 1; level <= 10; ++level)
            config.pawnGrows.push_back({"g" + std::to_string(level), "1", std::to_string(level), "1", "5,2,10"});
        // The star 0 row allows levels up to 5 and the star 1 row up to 10. The 70 gold belongs to
        // the step that reaches star 1, not to the levels after it.
        config.pawnBreaks = {{"b0", "1", "0", "5", "", ""}, {"b1", "1", "1", "10", "5,2,70", ""}};
        config.pawns = {hero_db::WithCells(card_rows::Pawn("1"), {{"corps_skill_unlock_config", "1"},
                                                                  {"pawn_des", "spearmen"}})};
    }
    // Card 1012 with its troop at `level` and `star`.
    std::shared_ptr<CardHeroModel> WithPawn(const std::string& pcid, int level, int star) {
        eng::Json record = hero_db::Record(pcid, 1, 0);
        record["card_id"] = 1012;
        record["pawnData"]["pawn_level"] = level;
        record["pawnData"]["star_num"] = star;
        auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(std::move(record)), std::nullopt);
        cards->AddCard(hero);
        return hero;
    }
    CardPropBtnHeroPawnDetailPageCtrl* Open(const std::shared_ptr<CardHeroModel>& card) { return OpenTab<CardPropBtnHeroPawnDetailPageCtrl>(card, 1); }
    static CommonButton& Button(CardPropBtnHeroPawnDetailPageCtrl& page) { return *page.wrapper()->upgradeBtn.lock(); }
    static std::string Title(CardPropBtnHeroPawnDetailPageCtrl& page) {
        return Label(Button(page).wrapper().title) + "|" + Label(Button(page).wrapper().title_gray);
    }
    // Gives an empty string when the object, its title child or the text component is missing, so
    // a failed lookup shows up as a mismatch and not as a crash.
    static std::string ChildTitle(const UIBase& item) {
        auto* title = item.gameObject ? item.gameObject->transform().find("title") : nullptr;
        const auto* text = title ? title->owner().get<eng::Text>() : nullptr;
        return text ? text->text : std::string();
    }
    // Prepares the next refresh answer. Unlike the hero's version it changes the troop's part of
    // the record and leaves the hero at level 1.
    void PawnRefreshTo(const std::string& pcid, int level, int star = 0) {
        eng::Json record = hero_db::Record(pcid, 1, 0);
        record["card_id"] = 1012;
        record["pawnData"]["pawn_level"] = level;
        record["pawnData"]["star_num"] = star;
        peer.reply_once(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    }
};

TEST_F(PawnPageTest, TheButtonLevelsBelowTheCapAdvancesAtItAndGoesAtTheLastLevel) {
    struct Case {
        int level, star;
        bool limit, shown, max;
        const char* title;
        std::vector<ResRecord> cost;
    };
    auto card = WithPawn("a", 3, 0);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    // Taken from the highest level row of the troop and not from the cap of its present star,
    // which is 5 here.
    EXPECT_EQ(page->maxLevel(), 10);
    for (const Case& c : {Case{3, 0, false, true, false, "[355]|[355]", {ResRecord(5, 2, 10)}},
                          Case{5, 0, true, true, false, "[376]|[376]", {ResRecord(5, 2, 70)}},
                          Case{10, 1, false, false, true, "", {}}}) {
        // The troop is changed in place, and the Bind below lets the page work out its state again
        // for each case.
        card->cardPawn->pawn_level = c.level;
        card->cardPawn->star_num = c.star;
        page->Bind(eng::rt::Args{eng::rt::Any::boxed(card, eng::rt::type_of<CardHeroModel>()), eng::rt::Any()});
        EXPECT_EQ(page->atLimit(), c.limit) << c.level;
        EXPECT_EQ(Button(*page).gameObject->active_self(), c.shown) << c.level;
        EXPECT_EQ(page->wrapper()->GO_max->active_self(), c.max) << c.level;
        if (c.shown) {
            EXPECT_EQ(Title(*page), c.title) << c.level;
            EXPECT_EQ(page->cost(), c.cost) << c.level;
            // Short of gold: grey below the cap, never at it.
            EXPECT_EQ(Button(*page).gray(), !c.limit) << c.level;
        }
        EXPECT_EQ(page->wrapper()->stars.lock()->Count(), c.star) << c.level;
        EXPECT_EQ(ChildTitle(*page->wrapper()->CardLevelItem.lock()), std::to_string(c.level));
    }
    step(2);
    EXPECT_TRUE(TextureAsked("PawnImg/f"));
    {
        auto* icon = page->wrapper()->pawnJobBtn.lock()->gameObject->transform().find("icon");
        ASSERT_TRUE(icon);
        const auto* image = icon->owner().get<eng::Image>();
        EXPECT_TRUE(image && image->sprite && image->sprite->name() == "ti") << Errors();
    }
    EXPECT_EQ(ChildTitle(*page->wrapper()->pawnJobBtn.lock()), "pawn1");
}

TEST_F(PawnPageTest, AtTheCapAClickOpensTheAdvanceDialogAndAHoldDoesNothing) {
    auto card = WithPawn("a", 5, 0);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    // The hold comes first: it must neither open the dialog nor leave the page waiting.
    page->OnUpGradePress(0.02f);
    Settle();
    EXPECT_FALSE(page->waiting());
    page->OnClickUpgrade();
    Settle();
    auto dialog = view->UpgradePawnStarDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->shown());
    EXPECT_EQ(dialog->hero, card);
    // Opening the dialog sends nothing; the ordinary level-up command is not used at the cap.
    EXPECT_TRUE(peer.requests_for(kPawnUp).empty());
}

TEST_F(PawnPageTest, ALockedUpgradeToastsItsTipOnAClickAndIsSilentOnAHold) {
    Own(1000);
    auto* page = Open(WithPawn("a", 3, 0));
    ASSERT_TRUE(page);
    // The function is locked after the page was opened, so the lock has to be checked at the press
    // and not just when the page is bound.
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"fPawnUp"}));
    page->OnClickUpgrade();
    page->OnUpGradePress(0.02f);
    Settle();
    // One toast for two attempts: it comes from the click, as a hold would otherwise repeat it in
    // each frame.
    EXPECT_EQ(Toasts("tips fPawnUp"), 1);
    EXPECT_TRUE(peer.requests_for(kPawnUp).empty());
    EXPECT_EQ(page->clicks(), 0) << "a locked click is no press";
}

TEST_F(PawnPageTest, AClickLevelsOnceTheThirdShowsThePressTipAndAShortClickToasts) {
    // 25 gold pay for two levels at 10 each.
    Own(25);
    peer.reply(kPawnUp, Rule(Rule::Kind::Now, "", eng::Json{{"subRes", eng::Json::object()}}));
    auto card = WithPawn("a", 2, 0);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    const size_t sounds = Played().size();
    PawnRefreshTo("a", 3);
    page->OnClickUpgrade();
    Settle();
    const auto sent = peer.requests_for(kPawnUp);
    ASSERT_EQ(sent.size(), 1u);
    // The level in this request is not the level to reach, as it is for the hero: the troop goes
    // from 2 to 3 and the request says 1.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"pcid", "a"}, {"level", 1}}));
    EXPECT_EQ(card->cardPawn->pawn_level, 3);
    EXPECT_EQ(ChildTitle(*page->wrapper()->CardLevelItem.lock()), "3") << "the view re-bound the page";
    EXPECT_EQ(Played().size() - sounds, 1u);
    // Whatever their outcome: a short click toasts and still counts.
    PawnRefreshTo("a", 4);
    page->OnClickUpgrade();
    Settle();
    // Takes the gold away, and the Bind below makes the page notice it, so the third click is a
    // short one.
    Own(0);
    page->Bind(eng::rt::Args{eng::rt::Any::boxed(card, eng::rt::type_of<CardHeroModel>()), eng::rt::Any()});
    EXPECT_FALSE(page->tipFadeCanvasGroup->owner().active_self());
    page->OnClickUpgrade();
    // The short click counted as the third, so the tip appears although nothing was bought. On the
    // hero page a short click leaves the count alone.
    EXPECT_EQ(page->clicks(), 3);
    EXPECT_TRUE(page->tipFadeCanvasGroup->owner().active_self());
    EXPECT_EQ(page->tipMessage->text, "[1189]");
    Settle();
    EXPECT_EQ(Toasts("[127]"), 1);
    // Two requests for three clicks: the short one sent nothing.
    EXPECT_EQ(peer.requests_for(kPawnUp).size(), 2u);
}

TEST_F(PawnPageTest, AHoldKeepsOneRequestInFlightAndAFailureReleasesIt) {
    Own(1000);
    // The reply is held back and is an error, so the test can look at the page both while the
    // request is in flight and after it has failed.
    peer.reply(kPawnUp, Rule(Rule::Kind::Later, "PAWN_BUSY"));
    auto* page = Open(WithPawn("a", 3, 0));
    ASSERT_TRUE(page);
    page->OnUpGradePress(0.02f);
    page->OnUpGradePress(0.02f);
    EXPECT_TRUE(page->waiting());
    EXPECT_EQ(Sent(kPawnUp), 1u);
    peer.release_later(1);
    Settle();
    EXPECT_FALSE(page->waiting()) << "the failure released the hold";
    // The failure reaches the player as one toast with the server's text, and the next frame of
    // holding is free to try again.
    EXPECT_EQ(Toasts("PAWN_BUSY"), 1);
    page->OnUpGradePress(0.02f);
    EXPECT_EQ(Sent(kPawnUp), 2u);
}

TEST_F(PawnPageTest, SkillsShowTheirLocksAndStillOpenTheirDescriptions) {
    auto* page = Open(WithPawn("a", 3, 0));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->corps().size(), 1u);
    auto grid = page->wrapper()->skills.lock();
    ASSERT_EQ(grid->Count(), 1);
    auto* item = dynamic_cast<CardSkillItem*>(grid->GetItemByIndex(0));
    ASSERT_TRUE(item);
    // The troop is at star 0, one short of what the skill needs, so its lock is shown.
    EXPECT_TRUE(item->wrapper()->GO_lock->active_self()) << "corps skill 62 opens at star 1";
    // Raises the grid's click for the locked item: the lock is a mark for the eye and does not
    // block the description.
    grid->onClick.Call(0, item);
    auto popup = std::dynamic_pointer_cast<CardDetailSkillDescDiolagCtrl>(UIRoot::popup());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->rectTransform()->anchored_position(), (eng::Vec2{-194, 0}));
    // At star 1 it is open.
    auto card = WithPawn("b", 10, 1);
    page->Bind(eng::rt::Args{eng::rt::Any::boxed(card, eng::rt::type_of<CardHeroModel>()), eng::rt::Any()});
    // Fetched again after the Bind, because the grid may have filled its place with another item.
    item = dynamic_cast<CardSkillItem*>(grid->GetItemByIndex(0));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->wrapper()->GO_lock->active_self());
}

// A troop without a row for its level offers no step.
TEST_F(PawnPageTest, ATroopWithoutItsLevelRowHidesTheButtonAndTheCosts) {
    // Gold is at hand, so the hidden button comes from the missing row for level 12 and not from a
    // shortage.
    Own(1000);
    auto* page = Open(WithPawn("a", 12, 0));
    ASSERT_TRUE(page);
    EXPECT_FALSE(Button(*page).gameObject->active_self());
    EXPECT_FALSE(page->wrapper()->costs.lock()->gameObject->active_self());
    EXPECT_NE(Errors().find("no t_pawn_grow row for level 12"), std::string::npos);
    // Both handlers are called although the button is hidden; without a row there is no step that
    // they could send.
    page->OnClickUpgrade();
    page->OnUpGradePress(0.02f);
    Settle();
    EXPECT_TRUE(peer.requests_for(kPawnUp).empty());
}

TEST_F(PawnPageTest, TheHeadIconDrawsTheTroopsQualityAndStarsInItsParent) {
    auto card = WithPawn("a", 3, 2);
    // The quality picks the sprites: 3 gives both the background and the frame that end in 3.
    card->cardPawn->quality_num = 3;
    auto parent = eng::SceneObject::create("parent");
    auto& rect = parent->add<eng::LayoutRect>();
    // An uncommon size on purpose of the check below: the icon has to take over its parent's 150
    // by 90.
    rect.set_size_delta({150, 90});
    parent->transform().set_parent(&panel->transform(), false);
    auto icon = PawnInfoHeadIconCtrl::Show(&parent->transform(), card->cardPawn, 7);
    ASSERT_TRUE(icon);
    EXPECT_EQ(eng::LayoutRect::of(*icon->gameObject)->size_delta(), (eng::Vec2{150, 90}));
    EXPECT_FALSE(icon->CommondNumText->owner().active_self());
    EXPECT_EQ(SpriteOf(icon->PawnRarityBgImg), "Equipment_bg_3");
    EXPECT_EQ(SpriteOf(icon->PawnRarityFrameBgImg), "award_frame_3");
    EXPECT_TRUE(Asked("CardAtlas", "Equipment_bg_3"));
    EXPECT_TRUE(Asked("CommonAtlas", "award_frame_3"));
    step(2);
    EXPECT_TRUE(TextureAsked("PawnImg/i"));
    ASSERT_EQ(icon->StarImgArray.size(), 5u);
    // Five star images exist whatever the troop has; with two stars, indexes 0 and 1 are on and
    // the other three off.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(icon->StarImgArray[static_cast<size_t>(i)]->owner().active_self(), i < 2) << i;
}

// ---------------------------------------------------------------- break, star and pawn through the view

class CardDetailRoadTest : public StarBreakPageTest {
protected:
    // Extends the break table so that one break has all three kinds of cost at once, and adds the
    // troop's rows, so gold is spent on two different pages.
    void Catalogue() override {
        StarBreakPageTest::Catalogue();
        // The tenth break of star 0 costs 100 gold, one own debris and three
        // of rarity 2; the troop levels for 10 gold.
        for (auto& row : config.heroBreaks)
            if (row[2] == "0" && row[3] == "10") row = {"2", "1", "0", "10", "1,7", "5,2,100", "1", "2,3"};
        for (int level = 1; level <= 10; ++level)
            config.pawnGrows.push_back({"g" + std::to_string(level), "1", std::to_string(level), "1", "5,2,10"});
        config.pawnBreaks = {{"b0", "1", "0", "5", "", ""}, {"b1", "1", "1", "10", "5,2,70", ""}};
    }
    // Wraps a list of entries in the shape of a reply's cost block, from which the pool takes the
    // amounts away.
    static eng::Json Spend(std::vector<std::string> entries) {
        return eng::Json{{"costRes", {{"subResource", {{"common", entries}}}}}};
    }
};

TEST_F(CardDetailRoadTest, ACardBreaksWithPickedDebrisRisesAStarAndItsPawnLevelsOnce) {
    // The stocks at each stage: gold goes 1000, 900, 890; the card's own debris 3, 2, 0; and card
    // 1062's debris 5, 2.
    Hold(5, 2, 1000);
    Hold(6, 1012, 3);
    Hold(6, 1062, 5);
    auto card = AtBreak(0, 9);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->debrisButtons().size(), 1u);
    // Gold and own debris suffice already; what is missing is the pick, so the step cannot be paid
    // yet.
    EXPECT_FALSE(page->isEnough());

    // Three of card 1062's debris picked in the dialog.
    page->debrisButtons()[0]->onClick().invoke();
    auto dialog = view->CardDebrisDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(pump_until([&] { return dialog->shown(); }));
    const auto& offered = dialog->offered();
    // The place of the entry in the offered list is searched for, so the test does not depend on
    // the order in which the dialog lists the debris.
    const auto at = std::find_if(offered.begin(), offered.end(), [](const ResRecord& r) { return r.id == 1062; });
    ASSERT_NE(at, offered.end());
    const int index = static_cast<int>(at - offered.begin());
    dialog->OnClickItem(index, dialog->wrapper()->debris.lock()->GetItemByIndex(index));
    // Confirming hands the pick back to the break page, which checks its costs again without being
    // told to.
    dialog->wrapper()->confirmBtn.lock()->onClick().invoke();
    EXPECT_TRUE(page->isEnough());
    EXPECT_EQ(Label(page->debrisButtons()[0]->wrapper()->count), "<color=#018730FF>3</color>/3");

    // The break.
    peer.reply_once(kBreak, Rule(Rule::Kind::Now, "", Spend({"5,2,100", "6,1012,1", "6,1062,3"})));
    RefreshTo(0, 10);
    page->OnClickBreakBtn();
    Settle();
    auto sent = peer.requests_for(kBreak);
    ASSERT_EQ(sent.size(), 1u);
    // The request names just the picked debris. The gold and the card's own debris are fixed by
    // the row and come back in the reply's cost.
    EXPECT_EQ(sent[0]["data"]["cost"], (eng::Json{"6,1062,3"}));
    EXPECT_EQ(card->breakNum, 10);
    EXPECT_EQ(Held(5, 2), 900);
    EXPECT_EQ(Held(6, 1012), 2);
    EXPECT_EQ(Held(6, 1062), 2);
    // A break, even the tenth, does not open the star dialog; the star upgrade below does.
    EXPECT_FALSE(view->UpgradeCardStarDialog()->shown());

    // The star upgrade: two own debris.
    EXPECT_EQ(Title(*page), "[376]|[376]");
    ASSERT_TRUE(page->isEnough());
    peer.reply_once(kBreak, Rule(Rule::Kind::Now, "", Spend({"6,1012,2"})));
    RefreshTo(1, 0);
    page->OnClickBreakBtn();
    Settle();
    sent = peer.requests_for(kBreak);
    ASSERT_EQ(sent.size(), 2u);
    // A star upgrade has nothing to pick, so its cost list is sent empty.
    EXPECT_EQ(sent[1]["data"]["cost"], eng::Json::array());
    EXPECT_EQ(card->card_star, 1);
    EXPECT_EQ(Held(6, 1012), 0);
    EXPECT_TRUE(view->UpgradeCardStarDialog()->shown());

    // The pawn tab levels the troop once.
    peer.reply(kPawnUp, Rule(Rule::Kind::Now, "", eng::Json{{"subRes", {{"subResource", {{"common", {"5,2,10"}}}}}}}));
    // The record keeps star 1, which the card has just reached; a record at star 0 would take it
    // back.
    eng::Json record = hero_db::Record("a", 1, 1);
    record["card_id"] = 1012;
    record["pawnData"]["pawn_level"] = 2;
    peer.reply_once(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    // Opens the pawn tab through the event the view listens to, and the page found there is then
    // bound to the same card.
    UIRoot::events().GetEvent<UI_EVENT_DEF::CARD_DETAILS_VIEW_TOGGLE>().Call(1);
    auto* pawnPage = dynamic_cast<CardPropBtnHeroPawnDetailPageCtrl*>(Tabs(*view)->GetPage(1));
    ASSERT_TRUE(pawnPage && pawnPage->isEnough());
    pawnPage->OnClickUpgrade();
    Settle();
    EXPECT_EQ(peer.requests_for(kPawnUp).size(), 1u);
    EXPECT_EQ(card->cardPawn->pawn_level, 2);
    // 900 - 10 = 890: the pawn page's cost comes out of the same pool as the break before it.
    EXPECT_EQ(Held(5, 2), 890);
}
