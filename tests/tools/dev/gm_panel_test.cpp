// The GM panel on its template, against the real game server: the grant
// builder's entries and refusals, the unlocks, the occupy request, and the
// item browser's build pace, search modes and item clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "framework/HotGameObjectExt.h"
#include "player/AwardReceiveDialog.h"
#include "player/ResourceData.h"
#include "player/shop/RechargeView.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/recharge_templates.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tools/dev/GMCtrl.h"
#include "tools/dev/GMDialog.h"
#include "ui/bindings/generated/MainCityScene.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"

namespace {

using namespace battle_setup_testing;

// Rows of t_resourece_info: r_type, r_id, rarity, name, desc, img, forward.
std::vector<std::string> GMPanelResource(const std::string& type, const std::string& id, const std::string& name) {
    // Only type, id and name differ between rows; the other columns are fillers, and forward is
    // empty.
    return {type, id, "1", name, "d", "img", ""};
}

// Opens the GM panel on a small fixed table of heroes and items, works its inputs through the UI
// kit's driver, and reads the grants back from the requests sent. The order of the table rows is
// part of the expectations, both for the entries of a grant and for the items of the browser.
// Requests add up over a test, so one that sends several grants passes the running number to
// Granted.
class GMPanelTest : public BattleSetupTest {
protected:
    void SetUp() override {
        // Filled ahead of the base SetUp. Hero "9001" is the monster and must be missing from
        // every whole-category grant.
        config.heroes = {hero_db::WithCells(hero_db::Hero("1001"), {{"isMonster", "0"}}),
                         hero_db::WithCells(hero_db::Hero("1002"), {{"isMonster", "0"}}),
                         hero_db::WithCells(hero_db::Hero("9001"), {{"isMonster", "1"}})};
        // Seven rows, whose order the tests rely on: index 3 is "古瓶" and index 4 is item "13",
        // "1002". The last row has id "0", which a whole-items grant leaves out.
        resourceRows = {GMPanelResource("7", "3", "技能书甲"), GMPanelResource("8", "11", "铁片"),
                        GMPanelResource("8", "12", "铜片"),   GMPanelResource("13", "1001", "古瓶"),
                        GMPanelResource("13", "1002", "古镜"), GMPanelResource("1", "2001", "英雄卡"),
                        GMPanelResource("5", "0", "空")};
        // Extra rows have type "9" and follow the seven fixed ones: i = 13 gives id "113" and the
        // name "材料13", which the search for "13" has to find.
        for (int i = 1; i <= extraRows; ++i) resourceRows.push_back(GMPanelResource("9", std::to_string(100 + i), "材料" + std::to_string(i)));
        BattleSetupTest::SetUp();
        testing_support::WriteAwardDialogTemplates(store());
        testing_support::WriteRechargeTemplates(store());
        UtilResManager::InitResManager();
    }
    // The recharge view's tables, empty: the panel only goes there.
    std::vector<testing_support::ConfigTable> ExtraTables() override {
        return {testing_support::ConfigTable{"t_recharge_shop", {"id", "name", "desc", "costMoney", "icon"}, {}},
                testing_support::ConfigTable{"t_activity_card", {"type", "goodsId", "award"}, {}},
                testing_support::ConfigTable{"t_activity_lobby", {"activityType", "startDate"}, {}}};
    }
    std::shared_ptr<GMCtrl> Open() {
        auto panel = GMCtrl::Show();
        step(2);
        return panel;
    }
    // Finds the button by its name in the template, so renaming it there breaks the tests; the
    // failure names the missing one.
    static void Press(GMCtrl& panel, const char* name) {
        eng::Transform* t = panel.gameObject->transform().find(name);
        ASSERT_TRUE(t) << name;
        t->owner().get<eng::Button>()->on_click.invoke();
    }
    static void Type(const eng::Ref<eng::InputField>& field, const std::string& text) {
        ASSERT_TRUE(field);
        // Erases up to 40 characters before typing, so the new text replaces the old instead of
        // following it. An empty text just empties the field. The keys go through the field's own
        // input handling, so a read-only field takes none of them.
        eng::InputFieldDriver::backspace(*field, 40);
        eng::InputFieldDriver::type_text(*field, text);
    }
    std::vector<eng::Json> DataOf(const std::string& cmd) {
        std::vector<eng::Json> out;
        for (const eng::Json& r : Sent())
            if (r["rpcCmd"] == cmd) out.push_back(r["data"]);
        return out;
    }
    // The grant's entries as the request carries them: a text holding a JSON array.
    // The last grant, the `nth` sent.
    std::vector<std::string> Granted(size_t nth = 1) {
        const auto sent = DataOf(GMCtrl::kSuperman);
        // An exact count also catches a grant sent twice. ADD_FAILURE stands in for ASSERT, which
        // cannot be used in a function that returns a value, and the early return keeps back() off
        // an empty list.
        if (sent.size() != nth) {
            ADD_FAILURE() << sent.size() << " grants sent, " << nth << " expected";
            return {};
        }
        // Two parses: the request's data is JSON already, but "res" is a text that itself holds an
        // array, such as ["8,12,9"].
        return eng::json::parse(sent.back()["res"].get<std::string>()).get<std::vector<std::string>>();
    }
    // An item joins the list when it is built, so the size is the progress of the build.
    int Built(const GMCtrl& panel) const { return static_cast<int>(panel.items.size()); }
    std::vector<std::string> ShownTitles(const GMCtrl& panel) const {
        std::vector<std::string> out;
        // Hidden items stay in the list and are skipped here, so the titles come in table order.
        for (const auto& item : panel.items)
            if (item && item->active_self()) out.push_back(item->transform().find("title")->owner().get<eng::Text>()->text);
        return out;
    }

