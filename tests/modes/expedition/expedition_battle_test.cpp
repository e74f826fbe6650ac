// The expedition's tile records and battle info dialog against the real game
// server: the records a tile entry builds, the rule dialog, the card item, the
// enemy team and its fighting colour, and the start that creates the battle
// with the record the settlement reads.
#include <cmath>

#include "battle/core/Battle.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/SkillInfo.h"
#include "engine/ui/slider.h"
#include "framework/CallRecord.h"
#include "modes/expedition/ExpeditionBattleInfoDialogCtrl.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "modes/expedition/ExpeditionRuleContentDiolagCtrl.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/expedition_templates.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"

namespace {

using namespace battle_setup_testing;
using eng::Json;
namespace tpl = testing_support::award_templates;
using namespace testing_support::expedition_templates;

constexpr const char* kTeam = ExpeditionBattleInfoDialogCtrl::kTeamCmd;

class ExpeditionBattleTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        WriteBattleTemplates(store());
        testing_support::WriteCardScreenTemplates(store());
        eng::rt::register_class<ExpeditionBattleInfoDialogCtrl>();
        eng::rt::register_class<ExpeditionCardItemCtrl>();
        eng::rt::register_class<ExpeditionRuleContentDiolagCtrl>();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        BattleSetupTest::TearDown();
    }
    std::vector<ConfigTable> ExtraTables() override {
        return {ConfigTable{"t_expedition_battle_info",
                            {"id", "tileId", "battleType", "itemId", "dialogPoolId", "battleFaceId", "certain_award_res"},
                            {{"EB1", "20", "0", "5198001", "D1", "face1", ""},
                             {"EB2", "21", "1", "5198002", "D9", "face2", ""},
                             {"EB3", "22", "2", "5198003", "D2", "face3", ""}}},
                ConfigTable{"t_expedition_battle_dialogue", {"id", "dialogPool"}, {{"D1", "a;;b"}, {"D2", ""}}}};
    }
    std::shared_ptr<ExpeditionBattleInfoDialogCtrl> Open(const std::shared_ptr<ExpeditionBattleTileInfo>& record,
                                                         bool wait = true) {
        const size_t before = peer.requests_for(kTeam).size();
        auto dialog = ExpeditionBattleInfoDialogCtrl::Show(record->TileId(), record, nullptr);
        EXPECT_TRUE(dialog);
        if (wait) {
            EXPECT_TRUE(pump_until([&] {
                return peer.requests_for(kTeam).size() > before && dialog->myCardgroup && OpenMasks() == 0;
            })) << "the team answer is in";
        }
        return dialog;
    }
    static std::vector<std::shared_ptr<ExpeditionCardItemCtrl>> EnemyItems(const ExpeditionBattleInfoDialogCtrl& d) {
        std::vector<std::shared_ptr<ExpeditionCardItemCtrl>> items;
        eng::Transform& container = d.EnemyTeamCardContainerGo->transform();
        for (int i = 0; i < container.child_count(); ++i)
            if (auto item = HotGameObjectExt::GetHotComponent<ExpeditionCardItemCtrl>(container.child(i).owner()))
                items.push_back(item);
        return items;
    }
};

