/*
 * Prepares a battle field on which grid tests can place corps and drag them about by screen
 * points, without running a battle. SetUp() readies the assets, the players and the gesture
 * listener; a test then calls Enter(), which builds the field and camera and fills field, grid and
 * lens for the other helpers. CameraReady() is a separate step, since touches are ignored until
 * its event. Over() projects a world place through lens, so the screen size and camera pose decide
 * where a touch lands. TearDown() clears the shared managers for the next test.
 */
#pragma once
// A battle field entered in Adventure (the formation grid built by the mode
// field controller over the shipped cell templates), a battle camera high
// above the local side looking straight down, a gesture listener to inject
// touches into, the main player p1, and hand-made corps (a hero with a
// movement and controller, pawns at given offsets) put on cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BEventID.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/FormationComp.h"
#include "battle/units/FormationGrid.h"
#include "battle/units/HeroController.h"
#include "engine/perspective_camera.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "framework/EventDispatcher.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "player/Player.h"
#include "tests/support/battle/gesture_injector.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/battle_scene.h"
#include "tests/support/split_packs.h"

namespace formation_testing {

using namespace BattleLogic;

// The field is not entered by SetUp(), so that a test can first change the main player or choose
// the scene.
class FormationFixture : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        // Touches are given in screen points, so a fixed size keeps the projection the same on any
        // machine.
        eng::Screen::set_size(1920, 1080);
        testing_support::ShipSplitPacks(testing_support::FormationAssets());
        PlayerModel me;
        me.PlayerID = "p1";
        Player::InitLocalPlayer(me);
        // ArmyManager is shared by the whole process, so it is cleared here as well as in
        // TearDown(), and units left by an earlier test cannot turn up in this one.
        ArmyManager::Clear();
        // Drops on the grid reach the corps through the command layer, so its module has to be
        // registered before any gesture is made.
        Modules::Add(BattleModule::Command, std::make_shared<BattleModule>());
        Players("p1");
        auto touch = eng::SceneObject::create("BattleTouch");
        gestures = std::make_unique<testing_support::GestureInjector>(
            HotGameObjectExt::AddHotComponent<BFGestureListener>(*touch));
    }
    void TearDown() override {
        // The injector refers to a component on a scene object, so it goes first, before the
        // managers are emptied and the base fixture is taken down.
        gestures.reset();
        ArmyManager::Clear();
        BPlayerManager::Inst()->Clear();
        BattleClockFixture::TearDown();
    }

    // A test may call this again with another main player, but it has to do so before Enter(),
    // since the cells' colliders are set up for the main player when the grid is built.
    static void Players(const std::string& main) {
        BPlayerManager::Inst()->Startup(main, {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                                               std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, false)});
    }

    // The field entered on that scene; its grid is built.
    void Enter(const std::string& sceneId = "0") {
        auto host = eng::SceneObject::create("BattleField");
        auto cam = eng::SceneObject::create("Camera3D", &host->transform());
        cam->add<eng::Camera>();
        lens = &cam->add<eng::PerspectiveCamera>();
        // The z of -120 is that of the middle of the local side's three lines of cells, at -85,
        // -120 and -155, so cell 8 lies straight below the camera.
        cam->transform().set_position({0, 600, -120});
        cam->transform().set_rotation(eng::quat_from_euler({90, 0, 0}));
        eng::SceneObject::create("LogicComponentGO", &host->transform());
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        field->DoStart("B1", BattleMode::Adventure, sceneId, eng::Json::object(), "", false);
        // A borrowed pointer that is valid while this field lives. A test that destroys the field
        // and enters again gets a new one here.
        grid = field->FormationComp();
        ASSERT_NE(grid, nullptr);
        Frames(1);
    }
    void CameraReady() { BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd); }

    // A corps of a hero at `heroAt` whose pawns stand at the offsets given,
    // wanting cell `formIndex` of its side.
    std::shared_ptr<CorpsServiceLocator> Corps(int bid, CardFaction faction, int formIndex,
                                               eng::Vec3 heroAt = {}, std::vector<eng::Vec3> pawnsAt = {}) {
        // Bids are numbered from the corps: the hero gets bid + 1 and the pawns bid + 2 onwards,
        // so corps 10000100 with two pawns uses 10000100 to 10000103. Corps in one test need bids
        // far enough apart not to overlap; the tests step by 100.
        auto corps = std::make_shared<CorpsServiceLocator>();
        corps->model->Bid = bid;
        corps->model->Faction = faction;
        auto model = std::make_shared<ArmyBaseModel>();
        model->Bid = bid + 1;
        model->Faction = faction;
        model->FormIndex = formIndex;
        // Derived from the corps bid, so corps 10000100 has a hero with pcid "h10000100".
        model->Pcid = "h" + std::to_string(bid);
        auto heroObject = eng::SceneObject::create("hero" + std::to_string(bid));
        auto hero = HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*heroObject);
        hero->SetModel(model);
        auto movement = std::make_shared<ZRPathFindMoveCtrl>();
        movement->position = heroAt;
        hero->SetMovement(movement);
        hero->set_controller(std::make_shared<HeroController>());
        // The load callbacks run once the locator has its model, movement and controller, so each
        // part can reach the others through it.
        model->OnArmyLoadFinish(hero);
        movement->OnArmyLoadFinish(hero);
        hero->controller()->OnArmyLoadFinish(hero);
        // Set again so that the hero stands at heroAt whatever the load callbacks did to the
        // position.
        movement->position = heroAt;
        corps->model->SetHero(hero);
        std::vector<std::shared_ptr<PawnServiceLocator>> pawns;
        for (size_t i = 0; i < pawnsAt.size(); ++i) {
            auto pawn = std::make_shared<PawnServiceLocator>();
            auto pawnModel = std::make_shared<BattlePawnModel>();
            pawnModel->Bid = bid + 2 + static_cast<int>(i);
            pawn->SetModel(pawnModel);
            auto pawnMove = std::make_shared<ZRPathFindMoveCtrl>();
            pawnMove->position = pawnsAt[i];
            pawn->SetMovement(pawnMove);
            keepUnits.push_back(pawn);  // no object owns these soldiers
            pawns.push_back(pawn);
        }
        corps->model->SetPawns(pawns);
        // The fixture holds its own reference, so a test may ignore the returned corps, as the one
        // that fills all fifteen cells does.
        keep.push_back(corps);
        return corps;
    }
    // A corps of the local side placed on its cell.
    std::shared_ptr<CorpsServiceLocator> Placed(int bid, int formIndex, eng::Vec3 heroAt = {},
                                                std::vector<eng::Vec3> pawnsAt = {}) {
        auto corps = Corps(bid, CardFaction::Army1, formIndex, heroAt, std::move(pawnsAt));
        // formIndex is a wish: if that cell is taken, the grid uses the next free one. The check
        // fails only when the corps could not be placed at all.
        EXPECT_TRUE(grid->SetFormOriginCorps(corps));
        return corps;
    }

    FormationGrid& Cell(int index, CardFaction faction = CardFaction::Army1) const {
        // Reads the grid's maps directly, so no look-up error is logged; at() throws for a cell
        // that does not exist, for instance after the grid was cleared.
        const auto& side = faction == CardFaction::Army1 ? grid->LeftGrids() : grid->RightGrids();
        return *side.at(index);
    }
    // The screen point over a local cell's centre, or any world point.
    eng::Vec2 Over(int index) const { return Over(Cell(index).transform->position()); }
    eng::Vec2 Over(eng::Vec3 world) const { return testing_support::ScreenPointOf(*lens, world); }

    // Bids of the ChangeCorpFormation dispatches heard from now on.
    std::shared_ptr<std::vector<int>> Hear402() {
        auto heard = std::make_shared<std::vector<int>>();
        // Keeps the list, which is also passed as the listener's last argument, alive in the
        // fixture even if the test drops its copy. A second call replaces it.
        listenerOwner = heard;
        BGame::EventSystem().AddEventListener(
            BEventID::ChangeCorpFormation, eng::Delegate<void(IParam*)>([heard](IParam* p) {
                if (auto* bid = dynamic_cast<IntParam*>(p)) heard->push_back(bid->value);
            }),
            heard);
        return heard;
    }

    std::shared_ptr<BattleFieldController> field;
    FormationComp* grid = nullptr;
    // Borrowed from the camera object that Enter() creates, and replaced when a test enters again.
    eng::PerspectiveCamera* lens = nullptr;
    std::unique_ptr<testing_support::GestureInjector> gestures;
    std::vector<std::shared_ptr<CorpsServiceLocator>> keep;
    std::vector<std::shared_ptr<ArmyServiceLocator>> keepUnits;
    std::shared_ptr<void> listenerOwner;
};

}  // namespace formation_testing
