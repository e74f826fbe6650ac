#pragma once
// Builds battle units and corps from card data, synchronously, one call each:
// a unit is a scene object with its locator, model, view, controller,
// animator, movement and collider (and, in battle, its AI and skills); a
// corps is its hero and pawns under a corps object with its own parts. Card
// screens and the hero-duel display get units without the battle parts.
// Parts that want the load notices are products, told in the order they were
// added once the assembly is done.
#include <memory>
#include <string>
#include <vector>

#include "battle/units/AnimatorLoader.h"
#include "battle/units/CharactorLoader.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "cards/CardFaction.h"
#include "cards/CardPawnModel.h"
#include "engine/scene.h"

class CardArmyAttribute;
class CardBaseModel;
class CardGroupModel;
class CardMountModel;

namespace BattleLogic {

class ArmyServiceLocator;
class BattleCorpsData;
class CorpBaseAI;
class CorpsServiceLocator;

class ArmyFactory {
public:
    ArmyFactory() = delete;

    using CharactorLoader = BattleLogic::CharactorLoader;
    using AnimatorLoader = BattleLogic::AnimatorLoader;
    static constexpr const char* heroModelRootPath = CharactorLoader::heroModelRootPath;
    static constexpr const char* pawnModelRootPath = CharactorLoader::pawnModelRootPath;
    static constexpr const char* blobShadowPath = "BuildOut/BattlePrefabs/BlobShadow";
    static constexpr const char* planarShadowMaterialPath = "BuildOut/Materials/PlanarShadow.mat";
    // The classes a missing AI kind or corps scheme falls back to.
    static constexpr const char* kFallbackHeroAI = "BattleLogic.HeroAI_Infantry";
    static constexpr const char* kFallbackPawnAI = "BattleLogic.PawnAI_Irregularly";
    // The default scheme's class, for a corps whose scheme has none.
    static constexpr const char* kFallbackCorpAI = "BattleLogic.CorpAI_DeadBattle";

    using Products = std::vector<std::shared_ptr<IArmyFactoryProduct>>;

    struct ArmyLoadResult {
        Products _products;
        eng::Ref<eng::SceneObject> entity;
        eng::Ref<eng::SceneObject> soldier;
        std::shared_ptr<ArmyServiceLocator> locator;
        // The horse, when the card has one.
        std::shared_ptr<MountCtrl> mount;

        void AddProduct(std::shared_ptr<IArmyFactoryProduct> product) { _products.push_back(std::move(product)); }
        void NotifyArmyLoadFinish();
        void NotifyCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps);
        void NotifyMountLoadFinish(const std::shared_ptr<MountCtrl>& mountCtrl);
    };
    using ArmyResult = std::shared_ptr<ArmyLoadResult>;

    struct CorpsLoadResult {
        Products _products;
        ArmyResult hero;
        std::vector<ArmyResult> pawns;
        eng::Ref<eng::SceneObject> corpEntity;
        std::shared_ptr<CorpsServiceLocator> locator;

        void AddProduct(std::shared_ptr<IArmyFactoryProduct> product) { _products.push_back(std::move(product)); }
        void NotifyCorpsLoadFinish();
    };
    using CorpsResult = std::shared_ptr<CorpsLoadResult>;

    // A corps into the registry; none (logged, nothing registered) when the
    // corps cannot have ids or its hero cannot be built. A pawn that cannot
    // be built is left out.
    static CorpsResult CreateCorpEntity(const BattleCorpsData& corpsData, bool useModelMax, bool isSummonUnit);
    // A card screen's unit: Army1, bid -1, the large hero model, no AI or skills.
    static ArmyResult CreateArmyEntity(const CardBaseModel& cardModel, const CardGroupModel* group,
                                       bool forceLoadAllAnim);
    // A corps member.
    static ArmyResult CreateArmyEntity(const CardBaseModel& cardModel, const BattleCorpsData& corpsData,
                                       std::shared_ptr<CardArmyAttribute> armyAttri, const std::string& name, int bid,
                                       const std::shared_ptr<CorpsServiceLocator>& corp, bool useModelMax);
    // The hero-duel display's unit.
    static ArmyResult CreateArmyEntityForShow(const CardBaseModel& cardModel, const BattleCorpsData& corpsData,
                                              std::shared_ptr<CardArmyAttribute> armyAttri, const std::string& name,
                                              int bid);

    // None when the model cannot be loaded (the entity destroyed, logged).
    // Throws NotSupportedError "unhandled card type：<name>" for a card that is
    // no hero, pawn or mount (nothing left behind).
    static ArmyResult AssemblyArmyParts(const CardBaseModel& cardModel, const CardGroupModel* group,
                                        std::shared_ptr<CardArmyAttribute> armyAttri, bool usedInExhibition,
                                        const std::string& name, const std::string& tag, const std::string& playerId,
                                        CardFaction faction, int formIndex, int bid,
                                        const std::shared_ptr<CorpsServiceLocator>& corp, bool forceLoadAllAnim,
                                        bool useModelMax);
    static ArmyResult AssemblyArmyPartsForShow(const CardBaseModel& cardModel, const CardGroupModel* group,
                                               std::shared_ptr<CardArmyAttribute> armyAttri, const std::string& name,
                                               const std::string& tag, const std::string& playerId,
                                               CardFaction faction, int bid);
    // The corps object and its own parts, without units; none when the corps
    // model refuses the record.
    static CorpsResult AssemblyCorpComps(const BattleCorpsData& corpsData);
    // An assembled corps with its hero (and pawns) built: links them, lays out
    // the phalanx, tells the load notices in order and registers the corps.
    static void FinishCorps(const BattleCorpsData& corpsData, CorpsLoadResult& result);

    // Shadows under a unit's root.
    static void LoadBlobShadow(eng::SceneObject& entity);
    static void LoadPlanarShadow(eng::SceneObject& entity, ::CardType cardType);

    // Enumeration names as the object names carry them.
    static std::string FactionName(CardFaction faction);
    static std::string CardTypeName(::CardType type);
    // The AI class a hero's or a soldier's AI type names ("BattleLogic.HeroAI_Archer").
    static std::string AIClassName(bool hero, ::ArmyAIType type);
    // The corps AI class a scheme names: "BattleLogic.CorpAI_" + its name
    // (Mixed, FixedHit, BackDefense, ClearField and Storm name none that exists).
    static std::string CorpAIClassName(AISchemeType scheme);
    static std::string SchemeName(AISchemeType scheme);
    // A new corps AI of the scheme's class; none when the scheme has no class.
    static std::shared_ptr<CorpBaseAI> CreateCorpAI(AISchemeType scheme);

private:
    static void LoadMount(ArmyLoadResult& result, const CardMountModel& mountCard, ::CardType cardType,
                          CardFaction faction, bool isDuelDisplay, bool usedInExhibition);
};

}  // namespace BattleLogic
