#pragma once
// Card screen widget tests: the award item fixture (the card configuration
// against the real game server, a UI root and the stub templates of the
// card screens) with heroes of rarities 1 to 4 and three camp skills.
#include <functional>
#include <memory>
#include <string>

#include "cards/CardHeroModel.h"
#include "tests/player/award_items_fixture.h"

namespace card_testing {

class CardScreensTest : public AwardItemsTest {
protected:
    void Catalogue() override {
        AwardItemsTest::Catalogue();
        for (int r = 1; r <= 4; ++r)
            config.heroes.push_back(hero_db::WithCells(hero_db::Hero(std::to_string(1010 + r)),
                                                       {{"rarity", std::to_string(r)}}));
        // Two camp skills of country 1 (the heroes') around one of country 2;
        // the third has a single icon.
        config.camps = {Camp("1", "1", "feng_a;feng_b", "1;2", "201;202", "a0;a1"),
                        Camp("2", "2", "lin_a;lin_b", "1", "201", "b0"),
                        Camp("3", "1", "solo", "1", "201", "c0")};
    }
    static testing_support::Cells Camp(const std::string& id, const std::string& country, const std::string& img,
                                       const std::string& counts, const std::string& skills,
                                       const std::string& affects) {
        return {{"id", id},           {"name", "camp" + id},     {"img", img},
                {"triggerType", "2"}, {"triggerParams", country}, {"triggerCount", counts},
                {"passive_skill_mem_map", skills}, {"campaffectRange", "2"}, {"fightAddRatio", counts},
                {"triggerDesc", "cond" + id},     {"affectDesc", affects}};
    }
    // An owned-looking hero of country 1 (card 1010 + rarity).
    std::shared_ptr<CardHeroModel> Hero(const std::string& pcid, int level = 1, int star = 0, int rarity = 2) {
        eng::Json record = hero_db::Record(pcid, level, star);
        record["card_id"] = 1010 + rarity;
        return std::make_shared<CardHeroModel>(hero_db::Shared(std::move(record)), std::nullopt);
    }
    void WriteEffects() {
        for (const char* name : {"ef_ui_choukakapai_cheng_qian", "ef_ui_choukakapai_cheng_hou",
                                 "ef_ui_choukakapai_zi_qian"})
            testing_support::award_templates::WriteTemplate(
                device_root / "Resources", std::string("BuildOut/Art/EffectUI_q41/") + name + ".prefab",
                testing_support::award_templates::Plain(name));
    }
    // Names, active flags and sprites of an object and its descendants.
    static std::string Tree(const eng::SceneObject& go) {
        std::string out = go.name() + (go.active_self() ? "+" : "-");
        if (const auto* image = go.get<eng::Image>()) out += image->sprite ? "[" + image->sprite->name() + "]" : "[]";
        if (const auto* text = go.get<eng::Text>()) out += "'" + text->text + "'";
        out += "(";
        for (int i = 0; i < go.transform().child_count(); ++i) out += Tree(go.transform().child(i).owner()) + ",";
        return out + ")";
    }
};

}  // namespace card_testing
