// The match screen's versus cards: one per hero card (one per player in the
// co-operative mode), their running indexes, sides, boss marks, colours and
// places, and the bands and card groups sliding in at their times.
#include <memory>
#include <string>
#include <vector>

#include "battle/setup/MatchScene.h"
#include "battle/view/LoadingVsView.h"
#include "battle/view/VSCardItemCtrl.h"
#include "cards/CardHeroModel.h"
#include "engine/ui/layout_group.h"
#include "ui/lists/LayoutHelpers.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "ui/anim/UIUtilities.h"

namespace {

using namespace battle_setup_testing;
namespace tpl = testing_support::award_templates;
using eng::Json;

// Writes screen and card templates as JSON, opens the match screen or the versus loading view on a
// battle record, and checks the cards and slides that result. Helpers like this one build template
// nodes, whose ids the scripts' references name. The fixture stores the templates, makes decks and
// records, and boils a screen's cards down to short strings. Both screens are tested on the same
// template layout, with a different script name written into it. Slides and face loads advance by
// hand-run frames of 1/30 s.
Json Grid(const char* name, const char* id) {
    return tpl::Node(name,
                     {tpl::Rect(), tpl::Type("GridLayoutGroup"),
                      {{"type", "UIGridSlantLayout"}, {"GridLayout", {{"ref", id}, {"component", "GridLayoutGroup"}}}}},
                     {}, id);
}
// Text and Outline sit on the same object, because the colour checks look up the Outline through
// the text's owner.
Json Outlined(const char* name, const char* id) {
    return tpl::Node(name, {tpl::Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}, tpl::Type("Outline")}, {}, id);
}

// The card's script; its template moves the name of a right-hand card elsewhere.
Json CardScript() {
    // Each entry ties a script field to a node id. The ids have to match those given to the child
    // nodes in SetUp's card template.
    Json script = tpl::Script("VSCardItemCtrl", {{"RIFace", tpl::Ref("face")},
                                                 {"TxtLv", tpl::Ref("lv")},
                                                 {"TxtName", tpl::Ref("name")},
                                                 {"TxtCountry", tpl::Ref("country")},
                                                 {"ImgBlueBG", tpl::Ref("blueBg")},
                                                 {"ImgRedBG", tpl::Ref("redBg")},
                                                 {"GOImageTip", tpl::Ref("tip")}});
    // Gives the name of right-hand cards the place (200, 5, 0). The other places are not set here,
    // so the tests see the code's own values for them.
    script["_referencesCommon"] = {{"NameRightPos", "(200, 5, 0)"}};
    return script;
}

