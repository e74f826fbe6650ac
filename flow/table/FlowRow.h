#pragma once
// The built-in flow table: the scripted map events the client defines itself,
// one factory per row, registered under the map-item key (a unit's tag) they
// serve. Rows are data, in one line each:
//   Key | # | Look | Trigger | UI | When | Steps
// parsed strictly (a bad row names its file, line and cell) and built into
// flows by one template. Rows are never edited into code.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flow/core/FlowTrigger.h"
#include "flow/core/FlowVariables.h"

// A text of a row: the language text of `key` formatted with 0-2 integer
// arguments (`T634`, `T512(10)`, `T568(3000,150)`), or a literal ("#self").
struct FlowText {
    bool literal = false;
    int key = 0;
    std::vector<int> args;
    std::string text;

    static FlowText Lang(int key, std::vector<int> args = {}) { return {false, key, std::move(args), {}}; }
    static FlowText Literal(std::string text) { return {true, 0, {}, std::move(text)}; }
    bool operator==(const FlowText&) const = default;
};

// `cfg S`: id, name and image from the map-item configuration row of the
// key with sort S; or literal: `id K; name Tn; image "path"`.
struct FlowRowLook {
    bool config = true;
    std::string sort;
    std::string id;
    FlowText name;
    std::string image;
};

enum class FlowCompare { Eq, Lt, Gt, Le, Ge };

// A variable expression: comparisons (or bracketed sub-expressions) joined by
// one operator, evaluated left to right. `slot` is the variable's place in
// the When cell's first-appearance order.
struct FlowExpr {
    struct Term {
        int slot = 0;
        FlowCompare op = FlowCompare::Eq;
        int32_t value = 0;
        std::shared_ptr<const FlowExpr> sub;  // set for a bracketed term
    };
    bool any = false;  // joined by `or`; by `and` otherwise
    std::vector<Term> terms;
};

struct FlowWhen {
    enum class Test { None, Always, Variables };
    std::optional<int> domain;  // DomainState 0-2
    std::optional<ToggleValue> toggle;
    Test test = Test::None;
    FlowExpr expr;
    std::vector<std::string> variables;  // those the test reads, first appearance first
    std::string lookedUp;                // `; looks up x`; empty for none
};

// The 22 builders a row may name.
enum class FlowBuilder {
    ShowDialog,
    SetValue,
    MissionNext,
    WinBattle,
    ShowNPCEmotion,
    Teleport,
    Break,
    OccupyDomain,
    ShowDispatchDialog,
    ShowDomainDialog,
    Reward,
    Switch,
    ShowAlert,
    ShowOccupyAnim,
    Select,
    Submit,
    UnlockFunction,
    Random,
    Forward,
    NameGuidance,
    EnterBattle,
    ShowDynastyUnlock,
};

enum class FlowArgKind {
    Id,        // digits, or a quoted text ("" in the empty key's rows)
    Name,      // a variable or mission name
    Integer,   // signed 32 bits
    Real,      // a duration
    Tile,      // "r_c", both digits
    Target,    // "#self", "#current" or a map-item key
    Emotion,   // member of Emotion
    Toggle,    // member of ToggleValue
    Quoted,    // a literal text in double quotes
    Text,      // a FlowText
    Options,   // [text, ...]
    View,      // a view class with a navigation command
    Params,    // {name: "text" | true | false, ...}
};

struct FlowParam {
    std::string name;
    bool isFlag = false;
    bool flag = false;
    std::string text;
    bool operator==(const FlowParam&) const = default;
};

struct FlowArg {
    FlowArgKind kind = FlowArgKind::Id;
    std::string text;  // Id, Name, Tile, Target, Quoted, View; the member name of Emotion and Toggle
    int number = 0;    // Integer; the member's value of Emotion and Toggle
    float real = 0;    // Real
    FlowText label;    // Text
    std::vector<FlowText> options;
    std::vector<FlowParam> params;
};

struct FlowStep {
    FlowBuilder builder = FlowBuilder::Break;
    std::vector<FlowArg> args;  // in the builder's order
};

// A step, or a group `[label: items]`.
struct FlowRowItem {
    bool group = false;
    FlowStep step;
    FlowText label;
    std::vector<FlowRowItem> items;
};

struct FlowRow {
    std::string key;  // "" or seven digits
    int index = 0;    // # : 1..k within the key
    FlowRowLook look;
    FlowTrigger trigger = FlowTrigger::None;
    int ui = 0;
    bool terrain = false;
    bool light = false;
    FlowWhen when;
    std::vector<FlowRowItem> steps;
    std::string file;
    int line = 0;
};

// The builder's name, the trigger's and the comparison's as rows write them.
const char* FlowBuilderName(FlowBuilder builder);
const char* FlowTriggerName(FlowTrigger trigger);
const char* FlowCompareText(FlowCompare op);

// The row in its one canonical form: cells joined by " | ", single spaces,
// "; " between steps. Parsing a canonical line and printing it gives the
// same bytes.
std::string PrintFlowRow(const FlowRow& row);
std::string PrintFlowText(const FlowText& text);
std::string PrintFlowWhen(const FlowWhen& when);
std::string PrintFlowSteps(const std::vector<FlowRowItem>& steps);
