#pragma once
// Cards with every part the army factory reads (a hero with an active skill
// leading a troop with a weapon, a shield and an attack skill; a troop whose
// model is missing; a mounted troop; a helmeted troop; one with two head parts) over the asset
// fixtures of UnitFixtureBuilder on the built-in store, two battle players
// and a battle field whose mode tests set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattlePlayer.h"
#include "battle/skills/SkillManager.h"
#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/MountCtrl.h"
#include "battle/view/UnitAnimators.h"
#include "cards/CardArmyAttribute.h"
#include "cards/CardGroupModel.h"
#include "data/ZRResources.h"
#include "tests/support/battle_hud_templates.h"
#include "engine/assets/store.h"
#include "engine/renderer.h"
#include "framework/HotGameObjectExt.h"
#include "player/Player.h"
#include "tests/support/battle_feedback_templates.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/battle_players.h"
#include "tests/support/battle_scene.h"
#include "tests/support/unit_fixture_builder.h"

namespace army_factory_testing {

using namespace BattleLogic;
using testing_support::UnitFixtureBuilder;
using testing_support::WithCells;

class ArmyFactoryFixture : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
        assets = std::make_unique<UnitFixtureBuilder>(device_root / "Resources");
        WriteUnitAssets(*assets);
        testing_support::WriteBattleFeedbackTemplates(device_root / "Resources");
        testing_support::WriteBattleHudTemplates(device_root / "Resources");
        auto tables = CardTables();
        testing_support::OpenConfigDb(device_root / "config.sqlite", tables);
        testing_support::LoadCommonModule();
        LoadCardModules();
        battles = testing_support::LoadModule<BattleModule>();

