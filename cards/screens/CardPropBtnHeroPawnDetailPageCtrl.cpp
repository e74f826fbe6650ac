/*
 * Runs the pawn side of the card screens: a page that shows a hero's pawn and levels it up, and a
 * small pawn head icon that other screens can place. OnCreate wires the page's listeners once, and
 * they read the page's fields whenever they fire; OnBind then fills those fields from the hero's
 * pawn and sets the grid counts. ShowCost turns the pawn's level and star into the button's state,
 * and OnClickUpgrade and OnUpGradePress act on the flags it leaves, so it must run first. Both end
 * in SendLevel, which sends the request. The icon is independent of the page: Show creates it,
 * Init collects its star images and RefreshUI paints it.
 */
#include "cards/screens/CardPropBtnHeroPawnDetailPageCtrl.h"

#include <fmt/format.h>

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/CardDetailView.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "data/CardConfigText.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/ResourceModule.h"
#include "presentation/audio/AudioManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {

using cardscreen::AliveOf;
using cardscreen::RenderItems;
using cardscreen::SetGridCount;

// The icon template is searched for Star1 up to this number, so it also caps how many stars can
// light.
constexpr int kStarCount = 5;

// A missing row and a missing column both read as empty text, so callers need no check of their
// own when the pawn's map row was not found.
std::string Cell(const ZRSqliteRowPtr& row, const char* column) {
    const std::string* cell = row ? row->Find(column) : nullptr;
    return cell ? *cell : std::string();
}

// Grid entries can be null, and Show may yield no popup; either way the click does nothing.
void ShowDescription(const std::shared_ptr<SkillInfo>& skill) {
    if (!skill) return;
    if (auto popup = CardDetailSkillDescDiolagCtrl::Show(skill)) UIUtils::ShowPopup(popup, CardUpgradePageBase::kSkillPopupAt);
}

}  // namespace

// ---------------------------------------------------------------- pawn page

CardPropBtnHeroPawnDetailPageCtrl::CardPropBtnHeroPawnDetailPageCtrl() = default;
CardPropBtnHeroPawnDetailPageCtrl::~CardPropBtnHeroPawnDetailPageCtrl() = default;

void CardPropBtnHeroPawnDetailPageCtrl::RegisterMembers(eng::rt::ClassBuilder<CardPropBtnHeroPawnDetailPageCtrl>& c) {
    (void)c;
    // OnBind takes the pawn from _hero and stops without one, so the hero has to stay at position
    // 0 of the page's parameters.
    UIParamAttribute::Mark(0, &CardPropBtnHeroPawnDetailPageCtrl::_hero, "_hero");
    UIParamAttribute::Mark(1, &CardPropBtnHeroPawnDetailPageCtrl::_group, "_group");
}

// shared_from_this needs an owning shared_ptr, so this cannot be called from the constructor;
// OnCreate is its first use.
std::weak_ptr<CardPropBtnHeroPawnDetailPageCtrl> CardPropBtnHeroPawnDetailPageCtrl::Weak() {
    return std::static_pointer_cast<CardPropBtnHeroPawnDetailPageCtrl>(shared_from_this());
}

