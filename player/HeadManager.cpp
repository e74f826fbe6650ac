/*
 * Keeps one manager and one top bar alive for the client, and returns the bar to a hidden, neutral
 * state on each view change. Setup builds the bar, attaches its controller and subscribes to the
 * view event; the event handler then resets the bar and picks the music. After that reset, one of
 * the Show calls has to activate the bar again in the mode the new view wants. Those calls use the
 * controller that the reset stores, so Setup must have succeeded before them.
 */
#include "player/HeadManager.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "player/HeadBannerCtrl.h"
#include "player/PlayerHeadCtrl.h"
#include "player/PlayerHooks.h"
#include "presentation/BGMManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// The manager is held through a handle that must be locked, so this record does not keep it alive.
// `nowLanguage` is the language `sceneNames` was built in and means nothing while that list is
// empty.
struct Statics {
    Hot<HeadManager> instance;
    eng::Ref<eng::SceneObject> commonHeadFrame;
    std::optional<HeadManager::SceneNames> sceneNames;
    Language nowLanguage = Language::cn;
};
Statics& S() {
    struct Tag;
    return eng::reset_static<Statics, Tag>();
}

}  // namespace

std::shared_ptr<HeadManager> HeadManager::Instance() {
    auto manager = S().instance.lock();
    if (!IsNone(manager)) return manager;
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("_HeadManager");
    manager = HotGameObjectExt::AddHotComponent<HeadManager>(*go);
    S().instance = Hot<HeadManager>(manager);
    eng::keep_across_loads(*go);
    return manager;
}

// Hands out the stored reference itself: a caller that empties it makes the next Setup build a new
// bar.
eng::Ref<eng::SceneObject>& HeadManager::commonHeadFrame() { return S().commonHeadFrame; }
Language& HeadManager::nowLanguage() { return S().nowLanguage; }

void HeadManager::Setup() {
    if (!S().commonHeadFrame) {
        auto root = UIRootCtrl::inst();
        // Without a UI root or a default panel the bar is requested with a null parent.
        eng::Transform* panel = root && root->defaultPanel ? &root->defaultPanel->transform() : nullptr;
        S().commonHeadFrame = LogicUtils::AddGameObjectChild(panel, kHeadBannerPath);
    }
    ResetHeadFrame();
    // Once, however often the login runs Setup.
    const auto handler = ENG_METHOD(this, HeadManager::ZRSceneManager_onEventSceneForworded);
    UIUtils::RemoveUIListener(handler);
    UIUtils::AddUIListener(handler);
}

void HeadManager::OnDestroy() {
    UIUtils::RemoveUIListener(ENG_METHOD(this, HeadManager::ZRSceneManager_onEventSceneForworded));
    // Only the registered manager clears the handle, so one destroyed late cannot wipe out its
    // successor.
    if (S().instance.get() == this) S().instance = Hot<HeadManager>();
}

void HeadManager::ResetHeadFrame() {
    eng::SceneObject* frame = S().commonHeadFrame.get();
    if (!frame) return;
    if (auto* rect = frame->get<eng::LayoutRect>()) rect->set_size_delta({0, 0});
    frame->transform().set_local_scale({1, 1, 1});
    frame->transform().set_local_position({0, 0, 0});
    frame->transform().set_as_last_sibling();
    auto ctrl = HotGameObjectExt::GetHotComponent<HeadBannerCtrl>(*frame);
    // An existing controller is reused, so the counters it has built survive the reset.
    if (IsNone(ctrl)) ctrl = HotGameObjectExt::AddHotComponent<HeadBannerCtrl>(*frame);
    _headCtrl = Hot<HeadBannerCtrl>(ctrl);
    auto bar = HeadBannerCtrl::inst();
    // The resource panel stays on only if the last enabled bar has built its counters; on the
    // first Setup there is no such bar, so it is turned off.
    ctrl->ShowResMiniHeadBanner(bar && bar->dicResMini.has_value());
    ctrl->ClosePlayerHead();
    frame->set_active(false);
    PlayerHooks::inst().destroyActivityTipsIcon();
}

void HeadManager::ZRSceneManager_onEventSceneForworded(const std::shared_ptr<UIView>&,
                                                       const std::shared_ptr<UIView>& currentScene) {
    // A view without a model gives an empty command, which still resets the bar and ends in the
    // normal music.
    const std::string cmd = currentScene && currentScene->model ? currentScene->model->cmd : std::string();
    PlayerHooks::inst().judgeRollNotice(cmd);
    ResetHeadFrame();
    PlaySceneBGM(cmd);
}

void HeadManager::PlaySceneBGM(const std::string& sceneCmd) {
    if (sceneCmd == "Login")
        BGMManager::PlayLoginBGM();
    else if (sceneCmd == "Battle")
        BGMManager::PlayBattleBGM();
    else
        BGMManager::PlayNormalBGM();
}

