#pragma once
// The two styled text buttons: an orange (yellow) or green scheme for the
// label's text, outline and shadow colours, released and pressed; a grey look
// when disabled; the 0.95 press scale and the click sound. Disabling changes
// only the look: clicks still fire and callers test the enabled flag.
//
// UICommonButton is a script on a template with a kit button, a label and an
// event trigger; ZrCommonButton is the kit button itself, placed on
// templates, and also refits its label to the label's length.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "presentation/audio/Tamblo.h"
#include "ui/core/UIBase.h"

enum class ButtonColorType : int32_t { Yellow = 0, Green = 1 };
enum class ButtonImgType : int32_t { None = 0, Orange = 1, Green = 2 };
enum class ButtonSizeType : int32_t { None = 0, Small = 1, Big = 2 };

template <>
struct eng::rt::EnumNames<ButtonColorType> {
    static std::string full_name() { return "ButtonColorType"; }
    static std::vector<std::pair<std::string, int64_t>> members() { return {{"Yellow", 0}, {"Green", 1}}; }
};
template <>
struct eng::rt::EnumNames<ButtonImgType> {
    static std::string full_name() { return "ButtonImgType"; }
    static std::vector<std::pair<std::string, int64_t>> members() { return {{"None", 0}, {"Orange", 1}, {"Green", 2}}; }
};
template <>
struct eng::rt::EnumNames<ButtonSizeType> {
    static std::string full_name() { return "ButtonSizeType"; }
    static std::vector<std::pair<std::string, int64_t>> members() { return {{"None", 0}, {"Small", 1}, {"Big", 2}}; }
};

// The fifteen colour texts ("#RRGGBBAA") of both schemes and the disabled look.
struct StyledButtonColors {
    std::string OrangeButtonTextUnclickColor;
    std::string OrangeButtonTextOutlineUnclickColor;
    std::string OrangeButtonTextShadowUnclickColor;
    std::string OrangeButtonTextPressedColor = "#D4CD99FF";
    std::string OrangeButtonTextOutlinePressedColor = "#923621FF";
    std::string OrangeButtonTextShadowPressedColor = "#923621FF";
    std::string GreenButtonTextUnclickedColor;
    std::string GreenButtonTextOutlineUnclickColor;
    std::string GreenButtonTextShadowUnclickColor;
    std::string GreenButtonTextPressedColor = "#BBCCB0FF";
    std::string GreenButtonTextOutlinePressedColor = "#184525FF";
    std::string GreenButtonTextShadowPressedColor = "#184525FF";
    std::string DisableTextColor = "#FFFFFFFF";
    std::string DisableTextOutlineColor = "#525252FF";
    std::string DisableTextShadowColor = "#525252FF";

    static StyledButtonColors ForCommonButton();
    static StyledButtonColors ForZrCommonButton();
    // Every field by its name, for templates and the class registry.
    static const std::vector<std::pair<const char*, std::string StyledButtonColors::*>>& Fields();

    // The scheme's colours on the label's text and on its last shadow and
    // last outline (by exact type); none of them is required.
    void ApplyScheme(eng::Text* label, bool green, bool pressed) const;
    // The disabled colours on the label's text, every shadow and every outline.
    void ApplyDisabled(eng::Text* label) const;
};

class UICommonButton : public UIBase, private StyledButtonColors {
    ZR_CLASS(UICommonButton, UIBase, "UICommonButton")

public:
    static constexpr const char* kYellowPath = "BuildOut/ScenePrefabs/CommonItem/UICommonBtnYellow.prefab";
    static constexpr const char* kGreenPath = "BuildOut/ScenePrefabs/CommonItem/UICommonBtnGreen.prefab";

    UICommonButton() : StyledButtonColors(ForCommonButton()) {}

    // Set on the template.
    eng::Ref<eng::Button> CommonButton;
    eng::Ref<eng::Text> ButtonLableText;
    eng::Ref<eng::EventTrigger> eventTrigger;
    ButtonColorType colorType = ButtonColorType::Yellow;
    bool IsPress = false;

    // A button of the scheme's template under `parent`; none when the
    // template or its script is missing.
    static std::shared_ptr<UICommonButton> Show(eng::Transform* parent, ButtonColorType colorType);

    // The kit button's click event.
    eng::UiEvent& onClick();
    void set_ButtonLable(const std::string& text);
    bool IsEnable() const { return isEnable; }
    void DisableButton();
    void EnableButton();
    void RefreshButtonColorEnable();
    void OnPointerDown(eng::PointerEventData& eventData);
    void OnPointerUp(eng::PointerEventData& eventData);
    eng::Vec3 orignal() const { return _orignal; }

protected:
    void OnCreate() override;

private:
    bool isEnable = true;
    eng::Vec3 _orignal{};
    std::shared_ptr<eng::Material> _grayMaterial;
};

class ZrCommonButton : public eng::Button, public eng::rt::Reflected, public StyledButtonColors {
    ZR_CLASS(ZrCommonButton, eng::rt::Reflected, "ZrCommonButton")

public:
    using VoiceCallback = std::function<void(TAudioSource*)>;
    using ClipCallback = std::function<void(TAudioClip*)>;

    ZrCommonButton() : StyledButtonColors(ForZrCommonButton()) {}
    // A copy keeps the settings; the grey material and the first-press scale stay behind.
    ZrCommonButton(const ZrCommonButton& other);
    ENG_CLONEABLE(ZrCommonButton)
    void remap(const CloneMap& map) override;

    // Fields named as their types: the types are spelled with "::" inside.
    ::ButtonImgType ButtonImgType = ::ButtonImgType::Orange;
    ::ButtonSizeType ButtonSizeType = ::ButtonSizeType::Small;
    // One entry per label length 1, 2, 3 and 4 or more.
    std::vector<int> SmallSizeTextFont{42, 42, 42, 38};
    std::vector<int> BigSizeTextFont{52, 52, 52, 48};
    std::vector<eng::Vec2> SmallSizeTextLeftTop{{-4, -2}, {-4, -2}, {-4, -2}, {-8, -2}};
    std::vector<eng::Vec2> BigSizeTextLeftTop{{-5, -4}, {-5, -4}, {-5, -4}, {-10, -4}};
    eng::Ref<eng::Text> ButtonText;

    // Sets the label, then refits it.
    void set_ButtonTextStr(const std::string& text);
    // Font size and text rectangle by the trimmed label's length; a two-unit
    // label gets a blank between its units. An empty label keeps both.
    void RefreshBtnTextSize();
    void DisableButton();
    void EnableButton();
    void RefreshButtonColorEnable();
    bool IsEnable() const { return isEnable; }
    eng::Vec3 orignal() const { return _orignal; }

    // Loads the clip and plays it through the audio library; `callback` gets
    // the voice, or none when the clip is missing.
    void PlayClip(const std::string& clipPath, VoiceCallback callback = {}, const TAudioEffects& effects = {});
    // As the audio manager's loader, and nothing at all (logged) before the
    // resource facade is initialised.
    static void LoadClipAsync(const std::string& path, ClipCallback callback);

protected:
    void on_pointer_down(eng::PointerEventData& data) override;
    void on_pointer_up(eng::PointerEventData& data) override;

private:
    bool isEnable = true;
    eng::Vec3 _orignal{};
    std::shared_ptr<eng::Material> _grayMaterial;
};
