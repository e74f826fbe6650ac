// The unit animators: the shared tables and speed formulas, the skeleton
// animator's states, slots and shared clip events, and the vertex animator's
// states, speeds, events and hand-over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/UnitAnimators.h"
#include "data/ZRResources.h"
#include "engine/anim_events.h"
#include "engine/assets/store.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/anim/ZRAnimClip.h"
#include "presentation/anim/ZRAnimState.h"
#include "presentation/anim/ZRAnimator.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/clip_asset_builder.h"
#include "tests/support/unit_fixture_builder.h"

namespace {

using namespace BattleLogic;
using A = AnimAction;

// ------------------------------------------------------------------ tables

TEST(AnimTables, CountsMountedOffsetsNamesAndHashes) {
    // The count covers foot and mounted clips together, which is why the offset check below halves
    // it.
    struct Row {
        A action;
        int count;
    };
    for (const Row& r : std::vector<Row>{{A::None, 1}, {A::Birth, 2}, {A::Attack, 12}, {A::Idle, 6}, {A::Issue, 2},
                                         {A::Repel, 2}, {A::Move, 14}, {A::Dead, 2}, {A::Win, 2}, {A::Special, 1},
                                         {A::Fail, 0}})
        EXPECT_EQ(AnimActionHelper::GetActionClipCount(r.action), r.count) << AnimActionHelper::GetName(r.action);
    // A mounted clip sits half the action's count after its foot clip: Attack has 12, so index 1
    // becomes 1 + 6 = 7. Integer division leaves Special (1 / 2 = 0) and Fail (0) where they were.
    struct Offset {
        A action;
        int index, mounted;
    };
    for (const Offset& o : std::vector<Offset>{{A::Idle, 1, 4}, {A::Attack, 1, 7}, {A::Move, 1, 8}, {A::Dead, 1, 2},
                                               {A::Special, 1, 1}, {A::Fail, 1, 1}})
        EXPECT_EQ(o.index + AnimActionHelper::GetActionClipCount(o.action) / 2, o.mounted);
    EXPECT_EQ(AnimActionHelper::GetName(A::Idle), "Idle");
    EXPECT_EQ(AnimActionHelper::GetLowerName(A::Idle), "idle");
    EXPECT_EQ(AnimActionHelper::GetLowerName(A::Special), "special");
    EXPECT_EQ(AnimActionHelper::GetHash(A::Idle), eng::Animator::string_to_hash("Idle"));
    EXPECT_NE(AnimActionHelper::GetHash(A::Idle), eng::Animator::string_to_hash("idle")) << "of the name, not the slot";
}

TEST(AnimTables, AClipCollectionPadsPastTheIndexAndAnswersNoneOutside) {
    AnimClipCollection c;
    // A new collection already has an entry for each of the 11 actions in the table above, so
    // looking up an action without clips needs no special case.
    EXPECT_EQ(c.allActionClips().size(), 11u);
    auto clip = std::make_shared<eng::AnimationClip>("c", 1);
    c.AddClip(A::Idle, 4, eng::Ref<eng::AnimationClip>(clip.get()), "path/c.anim");
    const auto& idle = c.GetClipContainer(A::Idle);
    // Adding at index 4 leaves five other places empty, and those must test false rather than hold
    // a default clip.
    ASSERT_EQ(idle.size(), 6u);
    for (int i : {0, 1, 2, 3, 5}) EXPECT_FALSE(idle[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(c.GetClip(A::Idle, 4)->clip.get(), clip.get());
    EXPECT_EQ(c.GetClip(A::Idle, 9), nullptr);
    // A hole inside the container and an index beyond its end give the same null, so callers need
    // one check for both.
    EXPECT_EQ(c.GetClip(A::Idle, 3), nullptr) << "a hole";
    // The search steps over the holes at 0 to 3 and lands on index 4.
    EXPECT_EQ(c.GetFirstClip(A::Idle)->clipPath, "path/c.anim");
    EXPECT_TRUE(c.ContainsAnyClip(A::Idle));
    EXPECT_FALSE(c.ContainsAnyClip(A::Move));
    EXPECT_TRUE(c.ContainsClip(A::Idle, 4));
}

// Needs no scene objects: the speed formulas read the card type, scale and move speed from a
// unit's model, so a locator with a bare model is enough.
class AnimSpeedTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<ArmyServiceLocator> Unit(CardType type, float moveSpeed, float scale = 1) {
        auto model = std::make_shared<ArmyBaseModel>();
        model->CardType = type;
        model->ScaleFactor = scale;
        model->InitAttribute(::AttributeType::MoveSpeed, moveSpeed);
        auto unit = std::make_shared<ArmyServiceLocator>();
        unit->SetModel(model);
        return unit;
    }
};

TEST_F(AnimSpeedTest, MoveAndAttackPlaySpeedsAreClampedRatiosOfTheReferenceSpeeds) {
    // Pawn rows pass plain numbers as the index because their reference speed is the same for the
    // indices tried here; hero rows depend on the kind of move.
    struct Row {
        CardType type;
        float moveSpeed;
        int index;
        float expected;
    };
    // The ratio is move speed over reference speed, held between 1 and 1.6 in the pawn rows: 4.95
    // / 2.475 = 2 is cut to 1.6, and 1 / 2.475 is raised to 1. A hero's Run uses 3.31, so 3.972
    // gives 1.2. At speed 9, Chongfeng3Up gives 1.5, while Escape, Chongfeng1 and RunUp stay at 1.
    for (const Row& r : std::vector<Row>{{CardType::Pawn, 2.475f, 0, 1.0f},
                                         {CardType::Pawn, 4.95f, 3, 1.6f},
                                         {CardType::Pawn, 3.0f, 1, 3.0f / 2.475f},
                                         {CardType::Pawn, 1.0f, 0, 1.0f},
                                         {CardType::Hero, 3.972f, MoveAnimIndex::Run, 1.2f},
                                         {CardType::Hero, 3.972f, MoveAnimIndex::Walk, 1.6f},
                                         {CardType::Hero, 1.2f, MoveAnimIndex::BlockMove, 1.2f / 0.9f},
                                         {CardType::Hero, 9.0f, MoveAnimIndex::Chongfeng3Up, 1.5f},
                                         {CardType::Hero, 9.0f, MoveAnimIndex::Escape, 1.0f},
                                         {CardType::Hero, 9.0f, MoveAnimIndex::Chongfeng1, 1.0f},
                                         {CardType::Hero, 9.0f, MoveAnimIndex::RunUp, 1.0f}})
        EXPECT_NEAR(AnimatorUtil::GetMovePlaySpeed(*Unit(r.type, r.moveSpeed), r.index), r.expected, 1e-5f)
            << r.moveSpeed << " index " << r.index;

    // A horse moves at its rider's scale.
    auto horse = Unit(CardType::Mount, 9.0f, 1);
    // The plain ratio is about 2.72, so the upper limit of 1.6 hides the scale here.
    EXPECT_FLOAT_EQ(AnimatorUtil::GetMovePlaySpeed(*horse, MoveAnimIndex::Run), 1.6f) << "9 / 3.31 without a rider";
    // Scale 2 doubles the reference to 6.62 and brings the ratio to about 1.36, inside the limits,
    // so the rider's scale shows in the result.
    const auto rider = Unit(CardType::Hero, 1, 2);
    horse->model()->masterLocater = rider;
    EXPECT_NEAR(AnimatorUtil::GetMovePlaySpeed(*horse, MoveAnimIndex::Run), 9.0f / (3.31f * 2), 1e-5f);
    // Zero over zero is NaN, which compares false with both limits, so an ordinary clamp could let
    // it through; the answer must still be 1.
    EXPECT_FLOAT_EQ(AnimatorUtil::GetMovePlaySpeed(*Unit(CardType::Pawn, 0, 0), 0), 1.0f) << "0 / 0 reads as slowest";

    // Attack speeds have a lower floor than the pawn's move speeds, 0.8 instead of 1, with the
    // same ceiling of 1.6.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{2.0f, 1.6f}, {0.5f, 0.8f}, {1.2f, 1.2f}})
        EXPECT_FLOAT_EQ(AnimatorUtil::GetAttackAnimSpeed(in), out);
    EXPECT_FLOAT_EQ(AnimatorUtil::GetAttackPlaySpeed(), 1);
}

}  // namespace

namespace {

using testing_support::ClipAssetBuilder;
using testing_support::UnitFixtureBuilder;

// Supplies skeletal and vertex units with clips built in memory. Whether a unit counts as being in
// battle depends on Field having been called, so tests call it or leave it out on purpose. The
// vectors at the end hold what the helpers hand out as references, so those objects last for the
// whole test.
class AnimatorFixture : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
        // Skeletal units take their controller from this path, so the graph has to be on disk
        // before a test builds one.
        UnitFixtureBuilder(device_root / "Resources")
            .File(AnimActionHelper::ArmySkelAnimatorControllerPath, UnitFixtureBuilder::ControllerGraph());
    }
    // Tests compare the complete list of errors, so messages from creating the field must be gone
    // before the unit under test logs anything.
    void Field() {
        host = eng::SceneObject::create("BattleField");
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        log->clear();  // the field's own complaints (no HUD template here)
    }
    // A unit object over a model with the animation component of its kind.
    eng::SceneObject& Unit(const std::string& name, bool skeletal, bool receiver = true) {
        units.push_back(eng::SceneObject::create(name));
        eng::Ref<eng::SceneObject> model = eng::SceneObject::create("model", &units.back()->transform());
        if (skeletal) {
            model->add<eng::Animator>();
            if (receiver) HotGameObjectExt::AddHotComponent<SkelAnimEventReceiver>(*model);
        } else {
            // The model is inactive while its animator is added and given a target, so the target
            // is already there when the object becomes active.
            model->set_active(false);
            model->add<ZRAnimation::ZRAnimator>().animTargets.emplace();
            model->set_active(true);
        }
        return *units.back();
    }
    // The id ends up in the text of clip events, which is how units sharing a clip are told apart.
    std::shared_ptr<SkelAnimator> Skel(const std::string& name, const std::string& id, bool receiver = true) {
        auto a = HotGameObjectExt::AddHotComponent<SkelAnimator>(Unit(name, true, receiver));
        a->Initialize(id);
        return a;
    }
    // The shared pointer stays in clips, and the caller gets a reference made from the raw
    // pointer.
    eng::Ref<eng::AnimationClip> Clip(const std::string& name, float length) {
        clips.push_back(std::make_shared<eng::AnimationClip>(name, length));
        return eng::Ref<eng::AnimationClip>(clips.back().get());
    }
    // Goes through Decode from built text rather than filling the asset by hand, so the clip has
    // passed the same parsing as a stored one.
    eng::Ref<ZRAnimation::ZRAnimClipAsset> Baked(float length) {
        baked.push_back(ZRAnimation::ZRAnimClipAsset::Decode(
            "x", ClipAssetBuilder().length(length).mesh({4}).vertices(false).text()));
        return eng::Ref<ZRAnimation::ZRAnimClipAsset>(baked.back().get());
    }
    // Agile sets the attack rate. The move speed is fixed at 3.972, which gives a hero's Run the
    // easily recognised ratio 1.2.
    std::shared_ptr<ArmyServiceLocator> Locator(CardType type, float agile) {
        auto model = std::make_shared<ArmyBaseModel>();
        model->CardType = type;
        model->ScaleFactor = 1;
        model->InitAttribute(::AttributeType::Agile, agile);
        model->InitAttribute(::AttributeType::MoveSpeed, 3.972f);
        auto unit = std::make_shared<ArmyServiceLocator>();
        unit->SetModel(model);
        locators.push_back(unit);
        return unit;
    }
    // Keeps the clip's own event order, so comparisons check the sequence as well as the texts.
    static std::vector<std::string> Texts(const eng::AnimationClip& clip) {
        std::vector<std::string> out;
        for (const auto& e : clip.events()) out.push_back(e.string_parameter);
        return out;
    }
    std::vector<std::string> errors() const { return log->texts(eng::LogLevel::Error); }

