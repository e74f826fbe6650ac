/*
 * Runs the hero tab of the card detail view, the upgrade base class under it, and the popup that
 * lists a card's attributes. OnCreate binds the template and registers renderers and click
 * handlers that read the page's fields at call time; OnBind fills those fields from the hero and
 * then sets the grid counts. The upgrade area waits for the growth configuration: RefreshUpgrade
 * then picks level-up, star break or maxed and stores the star row and costs that the click and
 * hold handlers test. A level that brings a skill goes through a dialog, while other levels go to
 * the card module as a request.
 */
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"

#include <fmt/format.h>

#include "cards/CardArmyAttribute.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardHeroModelForm.h"
#include "cards/CardInfo.h"
#include "cards/CardModelHelper.h"
#include "cards/CardModule.h"
#include "cards/SkillInfo.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/UpgradeCardLevelDialog.h"
#include "cards/screens/EquipmentPopups.h"
#include "cards/screens/CardDetailView.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/layout_group.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRUtilTime.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "presentation/audio/AudioManager.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/alerts/ClickTips.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/UIEffect.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

// The press tip starts at 0.6 of its size and grows while it fades in for 0.5 s, holds for 4.5 s
// and fades out in 0.5 s, about 5.5 s in all.
constexpr float kTipScale = 0.6f;
constexpr float kTipFade = 0.5f;
constexpr float kTipHold = 4.5f;

void ShowObject(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

using cardscreen::AliveOf;
using cardscreen::PlayLight;
using cardscreen::RenderItems;
using cardscreen::SetGridCount;

}  // namespace

namespace cardscreen {
// Both labels get the text, so callers may switch the gray state before or after setting the
// title; RefreshUpgrade does it in either order.
void SetButtonTitle(CommonButton& button, const std::string& title) {
    if (auto l = button.wrapper().title.lock()) l->set_content(title);
    if (auto l = button.wrapper().title_gray.lock()) l->set_content(title);
}

// A grid that is gone is ignored, and a negative count becomes 0.
void SetGridCount(const Hot<UIGrid>& grid, int count) {
    if (auto g = grid.lock()) g->set_Count(std::max(count, 0));
}

void PlayLight(const eng::Ref<eng::SceneObject>& go) {
    if (!go) return;
    for (auto* effect : go->get_all_in_children<UIEffect::UIEffectBase>(true)) effect->Play();
}

// Has three outcomes: locked with null, open with null for an empty slot, and open with a skill.
// The flag is what separates the first two. With opening rarities 2, 3, 4 and a hero at 3, slots 0
// and 1 are open and slot 2 is locked. A slot outside the list counts as locked.
std::shared_ptr<SkillInfo> UniversalSlotSkill(const CardHeroModel& hero, int slot, bool& locked) {
    // A slot opens at the equipment rarity of its entry in the definition.
    const auto& opens = hero.UniversalPassiveSkillUnlockConfig();
    locked = slot < 0 || slot >= static_cast<int>(opens.size()) || hero.EquipRarity < opens[static_cast<size_t>(slot)];
    // The hero's id list may be shorter than the list of opening rarities; a slot beyond its end
    // is open but empty.
    if (locked || slot >= static_cast<int>(hero.UniversalPassiveSkillIdList.size())) return nullptr;
    const auto* skill = hero.PassiveSkills->Find(hero.UniversalPassiveSkillIdList[static_cast<size_t>(slot)]);
    return skill ? *skill : nullptr;
}

void ShowLockedSlotTip(int slot, UIBase* item) {
    // Slots 0, 1 and 2 have texts of their own, 346 to 348, and later ones share 349: slot 1 gives
    // 347, slot 5 gives 349.
    const int text = slot < 3 ? 346 + slot : 349;
    CommonClickTipManager::inst().ShowTip(HotBehaviour::LANG(text), item && item->gameObject ? &item->gameObject->transform() : nullptr,
                                          0, eng::Text::Anchor::MiddleLeft, true);
}

// The record and the display flags travel in fields, not in the arguments, so they are filled
// before Bind runs with an empty list.
void BindCostItem(ResCostItem& item, const ResRecord& record) {
    item.record = record;
    item.showMaskDialog = false;
    item.needShowOwnCount = true;
    item.showCount = true;
    item.showDarkColor = true;
    item.Bind(eng::rt::Args{});
}
}  // namespace cardscreen

