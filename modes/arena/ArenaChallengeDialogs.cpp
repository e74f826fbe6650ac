/*
 * Runs the arena dialogs that show a player's deck: the challenge of an opponent, the choice of
 * the local player's attack and defence decks, the defence preview, and a hero picture toggle. The
 * first two receive their player record as a UI parameter, bind their widgets in OnInit, and
 * dispose themselves when hidden. Opponents' decks are fetched asynchronously, whereas own decks
 * come from the card group manager. A hero picture that is not ready at once is awaited through a
 * listener on the arena module, which has to be removed before the dialog goes.
 */
#include "modes/arena/ArenaChallengeDialogs.h"

#include "cards/CardGroupHelper.h"
#include "cards/CardGroupManager.h"
#include "cards/CardHeroModel.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/arena/ArenaModule.h"
#include "modes/arena/ArenaUi.h"
#include "player/PlayerModule.h"
#include "player/ResUtils.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/UIButton.h"

namespace arena_ui {

// Packs the record as the single argument at position 0, which the dialogs mark as
// `arenaPlayerData`. A null record still yields one argument, an empty Any, so the position stays
// filled.
eng::rt::Args PlayerArgs(const std::shared_ptr<ArenaPlayerData>& player) {
    return eng::rt::Args{player ? eng::rt::Any::boxed(player, eng::rt::type_of<ArenaPlayerData>()) : eng::rt::Any()};
}

}  // namespace arena_ui

namespace {

// The local deck of `num`; none, logged, for a number the player does not hold.
std::shared_ptr<CardGroupModel> ArenaOwnDeck(int num) {
    std::shared_ptr<CardGroupModel> deck;
    if (CardGroupManager::inst().dicGroups().TryGetValue(num, deck)) return deck;
    eng::log::error("arena: the player holds no deck " + std::to_string(num));
    return nullptr;
}

// The listener holds the dialog weakly, because a strong pointer would let the button keep its own
// dialog alive. Callers name Dialog explicitly: a lambda converts to std::function, but the
// template argument cannot be deduced from it.
template <class Dialog>
void ArenaWireButton(const Hot<UIButton>& button, const std::shared_ptr<Dialog>& dialog, std::function<void(Dialog&)> act) {
    if (button == nullptr) return;
    std::weak_ptr<Dialog> weak = dialog;
    button->onClick().add_listener([weak, act] {
        if (auto d = weak.lock(); d && !IsNone(d)) act(*d);
    });
}

}  // namespace

// ---------------------------------------------------------------- challenge

void ArenaChallengeDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaChallengeDialogCtrl>& c) {
    UIParamAttribute::Mark(0, &ArenaChallengeDialogCtrl::arenaPlayerData, "arenaPlayerData");
    c.method("OnClickChallenge", &ArenaChallengeDialogCtrl::OnClickChallenge);
}

namespace {
// Weak, so that remembering the dialog does not keep it alive; once its last owner lets go, lock
// returns null.
std::weak_ptr<ArenaChallengeDialogCtrl>& ArenaLiveChallengeDialog() {
    return eng::reset_static<std::weak_ptr<ArenaChallengeDialogCtrl>, ArenaChallengeDialogCtrl>();
}
}  // namespace

std::shared_ptr<ArenaChallengeDialogCtrl> ArenaChallengeDialogCtrl::dialogCtrl() {
    auto live = ArenaLiveChallengeDialog().lock();
    return live && !IsNone(live) ? live : nullptr;
}

// Reuses the live dialog if there is one and shows it with the new player, so repeated calls do
// not stack dialogs. A new dialog is remembered before it is shown, which lets dialogCtrl find it
// from then on.
std::shared_ptr<ArenaChallengeDialogCtrl> ArenaChallengeDialogCtrl::Show(
    const std::shared_ptr<ArenaPlayerData>& arenaPlayerData) {
    auto dialog = dialogCtrl();
    if (!dialog) {
        dialog = UIDialog::CreateDialog<ArenaChallengeDialogCtrl>();
        if (!dialog) return nullptr;
        ArenaLiveChallengeDialog() = dialog;
    }
    const eng::rt::Args args = arena_ui::PlayerArgs(arenaPlayerData);
    UIUtils::ShowBlur(dialog, &args);
    return dialog;
}

