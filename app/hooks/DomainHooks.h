#pragma once
// What the domain module asks of the screens above it, set once at start-up.
void RegisterDomainHooks();
