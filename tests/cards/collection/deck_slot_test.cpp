// The deck slot and its card view: model positions, the stored card and the
// view, the one lock tip, the hover highlight; the card view's two forms, its
// model panel with the live picture, the dissolve into the next hero, the
// drag tints, the clicks and an upgrade reply's effect and gain lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/units/ArmyServiceLocator.h"
#include "cards/CardPawnModel.h"
#include "cards/screens/PropertyItems.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "engine/runtime.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/cards/collection/deck_fixture.h"
#include "ui/core/UIRoot.h"
#include "ui/events/ZRDragCtrl.h"

namespace card_testing {
namespace {

// A click opens the card's detail view; outside a slot row or heap the paging
// list stays empty, with one log line per click.
constexpr const char* kOutsideSlots = "不在军团列表控件中";
constexpr const char* kOutsideHeap = "不在卡堆控件中";

// Each test starts with three owned cards in the current preset deck. The global pointer, drag and
// drop events are called directly, so no pointer input is simulated, and time moves only through
// step().
class DeckSlotTest : public DeckTest {
protected:
    // The base catalogue has to run first: EquipEveryHero rewrites the heroes already in the
    // config, so a hero added after it, such as card 1020, would be left without the default
    // equipment the detail view needs.
    void Catalogue() override {
        DeckTest::Catalogue();
        EquipEveryHero();
    }
    // The cards are owned before Deck names them by pcid. The log is cleared last, so the exact
    // line counts in the tests start from zero.
    void SetUp() override {
        DeckTest::SetUp();
        a = Own("a");
        b = Own("b", 1013);
        flat = Own("f", 1020);
        deck = Deck({"a", "b", "f"});
        log->clear();
    }
    // A card view on its own, made as the heap or a slot makes one.
    std::shared_ptr<CardInfoCtrl> View(CardBelongType type, const std::shared_ptr<CorpsInfoCtrl>& slot = nullptr) {
        auto view = CardInfoCtrl::CreateCardInfo(&panel->transform(), type, slot);
        EXPECT_TRUE(view);
        return view;
    }
    // A slot showing `hero`, its model made.
    std::shared_ptr<CorpsInfoCtrl> Showing(const std::shared_ptr<CardHeroModel>& hero, int index = 0) {
        // ResetByHero comes before ShowHeroModel because it takes away the view a slot holds,
        // while ShowHeroModel makes one. The single step is needed because the model's capture is
        // made a frame after the request; without it PanelOf(slot) has no picture yet.
        auto slot = Slot(index);
        slot->ResetByHero(hero, true);
        slot->ShowHeroModel(hero);
        step();
        return slot;
    }
    // Calls the shared enter event the way a drag does: the dragged object first, then the object
    // under it. All listeners on the event get the call, so each has to check whether the target
    // is its own.
    static void Enter(eng::SceneObject* dragged, eng::SceneObject& target) {
        ZRPointerEnterAndExitCtrl::onPointerEnter().Call(dragged, &target);
    }
    static void Exit(eng::SceneObject* dragged, eng::SceneObject& target) {
        ZRPointerEnterAndExitCtrl::onPointerExit().Call(dragged, &target);
    }
    static bool Hovered(const CorpsInfoCtrl& slot) { return slot.HoverFX->active_self(); }
    // A bare object with a drag control and no card view. The flag is all that tells a listener
    // where the drag came from.
    static eng::Ref<eng::SceneObject> Dragged(int flag) {
        auto go = eng::SceneObject::create("dragged");
        ZRDragCtrl::Init(*go, ZRDragDirection::AllDirection, flag);
        return go;
    }

