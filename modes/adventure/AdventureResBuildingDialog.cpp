/*
 * Shows one domain building and lets the player upgrade it or change its heroes, with refresh at
 * the centre. Opening the dialog and the domain module's change event both lead there; it reads
 * the domain and its level info again and redraws the widgets from them. OnShown subscribes and
 * sets the starting values before the first refresh, and OnHide unsubscribes. Clicks send requests
 * to the domain module, and callbacks that may come late hold weak pointers to the dialog. A
 * loading mask spans the opening and is released through its stored id. The cost entry and the
 * breakdown popup are small views fed from here.
 */
#include "modes/adventure/AdventureResBuildingDialog.h"

#include <cmath>

#include "battle/BattleModule.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "data/ConfigKeyword.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/ModeDialogs.h"
#include "modes/ResourcePointManager.h"
#include "flow/DomainWidgets.h"
#include "player/ResourceData.h"
#include "player/ResourceInfo.h"
#include "player/ResourceModule.h"
#include "presentation/audio/AudioManager.h"
#include "services/SessionManagers.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/features/Domain.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/UIEffect.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

void ResBuildingToast(const std::string& text) { AlertManager::ShowMini(text, 1.7f); }

// The count of the first award of an award text (its third "," part); 0 without one.
float ResBuildingBaseCount(const std::string& certainAwardRes) {
    const auto parts = LogicUtils::Explode(certainAwardRes, ",");
    // A text such as "3,0,120" gives 120. Too few parts or an unreadable number give 0, which
    // sumAdd takes as having no base to divide by.
    if (parts.size() < 3) return 0;
    try {
        return eng::cs::parse_float(parts[2]);
    } catch (const std::exception&) {
        return 0;
    }
}

void ResBuildingClear(const eng::Ref<eng::SceneObject>& holder) {
    if (!holder) return;
    // The list is taken before the loop, so destroying a child does not disturb the iteration.
    const auto children = holder->children();
    for (const auto& child : children)
        if (child) eng::destroy(*child);
}

// Turns a failed bind into a logged null, so one broken widget does not stop the rest of the
// dialog. Callers must test the result. Only engine exceptions are caught here.
template <class W>
std::shared_ptr<W> ResBuildingBind(eng::SceneObject& go) {
    try {
        return W::BindValue(go);
    } catch (const eng::Exception& e) {
        eng::log::error("AdventureResBuildingDialog: " + e.full_text());
        return nullptr;
    }
}

std::string ResBuildingNumber(double v) {
    char buf[64];
    // Nine significant digits are enough to tell any two floats apart, and %g drops trailing
    // zeros: 0.25 stays "0.25".
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

void AdventureResBuildingDialog::RegisterMembers(eng::rt::ClassBuilder<AdventureResBuildingDialog>&) {
    UIParamAttribute::Mark(0, &AdventureResBuildingDialog::type, "type");
}

std::string AdventureResBuildingDialog::YieldText(float change) {
    if (change == 0) return "";
    // The cast cuts towards zero: 2.7 gives "+2" and -2.7 gives "-2", whose sign comes from
    // to_string.
    const long whole = static_cast<long>(change);
    return (change > 0 ? "+" : "") + std::to_string(whole) + HotBehaviour::LANG(124);
}

void AdventureResBuildingDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_AdventureResBuildingDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    // The listeners below hold only this weak pointer. They do not keep the dialog alive, and a
    // click that arrives after its end does nothing.
    std::weak_ptr<AdventureResBuildingDialog> weak = std::static_pointer_cast<AdventureResBuildingDialog>(shared_from_this());
    const Hot<UIBase>* heroes[] = {&wrapper->hero0, &wrapper->hero1};
    // A slot that is missing or fails to bind stays null, so later users of selectedItems check it
    // first.
    for (size_t i = 0; i < selectedItems.size(); ++i)
        if (auto hero = heroes[i]->lock(); hero && hero->gameObject)
            selectedItems[i] = ResBuildingBind<UIWrapper::UIWrapper_DomainHeroSelectedItem>(*hero->gameObject);
    if (auto frame = wrapper->frame.lock(); frame && !IsNone(frame))
        if (UIButton* close = frame->closeBtn())
            close->onClick().add_listener([weak] {
                if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
            });
    if (auto button = wrapper->LevelupBtn.lock(); button && !IsNone(button))
        button->onClick().add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClikLevelupBtn();
        });
    // The renderer reads the star count from domain, so domain must be set before refresh sets the
    // grid's count. With 3 stars, items 7, 8 and 9 are lit: 9 - 7 = 2 is below 3, while 9 - 6 = 3
    // is not.
    if (UIGrid* stars = wrapper->stars.get())
        stars->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !item || !item->gameObject || !self->domain) return;
            if (auto star = ResBuildingBind<UIWrapper::UIWrapper_DomainStarItem>(*item->gameObject); star && star->GO_active)
                star->GO_active->set_active(StarLit(index, self->domain->star));
        });
    if (wrapper->Btn_info)
        wrapper->Btn_info->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickInfo();
        });
    // Comes after the binding loop, because it attaches listeners to the bound slots and skips
    // null ones.
    InitSelectedHeroItem(0);
    InitSelectedHeroItem(1);
}