TEST_F(ExpeditionBattleTest, ATileEntryBuildsItsRecordFromTheEntryAndTheTilesRows) {
    // Won: no opponent, deck or fractions, whatever the entry lacks.
    ExpeditionBattleTileInfo won({{"tileId", 20}, {"isKilled", true}, {"isVisible", "FALSE"}, {"isGetAward", "True"}});
    EXPECT_EQ(won.TileId(), "20");
    EXPECT_EQ(won.BattleId(), "EB1");
    EXPECT_EQ(won.ItemId(), "5198001");
    EXPECT_EQ(won.BattleType(), ExpeditionBattleType::Ordinary);
    EXPECT_TRUE(won.IsKilled());
    EXPECT_FALSE(won.IsVisible());
    EXPECT_TRUE(won.IsGetAward());
    EXPECT_FALSE(won.Player());
    EXPECT_FALSE(won.CardGroupModel());
    EXPECT_FALSE(won.CardHpDic());
    EXPECT_FALSE(won.CardCdDic());
    EXPECT_EQ(won.DialoguePool(), (std::vector<std::string>{"a", "", "b"})) << "an empty line between two separators";

    // Not won, without an opponent; a pool id without its row has no pool.
    ExpeditionBattleTileInfo open({{"tileId", "21"}, {"isKilled", false}, {"isVisible", true}, {"isGetAward", false},
                                   {"playerBattleInfo", nullptr}, {"remainHpDic", nullptr}, {"remainCdDic", {{"X", 0.5}}}});
    EXPECT_EQ(open.BattleType(), ExpeditionBattleType::Buff);
    EXPECT_FALSE(open.Player());
    EXPECT_FALSE(open.CardHpDic());
    ASSERT_TRUE(open.CardCdDic());
    EXPECT_EQ(*open.CardCdDic(), (Json{{"X", 0.5}}));
    EXPECT_FALSE(open.DialoguePool());

    // With an opponent.
    ExpeditionBattleTileInfo live(LiveEntry("22", "e1", {"X1", "X2"}, {{"X1", 0.5}}, Json::object()));
    EXPECT_EQ(live.BattleType(), ExpeditionBattleType::Building);
    ASSERT_TRUE(live.Player());
    EXPECT_EQ(live.Player()->PlayerID(), "e1");
    EXPECT_EQ(live.Player()->PlayerNickname(), "敌e1");
    ASSERT_TRUE(live.CardGroupModel());
    EXPECT_EQ(live.CardGroupModel()->Pcids, (std::vector<std::string>{"X1", "X2"}));
    EXPECT_EQ(live.DialoguePool(), std::vector<std::string>{""});
    live.SetGetAward(true);
    EXPECT_TRUE(live.IsGetAward());

    // A flag that is neither a boolean nor its text reads false, warned.
    EXPECT_FALSE(ExpeditionBattleTileInfo::ReadFlag({{"f", 1}}, "f"));
    EXPECT_TRUE(log->has(LogLevel::Warning, "\"f\" is no boolean"));
    EXPECT_TRUE(ExpeditionBattleTileInfo::ReadFlag({{"f", "tRuE"}}, "f"));

    // What cannot be built is skipped, warned.
    EXPECT_FALSE(ExpeditionBattleTileInfo::TryCreate({{"tileId", "20"}, {"isVisible", true}, {"isGetAward", false}}));
    EXPECT_FALSE(ExpeditionBattleTileInfo::TryCreate({{"tileId", "99"}, {"isKilled", true}, {"isVisible", true}, {"isGetAward", false}}));
    EXPECT_TRUE(log->has(LogLevel::Warning, "expedition tile entry skipped"));
}

TEST_F(ExpeditionBattleTest, ACardIsDeadAtExactlyZeroHealth) {
    auto hero = CardGroupModel::CreateCardGroup(CopyGroup({"X1"}))->Heros.at(0);
    const ExpeditionCardData dead("p", hero, 0, 1);
    EXPECT_TRUE(dead.IsDead());
    EXPECT_EQ(dead.Pcid(), "X1");
    EXPECT_EQ(dead.CardLeve(), 3);
    EXPECT_EQ(dead.CardFighting(), -1);
    EXPECT_EQ(dead.PlayerId(), "p");
    EXPECT_FALSE(ExpeditionCardData("p", hero, 0.0001f, 1).IsDead());
}

TEST_F(ExpeditionBattleTest, TheRuleDialogShowsTheServersTextWithItsLineBreaks) {
    peer.reply(ExpeditionRuleContentDiolagCtrl::kRuleCmd, Rule(Rule::Kind::Now, "", Json{{"state", "x\\ny\\n"}}));
    auto dialog = ExpeditionRuleContentDiolagCtrl::Show();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->RulePanleTitleText->text, "L75");
    EXPECT_EQ(dialog->RuleContentTitleText->text, "L490");
    ASSERT_TRUE(pump_until([&] { return dialog->RuleContentText->text != "text"; }));
    EXPECT_EQ(dialog->RuleContentText->text, "x\ny\n");
    dialog->OnClickClose();
    step();
    EXPECT_TRUE(IsNone(dialog));

    // A failed request keeps the template's text.
    peer.reply(ExpeditionRuleContentDiolagCtrl::kRuleCmd, Rule(Rule::Kind::Now, "nope"));
    auto failed = ExpeditionRuleContentDiolagCtrl::Show();
    ASSERT_TRUE(pump_until([&] { return log->has(LogLevel::Error, "on_getExpeditionRule failed: nope"); }));
    EXPECT_EQ(failed->RuleContentText->text, "text");
}

