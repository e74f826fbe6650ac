#pragma once
// Account SDK tests: the client's alerts and built-in templates, a device with
// a known id and API level, and the account service as a real local peer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/ui/event_system.h"
#include "engine/ui_events.h"
#include "framework/CallRecord.h"
#include "sdk/OutsideServices.h"
#include "sdk/ZRWebViewInterface.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKLoginFloatIcon.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "tests/net/net_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/local_services.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertWidgets.h"

namespace account_testing {

using testing_support::AccountService;
using testing_support::HttpPeer;

class AccountTest : public net_testing::NetTest {
protected:
    static constexpr const char* kDeviceId = "dev-0001";
    static constexpr const char* kAppId = "1035";

    void SetUp() override {
        NetTest::SetUp();
        testing_support::use_alert_canvas();
        UseApiLevel(29);
    }
    static void UseApiLevel(int level, const std::string& deviceId = kDeviceId) {
        eng::DeviceFacts facts = eng::device::facts();
        facts.android_api_level = level;
        facts.unique_id = deviceId;
        eng::device::set_facts(facts);
    }
    // The SDK set up against the peer; "tw" shows no service terms.
    void InitSdk(const std::string& language = "tw") { ZRSDK::Init(service.url(), kAppId, language); }

    // Frames until the peer got n requests and their answers came back.
    bool until_answered(size_t n) {
        return pump_http_until([&] { return service.count() >= n && eng::http::in_flight() == 0; });
    }
    static std::vector<std::string> OpenMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds() : std::vector<std::string>{};
    }
    static std::shared_ptr<outside::EmbeddedWebView> Page() { return outside::Outside().webView.lastEmbedded(); }
    // The web view while it is open, or null (none is made by asking).
    static bool WebViewOpen() {
        auto page = Page();
        return page && !page->stopped();
    }
    static eng::Vec2 PanelSize() {
        ZRWebViewInterface* v = ZRWebViewInterface::inst();
        return v && v->panel ? v->panel->rect().size() : eng::Vec2{};
    }
    // The floating icon exists and is active.
    static bool IconShown() {
        ZRSDKLoginFloatIcon* icon = ZRSDKLoginFloatIcon::inst();
        return icon && icon->owner().active_self();
    }
    bool log_has_error(const std::string& fragment) { return logged(eng::LogLevel::Error, fragment); }
    // The manager shows the content.
    static bool Showing(eng::Ref<eng::SceneObject> ZRSDKUIManager::*content) {
        ZRSDKUIManager* m = ZRSDKUIManager::inst();
        return m && m->curContent() && m->curContent() == (m->*content).get() && m->curContent()->active_self();
    }
    static bool SceneLoaded() {
        for (eng::Scene* s : eng::Scenes::loaded())
            if (s->name() == ZRSDKUIManager::SCENE_NAME) return true;
        return false;
    }
    static eng::SceneObject& Child(eng::SceneObject& root, const std::string& path) {
        eng::Transform* t = root.transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->owner();
    }
    // A click on the object, as the pointer's click reaches its handlers.
    static void Click(eng::SceneObject& obj) {
        eng::PointerEventData click;
        eng::ui::execute(obj, eng::EventTriggerType::PointerClick, click);
    }
    static void Click(eng::SceneObject& root, const std::string& path) { Click(Child(root, path)); }
    // Frames until the login view shows and its ask for the device's last
    // accounts was answered.
    bool until_login_view() {
        return pump_http_until([] { return Showing(&ZRSDKUIManager::ContentLogin) && eng::http::in_flight() == 0; });
    }

    AccountService service;
};

}  // namespace account_testing
