/*
 * Draws a single skill slot and builds a card's hero or pawn skill lists out of such slots. Init
 * stores what the slot stands for and then draws a camp skill, a skill or an empty slot. OnClick
 * hands the click to the caller's callback if there is one, and otherwise opens the camp popup or
 * the skill popup. CardSkillItemGroupCtrl clears both containers on every bind, then sorts the
 * skills into them and creates new items, so a bind does not reuse the slots of the card before.
 */
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"

#include <set>
#include <utility>

#include "data/CampSkill.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardHeroModelForm.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "cards/widgets/CampSkillViews.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardScreenArt.h"
#include "cards/widgets/CardSkillItem.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIUtils.h"

using cardscreen::kCommonAtlas;
using cardscreen::kDetailAtlas;

// ---------------------------------------------------------------- CardDetailSkillInfoItemCtrl

void CardDetailSkillInfoItemCtrl::RegisterMembers(eng::rt::ClassBuilder<CardDetailSkillInfoItemCtrl>& c) {
    c.field("SkillIconRawImg", &CardDetailSkillInfoItemCtrl::SkillIconRawImg);
    c.field("imgCampRarity", &CardDetailSkillInfoItemCtrl::imgCampRarity);
    c.field("SkillBgImg", &CardDetailSkillInfoItemCtrl::SkillBgImg);
    c.field("SkillTypeImg", &CardDetailSkillInfoItemCtrl::SkillTypeImg);
    c.field("LockImg", &CardDetailSkillInfoItemCtrl::LockImg);
    c.field("SkillTypeTagText", &CardDetailSkillInfoItemCtrl::SkillTypeTagText);
    c.field("SkillNameText", &CardDetailSkillInfoItemCtrl::SkillNameText);
    c.field("LockMaskGo", &CardDetailSkillInfoItemCtrl::LockMaskGo);
    c.field("btnClickMask", &CardDetailSkillInfoItemCtrl::btnClickMask);
    c.method("OnClick", &CardDetailSkillInfoItemCtrl::OnClick);
}

std::shared_ptr<CardDetailSkillInfoItemCtrl> CardDetailSkillInfoItemCtrl::Show(
    eng::Transform* parent, std::shared_ptr<CardHeroModel> cardDetail, std::shared_ptr<CardGroupModel> inGroup,
    std::shared_ptr<SkillInfo> skillInfo, int unlockStarNum, bool canClick, bool showSkillName,
    ClickAction OnClickCallBack, std::shared_ptr<const CampSkill> campSkillData) {
    auto item = LogicUtils::AddHotChild<CardDetailSkillInfoItemCtrl>(parent, kPath, true);
    // Init takes the camp skill ahead of the unlock star, whereas Show takes it last.
    if (item)
        item->Init(std::move(cardDetail), inGroup, std::move(skillInfo), std::move(campSkillData), unlockStarNum,
                   canClick, showSkillName, std::move(OnClickCallBack));
    return item;
}

void CardDetailSkillInfoItemCtrl::Init(std::shared_ptr<CardHeroModel> card, const std::shared_ptr<CardGroupModel>&,
                                       std::shared_ptr<SkillInfo> skill, std::shared_ptr<const CampSkill> camp,
                                       int unlockStar, bool clickable, bool showSkillName, ClickAction callBack) {
    // One listener however often the item is filled: a second would run the click twice.
    if (btnClickMask && !_listening) {
        _listening = true;
        std::weak_ptr<CardDetailSkillInfoItemCtrl> weak =
            std::static_pointer_cast<CardDetailSkillInfoItemCtrl>(shared_from_this());
        btnClickMask->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClick();
        });
    }
    // The fields are stored before anything is drawn, because DrawSkill and DrawSlot read
    // cardDetail, canClick and unlockStarNum from the item and not from parameters.
    curSkillInfo = std::move(skill);
    cardDetail = std::move(card);
    unlockStarNum = unlockStar;
    OnClickCallBack = std::move(callBack);
    canClick = clickable;
    campSkillData = std::move(camp);
    // A camp skill wins over a skill passed along with it; the empty slot is drawn only when both
    // are absent.
    if (campSkillData)
        DrawCamp(*campSkillData);
    else if (curSkillInfo)
        DrawSkill(*curSkillInfo);
    else
        DrawSlot();
    if (showSkillName && SkillNameText) {
        SkillNameText->owner().set_active(true);
        // LANG(369) takes the place of the name when there is no skill or it has no base record,
        // which includes a camp slot filled without a skill.
        SkillNameText->set_text(curSkillInfo && curSkillInfo->skBase ? curSkillInfo->skBase->Name : LANG(369));
    }
}

