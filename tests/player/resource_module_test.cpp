// The resource catalogue and the player's amounts: catalogue entries from three
// tables, rows from replies, the enough-checks; hero and debris entries.
#include <string>
#include <vector>

#include "cards/CardDebris.h"
#include "cards/CardInfo.h"
#include "net/RpcClient.h"
#include "player/ResUtils.h"
#include "player/ResourceModule.h"
#include "player/ResourceType.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::Cells;
using testing_support::ConfigTable;
using testing_support::WithCells;

// The image text is a parameter because the catalogue splits it at the semicolons, and the tests
// vary the number of parts.
Cells RewardRow(const std::string& type, const std::string& id, const std::string& img) {
    return {{"r_type", type}, {"r_id", id}, {"rarity", "2"}, {"name", "名" + id}, {"desc", "d"}, {"img", img},
            {"forward", "3;4"}};
}

Cells CardRow(const std::string& id) {
    Cells row;

// The project's own column list is expanded here, so the row holds each column in that list, and a
// column added there reaches the tests by itself. The filler "1" can be read as a number as well
// as a text; the cells that matter are replaced below.
#define ZR_TEST_CARD_COLUMN(kind, field) row.emplace_back(#field, "1");
    ZR_CARD_INFO_COLUMNS(ZR_TEST_CARD_COLUMN)
#undef ZR_TEST_CARD_COLUMN
    return WithCells(row, {{"id_mem_map", id}, {"name", "hero" + id}, {"universal_passive_skill", "0"},
                           {"base_grow_rate", "0.5"}, {"one_star_rate", "1.5"}, {"two_star_rate", "2.5"},
                           {"three_star_rate", "3.5"}, {"four_star_rate", "4.5"}, {"five_star_rate", "5.5"}});
}

// The cells are texts, as in the other tables. The catalogue test reads rarity 3, sex 2, country 4
// and cardType 0 back as Purple, Woman, Shan and Hero.
Cells DebrisRow(const std::string& id) {
    return {{"id", id},       {"img", "debris" + id}, {"name", "碎片"}, {"desc", "d"},      {"forward", "1"},
            {"forward_desc", "fd"}, {"costCount", "30"}, {"rarity", "3"},  {"sex", "2"},     {"country", "4"},
            {"cardType", "0"}};
}

class ResourceTest : public testing_support::EngineTest {
protected:
    // This just puts the three tables in place. A module sees them after its next OnLoad, so a
    // test that opens a second set must load again.
    void Open(std::vector<Cells> rewards, std::vector<Cells> cards, std::vector<Cells> debris) {
        testing_support::OpenConfigDb(device_root / "config.sqlite",
                                      {ConfigTable::FromCells("t_resourece_info", rewards),
                                       ConfigTable::FromCells("t_card_hero_mem_map", cards),
                                       ConfigTable::FromCells("t_card_debris", debris)});
    }
    // The rows cover the special forms: an image text with three parts and one with a single part,
    // and a card id with leading zeros.
    void OpenDefault() {
        Open({RewardRow("5", "2", "big;small;extra"), RewardRow("5", "3", "only")}, {CardRow("1001"), CardRow("0012")},
             {DebrisRow("1001")});
    }
    // The amount is a JSON value so that a test can pass a number, a numeric text or something
    // unreadable. The id and the maximum are texts while the type is a number, so the reader has
    // to accept both forms.
    static eng::Json Row(int type, int id, eng::Json num) {
        return {{"player_id", "p1"}, {"r_type", type}, {"r_id", std::to_string(id)}, {"r_num", num},
                {"r_num_max", "999"}, {"s_param", "x"}};
    }
    static eng::Json Reply(std::vector<eng::Json> rows) { return {{"t_player_resource", rows}}; }

    // The test framework builds a new fixture object for each test, so no rows or catalogue
    // entries carry over.
    ResourceModule module;
};

