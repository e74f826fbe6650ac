/*
 * Turns requests from screens and the network layer into alert widgets under one default canvas.
 * Message boxes and overlays go through a widget's instance getter, which calls back into
 * JudgeInstantiate when the widget has to be made. The canvas must therefore be set first: without
 * it a request is logged and dropped, and calls that return an id return an empty one. The rest
 * registers the readers that fill the widgets' fields from template data, which must happen before
 * a template is loaded.
 */
#include "ui/alerts/AlertManager.h"
#include "ui/scroll/ScrollRectCtrl.h"

#include "ui/alerts/RenderWidgets.h"
#include "ui/alerts/TipBoxes.h"

#include "data/DataClasses.h"
#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "engine/ui/template_readers.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/anim/UIUtilities.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/effects/TweenComponents.h"
#include "ui/text/MagicText.h"

namespace {
// Held as a Ref, so DefaultCanvas() returns null after the canvas is destroyed and alerts are
// refused until a new one is set.
struct ManagerStatics {
    eng::Ref<eng::Canvas> canvas;
};
ManagerStatics& managerStatics() { return eng::reset_static<ManagerStatics>(); }
}  // namespace

void AlertManager::set_DefaultCanvas(eng::Canvas* canvas) {
    if (!canvas) eng::log::error("不能设置canvas为null！");
    managerStatics().canvas = eng::Ref<eng::Canvas>(canvas);
}

eng::Canvas* AlertManager::DefaultCanvas() { return managerStatics().canvas.get(); }

eng::Ref<eng::SceneObject> AlertManager::JudgeInstantiate(const std::string& alertName) {
    // The readers must be known before the template below is loaded; the work is done once, so
    // calling it for each alert costs almost nothing.
    RegisterUiTemplateComponents();
    eng::Canvas* canvas = DefaultCanvas();
    if (!canvas) {
        // Nothing to draw on: the request is dropped, never queued.
        eng::log::error("没有设置DefaultCanvas，无法创建：" + alertName);
        return {};
    }
    std::string path = std::string(kTemplateFolder) + alertName;
    auto proto = eng::assets::BuiltIn::load(path, &eng::rt::type_of<eng::SceneObject>());
    // A missing template and one whose root is of another type both end as null here and share the
    // error below. The root points into proto, which stays in scope until the copy is made.
    auto* root = dynamic_cast<eng::SceneObject*>(proto.get());
    if (!root) {
        eng::log::error("没有找到此预置：" + path);
        return {};
    }
    eng::Ref<eng::SceneObject> go = eng::instantiate(*root, &canvas->transform(), false);
    if (!go) return {};
    // Added to the copy and not the template, so the built-in templates need no canvas of their
    // own to take part in the alert sorting order.
    auto& sorting = go->add<eng::Canvas>();
    sorting.override_sorting = true;
    sorting.sorting_order = kSortingOrder;
    go->add<eng::GraphicRaycaster>();
    go->transform().set_local_position({0, 0, 0});
    go->transform().set_local_scale(eng::Vec3::one());
    // Clears whatever offset and size the template stored, leaving the anchors alone to decide the
    // rectangle.
    if (auto* r = eng::LayoutRect::of(*go)) {
        r->set_anchored_position({0, 0});
        r->set_size_delta({0, 0});
    }
    return go;
}

// ---------------------------------------------------------------- message boxes

void AlertManager::Show(const std::string& msg) {
    // No buttons and not modal, so a mask click is what closes it; with null callbacks nothing
    // runs afterwards.
    if (AlertBox* box = AlertBox::GetInstance()) box->Show(msg, "", false, false, false, nullptr, nullptr);
}

// Not modal, so the mask closes it too. With callbacks O for OK, C for cancel and M for the mask,
// the OK button runs O, the Cancel button runs M and then C, and a mask click runs M alone.
void AlertManager::Show(const std::string& msg, ZRCallBackVoid fOnOk, ZRCallBackVoid fOnCancel,
                        ZRCallBackVoid clickMaskCallBack, const std::string& btnOkLabel,
                        const std::string& btnCancelLabel) {
    if (AlertBox* box = AlertBox::GetInstance())
        box->Show(msg, "", true, true, false, std::move(fOnOk), std::move(fOnCancel), 1, btnOkLabel, btnCancelLabel,
                  nullptr, true, std::move(clickMaskCallBack));
}

// The Cancel button is shown although there is no cancel callback: it then just closes the box.
// Being modal, the box ignores mask clicks, so the player has to press a button.
void AlertManager::ShowModal(const std::string& msg, ZRCallBackVoid fOnOk) {
    if (AlertBox* box = AlertBox::GetInstance()) box->Show(msg, "", true, true, true, std::move(fOnOk), nullptr);
}

