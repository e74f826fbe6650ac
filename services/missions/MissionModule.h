#pragma once
// Map-mission progress (a game module) and the map missions file. The
// missions fill in the module.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/CallRecord.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCollections.h"

// One map mission's definition: its key and its steps (texts are keys of
// the map language table). Least form: read from the file's JSON on demand.
struct MissionContent {
    std::string title, desc, target, map, npc;
};
struct MissionItem {
    std::string key;
    std::string rewards;
    std::vector<MissionContent> contents;
    // None past the steps.
    const MissionContent* GetContent(size_t index) const { return index < contents.size() ? &contents[index] : nullptr; }
};

// The map missions, {"missions": [...]}, as the editor wrote them.
class MissionConfig {
public:
    MissionConfig() = default;

    // Reads the text asset at `path`, reporting a missing one; a missing asset
    // leaves the missions as they are. A file that is no such object fails.
    void Load(const std::string& path);
    // Writes the missions to the project copy of `path`; false (logged) when
    // the write failed.
    bool Export(const std::string& path) const;

    const eng::Json& missions() const { return missions_; }
    eng::Json Write() const;
    // The definition of mission `key`, or none ("不存在的任务id:" logged).
    std::shared_ptr<const MissionItem> GetMissionConfig(const std::string& key) const;

    // The project copy of asset path `path`: below the application's data
    // folder, in "ResourcesHot". A headless client has no project of its own,
    // so its data folder is the persistent data folder.
    static std::string ProjectPath(const std::string& path);

private:
    eng::Json missions_ = eng::Json::array();
};

// One current map mission, all texts; `npc` is the uid of its map unit or empty.
struct Mission {
    std::string id;
    std::string title;
    std::string desc;
    std::string target;
    std::string npc;
    std::string map;
};
template <>
struct eng::rt::BoxedName<Mission> {
    static std::string full_name() { return "Mission"; }
};

class MissionModule : public EmptyModule {
    ZR_MODULE(MissionModule)

public:
    // The map-mission progress at enter-game; recorded until the missions read it.
    void Init(const eng::Json& objs) { zr_calls::Note("MissionModule.Init", objs); }
    void OnExit() override {
        missions.Clear();
        currentMissions.clear();
    }

    // The current map missions. Least form until the missions are built:
    // the mission screens fill `currentMissions` from the mission file.
    std::vector<Mission> currentMissions;
    std::vector<Mission> GetAllMissions() const { return currentMissions; }
    // Mission key -> progress.
    ZRCollections::OrderedMap<std::string, int> missions;
    // The stored progress of `key`, 0 when none.
    int GetProgress(const std::string& key) const;
    // Stores the reply's "progress" (a number or its decimal text) under its
    // "key"; a reply without both, or with a progress that is no number, is
    // logged and changes nothing.
    void UpdateMission(const eng::Json& reply);
};
ZR_MODULE_MEMBERS(MissionModule)
