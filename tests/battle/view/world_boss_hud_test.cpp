// The world-boss HUD on its template in a world-boss battle: the damage bar
// filling in the award table's steps, one step per hit, the boxes let out of
// the boss to their slots, opened by a tap's ray, all at once by a sixth box
// or by the battle's end, their awards flying to the counter, the coin effect
// on every fourth hit, the boss's buff counter and tip, the inert bar of a
// broken table and the summary the settlement reads.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/view/BFGestureListener.h"
#include "battle/view/BattleFieldWorldBossBoxCtrl.h"
#include "battle/view/BattleFieldWorldBossUIController.h"
#include "cards/CardGroupModel.h"
#include "engine/anim_events.h"
#include "engine/particle_system.h"
#include "engine/perspective_camera.h"
#include "engine/physics.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/support/battle/gesture_injector.h"
#include "tests/support/battle/tiny_battle.h"
#include "tests/support/tip_box_templates.h"
#include "ui/alerts/TipBoxes.h"

namespace battle_testing {
namespace {

using Box = BattleFieldWorldBossBoxCtrl;
using Hud = BattleFieldWorldBossUIController;

class WorldBossHudTest : public BattleFixture {
protected:
    // 50 frames a second: a box flies 2 units a frame.
    Clock clock() const override { return {50, 0.02f, 20261228, false}; }

    std::vector<ConfigTable> Tables() override {
        auto tables = BattleFixture::Tables();
        std::vector<std::vector<std::string>> rows;
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            rows.push_back({n, steps[i], i == 0 && firstAward ? *firstAward : "5,23," + n + "0", "box_" + n, n + "0"});
        }
        tables.push_back(ConfigTable{"t_world_boss_award", {"id", "damage", "award", "icon", "money"}, rows});
        tables.push_back(ConfigTable{"t_resourece_info",
                                     {"r_type", "r_id", "name", "rarity", "desc", "img"},
                                     {{"5", "23", "coin", "1", "d", "coin_big;coin_small"}}});
        return tables;
    }

    void SetUp() override {
        BattleFixture::SetUp();
        // The shared tip box beside the battle's packs.
        testing_support::ShipSplitPacks({{AutoSizeTipBoxCtrl::kPath, testing_support::kAutoSizeTipBoxTemplate}});
    }

    // A world-boss battle in its formation phase whose HUD knows the boss
    // (a unit whose body stands at `bossAt`), beside one unit of the player.
    void Open(eng::Vec3 bossAt = {40, 10, 0}) {
        FinishMatchData data = Match(BattleMode::WorldBoss, "9001");
        data.dicBattleCards.Set("p1", std::make_shared<CardGroupModel>());
        battle = Battle::CreateBattle<WorldBossBattle>(data);
        ASSERT_TRUE(RunWhile(Battle::LOAD));
        field = BattleFieldController::inst();
        ASSERT_NE(field, nullptr);
        hud = dynamic_cast<Hud*>(field->BUIController());
        ASSERT_NE(hud, nullptr) << "the world-boss template carries the world-boss HUD";
        own = tiny.AddCorps(CardFaction::Army1, "p1");
        boss = tiny.AddCorps(CardFaction::Army2, "MonsterPlayer");
        body = eng::SceneObject::create("BossBody");
        body->transform().set_position(bossAt);
        boss.hero->model()->transform = eng::Ref<eng::Transform>(&body->transform());
        hud->SetBossBid(BossBid());
    }
    int BossBid() const { return boss.hero->model()->Bid; }

    static void Hit(int victim, float damage, int caster = 0) {
        auto hit = std::make_shared<AfterArmyDmgEvtParam>();
        hit->victimBID = victim;
        hit->casterBID = caster;
        hit->damage = damage;
        BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, hit);
    }
    void HitBoss(float damage) { Hit(BossBid(), damage, own.hero->model()->Bid); }

    static eng::Vec2 Size(const eng::Ref<eng::Image>& image) {
        return image->owner().get<eng::LayoutRect>()->size_delta();
    }
    // The slots of the waiting boxes by step index.
    std::map<int, float> Slots() const {
        std::map<int, float> out;
        for (const auto& [index, box] : hud->_notClickBoxDic) out[index] = box->GetFlyTarget();
        return out;
    }
    // The battle camera looking down +z from (0, 10, -100), as a lens a tap's ray starts from.
    eng::PerspectiveCamera& Lens() {
        auto& lens = field->BattleCamera()->owner().require<eng::PerspectiveCamera>();
        lens.transform().set_position({0, 10, -100});
        lens.transform().set_rotation(eng::Quat::identity());
        return lens;
    }
    void Tap(eng::Vec3 world) {
        if (!gestures) {
            listenerHost = eng::SceneObject::create("BattleTouch");
            gestures = std::make_unique<testing_support::GestureInjector>(
                HotGameObjectExt::AddHotComponent<BFGestureListener>(*listenerHost));
        }
        gestures->Tap(testing_support::ScreenPointOf(Lens(), world));
    }