    // Card a is 1012, b is 1013 and flat is the 2D hero 1020, at deck positions 1, 2 and 3. A card
    // made later with Own is owned but not in this deck.
    std::shared_ptr<CardHeroModel> a, b, flat;
    std::shared_ptr<CardGroupModel> deck;
};

TEST_F(DeckSlotTest, EachSlotsModelStands4000ApartAndANewSlotIsLocked) {
    // The x position is -30000 + 4000 * index, so index 2 gives -22000 and index 4 gives -14000.
    // The spacing gives each slot's model its own place in the scene.
    const float xs[] = {-30000, -26000, -22000, -18000, -14000};
    for (int i = 0; i < 5; ++i) {
        auto slot = Slot(i);
        EXPECT_EQ(slot->GetHeroModelPos(), (eng::Vec3{xs[i], -286, 0})) << i;
        EXPECT_TRUE(slot->IsLock);
        ASSERT_TRUE(slot->gameObject->get<ZRDropCtrl>());
        EXPECT_EQ(slot->gameObject->get<ZRDropCtrl>()->flag, 1);
    }
}

// A slot keeps its card and its view separately. EmptyCorps drops only the view, ResetByHero
// changes the card and drops the view, and ReplaceCardCtrl sets both together.
TEST_F(DeckSlotTest, TheStoredCardAndTheViewGoTheirOwnWays) {
    auto slot = Showing(a);
    auto view = slot->CardInfoCtrl.lock();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->gameObject->get<ZRDragCtrl>()->flag, 1);
    EXPECT_EQ(view->gameObject->get<ZRDragCtrl>()->dragDirection, ZRDragDirection::AllDirection);
    EXPECT_EQ(view->gameObject->get<ZRDropCtrl>()->flag, 1);
    EXPECT_EQ(view->GetHero(), a);
    EXPECT_EQ(view->GetGroup(), deck) << "the current preset deck";

    slot->EmptyCorps();
    EXPECT_FALSE(slot->CardInfoCtrl.lock());
    EXPECT_EQ(slot->Hero(), a) << "the card stays";
    // Makes a view again after EmptyCorps, so that the check after ResetByHero sees a real view go
    // and not one that was already missing.
    slot->ShowHeroModel(a);
    slot->ResetByHero(b, true);
    EXPECT_EQ(slot->Hero(), b);
    EXPECT_FALSE(slot->CardInfoCtrl.lock()) << "the view goes";

