#pragma once
// One cell of the pre-battle formation grid: its index (1 to 15), the corps
// standing on it, the halo shown while it is highlighted, and the box that
// touch rays hit. A cell is drawn flat in its local x-y plane.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class CorpsServiceLocator;

class FormationGrid : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(FormationGrid, HotBehaviour, "BattleLogic.FormationGrid")

public:
    // A cell from the template under `parent`; a bare cell when the template
    // is missing, so the grid keeps every index.
    static std::shared_ptr<FormationGrid> CreateForm(const std::string& prefab, eng::Transform& parent);
    static std::string NameOf(int formIndex);

    // Index, name "FormationGrid(i,i)", scale (x, z, 0), a box centred on the
    // origin, halo hidden.
    void Init(int formIndex, eng::Vec2 size);
    void ShowHalo(bool show);
    void SetColliderEnabled(bool enabled);

    eng::Ref<eng::SceneObject> Halo;
    int FormIndex = 0;
    std::shared_ptr<CorpsServiceLocator> Corps;
    eng::Ref<eng::BoxCollider> _pointerCollider;
};

}  // namespace BattleLogic
