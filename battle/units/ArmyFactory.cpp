/*
 * Turns card models into battle units and into corps made of a hero and pawns. A unit is assembled
 * in steps on a fresh entity: character model, locator, movement, model, view and controller,
 * animator, then AI and skills if it fights, then mount and shadow. The parts that want load
 * events are collected as products in the load result and told in the order they were added. For a
 * corps, the corps object comes first, its units are built against its locator, and FinishCorps
 * links them, sends the events and registers them. A unit that cannot be built is logged and
 * returned as null or ends in an exception, and a guard destroys its entity.
 */
#include "battle/units/ArmyFactory.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/BattleModule.h"
#include "battle/ai/CorpBaseAI.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillManager.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/MountController.h"
#include "battle/units/MountCtrl.h"
#include "battle/units/PawnController.h"
#include "battle/units/Phalanx.h"
#include "battle/view/UnitAnimators.h"
#include "cards/CardArmyAttribute.h"
#include "cards/CardBaseModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardMountModel.h"
#include "cards/CardPawnModel.h"
#include "data/DataDef.h"
#include "data/GameSettingHelper.h"
#include "data/ZRResources.h"
#include "engine/error.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/TransformHelper.h"
#include "presentation/ZRMeshCombine.h"

namespace BattleLogic {

namespace {

bool IsUnitType(::CardType type) {
    return type == ::CardType::Hero || type == ::CardType::Pawn || type == ::CardType::Mount;
}

// Throws for All, Corps and numbers outside the enum, so code after this call can count on Hero,
// Pawn or Mount.
void CheckUnitType(::CardType type) {
    if (!IsUnitType(type)) throw eng::NotSupportedError("unhandled card type：" + ArmyFactory::CardTypeName(type));
}

}  // namespace

// These words are part of class names: HoldFast becomes "BattleLogic.CorpAI_HoldFast" in
// CorpAIClassName. Changing one breaks the lookup of that class. A value outside the enum is
// returned as its number.
std::string ArmyFactory::SchemeName(AISchemeType scheme) {
    switch (scheme) {
        case AISchemeType::DeadBattle: return "DeadBattle";
        case AISchemeType::HoldFast: return "HoldFast";
        case AISchemeType::Intercept: return "Intercept";
        case AISchemeType::Entice: return "Entice";
        case AISchemeType::Mixed: return "Mixed";
        case AISchemeType::Outflank: return "Outflank";
        case AISchemeType::BrokenSupport: return "BrokenSupport";
        case AISchemeType::FixedHit: return "FixedHit";
        case AISchemeType::BackDefense: return "BackDefense";
        case AISchemeType::ClearField: return "ClearField";
        case AISchemeType::Storm: return "Storm";
    }
    return std::to_string(static_cast<int>(scheme));
}

namespace {

// An object of the named class when it is a `Base`, else none.
template <class Base>
std::shared_ptr<Base> MakeOfClass(const std::string& className) {
    const eng::rt::TypeInfo* type = eng::rt::Registry::get().find_derived(className, Base::StaticClass());
    // A class registered without a factory counts as missing.
    if (!type || !type->factory) return nullptr;
    return std::dynamic_pointer_cast<Base>(type->factory());
}

// An object of the named class that is a `Base`; a name without such a class
// is logged and the fallback made instead.
template <class Base>
std::shared_ptr<Base> CreateByName(const std::string& name, const char* fallback) {
    auto make = [](const std::string& className) { return MakeOfClass<Base>(className); };
    if (auto made = make(name)) return made;
    eng::log::error("no AI class \"" + name + "\", using " + fallback);
    // The fallback goes through the same lookup and can be none as well, which is why the callers
    // test the result.
    return make(fallback);
}

// The shadow assets, loaded on first use (and again after an engine reset).
struct ShadowAssets {
    eng::Ref<eng::SceneObject> blob;
    eng::Ref<eng::Material> planar;
    bool loaded = false;
};
ShadowAssets& Shadows() {
    auto& s = eng::reset_static<ShadowAssets>();
    if (!s.loaded) {
        s.blob = ZRResources::Load<eng::SceneObject>(ArmyFactory::blobShadowPath);
        s.planar = ZRResources::Load<eng::Material>(ArmyFactory::planarShadowMaterialPath);
        // Set even when a load gave nothing, so a missing asset is not requested again for each
        // unit; the users test the refs instead.
        s.loaded = true;
    }
    return s;
}


// PK battles use planar shadows whatever the setting says, other battles follow the setting, and
// without a battle field the answer is false, which means blob shadows.
bool UsesPlanarShadow() {
    auto field = BattleFieldController::inst();
    return field && (field->BattleMode() == BattleMode::PK || GameSettingHelper::IsRealtimeShadow());
}

// None where no battle set-up is registered (card screens' tests).
BattleMode CurrentBattleMode() {
    std::shared_ptr<BattleModule> module;
    try {
        module = Modules::BattleModule();
    } catch (const eng::KeyNotFoundError&) {
        // Only the missing key is turned into None; other errors pass through to the caller.
        return BattleMode::None;
    }
    return module ? module->GetBattleMode() : BattleMode::None;
}

// Destroys a half-built unit when its assembly throws.
struct EntityGuard {
    eng::Ref<eng::SceneObject> entity;
    bool keep = false;
    // Runs on early returns as well as on exceptions. The entity is tested because a failure can
    // come before it has been created.
    ~EntityGuard() {
        if (!keep && entity) eng::destroy_now(*entity);
    }
};

}  // namespace

// ------------------------------------------------------------------ results

void ArmyFactory::ArmyLoadResult::NotifyArmyLoadFinish() {
    // Products hear the event in the order of AddProduct, for a fighting unit: movement, model,
    // view, controller, animator, skill controller, skill handler. The locator is told last, when
    // each of them has had its call.
    for (const auto& product : _products) product->OnArmyLoadFinish(locator);
    locator->LoadArmyFinish();
}

void ArmyFactory::ArmyLoadResult::NotifyCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    for (const auto& product : _products) product->OnCorpsLoadFinish(corps);
}

