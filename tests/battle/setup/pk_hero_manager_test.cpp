// The hero-duel field: the waiting places and flags of both sides, the lines
// before and during a bout, the entry order, the drag reorder of the local
// line (swaps, drops back, a red model never picked, a local object without a
// display copy passed over), the battle start and the referee's looks.
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/PKBattleFieldCtrl.h"
#include "cards/BattleInfo.h"
#include "battle/setup/PKHeroManager.h"
#include "battle/view/BattleFieldUIController.h"
#include "battle/view/BattleHudParts.h"
#include "battle/view/BFGestureListener.h"
#include "battle/view/BattleFieldPKHeroModelForShowCtrl.h"
#include "battle/view/BattleFieldPKRefereeCtrl.h"
#include "engine/anim_events.h"
#include "engine/perspective_camera.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/ui/camera.h"
#include "tests/battle/view/camera_rig.h"
#include "tests/battle/view/duel_fixture.h"
#include "tests/support/battle/gesture_injector.h"

namespace army_factory_testing {
namespace {

// The duel field seen from above by the battle camera, with its floor, and a
// live gesture listener the tests press, tap and drag through.
class PKHeroManagerTest : public DuelFixture {
protected:
    // The manager is built and initialised last, when the field, the camera, the floor and the
    // gesture listener are already in place. A derived fixture that needs other conditions has to
    // reset it and build it anew.
    void SetUp() override {
        DuelFixture::SetUp();
        host = eng::SceneObject::create("BattleField");
        auto cam = eng::SceneObject::create("Camera3D", &host->transform());
        cam->add<eng::Camera>();
        lens = &cam->add<eng::PerspectiveCamera>();
        // From a height of 400, pitched by 90 degrees, the camera looks straight down. Being a
        // perspective view, its rays still slant away from the centre, so screen points have to
        // come from the lens and not from x and z alone.
        cam->transform().set_position({0, 400, -40});
        cam->transform().set_rotation(eng::quat_from_euler({90, 0, 0}));
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        field->SetBattleMode(BattleMode::PK);
        floor = eng::SceneObject::create(PKHeroManager::kFloorColliderName);
        floor->set_layer(4);
        // A flat box around the origin, reaching from -200 to 200 in x and z. The farthest waiting
        // places, at z = 140 and -140, lie well inside it, so a drag there still finds the floor.
        floor->add<eng::BoxCollider>().size = {400, 0, 400};
        auto listenerObject = eng::SceneObject::create("Gestures");
        gestures = std::make_unique<testing_support::GestureInjector>(
            HotGameObjectExt::AddHotComponent<BFGestureListener>(*listenerObject));
        manager = std::make_unique<PKHeroManager>();
        manager->Init();
    }
    void TearDown() override {
        // The manager is released while the base fixture's surroundings still stand.
        manager.reset();
        DuelFixture::TearDown();
    }

