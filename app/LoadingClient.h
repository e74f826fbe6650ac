#pragma once
// The script that runs the client's loading sequence on the start scene's
// object: configuration pack, asset packs, reflection registry, game modules.
#include "app/Startup.h"
#include "framework/HotBehaviour.h"

class LoadingClient : public HotBehaviour {
    ZR_CLASS(LoadingClient, HotBehaviour, "LoadingClient")

public:
    // Takes the LoadingClient of the start scene's object (adding it when there
    // is none) and begins the loading sequence on it.
    static void Init(Startup* startup);

    Startup* startup() const { return _startup.get(); }
    bool began() const { return _began; }

private:
    void Begin(Startup* startup);
    eng::Ref<Startup> _startup;
    bool _began = false;
};