void ArmyFactory::ArmyLoadResult::NotifyMountLoadFinish(const std::shared_ptr<MountCtrl>& mountCtrl) {
    for (const auto& product : _products) product->OnMountLoadFinish(mountCtrl);
}

// The corps' own products come first, then the hero's, then each pawn's. The corps locator gets
// one LoadArmyFinish per unit, so a hero with 8 pawns makes 9 calls. The hero must be set, as it
// is used without a test.
void ArmyFactory::CorpsLoadResult::NotifyCorpsLoadFinish() {
    for (const auto& product : _products) product->OnCorpsLoadFinish(locator);
    hero->NotifyCorpsLoadFinish(locator);
    locator->LoadArmyFinish();
    for (const auto& pawn : pawns) {
        pawn->NotifyCorpsLoadFinish(locator);
        locator->LoadArmyFinish();
    }
}

// ------------------------------------------------------------------ names

std::string ArmyFactory::FactionName(CardFaction faction) {
    // The text goes into object names, such as "Army1-Corp-" before the hero's name for a corps
    // and "Army1:" for its units.
    switch (faction) {
        case CardFaction::Undefined: return "Undefined";
        case CardFaction::Army1: return "Army1";
        case CardFaction::Army2: return "Army2";
        case CardFaction::Teammate: return "Teammate";
        case CardFaction::OpponentTeammate: return "OpponentTeammate";
        case CardFaction::Count: return "Count";
    }
    return std::to_string(static_cast<int>(faction));
}

std::string ArmyFactory::CardTypeName(::CardType type) {
    switch (type) {
        case ::CardType::All: return "All";
        case ::CardType::Hero: return "Hero";
        case ::CardType::Pawn: return "Pawn";
        case ::CardType::Corps: return "Corps";
        case ::CardType::Mount: return "Mount";
    }
    return std::to_string(static_cast<int>(type));
}

// The result has to match a registered class name: a hero with Archer gives
// "BattleLogic.HeroAI_Archer". A type without a case here contributes its number, and the lookup
// in CreateByName then decides whether the fallback is used.
std::string ArmyFactory::AIClassName(bool hero, ::ArmyAIType type) {
    std::string kind;
    switch (type) {
        case ::ArmyAIType::Irregularly: kind = "Irregularly"; break;
        case ::ArmyAIType::Archer: kind = "Archer"; break;
        case ::ArmyAIType::Infantry: kind = "Infantry"; break;
        default: kind = std::to_string(static_cast<int>(type));
    }
    return std::string(hero ? "BattleLogic.HeroAI_" : "BattleLogic.PawnAI_") + kind;
}

