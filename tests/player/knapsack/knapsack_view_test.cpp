// The inventory screen against the real game server: tabs fetched once per
// visit, the sort and the fillers, one cell a frame, the selection kept over a
// refresh, the box batches with their long press, the two openings, and the
// museum, carnet and source buttons.
#include "tests/player/knapsack/knapsack_fixture.h"

#include "flow/core/FlowManager.h"
#include "framework/LogicUtils.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "tests/support/footer_templates.h"
#include "modes/CollectionDialogs.h"
#include "modes/adventure/AdventureView.h"
#include "ui/Dialogs.h"

namespace card_testing {
namespace {

// Each value is both the index into the view's tab buttons and the goodsType sent with the list
// request.
constexpr int kConsumables = 0, kEquip = 1, kDebris = 2, kBooks = 3, kMaterials = 4;

// Ids run up from 100 with one of each: Consumables(6) gives 100 to 105, which is already the
// grid's sort order.
std::vector<Give> Consumables(int n) {
    std::vector<Give> out;
    for (int i = 0; i < n; ++i) out.emplace_back(5, 100 + i, 1);
    return out;
}

// Box 3001, 8 held: five chosen with minus and opened; the tab's answer then
// holds 3 of it.
class KnapsackBoxTest : public KnapsackTest {
protected:
    // The count starts at the 8 held, so three clicks on minus leave 5. Both replies are queued
    // before the open button is clicked, because a successful opening fetches the shown tab again
    // by itself.
    void OpenFiveOfEight(KnapsackView& view) {
        Select(view, 3001);
        for (int i = 0; i < 3; ++i) Click(view.wrapper->subtractBtn->owner());
        ASSERT_EQ(view.BoxNum, 5);
        peer.reply(KnapsackView::kOpenBoxCmd, Rule(Rule::Kind::Now, "", Block("addResource", {{5, 2, 100}})));
        AnswerNext(List({{10, 3001, 3}, {5, 2, 130}}));
        Click(view.wrapper->OpenBoxBtn->owner());
        Settle(view);
    }
};

TEST_F(KnapsackTest, TabsAreFetchedOncePerVisitSortedAndFilledToWholeRows) {
    // The entries are deliberately out of order, so the expected order below can only come from
    // the view's sort.
    AnswerNext(List({{8, 7, 2}, {7, 3, 4}, {5, 2, 30}}));
    KnapsackView* view = Enter();
    ASSERT_TRUE(view);
    EXPECT_EQ(TabsAsked(), std::vector<int>{kConsumables});
    EXPECT_EQ(Cells(*view), (std::vector<Give>{{5, 2, 30}, {7, 3, 4}, {8, 7, 2}})) << "by type, then id";
    // The grid has at least 16 cells, so 3 items take 13 fillers.
    EXPECT_EQ(view->GridCellCount(), 16u) << "13 fillers";
    EXPECT_EQ(Selected(*view), (Give{5, 2, 30})) << "the first cell";
    EXPECT_EQ(TextOf(view->wrapper->GoodsName), "res2");
    EXPECT_EQ(TextOf(view->wrapper->SourceText), "[811]");
    ASSERT_EQ(view->_btnList.size(), 5u);
    EXPECT_EQ(view->goodsTypeTextStr[kMaterials], "[810]");
    EXPECT_FALSE(Shown(view->wrapper->SourceButtonGO));

    // Debris that can make a card first, the rarer first; then by id.
    AnswerNext(List({{6, 30, 40}, {6, 50, 40}, {6, 10, 5}, {6, 5, 5}}, {2, 4, 5, 1}));
    // The last argument gives the rarities. With 40 held, 50 and 30 can make a card and go first,
    // rarity 4 before 2. With 5 held, 10 and 5 cannot, so id decides and 5 precedes 10 although 10
    // is the rarer.
    Tab(*view, kDebris);
    EXPECT_EQ(Cells(*view), (std::vector<Give>{{6, 50, 40}, {6, 30, 40}, {6, 5, 5}, {6, 10, 5}}));
    EXPECT_TRUE(Shown(view->wrapper->SourceButtonGO));

    // No answer is queued for these two switches; a new fetch would get the empty list and lose
    // the front cell checked below.
    Tab(*view, kConsumables);
    Tab(*view, kDebris);
    EXPECT_EQ(TabsAsked(), (std::vector<int>{kConsumables, kDebris})) << "both answers kept";
    EXPECT_EQ(Cells(*view).front(), (Give{6, 50, 40}));

    struct Case {
        int items;
        size_t cells;
    };
    // Up to 16 items fill the fixed minimum; beyond it the count is rounded up to a multiple of 4,
    // so 17 gives 20 and 21 gives 24. Zero items swaps the info panel and description for the
    // empty background.
    for (const Case& c : {Case{0, 16}, Case{5, 16}, Case{16, 16}, Case{17, 20}, Case{20, 20}, Case{21, 24}}) {
        AnswerNext(List(Consumables(c.items)));
        // Passing true asks the server again even though an earlier pass of this loop has already
        // fetched the tab.
        view->RefreshGoodsPanleByType(GoodsType::Books, true);
        Settle(*view);
        EXPECT_EQ(view->goodsItemCtrls.size(), static_cast<size_t>(c.items)) << c.items;
        EXPECT_EQ(view->GridCellCount(), c.cells) << c.items;
        EXPECT_EQ(Shown(view->wrapper->NoItemBg), c.items == 0) << c.items;
        EXPECT_EQ(Shown(view->wrapper->GoodsInfoGO), c.items != 0) << c.items;
        EXPECT_EQ(Shown(view->wrapper->GoodsDesText), c.items != 0) << c.items;
    }
}

TEST_F(KnapsackTest, CellsComeOneAFrameAndTheSelectionSurvivesARefreshWithItsNewCount) {
    AnswerNext(List(Consumables(6)));
    KnapsackView* view = Enter();
    ASSERT_TRUE(view);
    // A cell other than the first is chosen, since falling back to the first would otherwise look
    // the same as keeping the selection.
    Select(*view, 103);
    EXPECT_EQ(Selected(*view), (Give{5, 103, 1}));

    std::vector<Give> refreshed = Consumables(6);
    // Index 3 is id 103, the selected item, and its count goes from 1 to 9.
    std::get<2>(refreshed[3]) = 9;
    AnswerNext(List(refreshed));
    view->RefreshGoodsPanleByType(GoodsType::Consumables, true);
    // Until the answer is handled the old cells stand: wait for the answer, not for cells.
    ASSERT_EQ(rpc->PendingCount(), 1);
    // Settle would run to the end of the build, so the wait stops at the first new cells and the
    // frames after it are stepped and recorded one by one.
    ASSERT_TRUE(pump_until([&] { return rpc->PendingCount() == 0 && !view->goodsItemCtrls.empty(); }));
    std::vector<size_t> made{view->goodsItemCtrls.size()};
    while (!view->_loadCor.done()) {
        step(1);
        made.push_back(view->goodsItemCtrls.size());
    }
    // The first cell comes with the answer and the next at that frame's end;
    // then one a frame, but the cell keeping the selection lets the next follow at once.
    EXPECT_EQ(made, (std::vector<size_t>{2, 3, 5, 6, 6})) << ::testing::PrintToString(made);
    // The count of 9 shows that the selection now holds the new answer's data and not the old
    // entry for the same id.
    EXPECT_EQ(Selected(*view), (Give{5, 103, 9}));
    EXPECT_TRUE(Cell(*view, 103)->CurToggle->is_on());
    EXPECT_TRUE(Shown(Cell(*view, 103)->SelectFlagImg));
    EXPECT_FALSE(Cell(*view, 100)->CurToggle->is_on());

    // Item 103 is absent from this answer, so there is nothing to carry the selection over to.
    AnswerNext(List({{5, 104, 1}, {5, 105, 1}}));
    view->RefreshGoodsPanleByType(GoodsType::Consumables, true);
    Settle(*view);
    EXPECT_EQ(Selected(*view), (Give{5, 104, 1})) << "gone: the first cell";
}

TEST_F(KnapsackTest, AFailedListToastsLogsAndKeepsTheGrid) {
    AnswerNext(List({{5, 2, 30}}));
    KnapsackView* view = Enter();
    ASSERT_TRUE(view);
    // A message in the rule makes the request fail. It applies to one request, after which the
    // standing empty list answers again.
    peer.reply_once(KnapsackHelper::kListCmd, Rule(Rule::Kind::Now, "busy"));
    Tab(*view, kBooks);
    EXPECT_TRUE(Toasted("busy"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "KnapsackView: goods tab 3: busy")) << Logs();
    // The toggle has moved to books, but the cells are still those of the consumables because no
    // new list replaced them.
    EXPECT_EQ(Cells(*view), (std::vector<Give>{{5, 2, 30}}));
    // Going through another tab turns the books toggle off, so that switching it on again is a
    // real change.
    Tab(*view, kEquip);
    Tab(*view, kBooks);
    EXPECT_EQ(TabsAsked(), (std::vector<int>{kConsumables, kBooks, kEquip, kBooks})) << "a failed tab is asked again";
}

TEST_F(KnapsackTest, BatchesTakeAtMostAHundredAndGreyTheirButtonsAtTheLimits) {
    // Three stacks for three situations: 250 is above the cap of 100, 1 puts both limits on the
    // same number, and 3 leaves room to move between them.
    AnswerNext(List({{10, 3001, 250}, {10, 3002, 1}, {10, 3003, 3}}));
    KnapsackView* view = Enter();
    ASSERT_TRUE(view);
    const auto& w = *view->wrapper;
    EXPECT_TRUE(Shown(w.OpenBoxPanleGo));
    EXPECT_FALSE(Shown(w.OpenHangUpPanleGo));
    // The batch starts at the smaller of the held count and 100: here 100 of 250, below 1 of 1 and
    // 3 of 3.
    EXPECT_EQ(view->BoxNum, 100);
    EXPECT_EQ(TextOf(w.BoxCunt), "<color=#018730ff>100</color>/250");
    EXPECT_TRUE(Gray(w.addBtn));
    EXPECT_FALSE(Gray(w.subtractBtn));
    // At the limit plus is grey but still takes the click: it toasts and leaves the number alone.
    Click(w.addBtn->owner());
    EXPECT_TRUE(Toasted("[1267]"));
    EXPECT_EQ(view->BoxNum, 100);
    Click(w.subtractBtn->owner());
    EXPECT_EQ(view->BoxNum, 99);
    EXPECT_EQ(TextOf(w.BoxCunt), "<color=#018730ff>99</color>/250");
    EXPECT_FALSE(Gray(w.addBtn));

    Select(*view, 3002);
    EXPECT_EQ(view->BoxNum, 1);
    EXPECT_TRUE(Gray(w.addBtn));
    EXPECT_TRUE(Gray(w.subtractBtn));
    // One is the floor, so minus changes nothing here.
    Click(w.subtractBtn->owner());
    EXPECT_EQ(view->BoxNum, 1);

    Select(*view, 3003);
    Click(w.subtractBtn->owner());
    Click(w.subtractBtn->owner());
    EXPECT_EQ(view->BoxNum, 1);
    // The toast from the first stack is still in the log and would spoil the check below.
    log->clear();
    // From 1 up to 2 and 3. Reaching the limit greys the button without a toast; the next click
    // beyond it is the one that toasts.
    Click(w.addBtn->owner());
    Click(w.addBtn->owner());
    EXPECT_EQ(view->BoxNum, 3);
    EXPECT_TRUE(Gray(w.addBtn));
    EXPECT_FALSE(Toasted("[1267]"));
    Click(w.addBtn->owner());
    EXPECT_TRUE(Toasted("[1267]"));
}

TEST_F(KnapsackTest, HoldingMinusStepsAfterPointSevenThenFasterUntilReleased) {
    AnswerNext(List({{10, 3001, 250}}));
    KnapsackView* view = Enter();
    ASSERT_TRUE(view);
    const float dt = 0.01f;
    // The driver's own frames use the same 0.01 s as the loop, so each measured time is a whole
    // number of equal frames.
    eng::ui::PointerDriver driver([this, dt] { step(1, dt); });
    driver.press(eng::ui::screen_point_of(view->wrapper->subtractBtn->owner()));
    const double start = eng::Time::time_double();  // the press frame's
    std::vector<double> at;
    int64_t last = view->BoxNum;
    // The timed waits add up to 0.7 + 10 x 0.1 + 18 x 0.06 = 2.78 s, which leaves roughly 0.2 s
    // for the one-a-frame steps. About fifty steps from 100 stay well above the floor of 1, where
    // the count would stop changing.
    while (eng::Time::time_double() - start < 3.0) {
        step(1, dt);
        if (view->BoxNum != last) at.push_back(eng::Time::time_double() - start), last = view->BoxNum;
    }
    // The 29 are the timed waits, 1 + 10 + 18, and the rest are frame-by-frame steps. Without this
    // check the loops below could read past the end of the list.
    ASSERT_GE(at.size(), 29u + 10u);
    // 0.7 s, then ten waits of 0.1 s, eighteen of 0.06 s, then one a frame;
    // each wait ends in the first frame that reaches it.
    std::vector<double> waits{0.7};
    waits.insert(waits.end(), 10, 0.1);
    waits.insert(waits.end(), 18, 0.06);
    // Allows for rounding in the sum of many short frame times.
    const double eps = 1e-4;
    for (size_t i = 0; i < waits.size(); ++i) {
        // The first wait is counted from the press, the later ones from the step before.
        const double took = at[i] - (i ? at[i - 1] : 0.0);
        EXPECT_GE(took, waits[i] - eps) << i;
        EXPECT_LE(took, waits[i] + dt + eps) << i;
    }
    for (size_t i = waits.size(); i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], dt, eps) << i;

