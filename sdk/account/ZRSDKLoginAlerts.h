#pragma once
// The account SDK's notices that outlive the account scene: the one
// information banner (above every account canvas, hidden 3 s after its last
// text) and the guest-mode notice, which holds a game loading mask until it
// closes.
#include <string>

#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCallBack.h"

class ZRSDKLoginAlertInfo : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKLoginAlertInfo, eng::rt::Reflected, "ZRSDKLoginAlertInfo")

public:
    static constexpr const char* kTemplate = "ZRSDKLoginPrefabs/ZRSDKLoginAlertInfo";
    static constexpr float kShowSeconds = 3;
    static constexpr float kMoveSeconds = 0.3f;

    ZRSDKLoginAlertInfo() : eng::Behaviour(0) {}
    ZRSDKLoginAlertInfo(const ZRSDKLoginAlertInfo& o) : eng::Behaviour(o), goContent(o.goContent), textInfo(o.textInfo) {}
    ENG_CLONEABLE(ZRSDKLoginAlertInfo)
    void remap(const CloneMap& m) override;

    eng::Ref<eng::SceneObject> goContent;  // the panel that moves in and out
    eng::Ref<eng::Text> textInfo;

    // The banner shown now (none once it started hiding).
    static ZRSDKLoginAlertInfo* inst();
    static void Show(const std::string& info, ZRCallBackVoid onClick);
    void Init(const std::string& info, ZRCallBackVoid onClick);
    void OnClickThis();
    // "TO_BIND_TIPS"; a click starts the bind flow.
    static void ShowAlertBind(const std::string& zrsdkServerUrl, const std::string& appId, const std::string& username,
                              bool isGuest);
    // The text given; a click starts the real-name check.
    static void ShowAlertRealname(const std::string& zrsdkServerUrl, const std::string& appId,
                                  const std::string& username, const std::string& info);

protected:
    void on_destroy() override;

private:
    eng::Routine Hide();
    eng::RoutineHandle _tempCor;
    ZRCallBackVoid _onClick;
};

class ZRSDKLoginAlertGuestMode : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKLoginAlertGuestMode, eng::rt::Reflected, "ZRSDKLoginAlertGuestMode")

public:
    static constexpr const char* kTemplate = "ZRSDKLoginPrefabs/ZRSDKLoginAlertGuestMode";

    ZRSDKLoginAlertGuestMode() : eng::Behaviour(0) {}
    ZRSDKLoginAlertGuestMode(const ZRSDKLoginAlertGuestMode& o) : eng::Behaviour(o), textTips(o.textTips) {}
    ENG_CLONEABLE(ZRSDKLoginAlertGuestMode)
    void remap(const CloneMap& m) override { textTips = m.remap(textTips); }

    eng::Ref<eng::Text> textTips;

    static ZRSDKLoginAlertGuestMode* inst();
    // Closes an open notice first.
    static void Show(const std::string& zrsdkServerUrl, const std::string& appId, const std::string& username,
                     bool isGuest, bool needBind);
    void Init(const std::string& zrsdkServerUrl, const std::string& appId, const std::string& username, bool isGuest,
              bool needBind);
    void Close();
    void OnClickClose();
    void CheckAlertBind();
    void OnClickCheckRealname();
    const std::string& uuid() const { return _uuid; }

protected:
    // Every way out releases the mask, a destroyed scene's included.
    void on_destroy() override;

private:
    std::string _zrsdkServerUrl, _appId, _username;
    bool _isGuest = false, _needBind = false;
    std::string _uuid;
};
