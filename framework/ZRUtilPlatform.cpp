#include "framework/ZRUtilPlatform.h"

#include "engine/runtime.h"

namespace {
struct DesktopFlag {
    bool desktop = false;
};
}  // namespace

bool ZRUtilPlatform::IsMobile() { return !eng::reset_static<DesktopFlag>().desktop; }
void ZRUtilPlatform::SetMobile(bool mobile) { eng::reset_static<DesktopFlag>().desktop = !mobile; }

void ZRUtilPlatform::EditorRefreshAssetDatabase() {}
void ZRUtilPlatform::EditorSetCookie(const std::string&, const std::string&) {}
