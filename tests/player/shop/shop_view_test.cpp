// The common shop against the real game server: the open shops as tabs, the
// currency header, the goods items, buying through the goods dialog, the paid
// refresh with its flashes, the reset count-down and the keeper's tips.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/platform.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtilTime.h"
#include "player/PlayerHooks.h"
#include "player/shop/ShopView.h"
#include "services/reddot/RedDotHooks.h"
#include "tests/player/award_items_fixture.h"
#include "tests/player/resource_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/flow_templates.h"
#include "tests/support/shop_templates.h"
#include "ui/Dialogs.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/UIRoot.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"

namespace card_testing {
namespace {

using testing_support::ConfigTable;

// Each test scripts the server's answers first, then opens the view with Enter, acts through Press
// or the view's own methods, and reads results from three places: the bound widgets, the log and
// the requests the peer received. The order matters because the view sends its requests while it
// opens, so an answer scripted after Enter comes too late for them.
class ShopViewTest : public AwardItemsTest {
protected:
    // The base rows go in first and the shop tables are appended. The tests below depend on exact
    // numbers in these rows, so a changed price, rank or hour has to be followed through their
    // expectations.
    void Catalogue() override {
        AwardItemsTest::Catalogue();
        resourceRows.push_back({"10", "3001", "1", "box", "box desc", "box_big;box_small", ""});
        // Shop 1 sells with gold, refreshes 3 times for 20 gold and resets at
        // 0 and 12; shop 2's function is locked; shop 3 has no currency.
        config.extra.push_back(ConfigTable{
            "t_shops_info",
            {"id", "name", "icon", "function", "cost", "refreshCount", "refreshCost", "refresh"},
            {{"1", "杂货铺", "", "", "5,2", "3", "5,2,20", "0,12"},
             {"2", "arena", "arena_icon", "locked_fn", "5,2", "", "", ""},
             {"3", "expedition", "ex_icon", "open_fn", "", "", "", "x,y"}}});
        // g1 costs 79 after its discount (0.8 x 99 = 79.2, rounded down). g3 costs exactly the 100
        // gold that SetUp hands out, which puts it on the edge of being payable.
        config.extra.push_back(ConfigTable{"t_goods_info",
                                           {"id", "reward", "price", "discount"},
                                           {{"g1", "10,3001,1", "5,2,99", "0.8"},
                                            {"g2", "6,1001,10", "5,2,10", "1"},
                                            {"g3", "7,3,1", "5,2,100", "1"}}});
        // Rows of shop 1 in table order: rank 0, a passed battle at rank 2, an
        // open row at rank 2, and an unpassed battle at rank 5.
        config.extra.push_back(ConfigTable{"t_shop_tips_info",
                                           {"id", "condition", "sortID", "tips"},
                                           {{"1", "", "0", "1"},
                                            {"1", "b-passed", "2", "2,3"},
                                            {"1", "", "2", "1"},
                                            {"1", "b-not", "5", "1"}}});
        // The tips column of t_shop_tips_info holds ids into this table, so "2,3" stands for tipB
        // and tipC.
        config.extra.push_back(ConfigTable{"t_get_a_tip", {"id", "tip"}, {{"1", "tipA"}, {"2", "tipB"}, {"3", "tipC"}}});
    }
    // The hooks are copied after the base set-up and before they are overridden, so TearDown puts
    // back what the base fixture left. The log is cleared last to keep set-up messages from
    // satisfying Toasted or Logged.
    void SetUp() override {
        AwardItemsTest::SetUp();
        savedRedDot = RedDotHooks::inst();
        savedPlayer = PlayerHooks::inst();
        // Any id except "locked_fn" counts as unlocked, which leaves shop 2 as the locked one.
        RedDotHooks::inst().functionUnlockedById.Set([](const std::string& id) { return id != "locked_fn"; });
        PlayerHooks::inst().advBattlePassed.Set([](const std::string& id) { return id == "b-passed"; });
        // A text key comes back in brackets, so an expectation such as "[1084]" names the key and
        // needs no language table.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        const auto store = device_root / "Resources";
        testing_support::WriteShopTemplates(store);
        testing_support::WriteMaskTemplate(store);
        Dialogs::Init();
        // The reset hours are hours of the day, so the zone is pinned to keep the expected times
        // independent of the machine.
        eng::wall_clock::set_zone_offset_minutes(0);
        Own(5, 2, 100);
        log->clear();
    }
    // Dialogs are cleared while the test's hooks are still in place, and the base fixture is torn
    // down last because the steps before it still build on it.
    void TearDown() override {
        Dialogs::Clear();
        RedDotHooks::inst() = savedRedDot;
        PlayerHooks::inst() = savedPlayer;
        AwardItemsTest::TearDown();
    }

