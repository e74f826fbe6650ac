/*
 * Drives the battle screen's HUD: fills it from players, decks and skills, slides its parts in and
 * out as the battle moves on, and turns button clicks into requests to the battle. Create attaches
 * the component and runs Init; after that, bus events, clicks and the per-frame update drive it.
 * The camera's end-of-preparation event brings in the deck buttons and later the start button, and
 * OnBattleStart swaps them for the fight buttons and starts the armies' AI. Flags for the two deck
 * dialogs are shared between the click handlers and the close callbacks and decide when the camera
 * moves back. Delayed steps hold the HUD weakly, because it may be gone when they run.
 */
#include "battle/view/BattleFieldUIController.h"

#include <cmath>

#include "app/state/ProcessState.h"
#include "battle/ArmyBaseModel.h"
#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "battle/core/BChronosComp.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/core/EventDef.h"
#include "cards/BattleInfo.h"
#include "battle/skills/SkillManager.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/FormationComp.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BF_UI_TotalHpBar.h"
#include "battle/view/BattleFieldWorldBossUIController.h"
#include "battle/view/BattleHudParts.h"
#include "battle/view/CampItem.h"
#include "battle/view/KillHeroTip.h"
#include "cards/CampSkillHelper.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/MonsterInfo.h"
#include "data/CommonModule.h"
#include "data/Cookie.h"
#include "data/DataDef.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ObjectPoolManager.h"
#include "framework/ZRBuildConfig.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/BuffModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/TweenComponents.h"
#include "ui/effects/UIEffect.h"
#include "tools/dev/switches/BattleTestDialog.h"
#include "tools/dev/switches/Options.h"

