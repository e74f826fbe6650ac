/*
 * Lists the player's cards by fighting value, filters them by country tab and moves a tapped card
 * into or out of the battle deck. Init first reads the deck into two sets, _hashUsedPcid for the
 * owned cards and _hashUsedCardID for their card ids, then gathers the cards and builds tabs and
 * items, whose marks depend on those sets. A tap reaches OnClickCardCB, which changes the field,
 * then both sets, and then has AfterChange redraw and announce the change. Items are pooled, so a
 * tab switch recycles the shown ones before it fetches others. Expeditions add mercenaries, dead
 * cards and stored health and cooldown ratios.
 */
#include "battle/view/FormChangeCardDialog.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/PKBattleFieldCtrl.h"
#include "battle/units/ArmyManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHelper.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "ui/alerts/AlertManager.h"

namespace BattleLogic {

namespace {

void FormCardShow(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// Without a battle field the mode is None, which the dialog treats like an ordinary battle:
// neither expedition nor PK.
BattleMode FormCardBattleMode() {
    auto field = BattleFieldController::inst();
    return field ? field->BattleMode() : BattleMode::None;
}

std::string FormCardLocalPid() {
    auto players = BPlayerManager::Inst();
    return players ? players->LocalPlayerID() : std::string();
}

// The open deck slots, at least 1; 1 (logged) when the unlock table cannot be read.
int FormCardMaxCorps() {
    try {
        return std::max(1, BattleHooks::teamEditCardGridUnlockNum());
    } catch (const std::exception& e) {
        eng::log::error(std::string("card dialog deck slots: ") + e.what());
        return 1;
    }
}

// The card's country; -2 (logged), matching no tab, when its row cannot be read.
int FormCardCountry(const CardHeroModel& hero) {
    try {
        return static_cast<int>(hero.country());
    } catch (const std::exception& e) {
        eng::log::error("country of card " + hero.pcid + ": " + e.what());
        return -2;
    }
}

// A failed lookup becomes null, so Init then lists no owned cards instead of failing.
std::shared_ptr<CardModule> FormCardModule() {
    try {
        return Modules::Get<CardModule>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

// ------------------------------------------------------------------ shared by both deck dialogs

void CloseFormDialogMask(bool switching) {
    std::shared_ptr<BattleModule> module;
    try {
        module = Modules::BattleModule();
    } catch (const std::exception&) {
        module = nullptr;
    }
    if (!module) return;
    // The old mask is hidden before its id is overwritten on the next line, since the id is the
    // only handle used here to hide it.
    if (!module->maskId.empty()) AlertManager::HideLoading(module->maskId);
    // When one dialog gives way to another no mask is left and the id is emptied. Otherwise a new
    // loading mask goes up, and its id stays in the module for the next call to hide.
    module->maskId = switching ? std::string() : AlertManager::ShowLoading();
}

void FormExpeditionRatios::Load(const eng::Json& battleParams) {
    auto map = [&](const char* key) {
        // A missing or mistyped dictionary is replaced by an empty object, so Read can look up
        // keys in it without checking its type again.
        if (battleParams.is_object() && battleParams.contains(key) && battleParams[key].is_object())
            return battleParams[key];
        eng::log::warning(std::string("expedition battle without ") + key);
        return eng::Json(eng::Json::object());
    };
    _hp = map("cardHpDic");
    _cd = map("cardCdDic");
}

float FormExpeditionRatios::Read(const eng::Json& dic, const char* name, const std::string& pcid) {
    const eng::Json* v = dic.contains(pcid) ? &dic[pcid] : nullptr;
    // Numbers are accepted both as JSON numbers and as text, so 0.5 and "0.5" read the same. Text
    // that does not parse throws, is caught, and ends in the warning and the 0 below.
    try {
        if (v && v->is_number()) return v->get<float>();
        if (v && v->is_string()) return eng::cs::parse_float(v->get<std::string>());
    } catch (const std::exception&) {
    }
    // The insert succeeds only the first time for a pair of name and pcid, so repeated redraws do
    // not repeat the warning.
    if (_warned.insert(std::string(name) + "/" + pcid).second)
        eng::log::warning(std::string(name) + " has no number for " + pcid + ", read as 0");
    return 0;
}

// The comparison leaves room for rounding: a ratio of 0.00005 counts as dead, 0.01 as alive. A
// ratio that falls back to 0 counts as dead as well.
bool FormExpeditionRatios::IsDead(const std::string& pcid) { return std::fabs(Hp(pcid)) < 0.0001f; }

FormCardItemData FormCardItemData::Parse(const std::shared_ptr<CardHeroModel>& hero) {
    FormCardItemData d;
    d.hero = hero;
    if (!hero) return d;
    d.CardFighting = hero->fightingWithoutGroup;
    // A stored value of 0 is taken as not yet calculated, and the card is then valued without a
    // group. If that fails too, the 0 stays and the card sorts behind those with a positive value.
    if (d.CardFighting == 0) {
        try {
            d.CardFighting = hero->CalculateFightingInGroup(nullptr);
        } catch (const std::exception& e) {
            eng::log::error("card fighting of " + hero->pcid + ": " + e.what());
        }
    }
    return d;
}

// ------------------------------------------------------------------ card item

void FormCardItem::RegisterMembers(eng::rt::ClassBuilder<FormCardItem>& c) {
#define ZR_FIELD(name) c.field(#name, &FormCardItem::name)
    ZR_FIELD(goContent);
    ZR_FIELD(goCard);
    ZR_FIELD(goMercenary);
    ZR_FIELD(goSelectMask);
    ZR_FIELD(goLockMask);
    ZR_FIELD(goCdMask);
    ZR_FIELD(goHpSlider);
    ZR_FIELD(goDeathMask);
    ZR_FIELD(hpSlider);
    ZR_FIELD(txtCdTimer);
#undef ZR_FIELD
}

std::shared_ptr<FormCardItem> FormCardItem::Create(eng::Transform* parent, const FormCardItemData& data,
                                                   ClickCB clickCB) {
    auto item = ZRResources::inited() ? LogicUtils::AddHotChild<FormCardItem>(parent, kPath) : nullptr;
    if (!item) {
        eng::log::warning(std::string("no card item template ") + kPath);
        return nullptr;
    }
    item->Refresh(data, std::move(clickCB));
    return item;
}

// Used for new and for recycled items alike, so it first clears what the previous card left: its
// marks and its face. Without a hero the item stays empty. The grey tint is not cleared here but
// in Reset.
void FormCardItem::Refresh(const FormCardItemData& shown, ClickCB clickCB) {
    data = shown;
    MarksOff();
    if (_face && _face->gameObject) eng::destroy(*_face->gameObject);
    _face = nullptr;
    if (!data.hero || !goCard) return;
    _face = CardSmallCardCtrl::Show(&goCard->transform(), data.hero, true, true, true, true);
    // The face's own click names the card id; the dialog goes by the owned card.
    const std::string pcid = data.hero->pcid;
    // The pcid is captured by value, so the click does not depend on what the item's data holds
    // later. The listener belongs to the face and is replaced along with it at the next Refresh.
    if (_face) _face->AddBtnListeners([clickCB = std::move(clickCB), pcid](const std::string&) {
        if (clickCB) clickCB(pcid);
    });
}

void FormCardItem::Reset() {
    if (_face && _face->gameObject) eng::destroy(*_face->gameObject);
    _face = nullptr;
    MarksOff();
    // A dead card's grey must not stay on the living card shown next.
    if (gameObject) LogicUtils::SetAllGray(*gameObject, false);
    // This hides the content object only, not the item itself, so whoever takes the item out of
    // the cache must switch it on again, as FetchCardItem does.
    SetActive(false);
    // Clearing the data releases the hero, so a cached item does not keep it alive.
    data = {};
}

void FormCardItem::MarksOff() {
    RefreshSelect(false);
    RefreshLock(false);
    RefreshMercenary(false);
    RefreshDeath(false);
    RefreshHp(false, 0);
    RefreshCd(false, 0);
}

void FormCardItem::SetActive(bool active) { FormCardShow(goContent, active); }
void FormCardItem::RefreshSelect(bool on) { FormCardShow(goSelectMask, on); }
void FormCardItem::RefreshLock(bool on) { FormCardShow(goLockMask, on); }
void FormCardItem::RefreshMercenary(bool on) { FormCardShow(goMercenary, on); }

// Switching death off hides the mask but leaves the grey tint, which Reset removes when the item
// is recycled.
void FormCardItem::RefreshDeath(bool on) {
    FormCardShow(goDeathMask, on);
    if (on && gameObject) LogicUtils::SetAllGray(*gameObject, true);
}

void FormCardItem::RefreshHp(bool on, float value) {
    FormCardShow(goHpSlider, on);
    if (on && hpSlider) hpSlider->set_value(value);
}

// Shows the remaining seconds as the first skill's full cooldown times the ratio, rounded down: a
// CD of 15 at ratio 0.5 gives 7.5, shown as 7. It reads the item's data, so Refresh has to come
// first. A card without skills shows 0.
void FormCardItem::RefreshCd(bool on, float ratio) {
    FormCardShow(goCdMask, on);
    if (!on || !txtCdTimer) return;
    float cd = 0;
    if (data.hero && data.hero->Skills && !data.hero->Skills->empty()) {
        const auto& first = data.hero->Skills->front();
        if (first && first->skBase) cd = first->skBase->CD;
    }
    txtCdTimer->text = std::to_string(static_cast<int>(std::floor(cd * ratio)));
}

// ------------------------------------------------------------------ country tab

void FormCountryTypeToggle::RegisterMembers(eng::rt::ClassBuilder<FormCountryTypeToggle>& c) {
    c.field("toggle", &FormCountryTypeToggle::toggle);
    c.field("imgUnselect", &FormCountryTypeToggle::imgUnselect);
    c.field("imgSelect", &FormCountryTypeToggle::imgSelect);
    c.field("frame", &FormCountryTypeToggle::frame);
    c.field("txtAllType", &FormCountryTypeToggle::txtAllType);
    c.field("line", &FormCountryTypeToggle::line);
}

std::shared_ptr<FormCountryTypeToggle> FormCountryTypeToggle::Create(eng::Transform* parent,
                                                                     const FormCountryTypeData& data,
                                                                     eng::ToggleGroup* toggleGroup,
                                                                     std::function<void(int)> onClickCB) {
    auto tab = ZRResources::inited() ? LogicUtils::AddHotChild<FormCountryTypeToggle>(parent, kPath) : nullptr;
    if (!tab) {
        eng::log::warning(std::string("no country tab template ") + kPath);
        return nullptr;
    }
    tab->Init(data, toggleGroup, std::move(onClickCB));
    return tab;
}

void FormCountryTypeToggle::Init(const FormCountryTypeData& data, eng::ToggleGroup* toggleGroup,
                                 std::function<void(int)> onClickCB) {
    _data = data;
    _onClick = std::move(onClickCB);
    // Countries from the table start at 1 here; anything lower is drawn as a text tab with a frame
    // and without pictures.
    if (_data.country < 1) {
        FormCardShow(frame, true);
        if (imgUnselect) imgUnselect->owner().set_active(false);
        if (imgSelect) imgSelect->owner().set_active(false);
        if (txtAllType) {
            txtAllType->owner().set_active(true);
            txtAllType->text = LANG(1155);
        }
    } else {
        FormCardShow(frame, false);
        if (txtAllType) txtAllType->owner().set_active(false);
        if (imgUnselect) ZRResourcesHelper::LoadSpriteToImage(imgUnselect.get(), "CardAtlas", _data.imgPath);
        if (imgSelect) ZRResourcesHelper::LoadSpriteToImage(imgSelect.get(), "CardAtlas", _data.onclickImgPath);
        // Sets the unselected look directly, because the listener is not attached yet. Passing
        // false does not call _onClick.
        OnValueChanged(false);
    }
    if (!toggle) return;
    toggle->set_group(toggleGroup);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    toggle->on_value_changed.add_listener([weak](bool on) {
        if (auto self = std::static_pointer_cast<FormCountryTypeToggle>(weak.lock()); self && !IsNone(self))
            self->OnValueChanged(on);
    });
}

// Runs for the tab that goes off as well as for the one that goes on. Only the latter reports its
// country, so a switch between two tabs filters the list once.
void FormCountryTypeToggle::OnValueChanged(bool on) {
    // The tab for all countries has its pictures switched off in Init, and they must stay off;
    // only its frame shows the selection.
    if (_data.country != -1) {
        if (imgSelect) imgSelect->owner().set_active(on);
        if (imgUnselect) imgUnselect->owner().set_active(!on);
    }
    FormCardShow(frame, on);
    if (on && _onClick) _onClick(_data.country);
}

// ------------------------------------------------------------------ the dialog

void FormChangeCardDialog::RegisterMembers(eng::rt::ClassBuilder<FormChangeCardDialog>& c) {
    c.method("OnClickClose", &FormChangeCardDialog::OnClickClose);
    c.field("cardParent", &FormChangeCardDialog::cardParent);
    c.field("countryTypeParent", &FormChangeCardDialog::countryTypeParent);
    c.field("countryTypeToggle", &FormChangeCardDialog::countryTypeToggle);
    c.field("cacheParent", &FormChangeCardDialog::cacheParent);
    c.field("heroCount", &FormChangeCardDialog::heroCount);
}

std::shared_ptr<FormChangeCardDialog> FormChangeCardDialog::Create(eng::Transform* parent, std::function<void()> cb) {
    auto dialog = ZRResources::inited() ? LogicUtils::AddHotChild<FormChangeCardDialog>(parent, kPath) : nullptr;
    if (!dialog) {
        eng::log::warning(std::string("no card dialog template ") + kPath);
        return nullptr;
    }
    dialog->Init(std::move(cb));
    return dialog;
}

// The callback is stored in the card faces, which the dialog's items hold. A strong pointer would
// close a circle and keep the dialog alive, so it is weak and checked at each tap.
FormCardItem::ClickCB FormChangeCardDialog::ClickCallback() {
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    return [weak](const std::string& pcid) {
        if (auto self = std::static_pointer_cast<FormChangeCardDialog>(weak.lock()); self && !IsNone(self))
            self->OnClickCardCB(pcid);
    };
}

void FormChangeCardDialog::Init(std::function<void()> cb) {
    _onCloseCallback = std::move(cb);
    _MaxCorpCount = FormCardMaxCorps();
    const BattleMode mode = FormCardBattleMode();
    _isExpedition = mode == BattleMode::Expedition;
    _isPKOrBo5 = mode == BattleMode::PK || mode == BattleMode::BO5;
    // The deck is read before any item exists, so the first RefreshCardUI already marks the
    // deployed cards. Without a deck both sets start empty.
    if (auto deck = BattleCardManager::Inst().GetCardgroup(FormCardLocalPid()))
        for (const auto& hero : deck->Heros)
            if (hero) {
                _hashUsedCardID.insert(std::to_string(hero->card_id));
                _hashUsedPcid.insert(hero->pcid);
            }
    RefreshCountLabel();
    // The collection is copied into a list of pairs, to which the mercenaries can be appended
    // without touching the module's own cards.
    if (auto cards = FormCardModule())
        for (const auto& [pcid, hero] : cards->dicAllCards())
            if (hero) _dicCardhero.emplace_back(pcid, hero);
    if (_isExpedition) {
        auto field = BattleFieldController::inst();
        const eng::Json params = field ? field->BattleParamsDic() : eng::Json::object();
        _ratios.Load(params);
        const eng::Json mercenaries = LogicUtils::TryGetListObject(params, "lstMercenaryCards");
        for (const eng::Json& entry : mercenaries) {
            std::shared_ptr<CardHeroModel> hero;
            // Each mercenary is created in its own try, so a bad entry is logged and skipped while
            // the others still join.
            try {
                hero = CardHelper::CreateExpeditionMercenaryCard(entry);
            } catch (const std::exception& e) {
                eng::log::error(std::string("expedition mercenary: ") + e.what());
            }
            if (!hero) continue;
            // Taps look cards up by pcid and take the first match. A second entry with the same
            // pcid would be shown but could not be reached, hence the check.
            const bool taken = std::any_of(_dicCardhero.begin(), _dicCardhero.end(),
                                           [&](const auto& e) { return e.first == hero->pcid; });
            if (taken) {
                eng::log::warning("mercenary " + hero->pcid + " shares an owned card's pcid; left out");
                continue;
            }
            _lstMercenary.push_back(hero);
            _dicCardhero.emplace_back(hero->pcid, hero);
        }
        // This runs after the mercenaries have joined the list, so that dead ones among them are
        // found too.
        for (const auto& [pcid, hero] : _dicCardhero)
            if (_ratios.IsDead(pcid)) _hashDeathPcid.insert(pcid);
    }
    // The tabs come before the content because switching on the first one can call back at once.
    // _lstCardItemData is still empty then, so no item is made; ShowCardContent creates them
    // afterwards.
    InitCountryTabs();
    ShowCardContent();
}

void FormChangeCardDialog::InitCountryTabs() {
    if (!countryTypeParent) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    auto onTab = [weak](int country) {
        if (auto self = std::static_pointer_cast<FormChangeCardDialog>(weak.lock()); self && !IsNone(self))
            self->OnClickCountryToggleCB(country);
    };
    // The tab for all countries is added by hand, so it exists even when the table cannot be read.
    std::vector<FormCountryTypeData> tabs{{-1, "", ""}};
    try {
        for (const auto& row : ZRSqlite::inst().SqlQuery("select * from t_country")) {
            if (!row) continue;
            const std::string* id = row->Find("id");
            if (!id) continue;
            FormCountryTypeData d;
            // An id that is not a number throws and ends the reading; the tabs gathered up to that
            // row are still built.
            d.country = std::stoi(*id);
            if (const std::string* off = row->Find("unclickimg")) d.imgPath = *off;
            if (const std::string* on = row->Find("onclickimg")) d.onclickImgPath = *on;
            tabs.push_back(d);
        }
    } catch (const std::exception& e) {
        eng::log::error(std::string("country tabs: ") + e.what());
    }
    for (const auto& d : tabs) {
        auto tab = FormCountryTypeToggle::Create(&countryTypeParent->transform(), d, countryTypeToggle.get(), onTab);
        if (!tab) continue;
        _tabs.push_back(tab);
        if (d.country == -1) {
            FormCardShow(tab->line, false);
            if (tab->toggle) tab->toggle->set_is_on(true);
        }
    }
}

// Builds the sorted list that every tab filters later. It starts with -1 as the current country,
// which matches the tab InitCountryTabs switches on.
void FormChangeCardDialog::ShowCardContent() {
    _currentCountry = -1;
    _lstCardItemData.clear();
    for (const auto& [pcid, hero] : _dicCardhero) _lstCardItemData.push_back(FormCardItemData::Parse(hero));
    // Stable: equal fighting keeps the collection's order.
    std::stable_sort(_lstCardItemData.begin(), _lstCardItemData.end(),
                     [](const FormCardItemData& a, const FormCardItemData& b) { return a.CardFighting > b.CardFighting; });
    if (_isExpedition) {
        // Each partition keeps the order within its groups, and the later one decides first. The
        // result is living mercenaries, living owned cards, dead mercenaries, dead owned cards,
        // each by falling fighting value. Swapping the two steps would put dead mercenaries ahead
        // of living owned cards.
        std::stable_partition(_lstCardItemData.begin(), _lstCardItemData.end(),
                              [&](const FormCardItemData& d) { return IsMercenary(d.hero->pcid); });
        std::stable_partition(_lstCardItemData.begin(), _lstCardItemData.end(),
                              [&](const FormCardItemData& d) { return !_hashDeathPcid.count(d.hero->pcid); });
    }
    for (size_t i = 0; i < _lstCardItemData.size(); ++i)
        FetchCardItem(cardParent ? &cardParent->transform() : transform.get(), _lstCardItemData[i], static_cast<int>(i));
    RefreshCardUI();
}

void FormChangeCardDialog::OnClickCountryToggleCB(int country) {
    // A repeated call for the country already shown returns here and avoids rebuilding the same
    // list.
    if (country == _currentCountry) return;
    _currentCountry = country;
    auto shown = std::move(_lstCurrentItem);
    _lstCurrentItem.clear();
    // All shown items go to the cache before any is fetched, so the new list reuses them and
    // creates items only when the cache runs out.
    for (const auto& item : shown) RecycleCardItem(item);
    int index = 0;
    for (const auto& entry : _lstCardItemData) {
        // Entries keep their sorted order under each filter, and the index counts only those that
        // pass. -1 lets every card through without asking for its country.
        if (country != -1 && FormCardCountry(*entry.hero) != country) continue;
        FetchCardItem(cardParent ? &cardParent->transform() : transform.get(), entry, index++);
    }
    RefreshCardUI();
}

// Takes the oldest cached item or creates one. The index only goes into the name of a new item; a
// reused one keeps the name it was created with. If creation fails, the card is left out of the
// list.
void FormChangeCardDialog::FetchCardItem(eng::Transform* parent, const FormCardItemData& entry, int index) {
    std::shared_ptr<FormCardItem> item;
    if (_cardItemCache.empty()) {
        item = FormCardItem::Create(parent, entry, ClickCallback());
        if (!item) return;
        if (item->gameObject) item->gameObject->set_name(item->gameObject->name() + std::to_string(index));
    } else {
        item = _cardItemCache.front();
        _cardItemCache.pop_front();
        if (item->transform) item->transform->set_parent(parent, false);
        // The content was hidden by Reset and has to be shown again, since Refresh does not do it.
        item->SetActive(true);
        item->Refresh(entry, ClickCallback());
    }
    _lstCurrentItem.push_back(item);
}

void FormChangeCardDialog::RecycleCardItem(const std::shared_ptr<FormCardItem>& item) {
    // An item whose object is already destroyed must not enter the cache, or a later fetch would
    // hand it out.
    if (!item || IsNone(item)) return;
    item->Reset();
    if (item->transform && cacheParent) item->transform->set_parent(&cacheParent->transform(), false);
    _cardItemCache.push_back(item);
}

bool FormChangeCardDialog::IsMercenary(const std::string& pcid) const {
    return std::any_of(_lstMercenary.begin(), _lstMercenary.end(), [&](const auto& m) { return m->pcid == pcid; });
}

// True when the deck holds this card_id through a different owned card. If the deck has pcid "a"
// with card_id 7, an owned "b" with card_id 7 gives true, while "a" itself gives false.
bool FormChangeCardDialog::UsedByOther(const CardHeroModel& hero) const {
    return _hashUsedCardID.count(std::to_string(hero.card_id)) && !_hashUsedPcid.count(hero.pcid);
}

// Redraws the marks of the items on show from the sets and ratios, without rebuilding the items.
// It must follow every change of the sets and every new list of items.
void FormChangeCardDialog::RefreshCardUI() {
    for (const auto& item : _lstCurrentItem) {
        if (!item || !item->data.hero) continue;
        const CardHeroModel& hero = *item->data.hero;
        const bool deployed = _hashUsedPcid.count(hero.pcid) && _hashUsedCardID.count(std::to_string(hero.card_id));
        // Outside an expedition the selection is the only mark in use; the others stay off as
        // Refresh left them.
        if (!_isExpedition) {
            item->RefreshSelect(deployed);
            continue;
        }
        // Death outranks the other states: a dead card shows neither lock, selection nor cooldown,
        // even when it is in the deck. Its health bar and mercenary mark remain.
        const bool dead = _hashDeathPcid.count(hero.pcid) > 0;
        item->RefreshDeath(dead);
        item->RefreshLock(!dead && UsedByOther(hero));
        item->RefreshSelect(!dead && deployed);
        item->RefreshHp(true, _ratios.Hp(hero.pcid));
        const float cd = _ratios.Cd(hero.pcid);
        // The cooldown mask appears only for a living card with a ratio other than 0, so a card
        // that is ready shows no 0 timer.
        item->RefreshCd(!dead && cd != 0, cd);
        item->RefreshMercenary(IsMercenary(hero.pcid));
    }
    BattleHooks::showGuidance("FormChangeCardDialog", {});
}

void FormChangeCardDialog::RefreshCountLabel() {
    if (!heroCount) return;
    const int n = static_cast<int>(_hashUsedPcid.size());
    // The count is red while slots are open and green once they are filled: 3 of 5 is red, 5 of 5
    // green.
    heroCount->text = LANG(1150) + (n < _MaxCorpCount ? " <color=red>" : " <color=green>") + std::to_string(n) +
                      "</color>/" + std::to_string(_MaxCorpCount);
}

// Removes the card from the field and then from both sets. The caller must follow with
// AfterChange, because nothing is redrawn here. The hero must not be null.
void FormChangeCardDialog::TakeOff(const std::shared_ptr<CardHeroModel>& hero) {
    const std::string pid = FormCardLocalPid();
    auto field = BattleFieldController::inst();
    if (_isPKOrBo5) {
        if (PKBattleFieldCtrl* pk = field ? field->PKBattleField() : nullptr) pk->FormRemoveCard(hero, pid);
    } else {
        ArmyManager::Inst().FormRemoveCard(hero, pid);
    }
    _hashUsedPcid.erase(hero->pcid);
    // In an expedition this also frees other owned cards with the same card_id, whose lock goes at
    // the next RefreshCardUI.
    _hashUsedCardID.erase(std::to_string(hero->card_id));
}

// Called once the sets are up to date, so the label, the marks and the listeners see the new deck.
// The same event is sent whether a card was added or removed.
void FormChangeCardDialog::AfterChange() {
    RefreshCountLabel();
    RefreshCardUI();
    BGame::EventSystem().DispatchEvent(BEventID::FormAddCard);
}

// Toggles a card: a deployed one is taken off, any other is added if the rules allow it. Refusals
// return before anything changes, so neither sets nor marks need undoing.
void FormChangeCardDialog::OnClickCardCB(const std::string& pcid) {
    auto it = std::find_if(_dicCardhero.begin(), _dicCardhero.end(), [&](const auto& e) { return e.first == pcid; });
    if (it == _dicCardhero.end() || !it->second) return;
    const std::shared_ptr<CardHeroModel> hero = it->second;
    // This comes before the deployed test, so in an expedition a dead card can be neither added
    // nor taken off by a tap.
    if (_isExpedition && _hashDeathPcid.count(pcid)) {
        AlertManager::ShowMini(LANG(1151), 1.7f);
        return;
    }
    const bool deployed = _hashUsedPcid.count(pcid) > 0;
    // Only an expedition refuses a second card with a card_id already in the deck. A deployed card
    // is exempt, since its own id is in the set and it could otherwise not be taken off.
    if (_isExpedition && !deployed && _hashUsedCardID.count(std::to_string(hero->card_id))) {
        AlertManager::ShowMini(LANG(1152), 1.7f);
        return;
    }
    if (deployed) {
        TakeOff(hero);
    } else {
        // The limit applies to adding alone, so with 5 of 5 slots filled a tap on a deployed card
        // still removes it.
        if (static_cast<int>(_hashUsedPcid.size()) >= _MaxCorpCount) {
            AlertManager::ShowMini(LANG(1153), 1.7f);
            return;
        }
        const std::string pid = FormCardLocalPid();
        auto field = BattleFieldController::inst();
        if (_isExpedition) {
            // The stored health and cooldown ratios go along with the card, so the field receives
            // the same values the item shows.
            ArmyManager::ExpeditionRatios ratios{{"hpRatio", _ratios.Hp(pcid)}, {"cdRatio", _ratios.Cd(pcid)}};
            ArmyManager::Inst().FormCreateCard(hero, pid, ratios);
        } else if (_isPKOrBo5) {
            if (PKBattleFieldCtrl* pk = field ? field->PKBattleField() : nullptr) pk->FormCreateCard(hero, pid);
        } else {
            ArmyManager::Inst().FormCreateCard(hero, pid, std::nullopt);
        }
        // Both sets change together, as RefreshCardUI marks a card as deployed only when it finds
        // its pcid and its card_id.
        _hashUsedPcid.insert(pcid);
        _hashUsedCardID.insert(std::to_string(hero->card_id));
    }
    AfterChange();
}

// Removes a card by pcid without the checks of a tap, so a dead expedition card can go this way
// too. A card that is not deployed is ignored and no event is sent.
void FormChangeCardDialog::RemoveFormCard(const std::string& pcid) {
    if (!_hashUsedPcid.count(pcid)) return;
    auto it = std::find_if(_dicCardhero.begin(), _dicCardhero.end(), [&](const auto& e) { return e.first == pcid; });
    std::shared_ptr<CardHeroModel> hero = it != _dicCardhero.end() ? it->second : nullptr;
    // The deck may hold a card that is not in the dialog's list, for instance when the card module
    // was not available, so the deck itself is searched next.
    if (!hero)
        if (auto deck = BattleCardManager::Inst().GetCardgroup(FormCardLocalPid()))
            for (const auto& h : deck->Heros)
                if (h && h->pcid == pcid) hero = h;
    if (!hero) return;
    TakeOff(hero);
    AfterChange();
}

void FormChangeCardDialog::OnClickClose() {
    // The flag is set before anything else runs, so a second call, even one made from within the
    // callback, does nothing.
    if (closed) return;
    closed = true;
    CloseFormDialogMask(Switch);
    // The lists are released here because the object is only destroyed at the end, and no item
    // should be used after closing.
    _dicCardhero.clear();
    _cardItemCache.clear();
    _lstCardItemData.clear();
    _lstCurrentItem.clear();
    // The callback is moved out before it is called, so it runs at most once and the dialog no
    // longer holds what it captured. It runs while the object still exists; the destruction comes
    // last.
    auto cb = std::move(_onCloseCallback);
    _onCloseCallback = nullptr;
    if (cb) cb();
    if (gameObject) eng::destroy(*gameObject);
}

}  // namespace BattleLogic
