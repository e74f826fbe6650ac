/*
 * Shared helpers that fill arena widgets from the module's picture cache, a deck, an award list
 * and the config table. A missing widget or container is skipped quietly, while a role id or
 * config value that cannot be read is logged and answered with an empty optional or 0. No state is
 * kept here between calls.
 */
#include "modes/arena/ArenaUi.h"

#include "cards/CardGroupModel.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/arena/ArenaModule.h"
#include "player/AwardResItemCtrl.h"
#include "ui/alerts/AlertManager.h"

namespace arena_ui {

std::shared_ptr<ArenaModule> Module() { return Modules::Get<ArenaModule>(); }

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetShown(eng::SceneObject* go, bool shown) {
    if (go) go->set_active(shown);
}

void Toast(int textId) { AlertManager::ShowMini(HotBehaviour::LANG(textId), 1.7f); }
void ToastText(const std::string& text) { AlertManager::ShowMini(text, 1.7f); }

std::optional<int32_t> RoleCardId(const std::string& roleId) {
    try {
        return eng::cs::parse_int32(roleId);
    } catch (const std::exception&) {
        eng::log::error("arena: role id \"" + roleId + "\" is no card id");
        return std::nullopt;
    }
}

// The result speaks for the cache, not the widget: a cached picture with a null `image` still
// returns true, and a false leaves the image's old texture in place.
bool ShowModelPicture(const eng::Ref<eng::RawImage>& image, int32_t cardId) {
    auto module = Module();
    if (!module) return false;
    const auto& pictures = module->CardModelTextureDic();
    auto it = pictures.find(cardId);
    if (it == pictures.end()) return false;
    if (image) {
        image->texture = eng::Ref<eng::Texture>(it->second.get());
        image->set_native_size();
    }
    return true;
}

void ShowDeckCards(eng::SceneObject* container, const CardGroupModel& deck, float scale, bool showStars) {
    if (!container) return;
    eng::Transform& parent = container->transform();
    LogicUtils::ClearAllOldContents(parent, true);
    for (const auto& hero : deck.Heros) {
        auto face = CardSmallCardCtrl::Show(&parent, hero, true, false, showStars, false);
        if (face && face->transform && scale != 0) face->transform->set_local_scale({scale, scale, scale});
    }
}

// Adds to what the container already holds. Unlike ShowDeckCards it clears nothing, so a refill
// needs the caller to empty the container first.
void ShowAwards(eng::SceneObject* container, const AwardData::List& awards) {
    if (!container) return;
    for (const auto& award : awards)
        AwardResItemCtrl::Show(&container->transform(), award, true, nullptr, false, true, true, nullptr);
}

std::optional<std::string> ConfigValue(const std::string& key) {
    ZRSqliteRowPtr row;
    try {
        // A throwing query leaves `row` null and so ends in the same empty result as a missing
        // row, after two log entries.
        row = ZRSqlite::inst().CacheQueryOne(kConfigTable, "key", key);
    } catch (const std::exception& e) {
        eng::log::error(std::string(kConfigTable) + ": " + e.what());
    }
    const std::string* value = row ? row->Find("value") : nullptr;
    if (!value) {
        eng::log::error(std::string(kConfigTable) + " has no value for " + key);
        return std::nullopt;
    }
    return *value;
}

// A stored 0 and a failed read look alike to the caller: "15" gives 15, while a missing key and
// "abc" both give 0. ConfigValue tells a missing value apart.
int32_t ConfigInt(const std::string& key) {
    std::optional<std::string> value = ConfigValue(key);
    if (!value) return 0;
    try {
        return eng::cs::parse_int32(*value);
    } catch (const std::exception&) {
        eng::log::error(std::string(kConfigTable) + " " + key + ": \"" + *value + "\" is no number");
        return 0;
    }
}

}  // namespace arena_ui
