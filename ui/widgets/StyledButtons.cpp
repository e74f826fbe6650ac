/*
 * Colours, greys, scales and sounds two text buttons that share one set of colour texts. Both
 * buttons inherit StyledButtonColors: ApplyScheme paints the label for a green or orange button,
 * pressed or released, and ApplyDisabled paints the grey look. Pointer down and up refresh the
 * colours while the button is enabled and tween the scale around the size recorded at the first
 * press. DisableButton and EnableButton swap the image's material and repaint the label.
 * UICommonButton hears the pointer through an event trigger, while ZrCommonButton overrides the
 * kit button's own handlers and also fits the label's font and rectangle to its length.
 */
#include "ui/widgets/StyledButtons.h"

#include <algorithm>
#include <typeinfo>

#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/html_color.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "presentation/audio/AudioManager.h"
#include "ui/anim/UIUtilities.h"
#include "ui/widgets/TitleText.h"
#include "ui/widgets/UIButton.h"

// ---------------------------------------------------------------- colours

StyledButtonColors StyledButtonColors::ForCommonButton() {
    // Only the six released colours are set here. The pressed and disabled ones come from the
    // member defaults, so a change to those defaults reaches both kinds of button.
    StyledButtonColors c;
    c.OrangeButtonTextUnclickColor = "#FFFDEFFF";
    c.OrangeButtonTextOutlineUnclickColor = "#BC632FFF";
    c.OrangeButtonTextShadowUnclickColor = "#BC632FFF";
    c.GreenButtonTextUnclickedColor = "#FFFDEFFF";
    c.GreenButtonTextOutlineUnclickColor = "#409A44FF";
    c.GreenButtonTextShadowUnclickColor = "#409A44FF";
    return c;
}

StyledButtonColors StyledButtonColors::ForZrCommonButton() {
    StyledButtonColors c;
    c.OrangeButtonTextUnclickColor = "#FDFFDAFF";
    c.OrangeButtonTextOutlineUnclickColor = "#C94D31FF";
    c.OrangeButtonTextShadowUnclickColor = "#C94D31FF";
    c.GreenButtonTextUnclickedColor = "#FFFFFFFF";
    c.GreenButtonTextOutlineUnclickColor = "#3D8D55FF";
    c.GreenButtonTextShadowUnclickColor = "#3D8D55FF";
    return c;
}

const std::vector<std::pair<const char*, std::string StyledButtonColors::*>>& StyledButtonColors::Fields() {
    using S = StyledButtonColors;
    // Built once, on the first call, so the returned reference stays valid. The entries are
    // pointers to members, not values: combine one with an instance to read or write that
    // instance's colour. A new colour field needs an entry here to be found by name.
    static const std::vector<std::pair<const char*, std::string S::*>> fields{
        {"OrangeButtonTextUnclickColor", &S::OrangeButtonTextUnclickColor},
        {"OrangeButtonTextOutlineUnclickColor", &S::OrangeButtonTextOutlineUnclickColor},
        {"OrangeButtonTextShadowUnclickColor", &S::OrangeButtonTextShadowUnclickColor},
        {"OrangeButtonTextPressedColor", &S::OrangeButtonTextPressedColor},
        {"OrangeButtonTextOutlinePressedColor", &S::OrangeButtonTextOutlinePressedColor},
        {"OrangeButtonTextShadowPressedColor", &S::OrangeButtonTextShadowPressedColor},
        {"GreenButtonTextUnclickedColor", &S::GreenButtonTextUnclickedColor},
        {"GreenButtonTextOutlineUnclickColor", &S::GreenButtonTextOutlineUnclickColor},
        {"GreenButtonTextShadowUnclickColor", &S::GreenButtonTextShadowUnclickColor},
        {"GreenButtonTextPressedColor", &S::GreenButtonTextPressedColor},
        {"GreenButtonTextOutlinePressedColor", &S::GreenButtonTextOutlinePressedColor},
        {"GreenButtonTextShadowPressedColor", &S::GreenButtonTextShadowPressedColor},
        {"DisableTextColor", &S::DisableTextColor},
        {"DisableTextOutlineColor", &S::DisableTextOutlineColor},
        {"DisableTextShadowColor", &S::DisableTextShadowColor},
    };
    return fields;
}

namespace {
// The effects of exactly type T on the label's object, in component order.
template <class T>
std::vector<T*> EffectsOf(eng::Text& label) {
    std::vector<T*> out;
    for (const auto& c : label.owner().components()) {
        if (!c) continue;
        const auto& component = *c;
        // An exact typeid match passes over classes derived from T, so an effect is not counted
        // under its base class as well.
        if (typeid(component) == typeid(T)) out.push_back(static_cast<T*>(c.get()));
    }
    return out;
}
}  // namespace

