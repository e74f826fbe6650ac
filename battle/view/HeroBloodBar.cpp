/*
 * Shows a hero's name, stars, health and shield in a bar that follows its army. Create places the
 * bar in the battle field's panel and Init binds it to the army's model, sets the colours and
 * fills, and starts the following. After that Update moves the bar each frame, while battle events
 * filtered by the army's Bid refresh the fills or destroy the bar. Health and shield jump to their
 * new values at once; the lost-health image stays behind and catches up after a delay. The switch
 * in BattleTestDialog turns off the events, the movement and the refreshes together.
 */
#include "battle/view/HeroBloodBar.h"

#include <fmt/format.h>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "cards/CardHeroModel.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/text.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "tools/dev/switches/BattleTestDialog.h"
#include "ui/effects/Gradient.h"

namespace BattleLogic {

// The three tables share one row index, which RarityRow gives for the card's rarity. Row 0, for
// example, pairs the grey text {171, 171, 171} with the outline {75, 75, 75} and the shadow {86,
// 86, 90}, so a new row has to be added to all three.
const eng::Color32 HeroBloodBar::textColor[5] = {
    {171, 171, 171, 255}, {86, 177, 140, 255}, {91, 171, 204, 255}, {227, 150, 227, 255}, {255, 207, 61, 255}};
const eng::Color32 HeroBloodBar::textOutLine[5] = {
    {75, 75, 75, 255}, {10, 77, 35, 255}, {53, 80, 141, 255}, {155, 11, 176, 255}, {208, 19, 19, 255}};
const eng::Color32 HeroBloodBar::textShadow[5] = {
    {86, 86, 90, 255}, {71, 71, 97, 255}, {100, 88, 151, 255}, {111, 72, 117, 255}, {208, 85, 31, 255}};

void HeroBloodBar::RegisterMembers(eng::rt::ClassBuilder<HeroBloodBar>& c) {
    c.field("Content", &HeroBloodBar::Content);
    c.field("imgHp", &HeroBloodBar::imgHp);
    c.field("imgLostHp", &HeroBloodBar::imgLostHp);
    c.field("imgShield", &HeroBloodBar::imgShield);
    c.field("txtHeroName", &HeroBloodBar::txtHeroName);
    c.field("flashFX", &HeroBloodBar::flashFX);
    c.field("imgStar", &HeroBloodBar::imgStar);
    c.field("starParent", &HeroBloodBar::starParent);
    c.field("bossHpBg", &HeroBloodBar::bossHpBg);
    c.field("effects", &HeroBloodBar::effects);
    c.field("isBoss", &HeroBloodBar::isBoss);
}

// Returns none without an army, its model or the created object. The object is named after the
// army, such as HeroBloodBar_12 for Bid 12.
std::shared_ptr<HeroBloodBar> HeroBloodBar::Create(const std::shared_ptr<ArmyServiceLocator>& army, bool isBoss) {
    if (!army || !army->model()) return nullptr;
    auto field = BattleFieldController::inst();
    eng::Transform* panel = field && field->HeroHPBarPanel ? &field->HeroHPBarPanel->transform() : nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(
        panel, kTemplate, -1, "HeroBloodBar_" + std::to_string(army->model()->Bid), true);
    if (!go) return nullptr;
    // A template that already carries the component keeps it; adding another would give one object
    // two bars.
    auto bar = HotGameObjectExt::GetHotComponent<HeroBloodBar>(*go);
    if (!bar || IsNone(bar)) bar = HotGameObjectExt::AddHotComponent<HeroBloodBar>(*go);
    // Set before Init, which reads it to show or hide the boss background.
    bar->isBoss = isBoss;
    bar->Init(army);
    return bar;
}

// Spreads short names out: one or two UTF-16 units each get a space after them, so "AB" becomes "A
// B " with a trailing space. An empty name, or one of three units or more, comes back unchanged.
std::string HeroBloodBar::HeroName(const std::string& name) {
    const size_t n = eng::text::u16_len(name);
    if (n == 0 || n >= 3) return name;
    std::string out;
    for (size_t i = 0; i < n; ++i) out += eng::text::u16_substr(name, i, 1) + " ";
    return out;
}

void HeroBloodBar::Init(const std::shared_ptr<ArmyServiceLocator>& army) {
    _model = army ? army->modelRef() : nullptr;
    if (!_model) return;
    // Has to come before the colours below: it loads _rarity, from which their table row is taken.
    setHeroNameStyleAndStar();
    if (transform) transform->set_position(kStartPos);
    SetFollowParams(_model->BuffHeadAnchor());
    if (txtHeroName) txtHeroName->set_text(HeroName(_model->Name));
    if (imgHp)
        ZRResourcesHelper::LoadSpriteToImage(imgHp.get(), "UIBattleAtlas",
                                             _model->Faction == CardFaction::Army2 ? "fight_flag_lifeba1"
                                                                                   : "fight_flag_lifeba2");
    const int row = RarityRow(_rarity);
    if (txtHeroName) {
        eng::SceneObject& text = txtHeroName->owner();
        // Only the second gradient colour follows the rarity; the top colour stays as the template
        // has it.
        if (auto* gradient = text.get<Gradient>()) gradient->SetColors(gradient->topColor, textColor[row]);
        const std::vector<eng::Shadow*> shadows = text.get_all<eng::Shadow>();
        // Matched to the text's shadow components by position: the first becomes white, the second
        // takes the outline colour, the third the shadow colour. Reordering the components in the
        // template would swap the colours. Extra components keep theirs, and a text with fewer
        // uses only the first entries.
        const eng::Color32 tints[] = {{255, 255, 255, 255}, textOutLine[row], textShadow[row]};
        for (size_t i = 0; i < shadows.size() && i < std::size(tints); ++i) shadows[i]->effect_color = EffectColor(tints[i]);
    }
    SetFills();
    // The lost-health image starts level with the health, so a new bar shows no loss, even for an
    // army that begins wounded.
    if (imgLostHp && imgHp) imgLostHp->set_fill_amount(imgHp->fill_amount());
}

// Takes the rarity from the card table by CardId and the stars from the battle's cards by Pcid.
// The two are independent: an army without a battle card still gets its rarity colours, only its
// stars are hidden.
void HeroBloodBar::setHeroNameStyleAndStar() {
    auto card = BattleCardManager::Inst().QueryOneCardHero(_model->Pcid);
    if (bossHpBg) bossHpBg->set_active(isBoss);
    _rarity = 0;
    if (ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_card_hero_mem_map", "id_mem_map",
                                                            fmt::format("{}", _model->CardId)))
        if (const std::string* cell = row->Find("rarity")) {
            try {
                _rarity = eng::cs::parse_int32(*cell);
            } catch (const eng::Exception&) {
                _rarity = 0;  // no number: the first row of the colour tables
            }
        }
    if (!card) {
        if (starParent) starParent->set_active(false);
        return;
    }
    const int stars = card->card_star;
    if (starParent) starParent->set_active(stars > 0);
    // Stars beyond the template's objects have none to show.
    for (size_t i = 0; i < imgStar.size(); ++i)
        if (imgStar[i]) imgStar[i]->set_active(static_cast<int>(i) < stars);
    if (stars >= 5)
        for (const auto& effect : effects)
            if (effect) effect->set_active(true);
}

