/*
 * Admits one runner at a time and takes it from request to leave. Add stores the runner and opens
 * a loading mask; the next Update closes the mask and, when idle, calls Begin; Remove frees the
 * slot and fires the completion events. The idle flag gates Begin here, while canBegin is only
 * kept for callers to ask. A fresh state is not idle, so an admitted runner waits until Startup or
 * another call sets the flag. The same state holds the session's variables and the built flows,
 * both made on first request.
 */
#include "flow/core/FlowManager.h"

#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRCollections.h"
#include "tilemap/TilemapModule.h"
#include "ui/alerts/AlertManager.h"

namespace {
struct FlowManagerState {
    FlowManagerState() {
        // Groups the factories by key: a table listing A, B, A gives A two factories and B one.
        // The sink writes to creators directly, because register_creators would ask S() for the
        // state that is still being made.
        FlowManager::builtinTable()([this](const std::string& key, FlowManager::CreateFlow factory) {
            if (auto* list = creators.Find(key)) list->push_back(std::move(factory));
            else creators.Add(key, {std::move(factory)});
        });
    }
    ZRCollections::OrderedMap<std::string, std::vector<FlowManager::CreateFlow>> creators;
    bool idle = false;
    bool canBegin = false;
    // The script is held weakly: its host owns it. A runner whose scene object
    // died reads as none through current(), yet may still leave.
    std::weak_ptr<FlowBaseItem> current;
    // The admitted runner that closed canBegin for its close-down: its leave
    // opens it again.
    std::weak_ptr<FlowBaseItem> gateHolder;
    ZRCollections::OrderedMap<std::string, std::vector<std::shared_ptr<Flow>>> cache;
    std::vector<std::shared_ptr<Variable>> variables;
    FlowManager::CompletedEvent onCompleted;
    FlowManager::CompletedEvent onCompletedOnce;
};
FlowManagerState& S() { return eng::reset_static<FlowManagerState>(); }

std::shared_ptr<GlobalValueConfig> ValuesConfig() {
    try {
        // A KeyNotFoundError from this lookup counts as having no configuration. Callers get null
        // and fall back to their own defaults.
        if (auto module = Modules::TilemapModule()) return module->values_config();
    } catch (const eng::KeyNotFoundError&) {
    }
    return nullptr;
}
}  // namespace

FlowBaseItem* FlowManager::current() {
    std::shared_ptr<FlowBaseItem> runner = S().current.lock();
    return IsNone(runner) ? nullptr : runner.get();
}

IStepRunner* FlowManager::StepRunner() { return dynamic_cast<IStepRunner*>(current()); }

bool FlowManager::idle() { return S().idle; }
void FlowManager::set_idle(bool value) { S().idle = value; }
bool FlowManager::canBegin() { return S().canBegin; }
void FlowManager::set_canBegin(bool value) {
    FlowManagerState& s = S();
    s.canBegin = value;
    // Opening the gate by hand ends the holder's claim. If the claim stayed, that runner's later
    // leave would also open a gate that someone else had closed in the meantime.
    if (value) s.gateHolder.reset();
}
void FlowManager::CloseBeginFor(FlowBaseItem* runner) {
    FlowManagerState& s = S();
    s.canBegin = false;
    // Only the admitted runner is noted as holder. Remove returns early for anyone else, so a gate
    // closed for another runner, or for null, stays closed until set_canBegin(true) or Startup.
    if (runner && s.current.lock().get() == runner) s.gateHolder = s.current;
}
FlowManager::CompletedEvent& FlowManager::onCompleted() { return S().onCompleted; }
FlowManager::CompletedEvent& FlowManager::onCompletedOnce() { return S().onCompletedOnce; }

bool FlowManager::Add(FlowBaseItem* flow) {
    // A runner whose scene object is gone reads as none here, so a new one can take its place. The
    // old runner's Remove then no longer matches and does nothing.
    if (!flow || current()) return false;
    Instance()->maskId_ = AlertManager::ShowLoading();
    // The runner must already be owned by a shared_ptr for shared_from_this to work. The slot
    // holds it weakly and does not keep it alive.
    S().current = std::static_pointer_cast<FlowBaseItem>(flow->shared_from_this());
    return true;
}

void FlowManager::Remove(FlowBaseItem* flow) {
    FlowManagerState& s = S();
    if (!flow || s.current.lock().get() != flow) return;
    // The slot is freed and idle set before the events fire, so a listener can call Add for the
    // next runner straight away and succeed.
    s.current.reset();
    s.idle = true;
    // However the runner leaves (its close-down, or torn down with its map
    // while its end is under way), nothing of it stays behind.
    if (s.gateHolder.lock().get() == flow) {
        s.gateHolder.reset();
        s.canBegin = true;
    }
    // Must also come before the events: a listener may admit a new runner, and closing the mask
    // afterwards would hide that runner's mask and lose its id.
    if (std::shared_ptr<FlowManager> manager = Instance(); !manager->maskId_.empty()) {
        AlertManager::HideLoading(manager->maskId_);
        manager->maskId_.clear();
    }
    s.onCompleted.Call();
    // Fired, then emptied: a listener it adds is dropped with the others.
    s.onCompletedOnce.Call();
    s.onCompletedOnce.Clear();
}

