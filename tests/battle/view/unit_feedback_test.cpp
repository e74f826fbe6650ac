// Unit feedback of a battle: the tips queue and its pool, the value and text
// tips, the kill banner, the hero and soldier blood bars and the two skill
// banners, on a battle field with its camera, panels and real units.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/SkillManager.h"
#include "battle/view/ActiveWC.h"
#include "battle/view/BFTipValuePool.h"
#include "battle/view/HeroBloodBar.h"
#include "battle/view/KillHeroTip.h"
#include "battle/view/PassiveWC.h"
#include "battle/view/PawnBloodBar.h"
#include "battle/view/TipsQueue.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "engine/tween/tween.h"
#include "engine/ui/camera.h"
#include "framework/LogicUtils.h"
#include "player/ResUtils.h"
#include "tests/battle/units/unit_controller_fixture.h"
#include "tests/support/battle_feedback_templates.h"
#include "tests/support/battle_scene.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"
#include "tools/dev/switches/BattleTestDialog.h"
#include "ui/effects/Gradient.h"

namespace {

using namespace BattleLogic;
using eng::Color32;
using eng::Vec3;
using T = BFValueType;

// Fixture for the tip, bar and banner tests. It adds feedback templates, a small card table and a
// separate world object to the unit fixture, then replaces the battle field with one that has a
// camera. The tests either call a view directly or raise battle events, run frames, and read back
// texts, colours, fills and positions.
class UnitFeedbackTest : public unit_testing::UnitControllerFixture {
protected:
    // The order matters. Templates and card table are written before anything loads them, and the
    // tip panel is created before the new field, because the first frame makes the pool, which
    // takes that panel as its parent.
    void SetUp() override {
        UnitControllerFixture::SetUp();
        const auto store = device_root / "Resources";
        testing_support::WriteBattleFeedbackTemplates(store);
        testing_support::award_templates::WriteFile(store / "BuildOut/BattlePrefabs/BattleHUD.prefab",
                                                    testing_support::BattleHudTemplate().dump());
        // Looked-up texts come back as L plus their id, so an expected string shows which entry
        // was used and where the number was joined: L1158-9 is entry 1158 followed by -9.
        HotBehaviour::SetLanguageLookup([](const std::string& id) { return "L" + id; });
        // Card 1001 is of rarity 3; 1002's rarity has no colours.
        testing_support::OpenConfigDb(device_root / "config.sqlite",
                                      {{"t_card_hero_mem_map", {"id_mem_map", "rarity"}, {{"1001", "3"}, {"1002", "9"}}}});
        // The world object stands beside the battle field and not under it, so the tips in its
        // panel outlive the field when a test destroys the host.
        world = eng::SceneObject::create("WorldSpace");
        eng::SceneObject::create("DamageTipPanel", &world->transform());
        // The field again, now with its camera and the tip panel there.
        eng::destroy_now(*host);
        host = eng::SceneObject::create("BattleField");
        camera = eng::SceneObject::create("Camera3D", &host->transform());
        camera->add<eng::Camera>();
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        field->SetBattleMode(BattleMode::Adventure);
        Frames(1);  // the queue starts: its pool is made
    }
    // The language lookup, the tips switch and the skill manager are shared by the whole process.
    // They are put back here, or a test that changed one would alter the next test's results.
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        BattleTestDialog::EnableBloodBarAndTips = true;
        SkillManager::Inst().Clear();
        UnitControllerFixture::TearDown();
    }

    static TipsQueue& Queue() { return *TipsQueue::Instance(); }
    static BFTipValuePool& Pool() { return BFTipValuePool::GetInstance(); }
    // The value tips showing now, under the tip panel.
    std::vector<std::shared_ptr<BFValueTip>> ShownValueTips() const {
        // Parked tips stay in the tree below the tip panel, so finding a tip there doesn't mean it
        // is on screen. The hidden flag decides, and the result holds only tips in use.
        std::vector<std::shared_ptr<BFValueTip>> out;
        for (const auto& tip : HotGameObjectExt::GetHotComponentsInChildren<BFValueTip>(*world))
            if (!tip->isHide()) out.push_back(tip);
        return out;
    }
    static std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text : "<none>"; }
    static Color32 C32(eng::Color c) { return Color32::from(c); }
    void Dispatch(int id, std::shared_ptr<IParam> param) { BGame::EventSystem().DispatchEvent(id, std::move(param)); }
    // Builds an event parameter for one unit, whichever way its type names that unit.
    template <class P>
    static std::shared_ptr<P> Param(int bid) {
        auto p = std::make_shared<P>();
        // The check runs at compile time. A parameter type with armyBID gets the id there, any
        // other gets it in victimBID, and a type with neither field doesn't compile. The branch
        // not taken is never instantiated, which is what lets one helper serve both shapes.
        if constexpr (requires { p->armyBID; })
            p->armyBID = bid;
        else
            p->victimBID = bid;
        return p;
    }
    // Writes the attributes only. The bars don't follow such a write by themselves, so a test that
    // expects a bar to move must dispatch the matching event afterwards.
    static void SetHp(ArmyBaseModel& m, float hp, float maxHp, float shield = 0) {
        m.SetDynamic(AttributeType::Hp, hp);
        m.SetDynamic(AttributeType::MaxHp, maxHp);
        m.SetDynamic(AttributeType::ShieldValue, shield);
    }
    // The camera `degrees` above the horizon, 100 from `at`.
    void CameraAbove(Vec3 at, float degrees) {
        // Degrees become radians, and the offset is a point on a circle of radius 100 in the y-z
        // plane. At 60 degrees the camera is about 86.6 up and 50 back; at 90 it is straight
        // above.
        const float r = degrees * 3.14159265f / 180.f;
        camera->transform().set_position(at + Vec3{0, 100 * std::sin(r), -100 * std::cos(r)});
    }

    eng::Ref<eng::SceneObject> world, camera;
};

// ------------------------------------------------------------ queue

