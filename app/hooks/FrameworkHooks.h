#pragma once
// What the framework's helpers ask of the layers above them, set once at start-up.
void RegisterFrameworkHooks();
