/*
 * Keeps a deck badge in step with the resources and heroes of the current deck. The node caches
 * the deck in model and the resources its heroes need next in records; a hero change rebuilds
 * them, and a resource change leads to a check only when it concerns them. When a value arrives,
 * UpdateValue adds the local test of the same deck to it.
 */
#include <algorithm>
#include <exception>
#include <string>

#include "engine/error.h"
#include "engine/log.h"
#include "services/reddot/RedDotHooks.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"

// Without a gate the node counts as unlocked and does not listen for function unlocks.
DeckHeroRedDotNode::DeckHeroRedDotNode(DeckBadgeKind kind, std::optional<UnlockContentType> gate)
    : kind(kind), gate(gate) {}

void DeckHeroRedDotNode::OnInit() {
    auto& hooks = RedDotHooks::inst();
    if (gate) hooks.listenFunctionUnlocks(ENG_METHOD(this, DeckHeroRedDotNode::OnNewFunctionUnlocked), true);
    hooks.listenResourceChanges(ENG_METHOD(this, DeckHeroRedDotNode::OnResourceChanged), true);
    hooks.listenCardChanges(ENG_METHOD(this, DeckHeroRedDotNode::OnCardDataChanged), true);
    // The deck must be read before BuildRecords, which takes its costs from model.
    model = hooks.currentPreset();
    BuildRecords();
}

void DeckHeroRedDotNode::OnDispose() {
    auto& hooks = RedDotHooks::inst();
    // Mirrors OnInit with the same gate test, so each handler that joined there leaves here.
    if (gate) hooks.listenFunctionUnlocks(ENG_METHOD(this, DeckHeroRedDotNode::OnNewFunctionUnlocked), false);
    hooks.listenResourceChanges(ENG_METHOD(this, DeckHeroRedDotNode::OnResourceChanged), false);
    hooks.listenCardChanges(ENG_METHOD(this, DeckHeroRedDotNode::OnCardDataChanged), false);
}

bool DeckHeroRedDotNode::OnCheck() { return !gate || RedDotHooks::inst().functionUnlocked(*gate, ""); }

void DeckHeroRedDotNode::BuildRecords() {
    // A hero whose step cannot be read is logged and the node watches nothing:
    // the tree starts inside the enter-game hand-out, which must go on.
    try {
        records = RedDotHooks::inst().deckCosts(kind, model);
    } catch (const std::exception& e) {
        // A throw leaves the assignment undone, so without this the costs of an earlier read would
        // go on triggering checks.
        records.clear();
        eng::log::error(Key() + ": the deck's next steps cannot be read: " + eng::exception_text(e));
    }
}

void DeckHeroRedDotNode::OnCardDataChanged(const std::shared_ptr<CardHeroModel>& hero) {
    auto& hooks = RedDotHooks::inst();
    // Read again on every hero change, so that the test below and UpdateValue use the deck that is
    // current now.
    model = hooks.currentPreset();
    // No check follows: the next resource change or check picks it up.
    if (hooks.deckHasHero(model, hero)) BuildRecords();
}

void DeckHeroRedDotNode::OnResourceChanged(const ResourceModel& changed) {
    const ResourceKey key = RedDotHooks::inst().resourceKey(changed);
    // For these types any change counts, whatever the id; for the others both type and id must
    // match a record.
    if (WantsEveryChangeOf(key.type)) {
        Check();
        return;
    }
    if (std::find(records.begin(), records.end(), key) != records.end()) Check();
}

void DeckHeroRedDotNode::OnNewFunctionUnlocked() { Check(); }

void DeckHeroRedDotNode::UpdateValue(bool flag, int count) {
    // Stays false when the test throws, so the incoming flag then decides alone. The local test
    // can light the badge but never put out a true flag.
    bool improvable = false;
    try {
        improvable = RedDotHooks::inst().deckImprovable(kind, model);
    } catch (const std::exception& e) {
        eng::log::error(Key() + ": the deck's heroes cannot be tested: " + eng::exception_text(e));
    }
    RedDotNode::UpdateValue(flag || improvable, count);
}
