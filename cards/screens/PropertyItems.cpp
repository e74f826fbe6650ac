/*
 * Turns a unit's attributes into display records and shows them as lines with an icon, a title, a
 * value, its change and a bar. PropertyLines and DetailRows build the records from a
 * CardArmyAttribute. PropSimpleGroupCtrl stores the records it is given and sets its grid's count;
 * the grid's renderer callback then hands the record at each index to
 * PropSimpleItemCtrl::RefreshUI. The group must have bound its wrapper in OnCreate before a
 * refresh can reach the grid. The change row and the info popup stand apart: each is created under
 * a parent and filled at once.
 */
#include "cards/screens/PropertyItems.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cards/CardArmyAttribute.h"
#include "cards/widgets/CardScreenArt.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/tween/text_tween.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtils.h"
#include "ui/alerts/ClickTips.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UILabel.h"

namespace {

// The largest integer not above `v`, as a whole number (never "-0").
std::string PropFloorText(float v) { return fmt::format("{:.0f}", std::floor(static_cast<double>(v)) + 0.0); }

// Expects a fraction: 0.25 is formatted as 25 with a percent sign after it.
std::string PropPercentText(float v) { return zr_numtext::Float(v * 100) + "%"; }

std::string PropColoured(const char* colour, const std::string& text) {
    return std::string("<color=") + colour + ">" + text + "</color>";
}

// Text fields may be unset, so a missing one is skipped instead of being dereferenced.
void SetPropText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

// ---------------------------------------------------------------- records

PropValueRatioConfigData::PropValueRatioConfigData(const ZRSqliteRow& row)
    : PropType(eng::cs::parse_int32(row["propType"])),
      MinValue(eng::cs::parse_int32(row["minValue"])),
      MinValueRatio(eng::cs::parse_float(row["minValueRatio"])),
      MaxValue(eng::cs::parse_int32(row["maxValue"])),
      MaxValueRatio(eng::cs::parse_float(row["maxValueRatio"])) {}

// Without lstPropValueRatio the bar keeps its present scale, while a list that is there but empty
// gives a length of 0.
PropSimpleItemData::PropSimpleItemData(std::string title, std::string desc, std::string icon, std::string imgValue,
                                       float propTitleText, float dValue, std::string bottomDesc, bool showChangeAni,
                                       bool showBg, std::optional<ZRSqliteRows> lstPropValueRatio, bool showFloat)
    : Icon(std::move(icon)),
      ImgValue(std::move(imgValue)),
      PropTitleText(propTitleText),
      DValue(dValue),
      Title(std::move(title)),
      Desc(std::move(desc)),
      BottomDesc(std::move(bottomDesc)),
      ShowChangeAni(showChangeAni),
      ShowBg(showBg),
      ShowFloat(showFloat),
      LstPropValueRatio(std::move(lstPropValueRatio)) {}

// ---------------------------------------------------------------- PropSimpleItemCtrl

void PropSimpleItemCtrl::RegisterMembers(eng::rt::ClassBuilder<PropSimpleItemCtrl>& c) {
    c.field("PropIconRawImg", &PropSimpleItemCtrl::PropIconRawImg);
    c.field("imgValue", &PropSimpleItemCtrl::imgValue);
    c.field("GreenArrowImg", &PropSimpleItemCtrl::GreenArrowImg);
    c.field("PropTitleText", &PropSimpleItemCtrl::PropTitleText);
    c.field("PropValueText", &PropSimpleItemCtrl::PropValueText);
    c.field("PropIncrementValueText", &PropSimpleItemCtrl::PropIncrementValueText);
    c.field("TxtBottomDesc", &PropSimpleItemCtrl::TxtBottomDesc);
    c.field("goTip", &PropSimpleItemCtrl::goTip);
}

std::shared_ptr<PropSimpleItemCtrl> PropSimpleItemCtrl::Create(eng::Transform* parent) {
    return LogicUtils::AddHotChild<PropSimpleItemCtrl>(parent, kPath, true);
}

void PropSimpleItemCtrl::DestorySelf() {
    if (gameObject) eng::destroy(*gameObject);
}

// Maps a value to a bar length, piece by piece and linearly. With segments 0..100 (ratio 0 to 0.5)
// and 100..300 (ratio 0.5 to 1), the value 200 passes the first for 0.5 and adds 100/200 of 0.5 in
// the second, which makes 0.75. A value below the first segment gives 0, and one past the last
// gives that segment's MaxValueRatio. The sum is continuous only if each segment's ratio starts
// where the one before it ended.
float PropSimpleItemCtrl::BarLength(float value, const ZRSqliteRows& rows) {
    std::vector<PropValueRatioConfigData> segments;
    segments.reserve(rows.size());
    for (const auto& row : rows) {
        if (!row) continue;
        try {
            // The record's constructor parses the columns and may throw; catching it here costs
            // one segment and not the whole bar.
            segments.emplace_back(*row);
        } catch (const std::exception& e) {
            eng::log::error(std::string("t_prop_value_ratio: a row that does not parse is skipped: ") + e.what());
        }
    }
    // The walk below stops at the first segment above the value and builds on the length so far,
    // so it needs ascending starts. Equal starts keep their table order.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const PropValueRatioConfigData& a, const PropValueRatioConfigData& b) {
                         return a.MinValue < b.MinValue;
                     });
    float length = 0;
    for (const auto& s : segments) {
        // The divisor is the integer width; a segment without one is skipped.
        const int64_t width = static_cast<int64_t>(s.MaxValue) - s.MinValue;
        if (width <= 0) {
            eng::log::error(fmt::format("t_prop_value_ratio: segment {}..{} of kind {} has no width and is skipped",
                                        s.MinValue, s.MaxValue, s.PropType));
            continue;
        }
        // Later segments start no lower, so none of them can contain the value either.
        if (value < static_cast<float>(s.MinValue)) break;
        if (value >= static_cast<float>(s.MaxValue)) {
            // Assigned, not added: MaxValueRatio is the bar's total length at the end of the
            // segment, not the segment's share.
            length = s.MaxValueRatio;
            continue;
        }
        length += (value - static_cast<float>(s.MinValue)) / static_cast<float>(width) *
                  (s.MaxValueRatio - s.MinValueRatio);
    }
    return length;
}