    std::vector<std::string> steps{"100", "200"};
    std::optional<std::string> firstAward;
    testing_support::TinyBattle tiny;
    testing_support::TinyBattle::Corps own, boss;
    eng::Ref<eng::SceneObject> body, listenerHost;
    std::unique_ptr<testing_support::GestureInjector> gestures;
    std::shared_ptr<Battle> battle;
    std::shared_ptr<BattleFieldController> field;
    Hud* hud = nullptr;
};

TEST_F(WorldBossHudTest, EachHitFillsTheBarAndAFullStepLetsOneBoxOut) {
    Open();
    EXPECT_EQ(hud->Damage->text, "0/100");
    EXPECT_EQ(hud->BoxCount->text, "0");
    EXPECT_EQ(hud->_boxMaxCount, 2);

    HitBoss(150);
    EXPECT_EQ(hud->_boxCount, 1);
    EXPECT_EQ(Slots(), (std::map<int, float>{{0, 40}}));
    EXPECT_EQ(hud->Damage->text, "50/200");
    EXPECT_EQ(Size(hud->bloodBarBG), (eng::Vec2{186, 30})) << "the back layer at once";
    EXPECT_EQ(Size(hud->bloodBar), (eng::Vec2{0, 0})) << "the front layer restarts from nothing";
    Frames(12);  // 0.24 s
    EXPECT_GT(Size(hud->bloodBar).x, 0);
    EXPECT_LT(Size(hud->bloodBar).x, 186);
    Frames(14);  // 0.52 s
    EXPECT_EQ(Size(hud->bloodBar), (eng::Vec2{186, 30})) << "the front layer grew over 0.5 s";

    // A hit past two steps completes one; the bar is drawn wider than full until the next hit.
    HitBoss(400);
    EXPECT_EQ(hud->_boxCount, 2);
    EXPECT_EQ(hud->Damage->text, "250/200");
    EXPECT_EQ(Size(hud->bloodBarBG).x, 930);
    HitBoss(10);
    EXPECT_EQ(hud->_boxCount, 3) << "past the table the last step repeats";
    EXPECT_EQ(hud->Damage->text, "60/200");
    EXPECT_EQ(Slots(), (std::map<int, float>{{0, 40}, {1, 18}, {2, -4}}));

    // Hits on anyone else, and the HUD's own pieces of other modes, are not the boss's.
    Hit(own.hero->model()->Bid, 500);
    EXPECT_EQ(hud->_boxCount, 3);
    EXPECT_EQ(hud->Damage->text, "60/200");
    EXPECT_EQ(hud->BoxAnim->played_states().back(), Hud::kBoxAnimState);
}

TEST_F(WorldBossHudTest, TheCoinEffectPlaysOnEveryFourthHitOnTheBossAndIsPooled) {
    Open({5, 6, 7});
    std::vector<int> made;
    for (int hit = 1; hit <= 12; ++hit) {
        HitBoss(1);
        made.push_back(hud->_effParent ? hud->_effParent->transform().child_count() : 0);
        Hit(own.hero->model()->Bid, 1);  // not counted
    }
    EXPECT_EQ(made, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(hud->_effParent->name(), Hud::kEffectParentName);
    auto* coin = hud->_effParent->transform().child(2).find("ef_buff_jinbi_Ani/lizi_1");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->owner().get<eng::ParticleSystem>()->is_playing());
    EXPECT_EQ(coin->position(), (eng::Vec3{5, 6, 7})) << "at the boss's body";
    Frames(76);  // 1.52 s: all three are parked again
    EXPECT_EQ(coin->position(), (eng::Vec3{0, -3000, 0}));
    EXPECT_EQ(hud->_effQueue.size(), 3u);
    for (int hit = 0; hit < 4; ++hit) HitBoss(1);
    EXPECT_EQ(hud->_effParent->transform().child_count(), 3) << "a parked effect plays again";
    EXPECT_EQ(hud->_effQueue.size(), 2u);

    // The effects go with the HUD.
    eng::Ref<eng::SceneObject> effects = hud->_effParent;
    hud->DestorySelf();
    Frames(1);
    EXPECT_FALSE(effects);
}

