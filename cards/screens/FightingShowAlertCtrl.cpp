/*
 * Runs a combat power popup as a chain of timed steps, each started by the end of the one before.
 * `Show` adds the template, remembers it as the latest popup and hands the data to `Init`, which
 * either slides the popup in or starts the count at once. The coroutine then waits, scrambles the
 * old number into the new one and brings in the rise label. When the number is done the label
 * moves on and fades, and the end of that move hides the dialog. Callbacks hold weak references,
 * so a popup that has gone ends the chain quietly.
 */
#include "cards/screens/FightingShowAlertCtrl.h"

#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/text_tween.h"
#include "framework/LogicUtils.h"
#include "ui/core/UIRoot.h"

void FightingShowAlertData::Init(std::string currentFighting, std::string afterFighting, int32_t upFighting,
                                 bool isNeedAlert) {
    _currentFighting = std::move(currentFighting);
    _afterFighting = std::move(afterFighting);
    _upFighting = upFighting;
    _isNeedAlert = isNeedAlert;
}

namespace {
struct FightingShowAlertLast {
    Hot<FightingShowAlertCtrl> last;
};
FightingShowAlertLast& LastFightingAlert() { return eng::reset_static<FightingShowAlertLast>(); }

// Moves along world x only, from where the label stands when it starts.
void MoveWorldX(eng::Transform& t, float x, float seconds, eng::tween::Callback done = {}) {
    const eng::Vec3 at = t.position();
    auto tween = eng::tween::move(t, {x, at.y, at.z}, seconds);
    if (done) tween->on_complete(std::move(done));
}
}  // namespace

void FightingShowAlertCtrl::RegisterMembers(eng::rt::ClassBuilder<FightingShowAlertCtrl>& c) {
    using C = FightingShowAlertCtrl;
    c.field("_CurrentFight", &C::_CurrentFight);
    c.field("_UpFight", &C::_UpFight);
    c.field("CG_UpFight", &C::CG_UpFight);
}

std::shared_ptr<FightingShowAlertCtrl> FightingShowAlertCtrl::_ins() { return LastFightingAlert().last.lock(); }

std::shared_ptr<FightingShowAlertCtrl> FightingShowAlertCtrl::Show(const FightingShowAlertData& data) {
    auto popup = LogicUtils::AddHotChild<FightingShowAlertCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!popup) return nullptr;
    LastFightingAlert().last = popup;
    popup->Init(data);
    return popup;
}

void FightingShowAlertCtrl::Init(const FightingShowAlertData& data) {
    _thisRect = gameObject ? gameObject->get<eng::LayoutRect>() : nullptr;
    if (auto root = UIRootCtrl::inst()) _screenSize = root->canvasSize;
    _data = data;
    if (_CurrentFight) _CurrentFight->text = _data.CurrentFighting();
    if (_UpFight) _UpFight->text = "+" + std::to_string(_data.UpFighting());
    // Without the alert flag the popup stays where the template puts it and the count begins
    // without a slide.
    if (!_data.IsNeedAlert() || !gameObject) {
        StartNumberChange();
        return;
    }
    // Half the canvas plus half the popup's own width puts it just past the left edge: a canvas
    // 1920 wide and a popup 400 wide give -(960 + 200) = -1160. A missing rect counts as width 0.
    const float width = _thisRect ? _thisRect->rect().size().x : 0;
    gameObject->transform().set_local_position({-(_screenSize.x * 0.5f + width * 0.5f), 0, 0});
    std::weak_ptr<FightingShowAlertCtrl> weak = std::static_pointer_cast<FightingShowAlertCtrl>(shared_from_this());
    MoveWorldX(gameObject->transform(), 0, birthFlyTime, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->StartNumberChange();
    });
}

void FightingShowAlertCtrl::StartNumberChange() { StartCoroutine(NumberChange()); }

eng::Routine FightingShowAlertCtrl::NumberChange() {
    co_await eng::wait_seconds(kWaitSeconds);
    std::weak_ptr<FightingShowAlertCtrl> weak = std::static_pointer_cast<FightingShowAlertCtrl>(shared_from_this());
    // A tween can finish after the popup was destroyed, so the callbacks go through this check
    // instead of capturing `this`.
    auto alive = [weak]() -> std::shared_ptr<FightingShowAlertCtrl> {
        auto self = weak.lock();
        return self && !IsNone(self) ? self : nullptr;
    };
    // A longer number pushes the rise label further right: "12345" has 5 characters, so the label
    // goes to x = 5 * 3.6 = 18.
    const float upX = static_cast<float>(_data.AfterFighting().size()) * kUpXPerCharacter;
    if (!_CurrentFight) co_return;
    auto number = eng::tween::text(*_CurrentFight, _data.AfterFighting(), kNumberSeconds, true,
                                   eng::tween::ScrambleMode::Numerals);
    // The rise comes in as the number starts changing.
    if (_UpFight) MoveWorldX(_UpFight->owner().transform(), upX, kUpMoveSeconds);
    if (CG_UpFight) eng::tween::fade(*CG_UpFight, 1, kUpFadeInSeconds);
    number->on_complete([alive] {
        auto self = alive();
        if (!self) return;
        auto close = [alive] {
            if (auto s = alive()) s->HideDialog();
        };
        // Closing hangs on the move, which takes 0.5 s, and not on the 0.4 s fade, so the label
        // has faded out before the dialog hides. Without the label there is no move to wait for
        // and the dialog closes at once.
        if (self->_UpFight) MoveWorldX(self->_UpFight->owner().transform(), kUpEndX, kUpMoveSeconds, close);
        else close();
        if (self->CG_UpFight) eng::tween::fade(*self->CG_UpFight, 0, kUpFadeOutSeconds);
    });
}
