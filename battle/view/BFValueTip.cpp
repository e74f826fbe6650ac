/*
 * Shows a number or word for one battle result, such as damage, healing, a miss or a morale
 * change, over a position. RefreshUI stores the type and card kind first, since BuildText reads
 * them, then sets colours, size and start place and begins one of two motions: a scale pop for
 * skill damage, a straight move for the rest. Either ends in Finish, which parks the tip in the
 * pool. While the tip shows, Update keeps it turned like the battle camera.
 */
#include "battle/view/BFValueTip.h"

#include <fmt/format.h>

#include "battle/core/BattleFieldController.h"
#include "battle/view/BFTipValuePool.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/camera.h"
#include "ui/effects/Gradient.h"

namespace BattleLogic {

namespace {
constexpr eng::Color32 ValueTipRgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }
}  // namespace

const BFValueTip::ColorSet BFValueTip::Red{ValueTipRgb(255, 249, 150), ValueTipRgb(255, 0, 52),
                                           ValueTipRgb(241, 0, 31), ValueTipRgb(135, 0, 35)};
const BFValueTip::ColorSet BFValueTip::Yellow{ValueTipRgb(255, 225, 4), ValueTipRgb(255, 255, 255),
                                              ValueTipRgb(248, 132, 0), ValueTipRgb(118, 86, 0)};
const BFValueTip::ColorSet BFValueTip::Green{ValueTipRgb(90, 255, 142), ValueTipRgb(255, 255, 255),
                                             ValueTipRgb(0, 241, 20), ValueTipRgb(0, 132, 25)};

// The table is indexed by the enum value, so its order must match the values from 0 to 16.
// Undefined is tested first, and another value outside the table comes out as its plain number.
std::string BFValueTypeName(BFValueType type) {
    static constexpr const char* kNames[] = {"NormalDmg",  "CritDmg",   "SkillDmg",  "ReboundDmg", "Recover",
                                             "AtkVampire", "CritRecover", "MoraleUp", "MoraleDown", "ToDie",
                                             "Rebound",    "Dizziness", "Mute",      "Disarm",     "Miss",
                                             "Block",      "ReduceDefeatCrit"};
    const int i = static_cast<int>(type);
    if (type == BFValueType::Undefined) return "Undefined";
    if (i >= 0 && i < static_cast<int>(std::size(kNames))) return kNames[i];
    return fmt::format("{}", i);
}

void BFValueTip::RegisterMembers(eng::rt::ClassBuilder<BFValueTip>& c) {
    c.field("txtTip", &BFValueTip::txtTip);
    c.field("txtGradient", &BFValueTip::txtGradient);
    c.field("txtShadow", &BFValueTip::txtShadow);
    c.field("txtOutline", &BFValueTip::txtOutline);
}

void BFValueTip::OnEnable() {
    auto field = BattleFieldController::inst();
    _BFCamera = field ? eng::Ref<eng::Camera>(field->BattleCamera()) : eng::Ref<eng::Camera>();
}

void BFValueTip::OnDisable() { _BFCamera = nullptr; }

void BFValueTip::Update() {
    if (_isHide || !_BFCamera || !transform) return;
    transform->set_rotation(_BFCamera->owner().transform().rotation());
}

std::string BFValueTip::BuildText(int val) const {
    using T = BFValueType;
    const bool hero = _cardType == ::CardType::Hero;
    switch (_tipType) {
        case T::NormalDmg:
        case T::SkillDmg:
        // The minus sign comes with the number, so only the plus is added: 120 gives "+120", -120
        // gives "-120" and 0 gives "0".
        case T::Recover: return (val > 0 ? "+" : "") + fmt::format("{}", val);
        // Heroes get the amount after the word, other cards only the word.
        case T::CritDmg: return LANG(1158) + (hero ? fmt::format("{}", val) : "");
        // Below 1 the text is empty, but the tip still runs its motion.
        case T::AtkVampire: return val >= 1 ? LANG(1159) + fmt::format("{}", val) : "";
        case T::MoraleUp: return LANG(1160) + fmt::format("{}", val);
        case T::MoraleDown: return LANG(1161) + fmt::format("{}", val);
        case T::Dizziness: return LANG(1164);
        case T::Miss: return LANG(1163);
        case T::Block: return LANG(1162) + (hero ? fmt::format("{}", val) : "");
        default:
            eng::log::warning("tipType\u3000没有类型 :\u3000" + BFValueTypeName(_tipType));
            return "";
    }
}