// ---------------------------------------------------------------- the pages' press tip

void CardUpgradePageBase::RegisterMembers(eng::rt::ClassBuilder<CardUpgradePageBase>& c) {
    // The template fills the fields under these names. ShowPressTip needs all three and only logs
    // when one is empty.
    c.field("tipBG", &CardUpgradePageBase::tipBG);
    c.field("tipMessage", &CardUpgradePageBase::tipMessage);
    c.field("tipFadeCanvasGroup", &CardUpgradePageBase::tipFadeCanvasGroup);
}

// Meant to run once per page, from OnCreate, because another call would add the listeners again.
// The cost renderer looks into records when an item is drawn, so a page fills records first and
// sets the grid count afterwards; the index check covers a draw after the list has shrunk.
void CardUpgradePageBase::WireUpgrade(const Hot<CommonButton>& upgrade, const Hot<UIGrid>& costs) {
    auto alive = AliveOf(std::weak_ptr<CardUpgradePageBase>(
        std::static_pointer_cast<CardUpgradePageBase>(shared_from_this())));
    if (auto button = upgrade.lock()) {
        button->onClick().add_listener([alive] {
            if (auto self = alive()) self->UpgradeClicked();
        });
        button->onPress.AddListener([alive](float dt) {
            if (auto self = alive()) self->UpgradeHeld(dt);
        });
    }
    RenderItems<ResCostItem>(costs, [alive](int i, ResCostItem& item) {
        auto self = alive();
        if (!self || i < 0 || i >= static_cast<int>(self->records.size())) return;
        cardscreen::BindCostItem(item, self->records[static_cast<size_t>(i)]);
    });
}

// The counter climbs to the limit and stays there. With a limit of 3, the third click shows the
// tip, and each later click asks again but is held back by the interval in ShowPressTip, until the
// end of the tip routine sets the counter to 0.
void CardUpgradePageBase::CountClick() {
    if (counter <= kPressTipClicks - 1) ++counter;
    if (counter == kPressTipClicks) ShowPressTip(LANG(kPressTipText));
}

namespace {

// Boxed under the base type, which is the type of the popup's parameter, so a hero model passes as
// well. A null model becomes an empty value, not a box around null.
eng::rt::Any Boxed(const std::shared_ptr<CardBaseModel>& model) {
    return model ? eng::rt::Any::boxed(model, eng::rt::type_of<CardBaseModel>()) : eng::rt::Any();
}

}  // namespace

// ---------------------------------------------------------------- hero page

CardPropBtnHeroDetailPageCtrl::CardPropBtnHeroDetailPageCtrl() = default;
CardPropBtnHeroDetailPageCtrl::~CardPropBtnHeroDetailPageCtrl() = default;

void CardPropBtnHeroDetailPageCtrl::RegisterMembers(eng::rt::ClassBuilder<CardPropBtnHeroDetailPageCtrl>& c) {
    (void)c;
    // The arguments of Bind land here by position: the hero first, the group second. Changing the
    // order means changing the callers too.
    UIParamAttribute::Mark(0, &CardPropBtnHeroDetailPageCtrl::_hero, "_hero");
    UIParamAttribute::Mark(1, &CardPropBtnHeroDetailPageCtrl::_group, "_group");
}

// Needs a page already owned by a shared pointer, so it cannot be called from the constructor.
std::weak_ptr<CardPropBtnHeroDetailPageCtrl> CardPropBtnHeroDetailPageCtrl::Weak() {
    return std::static_pointer_cast<CardPropBtnHeroDetailPageCtrl>(shared_from_this());
}


