/*
 * Draws camp skill icons and the one description popup they share. An item's Init loads the art
 * for the skill's triggered level and wires the icon's button, whose click ends in
 * CampSkillDescInfoCtrl::Show. Show refills the live popup or creates one, remembering it in a
 * static slot. It measures a fresh template before the first Init, because Init lays the popup out
 * relative to those measures.
 */
#include "cards/widgets/CampSkillViews.h"

#include "data/CampSkill.h"
#include "cards/CardHeroModel.h"
#include "cards/widgets/CardScreenArt.h"
#include "data/ZRResourcesHelper.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "presentation/audio/AudioManager.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/core/UIRoot.h"

namespace {
// Holds the popup weakly: the slot can find it again but does not keep it alive.
struct CampSkillDescSlot {
    std::weak_ptr<CampSkillDescInfoCtrl> popup;
};
}  // namespace

// ---------------------------------------------------------------- CampSkillItemCtrl

void CampSkillItemCtrl::RegisterMembers(eng::rt::ClassBuilder<CampSkillItemCtrl>& c) {
    c.field("rimgIcon", &CampSkillItemCtrl::rimgIcon);
    c.field("imgRarity", &CampSkillItemCtrl::imgRarity);
    c.field("imgRarityBg", &CampSkillItemCtrl::imgRarityBg);
}

std::shared_ptr<CampSkillItemCtrl> CampSkillItemCtrl::Show(eng::Transform* parent,
                                                           std::shared_ptr<const CampSkill> campData, bool loseBG) {
    auto item = LogicUtils::AddHotChild<CampSkillItemCtrl>(parent, kPath, true);
    if (!item) return nullptr;
    item->Init(std::move(campData));
    // The plate is an image component on the item's own object, so only the component is disabled;
    // deactivating the object would take the icon away too.
    if (loseBG && item->gameObject)
        if (auto* plate = item->gameObject->get<eng::Image>()) plate->set_enabled(false);
    return item;
}

void CampSkillItemCtrl::Init(std::shared_ptr<const CampSkill> campData) {
    _campData = std::move(campData);
    if (_campData) {
        const int level = _campData->TriggeredLevel();
        // Level -1 borrows the icon of level 1 here, while the popup asks for level 0 in that
        // case.
        cardscreen::LoadCampIcon(rimgIcon.get(), _campData->Img(), level == -1 ? 1 : level);
        ZRResourcesHelper::LoadSpriteToImage(imgRarity.get(), cardscreen::kCardAtlas, "Country_bg");
        // The frame number is the level plus one: level 0 gives Country_f1 and level 2 gives
        // Country_f3. Level -1 shares Country_f1 with level 0.
        ZRResourcesHelper::LoadSpriteToImage(imgRarityBg.get(), cardscreen::kCardAtlas,
                                             "Country_f" + std::to_string(level == -1 ? 1 : level + 1));
    }
    // One listener however often the item is refilled: a second would run the click twice.
    if (_listening || !rimgIcon) return;
    auto* button = rimgIcon->owner().get<eng::Button>();
    if (!button) return;
    // Set only once a button has been found, so an item whose icon had none can still be wired by
    // a later Init.
    _listening = true;
    std::weak_ptr<CampSkillItemCtrl> weak = std::static_pointer_cast<CampSkillItemCtrl>(shared_from_this());
    button->on_click.add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClick();
    });
}

void CampSkillItemCtrl::OnClick() {
    if (!_campData || !rimgIcon || !gameObject) return;
    // Passing true for isInTeam lets the popup highlight the triggered level's entry.
    CampSkillDescInfoCtrl::Show(rimgIcon->owner().name(), gameObject.get(), _campData, true);
}

// ---------------------------------------------------------------- CampSkillDescInfoCtrl

void CampSkillDescInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<CampSkillDescInfoCtrl>& c) {
    c.field("SkillIconRawImg", &CampSkillDescInfoCtrl::SkillIconRawImg);
    c.field("CampImgRarity", &CampSkillDescInfoCtrl::CampImgRarity);
    c.field("txtName", &CampSkillDescInfoCtrl::txtName);
    c.field("txtTotalDesc", &CampSkillDescInfoCtrl::txtTotalDesc);
    c.field("txtMultiDesc", &CampSkillDescInfoCtrl::txtMultiDesc);
}

std::shared_ptr<CampSkillDescInfoCtrl> CampSkillDescInfoCtrl::instance() {
    auto popup = eng::reset_static<CampSkillDescSlot>().popup.lock();
    // A popup that still locks but that IsNone reports counts as gone, so Show builds a new one
    // instead of refilling it.
    return popup && !IsNone(popup) ? popup : nullptr;
}