void StyledButtonColors::ApplyScheme(eng::Text* label, bool green, bool pressed) const {
    if (!label) return;
    auto shadows = EffectsOf<eng::Shadow>(*label);
    auto outlines = EffectsOf<eng::Outline>(*label);
    // The two flags pick one of four colour sets. Green and pressed gives text "#BBCCB0FF" with
    // outline and shadow "#184525FF".
    const std::string& text = green ? (pressed ? GreenButtonTextPressedColor : GreenButtonTextUnclickedColor)
                                    : (pressed ? OrangeButtonTextPressedColor : OrangeButtonTextUnclickColor);
    const std::string& outline =
        green ? (pressed ? GreenButtonTextOutlinePressedColor : GreenButtonTextOutlineUnclickColor)
              : (pressed ? OrangeButtonTextOutlinePressedColor : OrangeButtonTextOutlineUnclickColor);
    const std::string& shadow = green ? (pressed ? GreenButtonTextShadowPressedColor : GreenButtonTextShadowUnclickColor)
                                      : (pressed ? OrangeButtonTextShadowPressedColor : OrangeButtonTextShadowUnclickColor);
    label->set_color(ZRUtilColor::HexStringToColorRGBA(text));
    // Only the last effect of each type is recoloured; the empty checks matter because back() on
    // an empty vector is undefined.
    if (!outlines.empty()) outlines.back()->effect_color = ZRUtilColor::HexStringToColorRGBA(outline);
    if (!shadows.empty()) shadows.back()->effect_color = ZRUtilColor::HexStringToColorRGBA(shadow);
    // The effect colours are plain fields, so the label has to be told that its vertices need
    // rebuilding.
    label->set_vertices_dirty();
}

void StyledButtonColors::ApplyDisabled(eng::Text* label) const {
    if (!label) return;
    // A colour text that does not parse leaves that colour as it is.
    if (auto c = eng::parse_html_color(DisableTextColor)) label->set_color(*c);
    // Unlike ApplyScheme, this recolours each effect of the type, not just the last.
    if (auto c = eng::parse_html_color(DisableTextShadowColor))
        for (eng::Shadow* s : EffectsOf<eng::Shadow>(*label)) s->effect_color = *c;
    if (auto c = eng::parse_html_color(DisableTextOutlineColor))
        for (eng::Outline* o : EffectsOf<eng::Outline>(*label)) o->effect_color = *c;
    label->set_vertices_dirty();
}

// ---------------------------------------------------------------- UICommonButton

void UICommonButton::RegisterMembers(eng::rt::ClassBuilder<UICommonButton>& c) {
    c.field("CommonButton", &UICommonButton::CommonButton);
    c.field("ButtonLableText", &UICommonButton::ButtonLableText);
    c.field("eventTrigger", &UICommonButton::eventTrigger);
    c.field("colorType", &UICommonButton::colorType);
    c.field("IsPress", &UICommonButton::IsPress);
    c.method("DisableButton", &UICommonButton::DisableButton);
    c.method("EnableButton", &UICommonButton::EnableButton);
    c.method("RefreshButtonColorEnable", &UICommonButton::RefreshButtonColorEnable);
}

std::shared_ptr<UICommonButton> UICommonButton::Show(eng::Transform* parent, ButtonColorType colorType) {
    // The colour type only selects the template here. It is not written to the new object, whose
    // own colorType field later decides its colours.
    eng::Ref<eng::SceneObject> go =
        LogicUtils::AddGameObjectChild(parent, colorType == ButtonColorType::Green ? kGreenPath : kYellowPath);
    if (!go) return nullptr;
    return HotGameObjectExt::GetHotComponent<UICommonButton>(*go);
}

void UICommonButton::OnCreate() {
    if (!gameObject) return;
    // A trigger already on the object is reused, and one is added only when there is none. Either
    // way the entries are appended below, so those set up on the template stay.
    eng::EventTrigger* trigger = gameObject->get<eng::EventTrigger>();
    if (!trigger) trigger = &gameObject->add<eng::EventTrigger>();
    eventTrigger = eng::Ref<eng::EventTrigger>(*trigger);
    // The trigger's callbacks hold the button weakly: a strong reference would keep it alive for
    // as long as the trigger holds its entries.
    std::weak_ptr<UICommonButton> weak = std::static_pointer_cast<UICommonButton>(shared_from_this());
    auto down = std::make_shared<eng::EventTriggerEntry>();
    down->event_id = eng::EventTriggerType::PointerDown;
    down->callback.add_listener([weak](eng::PointerEventData& d) {
        if (auto self = weak.lock()) self->OnPointerDown(d);
    });
    auto up = std::make_shared<eng::EventTriggerEntry>();
    up->event_id = eng::EventTriggerType::PointerUp;
    up->callback.add_listener([weak](eng::PointerEventData& d) {
        if (auto self = weak.lock()) self->OnPointerUp(d);
    });
    trigger->triggers.push_back(down);
    trigger->triggers.push_back(up);
}

