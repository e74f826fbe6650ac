#pragma once
// A jump to a game function, built from a t_resourece_forward row; and the
// mission record the mission-tracking channel carries.
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigTables.h"
#include "data/ZRSqlite.h"

enum class ResourceForwardType { None = 0, Adventure = 1, Shop = 2, NanMan = 3, FunctionView = 4, WorldBoss = 5 };

class JumpToFunctionConfig {
public:
    // Reads id, forward_type (by value name; an unknown name is None), params
    // (split at ","), forward_desc, forward_title and the t_condition row named
    // by unlock_condition (none when that cell is empty or names no row).
    explicit JumpToFunctionConfig(const ZRSqliteRow& row);

    const std::string& Id() const { return id; }
    ResourceForwardType ForwardType() const { return forwardType; }
    const std::vector<std::string>& ForwardParams() const { return forwardParams; }
    const std::string& Desc() const { return desc; }
    const std::string& Title() const { return title; }
    const std::shared_ptr<const config_t_condition>& ConditionConfig() const { return condition; }

private:
    std::string id;
    ResourceForwardType forwardType = ResourceForwardType::None;
    std::vector<std::string> forwardParams;
    std::string desc;
    std::string title;
    std::shared_ptr<const config_t_condition> condition;
};

class Mission {};
