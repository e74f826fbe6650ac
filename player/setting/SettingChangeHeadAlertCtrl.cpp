/*
 * Builds the dialog in which the player picks a head picture and a frame, and sends a confirmed
 * pick to the server. Init fills two grids of toggles whose listeners record the selection and
 * preview it on the head widget. Head and frame each keep a Using and a Selected value, and a
 * confirm button is enabled only while the two differ. A confirm handler moves Using forward at
 * once and hands SendChange two callbacks, one for success and one that puts the former value
 * back. Listeners and reply callbacks hold the dialog weakly, because they can run after it has
 * gone.
 */
#include "player/setting/SettingChangeHeadAlertCtrl.h"

#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/TransformHelper.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "player/PlayerModule.h"
#include "player/ResUtils.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/StyledButtons.h"

namespace {
// A text id for LANG, not a message code: SendChange toasts it for a head change and a frame
// change alike.
constexpr int kHeadChanged = 1053;
constexpr float kHeadToastSeconds = 1.7f;
// Both lists run in the same order, head first and then frame, because ShowTabPage pairs toggle i
// with page i. A new tab needs an entry at the same index in each. Init looks the nodes up by
// these exact strings, so their spelling has to match the template.
constexpr const char* kTabPaths[] = {"content/Palyer/toggleBtns/HeadBtn", "content/Palyer/toggleBtns/HeadFrameBtn"};
constexpr const char* kPagePaths[] = {"content/SettingPannles/ConnectorHead", "content/SettingPannles/ConnectorFrame"};

// The dialog holds its buttons as plain eng::Button, so the styled type is recovered by a cast. A
// null button, or one of another type, is left as it is.
void HeadAlertButton(const eng::Ref<eng::Button>& button, bool enabled) {
    auto* common = dynamic_cast<ZrCommonButton*>(button.get());
    if (!common) return;
    if (enabled) common->EnableButton();
    else common->DisableButton();
}
}  // namespace

void SettingPlayerHeadIconCtrl::RegisterMembers(eng::rt::ClassBuilder<SettingPlayerHeadIconCtrl>& c) {
    c.field("headIcon", &SettingPlayerHeadIconCtrl::headIcon);
    c.field("selfToggle", &SettingPlayerHeadIconCtrl::selfToggle);
}

// Gives null when the child could not be created, and Init then skips that face. Joining a toggle
// group and listening for changes are left to the caller.
std::shared_ptr<SettingPlayerHeadIconCtrl> SettingPlayerHeadIconCtrl::Show(eng::Transform* parent,
                                                                           const std::string& faceId) {
    auto icon = LogicUtils::AddHotChild<SettingPlayerHeadIconCtrl>(parent, PATH, false);
    if (!icon) return nullptr;
    icon->_StrFaceIcon = faceId;
    if (icon->headIcon) ZRResourcesHelper::LoadTextureToRawImage(icon->headIcon.get(), ResUtils::CombineCardHeadPath(faceId));
    return icon;
}

void SettingPlayerHeadIconCtrl::SetGroupToggle(eng::ToggleGroup* group) {
    if (selfToggle) selfToggle->set_group(group);
}

void SettingPlayerFrameIconCtrl::RegisterMembers(eng::rt::ClassBuilder<SettingPlayerFrameIconCtrl>& c) {
    c.field("FrameIcon", &SettingPlayerFrameIconCtrl::FrameIcon);
    c.field("selfToggle", &SettingPlayerFrameIconCtrl::selfToggle);
}

// The frame id is also part of the sprite name: id 2 loads "home_head_frame_2" from
// MainSceneAtlas. A new id in kFrames therefore needs a sprite named the same way.
std::shared_ptr<SettingPlayerFrameIconCtrl> SettingPlayerFrameIconCtrl::Show(eng::Transform* parent, int frameId) {
    auto icon = LogicUtils::AddHotChild<SettingPlayerFrameIconCtrl>(parent, PATH, false);
    if (!icon) return nullptr;
    icon->_intFrameId = frameId;
    if (icon->FrameIcon)
        ZRResourcesHelper::LoadSpriteToImage(icon->FrameIcon.get(), "MainSceneAtlas",
                                             "home_head_frame_" + std::to_string(frameId));
    return icon;
}