void AdventureResBuildingDialog::DoViewShonAnimation(Done callback) {
    // Releases a mask left from an earlier show first; overwriting maskid would lose the id needed
    // to close it.
    ReleaseShowMask();
    maskid = AlertManager::ShowLoading();
    if (wrapper && wrapper->gameObject) UIUtils::PopupDialog(*wrapper->gameObject, [] {});
    // Runs at once and does not wait for the popup animation, which gets an empty callback of its
    // own.
    if (callback) callback();
}

void AdventureResBuildingDialog::OnShown() {
    auto domains = Modules::DomainModule();
    // No refresh follows on this path, so nothing else would close the mask while the dialog stays
    // open.
    if (!domains) {
        ReleaseShowMask();
        return;
    }
    std::weak_ptr<AdventureResBuildingDialog> weak = std::static_pointer_cast<AdventureResBuildingDialog>(shared_from_this());
    // Kept in a member because OnHide has to hand the same handler to RemoveListener.
    refreshHandler = BattleLogic::Event<int>::Handler([weak](int changed) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->refresh(changed);
    });
    domains->onDomainDataChanged.AddListener(refreshHandler);
    // These values must be set before refresh. The flag lets it start NextStep, and the current
    // production becomes the baseline, so an unchanged production shows no floating text on
    // opening.
    flag = true;
    yieldNum = domains->GetProduct_V2(type, 0);
    levelup = false;
    refresh(type);
}

void AdventureResBuildingDialog::OnHide() {
    // Hiding ends the routine that would have closed it.
    ReleaseShowMask();
    if (auto domains = Modules::DomainModule()) domains->onDomainDataChanged.RemoveListener(refreshHandler);
    GuidanceSystemManager::Instance().ShowGuidance("HeadBanner");
}

