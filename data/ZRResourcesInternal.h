#pragma once
// The working parts behind ZRResources: the loading component with its pending
// asynchronous loads, the loading handlers (one per bundle type), the per-path
// asset cache, the batching queue and the request kinds. Nothing outside the
// facade calls them.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/scene.h"
#include "framework/ZRObjectCache.h"

namespace ZRResourcesInternal {

using Type = const eng::rt::TypeInfo*;

// "null" for no type, else the type's full name.
std::string TypeText(Type type);
// Every occurrence of `what` replaced, left to right.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with);

// ---------------------------------------------------------------- requests

class ResourceRequestNull final : public ZRResourceRequest {
public:
    // The one instance, shared by every invalid load.
    static const std::shared_ptr<ResourceRequestNull>& shared();
    eng::Ref<eng::Object> asset() const override { return {}; }
    bool isDone() const override { return true; }
};

class ResourceRequestLoaded final : public ZRResourceRequest {
public:
    explicit ResourceRequestLoaded(eng::Ref<eng::Object> loaded) : _loadedAsset(loaded) {}
    eng::Ref<eng::Object> asset() const override { return _loadedAsset; }
    bool isDone() const override { return true; }

private:
    eng::Ref<eng::Object> _loadedAsset;
};

class ResourceRequestManualSet final : public ZRResourceRequest {
public:
    eng::Ref<eng::Object> asset() const override { return _asset; }
    bool isDone() const override { return _isDone; }
    void SetDone(eng::Ref<eng::Object> asset) {
        _asset = asset;
        _isDone = true;
    }

private:
    eng::Ref<eng::Object> _asset;
    bool _isDone = false;
};

class ResourceRequestNested final : public ZRResourceRequest {
public:
    eng::Ref<eng::Object> asset() const override { return _innerRequest ? _innerRequest->asset() : eng::Ref<eng::Object>(); }
    bool isDone() const override { return _innerRequest && _innerRequest->isDone(); }
    const std::shared_ptr<ZRResourceRequest>& innerRequest() const { return _innerRequest; }
    void SetInnerRequest(std::shared_ptr<ZRResourceRequest> inner) { _innerRequest = std::move(inner); }

private:
    std::shared_ptr<ZRResourceRequest> _innerRequest;
};

// ---------------------------------------------------------------- handlers

class ResourceLoadingHandler {
public:
    virtual ~ResourceLoadingHandler() = default;
    virtual eng::Ref<eng::Object> DoLoadResource(const std::string& path, Type type, bool showErrorIfNotExisted) = 0;
    // Sets a running operation, or an asset already loaded, or neither when the
    // load cannot start.
    virtual void DoLoadResourceAsync(const std::string& path, Type type, bool showErrorIfNotExisted,
                                     std::shared_ptr<eng::assets::AsyncOperation>& asyncOperation,
                                     eng::Ref<eng::Object>& loadedObj) = 0;
    virtual void LoadSceneAB(const std::string& scenePath) = 0;
    virtual void ClearBundle() = 0;
    // The class's full name, as messages give it.
    virtual std::string FullName() const = 0;
};

// The engine's built-in resource store.
class ResourceLoadingFullHandler final : public ResourceLoadingHandler {
public:
    eng::Ref<eng::Object> DoLoadResource(const std::string& path, Type type, bool showErrorIfNotExisted) override;
    void DoLoadResourceAsync(const std::string& path, Type type, bool showErrorIfNotExisted,
                             std::shared_ptr<eng::assets::AsyncOperation>& asyncOperation,
                             eng::Ref<eng::Object>& loadedObj) override;
    void LoadSceneAB(const std::string&) override {}
    void ClearBundle() override {}
    std::string FullName() const override { return "ZRResourcesInternal.ResourceLoadingFullHandler"; }
};

// Asset packs on disk, one pack per folder.
class ResourceLoadingSplitHandler final : public ResourceLoadingHandler {
public:
    explicit ResourceLoadingSplitHandler(const ZRLoadedPacks* dicLoadedAssets);
    eng::Ref<eng::Object> DoLoadResource(const std::string& path, Type type, bool showErrorIfNotExisted) override;
    void DoLoadResourceAsync(const std::string& path, Type type, bool showErrorIfNotExisted,
                             std::shared_ptr<eng::assets::AsyncOperation>& asyncOperation,
                             eng::Ref<eng::Object>& loadedObj) override;
    void LoadSceneAB(const std::string& scenePath) override;
    void ClearBundle() override;
    std::string FullName() const override { return "ZRResourcesInternal.ResourceLoadingSplitHandler"; }

    // The project path: "Assets/ResourcesHot/" in front unless it starts with "Assets/".
    static std::string GetAssetPath(const std::string& path);
    // Appends the extension a type implies, or falls back to the bare file name.
    static std::string ProcessPathExt(const std::string& assetPath, Type type);
    // The pack file of a pack name, in the download or the shipped pack folder.
    static std::string PackFile(const std::string& abName);

