// The carnet against a local game server: the request of an era's maps, the
// passes drawn in map order with their times, the lines and stamps, the new
// pass's stamp and the close button, and the entries rebuilt at each showing.
#include <algorithm>

#include "cards/CardModule.h"
#include "engine/tween/ease.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "framework/ZRUtilTime.h"
#include "modes/CollectionDialogs.h"
#include "player/PlayerModel.h"
#include "player/PlayerModule.h"
#include "services/guidance/GuidanceConfigData.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/modes/adventure/resource_fixture.h"
#include "tests/support/carnet_templates.h"
#include "tests/support/flow_templates.h"
#include "ui/Dialogs.h"
#include "ui/bindings/UIWrapperBinding.h"
#include "ui/bindings/generated/Carnet.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UILabel.h"

namespace {

using testing_support::ConfigTable;
using modes_testing::Rule;
using Item = UIWrapper::UIWrapper_CarnetItem;

// A test sets the server's answer, shows the dialog, then reads the bound widgets back. The answer
// must be set first, because showing the dialog is what sends the request. The helpers that read
// through `wrapper` need a showing before them.
class CarnetDialogTest : public modes_testing::ResourceFixture {
protected:
    // The rows are deliberately unsorted, so table order (used by the request) and ascending order
    // (used for drawing) can be told apart. 301 sits in the middle to show that another era's row
    // is left out of the request.
    std::vector<ConfigTable> MoreTables() override {
        // Era 2 in table order 196, 190, 195, 301 (era 3), 197, 193, 200, 198.
        std::vector<ConfigTable> tables{
            Territories({{"196", "2", "m196", "yz196", "0", "2", "2"},
                         {"190", "2", "m190", "yz190", "0", "1", "3"},
                         {"195", "2", "m195", "yz195", "2", "0", "0"},
                         {"301", "3", "m301", "yz301", "0", "0", "0"},
                         {"197", "2", "m197", "yz197", "0", "7", "4"},
                         {"193", "2", "m193", "yz193", "0", "0", "0"},
                         {"200", "2", "m200", "yz200", "0", "0", "0"},
                         {"198", "2", "m198", "yz198", "0", "0", "0"}}),
            {"t_card_attribute", {"id", "name", "icon", "desc", "format"}, {}},
            {"t_card_star", {"star", "domain_addition", "level_limit"}, {}}};
        for (const char* table : {"t_card_job", "t_hero_break", "t_card_equip_mem_map", "t_card_equip_upstart",
                                  "t_up_start_VS_herolevel", "t_skill_mem_map", "t_skill_passive_mem_map",
                                  "t_card_pawn_mem_map", "t_pawn_break", "t_pawn_grow", "t_card_rarity"})
            tables.push_back({table, {"id"}, {}});
        return tables;
    }
    // Rows of (id, era, name, icon, icon_position, line1, line2); the other columns 0.
    static ConfigTable Territories(const std::vector<std::vector<std::string>>& rows) {
        // The full column list of the table; a row's cells are placed by column name, not by their
        // position in the short rows above.
        ConfigTable table{"t_territory_info",
                          {"id", "era", "name", "templateImg", "templatePosition", "netLineImg", "netLinePosition",
                           "mainLineArrow", "mainArrowTarget", "openLevel", "needOpenAdjacent", "borderOnTerriotry",
                           "advMapId", "cloudImg", "cloudPosition", "cloudSize", "cityImg", "cityPosition", "ownerForce",
                           "citySize", "mark", "level_limit", "icon", "icon_position", "line1", "line2"},
                          {}};
        const std::vector<std::string> given{"id", "era", "name", "icon", "icon_position", "line1", "line2"};
        for (const auto& r : rows) {
            std::vector<std::string> cells(table.columns.size(), "0");
            for (size_t i = 0; i < given.size(); ++i) {
                // Finds the column with the given name: r[3], the icon, lands in cell 22 and r[4]
                // in cell 23. A name in `given` that is missing from the columns would yield an
                // index past the end of `cells`, and a row needs all seven values.
                const auto at = std::find(table.columns.begin(), table.columns.end(), given[i]) - table.columns.begin();
                cells[static_cast<size_t>(at)] = r[i];
            }
            table.rows.push_back(std::move(cells));
        }
        return table;
    }
    // The base fixture goes first, since the templates are written into its store. The log is
    // cleared last, so a test's log checks don't see messages from the setup.
    void SetUp() override {
        ResourceFixture::SetUp();
        testing_support::LoadModule<CardModule>();
        testing_support::WriteCarnetTemplates(store);
        testing_support::WriteMaskTemplate(store);
        auto data = std::make_shared<PlayerData>();
        data->player_nickname = "旅人";
        Modules::PlayerModule()->data = data;
        dialog = Dialogs::CarnetDialog();
        log->clear();
    }

