#pragma once
// Domains: the resource buildings the player takes on adventure maps, one per
// type, each owning map items by uid. The module reads the level rows and the
// bonus tables at load, keeps the player's domains and the idle-reward record
// of a session, caches each type's production per minute, and sends the five
// domain requests. It also holds the messenger's configuration containers.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "framework/BattleEvent.h"
#include "framework/CallRecord.h"
#include "framework/Hook.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRCollections.h"
#include "modes/modules/DomainParlo.h"
#include "player/AwardData.h"

namespace domain_commands {
namespace domain_advance {
inline constexpr const char* kCommand = "main.logic_domain.on_domainAdvance";
inline constexpr const char* kType = "type";
inline constexpr const char* kUid = "uid";
inline constexpr const char* kDomain = "domain";  // answer: the domain's record
inline constexpr const char* kExisted = "existed";  // error: the domain is taken already
}  // namespace domain_advance
}  // namespace domain_commands

enum class DomainState : int32_t { Ruins = 0, Idle = 1, Work = 2 };

struct DomainDef {
    static constexpr int GOLD = 1;
    static constexpr int BARRACKS = 2;
    static constexpr int PARADE = 3;
    static constexpr int TOWER = 4;
    static constexpr int SAWMILL = 5;
    static constexpr int FILED = 6;
    static constexpr int PLATFORML = 7;
    // The map icons of the building types 1 to 9, in order.
    static constexpr std::array<const char*, 9> MAP_GJ_S = {
        "Map_GoldMine_gj_s", "Map_Barracks_gj_s", "Map_parade_gj_s", "Map_BeaconTower_gj_s", "Map_Sawmill_gj_s",
        "Map_paddy_gj_s",    "Map_platforml_gj_s", "Map_epanggong_s",  "Map_zhubisi_s"};
};

namespace domain_commands {
inline constexpr const char* kUpgrade = "main.logic_domain.on_domainUpgarde";
inline constexpr const char* kDispatch = "main.logic_domain.on_domainDispatch";
inline constexpr const char* kRewardForce = "main.logic_domain.on_getDomainRewardForce";
inline constexpr const char* kRewards = "main.logic_domain.on_getDomainRewards";
}  // namespace domain_commands

// One domain of the player as the server sends it.
struct DomainData {
    int type = 0;
    int level = 0;
    int star = 0;
    // The dispatched heroes' pcids joined by ";" (a slot may be empty).
    std::string heroes;
    // The uids of the map items of this domain joined by ";".
    std::string items;
    int interval = 0;

    void Read(const eng::Json& map);
};

// The domains' idle-reward data as the server sends it.
struct DomainRewardData {
    // Start of the running idle-reward period in server seconds; 0 when none runs.
    int64_t start_time = 0;
    int64_t max_time = 0;
    int forceCount = 0;
    int64_t force_refresh_time = 0;

    // Keeps the fields a map lacks; anything else than a map changes nothing.
    void Read(const eng::Json& map);
};

// One row of t_domain_level: one level of one domain type.
struct DomainInfo {
    struct DomainDescribeInfo {
        std::string icon;
        std::string text;
    };
    int type = 0;
    std::string name;
    std::string path;
    std::string icon;
    // The produce drop's image: an atlas path and a sprite name joined by "/".
    std::string drop;
    int level = 0;
    // levelup_conditions: "battle" (a battle to pass) and "res" (the cost).
    std::map<std::string, std::string> conditions;
    // One cycle's produce: comma-separated triples (type, id, count).
    std::string certainAwardRes;
    std::string uncertainAwardRes;
    std::string tips;
    std::vector<DomainDescribeInfo> describes;
    // The seconds of one production cycle.
    int interval = 0;

    // A number cell that does not read is 0, with a warning naming the row; a
    // condition without "=" is skipped with a warning.
    static std::shared_ptr<DomainInfo> Parse(const ZRSqliteRow& row);
};

