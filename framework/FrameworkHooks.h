#pragma once
// What the framework's helpers ask of the layers above them: the texts and
// resources (data), the server clock (net), the option dialog (flow) and the
// start-up (app). Each is set once at start-up (app/hooks/FrameworkHooks.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/reflect.h"
#include "framework/Hook.h"
#include "framework/ZRCallBack.h"

class Startup;

struct FrameworkHooks {
    // ZRLanguageBuiltin::GetLoadedString
    Hook<std::string(const std::string& key)> builtinString{"FrameworkHooks.builtinString"};
    // ZRResources::Load, with its error when the asset is missing
    Hook<eng::Ref<eng::Object>(const std::string& path, const eng::rt::TypeInfo* type)> loadAsset{
        "FrameworkHooks.loadAsset"};
    // RpcClient::ServerTimeMS
    Hook<int64_t()> serverTimeMS{"FrameworkHooks.serverTimeMS"};
    // MultiOptionsDialog::ShowDialog under the local player's name, the blank
    // active, one option per text
    Hook<void(const std::string& head, const std::string& desc, const std::vector<std::string>& options,
                   ZRCallBackInt callBack)>
        showOptions{"FrameworkHooks.showOptions"};
    // The version line of the start-up screens: build and loaded versions
    Hook<std::string()> versionText{"FrameworkHooks.versionText"};
    // The start-up as the script host's argument
    Hook<eng::rt::Any(Startup* startup)> startupArgument{"FrameworkHooks.startupArgument"};

    static FrameworkHooks& inst() {
        static FrameworkHooks hooks;
        return hooks;
    }
};