    // One goods entry in the server's form. The id names the entry and is what a purchase sends,
    // goodID is the key into t_goods_info, and count is what is left to buy, with 0 meaning sold
    // out.
    static eng::Json Entry(const char* id, const char* goodID, int count) {
        return {{"id", id}, {"goodID", goodID}, {"count", count}};
    }
    // The used argument is the number of paid refreshes already spent, so 3 exhausts shop 1, whose
    // refreshCount is 3.
    void AnswerGoods(const std::vector<eng::Json>& entries, int used = 0) {
        peer.reply(ShopView::kShopInfoCmd,
                   Rule(Rule::Kind::Now, "", eng::Json{{"shop", {{"count", used}}}, {"goods", entries}}));
    }
    // Takes JSON and not an integer so that a test can also answer with a value of the wrong type,
    // such as "soon".
    void AnswerReset(const eng::Json& at) {
        peer.reply(ShopView::kResetTimeCmd, Rule(Rule::Kind::Now, "", eng::Json{{"resetTime", at}}));
    }
    static std::shared_ptr<ShopView> View() { return std::dynamic_pointer_cast<ShopView>(UIRoot::current()); }
    // Waits until the view is bound, loading has ended and no request is pending. The wait is an
    // EXPECT because ASSERT cannot be used in a function that returns a value, so after a timeout
    // the result may be null and callers assert it before use.
    std::shared_ptr<ShopView> Enter(const eng::Json& param) {
        UIRoot::Forward(ShopView::Command, eng::rt::Any(param));
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = View();
            return v && v->wrapper && !UIRoot::loading() && rpc->PendingCount() == 0;
        })) << Logs();
        Settle();
        return View();
    }
    // Once the last answer is in, two further frames let work that was put off to a later frame
    // finish. Code that counts frames must not call this, since it uses some up.
    void Settle() {
        EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; })) << Logs();
        for (int i = 0; i < 2; ++i) frame(0);
    }
    // Sent() is called for its effect and pumps frames, so this is no passive read and must stay
    // out of frame-exact sections.
    std::vector<eng::Json> Requests(const std::string& cmd) {
        Sent();
        return peer.requests_for(cmd);
    }
    static UIBase* Item(const ShopView& view, int index) {
        auto grid = view.wrapper->goods.lock();
        return grid ? grid->GetItemByIndex(index) : nullptr;
    }
    // Binds a new wrapper to the item's game object on each call, so tests call it again after the
    // list may have been refilled.
    static std::shared_ptr<UIWrapper::UIWrapper_GoodItem> Goods(const ShopView& view, int index) {
        UIBase* item = Item(view, index);
        return item ? UIWrapper::UIWrapper_GoodItem::BindValue(*item->gameObject) : nullptr;
    }
    // Clicks through the button's pointer handler, the way input reaches it. A null item fails the
    // cast and is reported here, but ASSERT leaves just this helper and the calling test carries
    // on.
    static void Press(UIBase* item) {
        auto* button = dynamic_cast<UIButton*>(item);
        ASSERT_TRUE(button);
        eng::PointerEventData click;
        button->OnPointerClick(click);
    }
    static std::string TextOf(const eng::Ref<eng::Text>& text) { return text ? text->text : ""; }
    // A toast is recognised by an Info log entry with exactly this text. The search covers the
    // whole log since it was last cleared, so a test that cares about a later toast has to clear
    // the log first.
    bool Toasted(const std::string& text) {
        for (const auto& e : log->entries())
            if (e.level == eng::LogLevel::Info && e.text == text) return true;
        return false;
    }
    // Matches a part of the text, unlike Toasted, so a fixed fragment is enough when the rest of
    // the message varies.
    bool Logged(eng::LogLevel level, const std::string& part) {
        for (const auto& e : log->entries())
            if (e.level == level && e.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::string Logs() const {
        std::string out;
        for (const auto& e : log->entries()) out += e.text + "\n";
        return out;
    }
    static eng::Color Colour(const eng::Ref<eng::Text>& text) { return text ? text->color : eng::Color{}; }
    // Opens the dialog on item `index` and waits for it to show.
    std::shared_ptr<GoodsDetailsDialogue> OpenDialog(ShopView& view, int index) {
        Press(Item(view, index));
        // The dialog pops in over half a second.
        advance(0.6, 0.05f);
        // Being shown is not enough: loading must have ended too, or the caller could act on a
        // dialog whose content is still on its way.
        EXPECT_TRUE(pump_until_frozen([&] {
            return view.goodsDetailsDialogue && view.goodsDetailsDialogue->shown() && !UIRoot::loading();
        })) << Logs();
        for (int i = 0; i < 2; ++i) frame(0);
        return view.goodsDetailsDialogue;
    }

    RedDotHooks savedRedDot = RedDotHooks::inst();
    PlayerHooks savedPlayer = PlayerHooks::inst();
};

TEST_F(ShopViewTest, OpenShopsMakeTheTabsAndTheAskedOneIsShownWithItsCurrency) {
    AnswerGoods({Entry("e1", "g1", 1)});
    AnswerReset(ZRUtilTime::TimeUnix() + 3600);
    auto view = Enter({{"shopId", "1"}});
    ASSERT_TRUE(view);
    // Shop 2 leaves no gap, so tab index 1 is shop 3 in all the tests below.
    ASSERT_EQ(view->shops.size(), 2u) << "the locked shop has no tab";
    auto tabs = view->wrapper->shops.lock();
    ASSERT_EQ(tabs->Count(), 2);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(Asked("CommonAtlas", "lantern_3_icon_10")) << "an empty icon";
    EXPECT_TRUE(Asked("CommonAtlas", "ex_icon"));
    EXPECT_EQ(TextOf(view->wrapper->Text_shopname), "杂货铺");
    EXPECT_EQ(TextOf(view->wrapper->Text_shopcost), "100");
    EXPECT_TRUE(Shown(view->wrapper->Text_shopcost));
    EXPECT_TRUE(Asked("CommonAtlas", "gold_small")) << "the currency's small image";
    const auto asked = Requests(ShopView::kShopInfoCmd);
    // Opening the view must ask for the goods once, although both building the tabs and selecting
    // one happen on the way.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["data"], (eng::Json{{"shopID", "1"}}));
    EXPECT_EQ(Requests(ShopView::kResetTimeCmd).at(0)["data"], (eng::Json{{"shopID", "1"}}));

    // Only the shop's own currency moves the header, in the converted form.
    Own(5, 3, 7);
    // The pair (5,3) shares its first number with the shop's currency (5,2), so this fails if the
    // header compares the first number alone.
    EXPECT_EQ(TextOf(view->wrapper->Text_shopcost), "100");
    Own(5, 2, 123456);
    EXPECT_EQ(TextOf(view->wrapper->Text_shopcost), LogicUtils::ConvertResNumToString(123456));
    // 123456 is shortened to 12 ten-thousands with the rest dropped, followed by text key 1173.
    // The literal is checked beside the converter's result so that a change in the converter
    // itself is noticed.
    EXPECT_EQ(TextOf(view->wrapper->Text_shopcost), "12[1173]");

    // A shop without a currency hides the header and ignores changes.
    Press(tabs->GetItemByIndex(1));
    Settle();
    EXPECT_EQ(view->shopID, "3");
    EXPECT_FALSE(Shown(view->wrapper->Text_shopcost));
    EXPECT_FALSE(Shown(view->wrapper->Image_costicon));
    EXPECT_FALSE(Shown(view->wrapper->Btn_refresh));
    Own(5, 2, 5);
    // The balance is now 5, yet the hidden label keeps the text from shop 1, which shows that the
    // change was not applied.
    EXPECT_EQ(TextOf(view->wrapper->Text_shopcost), "12[1173]");
    EXPECT_EQ(Requests(ShopView::kShopInfoCmd).back()["data"], (eng::Json{{"shopID", "3"}}));
}

// Covers an id given as a number, an id with no shop and the id of the locked shop. The last two
// both end on shop 1, the first tab.
TEST_F(ShopViewTest, TheShopIdIsReadAsItsTextAndAnUnopenedOneShowsTheFirstTab) {
    AnswerGoods({});
    AnswerReset(ZRUtilTime::TimeUnix() + 3600);
    struct Case {
        eng::Json param;
        std::string read;
        std::string shown;
    };
    for (const Case& c : {Case{{{"shopId", 3}}, "3", "3"}, Case{{{"shopId", "9"}}, "9", "1"},
                          Case{{{"shopId", "2"}}, "2", "1"}}) {
        auto view = Enter(c.param);
        ASSERT_TRUE(view);
        // Reading the parameter and falling back are separate steps: ShopIdOf still returns "9" or
        // "2", and it is the view that then settles on "1".
        EXPECT_EQ(ShopView::ShopIdOf(eng::rt::Any(c.param)), c.read);
        EXPECT_EQ(view->shopID, c.shown) << c.param.dump();
        // The view is closed, and its unloading awaited, so that the next case opens from the
        // start and Enter does not find the old view.
        UIRoot::Return();
        ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading(); }));
    }
}

