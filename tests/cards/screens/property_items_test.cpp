// Property lines and their value-ratio bars, the property group, the change
// line, the floating gain text, and the attribute and attribute-gain items.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cards/CardArmyAttribute.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/PropertyItems.h"
#include "data/LogicCache.h"
#include "engine/log.h"
#include "ui/alerts/ClickTips.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "tests/support/head_templates.h"

namespace {

using card_testing::CardScreensTest;
using eng::LogLevel;

// The widgets are filled from records built by hand in Data or Attribute and read back through
// their labels, images and scales. Catalogue supplies the two tables behind them: value ratios for
// the bars, and names, icons and descriptions for the attributes.
class PropertyItemsTest : public CardScreensTest {
protected:
    // A ratio row holds an id, a kind and two points, each a value with its bar length. {"2", "1",
    // "0", "0", "100", "0.5"} says that for kind 1 the values 0 to 100 fill the bar from 0 to 0.5.
    void Catalogue() override {
        CardScreensTest::Catalogue();
        // Kind 1 given out of order; kind 2 is kind 1 with a row that does not
        // parse and a segment without width among its rows.
        config.propRatios = {{"1", "1", "100", "0.5", "300", "1"}, {"2", "1", "0", "0", "100", "0.5"},
                             {"3", "2", "0", "0", "100", "0.5"},   {"4", "2", "50", "0.5", "50", "0.9"},
                             {"5", "2", "x", "0", "10", "1"},      {"6", "2", "100", "0.5", "300", "1"}};
        // One row for each attribute below Max, with the number in every text, so "attr3", "icon3"
        // or "desc3" tells which row a widget read.
        for (int a = 1; a < static_cast<int>(CardAttribute::Max); ++a) {
            const std::string n = std::to_string(a);
            config.cardAttributes.push_back({n, "attr" + n, "icon" + n, "desc" + n, ""});
        }
    }
    // A copy of the kind's rows, or an empty list if it has none. An empty list is not the same as
    // no list: the bar is drawn at 0 for the first and left alone for the second.
    static ZRSqliteRows Ratios(const char* kind) {
        const auto* rows = LogicCache::GetPropValueRatioConfig()->Find(kind);
        return rows ? *rows : ZRSqliteRows{};
    }
    std::shared_ptr<PropSimpleItemCtrl> Line() {
        auto line = PropSimpleItemCtrl::Create(&panel->transform());
        EXPECT_TRUE(line);
        return line;
    }
    // The defaults leave out change, ratio list and decimals, so a test names only what it is
    // about. Ratios are optional because a line without a list keeps the bar length it had.
    static PropSimpleItemData Data(float value, float change = 0, std::optional<ZRSqliteRows> ratios = std::nullopt,
                                   bool showFloat = false, const std::string& title = "name",
                                   const std::string& icon = "icon_a") {
        return PropSimpleItemData(title, "tip", icon, "bar", value, change, "bottom", false, true, std::move(ratios),
                                  showFloat);
    }
    // The bar's length is the x scale of its image, from 0 for empty to 1 for full.
    static float ScaleX(const PropSimpleItemCtrl& line) { return line.imgValue->owner().transform().local_scale().x; }

