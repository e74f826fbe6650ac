/*
 * Runs the notice from creation to a single close. Show adds it to the default panel, Init starts
 * the opening, and the end of the opening starts a timer. The timer and the button both end in
 * OnClickClose, where _closed lets only the first one through.
 */
#include "modes/adventure/AdvUnlockMapTipsDialogCtrl.h"

#include "engine/ui/widgets.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/WireClick.h"

void AdvUnlockMapTipsDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<AdvUnlockMapTipsDialogCtrl>& c) {
    c.method("OnClickClose", &AdvUnlockMapTipsDialogCtrl::OnClickClose);
}

std::shared_ptr<AdvUnlockMapTipsDialogCtrl> AdvUnlockMapTipsDialogCtrl::Show(Action finished) {
    auto tip = LogicUtils::AddHotChild<AdvUnlockMapTipsDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (!tip) {
        if (finished) finished();
        return nullptr;
    }
    tip->Init(std::move(finished));
    return tip;
}

void AdvUnlockMapTipsDialogCtrl::Awake() {
    HotBaseDialog::Awake();
    // The tip's own button is its close control.
    if (gameObject)
        WireClick(gameObject->get<eng::Button>(),
                  std::static_pointer_cast<AdvUnlockMapTipsDialogCtrl>(shared_from_this()),
                  &AdvUnlockMapTipsDialogCtrl::OnClickClose);
}

void AdvUnlockMapTipsDialogCtrl::OnDestroy() {
    // Stops a pending close from outliving the dialog's teardown; it must come before the base
    // class takes the rest down.
    ZRTimer::Cancel(_timer);
    _timer = nullptr;
    HotBaseDialog::OnDestroy();
}

void AdvUnlockMapTipsDialogCtrl::Init(Action finished) {
    showFinished = std::move(finished);
    // The hook goes on before the show: an opening without animations ends
    // inside ShowDialog, and the timer must still start.
    std::weak_ptr<AdvUnlockMapTipsDialogCtrl> weak =
        std::static_pointer_cast<AdvUnlockMapTipsDialogCtrl>(shared_from_this());
    // A tip closed during its opening gets no timer, thanks to the _closed test. Otherwise the
    // wait counts from the end of the opening: after a 0.5 s opening, the close comes at about 2
    // s.
    addFinishCallback([weak] {
        auto self = weak.lock();
        if (!self || IsNone(self) || self->_closed) return;
        self->_timer = ZRTimer::Delay(kShowSeconds, [weak] {
            if (auto tip = weak.lock(); tip && !IsNone(tip)) tip->OnClickClose();
        });
    });
    ShowDialog();
}

void AdvUnlockMapTipsDialogCtrl::OnClickClose() {
    if (_closed) return;
    _closed = true;
    ZRTimer::Cancel(_timer);
    _timer = nullptr;
    // Moved to a local and the member cleared first, so the callback cannot be found and run again
    // from the member while it is running.
    Action finished = std::move(showFinished);
    showFinished = nullptr;
    if (finished) finished();
    HideDialog();
}