// Keeps the flag and the mask in step. DrawSlot sets them separately, because a slot without an
// unlock star counts as locked but shows no mask.
void CardDetailSkillInfoItemCtrl::SetLocked(bool locked) {
    isLock = locked;
    if (LockMaskGo) LockMaskGo->set_active(locked);
}

void CardDetailSkillInfoItemCtrl::DrawCamp(const CampSkill& camp) {
    const int level = camp.TriggeredLevel();
    cardscreen::SetObjectShown(imgCampRarity, true);
    SetLocked(false);
    cardscreen::SetObjectShown(SkillTypeImg, false);
    // Level -1 uses the icon of level 0, which is greyed below. The quality number is again the
    // level plus one, so -1 gives 0 and level 2 gives 3.
    cardscreen::LoadCampIcon(SkillIconRawImg.get(), camp.Img(), level == -1 ? 0 : level);
    ZRResourcesHelper::LoadSpriteToImage(imgCampRarity.get(), kCommonAtlas,
                                         "campAddition_quality" + std::to_string(level + 1));
    if (level == -1) cardscreen::SetGrayMaterial(SkillIconRawImg.get(), _grayMaterial);
}

// The skill's type decides the owner, the art, the tag and the lock rule. Without a base record
// the method returns at once and the slot keeps its present look.
void CardDetailSkillInfoItemCtrl::DrawSkill(const SkillInfo& skill) {
    if (!skill.skBase) return;
    const SkillBase& base = *skill.skBase;
    auto icon = [&] {
        if (SkillIconRawImg)
            ZRResourcesHelper::LoadTextureToRawImage(SkillIconRawImg.get(), "SkillIcons/" + base.Img + ".jpg");
    };
    auto tag = [&](int text) {
        if (SkillTypeTagText) SkillTypeTagText->set_text(LANG(text));
    };
    switch (base.skType) {
        case SkType::Corps:
            skillOwner = ::SkillOwner::Pawn;
            icon();
            ZRResourcesHelper::LoadSpriteToImage(SkillTypeImg.get(), kDetailAtlas, "particulars_skill_name3");
            tag(366);
            SetLocked(false);
            break;
        case SkType::Active:
            skillOwner = ::SkillOwner::Hero;
            icon();
            ZRResourcesHelper::LoadSpriteToImage(SkillTypeImg.get(), kDetailAtlas, "particulars_skill_name1");
            // The frames repeat every six stars: star 1 gives award_frame_0, star 6 gives
            // award_frame_5 and star 7 gives award_frame_0 again. Star 0 is left out because the
            // formula would give it 5, the frame of star 6.
            if (cardDetail && cardDetail->card_star != 0)
                ZRResourcesHelper::LoadSpriteToImage(SkillBgImg.get(), kCommonAtlas,
                                                     "award_frame_" + std::to_string((cardDetail->card_star + 5) % 6));
            tag(371);
            SetLocked(false);
            break;
        case SkType::Passive: {
            // Without a pawn the owner keeps the value it had.
            if (cardDetail && cardDetail->cardPawn) skillOwner = ::SkillOwner::Pawn;
            icon();
            cardscreen::SetObjectShown(SkillTypeImg, false);
            ZRResourcesHelper::LoadSpriteToImage(SkillBgImg.get(), kCommonAtlas,
                                                 "award_frame_" + std::to_string(base.rarity));
            // With no pawn there is no star to compare against, so the skill is drawn unlocked.
            if (!cardDetail || !cardDetail->cardPawn) {
                SetLocked(false);
                break;
            }
            const CardPawnModel& pawn = *cardDetail->cardPawn;
            // The pawn's own table overrides the unlock star passed to Init, and a skill it does
            // not list needs star 0. With an entry of 3, a pawn at star 2 shows the lock and one
            // at star 3 does not.
            const int* unlock = pawn.dicStarPassiveUnlockConfig.Find(skill.ID);
            unlockStarNum = unlock ? *unlock : 0;
            SetLocked(pawn.star_num < unlockStarNum);
            break;
        }
        case SkType::HeroPassive:
            skillOwner = ::SkillOwner::Hero;
            icon();
            ZRResourcesHelper::LoadSpriteToImage(SkillTypeImg.get(), kDetailAtlas, "particulars_skill_name2");
            ZRResourcesHelper::LoadSpriteToImage(SkillBgImg.get(), kCommonAtlas,
                                                 "award_frame_" + std::to_string(base.rarity));
            tag(372);
            // Here the star passed to Init counts, unlike in the passive case. A missing card is
            // taken as star 0, so any requirement above 0 locks the slot.
            SetLocked((cardDetail ? cardDetail->card_star : 0) < unlockStarNum);
            break;
        default: break;
    }
}