    // A loaded pack, or null for one that failed (also recorded).
    std::shared_ptr<eng::assets::AssetPack> LoadAB(const std::string& abName, bool logError);
    const ZRLoadedPacks& loadedAssets() const { return _dicLoadedAssets; }

private:
    std::shared_ptr<eng::assets::AssetPack> GetAssetBundle(const std::string& assetPath, bool showErrorIfNotExisted);
    ZRLoadedPacks _dicLoadedAssets;
};

// Reserved: every load fails.
class ResourceLoadingMiniHandler final : public ResourceLoadingHandler {
public:
    eng::Ref<eng::Object> DoLoadResource(const std::string&, Type, bool) override;
    void DoLoadResourceAsync(const std::string&, Type, bool, std::shared_ptr<eng::assets::AsyncOperation>&,
                             eng::Ref<eng::Object>&) override;
    void LoadSceneAB(const std::string&) override {}
    void ClearBundle() override {}
    std::string FullName() const override { return "ZRResourcesInternal.ResourceLoadingMiniHandler"; }
};

// The editor's project assets; this client never runs in the editor.
class ResourceLoadingAssetDatabaseHandler final : public ResourceLoadingHandler {
public:
    eng::Ref<eng::Object> DoLoadResource(const std::string&, Type, bool) override;
    void DoLoadResourceAsync(const std::string& path, Type type, bool show,
                             std::shared_ptr<eng::assets::AsyncOperation>&, eng::Ref<eng::Object>&) override;
    void LoadSceneAB(const std::string& scenePath) override;
    void ClearBundle() override {}
    std::string FullName() const override { return "ZRResourcesInternal.ResourceLoadingAssetDatabaseHandler"; }
};

// ---------------------------------------------------------------- cache

struct AssetTypePair {
    eng::Ref<eng::Object> asset;
    Type type = nullptr;
};

// Every asset cached under one path.
class AssetEntry {
public:
    AssetEntry(eng::Ref<eng::Object> asset, Type type) : _defaultAsset(asset), _defaultType(type) {}
    // Possibly a destroyed asset: the caller treats it as absent.
    eng::Ref<eng::Object> Get(Type type) const;
    void Add(eng::Ref<eng::Object> asset, Type type);

private:
    eng::Ref<eng::Object> _defaultAsset;
    Type _defaultType;
    std::optional<std::vector<AssetTypePair>> _samePathAssets;
};

class ResourceCache final : public eng::Component {
public:
    eng::Ref<eng::Object> GetResource(const std::string& path, Type type) const;
    void AddResource(const std::string& path, eng::Ref<eng::Object> asset, Type type);
    void Clear() { _cache.clear(); }

private:
    std::map<std::string, AssetEntry> _cache;
};

// ---------------------------------------------------------------- loading

struct AsyncLoadingRequset {
    std::string path;
    std::string userPath;
    Type type = nullptr;
    OnFinishLoad callback;
    std::shared_ptr<eng::assets::AsyncOperation> asyncOperation;
    eng::Ref<eng::Object> asyncLoadedObj;
    std::shared_ptr<ResourceRequestManualSet> manualSetReq;
    bool showErrorIfNotExisted = true;
};

class ResourceLoading final : public eng::Behaviour {
public:
    ResourceLoading() : eng::Behaviour(kUpdate) {}
    ~ResourceLoading() override;

    void Initialize(ResourceCache& cache, ZRBundleType bundleType, const ZRLoadedPacks* dicLoadedAssets);
    eng::Ref<eng::Object> Load(const std::string& path, Type type, bool showErrorIfNotExisted);
    std::shared_ptr<ZRResourceRequest> LoadAsync(const std::string& path, bool showErrorIfNotExisted);
    std::shared_ptr<ZRResourceRequest> LoadAsync(const std::string& path, Type type, bool showErrorIfNotExisted);
    void LoadAsync(const std::string& path, Type type, OnFinishLoad callback, bool showErrorIfNotExisted);
    void LoadSceneAB(const std::string& scenePath);
    void ClearBundle();
    // A live cached asset, or none.
    eng::Ref<eng::Object> GetResourceFromCache(const std::string& path, Type type) const;
    int asyncRequestsCount() const;
    ResourceLoadingHandler* handler() const { return _customHandler.get(); }

    static bool IsValidPath(const std::string& path);

    // The per-frame walk over the pending loads.
    void UpdateAsyncRequests();

protected:
    void update() override { UpdateAsyncRequests(); }

private:
    ResourceLoadingHandler& RequireHandler() const;
    // Starts a load past the facade's checks; false when the handler could not.
    bool StartAsync(const std::string& path, Type type, bool showErrorIfNotExisted, AsyncLoadingRequset& record);
    void Complete(AsyncLoadingRequset& record, eng::Ref<eng::Object> asset);

    eng::Ref<ResourceCache> _cache;
    std::vector<std::unique_ptr<AsyncLoadingRequset>> _asyncRequests;
    std::unique_ptr<ResourceLoadingHandler> _customHandler;
};

// ---------------------------------------------------------------- batching

struct AssetRequest {
    std::string path;
    Type type = nullptr;
    bool async = false;
    OnFinishLoad callback;
    std::shared_ptr<ZRResourceRequest> request;
};

struct Batch {
    std::vector<std::shared_ptr<AssetRequest>> requests;
};

class ResourceBatching final : public eng::Behaviour {
public:
    ResourceBatching() : eng::Behaviour(kUpdate) {}

    void LoadBatched(const std::string& path, Type type, bool async, OnFinishLoad callback);
    void FlushBatch();
    int totalAssetsCount() const { return CalcTotalRequestsCount(); }
    int CalcTotalRequestsCount() const;

    // One per-frame step: the open batch is queued, then the first queued batch handled.
    void UpdateBatches();

protected:
    void update() override { UpdateBatches(); }

private:
    void AddRequest(std::shared_ptr<AssetRequest> request);
    void HandleRequest(AssetRequest& request);
    void Recycle(std::shared_ptr<AssetRequest> request);

    int _maxAssetCountPerBatch = 5;
    std::shared_ptr<Batch> _currentBatch;
    std::deque<std::shared_ptr<Batch>> _batchQueue;
    ZRObjectCache<std::shared_ptr<Batch>> _batchCache;
    ZRObjectCache<std::shared_ptr<AssetRequest>> _requestCache;
};

}  // namespace ZRResourcesInternal
