// The equipment popups (the set's description, the skill book popup against
// the real game server, one piece and the panel of pieces), the skill slot
// dialog with its books, the star-upgrade and rarity result panels, and the
// passive skill preview with its two sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/CardHeroModelForm.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/EquipmentPopups.h"
#include "cards/screens/HeroPassiveSkillPreview.h"
#include "cards/screens/PropertyItems.h"
#include "cards/EquipStaticModel.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "framework/HotGameObjectExt.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

using card_testing::CardScreensTest;
using card_testing::kRefresh;
using card_testing::kTotal;
using card_testing::Rule;
namespace tpl = testing_support::award_templates;

// Names the request that puts a new passive skill into a hero's slot. The tests script its answers
// on the peer and read back the requests recorded under it, so an empty list proves that a tap
// sent nothing.
constexpr const char* kLearn = "main.logic_passive_skill_hero_card.on_learnNewPassiveSkill";

// Base fixture of the whole file: Catalogue fills the config tables, SetUp scripts the peer, and
// Wearer builds the hero that most tests open a panel for. A derived fixture that overrides
// Catalogue or SetUp calls this version first and then adds its own rows or replies, because those
// build on the tables and the peer prepared here.
class EquipmentPopupsTest : public CardScreensTest {
protected:
    void SetUp() override {
        CardScreensTest::SetUp();
        // Every language key comes back as itself in brackets, so an expected text such as "[353]"
        // checks which key was used and does not depend on a translation.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        peer.reply(kTotal, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // Set-up may log too; clearing here means the log checks in a test see only what that test
        // caused.
        log->clear();
    }
    void Catalogue() override {
        // The base catalogue has to run first: the code below edits the hero rows and the common
        // row in place instead of creating them.
        CardScreensTest::Catalogue();
        config.cardJobs = {{"1", "spear", "pokes", "job_spear"}};
        // Card 1012 wears line 7 at rarity 3: a weapon (type 1) adding 10
        // Strength and 2 more a star, and 0.5 AtkSp a star; a helmet (type
        // 4) taking 5 Hp, an ornament (type 7) adding 3 PhyDFS and 2 Intell.
        const std::vector<std::pair<int, Cells>> pieces{
            {1, {{"add_force", "10"}, {"add_force_grow", "2"}, {"add_atk_sp_grow", "0.5"}}},
            {4, {{"add_hp", "-5"}}},
            {7, {{"add_phy_dfs", "3"}, {"add_intell", "2"}}}};
        for (const auto& [type, cells] : pieces) {
            // The id is 70 plus the type, so the three pieces are 71, 74 and 77. The upgrade test
            // later expects "71" as the id sent for the weapon.
            auto row = card_rows::Equip(std::to_string(70 + type), type, "0", "3", "7");
            row = hero_db::WithCells(row, {{"atk_skill_mem_map", "0"}, {"passive_skill_mem_map", "0"}});
            config.equips.push_back(hero_db::WithCells(row, cells));
        }
        for (auto& hero : config.heroes) hero = hero_db::WithCells(hero, {{"default_equip_mem_map", "7"}});
        // The skills the books 3 and 9 teach.
        for (const char* id : {"3", "9"}) config.passives.push_back(hero_db::Passive(id));
        config.common = hero_db::WithCells(config.common, {{"PassAdd_0", "0.1"}});
    }
    using Cells = testing_support::Cells;
    // Card 1012 with its set at rarity 3, the slots at 0, 5 and 3 stars and
    // skill 3 learned in its first universal slot.
    std::shared_ptr<CardHeroModel> Wearer() {
        eng::Json record = hero_db::Record("w", 1);
        record["card_id"] = 1012;
        record["equip_rarity"] = 3;
        // One star count for each position, read by index: position 0 has 0, position 1 has 5 and
        // position 2 has 3. The array ends there, which the test of a piece at position 3 relies
        // on.
        record["equipsInfo"] = {0, 5, 3};
        record["passiveskillIdArr"] = {3};
        auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(std::move(record)), std::nullopt);
        // The hero is put into the shared card collection as well as returned, so a test can hold
        // the same object that a refresh for "w" is meant to update.
        cards->AddCard(hero);
        return hero;
    }
    // Creates the popup from its template under the UI root, finds its script component and binds
    // the arguments. A failed creation is reported with EXPECT and a null return, because gtest's
    // ASSERT macros work only in functions returning void; callers therefore assert the result
    // before using it.
    template <class T>
    static std::shared_ptr<T> Popup(const char* path, const eng::rt::Args& args) {
        auto go = UIUtils::CreateGameObject(UIRoot::Instance()->transform.get(), path);
        EXPECT_TRUE(go) << path;
        if (!go) return nullptr;
        auto popup = HotGameObjectExt::RequireHotComponent<T>(*go);
        popup->Bind(args);
        return popup;
    }
    // A label that is gone and a label that is empty both read as "", so comparing with "" does
    // not prove that the label exists.
    static std::string Label(const Hot<UILabel>& label) {
        auto l = label.lock();
        return l ? l->content() : std::string();
    }
    // Joins the logged errors into one text, which is streamed into the waiting assertions so that
    // a timeout also shows what went wrong.
    std::string Errors() const {
        std::string out;
        for (const auto& e : log->entries())
            if (e.level == eng::LogLevel::Error) out += e.text + "\n";
        return out;
    }
    // Toasts are observed through the Info log. An entry stays there once written, so a check that
    // a toast has not appeared must come before the step that raises it.
    bool Toasted(const std::string& text) const { return log->has(eng::LogLevel::Info, text); }
    // Packs the arguments in the order the book popup takes them: hero, slot index, book record,
    // callback. The record and the callback are copied into shared pointers and boxed under their
    // own types, while the index goes in as a plain int.
    static eng::rt::Args BookArgs(const std::shared_ptr<CardHeroModel>& hero, int index, ResRecord record,
                                  ZRCallBackVoid done) {
        return {eng::rt::Any::boxed(hero, eng::rt::type_of<CardHeroModel>()), index,
                eng::rt::Any::boxed(std::make_shared<ResRecord>(record), eng::rt::type_of<ResRecord>()),
                eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(std::move(done)), eng::rt::type_of<ZRCallBackVoid>())};
    }
};

