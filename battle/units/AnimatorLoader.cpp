/*
 * Builds the animators of battle units and their mounts from the clip names in the soldier
 * configuration. The card type decides between a skeleton animator for heroes and a vertex
 * animator for the rest, and that choice also fixes the root path and the clip format. Clips are
 * filed under an action and an index, and LoadActionClip does this for every caller. The attack
 * loaders and the skill part of LoadAnimator then add the timed events that report hits and casts.
 * The indexes are a contract with the code that plays the actions, so they must not shift.
 */
#include "battle/units/AnimatorLoader.h"

#include <vector>

#include "battle/units/CharactorLoader.h"
#include "battle/units/MountCtrl.h"
#include "battle/view/UnitAnimators.h"
#include "cards/CardBaseModel.h"
#include "cards/SkillBase.h"
#include "data/ZRResources.h"
#include "engine/anim_events.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/anim/ZRAnimClip.h"

namespace BattleLogic {

namespace {

using Type = AnimatorLoader::AnimatorType;

const char* RootOf(Type type) {
    return type == Type::SkeletonAnimator ? CharactorLoader::heroModelRootPath : CharactorLoader::pawnModelRootPath;
}

// The animator script on the unit's (or horse's) object, above its model.
std::shared_ptr<ArmyAnimator> MakeAnimator(Type type, eng::SceneObject& owner) {
    if (type == Type::SkeletonAnimator) return HotGameObjectExt::AddHotComponent<SkelAnimator>(owner);
    return HotGameObjectExt::AddHotComponent<VertAnimator>(owner);
}

// Empty pieces are kept, so "a,,b" gives three entries and an empty text gives one. The combo
// loader relies on this, since the position of an entry decides its meaning.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        const size_t to = text.find(',', from);
        out.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) return out;
        from = to + 1;
    }
}

// A number of a configuration cell; none (logged) when it does not read.
template <class T, class Parse>
std::optional<T> ParseCell(const std::string& text, Parse parse, const std::string& what) {
    try {
        return parse(text);
    } catch (const eng::Exception&) {
        eng::log::error("bad " + what + " in the skill configuration: \"" + text + "\"");
        return std::nullopt;
    }
}

}  // namespace

// Returns the clip's length so that callers can place an end event, or none if there is no clip.
// The type must be the one the animator was made with, because the casts below are not checked.
std::optional<float> AnimatorLoader::LoadActionClip(ArmyAnimator& animator, AnimatorType type, AnimAction action,
                                                    int index, const std::string& path) {
    // A name of "0" or an empty name means the action is not configured, so it is passed over
    // without a log entry. A configured clip that fails to load is logged.
    if (path.ends_with("/0") || path.ends_with("/")) return std::nullopt;
    std::string p = path;
    if (type == Type::VertexAnimator) {
        if (eng::assets::extension_of(p).empty()) p += ".asset";
        auto clip = ZRResources::Load<ZRAnimation::ZRAnimClipAsset>(p);
        if (!clip) {
            eng::log::error("failed loading vertex clip at path:" + p);
            return std::nullopt;
        }
        static_cast<VertAnimator&>(animator).AddActionClip(action, index, clip, p);
        return clip->length();
    }
    if (eng::assets::extension_of(p).empty()) p += ".anim";
    auto clip = ZRResources::Load<eng::AnimationClip>(p);
    if (!clip) {
        eng::log::error("failed loading skeleton clip at path:" + p);
        return std::nullopt;
    }
    static_cast<SkelAnimator&>(animator).AddActionClip(action, index, clip, p);
    return clip->length;
}

// The event text "0;1" has the same form as in a combo: position 0, one hit in all. Only the
// skeleton animator gets an OnAttackEnd, at the clip's length.
void AnimatorLoader::LoadSingleAttack(ArmyAnimator& animator, AnimatorType type, const std::string& path,
                                      float time, int index) {
    const auto length = LoadActionClip(animator, type, AnimAction::Attack, index, path);
    animator.AddClipEvent(AnimAction::Attack, index, "OnAttackTrigger", time, "0;1");
    if (type == Type::SkeletonAnimator) animator.AddClipEvent(AnimAction::Attack, index, "OnAttackEnd", length.value_or(0), "");
}

