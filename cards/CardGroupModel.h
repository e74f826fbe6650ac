#pragma once
// A deck (card group): up to five hero cards that fight together, each with
// its position in the deck, its formation slot, its AI scheme and its troop
// count. The deck refers to its heroes; they belong to the card pool it was
// read with (the player's cards, or the cards of the answer that carried it).
#include <memory>
#include <string>
#include <vector>

#include "cards/CardHeroModel.h"
#include "engine/json.h"
#include "framework/ZRCollections.h"

// The kind of a deck. A deck keeps its record's number whatever it is.
enum class CardGroupType : int {
    Preset = 0,      // the player's own selectable decks
    Expedition = 5,  // the expedition deck
};

class CardGroupModel {
public:
    using CardPool = ZRCollections::OrderedMap<std::string, std::shared_ptr<CardHeroModel>>;

    CardGroupModel() = default;
    // A deck read at once from a deck record, its corps rows and the pool.
    CardGroupModel(const eng::Json& netCardGroup, const eng::Json& netCorp, const CardPool& dicCardsPool);

    // Reads a deck record ("cardgroup_num", "cardgroup_name", "is_current",
    // "type", "fighting") and its corps rows ("pcid", "pos", "formation",
    // "scheme", "pawn_num"); the troop counts and the fighting capacity are
    // then recomputed. A failure stops the reading where it stands.
    void RefreshByNetData(const eng::Json& netCardGroup, const eng::Json& netCorp, const CardPool& dicCardsPool);
    // A deck with its own cards: "cards", "cardGroup" and "corpList".
    static std::shared_ptr<CardGroupModel> CreateCardGroup(const eng::Json& netCardsAndGroups);
    // The expedition deck: "cards", "cardgroup" and "corpList", with the hired
    // mercenaries put into the pool over the cards of the same pcid.
    static std::shared_ptr<CardGroupModel> CreateExpeditionCardgroup(
        const eng::Json& dicResp, const std::vector<std::shared_ptr<CardHeroModel>>& lstMercenaryCards);

    // The deck edit scene's hero list: formation slots follow the index,
    // positions are 1, 2, 3 ..., AI schemes stay (new heroes get 1).
    void OnCardEditSceneUpdate(const std::vector<std::string>& pcids);
    // The formation step's edits; each recomputes the fighting capacity.
    void FormAddHero(const std::shared_ptr<CardHeroModel>& hero, int formIndex);
    void FormRemoveHero(const std::string& pcid);
    void FormClearAll();

    bool IsContainsHero(const std::string& pcid) const;
    // Change the value of a hero that has one; other pcids are ignored.
    void SetFormation(const std::string& pcid, int formIndex);
    void SetAIScheme(const std::string& pcid, int scheme);
    void SetPawnNum(const std::string& pcid, int pawnNum);
    void RefreshPawnCount();
    void RefreshFighting();
    // Local until the next save.
    void SetGroupName(const std::string& name) { Name = name; }
    void SetIsCurrent(bool isCurrent) { IsCurrent = isCurrent; }

    int Num = 0;
    std::string Name;
    bool IsCurrent = false;
    int Fighting = 0;
    CardGroupType Type = CardGroupType::Preset;
    std::vector<std::shared_ptr<CardHeroModel>> Heros;
    std::vector<std::string> Pcids;
    DoubleMap<int, std::string> DicPos;
    ZRCollections::OrderedMap<std::string, int> DicFormation;
    ZRCollections::OrderedMap<std::string, int> DicAIScheme;
    ZRCollections::OrderedMap<std::string, int> DicPawnNum;
};