void SettingPlayerFrameIconCtrl::SetGroupToggle(eng::ToggleGroup* group) {
    if (selfToggle) selfToggle->set_group(group);
}

// Only the close handler is registered by name. The two confirm buttons get their listeners in
// Init instead.
void SettingChangeHeadAlertCtrl::RegisterMembers(eng::rt::ClassBuilder<SettingChangeHeadAlertCtrl>& c) {
    c.field("Bg", &SettingChangeHeadAlertCtrl::Bg);
    c.field("PlayerNickName", &SettingChangeHeadAlertCtrl::PlayerNickName);
    c.field("PlayerHeadGo", &SettingChangeHeadAlertCtrl::PlayerHeadGo);
    c.field("ZrHeadBtn", &SettingChangeHeadAlertCtrl::ZrHeadBtn);
    c.field("ZrFrameBtn", &SettingChangeHeadAlertCtrl::ZrFrameBtn);
    c.field("HeadGo", &SettingChangeHeadAlertCtrl::HeadGo);
    c.field("FrameGo", &SettingChangeHeadAlertCtrl::FrameGo);
    c.field("selfHeadToggleGroup", &SettingChangeHeadAlertCtrl::selfHeadToggleGroup);
    c.field("selfFrameToggleGroup", &SettingChangeHeadAlertCtrl::selfFrameToggleGroup);
    c.method("OnClickClose", &SettingChangeHeadAlertCtrl::OnClickClose);
}

// Handed to listeners that the dialog's own widgets store. A shared pointer there would form a
// cycle and keep the dialog alive. The dialog must already be owned by a shared_ptr when this is
// called.
std::weak_ptr<SettingChangeHeadAlertCtrl> SettingChangeHeadAlertCtrl::Self() {
    return std::static_pointer_cast<SettingChangeHeadAlertCtrl>(shared_from_this());
}

// The caller sets the refresh actions on the returned dialog, after Init has run. That order works
// because they are used only once a change has succeeded.
std::shared_ptr<SettingChangeHeadAlertCtrl> SettingChangeHeadAlertCtrl::Show() {
    auto dialog = LogicUtils::AddHotChild<SettingChangeHeadAlertCtrl>(UIRootCtrl::DefaultPanel(), PATH);
    if (dialog) dialog->Init();
    else eng::log::error(std::string("SettingChangeHeadAlertCtrl: no template ") + PATH);
    return dialog;
}

