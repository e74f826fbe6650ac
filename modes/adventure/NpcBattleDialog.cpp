/*
 * Drives the entry of an NPC battle from the detail request to the start of the fight. The detail
 * reply yields the enemy deck, its boss, the card strip and the costs, and ends in the derived
 * dialog's awards. The battle button picks a routine from the mode and asks the server; only a
 * state of 1 leads to the battle module. Either reply may outlive the dialog: the detail handler
 * drops a late one through a weak pointer, while the start handler works on copies. InitCommon has
 * to come before the detail reply, since the boss search reads its info.
 */
#include "modes/adventure/NpcBattleDialog.h"

#include <exception>
#include <utility>

#include "battle/BattleModule.h"
#include "cards/CardHooks.h"
#include "cards/CardGroupHelper.h"
#include "cards/CardGroupModel.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/layout_group.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "player/ResSimpleItem.h"
#include "sdk/TAListenFunc.h"
#include "services/SessionManagers.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/scroll/ScrollRectCtrl.h"

using BattleLogic::BattleMode;

namespace {

constexpr float kToastTime = 1.7f;
constexpr const char* kPreview = "previewResource";
constexpr const char* kModeTable = "t_battle_mode_config";

void Toast(const std::string& text) { AlertManager::ShowMini(text, kToastTime); }

void SetShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

eng::Transform* TransformOf(const eng::Ref<eng::SceneObject>& go) { return go ? &go->transform() : nullptr; }

// The map shown now; "" (logged) off a map, for the entries that name it.
std::string MapForEntry(const std::string& battleId) {
    auto map = TilemapDialog::Current_Map_ID();
    if (!map) eng::log::warning("battle " + battleId + ": started off a map, no current map id");
    return map.value_or("");
}

}  // namespace

void NpcBattleDialog::RegisterMembers(eng::rt::ClassBuilder<NpcBattleDialog>& c) {
    c.field("EnemyCardGroupAnchor", &NpcBattleDialog::EnemyCardGroupAnchor);
    c.field("bossAnchor", &NpcBattleDialog::bossAnchor);
    c.field("BossTip", &NpcBattleDialog::BossTip);
    c.field("Scroll", &NpcBattleDialog::Scroll);
    c.field("CostResAnchor", &NpcBattleDialog::CostResAnchor);
    c.field("CertainAwardAnchor", &NpcBattleDialog::CertainAwardAnchor);
    c.field("CommonAwardAnchor", &NpcBattleDialog::CommonAwardAnchor);
    c.field("CertainAwardDragPanelScrollCtrl", &NpcBattleDialog::CertainAwardDragPanelScrollCtrl);
    c.field("txtTip", &NpcBattleDialog::txtTip);
    c.field("SelectGroupBtn", &NpcBattleDialog::SelectGroupBtn);
    c.method("OnClickBattle", &NpcBattleDialog::OnClickBattle);
    c.method("OnClickClose", &NpcBattleDialog::OnClickClose);
    c.method("OnClickRule", &NpcBattleDialog::OnClickRule);
    c.method("OnClickSelectCorpsBtn", &NpcBattleDialog::OnClickSelectCorpsBtn);
}

// Reads battleId and battleMode, so both must be set before the call. A null info is tolerated
// later: OnDetail then looks for no boss.
void NpcBattleDialog::InitCommon() {
    info = Modules::BattleModule()->GetInfo(battleId);
    if (txtTip) txtTip->owner().set_active(battleMode == static_cast<int>(BattleMode::Cooperate));
    SetShown(SelectGroupBtn, false);
}

void NpcBattleDialog::SendDetail() {
    // A reply that comes after the dialog is gone is dropped here. The error handler uses nothing
    // of the dialog, so its toast appears even then.
    std::weak_ptr<NpcBattleDialog> self = std::static_pointer_cast<NpcBattleDialog>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kDetailCommand, {{"battleId", battleId}, {"playerLevel", Player::LocalPlayer().Level()}},
        [self](const eng::Json& reply) {
            if (auto d = self.lock()) d->OnDetail(reply);
        },
        [](const std::string& error) {
            Toast(error);
            eng::log::error(std::string(kDetailCommand) + ": " + error);
        });
}

