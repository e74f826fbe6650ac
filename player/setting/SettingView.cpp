/*
 * Drives the player's settings page: profile, resource row, system switches, service buttons and
 * the dialogs they open. OnEnter creates the wrapper first, because the binding and refresh steps
 * reach their widgets through it. InitPersonalInfo fills the profile from the player record and
 * passes on to ShowProfileModels and Show3DModel; the model and signature dialogs receive
 * callbackRefresh, which runs it again. Button handlers and network replies hold a weak pointer
 * from Self and check it before touching the view, since they may run after the page is gone.
 * OnExit undoes the entry by removing the listeners and letting go of the dialogs.
 */
#include "player/setting/SettingView.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/state/HotAppState.h"
#include "app/state/LoginHooks.h"
#include "cards/CardHeroModel.h"
#include "cards/CardInfo.h"
#include "battle/units/ArmyServiceLocator.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/ModelViewers.h"
#include "data/GameSettingHelper.h"
#include "data/ZRResourcesHelper.h"
#include "engine/app_control.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/TransformHelper.h"
#include "modes/adventure/AdventureView.h"
#include "modes/collection/museum/MuseumModule.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "player/ResCostItem.h"
#include "player/ResourceData.h"
#include "player/ResourceModule.h"
#include "player/setting/SettingChangeNameAlertCtrl.h"
#include "player/setting/SettingChangeSignatureDialog.h"
#include "player/setting/SettingModelDialogs.h"
#include "presentation/audio/AudioManager.h"
#include "services/notice/RollNoticeCtrl.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TilemapDialog.h"
#include "tools/dev/GMDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/InputBoxes.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"