void SettingChangeHeadAlertCtrl::Init() {
    ShowDialog();
    eng::Transform& root = gameObject->transform();
    for (const char* path : kTabPaths) {
        // A toggle or page that isn't found is stored as null rather than left out, so the indices
        // of the two lists stay aligned. Later loops test each entry before using it.
        eng::Transform* t = root.find(path);
        PlayerSettingToggleList.push_back(t ? eng::Ref<eng::Toggle>(t->owner().get<eng::Toggle>()) : nullptr);
    }
    for (const char* path : kPagePaths) {
        eng::Transform* t = root.find(path);
        PlayerSettingPannlesList.push_back(t ? eng::Ref<eng::SceneObject>(&t->owner()) : nullptr);
    }
    if (Bg) EffectUtils::ShowBlurEffect(gameObject.get(), Bg.get());
    Player& local = Player::LocalPlayer();
    if (PlayerHeadGo)
        playerHeadCtrl = PlayerHeadCtrl::Show(&PlayerHeadGo->transform(), "", local.FaceID(), local.FrameID(), false, false);
    // Selected starts equal to Using, so both confirm handlers return early until something
    // different is picked.
    UsingHeadFaceIconStr = SelectedHeadFaceIconStr = local.FaceID();
    UsingFrameIconId = SelectedFrameIconId = local.FrameID();
    if (PlayerNickName) PlayerNickName->set_text(local.PlayerNickname());
    const auto weak = Self();
    if (ZrHeadBtn)
        ZrHeadBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickHeadOk();
        });
    if (ZrFrameBtn)
        ZrFrameBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickFrameOk();
        });

    // The owned heroes' faces, then the role's own.
    std::vector<std::string> faces;
    // Each card adds its face without a check for repeats, so two cards with the same face_id give
    // two icons. The role's own face comes last, and falls back to the local player's FaceID when
    // the player module or its data is absent.
    if (auto cards = Modules::CardModule())
        for (const auto& [pcid, card] : cards->dicAllCards())
            if (card) faces.push_back(card->face_id());
    auto players = Modules::Get<PlayerModule>();
    faces.push_back(players && players->data ? players->data->face_id() : local.FaceID());
    if (HeadGo)
        for (const std::string& face : faces)
            if (auto icon = SettingPlayerHeadIconCtrl::Show(&HeadGo->transform(), face)) {
                icon->SetGroupToggle(selfHeadToggleGroup.get());
                if (icon->selfToggle)
                    icon->selfToggle->on_value_changed.add_listener([weak, face](bool on) {
                        if (auto self = weak.lock(); on && self && !IsNone(self)) self->OnChoseClickHead(face);
                    });
                headIcons.push_back(icon);
            }
    if (FrameGo)
        for (int id : kFrames)
            if (auto icon = SettingPlayerFrameIconCtrl::Show(&FrameGo->transform(), id)) {
                icon->SetGroupToggle(selfFrameToggleGroup.get());
                if (icon->selfToggle)
                    icon->selfToggle->on_value_changed.add_listener([weak, id](bool on) {
                        if (auto self = weak.lock(); on && self && !IsNone(self)) self->OnChoseClickFrame(id);
                    });
                frameIcons.push_back(icon);
            }
    for (const auto& tab : PlayerSettingToggleList)
        if (tab)
            tab->on_value_changed.add_listener([weak](bool on) {
                if (auto self = weak.lock(); on && self && !IsNone(self)) self->ShowTabPage();
            });
    // Nothing differs from the values in use yet, so both confirm buttons start disabled.
    HeadAlertButton(ZrHeadBtn, false);
    HeadAlertButton(ZrFrameBtn, false);
    // The tab listeners are already in place when the first tab is switched on. ShowTabPage is
    // still called directly, so the pages are set even if that toggle was on already and reports
    // no change, or is missing.
    if (!PlayerSettingToggleList.empty() && PlayerSettingToggleList.front()) PlayerSettingToggleList.front()->set_is_on(true);
    ShowTabPage();
}

// Shows the page of the first toggle that is on and hides the other. With the head tab off and the
// frame tab on, shown becomes 1, so page 0 is hidden and page 1 shown. With no toggle on it stays
// -1, which matches no index, and both pages are hidden.
void SettingChangeHeadAlertCtrl::ShowTabPage() {
    int shown = -1;
    for (size_t i = 0; i < PlayerSettingToggleList.size(); ++i)
        if (PlayerSettingToggleList[i] && PlayerSettingToggleList[i]->is_on()) {
            shown = static_cast<int>(i);
            break;
        }
    for (size_t i = 0; i < PlayerSettingPannlesList.size(); ++i)
        if (PlayerSettingPannlesList[i]) PlayerSettingPannlesList[i]->set_active(static_cast<int>(i) == shown);
}

// Nothing is sent here; the pick only changes the preview. With face A in use, picking B enables
// the confirm button and going back to A disables it again.
void SettingChangeHeadAlertCtrl::OnChoseClickHead(const std::string& face) {
    SelectedHeadFaceIconStr = face;
    HeadAlertButton(ZrHeadBtn, face != UsingHeadFaceIconStr);
    if (playerHeadCtrl && !IsNone(playerHeadCtrl)) playerHeadCtrl->RefreshPlayerFaceIcon(face);
}

