/*
 * Builds a unit's visible model from configured asset names: the body, its material, equipment on
 * bones and the mount. CreateCharacter makes the body; LoadCharacterParts and LoadMount then look
 * up bones by name below objects that already exist, so the body has to be in place first.
 * Equipment is first sorted by anchor letter into a Parts value, and AttachPart then instantiates
 * each piece. PreLoadCharacter only requests assets and instantiates nothing. No state is kept
 * between calls.
 */
#include "battle/units/CharactorLoader.h"

#include <vector>

#include "battle/core/BFUtils.h"
#include "battle/view/UnitAnimators.h"
#include "cards/CardBaseModel.h"
#include "cards/CardMountModel.h"
#include "data/ZRResources.h"
#include "engine/anim_events.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "framework/HotGameObjectExt.h"
#include "framework/TransformHelper.h"
#include "presentation/anim/ZRAnimClip.h"

namespace BattleLogic {

namespace {

// Replaces each '#', not just the first: "a_#.mat" with "hong" gives "a_hong.mat". A path without
// '#' comes back unchanged, so uncoloured materials can take the same route.
std::string ReplaceHash(const std::string& path, const char* colour) {
    std::string out;
    for (char c : path) {
        if (c == '#') out += colour;
        else out += c;
    }
    return out;
}

std::string Trim(const std::string& s) {
    const size_t from = s.find_first_not_of(" \t\r\n");
    // A string of nothing but whitespace has to leave here, because substr throws when its start
    // is npos.
    if (from == std::string::npos) return {};
    const size_t to = s.find_last_not_of(" \t\r\n");
    return s.substr(from, to - from + 1);
}

// Empty and "0" name no material.
bool NamesMaterial(const std::string& matRolePath) { return !matRolePath.empty() && matRolePath != "0"; }

eng::Ref<eng::Material> LoadMaterial(const std::string& path) { return ZRResources::Load<eng::Material>(path); }

// Changes slot 0 and leaves further slots as they are. An empty list needs the push_back, since
// front() on an empty vector is undefined.
void SetSharedMaterial(eng::Renderer& renderer, const eng::Ref<eng::Material>& material) {
    if (renderer.shared_materials.empty()) renderer.shared_materials.push_back(material);
    else renderer.shared_materials.front() = material;
}

std::vector<eng::Renderer*> RenderersUnder(const eng::SceneObject& root) {
    return root.get_all_in_children<eng::Renderer>(true);
}

// Both names are as configured, without root folder or side colour; LoadCharacterParts adds those
// when it attaches the part.
struct Part {
    std::string model, material;
};

// A visible part and its extra models, by trimmed anchor letter.
struct Parts {
    // Kept apart from the model name: an "H" part with an empty model still counts as a head and
    // switches the default one off.
    bool hasHead = false;
    Part head;
    std::vector<Part> left, right, back;

