// The deck badges over the heroes of the current deck, with real hero cards
// and the card tables, against the real game server: which resource changes
// make them ask, how their records follow card changes and deck switches, and
// how a hero able to step lights them whatever the server says.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardGroupModel.h"
#include "cards/CardModule.h"
#include "framework/Modules.h"
#include "player/ResourceModule.h"
#include "services/reddot/RedDotHooks.h"
#include "tests/cards/hero_fixture.h"
#include "tests/services/reddot/reddot_fixture.h"

namespace reddot_testing {
namespace {

using Records = std::vector<std::pair<int, int>>;

Records Pairs(const std::vector<ResourceKey>& keys) {
    Records out;
    for (const ResourceKey& k : keys) out.emplace_back(k.type, k.id);
    return out;
}

class RedDotDeckHeroTest : public RedDotTest {
protected:
    void SetUp() override {
        RedDotTest::SetUp();
        auto& hooks = RedDotHooks::inst();
        hooks.functionUnlocked.Set([](UnlockContentType, const std::string&) { return true; });
        hooks.functionUnlockedById.Set([](const std::string&) { return false; });
        hooks.happyDaysEnded.Set([] { return true; });
        hooks.currentPreset.Set([this] { return current; });
        // Hero 1001 is rarity 2, job 1; its troop 1.
        config.cardStars = {{"0", "", "10"}, {"1", "", "20"}, {"2", "", "30"}, {"3", "", "40"}, {"4", "", "50"}};
        config.heroBreaks = {{"2", "1", "3", "10", "", "5,8,40"}, {"2", "1", "4", "0", "", "5,7,40"}};
        config.pawnGrows = {{"g1", "1", "1", "1", "5,3,5"}, {"g2", "1", "2", "1", "5,4,5"}};
        config.extra.push_back(testing_support::ConfigTable{"t_hero_grow", {"hero_level", "cost"},
                                                            {{"1", "5,2,30"}, {"2", "5,5,60"}}});
        config.Open(device_root / "cards.sqlite");
    }
    std::shared_ptr<CardHeroModel> Hero(const std::string& pcid, int level, int star, int breakNum) {
        eng::Json record = hero_db::Record(pcid, level, star);
        record["breakNum"] = breakNum;
        return std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
    }
    static std::shared_ptr<CardGroupModel> Deck(const std::vector<std::shared_ptr<CardHeroModel>>& heroes) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->IsCurrent = true;
        for (const auto& hero : heroes) {
            deck->Heros.push_back(hero);
            deck->Pcids.push_back(hero->pcid);
        }
        return deck;
    }
    // (type, id, amount) rows of t_player_resource, each heard as it is stored.
    static void Own(const std::vector<std::tuple<int, int, int>>& rows) {
        eng::Json list = eng::Json::array();
        for (const auto& [type, id, num] : rows)
            list.push_back({{"player_id", "p"}, {"r_type", type}, {"r_id", id}, {"r_num", num}, {"r_num_max", 0},
                            {"s_param", ""}});
        Modules::ResourceModule()->ProcessDefaultRespond(eng::Json{{"t_player_resource", list}});
    }
    // The deck badges among the queued keys.
    static Keys Queued() {
        Keys out;
        for (const std::string& key : RedDotManager::keys())
            if (key == CardUpgradeNode::KEY || key == PawnUpgradeNode::KEY || key == CardBreakNode::KEY) out.insert(key);
        return out;
    }

