/*
 * Shows the world boss's introduction, awards, skills and remaining tries, and starts the fight.
 * Init loads the static configuration and asks the server for the count, whose reply fills
 * _hadTimes and the label later, when the dialog may already be gone. OnClickBattle is gated by
 * that count; StartBattle then asks the server for permission and enters through BattleModule only
 * on state 1. Callbacks that touch the dialog hold it weakly, while those of the start check carry
 * copies of the values they need.
 */
#include "battle/WorldBossBattleDialog.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "cards/CardGroupHelper.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/scroll/ScrollRectCtrl.h"

namespace {

constexpr float kWorldBossToastTime = 1.7f;

void WorldBossToast(const std::string& text) { AlertManager::ShowMini(text, kWorldBossToastTime); }

// The reference points either at the row's own cell or at the shared empty string, so the row must
// outlive its use. A missing row and a missing column look the same to the caller.
const std::string& WorldBossCell(const ZRSqliteRowPtr& row, const char* column) {
    static const std::string none;
    const std::string* cell = row ? row->Find(column) : nullptr;
    return cell ? *cell : none;
}

// stoi reads leading digits: "12x" gives 12. Empty text, text without a number and numbers beyond
// int give 0.
int WorldBossInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// The strings are given separately from the C++ names, so renaming a member does not change the
// name it is registered under.
void WorldBossBattleDialog::RegisterMembers(eng::rt::ClassBuilder<WorldBossBattleDialog>& c) {
    c.field("CertainAwardAnchor", &WorldBossBattleDialog::CertainAwardAnchor);
    c.field("SkillAnchor", &WorldBossBattleDialog::SkillAnchor);
    c.field("BossInfo", &WorldBossBattleDialog::BossInfo);
    c.field("TxtCardgroupName", &WorldBossBattleDialog::TxtCardgroupName);
    c.field("BattleTimesTip", &WorldBossBattleDialog::BattleTimesTip);
    c.field("CertainAwardDragPanelScrollCtrl", &WorldBossBattleDialog::CertainAwardDragPanelScrollCtrl);
    c.method("OnClickBattle", &WorldBossBattleDialog::OnClickBattle);
    c.method("OnClickClose", &WorldBossBattleDialog::OnClickClose);
    c.method("OnClickRule", &WorldBossBattleDialog::OnClickRule);
    c.method("OnClickShop", &WorldBossBattleDialog::OnClickShop);
    c.method("OnClickSelectCorpsBtn", &WorldBossBattleDialog::OnClickSelectCorpsBtn);
}

void WorldBossBattleDialog::Init(const std::string& id, int mode, const ZRSqliteRowPtr& battleInfo,
                                 const std::string& tile) {
    // Runs first because the steps below use battleId, which is not set in this class's Init.
    BaseBattleDialog::Init(id, mode, battleInfo, tile);
    LoadStaticConfig();
    ShowBossSkills();
    ShowDialog();
}

void WorldBossBattleDialog::LoadStaticConfig() {
    ZRSqliteRowPtr config = ZRSqlite::inst().CacheQueryOne("t_world_boss_config", "id", "1");
    // A missing row is logged but does not stop the dialog: the introduction stays empty and the
    // maximum becomes 0.
    if (!config) eng::log::error("t_world_boss_config has no row 1");
    if (BossInfo) BossInfo->text = WorldBossCell(config, "introduction");
    ShowAwards();

    // Weak, so that a pending request does not keep a closed dialog alive; the reply checks both
    // the object and its gameObject.
    std::weak_ptr<WorldBossBattleDialog> self = std::static_pointer_cast<WorldBossBattleDialog>(shared_from_this());
    const int maxTimes = WorldBossInt(WorldBossCell(config, "times"));
    RpcClient::inst()->RpcWait(
        kInfoCommand, {{"battleId", battleId}},
        [self, maxTimes](const eng::Json& reply) {
            auto d = self.lock();
            if (!d || !d->gameObject) return;
            d->_maxTimes = maxTimes;
            // Read through its text form; an unreadable count is none left.
            try {
                d->_hadTimes = LogicUtils::TryGetInt(reply, "hadCount");
            } catch (const std::exception&) {
                d->_hadTimes = 0;
            }
            // Only the shown number is limited: with a maximum of 3, a count of 5 shows 3 and -1
            // shows 0, while _hadTimes keeps the raw value. The inner max keeps the upper bound
            // from falling below 0, which std::clamp does not allow.
            const int shown = std::clamp(d->_hadTimes, 0, std::max(0, d->_maxTimes));
            if (d->BattleTimesTip) {
                // A format text that does not fit is logged and leaves the label as it was; the
                // count is already stored by then.
                try {
                    d->BattleTimesTip->text = CompositeFormat::Format(LANG(130), {std::to_string(shown), std::to_string(d->_maxTimes)});
                } catch (const std::exception& e) {
                    eng::log::error(eng::exception_text(e));
                }
            }
        },
        [](const std::string& error) {
            WorldBossToast(error);
            eng::log::error(std::string(kInfoCommand) + ": " + error);
        });
}

void WorldBossBattleDialog::ShowAwards() {
    eng::Transform* anchor = CertainAwardAnchor ? &CertainAwardAnchor->transform() : nullptr;
    for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_world_boss_award")) {
        auto award = AwardData::InitParseStr(WorldBossCell(row, "award"));
        // An award that does not parse is left out without a message, and the other rows still
        // show.
        if (!award) continue;
        // Icon and rarity come from columns of their own, not from the award text.
        award->ImgPath = WorldBossCell(row, "res_icon");
        award->Rarity = WorldBossInt(WorldBossCell(row, "res_rarity"));
        AwardResItemCtrl::Show(anchor, award, true, nullptr, false, true, true, nullptr);
    }
    auto* scroll = CertainAwardDragPanelScrollCtrl ? CertainAwardDragPanelScrollCtrl->get<ScrollRectCtrl>() : nullptr;
    if (scroll) scroll->SetConnectSizeDelta();
    // Without a scroll content the anchor's own rectangle supplies the width.
    eng::LayoutRect* content = scroll && scroll->content ? scroll->content.get()
                                                         : (CertainAwardAnchor ? CertainAwardAnchor->get<eng::LayoutRect>() : nullptr);
    if (content && CertainAwardAnchor) {
        const float width = content->size_delta().x;
        // Moves the anchor right by half of the excess: content 100 wider than the area gives x =
        // 50. Narrower content keeps its position.
        if (width > kAwardAreaWidth) CertainAwardAnchor->transform().set_local_position({(width - kAwardAreaWidth) * 0.5f, 0, 0});
    }
}

