// The built-in flow table: the template member by member, groups and texts,
// the registry and its cache, built flows read back into their rows, the
// sound forms of broken data, the integrity checks over every data file, the
// whole table's figures, and a key's flows excluding one another on every
// state the chains reach.
#include "modes/modules/DomainModule.h"
#include "tests/flow/table/flow_table_fixture.h"

namespace {

using testing_support::describe;
using namespace flow_table_testing;

// Throws on a wrong type or a null node, so a test stops with the step's key in the message
// instead of reading through a null pointer. The reference is valid only as long as the node
// lives.
template <class T>
const T& As(const std::shared_ptr<Node>& node) {
    auto* typed = dynamic_cast<const T*>(node.get());
    if (!typed) throw std::runtime_error("wrong kind " + (node ? node->key() : std::string("<none>")));
    return *typed;
}

// "<level> <step>" per node: code steps by their descriptor, groups by label.
std::vector<std::string> Levels(const Flow& flow) {
    std::vector<std::string> out;
    for (const auto& n : flow.nodes()) {
        std::string what = n->key();
        if (auto* c = dynamic_cast<const CustomNode*>(n.get()))
            what = c->info.builder == "GroupStart" ? "G\"" + c->info.args.at(0) + "\"" : c->info.builder;
        // Checked last so that a hand-in replaces its plain key with title and cost, which lets
        // one string comparison cover both.
        if (auto* s = dynamic_cast<const SubmitNode*>(n.get())) what = "Submit(" + s->title + ", " + s->resources + ")";
        out.push_back(std::to_string(n->level) + " " + what);
    }
    return out;
}

// Follows one row through the factory. Its parts are key, number within the key, look, trigger, ui
// value, condition and steps, and each is checked on the built flow.
TEST_F(FlowTableTest, TheTemplateMemberByMember) {
    auto flow = Build(
        "1105001 | 1 | cfg 1 | Touch | 5 | main1_6 = 0 | ShowNPCEmotion #self Doubt 2; ShowDialog 1050101; WinBattle "
        "10501; ShowDialog 1050103; MissionNext main; SetValue main1_6 5");
    EXPECT_EQ(flow->id, "1105001");
    // "cfg 1" takes name and image from the map-item row for this key and sort 1; they are not
    // written in the row itself.
    EXPECT_EQ(flow->name, "1105001/1");
    EXPECT_EQ(flow->image, "pic/1105001");
    EXPECT_EQ(flow->trigger, FlowTrigger::Touch);
    EXPECT_EQ(flow->ui, 5);
    EXPECT_FALSE(flow->terrian);
    EXPECT_FALSE(flow->light);
    EXPECT_EQ(flow->level, 0);
    ASSERT_EQ(flow->conditions.size(), 1u);
    // The cast gives null for another kind of condition, and the ASSERT stops the test before it
    // is used.
    auto* test = dynamic_cast<CustomCondition*>(flow->conditions[0].get());
    ASSERT_TRUE(test);
    EXPECT_TRUE(test->enable);
    EXPECT_EQ(test->flow, flow.get());
    EXPECT_TRUE(test->Check(nullptr));
    // The same condition object held while main1_6 was 0 and must turn false after this Set, so a
    // value copied at build time would fail here.
    FlowManager::GetValue("main1_6")->Set(5);
    EXPECT_FALSE(test->Check(nullptr)) << "the live value is read";

    const auto& nodes = flow->nodes();
    ASSERT_EQ(nodes.size(), 6u);
    for (const auto& n : nodes) EXPECT_EQ(n->level, 0);
    EXPECT_EQ(As<EmotionNode>(nodes[0]).id, "#self");
    EXPECT_EQ(As<EmotionNode>(nodes[0]).emotion, Emotion::Doubt);
    EXPECT_FLOAT_EQ(As<EmotionNode>(nodes[0]).duration, 2.0f);
    EXPECT_EQ(As<DialogNode>(nodes[1]).id, "1050101");
    // Nothing has run the flow yet, so the two lines must have been loaded by the factory.
    ASSERT_EQ(As<DialogNode>(nodes[1]).dialogs.size(), 2u) << "the lines are read at build time";
    EXPECT_EQ(As<DialogNode>(nodes[1]).dialogs[0].Content, "first");
    EXPECT_EQ(As<CustomNode>(nodes[2]).info.builder, "WinBattle");
    EXPECT_EQ(As<CustomNode>(nodes[2]).info.args, std::vector<std::string>{"10501"});
    EXPECT_EQ(As<DialogNode>(nodes[3]).id, "1050103");
    EXPECT_EQ(As<CustomNode>(nodes[4]).info.builder, "MissionNext");
    EXPECT_EQ(As<CustomNode>(nodes[4]).info.args, std::vector<std::string>{"main"});
    // The step refers to its variable by index, not by name, so the name has to be resolved while
    // the flow is built.
    EXPECT_EQ(As<ChangeValueNode>(nodes[5]).index, IndexOf("main1_6"));
    EXPECT_EQ(As<ChangeValueNode>(nodes[5]).value, 5);
}

// A row's groups are a tree, a flow's steps a flat list. The level on each node is what keeps the
// nesting, so these checks compare order and level together.
TEST_F(FlowTableTest, GroupsNestAndTextsResolveAtBuildTime) {
    auto mine = Build(
        "2101201 | 1 | id 2101201; name T508; image \"Building/Map_GoldMine_gj_hf\" | Click | 129 terrain | domain 0 | "
        "Select head \"Map_General\", name T511, desc T512(10), options [T501, T509]; [T509: Submit title T513(10), cost "
        "\"5,3,10\"; [T514(10): OccupyDomain 1]; [T515(10): Break]]; [T516(300): Break]; [T517: Break]");
    EXPECT_EQ(mine->id, "2101201");
    EXPECT_EQ(mine->name, "T508");
    EXPECT_EQ(mine->image, "Building/Map_GoldMine_gj_hf");
    EXPECT_EQ(mine->ui, 129);
    EXPECT_TRUE(mine->terrian);
    ASSERT_EQ(mine->conditions.size(), 1u);
    auto* domain = dynamic_cast<DomainCondition*>(mine->conditions[0].get());
    ASSERT_TRUE(domain);
    EXPECT_EQ(domain->state, DomainState::Ruins);
    // A group becomes a marker at its own level, followed by its contents one level deeper. T509
    // stands at 0, its Submit and the marker T514(10) at 1, and the OccupyDomain inside that at 2.
    EXPECT_EQ(Levels(*mine), (std::vector<std::string>{"0 选择", "0 G\"T509\"", "1 Submit(T513(10), 5,3,10)",
                                                        "1 G\"T514(10)\"", "2 占领建筑", "1 G\"T515(10)\"",
                                                        "2 其他", "0 G\"T516(300)\"", "1 其他", "0 G\"T517\"", "1 其他"}));
    const auto& select = As<SelectNode>(mine->nodes()[0]);
    EXPECT_EQ(select.head, "Map_General");
    EXPECT_EQ(select.name, "T511");
    EXPECT_EQ(select.desc, "T512(10)");
    ASSERT_EQ(select.options.size(), 2u);
    // The options hold resolved texts just as the group markers do, so the option T509 and the
    // marker T509 carry the same string.
    EXPECT_EQ(select.options[0].option, "T501");
    EXPECT_EQ(select.options[1].option, "T509");
    EXPECT_EQ(select.options[0].icon, "");
    EXPECT_TRUE(select.options[0].enable);
    EXPECT_EQ(mine->level, 0);

    std::string lottery =
        "1102015 | 1 | cfg 1 | Touch | 17 | other104_11 = 11020 | Select head \"#self\", name \"#self\", desc T634, "
        "options [T633, T632, T631, T630]; [T630: Submit title T635, cost \"5,14,100,5,15,100\"; [T636: Random 17]; "
        "[T637: Break]]";
    // As many rewards as Random draws cases, 17. Some occur twice, such as "10,73,50" for cases 2
    // and 5, so they are compared by position and not as a set.
    const std::vector<std::string> rewards = {"10,73,20", "10,74,20", "10,73,50", "10,73,30", "10,74,30", "10,73,50",
                                              "10,73,40", "10,74,40", "10,75,10", "10,75,20", "10,76,20", "10,77,20",
                                              "10,78,20", "5,1,100",  "5,1,100",  "5,1,200",  "5,1,500"};
    for (size_t k = 0; k < rewards.size(); ++k)
        lottery += "; [\"case " + std::to_string(k) + "\": Reward \"" + rewards[k] + "\"]";
    lottery += "; [T637: Break]";
    auto lots = Build(lottery);
    std::vector<std::string> cases;
    const auto& nodes = lots->nodes();
    // Each case marker at level 0 must have its Reward directly behind it. The at() and As calls
    // throw if the step is absent or of another kind.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (auto* g = dynamic_cast<const CustomNode*>(nodes[i].get());
            g && g->level == 0 && g->info.builder == "GroupStart" && g->info.args.at(0).rfind("case ", 0) == 0)
            cases.push_back(g->info.args.at(0) + " " + As<RewardNode>(nodes.at(i + 1)).rewards);
    ASSERT_EQ(cases.size(), 17u);
    for (size_t k = 0; k < rewards.size(); ++k) EXPECT_EQ(cases[k], "case " + std::to_string(k) + " " + rewards[k]);
    // Position 4 comes from the flattening: Select, marker T630, Submit, marker T636, Random. It
    // lies inside two groups, hence level 2.
    EXPECT_EQ(As<RandomNode>(nodes[4]).count, 17);
    EXPECT_EQ(nodes[4]->level, 2);

