/*
 * Adapts labels, fonts and pictures to the current language when their objects start.
 * ZRLanguageText::awake finds the text widget on its own object, then calls FillText, which looks
 * up the key and writes the text. The language is read at each of these calls, so a later switch
 * shows only after another one. HotText and LanguageImageInit change something only for
 * Language::tw and otherwise leave the design-time font or picture.
 */
#include "data/ZRLanguageText.h"

#include "data/ZRClientLanguage.h"
#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/runtime.h"

// ---------------------------------------------------------------- ZRLanguageText

std::optional<std::string> ZRLanguageText::text() const {
    if (eng::Text* t = _text.get()) return t->text;
    return std::nullopt;
}

void ZRLanguageText::set_text(const std::string& value) {
    if (eng::Text* t = _text.get()) t->text = value;
    else eng::log::warning("null text component", this);
}

void ZRLanguageText::awake() {
    if (!_text) _text = eng::Ref<eng::Text>(owner().get<eng::Text>());
    if (!_text) {
        eng::log::warning("null text component", this);
        return;
    }
    if (!eng::App::is_playing()) return;
    // Equal texts are taken to mean that the label is untouched; a text set by other code before
    // this point is kept. A direct call of FillText skips this test.
    if (_defaultStr == _text->text) {
        FillText();
    } else {
        eng::log::warning("文字有变动，忽略自动替换文字，默认文本：" + _defaultStr + "，当前文本：" + _text->text, this);
    }
}

void ZRLanguageText::FillText() {
    if (_index.empty()) {
        eng::log::error("error _index: " + owner().name(), &owner());
        return;
    }
    eng::guarded("", [&] {
        std::string s = ZRClientLanguage::GetString(_index);
        if (eng::Text* t = _text.get()) t->text = s;
    }, this);
}

// ---------------------------------------------------------------- HotText

void HotText::ManuallyRefresh() {
    // awake can run before ZRResources::Init, when Load would throw; the font is left alone then.
    if (!ZRResources::inited() || !eng::App::is_playing() || !font) return;
    // Matching by name leaves any other font alone, also in traditional Chinese.
    if (ZRClientLanguage::CurrentLanguage() != Language::tw || font->name() != kSimplifiedFont) return;
    font = ZRResources::Load<eng::Font>(kTraditionalFontPath);
}

// ---------------------------------------------------------------- LanguageImageInit

void LanguageImageInit::RegisterMembers(eng::rt::ClassBuilder<LanguageImageInit>& c) {
    c.field("RawImage", &LanguageImageInit::RawImage);
    c.field("texture", &LanguageImageInit::texture);
    c.field("Image", &LanguageImageInit::Image);
    c.field("Sprite", &LanguageImageInit::Sprite);
    c.field("SpriteRenderer", &LanguageImageInit::SpriteRenderer);
    c.field("Sprite2", &LanguageImageInit::Sprite2);
    c.field("UIParticles", &LanguageImageInit::UIParticles);
    c.field("texture2", &LanguageImageInit::texture2);
}

void LanguageImageInit::Start() {
    if (ZRClientLanguage::CurrentLanguage() != Language::tw) return;
    if (RawImage && texture) {
        RawImage->texture = texture;
    } else if (Image && Sprite) {
        Image->sprite = Sprite;
    } else if (SpriteRenderer && Sprite2) {
        SpriteRenderer->sprite = Sprite2;
    } else if (UIParticles && texture2) {
        UIParticles->material_instance().main_texture = texture2;
    }
}