// Only attributes above zero are listed. Strength is the weapon's 10 without star growth, Intell 2
// and PhyDFS 3 come from the ornament, the helmet's Hp of -5 is dropped, and AtkSp exists only as
// growth per star, so it is 0 here.
TEST_F(EquipmentPopupsTest, TheDescriptionListsTheRaisedAttributesInItsOrderUnderTheRarityIcon) {
    auto hero = Wearer();
    auto popup = Popup<CardEquipmentDescInfoDialogCtrl>(CardEquipmentDescInfoDialogCtrl::kPath, cardscreen::HeroArgs(hero));
    ASSERT_TRUE(popup && popup->wrapper());
    // Hp falls and Agile, the defences but one and the criticals stay 0.
    EXPECT_EQ(popup->shown(), (std::vector<CardAttribute>{CardAttribute::Strength, CardAttribute::Intell,
                                                          CardAttribute::PhyDFS}));
    EXPECT_TRUE(Asked("CardDetailSceneAtlas", "Equipment_icon_3"));
    // The title joins the job name from the cardJobs row with the text of language key 340.
    EXPECT_EQ(Label(popup->wrapper()->title), "spear[340]");
    auto grid = popup->wrapper()->attributes.lock();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Count(), 3);
    auto* first = dynamic_cast<CardAttributeItem*>(grid->GetItemByIndex(0));
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->value, 10);

    // A set raising nothing lists nothing.
    auto bare = Hero("b");
    auto empty = Popup<CardEquipmentDescInfoDialogCtrl>(CardEquipmentDescInfoDialogCtrl::kPath, cardscreen::HeroArgs(bare));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->shown().empty());
    EXPECT_EQ(empty->wrapper()->attributes.lock()->Count(), 0);
}

// Book 3 teaches the skill Wearer already has in slot 0. The button is drawn gray but still
// reacts: the tap shows the toast and closes the popup, without a request and without running the
// callback.
TEST_F(EquipmentPopupsTest, ALearnedBookToastsAndSendsNothingAndEitherWayThePopupGoes) {
    Own(7, 3, 2);
    auto hero = Wearer();
    int done = 0;
    auto popup = Popup<CardEquipmentCastPopup>(CardEquipmentCastPopup::kPath,
                                               BookArgs(hero, 0, ResRecord(7, 3, 2), [&] { ++done; }));
    ASSERT_TRUE(popup && popup->wrapper());
    EXPECT_TRUE(popup->learned());
    EXPECT_TRUE(popup->wrapper()->castBtn.lock()->gray());
    EXPECT_EQ(Label(popup->wrapper()->title), "book desc");
    auto item = popup->wrapper()->item.lock();
    ASSERT_TRUE(item && item->wrapper());
    EXPECT_EQ(Label(item->wrapper()->name), "book");
    EXPECT_EQ(Label(item->wrapper()->count), "2");
    EXPECT_TRUE(item->wrapper()->GO_learned->active_self());
    // Goes through the button's own click event instead of calling OnClickCast, so the wiring
    // between the two is tested as well.
    popup->wrapper()->castBtn.lock()->onClick().invoke();
    EXPECT_TRUE(Toasted("[393]"));
    step(1);
    EXPECT_TRUE(IsNone(popup));
    Sent();
    EXPECT_TRUE(peer.requests_for(kLearn).empty());
    EXPECT_EQ(done, 0);
}

