#pragma once
// The script that runs the client's loading sequence on the start scene's
// object: reflection registry, game modules, configuration pack, asset packs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/LoadingStaticLib.h"
#include "app/Startup.h"
#include "framework/HotBehaviour.h"


class LoadingClient : public HotBehaviour {
    ZR_CLASS(LoadingClient, HotBehaviour, "LoadingClient")

public:
    // Takes the LoadingClient of the start scene's object (adding it when there
    // is none) and begins the loading sequence on it.
    static void Init(Startup* startup);

    // The configuration-pack step; the bar runs from 20% to 40% and shows
    // 40.00% when the configuration is loaded, then `callback` runs.
    void LoadStaticLib(int32_t staticLibVersion, const std::vector<std::string>& staticDownloadUrls,
                       std::function<void()> callback);

    Startup* startup() const { return _startup.get(); }
    bool began() const { return _began; }

private:
    void Begin(Startup* startup);
    void SetProgress(float nextBaseProgress, float progress, const std::optional<std::string>& baseLog);
    eng::Ref<Startup> _startup;
    Hot<LoadingStaticLib> _loadingStaticLib;
    bool _began = false;
};