void FlowManager::Update() {
    if (!maskId_.empty()) {
        AlertManager::HideLoading(maskId_);
        maskId_.clear();
    }
    FlowManagerState& s = S();
    if (s.idle) {
        if (FlowBaseItem* runner = current()) {
            // Cleared before Begin, because a flow that ends inside Begin sets idle again through
            // Remove. Clearing it afterwards would overwrite that and hold back the next runner.
            s.idle = false;
            runner->Begin();
        }
    }
}

void FlowManager::Startup(const eng::Json& fobjs) {
    if (fobjs.is_array()) {
        static const eng::Json kNone;
        for (const eng::Json& e : fobjs) {
            const eng::Json& map = e.is_object() ? e : kNone;
            const int index = LogicUtils::TryGetInt(map, "index", 0);
            const int value = LogicUtils::TryGetInt(map, "value", 0);
            // GetValue makes the variable with its configured name and starting value, then Set
            // replaces the value. An entry with index 3 and value 7 leaves variable 3 at 7,
            // whatever its starting value was.
            GetValue(index)->Set(value);
        }
    }
    S().idle = true;
    S().canBegin = true;
}

// Fires no completion events and does not end the runner itself. A Remove from that runner
// afterwards is ignored, since it is no longer the current one.
void FlowManager::Clear() {
    FlowManagerState& s = S();
    s.cache.Clear();
    s.variables.clear();
    s.current.reset();
    s.idle = true;
}

std::shared_ptr<Variable> FlowManager::GetValue(int index) {
    FlowManagerState& s = S();
    // Callers asking for the same index share one Variable, so a Set by one is seen by the others.
    for (const auto& v : s.variables)
        if (v->index == index) return v;
    std::shared_ptr<GlobalValueConfig> config = ValuesConfig();
    // The index is the entry's position in the configuration list.
    std::shared_ptr<GlobalValue> entry = config ? config->GetValue(index) : nullptr;
    std::shared_ptr<Variable> made;
    if (entry) {
        made = std::make_shared<Variable>(index, entry->name, entry->value);
    } else {
        eng::log::warning("flow variable " + std::to_string(index) +
                          " is not in the variable configuration: made without a name at 0");
        made = std::make_shared<Variable>(index, "", 0);
    }
    s.variables.push_back(made);
    return made;
}

std::shared_ptr<Variable> FlowManager::GetValue(const std::string& key) {
    FlowManagerState& s = S();
    for (const auto& v : s.variables)
        if (v->name == key) return v;
    std::shared_ptr<GlobalValueConfig> config = ValuesConfig();
    // Storing the configured index lets a later GetValue by number find this same variable instead
    // of making a second one.
    auto made = std::make_shared<Variable>(config ? config->FindIndex(key) : -1, key, 0);
    s.variables.push_back(made);
    return made;
}

const std::vector<std::shared_ptr<Variable>>& FlowManager::variables() { return S().variables; }

std::vector<std::shared_ptr<Flow>> FlowManager::CreateFlows(const std::string& id) {
    FlowManagerState& s = S();
    // The list is copied but its Flow objects are shared. Factories registered for a key after it
    // was built have no effect until the cache is cleared.
    if (const auto* cached = s.cache.Find(id)) return *cached;
    const auto* factories = s.creators.Find(id);
    if (!factories) return {};
    std::vector<std::shared_ptr<Flow>> flows;
    // A copy: a factory may register more of the table while it builds.
    const std::vector<CreateFlow> run = *factories;
    for (const CreateFlow& make : run) flows.push_back(make());
    // Stored only after every factory has returned, so one that throws leaves no partial list
    // behind and the next call builds again.
    s.cache.Set(id, flows);
    return flows;
}

Hook<void(const FlowManager::CreatorSink&)>& FlowManager::builtinTable() {
    // Outlives resets: set once at start-up.
    static Hook<void(const CreatorSink&)> hook{"FlowManager.builtinTable",
                                               "flow: no built-in flow table registered"};
    return hook;
}

std::vector<std::pair<std::string, int>> FlowManager::creatorCounts() {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [key, list] : S().creators) out.emplace_back(key, static_cast<int>(list.size()));
    return out;
}

void FlowManager::register_creators(const std::string& key, std::vector<CreateFlow> factories) {
    FlowManagerState& s = S();
    if (auto* existing = s.creators.Find(key)) {
        // Appending keeps the positions of earlier flows: a key with two factories that gets one
        // more builds the new flow at index 2.
        existing->insert(existing->end(), std::make_move_iterator(factories.begin()),
                         std::make_move_iterator(factories.end()));
        return;
    }
    s.creators.Add(key, std::move(factories));
}