    void TearDown() override {
        // The log is printed before the base TearDown, while the fixture still stands, and only
        // for a failed test.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        BattleSetupTest::TearDown();
    }

    // Has to be set before GMPanelTest::SetUp, which reads it while making the rows; 0 leaves the
    // seven fixed ones.
    int extraRows = 0;
};

TEST_F(GMPanelTest, TheCommonTicksGoInTheirOrderWithTheTypedAmountAsTextAndSuccessShowsTheAwardsAndRefreshesTheMap) {
    peer.reply(GMCtrl::kSuperman, Rule(Rule::Kind::Now, "",
                                       eng::Json{{"addResource", {{"common", card_testing::Gains({{5, 2, 1900, 1000}})}}}}));
    // A loaded map with one unit view, renamed away from what its refresh names it.
    auto mapObject = eng::SceneObject::create("TilemapDialog");
    mapObject->add<eng::LayoutRect>();
    auto map = HotGameObjectExt::AddHotComponent<TilemapDialog>(*mapObject);
    auto unitObject = eng::SceneObject::create("unit");
    unitObject->add<eng::LayoutRect>();
    auto unit = HotGameObjectExt::AddHotComponent<TileUnitItem>(*unitObject);
    // Unit 7 is what gives the name "7-Empty" that is looked for after the grant.
    unit->BindTileUnit(TileUnit::Create(7));
    map->units.push_back(Hot<TileUnitItem>(unit));
    Dialogs::SetTilemapDialog(map);
    struct MapDialogReset {
        // A destructor, so the map is taken out of Dialogs even when an ASSERT leaves the test
        // early; otherwise the next test would find this one's map.
        ~MapDialogReset() { Dialogs::SetTilemapDialog(nullptr); }
    } mapDialogReset;
    unitObject->set_name("stale");

    auto panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->CountInput->text(), GMCtrl::kDefaultCount);
    for (const auto* t : {&panel->YuanBao, &panel->MuCai, &panel->JinBi, &panel->ZhuGongJingYan, &panel->TiLi, &panel->hero,
                          &panel->heroDebris, &panel->equip, &panel->JiNengShu, &panel->DaoJu})
        EXPECT_FALSE((*t)->is_on()) << "the template's boxes start off";
    for (const auto* t : {&panel->TiLi, &panel->JinBi, &panel->YuanBao, &panel->ZhuGongJingYan, &panel->MuCai}) (*t)->set_is_on(true);
    Press(*panel, "BtnSuperMan");
    // Each tick gives one "type,id,amount" text, with the ids in the order 1, 3, 2, 4, 5. The
    // amount is the panel's untouched default, and 10000000000 is past the range of a 32-bit
    // integer, so it must stay text all the way.
    EXPECT_EQ(Granted(), (std::vector<std::string>{"5,1,10000000000", "5,3,10000000000", "5,2,10000000000", "5,4,10000000000",
                                                   "5,5,10000000000"}))
        << "no upper bound: the amount goes as typed";
    std::shared_ptr<AwardReceiveDialog> award;
    ASSERT_TRUE(pump_until([&] {
        // The award dialog only exists once the reply has been handled, so it is searched for anew
        // on every poll.
        auto found = HotGameObjectExt::GetHotComponentsInChildren<AwardReceiveDialog>(UIRootCtrl::DefaultPanel()->owner(), false);
        award = found.empty() ? nullptr : found.front();
        return award != nullptr;
    }));
    EXPECT_EQ(award->txtTitle->text, "高富帅");
    EXPECT_EQ(unitObject->name(), "7-Empty") << "the map's unit views are refreshed";