TEST_F(ExpeditionBattleTest, TheFightingColourComparesTheSinglePrecisionRatioInDouble) {
    struct Case {
        int enemy, own;
        const char* colour;
    };
    for (const Case& c : {Case{110, 100, "FF0000FF"}, Case{90, 100, "00FF00FF"}, Case{105, 100, "FFFF00FF"},
                          Case{100, 100, "FFFF00FF"}, Case{111, 100, "FF0000FF"}, Case{5, 0, "FF0000FF"},
                          Case{0, 0, "00FF00FF"}, Case{0, 100, "00FF00FF"}}) {
        SCOPED_TRACE(std::to_string(c.enemy) + "/" + std::to_string(c.own));
        EXPECT_EQ(ExpeditionBattleInfoDialogCtrl::FightingColour(c.enemy, c.own), c.colour);
    }
}

TEST_F(ExpeditionBattleTest, TheEnemyTeamShowsEveryCardButCountsOnlyTheLivingInItsFighting) {
    peer.reply(kTeam, Rule(Rule::Kind::Now, "", TeamReply({"c1"}, {{"c1", 1}}, {{"c1", 0}})));
    auto record = std::make_shared<ExpeditionBattleTileInfo>(
        LiveEntry("20", "e1", {"X1", "X2", "X3"}, {{"X1", 0.5}, {"X2", 0}, {"Z9", 1}}, {{"X1", 0.25}}));
    auto dialog = Open(record);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->StartBattleText->text, "L118");
    EXPECT_EQ(dialog->EnemyTeamTitleText->text, "L474");
    EXPECT_EQ(dialog->EnemyNameText->text, "敌e1");
    step();
    const auto items = EnemyItems(*dialog);
    ASSERT_EQ(items.size(), 3u);
    std::vector<float> hp;
    for (const auto& item : items) {
        hp.push_back(item->CurCardData()->RemainHpPrecent());
        EXPECT_EQ(item->transform->local_scale(), (eng::Vec3{1.2f, 1.2f, 1.2f}));
    }
    EXPECT_EQ(hp, (std::vector<float>{0.5f, 0, 1})) << "a card without an entry is at full health";
    EXPECT_FLOAT_EQ(items[2]->CurCardData()->RemainCdPercent(), 1);
    const int living = record->CardGroupModel()->Heros[0]->fightingWithoutGroup;
    EXPECT_EQ(dialog->enemyGroupFighting, living) << "only X1: X2 is dead and Z9 has no card";
    EXPECT_EQ(dialog->EnemyTeamFightingText->text,
              "<color=#" + ExpeditionBattleInfoDialogCtrl::FightingColour(living, dialog->myCardgroup->Fighting) + ">" +
                  std::to_string(living) + "</color>");
    EXPECT_TRUE(dialog->formReddotFlag);
}

TEST_F(ExpeditionBattleTest, TheCardItemMarksTheDeadGreyAndShowsTheCoolDownLeft) {
    auto deck = CardGroupModel::CreateCardGroup(CopyGroup({"X1"}));
    auto hero = deck->Heros.at(0);
    // A first skill of cool-down 9.
    auto skill = hero->Skills->front()->Clone();
    auto base = std::make_shared<SkillBase>(*skill->skBase);
    base->CD = 9;
    skill->skBase = base;
    hero->Skills = std::make_shared<const std::vector<std::shared_ptr<SkillInfo>>>(std::vector{skill});
    auto parent = eng::SceneObject::create("Parent", &ui.panel->transform());
    struct Case {
        float hp;
        bool dead;
    };
    for (const Case& c : {Case{0, true}, Case{0.0001f, false}}) {
        SCOPED_TRACE(c.hp);
        auto item = ExpeditionCardItemCtrl::Show(&parent->transform(),
                                                 std::make_shared<ExpeditionCardData>("e", hero, c.hp, 0.5f), nullptr,
                                                 false, true);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->txtCd->text, "4");
        EXPECT_EQ(item->DeadMarkImg->owner().active_self(), c.dead);
        EXPECT_TRUE(item->HpSlider->owner().active_self());
        EXPECT_FLOAT_EQ(item->HpSlider->value(), c.hp);
        eng::SceneObject& face = *item->smallCardCtrl->gameObject;
        bool anyGrey = false, allGrey = true;
        for (eng::Image* image : face.get_all_in_children<eng::Image>(true)) {
            if (&image->owner() == &face) {
                EXPECT_FALSE(image->material) << "the face's own root is left";
                continue;
            }
            const bool grey = image->material && image->material->shader_name == "Q41/UI/Gray";
            anyGrey = anyGrey || grey;
            allGrey = allGrey && grey;
        }
        EXPECT_EQ(anyGrey, c.dead);
        if (c.dead) {
            EXPECT_TRUE(allGrey);
        }
    }
    EXPECT_EQ(ExpeditionCardItemCtrl::CoolDownSeconds(nullptr, 0.5f), 0);
}