// Wires the page before any hero is known. If binding the template throws, _wrapper stays null,
// and OnBind, RefreshUpgrade, PlayLights and OnUpGradeClick return early on that.
void CardPropBtnHeroDetailPageCtrl::OnCreate() {
    counter = 0;
    skills.clear();
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardPropBtnHeroDetailPage::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardPropBtnHeroDetailPageCtrl: " + e.message());
        _wrapper.reset();
        return;
    }
    auto& w = *_wrapper;
    auto alive = AliveOf(Weak());
    WireUpgrade(w.upgradeBtn, w.costs);
    RenderItems<CardSkillItem>(w.skills, [alive](int i, CardSkillItem& item) {
        auto self = alive();
        if (!self || i < 0 || i >= static_cast<int>(self->skills.size())) return;
        item.Bind(cardscreen::SkillArgs(self->skills[static_cast<size_t>(i)]));
    });
    if (auto grid = w.skills.lock())
        grid->onClick.AddListener([alive](int i, UIBase*) {
            auto self = alive();
            if (!self || i < 0 || i >= static_cast<int>(self->skills.size())) return;
            if (auto skill = self->skills[static_cast<size_t>(i)])
                if (auto popup = CardDetailSkillDescDiolagCtrl::Show(skill)) UIUtils::ShowPopup(popup, CardUpgradePageBase::kSkillPopupAt);
        });
    // Draws locked and empty slots alike with a null skill; the locked flag matters only to the
    // click handler below.
    RenderItems<CardSkillItem>(w.passiveSkills, [alive](int i, CardSkillItem& item) {
        auto self = alive();
        if (!self || !self->_hero) return;
        bool locked = true;
        item.Bind(cardscreen::SkillArgs(cardscreen::UniversalSlotSkill(*self->_hero, i, locked)));
    });
    if (auto grid = w.passiveSkills.lock())
        grid->onClick.AddListener([alive](int i, UIBase* item) {
            auto self = alive();
            if (!self || !self->_hero) return;
            bool locked = true;
            auto skill = cardscreen::UniversalSlotSkill(*self->_hero, i, locked);
            // A locked slot explains itself with a tip, a filled one opens the skill popup, and an
            // open but empty one does nothing.
            if (locked) {
                cardscreen::ShowLockedSlotTip(i, item);
            } else if (skill) {
                if (auto popup = CardDetailSkillDescDiolagCtrl::Show(skill)) UIUtils::ShowPopup(popup, CardUpgradePageBase::kSkillPopupAt);
            }
        });
    RenderItems<CardAttributeItem>(w.attributes, [alive](int i, CardAttributeItem& item) {
        auto self = alive();
        if (!self || !self->_hero) return;
        // The first cell shows hit points, the second the first id of the detail popup's list.
        // That list cannot be empty, since Shown leaves out at most the strength id of the ten in
        // attributes.
        const int id = i == 0 ? static_cast<int>(CardAttribute::Hp) : CardPropDetailGroupPageCtrl::Shown(*self->_hero)[0];
        item.Bind(eng::rt::Args{self->_hero->GetAttributeValue(id), id});
    });
    if (auto button = w.infoBtn.lock())
        button->onClick().add_listener([alive] {
            if (auto self = alive()) CardPropDetailGroupPageCtrl::Open(self->_hero, CardUpgradePageBase::kDetailPopupAt);
        });
    if (auto button = w.cardJobBtn.lock())
        button->onClick().add_listener([alive] {
            auto self = alive();
            // The button is looked up again at click time. Capturing the locked pointer in the
            // button's own listener would make the button keep itself alive.
            auto b = self ? self->_wrapper->cardJobBtn.lock() : nullptr;
            if (b && b->gameObject)
                CommonClickTipManager::inst().ShowTip(self->desc, &b->gameObject->transform(), 0,
                                                      eng::Text::Anchor::MiddleLeft, true);
        });
    if (auto button = w.equipBtn.lock())
        button->onClick().add_listener([alive] {
            auto self = alive();
            auto b = self ? self->_wrapper->equipBtn.lock() : nullptr;
            if (!b) return;
            if (auto popup = CardEquipmentDescInfoDialogCtrl::Create(self->_hero))
                UIUtils::ShowPopup(popup, b->rectTransform(), UGUISide::Top);
        });
}

