/*
 * Runs the detail screen of one hero card: model, header, camp badges and four tabbed pages, with
 * paging through the list it was opened with. OnEnter creates the upgrade dialogs, subscribes to
 * events and builds the wrapper; OnShown then reads the navigation record and fills everything
 * from _current. ChangeCard moves _current along _lstHeros and refreshes the same parts.
 * OnCardDataChanged compares the card with the baseline from TakeBaseline to choose which gain
 * texts and effects to play. The dialogs sit in static storage outside the view, so OnExit
 * disposes them, while OnHide drops the list and the effects.
 */
#include "cards/screens/CardDetailView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <typeinfo>

#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyServiceLocator.h"
#include "cards/CampSkillHelper.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardHeroModelForm.h"
#include "cards/CardModelTool.h"
#include "cards/CardModule.h"
#include "cards/CardPawnModel.h"
#include "cards/UnitParts.h"
#include "cards/collection/CardDebrisWidgets.h"
#include "cards/screens/UpgradeCardLevelDialog.h"
#include "cards/screens/CardPropBtnEquipmentPageCtrl.h"
#include "cards/screens/EquipmentPopups.h"
#include "cards/screens/CardPropBtnBreakNewPageCtrl.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/CardPropBtnHeroPawnDetailPageCtrl.h"
#include "cards/screens/ModelViewers.h"
#include "cards/screens/PropertyItems.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "cards/widgets/CampSkillViews.h"
#include "cards/widgets/CardSkillItem.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtils.h"
#include "presentation/ZRSkinnedModel.h"
#include "player/HeadManager.h"
#include "player/HeadBannerCtrl.h"
#include "presentation/render/ModelEffects.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/UIUtilities.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/effects/UIEffect.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

using BattleLogic::AnimAction;

namespace {

// Local to the UI root, where ReplayEffect hangs the level and break effects, not to this view.
constexpr eng::Vec3 kEffectPosition{-475, 0, 0};
constexpr eng::Vec3 kEffectScale{5, 5, 1};
constexpr eng::Vec3 kBadgeScale{1.5f, 1.5f, 1};
constexpr eng::Vec2 kTextSize{300, 200};
// A hero list of exactly this length counts as a team when a camp badge opens its popup; see
// UpdateFetter.
constexpr int kTeamSize = 5;

// One set held outside the view: OnEnter replaces it and OnExit empties it. A slot can outlast its
// dialog, so reads go through LiveDialog.
struct CardDetailDialogs {
    std::shared_ptr<UIDialog> level, equipment;
    std::shared_ptr<CardDebrisDialog> debris;
    std::shared_ptr<UpgradeCardStarDialog> star;
    std::shared_ptr<UpgradePawnStarDialog> pawnStar;
};
CardDetailDialogs& DetailDialogs() { return eng::reset_static<CardDetailDialogs>(); }

// Null both for an empty slot and for a dialog that IsNone reports as gone, since a shared pointer
// alone does not prove that the dialog still exists.
template <class T>
std::shared_ptr<T> LiveDialog(const std::shared_ptr<T>& dialog) {
    return dialog && !IsNone(dialog) ? dialog : nullptr;
}
// Disposes only a live dialog but clears the slot in either case, so a second call finds nothing
// to do.
template <class T>
void DisposeDialog(std::shared_ptr<T>& dialog) {
    if (auto d = LiveDialog(dialog)) d->Dispose();
    dialog.reset();
}

// A reference that no longer locks is skipped without a log, here and in ShowButton, so callers
// need no check of their own.
void SetLabel(const Hot<UILabel>& label, const std::string& text) {
    if (auto l = label.lock()) l->set_content(text);
}
void ShowButton(const Hot<UIButton>& button, bool shown) {
    if (auto b = button.lock(); b && b->gameObject) b->gameObject->set_active(shown);
}

// The attribute formats already reported.
struct FormatsLogged {};

}  // namespace