void ArenaChallengeDialogCtrl::OnInit() {
    // Binding throws for a missing template or child: the dialog is then unusable.
    wrapper = UIWrapper::UIWrapper_ArenaChallengeDialog::CreateWrapper(transform.get());
    if (arenaPlayerData) arena_ui::SetText(wrapper->Text_PlayerNickName, arenaPlayerData->PlayerInfo().PlayerNickName);
    arena_ui::SetText(wrapper->Text_CardGroupTitle, LANG(220));
    auto self = std::static_pointer_cast<ArenaChallengeDialogCtrl>(shared_from_this());
    // Challenge and sweep share one handler and differ only in the flag: false fights the battle,
    // true asks for the sweep.
    ArenaWireButton<ArenaChallengeDialogCtrl>(wrapper->Btn_CloseBtn, self, [](auto& d) { d.Hide(); });
    ArenaWireButton<ArenaChallengeDialogCtrl>(wrapper->Btn_ChallengeBtn, self, [](auto& d) { d.OnClickChallenge(false); });
    ArenaWireButton<ArenaChallengeDialogCtrl>(wrapper->Btn_SweepBtn, self, [](auto& d) { d.OnClickChallenge(true); });
}

void ArenaChallengeDialogCtrl::OnShown() {
    if (!wrapper || !arenaPlayerData) return;
    auto module = arena_ui::Module();
    const auto local = module ? module->LocalArenaPlayerData() : nullptr;
    // Sweeping is offered when the local rank number is the smaller one: 5 against 8 shows the
    // button, 8 against 5 or equal ranks hide it, as does a missing local record. An absent button
    // is passed on as an empty reference, because reading its gameObject would dereference null.
    arena_ui::SetShown(wrapper->Btn_SweepBtn == nullptr ? eng::Ref<eng::SceneObject>() : wrapper->Btn_SweepBtn->gameObject,
                       local && local->CurRankNum() < arenaPlayerData->CurRankNum());
    const std::optional<int32_t> cardId = arena_ui::RoleCardId(arenaPlayerData->PlayerInfo().RoleId);
    if (!cardId || !arena_ui::ShowModelPicture(wrapper->RawImage_HeroModel, *cardId)) {
        // A dialog can be shown again while it still waits for a picture. Dropping the earlier
        // registration first keeps a single listener, which the one `listening` flag can account
        // for.
        StopListening();
        if (module) {
            module->OnCardModelRenderFinished.AddListener(
                arena_ui::PictureListener(std::static_pointer_cast<ArenaChallengeDialogCtrl>(shared_from_this())));
            listening = true;
        }
    }
    ShowDefenseCardGroup();
}

// Expects a non-null `arenaPlayerData`, which OnShown has tested. The record asked for is
// remembered weakly and compared with the current one when the deck arrives, so a late answer for
// opponent A cannot fill the dialog now showing B.
void ArenaChallengeDialogCtrl::ShowDefenseCardGroup() {
    std::weak_ptr<ArenaChallengeDialogCtrl> weak = std::static_pointer_cast<ArenaChallengeDialogCtrl>(shared_from_this());
    std::weak_ptr<ArenaPlayerData> asked = arenaPlayerData;
    CardGroupHelper::GetOthersCardGroupByNum(
        arenaPlayerData->PlayerInfo().PlayerID, arenaPlayerData->DefenseCardgroupNum(),
        [weak, asked](std::optional<std::string> error, std::shared_ptr<CardGroupModel> group) {
            auto self = weak.lock();
            // A hidden dialog is disposed; one shown again for another entry waits for that one's deck.
            if (!self || IsNone(self) || !self->shown() || self->arenaPlayerData != asked.lock()) return;
            if (error) {
                arena_ui::ToastText(*error);
                return;
            }
            // An answer may carry neither an error nor a deck; the dialog then keeps what it
            // shows.
            if (!group || !self->wrapper) return;
            arena_ui::SetText(self->wrapper->Text_Fighting, std::to_string(group->Fighting));
            arena_ui::ShowDeckCards(self->wrapper->GO_CardContainer.get(), *group, 0.8f, true);
        });
}