TEST_F(UnitFeedbackTest, TheQueueSumsOneSkillsHitsAndReleasesOneTipPerTargetEveryTenthOfASecond) {
    // The first frame, run in SetUp, has already filled the pool with ten tips of each sort, and
    // the later idle counts are measured against that.
    ASSERT_EQ(Pool().idleValueCount(), 10u);
    ASSERT_EQ(Pool().idleTextCount(), 10u);
    ASSERT_EQ(Pool().parent(), &world->transform().child(0));
    Unit u = Make(10000101, CardFaction::Army1);
    // The last argument is the skill id. The two hits of skill 5 merge into one entry, -10 + -20 =
    // -30, while skill 6 keeps its own, so three calls leave two pending tips.
    Queue().Enqueue(T::NormalDmg, u.go, -10, CardFaction::Army1, CardType::Hero, 5);
    Queue().Enqueue(T::NormalDmg, u.go, -20, CardFaction::Army1, CardType::Hero, 5);
    Queue().Enqueue(T::NormalDmg, u.go, -7, CardFaction::Army1, CardType::Hero, 6);
    ASSERT_EQ(Queue().PendingTips(*u.go)->size(), 2u);
    EXPECT_EQ((*Queue().PendingTips(*u.go))[0].value, -30);
    // One release interval passes, so one of the two entries leaves the queue. The merged one goes
    // first because it was queued first.
    FramesFor(0.1f);
    auto shown = ShownValueTips();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Text(shown[0]->txtTip), "-30") << "the summed hits first";
    EXPECT_EQ(Queue().PendingTips(*u.go)->size(), 1u);
    FramesFor(0.1f);
    shown = ShownValueTips();
    ASSERT_EQ(shown.size(), 2u) << "the other skill's tip a tenth later";
    // Both tips are still on screen, so 10 - 2 = 8 are idle.
    EXPECT_EQ(Pool().idleValueCount(), 8u);
    EXPECT_EQ(Queue().PendingCount(), 0u);
}

// Zero is judged by kind: miss, stun and death are words that need no number, while a zero hit,
// block or heal would say nothing and never enters the queue.
TEST_F(UnitFeedbackTest, WordTipsWithoutANumberAreKeptButZeroDamageAndZeroBlockAreDropped) {
    Unit u = Make(10000101, CardFaction::Army1);
    struct Row {
        T type;
        bool kept;
    };
    for (const Row& row : {Row{T::Miss, true}, Row{T::Dizziness, true}, Row{T::ToDie, true},
                           Row{T::NormalDmg, false}, Row{T::Block, false}, Row{T::Recover, false}}) {
        SCOPED_TRACE(BFValueTypeName(row.type));
        // Emptying the queue for each row keeps a tip that was kept by one row out of the next
        // row's count.
        Queue().ClearAll();
        Queue().Enqueue(row.type, u.go, 0, CardFaction::Army1, CardType::Hero, -1);
        EXPECT_EQ(Queue().PendingCount(), row.kept ? 1u : 0u);
    }
    Queue().ClearAll();
    Queue().Enqueue(BFTextType::Strength, u.go, 0, CardFaction::Army1, CardType::Hero, -1);
    EXPECT_EQ(Queue().PendingCount(), 0u) << "a text tip needs a number";
    // Text tips for the same attribute merge like value tips do: 3 + 2 leaves one entry of 5,
    // although neither call names a skill.
    Queue().Enqueue(BFTextType::Strength, u.go, 3, CardFaction::Army1, CardType::Hero, -1);
    Queue().Enqueue(BFTextType::Strength, u.go, 2, CardFaction::Army1, CardType::Hero, -1);
    ASSERT_EQ(Queue().PendingCount(), 1u);
    EXPECT_EQ((*Queue().PendingTips(*u.go))[0].value, 5);
}

TEST_F(UnitFeedbackTest, ATipShowsAboveItsTargetByItsScaleAndATargetGoneBeforeItsTurnShowsNothing) {
    Unit u = Make(10000101, CardFaction::Army1, CardType::Pawn);
    Unit gone = Make(10000102, CardFaction::Army1);
    u.go->transform().set_position({5, 0, 3});
    // The target stands at height 0 with a y scale of 10, so the expected origin of 7 comes from
    // the scale alone. The scale also differs between axes, so a tip that took it over would fail
    // the check on its own 0.2 scale.
    u.go->transform().set_local_scale({1, 10, 1});
    Queue().Enqueue(T::NormalDmg, u.go, -4, CardFaction::Army1, CardType::Pawn, -1);
    Queue().Enqueue(T::NormalDmg, gone.go, -4, CardFaction::Army1, CardType::Hero, -1);
    // The target goes while its tip is still waiting. The queue must find it missing at release
    // time and drop the entry instead of reading a position from it.
    eng::destroy(*gone.go);
    FramesFor(0.1f);
    auto shown = ShownValueTips();
    ASSERT_EQ(shown.size(), 1u) << "the destroyed target's tip never shows";
    EXPECT_EQ(shown[0]->originPos(), (Vec3{5, 7, 3}));
    EXPECT_EQ(shown[0]->transform->local_scale(), (Vec3{0.2f, 0.2f, 0.2f}));
    // The origin is the place before the lift. The visible tip is already at 7 + 14 = 21.
    EXPECT_FLOAT_EQ(shown[0]->transform->position().y, 7 + 14.f) << "a pawn starts 14 above";
}

// ------------------------------------------------------------ value and text tips

TEST_F(UnitFeedbackTest, ValueTipsReadTheirKindInTheirSidesColoursAtTheirSize) {
    // One expected look for each kind of tip. startAbove is the tip's height in its first moment,
    // measured from a target at height 0, so it can be compared with the position directly.
    struct Row {
        const char* name;
        T type;
        int val;
        CardFaction side;
        CardType kind;
        std::string text;
        int size;
        BFValueTip::ColorSet colours;
        float startAbove;
    };
    // In these rows red belongs to the own side's losses, yellow to the opposing side and green to
    // healing and life steal. Words over a soldier use size 15 and drop the number; the same crit
    // over a hero uses 30 and keeps it.
    const auto& red = BFValueTip::Red;
    const auto& yellow = BFValueTip::Yellow;
    const auto& green = BFValueTip::Green;
    // The opposing side's extra 2 comes first: 2 + 24 for a hero.
    const std::vector<Row> rows = {
        {"enemy hero hit", T::NormalDmg, -120, CardFaction::Army2, CardType::Hero, "-120", 30, yellow, 26},
        {"own soldier healed", T::Recover, 50, CardFaction::Army1, CardType::Pawn, "+50", 30, green, 14},
        {"crit on a soldier", T::CritDmg, -9, CardFaction::Army1, CardType::Pawn, "L1158", 15, red, 14},
        {"crit on a hero", T::CritDmg, -9, CardFaction::Army1, CardType::Hero, "L1158-9", 30, red, 24},
        {"small life steal", T::AtkVampire, 0, CardFaction::Army1, CardType::Hero, "", 30, green, 24},
        {"life steal", T::AtkVampire, 3, CardFaction::Army1, CardType::Hero, "L11593", 30, green, 24},
        {"morale", T::MoraleDown, -5, CardFaction::Army1, CardType::Hero, "L1161-5", 30, red, 24},
        {"block on a soldier", T::Block, 4, CardFaction::Army2, CardType::Pawn, "L1162", 15, yellow, 16},
        {"miss", T::Miss, 0, CardFaction::Army2, CardType::Pawn, "L1163", 15, yellow, 16},
        {"stun", T::Dizziness, 0, CardFaction::Army1, CardType::Hero, "L1164", 30, red, 24},
    };
    const Vec3 at{10, 0, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No frames run in this loop, so no tip finishes and goes back. The ten rows use up
        // exactly the ten idle tips the pool starts with.
        auto tip = Pool().GetValueTip();
        ASSERT_TRUE(tip);
        tip->RefreshUI(at, row.val, row.type, row.side, row.kind);
        EXPECT_EQ(Text(tip->txtTip), row.text);
        EXPECT_EQ(tip->txtTip->font_size, row.size);
        EXPECT_EQ(tip->txtGradient->topColor, row.colours.top);
        EXPECT_EQ(tip->txtGradient->bottomColor, row.colours.bottom);
        EXPECT_EQ(C32(tip->txtShadow->effect_color), row.colours.shadow);
        EXPECT_EQ(C32(tip->txtOutline->effect_color), row.colours.outline);
        EXPECT_FLOAT_EQ(tip->transform->position().y, row.startAbove);
    }
}