eng::UiEvent& UICommonButton::onClick() {
    // There is no event to return without the kit button, so this throws instead of returning a
    // default. The enabled flag plays no part.
    if (!CommonButton) throw eng::MissingReferenceError("UICommonButton.CommonButton");
    return CommonButton->on_click;
}

void UICommonButton::set_ButtonLable(const std::string& text) {
    if (ButtonLableText) ButtonLableText->set_text(text);
}

void UICommonButton::RefreshButtonColorEnable() {
    if (!ButtonLableText) return;
    // A value outside the two schemes leaves the label's colours alone. IsPress picks the pressed
    // or released set, so a button enabled while held takes the pressed colours.
    if (colorType != ButtonColorType::Yellow && colorType != ButtonColorType::Green) return;
    ApplyScheme(ButtonLableText.get(), colorType == ButtonColorType::Green, IsPress);
}

void UICommonButton::DisableButton() {
    isEnable = false;
    if (gameObject)
        if (auto* image = gameObject->get<eng::Image>()) {
            // Before "::" the compiler looks up only types, namespaces and templates, so this
            // names the class CommonButton and not the field of the same name. The new material is
            // owned by _grayMaterial, which must outlive the image's use of it.
            _grayMaterial = CommonButton::NewGrayMaterial();
            image->material = eng::Ref<eng::Material>(*_grayMaterial);
        }
    ApplyDisabled(ButtonLableText.get());
}

void UICommonButton::EnableButton() {
    isEnable = true;
    if (gameObject)
        if (auto* image = gameObject->get<eng::Image>()) image->material = {};
    // Released only after the image has dropped its reference to it.
    _grayMaterial.reset();
    RefreshButtonColorEnable();
}

void UICommonButton::OnPointerDown(eng::PointerEventData&) {
    IsPress = true;
    // The zero vector means "not recorded yet", and orignal() returns it until the first press.
    // The scale is taken once, because a later press may come while a tween is still running:
    // recording 0.95 as the original would shrink the next press to 0.95 * 0.95 = 0.9025.
    if (transform && _orignal == eng::Vec3{}) _orignal = transform->local_scale();
    // Only the colours depend on the enabled flag; a disabled button still shrinks and clicks.
    if (isEnable) RefreshButtonColorEnable();
    if (transform) eng::tween::scale(*transform, _orignal * 0.95f, 0.1f);
    AudioManager::PlayClip(UIButton::kClickSound);
}

void UICommonButton::OnPointerUp(eng::PointerEventData&) {
    IsPress = false;
    if (isEnable) RefreshButtonColorEnable();
    // The target is the recorded scale and not the current one, so a release in the middle of the
    // press tween still returns to full size.
    if (transform) eng::tween::scale(*transform, _orignal * 1.0f, 0.1f);
}

// ---------------------------------------------------------------- ZrCommonButton

void ZrCommonButton::RegisterMembers(eng::rt::ClassBuilder<ZrCommonButton>& c) {
    c.method("set_ButtonTextStr", &ZrCommonButton::set_ButtonTextStr);
    c.method("RefreshBtnTextSize", &ZrCommonButton::RefreshBtnTextSize);
    c.method("DisableButton", &ZrCommonButton::DisableButton);
    c.method("EnableButton", &ZrCommonButton::EnableButton);
    c.method("RefreshButtonColorEnable", &ZrCommonButton::RefreshButtonColorEnable);
}

// Members left out of this list start from their defaults, so a new setting must be added here or
// copies will lose it. The enabled flag is copied although the grey material is not.
ZrCommonButton::ZrCommonButton(const ZrCommonButton& other)
    : eng::Button(other),
      eng::rt::Reflected(other),
      StyledButtonColors(other),
      ButtonImgType(other.ButtonImgType),
      ButtonSizeType(other.ButtonSizeType),
      SmallSizeTextFont(other.SmallSizeTextFont),
      BigSizeTextFont(other.BigSizeTextFont),
      SmallSizeTextLeftTop(other.SmallSizeTextLeftTop),
      BigSizeTextLeftTop(other.BigSizeTextLeftTop),
      ButtonText(other.ButtonText),
      isEnable(other.isEnable) {}

void ZrCommonButton::remap(const CloneMap& map) {
    eng::Button::remap(map);
    // The copy constructor took over the original's label reference; without this step the clone
    // would go on referring to that label.
    ButtonText = map.remap(ButtonText);
}

void ZrCommonButton::set_ButtonTextStr(const std::string& text) {
    if (ButtonText) ButtonText->set_text(text);
    RefreshBtnTextSize();
}

