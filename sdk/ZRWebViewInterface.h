#pragma once
// Web pages inside the client: a panel with a title bar and a close button over
// every other UI, in which a page loads. The account SDK opens its login and
// payment pages here, follows the addresses the view starts loading and closes
// it when an address says so. Which web-view package shows the page is hidden
// here: the embedded view inside the panel from Android API level 21 on, the
// in-app browser covering the screen below that.
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCallBack.h"
#include "sdk/OutsideServices.h"

class ZRWebViewInterface : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRWebViewInterface, eng::rt::Reflected, "ZRWebViewInterface")

public:
    // The built-in template (application resources, not asset packs).
    static constexpr const char* kTemplate = "ZRPrefabs/ZRWebView";
    // The application's Android helper that hands an address to another app.
    static constexpr const char* kOpenAppClass = "com.zrkt.zrsdkopenapp.ZRSDKOpenApp";

    ZRWebViewInterface() : eng::Behaviour(kLateUpdate) {}
    ZRWebViewInterface(const ZRWebViewInterface& other);
    ENG_CLONEABLE(ZRWebViewInterface)
    void remap(const CloneMap& map) override;

    // Set by the template.
    eng::Ref<eng::LayoutRect> canvas;  // the instance's root; closing destroys it
    eng::Ref<eng::LayoutRect> panel;   // the page area
    eng::Ref<eng::LayoutRect> topBar;
    eng::Ref<eng::Text> Title;
    eng::Ref<eng::SceneObject> PrefabEmbeddedView;  // the embedded package's view template

    // The one instance, made from the template (and set up) when there is none
    // or its object is gone; null when the template cannot be made.
    static ZRWebViewInterface* inst();

    bool useEmbeddedView() const { return _useEmbeddedView; }
    // Loads the page. With the embedded view a size of w x h (both 0 or more)
    // is given to the panel; the in-app browser ignores them.
    ZRWebViewInterface* Open(const std::string& url, float w, float h);
    ZRWebViewInterface* Open(const std::string& url) { return Open(url, -1, -1); }
    // Ends the open instance and tells its closed callback; nothing (and no
    // callback) when none is open.
    static void Close();
    void OnClickClose();
    void SetTitle(const std::string& text);
    void OnZRWebViewPageStarted(ZRCallBackString callback) { _onZRWebViewPageStarted = std::move(callback); }
    void OnZRWebViewClosed(ZRCallBackVoid callback) { _onZRWebViewClosed = std::move(callback); }
    // A header for the embedded view's page requests; refused on the in-app
    // browser.
    void SetHeaderField(const std::string& key, const std::string& value);
    // Whether another app took the address.
    static bool OpenApplicationUrl(const std::string& appUrl, bool useInvisibleWebView);
    void OnPageStarted(const std::string& url);

    const std::shared_ptr<outside::EmbeddedWebView>& embeddedView() const { return _embeddedView; }

protected:
    void late_update() override;
    void on_destroy() override;

private:
    void Init();

    ZRCallBackString _onZRWebViewPageStarted;
    ZRCallBackVoid _onZRWebViewClosed;
    bool _useEmbeddedView = true;
    std::shared_ptr<outside::EmbeddedWebView> _embeddedView;
    int _browserListener = 0;
    // The size the embedded view was last fitted at.
    eng::Vec2 _fittedSize{-1, -1};
};

// The web view's template reader.
void RegisterWebViewTemplateComponents();
