/*
 * Registers the readers that fill the game's components from template JSON, and one reflected
 * class. Most components have two readers: the first takes plain values, the second resolves
 * references to scene objects and assets. HotText has only the first and resolves its font there.
 * A static initialiser runs the reader registration once, so repeated calls add nothing.
 */
#include "data/DataClasses.h"

#include "data/ZRLanguageText.h"
#include "data/ZRResourcesHelper.h"
#include "engine/assets/template.h"
#include "engine/ui/template_readers.h"
#include "framework/HotBehaviourAnimEvent.h"
#include "framework/HotBehaviourRef.h"

namespace {

using eng::assets::TemplateReader;

// Texts of a JSON object, in its order.
void ReadTexts(const eng::Json& desc, const char* key, TemplateReader& r, StringStringDictionary& out) {
    // An absent key leaves the target as it was. A value that is not an object, or an entry that
    // is not a text, is reported through the reader.
    if (!desc.contains(key)) return;
    const eng::Json& table = desc[key];
    if (!table.is_object()) r.fail(std::string("\"") + key + "\" is an object of texts");
    for (auto& [k, v] : table.items()) {
        if (!v.is_string()) r.fail(std::string("\"") + key + "\" is an object of texts");
        out.Set(k, v.get<std::string>());
    }
}

void ReadText(eng::Text& t, const eng::Json& s, TemplateReader& r) {
    t.set_enabled(TemplateReader::flag(s, "enabled", true));
    t.text = TemplateReader::text(s, "text");
    eng::ui::read_text_layout(t, s, r);
    // The font is replaced only when the template names one; otherwise the component keeps the one
    // it has.
    if (s.contains("font")) t.font = r.resolve_as<eng::Font>(s["font"]);
}

}  // namespace

void RegisterDataTemplateComponents() {
    // The static's initialiser is what makes a second call harmless: the lambda runs on the first
    // call only, and its result is not used for anything else.
    static const bool done = [] {
        eng::assets::register_component<HotBehaviourRef>(
            "HotBehaviourRef",
            [](HotBehaviourRef& c, const eng::Json& s, TemplateReader& r) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
                c.hotBehaviourName = TemplateReader::text(s, "hotBehaviourName");
                ReadTexts(s, "_referencesCommon", r, c.ReferencesCommon());
            },
            [](HotBehaviourRef& c, const eng::Json& s, TemplateReader& r) {
                if (!s.contains("_referencesObject")) return;
                const eng::Json& table = s["_referencesObject"];
                if (!table.is_object()) r.fail("\"_referencesObject\" is an object of references");
                // Each entry keeps its JSON key as the name under which the resolved object is
                // stored.
                for (auto& [k, v] : table.items()) c.ReferencesObject().Set(k, r.resolve(v));
            });
        // The forwarder of an animator's clip events to the object's scripts.
        eng::assets::register_component<HotBehaviourAnimEvent>(
            "HotBehaviourAnimEvent",
            [](HotBehaviourAnimEvent& c, const eng::Json& s, TemplateReader&) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
            },
            [](HotBehaviourAnimEvent& c, const eng::Json& s, TemplateReader& r) {
                // The target is optional: without this key the member keeps its initial value.
                if (s.contains("triggerTarget")) c.triggerTarget = r.resolve_as<eng::SceneObject>(s["triggerTarget"]);
            });
        eng::assets::register_component<HotImage>(
            "HotImage",
            [](HotImage& c, const eng::Json& s, TemplateReader&) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
                c.path = TemplateReader::text(s, "path");
                c.atlasName = TemplateReader::text(s, "atlasName");
                c.spriteName = TemplateReader::text(s, "spriteName");
            },
            [](HotImage& c, const eng::Json& s, TemplateReader& r) {
                // The sprite reference is separate from path, atlasName and spriteName, which the
                // first reader stores as plain texts without resolving them.
                if (s.contains("sprite")) c.sprite = r.resolve_as<eng::Sprite>(s["sprite"]);
            });
        // Fonts are read when the component is made: HotText's swap runs when it wakes.
        eng::assets::register_component<HotText>("HotText",
                                                 [](HotText& c, const eng::Json& s, TemplateReader& r) { ReadText(c, s, r); });
        eng::assets::register_component<ZRLanguageText>(
            "ZRLanguageText",
            [](ZRLanguageText& c, const eng::Json& s, TemplateReader&) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
                c.set_defaultStr(TemplateReader::text(s, "defaultStr"));
                c.set_index(TemplateReader::text(s, "index"));
            },
            [](ZRLanguageText& c, const eng::Json& s, TemplateReader& r) {
                // The label is handed a plain pointer, not the handle that resolve_as returned,
                // and is left alone when the template has no "text" entry.
                if (s.contains("text")) c.set_textComponent(r.resolve_as<eng::Text>(s["text"]).get());
            });
        return true;
    }();
    (void)done;
}

void RegisterDataClasses() {
    // The once-only guard covers just the readers below; this registration is run by every call of
    // the function.
    eng::rt::register_class<LanguageImageInit>();
    RegisterDataTemplateComponents();
}
