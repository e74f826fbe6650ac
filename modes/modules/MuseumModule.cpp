/*
 * Holds the player's activated museum items from the enter-game data and looks up configuration
 * rows on demand. Init fills museumDatas, which GetData reads. GetMuseum and GetAnimal each try
 * their own cache first and go to ZRSqlite on a miss.
 */
#include "modes/modules/MuseumModule.h"

#include "data/ZRSqlite.h"
#include "framework/LogicUtils.h"

void MuseumItemData::Read(const eng::Json& obj) {
    areaid = LogicUtils::TryGetString(obj, "area_id", "");
    id = LogicUtils::TryGetString(obj, "id", "");
    level = LogicUtils::TryGetInt(obj, "level", 0);
}

void MuseumModule::Init(const eng::Json& data, const eng::Json& animal) {
    zr_calls::Note("MuseumModule.Init", {{"data", data}, {"animal", animal}});
    // Anything but a map leaves museumDatas as it was.
    if (!data.is_object()) return;
    for (const auto& [key, value] : data.items()) {
        (void)key;
        if (!value.is_object()) continue;
        auto item = std::make_shared<MuseumItemData>();
        // The entry is filed under the id inside the value, not under the map's key, so the item
        // must be read before Set.
        item->Read(value);
        museumDatas.Set(item->id, item);
    }
}

std::shared_ptr<MuseumItemData> MuseumModule::GetData(const std::string& id) const {
    const auto* hit = museumDatas.Find(id);
    return hit ? *hit : nullptr;
}

std::shared_ptr<const MuseumInfo> MuseumModule::GetMuseum(const std::string& id) {
    if (const auto* hit = cache.Find(id)) return *hit;
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_museum_item_info", "id", id);
    // A missing row is not cached here, so the next call for that id asks ZRSqlite again.
    if (!row) return nullptr;
    auto info = std::make_shared<MuseumInfo>();
    info->id = id;
    auto column = [&](const char* name) {
        const std::string* cell = row->Find(name);
        return cell ? *cell : std::string();
    };
    info->activation_cost = column("activation_cost");
    info->area_id = column("area_id");
    info->dialogID = column("dialogue");
    cache.Set(id, info);
    return info;
}

std::shared_ptr<const MuseumAnimalInfo> MuseumModule::GetAnimal(const std::string& id) {
    if (const auto* hit = animalCache.Find(id)) return *hit;
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_museum_animal_info", "id", id);
    if (!row) return nullptr;
    auto info = std::make_shared<MuseumAnimalInfo>();
    info->id = id;
    // A column absent from the row reads as an empty text, the same as an empty cell.
    auto column = [&](const char* name) {
        const std::string* cell = row->Find(name);
        return cell ? *cell : std::string();
    };
    info->area_id = column("area_id");
    info->adult_name = column("adult_name");
    info->animalFrames = column("Animal_Frames");
    animalCache.Set(id, info);
    return info;
}