    // Read before the release, because letting go over the button also counts as a click and takes
    // one more.
    const int64_t held = view->BoxNum;
    driver.release();
    EXPECT_EQ(view->BoxNum, held - 1) << "the release's own click";
    // A hundred frames are 1 s, longer than the first delay of 0.7 s, so a hold that was still
    // running would show.
    step(100, dt);
    EXPECT_EQ(view->BoxNum, held - 1) << "released: no more steps";
    EXPECT_TRUE(view->HoldRoutine().done());

    // Held at the limit, plus toasts at every step.
    driver.press(eng::ui::screen_point_of(view->wrapper->addBtn->owner()));
    log->clear();
    // 0.9 s passes the first delay and reaches the 0.1 s steps. Those last until 1.7 s, so the 30
    // frames counted below stay within the same pace.
    for (int i = 0; i < 90; ++i) step(1, dt);
    // Goes to the limit directly; getting there by holding would take long enough to reach the
    // faster steps.
    view->ChangeBoxNum(100);
    size_t toasts = 0;
    for (int i = 0; i < 30; ++i) {
        step(1, dt);
        for (const auto& e : log->entries()) toasts += e.text == "[1267]";
        // Cleared each frame so that a toast is counted once.
        log->clear();
    }
    EXPECT_EQ(toasts, 3u) << "0.3 s of 0.1 s steps";
    driver.release();
}

TEST_F(KnapsackBoxTest, OpeningAwardBoxesFetchesTheShownTabAgainAndFlagsTheOthersItChanges) {
    AnswerNext(List({{10, 3001, 8}, {5, 2, 30}}));
    KnapsackView* view = Enter();
    ASSERT_TRUE(view);
    // Each tab is visited beforehand so that its answer is kept. A later request for one of them
    // then means that the opening marked it as out of date.
    for (int tab : {kEquip, kDebris, kBooks, kMaterials}) Tab(*view, tab);
    Tab(*view, kConsumables);
    ASSERT_EQ(TabsAsked(), (std::vector<int>{kConsumables, kEquip, kDebris, kBooks, kMaterials}));
    OpenFiveOfEight(*view);
    const auto sent = Requests(KnapsackView::kOpenBoxCmd);
    ASSERT_EQ(sent.size(), 1u);
    // The box travels as one string of type, id and count.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"useBox", "10,3001,5"}}));
    const auto dialogs = AwardDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(TextOf(dialogs[0]->txtTitle), "[812]");
    EXPECT_EQ(TabsAsked().back(), kConsumables) << "the shown tab at once";
    EXPECT_EQ(Selected(*view), (Give{10, 3001, 3})) << "still selected, with its new count";
    EXPECT_EQ(view->BoxNum, 3);
    for (int tab : {kEquip, kDebris, kBooks, kMaterials}) Tab(*view, tab);
    // Debris and materials are asked for a second time; equipment and books still come from their
    // kept answers.
    EXPECT_EQ(TabsAsked(), (std::vector<int>{kConsumables, kEquip, kDebris, kBooks, kMaterials, kConsumables, kDebris,
                                             kMaterials}));

    // A reply without awards: no dialog, nothing fetched.
    Tab(*view, kConsumables);
    // Counted after the switch back, so that a fetch caused by the switch itself could not be
    // taken for one caused by the opening.
    const size_t asked = TabsAsked().size();
    // The first dialog has to go, or the search for a new one below would find it.
    eng::destroy(*dialogs[0]->gameObject);
    peer.reply(KnapsackView::kOpenBoxCmd, Rule(Rule::Kind::Now, "", Block("addResource", {})));
    Click(view->wrapper->OpenBoxBtn->owner());
    Settle(*view);
    // Two more frames give a dialog the chance to appear before its absence is checked.
    step(2);
    EXPECT_TRUE(AwardDialogs().empty());
    EXPECT_EQ(TabsAsked().size(), asked);

    // A failure is logged and changes nothing.
    peer.reply(KnapsackView::kOpenBoxCmd, Rule(Rule::Kind::Now, "no boxes"));
    Click(view->wrapper->OpenBoxBtn->owner());
    Settle(*view);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string(KnapsackView::kOpenBoxCmd) + ": no boxes"));
    EXPECT_EQ(TabsAsked().size(), asked);
    EXPECT_EQ(view->BoxNum, 3);

    // Every box opened: the first cell is selected.
    peer.reply(KnapsackView::kOpenBoxCmd, Rule(Rule::Kind::Now, "", Block("addResource", {{5, 2, 1}})));
    // The batch is 3 of the 3 left, so this opening uses up the stack and the new list no longer
    // holds it.
    AnswerNext(List({{5, 2, 131}}));
    Click(view->wrapper->OpenBoxBtn->owner());
    Settle(*view);
    EXPECT_EQ(Selected(*view), (Give{5, 2, 131}));
    EXPECT_FALSE(Shown(view->wrapper->OpenBoxPanleGo));
    // The loading mask was released after each of the openings, including the one that failed.
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

