#pragma once
// The frame every step edit dialog shares. A dialog is shown modally with
// (step, callback): the step is the opener's working copy, which the dialog
// fills its widgets from and writes every change into. Confirm calls back and
// hides, Apply calls back and stays open, Cancel, Close and the mask only hide;
// hiding releases the dialog, so each opening makes a new one.
//
// The widget patterns are written once here and reused by every step dialog:
// text, whole number, float, fixed list, table list and key field with its
// language preview, with the list fallbacks. A change handler writes into the
// step and calls Frame.SetDirty; filling a widget counts as a change whenever
// the shown value changes, so the step holds what the widgets show.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/log.h"
#include "flow/core/Flow.h"
#include "framework/ZRCallBack.h"
#include "tools/editor/EditMapWidgets.h"
#include "ui/core/UIDialog.h"

// Makes the binding of an editor dialog's template the dialog's content;
// none (logged) when the template cannot be made, and the dialog shows empty.
template <class W>
std::shared_ptr<W> MakeEditorDialogWrapper(UIDialog& dialog) {
    std::shared_ptr<W> wrapper;
    try {
        wrapper = W::CreateWrapper(dialog.transform.get());
    } catch (const std::exception& e) {
        eng::log::error(std::string(dialog.GetClass().full_name) + ": " + e.what());
        return nullptr;
    }
    if (wrapper) dialog.set_content(wrapper->gameObject.get());
    return wrapper;
}

class NodeDialog : public UIDialog {
    ZR_CLASS(NodeDialog, UIDialog, "NodeDialog")

public:
    // Bound parameter 1; may be none.
    ZRCallBackVoid callback;

    // The 32-bit decimal of a number field: blanks around it and a leading
    // sign allowed; false for anything else, the empty text included.
    static bool ParseNumber(const std::string& text, int& out);
    // A float field's decimal: "" is 0; blanks, sign, point and exponent
    // allowed; false for anything else (and for values that are no number).
    static bool ParseFloat(const std::string& text, float& out);
    // The `desc` of the map layer's language row keyed by `key`; false when
    // there is no such row (or no map content module).
    static bool LanguageDesc(const std::string& key, std::string& desc);
    // The text of a table-list option before its first ":".
    static std::string OptionId(const std::string& text);
    // "0012 : main1_2" for a variable of the map layer's global values, ""
    // for a number outside them.
    static std::string VariableLabel(int index);
    // Shows the editor's variable picker modally on `current`; `chosen` gets
    // the picked index. Logged when the editor has not made the picker.
    static void PickVariable(int current, std::function<void(int)> chosen);

    // Something changed: the frame's Apply lights up.
    void SetDirty();

    // Filling, shared with the condition dialogs and items.
    static void ShowText(eng::InputField* field, const std::string& text);
    static void ShowNumber(eng::InputField* field, int value);
    static void ShowFloat(eng::InputField* field, float value);
    // Shows option `index`, kept within the options (past the last: the
    // last; negative: the first). When the shown option is already the one
    // shown but the step holds another value (`held` false), the list's
    // change still runs, so the step takes the shown option.
    static void ShowIndex(eng::Dropdown* list, int index, bool held = true);
    // Shows the option whose id (text before its first ":") is `id`; none
    // matching: the first, which the step then takes.
    static void ShowId(eng::Dropdown* list, const std::string& id);
    // Shows the option whose text is `text`; none matching: the first.
    static void ShowOptionText(eng::Dropdown* list, const std::string& text);
    // Every row of `table` as "id: name", in row order.

protected:
    // The step the dialog edits; none until it is bound.
    virtual Node* step() const = 0;
    // The template's frame; none when the template has none.
    virtual EditMap::Frame* frame() const = 0;
    // Fills the widgets from the step (after the caption).
    virtual void Fill() {}
    // Runs before every callback (Apply and Confirm).
    virtual void BeforeCallback() {}

    // Wires the frame buttons; `applyHides`: Apply hides like Confirm.
    void InitFrame(bool applyHides = false);
    void OnShown() override;
    void OnHide() override;

