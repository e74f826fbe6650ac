// The resource building dialog against the local game server: the star and
// slot rules, the keyword values of its description, the bonus sum (also
// without anything to divide by), the level-up checks and the upgrade, the
// dispatch prompt, the bonus breakdown and a held hero in his slot.
#include "tests/modes/adventure/resource_fixture.h"

#include <set>

#include "cards/CardModule.h"
#include "modes/modules/DomainModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "modes/ModeDialogs.h"
#include "player/BuffModule.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/flow_templates.h"
#include "tests/support/res_building_templates.h"
#include "engine/asset.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "engine/tween/tween.h"
#include "ui/bindings/features/Domain.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "tests/support/announced_points.h"

namespace {

using modes_testing::Rule;
// The query for owned amounts. It serves both to set the server's answer and to count how often
// the dialog asked.
constexpr const char* kResBuildingGetRes = "main.logic_res.on_getPlayerRes";

// Runs the building dialog on domains 2 and 3 with small level and star tables. Own hands the
// module its domains, Owned sets what the server says the player holds, and Open or OpenShown
// shows the dialog. The two amounts are separate: the cost row takes its colour from the server's
// answer, while the level-up check reads the local resource module.
class ResBuildingDialogTest : public modes_testing::ResourceFixture {
protected:
    // Builds one level row. The description is a JSON list with a single line that has no icon and
    // two keywords, which the dialog replaces with the production and the interval.
    static testing_support::Cells Level(int type, int level, const std::string& conditions, const std::string& award,
                                        const std::string& interval) {
        return {{"type", std::to_string(type)}, {"level", std::to_string(level)}, {"name", "d" + std::to_string(type)},
                {"path", ""}, {"levelup_conditions", conditions}, {"certainAwardRes", award}, {"tips", "beat 5001"},
                {"describe", R"([{"icon":"","text":"#certainAwardRes[0]# every #interval# s"}])"}, {"interval", interval}};
    }
    // Type 2 has two levels, giving 6 and 8 a minute, and its first level asks for battle 5001 and
    // 100 of (5, 2). Type 3 has an interval of 0 and no conditions, for the cases with nothing to
    // divide by. The star additions are 0.3 for two stars and 0.5 for three.
    std::vector<testing_support::ConfigTable> MoreTables() override {
        return {testing_support::ConfigTable::FromCells(
                    "t_domain_level", {Level(2, 1, "battle=5001;res=5,2,100", "5,2,6", "60"), Level(2, 2, "", "5,2,8", "60"),
                                       Level(3, 1, "", "5,2,6", "0"), Level(3, 2, "", "5,2,6", "0")}),
                testing_support::ConfigTable::FromCells("t_domain_star", {{{"star", "2"}, {"addition", "0.3"}}, {{"star", "3"}, {"addition", "0.5"}}})};
    }
    void SetUp() override {
        ResourceFixture::SetUp();
        // The dispatch prompt comes with a blurred mask.
        testing_support::WriteMaskTemplate(store);
        testing_support::WriteResBuildingTemplates(store);
        Owned(0);
        // Leaves early for the fixture without domains, so domains stays null there and Own must
        // not be called.
        if (!WithDomains()) {
            // An empty entry: the dialog finds no module.
            Modules::Add(DomainModule::Command, nullptr);
            log->clear();
            return;
        }
        domains = testing_support::LoadModule<DomainModule>();
        Modules::Add(CardModule::Command, std::make_shared<CardModule>());
        Modules::Add(BuffModule::Command, std::make_shared<BuffModule>());
        testing_support::LoadModule<MuseumModule>();
        // A session holds the production cache the yield change reads.
        domains->OnEnter();
        log->clear();
    }
    // The server's answer to the owned-amount query: `count` of (5, 2).
    void Owned(int64_t count) {
        // The amount and the description of the resource come in two parts, both keyed by type and
        // then id. A later call takes the place of the earlier answer, which lets a test change
        // the amount between two refreshes.
        peer.reply(kResBuildingGetRes,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"dynamic_data", {{"5", {{"2", {{"r_num", count}}}}}}},
                                  {"static_data",
                                   {{"5", {{"2", {{"r_type", "5"}, {"r_id", 2}, {"name", "res2"}, {"desc", "d"}, {"img", "big;small"},
                                                   {"params", ""}, {"forward", ""}, {"rarity", 1}}}}}}}}));
    }
    // Gives the module domains 2 and 3, both at level 1. Heroes are listed by slot and parted by
    // semicolons. This name hides the fixture's own Own for resources, so tests here must write
    // ResourceFixture::Own to hand out resources.
    void Own(const std::string& heroes2, const std::string& heroes3 = "", int star = 2) {
        domains->Init(nullptr, eng::Json::array({{{"type", 2}, {"level", 1}, {"star", star}, {"heroes", heroes2}, {"items", "u2"}},
                                                 {{"type", 3}, {"level", 1}, {"star", 2}, {"heroes", heroes3}, {"items", "u3"}}}));
    }
    // Shows the dialog for a domain type and runs one frame. The dialog comes from the shared
    // Dialogs access, so opening another type reuses the same object and its widgets. Server
    // answers may still be on their way; Settle brings them in.
    std::shared_ptr<AdventureResBuildingDialog> Open(int type) {
        auto d = Dialogs::AdventureResBuildingDialog();
        eng::rt::Args args{type};
        UIUtils::Show(d, &args);
        frame(0.0f);
        return d;
    }
    // The active children of a holder.
    static std::vector<eng::SceneObject*> Shown(const eng::Ref<eng::SceneObject>& holder) {
        // Takes each child's own active flag, not that of its parents. The pointers do not own
        // anything, so a caller that waits for an object to go must hold a Ref to it.
        std::vector<eng::SceneObject*> out;
        if (holder)
            for (const auto& c : holder->children())
                if (c && c->active_self()) out.push_back(c.get());
        return out;
    }
    static bool Active(const eng::Ref<eng::SceneObject>& go) { return go && go->active_in_hierarchy(); }
    // A handle whose component is gone counts as not active, just as an empty reference does in
    // the overload above.
    template <class T>
    static bool Active(const Hot<T>& h) {
        auto p = h.lock();
        return p && p->gameObject && p->gameObject->active_in_hierarchy();
    }
    // Open, answered, and past the pop-in, so taps reach it.
    std::shared_ptr<AdventureResBuildingDialog> OpenShown(int type) {
        auto d = Open(type);
        Settle();
        advance(0.6, 0.05f);
        return d;
    }
    // SetUp asks this to choose its path. The override is reached because SetUp runs after the
    // whole object has been constructed.
    virtual bool WithDomains() const { return true; }
    bool MaskOpen(const std::string& id) const {
        const auto masks = OpenMasks();
        return std::find(masks.begin(), masks.end(), id) != masks.end();
    }
    std::shared_ptr<DomainModule> domains;
};

