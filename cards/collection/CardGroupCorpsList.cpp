/*
 * Fills a row of deck slots from a card group, then opens or locks them one at a time in a
 * coroutine. Init builds the slot controls once, gives each its card face and starts
 * YieldShowCardModel, which reads the unlock rows, shows hero models on the open slots and finally
 * calls the load callback. Both share the slot list, so the exchange and the queries below have
 * nothing to work on until Init has run. Deck positions and unlock values count from 1, while list
 * positions count from 0.
 */
#include "cards/collection/CardGroupCorpsList.h"

#include <map>

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/collection/CardGroupLayout.h"
#include "cards/collection/CardInfoCtrl.h"
#include "cards/collection/CorpsInfoCtrl.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "services/unlocks/FunctionUnlockManager.h"

void CardGroupCorpsList::RegisterMembers(eng::rt::ClassBuilder<CardGroupCorpsList>& c) {
    c.field("layout", &CardGroupCorpsList::layout);
}

namespace {

// The owned card of that pcid; none (logged) for one the player does not own.
std::shared_ptr<CardHeroModel> OwnedCard(const std::string& pcid) {
    // A failed lookup becomes a null card here, so one bad pcid leaves its slot without a card and
    // the remaining slots still get filled.
    try {
        auto cards = Modules::CardModule();
        return cards ? cards->GetCardByPcid(pcid) : nullptr;
    } catch (const std::exception& e) {
        eng::log::error("deck slot: card " + pcid + " is not owned: " + e.what());
        return nullptr;
    }
}

}  // namespace

// May be called again with another group: the slots are reused and refilled, and the new callback
// replaces the old one. A null group clears the slots' heroes.
void CardGroupCorpsList::Init(std::shared_ptr<CardGroupModel> group, std::function<void()> onLoadFinished) {
    loadFinished = std::move(onLoadFinished);
    auto grid = layout.lock();
    // The empty-list test keeps a repeated Init from adding a second row of slots.
    if (_lstCorpsInfo.empty() && grid && grid->transform) {
        const auto* rect = grid->gameObject->get<eng::LayoutRect>();
        const float width = rect ? rect->rect().width : 0;
        grid->Init((width - kRowMargin) / kSlotCount, kHeadSpace, kTailSpace, kSlotCount);
        for (int i = 0; i < kSlotCount; ++i) {
            auto slot = CorpsInfoCtrl::CreateCorpsInfo(grid->transform.get(), i);
            if (!slot) continue;
            grid->AddOneGrid(i);
            _lstCorpsInfo.push_back(slot);
        }
    }
    // Positions out of range are only logged; no slot's key can match them, so their cards are not
    // shown.
    if (group)
        for (int pos : group->DicPos.Keys())
            if (pos < 1 || pos > kSlotCount) eng::log::error("deck position " + std::to_string(pos) + " is no slot");
    for (const auto& slot : _lstCorpsInfo) {
        const int k = slot->Index() + 1;
        slot->HeroModelPosition = {0, 272, 0};
        slot->HeroModelRotation = {0, 190, 0};
        slot->ShadowPosition = {-105, -305, 0};
        slot->ShadowWidthHeight = {155.9f, 51.3f};
        slot->HeroInfoPosition = {-88, -302};
        slot->PawnInfoPosition = {50, 20};
        slot->HeroButtomPosition = {-105, -305};
        const bool placed = group && group->DicPos.ContainsKey(k);
        slot->ResetByHero(placed ? OwnedCard(group->DicPos.GetValueByKey(k)) : nullptr, true);
    }
    // An earlier pass still running must stop first, or two passes would step through the same
    // slots and both reach the callback.
    StopCoroutine(_tempCoroutine);
    _tempCoroutine = StartCoroutine(YieldShowCardModel());
}