    // A view taken over from another slot moves under this one and brings its card.
    auto other = Showing(a, 1);
    auto moved = other->CardInfoCtrl.lock();
    // The slot takes its card from the view it is handed. The view's parent and its back link to
    // the slot must change too, or the view would still answer to the slot it came from.
    slot->ReplaceCardCtrl(moved);
    EXPECT_EQ(moved->transform->parent(), &slot->CardInfo->transform());
    EXPECT_EQ(slot->Hero(), a);
    EXPECT_EQ(moved->CorpsInfoCtrl.lock(), slot);
    // Null clears the stored card as well as the view, unlike EmptyCorps, which leaves the card in
    // place.
    slot->ReplaceCardCtrl(nullptr);
    EXPECT_FALSE(slot->CardInfoCtrl.lock());
    EXPECT_FALSE(slot->Hero());
}

TEST_F(DeckSlotTest, ASlotKeepsOneLockTipWithTheLastText) {
    auto slot = Slot();
    slot->ShowLockTips("level 5");
    slot->ShowLockTips("level 9");
    int tips = 0;
    // Counts the tip controls under the slot's anchor, so a second tip stacked on the first would
    // show up even though lockTips() returns just one.
    for (int i = 0; i < slot->CardInfo->transform().child_count(); ++i)
        if (HotGameObjectExt::GetHotComponent<CorpsLockTipsCtrl>(slot->CardInfo->transform().child(i).owner())) ++tips;
    EXPECT_EQ(tips, 1);
    ASSERT_TRUE(slot->lockTips());
    EXPECT_EQ(slot->lockTips()->tips->text, "level 9");
}

TEST_F(DeckSlotTest, TheHighlightShowsForAFreeSlotOrItsOwnCard) {
    auto empty = Slot(0);
    auto held = Showing(a, 1);
    auto heapCard = View(CardBelongType::CardgroupSceneInHeap);
    // The object of the view the held slot shows, used below as the dragged object to play a card
    // brought back to its own slot.
    eng::SceneObject& own = *held->CardInfoCtrl.lock()->gameObject;

    Enter(heapCard->gameObject.get(), *empty->gameObject);
    EXPECT_TRUE(Hovered(*empty));
    Exit(heapCard->gameObject.get(), *empty->gameObject);
    EXPECT_FALSE(Hovered(*empty));
    // Lights the slot again, since the exit above put it out and the drop needs something to
    // clear.
    Enter(heapCard->gameObject.get(), *empty->gameObject);
    ZRDragCtrl::OnDroped().Call(heapCard->gameObject.get(), empty->gameObject.get());
    EXPECT_FALSE(Hovered(*empty)) << "a drop puts it out";
    auto plain = eng::SceneObject::create("no card");
    Enter(plain.get(), *empty->gameObject);
    EXPECT_FALSE(Hovered(*empty)) << "only a dragged card view lights it";

    Enter(heapCard->gameObject.get(), *held->gameObject);
    EXPECT_FALSE(Hovered(*held)) << "another card over a held slot";
    Enter(&own, *held->gameObject);
    EXPECT_TRUE(Hovered(*held)) << "its own card dragged back";
    // Lights the free slot once more so that SetDropRenderDefault has a highlight to remove
    // without any exit or drop event.
    Enter(heapCard->gameObject.get(), *empty->gameObject);
    empty->SetDropRenderDefault();
    EXPECT_FALSE(Hovered(*empty));

    // A disabled slot no longer listens.
    empty->gameObject->set_active(false);
    Enter(heapCard->gameObject.get(), *empty->gameObject);
    EXPECT_FALSE(Hovered(*empty));
}

TEST_F(DeckSlotTest, TheSlotShowsTheCardsLivePictureSchemeAndLabels) {
    auto slot = Slot(2);
    // Set before ShowHeroModel so that the model is built with it. It is read back from the
    // locater as an Euler angle, hence the small tolerance below.
    slot->HeroModelRotation = {0, 190, 0};
    slot->ShowHeroModel(a);
    auto model = PanelOf(slot);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->_cardModelPictureCaptureCtrl) << "made a frame later";
    step();
    auto capture = model->_cardModelPictureCaptureCtrl;
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->onlyId, "1012");
    EXPECT_EQ(capture->renderTexture->width(), 700);
    EXPECT_EQ(capture->CaptureCamera->owner().transform().local_position(), (eng::Vec3{0, 400, -450}));
    // The capture stands at the slot's own model position: -30000 + 4000 * 2 = -22000 for index 2.
    EXPECT_EQ(capture->transform->local_position(), (eng::Vec3{-22000, -286, 0}));
    EXPECT_EQ(capture->transform->parent(), &model->heroModelAnchor->transform());
    ASSERT_TRUE(model->_locater);
    EXPECT_NEAR(eng::euler_of(model->_locater->transform->local_rotation()).y, 190, 0.01f);
    EXPECT_TRUE(model->heroImage->owner().active_self());
    // The image holds the capture's render texture itself and not a copy, which is what makes the
    // picture live.
    EXPECT_EQ(model->heroImage->texture.get(), capture->renderTexture.get());
    EXPECT_TRUE(model->HeroModelGO->active_self());
    EXPECT_EQ(model->txtHeroName->text, "hero1012");
    EXPECT_EQ(model->txtHeroLevel->text, "1");
    EXPECT_EQ(SpriteOf(model->imgScheme), "icon_hold");
    EXPECT_EQ(SpriteOf(model->imgRarityFrame), "public_card_iconbg2");
    EXPECT_EQ(Mode(model), 0) << "the render controller of the model";

    // Destroying the slot gives the picture back.
    eng::destroy_now(*slot->gameObject);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), startTemporaries);
}

