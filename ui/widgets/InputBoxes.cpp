/*
 * Runs a shared text prompt and trims the text of an input field. A caller gets the box from
 * GetInstance, then calls Init, which replaces the texts and callbacks of the previous use; the
 * two click handlers pass the outcome on and hide the box. The limiter works apart from it,
 * listening to the field on its own object and writing the shortened text back.
 */
#include "ui/widgets/InputBoxes.h"

#include "engine/runtime.h"
#include "engine/text.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

// ---------------------------------------------------------------- InputBoxCtrl

void InputBoxCtrl::RegisterMembers(eng::rt::ClassBuilder<InputBoxCtrl>& c) {
    c.field("Input", &InputBoxCtrl::Input);
    c.field("TipsText", &InputBoxCtrl::TipsText);
    c.field("InputFieldTip", &InputBoxCtrl::InputFieldTip);
    c.field("BG", &InputBoxCtrl::BG);
    c.method("ClickConfirmCallBack", &InputBoxCtrl::ClickConfirmCallBack);
    c.method("ClickCancelCallBack", &InputBoxCtrl::ClickCancelCallBack);
}

std::shared_ptr<InputBoxCtrl> InputBoxCtrl::GetInstance() {
    struct Tag;
    // A destroyed box reads as none, so the next call makes a new one.
    std::weak_ptr<InputBoxCtrl>& instance = eng::reset_static<std::weak_ptr<InputBoxCtrl>, Tag>();
    if (auto live = instance.lock(); live && !IsNone(live)) return live;
    auto ctrl = UIRootCtrl::inst();
    eng::Transform* panel = ctrl && ctrl->defaultPanel ? &ctrl->defaultPanel->transform() : nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(panel, kTemplate);
    if (!go) return nullptr;
    auto box = HotGameObjectExt::GetHotComponent<InputBoxCtrl>(*go);
    if (!box) return nullptr;
    instance = box;
    // The new box stays hidden until the caller runs Init.
    go->set_active(false);
    return box;
}

void InputBoxCtrl::Init(const std::string& inputFieldTip, const std::string& tipInfo, bool confirmDestroy,
                        ZRCallBackString onConfirm, ZRCallBackVoid onCancel) {
    if (Input) Input->set_text("");
    if (transform) transform->set_as_last_sibling();
    if (InputFieldTip) InputFieldTip->set_text(inputFieldTip);
    if (TipsText) TipsText->set_text(tipInfo);
    isConfirmDestroy = confirmDestroy;
    // There is one box for all callers, so a later Init drops the callbacks of an earlier one,
    // even if neither was called.
    confirmCallBack = std::move(onConfirm);
    cancelCallBack = std::move(onCancel);
    EffectUtils::ShowBlurEffect(gameObject.get(), BG.get());
}

void InputBoxCtrl::ClickConfirmCallBack() {
    const std::string text = Input ? Input->text() : std::string();
    if (text.empty()) {
        AlertManager::ShowMini(LANG(1051));
        return;
    }
    if (confirmCallBack) confirmCallBack(text);
    // With isConfirmDestroy false the box stays open after the callback, with the entry still in
    // it; cancelling hides it either way.
    if (isConfirmDestroy) Hide();
}

void InputBoxCtrl::ClickCancelCallBack() {
    if (cancelCallBack) cancelCallBack();
    Hide();
}

void InputBoxCtrl::Hide() {
    if (gameObject) gameObject->set_active(false);
}

// ---------------------------------------------------------------- InputLimitCtrl

void InputLimitCtrl::RegisterMembers(eng::rt::ClassBuilder<InputLimitCtrl>& c) {
    c.field("LimitCharCount", &InputLimitCtrl::LimitCharCount);
    c.method("InputLimit", &InputLimitCtrl::InputLimit);
}

void InputLimitCtrl::start() {
    eng::InputField* field = owner().get<eng::InputField>();
    if (!field) return;
    input = eng::Ref<eng::InputField>(*field);
    eng::Ref<InputLimitCtrl> self(*this);
    field->on_value_changed.add_listener([self](const std::string& str) {
        if (self) self->InputLimit(str);
    });
}

void InputLimitCtrl::on_destroy() {
    eng::InputField* field = input.get();
    if (!field) return;
    field->set_text("");
    // Takes off every listener of the field, including those added by other code.
    field->on_value_changed.remove_all_listeners();
}

// Walks the text in UTF-16 units and stops at the first character that does not fit, even if a
// narrower one follows. For "a中b", limit 3 gives "a中" (1 + 2) and limit 2 gives "a". A limit of 0
// gives an empty text.
std::string InputLimitCtrl::LimitedPrefix(const std::string& str, int limit) {
    const std::u16string u = eng::text::to_u16(str);
    int sum = 0;
    size_t kept = 0;
    while (kept < u.size()) {
        const char16_t c = u[kept];
        // A surrogate without its partner is not a pair: it counts 2 but moves on by one unit.
        const bool pair = c >= 0xD800 && c <= 0xDBFF && kept + 1 < u.size() && u[kept + 1] >= 0xDC00 &&
                          u[kept + 1] <= 0xDFFF;
        // Outside ASCII counts 2; so does a typed "?", which ASCII encoding
        // could not tell from a replaced character.
        const int weight = (c < 0x80 && c != u'?') ? 1 : 2;
        if (sum + weight > limit) break;
        sum += weight;
        // Counts units, not weight, because the cut below is made in UTF-16 units.
        kept += pair ? 2 : 1;
    }
    return eng::text::u16_substr(str, 0, kept);
}

void InputLimitCtrl::InputLimit(const std::string& str) {
    eng::InputField* field = input.get();
    if (!field) return;
    if (str.empty()) {
        field->set_text("");
        return;
    }
    // Writing back may raise the change event again; that settles, since a prefix already within
    // the limit comes back unchanged.
    field->set_text(LimitedPrefix(str, LimitCharCount));
}