// The star limit is settled first because RefreshUpgrade, reached through RefreshUI at the end,
// compares the hero's star with it. Without a card definition the page stops before it touches any
// grid.
void CardPropBtnHeroDetailPageCtrl::OnBind() {
    skills.clear();
    if (!_hero || !_wrapper) return;
    auto cards = Modules::Get<CardModule>();
    const int rarity = static_cast<int>(_hero->rarity());
    if (rarity >= 0 && rarity <= 4) {
        const auto* row = cards ? cards->cache_t_card_rarity.Find(rarity) : nullptr;
        // Starts from the present limit, so a missing row or a text that is no number leaves it
        // unchanged. A max_star of 5 replaces it; 6 or -1 is logged and ignored.
        int star = maxStarNum;
        try {
            if (row && *row) star = eng::cs::parse_int32((*row)->max_star);
        } catch (const std::exception&) {
            eng::log::error("t_card_rarity max_star is no number: " + (*row)->max_star);
        }
        if (star >= 6 || star < 0) eng::log::error("配置了超出限制的max_star，检查表t_card_rarity!");
        else maxStarNum = star;
    } else {
        eng::log::error("没有获取到品质对应的最大星级数，请检查配置表！");
    }
    info = _hero->info;
    if (!info) {
        eng::log::error("CardPropBtnHeroDetailPageCtrl: no card definition for " + _hero->pcid);
        return;
    }
    const CardInfo& def = *info;
    // The active skill comes first, then the passives in order, and missing ones leave no gap:
    // with an active skill, an empty passive 0 and a valid passive 1, the list has two entries. A
    // grid index is a position in this list, not a passive number.
    if (auto active = CardModelHelper::GetActiveSkillInfo(_hero->card_id, _hero->card_level)) skills.push_back(active);
    for (const std::string* list : {&def.passiveSkill0(), &def.passiveSkill1(), &def.passiveSkill2()})
        if (!list->empty())
            if (auto passive = CardModelHelper::GetPassiveSkillInfo(*list, _hero->card_level)) skills.push_back(passive);

    auto& w = *_wrapper;
    if (auto level = w.level.lock()) level->set_content(std::to_string(_hero->card_level));
    SetGridCount(w.skills, static_cast<int>(skills.size()));
    // The count comes from the definition, not from the skills the hero has, so locked and empty
    // slots get a cell too.
    SetGridCount(w.passiveSkills, static_cast<int>(def.universal_passive_skill().size()));
    SetGridCount(w.attributes, 2);

    const auto jobs = LogicCache::GetCardJobConfig();
    const auto* job = jobs ? jobs->Find(std::to_string(_hero->job())) : nullptr;
    if (job && *job) {
        const auto& row = **job;
        desc = row["name"] + ":" + row["desc"];
        if (auto b = w.cardJobBtn.lock()) {
            b->set_title(row["name"]);
            b->set_icon("CardDetailSceneAtlas/" + row["img"]);
        }
    } else {
        eng::log::error(fmt::format("t_card_job has no row {}", _hero->job()));
    }
    if (auto b = w.equipBtn.lock()) b->set_icon(fmt::format("{0}/Equipment_icon_{1}", "CardDetailSceneAtlas", _hero->EquipRarity));
    RefreshUI();
}

void CardPropBtnHeroDetailPageCtrl::RefreshUI() {
    GuidanceSystemManager::Instance().ShowGuidance(kGuidance);
    ShowCardPropertyLevelInfo();
}