std::string ArmyFactory::CorpAIClassName(AISchemeType scheme) { return "BattleLogic.CorpAI_" + SchemeName(scheme); }

// Gives none for an unknown class, without a log entry or a fallback. The corps assembly uses
// CreateByName instead, which has both.
std::shared_ptr<CorpBaseAI> ArmyFactory::CreateCorpAI(AISchemeType scheme) {
    return MakeOfClass<CorpBaseAI>(CorpAIClassName(scheme));
}

// ------------------------------------------------------------------ entry points

ArmyFactory::ArmyResult ArmyFactory::CreateArmyEntity(const CardBaseModel& cardModel, const CardGroupModel* group,
                                                      bool forceLoadAllAnim) {
    // The exhibition form: no record is passed, so StartUnit makes one from the card, and the unit
    // gets bid -1, formation index 0 and neither AI nor skills.
    return AssemblyArmyParts(cardModel, group, nullptr, true, "", "", "", CardFaction::Army1, 0, -1, nullptr,
                             forceLoadAllAnim, true);
}

ArmyFactory::ArmyResult ArmyFactory::CreateArmyEntity(const CardBaseModel& cardModel,
                                                      const BattleCorpsData& corpsData,
                                                      std::shared_ptr<CardArmyAttribute> armyAttri,
                                                      const std::string& name, int bid,
                                                      const std::shared_ptr<CorpsServiceLocator>& corp,
                                                      bool useModelMax) {
    // The battle form: tag, player, faction and formation index come from the corps data, and the
    // unit must pass the health and speed check.
    return AssemblyArmyParts(cardModel, corpsData.groupModel.get(), std::move(armyAttri), false, name, corpsData.Tag(),
                             corpsData.PlayerId, corpsData.Faction, corpsData.FormIndex(), bid, corp, false,
                             useModelMax);
}

ArmyFactory::ArmyResult ArmyFactory::CreateArmyEntityForShow(const CardBaseModel& cardModel,
                                                             const BattleCorpsData& corpsData,
                                                             std::shared_ptr<CardArmyAttribute> armyAttri,
                                                             const std::string& name, int bid) {
    return AssemblyArmyPartsForShow(cardModel, corpsData.groupModel.get(), std::move(armyAttri), name,
                                    corpsData.Tag(), corpsData.PlayerId, corpsData.Faction, bid);
}

// ------------------------------------------------------------------ one unit

namespace {

struct Started {
    std::shared_ptr<ArmyFactory::ArmyLoadResult> result;
    std::shared_ptr<CardArmyAttribute> attri;
};

// Steps shared by both assemblies: the record, the named entity, the model.
// None when the model or the record cannot be had (logged, nothing left).
Started StartUnit(const CardBaseModel& cardModel, const CardGroupModel* group,
                  std::shared_ptr<CardArmyAttribute> armyAttri, const std::string& name, const std::string& tag,
                  CardFaction faction, bool useModelMax, EntityGuard& guard) {
    // A record handed in is used as it is; only a missing one is made from the card, with no
    // faction.
    if (!armyAttri) armyAttri = CardArmyAttribute::CreateByCard(cardModel, group, CardFaction::Undefined);
    auto result = std::make_shared<ArmyFactory::ArmyLoadResult>();
    result->entity = eng::SceneObject::create();
    // Handed over right after creation, so each exit from here on destroys the entity unless the
    // caller sets keep.
    guard.entity = result->entity;
    if (!name.empty()) result->entity->set_name(name);
    if (!tag.empty()) result->entity->set_tag(tag);
    const std::string cardName = armyAttri ? armyAttri->Name : std::string();
    result->soldier = CharactorLoader::CreateCharacter(result->entity->transform(), cardModel.Soldier.get(), cardName,
                                                       cardModel.CardType, faction, useModelMax);
    // An exception from here unwinds through the caller's guard, which removes the entity and the
    // character under it.
    CheckUnitType(cardModel.CardType);
    // A hero or pawn without its model, or a card without a battle record, is no unit.
    if (!result->soldier && cardModel.CardType != ::CardType::Mount) {
        eng::log::error("unit not built, no model: " + name);
        return {};
    }
    if (!armyAttri) {
        eng::log::error("unit not built, no battle record for the card: " + name);
        return {};
    }
    return {std::move(result), std::move(armyAttri)};
}

// A fighting unit needs health it can lose (the model keeps it as a whole
// number, so below 1 it could never die) and a finite speed above 0 (else
// its position turns NaN). Names the first unusable column and its value.
std::string UnusableColumn(const CardArmyAttribute& attri) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // upper bound is 2 to the power 31, the first value too large for a signed 32-bit whole
    // number. An Hp of 0.5 is refused, 1 is accepted.
    if (!(attri.Hp >= 1 && attri.Hp < 2147483648.0f)) return "Hp " + std::to_string(attri.Hp);
    const float speed = attri.MoveSpeedWithMount;
    if (!(std::isfinite(speed) && speed > 0)) return "MoveSpeedWithMount " + std::to_string(speed);
    // An empty text means both columns can be used.
    return {};
}

