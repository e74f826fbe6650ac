#pragma once
// A unit's looks: its character model from the soldier's model path, coloured
// for its side, with equipment and head parts on named bones, and the model
// of its mount. Model, material and part names come from configuration; they
// are asset keys of the resource facade, never file paths.
#include <memory>
#include <string>

#include "cards/CardFaction.h"
#include "data/CardTypes.h"
#include "data/DataDef.h"
#include "engine/scene.h"

class CardBaseModel;
class CardMountModel;
class SoldierBaseModel;

namespace BattleLogic {

class CharactorLoader {
public:
    CharactorLoader() = delete;

    enum class ArmyAnchorType : int { H = 0, R = 1, L = 2, B = 3 };

    static constexpr const char* heroModelRootPath = DataDef::AutoModelPath;
    static constexpr const char* pawnModelRootPath = DataDef::PawnModelPath;
    static constexpr const char* armyMaterialRootPath = DataDef::ArmyMaterialPath;
    static constexpr const char* heroKnifeMaterialPath = "BuildOut/Materials/mat_knife_hero.mat";
    static constexpr const char* pawnKnifeMaterialPath = "BuildOut/Materials/mat_knife_pawn.mat";
    static constexpr const char* modelPrefabRoot = DataDef::ModelPrefabPath;
    static constexpr const char* headDir = "/head/";
    static constexpr const char* weaponDir = "/Weapon/";
    static constexpr const char* LODSuffix = "_LOD";
    static constexpr const char* heroBodyName = "hero_base";
    static constexpr const char* pawnBodyName = "arm_";
    static constexpr const char* HeadNodeName = "01 Head";
    static constexpr const char* LeftHandNodeName = "L_Hand";
    static constexpr const char* RightHandNodeName = "R_Hand";
    static constexpr const char* BackNodeName = "Bip01 Spine";
    static constexpr const char* AmountNodeName = "buff_foot";

    // "#" in a material path becomes "hong" for Army2 and "lan" for every other side.
    static std::string SideColouredPath(const std::string& path, CardFaction faction);
    // A mount's material: "lan" for Army1, "hong" for every other side.
    static std::string MountColouredPath(const std::string& path, CardFaction faction);

    // The model under `parent` named "hero_model", or none (logged) when its
    // template is missing.
    static eng::Ref<eng::SceneObject> CreateCharacter(eng::Transform& parent, const SoldierBaseModel* soldier,
                                                      const std::string& name, ::CardType cardType,
                                                      CardFaction faction, bool useModelMax);
    // Equipment and head parts on the model's bones.
    static void LoadCharacterParts(eng::SceneObject& soldier, CardFaction faction, const CardBaseModel& cardModel);
    // The mount's model into `mount`, which then hangs under the rider's
    // "buff_foot"; a missing model is logged and leaves `mount` empty where it is.
    static void LoadMount(eng::SceneObject& mount, ::CardType riderCardType, const CardMountModel& mountCard,
                          CardFaction faction, eng::SceneObject& riderRoot);
    // Warms the resource cache with a card's model and clips before a battle.
    static void PreLoadCharacter(const SoldierBaseModel* soldier, ::CardType cardType, bool hasMount);

private:
    static void AttachPart(eng::SceneObject& character, const char* bone, const std::string& modelPath,
                           const std::string& matRolePath, const std::string& matPath, bool active);
};

}  // namespace BattleLogic
