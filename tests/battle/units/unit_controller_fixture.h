/*
 * Builds the battle field and the units that controller tests act on. SetUp points the asset store
 * at a folder under device_root, starts the resources and players, then creates a field in
 * Adventure mode; TearDown empties the unit and player registries before the base class shuts
 * down. Make hangs the parts of a unit on its service locator, runs the load callbacks and
 * registers the unit last, once it is complete. Mount repeats some of those callbacks for a unit
 * that gets a horse. File writes into the store's folder, and the sound and template helpers build
 * on it, so they belong before the code that loads the asset.
 */
#pragma once
// Units with every part a controller reaches (model with its attributes,
// view, movement, recording animator, AI, skill handler and controller, a
// capsule body), registered, on a battle field whose fight state tests set,
// with the local player leading; asset files on the built-in store.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BSoundComp.h"
#include "engine/reflect.h"
#include "engine/audio.h"
#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattlePlayer.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/MountCtrl.h"
#include "cards/CardPawnModel.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "framework/HotGameObjectExt.h"
#include "player/Player.h"
#include "tests/support/battle/recording_skill_handler.h"
#include "tests/support/recording_ai.h"
#include "tests/support/recording_animator.h"
#include "tests/battle/units/recording_view.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/battle_players.h"

namespace unit_testing {

using namespace BattleLogic;

class UnitControllerFixture : public testing_support::BattleClockFixture {
protected:
    // Handles to one unit's parts, kept so that a test can still read a recorder after the unit
    // has dropped or replaced that part. The scene object is held by an eng::Ref, which turns
    // false once the object is destroyed.
    struct Unit {
        std::shared_ptr<ArmyServiceLocator> army;
        std::shared_ptr<ArmyBaseModel> model;
        std::shared_ptr<ArmyBaseController> ctrl;
        std::shared_ptr<RecordingView> view;
        std::shared_ptr<ZRPathFindMoveCtrl> movement;
        std::shared_ptr<testing_support::RecordingAnimator> animator;
        std::shared_ptr<testing_support::RecordingAI> ai;
        std::shared_ptr<testing_support::RecordingSkillHandler> skills;
        std::shared_ptr<SkillController> skillCtrl;
        eng::Ref<eng::SceneObject> go;
        // The unit's real status handler, recording what reaches it.
        std::shared_ptr<testing_support::RecordingArmyHandler> statuses;
        ArmyStatusManager& status() const { return *model->StatusManager(); }
        int bid() const { return model->Bid; }
    };

    // The order matters: the store needs its root before ZRResources starts on it, and the
    // registry is emptied before the field exists, so units left by an earlier test cannot take
    // part in this one.
    void SetUp() override {
        BattleClockFixture::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
        testing_support::StartBattlePlayers();
        ArmyManager::Clear();
        host = eng::SceneObject::create("BattleField");
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        field->SetBattleMode(BattleMode::Adventure);
    }
    void TearDown() override {
        ArmyManager::Clear();
        BPlayerManager::Inst()->Clear();
        BattleClockFixture::TearDown();
    }

    // Sets the flag alone. A test that wants the StartBattle hooks dispatches that event itself.
    void Fighting(bool on = true) { field->IsBattleStarted = on; }
    // Frames covering at least `seconds` of game time.
    void FramesFor(float seconds) { Frames(static_cast<int>(std::ceil(seconds / dt()))); }

    // Every attribute the controller reads, 0 unless given; Hp and MaxHp 1000, Agile 1.
    static void Attributes(ArmyBaseModel& m) {
        // Runs before the named values below, so that those win wherever their ids fall inside the
        // range 100 to 401.
        for (int id = 100; id <= 401; ++id) m.InitAttribute(static_cast<AttributeType>(id), 0);
        m.InitAttribute(AttributeType::Hp, 1000);
        m.InitAttribute(AttributeType::MaxHp, 1000);
        m.InitAttribute(AttributeType::Agile, 1);
        m.InitAttribute(AttributeType::MoveSpeed, 100);
    }

