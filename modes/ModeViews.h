#pragma once
// The views the login screen moves on to: role creation
// (modes/createplayer/CreatePlayerView.h), the adventure map
// (modes/adventure/AdventureView.h) and the main city
// (modes/maincity/MainCityView.h). `ModeViewBase` is the least form of a view
// that only keeps the parameter it was entered with.
#include "engine/reflect.h"
#include "modes/EndlessCaveModule.h"
#include "modes/adventure/AdventureView.h"
#include "modes/createplayer/CreatePlayerView.h"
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

// The card draw ("Divination") and the post hub ("Post"), least forms that the
// main city forwards to; their own subsystems build them.
class DivinationView : public ModeViewBase {
    ZR_CLASS(DivinationView, ModeViewBase, "DivinationView")
protected:
    const char* command() const override { return Command; }

public:
    static constexpr const char* Command = "Divination";
};

class PostView : public ModeViewBase {
    ZR_CLASS(PostView, ModeViewBase, "PostView")
protected:
    const char* command() const override { return Command; }

public:
    static constexpr const char* Command = "Post";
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

class DomainView : public ModeViewBase {
    ZR_CLASS(DomainView, ModeViewBase, "DomainView")
protected:
    const char* command() const override { return Command; }

public:
    static constexpr const char* Command = "Domain";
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