// The same fixture with a null entry in place of the domain module.
class ResBuildingWithoutDomainsTest : public ResBuildingDialogTest {
protected:
    bool WithDomains() const override { return false; }
};

TEST_F(ResBuildingDialogTest, StarsSlotsAndTheYieldText) {
    std::vector<int> lit;
    // The row fills from its end: with 3 stars of 10, indexes 7, 8 and 9 are lit.
    for (int k = 0; k < AdventureResBuildingDialog::kStars; ++k)
        if (AdventureResBuildingDialog::StarLit(k, 3)) lit.push_back(k);
    EXPECT_EQ(lit, (std::vector<int>{7, 8, 9}));
    // The second slot needs five stars; the first is open even with none.
    EXPECT_TRUE(AdventureResBuildingDialog::SlotLocked(1, 4));
    EXPECT_FALSE(AdventureResBuildingDialog::SlotLocked(1, 5));
    EXPECT_FALSE(AdventureResBuildingDialog::SlotLocked(0, 0));
    // The change is cut towards zero, not rounded down: 3.5 gives 3 and -2.7 gives -2, where
    // rounding down would give -3. A change of 0 gives no text at all.
    EXPECT_EQ(AdventureResBuildingDialog::YieldText(15.5f - 12.0f), "+3L124");
    EXPECT_EQ(AdventureResBuildingDialog::YieldText(-2.7f), "-2L124");
    EXPECT_EQ(AdventureResBuildingDialog::YieldText(0), "");
    const std::vector<std::pair<std::string, std::string>> lines{{"a", "1"}, {"whole text", ""}, {"c", "2"}};
    // Lines are parted by semicolons, name and value by a colon. A line without a colon keeps its
    // whole text with an empty value, and anything after a second colon is dropped, so "c:2:3"
    // gives c and 2.
    EXPECT_EQ(AdvResDetailPopup::Lines("a:1;whole text;c:2:3"), lines);
}

