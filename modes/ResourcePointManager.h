#pragma once
// Production factors that the player's occupied resource points grant. The
// territory screens fill the occupied points; until then there are none.
#include <string>
#include <vector>

class ResourcePointManager {
public:
    // One "addition" an occupied point grants to a resource on a map ("0": every map).
    struct HaloAddition {
        std::string mapId;
        std::string type;
        std::string id;
        float addition = 0;
    };

    static ResourcePointManager& Instance();

    void SetOccupiedHalos(std::vector<HaloAddition> halos) { _halos = std::move(halos); }
    // 1 plus the summed additions for (type, id) on mapID or on every map.
    float GetOneMapHaloAdditionRate(const std::string& type, const std::string& id, const std::string& mapID) const;

private:
    std::vector<HaloAddition> _halos;
};