void AlertManager::ShowModal(const std::string& msg, ZRCallBackVoid fOnOk, ZRCallBackVoid fOnCancel, int type,
                             const std::string& btnOkLabel, const std::string& btnCancelLabel,
                             ZRCallBackVoid fOnCancelType2, bool isShowtop) {
    if (AlertBox* box = AlertBox::GetInstance())
        box->Show(msg, "", true, true, true, std::move(fOnOk), std::move(fOnCancel), type, btnOkLabel, btnCancelLabel,
                  std::move(fOnCancelType2), isShowtop);
}

// Uses the normal layout with Cancel hidden, which makes AlertBox::Show centre the OK button.
// ShowOnly, in contrast, uses the separate layout with a close button.
void AlertManager::ShowModalWithOnlyOk(const std::string& msg, ZRCallBackVoid fOnOk, int type,
                                       const std::string& btnOkLabel, const std::string& btnCancelLabel,
                                       ZRCallBackVoid fOnCancelType2, bool isShowtop) {
    if (AlertBox* box = AlertBox::GetInstance())
        box->Show(msg, "", true, false, true, std::move(fOnOk), nullptr, type, btnOkLabel, btnCancelLabel,
                  std::move(fOnCancelType2), isShowtop);
}

// Not modal. The close button acts as Cancel: it runs the mask callback and then fOnCancel.
void AlertManager::ShowOnly(const std::string& msg, ZRCallBackVoid fOnOk, ZRCallBackVoid fOnCancel,
                            ZRCallBackVoid clickMaskCallBack, const std::string& btnOkLabel) {
    if (AlertBox* box = AlertBox::GetInstance())
        box->ShowOnly(msg, "", false, std::move(fOnOk), std::move(fOnCancel), btnOkLabel, std::move(clickMaskCallBack));
}

// ---------------------------------------------------------------- toasts and overlays

void AlertManager::ShowMini(const std::string& msg, float) {
    // Logged before the toast is made, so the message is recorded even when no canvas is set.
    eng::log::info(msg);
    if (AlertBoxMini* toast = AlertBoxMini::GetInstanceInactive()) toast->Show(msg);
}

// The returned id must be passed to HideLoading, or the mask stays up. An empty id means no mask
// could be made; handing it back closes nothing.
std::string AlertManager::ShowLoading() {
    AlertLoading* l = AlertLoading::Instance();
    return l ? l->Show() : std::string();
}

void AlertManager::HideLoading(const std::string& uuid) {
    if (AlertLoading* l = AlertLoading::Instance()) l->Hide(uuid);
}

// Each call adds an entry to the same box, so a newer text covers an older one until its id is
// hidden.
std::string AlertManager::ShowWaitBox(const std::string& msg) {
    AlertWaitBox* b = AlertWaitBox::GetInstance();
    return b ? b->ShowWaitBoxWithText(msg) : std::string();
}

void AlertManager::HideWaitBox(const std::string& uuid) {
    if (AlertWaitBox* b = AlertWaitBox::GetInstance()) b->HideWaitBox(uuid);
}

std::string AlertManager::ShowWaitMsLoading() {
    AlertWaitLoading* w = AlertWaitLoading::Instance();
    return w ? w->Show() : std::string();
}

void AlertManager::HideWaitMsLoading(const std::string& uuid) {
    if (AlertWaitLoading* w = AlertWaitLoading::Instance()) w->Hide(uuid);
}

void AlertManager::SetupRpcWaitUI(RpcClient& client) {
    // The text chooses the overlay: an empty one opens the network wait overlay, while "Saving"
    // opens the wait box with that text. The client gets back only an id, which does not say which
    // overlay made it, so closing has to try both.
    client.SetupWaitUI(
        [](const std::string& text) { return text.empty() ? ShowWaitMsLoading() : ShowWaitBox(text); },
        [](const std::string& id) {
            // The overlay that does not hold the id only logs.
            HideWaitBox(id);
            HideWaitMsLoading(id);
        });
}

void AlertManager::SetupRpcHttpWaitUI(RpcHttpClient& client) {
    // The text is ignored and each request takes its own loading id. With two requests running,
    // the mask stays until both ids have been handed back.
    client.SetupRpcHttpWaitUI([](const std::string&) { return ShowLoading(); },
                              [](const std::string& id) { HideLoading(id); });
}

// ---------------------------------------------------------------- registration

namespace {
using eng::assets::TemplateReader;

// A key absent from the template leaves the field as it was, normally empty, which is why the
// widgets check their links before using them.
template <class T>
void link(const eng::Json& s, const char* key, eng::Ref<T>& field, TemplateReader& r) {
    if (s.contains(key)) field = r.resolve_as<T>(s[key]);
}

// A component whose template says nothing about it counts as enabled.
void enabled(eng::Behaviour& b, const eng::Json& s) { b.set_enabled(TemplateReader::flag(s, "enabled", true)); }
}  // namespace