    // Heroes of a side at these position indices, their display copies made and placed.
    void Lineup(CardFaction side, const std::vector<int>& positions) {
        // The deck's positions are handed out first free: fill them, then free the unwanted.
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        // The list must not be empty, because the result of max_element is dereferenced. Its
        // highest entry tells how many deck places have to be filled.
        const int last = *std::max_element(positions.begin(), positions.end());
        std::vector<std::shared_ptr<CardHeroModel>> cards;
        for (int p = 1; p <= last; ++p) {
            const bool wanted = std::find(positions.begin(), positions.end(), p) != positions.end();
            // Unwanted places get a filler card marked X. For Army1 and {1, 3, 5} the cards are
            // A1, X2, A3, X4, A5, and taking X2 and X4 out again leaves the gaps at 2 and 4.
            cards.push_back(HeroCard((wanted ? (side == kA1 ? "A" : "E") : "X") + std::to_string(p)));
            deck->FormAddHero(cards.back(), p);
        }
        for (int p = 1; p <= last; ++p)
            if (std::find(positions.begin(), positions.end(), p) == positions.end()) deck->FormRemoveHero(cards[p - 1]->pcid);
        // Entry 0 is for Army1 and entry 1 for Army2. The other side's list stays empty in this
        // call, and the tests rely on that leaving its earlier heroes where they are.
        std::array<std::vector<int>, 2> dic;
        for (int p : positions) {
            auto record = std::make_shared<BattleCorpsData>(side == kA1 ? "p1" : "p2", side, deck, cards[p - 1]);
            // Confirms that the deck really gave the card the wanted place, since the expectations
            // of the tests are all written in position indices.
            EXPECT_EQ(record->PosIndex(), p);
            records.push_back(record);
            manager->LoadModelForShow(record);
            dic[side == kA1 ? 0 : 1].push_back(p);
        }
        manager->SetHeroPosition(dic);
    }
    // Without a display copy the result is (-1, -1, -1), which is no place on the field. A
    // comparison then fails with a readable value instead of following a null pointer.
    eng::Vec3 At(CardFaction side, int posIndex) const {
        auto* show = manager->ShowModel(side, posIndex);
        return show ? show->transform->position() : eng::Vec3{-1, -1, -1};
    }
    // Where a rotation turns +z.
    static eng::Vec3 Forward(const eng::Transform& t) { return t.rotation().rotate({0, 0, 1}); }
    // Used for directions: turning a vector by a quaternion leaves small rounding errors, while
    // places are set directly and can be compared exactly.
    static void ExpectNear(eng::Vec3 a, eng::Vec3 b, const std::string& what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }
    eng::Vec2 Over(eng::Vec3 world) const { return testing_support::ScreenPointOf(*lens, world); }
    // Takes a slot counted from 0, whereas position indices count from 1, and covers the local
    // side only. The point is raised by 1 above the ground so that the ray meets the model's body.
    eng::Vec2 OverSlot(int slot) const { return Over(PKHeroManager::GetHeroPosition(kA1, slot) + eng::Vec3{0, 1, 0}); }

    eng::Ref<eng::SceneObject> host, floor;
    std::shared_ptr<BattleFieldController> field;
    // Not owned: the component belongs to the camera object under host and is valid only as long
    // as that exists.
    eng::PerspectiveCamera* lens = nullptr;
    std::unique_ptr<testing_support::GestureInjector> gestures;
    std::unique_ptr<PKHeroManager> manager;
    std::vector<std::shared_ptr<BattleCorpsData>> records;
};

TEST_F(PKHeroManagerTest, FiveASideWaitInTheirSlotsBehindAlternatingFlagsThatWaveOutOfStep) {
    Lineup(kA1, {1, 2, 3, 4, 5});
    Lineup(kA2, {1, 2, 3, 4, 5});
    // Army2's places are Army1's with x and z negated, except for the last slot, where x is 25 on
    // one side and -15 on the other. The two tables are therefore written out in full.
    const eng::Vec3 a1[] = {{-45, 0, -110}, {0, 0, -110}, {45, 0, -110}, {-15, 0, -140}, {25, 0, -140}};
    const eng::Vec3 a2[] = {{45, 0, 110}, {0, 0, 110}, {-45, 0, 110}, {15, 0, 140}, {-15, 0, 140}};
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(At(kA1, slot + 1), a1[slot]) << "Army1 slot " << slot;
        EXPECT_EQ(At(kA2, slot + 1), a2[slot]) << "Army2 slot " << slot;
        ExpectNear(Forward(*manager->ShowModel(kA1, slot + 1)->transform), {0, 0, 1}, "Army1 faces +z");
        ExpectNear(Forward(*manager->ShowModel(kA2, slot + 1)->transform), {0, 0, -1}, "Army2 faces -z");
    }
    auto* first = manager->ShowModel(kA1, 1);
    EXPECT_EQ(first->gameObject->name(), "hero1001_PK");
    EXPECT_EQ(first->gameObject->tag(), "BlueCamp");
    EXPECT_EQ(manager->ShowModel(kA2, 1)->gameObject->tag(), "RedCamp");
    auto* collider = first->gameObject->get<eng::CapsuleCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(collider->radius, 1.25f);
    EXPECT_FLOAT_EQ(collider->height, 4.6f);
    EXPECT_EQ(manager->GetAllArmys()[0].size(), 5u);
    EXPECT_EQ(manager->GetNewHeroIndex(kA1), 1) << "the first bout hero waited at (-45, 0, -110)";
    // Asking for the next hero also moves the side on, so the second call gives 2 and not 1 again.
    EXPECT_EQ(manager->GetNewHeroIndex(kA1), 2);

