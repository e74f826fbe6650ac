// Decks read from server records and edited locally, and the deck manager:
// the enter-game decks, look-ups, fullness, fetches and both saves against
// the real game server.
#include <gtest/gtest.h>

#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "engine/log.h"
#include "net/RpcClient.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/cards/card_module_fixture.h"

namespace {

using namespace card_testing;
using eng::LogLevel;

// These names serve both to script the peer's replies and to pick out the requests it received, so
// they must match the commands that CardGroupManager sends.
const char* const kSave = "main.logic_card_and_group.on_saveCardgroup";
const char* const kByType = "main.logic_card_and_group.on_getPlayerCardgroupByType";

// The current mark is passed as raw Json so that a test can give it as text, number or bool. The
// fighting value of 1 is a deliberately wrong figure that reading has to replace.
eng::Json Deck(int num, eng::Json current, int type = 0) {
    return {{"cardgroup_num", num}, {"cardgroup_name", "deck" + std::to_string(num)}, {"is_current", std::move(current)},
            {"type", type}, {"fighting", 1}};
}

// The pawn_num of 99 is likewise a figure that must not survive: the deck has to work out its own
// count.
eng::Json Corp(const std::string& pcid, int pos, int formation, int scheme = 2) {
    return {{"pcid", pcid}, {"pos", pos}, {"formation", formation}, {"scheme", scheme}, {"pawn_num", 99}};
}

// Returns the message instead of throwing, so a call that fails to throw shows up as "no error" in
// the comparison. An exception not derived from eng::Exception passes through to gtest.
std::string AssertText(const std::function<void()>& f) {
    try {
        f();
    } catch (const eng::Exception& e) {
        return e.what();
    }
    return "no error";
}

// The tests call Open() themselves instead of leaving it to SetUp, which lets a test add config
// rows first, as the fullness test does.
class DeckTest : public OwnedCardsTest {
protected:
    // Owned cards A, B, C, D.
    void Own() {
        for (const char* pcid : {"A", "B", "C", "D"}) cards->AddCard(Card(pcid), false);
    }
    // Builds new cards that the player does not own. A deck takes its heroes from the pool it is
    // given, so reading can be tested apart from ownership.
    CardGroupModel::CardPool Pool(std::initializer_list<const char*> pcids) {
        CardGroupModel::CardPool pool;
        for (const char* p : pcids) pool.Set(p, Card(p));
        return pool;
    }
    // Adds up the heroes' values afresh, as a check on the total stored in deck.Fighting. The deck
    // is passed along because a hero's value is worked out within its group.
    int FightOf(const CardGroupModel& deck) {
        int total = 0;
        for (const auto& h : deck.Heros) total += h->CalculateFightingInGroup(&deck);
        return total;
    }
};

TEST_F(DeckTest, OnlyTheTextOneMarksADeckCurrent) {
    Open();
    const auto pool = Pool({"A"});
    // The number 1 counts because its text is "1", while the bool true has the text "true" and
    // does not. The type of the value is irrelevant; only its text is compared.
    struct Case {
        eng::Json value;
        bool current;
    } cases[] = {{"1", true}, {1, true}, {"0", false}, {"true", false}, {true, false}};
    for (const auto& c : cases) {
        CardGroupModel deck(Deck(1, c.value), eng::Json::array({Corp("A", 1, 3)}), pool);
        EXPECT_EQ(deck.IsCurrent, c.current) << c.value.dump();
    }
}

TEST_F(DeckTest, ReadingADeckRecomputesTroopsAndFighting) {
    Open();
    const auto pool = Pool({"A", "B"});
    CardGroupModel deck(Deck(4, "0", 7),
                        eng::Json::array({Corp("B", 2, 7, 3), Corp("A", 2, 3)}), pool);
    EXPECT_EQ(deck.Num, 4);
    EXPECT_EQ(deck.Name, "deck4");
    EXPECT_EQ(static_cast<int>(deck.Type), 7) << "any type number is kept";
    // The order comes from the rows of the record, not from the positions or the pcids.
    EXPECT_EQ(deck.Pcids, (std::vector<std::string>{"B", "A"}));
    ASSERT_EQ(deck.Heros.size(), 2u);
    // Compares pointers: the deck holds the pool's own card objects, not copies of them.
    EXPECT_EQ(deck.Heros[0], pool.Get("B"));
    EXPECT_EQ(deck.DicPos.GetValueByKey(2), "B") << "of two rows with one position the first keeps it";
    // A loses only its position. It remains in Pcids and Heros and keeps its formation.
    EXPECT_FALSE(deck.DicPos.ContainsValue("A"));
    EXPECT_EQ(deck.DicFormation.Get("A"), 3);
    EXPECT_EQ(deck.DicAIScheme.Get("B"), 3);
    for (const auto& h : deck.Heros) {
        EXPECT_EQ(deck.DicPawnNum.Get(h->pcid), h->CalculatePawnCount(&deck));
        EXPECT_NE(deck.DicPawnNum.Get(h->pcid), 99) << "the server's count does not survive";
    }
    EXPECT_EQ(deck.Fighting, FightOf(deck));
    // The record said 1, so a larger total shows that the stored figure was replaced.
    EXPECT_GT(deck.Fighting, 1);

    // Owned cards lead no troops while HeroPawn is locked.
    Own();
    // With row f5 pending, HeroPawn is locked. The lock is set before the next deck is built,
    // because the troop count is worked out during reading.
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"f5"}));
    CardGroupModel owned(Deck(5, "0"), eng::Json::array({Corp("A", 1, 3)}), cards->dicAllCards());
    EXPECT_EQ(owned.DicPawnNum.Get("A"), 0);
}