// Runs for the opening and for each change event. The order matters: the domain gives the level,
// the level gives info, and the widgets draw from both. A missing domain ends the refresh before
// anything is redrawn.
void AdventureResBuildingDialog::refresh(int changedType) {
    auto domains = Modules::DomainModule();
    if (!domains) return;
    // The refresh's own mask closes however the refresh ends.
    struct Mask {
        std::string id = AlertManager::ShowLoading();
        ~Mask() { AlertManager::HideLoading(id); }
    } u;
    // Started before the lookup, so the show's mask is also released when no domain data is found.
    StartCoroutine(CloseShowMask());
    domain = domains->FindData(changedType);
    if (!domain) return;
    if (flag) StartCoroutine(NextStep());
    info = domains->Get(domain->type, domain->level);
    if (wrapper) {
        if (UIGrid* stars = wrapper->stars.get()) stars->set_Count(kStars);
        // The holder is emptied on each refresh, or the new building would be added next to the
        // old one.
        ResBuildingClear(wrapper->GO_building);
        if (info && !info->path.empty() && wrapper->GO_building)
            eng::guarded("AdventureResBuildingDialog building", [&] {
                if (auto building = UIUtils::CreateUIElement(&wrapper->GO_building->transform(), info->path))
                    building->Bind(eng::rt::Args{});
            });
        CreateItems();
        if (auto button = wrapper->LevelupBtn.lock(); button && button->gameObject) button->gameObject->set_active(true);
        // Switched on before ShowLevelInfo, which hides the cost or battle block again when the
        // level has no such condition.
        for (const auto* go : {&wrapper->GO_level, &wrapper->GO_cost, &wrapper->GO_battle})
            if (*go) (*go)->set_active(true);
        ShowLevelInfo();
        if (auto frame = wrapper->frame.lock(); frame && !IsNone(frame) && info) frame->set_title(info->name);
    }
    // The slots keep their places: ";pc2" has the first one free.
    selects = {"", ""};
    // "pc1;pc2" is cut at index 3, then read on from 4. "pc1" alone breaks out and leaves the
    // second slot empty. "pc1;" moves start to the end of the text, which substr accepts and
    // answers with an empty string. Parts after the second are not read.
    size_t start = 0;
    for (size_t slot = 0; slot < selects.size(); ++slot) {
        const size_t at = domain->heroes.find(';', start);
        selects[slot] = domain->heroes.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) break;
        start = at + 1;
    }
    for (int i = 0; i < 2; ++i) {
        ShowSelectedHeroItem(i);
        const auto& slot = selectedItems[static_cast<size_t>(i)];
        // Set after the slot is drawn, so that a free slot ends up with its background button
        // enabled.
        if (selects[static_cast<size_t>(i)].empty() && slot && slot->GO_bg)
            if (auto* button = slot->GO_bg->get<eng::Button>()) button->set_enabled(true);
    }
    if (wrapper) {
        // Checked with false so that a redraw raises no toast; the click repeats the check with
        // true to tell the player the reason. The check also loads info again.
        if (auto button = wrapper->LevelupBtn.lock(); button && !IsNone(button)) button->set_gray(!CheckLevelupConditions(false));
        if (auto label = wrapper->Text_addition.lock(); label && !IsNone(label)) label->set_content(AdditionText());
    }
    const float p = domains->GetProduct_V2(changedType, 0);
    // With a baseline of 120 and a production of 150 the change is 30 and the text starts with
    // "+30". The new value then becomes the baseline, so the next refresh does not report the same
    // gain again.
    const float d = p - yieldNum;
    yieldNum = p;
    lastYieldText = YieldText(d);
    if (!lastYieldText.empty()) ShowYield(lastYieldText);
}

void AdventureResBuildingDialog::ShowYield(const std::string& text) {
    if (!wrapper || !wrapper->GO_building) return;
    domain_widgets::ShowYield(wrapper->GO_building->transform(), info.get(), text, 1.5f);
}