// The belong type decides which child the view builds: a standard card in the heap, a model panel
// in a slot. The click area follows the form, so the slot form has its own offset and size.
TEST_F(DeckSlotTest, TheCardViewsFormsAndTheirClickAreas) {
    auto heap = View(CardBelongType::CardgroupSceneInHeap);
    ASSERT_TRUE(heap->standardCard());
    EXPECT_FALSE(heap->cardInfoModelCtrl());
    heap->RefreshUI(a, true, true, deck);
    EXPECT_EQ(heap->GoClick->transform().local_position(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(heap->GoClickRT->size_delta(), (eng::Vec2{0, 0}));
    EXPECT_TRUE(heap->standardCard()->ImgInTeam->owner().active_self());
    EXPECT_EQ(heap->gameObject->name(), "hero1012");
    EXPECT_EQ(heap->standardCard()->Pcid(), "a");

    auto slot = Slot();
    auto corps = View(CardBelongType::CardgroupSceneInCorps, slot);
    ASSERT_TRUE(corps->cardInfoModelCtrl());
    corps->RefreshUI(a, false, true, deck);
    EXPECT_EQ(corps->GoClick->transform().local_position(), (eng::Vec3{-75, 75, 0}));
    EXPECT_EQ(corps->GoClickRT->size_delta(), (eng::Vec2{352, 552}));

    // A null card changes nothing; the form None makes nothing.
    corps->RefreshUI(nullptr, false, true, deck);
    EXPECT_TRUE(Warned("Error : 传入的卡牌对象为 null"));
    EXPECT_EQ(corps->GetHero(), a);
    // A view object is still returned for None, so callers have to expect a view with neither
    // child.
    auto none = View(CardBelongType::None);
    EXPECT_TRUE(Warned("传入的类型错误，CardBelongType = 0"));
    EXPECT_FALSE(none->standardCard());
    EXPECT_FALSE(none->cardInfoModelCtrl());
}

TEST_F(DeckSlotTest, TheSameCardKeepsItsModelAndALaterOneDissolvesInto) {
    auto slot = Showing(a);
    auto model = PanelOf(slot);
    // Kept to tell a model that stayed from one that was rebuilt, here and through the burn below.
    const auto first = model->_cardModelPictureCaptureCtrl;
    ASSERT_TRUE(first && model->_locater);

    // The same object: the model stays, the labels follow the card.
    a->card_level = 7;
    slot->ShowHeroModel(a);
    step();
    EXPECT_EQ(model->_cardModelPictureCaptureCtrl, first);
    EXPECT_EQ(model->txtHeroLevel->text, "7");

    // Another hero: the old model burns for 0.25 s, then the new one comes a frame later.
    model->_modelRenderCtrl->ChangeRenderMode(RenderType::SELECT_GREEN);
    // Holds the old model's object directly, since the melt control is looked up on that object
    // after the next hero has been asked for.
    const eng::Ref<eng::SceneObject> oldLocator = model->_locater->gameObject;
    slot->ShowHeroModel(b);
    EXPECT_EQ(Mode(model), 0) << "back to DEFAULT first";
    auto melt = HotGameObjectExt::GetHotComponent<ModelMeltCtrl>(*oldLocator);
    ASSERT_TRUE(melt);
    EXPECT_EQ(melt->speed, 4);
    ASSERT_FALSE(melt->mats().empty());
    EXPECT_EQ(melt->mats().front()->get_color("_EdgeFirstColor"), (eng::Color{1, 0, 0, 1}));
    // Speed 4 burns the model in 1 / 4 = 0.25 s. Six steps of 0.04 s reach 0.24 s, just short of
    // the end; two more reach 0.32 s, past it.
    step(6, 0.04f);
    EXPECT_EQ(model->_cardModelPictureCaptureCtrl, first) << "still burning at 0.24 s";
    step(2, 0.04f);
    EXPECT_NE(model->_cardModelPictureCaptureCtrl, first);
    step();
    ASSERT_TRUE(model->_cardModelPictureCaptureCtrl);
    EXPECT_EQ(model->_cardModelPictureCaptureCtrl->onlyId, "1013");
    // One texture above the baseline belongs to the new hero's capture. Two would mean the burnt
    // model's picture was never released.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), startTemporaries + 1) << "the old picture went back";
}

TEST_F(DeckSlotTest, WithoutDissolveOrFromA2DHeroTheModelIsSwappedAtOnce) {
    // Has to be set before the slot is shown, because the render controller is made along with the
    // model.
    testing_support::DevOptions()->UseModelDissolveEffect = false;
    {
        auto slot = Showing(a);
        auto model = PanelOf(slot);
        const auto first = model->_cardModelPictureCaptureCtrl;
        EXPECT_FALSE(model->_modelRenderCtrl) << "a render controller only with dissolve on";
        slot->ShowHeroModel(b);
        EXPECT_FALSE(model->_cardModelPictureCaptureCtrl) << "gone at once";
        // The image is hidden while there is no capture, so the old picture doesn't stay on screen
        // for the frame in between.
        EXPECT_FALSE(model->heroImage->owner().active_self());
        step();
        ASSERT_TRUE(model->_cardModelPictureCaptureCtrl);
        EXPECT_NE(model->_cardModelPictureCaptureCtrl, first);
        eng::destroy_now(*slot->gameObject);
    }
    // The 2D hero has no locator or render controller: its swap is at once.
    testing_support::DevOptions()->UseModelDissolveEffect = true;
    auto slot = Showing(flat);
    auto model = PanelOf(slot);
    EXPECT_FALSE(model->_locater);
    EXPECT_EQ(model->_cardModelPictureCaptureCtrl->transform->local_position(), slot->GetHeroModelPos());
    slot->ShowHeroModel(a);
    EXPECT_FALSE(model->_cardModelPictureCaptureCtrl);
}

// The slot is destroyed while the next model is still waiting for the burn. Ten steps of 0.04 s
// pass the 0.25 s burn and the frame after it, so a late callback would have run by then and left
// a texture or an error.
TEST_F(DeckSlotTest, APanelGoneWhileItsModelBurnsMakesNoCapture) {
    auto slot = Showing(a);
    slot->ShowHeroModel(b);
    eng::destroy_now(*slot->gameObject);
    step(10, 0.04f);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), startTemporaries);
    for (const auto& e : log->entries()) EXPECT_NE(e.level, eng::LogLevel::Error) << e.text;
}

