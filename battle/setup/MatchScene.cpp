#include "battle/setup/MatchScene.h"

#include <cstdlib>

#include "app/Modules.h"
#include "battle/BattleModule.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/setup/BattleInfo.h"
#include "battle/view/VSCardItemCtrl.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/MonsterInfo.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "engine/ui/layout_group.h"
#include "ui/lists/LayoutHelpers.h"

using namespace BattleLogic;

namespace {
struct OpenScene {
    std::shared_ptr<MatchScene> scene;
};
}  // namespace

void MatchScene::RegisterMembers(eng::rt::ClassBuilder<MatchScene>& c) {
    c.field("BlueTeamName", &MatchScene::BlueTeamName);
    c.field("RedTeamName", &MatchScene::RedTeamName);
    c.field("LeftItemGSLayout", &MatchScene::LeftItemGSLayout);
    c.field("RightItemGSLayout", &MatchScene::RightItemGSLayout);
    c.field("LeftBgGO", &MatchScene::LeftBgGO);
    c.field("RighttBgGO", &MatchScene::RighttBgGO);
    c.field("LeftItemGO", &MatchScene::LeftItemGO);
    c.field("RighttItemGO", &MatchScene::RighttItemGO);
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
    _cards.clear();
    if (_battleMode == BattleMode::Cooperate || _battleMode == BattleMode::Activity) ShowPlayerCards();
    else ShowHeroCards();

    if (LeftItemGSLayout) LeftItemGSLayout->SetSlantLayout();
    if (RightItemGSLayout) RightItemGSLayout->SetSlantLayout();
    // Each band slides in, then its cards; the right cards' arrival completes the screen.
    if (RighttBgGO) {
        eng::Ref<eng::SceneObject> items = RighttItemGO;
        eng::tween::move_local(RighttBgGO->transform(), {1012, -260, 0}, 0.56f)->on_complete([items, onComplete] {
            if (!items) return;
            auto cards = eng::tween::move_local(items->transform(), {248, 0, 0}, 0.4f);
            if (onComplete) cards->on_complete(onComplete);
        });
    }
    if (LeftBgGO) {
        eng::Ref<eng::SceneObject> items = LeftItemGO;
        eng::tween::move_local(LeftBgGO->transform(), {-996, 157, 0}, 0.56f)->on_complete([items] {
            if (items) eng::tween::move_local(items->transform(), {-474, 58, 0}, 0.4f);
        });
    }
}

std::shared_ptr<VSCardItemCtrl> MatchScene::AddCard(bool isLeft, int index) {
    const eng::Ref<UIGridSlantLayout>& grid = isLeft ? LeftItemGSLayout : RightItemGSLayout;
    if (!grid) return nullptr;
    auto card = VSCardItemCtrl::Create(&grid->owner().transform(), index, isLeft);
    if (card) _cards.push_back(card);
    return card;
}

void MatchScene::ShowPlayerCards() {
    if (BlueTeamName) BlueTeamName->set_text(LANG(880));
    if (RedTeamName) RedTeamName->set_text(LANG(881));
    int index = 0;
    for (const auto& player : _finishMatchData->lstPlayerDatas) {
        const int at = index++;
        if (!player) continue;
        bool isLeft = false;
        if (player->Team() == BattleTeam::One) isLeft = true;
        else if (player->Team() != BattleTeam::Two) continue;
        if (auto card = AddCard(isLeft, at)) card->RefreshUI(player->Nickname(), player->Level(), player->FacePath());
    }
}

namespace {
// "cardHpDic" of an expedition: a pcid whose value reads as zero has fallen.
bool HasFallen(const eng::Json* hpDic, const std::string& pcid) {
    if (!hpDic || !hpDic->is_object() || !hpDic->contains(pcid)) return false;
    const eng::Json& v = (*hpDic)[pcid];
    float hp = 1;
    if (v.is_number()) hp = v.get<float>();
    else if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        char* end = nullptr;
        hp = std::strtof(text.c_str(), &end);
        if (text.empty() || end == text.c_str()) return false;  // not a number: not zero
    } else {
        return false;
    }
    return BFUtils::IsZero(hp);
}

bool BossByDefinition(BattleMode mode) {
    return mode == BattleMode::Adventure || mode == BattleMode::PK || mode == BattleMode::BO5 ||
           mode == BattleMode::WorldBoss;
}
}  // namespace

void MatchScene::ShowHeroCards() {
    const std::string& me = Player::LocalPlayer().PlayerID();
    for (const auto& player : _finishMatchData->lstPlayerDatas) {
        if (!player) continue;
        eng::Ref<eng::Text>& label = player->PID() == me ? BlueTeamName : RedTeamName;
        if (label) label->set_text(player->Nickname());
    }
    const eng::Json& params = _finishMatchData->battleParamDic;
    const eng::Json* hpDic = nullptr;
    if (_battleMode == BattleMode::Expedition && params.is_object() && params.contains("cardHpDic"))
        hpDic = &params["cardHpDic"];
    std::shared_ptr<const BattleInfo> info;
    if (BossByDefinition(_battleMode) && _finishMatchData->battleId)
        if (auto module = Modules::BattleModule()) info = module->GetInfo(*_finishMatchData->battleId);

    int index = 0;
    for (const auto& [owner, deck] : _finishMatchData->dicBattleCards) {
        if (!deck) continue;
        const bool isLeft = owner == me;
        for (const auto& hero : deck->Heros) {
            if (!hero) continue;
            if (_battleMode == BattleMode::Expedition && HasFallen(hpDic, hero->pcid)) continue;
            bool isBoss = false;
            int pos = 0;
            std::shared_ptr<const MonsterInfo> monster;
            if (!isLeft && info && deck->DicFormation.TryGetValue(hero->pcid, pos) &&
                info->monsters.TryGetValue(pos, monster) && monster)
                isBoss = monster->boss;
            if (auto card = AddCard(isLeft, index)) card->RefreshUI(hero, isBoss);
            ++index;
        }
    }
}

void MatchScene::Close() {
    if (Inst().get() == this) Inst().reset();
    if (gameObject) eng::destroy_now(*gameObject);
}

void MatchScene::OnEnable() { HeadBannerHelper::SetShow(false); }
void MatchScene::OnDisable() { HeadBannerHelper::SetShow(true); }