// A mount unit shares the pawn locator. The corps code casts statically to HeroServiceLocator and
// PawnServiceLocator, so the choice made here has to agree with those casts.
std::shared_ptr<ArmyServiceLocator> LoadLocator(eng::SceneObject& entity, ::CardType type) {
    CheckUnitType(type);
    if (type == ::CardType::Hero) return HotGameObjectExt::AddHotComponent<HeroServiceLocator>(entity);
    return HotGameObjectExt::AddHotComponent<PawnServiceLocator>(entity);
}

void LoadCollider(ArmyFactory::ArmyLoadResult& result, const CardBaseModel& cardModel) {
    auto& collider = result.entity->add<eng::CapsuleCollider>();
    // A card without soldier data keeps the collider's default shape but still gets the layer and
    // the link to the locator.
    if (const SoldierBaseModel* s = cardModel.Soldier.get()) {
        collider.center = {0, s->ColliderCenter, 0};
        collider.radius = s->ColliderRadius;
        collider.height = s->ColliderHeight;
    }
    result.entity->set_layer(eng::layers::name_to_layer(DataDef::kBattleCardCollider));
    // The locator receives a plain pointer; the component itself is held by the entity.
    result.locator->set_collider(&collider);
}

// Picks the three classes by card type, hands them to the locator and the product list, then
// initialises the model and the controller. It needs result.locator to be set.
void LoadArmyMVC(ArmyFactory::ArmyLoadResult& result, const CardBaseModel& cardModel, const CardArmyAttribute& attri,
                 const std::string& playerId, CardFaction faction, int formIndex, int bid) {
    std::shared_ptr<ArmyBaseModel> model;
    std::shared_ptr<ArmyBaseView> view;
    std::shared_ptr<ArmyBaseController> controller;
    switch (cardModel.CardType) {
        case ::CardType::Hero:
            model = std::make_shared<ArmyBaseModel>();
            view = std::make_shared<HeroView>();
            controller = std::make_shared<HeroController>();
            break;
        case ::CardType::Pawn:
            model = std::make_shared<BattlePawnModel>();
            view = std::make_shared<PawnView>();
            controller = std::make_shared<PawnController>();
            break;
        case ::CardType::Mount:
            model = std::make_shared<BattleMountModel>();
            view = std::make_shared<MountView>();
            controller = std::make_shared<MountController>();
            break;
        // Throws, so the three pointers are set once the switch is left.
        default: CheckUnitType(cardModel.CardType);
    }
    result.locator->SetModel(model);
    result.locator->set_view(view);
    result.locator->set_controller(controller);
    result.AddProduct(model);
    result.AddProduct(view);
    result.AddProduct(controller);
    // The model is initialised before the controller, and after the locator knows all three, so
    // the controller can reach a filled model. The view reads the model's scale later, when the
    // load event arrives.
    model->Initialize(cardModel, attri, playerId, faction, formIndex, bid);
    controller->Initialize();
}

// The class follows the AI type in the record, and every type but Hero uses the pawn names, mounts
// included. corp may be empty, in which case the AI is initialised with a null corps.
void LoadTempArmyAI(ArmyServiceLocator& locator, const CardArmyAttribute& attri, ::CardType type,
                    const std::shared_ptr<CorpsServiceLocator>& corp) {
    const bool hero = type == ::CardType::Hero;
    auto ai = CreateByName<ArmyBaseAI>(ArmyFactory::AIClassName(hero, attri.AI),
                                       hero ? ArmyFactory::kFallbackHeroAI : ArmyFactory::kFallbackPawnAI);
    if (!ai) return;
    ai->InitComponent(&locator, corp.get());
    // Stopped before the locator gets it, so the AI is not running while the rest of the unit is
    // still being assembled.
    ai->Stop();
    // The AI is not added as a product, so load events do not reach it through the product list;
    // it is found through the locator.
    locator.set_AI(ai);
}