    // The arguments are read by position: value, type, then the three flags. The gain item further
    // down takes its type first and its value second.
    std::shared_ptr<CardAttributeItem> Attribute(float value, int type, bool isWhite = true, bool isFWhite = false,
                                                 bool isShowTip = true) {
        auto item = UIUtils::CreateUIElement<CardAttributeItem>(&panel->transform(), CardAttributeItem::kPath);
        EXPECT_TRUE(item && item->wrapper());
        if (item) item->Bind(eng::rt::Args{value, type, isWhite, isFWhite, isShowTip});
        return item;
    }
    // Reads the text component itself, which is what the tween writes while it runs. A label or
    // text that is gone reads as empty.
    static std::string Shown(const Hot<UILabel>& label) {
        auto l = label.lock();
        return l && l->text() ? l->text()->text : std::string();
    }
    // Past the half second the value labels take.
    void PastTween() { step(23); }
};

// The hero page's records of a card's battle attributes: hit points always,
// force and intellect only when not 0, each with its kind's ratio rows; the
// detail rows in their fixed order, the two critical ones as ratios.
TEST_F(PropertyItemsTest, TheBattleAttributesMakeThePropertyLinesAndTheDetailRowsInOrder) {
    // Turns each language key into "[key]", so the expected titles and descriptions name the keys
    // and need no language table.
    HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
    struct Case {
        float force, intell;
        std::vector<std::string> titles;
    };
    // Hit points come first in each case, and a zero drops only its own line: with force 0 and
    // intellect 7 the titles are [10003] and [10002].
    const Case cases[] = {{5, 7, {"[10003]", "[10001]", "[10002]"}},
                          {0, 7, {"[10003]", "[10002]"}},
                          {5, 0, {"[10003]", "[10001]"}},
                          {0, 0, {"[10003]"}}};
    for (const Case& c : cases) {
        CardArmyAttribute army;
        army.Hp = 120;
        army.Force = c.force;
        army.Intell = c.intell;
        const auto lines = cardscreen::PropertyLines(army);
        std::vector<std::string> titles;
        for (const auto& line : lines) titles.push_back(line.Title);
        EXPECT_EQ(titles, c.titles) << c.force << " " << c.intell;
    }
    CardArmyAttribute army;
    army.Hp = 120;
    army.Force = 5;
    army.Intell = 7;
    const auto lines = cardscreen::PropertyLines(army);
    ASSERT_EQ(lines.size(), 3u);
    // One entry per line in display order. The bar images do not follow that order: force takes
    // particulars_icon_3 and intellect particulars_icon_2.
    const struct {
        const char *desc, *icon, *bar, *kind;
        float value;
    } expected[] = {{"[36]", "particulars_icon2-1", "particulars_icon_1", "1", 120},
                    {"[37]", "particulars_icon2-2", "particulars_icon_3", "2", 5},
                    {"[358]", "particulars_icon2-4", "particulars_icon_2", "3", 7}};
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        EXPECT_EQ(line.Desc, expected[i].desc);
        EXPECT_EQ(line.Icon, expected[i].icon);
        EXPECT_EQ(line.ImgValue, expected[i].bar);
        EXPECT_EQ(line.PropTitleText, expected[i].value);
        EXPECT_TRUE(line.ShowChangeAni);
        EXPECT_EQ(line.DValue, 0.f);
        const auto* rows = LogicCache::GetPropValueRatioConfig()->Find(expected[i].kind);
        // A line carries a list exactly when the table knows its kind. Catalogue has rows for
        // kinds 1 and 2 only, so the intellect line, kind 3, has none and its bar keeps its
        // length.
        EXPECT_EQ(line.LstPropValueRatio.has_value(), rows != nullptr) << expected[i].kind;
        if (rows && line.LstPropValueRatio) {
            EXPECT_EQ(line.LstPropValueRatio->size(), rows->size());
        }
    }
    EXPECT_EQ(lines[0].LstPropValueRatio->size(), 2u) << "kind 1's rows";

    // Each field gets its own number, so two rows swapped or fed from the wrong field show up in
    // the comparison.
    army.AtkSp = 1;
    army.AttackRange = 2;
    army.MoveSpeedWithMount = 3;
    army.BlockValue = 4;
    army.DefenseCrit = 5;
    army.CriticalIncDamageRatio = 6;
    army.PhyDFS = 7;
    army.MagDFS = 8;
    army.PhyPNT = 9;
    army.MagPNT = 10;
    army.CritRatio = 11;
    // Must not appear in any row: the movement row takes MoveSpeedWithMount and shows 3, not 99.
    army.MoveSpeedSelf = 99;
    std::vector<std::string> rows;
    // The percent sign is added here only to make IsRatio visible in the comparison; the value is
    // printed as stored, so a ratio of 6 reads "6%".
    for (const auto& row : cardscreen::DetailRows(army))
        rows.push_back(row->Title + "=" + std::to_string(static_cast<int>(row->Value)) + (row->IsRatio ? "%" : ""));
    EXPECT_EQ(rows, (std::vector<std::string>{"[10005]=1", "[359]=2", "[10006]=3", "[10009]=4", "[360]=5",
                                              "[10025]=6%", "[10020]=7", "[10021]=8", "[10022]=9", "[10023]=10",
                                              "[361]=11%"}));
}

