/*
 * Drives the icons of the battle HUD: one per own hero, plus the battle-field and area skills that
 * only show a tip when tapped. A hero icon is filled from its card and hero, then kept current in
 * two ways: battle events, filtered by battle id where they concern one unit, switch effects and
 * marks, while Update polls cooldown and health as long as the field is fighting. Taps go the
 * other way, either casting the skill or opening the scheme choice. The hero and its skill are
 * held weakly, so the code has to expect them to be gone.
 */
#include "battle/view/BattleHudParts.h"

#include <cmath>
#include <cstdio>

#include "battle/ArmyBaseModel.h"
#include "battle/BattleHooks.h"
#include "battle/BattleModule.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillController.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtils.h"
#include "player/ResUtils.h"
#include "presentation/audio/AudioManager.h"
#include "tilemap/TilemapDialog.h"
#include "tools/dev/switches/BattleTestDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/TipBoxes.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace BattleLogic {

namespace {

// Accepts an empty reference, so a template that lacks one of the optional parts simply shows
// nothing there.
void IconShow(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// The scheme's sprite name in the atlas "Scheme", or none without a row.
std::optional<std::string> SchemeIcon(int scheme) {
    // A failed query is logged and treated like a missing row, so one bad lookup costs the icon
    // its sprite but does not break the HUD's setup.
    try {
        ZRSqliteRowPtr row =
            ZRSqlite::inst().SqlQueryOne("select * from t_scheme_bt_map where id = ?", {std::to_string(scheme)});
        if (row)
            if (const std::string* path = row->Find("icon_path")) return *path;
    } catch (const std::exception& e) {
        eng::log::error(std::string("scheme icon ") + std::to_string(scheme) + ": " + e.what());
    }
    return std::nullopt;
}

}  // namespace

// ------------------------------------------------------------------ hero skill icon

void SkillIconCtrl::RegisterMembers(eng::rt::ClassBuilder<SkillIconCtrl>& c) {
    // These strings are the names under which handlers and fields are registered, so a rename here
    // has to be matched wherever the name is used.
    c.method("OnClickIssueSkill", &SkillIconCtrl::OnClickIssueSkill);
    c.method("OnClickScheme", &SkillIconCtrl::OnClickScheme);
// The macro turns the member's own name into the registered string, so the two cannot drift apart.
// The stars are not registered; Init finds them by path instead.
#define ZR_FIELD(name) c.field(#name, &SkillIconCtrl::name)
    ZR_FIELD(txtCDTimer);
    ZR_FIELD(rimgHero);
    ZR_FIELD(imgFrame);
    ZR_FIELD(imgCDMask);
    ZR_FIELD(imgHeroHP);
    ZR_FIELD(imgScheme);
    ZR_FIELD(btnHeroGO);
    ZR_FIELD(deadIcon);
    ZR_FIELD(muteIcon);
    ZR_FIELD(CDMaskGo);
    ZR_FIELD(schemeGO);
    ZR_FIELD(fxReadyGO_BG);
    ZR_FIELD(fxReadyGO_FG);
    ZR_FIELD(fxClickCtrl_BG);
    ZR_FIELD(fxClickCtrl_FG);
#undef ZR_FIELD
}

// Adds the template under the parent and runs Init on it, so a returned icon is already filled.
// The result is null when resources are not initialised or the template cannot be added, and the
// caller must check for that.
std::shared_ptr<SkillIconCtrl> SkillIconCtrl::Create(eng::Transform* ts, const std::shared_ptr<CardHeroModel>& cardDetail,
                                                     const std::shared_ptr<HeroServiceLocator>& hero) {
    auto icon = ZRResources::inited() ? LogicUtils::AddHotChild<SkillIconCtrl>(ts, kPath) : nullptr;
    if (!icon) {
        eng::log::warning(std::string("no skill icon template ") + kPath);
        return nullptr;
    }
    icon->Init(cardDetail, hero);
    return icon;
}

std::shared_ptr<SkillInfo> SkillIconCtrl::Skill() const { return _skill.lock(); }

// Yields 0 when the hero or its model is gone. Event handlers compare this id with the one in the
// event to tell whether it concerns their hero.
int SkillIconCtrl::HeroBid() const {
    auto h = _hero.lock();
    return h && h->model() ? h->model()->Bid : 0;
}

int SkillIconCtrl::CorpsBid() const {
    auto h = _hero.lock();
    return h && h->corps && h->corps->model ? h->corps->model->Bid : 0;
}

// Gives the full cooldown after the hero's intellect has shortened it, the denominator of the
// mask's fill. It is 0 without a living hero or skill, which UpdateCDMask treats as "no fraction".
float SkillIconCtrl::ReducedCD() const {
    auto h = _hero.lock();
    auto skill = Skill();
    if (!h || !h->model() || !skill || !skill->skBase) return 0;
    try {
        return SkillHelper::CDReducedByIntell(skill->skBase->CD, h->model()->Intell.get(), h->model());
    } catch (const std::exception& e) {
        // Without the reduction's configuration the icon shows the base cooldown.
        eng::log::error(std::string("skill icon cooldown: ") + e.what());
        return skill->skBase->CD;
    }
}

// The order matters: hero and skill must be stored before RefreshHp and ReducedCD read them, and
// group and card before the scheme lookup.
void SkillIconCtrl::Init(const std::shared_ptr<CardHeroModel>& cardDetail, const std::shared_ptr<HeroServiceLocator>& hero) {
    // Clearing first keeps the list at five entries if Init runs again on the same icon.
    imgStars.clear();
    if (gameObject)
        for (int i = 1; i <= 5; ++i) {
            eng::Transform* star = gameObject->transform().find("StarAnchor/StarIcon_" + std::to_string(i));
            // A missing star still gets an empty entry, so index i always means StarIcon_(i+1).
            imgStars.emplace_back(star ? star->owner().get<eng::Image>() : nullptr);
        }
    _card = cardDetail;
    _hero = hero;
    auto players = BPlayerManager::Inst();
    _group = players ? BattleCardManager::Inst().GetCardgroup(players->LocalPlayerID()) : nullptr;
    ArmyBaseModel* model = hero ? hero->model() : nullptr;
    // The icon follows the first skill in the model's list only; a hero without skills leaves the
    // reference empty.
    _skill = model && !model->Skills.empty() ? model->Skills.front() : nullptr;
    if (_card) {
        if (rimgHero) ZRResourcesHelper::LoadTextureToRawImage(rimgHero.get(), ResUtils::CombineCardHeadPath(_card->face_id()));
        if (imgFrame)
            ZRResourcesHelper::LoadSpriteToImage(imgFrame.get(), "CardAtlas",
                                                 "public_card_m" + std::to_string(static_cast<int>(_card->rarity())));
        // Bounded by the list as well as by the card: 3 stars light indices 0 to 2, and a value
        // above 5 lights no more than the five found. Stars beyond the count are left as the
        // template has them.
        for (int i = 0; i < static_cast<int>(imgStars.size()) && i < _card->card_star; ++i)
            if (imgStars[i]) imgStars[i]->owner().set_active(true);
    }
    IconShow(CDMaskGo, false);
    RefreshHp();
    _CDTime = ReducedCD();
    const int* scheme = _group && _card ? _group->DicAIScheme.Find(_card->pcid) : nullptr;
    // A card with no stored choice falls back to scheme 1, the same default OnSchemeConfirmed
    // uses.
    ShowScheme(scheme ? *scheme : 1);
    const bool schemeLocked = BattleHooks::hasFunctionButtonRecord("Scheme");
    IconShow(schemeGO, !schemeLocked);
}

void SkillIconCtrl::ShowScheme(int scheme) {
    if (!imgScheme) return;
    // Without an icon name the previous sprite stays in place.
    if (auto icon = SchemeIcon(scheme)) ZRResourcesHelper::LoadSpriteToImage(imgScheme.get(), "Scheme", *icon);
}

void SkillIconCtrl::DoDestroy() {
    _hero.reset();
    _group = nullptr;
    _card = nullptr;
    _skill.reset();
    if (gameObject) eng::destroy(*gameObject);
}

void SkillIconCtrl::OnEnable() {
    // The flag makes repeated enabling harmless, since a second round of listeners would handle
    // each event twice.
    if (_listening) return;
    auto owner = weak_from_this().lock();
    // Listeners are registered under a shared owner. If none exists yet, the flag stays unset so
    // that a later OnEnable can still subscribe.
    if (!owner) return;
    _listening = true;
    auto& bus = BGame::EventSystem();
    bus.AddEventListener(BEventID::IssueSkill, ENG_METHOD(this, SkillIconCtrl::OnIssueSkill), owner);
    bus.AddEventListener(BEventID::ArmyDizziness, ENG_METHOD(this, SkillIconCtrl::OnArmyDizziness), owner);
    bus.AddEventListener(BEventID::ArmySilence, ENG_METHOD(this, SkillIconCtrl::OnArmySilence), owner);
    bus.AddEventListener(BEventID::ArmyDead, ENG_METHOD(this, SkillIconCtrl::OnArmyDead), owner);
    bus.AddEventListener(BEventID::TimeOut, ENG_METHOD(this, SkillIconCtrl::OnTimeout), owner);
    bus.AddEventListener(BEventID::FormRemoveCard, ENG_METHOD(this, SkillIconCtrl::OnFormRemoveCard), owner);
    bus.AddEventListener(BEventID::FormRemoveGroup, ENG_METHOD(this, SkillIconCtrl::OnFormRemoveGroup), owner);
}

void SkillIconCtrl::OnDisable() {
    if (!_listening) return;
    _listening = false;
    // Removes by owner, so a listener added in OnEnable under that owner needs no matching line
    // here.
    if (auto owner = weak_from_this().lock()) BGame::EventSystem().RemoveEventListenerOfObj(owner);
}

// Checks run from the most to the least lasting obstacle: a dead hero gets its own message, then a
// muted one, while a tap during the cooldown is ignored silently. Outside a fight nothing happens
// at all.
void SkillIconCtrl::OnClickIssueSkill() {
    auto field = BattleFieldController::inst();
    if (!BattleTestDialog::EnableActiveSkill || !field || !field->IsFighting()) return;
    auto h = _hero.lock();
    ArmyBaseModel* model = h ? h->model() : nullptr;
    if (!model) return;
    if (model->IsDead) {
        AlertManager::ShowMini(model->Name + LANG(1170), 1.7f);
        return;
    }
    if (model->IsMute.get()) {
        AlertManager::ShowMini(model->Name + LANG(1171), 1.7f);
        return;
    }
    auto skill = Skill();
    if (skill && skill->CooldownTimer <= 0)
        if (auto* controller = h->skillController()) controller->IssueSkill(skill, h->position(), nullptr);
}

void SkillIconCtrl::OnClickDown() {
    _hasClickDown = true;
    _pressTimer = 0;
}

void SkillIconCtrl::OnClickUp() { _hasClickDown = false; }

void SkillIconCtrl::OnClickScheme() {
    auto field = BattleFieldController::inst();
    if (field && field->IsFighting()) return;
    // The panel may outlive this icon, for example when its card is removed from the formation, so
    // the callback holds it weakly and also checks that it has not been destroyed.
    std::weak_ptr<SkillIconCtrl> weak = std::static_pointer_cast<SkillIconCtrl>(shared_from_this());
    BattleHooks::showSchemePanel(_card, _group, [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnSchemeConfirmed();
    });
}

// The callback carries no value, so the chosen scheme is read back from the group's stored table.
// The icon is updated first, then the event tells the corps, identified by its battle id.
void SkillIconCtrl::OnSchemeConfirmed() {
    const int* stored = _group && _card ? _group->DicAIScheme.Find(_card->pcid) : nullptr;
    const int scheme = stored ? *stored : 1;
    ShowScheme(scheme);
    auto change = BEventParam::ChangeCorpSchemeParam();
    change->corpBID = CorpsBid();
    change->scheme = static_cast<AISchemeType>(scheme);
    BGame::EventSystem().DispatchEvent(BEventID::ChangeCorpScheme, change);
}

std::string SkillIconCtrl::CDText(float c) {
    // Truncates rather than rounds: 7.9 shows "7". Exactly 1 falls through to the decimal form and
    // shows "1.0".
    if (c > 1) return std::to_string(static_cast<int>(c));
    if (c > 0) {
        char text[16];
        // Rounding beforehand settles ties upwards: 0.25 becomes 2.5, then 3, and shows "0.3",
        // where the format alone would give "0.2". A remainder such as 0.04 shows "0.0".
        std::snprintf(text, sizeof text, "%.1f", std::round(c * 10) / 10);
        return text;
    }
    return {};
}

// Runs on each fighting frame. The fill is the remaining share of the reduced cooldown, so 3 left
// of 12 gives 0.25.
void SkillIconCtrl::UpdateCDMask() {
    auto skill = Skill();
    const float c = skill ? skill->CooldownTimer : 0;
    if (txtCDTimer) txtCDTimer->set_text(CDText(c));
    // A cooldown reduced to nothing has no fraction to show.
    if (imgCDMask) imgCDMask->set_fill_amount(_CDTime > 0 ? c / _CDTime : 0);
    // The mask waits while the click effect plays, even though the cooldown is already running; it
    // appears on the first frame after the effect ends if time is still left.
    if (c > 0 && !_isMaskActive && !isPlayingClickFX) {
        IconShow(CDMaskGo, true);
        _isMaskActive = true;
    } else if ((c <= 0 && _isMaskActive) || isPlayingClickFX) {
        // This branch also runs during the click effect, so a cast can trigger the callback too,
        // even if the mask was never up. The member is emptied before the call, which makes it
        // fire once and lets the callback install a new one.
        if (auto callback = std::move(CDFinished)) {
            CDFinished = nullptr;
            callback();
        }
        _isMaskActive = false;
        IconShow(CDMaskGo, false);
    }
}

void SkillIconCtrl::RefreshHp() {
    auto h = _hero.lock();
    ArmyBaseModel* model = h ? h->model() : nullptr;
    if (!imgHeroHP || !model) return;
    const int max = model->MaxHp.get();
    // The casts prevent integer division, which would give 0 for any health below the maximum: 150
    // of 600 must fill 0.25. A maximum of 0 shows an empty bar instead of dividing by it.
    imgHeroHP->set_fill_amount(max > 0 ? static_cast<float>(model->Hp.get()) / static_cast<float>(max) : 0);
}

void SkillIconCtrl::RefreshReady() {
    auto skill = Skill();
    const float c = skill ? skill->CooldownTimer : 0;
    // The effect lights from one second remaining, while a tap casts only at 0 or below. The flag
    // limits switching to the moments the threshold is crossed, so the objects are not toggled
    // each frame.
    if (!fxReady && c <= 1) {
        fxReady = true;
        IconShow(fxReadyGO_BG, true);
        IconShow(fxReadyGO_FG, true);
    } else if (fxReady && c > 1) {
        fxReady = false;
        IconShow(fxReadyGO_BG, false);
        IconShow(fxReadyGO_FG, false);
    }
}

void SkillIconCtrl::Update() {
    if (_hasClickDown && !_isShowSkillDetail) _pressTimer += HotBehaviour::deltaTime;
    if (!_hasClickDown && _isShowSkillDetail) _isShowSkillDetail = false;
    auto field = BattleFieldController::inst();
    // Outside the fight the cooldown, health and ready displays keep their last state.
    if (!field || !field->IsFighting()) return;
    UpdateCDMask();
    RefreshHp();
    RefreshReady();
}

void SkillIconCtrl::OnIssueSkill(IParam* param) {
    auto* issue = dynamic_cast<IssueSkillEvtParam*>(param);
    auto skill = Skill();
    // The event reaches each listening icon, so both skill and caster must match; two heroes may
    // carry the same skill id.
    if (!issue || !skill || !skill->skBase || issue->skID != skill->skBase->ID || issue->casterBID != HeroBid()) return;
    // Holds the cooldown mask back until the delayed callback below clears it; without that reset
    // UpdateCDMask would keep hiding the mask.
    isPlayingClickFX = true;
    fxReady = false;
    IconShow(fxReadyGO_BG, false);
    IconShow(fxReadyGO_FG, false);
    if (fxClickCtrl_BG)
        if (auto* fx = fxClickCtrl_BG->get<ParticleEffectPlayCtrl>()) fx->PlayOnce(kClickFxBG, nullptr);
    if (fxClickCtrl_FG)
        if (auto* fx = fxClickCtrl_FG->get<ParticleEffectPlayCtrl>()) fx->PlayOnce(kClickFxFG, nullptr);
    if (btnHeroGO) {
        // The completion step runs after the shrink to 0.8, when the button may already be
        // destroyed, so it checks its own reference before growing back to full size.
        eng::Ref<eng::SceneObject> body = btnHeroGO;
        eng::tween::scale(btnHeroGO->transform(), {0.8f, 0.8f, 1}, 0.4f)->on_complete([body] {
            if (body) eng::tween::scale(body->transform(), {1, 1, 1}, 0.4f);
        });
    }
    // Weak, so the pending timer neither keeps a removed icon alive nor touches a dead one.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    ZRTimer::Delay(1.0f, [weak] {
        if (auto self = std::static_pointer_cast<SkillIconCtrl>(weak.lock())) self->isPlayingClickFX = false;
    });
    if (transform) AudioManager::PlayClipUI3D(kClickSound, *transform, 0.5f, 0.3f);
    // Recomputed at each cast because the hero's intellect may have changed since the last one;
    // the mask's fraction then refers to the cooldown that is now starting.
    _CDTime = ReducedCD();
}

