#include "battle/units/CorpsServiceLocator.h"

#include <string>

#include "battle/core/BIdGenerator.h"
#include "battle/core/BattleCorpsData.h"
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

void CorpsModel::SetPawns(std::vector<std::shared_ptr<PawnServiceLocator>> list) {
    pawns = std::move(list);
    alivePawnCount = totalPawnCount = static_cast<int>(pawns.size());
}

}  // namespace BattleLogic