namespace {
// Text ids to be looked up through LANG, not the texts themselves.
constexpr int kSettingRedeemHint = 1054, kSettingRedeemNoData = 1055, kSettingNotOpen = 1063, kSettingRenamed = 1074, kSettingMapIdNotNumber = 1078;
constexpr int kSettingEmptySignature = 1079, kSettingRedeemAwardTitle = 1062;
// "cdkeyState" -1, 2..6 and their toasts.
constexpr std::pair<int, int> kSettingRedeemStates[] = {{-1, 1056}, {2, 1057}, {3, 1058}, {4, 1059}, {5, 1060}, {6, 1061}};
constexpr eng::Vec2 kSettingHeroModelSize{500, 500}, kSettingPetSize{320, 320};

void SettingToast(const std::string& text) { AlertManager::ShowMini(text, SettingView::kToastSeconds); }

// Both checks matter: lock() gives null once the object has no owner, while IsNone turns away one
// that still has owners but no longer counts as present. Either way the call does nothing.
void SettingSetLabel(const Hot<UILabel>& label, const std::string& text) {
    if (auto l = label.lock(); l && !IsNone(l)) l->set_content(text);
}

void SettingShowButton(const Hot<UIButton>& button, bool shown) {
    if (auto b = button.lock(); b && !IsNone(b)) b->gameObject->set_active(shown);
}

// A whole number of a reply or a typed text; none for anything else.
std::optional<int> SettingIntOf(const eng::Json& value) {
    // The integer 12 and, through parse_int32, the text "12" both give 12. A fraction such as 1.5,
    // a null or an object matches neither branch, and a parse that throws is swallowed, so callers
    // have a single failure case to test.
    try {
        if (value.is_number_integer()) return value.get<int>();
        if (value.is_string()) return eng::cs::parse_int32(value.get<std::string>());
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The template under `parent` at `size`, its children gone first.
void SettingReplaceModel(const eng::Ref<eng::SceneObject>& parent, const std::optional<std::string>& path, eng::Vec2 size) {
    if (!parent) return;
    TransformHelper::DestroyAllChildren(parent->transform(), true);
    // Without a path the old model is still taken down, so callers pass nullopt to empty the slot.
    if (!path) return;
    eng::Ref<eng::SceneObject> go;
    try {
        // A template that cannot be created is logged and leaves the slot empty, so that one bad
        // model path does not break off the rest of the profile refresh.
        go = UIUtils::CreateGameObject(&parent->transform(), *path);
    } catch (const eng::Exception& e) {
        eng::log::warning("SettingView: no model " + *path + ": " + e.full_text());
    }
    if (!go) return;
    // Only an object with a layout rect can take the size; others keep the one from their
    // template.
    if (auto* rect = eng::LayoutRect::of(*go)) rect->set_size_delta(size);
}
}  // namespace

void SettingView::RegisterMembers(eng::rt::ClassBuilder<SettingView>& c) {
    c.static_field("Command", &SettingView::Command);
}

// Feeds both the resource row and the head banner update, so a change here reaches both. The list
// is built on the first call and the reference stays valid afterwards.
const std::vector<std::vector<int>>& SettingView::ResPairs() {
    static const std::vector<std::vector<int>> pairs = {{5, 1}, {5, 9}, {5, 3}, {5, 109}, {5, 2}, {9, 201}};
    return pairs;
}

// Works only once a shared_ptr owns the view, so not from its constructor. Callbacks capture the
// weak result, which keeps a pending reply or an open dialog from holding the view alive.
std::weak_ptr<SettingView> SettingView::Self() { return std::static_pointer_cast<SettingView>(shared_from_this()); }

// Cuts at the first '@': "abc@7" gives "abc", a text without '@' comes back whole, and one that
// starts with '@' gives an empty text.
std::string SettingView::BeforeAt(const std::string& text) {
    const size_t at = text.find('@');
    return at == std::string::npos ? text : text.substr(0, at);
}

// Adds up the need of the levels already passed; the current level is left out. With needs of 100,
// 200 and 300 for levels 1 to 3, level 3 gives 300. Row order does not matter and null rows are
// skipped.
int64_t SettingView::ExpBelowLevel(const std::vector<std::shared_ptr<const config_t_player_level>>& rows, int level) {
    int64_t total = 0;
    for (const auto& row : rows)
        if (row && row->player_level < level) total += row->next_exp;
    return total;
}

// The share of the current level already earned: 50 of 200 gives 0.25. A level that needs nothing
// counts as full, which also keeps the division away from zero.
float SettingView::ExpFill(int64_t exp, int64_t next) {
    if (next <= 0) return 1.0f;
    return static_cast<float>(static_cast<double>(exp) / static_cast<double>(next));
}

// ---------------------------------------------------------------- entry and exit

void SettingView::OnEnter(Done callback) {
    if (gameObject) wrapper = UIWrapper::UIWrapper_SettingView::CreateWrapper(&gameObject->transform());
    if (!wrapper) {
        eng::log::error("SettingView: no template " + std::string(UIWrapper::UIWrapper_SettingView::PATH));
        // The callback is run on this failure path too, so a caller waiting for the entry to
        // finish is not left hanging.
        if (callback) callback();
        return;
    }
    // The three Bind steps use the wrapper without testing it, so they must stay below the check
    // above.
    BindSections();
    BindButtons();
    BindSwitches();
    CreateDialogs();
    // One condition governs the debug button, the GM dialog and the map jump controls. BindButtons
    // tests it as well, so the controls shown here are the ones that get handlers.
    if (LoginHooks::inst().needShowGMView()) {
        SettingShowButton(wrapper->DebugOptionBtn, true);
        GMDialog = UIDialog::CreateDialog<::GMDialog>();
        if (GMDialog) {
            GMDialog->Show();
            GMDialog->gameObject->transform().set_parent(&gameObject->transform(), false);
        }
        UIUtils::SetShown(wrapper->GO_map, true);
    } else {
        SettingShowButton(wrapper->DebugOptionBtn, false);
        UIUtils::SetShown(wrapper->GO_map, false);
    }
    const auto weak = Self();
    // Handed to the model and signature dialogs to redraw the page after a change. It leaves the
    // resource row alone; RefreshPlayerNickName renews that one itself.
    callbackRefresh = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) {
            self->InitPersonalInfo();
            self->CheckRedPointState();
        }
    };
    InitPersonalInfo();
    RefreshResPart();
    CheckRedPointState();
    if (callback) callback();
}

void SettingView::OnShown() {
    // The head manager is asked for only while a banner exists; without one the page simply opens
    // with no shared head frame or title.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
}