void LoadArmySkills(ArmyServiceLocator& locator, ArmyFactory::ArmyLoadResult& result) {
    auto handler = std::make_shared<SkillHandler>();
    auto controller = std::make_shared<SkillController>();
    locator.set_skillHandler(handler);
    locator.set_skillController(controller);
    // The controller is added before the handler and so hears each load event first.
    result.AddProduct(controller);
    result.AddProduct(handler);
}

}  // namespace

ArmyFactory::ArmyResult ArmyFactory::AssemblyArmyParts(const CardBaseModel& cardModel, const CardGroupModel* group,
                                                       std::shared_ptr<CardArmyAttribute> armyAttri,
                                                       bool usedInExhibition, const std::string& name,
                                                       const std::string& tag, const std::string& playerId,
                                                       CardFaction faction, int formIndex, int bid,
                                                       const std::shared_ptr<CorpsServiceLocator>& corp,
                                                       bool forceLoadAllAnim, bool useModelMax) {
    // Declared first and therefore destroyed last: on failure the result and the record leave
    // scope before the entity is destroyed.
    EntityGuard guard;
    auto [result, attri] = StartUnit(cardModel, group, std::move(armyAttri), name, tag, faction, useModelMax, guard);
    if (!result) return nullptr;
    // An exhibition unit does not fight, so its health and speed are not checked. The check comes
    // before locator and products exist, which leaves only the entity to undo.
    if (!usedInExhibition) {
        if (const std::string column = UnusableColumn(*attri); !column.empty()) {
            eng::log::error("unit not built, card " + std::to_string(attri->CardId) + " has an unusable " + column +
                            ": " + name);
            return nullptr;
        }
    }
    eng::SceneObject& entity = *result->entity;
    result->locator = LoadLocator(entity, cardModel.CardType);

    auto movement = std::make_shared<ZRPathFindMoveCtrl>();
    // Added ahead of the model, view and controller, so movement is the first product to hear that
    // the unit is loaded.
    result->AddProduct(movement);
    result->locator->SetMovement(movement);

    LoadArmyMVC(*result, cardModel, *attri, playerId, faction, formIndex, bid);
    // Appends the bid to the name: "Army1:Foo" with bid 12 becomes "Army1:Foo _BID:12".
    entity.set_name(entity.name() + " _BID:" + std::to_string(bid));
    // Only a mount card can get here without a soldier model; it then has no character parts to
    // load.
    if (result->soldier) CharactorLoader::LoadCharacterParts(*result->soldier, faction, cardModel);

    auto animator = AnimatorLoader::LoadAnimator(entity, cardModel, usedInExhibition, bid, forceLoadAllAnim, false);
    result->locator->set_animator(animator);
    result->AddProduct(animator);
    LoadCollider(*result, cardModel);

    if (!usedInExhibition) {
        LoadTempArmyAI(*result->locator, *attri, cardModel.CardType, corp);
        LoadArmySkills(*result->locator, *result);
    }
    // LoadMount sends the mount event at once, so products hear of the mount before they hear that
    // the unit is loaded. A product added after this line would miss it.
    if (cardModel.Mount) LoadMount(*result, *cardModel.Mount, cardModel.CardType, faction, false, usedInExhibition);
    // Done after the mount is attached, because the planar shadow is set on the renderers found
    // under the entity at this moment and would otherwise miss the mount's.
    if (UsesPlanarShadow()) LoadPlanarShadow(entity, cardModel.CardType);
    else LoadBlobShadow(entity);

    // Assembly is complete, so the entity now belongs to the result. The event comes last because
    // the view searches the hierarchy for renderers and parts when it is told, and would not see
    // anything attached later.
    guard.keep = true;
    result->NotifyArmyLoadFinish();
    return result;
}