// Turns a gain into text by the format string of its table row. It knows F or P with optional
// digits, "0", and "0." followed by zeros; anything else gives the plain number. For 12.5, "F1"
// gives 12.5 and "F" gives 12.50.
std::string CardDetailView::FormatIncrease(float value, const std::string& format) {
    const std::string plain = zr_numtext::Float(value);
    if (format.empty()) return plain;
    const char kind = format[0];
    const std::string digits = format.substr(1);
    const bool number = !digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit);
    // An empty tail means two places, as in "F"; otherwise the tail must be all digits, so stoi
    // never sees letters. "Fx" matches neither and falls through to the fallback.
    if ((kind == 'F' || kind == 'f') && (digits.empty() || number))
        return fmt::format("{:.{}f}", value, digits.empty() ? 2 : std::stoi(digits));
    // Percent goes through the composite formatter, so "P1" is rebuilt as "{0:P1}" and the value
    // is handed over as text.
    if ((kind == 'P' || kind == 'p') && (digits.empty() || number))
        return CompositeFormat::Format("{0:P" + (digits.empty() ? std::string("2") : digits) + "}", {plain});
    if (format == "0") return zr_numtext::Decimals(value, 0, true);
    // The two characters "0." are not decimals: "0.00" has size 4 and so asks for 2 places.
    if (format.size() > 2 && format.starts_with("0.") &&
        std::all_of(format.begin() + 2, format.end(), [](char c) { return c == '0'; }))
        return zr_numtext::Decimals(value, static_cast<int>(format.size()) - 2, true);
    // insert reports true only the first time, so a bad format in the table is logged once and not
    // on each upgrade. The FormatsLogged tag sets this set apart from other static string sets.
    auto& logged = eng::reset_static<std::set<std::string>, FormatsLogged>();
    if (logged.insert(format).second) eng::log::error("card attribute format that does not format: " + format);
    return plain;
}

CardDetailView::CardDetailView() = default;
CardDetailView::~CardDetailView() = default;

void CardDetailView::RegisterMembers(eng::rt::ClassBuilder<CardDetailView>& c) {
    c.static_field("Command", &CardDetailView::Command);
    c.method("OnClickPreBtn", &CardDetailView::OnClickPreBtn);
    c.method("OnClickNextBtn", &CardDetailView::OnClickNextBtn);
}

// These getters return null instead of a dialog that is gone, so callers must test the result.
std::shared_ptr<UIDialog> CardDetailView::UpgradeCardLevelDialog() { return LiveDialog(DetailDialogs().level); }
// Inside the class this method's name hides the dialog class of the same name, hence the leading
// :: on the type.
std::shared_ptr<::UpgradeCardStarDialog> CardDetailView::UpgradeCardStarDialog() {
    return LiveDialog(DetailDialogs().star);
}
std::shared_ptr<::UpgradePawnStarDialog> CardDetailView::UpgradePawnStarDialog() {
    return LiveDialog(DetailDialogs().pawnStar);
}
std::shared_ptr<UIDialog> CardDetailView::UpgradeEquipmentRarityDialog() {
    return LiveDialog(DetailDialogs().equipment);
}
std::shared_ptr<::CardDebrisDialog> CardDetailView::CardDebrisDialog() { return LiveDialog(DetailDialogs().debris); }

// ---------------------------------------------------------------- entry and exit

void CardDetailView::OnEnter(Done callback) {
    // Dialogs left from an earlier entry go first: the slots are static, and overwriting them
    // would drop the pointers without disposing the dialogs.
    auto& d = DetailDialogs();
    DisposeDialog(d.level);
    DisposeDialog(d.star);
    DisposeDialog(d.pawnStar);
    DisposeDialog(d.equipment);
    DisposeDialog(d.debris);
    d.level = UIDialog::CreateDialog<::UpgradeCardLevelDialog>();
    d.star = UIDialog::CreateDialog<::UpgradeCardStarDialog>();
    d.pawnStar = UIDialog::CreateDialog<::UpgradePawnStarDialog>();
    d.equipment = UIDialog::CreateDialog<::UpgradeEquipmentRarityDialog>();
    d.debris = UIDialog::CreateDialog<::CardDebrisDialog>();

    UIRoot::events().GetEvent<UI_EVENT_DEF::CARD_DETAILS_VIEW_TOGGLE>().AddListener(
        ENG_METHOD(this, CardDetailView::OnToggle));
    if (auto cards = Modules::Get<CardModule>()) cards->onCardDataChanged += ENG_METHOD(this, CardDetailView::OnCardDataChanged);
    // OnExit unsubscribes only while this is set, so a second exit, or one without an entry,
    // removes nothing.
    _listening = true;

    // If building the wrapper throws, the view stays entered without one. The methods that draw
    // therefore test _wrapper before they use it.
    try {
        _wrapper = UIWrapper::UIWrapper_CardsDetailInfoScene::CreateWrapper(&gameObject->transform());
    } catch (const eng::Exception& e) {
        eng::log::error("CardDetailView: " + e.message());
        _wrapper.reset();
    }
    if (_wrapper) {
        auto& w = *_wrapper;
        // The tab bar's animator is enabled only when the guidance stack is empty at entry.
        if (auto* tabs = _wrapper->gameObject->transform().find("Tabs"))
            if (auto* anim = tabs->owner().get<eng::Animator>())
                anim->set_enabled(GuidanceSystemManager::Instance().GuidanceStackIsEmpty());
        // The button closures hold the view weakly and also ask IsNone, so they neither keep it
        // alive nor call into it once it is gone.
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        auto alive = [weak]() -> std::shared_ptr<CardDetailView> {
            auto self = std::dynamic_pointer_cast<CardDetailView>(weak.lock());
            return self && !IsNone(self) ? self : nullptr;
        };
        if (auto b = w.preBtn.lock())
            b->onClick().add_listener([alive] {
                if (auto self = alive()) self->OnClickPreBtn();
            });
        if (auto b = w.nextBtn.lock())
            b->onClick().add_listener([alive] {
                if (auto self = alive()) self->OnClickNextBtn();
            });
        // Attached before OnShown sets the tab count and opens page 0, because both steps rely on
        // the renderer and the page factory being in place.
        if (auto tabs = w.lanters.lock()) {
            tabs->itemRenderer.AddListener(ENG_METHOD(this, CardDetailView::RenderTab));
            tabs->AddCreatePage(ENG_METHOD(this, CardDetailView::CreatePage));
            tabs->onPageChanged.AddListener(ENG_METHOD(this, CardDetailView::OnPageChanged));
        }
    }
    // Runs with or without a wrapper, so whoever waits for the entry can go on.
    if (callback) callback();
}