void NpcBattleDialog::OnDetail(const eng::Json& reply) {
    // A deck that cannot be built leaves the strip without cards but does not stop the rest: costs
    // and awards are still shown.
    try {
        enemyDeck = CardGroupHelper::CreateMonsterCardGroup(battleId, Addition());
    } catch (const std::exception& e) {
        eng::log::error("battle " + battleId + ": no enemy deck: " + eng::exception_text(e));
        enemyDeck = nullptr;
    }
    if (enemyDeck && info) {
        // Goes from card id to formation position to monster. If the third id stands at position 5
        // and monster 5 is a boss, bossIndex becomes 2, an index into Pcids and not a position.
        // The first boss found wins; a further one is laid out as an ordinary card.
        for (size_t i = 0; i < enemyDeck->Pcids.size(); ++i) {
            const int* pos = enemyDeck->DicFormation.Find(enemyDeck->Pcids[i]);
            const auto* monster = pos ? info->monsters.Find(*pos) : nullptr;
            if (monster && *monster && (*monster)->boss) {
                isHaveBoss = true;
                bossIndex = static_cast<int>(i);
                break;
            }
        }
    }
    // Must follow the search above, as it reads isHaveBoss and bossIndex to choose the anchor of a
    // card.
    ShowEnemies();
    if (reply.is_object() && reply.contains("costRes")) {
        ShowCosts(AwardData::Parse(reply["costRes"], kPreview));
    } else {
        eng::log::warning(std::string(kDetailCommand) + ": no \"costRes\", no cost shown");
    }
    // Called even when the reply has no costs or is not an object, so an override has to check the
    // reply before reading it.
    OnDetailAwards(reply);
}

// Lays the boss under its own anchor and the other cards in the grid, then places the strip. It
// adds to what is there: another call would append the cards again and shift the strip by dy once
// more.
void NpcBattleDialog::ShowEnemies() {
    if (EnemyCardGroupAnchor) {
        EnemyCardGroupAnchor->transform().set_local_position({0, 0, 0});
        if (auto* grid = EnemyCardGroupAnchor->get<eng::GridLayoutGroup>()) grid->spacing = {40, 0};
    }
    if (enemyDeck) {
        // The click listeners below capture this pointer, which keeps the deck alive for the card
        // detail even if enemyDeck is replaced.
        auto deck = enemyDeck;
        // Pcids and Heros are read in parallel, the same index meaning the same card; the shorter
        // list ends the loop.
        for (size_t i = 0; i < deck->Pcids.size() && i < deck->Heros.size(); ++i) {
            const bool boss = isHaveBoss && static_cast<int>(i) == bossIndex;
            eng::Transform* parent = boss ? TransformOf(bossAnchor) : TransformOf(EnemyCardGroupAnchor);
            std::shared_ptr<UIWrapper::UIWrapper_AdvBattleCardItem> item;
            try {
                item = UIWrapper::UIWrapper_AdvBattleCardItem::CreateWrapper(parent);
            } catch (const std::exception& e) {
                eng::log::error(std::string("no enemy card item: ") + eng::exception_text(e));
                // Leaves the whole method, so the remaining cards and the placing of the strip are
                // skipped, while OnDetail goes on with the costs.
                return;
            }
            eng::Transform& t = item->gameObject->transform();
            if (boss) {
                t.set_local_position({0, -29, 0});
                SetShown(item->GO_boss, true);
                SetShown(BossTip, true);
                if (BossTip) BossTip->transform().set_as_first_sibling();
            } else {
                t.set_local_scale({0.9f, 0.9f, 0.9f});
                SetShown(item->GO_boss, false);
            }
            auto card = deck->Heros[i];
            if (CardSmallCardCtrl* face = item->card.get()) {
                face->Init(card, true, true, true, false);
                face->AddBtnListeners([card, deck](const std::string&) {
                    CardHooks::inst().showCardDetailInfo(card, deck);
                });
            }
        }
    }
    if (Scroll) {
        const ScrollPlace place = PlaceOfScroll(isHaveBoss);
        eng::Transform& t = Scroll->transform();
        eng::Vec3 p = t.local_position();
        p.x = place.x;
        p.y += place.dy;
        t.set_local_position(p);
    }
}

void NpcBattleDialog::ShowCosts(const AwardData::List& costs) {
    for (const auto& cost : costs)
        AwardResItemCtrl::Show(TransformOf(CostResAnchor), cost, true, nullptr, false, true, true, nullptr);
}

void NpcBattleDialog::ShowAwards(AwardData::List awards, eng::SceneObject* anchor, bool isShowCount,
                                 eng::SceneObject* scroll) {
    ShowAwardRows(std::move(awards), CommonAwardAnchor.get(), anchor, isShowCount, scroll);
}

// The list is taken by value because the common resources are removed from it between the two
// loops; the caller's list keeps them. That removal is what stops an award of the first row from
// appearing again in the second.
void NpcBattleDialog::ShowAwardRows(AwardData::List awards, eng::SceneObject* commonAnchor, eng::SceneObject* anchor,
                                    bool isShowCount, eng::SceneObject* scroll) {
    for (const auto& award : awards)
        if (award && AwardHelper::CheckCommonResID(award->ResType, award->ResId))
            CommonSimpleResItem::Show(commonAnchor ? &commonAnchor->transform() : nullptr, award);
    AwardHelper::RemoveAllCommonRes(awards);
    for (const auto& award : awards)
        AwardResItemCtrl::Show(anchor ? &anchor->transform() : nullptr, award, isShowCount, nullptr, false, true,
                               true, nullptr);
    // Comes last, since the content can be sized only once its items are in place.
    if (auto* ctrl = scroll ? scroll->get<ScrollRectCtrl>() : nullptr) ctrl->SetConnectSizeDelta();
}

