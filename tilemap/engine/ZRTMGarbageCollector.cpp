/*
 * Counts references per asset path and decides when the engine's resource loader is told to unload
 * an asset. ManageAsset and UnmarkAsset add a reference; MarkAsset and DisposeAsset give one back.
 * At zero, MarkAsset lists the entry for a delayed unload, while DisposeAsset unloads it at once.
 * update() drives Tick, which runs down the countdowns of listed entries. The registry and the
 * collection list share the same entry objects, so a count changed through one is seen through the
 * other.
 */
#include "tilemap/engine/ZRTMGarbageCollector.h"

#include <algorithm>

#include "engine/log.h"
#include "framework/ZRUtils.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMResourceLoader.h"

float ZRTMGarbageCollector::AssetEntry::IncreaseCountdown(float t) {
    // The cap equals the time ForceGC passes to Tick, so one forced pass brings a countdown of any
    // size down to 0.
    gcCountdown = std::min(gcCountdown + t, _maxGCCountdown);
    return gcCountdown;
}

float ZRTMGarbageCollector::AssetEntry::DecreaseCountdown(float t) {
    gcCountdown = std::max(gcCountdown - t, 0.0f);
    return gcCountdown;
}

ZRTMGarbageCollector::Entry ZRTMGarbageCollector::FindEntry(const std::string& path) const {
    for (const Entry& e : _managedAssets)
        if (e->path == path) return e;
    return nullptr;
}

// The returned pointer is borrowed. After DisposeAsset the same object may be reused for another
// path through the cache.
ZRTMGarbageCollector::AssetEntry* ZRTMGarbageCollector::FindManagedAsset(const eng::Object*, const std::string& path) const {
    return FindEntry(path).get();
}

void ZRTMGarbageCollector::WarnNotManaged(const eng::Object* asset, const std::string& path) const {
    const eng::Ref<eng::Object> alive(const_cast<eng::Object*>(asset));
    eng::log::warning("asset is not managed, asset:" + (alive ? alive->name() : std::string()) + " path:" + path, this);
}

void ZRTMGarbageCollector::ManageAsset(eng::Object* asset, const std::string& path) {
    if (Entry e = FindEntry(path)) {
        // The old object stays valid after an unload; only a destroyed one is replaced.
        if (!e->asset) e->asset = asset;
        e->Ref();
        return;
    }
    Entry e = _entryCache.Take();
    if (!e) e = std::make_shared<AssetEntry>();
    e->asset = asset;
    e->path = path;
    e->reference = 1;
    _managedAssets.push_back(std::move(e));
}

void ZRTMGarbageCollector::MarkAsset(eng::Object* asset, const std::string& path) {
    Entry e = FindEntry(path);
    if (!e) {
        WarnNotManaged(asset, path);
        return;
    }
    if (e->Unref() == 0) AddToGCList(e);
}

void ZRTMGarbageCollector::UnmarkAsset(eng::Object* asset, const std::string& path) {
    Entry e = FindEntry(path);
    if (!e) {
        WarnNotManaged(asset, path);
        return;
    }
    e->Ref();
}

void ZRTMGarbageCollector::AddToGCList(const Entry& entry) {
    if (std::find(_gcAssets.begin(), _gcAssets.end(), entry) != _gcAssets.end()) return;
    // Time left from an earlier listing counts: an entry that kept 1.5 seconds starts again at 1.5
    // + 2 = 3.5.
    entry->IncreaseCountdown(_defaultGCCountdown);
    _gcAssets.push_back(entry);
}

void ZRTMGarbageCollector::DisposeAsset(eng::Object* asset, const std::string& path) {
    Entry e = FindEntry(path);
    if (!e) {
        WarnNotManaged(asset, path);
        return;
    }
    if (e->Unref() > 0) return;
    Unload(*e);
    _managedAssets.erase(std::find(_managedAssets.begin(), _managedAssets.end(), e));
    // Left in the list, the emptied or reused entry would be processed by a later Tick.
    if (auto it = std::find(_gcAssets.begin(), _gcAssets.end(), e); it != _gcAssets.end()) *it = nullptr;
    ZRUtils::RemoveListNullItems(_gcAssets);
    e->asset = nullptr;
    e->path.clear();
    _entryCache.Put(std::move(e));
}

void ZRTMGarbageCollector::update() {
    if (_tick.Tick()) Tick(_tick.PopDelta());
}

void ZRTMGarbageCollector::Tick(float dt) {
    // By index: an unload hook may list more entries while the pass runs.
    for (size_t i = 0; i < _gcAssets.size(); ++i) {
        const Entry e = _gcAssets[i];
        if (!e || e->DecreaseCountdown(dt) > 0) continue;
        // Taken back while it waited: the entry leaves the list without an unload and keeps 1.5
        // seconds towards its next listing.
        if (e->reference > 0)
            e->IncreaseCountdown(_GCCountdownIncStep);
        else
            Unload(*e);
        _gcAssets[i] = nullptr;
    }
    ZRUtils::RemoveListNullItems(_gcAssets);
}

void ZRTMGarbageCollector::UnloadAll() {
    // Both lists are emptied before the first unload, so a lookup made during the unloads finds
    // none of the old entries.
    const std::vector<Entry> all = std::move(_managedAssets);
    _managedAssets.clear();
    _gcAssets.clear();
    for (const Entry& e : all) {
        Unload(*e);
        _entryCache.Put(e);
    }
}

void ZRTMGarbageCollector::Unload(AssetEntry& entry) {
    ZRTileMapEngine::resourceLoader().UnloadAsset(entry.path, entry.asset.get());
}
