#pragma once
// The hero-duel field around the fighting heroes: the waiting lines of both
// sides (a display copy of each waiting hero on its slot, five slots a side),
// the places before and during a bout, the banner flags, the referee, the
// entry order and the local player's reordering of its line by dragging the
// display copies before the battle starts. Slots are 0 to 4; a hero's
// position index (1 to 5) names it within its side and puts it first into
// slot position index - 1. Army1 (local, blue) waits at negative z, Army2 at
// positive z.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "battle/view/BattleFieldPKRefereeCtrl.h"
#include "cards/CardFaction.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/scene.h"

namespace eng {
struct PointerEventData;
}

namespace BattleLogic {

class BattleCorpsData;
class BattleFieldPKHeroModelForShowCtrl;
class HeroServiceLocator;

class PKHeroManager {
public:
    static constexpr int kSlotCount = 5;
    static constexpr const char* kFlagPath = "BuildOut/ArmyAnimator/auto/arm_dantiao_flag/arm_dantiao_flag.prefab";
    static constexpr const char* kFlagTextureFolder = "BuildOut/Textures/BattlePawn_q41/arm_dantiao_flag/";
    static constexpr const char* kBlueFlagTexture = "lan_arm_dantiao_flag_";
    static constexpr const char* kRedFlagTexture = "hong_arm_dantiao_flag_";
    static constexpr const char* kRefereePath = "BuildOut/ArmyAnimator/auto/hero_caipan/hero_caipan.prefab";
    static constexpr const char* kPlanarShadowPath = "BuildOut/Materials/PlanarShadow.mat";
    static constexpr const char* kFloorColliderName = "FloorCollider";
    static constexpr const char* kLocalTag = "BlueCamp";
    // Layer 4, the floor the dragged model follows.
    static constexpr int kFloorMask = 1 << 4;
    static constexpr float kShowColliderRadius = 1.25f, kShowColliderHeight = 4.6f;

    PKHeroManager();
    ~PKHeroManager();
    PKHeroManager(const PKHeroManager&) = delete;
    PKHeroManager& operator=(const PKHeroManager&) = delete;

    // Empty lines, the finger handlers registered, the ten flags loaded, the floor found.
    void Init();
    // The hidden referee; none (logged) without its template.
    void LoadReferee();
    // The display copy of one hero of either side (not yet in its slot).
    void LoadModelForShow(const std::shared_ptr<BattleCorpsData>& corpsData);
    // Per side (Army1, Army2): each hero onto its slot.
    void SetHeroPosition(const std::array<std::vector<int>, 2>& posIndexDic);
    // A hero whose display copy exists into slot posIndex - 1, placed and idling.
    void SetHeroForShow(int posIndex, CardFaction cardFaction);
    // Empties the hero's slot and destroys its display copy; its flag stays.
    void RemoveHero(CardFaction faction, int posIndex);
    // The next hero of the side to enter a bout, in slot order; -1 when none is left.
    int GetNewHeroIndex(CardFaction faction);
    // A hero of the side that has not entered yet remains.
    bool GetHadHero(CardFaction faction) const;
    static eng::Vec3 GetBattleStartPos(CardFaction faction);
    // The facing of the side's waiting line and of its bout hero.
    static eng::Vec3 GetDirection(CardFaction faction);
    static eng::Vec3 GetHeroPosition(CardFaction cardFaction, int sortIndex);
    // The formation phase is over: no more fingers, floor and display colliders off.
    void OnBattleStart();
    // The fallen bout hero's copy holds its defeat pose in later bouts.
    void SetHeroDefeated(CardFaction cardFaction, int posIndex);
    void SetFlagDie(CardFaction /*cardFaction*/, int /*posIndex*/) {}
    BattleFieldPKRefereeCtrl* GetReferee() const;
    // The display copies of both sides by position index.
    const std::array<std::map<int, std::shared_ptr<HeroServiceLocator>>, 2>& GetAllArmys() const {
        return _armyModelDic;
    }
    // The waiting lines as a bout is announced (cheering in their places,
    // flags up) and while it is fought (one file along x -65, flags parked);
    // each side's current hero's copy is parked out of sight.
    void SetPosBeforeBattle(int army1CurrentIndex, int army2CurrentIndex);
    void SetPosInBattle(int army1CurrentIndex, int army2CurrentIndex);