    // The id and flag are taken as JSON so that a test can send the wrong type. The default flag
    // is the text "1"; a number 1 does not count as passed.
    static eng::Json Pass(eng::Json id, int64_t time, eng::Json flag = "1") {
        return {{"mapId", std::move(id)}, {"flagState", std::move(flag)}, {"occupy_time", time}};
    }
    // The rule stays in force for later showings until another one replaces it, so a test may show
    // the dialog several times after one call.
    void Answer(eng::Json rst) {
        peer.reply(CarnetDialog::kOpenCmd, Rule(Rule::Kind::Now, "", eng::Json{{"rst", std::move(rst)}}));
    }
    // Shows (era, map, pass) and waits for the reply.
    void Show(int era, int map, bool pass) {
        const eng::rt::Args args{era, map, pass};
        UIUtils::ShowBlur(dialog, &args);
        step(3);
        // A failed assertion here returns from this helper only; the calling test carries on.
        ASSERT_TRUE(dialog->wrapper) << "the dialog's template is bound";
        Settle();
    }
    // Answers the `held` requests held so far, once the newest showing's has
    // arrived (`asked` in all).
    void ReleaseHeld(size_t asked, size_t held) {
        // `asked` counts every request of the test, including those answered at once, while `held`
        // counts just the waiting ones. ReleaseHeld(4, 1) therefore means three earlier showings
        // were answered directly and the fourth is waiting. The comparison is exact, so a surplus
        // request fails it.
        ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(CarnetDialog::kOpenCmd).size() == asked; }));
        peer.release_later(held);
    }
    void Hide() {
        dialog->Hide();
        step(2);
    }
    std::vector<std::shared_ptr<Item>> Entries() const {
        std::vector<std::shared_ptr<Item>> out;
        // Destroyed children are skipped, so a check after a hide or a second showing sees live
        // entries only. The children's order is the drawing order that Names and Dates report.
        for (const auto& child : dialog->wrapper->GO_Content->children())
            if (!child->destroyed()) out.push_back(Item::BindValue(*child));
        return out;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : Entries()) out.push_back(e->name.lock()->content());
        return out;
    }
    std::vector<std::string> Dates() const {
        std::vector<std::string> out;
        for (const auto& e : Entries()) out.push_back(e->date.lock()->content());
        return out;
    }
    bool CloseEnabled() const { return dialog->wrapper->GO_BtnHide->get<eng::Button>()->enabled(); }
    // A missing image or sprite gives "", so the comparison fails with a readable message instead
    // of a null access.
    static std::string Sprite(const eng::Image* image) { return image && image->sprite ? image->sprite->name() : ""; }
    // Device-zone seconds of a wall time.
    static int64_t At(const char* wall) { return ZRUtilTime::TimeUnix(ZRUtilTime::GetTimeZone(), wall); }

    // Its `wrapper` is bound by a showing, not by SetUp.
    std::shared_ptr<CarnetDialog> dialog;
};