void ZrCommonButton::RefreshBtnTextSize() {
    eng::Text* label = ButtonText.get();
    if (!label) return;
    // Measured before the blank goes in, so a two-unit label uses the entry for length 2.
    const size_t n = titletext::TrimmedLength(label->text);
    // "AB" becomes "A B", which measures 3, so a second refresh adds no further blank.
    if (n == 2) label->set_text(titletext::InsertAt(label->text, 1, " "));
    // No entry fits an empty label: it keeps its font and rectangle.
    if (n == 0 || SmallSizeTextFont.empty()) return;
    // Lengths past the table share its last entry: with four entries, 6 units give index 3, font
    // size 38 when small and 48 when big. The small table's size sets the limit for both sizes.
    // The return above keeps the subtraction from wrapping below zero.
    const size_t k = std::min(n, SmallSizeTextFont.size()) - 1;
    // Every size type other than Big, None included, uses the small tables.
    const bool big = ButtonSizeType == ::ButtonSizeType::Big;
    const std::vector<int>& fonts = big ? BigSizeTextFont : SmallSizeTextFont;
    const std::vector<eng::Vec2>& corners = big ? BigSizeTextLeftTop : SmallSizeTextLeftTop;
    // Tables of unequal length: what a shorter one lacks stays as it is.
    if (k < fonts.size()) label->font_size = fonts[k];
    if (k < corners.size())
        if (eng::LayoutRect* r = label->layout_rect()) {
            // The corner's x becomes the left offset and its negated y the top offset. The small
            // entry {-8, -2} gives a minimum of (-8, 0) and a maximum of (0, 2), so the rectangle
            // grows by 8 to the left and 2 upwards.
            r->set_offset_min({corners[k].x, 0});
            r->set_offset_max({0, -corners[k].y});
        }
    label->set_vertices_dirty();
}

void ZrCommonButton::RefreshButtonColorEnable() {
    if (!ButtonText) return;
    // Anything but Green, None included, takes the orange scheme. The pressed state is read from
    // the kit button, not from a flag kept here.
    ApplyScheme(ButtonText.get(), ButtonImgType == ::ButtonImgType::Green, is_pressed());
}

void ZrCommonButton::DisableButton() {
    isEnable = false;
    if (auto* image = owner().get<eng::Image>()) {
        _grayMaterial = CommonButton::NewGrayMaterial();
        image->material = eng::Ref<eng::Material>(*_grayMaterial);
    }
    ApplyDisabled(ButtonText.get());
}

void ZrCommonButton::EnableButton() {
    isEnable = true;
    if (auto* image = owner().get<eng::Image>()) image->material = {};
    _grayMaterial.reset();
    RefreshButtonColorEnable();
}

void ZrCommonButton::on_pointer_down(eng::PointerEventData& data) {
    // The kit button handles the press first, since the colour refresh below asks it for
    // is_pressed().
    eng::Button::on_pointer_down(data);
    eng::Transform& t = owner().transform();
    if (_orignal == eng::Vec3{}) _orignal = t.local_scale();
    // Here the scale depends on the enabled flag too, but the recording above and the sound below
    // do not.
    if (isEnable) {
        RefreshButtonColorEnable();
        eng::tween::scale(t, _orignal * 0.95f, 0.1f);
    }
    PlayClip(UIButton::kClickSound);
}

void ZrCommonButton::on_pointer_up(eng::PointerEventData& data) {
    eng::Button::on_pointer_up(data);
    if (isEnable) {
        RefreshButtonColorEnable();
        eng::tween::scale(owner().transform(), _orignal * 1.0f, 0.1f);
    }
}

void ZrCommonButton::PlayClip(const std::string& clipPath, VoiceCallback callback, const TAudioEffects& effects) {
    // The callback and effects are captured by value because the load may finish after this call
    // has returned.
    LoadClipAsync(clipPath, [callback, effects](TAudioClip* clip) {
        TAudioSource* voice = clip ? Bar::PlayEffect(clip, effects) : nullptr;
        if (callback) callback(voice);
    });
}

void ZrCommonButton::LoadClipAsync(const std::string& path, ClipCallback callback) {
    std::optional<std::string> named = AudioManager::ClipAssetPath(path);
    // A path without an asset name still answers the caller, with a null clip, which PlayClip
    // passes on as a null voice.
    if (!named) {
        if (callback) callback(nullptr);
        return;
    }
    // On this path the callback is dropped, not called with null, so callers must not count on an
    // answer.
    if (!ZRResources::inited()) {
        eng::log::error("还未初始化资源管理器，忽略加载资源：" + *named);
        return;
    }
    AudioManager::LoadClipAsync(*named, std::move(callback));
}
