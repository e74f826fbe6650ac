/*
 * Gives the framework helpers their built-in strings, assets, server time, options dialog and
 * version text from the layers above. Server time, the player's nickname and the version are read
 * anew on each call, so a change shows the next time one is asked for.
 */
#include "app/hooks/FrameworkHooks.h"

#include "app/Startup.h"
#include "data/ZRLanguageBuiltin.h"
#include "data/ZRResources.h"
#include "flow/MultiOptionsDialog.h"
#include "framework/FrameworkHooks.h"
#include "net/RpcClient.h"
#include "player/Player.h"

namespace {

// Builds the version line. Version "1.2", loadedDllVersion 34, staticLibVersion 56 and bundleVer 7
// in a debug build give the label followed by "1.2.34   r56.7 【DEBUG】"; with bundleVer 0 the ".7"
// is left out.
std::string VersionText() {
    // Default values stand in while start-up has no build config, so the text can be asked for at
    // any time.
    static const ZRBuildConfig unread;
    const ZRBuildConfig* config = Startup::buildConfig();
    const ZRBuildConfig& build = config ? *config : unread;
    const ZRVersionConfig& server = Startup::versionConfig();
    std::string text = ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::version) + build.version + "." +
                       std::to_string(server.loadedDllVersion) + "   r" + std::to_string(server.staticLibVersion);
    if (server.bundleVer != 0) text += "." + std::to_string(server.bundleVer);
    if (build.buildType == ZRBuildType::Debug) text += " 【DEBUG】";
    else if (build.buildType == ZRBuildType::ReleaseWithGM) text += " 【ReleaseWithGM】";
    return text;
}

}  // namespace

void RegisterFrameworkHooks() {
    auto& hooks = FrameworkHooks::inst();
    hooks.builtinString.Set(&ZRLanguageBuiltin::GetLoadedString);
    hooks.loadAsset.Set([](const std::string& path, const eng::rt::TypeInfo* type) {
        return ZRResources::Load(path, type);
    });
    hooks.serverTimeMS.Set([] { return RpcClient::inst()->ServerTimeMS(); });
    hooks.showOptions.Set([](const std::string& head, const std::string& desc, const std::vector<std::string>& texts,
                             ZRCallBackInt callBack) {
        std::vector<OptionData> options;
        for (const std::string& text : texts) options.push_back(OptionData::Init("", text, true));
        MultiOptionsDialog::ShowDialog(head, Player::LocalPlayer().PlayerNickname(), desc, std::move(callBack), true,
                                       std::move(options));
    });
    hooks.versionText.Set(&VersionText);
    hooks.startupArgument.Set([](Startup* startup) { return eng::rt::Any(eng::Ref<Startup>(startup)); });
}