eng::Routine CardGroupCorpsList::YieldShowCardModel() {
    std::map<int, ZRSqliteRowPtr> rows;
    try {
        for (const auto& row : ZRSqlite::inst().CacheQuery(kUnlockTable, "unlock_content_type", kGridContent)) {
            const std::string* value = row ? row->Find("unlock_content_value") : nullptr;
            if (!value) continue;
            try {
                // Keyed by the parsed number, so a value of "3" serves the slot at j = 2; with
                // duplicates the last row wins. A value that does not parse drops just its own
                // row.
                rows[eng::cs::parse_int32(*value)] = row;
            } catch (const std::exception& e) {
                eng::log::error(std::string("slot unlock row: ") + e.what());
            }
        }
    } catch (const std::exception& e) {
        eng::log::error(std::string("slot unlock rows: ") + e.what());
    }
    for (size_t j = 0; j < _lstCorpsInfo.size(); ++j) {
        const auto slot = _lstCorpsInfo[j];
        const auto it = rows.find(static_cast<int>(j) + 1);
        if (it == rows.end()) {
            // No row says how it opens: locked, with an empty tip.
            eng::log::warning("no " + std::string(kGridContent) + " row for slot " + std::to_string(j + 1));
            slot->IsLock = true;
            slot->UnlockTips.clear();
            slot->ShowLockTips("");
        } else if (FunctionUnlockManager::Instance().CheckFunctionIsUnlockById((*it->second)["id"])) {
            slot->IsLock = false;
            if (auto hero = slot->Hero())
                if (auto owned = OwnedCard(hero->pcid)) slot->ShowHeroModel(owned);
        } else {
            slot->IsLock = true;
            const std::string* tips = it->second->Find("unlock_tips");
            slot->UnlockTips = tips ? *tips : std::string();
            slot->ShowLockTips(slot->UnlockTips);
        }
        // The wait also follows the last slot, so the callback comes one step after it.
        co_await eng::wait_seconds(kSlotStep);
    }
    if (loadFinished) {
        // Called through a copy because the callback may run Init again, which would overwrite the
        // function while it executes.
        const auto done = loadFinished;
        done();
    }
}

int CardGroupCorpsList::GetChildIndex(const CorpsInfoCtrl& corpsCtrl) const {
    return corpsCtrl.transform ? corpsCtrl.transform->sibling_index() : -1;
}

namespace {
// Searches direct children only, under the CardInfo anchor or, lacking one, the slot itself; null
// when no live face is found.
std::shared_ptr<CardInfoCtrl> FirstFace(const CorpsInfoCtrl& slot) {
    auto* anchor = slot.CardInfo ? &slot.CardInfo->transform() : slot.transform.get();
    for (int i = 0; anchor && i < anchor->child_count(); ++i)
        if (auto face = HotGameObjectExt::GetHotComponent<CardInfoCtrl>(anchor->child(i).owner()); face && !IsNone(face))
            return face;
    return nullptr;
}
}  // namespace

void CardGroupCorpsList::ExchangeChild(const std::shared_ptr<CorpsInfoCtrl>& fromCorpCtrl,
                                       const std::shared_ptr<CorpsInfoCtrl>& toCorpCtrl) {
    if (!fromCorpCtrl || !toCorpCtrl) return;
    // Both faces are looked up before either is replaced, so the second search cannot pick up a
    // face just moved. An empty slot yields null, which is passed on to the other.
    auto fromFace = FirstFace(*fromCorpCtrl);
    auto toFace = FirstFace(*toCorpCtrl);
    fromCorpCtrl->ReplaceCardCtrl(toFace);
    toCorpCtrl->ReplaceCardCtrl(fromFace);
}

// Compares against the heroes the slots now hold, not the group given to Init.
bool CardGroupCorpsList::JudgeIsInCorps(const std::string& pcid) const {
    for (const auto& slot : _lstCorpsInfo)
        if (auto hero = slot->Hero(); hero && hero->pcid == pcid) return true;
    return false;
}

bool CardGroupCorpsList::CheckCorpsIsEmpty() const {
    int faces = 0;
    for (const auto& slot : _lstCorpsInfo)
        if (auto view = slot->CardInfoCtrl.lock(); view && !IsNone(view)) ++faces;
    // One live face still answers true; it takes two to answer false.
    return faces < 2;
}