    // A refusal is only logged: no second award dialog.
    peer.reply(GMCtrl::kSuperman, Rule(Rule::Kind::Now, "拒绝发放"));
    Press(*panel, "BtnSuperMan");
    EXPECT_TRUE(pump_until([&] { return log->has(LogLevel::Error, "拒绝发放"); }));
    step(2);
    // The one found is the first grant's dialog, which is still open.
    EXPECT_EQ(HotGameObjectExt::GetHotComponentsInChildren<AwardReceiveDialog>(UIRootCtrl::DefaultPanel()->owner(), false).size(), 1u);
}

TEST_F(GMPanelTest, WholeCategoriesAndTypedIdsMakeTheirEntries) {
    struct Case {
        const char* name;
        // Members are named by pointers because each case opens its own panel; they are applied to
        // that panel in the loop below.
        std::vector<const eng::Ref<eng::Toggle> GMCtrl::*> on;
        std::vector<std::pair<eng::Ref<eng::InputField> GMCtrl::*, std::string>> typed;
        std::string count;
        std::vector<std::string> entries;
    };
    // Entries are "type,id,count" in the panel's category order. A hero always counts 1: with the
    // count "5", whole heroes give "1,1001,1" while whole debris gives "6,1001,5". For an item
    // picked by type or id, types "13" and "1" count 1 too, but the whole-items tick gives every
    // type the typed count.
    const std::vector<Case> cases{
        {"whole heroes: every hero that is no monster, once", {&GMCtrl::hero}, {}, "5", {"1,1001,1", "1,1002,1"}},
        {"whole debris", {&GMCtrl::heroDebris}, {}, "5", {"6,1001,5", "6,1002,5"}},
        {"whole equipment and skill books", {&GMCtrl::equip, &GMCtrl::JiNengShu}, {}, "5", {"8,11,5", "8,12,5", "7,3,5"}},
        {"typed ids", {}, {{&GMCtrl::heroInput, "1001"}, {&GMCtrl::heroDebrisInput, "1002"}, {&GMCtrl::equipInput, "11"}, {&GMCtrl::JiNengShuInput, "3"}},
         "9", {"1,1001,1", "6,1002,9", "8,11,9", "7,3,9"}},
        {"a museum item by id: count 1", {}, {{&GMCtrl::DaoJuTypeInput, "13"}, {&GMCtrl::DaoJuIdInput, "1001"}}, "9", {"13,1001,1"}},
        {"another item by id", {}, {{&GMCtrl::DaoJuTypeInput, "8"}, {&GMCtrl::DaoJuIdInput, "12"}}, "9", {"8,12,9"}},
        {"a museum type alone: its rows, count 1", {}, {{&GMCtrl::DaoJuTypeInput, "13"}}, "9", {"13,1001,1", "13,1002,1"}},
        {"a hero type alone: count 1", {}, {{&GMCtrl::DaoJuTypeInput, "1"}}, "9", {"1,2001,1"}},
        {"another type alone", {}, {{&GMCtrl::DaoJuTypeInput, "8"}}, "9", {"8,11,9", "8,12,9"}},
        {"whole items: every row but id 0", {&GMCtrl::DaoJu}, {}, "2",
         {"7,3,2", "8,11,2", "8,12,2", "13,1001,2", "13,1002,2", "1,2001,2"}},
        {"a count with a letter and every category on: as typed but for the heroes",
         {&GMCtrl::hero, &GMCtrl::heroDebris, &GMCtrl::equip, &GMCtrl::JiNengShu, &GMCtrl::DaoJu}, {}, "12a",
         {"1,1001,1", "1,1002,1", "6,1001,12a", "6,1002,12a", "8,11,12a", "8,12,12a", "7,3,12a", "7,3,12a", "8,11,12a", "8,12,12a",
          "13,1001,12a", "13,1002,12a", "1,2001,12a"}},
    };
    // With no reply, no award dialog opens over the panels that follow.
    peer.reply(GMCtrl::kSuperman, Rule(Rule::Kind::Never));
    size_t grants = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = Open();
        ASSERT_TRUE(panel);
        // The typing comes before the ticks, because a whole-category tick empties its inputs and
        // makes them read-only.
        for (const auto& [field, text] : c.typed) Type((*panel).*field, text);
        for (auto toggle : c.on) ((*panel).*toggle)->set_is_on(true);
        Type(panel->CountInput, c.count);
        Press(*panel, "BtnSuperMan");
        // Grants of earlier cases are still among the requests, so the expected number rises by
        // one with each case.
        EXPECT_EQ(Granted(++grants), c.entries);
        // Each case starts on a new panel, so no tick or text carries over.
        panel->OnClickDestroy();
        step(2);
    }
}