namespace {
void Activate() {
    if (auto* frame = S().commonHeadFrame.get()) frame->set_active(true);
}
}  // namespace

// The frame is activated before the mode is set, because the preceding reset left it inactive.
// Activate tolerates a missing frame, but the controller calls after it do not.
void HeadManager::ShowHeadFrameCommon(std::function<void()> clickRule) {
    Activate();
    _headCtrl->ShowCommonHeadBanner(std::move(clickRule));
    _headCtrl->ShowResMiniHeadBanner(true);
    _headCtrl->initRes();
}

void HeadManager::ShowHeadWithPlayerInfo() {
    Activate();
    _headCtrl->ShowMainHeadBanner();
    _headCtrl->initRes();
}

// Changes the mode only: unlike ShowHeadWithPlayerInfo, it neither activates the frame nor
// refreshes the resources here.
void HeadManager::ShowHeadBanner() { _headCtrl->ShowMainHeadBanner(); }

// The empty callback means no rule button, and no resource refresh is requested.
void HeadManager::ShowOnlyReturnBtn() {
    Activate();
    _headCtrl->ShowCommonHeadBanner({});
}

void HeadManager::ShowHeadWithNoRes() { ShowOnlyReturnBtn(); }

void HeadManager::HideMiniRes() { _headCtrl->ShowResMiniHeadBanner(false); }

void HeadManager::ShowTeamInfo(const std::optional<std::string>& cmd) { _headCtrl->RefreshTeamMemberList(cmd); }

void HeadManager::ShowSceneTitle(const std::optional<std::string>& cmd) {
    if (!cmd) {
        _headCtrl->ShowTitle(std::nullopt);
        return;
    }
    const auto& names = dicSceneNames();
    // The match is exact, and a command outside the table gives no title, just like a missing one.
    // "Shop", for example, finds the text of key 761.
    auto it = std::find_if(names.begin(), names.end(), [&](const auto& e) { return e.first == *cmd; });
    _headCtrl->ShowTitle(it == names.end() ? std::nullopt : std::optional<std::string>(it->second));
}

const HeadManager::SceneNames& HeadManager::dicSceneNames() {
    Statics& s = S();
    const Language current = ZRClientLanguage::CurrentLanguage();
    // The list is reused until the language changes, then rebuilt in place, so callers should not
    // hold the returned reference across a language switch.
    if (s.sceneNames && s.nowLanguage == current) return *s.sceneNames;
    s.nowLanguage = current;
    static const std::pair<const char*, int> rows[] = {
        {"CardGroupEdit", 746}, {"DebrisHeCheng", 747}, {"Divination", 748},    {"CardDetail", 749},
        {"MailBox", 750},       {"MainCityScale", 751}, {"DrillGround", 752},   {"JingJi", 753},
        {"Rank", 754},          {"CardSplit", 755},     {"CardHandbook", 756},  {"Territory", 757},
        {"Friend", 758},        {"Knapsack", 759},      {"ArenaMap", 760},      {"Shop", 761},
        {"BountyList", 762},    {"RechargeShop", 763},  {"Domain", 764},        {"Setting", 765},
        {"Post", 766},          {"ActivityLobby", 1215}};
    SceneNames names;
    for (const auto& [cmd, key] : rows) names.emplace_back(cmd, HotBehaviour::LANG(key));
    s.sceneNames = std::move(names);
    return *s.sceneNames;
}

void HeadBannerHelper::Startup() {
    HeadManager::Instance()->Setup();
    HeadManager::Instance()->PlaySceneBGM("Login");
}

// Acts on the bar last enabled, not on the stored frame, so it does nothing before a bar has first
// been enabled.
void HeadBannerHelper::SetShow(bool isShow) {
    if (auto bar = HeadBannerCtrl::inst(); bar && bar->gameObject) bar->gameObject->set_active(isShow);
}

std::shared_ptr<PlayerHeadCtrl> HeadBannerHelper::LoadHead(const eng::Ref<eng::SceneObject>& PlayerHeadParent,
                                                           const std::string& playerId, const std::string& faceId,
                                                           int frameId, int rankLevel,
                                                           std::function<void()> ToCloseChatDialog) {
    (void)rankLevel;
    auto head = PlayerHeadCtrl::Show(PlayerHeadParent ? &PlayerHeadParent->transform() : nullptr, "", faceId, frameId,
                                     false, false);
    if (!head) return nullptr;
    eng::Ref<eng::SceneObject> anchor = PlayerHeadParent;
    // The id and the anchor are captured by value because the click comes after this call has
    // returned, when its reference parameters may be gone.
    head->SetOclickHeadAction([playerId, anchor, close = std::move(ToCloseChatDialog)] {
        PlayerHooks::inst().showPlayerHeadBox(playerId, anchor, close);
    });
    return head;
}