// Binds the template, reads the level cap and adds every listener. When the template does not
// bind, _wrapper stays empty and no listener is added, which is why the listeners can use _wrapper
// without a test while OnBind has to check it.
void CardPropBtnHeroPawnDetailPageCtrl::OnCreate() {
    counter = 0;
    corpsSkills.clear();
    passiveSkills.clear();
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardPropBtnPawnDetailPage::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardPropBtnHeroPawnDetailPageCtrl: " + e.message());
        _wrapper.reset();
        return;
    }
    auto cards = Modules::Get<CardModule>();
    const auto& grows = cards ? cards->cache_t_pawn_grow() : nullptr;
    // The cap is the level of the table's last row, so it depends on the row order. Without rows
    // MAX_LEVEL keeps the value it had.
    if (grows && grows->Length() > 0) MAX_LEVEL = grows->Get(grows->Length() - 1)->level;
    else eng::log::error("CardPropBtnHeroPawnDetailPageCtrl: t_pawn_grow has no rows");

    auto& w = *_wrapper;
    // The listeners hold the page weakly, so a widget that outlives it does nothing, and the page
    // does not keep itself alive through its own widgets.
    auto alive = AliveOf(Weak());
    WireUpgrade(w.upgradeBtn, w.costs);
    RenderItems<CardAttributeItem>(w.attributes, [alive](int i, CardAttributeItem& item) {
        auto self = alive();
        if (!self || !self->_pawn) return;
        // Item 0 is Hp and any other index Strength; OnBind asks for two items, so each appears
        // once.
        const int id = static_cast<int>(i == 0 ? CardAttribute::Hp : CardAttribute::Strength);
        item.Bind(eng::rt::Args{self->_pawn->GetAttributeValue(id), id});
    });
    RenderItems<CardSkillItem>(w.skills, [alive](int i, CardSkillItem& item) {
        auto self = alive();
        if (!self || i < 0 || i >= static_cast<int>(self->corpsSkills.size())) return;
        // Two empty arguments show the lock: a bind refuses a single empty one.
        if (self->CorpsLocked(static_cast<size_t>(i))) item.Bind(eng::rt::Args{eng::rt::Any(), eng::rt::Any()});
        else item.Bind(cardscreen::SkillArgs(self->corpsSkills[static_cast<size_t>(i)]));
    });
    RenderItems<CardSkillItem>(w.passiveSkills, [alive](int i, CardSkillItem& item) {
        auto self = alive();
        if (!self || i < 0 || i >= static_cast<int>(self->passiveSkills.size())) return;
        const auto& skill = self->passiveSkills[static_cast<size_t>(i)];
        // Same two empty arguments as for the corps skills: an entry shows the lock until the pawn
        // has the skill.
        if (!skill || self->StarSkillLocked(*skill)) item.Bind(eng::rt::Args{eng::rt::Any(), eng::rt::Any()});
        else item.Bind(cardscreen::SkillArgs(skill));
    });
    // Locked skills open their description too.
    if (auto grid = w.skills.lock())
        grid->onClick.AddListener([alive](int i, UIBase*) {
            auto self = alive();
            if (self && i >= 0 && i < static_cast<int>(self->corpsSkills.size()))
                ShowDescription(self->corpsSkills[static_cast<size_t>(i)]);
        });
    if (auto grid = w.passiveSkills.lock())
        grid->onClick.AddListener([alive](int i, UIBase*) {
            auto self = alive();
            if (self && i >= 0 && i < static_cast<int>(self->passiveSkills.size()))
                ShowDescription(self->passiveSkills[static_cast<size_t>(i)]);
        });
    if (auto button = w.infoBtn.lock())
        button->onClick().add_listener([alive] {
            // _pawn is read at the click, so the popup opens for the pawn bound last and not for
            // the one present when the listener was added.
            if (auto self = alive(); self && self->_pawn) CardPropDetailGroupPageCtrl::Open(self->_pawn, CardUpgradePageBase::kDetailPopupAt);
        });
    if (auto button = w.pawnJobBtn.lock())
        button->onClick().add_listener([alive] {
            auto self = alive();
            auto b = self ? self->_wrapper->pawnJobBtn.lock() : nullptr;
            if (b && b->gameObject)
                CommonClickTipManager::inst().ShowTip(Cell(self->info_t_card_pawn_mem_map, "pawn_des"),
                                                      &b->gameObject->transform(), 0, eng::Text::Anchor::MiddleLeft,
                                                      true);
        });
}