    auto cave = Build("4104003 | 3 | cfg 3 | Touch | 9 | other104_11 > 11029 | Forward EndlessCaveSceneCtrl "
                      "{showPlayerAnim: true}");
    const auto& forward = As<CustomNode>(cave->nodes().at(0));
    // Forward drops the ending of its target: EndlessCaveSceneCtrl becomes EndlessCave, and
    // ShopView below becomes Shop. The parameters travel as JSON text in the second argument.
    EXPECT_EQ(forward.info.builder, "Forward");
    EXPECT_EQ(forward.info.args.at(0), "EndlessCave");
    EXPECT_EQ(eng::json::parse(forward.info.args.at(1)), (eng::Json{{"showPlayerAnim", true}})) << "a bool";
    auto shop = Build("1102014 | 1 | cfg 1 | Target | 1 | other1_yunyou = 0 | Forward ShopView {shopId: \"1\"}");
    const auto& toShop = As<CustomNode>(shop->nodes().at(0));
    EXPECT_EQ(toShop.info.args.at(0), "Shop");
    // The quotes in the row decide the type: "1" stays a string and does not turn into a number,
    // while the bare true above became a bool.
    EXPECT_EQ(eng::json::parse(toShop.info.args.at(1)), (eng::Json{{"shopId", "1"}})) << "a text";
}

// Flows are built on the first request for a key and shared from then on. Clear drops both the
// flows and the variables behind them.
TEST_F(FlowTableTest, TheRegistryBuildsEachKeyOnceUntilAClear) {
    const auto counts = FlowManager::creatorCounts();
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), (std::pair<std::string, int>{"", 2}));

    auto empty = FlowManager::CreateFlows("");
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(empty[0]->name, "/1");
    EXPECT_EQ(Levels(*empty[1]), (std::vector<std::string>{"0 对话", "0 WinBattle", "0 对话", "0 变量操作"}));
    // Comparing the vectors compares the shared pointers, so equal here means the same objects and
    // not merely equal contents.
    EXPECT_EQ(FlowManager::CreateFlows(""), empty) << "the same objects for every caller";

    // An unknown key gives an empty list, and asking for it must not add an entry to the registry.
    EXPECT_TRUE(FlowManager::CreateFlows("1999999").empty());
    for (const auto& [key, n] : FlowManager::creatorCounts()) EXPECT_NE(key, "1999999");

    // Reaches the variables through the function object inside the last condition. target gives a
    // null pointer for any other callable, so the helper fits only flows whose last condition
    // holds a FlowRowTest.
    auto held = [](const Flow& flow) {
        return dynamic_cast<CustomCondition&>(*flow.conditions.back()).check.target<FlowRowTest>()->test->variables();
    };
    // Taken before the Clear, so that there is something to compare the rebuilt flows' variables
    // with.
    const auto before = held(*empty[0]);
    FlowManager::Clear();
    auto again = FlowManager::CreateFlows("");
    ASSERT_EQ(again.size(), 2u);
    // The old flows are still held by "empty", so a new flow cannot land at the same address and
    // make this comparison fail by chance.
    EXPECT_NE(again[0], empty[0]);
    EXPECT_NE(held(*again[0]).at(0), before.at(0)) << "new flows, new variables";
    EXPECT_EQ(held(*again[0]).at(0), held(*again[1]).at(0)) << "one variable per name across a key's flows";

    // One factory twice: distinct flows and steps over the same variables.
    const FlowRow row = Row("1110030 | 1 | cfg 1 | Touch | 17 | hero1_1 = 0 | ShowDialog 1102101; SetValue hero1_1 5");
    // make_flow is called directly and skips the registry's cache. That gives two separate flows,
    // while their variables still come from the shared store by name.
    auto a = make_flow(row);
    auto b = make_flow(row);
    EXPECT_NE(a, b);
    EXPECT_NE(a->nodes()[0], b->nodes()[0]);
    EXPECT_EQ(held(*a).at(0), held(*b).at(0));

    // Looked up only: the variable exists at 0 afterwards.
    make_flow(Row("3405001 | 1 | cfg 1 | None | 1 terrain light | always; looks up Tesing | -"));
    bool found = false;
    // Searches the existing variables instead of asking for one by name, which might itself create
    // it and hide a lookup that did not happen.
    for (const auto& v : FlowManager::variables()) found |= v->name == "Tesing" && v->value == 0;
    EXPECT_TRUE(found);

    // A SetValue keeps the index its variable had when built.
    auto hero = FlowManager::GetValue("hero1_1");
    // Changing the live variable to 42 must not reach the step, which took its index when it was
    // built.
    hero->index = 42;
    EXPECT_EQ(As<ChangeValueNode>(a->nodes()[1]).index, IndexOf("hero1_1"));
}

