/*
 * Draws a card's equipment slots with their stars and red points, decides whether the whole set
 * can still gain stars, can rise in rarity or is at its maximum, and sends the rarity request. The
 * bound card feeds SetupOperateType, whose result in _curOperate steers DoSwitchOperation and the
 * cost list in records, so that order has to hold. The same three refresh steps run again after a
 * rebirth and after a rarity rise. Grid and button callbacks keep only a weak handle to the page
 * and check it on entry, because replies and timers can outlive the page.
 */
#include "cards/screens/CardPropBtnEquipmentPageCtrl.h"

#include <fmt/format.h>

#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardHeroModelForm.h"
#include "cards/CardModule.h"
#include "cards/EquipStaticModel.h"
#include "cards/SkillInfo.h"
#include "cards/screens/CardDetailView.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/EquipmentPopups.h"
#include "cards/widgets/CardSkillItem.h"
#include "data/CardConfigText.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "player/AwardData.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "presentation/audio/AudioManager.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIDialog.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/effects/UIEffect.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UILabel.h"

// ---------------------------------------------------------------- records

void EquipmentData::Read(const std::vector<std::string>& list) {
    // Cell 0 is the rarity and cell 1 the star: a row of "3" and "2" gives rarity 3 and star 2.
    rarity = eng::cs::parse_int32(cardcfg::At(list, 0));
    star = eng::cs::parse_int32(cardcfg::At(list, 1));
}

// ---------------------------------------------------------------- slot item

EquipmentItemCtrl::EquipmentItemCtrl() = default;
EquipmentItemCtrl::~EquipmentItemCtrl() = default;

void EquipmentItemCtrl::RegisterMembers(eng::rt::ClassBuilder<EquipmentItemCtrl>& c) {
    c.field("fxCtrl", &EquipmentItemCtrl::fxCtrl);
    c.field("ArrowImg", &EquipmentItemCtrl::ArrowImg);
    c.field("EquipIcon", &EquipmentItemCtrl::EquipIcon);
    c.field("ImgRarityFrame", &EquipmentItemCtrl::ImgRarityFrame);
    c.field("StarsContainer", &EquipmentItemCtrl::StarsContainer);
    c.field("SelectedMark", &EquipmentItemCtrl::SelectedMark);
    c.field("RebirthEffect", &EquipmentItemCtrl::RebirthEffect);
    c.field("RedPoint", &EquipmentItemCtrl::RedPoint);
    // RenderEquipment passes its data as the first and sole Bind argument, which is parameter 0
    // here.
    UIParamAttribute::Mark(0, &EquipmentItemCtrl::_curData, "_curData");
}

void EquipmentItemCtrl::OnCreate() {
    UIButton::OnCreate();
    // Starting from an empty list keeps index i tied to star i + 1 even if creation runs again.
    Stars.clear();
    if (!gameObject) return;
    for (int i = 1; i <= 5; ++i) {
        auto* t = gameObject->transform().find("stars/star_" + std::to_string(i));
        // A star absent from the template still takes an entry, an empty one, so the later stars
        // keep their indexes; OnBind skips the empty ones.
        Stars.push_back(t ? eng::Ref<eng::SceneObject>(t->owner()) : eng::Ref<eng::SceneObject>());
    }
}

void EquipmentItemCtrl::OnBind() {
    if (!_curData) return;
    ZRResourcesHelper::LoadSpriteToImage(ImgRarityFrame.get(), "CommonAtlas",
                                         "award_frame_" + std::to_string(_curData->Rarity));
    ZRResourcesHelper::LoadSpriteToImage(EquipIcon.get(), "EquipMaterial", _curData->EquipImg);
    // Each star is set on or off, so a reused cell loses its old stars. With StarNumber 3, indexes
    // 0 to 2 light up (1, 2 and 3 are <= 3) and 3 and 4 go dark.
    for (size_t i = 0; i < Stars.size(); ++i)
        if (Stars[i]) Stars[i]->set_active(static_cast<int>(i) + 1 <= _curData->StarNumber);
}

void EquipmentItemCtrl::PlayWipesFX() {
    if (fxCtrl) fxCtrl->Play();
}

