/*
 * Shows web pages over the client's UI through one view instance, which inst() makes on demand
 * from a built-in template and sets up with Init. Init picks the embedded view or the in-app
 * browser by the Android API level, and Open, SetHeaderField and late_update follow that choice.
 * Both report page starts to OnPageStarted, which logs the address and passes it to the registered
 * callback. Close destroys the instance, clears the shared reference and then runs the closed
 * callback. Callbacks belong to the instance, so they have to be set again after each Close.
 */
#include "sdk/ZRWebViewInterface.h"

#include <functional>

#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "engine/ui/canvas.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"

namespace {
struct WebViewStatics {
    eng::Ref<ZRWebViewInterface> inst;
};
WebViewStatics& statics() { return eng::reset_static<WebViewStatics>(); }

// The first layout rectangle of that name at or below `t`, depth first.
eng::LayoutRect* find_rect(eng::Transform& t, const std::string& name) {
    // A child is tested before its own children, and its whole subtree before the next sibling. A
    // child with the right name but no LayoutRect is no match, yet the search still goes on below
    // it.
    for (auto& k : t.owner().children()) {
        if (k->destroyed()) continue;
        if (k->name() == name)
            if (auto* r = k->get<eng::LayoutRect>()) return r;
        if (auto* r = find_rect(k->transform(), name)) return r;
    }
    return nullptr;
}
}  // namespace

// Copies only what the template sets. Callbacks, embedded view, listener id and fitted size belong
// to a running view, so a clone starts with their defaults and gets its own from Init.
ZRWebViewInterface::ZRWebViewInterface(const ZRWebViewInterface& other)
    : eng::Behaviour(other),
      canvas(other.canvas),
      panel(other.panel),
      topBar(other.topBar),
      Title(other.Title),
      PrefabEmbeddedView(other.PrefabEmbeddedView) {}

// The copied references still point into the source's tree; the map turns them to the clone's own
// objects. PrefabEmbeddedView keeps its target, which Init only instantiates from.
void ZRWebViewInterface::remap(const CloneMap& m) {
    canvas = m.remap(canvas);
    panel = m.remap(panel);
    topBar = m.remap(topBar);
    Title = m.remap(Title);
}

void ZRWebViewInterface::RegisterMembers(eng::rt::ClassBuilder<ZRWebViewInterface>& c) {
    c.method("OnClickClose", &ZRWebViewInterface::OnClickClose);
}

ZRWebViewInterface* ZRWebViewInterface::inst() {
    auto& s = statics();
    if (ZRWebViewInterface* w = s.inst.get()) return w;
    // The reader has to know this component before the template is loaded, or the search for it
    // below would find nothing.
    RegisterWebViewTemplateComponents();
    auto proto = eng::assets::BuiltIn::load(kTemplate, &eng::rt::type_of<eng::SceneObject>());
    auto* root = dynamic_cast<eng::SceneObject*>(proto.get());
    if (!root) {
        eng::log::error(std::string("path:") + kTemplate + " 加载失败");
        return nullptr;
    }
    eng::Ref<eng::SceneObject> go = eng::instantiate(*root);
    if (!go) return nullptr;
    eng::remove_clone_suffix(*go);
    auto* view = go->get_in_children<ZRWebViewInterface>(true);
    if (!view) {
        eng::log::error(std::string(kTemplate) + " has no ZRWebViewInterface component");
        // With no component to own it, the new object could never be closed through this class, so
        // it goes at once. The shared reference stays empty and the next call tries again.
        eng::destroy_now(*go);
        return nullptr;
    }
    // Stored before Init runs, so that a call to inst() during the setup finds this view instead
    // of making a second one.
    s.inst = eng::Ref<ZRWebViewInterface>(view);
    view->Init();
    return view;
}

void ZRWebViewInterface::Init() {
    // Level 20 still gets the in-app browser, 21 the embedded view. The choice is made once and
    // holds for the life of the instance.
    _useEmbeddedView = ZRUtils::AndroidApiLevel() > 20;
    auto& web = outside::Outside().webView;
    // The handlers capture this reference instead of a bare pointer, so an event that arrives
    // after the view is gone does nothing.
    eng::Ref<ZRWebViewInterface> self(this);
    if (!_useEmbeddedView) {
        _browserListener = web.ListenBrowser(
            [self](const std::string& url) {
                if (ZRWebViewInterface* v = self.get()) v->OnPageStarted(url);
            },
            [] { Close(); });
    } else {
        eng::SceneObject* proto = PrefabEmbeddedView.get();
        // Without a template _embeddedView stays null, which is why the other methods test it as
        // well as the flag.
        if (!proto) {
            eng::log::error("ZRWebViewInterface: no embedded view template");
        } else {
            eng::Ref<eng::SceneObject> go = eng::instantiate(*proto, &owner().transform(), false);
            if (go) {
                eng::remove_clone_suffix(*go);
                _embeddedView = web.CreateEmbedded(go);
                if (eng::LayoutRect* content = find_rect(owner().transform(), "content"))
                    _embeddedView->SetReferenceRect(eng::Ref<eng::LayoutRect>(content));
                _embeddedView->UpdateFrame();
                // The size this first fit was made for; late_update fits again only when it
                // differs.
                if (auto* own = eng::LayoutRect::of(owner())) _fittedSize = own->rect().size();
                _embeddedView->OnPageStarted([self](const std::string& url) {
                    if (ZRWebViewInterface* v = self.get()) v->OnPageStarted(url);
                });
            }
        }
    }
    SetTitle("");
}