TEST_F(KnapsackTest, IdleBoxesOpenOnlyWhenTheirDomainProducesAndSendTypeTwelve) {
    // Domain 1 must really produce, or the refusals below would say nothing about the two boxes
    // themselves.
    ASSERT_GT(domains->GetProduct_V2(1, 0), 0.0f);
    AnswerNext(List({{12, 12001, 4}, {12, 12002, 2}, {12, 12003, 2}}));
    KnapsackView* view = Enter();
    ASSERT_TRUE(view);
    const auto& w = *view->wrapper;
    // 12002 has a row whose type 4 has no domain and 12003 has no row; both end with a speed of 0
    // and a grey button that still answers a click with a toast.
    for (int box : {12002, 12003}) {
        Select(*view, box);
        EXPECT_TRUE(Shown(w.OpenHangUpPanleGo));
        EXPECT_EQ(view->ResProductSpeed, 0.0f) << box;
        EXPECT_TRUE(Gray(w.OpenHangUpBoxBtn)) << box;
        log->clear();
        Click(w.OpenHangUpBoxBtn->owner());
        EXPECT_TRUE(Toasted("[813]")) << box;
    }
    // Neither refused click reached the server.
    EXPECT_TRUE(Requests(KnapsackView::kOpenHangUpBoxCmd).empty());

    Select(*view, 12001);
    EXPECT_GT(view->ResProductSpeed, 0.0f);
    EXPECT_FALSE(Gray(w.OpenHangUpBoxBtn));
    EXPECT_EQ(TextOf(w.BoxHangUpCunt), "<color=#018730ff>4</color>/4");
    // This command's reply has two blocks, what was taken and what was gained, where the award
    // boxes' reply is a single block of gains.
    peer.reply(KnapsackView::kOpenHangUpBoxCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"subRes", Block("subResource", {{12, 12001, 0}})},
                              {"addRes", Block("addResource", {{5, 2, 50}})}}));
    AnswerNext(List({{12, 12002, 2}}));
    Click(w.OpenHangUpBoxBtn->owner());
    Settle(*view);
    const auto sent = Requests(KnapsackView::kOpenHangUpBoxCmd);
    ASSERT_EQ(sent.size(), 1u);
    // Type, id and count go as separate numbers here, unlike the single string of the award boxes.
    // The count is the full stack, as the batch was not changed.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"type", 12}, {"boxid", 12001}, {"count", 4}}));
    const auto dialogs = AwardDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(TextOf(dialogs[0]->txtTitle), "[814]");
    // One fetch on entering and one after the opening; the refused clicks caused none.
    EXPECT_EQ(TabsAsked(), (std::vector<int>{kConsumables, kConsumables}));
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