    // A caller may pass its own controller; otherwise a plain one is made. The bid also gives the
    // object its name and the model its Pcid, so 10000101 yields "unit10000101" and "c10000101".
    // The position goes to the movement part alone; a test that needs the scene object's transform
    // there sets it as well.
    Unit Make(int bid, CardFaction faction, CardType type = CardType::Hero, eng::Vec3 at = {},
              std::shared_ptr<ArmyBaseController> ctrl = nullptr) {
        Unit u;
        u.go = eng::SceneObject::create("unit" + std::to_string(bid));
        // The cast gives both branches one type. Without it the two sibling locator pointers would
        // have no common type and the expression would not compile.
        u.army = type == CardType::Pawn
                     ? std::shared_ptr<ArmyServiceLocator>(HotGameObjectExt::AddHotComponent<PawnServiceLocator>(*u.go))
                     : HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*u.go);
        u.model = type == CardType::Pawn ? std::make_shared<BattlePawnModel>() : std::make_shared<ArmyBaseModel>();
        u.model->Bid = bid;
        u.model->CardType = type;
        u.model->Faction = faction;
        u.model->Pcid = "c" + std::to_string(bid);
        u.model->ArmyType = ::ArmyType::Infantry;
        Attributes(*u.model);
        u.ctrl = ctrl ? std::move(ctrl) : std::make_shared<ArmyBaseController>();
        u.view = std::make_shared<RecordingView>();
        u.movement = std::make_shared<ZRPathFindMoveCtrl>();
        u.movement->position = at;
        u.animator = std::make_shared<testing_support::RecordingAnimator>();
        u.ai = std::make_shared<testing_support::RecordingAI>();
        u.skills = std::make_shared<testing_support::RecordingSkillHandler>();
        u.skillCtrl = std::make_shared<SkillController>();
        u.army->SetModel(u.model);
        u.army->set_controller(u.ctrl);
        u.army->set_view(u.view);
        u.army->SetMovement(u.movement);
        u.army->set_animator(u.animator);
        u.army->set_AI(u.ai);
        u.army->set_skillHandler(u.skills);
        u.army->set_skillController(u.skillCtrl);
        u.army->set_collider(&u.go->add<eng::CapsuleCollider>());
        u.model->OnArmyLoadFinish(u.army);
        u.movement->OnArmyLoadFinish(u.army);
        // Set a second time because the load callbacks have run since; the unit starts at the
        // requested place whatever they did to the position.
        u.movement->position = at;
        u.ctrl->Initialize();
        u.ctrl->OnArmyLoadFinish(u.army);
        // Installed after the model's load and before registration, so the unit is already
        // recording when ArmyManager first hands it out.
        u.statuses = testing_support::RecordingArmyHandler::Install(*u.model);
        ArmyManager::Inst().AddArmy(u.army);
        return u;
    }

    // A horse under the rider, told as the factory does: the mount before
    // the unit's load.
    std::shared_ptr<MountCtrl> Mount(Unit& u) {
        // The unit was already loaded by Make, so the model and the controller first learn of the
        // mount and then load again. The status recorder is installed anew after that, and
        // u.statuses is replaced: a copy of the pointer taken before this call is not the one to
        // check afterwards.
        auto mount = std::make_shared<MountCtrl>();
        mount->animator = std::make_shared<testing_support::RecordingAnimator>();
        horses.push_back(eng::SceneObject::create("horse" + std::to_string(u.bid()), &u.go->transform()));
        mount->Init(*horses.back());
        u.model->OnMountLoadFinish(mount);
        u.ctrl->OnMountLoadFinish(mount);
        u.model->OnArmyLoadFinish(u.army);
        u.ctrl->OnArmyLoadFinish(u.army);
        u.statuses = testing_support::RecordingArmyHandler::Install(*u.model);
        return mount;
    }

    // Creates the folders on the way and replaces a file already there. The stream is a temporary,
    // so the content is flushed and the file closed before the function returns.
    void File(const std::string& rel, const std::string& content) {
        auto p = device_root / "Resources" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // A sound asset at `path` (with ".asset") over a clip named `clip`.
    void Sound(const std::string& path, const std::string& clip) {
        File("BuildOut/Clips/" + clip + ".wav", "{\"length\": 0.5}");
        File(path, "{\"type\":\"TAudioClip\",\"clip\":\"BuildOut/Clips/" + clip + ".wav\",\"groupTag\":\"Effect\"}");
    }
    // The field's sound component, from its template.
    void FieldSound() {
        File(std::string(BSoundComp::kPrefab),
             R"({"format":"zr.template/1","root":{"name":"BSoundComp","components":[)"
             R"({"type":"HotBehaviourRef","hotBehaviourName":"BattleLogic.BSoundComp"}]}})");
        // The class is registered before InitComponent, so that the name in the template written
        // above can be resolved when the field builds its sound.
        eng::rt::register_class<BSoundComp>();
        field->InitComponent();
    }
    // Plays of the clip named `clip` since the engine's start.
    static int Plays(const std::string& clip) {
        // The tally is cumulative: a test that plays one clip in several steps has to compare
        // against an earlier count.
        int n = 0;
        for (const auto& p : eng::audio::played()) n += p.clip == clip;
        return n;
    }
    // A one-object template of the built-in store.
    void Prefab(const std::string& path, const std::string& name) {
        // The name is pasted into the JSON as it is, so it must hold no quotes or backslashes. The
        // path comes without its extension, unlike the one given to Sound.
        File(path + ".prefab", R"({"format":"zr.template/1","root":{"name":")" + name +
                                   R"(","transform":{"position":[0,0,0]},"components":[]}})");
    }

    eng::Ref<eng::SceneObject> host;
    // Belongs to host. A test that needs a fresh field replaces both together.
    std::shared_ptr<BattleFieldController> field;
    std::vector<eng::Ref<eng::SceneObject>> horses;
};

}  // namespace unit_testing