// Base of the tests for both screens. SetUp leaves a MatchScene template in the store; the loading
// view tests replace it before they open anything.
class MatchScreenTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        // Each text shows the key it was looked up by, so an expected "L880" means key 880. The
        // lookup is set on the class and outlives the test, so TearDown has to reset it.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        WriteMatchTemplate("MatchScene");
        tpl::WriteTemplate(
            store(), std::string(VSCardItemCtrl::kPath) + ".prefab",
            tpl::Node("VSCardItem",
                      {tpl::Rect(), CardScript()},
                      {tpl::Raw("RIFace", "face"), Outlined("TxtLv", "lv"), Outlined("TxtName", "name"),
                       tpl::Label("TxtCountry", "country"), tpl::Image("ImgBlueBG", "blueBg"),
                       tpl::Image("ImgRedBG", "redBg"), tpl::Plain("GOImageTip", "tip")}));
    }
    // The match template, carrying the script of either screen.
    void WriteMatchTemplate(const char* script) {
        // The path is the match scene's for either script, so a second call takes the place of the
        // first. The field names, with their odd spelling, must stay equal to the scripts'
        // members.
        tpl::WriteTemplate(
            store(), std::string(MatchScene::kPath) + ".prefab",
            tpl::Node("matchingUI",
                      {tpl::Rect(), tpl::Script(script, {{"BlueTeamName", tpl::Ref("blue")},
                                                               {"RedTeamName", tpl::Ref("red")},
                                                               {"LeftItemGSLayout", tpl::Ref("lgrid")},
                                                               {"RightItemGSLayout", tpl::Ref("rgrid")},
                                                               {"LeftBgGO", tpl::Ref("lbg")},
                                                               {"RighttBgGO", tpl::Ref("rbg")},
                                                               {"LeftItemGO", tpl::Ref("litems")},
                                                               {"RighttItemGO", tpl::Ref("ritems")}})},
                      {tpl::Label("BlueTeamName", "blue"), tpl::Label("RedTeamName", "red"),
                       tpl::Plain("LeftBg", "lbg"), tpl::Plain("RightBg", "rbg"),
                       tpl::Node("LeftItems", {tpl::Rect()}, {Grid("LeftGrid", "lgrid")}, "litems"),
                       tpl::Node("RightItems", {tpl::Rect()}, {Grid("RightGrid", "rgrid")}, "ritems")}));
    }
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        BattleSetupTest::TearDown();
    }

    // A deck of the heroes given (pcid, formation cell).
    std::shared_ptr<CardGroupModel> Deck(const std::vector<std::pair<std::string, int>>& heroes) {
        // The order of the heroes given sets the order of the cards, while the cell goes into the
        // formation under the hero's pcid. Every card is made with 3, which the level text later
        // shows.
        auto deck = std::make_shared<CardGroupModel>();
        for (const auto& [pcid, cell] : heroes) {
            deck->Heros.push_back(Card(pcid, 3));
            deck->DicFormation.Add(pcid, cell);
        }
        return deck;
    }
    FinishMatchData Record(BattleMode mode, const std::string& battleId) {
        FinishMatchData data;
        data.battleMode = mode;
        data.battleId = battleId;
        // One player on each side. Decks have to be added under these ids, "p1" and
        // "MonsterPlayer", to belong to them.
        data.lstPlayerDatas = {std::make_shared<BattlePlayer>("p1", "me", 9, "face-me", BattleTeam::One, false),
                               std::make_shared<BattlePlayer>("MonsterPlayer", "Bandits", 5, "face-m",
                                                              BattleTeam::Two, true)};
        return data;
    }
    std::shared_ptr<MatchScene> Open(const FinishMatchData& data) {
        auto scene = MatchScene::Create(data, &ui.panel->transform());
        // ASSERT_NE needs a function returning void, so this can't stop the test. Each caller
        // asserts the result again before using it.
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    // No face is shipped: the load of `path` reports its failure a few frames later.
    bool FaceAsked(const std::string& path) {
        // The frames give the load time to fail. The search then goes through the whole log, so a
        // request made earlier in the test counts too.
        for (int i = 0; i < 5; ++i) eng::run_frame(1.0f / 30);
        for (const auto& e : log->entries())
            if (e.text.find(path) != std::string::npos) return true;
        return false;
    }
    static std::vector<std::string> Summary(const VsScreenLayout& scene) {
        std::vector<std::string> out;
        for (const auto& card : scene.cards()) {
            // The side is read from the parent grid, not from the data: a card that is not under
            // the left grid counts as right.
            const bool left = card->gameObject->parent() == &scene.LeftItemGSLayout->owner();
            // Builds index, side, a colon, then the hero's pcid, or the shown name for a card
            // without a hero, and "+boss" when the tip is active. The second card of the right
            // side's boss reads "1R:m2+boss".
            out.push_back(std::to_string(card->index()) + (left ? "L" : "R") + ":" +
                          (card->cardDetail() ? card->cardDetail()->pcid : card->TxtName->text) +
                          (card->GOImageTip->active_self() ? "+boss" : ""));
        }
        return out;
    }
};