    eng::Ref<eng::SceneObject> host;
    std::shared_ptr<BattleFieldController> field;
    std::vector<eng::Ref<eng::SceneObject>> units;
    std::vector<std::shared_ptr<eng::AnimationClip>> clips;
    std::vector<std::shared_ptr<ZRAnimation::ZRAnimClipAsset>> baked;
    std::vector<std::shared_ptr<ArmyServiceLocator>> locators;
};

// ------------------------------------------------------------------ skeleton

TEST_F(AnimatorFixture, SkeletonStatesStartOnceLoopingAndCrossFadeInBattle) {
    // Cross-fades happen only with a field present, so it is created before the unit plays
    // anything.
    Field();
    auto a = Skel("hero_x", "7");
    a->AddActionClip(A::Idle, 1, Clip("idle", 1), "idle.anim");
    auto two = Clip("atk2", 0.6f), three = Clip("atk3", 0.7f);
    a->AddActionClip(A::Attack, 2, two, "atk2.anim");
    a->AddActionClip(A::Attack, 3, three, "atk3.anim");
    eng::Animator& engine = *a->animator();
    ASSERT_TRUE(a->controller());
    // Index 2 was added before index 3, so it holds the slot until another index is played.
    EXPECT_EQ(a->controller()->slot("attack"), two.get()) << "the first clip of an action fills its slot";

    a->Play(A::Idle, 1);
    a->Play(A::Idle, 1);
    EXPECT_EQ(engine.played_states(), (std::vector<std::string>{"Idle"})) << "a looping state starts once";
    a->Play(A::Attack, 2);
    // Attack does not loop, so asking for it again starts it again and records a second fade.
    a->Play(A::Attack, 2);
    using Fade = std::pair<std::string, float>;
    EXPECT_EQ(engine.cross_fades(), (std::vector<Fade>{{"Attack", 0.2f}, {"Attack", 0.2f}}));
    a->Play(A::Attack, 3);
    // Both attack clips run through one Attack state, so the clip in the slot has to change before
    // the state starts, or the old clip would play.
    EXPECT_EQ(a->controller()->slot("attack"), three.get()) << "the index-3 clip in the slot before the start";
    EXPECT_EQ(engine.clip(), three.get());
    EXPECT_EQ(engine.cross_fades().size(), 3u);
    EXPECT_TRUE(a->IsStatePlaying(A::Attack));
    EXPECT_EQ(a->actionIndex(), 3);
    a->Play(A::Idle, 1);
    // Idle is recorded as a direct start and not as a fade, which makes it the second entry after
    // the first Idle.
    EXPECT_EQ(engine.played_states().size(), 2u) << "Idle starts at once even in battle";
    // Each unit swaps clips on its own controller. Writing to the shared graph would change the
    // attack clip of other units as well.
    EXPECT_EQ(AnimActionHelper::DefaultAnimController()->slot("attack"), nullptr) << "the shared graph is untouched";

    // A missing clip is reported before anything changes, so the unit keeps its current state
    // instead of freezing in an empty one.
    a->Play(A::Attack, 4);
    EXPECT_EQ(errors(), (std::vector<std::string>{"clip not loaded, state:Attack, index:4，Name:hero_x"}));
    EXPECT_TRUE(a->IsStatePlaying(A::Idle)) << "the running state stays";
    EXPECT_FLOAT_EQ(a->GetNormalizedLength(A::Attack, 3), 0.7f);
    // Asking for the length of a missing clip gives 0 and a warning, whereas playing one logs an
    // error.
    EXPECT_FLOAT_EQ(a->GetNormalizedLength(A::Attack, 9), 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "clip not loaded, state:Attack, index:9"));

    a->set_isPause(true);
    EXPECT_TRUE(a->isPause());
    // Pausing works through the engine speed, so the state and its position are kept for the
    // resume.
    EXPECT_FLOAT_EQ(engine.speed, 0);
    a->set_isPause(false);
    EXPECT_FLOAT_EQ(engine.speed, 1);
}