// The level rows of one domain type.
struct DomainContainerModel {
    int type = 0;
    // The highest level added so far.
    int maxLevel = 0;
    // The rows in the order added.
    std::vector<std::shared_ptr<DomainInfo>> domains;

    void Add(const std::shared_ptr<DomainInfo>& row);
    // The first row of that level, or null.
    std::shared_ptr<DomainInfo> Get(int level) const;
};

class MuseumItemData;
class MuseumInfo;
class MuseumAnimalData;
class MuseumAnimalInfo;
class BuffModule;
class MuseumModule;

class DomainModule : public ModuleBase {
    ZR_MODULE(DomainModule)

public:
    // The longest idle accumulation the client shows (12 hours).
    static constexpr int MAX_TIME = 43200;

    // What the module asks of the screens above it, set once at start-up.
    struct Hooks {
        // HookGetRewardViewCtrl::Show on the default panel: the preview list,
        // the collected seconds, what a take runs, and what a panel destroyed
        // before its take runs.
        Hook<void(const AwardData::List& awards, int seconds, std::function<void()> taken,
                  std::function<void()> disposedUntaken)>
            showRewardPanel{"DomainModule.showRewardPanel"};
    };
    static Hooks& hooks();

    // Every t_domain_level row, in query order.
    std::vector<std::shared_ptr<DomainInfo>> infos;
    // Type -> its level rows.
    ZRCollections::OrderedMap<int, std::shared_ptr<DomainContainerModel>> cache;
    // Type -> the number of produce triples of its first row.
    ZRCollections::OrderedMap<int, int> productConfig;
    // Domain star, card star and card rarity -> bonus fraction.
    std::map<int, float> domain_star_addtions_cache;
    std::map<int, float> card_star_addtions_cache;
    std::map<int, float> card_raity_addtions_cache;
    // The messenger's configuration.
    std::shared_ptr<ConfigHashContainer<config_t_parlo_character>> cache_t_parlo_character;
    std::shared_ptr<ConfigHashContainer<config_t_parlo_event>> cache_t_parlo_event;
    std::shared_ptr<ConfigArrayContainer<config_t_parlo_content>> cache_t_parlo_content;

    // The player's domains, in the order received or added.
    std::vector<std::shared_ptr<DomainData>> domains;
    // Map item uid -> the domain that owns it.
    std::map<std::string, std::shared_ptr<DomainData>> items;
    // The idle-reward record, absent before Init and after OnExit.
    std::optional<DomainRewardData> data;
    // Raised with the type after a domain's data and its cached production changed.
    BattleLogic::Event<int> onDomainDataChanged;
    // Raised after `data` changed.
    BattleLogic::Event<> onDomainRewardDataChanged;
    // The messenger: the try-activate reply's schedule; one event's progress
    // (true for a newly activated event); an agreed friend application; and
    // after an agreement, so the pending applications are counted again.
    BattleLogic::Event<const ParloData&> onParloChanged;
    BattleLogic::Event<const ParloContentData&, bool> onParloContentChanged;
    BattleLogic::Event<const ParloContactData&> onParloContactChanged;
    BattleLogic::Event<> UpdateRedBot1;

    // The level rows and the bonus tables; a section whose table fails is
    // left empty with one error naming the table.
    void OnLoad() override;
    // Zero production per configured type; hears the player's bonuses and the museum.
    void OnEnter() override;
    // Stops hearing them, then forgets the session.
    void OnExit() override;
    // The reward record and the domain list at enter-game, added to what is there.
    void Init(const eng::Json& rewardObj, const eng::Json& domainObj);

