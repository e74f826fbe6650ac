/*
 * Turns an attribute id and a number into a display row: one kind with icon, name and animated
 * value, the other a plain gain. Binding drives both: the bound fields arrive in the order marked
 * in RegisterMembers, then OnBind looks up the t_card_attribute row and writes it into the wrapper
 * that OnCreate took from the scene object. The row found in OnBind is also kept for the click
 * tip, so OnCreate, then OnBind, must run before a press has anything to show.
 */
#include "cards/screens/CardAttributeItems.h"

#include <algorithm>

#include "cards/CardModule.h"
#include "data/CardTypes.h"
#include "engine/log.h"
#include "engine/tween/text_tween.h"
#include "framework/CompositeFormat.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "ui/alerts/ClickTips.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace cardscreen {
std::shared_ptr<const config_t_card_attribute> AttributeRow(int type) {
    auto cards = Modules::Get<CardModule>();
    auto row = cards && cards->cache_t_card_attribute() ? cards->cache_t_card_attribute()->Get(std::to_string(type))
                                                         : nullptr;
    if (!row) eng::log::error("t_card_attribute has no row " + std::to_string(type));
    return row;
}
}  // namespace cardscreen

// ---------------------------------------------------------------- CardAttributeItem

const std::vector<int> CardAttributeItem::precents = {25, 26};

CardAttributeItem::CardAttributeItem() = default;
CardAttributeItem::~CardAttributeItem() = default;

void CardAttributeItem::RegisterMembers(eng::rt::ClassBuilder<CardAttributeItem>& c) {
    (void)c;
    // The index is the position in the bind arguments, so a caller passes value first and the
    // attribute id second. Changing the numbers here shifts the arguments of every caller.
    UIParamAttribute::Mark(0, &CardAttributeItem::value, "value");
    UIParamAttribute::Mark(1, &CardAttributeItem::_type, "_type");
    UIParamAttribute::Mark(2, &CardAttributeItem::isWhite, "isWhite");
    UIParamAttribute::Mark(3, &CardAttributeItem::isFWhite, "isFWhite");
    UIParamAttribute::Mark(4, &CardAttributeItem::isShowTip, "isShowTip");
}

// For example, Agile 0.5 gives 1 / 0.5 = 2, shown with one decimal. The test is written as not
// above 0, so a NaN also ends as "0.0".
std::string CardAttributeItem::ValueText(int type, float value) {
    if (type == static_cast<int>(CardAttribute::Agile)) {
        // The reciprocal of nothing would be an infinity.
        if (!(value > 0)) return "0.0";
        return zr_numtext::Decimals(1 / value, 1, true);
    }
    // P0 multiplies by 100 itself, so these values must arrive as fractions: 0.25 reads as 25
    // percent.
    if (std::find(precents.begin(), precents.end(), type) != precents.end())
        return CompositeFormat::Format("{0:P0}", {zr_numtext::Float(value)});
    return zr_numtext::Decimals(value, 0, true);
}

void CardAttributeItem::OnCreate() {
    UIButton::OnCreate();
    if (gameObject) _wrapper = UIWrapper::UIWrapper_CardAttributeItem::BindValue(*gameObject);
    // A strong pointer in the item's own click handler would keep the item alive through itself.
    std::weak_ptr<CardAttributeItem> weak = std::static_pointer_cast<CardAttributeItem>(shared_from_this());
    onClick().add_listener([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnPress();
    });
}

void CardAttributeItem::OnPress() {
    // The row is null before the first bind and for an unknown id, so such a press does nothing.
    if (!isShowTip || !info) return;
    CommonClickTipManager::inst().ShowTip(info->desc, transform.get(), 0, eng::Text::Anchor::MiddleLeft, true);
}

void CardAttributeItem::OnBind() {
    info = cardscreen::AttributeRow(_type);
    if (!_wrapper) return;
    auto& w = *_wrapper;
    auto icon = w.icon.lock();
    auto title = w.title.lock();
    if (icon && info) icon->set_sprite(info->icon);
    if (title) title->set_content(info ? info->name : std::string());

    UIUtils::SetShown(w.GO_yellow, isWhite);
    UIUtils::SetShown(w.GO_white, !isWhite);
    auto yellow = w.value.lock();
    auto white = w.valueW.lock();
    // Only the label chosen by isFWhite is visible, and the tween below writes to that one alone.
    if (white && white->gameObject) white->gameObject->set_active(isFWhite);
    if (yellow && yellow->gameObject) yellow->gameObject->set_active(!isFWhite);
    auto shown = isFWhite ? white : yellow;
    if (eng::Text* text = shown ? shown->text() : nullptr) {
        // Without this, a rebind within the 0.5 s of the last tween would leave two tweens writing
        // the same text.
        eng::tween::kill_target(*text);
        eng::tween::text(*text, ValueText(_type, value), kValueTweenTime, false, eng::tween::ScrambleMode::Numerals);
    }
}

// ---------------------------------------------------------------- CardAttributeDeltaItem

CardAttributeDeltaItem::CardAttributeDeltaItem() = default;
CardAttributeDeltaItem::~CardAttributeDeltaItem() = default;

void CardAttributeDeltaItem::RegisterMembers(eng::rt::ClassBuilder<CardAttributeDeltaItem>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &CardAttributeDeltaItem::type, "type");
    UIParamAttribute::Mark(1, &CardAttributeDeltaItem::value, "value");
}

void CardAttributeDeltaItem::OnCreate() {
    if (gameObject) _wrapper = UIWrapper::UIWrapper_CardAttributeDeltaItem::BindValue(*gameObject);
}

void CardAttributeDeltaItem::OnBind() {
    auto row = cardscreen::AttributeRow(type);
    if (!_wrapper) return;
    if (auto name = _wrapper->name.lock()) name->set_content(row ? row->name : std::string());
    // Unlike ValueText, this applies no reciprocal, percentage or rounding by type.
    if (auto label = _wrapper->value.lock()) label->set_content("+" + zr_numtext::Float(value));
}
