#pragma once
// Reference counts on the assets the engine streamed for a map, keyed by asset
// path. An asset whose last reference is given back waits on the collection
// list for a countdown run once a second, and is unloaded through the engine's
// loader only when the countdown runs out while nobody took it back, so a
// background piece that scrolls out and back keeps its picture.
//
// Rule: an unloaded entry stays registered (count 0) with its asset object,
// which stays valid after an unload; the next registration of that path counts
// on it again. Only DisposeAsset and UnloadAll end an entry (into the cache).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "framework/ZRObjectCache.h"
#include "framework/ZRTick.h"

class ZRTMGarbageCollector : public eng::Behaviour {
public:
    // Seconds.
    static constexpr float _defaultGCCountdown = 2;
    static constexpr float _maxGCCountdown = 5;
    static constexpr float _GCCountdownIncStep = 1.5f;

    class AssetEntry {
    public:
        eng::Ref<eng::Object> asset;
        std::string path;
        int32_t reference = 0;
        float gcCountdown = 0;

        int32_t Ref() { return ++reference; }
        int32_t Unref() {
            if (reference > 0) --reference;
            return reference;
        }
        float IncreaseCountdown(float t);
        float DecreaseCountdown(float t);
    };
    using Entry = std::shared_ptr<AssetEntry>;

    ZRTMGarbageCollector() : eng::Behaviour(kUpdate) {}

    // One more reference on the path's entry, or a new entry with one.
    void ManageAsset(eng::Object* asset, const std::string& path);
    // One reference given back; at 0 the entry waits on the collection list.
    void MarkAsset(eng::Object* asset, const std::string& path);
    // One reference taken again; a listed entry stays listed.
    void UnmarkAsset(eng::Object* asset, const std::string& path);
    // One reference given back; at 0 the asset is unloaded at once and forgotten.
    void DisposeAsset(eng::Object* asset, const std::string& path);
    // Every listed entry's countdown runs out now.
    void ForceGC() { Tick(_maxGCCountdown); }
    // Unloads every managed asset, referenced or not, and forgets all entries.
    virtual void UnloadAll();

    // The first entry registered for the path; the asset is not compared.
    AssetEntry* FindManagedAsset(const eng::Object* asset, const std::string& path) const;
    const std::vector<Entry>& managedAssets() const { return _managedAssets; }
    const std::vector<Entry>& gcAssets() const { return _gcAssets; }
    int cachedEntryCount() const { return _entryCache.count(); }

protected:
    void update() override;

private:
    Entry FindEntry(const std::string& path) const;
    void AddToGCList(const Entry& entry);
    void Tick(float dt);
    void Unload(AssetEntry& entry);
    void WarnNotManaged(const eng::Object* asset, const std::string& path) const;

    ZRTick _tick{1, 0.001f};
    ZRObjectCache<Entry> _entryCache;
    std::vector<Entry> _managedAssets;
    std::vector<Entry> _gcAssets;
};