// The times alternate between a hit and the end of that hit, and the last hit is closed by the
// clip's end. "0.2,0.5,0.8" gives 3 / 2 + 1 = 2 hits: a trigger "0;2" at 0.2, an end at 0.5 and a
// trigger "2;2" at 0.8. The first number is the position in the list, so hits carry 0, 2, 4 and so
// on.
void AnimatorLoader::LoadComboAttack(ArmyAnimator& animator, AnimatorType type, const std::string& path,
                                     const std::string& times, int index, const std::string& objectName) {
    const auto length = LoadActionClip(animator, type, AnimAction::Attack, index, path);
    const std::vector<std::string> entries = SplitCommas(times);
    const size_t n = entries.size();
    if (n % 2 == 0) eng::log::error("连招动作配置错误，连招的event时间必须是奇数个;预制名字:" + objectName);
    const std::string hits = std::to_string(n / 2 + 1);
    for (size_t p = 0; p < n; ++p) {
        const auto time = ParseCell<float>(entries[p], eng::cs::parse_float, "combo event time");
        // An unreadable time, already logged by ParseCell, drops only its own event; the later
        // entries keep their positions.
        if (!time) continue;
        if (p % 2 == 0) animator.AddClipEvent(AnimAction::Attack, index, "OnAttackTrigger", *time, std::to_string(p) + ";" + hits);
        else animator.AddClipEvent(AnimAction::Attack, index, "OnAttackEndOfOne", *time, "");
    }
    if (type == Type::SkeletonAnimator) animator.AddClipEvent(AnimAction::Attack, index, "OnAttackEnd", length.value_or(0), "");
}