TEST_F(GMPanelTest, ACheckThatFailsStopsTheWholeGrant) {
    struct Case {
        const char* name;
        std::string count;
        std::string itemType;
        // Tells where the message appears: true for a toast, false for the alert box.
        bool toast;
        std::string text;
    } cases[] = {
        {"an empty count", "", "", true, "请输入正确数量"},
        {"a count with a letter, the categories off", "12a", "", false, "英雄数量不正确"},
        {"nothing collected", "5", "", false, "请正确输入"},
        // The typed type is a value of the look-up, never part of a query text.
        {"a type that is a query fragment", "5", "1' OR 1=1", false, "请正确输入"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = Open();
        ASSERT_TRUE(panel);
        // Ticked only for the count with a letter, so there is something to grant and the count is
        // what stops it. In the cases that expect nothing collected, a tick would add an entry and
        // hide the message.
        panel->YuanBao->set_is_on(c.text == "英雄数量不正确");
        // A type without an id is only looked up among the rows. One that matches none adds
        // nothing, so the case ends in the same message as an empty panel.
        Type(panel->DaoJuTypeInput, c.itemType);
        Type(panel->CountInput, c.count);
        Press(*panel, "BtnSuperMan");
        step(2);
        if (c.toast) EXPECT_EQ(Toasts(c.text), 1);
        else EXPECT_EQ(alert_testing::AlertText(), c.text);
        EXPECT_TRUE(DataOf(GMCtrl::kSuperman).empty());
        // The box has no buttons: put away before the next case.
        if (AlertBox* box = alert_testing::ShownAlert()) box->owner().set_active(false);
        panel->OnClickDestroy();
        step(2);
    }
}

TEST_F(GMPanelTest, ATypedIdThatIsNoWholeNumberIsRefusedNamingItsFieldAndNothingGoesOut) {
    struct Case {
        const char* name;
        std::vector<std::pair<eng::Ref<eng::InputField> GMCtrl::*, std::string>> typed;
        // Chooses the path under test: the grant, or the occupy request, which has its own check.
        const char* button;
        std::string message;
    };
    // An entry is a comma-separated text, so a comma inside an id would shift its fields:
    // "1001,5,99999" put into "1,id,1" would read as hero 1001 with the count 5. Signs and spaces
    // are refused as well. Digits alone are not enough for the map id, which is sent as a number:
    // eleven nines are refused too.
    const std::vector<Case> cases{
        {"a hero id carrying a second entry", {{&GMCtrl::heroInput, "1001,5,99999"}}, "BtnSuperMan", "英雄编号不是整数"},
        {"a hero id that is a letter", {{&GMCtrl::heroInput, "x"}}, "BtnSuperMan", "英雄编号不是整数"},
        {"a debris id", {{&GMCtrl::heroDebrisInput, "10 2"}}, "BtnSuperMan", "英雄碎片编号不是整数"},
        {"an equipment id", {{&GMCtrl::equipInput, "-11"}}, "BtnSuperMan", "装备编号不是整数"},
        {"a skill book id", {{&GMCtrl::JiNengShuInput, "3a"}}, "BtnSuperMan", "技能书编号不是整数"},
        {"an item id", {{&GMCtrl::DaoJuTypeInput, "8"}, {&GMCtrl::DaoJuIdInput, "x"}}, "BtnSuperMan", "道具编号不是整数"},
        {"an item type with an id", {{&GMCtrl::DaoJuTypeInput, "8,1"}, {&GMCtrl::DaoJuIdInput, "12"}}, "BtnSuperMan",
         "道具类型不是整数"},
        {"a map id with a letter", {{&GMCtrl::occupyMapInput, "12a"}}, "occupyMapBtn", "占领地图编号不是整数"},
        {"an empty map id", {{&GMCtrl::occupyMapInput, ""}}, "occupyMapBtn", "占领地图编号不是整数"},
        {"a map id past the range", {{&GMCtrl::occupyMapInput, "99999999999"}}, "occupyMapBtn", "占领地图编号不是整数"},
    };
    peer.reply(GMCtrl::kSuperman, Rule(Rule::Kind::Never));
    // Both commands are scripted, since each case checks that neither was sent.
    peer.reply(GMCtrl::kOccupy, Rule(Rule::Kind::Never));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = Open();
        ASSERT_TRUE(panel);
        // A tick too, so a refusal is what stops the grant.
        panel->YuanBao->set_is_on(true);
        for (const auto& [field, text] : c.typed) Type((*panel).*field, text);
        // A valid count, so the message can only be about the id or the type.
        Type(panel->CountInput, "5");
        Press(*panel, c.button);
        step(2);
        EXPECT_EQ(alert_testing::AlertText(), c.message);
        EXPECT_TRUE(DataOf(GMCtrl::kSuperman).empty());
        EXPECT_TRUE(DataOf(GMCtrl::kOccupy).empty());
        if (AlertBox* box = alert_testing::ShownAlert()) box->owner().set_active(false);
        panel->OnClickDestroy();
        step(2);
    }
}