TEST_F(CarnetDialogTest, MapsAreDrawnInAscendingOrderWithALargest195FirstEachWithItsOwnTime) {
    struct Case {
        std::vector<int> maps, drawn;
    };
    // In the first case 195 leads simply as the smallest id. In {190, 193, 195} it is the largest
    // and still moves to the front, giving 195, 190, 193. {190, 200} shows that another largest id
    // stays last.
    for (const Case& c : {Case{{196, 195, 197}, {195, 196, 197}}, Case{{190, 200}, {190, 200}},
                          Case{{190, 193, 195}, {195, 190, 193}}, Case{{195}, {195}}, Case{{}, {}}}) {
        // SortMaps works in place, so the const case is copied first.
        std::vector<int> maps = c.maps;
        CarnetDialog::SortMaps(maps);
        EXPECT_EQ(maps, c.drawn);
    }
    // The 45 seconds are cut off, not rounded up to 13:08.
    EXPECT_EQ(CarnetDialog::TimeText(At("2024-05-01 13:07:45")), "2024-05-01 13:07") << "to the minute";

    // The maps are drawn in their order, each with the time of its own pass,
    // though the times run in another order.
    Answer({Pass(196, At("2024-05-03 08:00:00")), Pass(195, At("2024-05-01 13:07:45")),
            Pass(197, At("2024-05-02 09:30:10"))});
    Show(2, 0, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"m195", "m196", "m197"}));
    EXPECT_EQ(Dates(), (std::vector<std::string>{"2024-05-01 13:07", "2024-05-03 08:00", "2024-05-02 09:30"}));
    EXPECT_EQ(dialog->items.size(), 3u);
}

TEST_F(CarnetDialogTest, TheRequestNamesTheErasMapsAndOnlyPassedMapsOfTheEraAreDrawn) {
    // Each element but 198 breaks one condition. 196 comes twice, once with a text id and once
    // with a number flag, so neither form may let it through.
    Answer({Pass(190, 100, 0), Pass(193, 200, "2"), Pass(301, 300), Pass(999, 400), Pass("196", 500), Pass(198, 600),
            {{"mapId", 200}, {"flagState", "1"}}, "odd", Pass(196, 700, 1)});
    Show(2, 0, false);
    const auto sent = peer.requests_for(CarnetDialog::kOpenCmd);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"map_id", {196, 190, 195, 197, 193, 200, 198}}})) << "the era's ids in table order";
    EXPECT_EQ(Names(), (std::vector<std::string>{"m198"}))
        << "flag 0 and \"2\", another era, no row, a text id, no time, no map and a number flag are skipped";
    EXPECT_EQ(Dates(), (std::vector<std::string>{CarnetDialog::TimeText(600)}))
        << "the times of the skipped passes are not kept";
    EXPECT_EQ(dialog->wrapper->Text.lock()->content(), "旅人");
    EXPECT_EQ(Sprite(dialog->wrapper->GO_bg->get<eng::Image>()), "bigmap_1");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "a pass without an integer mapId and occupy_time"));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "a pass that is no map"));
    Hide();

    // No passed map of the era: the background only.
    Answer({Pass(301, 1)});
    Show(2, 0, false);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(Sprite(dialog->wrapper->GO_bg->get<eng::Image>()), "bigmap_1");
    Hide();

    // An era without rows asks for no map.
    Answer(eng::Json::array());
    Show(9, 0, false);
    // The request is still sent, with an empty list. `back()` picks this showing's request, as the
    // two earlier ones are recorded too.
    EXPECT_EQ(peer.requests_for(CarnetDialog::kOpenCmd).back()["data"], (eng::Json{{"map_id", eng::Json::array()}}));
}