void SettingView::OnExit(Done callback) {
    // Listeners go first, so no widget can call into a dialog that is being disposed below.
    ClearListeners();
    // A generic lambda, because the dialog members have different types. The member is reset even
    // when Dispose was skipped for an object no longer present.
    auto dispose = [](auto& dialog) {
        if (dialog && !IsNone(dialog)) dialog->Dispose();
        dialog.reset();
    };
    dispose(SettingChangeModelDialog);
    dispose(SettingModelScoreDialog);
    dispose(SettingChoseModelDialog);
    dispose(SettingModelScoreUpDialog);
    dispose(SettingChangeSignatureDialog);
    dispose(guestBindDialog);
    GMDialog.reset();
    if (callback) callback();
}

void SettingView::ClearListeners() {
    if (!wrapper) return;
    for (const auto* toggle :
         {&wrapper->Toggle_PersonalInfoToggle, &wrapper->Toggle_systemSettingToggle, &wrapper->Toggle_serverCenerToggle})
        if (*toggle) (*toggle)->on_value_changed.remove_all_listeners();
    // Names the buttons whether or not BindButtons wired them, so the conditions there need not be
    // repeated. A newly bound button has to be added here too.
    for (const auto* button :
         {&wrapper->ChangeModelBtn, &wrapper->ChangNameBtn, &wrapper->ChangeSignatureBtn, &wrapper->ServerBtn,
          &wrapper->PrivacyBtn, &wrapper->HelpBtn, &wrapper->GuestBindBtn, &wrapper->FeedBackBtn,
          &wrapper->RedeemCodeBtn, &wrapper->UserCenterBtn, &wrapper->ReLogonBtn, &wrapper->DebugOptionBtn,
          &wrapper->jumpToMap})
        if (auto b = button->lock(); b && !IsNone(b)) b->onClick().remove_all_listeners();
    for (const auto* sw : {&wrapper->Switch_Music, &wrapper->Switch_Sound, &wrapper->Switch_Shadow,
                           &wrapper->Switch_Effect, &wrapper->Switch_AntiAliasing})
        if (*sw) (*sw)->OnSwitchChange().remove_all_listeners();
}

void SettingView::BindSections() {
    const std::pair<const eng::Ref<eng::Toggle>*, const eng::Ref<eng::SceneObject>*> sections[] = {
        {&wrapper->Toggle_PersonalInfoToggle, &wrapper->GO_PersonalInfo},
        {&wrapper->Toggle_systemSettingToggle, &wrapper->GO_systemSetting},
        {&wrapper->Toggle_serverCenerToggle, &wrapper->GO_serverCener}};
    for (const auto& [toggle, section] : sections) {
        if (!*toggle) continue;
        // The listener captures its own copy of this reference, so it does not point into the
        // wrapper or depend on the view.
        eng::Ref<eng::SceneObject> go = *section;
        // The listener reports only later changes, so the section must be matched to the toggle's
        // present state once by hand.
        UIUtils::SetShown(go, (*toggle)->is_on());
        (*toggle)->on_value_changed.add_listener([go](bool on) { UIUtils::SetShown(go, on); });
    }
    // Hides the toggle itself, which leaves the player no way to switch to that section.
    if (HotAppState::IsIOSVerify() && wrapper->Toggle_serverCenerToggle)
        wrapper->Toggle_serverCenerToggle->owner().set_active(false);
}

