/*
 * Keeps the two switchable platform facts in statics obtained from the engine, so the getters
 * answer what the setters last wrote until an engine reset restores the struct defaults.
 */
#include "framework/ZRUtilPlatform.h"

#include "engine/paths.h"
#include "engine/runtime.h"

namespace {
// Held as the opposite of IsMobile, so the default false means a phone.
struct DesktopFlag {
    bool desktop = false;
};
struct PlatformFact {
    ZROSPlatform platform = ZROSPlatform::ANDROID;
};
}  // namespace

bool ZRUtilPlatform::IsEditor() { return eng::App::is_editor(); }

bool ZRUtilPlatform::IsMobile() { return !eng::reset_static<DesktopFlag>().desktop; }
void ZRUtilPlatform::SetMobile(bool mobile) { eng::reset_static<DesktopFlag>().desktop = !mobile; }
ZROSPlatform ZRUtilPlatform::OSPlatform() { return eng::reset_static<PlatformFact>().platform; }
void ZRUtilPlatform::SetOSPlatform(ZROSPlatform platform) { eng::reset_static<PlatformFact>().platform = platform; }

void ZRUtilPlatform::EditorRefreshAssetDatabase() {
    if (IsEditor()) eng::paths::refresh_asset_database();
}
void ZRUtilPlatform::EditorSetCookie(const std::string&, const std::string&) {}