void ArenaChallengeDialogCtrl::OnCardModelRenderFinished(int32_t cardId) {
    // The module reports any card whose picture is finished, so ids other than this opponent's
    // hero are ignored.
    if (!arenaPlayerData || !wrapper || cardId != arenaPlayerData->HeroCardId()) return;
    arena_ui::ShowModelPicture(wrapper->RawImage_HeroModel, cardId);
}

// The checks run from the cheapest precondition on: a local record, an attempt left, and a place
// in the player list. With 5 attempts in total and 5 used the player gets toast 223; with 3 used
// the check passes.
void ArenaChallengeDialogCtrl::OnClickChallenge(bool isSweep) {
    auto module = arena_ui::Module();
    const auto local = module ? module->LocalArenaPlayerData() : nullptr;
    // Without a local record there are no counts to read: the map lacks the player.
    if (!local) {
        arena_ui::Toast(224);
        return;
    }
    if (local->TodayTotalChallengeCount() == local->TodayChallengeUsedCount()) {
        arena_ui::Toast(223);
        return;
    }
    if (!module->IsPlayerListContainLocalPlayer()) {
        arena_ui::Toast(224);
        return;
    }
    // The battle is started before hiding, because OnHide disposes the dialog that holds the
    // opponent's record.
    module->StartArenaBattle(arenaPlayerData, isSweep);
    Hide();
}

// May be called repeatedly: the flag is cleared at the first call and later ones return at once.
// No handle is kept, so the listener to remove is built by the same PictureListener call that
// built the added one.
void ArenaChallengeDialogCtrl::StopListening() {
    if (!listening) return;
    listening = false;
    if (auto module = arena_ui::Module())
        module->OnCardModelRenderFinished.RemoveListener(
            arena_ui::PictureListener(std::static_pointer_cast<ArenaChallengeDialogCtrl>(shared_from_this())));
}

void ArenaChallengeDialogCtrl::OnHide() {
    StopListening();
    Dispose();
}

// Covers a dialog disposed without being hidden first. After OnHide the listener is already gone
// and the call has no effect. The base clean-up comes last.
void ArenaChallengeDialogCtrl::OnDispose() {
    StopListening();
    UIDialog::OnDispose();
}

// ---------------------------------------------------------------- own decks

void ArenaMyCardGroupDialog::RegisterMembers(eng::rt::ClassBuilder<ArenaMyCardGroupDialog>& c) {
    UIParamAttribute::Mark(0, &ArenaMyCardGroupDialog::arenaPlayerData, "arenaPlayerData");
    c.method("OnChangeCardGroupValue", &ArenaMyCardGroupDialog::OnChangeCardGroupValue);
}

std::shared_ptr<ArenaMyCardGroupDialog> ArenaMyCardGroupDialog::Show(const std::shared_ptr<ArenaPlayerData>& local) {
    auto dialog = UIDialog::CreateDialog<ArenaMyCardGroupDialog>();
    if (!dialog) return nullptr;
    const eng::rt::Args args = arena_ui::PlayerArgs(local);
    UIUtils::ShowBlur(dialog, &args);
    return dialog;
}

// Looks the deck up anew at each call, so it follows a change of `arenaPlayerData`. Null means no
// player record or a deck number the player does not hold.
std::shared_ptr<CardGroupModel> ArenaMyCardGroupDialog::attackCardGroupModel() const {
    return arenaPlayerData ? ArenaOwnDeck(arenaPlayerData->AttackCardgroupNum()) : nullptr;
}

std::shared_ptr<CardGroupModel> ArenaMyCardGroupDialog::defenseCardGroupModel() const {
    return arenaPlayerData ? ArenaOwnDeck(arenaPlayerData->DefenseCardgroupNum()) : nullptr;
}

