// The resource building dialog against the local game server: the star and
// slot rules, the keyword values of its description, the bonus sum (also
// without anything to divide by), the level-up checks and the upgrade, the
// dispatch prompt and the bonus breakdown.
#include "tests/modes/adventure/resource_fixture.h"

#include "cards/CardModule.h"
#include "modes/DomainModule.h"
#include "modes/ModeDialogs.h"
#include "player/BuffModule.h"
#include "tests/support/flow_templates.h"
#include "engine/asset.h"
#include "framework/LogicUtils.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/core/UIUtils.h"

namespace {

using modes_testing::Rule;

class ResBuildingDialogTest : public modes_testing::ResourceFixture {
protected:
    static testing_support::Cells Level(int type, int level, const std::string& conditions, const std::string& award,
                                        const std::string& interval) {
        return {{"type", std::to_string(type)}, {"level", std::to_string(level)}, {"name", "d" + std::to_string(type)},
                {"path", ""}, {"levelup_conditions", conditions}, {"certainAwardRes", award}, {"tips", "beat 5001"},
                {"describe", R"([{"icon":"","text":"#certainAwardRes[0]# every #interval# s"}])"}, {"interval", interval}};
    }
    std::vector<testing_support::ConfigTable> MoreTables() override {
        return {testing_support::ConfigTable::FromCells(
                    "t_domain_level", {Level(2, 1, "battle=5001;res=5,2,100", "5,2,6", "60"), Level(2, 2, "", "5,2,8", "60"),
                                       Level(3, 1, "", "5,2,6", "0"), Level(3, 2, "", "5,2,6", "0")}),
                testing_support::ConfigTable::FromCells("t_domain_star", {{{"star", "2"}, {"addition", "0.3"}}})};
    }
    void SetUp() override {
        ResourceFixture::SetUp();
        // The dispatch prompt comes with a blurred mask.
        testing_support::WriteMaskTemplate(store);
        domains = std::static_pointer_cast<DomainModule>(Modules::Add(DomainModule::Command, std::make_shared<DomainModule>()));
        Modules::Add(CardModule::Command, std::make_shared<CardModule>());
        Modules::Add(BuffModule::Command, std::make_shared<BuffModule>());
        log->clear();
    }
    void Own(const std::string& heroes2, const std::string& heroes3 = "") {
        domains->Init(nullptr, eng::Json::array({{{"type", 2}, {"level", 1}, {"star", 2}, {"heroes", heroes2}, {"items", "u2"}},
                                                 {{"type", 3}, {"level", 1}, {"star", 2}, {"heroes", heroes3}, {"items", "u3"}}}));
    }
    std::shared_ptr<AdventureResBuildingDialog> Open(int type) {
        auto d = Dialogs::AdventureResBuildingDialog();
        eng::rt::Args args{type};
        UIUtils::Show(d, &args);
        frame(0.0f);
        return d;
    }
    std::shared_ptr<DomainModule> domains;
};

TEST_F(ResBuildingDialogTest, StarsSlotsAndTheYieldText) {
    std::vector<int> lit;
    for (int k = 0; k < AdventureResBuildingDialog::kStars; ++k)
        if (AdventureResBuildingDialog::StarLit(k, 3)) lit.push_back(k);
    EXPECT_EQ(lit, (std::vector<int>{7, 8, 9}));
    EXPECT_TRUE(AdventureResBuildingDialog::SlotLocked(1, 4));
    EXPECT_FALSE(AdventureResBuildingDialog::SlotLocked(1, 5));
    EXPECT_FALSE(AdventureResBuildingDialog::SlotLocked(0, 0));
    EXPECT_EQ(AdventureResBuildingDialog::YieldText(15.5f - 12.0f), "+3L124");
    EXPECT_EQ(AdventureResBuildingDialog::YieldText(-2.7f), "-2L124");
    EXPECT_EQ(AdventureResBuildingDialog::YieldText(0), "");
    const std::vector<std::pair<std::string, std::string>> lines{{"a", "1"}, {"whole text", ""}, {"c", "2"}};
    EXPECT_EQ(AdvResDetailPopup::Lines("a:1;whole text;c:2:3"), lines);
}

TEST_F(ResBuildingDialogTest, TheDescriptionTakesTheLiveProductionAndTheInterval) {
    Own("pc1");
    auto d = Open(2);
    ASSERT_TRUE(d->domain && d->info);
    EXPECT_NEAR(domains->GetProduct(2), 7.8f, 1e-4) << "6 a minute with the star's 30%";
    ASSERT_EQ(d->info->describes.size(), 1u);
    EXPECT_EQ(d->ProcessDesc(d->info->describes[0].text), "7 every 60 s");
    EXPECT_EQ(d->ProcessDesc("#interval# then #certainAwardRes[0]#"), "60 then 7");
    EXPECT_NEAR(d->sumAdd(), 0.3f, 1e-5);
    EXPECT_EQ(d->AdditionText(), "30%");
    EXPECT_EQ(d->selects, (std::array<std::string, 2>{"pc1", ""}));
    advance(0.3, 0.05f);
    EXPECT_FALSE(Dialogs::DomainDispatchDialog()->shown()) << "a working building needs no prompt";
}

TEST_F(ResBuildingDialogTest, ABuildingWithoutHeroesPromptsTheDispatchOnceAndHasNoProduction) {
    Own("");
    auto d = Open(2);
    EXPECT_EQ(d->ProcessDesc(d->info->describes[0].text), "0 every 60 s");
    EXPECT_NEAR(d->sumAdd(), 0.3f, 1e-5) << "the additions without production";
    advance(0.1, 0.05f);
    EXPECT_FALSE(Dialogs::DomainDispatchDialog()->shown());
    advance(0.2, 0.05f);
    EXPECT_TRUE(Dialogs::DomainDispatchDialog()->shown()) << "0.2 s after showing";
    Dialogs::DomainDispatchDialog()->Hide();
    d->refresh(2);
    advance(0.4, 0.05f);
    EXPECT_FALSE(Dialogs::DomainDispatchDialog()->shown()) << "once per showing";
}

TEST_F(ResBuildingDialogTest, WithoutAnIntervalTheBonusIsTheAdditions) {
    Own("", "pc1");
    auto d = Open(3);
    ASSERT_TRUE(d->info);
    EXPECT_EQ(d->info->interval, 0);
    EXPECT_EQ(domains->GetProduct(3), 0.0f) << "nothing to divide by";
    const float sum = d->sumAdd();
    EXPECT_TRUE(std::isfinite(sum));
    EXPECT_NEAR(sum, 0.3f, 1e-5);
    EXPECT_EQ(d->ProcessDesc("#certainAwardRes[0]#/#interval#"), "0/0");
    const auto [title, desc] = d->Breakdown();
    EXPECT_EQ(title, "L122[0.300000012]");
    EXPECT_EQ(desc, "base:0;star:0.300000012;rarity:0;herostar:0;other:0;buff:0");
}

TEST_F(ResBuildingDialogTest, TheLevelUpChecksThenTheUpgradeRefreshesTheDialog) {
    Own("pc1");
    auto d = Open(2);
    EXPECT_FALSE(d->CheckLevelupConditions(true));
    EXPECT_TRUE(Toasted("L126[Wolves]"));
    battles->AddPassedBattle("5001");
    Modules::ResourceModule()->ProcessDefaultRespond(
        {{"t_player_resource",
          {{{"player_id", "p-1"}, {"r_type", 5}, {"r_id", 2}, {"r_num", 99}, {"r_num_max", 0}, {"s_param", ""}}}}});
    log->clear();
    d->OnClikLevelupBtn();
    EXPECT_TRUE(Toasted("L127"));
    EXPECT_TRUE(SentOf(domain_commands::kUpgrade).empty());
    ResourceFixture::Own(2, 100);
    EXPECT_TRUE(d->CheckLevelupConditions(false));

    peer.reply(domain_commands::kUpgrade,
               Rule(Rule::Kind::Now, "", eng::Json{{"domain", {{"type", 2}, {"level", 2}, {"star", 2}, {"heroes", "pc1"}}}}));
    d->OnClikLevelupBtn();
    Settle();
    EXPECT_EQ(peer.requests_for(domain_commands::kUpgrade)[0]["data"], (eng::Json{{"type", 2}}));
    EXPECT_TRUE(d->levelup);
    EXPECT_EQ(d->info->level, 2);
    EXPECT_EQ(d->lastYieldText, "+2L124") << "7.8 to 10.4 a minute";
    log->clear();
    EXPECT_FALSE(d->CheckLevelupConditions(true));
    EXPECT_TRUE(Toasted("L125")) << "at the highest level";
    d->OnClikLevelupBtn();
    EXPECT_EQ(SentOf(domain_commands::kUpgrade).size(), 1u);
    d->Hide();
    frame(0.0f);
    EXPECT_EQ(Noted("GuidanceSystemManager.ShowGuidance").back(), "HeadBanner");
}

TEST_F(ResBuildingDialogTest, CostEntriesShowTheIconOfTheirAtlasAndTheCountInTheirColour) {
    namespace tpl = testing_support::award_templates;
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
    const Case cases[] = {
        {ResourceType::COMMON, "big_gold;small_gold", 1500, true, "CommonAtlas", "small_gold", nullptr},
        {ResourceType::EquipMaterial, "iron", 3, false, "EquipMaterial", "iron", "3"},
    };
    for (const auto& c : cases) {
        AwardData award;
        award.ResType = c.type;
        award.ImgPath = c.img;
        award.Count = c.count;
        const size_t before = eng::asset_requests().sprites.size();
        ResPointLevelupCostItem item(UIRootCtrl::DefaultPanel(), award,
                                     c.pass ? ResPointLevelupCostItem::PassColor() : ResPointLevelupCostItem::FailColor());
        ASSERT_TRUE(item.wrapper && item.gameObject) << c.img;
        const std::string expected = c.text ? c.text : LogicUtils::ConvertResNumToString(c.count);
        EXPECT_EQ(item.wrapper->Text_cost->text, expected);
        EXPECT_EQ(item.wrapper->Text_cost->color.r, c.pass ? 4 / 255.0f : 1.0f) << c.img;
        EXPECT_EQ(item.wrapper->Text_cost->color.g, c.pass ? 138 / 255.0f : 0.0f) << c.img;
        const auto& sprites = eng::asset_requests().sprites;
        ASSERT_GT(sprites.size(), before) << c.img;
        EXPECT_EQ(sprites.back(), (eng::SpriteRequest{c.atlas, c.sprite})) << c.img;
    }
}

}  // namespace
