// The handbook item: its states by the debris held against the need, the
// compound against the game server with its 2 s step (which still runs once
// the item has gone), and the sheet of an owned or an unowned card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/CardDebris.h"
#include "cards/collection/HandbookCardItem.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "engine/ui/html_color.h"
#include "framework/HotGameObjectExt.h"
#include "tests/cards/screens/card_detail_fixture.h"

namespace {

using card_testing::CardDetailTest;
using card_testing::Rule;

// Each test puts a handbook item under the fixture's panel, drives it through OnClickCard or
// CompoundCard, and reads back its widgets, the log and the requests that reached the scripted
// peer. Replies are registered before the click, because the item sends its request from there.
// The callback given to every item appends to `compounded`, so an empty vector means the 2 s step
// has not run yet. The loop tests destroy their item and step a frame before the next case, so
// that each case starts with a single item.
class HandbookItemTest : public CardDetailTest {
protected:
    void Catalogue() override {
        CardDetailTest::Catalogue();
        // 30 debris of hero 1013 (rarity 3) compound it; 1014 has no row.
        debrisRows.push_back({"1013", "c1013", "debris", "desc", "", "", "30", "3", "1", "1", "0"});
    }
    // The constructor takes only the held count; the need is written afterwards, so a case can
    // choose one that differs from the catalogue's 30, even 0. The id is fixed at 1013.
    std::shared_ptr<CardDebrisData> Debris(int64_t own, int64_t need = 30) {
        auto debris = std::make_shared<CardDebrisData>("1013", 0, own);
        debris->needCount = need;
        return debris;
    }
    // The callback captures the fixture, not the item, so it stays usable after the item is
    // destroyed. A failed Show is only recorded here and null is returned, hence the ASSERT on the
    // result in the tests.
    std::shared_ptr<HandbookCardItemCtrl> Item(std::shared_ptr<CardHeroModel> card,
                                               std::shared_ptr<CardDebrisData> debris) {
        auto item = HandbookCardItemCtrl::Show(&panel->transform(), std::move(card),
                                               [this](int id) { compounded.push_back(id); }, std::move(debris));
        EXPECT_TRUE(item) << Errors();
        return item;
    }
    // The card gets an empty pcid whatever debris comes with it. In the table test even the
    // "owned" case is built this way, so the mark, bar and tint there depend on the debris alone.
    std::shared_ptr<HandbookCardItemCtrl> Item(int cardId, std::shared_ptr<CardDebrisData> debris) {
        return Item(std::make_shared<CardHeroModel>(cardId, "", false), std::move(debris));
    }
    static std::shared_ptr<CardStandardCardCtrl> Face(const HandbookCardItemCtrl& item) {
        auto faces = HotGameObjectExt::GetHotComponentsInChildren<CardStandardCardCtrl>(*item.CardContainer, true);
        return faces.empty() ? nullptr : faces[0];
    }
    // The shape of a successful compound answer: newCard.addResource.card pairs the card id with
    // the pcid of the new card, which the test later looks up among the player's cards.
    static eng::Json NewCard(int cardId, const std::string& pcid) {
        return {{"subRes", {{"subResource", eng::Json::object()}}},
                {"newCard", {{"addResource", {{"card", {{cardId, pcid}}}}}}}};
    }
    std::vector<int> compounded;
};

TEST_F(HandbookItemTest, TheDebrisHeldAgainstTheNeedSetTheMarkTheFillAndTheTint) {
    // The fill is held over need, capped at 1: 12/30 gives 0.4, while 40/30 gives 1 although the
    // text still reads "40/30". A need of 0 must not divide: the fill is 0, the card is not
    // compoundable and an error is logged. Without debris the bar is hidden, so its text and fill
    // are not compared.
    struct Case {
        const char* name;
        bool debris;
        int64_t own, need;
        bool compoundable;
        const char* progress;
        float fill;
        const char* tint;
        bool error;
    };
    for (const Case& c : {Case{"owned", false, 0, 0, false, "", 1.f, "#FFFFFFFF", false},
                          Case{"exactly the need", true, 30, 30, true, "30/30", 1.f, "#FFFFFFFF", false},
                          Case{"more than the need", true, 40, 30, true, "40/30", 1.f, "#FFFFFFFF", false},
                          Case{"short", true, 12, 30, false, "12/30", 0.4f, "#53316AFF", false},
                          Case{"no need configured", true, 5, 0, false, "5/0", 0.f, "#53316AFF", true}}) {
        // Errors() reads the whole log, so an error left by an earlier case would count against
        // this one.
        log->clear();
        auto item = Item(1013, c.debris ? Debris(c.own, c.need) : nullptr);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->CanCompound(), c.compoundable) << c.name;
        EXPECT_EQ(item->CanCompoundTipsImg->owner().active_self(), c.compoundable) << c.name;
        EXPECT_EQ(item->CompoundProgressBar->active_self(), c.debris) << c.name;
        if (c.debris) {
            EXPECT_EQ(item->ProgressText->text, c.progress) << c.name;
            EXPECT_NEAR(item->ProgressBarFillImg->fill_amount(), c.fill, 1e-5) << c.name;
        }
        auto face = Face(*item);
        ASSERT_TRUE(face && face->RawImgCardFace) << c.name;
        EXPECT_EQ(face->RawImgCardFace->color, *eng::parse_html_color(c.tint)) << c.name;
        EXPECT_EQ(Errors().find("t_card_debris 1013 needs 0 debris") != std::string::npos, c.error) << c.name << Errors();
        eng::destroy(*item->gameObject);
        step(1);
    }
}