// Looks up the three config rows of the current pawn. They are cleared first, so a failed lookup
// leaves null instead of the previous pawn's row; Cell and ShowCost both cope with null.
void CardPropBtnHeroPawnDetailPageCtrl::ReadRows() {
    info_t_card_pawn_mem_map = nullptr;
    info_t_pawn_grow = nullptr;
    info_t_pawn_break = nullptr;
    if (!_pawn) return;
    const CardPawnModel& pawn = *_pawn;
    info_t_card_pawn_mem_map = ZRSqlite::inst().CacheQueryOne("t_card_pawn_mem_map", "id_mem_map", std::to_string(pawn.pawn_id));
    auto cards = Modules::Get<CardModule>();
    if (!cards) return;
    // The grow table keeps its pawn id as text and the break table as a number, hence the two
    // forms of the same id.
    const std::string pawnId = std::to_string(pawn.pawn_id);
    if (const auto& grows = cards->cache_t_pawn_grow())
        info_t_pawn_grow = grows->Find(
            [&](const config_t_pawn_grow& r) { return r.pawnId == pawnId && r.level == pawn.pawn_level; });
    if (const auto& breaks = cards->cache_t_pawn_break())
        info_t_pawn_break = breaks->Find(
            [&](const config_t_pawn_break& r) { return r.pawnType == pawn.pawn_id && r.starNum == pawn.star_num; });
}

// Rebuilds the skill list and the unlock stars from two comma-separated columns of the map row.
// ReadRows must have run for this pawn. An id without a config row is logged and skipped, so the
// remaining skills still show.
void CardPropBtnHeroPawnDetailPageCtrl::BuildCorpsSkills() {
    corpsSkills.clear();
    const auto ids = cardcfg::Split(Cell(info_t_card_pawn_mem_map, "corps_skill_mem_map"), ',');
    unlocks = cardcfg::Split(Cell(info_t_card_pawn_mem_map, "corps_skill_unlock_config"), ',');
    const auto config = LogicCache::GetSkillCorpsConfig();
    for (const auto& id : ids) {
        const auto* row = config ? config->Find(id) : nullptr;
        if (!row || !*row) {
            eng::log::error("t_skill_corps_mem_map has no row " + id);
            continue;
        }
        corpsSkills.push_back(SkillInfo::InitSkill(std::make_shared<const SkillBase>(**row, SkType::Corps), 1));
    }
}

// The unlock entry is the lowest star that opens the skill: with entry "3" a pawn at star 2 is
// locked (2 < 3) and one at star 3 is open.
bool CardPropBtnHeroPawnDetailPageCtrl::CorpsLocked(size_t i) const {
    // A skill without a readable unlock star stays locked.
    if (!_pawn || i >= unlocks.size()) return true;
    try {
        return _pawn->star_num < eng::cs::parse_int32(unlocks[i]);
    } catch (const std::exception&) {
        return true;
    }
}

// The page lists what the pawn's stars can unlock, while PassiveSkills holds what it has; a listed
// skill that is absent there is locked. A pawn without that map has them all locked.
bool CardPropBtnHeroPawnDetailPageCtrl::StarSkillLocked(const SkillInfo& skill) const {
    return !_pawn || !_pawn->PassiveSkills || !_pawn->PassiveSkills->Find(skill.ID);
}