TEST_F(AnimatorFixture, SkeletonOutsideABattleNeverCrossFadesNorSetsSpeeds) {
    auto a = Skel("hero_x", "7");
    a->AddActionClip(A::Attack, 2, Clip("atk2", 0.6f), "atk2.anim");
    // Loading and syncing both run without a field here, and the checks below show that neither
    // writes a speed parameter.
    a->OnArmyLoadFinish(Locator(CardType::Hero, 1));
    a->SyncMoveAnimSpeed(MoveAnimIndex::Run);
    a->Play(A::Attack, 2);
    eng::Animator& engine = *a->animator();
    EXPECT_TRUE(engine.cross_fades().empty());
    EXPECT_EQ(engine.played_states(), (std::vector<std::string>{"Attack"}));
    EXPECT_FLOAT_EQ(engine.get_float("SpeedRun"), 0) << "never set";
    EXPECT_FLOAT_EQ(engine.get_float("SpeedAtk"), 0);

    // The field is looked up when a call is made, so a unit built earlier starts to set its speeds
    // without being initialised again.
    Field();
    a->SyncMoveAnimSpeed(MoveAnimIndex::Run);
    a->SyncAttackAnimSpeed(3);
    EXPECT_NEAR(engine.get_float("SpeedRun"), 1.2f, 1e-5f);
    // The skeletal attack parameter stays 1 even for a rate of 3, unlike GetAttackAnimSpeed, which
    // would answer 1.6.
    EXPECT_FLOAT_EQ(engine.get_float("SpeedAtk"), 1);
}

