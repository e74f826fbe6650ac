// The mercenary hire of a building tile against the real game server: the
// offer (one item and pcid per offered card), the grey confirm, the choice and
// its speech bubble, the confirmation's three answers, and the army-type item.
#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "modes/expedition/ExpeditionAdventureSceneCtrl.h"
#include "modes/expedition/ExpeditionCardDialogs.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "services/reddot/RedDotManager.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/expedition_templates.h"
#include "ui/widgets/StyledButtons.h"

namespace {

using namespace battle_setup_testing;
using eng::Json;
using Hire = ExpeditionCardSelectDialogCtrl;
using Offer = ExpeditionCardSelectItemCtrl;

// The hire needs only a scene component with its tile table, so the scene sits on a bare object
// and is never entered as a view. Tile 22 is written straight into that table as won, visible and
// not yet awarded, with no run-state answer involved.
class ExpeditionCardTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        testing_support::WriteCardScreenTemplates(store());
        testing_support::expedition_templates::WriteCardTemplates(store());
        eng::rt::register_class<Hire>();
        eng::rt::register_class<Offer>();
        eng::rt::register_class<ExpeditionArmsTypeSelectItemCtrl>();
        eng::rt::register_class<ExpeditionAdventureSceneCtrl>();
        // The lookup returns the key behind an "L", so an expected text such as L483 names the
        // language key itself.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        sceneObject = eng::SceneObject::create("ExpeditionScene");
        scene = HotGameObjectExt::AddHotComponent<ExpeditionAdventureSceneCtrl>(*sceneObject);
        ASSERT_TRUE(scene);
        scene->battleTileInfoDic["22"] = std::make_shared<ExpeditionBattleTileInfo>(
            Json{{"tileId", "22"}, {"isKilled", true}, {"isVisible", true}, {"isGetAward", false}});
    }
    // The single monster row spans levels 1 to 99, so the offered level 5 falls inside it. The
    // battle row ties tile 22 to battle type 2, and the dialogue table exists but stays empty.
    std::vector<ConfigTable> ExtraTables() override {
        return {ConfigTable{"t_expedition_battle_info",
                            {"id", "tileId", "battleType", "itemId", "dialogPoolId", "battleFaceId", "certain_award_res"},
                            {{"EB3", "22", "2", "5198003", "", "face3", ""}}},
                ConfigTable{"t_expedition_battle_dialogue", {"id", "dialogPool"}, {}},
                ConfigTable{"t_expedition_battle_monster",
                            {"id", "levelRangeMin", "levelRangeMax", "card_star", "breakNum", "passiveskill_record",
                             "equipStar", "equipRarity", "pawn_level", "pawnStar", "pawnQuality"},
                            {{"r1", "1", "99", "1", "0", "", "1", "0", "1", "0", "0"}}}};
    }
    // Opens the hire of tile 22 and waits for its offer.
    std::shared_ptr<Hire> Open(const Json& offer) {
        peer.reply(Hire::kOfferCmd, Rule(Rule::Kind::Now, "", offer));
        // Cases open the dialog more than once, and the peer keeps the earlier requests. Without
        // this count the wait below could be met by an old request before the new one is sent.
        const size_t before = peer.requests_for(Hire::kOfferCmd).size();
        auto dialog = Hire::Show("22", scene.get());
        EXPECT_TRUE(dialog);
        // The offer's wait overlay is no loading mask: the answer itself is waited for.
        EXPECT_TRUE(pump_until([&] {
            // Waiting for a pending count of zero works here because these cases leave no request
            // unanswered, unlike the buff cases with their silent reset.
            return peer.requests_for(Hire::kOfferCmd).size() > before && RpcClient::inst()->PendingCount() == 0;
        }));
        return dialog;
    }
    // Items come back in child order, so an index into the list is a position in the offer.
    // Children without the item component are left out.
    static std::vector<std::shared_ptr<Offer>> Items(const Hire& dialog) {
        std::vector<std::shared_ptr<Offer>> items;
        eng::Transform& c = dialog.CardContainerGo->transform();
        for (int i = 0; i < c.child_count(); ++i)
            if (auto item = HotGameObjectExt::GetHotComponent<Offer>(c.child(i).owner())) items.push_back(item);
        return items;
    }
    // The same card at the same level is offered twice, once with strings and once with numbers.
    // Both must read as card 1001 at level 5, which leaves the pcid as the only thing telling them
    // apart.
    static Json TwoOffers() {
        return {{"mercenaryCard", {{{"cardId", "1001"}, {"cardLevel", "5"}}, {{"cardId", 1001}, {"cardLevel", 5}}}}};
    }

    eng::Ref<eng::SceneObject> sceneObject;
    std::shared_ptr<ExpeditionAdventureSceneCtrl> scene;
};