TEST_F(ResBuildingDialogTest, TheDescriptionTakesTheLiveProductionAndTheInterval) {
    Own("pc1");
    auto d = Open(2);
    ASSERT_TRUE(d->domain && d->info);
    // 6 * 1.3 = 7.8. The card module is empty here, so pc1 brings no bonus of his own.
    EXPECT_NEAR(domains->GetProduct(2), 7.8f, 1e-4) << "6 a minute with the star's 30%";
    ASSERT_EQ(d->info->describes.size(), 1u);
    // The text shows the production as a whole number, 7.8 as 7.
    EXPECT_EQ(d->ProcessDesc(d->info->describes[0].text), "7 every 60 s");
    EXPECT_EQ(d->ProcessDesc("#interval# then #certainAwardRes[0]#"), "60 then 7");
    // The sum is the live production against the base of the level: 7.8 / 6 - 1 = 0.3.
    EXPECT_NEAR(d->sumAdd(), 0.3f, 1e-5);
    EXPECT_EQ(d->AdditionText(), "30%");
    // The single hero fills the first slot, and the slot without an entry is an empty string.
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"pc1", ""}));
    // Waits past the 0.2 s after which a building without heroes would prompt.
    advance(0.3, 0.05f);
    EXPECT_FALSE(Dialogs::DomainDispatchDialog()->shown()) << "a working building needs no prompt";
}

TEST_F(ResBuildingDialogTest, ABuildingWithoutHeroesPromptsTheDispatchOnceAndHasNoProduction) {
    Own("");
    auto d = Open(2);
    EXPECT_EQ(d->ProcessDesc(d->info->describes[0].text), "0 every 60 s");
    // With a production of 0 the comparison with the base would give -1, so the sum is taken from
    // the additions instead, here the star's 0.3.
    EXPECT_NEAR(d->sumAdd(), 0.3f, 1e-5) << "the additions without production";
    // The two waits stand on either side of the delay: 0.1 s is too early, 0.3 s in all is past
    // it.
    advance(0.1, 0.05f);
    EXPECT_FALSE(Dialogs::DomainDispatchDialog()->shown());
    advance(0.2, 0.05f);
    EXPECT_TRUE(Dialogs::DomainDispatchDialog()->shown()) << "0.2 s after showing";
    Dialogs::DomainDispatchDialog()->Hide();
    // A refresh redraws the dialog within the same showing and must not start the prompt again;
    // 0.4 s is twice the delay.
    d->refresh(2);
    advance(0.4, 0.05f);
    EXPECT_FALSE(Dialogs::DomainDispatchDialog()->shown()) << "once per showing";
}

TEST_F(ResBuildingDialogTest, WithoutAnIntervalTheBonusIsTheAdditions) {
    // Domain 3 has a hero, so the missing production comes from the interval of 0 and not from an
    // empty building.
    Own("", "pc1");
    auto d = Open(3);
    ASSERT_TRUE(d->info);
    EXPECT_EQ(d->info->interval, 0);
    EXPECT_EQ(domains->GetProduct(3), 0.0f) << "nothing to divide by";
    const float sum = d->sumAdd();
    // A division by the interval would give an infinite or undefined value here, so this is
    // checked apart from the sum itself.
    EXPECT_TRUE(std::isfinite(sum));
    EXPECT_NEAR(sum, 0.3f, 1e-5);
    EXPECT_EQ(d->ProcessDesc("#certainAwardRes[0]#/#interval#"), "0/0");
    // The description is in the form that AdvResDetailPopup::Lines takes apart. 0.300000012 is the
    // float nearest to 0.3 written with nine digits, so the exact text depends on the additions
    // staying floats.
    const auto [title, desc] = d->Breakdown();
    EXPECT_EQ(title, "L122[0.300000012]");
    EXPECT_EQ(desc, "base:0;star:0.300000012;rarity:0;herostar:0;other:0;buff:0");
}

