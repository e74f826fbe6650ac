#pragma once
// One hero card: the server's record of it (or a catalogue id alone) joined
// with its catalogue entry, and the attribute pipeline that turns both into
// the final attributes. Every refresh recomputes everything from scratch.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cards/CardBaseModel.h"
#include "cards/CardEnums.h"
#include "cards/CardInfo.h"
#include "cards/CardPawnModel.h"
#include "engine/json.h"
#include "framework/ZRJsonUtils.h"

class CardHeroModel : public CardBaseModel, public IZRJsonReader, public CampSkillHeroView {
public:
    static constexpr int COUNT_HERO_EQUIPS = 3;

    // A card from a server record; a null rename keeps the catalogue name.
    CardHeroModel(std::shared_ptr<const eng::Json> dicDynamic, std::optional<std::string> forceRename);
    // A card from a catalogue id: level 1, star 0, no equipment stars, the
    // catalogue's default troop.
    CardHeroModel(int cardId, const std::string& pcid, bool needCalcFight);

    // Reads a new record in the documented order and recomputes. A record
    // without "pawnData" fails after the earlier fields are read; more than
    // three "equipsInfo" elements fail before the stars change.
    void RefreshByNetData(std::shared_ptr<const eng::Json> dicDynamic, bool needCalcFight);
    // The scalar keys only; no recomputation.
    void Read(const eng::Json& reader) override;
    void RefreshByLevelExp(int newLevel, int newExp, bool needCalcFight);

    // The attribute pipeline: catalogue, base, break, equipment and skill
    // parts, then the final values with the player-wide bonuses.
    void UpdateCardData();
    void UpdateInfo();
    void UpdateBaseValue();
    void UpdateEquipValue();
    void UpdateSkillValue();
    void UpdateAttributes();
    void UpdateSingleAttribute(int type);

    float GetTemplate(CardAttribute type) const;
    void AddTemplate(CardAttribute type, float value);
    float GetOrgin(CardAttribute type) const;
    float GetEquipmentValue(CardAttribute type) const;
    float GetBreakAttributeValue(CardAttribute type) const;

    // The fighting capacity as an army in the deck (null: alone).
    int CalculateFightingInGroup(const CardGroupModel* inGroup) const;
    // Inputs of the fighting formula, kept on the card between calls: the
    // grow rate CardModelHelper::GrowRate(card, card_star), and the passive
    // factor 1 + the "PassAdd_" constant of the rarity of each universal
    // passive skill in PassiveSkills, in list order.
    float FightGrowRate() const;
    float FightPassiveFactor() const;
    // fightingWithoutGroup alone, nothing sent.
    void RefreshLocalFighting();
    // fightingWithoutGroup anew, reported to the server; a card without a
    // pcid takes the catalogue's value and sends nothing.
    void CalculateFightingAndRequestSave();
    // The troops the hero leads in the deck: Command over the troop's
    // command_use, 0 while an owned card's heroes lead no troops.
    int CalculatePawnCount(const CardGroupModel* group) const;

    // Whether the star has reached a threshold of the universal passive skills.
    bool CheckNeedUnlockPassiveSkill() const;
    static std::vector<int> processUniversalPassiveUnlockConfig(const std::string& text);
    // None when t_country has no row for the country.
    static std::optional<std::string> GetCountryImgName(Country country);
    static std::optional<std::string> GetCountryBgImgName(Country country);

    // Whether this is one of the local player's own cards and heroes do not
    // lead troops yet: then its troop's corps skills do not count.
    bool IsOwnedWhileHeroPawnLocked() const;

    std::string name() const;
    const std::string& img() const { return Info().img(); }
    const std::string& face_id() const { return Info().face_id(); }
    int dynasty() const { return Info().dynasty(); }
    ::Country country() const { return static_cast<::Country>(Info().country()); }
    CardRarity rarity() const { return static_cast<CardRarity>(Info().rarity()); }
    CardGrade grade() const { return static_cast<CardGrade>(Info().grade()); }
    CardSex sex() const { return static_cast<CardSex>(Info().sex()); }
    int job() const { return Info().job(); }
    float scale() const { return Info().scale(); }
    int default_pawn() const { return Info().default_pawn_mem_map(); }
    const std::vector<int>& UniversalPassiveSkillUnlockConfig() const { return Info().universal_passive_skill(); }
    const std::string& purpose_of_hero_design() const { return Info().purpose_of_hero_design(); }
    const std::string& personality_sfx() const { return Info().personality_sfx(); }
    const std::string& map_ani_path() const { return Info().map_ani_path(); }

    int CampCardId() const override { return card_id; }
    int CampCountry() const override { return Info().country(); }
    int CampSex() const override { return Info().sex(); }
    int CampArmyType() const override { return cardPawn ? static_cast<int>(cardPawn->army_type) : 0; }

    std::optional<std::string> _forceRename;
    std::shared_ptr<const CardInfo> info;
    float baseRatio = 0;
    float basegrowRatioAdd = 0;
    AttributeMap template_;
    AttributeMap baseValDic;
    AttributeMap break_addtion_attributes;
    AttributeMap skillAddonValDic;
    AttributeMap equipAddonValDic;
    // The last record read, shared with the caller.
    std::shared_ptr<const eng::Json> dirtyData;
    std::string pcid;
    int card_id = 0;
    int card_level = 0;
    int card_exp = 0;
    int card_star = 0;
    int breakNum = 0;
    std::vector<int> UniversalPassiveSkillIdList;
    std::string monsterActiveSkill;
    std::string monsterPassiveSkills;
    int EquipRarity = 0;
    std::array<int, COUNT_HERO_EQUIPS> dicEquipsPosToStar{};
    int fightingWithoutGroup = 0;
    std::shared_ptr<CardPawnModel> cardPawn;

private:
    // The catalogue entry; a card whose id has none cannot be read.
    const CardInfo& Info() const;

    // What those inputs were made from, compared at each call. The skill map
    // is replaced whole, never changed, and held so its address is not reused;
    // skill definitions never change under a skill. The grow rate also holds
    // for one generation of the kept fighting configuration (0: none).
    struct FightInputs {
        std::shared_ptr<const SkillMap> skills;
        std::vector<std::pair<int, int>> idRarity;
        uint64_t generation = 0;
        int card_id = 0, card_star = 0, breakNum = 0;
        float growRate = 0;
    };
    mutable FightInputs fightInputs;
};