// Maps the mode to a routine. A mode not named here starts as Normal, and so does Cooperate unless
// the player leads a full team. IsInTeam is tested first because the team controller is
// dereferenced right after it.
void NpcBattleDialog::OnClickBattle() {
    const auto mode = static_cast<BattleMode>(battleMode);
    Routine routine = Routine::Normal;
    if (mode == BattleMode::PK) {
        routine = Routine::PK;
    } else if (mode == BattleMode::BO5) {
        routine = Routine::BO5;
    } else if (mode == BattleMode::WorldBoss) {
        routine = Routine::WorldBoss;
    } else if (mode == BattleMode::Cooperate) {
        auto& teams = TeamManager::Instance();
        if (teams.IsInTeam() && teams.CurrenTeamCtrl()->IsTeamFull() && teams.LocalIsTeamLeader())
            routine = Routine::Cooperate;
    }
    Start(routine);
    // Follows the click and not the server's consent, so a start that is refused later is uploaded
    // too.
    TAListenFunc::UploadBattle(mode);
}

// Shows the loading mask, asks the server and enters the battle from the reply. The mask's id
// travels into both handlers, because a refusal, an entry and a failed request each have to hide
// it. The "Enter" behaviour runs before the answer is known.
void NpcBattleDialog::Start(Routine routine) {
    const std::string mask = AlertManager::ShowLoading();
    const std::string map = TilemapDialog::Current_Map_ID().value_or("");
    FunctionUnlockManager::Instance().CheckKillMapMonsterUnlockFunction(map, true, battleId, false, nullptr);
    if (behaviour) behaviour("Enter");
    // The answer may come after a view change has destroyed the dialog, so
    // it holds copies of what it needs.
    const bool toastsError = routine == Routine::PK || routine == Routine::BO5 || routine == Routine::WorldBoss;
    // The routines that toast a request error are also the ones whose entry takes the map. The
    // others do not ask for it, which spares them the warning that MapForEntry logs off a map.
    std::string entryMap;
    if (toastsError) entryMap = MapForEntry(battleId);
    // Addition, RefusedText and BeforeEntry are virtual and are called here, while the dialog
    // surely exists; the handler keeps only their results.
    auto onReply = [routine, mask, id = battleId, tile = tileId, entryMap, addition = Addition(),
                    refused = LANG(RefusedText()), before = BeforeEntry()](const eng::Json& reply) {
        bool allowed = false;
        try {
            // A reply that is no object, has no state or holds one that cannot be read as an
            // integer counts as a refusal, just like any value other than 1.
            allowed = reply.is_object() && reply.contains("state") &&
                      LogicUtils::TryGetInt(reply, "state") == 1;
        } catch (const std::exception&) {
            allowed = false;
        }
        if (!allowed) {
            AlertManager::HideLoading(mask);
            Toast(refused);
            return;
        }
        if (before) before();
        auto module = Modules::BattleModule();
        // The entries differ in what they take: the world boss gets no addition, Cooperate neither
        // map nor tile, and Normal the tile without the map.
        switch (routine) {
            case Routine::PK: module->EnterPKBattle(id, entryMap, tile, "0", addition); break;
            case Routine::BO5: module->EnterBO5Battle(id, entryMap, tile, "0", addition); break;
            case Routine::WorldBoss: module->EnterWorldBossBattle(id, entryMap, tile, "0"); break;
            case Routine::Cooperate: module->EnterCooperateBattle(id, addition); break;
            case Routine::Normal: module->EnterAdvBattle(id, tile, "0", addition); break;
        }
        AlertManager::HideLoading(mask);
    };
    RpcClient::inst()->RpcWait(kCheckCommand, {{"battleId", battleId}}, std::move(onReply),
                               [mask, toastsError](const std::string& error) {
                                   AlertManager::HideLoading(mask);
                                   eng::log::error(std::string(kCheckCommand) + ": " + error);
                                   // For Cooperate and Normal a failed request is only logged.
                                   if (toastsError) Toast(error);
                               });
}

// A mode without a configuration row gives a toast and no dialog; a row without a rule still opens
// the dialog, with an empty text.
void NpcBattleDialog::OnClickRule() {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(kModeTable, "mode", std::to_string(battleMode));
    if (!row) {
        Toast(LANG(120));
        return;
    }
    const std::string* rule = row->Find("rule");
    if (auto dialog = CommonRuleDialog::Show()) dialog->Init(LANG(121), rule ? *rule : "");
}

void NpcBattleDialog::OnClickClose() {
    // Told before the dialog is hidden, so the listener runs while it is still up.
    if (behaviour) behaviour("Close");
    HideDialog();
}
