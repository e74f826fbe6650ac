#pragma once
// The skill description popup: the skill's item, name, cooldown, its
// description for level 1 and its level description, sized to its texts.
#include <memory>
#include <string>

#include "cards/widgets/CardSkillItem.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIBase.h"

class SkillInfo;

class CardDetailSkillDescDiolagCtrl : public UIBase {
    ZR_CLASS(CardDetailSkillDescDiolagCtrl, UIBase, "CardDetailSkillDescDiolagCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardDetailSkillDescDiolag";
    static constexpr float kWidth = 526.1f;

    // A popup describing `info` under the UI root, not yet placed; none when
    // the template is missing.
    static std::shared_ptr<CardDetailSkillDescDiolagCtrl> Show(std::shared_ptr<SkillInfo> info);

    const std::shared_ptr<UIWrapper::UIWrapper_CardDetailSkillDescDiolag>& wrapper() const { return _wrapper; }

    // Bound value 0.
    std::shared_ptr<SkillInfo> skillInfo;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    // The level_desc cell of the skill's row in the card module's cache
    // (passive or active table); empty, with an error, without a row.
    std::string LevelDesc(bool passive) const;
    void Resize(float height);

    std::shared_ptr<UIWrapper::UIWrapper_CardDetailSkillDescDiolag> _wrapper;
};
