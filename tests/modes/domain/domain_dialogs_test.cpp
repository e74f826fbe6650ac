// The four domain dialogs against a local game server: the production texts
// and icons of the details panel and the resource list (rebuilt on every
// show), the star rows and bonus texts of the star-up screen, and the popup's
// place, its kept mask and its two buttons.
#include "flow/DomainViews.h"
#include "framework/HotGameObjectExt.h"
#include "modes/ModeDialogs.h"
#include "tests/modes/domain/domain_fixture.h"
#include "tests/support/domain_templates.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/bindings/generated/Hook.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

using namespace domain_testing;

// Opens the domain dialogs with real arguments and reads texts, icons and rows back from their
// widgets. The tables and templates have to be in place before a dialog is shown, and Session sets
// the records it draws from. ShowBlurred passes the arguments and waits until the dialog is up;
// Rows then reads what a list holds. Dialogs taken from the shared accessors are used again and
// again, so the tests hide them and wait before the next show.
class DomainDialogsTest : public DomainModuleTest {
protected:
    // Swaps in a star table with the rows for stars 1 and 10 and for the star below each, the
    // pairs that the star-up test shows.
    std::vector<ConfigTable> MoreTables() override {
        auto tables = DomainModuleTest::MoreTables();
        for (auto& t : tables)
            if (t.name == "t_domain_star")
                t = ConfigTable{"t_domain_star", {"star", "addition"}, {{"0", "0"}, {"1", "0.1"}, {"9", "0.05"}, {"10", "0.15"}}};
        return tables;
    }
    void SetUp() override {
        DomainModuleTest::SetUp();
        testing_support::domain_templates::WriteDomainDialogs(store);
        testing_support::domain_templates::WriteDispatchDialog(store);
        testing_support::WriteResBuildingTemplates(store);
        // The building model of the level rows.
        testing_support::award_templates::WriteTemplate(store, "p.prefab", testing_support::award_templates::Node("model", {testing_support::award_templates::Rect()}));
        // What the building dialog asks when it opens.
        peer.reply("main.logic_res.on_getPlayerRes", Rule(Rule::Kind::Now, "", eng::Json{{"dynamic_data", eng::Json::object()}, {"static_data", eng::Json::object()}}));
    }
    // A failed ASSERT leaves only this helper, so the callers check the wrapper themselves before
    // they go on.
    template <class D>
    void ShowBlurred(const std::shared_ptr<D>& d, const eng::rt::Args& args) {
        UIUtils::ShowBlur(d, &args);
        ASSERT_TRUE(pump_until_frozen([&] { return d->shown(); }));
    }
    // Destroyed rows may still hang under the group and are skipped. A row without its component
    // or label reads as "?", which fails the comparison without a null access.
    static std::vector<std::string> Rows(eng::Transform* group) {
        std::vector<std::string> out;
        if (!group)
            return out;
        for (int i = 0; i < group->child_count(); ++i) {
            eng::SceneObject& row = group->child(i).owner();
            if (row.destroyed()) continue;
            auto item = HotGameObjectExt::GetHotComponent<DomainResItem>(row);
            out.push_back(item && item->text ? item->text->text : "?");
        }
        return out;
    }
};