TEST_F(ShopViewTest, TheGoodsPanelPlaysItsEntryFromTheSavedPlaceEachTime) {
    AnswerGoods({});
    AnswerReset(ZRUtilTime::TimeUnix() + 3600);
    auto view = Enter({{"shopId", "1"}});
    ASSERT_TRUE(view);
    auto grid = view->wrapper->goods.lock();
    // The animation sits on the grid's parent chain, so the whole panel moves and not the grid
    // alone.
    auto* panel = grid->gameObject->get_in_parent<ZRUIAnimation>();
    ASSERT_TRUE(panel);
    const eng::Vec3 rest = view->originPos;
    EXPECT_EQ(rest, panel->owner().transform().local_position());
    // Pushes the panel off its resting place before the tab switch. If the view read the position
    // again at that point, originPos would become (300, 200, 0) and the panel would drift with
    // each replay.
    panel->owner().transform().set_local_position({300, 200, 0});
    auto tabs = view->wrapper->shops.lock();
    Press(tabs->GetItemByIndex(1));
    Settle();
    EXPECT_EQ(view->originPos, rest);
    EXPECT_TRUE(panel->currentTween()) << "played again";
}

TEST_F(ShopViewTest, GoodsItemsShowTheDiscountedPriceInItsColourAndTheDebrisCountry) {
    // One entry per case: discounted, sold out, priced exactly at the balance, and one whose
    // goodID has no table row.
    AnswerGoods({Entry("e1", "g1", 1), Entry("e2", "g2", 0), Entry("e3", "g3", 2), Entry("e4", "missing", 1)});
    AnswerReset(ZRUtilTime::TimeUnix() + 3600);
    Own(5, 2, 100);
    auto view = Enter({{"shopId", "1"}});
    ASSERT_TRUE(view);
    ASSERT_EQ(view->wrapper->goods.lock()->Count(), 4);
    const eng::Color brown{145 / 255.0f, 70 / 255.0f, 14 / 255.0f, 1}, red{1, 0, 0, 1};

    auto e1 = Goods(*view, 0);
    // The item takes the entry's id as its name, not the goods id g1.
    EXPECT_EQ(Item(*view, 0)->gameObject->name(), "e1");
    EXPECT_EQ(TextOf(e1->Text_price), "79") << "floor(0.8 x 99)";
    EXPECT_TRUE(Shown(e1->GO_discount));
    EXPECT_EQ(TextOf(e1->Text_discount), "80%");
    EXPECT_EQ(Colour(e1->Text_price), brown);
    EXPECT_EQ(TextOf(e1->Text_name), "box");
    EXPECT_FALSE(Shown(e1->GO_DerbisIcon));
    EXPECT_FALSE(Shown(e1->GO_mask));
    EXPECT_EQ(e1->GO_award->children().size(), 1u);

    auto e2 = Goods(*view, 1);
    EXPECT_FALSE(Shown(e2->GO_discount)) << "a factor of 1";
    EXPECT_TRUE(Shown(e2->GO_mask)) << "sold out";
    EXPECT_TRUE(Shown(e2->GO_DerbisIcon));
    EXPECT_TRUE(TextureAsked("SkillIcons/CountryAddition_1"));

    // 100 held: the price of 100 is payable; at 99 it is red.
    EXPECT_EQ(Colour(Goods(*view, 2)->Text_price), brown);
    Own(5, 2, 99);
    // The same entry is handed back for index 0, so the goods do not change. Item 2 turning red
    // therefore comes from the balance of 99 against its price of 100.
    view->OnBought(0, Entry("e1", "g1", 1));
    EXPECT_EQ(Colour(Goods(*view, 2)->Text_price), red);

    // No row: no award and no price, logged, and no purchase.
    auto e4 = Goods(*view, 3);
    EXPECT_EQ(TextOf(e4->Text_price), "");
    EXPECT_TRUE(e4->GO_award->children().empty());
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "no t_goods_info row for goods \"missing\""));
    // The item without a row stays in the list and can be pressed, but the press must not open the
    // dialog.
    Press(Item(*view, 3));
    Settle();
    EXPECT_FALSE(view->goodsDetailsDialogue->shown());
}

