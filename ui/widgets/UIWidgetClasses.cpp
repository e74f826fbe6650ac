/*
 * Makes the UI widgets known to the runtime and to the template loader. RegisterUiWidgetClasses
 * registers the script classes first, then the components that templates can contain, the list
 * components, the icon hook and the audio asset kind. A component registration pairs a type name
 * with a callback that reads plain values from JSON and, where needed, a second one that links
 * references and stored calls. A widget may need both kinds of registration: ZrLableToggle, for
 * one, is listed as a class and as a component.
 */
#include "ui/widgets/UIWidgetClasses.h"

#include "engine/assets/template.h"
#include "engine/ui/template_readers.h"
#include "presentation/audio/Tamblo.h"
#include "ui/lists/UIGrid.h"
#include "ui/lists/ListTemplateReaders.h"
#include "ui/lists/ScrollListCtrl.h"
#include "ui/lists/UIList.h"
#include "ui/scroll/UIScrollRect.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/widgets/InputBoxes.h"
#include "ui/widgets/LanternButtons.h"
#include "ui/widgets/StyledButtons.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {
using eng::Json;
using eng::assets::TemplateReader;

using eng::ui::link_ref;

// The widgets that are engine components; the scripts come through their hosts.
void RegisterUiWidgetTemplateComponents() {
    // The initialiser of a function-local static runs once, so calling this function again doesn't
    // register the components twice. The guard covers only this function, not the class
    // registrations in RegisterUiWidgetClasses.
    static const bool done = [] {
        namespace a = eng::assets;
        namespace ui = eng::ui;
        // The name string is the type's key in template data, and the key strings inside the
        // callbacks are its field names there. Renaming a C++ member is harmless, but changing one
        // of these strings stops existing templates from matching.
        a::register_component<ZrLableToggle>(
            "ZrLableToggle",
            [](ZrLableToggle& c, const Json& s, TemplateReader& r) {
                // A missing "enabled" key counts as true, so a component is off only when its
                // template says so.
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
                ui::read_toggle(c, s, r);
            },
            [](ZrLableToggle& c, const Json& s, TemplateReader& r) {
                // The toggle's own links are handled by the kit's helper; only the two references
                // this subclass adds are linked here.
                ui::link_toggle(c, s, r);
                link_ref(s, "LightImg", c.LightImg, r);
                link_ref(s, "LableText", c.LableText, r);
            });
        // Apart from the enabled flag there are no plain values to read; the rest of this widget's
        // template data is references to its two buttons and its title.
        a::register_component<SwitchController>(
            "SwitchController",
            [](SwitchController& c, const Json& s, TemplateReader&) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
            },
            [](SwitchController& c, const Json& s, TemplateReader& r) {
                link_ref(s, "BtnON", c.BtnON, r);
                link_ref(s, "BtnOFF", c.BtnOFF, r);
                link_ref(s, "TxtTitle", c.TxtTitle, r);
            });
        a::register_component<SelectController>(
            "SelectController",
            [](SelectController& c, const Json& s, TemplateReader&) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
            },
            [](SelectController& c, const Json& s, TemplateReader& r) { link_ref(s, "TxtTitle", c.TxtTitle, r); });
        // UIButtonLongPress and LongPress are engine types without ZR_CLASS and don't appear in
        // RegisterUiWidgetClasses, so they are registered only as components.
        a::register_component<UIButtonLongPress>(
            "UIButtonLongPress",
            [](UIButtonLongPress& c, const Json& s, TemplateReader& r) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
                c.interactable = TemplateReader::flag(s, "interactable", true);
                // The fallback repeats the member's initial value in UIButton.h; change both
                // together, or a button built from a template without this key will differ from
                // one created in code.
                c.TriggerTime = ui::read_number(s, "TriggerTime", 0.5f, r);
            },
            [](UIButtonLongPress& c, const Json& s, TemplateReader& r) {
                // These go to the kit button's stored click calls. The hold callbacks aren't read
                // from the template and have to be set by code.
                c.persistent_calls = ui::read_calls(s, "on_click", r);
            });
        a::register_component<LongPress>(
            "LongPress",
            [](LongPress& c, const Json& s, TemplateReader& r) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
                c.interval = ui::read_number(s, "interval", 0.1f, r);
                c.unscaledTime = TemplateReader::flag(s, "unscaledTime", false);
            },
            [](LongPress& c, const Json& s, TemplateReader& r) {
                // Only the stored calls are filled here; listeners in m_OnLongpress are added at
                // run time. The targets of these calls are what LongPress::remap redirects when
                // the component is cloned.
                c.m_OnLongpress_calls = ui::read_calls(s, "m_OnLongpress", r);
            });
        a::register_component<ZrCommonButton>(
            "ZrCommonButton",
            [](ZrCommonButton& c, const Json& s, TemplateReader& r) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
                c.interactable = TemplateReader::flag(s, "interactable", true);
                // The result is cast straight to the enum, so the order of the names must follow
                // the enum's values. The same holds for ButtonSizeType below.
                c.ButtonImgType =
                    static_cast<ButtonImgType>(ui::read_choice(s, "ButtonImgType", {"None", "Orange", "Green"}, 1, r));
                c.ButtonSizeType =
                    static_cast<ButtonSizeType>(ui::read_choice(s, "ButtonSizeType", {"None", "Small", "Big"}, 1, r));
                // Fields() yields pairs of a template key and a member pointer, so one loop reads
                // all the colours. The member's current value is passed as the fallback, so a
                // colour the template leaves out keeps its default.
                for (const auto& [name, field] : StyledButtonColors::Fields())
                    c.*field = TemplateReader::text(s, name, c.*field);
            },
            [](ZrCommonButton& c, const Json& s, TemplateReader& r) {
                link_ref(s, "ButtonText", c.ButtonText, r);
                c.persistent_calls = ui::read_calls(s, "on_click", r);
            });
        // This component has no references to link, so it is registered with the reading callback
        // alone.
        a::register_component<InputLimitCtrl>(
            "InputLimitCtrl", [](InputLimitCtrl& c, const Json& s, TemplateReader& r) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
                c.LimitCharCount = ui::read_int(s, "LimitCharCount", 0, r);
            });
        return true;
    }();
    (void)done;
}
}  // namespace