// Health and shield share one scale, the maximum health plus the shield. With 600 of 800 health
// and a shield of 200 the whole is 1000: health is measured as 600 and the shield image as 800, so
// the shield shows as the stretch beyond the health. Gaining a shield therefore shortens the
// health part although no health was lost.
void HeroBloodBar::SetFills() {
    if (!_model) return;
    const float hp = static_cast<float>(_model->Hp.get());
    const float whole = static_cast<float>(_model->MaxHp.get()) + _model->ShieldValue.get();
    if (imgHp) imgHp->set_fill_amount(BarFill(hp, whole));
    if (imgShield) imgShield->set_fill_amount(BarFill(hp + _model->ShieldValue.get(), whole));
}

// Clearing the flag matters as much as the move: Update would otherwise put the bar back over the
// army on the next frame.
void HeroBloodBar::Hide() {
    _showBloodBar = false;
    if (transform) transform->set_position(_hidePos);
}

// Listeners can be added before Init has set the model; until then IsMine is false for every Bid
// and the events pass by.
void HeroBloodBar::OnEnable() {
    if (!BattleTestDialog::EnableBloodBarAndTips) return;
    BillBoard::OnEnable();
    BEventSystem& bus = BGame::EventSystem();
    auto self = shared_from_this();
    bus.AddEventListener(BEventID::ArmyDead, ENG_METHOD(this, HeroBloodBar::OnArmyDead), self);
    // A suicide ends the bar just as a death does, through the same handler.
    bus.AddEventListener(BEventID::ArmySuicide, ENG_METHOD(this, HeroBloodBar::OnArmyDead), self);
    bus.AddEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, HeroBloodBar::AfterArmyDmg), self);
    bus.AddEventListener(BEventID::ArmyRecovered, ENG_METHOD(this, HeroBloodBar::OnArmyRecover), self);
    bus.AddEventListener(BEventID::AfterShieldValueChanged, ENG_METHOD(this, HeroBloodBar::OnArmyShieldChanged), self);
}

