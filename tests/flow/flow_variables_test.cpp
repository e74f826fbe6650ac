// Flow variables, configurations, toggles and the server's flow records.
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "flow/core/FlowVariables.h"
#include "framework/ZRUtilFile.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/split_packs.h"

namespace {

using eng::json::dump;
using eng::json::parse;

// Fixture for the value and toggle lists, single variables, toggles and flow records. The tests
// feed JSON text straight to Read and compare what Write gives back; the one test of Load first
// puts its file into split packs with ShipConfig, since Load goes by an asset path.
class FlowVariablesTest : public testing_support::EngineTest {
protected:
    // Split packs holding `files` (asset path below "BuildOut/Tilemap/Config/" -> text).
    void ShipConfig(const std::vector<std::pair<std::string, std::string>>& files) {
        // Callers pass bare file names and the folder is put in front here, so a test must give
        // Load the full path: "globalValueConfig.json" is found as
        // "BuildOut/Tilemap/Config/globalValueConfig.json".
        std::vector<std::pair<std::string, std::string>> assets;
        for (const auto& [name, text] : files) assets.emplace_back("BuildOut/Tilemap/Config/" + name, text);
        testing_support::ShipSplitPacks(assets);
    }
};

TEST_F(FlowVariablesTest, ConfigurationsReadSearchAndResize) {
    GlobalValueConfig values;
    // Three entries of falling quality: a full object, one without a name, and a bare number. None
    // is dropped, so later entries keep their index.
    values.Read(parse(R"({"values":[{"name":"a","value":3},{"value":1},7]})"));
    ASSERT_EQ(values.Count(), 3);
    EXPECT_EQ(values.GetValue(0)->name, "a");
    EXPECT_EQ(values.GetValue(0)->value, 3);
    EXPECT_EQ(values.GetValue(1)->name, "");
    EXPECT_EQ(values.GetValue(1)->value, 1);
    EXPECT_EQ(values.GetValue(2)->value, 0);  // no object: the defaults
    EXPECT_EQ(values.GetValue(3), nullptr);
    EXPECT_EQ(values.GetValue(-1), nullptr);
    EXPECT_EQ(values.FindIndex("a"), 0);
    EXPECT_EQ(values.FindIndex("b"), -1);

    // Growing from 3 to 5 keeps the entries themselves, checked by pointer, and fills the rest
    // with defaults; shrinking to 2 cuts from the end.
    auto first = values.GetValue(0);
    values.Count(5);
    ASSERT_EQ(values.Count(), 5);
    EXPECT_EQ(values.GetValue(0), first);
    EXPECT_EQ(values.GetValue(4)->name, "");
    values.Count(2);
    EXPECT_EQ(dump(values.Write()), R"({"values":[{"name":"a","value":3},{"name":"","value":1}]})");
    // The negative size is refused before the list changes, so the two entries are still there.
    EXPECT_THROW(values.Count(-1), eng::ArgumentOutOfRangeError);
    EXPECT_EQ(values.Count(), 2);

    GlobalToggleConfig toggles;
    // The text "TRUE" is accepted for a toggle, but Write stores a JSON boolean.
    toggles.Read(parse(R"({"toggles":[{"name":"t","toggle":"TRUE"},{},{}]})"));
    EXPECT_TRUE(toggles.GetToggle(0)->toggle);
    toggles.Count(5);
    EXPECT_EQ(toggles.Count(), 5);
    toggles.Count(2);
    EXPECT_EQ(dump(toggles.Write()), R"({"toggles":[{"name":"t","toggle":true},{"name":"","toggle":false}]})");
    EXPECT_THROW(toggles.Count(-1), eng::ArgumentOutOfRangeError);
    EXPECT_EQ(toggles.Count(), 2);

    // A file without its list fails and leaves the list empty.
    for (const char* bad : {R"({})", R"({"values":{}})", R"([1])"}) {
        // On the first pass the list still holds two entries, so a count of 0 shows that the
        // failed read dropped them.
        EXPECT_ANY_THROW(values.Read(parse(bad))) << bad;
        EXPECT_EQ(values.Count(), 0) << bad;
    }
}

TEST_F(FlowVariablesTest, VariablesTogglesAndRecordsJson) {
    Variable v(4, "story", 9);
    Variable back;
    back.Read(v.Write());
    // The member `name` is stored under "key"; a rename of either side alone would break the round
    // trip.
    EXPECT_EQ(dump(v.Write()), R"({"index":4,"key":"story","value":9})");
    EXPECT_EQ(back.index, 4);
    EXPECT_EQ(back.name, "story");
    EXPECT_EQ(back.value, 9);
    back.Set(-2);
    EXPECT_EQ(back.value, -2);
    EXPECT_EQ(Variable("x").value, 0);

    FlowToggle toggle;
    EXPECT_EQ(toggle.value, ToggleValue::A);
    // The number arrives as text: "2" selects C. Write gives an empty object, so a toggle's value
    // is not stored through it.
    toggle.Read(parse(R"({"value":"2"})"));
    EXPECT_EQ(toggle.value, ToggleValue::C);
    toggle.Set(ToggleValue::C);
    EXPECT_EQ(toggle.value, ToggleValue::C);
    toggle.Set(ToggleValue::B);
    EXPECT_EQ(toggle.value, ToggleValue::B);
    EXPECT_EQ(dump(toggle.Write()), "{}");
    EXPECT_ANY_THROW(FlowToggle().Read(parse(R"({"id":"u"})")));
    EXPECT_ANY_THROW(FlowToggle().Read(parse(R"({"value":"x"})")));

    FlowRecordData data;
    // Loose input is normalised: the flow "1" becomes the number 1 and a null code becomes 0.
    data.Read(parse(R"({"playerId":"p","uid":"u","flow":"1","index":3,"code":null})"));
    EXPECT_EQ(dump(data.Write()), R"({"playerId":"p","uid":"u","flow":1,"index":3,"code":0})");
    FlowRecord record;
    record.Read(parse(R"({"uid":"u","eventId":"12","index":2})"));
    EXPECT_EQ(record.eventId, 12);
    EXPECT_EQ(record.index, 2);
}

TEST_F(FlowVariablesTest, AListWithAnEntryThatFailsIsRefusedWhole) {
    GlobalValueConfig values;
    values.Read(parse(R"({"values":[{"name":"kept","value":1}]})"));
    // The first entry is valid and the second is not. Neither "a" nor the earlier "kept" may
    // survive, so a caller never sees half a list.
    EXPECT_ANY_THROW(values.Read(parse(R"({"values":[{"name":"a","value":3},{"name":"b","value":"x"}]})")));
    EXPECT_EQ(values.Count(), 0) << "no entry of the refused file stays";
    GlobalToggleConfig toggles;
    EXPECT_ANY_THROW(toggles.Read(parse(R"({"toggles":[{"name":"t"},{"name":"u","toggle":"maybe"}]})")));
    EXPECT_EQ(toggles.Count(), 0);
}

TEST_F(FlowVariablesTest, LoadReadsTheShippedFileAndAMissingOneLeavesTheListEmpty) {
    // Just the value file is shipped; the toggle file is left out on purpose for the second half.
    ShipConfig({{"globalValueConfig.json", R"({"values":[{"name":"a","value":3}]})"}});
    GlobalValueConfig values;
    values.Load("BuildOut/Tilemap/Config/globalValueConfig.json");
    ASSERT_EQ(values.Count(), 1);
    EXPECT_EQ(values.GetValue(0)->value, 3);

    GlobalToggleConfig toggles;
    EXPECT_NO_THROW(toggles.Load("BuildOut/Tilemap/Config/globalToggleConfig.json"));
    EXPECT_EQ(toggles.Count(), 0);
}

}  // namespace