TEST_F(ResBuildingDialogTest, TheLevelUpChecksThenTheUpgradeRefreshesTheDialog) {
    testing_support::AnnouncedPoints announced;
    Own("pc1");
    auto d = Open(2);
    // The argument true asks for the reason as a toast. The battle is reported while the resources
    // are missing as well, so it comes first.
    EXPECT_FALSE(d->CheckLevelupConditions(true));
    EXPECT_TRUE(Toasted("L126[Wolves]"));
    battles->AddPassedBattle("5001");
    // Puts 99 of (5, 2) into the local resource module, one short of the 100 needed, so that only
    // the cost can refuse now.
    Modules::ResourceModule()->ProcessDefaultRespond(
        {{"t_player_resource",
          {{{"player_id", "p-1"}, {"r_type", 5}, {"r_id", 2}, {"r_num", 99}, {"r_num_max", 0}, {"s_param", ""}}}}});
    log->clear();
    d->OnClikLevelupBtn();
    EXPECT_TRUE(Toasted("L127"));
    EXPECT_TRUE(SentOf(domain_commands::kUpgrade).empty());
    // Exactly the needed amount is enough.
    ResourceFixture::Own(2, 100);
    EXPECT_TRUE(d->CheckLevelupConditions(false));

    // The answer carries the whole domain at its new level. The dialog redraws from it, not from
    // its own guess of the next level.
    peer.reply(domain_commands::kUpgrade,
               Rule(Rule::Kind::Now, "", eng::Json{{"domain", {{"type", 2}, {"level", 2}, {"star", 2}, {"heroes", "pc1"}}}}));
    d->OnClikLevelupBtn();
    Settle();
    // Only the type is sent, without the level or the costs.
    EXPECT_EQ(peer.requests_for(domain_commands::kUpgrade)[0]["data"], (eng::Json{{"type", 2}}));
    EXPECT_TRUE(d->levelup);
    EXPECT_EQ(d->info->level, 2);
    // 8 * 1.3 = 10.4 against 7.8 before, a change of 2.6 that is cut to 2.
    EXPECT_EQ(d->lastYieldText, "+2L124") << "7.8 to 10.4 a minute";
    log->clear();
    // The table has no third row for type 2, so level 2 is the highest. The count of upgrade
    // requests therefore stays at 1 after another click.
    EXPECT_FALSE(d->CheckLevelupConditions(true));
    EXPECT_TRUE(Toasted("L125")) << "at the highest level";
    d->OnClikLevelupBtn();
    EXPECT_EQ(SentOf(domain_commands::kUpgrade).size(), 1u);
    d->Hide();
    frame(0.0f);
    EXPECT_EQ(announced.last(), "HeadBanner");
}

TEST_F(ResBuildingDialogTest, CostEntriesShowTheIconOfTheirAtlasAndTheCountInTheirColour) {
    namespace tpl = testing_support::award_templates;
    // The entry is built directly on the default panel, without the dialog, from a prefab with
    // just the label and the icon it binds.
    tpl::WriteFile(store / "BuildOut/ScenePrefabs/Adventure/ResPointLevelupCostItem.prefab",
                   tpl::TemplateText(tpl::Node("ResPointLevelupCostItem", {tpl::Rect()},
                                               {tpl::Label("Text_cost"), tpl::Node("Image_icon", {tpl::Rect(), tpl::Type("Image")})})));
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/EquipMaterial.spriteatlas", R"({"any_name": true})");
    struct Case {
        ResourceType type;
        const char* img;
        int64_t count;
        bool pass;
        const char* atlas;
        const char* sprite;
        const char* text;
    };
    // The common resource names two pictures and takes the second, small one from the common
    // atlas. The equipment material has a single picture and an atlas of its own. A null text
    // means that the expected count comes from the shared number format.
    const Case cases[] = {
        {ResourceType::COMMON, "big_gold;small_gold", 1500, true, "CommonAtlas", "small_gold", nullptr},
        {ResourceType::EquipMaterial, "iron", 3, false, "EquipMaterial", "iron", "3"},
    };
    for (const auto& c : cases) {
        AwardData award;
        award.ResType = c.type;
        award.ImgPath = c.img;
        award.Count = c.count;
        // The request list goes on growing across entries, so its size is kept to prove that this
        // entry asked for a sprite of its own.
        const size_t before = eng::asset_requests().sprites.size();
        ResPointLevelupCostItem item(UIRootCtrl::DefaultPanel(), award,
                                     c.pass ? ResPointLevelupCostItem::PassColor() : ResPointLevelupCostItem::FailColor());
        ASSERT_TRUE(item.wrapper && item.gameObject) << c.img;
        const std::string expected = c.text ? c.text : LogicUtils::ConvertResNumToString(c.count);
        EXPECT_EQ(item.wrapper->Text_cost->text, expected);
        // Red and green tell the two colours apart: 4 and 138 of 255 for a pass, full red without
        // green for a failure.
        EXPECT_EQ(item.wrapper->Text_cost->color.r, c.pass ? 4 / 255.0f : 1.0f) << c.img;
        EXPECT_EQ(item.wrapper->Text_cost->color.g, c.pass ? 138 / 255.0f : 0.0f) << c.img;
        const auto& sprites = eng::asset_requests().sprites;
        ASSERT_GT(sprites.size(), before) << c.img;
        EXPECT_EQ(sprites.back(), (eng::SpriteRequest{c.atlas, c.sprite})) << c.img;
    }
}

