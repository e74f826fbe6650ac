#pragma once
// The service-terms and privacy window. Shown with All, it asks for both
// pages one after the other until the player has accepted them once on this
// device ("__ZRSDK_SERVICE_OK"); a single page shows every time and leaves
// that mark alone.
#include "engine/reflect.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"

enum class ZRSDKLoginAlertServiceType { All = 0, ServiceInfo = 1, Privacy = 2 };

class ZRSDKLoginAlertService : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKLoginAlertService, eng::rt::Reflected, "ZRSDKLoginAlertService")

public:
    static constexpr const char* kTemplate = "ZRSDKLoginPrefabs/ZRSDKLoginAlertService";
    static constexpr const char* kAcceptedKey = "__ZRSDK_SERVICE_OK";

    ZRSDKLoginAlertService() : eng::Behaviour(0) {}
    ZRSDKLoginAlertService(const ZRSDKLoginAlertService& o)
        : eng::Behaviour(o), content1(o.content1), content2(o.content2), scroll1(o.scroll1), scroll2(o.scroll2) {}
    ENG_CLONEABLE(ZRSDKLoginAlertService)
    void remap(const CloneMap& m) override;

    eng::Ref<eng::SceneObject> content1, content2;  // the service terms, the privacy policy
    eng::Ref<eng::SceneObject> scroll1, scroll2;

    // The window made by the newest Show while it is open.
    static ZRSDKLoginAlertService* inst();
    static void Show(ZRSDKLoginAlertServiceType type, bool forceRead, ZRCallBackBool callback);
    void Init(ZRSDKLoginAlertServiceType type, bool forceRead, ZRCallBackBool callback);
    void RefreshText();
    void OnClickOK();
    void OnClickClose();
    void Close(bool isOk);
    int step() const { return _step; }

private:
    ZRSDKLoginAlertServiceType _type = ZRSDKLoginAlertServiceType::All;
    bool _forceRead = false;  // kept; acceptance never waits for the reading
    ZRCallBackBool _callback;
    int _step = 1;
};