// Tries the same book twice on the free slot 1. The refused attempt logs the server's message,
// closes the popup and leaves the callback alone; the accepted one runs the callback once and
// leaves the hero with both skills.
TEST_F(EquipmentPopupsTest, ANewBookIsLearnedIntoItsSlotAndAFailureOnlyLogs) {
    Own(7, 9, 1);
    auto hero = Wearer();
    int done = 0;
    // A one-time reply, so the refusal is used up by the first attempt and cannot affect the
    // second.
    peer.reply_once(kLearn, Rule(Rule::Kind::Now, "full", eng::Json::object()));
    auto failing = Popup<CardEquipmentCastPopup>(CardEquipmentCastPopup::kPath,
                                                 BookArgs(hero, 1, ResRecord(7, 9, 1), [&] { ++done; }));
    ASSERT_TRUE(failing);
    EXPECT_FALSE(failing->learned());
    EXPECT_FALSE(failing->wrapper()->item.lock()->wrapper()->GO_learned->active_self());
    failing->OnClickCast();
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "full"));
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(IsNone(failing)) << "gone at the tap";

    // The hero as the server holds it after learning: skill 3 stays in slot 0 and skill 9 now
    // fills slot 1. The list checked at the end has to agree with it.
    eng::Json record = hero_db::Record("w", 1);
    record["card_id"] = 1012;
    record["passiveskillIdArr"] = {3, 9};
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    peer.reply_once(kLearn, Rule(Rule::Kind::Now, "", eng::Json::object()));
    auto popup = Popup<CardEquipmentCastPopup>(CardEquipmentCastPopup::kPath,
                                               BookArgs(hero, 1, ResRecord(7, 9, 1), [&] { ++done; }));
    ASSERT_TRUE(popup);
    popup->OnClickCast();
    // Waits for the callback and for the last open request, since either condition alone could be
    // met while the other work is still running.
    ASSERT_TRUE(pump_until_frozen([&] { return done > 0 && rpc->PendingCount() == 0; })) << Errors();
    const auto sent = peer.requests_for(kLearn);
    // The refused attempt counts too, so the accepted request is the second one. The slot travels
    // as a number, but the skill id as a string.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["data"], (eng::Json{{"pcid", "w"}, {"index", 1}, {"newSkillId", "9"}}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(hero->UniversalPassiveSkillIdList, (std::vector<int>{3, 9}));
}

// An unknown book must not keep the popup from opening: the name and the title stay empty and an
// error names the missing entry. The callback can be empty because the button is never pressed.
TEST_F(EquipmentPopupsTest, ABookWithoutACatalogueEntryShowsNoName) {
    auto hero = Wearer();
    auto popup = Popup<CardEquipmentCastPopup>(CardEquipmentCastPopup::kPath,
                                               BookArgs(hero, 0, ResRecord(7, 404, 1), {}));
    ASSERT_TRUE(popup);
    EXPECT_EQ(Label(popup->wrapper()->item.lock()->wrapper()->name), "");
    EXPECT_EQ(Label(popup->wrapper()->title), "");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "skill book 7,404 has no reward entry"));
}

// The piece's stars come from the slot its type names; a position past the
// three slots has none.
TEST_F(EquipmentPopupsTest, APieceShowsItsGroundIconAndTheStarsOfItsPosition) {
    auto hero = Wearer();
    // The cases below index this list directly, so its size is asserted first. The order is that
    // of the catalogue: weapon, helmet, ornament.
    ASSERT_EQ(hero->Equips->size(), 3u);
    auto* parent = UIRoot::Instance()->transform.get();
    struct Case {
        size_t piece;
        int stars;
    };
    // Weapon: position 3, none; helmet: position 1 (5 stars); ornament: 2 (3 stars).
    for (const Case& c : {Case{0, 0}, Case{1, 5}, Case{2, 3}}) {
        const auto& equip = (*hero->Equips)[c.piece];
        auto item = CardEquipExibitionItemCtrl::Show(parent, equip, hero, true);
        ASSERT_TRUE(item) << c.piece;
        EXPECT_EQ(item->stars(), c.stars) << c.piece;
        ASSERT_EQ(item->StarList.size(), 5u);
        // Star objects light up from the left: with 3 stars, numbers 1 to 3 are active and 4 and 5
        // are not. All five objects exist whatever the count.
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(item->StarList[i - 1]->owner().active_self(), i <= c.stars) << c.piece;
        EXPECT_EQ(SpriteOf(item->RarityBgImg), "Equipment_bg_3");
        EXPECT_TRUE(Asked("EquipMaterial", equip->Img));
    }
    // Logged for the weapon: its position 3 lies past the last index 2, so it falls back to 0
    // stars instead of reading beyond the array.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no star count at equipment position 3"));

    auto panel = CardEquipExhibitionCtrl::Show(parent, hero);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->TitleText->text, "[353]");
    EXPECT_EQ(eng::LayoutRect::of(*panel->gameObject)->size_delta(), (eng::Vec2{0, 224}));
    EXPECT_EQ(panel->EquipItemGroup->transform().child_count(), 0) << "Show lists nothing";
    // Refreshes twice, because the second refresh must replace the items of the first: the group
    // has to hold 3 children again, not 6. The frame stepped in between lets the change settle
    // before they are counted.
    for (int pass = 0; pass < 2; ++pass) {
        panel->RefreshUI(hero);
        step(1);
        auto& group = panel->EquipItemGroup->transform();
        EXPECT_EQ(eng::LayoutRect::of(*panel->EquipItemGroup)->anchored_position(), (eng::Vec2{-38, -38}));
        ASSERT_EQ(group.child_count(), 3) << pass;
        EXPECT_FLOAT_EQ(group.child(0).local_scale().x, 0.75f);
    }
}

