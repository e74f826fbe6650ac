/*
 * Lays out a corps' soldier points as marker objects under the phalanx. Init takes the pattern
 * from the pawn's army type and the side from the faction; CreatePhalanx hands both to Square,
 * SurroundRings or Wedge, which call AddPoint until _pointCount reaches the soldier count. The
 * counter also numbers the markers and is not reset, so the layouts expect a phalanx without
 * points.
 */
#include "battle/units/Phalanx.h"

#include <cmath>

#include "battle/core/BFUtils.h"
#include "battle/core/BattleCorpsData.h"
#include "cards/CardFaction.h"
#include "cards/CardPawnModel.h"
#include "framework/HotGameObjectExt.h"

namespace BattleLogic {

std::shared_ptr<Phalanx> Phalanx::Create(eng::Transform& parent, const BattleCorpsData& battleCorps) {
    eng::Ref<eng::SceneObject> go = BFUtils::LoadAndInstantiate(kTemplate, true);
    if (!go) return nullptr;
    go->transform().set_parent(&parent, false);
    auto phalanx = HotGameObjectExt::AddHotComponent<Phalanx>(*go);
    phalanx->Init(battleCorps);
    return phalanx;
}

PhalanxType Phalanx::TypeOf(::ArmyType armyType) {
    switch (armyType) {
        case ::ArmyType::Cavalry: return PhalanxType::Wedge;
        case ::ArmyType::Infantry: return PhalanxType::Rear;
        case ::ArmyType::Pike: return PhalanxType::Front;
        case ::ArmyType::Bow: return PhalanxType::Surround;
        default: return PhalanxType::Rear;
    }
}

void Phalanx::Init(const BattleCorpsData& battleCorps) {
    const CardPawnModel* pawn = battleCorps.pawnModel.get();
    if (gameObject) gameObject->set_name("Phalanx_" + (pawn ? pawn->pawn_name : std::string()));
    CreatePhalanx(battleCorps.PawnCount(), TypeOf(pawn ? pawn->army_type : ::ArmyType::None), battleCorps.Faction);
}

void Phalanx::CreatePhalanx(int pawnCount, PhalanxType type, CardFaction faction) {
    // Mirrors the layout between the sides: Front rows run toward +z for Army1 and toward -z for
    // the others, Rear rows the opposite way.
    const float side = faction == CardFaction::Army1 ? 1.0f : -1.0f;
    switch (type) {
        case PhalanxType::Surround: SurroundRings(pawnCount); break;
        case PhalanxType::Front: Square(pawnCount, {0, 0, side}); break;
        case PhalanxType::Rear: Square(pawnCount, {0, 0, -side}); break;
        case PhalanxType::Wedge: Wedge(pawnCount, {-ROW_XOFFSET * side, 0, -1.5f * side}); break;
        default: Square(pawnCount, {}); break;
    }
}

PhalanxPoint* Phalanx::GetPhalanxPoint(int index) const {
    if (index < 0 || index >= static_cast<int>(_phalanxLocalPoints.size())) return nullptr;
    return _phalanxLocalPoints[static_cast<size_t>(index)].get();
}

void Phalanx::AddPoint(eng::Vec3 position) {
    auto point = std::make_unique<PhalanxPoint>();
    point->Position = position;
    // Each point is allocated on its own, so this pointer, and those given out by GetPhalanxPoint,
    // stay valid when the vector grows.
    point->LastPhalanxPoint = _phalanxLocalPoints.empty() ? nullptr : _phalanxLocalPoints.back().get();
    eng::Ref<eng::SceneObject> marker = eng::SceneObject::create("Phalanx " + std::to_string(_pointCount));
    if (transform) marker->transform().set_parent(transform.get(), false);
    marker->transform().set_local_position(position);
    marker->transform().set_local_rotation(eng::Quat{});
    marker->transform().set_local_scale({1, 1, 1});
    point->Transform = &marker->transform();
    _phalanxLocalPoints.push_back(std::move(point));
    ++_pointCount;
}

void Phalanx::Square(int n, eng::Vec3 origin) {
    if (n <= 0) return;
    // The row width is the smallest square side that holds n. For n = 10, b is 4 and half 1.5: row
    // 1 stands at x -1.75, -0.75, 0.25, 1.25, row 2 half a unit further right, and row 3 gets the
    // last two points, filled from the low x end and not centred.
    const int b = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float half = (b - 1) / 2.0f;
    for (int r = 1; _pointCount < n; ++r) {
        const float stagger = r % 2 == 1 ? -0.25f : 0.25f;
        for (int d = 0; d < b && _pointCount < n; ++d)
            AddPoint({d - half + stagger, origin.y * r, origin.z * r});
    }
}

namespace {
// Positive angles turn +z toward +x.
eng::Vec3 RotateY(eng::Vec3 v, float degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {static_cast<float>(v.x * c + v.z * s), v.y, static_cast<float>(v.z * c - v.x * s)};
}
}  // namespace

// Ring a has a radius of about 1.41 × a and is filled in batches of five points, 72 degrees apart.
// As whole batches are placed, a ring can exceed ringSize: ring 1 asks for 8 and takes 10, ring 2
// asks for 16 and takes 20. With n = 12, two points are left for ring 2.
void Phalanx::SurroundRings(int n) {
    eng::Vec3 v{-1, 0, -1};
    for (int a = 1; _pointCount < n; ++a) {
        const int ringSize = 1 << (a + 2);
        int inRing = 0;
        for (int c = 1; inRing < ringSize && _pointCount < n; ++c) {
            int placed = 0;
            for (int k = 0; k < 5 && _pointCount < n; ++k, ++placed)
                AddPoint(RotateY(v, 72.0f * static_cast<float>(k)) * static_cast<float>(a));
            // Turns the next batch into the gaps of the last, by 36 degrees, then 18, then 12. The
            // angle carries over into the next ring.
            v = RotateY(v, 36.0f / c);
            inRing += placed;
        }
    }
}

// Row a holds a + 1 points. For Army1, starting at (-0.65, 0, -1.5), row 1 stands at x -0.65 and
// 0.65, row 2 at 0, -1.3 and 1.3 with z -2.7, and row 3 at -0.65, 0.65, -1.3 and 1.3 with z -5.1.
void Phalanx::Wedge(int n, eng::Vec3 origin) {
    float ox = origin.x, oz = origin.z;
    for (int a = 1; _pointCount < n; ++a) {
        for (int i = 0; i <= a && _pointCount < n; ++i) {
            float x;
            if (a % 2 == 1) {
                x = i % 2 == 0 ? ox : -ox;
                if (i >= 2) x += (x < 0 ? -1.0f : 1.0f) * static_cast<float>(i / 2) * ROW_XOFFSET;
            } else {
                x = ox + (i % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>((i + 1) / 2) * 2 * ROW_XOFFSET;
            }
            AddPoint({x, 0, oz});
        }
        // The step back grows with the row, 1.2 and then 2.4. The sign of the old z keeps the
        // wedge growing away from the corps on either side.
        const float oldZ = oz;
        oz += (oz < 0 ? -1.0f : 1.0f) * COL_ZOFFSET * static_cast<float>(a);
        // Even rows start from 0, which puts a point on the centre line; odd rows start one
        // ROW_XOFFSET beside it and leave the centre free.
        ox = (a + 1) % 2 == 1 ? ox + (oldZ < 0 ? -ROW_XOFFSET : ROW_XOFFSET) : 0;
    }
}

}  // namespace BattleLogic
