#pragma once
// Configuration-driven condition checks. A game module; so far the parts the
// player code uses: the level conditions met at enter-game, the t_condition
// rows by id, and CheckById. The scripted map events fill in the rule tests.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ModuleBase.h"
#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"

class ConditionModule : public ModuleBase {
    ZR_MODULE(ConditionModule)

public:
    // The condition ids 10001 to 10000 + the player level, filled at enter-game.
    std::vector<int> unlockFuncLevel;

    void OnLoad() override;
    void OnEnter() override {}
    void OnExit() override {}

    const std::shared_ptr<ConfigHashContainer<config_t_condition>>& cache_t_condition() const { return conditions; }
    // Tests the condition row of `id` and always calls `callback` with the
    // result; a rule without a test answers false.
    void CheckById(const std::function<void(bool)>& callback, const std::string& id,
                   const std::vector<std::string>& params = {});

    using Checker = std::function<void(const std::function<void(bool)>& result, const std::vector<std::string>& params)>;
    // Lets the checker of `rule` answer `result`, possibly later; a rule with no
    // checker logs a configuration error and answers false.
    void Check(const std::function<void(bool)>& result, const std::string& rule, const std::vector<std::string>& params);
    void RegisterChecker(const std::string& rule, Checker checker) { checkers[rule] = std::move(checker); }

private:
    std::shared_ptr<ConfigHashContainer<config_t_condition>> conditions;
    std::map<std::string, Checker> checkers;
};
ZR_MODULE_MEMBERS(ConditionModule)