    // Ten flags, Army1 then Army2 per slot, 10 towards -x of the slot.
    ASSERT_EQ(manager->flags().size(), 10u);
    const std::vector<std::string> textures{"lan_arm_dantiao_flag_", "hong_arm_dantiao_flag_"};
    // Flags alternate by side within each slot. Index 7, for example, is side 1 and slot 3: Army2
    // waits there at (15, 0, 140), so its flag stands at (5, 0, 140).
    for (size_t i = 0; i < 10; ++i) {
        const int side = static_cast<int>(i % 2), slot = static_cast<int>(i / 2);
        const eng::Vec3 wait = side == 0 ? a1[slot] : a2[slot];
        const eng::Vec3 place = wait + eng::Vec3{-10, 0, 0};
        EXPECT_EQ(manager->flagPositions()[i], place) << i;
        const auto& flag = manager->flags()[i];
        EXPECT_EQ(flag->transform().position(), place) << i;
        ExpectNear(Forward(flag->transform()), {1, 0, 0}, "flags face +x");
        auto* cloth = flag->transform().child(1).owner().get<eng::SkinnedMeshRenderer>();
        ASSERT_NE(cloth, nullptr);
        // The flag's own picture lives in the renderer's property block and not in its material.
        // That way ten flags can share one material and still look different; setting the texture
        // on the material would change them together.
        eng::MaterialPropertyBlock block;
        cloth->get_property_block(block);
        ASSERT_TRUE(block.get_texture("_MainTex")) << i;
        // A find result of 0 means that the name starts with the text. This accepts any ending
        // after the slot number, so index 7 needs a name beginning with "hong_arm_dantiao_flag_3".
        EXPECT_EQ(block.get_texture("_MainTex")->name().find(textures[static_cast<size_t>(side)] + std::to_string(slot)), 0u)
            << block.get_texture("_MainTex")->name();
        EXPECT_FALSE(cloth->shared_materials.front()->has_texture("_MainTex")) << "one material for all flags";
        EXPECT_EQ(cloth->shared_materials.front().get(),
                  manager->flags()[0]->transform().child(1).owner().get<eng::SkinnedMeshRenderer>()->shared_materials.front().get());
    }
    // Sums the "idle" starts recorded by the flags' animators, so a flag started a second time
    // would count again.
    auto waving = [&] {
        int n = 0;
        for (const auto& flag : manager->flags())
            n += static_cast<int>(std::count(flag->get<eng::Animator>()->played_states().begin(),
                                             flag->get<eng::Animator>()->played_states().end(), "idle"));
        return n;
    };
    EXPECT_EQ(waving(), 0);
    // Integer arithmetic makes this 67 + 2 = 69 frames. The two extra ones make up for the half
    // frame cut off from 67.5 and leave a margin.
    Frames(45 * 3 / 2 + 2);  // 1.5 s: every flag has started, once
    EXPECT_EQ(waving(), 10);
}

TEST_F(PKHeroManagerTest, DuringABoutTheWaitingFileLinesTheEdgeAndBeforeTheNextEverythingReturns) {
    Lineup(kA1, {1, 2, 3, 4, 5});
    Lineup(kA2, {1, 2, 3, 4, 5});
    // The arguments are position indices, Army1's first: hero 2 meets hero 4. Their display copies
    // are put far below the field for the length of the bout.
    manager->SetPosInBattle(2, 4);
    EXPECT_EQ(At(kA1, 2), PKHeroManager::kHeroHidePosOnBattle);
    EXPECT_EQ(At(kA2, 4), PKHeroManager::kHeroHidePosOnBattle);
    EXPECT_EQ(At(kA1, 2), (eng::Vec3{0, -11000, 0}));
    // Lists the eight heroes not in the bout. Each one's distance follows from its own index, so
    // index 4 stands at 40 + 20 * 3 = 100, at -z for Army1 and +z for Army2. The bout hero's place
    // in the file stays open; the others do not close up.
    for (auto [side, posIndex] : {std::pair{kA1, 1}, {kA1, 3}, {kA1, 4}, {kA1, 5}, {kA2, 1}, {kA2, 2}, {kA2, 3}, {kA2, 5}}) {
        const float z = 40 + 20 * static_cast<float>(posIndex - 1);
        EXPECT_EQ(At(side, posIndex), (eng::Vec3{-65, 0, side == kA1 ? -z : z})) << posIndex;
        ExpectNear(Forward(*manager->ShowModel(side, posIndex)->transform), {1, 0, 0}, "facing the field");
    }
    for (const auto& flag : manager->flags()) EXPECT_EQ(flag->transform().position(), (eng::Vec3{0, -10000, 0}));

    // No reset is needed between bouts: this call brings back the heroes and flags moved by the
    // last one and hides the next pair, 3 and 1.
    manager->SetPosBeforeBattle(3, 1);
    for (size_t i = 0; i < manager->flags().size(); ++i)
        EXPECT_EQ(manager->flags()[i]->transform().position(), manager->flagPositions()[i]) << "exactly its load place";
    EXPECT_EQ(At(kA1, 2), (eng::Vec3{0, 0, -110}));
    EXPECT_EQ(At(kA1, 3), (eng::Vec3{0, -11000, 0})) << "the new bout hero's copy";
    EXPECT_EQ(At(kA2, 1), (eng::Vec3{0, -11000, 0}));
    EXPECT_EQ(At(kA2, 4), (eng::Vec3{15, 0, 140}));
    ExpectNear(Forward(*manager->ShowModel(kA2, 4)->transform), {0, 0, -1}, "back to its line's facing");
    // Flag 0 belongs to Army1's first slot. Marking it must not move it from its place.
    manager->SetFlagDie(kA1, 1);
    EXPECT_EQ(manager->flags()[0]->transform().position(), manager->flagPositions()[0]);
}

TEST_F(PKHeroManagerTest, HeroesEnterInSlotOrderSkippingEmptySlotsAndASlotPassedIsNeverVisitedAgain) {
    Lineup(kA1, {1, 3, 5});
    // The array index is the slot and the value the hero's position index, with -1 for an empty
    // slot.
    EXPECT_EQ(manager->PosIndexList(kA1), (std::array<int, 5>{1, -1, 3, -1, 5}));
    std::vector<std::pair<bool, int>> seen;
    for (int i = 0; i < 4; ++i) {
        // Read before the next hero is taken, because GetNewHeroIndex moves past the slot and
        // would change the answer. After hero 5 the pair is false and -1.
        const bool had = manager->GetHadHero(kA1);
        seen.emplace_back(had, manager->GetNewHeroIndex(kA1));
    }
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 1}, {true, 3}, {true, 5}, {false, -1}}));
    EXPECT_FALSE(manager->GetHadHero(kA2)) << "a side without heroes";
    EXPECT_EQ(manager->GetNewHeroIndex(kA2), -1);

    // A hero added at a slot already passed does not enter.
    Lineup(kA2, {2, 4});
    EXPECT_EQ(manager->GetNewHeroIndex(kA2), 2);
    // This line-up adds to the side and does not restart it: hero 4 from the first call is still
    // the next to enter, while hero 1 sits in a slot behind the current one.
    Lineup(kA2, {1});
    EXPECT_EQ(manager->GetNewHeroIndex(kA2), 4);
    EXPECT_EQ(manager->GetNewHeroIndex(kA2), -1);

    // Taking a hero out empties its slot and its copy; its flag stays.
    auto object = manager->ShowModel(kA1, 3)->gameObject;
    manager->RemoveHero(kA1, 3);
    EXPECT_EQ(manager->PosIndexList(kA1), (std::array<int, 5>{1, -1, -1, -1, 5}));
    EXPECT_EQ(manager->ShowModel(kA1, 3), nullptr);
    EXPECT_EQ(manager->HeroAt(kA1, 3), nullptr);
    EXPECT_EQ(manager->HeroAt(kA1, 5)->heroModel->pcid, "A5");
    // The object is destroyed with a delay, so a frame has to pass before the reference held above
    // turns empty.
    Frames(1);
    EXPECT_FALSE(object) << "the display copy is destroyed";
    // Flag 4 is Army1's for slot 2 (4 / 2 = 2, with no remainder), the slot that hero 3 has just
    // left.
    EXPECT_EQ(manager->flags()[4]->transform().position(), manager->flagPositions()[4]);
    EXPECT_EQ(manager->GetAllArmys()[0].size(), 2u);
}

