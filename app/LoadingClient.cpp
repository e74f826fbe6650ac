#include "app/LoadingClient.h"

#include "app/Startup.h"
#include "framework/HotGameObjectExt.h"

void LoadingClient::RegisterMembers(eng::rt::ClassBuilder<LoadingClient>& c) {
    c.static_method("Init", &LoadingClient::Init);
}

void LoadingClient::Init(Startup* startup) {
    if (!startup) throw eng::ArgumentNullError("startup");
    auto client = HotGameObjectExt::RequireHotComponent<LoadingClient>(startup->owner());
    client->Begin(startup);
}

void LoadingClient::Begin(Startup* startup) {
    _startup = startup;
    _began = true;
    // The client loading (configuration pack, asset packs) comes next.
    Startup::StepNotBuilt("LoadingClient");
}
