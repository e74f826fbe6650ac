// The domain buildings' rows against their template, re-derived here from a
// kind table and a member table; the shape of every choice and hand-in of the
// table; the check that names a choice option meeting no group; and the
// buildings' flows by domain state and toggle.
#include <algorithm>
#include <set>

#include "modes/modules/DomainModule.h"
#include "tests/flow/table/flow_table_fixture.h"

namespace {

using namespace flow_table_testing;
using Strings = std::vector<std::string>;

// Tests the built-in table's rows in three ways: as printed text, as step trees, and by running
// them. For the text, the tables of kinds and members are joined on the last three digits of a key
// and expanded into three expected rows per building, which are compared with the real ones. For
// the trees, a recursive walk checks that choices and hand-ins are followed by the groups they
// lead to, and the table check repeats the choice part on resolved texts. For the behaviour, a
// walker runs rows while the tests set domains and variables. Exceptions are pinned as exact
// lists, so a table change that adds or removes one has to update them.
struct Kind {
    const char* number;  // the key's last three digits
    const char* name;
    const char* base;
    const char* work;  // the image while heroes work
    int type;
};
// A kind is found by the end of the key: 2103501 ends in 501, so it looks like T519 and occupies
// domain type 2. Only 201 has a separate image for working heroes; the other kinds repeat their
// base image.
const Kind kKinds[] = {
    {"101", "T527", "Building/Map_platforml", "Building/Map_platforml", 7},
    {"201", "T508", "Building/Map_GoldMine", "Building/Map_GoldMine_work", 1},
    {"301", "T518", "Building/Map_Sawmill", "Building/Map_Sawmill", 5},
    {"401", "T507", "Building/Map_BeaconTower", "Building/Map_BeaconTower", 4},
    {"501", "T519", "Building/Map_Barracks", "Building/Map_Barracks", 2},
    {"601", "T520", "Building/Map_parade", "Building/Map_parade", 3},
    {"041", "T542", "Building/Map_paddy", "Building/Map_paddy", 6},
};

// The toggle flag says whether the take row both tests toggle A and ends with Switch B; the two
// are expected together or not at all.
struct Member {
    const char* key;
    const char* battle;  // empty: bought or claimed
    bool toggle;
};
// The order is that of the table, because the comparison pairs member m with rows 3m to 3m + 2. A
// building added to the table needs its entry at the same place here.
const Member kMembers[] = {
    {"2195401", "10007", false}, {"2101201", "", false},     {"2102301", "10210", false}, {"2103501", "10311", true},
    {"2103601", "", true},       {"2104101", "10412", true}, {"2104201", "", true},       {"2104301", "", true},
    {"2104401", "10413", true},  {"2104041", "", true},      {"2105201", "10511", true},  {"2106301", "10612", true},
    {"2107601", "", true},       {"2108501", "10811", true}, {"2109101", "10911", true},  {"2110401", "11011", true},
    {"2201201", "", true},       {"2202301", "20211", true}, {"2203601", "20311", true},  {"2204501", "20411", true},
    {"2205101", "", true},       {"2206401", "20611", true}, {"2207201", "20711", true},  {"2208301", "20811", true},
    {"2209601", "20911", true},  {"2210501", "21011", true}, {"2211101", "", true},       {"2211201", "21111", true},
    {"2211301", "21112", true},  {"2211401", "", true},      {"2111401", "11111", true},  {"2112201", "11211", true},
    {"2113301", "11311", true},  {"2114601", "", true},      {"2115501", "11511", true},  {"2116101", "11611", true},
    {"2117401", "11711", true},  {"2118201", "11811", true}, {"2119301", "", true},       {"2120601", "12011", true},
    {"2121501", "12111", true},  {"2122101", "12211", true}, {"2123101", "", true},       {"2123201", "12311", true},
    {"2123301", "", true},       {"2123401", "12312", true},
};

// The three rows of a member by the template.
Strings TemplateRows(const Member& m) {
    const std::string key = m.key;
    // The result is dereferenced without a test for the end, so every member's last three digits
    // must occur in kKinds. For 2104041 the substring from position 4 is "041".
    const Kind& kind = *std::find_if(std::begin(kKinds), std::end(kKinds),
                                     [&](const Kind& k) { return key.substr(4) == k.number; });
    const std::string look = "id " + key + "; name " + kind.name + "; image \"";
    return {key + " | 1 | " + look + kind.base + "_gj_hf\" | Click | 65 terrain | domain 0 and toggle A | WinBattle " +
                (*m.battle ? m.battle : "<none>") + "; OccupyDomain " + std::to_string(kind.type) + "; Switch B",
            key + " | 2 | " + look + kind.base + "\" | Click | 257 terrain | domain 1 | ShowDispatchDialog",
            key + " | 3 | " + look + kind.work + "\" | Click | 513 terrain | domain 2 | ShowDomainDialog"};
}

// Holds pointers into the built-in table and copies no row. The table's own order is kept, which
// the comparison by position relies on.
std::vector<const FlowRow*> DomainRows() {
    std::vector<const FlowRow*> out;
    for (const FlowRow& row : BuiltinFlowRows())
        if (row.file == "10_domain_buildings.inc") out.push_back(&row);
    return out;
}

TEST_F(FlowTableTest, EveryDomainRowFollowsTheTemplateButTheNineteenListed) {
    const std::vector<const FlowRow*> rows = DomainRows();
    // With 46 members this asks for 138 rows. It has to be an assertion, since the loop below
    // indexes the rows without further bounds checks.
    ASSERT_EQ(rows.size(), 3 * std::size(kMembers));
    Strings deviations;
    for (size_t m = 0; m < std::size(kMembers); ++m) {
        const Strings expected = TemplateRows(kMembers[m]);
        for (size_t n = 0; n < 3; ++n) {
            const FlowRow& row = *rows[3 * m + n];
            ASSERT_EQ(row.key, kMembers[m].key) << "the members' order";
            ASSERT_EQ(row.index, static_cast<int>(n) + 1) << "take, staffing, inspection";
            // A mismatch is collected and does not fail at once, so the final comparison also
            // notices a listed row that has come to follow the template.
            if (PrintFlowRow(row) != expected[n]) deviations.push_back(row.key + "#" + std::to_string(row.index));
        }
        // The toggle test and the Switch come together, on the members that have them.
        const std::string take = PrintFlowRow(*rows[3 * m]);
        // Read from the real row's text and not from the template, so the member table's flag is
        // checked even for rows that deviate.
        EXPECT_EQ(take.find("toggle A") != std::string::npos, kMembers[m].toggle) << take;
        EXPECT_EQ(take.find("Switch B") != std::string::npos, kMembers[m].toggle) << take;
    }
    // The 19 are made up of the take rows of the 14 members without a battle, those of 2195401 and
    // 2102301, which have a battle but no toggle, the other two rows of 2195401, and the staffing
    // row of 2104041.
    EXPECT_EQ(deviations, (Strings{"2195401#1", "2195401#2", "2195401#3", "2101201#1", "2102301#1", "2103601#1",
                                   "2104201#1", "2104301#1", "2104041#1", "2104041#2", "2107601#1", "2201201#1",
                                   "2205101#1", "2211101#1", "2211401#1", "2114601#1", "2119301#1", "2123101#1",
                                   "2123301#1"}));
}

// The printed labels of the top-level groups of `items` from `from` on.
Strings LaterLabels(const std::vector<FlowRowItem>& items, size_t from) {
    Strings out;
    // Looks at one level only: a label inside a nested group is not a target for a choice outside
    // it. Starting past the end gives an empty list.
    for (size_t i = from; i < items.size(); ++i)
        if (items[i].group) out.push_back(PrintFlowText(items[i].label));
    return out;
}

TEST_F(FlowTableTest, ChoicesLeadToLaterGroupsAndHandInsToASuccessAndAFailureGroup) {
    Strings unmet;
    int submits = 0;
    // A std::function because the lambda calls itself for nested groups; an auto lambda could not
    // name itself in its own body.
    std::function<void(const FlowRow&, const std::vector<FlowRowItem>&)> walk = [&](const FlowRow& row,
                                                                                   const std::vector<FlowRowItem>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            const FlowRowItem& item = items[i];
            if (item.group) {
                walk(row, item.items);
                continue;
            }
            if (item.step.builder == FlowBuilder::Select) {
                // Starts at i + 1 because a flow runs forward, so a group before the choice cannot
                // be where an option leads.
                const Strings labels = LaterLabels(items, i + 1);
                for (const FlowText& option : item.step.args[3].options)
                    if (std::find(labels.begin(), labels.end(), PrintFlowText(option)) == labels.end())
                        unmet.push_back(row.key + " " + PrintFlowText(option));
            }
            if (item.step.builder == FlowBuilder::Submit) {
                ++submits;
                const std::string where = row.key + "#" + std::to_string(row.index);
                // The hand-in at i must be followed by exactly two groups and nothing else: at
                // index 1 the list has 4 items. On failure the assertion leaves just this call of
                // the lambda, and the walk of the other rows goes on.
                ASSERT_EQ(items.size(), i + 3) << where << ": two groups close the hand-in's bracket";
                EXPECT_TRUE(items[i + 1].group && items[i + 2].group) << where;
            }
        }
    };
    for (const FlowRow& row : BuiltinFlowRows()) walk(row, row.steps);
    // Sorted so that the expected list does not depend on the order of rows or of options within a
    // choice.
    std::sort(unmet.begin(), unmet.end());
    EXPECT_EQ(unmet, (Strings{"2101201 T501", "2103601 T510", "2107601 T509", "2107601 T510", "2201201 T501",
                              "2201201 T509"}));
    // Pins the number of hand-ins, so the shape check above cannot pass merely because the walk
    // met none.
    EXPECT_EQ(submits, 21);
}