// Null before OnInit has bound the widgets, for an unknown kind, or when the prefab lacks the
// dropdown; callers test the result.
eng::Dropdown* ArenaMyCardGroupDialog::DropdownOf(const std::string& kind) const {
    if (!wrapper) return nullptr;
    if (kind == AreanGroupType::Attack) return wrapper->Dropdown_AttackCardgroup.get();
    if (kind == AreanGroupType::Defense) return wrapper->Dropdown_DefenseCardgroup.get();
    return nullptr;
}

// A kind other than Attack is read as defence, so callers pass one of the two constants. Without a
// player record the number is 0.
int ArenaMyCardGroupDialog::CurrentNum(const std::string& kind) const {
    if (!arenaPlayerData) return 0;
    return kind == AreanGroupType::Attack ? arenaPlayerData->AttackCardgroupNum() : arenaPlayerData->DefenseCardgroupNum();
}

// Turns a deck number into its place in the dropdown. With optionNums {1, 3, 4}, deck 3 is option
// 1 and deck 2 gives -1.
int ArenaMyCardGroupDialog::OptionOf(int num) const {
    for (size_t i = 0; i < optionNums.size(); ++i)
        if (optionNums[i] == num) return static_cast<int>(i);
    return -1;
}

void ArenaMyCardGroupDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_ArenaMyCardGroupDialog::CreateWrapper(transform.get());
    auto self = std::static_pointer_cast<ArenaMyCardGroupDialog>(shared_from_this());
    ArenaWireButton<ArenaMyCardGroupDialog>(wrapper->Btn_CloseBtn, self, [](auto& d) { d.Hide(); });
    if (arenaPlayerData) arena_ui::SetText(wrapper->Text_PlayerNickName, arenaPlayerData->PlayerInfo().PlayerNickName);
    arena_ui::SetText(wrapper->Text_CardGroupTitle, LANG(220));

    auto players = Modules::PlayerModule();
    auto model = players ? players->GetModel() : nullptr;
    const std::optional<int32_t> cardId = model ? arena_ui::RoleCardId(model->role_id) : std::nullopt;
    // The picture is tried at once; the listener is needed only when the card id is unknown or the
    // picture is not ready yet.
    if (!cardId || !arena_ui::ShowModelPicture(wrapper->RawImage_HeroModel, *cardId)) {
        if (auto module = arena_ui::Module()) {
            module->OnCardModelRenderFinished.AddListener(arena_ui::PictureListener(self));
            listening = true;
        }
    }

    std::weak_ptr<ArenaMyCardGroupDialog> weak = self;
    for (const char* kind : {AreanGroupType::Attack, AreanGroupType::Defense})
        if (eng::Dropdown* dropdown = DropdownOf(kind))
            dropdown->on_value_changed.add_listener([weak, kind](int index) {
                if (auto d = weak.lock(); d && !IsNone(d)) d->OnChangeCardGroupValue(kind, index);
            });
    // The options keep their deck numbers: an option stands for its deck, whatever the numbering.
    std::vector<std::string> names;
    // Numbers and names are filled in step, so index i means the same deck in both lists. A null
    // deck still adds an empty name, as skipping it would shift the later options. Both dropdowns
    // get the same names, which is why one number list serves both.
    optionNums.clear();
    for (const auto& [num, deck] : CardGroupManager::inst().dicGroups()) {
        optionNums.push_back(num);
        names.push_back(deck ? deck->Name : std::string());
    }
    if (eng::Dropdown* defense = DropdownOf(AreanGroupType::Defense)) defense->add_options(names);
    if (eng::Dropdown* attack = DropdownOf(AreanGroupType::Attack)) attack->add_options(names);
    // The listeners are already attached, but a notification from this initial selection sends no
    // request: the chosen deck equals the current one, and an index of -1 fails the range check.
    for (const char* kind : {AreanGroupType::Attack, AreanGroupType::Defense})
        if (eng::Dropdown* dropdown = DropdownOf(kind)) dropdown->set_value(OptionOf(CurrentNum(kind)));
    ShowOwnCardList(CurrentNum(AreanGroupType::Defense), AreanGroupType::Defense);
    ShowOwnCardList(CurrentNum(AreanGroupType::Attack), AreanGroupType::Attack);
}