// Follows one number tip through its whole life, from pool to screen and back. Its start is 100 +
// 2 for the opposing side + 24 for a hero = 126, and a rise of 10 ends it at 136.
TEST_F(UnitFeedbackTest, ANumberTipRisesTenOverASecondThenGoesBackToThePool) {
    auto tip = Pool().GetValueTip();
    ASSERT_TRUE(tip);
    tip->RefreshUI({0, 100, 0}, -120, T::NormalDmg, CardFaction::Army2, CardType::Hero);
    EXPECT_FLOAT_EQ(tip->transform->position().y, 126);
    // The side's extra 2 belongs to the origin, but the hero's 24 doesn't, hence 102 and not 100
    // or 126.
    EXPECT_EQ(tip->originPos(), (Vec3{0, 102, 0})) << "the place before the lift";
    // This stops just short of the end, where the tip is still visible and nearly at full height.
    // The next two frames take it past the end, so the pair of checks pins the duration from both
    // sides.
    Frames(44);
    EXPECT_FALSE(tip->isHide());
    EXPECT_NEAR(tip->transform->position().y, 136, 0.05f) << "36 above the given place at the end";
    Frames(2);
    EXPECT_TRUE(tip->isHide());
    // A returned tip is moved to the hiding place as well as marked hidden, and the idle count is
    // back at ten.
    EXPECT_EQ(tip->transform->local_position(), BFTipValuePool::_tipHidePos);
    EXPECT_EQ(Pool().idleValueCount(), 10u);
}

// A skill hit scales instead of rising. From a resting scale of 0.2 it starts at half, 0.1, heads
// for 0.6, returns to 0.2 within a tenth of a second and is then held until its end.
TEST_F(UnitFeedbackTest, ASkillTipSwellsAndShrinksAndIsBackInThePoolAtSevenTenths) {
    auto tip = Pool().GetValueTip();
    ASSERT_TRUE(tip);
    // The swell is relative to the scale the tip has when it is refreshed, so the test fixes that
    // scale first to make the later numbers known.
    tip->transform->set_local_scale({0.2f, 0.2f, 0.2f});
    tip->RefreshUI({0, 0, 0}, -300, T::SkillDmg, CardFaction::Army2, CardType::Hero);
    EXPECT_EQ(Text(tip->txtTip), "-300");
    EXPECT_EQ(tip->txtTip->font_size, 45);
    EXPECT_FLOAT_EQ(tip->transform->position().y, 31) << "29 over the opposing side's 2";
    EXPECT_NEAR(tip->transform->local_scale().x, 0.1f, 1e-6);
    // The peak is collected frame by frame because the turning point may fall between two frames.
    // That is also why the bound is 0.45 and not the full 0.6.
    float peak = 0;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        peak = std::max(peak, tip->transform->local_scale().x);
    }
    EXPECT_GT(peak, 0.45f) << "towards three times the scale";
    Frames(2);
    EXPECT_NEAR(tip->transform->local_scale().x, 0.2f, 1e-4) << "back at its scale after 0.1 s";
    FramesFor(0.55f);
    EXPECT_FALSE(tip->isHide()) << "held";
    FramesFor(0.1f);
    EXPECT_TRUE(tip->isHide());
}

// A kind with no text rule leaves the label empty and logs a single warning that names the kind.
TEST_F(UnitFeedbackTest, AKindWithoutATextRuleWarnsAndShowsNothing) {
    auto tip = Pool().GetValueTip();
    ASSERT_TRUE(tip);
    tip->RefreshUI({}, 0, T::Mute, CardFaction::Army1, CardType::Hero);
    EXPECT_EQ(Text(tip->txtTip), "");
    // The spaces in the expected message are ideographic ones, U+3000. Plain spaces would not
    // match.
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "tipType\u3000没有类型 :\u3000Mute"), 1);
}

// The pool grows on demand. Ten text tips are ready, the eleventh request still gets one, and
// after use all eleven are kept, so the pool doesn't shrink back to ten.
TEST_F(UnitFeedbackTest, TextTipsNameTheAttributeAndItsWayAndAnEleventhIsMadeAndKept) {
    std::vector<std::shared_ptr<BFTextTip>> tips;
    for (int i = 0; i < 11; ++i) tips.push_back(Pool().GetTextTip());
    ASSERT_TRUE(tips.back());
    EXPECT_EQ(Pool().idleTextCount(), 0u);
    // Only a value above zero counts as a rise. Zero takes the falling word 1157, while 2 takes
    // 1156.
    tips[0]->RefreshUI({0, 5, 0}, 0, BFTextType::Strength);
    EXPECT_EQ(Text(tips[0]->txtTip), "L10001L1157") << "no rise is a fall";
    tips[1]->RefreshUI({0, 5, 0}, 2, BFTextType::CritRatio);
    EXPECT_EQ(Text(tips[1]->txtTip), "L10037L1156");
    for (size_t i = 2; i < tips.size(); ++i) tips[i]->RefreshUI({0, 5, 0}, 1, BFTextType::Agile);
    // Text tips last about two seconds, twice as long as number tips: still visible after 1 s,
    // gone by 2.05 s.
    FramesFor(1.0f);
    EXPECT_FALSE(tips[0]->isHide());
    FramesFor(1.05f);
    EXPECT_TRUE(tips[0]->isHide());
    EXPECT_EQ(Pool().idleTextCount(), 11u);
    EXPECT_FLOAT_EQ(tips[0]->originPos().y, 5);
}