// The upgrade area is drawn from here only once the configuration answers. On an error the button
// and costs stay as they were, and only the log tells. An answer that comes after the page is gone
// is dropped.
void CardPropBtnHeroDetailPageCtrl::ShowCardPropertyLevelInfo() {
    auto alive = AliveOf(Weak());
    LogicCache::GetHeroGrowConfig(
        [alive](const LogicCache::HeroGrowMap& config) {
            auto self = alive();
            if (!self) return;
            // The cache answers only with all three parts; a missing one is its error.
            self->dicConfig = config;
            self->RefreshUpgrade();
            self->BuildPropertyRecords();
        },
        [](const std::string& error) { eng::log::error("hero growth configuration: " + error); });
}

// The cap belongs to the current star: with a level_limit of 20, level 20 is at the cap and level
// 19 is not. Without a star row the answer is false, so callers that act on a false result test
// the row themselves.
bool CardPropBtnHeroDetailPageCtrl::AtLimit() const {
    return info_t_card_star && _hero && _hero->card_level == info_t_card_star->level_limit;
}

// Tests the costs RefreshUpgrade stored last, so the answer holds for the level they were computed
// for. Without a resource module nothing is affordable.
bool CardPropBtnHeroDetailPageCtrl::Enough() const {
    auto resources = Modules::Get<ResourceModule>();
    return resources && resources->CheckResEnough(records);
}

// Chooses one of three states. With a star limit of 5 and a level cap of 50 for the current star,
// level 50 at star 5 is maxed and hides the button, level 50 at star 4 offers the break, and level
// 30 shows the cost of going from 30 to 31.
void CardPropBtnHeroDetailPageCtrl::RefreshUpgrade() {
    if (!_hero || !_wrapper) return;
    auto cards = Modules::Get<CardModule>();
    try {
        info_t_card_star = cards->GetCardStarConfig(_hero->card_star);
    } catch (const eng::Exception& e) {
        eng::log::error(fmt::format("t_card_star has no row for star {}: {}", _hero->card_star, e.message()));
        return;
    }
    auto& w = *_wrapper;
    const bool atLimit = AtLimit();
    const bool maxed = atLimit && _hero->card_star == maxStarNum;
    ShowObject(w.GO_max, maxed);
    if (auto tips = w.tips.lock(); tips && tips->gameObject) tips->gameObject->set_active(atLimit && !maxed);
    auto button = w.upgradeBtn.lock();
    if (button && button->gameObject) button->gameObject->set_active(!maxed);
    if (maxed) return;
    if (atLimit) {
        // The break has no cost on this page, so the old list must go. The gray state is lifted
        // because an unaffordable level before it may have set it.
        records.clear();
        SetGridCount(w.costs, 0);
        if (button) {
            button->set_gray(false);
            cardscreen::SetButtonTitle(*button, LANG(kBreakTitle));
        }
        return;
    }
    records = cards->GetUpGradeCardLevelCost(_hero->card_level, _hero->card_level + 1);
    SetGridCount(w.costs, static_cast<int>(records.size()));
    if (button) {
        cardscreen::SetButtonTitle(*button, LANG(kUpgradeTitle));
        button->set_gray(!Enough());
    }
}

void CardPropBtnHeroDetailPageCtrl::BuildPropertyRecords() {
    propSimpleItemDatas.clear();
    propDetailItemDatas.clear();
    if (!_hero) return;
    // Records no screen shows: a card whose battle attributes cannot be made
    // leaves them empty and the page as it is.
    try {
        auto army = CardArmyAttribute::CreateByCard(*_hero, _group.get(), CardFaction::Undefined);
        if (!army) return;
        propSimpleItemDatas = cardscreen::PropertyLines(*army);
        propDetailItemDatas = cardscreen::DetailRows(*army);
    } catch (const std::exception& e) {
        eng::log::error("CardPropBtnHeroDetailPageCtrl: no battle attributes for " + _hero->pcid + ": " + e.what());
    }
}