// Refills the page for the hero's current pawn. The order matters: the rows come first, since the
// limit, skills, cost, picture and job button read them; each list is filled before its grid count
// is set, since the item renderers index into it; and limit is set before ShowCost, which branches
// on it.
void CardPropBtnHeroPawnDetailPageCtrl::OnBind() {
    if (!_hero || !_wrapper) return;
    _pawn = _hero->cardPawn;
    if (!_pawn) {
        eng::log::error("CardPropBtnHeroPawnDetailPageCtrl: no pawn on " + _hero->pcid);
        return;
    }
    ReadRows();
    const CardPawnModel& pawn = *_pawn;
    auto& w = *_wrapper;
    // True when the pawn has reached its star's level cap but not the overall one. With
    // levelUpLimit 20 and MAX_LEVEL 100, level 20 gives true and level 19 false; at level 100 it
    // is false even if the star's cap is 100, so the page shows the maximum and not a star step. A
    // missing break row also gives false.
    limit = info_t_pawn_break && pawn.pawn_level == info_t_pawn_break->levelUpLimit && pawn.pawn_level != MAX_LEVEL;
    if (auto item = w.CardLevelItem.lock()) item->set_title(std::to_string(pawn.pawn_level));
    SetGridCount(w.attributes, 2);
    BuildCorpsSkills();
    SetGridCount(w.skills, static_cast<int>(corpsSkills.size()));
    // Only skills whose base is flagged ShowForUI are listed, locked ones included; the item
    // renderer decides which of them show the lock.
    passiveSkills.clear();
    if (pawn.StarUnlockConfigSkills)
        for (const auto& [id, skill] : *pawn.StarUnlockConfigSkills)
            if (skill && skill->skBase && skill->skBase->ShowForUI) passiveSkills.push_back(skill);
    SetGridCount(w.passiveSkills, static_cast<int>(passiveSkills.size()));
    ShowCost();
    SetGridCount(w.stars, pawn.star_num);
    // Joined as text: a face id is no file path.
    ZRResourcesHelper::LoadTextureToRawImage(w.RawImage_pawn.get(),
                                             "PawnImg/" + Cell(info_t_card_pawn_mem_map, "face_id") + ".png");
    if (auto b = w.pawnJobBtn.lock()) {
        b->set_title(Cell(info_t_card_pawn_mem_map, "pawn_name"));
        b->set_icon("CardDetailSceneAtlas/" + Cell(info_t_card_pawn_mem_map, "pawn_type_img"));
    }
}

// Chooses between four states: top level (no button), star step, level step, and no step because
// config rows are missing. Needs _wrapper, _pawn, the rows and limit from OnBind.
void CardPropBtnHeroPawnDetailPageCtrl::ShowCost() {
    auto& w = *_wrapper;
    const CardPawnModel& pawn = *_pawn;
    auto button = w.upgradeBtn.lock();
    const bool atMax = pawn.pawn_level == MAX_LEVEL;
    if (button) cardscreen::SetButtonTitle(*button, LANG(limit ? kStarTitle : kUpgradeTitle));
    if (w.GO_max) w.GO_max->set_active(atMax);
    auto showButton = [&](bool shown) {
        if (button && button->gameObject) button->gameObject->set_active(shown);
    };
    showButton(!atMax);
    // Cleared before the first return, so at the top level neither a click nor a hold left over
    // from an earlier bind can send a request.
    _canStep = false;
    if (atMax) return;
    auto showCosts = [&](bool shown) {
        if (auto g = w.costs.lock(); g && g->gameObject) g->gameObject->set_active(shown);
    };
    if (limit) {
        auto cards = Modules::Get<CardModule>();
        // The price of a star step stands in the row of the star to be reached: a pawn at star 2
        // shows the cost of the row with starNum 3.
        const auto& breaks = cards ? cards->cache_t_pawn_break() : nullptr;
        auto next = breaks ? breaks->Find([&](const config_t_pawn_break& r) {
            return r.pawnType == pawn.pawn_id && r.starNum == pawn.star_num + 1;
        })
                           : nullptr;
        // At the limit a click opens the star dialog whatever the player owns, so a grey state
        // from an earlier level step has to be undone.
        if (button) button->set_gray(false);
        _canStep = true;
        if (!next) {
            eng::log::error("info_t_pawn_break表和t_pawn_grow最大等级不一致！");
            return;
        }
        records = ResRecord::GetRecordsByStr(next->costRes).value_or(std::vector<ResRecord>{});
        showCosts(true);
        SetGridCount(w.costs, static_cast<int>(records.size()));
        return;
    }
    // Without the rows of its level or star the step cannot be offered.
    if (!info_t_pawn_grow || !info_t_pawn_break) {
        eng::log::error(fmt::format("pawn {} has no t_pawn_grow row for level {} or t_pawn_break row for star {}",
                                    pawn.pawn_id, pawn.pawn_level, pawn.star_num));
        // With the cost emptied, the button hidden and _canStep still false, nothing of the
        // previous pawn's step stays usable.
        records.clear();
        showButton(false);
        showCosts(false);
        return;
    }
    // A cost text that yields no records counts as an empty list, and the cost grid then shows no
    // items.
    records = ResRecord::GetRecordsByStr(info_t_pawn_grow->cost).value_or(std::vector<ResRecord>{});
    auto resources = Modules::Get<ResourceModule>();
    enough = resources && resources->CheckResEnough(records);
    // Stays true even when the player is short, because OnClickUpgrade must get past its first
    // guard to say so. A hold checks enough itself.
    _canStep = true;
    if (button) button->set_gray(!enough);
    showCosts(true);
    SetGridCount(w.costs, static_cast<int>(records.size()));
}