TEST_F(AnimatorFixture, SharedClipsCarryOneEventCopyPerUnitAndDisposeTakesOnlyItsOwn) {
    auto shared = Clip("atk2", 1);
    auto a = Skel("a", "11");
    auto b = Skel("b", "12");
    for (const auto& hero : {a, b}) {
        hero->AddActionClip(A::Attack, 2, shared, "atk2.anim");
        hero->AddClipEvent(A::Attack, 2, "OnAttackTrigger", 0.4f, "0;1");
        hero->AddClipEvent(A::Attack, 2, "OnAttackTrigger", 0.4f, "0;1");  // the same text: once
        // Time 5 lies beyond the one-second clip and is pulled back to 1, which also places the
        // end event after the triggers.
        hero->AddClipEvent(A::Attack, 2, "OnAttackEnd", 5, "");
    }
    // The text is function, unit id, clip index and parameter joined by #. The two units' events
    // differ by id alone, so the same text is dropped as a duplicate within a unit but kept across
    // units.
    EXPECT_EQ(Texts(*shared), (std::vector<std::string>{"OnAttackTrigger#11#2#0;1", "OnAttackTrigger#12#2#0;1",
                                                         "OnAttackEnd#11#2#", "OnAttackEnd#12#2#"}));
    EXPECT_FLOAT_EQ(shared->events().back().time, 1) << "clamped to the clip";
    a->Dispose();
    // Removal goes by the unit's id, so b still gets its events from the clip it shared with a.
    EXPECT_EQ(Texts(*shared), (std::vector<std::string>{"OnAttackTrigger#12#2#0;1", "OnAttackEnd#12#2#"}));

    // Without a receiver nothing is written on the shared clip.
    auto lone = Skel("lone", "13", false);
    lone->AddActionClip(A::Attack, 2, shared, "atk2.anim");
    lone->AddClipEvent(A::Attack, 2, "OnAttackTrigger", 0.4f, "0;1");
    EXPECT_EQ(errors(), (std::vector<std::string>{"ERROR! not find SkelAnimEventReceiver"}));
    // The count is still b's two events, so the failed add left the shared clip as it was.
    EXPECT_EQ(shared->events().size(), 2u);
    // Index 5 was never added, so this call ends at the clip lookup with a warning.
    lone->AddClipEvent(A::Attack, 5, "OnAttackTrigger", 0.4f, "0;1");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "not found clip with action:Attack index:5"));
}