// Text is read into a row, the row built into a flow, and the flow described as text again.
// Whatever the factory drops or alters shows up as a difference from the line it came from.
TEST_F(FlowTableTest, BuiltFlowsReadBackIntoTheirRows) {
    // The lines cover different forms: configured and literal looks, domain and toggle tests,
    // comparisons joined by "and" and by "or", "always" with a lookup, and "-" for an empty
    // condition or an empty list of steps.
    const std::vector<std::string> rows = {
        "1105001 | 1 | cfg 1 | Touch | 5 | main1_6 = 0 | ShowNPCEmotion #self Doubt 2; ShowDialog 1050101; WinBattle "
        "10501; ShowDialog 1050103; MissionNext main; SetValue main1_6 5",
        "2101201 | 1 | id 2101201; name T508; image \"Building/Map_GoldMine_gj_hf\" | Click | 129 terrain | domain 0 | "
        "Select head \"Map_General\", name T511, desc T512(10), options [T501, T509]; [T509: Submit title T513(10), cost "
        "\"5,3,10\"; [T514(10): OccupyDomain 1]; [T515(10): Break]]; [T516(300): Break]; [T517: Break]",
        "2104041 | 1 | id 2104041; name T542; image \"Building/Map_paddy_gj_hf\" | Click | 9 terrain | domain 0 and toggle "
        "A | OccupyDomain 6; Switch B",
        "2104041 | 2 | id 2104041; name T542; image \"Building/Map_paddy\" | Click | 257 terrain | domain 1 and toggle B | "
        "ShowDispatchDialog",
        "2104041 | 3 | id 2104041; name T542; image \"Building/Map_paddy\" | Click | 513 terrain | domain 2 | "
        "ShowDomainDialog",
        "1102015 | 1 | cfg 1 | Touch | 17 | other104_11 = 11020 | Select head \"#self\", name \"#self\", desc T634, "
        "options [T633, T632]; [T630: Submit title T635, cost \"5,14,100\"; [T636: Random 17]; [T637: Break]]; "
        "[\"case 0\": Reward \"10,73,20\"]",
        "4104003 | 3 | cfg 3 | Touch | 9 | other104_11 > 11029 | Forward EndlessCaveSceneCtrl {showPlayerAnim: true}",
        "1102014 | 1 | cfg 1 | Target | 1 | other1_yunyou = 0 | Forward ShopView {shopId: \"1\"}",
        "4195001 | 1 | cfg 1 | Touch | 1 | main1_1 = 50 | ShowDialog 1950803; NameGuidance; MissionNext main; "
        "SetValue main1_1 55; Teleport 101 10_2",
        "4195001 | 3 | cfg 2 | Touch | 1 | main1_1 < 50 | ShowAlert T644",
        "1195998 | 2 | cfg 2 | Touch | 1 | main1_1 >= 14 | EnterBattle 10098; ShowOccupyAnim 105; UnlockFunction 41; "
        "ShowDynastyUnlock",
        "1104022 | 3 | cfg 3 | Target | 33 | taohua1_2_2 = 10 and robot1_2 <= 4 and robot1_3 < 5 | ShowNPCEmotion "
        "1104022 Anger 2",
        "1104022 | 4 | cfg 4 | Target | 1 | (robot1_2 = 0 or robot1_3 = 0) | -",
        "3405001 | 1 | cfg 1 | None | 1 terrain light | always; looks up Tesing | -",
        "1110030 | 1 | cfg 1 | Auto | 0 | - | Submit title T568(3000,150), cost \"5,2,3000,5,3,150\"",
    };
    for (const std::string& line : rows) {
        SCOPED_TRACE(line);
        const FlowRow row = Row(line);
        // Key and number are passed in from the row; the rest of the line has to be recovered from
        // the flow.
        EXPECT_EQ(describe(*make_flow(row), row.key, row.index), line);
    }
}

// The expected side is the printed row, not the text of the file. That the file itself is written
// in the printed form is checked in EveryDataFileKeepsTheTablesRules.
TEST_F(FlowTableTest, EveryRowOfTheDataFilesReadsBackFromItsFlow) {
    for (const FlowRow& row : BuiltinFlowRows()) {
        SCOPED_TRACE(row.file + ":" + std::to_string(row.line));
        EXPECT_EQ(describe(*make_flow(row), row.key, row.index), PrintFlowRow(row));
    }
}