void CardDetailSkillInfoItemCtrl::DrawSlot() {
    isLock = true;
    cardscreen::SetObjectShown(SkillTypeImg, false);
    // With no star to wait for, the slot stays bare: the icon and the mask are both hidden,
    // although isLock is true.
    if (unlockStarNum == 0) {
        cardscreen::SetObjectShown(SkillIconRawImg, false);
        if (LockMaskGo) LockMaskGo->set_active(false);
        return;
    }
    if (LockMaskGo) LockMaskGo->set_active(true);
    // The tip hangs on the graphic of the click mask, so it takes a clickable slot and a mask that
    // has one. Otherwise the slot shows the lock without a tip.
    if (!canClick || !btnClickMask || !gameObject) return;
    auto* graphic = btnClickMask->owner().get<eng::Graphic>();
    if (!graphic) return;
    std::string tip;
    try {
        // Argument 0 of the text is the lock colour and argument 1 the star number. If formatting
        // throws, the unformatted text becomes the tip, so the slot still explains itself.
        tip = CompositeFormat::Format(LANG(370), {kLockColour, std::to_string(unlockStarNum)});
    } catch (const std::exception& e) {
        eng::log::error(std::string("lock tip text: ") + e.what());
        tip = LANG(370);
    }
    CommonClickTipManager::inst().SetClickTip(graphic, tip, &gameObject->transform(), 0,
                                              eng::Text::Anchor::MiddleCenter, false);
}

// A callback replaces the built-in popups altogether. Neither it nor the camp popup depends on
// canClick; only the skill popup does.
void CardDetailSkillInfoItemCtrl::OnClick() {
    if (OnClickCallBack) {
        OnClickCallBack(*this);
        return;
    }
    if (campSkillData) {
        if (!gameObject) return;
        // The popup receives the object's name as its trigger name, as with CampSkillItemCtrl, so
        // the object is renamed to match. The false for isInTeam keeps the popup from highlighting
        // a level.
        gameObject->set_name("CampSkillItem");
        CampSkillDescInfoCtrl::Show("CampSkillItem", gameObject.get(), campSkillData, false);
        return;
    }
    if (!canClick || !curSkillInfo) return;
    auto popup = CardDetailSkillDescDiolagCtrl::Show(curSkillInfo);
    if (popup) UIUtils::ShowPopup(popup, rectTransform(), UGUISide::Top);
}

void CardDetailSkillInfoItemCtrl::SetSize(eng::Vec2 size) {
    if (auto* rect = rectTransform()) rect->set_size_delta(size);
}

// ---------------------------------------------------------------- CardSkillItemGroupCtrl

void CardSkillItemGroupCtrl::RegisterMembers(eng::rt::ClassBuilder<CardSkillItemGroupCtrl>& c) {
    c.field("ActiveSkillTypeTitleText", &CardSkillItemGroupCtrl::ActiveSkillTypeTitleText);
    c.field("PassiveSkillTypeTitleText", &CardSkillItemGroupCtrl::PassiveSkillTypeTitleText);
    c.field("ActiveSkillListContainer", &CardSkillItemGroupCtrl::ActiveSkillListContainer);
    c.field("PassiveSkillListContainer", &CardSkillItemGroupCtrl::PassiveSkillListContainer);
    c.field("PassiveSkillGroupGo", &CardSkillItemGroupCtrl::PassiveSkillGroupGo);
    // Positions in the bound values: the hero first, then the group, then the choice between pawn
    // and hero lists.
    UIParamAttribute::Mark(0, &CardSkillItemGroupCtrl::hero, "hero");
    UIParamAttribute::Mark(1, &CardSkillItemGroupCtrl::inGroup, "inGroup");
    UIParamAttribute::Mark(2, &CardSkillItemGroupCtrl::isPawnSkill, "isPawnSkill");
}

void CardSkillItemGroupCtrl::OnCreate() {
    // The active title set here is the one for hero lists; BuildPawnLists puts its own text over
    // it.
    if (ActiveSkillTypeTitleText) ActiveSkillTypeTitleText->set_text(LANG(337));
    if (PassiveSkillTypeTitleText) PassiveSkillTypeTitleText->set_text(LANG(365));
}