void EquipmentItemCtrl::ShowRebirthEffect() {
    if (!RebirthEffect) return;
    // Switching off first makes the next call a real change of state even when the effect is still
    // active from the previous play.
    RebirthEffect->set_active(false);
    RebirthEffect->set_active(true);
}

void EquipmentItemCtrl::ShowRebirthTip(bool active) { UIUtils::SetShown(ArrowImg, active); }

// ---------------------------------------------------------------- the page

CardPropBtnEquipmentPageCtrl::CardPropBtnEquipmentPageCtrl() = default;
CardPropBtnEquipmentPageCtrl::~CardPropBtnEquipmentPageCtrl() = default;

void CardPropBtnEquipmentPageCtrl::RegisterMembers(eng::rt::ClassBuilder<CardPropBtnEquipmentPageCtrl>& c) {
    c.field("UpgradeRaityFXCtrl", &CardPropBtnEquipmentPageCtrl::UpgradeRaityFXCtrl);
    // The indexes are the order of the page's bind arguments: the card first, then its group.
    UIParamAttribute::Mark(0, &CardPropBtnEquipmentPageCtrl::_cardDetail, "_cardDetail");
    UIParamAttribute::Mark(1, &CardPropBtnEquipmentPageCtrl::inGroup, "inGroup");
}

std::weak_ptr<CardPropBtnEquipmentPageCtrl> CardPropBtnEquipmentPageCtrl::Weak() {
    return std::static_pointer_cast<CardPropBtnEquipmentPageCtrl>(shared_from_this());
}

void CardPropBtnEquipmentPageCtrl::OnCreate() {
    // -1 means no slot was picked yet: no cell gets the selected mark and OnEquipRebirthCB plays
    // no wipe.
    changeIndex = -1;
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_CardPropBtnEquipmentPage::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        eng::log::error("CardPropBtnEquipmentPageCtrl: " + e.message());
        // With an empty wrapper no listener is attached and no table is loaded; OnBind and the
        // slot tap test for it before touching any control.
        _wrapper.reset();
        return;
    }
    auto& w = *_wrapper;
    auto alive = cardscreen::AliveOf(Weak());
    cardscreen::RenderItems<EquipmentItemCtrl>(w.equipments, [alive](int i, EquipmentItemCtrl& item) {
        if (auto self = alive()) self->RenderEquipment(i, item);
    });
    if (auto grid = w.equipments.lock())
        grid->onClick.AddListener([alive](int i, UIBase*) {
            if (auto self = alive()) self->OnClickEquipment(i);
        });
    if (auto button = w.UpdateRarityBtn.lock())
        button->onClick().add_listener([alive] {
            if (auto self = alive()) self->OnClickBtnUpdateRarity();
        });
    cardscreen::RenderItems<ResCostItem>(w.cost, [alive](int i, ResCostItem& item) {
        auto self = alive();
        // records is rebuilt on each refresh, so a cell index from an earlier, longer list must be
        // refused here.
        if (!self || i < 0 || i >= static_cast<int>(self->records.size())) return;
        cardscreen::BindCostItem(item, self->records[static_cast<size_t>(i)]);
    });
    cardscreen::RenderItems<CardSkillItem>(w.skills, [alive](int i, CardSkillItem& item) {
        auto self = alive();
        if (!self || !self->_cardDetail) return;
        bool locked = true;
        // The lock state is not needed for drawing; OnClickSkill asks for it again at the tap.
        item.Bind(cardscreen::SkillArgs(cardscreen::UniversalSlotSkill(*self->_cardDetail, i, locked)));
    });
    if (auto grid = w.skills.lock())
        grid->onClick.AddListener([alive](int i, UIBase* item) {
            if (auto self = alive()) self->OnClickSkill(i, item);
        });
    _equipRebirthConfigDic = LogicCache::GetEquipRebirthConfig();
    _equipUpdateRarityConfigDic = LogicCache::GetEquipUpdateRarityConfig();
}

void CardPropBtnEquipmentPageCtrl::OnBind() {
    if (!_cardDetail || !_wrapper) return;
    SetupOperateType();
    DoShowEquipmentItem();
    DoSwitchOperation();
    ShowPassiveSkills();
}

void CardPropBtnEquipmentPageCtrl::OnDispose() { equipmentItems.clear(); }