// Runs the table check on a database that holds nothing but t_language_map. Gaps about the other
// tables are therefore to be expected, and Unmet filters them out. LanguageMap must come first,
// because Unmet reads whichever database is open.
class ChoiceCheckTest : public FlowTableTest {
protected:
    // t_language_map with a row per choice text of `rows`, its desc the text
    // itself unless `descs` names another.
    void LanguageMap(const std::map<std::string, std::string>& descs) {
        // A set, as several choices share a text and the table should hold one row per id.
        std::set<std::string> texts;
        for (const FlowRow& row : BuiltinFlowRows())
            testing_support::ForEachReference(row, [&](const testing_support::FlowRowReference& ref) {
                if (ref.kind == testing_support::FlowRowReference::Kind::MapText && !ref.text->literal)
                    texts.insert(ResolveFlowText(*ref.text, row));
            });
        std::vector<std::vector<std::string>> rows;
        for (const std::string& t : texts) rows.push_back({t, descs.count(t) ? descs.at(t) : t});
        // The counter gives each call its own file, map1.db, then map2.db, so a test can switch to
        // other texts without writing into the database opened before.
        testing_support::OpenConfigDb(device_root / ("map" + std::to_string(++dbs_) + ".db"),
                                      {testing_support::ConfigTable{"t_language_map", {"id", "desc"}, rows}});
    }
    Strings Unmet(const std::vector<FlowRow>& rows) {
        GlobalValueConfig values;
        std::string json = R"({"values":[)";
        for (size_t i = 0; i < TableVariables().size(); ++i)
            json += std::string(i ? "," : "") + R"({"name":")" + TableVariables()[i] + "\"}";
        values.Read(eng::json::parse(json + "]}"));
        Strings out;
        // Keeps the gaps that begin with "option "; rfind with position 0 matches at the start of
        // the text only. The order is the check's own, which is why 2107601 lists T510 before T509
        // here, unlike the sorted list of the structure test.
        for (const std::string& gap : testing_support::BuiltinFlowTableCheck(ZRSqlite::inst(), values, rows))
            if (gap.rfind("option ", 0) == 0) out.push_back(gap);
        return out;
    }
    int dbs_ = 0;
};

