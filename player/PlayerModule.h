#pragma once
// The local player's "t_player" row, refreshed from every reply that carries
// it, and four configuration caches of the player widgets: role unlocks with
// their head images, model scores, head frames and player levels.
#include <memory>

#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "engine/json.h"
#include "framework/ModuleBase.h"
#include "net/NetEvent.h"
#include "player/PlayerModel.h"

struct AdvPlayerData;

class PlayerModule : public ModuleBase {
    ZR_MODULE(PlayerModule)

public:
    template <class T>
    using Hash = std::shared_ptr<ConfigHashContainer<T>>;

    // Raised after each reply that refreshed `data`.
    NetEvent<> onChanged;
    // Present from OnEnter to OnExit.
    std::shared_ptr<PlayerData> data;

    void OnLoad() override;
    void OnEnter() override;
    void OnExit() override;

    // Reads the "t_player" row of one reply's data into `data` (every field
    // overwritten), then raises onChanged. A row that fails to read goes to
    // the caller, and onChanged is not raised.
    void ProcessDefaultRespond(const eng::Json& obj);
    // A copy of `data` with last_heart_time 0.
    std::shared_ptr<PlayerData> GetModel() const;
    // The local player for the co-operative map sync: identity from `data`,
    // map state from the map dialog's local player record.
    AdvPlayerData GetAdvPlayerData() const;

    const Hash<config_t_hero_unlock>& cache_t_hero_unlock() const { return heroUnlock; }
    const std::shared_ptr<ConfigArrayContainer<config_t_modelScore>>& cache_t_modelScore() const { return modelScore; }
    const Hash<config_t_HeadFrame>& cache_t_headFrame() const { return headFrame; }
    const Hash<config_t_player_level>& cache__t_player_level() const { return playerLevel; }

private:
    void OnRpcBack(const eng::Json& obj);

    Hash<config_t_hero_unlock> heroUnlock;
    std::shared_ptr<ConfigArrayContainer<config_t_modelScore>> modelScore;
    Hash<config_t_HeadFrame> headFrame;
    Hash<config_t_player_level> playerLevel;
};
