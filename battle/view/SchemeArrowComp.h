#pragma once
// The scheme arrows of the formation phase: one arrow per local corps from
// its centre towards the target its AI scheme will go for, redrawn at every
// formation change and gone for good when the fight starts.
#include <map>
#include <memory>
#include <optional>

#include "cards/CardPawnModel.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class IParam;

namespace BattleLogic {

class CorpsServiceLocator;

// One arrow: the arrow image laid from start to end, the target marker for
// the schemes that aim at a corps, and a one-second growth at each refresh.
class AIArrow : public HotBehaviour {
    ZR_CLASS(AIArrow, HotBehaviour, "BattleLogic.AIArrow")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/AIArrow.prefab";
    static constexpr float ANIM_DURATION = 1;
    static constexpr eng::Vec2 INIT_SPRITE_SIZE{1, 0.6f};
    static constexpr eng::Vec3 INIT_SCALE{20, 30, 1};
    static constexpr eng::Vec3 FINAL_SCALE{20, 50, 1};

    // None (logged) without the template.
    static std::shared_ptr<AIArrow> Create(eng::Transform* parent);
    void Init();
    // `end` none: the scheme has no target, nothing is shown.
    void Refresh(eng::Vec3 start, std::optional<eng::Vec3> end, AISchemeType scheme);
    void DoDestroy();
    void Update() override;

    eng::Ref<eng::SceneObject> imgArrow01, imgArrow02, imgFrontSight;
    eng::Ref<eng::SpriteRenderer> renderArrow01, renderArrow02, renderFrontSight;

    AISchemeType scheme() const { return _scheme; }
    eng::Vec3 endVec() const { return _endVec; }
    eng::Vec2 finalSpriteSize() const { return _finalSpriteSize; }

private:
    void SetSchemeArrowPath(bool hasEnd);
    void LayArrow();

    AISchemeType _scheme = AISchemeType::DeadBattle;
    eng::Vec3 _startVec{}, _endVec{};
    eng::Vec2 _finalSpriteSize{1, 0};
    float _animTimer = ANIM_DURATION + 1;
    bool _growing = false;
};

class SchemeArrowComp : public HotBehaviour {
    ZR_CLASS(SchemeArrowComp, HotBehaviour, "BattleLogic.SchemeArrowComp")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/SchemeArrowComp.prefab";
    static constexpr float kTargetRangeSq = 160000;
    static constexpr float kSupportJobBonus = 1600000;

    // None (logged) without the template.
    static std::shared_ptr<SchemeArrowComp> Create(eng::Transform* parent);
    void Init() {}
    void OnEnable();
    void OnDisable();

    // Where the arrow of `corps` under `scheme` ends; none when the scheme
    // aims at an enemy corps and there is none to aim at.
    static std::optional<eng::Vec3> CalcArrowPathEnd(const CorpsServiceLocator& corps, AISchemeType scheme);

    // The arrow of a corps bid, or none.
    AIArrow* ArrowOf(int corpsBid) const;
    size_t ArrowCount() const { return _dicArrowGO.size(); }

    eng::Ref<eng::SceneObject> arrowAnchor;

private:
    void OnCamPrepareAnimEnd(IParam* param);
    void OnChangeCorpScheme(IParam* param);
    void OnChangeCorpFormation(IParam* param);
    void OnBattleStart(IParam* param);
    void OnChangeFormCard(IParam* param);
    void OnFormRemoveCard(IParam* param);
    void OnFormAddGroup(IParam* param);
    void DrawAll();
    void ClearAll();
    // The corps' arrow refreshed, made and registered first when it has none.
    void RefreshArrow(const CorpsServiceLocator& corps, AISchemeType scheme, bool create);

    std::map<int, std::shared_ptr<AIArrow>> _dicArrowGO;
    bool _listening = false;
};

}  // namespace BattleLogic