void SettingView::BindButtons() {
    const auto weak = Self();
    // One helper for the handlers that take no argument. Clearing before adding means that binding
    // twice still leaves a single call per click, and a missing button is passed over.
    auto bind = [&weak](const Hot<UIButton>& button, void (SettingView::*handler)()) {
        auto b = button.lock();
        if (!b || IsNone(b)) return;
        b->onClick().remove_all_listeners();
        b->onClick().add_listener([weak, handler] {
            if (auto self = weak.lock(); self && !IsNone(self)) ((*self).*handler)();
        });
    };
    bind(wrapper->ChangeModelBtn, &SettingView::ChangeModel);
    bind(wrapper->ChangNameBtn, &SettingView::ChangeName);
    bind(wrapper->ChangeSignatureBtn, &SettingView::ChangeSignature);
    bind(wrapper->ServerBtn, &SettingView::OnBtnClickServer);
    bind(wrapper->PrivacyBtn, &SettingView::OnBtnClickPrivacy);
    bind(wrapper->HelpBtn, &SettingView::OnBtnClickHelp);
    bind(wrapper->FeedBackBtn, &SettingView::OnBtnClickFeedBack);
    bind(wrapper->ReLogonBtn, &SettingView::OnBtnClickedLogout);
    // During iOS verification the redeem button is hidden and gets no handler.
    if (HotAppState::IsIOSVerify()) SettingShowButton(wrapper->RedeemCodeBtn, false);
    else bind(wrapper->RedeemCodeBtn, &SettingView::OnBtnClickCode);
    // Offered only while the account is unbound; the callback given out in OnGuestBind hides the
    // button again.
    if (!LoginHooks::inst().isBind()) {
        SettingShowButton(wrapper->GuestBindBtn, true);
        bind(wrapper->GuestBindBtn, &SettingView::OnGuestBind);
    }
    const bool tarnik = LoginHooks::inst().isTarnik();
    SettingShowButton(wrapper->UserCenterBtn, tarnik);
    if (tarnik) bind(wrapper->UserCenterBtn, &SettingView::OnBtnClickUserCenter);
    if (LoginHooks::inst().needShowGMView()) {
        bind(wrapper->DebugOptionBtn, &SettingView::OnClickDebugOption);
        bind(wrapper->jumpToMap, &SettingView::OnClickGoMap);
    }
}

void SettingView::BindSwitches() {
    const auto weak = Self();
    // Each starts from its stored value, set without raising its handler.
    auto bind = [&weak](const eng::Ref<SwitchController>& sw, bool stored, void (SettingView::*handler)(bool)) {
        if (!sw) return;
        sw->set_IsON(stored);
        sw->OnSwitchChange().remove_all_listeners();
        sw->OnSwitchChange().add_listener([weak, handler](bool on) {
            if (auto self = weak.lock(); self && !IsNone(self)) ((*self).*handler)(on);
        });
    };
    // Each getter here belongs with the setter called in the handler on the same line. If the two
    // stop matching, the switch shows one setting and changes another.
    bind(wrapper->Switch_Music, AudioManager::enableBGM(), &SettingView::OnSwitchMusic);
    bind(wrapper->Switch_Sound, AudioManager::enableEffect(), &SettingView::OnSwitchSound);
    bind(wrapper->Switch_Shadow, GameSettingHelper::IsRealtimeShadow(), &SettingView::OnSwitchShadow);
    bind(wrapper->Switch_Effect, GameSettingHelper::NeedShowEffect(), &SettingView::OnSwitchEffect);
    bind(wrapper->Switch_AntiAliasing, GameSettingHelper::EnableAntiAliasing(), &SettingView::OnSwitchAntiAliasing);
}

void SettingView::CreateDialogs() {
    // The members bear the names of their classes, so the leading :: is needed to reach the type.
    // The dialogs are made once per entry and reused for each opening until OnExit.
    SettingChangeModelDialog = UIDialog::CreateDialog<::SettingChangeModelDialog>();
    SettingModelScoreDialog = UIDialog::CreateDialog<::SettingModelScoreDialog>();
    SettingChoseModelDialog = UIDialog::CreateDialog<::SettingChoseModelDialog>();
    SettingModelScoreUpDialog = UIDialog::CreateDialog<::SettingModelScoreUpDialog>();
    SettingChangeSignatureDialog = UIDialog::CreateDialog<::SettingChangeSignatureDialog>();
    // The guest binding belongs to the login; its class is found by name.
    if (const eng::rt::TypeInfo* type = eng::rt::Registry::get().find_derived("GuestBindDialog", UIDialog::StaticClass()))
        guestBindDialog = UIDialog::CreateDialog(*type);
    // A missing dialog is not fatal: the page still opens, and OnGuestBind returns early on null.
    if (!guestBindDialog) eng::log::error("SettingView: no GuestBindDialog class");
}

// ---------------------------------------------------------------- profile

