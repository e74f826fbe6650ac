#pragma once
// The flow manager's built-in flow table. Registered with the layer hooks, so
// every fresh manager state (the client's and each test's) gets the table.

void RegisterFlowTableHooks();
