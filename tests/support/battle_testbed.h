#pragma once
// The battle test bed: configuration with cards (max_morale 100; troop 1 with
// base_morale 120, troop 2 with 60), the local player p1 against p2 with the
// main-player switch, a battle field of a chosen mode (with its bus, run-local
// BattleNet, ms clock and both path grids), the army registry, and MiniCorps:
// a hero and n soldiers built in the army factory's order (the corps parts by
// the factory itself, the units from their cards without looks or clips, with
// the AI their kind names).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/core/BattlePlayer.h"
#include "battle/setup/BFRecordMgr.h"
#include "battle/skills/SkillManager.h"
#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "cards/CardArmyAttribute.h"
#include "cards/CardGroupModel.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "framework/HotGameObjectExt.h"
#include "player/Player.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/recording_animator.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/battle_players.h"

namespace testing_support {

class BattleTestbed : public BattleClockFixture {
protected:
    struct MiniCorps {
        std::shared_ptr<BattleLogic::BattleCorpsData> data;
        BattleLogic::CorpsRef corps;
        std::shared_ptr<BattleLogic::HeroServiceLocator> hero;
        std::vector<std::shared_ptr<BattleLogic::PawnServiceLocator>> pawns;
        BattleLogic::CorpsModel& model() const { return *corps->model; }
    };

    // The configuration the bed loads; a fixture may change it.
    virtual void Configure(hero_db::Config& config) {
        // The deck's fighting capacity reads the four after max_morale; an
        // issued skill's cooldown the last two.
        config.common = WithCells(config.common, {{"max_morale", "100"}, {"baseFightingCapacity", "10"},
                                                  {"ArmsBasicsCombat", "100"}, {"ArmsAddCombat", "10"},
                                                  {"ArmsAdd0", "1.5"}, {"max_cd_reduce_percent", "30"},
                                                  {"cd_reduce_factor", "100"}});
        config.heroes = {hero_db::Hero("1001"), WithCells(hero_db::Hero("1002"), {{"default_pawn_mem_map", "2"}})};
        config.pawns = {WithCells(card_rows::Pawn("1"), {{"corps_skill_unlock_config", "0"}, {"base_morale", "120"}}),
                        WithCells(card_rows::Pawn("2"), {{"corps_skill_unlock_config", "0"}, {"base_morale", "60"},
                                                         {"ai_id_mem_map", "1"}})};
    }

    void SetUp() override {
        BattleClockFixture::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
        hero_db::Config config;
        Configure(config);
        OpenConfigDb(device_root / "config.sqlite", config.Tables());
        LoadCommonModule();
        LoadModule<ResourceModule>();
        LoadModule<CardModule>();
        LoadModule<BuffModule>();
        battles = LoadModule<BattleModule>();
        MainPlayer(true);
        BattleLogic::ArmyManager::Clear();
        BattleLogic::BattleCardManager::Clear();
        BattleLogic::SkillManager::Inst().Clear();
        host = eng::SceneObject::create("BattleField");
        field = HotGameObjectExt::AddHotComponent<BattleLogic::BattleFieldController>(*host);
        field->SetBattleMode(BattleLogic::BattleMode::Adventure);
        battles->current = "b1";
        net = BattleLogic::BattleNet::Inst();
    }

    void TearDown() override {
        built.clear();
        BattleLogic::ArmyManager::Clear();
        BattleLogic::BFRecordMgr::Clear();
        BattleLogic::BattleCardManager::Clear();
        BattleLogic::BPlayerManager::Inst()->Clear();
        BattleClockFixture::TearDown();
    }

    static BattleLogic::ArmyManager& Registry() { return BattleLogic::ArmyManager::Inst(); }

    // Whose client leads: the local player's (true) or the opponent's.
    static void MainPlayer(bool local) { StartBattlePlayers(local ? "p1" : "p2", true); }
    void Fighting(bool on = true) { field->IsBattleStarted = on; }
    // Frames covering at least `seconds` of game time.
    void FramesFor(float seconds) { Frames(static_cast<int>(std::ceil(seconds / dt()))); }