TEST_F(KnapsackTest, MuseumItemsJumpWhenTheirConditionHoldsCarnetsAndSourcesOpenTheirPanels) {
    AnswerNext(List({{13, 1, 1}, {13, 2, 1}, {13, 3, 1}, {13, 4, 1}, {13, 5, 1}, {20, 7, 1}, {6, 1001, 3}}));
    KnapsackView* view = Enter();
    ASSERT_TRUE(view);
    const auto& w = *view->wrapper;
    // A null answer only toasts that the map cannot be reached.
    peer.reply(AdventureView::kOpenStateCmd, Rule(Rule::Kind::Now, "", eng::Json()));
    struct Case {
        int item;
        std::vector<std::string> asked;  // advMapId of the open-state requests
        std::string toast;
    };
    // The peer keeps the requests of earlier cases, so each case looks only at those added since
    // the previous one.
    size_t before = 0;
    // Items 1 and 2 pass their condition and ask for map 104, with or without a second parameter.
    // Item 3 fails and toasts the condition's text. Item 4's row names no condition and item 5 has
    // no row, and neither sends a request.
    for (const Case& c : {Case{1, {"104"}, ""}, Case{2, {"104"}, ""}, Case{3, {}, "level 99 first"}, Case{4, {}, ""},
                          Case{5, {}, ""}}) {
        Select(*view, c.item);
        EXPECT_TRUE(Shown(w.UseMuseumResBtnGo)) << c.item;
        log->clear();
        Click(w.ActivationBtn->owner());
        const auto requests = Requests(AdventureView::kOpenStateCmd);
        std::vector<std::string> asked;
        for (size_t i = before; i < requests.size(); ++i) asked.push_back(requests[i]["data"]["advMapId"].get<std::string>());
        before = requests.size();
        EXPECT_EQ(asked, c.asked) << c.item;
        EXPECT_EQ(Toasted("level 99 first"), c.toast == "level 99 first") << c.item;
    }
    // The log is cleared before each click and item 5 came last, so its warning is still there.
    // The name in it is type and id.
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "knapsack: museum item 13_5 has no forward row"));

    Select(*view, 7);
    EXPECT_TRUE(Shown(w.UseCarnetBtnGo));
    EXPECT_FALSE(Shown(w.UseMuseumResBtnGo));
    Click(w.UseCarnetBtn->owner());
    auto carnet = Dialogs::CarnetDialog();
    ASSERT_TRUE(carnet);
    EXPECT_TRUE(pump_until([&] {
        step();
        return carnet->shown();
    })) << "after the blur";
    // The item's id, 7, becomes the dialog's big map.
    EXPECT_EQ(carnet->bigmapId, 7);
    EXPECT_EQ(carnet->mapId, 0);
    EXPECT_FALSE(carnet->isPass);
    carnet->Hide();
    step(2);

    Select(*view, 1001);
    EXPECT_TRUE(Shown(w.SourceButtonGO));
    Click(w.sourceBtn->owner());
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kGetPlayerRes).empty(); }));
    // The source button asks for a list of type and id pairs, here with the debris as its one
    // entry.
    EXPECT_EQ(peer.requests_for(kGetPlayerRes).back()["data"]["res_type_id"], (eng::Json::array({eng::Json::array({6, 1001})})))
        << peer.requests_for(kGetPlayerRes).back().dump();
}