// A lighter build for display: locator, animator, collider, mount and shadow, but no movement,
// model, view, controller, AI or skills. The load event is not sent, and the record's health and
// speed are not checked. Callers should not expect a model or controller on the locator from here.
ArmyFactory::ArmyResult ArmyFactory::AssemblyArmyPartsForShow(const CardBaseModel& cardModel,
                                                              const CardGroupModel* group,
                                                              std::shared_ptr<CardArmyAttribute> armyAttri,
                                                              const std::string& name, const std::string& tag,
                                                              const std::string& /*playerId*/, CardFaction faction,
                                                              int bid) {
    EntityGuard guard;
    auto [result, attri] = StartUnit(cardModel, group, std::move(armyAttri), name, tag, faction, false, guard);
    if (!result) return nullptr;
    eng::SceneObject& entity = *result->entity;
    result->locator = LoadLocator(entity, cardModel.CardType);
    if (result->soldier) CharactorLoader::LoadCharacterParts(*result->soldier, faction, cardModel);
    auto animator = AnimatorLoader::LoadAnimator(entity, cardModel, false, bid, false, true);
    result->locator->set_animator(animator);
    result->AddProduct(animator);
    if (cardModel.Mount) LoadMount(*result, *cardModel.Mount, cardModel.CardType, faction, true, false);
    // Planar whatever the battle mode or the shadow setting, and again after the mount so that its
    // renderers are included.
    LoadPlanarShadow(entity, cardModel.CardType);
    LoadCollider(*result, cardModel);
    guard.keep = true;
    return result;
}

// Builds the mount as a child of the unit's entity. The locator must exist already, because the
// mount's animator is given it.
void ArmyFactory::LoadMount(ArmyLoadResult& result, const CardMountModel& mountCard, ::CardType cardType,
                            CardFaction faction, bool isDuelDisplay, bool usedInExhibition) {
    eng::Ref<eng::SceneObject> mount = eng::SceneObject::create("mount", &result.entity->transform());
    CharactorLoader::LoadMount(*mount, cardType, mountCard, faction, *result.entity);
    auto mountCtrl = std::make_shared<MountCtrl>();
    if (mountCard.Soldier)
        AnimatorLoader::LoadMountAnimator(cardType, *mountCard.Soldier, *mount, *mountCtrl, usedInExhibition);
    // The mount's animator is not in the product list, so it is told directly. A duel display
    // skips this, in line with the display build, which sends no load event at all.
    if (!isDuelDisplay && mountCtrl->animator) mountCtrl->animator->OnArmyLoadFinish(result.locator);
    mountCtrl->Init(*mount);
    // Comes after loading and Init, so any scale set by them is replaced and the mount's size
    // follows the unit's own scale.
    mount->transform().set_local_scale({1, 1, 1});
    // Stored before the event goes out, so the result is already complete when products react to
    // it.
    result.mount = mountCtrl;
    result.NotifyMountLoadFinish(mountCtrl);
}

// ------------------------------------------------------------------ shadows

void ArmyFactory::LoadBlobShadow(eng::SceneObject& entity) {
    const auto& blob = Shadows().blob;
    // Without the asset the unit simply has no blob shadow.
    if (!blob) return;
    eng::Ref<eng::SceneObject> shadow = eng::instantiate(*blob);
    shadow->transform().set_parent(&entity.transform(), false);
    // Placed relative to the unit, 0.1 above its origin, and with scale 1 so that it grows and
    // shrinks with the unit.
    shadow->transform().set_local_position({0, 0.1f, 0});
    shadow->transform().set_local_scale({1, 1, 1});
}

void ArmyFactory::LoadPlanarShadow(eng::SceneObject& entity, ::CardType cardType) {
    const auto& planar = Shadows().planar;
    if (!planar) return;  // its load reported it
    for (eng::Renderer* r : entity.get_all_in_children<eng::Renderer>(true)) {
        const std::string& n = r->owner().name();
        // Effects and outline meshes are passed over, so they cast no planar shadow.
        if (n.starts_with("ef_") || n.ends_with("_outline")) continue;
        // For pawns only the body meshes get the shadow material; their other renderers stay as
        // they are. Heroes and mounts get it on every renderer that passed the test above.
        if (cardType == ::CardType::Pawn && !n.starts_with(CharactorLoader::pawnBodyName)) continue;
        r->set_second_material(planar);
    }
    // The manager's renderers hang under its own object, which the loop over this entity need not
    // reach. All of them are given the material on each call, without the name tests; setting it
    // again changes nothing.
    if (ZRMeshCombineManager* manager = ZRMeshCombineManager::instance())
        for (eng::Renderer* r : manager->owner().get_all_in_children<eng::Renderer>(true)) r->set_second_material(planar);
}

// ------------------------------------------------------------------ corps