TEST_F(ResourceTest, TheCatalogueHoldsThreeTablesInOneKeySpace) {
    OpenDefault();
    module.OnLoad();
    // Lookup is by type and id together, and the cast tells which table an entry came from.
    auto gold = std::dynamic_pointer_cast<const RewardInfo>(module.Get(5, 2));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->name, "名2");
    EXPECT_EQ(gold->rarity, 2);
    EXPECT_EQ(gold->forward, "3;4");
    // "big;small;extra" fills the two image fields with its first two parts. With a single part
    // the second image is unset, which differs from an empty text.
    EXPECT_EQ(gold->image_0, "big");
    EXPECT_EQ(gold->image_1, "small");
    EXPECT_FALSE(gold->canUse);
    auto wood = std::dynamic_pointer_cast<const RewardInfo>(module.Get(5, 3));
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->image_0, "only");
    EXPECT_EQ(wood->image_1, std::nullopt);

    // Card and debris rows have no type column of their own: the catalogue files them under types
    // 1 and 6.
    auto card = std::dynamic_pointer_cast<const CardInfo>(module.Get(1, 1001));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), "hero1001");
    // Leading zeros stay in the text; the id is its integer.
    auto twelve = std::dynamic_pointer_cast<const CardInfo>(module.Get(1, 12));
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->id_mem_map(), "0012");
    auto debris = std::dynamic_pointer_cast<const CardDebrisInfo>(module.Get(6, 1001));
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(debris->type, 6);
    EXPECT_EQ(debris->needCount, 30);
    EXPECT_EQ(debris->country, Country::Shan);
    EXPECT_EQ(debris->rarity, CardRarity::Purple);
    EXPECT_EQ(debris->sex, CardSex::Woman);
    EXPECT_EQ(debris->cardType, CardType::Hero);
    EXPECT_EQ(debris->forwardDesc, "fd");
    // The id 1001 exists under types 1 and 6, so finding nothing under type 5 shows that an id
    // alone does not match.
    EXPECT_EQ(module.Get(5, 1001), nullptr);
    EXPECT_EQ(module.Get(1, 2), nullptr);

    // Load order: the three tables one after the other.
    std::vector<std::pair<int, int>> order;
    // The parameter type of the predicate picks the overload: ResourceInfo searches the catalogue,
    // ResourceModel the player's rows.
    for (const auto& e : module.FindAll([](const ResourceInfo&) { return true; })) order.emplace_back(e->type, e->id);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{5, 2}, {5, 3}, {1, 1001}, {1, 12}, {6, 1001}}));
    // Find returns the first match in load order, and it is the same object that Get returns.
    EXPECT_EQ(module.Find([](const ResourceInfo& e) { return e.type == 1; }), module.Get(1, 1001));
    EXPECT_EQ(module.Find([](const ResourceInfo& e) { return e.type == 9; }), nullptr);
}