// Fills in the picture parts; RefreshUI calls it first and then writes the texts.
void PropSimpleItemCtrl::SetUp(const PropSimpleItemData& itemData, bool showGreenArrow) {
    // The flag covers the time between the request and the texture's arrival, so refreshes in
    // between do not ask for the icon again.
    if (PropIconRawImg && !PropIconRawImg->texture && !_iconAsked) {
        _iconAsked = true;
        ZRResourcesHelper::LoadTextureToRawImage(PropIconRawImg.get(), "ResIcon/" + itemData.Icon + ".png");
        PropIconRawImg->owner().set_active(true);
    }
    cardscreen::SetObjectShown(GreenArrowImg, showGreenArrow);
    // Comes after the icon and the arrow, so those are updated even on an item without a bar
    // image.
    if (!imgValue) return;
    if (!itemData.ShowBg) {
        imgValue->owner().set_active(false);
        return;
    }
    imgValue->owner().set_active(true);
    if (!imgValue->sprite && !itemData.ImgValue.empty())
        ZRResourcesHelper::LoadSpriteToImage(imgValue.get(), cardscreen::kDetailAtlas, itemData.ImgValue);
    // Only the x scale carries the length, so the bar's height is unaffected. The unrounded value
    // is used, not the text shown.
    if (itemData.LstPropValueRatio)
        imgValue->owner().transform().set_local_scale(
            {BarLength(itemData.PropTitleText, *itemData.LstPropValueRatio), 1, 1});
}