TEST_F(ShopViewTest, BuyingAppliesTheChangesOnceReplacesTheEntryAndMasksOnlyTheBoughtItem) {
    AnswerGoods({Entry("e1", "g1", 1), Entry("e2", "g2", 0)});
    AnswerReset(ZRUtilTime::TimeUnix() + 3600);
    auto view = Enter({{"shopId", "1"}});
    ASSERT_TRUE(view);
    // Pressing a sold-out item brings up a tip, which needs at least one tip to choose from.
    const size_t tipsBefore = view->tips.size();
    ASSERT_GT(tipsBefore, 0u);

    // Sold out: a toast and a tip, nothing sent.
    view->wrapper->Text_tips->owner().set_active(false);
    Press(Item(*view, 1));
    Settle();
    EXPECT_TRUE(Toasted("[1084]"));
    EXPECT_TRUE(Shown(view->wrapper->Text_tips));
    EXPECT_FALSE(view->goodsDetailsDialogue->shown());

    auto dialog = OpenDialog(*view, 0);
    ASSERT_TRUE(dialog && dialog->wrapper);
    EXPECT_EQ(TextOf(dialog->wrapper->Text_pricecount), "79");
    EXPECT_EQ(TextOf(dialog->wrapper->Text_count), "0");
    EXPECT_EQ(TextOf(dialog->wrapper->Text_name), "box");
    EXPECT_EQ(TextOf(dialog->wrapper->Text_discount), "80%");

    // The answer spends 79 gold and gives the box; it goes out once however often Buy is tapped.
    eng::Json answer = Block("subResource", {{5, 2, 21}});
    answer = {{"subres", answer}, {"addres", Block("addResource", {{10, 3001, 1}})}, {"goods", Entry("e1", "g1", 0)}};
    // The answer is held back until release_later, so the second tap falls while the first
    // purchase is still under way. With an immediate answer the double tap would prove nothing.
    peer.reply(GoodsDetailsDialogue::kBuyCmd, Rule(Rule::Kind::Later, "", answer));
    dialog->OnClickBuy();
    dialog->OnClickBuy();
    ASSERT_TRUE(dialog->buying());
    ASSERT_EQ(Requests(GoodsDetailsDialogue::kBuyCmd).size(), 1u);
    peer.release_later(1);
    Settle();
    // Read again after the answer has arrived, in case the second tap was queued and sent later.
    const auto bought = Requests(GoodsDetailsDialogue::kBuyCmd);
    ASSERT_EQ(bought.size(), 1u);
    // The purchase names the entry e1 and not the goods g1, because the server sells entries.
    EXPECT_EQ(bought[0]["data"], (eng::Json{{"shopID", "1"}, {"id", "e1"}, {"count", 1}}));
    // The name is the added record's own.
    EXPECT_TRUE(Toasted("成功购买res30011个")) << Logs();
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(view->goods[0], Entry("e1", "g1", 0));
    // The index of the bought item is back at -1 after use, so a later redraw does not play the
    // mask again.
    EXPECT_EQ(view->maskIndex, -1);
    auto e1 = Goods(*view, 0), e2 = Goods(*view, 1);
    EXPECT_TRUE(Shown(e1->GO_mask));
    // Both items are masked now, so the mask alone cannot tell them apart. The enabled animator
    // marks the one that was just bought.
    EXPECT_TRUE(e1->GO_mask->get<eng::Animator>()->enabled()) << "the bought item's mask plays";
    EXPECT_FALSE(e2->GO_mask->get<eng::Animator>()->enabled()) << "not the other sold-out item's";

    // Sold out now: nothing more goes out.
    Press(Item(*view, 0));
    Settle();
    EXPECT_EQ(Requests(GoodsDetailsDialogue::kBuyCmd).size(), 1u);
    EXPECT_TRUE(Toasted("[1084]"));
}