void AdventureResBuildingDialog::ShowLevelInfo() {
    auto domains = Modules::DomainModule();
    if (!wrapper || !domains || !domain || !info) return;
    const int max = domains->GetMaxLevel(info->type);
    if (wrapper->Text_level) wrapper->Text_level->set_text(std::to_string(domain->level) + "/" + std::to_string(max));
    // Level 3 of 12 fills the bar to 0.25. A maximum of 0 gives an empty bar instead of a division
    // by zero.
    if (wrapper->Slider_level) wrapper->Slider_level->set_value(max != 0 ? static_cast<float>(domain->level) / static_cast<float>(max) : 0.0f);
    const auto battle = info->conditions.find("battle");
    if (wrapper->GO_battle) wrapper->GO_battle->set_active(battle != info->conditions.end());
    if (battle != info->conditions.end() && wrapper->Text_battle) {
        auto battles = Modules::BattleModule();
        // Without the battle module the condition counts as not passed, as it does in
        // CheckLevelupConditions.
        const bool passed = battles && battles->CheckAdvBattlePassed(battle->second);
        wrapper->Text_battle->set_text(info->tips);
        wrapper->Text_battle->set_color(passed ? ResPointLevelupCostItem::PassColor() : ResPointLevelupCostItem::FailColor());
    }
    // Comes before the early returns below, so the entries of the previous level vanish even when
    // this level costs nothing.
    ResBuildingClear(wrapper->GO_cost);
    const auto res = info->conditions.find("res");
    if (wrapper->GO_cost) wrapper->GO_cost->set_active(res != info->conditions.end());
    if (res == info->conditions.end()) return;
    const std::optional<AwardList> preview = UtilResManager::PreviewAwardByAwardStr(res->second);
    if (!preview || preview->empty()) return;
    // Shared with the callback, because the local preview may be gone by the time the owned
    // amounts arrive.
    auto awards = std::make_shared<AwardList>(*preview);
    std::vector<std::vector<int>> pairs;
    for (const auto& award : *awards)
        if (award) pairs.push_back({static_cast<int>(award->ResType), award->ResId});
    std::weak_ptr<AdventureResBuildingDialog> weak = std::static_pointer_cast<AdventureResBuildingDialog>(shared_from_this());
    UtilResManager::GetMyRes(
        pairs,
        [weak, awards](const std::vector<std::shared_ptr<ResourceData>>& owned) {
            auto self = weak.lock();
            // The dialog or its cost holder may have gone while the request was running, so both
            // are checked again here.
            if (!self || IsNone(self) || !self->wrapper || !self->wrapper->GO_cost) return;
            for (size_t i = 0; i < owned.size() && i < awards->size(); ++i) {
                const auto& award = (*awards)[i];
                if (!award) continue;
                // Holding exactly the cost is enough; a resource without an owned entry counts as
                // lacking.
                const bool enough = owned[i] && owned[i]->num() >= award->Count;
                ResPointLevelupCostItem(&self->wrapper->GO_cost->transform(), *award,
                                        enough ? ResPointLevelupCostItem::PassColor() : ResPointLevelupCostItem::FailColor());
            }
        },
        [](const std::string& error) { eng::log::error(error); }, true);
}

// Rebuilds the lines from info->describes. A line whose prefab cannot be created or bound is
// skipped, and the others still appear.
void AdventureResBuildingDialog::CreateItems() {
    if (!wrapper || !wrapper->GO_Content || !info) return;
    ResBuildingClear(wrapper->GO_Content);
    for (const auto& describe : info->describes) {
        eng::Ref<eng::SceneObject> go;
        eng::guarded("ResAdditionItem", [&] { go = UIUtils::CreateGameObject(&wrapper->GO_Content->transform(), kLinePath); });
        if (!go) continue;
        auto line = ResBuildingBind<UIWrapper::UIWrapper_ResAdditionItem>(*go);
        if (!line) continue;
        // The upgrade's reply sets levelup and OnShown clears it, so lines built in between play
        // their effect.
        if (levelup) {
            if (line->Effect) line->Effect->Play();
        } else if (line->GO_effect) {
            line->GO_effect->set_active(false);
        }
        if (line->Text_desc) {
            line->Text_desc->set_text(ProcessDesc(describe.text));
            eng::Transform& t = line->Text_desc->owner().transform();
            t.set_local_position({-250, 0, 0});
            // With the pivot in the middle of the left edge, a longer text grows to the right and
            // its start stays in place.
            if (auto* rect = line->Text_desc->owner().get<eng::LayoutRect>()) rect->set_pivot({0, 0.5f});
        }
        if (auto icon = line->icon.lock(); icon && !IsNone(icon) && icon->gameObject) {
            if (describe.icon.empty()) {
                icon->gameObject->set_active(false);
            } else {
                icon->gameObject->set_active(true);
                icon->set_url(describe.icon);
                eng::Transform& t = icon->gameObject->transform();
                // Relative to the prefab's own scale. This relies on the line being newly created;
                // on a reused line the icon would shrink with each refresh.
                t.set_local_scale(t.local_scale() * 0.9f);
            }
        }
    }
}