    // The first level row that matches, or null; all matching rows in order.
    std::shared_ptr<DomainInfo> Find(const std::function<bool(const DomainInfo&)>& match) const;
    std::vector<std::shared_ptr<DomainInfo>> FindAll(const std::function<bool(const DomainInfo&)>& match) const;
    // The level row; null when the type or the level has none.
    std::shared_ptr<DomainInfo> Get(int type, int level) const;
    // 0 for a type without rows.
    int GetMaxLevel(int type) const;
    // The first owned domain of that type, or null.
    std::shared_ptr<DomainData> FindData(int type) const;
    std::vector<std::shared_ptr<DomainData>> FindAllData(const std::function<bool(const DomainData&)>& match) const;
    // Whether the unit is one of the player's domains, and which.
    bool Contains(const std::string& uid, std::shared_ptr<DomainData>* domain = nullptr) const;
    // Ruins without a record, Work while a hero is dispatched, else Idle.
    DomainState CheckDomain(int type) const;
    // Bonus fractions; 0 for a key without a row.
    float GetDomainStarAddition(int star) const;
    float GetCardStarAddition(int star) const;
    float GetCardRarityAddition(int rarity) const;
    // The domain's star bonus, the rarity and the star bonus of its heroes, and 0.
    std::array<float, 4> GetAdditions(int type) const;
    // Per minute while working: count / interval x 60 x (1 + bonuses + the
    // player's domain buff); 0 without a row, a produce or a positive interval.
    float GetProduct(int type) const;
    // The cached production; 0 for a type without an entry or an index outside it.
    float GetProduct_V2(int type, int index) const;

    // Requests, each behind the waiting mask; an error is a 1.7 s toast and
    // calls nothing back.
    void UpgradeDomain(int type, ZRCallBackobject callback);
    void DispatchHeroes(int type, const std::string& heroes, ZRCallBackobject callback);
    // Collects the idle rewards into the reward panel; they are applied once,
    // when taken or when the panel goes untaken.
    void GetDomainReward();
    void GetDomainRewardForce(ZRCallBackobject callback);

    // Occupies or advances the domain of `type` at the unit `uid`. On success the
    // answer's "domain" becomes the record of that type, stored under the uid,
    // the change is raised, then `success`; an error is logged and handed to
    // `fail` ("existed" when the domain is already taken).
    void AdvanceDomain(int type, const std::string& uid, ZRCallBackobject success, ZRCallBackString fail);

    // The messenger's requests. Errors are logged only; the reward claim
    // holds a loading mask from before the send until its reply or error.
    // A failure is logged, then `onError` runs.
    void Request_InitParloData(ZRCallBackobject callback, ZRCallBackString onError = {});
    void Request_TryActiveParloEvent();
    void Request_AgreeParloFriendApply(const std::string& id);
    void Request_UpdateParloContent(const std::string& id, int option);
    void Request_GetParloRewards(const std::string& id);

    // Messenger rows; null when there is none (or no table). A message row is
    // the first in table order with that event id and index.
    std::shared_ptr<const config_t_parlo_content> FindParloContent(const std::string& dialogueId, int index) const;
    std::shared_ptr<const config_t_parlo_event> FindParloEvent(const std::string& id) const;
    std::shared_ptr<const config_t_parlo_character> FindParloCharacter(const std::string& id) const;
    // The character who writes that event.
    std::shared_ptr<const config_t_parlo_character> FindParloCharacterOfEvent(const std::string& eventId) const;

private:
    void OnDomainChange(int type);
    void refreshCache();
    void OnMuseumItemUpgrade(const MuseumItemData& data, const MuseumInfo& info);
    void OnAnimalUpgrade(const MuseumAnimalData& data, const MuseumAnimalInfo& info);
    // Reads the reply's "domain" into the record; a reply without one keeps it.
    static void ReadDomain(DomainData& domain, const eng::Json& reply, const char* command);

    // Type -> the production per minute, one equal value per produce entry.
    ZRCollections::OrderedMap<int, std::vector<float>> Propertieses;
    std::weak_ptr<BuffModule> buffSubscribed;
    std::weak_ptr<MuseumModule> museumSubscribed;
};
ZR_MODULE_MEMBERS(DomainModule)
