/*
 * Runs the capture tool's window: its buttons and sliders act on a CaptureCardModelCtrl, which
 * owns the model and the picture, while the window keeps the animation, pause, speed and shadow
 * state. Show opens the window, makes the model view and starts FindAnimator, which collects the
 * components of the current model. They belong to that one model, so LoadNewModel runs the search
 * again after each load. Update passes the slider values to the statue renderer on each frame.
 */
#include "tools/dev/CaptureSceneCtrl.h"

#include <utility>

#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/UnitAnimators.h"
#include "cards/CardHeroModel.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "presentation/render/ModelEffects.h"
#include "tools/dev/CaptureCardModelCtrl.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/WireClick.h"

void CaptureSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<CaptureSceneCtrl>& c) {
    c.static_method("Show", &CaptureSceneCtrl::Show);
    c.field("CardId", &CaptureSceneCtrl::CardId);
    c.field("Content", &CaptureSceneCtrl::Content);
    c.field("statueDegree", &CaptureSceneCtrl::statueDegree);
    c.field("brightness", &CaptureSceneCtrl::brightness);
}

std::shared_ptr<CaptureSceneCtrl> CaptureSceneCtrl::Show() {
    auto tool = LogicUtils::AddHotChild<CaptureSceneCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!tool) return nullptr;
    // Held weakly, so closing the tool needs no clean-up here; after another Show, current() gives
    // the newer tool.
    _ctrl = tool;
    if (tool->statueDegree) tool->statueDegree->set_value(kStartStatueDegree);
    if (tool->brightness) tool->brightness->set_value(kStartBrightness);
    std::weak_ptr<CaptureSceneCtrl> weak = tool;
    // The list arrives while this call is still running and _modeCtrl is not yet assigned, so the
    // callback touches only Content.
    tool->_modeCtrl = CaptureCardModelCtrl::ShowCaptureCardModel(tool->transform.get(), [weak](const std::string& list) {
        if (auto self = weak.lock(); self && !IsNone(self) && self->Content) self->Content->set_text(list);
    });
    // The model view builds its model a frame later, so the search has to wait too.
    tool->StartCoroutine(tool->FindAnimator());
    return tool;
}

// The weak pointer can still lock while the tool is already gone for the engine, hence the IsNone
// test.
std::shared_ptr<CaptureSceneCtrl> CaptureSceneCtrl::current() {
    auto tool = _ctrl.lock();
    return tool && !IsNone(tool) ? tool : nullptr;
}

void CaptureSceneCtrl::Awake() {
    if (!gameObject) return;
    auto self = std::static_pointer_cast<CaptureSceneCtrl>(shared_from_this());
    const std::pair<const char*, void (CaptureSceneCtrl::*)()> buttons[] = {
        {"BtnClose", &CaptureSceneCtrl::Close},         {"BtnSave", &CaptureSceneCtrl::Save},
        {"BtnLoad", &CaptureSceneCtrl::LoadNewModel},   {"BtnSwitchAnim", &CaptureSceneCtrl::SwitchAnim},
        {"BtnRepeatAnim", &CaptureSceneCtrl::RepeatAnim}, {"BtnPause", &CaptureSceneCtrl::Pause},
        {"BtnNextFrame", &CaptureSceneCtrl::ShowNextFrame}, {"BtnShadow", &CaptureSceneCtrl::Shadow},
        {"BtnLeft", &CaptureSceneCtrl::Left},           {"BtnRight", &CaptureSceneCtrl::Right},
        {"BtnUp", &CaptureSceneCtrl::Up},               {"BtnDown", &CaptureSceneCtrl::Down},
        {"BtnBefore", &CaptureSceneCtrl::Before},       {"BtnBack", &CaptureSceneCtrl::Back},
    };
    // A button the template lacks is skipped, so a new one needs both an object of that name and a
    // row in the table.
    for (const auto& [name, handler] : buttons)
        if (eng::Transform* t = gameObject->transform().find(name)) WireClick(t->owner().get<eng::Button>(), self, handler);
}

// Forgets the old model's components before looking, so an early return leaves them empty rather
// than stale. That is the case for a 2D hero, which has no locater: playing and the sliders then
// do nothing.
eng::Routine CaptureSceneCtrl::FindAnimator() {
    co_await eng::next_frame();
    _anim.reset();
    _animator = {};
    _statueRenderer.reset();
    const auto& locator = _modeCtrl ? _modeCtrl->locater() : nullptr;
    if (!locator || !locator->gameObject) co_return;
    eng::SceneObject& model = *locator->gameObject;
    _anim = HotGameObjectExt::GetHotComponent<BattleLogic::SkelAnimator>(model);
    if (_anim && _anim->gameObject) _animator = _anim->gameObject->get_in_children<eng::Animator>(true);
    _statueRenderer = HotGameObjectExt::GetHotComponent<StatueRenderer>(model);
}