    hero_db::Config config;
    std::shared_ptr<CardGroupModel> current;
};

TEST_F(RedDotDeckHeroTest, OnlyTheResourcesAHeroNeedsNextAndCardDebrisMakeTheDeckBadgesAsk) {
    // Star 3 at break 10: the next step is break 0 of star 4.
    current = Deck({Hero("A", 1, 3, 10)});
    RedDotManager::Startup();
    EXPECT_EQ(Pairs(RedDotManager::cardUpgrade().Records()), (Records{{5, 2}}));
    EXPECT_EQ(Pairs(RedDotManager::pawnUpgrade().Records()), (Records{{5, 3}})) << "troop 1 at level 1";
    EXPECT_EQ(Pairs(RedDotManager::cardBreak().Records()), (Records{{5, 7}})) << "star 4, break 0";

    const struct {
        int type, id;
        Keys asked;
    } cases[] = {
        {5, 99, {}},
        {5, 8, {}},  // the break step of star 3, not the next one
        {5, 4, {}},  // the troop's level 2, not its next
        {5, 2, {CardUpgradeNode::KEY}},
        {5, 3, {PawnUpgradeNode::KEY}},
        {5, 7, {CardBreakNode::KEY}},
        {6, 1234, {CardBreakNode::KEY}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "," << c.id);
        Own({{c.type, c.id, 1}});
        EXPECT_EQ(Queued(), c.asked);
        // Nothing left queued for the next case.
        RedDotManager::Clear();
        RedDotManager::Startup();
    }

    // A hero at break 9 steps to break 10 of the same star.
    RedDotManager::Clear();
    current = Deck({Hero("B", 1, 3, 9)});
    RedDotManager::Startup();
    EXPECT_EQ(Pairs(RedDotManager::cardBreak().Records()), (Records{{5, 8}}));
    // No current deck: nothing to need.
    RedDotManager::Clear();
    current = nullptr;
    RedDotManager::Startup();
    EXPECT_TRUE(RedDotManager::cardUpgrade().Records().empty());
    Own({{5, 2, 1}});
    EXPECT_EQ(Queued(), (Keys{}));
}

TEST_F(RedDotDeckHeroTest, AHeroAbleToLevelLightsTheBadgeWhateverTheServerSays) {
    current = Deck({Hero("A", 1, 0, 0)});
    StartWarm();
    CardUpgradeNode& upgrade = RedDotManager::cardUpgrade();
    Answer(upgrade, eng::Json::array({Item(CardUpgradeNode::KEY, false)}));
    EXPECT_FALSE(upgrade.flag()) << "30 gold short";
    Own({{5, 2, 30}});
    ASSERT_TRUE(upgrade.dirty()) << "the level-up cost changed";
    peer.reply_once(RedDotManager::kInfoCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"nodes", eng::Json::array({Item(CardUpgradeNode::KEY, false)})}}));
    Frames(1);
    ASSERT_TRUE(pump_until_frozen([&] { return !upgrade.dirty(); }));
    EXPECT_TRUE(upgrade.flag());
    EXPECT_TRUE(RedDotManager::teamedit().flag()) << "the deck-edit badge hears it";
    // The server's flag still counts on its own.
    PawnUpgradeNode& pawn = RedDotManager::pawnUpgrade();
    Answer(pawn, eng::Json::array({Item(PawnUpgradeNode::KEY, true)}));
    EXPECT_TRUE(pawn.flag());
    Answer(pawn, eng::Json::array({Item(PawnUpgradeNode::KEY, false)}));
    EXPECT_FALSE(pawn.flag());
}

TEST_F(RedDotDeckHeroTest, RecordsFollowOnlyChangesOfCardsOfTheCurrentDeck) {
    auto a = Hero("A", 1, 0, 0), b = Hero("B", 1, 0, 0), outside = Hero("X", 1, 0, 0);
    const auto deckA = Deck({a}), deckB = Deck({b});
    current = deckA;
    RedDotManager::Startup();
    CardUpgradeNode& upgrade = RedDotManager::cardUpgrade();
    auto& changed = Modules::CardModule()->onCardDataChanged;

    // A levels to 2 (next cost wood); a change of a card outside the deck
    // leaves the records as they were.
    a->card_level = 2;
    changed.Invoke(outside);
    EXPECT_EQ(Pairs(upgrade.Records()), (Records{{5, 2}}));
    changed.Invoke(a);
    EXPECT_EQ(Pairs(upgrade.Records()), (Records{{5, 5}}));
    EXPECT_TRUE(RedDotManager::keys().empty()) << "a card change asks nothing";

    // The current deck switches: its records come with the next change of one
    // of its cards.
    current = deckB;
    changed.Invoke(a);
    EXPECT_EQ(upgrade.Model(), deckB);
    EXPECT_EQ(Pairs(upgrade.Records()), (Records{{5, 5}}));
    changed.Invoke(b);
    EXPECT_EQ(Pairs(upgrade.Records()), (Records{{5, 2}}));

    // After a logout nothing is heard.
    RedDotManager::Clear();
    b->card_level = 2;
    changed.Invoke(b);
    Own({{5, 2, 1}});
    EXPECT_EQ(Pairs(upgrade.Records()), (Records{{5, 2}}));
    EXPECT_TRUE(RedDotManager::keys().empty());
}

}  // namespace
}  // namespace reddot_testing