TEST_F(ResBuildingDialogTest, TheLevelRowShowsStarsBattleAndCostsInTheirColours) {
    Own("pc1", "", 3);
    auto d = Open(2);
    // The cost entry needs the server's answer about the owned amount, so the answers are let in
    // before the row is read.
    Settle();
    ASSERT_TRUE(d->wrapper);
    auto& w = *d->wrapper;
    // The row is a separate object that must hang below the dialog.
    EXPECT_EQ(w.gameObject->transform().parent(), d->transform.get());
    UIGrid* stars = w.stars.get();
    ASSERT_TRUE(stars);
    ASSERT_EQ(stars->Count(), 10);
    std::vector<int> lit;
    for (int k = 0; k < 10; ++k) {
        auto star = UIWrapper::UIWrapper_DomainStarItem::BindValue(*stars->GetItemByIndex(k)->gameObject);
        if (star->GO_active->active_self()) lit.push_back(k);
    }
    EXPECT_EQ(lit, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(w.Text_level->text, "1/2");
    // Level 1 of 2 fills half the slider.
    EXPECT_FLOAT_EQ(w.Slider_level->value(), 0.5f);
    EXPECT_EQ(w.frame.lock()->gameObject->transform().find("title")->owner().get<eng::Text>()->text, "d2");
    EXPECT_TRUE(Active(w.GO_battle));
    EXPECT_EQ(w.Text_battle->text, "beat 5001");
    EXPECT_EQ(w.Text_battle->color.g, 0.0f) << "not passed: red";
    EXPECT_TRUE(w.LevelupBtn.lock()->gray());
    // Three stars add 0.5, so 6 * 1.5 = 9 and 9 / 6 - 1 = 0.5.
    EXPECT_EQ(w.Text_addition.lock()->content(), "50%") << "9 a minute of a base of 6";
    ASSERT_EQ(peer.requests_for(kResBuildingGetRes).size(), 1u) << "asked of the server";
    // The query names only the pair the level costs, type 5 and id 2.
    EXPECT_EQ(peer.requests_for(kResBuildingGetRes)[0]["data"], (eng::Json{{"res_type_id", {{5, 2}}}}));
    auto costs = Shown(w.GO_cost);
    ASSERT_EQ(costs.size(), 1u);
    auto cost = UIWrapper::UIWrapper_ResPointLevelupCostItem::BindValue(*costs[0]);
    EXPECT_EQ(cost->Text_cost->text, "100");
    EXPECT_EQ(cost->Text_cost->color.r, 1.0f) << "0 owned of 100";

    // Passed and held: the pass colour, one entry again.
    battles->AddPassedBattle("5001");
    // The new amount must be set before the refresh, which asks the server again.
    Owned(150);
    d->refresh(2);
    Settle();
    EXPECT_EQ(w.Text_battle->color.g, 138 / 255.0f);
    costs = Shown(w.GO_cost);
    ASSERT_EQ(costs.size(), 1u) << "the old entries are removed";
    EXPECT_EQ(UIWrapper::UIWrapper_ResPointLevelupCostItem::BindValue(*costs[0])->Text_cost->color.g, 138 / 255.0f);

    // A level without conditions hides both.
    auto other = Open(3);
    Settle();
    EXPECT_FALSE(Active(w.GO_battle));
    EXPECT_FALSE(Active(w.GO_cost));
    // The first showing and the refresh asked once each; a level without a cost does not ask.
    EXPECT_EQ(peer.requests_for(kResBuildingGetRes).size(), 2u);
}

// The mask outlasts the check at 0.3 s and is gone at 0.45 s, so its closing time lies between the
// two. The dialog keeps the id of the mask it opened, which is how the test follows this one mask.
TEST_F(ResBuildingDialogTest, TheMaskOfTheShowingClosesAfterAFractionOfASecond) {
    testing_support::AnnouncedPoints announced;
    Own("pc1");
    auto d = Open(2);
    ASSERT_FALSE(d->maskid.empty());
    const auto masks = OpenMasks();
    EXPECT_NE(std::find(masks.begin(), masks.end(), d->maskid), masks.end());
    advance(0.3, 0.05f);
    const auto still = OpenMasks();
    EXPECT_NE(std::find(still.begin(), still.end(), d->maskid), still.end());
    advance(0.15, 0.05f);
    const auto after = OpenMasks();
    EXPECT_EQ(std::find(after.begin(), after.end(), d->maskid), after.end());
    EXPECT_EQ(announced.last(), "AdventureResBuildingDialog");
}

// The closing of the mask must not hang on the dialog still being there: it is hidden before the
// mask's time, after it, or destroyed in between, and a mask left behind in any case would fail
// the check.
TEST_F(ResBuildingDialogTest, TheMaskOfTheShowingClosesHoweverTheDialogGoes) {
    struct Case {
        const char* name;
        double openFor;
        bool destroy;
    };
    Own("pc1");
    // The destruction last: the dialog is the long-lived one.
    for (const Case& c : {Case{"closed at once", 0, false}, Case{"closed after 0.2 s", 0.2, false},
                          Case{"closed after 1 s", 1, false}, Case{"destroyed after 0.2 s", 0.2, true}}) {
        SCOPED_TRACE(c.name);
        auto d = Open(2);
        const std::string mask = d->maskid;
        ASSERT_FALSE(mask.empty());
        ASSERT_TRUE(MaskOpen(mask));
        // With 0 no further time passes, so the dialog is closed right after the one frame that
        // Open runs.
        if (c.openFor > 0) advance(c.openFor, 0.05f);
        // Destroys at once and does not wait for the next frame, while the mask is still open.
        if (c.destroy) eng::destroy_now(*d->gameObject);
        else d->Hide();
        // A full second is well past the mask's time, whichever way the dialog went.
        advance(1, 0.05f);
        EXPECT_FALSE(MaskOpen(mask));
        EXPECT_TRUE(OpenMasks().empty());
    }
}

// The dialog still shows with a null module, and neither the showing nor the hiding may leave a
// mask open.
TEST_F(ResBuildingWithoutDomainsTest, AShowingWithoutTheDomainModuleLeavesNoMask) {
    auto d = Open(2);
    ASSERT_TRUE(d->shown());
    advance(1, 0.05f);
    EXPECT_TRUE(OpenMasks().empty());
    d->Hide();
    advance(1, 0.05f);
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(ResBuildingDialogTest, DescriptionLinesAndTheRisingYieldTextAfterAnUpgrade) {
    Own("pc1");
    // The button is tapped further down, so the pop-in has to be over first.
    auto d = OpenShown(2);
    auto& w = *d->wrapper;
    auto lines = Shown(w.GO_Content);
    ASSERT_EQ(lines.size(), 1u);
    auto line = UIWrapper::UIWrapper_ResAdditionItem::BindValue(*lines[0]);
    EXPECT_EQ(line->Text_desc->text, "7 every 60 s");
    EXPECT_EQ(line->Text_desc->owner().transform().local_position(), (eng::Vec3{-250, 0, 0}));
    EXPECT_FALSE(line->GO_effect->active_self()) << "no upgrade yet";
    EXPECT_FALSE(line->icon.lock()->gameObject->active_self()) << "the entry has no icon";
    EXPECT_TRUE(Shown(w.GO_building).empty()) << "no picture path, no change";

    battles->AddPassedBattle("5001");
    ResourceFixture::Own(2, 100);
    // Set before the tap, with the battle passed and exactly 100 held, so the click gets through
    // the level-up checks.
    peer.reply(domain_commands::kUpgrade,
               Rule(Rule::Kind::Now, "", eng::Json{{"domain", {{"type", 2}, {"level", 2}, {"star", 2}, {"heroes", "pc1"}}}}));
    Tap(w.LevelupBtn.lock()->gameObject);
    Settle();
    ASSERT_EQ(SentOf(domain_commands::kUpgrade).size(), 1u);
    EXPECT_EQ(w.Text_level->text, "2/2");
    auto yields = Shown(w.GO_building);
    ASSERT_EQ(yields.size(), 1u);
    auto yield = UIWrapper::UIWrapper_DomainUpgradeUI::BindValue(*yields[0]);
    EXPECT_EQ(yield->title.lock()->content(), "+2L124");
    EXPECT_EQ(yields[0]->transform().local_scale(), (eng::Vec3{1.5f, 1.5f, 1.5f}));
    // Halfway through, the text must be on its way: above its start at 0 and still below 200.
    advance(0.75, 0.05f);
    const float mid = yields[0]->transform().local_position().y;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 200.0f);
    // The Ref turns empty when the object is disposed, which the plain pointer in yields could not
    // show.
    eng::Ref<eng::SceneObject> kept(yields[0]);
    advance(0.8, 0.05f);
    EXPECT_FALSE(kept) << "disposed when the rise ends";
    EXPECT_TRUE(w.LevelupBtn.lock()->gray()) << "at the highest level";

    // Lines built after the upgrade keep their effect.
    d->refresh(2);
    frame(0.0f);
    lines = Shown(w.GO_Content);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(UIWrapper::UIWrapper_ResAdditionItem::BindValue(*lines[0])->GO_effect->active_self());
    // The refresh finds the level unchanged, so the change in yield is 0 and no new rising text is
    // made.
    EXPECT_TRUE(Shown(w.GO_building).empty()) << "a change of 0 shows nothing";
}

TEST_F(ResBuildingDialogTest, HeroSlotsLockBelowFiveStarsAndTheClickAreaOpensTheDispatch) {
    // Two stars keep the second slot locked. The first slot names a hero for whom the player has
    // no card.
    Own("pc-unknown", "", 2);
    auto d = OpenShown(2);
    auto& s0 = *d->selectedItems[0];
    auto& s1 = *d->selectedItems[1];
    // A locked slot shows the lock alone, without a hero or a deselect button.
    EXPECT_TRUE(Active(s1.GO_lock));
    EXPECT_FALSE(Active(s1.GO_hero));
    EXPECT_FALSE(Active(s1.deselectBtn));
    EXPECT_FALSE(Active(s0.GO_lock));
    EXPECT_FALSE(Active(s0.GO_hero)) << "a card the player does not hold";
    EXPECT_FALSE(Active(s0.deselectBtn));
    // An open slot leads to the dispatch even when it already names a hero.
    Tap(s0.ClickArea.lock()->gameObject);
    advance(0.1, 0.05f);
    EXPECT_TRUE(Dialogs::DomainDispatchDialog()->shown());
    Dialogs::DomainDispatchDialog()->Hide();
    frame(0.0f);

    // The dispatch is only the way to bring in five stars: the answer replaces the domain, and the
    // dialog follows the module without a call to refresh.
    peer.reply(domain_commands::kDispatch,
               Rule(Rule::Kind::Now, "", eng::Json{{"domain", {{"type", 2}, {"level", 1}, {"star", 5}, {"heroes", ""}}}}));
    domains->DispatchHeroes(2, "", {});
    Settle();
    EXPECT_FALSE(Active(s1.GO_lock)) << "five stars open the second slot";
    EXPECT_FALSE(Active(s1.GO_hero));
    EXPECT_TRUE(s1.GO_bg->get<eng::Button>()->enabled()) << "a free slot takes clicks";
}

TEST_F(ResBuildingDialogTest, TheInfoButtonOpensTheBreakdownPopupWithItsLines) {
    // Domain 3 gives the same breakdown as the test of a missing interval, so the popup can be
    // checked against known numbers.
    Own("", "pc1");
    auto d = OpenShown(3);
    Tap(d->wrapper->Btn_info);
    frame(0.0f);
    std::shared_ptr<AdvResDetailPopup> popup;
    // The popup is not handed back by the button, so it is looked up by its component among the
    // children of the UI root.
    for (const auto& c : UIRoot::Instance()->gameObject->children())
        if (auto p = HotGameObjectExt::GetHotComponent<AdvResDetailPopup>(*c)) popup = p;
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->wrapper);
    EXPECT_EQ(popup->wrapper->title.lock()->content(), "L122[0.300000012]");
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& c : popup->wrapper->GO_Content->children()) {
        auto line = UIWrapper::UIWrapper_ResPointInfoItem::BindValue(*c);
        lines.emplace_back(line->desc.lock()->content(), line->additon.lock()->content());
    }
    // One line each for base, star, rarity, herostar, other and buff, in the order of the
    // breakdown; parts that are 0 are listed too.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"base", "0"}));
    EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"star", "0.300000012"}));

    // The frame's close button hides the dialog.
    Tap(d->wrapper->frame.lock()->closeBtn()->gameObject);
    advance(0.1, 0.05f);
    EXPECT_FALSE(d->shown());
}

