// The opponent figures on arena map units against the real game server:
// the position taken from the unit's tag, the refresh by the ladder's size,
// the dialogs an arrival opens, the direction values and the walks, and the
// rank label.
#include <cmath>

#include "flow/core/Flow.h"
#include "flow/core/FlowManager.h"
#include "modes/adventure/AdvLocalPlayerCtrl.h"
#include "modes/adventure/AdvPlayerExtraUICtrl.h"
#include "modes/arena/ArenaChallengeDialogs.h"
#include "modes/arena/ArenaPlayerFlowItem.h"
#include "tests/modes/arena/arena_dialog_fixture.h"
#include "tests/modes/arena/arena_units.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/map_host_templates.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/widgets/UILabel.h"

namespace arena_testing {
namespace {

namespace tpl = testing_support::award_templates;

// Builds map units that run an arena figure and checks what the figure shows, opens and animates
// for the ladder entry its tag points at. A test loads a ladder first and builds the units after
// it, because a figure picks its entry by position in the list that is then loaded. Deck replies
// arrive later, so tests pump until the card slots are filled before they look at heroes. A
// challenge walk is started on the local figure with the opponent's player id and moves the deck
// container into the opponent's unit, so both units have to stand on the same map. Walk tests lay
// the tiles before the units, or set the two positions by hand.
class ArenaFigureTest : public ArenaDialogTest {
protected:
    // The base goes first because it prepares the store the templates are written into. The
    // templates have to be on disk before a unit is built, since the figure, its avatar and the
    // avatar's extra UI are loaded from these paths.
    void SetUp() override {
        ArenaDialogTest::SetUp();
        testing_support::arena_templates::WriteFigureTemplates(store);
        tpl::WriteFile(store / AdvLocalPlayerCtrl::AdvPlayerLoadPath,
                       tpl::TemplateText(testing_support::maincity_templates::AvatarTemplate()));
        tpl::WriteFile(store / (std::string(AdvPlayerExtraUICtrl::kPath) + ".prefab"),
                       tpl::TemplateText(testing_support::maincity_templates::AdvPlayerExtraUI()));
        // The helper returns the path together with the text, so a model's template lands under
        // the path that belongs to that model.
        for (const char* model : {"m1", "m2"}) {
            const auto [path, text] = testing_support::map_host_templates::AvatarTemplate(model);
            tpl::WriteFile(store / path, text);
        }
        // The fixture keeps its own reference and registers the same dialog globally, so the units
        // a test adds to the map are on the map the figures reach through Dialogs.
        map = std::make_shared<TilemapDialog>();
        Dialogs::SetTilemapDialog(map);
        FlowManager::Instance();
    }
    // Reverse order of SetUp: the global map is cleared before the base takes down what the units
    // were built on, so the next test does not start with this one's map.
    void TearDown() override {
        Dialogs::SetTilemapDialog(nullptr);
        ArenaDialogTest::TearDown();
    }
    // The tile map of the walks, tiles 100 apart; without one the avatars stay in their slots.
    void BuildTiles() { grid = testing_support::BuildTestTileMap(8, 10, {}, 100); }
    // A unit tagged `tag` on `tile` (placed on it when a tile map stands), with the figure's flow.
    std::shared_ptr<TileUnitItem> Unit(const std::string& tag, int tile = 0) {
        return ArenaUnitView(*map, ui.panel->transform(), tag, testing_support::arena_templates::kFigureRunner, tile);
    }
    // Expects the unit to have a flow: at(0) throws on an empty list. An item of another type
    // gives null, which is why the first test asserts the result.
    static std::shared_ptr<ArenaPlayerFlowItem> Figure(const TileUnitItem& view) {
        return std::dynamic_pointer_cast<ArenaPlayerFlowItem>(view.items().at(0));
    }
    // Ranks run from 1 without gaps, so rank n is element n - 1. The used challenges go to the
    // local entry alone. A `me` outside 1..count would give a ladder without the local player.
    static std::vector<eng::Json> Ladder(int count, int me, int used = 0) {
        std::vector<eng::Json> players;
        for (int rank = 1; rank <= count; ++rank)
            players.push_back(rank == me ? Entry("me", rank, "1001", used, 5, 1, 1)
                                         : Entry("p" + std::to_string(rank), rank, "1002", 0, 5, 1, 2));
        return players;
    }
    // Counts the children of the avatar container, so a second avatar left by a refresh shows up
    // as 2.
    static int Avatars(const ArenaPlayerFlowItem& f) {
        return static_cast<int>(f.Wrapper()->GO_AdvPlayerContainer->transform().child_count());
    }
    // Null while the container is empty, as it is for the local figure on a map of seven; callers
    // that dereference the result check the avatar count first or know that one was built.
    static std::shared_ptr<AdvLocalPlayerCtrl> Avatar(const ArenaPlayerFlowItem& f) {
        auto& slot = f.Wrapper()->GO_AdvPlayerContainer->transform();
        return slot.child_count() ? HotGameObjectExt::GetHotComponent<AdvLocalPlayerCtrl>(slot.child(0).owner()) : nullptr;
    }
    // Children per card slot in slot order: a deck of three gives {1, 1, 1, 0, 0}. Comparing the
    // whole vector also catches a hero put in the wrong slot or put twice in one.
    static std::vector<int> Slots(const ArenaPlayerFlowItem& f) {
        const auto& w = *f.Wrapper();
        std::vector<int> out;
        for (const auto& slot : {w.GO_Card1, w.GO_Card2, w.GO_Card3, w.GO_Card4, w.GO_Card5})
            out.push_back(static_cast<int>(slot->transform().child_count()));
        return out;
    }

