/*
 * Holds what unit animators share: the name and hash tables per action, the clip lists and the
 * play speed formulas. An AnimAction's integer value indexes all of them, after Slot has checked
 * its range. Clips are stored by action and index, and a null entry marks a place without a clip.
 * Once a unit has loaded, OnArmyLoadFinish calls the two sync hooks, which derived animators can
 * override.
 */
#include "battle/view/ArmyAnimator.h"

#include <algorithm>
#include <cctype>

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyServiceLocator.h"
#include "data/ZRResources.h"
#include "engine/anim_events.h"
#include "engine/error.h"
#include "engine/runtime.h"

namespace BattleLogic {

namespace {

// Ordered by AnimAction's integer values: a name moved or inserted here without the same change in
// the enum would shift the names and hashes of the actions after it.
constexpr const char* kNames[kAnimActionCount] = {"None",  "Birth", "Attack", "Idle",    "Issue", "Repel",
                                                  "Move",  "Dead",  "Win",    "Special", "Fail"};

struct Names {
    std::array<std::string, kAnimActionCount> names, lower;
    std::array<int, kAnimActionCount> hashes{};
    Names() {
        for (int i = 0; i < kAnimActionCount; ++i) {
            names[i] = kNames[i];
            lower[i] = names[i];
            // The character goes through unsigned char because tolower is undefined for negative
            // values other than EOF.
            std::transform(lower[i].begin(), lower[i].end(), lower[i].begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            hashes[i] = eng::Animator::string_to_hash(names[i]);
        }
    }
};
const Names& TheNames() {
    static const Names n;
    return n;
}

// Throws for values outside 0 to 10, so a bad cast to AnimAction fails here and not as a read past
// the tables or clip lists.
int Slot(AnimAction action) {
    const int i = static_cast<int>(action);
    if (i < 0 || i >= kAnimActionCount) throw eng::ArgumentOutOfRangeError("not an animation action: " + std::to_string(i));
    return i;
}

struct DefaultController {
    eng::Ref<eng::AnimGraphOverride> graph;
};

}  // namespace

// kValues includes None, hence the minus one: Idle has 7 values and so 6 clips. Attack takes the
// value of Atk_Shield_UP as its count, so an index added above it would not be counted. Fail
// reaches the default.
int AnimActionHelper::GetActionClipCount(AnimAction action) {
    switch (action) {
        case AnimAction::None:
        case AnimAction::Special: return 1;
        case AnimAction::Birth: return BirthAnimIndex::kValues - 1;
        case AnimAction::Attack: return static_cast<int>(AttackAnimIndex::Atk_Shield_UP);
        case AnimAction::Idle: return IdleAnimIndex::kValues - 1;
        case AnimAction::Issue: return IssueAnimIndex::kValues - 1;
        case AnimAction::Repel: return RepelAnimIndex::kValues - 1;
        case AnimAction::Move: return MoveAnimIndex::kValues - 1;
        case AnimAction::Dead: return DeadAnimIndex::kValues - 1;
        case AnimAction::Win: return WinAnimIndex::kValues - 1;
        default: return 0;
    }
}

const std::string& AnimActionHelper::GetName(AnimAction action) { return TheNames().names[Slot(action)]; }
const std::string& AnimActionHelper::GetLowerName(AnimAction action) { return TheNames().lower[Slot(action)]; }
int AnimActionHelper::GetHash(AnimAction action) { return TheNames().hashes[Slot(action)]; }

// The slot is filled only by a successful load, so after a failed one the next call tries again.
eng::AnimGraphOverride* AnimActionHelper::DefaultAnimController() {
    auto& slot = eng::reset_static<DefaultController>();
    if (!slot.graph) slot.graph = ZRResources::Load<eng::AnimGraphOverride>(ArmySkelAnimatorControllerPath, true);
    return slot.graph.get();
}

// ------------------------------------------------------------------ clips

void AnimClipCollection::Initialize() {
    // The constructor has already run this; another call would append eleven more lists without
    // emptying the first ones.
    for (int i = 0; i < kAnimActionCount; ++i) actionClips.emplace_back();
}

// Grows the list to index + 2 entries and never shrinks it. Index 3 in an empty list gives five
// entries, with 0 to 2 and 4 left null, so readers must expect null entries.
void AnimClipCollection::Store(AnimAction action, int index, Entry entry) {
    if (index < 0) throw eng::ArgumentOutOfRangeError("clip index below 0: " + std::to_string(index));
    auto& list = actionClips[static_cast<size_t>(Slot(action))];
    while (static_cast<int>(list.size()) <= index + 1) list.emplace_back();
    list[static_cast<size_t>(index)] = std::move(entry);
}

void AnimClipCollection::AddClip(AnimAction action, int index, eng::Ref<eng::AnimationClip> clip,
                                 const std::string& path) {
    auto entry = std::make_shared<AnimClipData>();
    entry->clip = std::move(clip);
    entry->clipPath = path;
    Store(action, index, std::move(entry));
}

void AnimClipCollection::AddClip(AnimAction action, int index,
                                 std::shared_ptr<ZRAnimation::ZRAnimClipRuntime> runtime, const std::string& path) {
    auto entry = std::make_shared<AnimClipData>();
    entry->runtime = std::move(runtime);
    entry->clipPath = path;
    Store(action, index, std::move(entry));
}

// The pointer is borrowed from the collection, and storing another clip at the same place can end
// its life. A bad index gives null, but a bad action throws in Slot.
AnimClipCollection::AnimClipData* AnimClipCollection::GetClip(AnimAction action, int index) const {
    const auto& list = GetClipContainer(action);
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

const std::vector<AnimClipCollection::Entry>& AnimClipCollection::GetClipContainer(AnimAction action) const {
    return actionClips[static_cast<size_t>(Slot(action))];
}

AnimClipCollection::AnimClipData* AnimClipCollection::GetFirstClip(AnimAction action) const {
    for (const auto& e : GetClipContainer(action))
        if (e) return e.get();
    return nullptr;
}

bool AnimClipCollection::ContainsAnyClip(AnimAction action) const { return GetFirstClip(action) != nullptr; }

// ------------------------------------------------------------------ speeds

float AnimatorUtil::GetMoveSpeed(const ArmyServiceLocator& army, float standardSpeed, float modelScale) {
    // The caller must have checked the model. A MoveSpeed of 4.95 against the pawn's 2.475 at
    // scale 1 gives 2, which GetMovePlaySpeed then cuts to 1.6.
    return army.model()->MoveSpeed / (standardSpeed * modelScale);
}

float AnimatorUtil::GetMovePlaySpeed(const ArmyServiceLocator& army, int index) {
    const ArmyBaseModel* model = army.model();
    if (!model) return _minMoveRatio;
    // A mount with a master takes the master's scale, while the speed is still read from the
    // mount's own model.
    float modelScale = model->ScaleFactor;
    if (model->CardType == ::CardType::Mount && model->masterLocater && model->masterLocater->model())
        modelScale = model->masterLocater->model()->ScaleFactor;
    float speed = 1;
    if (model->CardType == ::CardType::Pawn) {
        speed = GetMoveSpeed(army, pawnMoveSpeed, modelScale);
    } else {
        // Zero means no reference speed: an index without a case, such as Escape, keeps speed at
        // 1.
        float reference = 0;
        switch (index) {
            case MoveAnimIndex::Run: reference = heroRunSpeed; break;
            case MoveAnimIndex::Walk: reference = heroMoveSpeed; break;
            case MoveAnimIndex::BlockMove: reference = heroBlockMoveSpeed; break;
            case MoveAnimIndex::Chongfeng3:
            case MoveAnimIndex::Chongfeng3Up: reference = heroCharge3; break;
            default: break;
        }
        if (reference > 0) speed = GetMoveSpeed(army, reference, modelScale);
    }
    // A scale of 0 would divide by 0: NaN reads as the slowest play.
    if (!(speed == speed)) speed = _minMoveRatio;
    // A positive speed over a scale of 0 is infinite, not NaN, and ends at the upper limit here.
    return std::clamp(speed, _minMoveRatio, _maxMoveRatio);
}

float AnimatorUtil::GetAttackAnimSpeed(float attackSpeed) {
    return std::clamp(attackSpeed, _minPawnAttackRatio, _maxPawnAttackRatio);
}

// ------------------------------------------------------------------ base

void ArmyAnimator::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) {
    // The unit is stored before the hooks run, so an override can already reach it through army().
    // The move hook is called even when the army is null.
    _army = army;
    SyncMoveAnimSpeed(0);
    if (army && army->model()) SyncAttackAnimSpeed(army->model()->Agile);
}

bool ArmyAnimator::IsStatePlaying(AnimAction) const { throw eng::NotImplementedError("IsStatePlaying"); }
float ArmyAnimator::GetCurrentStatePlayingTime() const {
    throw eng::NotImplementedError("GetCurrentStatePlayingTime");
}
float ArmyAnimator::GetNormalizedLength(AnimAction, int) const {
    throw eng::NotImplementedError("GetNormalizedLength");
}

}  // namespace BattleLogic
