#pragma once
// The museum: the configuration of its items and animals, the player's
// activated entries, the upgrade costs, the badge rules, the bonuses of the
// animals and the two upgrade requests.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/reflect.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRCollections.h"
#include "net/NetEvent.h"
#include "player/BuffModule.h"
#include "player/ResRecord.h"
#include "player/ResourceData.h"

class config_t_player_prop;

// The kind of a museum entry: how its info dialog was opened.
enum class MuseumOpenType : int32_t { MuseumItem = 1, Animal = 2 };

// One activated museum item of the player.
class MuseumItemData {
public:
    std::string areaid;
    std::string id;
    int level = 0;
    // "area_id", "id" (texts, default "") and "level" (default 0).
    void Read(const eng::Json& obj);
};
template <>
struct eng::rt::BoxedName<MuseumItemData> {
    static std::string full_name() { return "MuseumItemData"; }
};

// One activated museum animal of the player.
class MuseumAnimalData {
public:
    std::string area_id;
    std::string id;
    int level = 0;
    void Read(const eng::Json& obj);
};
template <>
struct eng::rt::BoxedName<MuseumAnimalData> {
    static std::string full_name() { return "MuseumAnimalData"; }
};

// One row of t_museum_item_info.
class MuseumInfo {
public:
    std::string id;
    std::string name;
    std::string icon;
    int rarity = 0;  // 2, 3 or 4: the cost column
    std::string static_props;      // t_player_prop ids by ";", switched on by `unlock_level`
    std::string unlock_level;      // levels by ";"
    std::string growthrare_props;  // t_player_prop ids by ";" that grow with the level
    std::string desc;
    int maxlevel = 0;
    std::string activation_cost;  // resource triples
    std::string area_id;
    int tileId = 0;
    std::string dialogID;  // column "dialogue"
    std::string unlock_name;
    std::string unlock_source;
};

// One row of t_museum_animal_info.
class MuseumAnimalInfo {
public:
    std::string id;
    std::string area_id;
    std::string childhood_name;
    std::string adult_name;
    int rarity = 0;
    std::string static_props;
    std::string unlock_level;
    std::string growthrare_props;
    std::string desc;
    int max_level = 0;  // column "maxlevel"
    std::string activation_cost;
    std::string dialogID;          // column "dialogue"
    std::string dynastyName;       // column "dynasty_name"
    std::string pos;               // "x,y" in the museum screen
    std::string childhoodSprite;   // column "childhood_prefab" (atlas "Museum")
    std::string adultSprite;       // column "adult_prefab"
    // The pet's animation template under "BuildOut/ScenePrefabs/SettingNew/Pet/"
    // (column "Animal_Frames").
    std::string animalFrames;
};

// One row of t_museum_item_upgrade_cost: the cost of leaving `level`, by rarity.
class MuseumLevelInfo {
public:
    std::string id;  // the area, column "area_id"
    int level = 0;
    std::map<int, std::string> upgrade_costs;  // rarity 2, 3, 4 -> resource triples
};

// One row of t_museum_animal_upgrade_cost, of the same form.
class MuseumAnimalLevelInfo : public MuseumLevelInfo {};

class MuseumModule : public ModuleBase {
    ZR_MODULE(MuseumModule)

public:
    static constexpr const char* kItemUpgradeCmd = "main.logic_museum.on_MuseumItem_Upgrade";
    static constexpr const char* kAnimalUpgradeCmd = "main.logic_museum.on_Museum_Animal_Upgrade";

    // Raised after an upgrade reply is applied: the record and its row.
    NetEvent<const MuseumItemData&, const MuseumInfo&> museumItemUpgrade;
    NetEvent<const MuseumAnimalData&, const MuseumAnimalInfo&> animalUpgrade;
    // The player's activated entries by their own id. Screens hold the same
    // records: an upgrade re-reads them in place.
    ZRCollections::OrderedMap<std::string, std::shared_ptr<MuseumItemData>> museumDatas;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<MuseumAnimalData>> museumAnimalDatas;