void CardDetailView::OnExit(Done callback) {
    if (_listening) {
        UIRoot::events().GetEvent<UI_EVENT_DEF::CARD_DETAILS_VIEW_TOGGLE>().RemoveListener(
            ENG_METHOD(this, CardDetailView::OnToggle));
        // The module is looked up again here, so one that no longer exists is just skipped.
        if (auto cards = Modules::Get<CardModule>())
            cards->onCardDataChanged -= ENG_METHOD(this, CardDetailView::OnCardDataChanged);
        _listening = false;
    }
    auto& d = DetailDialogs();
    DisposeDialog(d.level);
    DisposeDialog(d.star);
    DisposeDialog(d.pawnStar);
    DisposeDialog(d.equipment);
    DisposeDialog(d.debris);
    // A star-upgrade success arriving later calls into no page of this view.
    EquipmentRebirthCtrl::ClearRebirthCallback();
    if (callback) callback();
}

// Both references are cleared after the destroy, so ReplayEffect builds new objects at the next
// show. With the list empty, ChangeCard refuses every step until OnShown fills it again.
void CardDetailView::OnHide() {
    _group.reset();
    _lstHeros.clear();
    if (_shengJiEffect) eng::destroy(*_shengJiEffect);
    if (_tupoEffect) eng::destroy(*_tupoEffect);
    _shengJiEffect = {};
    _tupoEffect = {};
}

// ---------------------------------------------------------------- tabs

void CardDetailView::RenderTab(int index, UIBase* item) {
    // The index goes straight into fixed arrays of four entries, hence the bound.
    if (!item || index < 0 || index >= 4) return;
    // Tab 0 is never checked for a lock; its entry only keeps the other rules aligned with their
    // tab numbers.
    static constexpr UnlockContentType kRules[4] = {UnlockContentType::MainCityBuilding, UnlockContentType::PawnUpgrade,
                                                    UnlockContentType::HeroEquipment, UnlockContentType::HeroBreak};
    if (index > 0) {
        const bool unlocked = FunctionUnlockManager::Instance().CheckFunctionIsUnlock(kRules[index], "");
        if (item->gameObject) item->gameObject->set_active(unlocked);
        // OnShown counts these flags to decide how many tab marks to show.
        _lanterIsActive[static_cast<size_t>(index)] = unlocked;
    }
    item->set_title(LANG(titles[index]));
    item->set_icon(std::string("CardDetailSceneAtlas/") + icons[index]);
}

std::shared_ptr<UIBase> CardDetailView::CreatePage(int index) {
    if (!_wrapper || !_wrapper->GO_pages || index < 0 || index >= 4) return nullptr;
    auto go = UIUtils::CreateGameObject(&_wrapper->GO_pages->transform(), pages[index]);
    if (!go) {
        eng::log::error(std::string("CardDetailView: no page ") + pages[index]);
        return nullptr;
    }
    // The component must fit the prefab at the same index of pages, so a change of tab order has
    // to touch both, as well as titles, icons and kRules. The default branch is index 3, since the
    // guard above lets nothing else through.
    switch (index) {
        case 0: return HotGameObjectExt::RequireHotComponent<CardPropBtnHeroDetailPageCtrl>(*go);
        case 1: return HotGameObjectExt::RequireHotComponent<CardPropBtnHeroPawnDetailPageCtrl>(*go);
        case 2: return HotGameObjectExt::RequireHotComponent<CardPropBtnEquipmentPageCtrl>(*go);
        default: return HotGameObjectExt::RequireHotComponent<CardPropBtnBreakNewPageCtrl>(*go);
    }
}

