// The debris widgets: the face's count and ground, the cost button's count
// and dot, and the picking dialog editing one slot of a break's picks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cards/CardHeroModelForm.h"
#include "cards/collection/CardDebrisWidgets.h"
#include "framework/HotGameObjectExt.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "tests/support/deck_templates.h"
#include "tests/support/flow_templates.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

using card_testing::CardScreensTest;
namespace tpl = testing_support::award_templates;

// Most tests here open the picking dialog on a shared set of picks, tap items by index, and
// compare both the labels and the picks themselves. The face test needs no dialog and builds the
// widget directly on the panel.
class DebrisWidgetsTest : public CardScreensTest {
protected:
    void SetUp() override {
        CardScreensTest::SetUp();
        // Echoing the key in brackets makes texts predictable: an expected "[1213]" means that the
        // text with key 1213 was asked for.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        const auto store = device_root / "Resources";
        testing_support::WriteDeckTemplates(store);
        testing_support::WriteMaskTemplate(store);
        tpl::WriteFile(store / "BuildOut/Shaders/ImageEffects/FastBlur.shader", R"({"name":"Hidden/FastBlur"})");
        // Toasts and errors are read back from the log, so what the set-up wrote must not be
        // counted.
        log->clear();
    }
    void Catalogue() override {
        // The base catalogue comes first and is added to, not replaced. Together the additions
        // give three heroes that match in rarity and country, and one, 1052, that differs in
        // country alone.
        CardScreensTest::Catalogue();
        // Rarity 2 of country 1: 1062, 1072, 1082; of country 2: 1052.
        for (const char* id : {"1062", "1072", "1082"})
            config.heroes.push_back(hero_db::WithCells(hero_db::Hero(id), {{"rarity", "2"}}));
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1052"), {{"rarity", "2"}, {"country", "2"}}));
        for (const char* id : {"1012", "1062", "1072", "1082"})
            debrisRows.push_back({id, std::string("c") + id, "debris", "desc", "", "", "30", "2", "1", "1", "0"});
    }
    // The dialog for slot `index` of `picks`, needing `count` debris of rarity 2.
    std::shared_ptr<CardDebrisDialog> ShowDialog(const std::shared_ptr<CardHeroModel>& hero, int count, int index,
                                                 int costOwn, const std::shared_ptr<DebrisPicks>& picks) {
        dialog = UIDialog::CreateDialog<CardDebrisDialog>();
        EXPECT_TRUE(dialog);
        // The arguments are positional: hero, rarity, needed count, slot index, own-card debris,
        // picks and the confirm callback. The picks are passed as a shared pointer, so the
        // dialog's edits are visible through the caller's pointer.
        const eng::rt::Args args{eng::rt::Any::boxed(hero, eng::rt::type_of<CardHeroModel>()),
                                 2,
                                 count,
                                 index,
                                 costOwn,
                                 eng::rt::Any::boxed(picks, eng::rt::type_of<DebrisPicks>()),
                                 eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>([this] { ++confirmed; }),
                                                     eng::rt::type_of<ZRCallBackVoid>())};
        UIUtils::ShowBlur(dialog, &args);
        EXPECT_TRUE(pump_until([&] { return dialog->shown(); }));
        EXPECT_TRUE(dialog->wrapper());
        // The expectations here do not end the test, so a missing wrapper or button is checked
        // step by step. Tests follow the call with `ASSERT_FALSE(HasFailure())` before they touch
        // the dialog.
        auto button = dialog->wrapper() ? dialog->wrapper()->CardDebrisButton.lock() : nullptr;
        EXPECT_TRUE(button && button->wrapper()) << Errors();
        return dialog;
    }
    // Throws instead of returning null, since callers dereference the result at once. The test
    // framework reports the exception as a failure, with the logged errors in its text.
    CardDebrisItem* Item(int i) {
        auto* item = dynamic_cast<CardDebrisItem*>(dialog->wrapper()->debris.lock()->GetItemByIndex(i));
        if (!item || !item->wrapper())
            throw std::runtime_error("no bound debris item " + std::to_string(i) + (item ? "" : " (none)") + "\n" + Errors());
        return item;
    }
    // Calls the click handler directly, with the index and the item at that index, so the two
    // agree as they must for a real click.
    void Tap(int i) { dialog->OnClickItem(i, Item(i)); }
    static std::string Label(const Hot<UILabel>& label) { return label.lock() ? label.lock()->content() : ""; }
    std::string ButtonCount() { return Label(dialog->wrapper()->CardDebrisButton.lock()->wrapper()->count); }
    bool Dot() {
        auto dot = dialog->wrapper()->CardDebrisButton.lock()->wrapper()->dot.lock();
        return dot && dot->gameObject->active_self();
    }
    static bool Locked(CardDebrisItem& item) { return item.wrapper()->_lock.lock()->gameObject->active_self(); }
    // Counts log entries at info level whose text matches exactly. The count runs from the last
    // clearing of the log, so a repeated toast raises it.
    int Toasts(const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text == text;
        return n;
    }
    std::string Errors() const {
        std::string out;
        for (const auto& e : log->entries())
            if (e.level == eng::LogLevel::Error) out += e.text + "\n";
        return out;
    }
    void PressConfirm() { dialog->wrapper()->confirmBtn.lock()->onClick().invoke(); }
    // Writes each record as "type,id,count", so one comparison covers order, identity and amount,
    // and a failure prints readable values.
    static std::vector<std::string> Texts(const std::vector<ResRecord>& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(std::to_string(r.type) + "," + std::to_string(r.id) + "," +
                                                 std::to_string(r.count));
        return out;
    }

    // Set by `ShowDialog`. The helpers that read labels or press buttons use it without a check,
    // so they must come after that call.
    std::shared_ptr<CardDebrisDialog> dialog;
    int confirmed = 0;
};