// ---------------------------------------------------------------- the skill slot dialog

class SkillSlotDialogTest : public EquipmentPopupsTest {
protected:
    // Opens the dialog for one slot of a hero. Bind comes before Show so that the content is known
    // when the dialog appears, and the helper then waits until it reports itself shown. It returns
    // null if the creation failed, so callers assert the result.
    std::shared_ptr<UpgradeEquipmentRarityDialog> Open(const std::shared_ptr<CardHeroModel>& hero, int index) {
        auto dialog = UIDialog::CreateDialog<UpgradeEquipmentRarityDialog>();
        EXPECT_TRUE(dialog);
        if (!dialog) return nullptr;
        dialog->Bind(eng::rt::Args{eng::rt::Any::boxed(hero, eng::rt::type_of<CardHeroModel>()), index});
        dialog->Show();
        EXPECT_TRUE(pump_until([&] { return dialog->shown(); }));
        return dialog;
    }
    // Gives the book at a place in the dialog's list, or null if the item there is of another
    // type. The pointer does not own the item, so it must not be used after the list or the dialog
    // is gone.
    static HeroPassiveSKillBookItemCtrl* Book(UpgradeEquipmentRarityDialog& dialog, int i) {
        return dynamic_cast<HeroPassiveSKillBookItemCtrl*>(dialog.wrapper()->books.lock()->GetItemByIndex(i));
    }
};

// Opens the dialog on slot 0, which holds skill 3, and taps both books in turn. The known one
// leaves the dialog open and sends nothing; the new one is sent for slot 0 and closes the dialog.
TEST_F(SkillSlotDialogTest, TheOwnedBooksListWithTheirLearnedMarksUnderTheSlotsSkill) {
    Own(7, 3, 2);
    // Resource type 7 marks the books, so this entry must stay out of the list.
    Own(5, 2, 100);
    Own(7, 9, 1);
    // A book with a count of 0 is not owned and must be left out too, which makes the expected
    // number of books two out of four entries.
    Own(7, 404, 0);
    auto hero = Wearer();
    auto dialog = Open(hero, 0);
    ASSERT_TRUE(dialog && dialog->wrapper());
    ASSERT_EQ(dialog->books().size(), 2u);
    EXPECT_EQ(dialog->books()[0]->r_id, 3);
    EXPECT_EQ(dialog->books()[1]->r_id, 9);
    ASSERT_TRUE(Book(*dialog, 0) && Book(*dialog, 1));
    EXPECT_TRUE(Book(*dialog, 0)->learned);
    EXPECT_FALSE(Book(*dialog, 1)->learned);
    EXPECT_EQ(Label(Book(*dialog, 1)->wrapper()->name), "long");
    ASSERT_TRUE(dialog->skill());
    EXPECT_EQ(dialog->skill()->ID, 3);
    EXPECT_EQ(Label(dialog->wrapper()->desc), "d");

    // A learned book: the popup opens first under the book, toasts and goes.
    dialog->OnClickBook(0, Book(*dialog, 0));
    // The popup is created as the first child of the tapped book's own object, so it is looked up
    // there and not under the dialog.
    auto& under = Book(*dialog, 0)->gameObject->transform();
    ASSERT_GT(under.child_count(), 0);
    auto popup = HotGameObjectExt::GetHotComponent<CardEquipmentCastPopup>(under.child(0).owner());
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->learned());
    popup->OnClickCast();
    EXPECT_TRUE(Toasted("[393]"));
    Sent();
    EXPECT_TRUE(peer.requests_for(kLearn).empty());
    EXPECT_TRUE(dialog->shown());

    // A new one is learned into the slot and the dialog hides.
    eng::Json record = hero_db::Record("w", 1);
    record["card_id"] = 1012;
    // Learning into an occupied slot replaces its skill: slot 0 held 3 and holds 9 afterwards, so
    // the list does not grow.
    record["passiveskillIdArr"] = {9};
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    peer.reply_once(kLearn, Rule(Rule::Kind::Now, "", eng::Json::object()));
    dialog->OnClickBook(1, Book(*dialog, 1));
    auto& second = Book(*dialog, 1)->gameObject->transform();
    ASSERT_GT(second.child_count(), 0);
    auto learn = HotGameObjectExt::GetHotComponent<CardEquipmentCastPopup>(second.child(0).owner());
    ASSERT_TRUE(learn);
    learn->OnClickCast();
    ASSERT_TRUE(pump_until_frozen([&] { return !dialog->shown() && rpc->PendingCount() == 0; })) << Errors();
    const auto sent = peer.requests_for(kLearn);
    // A single request for the two taps confirms once more that the known book sent none.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"pcid", "w"}, {"index", 0}, {"newSkillId", "9"}}));
}

