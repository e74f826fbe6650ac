#pragma once
// Registers the bindings that are scripts (component and panel bindings).
void RegisterBindingClasses();