// Draws the slot from selects and the star count, so both must be current before the call. The
// shared widget code gets ShowHeroItem as the way to fill in a card.
void AdventureResBuildingDialog::ShowSelectedHeroItem(int index) {
    if (index < 0 || index > 1) return;
    const auto& slot = selectedItems[static_cast<size_t>(index)];
    if (!slot || !domain) return;
    domain_widgets::ShowSelectedHeroItem(*slot, index, domain->star, selects[static_cast<size_t>(index)],
                                         [this](UIWrapper::UIWrapper_DomainHeroItem& item, const std::shared_ptr<CardHeroModel>& card) {
                                             ShowHeroItem(item, card, false);
                                         });
}

void AdventureResBuildingDialog::ShowHeroItem(UIWrapper::UIWrapper_DomainHeroItem& item, const std::shared_ptr<CardHeroModel>& model,
                                              bool selected) {
    if (!model) return;
    if (item.Text_name) item.Text_name->set_text(model->name());
    if (item.Text_rate) {
        float sum = 0;
        // Additions of 0.25, 0.125 and 0 give 0.375, which is put into text 128.
        for (float a : GetHeroAdditions(*model)) sum += a;
        std::string rate;
        // The pattern is a language text, so a format error is possible at run time. It is logged
        // and leaves the rate empty, and the rest of the item is still filled.
        try {
            rate = CompositeFormat::Format(LANG(128), {ResBuildingNumber(sum)});
        } catch (const std::exception& e) {
            eng::log::error(e.what());
        }
        item.Text_rate->set_text(rate);
    }
    if (item.GO_selected) item.GO_selected->set_active(selected);
    if (auto face = item.CardSmallCard.lock(); face && !IsNone(face)) face->Init(model, false, false, false, false);
}

std::array<float, 3> AdventureResBuildingDialog::GetHeroAdditions(const CardHeroModel& model) const {
    return domain_widgets::HeroAdditions(model);
}

void AdventureResBuildingDialog::InitSelectedHeroItem(int index) {
    const auto& slot = selectedItems[static_cast<size_t>(index)];
    if (!slot) return;
    std::weak_ptr<AdventureResBuildingDialog> weak = std::static_pointer_cast<AdventureResBuildingDialog>(shared_from_this());
    if (auto button = slot->deselectBtn.lock(); button && !IsNone(button))
        button->onClick().add_listener([weak, index] {
            auto self = weak.lock();
            // A click on a slot that is already free sends no request.
            if (!self || IsNone(self) || self->selects[static_cast<size_t>(index)].empty()) return;
            auto domains = Modules::DomainModule();
            if (!domains) return;
            // Cleared before the two names are joined: "pc1" and "pc2" with slot 0 cleared become
            // ";pc2". The separator stays, so refresh puts the second hero back in its own place.
            self->selects[static_cast<size_t>(index)].clear();
            domains->DispatchHeroes(self->type, self->selects[0] + ";" + self->selects[1],
                                    ZRCallBackobject([weak, index](const eng::Json&) {
                                        if (auto s = weak.lock(); s && !IsNone(s)) s->ShowSelectedHeroItem(index);
                                    }));
        });
    // Both slots open the same dispatch dialog; it receives the domain type and not the slot
    // clicked.
    if (auto button = slot->ClickArea.lock(); button && !IsNone(button))
        button->onClick().add_listener([weak] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (auto dispatch = Dialogs::DomainDispatchDialog()) {
                eng::rt::Args args{self->type};
                UIUtils::ShowBlur(dispatch, &args);
            }
        });
}