// Wearer has one learned skill, at index 0, so slot 1 is past the end of the list. The dialog
// still opens, with an empty description and an error naming the slot and the hero.
TEST_F(SkillSlotDialogTest, WithoutBooksTheListIsEmptyAndASlotWithoutItsSkillBindsNone) {
    auto hero = Wearer();
    auto dialog = Open(hero, 1);
    ASSERT_TRUE(dialog && dialog->wrapper());
    EXPECT_TRUE(dialog->books().empty());
    EXPECT_EQ(dialog->wrapper()->books.lock()->Count(), 0);
    EXPECT_FALSE(dialog->skill());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "universal passive slot 1 of w holds no skill"));
    EXPECT_EQ(Label(dialog->wrapper()->desc), "");
}

// ---------------------------------------------------------------- the star-upgrade and rarity panels

class EquipmentPanelsTest : public EquipmentPopupsTest {
protected:
    // Both rows are found by type, rarity and star. "1", "3", "1" is the weapon's first star at
    // rarity 3, and "5,2,100" is its cost: 100 of resource type 5, id 2. All other stars have no
    // row on purpose.
    void Catalogue() override {
        EquipmentPopupsTest::Catalogue();
        // The weapon's first star costs 100 gold and needs level 30; the
        // ornament's fourth has no rows.
        config.equipUpstarts = {{"u1", "1", "3", "1", "5,2,100", "5", "2"}};
        config.equipLevels = {{"1", "3", "1", "30"}};
    }
    void SetUp() override {
        EquipmentPopupsTest::SetUp();
        // The panel asks the server how to display a cost. The answer carries the amount and the
        // description separately, each nested by resource type and then by id, here "5" and "2" to
        // match the cost row.
        peer.reply(kPreview, Rule(Rule::Kind::Now, "",
                                  eng::Json{{"previewResource",
                                             {{"common", {{"dynamic_data", {{"5", {{"2", {{"r_num", 100}}}}}}},
                                                          {"static_data",
                                                           {{"5", {{"2", {{"r_type", "5"}, {"r_id", 2}, {"name", "gold"},
                                                                          {"desc", "d"}, {"img", "g;g"}, {"params", ""},
                                                                          {"forward", ""}, {"rarity", 1}}}}}}}}}}}}));
    }
    // Turns each property row into text, for example "[10001] 10>12 ^", where the mark at the end
    // stands for an active arrow. Children without the row component are skipped.
    static std::vector<std::string> Rows(const EquipmentRebirthCtrl& panel) {
        std::vector<std::string> out;
        auto& t = panel.ItemParent->transform();
        for (int i = 0; i < t.child_count(); ++i)
            if (auto row = HotGameObjectExt::GetHotComponent<PropertiesChangeItem>(t.child(i).owner()))
                out.push_back(row->PropName->text + " " + row->OldValue->text + ">" + row->NewValue->text +
                              (row->ArrowImg && row->ArrowImg->owner().active_self() ? " ^" : ""));
        return out;
    }
    // The slot is an index into the hero's list of pieces: 0 weapon, 1 helmet, 2 ornament. The
    // panels get their star count through the position passed to Show next to it, so the tests use
    // the same number for both. The index is not checked.
    static std::shared_ptr<const EquipStaticModel> Piece(const CardHeroModel& hero, size_t slot) {
        return (*hero.Equips)[slot];
    }
    static constexpr const char* kPreview = "main.logic_res.on_previewResource";
    static constexpr const char* kRebirth = "main.logic_card_equipment.on_getCardEquipRebirth";
};