    std::shared_ptr<TilemapDialog> map;
    // Empty until BuildTiles is called; the walk tests index its tiles by row * 10 + column.
    testing_support::TestTileMap grid;
};

// Two ways of having no entry are told apart by the log. Position 8 on a ladder of seven is well
// formed but past the end and hides the figure without an expected message; "x" and "0" are no
// positions, since counting starts at 1, and must log an error.
TEST_F(ArenaFigureTest, AFigureTakesTheEntryOfItsTagAndAPositionWithoutOneShowsNothing) {
    Load(Ladder(7, 2));
    struct Case {
        const char* tag;
        bool active;
        const char* logged;
    };
    for (const Case& c : {Case{"3", true, nullptr}, Case{"8", false, nullptr}, Case{"x", false, "\"x\" is no position"},
                          Case{"0", false, "\"0\" is no position"}}) {
        SCOPED_TRACE(c.tag);
        // Cleared for each tag, so a message from the case before cannot satisfy this one.
        log->clear();
        auto view = Unit(c.tag);
        auto figure = Figure(*view);
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->gameObject->active_self(), c.active);
        if (c.logged) {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, c.logged));
        }
        if (c.active) {
            EXPECT_EQ(figure->ArenaPlayer(), arena->ArenaPlayerInfoList()[2]) << "position 3 is element 2";
            continue;
        }
        // Arriving there opens nothing.
        ASSERT_TRUE(FlowManager::Add(figure.get()));
        figure->Begin();
        EXPECT_EQ(FlowManager::current(), nullptr);
        EXPECT_EQ(ArenaChallengeDialogCtrl::dialogCtrl(), nullptr);
    }
}