TEST_F(MatchScreenTest, AnAdventureShowsEveryHeroWithOneRunningIndexAndTheMonstersBossMark) {
    FinishMatchData data = Record(BattleMode::Adventure, "B1");
    // B1's monster m2 stands in cell 2 and is the boss.
    data.dicBattleCards.Add("MonsterPlayer", Deck({{"m1", 1}, {"m2", 2}}));
    // Hero a stands in cell 2 as well, the boss's cell on the other side, so a mark given by cell
    // alone would wrongly land on it. This deck is added second, so its cards start at index 2.
    data.dicBattleCards.Add("p1", Deck({{"a", 2}, {"b", 1}}));
    auto scene = Open(data);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->BlueTeamName->text, "me");
    EXPECT_EQ(scene->RedTeamName->text, "Bandits");
    EXPECT_EQ(Summary(*scene), (std::vector<std::string>{"0R:m1", "1R:m2+boss", "2L:a", "3L:b"}))
        << "decks in insertion order; own cards never carry the mark, whatever cell they stand on";

    // Index 0 is m1 on the right and index 2 is a on the left, following the order checked above.
    const VSCardItemCtrl& right = *scene->cards()[0];
    const VSCardItemCtrl& left = *scene->cards()[2];
    // Text 882 followed by the level: "L882" and 3.
    EXPECT_EQ(left.TxtLv->text, "L8823");
    EXPECT_EQ(left.TxtName->text, left.cardDetail()->name());
    EXPECT_EQ(left.TxtCountry->text, "L883") << "hero 1001 is of Feng";
    EXPECT_TRUE(FaceAsked("CardTextures/f1001.png"));
    // Sides: background, text anchor, places and colours.
    EXPECT_TRUE(left.ImgBlueBG->owner().active_self());
    EXPECT_FALSE(left.ImgRedBG->owner().active_self());
    EXPECT_FALSE(right.ImgBlueBG->owner().active_self());
    EXPECT_TRUE(right.ImgRedBG->owner().active_self());
    EXPECT_EQ(left.TxtLv->alignment, eng::Text::Anchor::MiddleRight);
    EXPECT_EQ(right.TxtName->alignment, eng::Text::Anchor::MiddleLeft);
    // The template sets no place for the level text or the tip, so these are the defaults for a
    // right-hand card.
    EXPECT_EQ(right.TxtLv->owner().transform().local_position(), (eng::Vec3{266, 48, 0}));
    EXPECT_EQ(right.GOImageTip->transform().local_position(), (eng::Vec3{38, -14, 0}));
    EXPECT_EQ(right.TxtName->owner().transform().local_position(), (eng::Vec3{200, 5, 0}))
        << "the template's place over the default (244, -2, 0)";
    const eng::Color pink = ZRUtilColor::HexStringToColorRGBA("#BF6883FF");
    for (const eng::Text* text : {right.TxtLv.get(), right.TxtName.get()}) {
        EXPECT_EQ(text->color, pink);
        // The outline takes the same colour as its text, so the two have to be changed together.
        EXPECT_EQ(text->owner().get<eng::Outline>()->effect_color, pink);
    }
    // The left card must keep clear of the right-hand colour and place, which shows that they are
    // applied by side.
    EXPECT_NE(left.TxtLv->color, pink);
    EXPECT_NE(left.TxtLv->owner().transform().local_position(), (eng::Vec3{266, 48, 0}));
}

TEST_F(MatchScreenTest, AnExpeditionSkipsFallenHeroesAndKeepsTheIndexesConsecutive) {
    FinishMatchData data = Record(BattleMode::Expedition, "B1");
    // Covers the forms a value can take: the number 0 and the text "0.0" drop a and b, 0.5 keeps
    // c, and "x", which is no number, keeps m2. Hero m1 has no entry and stays as well.
    data.battleParamDic = {{"cardHpDic", {{"a", 0}, {"b", "0.0"}, {"c", 0.5}, {"m2", "x"}}}};
    data.dicBattleCards.Add("p1", Deck({{"a", 1}, {"b", 2}, {"c", 3}}));
    data.dicBattleCards.Add("MonsterPlayer", Deck({{"m2", 2}, {"m1", 1}}));
    auto scene = Open(data);
    ASSERT_NE(scene, nullptr);
    // Hero c gets index 0 although two heroes stand before it, so a skipped hero uses up no index.
    // m2 is the boss in B1 but has no mark in this mode.
    EXPECT_EQ(Summary(*scene), (std::vector<std::string>{"0L:c", "1R:m2", "2R:m1"}))
        << "zero (number or text) falls; no boss marks outside the modes with a battle definition";
}

