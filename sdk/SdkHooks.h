#pragma once
// What the outside-service wrappers ask of the UI kit above them: the alert
// box and the toast the billing shows. Set once at start-up
// (app/hooks/SdkHooks.cpp).
#include <string>

#include "framework/Hook.h"

struct SdkHooks {
    // AlertManager::Show: the alert box with the text
    Hook<void(const std::string& msg)> showAlert{"SdkHooks.showAlert"};
    // AlertManager::ShowMini: the toast with the text for seconds
    Hook<void(const std::string& msg, float seconds)> showToast{"SdkHooks.showToast"};

    static SdkHooks& inst() {
        static SdkHooks hooks;
        return hooks;
    }
};