TEST_F(GMPanelTest, AWholeCategoryEmptiesItsInputsAndMakesThemReadOnly) {
    auto panel = Open();
    ASSERT_TRUE(panel);
    Type(panel->DaoJuTypeInput, "8");
    Type(panel->DaoJuIdInput, "11");
    panel->DaoJu->set_is_on(true);
    EXPECT_EQ(panel->DaoJuTypeInput->text(), "");
    EXPECT_EQ(panel->DaoJuIdInput->text(), "");
    // The driver types into the field as before, but the read-only field stays empty.
    Type(panel->DaoJuIdInput, "12");
    EXPECT_EQ(panel->DaoJuIdInput->text(), "") << "read-only";
    // Taking the tick off makes the inputs writable again.
    panel->DaoJu->set_is_on(false);
    Type(panel->DaoJuIdInput, "12");
    EXPECT_EQ(panel->DaoJuIdInput->text(), "12");
    // The empty text passes, so a caller that needs a value must check for that itself: the occupy
    // request refuses an empty map id. A leading zero passes; a sign or a space does not.
    EXPECT_TRUE(GMCtrl::IsInteger(""));
    EXPECT_TRUE(GMCtrl::IsInteger("0123"));
    EXPECT_FALSE(GMCtrl::IsInteger("-1"));
    EXPECT_FALSE(GMCtrl::IsInteger("1 "));
}

