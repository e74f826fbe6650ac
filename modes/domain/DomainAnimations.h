#pragma once
// Decorations of a working domain building: the tower's endless skirmish and
// the figures of the dispatched heroes with their speech bubbles. Neither
// sends requests or changes data.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "framework/BattleEvent.h"
#include "ui/core/UIBase.h"

struct DomainData;
class DomainModule;
namespace eng {
class Animator;
class RawImage;
class Text;
}  // namespace eng

// The tower's skirmish (domain type 4, only when it works at creation):
// monsters of the domain's star walk in one after another and the defender
// shoots them down.
class DomainBattleItem : public UIBase {
    ZR_CLASS(DomainBattleItem, UIBase, "DomainBattleItem")

public:
    static constexpr int kTower = 4;
    static constexpr const char* kAttack = "ef_ui_xiaoren_atk";
    // The wait between two spawns, in seconds.
    static constexpr float kSpawnMin = 0.7f;
    static constexpr float kSpawnMax = 2.0f;

    eng::Ref<eng::Transform> player_TF;
    eng::Ref<eng::Transform> monster_TF;
    eng::Ref<eng::Transform> arrow_TF;
    eng::Ref<eng::Animator> player_Anim;
    // The monster templates of the domain's star, in column order.
    std::vector<std::string> monsters;

    // Spawns a monster, runs it, waits and spawns again, while there are monsters.
    eng::Routine CreatAnim();
    // One monster's run: walk in, run, be shot, die, be destroyed.
    eng::Routine PlayAnim(eng::Ref<eng::SceneObject> monster, eng::Ref<eng::Animator> animator);

protected:
    void OnCreate() override;
    void OnDispose() override;
};

// The figures of the heroes working in a domain, and now and then a bubble
// with one of them speaking. One bubble shows at a time over all buildings.
class DomainHeroesUI : public UIBase {
    ZR_CLASS_NO_MEMBERS(DomainHeroesUI, UIBase, "DomainHeroesUI")

public:
    static constexpr const char* kPath = "BuildOut/Tilemap/Prefabs/DomainHeroesUI.prefab";
    static constexpr const char* kMale = "BuildOut/Tilemap/Prefabs/DomainMaleHeroesUI.prefab";
    static constexpr const char* kFemale = "BuildOut/Tilemap/Prefabs/DomainFemaleHeroesUI.prefab";
    // The first bubble's wait, drawn once per bind, and how long a bubble shows.
    static constexpr float kWaitMin = 15;
    static constexpr float kWaitMax = 45;
    static constexpr float kBubbleSeconds = 5;

    eng::Ref<eng::SceneObject> GO_heroes;
    eng::Ref<eng::SceneObject> GO_bubble;
    eng::Ref<eng::Text> Text_dialog;
    eng::Ref<eng::RawImage> RawImage_head;
    std::shared_ptr<DomainData> domain;
    // The domain's hero list split on ";", empty entries kept.
    std::vector<std::string> heroes;
    eng::tween::SequencePtr sequence;

    // A bubble shows somewhere; cleared with the engine.
    static bool& popup();

    // Shows that domain's figures and starts the bubble loop.
    void BindValue(const std::shared_ptr<DomainData>& value);
    void ShowHeroes();
    // Any domain's change closes the bubble; the loop goes on.
    void OnDomainDataChanged(int type);
    // One turn of the loop: a bubble unless one shows or no hero speaks.
    void TryShowBubble();
    void HideBubble();

protected:
    void OnCreate() override;
    void OnDispose() override;

private:
    BattleLogic::Event<int>::Handler changed_;
    std::weak_ptr<DomainModule> domains_;
};
