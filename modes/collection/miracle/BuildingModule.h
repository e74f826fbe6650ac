#pragma once
// The miracle building's construction on the adventure map. A game module with
// its own 30 Hz tick: the construction phases of t_adv_mira_info, the
// player's construction record, its fetch and its update, and the server's
// finished check.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/ModuleBase.h"
#include "net/NetEvent.h"

// One construction phase of a building (a row of t_adv_mira_info).
class BuildingInfo {
public:
    std::string id;
    std::string buildingId;
    std::string name;
    std::string path;
    int state = 0;
    std::string decs;
    std::string talk_head;
    std::string content;
    std::string start_dialogId;
    std::string end_dialogId;
    std::string up_dialogId;
    std::string doing_dialogId;
    std::string over_dialogId;
    std::string buildMapId;
    std::string unlockMapId;
    std::string unlockNum;
    float time = 0;
    std::string resources;
};

// The construction record; every key has a default when absent.
class BuildingData {
public:
    std::string playerId;
    std::string buildingId;
    int state = 0;
    bool building = false;
    bool received = false;
    int64_t end_time = 0;

    void Read(const eng::Json& map);
};

class BuildingModule : public ModuleBase {
    ZR_MODULE(BuildingModule)

public:
    static constexpr const char* kGetMiracleBuildData = "main.logic_adv_miracle_building.on_getMiracleBuildData";
    static constexpr const char* kUpdateMiracleData = "main.logic_adv_miracle_building.on_updateMiracleData";
    // The construction state in which the data needs no refresh.
    static constexpr int kStateNoRefresh = 4;
    // After a failed update the tick waits this long before it asks again.
    static constexpr float kUpdateRetrySeconds = 10;
    enum class RefreshResult { Refreshed, NotNeeded, Error };

    // The phases, read at load in table order; a row whose state or time is
    // no number is left out with an error naming it.
    void OnLoad() override;
    void OnEnter() override { data = std::make_shared<BuildingData>(); }
    void OnExit() override { data = nullptr; }
    // Asks for the update once the running construction's end time is reached.
    void OnUpdate(float deltaTime) override;

    // Raised with the record after each successful fetch or update.
    NetEvent<const BuildingData&> onValueChanged;
    // The construction record: empty from enter-game until the first fetch,
    // none after logout.
    std::shared_ptr<BuildingData> data;
    const std::vector<std::shared_ptr<const BuildingInfo>>& buildings() const { return buildings_; }
    std::shared_ptr<const BuildingInfo> Find(const std::function<bool(const BuildingInfo&)>& predicate) const;

    // Fetches the record, then calls back; an error is logged only.
    void InitBuildingData(const std::function<void()>& callback);
    // Asks the server whether the building is finished and calls back with its
    // "isFinished"; an error answer is logged and calls back false.
    void CheckMiracleBuildingFinished(const std::function<void(bool)>& checkFinished);

    // Refreshes the building data, then calls back in every case: Refreshed
    // after the answer ("data" read, "subrewards" and "miracle" applied when
    // present; "miracle" goes to the miracle building module), NotNeeded at
    // once in the no-refresh state, Error (logged) on
    // an error answer, so a caller never waits on a reply that does not come.
    void UpdateBuildingData(const std::function<void(RefreshResult)>& callback);

    bool waiting() const { return wait_; }

private:
    std::vector<std::shared_ptr<const BuildingInfo>> buildings_;
    // An update was sent and has not been answered.
    bool wait_ = false;
    // Seconds the tick still waits after a failed update.
    float retryIn_ = 0;
};
