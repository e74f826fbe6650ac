/*
 * Drives the single message box that screens refill for each message. GetInstance makes it on
 * demand and keeps it; Show or ShowOnly then picks one of two button layouts, stores the callbacks
 * and raises the box. A click goes to a handler that copies its callbacks, deactivates the box and
 * only then runs them. Because there is one box, a second showing overwrites the text and
 * callbacks of the first instead of queueing behind it.
 */
#include "ui/alerts/AlertBox.h"

#include "data/ZRLanguageBuiltin.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/ZRUtils.h"
#include "ui/alerts/AlertManager.h"

namespace {
// State shared across showings: the current box, and where its OK button stood before a showing
// moved it.
struct BoxStatics {
    eng::Ref<AlertBox> instance;
    eng::Vec3 originOkPos;
};
BoxStatics& boxStatics() { return eng::reset_static<BoxStatics>(); }

void run(const ZRCallBackVoid& cb) {
    if (cb) cb();
}
}  // namespace

// Copies only the template links. The callbacks and _isModal keep their defaults, so a copy starts
// modal and with nothing to run on a click.
AlertBox::AlertBox(const AlertBox& other)
    : eng::Behaviour(other),
      BtnNormalParent(other.BtnNormalParent),
      BtnOk(other.BtnOk),
      BtnCancel(other.BtnCancel),
      BtnOnlyParent(other.BtnOnlyParent),
      BtnOnlyOk(other.BtnOnlyOk),
      BtnOnlyClose(other.BtnOnlyClose),
      TextOk(other.TextOk),
      TextCancel(other.TextCancel),
      TextOnlyOk(other.TextOnlyOk),
      labelContent(other.labelContent),
      BGImage(other.BGImage) {}

// After a clone the links still name the source's objects; each is mapped to its counterpart in
// the copy. A new link field needs a line here and in the copy constructor.
void AlertBox::remap(const CloneMap& m) {
    BtnNormalParent = m.remap(BtnNormalParent);
    BtnOk = m.remap(BtnOk);
    BtnCancel = m.remap(BtnCancel);
    BtnOnlyParent = m.remap(BtnOnlyParent);
    BtnOnlyOk = m.remap(BtnOnlyOk);
    BtnOnlyClose = m.remap(BtnOnlyClose);
    TextOk = m.remap(TextOk);
    TextCancel = m.remap(TextCancel);
    TextOnlyOk = m.remap(TextOnlyOk);
    labelContent = m.remap(labelContent);
    BGImage = m.remap(BGImage);
}

// Show and ShowOnly bind only the OK and Cancel handlers to buttons; the No and mask handlers are
// exposed by name here, so these strings must match whatever looks them up.
void AlertBox::RegisterMembers(eng::rt::ClassBuilder<AlertBox>& c) {
    c.method("Hide", &AlertBox::Hide);
    c.method("OnBtnClickOk", &AlertBox::OnBtnClickOk);
    c.method("OnBtnClickNo", &AlertBox::OnBtnClickNo);
    c.method("OnBtnClickCancel", &AlertBox::OnBtnClickCancel);
    c.method("OnBtnClickMask", &AlertBox::OnBtnClickMask);
}

eng::Vec3 AlertBox::originOkPos() { return boxStatics().originOkPos; }

AlertBox* AlertBox::GetInstance() {
    auto& s = boxStatics();
    if (AlertBox* box = s.instance.get()) return box;
    eng::Ref<eng::SceneObject> go = AlertManager::JudgeInstantiate("AlertBox");
    if (!go) return nullptr;
    AlertBox* box = go->get<AlertBox>();
    if (!box) {
        eng::log::error("ZRAlertsPrefabs/AlertBox has no AlertBox component");
        eng::destroy_now(*go);
        return nullptr;
    }
    s.instance = eng::Ref<AlertBox>(box);
    // Read once per new box, before Show can move the button; read later, it could pick up the
    // centred position instead of the designed one.
    if (box->BtnOk) s.originOkPos = box->BtnOk->transform().local_position();
    return box;
}

AlertBox* AlertBox::Existing() { return boxStatics().instance.get(); }

// An empty text selects the built-in string for the key. The text is assigned after the refresh so
// that it is the last write to the label.
void AlertBox::SetLabel(const eng::Ref<HotText>& label, const std::string& text, const char* builtinKey) {
    if (!label) return;
    label->ManuallyRefresh();
    label->text = text.empty() ? ZRLanguageBuiltin::GetLoadedString(builtinKey) : text;
}