TEST_F(DomainDialogsTest, TheDetailsPanelShowsSixTruncatedRatesAndOpensItsOwnResourceListOfEightRowsOnEveryShow) {
    // Type 1 works at 30 a minute; the player's bonus brings it to 12.9.
    Session(eng::Json::array({Record(1, 1, "pcA"), Record(2, 1, "")}));
    // 12.9 tells cutting from rounding: cut it reads 12/m, rounded it would read 13/m.
    Buff(1, -0.74f);
    ASSERT_NEAR(domains->GetProduct_V2(1, 0), 12.9f, 1e-4f);
    auto panel = UIDialog::CreateDialog<DomainDetailsDialog>();
    ASSERT_TRUE(panel && panel->DomainResourceDialog) << "its own list, made with it";
    EXPECT_NE(panel->DomainResourceDialog, Dialogs::DomainResourceDialog());
    ShowBlurred(panel, {});
    ASSERT_TRUE(panel->wrapper);
    UIGrid* grid = panel->wrapper->items.get();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Count(), 6);
    std::vector<std::string> rates;
    // Item i stands for type i + 1. Only type 1 has a hero at work, so the other five read 0/m.
    for (int i = 0; i < grid->Count(); ++i) {
        auto* item = dynamic_cast<UIWrapper::UIWrapper_ProductivityItem*>(grid->GetItemByIndex(i));
        ASSERT_TRUE(item) << i;
        rates.push_back(item->Text_num->text);
    }
    EXPECT_EQ(rates, (std::vector<std::string>{"12/m", "0/m", "0/m", "0/m", "0/m", "0/m"}));
    auto icon = [&](int i) { return dynamic_cast<UIWrapper::UIWrapper_ProductivityItem*>(grid->GetItemByIndex(i))->Image_icon; };
    EXPECT_EQ(SpriteName(icon(1)), "res_5_2") << "the first produce of type 2";
    EXPECT_EQ(SpriteName(icon(4)), "res_5_2") << "and of type 5";
    EXPECT_EQ(SpriteName(icon(2)), "") << "type 3's row has no produce";
    EXPECT_TRUE(panel->wrapper->DomainGhrryUI.lock()) << "the widget at Content/DomainGhrryUI";

    auto list = panel->DomainResourceDialog;
    // The second round proves the rebuild: rows left from the first show would make 12 and 4,
    // where 6 and 2 are expected.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel->wrapper->details.lock()->onClick().invoke();
        ASSERT_TRUE(pump_until_frozen([&] { return list->shown(); }));
        ASSERT_TRUE(list->wrapper);
        EXPECT_EQ(Rows(list->wrapper->GO_ComContent.get()),
                  (std::vector<std::string>{"12/m", "0/m", "0/m", "0/m", "0/m", "0/m"}));
        EXPECT_EQ(Rows(list->wrapper->GO_AdvContent.get()), (std::vector<std::string>{"0/m", "0/m"})) << "types 8 and 9";
        list->Hide();
        ASSERT_TRUE(pump_until_frozen([&] { return !list->shown(); }));
        frame(0.0f);
        EXPECT_TRUE(Rows(list->wrapper->GO_ComContent.get()).empty()) << "the rows go with the hide";
    }
    EXPECT_FALSE(Dialogs::DomainResourceDialog()->shown()) << "the long-lived list is another";
    // The handle is copied before the panel goes, because it turns false once its object is
    // destroyed, while the list pointer held above stays set.
    const eng::Ref<eng::SceneObject> listObject = list->gameObject;
    panel->Dispose();
    frame(0.0f);
    EXPECT_FALSE(listObject) << "disposed with the panel";
}

TEST_F(DomainDialogsTest, ARateThatIsNoNumberInRangeShowsZeroWithAWarning) {
    Session(eng::Json::array({Record(1, 1, "pcA")}));
    // Two of the bonuses are not finite, and 1e30 is finite but gives a rate far beyond an int.
    // C++ leaves converting such floats to an int undefined, so the text has to be settled before
    // any conversion.
    for (float bonus : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
        SCOPED_TRACE(bonus);
        Buff(1, bonus);
        // Clearing the log for each value lets the count of 1 prove one warning per value.
        log->clear();
        EXPECT_EQ(DomainProductText(1), "0/m");
        EXPECT_EQ(log->count(eng::LogLevel::Warning), 1);
    }
    // The bonus goes back to 0 so that the last value does not reach the next check.
    Buff(1, 0);
    EXPECT_EQ(DomainProductText(7), "0/m") << "a type without a production entry";
}

// The old star row shows one star less than the record and the new row shows the record's own.
// Star 1 gives no lit star before and one after, at the far right; star 10 gives nine and ten.
TEST_F(DomainDialogsTest, TheStarRowsLightFromTheRightAndTheBonusesPrintAsShortPercentages) {
    struct Case {
        int star;
        float before;
        const char* after;
        int litAfter;
        int litBefore;
        const char* bInfo;
    };
    for (const Case& c : {Case{1, 0.05f, "(<color=green>10%</color>)", 1, 0, "(5%)"},
                          Case{10, 0.05f, "(<color=green>15%</color>)", 10, 9, "(5%)"},
                          Case{10, 0.15f, "(<color=green>15%</color>)", 10, 9, "(15%)"}}) {
        SCOPED_TRACE(c.star);
        // Type 2 makes a catalogued produce.
        Session(eng::Json::array({Record(2, 1, "", "", c.star)}));
        auto d = Dialogs::DomainUpstarDialog();
        // The arguments are the type, a path and the bonus before the star-up. That bonus is
        // printed as given: the third case passes 0.15 and expects (15%), although the table has
        // 0.05 for star 9. The new bonus comes from the table.
        ShowBlurred(d, {2, std::string("kept/path"), c.before});
        ASSERT_TRUE(d->wrapper);
        EXPECT_EQ(d->path, "kept/path");
        EXPECT_EQ(d->info, domains->Get(2, 1)) << "the current level row";
        // Draws a star row as text from left to right, one character per star.
        auto lit = [](UIGrid* grid) {
            std::string marks;
            for (int i = 0; i < grid->Count(); ++i)
                marks += grid->GetItemByIndex(i)->gameObject->transform().find("GO_active")->owner().active_self() ? '*' : '.';
            return marks;
        };
        const std::string empty(10, '.');
        // The dark stars come first and the lit ones after them, always ten in all: one lit star
        // is nine dots and an asterisk.
        EXPECT_EQ(lit(d->wrapper->afterStars.get()), empty.substr(0, 10 - c.litAfter) + std::string(c.litAfter, '*'));
        EXPECT_EQ(lit(d->wrapper->beforeStars.get()), empty.substr(0, 10 - c.litBefore) + std::string(c.litBefore, '*'));
        EXPECT_EQ(d->wrapper->bInfo->content(), c.bInfo);
        EXPECT_EQ(d->wrapper->aInfo->content(), c.after);
        EXPECT_EQ(d->wrapper->beforeName->content(), "d2-1");
        EXPECT_EQ(d->wrapper->afterName->content(), "d2-1");
        // The same dialog serves all three cases, so a model left from the last show would make
        // the count 2.
        for (const auto& holder : {d->wrapper->GO_before, d->wrapper->GO_after}) {
            ASSERT_EQ(holder->transform().child_count(), 1) << "the model of the last show is gone";
            eng::Transform& model = holder->transform().child(0);
            EXPECT_EQ(model.owner().name(), "model");
            EXPECT_FLOAT_EQ(model.local_scale().x, 1.2f);
        }
        EXPECT_EQ(SpriteName(d->wrapper->Image_bProduct), "res_5_2");
        EXPECT_EQ(SpriteName(d->wrapper->Image_aProduct), "res_5_2");
        // The next case shows this dialog again, so the hide has to be complete first.
        d->Hide();
        ASSERT_TRUE(pump_until_frozen([&] { return !d->shown(); }));
    }
}