TEST_F(ArenaFigureTest, OnAMapOfSevenTheTopRanksShowBadgesAndNoDecks) {
    // Seven players with the local one at rank 2 and two challenges used, which the counter below
    // depends on.
    Load(Ladder(7, 2, 2));
    // Taken after the load and before the figures are built, so the comparison at the end counts
    // just what the figures themselves ask for.
    const size_t asked = peer.requests_for(kDeckByNum).size();
    auto first = Figure(*Unit("1"));
    auto local = Figure(*Unit("2"));
    auto third = Figure(*Unit("3"));
    step(2);
    for (const auto& f : {first, local, third}) EXPECT_FALSE(Shown(f->Wrapper()->GO_Map_Portal));
    ASSERT_EQ(Avatars(*first), 1);
    // On this map the scale depends on the rank: 1.2 for the first, 1 for the third. The opponent
    // on the map of six in the next test gets 1.5.
    EXPECT_FLOAT_EQ(Avatar(*first)->transform->local_scale().x, 1.2f);
    EXPECT_FLOAT_EQ(Avatar(*third)->transform->local_scale().x, 1.f);
    EXPECT_TRUE(Avatar(*third)->ExtraUiCtrl()->RankImg->owner().active_self()) << "the rank badge";
    EXPECT_FALSE(Shown(first->Wrapper()->Text_ChallengeCountText)) << "no counter on opponents";
    EXPECT_TRUE(Shown(local->Wrapper()->GO_Map_Cat01));
    EXPECT_EQ(Avatars(*local), 0) << "the local avatar is the map's own";
    EXPECT_TRUE(Shown(local->Wrapper()->Text_ChallengeCountText));
    // The language fixture turns text 202 into "T202". With 2 of 5 challenges used, 5 - 2 = 3 are
    // left, and "3/5" follows the label directly.
    EXPECT_EQ(local->Wrapper()->Text_ChallengeCountText->text, "T2023/5");
    EXPECT_EQ(Slots(*local), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(peer.requests_for(kDeckByNum).size(), asked) << "no deck asked";
    // The portal is hidden here, yet it remains the object the flow names as its content.
    EXPECT_EQ(first->content()->gameObject.get(), first->Wrapper()->GO_Map_Portal.get());
}

TEST_F(ArenaFigureTest, OnOtherMapsTheOpponentsDefenceDecksFillTheSlots) {
    AddDeck(1, "A", 2, 100);
    // The one-time replies are used up in the order of the requests, so the unit built first gets
    // the deck of three cards and the second gets the error. Swapping the two units below would
    // swap the results.
    peer.reply_once(kDeckByNum, Rule(Rule::Kind::Now, "", DeckReply(2, 3, 500)));
    peer.reply_once(kDeckByNum, Rule(Rule::Kind::Now, "NO_DECK"));
    Load(Ladder(6, 4));
    auto opponent = Figure(*Unit("1"));
    auto failed = Figure(*Unit("2"));
    auto local = Figure(*Unit("4"));
    // Waits for both outcomes, since the replies come in separately: the third slot filled for the
    // one figure and the error's toast for the other.
    ASSERT_TRUE(pump_until([&] { return Slots(*opponent)[2] == 1 && Toasts("NO_DECK") == 1; }));
    EXPECT_TRUE(Shown(opponent->Wrapper()->GO_Map_Portal));
    EXPECT_FLOAT_EQ(Avatar(*opponent)->transform->local_scale().x, 1.5f);
    EXPECT_EQ(Slots(*opponent), (std::vector<int>{1, 1, 1, 0, 0}));
    const auto sent = peer.requests_for(kDeckByNum);
    // Two requests for three figures: the local one takes the deck added above, whose two heroes
    // fill its first two slots. The group number 2 is the last value Ladder gives an opponent's
    // entry.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"pid", "p1"}, {"groupNum", 2}}));
    EXPECT_EQ(Slots(*failed), (std::vector<int>{0, 0, 0, 0, 0})) << "a failed deck leaves the slots empty";
    EXPECT_EQ(Avatars(*failed), 1);
    EXPECT_EQ(Slots(*local), (std::vector<int>{1, 1, 0, 0, 0})) << "its own deck, not asked";
    EXPECT_FALSE(Shown(local->Wrapper()->GO_Map_Cat01));
    // Enabled again: refreshed with one avatar, not two.
    peer.reply(kDeckByNum, Rule(Rule::Kind::Never));
    opponent->gameObject->set_active(false);
    opponent->gameObject->set_active(true);
    step();
    EXPECT_EQ(Avatars(*opponent), 1);
}

// The flow must not wait for the dialog it opens: current() is already null right after Begin,
// while the dialog may still be loading. The dialogs are therefore looked for after the loading
// masks are gone.
TEST_F(ArenaFigureTest, ArrivingOpensTheDeckOrTheChallengeDialogAndEndsTheFlowAtOnce) {
    AddDeck(1, "A", 2, 100);
    peer.reply(kDeckByNum, Rule(Rule::Kind::Never));
    Load(Ladder(6, 2));
    auto local = Figure(*Unit("2"));
    auto opponent = Figure(*Unit("3"));
    ASSERT_TRUE(FlowManager::Add(local.get()));
    local->Begin();
    EXPECT_EQ(FlowManager::current(), nullptr);
    ASSERT_TRUE(pump_until([&] { return OpenLoadingMasks() == 0; }));
    // The panel also holds the units and other objects, so its children are searched for a deck
    // dialog, and one that exists without being shown does not count.
    bool deckDialog = false;
    for (int i = 0; i < ui.panel->transform().child_count(); ++i)
        if (auto d = HotGameObjectExt::GetHotComponent<ArenaMyCardGroupDialog>(ui.panel->transform().child(i).owner()))
            deckDialog = deckDialog || d->shown();
    EXPECT_TRUE(deckDialog);
    ASSERT_TRUE(FlowManager::Add(opponent.get()));
    opponent->Begin();
    EXPECT_EQ(FlowManager::current(), nullptr);
    ASSERT_TRUE(pump_until([&] { return OpenLoadingMasks() == 0; }));
    ASSERT_TRUE(ArenaChallengeDialogCtrl::dialogCtrl());
    // Ties the dialog to the figure that was arrived at: both must refer to the same entry, not
    // merely to some opponent.
    EXPECT_EQ(ArenaChallengeDialogCtrl::dialogCtrl()->ArenaPlayer(), opponent->ArenaPlayer());
}

// The units stand 400 apart, so at 800 a second the walk takes 0.5 s. The test looks at 0.25 s,
// takes one more step, then advances 0.3 s, which passes the end.
TEST_F(ArenaFigureTest, TheChallengeWalkTakesDistanceOverEightHundredAndRestsBeforeItsCallback) {
    AddDeck(1, "A", 2, 100);
    peer.reply(kDeckByNum, Rule(Rule::Kind::Never));
    Load(Ladder(6, 2));
    BuildTiles();
    // The local unit on row 2, the opponent four rows on in the same column, 400 apart.
    auto localUnit = Unit("2", 2 * 10 + 4);
    auto targetUnit = Unit("3", 6 * 10 + 4);
    auto local = Figure(*localUnit);
    auto target = Figure(*targetUnit);
    step();
    ASSERT_EQ(grid.tiles[24]->row() + 4, grid.tiles[64]->row());
    ASSERT_EQ(grid.tiles[24]->column(), grid.tiles[64]->column());
    const eng::Vec2 a = eng::LayoutRect::of(*localUnit->gameObject)->anchored_position();
    const eng::Vec2 b = eng::LayoutRect::of(*targetUnit->gameObject)->anchored_position();
    ASSERT_FLOAT_EQ(std::hypot(a.x - b.x, a.y - b.y), 400);
    int opponentCalls = 0;
    // An opponent's figure does not walk but still calls back, at once and within the call; a
    // caller waiting for the callback would otherwise hang.
    target->PlayChallengeAnim("me", [&] { ++opponentCalls; });
    EXPECT_EQ(opponentCalls, 1) << "only the local figure walks";

    // The deck has two heroes, so the first two slots are enough. The animators are fetched before
    // the walk and stay valid through it, because the container moves with its heroes instead of
    // being rebuilt.
    std::vector<eng::Animator*> heroes;
    for (const auto& slot : {local->Wrapper()->GO_Card1, local->Wrapper()->GO_Card2})
        heroes.push_back(slot->get_in_children<eng::Animator>(true));
    ASSERT_TRUE(heroes[0] && heroes[1]);
    std::vector<std::string> atCallback;
    int calls = 0;
    // The hero's state is recorded inside the callback, since a look after the walk could not tell
    // whether the rest came before or after the call.
    local->PlayChallengeAnim("p3", [&] {
        ++calls;
        atCallback.push_back(heroes[0]->state());
    });
    auto* group = local->Wrapper()->GO_CardGroupContainer.get();
    EXPECT_EQ(group->transform().parent(), &target->Wrapper()->GO_OtherCardContainer->transform());
    EXPECT_EQ(targetUnit->transform->sibling_index(), 0) << "the target is drawn behind";
    advance(0.25f);
    EXPECT_EQ(heroes[0]->state(), "MOVE");
    // Same column and a higher row: the vertical value is 1 and the horizontal one 0.
    EXPECT_FLOAT_EQ(heroes[0]->get_float("vertical"), 1);
    EXPECT_FLOAT_EQ(heroes[1]->get_float("horizontal"), 0);
    // A value no walk would set, so finding 1 again after a step proves that the direction is
    // rewritten and not just left over from the start.
    heroes[0]->set_float("vertical", 7);
    step();
    EXPECT_FLOAT_EQ(heroes[0]->get_float("vertical"), 1) << "set again every frame";
    EXPECT_EQ(calls, 0);
    advance(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(atCallback, (std::vector<std::string>{"IDLE"})) << "at rest before the callback";
    EXPECT_FLOAT_EQ(heroes[0]->get_float("vertical"), -1);
    EXPECT_FLOAT_EQ(heroes[1]->get_float("horizontal"), -1);
    // The deck now hangs in the target's container, so (0, 0) there means that it arrived.
    EXPECT_EQ(eng::LayoutRect::of(*group)->anchored_position(), (eng::Vec2{0, 0}));
    // A routine still running would put the vertical value back to 1 within these steps.
    step(3);
    EXPECT_FLOAT_EQ(heroes[0]->get_float("vertical"), -1) << "the direction routine stopped";
}

// The deck walks inside the target's unit, so destroying that unit takes the walker along at 0.1 s
// of 0.5 s. The callback must come all the same, or whoever started the walk would wait forever.
TEST_F(ArenaFigureTest, AWalkKilledWithItsWalkerStillEndsOnce) {
    AddDeck(1, "A", 2, 100);
    peer.reply(kDeckByNum, Rule(Rule::Kind::Never));
    Load(Ladder(6, 2));
    BuildTiles();
    auto localUnit = Unit("2", 24);
    auto targetUnit = Unit("3", 64);
    auto local = Figure(*localUnit);
    step();
    int calls = 0;
    local->PlayChallengeAnim("p3", [&] { ++calls; });
    advance(0.1f);
    // The map is reloaded: the target unit goes with the walking deck in it.
    eng::destroy(*targetUnit->gameObject);
    step(2);
    EXPECT_EQ(calls, 1);
    // Runs well past the 0.5 s the walk would have taken, so a second call at the regular end
    // would be seen.
    advance(1.f);
    EXPECT_EQ(calls, 1);
}

// Checks the order that differs from the challenge walk: here the callback finds the heroes still
// in MOVE, and they go to IDLE after it.
TEST_F(ArenaFigureTest, TheLocalDefeatWalksHomeUnderWhiteFlagsAndCallsBackBeforeItRests) {
    AddDeck(1, "A", 2, 100);
    peer.reply(kDeckByNum, Rule(Rule::Kind::Never));
    Load(Ladder(6, 2));
    // PlayBattleFailAnim is given no opponent, so a battle against p3 is begun first and the arena
    // remembers that id. The wait also lets open boxes close before the units are built.
    peer.reply_once(arena_commands::kBeginArenaBattle, Rule(Rule::Kind::Now, "", eng::Json::object()));
    arena->StartArenaBattle(Listed("p3"), false);
    ASSERT_TRUE(pump_until([&] { return arena->BeginBattlePid() == "p3" && OpenBoxes() == 0; }));
    BuildTiles();
    auto localUnit = Unit("2", 24);
    Unit("3", 64);
    auto local = Figure(*localUnit);
    step();
    const eng::Vec2 home = eng::LayoutRect::of(*localUnit->gameObject)->anchored_position();
    // The expected time is the length of the unit's own anchored position divided by the walking
    // speed. It is computed, not written down, because it follows from where tile 24 lies.
    const float seconds = std::hypot(home.x, home.y) / ArenaPlayerFlowItem::kWalkSpeed;
    eng::Animator* hero = local->Wrapper()->GO_Card1->get_in_children<eng::Animator>(true);
    ASSERT_TRUE(hero);
    std::string stateAtCallback;
    int calls = 0;
    local->PlayBattleFailAnim([&] {
        ++calls;
        stateAtCallback = hero->state();
    });
    auto* group = local->Wrapper()->GO_CardGroupContainer.get();
    EXPECT_EQ(group->transform().sibling_index(), 2);
    eng::Transform* flag = hero->owner().transform().find("ef_ui_leitai_bb");
    ASSERT_TRUE(flag) << "a white flag on each hero";
    EXPECT_EQ(eng::LayoutRect::of(flag->owner())->anchored_position(), (eng::Vec2{0, 120}));
    EXPECT_EQ(hero->state(), "MOVE");
    EXPECT_FLOAT_EQ(hero->get_float("vertical"), -1) << "facing from the opponent back home";
    // Half the time must not be enough; 0.5 + 0.6 = 1.1 times the time plus 0.05 s must be.
    advance(seconds * 0.5f);
    EXPECT_EQ(calls, 0);
    advance(seconds * 0.6f + 0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stateAtCallback, "MOVE") << "the callback runs before the rest";
    EXPECT_EQ(hero->state(), "IDLE");
    // The flags are looked up after one more step, once their removal has taken effect.
    step();
    EXPECT_EQ(hero->owner().transform().find("ef_ui_leitai_bb"), nullptr) << "the flags go at the end";
}

// Unlike the local defeat, the loser's avatar and deck are moved under the local figure, and its
// flags outlast the walk while the mark on the avatar is timed separately.
TEST_F(ArenaFigureTest, ALosingOpponentMarkedAndFlaggedWalksToTheLocalFigure) {
    peer.reply(kDeckByNum, Rule(Rule::Kind::Now, "", DeckReply(2, 1, 10)));
    Load(Ladder(6, 2));
    auto localUnit = Unit("2");
    auto loserUnit = Unit("3");
    // No tiles are built here, so the positions are set by hand: 400 apart gives 0.5 s, which the
    // advances of 0.4 s and 0.15 s enclose.
    eng::LayoutRect::of(*localUnit->gameObject)->set_anchored_position({0, 0});
    eng::LayoutRect::of(*loserUnit->gameObject)->set_anchored_position({0, 400});
    auto local = Figure(*localUnit);
    auto loser = Figure(*loserUnit);
    // The flags are put on heroes, so the deck's one card must have arrived before the defeat is
    // played.
    ASSERT_TRUE(pump_until([&] { return Slots(*loser)[0] == 1; }));
    eng::Animator* hero = loser->Wrapper()->GO_Card1->get_in_children<eng::Animator>(true);
    ASSERT_TRUE(hero);
    auto avatar = Avatar(*loser);
    ASSERT_TRUE(avatar);
    int calls = 0;
    std::string stateAtCallback;
    loser->PlayBattleFailAnim([&] {
        ++calls;
        stateAtCallback = hero->state();
    });
    EXPECT_TRUE(hero->owner().transform().find("ef_ui_leitai_bb")) << "flags that stay";
    eng::Transform* mark = avatar->transform->find("ef_ui_leitai_bt");
    ASSERT_TRUE(mark);
    EXPECT_EQ(eng::LayoutRect::of(mark->owner())->anchored_position(), (eng::Vec2{0, 120}));
    EXPECT_EQ(loser->Wrapper()->GO_AdvPlayerContainer->transform().parent(), local->transform.get());
    EXPECT_EQ(loser->Wrapper()->GO_CardGroupContainer->transform().parent(), local->transform.get());
    advance(0.4f);
    EXPECT_EQ(calls, 0);
    advance(0.15f);
    EXPECT_EQ(calls, 1) << "400 apart: 0.5 s";
    EXPECT_EQ(stateAtCallback, "MOVE");
    EXPECT_EQ(hero->state(), "IDLE");
    // 0.4 + 0.15 + 1 = 1.55 s in total, just past the mark's 1.5 s.
    advance(1.f);
    EXPECT_EQ(avatar->transform->find("ef_ui_leitai_bt"), nullptr) << "the mark goes after 1.5 s";
    EXPECT_TRUE(hero->owner().transform().find("ef_ui_leitai_bb"));
}

TEST_F(ArenaFigureTest, TheRankLabelShowsItsEntrysRank) {
    Load(Ladder(6, 2));
    // Element 4 of the list is rank 5, so a label that wrote the index instead would show "4".
    auto label = UIUtils::CreateUIElementWithParams<ArenaPlayerUI>(&ui.panel->transform(), ArenaPlayerUI::kPath,
                                                                  arena_ui::PlayerArgs(arena->ArenaPlayerInfoList()[4]));
    ASSERT_TRUE(label && label->Wrapper());
    EXPECT_EQ(label->Wrapper()->rank->text()->text, "5");
}

}  // namespace
}  // namespace arena_testing
