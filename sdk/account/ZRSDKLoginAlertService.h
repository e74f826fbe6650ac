#pragma once
// The service-terms window. Least form: Show notes its call (zr_calls) and
// keeps its callback for a test to answer; no window opens yet.
#include "framework/ZRCallBack.h"

enum class ZRSDKLoginAlertServiceType { All = 0, ServiceInfo = 1, Privacy = 2 };

class ZRSDKLoginAlertService {
public:
    ZRSDKLoginAlertService() = delete;
    static void Show(ZRSDKLoginAlertServiceType type, bool forceRead, ZRCallBackBool callback);

    // The callback of the newest Show, for the tests that answer it.
    static ZRCallBackBool& keptCallback();
};