void CardDetailView::OnPageChanged(int index, UIBase* page) {
    if (!page) return;
    if (index == 0 || index == 1) {
        // The press-hold hint of the hero and pawn pages; nothing to hide is fine.
        try {
            if (auto* tipped = dynamic_cast<CardUpgradePageBase*>(page); tipped && tipped->tipFadeCanvasGroup)
                tipped->tipFadeCanvasGroup->owner().set_active(false);
        } catch (const std::exception&) {
        }
    }
    // Binding on each page change lets a page that was hidden while the card changed pick up the
    // present _current when it opens.
    BindPage(*page);
}

// Slot 0 keeps what HeroArgs puts there and slot 1 is set to the group, or to an empty value
// without one. HeroArgs has to yield at least one argument, as only one is appended before slot 1
// is written.
void CardDetailView::BindPage(UIBase& page) {
    eng::rt::Args args = cardscreen::HeroArgs(_current);
    if (args.size() < 2) args.push_back(eng::rt::Any());
    args[1] = _group ? eng::rt::Any::boxed(_group, eng::rt::type_of<CardGroupModel>()) : eng::rt::Any();
    page.Bind(args);
}

void CardDetailView::BindSelectedPage() {
    auto tabs = _wrapper ? _wrapper->lanters.lock() : nullptr;
    if (!tabs) return;
    UIBase* page = nullptr;
    // A page that was never created has no key. There is nothing to refresh then, because
    // OnPageChanged binds it when it opens.
    try {
        page = tabs->GetPage(tabs->selectedIndex());
    } catch (const eng::KeyNotFoundError&) {
        return;
    }
    if (page) BindPage(*page);
}

void CardDetailView::OnToggle(int index) {
    if (auto tabs = _wrapper ? _wrapper->lanters.lock() : nullptr) tabs->TogglePage(index);
}

void CardDetailView::ShowRedDot() {
    auto tabs = _wrapper ? _wrapper->lanters.lock() : nullptr;
    if (!tabs || !_current) return;
    // In tab order: card level, pawn, equipment, break. The loop below uses the position as the
    // tab index.
    const bool dots[4] = {CardModelTool::CheckCardUpgradeEnable(*_current),
                          CardModelTool::CheckPawnUpgradeEnable(*_current),
                          CardModelTool::CheckCardEquipmentUpgrdaeEnable(*_current),
                          CardModelTool::CheckCardBreakEnable(*_current)};
    for (int i = 0; i < 4; ++i)
        if (UIBase* item = tabs->GetItemByIndex(i)) item->set_reddot(dots[i]);
}

// ---------------------------------------------------------------- showing

