#pragma once
// The developer battle-test switches and their panel. Battle code consults the
// switches on every update; all are on from the start, keep their values from
// one battle to the next and come back on at a restart (an engine reset). The
// battle HUD places the panel only when `Options.openBattleOpt` is on.
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "framework/HotBehaviour.h"

namespace eng {
class Toggle;
}

struct BattleTestSwitches {
    bool EnableCamera = true;
    bool EnableBloodBarAndTips = true;
    bool EnableActiveSkill = true;
    bool EnablePassiveSkill = true;
    bool EnableCorpAI = true;
    bool EnableHeroAI = true;
    bool EnableHeroMove = true;
    bool EnablePawnAI = true;
    bool EnablePawnMove = true;
    bool EnablePawnCtrlUpdate = true;
    bool EnablePawnModelUpdate = true;
    bool EnablePawnViewUpdate = true;
    bool EnablePawnSkillUpdate = true;
    bool EnablePawnUpdate = true;
};

class BattleTestDialog : public HotBehaviour {
    ZR_CLASS(BattleTestDialog, HotBehaviour, "BattleTestDialog")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/BattleTestDialog";

    // The row each switch copies, and the rows' parent.
    eng::Ref<eng::SceneObject> TemplateToggle;
    eng::Ref<eng::SceneObject> grid;

    static inline bool& EnableCamera = eng::reset_static<BattleTestSwitches>().EnableCamera;
    static inline bool& EnableBloodBarAndTips = eng::reset_static<BattleTestSwitches>().EnableBloodBarAndTips;
    static inline bool& EnableActiveSkill = eng::reset_static<BattleTestSwitches>().EnableActiveSkill;
    static inline bool& EnablePassiveSkill = eng::reset_static<BattleTestSwitches>().EnablePassiveSkill;
    static inline bool& EnableCorpAI = eng::reset_static<BattleTestSwitches>().EnableCorpAI;
    // AI and movement of every unit that is not a pawn.
    static inline bool& EnableHeroAI = eng::reset_static<BattleTestSwitches>().EnableHeroAI;
    static inline bool& EnableHeroMove = eng::reset_static<BattleTestSwitches>().EnableHeroMove;
    static inline bool& EnablePawnAI = eng::reset_static<BattleTestSwitches>().EnablePawnAI;
    static inline bool& EnablePawnMove = eng::reset_static<BattleTestSwitches>().EnablePawnMove;
    static inline bool& EnablePawnCtrlUpdate = eng::reset_static<BattleTestSwitches>().EnablePawnCtrlUpdate;
    static inline bool& EnablePawnModelUpdate = eng::reset_static<BattleTestSwitches>().EnablePawnModelUpdate;
    static inline bool& EnablePawnViewUpdate = eng::reset_static<BattleTestSwitches>().EnablePawnViewUpdate;
    // Nothing consults it.
    static inline bool& EnablePawnSkillUpdate = eng::reset_static<BattleTestSwitches>().EnablePawnSkillUpdate;
    // Pawns driven at all.
    static inline bool& EnablePawnUpdate = eng::reset_static<BattleTestSwitches>().EnablePawnUpdate;

    // The panel under `parent` (the battle HUD), its rows added; none when the
    // template is missing.
    static std::shared_ptr<BattleTestDialog> Show(eng::Transform* parent);
    void Init();
    // A copy of the template row under `grid` showing `label` and `defaultV`;
    // `callback` hears the changes from then on.
    eng::Toggle* AddToggle(const std::string& label, bool defaultV, std::function<void(bool)> callback);
};
