/*
 * Builds one row per preset deck and puts the chosen deck on the field. Init creates the rows and
 * switches on the toggle of the deck in battle; a toggle going on runs its row's callback, which
 * stores the number in OnSelectItem and goes straight on to OnClickConfirm. The battle mode then
 * picks the route: the expedition hands the whole swap to ArmyManager in one call, PK and BO5 go
 * through PKBattleFieldCtrl, and the other modes remove the old deck and create the new one
 * through ArmyManager. Rows and cards only display and report; the field changes in OnClickConfirm
 * alone.
 */
#include "battle/view/FormChangeGroupDialog.h"

#include "battle/core/BEventID.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/PKBattleFieldCtrl.h"
#include "battle/units/ArmyManager.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "data/ZRResources.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "ui/alerts/AlertManager.h"

namespace BattleLogic {

namespace {

// The id is empty while there is no player manager; the deck lookup and the swap calls then get
// that empty id.
std::string FormGroupLocalPid() {
    auto players = BPlayerManager::Inst();
    return players ? players->LocalPlayerID() : std::string();
}

std::shared_ptr<CardGroupModel> FormGroupBattleDeck() { return BattleCardManager::Inst().GetCardgroup(FormGroupLocalPid()); }

// The preset deck of a number; none (logged) when there is none.
std::shared_ptr<CardGroupModel> FormGroupPreset(int num) {
    // GetByNum reports an unknown number by throwing. Turning that into none lets OnClickConfirm
    // give up before it has touched the field.
    try {
        return CardGroupManager::inst().GetByNum(num);
    } catch (const std::exception& e) {
        eng::log::error("no preset deck " + std::to_string(num) + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

// ------------------------------------------------------------------ one card of a row

void FormGroupCard::RegisterMembers(eng::rt::ClassBuilder<FormGroupCard>& c) {
    c.field("goCard", &FormGroupCard::goCard);
    c.field("goDeathMask", &FormGroupCard::goDeathMask);
}

std::shared_ptr<FormGroupCard> FormGroupCard::Create(eng::Transform* parent, std::shared_ptr<CardHeroModel> hero) {
    auto item = ZRResources::inited() ? LogicUtils::AddHotChild<FormGroupCard>(parent, kPath) : nullptr;
    if (!item) {
        eng::log::warning(std::string("no deck card template ") + kPath);
        return nullptr;
    }
    item->card = std::move(hero);
    // Every card starts unmarked, whatever state the template was saved in; only the expedition
    // marks cards afterwards, through RefreshDeath_Expedition.
    item->RefreshDeath(false);
    if (item->goCard && item->card) CardSmallCardCtrl::Show(&item->goCard->transform(), item->card, true, true, true, true);
    return item;
}

void FormGroupCard::RefreshDeath(bool on) {
    if (goDeathMask) goDeathMask->set_active(on);
}

// ------------------------------------------------------------------ one deck row

void FormGroupItem::RegisterMembers(eng::rt::ClassBuilder<FormGroupItem>& c) {
    c.field("toggle", &FormGroupItem::toggle);
    c.field("imgSelected", &FormGroupItem::imgSelected);
    c.field("txtGroupName", &FormGroupItem::txtGroupName);
    c.field("HLGCardParent", &FormGroupItem::HLGCardParent);
}

std::shared_ptr<FormGroupItem> FormGroupItem::Create(eng::Transform* parent, std::shared_ptr<CardGroupModel> cardgroup,
                                                     eng::ToggleGroup* toggleGroup, std::function<void(int)> onClickCB) {
    auto item = ZRResources::inited() ? LogicUtils::AddHotChild<FormGroupItem>(parent, kPath) : nullptr;
    if (!item) {
        eng::log::warning(std::string("no deck row template ") + kPath);
        return nullptr;
    }
    item->Init(std::move(cardgroup), toggleGroup, std::move(onClickCB));
    return item;
}

// Fills the row and connects its toggle. A row without a deck stays empty and gets no listener, so
// it can never report a choice; one without a toggle still shows its name and cards.
void FormGroupItem::Init(std::shared_ptr<CardGroupModel> cardgroup, eng::ToggleGroup* toggleGroup,
                         std::function<void(int)> onClickCB) {
    _group = std::move(cardgroup);
    _onClick = std::move(onClickCB);
    if (!_group) return;
    if (txtGroupName) txtGroupName->text = _group->Name;
    if (HLGCardParent)
        for (const auto& hero : _group->Heros)
            if (hero)
                if (auto card = FormGroupCard::Create(&HLGCardParent->transform(), hero)) _lstCardItem.push_back(card);
    // No change event has come yet, so the mark is set from the toggle's present state; from here
    // on OnValueChanged keeps it.
    if (imgSelected) imgSelected->set_active(toggle && toggle->is_on());
    if (!toggle) return;
    toggle->set_group(toggleGroup);
    // The toggle's listener holds the row weakly: it does not keep the row alive, and a late event
    // after the row is destroyed does nothing.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    toggle->on_value_changed.add_listener([weak](bool on) {
        if (auto self = std::static_pointer_cast<FormGroupItem>(weak.lock()); self && !IsNone(self))
            self->OnValueChanged(on);
    });
}

// Runs for both directions. A row going off only loses its mark; a row going on also reports its
// deck number, so moving from deck 1 to deck 2 asks for one confirmation, for 2.
void FormGroupItem::OnValueChanged(bool on) {
    if (imgSelected) imgSelected->set_active(on);
    if (on && _onClick && _group) _onClick(_group->Num);
}

// Sets the mark both ways, so a card whose pcid has left the set is unmarked again by a later
// call.
void FormGroupItem::RefreshDeath_Expedition(const std::set<std::string>& deadPcid) {
    for (const auto& card : _lstCardItem)
        if (card && card->card) card->RefreshDeath(deadPcid.count(card->card->pcid) > 0);
}

// ------------------------------------------------------------------ the dialog

void FormChangeGroupDialog::RegisterMembers(eng::rt::ClassBuilder<FormChangeGroupDialog>& c) {
    c.method("OnClickClose", &FormChangeGroupDialog::OnClickClose);
    c.method("OnClickConfirm", &FormChangeGroupDialog::OnClickConfirm);
    c.field("toggleGroup", &FormChangeGroupDialog::toggleGroup);
    c.field("itemParent", &FormChangeGroupDialog::itemParent);
}

std::shared_ptr<FormChangeGroupDialog> FormChangeGroupDialog::Create(eng::Transform* parent, std::function<void()> cb) {
    auto dialog = ZRResources::inited() ? LogicUtils::AddHotChild<FormChangeGroupDialog>(parent, kPath) : nullptr;
    if (!dialog) {
        eng::log::warning(std::string("no deck dialog template ") + kPath);
        return nullptr;
    }
    dialog->Init(std::move(cb));
    return dialog;
}

void FormChangeGroupDialog::Init(std::function<void()> cb) {
    // Must be set before the rows are built: switching on the battle deck's row below already
    // leads to OnClickConfirm, which uses this flag to tell the opening from a tap.
    openFlag = true;
    _onCloseCallback = std::move(cb);
    auto field = BattleFieldController::inst();
    _isExpedition = field && field->BattleMode() == BattleMode::Expedition;
    auto battleDeck = FormGroupBattleDeck();
    // With no battle deck the number is 0, and a row is preselected only if a preset has that
    // number.
    _selectGroupNum = battleDeck ? battleDeck->Num : 0;
    // The ratios first: the battle deck's row confirms as it switches on.
    if (_isExpedition) {
        _ratios.Load(field->BattleParamsDic());
        // The dead cards of all presets go into one set, so a card that sits in several decks is
        // marked in each of their rows.
        for (const auto& [num, group] : CardGroupManager::inst().dicGroups())
            if (group)
                for (const auto& pcid : group->Pcids)
                    if (_ratios.IsDead(pcid)) _deadPcid.insert(pcid);
    }
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    auto onSelect = [weak](int num) {
        if (auto self = std::static_pointer_cast<FormChangeGroupDialog>(weak.lock()); self && !IsNone(self))
            self->OnSelectItem(num);
    };
    eng::Transform* parent = itemParent ? &itemParent->transform() : transform.get();
    for (const auto& [num, group] : CardGroupManager::inst().dicGroups()) {
        auto item = FormGroupItem::Create(parent, group, toggleGroup.get(), onSelect);
        if (!item) continue;
        _lstGroupItem.push_back(item);
        if (_isExpedition) item->RefreshDeath_Expedition(_deadPcid);
        // Comes last for the row, when its listener is in place. For the battle deck this runs
        // OnSelectItem during Init, and OnClickConfirm absorbs it.
        if (item->toggle) item->toggle->set_is_on(group && group->Num == _selectGroupNum);
    }
}

// Choosing is confirming: there is no separate step between the tap and the change on the field.
void FormChangeGroupDialog::OnSelectItem(int groupNum) {
    _selectGroupNum = groupNum;
    OnClickConfirm();
}

// Applies _selectGroupNum to the field. The checks run in a fixed order: first the opening's own
// selection, then the expedition, then the refusal of the deck already in battle. The expedition
// returns before that refusal, so there the current deck can be sent through the swap again.
void FormChangeGroupDialog::OnClickConfirm() {
    auto battleDeck = FormGroupBattleDeck();
    const bool same = battleDeck && battleDeck->Num == _selectGroupNum;
    // The row switched on by the opening is no choice of the player's, in the
    // expedition too: opening never changes the field.
    if (same && openFlag) {
        openFlag = false;
        return;
    }
    const std::string pid = FormGroupLocalPid();
    if (_isExpedition) {
        auto preset = FormGroupPreset(_selectGroupNum);
        if (!preset || !battleDeck) return;
        // One entry per pcid of the new deck, for example {"hpRatio": 0.4, "cdRatio": 0.5} for a
        // card at 40 percent health. A card the battle parameters do not list is passed with 0 for
        // both.
        eng::Json ratios = eng::Json::object();
        for (const auto& pcid : preset->Pcids)
            ratios[pcid] = {{"hpRatio", _ratios.Hp(pcid)}, {"cdRatio", _ratios.Cd(pcid)}};
        ArmyManager::Inst().FormSwapGroup_Expedition(preset, battleDeck, pid, ratios);
        return;
    }
    if (same) {
        AlertManager::ShowMini(LANG(1154), 1.7f);
        return;
    }
    // Looked up before anything is removed: if the preset is missing, the old deck stays on the
    // field.
    auto chosen = FormGroupPreset(_selectGroupNum);
    if (!chosen) return;
    auto field = BattleFieldController::inst();
    PKBattleFieldCtrl* pk = field ? field->PKBattleField() : nullptr;
    const BattleMode mode = field ? field->BattleMode() : BattleMode::None;
    const bool duel = mode == BattleMode::PK || mode == BattleMode::BO5;
    // PK and BO5 keep their armies under the PK controller, so removing and creating must both
    // take the same route; this one flag decides for both.
    if (battleDeck) {
        if (duel) {
            if (pk) pk->FormRemoveGroup(battleDeck, pid);
        } else {
            ArmyManager::Inst().FormRemoveGroup(battleDeck, pid);
        }
    }
    // Sent after the old deck is removed and before the new one is created, so listeners handle
    // the removal first. FormAddGroup follows once the new deck has been requested.
    BGame::EventSystem().DispatchEvent(BEventID::FormRemoveGroup);
    if (duel) {
        if (pk) pk->FormCreateGroup(chosen, pid);
    } else {
        ArmyManager::Inst().FormCreateGroup(chosen, pid);
    }
    BGame::EventSystem().DispatchEvent(BEventID::FormAddGroup);
}

// Ends the dialog once. Switch is read here, so it has to be set before the call.
void FormChangeGroupDialog::OnClickClose() {
    if (closed) return;
    closed = true;
    CloseFormDialogMask(Switch);
    _lstGroupItem.clear();
    // The callback is moved out of the member before it runs, and closed is already true, so a
    // callback that closes the dialog again finds nothing left to do. The object is destroyed
    // last, after the callback has returned.
    auto cb = std::move(_onCloseCallback);
    _onCloseCallback = nullptr;
    if (cb) cb();
    if (gameObject) eng::destroy(*gameObject);
}

}  // namespace BattleLogic