// A tip normally ends by going back to the pool. When the pool has ended first there is nowhere to
// return to, so the tip must destroy its own object or it would stay in the scene.
TEST_F(UnitFeedbackTest, ATipEndingAfterThePoolIsGoneDestroysItself) {
    auto tip = Pool().GetValueTip();
    ASSERT_TRUE(tip);
    // The reference is taken while the object is alive, because it is what tells afterwards that
    // the object has been destroyed.
    eng::Ref<eng::SceneObject> go = tip->gameObject;
    tip->RefreshUI({}, -1, T::NormalDmg, CardFaction::Army1, CardType::Hero);
    eng::destroy_now(*host);  // the queue ends and drops the pool
    EXPECT_EQ(BFTipValuePool::Existing(), nullptr);
    EXPECT_EQ(TipsQueue::Instance(), nullptr);
    FramesFor(1.1f);
    EXPECT_TRUE(eng::is_none(go));
}

// ------------------------------------------------------------ kill banner

class KillBannerTest : public UnitFeedbackTest {
protected:
    // Loads the banner template and returns its component, or null when the template can't be
    // made. Callers assert on the result before using it.
    std::shared_ptr<KillHeroTip> Banner() {
        eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab("BuildOut/BattlePrefabs/KillHeroTip");
        return go ? HotGameObjectExt::GetHotComponent<KillHeroTip>(*go) : nullptr;
    }
};

// The text depends on the killer's hero count: one kill gives a fixed text, two give the number
// followed by another text. The slash colour depends on the victim's side alone, so the swapped
// calls below change both.
TEST_F(KillBannerTest, TheBannerCountsTheKillersHeroesAndTintsTheSlashByTheVictimsSide) {
    auto banner = Banner();
    ASSERT_TRUE(banner);
    Unit killer = Make(10000101, CardFaction::Army1);
    Unit victim = Make(30000101, CardFaction::Army2);
    killer.model->FaceIcon = "guanyu";
    victim.model->FaceIcon = "zhangfei";
    killer.model->killHeroCount = 1;
    banner->RefreshUI(killer.army, victim.army);
    Frames(1);  // the faces load
    EXPECT_EQ(Text(banner->txtKill), "L1165");
    EXPECT_EQ(C32(banner->SlashImg->color), (Color32{219, 58, 101, 255})) << "red for an opposing victim";
    ASSERT_TRUE(banner->killerBG->sprite);
    EXPECT_EQ(banner->killerBG->sprite->name(), "fight_head_bg3");
    EXPECT_EQ(banner->victimBG->sprite->name(), "fight_head_bg4");
    // The picture doesn't exist in the test's resources, so the load fails, and the path in the
    // error shows which face the banner asked for.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "path:" + ResUtils::CombineCardHeadPath("zhangfei")));
    killer.model->killHeroCount = 2;
    // The roles are swapped here. The count must come from whichever unit is passed as killer, so
    // the 2 just set on the other unit must not appear.
    banner->RefreshUI(victim.army, killer.army);
    EXPECT_EQ(Text(banner->txtKill), "L1165") << "the victim's count now";
    banner->RefreshUI(killer.army, killer.army);
    EXPECT_EQ(Text(banner->txtKill), "2L1166");
    EXPECT_EQ(C32(banner->SlashImg->color), (Color32{65, 51, 204, 255}));
}

// The type of the killer picks its picture: a soldier's comes from the soldier folder, and a corps
// loads none. Missing textures log errors, so counting the errors counts the load attempts.
TEST_F(KillBannerTest, ASoldierKillerShowsItsSoldierPictureAndACorpsKillerKeepsTheOldFace) {
    auto banner = Banner();
    ASSERT_TRUE(banner);
    Unit pawn = Make(10000102, CardFaction::Army1, CardType::Pawn);
    pawn.model->FaceIcon = "q41";
    Unit victim = Make(30000101, CardFaction::Army2);
    banner->RefreshUI(pawn.army, victim.army);
    Frames(1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "load texture failed, path:PawnImg/q41.png"), 1);
    Unit corps = Make(10000103, CardFaction::Army1);
    corps.model->CardType = CardType::Corps;
    corps.model->FaceIcon = "corps";
    // The first refresh has already logged failures, so the second is measured as a difference.
    // One more error means the victim's face was tried and the corps killer's was not.
    const int before = log->count(eng::LogLevel::Error, "load texture failed");
    banner->RefreshUI(corps.army, victim.army);
    Frames(1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "load texture failed"), before + 1) << "the victim's face only";
}

// A second kill doesn't restart the timers of the first. The first call fades from 1.5 s and hides
// at 2.5 s, and that hide ends the display although the second call came at 1.0 s.
TEST_F(KillBannerTest, TwoKillsASecondApartFadeOnTheFirstsScheduleAndHideAtTwoAndAHalfSeconds) {
    auto banner = Banner();
    ASSERT_TRUE(banner);
    Unit killer = Make(10000101, CardFaction::Army1);
    Unit victim = Make(30000101, CardFaction::Army2);
    banner->RefreshUI(killer.army, victim.army);
    FramesFor(1.0f);
    banner->RefreshUI(killer.army, victim.army);
    // This is 2.45 s after the first call: almost faded out but still active. The 0.1 s step below
    // crosses the hide at 2.5 s.
    FramesFor(1.45f);
    EXPECT_TRUE(banner->gameObject->active_self());
    EXPECT_LT(banner->FadeCanvasGroup->alpha, 0.2f) << "fading since 1.5 s";
    FramesFor(0.1f);
    EXPECT_FALSE(banner->gameObject->active_self()) << "hidden at 2.5 s";
    // By about 3.65 s the second call's fade, due to end at 3.5 s, has finished too. Opacity is
    // back at 1, so the next kill doesn't start with an invisible banner.
    FramesFor(1.1f);
    EXPECT_FLOAT_EQ(banner->FadeCanvasGroup->alpha, 1) << "each fade ends at full opacity";
}

// ------------------------------------------------------------ blood bars

