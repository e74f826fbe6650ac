/*
 * Drives three star dialogs: the result of a hero's star gain, the confirm dialog for advancing a
 * pawn's star, and a before/after view of a hero's star that serves as preview or as success
 * message. The first two build a wrapper in OnInit and fill it in OnShown, and do nothing there
 * when the wrapper could not be made. The pawn dialog's Refresh fills `records`, `attributes` and
 * `enough`, which its grid listeners and confirm button read later. The third is made by Show,
 * filled once by Init and destroyed by OnClickClose, which first runs the caller's callback.
 */
#include "cards/screens/StarUpgradeDialogs.h"

#include <fmt/format.h>

#include "cards/CardArmyAttribute.h"
#include "data/CardConfigText.h"
#include "cards/CardFaction.h"
#include "cards/CardHeroModel.h"
#include "cards/CardHeroModelForm.h"
#include "cards/CardModelHelper.h"
#include "cards/CardModule.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillBase.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/widgets/CardScreenArt.h"
#include "cards/widgets/CardSkillItem.h"
#include "data/LogicCache.h"
#include "data/ZRSqlite.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "ui/alerts/ClickTips.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UILabel.h"

namespace {

// Stands in for a number that has no config row or could not be computed, so that the label is
// still written.
constexpr const char* kNoStarRow = "-";

void SetStarLabel(const Hot<UILabel>& label, const std::string& text) {
    if (auto l = label.lock()) l->set_content(text);
}

// A count below 0 becomes 0: the row before star 0 would ask for -1 stars.
void SetStarCount(const Hot<UIGrid>& grid, int count) {
    if (auto g = grid.lock()) g->set_Count(std::max(count, 0));
}
void SetStarCount(const Hot<UITabs>& tabs, int count) {
    if (auto t = tabs.lock()) t->set_Count(std::max(count, 0));
}

// The level cap of a star as text, "-" (logged) for a star without a row.
std::string StarLevelLimit(int star) {
    try {
        // GetCardStarConfig reports a missing row by throwing, which the catch turns into the
        // placeholder text, so a gap in the table costs one label and not the whole dialog.
        return std::to_string(Modules::Get<CardModule>()->GetCardStarConfig(star)->level_limit);
    } catch (const eng::Exception& e) {
        eng::log::error(fmt::format("t_card_star has no row for star {}: {}", star, e.message()));
        return kNoStarRow;
    }
}

// Looks up the row by pawn type and star together. Null, with an error logged, when the module,
// its table or the row is missing; callers must test for it, and Refresh takes a missing row for
// the next star to mean that no advance can be offered.
std::shared_ptr<const config_t_pawn_break> PawnBreakRow(int pawnId, int star) {
    auto cards = Modules::Get<CardModule>();
    const auto& breaks = cards ? cards->cache_t_pawn_break() : nullptr;
    auto row = breaks ? breaks->Find([&](const config_t_pawn_break& r) { return r.pawnType == pawnId && r.starNum == star; })
                      : nullptr;
    if (!row) eng::log::error(fmt::format("t_pawn_break has no row for pawn {} at star {}", pawnId, star));
    return row;
}

// Hands `callback` the item of every rendering that is a T.
template <class T, class Grid, class F>
void RenderStarItems(const Hot<Grid>& grid, F callback) {
    // The listener holds its own copy of `callback`, because it runs on later renderings, long
    // after this function has returned. Items of another type are passed over.
    if (auto g = grid.lock())
        g->itemRenderer.AddListener([callback](int index, UIBase* item) {
            if (auto* typed = dynamic_cast<T*>(item)) callback(index, *typed);
        });
}

}  // namespace