void SettingView::InitPersonalInfo() {
    if (!wrapper) return;
    auto players = Modules::Get<PlayerModule>();
    std::shared_ptr<PlayerData> data = players ? players->GetModel() : nullptr;
    if (!data) {
        eng::log::warning("SettingView: no player record; the profile stays empty");
        return;
    }
    SettingSetLabel(wrapper->Level, std::to_string(data->player_level));
    SettingSetLabel(wrapper->TopFightingValue, std::to_string(data->total_fighting));
    // The id and nickname are cut at '@' for display only; the record keeps the full text.
    SettingSetLabel(wrapper->IDvalue, BeforeAt(data->uid));
    SettingSetLabel(wrapper->Name, BeforeAt(data->player_nickname));
    SettingSetLabel(wrapper->SignatureText, data->signature.empty() ? LANG(kSettingEmptySignature) : data->signature);

    auto unlocks = players->cache_t_hero_unlock();
    // The role row may be missing. The head picture is then cleared and the hero model slot
    // emptied, while the other parts of the profile are still filled.
    auto role = unlocks ? unlocks->Get(data->role_id) : nullptr;
    if (!role) eng::log::warning("SettingView: t_hero_unlock has no role " + data->role_id);
    if (wrapper->RawImage_Head) {
        if (role) ZRResourcesHelper::LoadTextureToRawImage(wrapper->RawImage_Head.get(), "CardHead/" + role->head + ".png");
        else wrapper->RawImage_Head->texture = {};
    }
    if (wrapper->Image_Frame) {
        auto frames = players->cache_t_headFrame();
        auto frame = frames ? frames->Get(std::to_string(data->frame_id)) : nullptr;
        if (frame) ZRResourcesHelper::LoadSpriteToImage(wrapper->Image_Frame.get(), "SettingRole", frame->image);
        else eng::log::warning("SettingView: t_HeadFrame has no frame " + std::to_string(data->frame_id));
    }

    // Experience: what was earned past the levels below, against this level's need.
    auto resources = Modules::ResourceModule();
    // Read as a running total that includes the levels already passed, which is why their needs
    // are subtracted below.
    auto exp = resources ? resources->Find([](const ResourceModel& r) { return r.r_type == 5 && r.r_id == 4; }) : nullptr;
    auto levels = players->cache__t_player_level();
    auto level = levels ? levels->Get(std::to_string(data->player_level)) : nullptr;
    if (!exp || !level) {
        eng::log::warning("SettingView: no experience resource or t_player_level row for level " +
                          std::to_string(data->player_level));
    } else {
        // With a total of 450, needs of 100 and 200 for levels 1 and 2 and 300 for level 3, a
        // level 3 player has earned 450 - 300 = 150. The label reads "150/300" and the slider
        // stands at 0.5. The level row found above proves that levels is not null.
        const int64_t earned = exp->r_num - ExpBelowLevel(*levels->GetAll(), data->player_level);
        SettingSetLabel(wrapper->Exp, std::to_string(earned) + "/" + std::to_string(level->next_exp));
        if (wrapper->Slider_Exp) wrapper->Slider_Exp->set_value(ExpFill(earned, level->next_exp));
    }

    SettingReplaceModel(wrapper->GO_HeroModel, role ? std::optional(kHeroModelRoot + role->model) : std::nullopt,
                 kSettingHeroModelSize);
    // Called even without a role row, because the 3D model is looked up separately, as a card.
    ShowProfileModels(data->role_id, data->petId);
}

void SettingView::ShowProfileModels(const std::string& roleId, const std::string& petId) {
    auto museum = Modules::MuseumModule();
    // An empty pet id means no pet and is not worth a warning; an id the museum does not know is.
    // In both cases the old pet is still removed.
    auto animal = museum && !petId.empty() ? museum->GetAnimal(petId) : nullptr;
    if (!animal && !petId.empty()) eng::log::warning("SettingView: pet " + petId + " is no museum animal");
    SettingReplaceModel(wrapper->GO_PetModel, animal ? std::optional(kPetRoot + animal->animalFrames) : std::nullopt, kSettingPetSize);
    Show3DModel(roleId);
}

