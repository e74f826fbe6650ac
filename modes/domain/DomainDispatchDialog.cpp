/*
 * Lets the player choose the heroes that work in one domain. OnShown copies the saved slots into
 * `selects`, gathers the owned cards in `models`, sorts them and fills the grid. Picking and
 * deselecting change `selects` and the widgets; Save is the step that sends the choice to the
 * domain module. A grid index is also an index into `models`, so after Sort reorders that list the
 * grid has to be filled again. Button listeners and the save callback hold the dialog weakly, as
 * they can run after it is gone.
 */
#include "modes/domain/DomainDispatchDialog.h"

#include <algorithm>

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "flow/DomainWidgets.h"
#include "modes/modules/DomainModule.h"
#include "services/SessionManagers.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/bindings/features/Domain.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/widgets/UIButton.h"

namespace {

void DispatchToast(const std::string& text) { AlertManager::ShowMini(text, 1.7f); }

// The positional entries of a saved hero list: empty pieces kept, the first two.
std::array<std::string, 2> DispatchSlots(const std::string& heroes) {
    // Position matters, so an empty piece is kept: "12;34" gives {"12", "34"}, ";34" gives {"",
    // "34"}, and "12" gives {"12", ""}. Pieces after the second are dropped.
    std::array<std::string, 2> out;
    size_t start = 0;
    for (size_t slot = 0; slot < out.size(); ++slot) {
        const size_t at = heroes.find(';', start);
        out[slot] = heroes.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) break;
        // For "12;" this is the length of the text, where find reports nothing and substr returns
        // an empty string; only a start beyond the length would throw.
        start = at + 1;
    }
    return out;
}

// Plays the particle effect found under `go`, if any.
void DispatchSparkle(eng::SceneObject* go) {
    if (!go) return;
    if (auto particle = HotGameObjectExt::GetHotComponentInChildren<UIParticle>(*go); particle && !IsNone(particle))
        particle->Play();
}

}  // namespace

void DomainDispatchDialog::RegisterMembers(eng::rt::ClassBuilder<DomainDispatchDialog>&) {
    UIParamAttribute::Mark(0, &DomainDispatchDialog::type, "type");
}

void DomainDispatchDialog::OnInit() {
    eng::guarded("DomainDispatchDialog", [&] { wrapper = UIWrapper::UIWrapper_DomainDispatchDialog::CreateWrapper(transform.get()); });
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    std::weak_ptr<DomainDispatchDialog> weak = std::static_pointer_cast<DomainDispatchDialog>(shared_from_this());
    const Hot<UIBase>* heroes[] = {&wrapper->hero0, &wrapper->hero1};
    for (size_t i = 0; i < selectedItems.size(); ++i)
        if (auto hero = heroes[i]->lock(); hero && hero->gameObject)
            eng::guarded("DomainDispatchDialog slot", [&] {
                selectedItems[i] = UIWrapper::UIWrapper_DomainHeroSelectedItem::BindValue(*hero->gameObject);
            });
    if (wrapper->Btn_close)
        wrapper->Btn_close->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
        });
    if (auto sure = wrapper->Btn_sure.lock(); sure && !IsNone(sure))
        sure->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Save();
        });
    if (UIGrid* grid = wrapper->heroes.get())
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->RenderItem(index, item);
        });
    for (int slot = 0; slot < 2; ++slot)
        if (const auto& item = selectedItems[static_cast<size_t>(slot)])
            if (auto button = item->deselectBtn.lock(); button && !IsNone(button))
                button->onClick().add_listener([weak, slot] {
                    if (auto self = weak.lock(); self && !IsNone(self)) self->OnDeselect(slot);
                });
}

// Reports the animation as done at once, without waiting for the popup effect, and does so even
// when there is no wrapper, so whatever waits for the callback goes on.
void DomainDispatchDialog::DoViewShonAnimation(Done callback) {
    if (wrapper && wrapper->gameObject) UIUtils::PopupDialog(*wrapper->gameObject, [] {});
    if (callback) callback();
}

