#pragma once
// A part the army factory hands its load notices to, in this order once the
// unit (or corps) is assembled: the unit, its corps, its mount. Parts that do
// not care about one of them keep the empty default.
#include <memory>

namespace BattleLogic {

class ArmyServiceLocator;
class CorpsServiceLocator;
class MountCtrl;

class IArmyFactoryProduct {
public:
    virtual ~IArmyFactoryProduct() = default;
    virtual void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& /*army*/) {}
    virtual void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& /*corps*/) {}
    virtual void OnMountLoadFinish(const std::shared_ptr<MountCtrl>& /*mount*/) {}
};

}  // namespace BattleLogic