TEST_F(PropertyItemsTest, TheBarWalksTheSortedSegments) {
    struct Case {
        float value;
        float length;
    } cases[] = {{200, 0.75f}, {400, 1}, {100, 0.5f}, {300, 1}, {50, 0.25f}, {-5, 0}};
    // Kind 1's segments sorted are 0 to 100 for lengths 0 to 0.5 and 100 to 300 for 0.5 to 1. So
    // 200 gives 0.5 + 100 / 200 * 0.5 = 0.75 and 50 gives 0.25, while 400 stays at 1 and -5 at 0.
    auto line = Line();
    for (const Case& c : cases) {
        line->RefreshUI(Data(c.value, 0, Ratios(PropType::Hp)), false, false);
        EXPECT_FLOAT_EQ(ScaleX(*line), c.length) << c.value;
        // The static function must agree with the drawn bar, so both are checked for the same
        // value.
        EXPECT_FLOAT_EQ(PropSimpleItemCtrl::BarLength(c.value, Ratios(PropType::Hp)), c.length) << c.value;
    }

    // Sets a known length of 0.75 first. The next refill has value 50, which would give 0.25 if
    // the missing list were taken for the earlier one.
    line->RefreshUI(Data(200, 0, Ratios(PropType::Hp)), false, false);
    line->RefreshUI(Data(50, 0, std::nullopt), false, false);
    EXPECT_FLOAT_EQ(ScaleX(*line), 0.75f) << "no list leaves the length";
    line->RefreshUI(Data(50, 0, ZRSqliteRows{}), false, false);
    EXPECT_FLOAT_EQ(ScaleX(*line), 0) << "an empty list draws nothing";
}

TEST_F(PropertyItemsTest, ARowThatDoesNotParseAndASegmentWithoutWidthAreSkippedWithAnError) {
    auto line = Line();
    // The bad rows must not disturb the good ones on either side: 60 lies in the segment from 0 to
    // 100 and gives 60 / 100 * 0.5 = 0.3, and 200 lies in the one from 100 to 300.
    for (auto [value, length] : {std::pair{200.f, 0.75f}, std::pair{60.f, 0.3f}}) {
        // Cleared in each pass, so both errors have to be logged by that very refill.
        log->clear();
        line->RefreshUI(Data(value, 0, Ratios(PropType::Force)), false, false);
        EXPECT_FLOAT_EQ(ScaleX(*line), length) << value;
        EXPECT_TRUE(log->has(LogLevel::Error, "does not parse"));
        EXPECT_TRUE(log->has(LogLevel::Error, "has no width"));
    }
}

TEST_F(PropertyItemsTest, TheLineTexts) {
    struct Case {
        const char* name;
        float value, change;
        bool showFloat, percent;
        const char* text;
        const char* changeText;
    } cases[] = {
        {"floor", 12.9f, -3.7f, false, false, "12", "<color=#ff5432>-4</color>"},
        {"floor below zero", -0.5f, 2.5f, false, false, "-1", "<color=#7bf156>+2</color>"},
        {"one decimal", 12.34f, 0, true, false, "12.3", ""},
        {"percent wins", 0.155f, 0.02f, true, true, "15.5%", "<color=#7bf156>+2%</color>"},
        {"no change", 7, 0, false, false, "7", ""},
    };
    // Whole numbers are rounded down, also below zero: -0.5 becomes -1 and a change of -3.7
    // becomes -4. A change of 0 leaves its label empty; otherwise the colour follows the sign and
    // a gain gets a plus.
    auto line = Line();
    for (const Case& c : cases) {
        // The percent case sets both flags, the percent form and the green arrow, so the two are
        // checked together and not apart.
        line->RefreshUI(Data(c.value, c.change, std::nullopt, c.showFloat), c.percent, c.percent);
        EXPECT_EQ(line->PropValueText->text, c.text) << c.name;
        EXPECT_EQ(line->PropIncrementValueText->text, c.changeText) << c.name;
        EXPECT_EQ(line->GreenArrowImg->owner().active_self(), c.percent) << c.name;
    }
    EXPECT_EQ(line->PropTitleText->text, "name");
    EXPECT_EQ(line->TxtBottomDesc->text, "bottom");
    EXPECT_TRUE(Asked("CardDetailSceneAtlas", "bar"));
}

TEST_F(PropertyItemsTest, AForceOrIntellectLineShowsOnlyAboveZeroAndALineKeepsItsFirstIcon) {
    auto line = Line();
    // The line knows force and intellect by their title text, so these titles must come from the
    // same language lookup the widget uses. Filling it with 3 after 0 shows that a hidden line
    // comes back.
    for (int title : {10001, 10002}) {
        line->RefreshUI(Data(0, 0, std::nullopt, false, HotBehaviour::LANG(title)), false, false);
        EXPECT_FALSE(line->gameObject->active_self()) << title;
        line->RefreshUI(Data(3, 0, std::nullopt, false, HotBehaviour::LANG(title)), false, false);
        EXPECT_TRUE(line->gameObject->active_self()) << title;
    }
    auto other = Line();
    other->RefreshUI(Data(0), false, false);
    EXPECT_TRUE(other->gameObject->active_self()) << "other lines are not hidden by value";

    other->RefreshUI(Data(1, 0, std::nullopt, false, "name", "icon_b"), false, false);
    // Gives the icon request time to go out before the lists of asked textures are read.
    step(2);
    EXPECT_TRUE(TextureAsked("ResIcon/icon_a"));
    EXPECT_FALSE(TextureAsked("ResIcon/icon_b")) << "a refill keeps the first icon";
}