TEST_F(ChoiceCheckTest, TheCheckNamesEveryChoiceOptionThatMeetsNoGroupOfItsFlow) {
    // Each text its own desc: the options without a group by design.
    LanguageMap({});
    // The same six options as the structure test finds by comparing printed labels. Here the
    // labels are resolved through the map-language descs first, and with each desc equal to its id
    // both ways must agree.
    EXPECT_EQ(Unmet(BuiltinFlowRows()),
              (Strings{"option 2101201#1 T501", "option 2103601#1 T510", "option 2107601#1 T510",
                       "option 2107601#1 T509", "option 2201201#1 T501", "option 2201201#1 T509"}));

    // Shipped texts that agree for 2107601: its options read as its
    // leaving and payment labels; then one of them differs again.
    std::vector<FlowRow> parade;
    for (const FlowRow& row : BuiltinFlowRows())
        if (row.key == "2107601") parade.push_back(row);
    LanguageMap({{"T510", "T517"}, {"T509", "T545"}});
    EXPECT_EQ(Unmet(parade), Strings{});
    // T510 still reads as T517 and meets its group, so a single option is named. The result
    // follows the descs and not the ids, which did not change between the two calls.
    LanguageMap({{"T510", "T517"}, {"T509", "T509付款"}});
    EXPECT_EQ(Unmet(parade), Strings{"option 2107601#1 T509"});
}

}  // namespace

