/*
 * Answers which platform script the build configuration names and holds the overseas sign-in
 * state.
 */
#include "app/login/LogonPlatforms.h"

#include "framework/CallRecord.h"
#include "app/Startup.h"
#include "engine/runtime.h"

namespace {
struct OverseaState {
    std::string logonType;
    bool isBind = true;
};
OverseaState& oversea() {
    struct Tag;
    return eng::reset_static<OverseaState, Tag>();
}
// Without a build configuration no script matches, so each platform test is false.
bool BuildUses(const char* script) {
    const ZRBuildConfig* build = Startup::buildConfig();
    return build && build->logonScript == script;
}
}  // namespace

bool LogonOversea::isOversea() { return BuildUses("LogonOversea"); }
std::string& LogonOversea::LogonType() { return oversea().logonType; }
bool& LogonOversea::isBind() { return oversea().isBind; }

bool LogonTarnik::isTarnik() { return BuildUses("LogonTarnik"); }

// Notes the call and runs done immediately, so entering the game is not held up.
void LogonTarnik::AlertWhenEnterGame(ZRCallBackVoid done) {
    zr_calls::Note("LogonTarnik.AlertWhenEnterGame");
    if (done) done();
}
