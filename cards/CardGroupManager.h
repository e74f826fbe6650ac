#pragma once
// The local player's decks from enter-game to logout: built from the
// enter-game answer out of the cards already loaded, found by number and
// type, tested for fullness, and saved to the server by the deck edit scene
// and by the formation step before a battle.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardGroupModel.h"
#include "engine/json.h"
#include "framework/ZRCollections.h"

class CardGroupManager {
public:
    // A deck fetch's end: the error text (none on success) and the deck (null on failure).
    using CallBackCardgroup = std::function<void(std::optional<std::string> err, std::shared_ptr<CardGroupModel> group)>;
    using GroupMap = ZRCollections::OrderedMap<int, std::shared_ptr<CardGroupModel>>;

    // The one manager; an engine reset forgets its decks.
    static CardGroupManager& inst();

    // The decks by number, in the order they were added.
    const GroupMap& dicGroups() const { return _dicGroups; }

    // Replaces every deck by those of "myGroups" ("dicCardGroups" and
    // "dicCorpList" under the same deck keys). Every non-Preset deck and the
    // current Preset deck become the current deck of their type; a second
    // deck of one number or one current type is an error, and the decks
    // added before it stay.
    void Startup(const eng::Json& netGroups);
    // Makes `group` the current deck of `groupType` and adds it under its
    // number (a number already held is an error).
    void AddCardGroup(const std::shared_ptr<CardGroupModel>& group, CardGroupType groupType);
    // An unknown number fails the assertion.
    std::shared_ptr<CardGroupModel> GetByNum(int groupNum) const;
    // The last Preset deck marked current, or null.
    std::shared_ptr<CardGroupModel> GetCurrentPreset() const;
    std::vector<std::shared_ptr<CardGroupModel>> GetPresetGroups() const;
    // The current deck of a type: at once when held, else fetched and added.
    void GetCurrent(CardGroupType groupType, CallBackCardgroup callback);

    // A deck is full when it fills every unlocked slot or already holds
    // every owned card.
    static bool CheckIsFull(const std::shared_ptr<CardGroupModel>& group);
    static bool CheckIsFull(const std::vector<std::shared_ptr<CardGroupModel>>& groups);
    static bool CheckIsAllFull();

    // The formation step's save: rows in deck order (a repeated pcid once,
    // with a warning), a hero without a position at 1. The answer is read
    // back, except for an Expedition deck.
    static void RequestSaveCardGroup(const std::shared_ptr<CardGroupModel>& group);
    // The deck edit scene's save with the positions given (empty pcids
    // skipped); the answer is always read back, then callbackRst(true). A
    // failure is logged, shown and reported as false.
    static void RequestSaveCardGroup(const std::shared_ptr<CardGroupModel>& group,
                                     const ZRCollections::OrderedMap<std::string, int>& dicPcidPos,
                                     std::function<void(bool)> callbackRst);

private:
    GroupMap _dicGroups;
    ZRCollections::OrderedMap<CardGroupType, std::shared_ptr<CardGroupModel>> _dicCurrentGroups;
};