void CardDetailView::OnShown() {
    // HeadManager is asked for only when a head banner exists.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
    // The navigation record; a parameter of another type counts as none.
    const eng::rt::Any param = model ? model->objParam : eng::rt::Any();
    // The boxed pointer carries no type of its own, so the static cast is allowed only after the
    // recorded type matches exactly.
    _param = param.type() == &eng::rt::type_of<FunctionUnlockForwardParam>()
                 ? std::static_pointer_cast<FunctionUnlockForwardParam>(param.boxed_ptr())
                 : nullptr;
    if (!_param || !_param->cardSimple) {
        eng::log::error("CardDetailView: the navigation names no card");
        return;
    }
    if (!_wrapper) return;
    // These three come before the rest: TakeBaseline reads _current, InitShowCardIndex searches
    // _lstHeros for it, and opening a tab binds its page with the card and the group.
    _current = _param->cardSimple;
    _group = _param->cardGroupModel;
    _lstHeros = _param->lstCardSimple;
    TakeBaseline();
    InitShowCardIndex();
    auto& w = *_wrapper;
    if (auto tabs = w.lanters.lock()) {
        tabs->set_Count(4);
        tabs->TogglePage(0);
    }
    // RenderTab sets the flags, so they are counted after the tabs are set up. Slot 0 is left out,
    // as the first tab has no mark. With two of the other tabs unlocked n is 2: GO_B and GO_C
    // show, GO_D does not.
    const int n = static_cast<int>(std::count(_lanterIsActive.begin() + 1, _lanterIsActive.end(), true));
    const eng::Ref<eng::SceneObject>* marks[3] = {&w.GO_B, &w.GO_C, &w.GO_D};
    for (int i = 0; i < 3; ++i)
        if (*marks[i]) (*marks[i])->set_active(i < n);
    ShowCardDetail();
    ShowRedDot();
    ShowFighting();
    UpdateFetter();
    // The loading id is handed back on whichever path follows: by WaitForOneFrame, by the unlock
    // effect's timer, or by the catch below.
    if (GuidanceSystemManager::Instance().CheckNeedShowGuidance(kGuidance)) maskId = AlertManager::ShowLoading();
    // Without an unlock to present, guidance may start at the end of this frame; otherwise it
    // waits until the unlock effect has played.
    if (!_param->unlockConfig) {
        StartCoroutine(WaitForOneFrame());
        return;
    }
    try {
        const UnlockContentType type = _param->unlockConfig->UnlockContentType();
        const auto& heroTypes = FunctionUnlockManager::heroDetailForwardTypes();
        // Types outside the hero list go to the pawn tab, 1. Within it, HeroBreak opens tab 3,
        // HeroPassiveSkill tab 0 and the others the equipment tab, 2.
        int tab = 1;
        if (std::find(heroTypes.begin(), heroTypes.end(), type) != heroTypes.end())
            tab = type == UnlockContentType::HeroBreak ? 3 : type == UnlockContentType::HeroPassiveSkill ? 0 : 2;
        auto tabs = w.lanters.lock();
        UIBase* item = tabs ? tabs->GetItemByIndex(tab) : nullptr;
        eng::Transform* background = item && item->gameObject ? item->gameObject->transform().find("background") : nullptr;
        if (!background) throw eng::NullReferenceError("the unlocked tab has no \"background\"");
        PlayFunctionUnlockAni(background->owner().add<ParticleEffectPlayCtrl>());
    } catch (const std::exception&) {
        // The timer that would hide the loading cover may not have been started yet, so it is
        // lifted here before the error goes on.
        AlertManager::HideLoading(maskId);
        throw;
    }
}

eng::Routine CardDetailView::WaitForOneFrame() {
    // Lets the frame in which OnShown filled the screen finish before guidance starts on it.
    co_await eng::end_of_frame();
    if (!gameObject) co_return;
    AlertManager::HideLoading(maskId);
    GuidanceSystemManager::Instance().ShowGuidance(gameObject->name());
}

// Lays a stretched mask over the default canvas, as its last child so that it lies above its
// siblings, and plays the unlock effect. After kUnlockSeconds the timer removes both, lifts the
// loading cover and starts guidance.
void CardDetailView::PlayFunctionUnlockAni(ParticleEffectPlayCtrl& effect) {
    auto root = UIRootCtrl::inst();
    eng::Transform* canvas = root && root->defaultScreenSpaceCanvas ? &root->defaultScreenSpaceCanvas->transform() : nullptr;
    eng::Ref<eng::SceneObject> mask = eng::SceneObject::create("Mask", canvas);
    auto& rect = mask->add<eng::LayoutRect>();
    mask->add<Empty4Raycast>();
    rect.stretch_over_parent();
    mask->transform().set_local_scale(eng::Vec3::one());
    mask->transform().set_local_position({});
    mask->transform().set_as_last_sibling();
    effect.PlayByAllActive(kUnlockEffect);

    // The timer belongs to nobody: each step checks that its object still
    // lives, so leaving the view early never leaves the mask or the loading id.
    eng::Ref<ParticleEffectPlayCtrl> player(effect);
    eng::Ref<eng::SceneObject> view = gameObject;
    // Copied, because the lambda does not capture this and the view may be gone when the timer
    // fires.
    const std::string loading = maskId;
    ZRTimer::Delay(kUnlockSeconds, [player, mask, view, loading] {
        if (player) {
            player->stopCoroutine();
            player->DestorySelf();
            eng::destroy(*player);
        }
        if (mask) eng::destroy(*mask);
        AlertManager::HideLoading(loading);
        if (view) GuidanceSystemManager::Instance().ShowGuidance(view->name());
    });
}

// Needs _current. A card without a pawn counts as pawn level 0, the same rule OnCardDataChanged
// applies, so it does not look changed for as long as it has none.
void CardDetailView::TakeBaseline() {
    _lastLevel = _current->card_level;
    _lastPawnLevel = _current->cardPawn ? _current->cardPawn->pawn_level : 0;
    _lastBreakNum = _current->breakNum;
}

