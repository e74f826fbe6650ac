#pragma once
// The common base of the hero, troop and mount card models: the attribute
// map, the unit parts and the skills sorted by role, with the builders that
// fill them from the configuration. Each builder makes a new collection and
// replaces the old one whole, so a reader that kept the old one keeps a
// consistent snapshot.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CampSkillHelper.h"
#include "data/CardTypes.h"
#include "cards/EquipStaticModel.h"
#include "cards/SkillInfo.h"
#include "cards/UnitParts.h"
#include "framework/ZRCollections.h"

class CardGroupModel;
class CardMountModel;

class CardBaseModel {
public:
    using AttributeMap = ZRCollections::OrderedMap<int, float>;
    using SkillMap = ZRCollections::OrderedMap<int, std::shared_ptr<SkillInfo>>;
    template <class T>
    using List = std::shared_ptr<const std::vector<std::shared_ptr<const T>>>;

    CardBaseModel() = default;
    virtual ~CardBaseModel() = default;

    static void SetAttributeValueInInternal(AttributeMap& map, int type, float value) { map.Set(type, value); }
    static void AddAttributeValueInInternal(AttributeMap& map, int type, float value);
    static float GetAttributeValueInInternal(const AttributeMap& map, int type);
    float GetAttributeValue(int id) const { return GetAttributeValueInInternal(attributes, id); }

    void InitSoldier(int soldierId);
    void InitEquips(const std::string& equipIdStr);
    void InitWeapons(const std::string& weaponIdStr);
    void InitArmors(const std::string& armorIdStr);
    void InitMount(const std::string& mountIdStr);
    void InitAtkSkills(const std::string& atkSkillIds);
    void InitActiveSkills(const std::string& id, int level);
    void InitPassiveSkills(const std::vector<int>& PassiveSkillIds, int card_level,
                           const std::vector<std::string>& ExclusivePassiveSkill);
    void InitCorpSkills(const std::vector<std::string>& corpSkills, const std::vector<std::string>& unlock_config,
                        int star);
    // Stores each skill unless the map holds its id at an equal or higher
    // level, then adds the skills they combine (one level deep).
    static void ParseCombineSkills(SkType skType, SkillMap& toSkillInfos,
                                   const std::vector<std::shared_ptr<SkillInfo>>& passiveSkills);

    // The camp skills that reach this card in the deck; none for a null deck.
    std::shared_ptr<const SkillMap> GetCampSkills(const CardGroupModel* inGroup) const;

    AttributeMap attributes;
    ::CardType CardType = static_cast<::CardType>(0);
    std::shared_ptr<SoldierBaseModel> Soldier;
    std::shared_ptr<CardMountModel> Mount;
    List<EquipStaticModel> Equips = Empty<EquipStaticModel>();
    List<WeaponBaseModel> Weapons = Empty<WeaponBaseModel>();
    List<ArmorBaseModel> Armors = Empty<ArmorBaseModel>();
    std::shared_ptr<const SkillMap> AtkSkills = std::make_shared<const SkillMap>();
    std::shared_ptr<SkillInfo> CounterAttackSkill;
    std::shared_ptr<const std::vector<std::shared_ptr<SkillInfo>>> Skills =
        std::make_shared<const std::vector<std::shared_ptr<SkillInfo>>>();
    std::shared_ptr<const SkillMap> PassiveSkills = std::make_shared<const SkillMap>();
    std::shared_ptr<const SkillMap> HeroPassiveSkills = std::make_shared<const SkillMap>();
    std::shared_ptr<const SkillMap> HeroExclusivePassiveSkills = std::make_shared<const SkillMap>();
    std::shared_ptr<const SkillMap> StarUnlockConfigSkills = std::make_shared<const SkillMap>();
    std::shared_ptr<const SkillMap> CorpsSkills = std::make_shared<const SkillMap>();
    std::optional<std::string> death_sfx;

private:
    template <class T>
    static List<T> Empty() {
        return std::make_shared<const std::vector<std::shared_ptr<const T>>>();
    }
};