// Opens the weapon at 0 stars. The next star raises Strength from 10 to 10 + 2 * 1 = 12 and AtkSp
// from 0 to 0.5. Confirming checks the cost first and the level second, and sends nothing while
// either falls short.
TEST_F(EquipmentPanelsTest, TheNextStarShowsItsRowsCostAndLevelAndTheConfirmChecksBoth) {
    auto hero = Wearer();
    auto panel = EquipmentRebirthCtrl::Show(0, hero, Piece(*hero, 0), {});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->curStar(), 0);
    EXPECT_EQ(panel->nextStar(), 1);
    EXPECT_EQ(panel->EquipName->text, "<color=#9B5A41>e71</color>");
    EXPECT_TRUE(panel->ArrowImg->owner().active_self());
    EXPECT_TRUE(panel->RightStarContent->active_self());
    EXPECT_FALSE(panel->MaxTipParent->active_self());
    EXPECT_TRUE(panel->ComfirmBtn->owner().active_self());
    // AtkSp is 0 now and 0.5 next: it still gets a row, the only one with decimals.
    const auto rows = Rows(*panel);
    ASSERT_EQ(rows.size(), 2u);
    // Only the start of the row is compared, so the test does not depend on whether the arrow mark
    // follows.
    EXPECT_EQ(rows[0].rfind("[10001] 10>12", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("[10005] 0.0>0.5", 0), 0u) << rows[1];
    EXPECT_TRUE(panel->LevelLimit->owner().active_self());
    EXPECT_EQ(panel->LevelLimit->text, "[351]30");
    // The cost appears once the server's preview answers.
    EXPECT_TRUE(panel->costItems().empty());
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    EXPECT_EQ(peer.requests_for(kPreview).size(), 1u);
    ASSERT_EQ(panel->costItems().size(), 1u);
    // Cost items are keyed by resource type and id joined with an underscore.
    EXPECT_EQ(panel->costItems().begin()->first, "5_2");

    // Short of both: the cost toast wins; then the level alone.
    panel->RequestRebirth();
    EXPECT_TRUE(Toasted("[127]"));
    EXPECT_FALSE(Toasted("[350]"));
    // Exactly the 100 that the star costs, which is enough, so only the level of 30 still stands
    // in the way.
    Own(5, 2, 100);
    panel->RequestRebirth();
    EXPECT_TRUE(Toasted("[350]"));
    Sent();
    EXPECT_TRUE(peer.requests_for(kRebirth).empty());
}

// Upgrades the weapon twice through the first panel. The callback belongs to all panels together,
// so the one given last runs even though another panel sent the request, and it runs only while
// the owner passed with it exists.
TEST_F(EquipmentPanelsTest, ASuccessRefreshesThePanelAndCallsTheLastShownCallbackWhileItsOwnerLives) {
    Own(5, 2, 100);
    auto hero = Wearer();
    // The required level exactly; together with the 100 gold both checks of the confirm pass.
    hero->card_level = 30;
    int first = 0, second = 0;
    auto owner = HotGameObjectExt::AddHotComponent<UIBase>(*eng::SceneObject::create("page"));
    auto panel = EquipmentRebirthCtrl::Show(0, hero, Piece(*hero, 0), [&] { ++first; });
    // A second panel replaces the shared callback.
    auto other = EquipmentRebirthCtrl::Show(0, hero, Piece(*hero, 0), [&] { ++second; }, owner);
    ASSERT_TRUE(panel && other);
    eng::Json record = hero_db::Record("w", 30);
    record["card_id"] = 1012;
    record["equip_rarity"] = 3;
    // The weapon's position goes from 0 to 1 star, which is why the panel shows 1 and 2 after the
    // refresh.
    record["equipsInfo"] = {1, 5, 3};
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}}));
    // The reply lists no changed resources, so the same gold can pay for the second upgrade below.
    peer.reply(kRebirth, Rule(Rule::Kind::Now, "", eng::Json{{"costResRst", eng::Json::object()}}));
    panel->RequestRebirth();
    ASSERT_TRUE(pump_until_frozen([&] { return second > 0 && rpc->PendingCount() == 0; })) << Errors();
    auto sent = peer.requests_for(kRebirth);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"pcid", "w"}, {"id", "71"}, {"index", 0}}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(panel->curStar(), 1) << "the panel moved on";
    EXPECT_EQ(panel->nextStar(), 2);

    // Its owner gone, a later success calls nothing.
    eng::destroy(*owner->gameObject);
    step(1);
    // Puts the weapon back to 0 stars. Only its first star has a cost row; at 1 star the confirm
    // would find none for star 2 and the second request would never go out.
    hero->dicEquipsPosToStar = {0, 5, 3};
    panel->RefreshUI(hero, Piece(*hero, 0));
    panel->RequestRebirth();
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    // The second request really was sent, so the unchanged counter below comes from the missing
    // owner and not from a blocked confirm.
    EXPECT_EQ(peer.requests_for(kRebirth).size(), 2u);
    EXPECT_EQ(second, 1);
}