// Builds the monster deck of this battle and shows the skills of its first hero. Any failure is
// logged and only leaves the skill area empty, so Init still goes on to show the dialog.
void WorldBossBattleDialog::ShowBossSkills() {
    std::shared_ptr<CardGroupModel> deck;
    try {
        deck = CardGroupHelper::CreateMonsterCardGroup(battleId, std::nullopt);
    } catch (const std::exception& e) {
        eng::log::error("battle " + battleId + ": no boss deck: " + eng::exception_text(e));
    }
    // Also catches the null deck left by the exception above, so such a failure logs two messages.
    if (!deck || deck->Heros.empty() || !deck->Heros.front()) {
        eng::log::error("battle " + battleId + ": the boss deck has no hero");
        return;
    }
    auto boss = deck->Heros.front();
    eng::Transform* anchor = SkillAnchor ? &SkillAnchor->transform() : nullptr;
    std::weak_ptr<WorldBossBattleDialog> self = std::static_pointer_cast<WorldBossBattleDialog>(shared_from_this());
    // Captures by reference, which holds because it is only called within this method; the click
    // handler outlives it and therefore copies the weak pointer.
    auto add = [&](const std::shared_ptr<SkillInfo>& skill) {
        auto item = CardDetailSkillInfoItemCtrl::Show(anchor, boss, nullptr, skill, 0, true, false,
                                                      [self](CardDetailSkillInfoItemCtrl& clicked) {
                                                          if (auto d = self.lock()) d->OnBossSkillClick(clicked);
                                                      });
        if (item && item->gameObject) item->gameObject->transform().set_local_rotation(eng::Quat::identity());
    };
    // Active skills are added before the passive ones; either list may be null.
    if (boss->Skills)
        for (const auto& skill : *boss->Skills) add(skill);
    if (boss->PassiveSkills)
        for (const auto& [id, skill] : *boss->PassiveSkills) add(skill);
}