TEST_F(DeckTest, BadRecordsStopTheReading) {
    Open();
    const auto pool = Pool({"A", "B"});
    // One deck object goes through the failing reads in turn, so what an earlier read left behind
    // is still there for the later ones.
    CardGroupModel deck;
    EXPECT_EQ(AssertText([&] { deck.RefreshByNetData(Deck(1, "0"), eng::Json::array({Corp("A", 1, 0)}), pool); }),
              "ASSERT ERROR: error zero formIndex, pcid: A, pos: 1");
    // Reading is not all or nothing: the deck number was already taken over when the row with
    // formation 0 was refused. A caller that needs the old deck intact has to protect it itself.
    EXPECT_EQ(deck.Num, 1) << "the values read before stay";
    // The count in the message is the size of the pool, here A and B, not the number of rows.
    EXPECT_EQ(AssertText([&] { deck.RefreshByNetData(Deck(2, "0"), eng::Json::array({Corp("X", 1, 3)}), pool); }),
              "ASSERT ERROR: no pcid:X, pcids count:2");
    EXPECT_EQ(AssertText([&] { deck.RefreshByNetData(Deck(2, "0"), eng::Json(), pool); }), "ASSERT ERROR: ZRAssert Error");
    eng::Json noType = Deck(3, "0");
    // A missing field raises a different exception type from the asserts above, so the type is
    // checked here instead of the text.
    noType.erase("type");
    EXPECT_THROW(deck.RefreshByNetData(noType, eng::Json::array(), pool), eng::KeyNotFoundError);
    EXPECT_EQ(AssertText([] { CardGroupModel::CreateCardGroup(eng::Json{{"cards", eng::Json::array()}}); }),
              "ASSERT ERROR: 创建卡组失败：数据为空！");

    // A deck with its own cards: the later card of a pcid replaces the earlier.
    auto own = CardGroupModel::CreateCardGroup(
        eng::Json{{"cards", {Record("E", 1), Record("E", 3)}}, {"cardGroup", Deck(9, "0")}, {"corpList", {Corp("E", 1, 2)}}});
    ASSERT_EQ(own->Heros.size(), 1u);
    EXPECT_EQ(own->Heros[0]->card_level, 3);
    // The cards that came with the deck serve this deck only and are not added to the player's
    // collection.
    EXPECT_FALSE(cards->dicAllCards().ContainsKey("E"));
}