    // A second "H" replaces the first, while hands and back collect their parts in order of
    // arrival. An empty or unknown letter drops the part without a log.
    void Add(const std::string& anchor, Part part) {
        const std::string a = Trim(anchor);
        if (a == "H") {
            hasHead = true;
            head = std::move(part);
        } else if (a == "R") {
            right.push_back(std::move(part));
        } else if (a == "L") {
            left.push_back(std::move(part));
        } else if (a == "B") {
            back.push_back(std::move(part));
        }
    }
    // Adds the item's own part and then its extras, which are read from parallel lists by index.
    // An item without a visible part adds nothing, its extras included.
    void AddItem(const IVisibleModel* item) {
        if (!item) return;
        auto visible = item->ConstructVisiblePart();
        if (!visible) return;
        // A missing anchor becomes "", which matches no letter: the main part is dropped, but the
        // extras below are still read.
        Add(visible->Anchor.value_or(""), {visible->ModelRolePath.value_or(""), visible->MatRolePath.value_or("")});
        const auto& models = visible->ExtraModelPath;
        if (!models) return;
        for (size_t i = 0; i < models->size(); ++i) {
            // The parallel lists come from configuration: an entry without its anchor is no part.
            if (!visible->ExtraModelAnchor || i >= visible->ExtraModelAnchor->size()) {
                eng::log::warning("extra model without an anchor: " + (*models)[i]);
                continue;
            }
            std::string material;
            // The material list may be shorter than the model list. Such a part gets an empty
            // material, and AttachPart then leaves the prefab's own in place.
            if (visible->ExtraMatPath && i < visible->ExtraMatPath->size()) material = (*visible->ExtraMatPath)[i];
            Add((*visible->ExtraModelAnchor)[i], {(*models)[i], material});
        }
    }
};

void LoadClip(const std::string& root, const std::string& name, bool skeletal) {
    std::string path = root + name;
    // The test reads the joined path, so with a root that ends in a slash it catches both an empty
    // name and "0", which stand for no clip.
    if (path.ends_with("/0") || path.ends_with("/")) return;
    // A name with its own extension is kept. Otherwise "run" becomes "run.anim" for a skeletal
    // model and "run.asset" for the others.
    if (eng::assets::extension_of(path).empty()) path += skeletal ? ".anim" : ".asset";
    if (skeletal) ZRResources::Load<eng::AnimationClip>(path);
    else ZRResources::Load<ZRAnimation::ZRAnimClipAsset>(path);
}

}  // namespace

std::string CharactorLoader::SideColouredPath(const std::string& path, CardFaction faction) {
    return ReplaceHash(path, faction == CardFaction::Army2 ? "hong" : "lan");
}

// Differs from SideColouredPath for a faction that is neither Army1 nor Army2: the body is then
// "lan" but the mount "hong".
std::string CharactorLoader::MountColouredPath(const std::string& path, CardFaction faction) {
    return ReplaceHash(path, faction == CardFaction::Army1 ? "lan" : "hong");
}

// A null soldier or another card type leaves the path empty and takes the same logged exit as a
// failed load. That is why `soldier` is dereferenced without a check further down.
eng::Ref<eng::SceneObject> CharactorLoader::CreateCharacter(eng::Transform& parent, const SoldierBaseModel* soldier,
                                                            const std::string& name, ::CardType cardType,
                                                            CardFaction faction, bool useModelMax) {
    std::string path, bodyName;
    if (soldier && cardType == ::CardType::Hero) {
        // Only heroes have the max variant; `useModelMax` is ignored for pawns.
        path = std::string(heroModelRootPath) + soldier->ModelRolePath + (useModelMax ? DataDef::MaxModelFlag : "");
        bodyName = heroBodyName;
    } else if (soldier && cardType == ::CardType::Pawn) {
        path = std::string(pawnModelRootPath) + soldier->ModelRolePath;
        bodyName = pawnBodyName;
    }
    eng::Ref<eng::SceneObject> model = path.empty() ? eng::Ref<eng::SceneObject>() : BFUtils::LoadAndInstantiate(path, true);
    if (!model) {
        eng::log::error("ERROR! cardName:" + name + ", 加载人物模型失败:" + path);
        return {};
    }
    model->transform().set_parent(&parent, false);
    TransformHelper::NormalizeLocal(model->transform());
    model->set_name("hero_model");

    // Only renderers whose object name contains `bodyName` are recoloured; the others keep the
    // prefab's material. If the material fails to load, the body keeps its own too.
    if (NamesMaterial(soldier->MatRolePath))
        if (auto material = LoadMaterial(SideColouredPath(armyMaterialRootPath + soldier->MatRolePath, faction)))
            for (eng::Renderer* r : RenderersUnder(*model))
                if (r->owner().name().find(bodyName) != std::string::npos) SetSharedMaterial(*r, material);

    // The weapon trail: drawn with the trail material, shown only while attacking.
    const bool hero = cardType == ::CardType::Hero;
    if (eng::Transform* trail = model->transform().find(hero ? "ef_atk_jians" : "ef_atk_jians_LOD0")) {
        if (auto* renderer = trail->owner().get<eng::Renderer>())
            if (auto knife = LoadMaterial(hero ? heroKnifeMaterialPath : pawnKnifeMaterialPath))
                SetSharedMaterial(*renderer, knife);
        // Outside the renderer check, so the trail is hidden even when its renderer or material is
        // absent.
        trail->owner().set_active(false);
    }
    if (hero) HotGameObjectExt::AddHotComponent<SkelAnimEventReceiver>(*model);
    return model;
}

// Attaches one prefab to the first node found whose name contains `bone`. `matRolePath` is the raw
// configured name and decides whether to recolour; `matPath` is the full path to load. Both are
// needed because a prefixed path is never empty. Without the bone or the prefab nothing is
// attached.
void CharactorLoader::AttachPart(eng::SceneObject& character, const char* bone, const std::string& modelPath,
                                 const std::string& matRolePath, const std::string& matPath, bool active) {
    eng::Transform* node = TransformHelper::FindChildContainsNameRecursive(character.transform(), bone);
    if (!node) return;
    eng::Ref<eng::SceneObject> part = BFUtils::LoadAndInstantiate(modelPath, true);
    if (!part) return;
    if (NamesMaterial(matRolePath))
        if (auto material = LoadMaterial(matPath))
            for (eng::Renderer* r : RenderersUnder(*part)) {
                // Replaces the whole list, unlike SetSharedMaterial, so each renderer of the part
                // ends up with this single material.
                r->shared_materials = {material};
                r->materials();  // the part's own copy
            }
    part->transform().set_parent(node, false);
    TransformHelper::NormalizeLocal(part->transform());
    part->set_active(active);
}

// Sorts all items before attaching anything, because the default head's visibility depends on
// whether some item brought an "H" part. Card types other than pawn and hero collect no parts.
void CharactorLoader::LoadCharacterParts(eng::SceneObject& soldier, CardFaction faction,
                                         const CardBaseModel& cardModel) {
    Parts parts;
    if (cardModel.CardType == ::CardType::Pawn) {
        for (const auto& armor : *cardModel.Armors) parts.AddItem(armor.get());
        for (const auto& weapon : *cardModel.Weapons) parts.AddItem(weapon.get());
    } else if (cardModel.CardType == ::CardType::Hero) {
        for (const auto& equip : *cardModel.Equips) parts.AddItem(equip.get());
    }

    // Heads are attached for pawns with a soldier only; an "H" item of a hero is collected but not
    // attached.
    if (cardModel.CardType == ::CardType::Pawn && cardModel.Soldier) {
        auto heads = [&](const std::string& model, bool active) {
            // Three detail levels per head: "x" loads "x_LOD0", "x_LOD1" and "x_LOD2", all on the
            // head bone. The empty material name keeps the prefab's colours.
            for (int level = 0; level < 3; ++level)
                AttachPart(soldier, HeadNodeName,
                           std::string(modelPrefabRoot) + headDir + model + LODSuffix + std::to_string(level), "",
                           "", active);
        };
        // The default head is attached even when an item replaces it, but inactive.
        heads(cardModel.Soldier->HeadModel, !parts.hasHead);
        if (parts.hasHead) heads(parts.head.model, true);
    }

    auto attach = [&](const std::vector<Part>& list, const char* bone) {
        for (const Part& p : list) {
            if (Trim(p.model).empty()) continue;
            // The raw material name travels with the full path so that AttachPart can still
            // recognise "" and "0".
            AttachPart(soldier, bone, std::string(modelPrefabRoot) + weaponDir + p.model, p.material,
                       SideColouredPath(std::string(modelPrefabRoot) + weaponDir + p.material, faction), true);
        }
    };
    attach(parts.left, LeftHandNodeName);
    attach(parts.right, RightHandNodeName);
    attach(parts.back, BackNodeName);
}

// The rider's card type picks the root folder, while the mount card's own soldier supplies model
// and material names.
void CharactorLoader::LoadMount(eng::SceneObject& mount, ::CardType riderCardType, const CardMountModel& mountCard,
                                CardFaction faction, eng::SceneObject& riderRoot) {
    const SoldierBaseModel* soldier = mountCard.Soldier.get();
    const std::string path = std::string(riderCardType == ::CardType::Hero ? heroModelRootPath : pawnModelRootPath) +
                             (soldier ? soldier->ModelRolePath : std::string());
    eng::Ref<eng::SceneObject> model = soldier ? BFUtils::LoadAndInstantiate(path, true) : eng::Ref<eng::SceneObject>();
    if (!model) {
        eng::log::error("ERROR! 加载坐骑模型失败:" + path);
        return;
    }
    model->transform().set_parent(&mount.transform(), false);
    model->set_name(mountCard.mount_name + "_Model");
    TransformHelper::NormalizeLocal(model->transform());
    // There is no name filter as there is for bodies: each renderer under `mount` takes the
    // material.
    if (auto material = LoadMaterial(MountColouredPath(armyMaterialRootPath + soldier->MatRolePath, faction)))
        for (eng::Renderer* r : RenderersUnder(mount)) SetSharedMaterial(*r, material);
    // Moves the whole mount object, model included. If the rider has no such node, the mount stays
    // under its present parent.
    if (eng::Transform* foot = TransformHelper::FindChildContainsNameRecursive(riderRoot.transform(), AmountNodeName))
        mount.transform().set_parent(foot, false);
}

void CharactorLoader::PreLoadCharacter(const SoldierBaseModel* soldier, ::CardType cardType, bool hasMount) {
    if (!soldier) return;
    const bool hero = cardType == ::CardType::Hero;
    if (!hero && cardType != ::CardType::Pawn) return;
    const std::string root = hero ? heroModelRootPath : pawnModelRootPath;
    ZRResources::LoadAsync(root + soldier->ModelRolePath + ".prefab", &eng::rt::type_of<eng::SceneObject>());
    const SoldierBaseModel& s = *soldier;
    // Pointers into `*soldier`, which outlives this call, so no clip name is copied.
    std::vector<const std::string*> names{&s.AnimDead, &s.AnimWin, &s.AnimSpecial, &s.AnimBattleIdle,
                                          &s.AnimBlockIdle};
    if (hasMount) names.insert(names.end(), {&s.AnimBattleIdleUp, &s.AnimBlockUp});
    names.insert(names.end(), {&s.AnimRun, &s.AnimWalk, &s.AnimBlockWalk, &s.AnimEscape, &s.AnimChongfeng1Down,
                               &s.AnimChongfeng2Down, &s.AnimChongfeng3Down});
    if (hasMount)
        names.insert(names.end(), {&s.AnimRunUp, &s.AnimWalkUp, &s.AnimBlockUp, &s.AnimEscapeUp, &s.AnimChongfeng1Up,
                                   &s.AnimChongfeng2Up, &s.AnimChongfeng3Up});
    names.insert(names.end(), {&s.AnimCrit, &s.AnimAttackOne, &s.AnimAttackTwo, &s.AnimAttackThree,
                               &s.AnimAttackCombo});
    // `hero` doubles as the skeletal flag: heroes load animation clips, pawns ZRAnimClipAsset
    // files.
    for (const std::string* name : names) LoadClip(root, *name, hero);
}

}  // namespace BattleLogic