void SkillIconCtrl::OnArmyDizziness(IParam* param) {
    if (auto* p = dynamic_cast<ArmyDizzinessEvtParam*>(param); p && p->armyBID == HeroBid()) IconShow(muteIcon, p->isDizziness);
}

void SkillIconCtrl::OnArmySilence(IParam* param) {
    if (auto* p = dynamic_cast<ArmySilenceEvtParam*>(param); p && p->armyBID == HeroBid()) IconShow(muteIcon, p->isSilence);
}

void SkillIconCtrl::OnArmyDead(IParam* param) {
    if (auto* p = dynamic_cast<ArmyDeadEvtParam*>(param); p && p->victimBID == HeroBid()) ProcessDeathUI();
}

// A timeout names no unit, so each listening icon takes on the dead look, whether or not its hero
// still lives.
void SkillIconCtrl::OnTimeout(IParam* /*param*/) { ProcessDeathUI(); }

void SkillIconCtrl::ProcessDeathUI() {
    if (txtCDTimer) txtCDTimer->set_text("");
    IconShow(CDMaskGo, false);
    IconShow(deadIcon, true);
    IconShow(fxReadyGO_BG, false);
    IconShow(fxReadyGO_FG, false);
}

// Compares the corps' id, not the hero's, because the formation removes whole corps. Removing the
// group clears every listening icon without a comparison.
void SkillIconCtrl::OnFormRemoveCard(IParam* param) {
    if (auto* p = dynamic_cast<FormRemoveCardEvtParam*>(param); p && p->corpBID == CorpsBid()) DoDestroy();
}

