#pragma once
// Codes and records shared by the card models: attribute ids, card kinds,
// rarity, and the visible part every unit part definition hands the army
// builder.
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Keys of every card attribute map; 10-19, 25 and 26 are given in hundredths
// by skill effects. Valid attributes are 1 to 27.
enum class CardAttribute : int {
    Strength = 1,
    Intell = 2,
    Hp = 3,
    Command = 4,
    Agile = 5,
    MoveSpeed = 6,
    Power = 7,
    DefenseCrit = 8,
    BlockValue = 9,
    ImmuneRatioForAny = 10,
    IncHealedRatio = 11,
    AppendDamageHpRatio = 12,
    ReboundAtkDamageRatio = 13,
    ReboundSkillDamageRatio = 14,
    SkillVampireRatio = 15,
    AtkVampireRatio = 16,
    IgnoreDamageRatio = 17,
    ReduceHpToIncRecoverRatio = 18,
    RecoverByAtkDmgRatio = 19,
    PhyDFS = 20,
    MagDFS = 21,
    PhyPNT = 22,
    MagPNT = 23,
    ActSkillExtraCD = 24,
    CritDmgIncRatio = 25,
    CritRatio = 26,
    Weight = 27,
    Max = 28,
};

enum class CardType : int { All = -1, Hero = 0, Pawn = 1, Corps = 2, Mount = 8 };

enum class CardRarity : int { ALL = -1, White = 0, Green = 1, Blue = 2, Purple = 3, Orange = 4 };

enum class CardSex : int { None = -1, Man = 1, Woman = 2 };

// Attributes that skill effects give in hundredths.
constexpr bool IsScaledCardAttribute(int attribute) {
    return (attribute >= 10 && attribute <= 19) || attribute == 25 || attribute == 26;
}

// One visible part of a unit. Extra models come with their anchors (and
// materials, when given) by index.
class CharactorPart {
public:
    using Texts = std::shared_ptr<const std::vector<std::string>>;

    std::optional<std::string> ModelRolePath;
    std::optional<std::string> MatRolePath;
    std::optional<std::string> Anchor;
    Texts ExtraModelPath;
    Texts ExtraMatPath;
    Texts ExtraModelAnchor;
};

class IVisibleModel {
public:
    virtual ~IVisibleModel() = default;
    // A new part record on every call.
    virtual std::shared_ptr<CharactorPart> ConstructVisiblePart() const = 0;
};