void SettingView::Show3DModel(const std::string& roleId) {
    // The running render is stopped before its model and scene objects are taken away, so it
    // cannot go on with them and two renders never share the holder.
    StopCoroutine(modelRoutine);
    modelRoutine = {};
    playerheroModel.reset();
    if (wrapper->GO_PlayerModel) TransformHelper::DestroyAllChildren(wrapper->GO_PlayerModel->transform(), true);
    // The drag control was set up with a locator found among the children destroyed above, so it
    // has to let go of it.
    if (auto drag = wrapper->dragCtrl.lock(); drag && !IsNone(drag)) drag->Clear();
    // The role id doubles as a card id: "101" becomes card 101. The card must also exist as a
    // CardInfo; otherwise the method returns with the slot already cleared.
    std::optional<int> cardId = SettingIntOf(eng::Json(roleId));
    auto resources = Modules::ResourceModule();
    if (!cardId || !resources ||
        !std::dynamic_pointer_cast<const CardInfo>(resources->Get(static_cast<int>(ResourceType::CARD), *cardId))) {
        eng::log::warning("SettingView: role " + roleId + " names no hero card; no 3D model");
        return;
    }
    playerheroModel = std::make_shared<CardHeroModel>(*cardId, "", false);
    if (wrapper->GO_PlayerModel) modelRoutine = StartCoroutine(Render3DModel());
}

eng::Routine SettingView::Render3DModel() {
    // Show3DModel must have set playerheroModel before starting this routine; with any of the
    // three missing, it ends at once.
    if (!wrapper || !wrapper->GO_PlayerModel || !playerheroModel) co_return;
    eng::SceneObject& holder = *wrapper->GO_PlayerModel;
    const auto weak = Self();
    auto capture = CardModelPictureCaptureCtrl::ShowSingle(
        &holder.transform(), playerheroModel,
        [weak](const CardModelPictureCaptureCtrl::Pictures& pictures) {
            auto self = weak.lock();
            // The pictures may arrive after the page has closed, so the view, its wrapper and the
            // target image are all tested again.
            if (!self || IsNone(self) || !self->wrapper || !self->wrapper->RawImage_heroModel) return;
            // There is one image on the page, so with several pictures each replaces the one
            // before. The native size is set after the texture because it is taken from it.
            for (const auto& [key, texture] : pictures) {
                self->wrapper->RawImage_heroModel->texture = eng::Ref<eng::Texture>(texture.get());
                self->wrapper->RawImage_heroModel->set_native_size();
            }
        },
        Player::LocalPlayer().PlayerID(), kCaptureSize);
    if (capture && capture->CaptureCamera) capture->CaptureCamera->owner().transform().set_local_position(kCaptureCameraPos);
    // The locator can be found only after ShowSingle has put the model under the holder, so this
    // lookup must follow it. Without a locator the drag control stays unset.
    auto locator = HotGameObjectExt::GetHotComponentInChildren<BattleLogic::ArmyServiceLocator>(holder, true);
    if (auto drag = wrapper->dragCtrl.lock(); locator && drag && !IsNone(drag))
        drag->Init(locator, BattleLogic::AnimAction::Birth);
    // Nothing follows the wait. It just keeps the routine running a little longer, and Show3DModel
    // can still stop it during that time.
    co_await eng::wait_seconds(kModelWaitSeconds);
}

void SettingView::RefreshResPart() {
    if (!wrapper || !wrapper->GO_res) return;
    // The old items are removed before the request, so the row stays empty until the list arrives.
    TransformHelper::DestroyAllChildren(wrapper->GO_res->transform(), true);
    const auto weak = Self();
    UtilResManager::GetMyRes(
        ResPairs(),
        [weak](const std::vector<std::shared_ptr<ResourceData>>& list) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->wrapper || !self->wrapper->GO_res) return;
            for (const auto& res : list) {
                if (!res) continue;
                // ResCostItem takes award data, so each resource is copied into that form first.
                AwardData award;
                award.ResType = static_cast<ResourceType>(res->type());
                award.ResId = res->id();
                award.ResName = res->name();
                award.Rarity = res->rarity();
                award.Count = res->num();
                award.ImgPath = res->img();
                auto item = ResCostItem::Show(&self->wrapper->GO_res->transform(), award, false, true, true, true);
                // Replaces the item's count text with the form made by ConvertResNumToString; the
                // award itself keeps the plain number.
                if (item) item->JustShowInputCouny(LogicUtils::ConvertResNumToString(res->num()));
            }
        },
        [](const std::string& error) { eng::log::error("SettingView: resource row: " + error); }, true);
}

