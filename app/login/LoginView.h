#pragma once
// The login screen, the view "Login": it places the login template, loads the
// map scene behind it and makes the long-lived dialogs. Its navigation
// parameter, when given, says whether the player logged out from the game.
// The map scene goes when the view hides after an entry with an existing
// role; role creation keeps it.
#include <memory>

#include "app/login/LogonManagerCtrl.h"
#include "ui/core/UIView.h"

class LoginView : public UIView {
    ZR_CLASS(LoginView, UIView, "LoginView")

public:
    static constexpr const char* Command = "Login";
    static constexpr const char* kMapScenePath = "BuildOut/Scenes/Map_Player.unity";
    static constexpr const char* kMapScene = "Map_Player";

    // The placed template's controller.
    std::shared_ptr<LogonManagerCtrl> wrapper() const { return _wrapper.lock(); }

protected:
    void OnEnter(Done callback) override;
    void OnShown() override {}
    void OnHide() override;

private:
    std::weak_ptr<LogonManagerCtrl> _wrapper;
};