void SkillIconCtrl::OnFormRemoveGroup(IParam* /*param*/) { DoDestroy(); }

// ------------------------------------------------------------------ global row

void BattleFieldSkillIconCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleFieldSkillIconCtrl>& c) {
    c.method("OnClick", &BattleFieldSkillIconCtrl::OnClick);
    c.field("Icon", &BattleFieldSkillIconCtrl::Icon);
}

// Unlike SkillIconCtrl::Create, this only adds the template; the caller must check for null and
// then call Init.
std::shared_ptr<BattleFieldSkillIconCtrl> BattleFieldSkillIconCtrl::GetIcon(eng::Transform* parent) {
    return ZRResources::inited() ? LogicUtils::AddHotChild<BattleFieldSkillIconCtrl>(parent, kPath) : nullptr;
}

void BattleFieldSkillIconCtrl::Init(const std::shared_ptr<SkillInfo>& info) {
    // Without skill data the icon keeps its current image and texts.
    if (!info || !info->skBase) return;
    // Name and description are copied now, so a later tap needs no access to the skill.
    _name = info->skBase->Name;
    _desc = SkillHelper::ProcessSkillDesc(*info, 1);
    if (Icon) ZRResourcesHelper::LoadTextureToRawImage(Icon.get(), "SkillIcons/" + info->skBase->Img + ".jpg");
}