TEST_F(DeckTest, TheExpeditionDeckTakesItsCardsAndTheHiredMercenaries) {
    Open();
    // Builds a card straight from a record, outside the player's collection, the way a mercenary
    // reaches the deck.
    auto hired = [](const std::string& pcid, int level) {
        return std::make_shared<CardHeroModel>(std::make_shared<const eng::Json>(Record(pcid, level)), std::nullopt);
    };
    // The mercenary of pcid "E" replaces the answer's card "E"; "M" joins the pool.
    const auto mercenaryE = hired("E", 9), mercenaryM = hired("M", 4);
    // The pool starts as E at level 1 and F at level 2. The mercenaries then put E at level 9 in
    // place of the first and add M, so each of the three rows finds a card.
    const eng::Json answer{{"cards", {Record("E", 1), Record("F", 2)}},
                           {"cardgroup", Deck(6, "0", 5)},
                           {"corpList", {Corp("F", 1, 2), Corp("E", 2, 3), Corp("M", 3, 4)}}};
    auto deck = CardGroupModel::CreateExpeditionCardgroup(answer, {mercenaryE, mercenaryM});
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->Num, 6);
    EXPECT_EQ(deck->Type, CardGroupType::Expedition);
    EXPECT_EQ(deck->Pcids, (std::vector<std::string>{"F", "E", "M"}));
    ASSERT_EQ(deck->Heros.size(), 3u);
    EXPECT_EQ(deck->Heros[0]->card_level, 2);
    // Pointer equality shows that the hired card itself was taken, and not the answer's level 1
    // card with the same pcid.
    EXPECT_EQ(deck->Heros[1], mercenaryE);
    EXPECT_EQ(deck->Heros[2], mercenaryM);
    EXPECT_EQ(deck->DicFormation.Get("M"), 4);
    EXPECT_FALSE(cards->dicAllCards().ContainsKey("M"));

    // Without mercenaries a deck naming one cannot be read; the key is lower-case.
    EXPECT_EQ(AssertText([&] { CardGroupModel::CreateExpeditionCardgroup(answer, {}); }),
              "ASSERT ERROR: no pcid:M, pcids count:2");
    // Works on a copy whose deck sits under "cardGroup", the key CreateCardGroup reads. The
    // expedition reader does not accept it and reports empty data.
    eng::Json upper = answer;
    upper["cardGroup"] = upper["cardgroup"];
    upper.erase("cardgroup");
    EXPECT_EQ(AssertText([&] { CardGroupModel::CreateExpeditionCardgroup(upper, {mercenaryM}); }),
              "ASSERT ERROR: 创建卡组失败：数据为空！");
}