TEST_F(GMPanelTest, TheUnlocksAnswerWithTheirToastsAndTheDoorsAreRecordedWhateverTheState) {
    auto panel = Open();
    ASSERT_TRUE(panel);
    peer.reply(GMCtrl::kUnlockMaps, Rule(Rule::Kind::Now, "", eng::Json{{"state", "ok"}}));
    Press(*panel, "BtnUnlockMaps");
    ASSERT_TRUE(pump_until([&] { return Toasts("解锁成功") == 1; }));
    // A new rule for the same command replaces the earlier one. The server's error text is put
    // after the failure prefix in the toast.
    peer.reply(GMCtrl::kUnlockMaps, Rule(Rule::Kind::Now, "地图不存在"));
    Press(*panel, "BtnUnlockMaps");
    ASSERT_TRUE(pump_until([&] { return Toasts("解锁失败：地图不存在") == 1; }));

    // The state is deliberately not "ok": the door battles must be recorded all the same, and only
    // the toast depends on it.
    peer.reply(GMCtrl::kUnlockDoors, Rule(Rule::Kind::Now, "", eng::Json{{"state", "later"}, {"DoorBattles", {"B7", "B8"}}}));
    Press(*panel, "BtnOpenDoor");
    // Waits for the second battle of the list; the first must be recorded by then and is checked
    // without a further wait.
    ASSERT_TRUE(pump_until([&] { return module->CheckAdvBattlePassed("B8"); }));
    EXPECT_TRUE(module->CheckAdvBattlePassed("B7"));
    // The one toast counted is from the map unlock above; a toast for the doors would make it two.
    EXPECT_EQ(Toasts("解锁成功"), 1) << "not ok: no toast";
    peer.reply(GMCtrl::kUnlockDoors, Rule(Rule::Kind::Now, "无门"));
    Press(*panel, "BtnOpenDoor");
    ASSERT_TRUE(pump_until([&] { return Toasts("解锁失败：无门") == 1; }));
    EXPECT_EQ(DataOf(GMCtrl::kUnlockDoors).size(), 2u);
}

TEST_F(GMPanelTest, TheOccupyRequestCarriesTheMapIdAsANumberAndAnythingElseSendsNothing) {
    peer.reply(GMCtrl::kOccupy, Rule(Rule::Kind::Now, "", eng::Json::object()));
    auto panel = Open();
    ASSERT_TRUE(panel);
    // Three refusals on one panel. Press raises the click event directly, so an alert box left
    // open by the one before does not get in the way.
    for (const char* bad : {"12a", "", "1.5"}) {
        Type(panel->occupyMapInput, bad);
        Press(*panel, "occupyMapBtn");
    }
    step(2);
    EXPECT_TRUE(DataOf(GMCtrl::kOccupy).empty());
    Type(panel->occupyMapInput, "105");
    Press(*panel, "occupyMapBtn");
    ASSERT_TRUE(pump_until([&] { return Toasts("占领105") == 1; }));
    const auto sent = DataOf(GMCtrl::kOccupy);
    ASSERT_EQ(sent.size(), 1u);
    // The id is the number 105, not the text "105".
    EXPECT_EQ(sent[0].dump(), R"({"map_id":105})");
}