TEST_F(WorldBossHudTest, OnlyTheBossesBuffSkillCountsAndItsTipShowsItsDescription) {
    Open();
    struct Case {
        int skill;
        bool byBoss;
        int count;
    } cases[] = {{20005, true, 1}, {20006, true, 1}, {20005, false, 1}, {20005, true, 2}};
    for (const Case& c : cases) {
        auto cast = std::make_shared<IssueSkillEvtParam>();
        cast->skID = c.skill;
        cast->casterBID = c.byBoss ? BossBid() : own.hero->model()->Bid;
        BGame::EventSystem().DispatchEvent(BEventID::IssueSkill, cast);
        EXPECT_EQ(hud->_buffCount, c.count) << c.skill << " " << c.byBoss;
    }
    EXPECT_EQ(hud->BuffCount->text, "2");

    // The boss has no passive skill: the tip says so in the language text.
    hud->OnBuffIconClick();
    auto tips = HotGameObjectExt::GetHotComponentsInChildren<AutoSizeTipBoxCtrl>(UIRootCtrl::DefaultPanel()->owner());
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->Desc->text, HotBehaviour::LANG(1149));
    hud->buffDesc = "狂暴";
    hud->OnBuffIconClick();
    tips = HotGameObjectExt::GetHotComponentsInChildren<AutoSizeTipBoxCtrl>(UIRootCtrl::DefaultPanel()->owner());
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back()->Desc->text, "狂暴");
}

TEST_F(WorldBossHudTest, ABoxFliesAtAHundredUnitsASecondToItsSlotAndSnaps) {
    Open({40, 10, 0});
    HitBoss(100);
    ASSERT_EQ(hud->_notClickBoxDic.size(), 1u);
    auto box = hud->_notClickBoxDic.at(0);
    EXPECT_EQ(box->gameObject->parent(), field->WorldSpace.get());
    EXPECT_EQ(box->gameObject->transform().position(), (eng::Vec3{40, 10, 0})) << "out of the boss's body";
    EXPECT_EQ(box->_flyTarget, (eng::Vec3{40, 10, 100}));
    // Its first update comes in the next frames; from then on 2 units a frame.
    int frames = 0;
    while (box->gameObject->transform().position().z == 0 && frames < 5) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(box->gameObject->transform().position().z, 2, 1e-3);
    Frames(48);
    EXPECT_NEAR(box->gameObject->transform().position().z, 98, 1e-3);
    EXPECT_TRUE(box->isFly());
    Frames(1);
    EXPECT_EQ(box->gameObject->transform().position(), (eng::Vec3{40, 10, 100})) << "the last step snaps";
    EXPECT_FALSE(box->isFly());

    // A box still waiting goes with the HUD.
    eng::Ref<eng::SceneObject> waiting = box->gameObject;
    hud->DestorySelf();
    Frames(1);
    EXPECT_FALSE(waiting);
}

TEST_F(WorldBossHudTest, ATapOpensTheFirstBoxItsRayMeetsAndFreesItsSlotForTheNextBox) {
    Open({0, 10, 100});  // on the slots' line: the flights are short
    for (int i = 0; i < 4; ++i) HitBoss(200);  // one full step each
    EXPECT_EQ(Slots(), (std::map<int, float>{{0, 40}, {1, 18}, {2, -4}, {3, -26}}));
    Frames(25);  // 40 units at most

    // An untagged collider nearer the camera does not hide the box behind it.
    auto blocker = eng::SceneObject::create("Blocker");
    blocker->transform().set_position({18, 10, 50});
    blocker->add<eng::BoxCollider>().size = {10, 10, 1};
    Tap({18, 10, 100});
    EXPECT_EQ(Slots(), (std::map<int, float>{{0, 40}, {2, -4}, {3, -26}}));
    Tap({-100, 10, 100});  // nothing there
    EXPECT_EQ(hud->_notClickBoxDic.size(), 3u);

    // The award flies to the counter for a second.
    EXPECT_EQ(hud->BoxCount->text, "0");
    Frames(49);
    EXPECT_EQ(hud->BoxCount->text, "0");
    Frames(2);
    EXPECT_EQ(hud->BoxCount->text, "1");
    ASSERT_EQ(hud->_flyAwardEff.size(), 1u);
    EXPECT_EQ(hud->_flyAwardEff.front()->owner().transform().local_position(), (eng::Vec3{0, -3000, 0}));

    // The freed slot is taken before a new one is made.
    HitBoss(200);
    EXPECT_EQ(Slots().at(4), 18);
    HitBoss(200);
    EXPECT_EQ(Slots().at(5), -48);
    // Five wait: the sixth opens them all before it comes out, and takes the oldest freed slot.
    HitBoss(200);
    EXPECT_EQ(Slots(), (std::map<int, float>{{6, 40}}));
    EXPECT_EQ(hud->_boxCount, 7);
    Frames(52);
    EXPECT_EQ(hud->BoxCount->text, "6");
    EXPECT_EQ(hud->_flyAwardEff.size(), 5u) << "one image per flight at once, pooled after";
}