TEST_F(DebrisWidgetsTest, PicksFillTheSlotUpToItsNeedAndConfirmOnlyWhenFull) {
    auto hero = Hero("pA", 10, 2, 2);  // card 1012
    Own(6, 1012, 3);                   // own-card debris the break takes whole: not offered
    Own(6, 1062, 7);
    Own(6, 1072, 5);
    Own(6, 1082, 4);
    Own(6, 1052, 9);  // another country
    Own(6, 1013, 9);  // another rarity
    // Two empty slots, of which the dialog edits slot 0. The 3 passed for the own-card debris does
    // not enter the button's count, which starts at 0 of 10.
    auto picks = std::make_shared<DebrisPicks>(DebrisPicks{{}, {}});
    ShowDialog(hero, 10, 0, 3, picks);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(dialog->hero) << Errors();
    EXPECT_EQ(Texts(dialog->offered()), (std::vector<std::string>{"6,1062,7", "6,1072,5", "6,1082,4"}));
    EXPECT_FALSE(dialog->wrapper()->GO_empty->active_self()) << Errors();
    EXPECT_EQ(dialog->wrapper()->frame.lock()->gameObject->transform().find("title")->owner().get<eng::Text>()->text,
              "[388]");
    EXPECT_EQ(ButtonCount(), "<color=#d00019FF>0</color>/10");
    EXPECT_TRUE(Dot()) << "16 matching debris cover the need";
    EXPECT_TRUE(dialog->confirmGray());
    // A grey confirm button still reacts: with the slot short it shows a toast, and the callback
    // is not run.
    PressConfirm();
    EXPECT_EQ(Toasts(CardDebrisDialog::kShort), 1);
    EXPECT_EQ(confirmed, 0);

    Tap(0);
    EXPECT_EQ(Texts((*picks)[0]), std::vector<std::string>{"6,1062,7"});
    // The first tap took all 7 of 1062, leaving 3 to fill. This one therefore takes 3 of the 5
    // owned, and the label drops to 2.
    Tap(1);
    EXPECT_EQ(Texts((*picks)[0]), (std::vector<std::string>{"6,1062,7", "6,1072,3"}));
    EXPECT_EQ(Label(Item(1)->wrapper()->count), "2") << "what is left of it";
    EXPECT_EQ(ButtonCount(), "<color=#018730FF>10</color>/10");
    EXPECT_FALSE(Dot());
    EXPECT_FALSE(dialog->confirmGray());

    // Full: nothing more.
    Tap(2);
    EXPECT_EQ(Toasts("[1213]"), 1) << "beyond the need";
    EXPECT_EQ(dialog->picked(), 10);
    // A second tap gives a pick back.
    Tap(1);
    EXPECT_EQ(Texts((*picks)[0]), std::vector<std::string>{"6,1062,7"});
    EXPECT_EQ(Label(Item(1)->wrapper()->count), "5");
    EXPECT_EQ(ButtonCount(), "<color=#d00019FF>7</color>/10");
    EXPECT_TRUE(dialog->confirmGray());
    // Giving back 1072 left 7 picked, so 3 of the 4 owned of 1082 fill the slot again. The new
    // pick is added behind 1062.
    Tap(2);
    EXPECT_EQ(dialog->picked(), 10);
    PressConfirm();
    EXPECT_EQ(confirmed, 1);
    ASSERT_TRUE(pump_until([&] { return !dialog->shown(); }));
    EXPECT_EQ(Texts((*picks)[0]), (std::vector<std::string>{"6,1062,7", "6,1082,3"})) << "confirm keeps the picks";
}

