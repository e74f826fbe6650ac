/*
 * Opens the versus screen and starts the battle behind it. Create adds the template under a
 * parent, records the screen in Inst and hands the match data on. The handler keeps its own copy
 * of that data, then starts the players, the card roster and last the display, each step depending
 * on the one before. A step that raises ends the sequence through TryProcess. Close undoes what
 * Create did, and the head banner is hidden while the screen is enabled.
 */
#include "battle/setup/MatchScene.h"

#include "battle/BattleModule.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "cards/BattleInfo.h"
#include "battle/view/VSCardItemCtrl.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/MonsterInfo.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/HeadManager.h"
#include "player/Player.h"

using namespace BattleLogic;

namespace {
struct OpenScene {
    std::shared_ptr<MatchScene> scene;
};
}  // namespace

std::shared_ptr<MatchScene>& MatchScene::Inst() { return eng::reset_static<OpenScene>().scene; }

std::shared_ptr<MatchScene> MatchScene::Create(const FinishMatchData& matchData, eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kPath);
    if (!go) return nullptr;
    auto scene = HotGameObjectExt::RequireHotComponent<MatchScene>(*go);
    // Recorded before the handler runs, so code reached from the guarded steps already finds this
    // screen through Inst.
    Inst() = scene;
    scene->HandlerOnMatchSuccuss(matchData);
    return scene;
}

void MatchScene::HandlerOnMatchSuccuss(const FinishMatchData& matchData) {
    RpcClient::inst()->RpcWithoutBack(kEnterBattle, eng::Json());
    // A copy of the caller's data, held by the member for ShowVsUI and by this local for as long
    // as the steps run, even if one of them closes the screen.
    auto data = std::make_shared<FinishMatchData>(matchData);
    _finishMatchData = data;
    _battleID = data->battleId.value_or("");
    _battleMode = data->battleMode;
    _PVEServiceId = data->PVEServiceId;
    // A failed step has cleared the battle and closed this screen: nothing after it runs.
    if (!TryProcess([&] { BPlayerManager::Inst()->Startup(data->mainPid, data->lstPlayerDatas); }, kPlayersStep))
        return;
    if (!TryProcess([&] { BattleCardManager::Inst().Startup(data->battleMode, data->dicBattleCards,
                                                             data->battleParamDic); },
                    kRosterStep))
        return;
    ShowVsUI();
}

bool MatchScene::TryProcess(const std::function<void()>& method, int errCode) {
    // Set only after the method has returned, so a step that raises part-way leaves it false and
    // the handler stops.
    bool done = false;
    BFUtils::TryProcess(
        [&] {
            method();
            done = true;
        },
        errCode);
    return done;
}

namespace {
bool BossByDefinition(BattleMode mode) {
    return mode == BattleMode::Adventure || mode == BattleMode::PK || mode == BattleMode::BO5 ||
           mode == BattleMode::WorldBoss;
}
}  // namespace

void MatchScene::ShowVsUI(std::function<void()> onComplete) {
    if (!_finishMatchData) return;
    // The method is public and can run again on the stored data, so cards from an earlier call go
    // first.
    ClearCards();
    const FinishMatchData& data = *_finishMatchData;
    if (_battleMode == BattleMode::Cooperate || _battleMode == BattleMode::Activity) {
        ShowPlayerCards(data, LANG(880), LANG(881));
    } else {
        const std::string& me = Player::LocalPlayer().PlayerID();
        for (const auto& player : data.lstPlayerDatas) {
            if (!player) continue;
            // The local player's name goes on the blue label and any other player's on the red
            // one; with several others, the last in the list stays.
            eng::Ref<eng::Text>& label = player->PID() == me ? BlueTeamName : RedTeamName;
            if (label) label->set_text(player->Nickname());
        }
        // Stays null in the modes outside BossByDefinition, without a battle id or without the
        // module; the test below then marks no hero as a boss.
        std::shared_ptr<const BattleInfo> info;
        if (BossByDefinition(_battleMode) && data.battleId)
            if (auto module = Modules::BattleModule()) info = module->GetInfo(*data.battleId);
        // An opposing hero is a boss when its formation place holds a boss monster.
        ShowHeroCards(data, [&](const std::string& owner, const CardGroupModel& deck, const CardHeroModel& hero) {
            if (owner == me || !info) return false;
            int pos = 0;
            std::shared_ptr<const MonsterInfo> monster;
            return deck.DicFormation.TryGetValue(hero.pcid, pos) && info->monsters.TryGetValue(pos, monster) &&
                   monster && monster->boss;
        });
    }
    // Each band slides in, then its cards; the right cards' arrival completes the screen.
    SlideIn(std::move(onComplete));
}

void MatchScene::Close() {
    // Clears the record only if it still names this screen, so closing an older screen does not
    // forget a newer one.
    if (Inst().get() == this) Inst().reset();
    if (gameObject) eng::destroy_now(*gameObject);
}

void MatchScene::OnEnable() { HeadBannerHelper::SetShow(false); }
void MatchScene::OnDisable() { HeadBannerHelper::SetShow(true); }