void CaptureSceneCtrl::Update() {
    if (!_statueRenderer || IsNone(_statueRenderer)) return;
    if (statueDegree) _statueRenderer->statueDegree = statueDegree->value();
    // Maps the slider so that 0 gives 1 and the starting 0.32 gives 1.64.
    if (brightness) _statueRenderer->brightness = 2 * brightness->value() + 1;
}

// Destroys the object this method runs on, so nothing may follow the call.
void CaptureSceneCtrl::Close() {
    if (gameObject) eng::destroy_now(*gameObject);
}

void CaptureSceneCtrl::Save() {
    if (!_modeCtrl || !_modeCtrl->hero()) return;
    _modeCtrl->SaveTexture(_modeCtrl->hero()->card_id, _isShowShadow);
}

void CaptureSceneCtrl::LoadNewModel() {
    if (!_modeCtrl || !CardId) return;
    std::weak_ptr<CaptureSceneCtrl> weak = std::static_pointer_cast<CaptureSceneCtrl>(shared_from_this());
    _modeCtrl->LoadNewModel(CardId->text, [weak] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // Back to 0, so the first SwitchAnim on the new model asks for action 1.
        self->_animIndex = 0;
        self->StartCoroutine(self->FindAnimator());
    });
}

// The index may grow without limit and is wrapped here: with 11 actions, 12 plays action 1, while
// 11 wraps to 0, which is None and plays nothing. The test of _animCount also keeps the remainder
// from dividing by zero.
void CaptureSceneCtrl::PlayAction(int index) {
    if (!_anim || IsNone(_anim) || _animCount <= 0) return;
    const auto action = static_cast<BattleLogic::AnimAction>(index % _animCount);
    if (action == BattleLogic::AnimAction::None || action == BattleLogic::AnimAction::Special) return;
    _anim->Play(action, action == BattleLogic::AnimAction::Birth ? 0 : 1);
}

// Steps before playing, so RepeatAnim afterwards plays the same action again. A step that lands on
// None or Special leaves the running animation alone.
void CaptureSceneCtrl::SwitchAnim() { PlayAction(++_animIndex); }

void CaptureSceneCtrl::RepeatAnim() { PlayAction(_animIndex); }

float CaptureSceneCtrl::PlaybackSpeed() const { return _slowPlayback ? kSlowSpeed : 1.0f; }

void CaptureSceneCtrl::Pause() {
    _isPause = !_isPause;
    if (_anim && !IsNone(_anim)) _anim->set_isPause(_isPause);
    // Resuming sets the speed again through PlaybackSpeed, so slow playback comes back at 0.2 and
    // not at 1.
    if (!_isPause && _animator) _animator->speed = PlaybackSpeed();
}

// Switches between slow and normal playback; it does not advance by single frames.
void CaptureSceneCtrl::ShowNextFrame() {
    _slowPlayback = !_slowPlayback;
    if (_animator) _animator->speed = PlaybackSpeed();
}

// The flag does two jobs: it decides whether the model gets or loses its planar shadow, and Save
// passes it on for the "_shadow" file name.
void CaptureSceneCtrl::Shadow() {
    _isShowShadow = !_isShowShadow;
    const auto& locator = _modeCtrl ? _modeCtrl->locater() : nullptr;
    if (!locator || !locator->gameObject) return;
    if (_isShowShadow)
        ShadowCtrl::ShowPlanarShadow(*locator->gameObject);
    else
        ShadowCtrl::RemovePlanarShadow(*locator->gameObject);
}

// The steps move the camera, so the model shifts the opposite way in the picture: Left adds 5 to
// the camera's x, and Up takes 5 from its y.
void CaptureSceneCtrl::Left() {
    if (_modeCtrl) _modeCtrl->MoveCaera({kStep, 0, 0});
}
void CaptureSceneCtrl::Right() {
    if (_modeCtrl) _modeCtrl->MoveCaera({-kStep, 0, 0});
}
void CaptureSceneCtrl::Up() {
    if (_modeCtrl) _modeCtrl->MoveCaera({0, -kStep, 0});
}
void CaptureSceneCtrl::Down() {
    if (_modeCtrl) _modeCtrl->MoveCaera({0, kStep, 0});
}
// From the starting z of -280 one step leads to -275, closer to the origin; Back goes to -285.
void CaptureSceneCtrl::Before() {
    if (_modeCtrl) _modeCtrl->MoveCaera({0, 0, kStep});
}
void CaptureSceneCtrl::Back() {
    if (_modeCtrl) _modeCtrl->MoveCaera({0, 0, -kStep});
}