TEST_F(CarnetDialogTest, AnErrorOrAnRstThatIsNoListOnlyLogsAndLeavesTheOwnerNameAndAnOpenClose) {
    struct Case {
        const char* name;
        Rule rule;
    };
    for (const Case& c : {Case{"an error reply", Rule(Rule::Kind::Now, "carnet failed")},
                          Case{"an rst that is no list", Rule(Rule::Kind::Now, "", eng::Json{{"rst", {{"mapId", 196}}}})},
                          Case{"no rst", Rule(Rule::Kind::Now, "", eng::Json::object())}}) {
        SCOPED_TRACE(c.name);
        // Without this, the error logged by the previous case would satisfy the check below.
        log->clear();
        peer.reply(CarnetDialog::kOpenCmd, c.rule);
        // Shown as a new pass on purpose: that disables the close button at the start, so the
        // failure path has to enable it again or the player could not leave.
        Show(2, 196, true);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "rst is err"));
        EXPECT_TRUE(Names().empty());
        EXPECT_EQ(dialog->wrapper->Text.lock()->content(), "旅人");
        EXPECT_TRUE(CloseEnabled()) << "no stamp will land";
        EXPECT_TRUE(OpenMasks().empty());
        Hide();
    }
}

TEST_F(CarnetDialogTest, LinesTakeTheirSlotsMirroredForOneAndTwoAndAStampBelowMovesDown) {
    // An empty answer binds the template and fills the slot lists without adding entries, so the
    // entries below come from CreateItem alone.
    Answer(eng::Json::array());
    Show(2, 0, false);
    ASSERT_EQ(dialog->linePosition.size(), 4u);
    ASSERT_EQ(dialog->lineRotation.size(), 4u);
    struct Case {
        int line1, line2;
        eng::Vec2 at1, at2;
        float turn1, turn2;  // about z, in [0, 360)
        eng::Vec3 scale1, scale2;
    };
    const eng::Vec3 plain{1, 1, 1};
    // A line number picks its slot counting from 1. Slot 1 gives (44, -115) and 326 degrees
    // whether the first or the second line uses it. Slots 1 and 2 flip x to -1, slots 3 and 4 keep
    // the plain scale. The z scale of a mirrored line is 2 on the first line and 1 on the second.
    for (const Case& c : {Case{1, 3, {44, -115}, {55, -397}, 326, 206, {-1, 1, 2}, plain},
                          Case{2, 4, {294, -109}, {288, -397}, 29, 151, {-1, 1, 2}, plain},
                          Case{3, 2, {55, -397}, {294, -109}, 206, 29, plain, {-1, 1, 1}},
                          Case{4, 1, {288, -397}, {44, -115}, 151, 326, plain, {-1, 1, 1}}}) {
        SCOPED_TRACE(std::to_string(c.line1) + "," + std::to_string(c.line2));
        dialog->CreateItem("m", "yz", 0, false, "t", c.line1, c.line2);
        // Entries pile up over the cases because nothing clears them, so the newest one is at the
        // back.
        const auto entry = Entries().back();
        for (int i = 0; i < 2; ++i) {
            eng::SceneObject& line = (i == 0 ? entry->Image_line1 : entry->Image_line2)->owner();
            EXPECT_TRUE(line.active_self());
            const eng::Vec2 at = line.get<eng::LayoutRect>()->anchored_position();
            EXPECT_FLOAT_EQ(at.x, (i == 0 ? c.at1 : c.at2).x);
            EXPECT_FLOAT_EQ(at.y, (i == 0 ? c.at1 : c.at2).y);
            // The angle is read back from a rotation, hence the tolerance. The result lies in [0,
            // 360), so expected turns are written as positive values.
            EXPECT_NEAR(eng::euler_of(line.transform().local_rotation()).z, i == 0 ? c.turn1 : c.turn2, 0.01f);
            const eng::Vec3 s = line.transform().local_scale();
            const eng::Vec3 want = i == 0 ? c.scale1 : c.scale2;
            EXPECT_EQ(std::vector<float>({s.x, s.y, s.z}), std::vector<float>({want.x, want.y, want.z})) << "line " << i + 1;
        }
        EXPECT_FLOAT_EQ(entry->GO_yz->transform().local_position().y, 0.0f) << "a stamp in place";
        EXPECT_EQ(entry->date.lock()->content(), "t");
    }

    // No line, a line without a slot, and a stamp below its line.
    log->clear();
    // Line number 0 means no line, while 7 is a number outside the four slots and is logged.
    // Position 2 is what moves the stamp down to y -180.
    dialog->CreateItem("m", "yz7", 2, false, "t", 0, 7);
    const auto entry = Entries().back();
    EXPECT_FALSE(entry->Image_line1->owner().active_self());
    EXPECT_FALSE(entry->Image_line2->owner().active_self()) << "line 7 has no slot";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "line number 7 has no slot"));
    const eng::Vec3 at = entry->GO_yz->transform().local_position();
    EXPECT_EQ(std::vector<float>({at.x, at.y, at.z}), std::vector<float>({0, -180, 0}));
    EXPECT_EQ(Sprite(entry->Image_yz.get()), "yz7");
    EXPECT_EQ(entry->name.lock()->content(), "m");
}

