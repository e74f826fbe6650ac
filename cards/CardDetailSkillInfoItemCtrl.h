#pragma once
// Least form of the card screens' skill item: until they give it its
// template it is an object "CardDetailSkillInfoItem" under the parent that
// keeps the skill and the options it was shown with.
#include <functional>
#include <memory>

#include "engine/scene.h"
#include "framework/HotBehaviour.h"

class CampSkill;
class CardGroupModel;
class CardHeroModel;
class SkillInfo;

class CardDetailSkillInfoItemCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(CardDetailSkillInfoItemCtrl, HotBehaviour, "CardDetailSkillInfoItemCtrl")

public:
    using ClickAction = std::function<void(CardDetailSkillInfoItemCtrl&)>;

    static std::shared_ptr<CardDetailSkillInfoItemCtrl> Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> card,
                                                             std::shared_ptr<CardGroupModel> deck,
                                                             std::shared_ptr<SkillInfo> skill, int unlockStar,
                                                             bool canClick, bool showSkillName,
                                                             ClickAction onClick = {},
                                                             std::shared_ptr<CampSkill> campSkill = nullptr,
                                                             bool last = false);
    // Presses the item: its click action, when it takes clicks.
    void OnClick();

    std::shared_ptr<CardHeroModel> card;
    std::shared_ptr<CardGroupModel> deck;
    std::shared_ptr<SkillInfo> skill;
    std::shared_ptr<CampSkill> campSkill;
    int unlockStar = 0;
    bool canClick = false;
    bool showSkillName = false;
    bool last = false;

private:
    ClickAction onClick;
};