TEST_F(AnimatorFixture, PlayOneReturnsToIdleAfterTheClip) {
    auto a = Skel("hero_x", "7");
    a->AddActionClip(A::Idle, 1, Clip("idle", 1), "idle.anim");
    a->AddActionClip(A::Win, 1, Clip("win", 0.5f), "win.anim");
    a->PlayOne(A::Win, 1);
    EXPECT_EQ(a->animator()->state(), "Win");
    // The win clip lasts 0.5 s and 12 frames cover about 0.27 s, so the unit is still in the
    // middle of it.
    Frames(12);  // about 0.27 s
    EXPECT_EQ(a->animator()->state(), "Win");
    // 26 frames in total make about 0.58 s, just past the end of the clip, and the unit has gone
    // back to Idle by itself.
    Frames(14);
    EXPECT_EQ(a->animator()->state(), "Idle");
    // No Birth clip was added, so PlayOne logs an error with the action's name.
    a->PlayOne(A::Birth, 0);
    EXPECT_EQ(errors(), (std::vector<std::string>{"not find anim: Birth"}));
}

// ------------------------------------------------------------------ vertex

TEST_F(AnimatorFixture, VertexAttackStatesLastOneCycleOfTheAttackRateAndIdleLoopsAfterTheLoad) {
    Field();
    auto a = HotGameObjectExt::AddHotComponent<VertAnimator>(Unit("pawn", false));
    a->Initialize("");
    EXPECT_EQ(a->animator()->animateFrameRate(), 30);
    a->AddActionClip(A::Idle, 1, Baked(1), "Pawn/anim_idle.asset");
    a->AddActionClip(A::Attack, 2, Baked(0.8f), "Pawn/anim_attack_one.asset");
    a->OnArmyLoadFinish(Locator(CardType::Pawn, 1.0f));
    // The state takes its name from the asset path without folder and extension.
    ZRAnimation::ZRAnimState* attack = a->animator()->GetState("anim_attack_one");
    ASSERT_TRUE(attack);
    // Speed is clip length times attack rate, so a pass takes 0.8 / 0.8 = 1 s.
    EXPECT_NEAR(attack->speed(), 0.8f, 1e-5f) << "0.8 s clip at attack speed 1: one cycle a second";
    a->SyncAttackAnimSpeed(3.0f);
    // The rate 3 is first limited to 1.6, and 0.8 * 1.6 gives 1.28.
    EXPECT_NEAR(attack->speed(), 1.28f, 1e-5f) << "clamped to 1.6";
    ZRAnimation::ZRAnimState* main = a->animator()->GetMainState();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->name(), "anim_idle");
    EXPECT_EQ(main->loopMode(), ZRAnimation::LoopMode::Loop);
    // Finishing the load starts the idle loop directly on the animator, so no action index is
    // recorded until Play is called.
    EXPECT_EQ(a->actionIndex(), -1) << "the load's idle is not a play";

    auto bare = HotGameObjectExt::AddHotComponent<VertAnimator>(Unit("pawn2", false));
    bare->Initialize("");
    // With no clips at all, finishing the load logs the missing idle and carries on, and the unit
    // can still be asked to play.
    bare->OnArmyLoadFinish(Locator(CardType::Pawn, 1.0f));
    EXPECT_EQ(errors(), (std::vector<std::string>{"idle clip not loaded"}));
    bare->Play(A::Repel, 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Pawn clip not loaded, state:Repel, index:1"));
}

