/*
 * Creates the item's object under the parent, attaches the component and moves the given card,
 * deck, skills and options into it. The click action is kept with them and runs later from
 * OnClick.
 */
#include "cards/CardDetailSkillInfoItemCtrl.h"

#include <utility>

#include "framework/HotGameObjectExt.h"

std::shared_ptr<CardDetailSkillInfoItemCtrl> CardDetailSkillInfoItemCtrl::Show(
    eng::Transform* parent, std::shared_ptr<CardHeroModel> card, std::shared_ptr<CardGroupModel> deck,
    std::shared_ptr<SkillInfo> skill, int unlockStar, bool canClick, bool showSkillName, ClickAction onClick,
    std::shared_ptr<CampSkill> campSkill, bool last) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("CardDetailSkillInfoItem", parent);
    auto item = HotGameObjectExt::AddHotComponent<CardDetailSkillInfoItemCtrl>(*go);
    if (!item) return nullptr;
    item->card = std::move(card);
    item->deck = std::move(deck);
    item->skill = std::move(skill);
    item->campSkill = std::move(campSkill);
    item->unlockStar = unlockStar;
    item->canClick = canClick;
    item->showSkillName = showSkillName;
    item->last = last;
    item->onClick = std::move(onClick);
    return item;
}

// An item without an action ignores the press, as does one shown with canClick false. The action
// receives the item itself, so one handler can serve several items and read the skill from it.
void CardDetailSkillInfoItemCtrl::OnClick() {
    if (canClick && onClick) onClick(*this);
}
