#pragma once
// A floating attribute word over a battle unit ("strength up"): a
// world-space text under the damage-tip panel that faces the battle camera,
// rises 20 over 2 s and goes back to the tip pool.
#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

namespace eng {
class Camera;
}

namespace BattleLogic {

enum class BFTextType : int {
    Undefine = 0,
    Strength = 1,
    Intell = 2,
    MagDFS = 3,
    PhyDFS = 4,
    MagPNT = 5,
    PhyPNT = 6,
    Agile = 7,
    CritDmgInc = 8,
    MoveSpeed = 9,
    CritRatio = 10,
};

class BFTextTip : public HotBehaviour {
    ZR_CLASS(BFTextTip, HotBehaviour, "BattleLogic.BFTextTip")

public:
    static constexpr float kRise = 20;

    void OnEnable();
    void OnDisable();
    void Update() override;

    void RefreshUI(eng::Vec3 pos, int val, BFTextType textType);
    bool isHide() const { return _isHide; }
    bool isAddon() const { return _isAddon; }
    eng::Vec3 originPos() const { return _originPos; }
    // The language id of an attribute's name; 0 for none.
    static int AttributeLangId(BFTextType type);

    eng::Ref<eng::Text> txtTip;

private:
    void Finish();

    bool _isHide = true;
    eng::Ref<eng::Camera> _BFCamera;
    BFTextType _txtType = BFTextType::Undefine;
    bool _isAddon = false;
    float _duration = 2;
    eng::Vec3 _originPos;
};

}  // namespace BattleLogic
