/*
 * Turns a resource path and type into a loaded asset, at once or over later frames, and remembers
 * what it loaded. ResourceLoading checks the path, asks ResourceCache, then hands the load to the
 * handler that Initialize picked for the bundle type; pending asynchronous loads wait in a list
 * that UpdateAsyncRequests walks. ResourceBatching sits in front of it, spreading requests over
 * frames and sending them back through the ZRResources facade. Initialize has to run before the
 * first uncached load, because without a handler such a load throws. Finished assets go into the
 * cache before callers are told, so a callback that asks for the same path and type finds it
 * there.
 */
#include "data/ZRResourcesInternal.h"

#include <algorithm>

#include "engine/assets/template.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtils.h"

namespace ZRResourcesInternal {

std::string TypeText(Type type) { return type ? type->full_name : "null"; }

// Works left to right on its own copy of the text, searching again just behind each inserted
// piece. Replacing "a" with "aa" in "aba" therefore gives "aabaa" and ends, although the new text
// contains the searched one.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    // An empty search text matches at every position, so the loop would not end without this
    // return. WithoutExtension relies on it for paths that have no extension.
    if (what.empty()) return text;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

namespace {
// A null type stands for "any type" in cache lookups.
bool IsAnyType(Type type) { return !type; }
}  // namespace

// ---------------------------------------------------------------- requests

const std::shared_ptr<ResourceRequestNull>& ResourceRequestNull::shared() {
    // The holder is allocated once and not deleted, so the shared request stays usable even while
    // other static objects are being destroyed at exit.
    static auto* one = new std::shared_ptr<ResourceRequestNull>(std::make_shared<ResourceRequestNull>());
    return *one;
}

// ---------------------------------------------------------------- Full

namespace {
// The caller's path without its extension (every occurrence of it).
std::string WithoutExtension(const std::string& path) {
    return ReplaceAll(path, eng::assets::extension_of(path), "");
}
}  // namespace

// The error flag is ignored here; ResourceLoading::Load reports an empty result itself when asked
// to.
eng::Ref<eng::Object> ResourceLoadingFullHandler::DoLoadResource(const std::string& path, Type type, bool) {
    return eng::assets::BuiltIn::load(WithoutExtension(path), type);
}

void ResourceLoadingFullHandler::DoLoadResourceAsync(const std::string& path, Type type, bool,
                                                     std::shared_ptr<eng::assets::AsyncOperation>& asyncOperation,
                                                     eng::Ref<eng::Object>&) {
    // Only the operation is set. The loaded object stays as the caller passed it, and the asset is
    // picked up when UpdateAsyncRequests sees the operation done.
    asyncOperation = eng::assets::BuiltIn::load_async(WithoutExtension(path), type);
}

// ---------------------------------------------------------------- Mini, AssetDatabase

eng::Ref<eng::Object> ResourceLoadingMiniHandler::DoLoadResource(const std::string&, Type, bool) {
    // ResourceLoading does not catch this, so a direct load ends in an exception for its caller
    // and not in an empty asset.
    throw eng::NotImplementedError("The method or operation is not implemented.");
}

void ResourceLoadingMiniHandler::DoLoadResourceAsync(const std::string&, Type, bool,
                                                     std::shared_ptr<eng::assets::AsyncOperation>&,
                                                     eng::Ref<eng::Object>&) {
    throw eng::NotImplementedError("The method or operation is not implemented.");
}

eng::Ref<eng::Object> ResourceLoadingAssetDatabaseHandler::DoLoadResource(const std::string&, Type, bool) {
    throw eng::Exception("Exception", "ERROR NOT IN EDITOR");
}

void ResourceLoadingAssetDatabaseHandler::DoLoadResourceAsync(const std::string& path, Type type, bool show,
                                                              std::shared_ptr<eng::assets::AsyncOperation>&,
                                                              eng::Ref<eng::Object>& loadedObj) {
    // The load runs on the spot, with its result meant for loadedObj and no operation to wait for.
    // DoLoadResource throws, so the exception passes through here to the caller.
    loadedObj = DoLoadResource(path, type, show);
}

void ResourceLoadingAssetDatabaseHandler::LoadSceneAB(const std::string& scenePath) {
    DoLoadResource(scenePath, nullptr, true);
}

// ---------------------------------------------------------------- Split

ResourceLoadingSplitHandler::ResourceLoadingSplitHandler(const ZRLoadedPacks* dicLoadedAssets) {
    // Takes over the packs that are already loaded, so that LoadAB finds them by name and does not
    // open them a second time.
    if (dicLoadedAssets) _dicLoadedAssets = *dicLoadedAssets;
    // The atlas pack and its dependencies are opened up front. This must follow the copy above, or
    // a pack already handed over would be opened again.
    LoadAB(ZRUtilPath::GetBundleNameByAssetPath(GetAssetPath(std::string(ZRUtilPath::DirNameAtlas) + "/")), true);
}

std::string ResourceLoadingSplitHandler::GetAssetPath(const std::string& path) {
    if (path.starts_with("Assets/")) return path;
    std::string p = path;
    // One leading separator is dropped so the joined path has no double slash: "/ui/a.png" becomes
    // "Assets/ResourcesHot/ui/a.png". A text that is just "/" is left alone by the size check.
    if ((p.size() >= 2 && p.front() == '/') || p.starts_with("\\")) p.erase(0, 1);
    return "Assets/ResourcesHot/" + p;
}

std::string ResourceLoadingSplitHandler::ProcessPathExt(const std::string& assetPath, Type type) {
    // An extension given by the caller wins over the one the type implies. Types are compared by
    // exact identity, so a null type or a related class gets no extension added and ends in the
    // logged fallback below.
    if (!eng::assets::extension_of(assetPath).empty()) return assetPath;
    if (type == &eng::rt::type_of<eng::SceneObject>()) return assetPath + ".prefab";
    if (type == &eng::rt::type_of<eng::Material>()) return assetPath + ".mat";
    eng::log::error("传入路径没有后缀，如果同一个ab包出现同名文件则无法识别！ 资源路径：" + assetPath);
    return eng::assets::stem_of(assetPath);
}

std::string ResourceLoadingSplitHandler::PackFile(const std::string& abName) {
    // An updated pack is read from the download folder, any other from the folder shipped with the
    // client. The path is merely built here; whether the file exists shows when the pack is
    // opened.
    return (ZRResources::IsUpdated(abName) ? ZRUtilPath::BundleDownloadDir() : ZRUtilPath::BundleStreamDirIO()) + "/" +
           abName;
}

// Opens a pack together with everything it depends on, and records the outcome by name. A failure
// is recorded as null, so later calls return null from the first line without another attempt or
// another message until ClearBundle empties the map.
std::shared_ptr<eng::assets::AssetPack> ResourceLoadingSplitHandler::LoadAB(const std::string& abName, bool logError) {
    if (auto it = _dicLoadedAssets.find(abName); it != _dicLoadedAssets.end()) return it->second;
    const std::string file = PackFile(abName);
    std::shared_ptr<eng::assets::AssetPack> pack;
    // A pack name is one file name inside the pack folder.
    if (ZRUtilPath::IsPlainFileName(abName)) pack = eng::assets::AssetPack::open(file);
    if (!pack && logError) eng::log::error("ab load failed: " + file);
    // Recorded before the dependencies, so a cycle ends here.
    _dicLoadedAssets[abName] = pack;
    // Dependencies are loaded even if the pack itself failed to open. If A needs B and B needs A,
    // loading A records A, loads B, and B then finds A in the map and stops.
    if (const std::vector<std::string>* deps = ZRResources::GetDependencies(abName)) {
        // The nested LoadAB calls go back to ZRResources for further dependency lists, so the loop
        // runs over its own copy of the names.
        const std::vector<std::string> names = *deps;
        for (const std::string& dep : names)
            if (!_dicLoadedAssets.count(dep)) LoadAB(dep, true);
    }
    return _dicLoadedAssets[abName];
}

std::shared_ptr<eng::assets::AssetPack> ResourceLoadingSplitHandler::GetAssetBundle(const std::string& assetPath,
                                                                                    bool showErrorIfNotExisted) {
    std::string name = ZRUtilPath::GetBundleNameByAssetPath(assetPath);
    if (name.empty()) {
        eng::log::error("根据文件路径没有识别到ab包，文件路径：" + assetPath);
        return nullptr;
    }
    // LoadAB is told to stay quiet because the message below names the asset path as well. Failed
    // dependencies are still logged inside LoadAB.
    auto pack = LoadAB(name, false);
    if (!pack && showErrorIfNotExisted)
        eng::log::error("根据文件路径没有找到已加载的ab包，文件路径：" + assetPath + "，bundleName：" + name);
    return pack;
}

eng::Ref<eng::Object> ResourceLoadingSplitHandler::DoLoadResource(const std::string& path, Type type,
                                                                  bool showErrorIfNotExisted) {
    // Anything thrown while finding the pack or reading the asset is logged and becomes an empty
    // result, so callers have one kind of failure to handle.
    try {
        std::string assetPath = ProcessPathExt(GetAssetPath(path), type);
        auto pack = GetAssetBundle(assetPath, showErrorIfNotExisted);
        if (!pack) return {};
        eng::Ref<eng::Object> obj = pack->load(assetPath, type);
        // The entry is there but gave nothing (the decode failure is logged): its pack is damaged.
        if (!obj) {
            // The pack's own listing separates two failures: a path it does not list is simply
            // missing, while a listed path that yields nothing marks the whole pack as failed.
            const std::vector<std::string> paths = pack->asset_paths();
            if (std::find(paths.begin(), paths.end(), assetPath) != paths.end())
                ZRResources::NoteFailedPack(ZRUtilPath::GetBundleNameByAssetPath(assetPath));
        }
        if (!obj && showErrorIfNotExisted)
            eng::log::error("没有在ab包中找到资源文件：" + assetPath + "，type：" + (type ? type->full_name : "") +
                            "，bundleName：" + ZRUtilPath::GetBundleNameByAssetPath(assetPath));
        return obj;
    } catch (...) {
        eng::log::error(eng::current_exception_text());
        return {};
    }
}

void ResourceLoadingSplitHandler::DoLoadResourceAsync(const std::string& path, Type type, bool showErrorIfNotExisted,
                                                      std::shared_ptr<eng::assets::AsyncOperation>& asyncOperation,
                                                      eng::Ref<eng::Object>& loadedObj) {
    // Both results are cleared first. If no pack is found they stay empty, which StartAsync reads
    // as a load that could not start.
    asyncOperation = nullptr;
    loadedObj = {};
    std::string assetPath = ProcessPathExt(GetAssetPath(path), type);
    if (auto pack = GetAssetBundle(assetPath, showErrorIfNotExisted)) asyncOperation = pack->load_async(assetPath, type);
}

// Opens the scene's pack and its dependencies and keeps them in the map; the scene itself is not
// loaded here. The path gets no extension added, as no type is known.
void ResourceLoadingSplitHandler::LoadSceneAB(const std::string& scenePath) {
    std::string assetPath = GetAssetPath(scenePath);
    std::string name = ZRUtilPath::GetBundleNameByAssetPath(assetPath);
    if (name.empty()) {
        eng::log::error("根据文件路径没有识别到ab包，文件路径：" + assetPath);
        return;
    }
    LoadAB(name, true);
}

void ResourceLoadingSplitHandler::ClearBundle() {
    // Failed packs are recorded as null and have nothing to unload. Clearing the map also forgets
    // those failures, so the next LoadAB for such a name tries the file again.
    for (auto& [name, pack] : _dicLoadedAssets)
        if (pack) pack->unload();
    _dicLoadedAssets.clear();
}

// ---------------------------------------------------------------- cache

eng::Ref<eng::Object> AssetEntry::Get(Type type) const {
    // With no type asked for, the first asset stored under the path is the answer, whatever was
    // added later.
    if (IsAnyType(type)) return _defaultAsset;
    eng::Ref<eng::Object> candidate;
    if (_samePathAssets)
        for (const AssetTypePair& p : *_samePathAssets)
            if (p.type == type) candidate = p.asset;
    // Later additions are looked at before the default one, and the last match among them wins. If
    // the default asset was destroyed and then loaded again with the same type, Add appended the
    // new one, and this order finds it instead of the dead one.
    if (candidate) return candidate;
    if (_defaultType == type) return _defaultAsset;
    return candidate;
}

void AssetEntry::Add(eng::Ref<eng::Object> asset, Type type) {
    // A missing type is replaced by the asset's own class, since Get compares types for identity
    // and a typed lookup would miss an entry stored with null.
    if (!type && asset) type = &eng::assets::class_of(*asset);
    if (!_samePathAssets) _samePathAssets.emplace();
    _samePathAssets->push_back({asset, type});
}

eng::Ref<eng::Object> ResourceCache::GetResource(const std::string& path, Type type) const {
    auto it = _cache.find(path);
    return it == _cache.end() ? eng::Ref<eng::Object>() : it->second.Get(type);
}

void ResourceCache::AddResource(const std::string& path, eng::Ref<eng::Object> asset, Type type) {
    auto it = _cache.find(path);
    if (it == _cache.end()) {
        // The type asked for is kept if there is one, even if the asset's class is a more specific
        // one: the next request with that same type must match it. The asset's class is used just
        // when no type was given.
        Type own = type ? type : (asset ? &eng::assets::class_of(*asset) : nullptr);
        _cache.emplace(path, AssetEntry(asset, own));
    } else {
        it->second.Add(asset, type);
    }
}

// ---------------------------------------------------------------- loading

ResourceLoading::~ResourceLoading() = default;

bool ResourceLoading::IsValidPath(const std::string& path) {
    if (path.empty()) return false;
    std::string stem = eng::assets::stem_of(path);
    // A path whose file name is "0", such as "icons/0", counts as no picture at all. Callers get
    // an empty result for it without an error message.
    return !stem.empty() && stem != "0";
}

ResourceLoadingHandler& ResourceLoading::RequireHandler() const {
    if (!_customHandler) throw eng::Exception("Exception", "not init ResourceLoadingHandler!");
    return *_customHandler;
}

void ResourceLoading::Initialize(ResourceCache& cache, ZRBundleType bundleType, const ZRLoadedPacks* dicLoadedAssets) {
    // The old handler unloads its packs before it is replaced. The resource cache is not emptied
    // here, so its entries outlive the change of handler.
    if (_customHandler) _customHandler->ClearBundle();
    _cache = eng::Ref<ResourceCache>(&cache);
    switch (bundleType) {
        case ZRBundleType::AssetDatabase: _customHandler = std::make_unique<ResourceLoadingAssetDatabaseHandler>(); break;
        case ZRBundleType::Full: _customHandler = std::make_unique<ResourceLoadingFullHandler>(); break;
        case ZRBundleType::Split: _customHandler = std::make_unique<ResourceLoadingSplitHandler>(dicLoadedAssets); break;
        case ZRBundleType::Mini: _customHandler = std::make_unique<ResourceLoadingMiniHandler>(); break;
        default: eng::log::error("ZRBundleType not support! type:" + ZRBundleTypeName(bundleType)); return;
    }
}

eng::Ref<eng::Object> ResourceLoading::GetResourceFromCache(const std::string& path, Type type) const {
    // The cache is held by a reference that turns empty when the component is destroyed; loading
    // then goes on as if nothing were cached.
    ResourceCache* c = _cache.get();
    return c ? c->GetResource(path, type) : eng::Ref<eng::Object>();
}

eng::Ref<eng::Object> ResourceLoading::Load(const std::string& path, Type type, bool showErrorIfNotExisted) {
    // The order matters: an invalid path never reaches the handler, and a cached asset is returned
    // even if no handler is set. Failures are not cached, so each later call asks the handler
    // again.
    if (!IsValidPath(path)) return {};
    if (eng::Ref<eng::Object> cached = GetResourceFromCache(path, type)) return cached;
    ResourceLoadingHandler& h = RequireHandler();
    eng::Ref<eng::Object> asset = h.DoLoadResource(path, type, showErrorIfNotExisted);
    if (asset) {
        if (ResourceCache* c = _cache.get()) c->AddResource(path, asset, type);
        return asset;
    }
    if (showErrorIfNotExisted)
        eng::log::error(h.FullName() + ": 资源加载失败: " + path + " ( type:" + TypeText(type) + " )");
    return {};
}

bool ResourceLoading::StartAsync(const std::string& path, Type type, bool showErrorIfNotExisted,
                                 AsyncLoadingRequset& record) {
    ResourceLoadingHandler& h = RequireHandler();
    h.DoLoadResourceAsync(path, type, showErrorIfNotExisted, record.asyncOperation, record.asyncLoadedObj);
    // With neither an operation nor an asset there would be nothing to wait for, so the record is
    // refused here and the callers answer at once with an empty result.
    if (!record.asyncOperation && !record.asyncLoadedObj) {
        eng::log::error(h.FullName() + ": 异步加载没有开始，处理器既没有给出加载操作也没有给出资源: " + path +
                        " ( type:" + TypeText(type) + " )");
        return false;
    }
    record.path = path;
    record.userPath = path;
    record.type = type;
    record.showErrorIfNotExisted = showErrorIfNotExisted;
    return true;
}

std::shared_ptr<ZRResourceRequest> ResourceLoading::LoadAsync(const std::string& path, bool showErrorIfNotExisted) {
    return LoadAsync(path, nullptr, showErrorIfNotExisted);
}

std::shared_ptr<ZRResourceRequest> ResourceLoading::LoadAsync(const std::string& path, Type type,
                                                              bool showErrorIfNotExisted) {
    // Each outcome gives a request object, never null: an already finished empty one for a bad
    // path or a failed start, a finished one holding the cached asset, or one that
    // UpdateAsyncRequests completes later.
    if (!IsValidPath(path)) return ResourceRequestNull::shared();
    if (eng::Ref<eng::Object> cached = GetResourceFromCache(path, type))
        return std::make_shared<ResourceRequestLoaded>(cached);
    auto record = std::make_unique<AsyncLoadingRequset>();
    if (!StartAsync(path, type, showErrorIfNotExisted, *record)) return ResourceRequestNull::shared();
    record->manualSetReq = std::make_shared<ResourceRequestManualSet>();
    auto request = record->manualSetReq;
    _asyncRequests.push_back(std::move(record));
    return request;
}

void ResourceLoading::LoadAsync(const std::string& path, Type type, OnFinishLoad callback, bool showErrorIfNotExisted) {
    // For an invalid path, a cached asset or a failed start the callback runs before this method
    // returns. Callers must have their own state ready before the call and not count on a later
    // frame.
    if (!IsValidPath(path)) {
        if (callback) callback({});
        return;
    }
    if (eng::Ref<eng::Object> cached = GetResourceFromCache(path, type)) {
        if (callback) callback(cached);
        return;
    }
    auto record = std::make_unique<AsyncLoadingRequset>();
    if (!StartAsync(path, type, showErrorIfNotExisted, *record)) {
        if (callback) callback({});
        return;
    }
    record->callback = std::move(callback);
    _asyncRequests.push_back(std::move(record));
}

void ResourceLoading::LoadSceneAB(const std::string& scenePath) { RequireHandler().LoadSceneAB(scenePath); }

void ResourceLoading::ClearBundle() {
    if (_customHandler) _customHandler->ClearBundle();
}

int ResourceLoading::asyncRequestsCount() const {
    int n = 0;
    // Slots are null while UpdateAsyncRequests is in the middle of its walk, so a callback asking
    // for the count gets just the loads still pending.
    for (auto& r : _asyncRequests)
        if (r) ++n;
    return n;
}

void ResourceLoading::Complete(AsyncLoadingRequset& record, eng::Ref<eng::Object> asset) {
    // Cached under the path and type the caller used, which are the ones the next lookup will use.
    if (asset)
        if (ResourceCache* c = _cache.get()) c->AddResource(record.userPath, asset, record.type);
    if (record.callback) {
        // The callback is moved out and run under a guard, so that one failing callback does not
        // keep the other finished loads from completing.
        OnFinishLoad cb = std::move(record.callback);
        eng::guarded("", [&] { cb(asset); });
    } else if (record.manualSetReq) {
        record.manualSetReq->SetDone(asset);
    }
}

void ResourceLoading::UpdateAsyncRequests() {
    bool emptied = false;
    // Records appended by callbacks during the walk are reached in the same walk.
    for (size_t i = 0; i < _asyncRequests.size(); ++i) {
        // The slot is reached by index because a callback may append and make the vector move its
        // storage. The record itself lives on the heap and stays where it is.
        AsyncLoadingRequset* r = _asyncRequests[i].get();
        if (!r) continue;
        eng::Ref<eng::Object> asset;
        if (r->asyncLoadedObj) {
            asset = r->asyncLoadedObj;
        } else if (!r->asyncOperation) {
            // A record with nothing to wait for is completed with an empty asset, so its caller
            // still gets an answer; the unknown operation kind below is treated the same way.
            eng::log::error("not async operation: " + r->userPath);
        } else if (!r->asyncOperation->is_done()) {
            continue;
        } else if (auto* op = dynamic_cast<eng::assets::AssetLoadOperation*>(r->asyncOperation.get())) {
            asset = op->asset();
        } else {
            eng::log::error("error type: " + r->asyncOperation->kind());
        }
        // Out of the list first: the completion may append to it.
        std::unique_ptr<AsyncLoadingRequset> done = std::move(_asyncRequests[i]);
        emptied = true;
        Complete(*done, asset);
    }
    // Emptied slots are removed after the walk, as removing them during it would shift the indexes
    // of records not yet visited.
    if (emptied) ZRUtils::RemoveListNullItems(_asyncRequests);
}

// ---------------------------------------------------------------- batching

void ResourceBatching::LoadBatched(const std::string& path, Type type, bool async, OnFinishLoad callback) {
    if (!ResourceLoading::IsValidPath(path)) {
        if (callback) callback({});
        return;
    }
    // Finished requests are reused. Each field is set again below, so nothing of an earlier use
    // can leak into this one.
    std::shared_ptr<AssetRequest> req = _requestCache.Take();
    if (!req) req = std::make_shared<AssetRequest>();
    req->path = path;
    req->type = type;
    req->async = async;
    req->callback = std::move(callback);
    req->request = nullptr;
    AddRequest(std::move(req));
}

void ResourceBatching::AddRequest(std::shared_ptr<AssetRequest> request) {
    ResourceLoading* loading = ZRResources::loading();
    // An asset already in the cache costs no load, so it takes no place in a batch. Its callback
    // runs before LoadBatched returns.
    if (loading && loading->GetResourceFromCache(request->path, request->type)) {
        HandleRequest(*request);
        Recycle(std::move(request));
        return;
    }
    if (!_currentBatch) {
        _currentBatch = _batchCache.Take();
        if (!_currentBatch) _currentBatch = std::make_shared<Batch>();
    }
    _currentBatch->requests.push_back(std::move(request));
    // A full batch is closed at once and the next request opens a new one. Twelve uncached
    // requests in one frame make two queued batches of five and an open one of two, handled over
    // three updates.
    if (static_cast<int>(_currentBatch->requests.size()) >= _maxAssetCountPerBatch) {
        _batchQueue.push_back(std::move(_currentBatch));
        _currentBatch = nullptr;
    }
}

void ResourceBatching::FlushBatch() {
    if (!_currentBatch) return;
    _batchQueue.push_back(std::move(_currentBatch));
    _currentBatch = nullptr;
}

void ResourceBatching::HandleRequest(AssetRequest& r) {
    // An asynchronous request is merely started here and finishes later in ResourceLoading. The
    // batch size thus limits how many loads start per frame, not how many are running.
    if (r.async) {
        if (!r.request) {
            ZRResources::LoadAsync(r.path, r.type, r.callback, true);
        } else if (auto* nested = dynamic_cast<ResourceRequestNested*>(r.request.get())) {
            nested->SetInnerRequest(ZRResources::LoadAsync(r.path, r.type, true));
        }
        return;
    }
    eng::Ref<eng::Object> asset = ZRResources::Load(r.path, r.type, true);
    if (auto* manual = dynamic_cast<ResourceRequestManualSet*>(r.request.get())) {
        manual->SetDone(asset);
    } else if (r.callback) {
        // The callback is copied first, so the running function does not depend on the request
        // record that holds it.
        OnFinishLoad cb = r.callback;
        eng::guarded("", [&] { cb(asset); });
    }
}

void ResourceBatching::Recycle(std::shared_ptr<AssetRequest> request) {
    request->path.clear();
    request->type = nullptr;
    // Dropping the callback and the request here frees whatever they hold, instead of keeping it
    // alive while the record waits for reuse.
    request->callback = nullptr;
    request->request = nullptr;
    _requestCache.Put(std::move(request));
}

void ResourceBatching::UpdateBatches() {
    // Closing the open batch first means that even a single request is handled without waiting for
    // four more. It joins the end of the queue, so older batches still go first.
    FlushBatch();
    if (_batchQueue.empty()) return;
    // The batch leaves the queue before its callbacks run. Requests they add go into a new current
    // batch, so the list being walked does not change and the new loads wait for a later update.
    std::shared_ptr<Batch> batch = std::move(_batchQueue.front());
    _batchQueue.pop_front();
    for (auto& req : batch->requests) {
        // One failing request does not keep the rest of its batch from loading.
        eng::guarded("", [&] { HandleRequest(*req); });
        Recycle(std::move(req));
    }
    batch->requests.clear();
    _batchCache.Put(std::move(batch));
}

int ResourceBatching::CalcTotalRequestsCount() const {
    int n = 0;
    // Only queued batches are counted. After seven uncached requests this gives 5, and the two in
    // the open batch are added once FlushBatch has queued it.
    for (auto& b : _batchQueue) n += static_cast<int>(b->requests.size());
    return n;
}

}  // namespace ZRResourcesInternal
