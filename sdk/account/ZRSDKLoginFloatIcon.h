#pragma once
// The floating account icon shown after a native account login, and the
// account window a tap on it opens. The icon is made once, kept across scene
// loads, dragged in screen pixels and clamped to the screen; it fades while
// idle and keeps where the player dropped it in the preferences. The window
// holds a game loading mask while active and starts the account flows.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/widgets.h"
#include "engine/ui_events.h"

class ZRSDKLoginFloatIcon : public eng::Behaviour, public eng::PointerEventHandler, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKLoginFloatIcon, eng::rt::Reflected, "ZRSDKLoginFloatIcon")

public:
    static constexpr const char* kTemplate = "ZRSDKLoginPrefabs/ZRSDKLoginFloatIcon";
    static constexpr const char* kPosKey = "ZRSDK_FLOAT_ICON_POS";
    static constexpr const char* kOriginPosKey = "ZRSDK_FLOAT_ICON_ORIGIN_POS";
    static constexpr float kFadedAlpha = 0.35f;
    static constexpr float kIdleFadeSeconds = 5;
    static constexpr float kDropMoveSeconds = 0.5f;
    static constexpr float kDropFadeSeconds = 2;

    ZRSDKLoginFloatIcon() : eng::Behaviour(0) {}
    ZRSDKLoginFloatIcon(const ZRSDKLoginFloatIcon& o) : eng::Behaviour(o), goContent(o.goContent) {}
    ENG_CLONEABLE(ZRSDKLoginFloatIcon)
    void remap(const CloneMap& m) override { goContent = m.remap(goContent); }

    // The icon object; its world position is in screen pixels.
    eng::Ref<eng::SceneObject> goContent;

    // The one icon, or null.
    static ZRSDKLoginFloatIcon* inst();
    static void Show();
    static void Hide();
    // Stores the game's default position and, with an icon, moves it there at once.
    static void SetDefaultPosistion(eng::Vec3 originPos);
    // To 0.35 alpha (needAlpha) or opaque; at once, or over `duration` seconds.
    static void SetAlpha(bool needAlpha, bool isImediately, float duration = 0);
    // x within the screen's width, y within its height; z kept.
    static eng::Vec3 ClampPos(eng::Vec3 pos);
    // A stored position text; one that is not three numbers reads as zero.
    static eng::Vec3 ReadPos(const std::string& text);

    void Init();
    void OnClickThis();
    bool isInRotateAnim() const { return _isInRotateAnim; }

    bool handles(eng::EventTriggerType kind) const override;
    void on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) override;

protected:
    void on_destroy() override;

private:
    void OnDrag(const eng::PointerEventData& data);
    void OnEndDrag();
    bool _isInRotateAnim = false;
};

class ZRSDKLoginFloatWindow : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKLoginFloatWindow, eng::rt::Reflected, "ZRSDKLoginFloatWindow")

public:
    static constexpr const char* kTemplate = "ZRSDKLoginPrefabs/ZRSDKLoginFloatWindow";
    static constexpr const char* kOtherGamesFile = "OtherGames/config_games";
    static constexpr float kSpacingWithOtherGames = 20;
    static constexpr float kSpacingWithoutOtherGames = 50;

    ZRSDKLoginFloatWindow() : eng::Behaviour(0) {}
    ZRSDKLoginFloatWindow(const ZRSDKLoginFloatWindow& o)
        : eng::Behaviour(o), textUserInfo(o.textUserInfo), textTips(o.textTips), textBtnDelete(o.textBtnDelete),
          rootOtherGames(o.rootOtherGames), gridOtherGames(o.gridOtherGames), btnsLayout(o.btnsLayout) {}
    ENG_CLONEABLE(ZRSDKLoginFloatWindow)
    void remap(const CloneMap& m) override;

    eng::Ref<eng::Text> textUserInfo;
    eng::Ref<eng::Text> textTips;
    eng::Ref<eng::Text> textBtnDelete;
    eng::Ref<eng::SceneObject> rootOtherGames;
    eng::Ref<eng::SceneObject> gridOtherGames;
    eng::Ref<eng::GridLayoutGroup> btnsLayout;

    // The newest window while it exists, or null.
    static ZRSDKLoginFloatWindow* inst();
    static void Show();
    void Init();
    void RefreshUserInfo();
    void AlertTips(const std::string& tips);
    void DestroySelf();
    // The loading mask held while active ("" while inactive).
    const std::string& uuid() const { return _uuid; }

    void OnClickClose();
    void OnClickLogout();
    void OnClickDeleteUser();
    void OnClickBind();
    void OnClickServiceInfo();
    void OnClickPrivicy();
    void OnClickBugReport();
    void OnClickModifyPassword();
    void OnClickForgetPassword();

protected:
    void on_enable() override;
    // Every way out (a close, the logout, the restore path, a scene change)
    // passes here, so the mask is never left open.
    void on_disable() override;
    void on_destroy() override;

private:
    void ShowOtherGames();
    std::string _uuid;
};

class ZRSDKOtherGameItem : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKOtherGameItem, eng::rt::Reflected, "ZRSDKOtherGameItem")

public:
    static constexpr const char* kTemplate = "ZRSDKLoginPrefabs/ZRSDKOtherGameItem";

    ZRSDKOtherGameItem() : eng::Behaviour(0) {}
    ZRSDKOtherGameItem(const ZRSDKOtherGameItem& o) : eng::Behaviour(o), textName(o.textName), imgIcon(o.imgIcon) {}
    ENG_CLONEABLE(ZRSDKOtherGameItem)
    void remap(const CloneMap& m) override;

    eng::Ref<eng::Text> textName;
    eng::Ref<eng::Image> imgIcon;

    static ZRSDKOtherGameItem* Show(eng::Transform& parent, const std::string& gameName, const std::string& iconFile,
                                    const std::string& url);
    void Init(const std::string& gameName, const std::string& iconFile, const std::string& url);
    // Only an absolute http or https address reaches the system; any other is
    // refused with a log line.
    void OnClickItem();
    const std::string& url() const { return _url; }

private:
    std::string _url;
};