// Covers the two ways an upgrade cannot go on. The helmet has 5 stars, so its next star stays 5
// and everything about upgrading is hidden. The ornament goes from 3 to 4 stars but has no cost
// row, so its confirm does nothing.
TEST_F(EquipmentPanelsTest, AtFiveStarsOnlyTheMaximumShowsAndWithoutACostRowTheConfirmIsInert) {
    auto hero = Wearer();
    auto max = EquipmentRebirthCtrl::Show(1, hero, Piece(*hero, 1), {});
    ASSERT_TRUE(max);
    EXPECT_EQ(max->curStar(), 5);
    EXPECT_EQ(max->nextStar(), 5);
    EXPECT_FALSE(max->ArrowImg->owner().active_self());
    EXPECT_FALSE(max->RightStarContent->active_self());
    EXPECT_FALSE(max->ResCostParent->active_self());
    EXPECT_FALSE(max->ComfirmBtn->owner().active_self());
    EXPECT_TRUE(max->MaxTipParent->active_self());
    for (const auto& row : Rows(*max)) EXPECT_EQ(row.find(" ^"), std::string::npos) << row;
    int lit = 0;
    // Adds 1 for each star object that exists and is active; a missing one counts as unlit.
    for (const auto& star : max->LeftStarsCtrl->Stars) lit += star && star->active_self();
    EXPECT_EQ(lit, 5);

    // Gold is provided so that a shortage cannot be the reason why the ornament's confirm sends
    // nothing.
    Own(5, 2, 100);
    auto bare = EquipmentRebirthCtrl::Show(2, hero, Piece(*hero, 2), {});
    ASSERT_TRUE(bare);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "t_card_equip_upstart has no row for position 7 rarity 3 star 4"));
    EXPECT_FALSE(bare->LevelLimit->owner().active_self()) << "no level row, no requirement";
    bare->RequestRebirth();
    Sent();
    EXPECT_TRUE(peer.requests_for(kRebirth).empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no cost row, nothing sent"));
    // Neither panel had a cost to display, so the server was not asked for one.
    EXPECT_TRUE(peer.requests_for(kPreview).empty());
}

// The old pieces at five stars against the new at none; a property the old
// set lacks is left out.
TEST_F(EquipmentPanelsTest, TheRarityPanelComparesTheOldSetAtFiveStarsWithTheNewAtNone) {
    auto hero = Wearer();
    // Takes the old pieces, the new pieces and the old rarity. The images for the new side use
    // that rarity plus one, 4 here.
    auto panel = EquipmentRarityCtrl::Show({Piece(*hero, 0)}, {Piece(*hero, 2)}, 3);
    ASSERT_TRUE(panel);
    EXPECT_EQ(SpriteOf(panel->preRarity), "particulars_equipment_bg2_3");
    EXPECT_EQ(SpriteOf(panel->nextRarity), "particulars_equipment_bg2_4");
    EXPECT_EQ(SpriteOf(panel->preRarityBg), "award_frame_3");
    EXPECT_EQ(SpriteOf(panel->nextRarityBg), "award_frame_4");
    std::vector<std::string> rows;
    auto& t = panel->ItemParent->transform();
    for (int i = 0; i < t.child_count(); ++i)
        if (auto row = HotGameObjectExt::GetHotComponent<PropertiesChangeItem>(t.child(i).owner()))
            rows.push_back(row->PropName->text + " " + row->OldValue->text + ">" + row->NewValue->text);
    // The weapon at five stars gives 10 + 2 * 5 = 20 Strength and 0.5 * 5 = 2.5 AtkSp. The
    // ornament has neither, so both fall to 0, and its own PhyDFS and Intell get no row because
    // the weapon lacks them.
    EXPECT_EQ(rows, (std::vector<std::string>{"[10001] 20>0", "[10005] 2.5>0.0"}));
    panel->OnClickClose();
    step(1);
    EXPECT_TRUE(IsNone(panel));
}

// ---------------------------------------------------------------- the preview

class PassiveSkillPreviewTest : public EquipmentPopupsTest {
protected:
    // Adds the skills and the table that grades them: grade 1 goes to the common section and grade
    // 2 to the advanced one.
    void Catalogue() override {
        EquipmentPopupsTest::Catalogue();
        // 3001 to 3007 are common, 3008 advanced; 3009's grade is no number
        // and a third grade is dropped.
        std::vector<std::vector<std::string>> grades;
        for (int id = 3001; id <= 3009; ++id) config.passives.push_back(hero_db::Passive(std::to_string(id)));
        for (int id = 3001; id <= 3007; ++id) grades.push_back({std::to_string(id), "1"});
        // Skill 3008 is the only one of grade 2, so leaving out this row empties the advanced
        // section.
        if (advanced) grades.push_back({"3008", "2"});
        grades.push_back({"3009", "x"});
        grades.push_back({"201", "3"});
        config.extra.push_back(testing_support::ConfigTable{"t_skill_passive_hero_info", {"id", "grade"}, grades});
    }
    // Shows the page and then fills it, as Show takes no hero. Each call binds a newly built
    // Wearer.
    std::shared_ptr<HeroPassiveSkillPreviewInfoPageCtrl> Open() {
        auto page = HeroPassiveSkillPreviewInfoPageCtrl::Show(UIRoot::Instance()->transform.get());
        EXPECT_TRUE(page);
        if (page) page->RefreshUI(Wearer());
        return page;
    }
    static std::vector<int> Ids(const std::vector<HeroPassiveSkillData>& list) {
        std::vector<int> out;
        for (const auto& d : list) out.push_back(d.SkillId);
        return out;
    }
    static float Height(const HotBehaviour* section) {
        return eng::LayoutRect::of(*section->gameObject)->size_delta().y;
    }
    // Read while Catalogue builds the grade table, so a derived fixture has to change it before
    // calling this class's Catalogue; a change in the test body would come too late.
    bool advanced = true;
};