TEST_F(ShopViewTest, ANotEnoughPriceSendsNothingAndAnAnswerWithoutGoodsKeepsTheEntry) {
    AnswerGoods({Entry("e1", "g1", 1)});
    AnswerReset(ZRUtilTime::TimeUnix() + 3600);
    // One gold short of the discounted price of 79, but well short of the undiscounted 99 as well;
    // the later balance of 100 covers both.
    Own(5, 2, 78);
    auto view = Enter({{"shopId", "1"}});
    ASSERT_TRUE(view);
    EXPECT_EQ(Colour(Goods(*view, 0)->Text_price), (eng::Color{1, 0, 0, 1}));
    auto dialog = OpenDialog(*view, 0);
    dialog->OnClickBuy();
    Settle();
    EXPECT_TRUE(Toasted("gold[1081]"));
    EXPECT_TRUE(Requests(GoodsDetailsDialogue::kBuyCmd).empty());
    EXPECT_TRUE(dialog->shown());

    Own(5, 2, 100);
    // The answer adds the box but has no "goods" part, so the view has nothing to replace the
    // entry with.
    peer.reply(GoodsDetailsDialogue::kBuyCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"addres", Block("addResource", {{10, 3001, 1}})}}));
    dialog->OnClickBuy();
    Settle();
    EXPECT_EQ(view->goods[0], Entry("e1", "g1", 1)) << "kept";
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "answered no goods"));

    // An error answer: no toast, the dialog stays, Buy works again.
    peer.reply(GoodsDetailsDialogue::kBuyCmd, Rule(Rule::Kind::Now, "sold out"));
    // The purchase before this one may have left its success toast in the log, which would spoil
    // the check at the end for no such toast.
    log->clear();
    // The dialog is shown directly, without pressing the item, and then given the time it needs to
    // pop in.
    dialog->Show();
    advance(0.6, 0.05f);
    Settle();
    dialog->OnClickBuy();
    Settle();
    EXPECT_FALSE(dialog->buying());
    EXPECT_TRUE(dialog->shown());
    EXPECT_FALSE(Logged(eng::LogLevel::Info, "成功购买"));
}

