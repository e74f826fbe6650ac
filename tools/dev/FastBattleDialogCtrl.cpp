/*
 * Turns a typed battle id into a running battle. Awake wires the template's buttons, OnBtnClickOk
 * looks the id up in t_adv_battle_info, and EnterBattle picks the BattleModule call that suits the
 * row's mode. The two fixed buttons skip both the input and the table and call the module
 * directly. Creating the dialog does not show its background: GetInstance only adds it, and Show
 * is a separate call.
 */
#include "tools/dev/FastBattleDialogCtrl.h"

#include "battle/BattleModule.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/BattleMode.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "services/team/TeamManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/WireClick.h"

namespace {
// Last argument of the module's Enter calls: battles started from a typed id pass this one, the
// two fixed buttons pass kFastBattleFixedFlag.
constexpr const char* kFastBattleTestFlag = "1";
constexpr const char* kFastBattleFixedFlag = "0";
constexpr const char* kFastBattleFixedId = "10002";
constexpr const char* kFastBattleFixedMap = "101";
}  // namespace

void FastBattleDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<FastBattleDialogCtrl>& c) {
    c.field("BlurBG", &FastBattleDialogCtrl::BlurBG);
    c.field("InputUI", &FastBattleDialogCtrl::InputUI);
    c.method("OnBtnClickOk", &FastBattleDialogCtrl::OnBtnClickOk);
    c.method("OnBtnClickNo", &FastBattleDialogCtrl::OnBtnClickNo);
    c.method("OnClickTestPKBattle", &FastBattleDialogCtrl::OnClickTestPKBattle);
    c.method("OnClickTestBO5Battle", &FastBattleDialogCtrl::OnClickTestBO5Battle);
    c.static_method("GetInstance", &FastBattleDialogCtrl::GetInstance);
}

std::shared_ptr<FastBattleDialogCtrl> FastBattleDialogCtrl::GetInstance() {
    return LogicUtils::AddHotChild<FastBattleDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
}

// The base class wakes first. Buttons are then found by their names directly through the dialog's
// transform, and a name the template lacks is skipped, leaving the others working.
void FastBattleDialogCtrl::Awake() {
    HotBaseDialog::Awake();
    if (!gameObject) return;
    auto self = std::static_pointer_cast<FastBattleDialogCtrl>(shared_from_this());
    const std::pair<const char*, void (FastBattleDialogCtrl::*)()> buttons[] = {
        {"BtnOk", &FastBattleDialogCtrl::OnBtnClickOk},
        {"BtnNo", &FastBattleDialogCtrl::OnBtnClickNo},
        {"BtnTestPK", &FastBattleDialogCtrl::OnClickTestPKBattle},
        {"BtnTestBO5", &FastBattleDialogCtrl::OnClickTestBO5Battle},
    };
    for (const auto& [name, handler] : buttons)
        if (eng::Transform* t = gameObject->transform().find(name)) WireClick(t->owner().get<eng::Button>(), self, handler);
}

// Both references are handed over as raw pointers, and an unassigned BlurBG is passed on as null;
// only a lost gameObject stops the call.
void FastBattleDialogCtrl::Show() {
    eng::log::info("FastBattleDialog");
    if (!gameObject) return;
    EffectUtils::ShowBlurEffect(gameObject.get(), BlurBG.get());
    gameObject->transform().set_as_last_sibling();
}

// Each check ends the click with the dialog still open, so the id can be corrected: an empty
// input, an id without a row, and a row whose mode is no number. Only after EnterBattle has been
// called is the dialog hidden.
void FastBattleDialogCtrl::OnBtnClickOk() {
    const std::string battleId = InputUI ? InputUI->text() : std::string();
    if (battleId.empty()) {
        AlertManager::ShowMini(LANG(434));
        return;
    }
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_info", "id", battleId);
    if (!row) {
        eng::log::error("没有找到战斗,battleId:" + battleId);
        return;
    }
    int mode = 0;
    // parse_int32 throws on text it can't read as a 32-bit number; caught here, a bad
    // configuration row costs a log line rather than an exception leaving the click handler.
    try {
        mode = eng::cs::parse_int32((*row)["battleMode"]);
    } catch (const std::exception&) {
        eng::log::error("battle " + battleId + " has no numeric battleMode");
        return;
    }
    EnterBattle(mode, battleId, (*row)["mapId"]);
    if (gameObject) gameObject->set_active(false);
}

void FastBattleDialogCtrl::OnBtnClickNo() {
    if (gameObject) gameObject->set_active(false);
}

// PK, BO5 and WorldBoss have their own entry calls and return from the switch. Every other mode,
// including numbers the enum doesn't know, breaks out of it and starts as an adventure battle,
// which takes no map id.
void FastBattleDialogCtrl::EnterBattle(int battleMode, const std::string& battleId, const std::string& mapId) {
    using BattleLogic::BattleMode;
    auto module = Modules::BattleModule();
    if (!module) return;
    switch (static_cast<BattleMode>(battleMode)) {
        case BattleMode::PK: module->EnterPKBattle(battleId, mapId, "", kFastBattleTestFlag); return;
        case BattleMode::BO5: module->EnterBO5Battle(battleId, mapId, "", kFastBattleTestFlag); return;
        case BattleMode::WorldBoss: module->EnterWorldBossBattle(battleId, mapId, "", kFastBattleTestFlag); return;
        // A cooperative battle is refused with a message when the player's team is full; without a
        // team, or with room in it, it goes on as an adventure battle.
        case BattleMode::Cooperate: {
            const TeamManager& teams = TeamManager::Instance();
            if (teams.IsInTeam() && teams.CurrenTeamCtrl()->IsTeamFull()) {
                AlertManager::ShowMini(LANG(435));
                return;
            }
            break;
        }
        default: break;
    }
    module->EnterAdvBattle(battleId, "", kFastBattleTestFlag);
}

// Works with an empty input, since id and map are constants, and unlike OnBtnClickOk leaves the
// dialog open.
void FastBattleDialogCtrl::OnClickTestPKBattle() {
    if (auto module = Modules::BattleModule())
        module->EnterPKBattle(kFastBattleFixedId, kFastBattleFixedMap, "", kFastBattleFixedFlag);
}

void FastBattleDialogCtrl::OnClickTestBO5Battle() {
    if (auto module = Modules::BattleModule())
        module->EnterBO5Battle(kFastBattleFixedId, kFastBattleFixedMap, "", kFastBattleFixedFlag);
}