TEST_F(DeckTest, LocalEdits) {
    Open();
    Own();
    // The starting values are all different, so each check below can tell whether a value stayed
    // with its hero or with its slot.
    CardGroupModel deck(Deck(1, "0"), eng::Json::array({Corp("A", 1, 3, 4), Corp("B", 2, 7, 5)}), cards->dicAllCards());

    // The edit scene: slots follow the index, positions renumber, schemes stay.
    deck.OnCardEditSceneUpdate({"B", "C", "D"});
    EXPECT_EQ(deck.Pcids, (std::vector<std::string>{"B", "C", "D"}));
    // Formations belong to the slot: B moves to index 0 and takes A's old 3, and C at index 1
    // takes B's old 7. D is at index 2, where the old deck had nothing, so it gets -1.
    EXPECT_EQ(deck.DicFormation.Get("B"), 3);
    EXPECT_EQ(deck.DicFormation.Get("C"), 7);
    EXPECT_EQ(deck.DicFormation.Get("D"), -1);
    EXPECT_EQ(deck.DicPos.GetKeyByValue("B"), 1);
    EXPECT_EQ(deck.DicPos.GetKeyByValue("D"), 3);
    // Schemes belong to the hero, so B keeps 5 after moving, while the newcomers C and D start
    // with 1.
    EXPECT_EQ(deck.DicAIScheme.Get("B"), 5);
    EXPECT_EQ(deck.DicAIScheme.Get("C"), 1);
    EXPECT_EQ(deck.DicAIScheme.Get("D"), 1);
    EXPECT_EQ(deck.Heros.size(), 3u);
    EXPECT_THROW(deck.OnCardEditSceneUpdate({"A", "Z"}), eng::Exception) << "only owned cards";

    // The formation step: the first free position of 1 to 5.
    CardGroupModel form(Deck(2, "0"), eng::Json::array({Corp("A", 1, 3), Corp("B", 3, 4)}), cards->dicAllCards());
    form.FormAddHero(cards->GetCardByPcid("C"), 6);
    // A holds position 1 and B holds 3, so the gap at 2 is filled before anything after 3.
    EXPECT_EQ(form.DicPos.GetKeyByValue("C"), 2);
    EXPECT_EQ(form.DicFormation.Get("C"), 6);
    EXPECT_EQ(form.DicAIScheme.Get("C"), 1);
    EXPECT_EQ(form.Fighting, FightOf(form));
    // C is already in the deck. The refusal must come before any list or map is touched, or the
    // deck would be left half changed.
    EXPECT_THROW(form.FormAddHero(cards->GetCardByPcid("C"), 8), eng::ArgumentError);
    EXPECT_EQ(form.Heros.size(), 3u) << "a refused hero changes nothing";

    // The setters change existing entries only. For a pcid outside the deck they do nothing, so
    // the maps never gain a key without a hero.
    form.SetFormation("Z", 9);
    form.SetAIScheme("Z", 9);
    form.SetPawnNum("Z", 9);
    EXPECT_FALSE(form.DicFormation.ContainsKey("Z"));
    EXPECT_FALSE(form.DicAIScheme.ContainsKey("Z"));
    EXPECT_FALSE(form.DicPawnNum.ContainsKey("Z"));
    form.SetFormation("A", 9);
    EXPECT_EQ(form.DicFormation.Get("A"), 9);

    // Removing a hero has to clear it from each of the structures together; a leftover position
    // would keep its slot from being given to a new hero.
    form.FormRemoveHero("A");
    EXPECT_FALSE(form.IsContainsHero("A"));
    EXPECT_FALSE(form.DicPos.ContainsValue("A"));
    EXPECT_FALSE(form.DicFormation.ContainsKey("A"));
    EXPECT_EQ(form.Heros.size(), 2u);
    form.FormClearAll();
    EXPECT_TRUE(form.Pcids.empty());
    EXPECT_EQ(form.Fighting, 0);
}

// Adds access to the deck manager and a builder for its start data. The manager is a singleton,
// and Startup replaces the decks it held before.
class DeckManagerTest : public DeckTest {
protected:
    CardGroupManager& manager() { return CardGroupManager::inst(); }
    eng::Json Groups(std::vector<std::pair<eng::Json, eng::Json>> decks) {
        eng::Json groups = eng::Json::object(), corps = eng::Json::object();
        for (auto& [deck, list] : decks) {
            // The key is taken from the size before the insert, giving k0, k1 and so on, and the
            // same key ties a deck to its corps list. As it does not depend on the deck number,
            // two decks with one number can be expressed.
            const std::string key = "k" + std::to_string(groups.size());
            groups[key] = deck;
            corps[key] = list;
        }
        return {{"dicCardGroups", groups}, {"dicCorpList", corps}};
    }
};