TEST_F(MatchScreenTest, ACoOperativeBattleShowsOneCardPerPlayer) {
    FinishMatchData data = Record(BattleMode::Cooperate, "C1");
    // Placed between the two players of the base record, so that the cards run me, mate, Bandits.
    data.lstPlayerDatas.insert(data.lstPlayerDatas.begin() + 1,
                               std::make_shared<BattlePlayer>("t1", "mate", 12, "face-t", BattleTeam::One, false));
    // One deck for three players: the number of cards comes from the player list, and the cards
    // show player names instead of this hero.
    data.dicBattleCards.Add("p1", Deck({{"a", 1}}));
    auto scene = Open(data);
    ASSERT_NE(scene, nullptr);
    // The team names come from language keys 880 and 881 in this mode, not from the players.
    EXPECT_EQ(scene->BlueTeamName->text, "L880");
    EXPECT_EQ(scene->RedTeamName->text, "L881");
    EXPECT_EQ(Summary(*scene), (std::vector<std::string>{"0L:me+boss", "1L:mate+boss", "2R:Bandits+boss"}))
        << "the boss mark is left as the template had it";
    const VSCardItemCtrl& mate = *scene->cards()[1];
    // Key 882 followed by the player's level 12.
    EXPECT_EQ(mate.TxtLv->text, "L88212");
    EXPECT_TRUE(FaceAsked("CardTextures/face-t.png"));
    EXPECT_EQ(mate.TxtCountry->text, "text") << "left as the template had it";
}

TEST_F(MatchScreenTest, CountriesOutsideTheFourShowNothing) {
    // Lin, Huo and Shan do not follow the order of the keys: Huo has 886 and Shan 885. A value
    // outside the enum's names, such as 7, gives empty text like All does.
    const std::vector<std::pair<Country, std::string>> table{{Country::Feng, "L883"}, {Country::Lin, "L884"},
                                                             {Country::Huo, "L886"},  {Country::Shan, "L885"},
                                                             {Country(7), ""},        {Country::All, ""}};
    for (const auto& [country, text] : table) EXPECT_EQ(VSCardItemCtrl::GetCountryStr(country), text);
}

TEST_F(MatchScreenTest, TheBandsThenTheCardsSlideInAndTheCompletionComesOnce) {
    FinishMatchData data = Record(BattleMode::Adventure, "B1");
    data.dicBattleCards.Add("p1", Deck({{"a", 1}}));
    auto scene = Open(data);
    ASSERT_NE(scene, nullptr);
    int completed = 0;
    // Counts the calls instead of setting a flag, so that a second completion would be noticed.
    scene->ShowVsUI([&] { ++completed; });
    const auto at = [](const eng::Ref<eng::SceneObject>& go) { return go->transform().local_position(); };
    // 1/30 s frames: 0.56 s is frame 17 (16.8), 0.96 s frame 29 (28.8).
    for (int f = 1; f <= 16; ++f) eng::run_frame(1.0f / 30);
    // 16 frames make 0.533 s, just short of 0.56. The next frame reaches 0.567 s and must put the
    // bands exactly on their end places.
    EXPECT_NE(at(scene->RighttBgGO), (eng::Vec3{1012, -260, 0}));
    eng::run_frame(1.0f / 30);
    EXPECT_EQ(at(scene->RighttBgGO), (eng::Vec3{1012, -260, 0}));
    EXPECT_EQ(at(scene->LeftBgGO), (eng::Vec3{-996, 157, 0}));
    // The card group is still at its start when the bands arrive, so its slide begins after
    // theirs.
    EXPECT_EQ(at(scene->RighttItemGO), (eng::Vec3{}));
    // Frames 18 to 28 bring the time to 0.933 s, still before 0.96. Frame 29 makes it 0.967 s,
    // when both card groups arrive and the completion is called.
    for (int f = 18; f <= 28; ++f) eng::run_frame(1.0f / 30);
    EXPECT_EQ(completed, 0);
    EXPECT_NE(at(scene->RighttItemGO), (eng::Vec3{248, 0, 0}));
    eng::run_frame(1.0f / 30);
    EXPECT_EQ(at(scene->RighttItemGO), (eng::Vec3{248, 0, 0}));
    EXPECT_EQ(at(scene->LeftItemGO), (eng::Vec3{-474, 58, 0}));
    EXPECT_EQ(completed, 1);
    // One more second of frames shows that the completion is not called again.
    for (int f = 0; f < 30; ++f) eng::run_frame(1.0f / 30);
    EXPECT_EQ(completed, 1);
}