// Puts the animator on the unit's object and fills its slots in one of two ways: a short set for
// exhibition, or the battle set with attack and cast events. forceLoadAllAnim overrides the short
// set. A bid of 0 is logged, but loading goes on.
std::shared_ptr<ArmyAnimator> AnimatorLoader::LoadAnimator(eng::SceneObject& entity, const CardBaseModel& cardModel,
                                                               bool usedInExhibition, int bid, bool forceLoadAllAnim,
                                                               bool loadFailAnim) {
    const std::string bidText = std::to_string(bid);
    if (bid == 0) eng::log::error("no Bid:" + entity.name());
    const Type type = cardModel.CardType == ::CardType::Hero ? Type::SkeletonAnimator : Type::VertexAnimator;
    auto animator = MakeAnimator(type, entity);
    animator->Initialize(bidText);
    // Without soldier data there are no clip names, so the caller gets an initialized animator
    // with no clips.
    if (!cardModel.Soldier) return animator;
    const SoldierBaseModel& s = *cardModel.Soldier;
    const std::string root = RootOf(type);
    const bool mounted = cardModel.Mount != nullptr;
    auto load = [&](AnimAction action, int index, const std::string& name) {
        return LoadActionClip(*animator, type, action, index, root + name);
    };

    // The early return leaves out attack, move and cast clips. The idle indexes 1 and 4 are the
    // same as in the battle set, so a caller need not know which set was loaded to play them.
    if (usedInExhibition && !forceLoadAllAnim) {
        load(AnimAction::Birth, 0, s.AnimBirth);
        load(AnimAction::Idle, 1, s.AnimIdle);
        if (mounted) load(AnimAction::Idle, 4, s.AnimIdleUp);
        return animator;
    }

    load(AnimAction::Dead, 1, s.AnimDead);
    load(AnimAction::Win, 1, s.AnimWin);
    load(AnimAction::Repel, 1, s.AnimRepel);
    load(AnimAction::Special, 0, s.AnimSpecial);
    if (mounted) {
        load(AnimAction::Dead, 2, s.AnimDeadUp);
        load(AnimAction::Win, 2, s.AnimWinUp);
        load(AnimAction::Repel, 2, s.AnimRepelUp);
    }
    const std::string* idles[] = {&s.AnimIdle, &s.AnimBlockIdle, &s.AnimBattleIdle,
                                  &s.AnimIdleUp, &s.AnimBlockUp, &s.AnimBattleIdleUp};
    // The array order is the index: entry i goes to Idle i + 1. The on-foot clips come first and
    // the mounted ones after them, so a unit on foot simply stops after 3, and AnimIdleUp lands on
    // 4. An entry inserted in the middle would renumber the rest.
    for (int i = 0; i < (mounted ? 6 : 3); ++i) load(AnimAction::Idle, i + 1, *idles[i]);
    const std::string* moves[] = {&s.AnimRun,    &s.AnimWalk,   &s.AnimBlockWalk,      &s.AnimEscape,
                                  &s.AnimChongfeng1Down, &s.AnimChongfeng2Down, &s.AnimChongfeng3Down,
                                  &s.AnimRunUp,  &s.AnimWalkUp, &s.AnimBlockUp,        &s.AnimEscapeUp,
                                  &s.AnimChongfeng1Up,   &s.AnimChongfeng2Up,   &s.AnimChongfeng3Up};
    // The same scheme with seven clips on foot: AnimRun is Move 1, and its mounted counterpart
    // AnimRunUp is Move 8.
    for (int i = 0; i < (mounted ? 14 : 7); ++i) load(AnimAction::Move, i + 1, *moves[i]);

    const std::string* singles[] = {&s.AnimCrit, &s.AnimAttackOne, &s.AnimAttackTwo, &s.AnimAttackThree};
    bool singleLoaded[4] = {};
    // AtkSkills must be set by this point; unlike Skills below, it is not tested for null.
    for (const auto& [id, skill] : *cardModel.AtkSkills) {
        if (!skill || !skill->skBase) continue;
        const SkillBase& base = *skill->skBase;
        for (size_t k = 0; k < base.StrAtkAction.size(); ++k) {
            const auto action = ParseCell<int>(base.StrAtkAction[k], eng::cs::parse_int32, "attack action");
            // Actions 1 to 4 are single attacks and 5 is the combo. Other numbers have no clip and
            // are passed over.
            if (!action || *action < 1 || *action > 5) continue;
            // The event time of the entry: the text filed under its attack index.
            std::string timeText;
            if (k < base.AtkActionLst.size() && base.AtkPreDurationDic)
                if (const std::string* t = base.AtkPreDurationDic->Find(base.AtkActionLst[k])) timeText = *t;
            if (*action == 5) {
                LoadComboAttack(*animator, type, root + s.AnimAttackCombo, timeText, 5, entity.name());
            } else if (const auto time = ParseCell<float>(timeText, eng::cs::parse_float, "attack event time")) {
                // The action counts from 1 and the array from 0: action 3 takes singles[2],
                // AnimAttackTwo, and files it under Attack 3.
                LoadSingleAttack(*animator, type, root + *singles[*action - 1], *time, *action);
                singleLoaded[*action - 1] = true;
            }
        }
        // Attacks 6 to 11 take their event times from constants, not from the skill. They are
        // reached only through a skill with base data, so a unit without one has none of them.
        LoadSingleAttack(*animator, type, root + s.AnimAtkDunDown, kShieldAttackEventTime, 6);
        if (mounted) {
            LoadSingleAttack(*animator, type, root + s.AnimCritUp, kCritUpEventTime, 7);
            LoadSingleAttack(*animator, type, root + s.AnimCavalryAtkOne, kCavalryAttackEventTime, 8);
            LoadSingleAttack(*animator, type, root + s.AnimCavalryAtkOne, kCavalryAttackEventTime, 9);
            LoadSingleAttack(*animator, type, root + s.AnimCavalryAtkTwo, kCavalryAttackEventTime, 10);
            LoadSingleAttack(*animator, type, root + s.AnimCavalryAtkTwo, kCavalryAttackEventTime, 11);
        }
    }

    if (cardModel.Skills && !cardModel.Skills->empty()) {
        for (const auto& skill : *cardModel.Skills) {
            if (!skill) continue;
            // The clips are loaded before the timing is checked, so a skill without a PreDuration
            // still gets its cast animation, only without events.
            const auto onFoot = load(AnimAction::Issue, 1, s.AnimIssue);
            std::optional<float> up;
            if (mounted) up = load(AnimAction::Issue, 2, s.AnimIssueUp);
            const SkillBase* base = skill->skBase.get();
            if (!base || !base->PreDuration || base->PreDuration->empty()) continue;
            const float cast = base->PreDuration->front();
            // The first PreDuration entry is the moment the cast takes effect. Both animator kinds
            // need that trigger, while the start and end events go to the skeleton animator alone.
            auto events = [&](int index, const std::optional<float>& length) {
                animator->AddClipEvent(AnimAction::Issue, index, "OnCastTrigger", cast, "");
                if (type != Type::SkeletonAnimator) return;
                animator->AddClipEvent(AnimAction::Issue, index, "OnCastStart", 0, "");
                animator->AddClipEvent(AnimAction::Issue, index, "OnCastEnd", length.value_or(0), "");
            };
            events(1, onFoot);
            if (mounted) events(2, up);
        }
    }
    if (loadFailAnim || forceLoadAllAnim) load(AnimAction::Fail, 1, s.AnimFail);
    if (forceLoadAllAnim) {
        // The capture tool plays every action a display or a battle would:
        // the birth and the first single attack too, without a target to hit.
        load(AnimAction::Birth, 0, s.AnimBirth);
        // Skipped if a skill has already filled Attack 1 with its events. The plain loader is
        // used, so this clip carries no OnAttackTrigger.
        if (!singleLoaded[0]) load(AnimAction::Attack, 1, *singles[0]);
    }
    return animator;
}