TEST_F(GMPanelTest, TheGMDialogsButtonOpensThePanel) {
    auto dialog = UIDialog::CreateDialog<GMDialog>();
    ASSERT_TRUE(dialog);
    dialog->Show();
    step(2);
    ASSERT_TRUE(dialog->wrapper);
    dialog->wrapper->Btn_testSuperMan->on_click.invoke();
    step(2);
    const auto panels = HotGameObjectExt::GetHotComponentsInChildren<GMCtrl>(UIRootCtrl::DefaultPanel()->owner(), false);
    // An ASSERT, since the next line reads the first element.
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->CountInput->text(), GMCtrl::kDefaultCount);
}

TEST_F(GMPanelTest, TheRechargeButtonGoesToTheRechargeViewAndCloseDestroysThePanel) {
    auto panel = Open();
    ASSERT_TRUE(panel);
    Press(*panel, "BtnRecharge");
    step(2);
    ASSERT_FALSE(UIRoot::stack().empty());
    EXPECT_EQ(UIRoot::stack().back()->cmd, RechargeView::Command);

    // Closing is tried on a panel opened anew, after the recharge view has been shown.
    panel = Open();
    ASSERT_TRUE(panel);
    Press(*panel, "BtnClose");
    step(2);
    // No GMCtrl may be left under the default panel, so the panel opened first must be gone as
    // well.
    EXPECT_TRUE(HotGameObjectExt::GetHotComponentsInChildren<GMCtrl>(UIRootCtrl::DefaultPanel()->owner(), true).empty());
}

// With 33 extra rows the list has 40, enough for the build to run over several frames and to end
// on a part batch: 1, 15, 15 and 9.
class GMPanelBrowserTest : public GMPanelTest {
protected:
    void SetUp() override {
        extraRows = 33;  // 40 rows in all
        GMPanelTest::SetUp();
    }
};

TEST_F(GMPanelBrowserTest, TheListIsBuiltOneItemThenFifteenPerFrameAndTheButtonTogglesIt) {
    auto panel = Open();
    ASSERT_TRUE(panel);
    // All 40 rows are listed, the one with id "0" included, though a whole-items grant skips it.
    ASSERT_EQ(panel->DaoJuInfo.size(), 40u);
    panel->DaoJuBtn->on_click.invoke();
    EXPECT_TRUE(panel->BtnListScrollView->active_self());
    EXPECT_TRUE(panel->DaoJuSlider->owner().active_self());
    EXPECT_TRUE(panel->DaoJuInputField->owner().active_self());
    EXPECT_FLOAT_EQ(panel->DaoJuSlider->max_value(), 40);
    // The first count is taken before any frame passes: the click itself builds one item.
    std::vector<int> pace{Built(*panel)};
    for (int i = 0; i < 4; ++i) {
        step(1);
        pace.push_back(Built(*panel));
    }
    // 31 and another 15 would be 46, so the third batch stops at the 40 rows; the last frame shows
    // that nothing more is added.
    ASSERT_EQ(pace, (std::vector<int>{1, 16, 31, 40, 40}));
    EXPECT_FLOAT_EQ(panel->DaoJuSlider->value(), 40);
    EXPECT_FALSE(panel->DaoJuSlider->owner().active_self()) << "hidden once every row is built";
    EXPECT_FALSE(panel->DaoJuSliderText->owner().active_self());
    // Items keep the order of the table, so index 3 is its fourth row.
    EXPECT_EQ(panel->items[3]->transform().find("title")->owner().get<eng::Text>()->text, "古瓶");
    EXPECT_TRUE(panel->items[0]->transform().is_child_of(panel->DaoJuList->transform())) << "the backslash path loads";

    panel->DaoJuBtn->on_click.invoke();
    EXPECT_FALSE(panel->BtnListScrollView->active_self());
    EXPECT_FALSE(panel->DaoJuInputField->owner().active_self());
    panel->DaoJuBtn->on_click.invoke();
    step(2);
    // Opening the list a second time must not build it again, which would give more than 40 items
    // and bring the slider back.
    EXPECT_EQ(Built(*panel), 40) << "a built list is kept";
    EXPECT_FALSE(panel->DaoJuSlider->owner().active_self());

    // An item fills the item inputs and the default amount.
    Type(panel->CountInput, "3");
    // Index 4 is the row "13", "1002". The count was set to "3" just before, so that its return to
    // the default can be seen.
    panel->items[4]->get<eng::Button>()->on_click.invoke();
    EXPECT_EQ(panel->DaoJuTypeInput->text(), "13");
    EXPECT_EQ(panel->DaoJuIdInput->text(), "1002");
    EXPECT_EQ(panel->CountInput->text(), GMCtrl::kDefaultCount);
}