namespace cardscreen {

eng::rt::Args HeroArgs(const std::shared_ptr<CardHeroModel>& hero) {
    // A null hero still fills both argument places with empty values, so the result has two
    // entries here and one for a real hero.
    if (!hero) return eng::rt::Args{eng::rt::Any(), eng::rt::Any()};
    return eng::rt::Args{eng::rt::Any::boxed(hero, eng::rt::type_of<CardHeroModel>())};
}

// Keeps the order of the indexes marked in UpgradeCardStarDialog::RegisterMembers: hero at 0, the
// old power text at 1. A null hero leaves place 0 empty and does not move the text forward.
eng::rt::Args HeroArgs(const std::shared_ptr<CardHeroModel>& hero, const std::string& beforFight) {
    eng::rt::Any boxed = hero ? eng::rt::Any::boxed(hero, eng::rt::type_of<CardHeroModel>()) : eng::rt::Any();
    return eng::rt::Args{std::move(boxed), eng::rt::Any(beforFight)};
}

// Reads one "type,value" entry: "3,12.5" gives {3, 12.5}. Any other number of parts, or a part
// that does not parse, gives nullopt and no log, so reporting is up to the caller.
std::optional<std::pair<int, float>> ParseGain(const std::string& text) {
    const auto parts = cardcfg::Split(text, ',');
    if (parts.size() != 2) return std::nullopt;
    try {
        return std::pair{eng::cs::parse_int32(parts[0]), eng::cs::parse_float(parts[1])};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace cardscreen

// ---------------------------------------------------------------- UpgradeCardStarDialog

UpgradeCardStarDialog::UpgradeCardStarDialog() = default;
UpgradeCardStarDialog::~UpgradeCardStarDialog() = default;

void UpgradeCardStarDialog::RegisterMembers(eng::rt::ClassBuilder<UpgradeCardStarDialog>& c) {
    (void)c;
    // The indexes are the positions in the argument list that cardscreen::HeroArgs builds; change
    // both together.
    UIParamAttribute::Mark(0, &UpgradeCardStarDialog::hero, "hero");
    UIParamAttribute::Mark(1, &UpgradeCardStarDialog::beforFight, "beforFight");
}

void UpgradeCardStarDialog::OnInit() {
    try {
        _wrapper = UIWrapper::UIWrapper_UpgradeCardStarDialog::CreateWrapper(transform.get());
    } catch (const eng::Exception& e) {
        // The failure ends here: with `_wrapper` null, OnShown returns early and the dialog stays
        // unfilled.
        eng::log::error("UpgradeCardStarDialog: " + e.message());
        _wrapper.reset();
        return;
    }
    set_content(_wrapper->gameObject.get());
}

void UpgradeCardStarDialog::DoViewShonAnimation(Done callback) {
    // The popup gets an empty completion handler and `callback` runs right after the call, so
    // whoever waits for the dialog to be shown does not wait for the animation.
    UIUtils::PopupDialog(content(), [] {});
    if (callback) callback();
}

void UpgradeCardStarDialog::OnShown() {
    if (!_wrapper || !hero) return;
    auto& w = *_wrapper;
    // The hero already carries the new star here, so the old state is one below it: with card_star
    // 3 the level caps and star rows shown are those of 2 and 3. The old power cannot be read from
    // the hero any more, which is why it comes in as `beforFight`.
    const int s = hero->card_star;
    SetStarLabel(w.before_level, StarLevelLimit(s - 1));
    SetStarLabel(w.after_level, StarLevelLimit(s));
    SetStarCount(w.before_stars, s - 1);
    SetStarCount(w.after_stars, s);
    SetStarLabel(w.before_fight, beforFight);
    SetStarLabel(w.after_fight, std::to_string(hero->fightingWithoutGroup));
}

// ---------------------------------------------------------------- UpgradePawnStarDialog

UpgradePawnStarDialog::UpgradePawnStarDialog() = default;
UpgradePawnStarDialog::~UpgradePawnStarDialog() = default;

void UpgradePawnStarDialog::RegisterMembers(eng::rt::ClassBuilder<UpgradePawnStarDialog>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &UpgradePawnStarDialog::hero, "hero");
}

void UpgradePawnStarDialog::OnInit() {
    try {
        _wrapper = UIWrapper::UIWrapper_UpgradePawnStarDialog::CreateWrapper(transform.get());
    } catch (const eng::Exception& e) {
        eng::log::error("UpgradePawnStarDialog: " + e.message());
        _wrapper.reset();
        return;
    }
    set_content(_wrapper->gameObject.get());
    auto& w = *_wrapper;
    // The listeners below outlive this call, so they hold the dialog weakly; a shared pointer
    // would keep it alive for as long as a widget keeps its listener. `alive` also turns down a
    // dialog that still exists in memory but already counts as none, and each listener then does
    // nothing.
    std::weak_ptr<UpgradePawnStarDialog> weak = std::static_pointer_cast<UpgradePawnStarDialog>(shared_from_this());
    auto alive = [weak]() -> std::shared_ptr<UpgradePawnStarDialog> {
        auto self = weak.lock();
        return self && !IsNone(self) ? self : nullptr;
    };
    RenderStarItems<ResCostItem>(w.cost, [alive](int i, ResCostItem& item) {
        auto self = alive();
        // The index comes from the grid while `records` belongs to the last Refresh, so it is
        // checked against the current size before use.
        if (!self || i < 0 || i >= static_cast<int>(self->records.size())) return;
        // Set before Bind, which gets no arguments and so has only the item's own fields to work
        // from.
        item.record = self->records[static_cast<size_t>(i)];
        item.Bind(eng::rt::Args{});
    });
    RenderStarItems<CardAttributeDeltaItem>(w.attributes, [alive](int i, CardAttributeDeltaItem& item) {
        auto self = alive();
        if (!self || i < 0 || i >= static_cast<int>(self->attributes.size())) return;
        // Refresh has already dropped the entries that do not parse; parsing again here is only to
        // get the two numbers.
        if (auto gain = cardscreen::ParseGain(self->attributes[static_cast<size_t>(i)]))
            item.Bind(eng::rt::Args{gain->first, gain->second});
    });
    for (const auto* tabs : {&w.uitabs1, &w.uitabs2})
        RenderStarItems<UIBase>(*tabs, [](int, UIBase& item) {
            if (item.gameObject) item.gameObject->transform().set_local_scale({kTabScale, kTabScale, 1});
        });
    if (auto confirm = w.comfirmBtn.lock())
        confirm->onClick().add_listener([alive] {
            if (auto self = alive()) self->OnClickUpgrade();
        });
    if (auto cancel = w.cancelBtn.lock())
        cancel->onClick().add_listener([alive] {
            if (auto self = alive()) self->Hide();
        });
}

void UpgradePawnStarDialog::DoViewShonAnimation(Done callback) {
    UIUtils::PopupDialog(content(), [] {});
    if (callback) callback();
}

// Finds the skill a pawn gains on reaching `star`, from two sources in order. The first is
// passive_unlock_config, "skill,star" pairs split by ";": with "501,2;502,3" star 3 asks for skill
// 502. The second is a pair of comma lists matched by position: with unlocks "1,3,5" and skills
// "a,b,c" star 3 gives "b". Null when neither names the star or a lookup in the second fails.
std::shared_ptr<SkillInfo> UpgradePawnStarDialog::UnlockedSkill(const CardPawnModel& pawn, int star) {
    ZRSqliteRowPtr pawnRow =
        ZRSqlite::inst().CacheQueryOne("t_card_pawn_mem_map", "id_mem_map", std::to_string(pawn.pawn_id));
    const std::string* passives = pawnRow ? pawnRow->Find("passive_unlock_config") : nullptr;
    if (passives) {
        for (const auto& entry : cardcfg::Split(*passives, ';')) {
            if (entry.empty()) continue;
            const auto parts = cardcfg::Split(entry, ',');
            try {
                if (parts.size() < 2 || eng::cs::parse_int32(parts[1]) != star) continue;
                const auto* skill = pawn.StarUnlockConfigSkills->Find(eng::cs::parse_int32(parts[0]));
                if (skill && *skill) return *skill;
                // The star matched but the pawn holds no such skill, so the search leaves this
                // list and goes on to the corps skills.
                break;
            } catch (const std::exception&) {
                // One malformed number costs only its own entry; the loop goes on with the next.
                // An entry with fewer than two parts is skipped above without a log.
                eng::log::error("passive_unlock_config entry is no \"skill,star\": " + entry);
            }
        }
    }
    const auto unlocks = cardcfg::Split(pawn.corps_skill_unlock_config, ',');
    const auto skills = cardcfg::Split(pawn.corps_skill, ',');
    const std::string wanted = std::to_string(star);
    for (size_t i = 0; i < unlocks.size(); ++i) {
        // Compared as text, so an entry written "03" or with a space does not match star 3.
        if (unlocks[i] != wanted) continue;
        // The two lists are paired by index, and an unlock list longer than the skill list would
        // read past its end.
        if (i >= skills.size()) {
            eng::log::error(fmt::format("corps_skill_mem_map of pawn {} has no skill {}", pawn.pawn_id, i));
            return nullptr;
        }
        const auto* row = LogicCache::GetSkillCorpsConfig()->Find(skills[i]);
        if (!row || !*row) {
            eng::log::error("no corps skill row: " + skills[i]);
            return nullptr;
        }
        return SkillInfo::InitSkill(std::make_shared<const SkillBase>(**row, SkType::Corps), 1);
    }
    return nullptr;
}

void UpgradePawnStarDialog::OnShown() {
    // Refresh reads config tables and parses their text, which may throw. Caught here, an
    // exception leaves the dialog open with whatever was filled before it.
    try {
        Refresh();
    } catch (const std::exception& e) {
        eng::log::error(std::string("UpgradePawnStarDialog: ") + e.what());
    }
}

void UpgradePawnStarDialog::Refresh() {
    // The old state is cleared before the early return, so a dialog without a hero or pawn has no
    // cost, no gains and `enough` false, which makes OnClickUpgrade refuse the click.
    pawn = hero ? hero->cardPawn : nullptr;
    records.clear();
    attributes.clear();
    enough = false;
    if (!_wrapper || !pawn) return;
    auto& w = *_wrapper;
    // Here the advance has not happened yet, so the pawn's own star is the "before" side: at star
    // 2 the rows read are 2 and 3.
    const int t = pawn->star_num;
    const auto current = PawnBreakRow(pawn->pawn_id, t);
    const auto next = PawnBreakRow(pawn->pawn_id, t + 1);
    SetStarLabel(w.before_level, current ? std::to_string(current->levelUpLimit) : kNoStarRow);
    SetStarLabel(w.after_level, next ? std::to_string(next->levelUpLimit) : kNoStarRow);

    // Without a next row no skill is looked up and the skill item is hidden. The item is made
    // active before it is bound.
    auto skill = next ? UnlockedSkill(*pawn, t + 1) : nullptr;
    if (auto item = w.skill.lock()) {
        if (item->gameObject) item->gameObject->set_active(skill != nullptr);
        if (skill) item->Bind(cardscreen::SkillArgs(skill));
    }

    // With no next row the cost and gains stay empty and `enough` stays false, so the confirm
    // button turns gray and the power after the advance shows "-".
    if (next) {
        if (auto list = ResRecord::GetRecordsByStr(next->costRes)) records = std::move(*list);
        enough = Modules::Get<ResourceModule>()->CheckResEnough(records);
        for (const auto& entry : cardcfg::Split(next->attributes, ';')) {
            if (entry.empty()) continue;
            // Entries are filtered before the grid gets its count, so each index it renders has a
            // gain to bind. A bad one is logged and leaves no blank row.
            if (cardscreen::ParseGain(entry)) attributes.push_back(entry);
            else eng::log::error("t_pawn_break attributes entry is no \"type,value\": " + entry);
        }
    }
    // Must come after `records` is filled: setting the count can make the grid render, and the
    // listener from OnInit reads the vector by index. The same holds for `attributes` below.
    SetStarCount(w.cost, static_cast<int>(records.size()));
    if (auto confirm = w.comfirmBtn.lock()) confirm->set_gray(!enough);
    SetStarCount(w.attributes, static_cast<int>(attributes.size()));

    SetStarLabel(w.before_fight, std::to_string(hero->fightingWithoutGroup));
    // A power that cannot be computed leaves the rest of the dialog drawn.
    std::string after = kNoStarRow;
    try {
        if (next)
            after = zr_numtext::Float(static_cast<float>(hero->fightingWithoutGroup) +
                                      CardModelHelper::GetFightDeltaOnPawnStarChanged(*hero, t + 1));
    } catch (const std::exception& e) {
        eng::log::error(std::string("UpgradePawnStarDialog: no power after the advance: ") + e.what());
    }
    SetStarLabel(w.after_fight, after);
    SetStarCount(w.uitabs1, t);
    SetStarCount(w.uitabs2, t + 1);
}

void UpgradePawnStarDialog::OnClickUpgrade() {
    // `enough` is the answer of the last Refresh, not a new look at the player's resources.
    if (!enough || !hero) return;
    // The request may answer after the dialog is gone, so the callback holds it weakly and checks
    // again before hiding it.
    std::weak_ptr<UpgradePawnStarDialog> weak = std::static_pointer_cast<UpgradePawnStarDialog>(shared_from_this());
    try {
        // Paid once the advance went through: the dialog closes whether the
        // card's refresh reads or not, so its confirm is never live on the old star.
        auto close = [weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->Hide();
        };
        Modules::Get<CardModule>()->Request_UpgradePawnStar(hero->pcid, close, close);
    } catch (const eng::Exception& e) {
        // A request that throws is logged here and the dialog stays open.
        eng::log::error("UpgradePawnStarDialog: " + e.message());
    }
}

// ---------------------------------------------------------------- CardInfoUpstarInfoDiolagCtrl

CardInfoUpstarInfoDiolagCtrl::CardInfoUpstarInfoDiolagCtrl() = default;
CardInfoUpstarInfoDiolagCtrl::~CardInfoUpstarInfoDiolagCtrl() = default;

void CardInfoUpstarInfoDiolagCtrl::RegisterMembers(eng::rt::ClassBuilder<CardInfoUpstarInfoDiolagCtrl>& c) {
    using C = CardInfoUpstarInfoDiolagCtrl;
    // The strings are the names the members are registered under, odd spellings included. They do
    // not follow when a C++ member is renamed.
    c.field("SuccessPanleGO", &C::SuccessPanleGO);
    c.field("PreviewPanleGO", &C::PreviewPanleGO);
    c.field("UnlockPassSkillGO", &C::UnlockPassSkillGO);
    c.field("PassiveSkillDesGO", &C::PassiveSkillDesGO);
    c.field("BeforeSkillDesGO", &C::BeforeSkillDesGO);
    c.field("AfterSkillDesGO", &C::AfterSkillDesGO);
    c.field("UnlockSkillRawImage", &C::UnlockSkillRawImage);
    c.field("BeforeSkillImg", &C::BeforeSkillImg);
    c.field("AfrerSkillImg", &C::AfrerSkillImg);
    c.field("MaxkRawImage", &C::MaxkRawImage);
    c.field("SkillBgImg", &C::SkillBgImg);
    c.field("BeforeSkillBgImg", &C::BeforeSkillBgImg);
    c.field("AfterSkillBgImg", &C::AfterSkillBgImg);
    c.field("BeforeGromRateText", &C::BeforeGromRateText);
    c.field("AfterGromRateText", &C::AfterGromRateText);
    c.field("SuccessTitleText", &C::SuccessTitleText);
    c.field("PreviewTitleText", &C::PreviewTitleText);
    c.field("GrowRateTipsText", &C::GrowRateTipsText);
    c.field("UnlockTipsText", &C::UnlockTipsText);
    c.field("PlarticlEffectPlayCtrl", &C::PlarticlEffectPlayCtrl);
    c.method("OnClickClose", &C::OnClickClose);
}

std::shared_ptr<CardInfoUpstarInfoDiolagCtrl> CardInfoUpstarInfoDiolagCtrl::Show(
    std::shared_ptr<CardHeroModel> cardDetail, std::shared_ptr<CardGroupModel> inGroup, bool isPreview,
    std::function<void()> refeshAfterClose) {
    // When no dialog can be made the result is null and `refeshAfterClose` is not called, so a
    // caller that relies on it must check the result.
    auto dialog = LogicUtils::AddHotChild<CardInfoUpstarInfoDiolagCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (dialog) dialog->Init(std::move(cardDetail), std::move(inGroup), isPreview, std::move(refeshAfterClose));
    return dialog;
}

// The army attributes let the text be worked out for this card in its group; when none can be
// built, the text is made from the skill and its level alone. Dereferences `cardDetail`, so it may
// only run after Init has found a card.
std::string CardInfoUpstarInfoDiolagCtrl::SkillDesc(const SkillInfo& skill) const {
    auto army = CardArmyAttribute::CreateByCard(*cardDetail, inGroup.get(), CardFaction::Undefined);
    if (!army) return SkillHelper::ProcessSkillDesc(skill, skill.Lv);
    return SkillHelper::ProcessSkillDesc(skill, cardDetail.get(), *army, skill.Lv);
}

// One layout serves two moments. A preview runs before the star gain and compares star s with s +
// 1; a success message runs after it, when the card already has star s, and compares s - 1 with s.
void CardInfoUpstarInfoDiolagCtrl::Init(std::shared_ptr<CardHeroModel> card, std::shared_ptr<CardGroupModel> group,
                                        bool preview, std::function<void()> refeshAfterClose) {
    AutoDestoryWhenChange = false;
    _refeshAfterClose = std::move(refeshAfterClose);
    cardDetail = std::move(card);
    inGroup = std::move(group);
    isPreview = preview;
    EffectUtils::ShowBlurEffect(gameObject.get(), MaxkRawImage.get());
    if (SuccessTitleText) SuccessTitleText->text = LANG(kSuccessTitle);
    if (PreviewTitleText) PreviewTitleText->text = LANG(kPreviewTitle);
    if (GrowRateTipsText) GrowRateTipsText->text = LANG(kGrowRateTips);
    UIUtils::SetShown(PreviewPanleGO, isPreview);
    UIUtils::SetShown(SuccessPanleGO, !isPreview);
    // The titles and the panel choice need no card, but everything below dereferences it, the two
    // Show helpers included.
    if (!cardDetail) return;

    const int s = cardDetail->card_star;
    const int b = cardDetail->breakNum;
    // A preview at star 2 with breakNum 4 asks for the rate at (4, 2) and then at (0, 3). A
    // success at star 3 asks for (10, 2) and then (0, 3): the card's current breakNum is not used
    // for the star it has left.
    const float before = isPreview ? CardModelHelper::GetGrowRate(*cardDetail, b, s)
                                   : CardModelHelper::GetGrowRate(*cardDetail, 10, s - 1);
    const float after = CardModelHelper::GetGrowRate(*cardDetail, 0, isPreview ? s + 1 : s);
    if (BeforeGromRateText) BeforeGromRateText->text = zr_numtext::Decimals(before, 1, true);
    if (AfterGromRateText) AfterGromRateText->text = zr_numtext::Float(after);

    ShowUnlockedPassive(isPreview ? s + 1 : s);
    const int beforeStar = isPreview ? s : s - 1;
    const int afterStar = isPreview ? s + 1 : s;
    // Star 0 has no "before" skill to show, as in a preview at star 0 or a success at star 1; the
    // icon, frame and tip on that side are then left untouched.
    if (beforeStar != 0) ShowActiveSkill(beforeStar, BeforeSkillImg, BeforeSkillBgImg, BeforeSkillDesGO);
    ShowActiveSkill(afterStar, AfrerSkillImg, AfterSkillBgImg, AfterSkillDesGO);
}

// The unlock stars and UniversalPassiveSkillIdList are parallel lists: with stars {1, 3, 5}, star
// 3 matches index 1 and takes the second id. The first match decides and ends the search; without
// one the unlock block is hidden.
void CardInfoUpstarInfoDiolagCtrl::ShowUnlockedPassive(int star) {
    const auto& stars = cardDetail->UniversalPassiveSkillUnlockConfig();
    isUnlockSkill = false;
    for (size_t i = 0; i < stars.size(); ++i) {
        if (stars[i] != star) continue;
        isUnlockSkill = true;
        if (UnlockTipsText) UnlockTipsText->text = LANG(kUnlockTips);
        UIUtils::SetShown(UnlockPassSkillGO, true);
        // A preview only announces that a passive will unlock; the skill's icon, effect and tip
        // are filled for a success alone.
        if (isPreview) return;
        const auto& ids = cardDetail->UniversalPassiveSkillIdList;
        // The id list may be shorter than the star list, so the index is checked first. If the
        // skill is missing, the block stays visible with its tip text but without icon or click
        // tip.
        const auto* skill = i < ids.size() ? cardDetail->PassiveSkills->Find(ids[i]) : nullptr;
        if (!skill || !*skill || !(*skill)->skBase) {
            eng::log::error(fmt::format("card {} has no universal passive skill at {}", cardDetail->card_id, i));
            return;
        }
        std::weak_ptr<CardInfoUpstarInfoDiolagCtrl> weak =
            std::static_pointer_cast<CardInfoUpstarInfoDiolagCtrl>(shared_from_this());
        if (UnlockSkillRawImage)
            ZRResourcesHelper::LoadTextureToRawImage(
                UnlockSkillRawImage.get(), "SkillIcons/" + (*skill)->skBase->Img + ".jpg", [weak](auto&&...) {
                    // The effect is played from the load's callback, not straight after the
                    // request. By then the dialog may have been closed, hence the weak pointer and
                    // the second check.
                    auto self = weak.lock();
                    if (self && !IsNone(self) && self->PlarticlEffectPlayCtrl)
                        self->PlarticlEffectPlayCtrl->PlayByAllActive(kUnlockEffect);
                });
        if (SkillBgImg)
            CommonClickTipManager::inst().SetClickTip(SkillBgImg.get(), SkillDesc(**skill),
                                                      PassiveSkillDesGO ? &PassiveSkillDesGO->transform() : nullptr, 0,
                                                      eng::Text::Anchor::MiddleLeft, false);
        return;
    }
    UIUtils::SetShown(UnlockPassSkillGO, false);
}

// Fills one side of the comparison: frame, icon and a click tip with the skill text. The frame is
// set before the skill is looked up, so a star without an active skill still gets its frame.
void CardInfoUpstarInfoDiolagCtrl::ShowActiveSkill(int star, const eng::Ref<eng::RawImage>& icon,
                                                   const eng::Ref<eng::Image>& frame,
                                                   const eng::Ref<eng::SceneObject>& anchor) {
    if (frame)
        ZRResourcesHelper::LoadSpriteToImage(frame.get(), cardscreen::kCommonAtlas,
                                             "award_frame_" + std::to_string(((star + 5) % 6 + 6) % 6));
    auto skill = CardModelHelper::GetActiveSkillInfo(cardDetail->card_id, star);
    if (!skill || !skill->skBase) return;
    if (icon) ZRResourcesHelper::LoadTextureToRawImage(icon.get(), "SkillIcons/" + skill->skBase->Img + ".jpg");
    if (frame)
        CommonClickTipManager::inst().SetClickTip(frame.get(), SkillDesc(*skill), anchor ? &anchor->transform() : nullptr,
                                                  0, eng::Text::Anchor::MiddleLeft, true);
}

void CardInfoUpstarInfoDiolagCtrl::OnClickClose() {
    if (_refeshAfterClose) {
        // Runs a copy, so a callback that leads to `_refeshAfterClose` being replaced does not
        // destroy the function while it is executing. It is called while the dialog is still
        // shown, before the object is hidden and destroyed.
        auto action = _refeshAfterClose;
        action();
    }
    if (gameObject) {
        gameObject->set_active(false);
        eng::destroy(*gameObject);
    }
}
