#pragma once
// The views the login screen moves on to, as least forms until their
// subsystems build them: role creation ("CreatePlayer") keeps the parameter
// it was entered with. The adventure map is modes/adventure/AdventureView.h,
// the main city modes/maincity/MainCityView.h.
#include "engine/reflect.h"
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