void AdventureResBuildingDialog::OnClickInfo() {
    if (!domain) return;
    auto root = UIRoot::Instance();
    if (!root || !root->transform) return;
    // Plain names: a lambda may not capture structured bindings everywhere.
    const auto breakdown = Breakdown();
    const auto& title = breakdown.first;
    const auto& text = breakdown.second;
    std::shared_ptr<AdvResDetailPopup> popup;
    eng::guarded("AdvResDetailPopup", [&] {
        popup = UIUtils::CreateUIElementWithParams<AdvResDetailPopup>(root->transform.get(), AdvResDetailPopup::PATH,
                                                                        eng::rt::Args{title, text});
    });
    // Without a popup there is nothing to place, so the click ends here.
    if (!popup) return;
    // Stays at the origin when there is no info button to take the position from.
    eng::Vec2 at{};
    if (wrapper && wrapper->Btn_info) {
        const eng::Vec3 p = wrapper->Btn_info->owner().transform().position();
        at = {p.x, p.y};
    }
    UIUtils::ShowPopup(popup, at);
}

void AdventureResBuildingDialog::OnDispose() {
    ReleaseShowMask();
    UIDialog::OnDispose();
}

void AdventureResBuildingDialog::ReleaseShowMask() {
    if (maskid.empty()) return;
    AlertManager::HideLoading(maskid);
    // An empty id marks the mask as closed, so whichever exit comes later returns at once and does
    // not close it twice.
    maskid.clear();
}

// Each refresh starts one of these. Only the first to finish finds a mask to release; the guidance
// is asked for after the release, so the show's mask no longer covers it.
eng::Routine AdventureResBuildingDialog::CloseShowMask() {
    co_await eng::wait_seconds(0.4f);
    ReleaseShowMask();
    GuidanceSystemManager::Instance().ShowGuidance("AdventureResBuildingDialog");
}

eng::Routine AdventureResBuildingDialog::NextStep() {
    co_await eng::wait_seconds(0.2f);
    auto domains = Modules::DomainModule();
    // The state is read after the wait, so heroes dispatched in the meantime prevent the prompt.
    if (domains && domains->CheckDomain(type) == DomainState::Idle)
        if (auto dispatch = Dialogs::DomainDispatchDialog()) {
            eng::rt::Args args{type};
            UIUtils::ShowBlur2(dispatch, &args);
        }
    // Dropped whether or not the dispatch dialog opened, so that later refreshes of the same
    // showing do not prompt again.
    flag = false;
}

// Works on a copy and returns the text unchanged without level info. The keywords come from the
// original text, so inserted values are not scanned for keywords.
std::string AdventureResBuildingDialog::ProcessDesc(const std::string& origin) const {
    std::string result = origin;
    if (!info) return result;
    auto domains = Modules::DomainModule();
    float v = 0;
    for (const std::string& keyword : ConfigKeyword::GetKeyword(origin)) {
        if (keyword.find("certainAwardRes") != std::string::npos && !info->certainAwardRes.empty() && info->interval != 0)
            v = domains ? domains->GetProduct(type) : 0;
        if (keyword.find("interval") != std::string::npos && info->interval != 0) v = static_cast<float>(info->interval);
        // Cuts off the fraction: a production of 37.8 reads "37".
        const std::string value = std::to_string(static_cast<int>(v));
        // Replaces each occurrence of the keyword and goes on behind the inserted value, so the
        // loop always moves forward.
        for (size_t at = result.find(keyword); at != std::string::npos; at = result.find(keyword, at + value.size()))
            result.replace(at, keyword.size(), value);
    }
    return result;
}

float AdventureResBuildingDialog::sumAdd() const {
    auto domains = Modules::DomainModule();
    if (!domains || !domain) return 0;
    const float product = domains->GetProduct(domain->type);
    // Without info the base is 0, which ends the condition below before it reads info->interval.
    const float base = info ? ResBuildingBaseCount(info->certainAwardRes) : 0;
    // Without a base count or an interval there is nothing to divide by: the
    // additions themselves are the bonus.
    if (product != 0 && base != 0 && info->interval != 0)
        return product / (base / static_cast<float>(info->interval) * 60.0f) - 1.0f;
    float sum = 0;
    for (float a : domains->GetAdditions(domain->type)) sum += a;
    return sum;
}