    // Reads both info tables whole and forgets the cost rows read so far.
    void OnLoad() override;
    void OnEnter() override {}
    void OnExit() override;
    // The enter-game "museum" and "animal" maps: each value a record stored
    // under its own id (a later duplicate wins); no map counts as empty.
    void Init(const eng::Json& museum, const eng::Json& animal);

    // ---- lookups; none for an id without a row or a record
    std::shared_ptr<const MuseumInfo> GetMuseum(const std::string& id) const;
    std::shared_ptr<const MuseumAnimalInfo> GetAnimal(const std::string& id) const;
    std::shared_ptr<MuseumItemData> GetData(const std::string& id) const;
    std::shared_ptr<MuseumAnimalData> GetAnimalData(const std::string& id) const;
    // Every row, in table order.
    std::vector<std::shared_ptr<const MuseumInfo>> GetCache() const;
    std::vector<std::shared_ptr<const MuseumInfo>> GetStaticMuseumInfoList() const;
    std::vector<std::shared_ptr<const MuseumAnimalInfo>> GetAnimalCache() const;
    // The area's first and last item id; 0 for an area without items.
    int GetMinItems(const std::string& areaId) const;
    int GetAreaItems(const std::string& areaId) const;

    // ---- the cost of the next upgrade; none for no record, and where the
    // tables hold no cost (the top level included): not upgradable then
    std::optional<std::vector<ResRecord>> GetUpgradeCosts(const MuseumItemData* data);
    std::optional<AwardList> GetMuseumItemUpgradeCost(const MuseumItemData* data);
    std::optional<std::vector<ResRecord>> GetMuseumAnimalUpgrade(const MuseumAnimalData* data);

    // ---- badges: can the entry be activated (no record) or upgraded now
    bool CheckRedPoint(const MuseumItemData* data, const MuseumInfo& info);
    bool CheckMuseumAnimal(const MuseumAnimalData* data, const MuseumAnimalInfo& info);
    // Some animal, in table order.
    bool AnimalRedPoint();

    // ---- bonuses
    // The prop's value at the animal's level (types 3, 4 and 7; 0 otherwise).
    float GetBuffValue(const std::string& propId, const MuseumAnimalData& data) const;
    // The bonuses of every activated animal, summed.
    AttributeData GetAnimalAllBuff() const;
    // The prop's description at `level`; "" for a type without a value.
    static std::string PropDesc(const config_t_player_prop& prop, int level);
    // The prop's value at `level` as text: percentages for types 4 and 7.
    static std::string PropValueDesc(const config_t_player_prop& prop, int level);

    // ---- requests; an error is toasted and logged, and calls nothing
    // On success: the spend, the record re-read, the event, `RefreshData(reply)`.
    void ItemUpgrade(const std::string& id, const std::string& areaId, ZRCallBackobject RefreshData = {});
    // On success: the spend, the record (when still activated) and the event,
    // then `done`.
    void AnimalUpgrade(const std::string& id, const std::string& areaId, ZRCallBackVoid done = {});

private:
    // Sends an upgrade; a success pays the reply's spend, then `applied` runs.
    void SendUpgrade(const char* command, const std::string& id, const std::string& areaId,
                     std::function<void(MuseumModule&, const eng::Json&)> applied);

    template <class Info>
    using Cache = ZRCollections::OrderedMap<std::string, std::shared_ptr<const Info>>;
    template <class Info>
    using AreaLists = ZRCollections::OrderedMap<std::string, std::vector<std::shared_ptr<const Info>>>;
    template <class Level>
    using Costs = std::map<std::string, std::map<int, Level>>;

    template <class Level>
    static const std::string* CostText(Costs<Level>& costs, const char* table, const std::string& areaId, int level,
                                       int rarity);
    const std::string* ItemCostText(const MuseumItemData* data);
    const std::string* AnimalCostText(const MuseumAnimalData* data);

    Cache<MuseumInfo> cache;
    AreaLists<MuseumInfo> dicCache;
    Costs<MuseumLevelInfo> costs;
    Cache<MuseumAnimalInfo> animalCache;
    AreaLists<MuseumAnimalInfo> animalDicCache;
    Costs<MuseumAnimalLevelInfo> animalCosts;
};
ZR_MODULE_MEMBERS(MuseumModule)
