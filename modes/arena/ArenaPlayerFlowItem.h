#pragma once
// A ladder player's figure on the arena map: the runner of its unit's flow.
// It shows the player's army avatar or the heroes of his defence deck, the
// local player's remaining challenges, opens the challenge or the deck
// dialog when the local avatar arrives, and plays the three walks around a
// battle. `ArenaPlayerUI` is a rank label for one ladder entry.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/routine.h"
#include "modes/arena/ArenaMapRunner.h"
#include "framework/HotBehaviour.h"
#include "modes/arena/ArenaRecords.h"
#include "ui/bindings/generated/Arena.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/core/UIBase.h"

class CardHeroModel;
class Flow;
class TileUnitItem;
class ZRTMTile;

class ArenaPlayerFlowItem : public ArenaMapRunner {
    ZR_CLASS(ArenaPlayerFlowItem, ArenaMapRunner, "ArenaPlayerFlowItem")

public:
    static constexpr float kWalkSpeed = 800;
    static constexpr int kSlots = 5;
    static constexpr const char* kWhiteFlag = "BuildOut/Art/EffectUI_q41/ef_ui_leitai_bb.prefab";
    static constexpr const char* kDefeatMark = "BuildOut/Art/EffectUI_q41/ef_ui_leitai_bt.prefab";
    static constexpr float kDefeatMarkSeconds = 1.5f;
    using Done = std::function<void()>;

    // The deck dialog on the local figure, the challenge dialog on the
    // others; the flow ends at once. A figure without an entry opens nothing.
    void Begin() override;

    const std::shared_ptr<UIWrapper::UIWrapper_ArenaPlayerMapItem>& Wrapper() const { return wrapper; }
    const std::shared_ptr<ArenaPlayerData>& ArenaPlayer() const { return arenaPlayerData; }
    // The unit's tag as a position; none (logged) for a tag that is no
    // 32-bit number or is below 1.
    std::optional<int> PosIndex() const;

    void RefreshShow();
    void OnLocalPlayerDataUpdate();
    // Every walk ends once: at its completion, or when it is killed with
    // its walker (a map reload), so its callback always runs.
    void PlayChallengeAnim(const std::string& pid, Done onAnimFinished);
    void PlayChangePosAnim(const std::string& pid, Done onAnimFinished);
    void PlayBattleFailAnim(Done onAnimFinished);
    eng::Routine ChangeMoveAnimParam(eng::Ref<eng::Animator> advPlayerAnimator,
                                     std::vector<eng::Ref<eng::Animator>> animators, ZRTMTile* myTile,
                                     ZRTMTile* targetTile);
    // The direction values of a walk between two tiles: sign of the row and column steps.
    static std::pair<float, float> Direction(const ZRTMTile& myTile, const ZRTMTile& targetTile);
    // The map unit at the ladder position of `pid`; none when it has none.
    static std::shared_ptr<TileUnitItem> UnitOf(const std::string& pid);
    // The figure runner on `unit` or its children; none without one.
    static std::shared_ptr<ArenaPlayerFlowItem> On(const std::shared_ptr<TileUnitItem>& unit);

    void OnEnable();

protected:
    void OnInit() override;
    void OnShown() override;
    void OnDispose() override;

private:
    void FillSlots(const std::vector<std::shared_ptr<CardHeroModel>>& heroes);
    std::vector<eng::Ref<eng::Animator>> SlotAnimators() const;
    // Stops the direction routine and puts every walker at rest.
    void Rest(const eng::Ref<eng::Animator>& avatar);
    void StartDirections(eng::Ref<eng::Animator> avatar, TileUnitItem& from, TileUnitItem& to);
    void StopListening();

    std::vector<eng::Ref<eng::SceneObject>> cardContainerList;
    std::shared_ptr<UIWrapper::UIWrapper_ArenaPlayerMapItem> wrapper;
    std::shared_ptr<ArenaPlayerData> arenaPlayerData;
    std::vector<eng::Ref<eng::Animator>> cardHeroAnimatorList;
    std::vector<eng::Ref<eng::SceneObject>> whiteFlagAnimGoList;
    eng::RoutineHandle directions;
    bool listening = false;
};

class ArenaPlayerUI : public UIBase {
    ZR_CLASS(ArenaPlayerUI, UIBase, "ArenaPlayerUI")

public:
    static constexpr const char* kPath = "BuildOut/Tilemap/Prefabs/ArenaPlayerUI.prefab";

    const std::shared_ptr<UIWrapper::UIWrapper_ArenaPlayerUI>& Wrapper() const { return wrapper; }

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override {}

private:
    std::shared_ptr<ArenaPlayerData> data;
    std::shared_ptr<UIWrapper::UIWrapper_ArenaPlayerUI> wrapper;
};