// Caption and fighting value come from the deck in the player record, the cards from deck `n`. The
// callers pass the kind's current number, so the two agree; after a change the record has to be
// updated before this runs.
void ArenaMyCardGroupDialog::ShowOwnCardList(int n, const std::string& kind) {
    if (!wrapper) return;
    const bool attack = kind == AreanGroupType::Attack;
    if (!attack && kind != AreanGroupType::Defense) return;
    eng::Dropdown* dropdown = DropdownOf(kind);
    const auto entryDeck = attack ? attackCardGroupModel() : defenseCardGroupModel();
    const auto& fighting = attack ? wrapper->Text_AttackFighting : wrapper->Text_DefenseFighting;
    eng::SceneObject* container =
        attack ? wrapper->GO_AttactCardGroupContainer.get() : wrapper->GO_DefenseCardGroupContainer.get();
    if (dropdown && dropdown->caption_text) dropdown->caption_text->text = entryDeck ? entryDeck->Name : std::string();
    arena_ui::SetText(fighting, entryDeck ? std::to_string(entryDeck->Fighting) : std::string());
    const auto deck = ArenaOwnDeck(n);
    if (deck) {
        arena_ui::ShowDeckCards(container, *deck, 0.7f, false);
    } else if (container) {
        // A number without a deck empties the container, so the cards of the previous deck do not
        // remain under a blank caption.
        LogicUtils::ClearAllOldContents(container->transform(), true);
    }
}

// Translates the option into a deck number, so index 2 of {1, 3, 4} asks for deck 4. A deck with
// no fighting value is refused, and choosing the current deck ends without a request.
void ArenaMyCardGroupDialog::OnChangeCardGroupValue(const std::string& kind, int optionIndex) {
    if (optionIndex < 0 || optionIndex >= static_cast<int>(optionNums.size()) || !arenaPlayerData) return;
    const int n = optionNums[static_cast<size_t>(optionIndex)];
    const auto chosen = ArenaOwnDeck(n);
    if (chosen && chosen->Fighting == 0) {
        arena_ui::Toast(235);
        // Puts the dropdown back on the deck in use. The silent setter matters: a notifying one
        // would enter this handler again.
        if (eng::Dropdown* dropdown = DropdownOf(kind)) dropdown->set_value_without_notify(OptionOf(CurrentNum(kind)));
        return;
    }
    if (n == CurrentNum(kind)) return;
    std::weak_ptr<ArenaMyCardGroupDialog> weak = std::static_pointer_cast<ArenaMyCardGroupDialog>(shared_from_this());
    auto module = arena_ui::Module();
    if (!module) return;
    module->ChangeLocalPlayerArenaCardGroup(n, kind, [weak, n, kind] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // CurrentNum reads the dialog's own record, so the module's present one is taken over
        // before the result is judged.
        if (auto module = arena_ui::Module(); module && module->LocalArenaPlayerData())
            self->arenaPlayerData = module->LocalArenaPlayerData();
        // The module calls back after a failure too: then the kind's deck did not change.
        if (self->CurrentNum(kind) == n) {
            self->ShowOwnCardList(n, kind);
            return;
        }
        // Suppose deck 4 was asked for while deck 1 is in use. After a failure CurrentNum still
        // gives 1, so the dropdown returns to deck 1's option and its cards are drawn again.
        if (eng::Dropdown* dropdown = self->DropdownOf(kind))
            dropdown->set_value_without_notify(self->OptionOf(self->CurrentNum(kind)));
        self->ShowOwnCardList(self->CurrentNum(kind), kind);
    });
}