// Each case compares or counts the logged errors exactly, so the capture is cleared between them.
// One broken row must give one error and still a usable flow.
TEST_F(FlowTableTest, BrokenDataIsLoggedAndTheFlowStillBuilds) {
    eng::LogCapture log;
    // No map-item row for the key and sort.
    auto flow = Build("1105009 | 1 | cfg 7 | Touch | 5 | - | -");
    // The id comes from the key and survives. Only the name and image, which depend on the missing
    // row, are left empty.
    EXPECT_EQ(flow->id, "1105009");
    EXPECT_EQ(flow->name, "");
    EXPECT_EQ(flow->image, "");
    EXPECT_EQ(log.texts(eng::LogLevel::Error), (std::vector<std::string>{
                                "built-in flow 1105009#1: no t_map_item_info row for key \"1105009\" and sort 7"}));
    log.clear();

    // A shipped text with a bad placeholder shows unformatted.
    auto alert = Build("1105001 | 1 | cfg 1 | Touch | 5 | - | ShowAlert T777(3)");
    // The text asks for argument number 2, but the row gives a single one, number 0. The step
    // keeps the raw text, placeholder included.
    EXPECT_EQ(As<AlertNode>(alert->nodes().at(0)).text, "买{2}");
    ASSERT_EQ(log.texts(eng::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.texts(eng::LogLevel::Error)[0].find("built-in flow 1105001#1: text 777 cannot be formatted"), std::string::npos)
        << log.texts(eng::LogLevel::Error)[0];
    log.clear();

    // A SetValue on a name the variable configuration lacks: built, and said.
    auto set = Build("1105001 | 1 | cfg 1 | Touch | 5 | - | SetValue nowhere1_1 5");
    // The step is kept with index -1 in place of a real one, so the number of steps in the flow
    // does not change.
    EXPECT_EQ(As<ChangeValueNode>(set->nodes().at(0)).index, -1);
    EXPECT_EQ(log.texts(eng::LogLevel::Error), (std::vector<std::string>{
                                "built-in flow 1105001#1: SetValue of variable \"nowhere1_1\", which the variable "
                                "configuration does not name: it reports index -1"}));
}

TEST_F(FlowTableTest, AFailingFactoryCostsItsUnitTheTableFlowsOnly) {
    // Puts a factory under a real key that throws as soon as the flows are asked for, which
    // happens when the unit gets its tag.
    FlowManager::register_creators("1105001", {[]() -> std::shared_ptr<Flow> { throw eng::FormatError("broken"); }});
    eng::LogCapture log;
    auto unit = TileUnit::Create(1);
    unit->tag("1105001");
    // The exception must stop at the tag. The unit ends up without flows and without the Npc type,
    // and the only trace is the logged error.
    EXPECT_FALSE(unit->custom);
    EXPECT_TRUE(unit->flows.empty());
    EXPECT_NE(unit->type, "Npc");
    ASSERT_FALSE(log.texts(eng::LogLevel::Error).empty());
    EXPECT_NE(log.texts(eng::LogLevel::Error)[0].find("built-in flows of tag \"1105001\" failed"), std::string::npos) << log.texts(eng::LogLevel::Error)[0];
    // Nothing was kept: the next unit asks again, and the read goes on.
    auto other = TileUnit::Create(2);
    other->tag("1");
    other->tag("");
    // These are the two flows of the empty key. They show that a failure under one key does not
    // hinder building another.
    EXPECT_EQ(other->flows.size(), 2u);
    EXPECT_EQ(other->type, "Npc");
}

// Every row of every data file present.
TEST_F(FlowTableTest, EveryDataFileKeepsTheTablesRules) {
    const std::vector<FlowRow>& rows = BuiltinFlowRows();
    ASSERT_FALSE(rows.empty());
    const std::vector<std::string>& names = TableVariables();
    ASSERT_EQ(names.size(), 58u);
    const std::set<std::string> known(names.begin(), names.end());
    // The table's keys in order with their numbers of flows; teleports and
    // emotions may name any of them, whether or not its file is present yet.
    std::vector<std::pair<std::string, int>> order;
    for (const std::string& line : Lines("key_order.txt")) {
        const size_t sp = line.rfind(' ');
        // Splits at the last space: the key stands before it and its number of flows after it. The
        // empty key is written as two quotes in the file and turned back into an empty string
        // here.
        order.emplace_back(line.substr(0, sp) == "\"\"" ? "" : line.substr(0, sp), std::stoi(line.substr(sp + 1)));
    }
    ASSERT_EQ(order.size(), 500u);
    std::set<std::string> keys;
    std::set<std::string> maps;
    for (const auto& [key, flows] : order) {
        keys.insert(key);
        // In a seven-digit key the second to fourth digits are the map: 1104022 gives 104. Going
        // through a number drops leading zeros, so the result compares with a teleport's plain map
        // number.
        if (key.size() == 7) maps.insert(std::to_string(std::stoi(key.substr(1, 3))));
    }
    // Each file present holds its part of the table whole.
    const std::map<std::string, std::pair<int, int>> figures = {{"00_empty_key.inc", {1, 2}},
                                                                 {"10_domain_buildings.inc", {46, 138}},
                                                                 {"20_side_chains.inc", {41, 96}},
                                                                 {"30_side_events_map104.inc", {55, 83}},
                                                                 {"40_chapters_105_110.inc", {71, 76}},
                                                                 {"50_chapters_201_206.inc", {71, 77}},
                                                                 {"60_chapters_207_211_111.inc", {72, 77}},
                                                                 {"70_chapters_112_123.inc", {143, 154}}};
    // Per file, first counts keys and second counts flows. The expected pairs add up to 500 keys
    // and 703 flows, the same totals as for the whole table.
    std::map<std::string, std::pair<int, int>> found;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& [k, f] = found[rows[i].file];
        ++f;
        // A key is counted where it differs from the row before, so the rows of one key must stand
        // together. A key that ran on into the next file would count for the first file only.
        if (i == 0 || rows[i - 1].key != rows[i].key) ++k;
    }
    for (const BuiltinFlowFile& file : BuiltinFlowFiles()) {
        // A data file without an entry in figures stops the test, so adding a file means adding
        // its two numbers above.
        ASSERT_TRUE(figures.count(std::string(file.name))) << file.name << " has no figures here";
        EXPECT_EQ(found[std::string(file.name)], figures.at(std::string(file.name))) << file.name;
    }
    // Every row stands in the one canonical form, as printed.
    std::map<std::pair<std::string, int>, const FlowRow*> byLine;
    // The pointers refer into the shared row list, which is not changed while the test runs. File
    // name and line together find the row that a line of text produced.
    for (const FlowRow& row : rows) byLine[{row.file, row.line}] = &row;
    for (const BuiltinFlowFile& file : BuiltinFlowFiles()) {
        const std::string text(file.text);
        int line = 0;
        // The loop also takes a last line that has no newline: find then gives npos, and min cuts
        // it to the end of the text. After that "at" is size + 1 and the loop ends.
        for (size_t at = 0; at <= text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            ++line;
            auto it = byLine.find({std::string(file.name), line});
            // Lines that produced no row are passed over. The others must match the printed form
            // character for character, so spacing and quoting count too.
            if (it != byLine.end()) {
                EXPECT_EQ(text.substr(at, end - at), PrintFlowRow(*it->second)) << file.name << ":" << line;
            }
            at = end + 1;
        }
    }
    // The five code steps, and the group markers.
    const std::set<std::string> codeSteps = {"WinBattle", "MissionNext", "ShowDomainDialog", "ShowDispatchDialog",
                                             "Forward", "GroupStart"};
    for (const FlowRow& row : rows) {
        const std::string where = row.file + ":" + std::to_string(row.line) + " " + row.key + "#" + std::to_string(row.index);
        SCOPED_TRACE(where);
        for (const std::string& v : row.when.variables) EXPECT_TRUE(known.count(v)) << v;
        if (!row.when.lookedUp.empty()) {
            EXPECT_TRUE(known.count(row.when.lookedUp)) << row.when.lookedUp;
        }
        // A std::function, because a lambda has no name by which to call itself. It descends into
        // groups at any depth, so steps inside nested choices are checked like those at the top.
        std::function<void(const std::vector<FlowRowItem>&)> walk = [&](const std::vector<FlowRowItem>& items) {
            for (const FlowRowItem& item : items) {
                if (item.group) {
                    walk(item.items);
                    continue;
                }
                const FlowStep& s = item.step;
                if (s.builder == FlowBuilder::SetValue) {
                    EXPECT_TRUE(known.count(s.args[0].text)) << s.args[0].text;
                }
                if (s.builder == FlowBuilder::Teleport) {
                    // The map number must occur in some key of the table, by the rule used to fill
                    // "maps" above.
                    EXPECT_TRUE(maps.count(s.args[0].text)) << "teleport to map " << s.args[0].text;
                    const std::string& tile = s.args[1].text;
                    const size_t sep = tile.find('_');
                    // A tile such as "10_2" splits into 10 and 2. Without the separator the
                    // numbers cannot be read, so the ASSERT leaves this call of walk before stoi
                    // runs.
                    ASSERT_NE(sep, std::string::npos);
                    EXPECT_GE(std::stoi(tile.substr(0, sep)), 0);
                    EXPECT_GE(std::stoi(tile.substr(sep + 1)), 0);
                }
                if (s.builder == FlowBuilder::ShowNPCEmotion) {
                    EXPECT_TRUE(s.args[0].text == "#self" || keys.count(s.args[0].text)) << s.args[0].text;
                }
            }
        };
        walk(row.steps);

        auto flow = make_flow(row);
        EXPECT_EQ(flow->level, 0);
        for (const auto& node : flow->nodes()) {
            // Code steps share one node type and are told apart by their builder name. The
            // remaining nodes are looked up by their own key, and that lookup must not throw.
            if (auto* code = dynamic_cast<const CustomNode*>(node.get())) {
                EXPECT_TRUE(codeSteps.count(code->info.builder)) << code->info.builder;
            } else {
                EXPECT_NO_THROW(ReflectFactory::GetType(node->key())) << node->key();
            }
        }
    }

    // The registered keys follow the table's order with their numbers of flows.
    size_t next = 0;
    for (const auto& entry : FlowManager::creatorCounts()) {
        while (next < order.size() && order[next].first != entry.first) ++next;
        ASSERT_LT(next, order.size()) << "key " << entry.first << " out of the table's order";
        EXPECT_EQ(entry.second, order[next].second) << "flows of key " << entry.first;
    }
}

