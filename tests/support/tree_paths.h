#pragma once
// Files of the source and build trees the tests read. Their absolute paths are
// compiled into one unit the build writes (tree_paths.cpp in the build
// folder), not given to every unit on its command line, so no other object,
// nor its compiler-cache entry, depends on where the clone is.

namespace testing_support::tree_paths {
extern const char* const builtin_resources;     // the client's shipped built-in store
extern const char* const enter_game_fixture;    // tests/support/fixtures/enter_game.json
extern const char* const acceptance_golden;     // the battle acceptance's golden trace
extern const char* const corps_battle_expect;   // the corps battle's expectation
extern const char* const binding_skeletons;     // the generated binding skeleton templates
extern const char* const binding_catalogue;     // ui/bindings/catalogue.json
extern const char* const flow_table_testdata;   // flow/table/testdata: the table's key order and variable names
}  // namespace testing_support::tree_paths

#define ZR_BUILTIN_RESOURCES ::testing_support::tree_paths::builtin_resources
#define ZR_ENTER_GAME_FIXTURE ::testing_support::tree_paths::enter_game_fixture
#define ZR_ACCEPTANCE_GOLDEN ::testing_support::tree_paths::acceptance_golden
#define ZR_CORPS_BATTLE_EXPECT ::testing_support::tree_paths::corps_battle_expect
#define ZR_BINDING_SKELETONS ::testing_support::tree_paths::binding_skeletons
#define ZR_BINDING_CATALOGUE ::testing_support::tree_paths::binding_catalogue
#define ZR_FLOW_TABLE_TESTDATA ::testing_support::tree_paths::flow_table_testdata
