#pragma once
// Award widget tests: the card fixture against the real game server with a
// small resource catalogue (gold, two skill books, an equipment material,
// hero 1001's debris), three forward rows, the resource records and the local
// player "p-1", and a UI root as the game builds it with the stub templates
// of the item widgets and fixture atlases that answer any sprite name.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/asset.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_driver.h"
#include "player/ResourceData.h"
#include "tests/cards/card_module_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/cave_campsite.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/ui_root.h"

namespace card_testing {

inline const char* const kGetPlayerRes = "main.logic_res.on_getPlayerRes";

class AwardItemsTest : public OwnedCardsTest {
protected:
    void SetUp() override {
        OwnedCardsTest::SetUp();
        const auto store = device_root / "Resources";
        testing_support::WriteAwardTemplates(store);
        testing_support::WriteCardScreenTemplates(store);
        panel = testing_support::StartUiRoot(store).panel;

        Catalogue();
        Open();
        UtilResManager::InitResManager();
        Player::InitLocalPlayer(PlayerModel(PlayerMap("p-1")));
        log->clear();
    }

    // The configuration rows of the resources; fixtures add theirs.
    virtual void Catalogue() {
        // t_resourece_info: r_type, r_id, rarity, name, desc, img, forward.
        resourceRows = {{"5", "2", "1", "gold", "gold desc", "gold_big;gold_small", "101,102,103"},
                        {"7", "3", "2", "book", "book desc", "book_big;book_small", "900"},
                        {"8", "7", "3", "iron", "iron desc", "iron_big;iron_small", ""},
                        {"7", "9", "1", "long", std::string(90, 'x'), "a;b", ""}};
        // Hero 1001's debris: 30 make a card, rarity 4.
        debrisRows = {{"1001", "c1001", "debris", "debris desc", "101", "fd", "30", "4", "1", "2", "0"}};
        // The endless cave's view, which the presence cases stand on, enters at its campsite.
        for (auto& table : testing_support::cave_campsite::Tables()) config.extra.push_back(std::move(table));
        config.extra.push_back(testing_support::ConfigTable{
            "t_resourece_forward",
            {"id", "forward_type", "params", "forward_desc", "forward_title", "unlock_condition"},
            {{"101", "Shop", "", "d1", "t1", ""}, {"102", "Shop", "", "d2", "t2", ""}, {"103", "Shop", "", "d3", "t3", ""}}});
    }
    // The player's row of a resource.
    void Own(int type, int id, int64_t num) {
        Modules::Get<ResourceModule>()->ProcessDefaultRespond(
            {{"t_player_resource",
              {{{"player_id", "p-1"}, {"r_type", type}, {"r_id", id}, {"r_num", num}, {"r_num_max", 0}, {"s_param", ""}}}}});
    }
    static bool Asked(const std::string& atlas, const std::string& sprite) {
        for (const auto& r : eng::asset_requests().sprites)
            if (r.atlas == atlas && r.sprite == sprite) return true;
        return false;
    }
    static bool TextureAsked(const std::string& part) {
        for (const auto& t : eng::asset_requests().textures)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    static std::string SpriteOf(const eng::Ref<eng::Image>& image) {
        return image && image->sprite ? image->sprite->name() : std::string();
    }
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    template <class C>
    static bool Shown(const eng::Ref<C>& c) {
        return c && c->owner().active_self();
    }
    // The experience bar's level-up effect: one particle system of 0.2 s that
    // plays each time it becomes active.
    void builtin_effect() {
        testing_support::award_templates::WriteTemplate(
            device_root / "Resources", "BuildOut/Art/EffectUI_q41/ef_ui_shengj_01.prefab",
            testing_support::award_templates::Node(
                "ef_ui_shengj_01", {{{"type", "ParticleSystem"}, {"duration", 0.2}, {"play_on_awake", true}}}));
    }
    // Clicks the object through the event system.
    void Click(const eng::SceneObject& go) {
        eng::ui::PointerDriver driver([this] { step(1, 0.02f); });
        driver.click(eng::ui::screen_point_of(go));
    }

    eng::Ref<eng::SceneObject> panel;
};

}  // namespace card_testing