TEST_F(PassiveSkillPreviewTest, TheGradesMakeTheTwoSectionsSizedByTheirRowsAndARefreshDoesNotDoubleThem) {
    auto page = Open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Title->text, "[373]");
    EXPECT_EQ(Ids(page->common()), (std::vector<int>{3001, 3002, 3003, 3004, 3005, 3006, 3007}));
    EXPECT_EQ(Ids(page->advance()), (std::vector<int>{3008}));
    // One bad row gives one error, for 3009 and its "x". Skill 201 with its valid but unused grade
    // 3 is dropped without this message.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "grade is no integer"), 1);
    // The second pass refreshes the same page and expects the same counts and heights, so old
    // items and sections must be replaced and not added to.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) page->RefreshUI(Wearer());
        step(1);
        auto* common = page->commonSection();
        auto* advance = page->advanceSection();
        ASSERT_TRUE(common && advance);
        EXPECT_EQ(common->TitleLabel->text, "[374]");
        EXPECT_EQ(advance->TitleLabel->text, "[375]");
        EXPECT_EQ(common->SkillGrid->owner().transform().child_count(), 7) << pass;
        // 7 skills in 3 columns: 3 rows of 120 + 20, and the title's 110.
        EXPECT_FLOAT_EQ(Height(common), 530);
        // One skill fills one row: 140 + 110 = 250. The container is the sum of both sections, 530
        // + 250 = 780.
        EXPECT_FLOAT_EQ(Height(advance), 250);
        EXPECT_FLOAT_EQ(page->ContentContainer->size_delta().y, 780);
        EXPECT_EQ(page->ContentContainer->owner().transform().child_count(), 2);
    }
    // Every skill at level 1, its name and icon drawn.
    auto& grid = page->commonSection()->SkillGrid->owner().transform();
    auto first = HotGameObjectExt::GetHotComponent<PassiveSkillPreviewInfoItem>(grid.child(0).owner());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->levelTxt->text, "1");
    // The level text is set, but the object around it stays hidden in the preview.
    EXPECT_FALSE(first->levelContainner->active_self());
    EXPECT_EQ(first->nameTxt->text, first->data().SkillName);
    for (const auto& d : page->common()) EXPECT_EQ(d.SkillLV, 1);
    // Hiding only deactivates the page. The object survives, unlike the popups above, which are
    // gone after they close.
    page->OnClickHide();
    EXPECT_FALSE(page->gameObject->active_self());
    EXPECT_FALSE(IsNone(page));
}

class PassiveSkillPreviewWithoutAdvancedTest : public PassiveSkillPreviewTest {
protected:
    void Catalogue() override {
        // Must come before the base call, which reads the flag while it fills the table.
        advanced = false;
        PassiveSkillPreviewTest::Catalogue();
    }
};

// The section object still exists but is inactive with height 0, so the container is exactly as
// tall as the common section, 530, without a gap for the missing title.
TEST_F(PassiveSkillPreviewWithoutAdvancedTest, TheAdvancedSectionIsHiddenAndTakesNoHeight) {
    auto page = Open();
    ASSERT_TRUE(page);
    step(1);
    ASSERT_TRUE(page->advanceSection());
    EXPECT_FALSE(page->advanceSection()->gameObject->active_self());
    EXPECT_FLOAT_EQ(Height(page->advanceSection()), 0);
    EXPECT_FLOAT_EQ(page->ContentContainer->size_delta().y, 530);
}

// A grid without columns counts one, warned, instead of dividing by zero.
TEST_F(PassiveSkillPreviewTest, AGridWithoutColumnsTakesOne) {
    // Replaces the section's template with one of 0 columns. This has to happen before Open, which
    // creates the sections from it.
    tpl::WriteTemplate(device_root / "Resources", HeroPassiveSkillPreviewItemCtrl::kPath,
                       testing_support::card_screen_templates::HeroPassiveSkillPreviewItem(0));
    auto page = Open();
    ASSERT_TRUE(page);
    // 7 rows of 140 and the title.
    EXPECT_FLOAT_EQ(Height(page->commonSection()), 7 * 140 + 110);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "column count is 0"));
}

}  // namespace
