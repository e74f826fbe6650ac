#pragma once
// The slots a corps' soldiers stand in, relative to the corps: one point per
// soldier, laid out by the soldiers' army type (square rows, a wedge or rings
// around the hero). The army factory stretches the points by the soldier's
// body range and hands point i to soldier i.
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

enum class ArmyType : int;
enum class CardFaction : int;

namespace BattleLogic {

class ArmyBaseModel;
class BattleCorpsData;

enum class PhalanxType : int { Default = 0, Surround = 1, Front = 2, Rear = 3, Center = 4, Wedge = 5 };

struct PhalanxPoint {
    // The point made just before this one, across rows and rings; none for the first.
    PhalanxPoint* LastPhalanxPoint = nullptr;
    // The soldier holding the point.
    std::weak_ptr<ArmyBaseModel> Model;
    eng::Vec3 Position;
    eng::Ref<eng::Transform> Transform;
};

class Phalanx : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(Phalanx, HotBehaviour, "BattleLogic.Phalanx")

public:
    static constexpr float ROW_XOFFSET = 0.65f;
    static constexpr float COL_ZOFFSET = 1.2f;
    static constexpr const char* kTemplate = "BuildOut/BattlePrefabs/Phalanx";

    // A child of `parent` from the template, carrying a phalanx for the corps;
    // none when the template is missing (its loader reports it).
    static std::shared_ptr<Phalanx> Create(eng::Transform& parent, const BattleCorpsData& battleCorps);
    static PhalanxType TypeOf(::ArmyType armyType);

    void Init(const BattleCorpsData& battleCorps);
    // Faction Army1 is one side, every other faction the other.
    void CreatePhalanx(int pawnCount, PhalanxType type, CardFaction faction);

    int Count() const { return _pointCount; }
    // 0-based in creation order; none outside.
    PhalanxPoint* GetPhalanxPoint(int index) const;

private:
    void AddPoint(eng::Vec3 position);
    void Square(int n, eng::Vec3 origin);
    void SurroundRings(int n);
    void Wedge(int n, eng::Vec3 origin);

    std::vector<std::unique_ptr<PhalanxPoint>> _phalanxLocalPoints;
    int _pointCount = 0;
};

}  // namespace BattleLogic