// The card "s" is owned but was never put in the deck. The scheme looked up for it is 0, and the
// catalogue holds only 1 to 3.
TEST_F(DeckSlotTest, ACardWithoutASchemeKeepsItsIconAndLogsOnce) {
    auto stranger = Own("s");
    auto slot = Showing(stranger);
    auto model = PanelOf(slot);
    EXPECT_EQ(SpriteOf(model->imgScheme), "");
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "no scheme row 0"), 1);
}

TEST_F(DeckSlotTest, DraggedCardsTintTheModelByTheirSource) {
    auto slot = Showing(a);
    auto view = slot->CardInfoCtrl.lock();
    auto model = PanelOf(slot);
    struct Case {
        int flag;
        int mode;
    };
    // Pairs of drag flag and expected render mode: flag 1, which a slot's own card view carries,
    // gives mode 6, and flag 2, the heap's, gives mode 5. Exit must bring back mode 0 before the
    // next pair.
    for (const Case& c : {Case{2, 5}, Case{1, 6}}) {
        auto dragged = Dragged(c.flag);
        Enter(dragged.get(), *view->gameObject);
        EXPECT_EQ(Mode(model), c.mode) << c.flag;
        Exit(dragged.get(), *view->gameObject);
        EXPECT_EQ(Mode(model), 0);
    }
    // A flag outside the known two is reported and leaves the mode as it was.
    auto odd = Dragged(3);
    Enter(odd.get(), *view->gameObject);
    EXPECT_TRUE(Warned("? 3"));
    EXPECT_EQ(Mode(model), 0);
    // An event for another object passes this card by.
    auto heapSource = Dragged(2);
    // The target is the slot's object and not the card view's, so the view must ignore it even
    // though flag 2 would tint it.
    Enter(heapSource.get(), *slot->gameObject);
    EXPECT_EQ(Mode(model), 0);

    // Without a render controller nothing changes.
    auto paper = Showing(flat, 1);
    auto paperView = paper->CardInfoCtrl.lock();
    Enter(heapSource.get(), *paperView->gameObject);
    EXPECT_EQ(Mode(PanelOf(paper)), -1);
}

