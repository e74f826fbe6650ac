#pragma once
// The combat power popup: optionally slides in from the left edge, turns the
// old number into the new one with a scrambling text tween, shows the rise
// beside it and closes itself. No screen opens it yet; `Show` is its entry.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

struct FightingShowAlertData {
    bool _isNeedAlert = false;
    std::string _currentFighting;
    std::string _afterFighting;
    int32_t _upFighting = 0;

    bool IsNeedAlert() const { return _isNeedAlert; }
    const std::string& CurrentFighting() const { return _currentFighting; }
    const std::string& AfterFighting() const { return _afterFighting; }
    int32_t UpFighting() const { return _upFighting; }

    void Init(std::string currentFighting, std::string afterFighting, int32_t upFighting, bool isNeedAlert);
};

class FightingShowAlertCtrl : public HotBaseDialog {
    ZR_CLASS(FightingShowAlertCtrl, HotBaseDialog, "FightingShowAlertCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/FightingShowAlert";
    static constexpr float kWaitSeconds = 0.5f;
    static constexpr float kNumberSeconds = 2.2f;
    static constexpr float kUpMoveSeconds = 0.5f;
    static constexpr float kUpFadeInSeconds = 0.5f;
    static constexpr float kUpFadeOutSeconds = 0.4f;
    // World x per character of the new number the rise label moves to, and
    // where it goes before the popup closes.
    static constexpr float kUpXPerCharacter = 3.6f;
    static constexpr float kUpEndX = 3;

    // Set in the template.
    eng::Ref<eng::Text> _CurrentFight;
    eng::Ref<eng::Text> _UpFight;
    eng::Ref<eng::CanvasGroup> CG_UpFight;

    // The popup made last; an earlier one keeps running.
    static std::shared_ptr<FightingShowAlertCtrl> _ins();

    eng::Vec2 _screenSize{0, 0};
    eng::LayoutRect* _thisRect = nullptr;
    FightingShowAlertData _data;
    float MoreMove = 3;
    float birthFlyTime = 0.4f;

    // Adds the template under the UI root's default panel and fills it; none
    // when the template is missing.
    static std::shared_ptr<FightingShowAlertCtrl> Show(const FightingShowAlertData& data);
    void Init(const FightingShowAlertData& data);

private:
    void StartNumberChange();
    eng::Routine NumberChange();
};