TEST_F(DeckManagerTest, FullnessCountsUnlockedSlotsAndOwnedCards) {
    // Three slots open, a fourth still pending.
    config.unlocks.push_back(unlock_rows::Row("g3", "TeamEditCardGrid", "3"));
    config.unlocks.push_back(unlock_rows::Row("g4", "TeamEditCardGrid", "4"));
    Open();
    // With g4 pending only three slots are open, so a deck counts as full at three heroes rather
    // than four.
    FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending({"g4"}));
    EXPECT_TRUE(CardGroupManager::CheckIsAllFull()) << "no decks";
    // Ten owned cards are far more than the slots, so owning too few cards can't be what makes a
    // deck full in the next checks.
    for (int i = 0; i < 10; ++i) cards->AddCard(Card("P" + std::to_string(i)), false);
    // Fills nothing but Heros, which is enough for the fullness check.
    auto deckOf = [&](int n) {
        auto deck = std::make_shared<CardGroupModel>();
        for (int i = 0; i < n; ++i) deck->Heros.push_back(cards->GetCardByPcid("P" + std::to_string(i)));
        return deck;
    };
    EXPECT_FALSE(CardGroupManager::CheckIsFull(deckOf(2)));
    EXPECT_TRUE(CardGroupManager::CheckIsFull(deckOf(3)));
    // A list is full only if each deck in it is: the deck with one hero makes the answer false.
    // The empty list above has no such deck and so counts as full.
    EXPECT_FALSE(CardGroupManager::CheckIsFull(std::vector{deckOf(3), deckOf(1)}));
    // Empties the collection so that just two cards can be owned. Two heroes then fill a deck
    // although a third slot is open.
    cards->OnExit();
    for (int i = 0; i < 2; ++i) cards->AddCard(Card("P" + std::to_string(i)), false);
    EXPECT_TRUE(CardGroupManager::CheckIsFull(deckOf(2))) << "it holds every owned card";
}

TEST_F(DeckManagerTest, StartupRegistersCurrentDecksAndStopsAtASecondOfOneType) {
    Open();
    Own();
    manager().Startup(Groups({{Deck(1, "0"), eng::Json::array({Corp("A", 1, 3)})},
                              {Deck(2, "1"), eng::Json::array({Corp("B", 1, 3), Corp("C", 2, 4)})},
                              {Deck(3, "0", 5), eng::Json::array({Corp("D", 1, 3)})}}));
    EXPECT_EQ(manager().dicGroups().Keys(), (std::vector<int>{1, 2, 3}));
    // Decks 1 and 2 are both of type 0, but only deck 2 is marked "1". Deck 3 has another type and
    // is no candidate.
    EXPECT_EQ(manager().GetCurrentPreset(), manager().GetByNum(2));
    EXPECT_EQ(manager().GetPresetGroups().size(), 2u);
    EXPECT_EQ(AssertText([&] { manager().GetByNum(8); }), "ASSERT ERROR: not found my groupNum: 8");
    EXPECT_EQ(manager().GetByNum(2)->Heros[1], cards->GetCardByPcid("C")) << "decks hold the player's own cards";

    // Two Preset decks marked current: the one added last.
    auto later = std::make_shared<CardGroupModel>(Deck(6, "1"), eng::Json::array({Corp("A", 1, 3)}), cards->dicAllCards());
    // Deck 2 is still marked current, so this shows that the later addition wins without the
    // earlier mark being cleared first.
    manager().AddCardGroup(later, CardGroupType::Preset);
    EXPECT_EQ(manager().GetCurrentPreset(), later);
    // Deck number 6 is already registered, and a number can be added only once.
    EXPECT_THROW(manager().AddCardGroup(later, CardGroupType::Preset), eng::ArgumentError);

    // A second deck of one type is an error; the decks before it stay.
    EXPECT_THROW(manager().Startup(Groups({{Deck(1, "0", 5), eng::Json::array({Corp("A", 1, 3)})},
                                           {Deck(2, "0", 5), eng::Json::array({Corp("B", 1, 3)})},
                                           {Deck(3, "0"), eng::Json::array({Corp("C", 1, 3)})}})),
                 eng::ArgumentError);
    // Deck 1 went in, deck 2 failed as the second of type 5, and deck 3 was never reached. The
    // decks of the earlier Startup, and deck 6, are gone as well.
    EXPECT_EQ(manager().dicGroups().Keys(), (std::vector<int>{1}));
    EXPECT_EQ(manager().GetCurrentPreset(), nullptr);
    EXPECT_THROW(manager().Startup(Groups({{Deck(1, "0"), eng::Json::array({Corp("A", 1, 3)})},
                                           {Deck(1, "0"), eng::Json::array({Corp("B", 1, 3)})}})),
                 eng::ArgumentError)
        << "two decks of one number";
    // The first deck with the number keeps it; the refused second one, holding B, did not
    // overwrite it.
    EXPECT_EQ(manager().dicGroups().Get(1)->Pcids, (std::vector<std::string>{"A"}));
}