TEST_F(UnitFeedbackTest, HeroBarFillsShareTheWholeOfHealthAndShieldAndANoneWholeFillsNothing) {
    Unit hero = Make(10000101, CardFaction::Army1);
    struct Row {
        float hp, maxHp, shield, hpFill, shieldFill;
    };
    // The fills are shares of maximum health plus shield. With 500 of 1000 and a shield of 250 the
    // whole is 1250, so health fills 500 / 1250 = 0.4 and the shield layer reaches 750 / 1250 =
    // 0.6. The last row has a whole of zero, which must give empty fills and not a division by
    // zero.
    for (const Row& row : {Row{500, 1000, 250, 0.4f, 0.6f}, Row{500, 1000, 0, 0.5f, 0.5f}, Row{0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(row.maxHp);
        SetHp(*hero.model, row.hp, row.maxHp, row.shield);
        auto bar = HeroBloodBar::Create(hero.army, false);
        ASSERT_TRUE(bar);
        EXPECT_FLOAT_EQ(bar->imgHp->fill_amount(), row.hpFill);
        EXPECT_FLOAT_EQ(bar->imgShield->fill_amount(), row.shieldFill);
        EXPECT_FLOAT_EQ(bar->imgLostHp->fill_amount(), row.hpFill);
        eng::destroy_now(*bar->gameObject);
    }
}

// The health fill jumps at once while the lost part trails it. From 0.8 to 0.5 is 0.3, which takes
// 0.2 s at 1.5 per second; with the half second of waiting it arrives at 0.7 s.
TEST_F(UnitFeedbackTest, AfterAHitTheLostPartHoldsHalfASecondThenCatchesUpAtOneAndAHalfPerSecond) {
    Unit hero = Make(10000101, CardFaction::Army1);
    SetHp(*hero.model, 800, 1000);
    auto bar = HeroBloodBar::Create(hero.army, false);
    ASSERT_TRUE(bar);
    SetHp(*hero.model, 500, 1000);
    Dispatch(BEventID::AfterArmyDmg, Param<AfterArmyDmgEvtParam>(hero.bid()));
    EXPECT_FLOAT_EQ(bar->imgHp->fill_amount(), 0.5f);
    EXPECT_EQ(bar->flashFX->played_states().back(), "ef_ui_xuetiaosj");
    // Just inside the half-second wait, so the lost part must not have moved at all.
    FramesFor(0.48f);
    EXPECT_FLOAT_EQ(bar->imgLostHp->fill_amount(), 0.8f);
    FramesFor(0.1f);
    EXPECT_LT(bar->imgLostHp->fill_amount(), 0.8f);
    EXPECT_GT(bar->imgLostHp->fill_amount(), 0.5f);
    FramesFor(0.15f);
    EXPECT_NEAR(bar->imgLostHp->fill_amount(), 0.5f, 1e-4) << "at 0.7 s";

    // A heal leaves the lost part nothing to catch up: it takes the new fill at once.
    SetHp(*hero.model, 900, 1000);
    Dispatch(BEventID::ArmyRecovered, Param<ArmyRecoveredEvtParam>(hero.bid()));
    EXPECT_FLOAT_EQ(bar->imgLostHp->fill_amount(), 0.9f);
    // Longer than the wait, to show that the heal left no delayed movement behind.
    FramesFor(0.6f);
    EXPECT_FLOAT_EQ(bar->imgLostHp->fill_amount(), 0.9f);
}

// The events are told apart by kind and by unit. For a boss the damage event is ignored, but any
// of its other events reads the current health, so the 500 set earlier appears only with the
// shield change.
TEST_F(UnitFeedbackTest, ABossBarIgnoresDamageButNotHealsOrShieldsAndOtherUnitsEventsAreIgnored) {
    Unit hero = Make(10000101, CardFaction::Army2);
    Unit other = Make(10000102, CardFaction::Army2);
    hero.model->IsBoss = true;
    auto bar = HeroBloodBar::Create(hero.army, true);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->bossHpBg->active_self());
    SetHp(*hero.model, 500, 1000);
    Dispatch(BEventID::AfterArmyDmg, Param<AfterArmyDmgEvtParam>(hero.bid()));
    EXPECT_FLOAT_EQ(bar->imgHp->fill_amount(), 1);
    // An event for another unit must not make this bar read its own changed health, so the fill
    // stays at 1.
    Dispatch(BEventID::ArmyRecovered, Param<ArmyRecoveredEvtParam>(other.bid()));
    EXPECT_FLOAT_EQ(bar->imgHp->fill_amount(), 1);
    Dispatch(BEventID::AfterShieldValueChanged, Param<ArmyShieldValueChangedEvtParam>(hero.bid()));
    EXPECT_FLOAT_EQ(bar->imgHp->fill_amount(), 0.5f);
    SetHp(*hero.model, 400, 1000);
    Dispatch(BEventID::ArmyRecovered, Param<ArmyRecoveredEvtParam>(hero.bid()));
    EXPECT_FLOAT_EQ(bar->imgHp->fill_amount(), 0.4f);
}

TEST_F(UnitFeedbackTest, HeroBarNamesSpriteAndRarityColoursFollowTheHero) {
    // Names of one or two characters get a space after each character, and longer ones stay as
    // they are. The count is by character and not by byte, since each of these takes several bytes
    // in UTF-8.
    EXPECT_EQ(HeroBloodBar::HeroName("关羽"), "关 羽 ");
    EXPECT_EQ(HeroBloodBar::HeroName("曹"), "曹 ");
    EXPECT_EQ(HeroBloodBar::HeroName("诸葛亮"), "诸葛亮");
    EXPECT_EQ(HeroBloodBar::HeroName(""), "");
    // A rarity outside the colour table falls back to row 0, which keeps the index within the
    // table on both ends.
    EXPECT_EQ(HeroBloodBar::RarityRow(7), 0);
    EXPECT_EQ(HeroBloodBar::RarityRow(-1), 0);
    EXPECT_EQ(HeroBloodBar::RarityRow(3), 3);
    struct Row {
        CardFaction side;
        const char* heroSprite;
        const char* pawnSprite;
    };
    // A teammate is the case where the two bars differ: its hero bar uses the own side's sprite
    // and its soldier bar the other one.
    for (const Row& row : {Row{CardFaction::Army1, "fight_flag_lifeba2", "fight_flag_lifeba2"},
                           Row{CardFaction::Army2, "fight_flag_lifeba1", "fight_flag_lifeba1"},
                           Row{CardFaction::Teammate, "fight_flag_lifeba2", "fight_flag_lifeba1"}}) {
        SCOPED_TRACE(static_cast<int>(row.side));
        // The ids are shifted by ten per side, so the units of one row don't share an id with
        // those of another.
        Unit hero = Make(10000101 + 10 * static_cast<int>(row.side), row.side);
        Unit pawn = Make(10000102 + 10 * static_cast<int>(row.side), row.side, CardType::Pawn);
        hero.model->Name = "关羽";
        hero.model->CardId = row.side == CardFaction::Army1 ? 1001 : 1002;
        auto bar = HeroBloodBar::Create(hero.army, false);
        auto pawnBar = PawnBloodBar::Create(std::static_pointer_cast<PawnServiceLocator>(pawn.army));
        ASSERT_TRUE(bar && pawnBar);
        EXPECT_EQ(bar->imgHp->sprite->name(), row.heroSprite);
        EXPECT_EQ(pawnBar->imgHp->sprite->name(), row.pawnSprite);
        EXPECT_EQ(Text(bar->txtHeroName), "关 羽 ");
        // Rarity 3 for card 1001; a rarity without colours takes the first row's; white first.
        const int colours = row.side == CardFaction::Army1 ? 3 : 0;
        EXPECT_EQ(bar->txtHeroName->owner().get<Gradient>()->bottomColor, HeroBloodBar::textColor[colours]);
        // The name carries three shadow effects, and their order is part of the look: white first,
        // then the outline colour, then the shadow colour.
        const auto shadows = bar->txtHeroName->owner().get_all<eng::Shadow>();
        ASSERT_EQ(shadows.size(), 3u);
        EXPECT_EQ(C32(shadows[0]->effect_color), (Color32{255, 255, 255, 255}));
        EXPECT_EQ(C32(shadows[1]->effect_color), HeroBloodBar::textOutLine[colours]);
        EXPECT_EQ(C32(shadows[2]->effect_color), HeroBloodBar::textShadow[colours]);
        EXPECT_FALSE(bar->starParent->active_self()) << "a card not in the roster shows no stars";
    }
}

// A bar has two placements: its root waits at the start position until the fight begins, and its
// content is lifted by an amount that grows as the camera looks down more steeply.
TEST_F(UnitFeedbackTest, BarsStayWhereTheyStartOutsideTheFightAndLiftTheirContentByTheCameraPitch) {
    Unit hero = Make(10000101, CardFaction::Army1);
    auto bar = HeroBloodBar::Create(hero.army, false);
    ASSERT_TRUE(bar);
    CameraAbove(hero.model->BuffHeadAnchor()->position(), 60);
    Frames(2);
    EXPECT_EQ(bar->transform->position(), HeroBloodBar::kStartPos) << "not fighting";
    EXPECT_EQ(bar->Content->transform().local_position(), (Vec3{}));
    Fighting();
    Frames(2);
    // With the camera 60 degrees up, the angle left to the vertical is 30 degrees, so the lift is
    // 30 / 0.5 = 60.
    EXPECT_NEAR(bar->Content->transform().local_position().y, 60, 1e-3) << "30 / sin 30°";
    // Directly overhead that sine would be zero and the lift infinite. A lower bound on the sine
    // keeps it finite.
    CameraAbove(hero.model->BuffHeadAnchor()->position(), 90);
    Frames(1);
    EXPECT_NEAR(bar->Content->transform().local_position().y, 30 / BillBoard::kMinSine, 1e-2)
        << "straight above: the sine is held at its least";
    bar->Hide();
    EXPECT_EQ(bar->transform->position(), HeroBloodBar::_hidePos);
    EXPECT_FALSE(bar->showBloodBar());
}

// The hero's bar is removed by the frame after its death event, here a suicide. The soldier's bar
// only marks itself dead at first and keeps its object for 0.6 s.
TEST_F(UnitFeedbackTest, AHeroBarGoesAtItsHerosDeathAndASoldierBarSixTenthsLater) {
    Fighting();
    Unit hero = Make(10000101, CardFaction::Army1);
    Unit pawn = Make(10000102, CardFaction::Army1, CardType::Pawn);
    auto bar = HeroBloodBar::Create(hero.army, false);
    auto pawnBar = PawnBloodBar::Create(std::static_pointer_cast<PawnServiceLocator>(pawn.army));
    ASSERT_TRUE(bar && pawnBar);
    eng::Ref<eng::SceneObject> heroGo = bar->gameObject, pawnGo = pawnBar->gameObject;
    EXPECT_EQ(pawnGo->name(), "PawnBloodBar_10000102");
    Dispatch(BEventID::ArmySuicide, Param<ArmyDeadEvtParam>(hero.bid()));
    Dispatch(BEventID::ArmyDead, Param<ArmyDeadEvtParam>(pawn.bid()));
    Frames(1);
    EXPECT_TRUE(eng::is_none(heroGo));
    EXPECT_TRUE(pawnBar->hasDead());
    // One frame and half a second have passed, so the soldier's bar must still exist. The next
    // 0.12 s carry it past 0.6 s.
    FramesFor(0.5f);
    EXPECT_FALSE(eng::is_none(pawnGo));
    FramesFor(0.12f);
    EXPECT_TRUE(eng::is_none(pawnGo));
}

// Here the units vanish without a death event. The hero bar notices by itself on a frame update,
// while the soldier bar stays until the battle's end clears it.
TEST_F(UnitFeedbackTest, AHeroBarWhoseUnitIsGoneGoesOnItsNextFrameButASoldierBarStays) {
    Fighting();
    Unit hero = Make(10000101, CardFaction::Army1);
    Unit pawn = Make(10000102, CardFaction::Army1, CardType::Pawn);
    auto bar = HeroBloodBar::Create(hero.army, false);
    auto pawnBar = PawnBloodBar::Create(std::static_pointer_cast<PawnServiceLocator>(pawn.army));
    ASSERT_TRUE(bar && pawnBar);
    eng::Ref<eng::SceneObject> heroGo = bar->gameObject, pawnGo = pawnBar->gameObject;
    eng::destroy(*hero.go);
    eng::destroy(*pawn.go);
    Frames(3);
    EXPECT_TRUE(eng::is_none(heroGo));
    EXPECT_FALSE(eng::is_none(pawnGo)) << "until the battle's end";
    Dispatch(BEventID::FinishBattle, nullptr);
    Frames(1);
    EXPECT_TRUE(eng::is_none(pawnGo));
}

// Each change restarts the soldier bar's one-second display. The second hit comes at 0.7 s, so the
// bar hides at about 1.7 s and not at 1 s.
TEST_F(UnitFeedbackTest, ASoldierBarShowsForASecondAfterItsLastChange) {
    Unit pawn = Make(10000102, CardFaction::Army1, CardType::Pawn);
    auto bar = PawnBloodBar::Create(std::static_pointer_cast<PawnServiceLocator>(pawn.army));
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->Content->active_self()) << "hidden until its first change";
    EXPECT_FALSE(bar->BlockSlider->active_self()) << "no shield";
    SetHp(*pawn.model, 600, 1000);
    Dispatch(BEventID::AfterArmyDmg, Param<AfterArmyDmgEvtParam>(pawn.bid()));
    EXPECT_TRUE(bar->Content->active_self());
    FramesFor(0.7f);
    SetHp(*pawn.model, 300, 1000);
    Dispatch(BEventID::AfterArmyDmg, Param<AfterArmyDmgEvtParam>(pawn.bid()));
    FramesFor(0.95f);
    EXPECT_TRUE(bar->Content->active_self()) << "1 s counts from the second hit";
    // At 0.95 s after the second hit the lost part still shows the full bar from before both hits,
    // because the soldier bar holds it longer than the hero bar's half second.
    EXPECT_FLOAT_EQ(bar->imgLostHp->fill_amount(), 1);
    FramesFor(0.1f);
    EXPECT_FALSE(bar->Content->active_self());
    FramesFor(0.5f);
    // The content is already hidden, yet the lost part goes on to 300 / 1000 = 0.3, so the bar's
    // fills are right when it shows again.
    EXPECT_NEAR(bar->imgLostHp->fill_amount(), 0.3f, 1e-4);
}