void BFValueTip::ApplyColors(const ColorSet& set) {
    if (txtGradient) txtGradient->SetColors(set.top, set.bottom);
    if (txtShadow) txtShadow->effect_color = EffectColor(set.shadow);
    if (txtOutline) txtOutline->effect_color = EffectColor(set.outline);
}

void BFValueTip::RefreshUI(eng::Vec3 position, int val, BFValueType tipType, CardFaction faction,
                           ::CardType cardType) {
    using T = BFValueType;
    _isHide = false;
    _faction = faction;
    _cardType = cardType;
    _tipType = tipType;
    const std::string text = BuildText(val);
    if (txtTip) txtTip->set_text(text);

    if (faction == CardFaction::Army1) ApplyColors(Red);
    else if (faction == CardFaction::Army2) ApplyColors(Yellow);
    // Must come after the faction colours to override them: a Recover tip for Army1 is set to red
    // and then to green.
    if (tipType == T::Recover || tipType == T::AtkVampire || tipType == T::CritRecover) ApplyColors(Green);

    if (txtTip) {
        // Skill damage gets 45 and the rest 30. For a pawn the four types below drop to 15, while
        // its skill damage stays at 45.
        int size = tipType == T::SkillDmg ? 45 : 30;
        if (cardType == ::CardType::Pawn &&
            (tipType == T::CritDmg || tipType == T::ToDie || tipType == T::Miss || tipType == T::Block))
            size = 15;
        txtTip->font_size = size;
        txtTip->set_vertices_dirty();
    }
    if (!transform) return;
    eng::Transform& t = *transform;
    t.set_position(faction == CardFaction::Army2 ? position + eng::Vec3{0, _amendRiseBlue, 0} : position);
    // Read back after the Army2 shift but before the hero or pawn lift, which both branches below
    // add to it.
    _originPos = t.position();
    const bool hero = cardType == ::CardType::Hero;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    auto done = [weak] {
        if (auto self = std::static_pointer_cast<BFValueTip>(weak.lock())) self->Finish();
    };
    if (tipType == T::SkillDmg) {
        t.set_position(_originPos + eng::Vec3{0, hero ? kSkillLiftHero : kSkillLiftPawn, 0});
        // The pop starts at half of s, grows to three times s in 0.05 s, returns to s in 0.05 s
        // and holds there for 0.6 s, 0.7 s in all. It has to end at s because the tip is reused,
        // and the next skill hit reads the scale it finds as its base.
        const eng::Vec3 s = t.local_scale();
        t.set_local_scale(s * 0.5f);
        auto seq = eng::tween::sequence();
        seq->append(eng::tween::scale(t, s * 3.f, 0.05f));
        seq->append(eng::tween::scale(t, s, 0.05f));
        seq->append(eng::tween::scale(t, s, 0.6f));
        seq->set_target(t).on_complete(done);
    } else {
        const float lift = hero ? START_OFFSET_Y_HERO : START_OFFSET_Y_PAWN;
        const float rise = hero ? DEST_OFFSET_Y_HERO : DEST_OFFSET_Y_PAWN;
        const eng::Vec3 start = _originPos + eng::Vec3{0, lift, 0};
        t.set_position(start);
        // The rise counts from the lifted start, so the tip ends at _originPos plus lift plus
        // rise.
        eng::tween::move(t, start + eng::Vec3{0, rise, 0}, _durationMove)->on_complete(done);
    }
}

void BFValueTip::Finish() {
    // Stops Update from turning the tip once it is parked.
    _isHide = true;
    BFTipValuePool::HideValueTip(std::static_pointer_cast<BFValueTip>(shared_from_this()));
}

}  // namespace BattleLogic
