#pragma once
// One activity button of the HUD bar's strip: its picture, title and badge,
// the click that opens its activity and the pushes that refresh its badge.
// The screens it opens sit above the player's layer: views by their commands,
// the activity dialogs through the player's hooks.
#include <memory>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/widgets/UIButton.h"

class HomeActivityBtn;

// The activity lobby's parameter: the home lobby button it was opened from, if any.
struct ActivityLobbyParam {
    Hot<HomeActivityBtn> homeBtn;
};
template <>
struct eng::rt::BoxedName<ActivityLobbyParam> {
    static std::string full_name() { return "ActivityLobbyParam"; }
};

class HomeActivityBtn : public UIButton {
    ZR_CLASS(HomeActivityBtn, UIButton, "HomeActivityBtn")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/RechargeActivity/HomeActivityBtn";
    static constexpr const char* kAtlas = "RechargeActivity";
    static constexpr const char* kFirstRechargePush = "BROADCAST_DAILY_RESET_FIRSTRECHARGE";
    static constexpr const char* kFuliCardPush = "BROADCAST_DAILY_RESET_FULICARD";
    static constexpr const char* kGiftPush = "BROADCAST_DAILY_RESET_GIFT";
    static constexpr const char* kLobbyResetPush = "BROADCAST_DAILY_RESET_LOBBY";
    static constexpr const char* kLobbyPush = "BROADCAST_ACTIVITY_LOBBY";
    static constexpr const char* kFirstRechargeDotCmd = "main.logic_lobby.on_getFirstRechargeRedDot";
    static constexpr const char* kFuliCardDotCmd = "main.logic_lobby.on_getFuliChardRedDot";
    static constexpr const char* kGiftDotCmd = "main.logic_lobby.on_getGiftRedDot";

    enum class ActName : int32_t {
        FirstRecharge = 0,
        FuliCard = 1,
        GiftPack = 2,
        ActLobby = 3,
        Kaifuchongci = 4,
        NoviceCarnival = 5,
    };
    static std::optional<ActName> ActNameOf(const std::string& name);

    // The template under `parent`, set up; none when it is missing. `icon` is
    // an atlas sprite name, or for the first-recharge button a card head name.
    static std::shared_ptr<HomeActivityBtn> Show(eng::Transform* parent, const std::string& title,
                                                 const std::string& icon, const std::string& actName, bool showDot);

    // ---- the template's children
    eng::Ref<eng::RawImage> headImg;
    eng::Ref<eng::Image> iconImg;
    eng::Ref<eng::Text> titleTxt;
    eng::Ref<eng::SceneObject> go_shouchong;
    eng::Ref<eng::SceneObject> go_rp;

    std::string title, icon, actName;

    void Init(const std::string& desc, const std::string& icon, const std::string& actName, bool showDot);
    void BindBroadCast(ActName act);
    void BindClick(ActName act);
    void ShowRedDot(const eng::Json& netMsg);
    void UpdateRedDot_FirstCharge(const eng::Json& netMsg);
    void UpdateRedDot_FuliCard(const eng::Json& netMsg);
    void UpdateRedDot_Gift(const eng::Json& netMsg);
    // Removes the listeners of all five push names, then the widget's own disposal.
    void Dispose() override;

private:
    std::weak_ptr<HomeActivityBtn> Self();
    void Listen(const char* push, void (HomeActivityBtn::*handler)(const eng::Json&));
    // The badge from a request's "showDot".
    void AskRedDot(const char* cmd);
};