ArmyFactory::CorpsResult ArmyFactory::AssemblyCorpComps(const BattleCorpsData& corpsData) {
    // Makes the corps object with its model, view, controller, skills and AI, but no units yet.
    // Products are added in the order model, view, controller, skill controller, skill handler,
    // which is the order they hear of the finished corps.
    auto result = std::make_shared<CorpsLoadResult>();
    const std::string heroName = corpsData.heroModel ? corpsData.heroModel->name() : std::string();
    result->corpEntity = eng::SceneObject::create(FactionName(corpsData.Faction) + "-Corp-" + heroName);
    result->corpEntity->set_tag(corpsData.Tag());
    auto locator = HotGameObjectExt::AddHotComponent<CorpsServiceLocator>(*result->corpEntity);
    result->locator = locator;
    locator->model = std::make_shared<CorpsModel>();
    locator->view = std::make_shared<CorpsView>();
    locator->controller = std::make_shared<CorpsController>();
    result->AddProduct(locator->model);
    result->AddProduct(locator->view);
    result->AddProduct(locator->controller);
    // The model can refuse the data. It is asked before skills and AI are made, and as no guard is
    // used here the entity has to be destroyed by hand.
    if (!locator->model->Initialize(corpsData)) {
        eng::destroy_now(*result->corpEntity);
        return nullptr;
    }
    locator->skillHandler = std::make_shared<SkillHandler>();
    locator->skillController = std::make_shared<SkillController>();
    result->AddProduct(locator->skillController);
    result->AddProduct(locator->skillHandler);
    auto ai = CreateByName<CorpBaseAI>(CorpAIClassName(corpsData.Scheme), kFallbackCorpAI);
    if (ai) {
        ai->InitComponent(locator.get());
        // Left stopped, like the units' AI, while hero and pawns are still to be built.
        ai->Stop();
    }
    locator->AI = ai;
    return result;
}

ArmyFactory::CorpsResult ArmyFactory::CreateCorpEntity(const BattleCorpsData& corpsData, bool useModelMax,
                                                       bool isSummonUnit) {
    // Tested before anything is created, so there is nothing to undo.
    if (!corpsData.heroModel) {
        eng::log::error("corps not built, no hero card: " + corpsData.PlayerId);
        return nullptr;
    }
    auto result = AssemblyCorpComps(corpsData);
    if (!result) return nullptr;
    const auto& corps = result->locator;
    CorpsModel& corpsModel = *corps->model;
    // The registry refuses a repeated corps or local hero: such a corps is not built at all.
    ArmyManager& registry = ArmyManager::Inst();
    // Only Army1 heroes are looked up, by their PrId, since the list searched holds local heroes;
    // a corps of another faction is judged by its bid alone.
    const bool heroTaken = corpsData.Faction == CardFaction::Army1 && corpsData.heroAttri &&
                           registry.localAliveHeros().ContainsKey(corpsData.heroAttri->PrId);
    // The bid comes from the corps model, so this test has to follow AssemblyCorpComps, but it
    // precedes the units so that none are built for a refused corps.
    if (registry.GetCorp(corpsModel.Bid) || heroTaken) {
        eng::log::error("corps not built, already registered: " + result->corpEntity->name() + " bid " +
                        std::to_string(corpsModel.Bid));
        eng::destroy_now(*result->corpEntity);
        return nullptr;
    }
    const std::string faction = FactionName(corpsData.Faction);

    try {
        // Index 0 of the corps' bids is the hero's; the pawns below take 1 and up. An exception
        // has already removed the hero's own entity through its guard, so the handler only
        // destroys the corps object before passing it on.
        result->hero = CreateArmyEntity(*corpsData.heroModel, corpsData, corpsData.heroAttri,
                                        faction + ":" + corpsData.heroModel->name(), corpsModel.GenArmyBID(0), corps,
                                        useModelMax);
    } catch (...) {
        eng::destroy_now(*result->corpEntity);
        throw;
    }
    if (!result->hero) {
        eng::log::error("corps not built, its hero failed: " + result->corpEntity->name());
        eng::destroy_now(*result->corpEntity);
        return nullptr;
    }
    auto hero = std::static_pointer_cast<HeroServiceLocator>(result->hero->locator);
    // Marked before FinishCorps, so the unit already counts as summoned when the corps events go
    // out and it is registered.
    if (isSummonUnit) hero->model()->SetAsSummonUnit();

    // In Cooperate mode the corps consists of its hero alone, even if the data names a pawn card.
    if (CurrentBattleMode() != BattleMode::Cooperate && corpsData.pawnModel) {
        const CardPawnModel& pawnCard = *corpsData.pawnModel;
        // Counts from 1 because 0 is the hero's: a PawnCount of 8 uses the indexes 1 to 8, and a
        // count of 0 builds none.
        for (int index = 1; index <= corpsData.PawnCount(); ++index) {
            auto pawn = CreateArmyEntity(pawnCard, corpsData, corpsData.pawnAttri, faction + ":" + pawnCard.pawn_name,
                                         corpsModel.GenArmyBID(index), corps, false);
            if (!pawn) continue;  // logged; the corps goes on without it
            if (isSummonUnit) pawn->locator->model()->SetAsSummonUnit();
            result->pawns.push_back(std::move(pawn));
        }
    }

    FinishCorps(corpsData, *result);
    return result;
}