// With the switch off at creation the bar exists but registers for no events, so neither damage
// nor the battle's end reaches it.
TEST_F(UnitFeedbackTest, WithTheSwitchOffAHeroBarNeitherListensNorRefreshes) {
    BattleTestDialog::EnableBloodBarAndTips = false;
    Unit hero = Make(10000101, CardFaction::Army1);
    auto bar = HeroBloodBar::Create(hero.army, false);
    ASSERT_TRUE(bar);
    SetHp(*hero.model, 500, 1000);
    Dispatch(BEventID::AfterArmyDmg, Param<AfterArmyDmgEvtParam>(hero.bid()));
    EXPECT_FLOAT_EQ(bar->imgHp->fill_amount(), 1);
    Dispatch(BEventID::FinishBattle, nullptr);
    Frames(1);
    EXPECT_FALSE(eng::is_none(bar->gameObject)) << "not even the battle's end";
    // Removal must cope with listeners that were never added. Unregistering them anyway would log
    // a warning, which the count below would catch.
    eng::destroy(*bar->gameObject);
    Frames(1);
    EXPECT_EQ(log->count(eng::LogLevel::Warning), 0) << "nothing to stop listening to";
}

// Stars come from the hero's card in the battle roster.
class HeroBarStarsTest : public testing_support::BattleTestbed {};