// A slot outside the card's star list is logged and counts as 0 stars, so its next step is looked
// up as star 1.
int CardPropBtnEquipmentPageCtrl::StarsOf(int slot) const {
    const auto& stars = _cardDetail->dicEquipsPosToStar;
    if (slot >= 0 && slot < static_cast<int>(stars.size())) return stars[static_cast<size_t>(slot)];
    eng::log::error(fmt::format("no star count of equipment slot {}", slot));
    return 0;
}

// Star steps come before the rarity step: one slot with a row for its next star is enough to
// choose Rebirth. With rarity 3 and 2 stars in slot 0 the key is "0,3,3". Only when no slot has
// such a row is the rarity table asked, here for "4", and without that row too the set is at Max.
// A table that failed to load counts as having no rows.
void CardPropBtnEquipmentPageCtrl::SetupOperateType() {
    const int rarity = _cardDetail->EquipRarity;
    // Here the slot index stands for the cost table's position.
    for (int i = 0; i < kSlots; ++i) {
        const std::string key = fmt::format("{},{},{}", i, rarity, StarsOf(i) + 1);
        if (_equipRebirthConfigDic && _equipRebirthConfigDic->ContainsKey(key)) {
            _curOperate = EquipmentOperate::Rebirth;
            return;
        }
    }
    if (_equipUpdateRarityConfigDic && _equipUpdateRarityConfigDic->ContainsKey(std::to_string(rarity + 1)))
        _curOperate = EquipmentOperate::UpgradeRarity;
    else
        _curOperate = EquipmentOperate::Max;
}

// The cell list is emptied before the grid is filled again, since RenderEquipment puts the new
// cells into it. The 15 is fixed text, not worked out from kSlots and kMaxStar, so a change to
// either needs a change here.
void CardPropBtnEquipmentPageCtrl::DoShowEquipmentItem() {
    equipmentItems.clear();
    auto& w = *_wrapper;
    cardscreen::SetGridCount(w.equipments, kSlots);
    int total = 0;
    for (int i = 0; i < kSlots; ++i) total += StarsOf(i);
    if (auto progress = w.progress.lock()) progress->set_content(fmt::format("{0}/15", total));
}

void CardPropBtnEquipmentPageCtrl::RenderEquipment(int i, EquipmentItemCtrl& item) {
    if (!_cardDetail || i < 0 || i >= kSlots) return;
    const auto& equips = *_cardDetail->Equips;
    if (i >= static_cast<int>(equips.size()) || !equips[static_cast<size_t>(i)]) {
        eng::log::error(fmt::format("{} wears no piece in equipment slot {}", _cardDetail->pcid, i));
        return;
    }
    const EquipStaticModel& piece = *equips[static_cast<size_t>(i)];
    const int stars = StarsOf(i);
    // The stars come from the card's per-slot list and the rarity from the card, while the piece
    // itself supplies only the picture.
    auto data = std::make_shared<EquipmentItemData>(EquipmentItemData{piece.Img, stars, _cardDetail->EquipRarity});
    item.Bind(eng::rt::Args{eng::rt::Any::boxed(data, eng::rt::type_of<EquipmentItemData>())});
    if (auto* rect = item.rectTransform()) rect->set_anchored_position(positions[static_cast<size_t>(i)]);
    UIUtils::SetShown(item.SelectedMark, i == changeIndex);
    // Here the piece's type stands for the cost table's position.
    const auto row = cardscreen::EquipUpstartRow(static_cast<int>(piece.EquipType), static_cast<int>(piece.Rarity),
                                                 stars < kMaxStar ? stars + 1 : kMaxStar);
    auto resources = Modules::Get<ResourceModule>();
    // The point shows when the next star's cost is covered: at 1 star the row for star 2 is asked.
    // At kMaxStar the lookup stays on the last row, and the star test here keeps the point off.
    UIUtils::SetShown(item.RedPoint,
                      stars < kMaxStar && row && resources && resources->CheckResourceEnough(row->costResource));
    auto self = std::static_pointer_cast<EquipmentItemCtrl>(item.shared_from_this());
    // Cells may be drawn in any order: if slot 3 comes first the list grows to four entries, the
    // first three empty until their turn.
    if (static_cast<int>(equipmentItems.size()) <= i) equipmentItems.resize(static_cast<size_t>(i) + 1);
    equipmentItems[static_cast<size_t>(i)] = self;
}

