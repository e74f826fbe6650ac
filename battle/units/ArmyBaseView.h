#pragma once
// The look half of a battle unit: its model's scale, its parts sorted by name
// (shield, weapons, helmet, bare head, banner) so they can be hidden, the
// renderers it greys while paused and dissolves when it dies, and the effects
// its controller and the damage pipeline ask for (charge, flash line, shield
// break, camp indicator, hit glitter). The effect operations are virtual so a
// controller can be exercised against a view that only records.
#include <memory>
#include <string>
#include <vector>

#include "battle/units/IArmyFactoryProduct.h"
#include "engine/asset.h"
#include "engine/math.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "framework/ZRTimer.h"

class ModelRenderCtrl;
class ModelGlitter;
class ShadowCtrl;

namespace BattleLogic {

class ArmyBaseModel;
class ArmyServiceLocator;

class ArmyBaseView : public ZRUnitComponent,
                     public IArmyFactoryProduct,
                     public std::enable_shared_from_this<ArmyBaseView> {
public:
    // Matched as parts of node names.
    struct AnchorNameDef {
        static constexpr const char* HEAD_ANCHOR = "Bip01 Head";
        static constexpr const char* LEFT_HAND = "L_Hand";
        static constexpr const char* RIGHT_HAND = "R_Hand";
        static constexpr const char* BODY_ANCHOR = "hero_";
        static constexpr const char* BODY_ARMY_ANCHOR = "arm_";
        static constexpr const char* HERO_HEAD_ANCHOR = "hero_head";
        static constexpr const char* BackNodeName = "Bip01 Spine";
        static constexpr const char* FLAG = "flag";
        static constexpr const char* HEAD = "head";
        static constexpr const char* DUN = "dun";
        static constexpr const char* KUI = "kui";
        static constexpr const char* GONG = "gong";
        static constexpr const char* JIAN = "jian";
        static constexpr const char* Qiang = "qiang";
        static constexpr const char* Chui = "chui";
        static constexpr const char* ChangDao = "changdao";
        static constexpr const char* Dao = "dao";
    };

    static constexpr const char* kChongfengFx = "BuildOut/Art/Effect_q41/ef_buff_chongfeng.prefab";
    static constexpr const char* kFlashFx = "BuildOut/Art/Effect_q41/shifa_shunyi.prefab";
    static constexpr const char* kShieldBreakFx = "BuildOut/Art/Effect_q41/ef_hit_gongj.prefab";
    static constexpr const char* kBlueIndicator = "BuildOut/BattlePrefabs/BlueIndicator.prefab";
    static constexpr const char* kRedIndicator = "BuildOut/BattlePrefabs/RedIndicator.prefab";
    static constexpr const char* kDeadMaterial = "BuildOut/Materials/ArmyDeadDissolve.mat";
    static constexpr float kDeathWait = 2.f;
    static constexpr float kShieldBreakLife = 2.f;

    static constexpr eng::Color grayColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr eng::Color normalColor{2, 2, 2, 1};

    ~ArmyBaseView() override;

    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) override;
    void OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>&) override {}
    void OnMountLoadFinish(const std::shared_ptr<MountCtrl>&) override {}
    virtual void PlayDeathView();
    void OnUpdate(float dt) override;

    virtual void HideShield();
    virtual void HideWeapon();
    void HideHelmet();
    void SetGrayView(bool isGray);
    // The look the last `SetGrayView` asked for (the skill pause reads it).
    bool grayed = false;
    virtual void PlayGlitterFx();
    virtual void PlayChongfengFx();
    virtual void HideChongfengFX();
    virtual void CreateFlashFX(eng::Vec3 start, eng::Vec3 end);
    virtual void RecycleFlashFX();
    virtual void PlayShieldBreakFX();
    virtual void CreateIndicator();
    virtual void PlayDeathViewImmediately();
    std::vector<std::shared_ptr<eng::Material>> ChangeDeadMaterial(const eng::Material& deadMaterial);
    // Would show the unit's stealth through `_modelRenderFX`: red for the
    // enemy factions, blue for faction 0, default when visible. Nothing
    // assigns that component or calls this; stealth has no look yet.
    void SetStealthView(bool isStealth);

    const std::vector<eng::Ref<eng::SceneObject>>& Weapons() const { return _weapons; }
    const std::vector<eng::Ref<eng::SceneObject>>& HeadKui() const { return _headKui; }
    const std::vector<eng::Ref<eng::SceneObject>>& HeadOrigin() const { return _headOrigin; }
    const std::vector<eng::Ref<eng::SceneObject>>& Dun() const { return _dun; }
    const std::vector<eng::Ref<eng::SceneObject>>& Body() const { return _body; }
    const std::vector<eng::Ref<eng::SceneObject>>& Back() const { return _back; }
    const std::vector<eng::Ref<eng::Renderer>>& RenderersCache() const { return _renderersCache; }

    // Read by tests and the effects' owners.
    const std::vector<eng::Ref<eng::Renderer>>& renders() const { return _renders; }
    const eng::Ref<eng::SceneObject>& chongfengFX() const { return _chongfengFX; }
    bool hasChongfengFx() const { return _hasChongfengFx; }
    const eng::Ref<eng::SceneObject>& flashFX() const { return _flashFX; }
    bool isPlayDeadEffect() const { return _isPlayDeadEffect; }
    float threshold() const { return _threshold; }
    const std::vector<std::shared_ptr<eng::Material>>& deadMats() const { return _deadMats; }
    eng::Transform* leftHandAnchor() const { return _leftHandAnchor.get(); }
    ModelGlitter* glitterFX() const { return _glitterFX.get(); }
    ShadowCtrl* shadowFX() const { return _shadowFX.get(); }

    // The node's part list by its name, the first rule that fits; none for no part.
    static const char* PartOf(const std::string& name);

