/*
 * Shows queued skill names one at a time on a banner that follows a hero. Create builds or reuses
 * the component and calls Init, which sets the anchor, the side colours and a hidden start. Show
 * only appends to the queue; Update does the rest, switching between a ready state that takes the
 * next name and a showing state that runs the timer. Visibility is the canvas group's alpha, so
 * the object stays active and Update keeps running while nothing is seen.
 */
#include "battle/view/PassiveWC.h"

#include "battle/ArmyBaseModel.h"
#include "battle/core/BattleFieldController.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/effects/Gradient.h"

namespace BattleLogic {

const eng::Color32 PassiveWC::RedGradientTopColor{255, 0, 52, 255};
const eng::Color32 PassiveWC::RedGradientBtmCOlor{255, 249, 150, 255};
const eng::Color32 PassiveWC::RedShadowColor{241, 0, 31, 255};
const eng::Color32 PassiveWC::RedOutlineColor{176, 0, 6, 255};
const eng::Color32 PassiveWC::BlueGradientTopColor{0, 227, 255, 255};
const eng::Color32 PassiveWC::BlueGradientBtmCOlor{255, 255, 255, 255};
const eng::Color32 PassiveWC::BlueShadowColor{0, 185, 241, 255};
const eng::Color32 PassiveWC::BlueOutlineColor{0, 102, 176, 255};

void PassiveWC::RegisterMembers(eng::rt::ClassBuilder<PassiveWC>& c) {
    c.field("content", &PassiveWC::content);
    c.field("txtSkillName", &PassiveWC::txtSkillName);
    c.field("txtGradient", &PassiveWC::txtGradient);
    c.field("txtShadow", &PassiveWC::txtShadow);
    c.field("txtOutline", &PassiveWC::txtOutline);
    c.field("interval", &PassiveWC::interval);
    c.field("duration", &PassiveWC::duration);
}

std::shared_ptr<PassiveWC> PassiveWC::Create(ArmyBaseModel& hero) {
    auto field = BattleFieldController::inst();
    eng::Transform* panel = field && field->SkillTipPanel ? &field->SkillTipPanel->transform() : nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(panel, kTemplate, -1, "", true);
    if (!go) return nullptr;
    // A component already on the object is reused, and one is added only if there is none; Init
    // runs in both cases.
    auto banner = HotGameObjectExt::GetHotComponent<PassiveWC>(*go);
    if (!banner || IsNone(banner)) banner = HotGameObjectExt::AddHotComponent<PassiveWC>(*go);
    banner->Init(hero);
    return banner;
}

void PassiveWC::Init(ArmyBaseModel& hero) {
    SetFollowParams(hero.BuffHeadAnchor());
    if (gameObject) {
        // A canvas group is added when the object has none, because SetAlpha does nothing without
        // one.
        eng::CanvasGroup* group = gameObject->get<eng::CanvasGroup>();
        _group = eng::Ref<eng::CanvasGroup>(group ? group : &gameObject->add<eng::CanvasGroup>());
    }
    SetAlpha(0);
    const eng::Color32 *top = nullptr, *bottom = nullptr, *shadow = nullptr, *outline = nullptr;
    if (hero.Faction == CardFaction::Army2) {
        top = &RedGradientTopColor, bottom = &RedGradientBtmCOlor, shadow = &RedShadowColor, outline = &RedOutlineColor;
    } else if (hero.Faction == CardFaction::Army1) {
        top = &BlueGradientTopColor, bottom = &BlueGradientBtmCOlor, shadow = &BlueShadowColor,
        outline = &BlueOutlineColor;
    }
    // Each branch above sets all four pointers, so testing one is enough. A hero of neither side
    // keeps the colours already there.
    if (top) {
        if (txtGradient) txtGradient->SetColors(*top, *bottom);
        if (txtShadow) txtShadow->effect_color = EffectColor(*shadow);
        if (txtOutline) txtOutline->effect_color = EffectColor(*outline);
    }
    _queSkName.clear();
}

// While Follow fails the whole step is skipped: the timer stands still and names stay queued.
void PassiveWC::Update() {
    if (!Follow()) return;
    if (content) content->transform().set_local_position({0, CalcHeightOffset(_followTran->position(), View_Y_Offset), 0});
    // _readyShow begins false, so even the first name waits until the timer has passed the
    // interval. Once ready, an empty queue returns here without advancing the timer, and the next
    // name appears on the first Update that finds it.
    if (_readyShow) {
        if (_queSkName.empty()) return;
        if (txtSkillName) txtSkillName->set_text(_queSkName.front());
        _queSkName.pop_front();
        SetAlpha(1);
        _showTimer = 0;
        _readyShow = false;
    }
    _showTimer += deltaTime;
    // Tested before the duration, so a waiting name replaces the current one without hiding the
    // banner between them. With the defaults, a name already queued takes over on the frame after
    // 1 s is passed.
    if (_showTimer > interval && !_queSkName.empty()) {
        _readyShow = true;
        return;
    }
    // Nothing is waiting here, so the name goes after more than 2 s by default, and the ready
    // state lets a later name show without another wait.
    if (_showTimer > duration) {
        SetAlpha(0);
        _showTimer = 0;
        _readyShow = true;
    }
}

}  // namespace BattleLogic