TEST_F(CarnetDialogTest, ANewPassStrikesItsStampAndHoldsTheCloseButtonUntilItLands) {
    // Held until the frames below ran: the stamp's tween starts at the answer.
    peer.reply(CarnetDialog::kOpenCmd,
               Rule(Rule::Kind::Later, "",
                    eng::Json{{"rst", {Pass(190, At("2024-05-01 10:00:00")), Pass(196, At("2024-05-02 11:00:00"))}}}));
    const eng::rt::Args args{2, 196, true};
    UIUtils::ShowBlur(dialog, &args);
    step(3);
    ASSERT_TRUE(dialog->wrapper);
    // The answer is still held here, so the button is disabled by the showing itself and not by
    // the drawing of the stamp.
    EXPECT_FALSE(CloseEnabled()) << "disabled from the start of a pass showing";
    ReleaseHeld(1, 1);
    Settle();
    ASSERT_EQ(Names(), (std::vector<std::string>{"m190", "m196"}));
    // 196 sorts after 190, so the new pass is entry 1. `picture` below refers into this entry's
    // scene object and must not be used once the dialog is closed.
    const auto stamp = Entries()[1];
    EXPECT_EQ(Dates(), (std::vector<std::string>{"2024-05-01 10:00", ""})) << "the new pass's date waits";
    // The view is scrolled to its far end, where the last entry, the new pass, stands.
    EXPECT_FLOAT_EQ(dialog->wrapper->GO_ScrollView->get<eng::ScrollRect>()->horizontal_normalized_position(), 1.0f);
    eng::Transform& picture = stamp->Image_yz->owner().transform();
    EXPECT_FLOAT_EQ(picture.local_scale().x, 5.0f);
    EXPECT_FALSE(CloseEnabled());
    // The stamp shrinks from 5 to 1 in 0.5 s, so 0.25 s is halfway. The standard bounce curve
    // gives 0.765625 there, a scale of 5 - 4 * 0.765625 = 1.9375, where a linear tween would give
    // 3.
    advance(0.25, 0.05f);
    EXPECT_NEAR(picture.local_scale().x, 5.0f - 4.0f * eng::tween::evaluate(eng::tween::Ease::OutBounce, 0.5f), 0.01f)
        << "a bouncing ease-out";
    EXPECT_FALSE(CloseEnabled());
    EXPECT_EQ(Dates()[1], "");
    // The total is now 0.55 s, just past the tween's end, when the date and the close button
    // follow.
    advance(0.3, 0.05f);
    EXPECT_FLOAT_EQ(picture.local_scale().x, 1.0f);
    EXPECT_FLOAT_EQ(picture.local_scale().z, 1.0f);
    EXPECT_EQ(Dates()[1], "2024-05-02 11:00");
    EXPECT_TRUE(CloseEnabled()) << "enabled once the stamp landed";
    EXPECT_FLOAT_EQ(Entries()[0]->Image_yz->owner().transform().local_scale().x, 1.0f) << "only the new pass is struck";

    // The close button hides the dialog and the entries go.
    dialog->wrapper->GO_BtnHide->get<eng::Button>()->press();
    step(2);
    EXPECT_FALSE(dialog->shown());
    EXPECT_TRUE(dialog->items.empty());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(CarnetDialogTest, TheCloseButtonIsOnlyHeldForAStampThatIsDrawn) {
    // From the inventory: never disabled, nothing struck.
    Answer({Pass(196, 100)});
    const eng::rt::Args inventory{2, 0, false};
    // Shown without the helper so that the button can be checked before settling as well as after.
    UIUtils::ShowBlur(dialog, &inventory);
    step(3);
    EXPECT_TRUE(CloseEnabled());
    Settle();
    EXPECT_TRUE(CloseEnabled());
    EXPECT_FLOAT_EQ(Entries()[0]->Image_yz->owner().transform().local_scale().x, 1.0f);
    EXPECT_EQ(Dates(), (std::vector<std::string>{CarnetDialog::TimeText(100)}));
    Hide();

    // The pass of a map not drawn: no stamp to wait for.
    Show(2, 195, true);
    EXPECT_TRUE(CloseEnabled());
    Hide();

    // Hidden before the stamp landed: the next showing starts enabled.
    Show(2, 196, true);
    // Settling does not run the stamp's tween to its end, so the hide below interrupts it.
    EXPECT_FALSE(CloseEnabled());
    Hide();
    EXPECT_TRUE(CloseEnabled());
    // The reply is held so the button's state can be seen before an answer could change it.
    peer.reply(CarnetDialog::kOpenCmd, Rule(Rule::Kind::Later, "", eng::Json{{"rst", {Pass(196, 100)}}}));
    const eng::rt::Args again{2, 0, false};
    UIUtils::ShowBlur(dialog, &again);
    step(3);
    EXPECT_TRUE(CloseEnabled());
    ReleaseHeld(4, 1);
    Settle();
    EXPECT_TRUE(CloseEnabled());
}

TEST_F(CarnetDialogTest, EachShowingBuildsTheEntriesOnceAndALateReplyIsDropped) {
    Answer({Pass(196, 100), Pass(190, 200)});
    Show(2, 0, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"m190", "m196"}));
    Hide();
    EXPECT_TRUE(dialog->items.empty());
    Show(2, 0, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"m190", "m196"})) << "shown twice: the entries once";
    EXPECT_EQ(peer.requests_for(CarnetDialog::kOpenCmd).size(), 2u) << "each showing asks anew";
    // Showing an open dialog sends a request too, which is why the held one further down is the
    // fourth.
    Show(2, 0, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"m190", "m196"})) << "shown again while shown: the entries once";
    EXPECT_EQ(dialog->items.size(), 2u);
    Hide();

    // A reply that comes after the hide draws nothing.
    peer.reply(CarnetDialog::kOpenCmd, Rule(Rule::Kind::Later, "", eng::Json{{"rst", {Pass(196, 100)}}}));
    // Asked for as a new pass, so a late reply that was not dropped would draw and strike a stamp
    // in a hidden dialog.
    const eng::rt::Args args{2, 196, true};
    UIUtils::ShowBlur(dialog, &args);
    step(3);
    Hide();
    // Cleared after the hide, so the last check covers what the late reply itself logs.
    log->clear();
    ReleaseHeld(4, 1);
    Settle();
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(dialog->items.empty());
    EXPECT_TRUE(CloseEnabled());
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "rst is err"));
}

TEST_F(CarnetDialogTest, EachShowingAsksTheTutorialForItsCarnetStep) {
    // A waiting step no controller can show ends its module when it is asked
    // for at its scene command, and only then.
    auto& guidance = GuidanceSystemManager::Instance();
    // "HeadBanner" is the control: its step must stay on the stack, while the carnet's own command
    // must empty it.
    for (const char* command : {"HeadBanner", CarnetDialog::kGuidance}) {
        SCOPED_TRACE(command);
        guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(9, command)};
        Answer(eng::Json::array());
        Show(2, 0, false);
        // Both sides are false for "HeadBanner" and true for the carnet's command.
        EXPECT_EQ(guidance.GuidanceStepStack.empty(), std::string(command) == CarnetDialog::kGuidance);
        Hide();
    }
    // The manager is a singleton that outlives this test, so a step left by a failed check must
    // not reach the next one.
    guidance.GuidanceStepStack.clear();
}

}  // namespace