void SettingView::CheckRedPointState() {
    if (wrapper) UIUtils::SetShown(wrapper->GO_RedPoint, RedDotManager::changeModel().flag());
}

void SettingView::RefreshPlayerNickName(const std::string& newName) {
    if (auto banner = HeadBannerCtrl::inst()) banner->UpdateHeadBannerData(ResPairs());
    const auto weak = Self();
    // The steps in the success callback wait for the new player record because the map label reads
    // the nickname back from it. The label on this page uses the name passed in.
    Player::LocalPlayer().UpdatePlayerData(
        [weak, newName] {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (auto banner = HeadBannerCtrl::inst()) banner->UpdatePlayerInfoUI();
            SettingToast(self->LANG(kSettingRenamed));
            if (auto map = Dialogs::TilemapDialog(); map && !IsNone(map) && map->LocalPlayerCtrl)
                map->LocalPlayerCtrl->RefreshName(Player::LocalPlayer().PlayerNickname());
            if (self->wrapper) SettingSetLabel(self->wrapper->Name, newName);
        },
        [](const std::string& error) { eng::log::error("SettingView: player data: " + error); });
    // Runs straight away, without waiting for the player data reply.
    RefreshResPart();
}

// ---------------------------------------------------------------- buttons

void SettingView::ChangeModel() {
    if (!SettingChangeModelDialog) return;
    // The dialog gets the refresh boxed as its single argument, so callbackRefresh has to be set
    // by OnEnter before this button can be used.
    const eng::rt::Args args{BoxAction(callbackRefresh)};
    UIUtils::ShowBlur2(SettingChangeModelDialog, &args);
}

void SettingView::ChangeName() {
    auto dialog = SettingChangeNameAlertCtrl::Show();
    if (!dialog) return;
    const auto weak = Self();
    // Uses its own callback instead of callbackRefresh, because a rename must also reach the
    // banner and the map, and the handler needs the new name.
    dialog->SetRefreshNickNameCallBackVoid([weak](const std::string& name) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->RefreshPlayerNickName(name);
    });
}

void SettingView::ChangeSignature() {
    if (!SettingChangeSignatureDialog) return;
    const eng::rt::Args args{BoxAction(callbackRefresh)};
    UIUtils::ShowBlur(SettingChangeSignatureDialog, &args);
}

void SettingView::OnBtnClickedLogout() {
    LoginHooks::inst().logOut3rd();
    if (auto notice = RollNoticeCtrl::Instance()) notice->onLogonOut = true;
}

void SettingView::OnBtnClickCode() {
    auto box = InputBoxCtrl::GetInstance();
    if (!box) return;
    const auto weak = Self();
    // Init supplies the hint and the callback afresh for each opening of the box.
    box->Init(LANG(kSettingRedeemHint), "", false, ZRCallBackString([weak](const std::string& code) {
                  if (auto self = weak.lock(); self && !IsNone(self)) self->OnGetRedeemCodeAward(code);
              }));
}

void SettingView::OnGetRedeemCodeAward(const std::string& cdkeyCode) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    const auto weak = Self();
    // The failure callback captures nothing and shows a fixed text, so it works even after the
    // view is gone. The success callback needs the view for LANG and the award dialog.
    rpc->RpcWait(
        kRedeemCmd, eng::Json{{"cdkeyCode", cdkeyCode}},
        ZRCallBackobject([weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // A null reply and an empty object are treated alike, as no data.
            if (reply.is_null() || (reply.is_object() && reply.empty())) {
                SettingToast(self->LANG(kSettingRedeemNoData));
                return;
            }
            const std::optional<int> state =
                reply.is_object() && reply.contains("cdkeyState") ? SettingIntOf(reply["cdkeyState"]) : std::nullopt;
            // State 3, for example, shows text 1058 and stops. A missing or unreadable state
            // equals none of the entries, and neither does a number outside the table such as 1,
            // so those replies go on to the award.
            for (const auto& [code, text] : kSettingRedeemStates)
                if (state == code) {
                    SettingToast(self->LANG(text));
                    return;
                }
            AwardData::List list;
            self->showAward(list, reply);
        }),
        ZRCallBackString([](const std::string&) { SettingToast(kRedeemNetError); }));
}

