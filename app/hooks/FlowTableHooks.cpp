/*
 * Hands the flow manager the function that registers its built-in flows.
 */
#include "app/hooks/FlowTableHooks.h"

#include "flow/core/FlowManager.h"
#include "flow/table/BuiltinFlowTable.h"

void RegisterFlowTableHooks() { FlowManager::builtinTable().Set(RegisterBuiltinFlowTable); }
