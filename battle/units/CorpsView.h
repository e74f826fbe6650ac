#pragma once
// The corps' own effects: the push-forward marker under the corps object and
// the morale tips (one over the corps, one at each living member's feet),
// all pooled instances.
#include <memory>

#include "battle/units/IArmyFactoryProduct.h"
#include "engine/scene.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class CorpsModel;

class CorpsView : public ZRUnitComponent, public IArmyFactoryProduct {
public:
    static constexpr const char* kPushFx = "BuildOut/Art/Effect_q41/ef_forward";
    static constexpr const char* kMoralUpFx = "BuildOut/Art/Effect_q41/ef_buff_shiqts";
    static constexpr const char* kMoralUpTip = "BuildOut/Art/Effect_q41/ef_buff_shiqts_zt";
    static constexpr const char* kMoralDownFx = "BuildOut/Art/Effect_q41/ef_buff_shiqxj";
    static constexpr const char* kMoralDownTip = "BuildOut/Art/Effect_q41/ef_buff_shiqxj_zt";
    static constexpr float kTipLife = 2;

    // Takes the corps object and the corps' model.
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) override;
    // "ef_forward:" + the corps object's name, under it at local zero.
    void CreatePushFX();
    void RecyclePushFX();
    // While a soldier is left and the hero lives.
    void CreateMoralUpFX();
    // While a soldier is left; once per corps.
    void CreateMoralDownFX();
    // The tip over the corps at (0, 30, 0) × 5, and the effect at each soldier's
    // and the living hero's feet, each back to the pool after 2 s.
    void CreateMoraleTip(const char* fxPath, const char* tipPath);

    std::shared_ptr<CorpsModel> model;
    bool hasCreateMoralDown = false;
    eng::Ref<eng::SceneObject> pushFX;
};

}  // namespace BattleLogic
