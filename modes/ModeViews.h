#pragma once
// The views the login screen moves on to, as least forms until their
// subsystems build them: role creation ("CreatePlayer") keeps the parameter
// it was entered with. The adventure map is modes/adventure/AdventureView.h,
// the main city modes/maincity/MainCityView.h.
#include "engine/reflect.h"
#include "modes/EndlessCaveModule.h"
#include "modes/adventure/AdventureView.h"
#include "modes/maincity/MainCityView.h"
#include "ui/core/UIView.h"

class ModeViewBase : public UIView {
    ZR_CLASS_NO_MEMBERS(ModeViewBase, UIView, "ModeViewBase")

public:
    // The navigation parameter of the last entry.
    eng::rt::Any enteredWith;

protected:
    void OnEnter(Done callback) override;
    // Each view names its own command (the base has none).
    virtual const char* command() const = 0;
};

class CreatePlayerView : public ModeViewBase {
    ZR_CLASS(CreatePlayerView, ModeViewBase, "CreatePlayerView")
protected:
    const char* command() const override { return Command; }

public:
    static constexpr const char* Command = "CreatePlayer";
};

// The views the flows' steps move on to, as least forms until the territory,
// collection and endless-cave screens build them.
class TerritoryView : public ModeViewBase {
    ZR_CLASS(TerritoryView, ModeViewBase, "TerritoryView")
protected:
    const char* command() const override { return Command; }

public:
    static constexpr const char* Command = "Territory";
};

class MiracleBuildingGuardView : public ModeViewBase {
    ZR_CLASS(MiracleBuildingGuardView, ModeViewBase, "MiracleBuildingGuardView")
protected:
    const char* command() const override { return Command; }

public:
    static constexpr const char* Command = "MiracleBuildingGuard";
};

class EndlessCaveView : public ModeViewBase {
    ZR_CLASS(EndlessCaveView, ModeViewBase, "EndlessCaveView")
protected:
    const char* command() const override { return Command; }

public:
    static constexpr const char* Command = EndlessCaveSceneCtrl::Command;
};
