/*
 * Routes the SDK wrappers' alerts and timed toasts to the alert manager, so they need no UI
 * headers.
 */
#include "app/hooks/SdkHooks.h"

#include <string>

#include "sdk/SdkHooks.h"
#include "ui/alerts/AlertManager.h"

void RegisterSdkHooks() {
    auto& hooks = SdkHooks::inst();
    hooks.showAlert.Set([](const std::string& msg) { AlertManager::Show(msg); });
    hooks.showToast.Set([](const std::string& msg, float seconds) { AlertManager::ShowMini(msg, seconds); });
}