void WorldBossBattleDialog::OnBossSkillClick(CardDetailSkillInfoItemCtrl& item) {
    auto popup = CardDetailSkillDescDiolagCtrl::Show(item.CurSkillInfo());
    if (!popup) return;
    eng::LayoutRect* anchor = item.gameObject ? item.gameObject->get<eng::LayoutRect>() : nullptr;
    UIUtils::ShowPopup(popup, anchor, UGUISide::Top);
}

// Without a try left nothing is sent. Otherwise the check request goes out first and the challenge
// report follows at once, without waiting for the check's answer.
void WorldBossBattleDialog::OnClickBattle() {
    if (_hadTimes < 1) {
        WorldBossToast(LANG(131));
        return;
    }
    StartBattle();
    // Spent whatever the check answers: the server keeps the count.
    RpcClient::inst()->RpcWithoutBack(kChallengeCommand, eng::Json());
}

void WorldBossBattleDialog::StartBattle() {
    // The id of this loading mask goes into both callbacks, since each outcome has to take down
    // the mask it belongs to.
    const std::string mask = AlertManager::ShowLoading();
    // Read before the request, so the battle gets the map the player was on at the click; without
    // a map it is empty text.
    const std::string map = TilemapDialog::Current_Map_ID().value_or("");
    BattleHooks::checkKillMapMonsterUnlockFunction(map, true, battleId, false, nullptr);
    if (behaviour) behaviour("Enter");
    // The answer may come after the battle's view change has destroyed the dialog.
    RpcClient::inst()->RpcWait(
        kCheckCommand, {{"battleId", battleId}},
        [mask, id = battleId, map, tile = tileId](const eng::Json& reply) {
            // Stays 0 when the reply is no object, lacks the field or holds an unreadable one, so
            // all of these count as a refusal.
            int state = 0;
            try {
                if (reply.is_object() && reply.contains("state")) state = LogicUtils::TryGetInt(reply, "state");
            } catch (const std::exception&) {
                state = 0;
            }
            if (state == 1) {
                Modules::BattleModule()->EnterWorldBossBattle(id, map, tile, "0");
            } else {
                // Qualified with the class because the callback captures no `this`.
                WorldBossToast(HotBehaviour::LANG(132));
            }
            AlertManager::HideLoading(mask);
        },
        [mask](const std::string& error) {
            AlertManager::HideLoading(mask);
            eng::log::error(std::string(kCheckCommand) + ": " + error);
            WorldBossToast(error);
        });
}

void WorldBossBattleDialog::OnClickClose() {
    if (behaviour) behaviour("Close");
    HideDialog();
}

// The rule text is looked up by the dialog's battle mode; a mode without a row gets a toast
// instead of an empty rule dialog.
void WorldBossBattleDialog::OnClickRule() {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_battle_mode_config", "mode", std::to_string(battleMode));
    if (!row) {
        WorldBossToast(LANG(120));
        return;
    }
    if (auto dialog = CommonRuleDialog::Show()) dialog->Init(LANG(121), WorldBossCell(row, "rule"));
}

void WorldBossBattleDialog::OnClickShop() { UIRoot::Forward("Shop", eng::Json{{"shopId", "4"}}); }