TEST_F(DeckManagerTest, GetCurrentAnswersAHeldTypeAtOnceAndFetchesAnother) {
    Open();
    Own();
    // The id of the local player goes into the requests, where it is checked below as "p-1".
    Player::InitLocalPlayer(PlayerModel(PlayerMap("p-1")));
    manager().Startup(Groups({{Deck(1, "1"), eng::Json::array({Corp("A", 1, 3)})}}));
    std::vector<std::string> trace;
    // Each answer is recorded as one string, with "ok" for no error and -1 for no deck, so error
    // and deck are checked together.
    manager().GetCurrent(CardGroupType::Preset, [&](std::optional<std::string> err, std::shared_ptr<CardGroupModel> g) {
        trace.push_back(err.value_or("ok") + ":" + std::to_string(g ? g->Num : -1));
    });
    EXPECT_EQ(trace, (std::vector<std::string>{"ok:1"})) << "called back before returning";
    EXPECT_TRUE(Sent().empty());

    peer.reply(kByType, Rule(Rule::Kind::Now, "",
                             eng::Json{{"cards", {Record("M", 2)}}, {"cardGroup", Deck(5, "0", 5)}, {"corpList", {Corp("M", 1, 2)}}}));
    manager().GetCurrent(CardGroupType::Expedition, [&](std::optional<std::string> err, std::shared_ptr<CardGroupModel> g) {
        trace.push_back(err.value_or("ok") + ":" + std::to_string(g ? g->Num : -1));
    });
    // This type is not held yet, so the callback comes only after the peer has answered, unlike
    // the first call.
    ASSERT_TRUE(pump_until([&] { return trace.size() == 2; }));
    EXPECT_EQ(trace[1], "ok:5");
    EXPECT_EQ(peer.requests_for(kByType)[0]["data"].dump(), R"({"pid":"p-1","groupType":5})");
    // The fetched deck was registered with the manager too, and its hero comes from the cards in
    // the answer, as M is not owned.
    EXPECT_EQ(manager().GetByNum(5)->Heros[0]->card_level, 2);

    peer.reply(kByType, Rule(Rule::Kind::Now, "NO_GROUP"));
    // Type 3 is not held either, so it must be fetched. A refusal by the server reaches the caller
    // as its error text with a null deck, and is also logged.
    manager().GetCurrent(static_cast<CardGroupType>(3), [&](std::optional<std::string> err, std::shared_ptr<CardGroupModel> g) {
        trace.push_back(err.value_or("ok") + ":" + std::to_string(g ? g->Num : -1));
    });
    ASSERT_TRUE(pump_until([&] { return trace.size() == 3; }));
    EXPECT_EQ(trace[2], "NO_GROUP:-1");
    EXPECT_TRUE(log->has(LogLevel::Error, "NO_GROUP"));
}