TEST_F(DeckSlotTest, AClickOpensTheCardOnceUnlessItsDraggedOrASpecialStepShows) {
    auto slot = Showing(a);
    auto view = slot->CardInfoCtrl.lock();
    auto* button = view->GoClick->get<eng::Button>();
    // Each click that gets through logs this line once, so the count tells an accepted click from
    // an ignored one.
    const auto opened = [&] { return log->count(eng::LogLevel::Info, kOutsideSlots); };
    button->press();
    EXPECT_EQ(opened(), 1);
    ASSERT_FALSE(UIRoot::stack().empty());
    EXPECT_EQ(UIRoot::stack().back()->cmd, "CardDetail");
    auto param = UIRoot::stack().back()->objParam.boxed_ptr();
    ASSERT_TRUE(param);
    // The detail screen learns its card from the boxed parameter, so the pcid shows that the
    // clicked card was passed on.
    EXPECT_EQ(std::static_pointer_cast<FunctionUnlockForwardParam>(param)->cardSimple->pcid, "a");
    // Turning the view off and on must not add a second listener; if it did, the next press would
    // bring the count to 3.
    view->gameObject->set_active(false);
    view->gameObject->set_active(true);
    button->press();
    EXPECT_EQ(opened(), 2) << "one listener after a disable and enable";

    view->gameObject->get<ZRDragCtrl>()->isDragging = true;
    button->press();
    EXPECT_EQ(opened(), 2) << "ignored while dragged";
    view->gameObject->get<ZRDragCtrl>()->isDragging = false;

    // This local hides the fixture's step() for the rest of the test, so no frames can be advanced
    // by that name below.
    auto step = std::make_shared<GuidanceBaseCtrl>();
    auto host = eng::SceneObject::create("guide");
    step->Init(*host, std::make_shared<GuidanceConfigData>(1, "", HighLightContentType::SpecialScene), {});
    GuidanceSystemManager::Instance().CurGuidanceCtrl = step;
    button->press();
    EXPECT_EQ(opened(), 2) << "ignored while a special step shows";
    // Cleared before the heap click, so that the guidance step no longer stands in the way.
    GuidanceSystemManager::Instance().CurGuidanceCtrl = nullptr;

    // The heap form is clicked through its face.
    auto heap = View(CardBelongType::CardgroupSceneInHeap);
    heap->RefreshUI(b, true, false, nullptr);
    heap->standardCard()->onClick().invoke();
    EXPECT_EQ(log->count(eng::LogLevel::Info, kOutsideHeap), 1);
    EXPECT_EQ(opened(), 2);
}