void SettingChangeHeadAlertCtrl::OnChoseClickFrame(int id) {
    SelectedFrameIconId = id;
    HeadAlertButton(ZrFrameBtn, id != UsingFrameIconId);
    if (playerHeadCtrl && !IsNone(playerHeadCtrl)) playerHeadCtrl->RefreshFrameIcon(id);
}

void SettingChangeHeadAlertCtrl::OnClickHeadOk() {
    if (SelectedHeadFaceIconStr == UsingHeadFaceIconStr) return;
    const std::string previous = UsingHeadFaceIconStr, face = SelectedHeadFaceIconStr;
    // Using moves forward before the reply, so a second click on the same selection stops at the
    // check above and sends no second request. Picks made while waiting are compared with the new
    // value too. The copy in previous is what the error path needs to go back.
    UsingHeadFaceIconStr = face;
    HeadAlertButton(ZrHeadBtn, false);
    const auto weak = Self();
    SendChange(
        kHeadCmd, eng::Json{{"newFaceId", face}},
        [weak, face] {
            if (auto self = weak.lock(); self && !IsNone(self) && self->RefreshHeadImg) self->RefreshHeadImg(face);
        },
        [weak, previous] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            self->UsingHeadFaceIconStr = previous;
            HeadAlertButton(self->ZrHeadBtn, self->SelectedHeadFaceIconStr != previous);
        });
}

// Works as OnClickHeadOk does, on the frame's own pair of values, so a head change still waiting
// for its reply is not touched.
void SettingChangeHeadAlertCtrl::OnClickFrameOk() {
    if (SelectedFrameIconId == UsingFrameIconId) return;
    const int previous = UsingFrameIconId, frame = SelectedFrameIconId;
    UsingFrameIconId = frame;
    HeadAlertButton(ZrFrameBtn, false);
    const auto weak = Self();
    SendChange(
        kFrameCmd, eng::Json{{"newFrameId", frame}},
        [weak, frame] {
            if (auto self = weak.lock(); self && !IsNone(self) && self->RefreshFrameImg) self->RefreshFrameImg(frame);
        },
        [weak, previous] {
            // The button is set from the selection at the time of the error, not at the click.
            // With frame 1 in use and 3 confirmed, an error sets Using back to 1; if 3 is still
            // selected the button is enabled for another try, but if the player has gone back to 1
            // it stays disabled.
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            self->UsingFrameIconId = previous;
            HeadAlertButton(self->ZrFrameBtn, self->SelectedFrameIconId != previous);
        });
}

// Two requests in a chain: the change itself, then a reload of the player data, and onDone runs
// only after both succeed. Only an error of the first calls restore. When the reload fails the
// server has already answered the change, so Using keeps the new value and the error is just
// logged.
void SettingChangeHeadAlertCtrl::SendChange(const char* cmd, const eng::Json& args, std::function<void()> onDone,
                                            std::function<void()> restore) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    // Copied into a string that the error callback owns, since that callback runs after this
    // function has returned.
    const std::string command = cmd;
    rpc->RpcWait(
        cmd, args, ZRCallBackobject([weak, onDone](const eng::Json&) {
            if (auto self = weak.lock(); !self || IsNone(self)) return;
            Player::LocalPlayer().UpdatePlayerData(
                [weak, onDone] {
                    auto self = weak.lock();
                    if (!self || IsNone(self)) return;
                    onDone();
                    if (auto banner = HeadBannerCtrl::inst()) banner->UpdatePlayerInfoUI();
                    AlertManager::ShowMini(self->LANG(kHeadChanged), kHeadToastSeconds);
                },
                [](const std::string& error) { eng::log::error("head change: player data: " + error); });
        }),
        ZRCallBackString([restore, command](const std::string& error) {
            eng::log::error(command + ": " + error);
            restore();
        }));
}
