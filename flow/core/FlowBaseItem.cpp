/*
 * Gathers what a flow's steps want sent at completion and links a unit's runner to the manager's
 * single admission slot. DoFlow asks for that slot. SetPart and AddReward then fill the JSON batch
 * and its handlers side by side, and End empties both and gives the slot back.
 */
#include "flow/core/FlowBaseItem.h"

#include "engine/log.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "tilemap/MapHooks.h"

BatchHandler BatchHandlers::Part(const std::string& name) const {
    auto it = parts.find(name);
    return it == parts.end() ? BatchHandler() : it->second;
}

BatchHandler BatchHandlers::Reward(size_t sequence) const {
    return sequence < rewards.size() ? rewards[sequence] : BatchHandler();
}

void FlowBaseItem::OnCreate() {
    UIBase::OnCreate();
    reqDic = eng::Json::object();
    handlers.clear();
}

void FlowBaseItem::OnDispose() { End(); }

UIBase* FlowBaseItem::content() const {
    std::shared_ptr<UIBase> c = content_.lock();
    return IsNone(c) ? nullptr : c.get();
}

void FlowBaseItem::Show() {
    if (!content()) OnInit();
    OnShown();
}

void FlowBaseItem::Hide() { OnHide(); }

void FlowBaseItem::DoFlow() {
    if (trigger() == FlowTrigger::AutoOnce && triggered) return;
    // An Auto flow with nothing to run (a "done" look): admitted, its release
    // refreshes the unit, which offers it again, every frame behind the mask.
    if (Flow* own = flow(); own && own->nodes().empty() && trigger() == FlowTrigger::Auto) return;
    // A refusal stores false, so an AutoOnce flow turned away while another runner is admitted can
    // ask again.
    triggered = FlowManager::Add(this);
}

void FlowBaseItem::SetPart(const std::string& part, eng::Json args, BatchHandler handler) {
    reqDic[part] = std::move(args);
    // Replacing a part without a handler drops the earlier one, which would otherwise receive the
    // new part's answer.
    if (handler) handlers.parts[part] = std::move(handler);
    else handlers.parts.erase(part);
}

void FlowBaseItem::AddReward(eng::Json args, BatchHandler handler) {
    const char* key = flow_commands::adv_flow_completed::kReward;
    if (!reqDic.contains(key) || !reqDic[key].is_object()) reqDic[key] = eng::Json::object();
    eng::Json& rewards = reqDic[key];
    // The size before the insert is the next key: with "0" and "1" present the entry becomes "2",
    // matching handlers.rewards[2]. An empty handler is pushed too, to keep both in step.
    rewards[std::to_string(rewards.size())] = std::move(args);
    handlers.rewards.push_back(std::move(handler));
}

void FlowBaseItem::End() {
    reqDic = eng::Json::object();
    handlers.clear();
    FlowManager::Remove(this);
    if (MapGuidance::TopStepId() == 44) {
        MapGuidance::Finished(44);
        MapGuidance::Finished(45);
        MapGuidance::Show("ArriveMapItem");
    }
}