// Asks the active skill first, then passives 0 to 2, and returns the first hit. If two skills
// answer for the same level, only the earlier one reaches the dialog. Null means the level can be
// requested without a dialog.
std::shared_ptr<SkillInfo> CardPropBtnHeroDetailPageCtrl::SkillAtLevel(int level) const {
    if (!info) return nullptr;
    const CardInfo& def = *info;
    std::shared_ptr<SkillInfo> skill;
    if (CardModelHelper::CheckUpgradeActiveSkill(def.activeSkill(), level, skill)) return skill;
    for (const std::string* list : {&def.passiveSkill0(), &def.passiveSkill1(), &def.passiveSkill2()})
        if (CardModelHelper::CheckUpgradePassiveSkill(*list, level, skill)) return skill;
    return nullptr;
}

// With holding set, the caller has already raised wait, so each way out must lower it: at once
// when there is no dialog, otherwise when the dialog hides. A path that forgot this would block
// further holds.
void CardPropBtnHeroDetailPageCtrl::ShowLevelDialog(const std::shared_ptr<SkillInfo>& skill, int level, bool holding) {
    auto dialog = CardDetailView::UpgradeCardLevelDialog();
    if (!dialog || IsNone(dialog)) {
        eng::log::error("CardPropBtnHeroDetailPageCtrl: no level-up dialog");
        if (holding) wait = false;
        return;
    }
    if (holding) {
        auto alive = AliveOf(Weak());
        // Added before the dialog is shown, so that an early hide is not missed.
        dialog->onHide.AddListener([alive] {
            if (auto self = alive()) self->wait = false;
        });
    }
    // The dialog takes its arguments by position: hero, skill, then the level to be reached, not
    // the present one.
    eng::rt::Args args{eng::rt::Any::boxed(_hero, eng::rt::type_of<CardHeroModel>()),
                       eng::rt::Any::boxed(skill, eng::rt::type_of<SkillInfo>()), eng::rt::Any(level)};
    UIUtils::ShowBlur2(dialog, &args);
}

void CardPropBtnHeroDetailPageCtrl::PlayLights() {
    if (!_wrapper) return;
    PlayLight(_wrapper->GO_light1);
    PlayLight(_wrapper->GO_light2);
    PlayLight(_wrapper->GO_light3);
    AudioManager::PlayClip(kUpgradeSound);
}

void CardPropBtnHeroDetailPageCtrl::OnUpGradeClick() {
    if (!_hero || !_wrapper || !info_t_card_star) return;
    auto button = _wrapper->upgradeBtn.lock();
    // During a press the hold handler does the upgrading; taking the click as well could ask for
    // two levels with one touch.
    if (button && button->isOnPress) return;
    if (AtLimit()) {
        // At the cap a click leads to the break tab, unless the star is at its limit too, when
        // nothing happens.
        if (_hero->card_star != maxStarNum)
            UIRoot::events().GetEvent<UI_EVENT_DEF::CARD_DETAILS_VIEW_TOGGLE>().Call(kBreakTab);
        return;
    }
    if (!Enough()) {
        AlertManager::ShowMini(LANG(kShortText), kToastTime);
        return;
    }
    const int next = _hero->card_level + 1;
    // No request is sent on this path; the dialog receives the level and takes over.
    if (auto skill = SkillAtLevel(next)) {
        ShowLevelDialog(skill, next, false);
        AudioManager::PlayClip(kUpgradeSound);
        return;
    }
    auto alive = AliveOf(Weak());
    Modules::Get<CardModule>()->Request_UpgradeCardLevel(_hero->pcid, next, [alive] {
        if (auto self = alive()) self->PlayLights();
    });
    // Reached only by clicks that sent a request directly. Refused clicks, the tab switch and
    // levels with a dialog do not count towards the press tip, and the count does not wait for the
    // answer.
    CountClick();
}