TEST_F(ShopViewTest, PaidRefreshAsksThenFlashesEachItemOneFrameAfterTheOtherForTwoSeconds) {
    AnswerReset(ZRUtilTime::TimeUnix() + 3600);
    // All 3 refreshes of shop 1 are used, so the first click must end in a toast without asking.
    AnswerGoods({Entry("e1", "g1", 1)}, 3);
    auto view = Enter({{"shopId", "1"}});
    ASSERT_TRUE(view);
    view->OnClickRefresh();
    EXPECT_TRUE(Toasted("[1184]")) << "3 of 3 used";
    EXPECT_FALSE(alert_testing::ShownAlert());

    // Sets the view's copy directly to 1 used, leaving 3 - 1 = 2, without another request to the
    // server.
    view->shopInfo = {{"count", 1}};
    // One gold below the cost of 20. The question still comes up, and the balance stops the
    // refresh after OK, before a request goes out.
    Own(5, 2, 19);
    view->OnClickRefresh();
    ASSERT_TRUE(alert_testing::ShownAlert());
    alert_testing::ClickOk();
    Settle();
    EXPECT_TRUE(Toasted("gold[1081]"));
    EXPECT_TRUE(Requests(ShopView::kRefreshCmd).empty());

    Own(5, 2, 100);
    // Key 1085 now yields a bare template, so the alert text shows its three arguments in order:
    // cost 20, currency "gold" and 2 refreshes left. It has to be replaced before the click that
    // builds the text.
    HotBehaviour::SetLanguageLookup([](const std::string& key) { return key == "1085" ? "{0} {1} {2}" : "[" + key + "]"; });
    view->OnClickRefresh();
    EXPECT_EQ(alert_testing::AlertText(), "20 gold 2");
    peer.reply(ShopView::kRefreshCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"shop", {{"count", 2}}},
                              {"goods", {Entry("e5", "g1", 1), Entry("e6", "g3", 1), Entry("e7", "g2", 1)}},
                              {"subres", Block("subResource", {{5, 2, 80}})}}));
    alert_testing::ClickOk();
    // Settle would run two more frames after the fill and use up the first two flashes, so this
    // stops as soon as the new goods are in.
    ASSERT_TRUE(pump_until([&] { return view->goods.size() == 3 && rpc->PendingCount() == 0; }));
    EXPECT_EQ(view->shopInfo, (eng::Json{{"count", 2}}));
    EXPECT_FALSE(view->refresh);
    // Frame by frame from the fill's own frame: item k shows its flash on the
    // (k+1)-th frame after it. No frame may run in between (reading the sent
    // requests pumps some), so the requests are read at the end.
    std::vector<std::vector<bool>> seen;
    // Row f is read before its step, so row 0 is the fill's own frame and item k is lit from row k
    // + 1 on: item 0 in row 1, item 2 in row 3.
    for (int f = 0; f < 4; ++f) {
        std::vector<bool> row;
        for (int k = 0; k < 3; ++k) row.push_back(Shown(Goods(*view, k)->GO_refresh));
        seen.push_back(row);
        // The step advances a frame but no time, which shows that the stagger counts frames and
        // not seconds.
        step(1, 0.0f);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<bool>>{
                        {false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}}));
    // 7 x 0.3 = 2.1 seconds, just past the two seconds a flash lasts. The two frames after it let
    // the items hide theirs, the last one having started latest.
    step(7, 0.3f);
    step(2, 0.0f);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Shown(Goods(*view, k)->GO_refresh)) << k;
    EXPECT_EQ(Requests(ShopView::kRefreshCmd).at(0)["data"], (eng::Json{{"shopID", "1"}}));
}