// Links the built units to the corps, sets pace and formation, then sends the events and registers
// everything. The order matters: listeners can rely on the links and the phalanx, and the registry
// receives units that are complete. The hero must have been built.
void ArmyFactory::FinishCorps(const BattleCorpsData& corpsData, CorpsLoadResult& result) {
    const auto& corps = result.locator;
    CorpsModel& corpsModel = *corps->model;
    auto hero = std::static_pointer_cast<HeroServiceLocator>(result.hero->locator);
    corpsModel.SetHero(hero);
    hero->corps = corps;
    std::vector<std::shared_ptr<PawnServiceLocator>> pawns;
    for (const auto& pawn : result.pawns) {
        auto locator = std::static_pointer_cast<PawnServiceLocator>(pawn->locator);
        locator->corps = corps;
        pawns.push_back(std::move(locator));
    }
    corpsModel.SetPawns(pawns);
    // The hero's model takes over the AI type of the first built pawn. The hero's AI object was
    // already chosen from its own record and is not replaced here.
    if (!pawns.empty()) hero->model()->AIType = pawns.front()->model()->AIType;
    // The corps keeps the pace of its slowest unit on the field: the record's
    // pace also counts soldiers that were not built.
    float speed = hero->model()->GetOrigin(AttributeType::MoveSpeed);
    // Starts from the hero's pace, so a corps without pawns keeps that. A hero at 5 with pawns at
    // 4 and 4.5 gives 4.
    for (const auto& pawn : pawns) speed = std::min(speed, pawn->model()->GetOrigin(AttributeType::MoveSpeed));
    corpsModel.InitAttribute(AttributeType::MoveSpeed, speed);

    corpsModel.Phalanx = Phalanx::Create(result.corpEntity->transform(), corpsData);
    for (size_t i = 0; i < pawns.size(); ++i) {
        // Points go to the built pawns in sequence, not by their original index. If the second of
        // four pawns was not built, the first, third and fourth take points 0, 1 and 2, and no gap
        // is left between them.
        PhalanxPoint* point = corpsModel.Phalanx ? corpsModel.Phalanx->GetPhalanxPoint(static_cast<int>(i)) : nullptr;
        // A pawn beyond the available points, or in a corps without a phalanx, stays in the corps
        // but gets no place in the formation.
        if (!point) continue;
        // Spreads the formation by body size: a point at (2, 0, 1) for a pawn with a body range of
        // 1.5 moves to (3, 0, 1.5). Each point is scaled once, because each pawn has its own
        // index.
        if (eng::Transform* t = point->Transform.get())
            t->set_local_position(t->local_position() * pawns[i]->model()->BodyRange());
        if (auto* controller = pawns[i]->controller()) controller->SetPhalanx(corpsModel.Phalanx, point);
    }

    // Sent once the corps knows its hero, pawns, pace and phalanx, as listeners may look at any of
    // them.
    result.NotifyCorpsLoadFinish();

    ArmyManager& registry = ArmyManager::Inst();
    // The corps is registered before its units, the hero before the pawns.
    registry.AddCorp(corps);
    registry.AddArmy(hero);
    for (const auto& pawn : pawns) registry.AddArmy(pawn);
    // Only the first of the hero's skills is handed to the skill manager; a hero without skills
    // adds nothing.
    if (const auto& skills = hero->model()->Skills; !skills.empty())
        SkillManager::Inst().AddSkill(hero->modelRef(), skills.front());
}

}  // namespace BattleLogic