void BattleFieldSkillIconCtrl::OnClick() {
    auto box = AutoSizeTipBoxCtrl::GetAutoSizeTipBox();
    eng::Transform* parent = transform ? transform->parent() : nullptr;
    // The tip is placed against the parent's rectangle, not the icon's own; without a parent that
    // has one, the tap shows nothing.
    auto* rect = parent ? parent->owner().get<eng::LayoutRect>() : nullptr;
    if (box && rect) box->Show(rect, _name, _desc, nullptr, PosType::Down, {0, 0}, true, true);
}

void BattleFieldAreaSkillIconCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleFieldAreaSkillIconCtrl>& c) {
    c.method("OnClick", &BattleFieldAreaSkillIconCtrl::OnClick);
    c.field("areaImg", &BattleFieldAreaSkillIconCtrl::areaImg);
    c.field("btn", &BattleFieldAreaSkillIconCtrl::btn);
}

std::shared_ptr<BattleFieldAreaSkillIconCtrl> BattleFieldAreaSkillIconCtrl::GetIcon(eng::Transform* parent) {
    return ZRResources::inited() ? LogicUtils::AddHotChild<BattleFieldAreaSkillIconCtrl>(parent, kPath) : nullptr;
}

// An unset and an empty current map are treated alike, so the query in Init always receives a
// non-empty id.
std::string BattleFieldAreaSkillIconCtrl::MapId() {
    std::string id = TilemapDialog::Current_Map_ID().value_or(std::string());
    return id.empty() ? "195" : id;
}