TEST_F(DeckManagerTest, TheFormationSaveSendsEachHeroOnceAndReadsBackUnlessExpedition) {
    Open();
    Own();
    Player::InitLocalPlayer(PlayerModel(PlayerMap("p-1")));
    auto deck = std::make_shared<CardGroupModel>(Deck(2, "1"), eng::Json::array({Corp("A", 1, 3), Corp("B", 2, 4)}),
                                                 cards->dicAllCards());
    // Puts the deck into an inconsistent state: A is listed twice, and B stays in Pcids but loses
    // its position, scheme, pawn count and formation. The save has to cope with both.
    deck->Pcids.push_back("A");
    deck->DicPos.RemoveByValue("B");
    deck->DicAIScheme.Remove("B");
    deck->DicPawnNum.Remove("B");
    deck->DicFormation.Remove("B");
    // The answer is the saved deck with A alone.
    peer.reply(kSave, Rule(Rule::Kind::Now, "", eng::Json{{"cardGroup", Deck(2, "1")}, {"corpList", {Corp("A", 1, 8)}}}));
    CardGroupManager::RequestSaveCardGroup(deck);
    // Pcids has three entries at this point and the answer names only A, so a size of 1 means that
    // the answer has been read back.
    ASSERT_TRUE(pump_until([&] { return deck->Pcids.size() == 1; }));
    EXPECT_EQ(log->count(LogLevel::Warning, "error, 忽略重复的pcid：A"), 1);
    const eng::Json sent = peer.requests_for(kSave)[0]["data"];
    // The fighting total and A's pawn count are taken from the message itself, as they depend on
    // the config. The comparison therefore fixes the fields, their order and B's fallback values
    // of 1, -1, 1 and 0, but not those two figures.
    const int fighting = sent["fighting"].get<int>();
    const std::string pawnA = std::to_string(sent["corps_data"]["A"]["pawn_num"].get<int>());
    EXPECT_EQ(sent.dump(),
              R"({"player_id":"p-1","cardgroup_name":"deck2","cardgroup_num":2,"is_current":1,"fighting":)" +
                  std::to_string(fighting) + R"(,"groupType":0,"corps_data":{"A":{"pcid":"A","pos":1,"formation":3,"scheme":2,"pawn_num":)" +
                  pawnA + R"(},"B":{"pcid":"B","pos":1,"formation":-1,"scheme":1,"pawn_num":0}},"groupFighting":)" +
                  std::to_string(fighting) + "}");
    EXPECT_EQ(deck->DicFormation.Get("A"), 8) << "read back";

    // An Expedition deck keeps its local state.
    auto expedition = std::make_shared<CardGroupModel>(Deck(3, "0", 5), eng::Json::array({Corp("C", 1, 3)}),
                                                       cards->dicAllCards());
    CardGroupManager::RequestSaveCardGroup(expedition);
    // Nothing in the deck is expected to change, so the wait is on the traffic instead: the second
    // save has arrived, no box is open and no call is pending. Checking earlier could pass before
    // the answer was handled.
    ASSERT_TRUE(pump_until([&] {
        return peer.requests_for(kSave).size() == 2 && OpenBoxes() == 0 && RpcClient::inst()->PendingCount() == 0;
    }));
    EXPECT_EQ(expedition->Pcids, (std::vector<std::string>{"C"}));
    EXPECT_EQ(expedition->DicFormation.Get("C"), 3);
}