// Two rows mix good and missing references. The expected list is exact, so a false report fails
// the test just as an overlooked one does.
TEST_F(FlowTableTest, TheReferenceCheckListsExactlyWhatIsMissing) {
    FlowRowReader reader;
    reader.Read("\n"
                "1105001 | 1 | cfg 1 | Touch | 5 | main1_6 = 0 | ShowDialog 1050101; WinBattle 10501; ShowDialog 1050199; "
                "WinBattle 10599; SetValue nowhere1_1 5\n"
                "1105099 | 1 | cfg 1 | Touch | 5 | missing1_1 = 0; looks up lost1_1 | ShowAlert T649; Select head "
                "\"#self\", name \"#self\", desc T650, options [T649, T651]\n",
                "check.inc");
    // The only variable configured is main1_6, so the other three names in the rows must all be
    // reported.
    GlobalValueConfig values;
    values.Read(eng::json::parse(R"({"values":[{"name":"main1_6"}]})"));
    // Dialogue 1050101 and battle 10501 exist and are not listed. T649 has its text, but the
    // second row has no group with that label, so it is reported as an option instead of as a
    // missing text.
    EXPECT_EQ(testing_support::BuiltinFlowTableCheck(ZRSqlite::inst(), values, reader.rows()),
              (std::vector<std::string>{"t_dialogue_pool 1050199", "t_adv_battle_info 10599", "variable nowhere1_1",
                                        "t_map_item_info 1105099 1", "variable missing1_1", "variable lost1_1",
                                        "t_language_map T650", "t_language_map T651", "option 1105099#1 T649"}));
}


// Counts over the whole table, every data file present.
struct TableFigures {
    // The maps use strings as keys even for numbers, such as "65" for a ui value, so one Counts
    // type serves for all the comparisons.
    std::map<std::string, int> keysByKind, flowsPerKey, builders, triggers, ui, looks, labels, shapes, atoms, formats;
    int steps = 0, groups = 0, depth = 0, terrain = 0, light = 0;
    // Both start from 0, so lowest changes only if a row compares with a negative value.
    int32_t lowest = 0, highest = 0;
    std::set<std::string> tested, written, lookedUp, sorts;
    std::map<int, std::set<size_t>> arities;  // text key -> its numbers of arguments

