#pragma once
// Property widgets of the card screens and the deck editor: a property line
// with icon, name, value, change and a bar whose length follows a
// piecewise-linear table per property kind; a titled grid of such lines; a
// line of old value, arrow and new value; and the text popup callers float
// upwards to show a gain.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/UIBase.h"

namespace UIWrapper {
struct UIWrapper_PropSimpleGroup;
}

class CardArmyAttribute;

// A detail row of the hero page: a battle attribute's title and value; the
// group keeps the rows for its caller.
struct CardPropDetailItemData {
    std::string Title;
    float Value = 0;
    // The value is a percentage.
    bool IsRatio = false;
};

// The property kinds; their values key the "t_prop_value_ratio" groups.
struct PropType {
    static constexpr const char* Hp = "1";
    static constexpr const char* Force = "2";
    static constexpr const char* Intell = "3";
    static inline const std::string Command = "4";
    static constexpr const char* Dps = "5";
};

// One segment of a property's bar: values MinValue..MaxValue onto lengths
// MinValueRatio..MaxValueRatio (1 is the full bar).
struct PropValueRatioConfigData {
    int PropType = 0;
    int MinValue = 0;
    float MinValueRatio = 0;
    int MaxValue = 0;
    float MaxValueRatio = 0;

    // A cell that is missing or no number throws.
    explicit PropValueRatioConfigData(const ZRSqliteRow& row);
};

struct PropSimpleItemData {
    // Icon texture name under "ResIcon/".
    std::string Icon;
    // Bar sprite name in "CardDetailSceneAtlas".
    std::string ImgValue;
    float PropTitleText = 0;
    int MaxValue = 0;
    // The change shown next to the value; 0 shows none.
    float DValue = 0;
    std::string Title;
    std::string Desc;
    eng::Color ValueColor{};
    std::string BottomDesc;
    bool ShowChangeAni = false;
    bool ShowBg = false;
    bool ShowFloat = false;
    // The kind's ratio rows; none leaves the bar's length as it is.
    std::optional<ZRSqliteRows> LstPropValueRatio;

    PropSimpleItemData() = default;
    PropSimpleItemData(std::string title, std::string desc, std::string icon, std::string imgValue,
                       float propTitleText, float dValue, std::string bottomDesc, bool showChangeAni, bool showBg,
                       std::optional<ZRSqliteRows> lstPropValueRatio, bool showFloat);
};

struct PropChangeData {
    std::string name;
    float oldVal = 0;
    float newVal = 0;
    bool isChange = true;
    bool useFloat = false;

    PropChangeData(std::string name, float oldVal, float newVal)
        : name(std::move(name)), oldVal(oldVal), newVal(newVal) {}
    PropChangeData(std::string name, float oldVal, float newVal, bool isChange, bool useFloat)
        : name(std::move(name)), oldVal(oldVal), newVal(newVal), isChange(isChange), useFloat(useFloat) {}
};

namespace cardscreen {
// The property lines of a card's battle attributes: hit points, then force
// and intellect where they are not 0, each with its kind's ratio rows and the
// value animated.
std::vector<PropSimpleItemData> PropertyLines(const CardArmyAttribute& army);
// The detail rows: attack speed, attack range, move speed with the mount,
// block, defence against criticals, critical damage increase (a ratio), the
// two defences and penetrations, and the critical ratio (a ratio).
std::vector<std::shared_ptr<const CardPropDetailItemData>> DetailRows(const CardArmyAttribute& army);
}  // namespace cardscreen

class PropSimpleItemCtrl : public UIBase {
    ZR_CLASS(PropSimpleItemCtrl, UIBase, "PropSimpleItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/PropSimpleItem";
    static constexpr const char* kUpColour = "#7bf156";
    static constexpr const char* kDownColour = "#ff5432";
    static constexpr float kValueTweenTime = 0.5f;

    // A new line under `parent`, zero size; none when the template is missing.
    static std::shared_ptr<PropSimpleItemCtrl> Create(eng::Transform* parent);
    void RefreshUI(const PropSimpleItemData& itemData, bool showGreenArrow, bool precentageDisplay);
    void DestorySelf();

    // The bar length of `value` over the segments of `rows`: a row that does
    // not parse and a segment without width are skipped with an error.
    static float BarLength(float value, const ZRSqliteRows& rows);

    // Set in the template.
    eng::Ref<eng::RawImage> PropIconRawImg;
    eng::Ref<eng::Image> imgValue;
    eng::Ref<eng::Image> GreenArrowImg;
    eng::Ref<eng::Text> PropTitleText;
    eng::Ref<eng::Text> PropValueText;
    eng::Ref<eng::Text> PropIncrementValueText;
    eng::Ref<eng::Text> TxtBottomDesc;
    eng::Ref<eng::SceneObject> goTip;

private:
    void SetUp(const PropSimpleItemData& itemData, bool showGreenArrow);
    // The icon asked for first; later fills keep it.
    bool _iconAsked = false;
};

class PropSimpleGroupCtrl : public UIBase {
    ZR_CLASS_NO_MEMBERS(PropSimpleGroupCtrl, UIBase, "PropSimpleGroupCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/PropSimpleGroup";
    static constexpr int kTitleText = 367;

    PropSimpleGroupCtrl();
    ~PropSimpleGroupCtrl() override;

    void RefreshUI(std::vector<PropSimpleItemData> propSimpleItemDatas,
                   std::vector<std::shared_ptr<const CardPropDetailItemData>> propDetailItemDatas);

    const std::shared_ptr<UIWrapper::UIWrapper_PropSimpleGroup>& wrapper() const { return _wrapper; }
    const std::vector<PropSimpleItemData>& ItemDatas() const { return _itemDatas; }
    const std::vector<std::shared_ptr<const CardPropDetailItemData>>& DetailItemDatas() const { return _detailItemDatas; }

protected:
    void OnCreate() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_PropSimpleGroup> _wrapper;
    std::vector<PropSimpleItemData> _itemDatas;
    std::vector<std::shared_ptr<const CardPropDetailItemData>> _detailItemDatas;
};

class PropertiesChangeItem : public HotBehaviour {
    ZR_CLASS(PropertiesChangeItem, HotBehaviour, "PropertiesChangeItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/CardsInfo/PropertiesChangeItem";

    // A new line under `parent`, zero size, filled; none when the template is missing.
    static std::shared_ptr<PropertiesChangeItem> Show(eng::Transform* parent, const PropChangeData& data);
    void Init(const PropChangeData& data);

    // Set in the template.
    eng::Ref<eng::Text> PropName;
    eng::Ref<eng::Text> OldValue;
    eng::Ref<eng::Text> NewValue;
    eng::Ref<eng::Image> ArrowImg;
};

class PropertyDiolagCtrl : public UIBase {
    ZR_CLASS(PropertyDiolagCtrl, UIBase, "PropertyDiolagCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/cardEdit/PropertyDiolag";

    // A new popup under `parent`, zero size, showing `info`; the caller sizes,
    // moves and destroys it. None when the template is missing.
    static std::shared_ptr<PropertyDiolagCtrl> Show(eng::Transform* parent, const std::string& info);

    // Set in the template.
    eng::Ref<eng::Text> InfoText;
};
