/*
 * Keeps one persistent script that announces regained action points as time passes.
 * RefreshPlayerActionPoint() asks the server for the recovery times, and the answer starts a
 * routine that checks the server time every frame and raises RefreshActionPointEvent with each
 * gain. Only one request and one timer are active at a time: isRefreshing guards the request, and
 * a new answer stops the previous timer first.
 */
#include "player/AdvPlayerActionPointController.h"

#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "ui/alerts/AlertManager.h"

namespace {
struct ActionPointControllerSlot {
    std::shared_ptr<AdvPlayerActionPointController> script;
};
ActionPointControllerSlot& ActionPointSlot() { return eng::reset_static<ActionPointControllerSlot, AdvPlayerActionPointController>(); }
}  // namespace

std::shared_ptr<AdvPlayerActionPointController> AdvPlayerActionPointController::Inst() {
    auto& slot = ActionPointSlot();
    // A filled slot is not enough: a script that IsNone() reports as gone is replaced by a new one
    // on a new object.
    if (!slot.script || IsNone(slot.script)) {
        eng::rt::register_class<AdvPlayerActionPointController>();
        auto go = eng::SceneObject::create(kObjectName);
        eng::keep_across_loads(*go);
        slot.script = HotGameObjectExt::AddHotComponent<AdvPlayerActionPointController>(*go);
    }
    return slot.script;
}

void AdvPlayerActionPointController::OnDestroy() {
    // Clears the slot only if it still holds this script, so the late end of an old one cannot
    // drop its successor.
    if (ActionPointSlot().script.get() == this) ActionPointSlot().script.reset();
}

void AdvPlayerActionPointController::RefreshPlayerActionPoint(int64_t current, int64_t max) {
    // A call made while a request is out is dropped, together with its current and max.
    if (isRefreshing) return;
    RpcClient* rpc = RpcClient::inst();
    // Checked before the flag is set; the other way round, no callback would ever clear it and
    // later refreshes would all be refused.
    if (!rpc) return;
    isRefreshing = true;
    // The callbacks hold a weak pointer, so a pending request does not keep the script alive.
    std::weak_ptr<AdvPlayerActionPointController> weak =
        std::static_pointer_cast<AdvPlayerActionPointController>(shared_from_this());
    rpc->Rpc(
        kRecoverInfoCmd, eng::Json::object(),
        [weak, current, max](const eng::Json& answer) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // Cleared before the answer's shape is checked, so that a malformed answer does not
            // block the next refresh.
            self->isRefreshing = false;
            if (!answer.is_object()) return;
            // Two timers running side by side would each announce the same points.
            if (self->_actionPointRecoverTimerEnu.valid()) self->StopCoroutine(self->_actionPointRecoverTimerEnu);
            self->_actionPointRecoverTimerEnu = self->StartCoroutine(self->actionPointRecoverTimer(
                LogicUtils::TryGetInt(answer, "costBeginTime", 0), LogicUtils::TryGetInt(answer, "recoverUnitTime", 0),
                LogicUtils::TryGetInt(answer, "recoverActionValue", 0), current, max));
        },
        [weak](const std::string& error) {
            // Shown before the script is looked up, so the player sees the error even if the
            // script is gone.
            AlertManager::ShowMini(error, 1.7f);
            // One failed answer must not end the recovery for the rest of the
            // process: the next refresh asks again.
            if (auto self = weak.lock(); self && !IsNone(self)) self->isRefreshing = false;
        });
}

eng::Routine AdvPlayerActionPointController::actionPointRecoverTimer(int costBeginTime, int recoverUnitTime, int recoverNum,
                                                                     int64_t current, int64_t max) {
    // Nothing to regain: no step would ever change the count.
    if (current >= max || recoverNum <= 0) co_return;
    // Widened before the addition, so the sum cannot overflow int. A start of 1000 and a unit of
    // 300 make the first step due at 1300.
    int64_t endTime = static_cast<int64_t>(costBeginTime) + recoverUnitTime;
    while (true) {
        RpcClient* rpc = RpcClient::inst();
        const int64_t now = rpc ? rpc->ServerTime() : 0;
        if (now >= endTime) {
            // Caps the gain at max: with max 100 and steps of 10, a count of 20 gains 10, while 95
            // gains only 5.
            const int64_t add = current + recoverNum < max ? recoverNum : max - current;
            RefreshActionPointEvent().Call(add);
            // current is this routine's own copy. Points spent elsewhere are not seen here until a
            // new refresh restarts the timer with fresh values.
            current += add;
            if (current >= max) {
                eng::log::info(" yield break currentActionPointNum = " + std::to_string(current));
                co_return;
            }
            endTime = now + recoverUnitTime;
        }
        co_await eng::next_frame();
    }
}
