#pragma once
// The one door through which the client loads assets by path: synchronously,
// asynchronously (a waitable request or a completion callback) or in per-frame
// batches, from the built-in resource store or from the asset pack the path
// names. Every loaded asset stays cached under the caller's path and type until
// ClearCache.
//
// Paths are asset paths below "Assets/ResourcesHot/", normally beginning with
// "BuildOut/". A path whose file name without extension is empty or "0" names no
// asset: loads of it give nothing at once and log nothing.
//
// A request is waited for in a routine with a named condition:
//   auto done = [req] { return req->isDone(); };
//   co_await eng::wait_until(done);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/store.h"
#include "engine/object.h"
#include "engine/reflect.h"

// The kind of loading handler.
enum class ZRBundleType : int32_t { None = 0, AssetDatabase = 1, Full = 2, Split = 3, Mini = 4 };

template <>
struct eng::rt::EnumNames<ZRBundleType> {
    static std::string full_name() { return "ZRBundleType"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"None", 0}, {"AssetDatabase", 1}, {"Full", 2}, {"Split", 3}, {"Mini", 4}};
    }
};

// The member's name, or the number as text for a value outside the kinds.
std::string ZRBundleTypeName(ZRBundleType type);

// Gets the loaded asset, or none.
using OnFinishLoad = std::function<void(eng::Ref<eng::Object> asset)>;

// The handle of an asynchronous load.
class ZRResourceRequest {
public:
    virtual ~ZRResourceRequest() = default;
    bool keepWaiting() const { return !isDone(); }
    virtual eng::Ref<eng::Object> asset() const = 0;
    virtual bool isDone() const = 0;
};

class ZRResourcesDefine {};

namespace ZRResourcesInternal {
class ResourceLoading;
class ResourceCache;
class ResourceBatching;
}  // namespace ZRResourcesInternal

// Packs already loaded, by pack name.
using ZRLoadedPacks = std::map<std::string, std::shared_ptr<eng::assets::AssetPack>>;

class ZRResources {
public:
    ZRResources() = delete;
    using Type = const eng::rt::TypeInfo*;

    // The first call makes the persistent object "ZRResources" with its loading,
    // cache and batching components; every call installs the handler of the
    // type (the previous handler unloads its packs first).
    static void Init(ZRBundleType bundleType, const ZRLoadedPacks* dicLoadedAssets = nullptr);
    static void SetUpdated(std::map<std::string, int64_t> abUpdated);
    static bool IsUpdated(const std::string& abName);
    static void SetDependencies(std::map<std::string, std::vector<std::string>> abDependencies);
    // The pack's dependency list, or null when it has none.
    static const std::vector<std::string>* GetDependencies(const std::string& abName);
    static bool inited();
    // The loading component, or null before Init.
    static ZRResourcesInternal::ResourceLoading* loading();

    static eng::Ref<eng::Object> Load(const std::string& path, bool showErrorIfNotExisted = true);
    static eng::Ref<eng::Object> Load(const std::string& path, Type type, bool showErrorIfNotExisted = true);
    template <class T>
    static eng::Ref<T> Load(const std::string& path, bool showErrorIfNotExisted = true) {
        return eng::Ref<T>(dynamic_cast<T*>(Load(path, &eng::rt::type_of<T>(), showErrorIfNotExisted).get()));
    }

    static std::shared_ptr<ZRResourceRequest> LoadAsync(const std::string& path, bool showErrorIfNotExisted = true);
    static std::shared_ptr<ZRResourceRequest> LoadAsync(const std::string& path, Type type,
                                                        bool showErrorIfNotExisted = true);
    // Callback forms (the template keeps a lambda from reading as the flag).
    template <class F>
        requires std::is_invocable_v<F, eng::Ref<eng::Object>>
    static void LoadAsync(const std::string& path, F&& callback, bool showErrorIfNotExisted = true) {
        LoadAsyncWithCallback(path, nullptr, OnFinishLoad(std::forward<F>(callback)), showErrorIfNotExisted);
    }
    template <class F>
        requires std::is_invocable_v<F, eng::Ref<eng::Object>>
    static void LoadAsync(const std::string& path, Type type, F&& callback, bool showErrorIfNotExisted = true) {
        LoadAsyncWithCallback(path, type, OnFinishLoad(std::forward<F>(callback)), showErrorIfNotExisted);
    }
    static void LoadAsyncWithCallback(const std::string& path, Type type, OnFinishLoad callback,
                                      bool showErrorIfNotExisted);

    // Queued in batches of at most five, one batch handled per frame; a path
    // already cached is handled inside the call.
    template <class T>
    static void LoadBatched(const std::string& path, bool async, OnFinishLoad callback) {
        LoadBatched(path, &eng::rt::type_of<T>(), async, std::move(callback));
    }
    static void LoadBatched(const std::string& path, Type type, bool async, OnFinishLoad callback);
    static void FlushBatch();
    static void LoadSceneAB(const std::string& sceneAssetPath);

    // Packs holding an asset that was asked for but gave nothing (it did not
    // decode, or is not of the type asked); taking them clears the list.
    static void NoteFailedPack(const std::string& abName);
    static std::set<std::string> TakeFailedPacks();

    static void ClearCache(bool unloadUnusedAssets);
    static void ClearBundle();
    static int loadingResourcesCount();

private:
    static ZRResourcesInternal::ResourceLoading& RequireLoading();
};