TEST_F(PropertyItemsTest, AnAnimatedValueEndsOnItsTextAfterHalfASecond) {
    auto line = Line();
    PropSimpleItemData data = Data(1234.5f);
    data.ShowChangeAni = true;
    line->RefreshUI(data, false, false);
    // Directly after the refill the label must not yet show the end value, or the animation would
    // have been skipped.
    EXPECT_NE(line->PropValueText->text, "1234");
    step(21);
    EXPECT_NE(line->PropValueText->text, "1234") << "0.47 s: still running";
    // These two steps bring the total to 23, about 0.51 s, just past the half second. The end text
    // is again rounded down, from 1234.5 to 1234.
    step(2);
    EXPECT_EQ(line->PropValueText->text, "1234");
}

TEST_F(PropertyItemsTest, TheGroupFillsItsLinesAndKeepsTheDetails) {
    auto group = UIUtils::CreateUIElement<PropSimpleGroupCtrl>(&panel->transform(), PropSimpleGroupCtrl::kPath);
    ASSERT_TRUE(group && group->wrapper());
    // The title is there before the first RefreshUI, so it comes from creating the group and not
    // from its data.
    EXPECT_EQ(group->wrapper()->title.lock()->content(), HotBehaviour::LANG(367));
    group->RefreshUI({Data(200, 0, Ratios(PropType::Hp)), Data(5, 1)}, {});
    auto grid = group->wrapper()->attributes.lock();
    ASSERT_EQ(grid->Count(), 2);
    // The grid hands out its items by a base type. The cast also checks that the group fills
    // itself with the same line widget the tests above use.
    auto* first = dynamic_cast<PropSimpleItemCtrl*>(grid->GetItemByIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PropValueText->text, "200");
    EXPECT_FLOAT_EQ(ScaleX(*first), 0.75f);
    EXPECT_FALSE(first->GreenArrowImg->owner().active_self()) << "no arrow in a group";
    // An empty list has to take the old lines away and not just leave them unfilled.
    group->RefreshUI({}, {});
    EXPECT_EQ(grid->Count(), 0);
}

TEST_F(PropertyItemsTest, TheChangeLineAndTheFloatingText) {
    auto decimals = PropertiesChangeItem::Show(&panel->transform(), PropChangeData("atk", 1.25f, 15.66f, true, true));
    ASSERT_TRUE(decimals);
    EXPECT_EQ(decimals->PropName->text, "atk");
    // 1.25 is exact in binary, so this is a true half and must round up to 1.3; plain printf
    // rounding to even would give 1.2.
    EXPECT_EQ(decimals->OldValue->text, "1.3");
    EXPECT_EQ(decimals->NewValue->text, "15.7");
    EXPECT_TRUE(decimals->ArrowImg->owner().active_self());

    auto whole = PropertiesChangeItem::Show(&panel->transform(), PropChangeData("hp", 12.4f, 15.6f));
    // Without decimals the change line rounds to the nearest whole number, 15.6 to 16, unlike the
    // property line, which rounds down.
    EXPECT_EQ(whole->OldValue->text, "12");
    EXPECT_EQ(whole->NewValue->text, "16");

    auto still = PropertiesChangeItem::Show(&panel->transform(), PropChangeData("hp", 12, 12, false, false));
    // With both flags off only the name and the old value remain visible.
    EXPECT_FALSE(still->ArrowImg->owner().active_self());
    EXPECT_FALSE(still->NewValue->owner().active_self());

    auto popup = PropertyDiolagCtrl::Show(&panel->transform(), "[10001]+5");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->InfoText->text, "[10001]+5");
    EXPECT_EQ(&popup->gameObject->transform().parent()->owner(), panel.get());
}

