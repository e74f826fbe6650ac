// The handbook scene against the game server: its arm type tabs from the
// pawn rows, the cards of a tab in their order, the new-card toast and
// report, and a finished compound showing the card's popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/CardDebris.h"
#include "cards/collection/CardHandbookScene.h"
#include "cards/collection/HandbookCardItem.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "tests/cards/screens/card_detail_fixture.h"

namespace {

using card_testing::CardDetailTest;
using card_testing::Rule;

// The tests enter the handbook through the UI root, as the game does, with the peer's replies
// scripted beforehand, and read the result from the scene's tabs, its card container, the toasts
// and the log. Record has to come before entering, because the scene asks for the new-card record
// on its way in. Owned cards are also added first, since they decide which cards need a debris
// count and which new cards may be announced. EnterHandbook waits until no request is pending, but
// the listing still grows frame by frame after that, so tests pump until Listed has the expected
// size.
class HandbookSceneTest : public CardDetailTest {
protected:
    void Catalogue() override {
        CardDetailTest::Catalogue();
        // Arm type 2 (pawn type 1, icon "ti") comes first, then 1 (pawn type
        // 2); pawn type 1 occurs twice.
        config.pawns.push_back(hero_db::WithCells(card_rows::Pawn("2"), {{"army_type", "1"}, {"pawn_type", "2"},
                                                                          {"pawn_type_img", "cav"}}));
        // Only the icon differs from the base row, so arm type 2 is met a second time with another
        // icon. The tab test then shows that the icon of the first row is kept.
        config.pawns.push_back(hero_db::WithCells(card_rows::Pawn("3"), {{"pawn_type_img", "other"}}));
        // The handbook shows 1011 to 1014; the six below are of rarity 3;
        // hero 1010 is not shown, 1015 has pawn type 2.
        for (auto& hero : config.heroes) {
            // Ids are compared as strings, which matches numeric order because these all have four
            // digits. The flag gathers over the cells of one hero row, and the row is replaced
            // only after that inner loop has finished.
            bool shown = false;
            for (const auto& [column, value] : hero) shown |= column == "id_mem_map" && value >= "1011" && value <= "1014";
            if (shown) hero = hero_db::WithCells(hero, {{"handbookShowState", "1"}});
        }
        for (const char* id : {"1023", "1033", "1043", "1053", "1063", "1073"})
            config.heroes.push_back(hero_db::WithCells(hero_db::Hero(id), {{"rarity", "3"}}));
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1015"),
                                                   {{"handbookShowState", "1"}, {"default_pawn_mem_map", "2"}}));
    }
    // Waits for the view, its scene, the end of loading and an empty request queue, so the answer
    // to the new-card record has been handled on return. If the wait fails, the test is marked
    // failed and the result may be null, which is why callers assert it.
    std::shared_ptr<CardHandbookSceneCtrl> EnterHandbook() {
        UIRoot::Forward(CardHandbookView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = std::dynamic_pointer_cast<CardHandbookView>(UIRoot::current());
            return v && v->wrapper && !UIRoot::loading() && rpc->PendingCount() == 0;
        }));
        auto v = std::dynamic_pointer_cast<CardHandbookView>(UIRoot::current());
        return v ? v->wrapper : nullptr;
    }
    // Card ids in child order, which is the order on screen. Destroyed children are skipped, since
    // they can still be among the container's children after a tab switch, and so are children
    // without a handbook item.
    std::vector<int> Listed(const CardHandbookSceneCtrl& scene) {
        std::vector<int> out;
        for (const auto& child : scene.CardsContainerGo->children())
            if (!child->destroyed())
                if (auto item = HotGameObjectExt::GetHotComponent<HandbookCardItemCtrl>(*child))
                    out.push_back(item->Card()->card_id);
        return out;
    }
    static eng::Json Entry(int cardId, bool isNew) { return {{"cardId", cardId}, {"isNew", isNew}}; }
    // Scripts the record's answer. Passing an empty object means no new cards, which keeps toast
    // and report out of tests about something else.
    void Record(eng::Json dic) {
        peer.reply(CardHandbookSceneCtrl::kRecordCmd, Rule(Rule::Kind::Now, "", eng::Json{{"dataDic", std::move(dic)}}));
    }
};