TEST_F(AnimatorFixture, VertexClipsKeepOneEventPerNameWithTheLastTimeAndTheFirstParam) {
    auto a = HotGameObjectExt::AddHotComponent<VertAnimator>(Unit("pawn", false));
    a->Initialize("");
    a->AddActionClip(A::Attack, 5, Baked(1.2f), "Pawn/anim_attack_combo.asset");
    a->AddClipEvent(A::Attack, 5, "OnAttackTrigger", 0.1f, "0;3");
    a->AddClipEvent(A::Attack, 5, "OnAttackEndOfOne", 0.3f, "");
    a->AddClipEvent(A::Attack, 5, "OnAttackTrigger", 0.5f, "2;3");
    a->AddClipEvent(A::Attack, 5, "OnAttackEndOfOne", 0.7f, "");
    a->AddClipEvent(A::Attack, 5, "OnAttackTrigger", 0.9f, "4;3");
    // Adding a name again moves the existing event and leaves its parameter alone: the trigger
    // goes from 0.1 through 0.5 to 0.9 but keeps 0;3. Code that relies on the later parameters,
    // 2;3 and 4;3, will not find them here.
    const auto& events = *a->clipCollection().GetClip(A::Attack, 5)->runtime->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "OnAttackTrigger");
    EXPECT_FLOAT_EQ(events[0].time, 0.9f);
    EXPECT_EQ(events[0].param, "0;3");
    // Events stay in the order their names first appeared, not in time order, so 0.9 comes before
    // 0.7.
    EXPECT_FLOAT_EQ(events[1].time, 0.7f);
    a->AddClipEvent(A::Attack, 6, "OnAttackTrigger", 0.1f, "0;1");
    // A missing clip is an error here, while the skeletal animator gives a warning for the same
    // call.
    EXPECT_EQ(errors(), (std::vector<std::string>{"clip not loaded, state:Attack, index:6"}));
}