void CardPropBtnEquipmentPageCtrl::DoSwitchOperation() {
    auto& w = *_wrapper;
    const bool max = _curOperate == EquipmentOperate::Max;
    UIUtils::SetShown(w.GO_MaxContainer, max);
    UIUtils::SetShown(w.GO_UpdateRarityContainer, !max);
    auto button = w.UpdateRarityBtn.lock();
    if (button && button->gameObject) button->gameObject->set_active(!max);
    // The grey look only: a tap still sends, the server decides.
    if (button) button->set_gray(_curOperate != EquipmentOperate::UpgradeRarity);
    // Runs last because for the top rarity it overrides the button and the maximum container set
    // above.
    GetUpdateRarityCostInfo();
}

// Lists the price of the next rarity in records. The list stays empty at Max, without a table row,
// for kTopRarity, or when the cost text gives no triples.
void CardPropBtnEquipmentPageCtrl::GetUpdateRarityCostInfo() {
    records.clear();
    auto& w = *_wrapper;
    const int next = _cardDetail->EquipRarity + 1;
    const std::string* cost = _equipUpdateRarityConfigDic ? _equipUpdateRarityConfigDic->Find(std::to_string(next))
                                                          : nullptr;
    if (_curOperate != EquipmentOperate::Max && cost) {
        // The step to kTopRarity is not offered even though the table has a row for it: the button
        // goes and the maximum container appears, with no cost listed.
        if (next == kTopRarity) {
            if (auto button = w.UpdateRarityBtn.lock(); button && button->gameObject) button->gameObject->set_active(false);
            UIUtils::SetShown(w.GO_MaxContainer, true);
        } else if (auto triples = ResRecord::GetRecordsByStr(*cost)) {
            // Each triple goes through AwardData and back into a record; one that AwardData does
            // not accept is left out of the list.
            for (const ResRecord& r : *triples)
                if (auto award = AwardData::InitParse(static_cast<ResourceType>(r.type), r.id, r.count, -1))
                    records.push_back(award->ToRescord());
        }
    }
    // Also reached with an empty list, so the cost cells of an earlier state disappear.
    cardscreen::SetGridCount(w.cost, static_cast<int>(records.size()));
}

void CardPropBtnEquipmentPageCtrl::ShowPassiveSkills() {
    cardscreen::SetGridCount(_wrapper->skills,
                             static_cast<int>(_cardDetail->UniversalPassiveSkillUnlockConfig().size()));
}

void CardPropBtnEquipmentPageCtrl::OnClickEquipment(int i) {
    if (!_cardDetail || !_wrapper || i < 0 || i >= kSlots) return;
    const auto& equips = *_cardDetail->Equips;
    if (i >= static_cast<int>(equips.size())) {
        eng::log::error(fmt::format("{} wears no piece in equipment slot {}", _cardDetail->pcid, i));
        return;
    }
    // Set before the popup opens, because both the redraw below and OnEquipRebirthCB read it to
    // find the slot.
    changeIndex = i;
    auto alive = cardscreen::AliveOf(Weak());
    auto panel = EquipmentRebirthCtrl::Show(
        i, _cardDetail, equips[static_cast<size_t>(i)],
        [alive] {
            if (auto self = alive()) self->OnEquipRebirthCB();
        },
        weak_from_this());
    if (panel) {
        UIUtils::ShowPopup(panel, kPanelAt);
        Hot<UIGrid> grid = _wrapper->equipments;
        panel->onDispose.AddListener([alive, grid, i] {
            auto g = grid.lock();
            // The selection is dropped only if it still belongs to this popup's slot. If slot 1's
            // popup closes after slot 2 was tapped, the index is 2 and stays.
            if (alive() && g && !IsNone(g) && g->selectedIndex() == i) g->SetSelectedIndex(-1);
        });
    }
    // The count is unchanged; setting it again redraws the cells so the selected mark moves to the
    // tapped slot.
    cardscreen::SetGridCount(_wrapper->equipments, kSlots);
}

