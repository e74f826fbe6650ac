// The where-to-get-it button of a resource: its label, and the live, grey and
// display-only states decided by the row's unlock condition.
#include "tests/modes/adventure/resource_fixture.h"

#include "flow/ConditionModule.h"
#include "modes/ResForwardInfoCtrl.h"
#include "ui/anim/UIUtilities.h"

namespace {

// Runs against a small resource table and checks what the finished button shows and how it reacts
// to a press. SetUp loads and enters the condition module before any button exists. Button() turns
// a table row into a live control whose callback raises `pressed`, and Grey() reads the look back
// from the control. Passing battle 5001 is what moves row 2 from grey to live, so `battles` and
// `pressed` are the state a test has to reset between buttons.
class ResourceSourceButtonTest : public modes_testing::ResourceFixture {
protected:
    std::vector<testing_support::ConfigTable> MoreTables() override {
        return {testing_support::ConfigTable::FromCells(
                    "t_resourece_forward",
                    {{{"id", "1"}, {"forward_type", "Shop"}, {"params", ""}, {"forward_desc", "Daily,Weekly,Monthly"},
                      {"forward_title", "Shop"}, {"unlock_condition", ""}},
                     {{"id", "2"}, {"forward_type", "Shop"}, {"params", ""}, {"forward_desc", "Daily"},
                      {"forward_title", "Shop"}, {"unlock_condition", "c1"}}}),
                testing_support::ConfigTable::FromCells(
                    "t_condition", {{{"id", "c1"}, {"rule", "2"}, {"param", "5001"}, {"desc", "pass 5001"}}})};
    }
    void SetUp() override {
        ResourceFixture::SetUp();
        conditions = testing_support::LoadModule<ConditionModule>();
        conditions->OnEnter();
    }
    // Gives null, with a failed expectation already recorded, when the id has no row, so callers
    // assert on the result before using it.
    std::shared_ptr<ResForwardInfoCtrl> Button(const std::string& id, bool onShowBtn) {
        auto row = ZRSqlite::inst().CacheQueryOne("t_resourece_forward", "id", id);
        EXPECT_TRUE(row);
        if (!row) return nullptr;
        return ResForwardInfoCtrl::Show(UIRootCtrl::DefaultPanel(), std::make_shared<JumpToFunctionConfig>(*row),
                                        [this] { ++pressed; }, onShowBtn);
    }
    // Alpha is left out of the colour comparison. One missing sign, be it the flag, the image
    // material or the text colour, makes the result false.
    static bool Grey(const ResForwardInfoCtrl& b) {
        const eng::Color grey = ZRUtilColor::GetColorFromHexWithoutAlpha("#5A4B43");
        return b.grey() && b.btnImage && b.btnImage->material && b.forwardDesc && b.forwardDesc->color.r == grey.r &&
               b.forwardDesc->color.g == grey.g && b.forwardDesc->color.b == grey.b;
    }
    std::shared_ptr<ConditionModule> conditions;
    int pressed = 0;
};

TEST_F(ResourceSourceButtonTest, TheLabelJoinsTheTitleAndTheFirstTwoDescriptionParts) {
    // The third part is dropped: "Daily,Weekly,Monthly" becomes "Daily-Weekly". An empty
    // description still keeps the colon after the title.
    EXPECT_EQ(ResForwardInfoCtrl::Label("Shop", "Daily,Weekly,Monthly"), "Shop:Daily-Weekly");
    EXPECT_EQ(ResForwardInfoCtrl::Label("Shop", "Daily"), "Shop:Daily");
    EXPECT_EQ(ResForwardInfoCtrl::Label("Shop", ""), "Shop:");
    auto three = Button("1", false);
    auto one = Button("2", false);
    ASSERT_TRUE(three && one && three->forwardDesc && one->forwardDesc);
    EXPECT_EQ(three->forwardDesc->text, "Shop:Daily-Weekly");
    EXPECT_EQ(one->forwardDesc->text, "Shop:Daily");
}

TEST_F(ResourceSourceButtonTest, TheConditionDecidesWhetherTheButtonIsLiveAndDisplayOnlyIsAlwaysGrey) {
    struct Case {
        const char* name;
        const char* row;
        bool onShowBtn;
        bool passed;
        bool live;
    };
    const Case cases[] = {
        {"no condition", "1", false, false, true},
        {"condition fails", "2", false, false, false},
        {"condition holds", "2", false, true, true},
        {"display only, no condition", "1", true, false, false},
        {"display only, condition holds", "2", true, true, false},
    };
    for (const auto& c : cases) {
        // The passed battle of "condition holds" would otherwise carry over into the cases after
        // it.
        battles->passedBattles.clear();
        if (c.passed) battles->AddPassedBattle("5001");
        pressed = 0;
        auto b = Button(c.row, c.onShowBtn);
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(b->passCheck, c.live) << c.name;
        EXPECT_EQ(Grey(*b), !c.live) << c.name;
        b->OnClick();
        EXPECT_EQ(pressed, c.live ? 1 : 0) << c.name;
        EXPECT_FALSE(Logged("未在t_resourece_forward")) << c.name;
        // OnClick() above was the first press, so a live button reaches 2 here and a grey one
        // stays at 0.
        if (auto* kit = b->gameObject->get<eng::Button>()) {
            kit->on_click.invoke();
            EXPECT_EQ(pressed, c.live ? 2 : 0) << c.name << ": the button's own click";
        }
    }
}

}  // namespace
