#include "flow/ConditionModule.h"

#include "engine/log.h"

void ConditionModule::OnLoad() {
    conditions = config_t_condition::CreateContainer(
        "id", [](const config_t_condition& row) { return config_t_condition::KeyOf(row); });
}

void ConditionModule::CheckById(const std::function<void(bool)>& callback, const std::string& id,
                                const std::vector<std::string>& params) {
    (void)id;
    (void)params;
    // No rule has a test yet.
    if (callback) callback(false);
}

void ConditionModule::Check(const std::function<void(bool)>& result, const std::string& rule,
                            const std::vector<std::string>& params) {
    auto it = checkers.find(rule);
    if (it == checkers.end()) {
        eng::log::error("配置错误,未找到类型为[" + rule + "]的条件");
        if (result) result(false);
        return;
    }
    it->second(result, params);
}