    // A handler that reaches this dialog only while it lives and holds its
    // step (`anyStep`: with or without one, as the frame's buttons).
    template <class D, bool anyStep = false, class F>
    auto Guard(F f) {
        std::weak_ptr<HotBehaviour> self = weak_from_this();
        return [self, f](auto&&... args) {
            auto d = std::dynamic_pointer_cast<D>(self.lock());
            if (!d || IsNone(d)) return;
            if (!anyStep && !static_cast<const NodeDialog&>(*d).step()) return;
            f(*d, std::forward<decltype(args)>(args)...);
        };
    }

    // ------------------------------------------------------------ patterns
    // Text field: every change stored unchanged.
    template <class D>
    void TextField(eng::InputField* field, std::function<void(D&, const std::string&)> store, bool dirty = true) {
        if (!field) return;
        field->on_value_changed.add_listener(Guard<D>([store, dirty](D& d, const std::string& text) {
            store(d, text);
            if (dirty) d.SetDirty();
        }));
    }
    // Number field: a text that does not parse leaves the step and Apply.
    template <class D>
    void NumberField(eng::InputField* field, std::function<void(D&, int)> store) {
        if (!field) return;
        field->on_value_changed.add_listener(Guard<D>([store](D& d, const std::string& text) {
            int v = 0;
            if (!ParseNumber(text, v)) return;
            store(d, v);
            d.SetDirty();
        }));
    }
    template <class D>
    void FloatField(eng::InputField* field, std::function<void(D&, float)> store) {
        if (!field) return;
        field->on_value_changed.add_listener(Guard<D>([store](D& d, const std::string& text) {
            float v = 0;
            if (!ParseFloat(text, v)) return;
            store(d, v);
            d.SetDirty();
        }));
    }
    // Fixed list: the options set once; the chosen index is stored.
    template <class D>
    void FixedList(eng::Dropdown* list, const std::vector<std::string>& options, std::function<void(D&, int)> store,
                   bool dirty = true) {
        if (!list) return;
        list->clear_options();
        list->add_options(options);
        list->refresh_shown_value();
        list->on_value_changed.add_listener(Guard<D>([store, dirty](D& d, int index) {
            if (index < 0) return;
            store(d, index);
            if (dirty) d.SetDirty();
        }));
    }
    // A fixed list that stores the chosen option's text (`idOnly`: its
    // text before the first ":").
    template <class D>
    void TextList(eng::Dropdown* list, const std::vector<std::string>& options,
                  std::function<void(D&, const std::string&)> store, bool idOnly = false) {
        if (!list) return;
        eng::Ref<eng::Dropdown> ref(list);
        FixedList<D>(list, options, [store, ref, idOnly](D& d, int index) {
            const eng::Dropdown* l = ref.get();
            if (!l || index >= static_cast<int>(l->options.size())) return;
            const std::string& text = l->options[static_cast<size_t>(index)].text;
            store(d, idOnly ? OptionId(text) : text);
        });
    }
    // Table list: one option per row of `table`, "id: name"; the chosen
    // option's id is stored.
    template <class D>
    void TableList(eng::Dropdown* list, const std::string& table, const std::string& nameColumn,
                   std::function<void(D&, const std::string&)> store) {
        TextList<D>(list, TableOptions(table, nameColumn), std::move(store), true);
    }

    // Key field with preview: every change runs `store` (false: no row
    // needed) and shows the key's text in the preview where a row exists.
    template <class D>
    void KeyField(eng::InputField* key, eng::InputField* preview,
                  std::function<void(D&, const std::string& text, bool hasRow)> store) {
        if (!key) return;
        eng::Ref<eng::InputField> shown = preview ? eng::Ref<eng::InputField>(*preview) : eng::Ref<eng::InputField>();
        key->on_value_changed.add_listener(Guard<D>([store, shown](D& d, const std::string& text) {
            std::string desc;
            const bool hasRow = LanguageDesc(text, desc);
            if (hasRow)
                if (eng::InputField* p = shown.get()) p->set_text(desc);
            store(d, text, hasRow);
        }));
    }

    static std::vector<std::string> TableOptions(const std::string& table, const std::string& nameColumn);
};
