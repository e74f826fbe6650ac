/*
 * Fills one activity button from a template and ties its activity name to two things: the server
 * pushes that refresh its badge, and the screen its click opens. Show creates the object and hands
 * over to Init, which draws the button first and then turns the name into an ActName that both
 * BindBroadCast and BindClick switch on. A push either changes the badge directly or makes
 * AskRedDot fetch the current state with a request. Callbacks that touch the button hold it
 * weakly, so one that arrives late does nothing.
 */
#include "player/HomeActivityBtn.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "player/PlayerHooks.h"
#include "player/ResUtils.h"
#include "ui/core/UIRoot.h"

void HomeActivityBtn::RegisterMembers(eng::rt::ClassBuilder<HomeActivityBtn>& c) {
    c.field("headImg", &HomeActivityBtn::headImg);
    c.field("iconImg", &HomeActivityBtn::iconImg);
    c.field("titleTxt", &HomeActivityBtn::titleTxt);
    c.field("go_shouchong", &HomeActivityBtn::go_shouchong);
    c.field("go_rp", &HomeActivityBtn::go_rp);
}

// The whole name must match, case included: "GiftPack" gives a value, "giftpack" gives none. Init
// treats none as a button that is drawn but gets no click and no pushes.
std::optional<HomeActivityBtn::ActName> HomeActivityBtn::ActNameOf(const std::string& name) {
    static const std::pair<const char*, ActName> kNames[] = {
        {"FirstRecharge", ActName::FirstRecharge}, {"FuliCard", ActName::FuliCard},
        {"GiftPack", ActName::GiftPack},           {"ActLobby", ActName::ActLobby},
        {"Kaifuchongci", ActName::Kaifuchongci},   {"NoviceCarnival", ActName::NoviceCarnival}};
    for (const auto& [n, v] : kNames)
        if (name == n) return v;
    return std::nullopt;
}

// shared_from_this returns a base type, so the cast restores the button's own type. The button
// must already be owned by a shared_ptr here, which rules out calls from a constructor.
std::weak_ptr<HomeActivityBtn> HomeActivityBtn::Self() {
    return std::static_pointer_cast<HomeActivityBtn>(shared_from_this());
}

std::shared_ptr<HomeActivityBtn> HomeActivityBtn::Show(eng::Transform* parent, const std::string& title,
                                                       const std::string& icon, const std::string& actName,
                                                       bool showDot) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH);
    if (!go) return nullptr;
    auto btn = HotGameObjectExt::RequireHotComponent<HomeActivityBtn>(*go);
    btn->Init(title, icon, actName, showDot);
    return btn;
}

void HomeActivityBtn::Init(const std::string& desc, const std::string& iconName, const std::string& name,
                           bool showDot) {
    actName = name;
    icon = iconName;
    const bool firstRecharge = name == "FirstRecharge";
    // The first-recharge button drops the title it was given and shows its go_shouchong child
    // instead; the other buttons keep the text.
    title = firstRecharge ? std::string() : desc;
    if (go_shouchong) go_shouchong->set_active(firstRecharge);
    // Names from the server reach the resource facade only, which refuses paths out of its folders.
    if (firstRecharge) {
        // A card head is a name, never a path: the head path would keep what follows a separator.
        const bool plain = icon.find_first_of("/\\:") == std::string::npos;
        // A refused name leaves the template's picture in place, and the rest of the button is
        // still set up.
        if (!plain) eng::log::error("home activity button: card head \"" + icon + "\" is no name");
        else if (headImg) ZRResourcesHelper::LoadTextureToRawImage(headImg.get(), ResUtils::CombineCardHeadPath(icon));
    } else if (iconImg) {
        ZRResourcesHelper::LoadSpriteToImage(iconImg.get(), kAtlas, icon);
    }
    if (titleTxt) titleTxt->text = title;
    // Kaifuchongci starts without a badge even when showDot is true.
    if (go_rp) go_rp->set_active(showDot && name != "Kaifuchongci");
    // The drawing above is done for an unknown name too; the pushes and the click need a known
    // one.
    const std::optional<ActName> act = ActNameOf(name);
    if (!act) {
        eng::log::error("home activity button: unknown activity \"" + name + "\", its click opens nothing");
        return;
    }
    BindBroadCast(*act);
    // A strong pointer captured by the listener would let the button's own click event keep the
    // button alive.
    const auto weak = Self();
    const ActName value = *act;
    onClick().add_listener([weak, value] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->BindClick(value);
    });
}

