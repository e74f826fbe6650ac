#pragma once
// Every kind a stored flow can name (steps and conditions), the flow's own
// bases and the flow manager, registered once at start-up.

void RegisterFlowClasses();