void PropSimpleItemCtrl::RefreshUI(const PropSimpleItemData& itemData, bool showGreenArrow, bool precentageDisplay) {
    SetUp(itemData, showGreenArrow);

    SetPropText(PropTitleText, itemData.Title);
    // Lines titled with texts 10001 or 10002 are hidden when their value is zero or negative. For
    // other titles the active state is left as it was.
    if (gameObject && (itemData.Title == LANG(10001) || itemData.Title == LANG(10002)))
        gameObject->set_active(itemData.PropTitleText > 0);
    SetPropText(TxtBottomDesc, itemData.BottomDesc);

    // The later format wins: percentage over one decimal, and one decimal over the floor. So 12.7
    // reads "12" unless ShowFloat or the percentage is asked for.
    std::string value = PropFloorText(itemData.PropTitleText);
    if (itemData.ShowFloat) value = zr_numtext::Decimals(itemData.PropTitleText, 1, true);
    if (precentageDisplay) value = PropPercentText(itemData.PropTitleText);
    if (PropValueText) {
        if (itemData.ShowChangeAni) {
            PropValueText->rich_text = true;
            // A tween left from an earlier refresh would go on writing its old value into the same
            // text, so it is ended before the new one starts.
            eng::tween::kill_target(*PropValueText);
            eng::tween::text(*PropValueText, value, kValueTweenTime, true, eng::tween::ScrambleMode::Numerals);
        } else {
            // Needed here as well, or a running tween would overwrite the text set on the next
            // line.
            eng::tween::kill_target(*PropValueText);
            PropValueText->text = value;
        }
    }

    // The sign is taken from the number as displayed, so colour and text agree. Without
    // percentages a change of 0.4 floors to 0 and clears the text, and -0.4 floors to -1; as a
    // percentage, 0.004 counts as 0.4 and is shown.
    const float change = precentageDisplay ? itemData.DValue * 100 : std::floor(itemData.DValue);
    const std::string changeText = precentageDisplay ? PropPercentText(itemData.DValue) : PropFloorText(itemData.DValue);
    // Only a rise gets a sign added, as a negative number brings its own minus.
    if (change > 0) SetPropText(PropIncrementValueText, PropColoured(kUpColour, "+" + changeText));
    else if (change < 0) SetPropText(PropIncrementValueText, PropColoured(kDownColour, changeText));
    else SetPropText(PropIncrementValueText, "");

    // The tip hangs on the image of the item's own object; without such an image no tip is set.
    // The goTip anchor is optional.
    if (auto* own = gameObject ? gameObject->get<eng::Image>() : nullptr)
        CommonClickTipManager::inst().SetClickTip(own, itemData.Desc, goTip ? &goTip->transform() : nullptr, 0,
                                                  eng::Text::Anchor::MiddleLeft, true);
}

// ---------------------------------------------------------------- PropSimpleGroupCtrl

PropSimpleGroupCtrl::PropSimpleGroupCtrl() = default;
PropSimpleGroupCtrl::~PropSimpleGroupCtrl() = default;

void PropSimpleGroupCtrl::OnCreate() {
    if (!gameObject) return;
    _wrapper = UIWrapper::UIWrapper_PropSimpleGroup::BindValue(*gameObject);
    if (!_wrapper) return;
    // A weak pointer, so that the listener kept by the grid does not keep the group alive.
    std::weak_ptr<PropSimpleGroupCtrl> weak = std::static_pointer_cast<PropSimpleGroupCtrl>(shared_from_this());
    if (auto grid = _wrapper->attributes.lock())
        grid->itemRenderer.AddListener([weak](int index, UIBase* item) {
            auto self = weak.lock();
            auto* line = dynamic_cast<PropSimpleItemCtrl*>(item);
            // The index is checked against the current records, because the callback reads the
            // list as it is when the grid calls, not as it was when the count was set.
            if (!self || IsNone(self) || !line || index < 0 || index >= static_cast<int>(self->_itemDatas.size()))
                return;
            line->RefreshUI(self->_itemDatas[static_cast<size_t>(index)], false, false);
        });
    if (auto title = _wrapper->title.lock()) title->set_content(LANG(kTitleText));
}

// The records must be stored before set_Count, since the renderer reads them by index. They are
// kept even when no wrapper is bound.
void PropSimpleGroupCtrl::RefreshUI(std::vector<PropSimpleItemData> propSimpleItemDatas,
                                    std::vector<std::shared_ptr<const CardPropDetailItemData>> propDetailItemDatas) {
    _itemDatas = std::move(propSimpleItemDatas);
    _detailItemDatas = std::move(propDetailItemDatas);
    if (!_wrapper) return;
    if (auto grid = _wrapper->attributes.lock()) grid->set_Count(static_cast<int>(_itemDatas.size()));
}

// ---------------------------------------------------------------- the hero page's records