TEST_F(HandbookItemTest, ACompoundAppliesTheAnswerAndHandsTheNewCardOnAfterTwoSeconds) {
    peer.reply(HandbookCardItemCtrl::kCompoundCmd, Rule(Rule::Kind::Now, "", NewCard(1013, "pc-new")));
    auto item = Item(1013, Debris(30));
    ASSERT_TRUE(item && item->CanCompound());
    item->OnClickCard();
    // The effect appears only after the answer has been applied, so waiting for it covers both the
    // request and its reply.
    ASSERT_TRUE(pump_until([&] { return item->CompoundEffect() != nullptr; })) << Errors();
    const auto sent = peer.requests_for(HandbookCardItemCtrl::kCompoundCmd);
    ASSERT_EQ(sent.size(), 1u);
    // 6 is the resource type of debris and 1013 its id. The 30 is both the need and the amount
    // held here, so this case does not tell the two apart.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"costRes", "6,1013,30"}, {"cardId", "1013"}}));
    EXPECT_EQ(item->CompoundEffect()->transform().local_scale().x, 0.6f);
    EXPECT_FALSE(item->HandbookUIGo->active_self());
    EXPECT_FALSE(item->CanCompound()) << "a later click opens the sheet";
    EXPECT_TRUE(cards->GetCardByPcid("pc-new")) << "the new card joined the player's cards";
    EXPECT_EQ(OpenLoadings(), 1u);
    // 1.9 s and then 0.2 s bracket the 2 s step: nothing at 1.9, done by 2.1. The loading opened
    // by the compound has to stay until then.
    Seconds(1.9f);
    EXPECT_TRUE(compounded.empty());
    Seconds(0.2f);
    EXPECT_EQ(compounded, (std::vector<int>{1013}));
    EXPECT_EQ(OpenLoadings(), 0u);
    EXPECT_EQ(item->CompoundEffect(), nullptr);
}

TEST_F(HandbookItemTest, TheStepStillRunsWhenTheItemWentAfterOneSecond) {
    peer.reply(HandbookCardItemCtrl::kCompoundCmd, Rule(Rule::Kind::Now, "", NewCard(1013, "pc-new")));
    auto item = Item(1013, Debris(30));
    ASSERT_TRUE(item);
    item->OnClickCard();
    ASSERT_TRUE(pump_until([&] { return item->CompoundEffect() != nullptr; }));
    Seconds(1.f);
    // Destroying the object and dropping the test's own pointer leaves the pending step without
    // help from the test. It still has to report the card and close the loading, or the loading
    // would stay open for good. 1 s and 1.5 s add up to 2.5 s, past the step.
    eng::destroy(*item->gameObject);
    item.reset();
    Seconds(1.5f);
    EXPECT_EQ(compounded, (std::vector<int>{1013}));
    EXPECT_EQ(OpenLoadings(), 0u);
}