// The button calls this with a time step while it is held, and wait lets one upgrade through at a
// time: once the answer or the closing dialog lowers it, the next call may ask for another level.
// At the cap a hold does nothing, unlike a click.
void CardPropBtnHeroDetailPageCtrl::OnUpGradePress(float) {
    if (!_hero || !info_t_card_star || wait || AtLimit()) return;
    if (!Enough()) {
        AlertManager::ShowMini(LANG(kShortText), kToastTime);
        return;
    }
    const int next = _hero->card_level + 1;
    if (auto skill = SkillAtLevel(next)) {
        wait = true;
        ShowLevelDialog(skill, next, true);
        return;
    }
    // Raised before the request, so an answer that came within the call could still lower it.
    wait = true;
    auto alive = AliveOf(Weak());
    Modules::Get<CardModule>()->Request_UpgradeCardLevel(
        _hero->pcid, next,
        [alive] {
            if (auto self = alive()) {
                self->wait = false;
                self->PlayLights();
            }
        },
        // Every way the request ends releases the hold.
        [alive] {
            if (auto self = alive()) self->wait = false;
        });
}

void CardUpgradePageBase::ShowPressTip(const std::string& title) {
    const int64_t now = ZRUtilTime::TimeUnix();
    // The flag lets the first tip through whatever tipTime holds. With an interval of 60 and a tip
    // shown at 950, a call at 1000 is dropped and one at 1010 passes.
    if (tipShown && now - tipTime < kPressTipInterval) return;
    if (!tipBG || !tipMessage || !tipFadeCanvasGroup) {
        eng::log::error("the press tip is not set in the template");
        return;
    }
    tipTime = now;
    tipShown = true;
    auto* bg = eng::LayoutRect::of(tipBG->owner());
    auto* text = eng::LayoutRect::of(tipMessage->owner());
    // Keeps the height the background has beyond the text, measured before the text changes. A
    // background of 60 around a text of 40 gives 20, so a new text of 80 gets a background of 100.
    offsetDistance = bg && text ? bg->size_delta().y - text->size_delta().y : 0;
    tipMessage->text = title;
    // The tip is made transparent before it is activated, so it is not seen at its old size while
    // the routine waits for the layout.
    tipFadeCanvasGroup->alpha = 0;
    tipFadeCanvasGroup->owner().set_active(true);
    _tipRoutine = StartCoroutine(AdjustSizeAndDelayDestroy());
}

eng::Routine CardUpgradePageBase::AdjustSizeAndDelayDestroy() {
    // The new text has its size only after the layout of this frame; reading it earlier would size
    // the background for the old text.
    co_await eng::end_of_frame();
    // The objects may go away during any wait, so they are tested again after each one before use.
    if (!tipBG || !tipMessage || !tipFadeCanvasGroup) co_return;
    auto* bg = eng::LayoutRect::of(tipBG->owner());
    auto* text = eng::LayoutRect::of(tipMessage->owner());
    if (bg && text)
        bg->set_size_delta({text->size_delta().x + static_cast<float>(minFrameWidth), text->size_delta().y + offsetDistance});
    eng::Transform& t = tipFadeCanvasGroup->owner().transform();
    // The present scale is the target of the growth; a scale of 1 drops to 0.6 and is animated
    // back to 1.
    const eng::Vec3 scale = t.local_scale();
    t.set_local_scale(scale * kTipScale);
    eng::tween::scale(t, scale, kTipFade);
    eng::tween::fade(*tipFadeCanvasGroup, 1, kTipFade);
    // The fade-in runs alongside this wait, so its 0.5 s is added to the 4.5 s of holding.
    co_await eng::wait_seconds(kTipFade + kTipHold);
    if (!tipFadeCanvasGroup) co_return;
    eng::tween::fade(*tipFadeCanvasGroup, 0, kTipFade);
    co_await eng::wait_seconds(kTipFade);
    if (tipFadeCanvasGroup) tipFadeCanvasGroup->owner().set_active(false);
    // Reset only when the tip has gone, so the clicks for the next one are counted from zero.
    counter = 0;
}