// With a card the player holds in the first slot: the slot shows the hero's
// name, his bonus through LANG 128 and his small card; the deselect button
// dispatches the rest and empties the slot.
class ResBuildingHeldCardTest : public ResBuildingDialogTest {
protected:
    // Adds the hero tables to those of the building. Star and rarity are replaced by single rows
    // with round bonuses, so the slot has to show 0.25 + 0.5 = 0.75.
    std::vector<testing_support::ConfigTable> MoreTables() override {
        auto tables = ResBuildingDialogTest::MoreTables();
        hero_db::Config heroes;
        for (auto& table : heroes.Tables()) {
            // The city's database keeps its own unlock and resource rows.
            static const std::set<std::string> kCityOwn{"t_function_unlock_config", "t_resourece_info"};
            if (kCityOwn.count(table.name)) continue;
            // The bonuses the slot adds up for a rarity-2, star-0 hero: 0.25 + 0.5.
            if (table.name == "t_card_star")
                table = {"t_card_star", {"star", "domain_addition", "level_limit"}, {{"0", "0.5", "10"}}};
            if (table.name == "t_card_rarity")
                table = {"t_card_rarity",
                         {"id", "name", "img", "split_award_res", "domain_addition", "max_star"},
                         {{"2", "r2", "", "", "0.25", "5"}}};
            // The table is moved away here, so the checks of its name must come before.
            tables.push_back(std::move(table));
        }
        return tables;
    }
    // The base set-up registers a bare card module. The loaded one comes after it, so that it is
    // the one the slots ask for their cards.
    void SetUp() override {
        ResBuildingDialogTest::SetUp();
        testing_support::LoadCommonModule();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
    }
};

