#include "framework/ZRUtilPlatform.h"

void ZRUtilPlatform::EditorRefreshAssetDatabase() {}
void ZRUtilPlatform::EditorSetCookie(const std::string&, const std::string&) {}