TEST_F(AnimatorFixture, AVertexClipHoldsTheUnitForWhatIsLeftOfItsPass) {
    auto a = HotGameObjectExt::AddHotComponent<VertAnimator>(Unit("pawn", false));
    a->Initialize("");
    a->AddActionClip(A::Idle, 1, Baked(1), "Pawn/anim_idle.asset");
    a->AddActionClip(A::Issue, 1, Baked(1), "Pawn/anim_issue.asset");
    a->OnArmyLoadFinish(Locator(CardType::Pawn, 1.0f));
    a->Play(A::Issue, 1);
    EXPECT_TRUE(a->IsStatePlaying(A::Issue));
    // Guards against the hand-over check firing before the new state has made progress.
    Frames(2);
    EXPECT_TRUE(a->IsStatePlaying(A::Issue)) << "not handed over one frame into the cast";
    Frames(30);  // about 0.7 s
    EXPECT_TRUE(a->IsStatePlaying(A::Issue));
    EXPECT_GT(a->GetCurrentStatePlayingTime(), 0.5f);
    // 48 frames in total make about 1.07 s, just past the one-second clip.
    Frames(16);
    EXPECT_FALSE(a->IsStatePlaying(A::Issue)) << "handed over at its end";
    EXPECT_TRUE(a->AnimIdle);

    // A looping action is never handed over.
    a->Play(A::Idle, 1);
    // Two seconds is two full passes of the idle clip, so a hand-over at the end of a pass would
    // have shown.
    Frames(90);
    EXPECT_TRUE(a->IsStatePlaying(A::Idle));
    a->set_isPause(true);
    EXPECT_FLOAT_EQ(a->animator()->speed(), 0);
    a->set_isPause(false);
    EXPECT_FLOAT_EQ(a->animator()->speed(), 1);
}

}  // namespace