    // Quoted texts have no key and are left out. T634 adds only the size 0 to its arities, while
    // T513(10) adds the size 1 and also counts once in formats under "1".
    void Text(const FlowText& t) {
        if (t.literal) return;
        arities[t.key].insert(t.args.size());
        if (!t.args.empty()) ++formats[std::to_string(t.args.size())];
    }
    // Counts single comparisons and goes down into bracketed parts, which are not counted
    // themselves. Equality is split in two, because "= 0" also holds for a variable that has not
    // been set yet.
    void Expr(const FlowExpr& e) {
        for (const FlowExpr::Term& term : e.terms) {
            if (term.sub) {
                Expr(*term.sub);
                continue;
            }
            lowest = std::min(lowest, term.value);
            highest = std::max(highest, term.value);
            const std::string op = FlowCompareText(term.op);
            ++atoms[op == "=" ? (term.value == 0 ? "= 0" : "= N") : op];
        }
    }
    // True if the terms are joined by "or" at this level or inside any bracket below it.
    static bool HasOr(const FlowExpr& e) {
        if (e.any) return true;
        for (const FlowExpr::Term& term : e.terms)
            if (term.sub && HasOr(*term.sub)) return true;
        return false;
    }
    // The top list has level 0 and each group adds one. The depth is therefore the number of
    // groups around the deepest list, and 2 means a group within a group.
    void Items(const std::vector<FlowRowItem>& items, int level) {
        depth = std::max(depth, level);
        for (const FlowRowItem& item : items) {
            if (item.group) {
                ++groups;
                Text(item.label);
                // A label is filed by its number of arguments: T517 under T0, T514(10) under T1,
                // and a quoted "case 0" under quoted.
                ++labels[item.label.literal ? "quoted" : "T" + std::to_string(item.label.args.size())];
                Items(item.items, level + 1);
                continue;
            }
            ++steps;
            ++builders[FlowBuilderName(item.step.builder)];
            if (item.step.builder == FlowBuilder::SetValue) written.insert(item.step.args[0].text);
            for (const FlowArg& arg : item.step.args) {
                // Texts also occur as arguments of steps and in the options of a Select. Both go
                // through Text, so the totals cover them along with the labels.
                if (arg.kind == FlowArgKind::Text) Text(arg.label);
                for (const FlowText& o : arg.options) Text(o);
            }
        }
    }
    // Fills all the counts in one pass over the rows; only the flows per key have to wait until
    // the last row is known.
    explicit TableFigures(const std::vector<FlowRow>& rows) {
        std::map<std::string, int> perKey;
        for (const FlowRow& row : rows) {
            // The old count is 0 only at a key's first row, so each key enters its kind once
            // however many flows it has. The kind is the key's first character, or empty for the
            // empty key.
            if (!perKey[row.key]++) ++keysByKind[row.key.empty() ? "" : row.key.substr(0, 1)];
            ++triggers[FlowTriggerName(row.trigger)];
            ++ui[std::to_string(row.ui)];
            terrain += row.terrain;
            light += row.light;
            if (row.look.config) {
                ++looks["cfg"];
                sorts.insert(row.look.sort);
            } else {
                ++looks["literal"];
                // Only a literal look carries a name text in the row. A configured one gets its
                // name from the map-item table, so just its sort is noted.
                Text(row.look.name);
            }
            const FlowWhen& w = row.when;
            if (w.domain) ++shapes["domain"];
            if (w.toggle) ++shapes[std::string("toggle ") + (*w.toggle == ToggleValue::A ? "A" : "B")];
            if (w.test == FlowWhen::Test::Always) ++shapes["always"];
            if (w.test == FlowWhen::Test::Variables) {
                ++shapes["variables"];
                // A row with variables falls under "or" if there is one anywhere, otherwise under
                // its number of terms, such as "2-and". Domain and toggle are counted besides, so
                // the shapes add up to more than the rows.
                ++shapes[HasOr(w.expr) ? "or" : std::to_string(w.expr.terms.size()) + "-and"];
                Expr(w.expr);
                tested.insert(w.variables.begin(), w.variables.end());
            }
            if (!w.lookedUp.empty()) lookedUp.insert(w.lookedUp);
            Items(row.steps, 0);
        }
        // Turns the counts around: how many keys have one flow, how many have two, and so on.
        for (const auto& [key, flows] : perKey) ++flowsPerKey[std::to_string(flows)];
    }
};