TEST_F(PropertyItemsTest, TheAttributeValueForms) {
    struct Case {
        int type;
        float value;
        const char* text;
    } cases[] = {{26, 0.25f, "25%"}, {25, 1.5f, "150%"}, {5, 2, "0.5"}, {5, 0, "0.0"},
                 {5, -1, "0.0"},     {3, 12.4f, "12"},   {3, 12.5f, "13"}};
    // Types 26 and 25 show percent, so 1.5 gives 150%. Type 5 shows one over the value, 1 / 2 =
    // 0.5, and 0.0 for zero or less, where there is nothing to divide by. Type 3 rounds a half up,
    // 12.5 to 13.
    for (const Case& c : cases) {
        EXPECT_EQ(CardAttributeItem::ValueText(c.type, c.value), c.text) << c.type << " " << c.value;
        auto item = Attribute(c.value, c.type);
        // The label runs up to its value, so it can be compared with the static form only after
        // the tween has ended.
        PastTween();
        EXPECT_EQ(Shown(item->wrapper()->value), c.text) << c.type << " " << c.value;
    }
}

TEST_F(PropertyItemsTest, TheAttributeItemSwapsItsColoursAndTweensTheShownLabel) {
    // With isWhite true and isFWhite false the item shows GO_yellow and the `value` label; the
    // second Bind reverses both flags and shows GO_white and `valueW`.
    auto item = Attribute(12, 3, true, false);
    auto& w = *item->wrapper();
    EXPECT_TRUE(w.GO_yellow->active_self());
    EXPECT_FALSE(w.GO_white->active_self());
    EXPECT_TRUE(w.value.lock()->gameObject->active_self());
    EXPECT_FALSE(w.valueW.lock()->gameObject->active_self());
    EXPECT_EQ(w.title.lock()->content(), "attr3");
    EXPECT_EQ(w.icon.lock()->image()->sprite->name(), "icon3");
    step(21);
    EXPECT_NE(Shown(w.value), "12") << "0.47 s";
    step(2);
    EXPECT_EQ(Shown(w.value), "12");

    // Fills the same item again, so what the first fill switched on must be switched off. Only the
    // label that is shown gets the new value.
    item->Bind(eng::rt::Args{7.0f, 3, false, true, true});
    EXPECT_FALSE(w.GO_yellow->active_self());
    EXPECT_TRUE(w.GO_white->active_self());
    EXPECT_FALSE(w.value.lock()->gameObject->active_self());
    EXPECT_TRUE(w.valueW.lock()->gameObject->active_self());
    PastTween();
    EXPECT_EQ(Shown(w.valueW), "7");
    EXPECT_EQ(Shown(w.value), "12") << "the hidden label keeps its text";
}

TEST_F(PropertyItemsTest, APressShowsTheDescriptionOnlyWhenAsked) {
    // The last flag is off, so the press must leave the tip manager without a tip. This runs
    // before any tip is shown, because the manager is shared and a tip from the other item would
    // still be there.
    auto quiet = Attribute(1, 3, true, false, false);
    quiet->onClick().invoke();
    EXPECT_FALSE(CommonClickTipManager::inst().tip());

    // The tip is a prefab of its own, so its template has to exist before the press that opens it.
    testing_support::award_templates::WriteTemplate(device_root / "Resources",
                                                    "BuildOut/ScenePrefabs/Common/CommonTip.prefab",
                                                    testing_support::head_templates::CommonTip());
    auto item = Attribute(1, 3);
    item->onClick().invoke();
    auto tip = CommonClickTipManager::inst().tip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->TxtTip->text, "desc3");
}

TEST_F(PropertyItemsTest, AnAttributeWithoutARowShowsNoNameAndLogsOnce) {
    log->clear();
    // The value does not depend on the missing row and is still written, in the plain whole-number
    // form.
    auto item = Attribute(4, 99);
    EXPECT_EQ(item->wrapper()->title.lock()->content(), "");
    // An exact count, because name, icon and description all come from the same row and could each
    // report it.
    EXPECT_EQ(log->count(LogLevel::Error, "t_card_attribute has no row 99"), 1);
    PastTween();
    EXPECT_EQ(Shown(item->wrapper()->value), "4");
}

TEST_F(PropertyItemsTest, TheGainItemWritesAPlusAndTheDefaultForm) {
    auto item = UIUtils::CreateUIElement<CardAttributeDeltaItem>(&panel->transform(), CardAttributeDeltaItem::kPath);
    ASSERT_TRUE(item && item->wrapper());
    // The number keeps the decimals it has, with no rounding and no added zeros: 12.25 stays
    // "+12.25" and 5 is "+5". There is no step before the check, since this item writes its text
    // at once.
    for (auto [value, text] : {std::pair{5.f, "+5"}, std::pair{0.5f, "+0.5"}, std::pair{12.25f, "+12.25"}}) {
        item->Bind(eng::rt::Args{1, value});
        EXPECT_EQ(item->wrapper()->value.lock()->content(), text);
        EXPECT_EQ(item->wrapper()->name.lock()->content(), "attr1");
    }
}

}  // namespace