TEST_F(ExpeditionCardTest, TwoEqualOffersAreTwoItemsAndTheGreyConfirmAsksForAChoice) {
    auto dialog = Open(TwoOffers());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(peer.requests_for(Hire::kOfferCmd).back()["data"], (Json{{"tileId", "22"}}));
    EXPECT_EQ(dialog->TitleText->text, "L483");
    EXPECT_EQ(dialog->TipsText->text, "L484");
    const auto items = Items(*dialog);
    ASSERT_EQ(items.size(), 2u);
    // The dictionary is keyed by pcid. Two equal offers under one key would collapse into a single
    // entry and give a size of 1.
    ASSERT_EQ(dialog->cardItemCtrlDic.size(), 2u) << "two fresh pcids";
    for (const auto& item : items) {
        ASSERT_TRUE(item->CurCardData());
        EXPECT_EQ(item->CurCardData()->card_id, 1001);
        EXPECT_EQ(item->CurCardData()->card_level, 5);
        EXPECT_EQ(dialog->cardItemCtrlDic.at(item->CurCardData()->pcid), item);
        EXPECT_EQ(item->DialogBubbleText->text, "L489");
        // The bubble's text is already filled in while the bubble itself stays hidden until its
        // card is chosen.
        EXPECT_FALSE(item->DialogBubbleImg->owner().active_self());
        EXPECT_FALSE(item->SelectMarkImg->active_self());
        EXPECT_EQ(item->FightingText->text, std::to_string(item->CurCardData()->fightingWithoutGroup));
        EXPECT_EQ(item->CardContainerGo->transform().child_count(), 1) << "the small face";
    }
    ASSERT_TRUE(dialog->Confirm());
    EXPECT_FALSE(dialog->Confirm()->IsEnable());
    // Raising the event directly reaches the handler although the button is disabled. It must
    // toast and send no confirm request.
    dialog->ConfirmBtn->on_click.invoke();
    EXPECT_EQ(Toasts("L485"), 1) << "the grey button still sends its click";
    EXPECT_TRUE(peer.requests_for(Hire::kConfirmCmd).empty());

    // An offer that is no list: an empty dialog, warned.
    auto empty = Open({{"mercenaryCard", "1001"}});
    EXPECT_TRUE(Items(*empty).empty());
    EXPECT_TRUE(log->has(LogLevel::Warning, "\"mercenaryCard\" is no list"));
}

TEST_F(ExpeditionCardTest, AChoiceShowsItsBubbleInHoldsAndOutAndASwitchStopsItAtOnce) {
    auto dialog = Open(TwoOffers());
    ASSERT_TRUE(dialog);
    const auto items = Items(*dialog);
    ASSERT_EQ(items.size(), 2u);
    auto a = items[0];
    auto b = items[1];
    eng::CanvasGroup& bubble = *a->DialogBubbleImg;
    a->CardToggle->set_is_on(true);
    EXPECT_EQ(dialog->selectedCardPcid, a->CurCardData()->pcid);
    EXPECT_TRUE(dialog->Confirm()->IsEnable());
    EXPECT_TRUE(a->SelectMarkImg->active_self());
    EXPECT_TRUE(bubble.owner().active_self());
    // The bubble is switched on at once but starts fully transparent, so being active does not yet
    // mean being visible.
    EXPECT_EQ(bubble.alpha, 0.0f);
    advance(0.5);
    EXPECT_FLOAT_EQ(bubble.alpha, 1.0f);
    // Asked again while it shows: not restarted.
    a->ShowBubbleDialog();
    EXPECT_FLOAT_EQ(bubble.alpha, 1.0f);
    // The clock now stands at 0.5 + 1.9 = 2.4 s, still within the hold. The next steps reach 2.7
    // s, where the fade out has begun, and 3.1 s, where the bubble is off.
    advance(1.9);
    EXPECT_FLOAT_EQ(bubble.alpha, 1.0f) << "held 2 s";
    advance(0.3);
    EXPECT_LT(bubble.alpha, 1.0f);
    EXPECT_TRUE(bubble.owner().active_self());
    advance(0.4);
    EXPECT_FALSE(bubble.owner().active_self()) << "gone after the fade out";

    // The next choice: the first's bubble stops at once, mid-fade, and stays off.
    a->ShowBubbleDialog();
    // The fade in takes up to 0.5 s, so 0.2 s lands inside it and leaves the alpha between 0 and
    // 1.
    advance(0.2);
    const float mid = bubble.alpha;
    EXPECT_GT(mid, 0.0f);
    // Choosing the second card turns the first one's toggle off, and that has to hide the bubble
    // in the same call, without waiting for a frame.
    b->CardToggle->set_is_on(true);
    EXPECT_FALSE(bubble.owner().active_self());
    EXPECT_FALSE(a->SelectMarkImg->active_self());
    EXPECT_EQ(dialog->selectedCardPcid, b->CurCardData()->pcid);
    // Three seconds would cover nearly the whole fade in, hold and fade out. An alpha still at its
    // mid value shows that nothing kept running, and that the stop did not jump to an end value.
    advance(3.0);
    EXPECT_FALSE(bubble.owner().active_self());
    EXPECT_EQ(bubble.alpha, mid) << "stopped without completing";
}