TEST_F(DebrisWidgetsTest, CancelRestoresTheSlotAndAnotherSlotsPickIsLocked) {
    auto hero = Hero("pA", 10, 2, 2);
    Own(6, 1062, 7);
    Own(6, 1072, 5);
    // Slot 0, the one being edited, starts with one 1072, and slot 1 holds two 1062. The labels
    // are thus 7 - 2 = 5 and 5 - 1 = 4.
    auto picks = std::make_shared<DebrisPicks>(DebrisPicks{{ResRecord(6, 1072, 1)}, {ResRecord(6, 1062, 2)}});
    ShowDialog(hero, 4, 0, 0, picks);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(dialog->offered().size(), 2u);
    // 1062 is held by slot 1: locked, with what that slot took subtracted.
    EXPECT_TRUE(Locked(*Item(0)));
    EXPECT_EQ(Label(Item(0)->wrapper()->count), "5");
    EXPECT_FALSE(Locked(*Item(1)));
    EXPECT_EQ(Label(Item(1)->wrapper()->count), "4") << "this slot's own pick is subtracted too";
    // A tap on a locked item gives a toast and leaves the slot as it was, even though 3 of the 4
    // needed are still missing.
    Tap(0);
    EXPECT_EQ(Toasts("[1212]"), 1);
    EXPECT_EQ(Texts((*picks)[0]), std::vector<std::string>{"6,1072,1"});
    // With 1 of 4 picked there is room for more, yet tapping an item that is already picked
    // returns it and does not top it up.
    Tap(1);  // gives the pick back
    EXPECT_TRUE((*picks)[0].empty());
    // By now the slot has been emptied in the shared picks, so cancelling has to write the earlier
    // pick back. Slot 1 stays untouched and the callback is not run.
    dialog->wrapper()->cancelBtn.lock()->onClick().invoke();
    EXPECT_EQ(Texts((*picks)[0]), std::vector<std::string>{"6,1072,1"}) << "as it was at show";
    EXPECT_EQ(Texts((*picks)[1]), std::vector<std::string>{"6,1062,2"});
    EXPECT_EQ(confirmed, 0);
}

TEST_F(DebrisWidgetsTest, NoMatchingDebrisShowsTheEmptyMark) {
    auto hero = Hero("pA", 10, 2, 2);
    // The 9 owned would cover the need of 4, but 1052 belongs to country 2. Neither the list nor
    // the dot may count it.
    Own(6, 1052, 9);
    auto picks = std::make_shared<DebrisPicks>(DebrisPicks{{}});
    ShowDialog(hero, 4, 0, 0, picks);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(dialog->offered().empty());
    EXPECT_TRUE(dialog->wrapper()->GO_empty->active_self());
    EXPECT_FALSE(Dot());
}

TEST_F(DebrisWidgetsTest, TheFaceShowsOwnAgainstNeedOnAWideGroundFromFourDigits) {
    struct Case {
        int64_t own, need;
        const char* text;
        eng::Vec2 ground;
    };
    // The digits of both numbers count together: 12 and 10 make four, 9 and 10 make three, and
    // each case expects its own ground size. They also cover a met and an unmet need, green and
    // red.
    for (const Case c : {Case{12, 10, "<color=#00FF00>12</color>/10", {150, 100}},
                         Case{9, 10, "<color=#FF0000>9</color>/10", {300, 40}}}) {
        CardDebrisData data;
        data.id = 1012;
        data.name = "hero1012";
        data.img = "c1012";
        data.ownCount = c.own;
        data.needCount = c.need;
        data.rarity = CardRarity::Blue;
        auto face = CardDebrisUICtrl::Show(&panel->transform(), data, true, true, true, false);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->countText->text, c.text);
        EXPECT_EQ(eng::LayoutRect::of(*face->countTextBg)->size_delta(), c.ground);
        EXPECT_EQ(face->txtName->text, "hero1012");
        EXPECT_EQ(face->debrisHeadBgColor->color, CardDebrisUICtrl::debrisHeadBgColors[2]);
        EXPECT_TRUE(Asked("CardAtlas", "prop_card1_y_2"));
        // The head texture is requested in a later frame, so frames must run before the requests
        // are read. The name asked for is "cs1012", not the "c1012" held in the data.
        step(2);
        std::string asked;
        for (const auto& t : eng::asset_requests().textures) asked += t + " ";
        EXPECT_TRUE(TextureAsked("CardHead/cs1012")) << asked;
    }
    CardDebrisData data;
    data.addCount = 33;
    // A rarity without a ground colour logs an error, but the face is still created and shows its
    // count, here the added 33.
    data.rarity = static_cast<CardRarity>(5);
    auto face = CardDebrisUICtrl::Show(&panel->transform(), data, false, true, true, false);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->countText->text, "33") << "without the own count";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "CardDebrisUICtrl: no ground colour for rarity 5"));
    // Compared with the `Show` call above, only the third flag changes, from true to false, and
    // that hides the ground of the count on a face that already exists.
    face->Refresh(data, false, true, false, false);
    EXPECT_FALSE(face->countTextBg->active_self());
}

}  // namespace