void ArenaMyCardGroupDialog::OnCardModelRenderFinished(int32_t cardId) {
    if (!arenaPlayerData || !wrapper || cardId != arenaPlayerData->HeroCardId()) return;
    arena_ui::ShowModelPicture(wrapper->RawImage_HeroModel, cardId);
}

void ArenaMyCardGroupDialog::StopListening() {
    if (!listening) return;
    listening = false;
    if (auto module = arena_ui::Module())
        module->OnCardModelRenderFinished.RemoveListener(
            arena_ui::PictureListener(std::static_pointer_cast<ArenaMyCardGroupDialog>(shared_from_this())));
}

// Hiding ends the dialog's life, and the next Show creates a new one. The listener is removed
// while the object is still intact.
void ArenaMyCardGroupDialog::OnHide() {
    StopListening();
    Dispose();
}

void ArenaMyCardGroupDialog::OnDispose() {
    StopListening();
    UIDialog::OnDispose();
}

// ---------------------------------------------------------------- defence preview

void ArenaCardgroupPreviewDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaCardgroupPreviewDialogCtrl>& c) {
    using D = ArenaCardgroupPreviewDialogCtrl;
    c.field("BgRawImg", &D::BgRawImg);
    c.field("PlayerFaceRawImage", &D::PlayerFaceRawImage);
    c.field("PlayerNickNameText", &D::PlayerNickNameText);
    c.field("FightingPointText", &D::FightingPointText);
    c.field("CardContainerGO", &D::CardContainerGO);
    c.field("CloseBtn", &D::CloseBtn);
    c.field("Options", &D::Options);
    c.method("OnClickCloseBtn", &D::OnClickCloseBtn);
    c.method("OnClickYes", &D::OnClickYes);
    c.method("OnChangeCardgroupValue", &D::OnChangeCardgroupValue);
}

std::shared_ptr<ArenaCardgroupPreviewDialogCtrl> ArenaCardgroupPreviewDialogCtrl::Show(
    const std::shared_ptr<ArenaPlayerData>& playerData, bool showCardgroupSelect,
    ZRCallBackobject OnChangeDefenseCardgroup, ZRCallBackVoid onDoClickChallenge) {
    auto dialog = LogicUtils::AddHotChild<ArenaCardgroupPreviewDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    if (!dialog) return nullptr;
    dialog->Init(playerData, showCardgroupSelect, std::move(OnChangeDefenseCardgroup), std::move(onDoClickChallenge));
    return dialog;
}

void ArenaCardgroupPreviewDialogCtrl::Init(const std::shared_ptr<ArenaPlayerData>& playerData,
                                           bool showCardgroupSelect, ZRCallBackobject OnChangeDefenseCardgroup,
                                           ZRCallBackVoid onDoClickChallenge) {
    OnChangeDefenseCardgroupCallBack = std::move(OnChangeDefenseCardgroup);
    // Decided before the callback is moved from, since a moved-from function can no longer be
    // tested reliably. Only a callback without deck selection makes this a challenge; then Options
    // is shown and CloseBtn hidden, otherwise the reverse.
    const bool challenge = onDoClickChallenge && !showCardgroupSelect;
    this->onDoClickChallenge = challenge ? std::move(onDoClickChallenge) : ZRCallBackVoid();
    arena_ui::SetShown(Options, challenge);
    arena_ui::SetShown(CloseBtn, !challenge);
    if (BgRawImg) EffectUtils::ShowBlurEffect(gameObject.get(), BgRawImg.get());
    playerData_ = playerData;
    // Without a player the buttons and the blur are already set up, so the dialog can still be
    // closed.
    if (!playerData) return;
    arena_ui::SetText(PlayerNickNameText, "【" + playerData->PlayerInfo().PlayerNickName + "】");
    if (PlayerFaceRawImage)
        ZRResourcesHelper::LoadTextureToRawImage(PlayerFaceRawImage.get(),
                                                 ResUtils::CombineCardHeadPath(playerData->PlayerInfo().FaceId()));
    ShowCardDefenseList(playerData->DefenseCardgroupNum());
}

