#pragma once
// The notice that a new map or area has opened: it closes by itself 1.5 s
// (game time) after its opening animation, or earlier by its close control,
// and then lets its caller go on, exactly once.
#include <functional>
#include <memory>

#include "ui/core/HotBaseDialog.h"

class ZRTimer;

class AdvUnlockMapTipsDialogCtrl : public HotBaseDialog {
    ZR_CLASS(AdvUnlockMapTipsDialogCtrl, HotBaseDialog, "AdvUnlockMapTipsDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvUnlockMapTipsDialog";
    static constexpr float kShowSeconds = 1.5f;

    using Action = std::function<void()>;

    // None when the template is missing (logged; `showFinished` runs at once,
    // so the caller goes on).
    static std::shared_ptr<AdvUnlockMapTipsDialogCtrl> Show(Action showFinished);
    // The close control (the tip's own button), also run by the timer.
    void OnClickClose();

    Action showFinished;

    void Awake();
    void OnDestroy();

private:
    void Init(Action finished);

    bool _closed = false;
    std::shared_ptr<ZRTimer> _timer;
};