// Reads the "addResource" part of "awardRes". A reply without that object, or with an empty list,
// ends quietly with no dialog.
void SettingView::showAward(AwardData::List& list, const eng::Json& reply) {
    const eng::Json* res = reply.is_object() && reply.contains("awardRes") ? &reply["awardRes"] : nullptr;
    if (!res || !res->is_object()) return;
    list = AwardData::Parse(*res, "addResource");
    if (list.empty()) return;
    AwardReceiveDialog::Show(LANG(kSettingRedeemAwardTitle), list, false);
}

void SettingView::OnGuestBind() {
    if (!guestBindDialog) return;
    const auto weak = Self();
    // Lets the dialog hide the bind button, provided the view and its wrapper still exist by then.
    const eng::rt::Args args{BoxAction(ZRCallBackVoid([weak] {
        if (auto self = weak.lock(); self && !IsNone(self) && self->wrapper) SettingShowButton(self->wrapper->GuestBindBtn, false);
    }))};
    UIUtils::ShowBlur(guestBindDialog, &args);
}

void SettingView::OnBtnClickUserCenter() {
    // Tests the same condition that BindButtons used to show the button, so a direct call is
    // covered as well.
    if (LoginHooks::inst().isTarnik()) LoginHooks::inst().showUserCenter();
}

void SettingView::OnBtnClickServer() { SettingToast(LANG(kSettingNotOpen)); }
void SettingView::OnBtnClickPrivacy() { SettingToast(LANG(kSettingNotOpen)); }
void SettingView::OnBtnClickHelp() { SettingToast(LANG(kSettingNotOpen)); }
void SettingView::OnBtnClickFeedBack() { SettingToast(LANG(kSettingNotOpen)); }
void SettingView::OnBtnClickLanguage() { SettingToast(LANG(kSettingNotOpen)); }

void SettingView::OnClickDebugOption() {
    eng::log::info("SettingView: DebugOptionDialogCtrl.Show");
    // An optional hook: while it is not set, a click leaves only the log line.
    if (showDebugOptions) showDebugOptions();
}

void SettingView::OnClickGoMap() {
    const std::string text = wrapper && wrapper->InputField_mapid ? wrapper->InputField_mapid->text() : "";
    // The typed text is wrapped as a JSON string so that SettingIntOf takes its text branch: "12"
    // gives map 12, and a text that does not parse leads to the toast.
    const std::optional<int> mapId = SettingIntOf(eng::Json(text));
    if (!mapId) {
        SettingToast(LANG(kSettingMapIdNotNumber));
        return;
    }
    // If the adventure view is already on screen, the map is changed in place, with the open
    // tilemap dialog hidden first. From elsewhere the view is opened with the map id in its
    // arguments.
    if (auto adventure = std::dynamic_pointer_cast<AdventureView>(UIRoot::current())) {
        if (auto map = Dialogs::TilemapDialog(); map && !IsNone(map)) map->Hide();
        adventure->ShowAdventureMap(*mapId, "", {});
        return;
    }
    UIRoot::Forward(AdventureView::Command, eng::Json{{"isFromBattle", false}, {"mapId", *mapId}});
}

// ---------------------------------------------------------------- switches

void SettingView::OnSwitchMusic(bool on) { AudioManager::set_enableBGM(on); }
void SettingView::OnSwitchSound(bool on) { AudioManager::set_enableEffect(on); }
void SettingView::OnSwitchShadow(bool on) { GameSettingHelper::SetIsRealtimeShadow(on); }
void SettingView::OnSwitchEffect(bool on) { GameSettingHelper::SetNeedShowEffect(on); }
void SettingView::OnSwitchAntiAliasing(bool on) {
    // Two steps are needed: the first stores the choice that BindSwitches reads at the next
    // opening, the second passes the level to the engine, where 0 turns it off.
    GameSettingHelper::SetEnableAntiAliasing(on);
    eng::app::set_anti_aliasing(on ? kAntiAliasingOn : 0);
}
