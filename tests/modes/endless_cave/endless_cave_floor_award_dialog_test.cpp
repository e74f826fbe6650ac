// The award book's floor award page against the local game server: one row
// per award-book entry, its range and lock, and the resources its floors add
// to those of the floors before.
#include "tests/modes/adventure/resource_fixture.h"

#include "modes/endless_cave/EndlessCaveFloorAwardDialog.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "player/AwardResItemCtrl.h"
#include "tests/support/cave_templates.h"
#include "tests/support/flow_templates.h"
#include "ui/bindings/generated/EndlessCave.h"

namespace {

using modes_testing::Rule;
using testing_support::Cells;
namespace tpl = testing_support::award_templates;
namespace floor_cmd = endless_cave_commands;

// Loads an award book and a campsite run into a fresh cave module, opens the award page, and reads
// back the rows it built. The page joins several tables: a book entry's floor selects a floor row,
// that row's rule selects a tile pool, and the pool's ids select resource awards. Load must finish
// before the page is shown, since the rows come from the book and the locks from the highest floor
// reached. Rows and Awards then turn the widgets into plain values for comparison.
Cells FloorRow(const char* id, const char* min, const char* max, const char* rule) {
    return {{"id", id}, {"minFloor", min}, {"maxFloor", max}, {"mapId", std::string("30") + id}, {"randomRuleId", rule}};
}

class CaveFloorAwardDialogTest : public modes_testing::ResourceFixture {
protected:
    // The tables are small enough to trace by hand. Book floor 2 leads to the range 1 to 5 and
    // pool R2, floor 3 to the range 6 to 10 and pool R3, and floor 9 to nothing, because the floor
    // rows stop at id 4.
    std::vector<testing_support::ConfigTable> MoreTables() override {
        using testing_support::ConfigTable;
        std::vector<Cells> bosses;
        for (int floor = 1; floor <= 10; ++floor)
            bosses.push_back({{"id", std::to_string(floor)}, {"floorNum", std::to_string(floor)}, {"bossId", ""}, {"isLoop", "0"}});
        std::vector<Cells> books;
        // These values are matched against the ids of the floor rows, not against their minFloor
        // to maxFloor ranges; otherwise 9 would fall within 6 to 10 and get a row.
        for (const char* floor : {"2", "3", "9"})
            books.push_back({{"id", floor}, {"floorNum", floor}, {"award", "5,2,1"}, {"showBig", "0"}});
        // R2 leaves just 10101 with something to show: 20101 has an empty award, 30101 has no
        // resource row, and 10201 has an award but is ruled out by its third character. In R3 the
        // repeated 10101 tests that an earlier pool cancels one occurrence and not the id as a
        // whole.
        return {ConfigTable::FromCells("t_endless_cave_floor_config",
                                       {FloorRow("1", "0", "0", "R1"), FloorRow("2", "1", "5", "R2"),
                                        FloorRow("3", "6", "10", "R3"), FloorRow("4", "11", "20", "R9")}),
                ConfigTable::FromCells("t_endless_cave_tile_rule",
                                       {{{"id", "R1"}, {"contentPool", ""}},
                                        // 70501, a third character other than 1, no award and no row: never listed.
                                        {{"id", "R2"}, {"contentPool", "10101,20101,70501,10201,30101"}},
                                        {{"id", "R3"}, {"contentPool", "10101,10101,40101,70501,10201"}}}),
                ConfigTable::FromCells("t_endless_cave_res", {{{"id", "10101"}, {"rarity", "0"}, {"award", "5,2,7"}},
                                                              {{"id", "20101"}, {"rarity", "0"}, {"award", ""}},
                                                              {{"id", "40101"}, {"rarity", "0"}, {"award", "5,3,4,5,2,9"}},
                                                              {{"id", "10201"}, {"rarity", "0"}, {"award", "5,2,1"}}}),
                ConfigTable::FromCells("t_endless_award_book", books),
                ConfigTable::FromCells("t_endless_boss", bosses),
                ConfigTable::FromCells("t_endless_battle_difficulty", {{{"id", "d1"}, {"floorNum", "1"}}})};
    }
    // Each test gets its own module, so no book or highest floor carries over from another.
    void SetUp() override {
        ResourceFixture::SetUp();
        cave_testing::WriteFloorAwardTemplates(store);
        testing_support::WriteMaskTemplate(store);
        cave = std::make_shared<EndlessCaveModule>();
        // Show takes no arguments, so the page has to find its data through the registered module.
        Modules::Add(EndlessCaveModule::Command, cave);
        // Drops whatever the set-up logged, leaving the warning about row 9 to be found among
        // later messages.
        log->clear();
    }
    // The award book read, and the run at the campsite with `highest` reached.
    void Load(int highest) {
        // One single-use answer per request. The three keys are the floors of the book table, and
        // the page is expected to list all three although none has been received.
        peer.reply_once(floor_cmd::kGetAwardReceivedRecord,
                        Rule(Rule::Kind::Now, "",
                             eng::Json{{"recordDic",
                                        {{"2", {{"isBossKilled", true}, {"isReceived", false}}},
                                         {"3", {{"isBossKilled", false}, {"isReceived", false}}},
                                         {"9", {{"isBossKilled", false}, {"isReceived", false}}}}}}));
        // The current floor stays 0 while the highest varies, so a row that is unlocked shows that
        // the lock goes by the highest floor reached.
        const eng::Json block{{"maxFloorNum", highest}, {"curFloorNum", 0},     {"isPlayerDead", false},
                              {"isNpcTipsFinished", true}, {"boxIsOpen", false}, {"bossIsKilled", false},
                              {"bossIsVisible", false},  {"reviveCount", 0},    {"clumpAwardList", eng::Json::array()}};
        peer.reply_once(floor_cmd::kGetPlayerEndlessCaveData, Rule(Rule::Kind::Now, "", eng::Json{{"playerEndlessCaveData", block}}));
        // Both requests run side by side and either may finish first, so completions are counted.
        // No failure callback is passed; a failed request shows as the wait running out.
        int done = 0;
        cave->GetEndlessCaveAwardBookData([&] { ++done; });
        cave->GetPlayerEndlessCaveData([&] { ++done; }, false);
        ASSERT_TRUE(pump_until([&] { return done == 2; }));
    }
    // Reads the member dialog, which must already be shown with its wrapper bound. The order is
    // that of the container, and the tests rely on it being the book's order.
    std::vector<std::shared_ptr<EndlessCaveFloorAwardInfoCtrl>> Rows() const {
        return Items<EndlessCaveFloorAwardInfoCtrl>(dialog->wrapper->GO_Container);
    }
    // Gives each item as a pair of resource id and count, and checks the item's scale on the way,
    // so a wrong scale fails the test that asked for the awards.
    static std::vector<std::pair<int, int64_t>> Awards(const EndlessCaveFloorAwardInfoCtrl& row) {
        std::vector<std::pair<int, int64_t>> out;
        for (const auto& item : Items<AwardResItemCtrl>(row.wrapper->GO_AwardListContainer)) {
            EXPECT_EQ(item->gameObject->transform().local_scale(), (eng::Vec3{0.8f, 0.8f, 0}));
            out.emplace_back(item->data()->ResId, item->data()->Count);
        }
        return out;
    }

