#pragma once
// The deck editor's card views against the real game server: the card screen
// fixture with the unit assets of a knight hero (its model carries the render
// mode switcher), a 2D hero (card 1020), three AI schemes of which the troop
// offers "3,1", the collection templates, language texts "[N]", and a preset
// deck of owned cards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/collection/CardInfoCtrl.h"
#include "cards/collection/CorpScheme.h"
#include "cards/collection/CorpsInfoCtrl.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "engine/render_texture.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/render/ModelEffects.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "tests/support/deck_templates.h"
#include "tests/support/unit_fixture_builder.h"
#include "tests/support/dev_options.h"

namespace card_testing {

class DeckTest : public CardScreensTest {
protected:
    static constexpr const char* k2DPrefab = "BuildOut/Hero_2D/paper_hero.prefab";

    void Catalogue() override {
        CardScreensTest::Catalogue();
        using testing_support::UnitFixtureBuilder;
        auto flat = hero_db::WithCells(UnitFixtureBuilder::SoldierRow("9", "knight"), {{"hero_2d", "paper_hero"}});
        config.soldiers = {hero_db::WithCells(UnitFixtureBuilder::SoldierRow("4", "knight"),
                                              {{"scale_card_group", "2;2;2"}, {"pos_card_group", "-0.5"}}),
                           hero_db::WithCells(flat, {{"scale_card_group", "3;3;3"}, {"pos_card_group", "12"}})};
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1020"), {{"soldier_id_mem_map", "9"}}));
        config.pawns = {hero_db::WithCells(card_rows::Pawn("1"), {{"corps_skill_unlock_config", "0"},
                                                                  {"available_scheme_id", "3,1"},
                                                                  {"pawn_name", "spear"}})};
        // No level costs: the upgrade arrow reads the table.
        config.extra.push_back(testing_support::ConfigTable{"t_hero_grow", {"hero_level", "cost"}, {}});
        config.schemes = {{"1", "hold", "hold desc", "icon_hold"},
                          {"2", "rush", "rush desc", "icon_rush"},
                          {"3", "flank", "flank desc", "icon_flank"}};
    }
    void SetUp() override {
        CardScreensTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "[" + key + "]"; });
        const auto store = device_root / "Resources";
        testing_support::UnitFixtureBuilder units(store);
        units.Shared();
        units.Hero("knight", true);
        units.File(ShadowCtrl::kPlanarShadow, R"({"shader":"Unlit"})");
        testing_support::WriteDeckTemplates(store);
        // The illustration turned 30 degrees, as its template has it.
        const eng::Quat turn = eng::quat_from_euler({0, 30, 0});
        eng::Json paper{{"name", "paper_hero"},
                        {"transform", {{"position", {5, 5, 5}}, {"rotation", {turn.x, turn.y, turn.z, turn.w}}}},
                        {"components", eng::Json::array()},
                        {"children", eng::Json::array()}};
        units.File(k2DPrefab, eng::json::dump(eng::Json{{"format", "zr.template/1"}, {"root", paper}}));
        startTemporaries = eng::RenderTexture::live_temporary_count();
        log->clear();
    }

    // Every hero wears three pieces, as the card detail view a click opens
    // needs.
    void EquipEveryHero() {
        for (int i = 1; i <= 3; ++i)
            config.equips.push_back(hero_db::WithCells(card_rows::Equip(std::to_string(70 + i), i, "0", "0", "7"),
                                                       {{"atk_skill_mem_map", "0"}, {"passive_skill_mem_map", "0"}}));
        for (auto& hero : config.heroes) hero = hero_db::WithCells(hero, {{"default_equip_mem_map", "7"}});
        config.extra.push_back(testing_support::ConfigTable{"t_card_equip_update_rarity", {"rarity", "costResource"}, {}});
    }
    // An owned hero of the knight; card 1020 is the 2D one.
    std::shared_ptr<CardHeroModel> Own(const std::string& pcid, int cardId = 1012, int level = 1, int star = 0) {
        eng::Json record = hero_db::Record(pcid, level, star);
        record["card_id"] = cardId;
        auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(std::move(record)), std::nullopt);
        cards->AddCard(hero);
        return hero;
    }
    // The current preset deck holding these owned cards at positions 1...
    std::shared_ptr<CardGroupModel> Deck(const std::vector<std::string>& pcids, int num = 1) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = num;
        deck->SetIsCurrent(true);
        deck->OnCardEditSceneUpdate(pcids);
        CardGroupManager::inst().AddCardGroup(deck, CardGroupType::Preset);
        return deck;
    }
    // A slot of index `index` under the panel.
    std::shared_ptr<CorpsInfoCtrl> Slot(int index = 0) {
        auto slot = CorpsInfoCtrl::CreateCorpsInfo(&panel->transform(), index);
        EXPECT_TRUE(slot);
        return slot;
    }
    static std::shared_ptr<CardInfoModelCtrl> PanelOf(const std::shared_ptr<CorpsInfoCtrl>& slot) {
        auto view = slot ? slot->CardInfoCtrl.lock() : nullptr;
        return view ? view->cardInfoModelCtrl() : nullptr;
    }
    static std::shared_ptr<CardModelPictureCaptureCtrl> CaptureOf(const std::shared_ptr<CorpsInfoCtrl>& slot) {
        auto model = PanelOf(slot);
        return model ? model->_cardModelPictureCaptureCtrl : nullptr;
    }
    // The render mode the panel's model shows; -1 without a controller.
    static int Mode(const std::shared_ptr<CardInfoModelCtrl>& model) {
        return model && model->_modelRenderCtrl ? static_cast<int>(model->_modelRenderCtrl->rType()) : -1;
    }
    bool Warned(const std::string& text) const { return log->has(eng::LogLevel::Warning, text); }
    bool Toasted(const std::string& text) const { return log->has(eng::LogLevel::Info, text); }

    int startTemporaries = 0;
};

}  // namespace card_testing