namespace cardscreen {

namespace {

// The kind's "t_prop_value_ratio" rows; none when the table has no group for it.
std::optional<ZRSqliteRows> RatioRows(const char* kind) {
    // A missing config and a missing group both end as no value, which SetUp takes as "leave the
    // bar's scale alone". The list is returned by value, so the record holds no pointer to the
    // config's list.
    const auto config = LogicCache::GetPropValueRatioConfig();
    const ZRSqliteRows* rows = config ? config->Find(kind) : nullptr;
    if (!rows) return std::nullopt;
    return *rows;
}

// Fixes what the page's lines share: no change value, no bottom text, the value animation and the
// bar switched on, and whole numbers. The same value feeds both the text and the bar.
PropSimpleItemData Line(int title, int desc, const char* icon, const char* bar, float value, const char* kind) {
    return PropSimpleItemData(HotBehaviour::LANG(title), HotBehaviour::LANG(desc), icon, bar, value, 0, "", true, true,
                              RatioRows(kind), false);
}

}  // namespace

// The Hp line is there even at 0, while Force and Intell get a line only when they are not 0, so
// the result holds one to three lines in this order.
std::vector<PropSimpleItemData> PropertyLines(const CardArmyAttribute& army) {
    std::vector<PropSimpleItemData> lines;
    lines.push_back(Line(10003, 36, "particulars_icon2-1", "particulars_icon_1", army.Hp, PropType::Hp));
    if (army.Force != 0)
        lines.push_back(Line(10001, 37, "particulars_icon2-2", "particulars_icon_3", army.Force, PropType::Force));
    if (army.Intell != 0)
        lines.push_back(Line(10002, 358, "particulars_icon2-4", "particulars_icon_2", army.Intell, PropType::Intell));
    return lines;
}

// Rows come out in table order, and a value of 0 still gets its row. The flag, set for
// CriticalIncDamageRatio and CritRatio, is passed on in the record.
std::vector<std::shared_ptr<const CardPropDetailItemData>> DetailRows(const CardArmyAttribute& army) {
    const struct {
        int title;
        float value;
        bool ratio;
    } rows[] = {{10005, army.AtkSp, false},
                {359, army.AttackRange, false},
                {10006, army.MoveSpeedWithMount, false},
                {10009, army.BlockValue, false},
                {360, army.DefenseCrit, false},
                {10025, army.CriticalIncDamageRatio, true},
                {10020, army.PhyDFS, false},
                {10021, army.MagDFS, false},
                {10022, army.PhyPNT, false},
                {10023, army.MagPNT, false},
                {361, army.CritRatio, true}};
    std::vector<std::shared_ptr<const CardPropDetailItemData>> out;
    for (const auto& row : rows)
        out.push_back(std::make_shared<const CardPropDetailItemData>(
            CardPropDetailItemData{HotBehaviour::LANG(row.title), row.value, row.ratio}));
    return out;
}

}  // namespace cardscreen

// ---------------------------------------------------------------- PropertiesChangeItem

void PropertiesChangeItem::RegisterMembers(eng::rt::ClassBuilder<PropertiesChangeItem>& c) {
    c.field("PropName", &PropertiesChangeItem::PropName);
    c.field("OldValue", &PropertiesChangeItem::OldValue);
    c.field("NewValue", &PropertiesChangeItem::NewValue);
    c.field("ArrowImg", &PropertiesChangeItem::ArrowImg);
}

// Returns null when the child could not be created, so callers must test the result.
std::shared_ptr<PropertiesChangeItem> PropertiesChangeItem::Show(eng::Transform* parent, const PropChangeData& data) {
    auto item = LogicUtils::AddHotChild<PropertiesChangeItem>(parent, kPath, true);
    if (item) item->Init(data);
    return item;
}

// Both numbers use the same count of decimals, one with useFloat and none without, so old and new
// can be compared.
void PropertiesChangeItem::Init(const PropChangeData& data) {
    const int decimals = data.useFloat ? 1 : 0;
    SetPropText(PropName, data.name);
    SetPropText(OldValue, zr_numtext::Decimals(data.oldVal, decimals, true));
    SetPropText(NewValue, zr_numtext::Decimals(data.newVal, decimals, true));
    // An unchanged property shows its old value alone; the arrow and the new value are hidden
    // together.
    cardscreen::SetObjectShown(ArrowImg, data.isChange);
    cardscreen::SetObjectShown(NewValue, data.isChange);
}

// ---------------------------------------------------------------- PropertyDiolagCtrl

void PropertyDiolagCtrl::RegisterMembers(eng::rt::ClassBuilder<PropertyDiolagCtrl>& c) {
    c.field("InfoText", &PropertyDiolagCtrl::InfoText);
}

// The text is written once, right after creation. A popup without InfoText is still returned, and
// a failed creation gives null.
std::shared_ptr<PropertyDiolagCtrl> PropertyDiolagCtrl::Show(eng::Transform* parent, const std::string& info) {
    auto popup = LogicUtils::AddHotChild<PropertyDiolagCtrl>(parent, kPath, true);
    if (popup) SetPropText(popup->InfoText, info);
    return popup;
}