    std::shared_ptr<EndlessCaveModule> cave;
    std::shared_ptr<EndlessCaveFloorAwardDialogCtrl> dialog;
};

TEST_F(CaveFloorAwardDialogTest, EachEntryGetsARowOfTheResourcesItsFloorsAdd) {
    Load(4);
    dialog = EndlessCaveFloorAwardDialogCtrl::Show();
    ASSERT_TRUE(dialog && dialog->wrapper);
    ASSERT_TRUE(pump_until_frozen([&] { return dialog->shown(); }));
    ASSERT_TRUE(dialog->wrapper->Text_TitleText && dialog->wrapper->GO_Container);
    // The texts here are the language keys with an L in front, so "1 - 5L139" below is the range
    // followed directly by text 139.
    EXPECT_EQ(dialog->wrapper->Text_TitleText->text, "L143");
    EXPECT_EQ(dialog->wrapper->Text_ClickTipsText->text, "L144");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Runs over all rows before any is read in detail, so a missing binding ends the test with a
    // message instead of a null access.
    for (const auto& row : rows) ASSERT_TRUE(row->wrapper && row->wrapper->Text_FloorNum && row->wrapper->Image_LockImg);
    for (const auto& row : rows) EXPECT_EQ(row->rectTransform()->size_delta(), (eng::Vec2{0, 380}));

    // Floor 2 excludes nothing; its pool lists 10101 alone.
    EXPECT_EQ(rows[0]->floorNum, 2);
    EXPECT_EQ(rows[0]->wrapper->Text_FloorNum->text, "1 - 5L139");
    EXPECT_FALSE(rows[0]->wrapper->Image_LockImg->owner().active_self());
    // 10101 has the award "5,2,7", which is type 5, id 2 and count 7. A count of 8 or a second
    // entry would mean that 10201's "5,2,1" had slipped in.
    EXPECT_EQ(Awards(*rows[0]), (std::vector<std::pair<int, int64_t>>{{2, 7}}));

    // Floor 3 loses the first 10101 to floor 2's pool, keeps the second.
    EXPECT_EQ(rows[1]->wrapper->Text_FloorNum->text, "6 - 10L139");
    EXPECT_TRUE(rows[1]->wrapper->Image_LockImg->owner().active_self()) << "4 is below 6";
    // The 10101 that remains gives 2x7 and 40101 gives 3x4. The 2x9 that 40101 also carries is
    // neither listed nor added to the 2x7.
    EXPECT_EQ(Awards(*rows[1]), (std::vector<std::pair<int, int64_t>>{{2, 7}, {3, 4}}));

    // Floor 9 has no configuration row: empty, warned, and the others filled.
    EXPECT_EQ(rows[2]->wrapper->Text_FloorNum->text, "text") << "the template's own";
    // A row that cannot be configured still takes its place in the list, so the count of three
    // holds and the rows before it are unaffected.
    EXPECT_TRUE(Awards(*rows[2]).empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "t_endless_cave_floor_config has no row 9"));
}

// Takes the edge of the range: the second row starts at floor 6, and reaching exactly 6 opens it,
// where 4 in the test above left it locked.
TEST_F(CaveFloorAwardDialogTest, ARowUnlocksAtItsFirstFloor) {
    Load(6);
    dialog = EndlessCaveFloorAwardDialogCtrl::Show();
    ASSERT_TRUE(dialog && dialog->wrapper);
    ASSERT_TRUE(pump_until_frozen([&] { return dialog->shown(); }));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[1]->wrapper->Image_LockImg->owner().active_self());
    dialog->Hide();
    // Either sign of the end is accepted, a cleared object reference or an object marked
    // destroyed.
    ASSERT_TRUE(pump_until_frozen([&] { return !dialog->gameObject || dialog->gameObject->destroyed(); }));
}

}  // namespace