TEST_F(PKHeroManagerTest, DraggingAModelOntoAnotherSwapsPlacesAndEntryOrder) {
    Lineup(kA1, {1, 2, 3, 4, 5});
    Lineup(kA2, {1, 2, 3, 4, 5});
    // The drag names slots, the checks below name heroes: hero 1 starts in slot 0 and hero 5 in
    // slot 4. Both the standing places and the two list entries have to change together, or the
    // field would show another order than the one used for entering.
    gestures->Drag(OverSlot(0), OverSlot(4));
    EXPECT_EQ(At(kA1, 1), (eng::Vec3{25, 0, -140}));
    EXPECT_EQ(At(kA1, 5), (eng::Vec3{-45, 0, -110}));
    EXPECT_EQ(manager->PosIndexList(kA1), (std::array<int, 5>{5, 2, 3, 4, 1}));
    EXPECT_EQ(manager->ShowModel(kA1, 1)->IndexInList, 4);
    EXPECT_FLOAT_EQ(manager->ShowModel(kA1, 1)->positionOffset(), -100);
    EXPECT_EQ(manager->ShowModel(kA1, 5)->IndexInList, 0);
    EXPECT_EQ(manager->selectedHero(), nullptr);
    // Entry follows the slots and not the position indices, so after the swap the order begins 5,
    // 2.
    EXPECT_EQ(manager->GetNewHeroIndex(kA1), 5) << "the slot-4 hero now enters first";
    EXPECT_EQ(manager->GetNewHeroIndex(kA1), 2);
}

