#pragma once
// The map missions file ("mission.json"): every mission's key, its award text
// and its steps, kept in file order. The map module holds one per game entry;
// the map editor edits and exports it.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/ZRCollections.h"
#include "framework/ZRJsonUtils.h"

// One step: its texts are keys of the map language table.
struct MissionContent : IZRJsonReader, IZRJsonWriter {
    std::string title, desc, target, map, npc;

    MissionContent() = default;
    MissionContent(std::string title_, std::string desc_, std::string target_, std::string map_, std::string npc_)
        : title(std::move(title_)), desc(std::move(desc_)), target(std::move(target_)), map(std::move(map_)),
          npc(std::move(npc_)) {}

    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

struct MissionItem : IZRJsonReader, IZRJsonWriter {
    std::string key;
    std::string rewards;
    std::vector<MissionContent> contents;

    // None past the steps.
    const MissionContent* GetContent(size_t index) const { return index < contents.size() ? &contents[index] : nullptr; }
    // An absent "contents" is no steps.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

class MissionConfig : public IZRJsonReader, public IZRJsonWriter {
public:
    using Cache = ZRCollections::OrderedMap<std::string, std::shared_ptr<MissionItem>>;

    // Reads the text asset at `path`; a missing asset leaves the cache as it
    // is. A text that is no JSON object fails.
    void Load(const std::string& path);
    // Replaces the cache with the file's missions, in order. An absent
    // "missions" is none; a repeated key is logged and the first kept.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // Writes the missions to the project copy of `path`; false (logged) when
    // the write failed.
    bool Export(const std::string& path) const;

    std::vector<std::shared_ptr<MissionItem>> GetAllMission() const { return cache.Values(); }
    const Cache& GetAllMissions() const { return cache; }
    // The definition of mission `key`, or none ("不存在的任务id:" logged).
    std::shared_ptr<MissionItem> GetMissionConfig(const std::string& key) const;
    // The editor's changes. A key already held is refused (logged) and
    // changes nothing, so no mission is silently dropped.
    bool Add(const std::string& key, std::shared_ptr<MissionItem> mission);
    void Remove(const std::string& key) { cache.Remove(key); }

    // The project copy of asset path `path`: in editor mode with a project
    // folder, <project>/Assets/ResourcesHot/<path> (where the editor's built-in
    // store reads); otherwise below the persistent data folder, in "ResourcesHot".
    static std::string ProjectPath(const std::string& path);

private:
    Cache cache;
};
