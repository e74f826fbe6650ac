#pragma once
// What the arena dialogs share: texts and toasts, the model pictures of the
// module's cache, deck and award faces, the t_arena_config values and the
// model-picture listener that holds its dialog weakly.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/delegate.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/BattleEvent.h"
#include "framework/HotBehaviour.h"
#include "player/AwardData.h"

class ArenaModule;
class CardGroupModel;

namespace arena_ui {

inline constexpr const char* kConfigTable = "t_arena_config";

std::shared_ptr<ArenaModule> Module();
void SetText(const eng::Ref<eng::Text>& text, const std::string& value);
void SetShown(eng::SceneObject* go, bool shown);
template <class C>
void SetShown(const eng::Ref<C>& c, bool shown) {
    if constexpr (std::is_same_v<C, eng::SceneObject>) SetShown(c.get(), shown);
    else SetShown(c ? &c->owner() : nullptr, shown);
}
// A 1.7 s toast of language text `textId`, or of a text as it stands.
void Toast(int textId);
void ToastText(const std::string& text);
// A role id text as a card id; none, logged, when it is no 32-bit number.
std::optional<int32_t> RoleCardId(const std::string& roleId);
// The cached model picture of `cardId` into `image` at its native size;
// false when the cache has none.
bool ShowModelPicture(const eng::Ref<eng::RawImage>& image, int32_t cardId);
// Empties `container` at once, then one small face per hero in deck order
// (level shown; stars when asked), scaled by `scale` unless it is 0.
void ShowDeckCards(eng::SceneObject* container, const CardGroupModel& deck, float scale, bool showStars);
// One award face per award: count shown, no click, no rarity, not greyed.
void ShowAwards(eng::SceneObject* container, const AwardData::List& awards);
// The "value" cell of the t_arena_config row `key`; none, logged, without one.
std::optional<std::string> ConfigValue(const std::string& key);
// The value as a 32-bit number; 0, logged, when it does not read.
int32_t ConfigInt(const std::string& key);

// A listener of the module's picture event that calls
// `Self::OnCardModelRenderFinished` while the script lives; equal for one
// script, so it can be removed again.
template <class Self>
typename BattleLogic::Event<int32_t>::Handler PictureListener(const std::shared_ptr<Self>& self) {
    using Handler = typename BattleLogic::Event<int32_t>::Handler;
    std::weak_ptr<Self> weak = self;
    return Handler::with_identity(
        self.get(), Handler::method_key(&Self::OnCardModelRenderFinished),
        [weak](int32_t cardId) {
            if (auto s = weak.lock(); s && !IsNone(s)) s->OnCardModelRenderFinished(cardId);
        },
        "OnCardModelRenderFinished");
}

}  // namespace arena_ui