void DomainDispatchDialog::OnShown() {
    auto domains = Modules::DomainModule();
    data = domains ? domains->FindData(type) : nullptr;
    // Cleared first, so picks left unsaved in an earlier show do not return, not even when the
    // domain has no record.
    selects = {"", ""};
    if (data) selects = DispatchSlots(data->heroes);
    // Null cards are left out here, which is why Sort, OnPick and OnDeselect use each hero without
    // a test.
    models.clear();
    if (auto cards = Modules::CardModule())
        for (const auto& [pcid, card] : cards->dicAllCards())
            if (card) models.push_back(card);
    // Needs `selects` and `models` to be complete, and has to come before the count is set,
    // because RenderItem looks heroes up by their sorted index.
    Sort();
    if (wrapper)
        if (UIGrid* grid = wrapper->heroes.get()) grid->set_Count(static_cast<int>(models.size()));
    ShowSelectedHeroItem(0);
    ShowSelectedHeroItem(1);
}

bool DomainDispatchDialog::CheckHeroSelected(const std::string& pcid) const {
    auto domains = Modules::DomainModule();
    if (!domains) return false;
    for (const auto& d : domains->domains) {
        if (!d) continue;
        // For the dialog's own domain the unsaved slots count in place of the saved list. If "12"
        // is saved here and has just been deselected, it is free again; if "34" has just been
        // picked, it is taken although no saved list holds it.
        if (d->type == type) {
            if (std::find(selects.begin(), selects.end(), pcid) != selects.end()) return true;
            continue;
        }
        const auto saved = LogicUtils::Explode(d->heroes, ";");
        if (std::find(saved.begin(), saved.end(), pcid) != saved.end()) return true;
    }
    return false;
}

// Looks at saved lists alone, this domain's included. A hero who is picked but saved nowhere gives
// null, a case OnPick answers with a message of its own.
std::shared_ptr<DomainInfo> DomainDispatchDialog::GetDomainInfoByPcid(const std::string& pcid) const {
    auto domains = Modules::DomainModule();
    if (!domains) return nullptr;
    for (const auto& d : domains->domains) {
        if (!d) continue;
        const auto saved = LogicUtils::Explode(d->heroes, ";");
        if (std::find(saved.begin(), saved.end(), pcid) != saved.end()) return domains->Get(d->type, d->level);
    }
    return nullptr;
}

std::array<float, 3> DomainDispatchDialog::GetHeroAdditions(const CardHeroModel& hero) const {
    return domain_widgets::HeroAdditions(hero);
}

void DomainDispatchDialog::ShowHeroItem(UIWrapper::UIWrapper_DomainHeroItem& item, const std::shared_ptr<CardHeroModel>& hero,
                                        bool selected) {
    if (!hero) return;
    if (item.Text_name) item.Text_name->set_text(hero->name());
    float bonus = 0;
    for (float a : GetHeroAdditions(*hero)) bonus += a;
    if (item.Text_rate) item.Text_rate->set_text(CompositeFormat::Format(LANG(463), {zr_numtext::Float(bonus)}));
    if (item.GO_selected) item.GO_selected->set_active(selected);
    if (auto face = item.CardSmallCard.lock(); face && !IsNone(face)) face->Init(hero, false, false, false, false);
    if (wrapper && wrapper->gameObject) GuidanceSystemManager::Instance().ShowGuidance(wrapper->gameObject->name());
}

void DomainDispatchDialog::ShowSelectedHeroItem(int slot) {
    if (slot < 0 || slot > 1) return;
    const auto& item = selectedItems[static_cast<size_t>(slot)];
    if (!item) return;
    domain_widgets::ShowSelectedHeroItem(*item, slot, data ? data->star : 0, selects[static_cast<size_t>(slot)],
                                         [this](UIWrapper::UIWrapper_DomainHeroItem& hero, const std::shared_ptr<CardHeroModel>& card) {
                                             ShowHeroItem(hero, card, false);
                                         });
}

