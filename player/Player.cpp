/*
 * Holds the one local Player and keeps its record current, either by replacing it outright or by
 * asking the server and refreshing it in place. After a refresh that reports a new level the order
 * is fixed: award dialog, OnPlayerLevelUp, function unlocks, red dot check, and OnPlayerDataUpdate
 * last. The record is already the new one when either event is raised.
 */
#include "player/Player.h"

#include <algorithm>
#include <optional>

#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "player/AdvPlayerData.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/PlayerUpgradeAwardDialogCtrl.h"
#include "player/PlayerHooks.h"
#include "services/reddot/RedDotManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"

namespace {

// Tag keeps this slot apart from other resettable statics of the same type. It is returned by
// reference so that InitLocalPlayer can fill it.
std::shared_ptr<Player>& Local() {
    struct Tag;
    return eng::reset_static<std::shared_ptr<Player>, Tag>();
}

// Turns the parser's exception into an empty result, so a malformed id costs the caller one row
// and not the whole walk.
std::optional<int64_t> IdNumber(const std::string& id) {
    try {
        return eng::cs::parse_int64(id);
    } catch (const eng::Exception&) {
        return std::nullopt;
    }
}

}  // namespace

Player& Player::ForceGetLocalPlayer() {
    if (!Local()) InitLocalPlayer(PlayerModel());
    return *Local();
}

void Player::InitLocalPlayer(PlayerModel model) {
    auto& local = Local();
    if (local) local->_model = std::move(model);
    else local = std::make_shared<Player>(std::move(model));
}

void Player::Clear() {
    _model.UserID.clear();
    _model.PlayerID.clear();
}

void Player::UpdatePlayerData(std::function<void()> success, std::function<void(const std::string&)> failure) {
    // _self is a shared cell holding the player's address and is owned by the player alone, so
    // lock fails once the player is destroyed.
    std::weak_ptr<Player*> weak = _self;
    auto alive = [weak]() -> Player* {
        auto self = weak.lock();
        return self ? *self : nullptr;
    };
    const eng::Json args{{"curPlayerLv", _model.Level}};
    RpcClient::inst()->RpcWait(
        "main.logic_player_information.on_updatePlayerInfo", args,
        ZRCallBackobject([alive, success](const eng::Json& rst) {
            if (Player* self = alive()) self->OnUpdateReply(rst, success);
        }),
        ZRCallBackString([alive, failure](const std::string& error) {
            if (!alive()) return;
            AlertManager::ShowMini(error, 1.7f);
            eng::log::error("更新失败！");
            if (failure) failure(error);
        }));
}

void Player::OnUpdateReply(eng::Json rst, const std::function<void()>& success) {
    const eng::Json playerInfo = rst.is_object() && rst.contains("playerInfo") ? rst["playerInfo"] : eng::Json();
    if (!rst.is_object() || !rst.contains("levelChanged"))
        throw eng::KeyNotFoundError("The given key 'levelChanged' was not present in the dictionary.");
    const bool levelChanged = eng::cs::parse_bool(ZRJson::ToText(rst["levelChanged"]));
    // Without a record nothing changes: no event is raised and success is not called, even when
    // levelChanged is true.
    if (playerInfo.is_null()) {
        eng::log::warning("没有获取到数据");
        return;
    }
    // Must come before the level-up steps, because the dialog and UnlockLevelFunctions read the
    // new Level from the model.
    _model.RefreshPlayerModel(playerInfo);
    if (levelChanged) {
        // In a battle or under the sweep dialog no award dialog opens, but the level-up event and
        // the unlocks still follow.
        if (!UIUtils::IsBattleScene() && !PlayerHooks::inst().sweepDialogShown()) {
            static const eng::Json none;
            const eng::Json& award = rst.is_object() && rst.contains("upgradeAward") ? rst["upgradeAward"] : none;
            const AwardData::List awards = AwardData::Parse(award, ResourceOperationKey::ADD);
            if (auto dialog = PlayerUpgradeAwardDialogCtrl::Show(_model.Level, awards))
                rst[PlayerUpgradeAwardDialogCtrl::kReplyKey] = dialog->dialogId();
        }
        OnPlayerLevelUp.Invoke(rst);
        UnlockLevelFunctions();
        RedDotManager::teamedit().Check();
    }
    OnPlayerDataUpdate.Invoke();
    if (success) success();
}

void Player::UnlockLevelFunctions() const {
    PlayerHooks& hooks = PlayerHooks::inst();
    const auto table = hooks.conditionRows();
    if (!table) return;
    // The ids that exist, not every step up to a level the server sent: a bad
    // level must not walk two billion ids.
    const int64_t last = 10000 + int64_t{_model.Level};
    std::vector<std::pair<int64_t, std::shared_ptr<const config_t_condition>>> rows;
    const std::vector<int> met = hooks.levelConditionsMet();
    for (const auto& row : *table->GetAll()) {
        const std::optional<int64_t> id = IdNumber(row->id);
        // Level 30 makes last 10030, so ids 10001 to 10030 pass. The sum is 64-bit, so a huge
        // level cannot overflow it.
        if (!id || *id < 10001 || *id > last) continue;
        if (std::find(met.begin(), met.end(), *id) != met.end()) continue;
        rows.emplace_back(*id, row);
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, row] : rows) {
        const std::string param = row->param;
        hooks.checkCondition([param](bool) { PlayerHooks::inst().unlockFunctionByTask(param); }, row->id);
    }
}

void Player::UpdatePlayerData(const eng::Json& netData) {
    // The old record is dropped whole, unlike the refresh in OnUpdateReply, which updates the
    // existing one.
    _model = PlayerModel(netData);
    if (!OnPlayerDataUpdate.empty()) OnPlayerDataUpdate.Invoke();
}
