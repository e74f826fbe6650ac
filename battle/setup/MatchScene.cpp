#include "battle/setup/MatchScene.h"

#include "battle/core/BFUtils.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/HeadManager.h"
#include "player/Player.h"

using namespace BattleLogic;

namespace {
struct OpenScene {
    std::shared_ptr<MatchScene> scene;
};
}  // namespace

void MatchScene::RegisterMembers(eng::rt::ClassBuilder<MatchScene>& c) {
    c.field("BlueTeamName", &MatchScene::BlueTeamName);
    c.field("RedTeamName", &MatchScene::RedTeamName);
}

std::shared_ptr<MatchScene>& MatchScene::Inst() { return eng::reset_static<OpenScene>().scene; }

std::shared_ptr<MatchScene> MatchScene::Create(const FinishMatchData& matchData, eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kPath);
    if (!go) return nullptr;
    auto scene = HotGameObjectExt::RequireHotComponent<MatchScene>(*go);
    Inst() = scene;
    scene->HandlerOnMatchSuccuss(matchData);
    return scene;
}

void MatchScene::HandlerOnMatchSuccuss(const FinishMatchData& matchData) {
    RpcClient::inst()->RpcWithoutBack(kEnterBattle, eng::Json());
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
    bool done = false;
    BFUtils::TryProcess(
        [&] {
            method();
            done = true;
        },
        errCode);
    return done;
}

void MatchScene::ShowVsUI(std::function<void()> onComplete) {
    if (!_finishMatchData) return;
    const std::string& me = Player::LocalPlayer().PlayerID();
    for (const auto& player : _finishMatchData->lstPlayerDatas) {
        if (!player) continue;
        eng::Ref<eng::Text>& label = player->PID() == me ? BlueTeamName : RedTeamName;
        if (label) label->text = player->Nickname();
    }
    if (onComplete) onComplete();
}

void MatchScene::Close() {
    if (Inst().get() == this) Inst().reset();
    if (gameObject) eng::destroy_now(*gameObject);
}

void MatchScene::OnEnable() { HeadBannerHelper::SetShow(false); }
void MatchScene::OnDisable() { HeadBannerHelper::SetShow(true); }