TEST_F(HandbookSceneTest, TheTabsFollowThePawnRowsAndAllOwnedCardsAreListedWithoutACountRequest) {
    Record(eng::Json::object());
    // Added in ascending id order, which differs from the expected listing, so a missing sort
    // would show.
    for (const char* id : {"1011", "1012", "1013", "1014", "1015"})
        Owned(std::string("pc-") + id, 1, 0, std::stoi(id));
    auto scene = EnterHandbook();
    ASSERT_TRUE(scene) << Errors();
    ASSERT_EQ(scene->cardHankbookCountryToggleCtrls.size(), 3u);
    std::vector<int> types;
    for (const auto& tab : scene->cardHankbookCountryToggleCtrls) types.push_back(tab->CurArmsTypeData()->ArmsType());
    // 0 is the tab for all cards, put ahead of the arm types; 2 comes before 1 because its pawn
    // row comes first.
    EXPECT_EQ(types, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(scene->cardHankbookCountryToggleCtrls[0]->CountryNameText->text, "[331]");
    // The index is the position among the arm types, not the type itself: entry 0 is arm type 2.
    // Its pawn type 1 is listed twice, once for each row, without removing duplicates.
    EXPECT_EQ(*scene->armsTypeDataDic[0]->PawnTypes(), (std::vector<int>{1, 1}));
    EXPECT_EQ(scene->armsTypeDataDic[0]->ArmsTypeImg(), "ti");
    EXPECT_EQ(scene->GetArmsTypeByPawnType(2), 1);

    // Rarity first, highest first; the all tab holds both pawn types.
    ASSERT_TRUE(pump_until([&] { return Listed(*scene).size() == 5; })) << Errors();
    // 1015 falls between 1012 and 1011, so the order is not simply by descending id.
    EXPECT_EQ(Listed(*scene), (std::vector<int>{1014, 1013, 1012, 1015, 1011}));
    // Debris counts are asked for only when a shown card is not owned, and here all five are.
    EXPECT_EQ(Sent(card_testing::kGetPlayerRes), 0u);

    // The tab of arm type 1 clears the container and lists its own card.
    scene->cardHankbookCountryToggleCtrls[2]->ArmTypeToggle->set_is_on(true);
    ASSERT_TRUE(pump_until([&] { return Listed(*scene) == std::vector<int>{1015}; })) << Errors();
}

TEST_F(HandbookSceneTest, ACardNotOwnedIsListedWithTheDebrisCountsTheServerGives) {
    Record(eng::Json::object());
    // 1013 is left out, which makes it the one shown card that needs debris.
    for (const char* id : {"1011", "1012", "1014", "1015"}) Owned(std::string("pc-") + id, 1, 0, std::stoi(id));
    // The amount held comes from the dynamic part (r_num 12) and the need from the static part,
    // where params starts with 30; together they give the "12/30" checked below.
    peer.reply(card_testing::kGetPlayerRes,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"dynamic_data", {{"6", {{"1013", {{"r_num", 12}}}}}}},
                              {"static_data",
                               {{"6", {{"1013", {{"r_type", "6"}, {"r_id", 1013}, {"name", "d1013"}, {"desc", "d"},
                                                 {"img", "c;c"}, {"params", "30,0,3,0,1,1,0"}, {"forward", ""},
                                                 {"rarity", 3}}}}}}}}));
    auto scene = EnterHandbook();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(pump_until([&] { return Listed(*scene).size() == 5; })) << Errors();
    EXPECT_EQ(Listed(*scene), (std::vector<int>{1014, 1013, 1012, 1015, 1011}));
    const auto asked = peer.requests_for(card_testing::kGetPlayerRes);
    ASSERT_EQ(asked.size(), 1u);
    // One request names just the missing card as a pair of resource type and id; owned cards are
    // not asked about.
    EXPECT_EQ(asked[0]["data"], (eng::Json{{"res_type_id", {{6, 1013}}}}));
    for (const auto& child : scene->CardsContainerGo->children()) {
        auto item = HotGameObjectExt::GetHotComponent<HandbookCardItemCtrl>(*child);
        if (!item || child->destroyed()) continue;
        if (item->Card()->card_id == 1013) {
            ASSERT_TRUE(item->Debris());
            EXPECT_EQ(item->ProgressText->text, "12/30");
            EXPECT_TRUE(item->Card()->pcid.empty());
        } else {
            EXPECT_FALSE(item->Debris()) << item->Card()->card_id;
        }
    }
}

