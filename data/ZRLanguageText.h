#pragma once
// What adapts a screen to the language: the label filler ZRLanguageText, the
// text widget HotText with its font swap, and the picture swap script
// LanguageImageInit.
#include <optional>
#include <string>

#include "engine/assets/widgets.h"
#include "framework/HotBehaviour.h"

// Fills the label beside it with the `t_language_common` text of its key when
// created, unless the label's text was changed from its design-time default.
class ZRLanguageText : public eng::Behaviour {
public:
    ZRLanguageText() = default;
    ZRLanguageText(const ZRLanguageText&) = default;
    ENG_CLONEABLE(ZRLanguageText)
    void remap(const CloneMap& map) override { _text = map.remap(_text); }

    eng::Text* textComponent() const { return _text.get(); }
    void set_textComponent(eng::Text* text) { _text = eng::Ref<eng::Text>(text); }
    const std::string& defaultStr() const { return _defaultStr; }
    void set_defaultStr(std::string s) { _defaultStr = std::move(s); }
    const std::string& index() const { return _index; }
    void set_index(std::string s) { _index = std::move(s); }

    // The widget's text, or none without a widget.
    std::optional<std::string> text() const;
    void set_text(const std::string& value);

    void FillText();
    void OnGetString(const std::string& str) { set_text(str); }

protected:
    void awake() override;

private:
    eng::Ref<eng::Text> _text;
    std::string _defaultStr;
    std::string _index;
};

// The client's text widget: in traditional Chinese the simplified title font is
// swapped for the traditional one.
class HotText : public eng::Text {
public:
    HotText() = default;
    HotText(const HotText&) = default;
    ENG_CLONEABLE(HotText)

    static constexpr const char* kSimplifiedFont = "cn_PangMenZhengDao-Cu";
    static constexpr const char* kTraditionalFontPath = "BuildOut/Fonts/tw_Bakudai-Bold.ttf";

    // Applies the font rule again (alert boxes call it after setting their texts).
    void ManuallyRefresh();

protected:
    void awake() override { ManuallyRefresh(); }
};

// In traditional Chinese, shows the first pair whose target and picture are
// both set, and no other.
class LanguageImageInit : public HotBehaviour {
    ZR_CLASS(LanguageImageInit, HotBehaviour, "LanguageImageInit")

public:
    eng::Ref<eng::RawImage> RawImage;
    eng::Ref<eng::Texture2D> texture;
    eng::Ref<eng::Image> Image;
    eng::Ref<eng::Sprite> Sprite;
    eng::Ref<eng::SpriteRenderer> SpriteRenderer;
    eng::Ref<eng::Sprite> Sprite2;
    eng::Ref<eng::UiParticleRenderer> UIParticles;
    eng::Ref<eng::Texture2D> texture2;

    void Start();
};