TEST_F(KnapsackTest, CellsShowTheirKindOfItem) {
    // The rarities follow the order of the goods: 7 for the debris, which has no plate colour of
    // its own and falls back to the first, 2 for the material and 1 for the gold.
    AnswerNext(List({{6, 1001, 3}, {8, 7, 2}, {5, 2, 1234567}}, {7, 2, 1}));
    KnapsackView* view = Enter();
    ASSERT_TRUE(view);
    auto debris = Cell(*view, 1001), material = Cell(*view, 7), gold = Cell(*view, 2);
    ASSERT_TRUE(debris && material && gold);
    EXPECT_TRUE(Shown(debris->HeroGo));
    EXPECT_TRUE(Shown(debris->DebrisHeadImg));
    EXPECT_FALSE(Shown(debris->ResIconImg));
    EXPECT_TRUE(Shown(debris->campSkillAnchor)) << "hero 1001 is of country 1";
    EXPECT_TRUE(TextureAsked("SkillIcons/CountryAddition_1"));
    EXPECT_EQ(debris->DerbisColorImgBg->color, KnapsackGoodsItemCtrl::HeroDerbisImgColors[0]) << "rarity 7: as 0";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "knapsack: no plate colour for rarity 7"));

    EXPECT_TRUE(Shown(material->ResIconImg));
    EXPECT_FALSE(Shown(material->DebrisHeadImg));
    EXPECT_FALSE(Shown(material->DerbisColorImgBg));
    EXPECT_TRUE(Asked("EquipMaterial", "big"));
    // The background's name ends in the material's rarity, 2, as the gold's frame below ends in 1.
    EXPECT_TRUE(Asked("CardAtlas", "prop_card1_ym_2"));

    EXPECT_FALSE(Shown(gold->HeroGo));
    EXPECT_EQ(SpriteOf(gold->imgFrame), "award_frame_1");
    // The expected text comes from the same helper, so this pins that the cell shortens large
    // numbers with it, not how the result looks.
    EXPECT_EQ(TextOf(gold->Count), LogicUtils::ConvertResNumToString(1234567));
    EXPECT_FALSE(Shown(gold->EmptyGoodsImg));

    // The large icon: no count, not clickable.
    EXPECT_FALSE(Shown(view->selectItem->Count));
    // A new selection builds a new large icon in the same container, which the count below relies
    // on.
    Select(*view, 7);
    EXPECT_FALSE(Shown(view->selectItem->SelectFlagImg));
    step();
    size_t icons = 0;
    // The container may still list an icon that was destroyed, so those are left out of the count.
    for (const auto& c : view->wrapper->GoodsIconContainerGo->children()) icons += !c->destroyed();
    EXPECT_EQ(icons, 1u) << "the old one is destroyed";
}