protected:
    // Object, transform, locator and model of the unit; the scale from the model.
    void TakeUnit(const std::shared_ptr<ArmyServiceLocator>& army);
    eng::Transform* FootAnchor() const;
    ArmyServiceLocator* Army() const;

    std::shared_ptr<ArmyBaseModel> _model;
    std::weak_ptr<ArmyServiceLocator> _army;

private:
    void SortPart(eng::Transform& node);
    void SortNodeAndChildren(eng::Transform& node);
    void StartDissolve();

    std::vector<eng::Ref<eng::SceneObject>> _weapons, _headKui, _headOrigin, _dun, _body, _back;
    std::vector<eng::Ref<eng::Renderer>> _renderersCache;
    std::vector<eng::Ref<eng::Renderer>> _renders;
    std::shared_ptr<ModelRenderCtrl> _modelRenderFX;
    std::shared_ptr<ModelGlitter> _glitterFX;
    eng::Ref<eng::SceneObject> _chongfengFX;
    bool _hasChongfengFx = false;
    bool _isPlayDeadEffect = false;
    float _threshold = 0;
    std::shared_ptr<ShadowCtrl> _shadowFX;
    // The dissolve copies belong to the view: they die when the dissolve ends.
    std::vector<std::shared_ptr<eng::Material>> _deadMats;
    eng::Ref<eng::SceneObject> _flashFX;
    eng::Ref<eng::Transform> _leftHandAnchor;
    std::shared_ptr<ZRTimer> _deathTimer;
};

class HeroView : public ArmyBaseView {
public:
    static constexpr const char* kDeathFx = "BuildOut/Art/Effect_q41/ef_buff_siwang.prefab";
    static constexpr float kDeathFxLife = 2.f;
    void PlayDeathView() override;
};

class PawnView : public ArmyBaseView {};

// A mount unit's look: its scale and nothing else.
class MountView : public ArmyBaseView {
public:
    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) override;
};

}  // namespace BattleLogic