    // An empty template named `name` at the asset path (without ".prefab").
    void Prefab(const std::string& path, const std::string& name) {
        auto file = device_root / "Resources" / (path + ".prefab");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << R"({"format":"zr.template/1","root":{"name":")" + name +
                                                     R"(","transform":{"position":[0,0,0]},"components":[]}})";
    }

    static std::shared_ptr<CardHeroModel> HeroCard(const std::string& pcid, int cardId = 1001) {
        eng::Json record = hero_db::Record(pcid);
        record["card_id"] = cardId;
        record["pawnData"]["pawn_id"] = cardId - 1000;
        return std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
    }

    // The roster entry of a hero at formation cell `cell` of its owner's deck,
    // leading `soldiers`; `pos` is its deck position (1 to 5), which makes the corps' bid.
    static std::shared_ptr<BattleLogic::BattleCorpsData> CorpsData(const std::string& pid, CardFaction faction,
                                                                   int soldiers, int cell = 1, int cardId = 1001,
                                                                   int pos = 1) {
        auto hero = HeroCard(pid + "-h" + std::to_string(cell), cardId);
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        deck->FormAddHero(hero, cell);
        if (pos != 1) {
            deck->DicPos.RemoveByValue(hero->pcid);
            deck->DicPos.Add(pos, hero->pcid);
        }
        deck->SetPawnNum(hero->pcid, soldiers);
        return std::make_shared<BattleLogic::BattleCorpsData>(pid, faction, deck, std::move(hero));
    }

    // A corps of a hero and `soldiers` soldiers (p1's on Army1, p2's on
    // Army2), the hero at `at` and soldier k 10·k to its right; loaded and
    // registered as the factory does.
    MiniCorps Corps(CardFaction faction, int soldiers, int cell = 1, eng::Vec3 at = {}, int cardId = 1001,
                    int pos = 1) {
        const std::string pid = faction == CardFaction::Army1 ? "p1" : "p2";
        MiniCorps c;
        c.data = CorpsData(pid, faction, soldiers, cell, cardId, pos);
        auto result = BattleLogic::ArmyFactory::AssemblyCorpComps(*c.data);
        EXPECT_TRUE(result) << "corps refused";
        if (!result) return c;
        c.corps = result->locator;
        const BattleLogic::CorpsModel& m = *c.corps->model;
        result->hero = Unit(*c.data->heroModel, c.data->heroAttri, *c.data, m.GenArmyBID(0), at, c.corps);
        for (int k = 1; k <= c.data->PawnCount(); ++k)
            result->pawns.push_back(Unit(*c.data->pawnModel, c.data->pawnAttri, *c.data, m.GenArmyBID(k),
                                         at + eng::Vec3{10.f * static_cast<float>(k), 0, 0}, c.corps));
        BattleLogic::ArmyFactory::FinishCorps(*c.data, *result);
        c.hero = std::static_pointer_cast<BattleLogic::HeroServiceLocator>(result->hero->locator);
        for (const auto& p : result->pawns)
            c.pawns.push_back(std::static_pointer_cast<BattleLogic::PawnServiceLocator>(p->locator));
        built.push_back(c);
        return c;
    }

    std::shared_ptr<BattleModule> battles;
    eng::Ref<eng::SceneObject> host;
    std::shared_ptr<BattleLogic::BattleFieldController> field;
    std::shared_ptr<BattleLogic::BattleNet> net;
    std::vector<MiniCorps> built;

private:
    // A unit in the factory's order of parts (movement, model, controller,
    // animator, skill controller, skill handler), with a body of radius 1.
    static BattleLogic::ArmyFactory::ArmyResult Unit(const CardBaseModel& card,
                                                     const std::shared_ptr<CardArmyAttribute>& attri,
                                                     const BattleLogic::BattleCorpsData& data, int bid, eng::Vec3 at,
                                                     const BattleLogic::CorpsRef& corps) {
        using namespace BattleLogic;
        auto result = std::make_shared<ArmyFactory::ArmyLoadResult>();
        const bool hero = card.CardType == ::CardType::Hero;
        result->entity = eng::SceneObject::create(ArmyFactory::FactionName(data.Faction) + ":" + std::to_string(bid));
        result->locator = hero ? std::shared_ptr<ArmyServiceLocator>(
                                     HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*result->entity))
                               : HotGameObjectExt::AddHotComponent<PawnServiceLocator>(*result->entity);
        auto& locator = *result->locator;
        auto movement = std::make_shared<ZRPathFindMoveCtrl>();
        locator.SetMovement(movement);
        result->AddProduct(movement);
        std::shared_ptr<ArmyBaseModel> model =
            hero ? std::make_shared<ArmyBaseModel>() : std::shared_ptr<ArmyBaseModel>(std::make_shared<BattlePawnModel>());
        std::shared_ptr<ArmyBaseController> controller =
            hero ? std::shared_ptr<ArmyBaseController>(std::make_shared<HeroController>())
                 : std::make_shared<PawnController>();
        locator.SetModel(model);
        locator.set_controller(controller);
        result->AddProduct(model);
        result->AddProduct(controller);
        model->Initialize(card, *attri, data.PlayerId, data.Faction, data.FormIndex(), bid);
        controller->Initialize();
        auto animator = std::make_shared<testing_support::RecordingAnimator>();
        locator.set_animator(animator);
        result->AddProduct(animator);
        // The AI by class name, as the factory makes it.
        const eng::rt::Registry& classes = eng::rt::Registry::get();
        const eng::rt::TypeInfo* aiType = classes.find(ArmyFactory::AIClassName(hero, attri->AI));
        if (!aiType) aiType = classes.find(hero ? ArmyFactory::kFallbackHeroAI : ArmyFactory::kFallbackPawnAI);
        auto ai = std::dynamic_pointer_cast<ArmyBaseAI>(aiType->factory());
        ai->InitComponent(&locator, corps.get());
        ai->Stop();
        locator.set_AI(ai);
        auto skillController = std::make_shared<SkillController>();
        auto skillHandler = std::make_shared<SkillHandler>();
        locator.set_skillController(skillController);
        locator.set_skillHandler(skillHandler);
        result->AddProduct(skillController);
        result->AddProduct(skillHandler);
        auto& body = result->entity->add<eng::CapsuleCollider>();
        body.radius = 1;
        locator.set_collider(&body);
        result->NotifyArmyLoadFinish();
        movement->position = at;
        return result;
    }
};

}  // namespace testing_support