// Meant to be called once per icon, since each call adds another click listener.
void BattleFieldAreaSkillIconCtrl::Init() {
    if (btn) {
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        btn->on_click.add_listener([weak] {
            if (auto self = std::static_pointer_cast<BattleFieldAreaSkillIconCtrl>(weak.lock()); self && !IsNone(self))
                self->OnClick();
        });
    }
    try {
        ZRSqliteRowPtr row = ZRSqlite::inst().SqlQueryOne("select * from t_adv_map_info where id = ?", {MapId()});
        const std::string* dynasty = row ? row->Find("dynasty") : nullptr;
        // The sprite name is built from the map's row: a dynasty of "3" loads "area_3". With no
        // row or no such column the template's image stays.
        if (dynasty && areaImg) ZRResourcesHelper::LoadSpriteToImage(areaImg.get(), "CommonAtlas", "area_" + *dynasty);
    } catch (const std::exception& e) {
        eng::log::error(std::string("area icon: ") + e.what());
    }
}

void BattleFieldAreaSkillIconCtrl::OnClick() {
    auto box = AutoSizeAreaTipBoxCtrl::GetAutoSizeTipBox();
    // The anchor comes from the area image's parent, so a template without that image gives no
    // tip.
    eng::Transform* parent = areaImg ? areaImg->owner().transform().parent() : nullptr;
    auto* rect = parent ? parent->owner().get<eng::LayoutRect>() : nullptr;
    if (box && rect) box->Show(rect, LANG(1138), PosType::Down, {0, 0}, true);
}

}  // namespace BattleLogic