namespace {

using testing_support::FlowTableWalker;
using testing_support::FlowWalk;

// The domain states through the domain module's enter-game list, the toggles
// through the map module, the rows by the walker.
class DomainWalkTest : public FlowTableTest {
protected:
    void SetUp() override {
        FlowTableTest::SetUp();
        // The purchase's success label reads as its title with "_是".
        texts["514"] = "T513({0})_是";
        // The text goes in before the installation so that the walker finds it. With the argument
        // 10, the title T513(10) and the label T513(10)_是 then differ by the suffix alone, and an
        // accepted purchase reaches its success group.
        InstallTexts();
        domains = testing_support::LoadModule<DomainModule>();
        walker = std::make_unique<FlowTableWalker>();
    }
    // The player holds the domain of `type` on the unit `key`, with `heroes`.
    void Hold(const std::string& key, int type, const std::string& heroes) {
        // The exit clears what an earlier call set up, so the player holds exactly the one domain
        // given here. An empty `heroes` is the idle state, domain 1 in the rows; a list such as
        // "h1;h2" is the working state, domain 2. With no domain held the building is in ruins,
        // domain 0.
        domains->OnExit();
        domains->Init(eng::Json(), eng::Json::array({{{"type", type}, {"heroes", heroes}, {"items", key}}}));
    }
    // Key and row index in the form of the deviation list, or "none" when no row's conditions
    // hold, which is a valid state and not an error.
    std::string LiveOf(const std::string& key) {
        const FlowRow* row = walker->Live(key);
        return row ? key + "#" + std::to_string(row->index) : "none";
    }
    std::shared_ptr<DomainModule> domains;
    std::unique_ptr<FlowTableWalker> walker;
};

TEST_F(DomainWalkTest, ABuildingOffersOneFlowPerStateAndItsTakeFlowClosesWithItsSwitch) {
    ASSERT_EQ(LiveOf("2103501"), "2103501#1") << "ruins, toggle A";
    // The scripted answer loses the first battle. The walk stops at that step with no effects, so
    // the building must still offer its take flow.
    const FlowWalk lost = walker->Advance("2103501", {.battles = {false}});
    EXPECT_EQ(lost.failedAt, "WinBattle 10311");
    EXPECT_TRUE(lost.effects.empty());
    ASSERT_EQ(LiveOf("2103501"), "2103501#1");
    const FlowWalk won = walker->Advance("2103501");
    ASSERT_TRUE(won.completed);
    EXPECT_EQ(won.steps, (Strings{"WinBattle 10311", "OccupyDomain 2", "Switch B"}));
    EXPECT_EQ(won.effects, Strings{"Switch B"});
    // The walker lists OccupyDomain as a step but not as an effect, so the building still counts
    // as ruins. Toggle A no longer holds after Switch B, which leaves no row open until Hold
    // supplies the domain.
    EXPECT_EQ(LiveOf("2103501"), "none") << "switched: the take flow is closed";
    Hold("2103501", 2, "");
    EXPECT_EQ(LiveOf("2103501"), "2103501#2");
    EXPECT_EQ(walker->Run(*walker->Live("2103501")).steps, Strings{"ShowDispatchDialog"});
    Hold("2103501", 2, "h1;h2");
    EXPECT_EQ(LiveOf("2103501"), "2103501#3");
    EXPECT_EQ(walker->Run(*walker->Live("2103501")).steps, Strings{"ShowDomainDialog"});
}

TEST_F(DomainWalkTest, ThePaddyFieldIsStaffedOnlyOnceClaimed) {
    ASSERT_EQ(LiveOf("2104041"), "2104041#1");
    Hold("2104041", 6, "");
    // The staffing row of this building is among the deviations. Holding the field is not enough
    // for it: the claim's Switch must have run as well.
    EXPECT_EQ(LiveOf("2104041"), "none") << "idle but never switched";
    // Giving the domain up brings back the ruins state, without which the claim flow would not be
    // live to advance.
    domains->OnExit();
    const FlowWalk claim = walker->Advance("2104041");
    EXPECT_EQ(claim.steps, (Strings{"OccupyDomain 6", "Switch B"}));
    // The same call as before the claim, now with the Switch done, so the different result comes
    // from the toggle alone.
    Hold("2104041", 6, "");
    EXPECT_EQ(LiveOf("2104041"), "2104041#2");
    Hold("2104041", 6, "h1");
    EXPECT_EQ(LiveOf("2104041"), "2104041#3");
}

TEST_F(DomainWalkTest, ThePurchaseOfMap101HasNoSwitchAndARefusalTakesNothing) {
    ASSERT_EQ(LiveOf("2101201"), "2101201#1");
    // Option T509 leads to the hand-in, and the scripted false refuses it. The walk must name the
    // hand-in as the failing step, before the domain is occupied.
    const FlowWalk refused = walker->Advance("2101201", {.options = {"T509"}, .submits = {false}});
    EXPECT_EQ(refused.failedAt, "Submit title T513(10), cost \"5,3,10\"");
    EXPECT_TRUE(refused.effects.empty());
    const FlowWalk bought = walker->Advance("2101201", {.options = {"T509"}});
    ASSERT_TRUE(bought.completed) << bought.failedAt;
    // The first step, the choice, is skipped in the comparison, which pins the hand-in and what
    // follows it.
    EXPECT_EQ(Strings(bought.steps.begin() + 1, bought.steps.end()),
              (Strings{"Submit title T513(10), cost \"5,3,10\"", "OccupyDomain 1"}));
    EXPECT_TRUE(bought.effects.empty()) << "no Switch";
    // Without a toggle nothing but the domain's state closes this flow, so it stays live after a
    // completed purchase until the next line hands over the domain.
    EXPECT_EQ(LiveOf("2101201"), "2101201#1") << "still in ruins until the domain is held";
    Hold("2101201", 1, "");
    EXPECT_EQ(LiveOf("2101201"), "2101201#2");
}

TEST_F(DomainWalkTest, TheStoryBeaconTowerOfMap195NeedsItsChapterValueAndRuins) {
    // 29 and 31 lie on either side of the required 30, so the row asks for that exact value and
    // not for a minimum. 45 is the value the take flow itself leaves behind.
    for (int32_t value : {0, 29, 31, 45}) {
        walker->Set("main1_1", value);
        EXPECT_EQ(LiveOf("2195401"), "none") << value;
    }
    walker->Set("main1_1", 30);
    ASSERT_EQ(LiveOf("2195401"), "2195401#1");
    const FlowWalk taken = walker->Advance("2195401");
    ASSERT_TRUE(taken.completed);
    EXPECT_EQ(taken.effects, (Strings{"MissionNext main", "SetValue main1_1 45"}));
    EXPECT_EQ(walker->Get("main1_1"), 45);
    // Put back to 30, since the 45 set by the flow would close it anyway. With the value fitting
    // again, only the held domain can be what rules out row 1.
    walker->Set("main1_1", 30);
    Hold("2195401", 4, "");
    EXPECT_EQ(LiveOf("2195401"), "2195401#2") << "held: the take flow is closed whatever the value";
}

}  // namespace
