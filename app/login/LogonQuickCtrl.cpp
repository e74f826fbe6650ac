/*
 * Runs the login itself and then takes the player into the game. A login, either the automatic one
 * or one chosen by button, goes through LogonBase, and its result is handed to the manager, which
 * calls back into ShowAreaSelectPanel. Confirming an area enters the game and leads to character
 * creation, the main city or the last adventure map. The panel also holds the language selector,
 * which swaps the database and caches and rolls back on failure. Asynchronous callbacks capture
 * the panel weakly and pass through Alive before touching it.
 */
#include "app/login/LogonQuickCtrl.h"

#include "app/HotApp.h"
#include "app/LoadingStaticLib.h"
#include "app/Startup.h"
#include "app/login/AreaCtrl.h"
#include "app/login/LogonManagerCtrl.h"
#include "app/login/LogonOversea.h"
#include "data/Cookie.h"
#include "data/LogicCache.h"
#include "data/ZRClientLanguage.h"
#include "data/ZRSqlite.h"
#include "engine/anim_events.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResourceData.h"
#include "sdk/OverseaSDK.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {
// Null both when the object has been freed and when IsNone reports it gone. The cast is unchecked,
// so pass only pointers made from a LogonQuickCtrl.
std::shared_ptr<LogonQuickCtrl> Alive(const std::weak_ptr<HotBehaviour>& weak) {
    auto self = std::static_pointer_cast<LogonQuickCtrl>(weak.lock());
    return self && !IsNone(self) ? self : nullptr;
}
void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}
}  // namespace

void LogonQuickCtrl::RegisterMembers(eng::rt::ClassBuilder<LogonQuickCtrl>& c) {
    c.field("managerGo", &LogonQuickCtrl::managerGo);
    c.field("lbUsername", &LogonQuickCtrl::lbUsername);
    c.field("SelectLanguage", &LogonQuickCtrl::SelectLanguage);
    c.method("UIRefresh", &LogonQuickCtrl::UIRefresh);
    c.method("OnClickChangeUser", &LogonQuickCtrl::OnClickChangeUser);
    c.method("OnClickGoogle", &LogonQuickCtrl::OnClickGoogle);
    c.method("OnClickFB", &LogonQuickCtrl::OnClickFB);
    c.method("OnClickApple", &LogonQuickCtrl::OnClickApple);
    c.method("OnClickGuest", &LogonQuickCtrl::OnClickGuest);
}

std::shared_ptr<LogonManagerCtrl> LogonQuickCtrl::manager() const {
    return managerGo ? HotGameObjectExt::GetHotComponent<LogonManagerCtrl>(*managerGo) : nullptr;
}

// The area panel is held weakly and may have closed by itself, so the pointer is tested on every
// use.
std::shared_ptr<AreaCtrl> LogonQuickCtrl::areaCtrl() const {
    std::shared_ptr<AreaCtrl> panel = _areaCtrl.lock();
    return panel && !IsNone(panel) ? panel : nullptr;
}

void LogonQuickCtrl::Awake() {
    SetNickName3rdView("");
    InitLangSelector();
}

void LogonQuickCtrl::Show() {
    if (gameObject) gameObject->set_active(true);
}

void LogonQuickCtrl::SetNickName3rdView(const std::string& uid) { SetText(lbUsername, uid.empty() ? " " : uid); }

void LogonQuickCtrl::RefreshUserByCookie() { SetNickName3rdView(LogonBase::getCookieLogonInfo().uid); }

void LogonQuickCtrl::UIRefresh() {
    std::shared_ptr<LogonManagerCtrl> screen = manager();
    if (!screen || !screen->RawImgLogo) return;
    if (auto* rect = screen->RawImgLogo->owner().get<eng::LayoutRect>()) rect->set_anchored_position({0, 55});
}

// ---------------------------------------------------------------- logging in

void LogonQuickCtrl::DoLoginQuick() {
    RefreshUserByCookie();
    std::shared_ptr<LogonBase> platform = LogonBase::inst();
    if (!platform) {
        eng::log::error("DoLoginQuick: no login platform");
        return;
    }
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    platform->Logon(
        false,
        [weak](const LoginSuccussData& data) {
            eng::log::info("OnClickLoginQuick");
            auto self = Alive(weak);
            if (!self) return;
            if (auto screen = self->manager()) screen->OnLogonSuccess(data);
        },
        [weak](const std::string& err) {
            auto self = Alive(weak);
            if (!self) return;
            // HideAll switches this panel off as well, so Show must follow it.
            if (auto screen = self->manager()) screen->HideAll();
            self->Show();
            AlertManager::ShowModalWithOnlyOk(LANG(839) + err, [weak] {
                if (auto me = Alive(weak)) me->DoLoginQuick();
            });
        },
        [weak] {
            auto self = Alive(weak);
            // A cancelled login brings the sign-in buttons back only in overseas builds; elsewhere
            // the screen stays as it is.
            if (!self || !LogonOversea::isOversea()) return;
            if (auto screen = self->manager()) screen->RefreshLogonOversea(true);
        });
}