// ---------------------------------------------------------------- the versus loading view

TEST_F(MatchScreenTest, TheLoadingViewIndexesPlayersByTheirPlaceInTheWholeList) {
    // Must come before Create, because SetUp stored the template with the match screen's script.
    WriteMatchTemplate("LoadingVsView");
    FinishMatchData data = Record(BattleMode::Activity, "C1");
    data.lstPlayerDatas = {std::make_shared<BattlePlayer>("p1", "me", 9, "f", BattleTeam::One, false),
                           std::make_shared<BattlePlayer>("w", "watcher", 1, "f", BattleTeam(0), false),
                           std::make_shared<BattlePlayer>("e1", "foe", 5, "f", BattleTeam::Two, true),
                           std::make_shared<BattlePlayer>("t1", "mate", 7, "f", BattleTeam::One, false)};
    auto view = LoadingVsView::Create(data);
    ASSERT_NE(view, nullptr);
    // Create was given no parent, so the view has to choose one itself: the UI root's default
    // panel.
    EXPECT_EQ(&view->gameObject->parent()->transform(), UIRootCtrl::DefaultPanel());
    EXPECT_EQ(view->BlueTeamName->text, "L1167");
    EXPECT_EQ(view->RedTeamName->text, "L1168");
    // The watcher, with team 0, sits at place 1 and gets no card, so the indexes run 0, 2, 3. This
    // differs from hero cards, where a skipped one leaves no gap.
    EXPECT_EQ(Summary(*view), (std::vector<std::string>{"0L:me+boss", "2R:foe+boss", "3L:mate+boss"}))
        << "a player of neither team uses up its place";
}

TEST_F(MatchScreenTest, TheLoadingViewNamesTheFirstOfEachSideAndSkipsFallenHeroes) {
    WriteMatchTemplate("LoadingVsView");
    FinishMatchData data = Record(BattleMode::Expedition, "B1");
    // Adds a second player to each side, one of them with an id already in the list. The names
    // checked below must still be those of the first player of each team.
    data.lstPlayerDatas.push_back(std::make_shared<BattlePlayer>("p1", "me again", 9, "f", BattleTeam::One, false));
    data.lstPlayerDatas.push_back(std::make_shared<BattlePlayer>("x", "second foe", 9, "f", BattleTeam::Two, false));
    // The text "0" drops hero a, while 0.25 keeps m2.
    data.battleParamDic = {{"cardHpDic", {{"a", "0"}, {"m2", 0.25}}}};
    data.dicBattleCards.Add("p1", Deck({{"a", 1}, {"b", 2}}));
    data.dicBattleCards.Add("MonsterPlayer", Deck({{"m2", 2}}));
    auto view = LoadingVsView::Create(data);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->BlueTeamName->text, "me");
    EXPECT_EQ(view->RedTeamName->text, "Bandits");
    // Hero b takes index 0 in place of a, and m2 follows with 1. This mode shows hero cards, where
    // the activity battle above shows players.
    EXPECT_EQ(Summary(*view), (std::vector<std::string>{"0L:b", "1R:m2"})) << "a fallen hero uses up no index";
    // The same slides as the match screen.
    for (int f = 0; f < 29; ++f) eng::run_frame(1.0f / 30);
    EXPECT_EQ(view->RighttItemGO->transform().local_position(), (eng::Vec3{248, 0, 0}));
    EXPECT_EQ(view->LeftItemGO->transform().local_position(), (eng::Vec3{-474, 58, 0}));
}

}  // namespace
