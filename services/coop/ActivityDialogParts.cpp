/*
 * Draws the small pieces that the activity dialogs repeat and reads the players out of a reply.
 * The drawing helpers take raw pointers and skip null ones, so a caller can pass a field that was
 * not bound. A boss name or player record that fails to read is logged here and becomes an empty
 * name or a missing entry instead of an exception in the dialog.
 */
#include "services/coop/ActivityDialogParts.h"

#include <exception>

#include "cards/CardHeroModel.h"
#include "data/ZRResourcesHelper.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "player/ResUtils.h"
#include "services/coop/ActivityData.h"
#include "ui/alerts/AlertManager.h"

namespace activity_dialog_parts {

void SetShown(eng::Component* widget, bool shown) {
    // An unattached widget is skipped before owner() is called on it.
    if (widget && widget->attached()) widget->owner().set_active(shown);
}

void SetShown(eng::SceneObject* object, bool shown) {
    if (object) object->set_active(shown);
}

void SetText(eng::Text* text, const std::string& value) {
    if (text) text->set_text(value);
}

void SetActivityImage(eng::Image* image, const std::string& name) {
    if (!image) return;
    ZRResourcesHelper::LoadSpriteToImage(image, kAtlas, name);
    image->set_native_size();
}

void ShowPlayer(const Player* player, eng::RawImage* head, eng::Text* level, eng::Text* name) {
    if (!player) return;
    if (head) ZRResourcesHelper::LoadTextureToRawImage(head, ResUtils::CombineCardHeadPath(player->FaceID()));
    SetText(level, std::to_string(player->Level()));
    SetText(name, player->PlayerNickname());
}

void ShowAwards(eng::SceneObject* container, const AwardList& awards) {
    if (!container) return;
    // Items are added to whatever the container already holds; a caller that redraws has to clear
    // it first.
    for (const auto& award : awards)
        AwardResItemCtrl::Show(&container->transform(), award, true, nullptr, false, true, true, nullptr);
}

void Toast(const std::string& text) { AlertManager::ShowMini(text, kToastSeconds); }

std::string BossName(const std::shared_ptr<ActivityMapData>& map) {
    auto card = map ? map->ActivityMapBossCard() : nullptr;
    if (!card) return {};
    // An exception from name() ends in the same empty result as a missing card.
    try {
        return card->name();
    } catch (const std::exception& e) {
        eng::log::error("boss card: " + eng::exception_text(e));
        return {};
    }
}

std::map<std::string, std::shared_ptr<Player>> ReadPlayers(const eng::Json& reply) {
    std::map<std::string, std::shared_ptr<Player>> players;
    const eng::Json list = LogicUtils::TryGetListObject(reply, "playerInfoList");
    if (!list.is_array()) return players;
    for (const eng::Json& map : list) {
        // The try sits inside the loop so that one unreadable record does not cost the others.
        try {
            auto player = std::make_shared<Player>(PlayerModel(map));
            // A repeated id replaces the earlier player.
            players[player->PlayerID()] = player;
        } catch (const std::exception& e) {
            eng::log::error("playerInfoList: " + eng::exception_text(e));
        }
    }
    return players;
}

}  // namespace activity_dialog_parts