    // The finger handlers.
    void HandleOnFingerDown(eng::PointerEventData* data);
    void HandleOnFingerUp(eng::PointerEventData* data);
    void HandleOnDragBegin(eng::PointerEventData* data);
    void HandleOnDrag(eng::PointerEventData* data);
    void HandleOnDragEnd(eng::PointerEventData* data);
    void ChangeHeroPosIndex(BattleFieldPKHeroModelForShowCtrl& from, BattleFieldPKHeroModelForShowCtrl& to);
    void SetSelectedHeroNull();

    // Read by the field controller, the duel HUD and tests.
    // The record of the hero with that position index while it stands in a slot, or none.
    std::shared_ptr<BattleCorpsData> HeroAt(CardFaction side, int position) const;
    // The display copy of the hero with that position index, or none.
    BattleFieldPKHeroModelForShowCtrl* ShowModel(CardFaction side, int posIndex) const;
    // The position indices of the side's defeated heroes, in position order.
    std::vector<int> Defeated(CardFaction side) const;
    // Slot to position index (-1: empty).
    const std::array<int, kSlotCount>& PosIndexList(CardFaction side) const { return _armyPosIndex[Side(side)]; }
    const std::vector<eng::Ref<eng::SceneObject>>& flags() const { return _flagList; }
    const std::vector<eng::Vec3>& flagPositions() const { return _flagPosList; }
    BattleFieldPKHeroModelForShowCtrl* selectedHero() const;
    bool gesturesRegistered() const { return _gesturesRegistered; }

    static constexpr eng::Vec3 kDirectionOnBattle{0, 90, 0};
    static constexpr eng::Vec3 kFlagHidePosOnBattle{0, -10000, 0};
    static constexpr eng::Vec3 kHeroHidePosOnBattle{0, -11000, 0};

private:
    static int Side(CardFaction side) { return side == CardFaction::Army1 ? 0 : 1; }
    static bool InRange(int posIndex) { return posIndex >= 1 && posIndex <= kSlotCount; }
    static eng::Vec3 WaitPos(int side, int slot);
    static eng::Vec3 OnBattleWaitPos(int side, int slot);
    static eng::Vec3 FlagPos(int side, int slot);
    void LoadFlag(CardFaction cardFaction, int pos);
    void RegisterGestures();
    void UnregisterGestures();
    template <bool InBattle>
    void ArrangeLines(int army1CurrentIndex, int army2CurrentIndex);
    // The press ray's first local display copy, or none.
    BattleFieldPKHeroModelForShowCtrl* PressedModel(eng::Vec2 screenPoint);
    void SelectAt(eng::PointerEventData* data);
    void ReturnSelectedToSlot();
    static bool Ray(eng::Vec2 screenPoint, eng::Ray& ray);

    int _maxHeroCount = kSlotCount;
    eng::Ref<eng::SceneObject> _floorCollider;
    std::weak_ptr<BattleFieldPKRefereeCtrl> _referee;
    std::weak_ptr<BattleFieldPKHeroModelForShowCtrl> _selectedHero;
    std::array<std::array<int, kSlotCount>, 2> _armyPosIndex;
    std::array<std::map<int, std::shared_ptr<HeroServiceLocator>>, 2> _armyModelDic;
    std::array<std::map<int, std::shared_ptr<BattleFieldPKHeroModelForShowCtrl>>, 2> _armyShowModelDic;
    std::array<std::map<int, std::shared_ptr<BattleCorpsData>>, 2> _armyCorpsData;
    std::vector<eng::Ref<eng::SceneObject>> _flagList;
    std::vector<eng::Vec3> _flagPosList;
    std::array<int, 2> _lastIndexInListDic{-1, -1};
    std::array<eng::RaycastHit, kSlotCount> _allHit{};
    bool _gesturesRegistered = false;
};

}  // namespace BattleLogic