TEST_F(PKHeroManagerTest, ADropOnGroundOrOnItsOwnColliderOnlyReturnsTheModelAndRedModelsAreNeverPicked) {
    Lineup(kA1, {1, 2, 3});
    Lineup(kA2, {1, 2, 3});
    // The first target lies on the floor but away from any model. The second is about 0.7 from the
    // centre of slot 1, inside the capsule radius of 1.25, so the ray finds the dragged model
    // itself and there is nobody to swap with.
    struct Case {
        const char* name;
        eng::Vec3 to;
    } cases[] = {{"empty ground", {-100, 0, -60}}, {"near itself", {0.5f, 1, -110.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gestures->Drag(OverSlot(1), Over(c.to));
        EXPECT_EQ(At(kA1, 2), (eng::Vec3{0, 0, -110}));
        EXPECT_EQ(manager->PosIndexList(kA1), (std::array<int, 5>{1, 2, 3, -1, -1}));
        EXPECT_EQ(manager->selectedHero(), nullptr);
    }
    // A press on a local model selects it and shows its marker; on a red one nothing.
    gestures->Down(OverSlot(2));
    ASSERT_EQ(manager->selectedHero(), manager->ShowModel(kA1, 3));
    ASSERT_NE(manager->selectedHero()->selectedEffect(), nullptr);
    EXPECT_TRUE(manager->selectedHero()->selectedEffect()->active_self());
    // Kept because selectedHero turns null further down, and the marker of the model that was
    // selected still has to be checked then.
    auto* marked = manager->ShowModel(kA1, 3);
    gestures->Up(OverSlot(2));
    gestures->Down(Over(PKHeroManager::GetHeroPosition(kA2, 0) + eng::Vec3{0, 1, 0}));
    EXPECT_EQ(manager->selectedHero(), nullptr) << "the opponent's models carry RedCamp";
    EXPECT_FALSE(marked->selectedEffect()->active_self()) << "the marker goes with the selection";
    // Runs from a red model to a blue one, so a wrong pick would show up either in the red model's
    // place or in the local order.
    gestures->Drag(Over(PKHeroManager::GetHeroPosition(kA2, 0) + eng::Vec3{0, 1, 0}), OverSlot(0));
    EXPECT_EQ(At(kA2, 1), (eng::Vec3{45, 0, 110})) << "never dragged";
    EXPECT_EQ(manager->PosIndexList(kA1), (std::array<int, 5>{1, 2, 3, -1, -1}));
}

TEST_F(PKHeroManagerTest, ALocalObjectWithoutADisplayCopyUnderTheDropIsPassedOver) {
    Lineup(kA1, {1, 2, 3, 4, 5});
    // A blue object above the slot-4 model on the drop ray: the ray meets it first.
    auto blocker = eng::SceneObject::create("banner");
    blocker->set_tag("BlueCamp");
    const eng::Vec3 slot4 = PKHeroManager::GetHeroPosition(kA1, 4) + eng::Vec3{0, 1, 0};
    // A tenth of the way from the model at (25, 1, -140) to the camera at (0, 400, -40) is (22.5,
    // 40.9, -130). Lying on that line, the object covers the same screen point as the model below
    // it.
    blocker->transform().set_position(slot4 + (lens->transform().position() - slot4) * 0.1f);
    blocker->add<eng::BoxCollider>().size = {3, 3, 3};
    eng::RaycastHit first;
    // Makes sure that the nearest hit really is the blocker. Otherwise the swap below would
    // succeed without the case ever having been tried.
    ASSERT_TRUE(eng::raycast(lens->screen_point_to_ray(OverSlot(4)), first, eng::kDefaultRaycastLayers));
    ASSERT_EQ(&first.collider->owner(), blocker.get());
    gestures->Drag(OverSlot(0), OverSlot(4));
    // The local tag alone does not make a drop target. The hit also has to belong to a display
    // copy, and the search goes on along the ray until one does.
    EXPECT_EQ(manager->PosIndexList(kA1), (std::array<int, 5>{5, 2, 3, 4, 1}));
    EXPECT_EQ(At(kA1, 1), (eng::Vec3{25, 0, -140}));
}

TEST_F(PKHeroManagerTest, AModelHeldAtBattleStartGoesBackAndFingersAndCollidersAreOff) {
    Lineup(kA1, {1, 2, 3});
    auto rig = battle_view_testing::CameraRig::Make();
    ASSERT_EQ(BCameraComp::Inst(), rig.camera.get());
    // Unlocked first, so that the lock seen after the press can only come from the press.
    rig.camera->SetLockCamera(false);
    // The listener is called directly because the injector's drag would also let go at the end.
    // Here no release is sent, which leaves the model in the hand when the battle starts.
    auto listener = HotGameObjectExt::GetHotComponent<BFGestureListener>(*eng::Scenes::find("Gestures"));
    eng::PointerEventData press;
    press.press_position = press.position = OverSlot(0);
    listener->OnPointerDown(&press);
    listener->OnBeginDrag(&press);
    // Copied from the press so that the press position stays at slot 0 while only the current
    // position moves.
    eng::PointerEventData move = press;
    move.position = Over({-120, 0, -30});
    listener->OnDrag(&move);
    ASSERT_NE(manager->selectedHero(), nullptr);
    EXPECT_TRUE(rig.camera->isLocked()) << "a press locks the battle camera";
    EXPECT_NEAR(At(kA1, 1).x, -120, 0.5f) << "the model follows the finger on the floor";
    EXPECT_NEAR(At(kA1, 1).y, 0, 1e-3f);

    // Takes the place of the missing release: the model goes back to its slot without a swap, the
    // selection is dropped, and the gestures and colliders are turned off.
    manager->OnBattleStart();
    EXPECT_EQ(At(kA1, 1), (eng::Vec3{-45, 0, -110}));
    EXPECT_EQ(manager->selectedHero(), nullptr);
    EXPECT_FALSE(manager->gesturesRegistered());
    EXPECT_FALSE(floor->get<eng::BoxCollider>()->enabled);
    EXPECT_FALSE(manager->ShowModel(kA1, 2)->gameObject->get<eng::CapsuleCollider>()->enabled);
    gestures->Drag(OverSlot(1), OverSlot(2));
    EXPECT_EQ(manager->PosIndexList(kA1), (std::array<int, 5>{1, 2, 3, -1, -1})) << "no finger reaches it";
    EXPECT_EQ(At(kA1, 2), (eng::Vec3{0, 0, -110}));
}

TEST_F(PKHeroManagerTest, TheRefereeWaitsHiddenAtTheSideWithAPlanarShadowOnEveryRenderer) {
    EXPECT_EQ(manager->GetReferee(), nullptr) << "not before it is loaded";
    manager->LoadReferee();
    auto* referee = manager->GetReferee();
    ASSERT_NE(referee, nullptr);
    const eng::Transform& t = *referee->transform;
    EXPECT_EQ(t.position(), (eng::Vec3{-50, 0, 2}));
    EXPECT_EQ(t.local_scale(), (eng::Vec3{12, 12, 12}));
    ExpectNear(Forward(t), {1, 0, 0}, "towards +x");
    // Loaded but inactive. Searches among its children therefore have to include inactive objects,
    // as the true argument below does.
    EXPECT_FALSE(referee->gameObject->active_self());
    int renderers = 0;
    for (eng::Renderer* r : referee->gameObject->get_all_in_children<eng::Renderer>(true)) {
        ++renderers;
        // The order matters as well as the number: the model's own material comes first and the
        // shadow second.
        ASSERT_EQ(r->shared_materials.size(), 2u);
        EXPECT_EQ(r->shared_materials[0]->name().find("hero_caipan"), 0u) << r->shared_materials[0]->name();
        EXPECT_EQ(r->shared_materials[1]->name().find("PlanarShadow"), 0u) << r->shared_materials[1]->name();
    }
    // Without this count the loop above would also pass for a referee with no renderer at all.
    EXPECT_EQ(renderers, 2);
}

// A field whose flag and referee templates (and floor) are missing.
class PKHeroManagerBareTest : public PKHeroManagerTest {
protected:
    // The flag is cleared before the base SetUp runs, since that is where the templates would be
    // put in place.
    void SetUp() override {
        withTemplates = false;
        PKHeroManagerTest::SetUp();
    }
};

TEST_F(PKHeroManagerBareTest, MissingTemplatesLeaveAFieldWithoutFlagsOrRefereeThatStillOrdersItsHeroes) {
    // The base SetUp has already built a manager with a floor. It is dropped, the floor is
    // destroyed at once, and a new manager is built, so that Init itself meets the bare field. The
    // log capture starts in between to catch the errors of loading.
    manager.reset();
    eng::destroy_now(*floor);
    eng::LogCapture log;
    manager = std::make_unique<PKHeroManager>();
    manager->Init();
    manager->LoadReferee();
    EXPECT_TRUE(manager->flags().empty());
    EXPECT_EQ(manager->GetReferee(), nullptr);
    EXPECT_TRUE(log.has(eng::LogLevel::Error, "hero_caipan"));
    Lineup(kA1, {2});
    // -1 stands for a side without a bout hero. Army2 has nobody here, and in the call after it
    // neither side does, which brings hero 2 back to its slot.
    manager->SetPosInBattle(2, -1);
    manager->SetPosBeforeBattle(-1, -1);
    EXPECT_EQ(At(kA1, 2), (eng::Vec3{0, 0, -110}));
    // There is no floor collider to turn off this time. The start has to cope with that and leave
    // the entry order usable.
    manager->OnBattleStart();
    EXPECT_EQ(manager->GetNewHeroIndex(kA1), 2);
}

// A whole duel field entered through the field controller, so a tap reaches
// the HUD's card change dialog.
class PKHeroManagerTapTest : public PKHeroManagerTest {
protected:
    // Drops the base fixture's manager before the field controller creates its own, so that a tap
    // is handled by one manager only. The battle's info and both rosters are set up before
    // DoStart, which makes the display copies from them. The pointers fetched at the end belong to
    // the field.
    void SetUp() override {
        PKHeroManagerTest::SetUp();
        manager.reset();
        BareUiRoot();
        auto info = std::make_shared<BattleInfo>();
        info->id = "b1";
        battles->cache.Set("b1", info);
        battles->current = "b1";
        BattleCardManager::Groups groups;
        // Both players get three heroes, named A1 to A3 and E1 to E3, each with a pawn count of 2.
        for (auto [pid, prefix] : {std::pair{"p1", "A"}, std::pair{"p2", "E"}}) {
            auto deck = std::make_shared<CardGroupModel>();
            deck->Num = 1;
            for (int i = 1; i <= 3; ++i) {
                const std::string pcid = prefix + std::to_string(i);
                deck->FormAddHero(HeroCard(pcid), i);
                deck->SetPawnNum(pcid, 2);
            }
            groups.Set(pid, deck);
        }
        BattleCardManager::Inst().Startup(BattleMode::PK, groups, eng::Json::object());
        field->DoStart("b1", BattleMode::PK, "0", {{"challengerPid", "p1"}}, "", false);
        pk = field->PKBattleField();
        ASSERT_NE(pk, nullptr);
        heroes = pk->heroManager();
        ASSERT_NE(heroes, nullptr);
    }
    PKBattleFieldCtrl* pk = nullptr;
    PKHeroManager* heroes = nullptr;
};

TEST_F(PKHeroManagerTapTest, ATapOnceTheCardDialogIsOpenTakesTheHeroOffAndWithoutItChangesNothing) {
    ASSERT_NE(heroes->ShowModel(kA1, 1), nullptr) << "the roster's display copies";
    EXPECT_EQ(heroes->PosIndexList(kA1), (std::array<int, 5>{1, 2, 3, -1, -1}));
    // With no dialog open a tap counts as a press only: the hero becomes the selection and the
    // slots stay as they are.
    gestures->Tap(OverSlot(0));
    EXPECT_EQ(heroes->selectedHero(), heroes->ShowModel(kA1, 1)) << "pressed";
    EXPECT_EQ(heroes->PosIndexList(kA1), (std::array<int, 5>{1, 2, 3, -1, -1})) << "no dialog: nothing";

    field->BUIController()->OnClickChangeHero();
    auto dialog = field->BUIController()->formChangeCard;
    ASSERT_NE(dialog, nullptr);
    // Fetched before the tap, because afterwards the manager has no copy at this index to ask for.
    auto object = heroes->ShowModel(kA1, 2)->gameObject;
    ASSERT_TRUE(object);
    // The dialog takes the tapped hero's card off through the duel field: the
    // hero leaves its slot and its display copy goes.
    gestures->Tap(OverSlot(1));
    EXPECT_EQ(heroes->PosIndexList(kA1), (std::array<int, 5>{1, -1, 3, -1, -1}));
    // One frame for the delayed destruction. After it the selection made by the tap has to read as
    // null and must not point to the destroyed copy.
    Frames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(heroes->selectedHero(), nullptr) << "a destroyed copy is no selection";
    // Flag 2 is Army1's for slot 1, the slot just emptied.
    EXPECT_EQ(heroes->flags()[2]->transform().position(), heroes->flagPositions()[2]) << "its flag stays";
    // The same point again, now over an empty slot: the ray meets no model, so the dialog, though
    // still open, is given no second hero to take off.
    gestures->Tap(OverSlot(1));
    EXPECT_EQ(heroes->PosIndexList(kA1), (std::array<int, 5>{1, -1, 3, -1, -1})) << "nothing left there to tap";
}

}  // namespace
}  // namespace army_factory_testing