void LogonQuickCtrl::LogonManually(bool isChange, const std::string& logonType) {
    // Must precede Logon: LogonOversea::Logon3rd takes the sign-in type from this static, not from
    // an argument.
    LogonOversea::LogonType() = logonType;
    std::shared_ptr<LogonBase> platform = LogonBase::inst();
    if (!platform) {
        eng::log::error("LogonManually: no login platform");
        return;
    }
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    platform->Logon(
        isChange,
        [weak](const LoginSuccussData& data) {
            auto self = Alive(weak);
            if (!self) return;
            if (auto screen = self->manager()) {
                // The sign-in buttons go away only after success, and before OnLogonSuccess, so
                // they do not stay up behind a maintenance message or the area panel.
                screen->RefreshLogonOversea(false);
                screen->OnLogonSuccess(data);
            }
        },
        [weak, isChange, logonType](const std::string& err) {
            auto self = Alive(weak);
            if (!self) return;
            if (auto screen = self->manager()) screen->HideAll();
            self->Show();
            // The type and the switch flag are captured by value, so a retry repeats the same
            // choice even if LogonType was changed meanwhile.
            AlertManager::ShowModalWithOnlyOk(LANG(839) + err, [weak, isChange, logonType] {
                if (auto me = Alive(weak)) me->LogonManually(isChange, logonType);
            });
        },
        nullptr);
}

void LogonQuickCtrl::OnClickChangeUser() {
    // The area panel belongs to the account being left, so it closes before another sign-in is
    // offered.
    AreaCtrl::Hide();
    if (LogonOversea::isOversea()) {
        // Overseas, no login starts yet: the player picks a sign-in button first. The SDK logouts
        // end the old sessions, while the remembered uid stays in its cookie until a button is
        // pressed.
        if (auto screen = manager()) screen->RefreshLogonOversea(true);
        OverseaGoogleSDK::LogoutGoogle();
        OverseaFacebookSDK::LogoutFB();
        return;
    }
    LogonManually(true, "");
}

void LogonQuickCtrl::OnClickOversea(const std::string& logonType) {
    // Without this, Logon3rd would find the old uid and log that user in again, ignoring the
    // button just pressed.
    Cookie::SetPublic(LogonOversea::kCookieUid3rd, std::string());
    LogonManually(false, logonType);
}

void LogonQuickCtrl::OnClickGoogle() { OnClickOversea(LogonOversea::kGoogle); }
void LogonQuickCtrl::OnClickFB() { OnClickOversea(LogonOversea::kFacebook); }
void LogonQuickCtrl::OnClickApple() { OnClickOversea(LogonOversea::kApple); }
void LogonQuickCtrl::OnClickGuest() { OnClickOversea(LogonOversea::kGuest); }

// ---------------------------------------------------------------- the area and entering

void LogonQuickCtrl::ShowAreaSelectPanel(const std::string& areaId) {
    RefreshUserByCookie();
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    // Runs when the area panel asks to enter. The loading mask stays up across the server calls,
    // so every way out has to hide it, including the one where this panel has died.
    auto enter = [weak] {
        const std::string mask = AlertManager::ShowLoading();
        UtilResManager::InitResManager();
        std::shared_ptr<LogonBase> platform = LogonBase::inst();
        if (!platform) {
            AlertManager::HideLoading(mask);
            eng::log::error("EnterGame: no login platform");
            return;
        }
        platform->EnterGame(
            [weak, mask](bool hasRole) {
                auto self = Alive(weak);
                if (!self) {
                    AlertManager::HideLoading(mask);
                    return;
                }
                // A new account has no character yet. The login screen is not put away on this
                // path: OnEnterGameAnswer is skipped and _unload stays false.
                if (!hasRole) {
                    self->_unload = false;
                    AlertManager::HideLoading(mask);
                    UIRoot::Show("CreatePlayer");
                    return;
                }
                // Puts the login screen away before any scene opens, whichever destination
                // follows.
                self->OnEnterGameAnswer(true);
                // Players who have unlocked the main city go straight there. For the others the
                // server is asked for the last map, and the mask stays up until it answers.
                if (FunctionUnlockManager::Instance().CheckFunctionIsUnlock(UnlockContentType::FunctionButton,
                                                                          kMainCityButton)) {
                    AlertManager::HideLoading(mask);
                    UIRoot::Forward("MainCity");
                    if (auto app = HotApp::inst()) app->isEnterGame = true;
                    if (auto bar = HeadBannerCtrl::inst()) bar->ShowResMiniHeadBanner(true);
                    return;
                }
                RpcClient::inst()->Rpc(
                    kLastMapCmd, eng::Json::object(),
                    [weak, mask](const eng::Json& data) {
                        AlertManager::HideLoading(mask);
                        int mapId = 0;
                        try {
                            // An answer with mapId 12 opens the adventure on map 12; one without
                            // the key falls back to 0. A value that cannot be read raises an
                            // exception, which is logged and ends the entry here.
                            mapId = LogicUtils::TryGetInt(data, "mapId", 0);
                        } catch (const eng::Exception& e) {
                            eng::log::error(std::string(kLastMapCmd) + ": " + e.message());
                            return;
                        }
                        // The quick-login panel is hidden by now; the screen's root runs the wait.
                        auto me = Alive(weak);
                        std::shared_ptr<LogonManagerCtrl> screen = me ? me->manager() : nullptr;
                        if (screen) screen->StartCoroutine(AdventureLater(mapId));
                    },
                    [mask](const std::string& err) {
                        AlertManager::HideLoading(mask);
                        eng::log::error(std::string(kLastMapCmd) + " error: " + err);
                    });
            },
            [weak, mask](const std::string& err) {
                AlertManager::HideLoading(mask);
                auto self = Alive(weak);
                if (!self) return;
                if (auto screen = self->manager()) screen->ShowLogOnErr(err);
            });
    };
    // The error text is dropped and the quick login runs again; if it succeeds, the manager opens
    // a new area panel.
    auto enterFailed = [weak](const std::string&) {
        if (auto self = Alive(weak)) self->DoLoginQuick();
    };
    _areaCtrl = AreaCtrl::Show(areaId, enter, enterFailed);
}

