#pragma once
// The actors that walk behind an army, the local one or another player's: a
// PvE teammate and a pet. Each stands on its tile with its animation, walks
// the routes its leader hands it and plays "MOVE" and "IDLE".
#include <memory>
#include <string>

#include "net/NetEvent.h"
#include "player/AdvPlayerData.h"
#include "tilemap/AdvMovableItem.h"

namespace UIWrapper {
struct UIWrapper_AdvTeammateItem;
struct UIWrapper_AdvPetItem;
}  // namespace UIWrapper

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
    std::shared_ptr<UIWrapper::UIWrapper_AdvTeammateItem> wrapper;

    // A new one under the UI root (its sprite moves it onto the map), at scale 1.
    static std::shared_ptr<AdvTeammateItem> Create(const std::shared_ptr<AdvPlayerData>& record);

protected:
    void OnCreate() override;
    // Stands on the record's tile with the role's animation and the name.
    void OnBind() override;
    // Plays "IDLE"; the sprite keeps its facing.
    void OnEnable() override;
    void OnMoving() override;
    // The record takes the tile reached.
    void OnMoveEnd() override;
};

class AdvPetItem : public AdvMovableItem {
    ZR_CLASS(AdvPetItem, AdvMovableItem, "AdvPetItem")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Adventure/AdvPetItem.prefab";
    // Followed by the museum animal's animalFrames: the pet's animation.
    static constexpr const char* kPetFolder = "BuildOut/ScenePrefabs/SettingNew/Pet/";
    // Creation arguments 0 and 1.
    std::string petId;
    int32_t locationTileId = 0;
    // Raised in every walking frame with the position (with an animation only).
    NetEvent<eng::Vec3> onMove;
    // The host's map id when the pet was made.
    int32_t curMapId = 0;
    // The pet to show at the next RefreshPet.
    std::string newPetId;
    std::shared_ptr<UIWrapper::UIWrapper_AdvPetItem> wrapper;

    // A new one on `tile` under the UI root, at scale 1.
    static std::shared_ptr<AdvPetItem> Create(const std::string& pet, int32_t tile);

    // Takes `newPetId` when it differs, and loads its animation.
    void RefreshPet();
    // The animation of `newPetId`'s museum animal; an id without one leaves
    // the pet invisible but in place.
    void LoadAnimator();

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnEnable() override;
    void OnMoving() override;
    // Only the local army's pet reveals the tiles it walked: another player's
    // walk is not the local player's exploration.
    void OnMoveEnd() override;
};
