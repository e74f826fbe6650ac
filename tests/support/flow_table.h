#pragma once
// The built-in flow table for tests: a built flow read back into row
// notation, the references of the rows that a configuration and a variable
// list lack, and a walker that picks live rows and runs them along a script.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowVariables.h"
#include "flow/table/BuiltinFlowTable.h"
#include "tilemap/TileGrid.h"

namespace testing_support {

// `flow` as the row `key | index | ...` it was built from, read from its
// members, steps, levels and code-step descriptors. It reads texts back under
// the table fixture's conventions: a language text n shows as "T<n>" (with its
// arguments "T<n>(a,b)"), a configuration look's name as "<key>/<sort>".
std::string describe(const Flow& flow, const std::string& key, int index);

// A reference of a row to the shipped configuration: its look's map-item row
// (`id` the sort), a dialogue or battle id, a text a choice or a notice looks
// up in the map-language table, or a variable it tests, looks up or sets.
struct FlowRowReference {
    enum class Kind { MapItem, Dialogue, Battle, MapText, Variable };
    Kind kind = Kind::MapItem;
    std::string id;
    const FlowText* text = nullptr;  // MapText
};
// The row's references in row order: look, test, looked-up variable, steps.
void ForEachReference(const FlowRow& row, const std::function<void(const FlowRowReference&)>& visit);

// Each reference of `rows` that `config` and `values` lack, one line each:
// "t_map_item_info <key> <sort>", "t_dialogue_pool <id>",
// "t_adv_battle_info <id>", "t_language_map <text>", "variable <name>"; and
// each choice option whose map-language desc is no group label of its flow
// (the choice then runs no group): "option <key>#<n> <text>".
std::vector<std::string> BuiltinFlowTableCheck(ZRSqlite& config, const GlobalValueConfig& values,
                                               const std::vector<FlowRow>& rows = BuiltinFlowRows());

// What a walk decides, in the order its steps ask. Options are the shown
// texts (the map-language table is taken to give each text as its own desc).
// Battles are won, payments made and names set unless the script says
// otherwise; a Select or Random without a decision left throws.
struct FlowWalkScript {
    std::vector<std::string> options = {};
    std::vector<bool> submits = {};  // consented
    std::vector<bool> battles = {};  // won
    std::vector<int> cases = {};     // the Random draws
    std::vector<bool> names = {};    // a name was set
};

// One run of a flow: the steps run (as `describe` writes them), whether it
// reached its end, and its effects in path order ("SetValue v n", "Switch B",
// "Reward \"...\"", "MissionNext k"). A failed run keeps only its MissionNext
// effects, which act at once; the collected changes are dropped.
struct FlowWalk {
    bool completed = false;
    std::string failedAt;
    std::vector<std::string> steps;
    std::vector<std::string> effects;
};

// The table's rows as a state machine. Each row is built once by the real
// template; a key's live row is the first whose built conditions all hold
// (variable tests, domain states from DomainModule and toggles from the map
// module, for the key's unit uid, the key itself unless set). A run follows
// the built steps with the run-time group rule: a group whose label differs
// from the flow's group skips every following step deeper than level 0.
class FlowTableWalker {
public:
    explicit FlowTableWalker(const std::vector<FlowRow>& rows = BuiltinFlowRows());

    void Set(const std::string& variable, int32_t value);
    int32_t Get(const std::string& variable) const;
    void SetUid(const std::string& key, const std::string& uid);

    const FlowRow& Row(const std::string& key, int index) const;
    // None when no row of the key is live.
    const FlowRow* Live(const std::string& key);
    // Every row of the key whose conditions hold, in table order.
    std::vector<const FlowRow*> Open(const std::string& key);
    // "key#n" of the live row of each of `keys` that has one, in that order.
    std::vector<std::string> LiveFlows(const std::vector<std::string>& keys);
    std::shared_ptr<Flow> Built(const FlowRow& row);

    FlowWalk Run(const FlowRow& row, const FlowWalkScript& script = {});
    // A completed run's SetValue and Switch effects as the server applies
    // them; a failed run changes nothing.
    void Apply(const FlowRow& row, const FlowWalk& walk);
    // Runs the key's live row and applies it; throws when none is live.
    FlowWalk Advance(const std::string& key, const FlowWalkScript& script = {});

private:
    std::map<std::string, std::vector<const FlowRow*>> byKey_;
    std::map<const FlowRow*, std::shared_ptr<Flow>> built_;
    std::map<std::string, std::shared_ptr<TileUnit>> units_;
    std::shared_ptr<TileUnit> Unit(const std::string& key);
    bool Holds(const FlowRow& row, const TileUnit* unit);
};

}  // namespace testing_support