// The template has five star objects. Seven stars light those five and index no further, zero
// hides the whole group, and the two effects come on from five stars up.
TEST_F(HeroBarStarsTest, AHerosStarsShowUpToTheTemplatesObjectsAndFiveStarsLightBothEffects) {
    testing_support::WriteBattleFeedbackTemplates(device_root / "Resources");
    struct Row {
        int stars;
        int shown;
        bool effects;
    };
    for (const Row& row : {Row{3, 3, false}, Row{5, 5, true}, Row{7, 5, true}, Row{0, 0, false}}) {
        SCOPED_TRACE(row.stars);
        // The roster is shared between rows, so it is emptied first. Otherwise a card from the row
        // before could supply the star count.
        BattleLogic::BattleCardManager::Clear();
        MiniCorps c = Corps(CardFaction::Army1, 0);
        c.data->heroModel->card_star = row.stars;
        BattleLogic::BattleCardManager::Inst().FormAddCard(c.data);
        auto bar = HeroBloodBar::Create(c.hero, false);
        ASSERT_TRUE(bar);
        ASSERT_EQ(bar->imgStar.size(), 5u);
        int shown = 0;
        // Each active star adds one, since a true value counts as 1 in the sum.
        for (const auto& star : bar->imgStar) shown += star->active_self();
        EXPECT_EQ(shown, row.shown) << "more stars than objects show the objects there are";
        EXPECT_EQ(bar->starParent->active_self(), row.stars > 0);
        for (const auto& effect : bar->effects) EXPECT_EQ(effect->active_self(), row.effects);
        eng::destroy_now(*bar->gameObject);
    }
}

// ------------------------------------------------------------ skill banners

class SkillBannerTest : public UnitFeedbackTest {
protected:
    // A unit with one passive skill, or with none for the case in which no war-cry banner is made.
    Unit Hero(int bid, CardFaction side, bool withSkill = true) {
        Unit u = Make(bid, side);
        if (withSkill) {
            u.model->Skills.push_back(Passive("青龙偃月"));
        }
        return u;
    }
    // Wraps a passive skill row in the base and info objects the banners read. The name is set
    // afterwards, so each queued skill can be told apart by its text.
    static std::shared_ptr<SkillInfo> Passive(const char* name) {
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Passive);
        base->Name = name;
        auto skill = std::make_shared<SkillInfo>();
        skill->skBase = base;
        return skill;
    }
};

// A repeated call doesn't prolong the display: the second comes at 0.6 s, and the hide set up by
// the first still ends it at 1.0 s. The unit without a skill gets only the passive banner.
TEST_F(SkillBannerTest, AWarCryBannerShowsASecondPerCallOnTheFirstCallsSchedule) {
    Unit hero = Hero(10000101, CardFaction::Army1);
    Unit plain = Hero(10000102, CardFaction::Army1, false);
    SkillManager::Inst().InitOneSkillWarCry(*hero.model);
    SkillManager::Inst().InitOneSkillWarCry(*plain.model);
    ActiveWC* banner = SkillManager::Inst().SkillPerson(hero.bid());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(SkillManager::Inst().SkillPerson(plain.bid()), nullptr) << "no skill, no war-cry banner";
    EXPECT_NE(SkillManager::Inst().PassiveBanner(plain.bid()), nullptr);
    // The unit has no war-cry banner, so the call must find none and return without failing.
    SkillManager::Inst().ShowSkillPerson(plain.bid());  // nothing to show
    EXPECT_EQ(Text(banner->txtSkName), "青龙偃月");
    EXPECT_EQ(banner->imgBGFrame->sprite->name(), "fight_frame2_1");
    EXPECT_EQ(banner->imgHeadFrame->sprite->name(), "fight_head_bg3");
    EXPECT_EQ(C32(banner->txtSkName->color), (Color32{65, 120, 174, 255}));
    EXPECT_FALSE(banner->content->active_self());
    SkillManager::Inst().ShowSkillPerson(hero.bid());
    EXPECT_TRUE(banner->content->active_self());
    FramesFor(0.6f);
    SkillManager::Inst().ShowSkillPerson(hero.bid());
    FramesFor(0.35f);
    EXPECT_TRUE(banner->content->active_self());
    FramesFor(0.05f);
    EXPECT_FALSE(banner->content->active_self()) << "the first call's hide";
}

