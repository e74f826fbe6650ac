#pragma once
// The actors that walk behind the local army: its teammate and its pet. Least
// forms: each stands on its tile and walks the routes the army hands it; their
// looks and their own presence reports come with the other players' actors.
#include <memory>
#include <string>

#include "modes/adventure/AdvMovableItem.h"
#include "modes/adventure/AdvPlayerData.h"

template <>
struct eng::rt::BoxedName<AdvPlayerData> {
    static std::string full_name() { return "AdvPlayerData"; }
};

class AdvTeammateItem : public AdvMovableItem {
    ZR_CLASS(AdvTeammateItem, AdvMovableItem, "AdvTeammateItem")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Adventure/AdvTeammateItem.prefab";
    // Creation argument 0: the member's record, shared with the team.
    std::shared_ptr<AdvPlayerData> data;

protected:
    // Stands on the record's tile.
    void OnBind() override;
};

class AdvPetItem : public AdvMovableItem {
    ZR_CLASS(AdvPetItem, AdvMovableItem, "AdvPetItem")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Adventure/AdvPetItem.prefab";
    // Creation arguments 0 and 1.
    std::string petId;
    int32_t tileId = 0;
    // The pet to show at the next RefreshPet.
    std::string newPetId;
    // Takes `newPetId`.
    void RefreshPet() { petId = newPetId; }

protected:
    void OnBind() override;
};
