#pragma once
// The pop-up that presents one hero card: the hero's rendered model, turned by
// dragging, its quality, country, class, design text and skills, and for a
// card already owned the debris it turned into. The card draw shows it per
// drawn item in its draw style (a skip button, the first-acquisition
// animation of a new card); the screens that hand out a card use the plain
// style. The tap area comes 0.8 s after opening; a tap, the skip or the auto
// close 5.1 s after opening ends it, once, and runs the caller's callback.
#include <functional>
#include <memory>
#include <string>

#include "cards/CardEnums.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class CardDetailSkillInfoItemCtrl;
class CardHeroModel;

class DivinationInfoAlertCtrl : public HotBaseDialog {
    ZR_CLASS(DivinationInfoAlertCtrl, HotBaseDialog, "DivinationInfoAlertCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Divination/DivinationInfoAlert";
    static constexpr const char* kFirstTimeState = "ef_ui_shoucihuode_ani";
    static constexpr float kTapDelay = 0.8f;
    static constexpr float kDetailDelay = 1.5f;
    static constexpr float kAutoCloseStart = 0.1f;
    static constexpr int kPictureSize = 2048;
    static constexpr eng::Vec3 kCameraPos{150, 370, -900};
    using Callback = std::function<void()>;

    // The pop-up shown last; none once it is gone.
    static std::shared_ptr<DivinationInfoAlertCtrl> _ins();

    // None when the template or its script is missing (logged).
    static std::shared_ptr<DivinationInfoAlertCtrl> Show(std::shared_ptr<CardHeroModel> card, CardOwnedState ownState,
                                                         Callback cb, bool showDivinationStyle, Callback onClickSkip);
    // Runs the callback, then closes the pop-up; once, however often it is called.
    void Destroy();
    // The template's skill button: the active skill's description.
    void OnClickSkill();

    const std::shared_ptr<CardDetailSkillInfoItemCtrl>& activeSkillItem() const { return _ctrl; }
    bool autoClosed() const { return isClick; }

    // ---- set on the template
    eng::Ref<eng::RawImage> bg;
    eng::Ref<eng::RawImage> HeroModel;
    eng::Ref<eng::RawImage> MiddleHeroRawImg;
    eng::Ref<eng::SceneObject> ModelGo;
    eng::Ref<eng::SceneObject> drag;
    eng::Ref<eng::SceneObject> CLight;
    eng::Ref<eng::SceneObject> Zlight;
    eng::Ref<eng::SceneObject> MainContentGo;
    eng::Ref<eng::SceneObject> DebrisTipsContainer;
    eng::Ref<eng::Text> DebrisTipsText;
    eng::Ref<eng::Text> TipsDebrisCount;
    eng::Ref<eng::SceneObject> firstTimeAward;
    eng::Ref<eng::Image> quality;
    eng::Ref<eng::Text> heroName;
    eng::Ref<eng::Text> DesignPurpose;
    eng::Ref<eng::Image> CountryImg;
    eng::Ref<eng::Image> CountryBgImg;
    eng::Ref<eng::Image> CountryRarityColorImg;
    eng::Ref<eng::Image> job;
    eng::Ref<eng::Text> jobName;
    eng::Ref<eng::SceneObject> ActiveSkillListContainer;
    eng::Ref<eng::SceneObject> DivinationRawImg;
    eng::Ref<eng::Button> SkipBtn;
    eng::Ref<eng::Text> SkipText;
    eng::Ref<eng::Button> CloseMaskBtn;

    std::shared_ptr<CardHeroModel> card;
    CardOwnedState ownState = CardOwnedState::CARD_OWN_STATE_YES;
    bool showDivinationStyle = false;
    // How long the auto close waits once it has begun.
    float waitTime = 5;

private:
    void Init(std::shared_ptr<CardHeroModel> card, CardOwnedState ownState, Callback cb, bool showDivinationStyle,
              Callback onClickSkip);
    void ShowTexts();
    void ShowSkills();
    void ShowPicture();
    void OnSkip();
    eng::Routine AutoClose(float startDelay);

    Callback cbMoveNext;
    Callback onClickSkip;
    std::shared_ptr<CardDetailSkillInfoItemCtrl> _ctrl;
    eng::RoutineHandle closeCoroutine;
    bool isClick = false;
    bool closed = false;
};