// Adds a clickable slot without its name label. A null skill gives an empty slot, for which
// `unlockStar` decides between a lock and a bare slot.
void CardSkillItemGroupCtrl::AddItem(const eng::Ref<eng::SceneObject>& container,
                                     const std::shared_ptr<SkillInfo>& skill, int unlockStar) {
    if (container)
        CardDetailSkillInfoItemCtrl::Show(&container->transform(), hero, inGroup, skill, unlockStar, true, false);
}

void CardSkillItemGroupCtrl::OnBind() {
    // Clearing comes before the hero check, so a bind without a hero leaves both lists empty
    // instead of showing the last card's skills.
    for (const auto& container : {ActiveSkillListContainer, PassiveSkillListContainer})
        if (container) LogicUtils::ClearAllOldContents(container->transform(), true);
    if (!hero) return;
    if (isPawnSkill)
        BuildPawnLists();
    else
        BuildHeroLists();
}

void CardSkillItemGroupCtrl::BuildHeroLists() {
    const auto skills = hero->Skills;
    // Only the first entry of the hero's skills is listed.
    if (skills && !skills->empty()) AddItem(ActiveSkillListContainer, skills->front(), 0);
    const auto exclusive = hero->HeroExclusivePassiveSkills;
    // Exclusive passives join the active list behind that skill. Their unlock star of 0 keeps a
    // hero passive from being drawn as locked.
    if (exclusive)
        for (const auto& [id, skill] : *exclusive) AddItem(ActiveSkillListContainer, skill, 0);
    const auto& learned = hero->UniversalPassiveSkillIdList;
    const auto passives = hero->PassiveSkills;
    // The slots follow the order of the learned ids, and an id without a matching passive is
    // skipped.
    for (int id : learned) {
        const auto* skill = passives ? passives->Find(id) : nullptr;
        if (skill) AddItem(PassiveSkillListContainer, *skill, 0);
    }
    const auto& unlocks = hero->UniversalPassiveSkillUnlockConfig();
    // Places beyond the learned ones become empty slots that carry their own unlock star. With 2
    // learned ids and 4 configured stars, entries 2 and 3 are added; with as many ids as stars,
    // none are. The count includes ids skipped above.
    for (size_t i = learned.size(); i < unlocks.size(); ++i) AddItem(PassiveSkillListContainer, nullptr, unlocks[i]);
}

void CardSkillItemGroupCtrl::BuildPawnLists() {
    if (ActiveSkillTypeTitleText) ActiveSkillTypeTitleText->set_text(LANG(366));
    const auto pawn = hero->cardPawn;
    if (!pawn) return;
    std::vector<std::shared_ptr<SkillInfo>> collected;
    // Gathers the corps skills first and then the passives, leaving out missing maps and skills
    // that are not meant for display.
    for (const auto& map : {pawn->CorpsSkills, pawn->PassiveSkills})
        if (map)
            for (const auto& [id, skill] : *map)
                if (skill && skill->skBase && skill->skBase->ShowForUI) collected.push_back(skill);
    const auto& unlocks = pawn->dicStarPassiveUnlockConfig;
    // A skill the unlock table does not list depends on no star, so it goes straight to the active
    // list.
    for (const auto& skill : collected)
        if (!unlocks.Find(skill->ID)) AddItem(ActiveSkillListContainer, skill, 0);
    // Remembers which star 0 passives are already in the active list, so the last loop does not
    // add them a second time.
    std::set<int> listed;
    const auto passives = pawn->PassiveSkills;
    for (const auto& [id, star] : unlocks) {
        if (star != 0) continue;
        const auto* skill = passives ? passives->Find(id) : nullptr;
        // An id skipped here is not recorded in `listed`, so the star skills below can still
        // supply it.
        if (!skill) continue;
        AddItem(ActiveSkillListContainer, *skill, 0);
        listed.insert(id);
    }
    const auto starSkills = pawn->StarUnlockConfigSkills;
    // What remains goes to the passive list. Passing 0 does not unlock a skill of the passive
    // type, because DrawSkill reads its star from the pawn's table.
    if (starSkills)
        for (const auto& [id, skill] : *starSkills)
            if (skill && skill->skBase && skill->skBase->ShowForUI && !listed.count(id))
                AddItem(PassiveSkillListContainer, skill, 0);
}