ZRWebViewInterface* ZRWebViewInterface::Open(const std::string& url, float w, float h) {
    if (_useEmbeddedView) {
        if (_embeddedView) {
            _embeddedView->Load(url);
            _embeddedView->SetLogLevel("Verbose");
        }
        // The one-argument Open passes -1 for both, which keeps the panel's present size; 280 and
        // 170 would make it 280 wide and 170 high.
        if (w >= 0 && h >= 0 && panel) {
            panel->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, w);
            panel->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, h);
        }
    } else {
        outside::BrowserOptions options;
        options.hidesTopBar = true;
        outside::Outside().webView.OpenBrowser(url, options);
    }
    // Later siblings are drawn over earlier ones, so this brings the view to the front of its
    // parent.
    owner().transform().set_as_last_sibling();
    return this;
}

void ZRWebViewInterface::Close() {
    auto& s = statics();
    ZRWebViewInterface* view = s.inst.get();
    if (!view) return;
    auto& web = outside::Outside().webView;
    if (view->_embeddedView) view->_embeddedView->Stop();
    else if (web.IsBrowserOpen()) web.CloseBrowser();
    // The canvas object is the root of the instance, so destroying it takes everything along. This
    // component's own object stands in when the template names no canvas.
    eng::SceneObject& root = view->canvas ? view->canvas->owner() : view->owner();
    // Copied out now because it runs last, once the shared reference is cleared: a callback that
    // opens another page then gets a new view from inst(), not the one being destroyed.
    ZRCallBackVoid closed = view->_onZRWebViewClosed;
    eng::destroy(root);
    s.inst = {};
    if (closed) closed();
}

void ZRWebViewInterface::OnClickClose() { Close(); }

void ZRWebViewInterface::SetTitle(const std::string& text) {
    if (Title) Title->set_text(text);
}

void ZRWebViewInterface::SetHeaderField(const std::string& key, const std::string& value) {
    // Header values carry session data: only the key goes to the log.
    eng::log::info("SetHeaderField: " + key);
    if (_useEmbeddedView) {
        if (_embeddedView) _embeddedView->SetHeaderField(key, value);
    } else {
        eng::log::error("can not call SetHeaderField");
    }
}

bool ZRWebViewInterface::OpenApplicationUrl(const std::string& appUrl, bool /*useInvisibleWebView*/) {
    eng::log::info("open app url:" + appUrl);
    eng::Json answer = outside::Outside().android.CallStatic(kOpenAppClass, "openApp", {appUrl});
    // Only a JSON true counts as taken; an answer of another type, null included, gives false.
    return answer.is_boolean() && answer.get<bool>();
}

void ZRWebViewInterface::OnPageStarted(const std::string& url) {
    // Account pages carry tokens in their queries: the line goes through the network log's redaction.
    NetLog::Info("ZRWebViewInterface: 跳转到页面：" + url + "\n解码后：" + eng::text::percent_decode(url));
    // The callback gets the address as it came, still percent-encoded; the decoded form is for the
    // log alone.
    if (_onZRWebViewPageStarted) _onZRWebViewPageStarted(url);
}

void ZRWebViewInterface::late_update() {
    if (!_useEmbeddedView || !_embeddedView) return;
    auto* own = eng::LayoutRect::of(owner());
    if (!own) return;
    eng::Vec2 size = own->rect().size();
    // An exact comparison is enough, as _fittedSize is a copy of an earlier reading and no
    // computed value.
    if (size.x == _fittedSize.x && size.y == _fittedSize.y) return;
    _fittedSize = size;
    eng::LayoutRect* ref = _embeddedView->referenceRect().get();
    if (ref && ref->owner().get_in_parent<eng::Canvas>()) _embeddedView->UpdateFrame();
}

void ZRWebViewInterface::on_destroy() {
    // An id of 0 means no listener, as with the embedded view.
    if (_browserListener) outside::Outside().webView.StopListening(_browserListener);
    _browserListener = 0;
}

void RegisterWebViewTemplateComponents() {
    // The static's initializer runs once per process, so inst() can call this function each time
    // without registering the class twice.
    static const bool done = [] {
        using eng::Json;
        using eng::assets::TemplateReader;
        eng::rt::register_class<ZRWebViewInterface>();
        eng::assets::register_component<ZRWebViewInterface>(
            "ZRWebViewInterface",
            [](ZRWebViewInterface& c, const Json& s, TemplateReader&) {
                c.set_enabled(TemplateReader::flag(s, "enabled", true));
            },
            [](ZRWebViewInterface& c, const Json& s, TemplateReader& r) {
                // A key missing from the template leaves its reference empty, so the code above
                // tests canvas, panel, Title and PrefabEmbeddedView before using them.
                if (s.contains("canvas")) c.canvas = r.resolve_as<eng::LayoutRect>(s["canvas"]);
                if (s.contains("panel")) c.panel = r.resolve_as<eng::LayoutRect>(s["panel"]);
                if (s.contains("topBar")) c.topBar = r.resolve_as<eng::LayoutRect>(s["topBar"]);
                if (s.contains("Title")) c.Title = r.resolve_as<eng::Text>(s["Title"]);
                if (s.contains("PrefabEmbeddedView"))
                    c.PrefabEmbeddedView = r.resolve_as<eng::SceneObject>(s["PrefabEmbeddedView"]);
            });
        return true;
    }();
    (void)done;
}
