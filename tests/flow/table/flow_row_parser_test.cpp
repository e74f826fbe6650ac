// Flow table rows: every form of the notation read field by field, the
// refusals with their exact messages, and the canonical round trip.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/error.h"
#include "flow/table/FlowRowParser.h"

namespace {

// Passed as the file name to the direct ParseFlowRow calls. The expected refusals spell it out as
// "rows.inc:7: ...", so a new name here means new text in every message of that table.
const std::string kFile = "rows.inc";

// A row around one Steps cell.
FlowRow RowWithSteps(const std::string& steps) {
    // The first six cells are fixed and valid, so a refusal or a wrong field comes from the Steps
    // text. Steps is the last of the seven cells, which is why nothing follows it.
    return ParseFlowRow("1104001 | 1 | cfg 1 | Touch | 5 | - | " + steps, kFile, 7);
}
// The same row with the sixth cell left open. Steps holds a plain Break, so the When text is the
// only part that varies between cases.
FlowRow RowWithWhen(const std::string& when) {
    return ParseFlowRow("1104001 | 1 | cfg 1 | Touch | 5 | " + when + " | Break", kFile, 7);
}
// Returns a reference into the row's own steps, so the row must outlive it. A caller that passes a
// temporary row has to copy the step within the same full expression; binding the result to a
// reference there would leave it dangling.
const FlowStep& OnlyStep(const FlowRow& row) {
    // An EXPECT, because the fatal ASSERT macros only work in functions returning void. The test
    // therefore runs on after a wrong count, and the checked at(0) turns an empty list into an
    // exception instead of an out-of-range read.
    EXPECT_EQ(row.steps.size(), 1u);
    EXPECT_FALSE(row.steps.at(0).group);
    return row.steps.at(0).step;
}

// One step as written in the cell, with the builder and arguments it must give. kinds and texts
// run in parallel and need equal lengths, since the loop takes its bound from kinds and indexes
// both.
struct StepCase {
    std::string text;
    FlowBuilder builder;
    std::vector<FlowArgKind> kinds;
    std::vector<std::string> texts;  // per argument: its text, number or printed text
};

// Flattens an argument to one string so that a single table can cover different kinds. The
// argument's kind picks the field that is read, so the kind is compared separately.
std::string ArgValue(const FlowArg& a) {
    switch (a.kind) {
    case FlowArgKind::Integer: return std::to_string(a.number);
    // std::to_string writes a double with six decimals, so a duration of 2 is expected as
    // "2.000000".
    case FlowArgKind::Real: return std::to_string(a.real);
    case FlowArgKind::Text: return PrintFlowText(a.label);
    case FlowArgKind::Emotion:
    // Joins the written word and the number it was resolved to, so one comparison covers both:
    // "Anger" must give "Anger=5" and toggle "B" must give "B=1".
    case FlowArgKind::Toggle: return a.text + "=" + std::to_string(a.number);
    // Kinds that keep their source text, such as ids, names, targets, tiles and quoted lists.
    // Option lists and view parameters live in other fields that this does not read, so Select and
    // Forward have their own test.
    default: return a.text;
    }
}

TEST(FlowRowParser, EveryBuilderWithItsArgumentKinds) {
    using K = FlowArgKind;
    using B = FlowBuilder;
    // Ids are compared as text, which lets ShowDialog "" yield an empty id rather than a number.
    // Quotes are dropped from quoted arguments while the commas inside stay: Reward "5,8,1" gives
    // 5,8,1. In the Submit case the commas within the parentheses and quotes do not separate
    // arguments; only the one between title and cost does.
    const std::vector<StepCase> cases = {
        {"ShowDialog 1050101", B::ShowDialog, {K::Id}, {"1050101"}},
        {"ShowDialog \"\"", B::ShowDialog, {K::Id}, {""}},
        {"SetValue main1_6 5", B::SetValue, {K::Name, K::Integer}, {"main1_6", "5"}},
        {"MissionNext other102_1", B::MissionNext, {K::Name}, {"other102_1"}},
        {"WinBattle 10501", B::WinBattle, {K::Id}, {"10501"}},
        {"ShowNPCEmotion 1104001 Anger 2", B::ShowNPCEmotion, {K::Target, K::Emotion, K::Real},
         {"1104001", "Anger=5", "2.000000"}},
        {"ShowNPCEmotion #self Doubt 2", B::ShowNPCEmotion, {K::Target, K::Emotion, K::Real},
         {"#self", "Doubt=2", "2.000000"}},
        {"Teleport 105 2_23", B::Teleport, {K::Id, K::Tile}, {"105", "2_23"}},
        {"Break", B::Break, {}, {}},
        {"OccupyDomain 4", B::OccupyDomain, {K::Integer}, {"4"}},
        {"ShowDispatchDialog", B::ShowDispatchDialog, {}, {}},
        {"ShowDomainDialog", B::ShowDomainDialog, {}, {}},
        {"Reward \"5,8,1\"", B::Reward, {K::Quoted}, {"5,8,1"}},
        {"Switch B", B::Switch, {K::Toggle}, {"B=1"}},
        {"ShowAlert T649", B::ShowAlert, {K::Text}, {"T649"}},
        {"ShowOccupyAnim 105", B::ShowOccupyAnim, {K::Id}, {"105"}},
        {"UnlockFunction 41", B::UnlockFunction, {K::Id}, {"41"}},
        {"Random 17", B::Random, {K::Integer}, {"17"}},
        {"NameGuidance", B::NameGuidance, {}, {}},
        {"EnterBattle 10098", B::EnterBattle, {K::Id}, {"10098"}},
        {"ShowDynastyUnlock", B::ShowDynastyUnlock, {}, {}},
        {"Submit title T568(3000,150), cost \"5,2,3000,5,3,150\"", B::Submit, {K::Text, K::Quoted},
         {"T568(3000,150)", "5,2,3000,5,3,150"}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Held in a named local because the step below refers into it for the rest of the loop
        // body.
        const FlowRow row = RowWithSteps(c.text);
        const FlowStep& step = OnlyStep(row);
        EXPECT_EQ(step.builder, c.builder);
        // Must be fatal: the loop below indexes the arguments by the expected count. A mismatch
        // leaves the whole test, so later cases are not run.
        ASSERT_EQ(step.args.size(), c.kinds.size());
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(step.args[i].kind, c.kinds[i]);
            EXPECT_EQ(ArgValue(step.args[i]), c.texts[i]);
        }
    }
    // Select and Forward in full below; together with the cases above, every builder.
    EXPECT_EQ(FlowBuilderSignatures().size(), 22u);
}

TEST(FlowRowParser, SelectAndForwardArguments) {
    // Stored by value on purpose: the row is a temporary that dies at the end of this statement,
    // and the copy is made before that.
    const FlowStep select =
        OnlyStep(RowWithSteps("Select head \"#self\", name \"#self\", desc T634, options [T633, T632, T631, T630]"));
    EXPECT_EQ(select.builder, FlowBuilder::Select);
    ASSERT_EQ(select.args.size(), 4u);
    // The same quoted "#self" lands in different fields depending on its argument: head keeps
    // plain text, while name becomes a literal FlowText in label.
    EXPECT_EQ(select.args[0].text, "#self");
    EXPECT_EQ(select.args[1].label, FlowText::Literal("#self"));
    EXPECT_EQ(select.args[2].label, FlowText::Lang(634));
    // Options keep the order in which they are written, here descending from 633 to 630. Sorting
    // them would break this comparison.
    EXPECT_EQ(select.args[3].options,
              (std::vector<FlowText>{FlowText::Lang(633), FlowText::Lang(632), FlowText::Lang(631), FlowText::Lang(630)}));

    const FlowStep formatted =
        OnlyStep(RowWithSteps("Select head \"Map_General\", name T511, desc T512(10), options [T501, T509]"));
    // The number in parentheses after a text is its format argument, so T512(10) differs from a
    // bare T512.
    EXPECT_EQ(formatted.args[2].label, FlowText::Lang(512, {10}));

    const FlowStep cave = OnlyStep(RowWithSteps("Forward EndlessCaveSceneCtrl {showPlayerAnim: true}"));
    EXPECT_EQ(cave.builder, FlowBuilder::Forward);
    EXPECT_EQ(cave.args[0].text, "EndlessCaveSceneCtrl");
    ASSERT_EQ(cave.args[1].params.size(), 1u);
    // An unquoted true sets both booleans of the parameter and leaves its string empty. The quoted
    // "1" of shopId below does the opposite: both booleans stay false and the value remains the
    // string "1", not a number.
    EXPECT_EQ(cave.args[1].params[0], (FlowParam{"showPlayerAnim", true, true, ""}));

    const FlowStep shop = OnlyStep(RowWithSteps("Forward ShopView {shopId: \"1\"}"));
    EXPECT_EQ(shop.args[0].text, "ShopView");
    ASSERT_EQ(shop.args[1].params.size(), 1u);
    EXPECT_EQ(shop.args[1].params[0], (FlowParam{"shopId", false, false, "1"}));
}

TEST(FlowRowParser, KeyLookTriggerAndUi) {
    // The shortest forms: a quoted empty key, a look taken from configuration, a bare ui number
    // and "-" for both When and Steps. The quotes are notation only, so the key comes out as an
    // empty string.
    const FlowRow cfg = ParseFlowRow("\"\" | 2 | cfg 13 | Click | 17 | - | -", kFile, 3);
    EXPECT_EQ(cfg.key, "");
    EXPECT_EQ(cfg.index, 2);
    EXPECT_TRUE(cfg.look.config);
    EXPECT_EQ(cfg.look.sort, "13");
    EXPECT_EQ(cfg.trigger, FlowTrigger::Click);
    EXPECT_EQ(cfg.ui, 17);
    // Both markers are off unless their word follows the ui number. The literal row below carries
    // "1 terrain light" and must turn on both without changing the number 1.
    EXPECT_FALSE(cfg.terrain);
    EXPECT_FALSE(cfg.light);
    EXPECT_TRUE(cfg.steps.empty());
    EXPECT_EQ(cfg.file, kFile);
    EXPECT_EQ(cfg.line, 3);

    // The other form of look, with id, name and image written in the cell and separated by "; ".
    // It must leave look.config false. The image loses its quotes, and the name is a language text
    // rather than a literal.
    const FlowRow literal = ParseFlowRow(
        "2103501 | 1 | id 2103501; name T519; image \"Building/Map_Barracks_gj_hf\" | None | 1 terrain light | - | -",
        kFile, 4);
    EXPECT_EQ(literal.key, "2103501");
    EXPECT_FALSE(literal.look.config);
    EXPECT_EQ(literal.look.id, "2103501");
    EXPECT_EQ(literal.look.name, FlowText::Lang(519));
    EXPECT_EQ(literal.look.image, "Building/Map_Barracks_gj_hf");
    EXPECT_EQ(literal.trigger, FlowTrigger::None);
    EXPECT_EQ(literal.ui, 1);
    EXPECT_TRUE(literal.terrain);
    EXPECT_TRUE(literal.light);
}

// The expression as text: "(slot op value ...)" with the join, to compare whole trees.
std::string Shape(const FlowExpr& e) {
    // Each expression writes its own pair of parentheses, so an empty one gives "()" and nesting
    // stays visible. Operators appear as their enum numbers: 0 is =, 1 is <, 2 is >, 3 is <= and 4
    // is >=. Reordering that enum changes the expected shapes.
    std::string out = "(";
    for (size_t i = 0; i < e.terms.size(); ++i) {
        // The join belongs to the whole expression, not to a pair of terms, which is why mixing
        // "and" with "or" needs a bracket. With a single term no join is written, so its any flag
        // goes uncompared.
        if (i) out += e.any ? " or " : " and ";
        const FlowExpr::Term& t = e.terms[i];
        // A term is either a bracketed sub-expression or a comparison; when sub is set, the slot,
        // operator and value are not looked at. A cell that is one bracket therefore shows two
        // pairs: the outer expression with one term, and the bracket inside it.
        out += t.sub ? Shape(*t.sub)
                     : "$" + std::to_string(t.slot) + " " + std::to_string(static_cast<int>(t.op)) + " " +
                           std::to_string(t.value);
    }
    return out + ")";
}

TEST(FlowRowParser, WhenForms) {
    struct Case {
        std::string text;
        // Unset means the cell does not mention a domain, which must stay distinct from domain 0.
        // The toggle below follows the same rule.
        std::optional<int> domain;
        std::optional<ToggleValue> toggle;
        // None when the cell has no variable test, even if it names a domain or toggle; Always for
        // the word "always"; Variables as soon as there is a comparison.
        FlowWhen::Test test;
        std::string shape;
        // Slots in the shape index this list. A variable enters once, at its first appearance: in
        // "a = 1 and (b = 0 or a >= 0)" the list is a, b and the second a reuses $0.
        std::vector<std::string> variables;
        std::string lookedUp;
    };
    using T = FlowWhen::Test;
    // The last case sits exactly on the nesting limit: 16 brackets are accepted, and the shape
    // shows 17 pairs because the outermost expression adds its own. The refusal test holds the
    // other side of the limit with 17 brackets.
    const std::vector<Case> cases = {
        {"domain 0 and toggle A", 0, ToggleValue::A, T::None, "()", {}, ""},
        {"domain 2", 2, std::nullopt, T::None, "()", {}, ""},
        {"toggle B", std::nullopt, ToggleValue::B, T::None, "()", {}, ""},
        {"domain 0 and main1_1 = 30", 0, std::nullopt, T::Variables, "($0 0 30)", {"main1_1"}, ""},
        {"taohua1_2_2 = 10 and resources1_1 <= 4 and resources1_2 < 5", std::nullopt, std::nullopt, T::Variables,
         "($0 0 10 and $1 3 4 and $2 1 5)", {"taohua1_2_2", "resources1_1", "resources1_2"}, ""},
        {"(robot1_2 = 0 or robot1_3 = 0)", std::nullopt, std::nullopt, T::Variables, "(($0 0 0 or $1 0 0))",
         {"robot1_2", "robot1_3"}, ""},
        {"a = 1 and (b = 0 or a >= 0)", std::nullopt, std::nullopt, T::Variables, "($0 0 1 and ($1 0 0 or $0 4 0))",
         {"a", "b"}, ""},
        {"other104_11 > 11029", std::nullopt, std::nullopt, T::Variables, "($0 2 11029)", {"other104_11"}, ""},
        {"taohua1_2 = 35; looks up taohua1_1", std::nullopt, std::nullopt, T::Variables, "($0 0 35)", {"taohua1_2"},
         "taohua1_1"},
        {"always; looks up Tesing", std::nullopt, std::nullopt, T::Always, "()", {}, "Tesing"},
        {"-", std::nullopt, std::nullopt, T::None, "()", {}, ""},
        {std::string(16, '(') + "a = 1" + std::string(16, ')'), std::nullopt, std::nullopt, T::Variables,
         std::string(17, '(') + "$0 0 1" + std::string(17, ')'), {"a"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FlowWhen when = RowWithWhen(c.text).when;
        EXPECT_EQ(when.domain, c.domain);
        EXPECT_EQ(when.toggle, c.toggle);
        EXPECT_EQ(when.test, c.test);
        EXPECT_EQ(Shape(when.expr), c.shape);
        EXPECT_EQ(when.variables, c.variables);
        EXPECT_EQ(when.lookedUp, c.lookedUp);
    }
}

TEST(FlowRowParser, GroupsNestWithTheirLabels) {
    // The adjacent literals form one cell. Groups are separated by "; " like steps, and a group
    // may hold both steps and further groups.
    const FlowRow row = RowWithSteps(
        "Select head \"Map_General\", name T511, desc T512(10), options [T501, T509]; "
        "[\"case 0\": Reward \"10,73,20\"]; "
        "[T509: Submit title T513(10), cost \"5,3,10\"; [T514(10): OccupyDomain 1]; [T515(10): Break]]; "
        "[T516(300,7): Break]");
    // One Select step and three groups at the top level. The two groups inside T509 belong to that
    // group and must not be counted here. The check is fatal because the lines below index the
    // list.
    ASSERT_EQ(row.steps.size(), 4u);
    EXPECT_EQ(row.steps[0].step.builder, FlowBuilder::Select);
    ASSERT_TRUE(row.steps[1].group);
    // A quoted label is a literal text, whereas the T labels below become language texts with
    // their arguments.
    EXPECT_EQ(row.steps[1].label, FlowText::Literal("case 0"));
    ASSERT_EQ(row.steps[1].items.size(), 1u);
    EXPECT_EQ(row.steps[1].items[0].step.builder, FlowBuilder::Reward);

    const FlowRowItem& outer = row.steps[2];
    ASSERT_TRUE(outer.group);
    EXPECT_EQ(outer.label, FlowText::Lang(509));
    // The Submit step comes first and its two result groups follow as siblings, so source order is
    // kept across steps and groups alike.
    ASSERT_EQ(outer.items.size(), 3u);
    EXPECT_EQ(outer.items[0].step.builder, FlowBuilder::Submit);
    ASSERT_TRUE(outer.items[1].group);
    EXPECT_EQ(outer.items[1].label, FlowText::Lang(514, {10}));
    ASSERT_EQ(outer.items[1].items.size(), 1u);
    EXPECT_EQ(outer.items[1].items[0].step.builder, FlowBuilder::OccupyDomain);
    EXPECT_EQ(outer.items[1].items[0].step.args[0].number, 1);
    EXPECT_EQ(outer.items[2].label, FlowText::Lang(515, {10}));
    EXPECT_EQ(outer.items[2].items[0].step.builder, FlowBuilder::Break);
    EXPECT_EQ(row.steps[3].label, FlowText::Lang(516, {300, 7}));
}

TEST(FlowRowParser, RefusalsNameFileLineCellAndWhatWasExpected) {
    // Ends just before the Steps cell, so each of the first cases appends only the text that is
    // refused.
    const std::string row = "1104001 | 1 | cfg 1 | Touch | 5 | - | ";
    struct Case {
        std::string line;
        std::string message;
    };
    // The quoted find is a whole word where a value was expected, but a single character where
    // punctuation or an end was. "Break Break" stops at the space and "Break;Break" at the
    // semicolon, because the separator is "; " with its space. "Break]" gets a different message:
    // a bracket may end a step, but at the top level there is no group for it to close. The number
    // 2147483648 is one above the largest signed 32-bit value.
    const std::vector<Case> cases = {
        {row + "ShowDialogs 1", "rows.inc:7: Steps cell: expected a builder name, found \"ShowDialogs\""},
        {row + "Teleport 105",
         "rows.inc:7: Steps cell: expected a tile \"r_c\" as Teleport's tileId (argument 2 of 2), found the end of the "
         "cell"},
        {row + "Teleport 105 2-23",
         "rows.inc:7: Steps cell: expected a tile \"r_c\" as Teleport's tileId (argument 2 of 2), found \"2-23\""},
        {row + "Switch E",
         "rows.inc:7: Steps cell: expected a toggle as Switch's toggle (argument 1 of 1) (A, B, C, D), found \"E\""},
        {row + "ShowNPCEmotion #self Angry 2",
         "rows.inc:7: Steps cell: expected an emotion as ShowNPCEmotion's emotion (argument 2 of 3) (None, "
         "Surprised, Doubt, Pleasure, Motivated, Anger, Sweat, Hesitate, Silence, Inspiration, Asleep), found "
         "\"Angry\""},
        {row + "[T509: Break", "rows.inc:7: Steps cell: expected \"]\" closing the group T509, found the end of the cell"},
        {row + "[T509 Break]", "rows.inc:7: Steps cell: expected \": \" after the group's label, found \" \""},
        {row + "Select head \"#self\", name T1, desc T2, options [T3] x",
         "rows.inc:7: Steps cell: expected the end of the Select step, found \" \""},
        {row + "Break Break", "rows.inc:7: Steps cell: expected the end of the Break step, found \" \""},
        {row + "Break;Break", "rows.inc:7: Steps cell: expected the end of the Break step, found \";\""},
        {row + "Break]", "rows.inc:7: Steps cell: expected \"; \" between steps, found \"]\""},
        {row + "Forward MainCityView {}",
         "rows.inc:7: Steps cell: expected a view class as Forward's view (argument 1 of 2) (ShopView, "
         "EndlessCaveSceneCtrl), found \"MainCityView\""},
        {"1104001 | 1 | cfg 1 | Touchy | 5 | - | -",
         "rows.inc:7: Trigger cell: expected a trigger (None, Click, Target, Touch, Auto, AutoOnce, Obstacle), found "
         "\"Touchy\""},
        {"1104001 | 1 | cfg 1 | Touch | 5x | - | -", "rows.inc:7: UI cell: expected a decimal ui value, found \"5x\""},
        {"1104001 | 1 | cfg 1 | Touch | 5 terrian | - | -",
         "rows.inc:7: UI cell: expected \" terrain\", \" light\" or the end of the cell, found \" \""},
        {"110500 | 1 | cfg 1 | Touch | 5 | - | -",
         "rows.inc:7: Key cell: expected \"\" or a seven-digit key, found \"110500\""},
        {"1104001 | 0 | cfg 1 | Touch | 5 | - | -",
         "rows.inc:7: # cell: expected the row's place in its key, from 1, found \"0\""},
        {"1104001 | 1 | cfg x | Touch | 5 | - | -", "rows.inc:7: Look cell: expected a configuration sort, found \"x\""},
        {"1104001 | 1 | cfg 1 | Touch | 5 | a = 1 and b = 2 or c = 3 | -",
         "rows.inc:7: When cell: expected one join throughout (all \"and\" or all \"or\"; brackets for both), found "
         "\" \""},
        {"1104001 | 1 | cfg 1 | Touch | 5 | a = 1 and b = 2 and c = 3 and d = 4 | -",
         "rows.inc:7: When cell: expected at most three comparisons, found \"d\""},
        {"1104001 | 1 | cfg 1 | Touch | 5 | a == 1 | -", "rows.inc:7: When cell: expected \" \" after the comparison, found \"=\""},
        // Nesting is bounded: a few thousand brackets would otherwise overflow the stack.
        {"1104001 | 1 | cfg 1 | Touch | 5 | " + std::string(5000, '(') + "a = 1" + std::string(5000, ')') + " | -",
         "rows.inc:7: When cell: expected brackets nested at most 16 deep, found \"(\""},
        {"1104001 | 1 | cfg 1 | Touch | 5 | " + std::string(17, '(') + "a = 1" + std::string(17, ')') + " | -",
         "rows.inc:7: When cell: expected brackets nested at most 16 deep, found \"(\""},
        {"1104001 | 1 | cfg 1 | Touch | 5 | a = 2147483648 | -",
         "rows.inc:7: When cell: expected a signed 32-bit integer, found \"2147483648\""},
        {"1104001 | 1 | cfg 1 | Touch | 5 | domain 3 | -",
         "rows.inc:7: When cell: expected a domain state (0, 1, 2), found \"3\""},
        {"1104001 | 1 | cfg 1 | Touch | 5 | a = 1; looks up a | -",
         "rows.inc:7: When cell: expected a variable the test does not read, found the end of the cell"},
        {"1104001 | 1 | cfg 1 | Touch | 5 | -", "rows.inc:7: row cell: expected seven cells joined by \" | \" (6 cells), "
                                                 "found \"1104001\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            ParseFlowRow(c.line, kFile, 7);
            // Reached only when the row parses. Without it, a row that is wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const eng::FormatError& e) {
            // Compares the full message, so any change of wording, place or quoted text must be
            // made in the table as well. An exception of another type is not caught here and fails
            // the test through the framework.
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// Feeds the files, given as name and text, to one reader in order and returns the first refusal,
// or an empty string if there is none. Sharing the reader is what lets a key from one file clash
// with a later one.
std::string ReadError(const std::vector<std::pair<std::string, std::string>>& files) {
    FlowRowReader reader;
    try {
        for (const auto& [name, text] : files) reader.Read(text, name);
    } catch (const eng::FormatError& e) {
        return e.message();
    }
    return "";
}

TEST(FlowRowReader, KeysRunInOrderAndNeverComeBack) {
    // Each row carries its own newline, so the texts below can be built by joining them in any
    // order.
    const std::string a1 = "1104001 | 1 | cfg 1 | Touch | 5 | - | -\n";
    const std::string a2 = "1104001 | 2 | cfg 2 | Touch | 5 | - | -\n";
    const std::string b1 = "1104002 | 1 | cfg 1 | Touch | 5 | - | -\n";

    FlowRowReader reader;
    // Blank lines, "#" lines and lines of spaces give no rows but still count. Three lines precede
    // the first row, which is therefore at 4; the spaces take 6, and the row of the second key
    // lands on 7.
    reader.Read("\n# A title\n\n" + a1 + a2 + "   \n" + b1, "a.inc");
    ASSERT_EQ(reader.rows().size(), 3u);
    EXPECT_EQ(reader.rows()[0].line, 4);
    EXPECT_EQ(reader.rows()[1].index, 2);
    EXPECT_EQ(reader.rows()[2].key, "1104002");
    EXPECT_EQ(reader.rows()[2].line, 7);

    // Numbering within a key starts at 1 and rises by one, so starting at 2 is refused, and so is
    // repeating 1 in the next case, where 2 was due.
    EXPECT_EQ(ReadError({{"a.inc", a2 + a1}}), "a.inc:1: # cell: expected # 1 of key 1104001, found 2");
    EXPECT_EQ(ReadError({{"a.inc", a1 + a1}}), "a.inc:2: # cell: expected # 2 of key 1104001, found 1");
    // The row itself is well formed and numbered 1; it is refused because another key came
    // between. The message also names where the key's first row stood, not its latest one.
    EXPECT_EQ(ReadError({{"a.inc", a1 + b1 + a1}}),
              "a.inc:3: Key cell: key 1104001 comes back after other keys (its rows began at a.inc:1)");
    // Across files too: the registry stores each key once.
    EXPECT_EQ(ReadError({{"a.inc", "\n" + a1 + a2}, {"b.inc", b1 + a1}}),
              "b.inc:2: Key cell: key 1104001 comes back after other keys (its rows began at a.inc:2)");
    // A fault inside a cell must carry the reader's own count. The leading blank line puts the bad
    // row at 3, which shows that the position reaches the row parser.
    EXPECT_EQ(ReadError({{"a.inc", "\n" + a1 + "1104001 | 2 | cfg 2 | Touch | 5 | - | Teleport 105\n"}}),
              "a.inc:3: Steps cell: expected a tile \"r_c\" as Teleport's tileId (argument 2 of 2), found the end of the "
              "cell");
}

TEST(FlowRowPrinter, CanonicalRowsComeBackByteForByte) {
    // Rows of the table as they stand, irregular ones among them.
    const std::vector<std::string> rows = {
        "\"\" | 1 | cfg 1 | Click | 0 | resources195_1 = 0 | ShowDialog \"\"",
        "\"\" | 2 | cfg 2 | Click | 17 | resources195_1 = 5 | ShowDialog \"\"; WinBattle \"\"; ShowDialog \"\"; SetValue resources195_1 10",
        "1102014 | 1 | cfg 1 | Target | 1 | other1_yunyou = 0 | Forward ShopView {shopId: \"1\"}",
        "1102015 | 1 | cfg 1 | Touch | 17 | other102_12 = 11020 | Select head \"#self\", name \"#self\", desc T634, options [T633, T632, T631, T630]; [T630: Submit title T635, cost \"5,14,100,5,15,100\"; [T636: Random 17]; [T637: Break]]; [\"case 0\": Reward \"10,73,20\"]; [\"case 1\": Reward \"10,74,20\"]; [\"case 2\": Reward \"10,73,50\"]; [\"case 3\": Reward \"10,73,30\"]; [\"case 4\": Reward \"10,74,30\"]; [\"case 5\": Reward \"10,73,50\"]; [\"case 6\": Reward \"10,73,40\"]; [\"case 7\": Reward \"10,74,40\"]; [\"case 8\": Reward \"10,75,10\"]; [\"case 9\": Reward \"10,75,20\"]; [\"case 10\": Reward \"10,76,20\"]; [\"case 11\": Reward \"10,77,20\"]; [\"case 12\": Reward \"10,78,20\"]; [\"case 13\": Reward \"5,1,100\"]; [\"case 14\": Reward \"5,1,100\"]; [\"case 15\": Reward \"5,1,200\"]; [\"case 16\": Reward \"5,1,500\"]; [T637: Break]; [T631: ShowDialog 1021023; Break]; [T632: ShowDialog 1021024; Break]; [T633: Break]",
        "1102017 | 1 | cfg 1 | Target | 9 | other102_11 = 11010 and other102_12 = 0 | ShowDialog 1021019; MissionNext other102_1; SetValue other102_12 11010",
        "1102017 | 2 | cfg 2 | Target | 33 | other194_11 <= 11069 and other102_12 = 11010 | ShowDialog 1021020; MissionNext other102_1",
        "1102017 | 3 | cfg 3 | Target | 17 | other194_11 = 11070 and other102_12 = 11010 | Select head \"Npc_Grandpa\", name T620, desc T621(100,2000), options [T619, T618]; [T618: Submit title T625, cost \"5,2,2000,5,3,100,11,24,1\"; [T626: ShowDialog 1021021; SetValue other102_12 11020]; [T627: ShowDialog 1021022; Break]]; [T627: ShowDialog 1021022; Break]; [T619: Break]; MissionNext other102_1",
        "1102017 | 4 | cfg 4 | Target | 1 | other102_12 = 11020 | ShowDialog 1021025",
        "1104016 | 1 | cfg 1 | Touch | 9 | other104_11 = 0 | ShowDialog 1042001; MissionNext other104_1; SetValue other104_11 11010",
        "1104016 | 2 | cfg 2 | Touch | 17 | other104_11 = 11010 | Select head \"#self\", name \"#self\", desc T640(2000), options [T638, T639]; [T638: Submit title T641(2000), cost \"5,3,2000\"; [T642(2000): ShowDialog 1042002; SetValue other104_11 11020]; [T643(2000): ShowDialog 1042003; Break]]; [T643(2000): ShowDialog 1042003; Break]; [T639: Break]; MissionNext other104_1",
        "1104022 | 1 | cfg 1 | Target | 1 | taohua1_2 <= 10 and taohua1_2_2 = 0 | Random 2; [\"case 0\": ShowDialog 51040105]; [\"case 1\": ShowDialog 51040106]",
        "1104022 | 2 | cfg 2 | Target | 17 | taohua1_2 = 10 and taohua1_2_2 = 5 | ShowDialog 51040901; MissionNext taohua1_2; SetValue taohua1_2_2 10",
        "1104022 | 3 | cfg 3 | Target | 33 | taohua1_2_2 = 10 and resources1_1 <= 4 and resources1_2 < 5 | ShowDialog 51041001",
        "1104022 | 4 | cfg 4 | Target | 17 | taohua1_2_2 = 10 and resources1_1 = 5 and resources1_2 = 5 | ShowDialog 51041101; Submit title T599, cost \"11,2,1,11,3,1\"; [T600: ShowDialog 51041102; Reward \"5,8,1\"; ShowDialog 51041103; MissionNext taohua1_2; SetValue taohua1_2_2 15]; [T601: Break]",
        "1105001 | 1 | cfg 1 | Touch | 5 | main1_6 = 0 | ShowNPCEmotion #self Doubt 2; ShowDialog 1050101; WinBattle 10501; ShowDialog 1050103; MissionNext main; SetValue main1_6 5",
        "1110030 | 1 | cfg 1 | Touch | 17 | hero1_1 = 0 | ShowDialog 1102101; Select head \"Npc_1019\", name T611, desc T612, options [T614, T613]; [T613: ShowDialog 1102102; SetValue hero1_1 5]; [T614: SetValue hero1_1 30]; MissionNext hero1_1",
        "1110030 | 2 | cfg 2 | Touch | 17 | hero1_1 = 5 | Select head \"Npc_1019\", name T611, desc T615, options [T614, T613]; [T613: ShowDialog 1102103; WinBattle 11009; ShowDialog 1102099; Reward \"1,13,1\"; SetValue hero1_1 10]; [T614: ShowDialog 1102104; SetValue hero1_1 15]",
        "1110030 | 3 | cfg 3 | Touch | 17 | hero1_1 = 15 | Select head \"Npc_1019\", name T611, desc T616, options [T614, T613]; [T613: ShowDialog 1102105; WinBattle 11009; ShowDialog 1102099; Reward \"1,13,1\"; SetValue hero1_1 20]; [T614: ShowDialog 1102106; ShowDialog 1102099; Reward \"1,13,1\"; SetValue hero1_1 25]",
        "1110030 | 4 | cfg 4 | Touch | 17 | hero1_1 = 30 | Select head \"Npc_1019\", name T611, desc T617, options [T614, T613]; [T613: ShowDialog 1102108; SetValue hero1_1 35]; [T614: ShowDialog 1102107; ShowDialog 1102099; Reward \"1,13,1\"; SetValue hero1_1 40]",
        "1110030 | 5 | cfg 5 | Touch | 17 | hero1_1 = 35 | Select head \"Npc_1019\", name T611, desc T616, options [T614, T613]; [T613: ShowDialog 1102110; WinBattle 11009; ShowDialog 1102099; Reward \"1,13,1\"; SetValue hero1_1 45]; [T614: ShowDialog 1102109; ShowDialog 1102099; Reward \"1,13,1\"; SetValue hero1_1 50]",
        "1195998 | 1 | cfg 1 | Touch | 1 | main1_5 < 15 | ShowAlert T648",
        "1195998 | 2 | cfg 2 | Touch | 1 | main1_5 > 14 | EnterBattle 10098",
        "2101201 | 1 | id 2101201; name T508; image \"Building/Map_GoldMine_gj_hf\" | Click | 129 terrain | domain 0 | Select head \"Map_General\", name T511, desc T512(10), options [T501, T509]; [T509: Submit title T513(10), cost \"5,3,10\"; [T514(10): OccupyDomain 1]; [T515(10): Break]]; [T516(300): Break]; [T517: Break]",
        "2104041 | 1 | id 2104041; name T542; image \"Building/Map_paddy_gj_hf\" | Click | 9 terrain | domain 0 and toggle A | OccupyDomain 6; Switch B",
        "2104041 | 2 | id 2104041; name T542; image \"Building/Map_paddy\" | Click | 257 terrain | domain 1 and toggle B | ShowDispatchDialog",
        "2195401 | 1 | id 2195401; name T507; image \"Building/Map_BeaconTower_gj_hf\" | Touch | 5 | domain 0 and main1_1 = 30 | WinBattle 10007; OccupyDomain 4; ShowDialog 1000902; MissionNext main; SetValue main1_1 45",
        "2195401 | 2 | id 2195401; name T507; image \"Building/Map_BeaconTower\" | Touch | 257 | domain 1 | ShowDispatchDialog",
        "2195401 | 3 | id 2195401; name T507; image \"Building/Map_BeaconTower\" | Touch | 513 | domain 2 | ShowDomainDialog",
        "3196003 | 1 | cfg 1 | Touch | 1 | (robot1_2 = 0 or robot1_3 = 0) | ShowDialog 51960701",
        "3405001 | 1 | cfg 1 | None | 1 terrain light | always; looks up Tesing | -",
        "4104003 | 1 | cfg 1 | None | 1 | other104_11 < 11020 | -",
        "4104003 | 2 | cfg 2 | Target | 1 | other104_11 = 11020 | ShowDialog 1042005",
        "4104003 | 3 | cfg 3 | Touch | 9 | other104_11 > 11029 | Forward EndlessCaveSceneCtrl {showPlayerAnim: true}",
        "4195001 | 1 | cfg 1 | Touch | 1 | main1_1 = 50 | ShowDialog 1950803; NameGuidance; ShowDialog 1950804; MissionNext main; SetValue main1_1 55; Teleport 101 10_2",
        "4195001 | 2 | cfg 1 | Touch | 1 | main1_1 = 55 | Teleport 101 10_2",
        "4195001 | 3 | cfg 2 | Touch | 1 | main1_1 < 50 | ShowAlert T644",
        // Forms the table's rows leave out: a light marker, a bracket joined by "and",
        // the lowest constant, a fractional duration, a text with two arguments, a flag parameter.
        "1104022 | 5 | cfg 3 | None | 0 terrain light | (robot1_2 = 0 or robot1_3 = 0) and robot1_1 >= -2147483648; "
        "looks up Tesing | ShowNPCEmotion #current Silence 2.5; ShowAlert T599(1,2); Forward ShopView {shopId: \"6\", "
        "a: false}",
    };
    // Each row is parsed alone, so the reader's rules on key order and numbering do not apply, and
    // the list may start a key at any number.
    for (const std::string& line : rows) {
        SCOPED_TRACE(line);
        // Printing must restore quotes, separators and number forms exactly: a duration of 2 comes
        // back as 2 and 2.5 as 2.5, not with six decimals. File and line are not part of the
        // printed row. An error made alike in parser and printer would cancel out here, so the
        // field checks above are still needed.
        EXPECT_EQ(PrintFlowRow(ParseFlowRow(line, kFile, 1)), line);
    }
}

}  // namespace