std::shared_ptr<CampSkillDescInfoCtrl> CampSkillDescInfoCtrl::Show(const std::string& trigger, eng::SceneObject* parent,
                                                                   std::shared_ptr<const CampSkill> campData,
                                                                   bool isInTeam) {
    auto popup = instance();
    if (!popup) {
        popup = LogicUtils::AddHotChild<CampSkillDescInfoCtrl>(UIRootCtrl::DefaultPanel(), kPath, true);
        if (!popup) return nullptr;
        eng::reset_static<CampSkillDescSlot>().popup = popup;
        popup->TriggerName = trigger;
        // Measured while the template still holds its own text. Init replaces the texts and moves
        // the second block, so values read later could not serve as the baseline.
        if (popup->txtTotalDesc) popup->_totalDesHeight = popup->txtTotalDesc->preferred_height();
        if (popup->txtMultiDesc)
            if (auto* rect = popup->txtMultiDesc->owner().get<eng::LayoutRect>()) popup->_mutiDesPos = rect->anchored_position();
    }
    popup->Init(std::move(campData), parent, isInTeam);
    return popup;
}

void CampSkillDescInfoCtrl::Init(std::shared_ptr<const CampSkill> campData, eng::SceneObject* parent, bool isInTeam) {
    _campData = std::move(campData);
    if (!gameObject || !_campData) return;
    const CampSkill& skill = *_campData;
    const int level = skill.TriggeredLevel();
    // A refilled popup may have siblings added after it; moving it last puts it in front of them
    // again.
    gameObject->transform().set_as_last_sibling();
    if (txtTotalDesc) txtTotalDesc->owner().set_active(true);
    cardscreen::LoadCampIcon(SkillIconRawImg.get(), skill.Img(), level == -1 ? 0 : level);
    // The quality number is the level plus one, so -1 gives campAddition_quality0 and level 2
    // gives campAddition_quality3.
    ZRResourcesHelper::LoadSpriteToImage(CampImgRarity.get(), cardscreen::kCommonAtlas,
                                         "campAddition_quality" + std::to_string(level + 1));
    if (!skill.Triggered()) {
        cardscreen::SetGrayMaterial(SkillIconRawImg.get(), _grayMaterial);
    } else if (SkillIconRawImg && _grayMaterial) {
        // A refill for a triggered skill takes the grey of an earlier one off.
        SkillIconRawImg->material = {};
        _grayMaterial.reset();
    }
    if (txtName) txtName->set_text(skill.Name());
    if (txtTotalDesc) txtTotalDesc->set_text(skill.TriggerDesc());

    const auto& entries = skill.AffectDesc();
    // The highlight needs a triggered skill, a caller that passes isInTeam and an entry at that
    // level; a level without an entry leaves the whole text plain.
    const bool highlight =
        skill.Triggered() && isInTeam && cardscreen::EntryAt(entries, level, "AffectDesc").has_value();
    std::string multi;
    // The entries are joined without a separator, so any line break has to be part of an entry.
    // With level 1 and three entries, the second one turns green.
    for (size_t i = 0; i < entries.size(); ++i)
        multi += highlight && static_cast<int>(i) == level ? "<color=green>" + entries[i] + "</color>" : entries[i];
    if (txtMultiDesc) txtMultiDesc->set_text(multi);

    const float total = txtTotalDesc ? txtTotalDesc->preferred_height() : 0;
    // The second block shifts by the amount the first text outgrew the template: with a template
    // height of 30 and a text of 50 it moves down by 20, and a shorter text moves it up.
    if (txtMultiDesc)
        if (auto* rect = txtMultiDesc->owner().get<eng::LayoutRect>())
            rect->set_anchored_position({_mutiDesPos.x, _mutiDesPos.y - (total - _totalDesHeight)});
    if (auto* rect = gameObject->get<eng::LayoutRect>()) {
        const float multiHeight = txtMultiDesc ? txtMultiDesc->preferred_height() : 0;
        // With a second text of 100, a first text of 50 and a template height of 30, the height is
        // 100 + 50 - 60 + 380 = 470. The size is set before the popup is anchored beside its
        // parent.
        rect->set_size_delta({504, multiHeight + total - 2 * _totalDesHeight + 50 + 330});
        AutoAnchor::SetAutoAnchor(parent ? parent->get<eng::LayoutRect>() : nullptr, rect, UGUISide::Right);
    }
    AudioManager::PlayClip(kClickSound);
}

// Searches `corpsInfos` in order and skips null entries; an empty list answers false.
bool CampSkillDescInfoCtrl::JudgeIsInCorps(const std::string& pcid) const {
    for (const auto& hero : corpsInfos)
        if (hero && hero->pcid == pcid) return true;
    return false;
}
