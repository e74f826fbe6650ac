/*
 * Enters the UI core's script classes in the runtime registry, then teaches the template loader to
 * read two components from JSON. The readers are optional about their input: an absent or wrongly
 * typed text or list leaves the component's field as it was.
 */
#include "ui/core/UICoreClasses.h"

#include "engine/assets/template.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIDialog.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"

namespace {
// The bus's two template components: UIEvent has nothing to read but its
// enabled flag; UIComponentData its text and its list of texts.
void RegisterUiCoreTemplateComponents() {
    // The static initializer runs the lambda on the first call alone, so the readers are
    // registered once even if RegisterUiCoreClasses is called again.
    static const bool done = [] {
        using eng::Json;
        namespace a = eng::assets;
        auto enabled = [](eng::Behaviour& c, const Json& s) { c.set_enabled(a::TemplateReader::flag(s, "enabled", true)); };
        a::register_component<UIEvent>("UIEvent",
                                       [enabled](UIEvent& c, const Json& s, a::TemplateReader&) { enabled(c, s); });
        a::register_component<UIComponentData>(
            "UIComponentData", [enabled](UIComponentData& c, const Json& s, a::TemplateReader&) {
                enabled(c, s);
                if (s.contains("component") && s["component"].is_string()) c.component = s["component"].get<std::string>();
                // Entries that are not strings are dropped without a placeholder, so positions can
                // shift: ["a", 5, "b"] appends "a" and "b".
                if (s.contains("m_params") && s["m_params"].is_array())
                    for (const auto& p : s["m_params"])
                        if (p.is_string()) c.m_params.push_back(p.get<std::string>());
            });
        return true;
    }();
    (void)done;
}
}  // namespace

void RegisterUiCoreClasses() {
    eng::rt::register_class<UIBase>();
    eng::rt::register_class<UIView>();
    eng::rt::register_class<UIDialog>();
    eng::rt::register_class<UIRootCtrl>();
    eng::rt::register_class<UIRoot>();
    eng::rt::register_class<HotBaseDialog>();
    eng::rt::register_class<ModalBaseDialog>();
    eng::rt::register_class<UIScreenEffect>();
    eng::rt::register_class<UIRootScreenPointerEffCtrl>();
    RegisterUiCoreTemplateComponents();
}