// These are fixed totals for the shipped data, so a change to a data file is expected to change
// them. Several can be checked against each other, which helps to tell a wrong edit here from a
// wrong row.
TEST_F(FlowTableTest, TheWholeTableHasItsFigures) {
    const std::vector<FlowRow>& rows = BuiltinFlowRows();
    ASSERT_EQ(rows.size(), 703u);
    EXPECT_EQ(rows.front().key, "");
    EXPECT_EQ(rows.back().key, "1123010");
    const TableFigures f(rows);
    using Counts = std::map<std::string, int>;
    EXPECT_EQ(f.keysByKind, (Counts{{"", 1}, {"1", 355}, {"2", 46}, {"3", 21}, {"4", 73}, {"5", 3}, {"8", 1}}));
    // The same 703 rows seen by key: 384 + 2*50 + 3*58 + 4*4 + 5*2 + 6 + 13 = 703, and the keys
    // themselves add up to 500.
    EXPECT_EQ(f.flowsPerKey, (Counts{{"1", 384}, {"2", 50}, {"3", 58}, {"4", 4}, {"5", 2}, {"6", 1}, {"13", 1}}));
    EXPECT_EQ(FlowManager::creatorCounts().size(), 500u);
    EXPECT_EQ(f.steps, 2152);
    EXPECT_EQ(f.groups, 139);
    // 78 + 25 + 11 + 25 = 139, one label for each group.
    EXPECT_EQ(f.labels, (Counts{{"T0", 78}, {"T1", 25}, {"T2", 11}, {"quoted", 25}}));
    EXPECT_EQ(f.depth, 2);
    // The numbers add up to the 2152 steps above, so a step added to a row changes both places.
    EXPECT_EQ(f.builders,
              (Counts{{"ShowDialog", 480}, {"SetValue", 388},         {"MissionNext", 361},      {"WinBattle", 356},
                      {"ShowNPCEmotion", 85}, {"Teleport", 74},       {"Break", 52},             {"OccupyDomain", 46},
                      {"ShowDispatchDialog", 46}, {"ShowDomainDialog", 46}, {"Reward", 45},      {"Switch", 43},
                      {"ShowAlert", 34},     {"ShowOccupyAnim", 29},  {"Select", 28},            {"Submit", 21},
                      {"UnlockFunction", 7}, {"Random", 5},           {"Forward", 3},            {"NameGuidance", 1},
                      {"EnterBattle", 1},    {"ShowDynastyUnlock", 1}}));
    // The 138 literal looks equal the number of rows in the domain buildings file, and the counts
    // for terrain and domain below are 138 as well.
    EXPECT_EQ(f.looks, (Counts{{"cfg", 565}, {"literal", 138}}));
    std::set<std::string> sorts;
    for (int s = 1; s <= 13; ++s) sorts.insert(std::to_string(s));
    EXPECT_EQ(f.sorts, sorts);
    EXPECT_EQ(f.triggers, (Counts{{"None", 29}, {"Click", 137}, {"Target", 72}, {"Touch", 463}, {"Auto", 2}}));
    EXPECT_EQ(f.ui, (Counts{{"0", 11}, {"1", 172}, {"5", 310}, {"9", 21}, {"17", 38}, {"33", 15}, {"65", 31},
                            {"129", 13}, {"257", 46}, {"513", 46}}));
    EXPECT_EQ(f.terrain, 138);
    EXPECT_EQ(f.light, 3);
    // The four forms with variables, 467 + 51 + 3 + 2, make up the 523.
    EXPECT_EQ(f.shapes, (Counts{{"variables", 523}, {"1-and", 467}, {"2-and", 51}, {"3-and", 3}, {"or", 2},
                                {"always", 43}, {"domain", 138}, {"toggle A", 43}, {"toggle B", 1}}));
    EXPECT_EQ(f.atoms, (Counts{{"= N", 433}, {"= 0", 72}, {"<", 57}, {">", 12}, {"<=", 6}, {">=", 2}}));
    EXPECT_EQ(f.lowest, 0);
    EXPECT_EQ(f.highest, 313090);
    // Of the 58 names 57 are tested, and the one left is Tesing, which is only looked up. So each
    // variable that is written is also tested somewhere.
    EXPECT_EQ(f.tested.size(), 57u);
    EXPECT_EQ(f.written.size(), 50u);
    std::set<std::string> all = f.tested;
    all.insert(f.written.begin(), f.written.end());
    all.insert(f.lookedUp.begin(), f.lookedUp.end());
    EXPECT_EQ(all.size(), 58u);
    EXPECT_FALSE(f.tested.count("Tesing") || f.written.count("Tesing"));
    EXPECT_TRUE(f.lookedUp.count("Tesing"));
    // Every name of the shipped list is used, and none besides.
    const std::vector<std::string>& names = TableVariables();
    // Equality of the sets works both ways: a name in the list that no row uses fails just as a
    // name in a row that the list lacks.
    EXPECT_EQ(all, std::set<std::string>(names.begin(), names.end()));
    // The language texts, each always with the same number of arguments.
    EXPECT_EQ(f.arities.size(), 169u);
    // The map is sorted by text key, so its first and last entries are the lowest and highest keys
    // in use.
    EXPECT_EQ(f.arities.begin()->first, 501);
    EXPECT_EQ(f.arities.rbegin()->first, 790);
    // A set with one size means that all uses of the text pass the same number of arguments.
    for (const auto& [key, arity] : f.arities) EXPECT_EQ(arity.size(), 1u) << "T" << key;
    EXPECT_EQ(f.formats, (Counts{{"1", 45}, {"2", 20}}));

    // The registration order is the table's key list, line for line.
    std::vector<std::string> order, registered;
    for (const std::string& line : Lines("key_order.txt")) {
        const size_t sp = line.rfind(' ');
        order.push_back((line.substr(0, sp) == "\"\"" ? "" : line.substr(0, sp)) + " " + line.substr(sp + 1));
    }
    for (const auto& [key, flows] : FlowManager::creatorCounts()) registered.push_back(key + " " + std::to_string(flows));
    // Stricter than the walk in EveryDataFileKeepsTheTablesRules, which passes over keys that are
    // not registered. Here both lists must agree in length, order and counts.
    EXPECT_EQ(registered, order);
    const auto counts = FlowManager::creatorCounts();
    const std::map<std::string, int> flowsOf(counts.begin(), counts.end());
    // The two keys with the most flows, the single entries under 13 and 6 in flowsPerKey.
    EXPECT_EQ(flowsOf.at("1191001"), 13);
    EXPECT_EQ(flowsOf.at("1102013"), 6);
}

// Every way a row can run: each option of its choices, each case of its
// draws, its first payment made or refused; battles won (a lost one changes
// nothing).
std::vector<testing_support::FlowWalk> EveryRun(testing_support::FlowTableWalker& walker, const FlowRow& row) {
    using testing_support::FlowWalkScript;
    // First collects what could be chosen anywhere in the row, groups included, since the walker
    // takes its choices from a script prepared beforehand.
    std::vector<std::string> options;
    int cases = 0;
    bool submit = false;
    std::function<void(const std::vector<FlowRowItem>&)> scan = [&](const std::vector<FlowRowItem>& items) {
        for (const FlowRowItem& item : items) {
            if (item.group) {
                scan(item.items);
                continue;
            }
            if (item.step.builder == FlowBuilder::Select)
                for (const FlowText& o : item.step.args[3].options) options.push_back(PrintFlowText(o));
            // With several draws in a row the largest one decides how many case numbers are tried
            // for each of them.
            if (item.step.builder == FlowBuilder::Random) cases = std::max(cases, item.step.args[0].number);
            if (item.step.builder == FlowBuilder::Submit) submit = true;
        }
    };
    scan(row.steps);
    std::vector<testing_support::FlowWalk> out;
    // Finds the choices by trial. When the script is too short the walker throws, and the row is
    // run again from the start with the script longer by each possible choice. With options T501
    // and T509 the empty script fails first, then one run follows for each of them.
    std::function<void(FlowWalkScript)> run = [&](FlowWalkScript script) {
        try {
            out.push_back(walker.Run(row, script));
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            if (what.find("no option left") != std::string::npos) {
                for (const std::string& o : options) {
                    FlowWalkScript next = script;
                    next.options.push_back(o);
                    run(next);
                }
            } else if (what.find("no case left") != std::string::npos) {
                for (int c = 0; c < cases; ++c) {
                    FlowWalkScript next = script;
                    next.cases.push_back(c);
                    run(next);
                }
            } else if (what.find("offers no option") == std::string::npos) {
                // An option that the Select at this point does not offer belongs to another one,
                // and that attempt is dropped. An error of any other kind is passed on, so that a
                // broken row is not mistaken for a dead end.
                throw;
            }
        }
    };
    run({});
    // A second round with the first payment refused; options and draws are again found by trial,
    // because the script is extended and keeps its submits. Rows without a payment would only
    // repeat the first round.
    if (submit) run({.submits = {false}});
    return out;
}