// A reply is either an error code or an object with cardDynamic. A code shows a toast, an object
// without that key logs an error, and both return false before the card or the effect is touched.
TEST_F(DeckSlotTest, AnUpgradeReplyRefreshesTheCardAndReplaysTheLevelUp) {
    auto slot = Showing(a);
    auto view = slot->CardInfoCtrl.lock();
    auto model = PanelOf(slot);
    EXPECT_FALSE(view->RefreshHeroInfoAfterUpAll("NEXP"));
    EXPECT_TRUE(Toasted("[318]"));
    EXPECT_FALSE(view->RefreshHeroInfoAfterUpAll("CLLPL"));
    EXPECT_TRUE(Toasted("[319]"));
    EXPECT_FALSE(view->RefreshHeroInfoAfterUpAll(eng::Json{{"other", 1}}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "cardDynamic"));
    EXPECT_EQ(a->card_level, 1) << "the card is left";
    EXPECT_FALSE(model->_heroUpdateLevelEffect);

    eng::Json dynamic = hero_db::Record("a", 3);
    // The record must name the same card the slot shows; the id is set by hand here just as Own
    // does it.
    dynamic["card_id"] = 1012;
    ASSERT_TRUE(view->RefreshHeroInfoAfterUpAll(eng::Json{{"cardDynamic", dynamic}}));
    EXPECT_EQ(a->card_level, 3);
    EXPECT_EQ(model->txtHeroLevel->text, "3");
    auto effect = model->_heroUpdateLevelEffect;
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->transform().parent(), &model->heroModelAnchor->transform());
    EXPECT_EQ(effect->transform().local_position(), (eng::Vec3{0, 315, 0}));
    EXPECT_EQ(effect->transform().local_scale(), (eng::Vec3{100, 100, 100}));
    EXPECT_TRUE(effect->active_self());
    // A second upgrade at 0.6 s restarts the 1 s window.
    step(6, 0.1f);
    dynamic["card_level"] = 4;
    ASSERT_TRUE(view->RefreshHeroInfoAfterUpAll(eng::Json{{"cardDynamic", dynamic}}));
    // Now 1.2 s after the first upgrade but 0.6 s after the second, so the effect is still on only
    // if the window restarted. Five more steps make 1.1 s since the second and end it.
    step(6, 0.1f);
    EXPECT_TRUE(effect->active_self()) << "1.2 s after the first";
    step(5, 0.1f);
    EXPECT_FALSE(effect->active_self());
    EXPECT_EQ(model->_heroUpdateLevelEffect, effect) << "made once";
}

TEST_F(DeckSlotTest, GainLinesComeHalfASecondApartInTheirOrderAndFade) {
    auto slot = Showing(a);
    auto view = slot->CardInfoCtrl.lock();
    // Two equal recalculations: no attribute gained, only the given changes show.
    eng::Json record = hero_db::Record("a");
    record["card_id"] = 1012;
    a->RefreshByNetData(hero_db::Shared(record), true);
    a->RefreshByNetData(hero_db::Shared(record), true);
    // The lines don't follow the argument order: 30 comes first as [320], then 1 as [322], then 2
    // as [323]. The 0 gets no line.
    view->ShowPropertyChangeAfterUpgrade(a, deck, 2, 0, 1, 30);
    EXPECT_TRUE(view->PropertyChangeGO->active_self());
    // Reads the texts of the lines still alive, in child order, which is the order they were made.
    // Destroyed children are skipped so that a faded line doesn't count.
    auto lines = [&] {
        std::vector<std::string> out;
        eng::Transform& anchor = view->PropertyChangeGO->transform();
        for (int i = 0; i < anchor.child_count(); ++i)
            if (!anchor.child(i).owner().destroyed())
                if (auto p = HotGameObjectExt::GetHotComponent<PropertyDiolagCtrl>(anchor.child(i).owner()))
                    out.push_back(p->InfoText->text);
        return out;
    };
    EXPECT_TRUE(lines().empty()) << "the first comes next frame";
    step(1, 0.1f);
    EXPECT_EQ(lines(), std::vector<std::string>{"[320]+30"});
    // The reference turns false once the object is destroyed, which is how the end of the fade is
    // checked below.
    const eng::Ref<eng::SceneObject> first(&view->PropertyChangeGO->transform().child(0).owner());
    EXPECT_EQ(first->get<eng::LayoutRect>()->size_delta(), (eng::Vec2{300, 200}));
    const float y0 = first->transform().local_position().y;
    step(5, 0.1f);
    EXPECT_EQ(lines(), (std::vector<std::string>{"[320]+30", "[322]+1"}));
    step(5, 0.1f);
    EXPECT_EQ(lines(), (std::vector<std::string>{"[320]+30", "[322]+1", "[323]+2"}));
    // The first line was made at 0.1 s and the clock now stands at 2.1 s, so its 2 s rise of 100
    // is complete, but the line must still exist for its position to be read.
    step(10, 0.1f);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->transform().local_position().y, y0 + 100, 0.01f) << "up 100 over 2 s";
    step(2, 0.1f);
    EXPECT_FALSE(first) << "gone 2.1 s after it was made";
}

}  // namespace
}  // namespace card_testing