void CardDetailView::ShowFighting() {
    if (_wrapper && _current) SetLabel(_wrapper->value, std::to_string(_current->fightingWithoutGroup));
}

// ---------------------------------------------------------------- paging

void CardDetailView::InitShowCardIndex() {
    // Stays 0 when the card is not in the list, so paging then starts from the first entry.
    _showCardIndex = 0;
    for (size_t i = 0; i < _lstHeros.size(); ++i)
        if (_lstHeros[i] && _current && _lstHeros[i]->pcid == _current->pcid) {
            _showCardIndex = static_cast<int>(i);
            break;
        }
    UpdateBtns();
}

// With five cards, index 0 hides only the previous button, and index 4 only the next one, since 4
// + 1 is not below 5. An empty or one-card list hides both.
void CardDetailView::UpdateBtns() {
    if (!_wrapper) return;
    ShowButton(_wrapper->preBtn, _showCardIndex != 0);
    ShowButton(_wrapper->nextBtn, _showCardIndex + 1 < static_cast<int>(_lstHeros.size()));
}

// Paging stops at both ends without wrapping, and a null entry refuses the step instead of being
// jumped over.
void CardDetailView::ChangeCard(int step) {
    const int next = _showCardIndex + step;
    if (next < 0 || next >= static_cast<int>(_lstHeros.size()) || !_lstHeros[static_cast<size_t>(next)]) return;
    _showCardIndex = next;
    _current = _lstHeros[static_cast<size_t>(next)];
    // The baseline must move with the card. Otherwise the next data change would be compared with
    // the previous card's levels and play an upgrade that never happened.
    TakeBaseline();
    ShowFighting();
    UpdateBtns();
    BindSelectedPage();
    ShowCardDetail();
    ShowRedDot();
    UpdateFetter();
}

// ---------------------------------------------------------------- header, model, badges

void CardDetailView::ShowHeader() {
    if (!_wrapper || !_current) return;
    auto& w = *_wrapper;
    // The enum's number is the suffix of both sprite names, so a rarity of 3 loads
    // public_card_o_icon3 and public_card_iconbg3. Renumbering the enum would break the link to
    // the atlas.
    const int rarity = static_cast<int>(_current->rarity());
    if (auto image = w.rarity.lock()) image->set_url("CardAtlas/public_card_o_icon" + std::to_string(rarity));
    if (auto image = w.frame.lock()) image->set_url("CardAtlas/public_card_iconbg" + std::to_string(rarity));
    if (auto stars = w.stars.lock()) stars->set_Count(std::max(_current->card_star, 0));
    SetLabel(w.name, _current->name());
}

void CardDetailView::ShowCardDetail() {
    ShowHeroModel();
    ShowHeader();
}

void CardDetailView::ClearLastModel() {
    auto viewer = _wrapper ? _wrapper->RotateHeroModel.lock() : nullptr;
    if (!viewer) return;
    viewer->Clear();
    if (viewer->gameObject) viewer->gameObject->set_active(false);
}

void CardDetailView::SwitchSkinnedMeshRenderer(eng::SceneObject& go) { ZRSkinnedModel::SwitchSkinnedMeshRenderer(go); }

void CardDetailView::ShowHeroModel() {
    if (!_wrapper || !_current) return;
    // Comes before the anchor is emptied, so the viewer lets go of the old model before that model
    // is destroyed.
    ClearLastModel();
    eng::SceneObject* anchor = _wrapper->GO_anchor.get();
    if (anchor) {
        eng::Transform& t = anchor->transform();
        // Counts down so that a child leaving the list does not shift those still to be visited.
        for (int i = t.child_count() - 1; i >= 0; --i) eng::destroy(t.child(i).owner());
    }
    std::shared_ptr<BattleLogic::ArmyServiceLocator> locator;
    // A model that cannot be created is logged and leaves locator empty; the header and the rest
    // of the screen are still drawn.
    try {
        auto result = BattleLogic::ArmyFactory::CreateArmyEntity(*_current, _group.get(), false);
        if (result) locator = result->locator;
    } catch (const std::exception& e) {
        eng::log::error(std::string("CardDetailView: ") + e.what());
    }
    eng::SceneObject* go = locator && locator->gameObject ? locator->gameObject.get() : nullptr;
    if (!go) {
        eng::log::error("ERROR! model==null!");
    } else {
        SwitchSkinnedMeshRenderer(*go);
        ShadowCtrl::ShowPlanarShadow(*go);
        eng::Transform& t = go->transform();
        if (anchor) t.set_parent(&anchor->transform(), false);
        // Height and scale are tuned per soldier; a card without one uses 0 and 1.
        const float y = _current->Soldier ? _current->Soldier->ModelPositionYInCardDetail : 0;
        const float s = _current->Soldier ? _current->Soldier->ModelScaleInCardDetail : 1;
        t.set_local_position({0, y, 0});
        t.set_local_scale({s, s, s});
        t.set_local_rotation(eng::quat_from_euler({0, 180, 0}));
    }
    // ClearLastModel hid the viewer, so it is shown again here even when there is no model, in
    // which case it is initialised with null.
    if (auto viewer = _wrapper->RotateHeroModel.lock()) {
        if (viewer->gameObject) viewer->gameObject->set_active(true);
        viewer->Init(go ? locator : nullptr, AnimAction::Birth);
    }
}

