/*
 * Passes static load calls on to three components of one persistent scene object: loading, cache
 * and batching. Init has to run first: for a path that names an asset, a load before it throws out
 * of RequireLoading. Single loads go to the loading component and batched ones to the batching
 * component. Facts about packs (updated, dependencies, failed) are kept beside them in the shared
 * FacadeState and can be set and read without Init.
 */
#include "data/ZRResources.h"

#include <set>
#include <utility>

#include "data/DataClasses.h"
#include "data/ZRResourcesInternal.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "framework/ZRUtils.h"

using namespace ZRResourcesInternal;

namespace {

struct FacadeState {
    eng::Ref<ResourceLoading> loading;
    eng::Ref<ResourceCache> cache;
    eng::Ref<ResourceBatching> batching;
    bool inited = false;
    std::map<std::string, int64_t> abUpdated;
    std::map<std::string, std::vector<std::string>> abDependencies;
    std::set<std::string> failedPacks;
};

FacadeState& Facade() { return zr_detail::ResettingStatic<FacadeState>(); }

}  // namespace

std::string ZRBundleTypeName(ZRBundleType type) {
    for (auto& [name, value] : eng::rt::EnumNames<ZRBundleType>::members())
        if (value == static_cast<int64_t>(type)) return name;
    return std::to_string(static_cast<int32_t>(type));
}

void ZRResources::Init(ZRBundleType bundleType, const ZRLoadedPacks* dicLoadedAssets) {
    RegisterDataTemplateComponents();
    FacadeState& s = Facade();
    // After an engine reset the old object is gone: start over as on a first call.
    if (!s.inited || !s.loading) {
        eng::Ref<eng::SceneObject> go = eng::SceneObject::create("ZRResources");
        eng::keep_across_loads(*go);
        s.loading = eng::Ref<ResourceLoading>(&go->add<ResourceLoading>());
        s.cache = eng::Ref<ResourceCache>(&go->add<ResourceCache>());
        s.batching = eng::Ref<ResourceBatching>(&go->add<ResourceBatching>());
        s.inited = true;
    }
    // The cache goes in by reference, so its component must exist by now, added either above or by
    // an earlier call.
    s.loading->Initialize(*s.cache, bundleType, dicLoadedAssets);
}

void ZRResources::SetUpdated(std::map<std::string, int64_t> abUpdated) { Facade().abUpdated = std::move(abUpdated); }
bool ZRResources::IsUpdated(const std::string& abName) { return Facade().abUpdated.count(abName) > 0; }

void ZRResources::SetDependencies(std::map<std::string, std::vector<std::string>> abDependencies) {
    Facade().abDependencies = std::move(abDependencies);
}

const std::vector<std::string>* ZRResources::GetDependencies(const std::string& abName) {
    auto& d = Facade().abDependencies;
    auto it = d.find(abName);
    // The pointer leads into the shared map and dangles once SetDependencies replaces it. A pack
    // entered with an empty list gives a non-null pointer.
    return it == d.end() ? nullptr : &it->second;
}

// The flag alone is not enough: it can still be set when the component behind the reference is
// gone.
bool ZRResources::inited() { return Facade().inited && Facade().loading; }
ResourceLoading* ZRResources::loading() { return Facade().loading.get(); }

ResourceLoading& ZRResources::RequireLoading() {
    if (ResourceLoading* l = loading()) return *l;
    throw eng::Exception("Exception", "not init ResourceLoadingHandler!");
}

eng::Ref<eng::Object> ZRResources::Load(const std::string& path, bool showErrorIfNotExisted) {
    return Load(path, nullptr, showErrorIfNotExisted);
}

eng::Ref<eng::Object> ZRResources::Load(const std::string& path, Type type, bool showErrorIfNotExisted) {
    // Tested before RequireLoading, so a path that names nothing, such as one ending in "/0.png",
    // gives none even before Init, while a real path throws there.
    if (!ResourceLoading::IsValidPath(path)) return {};
    return RequireLoading().Load(path, type, showErrorIfNotExisted);
}

std::shared_ptr<ZRResourceRequest> ZRResources::LoadAsync(const std::string& path, bool showErrorIfNotExisted) {
    return LoadAsync(path, nullptr, showErrorIfNotExisted);
}

std::shared_ptr<ZRResourceRequest> ZRResources::LoadAsync(const std::string& path, Type type,
                                                          bool showErrorIfNotExisted) {
    if (!ResourceLoading::IsValidPath(path)) return ResourceRequestNull::shared();
    return RequireLoading().LoadAsync(path, type, showErrorIfNotExisted);
}

void ZRResources::LoadAsyncWithCallback(const std::string& path, Type type, OnFinishLoad callback,
                                        bool showErrorIfNotExisted) {
    if (!ResourceLoading::IsValidPath(path)) {
        // Runs before LoadAsyncWithCallback returns, so the caller's state must be ready by then.
        if (callback) callback({});
        return;
    }
    RequireLoading().LoadAsync(path, type, std::move(callback), showErrorIfNotExisted);
}

void ZRResources::LoadBatched(const std::string& path, Type type, bool async, OnFinishLoad callback) {
    // Called only for its exception: batching is made together with loading, and the next line
    // dereferences it unchecked.
    RequireLoading();
    Facade().batching->LoadBatched(path, type, async, std::move(callback));
}

void ZRResources::FlushBatch() {
    RequireLoading();
    Facade().batching->FlushBatch();
}

void ZRResources::LoadSceneAB(const std::string& sceneAssetPath) { RequireLoading().LoadSceneAB(sceneAssetPath); }

void ZRResources::ClearCache(bool unloadUnusedAssets) {
    // The cache lets go first, so that assets held only by it can count as unused in the unload
    // below.
    if (ResourceCache* c = Facade().cache.get()) c->Clear();
    if (unloadUnusedAssets) eng::assets::unload_unused_assets();
}

void ZRResources::NoteFailedPack(const std::string& abName) { Facade().failedPacks.insert(abName); }

// Hands over the collected set and leaves an empty one; a pack noted twice between two calls is in
// the set once.
std::set<std::string> ZRResources::TakeFailedPacks() { return std::exchange(Facade().failedPacks, {}); }

void ZRResources::ClearBundle() {
    if (ResourceLoading* l = loading()) l->ClearBundle();
}

int ZRResources::loadingResourcesCount() {
    int n = 0;
    // Each part counts as zero while its component is missing; 2 requests and 3 batched assets
    // give 5.
    if (ResourceLoading* l = loading()) n += l->asyncRequestsCount();
    if (ResourceBatching* b = Facade().batching.get()) n += b->totalAssetsCount();
    return n;
}