TEST_F(ExpeditionCardTest, TheConfirmationMarksTheTileAndToastsByTheAnswer) {
    // marked is whether the tile counts as awarded afterwards, named whether the card's name
    // precedes the toast text, and badge whether the red dot is left dirty.
    struct Case {
        const char* name;
        Rule reply;
        bool marked;
        bool named;
        const char* toast;
        bool badge;
    };
    // A card collected before is still a successful answer, told apart only by its flag: the tile
    // is marked, but there is no card name in the toast and no badge. An error leaves the tile
    // open, so it can be tried again.
    const std::vector<Case> cases{
        {"hired", Rule(Rule::Kind::Now, "", Json::object()), true, true, "L487", true},
        {"collected before", Rule(Rule::Kind::Now, "", Json{{"hasBeenCollected", true}}), true, false, "L486", false},
        {"an error", Rule(Rule::Kind::Now, "full"), false, false, "L488", false},
    };
    auto& badge = RedDotManager::expeditionMercenaryCardNode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tile, badge and log outlive a round, so each is put back first. Otherwise the mark or
        // the dirty badge of the first round would carry over into the next ones.
        log->clear();
        scene->battleTileInfoDic.at("22")->IsGetAward(false);
        badge.UpdateValue(false, 0);
        ASSERT_FALSE(badge.dirty());
        auto dialog = Open(TwoOffers());
        ASSERT_TRUE(dialog);
        bool closed = false;
        dialog->closeFinishedCb.AddListener([&] { closed = true; });
        // Both items hold equal cards, so picking the second shows that the dialog works with a
        // choice other than the first.
        auto chosen = Items(*dialog)[1];
        chosen->CardToggle->set_is_on(true);
        peer.reply(Hire::kConfirmCmd, c.reply);
        dialog->ConfirmBtn->on_click.invoke();
        ASSERT_TRUE(pump_until([&] { return closed; }));
        // The whole data is compared, so the request holds just these three fields, with card id
        // and level as numbers. The pcid stays on the client.
        EXPECT_EQ(peer.requests_for(Hire::kConfirmCmd).back()["data"],
                  (Json{{"tileId", "22"}, {"cardId", 1001}, {"cardLevel", 5}}));
        EXPECT_EQ(scene->battleTileInfoDic.at("22")->IsGetAward(), c.marked);
        // A hire expects the card's name followed by L487 as one line, while the other two answers
        // expect their text alone.
        const std::string toast = c.named ? chosen->CurCardData()->name() + c.toast : std::string(c.toast);
        EXPECT_EQ(Toasts(toast), 1) << toast;
        EXPECT_EQ(badge.dirty(), c.badge) << "the badge checks itself after a hire only";
    }
}

TEST_F(ExpeditionCardTest, TheArmyTypeItemReportsItsTypeOnAndNoneOff) {
    auto parent = eng::SceneObject::create("ArmsList");
    // Both items join this group, which allows one toggle on at a time and so produces the off
    // report when the choice moves.
    auto& group = parent->add<eng::ToggleGroup>();
    std::vector<int> heard;
    auto report = [&](int32_t type) { heard.push_back(type); };
    auto bow = ExpeditionArmsTypeSelectItemCtrl::Show(
        &parent->transform(), std::make_shared<CardArmsTypeData>(4, nullptr, "bow"), &group, report);
    auto pike = ExpeditionArmsTypeSelectItemCtrl::Show(
        &parent->transform(), std::make_shared<CardArmsTypeData>(3, nullptr, "pike"), &group, report);
    ASSERT_TRUE(bow && pike);
    EXPECT_EQ(bow->CurToggle->group(), &group);
    bow->CurToggle->set_is_on(true);
    pike->CurToggle->set_is_on(true);
    // Bow on reports 4. Pike on first switches bow off, which reports 0, and then reports 3, so
    // the listener ends with the new type and not with none.
    EXPECT_EQ(heard, (std::vector<int>{4, 0, 3})) << "the first switched off reports None";
}

}  // namespace
