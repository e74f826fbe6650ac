#pragma once
// The museum. A game module; the collection screens fill it in. So far: the
// player's activated items from the enter-game data and an item's
// configuration row, which the map flows' conditions ask.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/reflect.h"
#include "framework/CallRecord.h"
#include "framework/ModuleBase.h"
#include "framework/ZRCollections.h"
#include "net/NetEvent.h"

// How the museum's item view was opened.
enum class MuseumOpenType : int32_t { MuseumItem = 1 };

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

// One row of t_museum_item_info: the fields read so far.
class MuseumInfo {
public:
    std::string id;
    std::string activation_cost;  // resource triples
    std::string area_id;
    std::string dialogID;  // column "dialogue"
};

// One row of t_museum_animal_info: the fields read so far.
class MuseumAnimalInfo {
public:
    std::string id;
    std::string area_id;
    std::string adult_name;
    // The pet's animation template under "BuildOut/ScenePrefabs/SettingNew/Pet/"
    // (column "Animal_Frames").
    std::string animalFrames;
};

class AnimalData;
class AnimalInfo;

class MuseumModule : public EmptyModule {
    ZR_MODULE(MuseumModule)

public:
    // An item or an animal was upgraded: its data and its museum entry.
    NetEvent<const MuseumItemData&, const MuseumInfo&> museumItemUpgrade;
    NetEvent<const AnimalData&, const AnimalInfo&> animalUpgrade;
    // The player's activated items by their own id.
    ZRCollections::OrderedMap<std::string, std::shared_ptr<MuseumItemData>> museumDatas;

    // The items and animals at enter-game. The "museum" values are read into
    // `museumDatas` (a later duplicate id replaces an earlier one); both are
    // also recorded until the collection screens read the animals.
    void Init(const eng::Json& data, const eng::Json& animal);
    void OnExit() override { museumDatas.Clear(); }

    // The activated item, or none.
    std::shared_ptr<MuseumItemData> GetData(const std::string& id) const;
    // The item's configuration row, read once per load; none without a row.
    std::shared_ptr<const MuseumInfo> GetMuseum(const std::string& id);
    // The animal's configuration row, read once per load; none without a row.
    std::shared_ptr<const MuseumAnimalInfo> GetAnimal(const std::string& id);
    void OnLoad() override {
        cache.Clear();
        animalCache.Clear();
    }

private:
    ZRCollections::OrderedMap<std::string, std::shared_ptr<const MuseumInfo>> cache;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<const MuseumAnimalInfo>> animalCache;
};
ZR_MODULE_MEMBERS(MuseumModule)
