#pragma once
// Fills the class registry: every area's registration, in a fixed order. The
// order is observable (by-name listings follow it), so it never depends on
// static initialisation.
void RegisterAllClasses();
