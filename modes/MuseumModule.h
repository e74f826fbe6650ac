#pragma once
// The museum. A game module; the collection screens fill it in.
#include "app/ModuleBase.h"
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
};
ZR_MODULE_MEMBERS(MuseumModule)
