#pragma once
// The museum. A game module; the collection screens fill it in.
#include "app/ModuleBase.h"
#include "framework/CallRecord.h"
#include "engine/json.h"
#include "net/NetEvent.h"

// The museum's records, defined by the collection subsystem.
class MuseumItemData;
class MuseumInfo;
class AnimalData;
class AnimalInfo;

class MuseumModule : public EmptyModule {
    ZR_MODULE(MuseumModule)

public:
    // An item or an animal was upgraded: its data and its museum entry.
    NetEvent<const MuseumItemData&, const MuseumInfo&> museumItemUpgrade;
    NetEvent<const AnimalData&, const AnimalInfo&> animalUpgrade;

    // The items and animals at enter-game; recorded until the collection
    // screens read them.
    void Init(const eng::Json& data, const eng::Json& animal) {
        zr_calls::Note("MuseumModule.Init", {{"data", data}, {"animal", animal}});
    }
};
ZR_MODULE_MEMBERS(MuseumModule)
