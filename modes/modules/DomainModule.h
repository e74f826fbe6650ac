#pragma once
// Domains: the resource buildings the player takes on adventure maps, one per
// type, each owning map items by uid. What the map flows need of them: the
// player's records from enter-game and from occupations, their state, the
// star bonus, the occupation request and the change event. The territory
// screens fill in the rest (levels, production, rewards).
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "framework/BattleEvent.h"
#include "framework/CallRecord.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCallBack.h"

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
    // The map icons of the building types 1 to 9, in order.
    static constexpr std::array<const char*, 9> MAP_GJ_S = {
        "Map_GoldMine_gj_s", "Map_Barracks_gj_s", "Map_parade_gj_s", "Map_BeaconTower_gj_s", "Map_Sawmill_gj_s",
        "Map_paddy_gj_s",    "Map_platforml_gj_s", "Map_epanggong_s",  "Map_zhubisi_s"};
};

namespace domain_commands {
inline constexpr const char* kUpgrade = "main.logic_domain.on_domainUpgarde";
inline constexpr const char* kDispatch = "main.logic_domain.on_domainDispatch";
inline constexpr const char* kRewardForce = "main.logic_domain.on_getDomainRewardForce";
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
    int level = 0;
    // levelup_conditions: "battle" (a battle to pass) and "res" (the cost).
    std::map<std::string, std::string> conditions;
    std::string certainAwardRes;
    std::string tips;
    std::vector<DomainDescribeInfo> describes;
    int interval = 0;

    static std::shared_ptr<DomainInfo> Parse(const ZRSqliteRow& row);
};

class DomainModule : public EmptyModule {
    ZR_MODULE(DomainModule)

public:
    // The player's domains, in the order received or added.
    std::vector<std::shared_ptr<DomainData>> domains;
    // Map item uid -> the domain that owns it.
    std::map<std::string, std::shared_ptr<DomainData>> items;
    // The idle-reward data, absent before the first answer (the territory
    // screens ask for it).
    std::optional<DomainRewardData> data;
    // Raised with the type after a domain's data and its cached production changed.
    BattleLogic::Event<int> onDomainDataChanged;
    // Raised after `data` changed.
    BattleLogic::Event<> onDomainRewardDataChanged;

    // The reward data and the domain list at enter-game; the domains are kept.
    void Init(const eng::Json& rewardObj, const eng::Json& domainObj);
    void OnExit() override;

    // The first owned domain of that type, or null.
    std::shared_ptr<DomainData> FindData(int type) const;
    // Whether the unit is one of the player's domains, and which.
    bool Contains(const std::string& uid, std::shared_ptr<DomainData>* domain = nullptr) const;
    // Ruins without a record, Work while a hero is dispatched, else Idle.
    DomainState CheckDomain(int type) const;
    // The bonus of a domain star (t_domain_star); 0 for a star without a row.
    float GetDomainStarAddition(int star) const;
    // Least forms for the adventure's domain screens (the territory
    // screens bring the rest): level rows read from t_domain_level on demand.
    std::shared_ptr<DomainInfo> Get(int type, int level) const;
    // 0 for a type without rows.
    int GetMaxLevel(int type) const;
    // Bonus of a dispatched card's star (t_card_star) and rarity (t_card_rarity); 0 without a row.
    float GetCardStarAddition(int star) const;
    float GetCardRarityAddition(int rarity) const;
    // The domain's star bonus, the rarity and the star bonus of its heroes, and 0.
    std::array<float, 4> GetAdditions(int type) const;
    // Per minute while working: count / interval x 60 x (1 + bonuses + the player's domain buff).
    float GetProduct(int type) const;
    // The production cached at the last change of the type; 0 without one.
    float GetProduct_V2(int type, int index) const;

    // Requests; an error is a 1.7 s toast and calls nothing back.
    void UpgradeDomain(int type, ZRCallBackobject callback);
    void DispatchHeroes(int type, const std::string& heroes, ZRCallBackobject callback);
    void GetDomainRewardForce(ZRCallBackobject callback);

    // Occupies or advances the domain of `type` at the unit `uid`. On success the
    // answer's "domain" becomes the record of that type, stored under the uid,
    // the change is raised, then `success`; an error is logged and handed to
    // `fail` ("existed" when the domain is already taken).
    void AdvanceDomain(int type, const std::string& uid, ZRCallBackobject success, ZRCallBackString fail);

private:
    void OnDomainChange(int type);
    // Type -> the production per minute at the last change.
    std::map<int, float> Propertieses;
};
ZR_MODULE_MEMBERS(DomainModule)