void CardDetailView::UpdateFetter() {
    if (!_wrapper || !_wrapper->GO_camps || !_current) return;
    eng::SceneObject& camps = *_wrapper->GO_camps;
    eng::Transform& t = camps.transform();
    for (int i = t.child_count() - 1; i >= 0; --i) eng::destroy(t.child(i).owner());
    // Judged by the length of the list alone, and fixed in each badge's handler when the badges
    // are built.
    const bool inTeam = static_cast<int>(_lstHeros.size()) == kTeamSize;
    eng::Ref<eng::SceneObject> parent(camps);
    for (const auto& camp : CampSkillHelper::GetHeroSatifyCampSkills(*_current)) {
        auto badge = CountryRarityColorImgCtrl::Create(&t, camp, _current);
        if (!badge) continue;
        if (badge->gameObject) badge->gameObject->transform().set_local_scale(kBadgeScale);
        // Drops whatever listeners Create may have left, so a click runs only the handler below.
        badge->RemoveAllListeners();
        const std::string trigger = badge->CountryImg ? badge->CountryImg->owner().name() : std::string();
        // Captures no view, only an engine reference to the badge container, which is tested at
        // the click in case it has been destroyed.
        badge->AddListener([trigger, parent, camp, inTeam] {
            if (parent) CampSkillDescInfoCtrl::Show(trigger, parent.get(), camp, inTeam);
        });
    }
}

// ---------------------------------------------------------------- card changes

void CardDetailView::ReplayEffect(eng::Ref<eng::SceneObject>& effect, const char* path) {
    if (effect) {
        effect->set_active(false);
        effect->set_active(true);
        return;
    }
    auto root = UIRoot::Instance();
    if (!root) return;
    effect = UIUtils::CreateGameObject(root->transform.get(), path);
    if (!effect) return;
    effect->transform().set_local_position(kEffectPosition);
    effect->transform().set_local_scale(kEffectScale);
}

void CardDetailView::OnCardDataChanged(const std::shared_ptr<CardHeroModel>& card) {
    // The argument only tells which card changed; all values below are read from _current.
    if (!card || !_current || card->pcid != _current->pcid || !_wrapper) return;
    const int pawnLevel = _current->cardPawn ? _current->cardPawn->pawn_level : 0;
    const bool levelChanged = _current->card_level != _lastLevel;
    // Card level, break and pawn level are tested apart: the first two share the card's gain
    // texts, while the pawn has its own.
    if (levelChanged) StartCoroutine(ShowPropertyChangeAfterUpgrade());
    if (_current->breakNum != _lastBreakNum) {
        StartCoroutine(ShowPropertyChangeAfterUpgrade());
        ReplayEffect(_tupoEffect, kBreakEffect);
        _lastBreakNum = _current->breakNum;
    }
    const bool pawnChanged = pawnLevel != _lastPawnLevel;
    if (pawnChanged) ShowPawnPropertyChangeAfterUpgrade();
    ShowFighting();
    // Played on each change of this card's data, even when no level moved; true takes in inactive
    // children too.
    if (_wrapper->GO_IconLight)
        for (auto* effect : _wrapper->GO_IconLight->get_all_in_children<UIEffect::UIEffectBase>(true)) effect->Play();
    UpdateBtns();
    ShowHeader();
    BindSelectedPage();
    ShowRedDot();
    // Both levels share one effect, so it plays once even if card and pawn rise together. The
    // baseline is taken over here so that the next change is measured from the new levels.
    if (levelChanged || pawnChanged) {
        _lastLevel = _current->card_level;
        _lastPawnLevel = pawnLevel;
        ReplayEffect(_shengJiEffect, kLevelEffect);
    }
}