void DomainDispatchDialog::Sort() {
    struct Key {
        bool taken;
        float bonus;
        int cardId;
    };
    // The keys are worked out once per hero, as CheckHeroSelected walks the domains and splits
    // their lists, too much to repeat in each comparison. A free hero with bonus 0.5 comes before
    // a free one with 0.3, and both come before a taken one with 0.9. Heroes with equal keys keep
    // their order, because the sort is stable.
    std::vector<std::pair<Key, std::shared_ptr<CardHeroModel>>> keyed;
    keyed.reserve(models.size());
    for (const auto& hero : models) {
        float bonus = 0;
        for (float a : GetHeroAdditions(*hero)) bonus += a;
        keyed.push_back({{CheckHeroSelected(hero->pcid), bonus, hero->card_id}, hero});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.taken != b.first.taken) return !a.first.taken;
        if (a.first.bonus != b.first.bonus) return a.first.bonus > b.first.bonus;
        return a.first.cardId < b.first.cardId;
    });
    for (size_t i = 0; i < keyed.size(); ++i) models[i] = keyed[i].second;
}

void DomainDispatchDialog::RenderItem(int index, UIBase* item) {
    auto* heroItem = dynamic_cast<UIWrapper::UIWrapper_DomainHeroItem*>(item);
    if (!heroItem || index < 0 || static_cast<size_t>(index) >= models.size()) return;
    const auto& hero = models[static_cast<size_t>(index)];
    ShowHeroItem(*heroItem, hero, CheckHeroSelected(hero->pcid));
    std::weak_ptr<DomainDispatchDialog> weak = std::static_pointer_cast<DomainDispatchDialog>(shared_from_this());
    if (auto face = heroItem->CardSmallCard.lock(); face && !IsNone(face))
        face->AddBtnListeners([weak, index](const std::string&) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnPick(index);
        });
}

void DomainDispatchDialog::OnPick(int index) {
    if (index < 0 || static_cast<size_t>(index) >= models.size()) return;
    const auto hero = models[static_cast<size_t>(index)];
    // A taken hero changes nothing. The message names the domain when a saved list holds the hero,
    // and the hero alone otherwise, for example after an unsaved pick in this dialog.
    if (CheckHeroSelected(hero->pcid)) {
        if (auto info = GetDomainInfoByPcid(hero->pcid))
            DispatchToast(CompositeFormat::Format(LANG(461), {info->name, hero->name()}));
        else
            DispatchToast(CompositeFormat::Format(LANG(460), {hero->name()}));
        return;
    }
    const int star = data ? data->star : 0;
    for (int slot = 0; slot < 2; ++slot) {
        // The first locked slot ends the search: with slot 0 filled and slot 1 locked, the loop
        // leaves here and the message after it is shown.
        if (domain_widgets::SlotLocked(slot, star)) break;
        auto& entry = selects[static_cast<size_t>(slot)];
        if (!entry.empty() || std::find(selects.begin(), selects.end(), hero->pcid) != selects.end()) continue;
        entry = hero->pcid;
        UIGrid* grid = wrapper ? wrapper->heroes.get() : nullptr;
        auto* item = grid ? dynamic_cast<UIWrapper::UIWrapper_DomainHeroItem*>(grid->GetItemByIndex(index)) : nullptr;
        // The list keeps its order after a pick, so the item stays where the flight starts. With
        // no such item in the grid there is nothing to fly from, and the slot is filled at once.
        if (item) {
            ShowHeroItem(*item, hero, true);
            PlaySelectedEffect(*item, slot, hero);
        } else {
            ShowSelectedHeroItem(slot);
        }
        return;
    }
    DispatchToast(LANG(462));
}