// Names wait their turn: with more in the queue each gets about a second, and the last one, with
// nothing behind it, stays for two. The steps below stop just before and just after each change.
TEST_F(SkillBannerTest, PassiveNamesQueuedTogetherShowOneASecondAndTheLastStaysTwo) {
    Unit hero = Hero(30000101, CardFaction::Army2);
    Fighting();
    SkillManager::Inst().InitOneSkillWarCry(*hero.model);
    PassiveWC* banner = SkillManager::Inst().PassiveBanner(hero.bid());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->txtGradient->topColor, PassiveWC::RedGradientTopColor);
    EXPECT_EQ(C32(banner->txtOutline->effect_color), PassiveWC::RedOutlineColor);
    EXPECT_FLOAT_EQ(banner->alpha(), 0);
    FramesFor(2.05f);  // the warm-up passes: idle
    for (const char* name : {"一", "二", "三"}) SkillManager::Inst().ShowPassiveWC(hero.bid(), Passive(name));
    Frames(1);
    EXPECT_EQ(Text(banner->txtSkillName), "一");
    EXPECT_FLOAT_EQ(banner->alpha(), 1);
    FramesFor(0.95f);
    EXPECT_EQ(Text(banner->txtSkillName), "一");
    FramesFor(0.1f);
    EXPECT_EQ(Text(banner->txtSkillName), "二");
    FramesFor(1.05f);
    EXPECT_EQ(Text(banner->txtSkillName), "三");
    // About 1.8 s into the last name, which is past the one-second turn the earlier names got, so
    // it is the longer stay that keeps it visible.
    FramesFor(1.8f);
    EXPECT_FLOAT_EQ(banner->alpha(), 1);
    FramesFor(0.3f);
    EXPECT_FLOAT_EQ(banner->alpha(), 0) << "about 2 s after the third";
    // A name queued long into a display takes over within two frames.
    SkillManager::Inst().ShowPassiveWC(hero.bid(), Passive("四"));
    Frames(1);
    EXPECT_EQ(Text(banner->txtSkillName), "四");
    FramesFor(1.5f);
    SkillManager::Inst().ShowPassiveWC(hero.bid(), Passive("五"));
    Frames(2);
    EXPECT_EQ(Text(banner->txtSkillName), "五");
}

// Both teammate sides get no styling of their own. The missing sprite and the white colours are
// the template's values, so a match shows that neither banner overwrote them.
TEST_F(SkillBannerTest, TeammatesKeepTheTemplatesLookOnBothBanners) {
    for (CardFaction side : {CardFaction::Teammate, CardFaction::OpponentTeammate}) {
        SCOPED_TRACE(static_cast<int>(side));
        Unit hero = Hero(20000101 + static_cast<int>(side), side);
        auto active = ActiveWC::Create(*hero.model);
        auto passive = PassiveWC::Create(*hero.model);
        ASSERT_TRUE(active && passive);
        EXPECT_EQ(active->imgBGFrame->sprite.get(), nullptr);
        EXPECT_EQ(C32(active->txtSkName->color), (Color32{255, 255, 255, 255}));
        EXPECT_EQ(passive->txtGradient->topColor, (Color32{255, 255, 255, 255}));
    }
}

// The battle's end must clear the bars and the banners alike, and the skill manager must also drop
// its entry so that no lookup returns a destroyed banner.
TEST_F(SkillBannerTest, FinishBattleDestroysEveryBillboard) {
    Fighting();
    Unit hero = Hero(10000101, CardFaction::Army1);
    Unit pawn = Make(10000102, CardFaction::Army1, CardType::Pawn);
    SkillManager::Inst().InitOneSkillWarCry(*hero.model);
    auto bar = HeroBloodBar::Create(hero.army, false);
    auto pawnBar = PawnBloodBar::Create(std::static_pointer_cast<PawnServiceLocator>(pawn.army));
    ASSERT_TRUE(bar && pawnBar);
    const auto boards = HotGameObjectExt::GetHotComponentsInChildren<BillBoard>(*field->BattleHUD);
    // The four are the hero bar, the soldier bar, and the war-cry and passive banners made for the
    // hero. Searching by their common base finds them all under the battle HUD.
    ASSERT_EQ(boards.size(), 4u);
    std::vector<eng::Ref<eng::SceneObject>> objects;
    // The references are collected before the event, since after it nothing is left under the HUD
    // to search for.
    for (const auto& b : boards) objects.push_back(b->gameObject);
    Dispatch(BEventID::FinishBattle, nullptr);
    Frames(1);
    for (const auto& go : objects) EXPECT_TRUE(eng::is_none(go));
    EXPECT_EQ(SkillManager::Inst().SkillPerson(hero.bid()), nullptr);
}

// ------------------------------------------------------------ a fight

TEST_F(UnitFeedbackTest, RealHitsShowTipsAndMoveTheBarAndTheFieldsEndLeavesThePoolParked) {
    // Runs the whole chain without hand-made damage events: a status request lowers health, and
    // the resulting events move the bar and queue the tips.
    Fighting();
    Unit a = Make(10000101, CardFaction::Army1);
    Unit d = Make(30000101, CardFaction::Army2);
    auto bar = HeroBloodBar::Create(d.army, false);
    ASSERT_TRUE(bar);
    // Two hits of 100 from the same attacker, both before any frame runs, so the queue can merge
    // them into one tip of -200.
    for (int hit = 0; hit < 2; ++hit) {
        auto s = ArmyStatus::CreateDmgAttriStatus(NetCasterData(a.bid()), DamageSrcType::AttackDamage,
                                                  DamageType::None, AttributeChangeType::Sub, 100);
        d.status().RequestAddStatus(s);
    }
    // Health falls from 1000 to 800, and with no shield the fill is 800 / 1000 = 0.8.
    EXPECT_EQ(d.model->Hp.get(), 800);
    EXPECT_FLOAT_EQ(bar->imgHp->fill_amount(), 0.8f) << "the bar heard the damage events";
    FramesFor(0.1f);
    auto shown = ShownValueTips();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Text(shown[0]->txtTip), "-200") << "two hits of one attack kind, one number";
    EXPECT_EQ(shown[0]->txtGradient->topColor, BFValueTip::Yellow.top);
    // The battle ends while the tip is still on screen. The bars go with the event, but the tip
    // plays out its second and then parks itself in the pool.
    Dispatch(BEventID::FinishBattle, nullptr);
    Frames(1);
    EXPECT_TRUE(HotGameObjectExt::GetHotComponentsInChildren<BillBoard>(*field->BattleHUD).empty());
    FramesFor(1.1f);
    EXPECT_TRUE(ShownValueTips().empty());
    EXPECT_EQ(Pool().idleValueCount(), 10u);
    for (const auto& tip : HotGameObjectExt::GetHotComponentsInChildren<BFValueTip>(*world))
        EXPECT_EQ(tip->transform->local_position(), BFTipValuePool::_tipHidePos);
}

}  // namespace
