#pragma once
// The static facade every screen, the start-up flow and the network layer tell
// the player something through: message boxes, toasts, the loading mask, the
// wait box and the network wait overlay. The widgets are plain engine
// components made on first use from the built-in templates "ZRAlertsPrefabs/…",
// each on a canvas of its own that draws above every view (sorting order 300).
#include <string>

#include "engine/ui/canvas.h"
#include "framework/ZRCallBack.h"

class RpcClient;
class RpcHttpClient;

class AlertManager {
public:
    AlertManager() = delete;

    static constexpr int kSortingOrder = 300;
    static constexpr const char* kTemplateFolder = "ZRAlertsPrefabs/";

    // The canvas alerts are made under. None logs an error and is stored.
    static void set_DefaultCanvas(eng::Canvas* canvas);
    static eng::Canvas* DefaultCanvas();
    // A new copy of the alert template under the default canvas, with its own
    // sorting canvas and raycaster, filling the canvas as its anchors say.
    // None (with an error) when no canvas is set or the template is missing.
    static eng::Ref<eng::SceneObject> JudgeInstantiate(const std::string& alertName);

    // Message boxes.
    static void Show(const std::string& msg);
    static void Show(const std::string& msg, ZRCallBackVoid fOnOk, ZRCallBackVoid fOnCancel,
                     ZRCallBackVoid clickMaskCallBack = nullptr, const std::string& btnOkLabel = "",
                     const std::string& btnCancelLabel = "");
    static void ShowModal(const std::string& msg, ZRCallBackVoid fOnOk);
    static void ShowModal(const std::string& msg, ZRCallBackVoid fOnOk, ZRCallBackVoid fOnCancel, int type = 1,
                          const std::string& btnOkLabel = "", const std::string& btnCancelLabel = "",
                          ZRCallBackVoid fOnCancelType2 = nullptr, bool isShowtop = true);
    static void ShowModalWithOnlyOk(const std::string& msg, ZRCallBackVoid fOnOk, int type = 1,
                                    const std::string& btnOkLabel = "", const std::string& btnCancelLabel = "",
                                    ZRCallBackVoid fOnCancelType2 = nullptr, bool isShowtop = true);
    static void ShowOnly(const std::string& msg, ZRCallBackVoid fOnOk, ZRCallBackVoid fOnCancel = nullptr,
                         ZRCallBackVoid clickMaskCallBack = nullptr, const std::string& btnOkLabel = "");

    // Toasts; `showTime` does not change the fixed timing.
    static void ShowMini(const std::string& msg, float showTime = 1.7f);

    // Overlays by request id: each stays while any of its ids is open.
    static std::string ShowLoading();
    static void HideLoading(const std::string& uuid);
    static std::string ShowWaitBox(const std::string& msg);
    static void HideWaitBox(const std::string& uuid);
    static std::string ShowWaitMsLoading();
    static void HideWaitMsLoading(const std::string& uuid);

    // Installs the wait hooks: the TCP client's show the wait box for a text and
    // the network wait overlay for none, and close both by id; the HTTP
    // client's open and close loading-mask requests.
    static void SetupRpcWaitUI(RpcClient& client);
    static void SetupRpcHttpWaitUI(RpcHttpClient& client);
};

// Registers the alert and small UI utility classes and their template readers.
void RegisterUiClasses();
void RegisterUiTemplateComponents();