// A non-null result means the upgrade is still locked, and its UnlockTips tells the player why;
// null lets the step go on.
FunctionUnlockConfigDataPtr CardPropBtnHeroPawnDetailPageCtrl::UpgradeLock() {
    return FunctionUnlockManager::Instance().CheckFunctionUnlockItemUnlock(UnlockContentType::PawnUpgrade, "");
}

void CardPropBtnHeroPawnDetailPageCtrl::PlayLights() {
    if (!_wrapper) return;
    cardscreen::PlayLight(_wrapper->GO_Image);
    cardscreen::PlayLight(_wrapper->GO_light2);
    cardscreen::PlayLight(_wrapper->GO_light3);
    AudioManager::PlayClip(kUpgradeSound);
}

// Asks for one level more. Callers have already checked the lock, the limit and the cost; nothing
// is tested again here. The callbacks hold the page weakly because it may close before the answer
// comes.
void CardPropBtnHeroPawnDetailPageCtrl::SendLevel(bool holding) {
    auto alive = AliveOf(Weak());
    // Set before the request goes out, so that an answer arriving at once can clear it and not be
    // overwritten. Clicks leave wait alone, so a click's answer does not release a hold in flight.
    if (holding) wait = true;
    Modules::Get<CardModule>()->Request_UpgradePawnLevel(
        _hero->pcid, 1,
        [alive, holding] {
            if (auto self = alive()) {
                if (holding) self->wait = false;
                self->PlayLights();
            }
        },
        // A failed hold request releases the hold, as on the hero page.
        [alive, holding] {
            if (auto self = alive(); self && holding) self->wait = false;
        });
}

// The checks run from the broadest refusal down: no step at all, function locked, star limit, then
// cost. The first three return before CountClick, so only level-up clicks count toward the press
// tip, including those the player cannot pay for.
void CardPropBtnHeroPawnDetailPageCtrl::OnClickUpgrade() {
    if (!_hero || !_pawn || !_canStep) return;
    if (auto lock = UpgradeLock()) {
        AlertManager::ShowMini(lock->UnlockTips(), kToastTime);
        return;
    }
    if (limit) {
        if (auto dialog = CardDetailView::UpgradePawnStarDialog()) {
            // ShowBlur takes the arguments by address, so they need a named local that lives
            // through the call.
            const auto args = cardscreen::HeroArgs(_hero);
            UIUtils::ShowBlur(dialog, &args);
        }
        return;
    }
    if (enough) SendLevel(false);
    else AlertManager::ShowMini(LANG(kShortText), kToastTime);
    CountClick();
}

// Applies the same conditions as a click but refuses silently, leaving messages and the star
// dialog to clicks. While wait is set further calls return, so one held request is in flight at a
// time and the next level waits for the answer.
void CardPropBtnHeroPawnDetailPageCtrl::OnUpGradePress(float) {
    if (!_hero || !_pawn || !_canStep || wait) return;
    if (UpgradeLock() || limit || !enough) return;
    SendLevel(true);
}

