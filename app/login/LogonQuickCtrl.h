#pragma once
// The quick-login panel of the login screen: the remembered user, the client
// language, the automatic and the manual login, and, after a login, the
// server-area panel whose enter button runs enter-game and moves on to the
// main city, the last adventure map or role creation.
#include <memory>
#include <string>

#include "engine/ui/dropdown.h"
#include "engine/ui/widgets.h"
#include "flow/core/commands.h"
#include "framework/HotBehaviour.h"

class AreaCtrl;
class LogonManagerCtrl;

class LogonQuickCtrl : public HotBehaviour {
    ZR_CLASS(LogonQuickCtrl, HotBehaviour, "LogonQuickCtrl")

public:
    static constexpr const char* kLastMapCmd = flow_commands::get_last_map_id::kCommand;
    static constexpr const char* kMainCityButton = "ForwardMainCity";
    static constexpr float kAdventureDelay = 2.0f;

    // Set on the template.
    eng::Ref<eng::SceneObject> managerGo;  // carries the manager
    eng::Ref<eng::Text> lbUsername;
    eng::Ref<eng::Dropdown> SelectLanguage;

    std::shared_ptr<LogonManagerCtrl> manager() const;
    std::shared_ptr<AreaCtrl> areaCtrl() const;

    // Whether the "Map_Player" scene goes when the login view hides.
    bool unload() const { return _unload; }

    void Show();
    void RefreshUserByCookie();
    void SetNickName3rdView(const std::string& uid);
    void DoLoginQuick();
    void ShowAreaSelectPanel(const std::string& areaId);
    void LogonManually(bool isChange, const std::string& logonType);
    void InitLangSelector();
    void OnSelectLanguage(int index);
    void UIRefresh();

    void OnClickChangeUser();
    void OnClickGoogle();
    void OnClickFB();
    void OnClickApple();
    void OnClickGuest();

private:
    void Awake();
    void OnEnterGameAnswer(bool hasRole);
    static void OpenAdventure(int mapId);
    static eng::Routine AdventureLater(int mapId);
    void OnClickOversea(const std::string& logonType);

    bool _unload = false;
    std::weak_ptr<AreaCtrl> _areaCtrl;
};