TEST_F(KnapsackTest, AnAnswerAfterTheViewWentDoesNothing) {
    AnswerNext(List({{5, 2, 30}}));
    // A weak pointer, so that the test itself does not keep the view alive after the screen has
    // changed.
    std::weak_ptr<KnapsackView> view = View();
    ASSERT_TRUE(Enter());
    view = View();
    // The peer holds this answer back until release_later, which lets the view go while its
    // request is still open.
    peer.reply_once(KnapsackHelper::kListCmd, Rule(Rule::Kind::Later, "", List(Consumables(3))));
    view.lock()->_btnList[kBooks]->toggle->set_is_on(true);
    // The request must have reached the server before the screen changes, or there would be no
    // late answer to deliver.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(KnapsackHelper::kListCmd).size() == 2; }));
    UIRoot::Forward("CardSplit");
    ASSERT_TRUE(pump_until([&] { return view.expired() || IsNone(view.lock()); }));
    // From here on an error in the log can only stem from the late answer or the frames after it.
    log->clear();
    peer.release_later(1);
    EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    step(3);
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "")) << Logs();
}

// The journey from the main city's footer: the first tab, the debris tab
// built a cell a frame, and five award boxes opened.
TEST_F(KnapsackBoxTest, TheFooterOpensTheInventoryWhoseBoxesOpenAndRefetchTheShownTab) {
    const auto store = device_root / "Resources";
    // The footer's own templates are not among those SetUp writes, so they are added before the
    // dialog is asked for.
    for (const auto& [path, text] : testing_support::footer_templates::FooterFiles())
        testing_support::award_templates::WriteFile(store / path, text);
    FlowManager::set_idle(true);
    auto footer = Dialogs::MainCityFooterDialog();
    ASSERT_TRUE(footer);
    footer->Show(false, {}, FooterToolType::MAIN_CITY, false);
    ASSERT_TRUE(footer->wrapper);
    AnswerNext(List({{10, 3001, 8}, {5, 2, 30}}));
    footer->wrapper->Btn_Knapsack->press();
    // Enter is not used because the footer's button does the forwarding. The routine is checked
    // for being valid as well as done, since the wait may start before the grid's build does.
    ASSERT_TRUE(pump_until_frozen([&] {
        auto v = View();
        return v && !UIRoot::loading() && rpc->PendingCount() == 0 && v->_loadCor.valid() && v->_loadCor.done();
    })) << Logs() << (UIRoot::model() ? UIRoot::model()->cmd : "none");
    KnapsackView* view = View().get();
    EXPECT_EQ(TabsAsked(), std::vector<int>{kConsumables});

    std::vector<Give> debris;
    // 21 items are one more than five full rows of 4, so the grid grows to 24 cells with 3
    // fillers.
    for (int i = 0; i < 21; ++i) debris.emplace_back(6, 2000 + i, 1);
    AnswerNext(List(debris));
    view->_btnList[kDebris]->toggle->set_is_on(true);
    ASSERT_EQ(rpc->PendingCount(), 1);
    ASSERT_TRUE(pump_until([&] { return rpc->PendingCount() == 0 && !view->goodsItemCtrls.empty(); }));
    int frames = 0;
    while (!view->_loadCor.done()) step(1), ++frames;
    EXPECT_EQ(view->goodsItemCtrls.size(), 21u);
    // If two cells stand when the wait ends, as in the refresh test, nineteen frames add the rest
    // and the twentieth ends the routine.
    EXPECT_EQ(frames, 20) << "one cell a frame";
    EXPECT_EQ(view->GridCellCount(), 24u) << "3 fillers";

    // The consumables come back from their kept answer, so the third request checked below belongs
    // to the opening.
    Tab(*view, kConsumables);
    OpenFiveOfEight(*view);
    EXPECT_EQ(Requests(KnapsackView::kOpenBoxCmd).at(0)["data"], (eng::Json{{"useBox", "10,3001,5"}}));
    EXPECT_EQ(TabsAsked(), (std::vector<int>{kConsumables, kDebris, kConsumables}));
    EXPECT_EQ(Selected(*view), (Give{10, 3001, 3}));
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

}  // namespace
}  // namespace card_testing