TEST_F(ShopViewTest, TheCountDownPassesAResetThenCountsToTheNextDayAndBadHoursMakeNone) {
    // The times below are built from midnight UTC and hold just for a zone offset of zero.
    ASSERT_EQ(rpc->TimeZoneOffset(), 0);
    const int64_t midnight = 20000 * 86400LL;
    // The manual clock takes milliseconds and stands at 12:00:01, one second after the reset that
    // the server is about to report.
    eng::wall_clock::set_manual((midnight + 12 * 3600 + 1) * 1000);
    AnswerReset(midnight + 12 * 3600);
    AnswerGoods({});
    auto view = Enter({{"shopId", "1"}});
    ASSERT_TRUE(view);
    // The hours "0,12" become two times on the current day. Both lie in the past at 12:00:01.
    ASSERT_EQ(view->refeshs, (std::vector<int64_t>{midnight, midnight + 12 * 3600}));
    ASSERT_TRUE(view->countDown().valid());
    EXPECT_EQ(TextOf(view->wrapper->Text_time), "00:00:00") << "the reset just passed";
    // With no hour left today, the next reset is the first hour of the following day, midnight +
    // 86400.
    EXPECT_EQ(view->refesh_time, midnight + 86400);
    eng::wall_clock::set_manual((midnight + 12 * 3600 + 2) * 1000);
    step(4, 0.3f);
    step(1, 0.0f);
    // The clock reads 12:00:02, and 24:00:00 - 12:00:02 = 11:59:58.
    EXPECT_EQ(TextOf(view->wrapper->Text_time), "11:59:58");

    // Hours that do not parse: no reset request, no count-down.
    const size_t resets = Requests(ShopView::kResetTimeCmd).size();
    log->clear();
    Press(view->wrapper->shops.lock()->GetItemByIndex(1));
    Settle();
    EXPECT_FALSE(view->countDown().valid());
    EXPECT_TRUE(view->refeshs.empty());
    EXPECT_EQ(Requests(ShopView::kResetTimeCmd).size(), resets);
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "reset hour \"x\""));

    // A reset time that is no integer starts nothing either.
    AnswerReset("soon");
    Press(view->wrapper->shops.lock()->GetItemByIndex(0));
    Settle();
    EXPECT_FALSE(view->countDown().valid());
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "reset time is no whole number"));
}

TEST_F(ShopViewTest, TipsComeFromThePassingRowOfTheHighestRankFirstInTableOrder) {
    AnswerGoods({});
    AnswerReset(ZRUtilTime::TimeUnix() + 3600);
    auto view = Enter({{"shopId", "1"}});
    ASSERT_TRUE(view);
    // Rank 0 never; the unpassed battle's rank 5 excluded; of the two rank-2 rows the first.
    EXPECT_EQ(view->tips, (std::vector<std::string>{"tipB", "tipC"}));
    std::set<std::string> shown;
    // One call shows one tip, so many calls are needed to see both. If the two are equally likely,
    // 40 calls miss one of them about twice in 2^40 runs.
    for (int i = 0; i < 40; ++i) {
        view->ShowTips();
        shown.insert(TextOf(view->wrapper->Text_tips));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"tipB", "tipC"}));

    // A shop without tip rows hides the bubble.
    Press(view->wrapper->shops.lock()->GetItemByIndex(1));
    Settle();
    EXPECT_TRUE(view->tips.empty());
    EXPECT_FALSE(Shown(view->wrapper->Text_tips));
}

}  // namespace
}  // namespace card_testing
