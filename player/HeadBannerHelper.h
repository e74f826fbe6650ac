#pragma once
// The set-up of the top banner at the login screen. So far only that it ran:
// the head-image manager and the login music come with the HUD subsystem.
class HeadBannerHelper {
public:
    static void Startup();
};