TEST_F(ResBuildingHeldCardTest, AHeldHeroShowsInItsSlotAndItsDeselectDispatchesTheRest) {
    auto cards = Modules::CardModule();
    ASSERT_TRUE(cards);
    // The card must be held before the dialog opens, since a slot shows its hero only for a card
    // the player has.
    cards->AddCard(std::make_shared<CardHeroModel>(hero_db::Shared(hero_db::Record("pc1")), std::nullopt));
    // Five stars open both slots. The second names a hero without a card, who must still survive
    // the deselect of the first.
    Own("pc1;pc-unknown", "", 5);
    auto d = OpenShown(2);
    auto& s0 = *d->selectedItems[0];
    ASSERT_TRUE(Active(s0.GO_hero));
    EXPECT_TRUE(Active(s0.deselectBtn));
    auto item = s0.HeroItem.lock();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Text_name->text, cards->GetCardByPcid("pc1")->name());
    // The rarity's 0.25 and the star's 0.5, added and passed to the text as its argument.
    EXPECT_EQ(item->Text_rate->text, "L128[0.75]");
    EXPECT_FALSE(item->GO_selected->active_self()) << "a slot's hero is not a selection";

    peer.reply(domain_commands::kDispatch,
               Rule(Rule::Kind::Now, "", eng::Json{{"domain", {{"type", 2}, {"level", 1}, {"star", 5}, {"heroes", ";pc-unknown"}}}}));
    Tap(s0.deselectBtn.lock()->gameObject);
    Settle();
    auto sent = peer.requests_for(domain_commands::kDispatch);
    ASSERT_EQ(sent.size(), 1u);
    // The leading semicolon keeps the empty first place. Without it pc-unknown would move from the
    // second slot to the first.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"type", 2}, {"heroes", ";pc-unknown"}})) << "the other slot stays dispatched";
    // The slot empties once the answer is in, because its first place is now an empty string.
    EXPECT_FALSE(Active(s0.GO_hero));
    EXPECT_FALSE(Active(s0.deselectBtn));
}

}  // namespace