void DomainDispatchDialog::OnDeselect(int slot) {
    auto& entry = selects[static_cast<size_t>(slot)];
    if (entry.empty()) return;
    const std::string pcid = entry;
    entry.clear();
    ShowSelectedHeroItem(slot);
    UIGrid* grid = wrapper ? wrapper->heroes.get() : nullptr;
    // Drawn unmarked while the grid still matches the old order. Sort must come after this, and
    // after the slot is cleared, so that the hero counts as free; setting the count then refills
    // the grid.
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i]->pcid == pcid && grid)
            if (auto* item = dynamic_cast<UIWrapper::UIWrapper_DomainHeroItem*>(grid->GetItemByIndex(static_cast<int>(i))))
                ShowHeroItem(*item, models[i], false);
    Sort();
    if (grid) grid->set_Count(static_cast<int>(models.size()));
}

void DomainDispatchDialog::Save() {
    auto domains = Modules::DomainModule();
    if (!domains) return;
    std::weak_ptr<DomainDispatchDialog> weak = std::static_pointer_cast<DomainDispatchDialog>(shared_from_this());
    // An empty slot keeps its place in the text: {"", "34"} is sent as ";34", which DispatchSlots
    // splits back into the same slots. Two empty slots give ";".
    domains->DispatchHeroes(type, selects[0] + ";" + selects[1], ZRCallBackobject([weak](const eng::Json&) {
                                if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
                            }));
}

void DomainDispatchDialog::PlaySelectedEffect(UIWrapper::UIWrapper_DomainHeroItem& listItem, int slot,
                                              const std::shared_ptr<CardHeroModel>& hero) {
    const auto& target = selectedItems[static_cast<size_t>(slot)];
    auto from = listItem.CardSmallCard.lock();
    auto to = target ? target->HeroItem.lock() : nullptr;
    auto toFace = to ? to->CardSmallCard.lock() : nullptr;
    std::shared_ptr<CardSmallCardCtrl> copy;
    // The flight needs a card at both ends; if one is missing or the copy fails, the slot is
    // simply drawn. Past the return below, `from`, `to` and `toFace` are known to be set, because
    // the copy is made only when they are.
    if (from && from->gameObject && toFace && toFace->gameObject)
        eng::guarded("DomainDispatchDialog flight", [&] { copy = CardSmallCardCtrl::Show(&content().transform(), hero, false, false, false, false); });
    if (!copy || !copy->gameObject) {
        ShowSelectedHeroItem(slot);
        return;
    }
    LogicUtils::SetAllGray(*copy->gameObject, true);
    eng::Transform& t = copy->gameObject->transform();
    t.set_position(from->gameObject->transform().position());
    // Has to be set before the sequence is built, since the growth target is read from it there:
    // 0.45 * 1.2 = 0.54.
    t.set_local_scale({kFlyScale, kFlyScale, kFlyScale});
    std::weak_ptr<DomainDispatchDialog> weak = std::static_pointer_cast<DomainDispatchDialog>(shared_from_this());
    eng::Ref<eng::SceneObject> listGo = listItem.gameObject;
    eng::Ref<eng::SceneObject> slotGo = to->gameObject;
    eng::Ref<eng::SceneObject> copyGo = copy->gameObject;
    // Runs for 0.4 s: a sparkle on the list item, 0.2 s of movement, the slot drawn, 0.2 s of
    // growth, a sparkle on the slot, and the copy destroyed.
    auto flight = eng::tween::sequence();
    flight->append_callback([listGo] { DispatchSparkle(listGo.get()); })
        .append(eng::tween::move(t, toFace->gameObject->transform().position(), kFlyTime))
        .append_callback([weak, slot] {
            // Reads `selects` at that moment, so a hero deselected during the flight is not drawn
            // into the slot again.
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowSelectedHeroItem(slot);
        })
        .append(eng::tween::scale(t, t.local_scale() * 1.2f, kFlyTime))
        .append_callback([slotGo] { DispatchSparkle(slotGo.get()); })
        .append_callback([copyGo] {
            if (copyGo) eng::destroy(*copyGo);
        });
}