namespace BattleLogic {

namespace {

constexpr eng::Color kHudGreen{0, 1, 0, 1};
constexpr eng::Color kHudRed{1, 0, 0, 1};

// An unbound template field is a null reference here, so a template that lacks the object turns
// the update into a no-op.
void HudShow(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

void HudText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

// A function button by its member name ("AutoFight").
bool Locked(const std::string& button) { return BattleHooks::isLockFunctionButton(button); }

// The per-player stored value; none before the player's store is open.
std::optional<std::string> HudStored(const char* key) {
    if (!Cookie::GetPrivateId()) return std::nullopt;
    return Cookie::GetPrivate(key);
}

// Drops the value when the player's store is not open, so switch code can call this without
// checking first.
void HudStore(const char* key, const std::string& value) {
    if (Cookie::GetPrivateId()) Cookie::SetPrivate(key, value);
}

// Plays the one-shot UI effects on `go` (and its children when asked).
void PlayOnce(const eng::Ref<eng::SceneObject>& go, bool children) {
    // Objects without a one-shot effect are passed over. With `children` set, the loop covers the
    // direct children and goes no deeper.
    if (!go) return;
    if (auto* effect = go->get<UIEffect::UIEffectOnce>()) effect->Play();
    if (!children) return;
    eng::Transform& t = go->transform();
    for (int i = 0; i < t.child_count(); ++i)
        if (auto* effect = t.child(i).owner().get<UIEffect::UIEffectOnce>()) effect->Play();
}

// Changes whether the button reacts to clicks and leaves its visibility alone; HudShow is for
// hiding.
void SwitchButton(const eng::Ref<eng::SceneObject>& go, bool on) {
    if (!go) return;
    if (auto* button = go->get<eng::Button>()) button->interactable = on;
}

// A hero count of a deck.
int HeroCountOf(const std::shared_ptr<CardGroupModel>& group) {
    // Counts the list's entries, empty pointers included, while CampViews skips those. A missing
    // deck counts as 0.
    return group ? static_cast<int>(group->Heros.size()) : 0;
}

// The pointers are borrowed from the deck's heroes, so the result must not outlive the deck or a
// change to its hero list.
std::vector<const CampSkillHeroView*> CampViews(const CardGroupModel& group) {
    std::vector<const CampSkillHeroView*> views;
    for (const auto& hero : group.Heros)
        if (hero) views.push_back(hero.get());
    return views;
}

// A module the HUD reads; none when this client runs without it (a battle
// built without the whole game).
template <class T>
std::shared_ptr<T> HudModule() {
    // Turns the lookup's exception into a null pointer, so every caller has to test the result
    // before using it.
    try {
        return Modules::Get<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The open deck slots; 0 (logged) when the unlock table cannot be read.
int OpenDeckSlots() {
    // The fallback of 0 makes `n < OpenDeckSlots()` false, so no red dot appears, and makes `n >=
    // OpenDeckSlots()` true, so OnClickStartBattle starts without asking about free places.
    try {
        return BattleHooks::teamEditCardGridUnlockNum();
    } catch (const std::exception& e) {
        eng::log::error(std::string("deck slots: ") + e.what());
        return 0;
    }
}

// Without the card module the count is 0, which, as with OpenDeckSlots, reads as "no spare card to
// add".
int OwnedCards() {
    auto cards = HudModule<CardModule>();
    return cards ? static_cast<int>(cards->dicAllCards().Count()) : 0;
}

}  // namespace

// Makes the click handlers and the template's fields known to the runtime by name. The names are
// strings, so renaming a handler means changing its string here too.
void BattleFieldUIController::RegisterMembers(eng::rt::ClassBuilder<BattleFieldUIController>& c) {
    c.method("OnClickStartBattle", &BattleFieldUIController::OnClickStartBattle);
    c.method("OnClickRetreat", &BattleFieldUIController::OnClickRetreat);
    c.method("OnClickSwitchAutoSkill", &BattleFieldUIController::OnClickSwitchAutoSkill);
    c.method("OnClickSwitchFightSpeed", &BattleFieldUIController::OnClickSwitchFightSpeed);
    c.method("OnClickTestSpeedUp", &BattleFieldUIController::OnClickTestSpeedUp);
    c.method("OnClickChangeHero", &BattleFieldUIController::OnClickChangeHero);
    c.method("OnClickChangeGroup", &BattleFieldUIController::OnClickChangeGroup);
    c.method("PlayFlickAnim", &BattleFieldUIController::PlayFlickAnim);
// The macro stringizes the member's own identifier, so the registered name follows any rename in
// the code, and data that refers to the old name would have to follow as well.
#define ZR_FIELD(name) c.field(#name, &BattleFieldUIController::name)
    ZR_FIELD(lbFps);
    ZR_FIELD(txtPing);
    ZR_FIELD(TxtFightTime);
    ZR_FIELD(ImgFightSpeed);
    ZR_FIELD(TextAuto);
    ZR_FIELD(StartBattleBtn);
    ZR_FIELD(RetreatBtn);
    ZR_FIELD(AutoSkillBtn);
    ZR_FIELD(FightSpeedBtn);
    ZR_FIELD(WaitTipGO);
    ZR_FIELD(goGlobalSkill);
    ZR_FIELD(goSkillIcon);
    ZR_FIELD(goLocalInfo);
    ZR_FIELD(goOpponentInfo);
    ZR_FIELD(goTopMid);
    ZR_FIELD(goBtnChangeHero);
    ZR_FIELD(goBtnChangeGroup);
    ZR_FIELD(goBtnAuto);
    ZR_FIELD(goBtnSpeed);
    ZR_FIELD(goFormHeroReddot);
    ZR_FIELD(blueCampSkillParent);
    ZR_FIELD(redCampSkillParent);
    ZR_FIELD(_txtLocalPlayerName);
    ZR_FIELD(_txtOpponentPlayerName);
    ZR_FIELD(LocalPlayerFace);
    ZR_FIELD(OpponentPlayerFace);
    ZR_FIELD(_localCorpsTipsAnchorTransform);
    ZR_FIELD(_opponentCorpsTipsAnchorTransform);
    ZR_FIELD(killTips);
    ZR_FIELD(txtBlueCampFight);
    ZR_FIELD(txtRedCampFight);
    ZR_FIELD(bossHeadBg);
    ZR_FIELD(imageLeft);
    ZR_FIELD(imageRight);
    ZR_FIELD(GO_ChangeHeroEff);
    ZR_FIELD(GO_ChangeGroupEff);
    ZR_FIELD(GO_AutoEff);
    ZR_FIELD(GO_SpeedEff);
    ZR_FIELD(rotateImg);
    ZR_FIELD(imgFlick);
#undef ZR_FIELD
}

BattleFieldUIController::BattleFieldUIController() = default;
BattleFieldUIController::~BattleFieldUIController() = default;

// The three special modes have their own prefab; every other value, BattleMode::None included,
// falls to the plain HUD. Create also takes the fallback object's name from this path.
std::string BattleFieldUIController::TemplatePath(BattleMode mode) {
    switch (mode) {
        case BattleMode::PK: return "BuildOut/BattlePrefabs/BattleFieldPKUI.prefab";
        case BattleMode::BO5: return "BuildOut/BattlePrefabs/BattleFieldBO5UI.prefab";
        case BattleMode::WorldBoss: return "BuildOut/BattlePrefabs/BattleFieldWorldBossUI.prefab";
        default: return "BuildOut/BattlePrefabs/BattleFieldUI.prefab";
    }
}

// Loads the mode's template and takes the HUD component found on it, adding a plain one if there
// is none. If resources are not initialised or the template yields no object, it builds a bare
// object instead. Either way the caller gets a HUD whose Init has run.
std::shared_ptr<BattleFieldUIController> BattleFieldUIController::Create(eng::Transform* parent, BattleMode mode) {
    const std::string path = TemplatePath(mode);
    std::shared_ptr<BattleFieldUIController> hud;
    eng::Ref<eng::SceneObject> go;
    if (ZRResources::inited()) go = LogicUtils::AddGameObjectChild(parent, path);
    if (go) {
        // A template may already carry a component of a derived class; that one is kept, and its
        // virtual overrides then take part in Init and the event handling.
        hud = HotGameObjectExt::GetHotComponent<BattleFieldUIController>(*go);
        if (!hud || IsNone(hud)) hud = HotGameObjectExt::AddHotComponent<BattleFieldUIController>(*go);
    } else {
        // No template: a bare object carries the class the mode's template would.
        std::string name = path.substr(path.rfind('/') + 1);
        // Cuts the extension off the file name: "BuildOut/BattlePrefabs/BattleFieldUI.prefab"
        // became "BattleFieldUI.prefab" above and is now "BattleFieldUI".
        name = name.substr(0, name.rfind('.'));
        go = eng::SceneObject::create(name, parent);
        // Has to be added before Init runs, since Init looks up the layout rectangle on this
        // object and keeps the pointer.
        go->add<eng::LayoutRect>();
        if (mode == BattleMode::WorldBoss) hud = HotGameObjectExt::AddHotComponent<BattleFieldWorldBossUIController>(*go);
        else hud = HotGameObjectExt::AddHotComponent<BattleFieldUIController>(*go);
    }
    // Runs once for both paths. Callers should not run Init again, because it would ask for the
    // skill icons and camp items a second time.
    if (hud) hud->Init();
    return hud;
}

// Raises the flag first, then closes an open card dialog while this HUD still exists, because that
// dialog holds a callback into it. The scene object is destroyed last.
void BattleFieldUIController::DestorySelf() {
    destroyed = true;
    if (formChangeCard && changeHeroCardIsOpen) formChangeCard->OnClickClose();
    if (gameObject) eng::destroy(*gameObject);
}

// The shared pointer serves as the key under which the bus keeps this HUD's listeners. It is null
// when no shared owner holds the object.
std::shared_ptr<const void> BattleFieldUIController::Owner() { return weak_from_this().lock(); }

// Asks the field on each call and keeps no copy, so the answer follows the current field; without
// a field it is None.
BattleMode BattleFieldUIController::Mode() const {
    auto field = BattleFieldController::inst();
    return field ? field->BattleMode() : BattleMode::None;
}

// Falls back to the HUD's own object when the template has no icon holder, and is null when
// neither exists.
eng::Transform* BattleFieldUIController::SkillIconParent() const {
    if (goSkillIcon) return &goSkillIcon->transform();
    return gameObject ? &gameObject->transform() : nullptr;
}

// ------------------------------------------------------------------ bus

void BattleFieldUIController::OnEnable() {
    // Guards against a second registration if the component is enabled twice in a row. The flag is
    // set after the owner check, so an enable without an owner leaves the next one free to try
    // again.
    if (_listening) return;
    auto owner = Owner();
    if (!owner) return;
    _listening = true;
    auto& bus = BGame::EventSystem();
    // All listeners share one owner, which lets OnDisable remove them with a single call. A
    // listener added under another owner would stay behind.
    bus.AddEventListener(BEventID::PingChanged, ENG_METHOD(this, BattleFieldUIController::OnPingChanged), owner);
    bus.AddEventListener(BEventID::EnterBattle, ENG_METHOD(this, BattleFieldUIController::OnEnterBattle), owner);
    bus.AddEventListener(BEventID::FinishBattle, ENG_METHOD(this, BattleFieldUIController::OnBattleFinish), owner);
    bus.AddEventListener(BEventID::CamPrepareAnimEnd, ENG_METHOD(this, BattleFieldUIController::OnCamPrepareAnimEnd),
                         owner);
    bus.AddEventListener(BEventID::ArmyDead, ENG_METHOD(this, BattleFieldUIController::OnSomeoneDead), owner);
    bus.AddEventListener(BEventID::FormAddCard, ENG_METHOD(this, BattleFieldUIController::OnChangeFormHero), owner);
    bus.AddEventListener(BEventID::FormAddGroup, ENG_METHOD(this, BattleFieldUIController::OnFormAddGroup), owner);
}

void BattleFieldUIController::OnDisable() {
    if (!_listening) return;
    _listening = false;
    // Once the last shared owner is gone there is no key to remove by, and the call is skipped.
    if (auto owner = Owner()) BGame::EventSystem().RemoveEventListenerOfObj(owner);
}

// ------------------------------------------------------------------ Init

void BattleFieldUIController::Init() {
    // Init reads the players, decks, battlefield skills and battle parameters as they stand now,
    // so they must be set up before the HUD is created. Later deck changes reach the HUD through
    // OnChangeFormHero.
    _rectTransform = gameObject ? gameObject->get<eng::LayoutRect>() : nullptr;
    if (const auto options = Options::inst(); options && options->openBattleOpt && gameObject)
        BattleTestDialog::Show(&gameObject->transform());
    auto players = BPlayerManager::Inst();
    // A missing player manager or player leaves the template's own name and face in place.
    if (auto local = players ? players->GetLocalPlayer() : nullptr) {
        HudText(_txtLocalPlayerName, local->Nickname());
        if (LocalPlayerFace)
            ZRResourcesHelper::LoadTextureToRawImage(LocalPlayerFace.get(), "cardHead/" + local->FacePath() + ".png");
    }
    if (auto enemy = players ? players->GetEnemyPlayer() : nullptr) {
        HudText(_txtOpponentPlayerName, enemy->Nickname());
        if (OpponentPlayerFace)
            ZRResourcesHelper::LoadTextureToRawImage(OpponentPlayerFace.get(), "cardHead/" + enemy->FacePath() + ".png");
    }
    const BattleMode mode = Mode();
    // A length that is missing, not a whole number or not above 0 runs no
    // countdown (the battle still ends by its own rules) rather than timing
    // out at once.
    const char* key = mode == BattleMode::DrillGround || mode == BattleMode::Arena ? DataDef::PVP_BATTLE_TIME
                                                                                  : DataDef::NOMAL_BATTLE_TIME;
    auto common = HudModule<CommonModule>();
    const std::optional<std::string> length = common ? common->GetValueByKey(key) : std::nullopt;
    // Cleared before parsing, so that a failed read leaves the countdown off. CountDownBattleTime
    // tests this flag before anything else.
    _hasBattleTime = false;
    _totleBattleTime = 0;
    if (length) {
        // For example, "180" gives 180 seconds and turns the countdown on, "0" parses but takes
        // the logged branch, and "abc" throws and is logged in the catch.
        try {
            const int seconds = eng::cs::parse_int32(*length);
            if (seconds > 0) {
                _totleBattleTime = static_cast<float>(seconds);
                _hasBattleTime = true;
            } else {
                eng::log::error(std::string("battle length ") + key + " is not above 0: " + *length);
            }
        } catch (const std::exception&) {
            eng::log::error(std::string("battle length ") + key + " is not a whole number: " + *length);
        }
    } else {
        eng::log::error(std::string("no battle length ") + key);
    }
    if (_hasBattleTime) HudText(TxtFightTime, std::to_string(static_cast<int>(_totleBattleTime)));
    if (txtPing) txtPing->owner().set_active(BattleFieldController::IsOnlineMode());
    // Auto fight starts on when "1" was stored and the button is unlocked. SetAutoFightState
    // writes the outcome back, so a stored "1" becomes "0" if the button is locked at this point.
    SetAutoFightState(HudStored(kAutoFightKey).value_or("0") == "1" && !Locked("AutoFight"));

    // These modes share two things below: the area buff icon and the check for a boss frame.
    const bool bossModes = mode == BattleMode::Adventure || mode == BattleMode::PK || mode == BattleMode::Cooperate ||
                           mode == BattleMode::BO5 || mode == BattleMode::WorldBoss;
    if (goGlobalSkill) {
        auto buffs = HudModule<BuffModule>();
        // The area buff's icon is requested before the skill icons, so it comes first under the
        // shared parent. A null icon is skipped without a message.
        if (bossModes && buffs && buffs->CheckAreaBuff())
            if (auto icon = BattleFieldAreaSkillIconCtrl::GetIcon(&goGlobalSkill->transform())) icon->Init();
        for (const auto& skill : SkillManager::Inst().battleFieldSkills())
            if (auto icon = BattleFieldSkillIconCtrl::GetIcon(&goGlobalSkill->transform())) icon->Init(skill);
    }
    auto& cards = BattleCardManager::Inst();
    const std::string localPid = players ? players->LocalPlayerID() : std::string();
    // Either deck may be null from here on. AddCampItems and HeroCountOf accept that, and the
    // power texts are then emptied.
    auto localGroup = cards.GetCardgroup(localPid);
    auto enemy = players ? players->GetEnemyPlayer() : nullptr;
    auto enemyGroup = enemy ? cards.GetCardgroup(enemy->PID()) : nullptr;
    AddCampItems(localGroup, blueCampSkillParent);
    AddCampItems(enemyGroup, redCampSkillParent);
    HudText(txtBlueCampFight, localGroup ? std::to_string(localGroup->Fighting) : std::string());
    HudText(txtRedCampFight, enemyGroup ? std::to_string(enemyGroup->Fighting) : std::string());
    const int n = HeroCountOf(localGroup);
    // The red dot means that a hero could still be added: a spare card and a free slot are both
    // needed. With 4 heroes, 9 owned cards and 5 slots it shows; with 5 heroes it does not. This
    // line can turn the dot on but not off.
    if (n < OwnedCards() && n < OpenDeckSlots()) HudShow(goFormHeroReddot, true);
    // In this mode the battle parameter overrides the dot computed above, whichever way that went.
    // Without the parameter the dot is hidden.
    if (mode == BattleMode::Expedition) {
        auto field = BattleFieldController::inst();
        showFormReddot = false;
        if (field && field->BattleParamsDic().contains("formReddotFlag")) {
            // The flag may arrive as a boolean, text or number: true, "True", "true" and 1 show
            // the dot, while 0 and a text such as "yes" do not. Other JSON types keep the false
            // set above.
            const eng::Json& flag = field->BattleParamsDic()["formReddotFlag"];
            if (flag.is_boolean()) showFormReddot = flag.get<bool>();
            else if (flag.is_string()) showFormReddot = flag.get<std::string>() == "True" || flag.get<std::string>() == "true";
            else if (flag.is_number()) showFormReddot = flag.get<double>() != 0;
        }
        HudShow(goFormHeroReddot, showFormReddot);
    }
    if (bossModes) setBossBg(enemyGroup);
    // Starts hidden; RefreshFPS switches the label on again in builds where it runs.
    if (lbFps) lbFps->owner().set_active(false);
}

void BattleFieldUIController::AddCampItems(const std::shared_ptr<CardGroupModel>& group,
                                           const eng::Ref<eng::SceneObject>& parent) {
    // Adds items and removes none, so a caller that refreshes must empty the parent first, as
    // OnChangeFormHero does.
    if (!group || !parent) return;
    for (const auto& [id, camp] : CampSkillHelper::GetGroupTriggerCampSkills(CampViews(*group)))
        if (camp) CampItem::Show(&parent->transform(), camp);
}

// Shows the boss frame when an enemy hero stands on a cell whose monster entry is marked as boss.
// The path goes from hero id to formation cell to monster entry: a hero on cell 4 is judged by the
// entry under 4. It does not hide the frame when no boss is found.
void BattleFieldUIController::setBossBg(const std::shared_ptr<CardGroupModel>& enemyGroup) {
    if (!enemyGroup) return;
    auto field = BattleFieldController::inst();
    auto module = HudModule<BattleModule>();
    std::shared_ptr<const BattleInfo> info;
    // A failed lookup of the battle's data is logged and costs the frame, not the rest of Init.
    try {
        if (field && module) info = module->GetInfo(field->BattleId());
    } catch (const std::exception& e) {
        eng::log::error(std::string("boss frame: ") + e.what());
    }
    if (!info) return;
    for (const auto& hero : enemyGroup->Heros) {
        if (!hero) continue;
        const int* cell = enemyGroup->DicFormation.Find(hero->pcid);
        // A hero without a formation cell cannot be matched to a monster entry and is skipped, as
        // is a cell without an entry.
        if (!cell) continue;
        std::shared_ptr<const MonsterInfo> monster;
        if (!info->monsters.TryGetValue(*cell, monster) || !monster) continue;
        if (monster->boss) {
            // One boss is enough, so the search ends here.
            HudShow(bossHeadBg, true);
            return;
        }
    }
}

// ------------------------------------------------------------------ the reveal

void BattleFieldUIController::SlideX(const eng::Ref<eng::SceneObject>& go, float x, bool bounce) {
    // Moves along x and fixes y at the value it has now. Starting this while SlideY is still
    // moving the same object would therefore aim at a y from the middle of that slide.
    if (!go) return;
    auto* rect = go->get<eng::LayoutRect>();
    if (!rect) return;
    auto tween = eng::tween::anchored(*rect, {x, rect->anchored_position().y}, kSlideTime);
    if (bounce) tween->set_ease(eng::tween::Ease::OutBounce);
}

// The counterpart of SlideX: y moves and x is fixed at its present value, with the same caution
// about overlapping slides.
void BattleFieldUIController::SlideY(const eng::Ref<eng::SceneObject>& go, float y, bool bounce) {
    if (!go) return;
    auto* rect = go->get<eng::LayoutRect>();
    if (!rect) return;
    auto tween = eng::tween::anchored(*rect, {rect->anchored_position().x, y}, kSlideTime);
    if (bounce) tween->set_ease(eng::tween::Ease::OutBounce);
}

// Entry point of the reveal, once the camera has finished its preparation move. PlayPrepareAnim is
// virtual, so a derived HUD can replace that part and still get the retreat button handled here.
void BattleFieldUIController::OnCamPrepareAnimEnd(IParam* /*param*/) {
    PlayPrepareAnim();
    if (RetreatBtn)
        eng::tween::move_local_x(RetreatBtn->transform(), 257, kSlideTime)->set_ease(eng::tween::Ease::OutBounce);
    // A locked retreat button still slides in, but it takes no clicks and plays its one-shot
    // effect.
    if (Locked("Retreat")) {
        SwitchButton(RetreatBtn, false);
        PlayOnce(RetreatBtn, false);
    }
}

// Brings in the preparation parts of the HUD, then waits for a time that depends on the player's
// corps before the start button is revealed.
void BattleFieldUIController::PlayPrepareAnim() {
    // The mask's id is kept because RevealStartButton needs it to take the mask away before the
    // guidance is shown.
    if (BattleHooks::checkNeedShowGuidance(kGuidancePoint)) maskId = AlertManager::ShowLoading();
    // In online mode, when the main player is not the local one, there is no start button to
    // press: the wait tip replaces it and the battle is told to start at once.
    if (!BPlayerManager::MainPlayerIsLocal() && BattleFieldController::IsOnlineMode()) {
        HudShow(WaitTipGO, true);
        HudShow(StartBattleBtn, false);
        if (auto battle = Battle::current()) battle->StartBattle();
    }
    SlideY(goGlobalSkill, -165, true);
    SlideY(goLocalInfo, -250, true);
    SlideY(goOpponentInfo, -250, true);
    SlideX(goBtnChangeGroup, 280, true);
    SlideX(goBtnChangeHero, 120, true);
    SlideX(imageLeft, 188, true);
    SlideY(goTopMid, -80, true);
    // Collects the corps of Army1; the number of them sets the delay below.
    const auto own = ArmyManager::Inst().QueryCorps(
        [](const CorpsRef& corps) { return corps->model && corps->model->Faction == CardFaction::Army1; });
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The wait is one fifth of a second per corps: 5 corps give 1 second, 8 give 1.6 and none
    // gives 0. The timer is kept in a member, and the step is dropped if the HUD is gone by then.
    _revealTimer = ZRTimer::Delay(
        static_cast<float>(own.size()) / 5.0f,
        [weak] {
            if (auto self = std::static_pointer_cast<BattleFieldUIController>(weak.lock()); self && !IsNone(self))
                self->RevealStartButton();
        },
        false, this);
}

void BattleFieldUIController::RevealStartButton() {
    eng::Image* image = StartBattleBtn ? StartBattleBtn->get<eng::Image>() : nullptr;
    // Clicks pass the button by while it slides in; the completion step below turns them on again
    // once it is in place.
    if (image) image->raycast_target = false;
    if (StartBattleBtn) {
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        eng::tween::move_local_y(StartBattleBtn->transform(), 0, kSlideTime)
            ->set_ease(eng::tween::Ease::OutBounce)
            .on_complete([weak] {
                // The tween may end after the HUD has been destroyed, hence the check before a
                // member is touched.
                auto self = std::static_pointer_cast<BattleFieldUIController>(weak.lock());
                if (!self || IsNone(self)) return;
                if (auto* img = self->StartBattleBtn ? self->StartBattleBtn->get<eng::Image>() : nullptr)
                    img->raycast_target = true;
                // The mask comes off before the guidance opens. Clearing the id keeps a later
                // completion from hiding the same mask again.
                if (!self->maskId.empty()) {
                    AlertManager::HideLoading(self->maskId);
                    self->maskId.clear();
                }
                BattleHooks::showGuidance(kGuidancePoint, {});
            });
    }
    // From here the player can move the camera.
    if (auto* camera = BCameraComp::Inst()) camera->SetLockCamera(false);
    // Until this is set, ExecuteSetBattleSpeed stores and shows a speed but does not pass it to
    // the battle.
    _timeScaleEnabel = true;
}

// ------------------------------------------------------------------ start

void BattleFieldUIController::OnClickStartBattle() {
    // Refuses a deck that cannot fight, starts at once when no further hero could be added, and
    // otherwise asks first.
    auto field = BattleFieldController::inst();
    const BattleMode mode = Mode();
    auto players = BPlayerManager::Inst();
    auto group = players ? BattleCardManager::Inst().GetCardgroup(players->LocalPlayerID()) : nullptr;
    if (mode == BattleMode::Expedition) {
        const eng::Json* hp = field && field->BattleParamsDic().contains("cardHpDic")
                                  ? &field->BattleParamsDic()["cardHpDic"]
                                  : nullptr;
        int alive = 0;
        // Counts deck heroes with health left, looked up by card id. With {"a": 0.5, "b": "0"} and
        // both in the deck, one is alive. A hero without an entry does not count, and without the
        // table nobody does, so the start is refused.
        if (group && hp && hp->is_object())
            for (const auto& hero : group->Heros) {
                if (!hero || !hp->contains(hero->pcid)) continue;
                const eng::Json& v = (*hp)[hero->pcid];
                float ratio = 0;
                try {
                    // Health may be stored as a number or as text; other types and unreadable text
                    // count as 0, which means dead.
                    ratio = v.is_number() ? v.get<float>() : v.is_string() ? eng::cs::parse_float(v.get<std::string>()) : 0;
                } catch (const std::exception&) {
                    ratio = 0;
                }
                if (!BFUtils::IsZero(ratio)) ++alive;
            }
        if (alive == 0) {
            AlertManager::ShowMini(LANG(1143), 1.7f);
            return;
        }
    }
    const int n = HeroCountOf(group);
    // An empty deck is refused in every mode, the expedition included.
    if (n < 1) {
        AlertManager::ShowMini(LANG(1144), 1.7f);
        return;
    }
    // One full limit is enough to start without a question: all owned cards are in, all slots are
    // taken or, in an expedition, all surviving heroes are placed. With 5 heroes, 9 cards and 5
    // slots the battle starts; with 4 heroes the dialog opens.
    if (n >= OwnedCards() || (mode == BattleMode::Expedition && n >= ArmyManager::Inst().LocalSurviveHeroCount()) ||
        n >= OpenDeckSlots()) {
        if (auto battle = Battle::current()) battle->StartBattle();
        return;
    }
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // One answer starts the battle with the deck as it is and needs no HUD; the other leads to the
    // card dialog and therefore checks that the HUD still exists.
    AlertManager::ShowModal(
        LANG(1145),
        [] {
            if (auto battle = Battle::current()) battle->StartBattle();
        },
        [weak] {
            auto self = std::static_pointer_cast<BattleFieldUIController>(weak.lock());
            // Skipped while openFlag is set, as the card dialog has then been opened in the
            // meantime.
            if (self && !IsNone(self) && !self->openFlag) self->OnClickChangeHero();
        },
        1, LANG(1146), LANG(1147), nullptr, true);
}

void BattleFieldUIController::PlayStartBattleEffect() {
    // Without initialised resources or without the prefab the effect is left out, and the battle
    // start goes on.
    auto prefab = ZRResources::inited() ? ZRResources::Load<eng::SceneObject>(kStartEffect) : eng::Ref<eng::SceneObject>();
    if (!prefab || !gameObject) return;
    auto fx = ObjectPoolManager::CreatePooled(prefab);
    if (!fx) return;
    // A pooled object may come back with the transform of its last use, so parent, scale and
    // position are all set anew.
    fx->transform().set_parent(&gameObject->transform(), false);
    fx->transform().set_local_scale({1, 1, 1});
    fx->transform().set_local_position({0, 0, 1});
    // Hands the effect back to the pool after its running time; the HUD keeps no reference to it.
    ObjectPoolManager::DestroyPooled(fx, kStartEffectTime);
}

// The pointers stay set after a dialog closes, so the flags tell whether it is open. Testing the
// pointer alone would close a dialog twice.
void BattleFieldUIController::CloseDeckDialogs() {
    if (formChangeCard && changeHeroCardIsOpen) formChangeCard->OnClickClose();
    if (formChangeGroup && changeHeroGroupIsOpen) formChangeGroup->OnClickClose();
}

// The isClear test makes repeated calls harmless, which matters because both the battle start and
// the retreat come through here.
void BattleFieldUIController::ClearFormation() {
    auto field = BattleFieldController::inst();
    if (auto* grid = field ? field->FormationComp() : nullptr; grid && !grid->isClear) grid->Clear();
}

// Plays the one-shot effects of the buttons that are still locked; only the speed button's effects
// also sit on its children.
void BattleFieldUIController::PlayLockedEffects() {
    if (Locked("DoubleSpeed")) PlayOnce(FightSpeedBtn, true);
    if (Locked("Retreat")) PlayOnce(RetreatBtn, false);
    if (Locked("AutoFight")) {
        PlayOnce(rotateImg, false);
        PlayOnce(AutoSkillBtn, false);
    }
}

// Switches from preparation to fight. Dialogs close before the formation is saved, and the AI is
// started as the last step.
void BattleFieldUIController::OnBattleStart() {
    // When start guidance is due, the effect waits for the callback passed to showGuidance further
    // down.
    if (!BattleHooks::checkNeedShowGuidance(kStartGuidancePoint)) PlayStartBattleEffect();
    CloseDeckDialogs();
    // The battle module may hold a loading mask of its own; it is removed here and its id cleared
    // so that it is hidden once.
    if (auto module = HudModule<BattleModule>(); module && !module->maskId.empty()) {
        AlertManager::HideLoading(module->maskId);
        module->maskId.clear();
    }
    int stored = 1;
    try {
        // A player without a stored speed gets 1, and so does one whose stored text is not a whole
        // number.
        stored = eng::cs::parse_int32(HudStored(kTimeScaleKey).value_or("1"));
    } catch (const std::exception&) {
        stored = 1;
    }
    // This is a request; _fightSpeed and the button change in ExecuteSetBattleSpeed.
    if (auto net = BattleNet::Inst()) net->RequestChangeBattleSpeed(stored);
    // The deck buttons and the left image slide out without a bounce, while the skill icons, auto
    // and speed buttons and the right image bounce in.
    SlideY(goSkillIcon, 80, true);
    SlideX(goBtnChangeGroup, -90, false);
    SlideX(goBtnChangeHero, -260, false);
    SlideX(imageLeft, -227, false);
    SlideX(goBtnAuto, -259, true);
    SlideX(goBtnSpeed, -117, true);
    SlideX(imageRight, -184, true);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The guidance comes one second later, when the slides are under way. It does not need the HUD
    // itself; the inner callback does, and checks for it.
    ZRTimer::Delay(1.0f, [weak] {
        BattleHooks::showGuidance(kStartGuidancePoint, [weak] {
            if (auto self = std::static_pointer_cast<BattleFieldUIController>(weak.lock()); self && !IsNone(self))
                self->PlayStartBattleEffect();
        });
    });
    HudShow(StartBattleBtn, false);
    HudShow(WaitTipGO, false);
    PlayLockedEffects();
    ClearFormation();
    if (Mode() == BattleMode::Arena) HudShow(RetreatBtn, false);
    // The same case as in PlayPrepareAnim: online, with a main player who is not local. Speed and
    // retreat stay visible but cannot be clicked.
    if (!BPlayerManager::MainPlayerIsLocal() && BattleFieldController::IsOnlineMode()) {
        PlayOnce(FightSpeedBtn, true);
        SwitchButton(FightSpeedBtn, false);
        SwitchButton(RetreatBtn, false);
        PlayOnce(RetreatBtn, false);
    }
    // The order matters: the formation is saved first, then skills and armies are initialised, and
    // only then does the AI start, so that no unit acts on a half-prepared battle.
    auto& armies = ArmyManager::Inst();
    armies.SaveFormaGroup();
    SkillManager::Inst().InitSkillWC();
    armies.ProcessBattleInit();
    armies.StartAllAI();
}

// ------------------------------------------------------------------ per frame

void BattleFieldUIController::OnUpdate(float /*deltaTime*/) {
    // The build configuration as start-up read it; none read counts as the shipped build.
    const auto& config = ProcessState::current().buildConfig;
    // Reads the configuration every frame; a missing one skips the frame counter.
    if (config && config->buildType != ZRBuildType::Release) RefreshFPS();
    auto field = BattleFieldController::inst();
    // The call is virtual, so a duel HUD runs its bout timer here instead of the battle countdown.
    if (field && field->IsFighting()) CountDownBattleTime();
    // A decided battle cannot be left as a retreat: the button goes with the result.
    if (field && field->BResult() != BattleResult::NONE && RetreatBtn && RetreatBtn->active_self())
        HudShow(RetreatBtn, false);
}

void BattleFieldUIController::RefreshFPS() {
    if (!lbFps) return;
    lbFps->owner().set_active(true);
    // Counts frames over a window and divides by the real time passed: 30 frames in 0.5 seconds
    // give 60. Real time keeps a changed battle speed from distorting the result. Between windows
    // the last value stays on show.
    ++frames;
    const double now = eng::Time::realtime_since_startup();
    if (now > lastInterval + updateInterval) {
        fps = static_cast<float>(frames / (now - lastInterval));
        frames = 0;
        lastInterval = now;
    }
    // Exactly 20 still counts as green.
    lbFps->set_color(fps >= 20 ? kHudGreen : kHudRed);
    lbFps->set_text(LANG(1140) + zr_numtext::Decimals(fps, 0, true));
}

void BattleFieldUIController::CountDownBattleTime() {
    if (!_hasBattleTime) return;
    // The time left is the full length minus the battle clock: with 180 seconds and 50 elapsed,
    // 130 remain.
    const float remaining = _totleBattleTime - static_cast<float>(BChronosComp::TimeSec());
    if (remaining > 0) {
        HudText(TxtFightTime, zr_numtext::Decimals(remaining, 0, true));
        return;
    }
    // At 0 or below the text is fixed at "0" so that no negative time shows. The field is told on
    // every frame for as long as it still reports fighting, so its timeout must bear repeated
    // calls.
    HudText(TxtFightTime, "0");
    if (auto field = BattleFieldController::inst()) field->ExecuteBattleTimeOut();
}

// ------------------------------------------------------------------ switches

void BattleFieldUIController::SetAutoFightState(bool isAuto) {
    // The one place that changes auto fight: flag, glow, stored value, label and spinning image
    // move together. Setting IsAutoSkill elsewhere would leave them out of step.
    HudShow(GO_AutoEff, isAuto);
    IsAutoSkill = isAuto;
    HudStore(kAutoFightKey, isAuto ? "1" : "0");
    HudText(TextAuto, LANG(isAuto ? 1141 : 1142));
    if (rotateImg)
        if (auto rotate = HotGameObjectExt::GetHotComponent<Rotate>(*rotateImg)) {
            if (isAuto) rotate->Play();
            else rotate->Stop();
        }
}

void BattleFieldUIController::OnClickSwitchAutoSkill() {
    // The guidance step is finished before the lock is checked, so the click counts for it even if
    // the switch is then refused. The id is compared first to leave other steps alone.
    if (BattleHooks::guidanceTopStepId() == 67) BattleHooks::guidanceFinished(67);
    // Switching off needs no unlock; the lock is asked about only when switching on.
    if (IsAutoSkill) {
        SetAutoFightState(false);
        return;
    }
    if (auto tips = BattleHooks::unlockFunctionButtonTips("AutoFight")) {
        AlertManager::ShowMini(*tips, 1.7f);
        return;
    }
    SetAutoFightState(true);
}

void BattleFieldUIController::OnClickSwitchFightSpeed() {
    // Only speeding up can be refused. Going back to normal speed skips the lock check.
    if (_fightSpeed == 1)
        if (auto tips = BattleHooks::unlockFunctionButtonTips("DoubleSpeed")) {
            AlertManager::ShowMini(*tips, 1.7f);
            return;
        }
    // Toggles between two speeds: 1 asks for 2, and anything else asks for 1.
    if (auto net = BattleNet::Inst()) net->RequestChangeBattleSpeed(_fightSpeed == 1 ? 2 : 1);
}

// Applies a speed: stores it for the next battle start, updates the button and records what the
// battle is to run at.
void BattleFieldUIController::ExecuteSetBattleSpeed(int scale) {
    HudShow(GO_SpeedEff, scale == 2);
    HudStore(kTimeScaleKey, std::to_string(scale));
    if (goBtnSpeed)
        if (auto* label = goBtnSpeed->get_in_children<eng::Text>()) label->set_text("x" + std::to_string(scale));
    // The battle gets speed 1 while DoubleSpeed is locked, whatever was asked for; otherwise it
    // gets the scale as given.
    _fightSpeed = Locked("DoubleSpeed") ? 1 : scale;
    // Before the start button is revealed the speed is recorded but not sent.
    if (_timeScaleEnabel)
        if (auto battle = Battle::current())
            battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().Call(static_cast<float>(_fightSpeed));
}

// Sets the engine's time scale directly, past the speed request and the stored value. Below 3 it
// jumps to 5, from 3 up it returns to 1, so repeated clicks alternate between the two.
void BattleFieldUIController::OnClickTestSpeedUp() { eng::Time::set_time_scale(eng::Time::time_scale() >= 3 ? 1 : 5); }

void BattleFieldUIController::PlayFlickAnim() {
    if (!imgFlick) return;
    imgFlick->owner().set_active(true);
    // The completion step holds the image itself instead of the HUD, so it can hide the image
    // without checking the HUD.
    eng::Ref<eng::Image> image = imgFlick;
    // Four passes of 0.12 seconds take 0.48 in all. With the back-and-forth loop an even number
    // ends on the starting colour; an odd one would leave the flick colour on the image.
    eng::tween::color(*imgFlick, flickColor, 0.12f)
        ->set_loops(4, eng::tween::LoopType::Yoyo)
        .on_complete([image] {
            if (image) image->owner().set_active(false);
        });
}

// ------------------------------------------------------------------ bus reactions

void BattleFieldUIController::OnEnterBattle(IParam* /*param*/) {
    // The best-of-five mode gets no total health bars.
    if (Mode() == BattleMode::BO5) return;
    if (_localCorpsTipsAnchorTransform)
        _localHpBar = BF_UI_TotalHpBar::Create(&_localCorpsTipsAnchorTransform->transform(), CardFaction::Army1);
    if (_opponentCorpsTipsAnchorTransform)
        _opponentHpBar = BF_UI_TotalHpBar::Create(&_opponentCorpsTipsAnchorTransform->transform(), CardFaction::Army2);
}

void BattleFieldUIController::OnSomeoneDead(IParam* param) {
    // An event with a parameter of another type is ignored.
    auto* dead = dynamic_cast<ArmyDeadEvtParam*>(param);
    if (!dead) return;
    ArmyRef victim = ArmyManager::Inst().GetArmy(dead->victimBID);
    // The tip is for fallen heroes; other units die without one.
    if (!victim || !victim->model() || victim->model()->CardType != CardType::Hero) return;
    // Only the victim is checked here; the killer goes to the tip as the lookup returned it.
    ArmyRef killer = ArmyManager::Inst().GetArmy(dead->casterBID);
    if (!killTips) return;
    if (auto tip = HotGameObjectExt::GetHotComponent<KillHeroTip>(*killTips)) tip->RefreshUI(killer, victim);
}

void BattleFieldUIController::OnBattleFinish(IParam* /*param*/) { HudShow(RetreatBtn, false); }

void BattleFieldUIController::OnChangeFormHero(IParam* /*param*/) {
    // The old items must go first, because AddCampItems only appends. The enemy side is not
    // touched, as this event concerns the local deck.
    if (blueCampSkillParent) LogicUtils::ClearAllOldContents(blueCampSkillParent->transform());
    auto players = BPlayerManager::Inst();
    auto group = players ? BattleCardManager::Inst().GetCardgroup(players->LocalPlayerID()) : nullptr;
    AddCampItems(group, blueCampSkillParent);
    HudText(txtBlueCampFight, group ? std::to_string(group->Fighting) : std::string());
}

// Taking over a whole group changes the same items and power text as a single card, so both events
// share one refresh.
void BattleFieldUIController::OnFormAddGroup(IParam* param) { OnChangeFormHero(param); }

void BattleFieldUIController::OnPingChanged(IParam* param) {
    auto* ping = dynamic_cast<IntParam*>(param);
    if (!ping || !txtPing) return;
    // 300 is still green and 301 is red. From 10000 up the text is the fixed ">9999ms", which
    // keeps it short.
    txtPing->set_color(ping->value <= 300 ? kHudGreen : kHudRed);
    txtPing->set_text(ping->value >= 10000 ? std::string(">9999ms") : LANG(1139) + std::to_string(ping->value) + "ms");
}

// ------------------------------------------------------------------ retreat and deck dialogs

void BattleFieldUIController::OnClickRetreat() {
    // With a result decided there is nothing left to retreat from. The click is checked here as
    // well as in OnUpdate, which hides the button on its next frame.
    if (auto field = BattleFieldController::inst(); field && field->BResult() != BattleResult::NONE) return;
    if (auto tips = BattleHooks::unlockFunctionButtonTips("Retreat")) {
        AlertManager::ShowMini(*tips, 1.7f);
        return;
    }
    if (Mode() == BattleMode::Arena) {
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        // The arena asks for confirmation first. On consent the battle retreats even if the HUD
        // has gone; only clearing the formation needs it.
        AlertManager::ShowModal(LANG(1148), [weak] {
            if (auto battle = Battle::current()) battle->Retreat();
            if (auto self = std::static_pointer_cast<BattleFieldUIController>(weak.lock()); self && !IsNone(self))
                self->ClearFormation();
        });
        return;
    }
    // Other modes retreat without a question, and here the dialogs and the formation grid are
    // cleared before the battle is told.
    CloseDeckDialogs();
    ClearFormation();
    if (auto battle = Battle::current()) battle->Retreat();
}

// Counts the deck as it is stored now, so the result follows edits made in the deck dialogs.
int BattleFieldUIController::LocalHeroCount() const {
    auto players = BPlayerManager::Inst();
    return HeroCountOf(players ? BattleCardManager::Inst().GetCardgroup(players->LocalPlayerID()) : nullptr);
}

// Unlike the check in Init, this one also switches the dot off. An expedition adds a third limit:
// with 3 survivors and 3 heroes in the deck there is nobody left to add.
void BattleFieldUIController::RefreshFormReddot() {
    const int n = LocalHeroCount();
    const bool expeditionFull =
        Mode() == BattleMode::Expedition && n >= ArmyManager::Inst().LocalSurviveHeroCount();
    HudShow(goFormHeroReddot, n < OwnedCards() && !expeditionFull && n < OpenDeckSlots());
}

void BattleFieldUIController::OnClickChangeHero() {
    // A second click while the dialog is open does nothing.
    if (changeHeroCardIsOpen) return;
    HudShow(GO_ChangeHeroEff, true);
    // Set before the group dialog is closed below: OnCloseGroupDialog reads this flag and leaves
    // the camera in its offset position when it is true.
    changeHeroCardIsOpen = true;
    openFlag = true;
    // The expedition's dot goes out on the first opening, and the server is told so without a
    // reply being awaited.
    if (showFormReddot) {
        showFormReddot = false;
        HudShow(goFormHeroReddot, false);
        if (RpcClient* rpc = RpcClient::inst()) rpc->RpcWithoutBack(kCloseFormReddot, eng::Json::object());
    }
    if (formChangeGroup && changeHeroGroupIsOpen) {
        // Switch is set before the close call, so the dialog can tell a change of dialogs from a
        // plain close. The camera is already offset then, which is why the offset animation
        // belongs to the other branch.
        formChangeGroup->Switch = true;
        formChangeGroup->OnClickClose();
    } else if (auto* camera = BCameraComp::Inst()) {
        camera->DoFormOffsetAnim();
    }
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    formChangeCard = FormChangeCardDialog::Create(UIRootCtrl::DefaultPanel(), [weak] {
        if (auto self = std::static_pointer_cast<BattleFieldUIController>(weak.lock()); self && !IsNone(self))
            self->OnCloseCardDialog();
    });
    // No dialog (its template is missing): the camera back at once and the
    // flags as if it closed, so the button opens it again.
    if (!formChangeCard) {
        if (auto* camera = BCameraComp::Inst()) camera->CancelFormOffset();
        OnCloseCardDialog();
    }
}

void BattleFieldUIController::OnClickChangeGroup() {
    if (changeHeroGroupIsOpen) return;
    HudShow(GO_ChangeGroupEff, true);
    changeHeroGroupIsOpen = true;
    // The mirror of OnClickChangeHero: changeHeroGroupIsOpen is already true here, so closing the
    // card dialog does not send the camera back.
    if (formChangeCard && changeHeroCardIsOpen) {
        formChangeCard->Switch = true;
        formChangeCard->OnClickClose();
    } else if (auto* camera = BCameraComp::Inst()) {
        camera->DoFormOffsetAnim();
    }
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    formChangeGroup = FormChangeGroupDialog::Create(UIRootCtrl::DefaultPanel(), [weak] {
        if (auto self = std::static_pointer_cast<BattleFieldUIController>(weak.lock()); self && !IsNone(self))
            self->OnCloseGroupDialog();
    });
    if (!formChangeGroup) {
        // As with the card dialog, a failed creation undoes the camera offset and runs the close
        // step, so the button can be used again.
        if (auto* camera = BCameraComp::Inst()) camera->CancelFormOffset();
        OnCloseGroupDialog();
    }
}

void BattleFieldUIController::OnCloseCardDialog() {
    HudShow(GO_ChangeHeroEff, false);
    // The camera returns only if the group dialog is not open; in a switch between dialogs it has
    // to stay where it is.
    if (!changeHeroGroupIsOpen)
        if (auto* camera = BCameraComp::Inst()) camera->DoFormBackAnim();
    // The deck may have changed in the dialog, so the dot is worked out again from the present
    // count.
    RefreshFormReddot();
    changeHeroCardIsOpen = false;
    openFlag = false;
}

// Mirrors OnCloseCardDialog, with the card dialog's flag deciding whether the camera goes back.
void BattleFieldUIController::OnCloseGroupDialog() {
    HudShow(GO_ChangeGroupEff, false);
    if (!changeHeroCardIsOpen)
        if (auto* camera = BCameraComp::Inst()) camera->DoFormBackAnim();
    RefreshFormReddot();
    changeHeroGroupIsOpen = false;
    openFlag = false;
}

}  // namespace BattleLogic
