/*
 * Runs one account flow at a time in a scene loaded on top of the game. A BeginWith method goes
 * through Begin to OpenScene, which raises the open flag, loads the scene and a frame later hands
 * over its manager; the flow then stores its callback in the shared AccountFlow and shows its
 * view. FinishWithSafeCallback unloads the scene, lowers the flag and picks the stored callback by
 * finish type. A flow that cannot open reports straight to its caller, as nothing is stored yet. A
 * new flow therefore needs a callback field, a finish type and a case in that switch.
 */
#include "sdk/account/ZRSDKUIHelper.h"

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/runtime.h"
#include "engine/scene_async.h"
#include "framework/ZRJson.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKAutoLogin.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "sdk/account/WaitObj.h"
#include "ui/alerts/AlertManager.h"

namespace {

// The state of the one flow that may be open. Each finish type finds its callback in its own field
// here; a field left empty makes that end silent, which the cancel paths of bind and delete use on
// purpose.
struct AccountFlow {
    bool isOpened = false;
    // Filled by the pay flow alone; bind and delete carry their cancel callbacks inside the
    // lambdas they hand to their views.
    ZRCallBackVoid callbackCancel;
    CallbackZRSDKLoginCompleted callbackFinishLogin;
    ZRSDKCallbackSelectPayType callbackFinishPay;
    ZRCallBackString callbackFinishBind, callbackFinishDeleteUser, callbackFinishCheckRealname, callbackFinishModify,
        callbackFinishForget, callbackFinishReport;
};
// Every function here works on this one object through the reference, so a change made in one is
// seen by the next.
AccountFlow& flow() { return eng::reset_static<AccountFlow>(); }

// Looks the scene up by name each time instead of keeping a pointer, which would dangle after an
// unload. Null when the scene is not loaded.
eng::Scene* AccountScene() {
    for (eng::Scene* s : eng::Scenes::loaded())
        if (s->name() == ZRSDKUIManager::SCENE_NAME) return s;
    return nullptr;
}

// Opens the scene; on success the flow's callbacks are cleared before `start`.
void Begin(const std::string& url, const std::string& appId, std::function<void(const std::string&)> failed,
           std::function<void(ZRSDKUIManager&)> start) {
    ZRSDKUIHelper::OpenScene(url, appId, [failed, start](const std::string& err, ZRSDKUIManager* manager) {
        if (!err.empty() || !manager) {
            if (failed) failed(err.empty() ? "no account scene" : err);
            return;
        }
        // Drops what an earlier flow may have left, while keeping the open flag that OpenScene has
        // just raised. It has to come before start, which stores the new flow's callback; the
        // other way round that callback would be wiped.
        ZRSDKUIHelper::ClearCallback();
        start(*manager);
    });
}

// For the ends that carry no result, only an error text or "".
void Finish(ZRSDKFinishType type, const std::string& err) { ZRSDKUIHelper::FinishWithSafeCallback(type, err, ""); }

}  // namespace

// True from the moment OpenScene accepts a flow until its scene has been unloaded, so also while
// the scene is still loading or going away.
bool ZRSDKUIHelper::IsBusy() { return flow().isOpened; }

void ZRSDKUIHelper::OpenScene(const std::string& zrsdkServerUrl, const std::string& appId,
                              std::function<void(const std::string&, ZRSDKUIManager*)> callback) {
    if (flow().isOpened) {
        eng::log::error(kBusy);
        if (callback) callback("BUSY", nullptr);
        return;
    }
    // Raised before the load, so that a second call during the frame of waiting is turned away as
    // well. Each failure below has to lower it again, or every later flow would get "BUSY".
    flow().isOpened = true;
    RegisterZRSDKScene();
    if (!eng::Scenes::load(ZRSDKUIManager::SCENE_NAME, eng::LoadMode::Additive)) {
        flow().isOpened = false;
        if (callback) callback(std::string(ZRSDKUIManager::SCENE_NAME) + " 加载失败", nullptr);
        return;
    }
    // There is no operation to wait for, so this only lets a frame pass before the scene's roots
    // are searched. The strings and the callback are captured by value because the caller has
    // returned by then.
    WaitObj::inst()->Wait(nullptr, [zrsdkServerUrl, appId, callback] {
        ZRSDKUIManager* manager = nullptr;
        if (eng::Scene* scene = AccountScene())
            for (auto& root : scene->roots())
                if (root && (manager = root->get<ZRSDKUIManager>())) break;
        if (!manager) {
            eng::log::error(std::string(ZRSDKUIManager::SCENE_NAME) + " has no ZRSDKUIManager");
            // The scene did load, only without a manager, so it is unloaded here; otherwise it
            // would stay on top of the game with no flow to close it.
            if (eng::Scene* scene = AccountScene()) eng::Scenes::unload(*scene);
            flow().isOpened = false;
            if (callback) callback(std::string(ZRSDKUIManager::SCENE_NAME) + " 加载失败", nullptr);
            return;
        }
        // Init comes before the callback, since the callback shows a view at once and the manager
        // should have the server and app id by then.
        manager->Init(zrsdkServerUrl, appId);
        if (callback) callback("", manager);
    });
}

void ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType firstView, const std::string& zrsdkServerUrl,
                                   const std::string& appId, CallbackZRSDKLoginCompleted callbackFinish) {
    Begin(
        zrsdkServerUrl, appId,
        [callbackFinish](const std::string& err) {
            if (callbackFinish) callbackFinish(err, LoginResultData{});
        },
        [firstView, callbackFinish](ZRSDKUIManager&) {
            // The views below are given no callback. The stored one runs once
            // FinishWithSafeCallback is called with FinishLogin, and takes the login result from
            // there.
            flow().callbackFinishLogin = callbackFinish;
            switch (firstView) {
                case ZRSDKFirstViewType::Login: ZRSDKLoginView::Show(); break;
                case ZRSDKFirstViewType::AutoLogin: ZRSDKAutoLogin::Show(); break;
                case ZRSDKFirstViewType::RegisterWithoutLogin: ZRSDKRegisterView::Show(true, true); break;
                default: break;
            }
        });
}

void ZRSDKUIHelper::BeginWithBind(const std::string& zrsdkServerUrl, const std::string& appId,
                                  const std::string& username, bool isGuest, ZRCallBackString onFinish,
                                  ZRCallBackVoid onCancel) {
    Begin(
        zrsdkServerUrl, appId,
        [onFinish](const std::string& err) {
            if (onFinish) onFinish(err);
        },
        [username, isGuest, onFinish, onCancel](ZRSDKUIManager&) {
            flow().callbackFinishBind = onFinish;
            ZRSDKBindView::Show(
                username, isGuest, [](const std::string& err) { Finish(ZRSDKFinishType::FinishBind, err); },
                [onCancel] {
                    // An empty error means success to onFinish, so its slot is emptied before the
                    // flow is ended with "". Finish then still unloads the scene and lowers the
                    // flag but calls nobody, and the caller hears of the cancel through onCancel
                    // alone.
                    flow().callbackFinishBind = nullptr;
                    Finish(ZRSDKFinishType::FinishBind, "");
                    if (onCancel) onCancel();
                });
        });
}

void ZRSDKUIHelper::BeginWithDeleteUser(const std::string& zrsdkServerUrl, const std::string& appId,
                                        const std::string& username, const std::string& address,
                                        ZRCallBackString onFinish, ZRCallBackVoid onCancel) {
    Begin(
        zrsdkServerUrl, appId,
        [onFinish](const std::string& err) {
            if (onFinish) onFinish(err);
        },
        [username, address, onFinish, onCancel](ZRSDKUIManager&) {
            flow().callbackFinishDeleteUser = onFinish;
            ZRSDKDeleteUserView::Show(
                username, address,
                [] {
                    // Marks the current login, if there is one, before the flow ends, so that the
                    // finish callback already sees the account as being deleted.
                    if (auto& rst = ZRSDK::lastLoginRst()) rst->isDeleting = true;
                    Finish(ZRSDKFinishType::FinishDeleteUser, "");
                },
                [onCancel] {
                    // As in the bind flow: without this, the "" that ends a cancelled flow would
                    // tell onFinish that the user was deleted.
                    flow().callbackFinishDeleteUser = nullptr;
                    Finish(ZRSDKFinishType::FinishDeleteUser, "");
                    if (onCancel) onCancel();
                });
        });
}