// Fetches the shown player's deck by number and draws it when the answer arrives. An error becomes
// a toast, and an answer without a deck leaves the display alone.
void ArenaCardgroupPreviewDialogCtrl::ShowCardDefenseList(int deckNum) {
    if (!playerData_) return;
    std::weak_ptr<ArenaCardgroupPreviewDialogCtrl> weak =
        std::static_pointer_cast<ArenaCardgroupPreviewDialogCtrl>(shared_from_this());
    CardGroupHelper::GetOthersCardGroupByNum(
        playerData_->PlayerInfo().PlayerID, deckNum,
        [weak](std::optional<std::string> error, std::shared_ptr<CardGroupModel> group) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (error) {
                arena_ui::ToastText(*error);
                return;
            }
            if (!group) return;
            arena_ui::SetText(self->FightingPointText, LANG(219) + std::to_string(group->Fighting));
            arena_ui::ShowDeckCards(self->CardContainerGO.get(), *group, 0, true);
        });
}

void ArenaCardgroupPreviewDialogCtrl::OnChangeCardgroupValue(int deckNum) {
    if (playerData_ && deckNum != playerData_->DefenseCardgroupNum()) eng::log::warning("擂台防守阵容切换失效");
}

// The callback is held only in challenge mode. The dialog does not close itself here, so any
// closing is up to the callback.
void ArenaCardgroupPreviewDialogCtrl::OnClickYes() {
    if (onDoClickChallenge) onDoClickChallenge();
    else eng::log::warning("onDoClickChallenge is null");
}

void ArenaCardgroupPreviewDialogCtrl::OnClickCloseBtn() {
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- hero picture toggle

void ArenaHeroImgSelectItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ArenaHeroImgSelectItemCtrl>& c) {
    using D = ArenaHeroImgSelectItemCtrl;
    c.field("CurToggle", &D::CurToggle);
    c.field("HeroHeadIconImg", &D::HeroHeadIconImg);
    c.field("SelectFlagImg", &D::SelectFlagImg);
}

std::shared_ptr<ArenaHeroImgSelectItemCtrl> ArenaHeroImgSelectItemCtrl::Show(eng::Transform* parent,
                                                                             std::shared_ptr<CardHeroModel> cardDetail,
                                                                             eng::ToggleGroup* group,
                                                                             CallBackHero OnSelectHero) {
    auto item = LogicUtils::AddHotChild<ArenaHeroImgSelectItemCtrl>(parent, kPath);
    if (!item) return nullptr;
    item->Init(std::move(cardDetail), group, std::move(OnSelectHero));
    return item;
}

void ArenaHeroImgSelectItemCtrl::Init(std::shared_ptr<CardHeroModel> cardDetail, eng::ToggleGroup* group,
                                      CallBackHero OnSelectHero) {
    // Stored before the toggle is tested, so CardId works even for an item without a toggle.
    _hero = std::move(cardDetail);
    if (!CurToggle) return;
    // The group is joined before the listener is added, so a value change caused by joining is not
    // reported as a choice.
    CurToggle->set_group(group);
    std::weak_ptr<ArenaHeroImgSelectItemCtrl> weak =
        std::static_pointer_cast<ArenaHeroImgSelectItemCtrl>(shared_from_this());
    CurToggle->on_value_changed.add_listener([weak, OnSelectHero](bool on) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // The flag follows both directions, but the callback runs only for `on`. When the group
        // moves the choice from A to B, A just hides its flag and B alone reports its hero.
        arena_ui::SetShown(self->SelectFlagImg, on);
        if (on && OnSelectHero) OnSelectHero(self->_hero);
    });
}

// Separate from Init, so the picture can be supplied whenever the caller has the texture.
void ArenaHeroImgSelectItemCtrl::ShowHeroPic(const eng::Ref<eng::Texture>& texture) {
    if (HeroHeadIconImg) HeroHeadIconImg->texture = texture;
}

// Gives 0 for an item without a hero, so callers have to treat 0 as no card.
int ArenaHeroImgSelectItemCtrl::CardId() const { return _hero ? _hero->card_id : 0; }