// ---------------------------------------------------------------- pawn head icon

void PawnInfoHeadIconCtrl::RegisterMembers(eng::rt::ClassBuilder<PawnInfoHeadIconCtrl>& c) {
    c.field("PawnHeadRawImg", &PawnInfoHeadIconCtrl::PawnHeadRawImg);
    c.field("PawnRarityBgImg", &PawnInfoHeadIconCtrl::PawnRarityBgImg);
    c.field("PawnRarityFrameBgImg", &PawnInfoHeadIconCtrl::PawnRarityFrameBgImg);
    c.field("CommondNumText", &PawnInfoHeadIconCtrl::CommondNumText);
}

// Creates the icon under parent and gives it the parent's size, or a default size when the parent
// has no layout rect. Returns none when the template cannot be added.
std::shared_ptr<PawnInfoHeadIconCtrl> PawnInfoHeadIconCtrl::Show(eng::Transform* parent,
                                                                 const std::shared_ptr<CardPawnModel>& pawn,
                                                                 int commondNum) {
    auto icon = LogicUtils::AddHotChild<PawnInfoHeadIconCtrl>(parent, kPath);
    if (!icon) return nullptr;
    const auto* rect = parent ? eng::LayoutRect::of(parent->owner()) : nullptr;
    const eng::Vec2 size = rect ? rect->rect().size() : eng::Vec2{};
    icon->Init(pawn, size.x, size.y, commondNum);
    return icon;
}

// Must run before RefreshUI can show stars, since it collects their images. The list is cleared
// first, so a second Init does not append five more.
void PawnInfoHeadIconCtrl::Init(const std::shared_ptr<CardPawnModel>& pawn, float width, float height,
                                int commondNum) {
    StarImgArray.clear();
    if (gameObject)
        for (int i = 1; i <= kStarCount; ++i) {
            auto* t = gameObject->transform().find("PawnClassFrameImg/StarList/Star" + std::to_string(i));
            auto* image = t ? t->owner().get<eng::Image>() : nullptr;
            // A star missing from the template still takes its place as an empty ref, so index i
            // stays star i + 1: without Star3, slot 2 is empty and Star4 remains in slot 3.
            StarImgArray.push_back(image ? eng::Ref<eng::Image>(image) : eng::Ref<eng::Image>());
        }
    pawnDetail = pawn;
    if (auto* rect = gameObject ? eng::LayoutRect::of(*gameObject) : nullptr) rect->set_size_delta({width, height});
    RefreshUI(pawn, commondNum);
}

// Repaints the picture, the quality backgrounds and the stars, and can be called again after Init.
// A null pawn hides the number and leaves the rest as it was.
void PawnInfoHeadIconCtrl::RefreshUI(const std::shared_ptr<CardPawnModel>& pawn, int) {
    // The number is not shown.
    if (CommondNumText) CommondNumText->owner().set_active(false);
    if (!pawn) return;
    ZRResourcesHelper::LoadTextureToRawImage(PawnHeadRawImg.get(), "PawnImg/" + pawn->img + ".png");
    const std::string quality = std::to_string(pawn->quality_num);
    ZRResourcesHelper::LoadSpriteToImage(PawnRarityBgImg.get(), "CardAtlas", "Equipment_bg_" + quality);
    ZRResourcesHelper::LoadSpriteToImage(PawnRarityFrameBgImg.get(), "CommonAtlas", "award_frame_" + quality);
    // Star i + 1 shows once star_num reaches it: at 3, indices 0 to 2 are on and 3 and 4 off. Each
    // image is set either way, so a repaint with fewer stars turns the surplus off.
    for (size_t i = 0; i < StarImgArray.size(); ++i)
        if (StarImgArray[i]) StarImgArray[i]->owner().set_active(pawn->star_num >= static_cast<int>(i) + 1);
}
