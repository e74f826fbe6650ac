#pragma once
// One flow at a time. A unit's runner asks to be admitted (Add); the manager
// takes it only while no other runner is admitted, covers the time until its
// next frame with a loading mask, and begins the runner in that frame. When
// the runner leaves (Remove) the completion events fire, and every unit view
// chooses its active flow again. The manager also holds the flow variables of
// the session and the built-in flow table, built per map-item key on demand.
//
// The state is static and starts afresh at every engine reset; each fresh
// state fills its factories from the built-in flow table (`builtinTable`).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowVariables.h"
#include "framework/BattleEvent.h"
#include "framework/Hook.h"
#include "framework/HotMonoSingleton.h"

class FlowManager : public HotMonoSingleton<FlowManager> {
    ZR_CLASS_NO_MEMBERS(FlowManager, HotMonoSingleton<FlowManager>, "FlowManager")

public:
    using CreateFlow = std::function<std::shared_ptr<Flow>()>;
    using CompletedEvent = BattleLogic::Event<>;

    // The admitted runner; none while no runner is admitted or once its scene
    // object was destroyed.
    static FlowBaseItem* current();
    // The admitted runner as the steps see it; none as above, or for a runner
    // that drives no steps.
    static IStepRunner* StepRunner();
    // No flow is running its steps. False until the player entered the game.
    static bool idle();
    static void set_idle(bool value);
    // False from a completion request until that flow's close-down ended, and
    // until the player entered the game.
    static bool canBegin();
    static void set_canBegin(bool value);
    // The completion request of the admitted runner: canBegin false until its
    // close-down sets it again, or until the runner leaves in any other way
    // (torn down with its map before its close-down ran).
    static void CloseBeginFor(FlowBaseItem* runner);
    // Each time the admitted runner leaves.
    static CompletedEvent& onCompleted();
    // At the next leave only; emptied after it fired.
    static CompletedEvent& onCompletedOnce();

    // Admission: false, changing nothing, while another runner is admitted.
    static bool Add(FlowBaseItem* flow);
    // The admitted runner leaves, releasing the begin gate it closed with
    // CloseBeginFor and the admission mask; anyone else is ignored.
    static void Remove(FlowBaseItem* flow);
    // Enter-game: the flow variables from the reply's "flow" list
    // ([{"index", "value"}]); then flows may begin.
    void Startup(const eng::Json& fobjs);
    // Logout and client reset: built flows and variables go, no runner is
    // admitted. The table, canBegin and the events stay.
    static void Clear();

    // The variable with that index, made from the variable configuration when
    // new. An index the configuration does not hold (the server names it)
    // gives a variable without a name at 0, with a warning.
    static std::shared_ptr<Variable> GetValue(int index);
    // The variable with that name, made at 0 with the configuration's index
    // for it (-1 when it has none) when new.
    static std::shared_ptr<Variable> GetValue(const std::string& key);
    static const std::vector<std::shared_ptr<Variable>>& variables();

    // The flows of a map-item key, built once from its factories and then
    // shared by every caller; none (and nothing kept) for a key without any.
    static std::vector<std::shared_ptr<Flow>> CreateFlows(const std::string& id);
    // The built-in table: factories of a key, in table order; a key
    // registered again gets the new factories after its earlier ones.
    static void register_creators(const std::string& key, std::vector<CreateFlow> factories);
    // The keys with factories, in table order, with their number of factories.
    static std::vector<std::pair<std::string, int>> creatorCounts();
    // The built-in flow table (flow/table/), set by the composition root: it
    // hands each factory with its key to `add`, in table order. Asked when the
    // manager's state is made, so once after every engine reset.
    using CreatorSink = std::function<void(const std::string& key, CreateFlow factory)>;
    static Hook<void(const CreatorSink& add)>& builtinTable();

    // The id of the mask shown at admission; empty when none is open.
    const std::string& maskId() const { return maskId_; }

    // Closes the admission mask, then begins an admitted runner while idle.
    void Update() override;

private:
    std::string maskId_;
};