// A new star can be the last one of the set, so the operation is worked out again before the
// redraw. The wipe comes last because the redraw replaces the entries of equipmentItems.
void CardPropBtnEquipmentPageCtrl::OnEquipRebirthCB() {
    if (!_cardDetail || !_wrapper) return;
    SetupOperateType();
    DoShowEquipmentItem();
    DoSwitchOperation();
    if (changeIndex >= 0 && changeIndex < static_cast<int>(equipmentItems.size()))
        if (auto item = equipmentItems[static_cast<size_t>(changeIndex)].lock(); item && !IsNone(item))
            item->PlayWipesFX();
}

void CardPropBtnEquipmentPageCtrl::OnClickBtnUpdateRarity() {
    if (!_cardDetail) return;
    // A second tap would raise the set and take the cost twice.
    if (_rarityInFlight) {
        eng::log::warning("the equipment rarity rise is still waiting for its answer; the tap is ignored");
        return;
    }
    // Taken before sending, as the result popup needs the rarity from before the rise.
    const int rarity = _cardDetail->EquipRarity;
    // Copies, so the old values outlive the card's refresh.
    EquipmentRarityCtrl::Equips old;
    // An empty slot is kept as a null entry so that old and new pieces line up by index.
    for (const auto& piece : *_cardDetail->Equips)
        old.push_back(piece ? std::make_shared<const EquipStaticModel>(*piece) : nullptr);
    auto cards = Modules::Get<CardModule>();
    if (!cards) {
        eng::log::error("CardPropBtnEquipmentPageCtrl: no card module, nothing sent");
        return;
    }
    auto alive = cardscreen::AliveOf(Weak());
    // Raised only after the module check, whose early return would otherwise leave it set, and
    // before the send, so an answer arriving during the call can still clear it.
    _rarityInFlight = true;
    cards->Request_UpgradeEquipmentGrade(_cardDetail->pcid, [alive, old, rarity] {
        auto self = alive();
        if (!self) return;
        self->_rarityInFlight = false;
        if (self->UpgradeRaityFXCtrl) self->UpgradeRaityFXCtrl->PlayOnce(kRarityEffect, {});
        AudioManager::PlayClip(kSound);
        // The flag is already down while the result waits for kResultDelay, so another rise can be
        // answered in that time. Cancelling the earlier timer leaves one result popup, that of the
        // latest rise.
        ZRTimer::Cancel(self->_resultTimer);
        self->_resultTimer = ZRTimer::Delay(
            kResultDelay,
            [alive, old, rarity] {
                // The page may have closed during the delay, so the handle is checked a second
                // time.
                auto page = alive();
                if (!page || !page->_cardDetail) return;
                // The card's pieces are read now rather than at the send, which sets the refreshed
                // values against the copies in old.
                EquipmentRarityCtrl::Show(old, *page->_cardDetail->Equips, rarity);
                if (!page->_wrapper) return;
                // The page is redrawn only after the delay, together with the popup, so the old
                // look stays under the effect until then.
                page->SetupOperateType();
                page->DoShowEquipmentItem();
                page->DoSwitchOperation();
            },
            false, self.get());
    }, [alive] {
        // Without this reset the page would ignore further taps on the button for as long as it
        // lives.
        if (auto self = alive()) self->_rarityInFlight = false;
    });
}

void CardPropBtnEquipmentPageCtrl::OnClickSkill(int i, UIBase* item) {
    if (!_cardDetail) return;
    bool locked = true;
    // Called for the lock state alone. Since locked starts as true, a slot for which the call
    // leaves it untouched is treated as locked.
    cardscreen::UniversalSlotSkill(*_cardDetail, i, locked);
    if (locked) {
        cardscreen::ShowLockedSlotTip(i, item);
        return;
    }
    auto dialog = CardDetailView::UpgradeEquipmentRarityDialog();
    if (!dialog || IsNone(dialog)) {
        eng::log::error("CardPropBtnEquipmentPageCtrl: no skill slot dialog");
        return;
    }
    // The dialog receives the card first and the slot index second.
    eng::rt::Args args{eng::rt::Any::boxed(_cardDetail, eng::rt::type_of<CardHeroModel>()), i};
    UIUtils::ShowBlur(dialog, &args);
}