std::string AdventureResBuildingDialog::AdditionText() const {
    try {
        // P0 multiplies by 100 itself, so the fraction is passed as it is.
        return CompositeFormat::Format("{0:P0}", {ResBuildingNumber(sumAdd())});
    } catch (const std::exception& e) {
        eng::log::error(e.what());
        return "";
    }
}

// Tests the maximum level, then the battle, then the resources, and stops at the first failure, so
// at most one toast appears. Missing domain data or level info also refuses, but without a toast.
bool AdventureResBuildingDialog::CheckLevelupConditions(bool showMini) {
    auto domains = Modules::DomainModule();
    if (!domains || !domain) return false;
    // Read again because the level may have risen since info was last loaded, and the conditions
    // must be those of the current level.
    info = domains->Get(domain->type, domain->level);
    if (domain->level >= domains->GetMaxLevel(domain->type)) {
        if (showMini) ResBuildingToast(LANG(125));
        return false;
    }
    if (!info) return false;
    if (auto battle = info->conditions.find("battle"); battle != info->conditions.end()) {
        auto battles = Modules::BattleModule();
        if (!battles || !battles->CheckAdvBattlePassed(battle->second)) {
            // The name only serves the toast. Without one the level-up is still refused, just
            // silently.
            const std::optional<std::string> name = ResourcePointManager::LevelupBattleName(battle->second);
            if (showMini && name) ResBuildingToast(CompositeFormat::FillPlaceholders(LANG(126), {*name}));
            return false;
        }
    }
    // A level without a resource condition falls through to true; a missing resource module counts
    // as not enough.
    if (auto res = info->conditions.find("res"); res != info->conditions.end()) {
        auto resources = Modules::ResourceModule();
        const bool enough = resources && resources->CheckResourceEnough(res->second);
        if (!enough && showMini) ResBuildingToast(LANG(127));
        return enough;
    }
    return true;
}

void AdventureResBuildingDialog::OnClikLevelupBtn() {
    // The button's grey state dates from the last refresh, so the conditions are tested anew
    // before the request goes out.
    if (!CheckLevelupConditions(true)) return;
    auto domains = Modules::DomainModule();
    if (!domains) return;
    // Plays when the request is made, not when the reply comes, and has a guard of its own apart
    // from the request.
    eng::guarded("AdventureResBuildingDialog clip", [] { AudioManager::PlayClip(kUpgradeClip); });
    std::weak_ptr<AdventureResBuildingDialog> weak = std::static_pointer_cast<AdventureResBuildingDialog>(shared_from_this());
    domains->UpgradeDomain(type, ZRCallBackobject([weak](const eng::Json&) {
        auto self = weak.lock();
        if (!self || IsNone(self) || !self->domain) return;
        // The reply only marks the upgrade and reloads info. The redraw is left to refresh, which
        // runs on the domain module's change event.
        self->levelup = true;
        if (auto d = Modules::DomainModule()) self->info = d->Get(self->domain->type, self->domain->level);
    }));
}

std::pair<std::string, std::string> AdventureResBuildingDialog::Breakdown() const {
    auto domains = Modules::DomainModule();
    if (!domains || !domain) return {};
    // The same base rate that sumAdd divides by; it is 0 without info or an interval.
    const float base = info && info->interval != 0 ? ResBuildingBaseCount(info->certainAwardRes) / static_cast<float>(info->interval) * 60.0f : 0.0f;
    const float sum = sumAdd();
    const auto adds = domains->GetAdditions(domain->type);
    // The part of the bonus that the four additions do not explain: a sum of 0.5 with additions of
    // 0.25, 0.125, 0 and 0 leaves 0.125. The additions must have at least four entries.
    const float rest = sum - adds[0] - adds[1] - adds[2] - adds[3];
    return {CompositeFormat::FillPlaceholders(LANG(122), {ResBuildingNumber(sum)}),
            CompositeFormat::FillPlaceholders(LANG(123), {ResBuildingNumber(base), ResBuildingNumber(adds[0]), ResBuildingNumber(adds[1]),
                                                          ResBuildingNumber(adds[2]), ResBuildingNumber(adds[3]), ResBuildingNumber(rest)})};
}

