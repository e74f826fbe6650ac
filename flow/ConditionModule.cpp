#include "flow/ConditionModule.h"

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