TEST_F(DeckManagerTest, TheEditSceneSaveUsesItsPositionsAndReportsTheOutcome) {
    Open();
    Own();
    auto deck = std::make_shared<CardGroupModel>(Deck(2, "0"), eng::Json::array({Corp("A", 1, 3), Corp("B", 2, 4)}),
                                                 cards->dicAllCards());
    // The positions are the reverse of the deck's own, where A is 1 and B is 2, so the message
    // shows which of the two was used. The entry with the empty pcid stands for a slot without a
    // hero and must not be sent.
    ZRCollections::OrderedMap<std::string, int> positions;
    positions.Add("B", 1);
    positions.Add("", 4);
    positions.Add("A", 2);
    std::vector<bool> results;
    peer.reply(kSave, Rule(Rule::Kind::Now, "", eng::Json{{"cardGroup", Deck(2, "0", 5)}, {"corpList", {Corp("B", 1, 4)}}}));
    CardGroupManager::RequestSaveCardGroup(deck, positions, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pump_until([&] { return results.size() == 1; }));
    EXPECT_TRUE(results[0]);
    // The heroes are sent in the order of the positions map, B first, with the positions taken
    // from it. Formation and scheme still come from the deck.
    const eng::Json corps = peer.requests_for(kSave)[0]["data"]["corps_data"];
    EXPECT_EQ(corps.dump(), R"({"B":{"pcid":"B","pos":1,"formation":4,"scheme":2,"pawn_num":)" +
                                std::to_string(corps["B"]["pawn_num"].get<int>()) +
                                R"(},"A":{"pcid":"A","pos":2,"formation":3,"scheme":2,"pawn_num":)" +
                                std::to_string(corps["A"]["pawn_num"].get<int>()) + "}}");
    EXPECT_EQ(deck->Pcids, (std::vector<std::string>{"B"})) << "read back whatever the type";
    // The deck started with type 0, so the 5 shows that the deck record is read back as well as
    // the corps list.
    EXPECT_EQ(static_cast<int>(deck->Type), 5);

    // A refusal is reported in three ways: false to the callback, an error in the log and an alert
    // with the server's text. The deck keeps what the previous save read back.
    peer.reply(kSave, Rule(Rule::Kind::Now, "FULL"));
    CardGroupManager::RequestSaveCardGroup(deck, positions, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pump_until([&] { return results.size() == 2; }));
    EXPECT_FALSE(results[1]);
    EXPECT_TRUE(log->has(LogLevel::Error, "卡组保存失败:FULL"));
    EXPECT_EQ(AlertText(), "FULL");
    EXPECT_EQ(deck->Pcids, (std::vector<std::string>{"B"}));
}

TEST_F(DeckManagerTest, AnEditSceneSaveAnswerThatDoesNotReadLeavesTheDeckWholeAndReportsFalse) {
    Open();
    Own();
    ZRCollections::OrderedMap<std::string, int> positions;
    positions.Add("A", 1);
    positions.Add("B", 2);
    // The answers fail at different depths: no deck record, no corps list, a row with nothing but
    // its pcid, and a good row followed by one with an unknown pcid. The last would leave a
    // half-read deck if the rows were applied as they came.
    const std::vector<eng::Json> answers{
        eng::Json{{"corpList", {Corp("A", 1, 4)}}},
        eng::Json{{"cardGroup", Deck(2, "0")}},
        eng::Json{{"cardGroup", Deck(2, "0")}, {"corpList", {eng::Json{{"pcid", "A"}}}}},
        eng::Json{{"cardGroup", Deck(2, "0")}, {"corpList", {Corp("A", 1, 4), Corp("nobody", 2, 5)}}},
    };
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(answers[i].dump());
        // A new deck for each answer, so damage done by one could not hide in or spoil the next
        // round.
        auto deck = std::make_shared<CardGroupModel>(Deck(2, "0"), eng::Json::array({Corp("A", 1, 3), Corp("B", 2, 4)}),
                                                     cards->dicAllCards());
        peer.reply(kSave, Rule(Rule::Kind::Now, "", answers[i]));
        std::vector<bool> results;
        // Without this, the error logged in an earlier round would satisfy the check below.
        log->clear();
        CardGroupManager::RequestSaveCardGroup(deck, positions, [&](bool ok) { results.push_back(ok); });
        ASSERT_TRUE(pump_until([&] { return results.size() == 1; }));
        EXPECT_FALSE(results[0]);
        EXPECT_TRUE(log->has(LogLevel::Error, "卡组保存的回复无法读取"));
        // RefreshByNetData by itself keeps the values it read before failing, as
        // BadRecordsStopTheReading shows. This path must give more: after a failed read the
        // caller's deck still has both heroes and their old formations.
        EXPECT_EQ(deck->Pcids, (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(deck->Heros.size(), 2u);
        EXPECT_EQ(deck->DicFormation.Get("B"), 4);
    }
}

}  // namespace
