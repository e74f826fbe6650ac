#pragma once
// The hero statue capture tool of the GM dialog: the owned cards listed by
// name and id, the chosen card's model as a stone statue tuned by two
// sliders, its animations played, paused or slowed, the planar shadow, camera
// steps, and the picture saved as a PNG file.
#include <memory>

#include "engine/anim_events.h"
#include "engine/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class CaptureCardModelCtrl;
class StatueRenderer;
namespace BattleLogic {
class SkelAnimator;
}

class CaptureSceneCtrl : public HotBehaviour {
    ZR_CLASS(CaptureSceneCtrl, HotBehaviour, "CaptureSceneCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/CaptureScene";
    static constexpr float kStartStatueDegree = 1;
    static constexpr float kStartBrightness = 0.32f;
    static constexpr float kSlowSpeed = 0.2f;
    static constexpr float kStep = 5;
    // None 0 ... Fail 10.
    static constexpr int kAnimActions = 11;

    // The open tool, under the UI root's default panel; none when the template
    // is missing.
    static std::shared_ptr<CaptureSceneCtrl> Show();
    static std::shared_ptr<CaptureSceneCtrl> current();

    // The template's buttons ("BtnClose", "BtnSave", "BtnLoad", "BtnSwitchAnim",
    // "BtnRepeatAnim", "BtnPause", "BtnNextFrame", "BtnShadow", "BtnLeft",
    // "BtnRight", "BtnUp", "BtnDown", "BtnBefore", "BtnBack").
    void Close();
    void Save();
    void LoadNewModel();
    void SwitchAnim();
    void RepeatAnim();
    void Pause();
    void ShowNextFrame();
    void Shadow();
    void Left();
    void Right();
    void Up();
    void Down();
    void Before();
    void Back();

    void Update() override;

    // ---- set on the template
    eng::Ref<eng::Text> CardId, Content;
    eng::Ref<eng::Slider> statueDegree, brightness;

    // ---- state
    std::shared_ptr<CaptureCardModelCtrl> _modeCtrl;
    std::shared_ptr<StatueRenderer> _statueRenderer;
    std::shared_ptr<BattleLogic::SkelAnimator> _anim;
    eng::Ref<eng::Animator> _animator;
    int _animCount = kAnimActions;
    int _animIndex = 0;
    bool _isPause = false;
    bool _slowPlayback = false;
    bool _isShowShadow = false;

private:
    void Awake();
    // One frame later: the model's animators and statue look.
    eng::Routine FindAnimator();
    void PlayAction(int index);
    float PlaybackSpeed() const;

    static inline std::weak_ptr<CaptureSceneCtrl> _ctrl;
};