// ---------------------------------------------------------------- attribute detail popup

const std::vector<int> CardPropDetailGroupPageCtrl::attributes{1, 2, 3, 5, 20, 21, 22, 23, 25, 26};

CardPropDetailGroupPageCtrl::CardPropDetailGroupPageCtrl() = default;
CardPropDetailGroupPageCtrl::~CardPropDetailGroupPageCtrl() = default;

void CardPropDetailGroupPageCtrl::RegisterMembers(eng::rt::ClassBuilder<CardPropDetailGroupPageCtrl>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &CardPropDetailGroupPageCtrl::model, "model");
}

// Strength and intellect share one row, at intellect's place in the list, and the higher one is
// shown. Strength 80 against intellect 60 shows strength; 60 against 60 shows intellect, as a tie
// does not pass the comparison.
std::vector<int> CardPropDetailGroupPageCtrl::Shown(const CardBaseModel& model) {
    const auto value = [&](CardAttribute a) { return model.GetAttributeValue(static_cast<int>(a)); };
    std::vector<int> out;
    for (int id : attributes) {
        if (id == static_cast<int>(CardAttribute::Strength)) continue;
        if (id == static_cast<int>(CardAttribute::Intell))
            out.push_back(value(CardAttribute::Strength) > value(CardAttribute::Intell)
                              ? static_cast<int>(CardAttribute::Strength)
                              : static_cast<int>(CardAttribute::Intell));
        else out.push_back(id);
    }
    return out;
}

// Returns null when the UI root is missing or the template cannot be made, with the same log line
// for both, so callers must test the result.
std::shared_ptr<CardPropDetailGroupPageCtrl> CardPropDetailGroupPageCtrl::Open(
    const std::shared_ptr<CardBaseModel>& model, eng::Vec2 at) {
    auto* root = UIRoot::Instance() ? UIRoot::Instance()->transform.get() : nullptr;
    auto go = root ? UIUtils::CreateGameObject(root, kPath) : eng::Ref<eng::SceneObject>();
    if (!go) {
        eng::log::error(std::string("CardPropDetailGroupPageCtrl: no template ") + kPath);
        return nullptr;
    }
    auto popup = HotGameObjectExt::RequireHotComponent<CardPropDetailGroupPageCtrl>(*go);
    // Bound before it is shown, so the rows are set when the popup appears.
    popup->Bind(eng::rt::Args{Boxed(model)});
    UIUtils::ShowPopup(popup, at);
    return popup;
}

void CardPropDetailGroupPageCtrl::OnCreate() {
    _show.clear();
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardPropDetailGroupPage::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardPropDetailGroupPageCtrl: " + e.message());
        _wrapper.reset();
        return;
    }
    auto alive = AliveOf(std::weak_ptr<CardPropDetailGroupPageCtrl>(
        std::static_pointer_cast<CardPropDetailGroupPageCtrl>(shared_from_this())));
    RenderItems<CardAttributeItem>(_wrapper->attributes, [alive](int i, CardAttributeItem& item) {
        auto self = alive();
        if (!self || !self->model || i < 0 || i >= static_cast<int>(self->_show.size())) return;
        const int id = self->_show[static_cast<size_t>(i)];
        // Reads the value when the row is drawn, while the choice of ids was fixed in OnBind. The
        // hero page's cells pass only the value and the id, without the three flags.
        item.Bind(eng::rt::Args{self->model->GetAttributeValue(id), id, true, false, false});
    });
}

void CardPropDetailGroupPageCtrl::OnBind() {
    // The list is replaced before the count is set because the renderer indexes into it. A null
    // model gives an empty list and a count of 0, which clears rows of an earlier bind.
    _show = model ? Shown(*model) : std::vector<int>{};
    if (_wrapper) SetGridCount(_wrapper->attributes, static_cast<int>(_show.size()));
}