void RegisterUiTemplateComponents() {
    // The initialiser of a local static runs once, and concurrent first callers wait for it. The
    // functions called inside must not call RegisterUiTemplateComponents themselves, because
    // re-entering the initialiser of a static is undefined behaviour.
    static const bool done = [] {
        using eng::Json;
        namespace a = eng::assets;
        // Two readers per widget: the first takes plain values such as the enabled flag, the
        // second resolves references to other objects through the reader. A new link field on a
        // widget needs a line in the second, with the key spelled as in the template.
        a::register_component<AlertBox>(
            "AlertBox", [](AlertBox& c, const Json& s, TemplateReader&) { enabled(c, s); },
            [](AlertBox& c, const Json& s, TemplateReader& r) {
                link(s, "BtnNormalParent", c.BtnNormalParent, r);
                link(s, "BtnOk", c.BtnOk, r);
                link(s, "BtnCancel", c.BtnCancel, r);
                link(s, "BtnOnlyParent", c.BtnOnlyParent, r);
                link(s, "BtnOnlyOk", c.BtnOnlyOk, r);
                link(s, "BtnOnlyClose", c.BtnOnlyClose, r);
                link(s, "TextOk", c.TextOk, r);
                link(s, "TextCancel", c.TextCancel, r);
                link(s, "TextOnlyOk", c.TextOnlyOk, r);
                link(s, "labelContent", c.labelContent, r);
                link(s, "BGImage", c.BGImage, r);
            });
        a::register_component<AlertBoxMini>(
            "AlertBoxMini", [](AlertBoxMini& c, const Json& s, TemplateReader&) { enabled(c, s); },
            [](AlertBoxMini& c, const Json& s, TemplateReader& r) {
                link(s, "Bg", c.Bg, r);
                link(s, "labelText", c.labelText, r);
            });
        a::register_component<AlertLoading>(
            "AlertLoading", [](AlertLoading& c, const Json& s, TemplateReader&) { enabled(c, s); },
            [](AlertLoading& c, const Json& s, TemplateReader& r) { link(s, "waitIcon", c.waitIcon, r); });
        a::register_component<AlertWaitBox>(
            "AlertWaitBox", [](AlertWaitBox& c, const Json& s, TemplateReader&) { enabled(c, s); },
            [](AlertWaitBox& c, const Json& s, TemplateReader& r) {
                link(s, "tipsWaitText", c.tipsWaitText, r);
                link(s, "showWithTextFrame", c.showWithTextFrame, r);
                link(s, "rotateTipsIcon", c.rotateTipsIcon, r);
                link(s, "bg", c.bg, r);
            });
        a::register_component<AlertWaitLoading>(
            "AlertWaitLoading", [](AlertWaitLoading& c, const Json& s, TemplateReader&) { enabled(c, s); },
            [](AlertWaitLoading& c, const Json& s, TemplateReader& r) { link(s, "waitIcon", c.waitIcon, r); });
        // Has no references to other objects, so one reader is enough. Missing keys give a non-UI
        // component at depth 0.
        a::register_component<ZRUtilDepth>("ZRUtilDepth", [](ZRUtilDepth& c, const Json& s, TemplateReader& r) {
            enabled(c, s);
            c.isUI = TemplateReader::flag(s, "isUI", false);
            c.depth = eng::ui::read_int(s, "depth", 0, r);
        });
        a::register_component<UIRotate>("UIRotate", [](UIRotate& c, const Json& s, TemplateReader&) { enabled(c, s); });
        a::register_component<Empty4Raycast>("Empty4Raycast", [](Empty4Raycast& c, const Json& s, TemplateReader&) {
            enabled(c, s);
            // Defaults to true, so a template has to switch it off explicitly to let clicks
            // through.
            c.raycast_target = TemplateReader::flag(s, "raycast_target", true);
        });
        a::register_component<PolygonImage>("PolygonImage",
                                            [](PolygonImage& c, const Json& s, TemplateReader&) { enabled(c, s); });
        RegisterMagicTextTemplateComponents();
        RegisterUiAnimationTemplateComponents();
        RegisterUiEffectTemplateComponents();
        RegisterScrollTemplateComponents();
        // The alert templates use the data area's labels (HotText).
        RegisterDataTemplateComponents();
        return true;
    }();
    (void)done;
}

// Registers the reflected classes, then the template readers. The readers may already be in place
// if an alert was made earlier; the last call then does nothing.
void RegisterUiClasses() {
    eng::rt::register_class<AlertBox>();
    eng::rt::register_class<MagicText>();
    RegisterRenderWidgetClasses();
    RegisterTipBoxClasses();
    RegisterUiEffectClasses();
    RegisterClickTipAndPushClasses();
    RegisterUiTemplateComponents();
}