TEST_F(GMPanelBrowserTest, SearchByNameTypeOrIdWithTheNameAsFallbackAndTypingDuringTheBuild) {
    auto panel = Open();
    ASSERT_TRUE(panel);
    panel->DaoJuBtn->on_click.invoke();
    // Typed while only the first item exists: only it is touched.
    Type(panel->DaoJuInputField, "铁");
    // No frame has passed since the click, so the search ran over one item, "技能书甲", which does not
    // hold "铁" and is hidden.
    ASSERT_EQ(Built(*panel), 1);
    EXPECT_FALSE(panel->items[0]->active_self());
    // Three frames finish the build at 16, 31 and 40 items; five leave room.
    step(5);
    ASSERT_EQ(Built(*panel), 40);
    EXPECT_EQ(panel->DaoJuInputField->text(), "") << "the build empties the search";

    struct Case {
        eng::Ref<eng::Toggle> GMCtrl::*mode;
        // The value toggleState takes for this mode, 1 to 3 in the order of the toggles.
        int state;
        const char* hint;
        std::string text;
        std::vector<std::string> shown;
    };
    // The name is matched in every mode, beside the type or the id: "13" by type gives the two
    // museum items and also "材料13", whose type is "9".
    const std::vector<Case> cases{
        {&GMCtrl::toggle1, 1, "按名字搜索...", "古", {"古瓶", "古镜"}},
        // Type 13, and a name holding "13".
        {&GMCtrl::toggle2, 2, "按type搜索...", "13", {"古瓶", "古镜", "材料13"}},
        {&GMCtrl::toggle3, 3, "按id搜索...", "2001", {"英雄卡"}},
        // No id holds it, but a name does.
        {&GMCtrl::toggle3, 3, "按id搜索...", "铜", {"铜片"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint + std::string(" ") + c.text);
        ((*panel).*c.mode)->set_is_on(false);
        // Some text has to be there for the clearing to show. The toggle is off by now, so
        // switching it on is a real change even when two cases in a row use the same mode.
        Type(panel->DaoJuInputField, "x");
        ((*panel).*c.mode)->set_is_on(true);
        EXPECT_EQ(panel->DaoJuInputField->text(), "") << "a new mode empties the search";
        EXPECT_EQ(panel->toggleState, c.state);
        EXPECT_EQ(panel->DaoJuText->text, c.hint);
        Type(panel->DaoJuInputField, c.text);
        // Every search runs over the whole list again: "材料13" was hidden by the search for "古" and
        // has to come back for "13".
        EXPECT_EQ(ShownTitles(*panel), c.shown);
    }
}

}  // namespace