namespace {
void show_object(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->set_active(on);
}
template <class C>
void show_owner(const eng::Ref<C>& c, bool on) {
    if (c) c->owner().set_active(on);
}
void bind(const eng::Ref<eng::Button>& b, AlertBox* box, void (AlertBox::*handler)()) {
    if (!b) return;
    // The box is reused, so without this two showings would leave two listeners and one click
    // would run the handler twice.
    b->on_click.remove_all_listeners();
    // The listener holds a Ref and checks it on each click, so it does nothing once the box is
    // gone.
    eng::Ref<AlertBox> ref(box);
    b->on_click.add_listener([ref, handler] {
        if (AlertBox* p = ref.get()) (p->*handler)();
    });
}
}  // namespace

void AlertBox::Show(const std::string& msg, const std::string&, bool showOk, bool showCancel, bool isModal,
                    ZRCallBackVoid fOnOk, ZRCallBackVoid fOnCancel, int, const std::string& btnOkLabel,
                    const std::string& btnCancelLabel, ZRCallBackVoid, bool, ZRCallBackVoid ClickMaskCallBack) {
    show_object(BtnNormalParent, true);
    show_object(BtnOnlyParent, false);
    bind(BtnOk, this, &AlertBox::OnBtnClickOk);
    bind(BtnCancel, this, &AlertBox::OnBtnClickCancel);
    eng::log::info("show alert box: " + msg);
    owner().set_active(true);
    onOk = std::move(fOnOk);
    onCancel = std::move(fOnCancel);
    _clickMaskCallBack = std::move(ClickMaskCallBack);
    if (labelContent) labelContent->text = ZRUtils::Text(*labelContent, msg);
    show_owner(BtnOk, showOk);
    show_owner(BtnCancel, showCancel);
    _isModal = isModal;
    // A lone OK button is centred by zeroing x. With a stored origin of (-120, -80, 0) it goes to
    // (0, -80, 0), and back to (-120, -80, 0) when Cancel is shown again. Starting from the stored
    // origin keeps earlier showings from affecting this one.
    if (BtnOk) {
        eng::Vec3 origin = originOkPos();
        BtnOk->transform().set_local_position(showCancel ? origin : eng::Vec3{0, origin.y, origin.z});
    }
    SetLabel(TextOk, btnOkLabel, "CONFIRM");
    SetLabel(TextCancel, btnCancelLabel, "CANCEL");
    transform().set_as_last_sibling();
}

void AlertBox::ShowOnly(const std::string& msg, const std::string&, bool isModal, ZRCallBackVoid fOnOk,
                        ZRCallBackVoid fOnCancel, const std::string& btnOkLabel, ZRCallBackVoid ClickMaskCallBack) {
    // Switches to the other button group, which has its own OK and close buttons; Show switches
    // back, so the two can alternate on the same box.
    show_object(BtnNormalParent, false);
    show_object(BtnOnlyParent, true);
    eng::log::info("show alert box: " + msg);
    owner().set_active(true);
    bind(BtnOnlyOk, this, &AlertBox::OnBtnClickOk);
    bind(BtnOnlyClose, this, &AlertBox::OnBtnClickCancel);
    onOk = std::move(fOnOk);
    onCancel = std::move(fOnCancel);
    _clickMaskCallBack = std::move(ClickMaskCallBack);
    if (labelContent) labelContent->text = ZRUtils::Text(*labelContent, msg);
    _isModal = isModal;
    SetLabel(TextOnlyOk, btnOkLabel, "CONFIRM");
    transform().set_as_last_sibling();
}

void AlertBox::Deactivate() { owner().set_active(false); }

// Each handler takes the callbacks of the showing that was clicked before it
// runs any: a callback that shows the box again replaces them for the next
// showing only.
void AlertBox::Hide() {
    ZRCallBackVoid mask = _clickMaskCallBack;
    eng::log::info("hide alert box");
    Deactivate();
    run(mask);
}

void AlertBox::OnBtnClickOk() {
    ZRCallBackVoid ok = onOk;
    Deactivate();
    run(ok);
}

void AlertBox::OnBtnClickNo() {
    ZRCallBackVoid cancel = onCancel;
    Deactivate();
    run(cancel);
}

// Goes through Hide, so the mask callback runs first and the cancel callback second. The cancel
// callback is copied before Hide because the mask callback may show the box again and replace
// onCancel.
void AlertBox::OnBtnClickCancel() {
    ZRCallBackVoid cancel = onCancel;
    Hide();
    run(cancel);
}

// A modal box ignores clicks on its background. Otherwise the box closes with the mask callback
// alone; onCancel is not run.
void AlertBox::OnBtnClickMask() {
    if (!_isModal) Hide();
}