TEST_F(ExpeditionBattleTest, TheStartBuildsTheExpeditionRecordAndCreatesTheBattle) {
    peer.reply(kTeam, Rule(Rule::Kind::Now, "", TeamReply({"c1", "S"}, {{"c1", 0.75}, {"S", 0.5}}, {{"c1", 0.1}})));
    auto record = std::make_shared<ExpeditionBattleTileInfo>(
        LiveEntry("20", "p1", {"S", "X2"}, {{"S", 0.25}, {"X2", 1}}, {{"S", 0.5}}));
    auto dialog = Open(record);
    ASSERT_TRUE(dialog);
    dialog->buffList = {"201", "202"};
    dialog->OnClickBattle();
    ASSERT_TRUE(Battle::current());
    const FinishMatchData& data = Battle::current()->data;
    EXPECT_EQ(data.battleMode, BattleMode::Expedition);
    EXPECT_EQ(data.battleId, "EB1");
    EXPECT_EQ(data.battleSceneId, "0");
    EXPECT_EQ(PlayerIds(data), (std::vector<std::string>{"p1:1", "p1+:2r"})) << "a copy of the player is his id and +";
    EXPECT_EQ(DeckOwners(data), (std::vector<std::string>{"p1+", "p1"}));
    const Json& params = data.battleParamDic;
    // The copy's card "S" shares its pcid with the player's own: the sides stay apart.
    EXPECT_EQ(params["cardHpDic"], (Json{{"c1", 0.75}, {"S", 0.5}, {"S+", 0.25}, {"X2", 1}})) << "the own card keeps its health";
    EXPECT_EQ(params["cardCdDic"], (Json{{"c1", 0.1}, {"S+", 0.5}}));
    EXPECT_EQ(params["myTeamPcidList"], (Json{"c1", "S"}));
    EXPECT_EQ(params["tileId"], "20");
    EXPECT_EQ(params["battleId"], "EB1");
    EXPECT_EQ(params["mapId"], 198);
    EXPECT_TRUE(params["mapId"].is_number_integer());
    EXPECT_EQ(params["buffIdList"], (Json{"201", "202"}));
    EXPECT_EQ(params["lstMercenaryCards"], Json::array());
    EXPECT_EQ(params["formReddotFlag"], true);
    EXPECT_TRUE(params.contains("mapItemId"));
    ASSERT_TRUE(pump_until([&] { return IsNone(dialog); })) << "the dialog closes";
}

TEST_F(ExpeditionBattleTest, TheStartIsRefusedBeforeTheTeamWithoutAnOpponentAndWithTheWholeTeamDown) {
    auto record = std::make_shared<ExpeditionBattleTileInfo>(LiveEntry("20", "e1", {"X1"}, {{"X1", 1}}, Json::object()));
    // Before the team answer.
    peer.reply(kTeam, Rule(Rule::Kind::Never));
    auto early = Open(record, false);
    early->OnClickBattle();
    EXPECT_FALSE(Battle::current());
    EXPECT_TRUE(log->has(LogLevel::Warning, "the own team has not arrived yet"));

    // No opponent on the tile.
    peer.reply(kTeam, Rule(Rule::Kind::Now, "", TeamReply({"c1"}, {{"c1", 1}}, Json::object())));
    auto alone = std::make_shared<ExpeditionBattleTileInfo>(Json{{"tileId", "20"}, {"isKilled", false},
                                                                 {"isVisible", true}, {"isGetAward", false},
                                                                 {"playerBattleInfo", nullptr}, {"remainHpDic", nullptr},
                                                                 {"remainCdDic", nullptr}});
    Open(alone)->OnClickBattle();
    EXPECT_FALSE(Battle::current());
    EXPECT_TRUE(log->has(LogLevel::Warning, "tile 20 has no opponent"));

    // Every own card down, or none at all.
    for (const Json& hp : {Json{{"c1", 0}, {"c2", "0.00001"}}, Json::object()}) {
        SCOPED_TRACE(hp.dump());
        peer.reply(kTeam, Rule(Rule::Kind::Now, "", TeamReply({"c1"}, hp, Json::object())));
        log->clear();
        auto dialog = Open(record);
        dialog->OnClickBattle();
        EXPECT_FALSE(Battle::current());
        EXPECT_EQ(Toasts("L478"), 1);
        EXPECT_FALSE(IsNone(dialog)) << "the dialog stays";
    }
}

}  // namespace
