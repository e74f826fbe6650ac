#include "battle/view/BattleFieldPKUIController.h"

#include <algorithm>

#include "app/Modules.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/view/BCameraComp.h"
#include "data/CommonModule.h"
#include "data/DataDef.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"

namespace BattleLogic {

namespace {
// A close-up image in its parent, both sized by the field.
eng::Ref<eng::SceneObject> PKUICloseUpImage(eng::SceneObject& hud, const char* parentName, const char* imageName,
                                            eng::Ref<eng::SceneObject>& parent) {
    parent = eng::SceneObject::create(parentName, &hud.transform());
    parent->add<eng::LayoutRect>();
    auto image = eng::SceneObject::create(imageName, &parent->transform());
    image->add<eng::LayoutRect>();
    image->add<eng::RawImage>();
    return image;
}
}  // namespace

std::shared_ptr<BattleFieldPKUIController> BattleFieldPKUIController::Create(eng::Transform* parent, BattleMode mode) {
    const std::string path = TemplatePath(mode);
    std::string name = path.substr(path.rfind('/') + 1);
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create(name.substr(0, name.rfind('.')), parent);
    go->add<eng::LayoutRect>();
    std::shared_ptr<BattleFieldPKUIController> hud;
    if (mode == BattleMode::BO5) hud = HotGameObjectExt::AddHotComponent<BattleFieldBO5UIController>(*go);
    else hud = HotGameObjectExt::AddHotComponent<BattleFieldPKUIController>(*go);
    if (!hud) return nullptr;
    hud->LeftCameraRenderTexture = PKUICloseUpImage(*hud->gameObject, "LeftCameraRenderTextureParent",
                                                    "LeftCameraRenderTexture", hud->LeftCameraRenderTextureParent);
    hud->RightCameraRenderTexture = PKUICloseUpImage(*hud->gameObject, "RightCameraRenderTextureParent",
                                                     "RightCameraRenderTexture", hud->RightCameraRenderTextureParent);
    hud->Init();
    return hud;
}

void BattleFieldPKUIController::SetChangeHeroCallBack(Callback heroEnter, Callback heroStartBattle,
                                                      Callback onBattleTimeOut, DefeatCallback heroDead,
                                                      WinCallback setHeroWin, Callback showSplitScreen,
                                                      Callback hideSplitScreen, Callback updateCamera,
                                                      Callback playArmy1Audio, Callback playArmy2Audio) {
    _heroEnter = std::move(heroEnter);
    _heroStartBattle = std::move(heroStartBattle);
    _onBattleTimeOut = std::move(onBattleTimeOut);
    _heroDead = std::move(heroDead);
    _setHeroWin = std::move(setHeroWin);
    _showSplitScreen = std::move(showSplitScreen);
    _hideSplitScreen = std::move(hideSplitScreen);
    _updateCamera = std::move(updateCamera);
    _playArmy1Audio = std::move(playArmy1Audio);
    _playArmy2Audio = std::move(playArmy2Audio);
}

void BattleFieldPKUIController::SetSplitScreenUIAnimationParam(float leftIn, float leftOut, float rightIn,
                                                               float rightOut) {
    splitScreenParam = {leftIn, leftOut, rightIn, rightOut};
}

void BattleFieldPKUIController::SetHeroIconOnHeroEnter(CardFaction side, int position, int bid) {
    heroIcons.push_back({side, position, bid});
}

void BattleFieldPKUIController::OnBattleStart() {
    ++battleStartCount;
    if (_started) return;
    _started = true;
    formChangeCard.reset();
    // Deaths of the bout; the token dies with the HUD, so the bus forgets it.
    auto token = std::make_shared<int>(0);
    _busOwner = token;
    BGame::EventSystem().AddEventListener(
        BEventID::ArmyDead,
        [this](IParam* p) {
            if (auto* dead = dynamic_cast<ArmyDeadEvtParam*>(p)) OnBoutDeath(*dead);
        },
        token);
    BeginBout();
}

void BattleFieldPKUIController::After(float delay, void (BattleFieldPKUIController::*run)()) {
    _steps.push_back({_clock + delay, run});
}

void BattleFieldPKUIController::BeginBout() {
    ++boutCount;
    After(kHeroEnterDelay, &BattleFieldPKUIController::HeroEnter);
}

void BattleFieldPKUIController::HeroEnter() {
    Fire(_heroEnter);
    Fire(_showSplitScreen);
    if (auto* camera = BCameraComp::Inst()) camera->SetPKCameraPos();
    if (boutCount == 1) After(kFirstVoiceDelay, &BattleFieldPKUIController::Army1Voice);
    else Army1Voice();
    // The camera's duel move ends at once here: the close-ups slide in.
    After(kSlideTime, &BattleFieldPKUIController::SlideIn);
    After(kSplitScreenTime, &BattleFieldPKUIController::SlideOut);
}

void BattleFieldPKUIController::SlideIn() {
    boutTime = 0;
    // The bout's length, read once a bout rather than every frame.
    auto common = Modules::CommonModule();
    _boutLimit = common ? common->GetNumberByKey(DataDef::NOMAL_BATTLE_TIME).value_or(0) : 0;
    _timerRunning = true;
    Fire(_heroStartBattle);
}

void BattleFieldPKUIController::SlideOut() { Fire(_hideSplitScreen); }

void BattleFieldPKUIController::Army1Voice() {
    Fire(_playArmy1Audio);
    After(kSecondVoiceDelay, &BattleFieldPKUIController::Army2Voice);
}

void BattleFieldPKUIController::Army2Voice() { Fire(_playArmy2Audio); }

void BattleFieldPKUIController::OnBoutDeath(const ArmyDeadEvtParam& param) {
    if (!_started || _over) return;
    if (std::find(_defeatList.begin(), _defeatList.end(), param.victimBID) != _defeatList.end()) return;
    _winList.push_back(param.casterBID);
    _defeatList.push_back(param.victimBID);
    if (_deathPending) return;
    _deathPending = true;
    After(kDeathWait, &BattleFieldPKUIController::Decide);
}

void BattleFieldPKUIController::Decide() {
    _deathPending = false;
    const std::vector<int> defeated = std::exchange(_defeatList, {});
    const std::vector<int> winners = std::exchange(_winList, {});
    if (_heroDead && _heroDead(defeated)) {
        _over = true;
        _steps.clear();
        return;
    }
    if (_setHeroWin) _setHeroWin(winners);
    After(kNextBoutDelay, &BattleFieldPKUIController::BeginBout);
}

void BattleFieldPKUIController::OnUpdate(float /*deltaTime*/) {
    if (destroyed) return;
    auto field = BattleFieldController::inst();
    if (field && (field->BResult() != BattleResult::NONE || field->IsBattleCompleted)) _over = true;
    if (_started && !_over) {
        const float dt = eng::Time::delta_time();
        _clock += dt;
        // Due steps in time order; a step may add more.
        for (;;) {
            auto due = std::min_element(_steps.begin(), _steps.end(),
                                        [](const Step& a, const Step& b) { return a.at < b.at; });
            if (due == _steps.end() || due->at > _clock || _over) break;
            auto run = due->run;
            _steps.erase(due);
            (this->*run)();
        }
        if (_timerRunning && !_over) {
            boutTime += dt;
            remaining = std::max(0, static_cast<int>(_boutLimit - boutTime));
            if (boutTime >= _boutLimit) {
                _timerRunning = false;
                Fire(_onBattleTimeOut);
            }
        }
    }
    Fire(_updateCamera);
}

}  // namespace BattleLogic
