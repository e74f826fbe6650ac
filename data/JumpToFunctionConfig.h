#pragma once
// One row of the go-to-feature table t_resourece_forward, which resource tips,
// the inventory and the UI root's jump read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigTables.h"
#include "data/ZRSqlite.h"

// How the UI root's jump reads the row's params: Adventure (map id, tile id),
// Shop and NanMan (none), FunctionView (the view command), WorldBoss (the
// battle id). None is no member: a cell that names none reads as it.
enum class ResourceForwardType : int32_t { None = 0, Adventure = 1, Shop = 2, NanMan = 3, FunctionView = 4, WorldBoss = 5 };

class JumpToFunctionConfig {
public:
    // Reads id (an integer), forward_type (by member name or number; any
    // other text is None), params (split at every ","), forward_title,
    // forward_desc and the t_condition row named by unlock_condition (none
    // when that cell is empty or names no row of the condition cache).
    explicit JumpToFunctionConfig(const ZRSqliteRow& row);

    int32_t ID() const { return id; }
    ResourceForwardType ForwardType() const { return forwardType; }
    const std::vector<std::string>& ForwardParams() const { return forwardParams; }
    const std::string& ForwardTitle() const { return forwardTitle; }
    const std::string& ForwardDesc() const { return forwardDesc; }
    // The condition that must hold before the jump is offered, or none.
    const std::shared_ptr<const config_t_condition>& ConditionConfig() const { return conditionConfig; }

private:
    int32_t id = 0;
    ResourceForwardType forwardType = ResourceForwardType::None;
    std::vector<std::string> forwardParams;
    std::string forwardTitle;
    std::string forwardDesc;
    std::shared_ptr<const config_t_condition> conditionConfig;
};

struct Mission;  // tilemap/MissionModule.h
