#pragma once
// The build's platform facts. The shipped client is an Android build, and these
// stay its facts whatever machine runs it.
#include <string>

enum class ZROSPlatform { UNKOWN = 0, ANDROID = 1, IOS = 2, WSA = 3, WIN = 4, LINUX = 5, MACOS = 6, STEAM = 7, WEB = 8 };

class ZRUtilPlatform {
public:
    ZRUtilPlatform() = delete;

    // An Android build; tests switch it to check the other systems' paths. An
    // engine reset makes it Android again.
    static ZROSPlatform OSPlatform();
    static void SetOSPlatform(ZROSPlatform platform);
    // Scripts run as compiled native code, not interpreted.
    static constexpr bool IsAotCompiled = true;
    // Running inside the development editor: only the editor's host or a test
    // fixture sets it (eng::App::set_editor); nothing reads it from a file, a
    // setting or the environment. False for the client.
    static bool IsEditor();
    static constexpr bool IsPC = false;
    // A phone build; tests switch it to check the desktop paths. An engine
    // reset makes it a phone again.
    static bool IsMobile();
    static void SetMobile(bool mobile);
    static constexpr bool IsWeb = false;

    // Development-environment actions: the client returns at once. In editor
    // mode the refresh is recorded (eng::paths::asset_database_refreshes).
    static void EditorRefreshAssetDatabase();
    static void EditorSetCookie(const std::string& key, const std::string& value);
};