// Builds the entry directly under the parent. The caller need not keep this object: ShowLevelInfo
// later removes entries through the children of GO_cost.
ResPointLevelupCostItem::ResPointLevelupCostItem(eng::Transform* parent, const AwardData& data, eng::Color color) {
    wrapper = UIWrapper::UIWrapper_ResPointLevelupCostItem::CreateWrapper(parent);
    if (!wrapper) return;
    gameObject = wrapper->gameObject;
    if (data.ImgPath && !data.ImgPath->empty() && wrapper->Image_icon) {
        const auto parts = LogicUtils::Explode(*data.ImgPath, ";");
        // "a;b" gives the sprite "b", and a path without ";" is the sprite name itself. The atlas
        // is chosen by resource type and not taken from the path.
        const std::string sprite = parts.size() > 1 ? parts[1] : parts.empty() ? "" : parts[0];
        const char* atlas = data.ResType == ResourceType::EquipMaterial ? "EquipMaterial" : "CommonAtlas";
        ZRResourcesHelper::LoadSpriteToImage(wrapper->Image_icon.get(), atlas, sprite);
    }
    if (wrapper->Text_cost) {
        wrapper->Text_cost->set_text(LogicUtils::ConvertResNumToString(data.Count));
        wrapper->Text_cost->set_color(color);
    }
}

void AdvResDetailPopup::RegisterMembers(eng::rt::ClassBuilder<AdvResDetailPopup>&) {
    // The positions must match the order in which OnClickInfo passes its arguments: title first,
    // then text.
    UIParamAttribute::Mark(0, &AdvResDetailPopup::_title, "_title");
    UIParamAttribute::Mark(1, &AdvResDetailPopup::desc, "desc");
}

void AdvResDetailPopup::OnCreate() {
    // A failed bind leaves wrapper null, and OnBind then fills in nothing.
    if (gameObject) wrapper = ResBuildingBind<UIWrapper::UIWrapper_AdvResDetailPopup>(*gameObject);
}

void AdvResDetailPopup::OnBind() {
    if (!wrapper) return;
    if (auto title = wrapper->title.lock(); title && !IsNone(title)) title->set_content(_title);
    if (!wrapper->GO_Content) return;
    for (const auto& [label, value] : Lines(desc)) {
        std::shared_ptr<UIWrapper::UIWrapper_ResPointInfoItem> line;
        eng::guarded("ResPointInfoItem", [&] {
            line = UIWrapper::UIWrapper_ResPointInfoItem::CreateWrapper(&wrapper->GO_Content->transform());
        });
        // A line that could not be created is left out, and the remaining lines still follow.
        if (!line) continue;
        if (auto l = line->desc.lock(); l && !IsNone(l)) l->set_content(label);
        if (auto l = line->additon.lock(); l && !IsNone(l)) l->set_content(value);
    }
}

// "Base:40:x;Note" gives ("Base", "40") and ("Note", ""). A part without a colon becomes a label
// with an empty value, and text from a second colon on is dropped.
std::vector<std::pair<std::string, std::string>> AdvResDetailPopup::Lines(const std::string& desc) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& part : LogicUtils::Explode(desc, ";")) {
        const size_t first = part.find(':');
        if (first == std::string::npos) {
            out.emplace_back(part, "");
            continue;
        }
        const size_t second = part.find(':', first + 1);
        out.emplace_back(part.substr(0, first),
                         part.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    }
    return out;
}