TEST_F(WorldBossHudTest, TheBattlesEndOpensEveryWaitingBoxAndTheSummaryCountsEarnedBoxes) {
    Open();
    HitBoss(150.75f);
    HitBoss(200.5f);
    HitBoss(0.25f);
    ASSERT_EQ(hud->_notClickBoxDic.size(), 2u);
    auto end = std::make_shared<BattleEndEvtParam>();
    end->IsVictory = false;
    BGame::EventSystem().DispatchEvent(BEventID::FinishBattle, end);
    EXPECT_TRUE(hud->_notClickBoxDic.empty());
    EXPECT_FALSE(hud->RetreatBtn->active_self()) << "then the battle HUD's own end";
    const eng::Json info = hud->GetAwardsInfo();
    EXPECT_EQ(info["boxCount"], 2);
    EXPECT_EQ(info["totalDamage"], 351) << "the fraction dropped";
    EXPECT_EQ(info["damageArr"], eng::Json::array({100, 200}));
    EXPECT_EQ(info["awardArr"], eng::Json::array({"5,23,10", "5,23,20"}));
    EXPECT_EQ(info["boxIconArr"], eng::Json::array({"box_1", "box_2"}));
    EXPECT_EQ(info["boxMoneyArr"], eng::Json::array({10, 20}));
    Frames(52);
    EXPECT_EQ(hud->BoxCount->text, "2");
    EXPECT_EQ(hud->GetAwardsInfo()["boxCount"], 2) << "earned boxes, opened or not";
}

// The first step's award text is broken.
class WorldBossBrokenAwardTest : public WorldBossHudTest {
protected:
    WorldBossBrokenAwardTest() { firstAward = "5,x,1"; }
};

TEST_F(WorldBossBrokenAwardTest, ABoxWhoseAwardTextIsBrokenStillReachesTheCounter) {
    Open();
    HitBoss(100);
    BGame::EventSystem().DispatchEvent(BEventID::FinishBattle, std::make_shared<BattleEndEvtParam>());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "award of box 0"));
    Frames(52);
    EXPECT_EQ(hud->BoxCount->text, "1");
}

TEST_F(WorldBossHudTest, PreparationSlidesTheDamageBarIn) {
    Open();
    eng::Transform* holder = hud->bloodBar->owner().transform().parent();
    EXPECT_EQ(holder->local_position().y, 200);
    BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd);
    Frames(25);
    EXPECT_NE(holder->local_position().y, 200);
    Frames(26);
    EXPECT_EQ(holder->local_position().y, 0);
}

// The award steps of a broken table.
class WorldBossBrokenTableTest : public WorldBossHudTest,
                                 public ::testing::WithParamInterface<std::vector<std::string>> {
protected:
    WorldBossBrokenTableTest() { steps = GetParam(); }
};

TEST_P(WorldBossBrokenTableTest, LeavesTheBarInertAndTheSummaryWithoutBoxes) {
    Open();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, Hud::kAwardTable));
    for (int i = 0; i < 3; ++i) HitBoss(250);
    EXPECT_EQ(hud->_boxCount, 0);
    EXPECT_TRUE(hud->_notClickBoxDic.empty());
    EXPECT_EQ(hud->Damage->text, "0/0");
    const eng::Json info = hud->GetAwardsInfo();
    EXPECT_EQ(info["boxCount"], 0);
    EXPECT_EQ(info["damageArr"], eng::Json::array());
    EXPECT_EQ(info["totalDamage"], 750);
}

INSTANTIATE_TEST_SUITE_P(Tables, WorldBossBrokenTableTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"100", "0"},
                                           std::vector<std::string>{"-5"}, std::vector<std::string>{"abc"}));

}  // namespace
}  // namespace battle_testing
