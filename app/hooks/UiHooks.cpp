/*
 * Gives the dialogs, the UI root, the UI utilities and the tip boxes the functions through which
 * they reach battle, map, card, buff and adventure code. Each function looks up its module, camera
 * or dialog when it is called, so registering fetches no module and creates no dialog. A hook has
 * to be set before the UI code that calls it runs.
 */
#include "app/hooks/UiHooks.h"

#include <tuple>
#include <type_traits>

#include "battle/BaseBattleDialog.h"
#include "battle/BattleDialogs.h"
#include "cards/CardModule.h"
#include "flow/ConditionModule.h"
#include "flow/FlowDialogs.h"
#include "flow/MultiOptionsDialog.h"
#include "framework/Modules.h"
#include "modes/CollectionDialogs.h"
#include "modes/ModeDialogs.h"
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"
#include "modes/adventure/AdventureView.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "player/BuffModule.h"
#include "services/social/chat/ChatDialog.h"
#include "services/missions/MissionDialog.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "ui/Dialogs.h"
#include "ui/alerts/TipBoxes.h"
#include "ui/core/UIDialog.h"
#include "ui/effects/CloudAnimDialog.h"
#include "ui/effects/FlyEffectController.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

void RegisterUiHooks() {
    // Tuple elements are visited in order, so creation and disposal follow the member order.
    Dialogs::hooks().create.Set([](Dialogs::Set& members) {
        // The fold builds one dialog per tuple member; decay_t strips the reference from the
        // member's type so that element_type names the dialog class.
        std::apply([](auto&... member) {
            ((member = UIDialog::CreateDialog<typename std::decay_t<decltype(member)>::element_type>()), ...);
        }, members);
    });
    Dialogs::hooks().dispose.Set([](Dialogs::Set& members) {
        // An empty member is skipped; the void() arm gives both sides of the conditional the same
        // type.
        std::apply([](auto&... member) { ((member ? member->Dispose() : void()), ...); }, members);
    });

    // The banner dialogs that a tap anywhere closes.
    UIDialog::hasClickArea().Set([](const eng::rt::TypeInfo& type) {
        // Types are compared by address, so a class derived from one of these three does not
        // match.
        return &type == &BossWarningDialog::StaticClass() || &type == &CarnetDialog::StaticClass() ||
               &type == &BattleSummonDialog::StaticClass();
    });

    auto& root = UIRoot::hooks();
    root.checkCondition.Set([](std::function<void(bool)> result, const std::string& rule,
                               const std::vector<std::string>& params) {
        Modules::Get<ConditionModule>()->Check(result, rule, params);
    });
    root.jumpToAdvMapTile.Set(&AdventureView::JumpToAdvMapTile);
    root.showTrainPointLevels.Set([](const std::string& id) { AdvTrainPointLevelSelectDialogCtrl::Show(id); });
    root.showBattleDialog.Set([](const std::string& battleId) { BaseBattleDialog::Show(battleId, "", ""); });
    root.mapCamera.Set([]() -> const eng::Camera* {
        ZRTMCamera* cam = ZRTileMapEngine::camera();
        // Null unless a map and its camera both exist; the UIUtils hook below asks only for the
        // camera.
        return ZRTileMapEngine::map() && cam ? cam->tmCamera() : nullptr;
    });
    UIUtils::mapCamera().Set([]() -> eng::Camera* {
        ZRTMCamera* cam = ZRTileMapEngine::camera();
        return cam ? cam->tmCamera() : nullptr;
    });

    tipbox::hooks().cardAttributes.Set([] {
        auto cards = Modules::Get<CardModule>();
        return cards ? cards->cache_t_card_attribute() : nullptr;
    });
    tipbox::hooks().areaBuffValue.Set([](int attribute) -> std::optional<float> {
        auto buffs = Modules::Get<BuffModule>();
        // Without the buff module the answer is an empty optional, which stays distinct from a
        // buff value of zero.
        if (!buffs) return std::nullopt;
        return buffs->GetAreaBuffValue(attribute, CardFaction::Army1);
    });
}
