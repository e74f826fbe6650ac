#pragma once
// The top HUD bar's owner: HeadManager adds the bar once under the default UI
// panel, hides and resets it on every view change (choosing the new view's
// music), and offers the mode operations each screen calls when it shows.
// HeadBannerHelper is its static front for the login and the battles.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/ZRClientLanguage.h"
#include "framework/HotBehaviour.h"

class HeadBannerCtrl;
class PlayerHeadCtrl;
class UIView;

class HeadManager : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(HeadManager, HotBehaviour, "HeadManager")

public:
    static constexpr const char* kHeadBannerPath = "BuildOut/ScenePrefabs/Common/HeadBanner";
    using SceneNames = std::vector<std::pair<std::string, std::string>>;

    // The manager on its own persistent object "_HeadManager", made on first use.
    static std::shared_ptr<HeadManager> Instance();

    void Setup();
    void ResetHeadFrame();
    void ZRSceneManager_onEventSceneForworded(const std::shared_ptr<UIView>& lastScene,
                                              const std::shared_ptr<UIView>& currentScene);
    void PlaySceneBGM(const std::string& sceneCmd);

    void ShowHeadFrameCommon(std::function<void()> clickRule);
    void ShowHeadWithPlayerInfo();
    void ShowHeadBanner();
    void ShowOnlyReturnBtn();
    void ShowHeadWithNoRes();
    void HideMiniRes();
    void ShowTeamInfo(const std::optional<std::string>& cmd);
    void ShowSceneTitle(const std::optional<std::string>& cmd);

    // The screen titles by view command, in the current language; rebuilt on
    // the first request after a language change.
    static const SceneNames& dicSceneNames();
    // The language the titles were built in; the bar's title also sets it.
    static Language& nowLanguage();
    // The bar's object, once added.
    static eng::Ref<eng::SceneObject>& commonHeadFrame();

    std::shared_ptr<HeadBannerCtrl> headCtrl() const { return _headCtrl.lock(); }

private:
    void OnDestroy();

    Hot<HeadBannerCtrl> _headCtrl;
};

class HeadBannerHelper {
public:
    // At login: the manager, the bar and the login music.
    static void Startup();
    // Shows or hides the bar (battles hide it).
    static void SetShow(bool isShow);
    // Another player's head under `PlayerHeadParent`, without level or name,
    // whose click opens that player's info box beside the parent. The rank
    // level is not drawn.
    static std::shared_ptr<PlayerHeadCtrl> LoadHead(const eng::Ref<eng::SceneObject>& PlayerHeadParent,
                                                    const std::string& playerId, const std::string& faceId,
                                                    int frameId, int rankLevel,
                                                    std::function<void()> ToCloseChatDialog);
};