void ZRSDKUIHelper::BeginWithCheckRealname(const std::string& zrsdkServerUrl, const std::string& appId,
                                           const std::string& username, const std::string& tips, bool showClose,
                                           ZRCallBackString callback) {
    Begin(
        zrsdkServerUrl, appId,
        [callback](const std::string& err) {
            if (callback) callback(err);
        },
        [username, tips, showClose, callback](ZRSDKUIManager&) {
            flow().callbackFinishCheckRealname = callback;
            ZRSDKRealnameView::Show(
                username, tips, showClose,
                [](const std::string& err) {
                    // Only a passed check shows the tips; an error goes to the caller through
                    // Finish without them.
                    if (err.empty()) ZRSDKRealnameView::ShowExistedTips();
                    Finish(ZRSDKFinishType::FinishCheckRealname, err);
                },
                [] { Finish(ZRSDKFinishType::FinishCheckRealname, ""); });
        });
}

void ZRSDKUIHelper::BeginWithPay(const std::string& zrsdkServerUrl, const std::string& appId,
                                 const std::string& goodsTitle, double goodsPrice,
                                 ZRSDKCallbackSelectPayType callbackSelectPayType, ZRCallBackVoid callbackCancel) {
    Begin(
        zrsdkServerUrl, appId,
        [callbackSelectPayType](const std::string& err) {
            if (callbackSelectPayType) callbackSelectPayType(err, ZRSDKPayType::None);
        },
        [goodsTitle, goodsPrice, callbackSelectPayType, callbackCancel](ZRSDKUIManager&) {
            // Kept for an end with FinishCancel, which calls this instead of the pay callback.
            flow().callbackCancel = callbackCancel;
            flow().callbackFinishPay = callbackSelectPayType;
            ZRSDKPayView::Show(goodsTitle, goodsPrice, [callbackSelectPayType](const std::string& errmsg, ZRSDKPayType type) {
                if (!errmsg.empty()) {
                    if (callbackSelectPayType) callbackSelectPayType(errmsg, ZRSDKPayType::None);
                    return;
                }
                // The result travels as text because BackRst holds either a string or a login
                // result: Alipay is sent as "2", and the FinishPay case turns it back into the
                // type.
                FinishWithSafeCallback(ZRSDKFinishType::FinishPay, "", std::to_string(static_cast<int>(type)));
            });
        });
}

// A flow whose one view ends it with "": modify, forget and report.
void BeginSimpleFlow(const std::string& url, const std::string& appId, ZRCallBackString callbackFinish,
                     ZRCallBackString AccountFlow::*slot, ZRSDKFinishType type,
                     std::function<void(ZRCallBackVoid done)> showView) {
    Begin(
        url, appId,
        [callbackFinish](const std::string& err) {
            if (callbackFinish) callbackFinish(err);
        },
        [callbackFinish, slot, type, showView](ZRSDKUIManager&) {
            // The pointer to member chooses the field to fill. Slot and type must belong together,
            // since the end looks the callback up by type: callbackFinishModify goes with
            // FinishModifyPassword. A wrong pair would find an empty field and end without telling
            // the caller.
            flow().*slot = callbackFinish;
            showView([type] { Finish(type, ""); });
        });
}

void ZRSDKUIHelper::BeginWithModifyPassword(const std::string& zrsdkServerUrl, const std::string& appId,
                                            ZRCallBackString callbackFinish) {
    BeginSimpleFlow(zrsdkServerUrl, appId, std::move(callbackFinish), &AccountFlow::callbackFinishModify,
                    ZRSDKFinishType::FinishModifyPassword, [](ZRCallBackVoid done) { ZRSDKModifyView::Show(true, done); });
}

void ZRSDKUIHelper::BeginWithForgetPassword(const std::string& zrsdkServerUrl, const std::string& appId,
                                            ZRCallBackString callbackFinish) {
    BeginSimpleFlow(zrsdkServerUrl, appId, std::move(callbackFinish), &AccountFlow::callbackFinishForget,
                    ZRSDKFinishType::FinishForgetPassword, [](ZRCallBackVoid done) { ZRSDKForgetView::Show(true, done); });
}

void ZRSDKUIHelper::BeginWithReportBug(const std::string& zrsdkServerUrl, const std::string& appId,
                                       const std::string& username, ZRCallBackString callbackFinish) {
    // The name is captured by value, as the view is shown a frame or more after this call has
    // returned.
    BeginSimpleFlow(zrsdkServerUrl, appId, std::move(callbackFinish), &AccountFlow::callbackFinishReport,
                    ZRSDKFinishType::FinishReport,
                    [username](ZRCallBackVoid done) { ZRSDKReportBugView::Show(username, done); });
}

void ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType finishType, const std::string& errmsg, BackRst backRst) {
    std::shared_ptr<eng::assets::AsyncOperation> unload;
    // The scene may be gone already; unload then stays null and the wait is a single frame.
    if (eng::Scene* scene = AccountScene()) unload = eng::unload_scene_async(*scene);
    // The poll needs an operation: a scene already gone is waited for a frame.
    WaitObj::inst()->Wait(unload, [finishType, errmsg, backRst] {
        AccountFlow& f = flow();
        // Lowered before the callback runs, so that the callback may start the next flow right
        // away without getting "BUSY".
        f.isOpened = false;
        // Gives the text held in backRst, or "" when it holds a login result.
        const auto text = [&backRst] {
            const std::string* t = std::get_if<std::string>(&backRst);
            return t ? *t : std::string();
        };
        const auto call = [&errmsg](const ZRCallBackString& cb) {
            if (cb) cb(errmsg);
        };
        switch (finishType) {
            case ZRSDKFinishType::FinishCancel:
                if (f.callbackCancel) f.callbackCancel();
                break;
            case ZRSDKFinishType::FinishLogin:
                if (f.callbackFinishLogin) {
                    // A result of the other kind, such as the default empty text of a failed
                    // login, gives the callback an empty LoginResultData.
                    const LoginResultData* rst = std::get_if<LoginResultData>(&backRst);
                    f.callbackFinishLogin(errmsg, rst ? *rst : LoginResultData{});
                }
                break;
            case ZRSDKFinishType::FinishPay:
                if (f.callbackFinishPay) {
                    int type = 0;
                    // std::stoi throws on text that does not start with a number, "" included, and
                    // on one too large for int. The type then stays 0, which is None, and the
                    // callback still runs, so the caller is not left waiting.
                    try {
                        type = std::stoi(text());
                    } catch (const std::exception&) {
                        eng::log::error("ZRSDK: the pay type " + text() + " is no number");
                    }
                    f.callbackFinishPay(errmsg, static_cast<ZRSDKPayType>(type));
                }
                break;
            case ZRSDKFinishType::FinishBind: call(f.callbackFinishBind); break;
            case ZRSDKFinishType::FinishDeleteUser: call(f.callbackFinishDeleteUser); break;
            case ZRSDKFinishType::FinishCheckRealname: call(f.callbackFinishCheckRealname); break;
            case ZRSDKFinishType::FinishModifyPassword: call(f.callbackFinishModify); break;
            case ZRSDKFinishType::FinishForgetPassword: call(f.callbackFinishForget); break;
            case ZRSDKFinishType::FinishReport: call(f.callbackFinishReport); break;
            // None and numbers outside the type have no callback to run; the log names the value.
            default:
                eng::log::error("未知结束类型：" + ZRSDKFinishTypeName(finishType));
                return;
        }
        // Comes after the callback, which is read from the same object. A flow started inside that
        // callback is not harmed: its open flag survives the clearing, and it stores its own
        // callbacks only once its scene is up, a frame later.
        ClearCallback();
    });
}

void ZRSDKUIHelper::ClearCallback() {
    AccountFlow& f = flow();
    // The flag is carried over the reset because it belongs to the scene, not to the callbacks.
    // Were it lost, Begin's call would let a second flow open over the first.
    const bool opened = f.isOpened;
    f = AccountFlow{};
    f.isOpened = opened;
}

std::string ZRSDKFinishTypeName(ZRSDKFinishType type) {
    // The position is the enum's value, so the order must match ZRSDKFinishType: 7 gives
    // "FinishModifyPassword". A value outside the list, say 12, comes back as "12".
    static const char* const kNames[] = {"None",
                                         "FinishCancel",
                                         "FinishLogin",
                                         "FinishBind",
                                         "FinishDeleteUser",
                                         "FinishCheckRealname",
                                         "FinishPay",
                                         "FinishModifyPassword",
                                         "FinishForgetPassword",
                                         "FinishReport"};
    const int i = static_cast<int>(type);
    // The bound is the number of names above and has to grow with them.
    return i >= 0 && i < 10 ? kNames[i] : std::to_string(i);
}

// With SORT_ORDER_LOGIN_VIEW the result lies 200 above the alerts' order, and the account canvases
// keep their order among themselves.
int ZRSDKUIHelper::OverGame(int sortOrder) { return AlertManager::kSortingOrder + sortOrder; }

void ZRSDKUIHelper::PlaceOverGame(eng::Canvas& canvas, int sortOrder) {
    canvas.override_sorting = true;
    canvas.sorting_order = OverGame(sortOrder);
}
