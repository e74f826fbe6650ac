#pragma once
// The flows' hooks into the modes and the services above them. Registered once
// at start-up, with the classes.

void RegisterFlowHooks();