void HeroBloodBar::OnDisable() { StopFollowing(); }

void HeroBloodBar::Update() {
    if (!BattleTestDialog::EnableBloodBarAndTips || !_showBloodBar || BillBoardFieldIdle()) return;
    // The bar does not depend on the death event alone: when the army's object is gone, it removes
    // itself here.
    if (!_model || !_model->gameObject) {
        if (gameObject) eng::destroy(*gameObject);
        return;
    }
    // _followTran is used only after Follow has succeeded. The height offset goes to Content and
    // not to the bar's own transform, which leaves the followed position untouched.
    if (!Follow()) return;
    if (Content) Content->transform().set_local_position({0, CalcHeightOffset(_followTran->position(), View_Y_Offset), 0});
}

bool HeroBloodBar::IsMine(int bid) const { return _model && _model->Bid == bid; }

void HeroBloodBar::OnArmyDead(IParam* param) {
    auto* p = dynamic_cast<ArmyDeadEvtParam*>(param);
    if (p && IsMine(p->victimBID) && gameObject) eng::destroy(*gameObject);
}

void HeroBloodBar::AfterArmyDmg(IParam* param) {
    // Tests the model's IsBoss, not the bar's own isBoss field; damage to such an army does not
    // refresh this bar.
    if (!_model || _model->IsBoss) return;
    auto* p = dynamic_cast<AfterArmyDmgEvtParam*>(param);
    if (p && IsMine(p->victimBID)) RefreshUI();
}

void HeroBloodBar::OnArmyRecover(IParam* param) {
    auto* p = dynamic_cast<ArmyRecoveredEvtParam*>(param);
    if (p && IsMine(p->victimBID)) RefreshUI();
}

void HeroBloodBar::OnArmyShieldChanged(IParam* param) {
    auto* p = dynamic_cast<ArmyShieldValueChangedEvtParam*>(param);
    if (p && IsMine(p->armyBID)) RefreshUI();
}

// Shared by damage, healing and shield changes. After a hit from 0.8 to 0.6 the lost image stays
// at 0.8 until the delay has passed; after a heal from 0.5 to 0.7 it is raised to 0.7 at once.
void HeroBloodBar::RefreshUI() {
    if (!BattleTestDialog::EnableBloodBarAndTips) return;
    if (flashFX) flashFX->play(kFlashState);
    SetFills();
    const float hpFill = imgHp ? imgHp->fill_amount() : 0.f;
    // A heal leaves nothing to catch up.
    if (imgLostHp && imgLostHp->fill_amount() <= hpFill) imgLostHp->set_fill_amount(hpFill);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    _lostTimer = ZRTimer::Delay(
        kLostDelay,
        [weak] {
            auto self = std::static_pointer_cast<HeroBloodBar>(weak.lock());
            if (!self || IsNone(self)) return;
            // The health fill is read when the timer fires, not when it was started, so hits taken
            // during the delay are included in the catch-up.
            CatchUpLostFill(self->imgLostHp.get(), self->imgHp ? self->imgHp->fill_amount() : 0.f, self->_lostTween);
        },
        false, this);
}

}  // namespace BattleLogic