TEST_F(DomainDialogsTest, ThePopupSitsAboveItsPointKeepsItsMaskForTwoArgumentsAndOpensItsDialogsOverItself) {
    // Type 2: a level without conditions, so the building dialog asks for nothing more.
    Session(eng::Json::array({Record(2, 1, "")}));
    auto popup = Dialogs::DomainPopupDialog();
    // The arguments are the type, a point in the world and the mask. The panel takes x from the
    // point and adds 2 to y, so 4 becomes 6.
    ShowBlurred(popup, {2, eng::Vec3{3, 4, 0}, true});
    ASSERT_TRUE(popup->wrapper);
    const eng::Vec3 at = popup->wrapper->GO_details->transform().position();
    EXPECT_FLOAT_EQ(at.x, 3);
    EXPECT_FLOAT_EQ(at.y, 6) << "two above the point";
    EXPECT_TRUE(popup->wrapper->GO_mask->active_self());
    popup->Hide();
    ASSERT_TRUE(pump_until_frozen([&] { return !popup->shown(); }));

    // Without a third argument the mask stays as the last show left it, here on; a caller that
    // depends on it has to pass it.
    ShowBlurred(popup, {2, eng::Vec3{-1, 0, 0}});
    EXPECT_TRUE(popup->mask) << "two arguments keep the mask";
    EXPECT_TRUE(popup->wrapper->GO_mask->active_self());
    EXPECT_FLOAT_EQ(popup->wrapper->GO_details->transform().position().x, -1);

    // The popup hands its own type on and stays open beneath the dialog it opens, so its other
    // button still works afterwards.
    popup->wrapper->Btn_dispatch->on_click.invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return Dialogs::DomainDispatchDialog()->shown(); }));
    EXPECT_EQ(Dialogs::DomainDispatchDialog()->type, 2);
    EXPECT_TRUE(popup->shown()) << "under the dispatch dialog";
    Dialogs::DomainDispatchDialog()->Hide();
    ASSERT_TRUE(pump_until_frozen([&] { return !Dialogs::DomainDispatchDialog()->shown(); }));
    popup->wrapper->Btn_upgrade->on_click.invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return Dialogs::AdventureResBuildingDialog()->shown(); }));
    Settle();
    // Its own show mask closes after 0.4 s.
    for (int i = 0; i < 5; ++i) frame(0.1f);
    EXPECT_EQ(Dialogs::AdventureResBuildingDialog()->type, 2);
    EXPECT_TRUE(popup->shown());
    Dialogs::AdventureResBuildingDialog()->Hide();
    ASSERT_TRUE(pump_until_frozen([&] { return !Dialogs::AdventureResBuildingDialog()->shown(); }));
    // Among the three buttons used here, the background is the one that closes the popup.
    popup->wrapper->Btn_bg->on_click.invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return !popup->shown(); }));
    // Two seconds of frames let whatever the closed dialogs still have running come to its end
    // before the fixture is taken down.
    for (int i = 0; i < 20; ++i) frame(0.1f);

}

}  // namespace