// Table order never decides which flow a unit shows: from every variable at
// 0, on every state the table's own runs reach, the flows of a key exclude
// one another. Variables that no row ties together are walked apart.
TEST_F(FlowTableTest, TheFlowsOfAKeyExcludeOneAnotherOnEveryStateTheChainsReach) {
    // Not read again, but kept as a local so that what LoadModule returns lasts until the walk is
    // over.
    const auto domains = testing_support::LoadModule<DomainModule>();
    testing_support::FlowTableWalker walker;
    const std::vector<FlowRow>& rows = BuiltinFlowRows();
    // Variables a row reads or writes together belong to one chain.
    std::map<std::string, std::string> parent;
    // Finds the variable that stands for a chain. A name seen for the first time stands for
    // itself. On the way back each name is linked straight to the result, so after a to b to c, a
    // points to c.
    std::function<std::string(const std::string&)> root = [&](const std::string& v) {
        auto it = parent.find(v);
        if (it == parent.end()) return parent[v] = v;
        return it->second == v ? v : it->second = root(it->second);
    };
    // What a row tests and what it sets, kept by the row's address, which stays the same because
    // the list is not changed here.
    std::map<const FlowRow*, std::set<std::string>> touched;
    for (const FlowRow& row : rows) {
        std::set<std::string>& vars = touched[&row];
        vars.insert(row.when.variables.begin(), row.when.variables.end());
        std::function<void(const std::vector<FlowRowItem>&)> note = [&](const std::vector<FlowRowItem>& items) {
            for (const FlowRowItem& item : items) {
                if (item.group) note(item.items);
                else if (item.step.builder == FlowBuilder::SetValue) vars.insert(item.step.args[0].text);
            }
        };
        note(row.steps);
        // Joins all variables of the row to the first one's chain. If one row uses a and b and
        // another b and c, the shared b brings all three into one chain.
        for (const std::string& v : vars) parent[root(v)] = root(*vars.begin());
    }
    // Filled only after all rows have been joined, because the variable that stands for a chain
    // can still change until then. Rows without variables belong to no chain and are covered only
    // by the check at 0 below.
    std::map<std::string, std::vector<const FlowRow*>> rowsOf;  // by chain
    std::map<std::string, std::set<std::string>> keysOf;
    for (const FlowRow& row : rows)
        if (!touched[&row].empty()) {
            const std::string chain = root(*touched[&row].begin());
            rowsOf[chain].push_back(&row);
            keysOf[chain].insert(row.key);
        }
    std::vector<std::string> keys;
    for (const FlowRow& row : rows)
        if (keys.empty() || keys.back() != row.key) keys.push_back(row.key);
    // Takes in keys whose rows use no variables at all, which the walk over the chains does not
    // visit.
    for (const std::string& key : keys) {
        const auto open = walker.Open(key);
        EXPECT_LE(open.size(), 1u) << "key \"" << key << "\" with every variable at 0";
    }

    size_t states = 0;
    for (const auto& [chain, chainRows] : rowsOf) {
        using State = std::map<std::string, int32_t>;
        // A state lists only the variables that are not 0, so the empty map is the start. "seen"
        // keeps a state from being queued twice, which ends the walk where a chain leads back to
        // an earlier state.
        std::set<State> seen = {State{}};
        std::vector<State> queue = {State{}};
        while (!queue.empty()) {
            // Takes the newest state first. The order does not affect the result, since each state
            // that was queued is visited.
            const State state = queue.back();
            queue.pop_back();
            ++states;
            for (const auto& [v, value] : state) walker.Set(v, value);
            std::string where;
            for (const auto& [v, value] : state) where += " " + v + "=" + std::to_string(value);
            // Only keys with a row in this chain are opened, as the variables being set cannot
            // change the answer for the others.
            for (const std::string& key : keysOf[chain]) {
                const auto open = walker.Open(key);
                std::string both;
                for (const FlowRow* row : open) both += " #" + std::to_string(row->index);
                EXPECT_LE(open.size(), 1u) << "key " << key << " at" << where << ":" << both;
            }
            std::vector<State> next;
            for (const FlowRow* row : chainRows) {
                // Only the flow that the unit would show can run in this state. Running the others
                // would lead to states that cannot be reached.
                if (walker.Live(row->key) != row) continue;
                for (const testing_support::FlowWalk& walk : EveryRun(walker, *row)) {
                    // A run that did not finish contributes no following state.
                    if (!walk.completed) continue;
                    State after = state;
                    for (const std::string& effect : walk.effects)
                        if (effect.rfind("SetValue ", 0) == 0) {
                            // An effect reads "SetValue main1_6 5": the name starts after nine
                            // characters and ends at the last space, and the value follows. If a
                            // run sets a variable twice, the later effect overwrites the earlier
                            // one.
                            const size_t sp = effect.rfind(' ');
                            after[effect.substr(9, sp - 9)] = std::stoi(effect.substr(sp + 1));
                        }
                    next.push_back(after);
                }
            }
            // Has to come before the next state is taken. States leave out variables that are 0,
            // so a value left standing here would carry over into the next state, or into the next
            // chain.
            for (const auto& [v, value] : state) walker.Set(v, 0);
            for (State& s : next) {
                // Entries that were set back to 0 are removed, so that a state with main1_6 at 0
                // and one without it compare equal. Otherwise the same situation would be walked
                // more than once.
                for (auto it = s.begin(); it != s.end();) it = it->second == 0 ? s.erase(it) : std::next(it);
                if (seen.insert(s).second) queue.push_back(s);
            }
        }
    }
    // Each chain counts at least its starting state, so a larger total proves that at least one
    // run led on to a new one.
    EXPECT_GT(states, rowsOf.size()) << "the chains were walked";
}
}  // namespace