TEST_F(HandbookSceneTest, ANewTabStopsTheOldListingAndLeavingTakesTheSceneAway) {
    Record(eng::Json::object());
    for (const char* id : {"1011", "1012", "1013", "1014", "1015"})
        Owned(std::string("pc-") + id, 1, 0, std::stoi(id));
    // Entered without waiting for the new-card record's answer: the listing
    // adds one item a frame from the show on, and on a busy machine the answer
    // can take more frames than there are items.
    UIRoot::Forward(CardHandbookView::Command);
    std::shared_ptr<CardHandbookSceneCtrl> scene;
    // Stops at the first frame in which an item is listed. The scene pointer is set back to null
    // while loading, so a half-entered view does not count.
    ASSERT_TRUE(pump_until_frozen([&] {
        auto v = std::dynamic_pointer_cast<CardHandbookView>(UIRoot::current());
        scene = v && !UIRoot::loading() ? v->wrapper : nullptr;
        return scene && !Listed(*scene).empty();
    }));
    // The all tab's routine is still adding items one per frame.
    ASSERT_LT(Listed(*scene).size(), 5u);
    scene->cardHankbookCountryToggleCtrls[2]->ArmTypeToggle->set_is_on(true);
    // Ten frames are more than the old routine needs for its remaining items at one per frame, so
    // a routine that survived the switch would have added other cards by now.
    step(10);
    EXPECT_EQ(Listed(*scene), (std::vector<int>{1015}));
    std::weak_ptr<CardHandbookSceneCtrl> weak = scene;
    // The reference turns empty when the scene object is destroyed. The test's own shared pointer
    // is dropped before leaving, so it cannot keep the scene's controller alive.
    eng::Ref<eng::SceneObject> sceneObject(scene->gameObject.get());
    scene.reset();
    Leave();
    EXPECT_FALSE(sceneObject);
    EXPECT_EQ(OpenLoadings(), 0u);
}

TEST_F(HandbookSceneTest, NewPurpleAndOrangeOwnedCardsAreToastedFiveByNameAndAllReported) {
    eng::Json dic = eng::Json::object();
    for (const char* id : {"1014", "1013", "1023", "1033", "1043", "1053", "1012", "1011", "1063", "1073"}) {
        const int cardId = std::stoi(id);
        // 1063 is reported as new but not owned: it gets a warning in the log and is missing from
        // both toast and report.
        if (cardId != 1063) Owned(std::string("pc-") + id, 1, 0, cardId);
        dic[id] = Entry(cardId, true);
    }
    // Of the eleven entries, 1023 is not new, 1063 is not owned, 1012 and 1011 are of too low a
    // rarity and "bad" has no numeric card id. Six remain: 1014, 1013, 1033, 1043, 1053 and 1073.
    // The toast names the first five, while the report carries all six.
    dic["1023"]["isNew"] = false;
    dic["bad"] = {{"cardId", "x"}, {"isNew", true}};
    Record(dic);
    auto scene = EnterHandbook();
    ASSERT_TRUE(scene);
    Settle();
    // Sent without an answer: every request sent so far has reached the peer.
    ASSERT_EQ(Sent(CardHandbookSceneCtrl::kShowedCmd), 1u);
    const auto reports = peer.requests_for(CardHandbookSceneCtrl::kShowedCmd);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["data"], (eng::Json{{"cardIds", "1014,1013,1033,1043,1053,1073"}}))
        << "keys in the reply's order, rarity 3 and 4 only, past the name cap";
    EXPECT_TRUE(Toasted("[332]【hero1014】,【hero1013】,【hero1033】,【hero1043】,【hero1053】[1266]"));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "未在玩家卡组中找到对应卡牌 cardId:1063"));
}

TEST_F(HandbookSceneTest, NoQualifyingCardMeansNeitherToastNorReport) {
    Owned("pc-1", 1, 0, 1012);
    // The card is new and owned, so its rarity alone keeps it out.
    Record(eng::Json{{"1012", Entry(1012, true)}});
    auto scene = EnterHandbook();
    ASSERT_TRUE(scene);
    Settle();
    EXPECT_EQ(Sent(CardHandbookSceneCtrl::kShowedCmd), 0u);
}

TEST_F(HandbookSceneTest, AFinishedCompoundShowsTheNewCardAsNotOwnedBefore) {
    Record(eng::Json::object());
    for (const char* id : {"1011", "1012", "1013", "1014", "1015"})
        Owned(std::string("pc-") + id, 1, 0, std::stoi(id));
    auto scene = EnterHandbook();
    ASSERT_TRUE(scene);
    // Called directly, without a compound. The card is already among the player's cards at this
    // point, as it is after a real answer, yet the popup must present it as not owned before.
    scene->CompoundSuccess(1013);
    auto popups = HotGameObjectExt::GetHotComponentsInChildren<DivinationInfoAlertCtrl>(
        UIRootCtrl::DefaultPanel()->owner(), true);
    ASSERT_EQ(popups.size(), 1u) << Errors();
    EXPECT_EQ(popups[0]->card->card_id, 1013);
    EXPECT_EQ(popups[0]->ownState, CardOwnedState::CARD_OWN_STATE_NO);
    EXPECT_GE(OpenLoadings(), 1u);
    // The popup holds a loading while it is up; taking it away has to release it.
    popups[0]->Destroy();
    ASSERT_TRUE(pump_until([&] { return OpenLoadings() == 0; }));

    log->clear();
    // 1010 is not among the player's cards, so there is no card to show and a warning is logged
    // instead.
    scene->CompoundSuccess(1010);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "本地玩家卡组中还未找到对应新卡牌"));
}

}  // namespace