TEST_F(ResourceTest, ALoadRebuildsFromScratchAndFailsOnABadRow) {
    OpenDefault();
    module.OnLoad();
    // The second set lacks 5_2, so an entry left over from the first load would be noticed.
    Open({RewardRow("5", "3", "a")}, {}, {});
    module.OnLoad();  // a language switch
    EXPECT_EQ(module.Get(5, 2), nullptr);
    EXPECT_NE(module.Get(5, 3), nullptr);

    struct Case {
        const char* what;
        std::vector<Cells> rewards, cards, debris;
    };
    // Each case holds a single fault, so the exception can be put down to it. In the first, a
    // reward row of type 1 and id 1001 collides with card 1001, which takes type 1 by itself. In
    // the last, an empty count is refused and not read as 0.
    const std::vector<Case> cases{
        {"a key in two tables", {RewardRow("1", "1001", "a")}, {CardRow("1001")}, {}},
        {"a bad int cell of a card", {}, {WithCells(CardRow("7"), {{"rarity", "x"}})}, {}},
        {"a bad float cell of a card", {}, {WithCells(CardRow("7"), {{"scale", "?"}})}, {}},
        {"a missing card column", {}, {WithCells(CardRow("7"), {}, {"map_ani_path"})}, {}},
        {"a bad reward id", {RewardRow("5", "two", "a")}, {}, {}},
        {"a bad debris count", {}, {}, {WithCells(DebrisRow("5"), {{"costCount", ""}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.rewards, c.cards, c.debris);
        EXPECT_THROW(module.OnLoad(), eng::Exception);
    }
}

TEST_F(ResourceTest, RepliesReplaceRowsInPlaceAndTellListenersWithCopies) {
    module.OnEnter();
    std::vector<ResourceModel> told;
    module.onChanged += eng::Delegate<void(const ResourceModel&)>([&](const ResourceModel& m) { told.push_back(m); });
    // The pair 5_2 comes twice in one reply: the second element overwrites the first one's row,
    // and the text "20" is read as a number. Two rows remain.
    module.ProcessDefaultRespond(Reply({Row(5, 3, 7), Row(5, 2, 10), Row(5, 2, "20")}));
    ASSERT_EQ(module.models().size(), 2u);
    EXPECT_EQ(module.models()[0]->r_id, 3);  // first arrival keeps its place
    EXPECT_EQ(module.models()[1]->r_num, 20);
    EXPECT_EQ(module.models()[1]->r_num_max, 999);
    // Listeners are told once per element and not once per row, so 5_2 is announced with 10 and
    // then with 20.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[1].r_num, 10);
    EXPECT_EQ(told[2].r_num, 20);

    // Anything without the key, or not a map, changes nothing.
    for (const eng::Json& data : {eng::Json(nullptr), eng::Json::array({1}), eng::Json{{"t_player", {}}}})
        module.ProcessDefaultRespond(data);
    EXPECT_EQ(told.size(), 3u);

    // A bad element: the ones before it stay, the ones after it are not read.
    eng::Json bad = Row(5, 4, 1);
    bad["r_num"] = "x";
    // Elements are applied one by one with no rollback: 5_3 becomes 8, the bad 5_4 throws, and 5_5
    // is not reached, which leaves two rows.
    EXPECT_THROW(module.ProcessDefaultRespond(Reply({Row(5, 3, 8), bad, Row(5, 5, 1)})), eng::FormatError);
    EXPECT_EQ(module.models()[0]->r_num, 8);
    EXPECT_EQ(module.models().size(), 2u);
    const auto errors = log->texts(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // A result of 0 from rfind with start 0 means that the text begins with this prefix. The log
    // line quotes the failing element first and then the exception.
    EXPECT_EQ(errors[0].rfind("error data:{\"player_id\":\"p1\"", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(", 错误信息: FormatException: "), std::string::npos) << errors[0];
    // An absent field is reported by another exception type than an unreadable number.
    eng::Json missing = Row(5, 4, 1);
    missing.erase("s_param");
    EXPECT_THROW(module.ProcessDefaultRespond(Reply({missing})), eng::KeyNotFoundError);
}

TEST_F(ResourceTest, EveryReplyReachesTheRowsAndABadOneStopsNoOtherListener) {
    module.OnEnter();
    int later = 0;
    // This listener is added after the module's own, so it shows that the failure in the module's
    // handler does not end the round.
    RpcClient::inst()->OnRpcBackWithObjData += eng::Delegate<void(const eng::Json&)>([&](const eng::Json&) { ++later; });
    eng::Json bad = Row(5, 4, 1);
    bad.erase("r_id");
    // Called directly, the same kind of reply throws. Through the event the failure is logged and
    // does not reach the invoker, and the row before the bad element stays.
    EXPECT_NO_THROW(RpcClient::inst()->OnRpcBackWithObjData.Invoke(Reply({Row(5, 2, 3), bad})));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(module.models().size(), 1u);
    EXPECT_EQ(log->texts(eng::LogLevel::Error).size(), 2u);  // the element, then the failed read

    module.OnExit();
    EXPECT_TRUE(module.models().empty());
    // OnExit has dropped the rows and the subscription, so this reply adds nothing, while the
    // other listener still counts it.
    RpcClient::inst()->OnRpcBackWithObjData.Invoke(Reply({Row(5, 2, 3)}));
    EXPECT_TRUE(module.models().empty());
    EXPECT_EQ(later, 2);
}

TEST_F(ResourceTest, EnoughChecksAndLookupsOfRows) {
    OpenDefault();
    module.OnLoad();
    module.OnEnter();
    module.ProcessDefaultRespond(Reply({Row(5, 2, 100), Row(5, 3, 0)}));
    struct Case {
        std::string cost;
        bool enough;
    };
    // The cost text is read in groups of type, id and amount, and each group must be met. In
    // "5,2,50,5,3,1" the first is met, 50 of 100, but the second wants 1 of 0, so the cost fails.
    // Holding exactly the amount is enough.
    for (const Case& c : std::vector<Case>{{"5,2,100", true},
                                           {"5,2,101", false},
                                           {"5,2,0", true},
                                           {"5,9,0", false},  // no row: not held, even for nothing
                                           {"5,3,0", true},
                                           {"5,2,50,5,3,1", false},
                                           {"5,9,1,5,2,1", false}}) {
        SCOPED_TRACE(c.cost);
        EXPECT_EQ(module.CheckResourceEnough(c.cost), c.enough);
    }
    // With no costs listed there is nothing to fail, so the check passes.
    EXPECT_TRUE(module.CheckResourceEnough(std::vector<std::vector<int>>{}));
    EXPECT_TRUE(module.CheckResourceEnough(std::vector<std::vector<int>>{{5, 2, 99}}));
    // An incomplete group fails differently by form: the text is refused as badly formatted, while
    // the list runs past its end.
    EXPECT_THROW(module.CheckResourceEnough("5,2"), eng::FormatError);
    EXPECT_THROW(module.CheckResourceEnough(std::vector<std::vector<int>>{{5, 2}}), eng::IndexOutOfRangeError);

    // Find and FindAll give copies; FindAllByList the stored rows.
    auto copy = module.Find([](const ResourceModel& m) { return m.r_id == 2; });
    ASSERT_NE(copy, nullptr);
    copy->r_num = 1;
    EXPECT_EQ(module.models()[0]->r_num, 100);
    EXPECT_EQ(module.FindAll([](const ResourceModel&) { return true; }).size(), 2u);
    // The result follows the order asked, leaves out the unheld 5_9 and ignores the third number
    // of a cost entry. Changing one of these rows would change the module's own.
    auto stored = module.FindAllByList({{5, 3}, {5, 9}, {5, 2, 7}});
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], module.models()[1]);
    EXPECT_EQ(stored[1], module.models()[0]);

    // After a logout no cost is met, but the catalogue stays.
    module.OnExit();
    EXPECT_EQ(module.Find([](const ResourceModel&) { return true; }), nullptr);
    // A cost of 0 still needs a row, and logging out removed the rows. The catalogue belongs to
    // OnLoad and survives.
    EXPECT_FALSE(module.CheckResourceEnough("5,2,0"));
    EXPECT_TRUE(module.FindAllByList({{5, 2}}).empty());
    EXPECT_NE(module.Get(5, 2), nullptr);
}

TEST_F(ResourceTest, HeroCardEntries) {
    struct Passive {
        const char* text;
        std::vector<int> list;
    };
    // A lone "0" means an empty list, but a 0 beside other numbers is kept as an entry.
    for (const Passive& p : std::vector<Passive>{{"0", {}}, {"0,3", {0, 3}}, {"7", {7}}, {"3,0", {3, 0}}}) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(CardInfo::processUniversalPassiveUnlockConfig(p.text), p.list);
    }
    EXPECT_THROW(CardInfo::processUniversalPassiveUnlockConfig("1,,2"), eng::FormatError);

    CardInfo card(testing_support::MakeRow(CardRow("1001")));
    EXPECT_EQ(card.type, static_cast<int>(ResourceType::CARD));
    EXPECT_EQ(card.id, 1001);
    // Star 0 takes the base rate and 1 to 5 their own columns. Both -1 and 6 fall outside and take
    // the five-star rate, 5.5. The rates are halves, which a float holds exactly, so comparing
    // with == is sound.
    const std::vector<std::pair<int, float>> rates{{-1, 5.5f}, {0, 0.5f}, {1, 1.5f}, {2, 2.5f},
                                                   {3, 3.5f},  {4, 4.5f}, {5, 5.5f}, {6, 5.5f}};
    for (const auto& [star, rate] : rates) EXPECT_EQ(card.GetGrowRateByStar(star), rate) << star;
}

TEST_F(ResourceTest, CardHeadPathsAndDebrisRecords) {
    // The leading letters are replaced by "cs" unless the name already starts with "cs": "h1001"
    // and "hc1001" share one picture. An empty name gives an empty path and not a folder with a
    // bare extension.
    const std::vector<std::pair<std::string, std::string>> paths{
        {"cs1001", "CardHead/cs1001.png"}, {"csmonster12", "CardHead/csmonster12.png"}, {"hc1001", "CardHead/cs1001.png"},
        {"h1001", "CardHead/cs1001.png"},   {"abc1", "CardHead/cs1.png"},              {"", ""}};
    for (const auto& [name, path] : paths) EXPECT_EQ(ResUtils::CombineCardHeadPath(name), path) << name;
    EXPECT_EQ(log->texts(eng::LogLevel::Warning).size(), 1u);

    OpenDefault();
    // The record reads its fixed data straight from the open tables, with no module load before
    // it. The numbers are the amount added, 5, and the amount owned, 29.
    CardDebrisData data("1001", 5, 29);
    EXPECT_EQ(data.id, 1001);
    EXPECT_EQ(data.name, "碎片");
    EXPECT_EQ(data.forwardDesc, "fd");
    EXPECT_EQ(data.addCount, 5);
    EXPECT_EQ(data.needCount, 30);
    EXPECT_FALSE(data.CanCompound());
    // Owning 29 of 30 is too few, and reaching 30 exactly is enough.
    data.ownCount = 30;
    EXPECT_TRUE(data.CanCompound());
    EXPECT_THROW(CardDebrisData("404", 1, 1), eng::Exception);
    CardDebrisData empty;
    EXPECT_EQ(empty.name, std::nullopt);
    EXPECT_EQ(empty.ownCount, 0);

    auto types = std::make_shared<std::vector<int>>(std::vector<int>{1});
    // The tab keeps the shared pointer and not a copy of the list, so a type added later shows up
    // in it.
    CardArmsTypeData tab(2, types, "icon");
    types->push_back(4);  // the creator goes on adding
    EXPECT_EQ(*tab.PawnTypes(), (std::vector<int>{1, 4}));
    // A null list stays null, so a reader of PawnTypes must check before using it.
    CardArmsTypeData all(0, nullptr, "");
    EXPECT_EQ(all.PawnTypes(), nullptr);
}

}  // namespace