// Registers a handler for one push. The handler comes as a member pointer, so the lifetime check
// is written once for all pushes. Without an RpcClient nothing is registered.
void HomeActivityBtn::Listen(const char* push, void (HomeActivityBtn::*handler)(const eng::Json&)) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    rpc->On(push, ZRCallBackobject([weak, handler](const eng::Json& data) {
                if (auto self = weak.lock(); self && !IsNone(self)) (self.get()->*handler)(data);
            }));
}

void HomeActivityBtn::BindBroadCast(ActName act) {
    switch (act) {
        case ActName::FirstRecharge: Listen(kFirstRechargePush, &HomeActivityBtn::UpdateRedDot_FirstCharge); break;
        case ActName::FuliCard: Listen(kFuliCardPush, &HomeActivityBtn::UpdateRedDot_FuliCard); break;
        case ActName::GiftPack: Listen(kGiftPush, &HomeActivityBtn::UpdateRedDot_Gift); break;
        case ActName::ActLobby:
            Listen(kLobbyPush, &HomeActivityBtn::ShowRedDot);
            Listen(kLobbyResetPush, &HomeActivityBtn::ShowRedDot);
            break;
        // No push is bound for these two, so no listener here changes their badge after Init.
        case ActName::Kaifuchongci:
        case ActName::NoviceCarnival: break;
    }
}

void HomeActivityBtn::BindClick(ActName act) {
    // A scripted map event holds the screen.
    if (!PlayerHooks::inst().flowIdle()) return;
    auto& hooks = PlayerHooks::inst();
    switch (act) {
        case ActName::FirstRecharge: hooks.showFirstRecharge(); break;
        case ActName::FuliCard: UIRoot::Forward("RechargeShop", eng::Json{{"showPage", "FuliCard"}}); break;
        case ActName::GiftPack: UIRoot::Forward("RechargeShop", eng::Json{{"showPage", "Gift"}}); break;
        case ActName::ActLobby: {
            // The parameter is boxed with its type to pass through Forward, and homeBtn lets the
            // lobby reach the button it was opened from.
            auto param = std::make_shared<ActivityLobbyParam>();
            param->homeBtn = Hot<HomeActivityBtn>(Self().lock());
            UIRoot::Forward("ActivityLobby", eng::rt::Any::boxed(param, eng::rt::type_of<ActivityLobbyParam>()));
            break;
        }
        // Returning here skips the BindBroadCast call below, which has nothing to register for
        // these two.
        case ActName::Kaifuchongci: hooks.showKaifuDash(); return;
        case ActName::NoviceCarnival: hooks.showHappyDays(); return;
    }
    BindBroadCast(act);
}

// The arrival of the push is the whole signal: its data is ignored, and the badge is only lit
// here, never cleared.
void HomeActivityBtn::ShowRedDot(const eng::Json&) {
    if (go_rp) go_rp->set_active(true);
}

// Sends the command without arguments and sets the badge from the reply. A failed request is
// logged and leaves the badge as it was.
void HomeActivityBtn::AskRedDot(const char* cmd) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    const std::string command = cmd;
    rpc->RpcWait(
        command, eng::Json(),
        ZRCallBackobject([weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->go_rp) return;
            auto it = reply.is_object() ? reply.find("showDot") : reply.end();
            // Only a boolean true under "showDot" lights the badge. A missing key, a number 1 or a
            // reply that is no object turns it off.
            self->go_rp->set_active(reply.is_object() && it != reply.end() && it->is_boolean() && it->get<bool>());
        }),
        ZRCallBackString([command](const std::string& error) { eng::log::error(command + ": " + error); }));
}

void HomeActivityBtn::UpdateRedDot_FirstCharge(const eng::Json&) { AskRedDot(kFirstRechargeDotCmd); }

void HomeActivityBtn::UpdateRedDot_FuliCard(const eng::Json& netMsg) {
    // The bare string "hide" clears the badge at once, without a request; other data makes the
    // button ask the server.
    if (netMsg.is_string() && netMsg.get<std::string>() == "hide") {
        if (go_rp) go_rp->set_active(false);
        return;
    }
    AskRedDot(kFuliCardDotCmd);
}

void HomeActivityBtn::UpdateRedDot_Gift(const eng::Json&) { AskRedDot(kGiftDotCmd); }

void HomeActivityBtn::Dispose() {
    if (RpcClient* rpc = RpcClient::inst())
        for (const char* push : {kFirstRechargePush, kFuliCardPush, kGiftPush, kLobbyResetPush, kLobbyPush})
            rpc->RemoveOn(push);
    UIButton::Dispose();
}