// Floats one text for each attribute whose value exceeds its template value, in table order. The
// gain is taken against GetTemplate, not against the baseline, which only decides whether this
// runs.
eng::Routine CardDetailView::ShowPropertyChangeAfterUpgrade() {
    if (!_wrapper || !_wrapper->GO_PropertyChange || !_current) co_return;
    eng::Ref<eng::SceneObject> parent = _wrapper->GO_PropertyChange;
    parent->set_active(true);
    auto cards = Modules::Get<CardModule>();
    const auto& table = cards ? cards->cache_t_card_attribute() : nullptr;
    if (!table) co_return;
    const auto rows = table->GetAll();
    // Held for the whole run, because paging can change _current during the waits and the texts
    // must stay with the card that was upgraded.
    const std::shared_ptr<CardHeroModel> card = _current;
    for (const auto& row : *rows) {
        int id = 0;
        try {
            // A row whose id is not a whole number is skipped without stopping the others.
            id = eng::cs::parse_int32(row->id);
        } catch (const std::exception&) {
            continue;
        }
        const float increase = card->GetAttributeValue(id) - card->GetTemplate(static_cast<CardAttribute>(id));
        // Written as a negation so that NaN is dropped along with zero and losses.
        if (!(increase > 0)) continue;
        // Waits only for rows that have a gain, the first included: three gains appear after one,
        // two and three steps.
        co_await eng::wait_seconds(kTextStep);
        // The container may have been destroyed during the wait.
        if (!parent) co_return;
        auto text = PropertyDiolagCtrl::Show(&parent->transform(), row->name + "+" + FormatIncrease(increase, row->format));
        if (!text || !text->gameObject) continue;
        if (auto* r = text->rectTransform()) r->set_size_delta(kTextSize);
        eng::Transform& t = text->gameObject->transform();
        // The text can vanish with its container before the tween ends, so the callback tests this
        // reference before destroying.
        eng::Ref<eng::SceneObject> shown = text->gameObject;
        eng::tween::move_local_y(t, t.local_position().y + kTextRise, kTextRiseTime)->on_complete([shown] {
            if (shown) eng::destroy(*shown);
        });
    }
}

void CardDetailView::ShowPawnPropertyChangeAfterUpgrade() {
    if (!_wrapper || !_wrapper->GO_PropertyChange || !_current || !_current->cardPawn) return;
    _wrapper->GO_PropertyChange->set_active(true);
    const CardPawnModel& pawn = *_current->cardPawn;
    int shown = 0;
    // Attribute keys run from 1 up to and including Max, with Weight left out.
    for (int k = 1; k <= static_cast<int>(CardAttribute::Max); ++k) {
        if (k == static_cast<int>(CardAttribute::Weight)) continue;
        const float v = pawn.GetAttributeValue(k), t = pawn.GetTemplate(static_cast<CardAttribute>(k));
        const float rv = eng::cs::round_even(v), rt = eng::cs::round_even(t);
        // The raw gain must be positive and must also show after rounding. From 10.2 to 10.4 both
        // sides round to 10 and no text appears; from 10.4 to 10.6 gives +1. Halves go to the even
        // number, so 2.5 counts as 2.
        if (!(v - t > 0) || rv == rt) continue;
        // Attribute names are language texts at 10000 plus the key, so key 3 reads text 10003.
        const std::string text = LANG(10000 + k) + "+" + std::to_string(static_cast<int64_t>(rv - rt));
        // shown counts only the texts that are made, so the delays run 0, 1, 2 steps without gaps,
        // and the first text comes at once.
        StartCoroutine(ShowPawnText(text, static_cast<float>(shown++) * kTextStep));
    }
}

// Takes the text by value: the coroutine goes on after the caller's local string is gone.
eng::Routine CardDetailView::ShowPawnText(std::string text, float delay) {
    if (delay > 0) co_await eng::wait_seconds(delay);
    // Checked again after the wait, since the wrapper or its container may have gone in the
    // meantime.
    if (!_wrapper || !_wrapper->GO_PropertyChange) co_return;
    auto item = PropertyDiolagCtrl::Show(&_wrapper->GO_PropertyChange->transform(), text);
    if (!item || !item->gameObject) co_return;
    if (auto* r = item->rectTransform()) r->set_size_delta(kTextSize);
    eng::Transform& t = item->gameObject->transform();
    eng::tween::move_local_y(t, t.local_position().y + kTextRise, kTextRiseTime);
    // Removed by a timed destroy of its own, not by the end of the tween as the card's texts are.
    eng::destroy(*item->gameObject, kPawnTextLife);
}