void RegisterUiWidgetClasses() {
    eng::rt::register_class<UILabel>();
    eng::rt::register_class<UIImage>();
    eng::rt::register_class<UIButton>();
    eng::rt::register_class<CommonButton>();
    eng::rt::register_class<CommonFrame>();
    eng::rt::register_class<StarsContainerCtrl>();
    eng::rt::register_class<ProgressBarCtrl>();
    eng::rt::register_class<UIGrid>();
    eng::rt::register_class<UIList>();
    eng::rt::register_class<UIScrollRect>();
    eng::rt::register_class<ScrollBaseItem>();
    eng::rt::register_class<ScrollListCtrl>();
    eng::rt::register_class<UITabs>();
    eng::rt::register_class<UIDropdown>();
    eng::rt::register_class<ZrLableToggle>();
    eng::rt::register_class<SwitchController>();
    eng::rt::register_class<SelectController>();
    eng::rt::register_class<UICommonButton>();
    eng::rt::register_class<ZrCommonButton>();
    eng::rt::register_class<LanternBtn>();
    eng::rt::register_class<LanterTagBtnCtrl>();
    eng::rt::register_class<InputBoxCtrl>();
    eng::rt::register_class<InputLimitCtrl>();
    // Comes after the class registrations and adds the template side for widgets such as
    // SwitchController and ZrCommonButton, whose classes are registered above.
    RegisterUiWidgetTemplateComponents();
    RegisterListTemplateComponents();
    UIImage::InstallIconHook();
    TAudioClip::RegisterAssetKind();
}
