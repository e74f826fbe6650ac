#include "battle/units/CorpsServiceLocator.h"

#include <string>

#include "battle/core/BIdGenerator.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/ArmyBaseModel.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/units/ArmyServiceLocator.h"
#include "engine/log.h"

namespace BattleLogic {

bool CorpsModel::Initialize(const BattleCorpsData& data) {
    // Pawn n has the id bid + n + 1: past 98 pawns they reach the next corps' ids.
    if (data.PawnCount() > kMaxPawnCount) {
        eng::log::error("corps refused, too many pawns: " + std::to_string(data.PawnCount()) + ", pid: " +
                        data.PlayerId + ", pos: " + std::to_string(data.PosIndex()));
        return false;
    }
    const int bid = BIdGenerator::Instance().GenCorpBID(data.PlayerId, data.PosIndex());
    if (bid == -1) {
        eng::log::error("corps refused, no corps id for pid: " + data.PlayerId + ", pos: " +
                        std::to_string(data.PosIndex()));
        return false;
    }
    Bid = bid;
    Pid = data.PlayerId;
    Faction = data.Faction;
    GroupPos = data.PosIndex();
    FormIndex = data.FormIndex();
    return true;
}

NetCasterData CorpsModel::ToCasterData() const { return NetCasterData(Bid); }

namespace {
// The attribute changes when the status applies, not here.
void RequestSet(const ArmyStatusBaseModel& owner, const NetCasterData& caster, AttributeType attri, float value) {
    if (const auto& manager = owner.StatusManager())
        manager->RequestAddStatus(ArmyStatus::CreateSetAttriStatus(caster, attri, value));
}
}  // namespace

void CorpsModel::ExpandSightRange() {
    if (HasExpandSight) return;
    HasExpandSight = true;
    RequestSet(*this, ToCasterData(), AttributeType::SightRange, 10000);
}

void CorpsModel::ChangeCorpsMoveSpeed(float moveSpeed) {
    RequestSet(*this, ToCasterData(), AttributeType::MoveSpeed, moveSpeed);
    for (const auto& pawn : pawns)
        if (pawn && pawn->model()) RequestSet(*pawn->model(), pawn->model()->ToNetCaster(), AttributeType::MoveSpeed, moveSpeed);
    if (hero && hero->model()) RequestSet(*hero->model(), hero->model()->ToNetCaster(), AttributeType::MoveSpeed, moveSpeed);
}

void CorpsModel::SetPawns(std::vector<std::shared_ptr<PawnServiceLocator>> list) {
    pawns = std::move(list);
    alivePawnCount = totalPawnCount = static_cast<int>(pawns.size());
}

}  // namespace BattleLogic
