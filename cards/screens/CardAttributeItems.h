#pragma once
// One card attribute with icon, name and value (yellow or white), and one
// attribute gain written with a plus sign.
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigTables.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

namespace UIWrapper {
struct UIWrapper_CardAttributeItem;
struct UIWrapper_CardAttributeDeltaItem;
}  // namespace UIWrapper

namespace cardscreen {
// The t_card_attribute row of an attribute id; none, with one error, without one.
std::shared_ptr<const config_t_card_attribute> AttributeRow(int type);
}  // namespace cardscreen

class CardAttributeItem : public UIButton {
    ZR_CLASS(CardAttributeItem, UIButton, "CardAttributeItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardAttributeItem.prefab";
    static constexpr float kValueTweenTime = 0.5f;
    // CritDmgIncRatio and CritRatio show as percentages.
    static const std::vector<int> precents;

    CardAttributeItem();
    ~CardAttributeItem() override;

    // The value text of an attribute: Agile as its reciprocal with one
    // decimal ("0.0" for a value not above 0), the percentages whole, the
    // rest as a whole number.
    static std::string ValueText(int type, float value);

    const std::shared_ptr<UIWrapper::UIWrapper_CardAttributeItem>& wrapper() const { return _wrapper; }

    // Bound values, in this order.
    float value = 0;
    int _type = 0;
    bool isWhite = false;
    bool isFWhite = false;
    bool isShowTip = true;

    std::shared_ptr<const config_t_card_attribute> info;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void OnPress();
    std::shared_ptr<UIWrapper::UIWrapper_CardAttributeItem> _wrapper;
};

class CardAttributeDeltaItem : public UIBase {
    ZR_CLASS(CardAttributeDeltaItem, UIBase, "CardAttributeDeltaItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/CardAttributeDeltaItem.prefab";

    CardAttributeDeltaItem();
    ~CardAttributeDeltaItem() override;

    const std::shared_ptr<UIWrapper::UIWrapper_CardAttributeDeltaItem>& wrapper() const { return _wrapper; }

    // Bound values, in this order.
    int type = 0;
    float value = 0;

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_CardAttributeDeltaItem> _wrapper;
};