        testing_support::StartBattlePlayers("p1", true);
        ArmyManager::Clear();
        BattleCardManager::Clear();
        SkillManager::Inst().Clear();
    }
    void TearDown() override {
        ArmyManager::Clear();
        BattleCardManager::Clear();
        BPlayerManager::Inst()->Clear();
        BattleClockFixture::TearDown();
    }

    // The unit assets the cards below use.
    static void WriteUnitAssets(UnitFixtureBuilder& assets) {
        assets.Shared();
        assets.Hero("knight");
        assets.Pawn("spear");
        assets.Mount("horse", false);
        assets.Head("pawnhead");
        assets.Head("helmet");
        assets.Head("crest");
        for (const char* part : {"spear_w", "shield"}) assets.Weapon(part);
    }
    // The battle scene ("battle_test" unless named) shipped in packs with these unit assets
    // (written under `root` first) and the match screen, for whole battles.
    // `extra` files join the scene's pack.
    static void ShipBattleSceneWithUnits(const std::filesystem::path& root,
                                         std::vector<std::pair<std::string, std::string>> extra = {},
                                         const std::string& scene = "battle_test") {
        UnitFixtureBuilder builder(root);
        WriteUnitAssets(builder);
        std::vector<std::pair<std::string, std::string>> files{
            {"BuildOut/Scenes/Game.unity", eng::Json{{"format", "zr.scene/1"}, {"roots", eng::Json::array()}}.dump()},
            // The match screen starts the players and the roster.
            {"BuildOut/ScenePrefabs/Match/matchingUI.prefab",
             eng::Json{{"format", "zr.template/1"}, {"root", {{"name", "matchingUI"}}}}.dump()}};
        for (auto& file : extra) files.push_back(std::move(file));
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            files.emplace_back(std::filesystem::relative(entry.path(), root).generic_string(), text.str());
        }
        testing_support::ShipBattleScenes({scene}, files);
    }
    // The modules the army factory reads beside the configuration's common values.
    static void LoadCardModules() {
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
    }
    // The card configuration with these "t_config" values (each replacing its key).
    static std::vector<testing_support::ConfigTable> CardTablesWith(
        const std::vector<std::pair<std::string, std::string>>& config) {
        auto tables = CardTables();
        for (auto& table : tables)
            if (table.name == "t_config")
                for (const auto& [key, value] : config) {
                    std::erase_if(table.rows, [&key = key](const auto& row) { return row[0] == key; });
                    table.rows.push_back({key, value});
                }
        return tables;
    }
    // The card configuration: heroes 1001-1005 leading troops 1-5.
    static std::vector<testing_support::ConfigTable> CardTables() {
        hero_db::Config config;
        // The deck's fighting capacity reads these.
        config.common = WithCells(config.common, {{"baseFightingCapacity", "10"}, {"ArmsBasicsCombat", "100"},
                                                  {"ArmsAddCombat", "10"}, {"ArmsAdd0", "1.5"}});
        config.heroes = {hero_db::Hero("1001"),
                         WithCells(hero_db::Hero("1002"), {{"default_pawn_mem_map", "2"}}),
                         WithCells(hero_db::Hero("1003"), {{"default_pawn_mem_map", "3"}}),
                         WithCells(hero_db::Hero("1004"), {{"default_pawn_mem_map", "4"}}),
                         WithCells(hero_db::Hero("1005"), {{"default_pawn_mem_map", "5"}})};
        auto troop = [](const std::string& id, const std::string& soldier, const std::string& ai) {
            return WithCells(card_rows::Pawn(id), {{"corps_skill_unlock_config", "0"},
                                                   {"soldier_id_mem_map", soldier},
                                                   {"weapon_id_mem_map", "9"},
                                                   {"armor_id_mem_map", "3"},
                                                   {"ai_id_mem_map", ai},
                                                   {"pawn_name", "pawn" + id}});
        };
        config.pawns = {troop("1", "5", "3"), troop("2", "8", "0"),
                        WithCells(troop("3", "5", "1"), {{"mount_id_mem_map", "7"}}),
                        WithCells(troop("4", "5", "3"), {{"armor_id_mem_map", "3,4"}}),
                        WithCells(troop("5", "5", "3"), {{"armor_id_mem_map", "4,5"}})};
        config.armors = {WithCells(card_rows::Armor("3"), {{"model_role", "shield"}, {"mat_role", "shield_#"}, {"passive_skill_mem_map", "0"}}),
                         WithCells(card_rows::Armor("4"), {{"model_role", "helmet"}, {"anchor", " H "}, {"passive_skill_mem_map", "0"}}),
                         WithCells(card_rows::Armor("5"), {{"model_role", "crest"}, {"anchor", "H"}, {"passive_skill_mem_map", "0"}})};
        config.mounts = {WithCells(card_rows::Mount("7", "6", "", "0"), {{"mount_name", "Dappled"}})};
        auto tables = config.Tables();
        for (auto& t : tables) {
            if (t.name == "t_model_soldier_mem_map")
                t = testing_support::ConfigTable::FromCells(
                    t.name, {UnitFixtureBuilder::SoldierRow("4", "knight"), UnitFixtureBuilder::SoldierRow("5", "spear", "pawnhead"),
                             UnitFixtureBuilder::SoldierRow("6", "horse"), UnitFixtureBuilder::SoldierRow("8", "ghost")});
            if (t.name == "t_model_weapon_mem_map")
                t = testing_support::ConfigTable::FromCells(
                    t.name, {WithCells(card_rows::Weapon("9", "41", "0"),
                                       {{"model_role", "spear_w"}, {"mat_role", "spear_w_#"}, {"anchor", " R "}})});
            // The attack's blow, physical: its caster's whole current Strength, or
            // Intell where that is the greater, off the target's Hp.
            if (t.name == "t_skill_affect_mem_map")
                for (const char* depend : {"101", "102"})
                    t.rows.push_back(testing_support::ConfigTable::FromCells(
                                         t.name, {WithCells(skill_rows::Affect(depend[2] == '1' ? "541" : "542", "100", "2"),
                                                            {{"attri_change_depend_who", "1"},
                                                             {"damage_type", "2"},
                                                             {"attri_depend_type", depend},
                                                             {"attri_change_depend_type", "2"}})})
                                         .rows[0]);
            if (t.name == "t_skill_attack_mem_map")
                t = testing_support::ConfigTable::FromCells(
                    t.name, {WithCells(hero_db::Passive("41", "541,542", "100,100", "0"),
                                       {{"grow_rate_target", "0,0"}, {"ballistic", "0"}, {"attack_action", "2,5"}, {"pre_duration", "0.4;0.1,0.3,0.5,0.7,0.9"}})});
        }
        return tables;
    }

    // A battle field of that mode (the battle set-up reads its mode from it).
    void Field(BattleMode mode) {
        host = eng::SceneObject::create("BattleField");
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        field->SetBattleMode(mode);
        battles->current = "b1";
    }

    static std::shared_ptr<CardHeroModel> HeroCard(const std::string& pcid, int cardId = 1001) {
        eng::Json record = hero_db::Record(pcid);
        record["card_id"] = cardId;
        record["pawnData"]["pawn_id"] = cardId - 1000;
        return std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
    }
    // A corps of the hero at formation cell `cell` of its owner's deck, leading `pawns`.
    static std::shared_ptr<BattleCorpsData> Corps(const std::string& pid, CardFaction faction,
                                                  std::shared_ptr<CardHeroModel> hero, int pawns, int cell = 1) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        deck->FormAddHero(hero, cell);
        deck->SetPawnNum(hero->pcid, pawns);
        return std::make_shared<BattleCorpsData>(pid, faction, deck, std::move(hero));
    }

    static ArmyAnimator& Animator(const ArmyFactory::ArmyLoadResult& unit) { return *unit.locator->animatorRef(); }
    // The names of the renderers under an object.
    static std::vector<std::string> Renderers(const eng::SceneObject& root) {
        std::vector<std::string> names;
        for (eng::Renderer* r : root.get_all_in_children<eng::Renderer>(true)) names.push_back(r->owner().name());
        return names;
    }
    static eng::Renderer* RendererNamed(const eng::SceneObject& root, const std::string& name) {
        for (eng::Renderer* r : root.get_all_in_children<eng::Renderer>(true))
            if (r->owner().name() == name) return r;
        return nullptr;
    }
    static std::string MaterialOf(const eng::SceneObject& root, const std::string& renderer, size_t i = 0) {
        eng::Renderer* r = RendererNamed(root, renderer);
        if (!r || i >= r->shared_materials.size() || !r->shared_materials[i]) return "<none>";
        return r->shared_materials[i]->name();
    }

    std::unique_ptr<UnitFixtureBuilder> assets;
    std::shared_ptr<BattleModule> battles;
    eng::Ref<eng::SceneObject> host;
    std::shared_ptr<BattleFieldController> field;
};

// The fixture's card tables and builders, reachable from the fixtures of whole battles.
struct ArmyFactoryCards : ArmyFactoryFixture {
    using ArmyFactoryFixture::CardTables;
    using ArmyFactoryFixture::CardTablesWith;
    using ArmyFactoryFixture::HeroCard;
    using ArmyFactoryFixture::LoadCardModules;
    using ArmyFactoryFixture::ShipBattleSceneWithUnits;
    void TestBody() override {}

    // The "t_config" values a whole battle reads (for CardTablesWith): the
    // bout's length, the duel's, the morale cap and the cooldown rule.
    static std::vector<std::pair<std::string, std::string>> BattleConfig(const std::string& battleTime) {
        return {{"nomal_battle_time", battleTime},
                {"pvp_battle_time", "90"},
                {"max_morale", "1000"},
                {"max_cd_reduce_percent", "30"},
                {"cd_reduce_factor", "100"}};
    }
};

}  // namespace army_factory_testing