TEST_F(HandbookItemTest, AnAnswerWithoutANewCardOrACardWithoutItsRowChangesNothing) {
    peer.reply(HandbookCardItemCtrl::kCompoundCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"subRes", eng::Json::object()}, {"newCard", eng::Json::object()}}));
    auto item = Item(1013, Debris(30));
    ASSERT_TRUE(item);
    item->OnClickCard();
    // This answer changes nothing visible, so the test waits for the request to arrive and then
    // settles, giving the reply time to be handled before checking that nothing moved.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(HandbookCardItemCtrl::kCompoundCmd).size() == 1; }));
    Settle();
    EXPECT_TRUE(item->CanCompound());
    EXPECT_TRUE(item->HandbookUIGo->active_self());
    EXPECT_EQ(item->CompoundEffect(), nullptr);
    EXPECT_EQ(OpenLoadings(), 0u);

    // Hero 1014 has no t_card_debris row: nothing is sent.
    log->clear();
    // Called directly, because the item itself holds card 1013. The count of 1 below is the
    // earlier request, so this call added none.
    item->CompoundCard(1014);
    EXPECT_EQ(Sent(HandbookCardItemCtrl::kCompoundCmd), 1u);
    EXPECT_NE(Errors().find("t_card_debris has no row 1014"), std::string::npos) << Errors();
}

TEST_F(HandbookItemTest, TheSheetShowsStarsOnlyForAnOwnedCardAndAnUnownedOneAsASilhouette) {
    auto owned = Owned("pc-1", 3, 2);
    struct Case {
        int cardId;
        bool owned;
    };
    for (const Case& c : {Case{1012, true}, Case{1013, false}}) {
        // The unowned card holds 1 debris of 30, too few to compound, so the click opens the sheet
        // instead of sending a request.
        auto item = c.owned ? Item(owned, nullptr) : Item(c.cardId, Debris(1));
        ASSERT_TRUE(item);
        item->OnClickCard();
        auto dialogs = HotGameObjectExt::GetHotComponentsInChildren<HandbookCardInfoDialogCtrl>(
            UIRootCtrl::DefaultPanel()->owner(), true);
        ASSERT_EQ(dialogs.size(), 1u) << Errors();
        auto dialog = dialogs[0];
        ASSERT_TRUE(pump_until([&] { return dialog->pictured(); })) << Errors();
        EXPECT_EQ(dialog->ClickTipsText->text, "[333]");
        EXPECT_EQ(dialog->PawnLableText->text, "[338]");
        ASSERT_TRUE(dialog->HeroModelRawImage->texture);
        // Compares two truths: the picture is pure black exactly when the card is not owned.
        EXPECT_EQ(dialog->HeroModelRawImage->color == (eng::Color{0, 0, 0, 1}), !c.owned) << c.cardId;
        // The owned card was made with 2 stars, so stars 1 and 2 show and 3 to 5 stay hidden; for
        // the unowned card all five are hidden.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dialog->StarImgArr[static_cast<size_t>(i)]->owner().active_self(), c.owned && i < 2)
                << c.cardId << " star " << i + 1;
        auto skills = HotGameObjectExt::GetHotComponentsInChildren<CardDetailSkillInfoItemCtrl>(
            *dialog->SkillListContainer, true);
        EXPECT_FALSE(skills.empty());
        dialog->OnClickToClose();
        // The sheet must be gone before the next pass, which expects to find exactly one dialog
        // under the panel.
        ASSERT_TRUE(pump_until([&] { return IsNone(dialog); }));
        eng::destroy(*item->gameObject);
        step(1);
    }
}

}  // namespace