void LogonQuickCtrl::OnEnterGameAnswer(bool) {
    // The opening animation is optional: with no tagged camera or no animator, entry simply
    // continues.
    if (eng::SceneObject* camera = eng::Scenes::find_with_tag("MainCamera"))
        if (auto* animator = camera->get<eng::Animator>()) animator->play("map_player_open");
    // Deactivates the parent, and with it this panel, so nothing that relies on the panel being
    // active may be started on it afterwards.
    if (transform && transform->parent()) transform->parent()->owner().set_active(false);
    _unload = true;
}

// Takes only the map number, by value, and uses no panel state, so the wait can run on another
// object while this panel is inactive.
eng::Routine LogonQuickCtrl::AdventureLater(int mapId) {
    co_await eng::wait_seconds(kAdventureDelay);
    OpenAdventure(mapId);
}

void LogonQuickCtrl::OpenAdventure(int mapId) {
    UIRoot::Forward("Adventure", eng::rt::Any(eng::Json{{"isFromBattle", false}, {"mapId", mapId}, {"enterGame", true}}));
    if (auto app = HotApp::inst()) app->isEnterGame = true;
}

// ---------------------------------------------------------------- the language

void LogonQuickCtrl::InitLangSelector() {
    if (!SelectLanguage) return;
    SelectLanguage->clear_options();
    // The order matters: an option's index is cast directly to Language and back, so the entries
    // must follow the numbering of that enum.
    SelectLanguage->add_options({ZRClientLanguage::ShowName(LanguageShow::Simplified),
                                 ZRClientLanguage::ShowName(LanguageShow::Traditional)});
    // Set silently, because showing the current language is not a choice made by the player.
    SelectLanguage->set_value_without_notify(static_cast<int>(ZRClientLanguage::CurrentLanguage()));
    SelectLanguage->refresh_shown_value();
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    SelectLanguage->on_value_changed.add_listener([weak](int index) {
        if (auto self = Alive(weak)) self->OnSelectLanguage(index);
    });
}

// Switches the language in two stages, database first and then caches. The interface is refreshed
// only when both have succeeded.
void LogonQuickCtrl::OnSelectLanguage(int index) {
    const Language current = ZRClientLanguage::CurrentLanguage();
    if (index == static_cast<int>(current)) return;
    const Language lang = static_cast<Language>(index);
    // The file name joins library version and language code: version 12 with code "xx" gives
    // "12-xx.sqlite" in the cache directory.
    const std::string path = LoadingStaticLib::CacheDir() + "/" +
                             std::to_string(Startup::versionConfig().staticLibVersion) + "-" +
                             ZRClientLanguage::Code(lang) + ".sqlite";
    // Read before the switch, because afterwards the database reports the new path and the
    // rollback would have nothing to return to.
    const std::string previousPath = ZRSqlite::inst().Path();
    try {
        // The new database is checked before the current one closes.
        ZRClientLanguage::ChangeLanguage(lang, path, LogicCache::LookupTables());
        try {
            LogicCache::Init();
        } catch (...) {
            // Back to the language that worked, its database and caches.
            ZRClientLanguage::ChangeLanguage(current, previousPath);
            LogicCache::Init();
            // Passed on to the outer handler, so a rolled-back switch resets the selector and
            // tells the player just as a refused database does.
            throw;
        }
    } catch (const std::exception& e) {
        // The pack lacks that language: the current one stays, the selector with it.
        const auto* known = dynamic_cast<const eng::Exception*>(&e);
        const std::string message = known ? known->message() : eng::exception_text(e);
        eng::log::error("ChangeLanguage: " + message);
        // Without notification, so putting the selector back does not start another language
        // change.
        if (SelectLanguage) SelectLanguage->set_value_without_notify(static_cast<int>(current));
        AlertManager::Show(message);
        return;
    }
    // Reached only after a complete switch. Configuration, area panel and logo were built with the
    // old language and are refreshed here.
    Modules::UpdateConfig();
    if (std::shared_ptr<AreaCtrl> panel = AreaCtrl::inst()) panel->UpdateEnterGame();
    if (auto screen = manager()) screen->UpdateLanguageImage();
}