// The rider's card type picks the animator kind, so horse and rider use the same one. The animator
// is also stored in mountCtrl. No clip events are added: hits and casts are reported by the
// rider's animator alone.
std::shared_ptr<ArmyAnimator> AnimatorLoader::LoadMountAnimator(::CardType riderCardType,
                                                                    const SoldierBaseModel& s, eng::SceneObject& mount,
                                                                    MountCtrl& mountCtrl, bool usedInExhibition) {
    const Type type = riderCardType == ::CardType::Hero ? Type::SkeletonAnimator : Type::VertexAnimator;
    auto animator = MakeAnimator(type, mount);
    mountCtrl.animator = animator;
    // A horse has no bid of its own to pass on.
    animator->Initialize("");
    const std::string root = RootOf(type);
    auto load = [&](AnimAction action, int index, const std::string& name) {
        LoadActionClip(*animator, type, action, index, root + name);
    };
    if (usedInExhibition) load(AnimAction::Birth, 1, s.AnimBirth);
    load(AnimAction::Dead, 1, s.AnimDead);
    load(AnimAction::Win, 1, s.AnimWin);
    load(AnimAction::Repel, 1, s.AnimRepel);
    // Attacks 1 to 5 take the same configuration fields, in the same order, as the mounted rider's
    // Attacks 7 to 11. Rider attack 8, for example, pairs with horse attack 8 - 6 = 2, both from
    // AnimCavalryAtkOne.
    load(AnimAction::Attack, 1, s.AnimCritUp);
    load(AnimAction::Attack, 2, s.AnimCavalryAtkOne);
    load(AnimAction::Attack, 3, s.AnimCavalryAtkOne);
    load(AnimAction::Attack, 4, s.AnimCavalryAtkTwo);
    load(AnimAction::Attack, 5, s.AnimCavalryAtkTwo);
    if (riderCardType == ::CardType::Hero) load(AnimAction::Issue, 1, s.AnimIssue);
    load(AnimAction::Idle, 1, s.AnimIdle);
    load(AnimAction::Idle, 3, s.AnimBattleIdle);
    // One clip serves three move indexes. Moves 5, 6 and 7 read the same fields as those indexes
    // in LoadAnimator, while 2 and 3 stay empty for a horse.
    for (int index : {1, 4, 5}) load(AnimAction::Move, index, s.AnimChongfeng1Down);
    load(AnimAction::Move, 6, s.AnimChongfeng2Down);
    load(AnimAction::Move, 7, s.AnimChongfeng3Down);
    return animator;
}

}  // namespace BattleLogic
