#pragma once
// The compact skill icon bound into grids and dialog templates: the skill's
// icon, rarity frame and type tag, or the lock of an empty slot. Every bind
// after the first sweeps a light over the icon.
#include <memory>

#include "cards/SkillInfo.h"
#include "engine/reflect.h"
#include "ui/bindings/generated/Common.h"
#include "ui/widgets/UIButton.h"

class CardGroupModel;

// Skills and decks cross argument lists (a widget's bound values) boxed.
template <>
struct eng::rt::BoxedName<SkillInfo> {
    static std::string full_name() { return "SkillInfo"; }
};
template <>
struct eng::rt::BoxedName<CardGroupModel> {
    static std::string full_name() { return "CardGroupModel"; }
};

namespace cardscreen {
// The bound value of a skill: a single absent value is refused, so none is two.
eng::rt::Args SkillArgs(const std::shared_ptr<SkillInfo>& skill);
}  // namespace cardscreen

class CardSkillItem : public UIButton {
    ZR_CLASS(CardSkillItem, UIButton, "CardSkillItem")

public:
    static constexpr const char* kPath = UIWrapper::UIWrapper_CardSkillItem::PATH;

    const std::shared_ptr<UIWrapper::UIWrapper_CardSkillItem>& wrapper() const { return _wrapper; }
    const std::shared_ptr<SkillInfo>& Info() const { return info; }

    // Bound value 0: the skill, none for an empty slot.
    std::shared_ptr<SkillInfo> info;
    // The id of the skill bound last.
    int lateLevel = -10;
    // No bind has happened yet.
    bool isCreate = true;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_CardSkillItem> _wrapper;
};
