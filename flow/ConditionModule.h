#pragma once
// Configured yes/no questions about the player's progress. A game module: the
// rows of t_condition name a rule and its parameters, and `functions` holds
// one checker per rule, built at every game entry. Answers come through a
// callback because one rule (the miracle building) asks the server; every
// other rule answers before the call returns.
//
// Rows and parameters are configuration: an id without a row, a missing
// parameter or one that is not a decimal number answers false with an error
// log instead of failing the check (checks run at every unit refresh).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "framework/ModuleBase.h"

class ConditionModule : public ModuleBase {
    ZR_MODULE(ConditionModule)

public:
    using Result = std::function<void(bool)>;
    using ConditionCallback = std::function<void(const Result& result, const std::vector<std::string>& params)>;
    using Checker = ConditionCallback;

    // Rule key -> checker; the eight rules from OnEnter on.
    std::map<std::string, ConditionCallback> functions;
    // The condition ids 10001 to 10000 + the player level, filled at enter-game:
    // the level rows already reached.
    std::vector<int> unlockFuncLevel;

    // Reads every t_condition row, keyed by its id.
    void OnLoad() override;
    // Builds `functions` and `unlockFuncLevel` from the level at this moment.
    void OnEnter() override;
    void OnExit() override {}

    const std::shared_ptr<ConfigHashContainer<config_t_condition>>& cache_t_condition() const { return conditions; }
    // The row of `id`, or none.
    std::shared_ptr<const config_t_condition> Row(const std::string& id) const;
    // Answers the row of `id` with the row's own parameters (`params` is not
    // read). An id without a row answers false with an error log.
    void CheckById(const Result& callback, const std::string& id, const std::vector<std::string>& params = {});
    // Lets the checker of `rule` answer `result`, possibly later; a rule with no
    // checker logs a configuration error and answers false.
    void Check(const Result& result, const std::string& rule, const std::vector<std::string>& params);
    void RegisterChecker(const std::string& rule, Checker checker) { functions[rule] = std::move(checker); }

private:
    void CheckLevel(const Result& result, const std::vector<std::string>& params);
    void CheckBattleID(const Result& result, const std::vector<std::string>& params);
    void CheckMuseumItemLevel(const Result& result, const std::vector<std::string>& params);
    void CheckMuseumItem(const Result& result, const std::vector<std::string>& params);
    void CheckMuseumActived(const Result& result, const std::vector<std::string>& params);
    void CheckFunctionUnlockCondition(const Result& result, const std::vector<std::string>& params);
    void CheckHeroStar(const Result& result, const std::vector<std::string>& params);
    void CheckMiracleBuildingFinished(const Result& result, const std::vector<std::string>& params);

    std::shared_ptr<ConfigHashContainer<config_t_condition>> conditions;
};
ZR_MODULE_MEMBERS(ConditionModule)
